/*
 * Tests the outlet cash model and the two outlet reports built on it. The areas covered are
 * lenient reading of the outlet cash JSON, the cents rule and signed money text, the today sheet,
 * request bodies and typed amounts for opening cash and payouts, and the revenue and settlement
 * reports with and without a snapshot and hooks. Tests that depend on the current day use a
 * fixture that pins Clock to 5 Mar 2025 09:30, so default days and order ages are fixed. Helpers
 * flatten a sheet into its column labels and into cell texts by applying each column's value
 * function to a row.
 */
#include "core/clock.h"
#include "features/reports/model/reports_outlet_cash.h"
#include "features/reports/model/reports_outlet_cash_views.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses the literal as a view, so test JSON is written inline as raw strings.
Json outletJson(const char *json) { return parseJson(std::string_view(json)); }
// Literals hold ৳, the em dash and Bengali text, so the source bytes must be decoded as UTF-8
// before comparing with the QString cells.
QString cashU8(const char *text) { return QString::fromUtf8(text); }

// Each ReportTexts picks one side of every BilingualText, so the same builder can be checked once
// per language.
const ReportTexts kCashEnglish = [](const BilingualText &text) { return text.english(); };
const ReportTexts kCashBengali = [](const BilingualText &text) { return text.bengali(); };

// Fixture for tests whose results depend on today's date.
class OutletCashClock : public ::testing::Test {
protected:
  void SetUp() override {
    // With this pinned time an order dated 2025-03-02 is 3 days old, and a snapshot without a
    // valid day takes 2025-03-05.
    Clock::setOverride([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30)); });
  }
  // Resets the override with an empty function so the pinned time does not carry into other tests.
  void TearDown() override { Clock::setOverride({}); }
};

// Returns one text per column, in column order, for the given row; row must be below rows.size()
// because vector indexing is unchecked.
std::vector<QString> cashCellsOf(const ReportSheet &sheet, std::size_t row) {
  std::vector<QString> cells;
  for (const ReportColumn &column : sheet.columns) cells.push_back(column.value(sheet.rows[row]));
  return cells;
}

// Labels come back in column order, so comparisons also check the column layout.
std::vector<QString> cashLabelsOf(const ReportSheet &sheet) {
  std::vector<QString> labels;
  for (const ReportColumn &column : sheet.columns) labels.push_back(column.label);
  return labels;
}

