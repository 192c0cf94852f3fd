/*
 * Declares the fixed texts of the tables page and the table form as BilingualText constants, each
 * built from an English string followed by a Bengali one. Their addresses are gathered in
 * kEntries, and tablesTextEntries returns that array as a span, so code that needs the whole set
 * walks it instead of naming each constant.
 */
#pragma once
// The texts of the tables page and the table form. Texts shared with the branch and floor pages
// come from branches_texts.h and floors_texts.h, the common ones from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::TablesText {

// Being inline constexpr, each constant is one object with one address in every file that includes
// this header, which is what lets kEntries hold pointers to them. These first two are lower-case
// single words rather than sentence-case labels.
inline constexpr BilingualText tablesWord{"tables", "টেবিল"};
inline constexpr BilingualText availableWord{"available", "খালি"};
inline constexpr BilingualText boardView{"Board view", "বোর্ড ভিউ"};
inline constexpr BilingualText listView{"List view", "লিস্ট ভিউ"};
inline constexpr BilingualText addTable{"Add table", "টেবিল যোগ করুন"};
inline constexpr BilingualText editTable{"Edit table", "টেবিল সম্পাদনা করুন"};
inline constexpr BilingualText allFloors{"All floors", "সব ফ্লোর"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
// This title and the hint below it are a pair, as are noTablesYet and noTablesHint: the first pair
// says nothing matched the filters, the second that there are no tables at all, each followed by a
// line of advice.
inline constexpr BilingualText noMatch{"No tables match your filters",
                                       "আপনার ফিল্টারের সাথে কোনো টেবিল মেলেনি"};
inline constexpr BilingualText noMatchHint{"Try clearing a filter to see more tables.",
                                           "আরও টেবিল দেখতে একটি ফিল্টার মুছে দেখুন।"};
inline constexpr BilingualText resetFilters{"Reset filters", "ফিল্টার রিসেট"};
inline constexpr BilingualText noTablesYet{"No tables yet", "এখনও কোনো টেবিল নেই"};
inline constexpr BilingualText noTablesHint{
    "Add tables to build your floor plan and start seating guests.",
    "ফ্লোর প্ল্যান তৈরি ও অতিথি বসানো শুরু করতে টেবিল যোগ করুন।"};
inline constexpr BilingualText unassignedFloor{"Unassigned floor", "নির্ধারিত নয় এমন ফ্লোর"};
inline constexpr BilingualText actions{"Actions", "অ্যাকশন"};
inline constexpr BilingualText notBookable{"Not bookable", "বুকযোগ্য নয়"};
inline constexpr BilingualText setStatus{"Set status", "স্ট্যাটাস সেট করুন"};
// The trailing ellipsis is the single character U+2026, not three full stops, in both languages.
inline constexpr BilingualText searchTables{"Search tables…", "টেবিল খুঁজুন…"};
inline constexpr BilingualText seats{"seats", "আসন"};
// Adjacent string literals are joined by the compiler into one string, so each language's text
// here is a single message split only to keep the source lines short.
inline constexpr BilingualText demoCannotChangeTables{
    "The public demo cannot change tables. Sign in to your own restaurant to edit the floor "
    "plan.",
    "পাবলিক ডেমোতে টেবিল পরিবর্তন করা যায় না। ফ্লোর প্ল্যান সম্পাদনা করতে নিজের রেস্টুরেন্টে সাইন "
    "ইন করুন।"};
inline constexpr BilingualText statusUpdated{"Status updated", "স্ট্যাটাস আপডেট হয়েছে"};
inline constexpr BilingualText deleteWarning{"This permanently deletes the table.",
                                             "এটি টেবিলটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText formSubtitle{"A seat group guests can be assigned to or reserve.",
                                            "একটি আসন গ্রুপ যা অতিথিদের অর্পণ বা রিজার্ভ করা যায়।"};
inline constexpr BilingualText selectFloor{"Select a floor", "একটি ফ্লোর নির্বাচন করুন"};
inline constexpr BilingualText nameHint{"e.g. Window seat", "যেমন জানালার পাশের আসন"};
inline constexpr BilingualText tableNumber{"Table number", "টেবিল নম্বর"};
// This is the help line for tableNumber above; like bookableHelp and activeHelp it is a full
// sentence, unlike the short labels around it.
inline constexpr BilingualText tableNumberHelp{"Defaults to the name when empty.",
                                               "খালি থাকলে নামটি ডিফল্ট হয়।"};
inline constexpr BilingualText capacity{"Capacity", "ধারণক্ষমতা"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText minimumCharge{"Minimum charge", "ন্যূনতম চার্জ"};
// The example amount uses a comma for thousands and two decimal places, so the message shows the
// expected format rather than naming what was wrong with the input.
inline constexpr BilingualText chargeInvalid{"Enter the minimum charge as an amount, e.g. 1,500.00",
                                             "ন্যূনতম চার্জ টাকার অঙ্কে লিখুন, যেমন ১,৫০০.০০"};
inline constexpr BilingualText bookable{"Bookable", "বুকযোগ্য"};
inline constexpr BilingualText bookableHelp{"Guests can reserve this table.",
                                            "অতিথিরা এই টেবিল রিজার্ভ করতে পারে।"};
inline constexpr BilingualText activeHelp{"Inactive tables are hidden from the floor plan.",
                                          "নিষ্ক্রিয় টেবিল ফ্লোর প্ল্যান থেকে লুকানো থাকে।"};
inline constexpr BilingualText chooseFloor{"Please choose a floor", "অনুগ্রহ করে একটি ফ্লোর বাছুন"};
inline constexpr BilingualText tableCreated{"Table created", "টেবিল তৈরি হয়েছে"};
inline constexpr BilingualText tableUpdated{"Table updated", "টেবিল আপডেট হয়েছে"};
inline constexpr BilingualText qrCode{"QR code", "কিউআর কোড"};
inline constexpr BilingualText qrGuestsScan{"Guests scan this to order from their phone.",
                                            "অতিথিরা নিজেদের ফোন থেকে অর্ডার করতে এটি স্ক্যান করেন।"};
inline constexpr BilingualText orderingLink{"Ordering link", "অর্ডারের লিঙ্ক"};
inline constexpr BilingualText copy{"Copy", "কপি"};
inline constexpr BilingualText download{"Download", "ডাউনলোড"};
inline constexpr BilingualText linkCopied{"Link copied", "লিঙ্ক কপি হয়েছে"};
inline constexpr BilingualText downloadAllQr{"Download all QR codes", "সব কিউআর কোড ডাউনলোড"};
inline constexpr BilingualText qrNeedsAddress{
    "QR codes need the restaurant's web address from the server, and it could not be read.",
    "কিউআর কোডের জন্য সার্ভার থেকে রেস্টুরেন্টের ওয়েব ঠিকানা দরকার, কিন্তু তা পড়া যায়নি।"};
inline constexpr BilingualText scanToOrder{"Scan to order", "অর্ডার করতে স্ক্যান করুন"};

// A text is reachable through tablesTextEntries only if its address is listed here, and the list
// has its own order rather than that of the declarations above. The array can be constexpr because
// the address of an inline constexpr variable is a constant expression.
inline constexpr const BilingualText *kEntries[] = {
    &tablesWord,
    &availableWord,
    &boardView,
    &listView,
    &addTable,
    &editTable,
    &allFloors,
    &allStatuses,
    &noMatch,
    &noMatchHint,
    &resetFilters,
    &noTablesYet,
    &noTablesHint,
    &unassignedFloor,
    &actions,
    &notBookable,
    &setStatus,
    &searchTables,
    &seats,
    &demoCannotChangeTables,
    &statusUpdated,
    &deleteWarning,
    &formSubtitle,
    &selectFloor,
    &nameHint,
    &tableNumber,
    &tableNumberHelp,
    &capacity,
    &type,
    &status,
    &minimumCharge,
    &bookable,
    &bookableHelp,
    &activeHelp,
    &chooseFloor,
    &tableCreated,
    &qrNeedsAddress,
    &tableUpdated,
    &qrCode,
    &qrGuestsScan,
    &orderingLink,
    &copy,
    &download,
    &linkCopied,
    &scanToOrder,
    &chargeInvalid,
};

} // namespace kordal::TablesText

namespace kordal {
// The fixed-size array converts to a span of dynamic extent over the same storage, so nothing is
// copied and the span stays valid for the whole program.
inline std::span<const BilingualText *const> tablesTextEntries() { return TablesText::kEntries; }
} // namespace kordal
