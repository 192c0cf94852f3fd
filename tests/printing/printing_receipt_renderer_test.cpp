/*
 * Checks the receipt renderer's numbers and pixels. These cover paper width in points and dots,
 * the slip unit, row and QR heights and where page breaks fall in a layout. They also check
 * Bengali shaping with the embedded fonts and the 1-bit raster produced in strips. Logo scaling,
 * PNG output and the ESC/POS job bytes are checked too. Layout functions take a width in points, a
 * base font size and an optional ReceiptSlip; pixels come from scaling points by dots per point,
 * here 576 / kW80 for 80 mm paper. prepareReceipt derives those inputs from PrinterSettings,
 * layoutReceipt turns them into a PaintedReceipt, and renderStrips or the PNG functions paint it.
 */
#include "features/printing/printing_receipt_renderer.h"

#include "features/printing/printing_escpos.h"
#include "ui/ui_theme.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace kordal;

namespace {

class ReceiptRenderer : public ::testing::Test {
protected:
  // Fonts are registered once for the suite, so receiptFont finds Noto Sans Bengali and Inter in
  // the shaping test.
  static void SetUpTestSuite() { registerEmbeddedFonts(); }
};

ReceiptRow rowOf(ReceiptRowKind kind, const QString &text = {}, const QString &right = {},
                 std::optional<double> scale = std::nullopt) {
  ReceiptRow row;
  row.kind = kind;
  row.text = text;
  row.right = right;
  row.scale = scale;
  return row;
}

// The unit is (80 − 8) × 0.75 / 80 = 0.675, the same value ReceiptSlip::fromSettings gives for
// default settings below; false means not compact.
const ReceiptSlip kSlip80{(80 - 8) * 0.75 / 80, false};
const double kW80 = receiptPrintableWidth(80);

// Dark pixels of a packed raster inside rows [from, to).
int inkRows(const QByteArray &raster, int stride, int from, int to) {
  int ink = 0;
  for (int r = from; r < to; ++r)
    for (int i = 0; i < stride; ++i) ink += std::popcount(uchar(raster[r * stride + i]));
  return ink;
}

TEST_F(ReceiptRenderer, PaperGeometry) {
  EXPECT_NEAR(receiptPrintableWidth(80), 204.09, 0.01);
  EXPECT_NEAR(receiptPrintableWidth(58), 136.06, 0.01);
  EXPECT_EQ(receiptDots(80), 576);
  EXPECT_EQ(receiptDots(76), 576);
  EXPECT_EQ(receiptDots(58), 384);
  EXPECT_EQ(receiptMarginMm(76), 4);
  PrinterSettings settings;
  // The default paper gives 72 × 0.75 / 80 = 0.675. For 58 mm, 0.6207 equals 36 / 58, which is (58
  // − 10) × 0.75 / 58.
  EXPECT_DOUBLE_EQ(ReceiptSlip::fromSettings(settings).unit, 0.675);
  settings.paperSize = QStringLiteral("58mm");
  EXPECT_NEAR(ReceiptSlip::fromSettings(settings).unit, 0.6207, 0.0001);
  const PreparedReceipt prepared = prepareReceipt({}, settings, std::nullopt, false);
  EXPECT_EQ(prepared.dots, 384);
  // The scale is dots per point: 384 / 136.06 ≈ 2.822.
  EXPECT_NEAR(prepared.scale, 2.822, 0.001);
  EXPECT_EQ(prepared.base, 12);
  settings.fontSize = 40;
  // A font size of 40 is expected to come out as 28 units, that is 28 × (36 / 58).
  EXPECT_DOUBLE_EQ(prepareReceipt({}, settings, std::nullopt, true).base, 28 * 0.6206896551724138);
}

TEST_F(ReceiptRenderer, RowHeights) {
  // F is the base size in points and u the slip unit. Expected heights: without a slip, a gap is
  // 8/12 F, a rule 0.5 F and a divider 1.1 F. With a slip, a gap is 8 u and a rule or divider 2 u,
  // and a row scale replaces the gap or rule count. A logo row is 0 on its own.
  const double F = 12, u = kSlip80.unit;
  struct Case {
    ReceiptRow row;
    bool slip;
    double height;
  };
  const Case cases[] = {
      {rowOf(ReceiptRowKind::gap), false, F * 8 / 12},
      {rowOf(ReceiptRowKind::gap), true, 8 * u},
      {rowOf(ReceiptRowKind::gap, {}, {}, 3), true, 3 * u},
      {rowOf(ReceiptRowKind::rule), true, 2 * u},
      {rowOf(ReceiptRowKind::rule, {}, {}, 4), true, 4 * u},
      {rowOf(ReceiptRowKind::rule), false, 0.5 * F},
      {rowOf(ReceiptRowKind::divider), false, 1.1 * F},
      {rowOf(ReceiptRowKind::divider), true, 2 * u},
      {rowOf(ReceiptRowKind::logo), true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.textKey().toStdString() + (c.slip ? " slip" : ""));
    const LaidRow laid =
        layRow(c.row, std::nullopt, kW80, F, c.slip ? std::optional(kSlip80) : std::nullopt, 0);
    EXPECT_DOUBLE_EQ(laid.height, c.height);
  }
  // Text rows are whole lines at the line-height multiple of their size.
  const LaidRow text =
      layRow(rowOf(ReceiptRowKind::text, "Rina"), std::nullopt, kW80, 10, kSlip80, 1.25);
  // 10 × 1.25 = 12.5; the title below is 1.7 times the size, 10 × 1.7 × 1.15 = 19.55.
  EXPECT_DOUBLE_EQ(text.height, 12.5);
  const LaidRow title =
      layRow(rowOf(ReceiptRowKind::title, "Shapla"), std::nullopt, kW80, 10, kSlip80, 1.15);
  EXPECT_DOUBLE_EQ(title.height, 10 * 1.7 * 1.15);
  const LaidRow longText = layRow(rowOf(ReceiptRowKind::detail, QString(400, 'w')), std::nullopt,
                                  kW80, 10, kSlip80, 1.25);
  EXPECT_DOUBLE_EQ(longText.height, 6 * 12.5); // at most 6 lines, the rest cut off
}

TEST_F(ReceiptRenderer, ReceiptGapsAndQrPlacement) {
  const double u = kSlip80.unit;
  // No rows and one code: the code at 8 unit (11 when compact), then one gap.
  const QList<ReceiptQr> one{{QStringLiteral("https://x.test/i/1"), std::nullopt}};
  PaintedReceipt painted = layoutReceipt(std::nullopt, one, {}, kSlip80, 12 * u, kW80, 576 / kW80);
  // With u = 0.675: 8 u top pad, an 80 u code and a 2 u gap, 90 u in all; compact uses 11 u + 68 u
  // + 1 u.
  EXPECT_NEAR(painted.height, 8 * u + 80 * u + 2 * u, 1e-9);
  const ReceiptSlip compact{u, true};
  painted = layoutReceipt(std::nullopt, one, {}, compact, 12 * u, kW80, 576 / kW80);
  EXPECT_NEAR(painted.height, 11 * u + 68 * u + 1 * u, 1e-9);

  // Two gap rows: first at e, the break in the middle of the gap between them.
  const QList<ReceiptRow> rows{rowOf(ReceiptRowKind::gap, {}, {}, 10),
                               rowOf(ReceiptRowKind::gap, {}, {}, 20)};
  painted = layoutReceipt(std::nullopt, {}, rows, kSlip80, 12 * u, kW80, 576 / kW80);
  const double e = 2 * u;
  // Each of the three gaps is e = 2 u: before the first row, between the rows and after the last;
  // the one break falls half of e past the first row.
  EXPECT_NEAR(painted.height, e + 10 * u + e + 20 * u + e, 1e-9);
  ASSERT_EQ(painted.breaks.size(), 1);
  EXPECT_NEAR(painted.breaks[0], e + 10 * u + e / 2, 1e-9);
  // Without a slip the gap is 0.34 × base.
  painted = layoutReceipt(std::nullopt, {}, rows, std::nullopt, 12, kW80, 576 / kW80);
  // Without a slip, gap rows keep their scale as points (10 + 20 = 30), and the three spacings are
  // 0.34 × 12 each.
  EXPECT_NEAR(painted.height, 3 * 0.34 * 12 + 30, 1e-9);

  // An over-long code keeps its space: last bottom + pad + e.
  const QList<ReceiptQr> tooLong{{QString(5000, 'x'), std::nullopt}};
  painted = layoutReceipt(std::nullopt, tooLong, rows, kSlip80, 12 * u, kW80, 576 / kW80);
  // The 5000-character code is not drawn, yet its 8 u pad stays, and a second break is added
  // before it.
  EXPECT_NEAR(painted.height, e + 10 * u + e + 20 * u + 8 * u + e, 1e-9);
  EXPECT_EQ(painted.breaks.size(), 2);
}

TEST_F(ReceiptRenderer, QrSizes) {
  const QList<ReceiptQr> two{{"https://x.test/a", std::nullopt}, {"wifi", std::nullopt}};
  // The two codes share one row, so the block is as tall as one code: 80 u = 54, or 68 u = 45.9
  // when compact.
  EXPECT_NEAR(layQrBlock(two, kSlip80, kW80, 8, 2.8).height, 54, 1e-9);
  EXPECT_NEAR(layQrBlock(two, ReceiptSlip{kSlip80.unit, true}, kW80, 8, 2.8).height, 45.9, 1e-9);
  EXPECT_NEAR(layQrBlock(two, std::nullopt, kW80, 12, 2.8).height,
              std::min(0.42 * kW80, kW80 / 2 - 12), 1e-9);
  const QList<ReceiptQr> captioned{
      {"https://x.test/a", QStringLiteral("Scan for your bill & to review us")}};
  EXPECT_GT(layQrBlock(captioned, kSlip80, kW80, 8, 2.8).height, 54 + 4 * kSlip80.unit);
  EXPECT_EQ(layQrBlock({}, kSlip80, kW80, 8, 2.8).height, 0);
}

TEST_F(ReceiptRenderer, TableBreaksAndNameColumn) {
  ReceiptRow table;
  table.kind = ReceiptRowKind::table;
  table.cells = {{"Item", "Quantity", "Price", "Total"}};
  EXPECT_TRUE(layRow(table, std::nullopt, kW80, 12, kSlip80, 1.25).breaks.isEmpty());
  table.cells.append({"Tea (Large)", "2", "৳30.50", "৳61.00"});
  table.cells.append({"Bun\nLess sugar", "1", "৳10.00", "৳10.00"});
  const LaidRow laid = layRow(table, std::nullopt, kW80, 12, kSlip80, 1.25);
  ASSERT_EQ(laid.breaks.size(), 2);
  // The header is one line (+ 2 × 4 unit padding); the noted line at least two.
  const double p = 4 * kSlip80.unit, line = 12 * 1.25;
  // The header line is 12 × 1.25 = 15 points plus 4 u padding above and below; the break sits half
  // a padding below that.
  EXPECT_NEAR(laid.breaks[0], line + 2 * p + p / 2, 1e-6);
  // The "Bun\nLess sugar" name wraps onto two lines, so the last row, measured from its break, is
  // at least two lines plus padding.
  EXPECT_GE(laid.height - (laid.breaks[1] - p / 2), 2 * line + 2 * p - 1e-6);

  // Very wide number columns: the name column still gets 22 % of the width and prints.
  ReceiptRow wide = table;
  wide.cells = {{"Item", "৳1,000,000.00", "৳1,000,000.00", "৳1,000,000.00"},
                {"Biryani", "1", "2", "3"}};
  const LaidRow squeezed = layRow(wide, std::nullopt, kW80, 12, kSlip80, 1.25);
  // The image is 576 dots wide and the painter scales points to dots, so painted ink can be
  // checked in the left 20 % of the paper.
  QImage image(576, int(std::ceil(squeezed.height * 576 / kW80)),
               QImage::Format_RGBA8888_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.scale(576 / kW80, 576 / kW80);
    squeezed.paint(painter, 0);
  }
  int inkLeft = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < int(576 * 0.2); ++x) inkLeft += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(inkLeft, 20);
}

