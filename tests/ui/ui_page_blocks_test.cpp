/*
 * Checks the page building blocks on a live, shown window: error panels, page headers, status
 * badges, stat cards, the floating action button and skeleton placeholders. Each widget goes into
 * a Host window of a chosen width, so layout that depends on width (icon square, action row,
 * button visibility) can be read after pending events are processed. The text checks switch the
 * gallery's locale to reach the Bengali texts. The contrast checks switch the application theme
 * and set light mode back at the end. The skeleton fixture forces reduced motion off and clears
 * that override afterwards.
 */
#include "gallery_state.h"
#include "platform/motion_policy.h"
#include "ui/ui_contrast.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_skeleton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace kordal;

namespace {

// A shown window of a given width holding one widget, on the applied light theme.
struct Host {
  // Applies the light theme before any widget is built, so colour checks read light palette
  // values. The layout is owned by the window through its parent argument. The height stays at 600
  // because the tests vary only the width.
  explicit Host(int width) {
    applyTheme(*qApp, ThemeMode::Light, 1.0);
    layout = new QVBoxLayout(&window);
    window.resize(width, 600);
  }
  // Adding the widget to the layout reparents it to the window. Showing the window and processing
  // events settles geometry and visibility before the test reads them. Further calls stack each
  // new widget below the earlier ones.
  template <typename W> W *hold(W *widget) {
    layout->addWidget(widget);
    window.show();
    QApplication::processEvents();
    return widget;
  }
  QWidget window;
  QVBoxLayout *layout;
};

// Sends a left press and release at the widget's centre straight to the widget, with no window
// system involved. The release reports no buttons still held, as a real click would. This is used
// where the target is known only as a QWidget and has no click() to call.
void click(QWidget *w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

} // namespace

// Checks the text helpers without building a widget. A missing, empty or whitespace-only message
// falls back to the default, and other messages are trimmed. After the switch to Bengali, the kit
// texts and the default change, while an outside message stays as given.
TEST(DataError, MessageTextsInBothLanguages) {
  GalleryState gallery;
  AppState &state = gallery.state();
  const QString englishDefault =
      QStringLiteral("Something went wrong while loading. Please try again.");
  const struct {
    std::optional<QString> message;
    QString shown;
  } cases[] = {
      {std::nullopt, englishDefault},
      {QString(), englishDefault},
      {QStringLiteral("   "), englishDefault},
      {QStringLiteral("\t\n "), englishDefault},
      {QStringLiteral("  Connection refused "), QStringLiteral("Connection refused")},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DataError::messageText(state, c.message), c.shown)
        << c.message.value_or(QStringLiteral("<none>")).toStdString();
  EXPECT_EQ(DataError::titleText(state), QStringLiteral("Couldn't load this"));
  EXPECT_EQ(DataError::retryText(state), QStringLiteral("Try again"));

  // The locale is switched through the gallery, and the change is seen through the state reference
  // taken above, so the helpers are not handed the language.
  gallery.setLocale(QStringLiteral("bn"));
  EXPECT_EQ(DataError::titleText(state), QStringLiteral("এটি লোড করা যায়নি"));
  EXPECT_EQ(DataError::retryText(state), QStringLiteral("আবার চেষ্টা করুন"));
  EXPECT_EQ(DataError::messageText(state, QStringLiteral(" ")),
            QStringLiteral("লোড করার সময় কিছু ভুল হয়েছে। আবার চেষ্টা করুন।"));
  // A message from outside is not translated.
  EXPECT_EQ(DataError::messageText(state, QStringLiteral("Timeout")), QStringLiteral("Timeout"));
}

// Builds one panel with a message containing markup plus a retry callback, and one panel with
// neither.
TEST(DataError, ShowsOutsideTextPlainAndRetriesOnlyWhenAsked) {
  GalleryState gallery;
  Host host(900);
  int retries = 0;
  auto *panel = host.hold(
      new DataError(gallery.state(), QStringLiteral("<b>500</b> from server"), [&] { ++retries; }));
  // Plain text format keeps the tags as literal characters, so the server's text cannot restyle
  // the label; the next check confirms the tags come through unrendered.
  EXPECT_EQ(panel->messageLabel()->textFormat(), Qt::PlainText);
  EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("<b>500</b> from server"));
  ASSERT_NE(panel->retryButton(), nullptr);
  EXPECT_EQ(panel->retryButton()->objectName(), QStringLiteral("data-error-retry"));
  // QAbstractButton::click() emits clicked, which must reach the callback exactly once.
  panel->retryButton()->click();
  EXPECT_EQ(retries, 1);

