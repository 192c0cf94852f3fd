// The "Build the menu" page against the fake tenant API: the tab guards, quick create, the reload
// after categories were made on the way, and the summary of existing names.
#include "features/menu/menu_authoring_screen.h"

#include "features/menu/menu_authoring_sheets.h"
#include "features/menu/menu_shared.h"
#include "menu_authoring_fixture.h"
#include "support/wait_assert.h"
#include "support/widget_rest.h"
#include "ui/ui_contrast.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabBar>
#include <QTest>

namespace kordal {
namespace {

// The session holds only "categories.create", so the category tab (index 0) has no lock text while
// the items tab (index 1) names the missing "menu-items.create" permission. Quick item, its
// presets and CSV import are disabled, and the category side stays usable. Saving the items
// template is still enabled and writes a file.
TEST_F(MenuAuthoringTest, ItemsTabAloneIsLockedWithoutItsPermissionButSavesTheTemplate) {
  // Copies the current session and replaces only the user type and permissions, so the permission
  // set is the only thing being varied.
  AuthSession cashier = *state->session();
  cashier.userType = authoringText("cashier");
  cashier.permissions = {authoringText("categories.create")};
  // The session is replaced before openPage, so the page is built with the cashier's permissions
  // already in place.
  AppStateProbe(*state).setSession(cashier);
  MenuAuthoringScreen *page = openPage();

  EXPECT_EQ(page->lockText(0), QString());
  EXPECT_EQ(page->lockText(1),
            authoringText("You do not have permission to make this change. Ask an admin for the "
                          "\"menu-items.create\" permission."));
  EXPECT_TRUE(page->quickCategory()->allowed());
  EXPECT_FALSE(page->quickItem()->allowed());
  EXPECT_FALSE(page->quickItem()->nameField()->isEnabled());
  EXPECT_FALSE(button("items-browse-presets")->isEnabled());
  EXPECT_FALSE(button("items-import-csv")->isEnabled());
  EXPECT_TRUE(button("categories-browse-presets")->isEnabled());

  page->showTab(1);
  QPushButton *save = button("items-save-template");
  ASSERT_TRUE(save->isEnabled());
  save->click();
  ASSERT_TRUE(waitForMessage(authoringText("Saved "), true));
  // mid(6) drops the six characters of "Saved ". For example, "Saved
  // /tmp/x/kordal-menu-items-template.csv" leaves "/tmp/x/kordal-menu-items-template.csv" in path.
  const QString path = messages.last().mid(6);
  EXPECT_TRUE(path.endsWith(authoringText("/kordal-menu-items-template.csv")))
      << path.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The saved file must begin with the UTF-8 byte-order mark, the same prefix the CSV template
  // tests check byte for byte.
  EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF"));
}

// A demo session gets one shared, non-empty lock text on both tabs and quick create is refused.
// Going offline as a normal user shows the banner but locks and disables nothing.
TEST_F(MenuAuthoringTest, DemoLocksBothTabsAndOfflineDisablesNothing) {
  AuthSession demo = *state->session();
  demo.demo = true;
  AppStateProbe(*state).setSession(demo);
  MenuAuthoringScreen *page = openPage();
  EXPECT_FALSE(page->lockText(0).isEmpty());
  EXPECT_EQ(page->lockText(0), page->lockText(1));
  EXPECT_FALSE(page->quickCategory()->allowed());
  EXPECT_FALSE(page->showsOfflineBanner());

  // admin is the demo copy with only the flag cleared, so the second half differs from the first
  // in the demo flag and connectivity alone.
  AuthSession admin = demo;
  admin.demo = false;
  AppStateProbe(*state).setSession(admin);
  goOffline();
  // Going offline reaches the page asynchronously, so the banner is awaited before the lock and
  // enabled checks run against the offline page.
  ASSERT_TRUE(waitUntil([&] { return page->showsOfflineBanner(); }));
  EXPECT_EQ(page->lockText(0), QString());
  EXPECT_EQ(page->lockText(1), QString());
  EXPECT_TRUE(page->quickCategory()->allowed());
  EXPECT_TRUE(page->quickItem()->allowed());
  EXPECT_TRUE(button("items-import-csv")->isEnabled());
  EXPECT_TRUE(button("categories-browse-presets")->isEnabled());
}

// Offline with nothing cached, the page shows no skeleton, and both summaries show their empty
// state with a count of 0. No error exists, either as a value or as the named error widget.
TEST_F(MenuAuthoringTest, EmptyCacheOfflineShowsNothingYetAndNoError) {
  goOffline();
  MenuAuthoringScreen *page = openPage();
  EXPECT_FALSE(page->showsSkeleton(0));
  EXPECT_TRUE(page->categorySummary()->showsNothingYet());
  EXPECT_TRUE(page->itemSummary()->showsNothingYet());
  EXPECT_EQ(page->categorySummary()->heading(), authoringText("Current categories · 0"));
  EXPECT_EQ(page->error(), std::nullopt);
  EXPECT_EQ(window->findChild<QWidget *>(authoringText("menu-authoring-error")), nullptr);
  // The first page is deleted so only the slow page is left in the window for the checks below.
  delete page;

  // Online with a slow read: the skeleton stands in for both tabs until the lists come.
  connectivity.setOnline(true);
  // The fault on the menu-items GET keeps the load pending, so both skeleton checks run while the
  // lists have not arrived.
  server.addFault("GET", "/api/tenant/menu-items", fake::Fault::delay(300, 1));
  MenuAuthoringScreen *slow = openPage(false);
  EXPECT_TRUE(slow->showsSkeleton(0));
  EXPECT_TRUE(slow->showsSkeleton(1));
  // Once loading ends the skeleton is gone and the items summary has names, so the fake store
  // holds menu items by default.
  ASSERT_TRUE(waitUntil([&] { return !slow->loading(); }));
  EXPECT_FALSE(slow->showsSkeleton(0));
  EXPECT_FALSE(slow->itemSummary()->showsNothingYet());
}

// A category "drinks" is seeded and "Drinks" is typed, so the match ignores case. The submit posts
// nothing, reports one skipped name with its reason, and leaves the typed name in place.
TEST_F(MenuAuthoringTest, ExistingCategoryNameSendsNothingAndKeepsTheFields) {
  // The category is added to the fake store before the page opens, so the page's first load
  // already lists it.
  server.withStore([](Json &store) {
    store["categories"].push_back({{"id", 90}, {"name", "drinks"}, {"slug", "drinks"}});
  });
  MenuAuthoringScreen *page = openPage();
  // Requests from the initial load are dropped so the POST check below sees only what the submit
  // sent.
  server.clearRequests();
  QuickCreateCategory *card = page->quickCategory();
  QTest::keyClicks(card->nameField(), authoringText("Drinks"));
  card->submitButton()->click();
  ASSERT_TRUE(waitForMessage(authoringText("1 skipped: Drinks — already exists")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/categories").empty());
  EXPECT_EQ(card->nameField()->text(), authoringText("Drinks"));
}

// The item's category "Rice" does not exist yet, so the submit posts the category first and then
// the item. The Bengali-digit price is sent as "120.00". Name, price and code are cleared, the
// page reloads once, and both summaries gain the new names.
TEST_F(MenuAuthoringTest, ItemInANewCategoryPostsBothClearsTheFieldsAndReloads) {
  MenuAuthoringScreen *page = openPage();
  const int loads = page->loads();
  QuickCreateItem *card = page->quickItem();
  card->nameField()->setText(authoringText("Plain Rice"));
  // The Bengali digits read as 120; the item POST is expected to carry "120.00".
  card->priceField()->setText(authoringText("১২০"));
  card->categoryField()->setText(authoringText("Rice"));
  card->codeField()->setText(authoringText("R-1"));
  server.clearRequests();
  card->submitButton()->click();
  // This second click lands while the first submit is still running; the single POST to each
  // endpoint checked below shows that it sent nothing.
  card->submitButton()->click(); // busy: ignored
  ASSERT_TRUE(waitForMessage(authoringText("1 created")));

  const auto categories = server.requestsTo("POST", "/api/tenant/categories");
  const auto items = server.requestsTo("POST", "/api/tenant/menu-items");
  ASSERT_EQ(categories.size(), 1u);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(categories[0].json()["name"], "Rice");
  EXPECT_EQ(items[0].json()["regularPrice"], "120.00");
  // postPaths() lists every POST in order, so the category must be made before the item that
  // refers to it.
  EXPECT_EQ(postPaths(),
            (std::vector<std::string>{"/api/tenant/categories", "/api/tenant/menu-items"}));
  EXPECT_EQ(card->nameField()->text(), QString());
  EXPECT_EQ(card->priceField()->text(), QString());
  EXPECT_EQ(card->codeField()->text(), QString());
  // Only the category field survives the clear that follows a successful create.
  EXPECT_EQ(card->categoryField()->text(), authoringText("Rice"));
  // Exactly one extra load, the reload that brings in the category made on the way.
  EXPECT_EQ(page->loads(), loads + 1);
  EXPECT_TRUE(page->itemSummary()->chipTexts().contains(authoringText("Plain Rice")));
  EXPECT_TRUE(page->categorySummary()->chipTexts().contains(authoringText("Rice")));
}

// Chips that come with typing, and the category chips that come with the reload after the
// first category, keep "Browse presets" and the card's primary button where they were; a
// reload of an empty page does not put the skeleton back.
TEST_F(MenuAuthoringTest, BrowsePresetsKeepsItsPlaceAsChipsArrive) {
  // Both lists start empty, so the first created item also creates the first category and brings
  // the first category chips with the reload.
  server.withStore([](Json &store) {
    store["categories"] = Json::array();
    store["menuItems"] = Json::array();
  });
  MenuAuthoringScreen *page = openPage();
  page->showTab(1);
  QPushButton *browse = button("items-browse-presets");
  QuickCreateItem *card = page->quickItem();
  // Geometry is recorded only once the browse button is visible on the items tab, so the rest
  // positions compared later come from a laid-out page.
  ASSERT_TRUE(waitUntil([&] { return browse->isVisible(); }));
  const QRect before = restingPlace(browse);
  const QRect addBefore = restingPlace(card->submitButton());

  // Typing "Bir" brings suggestion chips onto the card; the assert confirms the layout really
  // gained chips before the positions are compared.
  QTest::keyClicks(card->nameField(), authoringText("Bir"));
  ASSERT_FALSE(card->chips()->labels().isEmpty());
  EXPECT_EQ(restingPlace(browse), before);
  EXPECT_EQ(restingPlace(card->submitButton()), addBefore);

  card->priceField()->setText(authoringText("250"));
  card->categoryField()->setText(authoringText("Rice"));
  // Delaying the next categories GET holds the post-create reload in its loading state long enough
  // to check that it shows no skeleton.
  server.addFault("GET", "/api/tenant/categories", fake::Fault::delay(300, 1));
  card->submitButton()->click();
  ASSERT_TRUE(waitUntil([&] { return page->loading(); }));
  // A reload of a page whose lists are already shown keeps them: no skeleton comes back, even
  // though both lists were empty.
  EXPECT_FALSE(page->showsSkeleton(1));
  ASSERT_TRUE(waitForMessage(authoringText("1 created")));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  EXPECT_TRUE(page->categorySummary()->chipTexts().contains(authoringText("Rice")));
  // A preset-Rice button existing shows the reload's category chips have arrived, so the position
  // checks below run with them in the layout.
  ASSERT_NE(window->findChild<QPushButton *>(authoringText("preset-Rice")), nullptr);
  EXPECT_EQ(restingPlace(browse), before);
  EXPECT_EQ(restingPlace(card->submitButton()), addBefore);
}

// Blank, non-numeric, negative, overflowing and half-numeric prices keep submit disabled, and the
// click on each sends nothing. "৳ ১,২০০" is accepted and posted as "1200.00".
TEST_F(MenuAuthoringTest, AQuickItemWithoutAUsablePriceIsRefused) {
  MenuAuthoringScreen *page = openPage();
  QuickCreateItem *card = page->quickItem();
  card->nameField()->setText(authoringText("Plain Rice"));
  card->categoryField()->setText(authoringText("Rice"));
  server.clearRequests();
  // Each refused price is set and clicked in turn; the single item POST counted at the end proves
  // none of these clicks reached the server.
  for (const char *price : {"", "  ", "NaN", "-5", "1e308", "12abc"}) {
    SCOPED_TRACE(price);
    card->priceField()->setText(authoringText(price));
    EXPECT_FALSE(card->submitButton()->isEnabled());
    card->submitButton()->click();
  }
  // The taka sign, the space and the grouping comma are dropped and the Bengali digits read as
  // 1200, so the POST carries "1200.00".
  card->priceField()->setText(authoringText("৳ ১,২০০"));
  EXPECT_TRUE(card->submitButton()->isEnabled());
  card->submitButton()->click();
  ASSERT_TRUE(waitForMessage(authoringText("1 created")));
  const auto items = server.requestsTo("POST", "/api/tenant/menu-items");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].json()["regularPrice"], "1200.00");
}

// Two Return presses in the description field must produce a single category POST.
TEST_F(MenuAuthoringTest, EnterInTheDescriptionSubmitsOnce) {
  MenuAuthoringScreen *page = openPage();
  server.clearRequests();
  QuickCreateCategory *card = page->quickCategory();
  card->nameField()->setText(authoringText("Soups"));
  QTest::keyClick(card->descriptionField(), Qt::Key_Return);
  QTest::keyClick(card->descriptionField(), Qt::Key_Return);
  ASSERT_TRUE(waitForMessage(authoringText("1 created")));
  // Pending events are run after the success bar so that any second submit would have reached the
  // server before the count.
  settleEvents();
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/categories").size(), 1u);
}

// The category POST succeeds and the item POST fails with 422. The page still reloads to learn the
// new category, and the fields are kept. The retry finds "Rice" in the reloaded list and posts
// only the item, leaving one category POST and two item POSTs in total.
TEST_F(MenuAuthoringTest, CategoryMadeBeforeAFailedItemIsReloadedAndNotPostedAgain) {
  MenuAuthoringScreen *page = openPage();
  const int loads = page->loads();
  // The first item POST is answered with a 422 and this message; the retry further down is
  // expected to succeed.
  server.addFault("POST", "/api/tenant/menu-items",
                  fake::Fault::answer(422, R"({"message":"The price is invalid."})", 1));
  QuickCreateItem *card = page->quickItem();
  card->nameField()->setText(authoringText("Plain Rice"));
  card->categoryField()->setText(authoringText("Rice"));
  card->priceField()->setText(authoringText("120"));
  server.clearRequests();
  card->submitButton()->click();
  // The bar joins the count of failures and the server's message with a spaced middle dot.
  ASSERT_TRUE(waitForMessage(authoringText("1 failed  ·  The price is invalid.")));
  EXPECT_EQ(page->loads(), loads + 1);
  EXPECT_EQ(card->nameField()->text(), authoringText("Plain Rice")); // nothing created

  card->submitButton()->click();
  ASSERT_TRUE(waitForMessage(authoringText("1 created")));
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/categories").size(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/menu-items").size(), 2u);
}

