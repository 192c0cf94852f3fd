#pragma once
// The desk calculator's arithmetic: a four-function calculator with a repeatable "=" and the
// shop-counter percent rule, working on doubles and showing at most 12 significant digits.

#include <QString>

#include <optional>

namespace kordal {

class DeskCalculator {
public:
  // The operators: "+", "-", "×" (U+00D7) and "÷" (U+00F7).
  static const QString plus;
  static const QString minus;
  static const QString times;
  static const QString divide;

  QString display = QStringLiteral("0");
  bool typing = false;
  double accumulator = 0;
  std::optional<QString> pendingOperator;
  std::optional<QString> lastOperator;
  std::optional<double> lastOperand;
  bool error = false;
  QString expression;

  void inputDigit(const QString &digit);
  void inputOperator(const QString &op);
  void equals();
  void dot();
  void percent();
  void backspace();
  void clear();

  double currentValue() const;
  void applyOperator(const QString &op, double operand);

  // The display form of a number: integers below 10^15 plainly, else ECMAScript's
  // toPrecision(12) with trailing zeros of a plain decimal removed.
  static QString formatResult(double x);
  // ECMAScript's Number.prototype.toPrecision for a finite number.
  static QString toPrecision(double x, int precision);
  static double parseDisplay(const QString &text);
};

} // namespace kordal
