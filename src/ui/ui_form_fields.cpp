/*
 * Builds the shared pieces of forms: labelled rows with an error or help note, a grid that puts
 * two fields per row on medium and wider windows, section captions, outlined switch and drop-down
 * boxes, and picker and delete buttons. Helpers cover text fields, input prefixes and dimming.
 * Most pieces take their value at construction and report the user's changes through an optional
 * callback. The switch and the drop-down block signals when their value is set from code, so the
 * callback does not fire. The grid and the delete button follow the window's size class and lay
 * out or restyle again when it crosses the medium boundary.
 */
#include "ui/ui_form_fields.h"

#include "core/async.h"
#include "ui/ui_arranged_layout.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// The half-pixel inset puts the one-pixel antialiased stroke on whole pixels inside the rect, so
// the outline is neither blurred nor clipped at the edges.
void paintOutline(QWidget *widget) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md,
                      Radius::md);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.drawPath(path);
}

// Rows of one or two items; the grid asks whether two fit.
class FieldGridLayout : public ArrangedLayout {
public:
  // The column choice is asked through the callback on every measure and arrange, so the layout
  // follows the grid's current mode without holding the grid.
  FieldGridLayout(QWidget *parent, int spacing, std::function<bool()> two)
      : ArrangedLayout(parent), _two(std::move(two)) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
  }
  QSize sizeHint() const override {
    int width = 0;
    for (QLayoutItem *item : _items) width = std::max(width, item->sizeHint().width());
    // Two columns need twice the widest item plus one gap: a widest item of 200 with spacing 14
    // gives 414.
    const int w = _two() ? 2 * width + spacing() : width;
    return {w, heightForWidth(w)};
  }
  // Mirrors sizeHint, but with minimum widths, so the grid can shrink only to what the widest
  // field allows in the current mode.
  QSize minimumSize() const override {
    int width = 0;
    for (QLayoutItem *item : _items) width = std::max(width, item->minimumSize().width());
    const int w = _two() ? 2 * width + spacing() : width;
    return {w, heightForWidth(w)};
  }

private:
  // Places the items when apply is set; returns the height used, each row followed by spacing.
  int arrange(const QRect &rect, bool apply) const override {
    const int gap = spacing();
    const int perRow = _two() ? 2 : 1;
    // Each column gets half of what remains after the gap, clamped at 0: a rect 414 wide with a
    // gap of 14 gives 200 per column. In one column, each item takes the full width.
    const int width = perRow == 2 ? std::max(0, (rect.width() - gap) / 2) : rect.width();
    int y = rect.y();
    for (int first = 0; first < _items.size(); first += perRow) {
      int height = 0;
      // The bound stops at the end of the list, so an odd last item sits alone in the left column
      // at half width.
      for (int i = first; i < std::min<int>(first + perRow, int(_items.size())); ++i) {
        const int h = itemHeight(_items[i], width);
        // A row is as tall as its tallest item; each item keeps its own height at the top of the
        // row.
        height = std::max(height, h);
        if (apply)
          _items[i]->setGeometry(QRect(rect.x() + (i - first) * (width + gap), y, width, h));
      }
      // A gap follows every row, the last one included, so the height returned ends with one
      // spacing.
      y += height + gap;
    }
    return y - rect.y();
  }

  std::function<bool()> _two;
};

} // namespace

// ---------------------------------------------------------------------------- field row

SettingsField::SettingsField(const QString &label, QWidget *input, bool required,
                             const std::optional<QString> &error,
                             const std::optional<QString> &help, QWidget *parent)
    : QWidget(parent), _input(input), _error(error), _help(help) {
  // The order is label row, then the input, then the note, which is created only when needed and
  // appended last.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto *labelRow = new QHBoxLayout;
  labelRow->setSpacing(0);
  auto *labelText = new QLabel(label);
  // Plain text, so a label containing markup characters is shown literally.
  labelText->setTextFormat(Qt::PlainText);
  setKitFont(labelText, TextSize::bodyMedium, 600);
  labelRow->addWidget(labelText);
  if (required) {
    auto *mark = new QLabel(QStringLiteral(" *"));
    mark->setObjectName(QStringLiteral("settings-field-required"));
    setKitFont(mark, TextSize::bodyMedium, 600);
    setInk(mark, ColorRole::error);
    labelRow->addWidget(mark);
  }
  // The stretch keeps the label and the required mark together at the start of the row.
  labelRow->addStretch(1);
  layout->addLayout(labelRow);
  // A null input is accepted and leaves only the label and the note.
  if (input) layout->addWidget(input);
  _showNote();
}

