#pragma once
// The texts of the guests' menu board.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::MenuBoardText {

inline constexpr BilingualText back{"Back", "ফিরে যান"};
inline constexpr BilingualText menu{"Menu", "মেনু"};
inline constexpr BilingualText cachedMenu{"Cached menu", "ক্যাশ করা মেনু"};
inline constexpr BilingualText savedSnapshot{"Saved snapshot", "সেভ করা কপি"};
inline constexpr BilingualText fullscreen{"Fullscreen", "ফুলস্ক্রিন"};
inline constexpr BilingualText more{"More", "অন্যান্য"};
inline constexpr BilingualText syncOnce{
    "Sync the device once while online to download the POS menu.",
    "পিওএস মেনু ডাউনলোড করতে অনলাইনে একবার ডিভাইস সিঙ্ক করুন।"};
inline constexpr BilingualText syncOfflineData{"Sync offline data", "অফলাইন ডেটা সিঙ্ক"};

// The board's "More" group reads "অন্যান্য" on purpose (the shell's tab is "আরও"): not listed.
inline constexpr const BilingualText *kEntries[] = {
    &back, &menu, &cachedMenu, &savedSnapshot, &fullscreen, &syncOnce, &syncOfflineData,
};

} // namespace kordal::MenuBoardText

namespace kordal {

// Every text of the menu board.
inline std::span<const BilingualText *const> menuBoardTextEntries() {
  return MenuBoardText::kEntries;
}

} // namespace kordal
