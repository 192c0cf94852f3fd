/*
 * Holds the fixed English and Bengali texts that the later report builders show, as inline
 * constexpr BilingualText pairs grouped by report, with the English text first in each pair.
 * kEntries gathers pointers to every one of them except the eleven renderings named above that
 * list, and reportViewsTextEntries hands the list out as a span. A text added here reaches that
 * list only when its address is also added to kEntries. Because each text is an inline variable,
 * it has one address across all translation units, so a pointer taken in one file compares equal
 * to the same text's pointer taken in another.
 */
#pragma once
// The texts of the report builders after the sales report: labels, titles, hints and notes.
// "%1" stands for a number, an amount or a percentage. Texts the sales report shares (Date,
// Orders, Count, Total, Revenue and the like) are in reports_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ReportViewsText {

// Daily, item and kitchen sales.
inline constexpr BilingualText gross{"Gross", "গ্রস"};
// Plural label; discount further down is a separate entry with its own Bengali, and kEntries lists
// both.
inline constexpr BilingualText discounts{"Discounts", "ছাড়"};
inline constexpr BilingualText serviceCharge{"Service charge", "সার্ভিস চার্জ"};
// Short form; taxVat in the profit and loss group is the longer "Tax / VAT" wording and is a
// separate entry.
inline constexpr BilingualText vat{"VAT", "ভ্যাট"};
// ofNetSales repeats this wording inside its sentence, so a change to one reads best alongside a
// change to the other.
inline constexpr BilingualText netSales{"Net sales", "নিট বিক্রয়"};
inline constexpr BilingualText dailyLedger{"Daily ledger", "দৈনিক খতিয়ান"};
inline constexpr BilingualText itemsSold{"Items sold", "বিক্রীত আইটেম"};
inline constexpr BilingualText totalUnitsSold{"Total units sold", "মোট বিক্রীত একক"};
inline constexpr BilingualText totalRevenue{"Total revenue", "মোট আয়"};
inline constexpr BilingualText distinctItems{"Distinct items", "ভিন্ন আইটেম"};
inline constexpr BilingualText bestSellingItems{"Best-selling items", "সর্বাধিক বিক্রীত আইটেম"};
inline constexpr BilingualText productCode{"Product code", "প্রোডাক্ট কোড"};
inline constexpr BilingualText salesByCategory{"Sales by category", "ক্যাটাগরি অনুযায়ী বিক্রয়"};
// A whole sentence used as a note rather than a label. It sets the category totals against "the
// items listed above", so it reads correctly only where a shorter item list comes before it.
inline constexpr BilingualText categoriesNote{
    "Every order line in the period, grouped by menu category — not just the items listed above.",
    "এই সময়ের প্রতিটি অর্ডার লাইন, মেনু ক্যাটাগরি অনুযায়ী সাজানো — শুধু উপরের তালিকার আইটেম নয়।"};
inline constexpr BilingualText category{"Category", "ক্যাটাগরি"};
inline constexpr BilingualText quantitySold{"Quantity sold", "বিক্রিত পরিমাণ"};
inline constexpr BilingualText items{"Items", "আইটেম"};
inline constexpr BilingualText uncategorised{"Uncategorised", "ক্যাটাগরি ছাড়া"};
// Held out of kEntries, as are kitchen, value, unitCost and the other report-only renderings;
// kitchenBreakdown and avgPerOrder next to it are listed.
inline constexpr BilingualText kitchens{"Kitchens", "রান্নাঘর"};
inline constexpr BilingualText kitchenBreakdown{"Kitchen breakdown", "রান্নাঘরভিত্তিক বিবরণ"};
inline constexpr BilingualText kitchen{"Kitchen", "রান্নাঘর"};
inline constexpr BilingualText avgPerOrder{"Avg/order", "গড়/অর্ডার"};

// Food cost and stock ledger.
inline constexpr BilingualText sales{"Sales", "বিক্রয়"};
inline constexpr BilingualText billedExcludingCancelled{"Billed, excluding cancelled orders",
                                                        "বিলকৃত, বাতিল অর্ডার বাদে"};
inline constexpr BilingualText ingredientCost{"Ingredient cost", "উপকরণের খরচ"};
// %1 takes an amount. Among the food cost and stock ledger texts, this is the only one with a
// placeholder.
inline constexpr BilingualText creditedBack{"Credited back %1", "ফেরত যোগ হয়েছে %1"};
// Describes valuation at the cost on the day of use, while recipesNote below describes valuation
// at today's unit cost. The two notes describe different valuations and are kept apart.
inline constexpr BilingualText valuedOnTheDay{"Valued at the cost on the day it was used",
                                              "যেদিন ব্যবহার হয়েছে সেদিনের খরচে হিসাব করা"};
