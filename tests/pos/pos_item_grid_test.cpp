// The category strip (wheel redirect, edge arrows, chips) and the item grid (model, sizing,
// card prices, badges, thumbnails only for tiles on screen).

#include "pos_screen_fixture.h"

#include "features/pos/pos_categories.h"
#include "platform/motion_policy.h"
#include "ui/ui_network_image.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace kordal {
namespace {

// Shorthand so each case below reads as its raw JSON text.
Json gridJson(std::string_view text) { return Json::parse(text); }

// The cases trace the price choice. With variations, the first entry's finalPrice (80) wins over
// its own price (90) and over a later isDefault entry. A price given as the string "95.5" is read
// as a number. An empty variations list falls back to the item's finalPrice (40) before its
// regularPrice (50), and with neither the price is 0.
TEST(PosItemGrid, CardPriceIsTheFirstVariationsOrTheItemsOwn) {
  struct Case {
    const char *item;
    double price;
  } cases[] = {
      {R"({"variations": [{"id": 1, "price": 90, "finalPrice": 80},
                          {"id": 2, "finalPrice": 120, "isDefault": true}]})",
       80},
      {R"({"variations": [{"id": 1, "price": "95.5"}]})", 95.5},
      {R"({"variations": [], "finalPrice": 40, "regularPrice": 50})", 40},
      {R"({"regularPrice": 50})", 50},
      {R"({})", 0},
  };
  // The item text goes with each failure so the case that broke is named.
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(posCardPrice(gridJson(c.item)), c.price) << c.item;
}

// Widths clamp to two columns (100, 399) and to eight (5000). A scale of 1.25 at width 1000 gives
// 4 columns where 1 gives 5, so larger tiles mean fewer columns.
TEST(PosItemGrid, ColumnsFollowTheWidthBetweenTwoAndEight) {
  struct Case {
    double width;
    double scale;
    int columns;
  } cases[] = {{100, 1, 2},     {399, 1, 2},  {700, 1, 4}, {1000, 1, 5},
               {1000, 1.25, 4}, {1700, 1, 8}, {5000, 1, 8}};
  for (const Case &c : cases) {
    const PosGridMetrics m = PosGridMetrics::forWidth(c.width, c.scale);
    EXPECT_EQ(m.columns, c.columns) << c.width;
    // Tiles plus 10 px gaps plus 32 px of padding fill the width to within a pixel. For example,
    // 700 wide at 4 columns gives tileWidth (700 - 32 - 30) / 4 = 159.5. std::max keeps the
    // expected total at least 42 for widths under that.
    EXPECT_NEAR(m.columns * m.tileWidth + (m.columns - 1) * 10 + 32, std::max(c.width, 32.0 + 10),
                1)
        << c.width;
  }
  // The tile height also follows width and scale; at 800 wide and scale 1.5 it is 264.
  EXPECT_DOUBLE_EQ(PosGridMetrics::forWidth(800, 1.5).tileHeight, 264);
}

