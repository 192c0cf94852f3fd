/*
 * Builds the deliveries screen's two awaited modal layers: a bottom-sheet rider picker and a
 * reject dialog. Each one creates an Overlay on the context widget, fills its panel, opens it and
 * then suspends on a Completion. That Completion is settled by a button or by a dismissal. A
 * shared closing lambda settles the Completion and, only when settle reports success, hides the
 * overlay and schedules its deletion through a QPointer. Callers must tell a dismissal (the outer
 * optional empty) apart from an answer, because for the picker an answer can itself be "no rider".
 */
#include "features/deliveries/deliveries_sheets.h"

#include "app_state/app_state.h"
#include "features/deliveries/deliveries_icons.h"
#include "features/deliveries/deliveries_texts.h"
#include "features/orders/orders_parts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_danger_button.h"
#include "ui/ui_divider.h"
#include "ui/ui_overlay.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// One entry of the picker: icon, name, optional second line; checked when it is the order's.
QToolButton *riderEntry(const QString &key, const QIcon &icon, const QString &name,
                        const QString &detail, bool selected, QWidget *parent) {
  auto *entry = new QToolButton(parent);
  entry->setObjectName(key);
  entry->setCheckable(true);
  entry->setChecked(selected);
  entry->setAutoRaise(true);
  entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  entry->setIcon(icon);
  entry->setIconSize(QSize(22, 22));
  // The second line is added only when there is a detail, so an entry is one line or two. The
  // accessible name stays the bare name in both cases.
  entry->setText(buttonText(detail.isEmpty() ? name : name + QLatin1Char('\n') + detail));
  entry->setAccessibleName(name);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The order's current rider is drawn at weight 700 and the others at 500, besides being checked.
  setKitFont(entry, TextSize::bodyMedium, selected ? 700 : 500);
  return entry;
}

// Produces the bilingual "Assign rider" text, then " · #" and the order number.
QString pickerTitle(const AppState &state, const Json &order) {
  return state.bilingual(DeliveriesText::assignRider) + QStringLiteral(" · #") +
         orderNumberText(order);
}

} // namespace

QCoro::Task<RiderChoice> showRiderPicker(QWidget *context, AppState &state, Json order,
                                         QList<RiderOption> riders) {
  // With no context nothing is built and the caller gets the same result as a dismissal.
  if (!context) co_return std::nullopt;
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("delivery-rider-picker"));
  Completion<RiderChoice> result;
  QPointer<Overlay> layer(overlay);
  // A false result from settle means the sheet was already answered, so a second tap or a
  // dismissal racing a click returns here without hiding or deleting the overlay again.
  auto choose = [result, layer](RiderChoice choice) mutable {
    if (!result.settle(std::move(choice))) return;
    if (layer) {
      layer->hideLayer();
      layer->deleteLater();
    }
  };
  // Dismissal maps to the empty outer optional. This differs from the "No rider assigned" entry,
  // which sends an engaged outer optional holding an empty id.
  QObject::connect(overlay, &Overlay::dismissRequested, overlay,
                   [choose]() mutable { choose(std::nullopt); });

  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::lg);
  frame->setSpacing(Spacing::sm);
  QLabel *title =
      plainText(pickerTitle(state, order), overlay->panel(), TextSize::titleMedium, 800);
  title->setObjectName(QStringLiteral("delivery-picker-title"));
  title->setWordWrap(true);
  frame->addWidget(title);

  auto *scroll = new QScrollArea(overlay->panel());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *list = new QWidget(scroll);
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);
  // orderRiderId gives none for ids below 1. In that case no rider entry is checked and only the
  // "No rider assigned" entry is.
  const std::optional<qint64> current = orderRiderId(order);
  // An empty riders list shows a note in place of entries. The "No rider assigned" entry below the
  // divider is still offered, so an order can still be unassigned.
  if (riders.isEmpty()) {
    QLabel *none = plainText(state.bilingual(DeliveriesText::noRidersYet), list,
                             TextSize::bodyMedium, 400, ColorRole::secondaryText);
    none->setObjectName(QStringLiteral("delivery-no-riders"));
    none->setWordWrap(true);
    column->addWidget(none);
  }
  const QString activeWord = state.bilingual(DeliveriesText::activeWord);
  for (const RiderOption &rider : riders) {
    QToolButton *entry =
        riderEntry(QStringLiteral("delivery-rider-") + QString::number(rider.id),
                   deliveriesIcon(DeliveriesIcon::bicycle, ColorRole::primary), rider.name,
                   riderOptionDetail(rider, activeWord), current == rider.id, list);
    // The id is copied out of the loop variable so each lambda keeps its own rider. Using the
    // overlay as context disconnects the lambda once the overlay is deleted.
    const qint64 id = rider.id;
    QObject::connect(entry, &QToolButton::clicked, overlay,
                     [choose, id]() mutable { choose(std::optional<qint64>(id)); });
    column->addWidget(entry);
  }
  column->addWidget(new Divider(Qt::Horizontal, list));
  QToolButton *none =
      riderEntry(QStringLiteral("delivery-rider-none"),
                 deliveriesIcon(DeliveriesIcon::personOff, ColorRole::onSurface),
                 state.bilingual(DeliveriesText::noRiderAssigned), QString(), !current, list);
  // This entry chooses an engaged outer optional with an empty inner id, which means "unassign".
  QObject::connect(none, &QToolButton::clicked, overlay,
                   [choose]() mutable { choose(std::optional<qint64>()); });
  column->addWidget(none);
  column->addStretch(1);
  scroll->setWidget(list);
  frame->addWidget(scroll, 1);
  overlay->open();
  // The function stays suspended until one of the connected lambdas settles the result.
  co_return co_await result.wait();
}

