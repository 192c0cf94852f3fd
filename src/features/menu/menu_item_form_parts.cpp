/*
 * Provides the building blocks the menu item form is made of: a labelled field with its required
 * or optional mark, error line and error outline; a dropdown over label and value pairs; a
 * date-time button with clear and calendar actions; a rounded card frame and switch tile;
 * rule-checked inputs with a painted prefix; a star icon; and the modal dialog that asks for a new
 * category name. Each part stands alone, and the form puts them together and feeds them values and
 * errors.
 */
#include "features/menu/menu_item_form_parts.h"

#include "app_state/app_state.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_texts.h"
#include "features/menu/model/menu_item_data.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_pickers.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

namespace {

// Stroke width of the error outline, in pixels.
constexpr double kOutlineWidth = 1.5;

// The error-coloured outline over a control; lets the pointer through.
class MenuFieldOutline : public QWidget {
public:
  // The outline is a child of the control it marks; ignoring mouse events lets clicks reach the
  // control under it.
  explicit MenuFieldOutline(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColor(ColorRole::error), kOutlineWidth));
    p.setBrush(Qt::NoBrush);
    // Insetting by half the stroke keeps the whole 1.5-pixel line inside the widget instead of
    // clipping its outer half.
    const qreal inset = kOutlineWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Radius::md,
                      Radius::md);
  }
};

// Plain-text format, so label text is always shown literally and never read as rich text.
QLabel *menuPlainLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// Keeps only the ASCII digits 0 to 9 in order: "1a2 3" gives "123", and non-ASCII digits are
// dropped too.
QString menuDigitsOnly(const QString &text) {
  QString out;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
  return out;
}

} // namespace

// Stacks the label row, the control, a hidden error line and an optional help caption, then lays
// the error outline over the control.
MenuItemField::MenuItemField(const AppState &state, Fields fields, QWidget *control,
                             QWidget *parent)
    : QWidget(parent), _control(control) {
  // The field's object name comes from its key, and the error line's from that, e.g.
  // "mi-field-regularPrice-error".
  setObjectName(QStringLiteral("mi-field-") + fields.key);
  _label = menuPlainLabel(fields.label, this);
  // Small fields use a secondary-coloured caption label; others use a semi-bold body label.
  if (fields.small) {
    setTextRole(_label, TextRole::caption);
    setInk(_label, ColorRole::secondaryText);
  } else {
    setKitFont(_label, TextSize::bodyMedium, 600);
  }
  _label->setWordWrap(false);
  auto *labelRow = new QHBoxLayout;
  labelRow->setContentsMargins(0, 0, 0, 0);
  labelRow->setSpacing(0);
  labelRow->addWidget(_label);
  // A required field gets " *" in the error colour, an optional one gets the optional-mark text;
  // Mark::none adds nothing.
  if (fields.mark != Mark::none) {
    const bool required = fields.mark == Mark::required;
    _mark = menuPlainLabel(
        required ? QStringLiteral(" *") : state.bilingual(MenuItemText::optionalMark), this);
    _mark->setWordWrap(false);
    setKitFont(_mark, fields.small ? TextSize::bodySmall : TextSize::bodyMedium, 400);
    setInk(_mark, required ? ColorRole::error : ColorRole::secondaryText);
    labelRow->addWidget(_mark);
  }
  labelRow->addStretch(1);

  _error = menuPlainLabel(QString(), this);
  setTextRole(_error, TextRole::caption);
  setInk(_error, ColorRole::error);
  _error->setObjectName(objectName() + QStringLiteral("-error"));
  _error->hide();

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs + Spacing::xxs);
  column->addLayout(labelRow);
  // The control is reparented into the field, so the field owns it from here on.
  control->setParent(this);
  column->addWidget(control);
  column->addWidget(_error);
  // The help caption is only added when help text is given.
  if (!fields.help.isEmpty()) {
    auto *help = menuPlainLabel(fields.help, this);
    setTextRole(help, TextRole::caption);
    setInk(help, ColorRole::secondaryText);
    column->addWidget(help);
  }
  // Done last, when the control is already in place, so the outline starts at the control's
  // current size.
  setOutlined(control);
}

// Moves the error outline onto widget; the previous outline is deleted and the previous widget
// stops being watched.
void MenuItemField::setOutlined(QWidget *widget) {
  if (_outlined) _outlined->removeEventFilter(this);
  delete _outline;
  _outlined = widget;
  // A new outline is created each time as a child of the widget, sized to its full rect.
  _outline = new MenuFieldOutline(widget);
  _outline->setGeometry(widget->rect());
  // Visible only if the field already has an error, so moving the outline keeps the current error
  // look.
  _outline->setVisible(_errorText.has_value());
  _outline->raise();
  // The filter keeps the outline's size in step with the widget through eventFilter.
  widget->installEventFilter(this);
}

