// The categories and suppliers pages against the fake tenant API: loads, the forms' checks and
// bodies, deletes from the row and from the form, the demo and permission locks, the export.
#include "inventory_fixture.h"

#include "core/clock.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QCheckBox>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace kordal {
namespace {

// Request paths as the fake server records them; they are used to count reads and collect bodies.
constexpr const char *kCategories = "/api/tenant/inventory-categories";
constexpr const char *kSuppliers = "/api/tenant/suppliers";
// The exact tooltip that locked demo actions must carry.
const QString kDemoText = QStringLiteral(
    "The public demo cannot change inventory. Sign in to your own restaurant to track stock.");

class InventoryCatalogTest : public CatalogTest {
protected:
  // Counts GET requests recorded so far, so tests compare a count taken before an action with one
  // taken after it.
  std::size_t reads(const char *path) const { return server.requestsTo("GET", path).size(); }
  // Returns the first label ending in " total", which is the page's count subtitle, or an empty
  // text when there is none.
  QString subtitle(QWidget *page) const {
    for (QLabel *label : page->findChildren<QLabel *>())
      if (label->text().endsWith(QStringLiteral(" total"))) return label->text();
    return QString();
  }
};

TEST_F(InventoryCatalogTest, PagesListTheDemoRowsWithTheirCount) {
  auto *categories = open<InventoryCategoriesScreen>();
  // The demo data holds four categories and four suppliers.
  EXPECT_EQ(categories->rows().size(), 4u);
  EXPECT_EQ(subtitle(categories), QStringLiteral("4 total"));
  EXPECT_NE(find<QPushButton>("category-new"), nullptr);
  EXPECT_NE(find<QPushButton>("inventory-export"), nullptr);
  delete categories;
  auto *suppliers = open<SuppliersScreen>();
  EXPECT_EQ(suppliers->rows().size(), 4u);
  const auto columns = supplierColumns(*state);
  ASSERT_EQ(columns.size(), 5);
  // A missing e-mail shows "-" in the cell but is empty for search and export.
  EXPECT_EQ(columns[3].text(rowOf(suppliers, 2)), QString());
  // The status column's text for the inactive supplier is "false".
  EXPECT_EQ(columns[4].text(rowOf(suppliers, 3)), QStringLiteral("false"));
}

TEST_F(InventoryCatalogTest, BlankNameIsRequiredAndNothingIsSent) {
  auto *page = open<InventoryCategoriesScreen>();
  server.clearRequests();
  QCoro::Task<bool> shown = page->_edit(std::nullopt);
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  // Whitespace alone counts as a blank name.
  type("category-name", QStringLiteral("   "));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category name is required")));
  settleEvents(3);
  EXPECT_TRUE(bodiesOf("POST", kCategories).empty());
  // The refused form stays open; dismissing it then resolves the task as not saved.
  EXPECT_TRUE(formOpen());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(InventoryCatalogTest, BlankOptionalFieldsAreSentAsNull) {
  auto *page = open<SuppliersScreen>();
  server.clearRequests();
  QCoro::Task<bool> shown = page->_edit(std::nullopt);
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  // Surrounding spaces are trimmed before sending.
  type("supplier-name", QStringLiteral("  Acme Traders "));
  type("supplier-phone", QStringLiteral(" 01700000000 "));
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("POST", kSuppliers);
  ASSERT_EQ(bodies.size(), 1u);
  // Blank optional fields go as JSON null, and the active flag defaults to true.
  EXPECT_EQ(dumpJson(bodies[0]), R"({"name":"Acme Traders","contactPerson":null,)"
                                 R"("phone":"01700000000","email":null,"address":null,)"
                                 R"("isActive":true})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Supplier created · Acme Traders")));
  // A successful create reloads the list, which grows from four rows to five.
  EXPECT_TRUE(waitUntil([&] { return page->rows().size() == 5u; }));
}

TEST_F(InventoryCatalogTest, EditSendsAPutOfTheRecordWithItsFlag) {
  auto *page = open<InventoryCategoriesScreen>();
  server.clearRequests();
  QCoro::Task<bool> shown = page->_edit(rowOf(page, 4));
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  // Category 4 starts inactive, so the click turns the flag on.
  EXPECT_FALSE(find<QCheckBox>("category-active")->isChecked());
  find<QCheckBox>("category-active")->click();
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("PUT", "/api/tenant/inventory-categories/4");
  ASSERT_EQ(bodies.size(), 1u);
  // The PUT carries the whole record, including the unchanged description, together with the new
  // flag.
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"name":"Seasonal","description":"Mango and hilsa season stock","isActive":true})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Category updated · Seasonal")));
}

TEST_F(InventoryCatalogTest, DeleteFromTheFormClosesItOnceAndReloadsOnce) {
  auto *page = open<InventoryCategoriesScreen>();
  QCoro::Task<bool> shown = page->_edit(rowOf(page, 2));
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  const std::size_t before = reads(kCategories);
  auto *remove = find<QPushButton>("category-form-delete");
  ASSERT_NE(remove, nullptr);
  remove->click();
  answerConfirm(true);
  // Closed as not saved, so the opener does not reload a second time.
  EXPECT_FALSE(finish(shown));
  settleEvents(5);
  // Deleting from the form triggers exactly one more read of the list.
  EXPECT_EQ(reads(kCategories), before + 1);
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/inventory-categories/2").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Dairy")));
  // The deleted row is gone after that single reload, leaving three.
  EXPECT_EQ(page->rows().size(), 3u);
  EXPECT_FALSE(formOpen());
}

