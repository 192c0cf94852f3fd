#pragma once
// A report on A4 paper: the header lines, the text layout with Bengali fallback fonts, the
// header and rows blocks (drawn as text into the PDF, or as pictures at three times their point
// size), the flow of blocks over the pages and the PDF; and the print job of the report page.

#include "core/report_export.h"
#include "features/reports/model/report_periods.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

class QTextLayout;
class QWidget;

namespace kordal {

class AppState;

// A4 portrait in points, with 28 pt margins on every side.
inline constexpr double kPrintPageWidth = 595.2755905511811;
inline constexpr double kPrintPageHeight = 841.8897637795276;
inline constexpr double kPrintMargin = 28;
inline constexpr double kPrintContentWidth = kPrintPageWidth - 2 * kPrintMargin;
inline constexpr double kPrintContentHeight = kPrintPageHeight - 2 * kPrintMargin;
// Pixels per point of a block's picture.
inline constexpr double kPrintScale = 3;
// Rows of a sheet per block, before a block taller than a page is cut further.
inline constexpr int kPrintRowsPerBlock = 25;

// The restaurant's name (the dashboard's tenant "name", else AppState::tenantKey()), the
// title, the period line, the filter line when the filter is not blank, and "Generated on "
// with Clock::now() as "d MMM yyyy, HH:mm", in the state's language.
QStringList reportPrintLines(const AppState &state, const QString &title, const ReportDates &dates,
                             const QString &filter);

// n columns: the first 2u wide, the others u, with u = width / (n + 1). None for n < 1.
std::vector<double> reportColumnWidths(int count, double width = kPrintContentWidth);

// Laid-out text: black, at most three lines, wrapped to its width.
struct PrintText {
  std::shared_ptr<QTextLayout> layout; // none for an empty text
  QString text;                        // what was laid out ("…" at the end of a cut text)
  double height = 0;                   // in points
  int lines = 0;
};
// The text in "Inter" with the Bengali fallback fonts, weight 700 or 400, size in points, as
// plain text; a text longer than three lines keeps a whole-grapheme prefix on the third line,
// ended with "…".
PrintText layoutPrintText(const QString &text, Qt::Alignment alignment, double width, double size,
                          bool bold);

// A picture of a block and its height in points.
struct PrintPicture {
  QImage image;
  double height = 0;
  QByteArray png() const;
};

// The header lines centred over the width: the first bold at 14.45 pt, the others at 8.925 pt,
// and a black rule 0.8 pt thick 4 pt above the bottom.
PrintPicture renderPrintHeader(const QStringList &lines, double width = kPrintContentWidth);

struct PrintRowsBlock {
  std::vector<QStringList> rows;
  std::vector<double> widths;
  std::vector<bool> rightAligned; // per column
  bool bold = false;
  bool underline = false; // a grey rule under the last row too
};
// The height of each row in points: its tallest cell text at 8.5 pt, plus 6.
std::vector<double> printRowHeights(const PrintRowsBlock &block);
// The rows at 8.5 pt, each cell 3 pt in from its column's edge and its row's top, a grey rule
// 0.35 pt thick under every row but the last (unless underline). A block without rows gives a
// null picture of height 0.
PrintPicture renderPrintRows(const PrintRowsBlock &block);
// The block cut into blocks of consecutive rows whose heights each fit the limit (a block that
// fits stays whole); every row once, in order. The parts share the block's flags; only the last
// part keeps underline.
std::vector<PrintRowsBlock> splitPrintRows(const PrintRowsBlock &block,
                                           double limit = kPrintContentHeight);

// One entry of the document's flow: the header, a rows block, or an empty gap.
struct ReportPrintBlock {
  enum class Kind { header, rows, gap };
  Kind kind = Kind::gap;
  QStringList header;
  PrintRowsBlock rows;
  // A run of a sheet's rows: cut further where it is taller than a page. Any other block that
  // is taller than a page cannot be printed.
  bool sheetRows = false;
  double gap = 0;
};
// The flow of the content: the header and a 10 pt gap; with figures, the summary title row,
// the figures and a 10 pt gap; for every sheet (hidden and empty ones too) its title row, its
// labels (underlined) and its rows 25 at a time, then a 12 pt gap.
std::vector<ReportPrintBlock> reportPrintBlocks(const ReportContent &content,
                                                const QStringList &headerLines,
                                                const QString &summaryTitle);

// Where the flow's entries go: a block that does not fit under the page's last block starts a
// new page; a gap never starts one (a gap past the bottom only ends the page).
struct PrintPlacement {
  int entry = 0;
  int page = 0;
  double y = 0; // from the content's top edge, in points
};
struct PrintFlowEntry {
  double height = 0;
  bool gap = false;
};
std::vector<PrintPlacement> planPrintPages(const std::vector<PrintFlowEntry> &flow,
                                           double pageHeight = kPrintContentHeight);
// Pages of a plan (1 when it is empty).
int printPageCount(const std::vector<PrintPlacement> &plan);

// Thrown by buildReportPdf for a block other than a sheet's rows that is taller than a page.
struct PrintBlockTooTall : std::runtime_error {
  PrintBlockTooTall() : std::runtime_error("A block of the report is taller than a page") {}
};

// The PDF of the content on A4 pages: every block drawn as its picture would be, as text in
// embedded subsets of the fonts (so it can be searched and copied). It yields to the event loop
// between blocks; when owner was given and is gone, it stops and
// completes with no bytes. Throws when a block cannot be drawn or the PDF cannot be written.
QCoro::Task<QByteArray> buildReportPdf(ReportContent content, QStringList headerLines,
                                       QString summaryTitle, QPointer<QObject> owner = {});

// The print job of a report page: the PDF of the content with the header lines and the summary
// title "Summary", then the print dialog over the page's window: the chosen queue gets the
// bytes unchanged as one job with the dialog's copies, or the chosen file gets them. Nothing
// happens after the page has gone. Failures are thrown with their text in the state's language
// where the text is the report's own ("Printing reports is not supported on this PC yet." where
// this PC cannot send a PDF to a queue).
QCoro::Task<> printReport(const AppState &state, QWidget *page, ReportContent content,
                          QStringList headerLines, QString jobName);

} // namespace kordal
