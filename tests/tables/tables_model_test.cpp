/*
 * Checks the table model's pure helpers without any widget. It covers natural ordering of labels,
 * board and floor ordering keys, and the readers that pull number, floor, charge, label,
 * bookability, status and type from loosely keyed JSON rows. It also covers turning form text into
 * a create or update payload, linking the floor and branch choices, and filtering tables and
 * grouping them by floor. Rows are built from JSON literals, so each case shows both camelCase and
 * snake_case keys and the fallbacks between them.
 */
#include "features/tables/model/tables_model.h"
#include "features/tables/tables_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace kordal;

namespace {

// Parses a JSON literal into a row, so each case can state its input as plain text.
Json row(const char *json) { return parseJson(std::string_view(json)); }

// Folds a comparison result to -1, 0 or 1, so a case states only the direction and not the
// magnitude compareNatural happens to return.
int signOf(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Digit runs compare by value: "T2" comes before "T10" and "T007" equals "T7". "A" comes before
// "a", the empty string comes before anything, and a shorter equal prefix comes first ("T1" before
// "T1a").
TEST(TableNaturalOrder, ComparesDigitRunsAsNumbers) {
  const struct {
    const char *a;
    const char *b;
    int order;
  } cases[] = {
      {"T2", "T10", -1},
      {"2", "10", -1},
      {"A", "a", -1},
      {"T007", "T7", 0},
      {"", "A", -1},
      {"", "", 0},
      {"T1", "T1a", -1},
      {"T10", "T9", 1},
      // Runs past 64 bits compare as text: "1…" sorts before "9".
      {"T1000000000000000000000000", "T9", -1},
      {"T9223372036854775807", "T9223372036854775806", 1},
      {"Bar", "T1", -1},
      {"1", "A", -1},
  };
  // Each pair is checked in both orders, so every case also asserts the comparison is
  // antisymmetric and that an equal pair stays 0 both ways.
  for (const auto &c : cases) {
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(signOf(compareNatural(a, b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(signOf(compareNatural(b, a)), -c.order) << c.b << " vs " << c.a;
  }
}

// Uses stable_sort so rows that compare equal keep their input order. Each row is labelled
// "label#id" so equal labels can still be told apart in the result.
QStringList boardOrder(std::vector<Json> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Json &a, const Json &b) { return compareTablesForBoard(a, b) < 0; });
  QStringList labels;
  for (const Json &r : rows) labels << tableLabel(r) + u'#' + QString::number(tableRowId(r));
  return labels;
}

// With no sort order set, labels compare naturally: the name-only row "Bar" comes before every "T"
// number. The snake_case "table_number" of row 3 is read like "tableNumber".
TEST(TableBoardOrder, SortOrderThenNumberThenNameAndStable) {
  EXPECT_EQ(
      boardOrder({row(R"({"id":1,"tableNumber":"T10"})"), row(R"({"id":2,"tableNumber":"T2"})"),
                  row(R"({"id":3,"table_number":"T1"})"), row(R"({"id":4,"name":"Bar"})")}),
      QStringList({"Bar#4", "T1#3", "T2#2", "T10#1"}));
  // The sort order beats the number.
  EXPECT_EQ(boardOrder({row(R"({"id":1,"tableNumber":"T1","sortOrder":5})"),
                        row(R"({"id":2,"tableNumber":"T9","sort_order":0})")}),
            QStringList({"T9#2", "T1#1"}));
  // Equal on every key: the loaded order stays; names break number ties by code units.
  EXPECT_EQ(boardOrder({row(R"({"id":1,"tableNumber":"T7","name":"b"})"),
                        row(R"({"id":2,"tableNumber":"T007","name":"B"})"),
                        row(R"({"id":3,"tableNumber":"T7","name":"b"})")}),
            QStringList({"T007#2", "T7#1", "T7#3"}));
}

// The expected keys fit sortOrder × 1000 + floorNumber, read under either key spelling. Floor 3
// gives 1 × 1000 + 2 = 1002, floor 2 gives 1 × 1000 + 0 = 1000, and floor 4 gives 0 + 1000 = 1000,
// the same as floor 2. A negative floorNumber stays negative (-2).
TEST(TableBoardOrder, FloorKeys) {
  const QMap<qint64, Json> floors{
      {1, row(R"({"id":1,"sortOrder":0,"floorNumber":3})")},
      {2, row(R"({"id":2,"sort_order":1,"floor_number":0})")},
      {3, row(R"({"id":3,"sortOrder":1,"floorNumber":2})")},
      {4, row(R"({"id":4,"sortOrder":0,"floorNumber":1000})")},
      {5, row(R"({"id":5,"sortOrder":0,"floorNumber":-2})")},
  };
  // An absent floor id and an id not in the map (99) both get +infinity, so such floors sort after
  // every loaded one.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::optional<qint64> floor;
    double key;
  } cases[] = {
      {1, 3.0}, {2, 1000.0}, {3, 1002.0}, {4, 1000.0}, {5, -2.0}, {std::nullopt, inf}, {99, inf},
  };
  // value_or(-1) only labels the failure message for the nullopt case.
  for (const auto &c : cases) EXPECT_EQ(orderOf(c.floor, floors), c.key) << c.floor.value_or(-1);
}

// Text values are trimmed. The literal string "null" and a blank string count as missing, and the
// label then falls back to the trimmed name, then to the id. A JSON null under tableNumber falls
// back to table_number (row 4). A blank minCharge gives nullopt even though min_charge holds 40
// (row 10). floorId "12" wins over floor_id 3, and a floor id of "0" counts as no floor.
TEST(TableReaders, NumberFloorChargeAndLabel) {
  const struct {
    const char *row;
    std::optional<QString> number;
    std::optional<qint64> floor;
    std::optional<double> minCharge;
    QString label;
  } cases[] = {
      {R"({"id":1,"table_number":" T5 "})", "T5", std::nullopt, std::nullopt, "T5"},
      {R"({"id":2,"tableNumber":"null","name":" Patio "})", std::nullopt, std::nullopt,
       std::nullopt, "Patio"},
      {R"({"id":3,"tableNumber":"   ","tableNumber2":"x"})", std::nullopt, std::nullopt,
       std::nullopt, "3"},
      {R"({"id":4,"tableNumber":null,"table_number":"T4"})", "T4", std::nullopt, std::nullopt,
       "T4"},
      {R"({"id":5,"floor_id":"0"})", std::nullopt, std::nullopt, std::nullopt, "5"},
      {R"({"id":6,"floorId":"12","floor_id":3})", std::nullopt, 12, std::nullopt, "6"},
      {R"({"id":7,"name":"  ","minCharge":""})", std::nullopt, std::nullopt, std::nullopt, "7"},
      {R"({"id":8,"minCharge":"250"})", std::nullopt, std::nullopt, 250.0, "8"},
      {R"({"id":9,"min_charge":0})", std::nullopt, std::nullopt, 0.0, "9"},
      {R"({"id":10,"minCharge":"  ","min_charge":40})", std::nullopt, std::nullopt, std::nullopt,
       "10"},
  };
  for (const auto &c : cases) {
    const Json r = row(c.row);
    EXPECT_EQ(tableNumberOf(r), c.number) << c.row;
    EXPECT_EQ(tableFloorId(r), c.floor) << c.row;
    EXPECT_EQ(tableMinCharge(r), c.minCharge) << c.row;
    EXPECT_EQ(tableLabel(r), c.label) << c.row;
  }
}

// "TRUE" and "1" read as true; 0, "0" and "no" read as false. An object value and an absent key
// both read as true. isBookable wins over is_bookable when both are present.
TEST(TableReaders, Bookable) {
  const struct {
    const char *row;
    bool bookable;
  } cases[] = {
      {R"({"is_bookable":"TRUE"})", true},
      {R"({"is_bookable":"1"})", true},
      {R"({"is_bookable":0})", false},
      {R"({"is_bookable":"0"})", false},
      {R"({"is_bookable":"no"})", false},
      {R"({"is_bookable":{"a":1}})", true},
      {R"({})", true},
      {R"({"isBookable":false,"is_bookable":true})", false},
  };
  for (const auto &c : cases) EXPECT_EQ(tableIsBookable(row(c.row)), c.bookable) << c.row;
}

// Missing status and type default to "available" and "regular".
TEST(TableVocabulary, StatusesAndTypes) {
  EXPECT_EQ(tables::tableStatuses(),
            QStringList({"available", "occupied", "reserved", "maintenance"}));
  EXPECT_EQ(tables::tableTypes(), QStringList({"regular", "vip", "family", "couple", "party"}));
  EXPECT_EQ(tableStatus(row("{}")), "available");
  EXPECT_EQ(tableType(row("{}")), "regular");

  // Codes match case-sensitively, so "Available" is unknown. Unknown codes, including "cleaning"
  // and the empty code, show the code itself in both languages with the muted tone and the same
  // grey as maintenance.
  const struct {
    const char *code;
    const char *en;
    const char *bn;
    StatusTone tone;
    QRgb color;
  } statuses[] = {
      {"available", "Available", "খালি", StatusTone::success, 0xFF3F6B4D},
      {"reserved", "Reserved", "রিজার্ভড", StatusTone::warning, 0xFFD88A28},
      {"maintenance", "Maintenance", "মেইনটেন্যান্স", StatusTone::muted, 0xFF6C776F},
      {"cleaning", "Cleaning", "Cleaning", StatusTone::muted, 0xFF6C776F},
      {"Available", "Available", "Available", StatusTone::muted, 0xFF6C776F},
      {"", "", "", StatusTone::muted, 0xFF6C776F},
  };
  // Colors are read from the light theme, so the expected ARGB values hold only for that mode.
  const Theme &theme = themeFor(ThemeMode::Light);
  for (const auto &c : statuses) {
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(tables::tableStatusText(code).en, QString::fromUtf8(c.en)) << c.code;
    EXPECT_EQ(tables::tableStatusText(code).bn, QString::fromUtf8(c.bn)) << c.code;
    EXPECT_EQ(tableStatusTone(code), c.tone) << c.code;
    EXPECT_EQ(tableStatusColor(code, theme).rgba(), c.color) << c.code;
  }
  // Occupied takes the theme's error color rather than a fixed value, so it is compared by role.
  EXPECT_EQ(tableStatusColor("occupied", theme), theme.color(ColorRole::error));
  EXPECT_EQ(tableStatusTone("occupied"), StatusTone::danger);

  // The unknown type "booth" comes out capitalised as "Booth" with the neutral tone, the same tone
  // as regular.
  const struct {
    const char *code;
    const char *en;
    StatusTone tone;
  } types[] = {
      {"regular", "Regular", StatusTone::neutral}, {"vip", "VIP", StatusTone::primary},
      {"family", "Family", StatusTone::info},      {"couple", "Couple", StatusTone::warning},
      {"party", "Party", StatusTone::success},     {"booth", "Booth", StatusTone::neutral},
  };
  for (const auto &c : types) {
    EXPECT_EQ(tables::tableTypeText(c.code).en, QString::fromUtf8(c.en)) << c.code;
    EXPECT_EQ(tableTypeTone(c.code), c.tone) << c.code;
  }
  EXPECT_EQ(tables::tableTypeText("vip").bn, QString::fromUtf8("ভিআইপি"));
}

} // namespace

namespace {

// Same parser as row, kept in a second unnamed namespace for the form and board tests.
Json formJson(const char *json) { return parseJson(std::string_view(json)); }

// Floor 3 has no branchId, which drives the cases where a floor leaves the branch untouched or
// yields no branch to send.
const char *kFormFloors = R"([
  {"id": 1, "name": "Ground", "branchId": 1},
  {"id": 2, "name": "Roof", "branchId": 2},
  {"id": 3, "name": "Loose"}
])";

