/*
 * Holds the menu screens' English and Bangla texts as compile-time constants, and lists them in
 * kEntries so menuTextEntries can hand the whole table to code that walks it. Placeholders are
 * filled with arg after AppState::bilingual picks the language, as the bulk summary and the write
 * guard do. back and price are declared but kept out of kEntries; every other text here appears in
 * it. A text added here is only seen by that walk once its address is added to kEntries too.
 */
#pragma once
// The texts of the menu writes and the bulk create. Texts that many screens share come from
// src/ui/ui_texts.h; a text here is the menu screens' own. "%1" stands for a count or a name.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::MenuText {

// Returned by MenuWriter::blockReason when the session is a demo and AppState::demoAllows refuses
// the method and path, before any permission is checked.
inline constexpr BilingualText demoCannotChangeMenu{
    "The public demo cannot change the menu. Sign in to your own restaurant to add categories "
    "and items.",
    "পাবলিক ডেমোতে মেনু পরিবর্তন করা যায় না। নিজের রেস্টুরেন্টে সাইন ইন করে ক্যাটাগরি ও আইটেম যোগ "
    "করুন।"};
// %1 is the permission string passed to blockReason, so the user sees exactly which permission the
// write needed.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};
// Appended after " — " to a skipped draft's name in menuCreateCategories; it is also used when the
// draft's trimmed name is empty.
inline constexpr BilingualText alreadyExists{"already exists", "আগে থেকেই আছে"};
// Appended after " — " to an item draft's name when its category has no id, which includes a blank
// category and one whose creation failed without stopping the batch.
inline constexpr BilingualText noCategory{"no category", "কোনো ক্যাটাগরি নেই"};
// Filled with the bulk result's created count; only shown when it is above zero.
inline constexpr BilingualText createdCount{"%1 created", "%1টি তৈরি হয়েছে"};
// Filled with the failed count; only shown when it is above zero.
inline constexpr BilingualText failedCount{"%1 failed", "%1টি ব্যর্থ"};
// Ends in ": " because bulkSummary appends the first three skipped entries directly after it.
inline constexpr BilingualText skippedCount{"%1 skipped: ", "%1টি বাদ পড়েছে: "};
// The whole summary when no part applies: nothing created, failed or skipped and no stop message.
inline constexpr BilingualText nothingCreated{"Nothing was created.", "কিছুই তৈরি হয়নি।"};

// The authoring page and its two sheets.
inline constexpr BilingualText buildTheMenu{"Build the menu", "মেনু তৈরি"};
inline constexpr BilingualText categoriesTab{"Categories", "ক্যাটাগরি"};
inline constexpr BilingualText itemsTab{"Items", "আইটেম"};
// Shown on the authoring page; the text states that menu writes go straight to the server rather
// than being queued.
inline constexpr BilingualText offlineBanner{
    "Offline. Menu changes are saved straight to the server, so reconnect before creating "
    "anything.",
    "অফলাইন। মেনুর পরিবর্তন সরাসরি সার্ভারে সেভ হয়, তাই কিছু তৈরি করার আগে ইন্টারনেটে যুক্ত হোন।"};
inline constexpr BilingualText suggestCategories{"Suggest categories", "ক্যাটাগরি সাজেশন"};
// Describes the category presets; the chips under it are keyed "preset-<label>" by PresetChips.
inline constexpr BilingualText suggestCategoriesText{
    "Pick your restaurant type and create a ready-made set of menu categories.",
    "আপনার রেস্টুরেন্টের ধরন বেছে নিন, তৈরি করা ক্যাটাগরির সেট যোগ হবে।"};
inline constexpr BilingualText suggestedItems{"Suggested items", "আইটেম সাজেশন"};
// States that the suggested prices are only a starting point; keep that meaning in both languages
// if the wording changes.
inline constexpr BilingualText suggestedItemsText{
    "Typical dishes and Dhaka mid-market prices for your restaurant type. Edit anything after it "
    "is created — the prices are a starting point, not a quote.",
    "আপনার রেস্টুরেন্টের ধরন অনুযায়ী পরিচিত খাবার ও ঢাকার সাধারণ দাম। তৈরি হওয়ার পর সব কিছু বদলানো "
    "যাবে — দামগুলো শুরুর ধারণা মাত্র।"};
