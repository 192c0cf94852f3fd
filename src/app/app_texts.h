/*
 * Declares the launch screen's texts as compile-time BilingualText pairs, English first and
 * Bengali second. Their addresses are listed in kEntries so that appTextEntries can hand out every
 * text as one span.
 */
#pragma once
// The texts of the launch screen and the start-up steps.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::AppText {

inline constexpr BilingualText kordalCouldNotStart{"Kordal could not start",
                                                   "Kordal চালু করা যায়নি"};
inline constexpr BilingualText startupLog{"Startup log", "স্টার্টআপ লগ"};
inline constexpr BilingualText copyDetails{"Copy details", "বিস্তারিত কপি"};
inline constexpr BilingualText openLogFolder{"Open log folder", "লগ ফোল্ডার খুলুন"};
inline constexpr BilingualText startFresh{"Start fresh", "নতুন করে শুরু"};
inline constexpr BilingualText copiedPasteItTo{"Copied — paste it to Kordal support",
                                               "কপি হয়েছে — Kordal সাপোর্টকে পাঠান"};
inline constexpr BilingualText startFreshOnThis{"Start fresh on this PC?",
                                                "এই পিসিতে নতুন করে শুরু করবেন?"};
inline constexpr BilingualText thisPcsLocalData{
    "This PC’s local data (the offline copy and its settings) is set aside and Kordal starts again "
    "— like a new install. Nothing is deleted: the old files are kept beside the new ones, "
    "renamed, so any sale that had not synced yet can still be recovered. Close every other Kordal "
    "window first.",
    "এই পিসির লোকাল ডেটা (অফলাইন কপি ও সেটিংস) সরিয়ে রেখে Kordal আবার শুরু হবে — নতুন ইনস্টলের মতো। "
    "কিছুই মুছে যাবে না: পুরনো ফাইলগুলো নাম বদলে পাশেই রাখা থাকবে, তাই সিঙ্ক না হওয়া বিক্রি পরেও উদ্ধার "
    "করা যাবে। আগে Kordal-এর অন্য সব উইন্ডো বন্ধ করুন।"};

// A new text must also get its address added here, or appTextEntries will not return it. The eight
// entries follow the order of declaration above.
inline constexpr const BilingualText *kEntries[] = {
    &kordalCouldNotStart, &startupLog,      &copyDetails,      &openLogFolder,
    &startFresh,          &copiedPasteItTo, &startFreshOnThis, &thisPcsLocalData,
};

} // namespace kordal::AppText

namespace kordal {

// Every text of the app table.
inline std::span<const BilingualText *const> appTextEntries() { return AppText::kEntries; }

} // namespace kordal