// Bengali must be drawn in Noto Sans Bengali with no glyph index 0. Shaping merges or adds glyphs,
// so the glyph count differs from the character count; bold Latin text uses Inter.
TEST_F(ReceiptRenderer, BengaliIsShaped) {
  const QString text = QStringLiteral("চিকেন বিরিয়ানি");
  QTextLayout layout(text, receiptFont(12, false));
  layout.beginLayout();
  layout.createLine().setLineWidth(1000);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  ASSERT_FALSE(runs.isEmpty());
  int glyphs = 0;
  for (const QGlyphRun &run : runs) {
    EXPECT_EQ(run.rawFont().familyName(), "Noto Sans Bengali");
    for (quint32 index : run.glyphIndexes()) EXPECT_NE(index, 0u); // no missing-glyph boxes
    glyphs += int(run.glyphIndexes().size());
  }
  // Conjuncts and vowel signs: shaping changes the glyph count.
  EXPECT_NE(glyphs, int(text.size()));
  QTextLayout latin(QStringLiteral("Total"), receiptFont(12, true));
  latin.beginLayout();
  latin.createLine().setLineWidth(1000);
  latin.endLayout();
  EXPECT_EQ(latin.glyphRuns().value(0).rawFont().familyName(), "Inter");
}

TEST_F(ReceiptRenderer, StripsOf1024Rows) {
  const double scale = 576 / kW80;
  PaintedReceipt tall;
  // 2500 dot rows at this scale: 1024-row strips give 1024, 1024 and the remaining 452, and the
  // raster is 2500 × 72 bytes.
  tall.height = 2500 / scale;
  tall.paint = [](QPainter &p, double from, double to) {
    Q_UNUSED(to);
    // Each band is painted with its own top as from, so a mark appears in the first rows of every
    // strip, while rows 10 to 1000 stay empty.
    p.fillRect(QRectF(0, from, 10, 1), Qt::black); // a mark at the top of each band
  };
  QList<std::pair<int, int>> strips;
  const QByteArray raster = renderStrips(tall, 576, scale, scale, [&](int s, int n) {
    strips.append({s, n});
  });
  EXPECT_EQ(strips, (QList<std::pair<int, int>>{{0, 1024}, {1024, 1024}, {2048, 452}}));
  EXPECT_EQ(raster.size(), 2500 * 72);
  for (int s : {0, 1024, 2048}) EXPECT_GT(inkRows(raster, 72, s, s + 2), 0) << s;
  EXPECT_EQ(inkRows(raster, 72, 10, 1000), 0);
  PaintedReceipt empty;
  empty.paint = [](QPainter &, double, double) {};
  // A receipt of zero height cannot be rendered and throws invalid_argument.
  EXPECT_THROW(renderStrips(empty, 576, scale, scale), std::invalid_argument);
}