// The label as shown with its mark, e.g. "Price" plus " *" gives "Price *".
QString MenuItemField::labelText() const {
  return _label->text() + (_mark ? _mark->text() : QString());
}

// Sets or clears the error: a text shows the error line and outline, nullopt hides both.
void MenuItemField::setError(const std::optional<QString> &error) {
  // An unchanged error returns here, so calling it repeatedly with the same value does no widget
  // work.
  if (error == _errorText) return;
  _errorText = error;
  _error->setText(error.value_or(QString()));
  _error->setVisible(error.has_value());
  // Without an outline or watched widget only the error line changes.
  if (!_outline || !_outlined) return;
  _outline->setGeometry(_outlined->rect());
  _outline->setVisible(error.has_value());
  _outline->raise();
}

// Handles only resizes of the outlined widget, resizing the outline to match; the event is then
// passed on as usual.
bool MenuItemField::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _outlined && _outline && event->type() == QEvent::Resize)
    _outline->setGeometry(_outlined->rect());
  return QWidget::eventFilter(watched, event);
}

// A combo box over fixed label and value pairs; the user's choice goes to onChosen as the option's
// value.
MenuDropdown::MenuDropdown(const QString &inputKey, Options options, const QString &placeholder,
                           const QString &value, std::function<void(const QString &)> onChosen,
                           QWidget *parent)
    : QWidget(parent), _options(std::move(options)), _onChosen(std::move(onChosen)) {
  _box = new QComboBox(this);
  _box->setObjectName(inputKey);
  _box->setPlaceholderText(placeholder);
  // Each option's value is also stored as the item's data, in the same order as _options, so a
  // combo index is an _options index.
  for (const auto &[label, optionValue] : _options) _box->addItem(label, optionValue);
  keepPopupInWindow(_box);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_box);
  // Shows the starting value before the activated connection exists, so it never calls onChosen.
  _show(value);
  // activated fires only on a user choice; the index is checked against _options before use.
  connect(_box, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= _options.size()) return;
    choose(_options[index].second);
  });
}

// Selects the option whose value equals value, with signals blocked, and names the widget after
// it.
void MenuDropdown::_show(const QString &value) {
  int index = -1;
  // The loop does not stop at the first match, so with duplicate values the last matching option
  // is selected.
  for (int i = 0; i < _options.size(); ++i)
    if (_options[i].second == value) index = i;
  // The blocker stops the combo box's signals while the index is set programmatically.
  const QSignalBlocker block(_box);
  _box->setCurrentIndex(index);
  // No match gives index -1, which clears the selection and shows the placeholder; the name then
  // becomes "dropdown-null".
  setObjectName(QStringLiteral("dropdown-") + (index < 0 ? QStringLiteral("null") : value));
}

// Shows a value without calling onChosen.
void MenuDropdown::setValue(const QString &value) { _show(value); }

// The selected option's value, or nullopt when nothing is selected.
std::optional<QString> MenuDropdown::shownValue() const {
  const int index = _box->currentIndex();
  if (index < 0 || index >= _options.size()) return std::nullopt;
  return _options[index].second;
}

// Shows value as if the user picked it, then reports it to onChosen if one was given.
void MenuDropdown::choose(const QString &value) {
  _show(value);
  if (_onChosen) _onChosen(value);
}

// One option per row: the row's name as label and its integer id as text, e.g. id 12 gives "12".
MenuDropdown::Options menuRowOptions(const Json &rows) {
  MenuDropdown::Options options;
  for (const Json &row : jsonListRef(rows))
    options << qMakePair(rowName(row), QString::number(jsonInt(jsonAt(row, "id"))));
  return options;
}

