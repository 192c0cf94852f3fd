#pragma once
// Texts that many screens share, once, with the Bengali rendering the app uses everywhere.
// Use them through AppState::bilingual:
//
//   button->setText(state.bilingual(UiText::save));
//
// A screen whose own description gives another rendering keeps that text in its feature's
// `<feature>_texts.h` under its own name. Every table lists its entries (uiTextEntries() here,
// `<feature>TextEntries()` in a feature) so a test can find one English text with two
// Bengali renderings.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::UiText {

inline constexpr BilingualText save{"Save", "সংরক্ষণ"};
inline constexpr BilingualText saving{"Saving...", "সংরক্ষণ হচ্ছে..."};
inline constexpr BilingualText cancel{"Cancel", "বাতিল"};
inline constexpr BilingualText close{"Close", "বন্ধ করুন"};
inline constexpr BilingualText deleteText{"Delete", "মুছুন"};
inline constexpr BilingualText edit{"Edit", "এডিট"};
inline constexpr BilingualText retry{"Retry", "আবার চেষ্টা"};
inline constexpr BilingualText refresh{"Refresh", "রিফ্রেশ"};
inline constexpr BilingualText refreshing{"Refreshing…", "রিফ্রেশ হচ্ছে…"};
inline constexpr BilingualText search{"Search", "খুঁজুন"};
inline constexpr BilingualText clear{"Clear", "মুছুন"};
inline constexpr BilingualText exportText{"Export", "এক্সপোর্ট"};
inline constexpr BilingualText loading{"Loading...", "লোড হচ্ছে..."};
inline constexpr BilingualText tryAgain{"Try again", "আবার চেষ্টা করুন"};
inline constexpr BilingualText print{"Print", "প্রিন্ট"};
inline constexpr BilingualText somethingWentWrong{"Something went wrong", "কিছু ভুল হয়েছে"};
inline constexpr BilingualText notAvailable{"N/A", "প্রযোজ্য নয়"};
inline constexpr BilingualText noRecordsFound{"No records found", "কোনো রেকর্ড পাওয়া যায়নি"};
inline constexpr BilingualText back{"Back", "ফিরে যান"};
// A form sheet with typed changes that is asked to go.
inline constexpr BilingualText changesStillHere{
    "Your changes are still here — use Save to keep them, or Cancel to discard.",
    "আপনার পরিবর্তন এখনও আছে — রাখতে সংরক্ষণ, বাতিল করতে ক্যানসেল চাপুন।"};
inline constexpr BilingualText discardChangesTitle{"Discard your changes?",
                                                   "পরিবর্তনগুলো বাদ দেবেন?"};
inline constexpr BilingualText discard{"Discard", "বাদ দিন"};
// A picked file over the import limit; it is not read.
inline constexpr BilingualText fileTooLarge{
    "This file is larger than 5 MB, so it was not read. Split it into smaller files and import "
    "them one by one.",
    "ফাইলটি ৫ MB-এর বেশি বড়, তাই পড়া হয়নি। ছোট ছোট ফাইলে ভাগ করে একটি একটি করে ইমপোর্ট করুন।"};

// The form page's strips over a stored copy.
inline constexpr BilingualText offlineShowingTheLastSettings{
    "Offline — showing the last saved settings. Saving needs a connection.",
    "অফলাইন — সর্বশেষ সেভ করা সেটিংস দেখানো হচ্ছে। সংরক্ষণ করতে ইন্টারনেট লাগবে।"};
inline constexpr BilingualText couldNotReachTheServer{
    "Could not reach the server — showing the last saved settings",
    "সার্ভারে পৌঁছানো যায়নি — সর্বশেষ সেভ করা সেটিংস দেখানো হচ্ছে"};
inline constexpr BilingualText unsavedChangesKept{
    "Your unsaved changes are kept — reload to read the server's settings",
    "আপনার অসংরক্ষিত পরিবর্তন রাখা হয়েছে — সার্ভারের সেটিংস পড়তে রিলোড করুন"};

inline constexpr const BilingualText *kEntries[] = {
    &save,
    &saving,
    &cancel,
    &close,
    &deleteText,
    &edit,
    &retry,
    &refresh,
    &refreshing,
    &search,
    &clear,
    &exportText,
    &loading,
    &tryAgain,
    &print,
    &somethingWentWrong,
    &notAvailable,
    &noRecordsFound,
    &back,
    &changesStillHere,
    &discardChangesTitle,
    &discard,
    &fileTooLarge,
    &offlineShowingTheLastSettings,
    &couldNotReachTheServer,
    &unsavedChangesKept,
};

} // namespace kordal::UiText

namespace kordal {

// Every text of the kit table.
inline std::span<const BilingualText *const> uiTextEntries() { return UiText::kEntries; }

} // namespace kordal
