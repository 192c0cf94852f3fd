// The printed report: header lines, column widths, the flow of blocks and its pages, the text
// layout with Bengali, the pictures' rules in pixel rows and the PDF's bytes.
#include "core/clock.h"
#include "features/reports/report_print.h"
#include "state/state_test_fixture.h"
#include "support/task_wait.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace kordal {
namespace {

using testing::runSync;

// Turns a UTF-8 literal into a QString, so the Bengali and taka-sign literals below compare as
// text rather than as bytes.
QString printText(const char *text) { return QString::fromUtf8(text); }

ReportColumn printColumn(const char *label, const char *key, bool numeric = false) {
  // The key is copied into a std::string so the getter lambda owns it and does not keep the
  // caller's char pointer.
  const std::string field = key;
  return {QString::fromUtf8(label),
          [field](const Json &row) { return jsonText(jsonAt(row, field)); }, numeric};
}

// A sheet of two columns (Item, Total) with the rows' names "Item 1" … and totals.
ReportSheet printSheet(const char *title, int rows, bool onScreen = true) {
  // Rows are numbered from 1, so a sheet of 60 rows ends with {"Item 60", 600}, as the flow test
  // expects. A count of 0 gives a sheet with columns but no rows.
  ReportSheet sheet;
  sheet.title = QString::fromUtf8(title);
  sheet.columns = {printColumn("Item", "name"), printColumn("Total", "total", true)};
  for (int i = 1; i <= rows; ++i)
    sheet.rows.push_back(Json{{"name", "Item " + std::to_string(i)}, {"total", i * 10}});
  sheet.onScreen = onScreen;
  return sheet;
}

// The entries of a flow in a short form: "header", "gap 10", "rows 25 b u" (bold, underline).
std::vector<std::string> flowShape(const std::vector<ReportPrintBlock> &flow) {
  // Each block becomes one string in flow order, so a whole flow can be checked with one EXPECT_EQ
  // against a list such as {"header", "gap 10", "rows 1 b", ...}.
  std::vector<std::string> shape;
  for (const ReportPrintBlock &entry : flow) {
    switch (entry.kind) {
    case ReportPrintBlock::Kind::header: shape.push_back("header"); break;
    case ReportPrintBlock::Kind::gap:
      // The gap is truncated to an int, so only its whole points show in the shape.
      shape.push_back("gap " + std::to_string(int(entry.gap)));
      break;
    case ReportPrintBlock::Kind::rows:
      // A rows entry gives its row count, then " b" and " u" in that order. The labels row, for
      // example, gives "rows 1 b u".
      shape.push_back("rows " + std::to_string(entry.rows.rows.size()) +
                      (entry.rows.bold ? " b" : "") + (entry.rows.underline ? " u" : ""));
      break;
    }
  }
  return shape;
}

// Runs of pixels in column x that are darker than white: (first row, rows, darkest grey).
struct Band {
  int top;
  int rows;
  int darkest;
};
// Scans the column from top to bottom. A pixel with grey 250 or more counts as white and ends any
// run, so very light anti-aliased fringes are ignored. Example: rows 5 to 7 at grey 153 with white
// around them give one band {5, 3, 153}.
std::vector<Band> darkBands(const QImage &image, int x) {
  std::vector<Band> bands;
  for (int y = 0; y < image.height(); ++y) {
    const int grey = qGray(image.pixel(x, y));
    if (grey >= 250) continue;
    // A dark pixel extends the last band only when that band ends right at this row. After any
    // white row, a new band starts.
    if (!bands.empty() && bands.back().top + bands.back().rows == y) {
      ++bands.back().rows;
      bands.back().darkest = std::min(bands.back().darkest, grey);
    } else {
      bands.push_back({y, 1, grey});
    }
  }
  return bands;
}

// Counts page objects by "/Type /Page" followed by a newline, carriage return, space or slash. The
// "/Type /Pages" tree root is not counted, because its next character is "s".
int pdfPages(const QByteArray &pdf) {
  return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
             pdf.count("/Type /Page/"));
}

// ---- widths