// A valid base form that each case alters in one field. The name is padded so the tests can see it
// trimmed.
TableFormValues formValues() {
  TableFormValues v;
  v.floorId = QStringLiteral("1");
  v.name = QStringLiteral("  Window  ");
  v.capacity = QStringLiteral("4");
  v.type = QStringLiteral("regular");
  v.status = QStringLiteral("available");
  v.sortOrder = QStringLiteral("0");
  return v;
}

} // namespace

// The branch sent is the argument 2, not looked up from the floor. The dump fixes the key order,
// the trimming of name and number, 250.50 written as 250.5, and isActive sent as true without
// being set here.
TEST(TableFormPayload, SendsTheKeysInOrderWithTheFieldRules) {
  TableFormValues v = formValues();
  v.tableNumber = QStringLiteral(" T9 ");
  v.minCharge = QStringLiteral("250.50");
  v.isBookable = false;
  v.sortOrder = QStringLiteral("3");
  EXPECT_EQ(tablePayload(v, 2).dump(),
            R"({"floorId":1,"branchId":2,"name":"Window","tableNumber":"T9","capacity":4,)"
            R"("type":"regular","status":"available","minCharge":250.5,"isBookable":false,)"
            R"("isActive":true,"sortOrder":3})");
}

// Commas are accepted only as groups of three digits ("1,500" but not "1,50"), and Bengali digits
// are accepted. Trailing letters, an exponent that overflows, negatives and more than two decimals
// are refused.
TEST(TableFormPayload, MinimumChargeIsReadWholeOrRefused) {
  const struct {
    const char *text;
    bool readable;
  } cases[] = {
      {"", true},       {"1,500", true}, {"250.50", true}, {"১,৫০০", true}, {"1,50", false},
      {"12abc", false}, {"abc", false},  {"1e400", false}, {"-5", false},   {"2.505", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tableMinChargeReadable(QString::fromUtf8(c.text)), c.readable);
  }
}

