/*
 * Builds the printing setup page's cards and controls: a rounded frame that tints to a status
 * tone, printer, add, KOT and kitchen-status cards drawn on it, two size sliders, a settings
 * summary that holds them, and small row helpers. Cards take callbacks rather than state, so each
 * press goes back to the caller, who rebuilds or updates the card. The sliders and the summary are
 * driven through setValue and setSettings; a missing handler turns the matching control read-only.
 * KitchenStatusCard redraws itself whenever the kitchen print service reports a change.
 */
#include "features/printing_ui/printing_setup_cards.h"

#include "app_state/app_state.h"
#include "features/printing_ui/printing_ui_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

namespace {

// muted, and any value outside the listed cases, falls through to the muted tone after the switch.
StatusTone statusToneOf(SetupTone tone) {
  switch (tone) {
  case SetupTone::success: return StatusTone::success;
  case SetupTone::warning: return StatusTone::warning;
  case SetupTone::danger: return StatusTone::danger;
  case SetupTone::muted: break;
  }
  return StatusTone::muted;
}

// Labels built here show their text as plain text, so printer or kitchen names from data are never
// read as rich text.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Receipt printers, and any role not listed, get the receipt icon.
KitIcon printerIcon(const ConfiguredPrinter &printer) {
  switch (printer.role) {
  case PrinterRole::kitchen: return KitIcon::storefront;
  case PrinterRole::label: return KitIcon::inventory;
  case PrinterRole::receipt: break;
  }
  return KitIcon::receipt;
}

// The label is fixed to the icon's size, so rows keep their alignment when the pixmap changes.
QLabel *iconLabel(KitIcon icon, const QColor &color, int size) {
  auto *label = new QLabel;
  label->setPixmap(kitIconPixmap(icon, color, size));
  label->setFixedSize(size, size);
  return label;
}

} // namespace

// ---------------------------------------------------------------------------- frame

SetupCardFrame::SetupCardFrame(QWidget *parent) : QWidget(parent) {}

// No tone brings back the plain surface and divider colours; update() schedules the repaint that
// paintEvent draws.
void SetupCardFrame::setTone(std::optional<SetupTone> tone) {
  _tone = tone;
  update();
}

void SetupCardFrame::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel pen on pixel centres, so the rounded border is not cut
  // off at the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = themeColor(ColorRole::surface);
  QColor border = themeColor(ColorRole::divider);
  if (_tone) {
    const QColor tone = toneColor(statusToneOf(*_tone));
    // A toned card is filled with 6% of the tone and bordered with 35% of it, so a warning or
    // danger card stands out without hiding its text.
    fill = withOpacity(tone, 0.06);
    border = withOpacity(tone, 0.35);
  }
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 14, 14);
}

// ---------------------------------------------------------------------------- printer card