// A button showing the chosen date-time, a clear button and a calendar button; both the field
// button and the calendar button call onPick.
MenuDateTimeField::MenuDateTimeField(const AppState &state, const QString &inputKey,
                                     std::function<void()> onPick, std::function<void()> onClear,
                                     QWidget *parent)
    : QWidget(parent) {
  _field = new QPushButton(this);
  _field->setObjectName(inputKey);
  _field->setCursor(Qt::PointingHandCursor);
  _clear = rowActionButton(kitIcon(KitIcon::close, ColorRole::secondaryText),
                           inputKey + QStringLiteral("-clear"), state.bilingual(UiText::clear),
                           onClear, std::nullopt, this);
  _calendar = rowActionButton(kitIcon(KitIcon::dateRange, ColorRole::secondaryText),
                              inputKey + QStringLiteral("-calendar"), QString(), onPick,
                              std::nullopt, this);
  // onPick is checked before calling, since it may be empty.
  connect(_field, &QPushButton::clicked, this, [onPick] {
    if (onPick) onPick();
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::xs);
  row->addWidget(_field, 1);
  row->addWidget(_clear);
  row->addWidget(_calendar);
  // Starts empty, so the dash and the calendar button show until a value is set.
  setValue(QString());
}

// Stores the raw value and shows it in the form menuDateTimeShown gives it, or a dash when empty.
void MenuDateTimeField::setValue(const QString &value) {
  _value = value;
  const bool empty = value.isEmpty();
  // An empty value shows a dash in the secondary colour; a set value is shown in the normal text
  // colour.
  _field->setText(empty ? QStringLiteral("—") : menuDateTimeShown(value));
  setInk(_field, empty ? ColorRole::secondaryText : ColorRole::onSurface);
  repolish(_field);
  // Exactly one of the two actions shows: clear when a value is set, calendar when empty.
  _clear->setVisible(!empty);
  _calendar->setVisible(empty);
}

QString MenuDateTimeField::shownText() const { return _field->text(); }

MenuCardFrame::MenuCardFrame(QWidget *parent) : QWidget(parent) {}

// Paints the card as a rounded surface with a one-pixel divider border.
void MenuCardFrame::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(themeColor(ColorRole::surface));
  // The half-pixel inset places the one-pixel border on pixel centres inside the widget's rect.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
}

// The checkbox is reparented into a card and carries the title itself, with the subtitle as a
// caption under it.
QWidget *menuSwitchTile(const QString &title, const QString &subtitle, QCheckBox *box,
                        QWidget *parent) {
  auto *tile = new MenuCardFrame(parent);
  box->setParent(tile);
  box->setText(title);
  setKitFont(box, TextSize::bodyMedium, 600);
  auto *note = menuPlainLabel(subtitle, tile);
  setTextRole(note, TextRole::caption);
  setInk(note, ColorRole::secondaryText);
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  column->setSpacing(Spacing::xxs);
  column->addWidget(box);
  column->addWidget(note);
  return tile;
}

// One rule: whatever the edit produces, only its ASCII digits are kept. The list is built once and
// shared by every caller.
const std::vector<PosInputRule> &menuDigitFormatters() {
  static const std::vector<PosInputRule> rules = {
      [](const QString &, const QString &after) { return menuDigitsOnly(after); },
  };
  return rules;
}

// A line edit whose input passes through the given rules; the validator is parented to the input,
// so it goes away with it.
QLineEdit *menuRuledInput(const std::vector<PosInputRule> &rules, const QString &key,
                          const QString &placeholder, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setPlaceholderText(placeholder);
  input->setValidator(new PosInputRulesValidator(rules, input));
  return input;
}

// Puts prefix as a painted leading icon on the input, e.g. a currency sign before a price.
void setMenuInputPrefix(QLineEdit *input, const QString &prefix) {
  // The current prefix is kept on the input as a property, so setting the same prefix again is a
  // no-op.
  if (input->property("kordalPrefix").toString() == prefix) return;
  input->setProperty("kordalPrefix", prefix);
  // Every action on the input is removed, not only an earlier prefix, and deleted later.
  for (QAction *old : input->actions()) {
    input->removeAction(old);
    old->deleteLater();
  }
  const QIcon icon = paintedIcon(
      [prefix](QPainter &p, const QRectF &rect, const QColor &color) {
        QFont font = p.font();
        // The prefix text is sized to 80% of the icon's height: a 20-pixel icon gives a 16-pixel
        // font.
        font.setPixelSize(int(std::lround(rect.height() * 0.8)));
        p.setFont(font);
        p.setPen(color);
        p.drawText(rect, Qt::AlignCenter, prefix);
      },
      ColorRole::secondaryText);
  input->addAction(icon, QLineEdit::LeadingPosition);
}

QLabel *menuFormCaption(const QString &text, QWidget *parent) {
  auto *label = menuPlainLabel(text, parent);
  setTextRole(label, TextRole::caption);
  setInk(label, ColorRole::secondaryText);
  return label;
}

// The error label starts empty and hidden; its caller shows it when an error text is set.
QLabel *menuFormErrorLabel(const QString &key, QWidget *parent) {
  auto *label = menuPlainLabel(QString(), parent);
  label->setObjectName(key);
  setTextRole(label, TextRole::caption);
  setInk(label, ColorRole::error);
  label->hide();
  return label;
}

