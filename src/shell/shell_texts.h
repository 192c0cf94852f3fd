/*
 * Holds the shell's texts as constexpr English and Bengali pairs, which callers read through
 * AppState::bilingual. A pointer table, kEntries, is exposed by shellTextEntries as a span so code
 * can walk the texts together. Entries that contain %1 are filled with QString::arg after
 * bilingual has picked the language.
 */
#pragma once
// The texts of the shell: bars, sidebar, branch switcher, sync strip and exit guard.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ShellText {

inline constexpr BilingualText closeKordal{"Close Kordal?", "কর্ডাল বন্ধ করবেন?"};
inline constexpr BilingualText stay{"Stay", "থাক"};
inline constexpr BilingualText minimizeInstead{"Minimize instead", "বরং মিনিমাইজ"};
inline constexpr BilingualText closeApp{"Close app", "বন্ধ করুন"};
inline constexpr BilingualText everythingIsSyncedYou{
    "Everything is synced. You can close safely.", "সবকিছু সিঙ্ক হয়ে গেছে। নিশ্চিন্তে বন্ধ করতে পারেন।"};
// After the count of rows still in the outbox.
inline constexpr BilingualText changeStillWaiting{
    " change is still waiting to sync. It stays saved on this device and uploads the next time "
    "you open Kordal online — nothing is lost.",
    "টি পরিবর্তন এখনো সিঙ্ক হয়নি। সেগুলো এই ডিভাইসে সেভ থাকবে এবং পরের বার অনলাইনে অ্যাপ খুললে "
    "আপলোড হয়ে যাবে — কিছু হারাবে না।"};
// This is the plural form of the sentence above. Its English half changes with the count, but its
// Bengali half is identical to the singular. Both are appended to the number: the English half
// starts with its own space and the Bengali half joins on through টি, so "3" gives "3 changes are
// still waiting…".
inline constexpr BilingualText changesStillWaiting{
    " changes are still waiting to sync. They stay saved on this device and upload the next time "
    "you open Kordal online — nothing is lost.",
    "টি পরিবর্তন এখনো সিঙ্ক হয়নি। সেগুলো এই ডিভাইসে সেভ থাকবে এবং পরের বার অনলাইনে অ্যাপ খুললে "
    "আপলোড হয়ে যাবে — কিছু হারাবে না।"};
inline constexpr BilingualText filterByBranch{"Filter by branch", "শাখা অনুযায়ী ফিল্টার"};
// branchSwitcherLabel shows this when no branch is stored.
inline constexpr BilingualText allBranches{"All branches", "সব শাখা"};
inline constexpr BilingualText dashboard{"Dashboard", "ড্যাশবোর্ড"};
inline constexpr BilingualText orders{"Orders", "অর্ডার"};
inline constexpr BilingualText pos{"POS", "পিওএস"};
inline constexpr BilingualText alerts{"Alerts", "নোটিফিকেশন"};
inline constexpr BilingualText more{"More", "আরও"};
inline constexpr BilingualText searchMenu{"Search menu…", "মেনু খুঁজুন…"};
inline constexpr BilingualText expandSidebar{"Expand sidebar", "সাইডবার বড় করুন"};
inline constexpr BilingualText collapseSidebar{"Collapse sidebar", "সাইডবার ছোট করুন"};
inline constexpr BilingualText restaurantHubKordal{"Restaurant Hub · Kordal",
                                                   "রেস্টুরেন্ট হাব · কর্ডাল"};
inline constexpr BilingualText logOut{"Log out", "লগ আউট"};
// askAndLogOut uses this as the dialog title, logOut as the confirm label and staySignedIn as the
// cancel label.
inline constexpr BilingualText logOutQuestion{"Log out?", "লগ আউট করবেন?"};
inline constexpr BilingualText staySignedIn{"Stay signed in", "সাইন ইন থাকুন"};
inline constexpr BilingualText nothingMatchesThat{"Nothing matches that.", "এমন কিছু পাওয়া যায়নি।"};
inline constexpr BilingualText workspace{"WORKSPACE", "ওয়ার্কস্পেস"};
// These are the three messages refreshOutcomeText picks from: success, a failed refresh while
// online with no stored error, and a failed refresh while offline.
inline constexpr BilingualText refreshedEverythingIsUp{"Refreshed — everything is up to date",
                                                       "রিফ্রেশ হয়েছে — সব তথ্য হালনাগাদ"};
