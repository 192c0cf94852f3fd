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

// The authoring page and its two sheets.
inline constexpr BilingualText buildTheMenu{"Build the menu", "মেনু তৈরি"};
inline constexpr BilingualText categoriesTab{"Categories", "ক্যাটাগরি"};
inline constexpr BilingualText itemsTab{"Items", "আইটেম"};
inline constexpr BilingualText offlineBanner{
    "Offline. Menu changes are saved straight to the server, so reconnect before creating "
    "anything.",
    "অফলাইন। মেনুর পরিবর্তন সরাসরি সার্ভারে সেভ হয়, তাই কিছু তৈরি করার আগে ইন্টারনেটে যুক্ত হোন।"};
inline constexpr BilingualText suggestCategories{"Suggest categories", "ক্যাটাগরি সাজেশন"};
inline constexpr BilingualText suggestCategoriesText{
    "Pick your restaurant type and create a ready-made set of menu categories.",
    "আপনার রেস্টুরেন্টের ধরন বেছে নিন, তৈরি করা ক্যাটাগরির সেট যোগ হবে।"};
inline constexpr BilingualText suggestedItems{"Suggested items", "আইটেম সাজেশন"};
inline constexpr BilingualText suggestedItemsText{
    "Typical dishes and Dhaka mid-market prices for your restaurant type. Edit anything after it "
    "is created — the prices are a starting point, not a quote.",
    "আপনার রেস্টুরেন্টের ধরন অনুযায়ী পরিচিত খাবার ও ঢাকার সাধারণ দাম। তৈরি হওয়ার পর সব কিছু বদলানো "
    "যাবে — দামগুলো শুরুর ধারণা মাত্র।"};
inline constexpr BilingualText browsePresets{"Browse presets", "প্রিসেট দেখুন"};
inline constexpr BilingualText importCategoriesCsv{"Import categories from CSV",
                                                   "CSV থেকে ক্যাটাগরি ইমপোর্ট"};
inline constexpr BilingualText importItemsCsv{"Import items from CSV", "CSV থেকে আইটেম ইমপোর্ট"};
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
inline constexpr BilingualText createdIfMissing{"Created if it does not exist yet",
                                                "না থাকলে নতুন করে তৈরি হবে"};
inline constexpr BilingualText productCodeOptional{"Product code (optional)",
                                                   "প্রোডাক্ট কোড (ঐচ্ছিক)"};
inline constexpr BilingualText addItem{"Add item", "আইটেম যোগ করুন"};
inline constexpr BilingualText savedPath{"Saved %1", "%1 সেভ হয়েছে"};
inline constexpr BilingualText selectAll{"Select all", "সব নির্বাচন করুন"};
inline constexpr BilingualText clearAll{"Clear all", "সব বাদ দিন"};
inline constexpr BilingualText createCount{"Create %1", "%1টি তৈরি করুন"};
inline constexpr BilingualText nameLanguage{"Name language", "নামের ভাষা"};
inline constexpr BilingualText pasteCsv{"Paste the CSV here", "CSV এখানে পেস্ট করুন"};
inline constexpr BilingualText chooseCsvFile{"Choose a CSV file", "CSV ফাইল বেছে নিন"};
inline constexpr BilingualText fillSample{"Fill with a sample", "নমুনা দিয়ে পূরণ করুন"};
inline constexpr BilingualText headerDetected{"Header row detected", "হেডার সারি পাওয়া গেছে"};
inline constexpr BilingualText noHeader{"No header row — columns read in order",
                                        "হেডার নেই — কলামগুলো ক্রম অনুযায়ী পড়া হয়েছে"};
inline constexpr BilingualText rowsReady{"%1 rows ready", "%1টি সারি প্রস্তুত"};
inline constexpr BilingualText ignoredLine{"ignored line %1", "%1 নম্বর লাইন বাদ দেওয়া হয়েছে"};
inline constexpr BilingualText ignoredLines{"ignored lines %1", "%1 নম্বর লাইন বাদ দেওয়া হয়েছে"};
inline constexpr BilingualText noUsableRows{
    "No usable rows. Every row needs a name in the first column, or a header row that names it.",
    "ব্যবহারযোগ্য সারি নেই। প্রতিটি সারির প্রথম কলামে নাম থাকতে হবে, অথবা হেডারে নামের কলাম থাকতে "
    "হবে।"};
inline constexpr BilingualText preview{"Preview", "প্রিভিউ"};

// The image field.
inline constexpr BilingualText selectImage{"Select image", "ছবি নির্বাচন করুন"};
inline constexpr BilingualText changeImage{"Change image", "ছবি পরিবর্তন করুন"};
inline constexpr BilingualText uploading{"Uploading…", "আপলোড হচ্ছে…"};
inline constexpr BilingualText remove{"Remove", "সরান"};
inline constexpr BilingualText imageHint{"PNG or JPG, up to 5MB", "PNG বা JPG, সর্বোচ্চ ৫MB"};
inline constexpr BilingualText chooseImageFile{"Please choose an image file",
                                               "অনুগ্রহ করে একটি ছবি ফাইল বাছুন"};
inline constexpr BilingualText imageTooLarge{"Image must be 5MB or smaller",
                                             "ছবি ৫MB বা তার কম হতে হবে"};
inline constexpr BilingualText imageUploaded{"Image uploaded", "ছবি আপলোড হয়েছে"};

// The sheets' back button and the quick-create price field as they render them, unlike the
// boards' "ফিরে যান" and the other screens' "মূল্য"; kept out of the list the one-rendering check
// reads.
inline constexpr BilingualText back{"Back", "পিছনে"};
inline constexpr BilingualText price{"Price", "দাম"};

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
    &preview,
    &selectImage,
    &changeImage,
    &uploading,
    &remove,
    &imageHint,
    &chooseImageFile,
    &imageTooLarge,
    &imageUploaded,
};

} // namespace kordal::MenuText

namespace kordal {

// Every text of the menu table.
inline std::span<const BilingualText *const> menuTextEntries() { return MenuText::kEntries; }

} // namespace kordal