TEST_F(ReceiptRenderer, PaintedRowsLeaveInkWhereTheyAre) {
  PrinterSettings settings;
  const QList<ReceiptRow> rows{rowOf(ReceiptRowKind::title, "Shapla", {}, 1.65),
                               rowOf(ReceiptRowKind::gap, {}, {}, 40),
                               rowOf(ReceiptRowKind::rule, {}, {}, 2)};
  const PreparedReceipt prepared = prepareReceipt(rows, settings, std::nullopt, true);
  const PaintedReceipt painted = layoutReceipt(prepared.art, {}, prepared.rows, prepared.slip,
                                               prepared.base, prepared.printable, prepared.scale);
  const QByteArray raster = renderStrips(painted, 576, prepared.scale, prepared.scale);
  const int rowsTotal = int(raster.size() / 72);
  EXPECT_EQ(rowsTotal, int(std::ceil(painted.height * prepared.scale)));
  const double u = prepared.slip->unit;
  // The title starts after a 2 u pad and is 12 u × 1.65 × 1.25 tall. The gap window skips one dot
  // row at each end so edge smoothing does not count as ink.
  const double titleBottom = 2 * u + 12 * u * 1.65 * 1.25;
  const int gapFrom = int(std::ceil((titleBottom + 2 * u) * prepared.scale)) + 1;
  const int gapTo = int((titleBottom + 4 * u + 40 * u) * prepared.scale) - 1;
  EXPECT_GT(inkRows(raster, 72, 0, int(titleBottom * prepared.scale)), 100); // the title
  EXPECT_EQ(inkRows(raster, 72, gapFrom, gapTo), 0);                         // the gap
  // The rule: full-width rows of ink.
  const int ruleRow = int((titleBottom + 2 * u + 40 * u + 2 * u + u) * prepared.scale);
  EXPECT_GE(inkRows(raster, 72, ruleRow, ruleRow + 1), 570);
}

