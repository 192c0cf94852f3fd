/*
 * Lays receipt rows out as vector painting and rasterizes them. prepareReceipt derives the dot
 * width, the printable width in points, the dots-per-point scale, the slip unit, the base font
 * size and dithered logo art. layoutReceipt stacks each row's LaidRow (height, paint closure and
 * break candidates) with a fixed gap and puts a QR block at the end. The result feeds receiptPng
 * for a preview image or renderStrips for packed monochrome strips in an ESC/POS job, while
 * rowsPng lays plain rows without logo or QR codes. Layout and painting share 72-dpi devices, so
 * all sizes are in points.
 */
#include "features/printing/printing_receipt_renderer.h"

#include "features/printing/printing_escpos.h"
#include "features/printing/printing_qr.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Points per millimetre at 72 points to the inch: 72 / 25.4 ≈ 2.835.
constexpr double kPagePointsPerMm = 72 / 25.4;

// Layout and painting devices at 72 dpi, so a font's point size is its size in layout points.
QImage &layoutDevice() {
  // Created once on first use and shared by every text layout and font metric below; 2835 dots per
  // metre is about 72 dpi.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGBA8888_Premultiplied);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

// The same resolution as the layout device, so text painted here keeps the size it was measured
// at.
QImage whiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
  image.setDotsPerMeterX(2835);
  image.setDotsPerMeterY(2835);
  image.fill(Qt::white);
  return image;
}

} // namespace

QFont receiptFont(double size, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Sans Bengali"),
                    QStringLiteral("Nirmala UI"), QStringLiteral("Vrinda"),
                    QStringLiteral("Shonar Bangla")});
  // A zero or negative size is floored to 0.1 point, since Qt ignores non-positive point sizes.
  font.setPointSizeF(std::max(size, 0.1));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