// The text of one page (from 1; 0 for every page) as pdftotext reads it; empty when the tool
// is missing.
QString pdfToText(const QByteArray &pdf, int page) {
  // The temporary directory and the file in it are removed when this function returns, after
  // pdftotext has finished reading them.
  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  QFile file(path);
  // A failed open or a short write gives the same empty result as a missing tool.
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  QStringList arguments{"-layout"};
  // With -f and -l equal, pdftotext reads only that page. Page 0 leaves both out and reads the
  // whole document.
  if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  QProcess tool;
  // The final "-" makes pdftotext write the text to standard output, which is read back below.
  tool.start("pdftotext", arguments << path << "-");
  // A tool that cannot start, runs over 30 seconds or exits with a non-zero code gives an empty
  // string.
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(ReportPrintLayout, ColumnWidthsGiveTheFirstColumnTwoUnits) {
  const double w = kPrintContentWidth;
  struct Case {
    int count;
    std::vector<double> widths;
  } cases[] = {
      {1, {539.28}},
      {2, {359.52, 179.76}},
      {4, {215.71, 107.86, 107.86, 107.86}},
  };
  for (const Case &c : cases) {
    const std::vector<double> widths = reportColumnWidths(c.count, w);
    ASSERT_EQ(widths.size(), c.widths.size()) << c.count;
    for (size_t i = 0; i < widths.size(); ++i)
      EXPECT_NEAR(widths[i], c.widths[i], 0.005) << c.count << " column " << i;
  }
  // Pins the content width the case table is built on. 539.2756 pt is 56 pt less than the 595.2756
  // pt width of A4 (210 mm).
  EXPECT_NEAR(w, 539.275590551181, 1e-9);
  // For up to twelve columns the widths sum back to the content width within double rounding, so
  // no width is lost at the right edge.
  for (int n = 1; n <= 12; ++n) {
    const std::vector<double> widths = reportColumnWidths(n, w);
    EXPECT_DOUBLE_EQ(std::accumulate(widths.begin(), widths.end(), 0.0), w) << n;
  }
  // Zero columns give no widths rather than units spread over nothing.
  EXPECT_TRUE(reportColumnWidths(0, w).empty());
}

// ---- the flow of blocks and the pages

TEST(ReportPrintLayout, ASheetOfSixtyRowsPrintsTitleLabelsAndRunsOfTwentyFive) {
  ReportContent content;
  // Sixty rows, in runs of at most 25, give runs of 25, 25 and 10. The header is followed by a gap
  // of 10, and the sheet by a gap of 12.
  content.sheets.push_back(printSheet("Top selling items", 60));
  const auto flow = reportPrintBlocks(content, {"Shapla Kitchen", "Sales"}, "Summary");
  EXPECT_EQ(flowShape(flow), (std::vector<std::string>{"header", "gap 10", "rows 1 b", "rows 1 b u",
                                                       "rows 25", "rows 25", "rows 10", "gap 12"}));
  // The title fills the first cell, the labels follow the columns' alignment.
  EXPECT_EQ(flow[2].rows.rows[0], (QStringList{"Top selling items", ""}));
  EXPECT_EQ(flow[3].rows.rows[0], (QStringList{"Item", "Total"}));
  // Right alignment follows each column's numeric flag, both in the labels row and in the data
  // runs.
  EXPECT_EQ(flow[3].rows.rightAligned, (std::vector<bool>{false, true}));
  EXPECT_EQ(flow[4].rows.rows[0], (QStringList{"Item 1", "10"}));
  EXPECT_EQ(flow[6].rows.rows.back(), (QStringList{"Item 60", "600"}));
  EXPECT_EQ(flow[6].rows.rightAligned, (std::vector<bool>{false, true}));
  EXPECT_EQ(flow[0].header, (QStringList{"Shapla Kitchen", "Sales"}));
}

TEST(ReportPrintLayout, FiguresHiddenAndEmptySheetsGiveTheirBlocks) {
  ReportContent content;
  // Figures, a hidden sheet and an empty sheet each still produce blocks. Figures give the bold
  // underlined summary title plus one row per figure. A sheet with onScreen false prints as usual.
  // An empty sheet gives only its title and labels.
  content.stats = {{"Billed", "৳1,200"}, {"Collected", "৳1,000"}};
  content.sheets.push_back(printSheet("Hidden", 2, false));
  content.sheets.push_back(printSheet("Empty", 0));
  const auto flow = reportPrintBlocks(content, {"A"}, "সারসংক্ষেপ");
  EXPECT_EQ(flowShape(flow),
            (std::vector<std::string>{"header", "gap 10", "rows 1 b u", "rows 2", "gap 10",
                                      "rows 1 b", "rows 1 b u", "rows 2", "gap 12", "rows 1 b",
                                      "rows 1 b u", "gap 12"}));
  // The summary title passed in, here Bengali, is printed as given in the first cell.
  EXPECT_EQ(flow[2].rows.rows[0], (QStringList{printText("সারসংক্ষেপ"), ""}));
  EXPECT_EQ(flow[3].rows.rows[1], (QStringList{"Collected", printText("৳1,000")}));
  EXPECT_EQ(flow[3].rows.rightAligned, (std::vector<bool>{false, true}));
  // The figures use two-column widths, so their labels column is 359.52 pt wide.
  EXPECT_NEAR(flow[3].rows.widths[0], 359.52, 0.005);

  // Without figures the first table follows the header.
  ReportContent plain;
  plain.sheets.push_back(printSheet("Daily", 1));
  EXPECT_EQ(
      flowShape(reportPrintBlocks(plain, {"A"}, "Summary")),
      (std::vector<std::string>{"header", "gap 10", "rows 1 b", "rows 1 b u", "rows 1", "gap 12"}));
}

// Each flow entry is a height plus a gap flag. The plan gives each entry a page and a y from that
// page's top. The page height is 785.8898 pt, as the exact-fit case shows: 385.8898 + 400 ends
// right on the bottom.
TEST(ReportPrintLayout, PagesBreakOnlyBetweenBlocks) {
  struct Case {
    const char *name;
    std::vector<PrintFlowEntry> flow;
    std::vector<std::pair<int, double>> placed; // page, y
  } cases[] = {
      {"all on one page", {{50, false}, {10, true}, {700, false}}, {{0, 0}, {0, 50}, {0, 60}}},
      {"a block that does not fit starts the next page at its top",
       {{50, false}, {10, true}, {400, false}, {12, true}, {400, false}},
       {{0, 0}, {0, 50}, {0, 60}, {0, 460}, {1, 0}}},
      {"a gap past the bottom only ends the page",
       {{780, false}, {10, true}, {20, false}},
       {{0, 0}, {0, 780}, {1, 0}}},
      {"a block that fits exactly stays",
       {{385.8897637795276, false}, {400, false}, {1, false}},
       {{0, 0}, {0, 385.8897637795276}, {1, 0}}},
  };
  // In the second case, 50 + 10 + 400 reaches 460 and the gap of 12 stays there. Adding the next
  // 400 to 472 would overrun, so that block starts page 1 at 0, and the gap is not carried over.
  for (const Case &c : cases) {
    const auto plan = planPrintPages(c.flow);
    ASSERT_EQ(plan.size(), c.placed.size()) << c.name;
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].entry, int(i)) << c.name;
      EXPECT_EQ(plan[i].page, c.placed[i].first) << c.name << " entry " << i;
      EXPECT_NEAR(plan[i].y, c.placed[i].second, 1e-9) << c.name << " entry " << i;
    }
  }
  // 50 + 400 + 400 = 850 pt is past one page, so the count is 2.
  EXPECT_EQ(printPageCount(planPrintPages({{50, false}, {400, false}, {400, false}})), 2);
  // An empty plan still counts as one page.
  EXPECT_EQ(printPageCount({}), 1);
}

