/*
 * Holds the English and Bengali renderings of the outlet cash texts as constexpr BilingualText
 * constants, grouped by the screen that shows them. kEntries gathers pointers to most of them, and
 * outletCashTextEntries hands that array out as a span. A few constants are left off the array,
 * each marked where it is declared. A new text that should be reached through the span needs both
 * a constant here and an entry in kEntries.
 */
#pragma once
// The texts of the outlet cash views, opening cash, the outlet reports and outlet payouts.
// "%1" and "%2" stand for amounts, names, dates and counts.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::OutletCashText {

// The cash views.
inline constexpr BilingualText cashSettlementToday{"Cash & settlement — today",
                                                   "ক্যাশ ও সেটেলমেন্ট — আজ"};
// Adds a %1 after a middle dot to the cashSettlementToday heading; both renderings keep the filler
// at the very end.
inline constexpr BilingualText cashSettlementTodayOn{"Cash & settlement — today · %1",
                                                     "ক্যাশ ও সেটেলমেন্ট — আজ · %1"};
inline constexpr BilingualText cashInDrawerToday{"Cash in drawer — today", "ড্রয়ারের ক্যাশ — আজ"};
inline constexpr BilingualText eachDrawer{"What each drawer should hold now, and who owes whom",
                                          "প্রতিটি ড্রয়ারে এখন কত থাকার কথা, আর কে কাকে কত দেবে"};
inline constexpr BilingualText theDrawer{"What the drawer should hold now",
                                         "ড্রয়ারে এখন কত থাকার কথা"};
// Repeats eachDrawer's sentence and adds a pointer to the Outstanding table, whose heading is the
// outstanding text below. An edit to one of these wordings should be carried to the others so they
// still read alike.
inline constexpr BilingualText eachDrawerSettle{
    "What each drawer should hold now, and who owes whom. Settle a balance from the Outstanding "
    "table below.",
    "প্রতিটি ড্রয়ারে এখন কত থাকার কথা, আর কে কাকে কত দেবে। নিচের বকেয়া টেবিল থেকে পরিশোধ করুন।"};
inline constexpr BilingualText settlement{"Settlement", "সেটেলমেন্ট"};
inline constexpr BilingualText opened{"Opened", "শুরুর ক্যাশ"};
inline constexpr BilingualText notSet{"Not set", "সেট করা হয়নি"};
inline constexpr BilingualText set{"Set", "সেট করুন"};
inline constexpr BilingualText cashTaken{"Cash taken", "ক্যাশ গ্রহণ"};
inline constexpr BilingualText paidOut{"Paid out", "প্রদান"};
inline constexpr BilingualText received{"Received", "প্রাপ্ত"};
inline constexpr BilingualText drawerNow{"Drawer now", "ড্রয়ারে এখন"};
// The block's label of the same figure; kept out of kEntries.
inline constexpr BilingualText drawerNowLabel{"Drawer now", "ড্রয়ারে এখন থাকার কথা"};
inline constexpr BilingualText toReceive{"To receive", "পাবেন"};
inline constexpr BilingualText toPay{"To pay", "দেবেন"};
// %1 the amount, %2 the outlet.
inline constexpr BilingualText receiveFrom{"Receive %1 from %2", "%2 থেকে %1 পাবেন"};
// Uses the same placeholders as receiveFrom: %1 the amount, %2 the outlet. In both Bengali
// renderings %2 comes first, so the fillers must go in by number, not by position. For example, an
// amount of 500 and an outlet named North read "Pay 500 to North" in English, with North first in
// Bengali.
inline constexpr BilingualText payTo{"Pay %1 to %2", "%2-কে %1 দিতে হবে"};
inline constexpr BilingualText nothingToReceiveOrPay{"Nothing to receive or pay",
                                                     "কোনো পাওনা বা দেনা নেই"};
inline constexpr BilingualText expensesNotPerOutlet{
    "Expenses paid from a drawer are not recorded per outlet, so they are not taken off here.",
    "ড্রয়ার থেকে দেওয়া খরচ আউটলেট অনুযায়ী রাখা হয় না, তাই এখানে বাদ দেওয়া হয়নি।"};