inline constexpr BilingualText browsePresets{"Browse presets", "প্রিসেট দেখুন"};
inline constexpr BilingualText importCategoriesCsv{"Import categories from CSV",
                                                   "CSV থেকে ক্যাটাগরি ইমপোর্ট"};
inline constexpr BilingualText importItemsCsv{"Import items from CSV", "CSV থেকে আইটেম ইমপোর্ট"};
// Describes the CSV route: save the template, fill it, then choose or paste it; headings may be in
// either language and any order.
inline constexpr BilingualText csvCardText{
    "Save the template, fill it in Excel or Google Sheets, then choose the file — or paste its "
    "contents. Column headings work in English or Bangla, in any order.",
    "টেমপ্লেট সেভ করুন, Excel বা Google Sheets-এ পূরণ করুন, তারপর ফাইলটি বেছে নিন — বা লেখা পেস্ট "
    "করুন। কলামের শিরোনাম ইংরেজি বা বাংলা, যেকোনো ক্রমে চলবে।"};
inline constexpr BilingualText saveTemplate{"Save template", "টেমপ্লেট সেভ করুন"};
inline constexpr BilingualText importCsv{"Import CSV", "CSV ইমপোর্ট করুন"};
inline constexpr BilingualText currentCategories{"Current categories", "বর্তমান ক্যাটাগরি"};
inline constexpr BilingualText currentItems{"Current items", "বর্তমান আইটেম"};
inline constexpr BilingualText nothingYet{"Nothing yet.", "এখনো কিছু নেই।"};
// Title of the single-category quick form; quickCategoryText gives examples of one menu section.
inline constexpr BilingualText quickCategory{"Quick create a category", "দ্রুত ক্যাটাগরি তৈরি"};
inline constexpr BilingualText quickCategoryText{
    "One section of the menu — Burger, Kacchi Biryani, Drinks.",
    "মেনুর একটি অংশ — বার্গার, কাচ্চি বিরিয়ানি, ড্রিংকস।"};
inline constexpr BilingualText categoryName{"Category name", "ক্যাটাগরির নাম"};
inline constexpr BilingualText descriptionOptional{"Description (optional)", "বিবরণ (ঐচ্ছিক)"};
inline constexpr BilingualText addCategory{"Add category", "ক্যাটাগরি যোগ করুন"};
inline constexpr BilingualText quickItem{"Quick create an item", "দ্রুত আইটেম তৈরি"};
inline constexpr BilingualText quickItemText{
    "One dish, with its price and the category it sits under.",
    "একটি খাবার, তার দাম ও যে ক্যাটাগরিতে থাকবে।"};
inline constexpr BilingualText itemName{"Item name", "আইটেমের নাম"};
inline constexpr BilingualText category{"Category", "ক্যাটাগরি"};
// The note under the item's category field; menuCreateItems creates a missing category before any
// item that needs it.
inline constexpr BilingualText createdIfMissing{"Created if it does not exist yet",
                                                "না থাকলে নতুন করে তৈরি হবে"};
inline constexpr BilingualText productCodeOptional{"Product code (optional)",
                                                   "প্রোডাক্ট কোড (ঐচ্ছিক)"};
inline constexpr BilingualText addItem{"Add item", "আইটেম যোগ করুন"};
// %1 is the path the template was saved to.
inline constexpr BilingualText savedPath{"Saved %1", "%1 সেভ হয়েছে"};
inline constexpr BilingualText selectAll{"Select all", "সব নির্বাচন করুন"};
inline constexpr BilingualText clearAll{"Clear all", "সব বাদ দিন"};
// %1 is the number of drafts that will be created.
inline constexpr BilingualText createCount{"Create %1", "%1টি তৈরি করুন"};
inline constexpr BilingualText nameLanguage{"Name language", "নামের ভাষা"};
inline constexpr BilingualText pasteCsv{"Paste the CSV here", "CSV এখানে পেস্ট করুন"};
inline constexpr BilingualText chooseCsvFile{"Choose a CSV file", "CSV ফাইল বেছে নিন"};
inline constexpr BilingualText fillSample{"Fill with a sample", "নমুনা দিয়ে পূরণ করুন"};
inline constexpr BilingualText headerDetected{"Header row detected", "হেডার সারি পাওয়া গেছে"};
// Shown when the pasted CSV has no header, meaning columns are taken by position.
inline constexpr BilingualText noHeader{"No header row — columns read in order",
                                        "হেডার নেই — কলামগুলো ক্রম অনুযায়ী পড়া হয়েছে"};
