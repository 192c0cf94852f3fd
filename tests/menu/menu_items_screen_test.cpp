// The menu items screen in a shown window over a signed-in state and the fake tenant API: the
// badges and price cells, the branch filter, the opening of an item after failed list loads,
// the save chain, deletes, exports and the inline category.
#include "features/menu/menu_items_screen.h"

#include "features/menu/menu_item_form.h"
#include "features/menu/model/menu_item_data.h"
#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

// Drives MenuItemsScreen in a real shown window against the fake tenant server supplied by
// StateTest. The tests check what the screen draws, which requests it sends and which message bars
// appear. Each test may reshape the server store with withStore or add faults, opens the screen
// with open(), then acts through widgets found by object name, through the screen's own
// coroutines, or through the open FormSheet's form state. Results are read back from
// server.requests(), from the bar texts collected into messages, and from waitUntil polls, because
// loads and saves finish asynchronously. Export folders are wiped before and after each test.
QString misText(const char *text) { return QString::fromUtf8(text); }

// Both the Downloads and Documents locations are cleared. removeRecursively leaves a plain file at
// the path untouched, so QFile::remove covers that case.
void clearItemExportFolders() {
  for (const auto location :
       {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
    const QString path = QStandardPaths::writableLocation(location);
    QDir(path).removeRecursively();
    QFile::remove(path);
  }
}

// Holds the window the screen lives in and every message-bar text shown during the test.
class MenuItemsScreenTest : public StateTest {
protected:
  // The export folders are cleared and the user signed in before any screen exists. The
  // messageShown connection records each bar as it appears, so later checks can compare the order
  // in which bars came.
  void SetUp() override {
    StateTest::SetUp();
    clearItemExportFolders();
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  // The window, and with it the screen and its children, is destroyed before the base fixture
  // tears down the state the screen was built over.
  void TearDown() override {
    window.reset();
    clearItemExportFolders();
    StateTest::TearDown();
  }

  // The screen is a child of the window, which owns it. The check is EXPECT rather than ASSERT
  // because gtest's ASSERT macros only work in functions returning void. The call returns once the
  // first load has ended.
  MenuItemsScreen *open() {
    auto *screen = new MenuItemsScreen(*state, window.get());
    screen->resize(window->size());
    window->show();
    screen->show();
    EXPECT_TRUE(waitUntil([screen] { return !screen->loading(); }));
    return screen;
  }
  // Compares against loads() taken before runLoad, so it returns only after that counter moves
  // past its earlier value.
  void reload(MenuItemsScreen *screen) {
    const int loads = screen->loads();
    screen->frame()->runLoad();
    ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads; }));
  }

  // Deletions due are done first: a closed dialog or a rebuilt row waits for its deletion.
  template <typename T = QWidget> T *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window->findChild<T *>(key);
  }
  // Looks up a QPushButton by object name, after pending deletions have run.
  QPushButton *button(const char *key) const { return find<QPushButton>(misText(key)); }

  // Adds texts still queued in the message area to those already shown, so a wait also sees a bar
  // held behind another. find can return null when no area exists yet.
  QStringList bars() const {
    QStringList all = messages;
    if (MessageArea *area = MessageArea::find(window.get())) all << area->queuedTexts();
    return all;
  }
  // With prefix set, any bar starting with text matches, as with "Saved to " followed by a path.
  bool waitForBar(const QString &text, bool prefix = false) {
    return waitUntil([&] {
      for (const QString &shown : bars())
        if (prefix ? shown.startsWith(text) : shown == text) return true;
      return false;
    });
  }
  // Exact text match against every QLabel in the window.
  bool shows(const QString &text) const {
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->text() == text) return true;
    return false;
  }

  // Closed sheets can still be children while they wait for deletion, so only an open one is
  // returned, and the first open one found wins.
  FormSheet *sheet() const {
    for (FormSheet *s : window->findChildren<FormSheet *>())
      if (s->isOpen()) return s;
    return nullptr;
  }
  // Null when no sheet is open or its body is not the menu item form.
  MenuItemFormContent *formBody() const {
    FormSheet *open = sheet();
    return open ? qobject_cast<MenuItemFormContent *>(open->body()) : nullptr;
  }
  // Opens the form for the row with this displayId and waits for its body. If no loaded row has
  // the id, the wait fails the test.
  void openRow(MenuItemsScreen *screen, qint64 id) {
    for (const Json &row : screen->items())
      if (displayId(row) == id) fireAndForget(screen->openForm(row), misText("test"));
    ASSERT_TRUE(waitUntil([&] { return formBody() != nullptr; }));
  }
  // An ASSERT here only returns from this helper; the calling test carries on.
  void save() {
    QPushButton *saveButton = button("form-sheet-save");
    ASSERT_TRUE(saveButton);
    saveButton->click();
  }
  // Save once the sheet takes a press (it is off while the sheet is busy).
  void saveWhenEnabled() {
    ASSERT_TRUE(waitUntil([&] {
      QPushButton *saveButton = button("form-sheet-save");
      return saveButton && saveButton->isEnabled() && sheet() && !sheet()->busy();
    }));
    save();
  }

  // rfind(prefix, 0) == 0 is a starts-with test, so one prefix covers every id under a path.
  std::vector<fake::RecordedRequest> writes(const std::string &method,
                                            const std::string &prefix) const {
    std::vector<fake::RecordedRequest> found;
    for (const auto &request : server.requests())
      if (request.method == method && request.path.rfind(prefix, 0) == 0) found.push_back(request);
    return found;
  }
  // Exact method and path, unlike writes.
  std::size_t requestsAt(const std::string &method, const std::string &path) const {
    return server.requestsTo(method, path).size();
  }
  // Counts every non-GET request under /api/tenant/menu-, which covers both menu-items and
  // menu-variations writes.
  std::size_t menuWrites() const {
    std::size_t n = 0;
    for (const auto &request : server.requests())
      if (request.method != "GET" && (request.path.rfind("/api/tenant/menu-", 0) == 0)) ++n;
    return n;
  }

  std::unique_ptr<QWidget> window;
  QStringList messages;
};

