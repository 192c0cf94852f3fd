/*
 * Holds every English/Bengali text pair of the deliveries screen as constexpr BilingualText
 * constants, grouped by frame, dispatcher view and rider view. The kEntries table and
 * deliveriesTextEntries() expose these texts as a span for code that walks all of them. All
 * constants are listed there except activeWord, active and deliveredSegment; their Bengali
 * deliberately differs from how the same English word is rendered elsewhere. Anything that
 * iterates the span will therefore never see those three. A new text must be added to kEntries by
 * hand, or it will be missed the same way.
 */
#pragma once
// The texts of the deliveries screen: the frame, the dispatcher view with its picker, and the
// rider view with its cards and reject dialog. Common texts come from src/ui/ui_texts.h; the
// delivery-state labels from the orders model (deliveryStatusLabel).

#include "core/bilingual_text.h"

#include <span>

namespace kordal::DeliveriesText {

// ---- frame
inline constexpr BilingualText deliveries{"Deliveries", "ডেলিভারি"};
// This is the rider view's title, paired with the dispatcher's "Deliveries" above.
inline constexpr BilingualText myDeliveries{"My deliveries", "আমার ডেলিভারি"};
inline constexpr BilingualText assignedToYou{"Deliveries assigned to you",
                                             "আপনার জন্য নির্ধারিত ডেলিভারিগুলো"};
inline constexpr BilingualText assignAndFollow{"Assign a rider and follow the drop",
                                               "রাইডার নির্ধারণ করুন এবং ডেলিভারি ট্র্যাক করুন"};
// The permission key "orders.view" is kept verbatim, quotes included, in both languages so it
// matches what an admin grants.
inline constexpr BilingualText noOrdersView{
    "You do not have permission to see orders. Ask an admin for the \"orders.view\" permission.",
    "অর্ডার দেখার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"orders.view\" অনুমতি চান।"};
// States why the offline view is read-only: each step takes a server timestamp, so no update can
// be recorded until the connection returns.
inline constexpr BilingualText offline{
    "Offline — showing the last saved deliveries. Every delivery step is stamped by the server "
    "clock, so none of them can be recorded until the line is back.",
    "অফলাইন — সর্বশেষ সেভ করা ডেলিভারি দেখানো হচ্ছে। প্রতিটি ধাপ সার্ভারের ঘড়িতে রেকর্ড হয়, "
    "তাই সংযোগ ফেরার আগে কোনো আপডেট দেওয়া যাবে না।"};

// ---- dispatcher view
inline constexpr BilingualText waitingForARider{"Waiting for a rider", "রাইডারের অপেক্ষায়"};
inline constexpr BilingualText searchHint{"Search by order number or customer…",
                                          "অর্ডার নম্বর বা কাস্টমার দিয়ে খুঁজুন…"};
inline constexpr BilingualText allDeliveryStates{"All delivery states", "সব ডেলিভারি অবস্থা"};
// The rider picker uses this as the entry that clears the order's rider. "No rider" below is the
// shorter form.
inline constexpr BilingualText noRiderAssigned{"No rider assigned", "কোনো রাইডার নেই"};
inline constexpr BilingualText noRider{"No rider", "রাইডার নেই"};
inline constexpr BilingualText noDeliveriesYet{"No deliveries yet", "এখনও কোনো ডেলিভারি নেই"};
inline constexpr BilingualText deliveriesShowUpHere{
    "Delivery orders rung up on the till show up here.",
    "টিল থেকে নেওয়া ডেলিভারি অর্ডার এখানে দেখা যাবে।"};
inline constexpr BilingualText order{"Order", "অর্ডার"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText rider{"Rider", "রাইডার"};
inline constexpr BilingualText delivery{"Delivery", "ডেলিভারি"};
// A delivery state the app has no name for; English shows the state itself in words.
inline constexpr BilingualText unknownState{"Unknown state", "অজানা অবস্থা"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText placed{"Placed", "সময়"};
inline constexpr BilingualText collect{"Collect", "আদায়"};
inline constexpr BilingualText assignRider{"Assign rider", "রাইডার নির্ধারণ করুন"};
inline constexpr BilingualText closedOrder{"A closed order cannot be reassigned.",
                                           "বন্ধ হয়ে যাওয়া অর্ডার আবার নির্ধারণ করা যায় না।"};
inline constexpr BilingualText demoCannotDispatch{
    "The public demo cannot dispatch deliveries. Sign in to your own restaurant.",
    "পাবলিক ডেমো থেকে ডেলিভারি ডিসপ্যাচ করা যায় না। নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// The rider picker shows this when the riders list is empty. The Bengali keeps "Rider" in English
// because it names the staff type as it appears in the Team screen.
inline constexpr BilingualText noRidersYet{
    "No riders yet — add staff with the Rider type from Team → Staff.",
    "এখনো কোনো রাইডার নেই — টিম → স্টাফ থেকে Rider টাইপের স্টাফ যোগ করুন।"};
// "Active" and "active" mean under way here, not switched on as elsewhere ("সক্রিয়"): both
// kept out of kEntries.
inline constexpr BilingualText activeWord{"active", "চলমান"};
inline constexpr BilingualText riderAssigned{"Rider assigned", "রাইডার নির্ধারণ হয়েছে"};
inline constexpr BilingualText riderUnassigned{"Rider unassigned", "রাইডার সরানো হয়েছে"};

// ---- rider view
inline constexpr BilingualText active{"Active", "চলমান"};
// The segment's own rendering, unlike the delivery state's "ডেলিভারি সম্পন্ন": kept out of
// kEntries.
inline constexpr BilingualText deliveredSegment{"Delivered", "সম্পন্ন"};
inline constexpr BilingualText noDeliveriesRightNow{"No deliveries right now",
                                                    "এখন কোনো ডেলিভারি নেই"};
inline constexpr BilingualText newDeliveriesShowUp{
    "New deliveries assigned to you will show up here.",
    "নতুন ডেলিভারি নির্ধারণ হলে এখানে দেখা যাবে।"};
inline constexpr BilingualText completedShowUp{"Deliveries you complete will show up here.",
                                               "সম্পন্ন ডেলিভারিগুলো এখানে দেখা যাবে।"};
inline constexpr BilingualText reject{"Reject", "প্রত্যাখ্যান"};
// The reject dialog's title, followed there by " #" and the order number.
inline constexpr BilingualText rejectDelivery{"Reject delivery", "ডেলিভারি প্রত্যাখ্যান"};
// Shown in small secondary text under the reject dialog's title.
inline constexpr BilingualText dispatcherNotified{
    "The dispatcher will be notified and can assign another rider.",
    "ম্যানেজার নোটিফিকেশন পাবেন এবং অন্য রাইডার নির্ধারণ করতে পারবেন।"};
// The placeholder of the reject dialog's reason field. A blank reason is sent as an empty body.
inline constexpr BilingualText reasonOptional{"Reason (optional)", "কারণ (ঐচ্ছিক)"};
inline constexpr BilingualText deliveryRejected{"Delivery rejected", "ডেলিভারি প্রত্যাখ্যান হয়েছে"};

// There are thirty-six entries, one per constant except the three kept out above; the order
// follows the declarations.
inline constexpr const BilingualText *kEntries[] = {
    &deliveries,
    &myDeliveries,
    &assignedToYou,
    &assignAndFollow,
    &noOrdersView,
    &offline,
    &waitingForARider,
    &searchHint,
    &allDeliveryStates,
    &noRiderAssigned,
    &noRider,
    &unknownState,
    &noDeliveriesYet,
    &deliveriesShowUpHere,
    &order,
    &customer,
    &rider,
    &delivery,
    &status,
    &total,
    &placed,
    &collect,
    &assignRider,
    &closedOrder,
    &demoCannotDispatch,
    &noRidersYet,
    &riderAssigned,
    &riderUnassigned,
    &noDeliveriesRightNow,
    &newDeliveriesShowUp,
    &completedShowUp,
    &reject,
    &rejectDelivery,
    &dispatcherNotified,
    &reasonOptional,
    &deliveryRejected,
};

} // namespace kordal::DeliveriesText

namespace kordal {

// Every text of the deliveries screen.
inline std::span<const BilingualText *const> deliveriesTextEntries() {
  // The array has static storage, so the span and the pointers in it stay valid for the whole
  // program.
  return DeliveriesText::kEntries;
}

} // namespace kordal
