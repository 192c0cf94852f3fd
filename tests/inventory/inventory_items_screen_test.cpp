// The stock items page against the fake tenant API: the low-stock banner over all items, the
// filters and their export line, the item body as sent, a deleted category kept on save, the
// permission and demo locks.
#include "features/inventory/inventory_items_screen.h"
#include "support/wait_assert.h"

#include "core/clock.h"
#include "features/inventory/inventory_forms.h"
#include "inventory_fixture.h"
#include "ui/ui_list_page.h"

#include "ui/ui_text_label.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kordal {
namespace {

// Drives the items screen through the CatalogTest fixture, whose fake server store each test seeds
// before opening the page, so the first read already sees the seeded rows. Helpers here look
// widgets up by object name, pick combo entries by their data, and run an export under a pinned
// clock, then read and delete the dated CSV from the downloads folder. Coroutine methods such as
// the export, edit and refresh are started as tasks and driven with finish, which lets a test
// change filters or the store while a task is still pending.
constexpr const char *kItems = "/api/tenant/inventory-items";

// Adds seeding and widget helpers on top of CatalogTest, built on its server, find and finish
// members.
class InventoryItemsTest : public CatalogTest {
protected:
  // 40 items: ids 1-3 low (category 1), the rest well stocked in category 2 or 3.
  void seedForty() {
    // Replaces the whole inventoryItems array in the store, so any items already there are dropped
    // and the page reads exactly these forty.
    server.withStore([](Json &store) {
      Json rows = Json::array();
      for (int id = 1; id <= 40; ++id) {
        // Stock 2 under a minimum of 5 makes ids 1 to 3 low; the others hold 50. Non-low odd ids
        // go to category 2 and even ids to 3, so ids 5, 7 … 39 give 18 rows in category 2 and ids
        // 4 … 40 give 19 in category 3.
        const bool low = id <= 3;
        rows.push_back(Json{{"id", id},
                            {"name", "Item " + std::to_string(id)},
                            {"unit", "kg"},
                            {"currentStock", low ? 2 : 50},
                            {"minimumStock", 5},
                            {"unitCost", 10},
                            {"inventoryCategoryId", low ? 1 : (id % 2 ? 2 : 3)},
                            {"isActive", true}});
      }
      store["inventoryItems"] = rows;
    });
  }
  // Null when the page shows no banner, which the no-low-items test checks.
  QWidget *banner() const { return find<QWidget>("item-low-stock-banner"); }
  // An empty text for a missing label makes the comparison fail instead of dereferencing null.
  QString bannerText(const char *key) const {
    auto *label = find<KitLabel>(key);
    return label ? label->text() : QString();
  }
  // Selects by the entry's data, not its shown text. setCurrentIndex does not emit activated,
  // which Qt sends only for user picks, so it is emitted by hand to reach handlers bound to that
  // signal. A failed ASSERT here leaves only this helper, not the calling test.
  void choose(const char *key, const QString &value) {
    auto *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  // Pins the clock so the export stamps a fixed day and writes a predictable file name, then
  // restores the real clock. A missing file yields a marker text so the comparison fails visibly;
  // the file is removed so a later export with the same name is not mistaken for this one.
  QByteArray exported(InventoryItemsScreen *page) {
    Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
    QCoro::Task<> exporting = page->_export();
    finish(exporting);
    Clock::setOverride({});
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                             .filePath(QStringLiteral("inventory_items_2026-03-04.csv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    const QByteArray text = file.readAll();
    file.close();
    QFile::remove(path);
    return text;
  }
};

TEST_F(InventoryItemsTest, TheBannerCountsEveryItemWhateverTheFiltersAndTogglesTheStockFilter) {
  seedForty();
  auto *page = open<InventoryItemsScreen>();
  ASSERT_EQ(page->items().size(), 40u);
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(bannerText("item-low-stock-text"), QStringLiteral("3 items low on stock"));
  EXPECT_EQ(bannerText("item-low-stock-link"), QStringLiteral("View"));

  page->table()->pickFilter(QStringLiteral("category"), QStringLiteral("2"));
  // Lets the queued filter change reach the page before polling its state.
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return page->categoryFilter(); }, QStringLiteral("2")));
  // Category 2 holds the 18 odd ids from 5 to 39; the banner still counts the three low items,
  // which all sit in category 1.
  EXPECT_EQ(page->visibleRows().size(), 18u);
  EXPECT_EQ(bannerText("item-low-stock-text"), QStringLiteral("3 items low on stock"));