TEST_F(MenuItemsScreenTest, AnOlderLoadAnsweringLastNeverBringsItsItemsBack) {
  MenuItemsScreen *screen = open();
  const std::size_t shown = screen->items().size();
  // The first of two loads gets an old list with a dish since deleted, and gets it last.
  fake::Fault stale =
      fake::Fault::answer(200, R"({"data":[{"id":901,"name":"Gone","regularPrice":10}]})", 1);
  stale.delayMs = 400;
  server.addFault("GET", "/api/tenant/menu-items", stale);
  const std::size_t reads = server.requestsTo("GET", "/api/tenant/menu-items").size();
  QCoro::Task<> older = screen->load();
  // Waiting until the older request has reached the server makes the newer load surely start after
  // it.
  ASSERT_TRUE(waitUntil(
      [&] { return server.requestsTo("GET", "/api/tenant/menu-items").size() == reads + 1; }));
  QCoro::Task<> newer = screen->load();
  ASSERT_TRUE(waitUntil([&] { return newer.isReady() && older.isReady(); }));
  // Extra event rounds give a late-arriving older result the chance to be applied before the
  // checks.
  settleEvents(2);
  // The list keeps its size and no row 901 appears, so the older answer was dropped.
  EXPECT_EQ(screen->items().size(), shown);
  for (const Json &row : screen->items()) EXPECT_NE(rowId(row), 901);
}