namespace {

QString layoutText(QString text) {
  // Newlines become Unicode line separators so QTextLayout breaks the line there.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

// A laid-out block of text.
struct Block {
  std::shared_ptr<QTextLayout> layout;
  double height = 0;
  void draw(QPainter &p, double x, double y) const {
    if (layout) layout->draw(&p, QPointF(x, y));
  }
};

// Wraps text to width at size points; each line takes lineHeight × size when lineHeight is
// positive, else its natural height. Past maxLines the first pass stops, the text is cut to the
// lines that fit plus an elided remainder, and a second pass lays that out; the height is the sum
// of line steps.
Block paragraph(const QString &source, double width, double size,
                Qt::Alignment align = Qt::AlignLeft, bool bold = false, int maxLines = 10,
                double lineHeight = 0) {
  Block block;
  // Empty text gives a null layout of height 0, which draw skips.
  if (source.isEmpty()) return block;
  const QFont font = receiptFont(size, bold);
  QString text = layoutText(source);
  width = std::max(width, 1.0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto layout = std::make_shared<QTextLayout>(text, font, &layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    int lines = 0;
    bool cut = false;
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      // The line that would exceed maxLines marks the text as cut instead of being placed.
      if (lines == maxLines) {
        cut = true;
        break;
      }
      line.setLineWidth(width);
      const double step = lineHeight > 0 ? lineHeight * size : line.height();
      const double w = line.naturalTextWidth();
      double x = 0;
      if (align & Qt::AlignHCenter)
        x = (width - w) / 2;
      else if (align & Qt::AlignRight)
        x = width - w;
      // The line is centred vertically in its step, so a fixed line height above the natural one
      // adds equal space above and below.
      line.setPosition(QPointF(x, y + (step - line.height()) / 2));
      y += step;
      ++lines;
    }
    layout->endLayout();
    if (cut && attempt == 0) {
      // Keep the lines that fit; the last one ends in "…".
      const QTextLine last = layout->lineAt(maxLines - 1);
      const QString kept = text.left(last.textStart());
      QString rest = text.mid(last.textStart());
      rest.replace(QChar::LineSeparator, QLatin1Char(' '));
      const QString elided =
          QFontMetricsF(font, &layoutDevice()).elidedText(rest, Qt::ElideRight, width);
      // When the remainder already fits, elidedText returns it unchanged; its last character is
      // then replaced so the cut still shows, e.g. "abc" becomes "ab…".
      text = kept + (elided == rest
                         ? rest.left(std::max<qsizetype>(0, rest.size() - 1)) + QStringLiteral("…")
                         : elided);
      continue;
    }
    block.layout = layout;
    block.height = y;
    break;
  }
  return block;
}

// The widest line laid out without wrapping, plus 1 point.
double textWidth(const QString &text, double size, bool bold) {
  if (text.isEmpty()) return 1;
  QTextLayout layout(layoutText(text), receiptFont(size, bold), &layoutDevice());
  layout.beginLayout();
  double widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A huge width stops wrapping, so a line ends only at an explicit separator.
    line.setLineWidth(1e6);
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return widest + 1;
}

double fitWidth(const QString &text, double w, double maxShare, double minShare, double size,
                bool bold = false) {
  // Empty text still reserves the minimum share. Example: w = 200, shares 0.7 and 0.2: text
  // measuring 90 gets 90, 170 gets 140, 20 gets 40.
  if (text.isEmpty()) return minShare * w;
  return std::clamp(textWidth(text, size, bold), minShare * w, maxShare * w);
}

void bar(QPainter &p, double x, double y, double w, double h) {
  p.fillRect(QRectF(x, y, w, h), Qt::black);
}

// Rounds e to the nearest 1/k; with k in dots per point the result lands on whole device dots.
double snap(double e, double k) { return std::round(e * k) / k; }

LaidRow emptyRow() {
  LaidRow row;
  row.paint = [](QPainter &, double) {};
  return row;
}

LaidRow blockRow(Block block, double x) {
  LaidRow row;
  row.height = block.height;
  row.paint = [block, x](QPainter &p, double top) { block.draw(p, x, top); };
  return row;
}

LaidRow twoBlocks(Block left, double leftX, Block right, double rightX) {
  LaidRow row;
  row.height = std::max(left.height, right.height);
  row.paint = [=](QPainter &p, double top) {
    left.draw(p, leftX, top);
    right.draw(p, rightX, top);
  };
  return row;
}

LaidRow layTable(const ReceiptRow &row, double W, double F, const std::optional<ReceiptSlip> &slip,
                 double lh) {
  // A table with no cells takes no height.
  if (row.cells.isEmpty()) return emptyRow();
  const double f = F * row.scale.value_or(1);
  // Sizes are in slip units when a slip is given, else scaled from a 12-point base: with f = 9,
  // px(4) = 3 points.
  auto px = [&](double n) { return slip ? n * slip->unit : n * f / 12; };
  const bool compact = slip && slip->compact;
  int n = 0;
  for (const QStringList &cells : row.cells) n = std::max(n, int(cells.size()));
  // nameColumn is column 1 in a bordered table of two or more columns, else column 0; it takes
  // whatever width the other columns leave.
  const int nameColumn = row.bordered && n > 1 ? 1 : 0;
  const double p = compact ? px(1) : (row.bordered ? px(2) : px(4));
  auto leftPad = [&](int j) { return row.bordered ? px(6) : (j > 0 ? px(8) : 0.0); };
  const double rightPad = row.bordered ? px(6) : 0;
  const double L = std::max(px(1), 0.45);
  auto cell = [&](int r, int j) { return j < row.cells[r].size() ? row.cells[r][j] : QString(); };

  QList<double> widths(n, 0);
  double T = 0;
  for (int j = 0; j < n; ++j) {
    if (j == nameColumn) continue;
    // Each other column is as wide as its widest cell, with row 0 measured bold, plus its
    // paddings.
    for (int r = 0; r < row.cells.size(); ++r)
      widths[j] = std::max(widths[j], textWidth(cell(r, j), f, r == 0) + leftPad(j) + rightPad);
    T += widths[j];
  }
  // The name column keeps at least 22% of the width: when the others take more than 78% they
  // shrink proportionally. Example: W = 200, T = 180 scales them by 156 / 180 and gives the name
  // column 44.
  if (W - T < 0.22 * W && T > 0) {
    for (int j = 0; j < n; ++j)
      if (j != nameColumn) widths[j] *= (W - 0.22 * W) / T;
    widths[nameColumn] = 0.22 * W;
  } else {
    widths[nameColumn] = W - T;
  }
  QList<double> edges{0};
  for (int j = 0; j < n; ++j) edges.append(edges.last() + widths[j]);
  // Pins the last edge to W so rounding never leaves a gap at the right.
  edges.last() = W;

  struct Cell {
    Block block;
    double x;
  };
  QList<QList<Cell>> laid;
  QList<double> heights;
  for (int r = 0; r < row.cells.size(); ++r) {
    QList<Cell> cells;
    double tallest = 0;
    for (int j = 0; j < n; ++j) {
      // Columns left of the name column and the one right after it are centred; later columns are
      // right-aligned.
      const Qt::Alignment align = j == nameColumn                           ? Qt::AlignLeft
                                  : (j < nameColumn || j == nameColumn + 1) ? Qt::AlignHCenter
                                                                            : Qt::AlignRight;
      const double width = std::max(1.0, edges[j + 1] - edges[j] - leftPad(j) - rightPad);
      // The name column may wrap to 10 lines, other cells to 3.
      Block b = paragraph(cell(r, j), width, f, align, r == 0, j == nameColumn ? 10 : 3, lh);
      tallest = std::max(tallest, b.height);
      cells.append({b, edges[j] + leftPad(j)});
    }
    laid.append(cells);
    // Each table line is as tall as its tallest cell plus padding p above and below.
    heights.append(tallest + 2 * p);
  }
  LaidRow out;
  double y = 0;
  for (int r = 0; r < heights.size(); ++r) {
    y += heights[r];
    // Break candidates sit just below each line's bottom edge, between table lines only.
    if (r + 1 < heights.size()) out.breaks.append(y + ((row.bordered ? L / 2 : 0) + p) / 2);
  }
  out.height = y;
  const bool bordered = row.bordered;
  out.paint = [laid, heights, edges, p, L, W, bordered, total = y](QPainter &painter, double top) {
    double rowTop = top;
    QList<double> bottoms;
    for (int r = 0; r < laid.size(); ++r) {
      for (const Cell &c : laid[r]) c.block.draw(painter, c.x, rowTop + p);
      rowTop += heights[r];
      bottoms.append(rowTop);
    }
    if (bordered) {
      auto hline = [&](double at) {
        // Horizontal borders are clamped inside the table's height so the top and bottom lines
        // stay within it.
        bar(painter, 0, std::clamp(at - L / 2, top, top + total - L), W, L);
      };
      hline(top);
      for (double b : bottoms) hline(b);
      // A vertical border at every column edge, clamped so the outer ones stay within the width.
      for (double e : edges) bar(painter, std::clamp(e - L / 2, 0.0, W - L), top, L, total);
    } else {
      for (int r = 0; r < bottoms.size(); ++r) {
        if (r == 0) {
          // Without borders the first line gets a solid underline and each later line a dotted
          // one, squares L wide every 2.5 L.
          bar(painter, 0, bottoms[r] - L, W, L);
        } else {
          for (double x = 0; x < W; x += 2.5 * L) bar(painter, x, bottoms[r] - L, L, L);
        }
      }
    }
  };
  return out;
}

// Draws the code in a q-point square with a one-module margin on each side, so a module is q /
// (size + 2). Each run of dark modules in a row is filled as one rectangle with edges snapped to
// device dots, so neighbours leave no hairline gaps.
void paintQrCode(QPainter &p, const QrMatrix &code, double left, double top, double q, double k) {
  const double pitch = q / (code.size + 2);
  for (int i = 0; i < code.size; ++i) {
    int j = 0;
    while (j < code.size) {
      if (!code.dark(i, j)) {
        ++j;
        continue;
      }
      int end = j;
      while (end < code.size && code.dark(i, end)) ++end;
      const double x0 = snap(left + (j + 1) * pitch, k), x1 = snap(left + (end + 1) * pitch, k);
      const double y0 = snap(top + (i + 1) * pitch, k), y1 = snap(top + (i + 2) * pitch, k);
      p.fillRect(QRectF(x0, y0, x1 - x0, y1 - y0), Qt::black);
      j = end;
    }
  }
}

} // namespace

ReceiptSlip ReceiptSlip::fromSettings(const PrinterSettings &settings) {
  const double paper = paperWidthMm(settings);
  // Example: 80 mm paper gives (80 − 8) × 0.75 / 80 = 0.675; 58 mm gives (58 − 10) × 0.75 / 58 ≈
  // 0.621.
  return ReceiptSlip{(paper - 2 * receiptMarginMm(paper)) * 0.75 / paper, settings.receiptCompact};
}

// Paper of 70 mm or wider uses 4 mm margins and 576 dots; narrower paper 5 mm and 384 dots.
double receiptMarginMm(double paperMm) { return paperMm >= 70 ? 4 : 5; }
int receiptDots(double paperMm) { return paperMm >= 70 ? 576 : 384; }
// Example: 80 mm gives 72 mm × 2.835 ≈ 204.1 points; 58 mm gives 48 mm ≈ 136.1 points.
double receiptPrintableWidth(double paperMm) {
  return (paperMm - 2 * receiptMarginMm(paperMm)) * kPagePointsPerMm;
}

std::optional<LogoArt> makeLogoArt(const QByteArray &bytes, std::optional<double> limit,
                                   double printable, double scale) {
  if (bytes.isEmpty()) return std::nullopt;
  QImage source = QImage::fromData(bytes);
  if (source.isNull() || source.width() < 1 || source.height() < 1) return std::nullopt;
  const double w = source.width(), h = source.height();
  // k is points per source pixel: with a limit the logo may fill the width but stays under limit
  // in height; without one it is capped at 60% of the width wide and 27% of the width tall.
  // Example: 400×200 source, printable 204.1: k = min(0.306, 0.2755), 110×55 points, about 311×156
  // dots at scale 2.822.
  const double k = limit ? std::min(printable / w, *limit / h)
                         : std::min(printable * 0.6 / w, printable * 0.27 / h);
  const int tw = std::max(1, int(std::lround(w * k * scale)));
  const int th = std::max(1, int(std::lround(h * k * scale)));
  QImage drawn(tw, th, QImage::Format_RGBA8888);
  // Transparent source pixels end up white, since the image is drawn over a white fill.
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, tw, th), source);
  }
  // Releases the decoded source before dithering.
  source = QImage();
  const QByteArray rgba(reinterpret_cast<const char *>(drawn.constBits()), drawn.sizeInBytes());
  const QByteArray bw = ditherLogo(rgba, tw, th);
  // This image only wraps the dithered buffer, so it is copied below before bw goes out of scope.
  QImage image(reinterpret_cast<const uchar *>(bw.constData()), tw, th, tw * 4,
               QImage::Format_RGBA8888);
  LogoArt art;
  art.image = image.copy();
  art.pixelScale = scale;
  // Stored in points, so layout uses the point size while the image keeps one pixel per dot.
  art.width = tw / scale;
  art.height = th / scale;
  return art;
}