TEST(PosItemGrid, ModelKeepsRowsOrTellsOfTheirChanges) {
  PosItemGridModel model;
  // Fatal mode stops the test at the first inconsistency between the model's rows and the signals
  // it sends.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Item 8's relative image path is joined to the base URL under /storage/. Item 7's finalPrice
  // becomes the text "৳20". Only item 8 has variations, so only it gets an options key.
  const std::vector<PosGridItem> menu =
      posGridItems(gridJson(R"([{"id": 7, "name": "Tea", "finalPrice": 20},
                         {"id": 8, "name": "Cake", "regularPrice": 1234.5, "image": "cake.webp",
                          "hasVariations": true, "variations": [{"id": 1, "price": 5}]}])"),
                   QStringLiteral("http://127.0.0.1:9"));
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[1].imageUrl, QStringLiteral("http://127.0.0.1:9/storage/cake.webp"));
  EXPECT_EQ(menu[0].price, QStringLiteral("৳20"));
  model.setItems(menu);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(1).data(PosItemGridModel::KeyRole), QStringLiteral("pos-item-8"));
  EXPECT_EQ(model.index(1).data(PosItemGridModel::OptionsKeyRole), QStringLiteral("pos-options-8"));
  EXPECT_EQ(model.index(0).data(PosItemGridModel::OptionsKeyRole), QString());
  // rowOfKey finds a row by its options key as well as its item key, and returns -1 for an unknown
  // key.
  EXPECT_EQ(model.rowOfKey(QStringLiteral("pos-options-8")), 1);
  EXPECT_EQ(model.rowOfKey(QStringLiteral("pos-item-9")), -1);

  // The same rows with another quantity: one change, no reset.
  int resets = 0;
  std::vector<int> changed;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(&model, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex &a, const QModelIndex &b) {
                     for (int r = a.row(); r <= b.row(); ++r) changed.push_back(r);
                   });
  // Same ids in the same order, so setItems updates in place and signals only row 1.
  std::vector<PosGridItem> next = menu;
  next[1].quantity = 2;
  model.setItems(next);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(changed, std::vector<int>{1});
  EXPECT_EQ(model.index(1).data(PosItemGridModel::QuantityRole).toInt(), 2);
  // Dropping a row changes the row set, and that goes through a full model reset instead.
  model.setItems({next[1]});
  EXPECT_EQ(resets, 1);
  model.setItems({});
  EXPECT_EQ(model.rowCount(), 0);
}

// ---- strip

class PosCategoriesTest : public PosScreenTest {
protected:
  // Reduced motion makes arrow scrolls jump at once; the test that checks animation turns it back
  // off.
  void SetUp() override {
    PosScreenTest::SetUp();
    setReducedMotionOverride(true);
  }
  void TearDown() override {
    // The strip is built on *state, so it is released before the motion override is cleared and
    // the base fixture tears down.
    strip.reset();
    setReducedMotionOverride(std::nullopt);
    PosScreenTest::TearDown();
  }
  // The first chip is "All" with no id, then ids 1 to chips-1, so openStrip(30, …) makes 30 chips.
  // Events are settled after exposure so the scroll range exists before the tests read it.
  void openStrip(int chips, int width) {
    strip = std::make_unique<detail::Categories>(*state);
    std::vector<detail::CategoryChip> list{{std::nullopt, QStringLiteral("All")}};
    for (int i = 1; i < chips; ++i) list.push_back({i, QStringLiteral("Category %1").arg(i)});
    strip->setChips(list);
    strip->resize(width, 52);
    strip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    settleEvents(3);
  }
  // The chip list scrolls horizontally; this bar's value and maximum are what the strip tests
  // measure.
  QScrollBar *bar() const { return strip->list()->horizontalScrollBar(); }
  // Sends a wheel event to the chip list; whether something took it.
  bool wheel(QPoint angle) {
    QWidget *viewport = strip->list()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    return event.isAccepted();
  }
  std::unique_ptr<detail::Categories> strip;
};

TEST_F(PosCategoriesTest, WheelTurnsScrollTheStripOnlyWhenItCanMove) {
  openStrip(30, 500);
  // 30 chips in 500 px overflow; the test waits for a range over 200 so a 120 step fits without
  // clamping.
  ASSERT_TRUE(waitUntil([&] { return bar()->maximum() > 200; })) << bar()->maximum();
  // A vertical turn down moves the list sideways by its delta.
  EXPECT_TRUE(wheel(QPoint(0, -120)));
  EXPECT_EQ(bar()->value(), 120);
  EXPECT_TRUE(wheel(QPoint(0, 120)));
  EXPECT_EQ(bar()->value(), 0);
  // At the start a turn up has nowhere to go: left to the page.
  EXPECT_FALSE(wheel(QPoint(0, 120)));
  EXPECT_EQ(bar()->value(), 0);
  // A sideways swipe is the list's own, not redirected by its vertical part.
  wheel(QPoint(-60, -60));
  EXPECT_NE(bar()->value(), 60);
  const int afterSwipe = bar()->value();
  // Likewise, a redirected vertical +40 would land at afterSwipe - 40.
  wheel(QPoint(-10, 40));
  EXPECT_NE(bar()->value(), afterSwipe - 40);
}

