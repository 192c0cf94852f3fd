/*
 * Tests the driver-page maths and output. fitDriverPage picks a pixel step and dot count from the
 * page's resolution and printable width. It derives the scale from points to rows, then splits the
 * rows into sheets of at most one printable length, cut at given break points, and sets the sheet
 * length in driver pixels. buildDriverPdf turns a 1-bit raster and such a fit into a PDF. It
 * writes one image and one content object per sheet and one page per sheet per copy, followed by a
 * byte-exact xref table. devModeFor writes the custom paper fields of a device-mode block.
 */
#include "features/printing/printing_driver_page.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kordal;

namespace {

// A thermal driver page: 80 mm paper, 72 mm printable, honouring the asked length.
DriverPage thermal(int dpi, int lengthPx) {
  // For example, at 203 dpi: paper 639, printable 575, offset (639 - 575) / 2 = 32.
  const int paper = int(std::lround(80 / 25.4 * dpi));
  const int printable = int(std::lround(72 / 25.4 * dpi));
  return DriverPage{dpi, dpi, paper, lengthPx, printable, lengthPx - 20, (paper - printable) / 2,
                    10};
}

constexpr double kPrintable = 72 * 72 / 25.4; // 204.09 points

// A printable width larger than the paper, or a negative offset, makes a page invalid, and
// fitDriverPage then gives no fit. A 0 for the height or for the 576 argument also gives none.
TEST(DriverPage, ValidityAndText) {
  const DriverPage page{203, 203, 640, 800, 576, 780, 32, 10};
  EXPECT_TRUE(page.isValid());
  EXPECT_EQ(page.bottomMargin(), 10);
  EXPECT_EQ(page.toString(), "DriverPage(203x203 dpi, paper 640x800, printable 576x780 at 32,10)");
  DriverPage wide = page;
  wide.printableWidth = 700; // larger than the paper
  EXPECT_FALSE(wide.isValid());
  EXPECT_FALSE(fitDriverPage(wide, 1000, {}, 576, 4, 300, kPrintable));
  DriverPage negative = page;
  negative.offsetY = -1;
  EXPECT_FALSE(negative.isValid());
  EXPECT_FALSE(fitDriverPage(page, 1000, {}, 576, 4, 0, kPrintable));
  EXPECT_FALSE(fitDriverPage(page, 1000, {}, 0, 4, 300, kPrintable));
}

// Length is six inches of pixels; asked is the same length in tenths of a millimetre (1524). Dots
// are the smaller of printable width / pixel step and the case's value. At 203 dpi that is 575. At
// 600 and 1200 dpi it is 1701, so 1702 never binds. For 203 dpi: rows = ceil(300 × 575 / 204.09) =
// 846, and sheetLength = 10 + 846 + max(10, 32) = 888.
TEST(DriverFit, ResolutionsAndDots) {
  struct Case {
    int dpi;
    int pixel;
    int dots;
  };
  const Case cases[] = {{203, 1, 575}, {600, 1, 1702}, {1200, 2, 1702}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dpi);
    const int length = c.dpi * 6;
    const int asked = int(std::lround(length * 254.0 / c.dpi));
    const std::optional<DriverFit> fit =
        fitDriverPage(thermal(c.dpi, length), asked, {}, 576, 4, 300, kPrintable);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->pixelX, c.pixel);
    EXPECT_EQ(fit->pixelY, c.pixel);
    // The printable width (72 mm) limits the 203-dpi case below 576.
    EXPECT_EQ(fit->dots, std::min(thermal(c.dpi, length).printableWidth / c.pixel,
                                  c.dots == 575 ? 576 : c.dots));
    EXPECT_DOUBLE_EQ(fit->scaleX, fit->dots / kPrintable);
    EXPECT_DOUBLE_EQ(fit->scaleY, fit->scaleX);
    EXPECT_EQ(fit->rows, int(std::ceil(300 * fit->scaleY)));
    ASSERT_EQ(fit->sheets.size(), 1);
    EXPECT_EQ(fit->sheets[0], qMakePair(0, fit->rows));
    const int needed = 10 + c.pixel * fit->rows + std::max(10, int(std::lround(4 / 25.4 * c.dpi)));
    EXPECT_EQ(fit->sheetLength, needed);
  }
  // A 203-dpi page with a full 576-dot printable width gives exactly 576 dots.
  const DriverPage full{203, 203, 640, 2000, 576, 1980, 32, 10};
  EXPECT_EQ(fitDriverPage(full, 2502, {}, 576, 4, 300, kPrintable)->dots, 576);
}