LaidRow layRow(const ReceiptRow &row, const std::optional<LogoArt> &art, double W, double F,
               const std::optional<ReceiptSlip> &slip, double lh) {
  using K = ReceiptRowKind;
  // A row's own scale replaces the kind's default factor rather than multiplying it.
  auto sized = [&](double factor) { return F * row.scale.value_or(factor); };
  switch (row.kind) {
  case K::title:
    // Titles are 1.7 × base, bold and centred.
    return blockRow(paragraph(row.text, W, sized(1.7), Qt::AlignHCenter, true, 10, lh), 0);
  case K::center:
    return blockRow(paragraph(row.text, W, sized(1), Qt::AlignHCenter, false, 10, lh), 0);
  case K::small:
    return blockRow(paragraph(row.text, W, sized(0.8), Qt::AlignHCenter, false, 10, lh), 0);
  case K::text: return blockRow(paragraph(row.text, W, sized(1), Qt::AlignLeft, false, 10, lh), 0);
  case K::field: {
    const double s = sized(1);
    if (row.right.isEmpty())
      return blockRow(paragraph(row.text, W, s, Qt::AlignLeft, true, 10, lh), 0);
    // The right value takes its measured width clamped to 20–70% of the line; the label wraps in
    // what remains.
    const double v = fitWidth(row.right, W, 0.7, 0.2, s);
    return twoBlocks(paragraph(row.text, W - v, s, Qt::AlignLeft, true, 10, lh), 0,
                     paragraph(row.right, v, s, Qt::AlignRight, false, 10, lh), W - v);
  }
  case K::kv:
  case K::total: {
    const bool bold = row.kind == K::total;
    const double s = sized(bold ? 1.25 : 1);
    // Totals are bold at 1.25 × base, with the value clamped to 25–62% of the line.
    const double v = fitWidth(row.right, W, 0.62, 0.25, s, bold);
    return twoBlocks(paragraph(row.text, W - v, s, Qt::AlignLeft, bold, 10, lh), 0,
                     paragraph(row.right, v, s, Qt::AlignRight, bold, 10, lh), W - v);
  }
  case K::columns: {
    // The right column gets 22–45% and the middle 10–22%; the text column takes the rest.
    const double r = fitWidth(row.right, W, 0.45, 0.22, F);
    const double m = fitWidth(row.middle, W, 0.22, 0.1, F);
    const Block a = paragraph(row.text, W - r - m, F, Qt::AlignLeft, false, 10, lh);
    const Block b = paragraph(row.middle, m, F, Qt::AlignHCenter, false, 10, lh);
    const Block c = paragraph(row.right, r, F, Qt::AlignRight, false, 10, lh);
    LaidRow out;
    out.height = std::max({a.height, b.height, c.height});
    out.paint = [=](QPainter &p, double top) {
      a.draw(p, 0, top);
      b.draw(p, W - r - m, top);
      c.draw(p, W - r, top);
    };
    return out;
  }
  case K::dish:
    // Dishes use 1.35 × base: a 17% column for the text and the rest for the middle text, up to 6
    // lines; detail rows start at the same 17% indent.
    return twoBlocks(paragraph(row.text, 0.17 * W, 1.35 * F, Qt::AlignLeft, true, 10, lh), 0,
                     paragraph(row.middle, 0.83 * W, 1.35 * F, Qt::AlignLeft, true, 6, lh),
                     0.17 * W);
  case K::detail:
  case K::detailBold:
    return blockRow(
        paragraph(row.text, 0.83 * W, F, Qt::AlignLeft, row.kind == K::detailBold, 6, lh),
        0.17 * W);
  case K::divider: {
    LaidRow out;
    if (slip) {
      const double u = slip->unit;
      out.height = 2 * u;
      out.paint = [u, W](QPainter &p, double top) {
        // Dashes 6 units long every 10 units and 2 units thick, the last one cut at the right
        // edge.
        for (double x = 0; x < W; x += 10 * u) bar(p, x, top, std::min(6 * u, W - x), 2 * u);
      };
    } else {
      // Without a slip the dashes scale with the base size: 0.3 F long every 0.55 F, in a 1.1 F
      // row.
      out.height = 1.1 * F;
      out.paint = [F, W](QPainter &p, double top) {
        for (double x = 0; x < W; x += 0.55 * F) bar(p, x, top + 0.55 * F, 0.3 * F, 0.08 * F + 0.6);
      };
    }
    return out;
  }
  case K::rule: {
    LaidRow out;
    if (slip) {
      // A slip rule's thickness is the row scale in units, 2 by default.
      const double t = row.scale.value_or(2) * slip->unit;
      out.height = t;
      out.paint = [t, W](QPainter &p, double top) { bar(p, 0, top, W, t); };
    } else {
      // At least 0.9 points thick and centred in a half-line row. Example: F = 9 gives 1.17
      // points.
      const double t = std::max(0.13 * F, 0.9);
      out.height = 0.5 * F;
      out.paint = [t, F, W](QPainter &p, double top) { bar(p, 0, top + (0.5 * F - t) / 2, W, t); };
    }
    return out;
  }
  case K::gap: {
    LaidRow out = emptyRow();
    // Gaps default to 8 units, or 8/12 of the base size without a slip.
    out.height = slip ? row.scale.value_or(8) * slip->unit : F * row.scale.value_or(8) / 12;
    return out;
  }
  case K::logo: {
    // Without art (no logo bytes, or bytes that did not decode) the logo row takes no space.
    if (!art) return emptyRow();
    LaidRow out;
    out.height = art->height;
    const LogoArt logo = *art;
    out.paint = [logo, W](QPainter &p, double y) {
      const double k = logo.pixelScale;
      // Position is rounded to whole device pixels and smoothing is off, so the dithered dots map
      // one to one without blur.
      const double x = std::round((W - logo.width) / 2 * k) / k;
      const double top = std::round(y * k) / k;
      p.save();
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.drawImage(QRectF(x, top, logo.width, logo.height), logo.image);
      p.restore();
    };
    return out;
  }
  case K::table: return layTable(row, W, F, slip, lh);
  }
  return emptyRow();
}

