// MenuWriter against the fake tenant API: the write guard, every write of the menu, the bulk
// creates with their stop rule and summaries, and the image upload.
#include "features/menu/menu_shared.h"
#include "features/menu/menu_writes.h"
#include "state/state_test_fixture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kordal {
namespace {

QString writerText(const char *text) { return QString::fromUtf8(text); }

// Only name, category and price are set, and the other fields keep their defaults, which the tests
// below treat as selected and idle.
MenuDraft draft(const char *name, const char *category = "", const char *price = "") {
  MenuDraft d;
  d.name = writerText(name);
  d.category = writerText(category);
  d.price = writerText(price);
  return d;
}

// Collects statuses in draft order so a whole batch is checked in one comparison.
QList<DraftStatus> statuses(const QList<MenuDraft> &drafts) {
  QList<DraftStatus> out;
  for (const MenuDraft &d : drafts) out << d.status;
  return out;
}

class MenuWriterTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // Signing in as the fake admin lets writes pass the guard unless a test swaps the session.
    signIn(fake::kAdminEmail);
  }

  // A writer over the store's current categories and items, as a screen after its load.
  MenuWriter writer() {
    // The writer gets a snapshot of the store, so rows added afterwards are invisible to it. One
    // test relies on that so the server rejects what the writer thought was free.
    const Json store = server.storeCopy();
    return MenuWriter(*state, store["categories"], store["menuItems"]);
  }

  // The parsed bodies of the requests the fake recorded for that method and path, in arrival
  // order.
  std::vector<Json> bodiesTo(const std::string &method, const std::string &path) const {
    std::vector<Json> bodies;
    for (const auto &request : server.requestsTo(method, path)) bodies.push_back(request.json());
    return bodies;
  }

  Json listRead(const char *path) {
    // Reads through the app's own API client, so the list shows what the server now holds.
    return jsonRows(await(state->api().requestJson(QString::fromUtf8(path))));
  }
};

using Status = DraftStatus;

TEST_F(MenuWriterTest, BlockReasonFollowsDemoThenPermission) {
  // Empty row lists suffice because the guard checks only the session.
  const MenuWriter menu(*state, Json::array(), Json::array());
  const QString demoText = writerText("The public demo cannot change the menu. Sign in to your own "
                                      "restaurant to add categories and items.");
  const auto permissionText = [](const char *name) -> QString {
    return writerText("You do not have permission to make this change. Ask an admin for the \"") +
           writerText(name) + writerText("\" permission.");
  };

  // A demo session is refused before any permission check, even while holding the permission it
  // asks for.
  AuthSession demo;
  demo.role = writerText("tenant");
  demo.userType = writerText("admin");
  demo.permissions = {writerText("menu-items.create")};
  demo.demo = true;
  AppStateProbe(*state).setSession(demo);
  EXPECT_EQ(menu.blockReason(writerText("menu-items.create"), writerText("POST"),
                             writerText("/api/tenant/addons")),
            demoText);

  // A tenant admin passes with no listed permissions, and role superadmin passes even with a
  // cashier user type.
  AuthSession admin;
  admin.role = writerText("tenant");
  admin.userType = writerText("admin");
  AppStateProbe(*state).setSession(admin);
  EXPECT_EQ(menu.blockReason(writerText("categories.delete"), writerText("DELETE")), std::nullopt);

  AuthSession superadmin;
  superadmin.role = writerText("superadmin");
  superadmin.userType = writerText("cashier");
  AppStateProbe(*state).setSession(superadmin);
  EXPECT_EQ(menu.blockReason(writerText("menu-items.edit"), writerText("PUT")), std::nullopt);

  // A cashier passes only with the named permission.
  AuthSession cashier;
  cashier.role = writerText("tenant");
  cashier.userType = writerText("cashier");
  cashier.permissions = {writerText("categories.create"), writerText("categories.edit")};
  AppStateProbe(*state).setSession(cashier);
  EXPECT_EQ(menu.blockReason(writerText("categories.create")), std::nullopt);
  EXPECT_EQ(menu.blockReason(writerText("categories.delete"), writerText("DELETE")),
            permissionText("categories.delete"));

  // With no session the permission text comes back, and after the locale toggle it comes back
  // translated.
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_EQ(menu.blockReason(writerText("menu-items.create")), permissionText("menu-items.create"));
  await(state->toggleLocale());
  EXPECT_EQ(
      menu.blockReason(writerText("menu-items.delete")),
      writerText(
          "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"menu-items.delete\" অনুমতি চান।"));
}

