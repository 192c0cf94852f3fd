/*
 * Checks that buildReportContent turns each report's JSON into the figures (stats), tables
 * (sheets) and notice that a report page shows, in both English and Bengali. Small helpers flatten
 * a ReportContent into plain strings: statText joins label, value and hint; sheetShape lists a
 * table's title and columns; rowCells and columnCells format cells through each column's value
 * function. emptyShapes lists, for each report id, what an empty map must give, and two tests walk
 * that list, one for the English shape and one for the Bengali wording. The remaining tests feed
 * sample data to each report and trace its sums, rounding, sorting, tones and dashes. The last
 * test covers the CSV lines that reportCsv writes.
 */
#include "core/report_export.h"
#include "features/reports/model/report_views.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_texts.h"

#include <gtest/gtest.h>

#include <map>

using namespace kordal;

namespace {

// Wraps parseJson so the tests can pass raw string literals; every sample below goes through it
// before being built.
Json viewJson(const char *json) { return parseJson(std::string_view(json)); }
// Expected strings containing ৳, dashes or Bengali are UTF-8 source literals, so they go through
// fromUtf8 before being compared with QString results.
QString utf(const char *text) { return QString::fromUtf8(text); }

// ReportTexts picks one side of every BilingualText, so kEn and kBn let the same builder produce
// English or Bengali content from identical data.
const ReportTexts kEn = [](const BilingualText &text) { return text.english(); };
const ReportTexts kBn = [](const BilingualText &text) { return text.bengali(); };

// Shorthands that build one report id from a JSON literal in either language, for tests that need
// no Json assembled in code.
ReportContent en(const char *id, const char *json) {
  return buildReportContent(kEn, id, viewJson(json));
}
ReportContent bn(const char *id, const char *json) {
  return buildReportContent(kBn, id, viewJson(json));
}

// "label|value|hint", the hint left off when there is none.
QString statText(const ReportStat &stat) {
  // The hint is an optional, so a figure without a hint gives two parts, while one holding an
  // empty hint still gives three with a trailing bar; the expected lists below rely on that split.
  QString text = stat.label + u'|' + stat.value;
  if (stat.hint) text += u'|' + *stat.hint;
  return text;
}

// Keeps the builder's order of figures, so each comparison also checks the sequence in which a
// report lists them.
QStringList statTexts(const ReportContent &content) {
  QStringList texts;
  for (const ReportStat &stat : content.stats) texts << statText(stat);
  return texts;
}

// "title: column|column|…", numeric columns marked with "#".
QString sheetShape(const ReportSheet &sheet) {
  // The "#" suffix makes a column's numeric flag part of the compared string, so a wrong flag
  // fails the shape check just as a wrong label does.
  QStringList columns;
  for (const ReportColumn &column : sheet.columns)
    columns << (column.numeric ? column.label + u'#' : column.label);
  return sheet.title + QStringLiteral(": ") + columns.join(u'|');
}

// Formats one row through every column's value function, giving the text a cell would show.
QStringList rowCells(const ReportSheet &sheet, std::size_t row) {
  QStringList texts;
  for (const ReportColumn &column : sheet.columns) texts << column.value(sheet.rows.at(row));
  return texts;
}

// Walks down one column instead of across a row, so a sort order or a per-row fallback such as a
// dash is checked in a single comparison.
QStringList columnCells(const ReportSheet &sheet, std::size_t column) {
  QStringList texts;
  for (const Json &row : sheet.rows) texts << sheet.columns.at(column).value(row);
  return texts;
}

// Reduces a tone to its QRgb so expected colours compare as plain numbers; an absent tone stays
// nullopt, which the tests treat as an uncoloured figure.
std::optional<QRgb> toneOf(const ReportStat &stat) {
  if (!stat.tone) return std::nullopt;
  return stat.tone->rgba();
}

// Expected tones: the tests below use green for food cost up to 35% and for a profit, amber for
// food cost above 35% up to 45%, a falling stock value and a cash surplus, and red for a higher
// food cost, a loss and a cash shortfall.
constexpr QRgb kGreen = 0xFF3F6B4D;
constexpr QRgb kAmber = 0xFFA8582A;
constexpr QRgb kRed = 0xFFB84635;

// What the page draws its placeholders from: the figures, tables, columns and notes of each
// report over an empty map.
struct EmptyShape {
  // Report id as passed to buildReportContent.
  const char *id;
  // Expected figures in statText form, in order; a third part, when present, is the hint.
  std::vector<const char *> stats;
  // Expected tables in sheetShape form, in order.
  std::vector<const char *> sheets;
  // Indices of the tables that must carry a note on an empty map; every other table must have
  // none.
  std::vector<int> notedSheets;
};

// A function-local static, built on first call and shared by the two tests that walk every report
// id.
const std::vector<EmptyShape> &emptyShapes() {
  // Over an empty map, amounts show as whole taka and counts as bare zeros, and a dash marks a
  // figure that has no value yet, such as sales per cover before any bill is counted.
  static const std::vector<EmptyShape> shapes = {
      {"daily-sales",
       {"Orders|0", "Gross|৳0", "Discounts|৳0", "Service charge|৳0", "VAT|৳0", "Net sales|৳0"},
       {"Daily ledger: Date|Orders#|Gross#|Discounts#|Service charge#|VAT#|Net sales#"},
       {}},
      {"items",
       {"Items sold|0|Total units sold", "Total revenue|৳0", "Distinct items|0"},
       {"Best-selling items: Item|Product code|Quantity#|Orders#|Revenue#"},
       {}},
      {"kitchen-sales",
       {"Kitchens|0", "Items sold|0", "Revenue|৳0"},
       {"Kitchen breakdown: Kitchen|Quantity#|Orders#|Revenue#|Avg/order#"},
       {}},
      {"food-cost",
       {"Sales|৳0|Billed, excluding cancelled orders",
        "Ingredient cost|৳0|Valued at the cost on the day it was used",
        "Food cost %|0%|Ingredient cost ÷ sales", "Gross margin|৳0|Sales minus ingredient cost"},
       {"Food cost by outlet: Outlet|Orders#|Sales#|Ingredient cost#|Food cost %#|Gross margin#",
        "Top ingredients by cost: Ingredient|Quantity#|Value#|Share#",
        "Recipe cost & margin: Menu item|Outlet|Price#|Recipe cost#|Food cost %#|Gross margin#|"
        "Margin %#"},
       {0, 1, 2}},
      {"stock-ledger",
       {"Movements|0|For the selected period",
        "Stock in|৳0|Purchases, production, transfers in and credits",
        "Stock out|৳0|Recipes, wastage and transfers out",
        "Net change|৳0|Value entering minus value leaving"},
       {"Movement history: Date|Item name|Outlet|Movement|Quantity#|Balance after#|Unit cost#|"
        "Value#|Reference|Note|User",
        "Summary by movement type: Movement|Movements#|Qty in#|Qty out#|Value in#|Value out#"},
       {1}},
      {"adjustments",
       {"Discounted orders|0", "Discount given|৳0", "Cancelled orders|0", "Cancelled value|৳0"},
       {"Discounted orders: Order #|Date|Outlet|Gross#|Discount#|%#|Taken by",
        "Cancelled orders: Order #|Date|Outlet|Value#|Cancelled by|Audit note"},
       {0, 1}},
      {"shifts",
       {"Shifts|0|0 orders", "Expected cash|৳0|Float plus cash taken, less payouts",
        "Counted cash|৳0|Non-cash ৳0", "Variance|৳0|0 shifts short"},
       {"Shift breakdown: Shift|Outlet|Cashier|Opened|Closed|Float#|Expected#|Counted#|Variance#|"
        "Non-cash#|Orders#"},
       {}},
      {"covers",
       {"Total covers|0|across 0 bills", "Sales per cover|—|Based on 0% of bills",
        "Coverage|0%|Averages use only counted bills", "Guests per bill|—|Based on 0% of bills",
        "Dine-in bills|0|৳0 in sales", "Bills with a count|0|of 0 dine-in bills",
        "Revenue with covers|৳0|On the counted bills only"},
       {"By time of day: Period|Covers#|Bills#|Revenue#|Sales per cover#",
        "By date: Date|Covers#|Bills#|Revenue#|Sales per cover#"},
       {0, 1}},
      {"table-sales",
       {"Tables used|0", "Dine-in sales|৳0", "Best table|—"},
       {"Sales by table: Table|Floor|Orders#|Sales#|Avg/order#"},
       {}},
      {"staff",
       {"Waiters|0", "Waiter-assigned orders|0", "Total sales|৳0"},
       {"Staff performance: Waiter|Orders#|Sales#"},
       {}},
      {"service-charge",
       {"Service charge collected|৳0", "Orders charged|0|0 orders total", "Total sales|৳0",
        "Share of sales|0%"},
       {"Collected by day: Date|Orders#|Amount#", "By order type: Order type|Orders#|Amount#"},
       {}},
      {"cash-register",
       {"Collected|৳0|0 paid orders", "Cash|৳0", "Non-cash|৳0", "Dues|৳0|0 unpaid orders"},
       {"Payment method details: Method|Type|Count#|Total#",
        "Collected by day: Date|Count#|Total#"},
       {}},
      {"day-close",
       {"Date|—|End-of-day reconciliation", "Orders|0", "Gross|৳0|Subtotal before discounts",
        "Discounts|৳0|Discount + coupon + loyalty", "Service + VAT|৳0",
        "Net sales|৳0|Total collectable"},
       {"By payment method: Method|Count#|Total#", "By order type: Order type|Count#|Total#",
        "By payment status: Payment status|Count#|Total#"},
       {}},
      {"purchase",
       {"Total purchases|৳0|0 orders", "Paid|৳0", "Due|৳0"},
       {"By supplier: Supplier|Count#|Total#|Paid#", "By status: Status|Count#|Total#",
        "Purchases by day: Date|Count#|Total#",
        "Purchase orders: PO #|Supplier|Date|Total#|Paid#|Payment status"},
       {}},
      {"stock",
       {"Inventory items|0", "Stock value|৳0", "Low stock|0|At or below minimum"},
       {"Value by category: Category|Items#|Value#",
        "Stock items: Item name|Category|Current stock#|Minimum#|Unit cost#|Value#|Status"},
       {}},
      {"expenses",
       {"Total expenses|৳0", "Recorded expenses|0", "Categories|0"},
       {"Expenses by category: Category|Count#|Total#", "Daily expenses: Date|Count#|Total#"},
       {}},
      {"profit-loss",
       {"Total revenue|৳0", "Operating expenses|৳0", "Payroll (staff)|৳0", "Total costs|৳0",
        "Net profit|৳0|Revenue minus costs", "Profit margin|0%"},
       {"Revenue breakdown: Category|Amount#", "Expense breakdown: Category|Amount#"},
       {}},
      {"customer-dues",
       {"Customers with dues|0", "Total outstanding|৳0", "Unpaid orders|0"},
       {"Outstanding balances: Customer|Phone|Orders#|Outstanding#|Last order"},
       {}},
  };
  return shapes;
}

// For each report id, an empty map must give exactly the listed figures and tables, notes only on
// the listed tables, no rows except in the profit and loss revenue breakdown, and neither a notice
// nor a lead. The covers report therefore shows zero figures rather than its notice when the map
// has no summary at all.
TEST(ReportViewShapes, EmptyMapGivesEachReportsFiguresTablesAndNotes) {
  for (const EmptyShape &shape : emptyShapes()) {
    const ReportContent content = buildReportContent(kEn, shape.id, Json::object());
    QStringList stats, sheets;
    for (const char *stat : shape.stats) stats << utf(stat);
    for (const char *sheet : shape.sheets) sheets << utf(sheet);
    // Streaming shape.id into each expectation names the failing report, since one test loops over
    // all of them.
    EXPECT_EQ(statTexts(content), stats) << shape.id;
    QStringList shown;
    for (const ReportSheet &sheet : content.sheets) shown << sheetShape(sheet);
    EXPECT_EQ(shown, sheets) << shape.id;
    for (std::size_t i = 0; i < content.sheets.size(); ++i) {
      const ReportSheet &sheet = content.sheets[i];
      // notedSheets holds ints, so the size_t index is cast before the search.
      const bool noted = std::find(shape.notedSheets.begin(), shape.notedSheets.end(),
                                   static_cast<int>(i)) != shape.notedSheets.end();
      EXPECT_EQ(sheet.note.has_value(), noted) << shape.id << " " << i;
      // Every table of every report is expected to be on screen and to carry no actions when built
      // from an empty map.
      EXPECT_TRUE(sheet.onScreen && sheet.actions.empty()) << shape.id;
      // The revenue breakdown always holds its four lines.
      const bool made = QLatin1String(shape.id) == QLatin1String("profit-loss") && i == 0;
      EXPECT_EQ(sheet.rows.size(), made ? 4u : 0u) << shape.id << " " << i;
    }
    for (const ReportStat &stat : content.stats) {
      // Only the profit and loss colours its figures before anything is loaded.
      if (QLatin1String(shape.id) != QLatin1String("profit-loss")) {
        EXPECT_FALSE(stat.tone) << shape.id;
      }
    }
    // An empty map is not the covers report's no-guest-count case: that notice needs a summary
    // map, as the CoverReportViews tests show.
    EXPECT_FALSE(content.notice) << shape.id;
    EXPECT_FALSE(content.lead) << shape.id;
  }
}

// Every label, title, column and note of the Bengali content is the Bengali of the English one.
TEST(ReportViewShapes, BengaliContentPicksEveryTextByLanguage) {
  // Maps each English text to its Bengali from both text tables; std::map assignment keeps the
  // last Bengali seen for a repeated English string.
  std::map<QString, QString> bengali;
  for (const BilingualText *text : reportViewsTextEntries())
    bengali[text->english()] = text->bengali();
  for (const BilingualText *text : reportsTextEntries()) bengali[text->english()] = text->bengali();
  // Individual texts added alongside the two lists, so the lookup below also finds them.
  for (const BilingualText *text :
       {&ReportViewsText::amount, &ReportViewsText::cash, &ReportViewsText::customer,
        &ReportViewsText::floor, &ReportViewsText::kitchen, &ReportViewsText::kitchens,
        &ReportViewsText::value, &ReportViewsText::notSet, &ReportViewsText::unitCost,
        &ReportViewsText::supplier, &ReportViewsText::opened, &ReportsText::due,
        &ReportsText::summary, &ReportsText::unassigned})
    bengali[text->english()] = text->bengali();
  // ASSERT_NE inside the lambda returns only from the lambda, so a missing English string stops
  // that one comparison while the loops carry on to the next text.
  const auto expectBengali = [&](const QString &english, const QString &shown, const char *id) {
    const auto found = bengali.find(english);
    ASSERT_NE(found, bengali.end()) << id << ": " << english.toStdString();
    EXPECT_EQ(shown, found->second) << id << ": " << english.toStdString();
  };
  for (const EmptyShape &shape : emptyShapes()) {
    const ReportContent english = buildReportContent(kEn, shape.id, Json::object());
    const ReportContent local = buildReportContent(kBn, shape.id, Json::object());
    // Equal counts are asserted first because the loops below index the Bengali content by the
    // English positions.
    ASSERT_EQ(local.stats.size(), english.stats.size()) << shape.id;
    ASSERT_EQ(local.sheets.size(), english.sheets.size()) << shape.id;
    for (std::size_t i = 0; i < english.stats.size(); ++i)
      expectBengali(english.stats[i].label, local.stats[i].label, shape.id);
    for (std::size_t i = 0; i < english.sheets.size(); ++i) {
      const ReportSheet &e = english.sheets[i];
      const ReportSheet &b = local.sheets[i];
      expectBengali(e.title, b.title, shape.id);
      // A Bengali sheet that dropped its note is compared as an empty string, so it fails against
      // the expected Bengali instead of being skipped.
      if (e.note) expectBengali(*e.note, b.note.value_or(QString()), shape.id);
      ASSERT_EQ(b.columns.size(), e.columns.size()) << shape.id;
      for (std::size_t c = 0; c < e.columns.size(); ++c)
        expectBengali(e.columns[c].label, b.columns[c].label, shape.id);
    }
  }
}

// Items arrive as a list and are summed into the figures, while categories are re-sorted by
// revenue, highest first.
TEST(SalesReportViews, ItemsSumTheirRowsAndSortCategoriesByRevenue) {
  const char *data = R"({
    "items": [{"name": "Kacchi", "productCode": "K-1", "quantity": 1.5, "orders": 2, "revenue": 300},
              {"name": "Borhani", "quantity": 2, "orders": 1, "revenue": "120.4"},
              {"name": "Firni", "productCode": "  ", "quantity": 0.25, "revenue": 50}],
    "categories": [{"category": "Drinks", "revenue": 50, "quantity": 3, "share": 10, "orders": 1, "items": 2},
                   {"category": "Uncategorised", "revenue": 300, "quantity": 1.5, "share": 62.5},
                   {"category": "Rice", "revenue": 120, "quantity": 2, "share": 27.5}]})";
  const ReportContent content = en("items", data);
  // Units add up to 1.5 + 2 + 0.25 = 3.75, and revenue to 300 + "120.4" + 50 = 470.4, shown as
  // ৳470, so a numeric string counts like a number.
  EXPECT_EQ(statTexts(content), QStringList({"Items sold|3.75|Total units sold",
                                             utf("Total revenue|৳470"), "Distinct items|3"}));
  ASSERT_EQ(content.sheets.size(), 2u);
  EXPECT_EQ(rowCells(content.sheets[0], 0),
            QStringList({"Kacchi", "K-1", "1.5", "2", utf("৳300")}));
  // A missing product code and a code of only spaces both show a dash.
  EXPECT_EQ(columnCells(content.sheets[0], 1), QStringList({"K-1", utf("—"), utf("—")}));
  const ReportSheet &categories = content.sheets[1];
  // Revenues of 300, 120 and 50 set the category order, whatever order the server sent.
  EXPECT_EQ(columnCells(categories, 0), QStringList({"Uncategorised", "Rice", "Drinks"}));
  // Share gains a % sign and revenue a ৳ sign, and the extra orders and items fields fill the last
  // two columns.
  EXPECT_EQ(rowCells(categories, 2), QStringList({"Drinks", "3", utf("৳50"), "10%", "1", "2"}));
  EXPECT_EQ(categories.note, utf("Every order line in the period, grouped by menu category — not "
                                 "just the items listed above."));
  // The report's own list keeps its order.
  const Json parsed = viewJson(data);
  // Building from an already parsed Json must leave its categories in server order, as the next
  // check shows.
  const ReportContent again = buildReportContent(kEn, "items", parsed);
  EXPECT_EQ(parsed["categories"][0]["category"], "Drinks");
  // In Bengali only the Uncategorised name is translated; real category names pass through as
  // sent.
  EXPECT_EQ(columnCells(bn("items", data).sheets[1], 0),
            QStringList({utf("ক্যাটাগরি ছাড়া"), "Rice", "Drinks"}));

  // An empty categories list still gives its table with the note, while a map in that place drops
  // the table and leaves only the best-selling items.
  const ReportContent empty = en("items", R"({"categories": []})");
  ASSERT_EQ(empty.sheets.size(), 2u);
  EXPECT_TRUE(empty.sheets[1].rows.empty() && empty.sheets[1].note);
  EXPECT_EQ(en("items", R"({"categories": {"rows": []}})").sheets.size(), 1u);
}