LaidRow layQrBlock(const QList<ReceiptQr> &codes, const std::optional<ReceiptSlip> &slip, double W,
                   double F, double k) {
  // Lays the codes side by side and centred, each in a q-point square with an optional caption
  // below that can widen its cell up to c; codes that fail to encode are dropped.
  const int n = int(codes.size());
  if (n == 0) return emptyRow();
  const double u = slip ? slip->unit : 0;
  // Without a slip each square is at most 42% of the width and leaves F per code: W = 200, F = 9,
  // two codes gives min(84, 91) = 84.
  const double q = slip ? (slip->compact ? 68 : 80) * u : std::min(0.42 * W, W / n - F);
  const double captionSize = slip ? 10 * u : 0.8 * F;
  const double c = slip ? 112 * u : W / n;
  const double g = slip ? 4 * u : 0.34 * F;
  const double lh = slip ? 1.25 : 0;
  struct QrCell {
    QrMatrix code;
    double width;
    std::optional<Block> caption;
  };
  QList<QrCell> cells;
  for (const ReceiptQr &entry : codes) {
    std::optional<QrMatrix> code = qrMatrix(entry.data, QrLevel::M);
    if (!code) continue;
    QrCell cell{*code, q, std::nullopt};
    if (entry.caption && !entry.caption->isEmpty()) {
      const double measured = std::min(c, textWidth(*entry.caption, captionSize, false));
      // A caption narrower than the code keeps the cell at q; a wider one grows it, up to c.
      cell.width = std::max(q, measured);
      cell.caption =
          paragraph(*entry.caption, cell.width, captionSize, Qt::AlignHCenter, false, 10, lh);
    }
    cells.append(std::move(cell));
  }
  if (cells.isEmpty()) return emptyRow();
  double sum = 0, height = 0;
  for (const QrCell &cell : cells) {
    sum += cell.width;
    height = std::max(height, q + (cell.caption ? g + cell.caption->height : 0));
  }
  // Spacing is what the width leaves between cells, capped at 24 units (or F without a slip) and
  // never negative.
  const double spacing =
      cells.size() > 1 ? std::min(slip ? 24 * u : F, std::max(0.0, (W - sum) / (cells.size() - 1)))
                       : 0;
  const double groupWidth = sum + spacing * (cells.size() - 1);
  LaidRow out;
  out.height = height;
  out.paint = [cells, q, g, k, W, spacing, groupWidth](QPainter &p, double y) {
    double x = (W - groupWidth) / 2;
    for (const QrCell &cell : cells) {
      paintQrCode(p, cell.code, x + (cell.width - q) / 2, y, q, k);
      if (cell.caption) cell.caption->draw(p, x, y + q + g);
      x += cell.width + spacing;
    }
  };
  return out;
}

