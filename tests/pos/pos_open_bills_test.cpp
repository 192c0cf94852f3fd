// Which orders the unpaid-bills rail lists, the query that fetches them, their order on the
// rail and the texts of a bill row.

#include "features/pos/pos_open_bills.h"

#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// An unparsable literal is reported as a failure, but the invalid time is still returned.
QDateTime utc(const char *iso) {
  QDateTime time = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
  EXPECT_TRUE(time.isValid()) << iso;
  return time;
}

// Times default to local noon.
QDateTime local(int y, int m, int d, int h = 12, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// A minimal unpaid, pending order; only its creation time varies.
Json unpaid(Json createdAt) {
  return Json{{"id", 1},
              {"payment_status", "unpaid"},
              {"status", "pending"},
              {"created_at", std::move(createdAt)}};
}

// The cut-off is now, cut to the whole second, minus 48 hours: 12:00:00.750 on the 10th gives
// exactly 12:00:00.000 on the 8th. A stamp at the cut-off is listed, and one a millisecond earlier
// is not. 18:00+06:00 is the same instant as 12:00Z, and a stamp later than now is still listed.
TEST(PosOpenBillRules, TheWindowIsFortyEightHoursCutAtTheWholeSecond) {
  // now is 750 ms past the second: the cut-off is 2025-03-08T12:00:00.000Z.
  const QDateTime now = utc("2025-03-10T12:00:00.750Z");
  struct Case {
    const char *createdAt;
    bool listed;
  } cases[] = {
      {"2025-03-08T12:01:00Z", true},      // 47 h 59 min ago
      {"2025-03-08T12:00:00Z", true},      // the cut-off itself (not before it)
      {"2025-03-08T11:59:59.999Z", false}, // a millisecond before the cut-off
      {"2025-03-08T11:59:59Z", false},     // 48 h 0 min 1 s ago and more
      {"2025-03-07T00:00:00Z", false},     // still inside the server's 3-day window
      {"2025-03-08T18:00:00+06:00", true}, // the cut-off with an offset
      {"2025-03-08T17:59:59+06:00", false},
      {"2025-03-10T12:30:00Z", true}, // a clock ahead of this PC
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isOpenBill(unpaid(c.createdAt), now), c.listed) << c.createdAt;
  }
}

// Null, empty, blank, free text, a number, an object, impossible dates such as February 30 or hour
// 25, and a missing key all count as unreadable.
TEST(PosOpenBillRules, ABillWithoutAReadableCreationTimeIsNeverListed) {
  const QDateTime now = utc("2025-03-10T12:00:00Z");
  for (const Json &stamp :
       {Json(), Json(""), Json("   "), Json("yesterday"), Json(1741600000),
        Json("2025-02-30T10:00:00Z"), Json("2025-03-10T25:00:00Z"), Json::object()}) {
    EXPECT_FALSE(isOpenBill(unpaid(stamp), now)) << stamp.dump();
  }
  Json noStamp = unpaid(Json());
  noStamp.erase("created_at");
  EXPECT_FALSE(isOpenBill(noStamp, now));
}

