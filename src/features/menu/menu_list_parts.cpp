/*
 * Shared building blocks for the menu list screens: the ListScreen field set, the permission check
 * that can block a write, the empty-state add button, the name and status table columns, the push
 * to the authoring screen, and the framed card, badge, form field and active-toggle widgets.
 * CategoryMoveDialog asks where the items of a deleted category go. ask hosts the dialog in an
 * overlay and waits on its Completion. The first close, whether from a button, dismiss or the
 * destructor, settles that Completion, and the awaiting caller then resumes with the chosen value
 * or nothing.
 */
#include "features/menu/menu_list_parts.h"

#include "app_state/app_state.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_lists.h"
#include "features/menu/model/menu_rows.h"
#include "ui/ui_button_text.h"
#include "ui/ui_divider.h"
#include "ui/ui_navigator.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Corner radii for the two framed widgets, and the widest the move dialog's overlay panel may
// grow.
constexpr int kListCardRadius = 16;
constexpr int kActiveBoxRadius = 14;
constexpr int kMoveDialogWidth = 460;

// The rectangle is inset by half a pixel so the 1-pixel pen, which Qt centres on the outline, is
// drawn whole inside the widget instead of half clipped at its edges.
void paintMenuListFrame(QWidget *widget, int radius) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(themeColor(ColorRole::surface));
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Plain text keeps names or notes that contain markup from being read as rich text; word wrap lets
// long notes grow in height instead of width.
QLabel *menuListPlain(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

} // namespace

// The widget keys all derive from listKey; for example, listKey "cats" gives "cats-add",
// "cats-empty-add" and "cats-export". Row ids are turned into strings, and a blocked add or edit
// shows the form locked or the button disabled, not hidden.
ListScreen::Fields menuListFields(const QString &itemKey, const QString &listKey,
                                  const QString &listName, const QString &itemName,
                                  const BilingualText &addText,
                                  const BilingualText &deleteMessage) {
  ListScreen::Fields f;
  f.itemKey = itemKey;
  f.listKey = listKey;
  f.listName = listName;
  f.itemName = itemName;
  f.addText = addText;
  f.exportText = MenuText::exportCsv;
  f.editText = UiText::edit;
  f.deleteTitle = MenuText::areYouSure;
  f.deleteMessage = deleteMessage;
  f.rowName = &rowName;
  f.rowId = [](const Json &row) { return QString::number(rowId(row)); };
  f.addKey = listKey + QStringLiteral("-add");
  f.emptyAddKey = listKey + QStringLiteral("-empty-add");
  f.exportKey = listKey + QStringLiteral("-export");
  f.blockedAdd = ListScreen::Fields::BlockedAdd::lockedForm;
  f.blockedEditDisabled = true;
  return f;
}

// The permission comes from the stem plus a suffix picked by method: POST gives ".create", PUT
// gives ".edit", and any other method, not only DELETE, gives ".delete". The writer is built with
// two empty arrays only to ask for the block reason, so a reason comes back only when the write is
// blocked.
std::optional<QString> menuListBlock(AppState &state, const QString &stem, const QString &method,
                                     const QString &path) {
  const QString permission = stem + (method == u"POST"  ? QStringLiteral(".create")
                                     : method == u"PUT" ? QStringLiteral(".edit")
                                                        : QStringLiteral(".delete"));
  const MenuWriter writer(state, Json::array(), Json::array());
  return writer.blockReason(permission, method, path);
}

// Returns a factory, not a button, so each call builds a fresh primary button. Only a pointer to
// state is captured, so state must outlive the factory and every button it makes.
std::function<QWidget *()> menuEmptyAdd(const AppState &state, const BilingualText &text,
                                        const QString &key, std::function<void()> onPressed) {
  const AppState *s = &state;
  return [s, text, key, onPressed]() -> QWidget * {
    auto *button = new QPushButton(buttonText(s->bilingual(text)));
    button->setObjectName(key);
    setButtonKind(button, ButtonKind::primary);
    // The button is the connection context, so the slot goes away with the button; an empty
    // onPressed is tolerated and does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [onPressed] {
      if (onPressed) onPressed();
    });
    return button;
  };
}