// %1 is the number of usable rows.
inline constexpr BilingualText rowsReady{"%1 rows ready", "%1টি সারি প্রস্তুত"};
// Singular and plural forms take the line numbers in %1; the Bangla wording is the same for both.
inline constexpr BilingualText ignoredLine{"ignored line %1", "%1 নম্বর লাইন বাদ দেওয়া হয়েছে"};
inline constexpr BilingualText ignoredLines{"ignored lines %1", "%1 নম্বর লাইন বাদ দেওয়া হয়েছে"};
// Shown when parsing leaves no rows; it names the two ways a row gets its name.
inline constexpr BilingualText noUsableRows{
    "No usable rows. Every row needs a name in the first column, or a header row that names it.",
    "ব্যবহারযোগ্য সারি নেই। প্রতিটি সারির প্রথম কলামে নাম থাকতে হবে, অথবা হেডারে নামের কলাম থাকতে "
    "হবে।"};
inline constexpr BilingualText preview{"Preview", "প্রিভিউ"};
// %1: the line numbers.
inline constexpr BilingualText notTextLines{"left out lines %1: characters that are not text",
                                            "%1 নম্বর লাইন বাদ: লেখা নয় এমন অক্ষর আছে"};
// %1: the number of rows.
inline constexpr BilingualText unpricedRows{"%1 rows without a usable price, left unticked",
                                            "%1টি সারিতে ব্যবহারযোগ্য দাম নেই, টিক তুলে রাখা হয়েছে"};
inline constexpr BilingualText noPrice{"No price — left unticked", "দাম নেই — টিক তুলে রাখা হয়েছে"};
// The per-row note when a price is present but is not an amount of zero or more.
inline constexpr BilingualText priceNotAnAmount{
    "The price is not an amount of 0 or more — left unticked",
    "দামটি ০ বা তার বেশি কোনো অঙ্ক নয় — টিক তুলে রাখা হয়েছে"};
// %1: the file's name.
inline constexpr BilingualText fromFile{"From %1", "%1 থেকে"};

// The image field.
inline constexpr BilingualText selectImage{"Select image", "ছবি নির্বাচন করুন"};
inline constexpr BilingualText changeImage{"Change image", "ছবি পরিবর্তন করুন"};
inline constexpr BilingualText uploading{"Uploading…", "আপলোড হচ্ছে…"};
inline constexpr BilingualText remove{"Remove", "সরান"};
// The stated limit is 5MB; if the accepted size changes, imageHint and imageTooLarge must both
// state it.
inline constexpr BilingualText imageHint{"PNG or JPG, up to 5MB", "PNG বা JPG, সর্বোচ্চ ৫MB"};
inline constexpr BilingualText chooseImageFile{"Please choose an image file",
                                               "অনুগ্রহ করে একটি ছবি ফাইল বাছুন"};
inline constexpr BilingualText imageTooLarge{"Image must be 5MB or smaller",
                                             "ছবি ৫MB বা তার কম হতে হবে"};
inline constexpr BilingualText imageUploaded{"Image uploaded", "ছবি আপলোড হয়েছে"};

