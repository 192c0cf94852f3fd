/*
 * Checks the desk calculator at two levels. The first is the DeskCalculator engine, driven by key
 * strings that a helper turns into its calls. The second is the panel and anchor widgets that feed
 * the same engine from the keyboard and the keypad. A parameterised table maps each key sequence
 * to the value shown, the expression line and the error flag. Separate tests pin the twelve-digit
 * result format, display parsing, recovery from an error, and that every opening of the anchor
 * starts from zero.
 */
#include "features/calculator/calculator_engine.h"
#include "features/calculator/calculator_panel.h"

#include "state/state_test_fixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kordal {
namespace {

// Runs keys separated by spaces: digits, ".", the operators, "=", "%", "C" and "<" (backspace).
DeskCalculator run(const QString &keys) {
  DeskCalculator c;
  // Empty fields from doubled spaces are skipped. Operators are matched against the engine's own
  // times and divide strings, so the × and ÷ in the table must be exactly those characters. Any
  // other field is typed one character at a time, e.g. "0.25" becomes inputDigit 0, dot,
  // inputDigit 2, inputDigit 5.
  for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (key == QLatin1String("="))
      c.equals();
    else if (key == QLatin1String("%"))
      c.percent();
    else if (key == QLatin1String("C"))
      c.clear();
    else if (key == QLatin1String("<"))
      c.backspace();
    else if (key == QLatin1String("+") || key == QLatin1String("-") ||
             key == DeskCalculator::times || key == DeskCalculator::divide)
      c.inputOperator(key);
    else
      for (const QChar ch : key) {
        if (ch == QLatin1Char('.'))
          c.dot();
        else
          c.inputDigit(QString(ch));
      }
  }
  return c;
}

// A null expression means the expression line is not checked, while an empty string requires it to
// be blank. display is not compared when error is set.
struct Sequence {
  const char *keys;
  const char *display;
  const char *expression;
  bool error = false;
};

class CalculatorSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(CalculatorSequence, ShowsTheValueAndTheExpression) {
  const Sequence s = GetParam();
  const DeskCalculator c = run(QString::fromUtf8(s.keys));
  EXPECT_EQ(c.error, s.error) << s.keys;
  if (!s.error) {
    EXPECT_EQ(c.display, QString::fromUtf8(s.display)) << s.keys;
  }
  if (s.expression) {
    EXPECT_EQ(c.expression, QString::fromUtf8(s.expression)) << s.keys;
  }
}

// Repeating "=" reapplies the last operator and operand, so 2 + 3 = = gives 5 + 3 = 8. Percent
// with + or − takes that share of the first operand: 10 % of 200 is 20, giving 220 or 180. With ×
// it is just 0.1, giving 20. A sixteenth digit is not taken, a second operator replaces the first,
// and a digit after an error starts afresh with a blank expression.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalculatorSequence,
    ::testing::Values(
        Sequence{"2 + 3 =", "5", "2 + 3 ="}, Sequence{"2 + 3 = =", "8", "5 + 3 ="},
        Sequence{"2 + 3 = = =", "11", "8 + 3 ="},
        // a number typed after "=" does not replace the repeated operand
        Sequence{"2 + 3 = 10 =", "8", nullptr}, Sequence{"200 + 10 % =", "220", nullptr},
        Sequence{"200 - 10 % =", "180", nullptr}, Sequence{"200 × 10 % =", "20", nullptr},
        Sequence{"50 %", "0.5", nullptr}, Sequence{"1 ÷ 3 =", "0.333333333333", nullptr},
        Sequence{"2 ÷ 3 =", "0.666666666667", nullptr},
        Sequence{"0.1 + 0.2 =", "0.3", "0.1 + 0.2 ="},
        Sequence{"999999999999999 + 1 =", "1.00000000000e+15", nullptr},
        Sequence{"1 ÷ 100000 =", "0.00001", nullptr},
        Sequence{"15 ÷ 100000000 =", "1.50000000000e-7", nullptr},
        Sequence{"7 ÷ 0 =", "", "7 ÷ 0 =", true}, Sequence{"0 ÷ 0 =", "", nullptr, true},
        Sequence{"7 ÷ 0 = 4", "4", ""}, Sequence{"5 + × 2 =", "10", "5 × 2 ="},
        Sequence{"5 =", "5", ""}, Sequence{"=", "0", ""},
        Sequence{"9999999999999999", "999999999999999", nullptr}, Sequence{"7 <", "0", nullptr},
        Sequence{"0 - 5 = <", "0", nullptr}, Sequence{".", "0.", nullptr},
        Sequence{". . 5", "0.5", nullptr}, Sequence{"5. +", "5.", "5 +"},
        Sequence{"5 + 3 C", "0", ""}));