  // Without a callback, no retry button is created at all: there is no QPushButton child, not
  // merely a hidden one.
  auto *quiet = host.hold(new DataError(gallery.state()));
  EXPECT_EQ(quiet->retryButton(), nullptr);
  EXPECT_TRUE(quiet->findChildren<QPushButton *>().isEmpty());
}

TEST(PageHeader, IconOnlyOnExpandedWindowsAndActionsBesideOrBelow) {
  for (int width : {1280, 720}) {
    Host host(width);
    auto *header = host.hold(new PageHeader({.title = QStringLiteral("Customers"),
                                             .actions = {new QPushButton(QStringLiteral("Add"))},
                                             .icon = KitIcon::people}));
    // 840 is the breakpoint the test expects between the expanded layout at 1280 and the compact
    // one at 720.
    const bool wide = width >= 840;
    ASSERT_NE(header->iconSquare(), nullptr);
    EXPECT_EQ(header->iconSquare()->isVisible(), wide) << width;
    EXPECT_EQ(header->actionsBesideTitle(), wide) << width;
    ASSERT_NE(header->actionsArea(), nullptr);
    const QRect actions = header->actionsArea()->geometry();
    const QWidget *title = header->findChild<QWidget *>(QStringLiteral("page-header-title"));
    ASSERT_NE(title, nullptr);
    // The box compared against is the title's parent widget, the block holding the title, not the
    // title label alone.
    const QRect titleBox = title->parentWidget()->geometry();
    if (wide) {
      // Beside the title, the actions start at least 12 px to the right of the title block.
      EXPECT_GE(actions.left(), titleBox.right() + 12);
    } else {
      // Below the title, the actions start at least 12 px under it and sit flush with the header's
      // left edge.
      EXPECT_GE(actions.top(), titleBox.bottom() + 12);
      EXPECT_EQ(actions.left(), 0);
    }
  }
}

// Starts compact with the icon hidden, then widens the window past the breakpoint. After events
// are processed the icon shows, so the header follows resizes and does not read the width only
// once at construction.
TEST(PageHeader, HeaderFollowsAWindowThatGrows) {
  Host host(720);
  auto *header =
      host.hold(new PageHeader({.title = QStringLiteral("Menu"), .icon = KitIcon::receipt}));
  EXPECT_FALSE(header->iconSquare()->isVisible());
  host.window.resize(1300, 600);
  QApplication::processEvents();
  EXPECT_TRUE(header->iconSquare()->isVisible());
}