TEST_F(MenuItemsScreenTest, OffAtBadgesAndPriceCells) {
  // Item 101 is off at "2" and 3 (the "x" and 0 match nothing), item 102 at branch 2 only, and
  // item 103 at all three. Item 104 is left with no branch off, so it gets no badge.
  server.withStore([](Json &store) {
    store["branches"].push_back({{"id", 3}, {"name", "Banani"}});
    Json &items = store["menuItems"];
    items[0]["priceMin"] = 100;
    items[0]["priceMax"] = 150;
    items[0]["unavailableBranchIds"] = Json::array({"2", 3, "x", 0});
    items[1]["unavailableBranchIds"] = Json::array({2});
    items[2]["unavailableBranchIds"] = Json::array({1, 2, 3});
    items[6].erase("priceMax"); // Mango Lassi without "priceMax"
  });
  MenuItemsScreen *screen = open();
  auto *two = find<StatusBadge>(misText("menu-item-off-101"));
  ASSERT_TRUE(two);
  // Two branches give a count label with the names in the tooltip; a single branch is named in the
  // label with no tooltip.
  EXPECT_EQ(two->label(), misText("Off at 2 outlets"));
  EXPECT_EQ(two->toolTip(), misText("Gulshan, Banani"));
  auto *one = find<StatusBadge>(misText("menu-item-off-102"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->label(), misText("Off at Gulshan"));
  EXPECT_TRUE(one->toolTip().isEmpty());
  auto *every = find<StatusBadge>(misText("menu-item-off-103"));
  ASSERT_TRUE(every);
  EXPECT_EQ(every->label(), misText("Off at every outlet"));
  EXPECT_EQ(every->toolTip(), misText("Dhanmondi, Gulshan, Banani"));
  EXPECT_FALSE(find<StatusBadge>(misText("menu-item-off-104")));
  EXPECT_TRUE(shows(misText("৳100.00 – ৳150.00")));
  EXPECT_TRUE(shows(misText("Varies")));

  // The branch filter hides the items off there.
  screen->setFilter(misText("branch"), misText("2"));
  QList<qint64> ids;
  for (const Json &row : screen->visibleRows()) ids << displayId(row);
  EXPECT_FALSE(ids.contains(101));
  EXPECT_FALSE(ids.contains(102));
  EXPECT_TRUE(ids.contains(104));
  // The branch filter box exists while more than one branch is loaded.
  EXPECT_TRUE(screen->table()->filterBox(misText("branch")));

  // One branch left: no filter, no badge, the chosen branch back to "all".
  server.withStore([](Json &store) {
    Json &branches = store["branches"];
    // Keeps only the first branch.
    branches.erase(branches.begin() + 1, branches.end());
  });
  reload(screen);
  ASSERT_EQ(screen->branches().size(), 1u);
  // Extra event rounds let the screen reset the filter and rebuild the table after the reload.
  settleEvents(3);
  EXPECT_EQ(screen->filters().branch, misText("all"));
  EXPECT_FALSE(screen->table()->filterBox(misText("branch")));
  EXPECT_FALSE(find<StatusBadge>(misText("menu-item-off-101")));
}

TEST_F(MenuItemsScreenTest, FailedListLoadsLockOnlyTheItemsThatHaveThem) {
  MenuItemsScreen *screen = open();
  // {id} makes the fault hit the variations read of any item.
  server.addFault("GET", "/api/tenant/menu-items/{id}/variations", fake::Fault::answer(500));
  // Earlier requests are cleared so menuWrites counts only what this test sends.
  server.clearRequests();

  // A varied dish whose variations failed: locked, nothing sent.
  openRow(screen, 101);
  EXPECT_EQ(sheet()->lockText(),
            misText("Its variations or combo items could not be loaded, so it cannot be saved "
                    "now. Close it and try again."));
  // Save is pressed on the locked sheet and no menu write may follow.
  save();
  settleEvents(5);
  EXPECT_EQ(menuWrites(), 0u);
  // The first sheet must be fully closed first, since sheet() returns the first open sheet it
  // finds.
  sheet()->dismiss();
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));

  // A plain dish whose load failed saves without variation requests.
  openRow(screen, 104);
  EXPECT_FALSE(sheet()->lockText());
  save();
  ASSERT_TRUE(waitForBar(misText("Menu item updated · Chicken Roast")));
  // The plain dish still sends its own PUT exactly once.
  EXPECT_EQ(requestsAt("PUT", "/api/tenant/menu-items/104"), 1u);
  EXPECT_TRUE(writes("POST", "/api/tenant/menu-variations").empty());
  EXPECT_TRUE(writes("DELETE", "/api/tenant/menu-variations").empty());
}