// Its hint ingredientCostOverSales gives the ratio. For example, 3,000 of ingredient cost against
// 10,000 of sales gives 30%.
inline constexpr BilingualText foodCostPercent{"Food cost %", "ফুড কস্ট %"};
inline constexpr BilingualText ingredientCostOverSales{"Ingredient cost ÷ sales",
                                                       "উপকরণের খরচ ÷ বিক্রয়"};
// Its hint salesMinusIngredientCost gives the difference. With the same 10,000 of sales and 3,000
// of ingredient cost, the margin is 7,000.
inline constexpr BilingualText grossMargin{"Gross margin", "গ্রস মার্জিন"};
inline constexpr BilingualText salesMinusIngredientCost{"Sales minus ingredient cost",
                                                        "বিক্রয় বিয়োগ উপকরণের খরচ"};
inline constexpr BilingualText foodCostByOutlet{"Food cost by outlet", "আউটলেট অনুযায়ী ফুড কস্ট"};
// Sales and ingredient cost are credited to different outlets when one outlet's store supplies
// another outlet's order, so a row can show cost with little or no sales, or the reverse.
inline constexpr BilingualText foodCostByOutletNote{
    "Sales sit with the outlet that took the order; ingredient cost with the outlet whose store "
    "they left.",
    "বিক্রয় ধরা হয় যে আউটলেট অর্ডার নিয়েছে তার হিসাবে; উপকরণের খরচ ধরা হয় যে আউটলেটের স্টোর "
    "থেকে উপকরণ বেরিয়েছে তার হিসাবে।"};
inline constexpr BilingualText topIngredientsByCost{"Top ingredients by cost",
                                                    "খরচ অনুযায়ী শীর্ষ উপকরণ"};
inline constexpr BilingualText topIngredientsNote{
    "Consumed quantity valued at the cost recorded on each movement",
    "ব্যবহৃত পরিমাণ, প্রতিটি মুভমেন্টে লেখা খরচে হিসাব করা"};
inline constexpr BilingualText ingredient{"Ingredient", "উপকরণ"};
// One of the eleven texts held out of kEntries. price below has the same Bengali rendering but is
// listed.
inline constexpr BilingualText value{"Value", "মূল্য"};
inline constexpr BilingualText recipeCostAndMargin{"Recipe cost & margin", "রেসিপির খরচ ও মার্জিন"};
// Marks the recipe figures as an estimate, because the unit cost used is today's and not the cost
// when the dish sold.
inline constexpr BilingualText recipesNote{
    "Estimate — recipes are costed at today's ingredient unit cost, not the cost on the day a dish "
    "was sold.",
    "আনুমানিক — রেসিপির খরচ আজকের উপকরণের একক মূল্যে ধরা, খাবার বিক্রির দিনের খরচে নয়।"};
inline constexpr BilingualText menuItem{"Menu item", "মেনু আইটেম"};
inline constexpr BilingualText price{"Price", "মূল্য"};
inline constexpr BilingualText recipeCost{"Recipe cost", "রেসিপির খরচ"};
inline constexpr BilingualText noPrice{"No price", "মূল্য নেই"};
inline constexpr BilingualText marginPercent{"Margin %", "মার্জিন %"};
inline constexpr BilingualText movements{"Movements", "মুভমেন্ট"};
inline constexpr BilingualText movement{"Movement", "মুভমেন্ট"};
inline constexpr BilingualText forTheSelectedPeriod{"For the selected period",
                                                    "নির্বাচিত সময়ের জন্য"};
// stockInHint names transfers in and credits, which match the transferIn and recipeCreditedBack
// movement names further down.
inline constexpr BilingualText stockIn{"Stock in", "স্টক ইন"};
inline constexpr BilingualText stockInHint{"Purchases, production, transfers in and credits",
                                           "ক্রয়, প্রোডাকশন, ট্রান্সফারে আসা ও ফেরত"};
inline constexpr BilingualText stockOut{"Stock out", "স্টক আউট"};
inline constexpr BilingualText stockOutHint{"Recipes, wastage and transfers out",
                                            "রেসিপি, অপচয় ও ট্রান্সফারে যাওয়া"};
// netChangeHint gives the rule as value in minus value out. For example, 5,000 in and 3,500 out
// give 1,500, and the result goes negative when more value leaves than enters.
inline constexpr BilingualText netChange{"Net change", "নিট পরিবর্তন"};
inline constexpr BilingualText netChangeHint{"Value entering minus value leaving",
                                             "আসা মূল্য বিয়োগ বেরিয়ে যাওয়া মূল্য"};
