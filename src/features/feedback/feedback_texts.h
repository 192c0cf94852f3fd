/*
 * Bilingual text constants for the feedback page, each holding an English text and a
 * second-language text. `kEntries` gathers every constant into one array, which
 * `feedbackTextEntries` exposes for code that needs to walk all the page's texts.
 */
#pragma once
// The texts of the feedback page. Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::FeedbackText {

inline constexpr BilingualText feedback{"Feedback & Reviews", "ফিডব্যাক ও রিভিউ"};
inline constexpr BilingualText subtitle{"Customer ratings captured at order end",
                                        "অর্ডার শেষে নেওয়া কাস্টমারদের রেটিং"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText averageRating{"Average rating", "গড় রেটিং"};
inline constexpr BilingualText totalReviews{"Total reviews", "মোট রিভিউ"};
inline constexpr BilingualText searchReviews{"Search reviews", "রিভিউ খুঁজুন"};
inline constexpr BilingualText noFeedbackYet{"No feedback yet", "এখনো কোনো ফিডব্যাক নেই"};
inline constexpr BilingualText shareLink{
    "Share your feedback QR/link with guests to start collecting reviews.",
    "রিভিউ সংগ্রহ শুরু করতে অতিথিদের সাথে আপনার ফিডব্যাক QR/লিংক শেয়ার করুন।"};
inline constexpr BilingualText rating{"Rating", "রেটিং"};
inline constexpr BilingualText comment{"Comment", "মন্তব্য"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText order{"Order", "অর্ডার"};
inline constexpr BilingualText date{"Date", "তারিখ"};
// Stands in for a missing or empty customer name in the table, cards and CSV.
inline constexpr BilingualText anonymous{"Anonymous", "নাম ছাড়া"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};

// Lists each of the 15 constants above exactly once. A new text must be added here too, or
// `feedbackTextEntries` leaves it out.
inline constexpr const BilingualText *kEntries[] = {
    &feedback,      &subtitle,      &exportCsv, &averageRating, &totalReviews,
    &searchReviews, &noFeedbackYet, &shareLink, &rating,        &comment,
    &customer,      &order,         &date,      &anonymous,     &summary,
};

} // namespace kordal::FeedbackText

namespace kordal {
// A span over a static array, so it stays valid for the life of the program.
inline std::span<const BilingualText *const> feedbackTextEntries() {
  return FeedbackText::kEntries;
}
} // namespace kordal