TEST_F(MenuItemsScreenTest, ACachedCopyOfflineLeavesTheSheetOpen) {
  MenuItemsScreen *screen = open();
  openRow(screen, 101); // stores the lists
  sheet()->dismiss();
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  // The second opening of 101 runs offline, after the first opening has stored its lists.
  goOffline();
  openRow(screen, 101);
  EXPECT_EQ(formBody()->form().variations.size(), 2);
  // Only the failed-load lock text is ruled out; the sheet may still carry some other lock while
  // offline.
  EXPECT_NE(sheet()->lockText(),
            misText("Its variations or combo items could not be loaded, so it cannot be saved "
                    "now. Close it and try again."));
}

TEST_F(MenuItemsScreenTest, VariationsAndComboSwitchedOff) {
  // Item 101 becomes a combo containing two of item 104, alongside its two variations.
  server.withStore([](Json &store) {
    Json &item = store["menuItems"][0];
    item["isCombo"] = true;
    item["comboItems"] = Json::array({{{"id", 1}, {"menuItemId", 104}, {"quantity", 2}}});
  });
  MenuItemsScreen *screen = open();
  openRow(screen, 101);
  MenuItemFormState &form = formBody()->form();
  ASSERT_EQ(form.variations.size(), 2);
  ASSERT_EQ(form.comboItems.size(), 1);
  form.hasVariations = false;
  form.isCombo = false;
  form.regularPrice = misText("333");
  server.clearRequests();
  save();
  ASSERT_TRUE(waitForBar(misText("Menu item updated · Kacchi Biryani")));
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  const auto put = server.requestsTo("PUT", "/api/tenant/menu-items/101");
  ASSERT_EQ(put.size(), 1u);
  // The price goes out as text with two decimals: "333" becomes "333.00".
  EXPECT_EQ(put[0].json()["regularPrice"], Json("333.00"));
  // Turning variations off deletes each stored variation by id.
  EXPECT_EQ(writes("DELETE", "/api/tenant/menu-variations/1001").size(), 1u);
  EXPECT_EQ(writes("DELETE", "/api/tenant/menu-variations/1002").size(), 1u);
  const auto combo = writes("PUT", "/api/tenant/menu-items/101/combo-items");
  ASSERT_EQ(combo.size(), 1u);
  // Turning the combo off sends an empty combo list rather than nothing.
  EXPECT_EQ(combo[0].json(), Json::parse(R"({"comboItems": []})"));
  // Two branches: the full list every time.
  const auto availability = writes("PUT", "/api/tenant/menu-items/101/branch-availability");
  ASSERT_EQ(availability.size(), 1u);
  EXPECT_EQ(availability[0].json(), Json::parse(R"({"branches": [{"branchId": 1, "available": true},
                                         {"branchId": 2, "available": true}]})"));
}

TEST_F(MenuItemsScreenTest, AFailingStepComesBeforeTheSuccess) {
  MenuItemsScreen *screen = open();
  openRow(screen, 104);
  // Only the branch availability step fails; the item PUT itself succeeds.
  server.addFault("PUT", "/api/tenant/menu-items/{id}/branch-availability",
                  fake::Fault::answer(500, R"({"message":"Branches are resting."})"));
  save();
  ASSERT_TRUE(waitForBar(misText("Menu item updated · Chicken Roast")));
  const QStringList shown = bars();
  // The failure bar joins its text and the server message with " · ".
  const qsizetype failure = shown.indexOf(
      misText("Item saved, but branch availability could not be synced. · Branches are resting."));
  // Asserting presence first matters: a missing bar gives -1, which would make the ordering check
  // below pass on its own.
  ASSERT_GE(failure, 0);
  EXPECT_LT(failure, shown.indexOf(misText("Menu item updated · Chicken Roast")));
  // The sheet still closes, because the item itself was saved.
  EXPECT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
}

