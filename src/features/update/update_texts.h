#pragma once
// The texts of the update banner.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::UpdateText {

inline constexpr BilingualText theUpdateCouldNot{"The update could not be installed.",
                                                 "আপডেট ইনস্টল করা যায়নি।"};
inline constexpr BilingualText updating{"Updating…", "আপডেট হচ্ছে…"};
inline constexpr BilingualText updateNow{"Update now", "এখনই আপডেট করুন"};
inline constexpr BilingualText later{"Later", "পরে"};

inline constexpr const BilingualText *kEntries[] = {
    &theUpdateCouldNot,
    &updating,
    &updateNow,
    &later,
};

} // namespace kordal::UpdateText

namespace kordal {

// Every text of the update table.
inline std::span<const BilingualText *const> updateTextEntries() { return UpdateText::kEntries; }

} // namespace kordal
