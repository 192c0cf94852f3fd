/*
 * Tests the kitchen order ticket. Data enters either as JSON through fromJson or as ReceiptData
 * through fromReceipt and becomes KitchenTicketData, whose rows() gives the ReceiptRow list that
 * gets printed. Each row list is flattened by shape into one string per row, so a whole layout can
 * be compared in a single expectation. The row tests pin the clock, because every layout stamps
 * the current time, and they restore it afterwards.
 */
#include "features/printing/printing_kitchen_ticket.h"

#include "core/clock.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

Json js(const char *text) { return parseJson(std::string_view(text)); }

// Each row becomes its kind name followed by the non-empty text, middle and right fields in that
// order, joined with '|'. A row with only a kind, such as a divider, becomes just "divider".
QStringList shape(const QList<ReceiptRow> &rows) {
  QStringList out;
  for (const ReceiptRow &row : rows) {
    QStringList parts{receiptRowKindName(row.kind)};
    for (const QString &t : {row.text, row.middle, row.right})
      if (!t.isEmpty()) parts.append(t);
    // Scale is added only when set, as "@" plus the number. None of the layouts below produce one.
    if (row.scale) parts.append("@" + QString::number(*row.scale));
    out.append(parts.join('|'));
  }
  return out;
}

class KitchenTicketRows : public ::testing::Test {
protected:
  // Fixes "now" at 01/06/2025 13:45, the time expected in every "Printed" footer and in the short
  // layout when it falls back to the clock.
  void SetUp() override {
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 1), QTime(13, 45)); });
  }
  // An empty callable clears the override, so tests outside this fixture are not left with the
  // fixed time.
  void TearDown() override { Clock::setOverride({}); }
};

TEST(KitchenTicketRead, ServerTicket) {
  // "TEST" does not count as a test ticket, while "test" does. A station of only spaces falls back
  // to "Kitchen".
  const KitchenTicketData bare =
      KitchenTicketData::fromJson(js(R"({"kind":"TEST","station":"  "})"));
  EXPECT_EQ(bare.station, "Kitchen");
  EXPECT_FALSE(bare.test);
  EXPECT_TRUE(KitchenTicketData::fromJson(js(R"({"kind":"test"})")).test);

  // Text fields are trimmed and a numeric orderNumber becomes text. An empty token becomes
  // nullopt, and "true" and 1 both count as true. A quantity of 0, or a missing one, becomes 1,
  // while "3" is parsed. Addons accept plain strings, objects with a name, and numbers (7 → "7"),
  // and a blank name is dropped. A non-object entry such as "junk" still yields a line.
  const KitchenTicketData t = KitchenTicketData::fromJson(js(R"({
      "station":" Grill ","orderNumber":105,"orderType":"dine_in","table":" 4 ","token":"",
      "outlet":"Main","placedAt":"2024-03-01 14:05:00","note":" no onion ","reprint":"true",
      "added":1,"itemsOnly":false,"waiter":"Sohel","fontSize":"40",
      "lines":[{"name":" Burger ","quantity":0,"addons":["Cheese",{"name":"Extra sauce"},{"name":" "},7]},
               {"quantity":"3","notes":"well done"}, "junk"]})"));
  EXPECT_EQ(t.station, "Grill");
  EXPECT_EQ(t.orderNumber, QString("105"));
  EXPECT_EQ(t.table, QString("4"));
  EXPECT_EQ(t.token, std::nullopt);
  EXPECT_EQ(t.note, QString("no onion"));
  EXPECT_TRUE(t.reprint);
  EXPECT_TRUE(t.added);
  EXPECT_FALSE(t.itemsOnly);
  EXPECT_EQ(t.fontSize, 32);
  ASSERT_EQ(t.lines.size(), 3);
  EXPECT_EQ(t.lines[0],
            (KitchenTicketLine{"Burger", 1, std::nullopt, {"Cheese", "Extra sauce", "7"}}));
  EXPECT_EQ(t.lines[1], (KitchenTicketLine{"", 3, QString("well done"), {}}));
  EXPECT_EQ(t.lines[2].quantity, 1);

  // fontSize is clamped into 10..32, so "40" gives 32 and 5 gives 10. Null and 0 leave it unset.
  for (const auto &[value, expected] :
       std::vector<std::pair<Json, std::optional<int>>>{{Json("40"), 32},
                                                        {Json(5), 10},
                                                        {Json(nullptr), std::nullopt},
                                                        {Json(0), std::nullopt}}) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(KitchenTicketData::fromJson(Json{{"fontSize", value}}).fontSize, expected);
  }
}