PreparedReceipt prepareReceipt(const QList<ReceiptRow> &rows, const PrinterSettings &settings,
                               const std::optional<QByteArray> &logo, bool slip,
                               std::optional<int> dots) {
  PreparedReceipt out;
  const double paper = paperWidthMm(settings);
  out.dots = dots ? *dots : receiptDots(paper);
  if (slip) out.slip = ReceiptSlip::fromSettings(settings);
  out.printable = receiptPrintableWidth(paper);
  // Dots per point: 576 dots over 204.1 points ≈ 2.822 for 80 mm paper.
  out.scale = out.dots / out.printable;
  const bool hasLogoRow = std::any_of(
      rows.begin(), rows.end(), [](const ReceiptRow &r) { return r.kind == ReceiptRowKind::logo; });
  // Logo art is made only when some row asks for it and bytes are present.
  if (hasLogoRow && logo) {
    std::optional<double> limit;
    // On a slip the logo height is the logoSize setting in units, 10% smaller when compact.
    if (out.slip) limit = settings.logoSize * (out.slip->compact ? 0.9 : 1) * out.slip->unit;
    out.art = makeLogoArt(*logo, limit, out.printable, out.scale);
  }
  out.base =
      out.slip ? std::clamp(settings.fontSize, 8.0, 28.0) * out.slip->unit : settings.fontSize;
  for (const ReceiptRow &row : rows)
    if (row.kind != ReceiptRowKind::logo || out.art) out.rows.append(row);
  return out;
}

