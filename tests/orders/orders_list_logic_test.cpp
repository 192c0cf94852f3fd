// The orders list without a window: row order and filters, the date chips (in Dhaka), the
// exact order-number search and the export's bytes.

#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_screen.h"
#include "state/state_test_fixture.h"
#include "ui/ui_data_table_logic.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Builds a fetched row with a fixed total of 100. payment_status is set only when given, so rows
// can lack it.
Json order(int id, const char *number, const char *created, const char *status = "pending",
           const char *payment = nullptr) {
  Json row{{"id", id},
           {"order_number", number},
           {"status", status},
           {"created_at", created},
           {"total", 100}};
  if (payment) row["payment_status"] = payment;
  return row;
}

TEST(OrdersVisibleRows, QueuedNewestFirstThenFetchedInOrderAndFilters) {
  Json queued =
      Json::array({Json{{"id", 0}, {"order_number", "T-OLD00001"}, {"offline_ref", "T-OLD00001"}},
                   Json{{"id", 0}, {"order_number", "T-NEW00002"}, {"offline_ref", "T-NEW00002"}}});
  Json fetched = Json::array();
  // Forty fetched rows plus one that is not an object.
  for (int i = 0; i < 40; ++i) fetched.push_back(order(2000 + i, "x", "2025-01-01T00:00:00Z"));
  fetched.push_back("not an object");
  const Json rows = visibleOrders(queued, fetched, OrdersFilters{});
  ASSERT_EQ(rows.size(), 43u); // the string became an empty record
  // Queued rows come out reversed: the later one in the input comes first.
  EXPECT_EQ(rows[0]["offline_ref"], "T-NEW00002");
  EXPECT_EQ(rows[1]["offline_ref"], "T-OLD00001");
  // Fetched rows follow the queued ones in their given order, ids 2000 to 2039 at indexes 2 to 41.
  EXPECT_EQ(rows[2]["id"], 2000);
  EXPECT_EQ(rows[41]["id"], 2039);
  EXPECT_TRUE(rows[42].is_object());

  // Created times of "x" do not matter with the default filters.
  Json mixed =
      Json::array({order(1, "1", "x", "completed"), order(2, "2", "x", "pending", "partial"),
                   order(3, "3", "x", "pending")});
  OrdersFilters unpaid;
  unpaid.payment = QStringLiteral("unpaid");
  const Json kept = visibleOrders(Json::array(), mixed, unpaid);
  ASSERT_EQ(kept.size(), 2u); // rows without a payment status read as unpaid
  EXPECT_EQ(kept[0]["id"], 1);
  EXPECT_EQ(kept[1]["id"], 3);
  OrdersFilters pending;
  pending.status = QStringLiteral("pending");
  // The status filter keeps rows 2 and 3, which are both pending whatever their payment status.
  EXPECT_EQ(visibleOrders(Json::array(), mixed, pending).size(), 2u);
}

TEST(OrdersSearch, NumberQueriesMatchExactlyElseBySubstring) {
  DataTableLogic logic;
  AdminColumn number;
  number.key = QStringLiteral("orderNumber");
  // The number column gives its text through orderNumberText and matches through
  // orderNumberMatches instead of plain substring search.
  number.value = [](const Json &row) { return Json(orderNumberText(row).toStdString()); };
  number.match = [](const Json &row, const QString &q) { return orderNumberMatches(row, q); };
  AdminColumn customer;
  customer.key = QStringLiteral("customer");
  customer.value = [](const Json &row) { return jsonAt(row, "customer_name"); };
  logic.setColumns({number, customer});
  logic.setRows(Json::array(
      {Json{{"id", 1}, {"order_number", 1023}, {"customer_name", "Rina"}},
       Json{{"id", 2}, {"order_number", 10234}, {"customer_name", "Karim 102"}},
       Json{{"id", 0}, {"order_number", "T-1A2B3C4D"}, {"offline_ref", "T-1A2B3C4D"}}}));
  // "1023", with or without a leading "#", is an exact order number, so 10234 is not matched.
  for (const char *query : {"1023", "#1023"}) {
    logic.setQuery(QString::fromLatin1(query));
    EXPECT_EQ(logic.searched(), std::vector<int>({0})) << query;
  }
  logic.setQuery(QStringLiteral("102"));
  // "102" equals no order number, so matching falls back to substrings, and both 1023 and 10234
  // contain it.
  EXPECT_EQ(logic.searched(), std::vector<int>({0, 1}));
  logic.setQuery(QStringLiteral("t-1a2b"));
  // Text order numbers match by substring regardless of case.
  EXPECT_EQ(logic.searched(), std::vector<int>({2}));
}