// Capacity of empty or 0 becomes 1. A blank table number falls back to the trimmed name. A blank
// charge is sent as null, while "1,500" and the Bengali "১,৫০০.৫০" become 1500.0 and 1500.5. An
// empty sort order becomes 0, a non-numeric floor becomes null, and an unknown type is sent as
// typed.
TEST(TableFormPayload, ReadsEachFieldAsItsRuleSays) {
  const struct {
    const char *field;
    const char *text;
    const char *key;
    const char *sent;
  } cases[] = {
      {"capacity", "", "capacity", "1"},
      {"capacity", "0", "capacity", "1"},
      {"capacity", "12", "capacity", "12"},
      {"number", "", "tableNumber", R"("Window")"},
      {"number", "   ", "tableNumber", R"("Window")"},
      {"charge", "", "minCharge", "null"},
      {"charge", "  ", "minCharge", "null"},
      {"charge", "250.50", "minCharge", "250.5"},
      {"charge", "1,500", "minCharge", "1500.0"},
      {"charge", "১,৫০০.৫০", "minCharge", "1500.5"},
      {"sort", "", "sortOrder", "0"},
      {"sort", "7", "sortOrder", "7"},
      {"floor", "x", "floorId", "null"},
      {"type", "lounge", "type", R"("lounge")"},
  };
  for (const auto &c : cases) {
    TableFormValues v = formValues();
    const QString text = QString::fromUtf8(c.text);
    // Copied to std::string so the field name can be compared with == against literals.
    const std::string field = c.field;
    if (field == "capacity") v.capacity = text;
    if (field == "number") v.tableNumber = text;
    if (field == "charge") v.minCharge = text;
    if (field == "sort") v.sortOrder = text;
    if (field == "floor") v.floorId = text;
    if (field == "type") v.type = text;
    // Only the one key under test is dumped, so the other fields' rules don't affect the case.
    EXPECT_EQ(tablePayload(v, 1)[c.key].dump(), c.sent) << c.field << " " << c.text;
  }
}

