/*
 * Builds the calculator's drop-down and the button that shows it. CalculatorPanel lays out an
 * expression line, a value line, a five-row keypad and a hint. Each key click goes through _press
 * and each key press through _onKey into its DeskCalculator, and both end in _update, which
 * redraws the two lines from the calculator's fields. CalculatorAnchor makes a new popup holding a
 * new panel on each opening, places it under its right edge and fades it in. Closing deletes the
 * popup, and the anchor's QPointers then read null.
 */
#include "features/calculator/calculator_panel.h"

#include "app_state/app_state.h"
#include "features/calculator/calculator_texts.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kordal {

namespace detail {

namespace {
// The backspace label only identifies the key; its button shows an icon instead of text.
const QString backspaceKey = QStringLiteral("⌫");
}

CalculatorPanel::CalculatorPanel(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("calculator-panel"));
  setFixedWidth(kWidth);
  // The panel keeps keyboard focus and the keys below take none, so typed keys reach keyPressEvent
  // even after a click.
  setFocusPolicy(Qt::StrongFocus);

  // Children.
  _expression = new KitLabel(QString(), TextRole::caption, this);
  _expression->setObjectName(QStringLiteral("calculator-expression"));
  _expression->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setInk(_expression, ColorRole::secondaryText);
  _value = new ElidedLabel(QString(), this);
  _value->setObjectName(QStringLiteral("calculator-value"));
  _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto *hint = new QLabel(_state.bilingual(CalculatorText::numpadReadyEnterEsc), this);
  hint->setTextFormat(Qt::PlainText);
  hint->setAlignment(Qt::AlignCenter);
  setKitFont(hint, TextSize::labelSmall - 1);
  setInk(hint, ColorRole::secondaryText);

  // Layout.
  auto *keys = new QGridLayout;
  keys->setSpacing(6);
  struct Key {
    QString label;
    int row, column, span;
  };
  // Row, column and column span in the grid; "0" spans two columns.
  const QList<Key> keypad = {
      {QStringLiteral("C"), 0, 0, 1}, {backspaceKey, 0, 1, 1},
      {QStringLiteral("%"), 0, 2, 1}, {DeskCalculator::divide, 0, 3, 1},
      {QStringLiteral("7"), 1, 0, 1}, {QStringLiteral("8"), 1, 1, 1},
      {QStringLiteral("9"), 1, 2, 1}, {DeskCalculator::times, 1, 3, 1},
      {QStringLiteral("4"), 2, 0, 1}, {QStringLiteral("5"), 2, 1, 1},
      {QStringLiteral("6"), 2, 2, 1}, {DeskCalculator::minus, 2, 3, 1},
      {QStringLiteral("1"), 3, 0, 1}, {QStringLiteral("2"), 3, 1, 1},
      {QStringLiteral("3"), 3, 2, 1}, {DeskCalculator::plus, 3, 3, 1},
      {QStringLiteral("0"), 4, 0, 2}, {QStringLiteral("."), 4, 2, 1},
      {QStringLiteral("="), 4, 3, 1},
  };
  for (const Key &key : keypad) {
    auto *button = new QPushButton(key.label == backspaceKey ? QString() : key.label, this);
    button->setObjectName(QStringLiteral("calculator-key-") + key.label);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(46);
    button->setMinimumWidth(0);
    if (key.label == backspaceKey)
      button->setIcon(kitIcon(KitIcon::arrowBack, ColorRole::onSurface));
    else if (key.label == QLatin1String("C"))
      setInk(button, StatusTone::danger);
    else if (key.label == QLatin1String("="))
      setButtonKind(button, ButtonKind::primary);
    else if (key.label == DeskCalculator::plus || key.label == DeskCalculator::minus ||
             key.label == DeskCalculator::times || key.label == DeskCalculator::divide)
      setInk(button, ColorRole::primary);
    keys->addWidget(button, key.row, key.column, 1, key.span);
    // Copied so the lambda holds its own label after the loop's reference ends.
    const QString label = key.label;
    connect(button, &QPushButton::clicked, this, [this, label] { _press(label); });
  }
  // Equal stretch makes the four columns share the fixed width evenly.
  for (int c = 0; c < 4; ++c) keys->setColumnStretch(c, 1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(Spacing::sm);
  layout->addWidget(_expression);
  layout->addWidget(_value);
  layout->addLayout(keys);
  layout->addWidget(hint);

  // Fills both lines before the first key.
  _update();
}

QString CalculatorPanel::valueText() const { return _value->text(); }
QString CalculatorPanel::expressionText() const { return _expression->text(); }

void CalculatorPanel::_press(const QString &key) {
  DeskCalculator &c = _calculator;
  // Only the four operator labels reach the last branch, since every other keypad label is matched
  // above.
  if (key.size() == 1 && key.at(0).isDigit())
    c.inputDigit(key);
  else if (key == QLatin1String("C"))
    c.clear();
  else if (key == backspaceKey)
    c.backspace();
  else if (key == QLatin1String("%"))
    c.percent();
  else if (key == QLatin1String("."))
    c.dot();
  else if (key == QLatin1String("="))
    c.equals();
  else
    c.inputOperator(key);
  _update();
}

void CalculatorPanel::_update() {
  // A single space stands in for an empty expression.
  _expression->setText(_calculator.expression.isEmpty() ? QStringLiteral(" ")
                                                        : _calculator.expression);
  // An error shows the fixed message in smaller, error-coloured type instead of the display.
  if (_calculator.error) {
    _value->setText(_state.bilingual(CalculatorText::cannotDivideByZero));
    setKitFont(_value, TextSize::bodyLarge, 600);
    setInk(_value, ColorRole::error);
  } else {
    _value->setText(_calculator.display);
    setKitFont(_value, 30, 700);
    setInk(_value, ColorRole::onSurface);
  }
  repolish(_value);
}

bool CalculatorPanel::_onKey(QKeyEvent *event) {
  // Releases, Escape and unmapped keys return false so the caller passes them on.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = event->key();
  DeskCalculator &c = _calculator;
  if (key == Qt::Key_Escape) return false;
  // Named keys are checked by key code, and the rest by the single character they type.
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    c.equals();
  else if (key == Qt::Key_Backspace)
    c.backspace();
  else if (key == Qt::Key_Delete)
    c.clear();
  else {
    const QString text = event->text();
    if (text.size() != 1) return false;
    const QChar ch = text.at(0);
    // A comma also enters the decimal point, and x, X, * and × all mean times.
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
      c.inputDigit(text);
    else if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
      c.dot();
    else if (ch == QLatin1Char('+'))
      c.inputOperator(DeskCalculator::plus);
    else if (ch == QLatin1Char('-'))
      c.inputOperator(DeskCalculator::minus);
    else if (ch == QLatin1Char('*') || ch == QLatin1Char('x') || ch == QLatin1Char('X') ||
             ch == QChar(0x00D7))
      c.inputOperator(DeskCalculator::times);
    else if (ch == QLatin1Char('/') || ch == QChar(0x00F7))
      c.inputOperator(DeskCalculator::divide);
    else if (ch == QLatin1Char('%'))
      c.percent();
    else if (ch == QLatin1Char('='))
      c.equals();
    else if (ch == QLatin1Char('c') || ch == QLatin1Char('C'))
      c.clear();
    else
      return false;
  }
  _update();
  return true;
}

void CalculatorPanel::keyPressEvent(QKeyEvent *event) {
  if (_onKey(event))
    event->accept();
  else
    QWidget::keyPressEvent(event); // ignored: Escape reaches the drop-down, which closes
}

void CalculatorPanel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(themeColor(ColorRole::divider), 1.0));
  p.setBrush(themeColor(ColorRole::surface));
  // Inset by half a pixel so the 1 px outline lies on pixel centres inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
}

} // namespace detail