TEST(PageHeader, CrumbsChevronsAndTaps) {
  Host host(1280);
  int opened = 0;
  auto *single = host.hold(
      new PageHeader({.title = QStringLiteral("A"), .crumbs = {{QStringLiteral("Settings"), {}}}}));
  // A single crumb gets no chevron; three crumbs get two, one between each neighbouring pair.
  EXPECT_EQ(single->chevronCount(), 0);

  auto *header =
      host.hold(new PageHeader({.title = QStringLiteral("Roles"),
                                .crumbs = {{QStringLiteral("More"), [&] { ++opened; }},
                                           {QStringLiteral("Settings"), [&] { ++opened; }},
                                           {QStringLiteral("Roles"), {}}}}));
  EXPECT_EQ(header->chevronCount(), 2);
  const QList<QWidget *> crumbs = header->crumbWidgets();
  ASSERT_EQ(crumbs.size(), 3);
  // Clicking the first crumb runs its callback. The last crumb was given an empty callback, so
  // clicking it leaves the counter at 1.
  click(crumbs.at(0));
  EXPECT_EQ(opened, 1);
  click(crumbs.at(2)); // the current page does nothing
  EXPECT_EQ(opened, 1);
  // The current crumb is darker and bolder than the links.
  EXPECT_GT(crumbs.at(2)->font().weight(), crumbs.at(0)->font().weight());
  // Exact palette colours of the current crumb and of a link crumb, under the light theme that
  // Host applied.
  EXPECT_EQ(crumbs.at(2)->palette().color(QPalette::WindowText).rgba(), 0xFF12231Au);
  EXPECT_EQ(crumbs.at(0)->palette().color(QPalette::WindowText).rgba(), 0xFF6C776Fu);
}

// With onBack set, a back button appears and calls it. With no actions given, no actions area is
// created, so actionsArea() is null and there is no empty row.
TEST(PageHeader, BackButtonAndNoEmptyActionRow) {
  Host host(1280);
  int back = 0;
  auto *header =
      host.hold(new PageHeader({.title = QStringLiteral("Orders"), .onBack = [&] { ++back; }}));
  ASSERT_NE(header->backButton(), nullptr);
  EXPECT_EQ(header->backButton()->toolTip(), QStringLiteral("Back"));
  header->backButton()->click();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(header->actionsArea(), nullptr);
}

TEST(StatusBadge, PaddingDotAndTones) {
  Host host(900);
  auto *sm = host.hold(new StatusBadge(QStringLiteral("Paid"), StatusTone::success, BadgeSize::sm));
  auto *md = host.hold(new StatusBadge(QStringLiteral("Paid"), StatusTone::success, BadgeSize::md));
  auto *dotted =
      host.hold(new StatusBadge(QStringLiteral("Paid"), StatusTone::success, BadgeSize::md, true));
  // Small badges use 8 by 2 padding and 11 px text; medium badges use 10 by 4 padding and 12 px
  // text.
  EXPECT_EQ(sm->padding(), QMargins(8, 2, 8, 2));
  EXPECT_EQ(md->padding(), QMargins(10, 4, 10, 4));
  EXPECT_EQ(sm->font().pixelSize(), 11);
  EXPECT_EQ(md->font().pixelSize(), 12);
  EXPECT_EQ(dotted->sizeHint().width() - md->sizeHint().width(), 12); // 6 px dot and 6 px gap
  // The medium badge's height must leave at least 8 px beyond one text line, matching 4 px of
  // padding above and 4 px below.
  EXPECT_EQ(md->sizeHint().height() - md->fontMetrics().height() >= 8, true);

  // Checked on badges that are never shown: the neutral and muted tones give the same colour.
  StatusBadge neutral(QStringLiteral("x"), StatusTone::neutral);
  StatusBadge muted(QStringLiteral("x"), StatusTone::muted);
  EXPECT_EQ(neutral.color(), muted.color());

  auto *narrow =
      host.hold(new StatusBadge(QStringLiteral("Waiting for the kitchen"), StatusTone::warning));
  // At a fixed 80 px the long label cannot fit, so the label shown ends in an ellipsis.
  narrow->setFixedWidth(80);
  QApplication::processEvents();
  EXPECT_TRUE(narrow->shownLabel().endsWith(QStringLiteral("…")));
}

