#pragma once
// One visible text in both languages. Tables of texts are plain constants:
//
//   inline constexpr BilingualText kSave{"Save", "সংরক্ষণ"};
//   label->setText(state.bilingual(kSave));
//
// Both fields are UTF-8 literals; AppState::bilingual picks the one of the state's language.
// A table that other code or the drift test reads lists its entries through a std::span of
// pointers (see src/ui/ui_texts.h).

#include <QString>

namespace kordal {

struct BilingualText {
  const char *en;
  const char *bn;

  QString english() const { return QString::fromUtf8(en); }
  QString bengali() const { return QString::fromUtf8(bn); }
};

// The text that goes with a count, in both languages. English takes `one` for exactly 1 and
// `many` for every other count ("1 day", "0 days", "1.5 days"); Bengali nouns do not change
// with the count, so the Bengali is always that of `one` ("1 দিন", "3 দিন").
//
//   state.bilingual(pluralOf(n, SupportText::message, SupportText::messages))
constexpr BilingualText pluralOf(double count, const BilingualText &one,
                                 const BilingualText &many) {
  return {count == 1 ? one.en : many.en, one.bn};
}

} // namespace kordal