inline constexpr BilingualText movementHistory{"Movement history", "মুভমেন্ট হিস্ট্রি"};
// Shown when the movement history is cut. It says only the most recent movements appear and points
// to a narrower date range rather than offering more rows.
inline constexpr BilingualText movementsTruncated{
    "Showing the most recent movements only — narrow the date range to see the rest",
    "শুধু সাম্প্রতিক মুভমেন্ট দেখানো হচ্ছে — বাকিগুলো দেখতে তারিখের পরিসর ছোট করুন"};
inline constexpr BilingualText itemName{"Item name", "আইটেমের নাম"};
inline constexpr BilingualText balanceAfter{"Balance after", "পরের ব্যালেন্স"};
// Held out of kEntries, while balanceAfter before it and reference after it are listed.
inline constexpr BilingualText unitCost{"Unit cost", "একক মূল্য"};
inline constexpr BilingualText reference{"Reference", "রেফারেন্স"};
inline constexpr BilingualText note{"Note", "নোট"};
inline constexpr BilingualText user{"User", "ইউজার"};
inline constexpr BilingualText summaryByMovementType{"Summary by movement type",
                                                     "মুভমেন্টের ধরন অনুযায়ী সারসংক্ষেপ"};
// Warns that qtyIn and qtyOut add unlike units together, so 2 kg plus 3 pieces would read as 5.
// Only valueIn and valueOut can be compared across items.
inline constexpr BilingualText movementTypesNote{
    "Quantities add up across different units (kg, litre, piece) — compare values, not "
    "quantities.",
    "বিভিন্ন এককের (কেজি, লিটার, পিস) পরিমাণ একসাথে যোগ হয় — পরিমাণ নয়, মূল্য মিলিয়ে দেখুন।"};
inline constexpr BilingualText qtyIn{"Qty in", "পরিমাণ ইন"};
inline constexpr BilingualText qtyOut{"Qty out", "পরিমাণ আউট"};
inline constexpr BilingualText valueIn{"Value in", "মূল্য ইন"};
inline constexpr BilingualText valueOut{"Value out", "মূল্য আউট"};
// First of the movement-type names that run down to adjustment. kEntries lists them in this same
// order.
inline constexpr BilingualText purchase{"Purchase", "ক্রয়"};
inline constexpr BilingualText openingStock{"Opening stock", "শুরুর স্টক"};
inline constexpr BilingualText production{"Production", "প্রোডাকশন"};
inline constexpr BilingualText transferIn{"Transfer in", "ট্রান্সফারে আসা"};
inline constexpr BilingualText transferOut{"Transfer out", "ট্রান্সফারে যাওয়া"};
inline constexpr BilingualText recipeUsed{"Recipe used", "রেসিপিতে ব্যবহৃত"};
// A movement-type name, distinct from the creditedBack template above, which carries an amount.
inline constexpr BilingualText recipeCreditedBack{"Recipe credited back", "রেসিপি থেকে ফেরত"};
inline constexpr BilingualText wastage{"Wastage", "অপচয়"};
inline constexpr BilingualText adjustment{"Adjustment", "সমন্বয়"};

// Discounts, shifts and covers.
inline constexpr BilingualText discountedOrders{"Discounted orders", "ছাড় দেওয়া অর্ডার"};
inline constexpr BilingualText discountGiven{"Discount given", "প্রদত্ত ছাড়"};
inline constexpr BilingualText ofNetSales{"%1 of net sales", "নিট বিক্রয়ের %1"};
inline constexpr BilingualText cancelledOrders{"Cancelled orders", "বাতিল অর্ডার"};
inline constexpr BilingualText cancelledValue{"Cancelled value", "বাতিলের মূল্য"};
// Says a bill's discount is the sum of all its kinds. For example, a 50 manual discount and a 20
// coupon on one bill count as 70 for that bill.
inline constexpr BilingualText discountsNote{
    "Manual discounts, scheduled offers, coupons, loyalty and marketplace deductions, added "
    "together per bill.",
    "হাতে দেওয়া ছাড়, নির্ধারিত অফার, কুপন, লয়্যালটি ও মার্কেটপ্লেস কর্তন — প্রতিটি বিলে সব একসাথে "
    "যোগ করা।"};
// Starts with a space in both languages, so it can be appended straight after another note's
// sentence. It says the rows are limited while the totals are not.
inline constexpr BilingualText largestRowsOnly{
    " Only the largest rows are listed; the totals above cover the whole period.",
    " শুধু সবচেয়ে বড় সারিগুলো দেখানো হয়েছে; উপরের মোট হিসাব পুরো সময়ের।"};
