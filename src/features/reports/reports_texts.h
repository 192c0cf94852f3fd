/*
 * Holds the English and Bengali renderings of the reports screens' texts as constexpr
 * BilingualText constants, grouped by where they show. kEntries gathers pointers to most of them,
 * and reportsTextEntries hands that array out as a span. Constants such as save, summary, due,
 * topSellingItems and unassigned are not in kEntries.
 */
#pragma once
// The texts of the reports list, the report page and the report views. Common texts (Refresh,
// Print, Clear, Cancel) come from src/ui/ui_texts.h. "%1" stands for a number, a path, an age or
// a filter text.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ReportsText {

// The reports list.
inline constexpr BilingualText reports{"Reports", "রিপোর্ট"};
inline constexpr BilingualText cachesOnItsOwn{
    "Each report caches on its own the first time you open it online.",
    "প্রতিটি রিপোর্ট প্রথমবার অনলাইনে খুললে আলাদাভাবে ক্যাশ হয়।"};

// The report page.
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText openingCash{"Opening cash", "শুরুর ক্যাশ"};
inline constexpr BilingualText offlineBanner{"Offline · showing the last saved restaurant snapshot",
                                             "অফলাইন · সর্বশেষ সেভ করা রেস্টুরেন্ট ডেটা দেখানো হচ্ছে"};
inline constexpr BilingualText savedSnapshot{"Saved snapshot · %1", "সেভ করা স্ন্যাপশট · %1"};
inline constexpr BilingualText justNow{"just now", "এইমাত্র"};
// minutesAgo, hoursAgo and daysAgo each take a whole count in %1; for example, 5 gives "5 min
// ago".
inline constexpr BilingualText minutesAgo{"%1 min ago", "%1 মিনিট আগে"};
inline constexpr BilingualText hoursAgo{"%1 h ago", "%1 ঘণ্টা আগে"};
inline constexpr BilingualText daysAgo{"%1 d ago", "%1 দিন আগে"};
// connectOnce covers a report with no saved copy at all, while savedForOtherDates covers one saved
// only for dates other than those asked for.
inline constexpr BilingualText connectOnce{
    "Connect once to save this report for offline use.",
    "অফলাইনে দেখার জন্য একবার ইন্টারনেটে সংযুক্ত হয়ে রিপোর্টটি খুলুন।"};
inline constexpr BilingualText savedForOtherDates{
    "Saved for other dates — connect to load these dates.",
    "অন্য তারিখের জন্য সেভ করা — এই তারিখ দেখতে ইন্টারনেটে সংযুক্ত হন।"};
inline constexpr BilingualText noDataAvailable{"No data available", "কোনো ডেটা নেই"};
inline constexpr BilingualText today{"Today", "আজ"};
inline constexpr BilingualText yesterday{"Yesterday", "গতকাল"};
inline constexpr BilingualText thisWeek{"This week", "এই সপ্তাহ"};
inline constexpr BilingualText thisMonth{"This month", "এই মাস"};
inline constexpr BilingualText lastMonth{"Last month", "গত মাস"};
inline constexpr BilingualText thisYear{"This year", "এই বছর"};
inline constexpr BilingualText from{"From", "শুরু"};
inline constexpr BilingualText to{"To", "শেষ"};
inline constexpr BilingualText filterRows{"Filter rows — name, method, status…",
                                          "সারি ফিল্টার করুন — নাম, মাধ্যম, স্ট্যাটাস…"};
// The row filter narrows only the table rows while the totals keep covering the whole period. A
// filtered table's rows therefore need not add up to the totals above it.
inline constexpr BilingualText filteringRows{
    "Filtering table rows. The totals above still cover the whole period.",
    "টেবিলের সারি ফিল্টার হচ্ছে। উপরের মোট হিসাব পুরো সময়ের।"};
inline constexpr BilingualText cashWhenDayBegan{"Cash in the drawer when the day began",
                                                "দিনের শুরুতে ড্রয়ারে থাকা ক্যাশ"};