// Returns an empty host widget and hands back its zero-margin, zero-spacing layout through the out
// parameter, so content can later be swapped inside the host.
QWidget *menuFormHost(QVBoxLayout **layout, QWidget *parent) {
  auto *host = new QWidget(parent);
  *layout = new QVBoxLayout(host);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  (*layout)->setSpacing(0);
  return host;
}

// A five-pointed star, filled or outlined, painted in the primary colour.
QIcon menuStarIcon(bool filled) {
  return paintedIcon(
      [filled](QPainter &p, const QRectF &rect, const QColor &color) {
        const QPointF centre = rect.center();
        // For a 20-pixel-wide icon the outer radius is 9 and the inner 4.05.
        const qreal outer = rect.width() * 0.45;
        const qreal inner = outer * 0.45;
        QPainterPath star;
        // Ten points alternate between outer and inner radius; even points are the tips.
        for (int i = 0; i < 10; ++i) {
          const qreal radius = i % 2 == 0 ? outer : inner;
          // Starts at -90 degrees so the first tip points straight up, then steps 36 degrees per
          // point around the full circle.
          const qreal angle = -M_PI / 2 + i * M_PI / 5;
          const QPointF point(centre.x() + radius * std::cos(angle),
                              centre.y() + radius * std::sin(angle));
          if (i == 0)
            star.moveTo(point);
          else
            star.lineTo(point);
        }
        star.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, rect.width() * 0.08));
        p.setBrush(filled ? QBrush(color) : Qt::NoBrush);
        p.drawPath(star);
      },
      ColorRole::primary);
}

// Shows a modal overlay that asks for a category name; yields the trimmed text on save, or nullopt
// on cancel, dismissal or destruction of the overlay. The text may be empty.
QCoro::Task<std::optional<QString>> showMenuCategoryDialog(QWidget *context,
                                                           const AppState &state) {
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("mi-new-category-layer"));
  overlay->setMaximumPanelWidth(420);
  auto *body = new QWidget(overlay->panel());
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(body);
  auto *title =
      new KitLabel(state.bilingual(MenuItemText::createCategory), TextRole::section, body);
  auto *input = new QLineEdit(body);
  input->setObjectName(QStringLiteral("mi-new-category"));
  input->setPlaceholderText(state.bilingual(MenuItemText::newCategoryPlaceholder));
  auto *cancel = new QPushButton(state.bilingual(UiText::cancel), body);
  cancel->setObjectName(QStringLiteral("mi-new-category-cancel"));
  setButtonKind(cancel, ButtonKind::text);
  // Neither button is auto-default; Enter is handled by the input's returnPressed connection
  // below.
  cancel->setAutoDefault(false);
  auto *save = new QPushButton(state.bilingual(UiText::save), body);
  save->setObjectName(QStringLiteral("mi-new-category-save"));
  setButtonKind(save, ButtonKind::primary);
  save->setAutoDefault(false);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  actions->addWidget(cancel);
  actions->addWidget(save);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(Spacing::xl, Spacing::lg + Spacing::xs, Spacing::xl, Spacing::lg);
  column->setSpacing(Spacing::md);
  column->addWidget(title);
  column->addWidget(input);
  column->addLayout(actions);

  // Save and Enter settle true; cancel and a dismiss request settle false.
  Completion<bool> result;
  QObject::connect(save, &QPushButton::clicked, overlay,
                   [result]() mutable { result.settle(true); });
  QObject::connect(input, &QLineEdit::returnPressed, overlay,
                   [result]() mutable { result.settle(true); });
  QObject::connect(cancel, &QPushButton::clicked, overlay,
                   [result]() mutable { result.settle(false); });
  QObject::connect(overlay, &Overlay::dismissRequested, overlay,
                   [result]() mutable { result.settle(false); });
  // If the overlay is destroyed while waiting, the wait settles false.
  QObject::connect(overlay, &QObject::destroyed, [result]() mutable { result.settle(false); });
  // The overlay and input may be destroyed during the wait, so both are tracked and checked before
  // use afterwards.
  QPointer<Overlay> layer(overlay);
  QPointer<QLineEdit> field(input);
  overlay->open(input);
  const bool yes = co_await result.wait();
  std::optional<QString> name;
  // The name is read only on a yes while the input still exists, and trimmed: "  Drinks " gives
  // "Drinks".
  if (yes && field) name = field->text().trimmed();
  // The overlay is hidden and deleted later only if it is still alive; an already destroyed
  // overlay is left alone.
  if (layer) {
    layer->hideLayer();
    layer->deleteLater();
  }
  co_return name;
}

} // namespace kordal

#include "moc_menu_item_form_parts.cpp"
