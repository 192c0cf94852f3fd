/*
 * Turns report content into a paged A4 PDF and passes it on for printing. reportPrintBlocks
 * flattens the header, the summary figures, and each sheet's title, column labels and row runs
 * into a list of blocks separated by gaps. layoutPrintText fits each text to its width in at most
 * three lines, and PrintPageFlow places blocks down the pages, starting a new page before a block
 * that does not fit. buildReportPdf paints this flow as text into QPdfWriter, gives the event loop
 * a turn after each block, and stops early if its owner is destroyed. The picture functions render
 * the same layouts into white images at kPrintScale pixels per point.
 */
#include "features/reports/report_print.h"

#include "app_state/app_state.h"
#include "core/clock.h"
#include "core/json.h"
#include "features/printing_ui/print_dialog.h"
#include "features/reports/reports_texts.h"
#include "ui/ui_theme.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace kordal {

namespace {

// Sizes are in points. kCellInset pads every side of a cell, and kMaxPrintLines caps the lines of
// any single text.
constexpr double kHeaderTitleSize = 14.45;
constexpr double kHeaderLineSize = 8.925;
constexpr double kRowTextSize = 8.5;
constexpr double kCellInset = 3;
constexpr int kMaxPrintLines = 3;

// Layout and painting at 72 dpi, so a font's point size is its size in layout points.
constexpr int kPointsDotsPerMeter = 2835;

// A single shared 1x1 image at 72 dpi that every layout is measured against, so layout sizes are
// in points, matching the writer's resolution of 72.
QPaintDevice *printLayoutDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPointsDotsPerMeter);
    image.setDotsPerMeterY(kPointsDotsPerMeter);
    return image;
  }();
  return &device;
}

QFont printFont(double size, bool bold) {
  QFont font;
  // A list of fallback families, so characters that the first family lacks are taken from the next
  // ones that have them.
  font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Nirmala UI"),
                    QStringLiteral("Noto Sans Bengali"), QStringLiteral("Vrinda"),
                    QStringLiteral("Shonar Bangla")});
  // Clamped above zero because QFont does not accept a point size of zero or less.
  font.setPointSizeF(std::max(size, 0.1));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Grey antialiasing only: the pictures stay grey, which the PDF stores as one channel.
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

// The text laid out to the width without a line limit.
std::shared_ptr<QTextLayout> printLayout(const QString &text, const QFont &font,
                                         Qt::Alignment alignment, double width, double *height) {
  // Measured against the 72-dpi device, so widths and heights are in points.
  auto layout = std::make_shared<QTextLayout>(text, font, printLayoutDevice());
  QTextOption option;
  // A word too long for the width is broken anywhere instead of overflowing.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(alignment);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  double y = 0;
  // Lines are stacked at their own heights, and the total is written through height.
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  *height = y;
  return layout;
}