TEST(KitchenTicketRead, FromReceiptWithKitchenFilters) {
  ReceiptData receipt;
  receipt.createdAt = QDateTime(QDate(2024, 3, 1), QTime(14, 5), Qt::UTC);
  receipt.offlineRef = QStringLiteral("T-1");
  receipt.orderType = QStringLiteral("takeaway");
  receipt.waiterName = QStringLiteral("  Sohel ");
  // Every item has quantity 0 and notes "dropped". The expectations show that quantity becomes 1
  // and the notes are not carried onto the ticket.
  auto item = [](const char *name, std::optional<qint64> kitchen, const char *variation = nullptr) {
    ReceiptItem i;
    i.name = QString::fromUtf8(name);
    i.quantity = 0;
    i.kitchenId = kitchen;
    if (variation) i.variation = QString::fromUtf8(variation);
    i.addons = {QStringLiteral("Cheese")};
    i.notes = QStringLiteral("dropped");
    return i;
  };
  // "Burger" with variation "Double" becomes "Burger (Double)", but a name that already ends with
  // its variation is not suffixed twice.
  receipt.items = {item("Burger (Double)", 2, "Double"), item("Burger", 3, "Double"),
                   item("Soup", std::nullopt), item("Cake", 4), item("Tea", 5)};

  // The station defaults to "KOT" and the order number falls back to offlineRef. createdAt is
  // written as "yyyy-MM-dd HH:mm:ss" and the waiter is trimmed.
  const KitchenTicketData all =
      KitchenTicketData::fromReceipt(receipt, true, 14, true, {}, {}, true);
  EXPECT_EQ(all.station, "KOT");
  EXPECT_EQ(all.orderNumber, QString("T-1"));
  EXPECT_EQ(all.placedAt, QString("2024-03-01 14:05:00"));
  EXPECT_EQ(kotPlacedText(all.placedAt), "01/03/2024 14:05");
  EXPECT_EQ(all.waiter, QString("Sohel"));
  EXPECT_TRUE(all.added && all.itemsOnly);
  EXPECT_EQ(all.fontSize, 14);
  ASSERT_EQ(all.lines.size(), 5);
  EXPECT_EQ(all.lines[0].name, "Burger (Double)");
  EXPECT_EQ(all.lines[1].name, "Burger (Double)");
  EXPECT_EQ(all.lines[0].quantity, 1);
  EXPECT_EQ(all.lines[0].notes, std::nullopt);
  EXPECT_EQ(all.lines[0].addons, QStringList{"Cheese"});

  struct Case {
    QSet<qint64> only;
    QSet<qint64> skip;
    QStringList names;
  };
  // The cases are filters on kitchenId. In the second case skip wins over only. In the third, an
  // item with no kitchen survives any skip set. In the fourth, a non-empty only set drops every
  // item, including the one without a kitchen.
  const Case cases[] = {
      {{2, 3}, {}, {"Burger (Double)", "Burger (Double)"}},
      {{2, 5}, {5}, {"Burger (Double)"}},
      {{}, {2, 3, 4, 5}, {"Soup"}},
      {{9}, {}, {}},
  };
  for (const Case &c : cases) {
    QStringList names;
    for (const KitchenTicketLine &line :
         KitchenTicketData::fromReceipt(receipt, false, std::nullopt, false, c.only, c.skip, false)
             .lines)
      names.append(line.name);
    EXPECT_EQ(names, c.names);
  }
  // With the last flag false the waiter is left out, even though the receipt has one.
  EXPECT_EQ(KitchenTicketData::fromReceipt(receipt, false, {}, false, {}, {}, false).waiter,
            std::nullopt);
}

// Both space-separated and ISO "Z" timestamps are reformatted to dd/MM/yyyy HH:mm, while text that
// won't parse passes through unchanged. Type names are matched regardless of case, hyphen or
// underscore. An unknown type is upper-cased with underscores turned into spaces, even when the
// localized flag is set.
TEST(KitchenTicketTexts, PlacedAndType) {
  EXPECT_EQ(kotPlacedText(QString("2024-03-01 14:05:00")), "01/03/2024 14:05");
  EXPECT_EQ(kotPlacedText(QString("2024-03-01T14:05:00Z")), "01/03/2024 14:05");
  EXPECT_EQ(kotPlacedText(QString("lunch time")), "lunch time");
  EXPECT_EQ(kotPlacedText(std::nullopt), "");
  EXPECT_EQ(kotTypeText(QString("take-away"), false), "TAKEAWAY");
  EXPECT_EQ(kotTypeText(QString("Dine-In"), true), "ডাইন-ইন");
  EXPECT_EQ(kotTypeText(QString("dinein"), false), "DINE-IN");
  EXPECT_EQ(kotTypeText(QString("delivery"), true), "ডেলিভারি");
  EXPECT_EQ(kotTypeText(QString("home_delivery"), true), "HOME DELIVERY");
  EXPECT_EQ(kotTypeText(std::nullopt, false), "");
  EXPECT_EQ(printKotKey("17"), "kordal_print_kot_17");
}