// Opening cash.
inline constexpr BilingualText setOpeningCash{"Set opening cash", "শুরুর ক্যাশ সেট করুন"};
// %1 is an outlet name, and the possessive is already attached to it in both renderings, so the
// filler should be the bare name.
inline constexpr BilingualText cashInOutletDrawer{"Cash in %1's drawer when today began",
                                                  "আজ দিনের শুরুতে %1-এর ড্রয়ারে যত ক্যাশ ছিল"};
inline constexpr BilingualText openingCashSaved{"Opening cash saved", "শুরুর ক্যাশ সেভ হয়েছে"};
inline constexpr BilingualText demoLock{"Have a look around — saving is switched off in the demo.",
                                        "ঘুরে দেখুন — ডেমোতে সংরক্ষণ করা যায় না।"};
// %1 is a permission's name and sits inside escaped double quotes in both renderings, so the
// filler should not bring quotes of its own.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The outlet reports.
inline constexpr BilingualText multiOutletOff{"Multi-outlet mode is off", "মাল্টি-আউটলেট মোড বন্ধ"};
// The Settings → Outlets path is written into both renderings of this text and of
// settlementOffMessage, so renaming that place means editing all four strings.
inline constexpr BilingualText revenueOffMessage{
    "Every sale is counted once, for the restaurant as a whole. Turn multi-outlet mode on in "
    "Settings → Outlets to track whose dishes were sold, who took the money, and what each "
    "outlet owes the others.",
    "প্রতিটি বিক্রয় পুরো রেস্টুরেন্টের জন্য একবারই গণনা হচ্ছে। কার খাবার বিক্রি হলো, কে টাকা নিল এবং "
    "কোন আউটলেট কাকে কত দেবে তা দেখতে সেটিংস → আউটলেট থেকে মাল্টি-আউটলেট মোড চালু করুন।"};
inline constexpr BilingualText settlementOffMessage{
    "Turn on multi-outlet mode in Settings → Outlets, then map each kitchen to its outlet. Until "
    "then every sale belongs to the outlet that took the order and nobody owes anybody.",
    "সেটিংস → আউটলেট থেকে মাল্টি-আউটলেট মোড চালু করুন, তারপর প্রতিটি কিচেনকে তার আউটলেটের সাথে "
    "যুক্ত করুন। ততক্ষণ প্রতিটি বিক্রয় যে আউটলেট অর্ডার নিয়েছে তারই, কারও কাছে কারও পাওনা নেই।"};
// The four totals below come as a label and a one-line hint, in pairs: ownSalesTotal with
// ownSalesHint, collectedTotal with collectedHint, payableTotal with payableHint and
// receivableTotal with receivableHint.
inline constexpr BilingualText ownSalesTotal{"Own sales total", "নিজস্ব বিক্রয় মোট"};
inline constexpr BilingualText ownSalesHint{"Billed value of each outlet's own dishes",
                                            "প্রতিটি আউটলেটের নিজস্ব খাবারের বিলকৃত মূল্য"};
inline constexpr BilingualText collectedTotal{"Collected total", "সংগৃহীত মোট"};
inline constexpr BilingualText collectedHint{"Money taken at the outlets' own tills",
                                             "আউটলেটগুলোর নিজস্ব ক্যাশে নেওয়া টাকা"};
inline constexpr BilingualText payableTotal{"Payable total", "প্রদেয় মোট"};
inline constexpr BilingualText payableHint{"Held for another outlet's dishes",
                                           "অন্য আউটলেটের খাবারের জন্য রাখা"};
inline constexpr BilingualText receivableTotal{"Receivable total", "প্রাপ্য মোট"};
inline constexpr BilingualText receivableHint{"Held by another outlet, still to come in",
                                              "অন্য আউটলেটের কাছে রাখা, এখনো আসেনি"};
