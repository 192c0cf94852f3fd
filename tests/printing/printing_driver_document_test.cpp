/*
 * Tests buildDriverDocument. When its query returns a page, it sends an 800 width and a length of
 * at most 32767, in tenths of a millimetre. It then builds a raster PDF with one page per sheet
 * per copy, sized to the driver's paper. When there is no query, it throws, or the queue name is
 * blank, the PDF has plain pages 80 mm wide and no raster image. It also tests queueDriverQuery
 * against a page source that blocks: the query gives up at printCallLimits().pageQuery and returns
 * no page, while a source that answers gets its page through.
 */
#include "features/printing/printing_driver_document.h"

#include "features/printing/printing_system_printers.h"
#include "support/task_wait.h"
#include "ui/ui_theme.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace kordal;

namespace {

struct Asked {
  // Every (width, length) pair a query was asked for, in order.
  QList<std::pair<int, int>> sizes;
};

// A thermal driver at 203 dpi on 80 mm paper that honours the asked length.
QCoro::Task<std::optional<DriverPage>> thermalPage(std::shared_ptr<Asked> asked, int width,
                                                   int length) {
  asked->sizes.append({width, length});
  // Tenths of a millimetre to 203-dpi pixels, with 254 tenths to the inch. For example, 1200
  // becomes 959.
  const int height = int(std::lround(length * 203 / 254.0));
  // Fields in toString order: dpi x and y, paper width and height, printable width and height,
  // offset x and y.
  co_return DriverPage{203, 203, 640, height, 576, height - 20, 32, 10};
}

QCoro::Task<std::optional<DriverPage>> failingPage(int, int) {
  // Throws before any co_return, so the exception comes out of the awaited task.
  throw std::runtime_error("driver gone");
  co_return std::nullopt;
}

// The page objects of a PDF: "/Type /Page" not followed by "s".
int pageCount(const QByteArray &pdf) {
  // The lookahead (?!s) skips the single "/Type /Pages" tree object.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
  return int(QString::fromLatin1(pdf).count(page));
}

class DriverDocumentTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { registerEmbeddedFonts(); }
  QList<ReceiptRow> rows() const {
    ReceiptData data;
    data.createdAt = QDateTime(QDate(2025, 6, 1), QTime(13, 5));
    data.orderNumber = QStringLiteral("7");
    return buildReceiptRows(std::nullopt, false, data, "Shapla", settings, 5);
  }
  PrinterSettings settings;
};

TEST_F(DriverDocumentTest, DriverPageCarriesTheRaster) {
  auto asked = std::make_shared<Asked>();
  DriverQuery query = [asked](int w, int l) { return thermalPage(asked, w, l); };
  const DriverDocument doc =
      kordal::testing::runSync(buildDriverDocument(rows(), settings, 2, query, {}, {}, true));
  ASSERT_FALSE(asked->sizes.isEmpty());
  // 800 tenths is 80 mm.
  EXPECT_EQ(asked->sizes.first().first, 800);
  EXPECT_LE(asked->sizes.first().second, 32767);
  EXPECT_TRUE(doc.first.startsWith("%PDF-1.4\n"));
  // Two copies of one sheet: catalog 1, pages 2, image 3, content 4, then page objects 5 and 6.
  EXPECT_TRUE(doc.first.contains("/Count 2 /Kids [5 0 R 6 0 R]"));
  // Paper width 640 px plus 0.05, at 203 dpi, in points. The image is 576 dots wide, the printable
  // width.
  EXPECT_NEAR(doc.second.width, 640.05 * 72 / 203, 1e-9);
  EXPECT_TRUE(doc.first.contains("/Width 576 "));
}

TEST_F(DriverDocumentTest, FallsBackToPlainPages) {
  struct Case {
    DriverQuery query;
    const char *name;
  };
  const Case cases[] = {
      {DriverQuery{}, "no query"},
      {DriverQuery([](int w, int l) { return failingPage(w, l); }), "query fails"},
      {queueDriverQuery(QStringLiteral("  ")), "blank queue"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DriverDocument doc =
        kordal::testing::runSync(buildDriverDocument(rows(), settings, 3, c.query, {}, {}, true));
    EXPECT_TRUE(doc.first.startsWith("%PDF"));
    // "/Decode [1 0]" appears only on raster images, so its absence means plain pages.
    EXPECT_FALSE(doc.first.contains("/Decode [1 0]"));
    EXPECT_EQ(pageCount(doc.first), 3);
    EXPECT_NEAR(doc.second.width, 80 * 72 / 25.4, 1e-9);
    // Taller than the two 4 mm margins alone, so the rows are drawn.
    EXPECT_GT(doc.second.height, 2 * 4 * 72 / 25.4 + 1);
  }
  // Kitchen tickets (no slip, no QR) use the rows picture; copies default to the settings'.
  settings.printCopies = 14;
  const DriverDocument ticket = kordal::testing::runSync(buildDriverDocument(rows(), settings));
  EXPECT_EQ(pageCount(ticket.first), 10);
}

// pageQuery is lowered to 300 ms. The test holds the gate, so the "Hung" source blocks on
// lock_guard until hold.unlock. The query must return nullopt after about 300 ms, not wait for the
// source. asked == 2 shows that both calls reached the source. The blocked call is released at the
// end, and the source and limits are restored.
TEST(DriverPageQuery, AHungDriverGivesNoPageAtTheLimitAndAnAnsweringOneItsPage) {
  EXPECT_EQ(PrintCallLimits{}.pageQuery, std::chrono::milliseconds(8000));
  const PrintCallLimits saved = printCallLimits();
  printCallLimits().pageQuery = std::chrono::milliseconds(300);
  auto gate = std::make_shared<std::mutex>();
  auto asked = std::make_shared<std::atomic<int>>(0);
  std::unique_lock hold(*gate);
  setDriverPageSource(
      [gate, asked](const QString &queue, int, int length) -> std::optional<DriverPage> {
        ++*asked;
        if (queue == QLatin1String("Hung")) {
          std::lock_guard wait(*gate); // until the test opens the gate
        }
        return DriverPage{203, 203, 640, length, 576, length - 20, 32, 10};
      });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(kordal::testing::runSync(queueDriverQuery(QStringLiteral("Hung"))(800, 1200)),
            std::nullopt);
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_LT(clock.elapsed(), 3000);
  const std::optional<DriverPage> page =
      kordal::testing::runSync(queueDriverQuery(QStringLiteral("Thermal"))(800, 1200));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->paperHeight, 1200);
  EXPECT_EQ(asked->load(), 2);
  hold.unlock();
  setDriverPageSource({});
  printCallLimits() = saved;
}

} // namespace
