/*
 * Holds the English and Bengali text pairs of the customers pages as constexpr BilingualText
 * values. The screens turn each pair into one string with AppState::bilingual. Callers fill "%1"
 * to "%3" with QString::arg. kEntries gathers pointers to the entries, and customersTextEntries
 * exposes them as a read-only span.
 */
#pragma once
// The texts of the customers pages, the customer form, the import dialog and the customer
// profile. Texts that many screens share come from src/ui/ui_texts.h. "%1" stands for a
// permission or a number, as each entry's comment says.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::CustomersText {

// The directory.
inline constexpr BilingualText customers{"Customers", "কাস্টমার"};
// The page header's subtitle, under the title "Customers".
inline constexpr BilingualText directorySubtitle{"Your customer directory and order history",
                                                 "আপনার কাস্টমার তালিকা ও অর্ডার ইতিহাস"};
// The orders list renders "Export CSV" as "CSV এক্সপোর্ট"; this page as its own text says.
inline constexpr BilingualText exportCsv{"Export CSV", "সিএসভি এক্সপোর্ট"};
// The label of the header's Import button, which is shown only with the create right.
inline constexpr BilingualText import{"Import", "ইমপোর্ট"};
// The add text ListScreen uses for its add controls.
inline constexpr BilingualText addCustomer{"Add customer", "কাস্টমার যোগ করুন"};
// The first figure card, whose value is the number of rows.
inline constexpr BilingualText totalCustomers{"Total customers", "মোট কাস্টমার"};
// The second figure card, counting rows that have an e-mail.
inline constexpr BilingualText withEmail{"With email", "ইমেইল সহ"};
// The third figure card when no row carries order aggregates.
inline constexpr BilingualText withPhone{"With phone", "ফোন সহ"};
// The third figure card when rows carry aggregates, and also the header of the spent column.
inline constexpr BilingualText totalSpent{"Total spent", "মোট খরচ"};
// The hint in the table's search field.
inline constexpr BilingualText searchCustomers{"Search by name, phone or email…",
                                               "নাম, ফোন বা ইমেইল দিয়ে খুঁজুন…"};
// The empty table's title, and also the message shown when an export is asked for with no rows.
inline constexpr BilingualText noCustomersYet{"No customers yet", "এখনও কোনো কাস্টমার নেই"};
inline constexpr BilingualText addYourFirstCustomer{
    "Add your first customer to start building a directory.",
    "তালিকা তৈরি শুরু করতে আপনার প্রথম কাস্টমার যোগ করুন।"};
// The name column header, also used as a CSV header so the file matches the table.
inline constexpr BilingualText name{"Name", "নাম"};
// The phone column header, also used as a CSV header.
inline constexpr BilingualText phone{"Phone", "ফোন"};
// The e-mail column header, also used as a CSV header.
inline constexpr BilingualText email{"Email", "ইমেইল"};
// The total orders column header, also used as a CSV header.
inline constexpr BilingualText totalOrders{"Total orders", "মোট অর্ডার"};
// The loyalty points column header, also used as a CSV header.
inline constexpr BilingualText loyaltyPoints{"Loyalty points", "লয়্যালটি পয়েন্ট"};
// The header of the orders count column, shown only when rows carry aggregates.
inline constexpr BilingualText orders{"Orders", "অর্ডার"};
// The header of the creation-date column, shown when no row carries aggregates.
inline constexpr BilingualText joined{"Joined", "যোগদান"};
// Shown in place of a missing name, in both the table's name cell and the card.
inline constexpr BilingualText guest{"Guest", "অতিথি"};
// Follows a count and a space on a card, as in "3 orders".
inline constexpr BilingualText ordersWord{"orders", "অর্ডার"};
// Follows the loyalty points and a space on a card, as in "120 pts".
inline constexpr BilingualText pts{"pts", "পয়েন্ট"};
// The label of the row action that opens a customer's profile.
inline constexpr BilingualText view{"View", "দেখুন"};
// %1: the number of selected rows.
inline constexpr BilingualText deleteSelected{"Delete selected (%1)", "নির্বাচিত মুছুন (%1)"};
// The title of both the single delete and the bulk delete confirmations.
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
// The message of the single-row delete confirmation.
inline constexpr BilingualText deleteWarning{"This will permanently delete the customer.",
                                             "এটি কাস্টমারকে স্থায়ীভাবে মুছে ফেলবে।"};
// %1: the number of customers.
inline constexpr BilingualText bulkDeleteWarning{"This will permanently delete %1 customers.",
                                                 "এটি %1 জন কাস্টমারকে স্থায়ীভাবে মুছে ফেলবে।"};
// %1: the number deleted.
inline constexpr BilingualText deletedCustomers{"Deleted %1 customers",
                                                "%1 জন কাস্টমার মুছে ফেলা হয়েছে"};
