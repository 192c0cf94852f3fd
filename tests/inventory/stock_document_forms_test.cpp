// The wastage and production form pages on the fake tenant API: their opening values, the load
// guards of edit mode, re-pricing on save, the production cost fill and totals, and a failed
// save retried from the page without duplicates.
#include "features/inventory/stock_documents_screen.h"
#include "support/wait_assert.h"

#include "core/iso_date.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "inventory_fixture.h"
#include "support/task_wait.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kordal {
namespace {

// The fake API paths that the checks below match against recorded requests. Header and line writes
// use separate paths, so a save can be followed one request at a time.
constexpr const char *kWastages = "/api/tenant/wastages";
constexpr const char *kWastageItems = "/api/tenant/wastage-items";
constexpr const char *kProductionItems = "/api/tenant/production-items";

// Each test pushes one form page onto a Navigator inside the fixture's window. `closed` holds the
// push task, and its result tells how the page left: a true value after a save, no value after a
// cancel.
class StockFormTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    // If the base SetUp failed fatally, the server and the window may not be ready, so nothing
    // more is built on them.
    if (HasFatalFailure()) return;
    // The navigator is sized to the window so that pushed pages get a real geometry and their
    // fields can be found and clicked.
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    // Item 40 costs 40 and has no unit; item 2 costs 260 per kg.
    server.withStore([](Json &store) {
      // This row is added before any form opens, so every form's item read includes it next to the
      // fixture's own items.
      store["inventoryItems"].push_back(Json{{"id", 40},
                                             {"name", "Forty"},
                                             {"unit", ""},
                                             {"unitCost", 40},
                                             {"currentStock", 10},
                                             {"minimumStock", 0},
                                             {"branchId", 1}});
    });
  }

  // With no id the form starts a new document; with an id it loads that document for editing. Each
  // call replaces `closed` with the new push task. The wait covers the asynchronous load, and the
  // settle rounds let the line widgets be built before the test looks them up.
  template <typename Form> Form *openForm(std::optional<qint64> id = std::nullopt) {
    auto *form = new Form(*state, id);
    closed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(form));
    EXPECT_TRUE(waitUntil([form] { return !form->loading(); }));
    settleEvents(3);
    return form;
  }
  QLineEdit *edit(const QString &key) const { return find<QLineEdit>(key); }
  // ASSERT_NE returns only from this helper, so a missing field fails the test but the caller's
  // next line still runs. The key is printed to show which field was missing.
  void setText(const QString &key, const QString &text) {
    QLineEdit *field = edit(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->setText(text);
  }
  // Calls the form's chooser directly instead of going through the combo box, so an id the form
  // never loaded (such as 999) can be picked as well.
  void pick(detail::StockDocumentForm *form, int index, const char *itemId) {
    form->_chooseItem(index, QString::fromLatin1(itemId));
    settleEvents(2);
  }
  // The button key is the page prefix plus "-add-line", for example "wst-add-line".
  void addLine(const char *prefix) {
    auto *button = find<QPushButton>(QString::fromLatin1(prefix) + QStringLiteral("-add-line"));
    ASSERT_NE(button, nullptr);
    button->click();
    settleEvents(2);
  }
  bool saveEnabled(detail::StockDocumentForm *form) const {
    return form->scaffold()->saveButton()->isEnabled();
  }
  // One settle round only starts the asynchronous save. Callers wait on `closed`, on saving() or
  // on the server afterwards.
  void pressSave(detail::StockDocumentForm *form) {
    form->scaffold()->saveButton()->click();
    settleEvents(1);
  }
  // Is true only when the page closed with a value that converts to true, which is what a finished
  // save gives. If the page is still open when the wait times out, it is false.
  bool closedWithTrue() {
    if (!waitUntil([this] { return closed && closed->isReady(); })) return false;
    const Navigator::Result result = kordal::testing::runSync(*closed);
    return result && result->toBool();
  }
  // Reads a copy of the store. A missing array counts as empty, and rows without `idKey` count as
  // id 0.
  std::vector<Json> linesOf(const char *key, const char *idKey, long long id) const {
    std::vector<Json> lines;
    for (const Json &row : server.storeCopy().value(key, Json::array()))
      if (row.value(idKey, 0LL) == id) lines.push_back(row);
    return lines;
  }
  // rfind(prefix, 0) == 0 is a starts-with test, so "/api/tenant/wastage" counts writes to both
  // the wastages and the wastage-items paths.
  std::size_t sentCount(const std::string &prefix) const {
    std::size_t n = 0;
    for (const auto &request : server.requests())
      if (request.method != "GET" && request.path.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> closed;
};

TEST_F(StockFormTest, ANewWastageOpensWithItsDefaults) {
  auto *form = openForm<WastageFormScreen>();
  EXPECT_TRUE(edit("wst-number")->text().startsWith(QStringLiteral("WST-")));
  EXPECT_EQ(form->date(), isoDate());
  EXPECT_EQ(form->reason(), QStringLiteral("expired"));
  EXPECT_EQ(form->status(), QStringLiteral("draft"));
  ASSERT_EQ(form->lines().size(), 1u);
  EXPECT_EQ(edit("wst-qty-0")->text(), QStringLiteral("1"));
  // An index of -1 means the first line has no item chosen yet.
  EXPECT_EQ(find<QComboBox>("wst-item-0")->currentIndex(), -1);
  EXPECT_FALSE(form->blockedReason().has_value());
  EXPECT_TRUE(saveEnabled(form));
  // Removing the only line leaves a fresh default one.
  setText(QStringLiteral("wst-qty-0"), QStringLiteral("4"));
  // The quantity was changed to 4 first, so the replacement line's "1" shows it is a new default
  // line and not the old one kept.
  form->_removeLine(0);
  settleEvents(2);
  // The line list may be rebuilt after a deferred event, so the test polls instead of reading the
  // size once.
  ASSERT_TRUE(waitForEqual([&] { return form->lines().size(); }, 1u));
  EXPECT_EQ(edit("wst-qty-0")->text(), QStringLiteral("1"));
}

TEST_F(StockFormTest, CancelClosesTheFormPageWithoutAResult) {
  auto *form = openForm<ProductionFormScreen>();
  QPushButton *cancel = form->scaffold()->cancelButton();
  ASSERT_TRUE(cancel->isEnabled());
  cancel->click();
  ASSERT_TRUE(waitUntil([this] { return closed->isReady(); }));
  // A cancel gives an empty result, unlike the true result that closedWithTrue expects after a
  // save.
  EXPECT_FALSE(kordal::testing::runSync(*closed).has_value());
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/productions").empty());
}

TEST_F(StockFormTest, EachWastageSaveRepricesItsLinesFromTheLoadedItems) {
  auto *form = openForm<WastageFormScreen>();
  setText(QStringLiteral("wst-number"), QStringLiteral("WST-P1"));
  pick(form, 0, "40");
  setText(QStringLiteral("wst-qty-0"), QStringLiteral("2.5"));
  addLine("wst");
  pick(form, 1, "999"); // not among the loaded items
  addLine("wst");       // no item: left out
  // Clears the requests so that bodiesOf sees only the requests this save sends.
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWithTrue());
  const auto bodies = bodiesOf("POST", kWastageItems);
  ASSERT_EQ(bodies.size(), 2u);
  // The header id is only known after the save, so it is read back from the first line body.
  const long long id = bodies[0].value("wastageId", 0LL);
  // Worked example: quantity 2.5 becomes the text "2.50", and the unit cost 40 from the loaded
  // item gives 2.5 × 40 = "100.00".
  EXPECT_EQ(dumpJson(bodies[0]), R"({"wastageId":)" + std::to_string(id) +
                                     R"(,"inventoryItemId":40,"quantity":"2.50",)"
                                     R"("unitCost":"40.00","totalCost":"100.00","notes":null})");
  // Item 999 is not among the loaded items, so its line is priced at zero.
  EXPECT_EQ(bodies[1].value("unitCost", Json()), Json("0.00"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Wastage created · WST-P1")));
}

TEST_F(StockFormTest, AFailedSaveRetriesOnTheCreatedHeaderAndLine) {
  auto *form = openForm<WastageFormScreen>();
  const std::size_t before = server.storeCopy()["wastages"].size();
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "3.00"; });
  setText(QStringLiteral("wst-number"), QStringLiteral("WST-R1"));
  pick(form, 0, "40");
  addLine("wst");
  pick(form, 1, "2");
  setText(QStringLiteral("wst-qty-1"), QStringLiteral("3"));
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · The quantity is not accepted.")));
  ASSERT_TRUE(waitUntil([form] { return !form->saving(); }));
  ASSERT_TRUE(form->saveState().createdId.has_value());
  const long long id = *form->saveState().createdId;
  ASSERT_TRUE(form->lines()[0].id.has_value());
  const long long firstLine = *form->lines()[0].id;

  server.withStore([](Json &store) { store.erase("refuseLineQuantity"); });
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWithTrue());
  const std::string header = std::string(kWastages) + "/" + std::to_string(id);
  // The retry updates the header it already created with a PUT and sends no second POST, so the
  // store ends with exactly one new wastage.
  ASSERT_EQ(server.requestsTo("PUT", header).size(), 1u);
  EXPECT_EQ(server.requestsTo("PUT", header)[0].json()["wastageNumber"], "WST-R1");
  EXPECT_TRUE(server.requestsTo("POST", kWastages).empty());
  EXPECT_EQ(
      server.requestsTo("PUT", std::string(kWastageItems) + "/" + std::to_string(firstLine)).size(),
      1u);
  EXPECT_EQ(bodiesOf("POST", kWastageItems).size(), 1u);
  EXPECT_EQ(server.storeCopy()["wastages"].size(), before + 1);
  EXPECT_EQ(linesOf("wastageItems", "wastageId", id).size(), 2u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Wastage created · WST-R1")));
}

TEST_F(StockFormTest, AnEditRetrySendsNoDeleteTwice) {
  // Wastage 1 holds the lines 1 and 2.
  auto *form = openForm<WastageFormScreen>(1);
  ASSERT_EQ(form->lines().size(), 2u);
  EXPECT_EQ(edit("wst-number")->text(), QStringLiteral("WST-20250528-0001"));
  EXPECT_EQ(edit("wst-qty-0")->text(), QStringLiteral("1.5"));
  form->_removeLine(1);
  settleEvents(2);
  addLine("wst");
  pick(form, 1, "40");
  setText(QStringLiteral("wst-qty-1"), QStringLiteral("7"));
  // The new line's quantity of 7 is refused, so the first save fails after its delete has gone
  // out.
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "7.00"; });
  server.clearRequests();
  pressSave(form);
  // Waits first for the line POST to reach the server, then for the form to finish saving, so the
  // DELETE has been recorded before it is counted.
  ASSERT_TRUE(waitUntil([this] { return !bodiesOf("POST", kWastageItems).empty(); }));
  ASSERT_TRUE(waitUntil([form] { return !form->saving(); }));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/wastage-items/2").size(), 1u);

  server.withStore([](Json &store) { store.erase("refuseLineQuantity"); });
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWithTrue());
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/wastage-items/2").empty());
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/wastages/1").size(), 1u);
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/wastage-items/1").size(), 1u);
  EXPECT_EQ(linesOf("wastageItems", "wastageId", 1).size(), 2u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Wastage updated · WST-20250528-0001")));
}