// Explains why cancelled bills stand in for refunds in this report.
inline constexpr BilingualText cancellationsNote{
    "Kordal has no refund workflow — cancelling a bill is how money is given back today, so these "
    "are the voids to check.",
    "Kordal-তে রিফান্ডের আলাদা ব্যবস্থা নেই — টাকা ফেরত দিতে হলে বিল বাতিল করাই এখনকার নিয়ম, তাই এই "
    "বাতিলগুলোই যাচাই করে দেখতে হবে।"};
inline constexpr BilingualText orderNumber{"Order #", "অর্ডার #"};
inline constexpr BilingualText discount{"Discount", "ছাড়"};
// Identical in both languages, yet kEntries lists it like every other text.
inline constexpr BilingualText percent{"%", "%"};
inline constexpr BilingualText takenBy{"Taken by", "অর্ডার নিয়েছেন"};
inline constexpr BilingualText cancelledBy{"Cancelled by", "বাতিল করেছেন"};
inline constexpr BilingualText auditNote{"Audit note", "অডিট নোট"};
inline constexpr BilingualText unknown{"Unknown", "অজানা"};
inline constexpr BilingualText shifts{"Shifts", "শিফট"};
// %1 is a count of orders, as it is in ordersTotal, paidOrders and unpaidOrdersHint.
inline constexpr BilingualText nOrders{"%1 orders", "%1টি অর্ডার"};
inline constexpr BilingualText expectedCash{"Expected cash", "প্রত্যাশিত নগদ"};
// States the sum behind expectedCash. For example, a 1,000 float plus 8,000 cash taken, less 500
// of payouts, gives 8,500.
inline constexpr BilingualText expectedCashHint{"Float plus cash taken, less payouts",
                                                "শুরুর নগদ ও নেওয়া নগদ, বের হওয়া নগদ বাদে"};
inline constexpr BilingualText countedCash{"Counted cash", "গোনা নগদ"};
// %1 takes an amount, unlike the bare nonCash column label further down.
inline constexpr BilingualText nonCashAmount{"Non-cash %1", "নগদবিহীন %1"};
inline constexpr BilingualText variance{"Variance", "গরমিল"};
// %1 is a count of shifts.
inline constexpr BilingualText shiftsShort{"%1 shifts short", "%1টি শিফটে ঘাটতি"};
inline constexpr BilingualText shiftBreakdown{"Shift breakdown", "শিফট বিশ্লেষণ"};
inline constexpr BilingualText shift{"Shift", "শিফট"};
inline constexpr BilingualText cashier{"Cashier", "ক্যাশিয়ার"};
// Held out of kEntries; closed and stillOpen next to it are listed.
inline constexpr BilingualText opened{"Opened", "খোলা হয়েছে"};
inline constexpr BilingualText closed{"Closed", "বন্ধ হয়েছে"};
inline constexpr BilingualText stillOpen{"Still open", "এখনো খোলা"};
// Its English reads only "Float". Unlike opened just above, it is listed in kEntries.
inline constexpr BilingualText openingFloat{"Float", "শুরুর নগদ"};
inline constexpr BilingualText expected{"Expected", "প্রত্যাশিত"};
inline constexpr BilingualText counted{"Counted", "গোনা"};
inline constexpr BilingualText nonCash{"Non-cash", "নগদ ছাড়া"};
inline constexpr BilingualText covers{"Covers", "অতিথি"};
inline constexpr BilingualText billsWithACount{"Bills with a count", "অতিথি গোনা বিল"};
inline constexpr BilingualText noGuestCounts{"No guest counts recorded yet",
                                             "এখনো কোনো অতিথি সংখ্যা লেখা হয়নি"};
// Ends with a space in both languages, so another sentence can follow it in the same paragraph. %1
// is the number of dine-in bills.
inline constexpr BilingualText noneOfTheDineInBills{
    "None of the %1 dine-in bills in this period has a guest count. ",
    "এই সময়ের %1টি ডাইন-ইন বিলের কোনোটিতে অতিথি সংখ্যা লেখা নেই। "};
// Names a web panel setting by its menu path, so the path is useful only while it matches that
// panel's labels.
inline constexpr BilingualText enterGuestsInThePos{
    "Enter the number of guests on a dine-in order in the POS and it will appear here. The field "
    "is optional unless it is switched on in the web panel, under Settings → VAT.",
    "POS-এ ডাইন-ইন অর্ডারে অতিথির সংখ্যা লিখলে তা এখানে দেখা যাবে। ওয়েব প্যানেলের সেটিংস → ভ্যাট থেকে "
    "চালু না করলে এই ঘরটি ঐচ্ছিক।"};