// The summary text passed with the CSV sheet.
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
// The refusal customersWriteGuard returns when the demo may not write.
inline constexpr BilingualText demoCannotChangeCustomers{
    "The public demo cannot change customers. Sign in to your own restaurant to build a "
    "directory.",
    "পাবলিক ডেমোতে কাস্টমার পরিবর্তন করা যায় না। নিজের তালিকা তৈরি করতে নিজের রেস্টুরেন্টে সাইন "
    "ইন করুন।"};
// %1: the permission.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The form.
inline constexpr BilingualText editCustomer{"Edit customer", "কাস্টমার সম্পাদনা করুন"};
// The form's subtitle; it states that only the phone is required.
inline constexpr BilingualText formSubtitle{
    "Phone number is required; everything else is optional.", "ফোন নম্বর আবশ্যক; বাকি সব ঐচ্ছিক।"};
// The form's action label when editing.
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText customerNameHint{"Customer name", "কাস্টমারের নাম"};
inline constexpr BilingualText dateOfBirth{"Date of birth", "জন্ম তারিখ"};
inline constexpr BilingualText pickADate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText addressHint{"Delivery / billing address (optional)",
                                           "ডেলিভারি / বিলিং ঠিকানা (ঐচ্ছিক)"};
// Refers to the phone, the one field formSubtitle names as required.
inline constexpr BilingualText validPhoneRequired{"A valid phone number is required",
                                                  "একটি সঠিক ফোন নম্বর আবশ্যক"};
// Shown after a new customer is saved.
inline constexpr BilingualText customerAdded{"Customer added", "কাস্টমার যোগ হয়েছে"};
// Shown after an existing customer is saved.
inline constexpr BilingualText customerUpdated{"Customer updated", "কাস্টমার আপডেট হয়েছে"};

// The import dialog.
inline constexpr BilingualText importChangesStillHere{
    "Your changes are still here — use Import to send them, or Cancel to discard.",
    "আপনার পরিবর্তন এখনও আছে — পাঠাতে ইমপোর্ট, বাদ দিতে বাতিল চাপুন।"};
// The title of the import dialog.
inline constexpr BilingualText importCustomers{"Import customers", "কাস্টমার ইমপোর্ট করুন"};
// Names the three CSV columns the import reads, and states that matching is by phone.
inline constexpr BilingualText importHelp{
    "Paste CSV or upload a .csv file with columns: Name, Phone, Email. Phone is required; "
    "existing customers are matched by phone.",
    "সিএসভি পেস্ট করুন বা Name, Phone, Email কলাম সহ একটি .csv ফাইল আপলোড করুন। ফোন আবশ্যক; "
    "বিদ্যমান কাস্টমার ফোন দিয়ে মেলানো হয়।"};
inline constexpr BilingualText uploadCsv{"Upload .csv", ".csv আপলোড করুন"};
// Paired with uploadCsv: a file upload or pasted text.
inline constexpr BilingualText orPasteBelow{"or paste below", "অথবা নিচে পেস্ট করুন"};
// %1: the number of rows.
inline constexpr BilingualText validRowsDetected{"%1 valid rows detected",
                                                 "%1 টি বৈধ সারি শনাক্ত হয়েছে"};
// Shown when none of the pasted or uploaded rows has a phone.
inline constexpr BilingualText noRowsWithPhone{"No rows with a phone number were found",
                                               "ফোন নম্বরসহ কোনো সারি পাওয়া যায়নি"};
inline constexpr BilingualText importComplete{"Import complete", "ইমপোর্ট সম্পন্ন"};
inline constexpr BilingualText readingFile{"Reading the file…", "ফাইল পড়া হচ্ছে…"};
// The heading over a preview of the first parsed rows.
inline constexpr BilingualText firstRows{"First rows", "প্রথম সারিগুলো"};
// %1: the number of rows left out.
inline constexpr BilingualText rowsLeftOut{"%1 rows left out:", "%1টি সারি বাদ পড়েছে:"};
// %1: the line number.
inline constexpr BilingualText lineNoPhone{"line %1: no phone number", "লাইন %1: ফোন নম্বর নেই"};
// %1: the line number, as with lineNoPhone above.
inline constexpr BilingualText lineControlCharacter{
    "line %1: holds characters that are not text (such as NUL)",
    "লাইন %1: লেখা নয় এমন অক্ষর আছে (যেমন NUL)"};
// %1: how many more lines.
inline constexpr BilingualText andMoreLines{"and %1 more", "আরও %1টি"};
// %1 added, %2 updated, %3 skipped.
inline constexpr BilingualText importCounts{"%1 added · %2 updated · %3 skipped",
                                            "%1 যোগ · %2 আপডেট · %3 বাদ"};