  // A click on the banner toggles the stock filter between low and all, as the two clicks here
  // show.
  QTest::mouseClick(banner(), Qt::LeftButton);
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return page->stockFilter(); }, QStringLiteral("low")));
  // Low stock and category 2 together match nothing, since every low item is in category 1; the
  // banner still reads three and its link now offers to clear the filter.
  EXPECT_EQ(page->visibleRows().size(), 0u);
  EXPECT_EQ(bannerText("item-low-stock-text"), QStringLiteral("3 items low on stock"));
  EXPECT_EQ(bannerText("item-low-stock-link"), QStringLiteral("Show all"));
  QTest::mouseClick(banner(), Qt::LeftButton);
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return page->stockFilter(); }, QStringLiteral("all")));
  EXPECT_EQ(bannerText("item-low-stock-link"), QStringLiteral("View"));
}

TEST_F(InventoryItemsTest, NoBannerWithoutLowItemsAndAZeroMinimumIsNeverLow) {
  // Salt has stock 0 at a minimum of 0 and is not low, since a zero minimum never counts; Sugar
  // holds 9 against 5. With no low item no banner is built and the low filter shows no rows.
  server.withStore([](Json &store) {
    store["inventoryItems"] = Json::parse(R"([
      {"id": 1, "name": "Salt", "unit": "kg", "currentStock": 0, "minimumStock": 0},
      {"id": 2, "name": "Sugar", "unit": "kg", "currentStock": 9, "minimumStock": 5}])");
  });
  auto *page = open<InventoryItemsScreen>();
  EXPECT_EQ(page->lowCount(), 0);
  EXPECT_EQ(banner(), nullptr);
  page->setStockFilter(QStringLiteral("low"));
  EXPECT_EQ(page->visibleRows().size(), 0u);
}

// The file opens with a byte order mark, a title, the quoted export day and the filter line, then
// a blank line, the table title, its header and one row per item; numbers show one decimal and the
// status column shows 1 for these active items.
TEST_F(InventoryItemsTest, TheExportHoldsTheFilteredRowsAndNamesTheFilters) {
  seedForty();
  auto *page = open<InventoryItemsScreen>();
  // The search text is set, but only category 1 and low stock reach the file, leaving items 1 to
  // 3.
  page->table()->searchField()->setText(QStringLiteral("Item 2"));
  page->setCategoryFilter(QStringLiteral("1"));
  page->setStockFilter(QStringLiteral("low"));
  // The filter line joins the category's name and the stock label with a middle dot.
  EXPECT_EQ(page->filterLine(), QStringLiteral("Dry Goods · Low stock only"));
  // The search does not narrow the file.
  EXPECT_EQ(exported(page),
            QStringLiteral("\uFEFFInventory Items\r\n\"Mar 4, 2026\"\r\nDry Goods · Low stock only"
                           "\r\n\r\nInventory Items\r\n"
                           "Name,SKU,Current stock,Min stock,Unit cost,Supplier,Category,Status\r\n"
                           "Item 1,,2.0,5.0,10.0,,Dry Goods,1\r\n"
                           "Item 2,,2.0,5.0,10.0,,Dry Goods,1\r\n"
                           "Item 3,,2.0,5.0,10.0,,Dry Goods,1")
                .toUtf8());
  // With both filters back at all the filter line is empty.
  page->setCategoryFilter(QStringLiteral("all"));
  page->setStockFilter(QStringLiteral("all"));
  EXPECT_EQ(page->filterLine(), QString());
  // A category that is no longer loaded is named by its raw value.
  page->setCategoryFilter(QStringLiteral("77"));
  EXPECT_EQ(page->filterLine(), QStringLiteral("77"));
}

