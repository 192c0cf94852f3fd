/*
 * Holds the bilingual texts of both display boards, English first and then Bengali, as constexpr
 * constants. kEntries gathers their addresses in declaration order, and kdsTextEntries exposes
 * that list as a span. exitFullscreen is the one constant left out of it.
 */
#pragma once
// The texts of the kitchen display, the customer display and their shared board pieces.
// Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::KdsText {

// Shared by both boards.
inline constexpr BilingualText offline{"OFFLINE", "অফলাইন"};
// Carries no time and no closing punctuation, so it reads as the start of a sentence.
inline constexpr BilingualText savedCopy{"these tickets are a saved copy, last updated",
                                         "এই টিকেটগুলো সেভ করা কপি, সর্বশেষ আপডেট"};
inline constexpr BilingualText never{"never", "কখনও নয়"};
inline constexpr BilingualText checkWithCounter{"Check with the counter before cooking.",
                                                "রান্না শুরুর আগে কাউন্টারে মিলিয়ে নিন।"};
// The permission name appears verbatim in both languages, so the string an admin must grant reads
// the same either way.
inline constexpr BilingualText noOrdersView{
    "You do not have permission to see orders. Ask an admin for the \"orders.view\" permission.",
    "অর্ডার দেখার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"orders.view\" অনুমতি চান।"};
inline constexpr BilingualText back{"Back", "ফিরে যান"};
inline constexpr BilingualText soundOn{"Sound on", "শব্দ চালু"};
inline constexpr BilingualText soundOff{"Sound off", "শব্দ বন্ধ"};
inline constexpr BilingualText fullscreen{"Fullscreen", "ফুলস্ক্রিন"};
inline constexpr BilingualText noActiveOrders{"No active orders", "কোনো সক্রিয় অর্ডার নেই"};

// Kitchen display.
inline constexpr BilingualText kitchenDisplay{"Kitchen Display", "কিচেন ডিসপ্লে"};
// Lowercase because it follows the count in the kitchen status line, as in "5 active orders ·
// Live".
inline constexpr BilingualText activeOrders{"active orders", "সক্রিয় অর্ডার"};
// Live and paused are the state at the end of the status line; paused wins, and a saved time
// replaces live.
inline constexpr BilingualText live{"Live", "লাইভ"};
inline constexpr BilingualText paused{"Paused", "থামানো"};
// The picker's first row, whose item data is empty and so selects no station.
inline constexpr BilingualText allStations{"All stations", "সব স্টেশন"};
// The pause button's tooltip swaps between these two as the board pauses and resumes.
inline constexpr BilingualText pauseAutoRefresh{"Pause auto-refresh", "অটো-রিফ্রেশ থামান"};
inline constexpr BilingualText resumeAutoRefresh{"Resume auto-refresh", "অটো-রিফ্রেশ চালু করুন"};
inline constexpr BilingualText refreshNow{"Refresh now", "এখন রিফ্রেশ করুন"};
inline constexpr BilingualText largeText{"Large text", "বড় লেখা"};
inline constexpr BilingualText kitchenPrinters{"Kitchen printers", "কিচেন প্রিন্টার"};
inline constexpr BilingualText nothingHere{"Nothing here right now", "এই মুহূর্তে এখানে কিছু নেই"};
inline constexpr BilingualText newTicketsAppear{"New tickets will appear here automatically.",
                                                "নতুন টিকেট এখানে স্বয়ংক্রিয়ভাবে দেখা যাবে।"};