TEST_F(MenuItemsScreenTest, AFailedItemRequestKeepsTheSheet) {
  MenuItemsScreen *screen = open();
  openRow(screen, 104);
  // The item PUT fails, so the later steps of the chain must not run.
  server.addFault("PUT", "/api/tenant/menu-items/{id}",
                  fake::Fault::answer(500, R"({"message":"Kitchen closed."})"));
  save();
  ASSERT_TRUE(waitForBar(misText("Something went wrong · Kitchen closed.")));
  EXPECT_TRUE(sheet());
  EXPECT_TRUE(writes("PUT", "/api/tenant/menu-items/104/branch-availability").empty());
}

TEST_F(MenuItemsScreenTest, ACreateAnswerWithoutIdNamesTheStepsItCouldNotRun) {
  MenuItemsScreen *screen = open();
  fireAndForget(screen->openForm(std::nullopt), misText("test"));
  ASSERT_TRUE(waitUntil([&] { return formBody() != nullptr; }));
  MenuItemFormState &form = formBody()->form();
  form.name = misText("Doi");
  form.categoryId = misText("5");
  form.regularPrice = misText("60");
  server.addFault("POST", "/api/tenant/menu-items",
                  fake::Fault::answerAfterApply(201, R"({"message":"Created."})"));
  server.clearRequests();
  save();
  ASSERT_TRUE(waitForBar(misText("Menu item created · Doi")));
  const QStringList shown = bars();
  const qsizetype line =
      shown.indexOf(misText("Item saved, but branch availability could not be synced."));
  ASSERT_GE(line, 0);
  EXPECT_LT(line, shown.indexOf(misText("Menu item created · Doi")));
  // This form has no variations, so only the availability step is reported as skipped.
  EXPECT_FALSE(shown.contains(misText("Item saved, but variations could not be synced.")));
  // The prefix with its trailing slash covers every per-item PUT, and none is sent.
  EXPECT_TRUE(writes("PUT", "/api/tenant/menu-items/").empty());
}

// A new item the server created while its answer was lost (or replaced by a 5xx): saving again
// sends the same create under the same key, and the menu holds one such item.
TEST_F(MenuItemsScreenTest, SaveAgainAfterAnAppliedFailureCreatesOneItem) {
  MenuItemsScreen *screen = open();
  // One pass per kind of fault that applies the create and then fails the answer.
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    // The name takes the first three letters of the fault name, so each pass creates an item of
    // its own. The store count is taken per pass.
    const QString name = misText("Mishti Doi ") + QString::fromLatin1(f.name).left(3);
    const std::size_t before = server.storeCopy()["menuItems"].size();
    fireAndForget(screen->openForm(std::nullopt), misText("test"));
    ASSERT_TRUE(waitUntil([&] { return formBody() != nullptr; }));
    MenuItemFormState &form = formBody()->form();
    form.name = name;
    form.categoryId = misText("5");
    form.regularPrice = misText("60");
    server.clearRequests();
    server.addFault("POST", "/api/tenant/menu-items", f.fault);
    saveWhenEnabled();
    // The failed save leaves the sheet open and idle once its POST has gone out.
    ASSERT_TRUE(waitUntil([&] {
      return requestsAt("POST", "/api/tenant/menu-items") > 0 && sheet() && !sheet()->busy();
    }));
    // The create has already landed despite the failed answer.
    EXPECT_EQ(server.storeCopy()["menuItems"].size(), before + 1);
    server.clearFaults();
    saveWhenEnabled();
    ASSERT_TRUE(waitForBar(misText("Menu item created · ") + name));
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    // A second save adds no item: the total is still one more than before the pass.
    EXPECT_EQ(server.storeCopy()["menuItems"].size(), before + 1);
    const auto sent = server.requestsTo("POST", "/api/tenant/menu-items");
    EXPECT_GE(sent.size(), 2u);
    // Every POST of the pass carries the same key.
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
    // Waits for the reload after the success and clears the collected bars, so the next pass
    // starts with none.
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
    messages.clear();
  }
}

