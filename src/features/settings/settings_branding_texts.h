/*
 * Holds each visible text of the playbook and its guides as a compile-time pair, English first and
 * Bengali second, which the screens turn into one string through state.bilingual. Most of the
 * constants are also listed in kEntries, which settingsBrandingTextEntries exposes as a span.
 */
#pragma once
// The texts of the branding playbook and its channel guides.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsBrandingText {

// The tables page renders "Copy" as a plain "কপি"; these rows ask the user to copy.
inline constexpr BilingualText copy{"Copy", "কপি করুন"};
inline constexpr BilingualText copied{"Copied", "কপি হয়েছে"};

// The playbook.
inline constexpr BilingualText subtitle{
    "Build a trusted restaurant brand across Google, Maps, social media and your website.",
    "গুগল, ম্যাপ, সোশ্যাল মিডিয়া ও আপনার ওয়েবসাইটে একটি বিশ্বস্ত রেস্টুরেন্ট ব্র্যান্ড গড়ে তুলুন।"};
inline constexpr BilingualText kitCard{"Your brand kit", "আপনার ব্র্যান্ড কিট"};
inline constexpr BilingualText kitCardLine{
    "Use these exact values on every platform. The website comes from your Domains page.",
    "প্রতিটি প্ল্যাটফর্মে হুবহু এই তথ্য ব্যবহার করুন। ওয়েবসাইট আসে আপনার ডোমেইন পেজ থেকে।"};
