// The report figures on the page: the grid's columns and tile height by width and text scale,
// the tones, the notice card, and the sales report in Bengali with a sheet past 300 rows on the
// screen and whole in the CSV.
#include "core/clock.h"
#include "data/export_files.h"
#include "features/reports/report_figures.h"
#include "features/reports/report_icons.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

// Gives count figures, each labelled and valued by its index, so tiles can be matched to their
// order.
std::vector<ReportStat> statsOf(int count) {
  std::vector<ReportStat> stats;
  for (int i = 0; i < count; ++i)
    stats.push_back({QStringLiteral("Figure %1").arg(i), QString::number(i)});
  return stats;
}

class ReportFiguresTest : public StateTest {};

TEST_F(ReportFiguresTest, TheGridsColumnsAndTileHeightFollowWidthAndTextScale) {
  const struct {
    int width;
    double scale;
    int figures;
    int columns;
    int tileHeight;
  } cases[] = {
      {1000, 1.0, 5, 5, 102}, // 1000 / 210 = 4.76
      {1000, 1.0, 1, 5, 102}, // one figure takes one column of five
      {300, 1.0, 1, 2, 102},  // never fewer than two
      {3000, 1.0, 9, 8, 102}, // never more than eight
      {1000, 1.3, 5, 4, 132}, // tiles of 273 × 132.6
  };
  for (const auto &c : cases) {
    QWidget window;
    window.setProperty(kTextScaleProperty, c.scale);
    window.resize(c.width, 600);
    auto *grid = new ReportStatGrid(statsOf(c.figures), &window);
    grid->setGeometry(0, 0, c.width, grid->heightForWidth(c.width));
    window.show();
    ASSERT_EQ(grid->tiles().size(), c.figures);
    // Laid out: the last tile stands on the last row.
    const int lastTop = ((c.figures - 1) / c.columns) * (c.tileHeight + 10);
    EXPECT_TRUE(waitUntil([&] {
      return grid->columns() == c.columns && grid->tiles().back()->y() == lastTop;
    })) << c.width
        << " " << c.scale << " columns " << grid->columns();
    // The grid takes exactly the height of its rows.
    const int rows = (c.figures + c.columns - 1) / c.columns;
    EXPECT_EQ(grid->heightForWidth(c.width), rows * c.tileHeight + (rows - 1) * 10);
    for (ReportStatTile *tile : grid->tiles()) EXPECT_EQ(tile->height(), c.tileHeight);
    // The tiles follow the figures' order row by row, each one column wide.
    const int columnWidth = (c.width - 10 * (c.columns - 1)) / c.columns;
    for (int i = 0; i < c.figures; ++i) {
      ReportStatTile *tile = grid->tiles()[i];
      EXPECT_NEAR(tile->width(), columnWidth, 2) << i;
      EXPECT_EQ(tile->y(), (i / c.columns) * (c.tileHeight + 10)) << i;
    }
  }
}

TEST_F(ReportFiguresTest, TonesColourTheValueAndAHintIsAThirdLine) {
  const struct {
    std::optional<QColor> tone;
    const char *ink;
  } cases[] = {{ReportTone::profit, "tone-success"},
               {ReportTone::outstanding, "tone-warning"},
               {ReportTone::shortfall, "tone-danger"}};
  for (const auto &c : cases) {
    // No hint is given here, so the tile must have no hint label.
    ReportStatTile tile(
        {QStringLiteral("Net profit"), QStringLiteral("৳1,235"), std::nullopt, c.tone});
    auto *value = tile.findChild<ElidedLabel *>(QStringLiteral("report-stat-value"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->property("kordalInk").toString(), QString::fromLatin1(c.ink));
    EXPECT_FALSE(tile.findChild<ElidedLabel *>(QStringLiteral("report-stat-hint")));
  }
  ReportStatTile plain({QStringLiteral("Orders"), QStringLiteral("4"), QStringLiteral("Paid")});
  // Without a tone the value's ink is not one of the tone inks.
  EXPECT_FALSE(plain.findChild<ElidedLabel *>(QStringLiteral("report-stat-value"))
                   ->property("kordalInk")
                   .toString()
                   .startsWith(QStringLiteral("tone-")));
  auto *hint = plain.findChild<ElidedLabel *>(QStringLiteral("report-stat-hint"));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text(), QStringLiteral("Paid"));
}

TEST_F(ReportFiguresTest, TheNoticeCardShowsTitleAndMessageAsPlainText) {
  // The title holds markup that must be shown as it stands, not rendered.
  ReportNoticeCard card({QIcon(), QStringLiteral("<b>No covers</b>"),
                         QStringLiteral("Record guests on dine-in bills.")});
  auto *title = card.findChild<QLabel *>(QStringLiteral("report-notice-title"));
  auto *message = card.findChild<QLabel *>(QStringLiteral("report-notice-message"));
  ASSERT_TRUE(title && message);
  EXPECT_EQ(title->text(), QStringLiteral("<b>No covers</b>"));
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(message->text(), QStringLiteral("Record guests on dine-in bills."));
  EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
}