TEST(OrdersMarketplace, NameWithItsOwnOrderId) {
  // Name and the marketplace's own order id are joined with " · ". An empty camelCase orderId
  // leaves the name alone. A missing name, or a marketplace that is not an object, gives no text.
  EXPECT_EQ(
      orderMarketplaceText(Json{{"marketplace", {{"name", "Foodpanda"}, {"order_id", "FP-1"}}}}),
      QStringLiteral("Foodpanda · FP-1"));
  EXPECT_EQ(orderMarketplaceText(Json{{"marketplace", {{"name", "Foodpanda"}, {"orderId", ""}}}}),
            QStringLiteral("Foodpanda"));
  EXPECT_EQ(orderMarketplaceText(Json{{"marketplace", {{"order_id", "FP-1"}}}}), std::nullopt);
  EXPECT_EQ(orderMarketplaceText(Json{{"marketplace", "Foodpanda"}}), std::nullopt);
}

// Runs with TZ=Asia/Dhaka: the chips start at 00:00 UTC of the local calendar date.
TEST(OrdersDateFilterDhaka, ChipsAndRangesFollowTheLocalDateAtUtcMidnight) {
  // The month cases show the start as the same day one month back, rolling forward when that day
  // does not exist. From Mar 31, 2025 it is "Feb 31", which becomes Mar 3, while in 2024 it
  // becomes Mar 2. From Jan 5 it is Dec 5. A week goes back 7 days, to Dec 29.
  const QDate jan5(2025, 1, 5);
  struct Case {
    const char *createdAt;
    DateFilter filter;
    QDate today;
    bool kept;
  } cases[] = {
      {"2025-01-05T03:00:00Z", DateFilter::today, jan5, true},
      {"2025-01-04T23:00:00Z", DateFilter::today, jan5, false},
      {"2030-01-01T00:00:00Z", DateFilter::today, jan5, true}, // no upper bound
      {"2025-03-03T00:00:00Z", DateFilter::month, QDate(2025, 3, 31), true},
      {"2025-03-02T23:59:59Z", DateFilter::month, QDate(2025, 3, 31), false},
      {"2024-03-02T00:00:00Z", DateFilter::month, QDate(2024, 3, 31), true},
      {"2024-03-01T23:59:59Z", DateFilter::month, QDate(2024, 3, 31), false},
      {"2024-12-05T00:00:00Z", DateFilter::month, jan5, true},
      {"2024-12-04T23:59:59Z", DateFilter::month, jan5, false},
      {"2024-12-29T00:00:00Z", DateFilter::week, jan5, true},
      {"2024-12-28T23:59:59Z", DateFilter::week, jan5, false},
      {"not a date", DateFilter::week, jan5, false},
      {"", DateFilter::today, jan5, false},
      {"not a date", DateFilter::all, jan5, true},
  };
  // Each case passes no range and an explicit today date, so the chips do not depend on the clock.
  for (const Case &c : cases)
    EXPECT_EQ(matchesDateFilter(QString::fromLatin1(c.createdAt), c.filter, std::nullopt, c.today),
              c.kept)
        << c.createdAt << " " << int(c.filter);
  // Without a created time, every chip but "all" drops the row.
  EXPECT_FALSE(matchesDateFilter(std::nullopt, DateFilter::month, std::nullopt, jan5));
  EXPECT_TRUE(matchesDateFilter(std::nullopt, DateFilter::all, std::nullopt, jan5));

  // A custom range covers its first day from 00:00Z through the whole of its last day, up to
  // 23:59:59.999Z.
  const DateRange range{QDate(2025, 1, 5), QDate(2025, 1, 12)};
  EXPECT_TRUE(
      matchesDateFilter(QStringLiteral("2025-01-12T23:59:59.999Z"), DateFilter::custom, range));
  EXPECT_FALSE(
      matchesDateFilter(QStringLiteral("2025-01-13T00:00:00Z"), DateFilter::custom, range));
  EXPECT_TRUE(matchesDateFilter(QStringLiteral("2025-01-05T00:00:00Z"), DateFilter::custom, range));
  EXPECT_FALSE(
      matchesDateFilter(QStringLiteral("2025-01-04T23:59:59Z"), DateFilter::custom, range));
  // A custom filter with no range keeps any readable date and drops unreadable text.
  EXPECT_TRUE(matchesDateFilter(QStringLiteral("1999-01-01"), DateFilter::custom, std::nullopt));
  EXPECT_FALSE(matchesDateFilter(QStringLiteral("x"), DateFilter::custom, std::nullopt));

  // A queued sale's created_at is the local clock with ".000Z": 00:30 local is today's.
  const QDateTime local(QDate::currentDate(), QTime(0, 30));
  const QString queuedAt =
      local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".000Z");
  EXPECT_TRUE(matchesDateFilter(queuedAt, DateFilter::today, std::nullopt));
}