// fromJson yields nothing for a non-object root, a non-array outlets value, or a list in which no
// outlet has a positive branch id; a branch id given as the string "4" still counts.
TEST_F(OutletCashClock, ReaderKeepsOnlyRealOutlets) {
  const struct {
    const char *json;
    bool present;
  } cases[] = {
      {R"([])", false},
      {R"("outletCash")", false},
      {R"({"day": "2025-03-01", "settlementEnabled": true, "outlets": []})", false},
      {R"({"day": "2025-03-01", "settlementEnabled": true,
           "outlets": [5, {"branchId": 0}, {"branchId": -2}, {"branchId": "x"}, {"name": "A"}]})",
       false},
      {R"({"outlets": {"branchId": 1}})", false},
      {R"({"outlets": [{"branchId": "4"}]})", true},
  };
  // Each case streams its JSON into the failure message so a failing row is identifiable.
  for (const auto &c : cases)
    EXPECT_EQ(OutletCash::fromJson(outletJson(c.json)).has_value(), c.present) << c.json;

  // Exercises coercion: 12.9 truncates to 12, "1500" reads as a number, the string "true" and the
  // number 1 are not booleans, non-object entries and zero or negative receiveFrom amounts are
  // dropped, and " 7 " is trimmed to 7.
  const std::optional<OutletCash> cash = OutletCash::fromJson(outletJson(R"({
      "day": "2025-02-28", "settlementEnabled": "true", "singleOutlet": 1,
      "outlets": [
        {"branchId": 12.9, "name": "  ", "opening": null, "cashTaken": "1500", "paidOut": 100,
         "paidOutOther": 20.5, "drawer": 1379.5, "toPay": 0,
         "receiveFrom": [{"branchId": 0, "name": "Gulshan", "amount": 40},
                         {"branchId": 3, "name": "", "amount": 10},
                         {"branchId": 4, "name": "Zero", "amount": 0},
                         {"branchId": 5, "name": "Minus", "amount": -5}, "x"],
         "payTo": "none"},
        "skipped",
        {"branchId": " 7 ", "name": " Banani ", "opening": 500, "received": "abc"}
      ]})"));
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->day, QStringLiteral("2025-02-28"));
  // Only a JSON boolean true enables settlement; the string "true" leaves it off.
  EXPECT_FALSE(cash->settlementEnabled);
  EXPECT_FALSE(cash->singleOutlet);
  ASSERT_EQ(cash->outlets.size(), 2u);
  const OutletCashEntry &first = cash->outlets[0];
  EXPECT_EQ(first.branchId, 12);
  // A blank name falls back to '#' plus the branch id.
  EXPECT_EQ(first.name, QStringLiteral("#12"));
  // A null opening stays unset rather than becoming zero.
  EXPECT_FALSE(first.opening);
  EXPECT_EQ(first.cashTaken, 1500);
  EXPECT_EQ(first.paidOutOther, 20.5);
  EXPECT_FALSE(first.toReceive);
  EXPECT_EQ(first.toPay, 0.0);
  ASSERT_EQ(first.receiveFrom.size(), 2u);
  // A receiveFrom branch id of 0 leaves the id unset but keeps the entry and its name.
  EXPECT_FALSE(first.receiveFrom[0].branchId);
  EXPECT_EQ(first.receiveFrom[0].name, QStringLiteral("Gulshan"));
  EXPECT_EQ(first.receiveFrom[1].branchId, 3);
  // An empty counterpart name is replaced with "Unassigned".
  EXPECT_EQ(first.receiveFrom[1].name, QStringLiteral("Unassigned"));
  // A payTo value that is not an array gives an empty list.
  EXPECT_TRUE(first.payTo.empty());
  const OutletCashEntry &second = cash->outlets[1];
  EXPECT_EQ(second.branchId, 7);
  // Names are trimmed like branch ids.
  EXPECT_EQ(second.name, QStringLiteral("Banani"));
  EXPECT_EQ(second.opening, 500.0);
  // A non-numeric string such as "abc" reads as 0.
  EXPECT_EQ(second.received, 0);

  // A day that is not yyyy-MM-dd is today's.
  for (const char *json : {R"({"day": "5/3/2025", "outlets": [{"branchId": 1}]})",
                           R"({"day": 20250305, "outlets": [{"branchId": 1}]})",
                           R"({"settlementEnabled": true, "outlets": [{"branchId": 1}]})"}) {
    // A day that is a number, not yyyy-MM-dd, or missing falls back to the pinned clock's date.
    const std::optional<OutletCash> today = OutletCash::fromJson(outletJson(json));
    ASSERT_TRUE(today) << json;
    EXPECT_EQ(today->day, QStringLiteral("2025-03-05")) << json;
  }
  // singleOutlet does not switch settlement off when settlementEnabled is true.
  EXPECT_TRUE(OutletCash::fromJson(outletJson(R"({"settlementEnabled": true,
      "singleOutlet": true, "outlets": [{"branchId": 1}]})"))
                  ->settlementEnabled);
}

TEST(OutletCashMoney, CentsRuleAndSignedMoney) {
  const struct {
    const char *outlet;
    bool cents;
  } cases[] = {
      {R"({"branchId": 1, "paidOut": 100, "paidOutOther": 20.5})", true},
      {R"({"branchId": 1, "paidOut": 100.25, "paidOutOther": -0.25})", false},
      {R"({"branchId": 1, "toPay": 20.5, "toReceive": 0.3})", false},
      {R"({"branchId": 1, "opening": 0.5})", true},
      {R"({"branchId": 1, "drawer": -3})", false},
      {R"({"branchId": 1, "drawer": -0.5})", true},
      {R"({"branchId": 1, "payTo": [{"name": "B", "amount": 10.01}]})", true},
      {R"({"branchId": 1, "cashTaken": "1e400", "received": "NaN"})", false},
  };
  for (const auto &c : cases) {
    // Each case follows a plain outlet with branch id 9, so the rule is checked over a list and
    // the plain outlet alone never adds cents.
    const std::string json = std::string(R"({"outlets": [{"branchId": 9}, )") + c.outlet + "]}";
    const std::optional<OutletCash> cash = OutletCash::fromJson(outletJson(json.c_str()));
    ASSERT_TRUE(cash) << c.outlet;
    EXPECT_EQ(hasCents(*cash), c.cents) << c.outlet;
  }

  // signedMoney puts the minus before ৳, groups thousands with commas, and shows two decimals only
  // with cents; otherwise it rounds to whole taka, so 20.5 gives ৳21. A value that rounds to zero
  // drops its sign, as -0.001 and -0.4 show.
  const struct {
    double value;
    bool cents;
    const char *text;
  } money[] = {
      {1234.5, true, "৳1,234.50"},
      {120.5, true, "৳120.50"},
      {-80, false, "-৳80"},
      {-0.001, true, "৳0.00"},
      {-0.4, false, "৳0"},
      {-1234.6, false, "-৳1,235"},
      {0, false, "৳0"},
      {20.5, false, "৳21"},
      {-12.345, true, "-৳12.35"},
  };
  for (const auto &m : money)
    EXPECT_EQ(signedMoney(m.value, m.cents), cashU8(m.text)) << m.value << " " << m.cents;
}

