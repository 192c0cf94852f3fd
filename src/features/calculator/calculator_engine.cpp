/*
 * Runs a four-function calculator on its public fields. display holds the text being typed or the
 * last result, and typing says whether that text or accumulator is the current value.
 * pendingOperator waits for its right operand, while lastOperator and lastOperand let a bare "="
 * repeat the last step. applyOperator folds an operand into accumulator and sets error on a
 * non-finite result. While error is set, operators, "=" and percent are ignored, and digits, the
 * dot and backspace start from a clear state.
 */
#include "features/calculator/calculator_engine.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kordal {

const QString DeskCalculator::plus = QStringLiteral("+");
const QString DeskCalculator::minus = QStringLiteral("-");
const QString DeskCalculator::times = QStringLiteral("×");
const QString DeskCalculator::divide = QStringLiteral("÷");

QString DeskCalculator::toPrecision(double x, int precision) {
  if (x == 0) {
    QString zero = QStringLiteral("0");
    if (precision > 1) zero += QLatin1Char('.') + QString(precision - 1, QLatin1Char('0'));
    return zero;
  }
  const bool negative = x < 0;
  // The exact decimal expansion (a double has at most 767 significant digits), rounded here
  // half up as the ECMAScript rule asks rather than by the C library's ties-to-even.
  std::vector<char> buffer(1100);
  std::snprintf(buffer.data(), buffer.size(), "%.800e", std::fabs(x));
  const std::string text(buffer.data());
  const auto ePos = text.find('e');
  int exponent = std::stoi(text.substr(ePos + 1));
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  // Rounds half up on the first dropped digit: 123.456 at precision 4 keeps "1234", sees '5' and
  // becomes "1235".
  std::string kept = digits.substr(0, precision);
  if (digits.size() > static_cast<std::size_t>(precision) && digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      // A carry out of the top digit: 9.99 at precision 2 turns "99" into "00", then "10", with
      // the exponent raised to 1.
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  std::string out;
  // Scientific form is used below 1e-6 or when the integer part needs more digits than are kept.
  // 1234567 at 3 gives "1.23e+6", 123.456 at 4 gives "123.5", and 0.00012 at 2 gives "0.00012".
  if (exponent < -6 || exponent >= precision) {
    out = kept.substr(0, 1);
    if (precision > 1) out += '.' + kept.substr(1);
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(std::abs(exponent));
  } else if (exponent >= 0) {
    out = kept.substr(0, exponent + 1);
    if (exponent + 1 < precision) out += '.' + kept.substr(exponent + 1);
  } else {
    out = "0." + std::string(-exponent - 1, '0') + kept;
  }
  if (negative) out.insert(out.begin(), '-');
  return QString::fromStdString(out);
}

QString DeskCalculator::formatResult(double x) {
  if (!std::isfinite(x) || x == 0) return QStringLiteral("0");
  if (std::trunc(x) == x && std::fabs(x) < 1e15) return QString::number(static_cast<qint64>(x));
  QString text = toPrecision(x, 12);
  // Exponent forms keep their zeros: 1e20 gives "1.00000000000e+20". Plain decimals lose them:
  // 0.1+0.2 gives "0.300000000000", trimmed to "0.3".
  if (text.contains(QLatin1Char('e'))) return text;
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

double DeskCalculator::parseDisplay(const QString &text) {
  QString t = text;
  // A trailing dot left by dot() is dropped, and unparsable text reads as 0.
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  bool ok = false;
  const double value = t.toDouble(&ok);
  return ok ? value : 0;
}

double DeskCalculator::currentValue() const { return typing ? parseDisplay(display) : accumulator; }

void DeskCalculator::applyOperator(const QString &op, double operand) {
  // An unknown operator leaves the accumulator unchanged. On a non-finite result, accumulator and
  // display keep their old values.
  double result = accumulator;
  if (op == plus)
    result = accumulator + operand;
  else if (op == minus)
    result = accumulator - operand;
  else if (op == times)
    result = accumulator * operand;
  else if (op == divide)
    result = accumulator / operand;
  if (!std::isfinite(result)) {
    error = true;
    return;
  }
  accumulator = result;
  display = formatResult(result);
}

void DeskCalculator::inputDigit(const QString &digit) {
  if (error) clear();
  if (!typing) {
    display = QStringLiteral("0");
    typing = true;
  }
  // A lone "0" is replaced, so leading zeros never build up; "0." is not "0" and gets digits
  // appended.
  if (display == QLatin1String("0")) {
    display = digit;
    return;
  }
  // At most 15 digits, counting neither the dot nor a minus sign.
  int counted = 0;
  for (const QChar c : display)
    if (c != QLatin1Char('.') && c != QLatin1Char('-')) ++counted;
  if (counted < 15) display += digit;
}

void DeskCalculator::dot() {
  if (error) clear();
  if (!typing) {
    display = QStringLiteral("0");
    typing = true;
  }
  if (!display.contains(QLatin1Char('.'))) display += QLatin1Char('.');
}

void DeskCalculator::inputOperator(const QString &op) {
  if (error) return;
  // Chaining: with 2 + 3 typed, pressing × applies the pending + first, so accumulator is 5. An
  // operator pressed right after another only replaces it.
  if (pendingOperator && typing) {
    applyOperator(*pendingOperator, currentValue());
    if (error) return;
  } else if (!pendingOperator) {
    accumulator = currentValue();
  }
  pendingOperator = op;
  typing = false;
  lastOperator.reset();
  lastOperand.reset();
  expression = formatResult(accumulator) + QLatin1Char(' ') + op;
}

void DeskCalculator::equals() {
  if (error) return;
  const std::optional<QString> op = pendingOperator ? pendingOperator : lastOperator;
  if (!op) {
    accumulator = currentValue();
    return;
  }
  const double left = accumulator;
  // A repeated "=" reuses the last operand: 2 + 3 = gives 5, and another = gives 8. After "5 +"
  // with nothing typed, currentValue is the accumulator, so = gives 10.
  const double operand = !pendingOperator && lastOperand ? *lastOperand : currentValue();
  lastOperator = op;
  lastOperand = operand;
  pendingOperator.reset();
  typing = false;
  applyOperator(*op, operand);
  expression = formatResult(left) + QLatin1Char(' ') + *op + QLatin1Char(' ') +
               formatResult(operand) + QStringLiteral(" =");
}

void DeskCalculator::percent() {
  if (error) return;
  double x = currentValue();
  // Beside + or -, the percent is of the accumulator: 200 + 10 % shows 20, so = gives 220.
  // Otherwise 50 × 10 % shows 0.1, so = gives 5.
  if (pendingOperator == plus || pendingOperator == minus)
    x = accumulator * x / 100;
  else
    x = x / 100;
  display = formatResult(x);
  typing = true;
}

void DeskCalculator::backspace() {
  if (error) {
    clear();
    return;
  }
  typing = true;
  if (display.size() > 1)
    display.chop(1);
  else
    display = QStringLiteral("0");
  // Removing the digit of "-5" leaves "-", which becomes "0".
  if (display.isEmpty() || display == QLatin1String("-")) display = QStringLiteral("0");
}

void DeskCalculator::clear() { *this = DeskCalculator(); }

} // namespace kordal