TEST_F(MenuWriterTest, ExistingAndRepeatedCategoryNamesAreSkipped) {
  server.withStore([](Json &store) {
    store["categories"].push_back({{"id", 6}, {"name", "Burger"}, {"slug", "burger"}});
  });
  // Names are trimmed and compared without case, so both Burger spellings are skipped against the
  // stored Burger and " Pizza " is created as Pizza. The unselected Pizza is left idle.
  QList<MenuDraft> drafts{draft("Burger"), draft("burger"), draft(" Pizza ")};
  drafts << draft("Pizza");
  drafts.back().selected = false;
  int progress = 0;
  const BulkResult result =
      await(writer().createCategories(drafts, OperationKey(), [&progress] { ++progress; }));

  EXPECT_EQ(
      bulkSummary(*state, result),
      writerText("1 created  ·  2 skipped: Burger — already exists, burger — already exists"));
  EXPECT_EQ(statuses(drafts),
            (QList<Status>{Status::skipped, Status::skipped, Status::done, Status::idle}));
  EXPECT_EQ(progress, 4); // two skips, then creating and done
  const auto bodies = bodiesTo("POST", "/api/tenant/categories");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]), R"({"name":"Pizza","slug":"pizza","description":null,)"
                                 R"("isActive":true,"sortOrder":6})");
  // The create lands in the store as the last category.
  EXPECT_EQ(listRead("/api/tenant/categories").back()["name"], "Pizza");
}

TEST_F(MenuWriterTest, TakenSlugsGetTheNextNumber) {
  server.withStore([](Json &store) {
    store["categories"].push_back({{"id", 6}, {"name", "Pizzas"}, {"slug", "pizza"}});
  });
  // The first run finds pizza taken by Pizzas and sends pizza-2. The second writer is built from
  // the reloaded store and sees pizza-2 too, so "Pizza!" becomes pizza-3.
  QList<MenuDraft> first{draft("Pizza")};
  EXPECT_EQ(await(writer().createCategories(first, OperationKey())).created, 1);
  // A later run after the page reloaded its rows.
  QList<MenuDraft> second{draft("Pizza!")};
  EXPECT_EQ(await(writer().createCategories(second, OperationKey())).created, 1);
  const auto bodies = bodiesTo("POST", "/api/tenant/categories");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]["slug"], "pizza-2");
  EXPECT_EQ(bodies[1]["slug"], "pizza-3");
}

TEST_F(MenuWriterTest, ItemsShareOneCategoryMadeForAllSpellings) {
  // The three spellings trim and case-fold to one key. So one category is posted, named as the
  // first draft wrote it, and every item gets its id.
  QList<MenuDraft> drafts{draft("Chicken Roll", "Rolls", "90"), draft("Egg Roll", "rolls", "50"),
                          draft("Veg Roll", " ROLLS ", "40")};
  const BulkResult result = await(writer().createItems(drafts, OperationKey()));

  const auto categories = bodiesTo("POST", "/api/tenant/categories");
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(dumpJson(categories[0]), R"({"name":"Rolls","slug":"rolls","description":null,)"
                                     R"("isActive":true,"sortOrder":6})");
  const Json made = listRead("/api/tenant/categories").back();
  const auto items = bodiesTo("POST", "/api/tenant/menu-items");
  ASSERT_EQ(items.size(), 3u);
  const char *names[] = {"Chicken Roll", "Egg Roll", "Veg Roll"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]["name"], names[i]);
    EXPECT_EQ(items[i]["categoryId"], made["id"]);
    // Items in the new category take sort orders 1, 2 and 3 in draft order.
    EXPECT_EQ(items[i]["sortOrder"], i + 1);
  }
  EXPECT_EQ(items[0]["regularPrice"], "90.00");
  EXPECT_EQ(result.created, 3);
  // The made category is counted apart from the created items and does not show in the summary
  // text.
  EXPECT_EQ(result.categoriesCreated, 1);
  EXPECT_EQ(bulkSummary(*state, result), writerText("3 created"));
  // The till's menu serves the new rows.
  const Json pos = await(state->api().requestJson(writerText("/api/tenant/pos/menu")));
  EXPECT_EQ(pos["items"].back()["name"], "Veg Roll");
  EXPECT_EQ(pos["categories"].back()["name"], "Rolls");
}