// Daily totals are rounded to whole taka with thousands separators: gross 1234.5 shows ৳1,235 and
// VAT sent as the string "7.5" shows ৳8, so halves round up.
TEST(SalesReportViews, DailyLedgerKitchensAndTheirPerOrderAverage) {
  const ReportContent daily = en("daily-sales", R"({
    "totals": {"orders": 1204, "gross": 1234.5, "discount": 10, "serviceCharge": 5, "vat": "7.5", "net": 1237},
    "days": [{"date": "2026-03-05", "orders": 3, "gross": 300, "discount": 0, "serviceCharge": 1, "vat": 2, "net": 303}]})");
  EXPECT_EQ(statTexts(daily),
            QStringList({"Orders|1,204", utf("Gross|৳1,235"), utf("Discounts|৳10"),
                         utf("Service charge|৳5"), utf("VAT|৳8"), utf("Net sales|৳1,237")}));
  // Ledger rows show the date as day and short month, without the year.
  EXPECT_EQ(rowCells(daily.sheets[0], 0),
            QStringList({"5 Mar", "3", utf("৳300"), utf("৳0"), utf("৳1"), utf("৳2"), utf("৳303")}));

  const ReportContent kitchens = en("kitchen-sales", R"({"kitchens": [
    {"kitchen": "Grill", "quantity": 2.5, "orders": 3, "revenue": 1000},
    {"kitchen": "Bar", "quantity": 1, "orders": 0, "revenue": 80}]})");
  // Items sold add up to 2.5 + 1 = 3.5, and revenue to 1000 + 80 = ৳1,080.
  EXPECT_EQ(statTexts(kitchens),
            QStringList({"Kitchens|2", "Items sold|3.5", utf("Revenue|৳1,080")}));
  // The per-order average divides revenue by orders, so 1000 / 3 shows ৳333, and a kitchen with 0
  // orders shows ৳0 instead of dividing by zero.
  EXPECT_EQ(columnCells(kitchens.sheets[0], 4), QStringList({utf("৳333"), utf("৳0")}));
}

