/*
 * Checks the ESC/POS byte builders and the image steps that feed them. escposRasterJob is checked
 * byte for byte: a 5-byte init and justification prefix, raster bands of at most 64 rows, each
 * with a 4-byte header then width and row count as low and high bytes, then a feed and an optional
 * cut, repeated once per copy. packMonochrome turns RGBA into one bit per pixel with padded rows,
 * and ditherLogo turns RGBA into pure black and white. Each builder is also checked to reject
 * input whose size does not match the stated dimensions, with the exact message text.
 */
#include "features/printing/printing_escpos.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kordal;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Repeats one RGBA pixel count times, 4 bytes each, so image sizes in the tests are always count ×
// 4.
QByteArray pixels(int count, uchar r, uchar g, uchar b, uchar a) {
  QByteArray out;
  for (int i = 0; i < count; ++i)
    out.append(char(r)).append(char(g)).append(char(b)).append(char(a));
  return out;
}

TEST(EscposRasterJob, BandsOf64RowsWithHeaders) {
  // 130 rows of 72 bytes split as 64 + 64 + 2, so the last band is short; filling with i % 251
  // makes rows differ, so a band taken from the wrong offset would not match.
  QByteArray raster(130 * 72, '\0');
  for (int i = 0; i < raster.size(); ++i) raster[i] = char(i % 251);
  const QByteArray job = escposRasterJob(raster, 72, 1, true, false);
  QByteArray expected = hex("1b401b6100");
  int row = 0;
  for (int band : {64, 64, 2}) {
    // The row count is written as a low byte then a zero high byte; width 72 gives the low byte
    // 0x48 and the high byte 0x00.
    expected += hex("1d76300048 00") + char(band) + '\0';
    expected += raster.mid(row * 72, band * 72);
    row += band;
  }
  // With the cut on, the tail is escFeed(2) followed by the cut bytes, where the cut-less job
  // below ends with escFeed(4).
  expected += hex("1b64021d564200");
  EXPECT_EQ(job, expected);
  EXPECT_EQ(job.mid(5, 8), hex("1d76300048004000"));
  EXPECT_EQ(job.right(7), hex("1b64021d564200"));
}

TEST(EscposRasterJob, CopiesCutAndDrawer) {
  const QByteArray raster(2 * 48, '\x0f');
  const QByteArray one = escposRasterJob(raster, 48, 1, false, false);
  EXPECT_EQ(one, hex("1b401b6100") + hex("1d76300030000200") + raster + hex("1b6404"));
  // Copy counts of zero or below are treated as one copy.
  EXPECT_EQ(escposRasterJob(raster, 48, 0, false, false), one);
  EXPECT_EQ(escposRasterJob(raster, 48, -2, false, false), one);

  const QByteArray cut = escposRasterJob(raster, 48, 1, true, false);
  // Each copy repeats the whole job, init prefix included, not just the bands.
  EXPECT_EQ(escposRasterJob(raster, 48, 3, true, false), cut + cut + cut);

  const QByteArray pulse = hex("1b700019fa1b700119fa");
  // The drawer pulse sits right after the 5-byte prefix of the first copy only; the second copy is
  // a plain cut job, and 0 copies still gets the pulse once.
  EXPECT_EQ(escposRasterJob(raster, 48, 1, true, true), cut.left(5) + pulse + cut.mid(5));
  EXPECT_EQ(escposRasterJob(raster, 48, 2, true, true), cut.left(5) + pulse + cut.mid(5) + cut);
  EXPECT_EQ(escposRasterJob(raster, 48, 0, true, true), cut.left(5) + pulse + cut.mid(5));

  // No rows: init, justification and the feed only.
  EXPECT_EQ(escposRasterJob(QByteArray(), 72, 1, false, false), hex("1b401b61001b6404"));
  EXPECT_EQ(escFeed(4), hex("1b6404"));
  EXPECT_EQ(cashDrawerPulse(), pulse);
}

TEST(EscposRasterJob, WideRowsUseTheHighWidthByte) {
  const QByteArray job = escposRasterJob(QByteArray(300, '\0'), 300, 1, false, false);
  // Width 300 is 0x012c, so the low byte 0x2c comes before the high byte 0x01; the single row
  // gives the count 0x01, 0x00.
  EXPECT_EQ(job.mid(5, 8), hex("1d7630002c010100"));
}

