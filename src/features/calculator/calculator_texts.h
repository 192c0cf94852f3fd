/*
 * Holds the calculator's three bilingual texts, each pairing an English form with its
 * second-language form, and lists them in one table.
 */
#pragma once
// The texts of the quick calculator.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::CalculatorText {

inline constexpr BilingualText numpadReadyEnterEsc{"Numpad ready · Enter = · Esc closes",
                                                   "নামপ্যাড চালু · Enter = · Esc বন্ধ"};
inline constexpr BilingualText cannotDivideByZero{"Cannot divide by zero",
                                                  "শূন্য দিয়ে ভাগ করা যায় না"};
inline constexpr BilingualText quickCalculator{"Quick calculator", "কুইক ক্যালকুলেটর"};

// calculatorTextEntries returns this table, so a new text also needs an entry here to be listed.
inline constexpr const BilingualText *kEntries[] = {
    &numpadReadyEnterEsc,
    &cannotDivideByZero,
    &quickCalculator,
};

} // namespace kordal::CalculatorText

namespace kordal {

// Every text of the calculator table.
inline std::span<const BilingualText *const> calculatorTextEntries() {
  return CalculatorText::kEntries;
}

} // namespace kordal