TEST(SalesReportViews, TablesStaffAndServiceCharge) {
  const ReportContent tables = en("table-sales", R"({"tables": [
    {"table": "T1", "floor": "Ground", "orders": 2, "sales": 500, "avgOrder": 250},
    {"table": "T2", "sales": 800}, {"table": "T3", "sales": 800}]})");
  // Sales add up to 500 + 800 + 800 = ৳2,100. T2 and T3 tie at 800 for best table and the first of
  // them wins, with its sales going into the hint.
  EXPECT_EQ(statTexts(tables),
            QStringList({"Tables used|3", utf("Dine-in sales|৳2,100"), utf("Best table|T2|৳800")}));
  // A table that sends only its sales shows a dash for the floor and zeros for the missing orders
  // and average.
  EXPECT_EQ(rowCells(tables.sheets[0], 1),
            QStringList({"T2", utf("—"), "0", utf("৳800"), utf("৳0")}));
  // A blank table name gives a dash for the best table, yet its sales still fill the hint.
  EXPECT_EQ(statText(en("table-sales", R"({"tables": [{"table": " ", "sales": 90}]})").stats[2]),
            utf("Best table|—|৳90"));

  const ReportContent staff =
      en("staff", R"({"staff": [{"name": "Rafi", "orders": 10.4, "sales": 900},
                                                         {"name": "", "orders": 3, "sales": "100"}]})");
  // Orders add up to 10.4 + 3 = 13.4, shown as 13, and sales 900 plus the string "100" give
  // ৳1,000.
  EXPECT_EQ(statTexts(staff),
            QStringList({"Waiters|2", "Waiter-assigned orders|13", utf("Total sales|৳1,000")}));
  // An empty waiter name shows as a dash.
  EXPECT_EQ(rowCells(staff.sheets[0], 1), QStringList({utf("—"), "3", utf("৳100")}));

  const ReportContent charge = en("service-charge", R"({
    "totals": {"amount": 5000, "charged": 42, "orders": 1300, "sales": 100000, "shareOfSales": 4.567},
    "byDay": [{"date": "2026-03-05", "orders": 4, "amount": 120}],
    "byOrderType": [{"orderType": "dine_in", "orders": 40, "amount": 4800}]})");
  // Share of sales keeps two decimals, so 4.567 shows as 4.57%, and the order total, with its
  // thousands separator, moves into the hint of the charged figure.
  EXPECT_EQ(statTexts(charge), QStringList({utf("Service charge collected|৳5,000"),
                                            "Orders charged|42|1,300 orders total",
                                            utf("Total sales|৳100,000"), "Share of sales|4.57%"}));
  EXPECT_EQ(rowCells(charge.sheets[0], 0), QStringList({"5 Mar", "4", utf("৳120")}));
  // Order type codes are shown as words, dine_in becoming Dine in.
  EXPECT_EQ(rowCells(charge.sheets[1], 0), QStringList({"Dine in", "40", utf("৳4,800")}));
  // The Bengali hint keeps Latin digits and the thousands separator inside the Bengali wording.
  EXPECT_EQ(*bn("service-charge", R"({"totals": {"orders": 1300}})").stats[1].hint,
            utf("মোট 1,300টি অর্ডার"));
}

// Only the food cost % figure is coloured: zero or a negative value gives no tone, up to 35 gives
// green, just above 35 through 45 gives amber, and 46 gives red.
TEST(InventoryReportViews, FoodCostTonesByPercentage) {
  const struct {
    double percent;
    std::optional<QRgb> tone;
  } cases[] = {{0, std::nullopt}, {-3, std::nullopt}, {20, kGreen}, {35, kGreen},
               {35.01, kAmber},   {45, kAmber},       {46, kRed}};
  for (const auto &c : cases) {
    const ReportContent content =
        buildReportContent(kEn, "food-cost", Json{{"totals", {{"foodCostPercent", c.percent}}}});
    // Index 2 is the food cost % figure, following the order of the empty-map shape.
    EXPECT_EQ(toneOf(content.stats[2]), c.tone) << c.percent;
    EXPECT_FALSE(content.stats[0].tone || content.stats[1].tone || content.stats[3].tone);
  }
}