// A stored number 500 is shown as "500.0", a stored string "250.5" is kept as it is, and a null or
// absent charge gives an empty string.
TEST(TableFormPayload, ShowsTheStoredMinimumCharge) {
  EXPECT_EQ(tableMinChargeText(formJson(R"({"minCharge": 500})")), QStringLiteral("500.0"));
  EXPECT_EQ(tableMinChargeText(formJson(R"({"min_charge": "250.5"})")), QStringLiteral("250.5"));
  EXPECT_EQ(tableMinChargeText(formJson(R"({"minCharge": null})")), QString());
  EXPECT_EQ(tableMinChargeText(formJson(R"({})")), QString());
}

TEST(TableFormPlace, LinksTheFloorAndBranchChoices) {
  const Json floors = formJson(kFormFloors);
  // A floor of the other branch moves the branch along.
  TablePlace place{QStringLiteral("1"), QString()};
  place = tablePlaceAfterFloor(place, QStringLiteral("2"), floors);
  EXPECT_EQ(place.branchId, QStringLiteral("2"));
  EXPECT_EQ(place.floorId, QStringLiteral("2"));
  // Its own branch keeps it; the first branch again clears it.
  EXPECT_EQ(tablePlaceAfterBranch(place, QStringLiteral("2"), floors).floorId, QStringLiteral("2"));
  const TablePlace back = tablePlaceAfterBranch(place, QStringLiteral("1"), floors);
  EXPECT_EQ(back.branchId, QStringLiteral("1"));
  EXPECT_EQ(back.floorId, QString());
  // A floor without a branch leaves the branch as it was; the next branch drops it.
  place = tablePlaceAfterFloor(back, QStringLiteral("3"), floors);
  EXPECT_EQ(place.branchId, QStringLiteral("1"));
  EXPECT_EQ(place.floorId, QStringLiteral("3"));
  EXPECT_EQ(tablePlaceAfterBranch(place, QStringLiteral("1"), floors).floorId, QString());

  // An empty branch id means no branch filter, so all three floors come back, including the one
  // without a branch.
  EXPECT_EQ(floorsOfBranch(floors, QStringLiteral("2")).size(), 1u);
  EXPECT_EQ(floorsOfBranch(floors, QString()).size(), 3u);
}