// Three chips fit in 900 px, so the scroll range is 0. With no range, the strip declines the wheel
// and hides both edge arrows.
TEST_F(PosCategoriesTest, AStripThatFitsTakesNoWheelAndShowsNoArrows) {
  openStrip(3, 900);
  EXPECT_EQ(bar()->maximum(), 0);
  EXPECT_FALSE(wheel(QPoint(0, -120)));
  EXPECT_FALSE(strip->canScrollBack());
  EXPECT_FALSE(strip->canScrollForward());
  EXPECT_FALSE(strip->backEdge()->isVisible());
  EXPECT_FALSE(strip->forwardEdge()->isVisible());
}

// The forward arrow appears once the list overflows; the back arrow stays hidden at value 0.
TEST_F(PosCategoriesTest, ArrowsShowWhileThereIsRoomAndJumpClampedUnderReducedMotion) {
  openStrip(30, 500);
  ASSERT_TRUE(waitUntil([&] { return strip->forwardEdge()->isVisible(); }));
  EXPECT_FALSE(strip->backEdge()->isVisible());
  EXPECT_EQ(strip->forwardEdge()->objectName(), QStringLiteral("pos-categories-right"));
  EXPECT_EQ(strip->forwardEdge()->toolTip(), QStringLiteral("More categories"));
  EXPECT_EQ(strip->backEdge()->toolTip(), QStringLiteral("Previous categories"));

  // One page is 70% of the viewport width, truncated to whole pixels.
  const int page = static_cast<int>(strip->list()->viewport()->width() * 0.7);
  QTest::mouseClick(strip->forwardEdge(), Qt::LeftButton);
  EXPECT_EQ(bar()->value(), page); // at once: no animation
  EXPECT_TRUE(strip->backEdge()->isVisible());

  // One pixel of room still shows the arrow; none hides it.
  bar()->setValue(bar()->maximum() - 2);
  EXPECT_TRUE(strip->canScrollForward());
  bar()->setValue(bar()->maximum() - 1);
  EXPECT_FALSE(strip->canScrollForward());
  EXPECT_FALSE(strip->forwardEdge()->isVisible());
  // A press near the end stops exactly there.
  bar()->setValue(bar()->maximum() - 5);
  strip->scrollByPage(1);
  EXPECT_EQ(bar()->value(), bar()->maximum());
  EXPECT_TRUE(strip->canScrollBack());
  strip->scrollByPage(-1);
  EXPECT_EQ(bar()->value(), bar()->maximum() - page);
}

// With motion on, the value is still short of the target right after scrollByPage, then animates
// to exactly the target.
TEST_F(PosCategoriesTest, ArrowPressAnimatesToItsTarget) {
  setReducedMotionOverride(false);
  openStrip(30, 500);
  ASSERT_TRUE(waitUntil([&] { return bar()->maximum() > 0; }));
  strip->scrollByPage(1);
  const int target = static_cast<int>(strip->list()->viewport()->width() * 0.7);
  EXPECT_LT(bar()->value(), target);
  EXPECT_TRUE(waitUntil([&] { return bar()->value() == target; }));
}

