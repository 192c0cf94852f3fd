/*
 * Checks how reportCsv lays a report out as CSV text. The text is the UTF-8 byte order mark, the
 * title line, the subtitle, an optional filter line, a summary block of stats, and one block per
 * sheet with its header row and a row per record, all joined by CRLF with no final line break. It
 * also pins csvCell's quoting and its guard, which puts an apostrophe before text that a
 * spreadsheet would run as a formula. rawFigure, which strips currency and grouping when raw
 * figures are requested, is covered too. The field helper builds columns that each read one string
 * key from a row.
 */
#include "core/report_export.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// The column reads key k as a string, or "-" when the row lacks it. get<std::string> needs the
// value to be text, so every row here holds strings. k is a std::string captured by value, so the
// lambda owns its copy of the key.
ReportColumn field(const char *label, const char *key, bool numeric = false) {
  const std::string k = key;
  return {QString::fromUtf8(label),
          [k](const Json &row) {
            return row.contains(k) ? QString::fromStdString(row[k].get<std::string>())
                                   : QStringLiteral("-");
          },
          numeric};
}

// Summary heads the stats block and Branches is the title line. The result is turned into UTF-8
// bytes so the expectations can include the mark.
QByteArray csvBytes(const ReportContent &content, const QString &subtitle,
                    const ReportCsvOptions &options = {}) {
  return reportCsv(content, subtitle, QStringLiteral("Summary"), QStringLiteral("Branches"),
                   options)
      .toUtf8();
}

// With no content the text ends right after the subtitle. An empty subtitle still leaves the CRLF
// before its empty line.
TEST(ReportCsvTest, EmptyContentIsTitleAndSubtitleAfterTheByteOrderMark) {
  EXPECT_EQ(csvBytes({}, QString()), QByteArray("\xEF\xBB\xBF"
                                                "Branches\r\n"));
  EXPECT_EQ(csvBytes({}, QStringLiteral("March")), QByteArray("\xEF\xBB\xBF"
                                                              "Branches\r\nMarch"));
}

// Title, empty subtitle, blank separator, sheet name, header and row make six lines, with no
// summary block since there are no stats. The comma forces quotes around the branch name.
TEST(ReportCsvTest, ListExportWithEmptySubtitleGivesSixLines) {
  ReportContent content{{},
                        {ReportSheet{QStringLiteral("Branches"),
                                     {field("Name", "name"), field("Phone", "phone")},
                                     {Json{{"name", "Gulshan, North"}, {"phone", "01711"}}}}}};
  EXPECT_EQ(csvBytes(content, QString()),
            QByteArray("\xEF\xBB\xBF"
                       "Branches\r\n\r\n\r\nBranches\r\nName,Phone\r\n"
                       "\"Gulshan, North\",01711"));
}

// A blank filter adds nothing. Otherwise a blank line and the trimmed filter follow the subtitle.
TEST(ReportCsvTest, FilterLineIsTrimmedAndBlankFilterAddsNothing) {
  const QByteArray head("\xEF\xBB\xBF"
                        "Branches\r\n");
  EXPECT_EQ(csvBytes({}, QString(), {.filter = QStringLiteral("   ")}), head);
  EXPECT_EQ(csvBytes({}, QString(), {.filter = QStringLiteral("  Status: open  ")}),
            head + "\r\nStatus: open");
}

// Stats come before the sheets, each block set off by a blank line. The sheet built with false is
// still written, and its empty row shows "-" for the missing key.
TEST(ReportCsvTest, StatsAndSheetsInOrderWithOffScreenSheetsIncluded) {
  ReportContent content{
      {ReportStat{QStringLiteral("Total"), QStringLiteral("৳1,200.50")}},
      {ReportSheet{QStringLiteral("A"), {field("X", "x")}, {Json{{"x", "1"}}}},
       ReportSheet{QStringLiteral("B"), {field("Y", "y")}, {Json::object()}, false}}};
  EXPECT_EQ(csvBytes(content, QStringLiteral("Today")),
            QByteArray("\xEF\xBB\xBF"
                       "Branches\r\nToday\r\n\r\nSummary\r\n"
                       "Total,\"৳1,200.50\"\r\n\r\nA\r\nX\r\n1\r\n\r\nB\r\nY\r\n-"));
}