TEST_F(MenuWriterTest, ValidationFailureFailsOnlyItsItem) {
  // The page loaded its rows before another till added an item with the slug "b".
  const MenuWriter menu = writer();
  server.withStore([](Json &store) {
    store["menuItems"].push_back(
        {{"id", 500}, {"name", "Old B"}, {"slug", "b"}, {"categoryId", 3}});
  });
  QList<MenuDraft> drafts{draft("A", "Snacks"), draft("B", "Snacks"), draft("C", "snacks"),
                          draft("D", "Snacks"), draft("E", "Snacks")};
  const BulkResult result = await(menu.createItems(drafts, OperationKey()));
  // The server's rejection of B is counted as a failure and the run goes on to C, D and E. Snacks
  // matches an existing category without case, so no category is posted.
  EXPECT_EQ(statuses(drafts),
            (QList<Status>{Status::done, Status::error, Status::done, Status::done, Status::done}));
  EXPECT_EQ(bulkSummary(*state, result),
            writerText("4 created  ·  1 failed  ·  The slug has already been taken."));
  EXPECT_EQ(bodiesTo("POST", "/api/tenant/menu-items").size(), 5u);
  EXPECT_TRUE(bodiesTo("POST", "/api/tenant/categories").empty());
}

TEST_F(MenuWriterTest, ForbiddenAnswerStopsTheBatch) {
  QList<MenuDraft> drafts{draft("A", "Rolls"), draft("B", "Rolls"), draft("C", "Rolls"),
                          draft("D", "Rolls"), draft("E", "Rolls")};
  bool armed = false;
  // The fault is armed from the progress callback once the first draft is done, so only the second
  // item POST meets the 403.
  const auto onProgress = [&] {
    if (!armed && drafts[0].status == Status::done) {
      armed = true;
      server.addFault("POST", "/api/tenant/menu-items",
                      fake::Fault::answer(403, R"({"message":"This action is unauthorized."})", 1));
    }
  };
  const BulkResult result = await(writer().createItems(drafts, OperationKey(), onProgress));
  // A stopping answer marks its draft as error and leaves the rest idle. It is reported as the
  // stop message rather than counted in failed, and the made category still counts.
  EXPECT_EQ(statuses(drafts),
            (QList<Status>{Status::done, Status::error, Status::idle, Status::idle, Status::idle}));
  EXPECT_EQ(result.failed, 0);
  EXPECT_EQ(result.categoriesCreated, 1);
  EXPECT_EQ(bulkSummary(*state, result), writerText("1 created  ·  This action is unauthorized."));
  EXPECT_EQ(bodiesTo("POST", "/api/tenant/menu-items").size(), 2u);
}