TEST_F(ReceiptRenderer, LogoArtAndPng) {
  QImage logo(200, 100, QImage::Format_RGBA8888);
  logo.fill(QColor(40, 40, 40));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  const std::optional<LogoArt> art = makeLogoArt(png, 54, kW80, 576 / kW80);
  ASSERT_TRUE(art);
  // With 54 the scale factor is min(kW80 / 200, 0.54) = 0.54, so the image height is round(100 ×
  // 0.54 × 576 / kW80) = round(152.4) = 152 dots. The dark grey fill comes out fully black.
  EXPECT_EQ(art->image.height(), int(std::lround(100 * std::min(kW80 / 200, 0.54) * 576 / kW80)));
  EXPECT_NEAR(art->height, art->image.height() / (576 / kW80), 1e-9);
  EXPECT_EQ(qGray(art->image.pixel(5, 5)), 0);
  const std::optional<LogoArt> free = makeLogoArt(png, std::nullopt, kW80, 576 / kW80);
  ASSERT_TRUE(free);
  // Without a size, the logo height is about 0.27 of the printable width, about 55 points.
  EXPECT_NEAR(free->height, kW80 * 0.27, 1.0);
  EXPECT_FALSE(makeLogoArt(QByteArray("not an image"), 54, kW80, 2.8));

  // A logo row with a broken logo leaves no logo row.
  PrinterSettings settings;
  const QList<ReceiptRow> rows{rowOf(ReceiptRowKind::logo), rowOf(ReceiptRowKind::center, "Hi")};
  // Bytes that do not decode as an image drop the logo row, leaving only the "Hi" row.
  EXPECT_EQ(prepareReceipt(rows, settings, QByteArray("x"), true).rows.size(), 1);
  const PreparedReceipt withLogo = prepareReceipt(rows, settings, png, true);
  ASSERT_TRUE(withLogo.art);
  // The logo is limited to 80 u = 54 points high, and to 0.9 of that when compact.
  EXPECT_NEAR(withLogo.art->height, 80 * 0.675, 0.5); // the logo size limits the height
  settings.receiptCompact = true;
  EXPECT_NEAR(prepareReceipt(rows, settings, png, true).art->height, 80 * 0.9 * 0.675, 0.5);

  const auto [bytes, height] =
      receiptPng(png, {{"https://x.test/i/1", std::nullopt}}, rows, PrinterSettings{}, true);
  const QImage picture = QImage::fromData(bytes, "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 576);
  // The PNG is 576 dots wide, its height is the layout height rounded up to whole dots, and the
  // corner is white paper.
  EXPECT_EQ(picture.height(), int(std::ceil(height * 576 / kW80)));
  EXPECT_EQ(qGray(picture.pixel(0, 0)), 255);

  const auto [rowsBytes, rowsHeight] = rowsPng({rowOf(ReceiptRowKind::dish, "2x")}, kW80, 12, 2);
  const QImage rowsPicture = QImage::fromData(rowsBytes, "PNG");
  // rowsPng scales by the given factor: ceil(kW80 × 2) = 409 dots wide, and the one dish row is
  // taller than the two 0.34 × 12 spacings.
  EXPECT_EQ(rowsPicture.width(), int(std::ceil(kW80 * 2)));
  EXPECT_GT(rowsHeight, 2 * 0.34 * 12);
  EXPECT_EQ(rowsPicture.height(), int(std::ceil(rowsHeight * 2)));
}

TEST_F(ReceiptRenderer, EscposJobOfAReceipt) {
  PrinterSettings settings;
  settings.printCopies = 30;
  const QList<ReceiptRow> rows{rowOf(ReceiptRowKind::title, "Shapla"),
                               rowOf(ReceiptRowKind::divider)};
  const QByteArray job =
      escposJob(std::nullopt, true, rows, settings, true, std::nullopt, {}, true);
  const QByteArray head = QByteArray::fromHex("1b401b61001b700019fa1b700119fa1d76300048004000");
  // The job must start with these exact bytes for the first copy, which carries the pulse.
  EXPECT_TRUE(job.startsWith(head));
  // Ten copies at most, the pulse in the first only.
  EXPECT_EQ(job.count(QByteArray::fromHex("1b401b6100")), 10);
  EXPECT_EQ(job.count(QByteArray::fromHex("1b700019fa")), 1);
}

} // namespace