// ---- text

TEST(ReportPrintLayout, ALongBengaliCellEndsOnItsThirdLineWithAWholeCluster) {
  // Conjunct clusters such as "চ্চ" make each possible cut point a test of grapheme handling.
  const QString name = printText("কাচ্চি বিরিয়ানি স্পেশাল হাফ প্লেট সঙ্গে বোরহানি ও ফিরনি, "
                                 "শাহী টুকরা এবং চিকেন রোস্ট ক্ষীর পরোটা");
  // Narrow columns of many widths, so the cut falls at many places.
  for (double width = 40; width <= 90; width += 2.5) {
    SCOPED_TRACE(width);
    const PrintText laid = layoutPrintText(name, Qt::AlignLeft, width, 8.5, false);
    ASSERT_TRUE(laid.layout);
    // Text longer than three lines is cut to three, and the kept prefix is followed by an
    // ellipsis, U+2026.
    EXPECT_EQ(laid.lines, 3);
    EXPECT_EQ(laid.layout->lineCount(), 3);
    ASSERT_TRUE(laid.text.endsWith(QChar(0x2026)));
    const QString kept = laid.text.chopped(1);
    ASSERT_TRUE(name.startsWith(kept)) << laid.text.toStdString();
    ASSERT_GT(kept.size(), 0);
    // The cut must land on a grapheme boundary, so a vowel sign or conjunct is never split from
    // its base letter.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    graphemes.setPosition(kept.size());
    EXPECT_TRUE(graphemes.isAtBoundary()) << "cut at " << kept.size();
    // Every glyph comes from a font that has it: no run without glyphs, no missing glyph.
    const QList<QGlyphRun> runs = laid.layout->glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun &run : runs) {
      EXPECT_FALSE(run.glyphIndexes().isEmpty()) << run.rawFont().familyName().toStdString();
      // Glyph index 0 is a font's missing-glyph slot, so any 0 means a character was drawn from a
      // font that lacks it.
      EXPECT_FALSE(run.glyphIndexes().contains(0)) << run.rawFont().familyName().toStdString();
    }
    double lines = 0;
    for (int i = 0; i < laid.layout->lineCount(); ++i) lines += laid.layout->lineAt(i).height();
    // The laid-out height is the sum of the line heights, with no extra leading.
    EXPECT_NEAR(laid.height, lines, 1e-9);
  }
}