// The today sheet lists every outlet and formats all its figures under one cents decision.
TEST_F(OutletCashClock, TodaySheetShowsEveryOutletInOneStyle) {
  // Dereferences fromJson unchecked; every JSON passed here has a valid outlet.
  const auto sheetOf = [](const char *json) {
    return outletCashTodaySheet(kCashEnglish, *OutletCash::fromJson(outletJson(json)));
  };
  // No counted figure has a fraction here, because toPay and toReceive are excluded, so 20.5
  // prints as ৳21. A null opening shows "Not set", a missing toReceive shows "—", and the infinite
  // cashTaken shows ৳0.
  const ReportSheet whole = sheetOf(R"({"day": "2025-03-05", "outlets": [
      {"branchId": 1, "name": "Dhanmondi", "opening": null, "cashTaken": 1500, "paidOut": 100,
       "received": 0, "drawer": -80, "toPay": 20.5},
      {"branchId": 2, "name": "Gulshan", "opening": 5000, "cashTaken": "1e400", "drawer": 5000,
       "toReceive": 20.5}]})");
  EXPECT_EQ(whole.title, cashU8("Cash & settlement — today · 5 Mar 2025"));
  // The sheet is kept off screen, yet it still reaches the CSV export tested below.
  EXPECT_FALSE(whole.onScreen);
  EXPECT_FALSE(whole.note);
  EXPECT_TRUE(whole.actions.empty());
  EXPECT_EQ(cashLabelsOf(whole),
            (std::vector<QString>{"Outlet", "Opened", "Cash taken", "Paid out", "Received",
                                  "Drawer now", "To receive", "To pay"}));
  EXPECT_EQ(cashCellsOf(whole, 0),
            (std::vector<QString>{"Dhanmondi", "Not set", cashU8("৳1,500"), cashU8("৳100"),
                                  cashU8("৳0"), cashU8("-৳80"), cashU8("—"), cashU8("৳21")}));
  EXPECT_EQ(cashCellsOf(whole, 1),
            (std::vector<QString>{"Gulshan", cashU8("৳5,000"), cashU8("৳0"), cashU8("৳0"),
                                  cashU8("৳0"), cashU8("৳5,000"), cashU8("৳21"), cashU8("—")}));
  // Only the outlet name column is text; every figure column is numeric.
  EXPECT_FALSE(whole.columns[0].numeric);
  for (std::size_t c = 1; c < whole.columns.size(); ++c) EXPECT_TRUE(whole.columns[c].numeric);

  // paidOut 100 plus paidOutOther 20.5 sums to 120.5, so every cell takes two decimals, and the
  // drawer of -0.001 prints as ৳0.00. The row JSON keeps raw values: the summed paidOut, the
  // unrounded drawer, null for a missing opening or toReceive, and 0.0 for a missing cashTaken or
  // received.
  const ReportSheet cents = sheetOf(R"({"day": "2025-03-05", "outlets": [
      {"branchId": 1, "name": "Dhanmondi", "paidOut": 100, "paidOutOther": 20.5, "drawer": -0.001,
       "toPay": 20.5},
      {"branchId": 2, "name": "Gulshan", "opening": 0, "drawer": -80}]})");
  EXPECT_EQ(dumpJson(cents.rows[0]),
            R"({"name":"Dhanmondi","opening":null,"cashTaken":0.0,"paidOut":120.5,)"
            R"("received":0.0,"drawer":-0.001,"toReceive":null,"toPay":20.5})");
  EXPECT_EQ(
      cashCellsOf(cents, 0),
      (std::vector<QString>{"Dhanmondi", "Not set", cashU8("৳0.00"), cashU8("৳120.50"),
                            cashU8("৳0.00"), cashU8("৳0.00"), cashU8("—"), cashU8("৳20.50")}));
  // An opening of 0 is a set value, so it prints as money rather than "Not set".
  EXPECT_EQ(cashCellsOf(cents, 1)[1], cashU8("৳0.00"));
  EXPECT_EQ(cashCellsOf(cents, 1)[5], cashU8("-৳80.00"));

  // Labels, the title and "Not set" are translated, while the date in the title stays in the "5
  // Mar 2025" form.
  const ReportSheet bengali = outletCashTodaySheet(
      kCashBengali,
      *OutletCash::fromJson(outletJson(R"({"day": "2025-03-05", "outlets": [{"branchId": 1}]})")));
  EXPECT_EQ(bengali.title, cashU8("ক্যাশ ও সেটেলমেন্ট — আজ · 5 Mar 2025"));
  EXPECT_EQ(bengali.columns[5].label, cashU8("ড্রয়ারে এখন"));
  EXPECT_EQ(cashCellsOf(bengali, 0)[1], cashU8("সেট করা হয়নি"));
}