// A chosen branch wins over the floor's own branch (branch 2 with floor 1). With no branch chosen,
// the floor's branch is sent. A floor without a branch, an unknown floor and a non-numeric branch
// text all give nullopt.
TEST(TableFormPlace, FindsTheBranchToSend) {
  const Json floors = formJson(kFormFloors);
  EXPECT_EQ(tableSubmitBranch({QStringLiteral("2"), QStringLiteral("1")}, floors), 2);
  EXPECT_EQ(tableSubmitBranch({QString(), QStringLiteral("1")}, floors), 1);
  EXPECT_EQ(tableSubmitBranch({QString(), QStringLiteral("3")}, floors), std::nullopt);
  EXPECT_EQ(tableSubmitBranch({QString(), QStringLiteral("9")}, floors), std::nullopt);
  EXPECT_EQ(tableSubmitBranch({QStringLiteral("x"), QStringLiteral("1")}, floors), std::nullopt);
}

TEST(TablesBoard, FiltersAndGroupsByFloor) {
  const Json tables = formJson(R"([
    {"id": 1, "tableNumber": "T10", "floorId": 2, "branchId": 1, "status": "available"},
    {"id": 2, "tableNumber": "T2", "floorId": 2, "branchId": 1, "status": "occupied"},
    {"id": 3, "tableNumber": "X1", "branchId": 1, "status": "available"},
    {"id": 4, "tableNumber": "G1", "floorId": 1, "branchId": 2},
    {"id": 5, "tableNumber": "Z1", "floorId": 9, "branchId": 2, "status": "reserved"},
    {"id": 6, "tableNumber": "A1", "floorId": 1, "branchId": 2, "sortOrder": 5}
  ])");
  const Json floors = formJson(R"([
    {"id": 1, "name": "Ground", "sortOrder": 1, "floorNumber": 0},
    {"id": 2, "name": "Roof", "sortOrder": 0, "floorNumber": 3}
  ])");
  // Reduces a row array to ids, so the expected filter and group results read as id lists.
  auto ids = [](const Json &rows) {
    std::vector<qint64> out;
    for (const Json &r : rows) out.push_back(displayId(r));
    return out;
  };
  const QString all = QStringLiteral("all");
  // The arguments are branch, floor and status, in that order. Branch "2" keeps tables 4 to 6,
  // including 5, whose floor 9 is not loaded.
  EXPECT_EQ(ids(visibleTables(tables, QStringLiteral("2"), all, all)),
            (std::vector<qint64>{4, 5, 6}));
  // The floor value "null" selects only the table that has no floor.
  EXPECT_EQ(ids(visibleTables(tables, all, QStringLiteral("null"), all)), (std::vector<qint64>{3}));
  // Tables 4 and 6 have no status and still match "available", because a missing status reads as
  // available.
  EXPECT_EQ(ids(visibleTables(tables, all, all, QStringLiteral("available"))),
            (std::vector<qint64>{1, 3, 4, 6}));
  EXPECT_EQ(ids(visibleTables(tables, QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("occupied"))),
            (std::vector<qint64>{2}));

  // Roof first (sort 0), then Ground; the unloaded floor 9 and the floorless group last in
  // their first table's order.
  const QList<TableFloorGroup> groups = tableFloorGroups(tables, floors);
  ASSERT_EQ(groups.size(), 4);
  EXPECT_EQ(groups[0].floorId, 2);
  EXPECT_EQ(ids(groups[0].tables), (std::vector<qint64>{2, 1}));
  EXPECT_EQ(groups[1].floorId, 1);
  // Table 6 comes after table 4 despite the label "A1", because its sortOrder 5 outranks the
  // number.
  EXPECT_EQ(ids(groups[1].tables), (std::vector<qint64>{4, 6}));
  EXPECT_EQ(groups[2].floorId, std::nullopt);
  EXPECT_EQ(groups[3].floorId, 9);
}