inline constexpr BilingualText couldNotReachThe{
    "Could not reach the server — showing what this PC saved",
    "সার্ভারে পৌঁছানো যায়নি — এই পিসিতে সেভ থাকা তথ্য দেখানো হচ্ছে"};
inline constexpr BilingualText offlineShowingWhatThis{
    "Offline — showing what this PC saved", "অফলাইন — এই পিসিতে সেভ থাকা তথ্য দেখানো হচ্ছে"};
// The sync strip's status part, chosen by the online flag. lastSync is followed by ": " and the
// saved time, and notSyncedYet replaces both when no time is saved.
inline constexpr BilingualText connected{"Connected", "অনলাইন"};
inline constexpr BilingualText offlineBillingReady{"Offline billing ready", "অফলাইন বিলিং প্রস্তুত"};
inline constexpr BilingualText lastSync{"Last sync", "শেষ সিঙ্ক"};
inline constexpr BilingualText notSyncedYet{"Not synced yet", "এখনো সিঙ্ক হয়নি"};
// signInAgainText passes both forms to pluralOf with the pending count and fills %1 with .arg, so
// a count of 3 puts "3" in place of %1; the Bengali halves are the same for both forms.
inline constexpr BilingualText signInToSendChange{"Sign in again to send %1 queued change",
                                                  "অপেক্ষমাণ %1টি পরিবর্তন পাঠাতে আবার সাইন ইন করুন"};
inline constexpr BilingualText signInToSendChanges{"Sign in again to send %1 queued changes",
                                                   "অপেক্ষমাণ %1টি পরিবর্তন পাঠাতে আবার সাইন ইন করুন"};
// Tooltip of the refresh button; sync below is the label of the strip's Sync button.
inline constexpr BilingualText refreshEverything{"Refresh everything", "সব রিফ্রেশ করুন"};
inline constexpr BilingualText sync{"Sync", "সিঙ্ক"};
inline constexpr BilingualText lightTheme{"Light theme", "লাইট থিম"};
inline constexpr BilingualText darkTheme{"Dark theme", "ডার্ক থিম"};
inline constexpr BilingualText textSize{"Text size", "লেখার আকার"};
inline constexpr BilingualText exitFullscreen{"Exit fullscreen", "ফুলস্ক্রিন থেকে বেরোন"};
inline constexpr BilingualText fullscreen{"Fullscreen", "ফুলস্ক্রিন"};
inline constexpr BilingualText restaurantHub{"Restaurant Hub", "রেস্টুরেন্ট হাব"};
inline constexpr BilingualText textSmall{"Small", "ছোট"};
inline constexpr BilingualText textRegular{"Regular", "সাধারণ"};
inline constexpr BilingualText textLarge{"Large", "বড়"};
inline constexpr BilingualText aboutKordal{"About Kordal", "কর্ডাল সম্পর্কে"};
inline constexpr BilingualText minimize{"Minimize", "মিনিমাইজ"};
inline constexpr BilingualText exitApp{"Exit", "বন্ধ করুন"};
inline constexpr BilingualText reports{"Reports", "রিপোর্ট"};
inline constexpr BilingualText settings{"Settings", "সেটিংস"};

// The table holds pointers to the constexpr objects above, not copies, so the span reaches those
// same objects; a text added above is not in the span until it is listed here.
inline constexpr const BilingualText *kEntries[] = {
    &closeKordal,
    &stay,
    &minimizeInstead,
    &closeApp,
    &everythingIsSyncedYou,
    &changeStillWaiting,
    &changesStillWaiting,
    &filterByBranch,
    &allBranches,
    &dashboard,
    &orders,
    &pos,
    &alerts,
    &more,
    &searchMenu,
    &expandSidebar,
    &collapseSidebar,
    &restaurantHubKordal,
    &logOut,
    &nothingMatchesThat,
    &workspace,
    &refreshedEverythingIsUp,
    &couldNotReachThe,
    &offlineShowingWhatThis,
    &connected,
    &offlineBillingReady,
    &lastSync,
    &notSyncedYet,
    &signInToSendChange,
    &signInToSendChanges,
    &refreshEverything,
    &sync,
    &lightTheme,
    &darkTheme,
    &textSize,
    &exitFullscreen,
    &fullscreen,
    &restaurantHub,
    &textSmall,
    &textRegular,
    &textLarge,
    &aboutKordal,
    &minimize,
    &exitApp,
    &reports,
    &settings,
};

} // namespace kordal::ShellText

namespace kordal {

// Every text of the shell table.
inline std::span<const BilingualText *const> shellTextEntries() { return ShellText::kEntries; }

} // namespace kordal