TEST(InventoryReportViews, FoodCostFiguresAndRecipes) {
  // Gross margin -15.5 shows as -৳16, so negative amounts round away from zero and put the minus
  // before the taka sign; a creditedCost replaces the cost hint with the amount credited back.
  const ReportContent content = en("food-cost", R"({
    "totals": {"sales": 10000, "ingredientCost": 3200, "creditedCost": 120, "foodCostPercent": 32, "grossMargin": -15.5},
    "byOutlet": [{"branchName": "Unassigned", "orders": 4, "sales": 1000, "ingredientCost": 300, "foodCostPercent": 30, "grossMargin": 700}],
    "topIngredients": [{"name": "Rice", "quantity": 12.5, "unit": "kg", "value": 900, "share": 28.1}],
    "recipes": [{"name": "Kacchi", "branchName": "Grill", "price": 200, "cost": 70, "costPercent": 35, "marginPercent": 65},
                {"name": "Water", "price": 20, "cost": 5, "margin": -15, "costPercent": 25, "marginPercent": 75},
                {"name": "Staff meal", "cost": 40, "costPercent": 12, "marginPercent": 3},
                {"name": "Tea", "price": 10, "cost": 2, "margin": null}]})");
  EXPECT_EQ(statTexts(content),
            QStringList({utf("Sales|৳10,000|Billed, excluding cancelled orders"),
                         utf("Ingredient cost|৳3,200|Credited back ৳120"),
                         utf("Food cost %|32%|Ingredient cost ÷ sales"),
                         utf("Gross margin|-৳16|Sales minus ingredient cost")}));
  EXPECT_EQ(*bn("food-cost", R"({"totals": {"creditedCost": 120}})").stats[1].hint,
            utf("ফেরত যোগ হয়েছে ৳120"));
  EXPECT_EQ(rowCells(content.sheets[0], 0),
            QStringList({"Unassigned", "4", utf("৳1,000"), utf("৳300"), "30%", utf("৳700")}));
  // Ingredient quantities carry their unit after a space, as in 12.5 kg, and the share gains a %
  // sign.
  EXPECT_EQ(rowCells(content.sheets[1], 0), QStringList({"Rice", "12.5 kg", utf("৳900"), "28.1%"}));
  const ReportSheet &recipes = content.sheets[2];
  // A recipe without a margin field derives it from price minus cost, 200 − 70 = ৳130.
  EXPECT_EQ(rowCells(recipes, 0),
            QStringList({"Kacchi", "Grill", utf("৳200"), utf("৳70"), "35%", utf("৳130"), "65%"}));
  // Column 5 holds margins. A margin of -15 sent by the server is used as is, although 20 − 5
  // would give 15. With no price, a cost of 40 turns into -৳40. An explicit null shows ৳0 rather
  // than 10 − 2.
  EXPECT_EQ(columnCells(recipes, 5),
            QStringList({utf("৳130"), utf("-৳15"), utf("-৳40"), utf("৳0")}));
  // Without a price, the cost percentage reads No price and the margin percentage shows a dash,
  // even though the row sends values for both.
  EXPECT_EQ(rowCells(recipes, 2)[4], QStringLiteral("No price"));
  EXPECT_EQ(rowCells(recipes, 2)[6], utf("—"));

  // Recipes as a map holding "rows" give the same table; anything else none.
  const ReportContent mapped =
      en("food-cost", R"({"recipes": {"rows": [{"name": "Kacchi", "price": 200, "cost": 70}]}})");
  // The map form and the list form must give identical cells, and a bare number still keeps the
  // recipe sheet, only empty.
  const ReportContent listed =
      en("food-cost", R"({"recipes": [{"name": "Kacchi", "price": 200, "cost": 70}]})");
  ASSERT_EQ(mapped.sheets[2].rows.size(), 1u);
  EXPECT_EQ(rowCells(mapped.sheets[2], 0), rowCells(listed.sheets[2], 0));
  EXPECT_TRUE(en("food-cost", R"({"recipes": 7})").sheets[2].rows.empty());
}

TEST(InventoryReportViews, StockLedgerMovementsAndNetChange) {
  // Net change is valueIn minus valueOut, 500 − 800 = -৳300, coloured amber.
  const ReportContent content = en("stock-ledger", R"({
    "totals": {"movements": 1204, "valueIn": 500, "valueOut": 800},
    "truncated": "TRUE",
    "rows": [
      {"createdAt": "2026-03-05T09:30:00Z", "item": "Rice", "branchName": "Shared store", "type": "recipe_consume",
       "quantity": -2.5, "unit": "kg", "balanceAfter": 40.25, "unitCost": 90, "value": 225,
       "referenceType": "purchase_order", "referenceId": 42, "note": "", "userName": "Rafi"},
      {"type": "purchase", "quantity": 10, "unit": "kg", "referenceType": "purchase_order"},
      {"type": "stock_take", "quantity": 0, "balanceAfter": null, "referenceId": 9}],
    "byType": [{"type": "wastage", "movements": 3, "quantityIn": 0, "quantityOut": 1.5, "valueIn": 0, "valueOut": 120}]})");
  EXPECT_EQ(statTexts(content),
            QStringList({"Movements|1,204|For the selected period",
                         utf("Stock in|৳500|Purchases, production, transfers in and credits"),
                         utf("Stock out|৳800|Recipes, wastage and transfers out"),
                         utf("Net change|-৳300|Value entering minus value leaving")}));
  EXPECT_EQ(toneOf(content.stats[3]), kAmber);
  const ReportSheet &history = content.sheets[0];
  // A timestamp shows day, short month, year and 24-hour time. The movement type becomes its
  // label, the quantity is joined to its unit, and referenceType with referenceId becomes one
  // reference text. An empty note shows a dash.
  EXPECT_EQ(
      rowCells(history, 0),
      QStringList({"5 Mar 2026, 09:30", "Rice", "Shared store", "Recipe used", "-2.5 kg", "40.25",
                   utf("৳90"), utf("৳225"), "Purchase order #42", utf("—"), "Rafi"}));
  EXPECT_EQ(rowCells(history, 1)[3], QStringLiteral("Purchase"));
  // Positive quantities gain an explicit plus sign, so inflows read apart from the negative
  // outflows.
  EXPECT_EQ(rowCells(history, 1)[4], QStringLiteral("+10 kg"));
  // The reference column uses type and id when both exist, the type alone when there is no id, and
  // a dash for an id alone.
  EXPECT_EQ(columnCells(history, 8),
            QStringList({"Purchase order #42", "Purchase order", utf("—")}));
  EXPECT_EQ(rowCells(history, 2)[3], QStringLiteral("Stock take"));
  // A null balanceAfter shows a dash.
  EXPECT_EQ(rowCells(history, 2)[5], utf("—"));
  EXPECT_EQ(history.note, QStringLiteral("Showing the most recent movements only — narrow the "
                                         "date range to see the rest"));
  // The summary by movement type shows quantities bare and values in taka.
  EXPECT_EQ(rowCells(content.sheets[1], 0),
            QStringList({"Wastage", "3", "0", "1.5", utf("৳0"), utf("৳120")}));
  EXPECT_EQ(
      rowCells(bn("stock-ledger", R"({"rows": [{"type": "recipe_consume"}]})").sheets[0], 0)[3],
      utf("রেসিপিতে ব্যবহৃত"));

  // The truncated flag counts as set for 1, true and the string "TRUE", and as unset for 0, the
  // string "yes" and null; only a set flag adds the history note.
  const struct {
    const char *truncated;
    bool noted;
  } flags[] = {{"1", true},  {"true", true},     {"\"TRUE\"", true},
               {"0", false}, {"\"yes\"", false}, {"null", false}};
  for (const auto &flag : flags) {
    const std::string json = std::string(R"({"truncated": )") + flag.truncated + "}";
    EXPECT_EQ(en("stock-ledger", json.c_str()).sheets[0].note.has_value(), flag.noted)
        << flag.truncated;
  }
  // A number and a numeric string of equal value give a net change of ৳0 with no tone.
  const ReportContent equal =
      en("stock-ledger", R"({"totals": {"valueIn": 800, "valueOut": "800"}})");
  EXPECT_EQ(equal.stats[3].value, utf("৳0"));
  EXPECT_FALSE(equal.stats[3].tone);
}

// Each known movement type maps to its label in both languages, and an empty type gives a dash;
// for stock_take the Bengali expectation is the English label.
TEST(InventoryReportViews, MovementTypeLabels) {
  const struct {
    const char *type;
    const char *label;
    const char *bengali;
  } cases[] = {
      {"purchase", "Purchase", "ক্রয়"},
      {"opening", "Opening stock", "শুরুর স্টক"},
      {"production", "Production", "প্রোডাকশন"},
      {"transfer_in", "Transfer in", "ট্রান্সফারে আসা"},
      {"transfer_out", "Transfer out", "ট্রান্সফারে যাওয়া"},
      {"recipe_consume", "Recipe used", "রেসিপিতে ব্যবহৃত"},
      {"recipe_credit", "Recipe credited back", "রেসিপি থেকে ফেরত"},
      {"wastage", "Wastage", "অপচয়"},
      {"adjustment", "Adjustment", "সমন্বয়"},
      {"stock_take", "Stock take", "Stock take"},
      {"", "—", "—"},
  };
  for (const auto &c : cases) {
    // movementTypeLabel takes the raw Json value, so callers pass the type field without
    // extracting a string first.
    EXPECT_EQ(movementTypeLabel(kEn, Json(c.type)), utf(c.label)) << c.type;
    EXPECT_EQ(movementTypeLabel(kBn, Json(c.type)), utf(c.bengali)) << c.type;
  }
}