QCoro::Task<std::optional<QString>> showRejectDialog(QWidget *context, AppState &state,
                                                     Json order) {
  if (!context) co_return std::nullopt;
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("delivery-reject-dialog"));
  overlay->setMaximumPanelWidth(440);
  overlay->panel()->setRadius(20);
  Completion<std::optional<QString>> result;
  QPointer<Overlay> layer(overlay);
  // This works like the picker's choose: only the first settle hides and deletes the overlay.
  auto close = [result, layer](std::optional<QString> reason) mutable {
    if (!result.settle(std::move(reason))) return;
    if (layer) {
      layer->hideLayer();
      layer->deleteLater();
    }
  };
  QObject::connect(overlay, &Overlay::dismissRequested, overlay,
                   [close]() mutable { close(std::nullopt); });

  auto *column = new QVBoxLayout(overlay->panel());
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::lg);
  column->setSpacing(Spacing::md);
  QLabel *title = plainText(state.bilingual(DeliveriesText::rejectDelivery) + QStringLiteral(" #") +
                                orderNumberText(order),
                            overlay->panel(), TextSize::titleLarge, 700);
  title->setObjectName(QStringLiteral("delivery-reject-title"));
  title->setWordWrap(true);
  column->addWidget(title);
  QLabel *note = plainText(state.bilingual(DeliveriesText::dispatcherNotified), overlay->panel(),
                           TextSize::bodySmall, 400, ColorRole::secondaryText);
  note->setWordWrap(true);
  column->addWidget(note);
  auto *reason = new QPlainTextEdit(overlay->panel());
  reason->setObjectName(QStringLiteral("delivery-reject-reason"));
  reason->setPlaceholderText(state.bilingual(DeliveriesText::reasonOptional));
  // Tab moves focus to the buttons instead of inserting a tab character into the reason.
  reason->setTabChangesFocus(true);
  // Up to three lines.
  const int lines = reason->fontMetrics().lineSpacing() * 3;
  // The height is three lines plus the frame on both sides, the document margin top and bottom,
  // and 2 px. For example, a line spacing of 17, a frame width of 1 and a margin of 4 give 51 + 2
  // + 8 + 2 = 63.
  reason->setFixedHeight(lines + 2 * reason->frameWidth() +
                         int(reason->document()->documentMargin() * 2) + 2);
  column->addWidget(reason);

  auto *cancel = new QPushButton(state.bilingual(UiText::cancel), overlay->panel());
  cancel->setObjectName(QStringLiteral("delivery-reject-cancel"));
  setButtonKind(cancel, ButtonKind::text);
  cancel->setAutoDefault(false);
  auto *confirm = new DangerButton(overlay->panel());
  confirm->setObjectName(QStringLiteral("delivery-reject-confirm"));
  confirm->setText(state.bilingual(DeliveriesText::reject));
  confirm->setAutoDefault(false);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  actions->addWidget(cancel);
  actions->addWidget(confirm);
  column->addLayout(actions);
  QPointer<QPlainTextEdit> field(reason);
  QObject::connect(cancel, &QPushButton::clicked, overlay,
                   [close]() mutable { close(std::nullopt); });
  QObject::connect(confirm, &QPushButton::clicked, overlay,
                   [close, field]() mutable { close(field ? field->toPlainText() : QString()); });
  overlay->open(reason);
  co_return co_await result.wait();
}

} // namespace kordal