TEST_F(MenuItemsScreenTest, ReportExportWritesTheFilterLineAndPrices) {
  server.withStore([](Json &store) {
    Json items = Json::array();
    items.push_back({{"id", 7},
                     {"name", "Tea, hot"},
                     {"productCode", "T-7"},
                     {"regularPrice", 250},
                     {"isActive", false},
                     {"isFeatured", true},
                     {"preparationTime", 5}});
    items.push_back({{"id", 8}, {"name", "Cold"}, {"regularPrice", 10}});
    store["menuItems"] = items;
  });
  MenuItemsScreen *screen = open();
  // Inactive plus featured leaves only item 7.
  screen->setFilter(misText("active"), misText("inactive"));
  screen->setFilter(misText("featured"), misText("featured"));
  fireAndForget(screen->exportCsv(), misText("test"));
  ASSERT_TRUE(waitForBar(misText("Saved to "), true));
  QString path;
  for (const QString &bar : bars())
    if (bar.startsWith(misText("Saved to "))) path = bar.mid(9);
  EXPECT_TRUE(path.endsWith(misText("/menu_items_") +
                            QDate::currentDate().toString(misText("yyyy-MM-dd")) +
                            misText(".csv")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Expected bytes: the byte order mark, the title, a blank line, the active filters joined by " ·
  // ", a blank line, the title again, the header, then item 7. Its name is quoted for its comma,
  // its price is "250.0", and its image and status cells hold "-". No line break follows the last
  // row.
  EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                       "Menu Items\r\n\r\nInactive · Featured\r\n\r\nMenu Items\r\n"
                                       "Product code,Image,Name,Price,Prep,Status\r\n"
                                       "T-7,-,\"Tea, hot\",250.0,5,-"));
}

TEST_F(MenuItemsScreenTest, DeletesReportTheirCounts) {
  server.withStore([](Json &store) {
    Json &items = store["menuItems"];
    // Two combos each contain item 104, so deleting 104 reports "2 combos updated".
    items.push_back(
        {{"id", 120},
         {"name", "Set A"},
         {"isCombo", true},
         {"comboItems", Json::array({{{"id", 9}, {"menuItemId", 104}, {"quantity", 1}}})}});
    items.push_back(
        {{"id", 121},
         {"name", "Set B"},
         {"isCombo", true},
         {"comboItems", Json::array({{{"id", 10}, {"menuItemId", 104}, {"quantity", 1}}})}});
  });
  MenuItemsScreen *screen = open();
  find<QToolButton>(misText("menu-item-delete-104"))->click();
  ASSERT_TRUE(waitUntil([&] { return button("confirm-dialog-confirm") != nullptr; }));
  EXPECT_EQ(find<QLabel>(misText("confirm-dialog-message"))->text(),
            misText("This will permanently delete the menu item."));
  button("confirm-dialog-confirm")->click();
  ASSERT_TRUE(waitForBar(misText("Delete · Chicken Roast — 2 combos updated")));
  // One item fewer than before is expected once the reload ends.
  ASSERT_TRUE(waitUntil([&] { return !screen->loading() && screen->items().size() == 11u; }));
  // The question closes once its delete has ended.
  ASSERT_TRUE(waitUntil([&] { return button("confirm-dialog-confirm") == nullptr; }));

  // The bulk count comes from "deleted", else from the ids sent.
  screen->setSelected({misText("105"), misText("106")});
  fireAndForget(screen->deleteSelected(), misText("test"));
  ASSERT_TRUE(waitUntil([&] { return button("confirm-dialog-confirm") != nullptr; }));
  EXPECT_EQ(find<QLabel>(misText("confirm-dialog-message"))->text(),
            misText("This permanently deletes 2 menu items. Past orders keep their history."));
  button("confirm-dialog-confirm")->click();
  ASSERT_TRUE(waitForBar(misText("2 menu items deleted")));
  EXPECT_TRUE(screen->selected().isEmpty());
  // The selected ids are text, but the body sends them as numbers.
  const auto sent = writes("POST", "/api/tenant/menu-items/bulk-delete");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), Json::parse(R"({"ids": [105, 106]})"));

  // The bulk delete has ended (its reload, the cleared selection) and its question is gone.
  ASSERT_TRUE(waitUntil([&] {
    return !screen->loading() && !screen->bulkDeleting() &&
           button("confirm-dialog-confirm") == nullptr;
  }));
  // This answer has no "deleted" field, so the count of 3 must come from the ids sent.
  server.addFault("POST", "/api/tenant/menu-items/bulk-delete",
                  fake::Fault::answerAfterApply(200, R"({"message":"ok"})"));
  screen->setSelected({misText("107"), misText("108"), misText("109")});
  fireAndForget(screen->deleteSelected(), misText("test"));
  ASSERT_TRUE(waitUntil([&] { return button("confirm-dialog-confirm") != nullptr; }));
  button("confirm-dialog-confirm")->click();
  ASSERT_TRUE(waitForBar(misText("3 menu items deleted")));
}

