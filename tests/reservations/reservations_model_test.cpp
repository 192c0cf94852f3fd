/*
 * Unit tests for the reservation model's free functions, with no widgets or server involved. They
 * cover the row readers, which try camelCase then snake_case keys, plus id parsing, status labels,
 * table labels and option order, and the default branch. They also cover the rules linking a
 * chosen branch and table, picker start values, and building the save payload. Most tests run case
 * tables and stream the input on failure so a failing row is named.
 */
#include "features/reservations/model/reservations_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses a JSON literal; used for objects, arrays and bare values alike.
Json row(const char *json) { return parseJson(std::string_view(json)); }
QString u8(const char *text) { return QString::fromUtf8(text); }

TEST(ReservationReaders, ReadCamelThenSnakeKeys) {
  // customerPhone is present but null, so the phone comes from customer_phone. specialRequests
  // holds the text "null", which reads as no value, and a blank email likewise reads as none.
  const Json full = row(R"({"id": "7", "customerName": "  Rina ", "customer_phone": "0171",
      "customerEmail": " ", "customerPhone": null, "party_size": "4",
      "reservationDate": "2025-03-07", "reservation_time": "18:30", "status": " confirmed ",
      "tableId": "3", "branch_id": 2, "specialRequests": "null"})");
  EXPECT_EQ(reservationId(full), 7);
  // Text values are trimmed, e.g. "  Rina " becomes "Rina".
  EXPECT_EQ(reservationCustomerName(full), u8("Rina"));
  EXPECT_EQ(reservationCustomerPhone(full), u8("0171"));
  EXPECT_EQ(reservationCustomerEmail(full), std::nullopt);
  // Numeric strings are read as numbers: "4" gives 4 and "7" gives id 7.
  EXPECT_EQ(reservationPartySize(full), 4);
  EXPECT_EQ(reservationDate(full), u8("2025-03-07"));
  EXPECT_EQ(reservationTime(full), u8("18:30"));
  EXPECT_EQ(reservationStatus(full), u8("confirmed"));
  EXPECT_EQ(reservationTableId(full), 3);
  EXPECT_EQ(reservationBranchId(full), 2);
  EXPECT_EQ(reservationSpecialRequests(full), std::nullopt);
  // reservationWhen joins date and time with one space, so an empty row gives a lone space.
  EXPECT_EQ(reservationWhen(full), u8("2025-03-07 18:30"));

  const Json empty = row("{}");
  EXPECT_EQ(reservationId(empty), 0);
  EXPECT_EQ(reservationCustomerName(empty), QString());
  EXPECT_EQ(reservationPartySize(empty), 0);
  // A missing status reads as pending.
  EXPECT_EQ(reservationStatus(empty), u8("pending"));
  EXPECT_EQ(reservationTableId(empty), std::nullopt);
  EXPECT_EQ(reservationWhen(empty), u8(" "));
  // The status has no snake_case form.
  EXPECT_EQ(reservationStatus(row(R"({"Status": "confirmed", "status_": "x"})")), u8("pending"));
}

TEST(ReservationReaders, OptionalIdTreatsZeroAsNone) {
  const struct {
    const char *value;
    std::optional<qint64> id;
  } cases[] = {
      {"null", std::nullopt},
      {"0", std::nullopt},
      {"\"0\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"x\"", std::nullopt},
      {"12", 12},
      {"\"12\"", 12},
      {"12.9", 12},
      {"-3", -3},
  };
  // Null, zero, empty or non-numeric values give no id. A fraction is truncated (12.9 gives 12)
  // and negatives are kept.
  for (const auto &c : cases) EXPECT_EQ(optionalId(row(c.value)), c.id) << c.value;
  // A camelCase 0 does not fall through to the snake_case key.
  EXPECT_EQ(reservationTableId(row(R"({"tableId": 0, "table_id": 5})")), std::nullopt);
  EXPECT_EQ(reservationTableId(row(R"({"tableId": null, "table_id": 5})")), 5);
}