TEST_F(KitchenTicketRows, FullLayout) {
  KitchenTicketData t = KitchenTicketData::fromJson(js(R"({"station":"Grill","orderNumber":"105",
      "orderType":"dine-in","table":"4","token":"T7","waiter":"Sohel","outlet":"Main",
      "placedAt":"2024-03-01 14:05:00","note":"no onion","reprint":true,
      "lines":[{"name":"Burger","quantity":2,"addons":["Cheese"],"notes":"well done"},{"quantity":1}]})"));
  // The reprint banner comes before the station title. Only fields that are present get a kv row.
  // An addon row starts with "+" and a note is bold with "**". A line with no name prints
  // "(item)".
  EXPECT_EQ(shape(t.rows(false)), (QStringList{"title|** REPRINT **",
                                               "title|Grill",
                                               "divider",
                                               "total|ORDER|#105",
                                               "kv|Type|DINE-IN",
                                               "kv|Table|4",
                                               "kv|Token|T7",
                                               "kv|Waiter|Sohel",
                                               "kv|Outlet|Main",
                                               "kv|Placed|01/03/2024 14:05",
                                               "divider",
                                               "dish|2x|Burger",
                                               "detail|+ Cheese",
                                               "detailBold|** well done",
                                               "dish|1x|(item)",
                                               "divider",
                                               "detailBold|** ORDER NOTE",
                                               "detail|no onion",
                                               "divider",
                                               "small|Printed 01/06/2025 13:45"}));

  // Nothing but the type and the placed time under "ORDER".
  t = KitchenTicketData::fromJson(js(R"({"station":"Grill","orderNumber":"9","orderType":"takeaway",
      "placedAt":"2024-03-01 14:05:00","lines":[]})"));
  // Absent table, token, waiter and outlet add no rows. No lines leaves two dividers next to each
  // other, and no note leaves out the note section. The true flag switches labels and type to the
  // localized text.
  EXPECT_EQ(shape(t.rows(true)),
            (QStringList{"title|Grill", "divider", "total|অর্ডার|#9", "kv|ধরন|টেকঅ্যাওয়ে",
                         "kv|সময়|01/03/2024 14:05", "divider", "divider",
                         "small|প্রিন্ট 01/06/2025 13:45"}));
}

TEST_F(KitchenTicketRows, ShortLayout) {
  KitchenTicketData t = KitchenTicketData::fromJson(js(R"({"station":"Grill","outlet":"Main",
      "orderNumber":"105","placedAt":"2024-03-01 14:05:00","itemsOnly":true,"added":true,"waiter":"Sohel",
      "lines":[{"name":"Burger","quantity":2,"addons":["Cheese"]},{"name":"Tea","notes":"hot"}]})"));
  // itemsOnly gives the short layout. The added banner comes first and the outlet is used as the
  // title in place of the station. While added, the time shown is the clock's, not placedAt. Items
  // appear as name and quantity with a bare "small" row between them.
  EXPECT_EQ(
      shape(t.rows(false)),
      (QStringList{"title|*** ADDED ITEMS ***", "title|Main", "center|#105",
                   "center|01/06/2025 13:45", "center|Waiter: Sohel", "divider", "total|Burger|2x",
                   "detail|+ Cheese", "small", "total|Tea|1x", "detailBold|** hot"}));
  t.added = false;
  t.outlet.reset();
  // With added off and no outlet, the title falls back to the station and the time comes from
  // placedAt.
  EXPECT_EQ(shape(t.rows(false)).mid(0, 3),
            (QStringList{"title|Grill", "center|#105", "center|01/03/2024 14:05"}));
  t.placedAt.reset();
  // Without placedAt the short layout shows the clock time.
  EXPECT_EQ(shape(t.rows(false))[2], "center|01/06/2025 13:45");
}

TEST_F(KitchenTicketRows, TestTicket) {
  const KitchenTicketData t =
      KitchenTicketData::fromJson(js(R"({"kind":"test","station":"Grill"})"));
  // A test ticket ignores order content and shows only the station, the printed time and fixed
  // sample text.
  EXPECT_EQ(shape(t.rows(true)),
            (QStringList{"title|টেস্ট প্রিন্ট", "center|Grill", "divider", "kv|প্রিন্ট|01/06/2025 13:45",
                         "divider", "center|বাংলা টেস্ট — চিকেন বিরিয়ানি",
                         "small|এই কিচেনের অর্ডার এখানে নিজে থেকেই ছাপা হবে।"}));
}

} // namespace