inline constexpr BilingualText amountTaka{"Amount (৳)", "পরিমাণ (৳)"};
inline constexpr BilingualText noteOptional{"Note (optional)", "নোট (ঐচ্ছিক)"};
// The report page's own rendering; the kit's Save reads "সংরক্ষণ".
inline constexpr BilingualText save{"Save", "সেভ করুন"};
// Opening cash allows 0, unlike OutletCashText::amountAboveZero for payouts, which asks for more
// than 0.
inline constexpr BilingualText enterOpeningCash{"Enter the opening cash — 0 or more",
                                                "শুরুর ক্যাশ লিখুন — ০ বা তার বেশি"};
// The reports' own renderings of "Summary", "Due" and "Unassigned" (other screens read
// "সারাংশ", "বাকি" and "নির্ধারিত নয়"); kept out of kEntries.
inline constexpr BilingualText summary{"Summary", "সারসংক্ষেপ"};
inline constexpr BilingualText liveSnapshot{"Live snapshot", "লাইভ স্ন্যাপশট"};
// %1 takes the filter text after a colon in both renderings.
inline constexpr BilingualText filterLine{"Filter: %1", "ফিল্টার: %1"};
inline constexpr BilingualText savedTo{"Saved to %1", "%1 -এ সেভ হয়েছে"};
inline constexpr BilingualText actions{"Actions", "অ্যাকশন"};
// The 300 is written into both renderings, and only %1, the total row count, is filled in. A
// different row limit means editing both strings.
inline constexpr BilingualText firstRowsShown{"Showing the first 300 of %1 rows.",
                                              "%1টির মধ্যে প্রথম 300টি সারি দেখানো হচ্ছে।"};

