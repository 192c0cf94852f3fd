#pragma once
// The texts the settings forms share.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsText {

inline constexpr BilingualText offlineShowingTheLastSettings{
    "Offline — showing the last saved settings. Saving needs a connection.",
    "অফলাইন — সর্বশেষ সেভ করা সেটিংস দেখানো হচ্ছে। সংরক্ষণ করতে ইন্টারনেট লাগবে।"};

inline constexpr BilingualText demoCannotChange{
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.",
    "পাবলিক ডেমোতে সেটিংস পরিবর্তন করা যায় না। পরিবর্তন করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

inline constexpr const BilingualText *kEntries[] = {
    &offlineShowingTheLastSettings,
    &demoCannotChange,
    &noPermission,
};

} // namespace kordal::SettingsText

namespace kordal {

// Every text of the settings table.
inline std::span<const BilingualText *const> settingsTextEntries() {
  return SettingsText::kEntries;
}

} // namespace kordal