PrinterCard::PrinterCard(AppState &state, const ConfiguredPrinter &printer,
                         const std::optional<detail::Station> &station, bool testing,
                         Action onToggle, Action onEdit, Action onTest, Action onRemove,
                         QWidget *parent)
    : SetupCardFrame(parent) {
  // A disabled printer shows its icon in the secondary text colour instead of the primary colour.
  _greyed = !printer.enabled;
  auto *icon = iconLabel(
      printerIcon(printer),
      _greyed ? themeColor(ColorRole::secondaryText) : themeColor(ColorRole::primary), 28);
  _title = plainLabel(printerCardTitle(state, printer));
  _title->setObjectName(QStringLiteral("printer-card-title"));
  _title->setWordWrap(true);
  // The cap is two lines plus 8 pixels, so a long printer name wraps onto a second line and is cut
  // off below that, keeping the cards the same height.
  _title->setMaximumHeight(_title->fontMetrics().lineSpacing() * 2 + 8);
  setKitFont(_title, TextSize::titleMedium, 700);
  _detail = plainLabel(printerCardDetail(state, printer, station));
  _detail->setObjectName(QStringLiteral("printer-card-detail"));
  _detail->setWordWrap(true);
  setTextRole(_detail, TextRole::caption);
  setInk(_detail, ColorRole::secondaryText);
  _chip = plainLabel(printer.enabled ? state.bilingual(PrintingText::enabled)
                                     : state.bilingual(PrintingText::disabled));
  _chip->setObjectName(QStringLiteral("printer-card-chip"));
  setKitFont(_chip, TextSize::labelSmall, 700);
  setInk(_chip, printer.enabled ? StatusTone::success : StatusTone::muted);

  _toggle = new QPushButton(printer.enabled ? state.bilingual(PrintingText::disable)
                                            : state.bilingual(PrintingText::enable));
  _toggle->setObjectName(QStringLiteral("printer-toggle"));
  auto *edit = new QPushButton(state.bilingual(PrintingText::editPrinter));
  edit->setObjectName(QStringLiteral("printer-edit"));
  // While a test is running the button shows progress and is disabled; otherwise label printers
  // get the test-label text and every other role the test-print text.
  _test = new QPushButton(testing ? state.bilingual(PrintingText::printingProgress)
                          : printer.role == PrinterRole::label
                              ? state.bilingual(PrintingText::printTestLabel)
                              : state.bilingual(PrintingText::printTest));
  _test->setObjectName(QStringLiteral("printer-test"));
  _test->setEnabled(!testing);
  auto *remove = new QPushButton(state.bilingual(PrintingText::remove));
  remove->setObjectName(QStringLiteral("printer-remove"));
  setInk(remove, StatusTone::danger);
  for (QPushButton *button : {_toggle, edit, _test, remove})
    setButtonKind(button, ButtonKind::text);
  // Each lambda holds its own copy of the action, so the card does not depend on the caller's
  // objects staying alive.
  connect(_toggle, &QPushButton::clicked, this, [onToggle] { onToggle(); });
  connect(edit, &QPushButton::clicked, this, [onEdit] { onEdit(); });
  connect(_test, &QPushButton::clicked, this, [onTest] { onTest(); });
  connect(remove, &QPushButton::clicked, this, [onRemove] { onRemove(); });

  auto *head = new QHBoxLayout;
  head->setSpacing(Spacing::md);
  head->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  texts->addWidget(_title);
  texts->addWidget(_detail);
  head->addLayout(texts, 1);
  head->addWidget(_chip, 0, Qt::AlignTop);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(Spacing::xs);
  buttons->addWidget(_toggle);
  buttons->addWidget(edit);
  buttons->addWidget(_test);
  buttons->addStretch(1);
  buttons->addWidget(remove);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, 14, Spacing::md, 10);
  layout->setSpacing(10);
  layout->addLayout(head);
  // The stretch keeps the buttons at the bottom when the card is given more height than its
  // content needs.
  layout->addStretch(1);
  layout->addLayout(buttons);
}

// ---------------------------------------------------------------------------- add card

AddCard::AddCard(AppState &state, std::function<void()> onTap, std::optional<QString> caption,
                 bool kitchenIcon, QWidget *parent)
    : SetupCardFrame(parent), _onTap(std::move(onTap)) {
  // The fixed 118-pixel height is the same for every add card, whatever the caption's length.
  setFixedHeight(118);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  auto *icon = iconLabel(kitchenIcon ? KitIcon::storefront : KitIcon::add,
                         themeColor(ColorRole::primary), 30);
  _caption = plainLabel(caption ? *caption : state.bilingual(PrintingText::addPrinter));
  _caption->setAlignment(Qt::AlignCenter);
  setKitFont(_caption, TextSize::labelLarge, 700);
  auto *layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  layout->addWidget(_caption);
  layout->addStretch(1);
  // Screen readers get the caption as the card's name, because the card is a plain widget and not
  // a button.
  setAccessibleName(_caption->text());
}

QString AddCard::caption() const { return _caption->text(); }

// Without a tap handler, a click does nothing.
void AddCard::click() {
  if (_onTap) _onTap();
}

void AddCard::mouseReleaseEvent(QMouseEvent *event) {
  // Only a left button released inside the card counts, so pressing and then dragging off the card
  // cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
}

// Space, Return and Enter act like a click; every other key goes to the base class, keeping its
// usual handling.
void AddCard::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter)
    click();
  else
    SetupCardFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------------------- KOT card

PrintKotCard::PrintKotCard(AppState &state, bool value, std::optional<bool> autoPrint,
                           std::function<void(bool)> onChanged, QWidget *parent)
    : SetupCardFrame(parent) {
  auto *icon = iconLabel(KitIcon::receipt, themeColor(ColorRole::primary), 24);
  _switch = new QCheckBox(state.bilingual(PrintingText::printKotOnThisPc));
  _switch->setObjectName(QStringLiteral("print-kot-switch"));
  _switch->setChecked(value);
  setKitFont(_switch, TextSize::bodyLarge, 700);
  // The subtitle is built once from the starting value and auto-print flag; toggling the switch
  // does not rewrite it.
  _subtitle = setupNote(printKotSubtitle(state, value, autoPrint));
  // The switch was checked before this connection was made, so building the card never calls
  // onChanged.
  connect(_switch, &QCheckBox::toggled, this, [onChanged](bool on) { onChanged(on); });
  auto *texts = new QVBoxLayout;
  texts->addWidget(_switch);
  texts->addWidget(_subtitle);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  layout->setSpacing(Spacing::md);
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
}

