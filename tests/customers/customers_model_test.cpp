/*
 * Unit tests of the pure helpers behind the customers pages, with no widgets or server involved.
 * They cover readers that pull typed values out of loosely typed JSON rows, the texts for labels,
 * counts and dates, dues lists, phone checks and form payloads, the date-of-birth picker range,
 * CSV splitting, import parsing from raw file bytes, and the orders query path and matching. Most
 * tests loop over a table of cases and stream the input into the failure message or a
 * SCOPED_TRACE, so a failing case names itself. Rows are built from JSON literals by row().
 */
#include "features/customers/model/customers_model.h"

#include "core/import_text.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

Json row(const char *json) { return parseJson(std::string_view(json)); }

// Keys are tried as phoneNumber, then phone_number, then phone. Only a missing key or null moves
// on: an empty string or the text "null" ends the search with no phone. Values are trimmed, and a
// number becomes its text.
TEST(CustomerReaders, KeysFallThroughOnlyWhenMissingOrNull) {
  const struct {
    const char *row;
    std::optional<QString> phone;
  } cases[] = {
      {R"({"phoneNumber": "", "phone": "01711000000"})", std::nullopt},
      {R"({"phone_number": " 01811 "})", QStringLiteral("01811")},
      {R"({"phoneNumber": null, "phone_number": null, "phone": "019"})", QStringLiteral("019")},
      {R"({"phoneNumber": "null", "phone": "019"})", std::nullopt},
      {R"({"phone": 1712})", QStringLiteral("1712")},
      {R"({})", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(customerPhoneOf(row(c.row)), c.phone) << c.row;

  // "7" reads as id 7, "12" as 12 points, and 3.9 orders as 3. The name is trimmed, and an empty
  // e-mail reads as none.
  const Json full = row(R"({"id": "7", "name": "  Rahim  ", "email": "", "dob": "2000-01-02",
      "address": "Road 5", "created_at": "2025-01-01T00:00:00Z", "loyalty_points": "12",
      "totalOrders": 3.9, "orders_sum_total": "bad", "ordersCount": null})");
  EXPECT_EQ(customerId(full), 7);
  EXPECT_EQ(customerNameOf(full), QStringLiteral("Rahim"));
  EXPECT_EQ(customerEmailOf(full), std::nullopt);
  EXPECT_EQ(customerDobOf(full), QStringLiteral("2000-01-02"));
  EXPECT_EQ(customerAddressOf(full), QStringLiteral("Road 5"));
  EXPECT_EQ(customerCreatedAtOf(full), QStringLiteral("2025-01-01T00:00:00Z"));
  EXPECT_EQ(customerLoyaltyPoints(full), 12);
  EXPECT_EQ(customerTotalOrders(full), 3);
  // A malformed sum reads as 0 but is present; an absent count stays none.
  EXPECT_EQ(customerOrdersSumTotal(full), 0.0);
  EXPECT_EQ(customerOrdersCount(full), std::nullopt);
  EXPECT_EQ(customerOrdersCount(row(R"({"orders_count": 4})")), 4);
  EXPECT_EQ(customerOrdersSumTotal(row(R"({})")), std::nullopt);
}

// Initials are the first letters of the first two words, uppercased, or the first two letters of a
// single word. A name of "null" falls back to the phone, and no name or phone gives "#" and the id
// (0 when absent). For those fallbacks the initials are the label's first two characters.
TEST(CustomerReaders, LabelsAndInitials) {
  const struct {
    const char *row;
    const char *label;
    const char *initials;
  } cases[] = {
      {R"({"id": 12, "name": "abdul karim rahman"})", "abdul karim rahman", "AK"},
      {R"({"name": "  Mina   Das  "})", "Mina   Das", "MD"},
      {R"({"name": "Jo"})", "Jo", "JO"},
      {R"({"name": "Rafiq"})", "Rafiq", "RA"},
      {R"({"name": "z"})", "z", "Z"},
      {R"({"name": "null", "phone": "0171"})", "0171", "01"},
      {R"({"id": 4521})", "#4521", "#4"},
      {R"({"id": 5})", "#5", "#5"},
      {R"({})", "#0", "#0"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(customerLabel(row(c.row)), QString::fromUtf8(c.label)) << c.row;
    EXPECT_EQ(customerInitials(row(c.row)), QString::fromUtf8(c.initials)) << c.row;
  }
}

TEST(CustomerReaders, RowsOfAListAnswer) {
  // A list is read from a top-level array or from "data". An object, or "data" holding an object,
  // gives no rows.
  EXPECT_TRUE(customerRows(row(R"({"data": {}})")).empty());
  EXPECT_TRUE(customerRows(row(R"({"id": 5})")).empty());
  // A non-object element turns into an empty object rather than being dropped, so positions stay
  // aligned.
  const Json rows = customerRows(row(R"([1, {"id": 5}])"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], Json::object());
  EXPECT_EQ(customerId(rows[1]), 5);
  EXPECT_EQ(customerRows(row(R"({"data": [{"id": 2}]})")).size(), 1u);
}

// Thousands are grouped with commas, and 0 stays "0".
TEST(CustomerTexts, CountsAreGrouped) {
  EXPECT_EQ(customerCountText(0), QStringLiteral("0"));
  EXPECT_EQ(customerCountText(1234), QStringLiteral("1,234"));
  EXPECT_EQ(customerCountText(1234567), QStringLiteral("1,234,567"));
}

// Runs with TZ=Asia/Dhaka (UTC+6), where converting a plain date to UTC would move it back a day.
TEST(CustomerDateTextDhaka, ShowsTheWrittenOrUtcDate) {
  // The written date of a plain or zoneless value is kept. A value with an offset is shown in UTC:
  // 02:00 at +06:00 on Mar 8 is 20:00 UTC on Mar 7. Unparsable text is shown as it is, and an
  // empty or absent value shows "-".
  const struct {
    std::optional<QString> text;
    const char *shown;
  } cases[] = {
      {QStringLiteral("2025-03-07"), "Mar 7, 2025"},
      {QStringLiteral("2025-03-08T02:00:00+06:00"), "Mar 7, 2025"},
      {QStringLiteral("2025-03-07 23:30"), "Mar 7, 2025"},
      {QStringLiteral("2025-12-31T23:59:59Z"), "Dec 31, 2025"},
      {QStringLiteral("soon"), "soon"},
      {QString(), "-"},
      {std::nullopt, "-"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(customerDateText(c.text), QString::fromUtf8(c.shown))
        << c.text.value_or("none").toStdString();
  }
}

// The same plain date in whatever zone the run uses, so the result does not depend on the zone.
TEST(CustomerDateText, PlainDateInTheDefaultZone) {
  EXPECT_EQ(customerDateText(QStringLiteral("2025-03-07")), QStringLiteral("Mar 7, 2025"));
}

TEST(CustomerDues, ReadsListsAndDuesObjects) {
  // Dues are read from a "dues" list or a top-level array, but not from "data". customerId wins
  // over customer_id (4, not 9). A null totalDue falls back to total_due. The texts "2" and
  // "450.5" read as numbers, and a non-object entry gives id 0 and name "—".
  const QList<CustomerDue> dues =
      customerDuesOf(row(R"({"dues": [{"customer_id": 3, "name": "Rahim", "orders": "2",
          "total_due": "450.5"}, 7, {"customerId": 4, "customer_id": 9, "totalDue": null,
          "total_due": 10}]})"));
  ASSERT_EQ(dues.size(), 3);
  EXPECT_EQ(dues[0].customerId, 3);
  EXPECT_EQ(dues[0].name, QStringLiteral("Rahim"));
  EXPECT_EQ(dues[0].orders, 2);
  EXPECT_DOUBLE_EQ(dues[0].totalDue, 450.5);
  EXPECT_EQ(dues[1].customerId, 0);
  EXPECT_EQ(dues[1].name, QStringLiteral("—"));
  EXPECT_EQ(dues[2].customerId, 4);
  EXPECT_DOUBLE_EQ(dues[2].totalDue, 10);
  EXPECT_EQ(customerDuesOf(row(R"([{"customerId": 1}])")).size(), 1);
  EXPECT_TRUE(customerDuesOf(row(R"({"data": [{"customerId": 1}]})")).isEmpty());
  EXPECT_TRUE(customerDuesOf(row(R"("x")")).isEmpty());
}

// Separators are allowed, but at least six ASCII digits must be present. Bengali and full-width
// digits do not count, so eight Bengali digits fail while "123456" passes.
TEST(CustomerForm, PhoneNeedsSixAsciiDigits) {
  const struct {
    const char *phone;
    bool valid;
  } cases[] = {
      {"12345", false},    {"123456", true}, {"01-23 45 67", true},      {"phone", false},
      {"১২৩৪৫৬৭৮", false}, {"   ", false},   {"+880 1711-000000", true}, {"１２３４５６", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(isValidPhone(QString::fromUtf8(c.phone)), c.valid) << c.phone;
}

// The fields go in as phone, name, email, dob, address. Values are trimmed, a blank optional is
// sent as null, and the phone goes under phoneNumber.
TEST(CustomerForm, PayloadSendsEmptyOptionalsAsNull) {
  EXPECT_EQ(dumpJson(customerPayload(
                {QStringLiteral(" 01-23 45 67 "), {}, QStringLiteral("  "), {}, {}})),
            R"({"name":null,"phoneNumber":"01-23 45 67","email":null,"dob":null,"address":null})");
  EXPECT_EQ(
      dumpJson(customerPayload({QStringLiteral("0171"), QStringLiteral(" Rahim "),
                                QStringLiteral("r@x.test"), QStringLiteral("2000-02-29"),
                                QStringLiteral(" Road 5 ")})),
      R"({"name":"Rahim","phoneNumber":"0171","email":"r@x.test","dob":"2000-02-29","address":"Road 5"})");
}

// The range runs from Jan 1 of the year 120 years back to today. With no valid stored date, the
// start is 25 years back, with Feb 29, 2028 giving Feb 28, 2003. A stored date is clamped into the
// range, so 2030 becomes today and 1800 becomes 1906-01-01.
TEST(CustomerForm, DobPickerRange) {
  const struct {
    const char *stored;
    QDate today;
    QDate initial;
  } cases[] = {
      {"", QDate(2028, 2, 29), QDate(2003, 2, 28)},
      {"", QDate(2026, 6, 15), QDate(2001, 6, 15)},
      {"1990-04-09", QDate(2026, 6, 15), QDate(1990, 4, 9)},
      {"not a date", QDate(2026, 6, 15), QDate(2001, 6, 15)},
      {"2030-01-01", QDate(2026, 6, 15), QDate(2026, 6, 15)},
      {"1800-05-05", QDate(2026, 6, 15), QDate(1906, 1, 1)},
  };
  for (const auto &c : cases) {
    const DobPickerRange range = dobPickerRange(QString::fromUtf8(c.stored), c.today);
    EXPECT_EQ(range.initial, c.initial) << c.stored;
    EXPECT_EQ(range.first, QDate(c.today.year() - 120, 1, 1));
    EXPECT_EQ(range.last, c.today);
  }
  // Written as an ISO date with zero-padded month and day.
  EXPECT_EQ(dobText(QDate(2003, 2, 8)), QStringLiteral("2003-02-08"));
}

// Quoted cells keep commas and turn "" into one quote. Quotes inside a cell switch quoting on and
// off, so ab"c,d"e gives abc,de. An unclosed quote runs to the end, cells are trimmed of spaces
// and tabs, a trailing comma adds an empty cell, and an empty line gives one empty cell.
TEST(CustomerCsv, SplitsLines) {
  const struct {
    const char *line;
    QStringList cells;
  } cases[] = {
      {R"("Khan, Rahim",0171,a@b.test)", {"Khan, Rahim", "0171", "a@b.test"}},
      {R"("Say ""hi""",1)", {R"(Say "hi")", "1"}},
      {R"(ab"c,d"e,f)", {"abc,de", "f"}},
      {"a,b,", {"a", "b", ""}},
      {R"(a,"open, cell)", {"a", "open, cell"}},
      {"  a  ,\t b ", {"a", "b"}},
      {"", {""}},
  };
  for (const auto &c : cases) EXPECT_EQ(splitCsvLine(QString::fromUtf8(c.line)), c.cells) << c.line;
  // QString::fromUtf8 drops a leading byte-order mark itself, so the mark is put in directly.
  const QChar bom(0xFEFF);
  // A mark at either end of the line is dropped along with the padding.
  EXPECT_EQ(splitCsvLine(QString(bom + QStringLiteral("name,phone") + bom)),
            (QStringList{"name", "phone"}));
}

CustomerImportRow importRow(const char *name, const char *phone, const char *email) {
  return {QString::fromUtf8(name), QString::fromUtf8(phone), QString::fromUtf8(email)};
}

// Recognised headings such as Mobile or E-mail map columns in any order, and with no name column
// the phone also serves as the name. Unrecognised headings make the first line data. CR, LF and
// CRLF all end lines, blank lines are skipped, the phone content is not checked here, and a
// one-column line gives no row.
TEST(CustomerCsv, ParsesRowsWithAPhone) {
  const struct {
    const char *text;
    QList<CustomerImportRow> rows;
  } cases[] = {
      {"name,phone,email\nRahim,0171,r@x.test\nNo Phone,,n@x.test\n",
       {importRow("Rahim", "0171", "r@x.test")}},
      {"Mobile,Customer Name,E-mail\n0171,Rahim,r@x.test",
       {importRow("Rahim", "0171", "r@x.test")}},
      {"phone,email\n0171,r@x.test", {importRow("0171", "0171", "r@x.test")}},
      {"Customer Name,Number,Mail\nRahim,0171,r@x.test",
       {importRow("Customer Name", "Number", "Mail"), importRow("Rahim", "0171", "r@x.test")}},
      {"A,1\rB,2\nC,3\r\nD,4\n\n   \r\n",
       {importRow("A", "1", ""), importRow("B", "2", ""), importRow("C", "3", ""),
        importRow("D", "4", "")}},
      {"  \n\r\n ", {}},
      {"Rahim,  \nKarim,x", {importRow("Karim", "x", "")}},
      {"Only", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(parseCustomerCsv(QString::fromUtf8(c.text)), c.rows) << c.text;
  const QChar bom(0xFEFF);
  // The mark at the start of the whole text is removed before the header is detected.
  EXPECT_EQ(parseCustomerCsv(QString(bom + QStringLiteral("Name,Phone\n  Rahim  ,  0171  "))),
            (QList<CustomerImportRow>{importRow("Rahim", "0171", "")}));
  EXPECT_TRUE(parseCustomerCsv(QString(bom)).isEmpty());
}

// The bytes of a file: the text as UTF-16 with its byte-order mark, little or big end first.
QByteArray utf16File(const char *text, bool littleEnd) {
  QByteArray bytes = littleEnd ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const char *c = text; *c; ++c) {
    // Each ASCII byte becomes two bytes, with the zero byte second for little end and first for
    // big end.
    const char pair[2] = {littleEnd ? *c : '\0', littleEnd ? '\0' : *c};
    bytes.append(pair, 2);
  }
  return bytes;
}

TEST(CustomerCsv, FileBytesGiveTheRowsAndTheLinesLeftOutWithWhy) {
  using P = CustomerImportProblem;
  const QByteArray longName(1024 * 1024, 'a');
  // The escape case splits its literal after \x1b so the digits that follow are not read as more
  // hex. The NUL case passes its size, 33, because the literal holds a zero byte: 11 bytes of
  // header, 12 for the NUL line and 10 for Karim.
  const struct {
    const char *name;
    QByteArray bytes;
    QList<CustomerImportRow> rows;
    QList<CustomerImportSkip> skipped;
  } cases[] = {
      {"UTF-16 LE with its mark",
       utf16File("name,phone\r\nRahim,0171\r\n", true),
       {importRow("Rahim", "0171", "")},
       {}},
      {"UTF-16 BE with its mark",
       utf16File("name,phone\nRahim,0171\n", false),
       {importRow("Rahim", "0171", "")},
       {}},
      {"UTF-8 with its mark",
       QByteArray("\xEF\xBB\xBFname,phone\nRahim,0171"),
       {importRow("Rahim", "0171", "")},
       {}},
      {"NUL in a name",
       QByteArray("name,phone\nRa\0him,0171\nKarim,0181", 33),
       {importRow("Karim", "0181", "")},
       {{2, P::controlCharacter}}},
      {"escape in a phone, DEL in an e-mail",
       QByteArray("name,phone,email\nA,01\x1b"
                  "71,\nB,0181,b\x7f@x.test\nC,0191,"),
       {importRow("C", "0191", "")},
       {{2, P::controlCharacter}, {3, P::controlCharacter}}},
      {"no phone, blank lines counted",
       QByteArray("name,phone\nRahim,\n\nKarim,0181\nRuma"),
       {importRow("Karim", "0181", "")},
       {{2, P::noPhone}, {5, P::noPhone}}},
      {"one line of 1 MB",
       "name,phone\n" + longName + ",0171\n",
       {{QString::fromLatin1(longName), QStringLiteral("0171"), QString()}},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const CustomerImportParse parsed = parseCustomerImport(decodeImportText(c.bytes));
    EXPECT_TRUE(parsed.headerDetected);
    EXPECT_EQ(parsed.rows, c.rows);
    EXPECT_EQ(parsed.skipped, c.skipped);
  }
}

// Each value goes out as a string, even when empty or not a phone.
TEST(CustomerCsv, ImportPayloadKeepsEveryValueAsText) {
  EXPECT_EQ(
      dumpJson(customerImportPayload({importRow("", "0171", ""), importRow("A", "x", "e")})),
      R"({"customers":[{"name":"","phone":"0171","email":""},{"name":"A","phone":"x","email":"e"}]})");
}

TEST(CustomerOrders, PathAndMatching) {
  // The search is the UTF-8 phone, percent-encoded: "+" becomes %2B and a space %20, while - ( ) !
  // * ' ~ _ . stay literal. The page size is always 100.
  EXPECT_EQ(customerOrdersPath(QStringLiteral("+880 17-11(0)!*'~_.")),
            QStringLiteral("/api/tenant/orders?search=%2B880%2017-11(0)!*'~_.&perPage=100"));
  EXPECT_EQ(customerOrdersPath(QStringLiteral("ফোন")),
            QStringLiteral("/api/tenant/orders?search=%E0%A6%AB%E0%A7%8B%E0%A6%A8&perPage=100"));
  const Json reply = row(R"({"data": [
      {"id": 1, "customer_phone": "0171", "created_at": "2025-01-02T10:00:00Z"},
      {"id": 2, "customer": {"id": 9, "phone": "0999"}, "created_at": "2025-03-01T10:00:00Z"},
      {"id": 3, "customer": {"id": 8, "phone": "0888"}, "created_at": "2025-04-01T10:00:00Z"},
      {"id": 4, "customer_phone": "0171"},
      {"id": 5, "customer": {"id": 2, "phone": "0171"}, "createdAt": "2025-02-01T10:00:00Z"},
      {"id": 6, "customer_phone": "0171 "}]})");
  // An order matches on customer.id 9, or on a customer_phone or customer.phone equal to "0171"
  // exactly, so "0171 " fails. Matches come out newest first by created_at or createdAt, and the
  // undated order 4 goes last.
  const Json orders = customerOrdersOf(reply, 9, QStringLiteral("0171"));
  std::vector<qint64> ids;
  for (const Json &order : orders) ids.push_back(orderId(order));
  EXPECT_EQ(ids, (std::vector<qint64>{2, 5, 1, 4}));
}

} // namespace