// The categories and add-ons lists.
inline constexpr BilingualText totalCount{"%1 total", "মোট %1"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText quickAdd{"Quick add", "দ্রুত যোগ"};
inline constexpr BilingualText editCategory{"Edit category", "ক্যাটাগরি সম্পাদনা করুন"};
inline constexpr BilingualText searchCategories{"Search categories…", "ক্যাটাগরি খুঁজুন…"};
inline constexpr BilingualText noCategoriesYet{"No categories yet", "এখনও কোনো ক্যাটাগরি নেই"};
inline constexpr BilingualText createFirstCategory{
    "Create your first category to organize the menu.", "মেনু সাজাতে আপনার প্রথম ক্যাটাগরি তৈরি করুন।"};
inline constexpr BilingualText image{"Image", "ছবি"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText slug{"Slug", "স্লাগ"};
inline constexpr BilingualText menuItems{"Menu Items", "মেনু আইটেম"};
inline constexpr BilingualText sortOrder{"Sort order", "সাজানোর ক্রম"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText organizeCategories{"Organize your menu into browsable categories.",
                                                  "আপনার মেনু ব্রাউজযোগ্য ক্যাটাগরিতে সাজান।"};
inline constexpr BilingualText egBeverages{"e.g. Beverages", "যেমন পানীয়"};
inline constexpr BilingualText autoGenerated{"auto-generated", "স্বয়ংক্রিয়ভাবে তৈরি"};
inline constexpr BilingualText leaveSlugEmpty{"Leave empty to auto-generate from the name.",
                                              "স্বয়ংক্রিয়ভাবে তৈরি করতে খালি রাখুন।"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText shortDescription{"Short description (optional)",
                                                "সংক্ষিপ্ত বিবরণ (ঐচ্ছিক)"};
inline constexpr BilingualText lowerNumbersFirst{"Lower numbers appear first.",
                                                 "ছোট সংখ্যা আগে দেখা যায়।"};
inline constexpr BilingualText inactiveCategoriesHidden{
    "Inactive categories are hidden from menus.", "নিষ্ক্রিয় ক্যাটাগরি মেনু থেকে লুকানো থাকে।"};
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};
inline constexpr BilingualText categoryCreated{"Category created", "ক্যাটাগরি তৈরি হয়েছে"};
inline constexpr BilingualText categoryUpdated{"Category updated", "ক্যাটাগরি আপডেট হয়েছে"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deletesCategory{"This will permanently delete the category.",
                                               "এটি ক্যাটাগরিটি স্থায়ীভাবে মুছে ফেলবে।"};
// Chosen when the category has exactly one item; %1 is the category name.
inline constexpr BilingualText movesOneItem{
    "This deletes \"%1\". Its 1 menu item is kept and moved to:",
    "এটি \"%1\" মুছে ফেলবে। এর ১টি মেনু আইটেম রাখা হবে এবং সরানো হবে:"};
// Chosen for more than one item; %1 is the category name and %2 the item count.
inline constexpr BilingualText movesItems{
    "This deletes \"%1\". Its %2 menu items are kept and moved to:",
    "এটি \"%1\" মুছে ফেলবে। এর %2 টি মেনু আইটেম রাখা হবে এবং সরানো হবে:"};
// The first choice of CategoryMoveDialog, whose value is "auto".
inline constexpr BilingualText uncategorizedAuto{"Uncategorized (created automatically)",
                                                 "ক্যাটাগরি ছাড়া (স্বয়ংক্রিয়ভাবে তৈরি)"};
// %1 is the count of moved items and %2 the destination's name; singular and plural are picked by
// count.
inline constexpr BilingualText itemMoved{"%1 item moved to \"%2\"",
                                         "%1 টি আইটেম \"%2\"-এ সরানো হয়েছে"};
inline constexpr BilingualText itemsMoved{"%1 items moved to \"%2\"",
                                          "%1 টি আইটেম \"%2\"-এ সরানো হয়েছে"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
inline constexpr BilingualText addons{"Addons", "অ্যাডন"};
inline constexpr BilingualText addAddon{"Add addon", "অ্যাডঅন যোগ করুন"};
inline constexpr BilingualText editAddon{"Edit addon", "অ্যাডঅন সম্পাদনা করুন"};
inline constexpr BilingualText searchAddons{"Search addons…", "অ্যাডঅন খুঁজুন…"};
inline constexpr BilingualText noAddonsYet{"No addons yet", "এখনও কোনো অ্যাডঅন নেই"};
inline constexpr BilingualText addExtras{"Add extras customers can attach to menu items.",
                                         "মেনু আইটেমে যুক্ত করার মতো এক্সট্রা যোগ করুন।"};
inline constexpr BilingualText noAddonsMatch{"No addons match your search",
                                             "আপনার খোঁজার সাথে কোনো অ্যাডঅন মেলেনি"};
inline constexpr BilingualText tryAnotherAddonSearch{"Try another name or clear the search.",
                                                     "অন্য নাম লিখুন বা খোঁজা মুছে দিন।"};
inline constexpr BilingualText allStatus{"All status", "সব স্ট্যাটাস"};
// The add-ons price heading; its Bangla differs from price below, which is kept out of kEntries.
inline constexpr BilingualText addonPrice{"Price", "মূল্য"};
inline constexpr BilingualText optionalExtras{
    "Optional extras customers can add to their order.",
    "কাস্টমাররা তাদের অর্ডারে যোগ করতে পারে এমন ঐচ্ছিক এক্সট্রা।"};
inline constexpr BilingualText egExtraCheese{"e.g. Extra cheese", "যেমন এক্সট্রা চিজ"};
inline constexpr BilingualText inactiveAddons{"Inactive addons can't be added to orders.",
                                              "নিষ্ক্রিয় অ্যাডঅন অর্ডারে যোগ করা যায় না।"};
inline constexpr BilingualText addonCreated{"Addon created", "অ্যাডঅন তৈরি হয়েছে"};
inline constexpr BilingualText addonUpdated{"Addon updated", "অ্যাডঅন আপডেট হয়েছে"};
inline constexpr BilingualText deletesAddon{"This will permanently delete the addon.",
                                            "এটি অ্যাডঅনটি স্থায়ীভাবে মুছে ফেলবে।"};

// The sheets' back button and the quick-create price field as they render them, unlike the
// boards' "ফিরে যান" and the other screens' "মূল্য"; kept out of the list the one-rendering check
// reads.
inline constexpr BilingualText back{"Back", "পিছনে"};
// Same English as addonPrice but a different Bangla word, as rendered by the quick-create form.
inline constexpr BilingualText price{"Price", "দাম"};

// Pointers rather than copies, so the span from menuTextEntries refers to the same constants
// declared above.
inline constexpr const BilingualText *kEntries[] = {
    &demoCannotChangeMenu,
    &noPermission,
    &alreadyExists,
    &noCategory,
    &createdCount,
    &failedCount,
    &skippedCount,
    &nothingCreated,
    &buildTheMenu,
    &categoriesTab,
    &itemsTab,
    &offlineBanner,
    &suggestCategories,
    &suggestCategoriesText,
    &suggestedItems,
    &suggestedItemsText,
    &browsePresets,
    &importCategoriesCsv,
    &importItemsCsv,
    &csvCardText,
    &saveTemplate,
    &importCsv,
    &currentCategories,
    &currentItems,
    &nothingYet,
    &quickCategory,
    &quickCategoryText,
    &categoryName,
    &descriptionOptional,
    &addCategory,
    &quickItem,
    &quickItemText,
    &itemName,
    &category,
    &createdIfMissing,
    &productCodeOptional,
    &addItem,
    &savedPath,
    &selectAll,
    &clearAll,
    &createCount,
    &nameLanguage,
    &pasteCsv,
    &chooseCsvFile,
    &fillSample,
    &headerDetected,
    &noHeader,
    &rowsReady,
    &ignoredLine,
    &ignoredLines,
    &noUsableRows,
    &notTextLines,
    &unpricedRows,
    &noPrice,
    &priceNotAnAmount,
    &fromFile,
    &preview,
    &selectImage,
    &changeImage,
    &uploading,
    &remove,
    &imageHint,
    &chooseImageFile,
    &imageTooLarge,
    &imageUploaded,
    &totalCount,
    &exportCsv,
    &quickAdd,
    &editCategory,
    &searchCategories,
    &noCategoriesYet,
    &createFirstCategory,
    &image,
    &name,
    &slug,
    &menuItems,
    &sortOrder,
    &status,
    &active,
    &inactive,
    &organizeCategories,
    &egBeverages,
    &autoGenerated,
    &leaveSlugEmpty,
    &description,
    &shortDescription,
    &lowerNumbersFirst,
    &inactiveCategoriesHidden,
    &isRequired,
    &categoryCreated,
    &categoryUpdated,
    &areYouSure,
    &deletesCategory,
    &movesOneItem,
    &movesItems,
    &uncategorizedAuto,
    &itemMoved,
    &itemsMoved,
    &summary,
    &addons,
    &addAddon,
    &editAddon,
    &searchAddons,
    &noAddonsYet,
    &noAddonsMatch,
    &tryAnotherAddonSearch,
    &addExtras,
    &allStatus,
    &addonPrice,
    &optionalExtras,
    &egExtraCheese,
    &inactiveAddons,
    &addonCreated,
    &addonUpdated,
    &deletesAddon,
};

} // namespace kordal::MenuText

namespace kordal {

// Every text of the menu table.
inline std::span<const BilingualText *const> menuTextEntries() { return MenuText::kEntries; }

} // namespace kordal