// openingBody sends the snapshot day and the amount, and adds branchId only when the snapshot is
// not single-outlet.
TEST(OutletCashBodies, OpeningPayoutAndTypedAmounts) {
  const auto cashOf = [](bool single) {
    Json json = outletJson(R"({"day": "2025-03-05", "outlets": [{"branchId": 2, "name": "G"}]})");
    json["singleOutlet"] = single;
    return *OutletCash::fromJson(json);
  };
  const OutletCash multi = cashOf(false);
  EXPECT_EQ(dumpJson(multi.openingBody(multi.outlets[0], 1500.5)),
            R"({"date":"2025-03-05","amount":1500.5,"branchId":2})");
  const OutletCash single = cashOf(true);
  EXPECT_EQ(dumpJson(single.openingBody(single.outlets[0], 0)),
            R"({"date":"2025-03-05","amount":0.0})");

  // typedAmount trims spaces, accepts comma grouping in threes and Bengali digits, and allows at
  // most two decimals. It rejects empty, lone-dot, multi-dot, negative, lettered and non-finite
  // input, so "1,50" and "2.505" both fail.
  const struct {
    const char *text;
    std::optional<double> amount;
  } typed[] = {
      {"0", 0.0},
      {" 250.5 ", 250.5},
      {"1500.50", 1500.5},
      {"5.", 5.0},
      {".5", 0.5},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-1", std::nullopt},
      {"12a.5", std::nullopt},
      {"Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"1e400", std::nullopt},
      {"1,500", 1500.0},
      {"১,৫০০.৫০", 1500.5},
      {"1,50", std::nullopt},
      {"2.505", std::nullopt},
  };
  for (const auto &t : typed) EXPECT_EQ(typedAmount(QString::fromUtf8(t.text)), t.amount) << t.text;
  // A run of 400 nines overflows a double, so it is rejected like "1e400".
  const QString digits400(400, QLatin1Char('9'));
  EXPECT_FALSE(typedAmount(digits400)) << "400 digits are not finite";

  // A missing settled-through date and a blank note are left out of the body entirely.
  EXPECT_EQ(dumpJson(payoutBody(1, 2, 1500.5, std::nullopt, QStringLiteral("   "))),
            R"({"fromBranchId":1,"toBranchId":2,"amount":1500.5})");
  // The date is written as yyyy-MM-dd and the note is trimmed.
  EXPECT_EQ(dumpJson(payoutBody(1, 2, 12.5, QDate(2025, 3, 31), QStringLiteral(" Cash "))),
            R"({"fromBranchId":1,"toBranchId":2,"amount":12.5,"settledThrough":"2025-03-31",)"
            R"("note":"Cash"})");
  // The prefill uses two decimals and no grouping, so 1234567.125 gives "1234567.13"; zero and
  // negative amounts give an empty field.
  EXPECT_EQ(payoutAmountPrefill(1500.5), QStringLiteral("1500.50"));
  EXPECT_EQ(payoutAmountPrefill(1234567.125), QStringLiteral("1234567.13"));
  EXPECT_EQ(payoutAmountPrefill(0), QString());
  EXPECT_EQ(payoutAmountPrefill(-5), QString());
}

// Flattens each stat to label=value|hint, with an empty hint when none is set, so one vector
// compares all stats.
std::vector<QString> cashStatTexts(const ReportContent &content) {
  std::vector<QString> texts;
  for (const ReportStat &stat : content.stats)
    texts.push_back(stat.label + QLatin1Char('=') + stat.value + QLatin1Char('|') +
                    stat.hint.value_or(QString()));
  return texts;
}

// Both outlet reports count as switched off only for a JSON boolean false. The string "false", a
// missing key and 0 all build the four stats.
TEST(OutletReports, SwitchedOffOnlyForJsonFalse) {
  // A function pointer cannot carry the hooks argument, so the settlement report is wrapped in a
  // captureless lambda. Unary + turns that lambda into a pointer of the same type as
  // outletRevenueReport for the initializer list.
  for (auto build : {outletRevenueReport, +[](const ReportTexts &t, const Json &data) {
                       return outletSettlementReport(t, data);
                     }}) {
    // When off, the report has only a notice and neither stats nor sheets.
    const ReportContent off =
        build(kCashEnglish, outletJson(R"({"enabled": false, "pairs": [{}]})"));
    ASSERT_TRUE(off.notice);
    EXPECT_EQ(off.notice->title, QStringLiteral("Multi-outlet mode is off"));
    EXPECT_TRUE(off.stats.empty());
    EXPECT_TRUE(off.sheets.empty());
    for (const char *json : {R"({"enabled": "false"})", R"({})", R"({"enabled": 0})"}) {
      const ReportContent on = build(kCashEnglish, outletJson(json));
      EXPECT_FALSE(on.notice) << json;
      EXPECT_EQ(on.stats.size(), 4u) << json;
    }
  }
  // Each report's off notice carries its own message.
  EXPECT_TRUE(outletRevenueReport(kCashEnglish, outletJson(R"({"enabled": false})"))
                  .notice->message.startsWith(QStringLiteral("Every sale is counted once")));
  EXPECT_TRUE(outletSettlementReport(kCashEnglish, outletJson(R"({"enabled": false})"))
                  .notice->message.startsWith(QStringLiteral("Turn on multi-outlet mode")));
}

// With a reconciliation present, own sales read 900 from it instead of the summed 1000, and the
// null payableTotal shows ৳0. Collected and receivable are summed from the outlets: 700 + 300 and
// 0 + 100.
TEST_F(OutletCashClock, RevenueReportFiguresSheetsAndAges) {
  const Json outlets = outletJson(R"([
      {"name": "Dhanmondi", "ownSales": 600, "collected": 700, "payable": 100, "receivable": 0,
       "netPayable": 100, "netReceivable": 0},
      {"name": "Unassigned", "ownSales": 400, "collected": 300, "payable": 0, "receivable": 100,
       "netPayable": 0, "netReceivable": 100}])");
  Json data = Json::object();
  data["outlets"] = outlets;
  data["reconciliation"] = outletJson(R"({"ownSalesTotal": 900, "payableTotal": null})");
  data["pairs"] = outletJson(R"([
      {"fromName": "Dhanmondi", "toName": "Gulshan", "orders": 4, "owed": 1200, "settled": 200,
       "outstanding": 1000, "oldestOrderAt": "2025-03-02T18:00:00.000000Z"},
      {"fromName": "Gulshan", "toName": "Dhanmondi", "oldestOrderAt": "2025-03-09"},
      {"fromName": "Gulshan", "toName": ""}])");
  // item_value selects the by-outlet note about line value; proportional and a missing basis both
  // give the proportional note.
  data["basis"] = "item_value";
  const ReportContent content = outletRevenueReport(kCashEnglish, data);
  EXPECT_EQ(cashStatTexts(content),
            (std::vector<QString>{
                cashU8("Own sales total=৳900|Billed value of each outlet's own dishes"),
                cashU8("Collected total=৳1,000|Money taken at the outlets' own tills"),
                cashU8("Payable total=৳0|Held for another outlet's dishes"),
                cashU8("Receivable total=৳100|Held by another outlet, still to come in")}));
  // Revenue stats are never tinted.
  for (const ReportStat &stat : content.stats) EXPECT_FALSE(stat.tone);
  ASSERT_EQ(content.sheets.size(), 3u);
  EXPECT_FALSE(content.lead);
  EXPECT_EQ(content.sheets[0].title, QStringLiteral("By outlet"));
  EXPECT_EQ(*content.sheets[0].note,
            QStringLiteral("Each outlet is credited with its own line value; the outlet that took "
                           "the money keeps the rest."));
  // The "Unassigned" outlet keeps its own row.
  EXPECT_EQ(cashCellsOf(content.sheets[0], 1)[0], QStringLiteral("Unassigned"));
  EXPECT_EQ(cashLabelsOf(content.sheets[1]),
            (std::vector<QString>{"Collected by", "Owed to", "Orders", "Owed", "Settled",
                                  "Outstanding", "Age (days)"}));
  // An oldestOrderAt of 2025-03-02T18:00Z against 5 Mar gives 3 days. The future date 2025-03-09
  // gives 0, and a missing date or an empty name shows "—".
  EXPECT_EQ(cashCellsOf(content.sheets[1], 0),
            (std::vector<QString>{"Dhanmondi", "Gulshan", "4", cashU8("৳1,200"), cashU8("৳200"),
                                  cashU8("৳1,000"), "3"}));
  EXPECT_EQ(cashCellsOf(content.sheets[1], 1)[6], QStringLiteral("0"));
  EXPECT_EQ(cashCellsOf(content.sheets[1], 2)[6], cashU8("—"));
  EXPECT_EQ(cashCellsOf(content.sheets[1], 2)[1], cashU8("—"));
  EXPECT_EQ(content.sheets[2].title, QStringLiteral("Whose dish, sold where"));

  // Without a reconciliation, own sales fall back to the outlet sum, 600 + 400 = ৳1,000.
  data.erase("reconciliation");
  data["basis"] = "proportional";
  const ReportContent summed = outletRevenueReport(kCashEnglish, data);
  EXPECT_EQ(summed.stats[0].value, cashU8("৳1,000"));
  EXPECT_EQ(*summed.sheets[0].note,
            QStringLiteral("Discounts, service charge and VAT are split between the owners in "
                           "proportion to their line values."));
  data.erase("basis");
  EXPECT_EQ(*outletRevenueReport(kCashEnglish, data).sheets[0].note, *summed.sheets[0].note);
}

