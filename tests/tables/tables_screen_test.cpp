/*
 * Drives the tables screen against the fixture's fake server and inspects the widgets it builds by
 * object name. Each test seeds the server store or adds faults, opens the screen and checks board
 * headers, tiles, menus, filters, messages and requests sent. Some tests switch the user to a demo
 * account or to limited permissions, or fix the clock to check the exported CSV file. The helper
 * methods read back the floor headers, a tile menu's status entries and the empty-panel title, so
 * the assertions can compare plain strings.
 */
#include "tables_fixture.h"

#include "core/clock.h"
#include "ui/ui_data_table.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>

namespace kordal {
namespace {

// The refusal text shown when a demo account tries to change tables, and the tooltip on its
// disabled row actions.
const QString kDemoText = QStringLiteral("The public demo cannot change tables. Sign in to your "
                                         "own restaurant to edit the floor plan.");

// Adds readers for the floor headers, tile menus and empty panel on top of the shared tables
// fixture.
class TablesScreenTest : public TablesTest {
protected:
  // Floor headers as "name (count)" in the order shown.
  QStringList groupHeaders() const {
    QStringList shown;
    // Deletes widgets already passed to deleteLater, so headers from an earlier board rebuild are
    // not counted by findChildren.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *header : window->findChildren<QWidget *>()) {
      if (!header->objectName().startsWith(QLatin1String("tables-floor-group-")) ||
          !header->isVisibleTo(window.get()))
        continue;
      auto *name = header->findChild<KitLabel *>(QStringLiteral("tables-floor-group-name"));
      auto *count = header->findChild<KitLabel *>(QStringLiteral("tables-floor-group-count"));
      // Headers that lack either label are skipped rather than counted with a partial text.
      if (name && count) shown << name->text() + u' ' + count->text();
    }
    return shown;
  }
  // The tile menu's status entries as "code:enabled".
  QStringList statusEntries(qint64 id) {
    // The menu is built on demand for the row and owned here, so it is freed when the reader
    // returns.
    std::unique_ptr<QMenu> menu(tables->_tileMenu(tableRow(id)));
    QStringList entries;
    for (QAction *action : menu->actions())
      if (action->objectName().startsWith(QLatin1String("table-menu-status-")))
        entries << action->objectName().mid(18) + (action->isEnabled() ? ":on" : ":off");
    return entries;
  }
  QString emptyTitle() const {
    auto *title = find<KitLabel>("tables-empty-title");
    // An absent title reads as an empty string, so tests can compare titles without a null check.
    return title ? title->text() : QString();
  }
};

TEST_F(TablesScreenTest, SubtitleCountsTheVisibleTables) {
  // After this edit the occupied filter shows 3 tables, so the seed already holds one occupied
  // table and the rest are available.
  server.withStore([](Json &store) {
    store["tables"][0]["status"] = "occupied";
    store["tables"][2]["status"] = "occupied";
  });
  server.addFault("GET", "/api/tenant/tables", fake::Fault::delay(1500, 1));
  window->resize(1280, 860);
  // The screen is built directly, so the test can look at it while the delayed first read is still
  // pending.
  tables = new TablesScreen(*state, window.get());
  tables->resize(window->size());
  tables->show();
  window->show();
  // No subtitle while the placeholder shows.
  EXPECT_TRUE(waitUntil([this] { return find<QWidget>("tables-skeleton") != nullptr; }));
  EXPECT_EQ(subtitle(), QString());
  ASSERT_TRUE(waitUntil([this] { return !tables->loading(); }));
  EXPECT_TRUE(waitUntil([this] {
    // The status filter combo is also awaited, because the next step picks an entry from it.
    return subtitle() == QStringLiteral("7 tables · 4 available") && select("tables-status-filter");
  })) << subtitle().toStdString();
  pick("tables-status-filter", QStringLiteral("Occupied"));
  EXPECT_TRUE(waitUntil([this] { return subtitle() == QStringLiteral("3 tables · 0 available"); }))
      << subtitle().toStdString();
  // The filter also narrows the board: only Ground floor holds occupied tables.
  EXPECT_EQ(groupHeaders(), QStringList({"Ground floor (3)"}));
}

TEST_F(TablesScreenTest, BoardGroupsFloorsAndPutsUnloadedOnesLast) {
  server.withStore([](Json &store) {
    // Table 8 points at floor 9, which is not among the loaded floors, and table 9 has no floor.
    // Both end up in separate "Unassigned floor" groups after the loaded floors.
    store["tables"].push_back(Json{{"id", 8}, {"name", "Lost"}, {"floorId", 9}, {"branchId", 1}});
    store["tables"].push_back(Json{{"id", 9}, {"name", "Loose"}, {"branchId", 1}});
  });
  openTables();
  EXPECT_EQ(groupHeaders(), QStringList({"Ground floor (3)", "Rooftop (4)", "Unassigned floor (1)",
                                         "Unassigned floor (1)"}));
  EXPECT_NE(find<QPushButton>("table-create-on-floor-1"), nullptr);
  EXPECT_NE(find<QPushButton>("table-create-on-floor-2"), nullptr);
  // The unloaded floor 9 gets no create button, since a new table can't be placed on a floor the
  // screen doesn't know.
  EXPECT_EQ(find<QPushButton>("table-create-on-floor-9"), nullptr);
  // Two branches: the floor's branch stands on its header.
  auto *branch = find<QWidget>("tables-floor-group-2")
                     ->findChild<KitLabel *>(QStringLiteral("tables-floor-group-branch"));
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->text(), QStringLiteral("Gulshan"));
  EXPECT_NE(find<QComboBox>("tables-branch-filter"), nullptr);