// The profile.
inline constexpr BilingualText customerProfile{"Customer profile", "কাস্টমার প্রোফাইল"};
// The profile's text for an id that finds no customer.
inline constexpr BilingualText customerNotFound{"Customer not found", "কাস্টমার পাওয়া যায়নি"};
inline constexpr BilingualText avgOrder{"Avg. order", "গড় অর্ডার"};
inline constexpr BilingualText last{"Last", "সর্বশেষ"};
inline constexpr BilingualText customerDues{"Customer Dues", "কাস্টমার বাকি"};
inline constexpr BilingualText outstanding{"Outstanding", "বকেয়া"};
inline constexpr BilingualText unpaidOrders{"Unpaid orders", "অপরিশোধিত অর্ডার"};
// The label of the settle action; settling is its text while the action is in progress.
inline constexpr BilingualText settle{"Settle", "পরিশোধ"};
inline constexpr BilingualText settling{"Settling…", "পরিশোধ হচ্ছে…"};
inline constexpr BilingualText noOutstandingDues{"No outstanding dues", "কোনো বকেয়া নেই"};
// Used with the two settle messages below.
inline constexpr BilingualText settleDues{"Settle dues", "বকেয়া পরিশোধ"};
// %1: the count, %2: the name.
inline constexpr BilingualText settleMessageOne{"Mark the %1 unpaid order for %2 as paid?",
                                                "%2-এর সব %1টি অপরিশোধিত অর্ডার পরিশোধিত হিসেবে "
                                                "চিহ্নিত করবেন?"};
// %1: the count, %2: the name, as with settleMessageOne above.
inline constexpr BilingualText settleMessage{"Mark all %1 unpaid orders for %2 as paid?",
                                             "%2-এর সব %1টি অপরিশোধিত অর্ডার পরিশোধিত হিসেবে "
                                             "চিহ্নিত করবেন?"};
inline constexpr BilingualText duesSettled{"Dues settled", "বকেয়া পরিশোধ হয়েছে"};
inline constexpr BilingualText nothingOutstanding{"nothing outstanding", "কোনো বকেয়া নেই"};
inline constexpr BilingualText orderHistory{"Order history", "অর্ডার ইতিহাস"};
// Goes with noOrderPermission, for a user without the right to see orders.
inline constexpr BilingualText noAccessToOrders{"No access to orders", "অর্ডারে প্রবেশাধিকার নেই"};
inline constexpr BilingualText noOrderPermission{
    "You do not have permission to view order history.", "অর্ডার ইতিহাস দেখার অনুমতি আপনার নেই।"};
// Goes with noOrdersPlaced, for a customer without orders.
inline constexpr BilingualText noOrdersYet{"No orders yet", "এখনও কোনো অর্ডার নেই"};
inline constexpr BilingualText noOrdersPlaced{"This customer has not placed any orders.",
                                              "এই কাস্টমার এখনও কোনো অর্ডার করেননি।"};

// Pointers to the entries, in their own order, which differs in places from the order of the
// declarations above.
inline constexpr const BilingualText *kEntries[] = {
    &customers,
    &directorySubtitle,
    &import,
    &importChangesStillHere,
    &addCustomer,
    &totalCustomers,
    &withEmail,
    &withPhone,
    &totalSpent,
    &searchCustomers,
    &noCustomersYet,
    &addYourFirstCustomer,
    &name,
    &phone,
    &email,
    &totalOrders,
    &loyaltyPoints,
    &orders,
    &joined,
    &guest,
    &ordersWord,
    &pts,
    &view,
    &deleteSelected,
    &areYouSure,
    &deleteWarning,
    &bulkDeleteWarning,
    &deletedCustomers,
    &summary,
    &demoCannotChangeCustomers,
    &noPermission,
    &editCustomer,
    &formSubtitle,
    &update,
    &customerNameHint,
    &dateOfBirth,
    &pickADate,
    &address,
    &addressHint,
    &validPhoneRequired,
    &customerAdded,
    &customerUpdated,
    &importCustomers,
    &importHelp,
    &uploadCsv,
    &orPasteBelow,
    &validRowsDetected,
    &noRowsWithPhone,
    &importComplete,
    &readingFile,
    &firstRows,
    &rowsLeftOut,
    &lineNoPhone,
    &lineControlCharacter,
    &andMoreLines,
    &importCounts,
    &customerProfile,
    &customerNotFound,
    &avgOrder,
    &last,
    &customerDues,
    &outstanding,
    &unpaidOrders,
    &settle,
    &settling,
    &noOutstandingDues,
    &settleDues,
    &duesSettled,
    &nothingOutstanding,
    &orderHistory,
    &noAccessToOrders,
    &noOrderPermission,
    &noOrdersYet,
    &noOrdersPlaced,
};

} // namespace kordal::CustomersText

namespace kordal {
// A read-only view of kEntries that does not copy the pointers.
inline std::span<const BilingualText *const> customersTextEntries() {
  return CustomersText::kEntries;
}
} // namespace kordal
