/*
 * Holds the bilingual texts of the modules screens as compile-time English and Bengali pairs, plus
 * one table of pointers to all of them. The screens read a text through AppState::bilingual, as
 * ModulesScreen does, and modulesTextEntries returns the table as a span over every entry.
 */
#pragma once
// The texts of the modules screens.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ModulesText {

// Each entry is a BilingualText built from two string literals, English first.
inline constexpr BilingualText offlineShowingTheLastSnapshot{
    "Offline · showing the last saved restaurant snapshot",
    "অফলাইন · সর্বশেষ সেভ করা রেস্টুরেন্ট ডেটা দেখানো হচ্ছে"};
inline constexpr BilingualText buildTheMenu{"Build the menu", "মেনু তৈরি"};
inline constexpr BilingualText connectOnceToSave{
    "Connect once to save this module for offline use.",
    "অফলাইনে ব্যবহারের জন্য একবার ইন্টারনেটে সংযুক্ত করুন।"};
inline constexpr BilingualText noRecordsFound{"No records found.", "কোনো রেকর্ড পাওয়া যায়নি।"};
inline constexpr BilingualText shiftComplete{"Shift complete", "শিফট সম্পন্ন"};
inline constexpr BilingualText currentlyWorking{"Currently working", "কাজ চলছে"};
inline constexpr BilingualText readyToCheckIn{"Ready to check in", "চেক-ইনের জন্য প্রস্তুত"};
inline constexpr BilingualText serverTimeIsUsed{"Server time is used", "সার্ভারের সময় ব্যবহার হবে"};
inline constexpr BilingualText checkOut{"Check out", "চেক আউট"};
inline constexpr BilingualText checkIn{"Check in", "চেক ইন"};
inline constexpr BilingualText recentAttendance{"Recent attendance", "সাম্প্রতিক হাজিরা"};
inline constexpr BilingualText noActiveDeliveryAssigned{"No active delivery assigned.",
                                                        "কোনো active delivery assign করা নেই।"};
inline constexpr BilingualText allModules{"All modules", "সব মডিউল"};
inline constexpr BilingualText permissionAwareNativeAccess{
    "Permission-aware native access matching the React API",
    "React API ও permission অনুযায়ী native অ্যাক্সেস"};
// The sentence is split over several adjacent literals, which the compiler joins into one string.
inline constexpr BilingualText moduleDataIsCached{
    "Module data is cached per restaurant. POS orders use the durable sync outbox; attendance and "
    "rider transitions require live validation.",
    "মডিউলের ডেটা রেস্টুরেন্টভিত্তিক ক্যাশ থাকে। POS অর্ডার durable sync outbox ব্যবহার করে; attendance ও "
    "rider update live validation চায়।"};

// The table lists each text above once, in declaration order. A text declared above but left out
// here does not appear in modulesTextEntries.
inline constexpr const BilingualText *kEntries[] = {
    &offlineShowingTheLastSnapshot,
    &buildTheMenu,
    &connectOnceToSave,
    &noRecordsFound,
    &shiftComplete,
    &currentlyWorking,
    &readyToCheckIn,
    &serverTimeIsUsed,
    &checkOut,
    &checkIn,
    &recentAttendance,
    &noActiveDeliveryAssigned,
    &allModules,
    &permissionAwareNativeAccess,
    &moduleDataIsCached,
};

} // namespace kordal::ModulesText

namespace kordal {

// Every text of the modules table.
inline std::span<const BilingualText *const> modulesTextEntries() { return ModulesText::kEntries; }

} // namespace kordal