// The cell shows the row name in semibold; the column's value is the same name as a JSON string,
// and the column is marked sortable.
AdminColumn menuNameColumn(const AppState &state) {
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(MenuText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(rowName(row));
    setKitFont(label, TextSize::bodyMedium, 600);
    return label;
  };
  name.value = [](const Json &row) { return Json(rowName(row).toStdString()); };
  name.sortable = true;
  return name;
}

// Cells draw the shared status badge; the column's value is the row's active flag as a JSON
// boolean.
AdminColumn menuStatusColumn(const AppState &state) {
  const AppState *s = &state;
  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(MenuText::status);
  status.cell = [s](const Json &row) -> QWidget * { return menuStatusBadge(*s, rowIsActive(row)); };
  status.value = [](const Json &row) { return Json(rowIsActive(row)); };
  return status;
}

// The QPointer guards are needed because the screen or navigator can be deleted while the
// authoring screen is open. The result is true only when a navigator was found and the calling
// screen still exists and is visible after the pushed screen returns; the navigator's result
// itself is ignored.
QCoro::Task<bool> menuOpenAuthoring(QWidget *screen, AppState &state) {
  QPointer<QWidget> self(screen);
  QPointer<Navigator> navigator = Navigator::of(screen);
  if (!navigator) co_return false;
  const Navigator::Result result = co_await navigator->push(new MenuAuthoringScreen(state));
  Q_UNUSED(result);
  co_return self && self->isVisible();
}

// The card's content column has large padding and small spacing between children; addActions
// appends to the same column.
MenuListCard::MenuListCard(QWidget *parent) : QFrame(parent) {
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  _column->setSpacing(Spacing::sm);
}

// With no actions, neither the divider nor the row is added. The stretch pushes the actions to the
// right edge in the order given.
void MenuListCard::addActions(const QList<QWidget *> &actions) {
  if (actions.isEmpty()) return;
  _column->addWidget(new Divider(Qt::Horizontal, this));
  auto *row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::xs);
  row->addStretch(1);
  for (QWidget *action : actions) row->addWidget(action);
  _column->addLayout(row);
}

void MenuListCard::paintEvent(QPaintEvent *) { paintMenuListFrame(this, kListCardRadius); }

