#pragma once
// The calculator's drop-down panel (display, keypad, keyboard input) and the top-bar button
// that opens and closes it. Every opening makes a fresh panel, so it starts at "0".

#include "features/calculator/calculator_engine.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QKeyEvent;
class QLabel;

namespace kordal {

class AppState;
class ElidedLabel;
class KitLabel;

namespace detail {

class CalculatorPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 278;

  explicit CalculatorPanel(AppState &state, QWidget *parent = nullptr);

  const DeskCalculator &calculator() const { return _calculator; }
  // The value line as shown ("Cannot divide by zero" while in error).
  QString valueText() const;
  QString expressionText() const;
  // Runs one key of the keyboard rules; false when the key is not handled.
  bool _onKey(QKeyEvent *event);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void _press(const QString &key);
  void _update();

  AppState &_state;
  DeskCalculator _calculator;
  KitLabel *_expression = nullptr;
  ElidedLabel *_value = nullptr;
};

} // namespace detail

// The "Quick calculator" icon button; a press opens the drop-down 6 px below it or closes it.
class CalculatorAnchor : public QToolButton {
  Q_OBJECT
public:
  explicit CalculatorAnchor(AppState &state, QWidget *parent = nullptr);
  ~CalculatorAnchor() override;

  // A closed drop-down is hidden at once and deleted later.
  bool isOpen() const { return _dropDown && _dropDown->isVisible(); }
  // The open panel; null when closed.
  detail::CalculatorPanel *panel() const { return isOpen() ? _panel.data() : nullptr; }
  void toggle();

private:
  AppState &_state;
  QPointer<QWidget> _dropDown;
  QPointer<detail::CalculatorPanel> _panel;
};

} // namespace kordal