inline constexpr BilingualText byOutlet{"By outlet", "আউটলেট অনুযায়ী"};
// itemValueNote and proportionalNote describe the two ways of splitting a bill between owner
// outlets. itemValueBasis and proportionalBasis further down name the same two ways in shorter
// form, so the two pairs should stay in step.
inline constexpr BilingualText itemValueNote{
    "Each outlet is credited with its own line value; the outlet that took the money keeps the "
    "rest.",
    "প্রতিটি আউটলেট তার নিজের লাইনের মূল্য পায়; যে আউটলেট টাকা নিয়েছে সে বাকিটা রাখে।"};
inline constexpr BilingualText proportionalNote{
    "Discounts, service charge and VAT are split between the owners in proportion to their line "
    "values.",
    "ছাড়, সার্ভিস চার্জ ও ভ্যাট মালিকদের মধ্যে তাদের লাইনের মূল্যের অনুপাতে ভাগ হয়।"};
inline constexpr BilingualText ownSales{"Own sales", "নিজস্ব বিক্রয়"};
// The outlet reports' rendering (the sales report reads "আদায়"); kept out of kEntries.
inline constexpr BilingualText collected{"Collected", "সংগৃহীত"};
inline constexpr BilingualText payableToOthers{"Payable to others", "অন্যদের প্রদেয়"};
inline constexpr BilingualText receivableFromOthers{"Receivable from others", "অন্যদের থেকে প্রাপ্য"};
inline constexpr BilingualText netPayable{"Net payable", "নিট প্রদেয়"};
inline constexpr BilingualText netReceivable{"Net receivable", "নিট প্রাপ্য"};
inline constexpr BilingualText whoOwesWhom{"Who owes whom", "কে কাকে দেবে"};
// Defines the outstanding figure as money taken for another outlet's dishes minus what was already
// handed over. For example, 1,200 collected for another outlet with 500 handed over leaves 700.
inline constexpr BilingualText whoOwesWhomNote{
    "Money one outlet took at its till for another outlet's dishes, less what has already been "
    "handed over",
    "এক আউটলেট অন্য আউটলেটের খাবারের জন্য নিজের ক্যাশে যে টাকা নিয়েছে, ইতিমধ্যে হস্তান্তর করা অংশ বাদে"};
inline constexpr BilingualText collectedBy{"Collected by", "টাকা নিয়েছে"};
inline constexpr BilingualText owedTo{"Owed to", "পাবে"};
inline constexpr BilingualText owed{"Owed", "প্রদেয়"};
inline constexpr BilingualText settled{"Settled", "পরিশোধিত"};
inline constexpr BilingualText outstanding{"Outstanding", "বকেয়া"};
inline constexpr BilingualText ageDays{"Age (days)", "বয়স (দিন)"};
inline constexpr BilingualText wholeDishSoldWhere{"Whose dish, sold where",
                                                  "কার খাবার, কোথায় বিক্রি"};
// Warns that this table and By outlet show the same money grouped two ways. A reader who sums both
// would count every sale twice.
inline constexpr BilingualText matrixNote{
    "The same money as By outlet above, grouped by the counter that took the order — never add "
    "the two together.",
    "উপরের আউটলেট অনুযায়ী টেবিলের একই টাকা, যে কাউন্টার অর্ডার নিয়েছে সে অনুযায়ী সাজানো — দুটো কখনো যোগ "
    "করবেন না।"};
inline constexpr BilingualText ownerOutlet{"Owner outlet", "মালিক আউটলেট"};
inline constexpr BilingualText soldFrom{"Sold from", "বিক্রি হয়েছে"};
inline constexpr BilingualText billedValue{"Billed value", "বিলকৃত মূল্য"};
inline constexpr BilingualText fromToOutlet{"From outlet → To outlet", "যে আউটলেট → যাকে"};
inline constexpr BilingualText stillToHandOver{"Still to be handed over", "এখনো হস্তান্তর করা বাকি"};
// owedInRange follows the chosen dates, as its hint says, while settledToDate is worded as a
// running figure up to now, so the two cover different spans.
inline constexpr BilingualText owedInRange{"Owed in range", "এই সময়ের প্রদেয়"};
inline constexpr BilingualText owedInRangeHint{"Collected for another outlet in these dates",
                                               "এই তারিখগুলোতে অন্য আউটলেটের জন্য সংগ্রহ করা"};