// Every report has a drawing of its own: none is blank, and two reports share one only when
// the catalogue gives them the same icon.
TEST_F(ReportFiguresTest, EveryReportIconIsADrawingOfItsOwn) {
  // Maps each drawing's raw pixel bytes to the first icon that drew it.
  QHash<QByteArray, ReportIcon> seen;
  for (const ReportDefinition &report : reportCatalogue()) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      paintReportIcon(painter, report.icon, QRectF(0, 0, 24, 24), Qt::black);
    }
    // Counts pixels with any alpha; more than 20 means something was drawn.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(inked, 20) << report.id.toStdString();
    const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()),
                           int(image.sizeInBytes()));
    // The same pixels are allowed only when the catalogue gives the same icon.
    if (seen.contains(bytes)) {
      EXPECT_EQ(seen.value(bytes), report.icon) << report.id.toStdString();
    }
    seen.insert(bytes, report.icon);
  }
}

// The sales page in Bengali with 350 top items: the tiles in Bengali, 300 rows on screen with
// the count under them, and every row in the CSV with raw figures.
TEST_F(ReportFiguresTest, TheBengaliSalesPageShowsItsTilesAndExportsEveryRow) {
  // The clock is fixed at 15 June, which names the export file as the period from the 1st to the
  // 15th.
  Clock::setOverride([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
  signIn(fake::kAdminEmail);
  // Switches the app to Bengali so labels, figures and the footer come out in Bengali.
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), QStringLiteral("bn"));
  QStringList messages;
  auto window = std::make_unique<QWidget>();
  window->resize(1280, 860);
  MessageArea *area = MessageArea::of(window.get());
  QObject::connect(area, &MessageArea::messageShown, area,
                   [&messages](const QString &text) { messages << text; });
  // 350 items, more than the 300 rows the on-screen table shows.
  Json items = Json::array();
  for (int i = 0; i < 350; ++i)
    items.push_back(Json{{"name", "Dish " + std::to_string(i)}, {"quantity", 1}, {"revenue", 2}});
  const Json data{{"totals", {{"sales", 1234.6}, {"orders", 2}, {"collected", 1000}, {"due", 0}}},
                  {"topItems", items}};
  auto *screen = new ReportScreen(*state, *findReport(QStringLiteral("sales")), window.get());
  screen->resize(window->size());
  window->show();
  settleEvents(2);
  screen->showReportData(data);

  auto textOf = [](QWidget *tile, const char *key) {
    auto *label = tile->findChild<ElidedLabel *>(QString::fromLatin1(key));
    return label ? label->text() : QString();
  };
  // The page's own read may have shown the server's figures first: wait for these.
  ReportStatGrid *grid = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // Runs pending deletes, so a grid replaced by the new data is gone before the search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid = window->findChild<ReportStatGrid *>(QStringLiteral("report-stats"));
    return grid && grid->tiles().size() == 5 &&
           textOf(grid->tiles()[0], "report-stat-value") == u8("৳1,235");
  }));
  EXPECT_EQ(textOf(grid->tiles()[0], "report-stat-label"), u8("বিল করা"));
  EXPECT_EQ(textOf(grid->tiles()[0], "report-stat-value"), u8("৳1,235"));
  EXPECT_EQ(textOf(grid->tiles()[0], "report-stat-hint"), u8("এই সময়ে বিল করা হয়েছে"));
  EXPECT_EQ(textOf(grid->tiles()[4], "report-stat-value"), u8("৳617"));

  // The top-items table is the fourth sheet, named with index 3.
  auto *items300 = window->findChild<QTableWidget *>(QStringLiteral("report-table-3"));
  ASSERT_TRUE(items300);
  EXPECT_EQ(items300->rowCount(), 300);
  auto *footer = window->findChild<QWidget *>(QStringLiteral("report-sheet-3"))
                     ->findChild<ElidedLabel *>(QStringLiteral("report-table-footer"));
  ASSERT_TRUE(footer);
  // The footer gives the full count (350) and the rows shown (300).
  EXPECT_EQ(footer->text(), u8("350টির মধ্যে প্রথম 300টি সারি দেখানো হচ্ছে।"));

  ASSERT_TRUE(screen->canExport());
  window->findChild<QToolButton *>(QStringLiteral("report-export"))->click();
  ASSERT_TRUE(waitUntil([&messages] { return !messages.isEmpty(); }));
  QFile file(QDir(exportFolder()).filePath("sales_2025-06-01_to_2025-06-15.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << messages.back().toStdString();
  const QString csv = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(csv.contains(QStringLiteral("Dish 299")));
  EXPECT_TRUE(csv.contains(QStringLiteral("Dish 300")));
  EXPECT_TRUE(csv.contains(QStringLiteral("Dish 349")));
  // Every item appears exactly once in the CSV, including the 50 the screen leaves out.
  EXPECT_EQ(csv.count(QStringLiteral("Dish ")), 350);
  EXPECT_TRUE(csv.contains(QStringLiteral("1235")));
  // The CSV has the plain figure, 1235, without the taka sign the tile shows.
  EXPECT_FALSE(csv.contains(u8("৳")));
  // Destroys the window and lets its events settle before the clock is reset.
  window.reset();
  settleEvents(3);
  Clock::setOverride({});
}

} // namespace
} // namespace kordal