void SettingsField::setError(const std::optional<QString> &error) {
  // An unchanged value returns early and skips the restyle.
  if (error == _error) return;
  _error = error;
  _showNote();
}

void SettingsField::setHelp(const std::optional<QString> &help) {
  if (help == _help) return;
  _help = help;
  _showNote();
}

void SettingsField::_showNote() {
  // With neither text, the note is hidden rather than deleted, so noteLabel keeps returning the
  // same label once it exists.
  if (!_error && !_help) {
    if (_note) _note->hide();
    return;
  }
  if (!_note) {
    _note = new QLabel(this);
    _note->setTextFormat(Qt::PlainText);
    _note->setWordWrap(true);
    layout()->addWidget(_note);
  }
  // The error takes precedence over the help, and the font and colour change with it.
  _note->setText(_error ? *_error : *_help);
  if (_error) {
    setKitFont(_note, TextSize::bodySmall, 600);
    setInk(_note, ColorRole::error);
  } else {
    setTextRole(_note, TextRole::caption);
    setInk(_note, ColorRole::secondaryText);
  }
  // Unpolishing and polishing again make the style take up the new font and colour at once.
  _note->style()->unpolish(_note);
  _note->style()->polish(_note);
  _note->show();
}

// ---------------------------------------------------------------------------- grid

FieldGrid::FieldGrid(const QList<QWidget *> &children, int spacing, QWidget *parent)
    : QWidget(parent) {
  // The lambda captures this; the layout belongs to the grid, so it never outlives it.
  auto *layout = new FieldGridLayout(this, spacing, [this] { return twoColumns(); });
  // Null entries in the list are skipped.
  for (QWidget *child : children)
    if (child) layout->addWidget(child);
  // Until the grid is placed in another widget, its window is the grid itself; _wasTwo records the
  // column mode the layout was built for.
  _watchWindow();
  _wasTwo = twoColumns();
}

bool FieldGrid::twoColumns() const { return isAtLeast(this, WindowSize::medium); }

void FieldGrid::_watchWindow() {
  QWidget *top = window();
  if (top == _window) return;
  // _window is a QPointer, so a window already destroyed is null here, and no call reaches it.
  if (_window) _window->removeEventFilter(this);
  _window = top;
  // A grid that is its own window does not filter itself; the ParentChange handling below moves
  // the filter once the grid is reparented.
  if (top != this) top->installEventFilter(this);
}

bool FieldGrid::event(QEvent *event) {
  // Reparenting or showing can move the grid into a window of another size, so the filter moves
  // along and the column mode is checked again.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
    _watchWindow();
    if (twoColumns() != _wasTwo) {
      _wasTwo = twoColumns();
      // invalidate drops sizes cached for the other column count; updateGeometry tells the parent
      // that the hints changed.
      layout()->invalidate();
      updateGeometry();
    }
  }
  return QWidget::event(event);
}

