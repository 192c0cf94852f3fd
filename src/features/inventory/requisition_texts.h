/*
 * Bilingual English and Bengali texts for the requisition slip, the form, and the list page with
 * its detail dialog, as inline constexpr values shared across translation units. The slip builder
 * and the list screen pick one side, the slip through its bn flag and the screen through
 * state.bilingual. kEntries collects pointers to all of them except printed and pending, and
 * requisitionTextEntries hands that array out as a span of 35.
 */
#pragma once
// The texts of the requisition pages and of the requisition slip.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::RequisitionText {

// The slip.
inline constexpr BilingualText slipTitle{"REQUISITION", "রিকুইজিশন"};
// Used both as the slip's number field label and as the list's number column heading.
inline constexpr BilingualText numberLabel{"Requisition #", "রিকুইজিশন #"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText outlet{"Outlet", "আউটলেট"};
// Used three ways: as a slip field label, as the first signature block's label and as the list's
// requester column heading.
inline constexpr BilingualText requestedBy{"Requested by", "রিকোয়েস্ট করেছেন"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText unit{"Unit", "একক"};
inline constexpr BilingualText qty{"Qty", "পরিমাণ"};
// Printed in place of the item table when a requisition has no lines.
inline constexpr BilingualText noLines{"No line items.", "কোনো লাইন আইটেম নেই।"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText approvedBy{"Approved by", "অনুমোদন করেছেন"};
inline constexpr BilingualText receivedBy{"Received by", "গ্রহণ করেছেন"};
// Not in kEntries: the slip says "print time" where the receipt says "printed".
inline constexpr BilingualText printed{"Printed", "প্রিন্টের সময়"};
// Starts the print failure snack, followed by " · " and the error text.
inline constexpr BilingualText couldNotPrint{"Could not print", "প্রিন্ট করা যায়নি"};

// The form.
inline constexpr BilingualText newRequisition{"New requisition", "নতুন রিকুইজিশন"};
inline constexpr BilingualText editRequisition{"Edit requisition", "রিকুইজিশন এডিট করুন"};
inline constexpr BilingualText requisitions{"Requisitions", "রিকুইজিশন"};
inline constexpr BilingualText details{"Requisition details", "রিকুইজিশনের বিবরণ"};
inline constexpr BilingualText notesHint{"Anything purchasing should know (optional)",
                                         "পারচেজিং টিমের জানার মতো কিছু (ঐচ্ছিক)"};

// The list and its detail dialog.
inline constexpr BilingualText listSubtitle{
    "Kitchen stock requests — approve them and create purchase orders",
    "কিচেনের স্টক রিকোয়েস্ট — অনুমোদন করুন এবং পারচেজ অর্ডার বানান"};
// Label of the stat card that counts every loaded requisition.
inline constexpr BilingualText totalRequisitions{"Total requisitions", "মোট রিকুইজিশন"};
// Not in kEntries: other pages say "অপেক্ষমাণ"; requisitions keep the status label's word.
inline constexpr BilingualText pending{"Pending", "পেন্ডিং"};
// Label of the stat card that counts requisitions whose status is "converted".
inline constexpr BilingualText convertedToPo{"Converted to PO", "PO তৈরি হয়েছে"};
inline constexpr BilingualText searchRequisitions{"Search requisitions…", "রিকুইজিশন খুঁজুন…"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
// Heading of the list's line count column. itemsWord is the lowercase form that follows the count
// in a card's meta line.
inline constexpr BilingualText items{"Items", "আইটেম"};
inline constexpr BilingualText itemsWord{"items", "আইটেম"};
inline constexpr BilingualText noRequisitionsYet{"No requisitions yet", "এখনো কোনো রিকুইজিশন নেই"};
inline constexpr BilingualText emptyMessage{
    "Chefs can raise a requisition when the kitchen runs low; approved ones become purchase "
    "orders.",
    "কিচেনে স্টক কমলে শেফরা রিকুইজিশন দিতে পারবেন; অনুমোদিত হলে পারচেজ অর্ডার হবে।"};
inline constexpr BilingualText view{"View", "দেখুন"};
// Approve and reject label the row buttons that set status "approved" and "rejected", unless a
// write check replaces the text.
inline constexpr BilingualText approve{"Approve", "অনুমোদন"};
inline constexpr BilingualText reject{"Reject", "প্রত্যাখ্যান"};
inline constexpr BilingualText createPurchaseOrder{"Create purchase order", "পারচেজ অর্ডার বানান"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteMessage{"Delete this requisition and its items?",
                                             "এই রিকুইজিশন ও এর আইটেমগুলো মুছে ফেলবেন?"};
inline constexpr BilingualText viewPurchaseOrder{"View purchase order", "পারচেজ অর্ডার দেখুন"};

// Listed in a different order from the declarations. A new text is absent here until it is added
// by hand.
inline constexpr const BilingualText *kEntries[] = {
    &newRequisition,
    &editRequisition,
    &requisitions,
    &details,
    &notesHint,
    &slipTitle,
    &numberLabel,
    &date,
    &status,
    &outlet,
    &requestedBy,
    &item,
    &unit,
    &qty,
    &noLines,
    &notes,
    &approvedBy,
    &receivedBy,
    &couldNotPrint,
    &listSubtitle,
    &totalRequisitions,
    &convertedToPo,
    &searchRequisitions,
    &allStatuses,
    &items,
    &itemsWord,
    &noRequisitionsYet,
    &emptyMessage,
    &view,
    &approve,
    &reject,
    &createPurchaseOrder,
    &areYouSure,
    &deleteMessage,
    &viewPurchaseOrder,
};

} // namespace kordal::RequisitionText

namespace kordal {
// The array converts to a span of const pointers whose size, 35, is taken from the array.
inline std::span<const BilingualText *const> requisitionTextEntries() {
  return RequisitionText::kEntries;
}
} // namespace kordal
