/*
 * Drives the floors screen against the fake server of the branches fixture. Each test seeds or
 * faults the server store, opens a fresh FloorsScreen and checks its rows, group headers,
 * per-floor table counts, buttons and messages. openFloors must run before floorRow, button or
 * groupHeaders, since those look through the rows and widgets it creates. Actions start as QCoro
 * tasks through the screen's underscore entry points and run to their end with finish, while
 * confirm dialogs are answered from outside through answerConfirm. Tests that open the screen more
 * than once delete it at the end of each pass, so every pass starts from a new load.
 */
#include "branches_fixture.h"
#include "support/task_run.h"

#include "features/branches/floors_screen.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include "core/clock.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace kordal {
namespace {

class FloorsTest : public BranchesTest {
protected:
  // Builds the screen at the given width and 860 high, waits for its first load to end, then lets
  // two rounds of events settle so rebuilt cards and headers exist before a test looks for them. A
  // load that never ends is reported as a failure, but the screen is still returned.
  FloorsScreen *openFloors(int width = 1280) {
    window->resize(width, 860);
    floors = new FloorsScreen(*state, window.get());
    floors->resize(window->size());
    floors->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !floors->loading(); }));
    settleEvents(2);
    return floors;
  }
  // Searches the loaded rows by id. An id not on the screen gives an empty object rather than
  // failing, so a caller passing it on works with an empty row.
  Json floorRow(qint64 id) const {
    for (const Json &row : floors->floors())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  // Action buttons are named by prefix and floor id: "floor-delete-" with 3 gives
  // "floor-delete-3". Null means the screen did not create that button.
  QToolButton *button(const char *prefix, qint64 id) const {
    return find<QToolButton>(QString::fromLatin1(prefix) + QString::number(id));
  }
  // The awaited task must already be started so the dialog can appear. If the button never shows,
  // the fatal assertion returns early without clicking anything.
  void answerConfirm(bool confirm) {
    QPushButton *pressed = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (pressed = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                  : "confirm-dialog-cancel")) != nullptr;
    }));
    pressed->click();
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  // Group headers as "name (count)", in the order shown.
  QStringList groupHeaders() const {
    QStringList shown;
    // Deletes widgets already scheduled with deleteLater, so headers left over from an earlier
    // rebuild are not counted twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *header : window->findChildren<QWidget *>()) {
      // The name and count labels share the floor-group- prefix, so they are skipped; only header
      // containers visible within the window are counted.
      if (!header->objectName().startsWith(QLatin1String("floor-group-")) ||
          header->objectName() == QLatin1String("floor-group-name") ||
          header->objectName() == QLatin1String("floor-group-count") ||
          !header->isVisibleTo(window.get()))
        continue;
      auto *name = header->findChild<KitLabel *>(QStringLiteral("floor-group-name"));
      auto *count = header->findChild<KitLabel *>(QStringLiteral("floor-group-count"));
      if (name && count) shown << name->text() + u' ' + count->text();
    }
    return shown;
  }
  QStringList namesIn(const QList<FloorGroup> &groups) const {
    QStringList names;
    for (const FloorGroup &group : groups)
      for (const Json &floor : group.floors) names << floorName(floor);
    return names;
  }
  // Removes the branch entry at index 1 of the store and moves the floors of branch 2 onto branch
  // 1, leaving the screen with a single branch.
  void keepOneBranch() {
    server.withStore([](Json &store) {
      store["branches"].erase(1);
      for (Json &floor : store["floors"])
        if (floor.value("branchId", 0) == 2) floor["branchId"] = 1;
    });
  }

  FloorsScreen *floors = nullptr;
};