bool FieldGrid::eventFilter(QObject *watched, QEvent *event) {
  // Only a window resize that crosses the medium boundary lays the grid out again; other resizes
  // go through the normal layout pass.
  if (watched == _window && event->type() == QEvent::Resize && twoColumns() != _wasTwo) {
    _wasTwo = twoColumns();
    layout()->invalidate();
    updateGeometry();
  }
  // The filter never consumes the event, so the window still receives every resize.
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------- section label

SectionLabel::SectionLabel(const QString &text, QWidget *parent) : QWidget(parent) {
  // Upper-cased once, at construction, so text() returns the upper-cased form.
  _label = new QLabel(text.toUpper(), this);
  _label->setTextFormat(Qt::PlainText);
  QFont font = _label->font();
  // 0.6 pixels of absolute spacing between letters.
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  _label->setFont(font);
  setKitFont(_label, TextSize::bodySmall, 700);
  setInk(_label, ColorRole::secondaryText);
  auto *layout = new QVBoxLayout(this);
  // The top margin separates the caption from whatever comes before it.
  layout->setContentsMargins(0, Spacing::xs, 0, 0);
  layout->addWidget(_label);
}

QString SectionLabel::text() const { return _label->text(); }

// ---------------------------------------------------------------------------- switch row

SwitchRow::SwitchRow(const QString &title, const QString &subtitle, bool value,
                     std::function<void(bool)> onChanged, const QString &key, QWidget *parent)
    : QWidget(parent) {
  auto *titleLabel = new QLabel(title);
  titleLabel->setTextFormat(Qt::PlainText);
  titleLabel->setWordWrap(true);
  setKitFont(titleLabel, TextSize::bodyMedium, 600);
  auto *subtitleLabel = new QLabel(subtitle);
  subtitleLabel->setTextFormat(Qt::PlainText);
  subtitleLabel->setWordWrap(true);
  setTextRole(subtitleLabel, TextRole::caption);
  setInk(subtitleLabel, ColorRole::secondaryText);
  _switch = new QCheckBox;
  // The key names the checkbox rather than the row, so lookups by key find the control itself.
  _switch->setObjectName(key);
  // Checked before the connection exists, so the initial value never reaches onChanged.
  _switch->setChecked(value);
  _switch->setAccessibleName(title);
  _switch->setEnabled(bool(onChanged)); // no action: shown, not changeable
  if (onChanged)
    connect(_switch, &QCheckBox::toggled, this,
            [onChanged = std::move(onChanged)](bool on) { onChanged(on); });

  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(titleLabel);
  texts->addWidget(subtitleLabel);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  row->setSpacing(Spacing::md);
  // The texts take the stretch, so the switch stays at the end at its natural size.
  row->addLayout(texts, 1);
  row->addWidget(_switch, 0, Qt::AlignVCenter);
}

bool SwitchRow::value() const { return _switch->isChecked(); }

void SwitchRow::setValue(bool value) {
  // Blocked, so a value set from code does not call onChanged.
  const QSignalBlocker quiet(_switch);
  _switch->setChecked(value);
}

// Only the outline is drawn here; the children paint themselves.
void SwitchRow::paintEvent(QPaintEvent *) { paintOutline(this); }

// ---------------------------------------------------------------------------- select

FormSelect::FormSelect(const std::optional<QString> &value, const std::optional<QString> &hint,
                       const QList<FormSelectOption> &options,
                       std::function<void(const QString &)> onChanged, const QString &key,
                       QWidget *parent)
    : QWidget(parent), _options(options) {
  _box = new QComboBox(this);
  _box->setObjectName(key);
  _box->setFrame(false);
  // Long labels are cut with "…" instead of widening the box.
  _box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  _box->setMinimumContentsLength(8);
  _box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Items are added in the order of _options, so a box index doubles as an index into _options,
  // which the lookups below rely on.
  for (const FormSelectOption &option : options) _box->addItem(option.label, option.value);
  // The placeholder shows while the current index is -1.
  _box->setPlaceholderText(hint.value_or(QString()));
  keepPopupInWindow(_box);
  // Set before the connection, and with signals blocked, so the first selection never reaches
  // onChanged.
  setValue(value);
  _box->setEnabled(bool(onChanged));
  if (onChanged)
    connect(_box, &QComboBox::activated, this, [this, onChanged = std::move(onChanged)](int index) {
      // activated comes only from a user choice; the index is checked against _options before the
      // value is read.
      if (index >= 0 && index < _options.size()) onChanged(_options[index].value);
    });
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(Spacing::xs, Spacing::xxs, Spacing::xs, Spacing::xxs);
  layout->addWidget(_box);
}

void FormSelect::setValue(const std::optional<QString> &value) {
  // Stays -1 when the value is none or matches no option, which clears the selection and shows the
  // hint. When several options share a value, the first one wins.
  int index = -1;
  if (value)
    for (int i = 0; i < _options.size(); ++i)
      if (_options[i].value == *value) {
        index = i;
        break;
      }
  const QSignalBlocker quiet(_box);
  _box->setCurrentIndex(index);
}

std::optional<QString> FormSelect::shownValue() const {
  const int index = _box->currentIndex();
  if (index < 0 || index >= _options.size()) return std::nullopt;
  return _options[index].value;
}

void FormSelect::paintEvent(QPaintEvent *) { paintOutline(this); }

// ---------------------------------------------------------------------------- picker button

PickerButton::PickerButton(const QIcon &icon, const std::optional<QString> &value,
                           const QString &placeholder, std::function<void()> onPressed,
                           const QString &key, QWidget *parent)
    : QPushButton(parent), _value(value), _placeholder(placeholder) {
  setObjectName(key);
  setButtonKind(this, ButtonKind::outlined);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto *iconLabel = new QLabel(this);
  // Rendered at the device pixel ratio, so the 18-pixel icon stays sharp on high-density screens.
  iconLabel->setPixmap(icon.pixmap(QSize(18, 18), devicePixelRatioF()));
  // Both children ignore the mouse, so presses reach the button beneath them.
  iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  _text = new KitLabel(QString(), TextRole::body, this);
  _text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::md, 0, Spacing::md, 0);
  row->setSpacing(Spacing::sm);
  row->addWidget(iconLabel);
  row->addWidget(_text, 1);
  // Without onPressed, the button stays enabled but a click does nothing.
  if (onPressed)
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
  _show();
}

