#pragma once
// The texts of the menu writes and the bulk create. Texts that many screens share come from
// src/ui/ui_texts.h; a text here is the menu screens' own. "%1" stands for a count or a name.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::MenuText {

inline constexpr BilingualText demoCannotChangeMenu{
    "The public demo cannot change the menu. Sign in to your own restaurant to add categories "
    "and items.",
    "পাবলিক ডেমোতে মেনু পরিবর্তন করা যায় না। নিজের রেস্টুরেন্টে সাইন ইন করে ক্যাটাগরি ও আইটেম যোগ "
    "করুন।"};
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};
inline constexpr BilingualText alreadyExists{"already exists", "আগে থেকেই আছে"};
inline constexpr BilingualText noCategory{"no category", "কোনো ক্যাটাগরি নেই"};
inline constexpr BilingualText createdCount{"%1 created", "%1টি তৈরি হয়েছে"};
inline constexpr BilingualText failedCount{"%1 failed", "%1টি ব্যর্থ"};
inline constexpr BilingualText skippedCount{"%1 skipped: ", "%1টি বাদ পড়েছে: "};
inline constexpr BilingualText nothingCreated{"Nothing was created.", "কিছুই তৈরি হয়নি।"};

inline constexpr const BilingualText *kEntries[] = {
    &demoCannotChangeMenu, &noPermission, &alreadyExists, &noCategory,
    &createdCount,         &failedCount,  &skippedCount,  &nothingCreated,
};

} // namespace kordal::MenuText

namespace kordal {

// Every text of the menu table.
inline std::span<const BilingualText *const> menuTextEntries() { return MenuText::kEntries; }

} // namespace kordal
