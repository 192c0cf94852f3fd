/*
 * Fixed bilingual texts, each pair written English first and then Bengali. Code uses them by name,
 * for example the start-up step labels and the changed-on-server message. kEntries also lists
 * every one, and stateTextEntries hands that list out as a span.
 */
#pragma once
// The texts the state shows: start-up steps, offline refusals, sign-in and alert texts.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::StateText {

// Ends with ": " so that the store's own error text can follow.
inline constexpr BilingualText theStoredSignIn{
    "The stored sign-in could not be removed from this PC's secure store: ",
    "সংরক্ষিত সাইন-ইন এই পিসির সিকিউর স্টোর থেকে মোছা যায়নি: "};
// This text and the three after it refuse an offline action and say why it needs the server.
inline constexpr BilingualText attendanceIsStampedBy{
    "Attendance is stamped by the server clock, so a check-in saved here would record the wrong "
    "time on the payroll — this one needs an internet connection.",
    "হাজিরার সময় সার্ভারের ঘড়ি থেকে নেওয়া হয়, এখানে সেভ করলে পেরোলে ভুল সময় উঠবে — এটির জন্য ইন্টারনেট "
    "সংযোগ দরকার।"};
inline constexpr BilingualText eachDeliveryStepIs{
    "Each delivery step is stamped by the server clock, so one saved here would land out of order "
    "in the delivery history — this one needs an internet connection.",
    "ডেলিভারির প্রতিটি ধাপ সার্ভারের ঘড়িতে রেকর্ড হয়, এখানে সেভ করলে ডেলিভারি হিস্ট্রি এলোমেলো হয়ে যাবে "
    "— এটির জন্য ইন্টারনেট সংযোগ দরকার।"};
inline constexpr BilingualText editingAnOrderRePrices{
    "Editing an order re-prices the whole bill against the live menu, so one saved here would be "
    "re-priced at another day’s prices — this one needs an internet connection.",
    "অর্ডার এডিট করলে সার্ভার চালু মেনু ধরে পুরো বিল নতুন করে হিসাব করে, এখানে সেভ করলে পরে অন্য দিনের "
    "দামে বিল হয়ে যাবে — এটির জন্য ইন্টারনেট সংযোগ দরকার।"};
inline constexpr BilingualText thisChangeIsWritten{
    "This change is written straight to the server and is not saved on this device, so it needs an "
    "internet connection. Sales and payments are the ones that keep working offline.",
    "এই পরিবর্তন সরাসরি সার্ভারে লেখা হয়, এই ডিভাইসে সেভ হয় না — তাই ইন্টারনেট সংযোগ দরকার। বিক্রি আর "
    "পেমেন্ট অফলাইনেও চলতে থাকে।"};
// This text and the two after it are for answers that are untrustworthy, late or rejected.
inline constexpr BilingualText theAnswerDidNot{
    "The answer did not come from the restaurant's server", "উত্তরটি রেস্টুরেন্টের সার্ভার থেকে আসেনি"};
inline constexpr BilingualText theServerTookToo{
    "The server took too long to answer, so this change may not be saved. Check the connection "
    "and try again.",
    "সার্ভার উত্তর দিতে অনেক দেরি করেছে, তাই এই পরিবর্তন সেভ না-ও হয়ে থাকতে পারে। সংযোগ দেখে আবার "
    "চেষ্টা করুন।"};
inline constexpr BilingualText signInAgainTheServer{
    "Sign in again: the server no longer accepts this sign-in.",
    "আবার সাইন ইন করুন: সার্ভার এই সাইন-ইন আর গ্রহণ করছে না।"};
// The app name and the titles for alerts.
inline constexpr BilingualText kordal{"Kordal", "কর্ডাল"};
inline constexpr BilingualText newRestaurantUpdate{"New restaurant update", "নতুন আপডেট এসেছে"};
inline constexpr BilingualText kordalAlerts{"Kordal alerts", "কর্ডাল নোটিফিকেশন"};
// The six start-up step labels, in the order bootstrap runs them; the English half is also the log
// label.
inline constexpr BilingualText openingTheLocalDatabase{"Opening the local database",
                                                       "লোকাল ডেটাবেস খোলা হচ্ছে"};
inline constexpr BilingualText readingThisPcsSettings{"Reading this PC’s settings",
                                                      "এই পিসির সেটিংস পড়া হচ্ছে"};
inline constexpr BilingualText readingTheBranch{"Reading the branch", "ব্রাঞ্চ পড়া হচ্ছে"};
inline constexpr BilingualText restoringTheSignIn{"Restoring the sign-in",
                                                  "সাইন-ইন ফিরিয়ে আনা হচ্ছে"};
inline constexpr BilingualText startingFirebase{"Starting Firebase", "Firebase চালু হচ্ছে"};
inline constexpr BilingualText startingNotifications{"Starting notifications",
                                                     "নোটিফিকেশন চালু হচ্ছে"};

// Returned through bilingual() by changedOnServerText.
inline constexpr BilingualText changedOnServerSinceOpened{
    "Changed on the server since you opened it — reload to see it",
    "আপনি খোলার পর সার্ভারে বদলানো হয়েছে — দেখতে রিলোড করুন"};

// Holds all 18 texts defined above. A new text must be added here as well, or stateTextEntries
// will not include it.
inline constexpr const BilingualText *kEntries[] = {
    &changedOnServerSinceOpened,
    &theStoredSignIn,
    &attendanceIsStampedBy,
    &eachDeliveryStepIs,
    &editingAnOrderRePrices,
    &thisChangeIsWritten,
    &theAnswerDidNot,
    &theServerTookToo,
    &signInAgainTheServer,
    &kordal,
    &newRestaurantUpdate,
    &kordalAlerts,
    &openingTheLocalDatabase,
    &readingThisPcsSettings,
    &readingTheBranch,
    &restoringTheSignIn,
    &startingFirebase,
    &startingNotifications,
};

} // namespace kordal::StateText

namespace kordal {

// Every text of the state table.
inline std::span<const BilingualText *const> stateTextEntries() { return StateText::kEntries; }

} // namespace kordal