TEST_F(InventoryItemsTest, TheExportIsOfTheFiltersAtThePress) {
  seedForty();
  auto *page = open<InventoryItemsScreen>();
  page->setCategoryFilter(QStringLiteral("1"));
  page->setStockFilter(QStringLiteral("low"));
  // The reference export, taken with category 1 and low stock.
  const QByteArray asPressed = exported(page);
  ASSERT_TRUE(asPressed.contains("Item 3,,2.0,5.0,10.0,,Dry Goods,1"));
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  // Starts an export, then changes both filters before driving it to the end; the file must match
  // the reference under the same pinned clock, so the rows were fixed when the export began.
  QCoro::Task<> exporting = page->_export();
  // Changed while the file is still being made.
  page->setCategoryFilter(QStringLiteral("2"));
  page->setStockFilter(QStringLiteral("all"));
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("inventory_items_2026-03-04.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(file.readAll(), asPressed);
  file.close();
  QFile::remove(path);
}

TEST_F(InventoryItemsTest, TheBodyTrimsTextsAndSendsNumbersAsTwoDecimalTexts) {
  const struct {
    const char *name, *sku, *category, *supplier, *unit, *current, *minimum, *cost;
    bool active;
    const char *body;
  } cases[] = {
      {"  Basmati Rice ", "", "none", "none", "kg", "12.5.3", "0", "", true,
       R"({"name":"Basmati Rice","sku":null,"inventoryCategoryId":null,"supplierId":null,)"
       R"("unit":"kg","currentStock":"12.50","minimumStock":"0.00","unitCost":"0.00",)"
       R"("isActive":true})"},
      {"Ghee", " DAIRY-1 ", "2", "x", " litre ", "3", "5.555", "1250", false,
       R"({"name":"Ghee","sku":"DAIRY-1","inventoryCategoryId":2,"supplierId":null,)"
       R"("unit":"litre","currentStock":"3.00","minimumStock":"5.555","unitCost":"1250.00",)"
       R"("isActive":false})"},
  };
  // Each case calls the body builder directly. In the first, spaces are trimmed, the empty SKU and
  // the category and supplier none become null, 12.5.3 is read as 12.50 and the empty cost as
  // 0.00. In the second, category 2 becomes the number 2, the supplier x becomes null, 5.555 keeps
  // its three decimals and 1250 gains two.
  for (const auto &c : cases)
    EXPECT_EQ(dumpJson(inventoryItemBody(c.name, c.sku, c.category, c.supplier, c.unit, c.current,
                                         c.minimum, c.cost, c.active)),
              c.body)
        << c.name;
}

TEST_F(InventoryItemsTest, ANewItemSavesItsTypedValuesWithTheUntouchedUnitKg) {
  auto *page = open<InventoryItemsScreen>();
  server.clearRequests();
  QCoro::Task<bool> shown = page->_edit(std::nullopt);
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  // Saving the empty form stops at the missing name.
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Item name is required")));
  type("item-name", QStringLiteral("  Lentils "));
  // A number is read whole or refused under its field, never read in part.
  const auto refusal = [this](const char *key) -> std::optional<QString> {
    for (auto *field : window->findChildren<InventoryNumberField *>())
      if (field->edit()->objectName() == QLatin1String(key)) return field->shownRefusal();
    return QStringLiteral("no field %1").arg(QLatin1String(key));
  };
  type("item-current", QStringLiteral("12.5.3"));
  // The comma is read as a thousands separator, so this field is accepted as 1500 while the stock
  // field is refused.
  type("item-cost", QStringLiteral("1,500"));
  save();
  ASSERT_TRUE(
      waitForEqual([&] { return refusal("item-current"); },
                   std::optional<QString>(QStringLiteral(
                       "Enter the stock as a number, e.g. 12.5 or 1,500 (up to 3 decimals)"))));
  EXPECT_EQ(refusal("item-cost"), std::nullopt);
  settleEvents(5);
  // A refused field keeps the form from posting at all.
  EXPECT_TRUE(bodiesOf("POST", kItems).empty());
  // With a valid stock the save posts; 1,212.125 is sent as 1212.125, keeping three decimals, and
  // the unit picker left at kg sends kg.
  type("item-current", QStringLiteral("1,212.125"));
  find<QLineEdit>("item-min")->setText(QStringLiteral("১২.৫")); // not typeable by key clicks
  save();
  // finish gives the edit task's result, true here after the save and false when a sheet is
  // dismissed unsaved.
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("POST", kItems);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"name":"Lentils","sku":null,"inventoryCategoryId":null,"supplierId":null,)"
            R"("unit":"kg","currentStock":"1212.125","minimumStock":"12.50",)"
            R"("unitCost":"1500.00","isActive":true})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Item created · Lentils")));
}

