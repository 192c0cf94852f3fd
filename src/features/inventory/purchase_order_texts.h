/*
 * Holds the English and Bengali text pairs for the purchasing form pieces, the purchase order
 * form, the order page with its payment sheet, and the orders list, all as compile-time constants.
 * Code uses each text by name, and kEntries gathers pointers to many of them.
 * purchaseOrderTextEntries hands that array out as a span, so a caller can walk the texts without
 * naming each one. A text left out of kEntries still works wherever it is used by name; it only
 * escapes whatever walks the span.
 */
#pragma once
// The texts of the purchasing form pieces and the purchase order pages.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PurchaseOrderText {

// The texts from here through saving are shared by the form pieces, such as the line editor and
// the Save and Cancel buttons, rather than tied to one page.
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText selectItem{"Select item", "আইটেম নির্বাচন করুন"};
inline constexpr BilingualText quantity{"Quantity", "পরিমাণ"};
inline constexpr BilingualText unitPrice{"Unit price", "একক মূল্য"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText notes{"Notes", "নোট"};
// An example placeholder for a line's free note. Both languages mark the note as optional, so
// leaving it empty is expected.
inline constexpr BilingualText lineNoteHint{"e.g. brand / urgency (optional)",
                                            "যেমন ব্র্যান্ড / জরুরি কিনা (ঐচ্ছিক)"};
inline constexpr BilingualText inStock{"In stock", "বর্তমান স্টক"};
inline constexpr BilingualText deleteLabel{"Delete", "মুছুন"};
inline constexpr BilingualText cancel{"Cancel", "বাতিল"};
inline constexpr BilingualText save{"Save", "সংরক্ষণ"};
// The Bengali side ends in three plain dots, while the English side ends in a single ellipsis
// character.
inline constexpr BilingualText saving{"Saving…", "সংরক্ষণ হচ্ছে..."};

// The order form.
inline constexpr BilingualText newOrder{"New purchase order", "নতুন পারচেজ অর্ডার"};
// Pairs with newOrder: the form title is chosen by whether it was opened with an order id.
inline constexpr BilingualText editOrder{"Edit purchase order", "পারচেজ অর্ডার সম্পাদনা করুন"};
inline constexpr BilingualText orders{"Purchase Orders", "পারচেজ অর্ডার"};
inline constexpr BilingualText create{"Create", "তৈরি করুন"};
inline constexpr BilingualText grandTotal{"Grand total", "সর্বমোট"};
// The first half of the notice shown when a new order is prefilled from a requisition. The
// requisition's number goes between this and markedOnSave.
inline constexpr BilingualText prefilledFrom{"Prefilled from requisition",
                                             "রিকুইজিশন থেকে প্রি-ফিল করা হয়েছে:"};
// Starts in lower case because it continues the prefilledFrom sentence after the requisition
// number.
inline constexpr BilingualText markedOnSave{"it will be marked as converted when you save.",
                                            "সেভ করলে রিকুইজিশনটি 'PO তৈরি' হিসেবে মার্ক হবে।"};
// Reports that the order was saved but the requisition's converted mark did not go through.
inline constexpr BilingualText notConverted{"The requisition was not marked as converted",
                                            "রিকুইজিশনটি 'PO তৈরি' হিসেবে মার্ক হয়নি"};
// The texts from here down to numbersInvalid label the form's line list, its details panel and its
// status and payment panel.
inline constexpr BilingualText lineItems{"Line items", "লাইন আইটেম"};
inline constexpr BilingualText addItem{"Add item", "আইটেম যোগ করুন"};
inline constexpr BilingualText orderDetails{"Order details", "অর্ডারের বিবরণ"};
inline constexpr BilingualText orderNumber{"Order #", "অর্ডার #"};
inline constexpr BilingualText supplier{"Supplier", "সাপ্লায়ার"};
inline constexpr BilingualText selectSupplier{"Select supplier", "সাপ্লায়ার নির্বাচন করুন"};
inline constexpr BilingualText createSupplierFirst{"Create a supplier first.",
                                                   "আগে একটি সাপ্লায়ার তৈরি করুন।"};
inline constexpr BilingualText orderDate{"Order date", "অর্ডারের তারিখ"};
inline constexpr BilingualText statusAndPayment{"Status & payment", "স্ট্যাটাস ও পেমেন্ট"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText paymentStatus{"Payment status", "পেমেন্ট স্ট্যাটাস"};
inline constexpr BilingualText paidAmount{"Paid amount", "পরিশোধিত পরিমাণ"};
inline constexpr BilingualText paymentMethod{"Payment method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText none{"None", "কোনোটি নয়"};
inline constexpr BilingualText optionalNotes{"Optional notes", "ঐচ্ছিক নোট"};
// Follows a field's label to form a required-field message, such as the supplier label followed by
// this text.
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};
// Both languages show a grouped example and a limit of three decimals for quantities. The Bengali
// example uses Bengali digits.
inline constexpr BilingualText numbersInvalid{
    "Enter quantities and prices as numbers, e.g. 1,500.50 (quantities up to 3 decimals)",
    "পরিমাণ ও দাম সংখ্যায় লিখুন, যেমন ১,৫০০.৫০ (পরিমাণে সর্বোচ্চ ৩ দশমিক)"};

// The order page and the payment sheet.
inline constexpr BilingualText recordPayment{"Record payment", "পেমেন্ট রেকর্ড"};
// The texts from here down to optionalNote serve the order page and the record-payment sheet.
inline constexpr BilingualText edit{"Edit", "এডিট"};
inline constexpr BilingualText notFound{"Not found", "পাওয়া যায়নি"};
inline constexpr BilingualText supplierInformation{"Supplier information", "সাপ্লায়ার তথ্য"};
inline constexpr BilingualText contactPerson{"Contact person", "যোগাযোগের ব্যক্তি"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText paymentSummary{"Payment summary", "পেমেন্ট সারসংক্ষেপ"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText due{"Due", "বকেয়া"};
inline constexpr BilingualText paymentHistory{"Payment history", "পেমেন্ট হিস্ট্রি"};
inline constexpr BilingualText noPayments{"No payments recorded yet.",
                                          "এখনও কোনো পেমেন্ট রেকর্ড করা হয়নি।"};
inline constexpr BilingualText remainingDue{"Remaining due", "অবশিষ্ট বকেয়া"};
inline constexpr BilingualText amount{"Amount", "পরিমাণ"};
inline constexpr BilingualText fullDue{"Full due", "পুরো বকেয়া"};
// The payment sheet's message when the entered amount is more than the remaining due.
inline constexpr BilingualText overDue{"Amount cannot be more than the remaining due.",
                                       "পরিমাণ অবশিষ্ট বকেয়ার চেয়ে বেশি হতে পারবে না।"};
// The payment sheet's message when the amount is zero, negative or empty.
inline constexpr BilingualText enterAmount{"Enter an amount greater than 0",
                                           "০-এর বেশি পরিমাণ দিন"};
inline constexpr BilingualText paymentDate{"Payment date", "পেমেন্টের তারিখ"};
// The field label carries the "(optional)" marker, while referenceHint is the shorter text used
// inside the field.
inline constexpr BilingualText referenceLabel{"Reference # (optional)", "রেফারেন্স # (ঐচ্ছিক)"};
inline constexpr BilingualText referenceHint{"Reference #", "রেফারেন্স #"};
inline constexpr BilingualText optionalNote{"Optional note", "ঐচ্ছিক নোট"};

// The orders list.
inline constexpr BilingualText searchOrders{"Search purchase orders…", "পারচেজ অর্ডার খুঁজুন…"};
// noOrdersYet and ordersEmptyMessage are the title and body of the empty orders list. The orders
// screen passes them to its table fields.
inline constexpr BilingualText noOrdersYet{"No purchase orders yet", "এখনও কোনো পারচেজ অর্ডার নেই"};
inline constexpr BilingualText ordersEmptyMessage{"Record stock purchases from your suppliers.",
                                                  "আপনার সাপ্লায়ারদের কাছ থেকে স্টক ক্রয় রেকর্ড করুন।"};
// The orders screen passes this, after the inventory "are you sure" title, as the body of the
// delete confirmation.
inline constexpr BilingualText deleteOrderMessage{
    "This will permanently delete the purchase order.", "এটি পারচেজ অর্ডারটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText payment{"Payment", "পেমেন্ট"};

// "Order details", "Due", "Full due" and "No payments recorded yet." are rendered on purpose
// unlike the sales orders' texts, so they stay out of the drift check.
inline constexpr const BilingualText *kEntries[] = {
    &item,
    &selectItem,
    &quantity,
    &unitPrice,
    &total,
    &notes,
    &lineNoteHint,
    &inStock,
    &deleteLabel,
    &cancel,
    &save,
    &saving,
    &newOrder,
    &editOrder,
    &orders,
    &create,
    &grandTotal,
    &prefilledFrom,
    &markedOnSave,
    &notConverted,
    &lineItems,
    &addItem,
    &orderNumber,
    &supplier,
    &selectSupplier,
    &createSupplierFirst,
    &orderDate,
    &statusAndPayment,
    &status,
    &paymentStatus,
    &paidAmount,
    &paymentMethod,
    &none,
    &optionalNotes,
    &isRequired,
    &recordPayment,
    &edit,
    &notFound,
    &supplierInformation,
    &contactPerson,
    &phone,
    &email,
    &paymentSummary,
    &paid,
    &paymentHistory,
    &remainingDue,
    &amount,
    &overDue,
    &enterAmount,
    &paymentDate,
    &referenceLabel,
    &referenceHint,
    &optionalNote,
    &numbersInvalid,
};

} // namespace kordal::PurchaseOrderText

namespace kordal {
// Returns a span over kEntries, which has static storage, so the span stays valid for the whole
// program. The orders-list texts from searchOrders through payment are not in kEntries, so a walk
// over this span does not reach them.
inline std::span<const BilingualText *const> purchaseOrderTextEntries() {
  return PurchaseOrderText::kEntries;
}
} // namespace kordal