// The report views.
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText orders{"Orders", "অর্ডার"};
inline constexpr BilingualText count{"Count", "সংখ্যা"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText billed{"Billed", "বিল করা"};
inline constexpr BilingualText invoicedThisPeriod{"Invoiced this period", "এই সময়ে বিল করা হয়েছে"};
// Shares its English with OutletCashText::collected but not its Bengali. Code that sees both
// namespaces must qualify which one it means.
inline constexpr BilingualText collected{"Collected", "আদায়"};
inline constexpr BilingualText moneyActuallyTaken{"Money actually taken", "বাস্তবে যত টাকা এসেছে"};
inline constexpr BilingualText due{"Due", "বকেয়া"};
inline constexpr BilingualText everythingSettled{"Everything is settled", "সব পরিশোধিত"};
// %1 is a count; for example, 3 gives "3 unpaid".
inline constexpr BilingualText unpaid{"%1 unpaid", "%1টি অপরিশোধিত"};
inline constexpr BilingualText avgOrderValue{"Avg order value", "গড় অর্ডার মূল্য"};
inline constexpr BilingualText dailySales{"Daily sales", "দৈনিক বিক্রয়"};
inline constexpr BilingualText salesByOrderType{"Sales by order type", "অর্ডারের ধরন অনুযায়ী বিক্রয়"};
inline constexpr BilingualText orderType{"Order type", "অর্ডারের ধরন"};
inline constexpr BilingualText salesByPaymentMethod{"Sales by payment method",
                                                    "পেমেন্ট মাধ্যম অনুযায়ী বিক্রয়"};
inline constexpr BilingualText method{"Method", "মাধ্যম"};
// The reports' rendering (the dashboard reads "সর্বাধিক বিক্রিত আইটেম"); kept out of kEntries.
inline constexpr BilingualText topSellingItems{"Top selling items", "সর্বাধিক বিক্রীত আইটেম"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText quantity{"Quantity", "পরিমাণ"};
inline constexpr BilingualText revenue{"Revenue", "আয়"};
inline constexpr BilingualText deliveryChannels{"Delivery channels", "ডেলিভারি চ্যানেল"};
inline constexpr BilingualText channel{"Channel", "চ্যানেল"};
inline constexpr BilingualText payFirstVsLater{"Pay first vs pay later",
                                               "আগে পেমেন্ট বনাম পরে পেমেন্ট"};
inline constexpr BilingualText payFirstVsLaterByOutlet{"Pay first vs pay later by outlet",
                                                       "আউটলেট অনুযায়ী আগে পেমেন্ট বনাম পরে পেমেন্ট"};
// Explains that the split follows each outlet's current order flow. Past orders therefore move
// between the Pay first and Pay later columns when an outlet's setup changes.
inline constexpr BilingualText payModesNote{
    "Sales split by the order flow of the outlet that took the order. An outlet's order flow is "
    "read from its current setup, so changing it also moves that outlet's past orders to the "
    "other column.",
    "যে আউটলেট অর্ডার নিয়েছে তার অর্ডার প্রবাহ অনুযায়ী বিক্রয় ভাগ করা। আউটলেটের অর্ডার প্রবাহ "
    "তার বর্তমান সেটআপ থেকে পড়া হয়, তাই এটি বদলালে সেই আউটলেটের আগের অর্ডারও অন্য কলামে চলে "
    "যায়।"};
inline constexpr BilingualText orderFlow{"Order flow", "অর্ডার প্রবাহ"};
inline constexpr BilingualText share{"Share", "অংশ"};
inline constexpr BilingualText outlet{"Outlet", "আউটলেট"};
inline constexpr BilingualText payFirst{"Pay first", "আগে পেমেন্ট"};
inline constexpr BilingualText payLater{"Pay later", "পরে পেমেন্ট"};
inline constexpr BilingualText notConfigured{"Not configured", "সেট করা নেই"};
inline constexpr BilingualText unassigned{"Unassigned", "অনির্ধারিত"};
inline constexpr BilingualText sharedStore{"Shared store", "শেয়ার্ড স্টোর"};

// The printed report.
inline constexpr BilingualText generatedOn{"Generated on %1", "তৈরি হয়েছে %1"};
inline constexpr BilingualText printingNotSupported{
    "Printing reports is not supported on this PC yet.",
    "এই কম্পিউটারে এখনো রিপোর্ট প্রিন্ট করা যায় না।"};
// Concerns a single part of a report rather than the whole, so a report that spans several pages
// can still fail on one tall part.
inline constexpr BilingualText blockTallerThanPage{
    "A part of this report is taller than a page and cannot be printed.",
    "এই রিপোর্টের একটি অংশ এক পৃষ্ঠার চেয়ে লম্বা, তাই প্রিন্ট করা যায় না।"};

// Lists pointers in declaration order, leaving out save, summary, due, topSellingItems and
// unassigned. As an inline constexpr array it has one definition across all files that include the
// header, so every call to reportsTextEntries sees the same storage.
inline constexpr const BilingualText *kEntries[] = {
    &reports,
    &cachesOnItsOwn,
    &exportCsv,
    &openingCash,
    &offlineBanner,
    &savedSnapshot,
    &justNow,
    &minutesAgo,
    &hoursAgo,
    &daysAgo,
    &connectOnce,
    &savedForOtherDates,
    &noDataAvailable,
    &today,
    &yesterday,
    &thisWeek,
    &thisMonth,
    &lastMonth,
    &thisYear,
    &from,
    &to,
    &filterRows,
    &filteringRows,
    &cashWhenDayBegan,
    &amountTaka,
    &noteOptional,
    &enterOpeningCash,
    &liveSnapshot,
    &filterLine,
    &savedTo,
    &actions,
    &firstRowsShown,
    &date,
    &orders,
    &count,
    &total,
    &billed,
    &invoicedThisPeriod,
    &collected,
    &moneyActuallyTaken,
    &everythingSettled,
    &unpaid,
    &avgOrderValue,
    &dailySales,
    &salesByOrderType,
    &orderType,
    &salesByPaymentMethod,
    &method,
    &item,
    &quantity,
    &revenue,
    &deliveryChannels,
    &channel,
    &payFirstVsLater,
    &payFirstVsLaterByOutlet,
    &payModesNote,
    &orderFlow,
    &share,
    &outlet,
    &payFirst,
    &payLater,
    &notConfigured,
    &sharedStore,
    &generatedOn,
    &printingNotSupported,
    &blockTallerThanPage,
};

} // namespace kordal::ReportsText

namespace kordal {
// Returns a span over kEntries without copying. Its size follows the array, so an added entry
// needs no change here.
inline std::span<const BilingualText *const> reportsTextEntries() { return ReportsText::kEntries; }
} // namespace kordal