// Shared input: three pairs, one of them without figures, five history rows of which only the
// first is complete, and a March date filter.
Json cashSettlementData() {
  return outletJson(R"({
      "basis": "item_value",
      "pairs": [
        {"fromBranchId": 1, "toBranchId": 2, "fromName": "Dhanmondi", "toName": "Gulshan",
         "orders": 3, "owed": 1500, "settled": 500, "outstanding": 1000, "owedInRange": 900,
         "oldestOrderAt": "2025-03-02"},
        {"fromBranchId": 2, "toBranchId": 0, "fromName": "Gulshan", "toName": "Unassigned",
         "orders": 1, "owed": 50.5, "settled": 0, "outstanding": 50.5, "owedInRange": 50.5,
         "oldestOrderAt": "2025-04-01"},
        {"fromBranchId": 2, "toBranchId": 1, "fromName": "Gulshan", "toName": "Dhanmondi"}],
      "history": {"data": [
        {"id": 1, "createdAt": "2025-03-04T16:20:00.000000Z", "fromName": "Dhanmondi",
         "toName": "Gulshan", "amount": 500, "settledThrough": "2025-03-03", "note": " ",
         "createdByName": "Karim Hossain"}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}]},
      "filters": {"from": "2025-03-01", "to": "2025-03-31"}})");
}