TEST(DriverFit, ShortReceiptGetsTheShortestSheet) {
  // 20 points need about 10 + 57 + 32 = 99 px, yet the sheet comes out at 641.
  const DriverPage page{203, 203, 640, 700, 576, 680, 32, 10};
  const std::optional<DriverFit> fit = fitDriverPage(page, 876, {}, 576, 4, 20, kPrintable);
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->sheetLength, 641); // one pixel longer than the paper is wide
}

TEST(DriverFit, FixedPaperSplitsAtBreaks) {
  // 600 dpi A4 that ignores the asked length.
  const DriverPage a4{600, 600, 4960, 7016, 4760, 6816, 100, 100};
  const double height = 2000; // points, far longer than A4
  QList<double> breaks;
  for (double y = 37; y < height; y += 37) breaks.append(y);
  const std::optional<DriverFit> fit = fitDriverPage(a4, 20000, breaks, 576, 4, height, kPrintable);
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->sheetLength, 7016);
  // The 4 mm floor at 600 dpi is 94, so the bottom margin is the page's own 100. That leaves 7016
  // - 100 - 100 = 6816 rows per sheet at pixel step 1.
  const int bottom = std::max(a4.bottomMargin(), int(std::lround(4 / 25.4 * 600)));
  const int perSheet = (7016 - 100 - bottom) / 1;
  ASSERT_GT(fit->sheets.size(), 1);
  EXPECT_EQ(fit->sheets.first().first, 0);
  EXPECT_EQ(fit->sheets.last().second, fit->rows);
  QList<int> breakRows;
  for (double y : breaks) breakRows.append(int(std::lround(y * fit->scaleY)));
  // Each sheet but the last ends on a break row and starts where the previous one ended. It is no
  // shorter than a full sheet less one 37-point break gap.
  for (qsizetype i = 0; i + 1 < fit->sheets.size(); ++i) {
    const auto [a, b] = fit->sheets[i];
    EXPECT_LE(b - a, perSheet);
    EXPECT_TRUE(breakRows.contains(b)) << b;
    EXPECT_GT(b - a, perSheet - int(std::ceil(37 * fit->scaleY)) - 1); // the last break in range
    EXPECT_EQ(fit->sheets[i + 1].first, b);
  }

  // Without breaks every sheet but the last holds exactly a sheet's rows.
  const std::optional<DriverFit> plain = fitDriverPage(a4, 20000, {}, 576, 4, height, kPrintable);
  ASSERT_TRUE(plain);
  for (qsizetype i = 0; i + 1 < plain->sheets.size(); ++i)
    EXPECT_EQ(plain->sheets[i].second - plain->sheets[i].first, perSheet);
}

TEST(DriverFit, LimitOf32767Tenths) {
  // A driver that honours any length still gets a receipt longer than 3.2767 m split.
  const int dpi = 203;
  // The 32767-tenth limit in inches (32767 / 254), times 203 dpi, floors to 26187 px.
  const int longest = int(std::floor(129.00393700787401 * dpi));
  const DriverPage page{dpi, dpi, 640, longest, 576, longest - 20, 32, 10};
  const double height = 3400 / 25.4 * 72; // 3.4 m
  // 3.4 m is about 9638 points, more rows than a 26187-px sheet holds, so the receipt takes two
  // sheets.
  const std::optional<DriverFit> fit = fitDriverPage(page, 32767, {}, 576, 4, height, kPrintable);
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->sheetLength, longest);
  EXPECT_EQ(fit->sheets.size(), 2);
  EXPECT_GE(fit->pageSizeTenthMm().second, 32766);
  EXPECT_LE(fit->pageSizeTenthMm().second, 32767);
  // A sheet that holds less than half an inch of rows gives no fit.
  const DriverPage tiny{dpi, dpi, 640, 700, 576, 80, 32, 10};
  EXPECT_FALSE(fitDriverPage(tiny, 90000, {}, 576, 4, height, kPrintable));
}

TEST(DriverFit, PageFormat) {
  DriverFit fit;
  fit.page = DriverPage{203, 203, 640, 800, 576, 780, 32, 10};
  fit.sheetLength = 1000;
  // Pixels plus 0.05 to points. For the tenths: 640.05 / 203 × 254 rounds to 801, and 1000.05 to
  // 1251.
  EXPECT_DOUBLE_EQ(fit.pageFormat().width, 640.05 * 72 / 203);
  EXPECT_DOUBLE_EQ(fit.pageFormat().height, 1000.05 * 72 / 203);
  EXPECT_EQ(fit.pageSizeTenthMm(), qMakePair(801, 1251));
  EXPECT_EQ(pointsToTenthMm(72), 254);
  EXPECT_EQ(pointsToTenthMm(80 * 72 / 25.4), 800);
}