TEST_F(MenuWriterTest, OfflineStopsBeforeAnyRequest) {
  goOffline();
  // Requests from setup are cleared so the final check sees only what these writes sent.
  server.clearRequests();
  const QString refusal = state->offlineRefusalText(writerText("/api/tenant/categories"));
  QList<MenuDraft> items{draft("A", "Rolls"), draft("B", "Snacks")};
  // Item creation refuses before marking any draft, and its summary is the refusal text for the
  // categories path.
  const BulkResult itemResult = await(writer().createItems(items, OperationKey()));
  EXPECT_EQ(statuses(items), (QList<Status>{Status::idle, Status::idle}));
  EXPECT_EQ(bulkSummary(*state, itemResult), refusal);

  QList<MenuDraft> categories{draft("Rolls"), draft("Wraps")};
  // Category creation instead marks its first draft as error and stops, again leaving failed at 0.
  const BulkResult categoryResult = await(writer().createCategories(categories, OperationKey()));
  EXPECT_EQ(statuses(categories), (QList<Status>{Status::error, Status::idle}));
  EXPECT_EQ(categoryResult.stopMessage, refusal);
  EXPECT_EQ(categoryResult.failed, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(MenuWriterTest, CategoryAnswerWithoutIdSkipsItsItems) {
  // The fake stores the category but answers without an id, so Rolls cannot be linked. A and "
  // rolls" are skipped and B goes into the existing Snacks, while the category still counts as
  // created.
  server.addFault("POST", "/api/tenant/categories",
                  fake::Fault::answerAfterApply(200, R"({"message":"Created."})"));
  QList<MenuDraft> drafts{draft("A", "Rolls"), draft("B", "Snacks"), draft("C", " rolls")};
  const BulkResult result = await(writer().createItems(drafts, OperationKey()));
  EXPECT_EQ(statuses(drafts), (QList<Status>{Status::skipped, Status::done, Status::skipped}));
  EXPECT_EQ(result.categoriesCreated, 1);
  EXPECT_EQ(bulkSummary(*state, result),
            writerText("1 created  ·  2 skipped: A — no category, C — no category"));
  // After the locale switch the counts are translated, but the skip reasons keep their stored
  // text.
  await(state->toggleLocale());
  EXPECT_EQ(bulkSummary(*state, result),
            writerText("1টি তৈরি হয়েছে  ·  2টি বাদ পড়েছে: A — no category, C — no category"));
}

TEST_F(MenuWriterTest, NothingSelectedSendsNothing) {
  QList<MenuDraft> drafts{draft("A", "Rolls")};
  drafts[0].selected = false;
  server.clearRequests();
  // With nothing selected no request goes out, the summary says so and the draft stays idle.
  const BulkResult result = await(writer().createItems(drafts, OperationKey()));
  EXPECT_EQ(bulkSummary(*state, result), writerText("Nothing was created."));
  EXPECT_EQ(result.created + result.failed + result.categoriesCreated, 0);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(statuses(drafts), (QList<Status>{Status::idle}));
}

TEST_F(MenuWriterTest, SummaryKeepsThreeSkipsAndTheCount) {
  BulkResult result;
  // Only the first three skip reasons are listed, beside the full count of four. The parts run
  // failed, then skipped, then the message.
  result.skipped = {writerText("a — x"), writerText("b — x"), writerText("c — x"),
                    writerText("d — x")};
  result.failed = 2;
  result.firstError = writerText("first");
  EXPECT_EQ(bulkSummary(*state, result),
            writerText("2 failed  ·  4 skipped: a — x, b — x, c — x  ·  first"));
  // A stop message takes the place of firstError when both are set.
  result.stopMessage = writerText("stopped");
  EXPECT_EQ(bulkSummary(*state, result),
            writerText("2 failed  ·  4 skipped: a — x, b — x, c — x  ·  stopped"));
}

TEST_F(MenuWriterTest, CategoryAndAddonWritesChangeTheLists) {
  const MenuWriter menu = writer();
  // A missing id creates and a given id updates the same category.
  await(menu.saveCategory(Json{{"name", "Soups"}, {"slug", "soups"}, {"isActive", true}},
                          std::nullopt, OperationKey()));
  const Json soups = listRead("/api/tenant/categories").back();
  ASSERT_EQ(soups["name"], "Soups");
  const qint64 soupsId = jsonInt(soups["id"]);
  await(menu.saveCategory(Json{{"name", "Soup"}, {"slug", "soup"}}, soupsId, OperationKey()));
  EXPECT_EQ(listRead("/api/tenant/categories").back()["name"], "Soup");
  // A slug that differs only in case from an existing one makes the save throw ApiFailure.
  EXPECT_THROW(await(menu.saveCategory(Json{{"name", "Other"}, {"slug", "SOUP"}}, std::nullopt,
                                       OperationKey())),
               ApiFailure);

  // Drinks (4) into Soup, then Snacks (3) into a made "Uncategorized".
  const Json moved = await(menu.deleteCategory(4, QString::number(soupsId)));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/categories/4").at(0).query,
            "moveTo=" + std::to_string(soupsId));
  EXPECT_EQ(moved["movedItems"], 3);
  EXPECT_EQ(moved["movedTo"]["id"], soupsId);
  EXPECT_EQ(moved["movedTo"]["name"], "Soup");
  // With "auto" no query is sent, and the items land in a new Uncategorized category, now last in
  // the list.
  const Json automatic = await(menu.deleteCategory(3, writerText("auto")));
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/categories/3").at(0).query.empty());
  EXPECT_EQ(automatic["movedItems"], 2);
  const Json categories = listRead("/api/tenant/categories");
  EXPECT_EQ(categories.back()["name"], "Uncategorized");
  EXPECT_EQ(automatic["movedTo"]["id"], categories.back()["id"]);

  await(menu.saveAddon(Json{{"name", "Extra cheese"}, {"price", "40.00"}}, std::nullopt,
                       OperationKey()));
  Json addons = listRead("/api/tenant/addons");
  ASSERT_EQ(addons.back()["name"], "Extra cheese");
  const qint64 cheese = jsonInt(addons.back()["id"]);
  // An update with an id sends one PUT to that addon. The later delete removes it, so three addons
  // remain.
  await(menu.saveAddon(Json{{"name", "Extra cheddar"}}, cheese, OperationKey()));
  EXPECT_EQ(listRead("/api/tenant/addons").back()["name"], "Extra cheddar");
  await(menu.deleteAddon(cheese));
  addons = listRead("/api/tenant/addons");
  EXPECT_EQ(addons.size(), 3u);
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/addons/" + std::to_string(cheese)).size(), 1u);
}

TEST_F(MenuWriterTest, ItemWritesReachTheApi) {
  const MenuWriter menu = writer();
  // A create returns the new id, above the store's 110, and an update returns the id it was given.
  const qint64 created =
      await(menu.saveItem(draftItemPayload(3, writerText("S-9"), {}, writerText("Samosa"),
                                           writerText("15"), writerText("samosa"), 20),
                          std::nullopt, OperationKey()));
  EXPECT_GT(created, 110);
  EXPECT_EQ(await(menu.saveItem(Json{{"name", "Samosa (2 pcs)"}}, created, OperationKey())),
            created);
  EXPECT_EQ(listRead("/api/tenant/menu-items").back()["name"], "Samosa (2 pcs)");

  // The line with an empty quantity is saved as 1.
  await(menu.saveComboItems(105,
                            {{std::nullopt, QString::number(created), writerText("2")},
                             {std::nullopt, writerText("106"), writerText("")}},
                            OperationKey()));
  const auto combo = await(menu.loadComboItems(105)).rows;
  ASSERT_EQ(combo.size(), 2);
  EXPECT_EQ(combo[0].menuItemId, QString::number(created));
  EXPECT_EQ(combo[0].quantity, writerText("2"));
  EXPECT_EQ(combo[1].quantity, writerText("1"));

  // Branch 2 is passed as unavailable, so the body marks it false and branch 1 true.
  await(menu.setBranchAvailability(created, listRead("/api/tenant/branches"), {2}, OperationKey()));
  EXPECT_EQ(dumpJson(bodiesTo("PUT", "/api/tenant/menu-items/" + std::to_string(created) +
                                         "/branch-availability")
                         .at(0)),
            R"({"branches":[{"branchId":1,"available":true},{"branchId":2,"available":false}]})");

  // Deleting the created item also drops it from combo 105, leaving one line there.
  const Json deleted = await(menu.bulkDeleteItems({created, 110}));
  EXPECT_EQ(deleted["deleted"], 2);
  await(menu.deleteItem(109));
  for (const Json &row : listRead("/api/tenant/menu-items"))
    EXPECT_FALSE(row["id"] == created || row["id"] == 110 || row["id"] == 109) << row["id"];
  EXPECT_TRUE(await(menu.loadComboItems(105)).rows.size() == 1);
}

TEST_F(MenuWriterTest, VariationSyncSendsNamedOnesThenDeletes) {
  const MenuWriter menu = writer();
  // Item 101 starts with two variations, 1001 first.
  QList<VariationForm> loaded = await(menu.loadVariations(101)).rows;
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_EQ(loaded[0].id, 1001);
  QList<VariationForm> current = loaded;
  current.removeAt(0);                          // Half is deleted
  current[0].name = writerText(" Full plate "); // Full is updated
  current << VariationForm{
      std::nullopt, writerText("Family"), writerText("1200"), writerText("0"), false, true, 5};
  current << VariationForm{
      std::nullopt, writerText("  "), writerText("1"), writerText("0"), false, true, 6};
  // Named rows are sent in list order, updates as PUT and new rows as POST. Loaded rows missing
  // from the list are deleted after that, and the blank-named row is skipped. The POST carries its
  // position 1 as sortOrder rather than 5, with the name trimmed.
  await(menu.syncVariations(101, loaded, current, OperationKey()));

  const auto requests = server.requests();
  std::vector<std::string> sent;
  for (const auto &r : requests)
    if (r.path.find("/api/tenant/menu-variations") == 0) sent.push_back(r.method + " " + r.path);
  EXPECT_EQ(sent, (std::vector<std::string>{"PUT /api/tenant/menu-variations/1002",
                                            "POST /api/tenant/menu-variations",
                                            "DELETE /api/tenant/menu-variations/1001"}));
  EXPECT_EQ(dumpJson(bodiesTo("POST", "/api/tenant/menu-variations").at(0)),
            R"({"menuItemId":101,"name":"Family","price":"1200.00","discountAmount":"0.00",)"
            R"("isDefault":false,"isActive":true,"sortOrder":1})");
  const QList<VariationForm> after = await(menu.loadVariations(101)).rows;
  ASSERT_EQ(after.size(), 2);
  EXPECT_EQ(after[0].name, writerText("Full plate"));
  EXPECT_EQ(after[1].name, writerText("Family"));
}

TEST_F(MenuWriterTest, LoadsAreEmptyOfflineWithoutACopy) {
  goOffline();
  // Offline with nothing cached, loads return empty rows flagged failed, and a write throws.
  const MenuWriter menu = writer();
  const auto variations = await(menu.loadVariations(101));
  EXPECT_TRUE(variations.rows.isEmpty());
  EXPECT_TRUE(variations.failed);
  const auto combo = await(menu.loadComboItems(101));
  EXPECT_TRUE(combo.rows.isEmpty());
  EXPECT_TRUE(combo.failed);
  EXPECT_THROW(await(menu.deleteItem(101)), ApiFailure);
}

TEST_F(MenuWriterTest, ItemListLoadsReportFailures) {
  const MenuWriter menu = writer();
  // Sort orders 2, 0 and "1" give the order Zero, One, Two; the first becomes default and 1.5
  // keeps its decimals.
  server.withStore([](Json &store) {
    for (Json &item : store["menuItems"])
      if (item["id"] == 101)
        item["variations"] = Json::parse(R"([
            {"id": 1, "name": "Two", "price": "2", "sortOrder": 2},
            {"id": 2, "name": "Zero", "price": 0, "sortOrder": 0},
            {"id": 3, "name": "One", "price": 1.5, "sortOrder": "1"}])");
  });
  const auto loaded = await(menu.loadVariations(101));
  EXPECT_FALSE(loaded.failed);
  ASSERT_EQ(loaded.rows.size(), 3);
  EXPECT_EQ(loaded.rows[0].name, writerText("Zero"));
  EXPECT_EQ(loaded.rows[1].name, writerText("One"));
  EXPECT_EQ(loaded.rows[2].name, writerText("Two"));
  EXPECT_EQ(loaded.rows[1].price, writerText("1.5"));
  EXPECT_TRUE(loaded.rows[0].isDefault);
  EXPECT_FALSE(loaded.rows[1].isDefault || loaded.rows[2].isDefault);
  // One load sends exactly one GET to the item's variations path.
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/menu-items/101/variations").size(), 1u);
  await(menu.saveComboItems(105, {{std::nullopt, writerText("106"), writerText("2")}},
                            OperationKey()));
  EXPECT_EQ(await(menu.loadComboItems(105)).rows.size(), 1);
  // Each successful load keeps a copy under a module key carrying the item id.
  EXPECT_TRUE(await(state->moduleCachedAt(writerText("menu-variations-101"))).has_value());
  EXPECT_TRUE(await(state->moduleCachedAt(writerText("menu-combo-items-105"))).has_value());

  // A server error is a failure, never an empty success.
  server.addFault("GET", "/api/tenant/menu-items/101/variations",
                  fake::Fault::answer(500, R"({"message": "Variations are down"})"));
  server.addFault("GET", "/api/tenant/menu-items/105/combo-items", fake::Fault::answer(500));
  // The server's message is carried into error.
  const auto failedVariations = await(menu.loadVariations(101));
  EXPECT_TRUE(failedVariations.failed);
  EXPECT_TRUE(failedVariations.rows.isEmpty());
  EXPECT_EQ(failedVariations.error, writerText("Variations are down"));
  const auto failedCombo = await(menu.loadComboItems(105));
  EXPECT_TRUE(failedCombo.failed);
  EXPECT_TRUE(failedCombo.rows.isEmpty());
  server.clearFaults();

  // Offline, the copies kept by the reads above come back.
  goOffline();
  const auto cachedVariations = await(menu.loadVariations(101));
  EXPECT_FALSE(cachedVariations.failed);
  ASSERT_EQ(cachedVariations.rows.size(), 3);
  EXPECT_EQ(cachedVariations.rows[0].id, 2);
  const auto cachedCombo = await(menu.loadComboItems(105));
  EXPECT_FALSE(cachedCombo.failed);
  ASSERT_EQ(cachedCombo.rows.size(), 1);
  EXPECT_EQ(cachedCombo.rows[0].menuItemId, writerText("106"));
  // Item 107 was never loaded, so offline it has no copy and fails.
  EXPECT_TRUE(await(menu.loadVariations(107)).failed);
}