inline constexpr BilingualText totalCovers{"Total covers", "মোট অতিথি"};
// %1 is the bill count behind totalCovers, for example 120 covers across 40 bills.
inline constexpr BilingualText acrossBills{"across %1 bills", "%1টি বিলে"};
inline constexpr BilingualText salesPerCover{"Sales per cover", "অতিথিপ্রতি বিক্রয়"};
// %1 takes a percentage. For example, if 30 of 40 dine-in bills have a guest count, it reads
// "Based on 75% of bills".
inline constexpr BilingualText basedOnCoverage{"Based on %1 of bills", "%1 বিলের ভিত্তিতে"};
inline constexpr BilingualText coverage{"Coverage", "গোনা বিলের হার"};
inline constexpr BilingualText everyDineInBill{"Every dine-in bill", "সব ডাইন-ইন বিল"};
// Bills with no guest count are left out rather than counted as zero guests. For example, 120
// guests on 30 counted bills give 4 per bill, even if there were 40 dine-in bills.
inline constexpr BilingualText averagesUseCountedBills{"Averages use only counted bills",
                                                       "গড় শুধু গোনা বিল থেকে"};
inline constexpr BilingualText guestsPerBill{"Guests per bill", "বিলপ্রতি অতিথি"};
inline constexpr BilingualText dineInBills{"Dine-in bills", "ডাইন-ইন বিল"};
inline constexpr BilingualText inSales{"%1 in sales", "বিক্রয় %1"};
inline constexpr BilingualText ofDineInBills{"of %1 dine-in bills", "%1টি ডাইন-ইন বিলের মধ্যে"};
inline constexpr BilingualText revenueWithCovers{"Revenue with covers", "অতিথি গোনা বিলের আয়"};
inline constexpr BilingualText onTheCountedBillsOnly{"On the counted bills only",
                                                     "শুধু গোনা বিলের হিসাব"};
inline constexpr BilingualText bills{"Bills", "বিল"};
inline constexpr BilingualText byTimeOfDay{"By time of day", "দিনের সময় অনুযায়ী"};
// The four bands are the morning, lunch, afternoon and dinner labels below, under the period
// heading. For example, a bill opened at 10:30 falls in morning and one opened at 20:00 in dinner.
inline constexpr BilingualText byTimeOfDayNote{
    "By the hour the bill was opened: morning before 11:00, lunch 11:00–16:00, afternoon "
    "16:00–19:00, dinner from 19:00. Bills with a guest count only.",
    "বিল খোলার সময় অনুযায়ী: সকাল ১১টার আগে, দুপুর ১১টা–৪টা, বিকেল ৪টা–৭টা, রাত ৭টা থেকে। শুধু "
    "অতিথি সংখ্যা লেখা বিল।"};
inline constexpr BilingualText byDate{"By date", "তারিখ অনুযায়ী"};
// Explains a dash in the by-date rows as a day with no guests counted, which is different from a
// zero.
inline constexpr BilingualText byDateNote{
    "Dine-in bills with a guest count; takeaway and delivery have none. A dash is a day with no "
    "guests counted.",
    "অতিথি সংখ্যা লেখা ডাইন-ইন বিল; টেকঅ্যাওয়ে ও ডেলিভারিতে তা থাকে না। ড্যাশ মানে সেদিন কোনো "
    "অতিথি গোনা হয়নি।"};
inline constexpr BilingualText period{"Period", "বেলা"};
inline constexpr BilingualText morning{"Morning", "সকাল"};
inline constexpr BilingualText lunch{"Lunch", "দুপুর"};
inline constexpr BilingualText afternoon{"Afternoon", "বিকেল"};
inline constexpr BilingualText dinner{"Dinner", "রাত"};

// Tables, staff and service charge.
inline constexpr BilingualText tablesUsed{"Tables used", "ব্যবহৃত টেবিল"};
inline constexpr BilingualText dineInSales{"Dine-in sales", "ডাইন-ইন বিক্রয়"};
inline constexpr BilingualText bestTable{"Best table", "সেরা টেবিল"};
inline constexpr BilingualText salesByTable{"Sales by table", "টেবিল অনুযায়ী বিক্রয়"};
inline constexpr BilingualText table{"Table", "টেবিল"};
inline constexpr BilingualText floor{"Floor", "ফ্লোর"};
inline constexpr BilingualText waiters{"Waiters", "ওয়েটার"};
inline constexpr BilingualText waiterAssignedOrders{"Waiter-assigned orders",
                                                    "ওয়েটারকে দেওয়া অর্ডার"};
// Separate from sales and netSales above; each is its own entry with its own wording.
inline constexpr BilingualText totalSales{"Total sales", "মোট বিক্রয়"};
inline constexpr BilingualText staffPerformance{"Staff performance", "কর্মীদের পারফরম্যান্স"};
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText serviceChargeCollected{"Service charge collected",
                                                      "আদায়কৃত সার্ভিস চার্জ"};