TEST_F(InventoryCatalogTest, TheDemoCannotDeleteAndItsFormsAreLocked) {
  asDemo();
  auto *page = open<SuppliersScreen>();
  auto actions = actionsOf(page, rowOf(page, 1));
  // In the demo the delete action is still listed, but disabled and carrying the demo tooltip.
  ASSERT_TRUE(actions.contains(QStringLiteral("supplier-delete-1")));
  EXPECT_FALSE(actions[QStringLiteral("supplier-delete-1")]->isEnabled());
  EXPECT_EQ(actions[QStringLiteral("supplier-delete-1")]->toolTip(), kDemoText);
  // Editing stays enabled so the form can be opened and viewed.
  EXPECT_TRUE(actions[QStringLiteral("supplier-edit-1")]->isEnabled());

  QCoro::Task<bool> shown = page->_edit(rowOf(page, 1));
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->toolTip(), kDemoText);
  // The locked form offers no delete button at all.
  EXPECT_EQ(find<QPushButton>("supplier-form-delete"), nullptr);
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(InventoryCatalogTest, PermissionsDecideTheRowActionsAndTheFormsDelete) {
  // A user with only the edit permission.
  asUser({QStringLiteral("inventory.edit")});
  auto *page = open<InventoryCategoriesScreen>();
  auto actions = actionsOf(page, rowOf(page, 1));
  // Only the edit action is offered; there is no delete and no new button.
  EXPECT_EQ(actions.keys(), QStringList{QStringLiteral("category-edit-1")});
  EXPECT_EQ(find<QPushButton>("category-new"), nullptr);
  QCoro::Task<bool> shown = page->_edit(rowOf(page, 1));
  ASSERT_TRUE(waitUntil([this] { return formOpen(); }));
  EXPECT_EQ(find<QPushButton>("category-form-delete"), nullptr);
  EXPECT_TRUE(find<QPushButton>("form-sheet-save")->isEnabled());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));

  // After the permissions are withdrawn, the row actions are rebuilt to none without reopening the
  // page.
  asUser({});
  settleEvents(3);
  EXPECT_TRUE(actionsOf(page, rowOf(page, 1)).isEmpty());
}

TEST_F(InventoryCatalogTest, ExportHoldsEveryRowWhateverTheSearch) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  auto *page = open<SuppliersScreen>();
  // The search narrows the table, but the export below holds every row.
  page->table()->searchField()->setText(QStringLiteral("Dairy"));
  settleEvents(3);
  QCoro::Task<> exporting = page->_export();
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("suppliers_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The subtitle is the quoted current date. Missing values are empty rather than "-". The
  // formula-like name gets a leading apostrophe, and its quotes are doubled inside one quoted
  // cell.
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFSuppliers\r\n\"Mar 4, 2026\"\r\n\r\nSuppliers\r\n"
                           "Name,Contact person,Phone,Email,Status\r\n"
                           "Dhaka Wholesale Co.,Rahim Uddin,01711000001,"
                           "orders@dhakawholesale.test,true\r\n"
                           "Fresh Farm Dairy,Nasima Akter,01811000002,,true\r\n"
                           "Old Town Spices,,01911000003,spices@oldtown.test,false\r\n"
                           "\"'=HYPERLINK(\"\"http://example.test\"\",\"\"Click\"\")\",,,,true")
                .toUtf8());
  file.close();
  QFile::remove(path);
}

TEST_F(InventoryCatalogTest, AnOlderLoadAnsweringLastKeepsTheNewerRows) {
  auto *page = open<InventoryCategoriesScreen>();
  // A stale answer with a row the newer load does not have; it is delayed so it arrives after the
  // newer one.
  fake::Fault stale = fake::Fault::answer(
      200, R"({"data":[{"id":1,"name":"Dry Goods"},{"id":9,"name":"Gone"}]})", 1);
  stale.delayMs = 400;
  server.addFault("GET", kCategories, stale);
  const std::size_t before = reads(kCategories);
  QCoro::Task<> older = page->_refresh();
  // Waiting until the older request is sent ensures it was started first and therefore answers
  // last.
  ASSERT_TRUE(waitUntil([&] { return reads(kCategories) == before + 1; }));
  QCoro::Task<> newer = page->_refresh();
  finish(newer);
  EXPECT_EQ(page->rows().size(), 4u);
  finish(older);
  settleEvents(2);
  // The older answer is dropped once it arrives, so the four newer rows remain and loading ends.
  EXPECT_EQ(page->rows().size(), 4u);
  EXPECT_FALSE(page->loading());
}

TEST_F(InventoryCatalogTest, ALoadFailureShowsTheErrorAndKeepsTheRows) {
  auto *page = open<InventoryCategoriesScreen>();
  server.addFault("GET", kCategories, fake::Fault::answer(500, R"({"message":"Server down"})"));
  QCoro::Task<> failing = page->_refresh();
  finish(failing);
  ASSERT_TRUE(page->error().has_value());
  // A failed load keeps the rows already shown.
  EXPECT_EQ(page->rows().size(), 4u);
  server.clearFaults();
  // With the fault cleared, a rerun through the frame clears the error.
  page->frame()->runLoad();
  EXPECT_TRUE(waitUntil([&] { return !page->error().has_value() && !page->loading(); }));
}

} // namespace
} // namespace kordal