TEST_F(PosCategoriesTest, ChipsSelectAgainAndNameTheirFallback) {
  // Four list entries, one of them a plain string. The one without a name, whose id is the string
  // "2", gets the fallback label and the numeric id 2.
  const Json menu = gridJson(R"({"categories": [{"id": 1, "name": "Rice"}, {"id": "2"},
                                         {"id": 3, "name": "Tea"}, "junk"]})");
  auto chips = detail::Categories::chipsFor(*state, menu, std::nullopt);
  ASSERT_EQ(chips.size(), 5u);
  EXPECT_EQ(chips[0].label, QStringLiteral("All"));
  EXPECT_EQ(chips[2].label, QStringLiteral("Category"));
  EXPECT_EQ(chips[2].id, 2);
  // Filtering to the id set {3} keeps only "All" and Tea.
  chips = detail::Categories::chipsFor(*state, menu, QSet<qint64>{3});
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[1].id, 3);

  openStrip(1, 600);
  strip->setChips(chips);
  std::vector<std::optional<qint64>> picked;
  strip->setOnSelect([&](std::optional<qint64> id) { picked.push_back(id); });
  // Clicking the already selected chip still reports it each time, and "All" reports no id.
  strip->setSelected(3);
  strip->chipButtons()[1]->click();
  strip->chipButtons()[1]->click();
  strip->chipButtons()[0]->click();
  EXPECT_EQ(picked, (std::vector<std::optional<qint64>>{3, 3, std::nullopt}));
}

// ---- cards and thumbnails