PaintedReceipt layoutReceipt(const std::optional<LogoArt> &art, const QList<ReceiptQr> &codes,
                             const QList<ReceiptRow> &rows, const std::optional<ReceiptSlip> &slip,
                             double base, double printable, double scale) {
  // Slips use fixed line heights of 1.15 (compact) or 1.25 times the size; 0 keeps each font's
  // natural line height.
  const double lh = slip ? (slip->compact ? 1.15 : 1.25) : 0;
  struct Placed {
    LaidRow laid;
    double top;
  };
  QList<Placed> placed;
  // e is the gap above the first row and after each row: 1 or 2 units on a slip, 0.34 × base
  // otherwise.
  const double e = slip ? (slip->compact ? 1 : 2) * slip->unit : 0.34 * base;
  double y = e;
  for (const ReceiptRow &row : rows) {
    if (row.kind == ReceiptRowKind::logo && !art) continue;
    LaidRow laid = layRow(row, art, printable, base, slip, lh);
    placed.append({laid, y});
    y += laid.height + e;
  }
  PaintedReceipt out;
  for (qsizetype i = 0; i < placed.size(); ++i) {
    for (double b : placed[i].laid.breaks) out.breaks.append(placed[i].top + b);
    // Between two rows the break falls in the middle of the gap.
    if (i + 1 < placed.size()) out.breaks.append(placed[i + 1].top - e / 2);
  }
  std::optional<Placed> qr;
  if (!codes.isEmpty()) {
    const double pad = slip ? (slip->compact ? 11 : 8) * slip->unit : base;
    // The QR block sits pad below the last row, in place of that row's trailing gap.
    const double top = y - e + pad;
    qr = Placed{layQrBlock(codes, slip, printable, base, scale), top};
    // A break midway between the last row and the QR block.
    if (!placed.isEmpty()) out.breaks.append((y - e + top) / 2);
    out.height = top + qr->laid.height + e;
  } else {
    out.height = y;
  }
  out.paint = [placed, qr](QPainter &p, double from, double to) {
    p.setPen(Qt::black);
    for (const Placed &row : placed)
      if (row.top <= to && row.top + row.laid.height >= from) row.laid.paint(p, row.top);
    if (qr && qr->top <= to && qr->top + qr->laid.height >= from) qr->laid.paint(p, qr->top);
  };
  return out;
}

