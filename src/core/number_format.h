#pragma once
// Grouped number texts with ASCII digits, "," between thousands and "." for decimals, in both
// languages; rounded to what they show, halves away from zero. A value that is not finite
// ("1e400" read as a number) is written "0".

#include "core/json.h"

#include <QString>

namespace kordal {

// "#,##0": 1234.5 gives "1,235", -1234 gives "-1,234".
QString wholeNumberText(double value);
// "#,##0.##": at most two decimals, trailing zeros dropped (1200 gives "1,200", 1/3 "0.33").
QString looseNumberText(double value);
// "#,##0.###": at most three decimals, trailing zeros dropped (1500 gives "1,500", 12.5 "12.5").
QString plainNumberText(double value);
// plainNumberText without the thousands separators, for a text field (1500 gives "1500").
QString plainFieldText(double value);
// `looseNumberText` of the value read by `jsonDouble`, then "%": 12.5 gives "12.5%",
// 33.333 "33.33%", 1234 "1,234%", a missing value "0%".
QString percentText(const Json &value);
// A number as plain text: "0" when not finite; a whole value below 10^15 in magnitude without a
// decimal point (15, -3); anything else its shortest round-trip text (12.5, 1e-7, 1.5e+21).
QString formatPlainNumber(double value);
// The count and the noun that goes with it: "1 order", "0 orders", "3 orders" (one only for
// exactly 1).
QString countWithNoun(qint64 count, const QString &one, const QString &many);

// Whole paisa: value × 100 rounded to the nearest integer (halves away from zero), ÷ 100.
double roundCents(double value);
// True when value × 100, rounded as in roundCents, is not a multiple of 100 (-0.5 has cents,
// -3 has none).
bool hasCents(double value);

// "৳" and the amount as "#,##0.00" with en-US symbols, rounded to cents half away
// from zero on the amount's shortest decimal form (1.005 gives 1.01).
QString formatMoney(double amount);
// The amount with exactly two decimals and no grouping, rounded as formatMoney rounds
// (0.125 gives "0.13", 1234.567 "1234.57"); "NaN", "Infinity", "-Infinity" when not finite.
QString formatFixed2(double value);
// A number field's text: a whole value below 10^15 in magnitude without decimals (3, -4);
// anything else its shortest round-trip text ("2.5", "1000000000000000.0", "1e+21", "NaN").
QString formatFieldNumber(double value);
// "#,##0.###": at most three decimals, trailing zeros dropped (1234.5 gives "1,234.5").
QString formatQuantity(double value);

} // namespace kordal
