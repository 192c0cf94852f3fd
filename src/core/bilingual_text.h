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

} // namespace kordal