// Each case is checked alone and again with a recent created_at, so the time check never changes
// the verdict on payment and status. Status counts only as a veto when it is cancelled. When both
// spellings of payment status are present, the snake_case one decides.
TEST(PosOpenBillRules, PaymentAndStatusDecideWhatIsOpen) {
  const QDateTime now = utc("2025-03-10T12:00:00Z");
  struct Case {
    Json order;
    bool open;
    const char *what;
  } cases[] = {
      {{{"payment_status", "unpaid"}, {"status", "pending"}}, true, "unpaid pending"},
      {{{"payment_status", "unpaid"}, {"status", "completed"}}, true, "unpaid completed"},
      {{{"payment_status", "unpaid"}}, true, "absent status counts as pending"},
      {{{"status", "confirmed"}}, true, "absent payment status counts as unpaid"},
      {{{"paymentStatus", "unpaid"}}, true, "camelCase payment status"},
      {{{"payment_status", "paid"}}, false, "paid"},
      {{{"payment_status", "partial"}}, false, "partly paid"},
      {{{"paymentStatus", "paid"}}, false, "paid in camelCase"},
      {{{"payment_status", "paid"}, {"paymentStatus", "unpaid"}}, false, "snake_case first"},
      {{{"payment_status", "unpaid"}, {"status", "cancelled"}}, false, "cancelled"},
      {{{"status", "cancelled"}}, false, "cancelled without a payment status"},
  };
  for (Case &c : cases) {
    EXPECT_EQ(isUnpaidOpen(c.order), c.open) << c.what;
    c.order["created_at"] = "2025-03-10T10:00:00Z";
    EXPECT_EQ(isOpenBill(c.order, now), c.open) << c.what;
  }
  // camelCase creation time.
  EXPECT_TRUE(isOpenBill(Json{{"createdAt", "2025-03-10T10:00:00Z"}}, now));
  EXPECT_FALSE(isOpenBill(Json{{"createdAt", "2025-03-01T10:00:00Z"}}, now));
}

// Bills 3 and 5 both have number 12 and keep their input order. Then come 6 (camelCase 9), 4 (the
// string "7" read as 7) and 1 (5). The bills with no number, 2 and 9, come last. Bill 7 is dropped
// as cancelled, bill 8 as too old, and the string as not an object.
TEST(PosOpenBillRules, RowsAreTheOpenBillsHighestNumberFirst) {
  const QDateTime now = utc("2025-03-10T12:00:00Z");
  auto bill = [](int id, Json number, const char *createdAt = "2025-03-10T09:00:00Z") {
    Json row{{"id", id}, {"created_at", createdAt}};
    if (!number.is_null()) row["order_number"] = std::move(number);
    return row;
  };
  Json camel{{"id", 6}, {"orderNumber", 9}, {"createdAt", "2025-03-10T09:00:00Z"}};
  Json cancelled = bill(7, 50);
  cancelled["status"] = "cancelled";
  const Json list =
      Json::array({bill(1, 5), bill(2, Json()), bill(3, 12), bill(4, "7"), bill(5, 12), camel,
                   cancelled, bill(8, 40, "2025-03-01T09:00:00Z"), bill(9, Json()), "not a map"});
  auto ids = [](const Json &rows) {
    std::vector<qint64> out;
    for (const Json &row : rows) out.push_back(jsonInt(row["id"]));
    return out;
  };
  // Equal numbers keep their order; bills without a number come last, in their order.
  const std::vector<qint64> expected{3, 5, 6, 4, 1, 2, 9};
  EXPECT_EQ(ids(openBillRows(list, now)), expected);
  // A paged answer with a "data" array gives the same rows.
  EXPECT_EQ(ids(openBillRows(Json{{"data", list}, {"total", 10}}, now)), expected);
  EXPECT_EQ(openBillRows(list, now)[0], bill(3, 12)); // the rows themselves
  // Anything else, including an array under another key, yields an empty array, never null.
  for (const Json &answer : {Json(), Json("rows"), Json(3), Json::object(),
                             Json{{"data", Json::object()}}, Json{{"rows", list}}}) {
    EXPECT_TRUE(openBillRows(answer, now).is_array()) << answer.dump();
    EXPECT_TRUE(openBillRows(answer, now).empty()) << answer.dump();
  }
}

// A zero or missing order number falls back to the id. billNumber prefers snake_case unless it is
// null, and gives 0 when neither key is set.
TEST(PosOpenBillRules, TheLabelIsTheNumberOrTheId) {
  EXPECT_EQ(billLabel(Json{{"id", 40}, {"order_number", 12}}), "#12");
  EXPECT_EQ(billLabel(Json{{"id", 40}, {"orderNumber", "13"}}), "#13");
  EXPECT_EQ(billLabel(Json{{"id", 40}, {"order_number", 0}}), "#40");
  EXPECT_EQ(billLabel(Json{{"id", 40}}), "#40");
  EXPECT_EQ(billNumber(Json{{"order_number", 12}, {"orderNumber", 99}}), 12);
  EXPECT_EQ(billNumber(Json{{"order_number", nullptr}, {"orderNumber", 99}}), 99);
  EXPECT_EQ(billNumber(Json::object()), 0);
}

