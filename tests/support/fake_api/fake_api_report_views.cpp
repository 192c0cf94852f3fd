// The bodies of the server reports after "sales" (not the outlet reports): fixtures of the demo
// restaurant holding every key the report views read. Their figures grow with the days of the
// query ("from"/"to", or one "date"), and the rows carry the period's dates. A variant is picked
// by the query "variant" or by the store's "reportVariants" map of report id to variant:
// "empty" (an empty body, for any report), day-close "no-cash" and "opening-null", covers
// "no-covers", food-cost "recipes-map", stock-ledger and adjustments "truncated".
#include "support/fake_api/fake_api_internal.h"

#include <cmath>
#include <cstdio>

namespace kordal::fake::detail {

namespace {

// Days since 1970-01-01 of a "yyyy-MM-dd" text; none when it does not read as one.
std::optional<long long> dayNumber(const std::string &text) {
  // The text must hold at least ten characters and yield three numbers. The month must be 1 to 12
  // and the day 1 to 31; anything else gives no value.
  int y = 0, m = 0, d = 0;
  if (text.size() < 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3)
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  // The year is counted from March, so January and February belong to the previous year. This puts
  // the leap day at the end of the counted year, and the day-of-year formula below needs no leap
  // test.
  y -= m <= 2;
  // The subtraction of 399 makes the division round down for negative years, so each 400-year era
  // is 146097 days long on both sides of year 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080. Then 4 * 146097 +
  // 135080 = 719468, and subtracting 719468 gives 0. For 2026-03-05 the same steps give 20517.
  return era * 146097 + doe - 719468;
}

// The inverse of dayNumber: shifts the count back to the March-based calendar, splits it into era,
// year of era and day of year, then maps that back to month and day. For example, 20517 prints as
// "2026-03-05".
std::string dayText(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", y, m, d);
  return buffer;
}

// The period of a request: its first day and a factor for its figures.
struct ReportPeriod {
  // With no usable date in the query, rows start on 2026-03-05 and figures keep their base values.
  long long first = *dayNumber("2026-03-05");
  double scale = 1;

