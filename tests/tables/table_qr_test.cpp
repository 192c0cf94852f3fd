/*
 * Checks the table QR model functions without a window: the ordering link builder, the card file
 * slug, the QR module rectangles, the rendered card image and its PNG, the sheet box layout and
 * QrView's caching. A QR output is checked by drawing it into a white image with a margin and
 * decoding it back to the original link.
 */
#include "features/tables/model/table_qr_model.h"
#include "features/tables/table_qr.h"
#include "support/qr_decode.h"
#include "support/task_run.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace kordal;
using kordal::testing::decodeQrImage;

namespace {

// Parses a JSON literal into a table row for the functions under test.
Json qrTable(const char *json) { return parseJson(std::string_view(json)); }

const QString kDomain = QStringLiteral("shop.example.test");

// Dark pixels (any channel below 128) inside a band of rows.
int darkPixels(const QImage &image, int top, int bottom) {
  int count = 0;
  // Rows are clamped to the image, and `bottom` is exclusive.
  for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++count;
  return count;
}

// The trimmed subdomain is used only when it is a DNS label: 1 to 63 ASCII letters, digits or
// hyphens, not starting or ending with a hyphen. Anything else, including dots, slashes, Bengali
// or 64 characters, gives "app". A row without an id links to table=0.
TEST(TableOrderingUrl, UsesOnlyADnsLabelAsSubdomain) {
  const QString l63(63, u'a'), l64(64, u'a');
  const struct {
    QString subdomain;
    QString host;
  } cases[] = {
      {"", "app"},          {"  ", "app"},  {" demo ", "demo"},
      {"Demo-1", "Demo-1"}, {"-x", "app"},  {"x-", "app"},
      {"a.b", "app"},       {"x/#", "app"}, {"x.evil.example/#", "app"},
      {l63, l63},           {l64, "app"},   {QStringLiteral("ঢাকা"), "app"},
  };
  const Json table = qrTable(R"({"id": 17, "tableNumber": "T1"})");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.subdomain.toStdString());
    EXPECT_EQ(tableOrderingUrl(c.subdomain, table, kDomain),
              "https://" + c.host + ".shop.example.test/menu-items?table=17");
  }
  EXPECT_EQ(tableOrderingUrl("demo", qrTable("{}"), kDomain),
            "https://demo.shop.example.test/menu-items?table=0");
}