// Non-finite values and negative zero print as 0. From 1e-6 up to below 1e15 the value is rounded
// to twelve significant digits with trailing zeros dropped, e.g. 123456789012.5 becomes
// 123456789013. Outside that band the exponent form keeps all twelve digits.
TEST(CalculatorFormat, FollowsToPrecisionTwelve) {
  const struct {
    double x;
    const char *text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {NAN, "0"},
               {INFINITY, "0"},
               {42, "42"},
               {-42, "-42"},
               {2.5, "2.5"},
               {1e15, "1.00000000000e+15"},
               {-1e15, "-1.00000000000e+15"},
               {123456789012.5, "123456789013"},
               {1e-6, "0.000001"},
               {1e-7, "1.00000000000e-7"},
               {1.5e-7, "1.50000000000e-7"},
               {1e21, "1.00000000000e+21"},
               {0.1 + 0.2, "0.3"},
               // an exact tie rounds up, as ECMAScript's rule does (printf would round to even)
               {1000000000005000.0, "1.00000000001e+15"}};
  for (const auto &c : cases)
    EXPECT_EQ(DeskCalculator::formatResult(c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(CalculatorFormat, ParsesTheDisplay) {
  // A trailing dot reads as the whole number, and text that is not a number gives 0.
  EXPECT_EQ(DeskCalculator::parseDisplay(QStringLiteral("5.")), 5);
  EXPECT_EQ(DeskCalculator::parseDisplay(QStringLiteral("0.25")), 0.25);
  EXPECT_EQ(DeskCalculator::parseDisplay(QStringLiteral("abc")), 0);
}

// While in error, operator, percent and equals leave the error in place. Only backspace clears it
// and resets the display to 0.
TEST(CalculatorErrors, OperatorsAndPercentAreIgnoredWhileInError) {
  DeskCalculator c = run(QStringLiteral("7 ÷ 0 ="));
  ASSERT_TRUE(c.error);
  c.inputOperator(DeskCalculator::plus);
  c.percent();
  c.equals();
  EXPECT_TRUE(c.error);
  c.backspace();
  EXPECT_FALSE(c.error);
  EXPECT_EQ(c.display, QStringLiteral("0"));
}

class CalculatorPanelTest : public StateTest {};

// Sent straight to the target and handled before returning, so the panel needs no keyboard focus.
void key(QWidget *target, int code, const QString &text = {}) {
  QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &event);
}

// Typed keys and a clicked keypad button feed one calculation, 12 × 3 = 36. The keypad button
// takes no focus, so clicking it does not pull keyboard focus from the panel.
TEST_F(CalculatorPanelTest, KeyboardAndKeypadRunTheSameOperations) {
  detail::CalculatorPanel panel(*state);
  key(&panel, Qt::Key_1, QStringLiteral("1"));
  key(&panel, Qt::Key_2, QStringLiteral("2"));
  key(&panel, Qt::Key_Asterisk, QStringLiteral("*"));
  auto *three = panel.findChild<QPushButton *>(QStringLiteral("calculator-key-3"));
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->focusPolicy(), Qt::NoFocus);
  three->click();
  // Enter carries no text, so it must be recognised by key code alone.
  key(&panel, Qt::Key_Enter);
  EXPECT_EQ(panel.valueText(), QStringLiteral("36"));
  EXPECT_EQ(panel.expressionText(), QStringLiteral("12 × 3 ="));
  key(&panel, Qt::Key_Slash, QStringLiteral("/"));
  key(&panel, Qt::Key_0, QStringLiteral("0"));
  key(&panel, Qt::Key_Equal, QStringLiteral("="));
  EXPECT_EQ(panel.valueText(), QStringLiteral("Cannot divide by zero"));
  // Delete clears the error. The expression line then holds a single space rather than being
  // empty.
  key(&panel, Qt::Key_Delete);
  EXPECT_EQ(panel.valueText(), QStringLiteral("0"));
  EXPECT_EQ(panel.expressionText(), QStringLiteral(" "));

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // _onKey reports false for keys it does not handle: Escape, letters and any key release.
  EXPECT_FALSE(panel._onKey(&escape));
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  EXPECT_FALSE(panel._onKey(&letter));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  EXPECT_FALSE(panel._onKey(&release));
}

TEST_F(CalculatorPanelTest, EveryOpeningStartsAFreshCalculator) {
  QWidget window;
  auto *anchor = new CalculatorAnchor(*state, &window);
  window.show();
  EXPECT_EQ(anchor->toolTip(), QStringLiteral("Quick calculator"));
  anchor->toggle();
  ASSERT_TRUE(anchor->isOpen());
  key(anchor->panel(), Qt::Key_7, QStringLiteral("7"));
  EXPECT_EQ(anchor->panel()->valueText(), QStringLiteral("7"));
  anchor->toggle();
  // Closing may not finish at once, so the test waits for it before reopening.
  waitUntil([&] { return !anchor->isOpen(); });
  anchor->toggle();
  ASSERT_TRUE(anchor->isOpen());
  // Reopening shows 0 although 7 was typed before closing, so the calculator does not survive a
  // close.
  EXPECT_EQ(anchor->panel()->valueText(), QStringLiteral("0"));
  EXPECT_EQ(anchor->panel()->width(), detail::CalculatorPanel::kWidth);
  anchor->toggle();
}

} // namespace
} // namespace kordal