// With rawFigures, every stat value and only the numeric column pass through rawFigure. 12.5% and
// "-" stay as they are, and the label column keeps its formatted, quoted text.
TEST(ReportCsvTest, RawFiguresConvertStatsAndNumericColumnsOnly) {
  ReportContent content{{ReportStat{QStringLiteral("Sales"), QStringLiteral("৳ 1,200.50")},
                         ReportStat{QStringLiteral("Share"), QStringLiteral("12.5%")}},
                        {ReportSheet{QStringLiteral("Rows"),
                                     {field("Amount", "amount", true), field("Label", "label")},
                                     {Json{{"amount", "৳1,200.50"}, {"label", "৳1,200.50"}},
                                      Json{{"amount", "-"}, {"label", "x"}},
                                      Json{{"amount", "-৳12"}, {"label", "y"}}}}}};
  EXPECT_EQ(csvBytes(content, QString(), {.rawFigures = true}),
            QByteArray("\xEF\xBB\xBF"
                       "Branches\r\n\r\n\r\nSummary\r\nSales,1200.50\r\nShare,12.5%\r\n"
                       "\r\nRows\r\nAmount,Label\r\n1200.50,\"৳1,200.50\"\r\n-,x\r\n-12,y"));
}

// A cell is quoted only when it has a comma, quote or line break, and inner quotes are doubled.
// Leading spaces, semicolons and empty text pass unchanged.
TEST(ReportCsvTest, CellQuoting) {
  struct Case {
    const char *in;
    const char *out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {" leading blank", " leading blank"},
      {"semi;colon", "semi;colon"},
      {"a \"quoted\" word", "\"a \"\"quoted\"\" word\""},
      {"a,b", "\"a,b\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(csvCell(QString::fromUtf8(c.in)).toUtf8(), QByteArray(c.out)) << c.in;
}

// Text starting with =, @, tab or CR gets an apostrophe. So does + or - text that is not wholly a
// signed number, phone number, percentage or taka amount, which is why -2+3+cmd is guarded.
// Quoting then applies to the guarded text, as with =SUM(A1,B1) and the CR case.
TEST(ReportCsvTest, FormulaGuard) {
  struct Case {
    const char *in;
    const char *out;
  };
  const Case cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},
      {"=SUM(A1,B1)", "\"'=SUM(A1,B1)\""},
      {"@x", "'@x"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "\"'\rcmd\""},
      {"-x", "'-x"},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
      {"+8801711000000", "+8801711000000"},
      {"+880 1711-000000", "+880 1711-000000"},
      {"-12.5", "-12.5"},
      {"-12.5%", "-12.5%"},
      {"-", "-"},
      {"+৳500.00", "+৳500.00"},
      {"-৳12", "-৳12"},
      {"-৳1,200.50", "\"-৳1,200.50\""},
      {"a=b", "a=b"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(csvCell(QString::fromUtf8(c.in)).toUtf8(), QByteArray(c.out)) << c.in;
}

// The guard and the quoting also apply to cells read from records, while a plus-prefixed phone
// number is left alone.
TEST(ReportCsvTest, GuardAppliesToRecordCellsInTheFile) {
  ReportContent content{
      {},
      {ReportSheet{QStringLiteral("Customers"),
                   {field("Name", "name"), field("Phone", "phone")},
                   {Json{{"name", "=HYPERLINK(\"x\")"}, {"phone", "+8801711000000"}}}}}};
  EXPECT_TRUE(
      csvBytes(content, QString()).endsWith("\r\n\"'=HYPERLINK(\"\"x\"\")\",+8801711000000"));
}

// Only a currency amount with grouping becomes plain digits. Percentages, a dash, a comma decimal
// with a unit, and Bengali digits come back unchanged.
TEST(ReportCsvTest, RawFigureConversion) {
  EXPECT_EQ(rawFigure(QStringLiteral("৳1,200.50")), QStringLiteral("1200.50"));
  EXPECT_EQ(rawFigure(QStringLiteral("12.5%")), QStringLiteral("12.5%"));
  EXPECT_EQ(rawFigure(QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(rawFigure(QStringLiteral("1,2 kg")), QStringLiteral("1,2 kg"));
  EXPECT_EQ(rawFigure(QStringLiteral("১২")),
            QStringLiteral("১২")); // Bengali digits are no plain number
}

} // namespace
} // namespace kordal