TEST_F(InventoryItemsTest, ADeletedCategoryShowsItsIdIsBlankInTheCsvAndIsSentBack) {
  server.withStore([](Json &store) {
    store["inventoryItems"] = Json::parse(R"([
      {"id": 8, "name": "Saffron", "unit": "", "currentStock": 1, "minimumStock": 0,
       "unitCost": 40, "inventoryCategoryId": 42, "isActive": true}])");
  });
  auto *page = open<InventoryItemsScreen>();
  // Column 6 is Category in the header order, and an id with no loaded category gives an empty
  // cell.
  const auto columns = inventoryItemColumns(*state, page->categories(), page->suppliers());
  EXPECT_EQ(columns[6].text(page->items()[0]), QString());
  // The list badge falls back to the raw id after a hash.
  auto *badge = find<StatusBadge>("item-category-badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QStringLiteral("#42"));

  server.clearRequests();
  QCoro::Task<bool> shown = page->_edit(page->items()[0]);
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  // Neither the old category nor "None" shows as chosen; the empty unit reads as kg.
  EXPECT_EQ(find<QComboBox>("item-category")->currentIndex(), -1);
  EXPECT_EQ(find<QComboBox>("item-unit")->currentText(), QStringLiteral("kg"));
  EXPECT_EQ(find<QLineEdit>("item-cost")->text(), QStringLiteral("40"));
  // Saving without touching the category sends 42 back unchanged, and the empty stored unit goes
  // out as kg.
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("PUT", "/api/tenant/inventory-items/8");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].value("inventoryCategoryId", Json()), Json(42));
  EXPECT_EQ(bodies[0].value("unit", Json()), Json("kg"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Item updated · Saffron")));
}

TEST_F(InventoryItemsTest, PermissionsAndTheDemoDecideTheActions) {
  auto *page = open<InventoryItemsScreen>();
  const Json row = page->items()[0];
  // The first loaded row is id 1, so its action keys end in -1.
  ASSERT_EQ(row.value("id", 0), 1);
  const struct {
    QStringList permissions;
    QStringList keys;
  } cases[] = {
      {{"inventory.edit"}, {"item-edit-1"}},
      {{"inventory.edit", "inventory.delete"}, {"item-delete-1", "item-edit-1"}},
      {{}, {}},
  };
  for (const auto &c : cases) {
    asUser(c.permissions);
    settleEvents(2);
    // The session change reaches the page asynchronously, hence polling until the action keys
    // match each case's list.
    EXPECT_TRUE(waitForEqual([&] { return actionsOf(page, row).keys(); }, c.keys))
        << c.permissions.join(u',').toStdString();
  }
  asUser({});
  settleEvents(2);
  // Without permissions the row tap handler is cleared and the new-item button is not built.
  EXPECT_TRUE(waitUntil([&] { return !(page->table()->fields().onRowTap); }));
  EXPECT_EQ(find<QPushButton>("item-new"), nullptr);

  asDemo();
  settleEvents(2);
  // In the demo the delete action stays visible but disabled, its tooltip giving the same demo
  // message the write checks use.
  const auto actions = actionsOf(page, row);
  ASSERT_TRUE(actions.contains(QStringLiteral("item-delete-1")));
  EXPECT_FALSE(actions.value(QStringLiteral("item-delete-1"))->isEnabled());
  EXPECT_EQ(actions.value(QStringLiteral("item-delete-1"))->toolTip(),
            QStringLiteral("The public demo cannot change inventory. Sign in to your own "
                           "restaurant to track stock."));
}

TEST_F(InventoryItemsTest, AFailedItemsReadShowsTheErrorAndKeepsTheList) {
  auto *page = open<InventoryItemsScreen>();
  const std::size_t before = page->items().size();
  // The fault answers only the items read with 500; the refresh then sets the error and leaves the
  // list and the categories as loaded.
  server.addFault("GET", kItems, fake::Fault::answer(500, R"({"message":"Server down"})"));
  QCoro::Task<> failing = page->_refresh();
  finish(failing);
  ASSERT_TRUE(page->error().has_value());
  EXPECT_EQ(page->items().size(), before);
  EXPECT_FALSE(page->categories().empty());
}

// A stock movement booked while the form is open is not undone by the save.
TEST_F(InventoryItemsTest, TheStockLevelIsTheServersWhenTheFormSaves) {
  // Each case reseeds saffron at 0.125 in grams.
  const auto seed = [this] {
    server.withStore([](Json &store) {
      store["inventoryItems"] = Json::parse(R"([
        {"id": 8, "name": "Saffron", "unit": "g", "currentStock": 0.125, "minimumStock": 0,
         "unitCost": 40, "inventoryCategoryId": null, "isActive": true}])");
    });
  };
  // Raises the stored stock to 0.625 while the form is open, as a booked movement would.
  const auto movementBooked = [this] {
    server.withStore([](Json &store) { store["inventoryItems"][0]["currentStock"] = 0.625; });
  };
  const std::string path = "/api/tenant/inventory-items/8";
  struct Case {
    const char *typedStock; // none: the stock field is left as opened
    bool movement;
    Json sentStock; // null: nothing is sent
  };
  // An untouched stock field sends the server's current number, 0.625 after a movement or 0.125
  // without; a typed stock goes out as a two-decimal text, but if the stored stock moved meanwhile
  // the save is refused and nothing is sent.
  const Case cases[] = {
      {nullptr, true, Json(0.625)},
      {nullptr, false, Json(0.125)},
      {"2", false, Json("2.00")},
      {"2", true, Json()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typedStock ? c.typedStock : "untouched");
    SCOPED_TRACE(c.movement);
    // Reseeding per case undoes the previous case's PUT.
    seed();
    auto *page = open<InventoryItemsScreen>();
    server.clearRequests();
    // Cleared so sawMessage sees only this case's messages.
    messages.clear();
    QCoro::Task<bool> shown = page->_edit(page->items()[0]);
    ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
    type("item-name", QStringLiteral("Saffron threads"));
    if (c.typedStock) type("item-current", QString::fromUtf8(c.typedStock));
    if (c.movement) movementBooked();
    save();
    if (c.sentStock.is_null()) {
      EXPECT_TRUE(sawMessage(
          QStringLiteral("Changed on the server since you opened it — reload to see it")));
      EXPECT_TRUE(bodiesOf("PUT", path).empty());
      EXPECT_EQ(server.storeCopy()["inventoryItems"][0]["currentStock"], Json(0.625));
      // The refused form stays open; dismissing it ends the edit task, which then reports false.
      if (FormSheet *open = sheet()) open->dismiss();
      EXPECT_FALSE(finish(shown));
    } else {
      EXPECT_TRUE(finish(shown));
      const auto bodies = bodiesOf("PUT", path);
      ASSERT_EQ(bodies.size(), 1u);
      EXPECT_EQ(bodies[0].value("currentStock", Json()), c.sentStock);
      EXPECT_EQ(bodies[0].value("name", Json()), Json("Saffron threads"));
    }
    // Deleted so the next case opens a fresh screen that reads the reseeded store.
    delete page;
  }
}

} // namespace
} // namespace kordal
