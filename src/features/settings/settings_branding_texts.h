#pragma once
// The texts of the branding playbook and its channel guides.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsBrandingText {

// The tables page renders "Copy" as a plain "কপি"; these rows ask the user to copy.
inline constexpr BilingualText copy{"Copy", "কপি করুন"};
inline constexpr BilingualText copied{"Copied", "কপি হয়েছে"};

inline constexpr const BilingualText *kEntries[] = {&copied};

} // namespace kordal::SettingsBrandingText

namespace kordal {

inline std::span<const BilingualText *const> settingsBrandingTextEntries() {
  return SettingsBrandingText::kEntries;
}

} // namespace kordal