TEST_F(MenuItemsScreenTest, InlineCategoryIdFromTheAnswerElseByName) {
  MenuItemsScreen *screen = open();
  std::optional<qint64> id;
  bool done = false;
  // The coroutine lambda takes its inputs as parameters rather than captures. Captures live in the
  // lambda object, which is destroyed at the end of the full expression while the coroutine may
  // still be suspended.
  auto run = [&](const char *name) {
    done = false;
    fireAndForget(
        [](MenuItemsScreen *s, QString n, std::optional<qint64> *out, bool *flag) -> QCoro::Task<> {
          *out = co_await s->createCategoryInline(n);
          *flag = true;
        }(screen, misText(name), &id, &done),
        misText("test"));
    ASSERT_TRUE(waitUntil([&] { return done; }));
  };
  run(" Set Menu ");
  ASSERT_TRUE(id);
  const auto posted = writes("POST", "/api/tenant/categories");
  ASSERT_EQ(posted.size(), 1u);
  // The name is trimmed, the slug is the lowercased, hyphen-joined name, and the remaining fields
  // are fixed defaults.
  EXPECT_EQ(posted[0].json().dump(),
            R"({"name":"Set Menu","slug":"set-menu","description":null,"isActive":true,)"
            R"("sortOrder":0,"imageId":null,"image":null})");
  // The returned id already resolves in the screen's categories, so the list was refreshed.
  EXPECT_EQ(menuCategoryName(screen->categories(), *id), misText("Set Menu"));
  EXPECT_TRUE(waitForBar(misText("Category created · Set Menu")));

  // The second create answers without an id, so the id has to be found by name.
  server.addFault("POST", "/api/tenant/categories",
                  fake::Fault::answerAfterApply(201, R"({"message":"Created."})"));
  run("Platters");
  ASSERT_TRUE(id);
  EXPECT_EQ(menuCategoryName(screen->categories(), *id), misText("Platters"));
}

TEST_F(MenuItemsScreenTest, DemoSeesDisabledActionsAndALockedSheet) {
  // Signing in as the demo account replaces the admin session from SetUp.
  signIn("demo@demo.test");
  const QString demoText =
      misText("The public demo cannot change the menu. Sign in to your own restaurant to add "
              "categories and items.");
  MenuItemsScreen *screen = open();
  for (const char *key : {"menu-item-edit-104", "menu-item-delete-104"}) {
    QToolButton *b = find<QToolButton>(misText(key));
    ASSERT_TRUE(b) << key;
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->toolTip(), demoText);
  }
  // Demo rows do not open the form on tap.
  EXPECT_FALSE(screen->table()->fields().onRowTap);
  screen->setSelected({misText("104")});
  QPushButton *bulk = nullptr;
  // bulk is assigned inside the wait, so it holds the button once the wait succeeds.
  ASSERT_TRUE(waitUntil([&] { return (bulk = button("menu-items-bulk-delete")) != nullptr; }));
  EXPECT_FALSE(bulk->isEnabled());
  button("menu-items-add")->click();
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
  EXPECT_EQ(sheet()->lockText(), demoText);
  EXPECT_FALSE(button("form-sheet-save")->isEnabled());
}