// Method and path of each variation request, in send order.
std::vector<std::string> variationRequests(const fake::FakeApi &server) {
  std::vector<std::string> sent;
  for (const auto &r : server.requests())
    if (r.path.find("/api/tenant/menu-variations") == 0) sent.push_back(r.method + " " + r.path);
  return sent;
}

TEST_F(MenuWriterTest, VariationSyncStopsAtTheFirstFailureAndRetriesWithoutRepeats) {
  const MenuWriter menu = writer();
  QList<VariationForm> loaded = await(menu.loadVariations(101)).rows;
  ASSERT_EQ(loaded.size(), 2);
  QList<VariationForm> current;
  // Family is new, Full is loaded row 1002 and Party is new. The 422 on 1002 makes the run post
  // Family, fail on Full and throw, sending neither Party nor the delete of 1001.
  current << VariationForm{
      std::nullopt, writerText("Family"), writerText("1200"), writerText("0"), false, true, 0};
  current << loaded[1];
  current << VariationForm{
      std::nullopt, writerText("Party"), writerText("2400"), writerText("0"), false, true, 2};
  server.addFault("PUT", "/api/tenant/menu-variations/1002",
                  fake::Fault::answer(422, R"({"message": "The price is invalid."})"));
  EXPECT_THROW(await(menu.syncVariations(101, loaded, current, OperationKey())), ApiFailure);
  EXPECT_EQ(variationRequests(server),
            (std::vector<std::string>{"POST /api/tenant/menu-variations",
                                      "PUT /api/tenant/menu-variations/1002"}));
  server.clearFaults();
  QStringList names;
  for (const VariationForm &v : await(menu.loadVariations(101)).rows) names << v.name;
  // Family was stored before the failure, so the server now lists three rows.
  EXPECT_EQ(names, (QStringList{writerText("Half"), writerText("Full"), writerText("Family")}));

  // The created one kept its id: the retry updates it instead of making a second one.
  ASSERT_TRUE(current[0].id.has_value());
  const std::string family = "/api/tenant/menu-variations/" + std::to_string(*current[0].id);
  server.clearRequests();
  // The retry repeats every step except creating Family. Its delete of 1001 also removes that row
  // from loaded, which syncVariations edits in place.
  await(menu.syncVariations(101, loaded, current, OperationKey()));
  EXPECT_EQ(variationRequests(server),
            (std::vector<std::string>{"PUT " + family, "PUT /api/tenant/menu-variations/1002",
                                      "POST /api/tenant/menu-variations",
                                      "DELETE /api/tenant/menu-variations/1001"}));
  names.clear();
  for (const VariationForm &v : await(menu.loadVariations(101)).rows) names << v.name;
  EXPECT_EQ(names, (QStringList{writerText("Family"), writerText("Full"), writerText("Party")}));
  EXPECT_EQ(loaded.size(), 1);
}