  // A branch choice resets the floor filter and narrows the floors offered.
  pick("tables-floor-filter", QStringLiteral("Ground floor"));
  EXPECT_EQ(tables->floorFilter(), QStringLiteral("1"));
  pick("tables-branch-filter", QStringLiteral("Gulshan"));
  EXPECT_EQ(tables->floorFilter(), QStringLiteral("all"));
  // After choosing Gulshan, only its floor stays in the floor filter, behind the "All floors"
  // entry.
  EXPECT_EQ(optionsOf("tables-floor-filter"), QStringList({"All floors", "Rooftop"}));
  EXPECT_EQ(groupHeaders(), QStringList({"Rooftop (4)"}));
}

TEST_F(TablesScreenTest, TilesShowTheirMarks) {
  // Table 2 is made inactive, which the tile shows as dimmed.
  server.withStore([](Json &store) { store["tables"][1]["isActive"] = false; });
  openTables();
  auto tile = [this](const char *key) { return find<detail::TableBoardTile>(key); };
  detail::TableBoardTile *vip = tile("table-tile-3");
  ASSERT_NE(vip, nullptr);
  EXPECT_EQ(vip->face().title, QStringLiteral("3"));
  EXPECT_EQ(vip->face().name, QStringLiteral("T3"));
  EXPECT_EQ(vip->face().seats, QStringLiteral("6"));
  EXPECT_TRUE(vip->face().premium);
  EXPECT_TRUE(vip->face().locked);
  EXPECT_EQ(vip->face().lockTip, QStringLiteral("Not bookable"));
  // The charge is shown with the taka sign and two decimals. A table without a charge shows an
  // empty charge text (tile 1).
  EXPECT_EQ(vip->face().charge, QStringLiteral("৳500.00"));
  EXPECT_FALSE(vip->face().dimmed);
  // The lock mark must lie inside the tile's own rectangle.
  EXPECT_TRUE(vip->rect().contains(vip->lockRect()));
  detail::TableBoardTile *regular = tile("table-tile-1");
  EXPECT_FALSE(regular->face().premium);
  EXPECT_FALSE(regular->face().locked);
  EXPECT_EQ(regular->face().charge, QString());
  EXPECT_EQ(regular->face().status, QStringLiteral("Available"));
  EXPECT_TRUE(tile("table-tile-2")->face().dimmed);
  // A missing number shows the name; an empty name none below it.
  EXPECT_EQ(tile("table-tile-6")->face().title, QStringLiteral("Garden"));
  EXPECT_EQ(tile("table-tile-6")->face().name, QStringLiteral("Garden"));
  EXPECT_EQ(tile("table-tile-7")->face().title, QStringLiteral("R7"));
  EXPECT_EQ(tile("table-tile-7")->face().name, QString());
}

TEST_F(TablesScreenTest, TileMenuOffersTheOtherStatuses) {
  openTables();
  // The table's current status is offered but disabled, and every other status is enabled.
  EXPECT_EQ(statusEntries(1),
            QStringList({"available:off", "occupied:on", "reserved:on", "maintenance:on"}));
  EXPECT_EQ(statusEntries(2),
            QStringList({"available:on", "occupied:off", "reserved:on", "maintenance:on"}));
  closeTables();
  asDemo();
  openTables();
  // For a demo account every status entry is disabled, including ones a normal user could pick.
  EXPECT_EQ(statusEntries(1),
            QStringList({"available:off", "occupied:off", "reserved:off", "maintenance:off"}));
}