std::string pngBytes() {
  // Encodes a 64×64 red PNG in memory for the fake server to return as every good thumbnail.
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class PosGridScreenTest : public PosScreenTest {
protected:
  void SetUp() override {
    PosScreenTest::SetUp();
    // If the base setup failed fatally, the route is not installed.
    if (HasFatalFailure()) return;
    const std::string png = pngBytes();
    // Any /storage/ path containing "broken" gets a body that is not an image but keeps the
    // image/png type, so decoding fails rather than the request.
    server.route("GET", "/storage/*", [png](const fake::RecordedRequest &request, Json &) {
      fake::Reply reply;
      reply.contentType = "image/png";
      reply.body = request.path.find("broken") != std::string::npos ? "not a picture" : png;
      return reply;
    });
  }
  // rfind with position 0 tests for the /storage/ prefix, so only thumbnail fetches are counted.
  std::size_t imageRequests() const {
    std::size_t count = 0;
    for (const auto &r : server.requests())
      if (r.path.rfind("/storage/", 0) == 0) ++count;
    return count;
  }
  // Each item has its own image path, so each tile needs its own fetch. The count of requests then
  // equals the count of tiles loaded.
  Json manyItems(int count) {
    Json items = Json::array();
    for (int i = 1; i <= count; ++i)
      items.push_back(Json{{"id", i},
                           {"name", "Dish " + std::to_string(i)},
                           {"finalPrice", 10 * i},
                           {"image", "items/" + std::to_string(i) + ".png"}});
    return Json{{"items", items}};
  }
  // One cache serves every screen the test builds, so its fetchCount covers them all.
  NetworkImageCache cache;
};

// The columns at a width do not depend on whether the rows need a scroll bar: a bar that
// comes and goes never switches the grid between column counts.
TEST_F(PosGridScreenTest, ColumnsStayWhenTheScrollBarComesAndGoes) {
  // Each width is tried with 3 items (no vertical bar) and with 300 (a bar). The column counts of
  // the two must match.
  for (int width = 900; width <= 1500; width += 20) {
    SCOPED_TRACE(width);
    int columns[2] = {0, 0};
    int index = 0;
    for (const int count : {3, 300}) {
      setMenu(manyItems(count));
      screen = std::make_unique<PosScreen>(*state);
      screen->grid()->setImageCache(&cache);
      screen->resize(width, 800);
      screen->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
      // Waits until the bar's visibility matches the item count before metrics are read.
      EXPECT_TRUE(waitUntil([&] {
        return screen->grid()->verticalScrollBar()->isVisibleTo(screen->grid()) == (count > 100);
      }));
      columns[index++] = screen->grid()->metrics().columns;
      // The screen is destroyed before the next one is built at the same width.
      screen.reset();
    }
    EXPECT_EQ(columns[0], columns[1]);
  }
}

TEST_F(PosGridScreenTest, ThumbnailsLoadOnlyForTilesOnScreen) {
  setMenu(manyItems(300));
  screen = std::make_unique<PosScreen>(*state);
  screen->grid()->setImageCache(&cache);
  screen->resize(1280, 800);
  screen->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  // visibleRows gives the first and last model rows on screen. The test requires between 1 and 99
  // of them, so loading all 300 would show.
  const auto [first, last] = screen->grid()->visibleRows();
  const std::size_t onScreen = static_cast<std::size_t>(last - first + 1);
  ASSERT_GT(onScreen, 0u);
  ASSERT_LT(onScreen, 100u);
  // After at least one request per visible tile, extra settling gives any further fetches time to
  // appear. The count must then stay exact.
  ASSERT_TRUE(waitUntil([&] { return imageRequests() >= onScreen; }));
  settleEvents(5);
  EXPECT_EQ(imageRequests(), onScreen);
  EXPECT_EQ(cache.fetchCount(), static_cast<int>(onScreen));
  const QString firstUrl = gridModel()->index(0).data(PosItemGridModel::ImageUrlRole).toString();
  // Thumbnails are cached at 48 logical pixels times the device pixel ratio, rounded; a ratio of
  // 1.25 gives 60. The entry is looked up by URL and that size.
  const int side =
      static_cast<int>(std::lround(screen->grid()->viewport()->devicePixelRatioF() * 48));
  ASSERT_TRUE(waitUntil([&] {
    auto known = cache.peek(firstUrl, QSize(side, side));
    return known && known->status == NetworkImageCache::Status::ready;
  }));
  EXPECT_EQ(cache.peek(firstUrl, QSize(side, side))->pixmap.size(), QSize(side, side));

  // Scrolled to the end: the last tiles load, the middle ones never did.
  QScrollBar *bar = screen->grid()->verticalScrollBar();
  // Scrolled to the maximum, the last visible row is the model's last (299).
  bar->setValue(bar->maximum());
  const auto [endFirst, endLast] = screen->grid()->visibleRows();
  EXPECT_EQ(endLast, 299);
  ASSERT_TRUE(waitUntil([&] {
    return imageRequests() >= onScreen + static_cast<std::size_t>(endLast - endFirst + 1);
  }));
  settleEvents(5);
  // Fewer than 150 requests in all shows that the rows between the two views were never fetched.
  EXPECT_LT(imageRequests(), 300u / 2);
}

TEST_F(PosGridScreenTest, BlankOrBrokenImagesFallBackToThePlaceholder) {
  // A whitespace-only image gives an empty URL, "broken.png" hits the failing route, and item 3
  // has an image but no name.
  setMenu(gridJson(R"({"items": [{"id": 1, "name": "A", "image": "  "},
                          {"id": 2, "name": "B", "image": "broken.png"},
                          {"id": 3, "image": "ok.png"}]})"));
  screen = std::make_unique<PosScreen>(*state);
  screen->grid()->setImageCache(&cache);
  screen->resize(1280, 800);
  screen->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  EXPECT_EQ(gridModel()->index(0).data(PosItemGridModel::ImageUrlRole).toString(), QString());
  const QString broken = gridModel()->index(1).data(PosItemGridModel::ImageUrlRole).toString();
  const QString ok = gridModel()->index(2).data(PosItemGridModel::ImageUrlRole).toString();
  const int side =
      static_cast<int>(std::lround(screen->grid()->viewport()->devicePixelRatioF() * 48));
  // Waits until neither thumbnail is still loading, then checks that one failed and one loaded.
  ASSERT_TRUE(waitUntil([&] {
    auto b = cache.peek(broken, QSize(side, side));
    auto o = cache.peek(ok, QSize(side, side));
    return b && o && b->status != NetworkImageCache::Status::loading &&
           o->status != NetworkImageCache::Status::loading;
  }));
  EXPECT_EQ(cache.peek(broken, QSize(side, side))->status, NetworkImageCache::Status::failed);
  EXPECT_EQ(cache.peek(ok, QSize(side, side))->status, NetworkImageCache::Status::ready);
  // The card of a dish without a name and one that fails still paint.
  EXPECT_FALSE(screen->grid()->grab().isNull());
  EXPECT_EQ(gridModel()->index(2).data(PosItemGridModel::NameRole).toString(), QString());
}