TEST(EscposRasterJob, Rejections) {
  struct Case {
    int length;
    int width;
    const char *message;
  };
  // 100 bytes is not a multiple of 48; widths of 0 or below are rejected even for an empty raster,
  // and the message must match exactly.
  const Case cases[] = {{100, 48, "100 bytes is not rows of 48"},
                        {100, 0, "100 bytes is not rows of 0"},
                        {0, -1, "0 bytes is not rows of -1"}};
  for (const Case &c : cases) {
    try {
      escposRasterJob(QByteArray(c.length, '\0'), c.width, 1, true, false);
      ADD_FAILURE() << c.message;
    } catch (const std::invalid_argument &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(PackMonochrome, ThresholdsAndAlpha) {
  struct Case {
    uchar r, g, b, a;
    bool dot;
  };
  // The opaque greys sit either side of a cut at 160 (159 is a dot, 160 is not); black at alpha
  // 128 reads as 127 over white and gives a dot, at alpha 60 it reads as 195 and gives none.
  const Case cases[] = {{159, 159, 159, 255, true}, {160, 160, 160, 255, false},
                        {0, 0, 0, 128, true},       {0, 0, 0, 60, false},
                        {0, 0, 0, 0, false},        {255, 0, 0, 255, true},    // grey 76
                        {0, 255, 0, 255, true},     {0, 255, 100, 255, false}, // grey 149, 161
                        {255, 255, 0, 255, false},  {0, 0, 255, 255, true},
                        {100, 100, 100, 200, true}, {100, 100, 100, 150, false}}; // V 133, 163
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a));
    const QByteArray packed = packMonochrome(pixels(1, c.r, c.g, c.b, c.a), 1, 1);
    ASSERT_EQ(packed.size(), 1);
    // A one-pixel row pads to one byte with that pixel in bit 7, so only the top bit is compared.
    EXPECT_EQ((uchar(packed[0]) & 0x80) != 0, c.dot);
  }
  EXPECT_EQ(packMonochrome(pixels(1, 0, 0, 0, 128), 1, 1), hex("80"));
  EXPECT_EQ(packMonochrome(pixels(1, 0, 0, 0, 60), 1, 1), hex("00"));
}

TEST(PackMonochrome, BitOrderAndRowPadding) {
  // 10 × 2: row 0 dark at x = 0, 7, 8, 9; row 1 dark at x = 1.
  QByteArray rgba = pixels(20, 255, 255, 255, 255);
  // Row 0 packs x = 0 and 7 into 0x80 | 0x01 = 0x81 and x = 8, 9 into 0xc0; row 1 has x = 1 as
  // 0x40 plus a zero padding byte, most significant bit first.
  for (int x : {0, 7, 8, 9}) rgba.replace(x * 4, 4, pixels(1, 0, 0, 0, 255));
  rgba.replace((10 + 1) * 4, 4, pixels(1, 0, 0, 0, 255));
  EXPECT_EQ(packMonochrome(rgba, 10, 2), hex("81c0"
                                             "4000"));
  // Four pixels pad to one byte per row, so four rows give four bytes, and fully transparent
  // pixels leave no dots.
  EXPECT_EQ(packMonochrome(pixels(16, 0, 0, 0, 0), 4, 4), QByteArray(4, '\0'));
}

TEST(PackMonochrome, Rejections) {
  // 15 bytes is one short of 2 × 2 × 4, and zero width or negative height fail even though 16
  // would fit some shape.
  for (auto [length, w, h] : {std::tuple{15, 2, 2}, std::tuple{16, 0, 4}, std::tuple{16, 2, -1}}) {
    try {
      packMonochrome(QByteArray(length, '\0'), w, h);
      ADD_FAILURE();
    } catch (const std::invalid_argument &e) {
      EXPECT_EQ(std::string(e.what()), "image is " + std::to_string(length) + " bytes, not " +
                                           std::to_string(w) + " x " + std::to_string(h) + " RGBA");
    }
  }
  EXPECT_THROW(ditherLogo(QByteArray(3, '\0'), 1, 1), std::invalid_argument);
}

// Reads only the red byte of each pixel; the loop below separately checks that green matches red.
int blackCount(const QByteArray &rgba) {
  int n = 0;
  for (int i = 0; i < rgba.size(); i += 4) n += rgba[i] == 0;
  return n;
}

TEST(DitherLogo, WhiteDarkAndGrey) {
  const int w = 16, h = 16;
  const QByteArray white = ditherLogo(pixels(w * h, 255, 255, 255, 255), w, h);
  EXPECT_EQ(white, pixels(w * h, 255, 255, 255, 255));
  // Transparent input comes out opaque white, not transparent.
  EXPECT_EQ(ditherLogo(pixels(w * h, 0, 0, 0, 0), w, h),
            pixels(w * h, 255, 255, 255, 255)); // clear = white
  // Both 70 and 20 turn fully black, with no scattered white dots.
  EXPECT_EQ(ditherLogo(pixels(w * h, 70, 70, 70, 255), w, h), pixels(w * h, 0, 0, 0, 255));
  EXPECT_EQ(ditherLogo(pixels(w * h, 20, 20, 20, 255), w, h), pixels(w * h, 0, 0, 0, 255));

  const QByteArray grey = ditherLogo(pixels(w * h, 135, 135, 135, 255), w, h);
  for (int i = 0; i < grey.size(); i += 4) {
    ASSERT_TRUE(uchar(grey[i]) == 0 || uchar(grey[i]) == 255);
    ASSERT_EQ(grey[i], grey[i + 1]);
    ASSERT_EQ(uchar(grey[i + 3]), 255);
  }
  // L = 135 stretches to 127.5: about half of the pixels are black.
  const int black = blackCount(grey);
  // Half of 256 pixels is 128; the ±20 band allows for error diffusion patterns.
  EXPECT_GT(black, w * h / 2 - 20);
  EXPECT_LT(black, w * h / 2 + 20);
  // Raster order, no serpentine: the first pixel (127.5 < 128) is black, its right neighbour white.
  EXPECT_EQ(uchar(grey[0]), 0);
  EXPECT_EQ(uchar(grey[4]), 255);
}

} // namespace