// Labels the kit card's completeness bar, whose value comes from brandKitCompleteness.
inline constexpr BilingualText profileComplete{"Profile complete", "প্রোফাইল সম্পূর্ণ"};
// These five labels are paired by position with kBrandKitKeys in the kit card, so reordering them
// changes which value each label shows.
inline constexpr BilingualText restaurantName{"Restaurant name", "রেস্টুরেন্টের নাম"};
inline constexpr BilingualText website{"Website", "ওয়েবসাইট"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
// Shown only while the kit's completeness is under 100.
inline constexpr BilingualText missingNote{
    "Missing values? Fill them in under Settings → General, then come back.",
    "কিছু তথ্য নেই? সেটিংস → জেনারেল-এ পূরণ করে আবার আসুন।"};

inline constexpr BilingualText seoCard{"Website & local SEO", "ওয়েবসাইট ও লোকাল SEO"};
inline constexpr BilingualText seoCardLine{
    "Keep your website and local listings consistent so customers and search engines can trust "
    "the business.",
    "ওয়েবসাইট ও লোকাল লিস্টিং একই রাখুন, যাতে কাস্টমার ও সার্চ ইঞ্জিন ব্যবসাটিকে বিশ্বাস করতে "
    "পারে।"};
// Stands in for an empty name in the search preview only; the readiness rows still show Missing.
inline constexpr BilingualText yourRestaurant{"Your restaurant", "আপনার রেস্টুরেন্ট"};
// Lower case because it lands mid-sentence, after "Visit us at" in previewLine.
inline constexpr BilingualText yourAddress{"your address", "আপনার ঠিকানা"};
// Joined after the name with a bar to form the preview title, for example "Your restaurant | Order
// Food Online".
inline constexpr BilingualText orderFoodOnline{"Order Food Online", "অনলাইনে খাবার অর্ডার করুন"};
// %1 the display name, %2 the display address.
inline constexpr BilingualText previewLine{
    "View the menu and order online from %1. Visit us at %2.",
    "%1-এর মেনু দেখুন এবং অনলাইনে অর্ডার করুন। ঠিকানা: %2।"};
// Sits between the preview and the readiness rows, which check name, address and phone only for
// emptiness, not for matching.
inline constexpr BilingualText matchNote{
    "Name, address and phone should match character-for-character on the website, Google and "
    "Facebook.",
    "ওয়েবসাইট, গুগল ও ফেসবুকে নাম, ঠিকানা ও ফোন অক্ষরে অক্ষরে এক হওয়া উচিত।"};
// Differs from restaurantName: this shorter label heads the name readiness row of the website
// card.
inline constexpr BilingualText name{"Name", "নাম"};
// Badge text of a readiness row: Ready in the success tone for a non-empty value, Missing in the
// warning tone otherwise.
inline constexpr BilingualText ready{"Ready", "প্রস্তুত"};
inline constexpr BilingualText missing{"Missing", "অনুপস্থিত"};

inline constexpr BilingualText checklistCard{"Restaurant brand launch checklist",
                                             "রেস্টুরেন্ট ব্র্যান্ড চালুর চেকলিস্ট"};
// "The last two" refers to the end of brandingChecklistTasks; this text does not follow that list
// if it is reordered.
inline constexpr BilingualText checklistCardLine{
    "Complete these once, then review the last two every week.",
    "এগুলো একবার শেষ করুন, তারপর শেষের দুটি প্রতি সপ্তাহে দেখুন।"};
// Labels the checklist bar, which starts at 0 and is set from the stored ticks.
inline constexpr BilingualText progress{"Progress", "অগ্রগতি"};

inline constexpr BilingualText guidesCard{"Build your public presence", "পাবলিক উপস্থিতি তৈরি করুন"};
inline constexpr BilingualText guidesCardLine{
    "One guide per channel, with your details already filled in.",
    "প্রতিটি চ্যানেলের জন্য একটি গাইড, আপনার তথ্য আগে থেকেই বসানো।"};

// The count of four is written into the text, while the rows come from brandingWeeklyRhythm, so
// the two must be kept in step by hand.
inline constexpr BilingualText rhythmCard{"A simple 4-post weekly rhythm",
                                          "সপ্তাহে ৪ পোস্টের সহজ রুটিন"};
inline constexpr BilingualText rhythmCardLine{
    "Repeat this schedule with different dishes. Consistency matters more than posting every "
    "day.",
    "ভিন্ন ভিন্ন ডিশ দিয়ে এই রুটিন চালিয়ে যান। প্রতিদিন পোস্ট করার চেয়ে নিয়মিত থাকা বেশি জরুরি।"};
// Shown under the rhythm rows beside a photo icon; its first sentence is repeated as
// photoCardLine.
inline constexpr BilingualText cameraLine{
    "Use daylight, wipe the lens and show one hero dish per frame. Track calls, messages and "
    "storefront orders — not likes alone.",
    "দিনের আলো ব্যবহার করুন, লেন্স মুছে নিন এবং প্রতি ফ্রেমে একটি প্রধান ডিশ দেখান। শুধু লাইক নয় — "
    "কল, মেসেজ ও স্টোরফ্রন্টের অর্ডার গুনুন।"};

// A channel guide.
inline constexpr BilingualText whyCard{"Why this channel matters", "এই চ্যানেল কেন গুরুত্বপূর্ণ"};
inline constexpr BilingualText launchChecklist{"Launch checklist", "চালুর চেকলিস্ট"};
inline constexpr BilingualText stepsComplete{"steps complete", "ধাপ সম্পন্ন"};
inline constexpr BilingualText fieldsCard{"What to put in each field", "কোন ঘরে কী দেবেন"};
inline constexpr BilingualText descriptionCard{"Ready-made description", "রেডিমেড ডেসক্রিপশন"};
inline constexpr BilingualText descriptionCardLine{
    "Copy the one you want (or both) — your name, website and phone are already filled in.",
    "যেটি চান কপি করুন (বা দুটোই) — আপনার নাম, ওয়েবসাইট ও ফোন আগে থেকেই বসানো আছে।"};
// The labels of the two description rows, the same in both languages.
inline constexpr BilingualText english{"English", "English"};
// Both slots hold the same text, so each description row keeps its language label whichever
// language the app shows.
inline constexpr BilingualText bengali{"বাংলা", "বাংলা"};
inline constexpr BilingualText tipsCard{"Pro tips", "প্রো টিপস"};
inline constexpr BilingualText photoCard{"Photo readiness", "ছবির প্রস্তুতি"};
inline constexpr BilingualText photoCardLine{
    "Use daylight, wipe the lens and show one hero dish per frame.",
    "দিনের আলো ব্যবহার করুন, লেন্স মুছে নিন এবং প্রতি ফ্রেমে একটি প্রধান ডিশ দেখান।"};

// "English" and "বাংলা" keep one rendering in both languages on purpose.
inline constexpr const BilingualText *kEntries[] = {
    &copied,
    &subtitle,
    &kitCard,
    &kitCardLine,
    &profileComplete,
    &restaurantName,
    &website,
    &phone,
    &address,
    &email,
    &missingNote,
    &seoCard,
    &seoCardLine,
    &yourRestaurant,
    &yourAddress,
    &orderFoodOnline,
    &previewLine,
    &matchNote,
    &name,
    &ready,
    &missing,
    &checklistCard,
    &checklistCardLine,
    &progress,
    &guidesCard,
    &guidesCardLine,
    &rhythmCard,
    &rhythmCardLine,
    &cameraLine,
    &whyCard,
    &launchChecklist,
    &stepsComplete,
    &fieldsCard,
    &descriptionCard,
    &descriptionCardLine,
    &tipsCard,
    &photoCard,
    &photoCardLine,
};

} // namespace kordal::SettingsBrandingText

namespace kordal {

// Returns a span over kEntries without copying; it holds 38 pointers, leaving out copy, english
// and bengali. Because the constants are inline constexpr, each pointer names the one object
// shared by every file that includes this header.
inline std::span<const BilingualText *const> settingsBrandingTextEntries() {
  return SettingsBrandingText::kEntries;
}

} // namespace kordal