// The three known statuses have their own English and Bengali labels. Any other status is
// humanised in both, splitting on underscores and capitalising each word. Matching is
// case-sensitive, so "Confirmed" is treated as unknown.
TEST(ReservationStatusText, LabelsTheThreeAndHumanizesOthers) {
  const struct {
    const char *status;
    const char *en;
    const char *bn;
  } cases[] = {
      {"pending", "Pending", "অপেক্ষমাণ"},
      {"confirmed", "Confirmed", "নিশ্চিত"},
      {"cancelled", "Cancelled", "বাতিল"},
      {"no_show", "No Show", "No Show"},
      {"Confirmed", "Confirmed", "Confirmed"},
      {"seated", "Seated", "Seated"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    const ReservationText text = reservationStatusText(u8(c.status));
    EXPECT_EQ(text.en, u8(c.en)) << c.status;
    EXPECT_EQ(text.bn, u8(c.bn)) << c.status;
  }
  // no_show has a label but is not among the offered statuses, so the form's status select cannot
  // show it.
  EXPECT_EQ(reservationStatuses(), (QStringList{u8("pending"), u8("confirmed"), u8("cancelled")}));
}

// A table label is the trimmed number, else the trimmed name, else the given prefix plus the id.
// The text "null" counts as absent.
TEST(ReservationTableLabels, NumberThenNameThenId) {
  const Json tables = row(R"([
      {"id": 3, "tableNumber": "T3", "name": "Window"},
      {"id": 4, "tableNumber": " ", "name": " Patio "},
      {"id": 12},
      {"id": "13", "name": "null"},
      {"id": 4, "tableNumber": "T4"}])");
  const QMap<qint64, QString> labels = tableLabelsById(tables, u8("Table"));
  EXPECT_EQ(labels.value(3), u8("T3"));
  // Row 4's first entry, with its blank number and " Patio " name, is overwritten by the later
  // row.
  EXPECT_EQ(labels.value(4), u8("T4")); // the later row wins
  EXPECT_EQ(labels.value(12), u8("Table 12"));
  EXPECT_EQ(labels.value(13), u8("Table 13"));

  // Loaded ids use their label, unknown ids fall back to prefix plus id, and a zero or missing
  // tableId gives no text. snake_case table_id is read as well, with the prefix supplied by the
  // caller.
  EXPECT_EQ(tableDisplay(row(R"({"tableId": 3})"), labels, u8("Table")), u8("T3"));
  EXPECT_EQ(tableDisplay(row(R"({"tableId": 99})"), labels, u8("Table")), u8("Table 99"));
  EXPECT_EQ(tableDisplay(row(R"({"tableId": 0})"), labels, u8("Table")), std::nullopt);
  EXPECT_EQ(tableDisplay(row("{}"), labels, u8("Table")), std::nullopt);
  EXPECT_EQ(tableDisplay(row(R"({"table_id": 3})"), {}, u8("টেবিল")), u8("টেবিল 3"));
}