TEST_F(FloorsTest, LoadsFloorsCountsAndHeaders) {
  openFloors();
  EXPECT_EQ(floors->floors().size(), 3u);
  EXPECT_TRUE(floors->tableCountsKnown());
  // Three tables on Ground floor, four on Rooftop, none on Mezzanine.
  EXPECT_EQ(floors->tableCountOf(floorRow(1)), 3);
  EXPECT_EQ(floors->tableCountOf(floorRow(2)), 4);
  EXPECT_EQ(floors->tableCountOf(floorRow(3)), 0);
  // All header label texts are collected so a failure can print every text that was found.
  QStringList headerTexts;
  for (QLabel *label : floors->frame()->header()->findChildren<QLabel *>())
    headerTexts << label->text();
  EXPECT_TRUE(headerTexts.contains(QStringLiteral("3 floors")))
      << headerTexts.join('|').toStdString();
  // Two branches: the filter shows and every group has a header with its count.
  EXPECT_NE(find<QComboBox>("floor-branch-filter"), nullptr);
  EXPECT_EQ(groupHeaders(), QStringList({"Dhanmondi (2)", "Gulshan (1)"}));
  // Floors inside each group follow the header order: Dhanmondi holds Ground floor and Mezzanine,
  // and Gulshan holds Rooftop.
  EXPECT_EQ(namesIn(floors->_branchGroups()),
            QStringList({"Ground floor", "Mezzanine", "Rooftop"}));
  EXPECT_NE(find<QPushButton>("floor-create"), nullptr);

  // The filter narrows the cards without a read.
  server.clearRequests();
  floors->setBranchFilter(QStringLiteral("2"));
  EXPECT_TRUE(waitUntil([&] { return groupHeaders() == QStringList({"Gulshan (1)"}); }))
      << groupHeaders().join(u'|').toStdString();
  EXPECT_TRUE(server.requestsTo("GET", "/api/tenant/floors").empty());
}

TEST_F(FloorsTest, OneBranchShowsOnlyTheUnassignedHeader) {
  // A floor with no branchId falls into the Unassigned group. With one branch left, the filter
  // combo is not created and only that group gets a header.
  keepOneBranch();
  server.withStore([](Json &store) {
    store["floors"].push_back(Json{{"id", 9}, {"name", "Annex"}, {"floorNumber", 5}});
  });
  openFloors();
  EXPECT_EQ(find<QComboBox>("floor-branch-filter"), nullptr);
  EXPECT_EQ(groupHeaders(), QStringList({"Unassigned (1)"}));
}

// Rows sort by sortOrder, then by floorNumber, then by name in code-point order. z has sortOrder 0
// and comes first. y beats the rest on floor number 1 against 2. The four rows tied on both keys
// come out A, B, a, b because capitals sort before lowercase.
TEST_F(FloorsTest, EqualKeysSortByNameCapitalsFirst) {
  server.withStore([](Json &store) {
    Json rows = Json::array();
    for (const char *name : {"b", "B", "a", "A"})
      rows.push_back(Json{{"id", int(rows.size()) + 1},
                          {"name", name},
                          {"branchId", 1},
                          {"sortOrder", 1},
                          {"floorNumber", 2}});
    rows.push_back(
        Json{{"id", 9}, {"name", "z"}, {"branchId", 1}, {"sortOrder", 0}, {"floorNumber", 9}});
    rows.push_back(
        Json{{"id", 10}, {"name", "y"}, {"branchId", 1}, {"sortOrder", 1}, {"floorNumber", 1}});
    store["floors"] = rows;
  });
  openFloors();
  EXPECT_EQ(namesIn(floors->_branchGroups()), QStringList({"z", "y", "A", "B", "a", "b"}));
}