CalculatorAnchor::CalculatorAnchor(AppState &state, QWidget *parent)
    : QToolButton(parent), _state(state) {
  setObjectName(QStringLiteral("calculator-anchor"));
  setIcon(kitIcon(KitIcon::payments, ColorRole::onSurface));
  setButtonKind(this, ButtonKind::icon);
  setToolTip(_state.bilingual(CalculatorText::quickCalculator));
  // The tooltip is set again on every app state change, so it follows what bilingual returns then.
  connect(&_state, &AppState::changed, this,
          [this] { setToolTip(_state.bilingual(CalculatorText::quickCalculator)); });
  connect(this, &QToolButton::clicked, this, &CalculatorAnchor::toggle);
}

CalculatorAnchor::~CalculatorAnchor() {
  // Deletes the drop-down if it still exists; once it has been deleted after a close, the QPointer
  // is null.
  if (_dropDown) delete _dropDown.data();
}

void CalculatorAnchor::toggle() {
  // A second press closes the open drop-down, and WA_DeleteOnClose then deletes it.
  if (isOpen()) {
    _dropDown->close();
    return;
  }
  // A popup window closes itself on a press outside it.
  auto *dropDown = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
  dropDown->setObjectName(QStringLiteral("calculator-drop-down"));
  dropDown->setAttribute(Qt::WA_DeleteOnClose);
  // Lets the windows beneath show through the rounded corners and the shadow margin.
  dropDown->setAttribute(Qt::WA_TranslucentBackground);
  // The press that closes the drop-down outside must not reach this button and reopen it.
  dropDown->setAttribute(Qt::WA_NoMouseReplay);
  auto *layout = new QVBoxLayout(dropDown);
  layout->setContentsMargins(Spacing::md, 0, Spacing::md, Spacing::lg); // room for the shadow
  auto *panel = new detail::CalculatorPanel(_state, dropDown);
  auto *shadow = new QGraphicsDropShadowEffect(panel);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 6);
  shadow->setColor(withOpacity(themeColor(ColorRole::onSurface), 0.18));
  panel->setGraphicsEffect(shadow);
  layout->addWidget(panel);
  // Stored as QPointers, which become null once the drop-down is deleted.
  _dropDown = dropDown;
  _panel = panel;

  // Sized first so width() is final for placement. The corner is the button's bottom-right in
  // screen coordinates, 6 px down, and the drop-down's right edge sits 12 px right of it. A 310 px
  // drop-down under a button ending at x 800 starts at x 502.
  dropDown->adjustSize();
  const QPoint corner = mapToGlobal(QPoint(width(), height() + 6));
  dropDown->move(corner.x() - dropDown->width() + 12, corner.y());
  // A zero duration skips the fade. Otherwise opacity starts at 0 before the first show and runs
  // to 1; the animation belongs to the drop-down and deletes itself when done.
  const int duration = motionDuration(150);
  if (duration > 0) {
    dropDown->setWindowOpacity(0.0);
    auto *fade = new QVariantAnimation(dropDown);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(duration);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, dropDown,
            [dropDown](const QVariant &v) { dropDown->setWindowOpacity(v.toDouble()); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  }
  dropDown->show();
  // Gives the panel focus so the keyboard works without a click.
  panel->setFocus(Qt::PopupFocusReason);
}

} // namespace kordal

#include "moc_calculator_panel.cpp"
