#pragma once
// The texts of the purchasing form pieces and the purchase order pages.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PurchaseOrderText {

inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText selectItem{"Select item", "আইটেম নির্বাচন করুন"};
inline constexpr BilingualText quantity{"Quantity", "পরিমাণ"};
inline constexpr BilingualText unitPrice{"Unit price", "একক মূল্য"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText lineNoteHint{"e.g. brand / urgency (optional)",
                                            "যেমন ব্র্যান্ড / জরুরি কিনা (ঐচ্ছিক)"};
inline constexpr BilingualText inStock{"In stock", "বর্তমান স্টক"};
inline constexpr BilingualText deleteLabel{"Delete", "মুছুন"};
inline constexpr BilingualText cancel{"Cancel", "বাতিল"};
inline constexpr BilingualText save{"Save", "সংরক্ষণ"};
inline constexpr BilingualText saving{"Saving…", "সংরক্ষণ হচ্ছে..."};

inline constexpr const BilingualText *kEntries[] = {
    &item,         &selectItem, &quantity,    &unitPrice, &total, &notes,
    &lineNoteHint, &inStock,    &deleteLabel, &cancel,    &save,  &saving,
};

} // namespace kordal::PurchaseOrderText

namespace kordal {
inline std::span<const BilingualText *const> purchaseOrderTextEntries() {
  return PurchaseOrderText::kEntries;
}
} // namespace kordal