// Runs of ASCII letters, digits, "_" and "-" are kept, with one hyphen between runs and none at
// the ends. "Café 3" gives "Caf-3" and "--A--" gives "A". A value with no such characters, or a
// blank name, falls back to the id, as in "table-9-qr.png".
TEST(TableQrFileSlug, KeepsAsciiRunsAndFallsBackToTheId) {
  const struct {
    const char *row;
    const char *file;
  } cases[] = {
      {R"({"id": 17})", "table-17-qr.png"},
      {R"({"id": 17, "name": "  "})", "table-17-qr.png"},
      {R"({"id": 9, "tableNumber": "টেবিল ১২"})", "table-9-qr.png"},
      {R"({"id": 3, "tableNumber": "T 1"})", "table-T-1-qr.png"},
      {R"({"id": 4, "tableNumber": "--A--"})", "table-A-qr.png"},
      {R"({"id": 5, "name": "Roof / Bar #2"})", "table-Roof-Bar-2-qr.png"},
      {R"({"id": 6, "tableNumber": "v_i-p"})", "table-v_i-p-qr.png"},
      {R"({"id": 7, "tableNumber": "Café 3"})", "table-Caf-3-qr.png"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(qrCardFileName(qrTable(c.row)), c.file);
  }
}

// The rectangles fill a 290-unit square and are shifted 55 px into a 400 px white image, leaving a
// margin for the decoder.
TEST(TableQrCode, RectanglesDecodeBackToTheLink) {
  const QString link = QStringLiteral("https://demo.shop.example.test/menu-items?table=17");
  const QList<QRectF> rects = qrModuleRects(link, 290);
  ASSERT_FALSE(rects.isEmpty());
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QRectF &r : rects) p.drawRect(r.translated(55, 55));
  p.end();
  EXPECT_EQ(decodeQrImage(image), std::vector<QByteArray>{link.toUtf8()});
}

TEST(TableQrCode, LevelLAtTheSmallestVersionWithRunsMerged) {
  // 60 bytes: more than version 3 holds at level L (53), so version 4 with 33 modules.
  const QString link =
      QStringLiteral("https://abcdefghijk.shop.example.test/menu-items?table=12345");
  ASSERT_EQ(link.size(), 60);
  const double side = 330;
  const QList<QRectF> rects = qrModuleRects(link, side);
  ASSERT_FALSE(rects.isEmpty());
  // A 330 side over 33 modules gives 10 units per module.
  const double module = side / 33;
  for (const QRectF &r : rects) EXPECT_DOUBLE_EQ(r.height(), module);
  // Row 0: the two finder patterns are runs of exactly seven dark modules at both ends.
  QList<QRectF> top;
  for (const QRectF &r : rects)
    if (r.top() == 0) top.append(r);
  ASSERT_GE(top.size(), 2);
  EXPECT_DOUBLE_EQ(top.front().left(), 0);
  EXPECT_DOUBLE_EQ(top.front().width(), 7 * module);
  // The right finder pattern starts at column 33 − 7 = 26.
  EXPECT_DOUBLE_EQ(top.back().left(), 26 * module);
  EXPECT_DOUBLE_EQ(top.back().width(), 7 * module);
  // Runs are maximal: no rectangle starts where the one before it in its row ends.
  for (qsizetype i = 1; i < rects.size(); ++i) {
    if (rects[i].top() == rects[i - 1].top()) {
      // Each rectangle starts more than half a module past the previous one's right edge, so
      // adjacent dark modules must have been merged.
      EXPECT_GT(rects[i].left(), rects[i - 1].right() + module / 2);
    }
  }
  // 50 bytes fit version 3 (29 modules) at level L only; level M would need version 4.
  const QString shorter = QStringLiteral("https://abc.shop.example.test/menu-items?table=123");
  ASSERT_EQ(shorter.size(), 50);
  // A 290 side giving a module height of 10 means 29 modules, which is version 3.
  EXPECT_DOUBLE_EQ(qrModuleRects(shorter, 290).front().height(), 10);
  // Data too long for any version yields no rectangles.
  EXPECT_TRUE(qrModuleRects(QString(3000, u'x'), side).isEmpty());
}

// The card stays 840 px wide whatever its text, grows taller when the title or link wraps, and
// throws for a link too long to encode.
TEST(TableQrCard, IsAlways840WideAndGrowsWithWrappedText) {
  const QString link = QStringLiteral("https://demo.shop.example.test/menu-items?table=17");
  const QImage plain = renderTableQrCardImage("T1", "Scan to order", link);
  EXPECT_EQ(plain.width(), 840);
  // 28 + 4 + 16 + 364 + 12 + 28 = 452 beside the three text heights.
  EXPECT_GT(plain.height(), 2 * 452);
  const QImage longTitle = renderTableQrCardImage(
      "Family corner by the big window near the garden door", "Scan to order", link);
  EXPECT_EQ(longTitle.width(), 840);
  EXPECT_GT(longTitle.height(), plain.height() + 40);
  const QImage longLink =
      renderTableQrCardImage("T1", "Scan to order", link + "&x=" + QString(120, u'q'));
  EXPECT_EQ(longLink.width(), 840);
  EXPECT_GT(longLink.height(), plain.height());
  // The code on the card scans back to the link.
  QImage padded(plain.width() + 200, plain.height() + 200, QImage::Format_RGB32);
  padded.fill(Qt::white);
  QPainter p(&padded);
  p.drawImage(100, 100, plain);
  p.end();
  EXPECT_EQ(decodeQrImage(padded), std::vector<QByteArray>{link.toUtf8()});
  EXPECT_THROW(renderTableQrCardImage("T1", "", QString(3000, u'x')), std::runtime_error);
}

TEST(TableQrCard, BengaliTitleDrawsInk) {
  const QString link = QStringLiteral("https://demo.shop.example.test/menu-items?table=17");
  const QImage bengali = renderTableQrCardImage(QStringLiteral("টেবিল ১"), "", link);
  const QImage blank = renderTableQrCardImage(QString(), "", link);
  // The title band: 28 px down, at ratio 2.
  EXPECT_GT(bengali.height(), blank.height());
  // At ratio 2 the band runs from row 56 to row 116; more than 200 dark pixels there shows the
  // Bengali glyphs were drawn.
  EXPECT_GT(darkPixels(bengali, 56, 56 + 60), 200);
}

TEST(TableQrCard, PngBytesDecodeAsThePicture) {
  const QString link = QStringLiteral("https://demo.shop.example.test/menu-items?table=17");
  // The async PNG, run to completion, decodes to an image the size of the synchronous render.
  QCoro::Task<QByteArray> task = renderTableQrCard("T1", "Scan to order", link);
  const QByteArray png = kordal::tasks::runSync(task);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  EXPECT_EQ(image.size(), renderTableQrCardImage("T1", "Scan to order", link).size());
}

// Boxes start at a 24-point margin, are 136.63 wide with 12-point gaps, three to a row. Pictures
// sit 8 points inside their box and keep the card's 840:1100 aspect. The thirteenth box starts
// page 1 at the margin, and every box ends at least 24 points above the A4 height of 841.89.
TEST(TableQrSheet, BoxesFlowThreeARowThenANewPage) {
  const QSizeF card(840, 1100);
  QList<QrCardBox> one = qrCardBoxes({card});
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].page, 0);
  EXPECT_DOUBLE_EQ(one[0].box.left(), 24);
  EXPECT_DOUBLE_EQ(one[0].box.top(), 24);
  EXPECT_DOUBLE_EQ(one[0].box.width(), 136.63);
  EXPECT_DOUBLE_EQ(one[0].picture.left(), 32);
  EXPECT_DOUBLE_EQ(one[0].picture.width(), 136.63 - 16);
  EXPECT_NEAR(one[0].picture.height(), (136.63 - 16) * 1100 / 840, 1e-9);

  const QList<QrCardBox> thirteen = qrCardBoxes(QList<QSizeF>(13, card));
  ASSERT_EQ(thirteen.size(), 13);
  EXPECT_DOUBLE_EQ(thirteen[1].box.left(), 24 + 136.63 + 12);
  EXPECT_DOUBLE_EQ(thirteen[2].box.left(), 24 + 2 * (136.63 + 12));
  EXPECT_DOUBLE_EQ(thirteen[3].box.left(), 24);
  EXPECT_DOUBLE_EQ(thirteen[3].box.top(), 24 + thirteen[0].box.height() + 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(thirteen[i].page, 0) << i;
  EXPECT_EQ(thirteen[12].page, 1);
  EXPECT_DOUBLE_EQ(thirteen[12].box.topLeft().x(), 24);
  EXPECT_DOUBLE_EQ(thirteen[12].box.topLeft().y(), 24);
  for (const QrCardBox &b : thirteen) EXPECT_LE(b.box.bottom(), 841.89 - 24);
}

// QrView is 220×220 and named "table-qr-image". layoutCount rises only when the data changes: a
// second grab or setting the same data reuses the layout, while a new link lays out again and
// draws a different picture.
TEST(TableQrView, RecomputesOnlyForNewData) {
  QrView view(QStringLiteral("https://a.shop.example.test/menu-items?table=1"));
  EXPECT_EQ(view.size(), QSize(220, 220));
  EXPECT_EQ(view.objectName(), "table-qr-image");
  const QImage first = view.grab().toImage();
  view.grab();
  EXPECT_EQ(view.layoutCount(), 1);
  view.setData(view.data());
  view.grab();
  EXPECT_EQ(view.layoutCount(), 1);
  view.setData(QStringLiteral("https://b.shop.example.test/menu-items?table=2"));
  const QImage second = view.grab().toImage();
  EXPECT_EQ(view.layoutCount(), 2);
  EXPECT_NE(first, second);
}

} // namespace