class OrdersCsvTest : public StateTest {};

TEST_F(OrdersCsvTest, ExactBytesWithFilterLineGuardAndQuoting) {
  Json rows = Json::array(
      {Json{{"id", 7},
            {"order_number", 1023},
            {"customer_name", "Rahman, Ltd"},
            {"order_type", "takeaway"},
            {"status", "pending"},
            {"payment_status", "partial"},
            {"total", 1250},
            {"created_at", "2025-01-05T10:00:00.000000Z"}},
       Json{{"id", 8}, {"customer", {{"name", "=HYPERLINK(\"http://x\")"}}}, {"total", 99.5}}});
  OrdersFilters filters;
  filters.status = QStringLiteral("pending");
  filters.payment = QStringLiteral("partial");
  filters.date = DateFilter::week;
  const QString csv = ordersCsv(*state, rows, filterSummary(*state, filters),
                                dateFilterLabel(*state, filters.date, filters.range));
  // The expected text is a BOM, then the title, date label, filter line, a blank line, the title
  // again, the header and the rows. Lines end in CRLF, with none after the last row. A field with
  // a comma is quoted. A field starting with "=" gets a leading apostrophe, and its quotes are
  // doubled. Missing fields read as defaults: number from the id, Dine In, Pending, Unpaid and
  // "-".
  const QString expected =
      QString(QChar(0xFEFF)) +
      QStringLiteral(
          "Orders\r\nThis Week\r\nPending · Partial\r\n\r\nOrders\r\n"
          "Order #,Customer,Type,Status,Payment Status,Total,Created\r\n"
          "1023,\"Rahman, Ltd\",Takeaway,Pending,Partial,1250.0,2025-01-05T10:00:00.000000Z\r\n"
          "8,\"'=HYPERLINK(\"\"http://x\"\")\",Dine In,Pending,Unpaid,99.5,-");
  EXPECT_EQ(csv, expected);

  const QString plain = ordersCsv(*state, Json::array(), filterSummary(*state, OrdersFilters{}),
                                  dateFilterLabel(*state, DateFilter::all, std::nullopt));
  // With no status or payment filter, the filter line is left out entirely, not written blank.
  EXPECT_EQ(plain, QString(QChar(0xFEFF)) +
                       QStringLiteral("Orders\r\nAll Time\r\n\r\nOrders\r\n"
                                      "Order #,Customer,Type,Status,Payment Status,Total,Created"));
  // A custom range label joins both dates with an arrow. Without a range it reads "Custom range".
  EXPECT_EQ(
      dateFilterLabel(*state, DateFilter::custom, DateRange{QDate(2025, 1, 5), QDate(2025, 1, 12)}),
      QStringLiteral("2025-01-05 → 2025-01-12"));
  EXPECT_EQ(dateFilterLabel(*state, DateFilter::custom, std::nullopt),
            QStringLiteral("Custom range"));
}

} // namespace
} // namespace kordal