// Outstanding sums 1000 + 50.5 = 1050.5 and owed in range sums 900 + 50.5 = 950.5, both shown in
// whole taka. The payout count comes from the five history rows, and all three pairs are counted.
TEST_F(OutletCashClock, SettlementReportFiguresAndSheets) {
  Json data = cashSettlementData();
  const ReportContent content = outletSettlementReport(kCashEnglish, data);
  EXPECT_EQ(cashStatTexts(content),
            (std::vector<QString>{
                cashU8("Outstanding=৳1,051|Still to be handed over"),
                cashU8("Owed in range=৳951|Collected for another outlet in these dates"),
                cashU8("Settled to date=৳500|5 payouts recorded"),
                cashU8("Outlet pairs=3|Collector → owner with a balance")}));
  // A non-zero outstanding total gets a colour tone; the other stats stay untinted.
  EXPECT_EQ(content.stats[0].tone, QColor(0xA8, 0x58, 0x2A));
  for (std::size_t i = 1; i < content.stats.size(); ++i) EXPECT_FALSE(content.stats[i].tone);
  // Without an outletCash snapshot only the Outstanding and history sheets appear.
  ASSERT_EQ(content.sheets.size(), 2u) << "no snapshot, no today sheet";
  EXPECT_FALSE(content.lead);
  const ReportSheet &open = content.sheets[0];
  EXPECT_EQ(open.title, QStringLiteral("Outstanding"));
  EXPECT_EQ(*open.note, QStringLiteral("Split by item value — the collector keeps the rest of "
                                       "the bill"));
  EXPECT_EQ(cashLabelsOf(open),
            (std::vector<QString>{cashU8("From outlet → To outlet"), "Orders", "Owed", "Settled",
                                  "Outstanding", "Owed in range", "Age"}));
  EXPECT_EQ(cashCellsOf(open, 0),
            (std::vector<QString>{cashU8("Dhanmondi → Gulshan"), "3", cashU8("৳1,500"),
                                  cashU8("৳500"), cashU8("৳1,000"), cashU8("৳900"), "3d"}));
  // Ages use a "d" suffix: a 2025-04-01 order is in the future and clamps to 0d, and a missing
  // date shows "—".
  EXPECT_EQ(cashCellsOf(open, 1)[6], QStringLiteral("0d"));
  EXPECT_EQ(cashCellsOf(open, 2)[6], cashU8("—"));
  EXPECT_TRUE(open.actions.empty());
  const ReportSheet &history = content.sheets[1];
  EXPECT_EQ(history.title, QStringLiteral("Settlement history"));
  EXPECT_EQ(*history.note, QStringLiteral("Payouts already made between outlets"));
  // The creation time prints as date and minutes, settledThrough as a date, and a blank note as
  // "—".
  EXPECT_EQ(cashCellsOf(history, 0),
            (std::vector<QString>{"4 Mar 2025, 16:20", cashU8("Dhanmondi → Gulshan"),
                                  cashU8("৳500"), "3 Mar 2025", cashU8("—"), "Karim Hossain"}));
  EXPECT_TRUE(history.actions.empty());

  const ReportContent bengali = outletSettlementReport(kCashBengali, data);
  EXPECT_EQ(cashCellsOf(bengali.sheets[0], 0)[6], cashU8("3 দিন"));
  // The branch 0 counterpart shows the translated unassigned label, not the name given in the
  // data.
  EXPECT_EQ(cashCellsOf(bengali.sheets[0], 1)[0], cashU8("Gulshan → অনির্ধারিত"));
  EXPECT_EQ(bengali.stats[2].hint, cashU8("5টি পেআউট রেকর্ড হয়েছে"));

  // A balanceFrom date extends the proportional note. historyError replaces the history note while
  // the five rows stay, and outstanding values of 0 and "0" give ৳0 with no tone.
  data["basis"] = "proportional";
  data["balanceFrom"] = "2025-01-01";
  data["historyError"] = "The payout history is not available right now";
  data["pairs"] = outletJson(R"([{"outstanding": 0}, {"outstanding": "0"}])");
  const ReportContent noted = outletSettlementReport(kCashEnglish, data);
  EXPECT_EQ(*noted.sheets[0].note,
            QStringLiteral("Proportional split — every owner takes its share of everything "
                           "collected. Balance counts orders since 1 Jan 2025, whatever the dates "
                           "above."));
  EXPECT_EQ(*noted.sheets[1].note, QStringLiteral("The payout history is not available right now"));
  EXPECT_EQ(noted.sheets[1].rows.size(), 5u);
  EXPECT_EQ(noted.stats[0].value, cashU8("৳0"));
  EXPECT_FALSE(noted.stats[0].tone);
  EXPECT_EQ(*outletSettlementReport(kCashBengali, data).sheets[0].note,
            cashU8("আনুপাতিক ভাগ — সংগৃহীত সবকিছুর নিজের অংশ প্রতিটি মালিক পায়। ব্যালান্সে 1 Jan 2025 "
                   "থেকে সব অর্ডার ধরা হয়, উপরের তারিখ যা-ই হোক।"));
}