// 75 names plus an empty and a whitespace-only one. The blank names are not counted, so the
// heading says 75. Chips show the first 60 names and then "+15" (75 − 60), 61 chips in all.
// Emptying the list returns the heading to 0 and the empty state.
TEST_F(MenuAuthoringTest, SummaryShowsSixtyChipsAndTheRest) {
  ExistingSummary summary(*state, authoringText("Current categories"), authoringText("summary"));
  QStringList names;
  for (int i = 1; i <= 75; ++i) names << authoringText("Cat %1").arg(i);
  names << QString() << authoringText("  ");
  summary.setNames(names);
  EXPECT_EQ(summary.heading(), authoringText("Current categories · 75"));
  const QStringList chips = summary.chipTexts();
  ASSERT_EQ(chips.size(), 61);
  EXPECT_EQ(chips[59], authoringText("Cat 60"));
  EXPECT_EQ(chips[60], authoringText("+15"));
  EXPECT_FALSE(summary.showsNothingYet());
  summary.setNames({});
  EXPECT_EQ(summary.heading(), authoringText("Current categories · 0"));
  EXPECT_TRUE(summary.showsNothingYet());
}

} // namespace
} // namespace kordal

namespace kordal {
namespace {

// The page's header is the kit's: the back button apart from the title, the refresh as a kit
// icon button at its full size; the tabs are the kit's, the current one ruled in the accent.
TEST_F(MenuAuthoringTest, HeaderAndTabsAreTheKits) {
  // The light theme is applied first, so the primary color sampled below is the one the tabs are
  // drawn with.
  applyTheme(*qApp, ThemeMode::Light, 1.0);
  MenuAuthoringScreen *page = openPage();
  auto *header = page->findChild<PageHeader *>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->title(), authoringText("Build the menu"));
  QPushButton *back = button("menu-authoring-back");
  QPushButton *refresh = button("menu-authoring-refresh");
  auto *title = page->findChild<QWidget *>(authoringText("menu-authoring-title"));
  ASSERT_TRUE(back && refresh && title);
  // Sizes and positions are read only once the title has a width, meaning the header has been laid
  // out.
  ASSERT_TRUE(waitFor("the header laid out", [&] { return title->width() > 0; }));
  // Both are the kit's square icon buttons (38 px inside their border), icons at 20 px.
  EXPECT_EQ(refresh->size(), back->size());
  EXPECT_GE(refresh->width(), 38);
  EXPECT_EQ(refresh->height(), refresh->width());
  for (QPushButton *b : {back, refresh})
    EXPECT_GE(b->iconSize().width(), 20) << b->objectName().toStdString();
  // Both points are mapped into the header's coordinates: the title must start at least 8 px right
  // of the back button's right edge.
  EXPECT_GE(title->mapTo(header, QPoint(0, 0)).x(),
            back->mapTo(header, QPoint(back->width(), 0)).x() + 8);

  QTabBar *tabs = page->tabs();
  ASSERT_EQ(tabs->count(), 2);
  const QImage picture = tabs->grab().toImage();
  const QColor primary = themeColor(ColorRole::primary);
  // Scans the row one pixel above each tab's bottom, 4 px in from each side. A tab counts as
  // having the accent rule if any pixel's contrast ratio to the primary color is under 1.2, which
  // means nearly the same color.
  const auto accentInRule = [&](int index) {
    const QRect box = tabs->tabRect(index);
    for (int x = box.left() + 4; x < box.right() - 4; ++x)
      if (contrastRatio(picture.pixelColor(x, box.bottom() - 1), primary) < 1.2) return true;
    return false;
  };
  EXPECT_TRUE(accentInRule(tabs->currentIndex()));
  // With exactly two tabs, 1 - currentIndex is the other tab, which must carry no accent rule.
  EXPECT_FALSE(accentInRule(1 - tabs->currentIndex()));
  EXPECT_GE(tabs->tabRect(0).height(), 40);
}

} // namespace
} // namespace kordal