// ---------------------------------------------------------------------------- status card

KitchenStatusCard::KitchenStatusCard(AppState &state,
                                     std::function<std::optional<QString>(qint64)> kitchenName,
                                     QWidget *parent)
    : SetupCardFrame(parent), _state(state), _kitchenName(std::move(kitchenName)) {
  setObjectName(QStringLiteral("kitchen-print-status"));
  _icon = new QLabel;
  _icon->setFixedSize(26, 26);
  _title = plainLabel(QString());
  _title->setObjectName(QStringLiteral("kitchen-print-status-title"));
  _title->setWordWrap(true);
  setKitFont(_title, TextSize::titleMedium, 700);
  _detail = plainLabel(QString());
  _detail->setObjectName(QStringLiteral("kitchen-print-status-detail"));
  _detail->setWordWrap(true);
  setTextRole(_detail, TextRole::caption);
  setInk(_detail, ColorRole::secondaryText);
  // The detail line and one status line keep their room when empty, so the printer cards
  // below do not move when the state changes.
  _detail->setMinimumHeight(_detail->fontMetrics().lineSpacing());
  auto *linesBox = new QWidget;
  _lines = new QVBoxLayout(linesBox);
  _lines->setContentsMargins(0, 0, 0, 0);
  _lines->setSpacing(Spacing::xs);
  {
    // The unparented probe note measures one caption line. It is deleted right away and only sets
    // the empty list's minimum height.
    QLabel *probe = setupNote(QStringLiteral("M"));
    linesBox->setMinimumHeight(probe->sizeHint().height());
    delete probe;
  }
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  texts->addWidget(_title);
  texts->addWidget(_detail);
  texts->addWidget(linesBox);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  layout->setSpacing(Spacing::md);
  layout->addWidget(_icon, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
  // Each change signal from the kitchen print service rebuilds the card from scratch through
  // refresh.
  connect(&state.kitchenPrint(), &KitchenPrintService::changed, this, &KitchenStatusCard::refresh);
  refresh();
}

void KitchenStatusCard::refresh() {
  // The whole view (tone, icon, title, detail and lines) is derived again from the service's
  // current input.
  _view = kitchenStatusView(_state, kitchenStatusInputOf(_state.kitchenPrint()), _kitchenName);
  setTone(_view.tone);
  // The array is indexed by int(_view.icon), so its order pairs each icon value with a pixmap; the
  // view's icon value must be below 8.
  static const KitIcon icons[] = {KitIcon::infoOutline, KitIcon::storefront,   KitIcon::refresh,
                                  KitIcon::check,       KitIcon::warningAmber, KitIcon::lock,
                                  KitIcon::trendingUp,  KitIcon::errorOutline};
  const QColor color = toneColor(statusToneOf(_view.tone));
  _icon->setPixmap(kitIconPixmap(icons[int(_view.icon)], color, 26));
  _title->setText(_view.title);
  _detail->setText(_view.detail.value_or(QString()));
  // takeAt(0) repeats until the layout is empty, deleting each old line label together with its
  // layout item before the new lines are added.
  while (QLayoutItem *item = _lines->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int index = 0;
  for (const KitchenStatusLine &line : _view.lines) {
    // A muted line gets no tone, so setupNote draws it in the secondary text colour instead of a
    // status colour.
    QLabel *label =
        setupNote(line.text, line.tone == SetupTone::muted ? std::nullopt
                                                           : std::optional<SetupTone>(line.tone));
    // Lines are named by their position, from 0, so each one can be found by name.
    label->setObjectName(QStringLiteral("kitchen-print-status-line-") + QString::number(index++));
    _lines->addWidget(label);
  }
}

// ---------------------------------------------------------------------------- sliders

LogoSizeSlider::LogoSizeSlider(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  _slider = new QSlider(Qt::Horizontal);
  _slider->setObjectName(QStringLiteral("receipt-logo-size"));
  _slider->setRange(0, 40); // 40 divisions of 4 px from 40 to 200
  _slider->setPageStep(1);
  _value = plainLabel(QString());
  _value->setObjectName(QStringLiteral("receipt-logo-size-value"));
  setKitFont(_value, TextSize::bodyMedium, 800);
  auto *label = plainLabel(state.bilingual(PrintingText::logoSize));
  auto *row = new QHBoxLayout;
  row->addWidget(label, 1);
  row->addWidget(_value);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addWidget(_slider);
  layout->addWidget(setupNote(state.bilingual(PrintingText::howTallTheLogo)));
  connect(_slider, &QSlider::sliderMoved, this, &LogoSizeSlider::_moved);
  connect(_slider, &QSlider::sliderReleased, this, &LogoSizeSlider::_released);
  // valueChanged while the thumb is not held covers key presses, page steps and clicks beside the
  // thumb; drags are reported through sliderMoved and sliderReleased instead. _show blocks this
  // signal when it moves the thumb itself, so that move is not reported as a change.
  connect(_slider, &QSlider::valueChanged, this, [this](int position) {
    if (_slider->isSliderDown()) return;
    _moved(position); // a key press or a click beside the thumb: a whole change
    _released();
  });
  _show();
}

// A handler makes the slider live. On the switch from read-only to live, an old drag value is
// dropped, so the stored value shows.
void LogoSizeSlider::setValue(double value, std::function<void(double)> onChanged) {
  const bool live = bool(onChanged);
  // While the slider stays live, the last dragged value keeps priority over a new stored value.
  if (live && !_live) _dragValue.reset();
  _live = live;
  _stored = value;
  _onChanged = std::move(onChanged);
  _show();
}

double LogoSizeSlider::shownValue() const {
  // Whatever the source, the shown size stays within 40 to 200 pixels.
  return std::clamp(_dragValue.value_or(_stored), 40.0, 200.0);
}

void LogoSizeSlider::_moved(int position) {
  // A position maps to 40 + 4 * position pixels; for example, position 15 gives 100 px.
  _dragValue = 40.0 + 4.0 * position;
  _show();
}

void LogoSizeSlider::_released() {
  if (!_onChanged) return;
  // The value is read from the slider at release time rather than taken from the last move.
  _dragValue = 40.0 + 4.0 * _slider->value();
  _show();
  // The handler is copied before the call, so the call can replace _onChanged (for example through
  // setValue) without destroying the function that is running.
  const auto onChanged = _onChanged;
  onChanged(*_dragValue);
}

void LogoSizeSlider::_show() {
  const double v = shownValue();
  const QString text = QString::number(std::lround(v)) + QStringLiteral(" px");
  _value->setText(text);
  _slider->setToolTip(text);
  _slider->setEnabled(_live);
  // The thumb is not moved while the user is holding it.
  if (!_slider->isSliderDown()) {
    const QSignalBlocker block(_slider);
    // The position is (snapped size − 40) / 4, so a snapped 100 px sets position 15.
    _slider->setValue(int(std::lround((snappedLogoSize(v) - 40.0) / 4.0)));
  }
}

KotFontSizeSlider::KotFontSizeSlider(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  _slider = new QSlider(Qt::Horizontal);
  _slider->setObjectName(QStringLiteral("kot-font-size"));
  _slider->setRange(10, 32); // 22 divisions of 1 px
  _slider->setPageStep(1);
  _value = plainLabel(QString());
  _value->setObjectName(QStringLiteral("kot-font-size-value"));
  setKitFont(_value, TextSize::bodyMedium, 800);
  _default = new QPushButton(state.bilingual(PrintingText::defaultText));
  _default->setObjectName(QStringLiteral("kot-font-size-default"));
  setButtonKind(_default, ButtonKind::text);
  auto *label = plainLabel(state.bilingual(PrintingText::kotFontSize));
  setInk(label, ColorRole::secondaryText);
  auto *row = new QHBoxLayout;
  row->addWidget(label, 1);
  row->addWidget(_default);
  row->addWidget(_value);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addWidget(_slider);
  layout->addWidget(setupNote(state.bilingual(PrintingText::howBigTheDishes)));
  connect(_slider, &QSlider::sliderMoved, this, &KotFontSizeSlider::_moved);
  connect(_slider, &QSlider::sliderReleased, this, &KotFontSizeSlider::_released);
  // This mirrors the logo slider: changes made while the thumb is not held are reported at once as
  // a move and a release.
  connect(_slider, &QSlider::valueChanged, this, [this](int position) {
    if (_slider->isSliderDown()) return;
    _moved(position);
    _released();
  });
  connect(_default, &QPushButton::clicked, this, &KotFontSizeSlider::_chooseDefault);
  _show();
}

// Going from read-only to live also clears a pending choice of the default size, along with any
// drag value.
void KotFontSizeSlider::setValue(std::optional<int> value,
                                 std::function<void(std::optional<int>)> onChanged) {
  const bool live = bool(onChanged);
  if (live && !_live) {
    _dragValue.reset();
    _useDefault = false;
  }
  _live = live;
  _stored = value;
  _onChanged = std::move(onChanged);
  _show();
}

// A choice of the default wins, then a drag value, then the stored size; kotShownSize decides from
// those three.
std::optional<int> KotFontSizeSlider::shownSize() const {
  return kotShownSize(_useDefault, _dragValue, _stored);
}

// Here the slider position is the font size in pixels itself, with no mapping.
void KotFontSizeSlider::_moved(int position) {
  _dragValue = position;
  _useDefault = false;
  _show();
}

void KotFontSizeSlider::_released() {
  if (!_onChanged) return;
  _dragValue = _slider->value();
  _useDefault = false;
  _show();
  const auto onChanged = _onChanged;
  onChanged(int(std::lround(*_dragValue)));
}

// The default is reported as no size. The drag value is cleared so the label shows the default
// text right away.
void KotFontSizeSlider::_chooseDefault() {
  if (!_onChanged) return;
  _dragValue.reset();
  _useDefault = true;
  _show();
  const auto onChanged = _onChanged;
  onChanged(std::nullopt);
}

void KotFontSizeSlider::_show() {
  const std::optional<int> size = shownSize();
  // The tooltip always gives the thumb's pixel size, even when the label reads as the default.
  const int thumb = kotThumb(size);
  _value->setText(size ? QString::number(*size) + QStringLiteral(" px")
                       : _state.bilingual(PrintingText::defaultText));
  _slider->setToolTip(QString::number(thumb) + QStringLiteral(" px"));
  _slider->setEnabled(_live);
  // The default button shows only when a size is set and the slider is live, since choosing the
  // default again would change nothing.
  _default->setVisible(size.has_value() && _live);
  _default->setEnabled(_live);
  if (!_slider->isSliderDown()) {
    const QSignalBlocker block(_slider);
    _slider->setValue(thumb);
  }
}

// ---------------------------------------------------------------------------- summary

SettingsSummary::SettingsSummary(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("receipt-settings"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, 14, Spacing::lg, 14);
  layout->setSpacing(10);
  layout->addWidget(setupLine(state.bilingual(PrintingText::paperWidth), &_paper));
  layout->addWidget(setupLine(state.bilingual(PrintingText::copies), &_copies));
  layout->addWidget(setupLine(state.bilingual(PrintingText::autoPrintAfterCheckout), &_autoPrint));
  layout->addWidget(setupLine(state.bilingual(PrintingText::qrCode), &_qr));
  _border = setupSwitch(state.bilingual(PrintingText::borderedItemTable),
                        QStringLiteral("receipt-print-border"), false);
  layout->addWidget(_border);
  layout->addWidget(setupNote(state.bilingual(PrintingText::rulesTheItemsInto)));
  _logo = new LogoSizeSlider(state);
  layout->addWidget(_logo);
  _waiter = setupSwitch(state.bilingual(PrintingText::waiterNameOnKot),
                        QStringLiteral("kot-waiter-name"), false);
  layout->addWidget(_waiter);
  layout->addWidget(setupNote(state.bilingual(PrintingText::printsTheOrdersWaiter)));
  _kot = new KotFontSizeSlider(state);
  layout->addWidget(_kot);
  layout->addWidget(setupNote(state.bilingual(PrintingText::changeTheseInThe)));
  connect(_border, &QCheckBox::toggled, this, [this](bool on) {
    // A copy of the handler is taken first, so a handler that replaces the summary's handlers does
    // not destroy itself while running.
    if (const auto handler = _handlers.border) handler(on);
  });
  connect(_waiter, &QCheckBox::toggled, this, [this](bool on) {
    if (const auto handler = _handlers.waiterName) handler(on);
  });
}

// The handlers are replaced first, so the checkbox lambdas and the sliders use the new set from
// here on.
void SettingsSummary::setSettings(const PrinterSettings &settings, Handlers handlers) {
  _handlers = std::move(handlers);
  const auto onOff = [this](bool on) {
    return on ? _state.bilingual(PrintingText::onText) : _state.bilingual(PrintingText::offText);
  };
  _paper->setText(settings.paperSize);
  // The copies shown are clamped to 1..10; for example, 0 shows 1 and 12 shows 10.
  _copies->setText(QString::number(std::clamp(settings.printCopies, 1, 10)));
  _autoPrint->setText(onOff(settings.autoPrint));
  _qr->setText(onOff(settings.printQrCode));
  {
    // The checkboxes are set with their signals blocked, so showing the stored settings never
    // calls a handler back.
    const QSignalBlocker a(_border), b(_waiter);
    _border->setChecked(settings.invoiceBorder);
    _waiter->setChecked(settings.kotWaiterName);
  }
  // A missing handler leaves that switch shown but disabled.
  _border->setEnabled(bool(_handlers.border));
  _waiter->setEnabled(bool(_handlers.waiterName));
  _logo->setValue(settings.logoSize, _handlers.logoSize);
  _kot->setValue(settings.kotFontSize, _handlers.kotFontSize);
}

// ---------------------------------------------------------------------------- small pieces

QWidget *setupLine(const QString &label, QLabel **value, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *name = plainLabel(label);
  setInk(name, ColorRole::secondaryText);
  auto *shown = plainLabel(QString());
  setKitFont(shown, TextSize::bodyMedium, 700);
  layout->addWidget(name, 1);
  layout->addWidget(shown);
  // value is optional; when given, it receives the right-hand label so the caller can fill it in
  // later.
  if (value) *value = shown;
  return row;
}

QWidget *setupField(const QString &label, QWidget *control, QWidget *parent) {
  auto *field = new QWidget(parent);
  auto *layout = new QVBoxLayout(field);
  // The 14-pixel bottom margin separates stacked fields without extra spacing in the caller's
  // layout.
  layout->setContentsMargins(0, 0, 0, 14);
  layout->setSpacing(6);
  auto *name = plainLabel(label);
  setInk(name, ColorRole::secondaryText);
  layout->addWidget(name);
  layout->addWidget(control);
  return field;
}

QWidget *setupOffset(const QString &label, double value, std::function<void(double)> onChanged,
                     const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *name = plainLabel(label);
  auto *minus = new QPushButton(QStringLiteral("−"));
  minus->setObjectName(key + QStringLiteral("-minus"));
  auto *plus = new QPushButton(QStringLiteral("+"));
  plus->setObjectName(key + QStringLiteral("-plus"));
  // The shown value is fixed when the row is built, with one decimal (for example, 1.5 mm). The
  // row does not update itself.
  auto *shown = plainLabel(QString::number(value, 'f', 1) + QStringLiteral(" mm"));
  shown->setObjectName(key + QStringLiteral("-value"));
  shown->setAlignment(Qt::AlignCenter);
  shown->setFixedWidth(62);
  setKitFont(shown, TextSize::bodyMedium, 700);
  for (QPushButton *b : {minus, plus}) setButtonKind(b, ButtonKind::icon);
  // Both buttons step from the value captured at build time, 0.5 mm each way through
  // steppedOffset. Until the caller rebuilds the row, repeated presses report the same stepped
  // value.
  QObject::connect(minus, &QPushButton::clicked, row,
                   [onChanged, value] { onChanged(steppedOffset(value, -0.5)); });
  QObject::connect(plus, &QPushButton::clicked, row,
                   [onChanged, value] { onChanged(steppedOffset(value, 0.5)); });
  layout->addWidget(name, 1);
  layout->addWidget(minus);
  layout->addWidget(shown);
  layout->addWidget(plus);
  return row;
}

QCheckBox *setupSwitch(const QString &title, const QString &key, bool value, QWidget *parent) {
  auto *box = new QCheckBox(title, parent);
  box->setObjectName(key);
  box->setChecked(value);
  setKitFont(box, TextSize::bodyMedium, 600);
  return box;
}

// Without a tone the note uses the secondary text colour; with one it takes that status tone's
// colour.
QLabel *setupNote(const QString &text, std::optional<SetupTone> tone, QWidget *parent) {
  QLabel *note = plainLabel(text, parent);
  note->setWordWrap(true);
  setTextRole(note, TextRole::caption);
  if (tone)
    setInk(note, statusToneOf(*tone));
  else
    setInk(note, ColorRole::secondaryText);
  return note;
}

} // namespace kordal

#include "moc_printing_setup_cards.cpp"