TEST(InventoryReportViews, PurchaseAndStock) {
  const ReportContent purchase = en("purchase", R"({
    "totals": {"total": 12000, "count": 7, "paid": 8000, "due": 4000},
    "bySupplier": [{"supplier": "Karim Traders", "count": 2, "total": 5000, "paid": 2500}],
    "byStatus": [{"status": "received", "count": 3, "total": 6000}],
    "rows": [{"orderNumber": "PO-0007", "supplier": "Karim Traders", "date": "2026-03-05",
              "total": 2500, "paid": 1000, "paymentStatus": "partially_paid"}]})");
  // The order count goes into the hint of the total purchases figure.
  EXPECT_EQ(statTexts(purchase), QStringList({utf("Total purchases|৳12,000|7 orders"),
                                              utf("Paid|৳8,000"), utf("Due|৳4,000")}));
  EXPECT_EQ(rowCells(purchase.sheets[0], 0),
            QStringList({"Karim Traders", "2", utf("৳5,000"), utf("৳2,500")}));
  // Status codes become capitalised words, received becoming Received.
  EXPECT_EQ(rowCells(purchase.sheets[1], 0), QStringList({"Received", "3", utf("৳6,000")}));
  // The fourth sheet lists the purchase orders, with the date as day and short month and
  // partially_paid shown as Partially paid.
  EXPECT_EQ(rowCells(purchase.sheets[3], 0),
            QStringList({"PO-0007", "Karim Traders", "5 Mar", utf("৳2,500"), utf("৳1,000"),
                         "Partially paid"}));

  const ReportContent stock = en("stock", R"({
    "totals": {"items": 3, "stockValue": 4500.5, "lowStock": 1},
    "items": [{"name": "Rice", "category": "Grains", "currentStock": 2.5, "unit": "kg", "minimumStock": 5,
               "unitCost": 90, "stockValue": 225, "low": true},
              {"name": "Napkins", "currentStock": 1200, "minimumStock": 0.333, "low": "false"},
              {"name": "Oil", "currentStock": 0.5, "unit": "litre", "minimumStock": 10, "low": 0}]})");
  // Stock value 4500.5 rounds up to ৳4,501.
  EXPECT_EQ(statTexts(stock), QStringList({"Inventory items|3", utf("Stock value|৳4,501"),
                                           "Low stock|1|At or below minimum"}));
  const ReportSheet &items = stock.sheets[1];
  EXPECT_EQ(rowCells(items, 0),
            QStringList({"Rice", "Grains", "2.5 kg", "5", utf("৳90"), utf("৳225"), "Low"}));
  // With no unit, the quantity ends in a dash after a space, and 1200 gains its thousands
  // separator.
  EXPECT_EQ(rowCells(items, 1)[2], utf("1,200 —"));
  // Minimum stock keeps at most two decimals, so 0.333 shows as 0.33, while a whole minimum stays
  // bare.
  EXPECT_EQ(rowCells(items, 1)[3], QStringLiteral("0.33"));
  // The status follows the server's flag only, not the minimum.
  EXPECT_EQ(columnCells(items, 6), QStringList({"Low", "OK", "OK"}));
  // A row without the low flag gets the OK status in Bengali too.
  EXPECT_EQ(rowCells(bn("stock", R"({"items": [{"low": 1}, {}]})").sheets[1], 1)[6],
            utf("ঠিক আছে"));
}

TEST(AdjustmentReportViews, CountsAndTotalsFromTheServerOrTheRows) {
  // Every case shares these rows: three discounts summing to 500 and two cancellations summing to
  // 420.4.
  const char *rows = R"("discounts": [{"discount": 200}, {"discount": 250}, {"discount": 50}],
                       "cancellations": [{"value": 300}, {"value": "120.4"}])";
  const struct {
    const char *totals;
    const char *discounted;
    const char *given;
    const char *cancelled;
    const char *value;
    const char *hint;
  } cases[] = {
      {R"({"netSales": 10000})", "3", "৳500", "2", "৳420", "5% of net sales"},
      {R"({"discountedOrders": 120, "cancelledOrders": 9, "discountTotal": 900, "cancelledValue": 80, "netSales": 0})",
       "120", "৳900", "9", "৳80", nullptr},
      {R"({"discountedOrders": null, "cancelledOrders": null, "discountTotal": null, "cancelledValue": null})",
       "0", "৳0", "0", "৳0", nullptr},
      {R"({"netSales": -5})", "3", "৳500", "2", "৳420", nullptr},
  };
  // Server counts and totals win whenever their keys are present, even as null, which gives zero
  // rather than falling back to the rows; only absent keys use the row counts and sums. The
  // discount hint is the discount as a share of positive net sales, 500 / 10000 = 5%, and it is
  // left off when net sales are zero, negative or missing.
  for (const auto &c : cases) {
    const std::string json = std::string("{") + rows + R"(, "totals": )" + c.totals + "}";
    const ReportContent content = en("adjustments", json.c_str());
    EXPECT_EQ(content.stats[0].value, utf(c.discounted)) << c.totals;
    EXPECT_EQ(content.stats[1].value, utf(c.given)) << c.totals;
    EXPECT_EQ(content.stats[1].hint, c.hint ? std::optional<QString>(utf(c.hint)) : std::nullopt)
        << c.totals;
    EXPECT_EQ(content.stats[2].value, utf(c.cancelled)) << c.totals;
    EXPECT_EQ(content.stats[3].value, utf(c.value)) << c.totals;
  }
  // In Bengali the same 50 / 1000 = 5% hint follows the Bengali word order.
  EXPECT_EQ(
      *bn("adjustments", R"({"totals": {"netSales": 1000, "discountTotal": 50}})").stats[1].hint,
      utf("নিট বিক্রয়ের 5%"));
}

TEST(AdjustmentReportViews, RowsStaffAndTruncatedNotes) {
  const ReportContent content = en("adjustments", R"({
    "discounts": [{"orderNumber": "A-101", "createdAt": "2026-03-05T13:05:00+06:00", "branch": "Unassigned",
                   "gross": 1000, "discount": 100, "discountPercent": 10, "takenBy": "Rafi"},
                  {"takenBy": ""}, {"takenBy": null}],
    "cancellations": [{"orderNumber": 7, "value": 300, "summary": "Guest left"}],
    "cancellationsTruncated": 1})");
  const ReportSheet &discounts = content.sheets[0];
  // Order numbers gain a # prefix, and a time with an offset keeps its written clock time rather
  // than shifting to UTC.
  EXPECT_EQ(rowCells(discounts, 0), QStringList({"#A-101", "5 Mar 2026, 13:05", "Unassigned",
                                                 utf("৳1,000"), utf("৳100"), "10%", "Rafi"}));
  // takenBy separates two cases: an empty string shows a dash, while null or a missing key shows
  // Unknown.
  EXPECT_EQ(columnCells(discounts, 6), QStringList({"Rafi", utf("—"), "Unknown"}));
  // A missing order number still gets the prefix, placed before a dash.
  EXPECT_EQ(rowCells(discounts, 1)[0], utf("#—"));
  EXPECT_EQ(rowCells(content.sheets[1], 0),
            QStringList({"#7", utf("—"), utf("—"), utf("৳300"), "Unknown", "Guest left"}));
  const QString largest =
      QStringLiteral(" Only the largest rows are listed; the totals above cover the whole period.");
  // Each truncation flag appends the largest-rows sentence to its own table's note only. Here only
  // cancellationsTruncated is set, and the integer 1 counts as set.
  EXPECT_FALSE(discounts.note->endsWith(largest));
  EXPECT_TRUE(content.sheets[1].note->endsWith(largest));
  // The cancellations note keeps its opening explanation before the appended sentence.
  EXPECT_TRUE(content.sheets[1].note->startsWith(QStringLiteral("Kordal has no refund workflow")));
  // With discountsTruncated alone, the discounts note is its usual sentence followed by the
  // largest-rows sentence, joined by the leading space in largest.
  const ReportContent first = en("adjustments", R"({"discountsTruncated": true})");
  EXPECT_EQ(*first.sheets[0].note,
            QStringLiteral("Manual discounts, scheduled offers, coupons, loyalty and marketplace "
                           "deductions, added together per bill.") +
                largest);
  EXPECT_FALSE(first.sheets[1].note->endsWith(largest));
  EXPECT_EQ(columnCells(bn("adjustments", R"({"discounts": [{}]})").sheets[0], 6),
            QStringList({utf("অজানা")}));
}

TEST(ShiftReportViews, VarianceToneAndShortShifts) {
  const struct {
    const char *variances;
    const char *value;
    const char *hint;
    std::optional<QRgb> tone;
  } cases[] = {
      {"[-0.004]", "৳0", "0 shifts short", std::nullopt},
      {"[-0.01]", "৳0", "1 shifts short", kRed},
      {"[0.01]", "৳0", "0 shifts short", kAmber},
      {"[-5, -5, 3]", "-৳7", "2 shifts short", kRed},
      {"[-5, 5.5]", "৳1", "1 shifts short", kAmber},
  };
  for (const auto &c : cases) {
    Json shifts = Json::array();
    // Each variance in the case string becomes one shift object holding only that field.
    for (const Json &variance : viewJson(c.variances)) shifts.push_back({{"variance", variance}});
    const ReportContent content = buildReportContent(kEn, "shifts", Json{{"shifts", shifts}});
    EXPECT_EQ(content.stats[3].value, utf(c.value)) << c.variances;
    EXPECT_EQ(content.stats[3].hint, utf(c.hint)) << c.variances;
    EXPECT_EQ(toneOf(content.stats[3]), c.tone) << c.variances;
  }
}

