#pragma once
// The one reader of amounts and counts that people type into a field. A text is read whole or
// refused, never in part: "1,500" is 1500, "1,50" and "12abc" are refused, not 1 and 12.
//
// Grammar, after trimming surrounding white space:
//   [-] integer [ "." [ fraction ] ] | [-] "." fraction
//   integer:  digits, or 1–3 digits followed by groups of "," and exactly three digits
//   fraction: 1..decimals digits
// Digits are Western (0-9) or Bengali (০-৯), mixed freely. A minus is taken only when the
// field's minimum is below 0. The value must be finite and within [minimum, maximum]; 310 typed
// digits are refused, not read as infinity.

#include <QString>

#include <optional>

namespace kordal {

struct TypedNumberRule {
  int decimals = 2;              // most digits after the point; 0 for a count
  double minimum = 0;            // inclusive
  double maximum = 1e12;         // inclusive
  bool minimumExclusive = false; // true: the value must be above minimum ("greater than 0")
};

// Money: two decimals, 0 up to a trillion taka.
inline constexpr TypedNumberRule kTypedMoney{};
// An amount that must be above 0 (an expense, a payment).
inline constexpr TypedNumberRule kTypedPositiveMoney{2, 0, 1e12, true};
// A percentage: two decimals, 0..100.
inline constexpr TypedNumberRule kTypedPercent{2, 0, 100};
// A stock quantity: three decimals.
inline constexpr TypedNumberRule kTypedQuantity{3, 0, 1e12};
// A whole count (a usage limit, people, days).
inline constexpr TypedNumberRule kTypedCount{0, 0, 1e9};

// True when the text holds nothing but white space.
bool typedNumberBlank(const QString &text);

// The value of the whole text under rule; nothing for a blank text or one the rule refuses.
std::optional<double> readTypedNumber(const QString &text,
                                      const TypedNumberRule &rule = kTypedMoney);

// Whole paisa of an amount, rounded half away from zero on its shortest decimal text as
// formatMoney rounds (16.665 gives 1667 although the double is 16.66499…). Money is compared
// and summed in paisa before a status or a check is decided.
long long paisaOf(double amount);

} // namespace kordal