// A plain date read as local midnight and shown in UTC falls a day early in Dhaka.
TEST(ReservationDayTextDhaka, ShowsTheWrittenDay) {
  // Dates with a time part or an offset show the day as written. Text that does not parse,
  // including an impossible day, is returned unchanged, and no value shows a dash.
  const struct {
    std::optional<QString> text;
    const char *shown;
  } cases[] = {
      {u8("2025-03-07"), "Mar 7, 2025"},
      {u8("2025-03-07T18:30:00Z"), "Mar 7, 2025"},
      {u8("2025-12-31T23:59:59+06:00"), "Dec 31, 2025"},
      {u8("2025-01-01"), "Jan 1, 2025"},
      {u8("next friday"), "next friday"},
      {u8("2025-02-30"), "2025-02-30"},
      {std::nullopt, "—"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(reservationDayText(c.text), u8(c.shown)) << c.text.value_or(u8("none")).toStdString();
}

// Half past midnight at +06:00 is still the previous evening in UTC, yet the written day is shown.
TEST(ReservationDayText, ShowsTheWrittenDayInUtc) {
  EXPECT_EQ(reservationDayText(u8("2025-03-07")), u8("Mar 7, 2025"));
  EXPECT_EQ(reservationDayText(u8("2025-03-07T00:30:00+06:00")), u8("Mar 7, 2025"));
}

// The option label is the number, plus " · name" when the name is non-blank and differs, then the
// capacity in parentheses (0 when missing). Without a usable number the name stands alone, then
// "#id".
TEST(ReservationTableOptions, LabelsAndOrder) {
  const struct {
    const char *table;
    const char *label;
  } labels[] = {
      {R"({"id": 3, "tableNumber": "T3", "name": "Window", "capacity": 4})", "T3 · Window (4)"},
      {R"({"id": 4, "tableNumber": "T4", "name": "T4", "capacity": 2})", "T4 (2)"},
      {R"({"id": 5, "name": "Patio"})", "Patio (0)"},
      {R"({"id": 6, "tableNumber": "null", "name": " ", "capacity": "6"})", "#6 (6)"},
  };
  for (const auto &c : labels) EXPECT_EQ(tableOptionLabel(row(c.table)), u8(c.label)) << c.table;

  const Json tables = row(R"([
      {"id": 1, "tableNumber": "A", "capacity": 2, "branchId": 1},
      {"id": 2, "tableNumber": "B", "capacity": 8, "isBookable": true, "branchId": 2},
      {"id": 3, "tableNumber": "C", "capacity": 4, "is_bookable": "true", "branch_id": 2},
      {"id": 4, "tableNumber": "D", "capacity": 4, "isBookable": 1, "branchId": 2},
      {"id": 5, "tableNumber": "E", "capacity": 1, "isBookable": false, "branchId": 2},
      {"id": 6, "tableNumber": "F", "capacity": 1, "isBookable": "yes"}])");
  // Reduces options to their values so the order can be compared.
  auto values = [](const QList<ReservationOption> &options) {
    QStringList out;
    for (const auto &option : options) out << option.value;
    return out;
  };
  // Bookable first by capacity (ties in loaded order); a flag that is not true counts as not
  // bookable, a table without a branch only shows without a branch chosen.
  EXPECT_EQ(values(reservationTableOptions(tables, u8("2"))),
            (QStringList{u8("3"), u8("4"), u8("2"), u8("5")}));
  // With no branch chosen, branchless table 6 and branch 1's table 1 join, still ordered bookable
  // first then by capacity.
  EXPECT_EQ(values(reservationTableOptions(tables, QString())),
            (QStringList{u8("3"), u8("4"), u8("2"), u8("5"), u8("6"), u8("1")}));
  // The options hold only tables, so an unknown branch gives an empty list; the form adds its own
  // "Not assigned" entry.
  EXPECT_EQ(reservationTableOptions(tables, u8("9")), QList<ReservationOption>());
  EXPECT_EQ(reservationTableOptions(tables, u8("2")).first().label, u8("C (4)"));
}

// The first branch whose isMain (or is_main when isMain is null or missing) reads true is chosen,
// else the first branch, else an empty id. The text "TRUE" and the number 1 read true.
TEST(ReservationDefaultBranch, MainByJsonBoolElseFirst) {
  const struct {
    const char *branches;
    const char *id;
  } cases[] = {
      {"[]", ""},
      {R"([{"id": 4}, {"id": 5}])", "4"},
      {R"([{"id": 4}, {"id": 5, "isMain": true}])", "5"},
      {R"([{"id": 4}, {"id": 5, "is_main": "TRUE"}])", "5"},
      // "yes" is not true to jsonBool, unlike the floor plan's flag rule.
      {R"([{"id": 4}, {"id": 5, "isMain": "yes"}])", "4"},
      {R"([{"id": 4, "isMain": null, "is_main": 1}, {"id": 5, "isMain": true}])", "4"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(reservationDefaultBranchId(row(c.branches)), u8(c.id)) << c.branches;
}

// Choosing a table moves the branch to that table's branch; a branchless table, "none" or an
// unloaded id keeps the branch. Choosing a branch keeps the table only when it is loaded and
// belongs to that branch, otherwise it resets the table to "none".
TEST(ReservationPlace, TableMovesBranchAndBranchDropsTable) {
  const Json tables = row(R"([
      {"id": 1, "branchId": 1}, {"id": 2, "branch_id": 2}, {"id": 3}])");
  const ReservationPlace start{u8("2"), u8("none")};
  // A first-branch table switches the branch.
  const ReservationPlace first = withTableChosen(start, u8("1"), tables);
  EXPECT_EQ(first, (ReservationPlace{u8("1"), u8("1")}));
  // Then the second branch resets the table.
  EXPECT_EQ(withBranchChosen(first, u8("2"), tables), (ReservationPlace{u8("2"), u8("none")}));
  // The same branch keeps it.
  EXPECT_EQ(withBranchChosen(first, u8("1"), tables), first);
  // A table without a branch keeps the branch; "none" keeps it too.
  EXPECT_EQ(withTableChosen(start, u8("3"), tables), (ReservationPlace{u8("2"), u8("3")}));
  EXPECT_EQ(withTableChosen(first, u8("none"), tables), (ReservationPlace{u8("1"), u8("none")}));
  // A table that is not loaded is dropped by any branch choice, also its own.
  const ReservationPlace unloaded{u8("2"), u8("77")};
  EXPECT_EQ(withBranchChosen(unloaded, u8("2"), tables), (ReservationPlace{u8("2"), u8("none")}));
  // An unloaded table id is stored as given, since there is no branch to read from it.
  EXPECT_EQ(withTableChosen(start, u8("77"), tables), (ReservationPlace{u8("2"), u8("77")}));
}

// The picker time needs exactly two colon-separated parts. A part that is not a number falls back
// on its own, to hour 12 or minute 0, so "x:15" starts at 12:15. No colon or a third part gives
// noon.
TEST(ReservationPickers, TimeStartDayStartAndRange) {
  const struct {
    const char *text;
    QTime start;
  } times[] = {
      {"09:05", QTime(9, 5)},     {"18:30", QTime(18, 30)}, {"0930", QTime(12, 0)},
      {"", QTime(12, 0)},         {"x:15", QTime(12, 15)},  {"7:y", QTime(7, 0)},
      {"09:00:00", QTime(12, 0)},
  };
  for (const auto &c : times) EXPECT_EQ(reservationPickerTime(u8(c.text)), c.start) << c.text;

  const QDate today(2025, 6, 15);
  // A plain day or the day of a timestamp is used; anything else, or no text, starts on the given
  // today.
  EXPECT_EQ(reservationPickerDay(u8("2025-03-07"), today), QDate(2025, 3, 7));
  EXPECT_EQ(reservationPickerDay(u8("2025-03-07T18:30:00Z"), today), QDate(2025, 3, 7));
  EXPECT_EQ(reservationPickerDay(u8("soon"), today), today);
  EXPECT_EQ(reservationPickerDay(QString(), today), today);
  EXPECT_EQ(reservationDayRange(today), std::make_pair(QDate(2024, 1, 1), QDate(2028, 1, 1)));
  EXPECT_EQ(pickedDayText(QDate(2025, 3, 7)), u8("2025-03-07"));
  // Years are zero-padded to four digits.
  EXPECT_EQ(pickedDayText(QDate(987, 11, 30)), u8("0987-11-30"));
}

// The payload keeps a fixed key order. Text is trimmed, blank text becomes null, and the date,
// time and status pass through unchanged even when unusual. An empty branch and the table "none"
// become null.
TEST(ReservationPayload, KeysInOrderWithDefaults) {
  ReservationFormValues values;
  values.customerName = u8("  Rina Das ");
  values.customerPhone = u8(" 01711 ");
  values.customerEmail = u8("  ");
  values.partySize = u8("0");
  values.date = u8("2025-03-07T18:30:00Z");
  values.time = u8("0930");
  values.branchId = QString();
  values.tableId = u8("none");
  values.status = u8("no_show");
  values.specialRequests = u8("\n");
  EXPECT_EQ(dumpJson(reservationPayload(values)),
            R"({"customerName":"Rina Das","customerPhone":"01711","customerEmail":null,)"
            R"("partySize":1,"reservationDate":"2025-03-07T18:30:00Z","reservationTime":"0930",)"
            R"("branchId":null,"tableId":null,"status":"no_show","specialRequests":null})");

  const struct {
    const char *party;
    qint64 sent;
  } parties[] = {{"", 1}, {"0", 1}, {"-2", 1}, {"abc", 1}, {" 6 ", 6}, {"12", 12}};
  for (const auto &c : parties) {
    values.partySize = u8(c.party);
    EXPECT_EQ(reservationPayload(values)["partySize"], c.sent) << c.party;
  }
  values.branchId = u8("2");
  values.tableId = u8("77");
  values.customerEmail = u8(" a@b.test ");
  values.specialRequests = u8(" Window seat ");
  const Json body = reservationPayload(values);
  EXPECT_EQ(body["branchId"], 2);
  EXPECT_EQ(body["tableId"], 77);
  EXPECT_EQ(body["customerEmail"], "a@b.test");
  EXPECT_EQ(body["specialRequests"], "Window seat");
  // Ids that are not numbers are sent as null instead of failing.
  values.branchId = u8("x");
  values.tableId = u8("y");
  EXPECT_TRUE(reservationPayload(values)["branchId"].is_null());
  EXPECT_TRUE(reservationPayload(values)["tableId"].is_null());
}

} // namespace