// Text that fits in three lines comes back unchanged. Even the empty string counts as one line
// with a positive height.
TEST(ReportPrintLayout, TextsWithinThreeLinesStayWhole) {
  struct Case {
    const char *text;
    double width;
    int lines;
  } cases[] = {
      {"Chicken biryani", 200, 1},           {"চিকেন বিরিয়ানি", 200, 1},
      {"Chicken biryani half plate", 60, 3}, {"", 100, 1},
      {"<b>Tea</b> & cake", 200, 1},
  };
  for (const Case &c : cases) {
    // Markup such as "<b>Tea</b>" is laid out as literal characters: the returned text equals the
    // input and takes one line.
    const PrintText laid = layoutPrintText(printText(c.text), Qt::AlignRight, c.width, 8.5, true);
    EXPECT_EQ(laid.text, printText(c.text)) << c.text;
    EXPECT_EQ(laid.lines, c.lines) << c.text;
    EXPECT_GT(laid.height, 0) << c.text;
  }
  // A long Latin word is broken to the width and cut like any other text.
  const PrintText word =
      layoutPrintText(QString(200, QLatin1Char('W')), Qt::AlignLeft, 40, 8.5, false);
  // Two hundred W's have no break opportunity, so the layout breaks inside the word at 40 pt and
  // still cuts after three lines.
  EXPECT_EQ(word.lines, 3);
  EXPECT_TRUE(word.text.endsWith(QChar(0x2026)));
}

// ---- pictures

TEST(ReportPrintPictures, TheHeaderStacksItsLinesAboveABlackRule) {
  const QStringList lines{"Shapla Kitchen", "Sales", "1 Mar 2025 – 31 Mar 2025",
                          printText("তৈরি হয়েছে 15 Mar 2025, 10:00")};
  const PrintPicture header = renderPrintHeader(lines);
  // The header height is 8 pt plus, for each line, its laid-out height and 2 pt. The first line is
  // at 14.45 pt with the last flag set; the rest are at 8.925 pt.
  double expected = 8;
  for (qsizetype i = 0; i < lines.size(); ++i)
    expected += layoutPrintText(lines[i], Qt::AlignHCenter, kPrintContentWidth,
                                i == 0 ? 14.45 : 8.925, i == 0)
                    .height +
                2;
  EXPECT_NEAR(header.height, expected, 1e-9);
  EXPECT_EQ(header.image.width(), 1618); // ceil(3 × 539.2756)
  // Pictures have three pixels per point, rounded up, so a header of 60.2 pt would be 181 rows
  // high.
  EXPECT_EQ(header.image.height(), int(std::ceil(3 * header.height)));
  // Column 1 holds only the rule: black from 4 pt to 3.2 pt above the bottom.
  const auto bands = darkBands(header.image, 1);
  ASSERT_EQ(bands.size(), 1u);
  // The rule's top is 4 pt, or 12 pixels, above the bottom. It spans 0.8 pt, about 2.4 pixel rows,
  // leaving 3.2 pt of white below it.
  EXPECT_NEAR(bands[0].top, 3 * (header.height - 4), 1.0);
  EXPECT_NEAR(bands[0].rows, 2.4, 1.0);
  EXPECT_LT(bands[0].darkest, 10);
  EXPECT_EQ(qGray(header.image.pixel(1, header.image.height() - 1)), 255);
  // The title is drawn in the middle of the first line.
  const int titleRow = int(3 * expected / 10);
  bool ink = false;
  for (int x = 700; x < 918 && !ink; ++x) ink = qGray(header.image.pixel(x, titleRow)) < 128;
  EXPECT_TRUE(ink);
  const QByteArray png = header.png();
  // A PNG file starts with the byte 0x89 followed by "PNG".
  EXPECT_TRUE(png.startsWith("\x89PNG"));
}

