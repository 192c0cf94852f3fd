/*
 * Holds the fixed English and Bengali texts of the scheduled discounts page and its form, each a
 * BilingualText pair that screens pass to a picker for the shown language. kEntries gathers
 * pointers to most of them, together with the schedule, scope and weekday texts defined beside the
 * record readers. discountsTextEntries hands that array out as a read-only span. A text added here
 * is reached through the span only if its address is also placed in kEntries.
 */
#pragma once
// The texts of the scheduled discounts page and the discount form. The schedule, scope and
// weekday texts live with the readers (model/discounts_model.h) and are listed here too.
// Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"
#include "features/discounts/model/discounts_model.h"

#include <span>

namespace kordal::DiscountsText {

// The page.
inline constexpr BilingualText scheduledDiscounts{"Scheduled discounts", "নির্ধারিত ছাড়"};
// Sits under the page title; the three conditions it names match the date, weekday and time fields
// of DiscountDraft.
inline constexpr BilingualText pageSubtitle{
    "Run automatic item or category discounts by date, weekday and time",
    "তারিখ, সপ্তাহের দিন ও সময় অনুযায়ী আইটেম বা ক্যাটাগরিতে স্বয়ংক্রিয় ছাড় দিন"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText addDiscount{"Add discount", "ছাড় যোগ করুন"};
inline constexpr BilingualText searchDiscounts{"Search discounts", "ছাড় খুঁজুন"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText noScheduledDiscounts{"No scheduled discounts",
                                                    "কোনো নির্ধারিত ছাড় নেই"};
// Shown when no rule is loaded; the example is a rule the form can express: scope all, percentage
// 20, no weekdays and both times set.
inline constexpr BilingualText emptyMessage{
    "Create a rule such as 20% off all items every day from 12:00 to 14:00.",
    "যেমন প্রতিদিন ১২:০০ থেকে ১৪:০০ পর্যন্ত সব আইটেমে ২০% ছাড় তৈরি করুন।"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText discount{"Discount", "ছাড়"};
inline constexpr BilingualText appliesTo{"Applies to", "যেখানে প্রযোজ্য"};
inline constexpr BilingualText schedule{"Schedule", "সময়সূচি"};
// Other tables render "Status" as "স্ট্যাটাস"; this page as its own text says (not in kEntries).
inline constexpr BilingualText status{"Status", "অবস্থা"};
inline constexpr BilingualText activate{"Activate", "সক্রিয় করুন"};
inline constexpr BilingualText deactivate{"Deactivate", "নিষ্ক্রিয় করুন"};
// The kit's "Edit" reads "এডিট"; this page's row action as its own text says (not in kEntries).
inline constexpr BilingualText edit{"Edit", "সম্পাদনা"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteThis{"Delete this scheduled discount?",
                                          "এই নির্ধারিত ছাড়টি মুছবেন?"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};

// The form.
inline constexpr BilingualText editDiscount{"Edit discount", "ছাড় সম্পাদনা করুন"};
inline constexpr BilingualText formSubtitle{
    "The highest matching discount wins; scheduled discounts do not stack.",
    "একাধিক নিয়ম মিললে সর্বোচ্চ ছাড়টি প্রয়োগ হবে; ছাড় একসাথে যোগ হবে না।"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText discountName{"Discount name", "ছাড়ের নাম"};
inline constexpr BilingualText nameHint{"e.g. Lunch offer", "যেমন দুপুরের অফার"};
inline constexpr BilingualText discountPercentage{"Discount percentage", "ছাড়ের শতাংশ"};
inline constexpr BilingualText selectedItems{"Selected items", "নির্বাচিত আইটেম"};
inline constexpr BilingualText selectedCategories{"Selected categories", "নির্বাচিত ক্যাটাগরি"};
inline constexpr BilingualText searchMenuItems{"Search menu items", "মেনু আইটেম খুঁজুন"};
inline constexpr BilingualText noMenuItemsFound{"No menu items found",
                                                "কোনো মেনু আইটেম পাওয়া যায়নি"};
inline constexpr BilingualText searchCategories{"Search categories", "ক্যাটাগরি খুঁজুন"};
inline constexpr BilingualText noCategoriesFound{"No categories found",
                                                 "কোনো ক্যাটাগরি পাওয়া যায়নি"};
inline constexpr BilingualText selectAllShown{"Select all shown", "দেখানো সব নির্বাচন করুন"};
// Holds a %1 placeholder that must be given the number of chosen entries; the Bengali text keeps
// it before its counter suffix.
inline constexpr BilingualText selectedCount{"%1 selected", "%1টি নির্বাচিত"};
inline constexpr BilingualText weekdays{"Weekdays", "সপ্তাহের দিন"};
// Matches the readers: discountScheduleText renders an empty weekday list as everyDay, and
// discountSaveBody sends an empty list when all seven days are ticked.
inline constexpr BilingualText noneMeansEveryDay{"None selected means every day",
                                                 "কোনো দিন নির্বাচিত না হলে প্রতিদিন"};
inline constexpr BilingualText startDate{"Start date", "শুরুর তারিখ"};
inline constexpr BilingualText endDate{"End date", "শেষ তারিখ"};
inline constexpr BilingualText optional{"Optional", "ঐচ্ছিক"};
inline constexpr BilingualText startTime{"Start time", "শুরুর সময়"};
inline constexpr BilingualText endTime{"End time", "শেষ সময়"};
// Pairs with bothTimes below: discountProblem accepts both times empty, which the schedule text
// then shows as allDay, or both set.
inline constexpr BilingualText bothTimesHelp{"Leave both times empty for all day",
                                             "সারাদিনের জন্য দুই সময়ই খালি রাখুন"};
inline constexpr BilingualText activeHelp{"Apply this rule automatically when its schedule matches",
                                          "সময়সূচি মিললে নিয়মটি স্বয়ংক্রিয়ভাবে প্রয়োগ করুন"};
// The five messages from here to selectOneCategory answer, in order, the failures DiscountProblem
// can name apart from none.
inline constexpr BilingualText nameRequired{"Discount name is required", "ছাড়ের নাম আবশ্যক"};
// Its bounds restate the range check in discountProblem, which refuses below 0.01 and above 100,
// so the two must change together.
inline constexpr BilingualText percentageRange{"Enter a discount from 0.01% to 100%",
                                               "০.০১% থেকে ১০০% পর্যন্ত ছাড় লিখুন"};
inline constexpr BilingualText bothTimes{"Set both start and end times, or leave both empty",
                                         "শুরু ও শেষ—দুই সময়ই দিন, অথবা দুইটিই খালি রাখুন"};
inline constexpr BilingualText selectOneItem{"Select at least one menu item",
                                             "অন্তত একটি মেনু আইটেম নির্বাচন করুন"};
inline constexpr BilingualText selectOneCategory{"Select at least one category",
                                                 "অন্তত একটি ক্যাটাগরি নির্বাচন করুন"};
inline constexpr BilingualText discountCreated{"Discount created", "ছাড় তৈরি হয়েছে"};
inline constexpr BilingualText discountUpdated{"Discount updated", "ছাড় আপডেট হয়েছে"};

// Holds addresses, so each entry is the very constant the screens use rather than a copy. The
// closing block adds the DiscountModelText constants, so the schedule, scope and weekday texts
// defined next to the readers are listed together with this page's own.
inline constexpr const BilingualText *kEntries[] = {
    &scheduledDiscounts,
    &pageSubtitle,
    &exportCsv,
    &addDiscount,
    &searchDiscounts,
    &allStatuses,
    &active,
    &inactive,
    &noScheduledDiscounts,
    &emptyMessage,
    &name,
    &discount,
    &appliesTo,
    &schedule,
    &activate,
    &deactivate,
    &areYouSure,
    &deleteThis,
    &summary,
    &editDiscount,
    &formSubtitle,
    &update,
    &discountName,
    &nameHint,
    &discountPercentage,
    &selectedItems,
    &selectedCategories,
    &searchMenuItems,
    &noMenuItemsFound,
    &searchCategories,
    &noCategoriesFound,
    &selectAllShown,
    &selectedCount,
    &weekdays,
    &noneMeansEveryDay,
    &startDate,
    &endDate,
    &optional,
    &startTime,
    &endTime,
    &bothTimesHelp,
    &activeHelp,
    &nameRequired,
    &percentageRange,
    &bothTimes,
    &selectOneItem,
    &selectOneCategory,
    &discountCreated,
    &discountUpdated,
    &DiscountModelText::everyDay,
    &DiscountModelText::allDay,
    &DiscountModelText::allItems,
    &DiscountModelText::categoryCount,
    &DiscountModelText::categoriesCount,
    &DiscountModelText::itemCount,
    &DiscountModelText::itemsCount,
    &DiscountModelText::sun,
    &DiscountModelText::mon,
    &DiscountModelText::tue,
    &DiscountModelText::wed,
    &DiscountModelText::thu,
    &DiscountModelText::fri,
    &DiscountModelText::sat,
};

} // namespace kordal::DiscountsText

namespace kordal {
// Returns a span over the constexpr array, so callers can walk every entry without copying it and
// without naming the namespace; the pointed-to objects live for the whole program.
inline std::span<const BilingualText *const> discountsTextEntries() {
  return DiscountsText::kEntries;
}
} // namespace kordal