// Pixel size is the point size times kPrintScale, rounded up so the last partial pixel is not cut
// off.
QImage whitePicture(double width, double height) {
  QImage image(int(std::ceil(kPrintScale * width)), int(std::ceil(kPrintScale * height)),
               QImage::Format_RGB32);
  // A null image, for example from a zero size, becomes an exception rather than a blank picture.
  if (image.isNull()) throw std::runtime_error("The picture of a report block could not be made");
  image.setDotsPerMeterX(kPointsDotsPerMeter);
  image.setDotsPerMeterY(kPointsDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

// Every cell of a rows block laid out, with the row heights.
struct LaidRows {
  std::vector<std::vector<PrintText>> cells;
  std::vector<double> heights;
};

// Each cell is laid out at its column width minus both insets. A row's height is its tallest cell
// plus both insets. value() fills missing cells with empty text, and cells beyond the widths are
// ignored.
LaidRows layRows(const PrintRowsBlock &block) {
  LaidRows laid;
  laid.cells.reserve(block.rows.size());
  laid.heights.reserve(block.rows.size());
  for (const QStringList &row : block.rows) {
    std::vector<PrintText> cells;
    cells.reserve(block.widths.size());
    double tallest = 0;
    for (size_t c = 0; c < block.widths.size(); ++c) {
      // rightAligned may be shorter than widths; columns without an entry are left-aligned.
      const bool right = c < block.rightAligned.size() && block.rightAligned[c];
      cells.push_back(layoutPrintText(row.value(qsizetype(c)),
                                      right ? Qt::AlignRight : Qt::AlignLeft,
                                      block.widths[c] - 2 * kCellInset, kRowTextSize, block.bold));
      tallest = std::max(tallest, cells.back().height);
    }
    laid.cells.push_back(std::move(cells));
    laid.heights.push_back(tallest + 2 * kCellInset);
  }
  return laid;
}

double rowsHeight(const LaidRows &laid, size_t from, size_t to) {
  // Sum of the heights of rows [from, to).
  return std::accumulate(laid.heights.begin() + qsizetype(from),
                         laid.heights.begin() + qsizetype(to), 0.0);
}

// Rows [from, to) of a laid-out block with their top-left corner at the painter's origin, in
// points; the grey rule under the last of them only with underline.
void paintRows(QPainter &painter, const PrintRowsBlock &block, const LaidRows &laid, size_t from,
               size_t to, bool underline) {
  // The rule spans the sum of the column widths.
  const double width = std::accumulate(block.widths.begin(), block.widths.end(), 0.0);
  painter.setPen(Qt::black);
  const QColor rule = QColor::fromRgb(0x99, 0x99, 0x99);
  double y = 0;
  for (size_t r = from; r < to; ++r) {
    double x = 0;
    for (size_t c = 0; c < laid.cells[r].size(); ++c) {
      const PrintText &cell = laid.cells[r][c];
      if (cell.layout) cell.layout->draw(&painter, QPointF(x + kCellInset, y + kCellInset));
      x += block.widths[c];
    }
    const double bottom = y + laid.heights[r];
    // A 0.35-point rule sits at the bottom edge of every row in the range, and under the last row
    // only when underline is set.
    if (r + 1 < to || underline) painter.fillRect(QRectF(0, bottom - 0.35, width, 0.35), rule);
    y = bottom;
  }
}

// The same rows as a picture at kPrintScale pixels per point.
PrintPicture drawRows(const PrintRowsBlock &block, const LaidRows &laid, size_t from, size_t to,
                      bool underline) {
  PrintPicture picture;
  // An empty range gives an empty picture with height 0.
  if (from >= to) return picture;
  const double width = std::accumulate(block.widths.begin(), block.widths.end(), 0.0);
  const double height = rowsHeight(laid, from, to);
  picture.image = whitePicture(width, height);
  picture.height = height;
  QPainter painter(&picture.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kPrintScale, kPrintScale);
  paintRows(painter, block, laid, from, to, underline);
  return picture;
}

// The header's lines laid out over the width, and the block's height.
struct LaidHeader {
  std::vector<PrintText> texts;
  double height = 0;
};

// The first line is the bold title at 14.45 points and the rest use 8.925. Each line adds 2 points
// below it, and the block adds 8 more to make room for the rule.
LaidHeader layHeader(const QStringList &lines, double width) {
  LaidHeader laid;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    laid.texts.push_back(layoutPrintText(lines[i], Qt::AlignHCenter, width,
                                         i == 0 ? kHeaderTitleSize : kHeaderLineSize, i == 0));
    laid.height += laid.texts.back().height + 2;
  }
  laid.height += 8;
  return laid;
}

void paintHeader(QPainter &painter, const LaidHeader &laid, double width) {
  painter.setPen(Qt::black);
  double y = 0;
  for (const PrintText &text : laid.texts) {
    if (text.layout) text.layout->draw(&painter, QPointF(0, y));
    y += text.height + 2;
  }
  // A black rule 0.8 points thick, 4 points above the block's bottom, inside the 8 points that
  // layHeader added.
  painter.fillRect(QRectF(0, laid.height - 4, width, 0.8), Qt::black);
}

// Consecutive rows whose heights fit the limit together, as [from, to) ranges.
std::vector<std::pair<size_t, size_t>> fittingRuns(const std::vector<double> &heights,
                                                   double limit) {
  std::vector<std::pair<size_t, size_t>> runs;
  size_t from = 0;
  double sum = 0;
  for (size_t r = 0; r < heights.size(); ++r) {
    // A new run starts before the row that would overflow, but never before a run's first row, so
    // a single row taller than the limit still forms its own run. For example, heights 30, 40, 50
    // with a limit of 80 give [0,2) and [2,3).
    if (r > from && sum + heights[r] > limit) {
      runs.emplace_back(from, r);
      from = r;
      sum = 0;
    }
    sum += heights[r];
  }
  // Adds the final run; empty heights give no runs.
  if (from < heights.size()) runs.emplace_back(from, heights.size());
  return runs;
}

PrintRowsBlock singleRow(QStringList row, std::vector<double> widths, std::vector<bool> right,
                         bool bold, bool underline) {
  PrintRowsBlock block;
  block.rows.push_back(std::move(row));
  block.widths = std::move(widths);
  block.rightAligned = std::move(right);
  block.bold = bold;
  block.underline = underline;
  return block;
}

// sheetRows marks runs of sheet rows; these are the only blocks that buildReportPdf cuts between
// rows.
ReportPrintBlock rowsEntry(PrintRowsBlock rows, bool sheetRows = false) {
  ReportPrintBlock entry;
  entry.kind = ReportPrintBlock::Kind::rows;
  entry.rows = std::move(rows);
  entry.sheetRows = sheetRows;
  return entry;
}

ReportPrintBlock gapEntry(double height) {
  ReportPrintBlock entry;
  entry.kind = ReportPrintBlock::Kind::gap;
  entry.gap = height;
  return entry;
}

// Places blocks and gaps one under the other on pages of the height.
class PrintPageFlow {
public:
  explicit PrintPageFlow(double pageHeight) : _pageHeight(pageHeight) {}
  PrintPlacement place(int entry, double height, bool gap) {
    // A block that does not fit moves to a new page unless it is the first block on its page, so
    // an oversized block is still placed. Gaps never start a page; they only advance y, even past
    // the bottom. 1e-9 absorbs floating-point error.
    if (!gap && _blocksOnPage > 0 && _y + height > _pageHeight + 1e-9) {
      ++_page;
      _y = 0;
      _blocksOnPage = 0;
    }
    PrintPlacement placement{entry, _page, _y};
    _y += height;
    // Gaps do not count as blocks, so a gap alone does not keep an oversized block off the page.
    if (!gap) ++_blocksOnPage;
    return placement;
  }

private:
  double _pageHeight;
  int _page = 0;
  double _y = 0;
  int _blocksOnPage = 0;
};

} // namespace

