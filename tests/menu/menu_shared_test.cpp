// The shared menu pieces on a shown window: the bulk result's 6 s bar, the preset chips and the
// thumbnail's placeholder.
#include "features/menu/menu_shared.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

QString sharedText(const char *text) { return QString::fromUtf8(text); }

// Each test gets a shown 640x480 window, destroyed before the base tear-down so that the widgets
// parented to it go first.
class MenuSharedTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    window = std::make_unique<QWidget>();
    window->resize(640, 480);
    window->show();
  }
  void TearDown() override {
    window.reset();
    StateTest::TearDown();
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(MenuSharedTest, BulkResultStaysSixSecondsOtherBarsFour) {
  MessageArea *area = MessageArea::of(window.get());
  // A plain snack shows for the area's default time.
  showSnack(window.get(), sharedText("Saved"));
  EXPECT_EQ(area->currentDisplayTime(), MessageArea::defaultDisplayMs);

  // Bars without a time of their own follow the area's; the bulk result keeps its 6 s.
  area->setDisplayTime(5);
  BulkResult result;
  result.created = 2;
  showBulkResult(window.get(), *state, result);
  // The text is queued at once, before it is shown, and waitUntil then allows up to 2000 ms for it
  // to become current.
  EXPECT_EQ(area->queuedTexts(), QStringList{sharedText("2 created")});
  ASSERT_TRUE(waitUntil([&] { return area->currentText() == sharedText("2 created"); }, 2000));
  EXPECT_EQ(area->currentDisplayTime(), 6000);
  // Changing the area's time while the bulk result is showing leaves its 6000 ms in place.
  area->setDisplayTime(7);
  EXPECT_EQ(area->currentDisplayTime(), 6000);
}

TEST_F(MenuSharedTest, PresetChipsCarryKeysAndReportTheirLabel) {
  QStringList picked;
  auto *chips = new PresetChips(
      {sharedText("Burger"), sharedText("চিকেন বার্গার")},
      [&picked](const QString &label) { picked << label; }, window.get());
  chips->show();
  // Each chip is named "preset-" plus its label, non-ASCII labels included, which is how tests
  // find it.
  auto *bengali = chips->findChild<QPushButton *>(sharedText("preset-চিকেন বার্গার"));
  ASSERT_NE(bengali, nullptr);
  bengali->click();
  EXPECT_EQ(picked, QStringList{sharedText("চিকেন বার্গার")});

  chips->setLabels({sharedText("Fish & Chips")});
  // setLabels removes old chips by deferred deletion, so those events are flushed before the
  // buttons are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(chips->findChildren<QPushButton *>().size(), 1);
  auto *fish = chips->findChild<QPushButton *>(sharedText("preset-Fish & Chips"));
  ASSERT_NE(fish, nullptr);
  // The ampersand is doubled in the button text so Qt does not take it as a mnemonic, yet the
  // callback still receives the label as given.
  EXPECT_EQ(fish->text(), sharedText("Fish && Chips"));
  fish->click();
  EXPECT_EQ(picked.last(), sharedText("Fish & Chips"));

  // An empty label list hides the whole strip.
  chips->setLabels({});
  EXPECT_FALSE(chips->isVisible());
}

TEST_F(MenuSharedTest, ThumbResolvesTheImageOrShowsThePlaceholder) {
  MenuThumb blank(Json(nullptr), 44, window.get());
  EXPECT_EQ(blank.size(), QSize(44, 44));
  EXPECT_FALSE(blank.url().has_value());
  EXPECT_TRUE(blank.showsPlaceholder());

  // A stored path resolves under /storage/, and right after construction the placeholder still
  // shows.
  MenuThumb stored(Json("menu/kacchi.webp"), 44, window.get());
  ASSERT_TRUE(stored.url().has_value());
  EXPECT_TRUE(stored.url()->endsWith(sharedText("/storage/menu/kacchi.webp")))
      << stored.url()->toStdString();
  EXPECT_TRUE(stored.showsPlaceholder());

  // An absolute URL is kept as given even with an uppercase scheme; show and repaint only run the
  // paint path, with nothing asserted.
  MenuThumb absolute(Json("HTTPS://cdn.example.test/a.png"), 56, window.get());
  EXPECT_EQ(absolute.url(), sharedText("HTTPS://cdn.example.test/a.png"));
  absolute.show();
  absolute.repaint();
}

} // namespace
} // namespace kordal