struct PdfObject {
  int number;
  qsizetype offset;
  QByteArray dictionary;
  QByteArray stream;
};

// Each object is found by its " 0 obj\n" header, and its number is read from the start of that
// line. The dictionary is the next single line. If "stream\n" follows, /Length bytes of stream are
// taken. The search resumes after the stream, so binary stream bytes are never scanned for
// headers.
QList<PdfObject> objectsOf(const QByteArray &pdf) {
  QList<PdfObject> out;
  qsizetype at = pdf.indexOf(" 0 obj\n");
  while (at >= 0) {
    qsizetype start = pdf.lastIndexOf('\n', at) + 1;
    PdfObject o;
    o.number = pdf.mid(start, at - start).toInt();
    o.offset = start;
    // 7 is the length of " 0 obj\n"; dictEnd + 8 skips "\nstream\n".
    const qsizetype dictStart = at + 7;
    const qsizetype dictEnd = pdf.indexOf('\n', dictStart);
    o.dictionary = pdf.mid(dictStart, dictEnd - dictStart);
    if (pdf.mid(dictEnd + 1, 7) == "stream\n") {
      const qsizetype lengthAt = o.dictionary.indexOf("/Length ") + 8;
      const int length = o.dictionary.mid(lengthAt).split(' ').first().toInt();
      o.stream = pdf.mid(dictEnd + 8, length);
    }
    out.append(o);
    at = pdf.indexOf(" 0 obj\n", dictEnd + 1 + o.stream.size());
  }
  return out;
}

TEST(DriverPdf, StructureXrefAndStreams) {
  DriverFit fit;
  fit.page = DriverPage{203, 203, 640, 800, 576, 780, 32, 10};
  // 20 dots pack into ceil(20 / 8) = 3 bytes a row, so 5 rows make 15 bytes.
  fit.dots = 20; // 3 bytes a row
  fit.rows = 5;
  fit.sheetLength = 800;
  fit.sheets = {{0, 2}, {2, 4}, {4, 5}};
  const QByteArray raster = QByteArray::fromHex("a1b2c3"
                                                "d4e5f6"
                                                "0102f0"
                                                "ffee00"
                                                "123456");
  const QByteArray pdf = buildDriverPdf(fit, raster, 2);

  EXPECT_TRUE(pdf.startsWith(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")));
  EXPECT_TRUE(pdf.endsWith("\n%%EOF\n"));
  const QList<PdfObject> objects = objectsOf(pdf);
  // Catalog and pages, an image and a content object for each of 3 sheets, then 6 pages for 2
  // copies.
  ASSERT_EQ(objects.size(), 2 + 2 * 3 + 6);
  for (qsizetype i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i].number, i + 1);
  EXPECT_EQ(objects[0].dictionary, "<< /Type /Catalog /Pages 2 0 R >>");
  EXPECT_EQ(objects[1].dictionary,
            "<< /Type /Pages /Count 6 /Kids [9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>");
  // Image objects: inflated streams are the sheets' rows.
  for (int i = 0; i < 3; ++i) {
    const PdfObject &image = objects[2 + 2 * i];
    const auto [a, b] = fit.sheets[i];
    EXPECT_TRUE(image.dictionary.startsWith(QByteArray(
        "<< /Type /XObject /Subtype /Image /Width 20 /Height " + QByteArray::number(b - a) +
        " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode "
        "/Length ")));
    // qUncompress wants a 4-byte big-endian length before the zlib data, so the expected size is
    // put in front of the raw stream.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32((b - a) * 3), sized.data());
    EXPECT_EQ(qUncompress(sized + image.stream), raster.mid(a * 3, (b - a) * 3));
    EXPECT_EQ(uchar(image.stream[0]), 0x78); // zlib header
  }
  // The first sheet's content: two rows of 203-dpi pixels.
  const double px = 72.0 / 203;
  // The image is scaled to (dots - 0.5) by (rows - 0.5) pixels. It is placed at offset x + 0.25
  // px, and its top sits offset y + rows - 0.25 px below the top of the 800.05-px media box, all
  // in points.
  const QByteArray expectedContent =
      "q " + QByteArray::number((20 - 0.5) * px, 'f', 5) + " 0 0 " +
      QByteArray::number((2 - 0.5) * px, 'f', 5) + " " + QByteArray::number(32.25 * px, 'f', 5) +
      " " + QByteArray::number(800.05 * px - (10 + 2 - 0.25) * px, 'f', 5) + " cm /Im Do Q";
  EXPECT_EQ(objects[3].stream, expectedContent) << objects[3].stream.constData();
  // Pages repeat sheets 1, 2, 3, 1, 2, 3.
  for (int j = 0; j < 6; ++j) {
    const int i = j % 3;
    EXPECT_EQ(objects[8 + j].dictionary,
              QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                         QByteArray::number(640.05 * 72 / 203, 'f', 5) + " " +
                         QByteArray::number(800.05 * 72 / 203, 'f', 5) +
                         "] /Resources << /XObject << /Im " + QByteArray::number(3 + 2 * i) +
                         " 0 R >> >> /Contents " + QByteArray::number(4 + 2 * i) + " 0 R >>"));
  }
  // Cross-reference table.
  const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
  EXPECT_TRUE(pdf.contains(QByteArray("trailer\n<< /Size 15 /Root 1 0 R >>\nstartxref\n" +
                                      QByteArray::number(xref) + "\n%%EOF\n")));
  const QByteArray table = pdf.mid(xref);
  EXPECT_TRUE(table.startsWith("xref\n0 15\n0000000000 65535 f\r\n"));
  const qsizetype first = QByteArray("xref\n0 15\n").size();
  // Every entry is exactly 20 bytes ending in "\r\n". Entry 0 is the free head; entry k is object
  // k's offset, zero-padded to 10 digits.
  for (int k = 0; k <= 14; ++k) {
    const QByteArray line = table.mid(first + 20 * k, 20);
    EXPECT_TRUE(line.endsWith("\r\n"));
    if (k > 0) {
      EXPECT_EQ(line, QByteArray(QByteArray::number(objects[k - 1].offset).rightJustified(10, '0') +
                                 " 00000 n\r\n"));
    }
  }
}