TEST_F(MenuWriterTest, VariationDeletedBeforeAFailureIsNotDeletedAgain) {
  const MenuWriter menu = writer();
  QList<VariationForm> loaded = await(menu.loadVariations(101)).rows;
  // The run posts Plate and deletes 1001, then fails deleting 1002. Since loaded already dropped
  // 1001, the retry updates Plate and deletes only 1002.
  QList<VariationForm> current{VariationForm{std::nullopt, writerText("Plate"), writerText("300"),
                                             writerText("0"), true, true, 0}};
  server.addFault("DELETE", "/api/tenant/menu-variations/1002", fake::Fault::answer(500));
  EXPECT_THROW(await(menu.syncVariations(101, loaded, current, OperationKey())), ApiFailure);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].id, 1002);
  server.clearFaults();
  server.clearRequests();
  await(menu.syncVariations(101, loaded, current, OperationKey()));
  EXPECT_EQ(variationRequests(server),
            (std::vector<std::string>{"PUT /api/tenant/menu-variations/" +
                                          std::to_string(current[0].id.value_or(0)),
                                      "DELETE /api/tenant/menu-variations/1002"}));
}

TEST_F(MenuWriterTest, SavedItemBodyReachesTheApi) {
  const MenuWriter menu = writer();
  // The third listed item is reopened as a form and saved under its id 103.
  MenuItemFormState form = MenuItemFormState::fromRow(listRead("/api/tenant/menu-items")[2]);
  form.name = writerText("Beef Rezala (Large)");
  form.discountStartAt = menuDateTimeValue(QDate(2025, 3, 8), QTime(10, 30));
  // itemPayload rebuilds the slug from the new name and gives the price two places. The discount
  // start is sent to the minute without seconds, and an unset end goes out as null.
  const qint64 id = await(menu.saveItem(MenuWriter::itemPayload(form), 103, OperationKey()));
  EXPECT_EQ(id, 103);
  const auto puts = bodiesTo("PUT", "/api/tenant/menu-items/103");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0]["name"], "Beef Rezala (Large)");
  EXPECT_EQ(puts[0]["slug"], "beef-rezala-large");
  EXPECT_EQ(puts[0]["regularPrice"], "350.00");
  EXPECT_EQ(puts[0]["discountStartAt"], "2025-03-08T10:30");
  EXPECT_TRUE(puts[0]["discountEndAt"].is_null());

  // A create whose answer has no "id" gives 0.
  server.addFault("POST", "/api/tenant/menu-items",
                  fake::Fault::answerAfterApply(201, R"({"message": "Created"})"));
  EXPECT_EQ(await(menu.saveItem(MenuWriter::itemPayload(form), std::nullopt, OperationKey())), 0);
}