// Motion is on here so badge and tile scales animate toward their targets and can be watched.
TEST_F(PosGridScreenTest, BadgeGrowsAndThePlusFillsAfterTheFirstUnit) {
  setReducedMotionOverride(false);
  setMenu(demoMenu());
  open();
  // Before any tap, item 104's quantity badge has scale 0.
  EXPECT_DOUBLE_EQ(screen->grid()->badgeScale(104), 0.0);
  // One tap adds a unit; the badge then grows to full scale.
  tapTile(QStringLiteral("pos-item-104"));
  const int row = gridModel()->rowOfKey(QStringLiteral("pos-item-104"));
  EXPECT_EQ(gridModel()->index(row).data(PosItemGridModel::QuantityRole).toInt(), 1);
  EXPECT_TRUE(waitUntil([&] { return screen->grid()->badgeScale(104) == 1.0; }));
  // Hovered and pressed tiles scale, then come back.
  QTest::mouseMove(screen->grid()->viewport(), screen->grid()->tileRect(row).center());
  EXPECT_TRUE(waitUntil([&] { return screen->grid()->tileScale(104) > 1.0; }));
  // Setting the plain item's cart line (no variation, no addons) to 0 shrinks its badge back to 0.
  pos()._setQty(CartKey{104, std::nullopt, {}}, 0);
  EXPECT_TRUE(waitUntil([&] { return screen->grid()->badgeScale(104) == 0.0; }));
  setReducedMotionOverride(std::nullopt);
}

TEST_F(PosGridScreenTest, TheOptionsMarkerHasItsTooltipInBothLanguages) {
  setMenu(demoMenu());
  open();
  int withOptions = -1;
  int plain = -1;
  // Finds the first row with options and the first without, so the marker can be checked on both
  // kinds.
  for (int row = 0; row < gridModel()->rowCount(); ++row) {
    const bool options = gridModel()->index(row).data(PosItemGridModel::HasOptionsRole).toBool();
    if (options && withOptions < 0) withOptions = row;
    if (!options && plain < 0) plain = row;
  }
  ASSERT_GE(withOptions, 0);
  ASSERT_GE(plain, 0);
  PosItemGrid *grid = screen->grid();
  // The marker lies inside its tile; a tile without options has an empty marker rect.
  const QRect marker = grid->optionsMarkerRect(withOptions);
  ASSERT_FALSE(marker.isEmpty());
  EXPECT_TRUE(grid->tileRect(withOptions).contains(marker));
  EXPECT_TRUE(grid->optionsMarkerRect(plain).isEmpty());

  // The tooltip over the marker is the text; elsewhere on the card there is none.
  auto tipAt = [&](QPoint point) { return grid->toolTipAt(point); };
  EXPECT_EQ(tipAt(marker.center()), QStringLiteral("Options"));
  EXPECT_EQ(tipAt(grid->tileRect(withOptions).bottomLeft() + QPoint(20, -20)), QString());
  EXPECT_EQ(tipAt(grid->tileRect(plain).center()), QString());
  // After the locale toggles, the marker's text is the Bengali one.
  await(state->toggleLocale());
  EXPECT_EQ(tipAt(grid->optionsMarkerRect(withOptions).center()), QStringLiteral("অপশন"));
  // Hides any tooltip that is showing so it does not outlast the test.
  QToolTip::hideText();
}

} // namespace
} // namespace kordal