TEST(ReportPrintPictures, GreyRulesRunUnderEveryRowButTheLastOfABlock) {
  ReportContent content;
  content.sheets.push_back(printSheet("Top selling items", 60));
  // Flow indices 4, 5 and 6 are the three runs, coming after the header, gap, title and labels.
  const auto flow = reportPrintBlocks(content, {"A"}, "Summary");
  // The runs of 25, 25 and 10 rows: no rule under the 25th, 50th and 60th row.
  for (int run : {4, 5, 6}) {
    const PrintRowsBlock &block = flow[size_t(run)].rows;
    const PrintPicture picture = renderPrintRows(block);
    const std::vector<double> heights = printRowHeights(block);
    const double height = std::accumulate(heights.begin(), heights.end(), 0.0);
    EXPECT_NEAR(picture.height, height, 1e-9);
    EXPECT_EQ(picture.image.width(), 1618);
    EXPECT_EQ(picture.image.height(), int(std::ceil(3 * height)));
    const auto bands = darkBands(picture.image, 1);
    // There is one rule per row boundary inside a run, so n rows give n − 1 bands in column 1.
    ASSERT_EQ(bands.size(), block.rows.size() - 1) << "run " << run;
    double bottom = 0;
    for (size_t r = 0; r + 1 < block.rows.size(); ++r) {
      // bottom adds up the row heights in points. After two rows of 14.5 pt, for example, the rule
      // should end at pixel row 87.
      bottom += heights[r];
      // 0.35 pt of #999999 ending on the row's bottom edge.
      EXPECT_NEAR(bands[r].top + bands[r].rows, 3 * bottom, 1.0) << "row " << r;
      EXPECT_LE(bands[r].rows, 2);
      // Grey 0x99 is 153. The tolerance of 40 allows for anti-aliased pixel rows of a thin rule.
      EXPECT_NEAR(bands[r].darkest, 0x99, 40);
    }
    // The last row of each run has no rule, so the bottom pixel stays white.
    EXPECT_EQ(qGray(picture.image.pixel(1, picture.image.height() - 1)), 255);
  }
  // The labels are underlined: the rule under their one row.
  const PrintPicture labels = renderPrintRows(flow[3].rows);
  ASSERT_EQ(darkBands(labels.image, 1).size(), 1u);
  // The labels' underline sits at the very bottom of their one-row picture.
  EXPECT_GE(darkBands(labels.image, 1)[0].top + darkBands(labels.image, 1)[0].rows,
            labels.image.height() - 1);
  // Rows 8.5 pt high texts plus 6.
  EXPECT_NEAR(printRowHeights(flow[4].rows)[0],
              layoutPrintText("Item 1", Qt::AlignLeft, 359.52 - 6, 8.5, false).height + 6, 0.01);
  // An empty block gives a null image.
  EXPECT_TRUE(renderPrintRows(PrintRowsBlock{}).image.isNull());
}

TEST(ReportPrintPictures, TwentyFiveThreeLineRowsAreCutIntoBlocksThatFit) {
  PrintRowsBlock block;
  // Eight columns make each cell narrow enough that the long Bengali text in every cell wraps.
  block.widths = reportColumnWidths(8);
  block.rightAligned = std::vector<bool>(8, false);
  for (int r = 0; r < 25; ++r) {
    QStringList row;
    for (int c = 0; c < 8; ++c)
      row << printText("Row %1 কাচ্চি বিরিয়ানি স্পেশাল হাফ প্লেট সঙ্গে বোরহানি ও ফিরনি").arg(r);
    block.rows.push_back(row);
  }
  const std::vector<double> heights = printRowHeights(block);
  // Uncut, the run is taller than a page.
  ASSERT_GT(std::accumulate(heights.begin(), heights.end(), 0.0), kPrintContentHeight);
  // splitPrintRows cuts only between rows, so joining the parts in order must give back the
  // original rows.
  const auto parts = splitPrintRows(block);
  ASSERT_GE(parts.size(), 2u);
  std::vector<QStringList> rows;
  for (const PrintRowsBlock &part : parts) {
    const auto partHeights = printRowHeights(part);
    EXPECT_LE(std::accumulate(partHeights.begin(), partHeights.end(), 0.0), kPrintContentHeight);
    EXPECT_FALSE(part.underline);
    rows.insert(rows.end(), part.rows.begin(), part.rows.end());
  }
  EXPECT_EQ(rows, block.rows);
  // A block that fits stays whole.
  PrintRowsBlock small = block;
  // Five of these rows fit on one page, so the block comes back as a single part.
  small.rows.resize(5);
  EXPECT_EQ(splitPrintRows(small).size(), 1u);
}