TEST_F(FloorsTest, DefaultFloorAndFloorsWithTablesAreNotDeleted) {
  server.withStore([](Json &store) {
    // Table 30 sits on Mezzanine, so its count goes from 0 to 1. Table 31 names its floor under
    // floor_id with 0 and leaves Mezzanine at 1.
    store["tables"].push_back(Json{{"id", 30}, {"name", "M1"}, {"branchId", 1}, {"floorId", 3}});
    store["tables"].push_back(Json{{"id", 31}, {"name", "X"}, {"floor_id", 0}});
  });
  openFloors();
  EXPECT_EQ(floors->tableCountOf(floorRow(3)), 1);
  // Floors 1 and 2 are default floors and floors 2 and 3 hold tables, so every delete button is
  // disabled.
  for (qint64 id : {1, 2, 3}) {
    QToolButton *remove = button("floor-delete-", id);
    ASSERT_NE(remove, nullptr) << id;
    EXPECT_FALSE(remove->isEnabled()) << id;
  }
  server.clearRequests();
  // Calling _confirmDelete directly checks the same rules the disabled buttons reflect. It refuses
  // with a message and returns false, with no dialog and no DELETE.
  QCoro::Task<bool> byDefault = floors->_confirmDelete(floorRow(1));
  EXPECT_FALSE(finish(byDefault));
  EXPECT_TRUE(sawMessage(QStringLiteral("Cannot delete the default floor.")));
  QCoro::Task<bool> withTables = floors->_confirmDelete(floorRow(3));
  EXPECT_FALSE(finish(withTables));
  EXPECT_TRUE(sawMessage(QStringLiteral("Move or delete this floor's tables first.")));
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/floors/3").empty());
}

TEST_F(FloorsTest, DeleteOfAnEmptyFloorAndTheServersRefusal) {
  openFloors();
  // Mezzanine has no tables and is not the default floor, so its delete button is enabled.
  QToolButton *remove = button("floor-delete-", 3);
  ASSERT_NE(remove, nullptr);
  EXPECT_TRUE(remove->isEnabled());

  // A table arrived on the floor since the load: the server refuses.
  server.withStore([](Json &store) {
    store["tables"].push_back(Json{{"id", 30}, {"name", "M1"}, {"branchId", 1}, {"floorId", 3}});
  });
  // The screen still counts 0 tables from its load, so it asks for confirmation and sends the
  // DELETE. The server's refusal message is shown after the generic prefix.
  QCoro::Task<bool> refused = floors->_confirmDelete(floorRow(3));
  answerConfirm(true);
  EXPECT_FALSE(finish(refused));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · This floor still has tables.")));

  // Removing the added table lets the second DELETE go through, and the list later drops to two
  // floors.
  server.withStore([](Json &store) { store["tables"].erase(store["tables"].size() - 1); });
  QCoro::Task<bool> deleting = floors->_confirmDelete(floorRow(3));
  answerConfirm(true);
  EXPECT_TRUE(finish(deleting));
  // Both attempts reached the server: the refused one and this one.
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/floors/3").size(), 2u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Mezzanine")));
  EXPECT_TRUE(waitUntil([&] { return floors->floors().size() == 2; }));
}