// The lines are: the tenant name (from the dashboard, or the tenant key when that is missing or
// empty), the title, the period, the filter line when reportFilterLine gives one, and the
// generated-on line.
QStringList reportPrintLines(const AppState &state, const QString &title, const ReportDates &dates,
                             const QString &filter) {
  QString name;
  if (state.dashboard()) {
    const Json &value = jsonAt(jsonAt(*state.dashboard(), "tenant"), "name");
    if (!value.is_null()) name = jsonText(value);
  }
  if (name.isEmpty()) name = state.tenantKey();
  QStringList lines{name, title,
                    reportPeriodText(dates, state.bilingual(ReportsText::liveSnapshot))};
  if (const auto line = reportFilterLine(filter, state.bilingual(ReportsText::filterLine)))
    lines << *line;
  lines << state.bilingual(ReportsText::generatedOn)
               .replace(QStringLiteral("%1"), humanStamp(Clock::now()));
  return lines;
}

std::vector<double> reportColumnWidths(int count, double width) {
  // A count below 1 gives no widths.
  if (count < 1) return {};
  // The width is split into count + 1 units, with two for the first column. For example, count 3
  // and width 400 give a unit of 100 and widths 200, 100, 100.
  const double unit = width / (count + 1);
  std::vector<double> widths(size_t(count), unit);
  // The first column takes what is left, so the widths add up to the width exactly.
  widths[0] = width - unit * (count - 1);
  return widths;
}