void PickerButton::setValue(const std::optional<QString> &value) {
  _value = value;
  _show();
}

QString PickerButton::shownText() const { return _value.value_or(_placeholder); }

void PickerButton::_show() {
  _text->setText(shownText());
  // The accessible name follows the text shown, placeholder included.
  setAccessibleName(shownText());
  // Muted while the placeholder shows.
  setInk(_text, _value ? ColorRole::onSurface : ColorRole::secondaryText);
  _text->style()->unpolish(_text);
  _text->style()->polish(_text);
  _text->update();
}

QSize PickerButton::sizeHint() const {
  // As tall as a text field.
  QLineEdit field;
  return {QPushButton::sizeHint().width(),
          std::max(field.sizeHint().height(), layout()->sizeHint().height())};
}

QSize PickerButton::minimumSizeHint() const {
  // The minimum width is what the icon and text row need; the height equals the hint, so the
  // button never gets shorter than a text field.
  return {layout()->minimumSize().width(), sizeHint().height()};
}

// ---------------------------------------------------------------------------- delete button

FormDeleteButton::FormDeleteButton(OnDelete onDelete, const QString &label, const QString &key,
                                   bool enabled, QWidget *parent)
    : QPushButton(parent), _onDelete(std::move(onDelete)), _label(label) {
  setObjectName(key);
  setIcon(kitIcon(KitIcon::bin, ColorRole::error));
  setInk(this, ColorRole::error);
  setToolTip(label);
  setAccessibleName(label);
  setEnabled(enabled);
  connect(this, &QPushButton::clicked, this,
          [this] { fireAndForget(press(), QStringLiteral("Form delete")); });
  // Restyles whenever the window's size class changes; the direct call sets the initial look.
  new SizeClassWatch(this, [this](WindowSize) { _follow(); });
  _follow();
}

void FormDeleteButton::_follow() {
  const bool wide = isAtLeast(this, WindowSize::medium);
  // On compact windows the text is cleared, which is what iconOnly reports; the tooltip still
  // names the action.
  setText(wide ? _label : QString());
  setButtonKind(this, wide ? ButtonKind::text : ButtonKind::icon);
}

QCoro::Task<> FormDeleteButton::press() {
  // A disabled button, a press already running or a missing callback ends here, so a second click
  // during the first press does nothing.
  if (!isEnabled() || _running || !_onDelete) co_return;
  // The button can be destroyed while onDelete is awaited; the QPointer detects that before any
  // member is touched.
  QPointer<FormDeleteButton> self(this);
  _running = true;
  bool deleted = false;
  // On an exception, a button that still exists has its running flag cleared so it can be pressed
  // again, and the exception goes on to the awaiting caller.
  try {
    deleted = co_await _onDelete();
  } catch (...) {
    if (self) self->_running = false;
    throw;
  }
  if (!self) co_return;
  _running = false;
  if (!deleted) co_return;
  // Dismisses only the nearest FormSheet ancestor; with none, the press ends quietly.
  for (QWidget *w = parentWidget(); w; w = w->parentWidget())
    if (auto *sheet = qobject_cast<FormSheet *>(w)) {
      sheet->dismiss();
      break;
    }
}