TEST_F(FloorsTest, FailedTablesReadLeavesCountsUnknown) {
  // Each case opens its own screen and deletes it at the end of the pass.
  const struct {
    const char *name;
    fake::Fault fault;
  } cases[] = {
      {"server error", fake::Fault::answer(500, R"({"message":"Server Error"})")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    server.addFault("GET", "/api/tenant/tables", c.fault);
    openFloors();
    // Only the tables read failed, so the floors load still succeeds and no error is set. Unknown
    // counts read as 0, yet the delete buttons stay disabled and _confirmDelete refuses as if
    // tables were present.
    EXPECT_FALSE(floors->tableCountsKnown());
    EXPECT_EQ(floors->error(), std::nullopt);
    for (qint64 id : {1, 2, 3}) {
      EXPECT_EQ(floors->tableCountOf(floorRow(id)), 0) << id;
      QToolButton *remove = button("floor-delete-", id);
      ASSERT_NE(remove, nullptr) << id;
      EXPECT_FALSE(remove->isEnabled()) << id;
    }
    server.clearRequests();
    QCoro::Task<bool> deleting = floors->_confirmDelete(floorRow(3));
    EXPECT_FALSE(finish(deleting));
    EXPECT_TRUE(sawMessage(QStringLiteral("Move or delete this floor's tables first.")));
    EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/floors/3").empty());
    // The CSV still shows 0 tables.
    const QString csv = floors->floorsCsv(Json::array({floorRow(3)}), QString());
    EXPECT_TRUE(csv.contains(QStringLiteral("Mezzanine,Dhanmondi,1,0,No,Inactive")));
    delete floors;
    floors = nullptr;
  }
}

TEST_F(FloorsTest, FailedFloorsReadShowsTheErrorPanel) {
  server.addFault("GET", "/api/tenant/floors",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  openFloors();
  // The error text is the message field of the failed answer's JSON body, and the empty-state
  // widget exists alongside the error panel.
  EXPECT_EQ(floors->error(), QStringLiteral("Server Error"));
  ASSERT_NE(floors->frame()->errorPanel(), nullptr);
  EXPECT_NE(find<QWidget>("floors-empty"), nullptr);
}

TEST_F(FloorsTest, AnOlderLoadAnsweringLastNeverBringsItsFloorsBack) {
  openFloors();
  // The first of two loads reads an old list holding a floor since deleted, and ends last.
  fake::Fault stale = fake::Fault::answer(
      200,
      R"({"data":[{"id":1,"name":"Ground floor","branchId":1},)"
      R"({"id":2,"name":"Rooftop","branchId":1},{"id":3,"name":"Mezzanine","branchId":2},)"
      R"({"id":9,"name":"Gone","branchId":1}]})",
      1);
  // The stale answer is held for 400 ms, so the second load, started after it, answers first.
  stale.delayMs = 400;
  server.addFault("GET", "/api/tenant/floors", stale);
  const auto floorReads = [this] { return server.requestsTo("GET", "/api/tenant/floors").size(); };
  const std::size_t reads = floorReads();
  QCoro::Task<> older = floors->_load();
  // The second load starts only once the first request is recorded, so the stale answer is certain
  // to belong to the older load.
  ASSERT_TRUE(waitUntil([&] { return floorReads() == reads + 1; }));
  QCoro::Task<> newer = floors->_load();
  ASSERT_TRUE(waitUntil([&] { return newer.isReady(); }));
  // The newer load has already applied its three floors. After the older one lands, the list must
  // still hold three floors without Gone, and loading is off once both loads have ended.
  EXPECT_EQ(floors->floors().size(), 3u);
  ASSERT_TRUE(waitUntil([&] { return older.isReady(); }));
  settleEvents(2);
  EXPECT_EQ(floors->floors().size(), 3u);
  EXPECT_FALSE(floors->loading());
}

TEST_F(FloorsTest, ToggleSendsTheFlippedFlagOnly) {
  openFloors();
  // Mezzanine is inactive in the store, so its toggle offers Activate.
  QToolButton *toggle = button("floor-toggle-active-", 3);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Activate"));
  server.clearRequests();
  QCoro::Task<> toggling = floors->_toggleActive(floorRow(3));
  finish(toggling);
  const auto bodies = bodiesOf("PUT", "/api/tenant/floors/3");
  ASSERT_EQ(bodies.size(), 1u);
  // The body carries only the flipped flag, not the whole row. The row turns active afterwards and
  // no message is shown on success.
  EXPECT_EQ(dumpJson(bodies[0]), R"({"isActive":true})");
  EXPECT_TRUE(waitUntil([&] { return branchIsActive(floorRow(3)); }));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FloorsTest, DemoIsRefusedEverywhere) {
  asDemo();
  openFloors();
  const QString demo = QStringLiteral("The public demo cannot change the floor plan. Sign in to "
                                      "your own restaurant to edit it.");
  // Toggle and delete on Mezzanine are disabled and carry the demo text as their tooltip.
  for (const char *prefix : {"floor-toggle-active-", "floor-delete-"}) {
    QToolButton *action = button(prefix, 3);
    ASSERT_NE(action, nullptr) << prefix;
    EXPECT_EQ(action->toolTip(), demo) << prefix;
    EXPECT_FALSE(action->isEnabled()) << prefix;
  }
  // Adding is refused up front with the demo message, and no form opens.
  floors->addFloor();
  EXPECT_TRUE(sawMessage(demo));
  EXPECT_FALSE(formOpen());

  // Opening an existing floor still shows the form, but locked with the demo text and without a
  // delete button. Dismissing it resolves the task to false and sends no PUT.
  QCoro::Task<bool> shown = floors->openForm(floorRow(3));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->lockText(), demo);
  EXPECT_EQ(find<QPushButton>("floor-form-delete"), nullptr);
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/floors/3").empty());
}

TEST_F(FloorsTest, PermissionListUser) {
  // Each case lists the granted permissions and which controls must exist. tables.create gives the
  // create button, tables.edit gives both the edit and toggle buttons, and tables.delete gives
  // delete.
  const struct {
    const char *name;
    QStringList permissions;
    bool create;
    bool edit;
    bool remove;
  } cases[] = {
      {"view only", {"tables.view"}, false, false, false},
      {"create", {"tables.view", "tables.create"}, true, false, false},
      {"edit and delete", {"tables.view", "tables.edit", "tables.delete"}, false, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    asUser(c.permissions);
    openFloors();
    EXPECT_EQ(find<QPushButton>("floor-create") != nullptr, c.create);
    EXPECT_EQ(button("floor-edit-", 3) != nullptr, c.edit);
    EXPECT_EQ(button("floor-toggle-active-", 3) != nullptr, c.edit);
    EXPECT_EQ(button("floor-delete-", 3) != nullptr, c.remove);
    delete floors;
    floors = nullptr;
  }
  asUser({"tables.view"});
  openFloors();
  const QString refusal = QStringLiteral("You do not have permission to make this change. Ask an "
                                         "admin for the \"tables.create\" permission.");
  // floorsWriteBlock returns the refusal text for a write the user may not make, and the text
  // names the missing permission.
  EXPECT_EQ(floors->floorsWriteBlock("POST", "/api/tenant/floors", QStringLiteral("tables.create")),
            refusal);
}

TEST_F(FloorsTest, ExportNamesTheBranchAndCarriesTheFilter) {
  // The fixed clock sets the date in the export file name; the override is cleared at the end of
  // the test.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  server.withStore([](Json &store) {
    // A name starting with = is written with a leading apostrophe, as the expected '=Annex row
    // shows. A floor with no branch exports as Unassigned.
    store["floors"].push_back(Json{{"id", 9}, {"name", "=Annex"}, {"floorNumber", 5}});
  });
  openFloors();
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("floors_2026-03-04.csv"));
  const struct {
    const char *name;
    const char *filter;
    const char *csv;
  } cases[] = {
      {"all branches", "all",
       "\uFEFFFloors\r\n\r\n\r\nFloors\r\n"
       "Name,Branch,Floor number,Tables,Default floor,Status\r\n"
       "Ground floor,Dhanmondi,0,3,Yes,Active\r\n"
       "Rooftop,Gulshan,3,4,Yes,Active\r\n"
       "Mezzanine,Dhanmondi,1,0,No,Inactive\r\n"
       "'=Annex,Unassigned,5,0,No,Active"},
      {"one branch", "2",
       "\uFEFFFloors\r\n\r\nGulshan\r\n\r\nFloors\r\n"
       "Name,Branch,Floor number,Tables,Default floor,Status\r\n"
       "Rooftop,Gulshan,3,4,Yes,Active"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    floors->setBranchFilter(QString::fromLatin1(c.filter));
    QCoro::Task<> exporting = floors->_export();
    // exporting() is already true before the task is driven, so the flag is set as soon as the
    // task starts.
    EXPECT_TRUE(floors->exporting());
    finish(exporting);
    EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(c.csv));
    file.close();
    // The file is removed so the next case writes to the same path afresh.
    QFile::remove(path);
  }
  Clock::setOverride({});
}

} // namespace
} // namespace kordal
