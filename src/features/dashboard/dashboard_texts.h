/*
 * Holds the dashboard's fixed texts, each a BilingualText constant with an English and a Bengali
 * form, grouped by the card that shows them. kEntries points at the constants in declaration
 * order, except orderStatus and dineIn, which it leaves out for the reasons noted at their places
 * in the list. dashboardTextEntries hands that array out as a read-only span. Because every value
 * is constexpr with static storage, the pointers and the span stay valid for the whole program.
 */
#pragma once
// The texts of the dashboard page and its cards. "%1" stands for a count.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::DashboardText {

// The header, metric cards and quick actions.
inline constexpr BilingualText restaurantOverview{"Restaurant overview", "রেস্টুরেন্ট ওভারভিউ"};
inline constexpr BilingualText welcome{"Welcome", "স্বাগতম"};
inline constexpr BilingualText newOrder{"New order", "নতুন অর্ডার"};
inline constexpr BilingualText todaysRevenue{"Today's revenue", "আজকের আয়"};
inline constexpr BilingualText vsYesterday{"vs yesterday", "গতকালের তুলনায়"};
inline constexpr BilingualText todaysOrders{"Today's orders", "আজকের অর্ডার"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText activeOrders{"Active orders", "চলমান অর্ডার"};
// The English form lists the statuses as one phrase; the Bengali form follows the same order.
inline constexpr BilingualText activeHint{"Pending, confirmed & preparing",
                                          "পেন্ডিং, কনফার্ম ও রান্নাধীন"};
inline constexpr BilingualText customers{"Customers", "কাস্টমার"};
// Lower case, unlike the title-case labels around it.
inline constexpr BilingualText menuItems{"menu items", "মেনু আইটেম"};
inline constexpr BilingualText quickActions{"Quick actions", "কুইক অ্যাকশন"};
inline constexpr BilingualText commonTasks{"Common restaurant tasks", "প্রয়োজনীয় কাজ"};
inline constexpr BilingualText openPos{"Open POS", "পিওএস খুলুন"};
inline constexpr BilingualText orders{"Orders", "অর্ডার"};
inline constexpr BilingualText offlineSync{"Offline sync", "অফলাইন সিঙ্ক"};
inline constexpr BilingualText allModules{"All modules", "সব মডিউল"};
// Recent orders.
inline constexpr BilingualText recentOrders{"Recent orders", "সাম্প্রতিক অর্ডার"};
inline constexpr BilingualText latestActivity{"Latest activity across all channels",
                                              "সব চ্যানেলের সর্বশেষ আপডেট"};
inline constexpr BilingualText viewAll{"View all", "সব দেখুন"};
inline constexpr BilingualText noRecentOrders{"No recent orders in the offline cache.",
                                              "অফলাইন ক্যাশে সাম্প্রতিক অর্ডার নেই।"};
// The chart cards.
inline constexpr BilingualText salesTrend{"Sales trend", "বিক্রয়ের ধারা"};
// The Bengali form writes the day count in Bengali digits, and both forms fix the count at 14.
inline constexpr BilingualText last14Days{"Last 14 days", "গত ১৪ দিন"};
// The lower-case "orders" word, kept apart from the title-case orders label even though both share
// the same Bengali text.
inline constexpr BilingualText ordersWord{"orders", "অর্ডার"};
inline constexpr BilingualText noSalesData{"No sales data for this period.",
                                           "এই সময়ের জন্য কোনো বিক্রয় ডেটা নেই।"};
inline constexpr BilingualText orderStatus{"Order status", "অর্ডারের অবস্থা"};
// inProgressWord and inProgress share one Bengali text and differ only in English capitalisation.
inline constexpr BilingualText inProgressWord{"in progress", "চলমান"};
inline constexpr BilingualText inProgress{"In progress", "চলমান"};
inline constexpr BilingualText ready{"Ready", "প্রস্তুত"};
inline constexpr BilingualText completed{"Completed", "সম্পন্ন"};
inline constexpr BilingualText cancelled{"Cancelled", "বাতিল"};
inline constexpr BilingualText other{"Other", "অন্যান্য"};
inline constexpr BilingualText noDataYet{"No data yet.", "কোনো ডেটা নেই।"};
inline constexpr BilingualText salesByOrderType{"Sales by order type", "অর্ডারের ধরন অনুযায়ী বিক্রয়"};
inline constexpr BilingualText dineIn{"Dine-in", "ডাইন ইন"};
inline constexpr BilingualText takeaway{"Takeaway", "টেকঅ্যাওয়ে"};
inline constexpr BilingualText delivery{"Delivery", "ডেলিভারি"};
inline constexpr BilingualText topSellingItems{"Top selling items", "সর্বাধিক বিক্রিত আইটেম"};
// The Bengali form attaches the "টি" counter to the number, so the count must replace %1 without a
// space.
inline constexpr BilingualText soldAcrossTop{"sold across the top %1", "শীর্ষ %1টি আইটেমে বিক্রি"};
// Today by user.
inline constexpr BilingualText todayByUser{"Today by user", "আজকের হিসাব — ইউজার অনুযায়ী"};
inline constexpr BilingualText todayByUserHint{
    "Bills each user created today · cash counted as in Day Close",
    "আজ কে কয়টি বিল করেছেন · ক্যাশ ডে ক্লোজের নিয়মে"};
inline constexpr BilingualText noBillsYet{"No bills yet today.", "আজ এখনো কোনো বিল হয়নি।"};
// Column headings of the by-user table. bills, cash and due match the DayFigures fields of the
// same names.
inline constexpr BilingualText user{"User", "ইউজার"};
inline constexpr BilingualText bills{"Bills", "বিল"};
inline constexpr BilingualText cash{"Cash", "ক্যাশ"};
inline constexpr BilingualText due{"Due", "বাকি"};
// The name of the by-user total line; the heading "Total" above is "মোট".
inline constexpr BilingualText totalLine{"Total", "সর্বমোট"};
inline constexpr BilingualText onlineUnassigned{"Online / unassigned", "অনলাইন / অনির্ধারিত"};
// As in soldAcrossTop, the Bengali form fuses %1 with "টি".
inline constexpr BilingualText nCancelled{"%1 cancelled", "%1টি বাতিল"};

// Holds pointers, not copies, so each entry is the constant itself. Adding a new text means adding
// it here too, or it stays out of dashboardTextEntries.
inline constexpr const BilingualText *kEntries[] = {
    &restaurantOverview,
    &welcome,
    &newOrder,
    &todaysRevenue,
    &vsYesterday,
    &todaysOrders,
    &total,
    &activeOrders,
    &activeHint,
    &customers,
    &menuItems,
    &quickActions,
    &commonTasks,
    &openPos,
    &orders,
    &offlineSync,
    &allModules,
    &recentOrders,
    &latestActivity,
    &viewAll,
    &noRecentOrders,
    &salesTrend,
    &last14Days,
    &ordersWord,
    &noSalesData,
    // orderStatus: the kitchen display renders "Order status" otherwise.
    &inProgressWord,
    &inProgress,
    &ready,
    &completed,
    &cancelled,
    &other,
    &noDataYet,
    &salesByOrderType,
    // dineIn: the POS writes "ডাইন-ইন" with a hyphen; this card as its own text says.
    &takeaway,
    &delivery,
    &topSellingItems,
    &soldAcrossTop,
    &todayByUser,
    &todayByUserHint,
    &noBillsYet,
    &user,
    &bills,
    &cash,
    &due,
    // totalLine is "Total" on purpose with another Bengali text than the heading.
    &onlineUnassigned,
    &nCancelled,
};

} // namespace kordal::DashboardText

namespace kordal {
// The span converts directly from the fixed-size array. Its length is the number of pointers
// listed in kEntries.
inline std::span<const BilingualText *const> dashboardTextEntries() {
  return DashboardText::kEntries;
}
} // namespace kordal