QWidget *menuStatusBadge(const AppState &state, bool active, QWidget *parent) {
  // The pill keeps its own width in a table cell or a card row.
  auto *box = new QWidget(parent);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto *badge =
      new StatusBadge(state.bilingual(active ? MenuText::active : MenuText::inactive),
                      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true, box);
  // The object name follows the state, so the badge reads "status-active" or "status-inactive".
  badge->setObjectName(active ? QStringLiteral("status-active")
                              : QStringLiteral("status-inactive"));
  row->addWidget(badge, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

// The field is moved into the box under its label; required adds a red " *" after the label, and a
// given note appears below in small secondary text.
QWidget *menuFormField(const QString &label, QWidget *field, bool required,
                       const std::optional<QString> &note, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs + Spacing::xxs);
  auto *head = new QHBoxLayout;
  head->setContentsMargins(0, 0, 0, 0);
  head->setSpacing(0);
  auto *title = new KitLabel(label, TextRole::body, box);
  setKitFont(title, TextSize::bodyMedium, 600);
  head->addWidget(title);
  if (required) {
    auto *star = new QLabel(QStringLiteral(" *"), box);
    setKitFont(star, TextSize::bodyMedium, 600);
    setInk(star, ColorRole::error);
    head->addWidget(star);
  }
  head->addStretch(1);
  column->addLayout(head);
  field->setParent(box);
  column->addWidget(field);
  if (note) {
    QLabel *hint = menuListPlain(*note, box);
    setKitFont(hint, TextSize::bodySmall);
    setInk(hint, ColorRole::secondaryText);
    column->addWidget(hint);
  }
  return box;
}

// The toggle's object name comes from key and its accessible name from the "active" text, since
// the checkbox itself carries no label.
MenuActiveBox::MenuActiveBox(const AppState &state, const QString &note, const QString &key,
                             bool on, QWidget *parent)
    : QFrame(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  row->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  auto *title = new KitLabel(state.bilingual(MenuText::active), TextRole::body, this);
  setKitFont(title, TextSize::bodyMedium, 600);
  QLabel *hint = menuListPlain(note, this);
  setKitFont(hint, TextSize::bodySmall);
  setInk(hint, ColorRole::secondaryText);
  texts->addWidget(title);
  texts->addWidget(hint);
  row->addLayout(texts, 1);
  _toggle = new QCheckBox(this);
  _toggle->setObjectName(key);
  _toggle->setAccessibleName(state.bilingual(MenuText::active));
  _toggle->setChecked(on);
  row->addWidget(_toggle, 0, Qt::AlignVCenter);
}

// Reads the checkbox live, so it returns the current state, not the value passed when the box was
// built.
bool MenuActiveBox::isOn() const { return _toggle->isChecked(); }

void MenuActiveBox::paintEvent(QPaintEvent *) { paintMenuListFrame(this, kActiveBoxRadius); }

CategoryMoveDialog::CategoryMoveDialog(AppState &state, const QString &text,
                                       const QList<CategoryDestination> &destinations,
                                       QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("category-move-dialog"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl - Spacing::xs);
  column->setSpacing(Spacing::lg);
  QLabel *title = menuListPlain(state.bilingual(MenuText::areYouSure), this);
  title->setObjectName(QStringLiteral("category-move-title"));
  setKitFont(title, TextSize::titleLarge, 700);
  column->addWidget(title);
  QLabel *message = menuListPlain(text, this);
  message->setObjectName(QStringLiteral("category-move-message"));
  setKitFont(message, TextSize::bodyMedium);
  column->addWidget(message);

  // The "auto" entry is always first and so is preselected; the given destinations follow in
  // order, each storing its value as item data.
  _destination = new QComboBox(this);
  _destination->setObjectName(QStringLiteral("category-delete-destination"));
  _destination->addItem(state.bilingual(MenuText::uncategorizedAuto), QStringLiteral("auto"));
  for (const CategoryDestination &destination : destinations)
    _destination->addItem(destination.label, destination.value);
  column->addWidget(_destination);

  _cancel = new QPushButton(buttonText(state.bilingual(UiText::cancel)), this);
  _cancel->setObjectName(QStringLiteral("category-move-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  // Turning off auto-default on both buttons keeps Enter from pressing either one while focus is
  // in the dialog.
  _cancel->setAutoDefault(false);
  _delete = new QPushButton(buttonText(state.bilingual(UiText::deleteText)), this);
  _delete->setObjectName(QStringLiteral("category-move-delete"));
  setButtonKind(_delete, ButtonKind::primary);
  setInk(_delete, ColorRole::error);
  _delete->setAutoDefault(false);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  actions->addWidget(_cancel);
  actions->addWidget(_delete);
  column->addLayout(actions);

  connect(_cancel, &QPushButton::clicked, this, [this] { _close(std::nullopt); });
  // Delete closes with the selected entry's data, "auto" unless another was picked; Cancel closes
  // with nothing.
  connect(_delete, &QPushButton::clicked, this,
          [this] { _close(_destination->currentData().toString()); });
}

// If the dialog is destroyed before any button or dismiss, this still settles the result with
// nothing, so a pending ask resumes instead of waiting forever.
CategoryMoveDialog::~CategoryMoveDialog() { _result.settle(std::nullopt); }

void CategoryMoveDialog::dismiss() { _close(std::nullopt); }

// The _closed flag makes only the first close count, so a later dismiss or button press cannot
// settle again or hide the overlay twice. The overlay is deleted later, not at once, because this
// can run inside one of its own signal handlers.
void CategoryMoveDialog::_close(std::optional<QString> destination) {
  if (_closed) return;
  _closed = true;
  _result.settle(std::move(destination));
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
}

// With no context the dialog is deleted at once and the answer is nothing. Otherwise the dialog
// goes into a new overlay panel, and a dismiss request on the overlay counts as Cancel.
QCoro::Task<std::optional<QString>> CategoryMoveDialog::ask(QWidget *context,
                                                            CategoryMoveDialog *dialog) {
  if (!context) {
    delete dialog;
    co_return std::nullopt;
  }
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("category-move-layer"));
  overlay->setMaximumPanelWidth(kMoveDialogWidth);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  dialog->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequested, dialog, &CategoryMoveDialog::dismiss);
  // The Completion is copied before the wait, so the coroutine does not reach into the dialog,
  // which may already be deleted along with its overlay when the wait ends.
  const Completion<std::optional<QString>> result = dialog->_result;
  overlay->open(dialog->_destination);
  std::optional<QString> chosen = co_await result.wait();
  co_return chosen;
}

} // namespace kordal

#include "moc_menu_list_parts.cpp"