QByteArray renderStrips(const PaintedReceipt &receipt, int width, double scaleX, double scaleY,
                        const std::function<void(int, int)> &stripObserver) {
  // Raster rows: the height in points times dots per point, rounded up.
  const int total = int(std::ceil(receipt.height * scaleY));
  // Zero width or height throws rather than producing an empty job.
  if (width < 1 || total < 1) throw std::invalid_argument("Invalid image dimensions.");
  QByteArray out;
  // One bit per dot, each raster row rounded up to whole bytes.
  out.reserve(qsizetype((width + 7) / 8) * total);
  for (int s = 0; s < total; s += kStripRows) {
    const int n = std::min(total - s, kStripRows);
    if (stripObserver) stripObserver(s, n);
    QImage strip = whiteImage(width, n);
    {
      QPainter painter(&strip);
      // Shapes are drawn without antialiasing before the 1-bit pack; text keeps it.
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      // Shifting up by the strip's first row maps dots [s, s + n) to points [s / scaleY, (s + n) /
      // scaleY], the range passed to paint.
      painter.translate(0, -s);
      painter.scale(scaleX, scaleY);
      receipt.paint(painter, s / scaleY, (s + n) / scaleY);
    }
    out += packMonochrome(strip.constBits(), strip.sizeInBytes(), width, n);
  }
  return out;
}