PrintText layoutPrintText(const QString &source, Qt::Alignment alignment, double width, double size,
                          bool bold) {
  // The embedded fonts are registered before any font is measured.
  registerEmbeddedFonts();
  const QFont font = printFont(size, bold);
  // The width is at least one point, so the layout never receives zero or a negative width.
  width = std::max(width, 1.0);
  PrintText out;
  out.text = source;
  // Plain text: a line end in a server's text breaks the line, nothing else is read from it.
  out.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  out.layout = printLayout(out.text, font, alignment, width, &out.height);
  out.lines = out.layout->lineCount();
  // Text that fits in three lines is kept whole.
  if (out.lines <= kMaxPrintLines) return out;

  // The first two lines stay; the third keeps the longest whole-grapheme prefix of the rest
  // that fits on it with "…".
  const QString full = out.text;
  // The start of the third line in the full text; everything before it is kept unchanged.
  const int third = out.layout->lineAt(kMaxPrintLines - 1).textStart();
  const QString kept = full.left(third);
  const QString rest = full.mid(third);
  // ends holds the grapheme boundaries inside rest, starting with 0 (keep nothing). The end of
  // rest itself is excluded, since all of rest did not fit.
  std::vector<int> ends{0};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, rest);
  for (qsizetype end = graphemes.toNextBoundary(); end > 0 && end < rest.size();
       end = graphemes.toNextBoundary())
    ends.push_back(int(end));
  auto candidate = [&](size_t k) {
    QString prefix = rest.left(ends[k]);
    while (!prefix.isEmpty() && prefix.back().isSpace()) prefix.chop(1);
    QString text = kept;
    text += prefix;
    text += QChar(0x2026); // …
    return text;
  };
  auto fits = [&](const QString &text, double *height) {
    auto layout = printLayout(text, font, alignment, width, height);
    return layout->lineCount() <= kMaxPrintLines ? layout : nullptr;
  };
  // Binary search over ends for the largest index whose candidate still fits in three lines,
  // assuming a longer prefix never needs fewer lines. If nothing fits, low stays 0, which leaves
  // the first two lines plus '…'.
  size_t low = 0;
  size_t high = ends.size() - 1;
  while (low < high) {
    // mid is rounded up, so setting low = mid always makes progress.
    const size_t mid = (low + high + 1) / 2;
    double ignored = 0;
    if (fits(candidate(mid), &ignored))
      low = mid;
    else
      high = mid - 1;
  }
  out.text = candidate(low);
  // The chosen text is laid out once more to get its layout, height and line count.
  out.layout = printLayout(out.text, font, alignment, width, &out.height);
  out.lines = out.layout->lineCount();
  return out;
}

QByteArray PrintPicture::png() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw std::runtime_error("The picture of a report block could not be encoded");
  return bytes;
}

PrintPicture renderPrintHeader(const QStringList &lines, double width) {
  const LaidHeader laid = layHeader(lines, width);
  PrintPicture picture;
  picture.image = whitePicture(width, laid.height);
  picture.height = laid.height;
  QPainter painter(&picture.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kPrintScale, kPrintScale);
  paintHeader(painter, laid, width);
  return picture;
}

std::vector<double> printRowHeights(const PrintRowsBlock &block) { return layRows(block).heights; }

PrintPicture renderPrintRows(const PrintRowsBlock &block) {
  const LaidRows laid = layRows(block);
  // The whole block as one picture, using its own underline flag.
  return drawRows(block, laid, 0, block.rows.size(), block.underline);
}

// Splits the block into parts that each fit within the limit, keeping its widths and flags. Only
// the part that ends at the last row keeps the underline.
std::vector<PrintRowsBlock> splitPrintRows(const PrintRowsBlock &block, double limit) {
  const auto runs = fittingRuns(printRowHeights(block), limit);
  std::vector<PrintRowsBlock> parts;
  for (const auto &[from, to] : runs) {
    PrintRowsBlock part = block;
    part.rows.assign(block.rows.begin() + qsizetype(from), block.rows.begin() + qsizetype(to));
    part.underline = block.underline && to == block.rows.size();
    parts.push_back(std::move(part));
  }
  return parts;
}