TEST_F(TablesScreenTest, EditOnlyUserSeesNoAddButtons) {
  // With edit but no create permission, neither the header button, the per-floor buttons nor the
  // floating button appear, yet the tile menu still changes status.
  asUser({"tables.view", "tables.edit"});
  openTables();
  EXPECT_EQ(find<QPushButton>("table-create"), nullptr);
  EXPECT_EQ(find<QPushButton>("table-create-on-floor-1"), nullptr);
  EXPECT_EQ(tables->frame()->fab(), nullptr);
  EXPECT_NE(find<QToolButton>("table-tile-menu-1"), nullptr);
  EXPECT_EQ(statusEntries(1),
            QStringList({"available:off", "occupied:on", "reserved:on", "maintenance:on"}));
  closeTables();
  asUser({"tables.view"});
  // View-only permission removes the tile menu as well.
  openTables(700);
  EXPECT_EQ(tables->frame()->fab(), nullptr);
  EXPECT_EQ(find<QToolButton>("table-tile-menu-1"), nullptr);
  closeTables();
  asUser({"tables.view", "tables.create"});
  openTables(700);
  EXPECT_NE(tables->frame()->fab(), nullptr);
  // Create permission brings the floating button and the per-floor buttons, but still no header
  // "table-create" button in this case.
  EXPECT_EQ(find<QPushButton>("table-create"), nullptr);
  EXPECT_NE(find<QPushButton>("table-create-on-floor-1"), nullptr);
}

TEST_F(TablesScreenTest, StatusChangeSendsOnePutAndReloads) {
  server.withStore([](Json &store) { store["tables"][0]["tableNumber"] = "T1"; });
  openTables();
  // Requests are cleared after loading, so the counts below cover only the status change and its
  // reload.
  server.clearRequests();
  QCoro::Task<> changing = tables->_setStatus(tableRow(1), QStringLiteral("occupied"));
  finish(changing);
  const auto bodies = bodiesOf("PUT", "/api/tenant/tables/1");
  ASSERT_EQ(bodies.size(), 1u);
  // The PUT body carries only the new status, not the whole row.
  EXPECT_EQ(dumpJson(bodies[0]), R"({"status":"occupied"})");
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/tables").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Status updated · T1 · Occupied")));
  EXPECT_EQ(tableStatus(tableRow(1)), QStringLiteral("occupied"));
}

TEST_F(TablesScreenTest, FailedStatusChangeOrDeleteLeavesTheBoard) {
  openTables();
  // Both the status PUT and the DELETE for table 1 fail with a server message.
  server.addFault("PUT", "/api/tenant/tables/1",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  server.addFault("DELETE", "/api/tenant/tables/1",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  server.clearRequests();
  QCoro::Task<> changing = tables->_setStatus(tableRow(1), QStringLiteral("reserved"));
  finish(changing);
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Server Error")));
  messages.clear();
  QCoro::Task<bool> deleting = tables->_confirmDelete(tableRow(1));
  answerConfirm(true);
  // The refused delete is said; the dialog that stays open is closed.
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Server Error")));
  // The confirm dialog may stay open after a refused delete, so it is cancelled to let the task
  // end.
  if (formOpen()) find<QPushButton>("confirm-dialog-cancel")->click();
  EXPECT_FALSE(finish(deleting));
  // Neither failure triggers a reload, and the board keeps all 7 tables with table 1 still
  // available.
  EXPECT_TRUE(server.requestsTo("GET", "/api/tenant/tables").empty());
  EXPECT_EQ(tables->tables().size(), 7u);
  EXPECT_EQ(tableStatus(tableRow(1)), QStringLiteral("available"));
}

TEST_F(TablesScreenTest, DeleteConfirmsThenReloads) {
  openTables();
  QCoro::Task<bool> deleting = tables->_confirmDelete(tableRow(4));
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("confirm-dialog-confirm") != nullptr; }));
  bool warned = false;
  // The dialog is checked for its permanent-delete warning before it is answered.
  for (QLabel *label : window->findChildren<QLabel *>())
    if (label->text() == QStringLiteral("This permanently deletes the table.")) warned = true;
  EXPECT_TRUE(warned);
  answerConfirm(true);
  EXPECT_TRUE(finish(deleting));
  // The success message uses the table's label, "R1" for table 4.
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · R1")));
  EXPECT_EQ(tables->tables().size(), 6u);
  EXPECT_EQ(find<QWidget>("table-tile-4"), nullptr);
}

