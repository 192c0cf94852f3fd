#pragma once
// The texts the settings forms share.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsText {

inline constexpr BilingualText offlineShowingTheLastSettings{
    "Offline — showing the last saved settings. Saving needs a connection.",
    "অফলাইন — সর্বশেষ সেভ করা সেটিংস দেখানো হচ্ছে। সংরক্ষণ করতে ইন্টারনেট লাগবে।"};

inline constexpr const BilingualText *kEntries[] = {
    &offlineShowingTheLastSettings,
};

} // namespace kordal::SettingsText

namespace kordal {

// Every text of the settings table.
inline std::span<const BilingualText *const> settingsTextEntries() {
  return SettingsText::kEntries;
}

} // namespace kordal