TEST_F(MenuWriterTest, ImageUploadSendsTheFileAndCollection) {
  // Thirteen bytes, matched below by the stored size.
  const QByteArray png("\x89PNG\r\n\x1a\nbytes", 13);
  const Json answer =
      await(uploadMenuImage(*state, png, writerText("menu-items"), writerText("Kacchi Plate.PNG")));
  const auto posts = server.requestsTo("POST", "/api/tenant/media");
  ASSERT_EQ(posts.size(), 1u);
  const auto &parts = posts[0].formParts;
  ASSERT_EQ(parts.size(), 2u);
  const auto file = std::find_if(parts.begin(), parts.end(),
                                 [](const fake::FormPart &p) { return p.name == "file"; });
  ASSERT_NE(file, parts.end());
  EXPECT_EQ(file->fileName, "Kacchi Plate.PNG");
  EXPECT_EQ(file->contentType, "image/png");
  EXPECT_EQ(file->content, std::string(png.constData(), png.size()));
  const auto collection = std::find_if(
      parts.begin(), parts.end(), [](const fake::FormPart &p) { return p.name == "collection"; });
  ASSERT_NE(collection, parts.end());
  EXPECT_EQ(collection->content, "menu-items");
  EXPECT_TRUE(collection->fileName.empty());
  const Json media = server.storeCopy()["media"];
  ASSERT_EQ(media.size(), 1u);
  EXPECT_EQ(media[0]["collection"], "menu-items");
  EXPECT_EQ(media[0]["contentType"], "image/png");
  EXPECT_EQ(media[0]["size"], 13);
  EXPECT_EQ(answer["id"], media[0]["id"]);
  EXPECT_EQ(answer["url"], "/storage/media/1-Kacchi Plate.PNG");

  // With this flag the fake answers with only a filePath, which comes back unchanged, and a .webp
  // name is typed image/webp.
  server.withStore([](Json &store) { store["mediaAnswersFilePath"] = true; });
  const Json second =
      await(uploadMenuImage(*state, png, writerText("branding"), writerText("logo.webp")));
  EXPECT_EQ(dumpJson(second), R"({"filePath":"media/2-logo.webp"})");
  EXPECT_EQ(server.storeCopy()["media"][1]["contentType"], "image/webp");
}

} // namespace
} // namespace kordal