inline constexpr BilingualText settledToDate{"Settled to date", "এ পর্যন্ত পরিশোধিত"};
// The English differs between one payout and several, while the Bengali is the same in both, since
// the count in %1 carries the number. For example, 3 gives "3 payouts recorded".
inline constexpr BilingualText onePayoutRecorded{"%1 payout recorded", "%1টি পেআউট রেকর্ড হয়েছে"};
inline constexpr BilingualText payoutsRecorded{"%1 payouts recorded", "%1টি পেআউট রেকর্ড হয়েছে"};
inline constexpr BilingualText outletPairs{"Outlet pairs", "আউটলেট জোড়া"};
inline constexpr BilingualText outletPairsHint{"Collector → owner with a balance",
                                               "ব্যালান্স থাকা সংগ্রাহক → মালিক"};
// These basis lines fill %1 of balanceSince below. That sentence adds its own full stop after %1,
// so neither basis line ends with one.
inline constexpr BilingualText itemValueBasis{
    "Split by item value — the collector keeps the rest of the bill",
    "আইটেমের মূল্য অনুযায়ী ভাগ — বিলের বাকিটা সংগ্রাহক রাখে"};
inline constexpr BilingualText proportionalBasis{
    "Proportional split — every owner takes its share of everything collected",
    "আনুপাতিক ভাগ — সংগৃহীত সবকিছুর নিজের অংশ প্রতিটি মালিক পায়"};
// %1 the basis note, %2 the date.
inline constexpr BilingualText balanceSince{
    "%1. Balance counts orders since %2, whatever the dates above.",
    "%1। ব্যালান্সে %2 থেকে সব অর্ডার ধরা হয়, উপরের তারিখ যা-ই হোক।"};
inline constexpr BilingualText age{"Age", "বয়স"};
// The suffix is a bare d in English and a whole word in Bengali; a count of 4 gives "4d" in
// English.
inline constexpr BilingualText ageInDays{"%1d", "%1 দিন"};
// The same text labels the Settle row action built in outletReportContent.
inline constexpr BilingualText settle{"Settle", "পরিশোধ"};
inline constexpr BilingualText settlementHistory{"Settlement history", "সেটেলমেন্ট ইতিহাস"};
inline constexpr BilingualText payoutsAlreadyMade{"Payouts already made between outlets",
                                                  "আউটলেটগুলোর মধ্যে ইতিমধ্যে করা পেআউট"};
inline constexpr BilingualText amount{"Amount", "পরিমাণ"};
inline constexpr BilingualText coversUpTo{"Covers up to", "যে তারিখ পর্যন্ত"};
inline constexpr BilingualText note{"Note", "নোট"};
inline constexpr BilingualText recordedBy{"Recorded by", "রেকর্ড করেছেন"};

// Outlet payouts.
inline constexpr BilingualText recordMoney{"Record money %1 handed over to %2.",
                                           "%1 থেকে %2-কে হস্তান্তর করা টাকা রেকর্ড করুন।"};
inline constexpr BilingualText recordPayout{"Record payout", "পেআউট রেকর্ড করুন"};
inline constexpr BilingualText record{"Record", "রেকর্ড"};
inline constexpr BilingualText mapToRealOutlet{
    "Map these sales to a real outlet before recording a payout.",
    "পেআউট রেকর্ড করার আগে এই বিক্রয়গুলো একটি প্রকৃত আউটলেটের সাথে যুক্ত করুন।"};
inline constexpr BilingualText coversOrdersUpTo{"Covers orders up to", "যে তারিখ পর্যন্ত অর্ডার"};
inline constexpr BilingualText pickADate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText optionalOwnRecords{"Optional — for your own records.",
                                                  "ঐচ্ছিক — আপনার নিজের হিসাবের জন্য।"};