// ---- the PDF

ReportContent longReport(int rows, const QString &name) {
  // Totals are i × 120, so row 7 shows 840 and the last of 60 rows shows 7080. The tests look for
  // these figures in the text.
  ReportContent content;
  content.stats = {{"Billed", "৳12,400"}, {"Collected", "৳9,000"}};
  ReportSheet sheet;
  sheet.title = "Items";
  sheet.columns = {printColumn("Item", "name"), printColumn("Qty", "qty", true),
                   printColumn("Total", "total", true)};
  for (int i = 0; i < rows; ++i)
    sheet.rows.push_back(Json{{"name", name.toStdString()}, {"qty", i}, {"total", i * 120}});
  content.sheets.push_back(sheet);
  return content;
}

// The PDF read back by Qt PDF: its pages and pictures of them.
class PdfReader {
public:
  // _bytes is declared before _buffer, so it is built first and the buffer points at this object's
  // copy. On destruction the document goes first, before the buffer it reads from.
  explicit PdfReader(const QByteArray &pdf) : _bytes(pdf), _buffer(&_bytes) {
    _buffer.open(QIODevice::ReadOnly);
    _document.load(&_buffer);
  }
  bool loaded() const { return _document.status() == QPdfDocument::Status::Ready; }
  int pages() const { return _document.pageCount(); }
  // The page at kPrintScale pixels per point on white.
  QImage picture(int page) {
    const QSizeF points = _document.pagePointSize(page);
    QPdfDocumentRenderOptions options;
    QImage image = _document.render(
        page, QSize(qRound(points.width() * kPrintScale), qRound(points.height() * kPrintScale)),
        options);
    // Drawing onto a white RGB32 image turns any transparent area of the render into white,
    // matching block pictures that are composed on white.
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
  }

private:
  QByteArray _bytes;
  QBuffer _buffer;
  QPdfDocument _document;
};

// The share of pixels whose grey levels differ by more than a quarter of the range.
double pictureDifference(const QImage &a, const QImage &b) {
  // Pictures of different sizes count as entirely different.
  if (a.size() != b.size()) return 1;
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differing;
  return double(differing) / (double(a.width()) * a.height());
}

// Pixels darker than light grey.
double inkShare(const QImage &image) {
  qint64 dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 192) ++dark;
  return double(dark) / (double(image.width()) * image.height());
}

TEST(ReportPrintPdf, ThePdfHoldsThePlannedPagesAsTextInEmbeddedFonts) {
  const QStringList header{"Shapla Kitchen", "Sales", "1 Mar 2025 – 31 Mar 2025",
                           "Generated on 15 Mar 2025, 10:00"};
  ReportContent content = longReport(60, "Chicken biryani");
  // Row 7 becomes Bengali, so the text checks also cover a second script in the same table.
  content.sheets[0].rows[7]["name"] = "ডাল ভাত";
  const QByteArray pdf = runSync(buildReportPdf(content, header, "Summary"));
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  // Text, not pictures of it.
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
  EXPECT_TRUE(pdf.contains("/FontFile"));
  // The plan of the same blocks.
  std::vector<PrintFlowEntry> flow;
  // Rebuilds the page plan from the same blocks. Gaps become gap entries, the header is measured
  // by its rendered height, and a rows block by the sum of its row heights.
  for (const ReportPrintBlock &entry : reportPrintBlocks(content, header, "Summary")) {
    if (entry.kind == ReportPrintBlock::Kind::gap)
      flow.push_back({entry.gap, true});
    else if (entry.kind == ReportPrintBlock::Kind::header)
      flow.push_back({renderPrintHeader(entry.header).height, false});
    else {
      const auto heights = printRowHeights(entry.rows);
      flow.push_back({std::accumulate(heights.begin(), heights.end(), 0.0), false});
    }
  }
  const int planned = printPageCount(planPrintPages(flow));
  // Four header lines, two figures and 60 rows need two pages in the plan, and the PDF must hold
  // exactly that many page objects.
  EXPECT_EQ(planned, 2);
  EXPECT_EQ(pdfPages(pdf), planned);
  // 595 × 842 pt is A4 portrait in whole points.
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]")) << "A4 portrait";

  PdfReader reader(pdf);
  ASSERT_TRUE(reader.loaded());
  ASSERT_EQ(reader.pages(), 2);
  // What a PDF reader finds in the text of each page.
  const QString first = pdfToText(pdf, 1);
  for (const char *text : {"Shapla Kitchen", "Generated on 15 Mar 2025", "Summary", "Billed",
                           "৳12,400", "Items", "Qty", "Chicken biryani", "840", "ডাল ভাত"})
    EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text << " in " << first.toStdString();
  // The last row is on the second page.
  EXPECT_FALSE(first.contains("7080"));
  EXPECT_TRUE(pdfToText(pdf, 2).contains("7080"));
}