// From is three days before now's local date and to is the day after, whatever the time of day.
// The cases cross a month end, a leap February and a year end.
TEST(PosOpenBillRules, TheQueryCoversThreeDaysBackToTomorrow) {
  struct Case {
    QDateTime now;
    const char *from;
    const char *to;
  } cases[] = {
      {local(2025, 3, 10), "2025-03-07", "2025-03-11"},
      {local(2025, 3, 2, 0, 5), "2025-02-27", "2025-03-03"},
      {local(2024, 3, 2, 23, 55), "2024-02-28", "2024-03-03"}, // leap year
      {local(2025, 1, 1, 8), "2024-12-29", "2025-01-02"},
      {local(2024, 12, 31, 20), "2024-12-28", "2025-01-01"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(openBillsPath(c.now),
              QStringLiteral("/api/tenant/orders?payment_status=unpaid&exclude_status=cancelled"
                             "&from=%1&to=%2&perPage=200")
                  .arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to)))
        << c.now.toString(Qt::ISODate).toStdString();
  }
}

// Hyphens, underscores and spaces split words, runs collapse and ends trim. Only each word's first
// letter is raised; the rest keep their case. Text with no letter case passes through.
TEST(PosOpenBillRules, TitleCaseWords) {
  const std::pair<const char *, const char *> cases[] = {
      {"dine-in", "Dine In"},
      {"takeaway", "Takeaway"},
      {"home_delivery", "Home Delivery"},
      {"  a--b__c  ", "A B C"},
      {"mIXed case", "MIXed Case"},
      {"x", "X"},
      {"", ""},
      {"-_ ", ""},
      {"ডাইন-ইন", "ডাইন ইন"},
  };
  for (const auto &[text, expected] : cases) {
    EXPECT_EQ(titleCaseWords(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
  }
}

class PosBillTextsTest : public StateTest {};

// Stamps keep their UTC date and clock: a +06:00 stamp is shifted to 06:00, and a stamp without a
// zone stays as written. That date is then compared with now's local date. The same day shows only
// the clock, the day before shows "Yesterday", and any other day, tomorrow included, shows month
// and day. Unreadable stamps give an empty string.
TEST_F(PosBillTextsTest, TheTimeNamesTodayYesterdayOrTheDay) {
  const QDateTime now = local(2025, 3, 10, 12);
  const std::pair<Json, const char *> cases[] = {
      {"2025-03-10T09:05:00Z", "09:05 AM"},
      {"2025-03-10 21:30:00", "09:30 PM"},
      {"2025-03-10T12:00:00+06:00", "06:00 AM"}, // read in UTC, never moved to local time
      {"2025-03-09T23:59:59Z", "Yesterday 11:59 PM"},
      {"2025-03-09T00:00:00Z", "Yesterday 12:00 AM"},
      {"2025-03-08T10:00:00Z", "Mar 8, 10:00 AM"},
      {"2025-02-28T17:45:00Z", "Feb 28, 05:45 PM"},
      {"2025-03-11T01:00:00Z", "Mar 11, 01:00 AM"},
      {"", ""},
      {nullptr, ""},
      {"soon", ""},
      {"2025-02-30T10:00:00Z", ""},
  };
  for (const auto &[stamp, expected] : cases) {
    EXPECT_EQ(billTimeLabel(*state, stamp, now), QString::fromUtf8(expected)) << stamp.dump();
  }
  // "Yesterday" holds across a year boundary.
  EXPECT_EQ(billTimeLabel(*state, "2024-12-31T23:00:00Z", local(2025, 1, 1, 0, 30)),
            "Yesterday 11:00 PM");
  // The toggled locale translates only the word for yesterday; the clock format stays the same.
  await(state->toggleLocale());
  EXPECT_EQ(billTimeLabel(*state, "2025-03-09T23:59:59Z", now),
            QString::fromUtf8("গতকাল 11:59 PM"));
  EXPECT_EQ(billTimeLabel(*state, "2025-03-10T09:05:00Z", now), "09:05 AM");
}

// The order type is title-cased, and a table shows as "Table" plus a string or its table_number. A
// table with only a name is skipped, and the customer appears only when it is an object with a
// name. Parts are joined with " · ".
TEST_F(PosBillTextsTest, TheDetailsLineJoinsTypeTableAndCustomer) {
  const std::pair<Json, const char *> cases[] = {
      {{{"order_type", "dine-in"},
        {"table", {{"table_number", "T4"}}},
        {"customer", {{"name", "Rahim"}}}},
       "Dine In · Table T4 · Rahim"},
      {{{"orderType", "takeaway"}, {"table", "7"}}, "Takeaway · Table 7"},
      {{{"order_type", "dine-in"}, {"table", {{"table_number", 5}}}}, "Dine In · Table 5"},
      {{{"order_type", "delivery"},
        {"table", {{"name", "Patio"}}},
        {"customer", {{"phone", "01"}}}},
       "Delivery"},
      {{{"table", nullptr}, {"customer", "Karim"}}, ""},
      {{{"customer", {{"name", "Karim"}}}}, "Karim"},
      {Json::object(), ""},
  };
  for (const auto &[row, expected] : cases) {
    EXPECT_EQ(billDetailsText(*state, row), QString::fromUtf8(expected)) << row.dump();
  }
  await(state->toggleLocale());
  // In the toggled locale only the word for table is translated.
  EXPECT_EQ(billDetailsText(*state, cases[0].first),
            QString::fromUtf8("Dine In · টেবিল T4 · Rahim"));
}

// In Dhaka (UTC+6) a stamp in UTC keeps its UTC day and clock: early in the local morning the
// server's evening is yesterday, and the query dates are the local ones.
class PosBillTextsDhaka : public StateTest {};

TEST_F(PosBillTextsDhaka, StampsKeepTheirUtcFieldsAndTheQueryUsesLocalDates) {
  // Now is 01:00 local on the 10th, still the evening of the 9th in UTC. So 18:30Z is yesterday,
  // and the +06:00 stamp becomes 18:30Z on the 9th. The zoneless 00:30 on the 10th is today.
  const QDateTime now = local(2025, 3, 10, 1, 0); // 2025-03-09T19:00Z
  EXPECT_EQ(billTimeLabel(*state, "2025-03-09T18:30:00Z", now), "Yesterday 06:30 PM");
  EXPECT_EQ(billTimeLabel(*state, "2025-03-10T00:30:00", now), "12:30 AM");
  EXPECT_EQ(billTimeLabel(*state, "2025-03-10T00:30:00+06:00", now), "Yesterday 06:30 PM");
  // 20:00Z on the 9th is already the 10th locally, so the query spans the 7th to the 11th.
  EXPECT_EQ(openBillsPath(utc("2025-03-09T20:00:00Z")),
            "/api/tenant/orders?payment_status=unpaid&exclude_status=cancelled"
            "&from=2025-03-07&to=2025-03-11&perPage=200");
  // The window is measured between instants, whatever the zone of either side.
  EXPECT_TRUE(isOpenBill(unpaid("2025-03-08T01:00:00"), now)); // local, 48 h before
  EXPECT_FALSE(isOpenBill(unpaid("2025-03-08T00:59:59"), now));
  EXPECT_TRUE(isOpenBill(unpaid("2025-03-07T19:00:00Z"), now));
}

} // namespace
} // namespace kordal
