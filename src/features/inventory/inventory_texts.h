/*
 * Holds the fixed English and Bengali strings for the inventory category, supplier, stock item,
 * wastage and production screens. Each string is a compile-time BilingualText constant in
 * kordal::InventoryText. The kEntries table points at these constants, and inventoryTextEntries
 * hands that table out as a read-only span so other code can walk the whole set. The production
 * date label and the two date column headers are declared but left out of the table. Texts shared
 * across many screens are kept elsewhere and are not repeated here.
 */
#pragma once
// The texts of the inventory pages and forms. Texts that many screens share come from
// src/ui/ui_texts.h. "%1" stands for a permission.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::InventoryText {

// Refusal shown for any inventory write while the public demo may not write. inventoryWriteBlock
// returns this text before it looks at permissions, so a demo user sees it even if the demo
// session holds the permission.
inline constexpr BilingualText demoCannotChangeInventory{
    "The public demo cannot change inventory. Sign in to your own restaurant to track stock.",
    "পাবলিক ডেমোতে ইনভেন্টরি পরিবর্তন করা যায় না। স্টক ট্র্যাক করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// The quoted placeholder is filled with the missing permission's name, so the user can pass that
// exact name on to an admin. inventoryWriteBlock gives this text only when the user is signed in
// but lacks the permission.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};
// Heading placed above the summary part of an inventory CSV. It reaches the CSV writer through
// InventoryCsvTexts.summary, which is taken on the GUI thread.
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
// Lower-case in English, so it can sit inside a line next to a count rather than stand as a
// heading.
inline constexpr BilingualText totalWord{"total", "মোট"};
inline constexpr BilingualText edit{"Edit", "এডিট"};
inline constexpr BilingualText deleteLabel{"Delete", "মুছুন"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText somethingWentWrong{"Something went wrong", "কিছু ভুল হয়েছে"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
// Starts lower-case in English, so it reads as the end of a sentence after a field label rather
// than on its own.
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};
// Spells out the number shapes a document line accepts: grouping commas, a decimal point, and at
// most three decimals for quantities. The text sets no decimal limit for costs. The Bengali
// repeats the same examples in Bengali digits.
inline constexpr BilingualText lineNumbersInvalid{
    "Enter quantities and costs as numbers, e.g. 2.5 or 1,500.50 (quantities up to 3 decimals)",
    "পরিমাণ ও খরচ সংখ্যায় লিখুন, যেমন ২.৫ বা ১,৫০০.৫০ (পরিমাণে সর্বোচ্চ ৩ দশমিক)"};
// Label of the export button. The file it produces is built by inventoryCsv from an
// InventoryCsvTexts block.
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText selectItem{"Select item", "আইটেম নির্বাচন করুন"};
inline constexpr BilingualText pickADate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText inventoryCategories{"Inventory Categories", "ইনভেন্টরি ক্যাটাগরি"};
inline constexpr BilingualText addCategory{"Add category", "ক্যাটাগরি যোগ করুন"};
inline constexpr BilingualText editCategory{"Edit category", "ক্যাটাগরি সম্পাদনা করুন"};
inline constexpr BilingualText searchCategories{"Search categories…", "ক্যাটাগরি খুঁজুন…"};
inline constexpr BilingualText noCategoriesYet{"No categories yet", "এখনও কোনো ক্যাটাগরি নেই"};
inline constexpr BilingualText createFirstCategory{"Create your first inventory category.",
                                                   "আপনার প্রথম ইনভেন্টরি ক্যাটাগরি তৈরি করুন।"};
inline constexpr BilingualText deleteCategoryMessage{"This will permanently delete the category.",
                                                     "এটি ক্যাটাগরিটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText categorySubtitle{"Group your stock items into categories.",
                                                "আপনার স্টক আইটেমগুলো ক্যাটাগরিতে ভাগ করুন।"};
inline constexpr BilingualText categoryName{"Category name", "ক্যাটাগরির নাম"};
inline constexpr BilingualText categoryNameHint{"e.g. Dry Goods", "যেমন শুকনো পণ্য"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText descriptionHint{"Short description (optional)",
                                               "সংক্ষিপ্ত বিবরণ (ঐচ্ছিক)"};
// Tells the user what switching a category off does. Switching it off does not delete the category
// or its items.
inline constexpr BilingualText inactiveCategoriesNote{
    "Inactive categories are hidden from item forms.",
    "নিষ্ক্রিয় ক্যাটাগরি আইটেম ফর্ম থেকে লুকানো থাকে।"};
inline constexpr BilingualText categoryCreated{"Category created", "ক্যাটাগরি তৈরি হয়েছে"};
inline constexpr BilingualText categoryUpdated{"Category updated", "ক্যাটাগরি আপডেট হয়েছে"};
inline constexpr BilingualText suppliers{"Suppliers", "সাপ্লায়ার"};
inline constexpr BilingualText addSupplier{"Add supplier", "সাপ্লায়ার যোগ করুন"};
inline constexpr BilingualText editSupplier{"Edit supplier", "সাপ্লায়ার সম্পাদনা করুন"};
inline constexpr BilingualText searchSuppliers{"Search suppliers…", "সাপ্লায়ার খুঁজুন…"};
inline constexpr BilingualText noSuppliersYet{"No suppliers yet", "এখনও কোনো সাপ্লায়ার নেই"};
inline constexpr BilingualText addSuppliersMessage{
    "Add suppliers to record purchases against them.",
    "তাদের বিপরীতে ক্রয় রেকর্ড করতে সাপ্লায়ার যোগ করুন।"};
inline constexpr BilingualText deleteSupplierMessage{"This will permanently delete the supplier.",
                                                     "এটি সাপ্লায়ারটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText supplierSubtitle{"Who you buy stock from.",
                                                "আপনি কার কাছ থেকে স্টক কেনেন।"};
inline constexpr BilingualText supplierName{"Supplier name", "সাপ্লায়ারের নাম"};
inline constexpr BilingualText supplierNameHint{"e.g. Dhaka Wholesale Co.", "যেমন ঢাকা হোলসেল কোং"};
inline constexpr BilingualText contactPerson{"Contact person", "যোগাযোগের ব্যক্তি"};
inline constexpr BilingualText contactPersonHint{"e.g. Rahim Uddin", "যেমন রহিম উদ্দিন"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
// The phone hint is identical in both languages because it shows a digit pattern rather than
// words.
inline constexpr BilingualText phoneHint{"01XXXXXXXXX", "01XXXXXXXXX"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
// Identical in both languages, like the phone hint, because it is an address pattern rather than
// prose.
inline constexpr BilingualText emailHint{"orders@supplier.com", "orders@supplier.com"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText addressHint{"Street, area, city (optional)",
                                           "রাস্তা, এলাকা, শহর (ঐচ্ছিক)"};
// Only new purchase orders are named; the text makes no claim about orders that already use the
// supplier.
inline constexpr BilingualText inactiveSuppliersNote{
    "Inactive suppliers are hidden from new purchase orders.",
    "নিষ্ক্রিয় সাপ্লায়ার নতুন পারচেজ অর্ডার থেকে লুকানো থাকে।"};
inline constexpr BilingualText supplierCreated{"Supplier created", "সাপ্লায়ার তৈরি হয়েছে"};
inline constexpr BilingualText supplierUpdated{"Supplier updated", "সাপ্লায়ার আপডেট হয়েছে"};

// Stock items page and form.
inline constexpr BilingualText inventoryItems{"Inventory Items", "ইনভেন্টরি আইটেম"};
inline constexpr BilingualText addItem{"Add item", "আইটেম যোগ করুন"};
inline constexpr BilingualText searchItems{"Search items…", "আইটেম খুঁজুন…"};
inline constexpr BilingualText noItemsYet{"No items yet", "এখনও কোনো আইটেম নেই"};
inline constexpr BilingualText addItemsMessage{"Add stock items to track inventory and costs.",
                                               "ইনভেন্টরি ও খরচ ট্র্যাক করতে স্টক আইটেম যোগ করুন।"};
inline constexpr BilingualText category{"Category", "ক্যাটাগরি"};
inline constexpr BilingualText allCategories{"All categories", "সব ক্যাটাগরি"};
inline constexpr BilingualText stockLevel{"Stock level", "স্টক লেভেল"};
inline constexpr BilingualText allStock{"All stock", "সব স্টক"};
inline constexpr BilingualText lowStockOnly{"Low stock only", "শুধু কম স্টক"};
// The singular and plural forms differ only in English. The Bengali string is the same for both,
// so callers can pick by count without a separate Bengali rule.
inline constexpr BilingualText itemLowOnStock{"item low on stock", "টি আইটেমের স্টক কম"};
inline constexpr BilingualText itemsLowOnStock{"items low on stock", "টি আইটেমের স্টক কম"};
inline constexpr BilingualText view{"View", "দেখুন"};
inline constexpr BilingualText showAll{"Show all", "সব দেখান"};
// The abbreviation is kept as-is in English. The Bengali spells out the letters' sounds instead of
// translating them.
inline constexpr BilingualText sku{"SKU", "এসকেইউ"};
inline constexpr BilingualText currentStock{"Current stock", "বর্তমান স্টক"};
inline constexpr BilingualText minStock{"Min stock", "ন্যূনতম স্টক"};
inline constexpr BilingualText unitCost{"Unit cost", "একক খরচ"};
inline constexpr BilingualText supplier{"Supplier", "সাপ্লায়ার"};
inline constexpr BilingualText low{"Low", "কম"};
inline constexpr BilingualText editItem{"Edit item", "আইটেম সম্পাদনা করুন"};
inline constexpr BilingualText itemSubtitle{"Track stock levels and unit costs.",
                                            "স্টক লেভেল ও একক খরচ ট্র্যাক করুন।"};
inline constexpr BilingualText itemName{"Item name", "আইটেমের নাম"};
inline constexpr BilingualText itemNameHint{"e.g. Basmati Rice", "যেমন বাসমতি চাল"};
inline constexpr BilingualText skuHint{"e.g. RICE-001", "যেমন RICE-001"};
inline constexpr BilingualText unit{"Unit", "একক"};
inline constexpr BilingualText selectUnit{"Select unit", "একক নির্বাচন করুন"};
inline constexpr BilingualText selectCategory{"Select category", "ক্যাটাগরি নির্বাচন করুন"};
inline constexpr BilingualText selectSupplier{"Select supplier", "সাপ্লায়ার নির্বাচন করুন"};
inline constexpr BilingualText none{"None", "কোনোটি নয়"};
inline constexpr BilingualText initialStock{"Initial stock", "প্রাথমিক স্টক"};
// Same accepted shapes as the line message above: grouping commas, a point, and up to three
// decimals.
inline constexpr BilingualText stockQuantityInvalid{
    "Enter the stock as a number, e.g. 12.5 or 1,500 (up to 3 decimals)",
    "স্টক সংখ্যায় লিখুন, যেমন ১২.৫ বা ১,৫০০ (সর্বোচ্চ ৩ দশমিক)"};
// Unlike the stock message, this states no decimal limit; it only shows two-decimal money
// examples.
inline constexpr BilingualText unitCostInvalid{
    "Enter the unit cost as an amount, e.g. 12.50 or 1,500.50",
    "একক খরচ টাকায় লিখুন, যেমন ১২.৫০ বা ১,৫০০.৫০"};
// Matches isLowStock. "Reached" means the current stock is at or below the minimum, and a minimum
// of 0 never triggers the alert.
inline constexpr BilingualText minStockNote{"Triggers a low-stock alert when reached.",
                                            "পৌঁছালে কম-স্টক সতর্কতা চালু হয়।"};
// Inactive items are hidden from both purchase and production forms. Switching an item off does
// not remove it from documents that already reference it.
inline constexpr BilingualText inactiveItemsNote{
    "Inactive items are hidden from purchase and production forms.",
    "নিষ্ক্রিয় আইটেম পারচেজ ও প্রোডাকশন ফর্ম থেকে লুকানো থাকে।"};
inline constexpr BilingualText itemCreated{"Item created", "আইটেম তৈরি হয়েছে"};
inline constexpr BilingualText itemUpdated{"Item updated", "আইটেম আপডেট হয়েছে"};
inline constexpr BilingualText deleteItemMessage{"This will permanently delete the item.",
                                                 "এটি আইটেমটি স্থায়ীভাবে মুছে ফেলবে।"};
// Wastage and production forms.
inline constexpr BilingualText newWastage{"New wastage", "নতুন অপচয়"};
inline constexpr BilingualText editWastage{"Edit wastage", "অপচয় সম্পাদনা করুন"};
inline constexpr BilingualText wastages{"Wastages", "অপচয়"};
inline constexpr BilingualText create{"Create", "তৈরি করুন"};
inline constexpr BilingualText wastageItems{"Wastage items", "অপচয় আইটেম"};
inline constexpr BilingualText wastageDetails{"Wastage details", "অপচয়ের বিবরণ"};
inline constexpr BilingualText referenceNumber{"Reference #", "রেফারেন্স #"};
inline constexpr BilingualText wastageDate{"Wastage date", "অপচয়ের তারিখ"};
inline constexpr BilingualText reason{"Reason", "কারণ"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText optionalNotes{"Optional notes", "ঐচ্ছিক নোট"};
inline constexpr BilingualText quantity{"Quantity", "পরিমাণ"};
inline constexpr BilingualText reasonNote{"Reason / note", "কারণ / নোট"};
inline constexpr BilingualText reasonNoteHint{"e.g. broke during prep (optional)",
                                              "যেমন প্রস্তুতির সময় ভেঙেছে (ঐচ্ছিক)"};
inline constexpr BilingualText newProduction{"New production", "নতুন প্রোডাকশন"};
inline constexpr BilingualText editProduction{"Edit production", "প্রোডাকশন সম্পাদনা করুন"};
inline constexpr BilingualText productions{"Productions", "প্রোডাকশন"};
inline constexpr BilingualText productionItems{"Production items", "প্রোডাকশন আইটেম"};
inline constexpr BilingualText productionDetails{"Production details", "প্রোডাকশনের বিবরণ"};
// The English says "Production date" but the Bengali is just "date". This entry is one of the
// three deliberately kept out of kEntries.
inline constexpr BilingualText productionDate{"Production date", "তারিখ"};
inline constexpr BilingualText totalCost{"Total cost", "মোট খরচ"};
// Shown when a form's supporting reads did not all arrive. Saving stays off until the form is
// opened again.
inline constexpr BilingualText loadIncomplete{
    "Couldn't load everything this form needs, so saving is off. Open it again to retry.",
    "এই ফর্মের সব তথ্য লোড হয়নি, তাই সেভ বন্ধ। আবার খুলে চেষ্টা করুন।"};
// Stock document lists.
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText allReasons{"All reasons", "সব কারণ"};
// Both date column headers read "Date" in English. Only the Bengali of the wastage one names the
// wastage, so the two cannot share one constant.
inline constexpr BilingualText wastageDateColumn{"Date", "অপচয়ের তারিখ"};
// Same English as the wastage column above, with a plain Bengali "date". It is also left out of
// kEntries.
inline constexpr BilingualText productionDateColumn{"Date", "তারিখ"};
inline constexpr BilingualText searchWastages{"Search wastages…", "অপচয় খুঁজুন…"};
inline constexpr BilingualText noWastagesYet{"No wastages yet", "এখনও কোনো অপচয় নেই"};
inline constexpr BilingualText wastagesEmptyMessage{"Record spoiled, damaged or expired stock.",
                                                    "নষ্ট, ক্ষতিগ্রস্ত বা মেয়াদোত্তীর্ণ স্টক রেকর্ড করুন।"};
inline constexpr BilingualText deleteWastageMessage{
    "This will permanently delete the wastage record.", "এটি অপচয় রেকর্ডটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText searchProductions{"Search productions…", "প্রোডাকশন খুঁজুন…"};
inline constexpr BilingualText noProductionsYet{"No productions yet", "এখনও কোনো প্রোডাকশন নেই"};
inline constexpr BilingualText productionsEmptyMessage{"Record items produced from raw stock.",
                                                       "কাঁচা স্টক থেকে তৈরি আইটেম রেকর্ড করুন।"};
inline constexpr BilingualText deleteProductionMessage{
    "This will permanently delete the production.", "এটি প্রোডাকশনটি স্থায়ীভাবে মুছে ফেলবে।"};

// Pointers rather than copies, so every entry refers to the single constant declared above. The
// array's size is deduced from the list, so a new text only has to be added here to be walked. The
// order follows the declarations, minus the three date texts.
inline constexpr const BilingualText *kEntries[] = {
    &demoCannotChangeInventory,
    &noPermission,
    &summary,
    &totalWord,
    &edit,
    &deleteLabel,
    &areYouSure,
    &somethingWentWrong,
    &active,
    &inactive,
    &name,
    &status,
    &isRequired,
    &lineNumbersInvalid,
    &exportCsv,
    &item,
    &selectItem,
    &pickADate,
    &inventoryCategories,
    &addCategory,
    &editCategory,
    &searchCategories,
    &noCategoriesYet,
    &createFirstCategory,
    &deleteCategoryMessage,
    &categorySubtitle,
    &categoryName,
    &categoryNameHint,
    &description,
    &descriptionHint,
    &inactiveCategoriesNote,
    &categoryCreated,
    &categoryUpdated,
    &suppliers,
    &addSupplier,
    &editSupplier,
    &searchSuppliers,
    &noSuppliersYet,
    &addSuppliersMessage,
    &deleteSupplierMessage,
    &supplierSubtitle,
    &supplierName,
    &supplierNameHint,
    &contactPerson,
    &contactPersonHint,
    &phone,
    &phoneHint,
    &email,
    &emailHint,
    &address,
    &addressHint,
    &inactiveSuppliersNote,
    &supplierCreated,
    &supplierUpdated,
    &inventoryItems,
    &addItem,
    &searchItems,
    &noItemsYet,
    &addItemsMessage,
    &category,
    &allCategories,
    &stockLevel,
    &allStock,
    &lowStockOnly,
    &itemLowOnStock,
    &itemsLowOnStock,
    &view,
    &showAll,
    &sku,
    &currentStock,
    &minStock,
    &unitCost,
    &supplier,
    &low,
    &editItem,
    &itemSubtitle,
    &itemName,
    &itemNameHint,
    &skuHint,
    &unit,
    &selectUnit,
    &selectCategory,
    &selectSupplier,
    &none,
    &initialStock,
    &stockQuantityInvalid,
    &unitCostInvalid,
    &minStockNote,
    &inactiveItemsNote,
    &itemCreated,
    &itemUpdated,
    &deleteItemMessage,
    &newWastage,
    &editWastage,
    &wastages,
    &create,
    &wastageItems,
    &wastageDetails,
    &referenceNumber,
    &wastageDate,
    &reason,
    &notes,
    &optionalNotes,
    &quantity,
    &reasonNote,
    &reasonNoteHint,
    &newProduction,
    &editProduction,
    &productions,
    &productionItems,
    &productionDetails,
    &totalCost,
    &loadIncomplete,
    &allStatuses,
    &allReasons,
    &searchWastages,
    &noWastagesYet,
    &wastagesEmptyMessage,
    &deleteWastageMessage,
    &searchProductions,
    &noProductionsYet,
    &productionsEmptyMessage,
    &deleteProductionMessage,
    // "Production date" and the two "Date" columns take their renderings on purpose.
};

} // namespace kordal::InventoryText

namespace kordal {
// A span over kEntries, which has static storage, so the returned view never dangles. Both the
// pointers and the texts are const, so callers can read every entry but change nothing.
inline std::span<const BilingualText *const> inventoryTextEntries() {
  return InventoryText::kEntries;
}
} // namespace kordal