// The page drawn as text looks as the block pictures placed where the plan puts them.
TEST(ReportPrintPdf, APageLooksAsItsBlockPicturesPlacedByThePlan) {
  const QStringList header{"Shapla Kitchen", "Sales", "Generated on 15 Mar 2025, 10:00"};
  ReportContent content = longReport(20, "কাচ্চি বিরিয়ানি স্পেশাল");
  const QByteArray pdf = runSync(buildReportPdf(content, header, "Summary"));
  PdfReader reader(pdf);
  ASSERT_TRUE(reader.loaded());
  // Twenty rows fit on one page.
  ASSERT_EQ(reader.pages(), 1);
  const QImage page = reader.picture(0);

  QImage expected(page.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter painter(&expected);
  // Blocks start at the top margin and are drawn at the left margin, both scaled from points to
  // pixels by kPrintScale.
  double y = kPrintMargin;
  for (const ReportPrintBlock &entry : reportPrintBlocks(content, header, "Summary")) {
    if (entry.kind == ReportPrintBlock::Kind::gap) {
      y += entry.gap;
      continue;
    }
    const PrintPicture picture = entry.kind == ReportPrintBlock::Kind::header
                                     ? renderPrintHeader(entry.header)
                                     : renderPrintRows(entry.rows);
    // A null picture draws nothing, but its height still moves y on.
    if (!picture.image.isNull())
      painter.drawImage(QPointF(kPrintMargin * kPrintScale, y * kPrintScale), picture.image);
    y += picture.height;
  }
  painter.end();
  // Text drawn by two renderers differs only at the edges of glyphs.
  EXPECT_GT(inkShare(page), 0.01);
  EXPECT_LT(pictureDifference(page, expected), 0.02);
  // Moved by two points, the same pictures no longer match.
  QImage shifted(page.size(), QImage::Format_RGB32);
  shifted.fill(Qt::white);
  QPainter shift(&shifted);
  // Moving everything 2 pt down puts each rule and glyph out of place. A page that truly matches
  // must therefore be much closer to the unshifted picture.
  shift.drawImage(QPointF(0, 2 * kPrintScale), expected);
  shift.end();
  EXPECT_GT(pictureDifference(page, shifted), 2 * pictureDifference(page, expected));
}

TEST(ReportPrintPdf, LongNamesNoLongerFailTheJobAndEveryRowPrints) {
  const QString name = printText("কাচ্চি বিরিয়ানি স্পেশাল হাফ প্লেট সঙ্গে বোরহানি ও ফিরনি, "
                                 "শাহী টুকরা এবং চিকেন রোস্ট ক্ষীর পরোটা লাচ্ছা");
  ReportContent content = longReport(25, name);
  // Narrow columns: every name takes three lines.
  for (int i = 0; i < 5; ++i) content.sheets[0].columns.push_back(printColumn("Item", "name"));
  const QByteArray pdf = runSync(buildReportPdf(content, {"A", "B"}, "Summary"));
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  const auto flow = reportPrintBlocks(content, {"A", "B"}, "Summary");
  // Index 7 is the 25-row run. It follows the header, gap, summary title, figures, gap, sheet
  // title and labels.
  ASSERT_EQ(flowShape(flow).at(7), "rows 25");
  const size_t parts = splitPrintRows(flow[7].rows).size();
  ASSERT_GE(parts, 2u);
  // A run that is split spreads over at least two pages.
  EXPECT_GE(pdfPages(pdf), 2);
  // Every row's last figure is in the text of the document.
  const QString all = pdfToText(pdf, 0);
  // Totals run from 0 to 2880 in steps of 120.
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(all.contains(QString::number(i * 120))) << "row " << i;
  // A block other than a sheet's rows that is taller than a page still cannot be printed.
  ReportContent figures;
  // Sixty figures form one rows block that is not split like a sheet's rows, so the build throws
  // PrintBlockTooTall.
  for (int i = 0; i < 60; ++i) figures.stats.push_back({"Figure", "1"});
  EXPECT_THROW(runSync(buildReportPdf(figures, {"A"}, "Summary")), PrintBlockTooTall);
}

TEST(ReportPrintPdf, AClosedPageStopsTheBuild) {
  auto owner = std::make_unique<QObject>();
  QCoro::Task<QByteArray> build =
      buildReportPdf(longReport(200, "Tea"), {"A"}, "Summary", owner.get());
  // Destroying the owner before the task is awaited makes the build return an empty array instead
  // of a PDF.
  owner.reset();
  EXPECT_TRUE(runSync(std::move(build)).isEmpty());
}

// ---- header lines

class ReportPrintLinesTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // The fixed clock gives the "Generated on 15 Mar 2025, 09:05" line that every case expects.
    Clock::setOverride([] { return QDateTime(QDate(2025, 3, 15), QTime(9, 5)); });
  }
  void TearDown() override {
    // Clearing the override lets later tests see the real clock.
    Clock::setOverride({});
    StateTest::TearDown();
  }
  ReportDates march() const {
    // A range over March. The third value, 15 March, does not appear in the range line, which
    // joins the two dates with an en dash.
    return {ReportDateMode::range, {QDate(2025, 3, 1), QDate(2025, 3, 31)}, QDate(2025, 3, 15)};
  }
};