namespace {
QByteArray pngOf(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
} // namespace

std::pair<QByteArray, double> receiptPng(const std::optional<QByteArray> &logo,
                                         const QList<ReceiptQr> &codes,
                                         const QList<ReceiptRow> &rows,
                                         const PrinterSettings &settings, bool slip) {
  const PreparedReceipt prepared = prepareReceipt(rows, settings, logo, slip);
  const PaintedReceipt painted = layoutReceipt(prepared.art, codes, prepared.rows, prepared.slip,
                                               prepared.base, prepared.printable, prepared.scale);
  QImage image =
      whiteImage(prepared.dots, std::max(1, int(std::ceil(painted.height * prepared.scale))));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(prepared.scale, prepared.scale);
    painted.paint(painter, 0, painted.height);
  }
  return {pngOf(image), painted.height};
}

std::pair<QByteArray, double> rowsPng(const QList<ReceiptRow> &rows, double printable, double base,
                                      double scale) {
  // Uses the non-slip gap of layoutReceipt; logo rows are skipped and no QR block is added.
  const double gap = 0.34 * base;
  QList<std::pair<LaidRow, double>> placed;
  double y = gap;
  for (const ReceiptRow &row : rows) {
    if (row.kind == ReceiptRowKind::logo) continue;
    LaidRow laid = layRow(row, std::nullopt, printable, base, std::nullopt, 0);
    placed.append({laid, y});
    y += laid.height + gap;
  }
  QImage image = whiteImage(std::max(1, int(std::ceil(printable * scale))),
                            std::max(1, int(std::ceil(y * scale))));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    for (const auto &[laid, top] : placed) laid.paint(painter, top);
  }
  return {pngOf(image), y};
}

QByteArray escposJob(std::optional<int> copies, bool cut, const QList<ReceiptRow> &rows,
                     const PrinterSettings &settings, bool drawer,
                     const std::optional<QByteArray> &logo, const QList<ReceiptQr> &codes,
                     bool slip) {
  const PreparedReceipt prepared = prepareReceipt(rows, settings, logo, slip);
  const PaintedReceipt painted = layoutReceipt(prepared.art, codes, prepared.rows, prepared.slip,
                                               prepared.base, prepared.printable, prepared.scale);
  const QByteArray raster = renderStrips(painted, prepared.dots, prepared.scale, prepared.scale);
  // Copies default to the settings' count, clamped to 1–10.
  const int count = std::clamp(copies.value_or(settings.printCopies), 1, 10);
  // Bytes per raster row: 576 dots gives 72, 384 gives 48.
  return escposRasterJob(raster, (prepared.dots + 7) / 8, count, cut, drawer);
}

} // namespace kordal