TEST_F(TablesScreenTest, EmptyPanelsFollowTheFilters) {
  openTables();
  pick("tables-branch-filter", QStringLiteral("Dhanmondi"));
  pick("tables-status-filter", QStringLiteral("Maintenance"));
  // Dhanmondi with Maintenance matches nothing, so the board shows the filter-specific empty title
  // and offers a reset.
  EXPECT_EQ(emptyTitle(), QStringLiteral("No tables match your filters"));
  EXPECT_EQ(subtitle(), QStringLiteral("0 tables · 0 available"));
  ASSERT_NE(find<QPushButton>("tables-reset-filters"), nullptr);

  // The list view's empty state says "No tables yet" even with filters active, and the status
  // legend is not shown there.
  tables->setBoardView(false);
  QWidget *empty = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (empty = tables->table()->emptyState()) != nullptr; }));
  QStringList texts;
  for (QLabel *label : empty->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("No tables yet"))) << texts.join(u'|').toStdString();
  EXPECT_EQ(find<QWidget>("tables-legend"), nullptr);

  tables->setBoardView(true);
  QPushButton *reset = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (reset = find<QPushButton>("tables-reset-filters")) != nullptr; }));
  reset->click();
  // After reset both branch and status filters return to "all", and the board again shows its two
  // floors.
  EXPECT_TRUE(waitUntil([this] { return groupHeaders().size() == 2; }));
  EXPECT_EQ(tables->branchFilter(), QStringLiteral("all"));
  EXPECT_EQ(tables->statusFilter(), QStringLiteral("all"));

  // Empty store reloaded: the board shows "No tables yet" with its own create button instead of
  // the reset.
  server.withStore([](Json &store) { store["tables"] = Json::array(); });
  QCoro::Task<> loading = tables->_load();
  finish(loading);
  EXPECT_TRUE(waitUntil([this] { return emptyTitle() == QStringLiteral("No tables yet"); }));
  EXPECT_TRUE(waitUntil([this] { return find<QPushButton>("table-empty-create") != nullptr; }));
}

TEST_F(TablesScreenTest, DemoIsRefused) {
  asDemo();
  openTables();
  // addTable only shows the demo refusal; the form never opens, which the event settling lets the
  // test see.
  tables->addTable();
  EXPECT_TRUE(sawMessage(kDemoText));
  settleEvents(2);
  EXPECT_FALSE(formOpen());
  tables->setBoardView(false);
  settleEvents(2);
  // Takes ownership of the returned action widgets, so they are deleted when the test ends.
  std::unique_ptr<QWidget> holderOfActions(new QWidget);
  QToolButton *remove = nullptr;
  for (QWidget *w : tables->_rowActions(tableRow(1))) {
    w->setParent(holderOfActions.get());
    if (w->objectName() == QLatin1String("table-delete-1")) remove = qobject_cast<QToolButton *>(w);
  }
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(remove->toolTip(), kDemoText);
}