TEST_F(ReportPrintLinesTest, TheFirstLineIsTheRestaurantElseTheTenantElseUnknown) {
  const QString generated = "Generated on 15 Mar 2025, 09:05";
  // Before signIn and any dashboard, the first line is "unknown-tenant".
  EXPECT_EQ(
      reportPrintLines(*state, "Sales", march(), ""),
      (QStringList{"unknown-tenant", "Sales", printText("1 Mar 2025 – 31 Mar 2025"), generated}));
  const AuthSession session = signIn(fake::kAdminEmail);
  ASSERT_TRUE(session.tenantId);
  AppStateProbe(*state).setDashboard(Json{{"tenant", {{"name", "Shapla Kitchen"}}}});
  // The filter is trimmed before it is shown, and its line goes between the dates and the
  // generated line.
  EXPECT_EQ(reportPrintLines(*state, "Sales", march(), "  bkash "),
            (QStringList{"Shapla Kitchen", "Sales", printText("1 Mar 2025 – 31 Mar 2025"),
                         "Filter: bkash", generated}));
  // A tenant without a name falls back to the session's tenant id.
  AppStateProbe(*state).setDashboard(Json{{"tenant", {{"id", "x"}}}});
  // A filter of only spaces adds no line. Date mode none prints "Live snapshot" in place of the
  // dates.
  EXPECT_EQ(reportPrintLines(*state, "Stock", {ReportDateMode::none, {}, {}}, "   "),
            (QStringList{*session.tenantId, "Stock", "Live snapshot", generated}));
}

TEST_F(ReportPrintLinesTest, BengaliLinesAtAFixedClock) {
  signIn(fake::kAdminEmail);
  // Toggling from the default locale switches to Bengali, which the assertion confirms.
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), "bn");
  AppStateProbe(*state).setDashboard(Json{{"tenant", {{"name", "শাপলা কিচেন"}}}});
  // Day mode prints the single date, 14 March.
  const ReportDates day{ReportDateMode::day, {}, QDate(2025, 3, 14)};
  // Labels are translated, while dates and times keep English month names and Western digits.
  EXPECT_EQ(reportPrintLines(*state, printText("দিন শেষ"), day, "নগদ"),
            (QStringList{printText("শাপলা কিচেন"), printText("দিন শেষ"), "14 Mar 2025",
                         printText("ফিল্টার: নগদ"), printText("তৈরি হয়েছে 15 Mar 2025, 09:05")}));
  // In mode none, the third line is the translated live snapshot text.
  EXPECT_EQ(reportPrintLines(*state, "X", {ReportDateMode::none, {}, {}}, "")[2],
            printText("লাইভ স্ন্যাপশট"));
}

} // namespace
} // namespace kordal
