/*
 * Builds the small widgets that the settings list pages share, and sends one settings write.
 * settingsNameCell and settingsRowCard both place settingsNameBlock beside a 36-pixel primary icon
 * tile. The row card returns its vertical layout through the column reference, so the caller can
 * add more lines below the top one. settingsOfflineStrips gives a notice only for the after-error
 * slot while offline. sendSettingsWrite turns a thrown mutation failure into a shown error and a
 * false result.
 */
#include "features/settings/settings_list_parts.h"

#include "app_state/app_state.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_page.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

QList<QWidget *> settingsOfflineStrips(const AppState &state, ListPage::StripPlace place) {
  // Gives an empty list both when online and for any other strip place, so the notice appears at
  // most once on a page.
  if (place != ListPage::StripPlace::afterError || state.isOnline()) return {};
  QWidget *offline = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                                 SettingsScaffold::offlineText(state));
  offline->setObjectName(QStringLiteral("settings-offline-strip"));
  return {offline};
}

QWidget *settingsNameBlock(const QString &name, const QString &caption, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  KitLabel *title = listTextLine(name, TextRole::body, ColorRole::onSurface, box);
  // Weight 700 makes the name bold; the caption line keeps its role's own font.
  setKitFont(title, TextSize::bodyMedium, 700);
  column->addWidget(title);
  column->addWidget(listTextLine(caption, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

QWidget *settingsNameCell(KitIcon icon, const QString &name, const QString &caption) {
  // The box has no parent, so it is owned by whatever layout or cell the caller places it in.
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::sm);
  line->addWidget(primaryIconTile(icon, 36, box), 0, Qt::AlignVCenter);
  line->addWidget(settingsNameBlock(name, caption, box), 1);
  return box;
}

ListRowCard *settingsRowCard(KitIcon icon, const QString &name, const QString &caption,
                             QWidget *badge, QVBoxLayout *&column) {
  auto *card = new ListRowCard;
  // column is an out-parameter holding the card's main layout. Only the top line is filled here;
  // the caller appends its own lines after it.
  column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(primaryIconTile(icon, 36, card), 0, Qt::AlignTop);
  top->addWidget(settingsNameBlock(name, caption, card), 1);
  // The caller's badge becomes a child of the card through this layout. It sits top-aligned at the
  // right end, after the stretching name block.
  top->addWidget(badge, 0, Qt::AlignTop);
  column->addLayout(top);
  return card;
}

QPushButton *settingsAddButton(const QString &text, const QString &key,
                               std::function<void()> onPressed) {
  auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), text);
  button->setObjectName(key);
  setButtonKind(button, ButtonKind::primary);
  // The button is the context object, so the connection ends with the button. The callback is
  // moved into the lambda once and runs on every click.
  QObject::connect(button, &QPushButton::clicked, button,
                   [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

QCoro::Task<bool> sendSettingsWrite(AppState &state, QString path, Json payload, QString method,
                                    OperationKey key, Messenger messenger) {
  // failure stays null unless the catch below runs. The success check therefore relies on
  // errorText returning a non-null string.
  QString failure;
  try {
    co_await state.sendMutation(path, payload, method, key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure.isNull()) co_return true;
  // The error is shown through the messenger passed in, not one looked up after the await.
  showSettingsError(messenger, state, failure);
  co_return false;
}

} // namespace kordal