// Builds the flow in order: the header, then a gap of 10. When there are stats, it adds a summary
// title row, the figures and a gap of 10. For each sheet it adds a title row, the column labels,
// row runs of at most kPrintRowsPerBlock, and a gap of 12.
std::vector<ReportPrintBlock> reportPrintBlocks(const ReportContent &content,
                                                const QStringList &headerLines,
                                                const QString &summaryTitle) {
  std::vector<ReportPrintBlock> flow;
  ReportPrintBlock header;
  header.kind = ReportPrintBlock::Kind::header;
  header.header = headerLines;
  flow.push_back(std::move(header));
  flow.push_back(gapEntry(10));
  if (!content.stats.empty()) {
    const std::vector<double> widths = reportColumnWidths(2);
    // The summary title row is bold and underlined; in the figures, the values are right-aligned.
    flow.push_back(
        rowsEntry(singleRow({summaryTitle, QString()}, widths, {false, false}, true, true)));
    PrintRowsBlock figures;
    figures.widths = widths;
    figures.rightAligned = {false, true};
    for (const ReportStat &stat : content.stats) figures.rows.push_back({stat.label, stat.value});
    flow.push_back(rowsEntry(std::move(figures)));
    flow.push_back(gapEntry(10));
  }
  for (const ReportSheet &sheet : content.sheets) {
    const int columns = int(sheet.columns.size());
    std::vector<bool> right;
    QStringList labels;
    for (const ReportColumn &column : sheet.columns) {
      right.push_back(column.numeric);
      labels << column.label;
    }
    // A sheet without columns still prints its title across the width.
    const std::vector<double> widths = reportColumnWidths(std::max(columns, 1));
    // The title row has one cell per column, with the title in the first cell.
    QStringList title(qsizetype(widths.size()), QString());
    title[0] = sheet.title;
    flow.push_back(
        rowsEntry(singleRow(title, widths, std::vector<bool>(widths.size(), false), true, false)));
    if (columns > 0) {
      flow.push_back(rowsEntry(singleRow(labels, widths, right, true, true)));
      // Rows are chunked into separate blocks. Only these chunks are marked sheetRows, which
      // allows them to be cut again between pages.
      for (size_t start = 0; start < sheet.rows.size(); start += kPrintRowsPerBlock) {
        PrintRowsBlock run;
        run.widths = widths;
        run.rightAligned = right;
        const size_t end = std::min(sheet.rows.size(), start + kPrintRowsPerBlock);
        for (size_t r = start; r < end; ++r) {
          QStringList cells;
          for (const ReportColumn &column : sheet.columns)
            cells << (column.value ? column.value(sheet.rows[r]) : QString());
          run.rows.push_back(std::move(cells));
        }
        flow.push_back(rowsEntry(std::move(run), true));
      }
    }
    flow.push_back(gapEntry(12));
  }
  return flow;
}

// Places entries whose heights are already known, using the same rules as buildReportPdf.
std::vector<PrintPlacement> planPrintPages(const std::vector<PrintFlowEntry> &flow,
                                           double pageHeight) {
  PrintPageFlow pages(pageHeight);
  std::vector<PrintPlacement> plan;
  plan.reserve(flow.size());
  for (size_t i = 0; i < flow.size(); ++i)
    plan.push_back(pages.place(int(i), flow[i].height, flow[i].gap));
  return plan;
}

int printPageCount(const std::vector<PrintPlacement> &plan) {
  // At least one page, even for an empty plan.
  int pages = 1;
  for (const PrintPlacement &placement : plan) pages = std::max(pages, placement.page + 1);
  return pages;
}