TEST(ShiftReportViews, FiguresColumnsAndDashes) {
  const ReportContent content = en("shifts", R"({"shifts": [
    {"id": 12, "branchName": "Grill", "userName": "Rafi", "openedAt": "2026-03-05T09:00:00Z",
     "closedAt": "2026-03-05T17:30:00Z", "openingFloat": 1000, "expectedCash": 5200, "countedCash": 5195,
     "variance": -5, "nonCashTotal": 3000, "orderCount": 10.4, "covers": 25},
    {"id": 13, "openedAt": "2026-03-05T17:30:00Z", "expectedCash": 800, "orderCount": 3, "coveredBills": null}]})");
  // Order counts add up to 10.4 + 3 = 13.4, shown as 13, and expected cash to 5200 + 800 = ৳6,000.
  // Counted cash and non-cash come only from the first shift.
  EXPECT_EQ(statTexts(content),
            QStringList({"Shifts|2|13 orders",
                         utf("Expected cash|৳6,000|Float plus cash taken, less payouts"),
                         utf("Counted cash|৳5,195|Non-cash ৳3,000"),
                         utf("Variance|-৳5|1 shifts short")}));
  const ReportSheet &sheet = content.sheets[0];
  // The first shift sends covers, so the two cover columns appear, and they sit last, after
  // orders.
  ASSERT_EQ(sheet.columns.size(), 13u);
  EXPECT_EQ(sheet.columns[11].label, QStringLiteral("Covers"));
  EXPECT_EQ(sheet.columns[12].label, QStringLiteral("Bills with a count"));
  // Shift ids show with a # prefix, orderCount 10.4 shows as 10 in its cell, and covered bills,
  // which this shift does not send, show a dash.
  EXPECT_EQ(
      rowCells(sheet, 0),
      QStringList({"#12", "Grill", "Rafi", "5 Mar 2026, 09:00", "5 Mar 2026, 17:30", utf("৳1,000"),
                   utf("৳5,200"), utf("৳5,195"), utf("-৳5"), utf("৳3,000"), "10", "25", utf("—")}));
  // A shift without a closing time reads Still open. A missing float and missing non-cash default
  // to ৳0, while missing counted cash and variance show dashes.
  EXPECT_EQ(rowCells(sheet, 1),
            QStringList({"#13", utf("—"), utf("—"), "5 Mar 2026, 17:30", "Still open", utf("৳0"),
                         utf("৳800"), utf("—"), utf("—"), utf("৳0"), "3", utf("—"), utf("—")}));
  // A null key still adds both cover columns; without either key they stay away.
  EXPECT_EQ(en("shifts", R"({"shifts": [{"covers": null}]})").sheets[0].columns.size(), 13u);
  EXPECT_EQ(en("shifts", R"({"shifts": [{"id": 1}]})").sheets[0].columns.size(), 11u);
  // Two negative variances make two short shifts in the Bengali hint.
  EXPECT_EQ(*bn("shifts", R"({"shifts": [{"variance": -1}, {"variance": -2}]})").stats[3].hint,
            utf("2টি শিফটে ঘাটতি"));
}

TEST(CoverReportViews, NoticeWithoutGuestCounts) {
  const QString pos = QStringLiteral(
      "Enter the number of guests on a dine-in order in the POS and it will appear here. The field "
      "is optional unless it is switched on in the web panel, under Settings → VAT.");
  // Covers of 0 replace every figure and table with a notice, even though byDate has a row, and
  // the message names the dine-in bill count when that count is above zero.
  const ReportContent twelve =
      en("covers", R"({"summary": {"covers": 0, "dineInBills": 12}, "byDate": [{}]})");
  ASSERT_TRUE(twelve.notice);
  EXPECT_TRUE(twelve.stats.empty() && twelve.sheets.empty());
  EXPECT_EQ(twelve.notice->title, QStringLiteral("No guest counts recorded yet"));
  EXPECT_EQ(twelve.notice->message,
            QStringLiteral("None of the 12 dine-in bills in this period has a guest count. ") +
                pos);
  // With no dine-in bills the message is only the POS instruction, and a missing covers key counts
  // as 0.
  const ReportContent none = en("covers", R"({"summary": {"dineInBills": 0}})");
  ASSERT_TRUE(none.notice);
  EXPECT_EQ(none.notice->message, pos);
  // A covers value of the string "0" counts as zero too, and the Bengali message formats 1204 with
  // a thousands separator.
  const ReportContent bengali =
      bn("covers", R"({"summary": {"covers": "0", "dineInBills": 1204}})");
  ASSERT_TRUE(bengali.notice);
  EXPECT_TRUE(bengali.notice->message.startsWith(
      utf("এই সময়ের 1,204টি ডাইন-ইন বিলের কোনোটিতে অতিথি সংখ্যা লেখা নেই। POS-এ")));
  // A summary that is not a map builds the figures with zeros.
  EXPECT_FALSE(en("covers", R"({"summary": [1]})").notice);
}

// Coverage shows <1% when some bills are counted but the value is below 1, shows the value as
// sent, such as 0.4%, when none are counted, and shows >99% when not every bill is counted but the
// value reaches 100. It shows 100%, with the Every dine-in bill hint, only when counted equals
// dine-in bills. Sales per cover repeats the coverage text in its hint.
TEST(CoverReportViews, CoverageTextsAndFigures) {
  const struct {
    double coverage;
    int counted;
    int dineIn;
    const char *text;
    const char *hint;
  } cases[] = {
      {0.4, 1, 250, "<1%", "Averages use only counted bills"},
      {0.4, 0, 250, "0.4%", "Averages use only counted bills"},
      {99.7, 299, 300, "99.7%", "Averages use only counted bills"},
      {100, 149, 150, ">99%", "Averages use only counted bills"},
      {100, 150, 150, "100%", "Every dine-in bill"},
      {0, 0, 0, "0%", "Averages use only counted bills"},
  };
  for (const auto &c : cases) {
    const Json data{{"summary",
                     {{"covers", 5},
                      {"coverage", c.coverage},
                      {"billsWithCovers", c.counted},
                      {"dineInBills", c.dineIn}}}};
    const ReportContent content = buildReportContent(kEn, "covers", data);
    ASSERT_EQ(content.stats.size(), 7u);
    EXPECT_EQ(content.stats[2].value, utf(c.text)) << c.coverage << " " << c.counted;
    EXPECT_EQ(content.stats[2].hint, utf(c.hint)) << c.coverage << " " << c.counted;
    EXPECT_EQ(content.stats[1].hint, QStringLiteral("Based on ") + utf(c.text) + " of bills");
  }
  // Sales per cover 412.5 rounds to ৳413, guests per bill 2.26 to 2.3, and revenue 75000.5 to
  // ৳75,001. Total covers carries the counted bills in its hint, and dine-in bills carries its
  // revenue.
  const ReportContent content = en("covers", R"({"summary": {"covers": 1204, "dineInBills": 150,
    "billsWithCovers": 120, "coverage": 80, "averageCoversPerBill": 2.26, "averageSalesPerCover": 412.5,
    "dineInRevenue": 90000, "revenueWithCovers": 75000.5}})");
  EXPECT_EQ(statTexts(content),
            QStringList({"Total covers|1,204|across 120 bills",
                         utf("Sales per cover|৳413|Based on 80% of bills"),
                         "Coverage|80%|Averages use only counted bills",
                         "Guests per bill|2.3|Based on 80% of bills",
                         utf("Dine-in bills|150|৳90,000 in sales"),
                         "Bills with a count|120|of 150 dine-in bills",
                         utf("Revenue with covers|৳75,001|On the counted bills only")}));
  // In Bengali the covers hint puts the bill count before its suffix.
  EXPECT_EQ(
      statTexts(bn(
          "covers",
          R"({"summary": {"covers": 3, "billsWithCovers": 2, "dineInBills": 4, "dineInRevenue": 10}})"))
          [0],
      utf("মোট অতিথি|3|2টি বিলে"));
}

// Guests per bill rounds half up to one decimal and always shows that decimal: 2.25 gives 2.3,
// 1.15 gives 1.2, 9.96 carries to 10.0, and -0.04 shows 0.0 with no minus. A numeric string
// counts, and a null or a missing key shows a dash.
TEST(CoverReportViews, GuestsPerBillHasOneDecimal) {
  const struct {
    const char *json;
    const char *text;
  } cases[] = {{"2.26", "2.3"}, {"2", "2.0"},     {"2.25", "2.3"}, {"2.24", "2.2"},
               {"1.15", "1.2"}, {"9.96", "10.0"}, {"0", "0.0"},    {"\"3.45\"", "3.5"},
               {"null", "—"},   {"-0.04", "0.0"}};
  for (const auto &c : cases) {
    const std::string json =
        std::string(R"({"summary": {"covers": 4, "averageCoversPerBill": )") + c.json + "}}";
    EXPECT_EQ(en("covers", json.c_str()).stats[3].value, utf(c.text)) << c.json;
  }
  EXPECT_EQ(en("covers", R"({"summary": {"covers": 4}})").stats[3].value, utf("—"));
}