// Reference pairs: black on white gives the top ratio of 21, a colour against itself gives 1, and
// the two greys fall just under and just over 4.5, the threshold used by the next test. Each must
// match to within 0.01.
TEST(BadgeContrast, RatioOfKnownPairs) {
  const struct {
    QRgb a, b;
    double ratio;
  } cases[] = {
      {0xFF000000, 0xFFFFFFFF, 21.0},
      {0xFFFFFFFF, 0xFFFFFFFF, 1.0},
      {0xFF777777, 0xFFFFFFFF, 4.48},
      {0xFF767676, 0xFFFFFFFF, 4.54},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(contrastRatio(QColor::fromRgba(c.a), QColor::fromRgba(c.b)), c.ratio, 0.01);
}

// Every tone's badge text reads at 4.5:1 on its own fill, over the page and over a card, on
// both themes; and what the badge paints is that text colour.
TEST(BadgeContrast, EveryToneReadsOnBothThemes) {
  // Seven tones, two themes and two grounds give 28 badges. Each is checked twice: once by its ink
  // against its fill, once by its painted pixels.
  const StatusTone tones[] = {StatusTone::neutral, StatusTone::primary, StatusTone::success,
                              StatusTone::warning, StatusTone::danger,  StatusTone::info,
                              StatusTone::muted};
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    // The theme is applied to the whole application, so the badges built below paint with this
    // mode's palette.
    applyTheme(*qApp, mode, 1.0);
    for (const ColorRole ground : {ColorRole::pageBackground, ColorRole::surface}) {
      const QColor background = themeColor(ground, mode);
      for (const StatusTone tone : tones) {
        SCOPED_TRACE(toneName(tone).toStdString() + (mode == ThemeMode::Dark ? " dark" : " light") +
                     (ground == ColorRole::surface ? " on surface" : " on page"));
        // The fill is computed from the ground under it, so the same tone is checked over both the
        // page background and the card surface.
        const QColor fill = badgeFill(tone, mode, background);
        EXPECT_GE(contrastRatio(badgeInk(tone, mode), fill), 4.5);

        // The painted badge: its strongest pixel against the fill.
        StatusBadge badge(QStringLiteral("Confirmed"), tone, BadgeSize::md, true);
        // Sizing the badge to its hint puts the whole badge, dot included, onto the pixmap.
        badge.resize(badge.sizeHint());
        QPixmap picture(badge.size());
        // Filling the pixmap with the ground first makes the pixels the badge leaves transparent
        // compare as the ground, not as black or random memory.
        picture.fill(background);
        badge.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage image = picture.toImage();
        // Starts at 1, the lowest possible ratio, and keeps the highest ratio of any pixel against
        // the fill. Antialiased edge pixels only lower single readings, so the maximum is taken
        // and not a mean.
        double best = 1.0;
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), fill));
        EXPECT_GE(best, 4.5);
      }
    }
  }
  // Sets the light theme back so later tests in the same process start from the theme Host
  // applies.
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

// While loading, the card holds exactly two skeleton blocks inside a SkeletonTheme: first 90 by
// 12, then 130 by 24. No real label widget is created.
TEST(StatCard, LoadingShowsOnlyPlaceholders) {
  Host host(900);
  auto *loading = host.hold(new StatCard({.label = QStringLiteral("Total spent"),
                                          .value = QStringLiteral("৳0"),
                                          .icon = KitIcon::payments,
                                          .loading = true}));
  // The size checks below rely on the order in which findChildren returns the blocks.
  const QList<Skeleton *> blocks = loading->findChildren<Skeleton *>();
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks.at(0)->size(), QSize(90, 12));
  EXPECT_EQ(blocks.at(1)->size(), QSize(130, 24));
  EXPECT_NE(loading->findChild<SkeletonTheme *>(), nullptr);
  EXPECT_EQ(loading->findChild<QWidget *>(QStringLiteral("stat-card-label")), nullptr);

  // A loaded card with a hint and the warning tone has no skeletons left. Its value label shows
  // the text as given, currency sign and separators included.
  auto *card = host.hold(new StatCard({.label = QStringLiteral("Total spent"),
                                       .value = QStringLiteral("৳12,480.00"),
                                       .hint = QStringLiteral("Last 30 days"),
                                       .icon = KitIcon::payments,
                                       .tone = StatusTone::warning}));
  EXPECT_TRUE(card->findChildren<Skeleton *>().isEmpty());
  auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text(), QStringLiteral("৳12,480.00"));
  EXPECT_NE(card->findChild<QLabel *>(QStringLiteral("stat-card-hint")), nullptr);
  auto *icon = card->findChild<IconSquare *>(QStringLiteral("stat-card-icon"));
  ASSERT_NE(icon, nullptr);
  // The icon square takes the warning tone's colour; the value expected is the light theme's.
  EXPECT_EQ(icon->color().rgba(), 0xFFA8582Au);
}

