/*
 * The floors page and floor form texts, each a constexpr BilingualText holding an English text and
 * a Bengali one, fixed at compile time with no runtime setup. kEntries gathers pointers to texts
 * from this set, and floorsTextEntries hands that array out as a span so other code can walk these
 * texts without naming each constant. The screen, form and CSV code refer to the constants
 * directly by name.
 */
#pragma once
// The texts of the floors page and the floor form. Texts shared with the branches page come
// from branches_texts.h, the common ones from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::FloorsText {

inline constexpr BilingualText floors{"Floors", "তলা"};
inline constexpr BilingualText floorsWord{"floors", "ফ্লোর"};
inline constexpr BilingualText addFloor{"Add floor", "ফ্লোর যোগ করুন"};
inline constexpr BilingualText editFloor{"Edit floor", "ফ্লোর সম্পাদনা করুন"};
// The shell renders "All branches" as "সব শাখা"; this page as its own text says.
inline constexpr BilingualText allBranches{"All branches", "সব ব্রাঞ্চ"};
// Stands in for the branch name of floors whose branch id is missing or 0, both in the grouped
// cards and in the CSV.
inline constexpr BilingualText unassigned{"Unassigned", "নির্ধারিত নয়"};
inline constexpr BilingualText noFloorsYet{"No floors yet", "এখনও কোনো ফ্লোর নেই"};
inline constexpr BilingualText createFloorsHint{
    "Create floors to organize tables by level or area.",
    "লেভেল বা এলাকা অনুযায়ী টেবিল সাজাতে ফ্লোর তৈরি করুন।"};
inline constexpr BilingualText floor{"Floor", "তলা"};
inline constexpr BilingualText tables{"Tables", "টেবিল"};
// The refusal text for writes to floors that the public demo blocks, shown before any request goes
// out.
inline constexpr BilingualText demoCannotChangeFloors{
    "The public demo cannot change the floor plan. Sign in to your own restaurant to edit it.",
    "পাবলিক ডেমোতে ফ্লোর প্ল্যান পরিবর্তন করা যায় না। সম্পাদনা করতে নিজের রেস্টুরেন্টে সাইন ইন "
    "করুন।"};
// Shown instead of the delete question when the floor's default flag reads true.
inline constexpr BilingualText cannotDeleteDefault{"Cannot delete the default floor.",
                                                   "ডিফল্ট ফ্লোর মুছে ফেলা যাবে না।"};
// Shown instead of the delete question when the floor still has tables, or when its table count
// could not be read.
inline constexpr BilingualText moveTablesFirst{"Move or delete this floor's tables first.",
                                               "আগে এই ফ্লোরের টেবিলগুলো সরান বা মুছুন।"};
inline constexpr BilingualText deleteWarning{"This permanently deletes the floor.",
                                             "এটি ফ্লোরটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText branch{"Branch", "শাখা"};
inline constexpr BilingualText floorNumber{"Floor number", "তলা নম্বর"};
inline constexpr BilingualText defaultFloor{"Default floor", "ডিফল্ট ফ্লোর"};
inline constexpr BilingualText yes{"Yes", "হ্যাঁ"};
inline constexpr BilingualText no{"No", "না"};
inline constexpr BilingualText formSubtitle{
    "Group tables into levels or areas within a branch.",
    "একটি ব্রাঞ্চের মধ্যে টেবিলগুলোকে লেভেল বা এলাকায় ভাগ করুন।"};
inline constexpr BilingualText selectBranch{"Select a branch", "একটি ব্রাঞ্চ নির্বাচন করুন"};
inline constexpr BilingualText nameHint{"e.g. Ground Floor", "যেমন নিচতলা"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText descriptionHint{"Optional notes about this floor",
                                               "এই ফ্লোর সম্পর্কে ঐচ্ছিক নোট"};
// Help text only; the floor payload sends the default flag as set and does not clear it on other
// floors.
inline constexpr BilingualText defaultFloorHelp{
    "New tables default to this floor. Only one per branch.",
    "নতুন টেবিল ডিফল্টভাবে এই ফ্লোরে যায়। প্রতি ব্রাঞ্চে কেবল একটি।"};
inline constexpr BilingualText activeHelp{"Inactive floors are hidden from seating.",
                                          "নিষ্ক্রিয় ফ্লোর আসন বিন্যাস থেকে লুকানো থাকে।"};
inline constexpr BilingualText chooseBranch{"Please choose a branch", "অনুগ্রহ করে একটি ব্রাঞ্চ বাছুন"};
inline constexpr BilingualText floorCreated{"Floor created", "ফ্লোর তৈরি হয়েছে"};
inline constexpr BilingualText floorUpdated{"Floor updated", "ফ্লোর আপডেট হয়েছে"};

// Pointers to inline constexpr objects, so every translation unit that includes this header sees
// the same array pointing at the same text objects.
inline constexpr const BilingualText *kEntries[] = {
    &floors,
    &floorsWord,
    &addFloor,
    &editFloor,

    &unassigned,
    &noFloorsYet,
    &createFloorsHint,
    &floor,
    &tables,
    &demoCannotChangeFloors,
    &cannotDeleteDefault,
    &moveTablesFirst,
    &deleteWarning,
    &branch,
    &floorNumber,
    &defaultFloor,
    &yes,
    &no,
    &formSubtitle,
    &selectBranch,
    &nameHint,
    &description,
    &descriptionHint,
    &defaultFloorHelp,
    &activeHelp,
    &chooseBranch,
    &floorCreated,
    &floorUpdated,
};

} // namespace kordal::FloorsText

namespace kordal {
// The span views kEntries in place without copying, and its length comes from the array, so a text
// added to kEntries shows up here with no other change.
inline std::span<const BilingualText *const> floorsTextEntries() { return FloorsText::kEntries; }
} // namespace kordal