// Periods sort into the day's order of morning, lunch, afternoon, dinner and late, with a row
// lacking a period placed last and shown as a dash.
TEST(CoverReportViews, PeriodsInDayOrderAndDates) {
  const ReportContent content = en("covers", R"({"summary": {"covers": 9},
    "byPeriod": [{"period": "dinner", "covers": 4, "bills": 2, "revenue": 4000, "salesPerCover": 1000},
                 {"period": "lunch"}, {"period": "late"}, {"period": "morning"}, {"period": "afternoon"}, {}],
    "byDate": [{"date": "2026-03-05", "covers": 3, "bills": 1, "revenue": 900, "salesPerCover": null}]})");
  const ReportSheet &periods = content.sheets[0];
  EXPECT_EQ(columnCells(periods, 0),
            QStringList({"Morning", "Lunch", "Afternoon", "Dinner", "Late", utf("—")}));
  // The dinner row, sent first, now sits fourth, and the lunch row, which has no sales per cover,
  // shows a dash there.
  EXPECT_EQ(rowCells(periods, 3), QStringList({"Dinner", "4", "2", utf("৳4,000"), utf("৳1,000")}));
  EXPECT_EQ(rowCells(periods, 0)[4], utf("—"));
  // A null sales per cover on a date row also shows a dash.
  EXPECT_EQ(rowCells(content.sheets[1], 0),
            QStringList({"5 Mar", "3", "1", utf("৳900"), utf("—")}));
  EXPECT_EQ(columnCells(bn("covers", R"({"summary": {"covers": 9},
    "byPeriod": [{"period": "dinner"}, {"period": "afternoon"}, {"period": "lunch"}, {"period": "morning"}]})")
                            .sheets[0],
                        0),
            QStringList({utf("সকাল"), utf("দুপুর"), utf("বিকেল"), utf("রাত")}));
  // A period given as a number rather than a name gets rank 4.
  EXPECT_EQ(periodRank(viewJson(R"({"period": 2})")), 4);
}

TEST(CashReportViews, CashRegister) {
  const ReportContent content = en("cash-register", R"({
    "totals": {"collected": 15000, "collectedCount": 0, "cash": 9000, "nonCash": 6000, "dueAmount": 1200, "dueCount": 3},
    "byMethod": [{"method": "bKash", "type": "mobile_banking", "count": 4, "total": 6000}],
    "byDay": [{"date": "2026-03-05", "count": 7, "total": 15000}]})");
  // A collected count of 0 still shows in the hint as 0 paid orders, and the due count moves into
  // the dues hint.
  EXPECT_EQ(statTexts(content),
            QStringList({utf("Collected|৳15,000|0 paid orders"), utf("Cash|৳9,000"),
                         utf("Non-cash|৳6,000"), utf("Dues|৳1,200|3 unpaid orders")}));
  // Method type codes become words, mobile_banking becoming Mobile banking.
  EXPECT_EQ(rowCells(content.sheets[0], 0),
            QStringList({"bKash", "Mobile banking", "4", utf("৳6,000")}));
  EXPECT_EQ(rowCells(content.sheets[1], 0), QStringList({"5 Mar", "7", utf("৳15,000")}));
}

// With a cash map, day close leads with four drawer figures, followed by the six sales figures
// starting at Date, for ten in all. An opening cash of null or none reads Not set. A blank opening
// note falls back to the default hint, while a filled one is trimmed. Paid out of 0 shows ৳0 with
// no hint, but null or absent shows a dash with the outlet hint.
TEST(CashReportViews, DayCloseDrawerFigures) {
  const struct {
    const char *cash;
    const char *opening;
    const char *paidOut;
  } cases[] = {
      {R"({"opening": null, "sales": 2000, "paidOut": 0, "expected": 2000})",
       "Opening cash|Not set|Set it with \"Opening cash\"", "− Cash paid out|৳0"},
      {R"({"opening": 2000, "openingNote": "   ", "sales": 2000, "expected": 4000})",
       "Opening cash|৳2,000|Set it with \"Opening cash\"",
       "− Cash paid out|—|Expenses are not per outlet — pick All branches"},
      {R"({"opening": 500, "openingNote": " From the safe ", "paidOut": null})",
       "Opening cash|৳500|From the safe",
       "− Cash paid out|—|Expenses are not per outlet — pick All branches"},
      {R"({"sales": 100, "paidOut": 250.5})", "Opening cash|Not set|Set it with \"Opening cash\"",
       "− Cash paid out|৳250.50"},
  };
  for (const auto &c : cases) {
    const std::string json = std::string(R"({"date": "2026-03-05", "cash": )") + c.cash + "}";
    const ReportContent content = en("day-close", json.c_str());
    ASSERT_EQ(content.stats.size(), 10u) << c.cash;
    EXPECT_EQ(statText(content.stats[0]), utf(c.opening)) << c.cash;
    EXPECT_EQ(statText(content.stats[2]), utf(c.paidOut)) << c.cash;
    EXPECT_TRUE(content.stats[1].label == QStringLiteral("+ Cash sales") && !content.stats[1].hint);
    EXPECT_EQ(content.stats[3].label, QStringLiteral("= Cash in drawer"));
    EXPECT_EQ(content.stats[4].label, QStringLiteral("Date"));
  }
  // Cash in drawer shows 3750.4 with two decimals and always carries its counting hint.
  EXPECT_EQ(statText(en("day-close", R"({"cash": {"expected": 3750.4}})").stats[3]),
            utf("= Cash in drawer|৳3,750.40|Count the drawer against this"));
  // An empty cash map in Bengali gives the same four cases as in English: not set, ৳0 sales, a
  // dash for paid out and ৳0 in the drawer.
  EXPECT_EQ(statTexts(bn("day-close", R"({"cash": {}})")).mid(0, 4),
            QStringList({utf("শুরুর ক্যাশ|দেওয়া হয়নি|\"শুরুর ক্যাশ\" দিয়ে দিন"), utf("+ ক্যাশ বিক্রি|৳0"),
                         utf("− ক্যাশ খরচ|—|খরচ আউটলেট অনুযায়ী নয় — সব শাখা বাছুন"),
                         utf("= ড্রয়ারে থাকার কথা|৳0|ড্রয়ার গুনে এর সঙ্গে মেলান")}));
  // The minus sign is U+2212, not a hyphen.
  EXPECT_EQ(en("day-close", R"({"cash": {}})").stats[2].label.front(), QChar(0x2212));
  // A null, a list or a missing cash key drops the drawer figures and leaves the six sales
  // figures.
  for (const char *noCash : {R"({"cash": null})", R"({"cash": [1]})", R"({})"})
    EXPECT_EQ(en("day-close", noCash).stats.size(), 6u) << noCash;
}

// The four drawer figures share one precision: if any of them has a fraction, all four show two
// decimals, so 5000 + 35750 − 2312.5 = 38437.5 reads as it adds up, and when every value is whole,
// all stay whole.
TEST(CashReportViews, DayCloseDrawerFiguresAddUpAsShown) {
  const struct {
    const char *cash;
    QStringList values; // opening, sales, paid out, in drawer
  } cases[] = {
      {R"({"opening": 5000, "sales": 35750, "paidOut": 2312.5, "expected": 38437.5})",
       {"৳5,000.00", "৳35,750.00", "৳2,312.50", "৳38,437.50"}},
      {R"({"opening": 5000, "sales": 35750, "paidOut": 2312, "expected": 38438})",
       {"৳5,000", "৳35,750", "৳2,312", "৳38,438"}},
      {R"({"opening": 1000.05, "sales": 0, "paidOut": 0, "expected": 1000.05})",
       {"৳1,000.05", "৳0.00", "৳0.00", "৳1,000.05"}},
  };
  for (const auto &c : cases) {
    const std::string json = std::string(R"({"date": "2026-03-05", "cash": )") + c.cash + "}";
    const ReportContent content = en("day-close", json.c_str());
    ASSERT_GE(content.stats.size(), 4u) << c.cash;
    QStringList values;
    for (int i = 0; i < 4; ++i) values << content.stats[static_cast<size_t>(i)].value;
    EXPECT_EQ(values, c.values) << c.cash;
  }
}