inline constexpr BilingualText noteHint{"Cash handed to the counter manager",
                                        "কাউন্টার ম্যানেজারকে নগদ হস্তান্তর"};
// The payout sheet's rendering (the orders screens read "০-এর বেশি পরিমাণ দিন"); kept out of
// kEntries.
inline constexpr BilingualText amountAboveZero{"Enter an amount greater than 0",
                                               "০-এর বেশি পরিমাণ লিখুন"};
inline constexpr BilingualText payoutRecorded{"Payout recorded", "পেআউট রেকর্ড হয়েছে"};
inline constexpr BilingualText removePayout{"Remove this payout?", "এই পেআউট মুছবেন?"};
inline constexpr BilingualText balanceBack{"The balance goes back to outstanding.",
                                           "ব্যালান্সটি আবার বকেয়ায় ফিরে যাবে।"};
inline constexpr BilingualText payoutRemoved{"Payout removed", "পেআউট মুছে ফেলা হয়েছে"};

// Lists pointers to the texts in declaration order, leaving out collected, drawerNowLabel and
// amountAboveZero. As an inline constexpr array it has one definition shared by every file that
// includes this header, so the span always views the same storage. Pointers to other inline
// constexpr constants are constant addresses, which is what lets the array itself be constexpr.
inline constexpr const BilingualText *kEntries[] = {
    &cashSettlementToday,
    &cashSettlementTodayOn,
    &cashInDrawerToday,
    &eachDrawer,
    &theDrawer,
    &eachDrawerSettle,
    &settlement,
    &opened,
    &notSet,
    &set,
    &cashTaken,
    &paidOut,
    &received,
    &drawerNow,
    &toReceive,
    &toPay,
    &receiveFrom,
    &payTo,
    &nothingToReceiveOrPay,
    &expensesNotPerOutlet,
    &setOpeningCash,
    &cashInOutletDrawer,
    &openingCashSaved,
    &demoLock,
    &noPermission,
    &multiOutletOff,
    &revenueOffMessage,
    &settlementOffMessage,
    &ownSalesTotal,
    &ownSalesHint,
    &collectedTotal,
    &collectedHint,
    &payableTotal,
    &payableHint,
    &receivableTotal,
    &receivableHint,
    &byOutlet,
    &itemValueNote,
    &proportionalNote,
    &ownSales,
    &payableToOthers,
    &receivableFromOthers,
    &netPayable,
    &netReceivable,
    &whoOwesWhom,
    &whoOwesWhomNote,
    &collectedBy,
    &owedTo,
    &owed,
    &settled,
    &outstanding,
    &ageDays,
    &wholeDishSoldWhere,
    &matrixNote,
    &ownerOutlet,
    &soldFrom,
    &billedValue,
    &fromToOutlet,
    &stillToHandOver,
    &owedInRange,
    &owedInRangeHint,
    &settledToDate,
    &onePayoutRecorded,
    &payoutsRecorded,
    &outletPairs,
    &outletPairsHint,
    &itemValueBasis,
    &proportionalBasis,
    &balanceSince,
    &age,
    &ageInDays,
    &settle,
    &settlementHistory,
    &payoutsAlreadyMade,
    &amount,
    &coversUpTo,
    &note,
    &recordedBy,
    &recordMoney,
    &recordPayout,
    &record,
    &mapToRealOutlet,
    &coversOrdersUpTo,
    &pickADate,
    &optionalOwnRecords,
    &noteHint,
    &payoutRecorded,
    &removePayout,
    &balanceBack,
    &payoutRemoved,
};

} // namespace kordal::OutletCashText

namespace kordal {
// Returns a view over kEntries rather than a copy. The span's length is the array's length, so
// entries added to kEntries show up here without other changes.
inline std::span<const BilingualText *const> outletCashTextEntries() {
  return OutletCashText::kEntries;
}
} // namespace kordal