inline constexpr BilingualText order{"Order", "অর্ডার"};
inline constexpr BilingualText stale{"Stale", "দেরি হচ্ছে"};
inline constexpr BilingualText table{"Table", "টেবিল"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText startPreparing{"Start preparing", "তৈরি শুরু করুন"};
inline constexpr BilingualText markReady{"Mark ready", "প্রস্তুত চিহ্নিত করুন"};
// Heads of the snack after an advance: orderReady when the status sent is "ready",
// startedPreparing for any other status.
inline constexpr BilingualText orderReady{"Order ready", "অর্ডার প্রস্তুত"};
inline constexpr BilingualText startedPreparing{"Started preparing", "তৈরি শুরু হয়েছে"};
// Returned by _advanceBlock when the demo may not post the status change.
inline constexpr BilingualText demoCannotChange{"The public demo cannot change this order.",
                                                "পাবলিক ডেমোতে এই অর্ডার পরিবর্তন করা যায় না।"};
// Returned by _advanceBlock when there is no session or it lacks "orders.edit".
inline constexpr BilingualText noOrdersEdit{
    "You do not have permission to change an order. Ask an admin for the \"orders.edit\" "
    "permission.",
    "অর্ডার পরিবর্তনের অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"orders.edit\" অনুমতি চান।"};
// The two column headings of the kitchen display.
inline constexpr BilingualText newOrders{"New orders", "নতুন অর্ডার"};
inline constexpr BilingualText preparingColumn{"Preparing", "প্রস্তুত হচ্ছে"};

// Customer display.
inline constexpr BilingualText orderStatus{"Order status", "অর্ডারের স্ট্যাটাস"};
inline constexpr BilingualText updatingLive{"Updating live", "লাইভ আপডেট হচ্ছে"};
inline constexpr BilingualText notUpdating{"Not updating", "আপডেট হচ্ছে না"};
inline constexpr BilingualText ready{"Ready", "প্রস্তুত"};
inline constexpr BilingualText noOrdersReady{"No orders ready yet", "এখনও কোনো অর্ডার প্রস্তুত নেই"};
inline constexpr BilingualText nowPreparing{"Now preparing", "এখন তৈরি হচ্ছে"};
inline constexpr BilingualText nothingInKitchen{"Nothing in the kitchen right now",
                                                "এই মুহূর্তে কিচেনে কিছু নেই"};
inline constexpr BilingualText numberWillAppear{"Your order number will appear here.",
                                                "আপনার অর্ডার নম্বর এখানে দেখা যাবে।"};
// The uppercase label of the customer display; the Bengali has no case, so it matches order's
// Bengali.
inline constexpr BilingualText orderCaps{"ORDER", "অর্ডার"};
inline constexpr BilingualText token{"Token", "টোকেন"};
inline constexpr BilingualText collectAtCounter{"Collect at the counter", "কাউন্টার থেকে সংগ্রহ করুন"};
inline constexpr BilingualText beingPrepared{"Being prepared", "তৈরি হচ্ছে"};

// The boards' own rendering, which differs from the shell's "ফুলস্ক্রিন থেকে বেরোন"; kept out of
// the list the one-rendering check reads.
inline constexpr BilingualText exitFullscreen{"Exit fullscreen", "ফুলস্ক্রিন থেকে বের হন"};

// Addresses of inline constexpr objects are constant expressions, so this table can be constexpr.
// A new text must be added here as well, or kdsTextEntries will not return it.
inline constexpr const BilingualText *kEntries[] = {
    &offline,
    &savedCopy,
    &never,
    &checkWithCounter,
    &noOrdersView,
    &back,
    &soundOn,
    &soundOff,
    &fullscreen,
    &noActiveOrders,
    &kitchenDisplay,
    &activeOrders,
    &live,
    &paused,
    &allStations,
    &pauseAutoRefresh,
    &resumeAutoRefresh,
    &refreshNow,
    &largeText,
    &kitchenPrinters,
    &nothingHere,
    &newTicketsAppear,
    &order,
    &stale,
    &table,
    &customer,
    &waiter,
    &startPreparing,
    &markReady,
    &orderReady,
    &startedPreparing,
    &demoCannotChange,
    &noOrdersEdit,
    &newOrders,
    &preparingColumn,
    &orderStatus,
    &updatingLive,
    &notUpdating,
    &ready,
    &noOrdersReady,
    &nowPreparing,
    &nothingInKitchen,
    &numberWillAppear,
    &orderCaps,
    &token,
    &collectAtCounter,
    &beingPrepared,
};

} // namespace kordal::KdsText

namespace kordal {

// Every text of the display boards.
inline std::span<const BilingualText *const> kdsTextEntries() { return KdsText::kEntries; }

} // namespace kordal