// With a snapshot and hooks, the today sheet leads the export and the hooks add row actions and an
// on-screen lead.
TEST_F(OutletCashClock, SettlementWithSnapshotLeadsAndExportsTheTodaySheet) {
  Json data = cashSettlementData();
  data["outletCash"] = outletJson(R"({"day": "2025-03-05", "settlementEnabled": true,
      "outlets": [{"branchId": 1, "name": "Dhanmondi", "opening": 1200.5, "cashTaken": 3000,
                   "paidOut": 1000, "drawer": 3200.5, "toPay": 1000}]})");
  int leads = 0;
  OutletSettlementHooks hooks;
  // The third field marks the action as destructive, as the check on the history sheet below
  // relies on.
  hooks.settle = ReportRowAction{QStringLiteral("Settle"), {}, false, {}};
  hooks.remove = ReportRowAction{QStringLiteral("Delete"), {}, true, {}};
  // The hook gets the parsed snapshot and counts a call only when the reload callback is
  // non-empty.
  hooks.lead = [&leads](const OutletCash &cash, std::function<void()> reload) -> QWidget * {
    EXPECT_EQ(cash.outlets.size(), 1u);
    if (reload) ++leads;
    return nullptr;
  };
  // Three sheets come back: the today sheet, Outstanding with the settle action, and history with
  // the delete action.
  const ReportContent content = outletSettlementReport(kCashEnglish, data, hooks);
  ASSERT_EQ(content.sheets.size(), 3u);
  EXPECT_FALSE(content.sheets[0].onScreen);
  EXPECT_EQ(content.sheets[0].title, cashU8("Cash & settlement — today · 5 Mar 2025"));
  ASSERT_EQ(content.sheets[1].actions.size(), 1u);
  EXPECT_EQ(content.sheets[1].actions[0].label, QStringLiteral("Settle"));
  ASSERT_EQ(content.sheets[2].actions.size(), 1u);
  EXPECT_TRUE(content.sheets[2].actions[0].destructive);
  ASSERT_TRUE(content.lead);
  // Invoking lead runs the hook once, passing a non-empty reload.
  content.lead([] {});
  EXPECT_EQ(leads, 1);

  // The CSV takes the today sheet first, with raw figures.
  const QString csv = reportCsv(content, QStringLiteral("5 Mar 2025"), QStringLiteral("Summary"),
                                QStringLiteral("Outlet settlement"), {std::nullopt, true});
  // Rows are split on CRLF, so each element is one CSV line.
  const QStringList lines = csv.split(QStringLiteral("\r\n"));
  const int title = int(lines.indexOf(cashU8("Cash & settlement — today · 5 Mar 2025")));
  ASSERT_GE(title, 0) << csv.toStdString();
  EXPECT_EQ(
      lines[title + 1],
      QStringLiteral("Outlet,Opened,Cash taken,Paid out,Received,Drawer now,To receive,To pay"));
  // The CSV uses raw figures with two decimals and no ৳ or grouping, while a missing toReceive
  // still shows "—".
  EXPECT_EQ(lines[title + 2],
            QStringLiteral("Dhanmondi,1200.50,3000.00,1000.00,0.00,3200.50,—,1000.00"));
  // The today sheet's title comes before the Outstanding sheet in the CSV.
  EXPECT_LT(title, int(lines.indexOf(QStringLiteral("Outstanding"))));

  // Settle without an outlet snapshot: no lead even with hooks.
  data.erase("outletCash");
  // The lead depends on the snapshot: hooks alone do not produce one.
  EXPECT_FALSE(outletSettlementReport(kCashEnglish, data, hooks).lead);
}

} // namespace