TEST_F(MenuItemsScreenTest, PermissionsDecideTheActions) {
  struct Case {
    const char *what;
    Json permissions;
    bool edit, remove, add, tap;
  };
  // Only edit gives a row tap; the actions column exists when edit or delete is granted; add,
  // quick-add and the floating button appear only with create.
  const Case cases[] = {
      {"delete only", Json::array({"menu-items.view", "menu-items.delete"}), false, true, false,
       false},
      {"edit only", Json::array({"menu-items.view", "menu-items.edit"}), true, false, false, true},
      {"create only", Json::array({"menu-items.view", "menu-items.create"}), false, false, true,
       false},
      {"view only", Json::array({"menu-items.view"}), false, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites the cashier's permissions for this case before signing in again.
    server.withStore([&](Json &store) {
      for (Json &user : store["users"])
        if (user["email"] == fake::kCashierEmail) user["permissions"] = c.permissions;
    });
    signIn(fake::kCashierEmail);
    MenuItemsScreen *screen = open();
    EXPECT_EQ(find<QToolButton>(misText("menu-item-edit-104")) != nullptr, c.edit);
    EXPECT_EQ(find<QToolButton>(misText("menu-item-delete-104")) != nullptr, c.remove);
    EXPECT_EQ(screen->table()->model()->actionsModelColumn() >= 0, c.edit || c.remove);
    EXPECT_EQ(button("menu-items-add") != nullptr, c.add);
    EXPECT_EQ(button("menu-items-quick-add") != nullptr, c.add);
    EXPECT_EQ(screen->findChild<Fab *>() != nullptr, c.add);
    EXPECT_EQ(static_cast<bool>(screen->table()->fields().onRowTap), c.tap);
    // The screen is deleted each pass so the next open finds only its own widgets.
    delete screen;
    settleEvents(3);
  }
}

TEST_F(MenuItemsScreenTest, AnEmptyMenuRaisesQuickAdd) {
  server.withStore([](Json &store) { store["menuItems"] = Json::array(); });
  MenuItemsScreen *screen = open();
  // The header built while loading goes.
  EXPECT_TRUE(waitUntil([&] {
    QPushButton *quick = button("menu-items-quick-add");
    return quick && buttonKind(quick) == ButtonKind::primary;
  }));
  // With an empty menu, quick add is the primary action and plain add is outlined.
  EXPECT_EQ(buttonKind(button("menu-items-add")), ButtonKind::outlined);
  QPushButton *build = button("menu-items-empty-quick-add");
  ASSERT_TRUE(build);
  EXPECT_EQ(build->text(), misText("Build my menu"));
  EXPECT_TRUE(shows(misText("Pick your restaurant type and we'll fill in a full menu — Bengali "
                            "and English names with market prices — in a couple of minutes. You "
                            "can edit everything afterwards.")));

  server.withStore([](Json &store) {
    store["menuItems"].push_back({{"id", 1}, {"name", "Doi"}, {"regularPrice", 60}});
  });
  // Once an item exists, the two button kinds swap back.
  reload(screen);
  EXPECT_TRUE(waitUntil([&] {
    QPushButton *add = button("menu-items-add");
    return add && buttonKind(add) == ButtonKind::primary;
  }));
  EXPECT_EQ(buttonKind(button("menu-items-quick-add")), ButtonKind::outlined);
}

TEST_F(MenuItemsScreenTest, ASaveEndingAfterDismissalReloadsOnce) {
  MenuItemsScreen *screen = open();
  openRow(screen, 104);
  // The item PUT is held back so the sheet can be dismissed while the save is still running.
  server.addFault("PUT", "/api/tenant/menu-items/{id}", fake::Fault::delay(300, 1));
  save();
  settleEvents(2);
  const int loads = screen->loads();
  sheet()->dismiss();
  ASSERT_TRUE(waitForBar(misText("Menu item updated · Chicken Roast")));
  ASSERT_TRUE(waitUntil([&] { return screen->loads() == loads + 1; }));
  settleEvents(10);
  // The extra event rounds would let a second reload show up; the count stays one above the
  // baseline.
  EXPECT_EQ(screen->loads(), loads + 1);
}

} // namespace
} // namespace kordal