// A failed floors read keeps the tables but with no floor names, so both of its groups show as
// "Unassigned floor". A failed branches read removes the branch filter. Neither failure sets the
// screen's error.
TEST_F(TablesScreenTest, FailedSideReadsGiveEmptyLists) {
  const struct {
    const char *name;
    const char *path;
    QStringList headers;
    bool branchFilter;
  } cases[] = {
      {"floors", "/api/tenant/floors", {"Unassigned floor (3)", "Unassigned floor (4)"}, true},
      {"branches", "/api/tenant/branches", {"Ground floor (3)", "Rooftop (4)"}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Faults from the previous case are cleared, so each case fails only its own path.
    server.clearFaults();
    server.addFault("GET", c.path, fake::Fault::answer(500, R"({"message":"Server Error"})"));
    openTables();
    EXPECT_EQ(tables->error(), std::nullopt);
    EXPECT_EQ(groupHeaders(), c.headers);
    EXPECT_EQ(find<QComboBox>("tables-branch-filter") != nullptr, c.branchFilter);
    EXPECT_EQ(find<QPushButton>("table-create-on-floor-1") != nullptr,
              !std::string(c.name).compare("branches"));
    closeTables();
  }
}

TEST_F(TablesScreenTest, ReloadKeepsTheOldTiles) {
  openTables();
  // The delay keeps the reload pending while the first table is removed from the store.
  server.addFault("GET", "/api/tenant/tables", fake::Fault::delay(300, 1));
  server.withStore([](Json &store) { store["tables"].erase(0); });
  QCoro::Task<> loading = tables->_load();
  settleEvents(2);
  EXPECT_TRUE(tables->loading());
  // A reload keeps the old tiles and subtitle in place; the skeleton appears only on the first
  // load.
  EXPECT_EQ(find<QWidget>("tables-skeleton"), nullptr);
  EXPECT_NE(find<QWidget>("table-tile-1"), nullptr);
  EXPECT_FALSE(subtitle().isEmpty());
  finish(loading);
  EXPECT_TRUE(waitUntil([this] { return find<QWidget>("table-tile-1") == nullptr; }));
  EXPECT_EQ(tables->tables().size(), 6u);
}

TEST_F(TablesScreenTest, FailedTablesReadShowsTheErrorPanel) {
  server.addFault("GET", "/api/tenant/tables",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  openTables();
  // The error text is the server's message field, and no floors are kept when the tables read
  // fails.
  EXPECT_EQ(tables->error(), QStringLiteral("Server Error"));
  ASSERT_NE(tables->frame()->errorPanel(), nullptr);
  EXPECT_TRUE(tables->floors().empty());
  EXPECT_EQ(emptyTitle(), QStringLiteral("No tables yet"));
}

TEST_F(TablesScreenTest, ExportCarriesTheFilterLine) {
  // The fixed clock sets the date in the file name and keeps it the same on every run.
  Clock::setOverride([] { return QDateTime(QDate(2025, 3, 9), QTime(10, 0)); });
  server.withStore([](Json &store) {
    store["branches"][0]["name"] = "Main";
    store["tables"][0]["status"] = "reserved";
    store["tables"][2]["status"] = "reserved";
    store["tables"][3]["status"] = "reserved";
    // A leading "=" is written out with an apostrophe in front, so a spreadsheet shows it as text
    // rather than a formula.
    store["tables"][0]["tableNumber"] = "=T1";
  });
  openTables();
  pick("tables-branch-filter", QStringLiteral("Main"));
  pick("tables-status-filter", QStringLiteral("Reserved"));
  EXPECT_EQ(tables->filterText(), QStringLiteral("Main · Reserved"));
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("tables_2025-03-09.csv"));
  QCoro::Task<> exporting = tables->_export();
  finish(exporting);
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The file starts with a BOM, then the title, the filter line and the section title, each
  // followed by a blank line. Rows end in CRLF with no line break after the last row. A missing
  // charge is written as 0.
  EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(),
            QString::fromUtf8("\uFEFFTables\r\n\r\nMain · Reserved\r\n\r\nTables\r\n"
                              "Table,Floor,Capacity,Type,Min charge,Status\r\n"
                              "'=T1,Ground floor,4,Regular,0,Reserved\r\n"
                              "3,Ground floor,6,VIP,500.0,Reserved")
                .toStdString());
  file.close();
  // The file and the clock override are removed, so later tests see neither.
  QFile::remove(path);
  Clock::setOverride({});
}

// The export is written away from the window, from texts taken first: in Bengali every label,
// type, status and the unassigned floor come out in Bengali.
TEST_F(TablesScreenTest, ABengaliExportWritesEveryTextInBengali) {
  Clock::setOverride([] { return QDateTime(QDate(2025, 3, 9), QTime(10, 0)); });
  server.withStore([](Json &store) {
    store["tables"][3]["status"] = "occupied";
    // Table 4 moves to the unloaded floor 9, so its row shows the unassigned-floor text in
    // Bengali, while the stored floor name "Ground floor" is written as it is.
    store["tables"][3]["floorId"] = 9;
  });
  openTables();
  QCoro::Task<> toBengali = state->toggleLocale();
  finish(toBengali);
  ASSERT_EQ(state->locale(), QStringLiteral("bn"));
  // The filter is set by its code, since the combo's texts are in Bengali here; the filter line
  // then shows the Bengali status name.
  tables->setStatusFilter(QStringLiteral("occupied"));
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("tables_2025-03-09.csv"));
  QCoro::Task<> exporting = tables->_export();
  finish(exporting);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(file.readAll().toStdString(), "\uFEFF"
                                          "টেবিল\r\n\r\nব্যবহৃত\r\n\r\nটেবিল\r\n"
                                          "টেবিল,তলা,ধারণক্ষমতা,ধরন,ন্যূনতম চার্জ,স্ট্যাটাস\r\n"
                                          "2,Ground floor,4,ফ্যামিলি,0,ব্যবহৃত\r\n"
                                          "R1,নির্ধারিত নয় এমন ফ্লোর,2,কাপল,0,ব্যবহৃত");
  file.close();
  QFile::remove(path);
  Clock::setOverride({});
}

} // namespace
} // namespace kordal