TEST(CashReportViews, DayCloseSalesFiguresAndDates) {
  const ReportContent content = en("day-close", R"({"date": "2026-03-05",
    "summary": {"orders": 42, "gross": 12000, "discount": 100, "coupon": 50, "loyalty": 25,
                "serviceCharge": 40.4, "vat": 60.4, "net": 11925},
    "byPaymentMethod": [{"method": "Cash", "count": 30, "total": 8000}],
    "byOrderType": [{"type": "dine_in", "count": 20, "total": 6000}],
    "byPaymentStatus": [{"status": "partially_paid", "count": 2, "total": 700}]})");
  // Discounts add discount, coupon and loyalty, 100 + 50 + 25 = ৳175, and service plus VAT adds
  // 40.4 + 60.4 = 100.8, shown as ৳101.
  EXPECT_EQ(statTexts(content),
            QStringList({"Date|Thu, 5 Mar 2026|End-of-day reconciliation", "Orders|42",
                         utf("Gross|৳12,000|Subtotal before discounts"),
                         utf("Discounts|৳175|Discount + coupon + loyalty"),
                         utf("Service + VAT|৳101"), utf("Net sales|৳11,925|Total collectable")}));
  EXPECT_EQ(rowCells(content.sheets[0], 0), QStringList({"Cash", "30", utf("৳8,000")}));
  EXPECT_EQ(rowCells(content.sheets[1], 0), QStringList({"Dine in", "20", utf("৳6,000")}));
  EXPECT_EQ(rowCells(content.sheets[2], 0), QStringList({"Partially paid", "2", utf("৳700")}));
  const struct {
    const char *json;
    const char *text;
  } dates[] = {{"\"2026-03-05\"", "Thu, 5 Mar 2026"},
               {"\"2026-03-05T23:30:00-08:00\"", "Thu, 5 Mar 2026"},
               {"\"5/3/2026\"", "5/3/2026"},
               {"\"\"", "—"},
               {"null", "—"}};
  // weekdayDateText adds the weekday to a date, keeps the written calendar day of a timestamp with
  // an offset, passes an unparseable string through, and gives a dash for an empty string or null;
  // the Bengali day close shows the identical text.
  for (const auto &d : dates) {
    EXPECT_EQ(weekdayDateText(viewJson(d.json)), utf(d.text)) << d.json;
    const std::string json = std::string(R"({"date": )") + d.json + "}";
    EXPECT_EQ(bn("day-close", json.c_str()).stats[0].value, utf(d.text)) << d.json;
  }
}

TEST(AccountReportViews, ExpensesAndCustomerDues) {
  const ReportContent expenses = en("expenses", R"({"totals": {"expenses": 4500, "count": 12},
    "byCategory": [{"category": "Rent", "count": 1, "total": 3000}, {"category": "Gas"}, {}],
    "byDay": [{"date": "2026-03-05", "count": 2, "total": 1500}]})");
  // Categories counts all three category rows, including the empty one.
  EXPECT_EQ(statTexts(expenses),
            QStringList({utf("Total expenses|৳4,500"), "Recorded expenses|12", "Categories|3"}));
  // The empty category row shows a dash, 0 and ৳0.
  EXPECT_EQ(rowCells(expenses.sheets[0], 2), QStringList({utf("—"), "0", utf("৳0")}));

  const ReportContent dues = en("customer-dues", R"({"dues": [
    {"name": "Nadia", "phone": "01711000000", "orders": 2, "totalDue": 1200.4, "lastOrderAt": "2026-03-05T20:00:00Z"},
    {"name": "Karim", "orders": 1.6, "totalDue": 300}]})");
  // Unpaid orders add up to 2 + 1.6 = 3.6, shown as 4, and the outstanding amount to 1200.4 + 300,
  // shown as ৳1,500.
  EXPECT_EQ(statTexts(dues), QStringList({"Customers with dues|2", utf("Total outstanding|৳1,500"),
                                          "Unpaid orders|4"}));
  // The last order time shows as day and short month only.
  EXPECT_EQ(rowCells(dues.sheets[0], 0),
            QStringList({"Nadia", "01711000000", "2", utf("৳1,200"), "5 Mar"}));
  // A missing phone and a missing last order show dashes, and the row cell for 1.6 orders shows 1.
  EXPECT_EQ(rowCells(dues.sheets[0], 1),
            QStringList({"Karim", utf("—"), "1", utf("৳300"), utf("—")}));
}

// A negative net profit is relabelled Net loss, shown as its magnitude, and turns both it and the
// margin red, while zero or a positive result stays Net profit in green. -0.4 is still a loss
// although it shows ৳0, a missing margin shows 0%, and a given margin keeps its decimals, as in
// 20.25%.
TEST(AccountReportViews, ProfitAndLossWordingAndTone) {
  const struct {
    const char *summary;
    const char *net;
    const char *margin;
    QRgb tone;
  } cases[] = {
      {R"({"netProfit": -1500, "profitMargin": -12.3})", "Net loss|৳1,500|Revenue minus costs",
       "Profit margin|-12.3%", kRed},
      {R"({"netProfit": 0, "profitMargin": 0})", "Net profit|৳0|Revenue minus costs",
       "Profit margin|0%", kGreen},
      {R"({"netProfit": "2500.5", "profitMargin": 20.25})", "Net profit|৳2,501|Revenue minus costs",
       "Profit margin|20.25%", kGreen},
      {R"({"netProfit": -0.4})", "Net loss|৳0|Revenue minus costs", "Profit margin|0%", kRed},
  };
  for (const auto &c : cases) {
    const std::string json = std::string(R"({"summary": )") + c.summary + "}";
    const ReportContent content = en("profit-loss", json.c_str());
    ASSERT_EQ(content.stats.size(), 6u);
    EXPECT_EQ(statText(content.stats[4]), utf(c.net)) << c.summary;
    EXPECT_EQ(statText(content.stats[5]), utf(c.margin)) << c.summary;
    EXPECT_EQ(toneOf(content.stats[4]), c.tone) << c.summary;
    EXPECT_EQ(toneOf(content.stats[5]), c.tone) << c.summary;
    // The first four figures stay uncoloured in every case.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(content.stats[i].tone);
  }
  // The Bengali label switches to loss for any negative amount.
  EXPECT_EQ(bn("profit-loss", R"({"summary": {"netProfit": -1}})").stats[4].label, utf("নিট ক্ষতি"));
}

TEST(AccountReportViews, ProfitAndLossBreakdowns) {
  const ReportContent content = en("profit-loss", R"({
    "summary": {"totalRevenue": 50000, "totalExpenses": 20000, "totalSalaries": 15000, "totalCosts": 35000},
    "revenueBreakdown": {"subtotal": 45000, "serviceCharge": 2000, "total": 50000},
    "expenseBreakdown": [{"category": "Rent", "amount": 12000}, {"amount": 8000}]})");
  // The headline figures map totalRevenue, totalExpenses, totalSalaries and totalCosts in that
  // order.
  EXPECT_EQ(statTexts(content).mid(0, 4),
            QStringList({utf("Total revenue|৳50,000"), utf("Operating expenses|৳20,000"),
                         utf("Payroll (staff)|৳15,000"), utf("Total costs|৳35,000")}));
  const ReportSheet &revenue = content.sheets[0];
  ASSERT_EQ(revenue.rows.size(), 4u);
  // The revenue breakdown map becomes four fixed rows. A missing tax key shows ৳0, and an empty
  // map still gives the four labels, in Bengali too.
  EXPECT_EQ(columnCells(revenue, 0),
            QStringList({"Subtotal", "Service charge", "Tax / VAT", "Total"}));
  EXPECT_EQ(columnCells(revenue, 1),
            QStringList({utf("৳45,000"), utf("৳2,000"), utf("৳0"), utf("৳50,000")}));
  // An expense row without a category shows a dash.
  EXPECT_EQ(rowCells(content.sheets[1], 1), QStringList({utf("—"), utf("৳8,000")}));
  EXPECT_EQ(columnCells(bn("profit-loss", "{}").sheets[0], 0),
            QStringList({utf("সাবটোটাল"), utf("সার্ভিস চার্জ"), utf("ট্যাক্স / ভ্যাট"), utf("মোট")}));
}

// reportCsv writes raw numbers without currency signs or separators, and the lines are split on
// CRLF. Labels starting with + or =, which spreadsheets read as the start of a formula, gain a
// leading apostrophe, while the U+2212 label is written as is. The weekday date is quoted because
// it contains a comma.
TEST(ReportViewExports, DayCloseAndProfitAndLossLines) {
  const ReportContent close = en("day-close", R"({"date": "2026-03-05",
    "cash": {"opening": 1500, "sales": 2000, "paidOut": 250, "expected": 3250},
    "summary": {"orders": 3}})");
  const QStringList lines =
      reportCsv(close, "5 Mar 2026", "Summary", "Day close", {std::nullopt, true}).split("\r\n");
  EXPECT_TRUE(lines.contains(QStringLiteral("'+ Cash sales,2000")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("'= Cash in drawer,3250")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QString(QChar(0x2212)) + QStringLiteral(" Cash paid out,250")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Date,\"Thu, 5 Mar 2026\"")))
      << lines.join('\n').toStdString();

  const ReportContent loss =
      en("profit-loss", R"({"summary": {"netProfit": -1500, "profitMargin": -12.3}})");
  const QStringList pnl =
      reportCsv(loss, "1 Mar 2026 – 5 Mar 2026", "Summary", "Profit & loss", {std::nullopt, true})
          .split("\r\n");
  // A loss is exported under its Net loss label with the positive amount, while the margin keeps
  // both its minus sign and its % sign.
  EXPECT_TRUE(pnl.contains(QStringLiteral("Net loss,1500"))) << pnl.join('\n').toStdString();
  EXPECT_TRUE(pnl.contains(QStringLiteral("Profit margin,-12.3%"))) << pnl.join('\n').toStdString();
}

} // namespace