TEST(Fab, ShownOnNarrowWindowsOnly) {
  // At 1280 and at exactly 840 the button stays hidden; only 720, below 840, shows it.
  for (int width : {1280, 840, 720}) {
    Host host(width);
    auto *page = host.hold(new QWidget);
    int pressed = 0;
    // The button is made a child of the page, not added to the layout, so it sits over the page at
    // a position of its own.
    auto *fab = new Fab(
        QStringLiteral("Add expense"), KitIcon::add, [&] { ++pressed; }, page);
    QApplication::processEvents();
    const bool narrow = width < 840;
    EXPECT_EQ(fab->isVisible(), narrow) << width;
    EXPECT_EQ(fab->toolTip(), QStringLiteral("Add expense"));
    // A hidden button is neither measured nor clicked.
    if (!narrow) continue;
    // right() and bottom() are inclusive, hence the minus 1: the button's outer edges sit 16 px
    // inside the page's right and bottom edges.
    EXPECT_EQ(fab->geometry().right(), page->width() - 16 - 1);
    EXPECT_EQ(fab->geometry().bottom(), page->height() - 16 - 1);
    fab->click();
    EXPECT_EQ(pressed, 1);
  }
}

namespace {

// Forces reduced motion off so shimmer controllers are created. The override is cleared
// afterwards, so other tests see the platform setting again.
class SkeletonTest : public ::testing::Test {
protected:
  void SetUp() override {
    setReducedMotionOverride(false);
    applyTheme(*qApp, ThemeMode::Light, 1.0);
  }
  void TearDown() override { setReducedMotionOverride(std::nullopt); }
};

} // namespace

