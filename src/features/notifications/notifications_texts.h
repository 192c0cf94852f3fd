/*
 * Holds the English and Bangla pairs shown by the notification inbox, and lists them in one array
 * so the whole set can be walked as a span.
 */
#pragma once
// The texts of the notification inbox.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::NotificationsText {

inline constexpr BilingualText notificationInbox{"Notification inbox", "নোটিফিকেশন ইনবক্স"};
inline constexpr BilingualText ordersRidersStockAttendance{
    "Orders, riders, stock, attendance and approvals", "অর্ডার, রাইডার, স্টক, হাজিরা ও অনুমোদন"};
inline constexpr BilingualText newText{"new", "নতুন"};
inline constexpr BilingualText youreAllCaughtUp{
    "You're all caught up. Cached alerts will also appear here offline.",
    "সব নোটিফিকেশন দেখা হয়েছে। ক্যাশ করা অ্যালার্ট অফলাইনেও এখানে থাকবে।"};

// A text added above reaches notificationsTextEntries only if its address is also listed here.
inline constexpr const BilingualText *kEntries[] = {
    &notificationInbox,
    &ordersRidersStockAttendance,
    &newText,
    &youreAllCaughtUp,
};

} // namespace kordal::NotificationsText

namespace kordal {

// Every text of the notifications table.
inline std::span<const BilingualText *const> notificationsTextEntries() {
  // The array converts to a span of its four pointers; it views static storage, so the span stays
  // valid for the life of the program.
  return NotificationsText::kEntries;
}

} // namespace kordal