namespace {

// The prefix of a text field: over the field's whole height, vertically centred in the field's
// font as the field centres its text, so both share one baseline.
class InputPrefixLabel final : public QLabel {
public:
  // A child of the field, so it draws over the field and is destroyed with it; the filter lets it
  // follow the field's size, font and style.
  explicit InputPrefixLabel(QLineEdit *field) : QLabel(field), _field(field) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setInk(this, ColorRole::secondaryText);
    field->installEventFilter(this);
  }
  void place() {
    setFont(_field->font());
    // The prefix width is measured in the field's own font.
    const int width = fontMetrics().horizontalAdvance(text());
    // Where the field's text would start without the prefix: after its frame and padding.
    QStyleOptionFrame option;
    option.initFrom(_field);
    option.rect = _field->rect();
    // The frame width is filled in as the style uses it for this field, so the contents rect
    // matches where the text really starts.
    option.lineWidth =
        _field->hasFrame() ? _field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents =
        _field->style()->subElementRect(QStyle::SE_LineEditContents, &option, _field);
    // The label spans the field's full height and centres vertically, as the field centres its
    // text, so both share a baseline. The text margin pushes typed text past the prefix plus a
    // small gap: a 10-pixel prefix gives a left margin of 10 + Spacing::xs.
    setGeometry(contents.left(), 0, width, _field->height());
    _field->setTextMargins(width + Spacing::xs, 0, 0, 0);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // Resizes and font or style changes move the contents rect, so the label is placed again; the
    // event is never consumed.
    if (watched == _field &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
         event->type() == QEvent::StyleChange || event->type() == QEvent::Polish))
      place();
    return QLabel::eventFilter(watched, event);
  }

private:
  QLineEdit *_field;
};

} // namespace

std::function<void(bool)> keepFlag(bool &flag, std::function<void()> redraw) {
  // The flag is captured by reference, and each call writes through it, so the flag must outlive
  // every switch that holds the returned function.
  return [&flag, redraw = std::move(redraw)](bool on) {
    flag = on;
    redraw();
  };
}

QLineEdit *formTextField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

QLineEdit *formDigitsField(const QString &key, const QString &text, const QString &hint) {
  QLineEdit *field = formTextField(key, text, hint);
  // Asks for a digit keyboard where the input method supports that hint.
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  // The whole text must match [0-9]*; an empty text also matches, so the field can be cleared. The
  // validator is parented to the field.
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  return field;
}

QLabel *setInputPrefix(QLineEdit *field, const QString &prefix) {
  InputPrefixLabel *label = nullptr;
  // A label made earlier is found by the property set when it was created, so a second call reuses
  // it instead of stacking another.
  for (QObject *child : field->children())
    if (child->property("kordalInputPrefix").toBool())
      label = static_cast<InputPrefixLabel *>(child);
  if (!label) {
    label = new InputPrefixLabel(field);
    label->setProperty("kordalInputPrefix", true);
  }
  // The key follows the field's current object name, so it is renamed on each call.
  label->setObjectName(field->objectName() + QStringLiteral("-prefix"));
  label->setText(prefix);
  // Placed right away, since no field event has run the filter yet.
  label->place();
  label->show();
  return label;
}

void setEnabledOrDimmed(QWidget *widget, bool enabled, qreal opacity) {
  widget->setEnabled(enabled);
  if (enabled) {
    // Enabling removes any graphics effect on the widget, whether or not it was set here;
    // setGraphicsEffect deletes the old effect.
    if (widget->graphicsEffect()) widget->setGraphicsEffect(nullptr);
  } else if (!widget->graphicsEffect()) {
    auto *dim = new QGraphicsOpacityEffect(widget);
    dim->setOpacity(opacity);
    widget->setGraphicsEffect(dim);
  }
}

} // namespace kordal

#include "moc_ui_form_fields.cpp"
