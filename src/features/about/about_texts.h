/*
 * Holds the About screen's texts as compile-time constants, each pairing an English string with
 * its Bengali counterpart, plus a pointer table that lists them all so aboutTextEntries can return
 * every text as one span without copying any of them.
 */
#pragma once
// The texts of the About screen.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::AboutText {

// The longest text; each language's halves are joined by adjacent string-literal concatenation, so
// each side is still a single string.
inline constexpr BilingualText kordalRunsMyWhole{
    "Kordal runs my whole restaurant — POS, orders, inventory, staff and reports, and it keeps "
    "billing even when the internet drops.",
    "আমার পুরো রেস্টুরেন্ট চলে কর্ডাল দিয়ে — POS, অর্ডার, ইনভেন্টরি, স্টাফ ও রিপোর্ট, আর ইন্টারনেট চলে গেলেও "
    "বিলিং চালু থাকে।"};
inline constexpr BilingualText copiedPasteItAnywhere{"Copied — paste it anywhere",
                                                     "কপি হয়েছে — যেকোনো জায়গায় পেস্ট করুন"};
inline constexpr BilingualText aboutKordal{"About Kordal", "কর্ডাল সম্পর্কে"};
inline constexpr BilingualText restaurantOperationsBuiltFor{
    "Restaurant operations, built for Bangladesh", "বাংলাদেশের জন্য তৈরি রেস্টুরেন্ট অপারেশনস"};
inline constexpr BilingualText version{"Version", "সংস্করণ"};
inline constexpr BilingualText shareKordal{"Share Kordal", "কর্ডাল শেয়ার করুন"};
inline constexpr BilingualText restaurant{"Restaurant", "রেস্টুরেন্ট"};
inline constexpr BilingualText signedInAs{"Signed in as", "সাইন ইন"};
inline constexpr BilingualText notSignedIn{"Not signed in", "সাইন ইন করা নেই"};
inline constexpr BilingualText connection{"Connection", "সংযোগ"};
inline constexpr BilingualText online{"Online", "অনলাইন"};
inline constexpr BilingualText offlineUsingSavedData{"Offline · using saved data",
                                                     "অফলাইন · সেভ করা ডেটা"};
inline constexpr BilingualText waitingToSync{"Waiting to sync", "সিঙ্কের অপেক্ষায়"};
inline constexpr BilingualText server{"Server", "সার্ভার"};
inline constexpr BilingualText thisDevice{"This device", "এই ডিভাইস"};
inline constexpr BilingualText links{"Links", "লিংক"};
inline constexpr BilingualText website{"Website", "ওয়েবসাইট"};
inline constexpr BilingualText webPanel{"Web panel", "ওয়েব প্যানেল"};

// Each constant declared above appears here exactly once, in declaration order, which makes 18
// entries. A new text that is left out of this array can still be used by name, but
// aboutTextEntries will not include it. Pointers tie each entry to its single constant.
inline constexpr const BilingualText *kEntries[] = {
    &kordalRunsMyWhole,
    &copiedPasteItAnywhere,
    &aboutKordal,
    &restaurantOperationsBuiltFor,
    &version,
    &shareKordal,
    &restaurant,
    &signedInAs,
    &notSignedIn,
    &connection,
    &online,
    &offlineUsingSavedData,
    &waitingToSync,
    &server,
    &thisDevice,
    &links,
    &website,
    &webPanel,
};

} // namespace kordal::AboutText

namespace kordal {

// Every text of the about table.
inline std::span<const BilingualText *const> aboutTextEntries() { return AboutText::kEntries; }

} // namespace kordal