inline constexpr BilingualText ordersCharged{"Orders charged", "চার্জকৃত অর্ডার"};
// %1 is the whole order count set against ordersCharged, for example 25 charged out of 100 orders
// in total.
inline constexpr BilingualText ordersTotal{"%1 orders total", "মোট %1টি অর্ডার"};
inline constexpr BilingualText shareOfSales{"Share of sales", "বিক্রয়ের অংশ"};
inline constexpr BilingualText collectedByDay{"Collected by day", "দিনভিত্তিক আদায়"};
inline constexpr BilingualText byOrderType{"By order type", "অর্ডারের ধরন অনুযায়ী"};
// Held out of kEntries, as are cash, notSet, supplier and customer further down.
inline constexpr BilingualText amount{"Amount", "টাকার পরিমাণ"};

// Cash register and day close.
inline constexpr BilingualText paidOrders{"%1 paid orders", "%1টি পরিশোধিত অর্ডার"};
inline constexpr BilingualText cash{"Cash", "নগদ"};
inline constexpr BilingualText dues{"Dues", "বকেয়া"};
inline constexpr BilingualText unpaidOrdersHint{"%1 unpaid orders", "%1টি অপরিশোধিত অর্ডার"};
inline constexpr BilingualText paymentMethodDetails{"Payment method details",
                                                    "পেমেন্ট মাধ্যমের বিবরণ"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText notSet{"Not set", "দেওয়া হয়নি"};
// The quoted control name is escaped so that its quotation marks stay inside the string in both
// languages.
inline constexpr BilingualText setOpeningCash{"Set it with \"Opening cash\"",
                                              "\"শুরুর ক্যাশ\" দিয়ে দিন"};
// Together with minusCashPaidOut and equalsCashInDrawer, this reads as one running sum. For
// example, 1,000 of opening cash plus 6,000 of cash sales minus 500 paid out equals 6,500 in the
// drawer.
inline constexpr BilingualText plusCashSales{"+ Cash sales", "+ ক্যাশ বিক্রি"};
// The leading sign is the U+2212 minus sign, written as an escape, not a hyphen, so it lines up
// with the plus and equals lines.
inline constexpr BilingualText minusCashPaidOut{"\u2212 Cash paid out", "\u2212 ক্যাশ খরচ"};
// Says expenses carry no outlet and asks for the all-branches scope instead.
inline constexpr BilingualText expensesNotPerOutlet{
    "Expenses are not per outlet — pick All branches", "খরচ আউটলেট অনুযায়ী নয় — সব শাখা বাছুন"};
inline constexpr BilingualText equalsCashInDrawer{"= Cash in drawer", "= ড্রয়ারে থাকার কথা"};
inline constexpr BilingualText countTheDrawer{"Count the drawer against this",
                                              "ড্রয়ার গুনে এর সঙ্গে মেলান"};
inline constexpr BilingualText endOfDayReconciliation{"End-of-day reconciliation",
                                                      "দিন শেষের হিসাব মেলানো"};
// Opens a second running sum. For example, a subtotal of 10,000 less 800 of discounts plus 1,200
// of service and VAT gives 10,400 collectable.
inline constexpr BilingualText subtotalBeforeDiscounts{"Subtotal before discounts",
                                                       "ছাড়ের আগের সাবটোটাল"};
inline constexpr BilingualText discountCouponLoyalty{"Discount + coupon + loyalty",
                                                     "ছাড় + কুপন + লয়ালটি"};
inline constexpr BilingualText serviceAndVat{"Service + VAT", "সার্ভিস + ভ্যাট"};
inline constexpr BilingualText totalCollectable{"Total collectable", "মোট আদায়যোগ্য"};
inline constexpr BilingualText byPaymentMethod{"By payment method", "পেমেন্ট মাধ্যম অনুযায়ী"};
inline constexpr BilingualText byPaymentStatus{"By payment status", "পেমেন্ট স্ট্যাটাস অনুযায়ী"};
inline constexpr BilingualText paymentStatus{"Payment status", "পেমেন্ট স্ট্যাটাস"};

// Purchase, stock and expenses.
inline constexpr BilingualText totalPurchases{"Total purchases", "মোট ক্রয়"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText bySupplier{"By supplier", "সরবরাহকারী অনুযায়ী"};
inline constexpr BilingualText supplier{"Supplier", "সরবরাহকারী"};
inline constexpr BilingualText byStatus{"By status", "স্ট্যাটাস অনুযায়ী"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText purchasesByDay{"Purchases by day", "দিনভিত্তিক ক্রয়"};
inline constexpr BilingualText purchaseOrders{"Purchase orders", "ক্রয় আদেশ"};
inline constexpr BilingualText poNumber{"PO #", "পিও নম্বর"};
inline constexpr BilingualText inventoryItems{"Inventory items", "ইনভেন্টরি আইটেম"};
inline constexpr BilingualText stockValue{"Stock value", "স্টকের মূল্য"};
inline constexpr BilingualText lowStock{"Low stock", "কম স্টক"};
// Includes the minimum itself, so an item at 5 with a minimum of 5 counts as low, as does one at
// 4.
inline constexpr BilingualText atOrBelowMinimum{"At or below minimum", "সর্বনিম্ন বা তার নিচে"};
inline constexpr BilingualText valueByCategory{"Value by category", "ক্যাটাগরি অনুযায়ী মূল্য"};
inline constexpr BilingualText stockItems{"Stock items", "স্টক আইটেম"};
inline constexpr BilingualText currentStock{"Current stock", "বর্তমান স্টক"};
inline constexpr BilingualText minimum{"Minimum", "সর্বনিম্ন"};
// Status words for a stock row that follow the at-or-below rule above.
inline constexpr BilingualText low{"Low", "কম"};
inline constexpr BilingualText ok{"OK", "ঠিক আছে"};
inline constexpr BilingualText totalExpenses{"Total expenses", "মোট খরচ"};
inline constexpr BilingualText recordedExpenses{"Recorded expenses", "রেকর্ড করা খরচ"};
inline constexpr BilingualText categories{"Categories", "ক্যাটাগরি"};
inline constexpr BilingualText expensesByCategory{"Expenses by category", "ক্যাটাগরি অনুযায়ী খরচ"};
inline constexpr BilingualText dailyExpenses{"Daily expenses", "দৈনিক খরচ"};

// Profit and loss and customer dues.
inline constexpr BilingualText operatingExpenses{"Operating expenses", "পরিচালন খরচ"};
inline constexpr BilingualText payrollStaff{"Payroll (staff)", "কর্মীদের বেতন"};
inline constexpr BilingualText totalCosts{"Total costs", "মোট ব্যয়"};
// netProfit and netLoss label one figure, revenueMinusCosts. For example, 50,000 of revenue
// against 42,000 of costs is an 8,000 net profit; against 55,000 of costs it is a 5,000 net loss.
inline constexpr BilingualText netProfit{"Net profit", "নিট লাভ"};
inline constexpr BilingualText netLoss{"Net loss", "নিট ক্ষতি"};
inline constexpr BilingualText revenueMinusCosts{"Revenue minus costs", "আয় বিয়োগ ব্যয়"};
inline constexpr BilingualText profitMargin{"Profit margin", "লাভের হার"};
inline constexpr BilingualText revenueBreakdown{"Revenue breakdown", "আয়ের বিবরণ"};
inline constexpr BilingualText subtotal{"Subtotal", "সাবটোটাল"};
inline constexpr BilingualText taxVat{"Tax / VAT", "ট্যাক্স / ভ্যাট"};
inline constexpr BilingualText expenseBreakdown{"Expense breakdown", "খরচের বিবরণ"};
inline constexpr BilingualText customersWithDues{"Customers with dues", "বকেয়াসহ গ্রাহক"};
inline constexpr BilingualText totalOutstanding{"Total outstanding", "মোট বকেয়া"};
inline constexpr BilingualText unpaidOrders{"Unpaid orders", "অপরিশোধিত অর্ডার"};
inline constexpr BilingualText outstandingBalances{"Outstanding balances", "বকেয়ার তালিকা"};
// Held out of kEntries; phone, outstanding and lastOrder after it are listed.
inline constexpr BilingualText customer{"Customer", "গ্রাহক"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText outstanding{"Outstanding", "বকেয়া"};
inline constexpr BilingualText lastOrder{"Last order", "সর্বশেষ অর্ডার"};

// The reports' own renderings of "Amount", "Cash", "Customer", "Floor", "Kitchen", "Kitchens",
// "Value", "Not set", "Unit cost", "Supplier" and "Opened" (a shift's opening time; the outlet
// cash block's "Opened" is its opening cash) — other screens read them otherwise; kept out of
// kEntries.
inline constexpr const BilingualText *kEntries[] = {
    &gross,
    &discounts,
    &serviceCharge,
    &vat,
    &netSales,
    &dailyLedger,
    &itemsSold,
    &totalUnitsSold,
    &totalRevenue,
    &distinctItems,
    &bestSellingItems,
    &productCode,
    &salesByCategory,
    &categoriesNote,
    &category,
    &quantitySold,
    &items,
    &uncategorised,
    &kitchenBreakdown,
    &avgPerOrder,
    &sales,
    &billedExcludingCancelled,
    &ingredientCost,
    &creditedBack,
    &valuedOnTheDay,
    &foodCostPercent,
    &ingredientCostOverSales,
    &grossMargin,
    &salesMinusIngredientCost,
    &foodCostByOutlet,
    &foodCostByOutletNote,
    &topIngredientsByCost,
    &topIngredientsNote,
    &ingredient,
    &recipeCostAndMargin,
    &recipesNote,
    &menuItem,
    &price,
    &recipeCost,
    &noPrice,
    &marginPercent,
    &movements,
    &movement,
    &forTheSelectedPeriod,
    &stockIn,
    &stockInHint,
    &stockOut,
    &stockOutHint,
    &netChange,
    &netChangeHint,
    &movementHistory,
    &movementsTruncated,
    &itemName,
    &balanceAfter,
    &reference,
    &note,
    &user,
    &summaryByMovementType,
    &movementTypesNote,
    &qtyIn,
    &qtyOut,
    &valueIn,
    &valueOut,
    &purchase,
    &openingStock,
    &production,
    &transferIn,
    &transferOut,
    &recipeUsed,
    &recipeCreditedBack,
    &wastage,
    &adjustment,
    &discountedOrders,
    &discountGiven,
    &ofNetSales,
    &cancelledOrders,
    &cancelledValue,
    &discountsNote,
    &largestRowsOnly,
    &cancellationsNote,
    &orderNumber,
    &discount,
    &percent,
    &takenBy,
    &cancelledBy,
    &auditNote,
    &unknown,
    &shifts,
    &nOrders,
    &expectedCash,
    &expectedCashHint,
    &countedCash,
    &nonCashAmount,
    &variance,
    &shiftsShort,
    &shiftBreakdown,
    &shift,
    &cashier,
    &closed,
    &stillOpen,
    &openingFloat,
    &expected,
    &counted,
    &nonCash,
    &covers,
    &billsWithACount,
    &noGuestCounts,
    &noneOfTheDineInBills,
    &enterGuestsInThePos,
    &totalCovers,
    &acrossBills,
    &salesPerCover,
    &basedOnCoverage,
    &coverage,
    &everyDineInBill,
    &averagesUseCountedBills,
    &guestsPerBill,
    &dineInBills,
    &inSales,
    &ofDineInBills,
    &revenueWithCovers,
    &onTheCountedBillsOnly,
    &bills,
    &byTimeOfDay,
    &byTimeOfDayNote,
    &byDate,
    &byDateNote,
    &period,
    &morning,
    &lunch,
    &afternoon,
    &dinner,
    &tablesUsed,
    &dineInSales,
    &bestTable,
    &salesByTable,
    &table,
    &waiters,
    &waiterAssignedOrders,
    &totalSales,
    &staffPerformance,
    &waiter,
    &serviceChargeCollected,
    &ordersCharged,
    &ordersTotal,
    &shareOfSales,
    &collectedByDay,
    &byOrderType,
    &paidOrders,
    &dues,
    &unpaidOrdersHint,
    &paymentMethodDetails,
    &type,
    &setOpeningCash,
    &plusCashSales,
    &minusCashPaidOut,
    &expensesNotPerOutlet,
    &equalsCashInDrawer,
    &countTheDrawer,
    &endOfDayReconciliation,
    &subtotalBeforeDiscounts,
    &discountCouponLoyalty,
    &serviceAndVat,
    &totalCollectable,
    &byPaymentMethod,
    &byPaymentStatus,
    &paymentStatus,
    &totalPurchases,
    &paid,
    &bySupplier,
    &byStatus,
    &status,
    &purchasesByDay,
    &purchaseOrders,
    &poNumber,
    &inventoryItems,
    &stockValue,
    &lowStock,
    &atOrBelowMinimum,
    &valueByCategory,
    &stockItems,
    &currentStock,
    &minimum,
    &low,
    &ok,
    &totalExpenses,
    &recordedExpenses,
    &categories,
    &expensesByCategory,
    &dailyExpenses,
    &operatingExpenses,
    &payrollStaff,
    &totalCosts,
    &netProfit,
    &netLoss,
    &revenueMinusCosts,
    &profitMargin,
    &revenueBreakdown,
    &subtotal,
    &taxVat,
    &expenseBreakdown,
    &customersWithDues,
    &totalOutstanding,
    &unpaidOrders,
    &outstandingBalances,
    &phone,
    &outstanding,
    &lastOrder,
};

} // namespace kordal::ReportViewsText

namespace kordal {
// Returns a view onto kEntries itself, with its length fixed at compile time and no copy made. The
// pointers stay valid for the whole run because every entry points to an inline constexpr text.
inline std::span<const BilingualText *const> reportViewsTextEntries() {
  return ReportViewsText::kEntries;
}
} // namespace kordal