TEST_F(StockFormTest, AnIncompleteEditLoadTurnsSavingOff) {
  const QString blocked = QStringLiteral(
      "Couldn't load everything this form needs, so saving is off. Open it again to retry.");
  // Each case breaks a different read of the edit load. The expected outcome is the same for all
  // of them: the blocked text is shown and nothing is written.
  const struct {
    const char *name;
    const char *faultPath; // answered 500
    bool offline;          // without a cached copy of the document
  } cases[] = {
      {"document none offline", nullptr, true},
      {"document 500", "/api/tenant/wastages/2", false},
      {"lines 500", kWastageItems, false},
      {"items 500", "/api/tenant/inventory-items", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Faults from the previous case are cleared first so that each case breaks only its own read.
    server.clearFaults();
    if (c.faultPath)
      server.addFault("GET", c.faultPath, fake::Fault::answer(500, R"({"message":"Boom"})"));
    if (c.offline) {
      // The items are cached, the document never was.
      (void)testing::runSync(inventoryRows(*state, QStringLiteral("/api/tenant/inventory-items")));
      goOffline();
    }
    auto *form = openForm<WastageFormScreen>(2);
    EXPECT_EQ(form->blockedReason(), blocked);
    EXPECT_FALSE(saveEnabled(form));
    server.clearRequests();
    // An item is chosen and save is pressed, and then _save is called directly as well, past the
    // disabled button. Even so, nothing is written under the wastage paths.
    pick(form, 0, "2");
    pressSave(form);
    QCoro::Task<> save = form->_save();
    finish(save);
    EXPECT_EQ(sentCount("/api/tenant/wastage"), 0u);
    navigator->popPage(form);
    settleEvents(2);
    // Goes back online so the next case starts from an online state.
    if (c.offline) connectivity.setOnline(true);
  }
}

TEST_F(StockFormTest, AFailedDocumentReadShowsItsErrorOnThePageAndLinesOnlyTurnSavingOff) {
  const struct {
    const char *name;
    bool production;
    const char *faultPath;
    const char *panelKey; // none: no error panel
  } cases[] = {
      {"wastage", false, "/api/tenant/wastages/2", "wst-load-error"},
      {"production", true, "/api/tenant/productions/1", "prd-load-error"},
      {"wastage lines", false, kWastageItems, nullptr},
      {"production lines", true, kProductionItems, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    server.addFault("GET", c.faultPath, fake::Fault::answer(500, R"({"message":"Boom"})"));
    detail::StockDocumentForm *form =
        c.production ? static_cast<detail::StockDocumentForm *>(openForm<ProductionFormScreen>(1))
                     : openForm<WastageFormScreen>(2);
    // Each of the four failed reads blocks saving with the same bilingual text.
    EXPECT_EQ(form->blockedReason(), state->bilingual(InventoryText::loadIncomplete));
    // Only a failed document read shows a DataError panel carrying the server's message. A failed
    // line read blocks saving with no panel and no error.
    if (c.panelKey) {
      auto *panel = find<DataError>(c.panelKey);
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(form->error().has_value());
      EXPECT_TRUE(form->error()->contains(QStringLiteral("Boom"))) << form->error()->toStdString();
      EXPECT_EQ(panel->messageLabel()->text(), *form->error());
    } else {
      EXPECT_TRUE(form->findChildren<DataError *>().isEmpty());
      EXPECT_FALSE(form->error().has_value());
    }
    navigator->popPage(form);
    settleEvents(2);
  }
}

TEST_F(StockFormTest, AnEditWithoutServerLinesCreatesTheFormsLine) {
  // Wastage 3 has no lines.
  auto *form = openForm<WastageFormScreen>(3);
  EXPECT_FALSE(form->blockedReason().has_value());
  ASSERT_EQ(form->lines().size(), 1u);
  // The line made in place of the missing server lines has no id, so the save posts it and sends
  // no DELETE.
  EXPECT_FALSE(form->lines()[0].id.has_value());
  pick(form, 0, "2");
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWithTrue());
  EXPECT_TRUE(server.requestsTo("DELETE", kWastageItems).empty());
  EXPECT_EQ(linesOf("wastageItems", "wastageId", 3).size(), 1u);
}

TEST_F(StockFormTest, AProductionLineTakesTheItemCostOnlyOverAZero) {
  auto *form = openForm<ProductionFormScreen>();
  EXPECT_TRUE(edit("prd-number")->text().startsWith(QStringLiteral("PRD-")));
  // A new production line's cost text starts as "0".
  EXPECT_EQ(edit("prd-cost-0")->text(), QStringLiteral("0"));
  pick(form, 0, "40");
  // Picking item 40 replaces the default "0" with the item's cost. Picking item 2 afterwards keeps
  // the 40, because the field no longer holds the default.
  EXPECT_EQ(edit("prd-cost-0")->text(), QStringLiteral("40"));
  pick(form, 0, "2");
  EXPECT_EQ(edit("prd-cost-0")->text(), QStringLiteral("40"));
  addLine("prd");
  setText(QStringLiteral("prd-cost-1"), QString());
  pick(form, 1, "2");
  // An emptied cost field and a typed "0.0" are both kept as they are when an item is picked.
  EXPECT_EQ(edit("prd-cost-1")->text(), QString());
  addLine("prd");
  setText(QStringLiteral("prd-cost-2"), QStringLiteral("0.0"));
  pick(form, 2, "2");
  EXPECT_EQ(edit("prd-cost-2")->text(), QStringLiteral("0.0"));
}

TEST_F(StockFormTest, ProductionTotalsCountOnlyTheLinesThatAreSent) {
  auto *form = openForm<ProductionFormScreen>();
  for (int i = 0; i < 2; ++i) {
    if (i) addLine("prd");
    pick(form, i, "2");
    setText(QStringLiteral("prd-qty-%1").arg(i), QStringLiteral("2"));
    setText(QStringLiteral("prd-cost-%1").arg(i), QStringLiteral("12.5"));
  }
  // Worked example: quantity 2 × cost 12.5 = 25.00 per line, and the two lines with items give
  // 50.00.
  EXPECT_EQ(find<QLabel>("prd-line-total-0")->text(), QStringLiteral("৳25.00"));
  EXPECT_EQ(find<QLabel>("prd-closing-total")->text(), QStringLiteral("৳50.00"));
  // A line without an item is not sent, so it is not in the total either.
  addLine("prd");
  setText(QStringLiteral("prd-cost-2"), QStringLiteral("10"));
  // The third line has no item, so its cost of 10 is not counted.
  EXPECT_EQ(find<QLabel>("prd-closing-total")->text(), QStringLiteral("৳50.00"));
  auto *badge = find<StatusBadge>("prd-grand-total");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QStringLiteral("৳50.00"));
  EXPECT_DOUBLE_EQ(form->productionTotal(), 50.0);
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWithTrue());
  const auto bodies = bodiesOf("POST", kProductionItems);
  // Only the two lines with items are posted, which matches the total shown on the page.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0].value("totalCost", Json()), Json("25.00"));
}

TEST_F(StockFormTest, TheWriteCheckBlocksSaveWithItsReason) {
  // The user holds only inventory.edit, and a new document needs inventory.create. The blocked
  // reason names that permission and is shown in the scaffold's label.
  asUser({QStringLiteral("inventory.edit")});
  auto *form = openForm<WastageFormScreen>();
  ASSERT_TRUE(form->blockedReason().has_value());
  EXPECT_TRUE(form->blockedReason()->contains(QStringLiteral("inventory.create")));
  EXPECT_FALSE(saveEnabled(form));
  EXPECT_EQ(form->scaffold()->blockedLabel()->text(), *form->blockedReason());
}

} // namespace
} // namespace kordal
