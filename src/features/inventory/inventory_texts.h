#pragma once
// The texts of the inventory pages and forms. Texts that many screens share come from
// src/ui/ui_texts.h. "%1" stands for a permission.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::InventoryText {

inline constexpr BilingualText demoCannotChangeInventory{
    "The public demo cannot change inventory. Sign in to your own restaurant to track stock.",
    "পাবলিক ডেমোতে ইনভেন্টরি পরিবর্তন করা যায় না। স্টক ট্র্যাক করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
inline constexpr BilingualText totalWord{"total", "মোট"};
inline constexpr BilingualText edit{"Edit", "এডিট"};
inline constexpr BilingualText deleteLabel{"Delete", "মুছুন"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText somethingWentWrong{"Something went wrong", "কিছু ভুল হয়েছে"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};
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
inline constexpr BilingualText phoneHint{"01XXXXXXXXX", "01XXXXXXXXX"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText emailHint{"orders@supplier.com", "orders@supplier.com"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText addressHint{"Street, area, city (optional)",
                                           "রাস্তা, এলাকা, শহর (ঐচ্ছিক)"};
inline constexpr BilingualText inactiveSuppliersNote{
    "Inactive suppliers are hidden from new purchase orders.",
    "নিষ্ক্রিয় সাপ্লায়ার নতুন পারচেজ অর্ডার থেকে লুকানো থাকে।"};
inline constexpr BilingualText supplierCreated{"Supplier created", "সাপ্লায়ার তৈরি হয়েছে"};
inline constexpr BilingualText supplierUpdated{"Supplier updated", "সাপ্লায়ার আপডেট হয়েছে"};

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
};

} // namespace kordal::InventoryText

namespace kordal {
inline std::span<const BilingualText *const> inventoryTextEntries() {
  return InventoryText::kEntries;
}
} // namespace kordal