QCoro::Task<QByteArray> buildReportPdf(ReportContent content, QStringList headerLines,
                                       QString summaryTitle, QPointer<QObject> owner) {
  // Records whether an owner was passed at all, so a missing owner is not mistaken for a destroyed
  // one.
  const bool guarded = !owner.isNull();
  std::vector<ReportPrintBlock> flow = reportPrintBlocks(content, headerLines, summaryTitle);
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin),
                          QPageLayout::Point);
    // One device unit per point, as the layouts were made.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("The PDF could not be started");
    PrintPageFlow pages(kPrintContentHeight);
    int page = 0;
    // The block's place on its page, starting a new page when it does not fit on this one.
    auto place = [&](double height) -> double {
      // A block taller than the content height fits on no page, so PrintBlockTooTall is thrown.
      // printReport turns it into a message.
      if (height > kPrintContentHeight + 1e-9) throw PrintBlockTooTall();
      // Only the page and y are used here; the entry index is not needed.
      const PrintPlacement at = pages.place(0, height, false);
      // PrintPageFlow advances at most one page per call, so one newPage per change is enough.
      if (at.page != page) {
        if (!writer.newPage()) throw std::runtime_error("A new PDF page could not be started");
        page = at.page;
      }
      return at.y;
    };
    // The text goes into the PDF as text (the fonts embedded as subsets); the window gets a
    // turn between blocks.
    const auto yieldTurn = [] { return QCoro::sleepFor(std::chrono::milliseconds(0)); };
    for (ReportPrintBlock &entry : flow) {
      if (entry.kind == ReportPrintBlock::Kind::gap) {
        // A gap only moves the position on the page.
        pages.place(0, entry.gap, true);
        continue;
      }
      if (entry.kind == ReportPrintBlock::Kind::header) {
        const LaidHeader laid = layHeader(entry.header, kPrintContentWidth);
        const double y = place(laid.height);
        painter.save();
        // Paints the block with its top at its placed y.
        painter.translate(0, y);
        paintHeader(painter, laid, kPrintContentWidth);
        painter.restore();
      } else if (!entry.rows.rows.empty()) {
        const LaidRows laid = layRows(entry.rows);
        std::vector<std::pair<size_t, size_t>> runs{{size_t(0), entry.rows.rows.size()}};
        // A run of a sheet's rows taller than a page is cut between rows into blocks that fit.
        if (entry.sheetRows) runs = fittingRuns(laid.heights, kPrintContentHeight);
        for (size_t i = 0; i < runs.size(); ++i) {
          const auto [from, to] = runs[i];
          const double y = place(rowsHeight(laid, from, to));
          painter.save();
          painter.translate(0, y);
          paintRows(painter, entry.rows, laid, from, to,
                    entry.rows.underline && i + 1 == runs.size());
          painter.restore();
        }
      }
      // A zero-length sleep returns control to the event loop, so the window keeps responding
      // between blocks.
      co_await yieldTurn();
      // The owner has been destroyed, so building stops and returns an empty result.
      if (guarded && !owner) co_return QByteArray();
    }
    if (!painter.end()) throw std::runtime_error("The PDF could not be written");
  }
  // Output that does not start with the PDF signature is treated as a failed write.
  if (!pdf.startsWith("%PDF-")) throw std::runtime_error("The PDF could not be written");
  QByteArray bytes = pdf;
  co_return bytes;
}

QCoro::Task<> printReport(const AppState &state, QWidget *page, ReportContent content,
                          QStringList headerLines, QString jobName) {
  // The page doubles as the build's owner, so building stops if the page closes.
  QPointer<QWidget> alive(page);
  QByteArray pdf;
  try {
    pdf = co_await buildReportPdf(std::move(content), std::move(headerLines),
                                  state.bilingual(ReportsText::summary), alive.data());
  } catch (const PrintBlockTooTall &) {
    // Rethrown as a translated runtime_error for the caller to show.
    throw std::runtime_error(state.bilingual(ReportsText::blockTallerThanPage).toStdString());
  }
  // The page closed while building, so no print step follows.
  if (!alive) co_return;
  co_await printPdfDocument(alive, std::move(pdf), std::move(jobName),
                            state.bilingual(ReportsText::printingNotSupported));
}

} // namespace kordal