// Blocks inside a SkeletonTheme follow its single controller, so their phases match. Blocks
// outside any theme each own a separate controller.
TEST_F(SkeletonTest, BlocksUnderOneThemeShareTheShimmer) {
  QWidget window;
  auto *theme = new SkeletonTheme(nullptr, &window);
  auto *row = new QVBoxLayout(theme);
  auto *a = new Skeleton(100, 12);
  auto *b = new Skeleton(std::nullopt, 12);
  row->addWidget(a);
  row->addWidget(b);
  auto *loneA = new Skeleton(50, 10, 8, SkeletonShape::rectangle, &window);
  auto *loneB = new Skeleton(50, 10, 8, SkeletonShape::rectangle, &window);
  window.show();
  ASSERT_NE(a->followedController(), nullptr);
  EXPECT_EQ(a->followedController(), theme->controller());
  EXPECT_EQ(b->followedController(), theme->controller());
  EXPECT_FALSE(a->ownsController());
  // The shared controller runs a 1400 ms cycle and loops until stopped, which is what a loop count
  // of -1 means for a QAbstractAnimation. It is already running once the window is shown.
  EXPECT_EQ(theme->controller()->duration(), 1400);
  EXPECT_EQ(theme->controller()->loopCount(), -1);
  EXPECT_EQ(theme->controller()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(a->phase(), b->phase());

  EXPECT_TRUE(loneA->ownsController());
  EXPECT_NE(loneA->followedController(), loneB->followedController());
}

// With reduced motion forced on, neither the themed block nor the lone block follows a controller,
// and the lone block owns none.
TEST_F(SkeletonTest, ReducedMotionGivesPlainBlocksWithoutControllers) {
  setReducedMotionOverride(true);
  QWidget window;
  auto *theme = new SkeletonTheme(nullptr, &window);
  auto *inTheme = new Skeleton(100, 12, 8, SkeletonShape::rectangle, theme);
  auto *lone = new Skeleton(100, 12, 8, SkeletonShape::circle, &window);
  window.show();
  EXPECT_EQ(inTheme->followedController(), nullptr);
  EXPECT_EQ(lone->followedController(), nullptr);
  EXPECT_FALSE(lone->ownsController());
  // The theme still runs its own controller, which no block follows.
  EXPECT_EQ(theme->controller()->state(), QAbstractAnimation::Running);
}

TEST(SkeletonColors, BandAgainstBlockInBothThemes) {
  EXPECT_EQ(skeletonBaseColor(ThemeMode::Dark).rgba(), 0x1AFFFFFFu);
  EXPECT_EQ(skeletonHighlightColor(ThemeMode::Dark).rgba(), 0x3DFFFFFFu);
  EXPECT_EQ(skeletonBaseColor(ThemeMode::Light).alpha(), 15);     // 6 % black
  EXPECT_EQ(skeletonHighlightColor(ThemeMode::Light).alpha(), 5); // 2 % black
  // At the three points tested, with a 200 px width, progress 0 puts the band one width to the
  // left, half way puts it at 0, and the end puts it one width to the right.
  EXPECT_DOUBLE_EQ(skeletonShift(200, 0.0), -200);
  EXPECT_DOUBLE_EQ(skeletonShift(200, 0.5), 0);
  EXPECT_DOUBLE_EQ(skeletonShift(200, 1.0), 200);
}

// A grid of 8 tiles in 3 columns fills rows of 3, 3 and 2. Each tile is 176 high with radius 18,
// and the tiles sit 10 px apart.
TEST(SkeletonLayouts, GridRowsAndListRows) {
  Host host(720);
  auto *grid = host.hold(new SkeletonGrid(3, 8, 176, 10, QMargins(16, 16, 16, 16)));
  QList<Skeleton *> tiles = grid->findChildren<Skeleton *>();
  ASSERT_EQ(tiles.size(), 8);
  // Tiles are grouped by their y. QMap keeps its keys sorted, so values() lists the row counts
  // from top to bottom.
  QMap<int, int> perRow;
  for (Skeleton *tile : tiles) {
    ++perRow[tile->y()];
    EXPECT_EQ(tile->height(), 176);
    EXPECT_EQ(tile->radius(), 18);
  }
  EXPECT_EQ(perRow.values(), (QList<int>{3, 3, 2}));
  // right() is inclusive, so subtracting it and 1 from the next tile's x leaves the gap between
  // them.
  EXPECT_EQ(tiles.at(1)->x() - tiles.at(0)->geometry().right() - 1, 10);

  // With a leading element, each of the 2 rows gets one 40 by 40 square. Without it there are no
  // squares and 6 blocks in all, three per row.
  auto *withLeading = host.hold(new SkeletonList(2, {}, true));
  auto *plain = host.hold(new SkeletonList(2, {}, false));
  auto squares = [](QWidget *list) {
    int n = 0;
    for (Skeleton *s : list->findChildren<Skeleton *>())
      if (s->blockWidth() == 40.0 && s->blockHeight() == 40.0) ++n;
    return n;
  };
  EXPECT_EQ(squares(withLeading), 2);
  EXPECT_EQ(squares(plain), 0);
  EXPECT_EQ(plain->findChildren<Skeleton *>().size(), 6);

  // Zero rows create no blocks, so the size hint's height is only the vertical margins: 8 + 8 =
  // 16.
  auto *empty = host.hold(new SkeletonList(0, QMargins(16, 8, 16, 8)));
  EXPECT_TRUE(empty->findChildren<Skeleton *>().isEmpty());
  EXPECT_EQ(empty->sizeHint().height(), 16);
}
