/*
 * Holds the waiter screens' bilingual texts as constexpr BilingualText pairs, English first and
 * Bengali second. Their addresses are gathered in kEntries, and waiterTextEntries exposes that
 * array as one span. Screens read a text through AppState::bilingual, which picks the side for the
 * current locale. The constants hold no state, so their order of use does not matter.
 */
#pragma once
// The texts of the waiter's table board and order entry. Texts that many screens share come
// from src/ui/ui_texts.h; the guest-count texts are the till's.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::WaiterText {

// Table board.
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText boardSubtitle{
    "Pick a table, tap the dishes, send it to the kitchen.",
    "টেবিল বাছুন, খাবারে ট্যাপ করুন, কিচেনে পাঠান।"};
// The first picker item; it carries no id, so choosing it clears the selected waiter.
inline constexpr BilingualText selectWaiter{"Select waiter", "ওয়েটার বাছাই"};
// Shown in the board's warning strip while the app is offline.
inline constexpr BilingualText offline{
    "Offline — keep taking orders. They are saved on this device and sent to the kitchen the "
    "moment the line is back.",
    "অফলাইন — অর্ডার নেওয়া চালিয়ে যান। এগুলো এই ডিভাইসে সেভ থাকবে এবং সংযোগ ফিরলেই কিচেনে চলে "
    "যাবে।"};
// Shown in the empty box when the POS menu lists no tables.
inline constexpr BilingualText noTables{
    "No tables yet. Add them under Tables, or take an order without one.",
    "এখনও কোনো টেবিল নেই। টেবিল সেকশনে যোগ করুন, অথবা টেবিল ছাড়াই অর্ডার নিন।"};
// Label of the button that opens order entry with no table.
inline constexpr BilingualText orderWithoutTable{"Order without a table", "টেবিল ছাড়া অর্ডার"};
// The prefix of a table's fallback title, followed by a space and its number.
inline constexpr BilingualText table{"Table", "টেবিল"};
// Follows the seat count on a tile: the number, a space, then this word.
inline constexpr BilingualText seats{"seats", "আসন"};
// The badge on a tile with no open orders.
inline constexpr BilingualText free{"Free", "খালি"};
// Names the permission that mayTakeOrders checks, so both must keep the same code.
inline constexpr BilingualText noPermission{
    "You do not have permission to take orders. Ask an admin for the \"orders.create\" "
    "permission.",
    "অর্ডার নেওয়ার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"orders.create\" অনুমতি চান।"};

// Order entry.
inline constexpr BilingualText newOrder{"New order", "নতুন অর্ডার"};
inline constexpr BilingualText searchDishes{"Search dishes…", "খাবার খুঁজুন…"};
inline constexpr BilingualText all{"All", "সব"};
inline constexpr BilingualText nothingMatches{"Nothing matches", "কিছু মেলেনি"};
inline constexpr BilingualText syncOnce{"Sync the device once while online to download the menu.",
                                        "মেনু ডাউনলোড করতে অনলাইনে একবার ডিভাইস সিঙ্ক করুন।"};
inline constexpr BilingualText reviewSend{"Review & send", "দেখে পাঠান"};
inline constexpr BilingualText tapToStart{"Tap items to start an order",
                                          "অর্ডার শুরু করতে আইটেমে ট্যাপ করুন"};
inline constexpr BilingualText reviewOrder{"Review order", "অর্ডার দেখুন"};
inline constexpr BilingualText decrease{"Decrease", "কমান"};
inline constexpr BilingualText increase{"Increase", "বাড়ান"};
inline constexpr BilingualText howManyPeople{"How many people at the table?", "টেবিলে কতজন আছেন?"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText sendToKitchen{"Send to kitchen", "কিচেনে পাঠান"};
inline constexpr BilingualText size{"Size", "সাইজ"};
inline constexpr BilingualText addons{"Add-ons", "অ্যাড-অন"};
inline constexpr BilingualText addToOrder{"Add to order", "অর্ডারে যোগ করুন"};
inline constexpr BilingualText sentToKitchen{"Sent to kitchen", "কিচেনে পাঠানো হয়েছে"};
inline constexpr BilingualText savedOffline{"Saved offline — it will be sent when the line is back",
                                            "অফলাইনে সেভ হয়েছে — সংযোগ ফিরলে পাঠানো হবে"};
inline constexpr BilingualText couldNotPlace{"Could not place order", "অর্ডার পাঠানো যায়নি"};
inline constexpr BilingualText paymentFirst{"This outlet takes payment first — bill it at the till",
                                            "এই আউটলেটে আগে পেমেন্ট — টিলে বিল করুন"};

// The waiter's "Add-ons" reads "অ্যাড-অন" on purpose (the till writes "অ্যাডঅন"): not listed.
inline constexpr const BilingualText *kEntries[] = {
    &waiter,        &boardSubtitle,  &selectWaiter,
    &offline,       &noTables,       &orderWithoutTable,
    &table,         &seats,          &free,
    &noPermission,  &newOrder,       &searchDishes,
    &all,           &nothingMatches, &syncOnce,
    &reviewSend,    &tapToStart,     &reviewOrder,
    &decrease,      &increase,       &howManyPeople,
    &total,         &sendToKitchen,  &size,
    &addToOrder,    &sentToKitchen,  &savedOffline,
    &couldNotPlace, &paymentFirst,
};

} // namespace kordal::WaiterText

namespace kordal {

// Every text of the waiter screens.
inline std::span<const BilingualText *const> waiterTextEntries() { return WaiterText::kEntries; }

} // namespace kordal
