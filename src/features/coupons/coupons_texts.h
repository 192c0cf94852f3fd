/*
 * English and Bengali texts for the coupons page, the coupon form and the code checker, grouped
 * under comments by where they appear. Each text is one BilingualText constant, and kEntries lists
 * the texts exposed through couponsTextEntries. Three texts are declared but left out of kEntries
 * on purpose: total, status and edit.
 */
#pragma once
// The texts of the coupons page, the coupon form and the coupon checker. Texts that many screens
// share come from src/ui/ui_texts.h; the settings guard's refusals from the settings texts.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::CouponsText {

// The page.
inline constexpr BilingualText coupons{"Coupons", "কুপন"};
// The menu tables render "%1 total" as "মোট %1"; this page as its own text says (not in kEntries).
inline constexpr BilingualText total{"%1 total", "মোট %1টি"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText addCoupon{"Add coupon", "কুপন যোগ করুন"};
inline constexpr BilingualText searchCoupons{"Search coupons", "কুপন খুঁজুন"};
inline constexpr BilingualText noCouponsYet{"No coupons yet", "এখনো কোনো কুপন নেই"};
inline constexpr BilingualText createFirst{"Create your first promo code to reward customers.",
                                           "কাস্টমারদের পুরস্কৃত করতে প্রথম প্রোমো কোডটি তৈরি করুন।"};
// These five headers, followed by status further down, name the six list columns in the same order
// as couponColumns.
inline constexpr BilingualText code{"Code", "কোড"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText value{"Value", "পরিমাণ"};
inline constexpr BilingualText minOrder{"Min order", "সর্বনিম্ন অর্ডার"};
inline constexpr BilingualText used{"Used", "ব্যবহৃত"};
// Other tables render "Status" as "স্ট্যাটাস"; this page as its own text says (not in kEntries).
inline constexpr BilingualText status{"Status", "অবস্থা"};
inline constexpr BilingualText percentage{"Percentage", "শতাংশ"};
inline constexpr BilingualText fixed{"Fixed", "নির্দিষ্ট"};
// Used both for the status badge and for the status column's sort and export value.
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
// Inserted into the card's value line between " · " and the formatted minimum amount.
inline constexpr BilingualText minWord{"min", "সর্বনিম্ন"};
// These two texts are used as the headers of the CSV-only date columns.
inline constexpr BilingualText startsAt{"Starts at", "শুরুর তারিখ"};
inline constexpr BilingualText expiresAt{"Expires at", "মেয়াদ শেষ"};
// Passed to sheetCsv together with the CSV title.
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
// The kit's "Edit" reads "এডিট"; this page's row action as its own text says (not in kEntries).
inline constexpr BilingualText edit{"Edit", "সম্পাদনা"};
// Set as the list's delete confirmation title and message.
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteWarning{"This will permanently delete the coupon.",
                                             "কুপনটি স্থায়ীভাবে মুছে যাবে।"};

// The form.
inline constexpr BilingualText editCoupon{"Edit coupon", "কুপন সম্পাদনা করুন"};
inline constexpr BilingualText formSubtitle{
    "Create promo codes customers can redeem at checkout.",
    "চেকআউটে কাস্টমাররা ব্যবহার করতে পারে এমন প্রোমো কোড তৈরি করুন।"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText codeHelp{"e.g. WELCOME10", "যেমন WELCOME10"};
// The Bengali text is the same as minOrder's; only the English text adds "amount".
inline constexpr BilingualText minOrderAmount{"Min order amount", "সর্বনিম্ন অর্ডার"};
inline constexpr BilingualText maxDiscount{"Max discount", "সর্বোচ্চ ছাড়"};
// Uncapped and unlimited share one Bengali word while remaining separate constants.
inline constexpr BilingualText uncapped{"Uncapped", "সীমাহীন"};
inline constexpr BilingualText maxHelp{
    "Caps the discount for percentage coupons. Leave blank for no cap.",
    "শতাংশ কুপনের ছাড় এখানে সীমিত হয়। সীমা না চাইলে খালি রাখুন।"};
inline constexpr BilingualText usageLimit{"Usage limit", "ব্যবহারের সীমা"};
inline constexpr BilingualText unlimited{"Unlimited", "সীমাহীন"};
inline constexpr BilingualText usageHelp{
    "Total times this coupon can be redeemed. Leave blank for unlimited.",
    "কুপনটি সব মিলিয়ে যতবার ব্যবহার করা যাবে। সীমাহীন রাখতে খালি রাখুন।"};
inline constexpr BilingualText noStartDate{"No start date", "শুরুর তারিখ নেই"};
inline constexpr BilingualText noExpiry{"No expiry", "মেয়াদ নেই"};
inline constexpr BilingualText activeHelp{"Inactive coupons cannot be redeemed at checkout.",
                                          "নিষ্ক্রিয় কুপন চেকআউটে ব্যবহার করা যায় না।"};
// This is a fragment, not a sentence, written in lower case.
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};
inline constexpr BilingualText valueAboveZero{"Value must be greater than 0",
                                              "পরিমাণ ০-এর বেশি হতে হবে"};
// Lower-case fragment; its examples use a thousands comma and a decimal point.
inline constexpr BilingualText notANumber{"must be a number such as 1,500 or 12.5",
                                          "১,৫০০ বা ১২.৫-এর মতো সংখ্যা হতে হবে"};
// Passed to _formParts for the create and update outcomes.
inline constexpr BilingualText couponCreated{"Coupon created", "কুপন তৈরি হয়েছে"};
inline constexpr BilingualText couponUpdated{"Coupon updated", "কুপন আপডেট হয়েছে"};

// The checker.
inline constexpr BilingualText checkACode{"Check a code", "কোড যাচাই করুন"};
// Uses an em dash, not a hyphen.
inline constexpr BilingualText checkNote{
    "Test a coupon against a bill amount — the discount is worked out by the server, exactly as "
    "it would be on a real order.",
    "কোনো বিলের ওপর কুপনটি যাচাই করুন — ছাড় সার্ভারই হিসাব করে, সত্যিকারের অর্ডারের মতোই।"};
inline constexpr BilingualText orderAmount{"Order amount", "অর্ডারের পরিমাণ"};
inline constexpr BilingualText check{"Check", "যাচাই করুন"};
inline constexpr BilingualText checking{"Checking...", "যাচাই হচ্ছে..."};
inline constexpr BilingualText valid{"Valid", "বৈধ"};
inline constexpr BilingualText notValid{"Not valid", "অবৈধ"};

// Holds 47 of the 50 texts in this file; total, status and edit are left out, as their comments
// say, and notANumber sits last instead of in declaration order.
inline constexpr const BilingualText *kEntries[] = {
    &coupons,        &exportCsv,      &addCoupon,     &searchCoupons, &noCouponsYet, &createFirst,
    &code,           &type,           &value,         &minOrder,      &used,         &percentage,
    &fixed,          &active,         &inactive,      &minWord,       &startsAt,     &expiresAt,
    &summary,        &areYouSure,     &deleteWarning, &editCoupon,    &formSubtitle, &update,
    &codeHelp,       &minOrderAmount, &maxDiscount,   &uncapped,      &maxHelp,      &usageLimit,
    &unlimited,      &usageHelp,      &noStartDate,   &noExpiry,      &activeHelp,   &isRequired,
    &valueAboveZero, &couponCreated,  &couponUpdated, &checkACode,    &checkNote,    &orderAmount,
    &check,          &checking,       &valid,         &notValid,      &notANumber,
};

} // namespace kordal::CouponsText

namespace kordal {
// A span over the array itself, so callers see exactly kEntries, with its length taken from the
// array.
inline std::span<const BilingualText *const> couponsTextEntries() { return CouponsText::kEntries; }
} // namespace kordal
