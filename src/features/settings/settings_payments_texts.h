/*
 * Holds the English and Bengali wording for the labels, hints, messages and titles of the payment
 * methods list and form, the transfer sheet and the transactions page. Each text is a constexpr
 * BilingualText that callers hand to AppState::bilingual to get the string shown. kEntries points
 * at 48 of these constants in declaration order, and settingsPaymentsTextEntries exposes that
 * array as a span.
 */
#pragma once
// The texts of the payment methods page, the transfer sheet and the transactions page.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsPaymentsText {

// The methods page.
inline constexpr BilingualText methodsTitle{"Payment Methods", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText methodsSubtitle{"Accept cash, mobile wallets and cards",
                                               "নগদ, মোবাইল ওয়ালেট ও কার্ড গ্রহণ করুন"};
// Used as the transfer sheet's title and submit label, and passed twice to the transfer's confirm
// dialog.
inline constexpr BilingualText transfer{"Transfer", "ট্রান্সফার"};
inline constexpr BilingualText addPaymentMethod{"Add payment method", "পেমেন্ট পদ্ধতি যোগ করুন"};
inline constexpr BilingualText editMethod{"Edit payment method", "পেমেন্ট পদ্ধতি সম্পাদনা করুন"};
inline constexpr BilingualText quickAdd{"Quick add for Bangladesh", "বাংলাদেশের জন্য দ্রুত যোগ করুন"};
inline constexpr BilingualText searchMethods{"Search payment methods", "পেমেন্ট পদ্ধতি খুঁজুন"};
inline constexpr BilingualText noMethods{"No payment methods yet", "এখনো কোনো পেমেন্ট পদ্ধতি নেই"};
inline constexpr BilingualText noMethodsMessage{
    "Add bKash, Nagad, Cash or Card to start accepting payments.",
    "পেমেন্ট নেওয়া শুরু করতে bKash, Nagad, নগদ বা কার্ড যোগ করুন।"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText accountNumber{"Account number", "অ্যাকাউন্ট নম্বর"};
inline constexpr BilingualText balance{"Balance", "ব্যালেন্স"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText viewTransactions{"View transactions", "লেনদেন দেখুন"};
inline constexpr BilingualText activate{"Activate", "সক্রিয় করুন"};
inline constexpr BilingualText deactivate{"Deactivate", "নিষ্ক্রিয় করুন"};

// The method form.
inline constexpr BilingualText formSubtitle{"Configure how customers pay",
                                            "গ্রাহকেরা কীভাবে পেমেন্ট করবেন তা ঠিক করুন"};
inline constexpr BilingualText updateText{"Update", "আপডেট করুন"};
inline constexpr BilingualText nameHint{"e.g. bKash", "যেমন bKash"};
inline constexpr BilingualText accountHelp{"Merchant / wallet number (optional)",
                                           "মার্চেন্ট / ওয়ালেট নম্বর (ঐচ্ছিক)"};
inline constexpr BilingualText activeLine{"Available at checkout and POS",
                                          "চেকআউট ও POS-এ পাওয়া যাবে"};
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};
inline constexpr BilingualText methodCreated{"Payment method created", "পেমেন্ট পদ্ধতি তৈরি হয়েছে"};
inline constexpr BilingualText methodUpdated{"Payment method updated", "পেমেন্ট পদ্ধতি আপডেট হয়েছে"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteMethod{"Delete this payment method?",
                                            "এই পেমেন্ট পদ্ধতি মুছবেন?"};

// The transfer sheet.
inline constexpr BilingualText transferSubtitle{
    "Move money between payment methods. The processing fee is charged on the source method.",
    "পেমেন্ট পদ্ধতিগুলোর মধ্যে টাকা সরান। প্রসেসিং ফি উৎস পদ্ধতি থেকে কাটা হয়।"};
// Other pages render "From", "To" and "Method" as a range or as "মাধ্যম"; these are the
// transfer's and the transactions' own (not in kEntries), as are the two "Select method" hints.
inline constexpr BilingualText from{"From", "থেকে"};
inline constexpr BilingualText to{"To", "যেখানে"};
// selectFrom and selectTo share the English text and differ only in Bengali. They are the
// placeholders of the From select and the To select.
inline constexpr BilingualText selectFrom{"Select method", "পাঠানোর পদ্ধতি বাছুন"};
inline constexpr BilingualText selectTo{"Select method", "পাওয়ার পদ্ধতি বাছুন"};
// The transfer sheet appends " (৳)" to this label and to processingFee.
inline constexpr BilingualText amount{"Amount", "পরিমাণ"};
inline constexpr BilingualText processingFee{"Processing fee", "প্রসেসিং ফি"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText notesHint{"e.g. cash deposited to bKash (optional)",
                                         "যেমন bKash-এ নগদ জমা (ঐচ্ছিক)"};
// The transfer snack shows this text, then " · ", then the formatted amount.
inline constexpr BilingualText transferRecorded{"Transfer recorded", "ট্রান্সফার রেকর্ড হয়েছে"};

// The transactions page.
inline constexpr BilingualText transactions{"Transactions", "লেনদেন"};
inline constexpr BilingualText transactionsSubtitle{
    "All money in and out of this method: orders, expenses, salaries, PO bills and transfers.",
    "এই পদ্ধতির সব জমা ও খরচ: অর্ডার, খরচ, বেতন, PO বিল ও ট্রান্সফার।"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText totalIn{"In", "জমা"};
inline constexpr BilingualText totalOut{"Out", "খরচ"};
inline constexpr BilingualText searchTransactions{"Search transactions", "লেনদেন খুঁজুন"};
inline constexpr BilingualText allTypes{"All types", "সব ধরন"};
inline constexpr BilingualText noTransactions{"No transactions yet", "এখনো কোনো লেনদেন নেই"};
inline constexpr BilingualText noTransactionsMessage{
    "No transactions yet. New payments will show up here.",
    "এখনো কোনো লেনদেন নেই। নতুন পেমেন্ট এখানে দেখা যাবে।"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText method{"Method", "পদ্ধতি"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText fee{"Fee", "ফি"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};

// Holds pointers rather than copies, so each entry refers to the constant above. The order follows
// the declarations, with five texts left out.
inline constexpr const BilingualText *kEntries[] = {
    &methodsTitle,
    &methodsSubtitle,
    &transfer,
    &addPaymentMethod,
    &editMethod,
    &quickAdd,
    &searchMethods,
    &noMethods,
    &noMethodsMessage,
    &name,
    &type,
    &accountNumber,
    &balance,
    &status,
    &active,
    &inactive,
    &viewTransactions,
    &activate,
    &deactivate,
    &formSubtitle,
    &updateText,
    &nameHint,
    &accountHelp,
    &activeLine,
    &fieldRequired,
    &methodCreated,
    &methodUpdated,
    &areYouSure,
    &deleteMethod,
    &transferSubtitle,
    &amount,
    &processingFee,
    &notes,
    &notesHint,
    &transferRecorded,
    &transactions,
    &transactionsSubtitle,
    &exportCsv,
    &totalIn,
    &totalOut,
    &searchTransactions,
    &allTypes,
    &noTransactions,
    &noTransactionsMessage,
    &date,
    &description,
    &fee,
    &summary,
};

} // namespace kordal::SettingsPaymentsText

namespace kordal {

// Every text of the payment methods, transfer and transactions pages.
inline std::span<const BilingualText *const> settingsPaymentsTextEntries() {
  // The array converts to a span over its 48 pointers, so a new text shows up here only after it
  // is added to kEntries.
  return SettingsPaymentsText::kEntries;
}

} // namespace kordal
