/*
 * Holds each text as a constexpr BilingualText pair, English first and Bengali second, some with a
 * %1 slot that takes a count. The names of the till's totals are brought in from PosText by using
 * declarations instead of being defined again. kEntries then gathers pointers to the file's own
 * texts, in an order of its own, and ordersTextEntries hands that array out as a span, so a text
 * declared here but left out of kEntries is missing from that span.
 */
#pragma once
// The texts of the orders list, the order detail page and their sheets. Texts that many
// screens share come from src/ui/ui_texts.h; a text here is the orders screens' own.

#include "core/bilingual_text.h"
#include "features/pos/pos_texts.h"

#include <span>

namespace kordal::OrdersText {

// Stands in for a staff member's name wherever none is known.
inline constexpr BilingualText unknownStaff{"Unknown staff", "অজানা স্টাফ"};
// Offers the two views of an edit, named by the before and after texts that follow.
inline constexpr BilingualText viewBeforeAndAfter{"View before and after", "আগে ও পরে দেখুন"};
inline constexpr BilingualText before{"Before", "আগে"};
inline constexpr BilingualText after{"After", "পরে"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText orderItems{"Order items", "অর্ডার আইটেম"};
inline constexpr BilingualText notes{"Notes", "নোট"};
// The totals' names are the till's.
using PosText::subtotal;
// Defined here among the PosText totals names, so it is the orders screens' own text and appears
// in kEntries, while those names do not.
inline constexpr BilingualText discount{"Discount", "ছাড়"};
using PosText::coupon;
using PosText::deliveryFee;
using PosText::loyaltyDiscount;
using PosText::marketplaceDiscount;
using PosText::scheduledDiscount;
using PosText::serviceCharge;
using PosText::vat;
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText due{"Due", "বাকি"};
inline constexpr BilingualText editHistory{"Edit history", "সম্পাদনার ইতিহাস"};
// The edit history has no offline copy, so this notice replaces it and asks for one connection.
inline constexpr BilingualText theEditHistoryIsNot{
    "The edit history is not available offline. Connect once to see who changed this order.",
    "সম্পাদনার ইতিহাস অফলাইনে দেখা যায় না। কে অর্ডারটি বদলেছে দেখতে একবার ইন্টারনেটে যুক্ত হন।"};
inline constexpr BilingualText thisOrderHasNotBeen{"This order has not been edited.",
                                                   "এই অর্ডারটি সম্পাদনা করা হয়নি।"};
inline constexpr BilingualText paymentHistory{"Payment history", "পেমেন্ট হিস্ট্রি"};
// The payment history has the same offline limit as the edit history, with a shorter notice.
inline constexpr BilingualText paymentHistoryIsUnavailableOffline{
    "Payment history is unavailable offline.", "অফলাইনে পেমেন্ট হিস্ট্রি দেখা যায় না।"};
// Marks a payment that came in with the order itself, so it has no separate transaction row to
// show.
inline constexpr BilingualText recordedWithTheOrderNo{
    "Recorded with the order — no itemised transaction",
    "অর্ডারের সাথেই রেকর্ড হয়েছে — আলাদা লেনদেন নেই"};
inline constexpr BilingualText noPaymentsRecordedYet{"No payments recorded yet.",
                                                     "এখনো কোনো পেমেন্ট রেকর্ড হয়নি।"};
inline constexpr BilingualText order{"Order", "অর্ডার"};
inline constexpr BilingualText createdOn{"Created on", "তৈরি হয়েছে"};
inline constexpr BilingualText customerInformation{"Customer information", "কাস্টমার তথ্য"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText orderDetails{"Order details", "অর্ডার বিবরণ"};
inline constexpr BilingualText paymentMethod{"Payment method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText orderType{"Order type", "অর্ডারের ধরন"};
inline constexpr BilingualText marketplace{"Marketplace", "মার্কেটপ্লেস"};
inline constexpr BilingualText marketplaceOrderId{"Marketplace order ID", "মার্কেটপ্লেস অর্ডার আইডি"};
inline constexpr BilingualText table{"Table", "টেবিল"};
inline constexpr BilingualText deliveryRider{"Delivery rider", "ডেলিভারি রাইডার"};
inline constexpr BilingualText theRiderRejectedThisDelivery{
    "The rider rejected this delivery — assign another rider.",
    "রাইডার এই ডেলিভারি প্রত্যাখ্যান করেছে — অন্য রাইডার নির্ধারণ করুন।"};
inline constexpr BilingualText rider{"Rider", "রাইডার"};
inline constexpr BilingualText noRiderAssigned{"No rider assigned", "কোনো রাইডার নেই"};
// The five date choices run from no limit at all, through today, this week and this month, to a
// range the user picks.
inline constexpr BilingualText allTime{"All Time", "সব সময়"};
inline constexpr BilingualText today{"Today", "আজ"};
inline constexpr BilingualText thisWeek{"This Week", "এই সপ্তাহ"};
inline constexpr BilingualText thisMonth{"This Month", "এই মাস"};
inline constexpr BilingualText customRange{"Custom range", "নির্দিষ্ট তারিখ"};
inline constexpr BilingualText orders{"Orders", "অর্ডার"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
// The two sync states of a queued change: one that failed, and one still waiting its turn.
inline constexpr BilingualText syncFailed{"Sync failed", "সিঙ্ক ব্যর্থ"};
inline constexpr BilingualText pendingSync{"Pending sync", "সিঙ্ক বাকি"};
inline constexpr BilingualText editedOrder{"Edited order", "সম্পাদিত অর্ডার"};
inline constexpr BilingualText amount{"Amount", "পরিমাণ"};
inline constexpr BilingualText fullDue{"Full due", "পুরো বাকি"};
// The hint marks the note as optional, so an empty note is expected; the example is a mobile
// payment's transaction id.
inline constexpr BilingualText paymentNoteHint{"e.g. bKash TrxID (optional)",
                                               "যেমন বিকাশ TrxID (ঐচ্ছিক)"};
// The offline payment notice promises a later sync, because the payment is kept locally until the
// device is online again.
inline constexpr BilingualText offlineThePaymentIsSaved{
    "Offline — the payment is saved and will sync when back online.",
    "অফলাইন — পেমেন্ট সেভ হয়েছে, অনলাইনে এলে সিঙ্ক হবে।"};
// The two refusals of an entered amount: zero or less, and more than what is still due.
inline constexpr BilingualText enterAnAmountGreaterThan{"Enter an amount greater than 0",
                                                        "০-এর বেশি পরিমাণ দিন"};
inline constexpr BilingualText amountExceedsTheDue{"Amount exceeds the due",
                                                   "পরিমাণ বাকির চেয়ে বেশি"};
inline constexpr BilingualText pay{"Pay", "পরিশোধ"};
inline constexpr BilingualText recordAFullOrPartial{
    "Record a full or partial payment against this order.",
    "এই অর্ডারের সম্পূর্ণ বা আংশিক পেমেন্ট রেকর্ড করুন।"};
inline constexpr BilingualText record{"Record", "রেকর্ড"};
// The demo's refusal names only recording payments and deleting orders as the changes it blocks.
inline constexpr BilingualText thePublicDemoCannotChange{
    "The public demo cannot change orders. Sign in to your own restaurant to record payments or "
    "delete an order.",
    "পাবলিক ডেমোতে অর্ডার পরিবর্তন করা যায় না। পেমেন্ট রেকর্ড বা অর্ডার মুছতে নিজের রেস্টুরেন্টে সাইন ইন "
    "করুন।"};
inline constexpr BilingualText view{"View", "দেখুন"};
inline constexpr BilingualText preview{"Preview", "প্রিভিউ"};
inline constexpr BilingualText labels{"Labels", "লেবেল"};
inline constexpr BilingualText editItems{"Edit items", "আইটেম সম্পাদনা"};
// Explains why an item edit cannot be queued offline: the server re-prices the order, so the edit
// needs a live connection.
inline constexpr BilingualText editingAnOrderRePrices{
    "Editing an order re-prices it on the server, so it needs a connection. This one cannot be "
    "saved offline.",
    "অর্ডার এডিট করলে সার্ভার নতুন করে বিল হিসাব করে, তাই ইন্টারনেট দরকার। এটি অফলাইনে সেভ করা যাবে "
    "না।"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
// The order number follows the sign directly, in both languages.
inline constexpr BilingualText orderNumberSign{"Order #", "অর্ডার #"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText paymentStatus{"Payment Status", "পেমেন্ট স্ট্যাটাস"};
inline constexpr BilingualText created{"Created", "তৈরি"};
// Lowercase count words, for one and for many; the Bengali is the same in both, so only the
// English changes with the count.
inline constexpr BilingualText orderWord{"order", "অর্ডার"};
inline constexpr BilingualText ordersWord{"orders", "অর্ডার"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText newOrderPos{"New Order (POS)", "নতুন অর্ডার (পিওএস)"};
// The longer of the two offline list notices, which adds that payments recorded now will sync;
// offlineShowingTheLastList is the same notice without that sentence.
inline constexpr BilingualText offlineShowingTheLastSaved{
    "Offline — showing the last saved order list. Payments you record now will sync automatically.",
    "অফলাইন — সর্বশেষ সেভ করা অর্ডার লিস্ট দেখানো হচ্ছে। এখন নেওয়া পেমেন্ট অটো সিঙ্ক হবে।"};
inline constexpr BilingualText waitingToSync{"Waiting to sync", "সিঙ্কের অপেক্ষায়"};
inline constexpr BilingualText searchByOrderOrCustomer{"Search by order # or customer",
                                                       "অর্ডার # বা কাস্টমার দিয়ে খুঁজুন"};
// The "all" choice of each of the three filters, meaning that filter is not applied.
inline constexpr BilingualText allStatuses{"All Statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText allTypes{"All Types", "সব ধরন"};
inline constexpr BilingualText allPaymentStatuses{"All payment statuses", "সব পেমেন্ট স্ট্যাটাস"};
// The empty list's title, with ordersPlacedThroughPosOr below it as the hint.
inline constexpr BilingualText noOrdersFound{"No orders found", "কোনো অর্ডার পাওয়া যায়নি"};
inline constexpr BilingualText ordersPlacedThroughPosOr{
    "Orders placed through POS or the storefront will appear here.",
    "পিওএস বা স্টোরফ্রন্ট থেকে দেওয়া অর্ডার এখানে দেখা যাবে।"};
inline constexpr BilingualText offlineShowingTheLastList{
    "Offline — showing the last saved order list.",
    "অফলাইন — সর্বশেষ সেভ করা অর্ডার তালিকা দেখানো হচ্ছে।"};
// Names the two places to check with arrow paths written into the text itself, so both languages
// carry their own menu names.
inline constexpr BilingualText nothingSentToAKitchen{
    "Nothing sent to a kitchen printer. Check the dishes have a kitchen (Menu → item → Kitchen) "
    "and the kitchen prints by itself (Settings → Kitchens).",
    "কোনো কিচেন প্রিন্টারে পাঠানো হয়নি। ডিশগুলোর কিচেন ঠিক আছে কিনা (মেনু → আইটেম → কিচেন) এবং কিচেন "
    "নিজে থেকে ছাপে কিনা (সেটিংস → কিচেন) দেখুন।"};
inline constexpr BilingualText sendToKitchenPrintersAgain{"Send to kitchen printers again",
                                                          "আবার কিচেন প্রিন্টারে পাঠান"};
// Singular and plural of one count message, and %1 takes the number of printers; the Bengali of
// the two is the same.
inline constexpr BilingualText sentToKitchenPrinter{"Sent to %1 kitchen printer",
                                                    "%1টি কিচেন প্রিন্টারে পাঠানো হয়েছে"};
inline constexpr BilingualText sentToKitchenPrinters{"Sent to %1 kitchen printers",
                                                     "%1টি কিচেন প্রিন্টারে পাঠানো হয়েছে"};
// Another singular and plural pair, and %1 takes the edit count.
inline constexpr BilingualText editedTime{"Edited %1 time", "%1 বার সম্পাদিত"};
inline constexpr BilingualText editedTimes{"Edited %1 times", "%1 বার সম্পাদিত"};
inline constexpr BilingualText receiptPreview{"Receipt preview", "রিসিটের প্রিভিউ"};
inline constexpr BilingualText printReceipt{"Print receipt", "রিসিট প্রিন্ট"};

// The texts are listed by pointer, with the kitchen and receipt texts first; a new text reaches
// ordersTextEntries only once it is added here.
inline constexpr const BilingualText *kEntries[] = {
    &nothingSentToAKitchen,
    &sendToKitchenPrintersAgain,
    &sentToKitchenPrinter,
    &sentToKitchenPrinters,
    &editedTime,
    &editedTimes,
    &receiptPreview,
    &printReceipt,
    &unknownStaff,
    &viewBeforeAndAfter,
    &before,
    &after,
    &item,
    &total,
    &orderItems,
    &notes,
    &discount,
    &paid,
    &due,
    &editHistory,
    &theEditHistoryIsNot,
    &thisOrderHasNotBeen,
    &paymentHistory,
    &paymentHistoryIsUnavailableOffline,
    &recordedWithTheOrderNo,
    &noPaymentsRecordedYet,
    &order,
    &createdOn,
    &customerInformation,
    &name,
    &phone,
    &email,
    &orderDetails,
    &paymentMethod,
    &orderType,
    &marketplace,
    &marketplaceOrderId,
    &table,
    &deliveryRider,
    &theRiderRejectedThisDelivery,
    &rider,
    &noRiderAssigned,
    &allTime,
    &today,
    &thisWeek,
    &thisMonth,
    &customRange,
    &orders,
    &summary,
    &syncFailed,
    &pendingSync,
    &editedOrder,
    &amount,
    &fullDue,
    &paymentNoteHint,
    &offlineThePaymentIsSaved,
    &enterAnAmountGreaterThan,
    &amountExceedsTheDue,
    &pay,
    &recordAFullOrPartial,
    &record,
    &thePublicDemoCannotChange,
    &view,
    &preview,
    &labels,
    &editItems,
    &editingAnOrderRePrices,
    &areYouSure,
    &orderNumberSign,
    &customer,
    &type,
    &status,
    &paymentStatus,
    &created,
    &orderWord,
    &ordersWord,
    &exportCsv,
    &newOrderPos,
    &offlineShowingTheLastSaved,
    &waitingToSync,
    &searchByOrderOrCustomer,
    &allStatuses,
    &allTypes,
    &allPaymentStatuses,
    &noOrdersFound,
    &ordersPlacedThroughPosOr,
    &offlineShowingTheLastList,
};

} // namespace kordal::OrdersText

namespace kordal {

// Every text of the orders table.
inline std::span<const BilingualText *const> ordersTextEntries() { return OrdersText::kEntries; }

} // namespace kordal