// 576 dots need 72 bytes a row, so 2 rows need 144 bytes; 100 are given.
TEST(DriverPdf, ShortRasterIsRejected) {
  DriverFit fit;
  fit.page = DriverPage{203, 203, 640, 800, 576, 780, 32, 10};
  fit.dots = 576;
  fit.rows = 2;
  fit.sheetLength = 800;
  fit.sheets = {{0, 2}};
  try {
    buildDriverPdf(fit, QByteArray(100, '\0'), 1);
    ADD_FAILURE();
  } catch (const std::invalid_argument &e) {
    EXPECT_STREQ(e.what(), "100 bytes is not 72 x 2");
  }
}

// These offsets are those of the Windows DEVMODEW fields: size 68, driver extra 70, fields mask
// 72, orientation 76, paper size 78, paper length 80, paper width 82. The block is 220 bytes plus
// the extra bytes asked for. 800 by 1200 is portrait (1). 800 by 500 is landscape (2), and its
// length field then holds the longer side. Mask 15 marks those four paper fields, and paper size 0
// is left.
TEST(DevMode, CustomPaperFields) {
  auto u16 = [](const QByteArray &b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
  };
  const QByteArray portrait = devModeFor(800, 1200, 0);
  ASSERT_EQ(portrait.size(), 220);
  EXPECT_EQ(u16(portrait, 68), 220);
  EXPECT_EQ(u16(portrait, 70), 0);
  EXPECT_EQ(qFromLittleEndian<quint32>(portrait.constData() + 72), 15u);
  EXPECT_EQ(u16(portrait, 76), 1);
  EXPECT_EQ(u16(portrait, 78), 0);
  EXPECT_EQ(u16(portrait, 80), 1200);
  EXPECT_EQ(u16(portrait, 82), 800);
  const QByteArray landscape = devModeFor(800, 500, 36);
  ASSERT_EQ(landscape.size(), 256);
  EXPECT_EQ(u16(landscape, 70), 36);
  EXPECT_EQ(u16(landscape, 76), 2);
  EXPECT_EQ(u16(landscape, 80), 800);
  EXPECT_EQ(u16(landscape, 82), 500);
  // Clearing those 16 bytes leaves the whole block zero, extra bytes included, so nothing else is
  // written.
  QByteArray cleared = landscape;
  cleared.replace(68, 16, QByteArray(16, '\0'));
  EXPECT_EQ(cleared, QByteArray(256, '\0'));
}

} // namespace