  std::string day(long long offset = 0) const { return dayText(first + offset); }
  // Money figures are multiplied by scale and passed through roundMoney. Counts are rounded to the
  // nearest whole number, halves away from zero: count(126) at scale 1.25 gives 157.5, which
  // becomes 158.
  double money(double amount) const { return roundMoney(amount * scale); }
  long long count(double n) const { return std::llround(n * scale); }
};

// A single "date" wins over "from"/"to". A date's scale cycles by its day number modulo 3 through
// 1, 1.25 and 1.5. The extra "+ 3" keeps the remainder non-negative for days before 1970. For
// example, day 20517 (2026-03-05) divides by 3, so its scale is 1, and the day after gets 1.25.
ReportPeriod reportPeriod(const RecordedRequest &request) {
  ReportPeriod period;
  const auto date = dayNumber(request.queryValue("date"));
  const auto from = dayNumber(request.queryValue("from"));
  const auto to = dayNumber(request.queryValue("to"));
  if (date) {
    period.first = *date;
    period.scale = 1 + static_cast<double>((*date % 3 + 3) % 3) * 0.25;
  } else if (from) {
    period.first = *from;
    // A range scales by its number of days, counting both ends: 2026-03-05 to 2026-03-11 gives 7.
    // A missing or unreadable "to", or a "to" before "from", gives 1.
    period.scale = static_cast<double>(std::max<long long>(1, to ? *to - *from + 1 : 1));
  }
  return period;
}

std::string reportVariant(const std::string &id, const RecordedRequest &request,
                          const Json &store) {
  // A "variant" query member wins whenever it is present, even when empty. Otherwise the store's
  // map is used, but only when it holds text for this report id.
  if (request.hasQuery("variant")) return request.queryValue("variant");
  const Json variants = store.value("reportVariants", Json::object());
  if (variants.is_object() && variants.value(id, Json()).is_string()) return variants.value(id, "");
  return "";
}

Json dailySales(const ReportPeriod &p) {
  Json days = Json::array();
  // The three day rows keep fixed figures whatever the scale; only their dates follow the period.
  // The totals below are the only scaled part.
  for (int i = 0; i < 3; ++i)
    days.push_back({{"date", p.day(i)},
                    {"orders", 38 + 4 * i},
                    {"gross", 42500 + 1800 * i},
                    {"discount", 1250 + 100 * i},
                    {"serviceCharge", 2100 + 90 * i},
                    {"vat", 3190 + 135 * i},
                    {"net", 46540 + 1925 * i}});
  return {{"totals",
           {{"orders", p.count(126)},
            {"gross", p.money(133100)},
            {"discount", p.money(4050)},
            {"serviceCharge", p.money(6570)},
            {"vat", p.money(9975)},
            {"net", p.money(145595)}}},
          {"days", days}};
}

// Borhani's quantity and the Drinks quantity go through money rather than count, so they stay
// fractional (42.5 at scale 1). The product codes cover a present code, null and an empty string.
Json items(const ReportPeriod &p) {
  return {{"items",
           {{{"name", "Kacchi Biryani"},
             {"productCode", "RB-101"},
             {"quantity", p.count(64)},
             {"orders", p.count(58)},
             {"revenue", p.money(37120)}},
            {{"name", "Beef Rezala"},
             {"productCode", "CU-103"},
             {"quantity", p.count(31)},
             {"orders", p.count(29)},
             {"revenue", p.money(13950)}},
            {{"name", "Borhani"},
             {"productCode", nullptr},
             {"quantity", p.money(42.5)},
             {"orders", p.count(40)},
             {"revenue", p.money(3400)}},
            {{"name", "Singara"},
             {"productCode", ""},
             {"quantity", p.count(88)},
             {"orders", p.count(35)},
             {"revenue", p.money(1760)}}}},
          {"categories",
           {{{"category", "Drinks"},
             {"quantity", p.money(42.5)},
             {"revenue", p.money(3950)},
             {"share", 6.4},
             {"orders", p.count(44)},
             {"items", 3}},
            {{"category", "Rice & Biryani"},
             {"quantity", p.count(71)},
             {"revenue", p.money(40270)},
             {"share", 65.3},
             {"orders", p.count(62)},
             {"items", 2}},
            {{"category", "Uncategorised"},
             {"quantity", p.count(5)},
             {"revenue", p.money(450)},
             {"share", 0.73},
             {"orders", p.count(4)},
             {"items", 1}},
            {{"category", "Curries"},
             {"quantity", p.count(31)},
             {"revenue", p.money(16990)},
             {"share", 27.57},
             {"orders", p.count(29)},
             {"items", 2}}}}};
}

// The Pastry row stays at zero for every period, so there is always one kitchen with no sales.
Json kitchenSales(const ReportPeriod &p) {
  return {{"kitchens",
           {{{"kitchen", "Main kitchen"},
             {"quantity", p.count(183)},
             {"orders", p.count(96)},
             {"revenue", p.money(52830)}},
            {{"kitchen", "Tea & drinks"},
             {"quantity", p.money(42.5)},
             {"orders", p.count(40)},
             {"revenue", p.money(3400)}},
            {{"kitchen", "Pastry"}, {"quantity", 0}, {"orders", 0}, {"revenue", 0}}}}};
}

Json foodCost(const ReportPeriod &p, bool recipesAsMap) {
  // The recipe rows are not scaled. Beef Rezala and Staff meal have no "margin" member, and Staff
  // meal has a price of 0.
  const Json recipes = {{{"name", "Kacchi Biryani"},
                         {"branchName", "Dhanmondi"},
                         {"price", 580},
                         {"cost", 214.6},
                         {"costPercent", 37},
                         {"margin", 365.4},
                         {"marginPercent", 63}},
                        {{"name", "Beef Rezala"},
                         {"branchName", "Dhanmondi"},
                         {"price", 450},
                         {"cost", 198},
                         {"costPercent", 44},
                         {"marginPercent", 56}},
                        {{"name", "Staff meal"},
                         {"branchName", "Shared store"},
                         {"price", 0},
                         {"cost", 85},
                         {"costPercent", 0},
                         {"marginPercent", 0}},
                        {{"name", "Borhani"},
                         {"branchName", "Gulshan"},
                         {"price", 80},
                         {"cost", 18},
                         {"costPercent", 22.5},
                         {"margin", 62},
                         {"marginPercent", 77.5}}};
  // Scaled money sits beside fixed percentages, so the percentages keep their values for any
  // period. Shared store's gross margin is the negated scaled ingredient cost, always below zero.
  return {{"totals",
           {{"sales", p.money(56230)},
            {"ingredientCost", p.money(19120)},
            {"creditedCost", p.money(120)},
            {"foodCostPercent", 34.0},
            {"grossMargin", p.money(37110)}}},
          {"byOutlet",
           {{{"branchName", "Dhanmondi"},
             {"orders", p.count(84)},
             {"sales", p.money(41200)},
             {"ingredientCost", p.money(15450)},
             {"foodCostPercent", 37.5},
             {"grossMargin", p.money(25750)}},
            {{"branchName", "Gulshan"},
             {"orders", p.count(42)},
             {"sales", p.money(15030)},
             {"ingredientCost", p.money(3150)},
             {"foodCostPercent", 20.96},
             {"grossMargin", p.money(11880)}},
            {{"branchName", "Shared store"},
             {"orders", 0},
             {"sales", 0},
             {"ingredientCost", p.money(520)},
             {"foodCostPercent", 0},
             {"grossMargin", -p.money(520)}}}},
          {"topIngredients",
           {{{"name", "Basmati rice"},
             {"quantity", p.money(38.5)},
             {"unit", "kg"},
             {"value", p.money(5390)},
             {"share", 28.19}},
            {{"name", "Mutton"},
             {"quantity", p.money(6.25)},
             {"unit", "kg"},
             {"value", p.money(5000)},
             {"share", 26.15}},
            {{"name", "Soybean oil"},
             {"quantity", p.money(9.5)},
             {"unit", "litre"},
             {"value", p.money(1710)},
             {"share", 8.94}}}},
          {"recipes", recipesAsMap ? Json{{"rows", recipes}} : recipes}};
}

// Builds ten ledger rows, one per type in kTypes, whatever the period. Only their dates and the
// totals follow it.
Json stockLedger(const ReportPeriod &p, bool truncated) {
  static const char *const kTypes[] = {
      "purchase",      "recipe_consume", "wastage", "transfer_out", "transfer_in",
      "recipe_credit", "adjustment",     "opening", "production",   "stock_take"};
  static const char *const kItems[] = {"Basmati rice", "Mutton", "Soybean oil", "Onion"};
  static const char *const kUnits[] = {"kg", "kg", "litre", "kg"};
  Json rows = Json::array();
  for (int i = 0; i < 10; ++i) {
    const std::string type = kTypes[i];
    const bool out = type == "recipe_consume" || type == "wastage" || type == "transfer_out";
    // Consumption, wastage and transfers out are negative. For example, i = 2 (wastage) gives -4.5
    // kg at unit cost 110, so the value is 495, taken from the absolute quantity. The row is dated
    // p.day(2) at "09:32:00+06:00".
    const double quantity = (out ? -1 : 1) * (2.5 + i);
    Json row = {{"createdAt", p.day(i % 3) + "T" + (i < 5 ? "09:" : "18:") + "3" +
                                  std::to_string(i) + ":00+06:00"},
                {"item", kItems[i % 4]},
                {"branchName", i % 3 == 2 ? "Shared store" : (i % 2 ? "Gulshan" : "Dhanmondi")},
                {"type", type},
                {"quantity", quantity},
                {"unit", kUnits[i % 4]},
                {"unitCost", 90 + 10 * i},
                {"value", roundMoney(std::fabs(quantity) * (90 + 10 * i))},
                {"note", i == 2 ? "Spilled during prep" : ""},
                {"userName", i % 2 ? "Karim Hossain" : "Nusrat Jahan"}};
    // The last row, the stock take, has no "balanceAfter". Purchases reference purchase order 42.
    // Recipe rows reference an order text built from i, such as "A-101" for i = 1. Adjustments get
    // a reference type but no id.
    if (i != 9) row["balanceAfter"] = 40.25 + i;
    if (type == "purchase") {
      row["referenceType"] = "purchase_order";
      row["referenceId"] = 42;
    } else if (type == "recipe_consume" || type == "recipe_credit") {
      row["referenceType"] = "order";
      row["referenceId"] = "A-10" + std::to_string(i);
    } else if (type == "adjustment") {
      row["referenceType"] = "stock_count";
    }
    rows.push_back(row);
  }
  // When truncated, the movement total reports 1204 at scale 1, far more than the ten rows sent.
  // Otherwise it reports 10.
  return {{"totals",
           {{"movements", p.count(truncated ? 1204 : 10)},
            {"valueIn", p.money(5210)},
            {"valueOut", p.money(6480)}}},
          {"truncated", truncated},
          {"rows", rows},
          {"byType",
           {{{"type", "purchase"},
             {"movements", p.count(4)},
             {"quantityIn", p.money(46.5)},
             {"quantityOut", 0},
             {"valueIn", p.money(4185)},
             {"valueOut", 0}},
            {{"type", "recipe_consume"},
             {"movements", p.count(120)},
             {"quantityIn", 0},
             {"quantityOut", p.money(31.75)},
             {"valueIn", 0},
             {"valueOut", p.money(5230)}},
            {{"type", "wastage"},
             {"movements", p.count(3)},
             {"quantityIn", 0},
             {"quantityOut", p.money(1.5)},
             {"valueIn", 0},
             {"valueOut", p.money(310)}},
            {{"type", "stock_take"},
             {"movements", 1},
             {"quantityIn", 0.5},
             {"quantityOut", 0},
             {"valueIn", 45},
             {"valueOut", 0}}}}};
}

Json adjustments(const ReportPeriod &p, bool truncated) {
  // With truncation, discountedOrders reports 120 against three discount rows. Both truncation
  // flags follow the same variant. Later rows leave out "takenBy" or "cancelledBy", and one
  // carries an empty name.
  return {{"totals",
           {{"discountTotal", p.money(4050)},
            {"netSales", p.money(145595)},
            {"discountedOrders", p.count(truncated ? 120 : 3)},
            {"cancelledOrders", p.count(2)},
            {"cancelledValue", p.money(1490)}}},
          {"discounts",
           {{{"orderNumber", "A-1042"},
             {"createdAt", p.day() + "T13:05:00+06:00"},
             {"branch", "Dhanmondi"},
             {"gross", 2320},
             {"discount", 232},
             {"discountPercent", 10},
             {"takenBy", "Nusrat Jahan"}},
            {{"orderNumber", "A-1057"},
             {"createdAt", p.day(1) + "T20:40:00+06:00"},
             {"branch", "Gulshan"},
             {"gross", 1450},
             {"discount", 145},
             {"discountPercent", 10},
             {"takenBy", ""}},
            {{"orderNumber", "A-1063"},
             {"createdAt", p.day(1) + "T21:15:00+06:00"},
             {"branch", "Unassigned"},
             {"gross", 900},
             {"discount", 67.5},
             {"discountPercent", 7.5}}}},
          {"cancellations",
           {{{"orderNumber", "A-1049"},
             {"createdAt", p.day() + "T15:20:00+06:00"},
             {"branch", "Dhanmondi"},
             {"value", 1160},
             {"cancelledBy", "Karim Hossain"},
             {"summary", "Guest left before the food came"}},
            {{"orderNumber", "A-1071"},
             {"createdAt", p.day(2) + "T12:10:00+06:00"},
             {"branch", "Gulshan"},
             {"value", 330},
             {"summary", ""}}}},
          {"discountsTruncated", truncated},
          {"cancellationsTruncated", truncated}};
}

// Only cash, non-cash and count figures scale; floats and variances stay fixed. Shift 32 has null
// covers, and shift 33 is still open, with no close time, counted cash or variance.
Json shifts(const ReportPeriod &p) {
  return {{"shifts",
           {{{"id", 31},
             {"branchName", "Dhanmondi"},
             {"userName", "Nusrat Jahan"},
             {"openedAt", p.day() + "T09:00:00+06:00"},
             {"closedAt", p.day() + "T17:00:00+06:00"},
             {"openingFloat", 2000},
             {"expectedCash", p.money(18450)},
             {"countedCash", p.money(18450) - 50},
             {"variance", -50},
             {"nonCashTotal", p.money(9200)},
             {"orderCount", p.count(41)},
             {"covers", p.count(96)},
             {"coveredBills", p.count(30)}},
            {{"id", 32},
             {"branchName", "Gulshan"},
             {"userName", "Karim Hossain"},
             {"openedAt", p.day() + "T12:00:00+06:00"},
             {"closedAt", p.day() + "T22:30:00+06:00"},
             {"openingFloat", 1500},
             {"expectedCash", p.money(12100)},
             {"countedCash", p.money(12100) + 20},
             {"variance", 20},
             {"nonCashTotal", p.money(7400)},
             {"orderCount", p.count(27)},
             {"covers", nullptr},
             {"coveredBills", nullptr}},
            {{"id", 33},
             {"branchName", "Dhanmondi"},
             {"userName", "Rahim Uddin"},
             {"openedAt", p.day(1) + "T17:00:00+06:00"},
             {"openingFloat", 2000},
             {"expectedCash", p.money(6400)},
             {"nonCashTotal", p.money(2100)},
             {"orderCount", p.count(12)}}}}};
}

// The "no-covers" variant gives zero covers with scaled dine-in bills and revenue, null averages
// and empty breakdowns. The counted body ends with a third day holding no covers and a null
// sales-per-cover.
Json covers(const ReportPeriod &p, bool counted) {
  if (!counted)
    return {{"summary",
             {{"covers", 0},
              {"dineInBills", p.count(12)},
              {"billsWithCovers", 0},
              {"coverage", 0},
              {"averageCoversPerBill", nullptr},
              {"averageSalesPerCover", nullptr},
              {"dineInRevenue", p.money(21400)},
              {"revenueWithCovers", 0}}},
            {"byPeriod", Json::array()},
            {"byDate", Json::array()}};
  return {{"summary",
           {{"covers", p.count(212)},
            {"dineInBills", p.count(96)},
            {"billsWithCovers", p.count(88)},
            {"coverage", 91.67},
            {"averageCoversPerBill", 2.41},
            {"averageSalesPerCover", 412.5},
            {"dineInRevenue", p.money(96800)},
            {"revenueWithCovers", p.money(87450)}}},
          {"byPeriod",
           {{{"period", "dinner"},
             {"covers", p.count(104)},
             {"bills", p.count(40)},
             {"revenue", p.money(46800)},
             {"salesPerCover", 450}},
            {{"period", "lunch"},
             {"covers", p.count(86)},
             {"bills", p.count(38)},
             {"revenue", p.money(32250)},
             {"salesPerCover", 375}},
            {{"period", "late"},
             {"covers", p.count(6)},
             {"bills", p.count(2)},
             {"revenue", p.money(2400)},
             {"salesPerCover", 400}},
            {{"period", "morning"},
             {"covers", p.count(16)},
             {"bills", p.count(8)},
             {"revenue", p.money(6000)},
             {"salesPerCover", 375}}}},
          {"byDate",
           {{{"date", p.day()},
             {"covers", p.count(118)},
             {"bills", p.count(49)},
             {"revenue", p.money(48675)},
             {"salesPerCover", 412.5}},
            {{"date", p.day(1)},
             {"covers", p.count(94)},
             {"bills", p.count(39)},
             {"revenue", p.money(38775)},
             {"salesPerCover", 412.5}},
            {{"date", p.day(2)},
             {"covers", 0},
             {"bills", 0},
             {"revenue", 0},
             {"salesPerCover", nullptr}}}}};
}

// The average per order is fixed, while orders and sales scale. T2 and T3 share the same sales
// figure with different averages.
Json tableSales(const ReportPeriod &p) {
  return {{"tables",
           {{{"table", "T1"},
             {"floor", "Ground floor"},
             {"orders", p.count(22)},
             {"sales", p.money(18400)},
             {"avgOrder", 836.36}},
            {{"table", "T2"},
             {"floor", "Ground floor"},
             {"orders", p.count(31)},
             {"sales", p.money(27900)},
             {"avgOrder", 900}},
            {{"table", "T3"},
             {"floor", "Ground floor"},
             {"orders", p.count(18)},
             {"sales", p.money(27900)},
             {"avgOrder", 1550}},
            {{"table", "R1"},
             {"floor", "Rooftop"},
             {"orders", p.count(9)},
             {"sales", p.money(6300)},
             {"avgOrder", 700}}}}};
}

Json staffSales(const ReportPeriod &p) {
  return {{"staff",
           {{{"name", "Nusrat Jahan"}, {"orders", p.count(48)}, {"sales", p.money(41300)}},
            {{"name", "Karim Hossain"}, {"orders", p.count(35)}, {"sales", p.money(30850)}},
            {{"name", "Rafiq Ahmed"}, {"orders", p.count(12)}, {"sales", p.money(9600)}}}}};
}

// The share of sales is a fixed 4.513 while the amounts scale.
Json serviceCharge(const ReportPeriod &p) {
  return {{"totals",
           {{"amount", p.money(6570)},
            {"charged", p.count(96)},
            {"orders", p.count(126)},
            {"sales", p.money(145595)},
            {"shareOfSales", 4.513}}},
          {"byDay",
           {{{"date", p.day()}, {"orders", p.count(30)}, {"amount", p.money(2100)}},
            {{"date", p.day(1)}, {"orders", p.count(33)}, {"amount", p.money(2190)}},
            {{"date", p.day(2)}, {"orders", p.count(33)}, {"amount", p.money(2280)}}}},
          {"byOrderType",
           {{{"orderType", "dine_in"}, {"orders", p.count(88)}, {"amount", p.money(6020)}},
            {{"orderType", "takeaway"}, {"orders", p.count(8)}, {"amount", p.money(550)}}}}};
}

// At scale 1, cash plus non-cash (82600 + 55640) equals the collected total of 138240, and the
// three methods add up to the same figure.
Json cashRegister(const ReportPeriod &p) {
  return {
      {"totals",
       {{"collected", p.money(138240)},
        {"collectedCount", p.count(118)},
        {"cash", p.money(82600)},
        {"nonCash", p.money(55640)},
        {"dueAmount", p.money(7355)},
        {"dueCount", p.count(8)}}},
      {"byMethod",
       {{{"method", "Cash"}, {"type", "cash"}, {"count", p.count(71)}, {"total", p.money(82600)}},
        {{"method", "bKash"},
         {"type", "mobile_banking"},
         {"count", p.count(29)},
         {"total", p.money(33940)}},
        {{"method", "City Bank card"},
         {"type", "card"},
         {"count", p.count(18)},
         {"total", p.money(21700)}}}},
      {"byDay",
       {{{"date", p.day()}, {"count", p.count(37)}, {"total", p.money(44100)}},
        {{"date", p.day(1)}, {"count", p.count(40)}, {"total", p.money(46300)}},
        {{"date", p.day(2)}, {"count", p.count(41)}, {"total", p.money(47840)}}}}};
}

// The date is the period's first day. The summary and the breakdowns all scale together.
Json dayClose(const ReportPeriod &p, const std::string &variant) {
  Json body = {{"date", p.day()},
               {"summary",
                {{"orders", p.count(42)},
                 {"gross", p.money(46300)},
                 {"discount", p.money(1250)},
                 {"coupon", p.money(300)},
                 {"loyalty", p.money(120)},
                 {"serviceCharge", p.money(2190)},
                 {"vat", p.money(3325)},
                 {"net", p.money(50145)}}},
               {"byPaymentMethod",
                {{{"method", "Cash"}, {"count", p.count(25)}, {"total", p.money(28600)}},
                 {{"method", "bKash"}, {"count", p.count(11)}, {"total", p.money(13200)}},
                 {{"method", "City Bank card"}, {"count", p.count(6)}, {"total", p.money(8345)}}}},
               {"byOrderType",
                {{{"type", "dine_in"}, {"count", p.count(30)}, {"total", p.money(38100)}},
                 {{"type", "takeaway"}, {"count", p.count(8)}, {"total", p.money(6900)}},
                 {{"type", "delivery"}, {"count", p.count(4)}, {"total", p.money(5145)}}}},
               {"byPaymentStatus",
                {{{"status", "paid"}, {"count", p.count(39)}, {"total", p.money(47200)}},
                 {{"status", "partially_paid"}, {"count", p.count(2)}, {"total", p.money(1800)}},
                 {{"status", "unpaid"}, {"count", p.count(1)}, {"total", p.money(1145)}}}}};
  // The "no-cash" variant returns before "cash" is added, so the body has no cash member at all.
  if (variant == "no-cash") return body;
  const double opening = 5000;
  const double sales = p.money(28600);
  const double paidOut = p.money(1850);
  // Expected cash is computed from the 5000 opening even when "opening-null" reports the opening
  // as null and the note as empty. At scale 1 this gives 5000 + 28600 - 1850 = 31750.
  body["cash"] = {{"opening", variant == "opening-null" ? Json() : Json(opening)},
                  {"openingNote", variant == "opening-null" ? "" : "Counted by Nusrat"},
                  {"sales", sales},
                  {"paidOut", paidOut},
                  {"expected", roundMoney(opening + sales - paidOut)}};
  return body;
}

// The purchase rows keep fixed amounts and cover the three payment states. The totals, supplier,
// status and day breakdowns scale.
Json purchase(const ReportPeriod &p) {
  return {{"totals",
           {{"total", p.money(48600)},
            {"count", p.count(7)},
            {"paid", p.money(36100)},
            {"due", p.money(12500)}}},
          {"bySupplier",
           {{{"supplier", "Karim Traders"},
             {"count", p.count(4)},
             {"total", p.money(31200)},
             {"paid", p.money(24200)}},
            {{"supplier", "Padma Fish Supply"},
             {"count", p.count(3)},
             {"total", p.money(17400)},
             {"paid", p.money(11900)}}}},
          {"byStatus",
           {{{"status", "received"}, {"count", p.count(5)}, {"total", p.money(39100)}},
            {{"status", "ordered"}, {"count", p.count(2)}, {"total", p.money(9500)}}}},
          {"byDay",
           {{{"date", p.day()}, {"count", p.count(3)}, {"total", p.money(21400)}},
            {{"date", p.day(2)}, {"count", p.count(4)}, {"total", p.money(27200)}}}},
          {"rows",
           {{{"orderNumber", "PO-0041"},
             {"supplier", "Karim Traders"},
             {"date", p.day()},
             {"total", 12800},
             {"paid", 12800},
             {"paymentStatus", "paid"}},
            {{"orderNumber", "PO-0042"},
             {"supplier", "Padma Fish Supply"},
             {"date", p.day()},
             {"total", 8600},
             {"paid", 3000},
             {"paymentStatus", "partially_paid"}},
            {{"orderNumber", "PO-0043"},
             {"supplier", "Karim Traders"},
             {"date", p.day(2)},
             {"total", 9500},
             {"paid", 0},
             {"paymentStatus", "unpaid"}}}}};
}

// Takes no period, so every figure is the same for any query. Napkins carry a null unit and "low"
// as the text "TRUE", and the takeaway boxes have no minimum stock.
Json stock() {
  return {{"totals", {{"items", 5}, {"stockValue", 84215.5}, {"lowStock", 2}}},
          {"byCategory",
           {{{"category", "Grains"}, {"items", 2}, {"value", 42630}},
            {{"category", "Meat"}, {"items", 1}, {"value", 36000}},
            {{"category", "Packaging"}, {"items", 2}, {"value", 5585.5}}}},
          {"items",
           {{{"name", "Basmati rice"},
             {"category", "Grains"},
             {"currentStock", 302.5},
             {"unit", "kg"},
             {"minimumStock", 50},
             {"unitCost", 140},
             {"stockValue", 42350},
             {"low", false}},
            {{"name", "Mutton"},
             {"category", "Meat"},
             {"currentStock", 2.5},
             {"unit", "kg"},
             {"minimumStock", 10},
             {"unitCost", 800},
             {"stockValue", 2000},
             {"low", true}},
            {{"name", "Red lentils"},
             {"category", "Grains"},
             {"currentStock", 2},
             {"unit", "kg"},
             {"minimumStock", 0.333},
             {"unitCost", 140},
             {"stockValue", 280},
             {"low", false}},
            {{"name", "Napkins"},
             {"category", "Packaging"},
             {"currentStock", 1200},
             {"unit", nullptr},
             {"minimumStock", 2000},
             {"unitCost", 1.2},
             {"stockValue", 1440},
             {"low", "TRUE"}},
            {{"name", "Takeaway boxes"},
             {"category", "Packaging"},
             {"currentStock", 830},
             {"unit", "piece"},
             {"unitCost", 5},
             {"stockValue", 4150},
             {"low", false}}}}};
}

Json expenses(const ReportPeriod &p) {
  return {{"totals", {{"expenses", p.money(61800)}, {"count", p.count(9)}}},
          {"byCategory",
           {{{"category", "Rent"}, {"count", 1}, {"total", p.money(40000)}},
            {{"category", "Utilities"}, {"count", p.count(3)}, {"total", p.money(14300)}},
            {{"category", "Cleaning"}, {"count", p.count(5)}, {"total", p.money(7500)}}}},
          {"byDay",
           {{{"date", p.day()}, {"count", p.count(4)}, {"total", p.money(44100)}},
            {{"date", p.day(1)}, {"count", p.count(5)}, {"total", p.money(17700)}}}}};
}

// Salaries stay at 96000 whatever the period, so short periods show a loss. At scale 1, 145595 -
// 61800 - 96000 = -12205, a margin of about -8.38 percent. At scale 7 the net is 1019165 - 432600
// - 96000 = 490565.
Json profitLoss(const ReportPeriod &p) {
  const double revenue = p.money(145595);
  const double spent = p.money(61800);
  const double salaries = 96000;
  const double net = roundMoney(revenue - spent - salaries);
  return {{"summary",
           {{"totalRevenue", revenue},
            {"totalExpenses", spent},
            {"totalSalaries", salaries},
            {"totalCosts", roundMoney(spent + salaries)},
            {"netProfit", net},
            {"profitMargin", revenue > 0 ? roundMoney(net / revenue * 100) : 0.0}}},
          {"revenueBreakdown",
           {{"subtotal", p.money(133100)},
            {"serviceCharge", p.money(6570)},
            {"tax", p.money(9975)},
            {"total", revenue}}},
          {"expenseBreakdown",
           {{{"category", "Rent"}, {"amount", p.money(40000)}},
            {{"category", "Utilities"}, {"amount", p.money(14300)}},
            {{"category", "Cleaning"}, {"amount", p.money(7500)}}}}};
}

} // namespace

// "empty" is checked before the id, so it gives an empty object for any report, known or not. An
// id with no matching builder gives a null body. Only the variants each builder reads change its
// output; any other text leaves the full body.
Json reportViewBody(const std::string &id, const RecordedRequest &request, const Json &store) {
  const std::string variant = reportVariant(id, request, store);
  if (variant == "empty") return Json::object();
  const ReportPeriod p = reportPeriod(request);
  if (id == "daily-sales") return dailySales(p);
  if (id == "items") return items(p);
  if (id == "kitchen-sales") return kitchenSales(p);
  if (id == "food-cost") return foodCost(p, variant == "recipes-map");
  if (id == "stock-ledger") return stockLedger(p, variant == "truncated");
  if (id == "adjustments") return adjustments(p, variant == "truncated");
  if (id == "shifts") return shifts(p);
  if (id == "covers") return covers(p, variant != "no-covers");
  if (id == "table-sales") return tableSales(p);
  if (id == "staff") return staffSales(p);
  if (id == "service-charge") return serviceCharge(p);
  if (id == "cash-register") return cashRegister(p);
  if (id == "day-close") return dayClose(p, variant);
  if (id == "purchase") return purchase(p);
  // The stock report is the only one built without the period.
  if (id == "stock") return stock();
  if (id == "expenses") return expenses(p);
  if (id == "profit-loss") return profitLoss(p);
  return Json();
}

} // namespace kordal::fake::detail
