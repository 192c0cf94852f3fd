/*
 * Tests the table form sheet opened from the tables screen. openAdd and openEdit first open the
 * tables screen if needed and clear recorded requests and messages. They then open the form for a
 * new table or an existing row and wait until the sheet shows its name field. Cases cover the
 * starting branch and floor of a new table, how the branch and floor selects follow each other,
 * the POST and PUT payloads, the order of refusals, keeping entries after a failed save, deleting
 * from the form, and the demo and permission locks. openEdit returns the form's task; finishing it
 * yields whether the form ended with a save.
 */
#include "tables_fixture.h"

#include "features/tables/table_form_sheet.h"

namespace kordal {
namespace {

class TableFormTest : public TablesTest {
protected:
  // A branch or floor passed here is preselected; nullopt lets the form choose its own defaults.
  void openAdd(std::optional<QString> branch = std::nullopt,
               std::optional<QString> floor = std::nullopt) {
    if (!tables) openTables();
    server.clearRequests();
    messages.clear();
    tables->addTable(std::move(branch), std::move(floor));
    ASSERT_TRUE(waitUntil([this] { return formOpen() && find<QLineEdit>("table-name"); }));
  }
  // The task is returned unfinished; the caller finishes it after saving, deleting or dismissing
  // to read the outcome.
  QCoro::Task<bool> openEdit(qint64 id) {
    if (!tables) openTables();
    server.clearRequests();
    messages.clear();
    QCoro::Task<bool> shown = tables->openForm(tableRow(id));
    EXPECT_TRUE(waitUntil([this] { return formOpen() && find<QLineEdit>("table-name"); }));
    return shown;
  }
  // Reaches the form's body widget so tests can call its handlers and read its draft directly.
  detail::TableFormBody *body() const { return window->findChild<detail::TableFormBody *>(); }
  std::vector<Json> posts() const { return bodiesOf("POST", "/api/tenant/tables"); }
};

TEST_F(TableFormTest, NewTableStartsFromTheFloorHeaderTheFilterOrTheMainBranch) {
  // Each case sets which of the first two branches is main, the screen's branch filter, and
  // whether the form is opened from a floor header. It also gives the expected branch and floor
  // ids and the floor labels offered.
  const struct {
    const char *name;
    bool gulshanMain;
    const char *branchFilter;
    bool fromHeader;
    std::optional<QString> branch;
    std::optional<QString> floor;
    QStringList floors;
  } cases[] = {
      {"main branch", false, "all", false, "1", std::nullopt, {"Ground floor", "Mezzanine"}},
      {"second branch main", true, "all", false, "2", std::nullopt, {"Rooftop"}},
      {"branch filter", false, "2", false, "2", std::nullopt, {"Rooftop"}},
      {"floor header", false, "all", true, "2", "2", {"Rooftop"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.withStore([&](Json &store) {
      // Exactly one of the first two branches is marked main in each case.
      store["branches"][0]["isMain"] = !c.gulshanMain;
      store["branches"][1]["isMain"] = c.gulshanMain;
    });
    openTables();
    tables->setBranchFilter(QString::fromLatin1(c.branchFilter));
    if (c.fromHeader) {
      QPushButton *add = nullptr;
      ASSERT_TRUE(waitUntil(
          [&] { return (add = find<QPushButton>("table-create-on-floor-2")) != nullptr; }));
      add->click();
    } else {
      tables->addTable();
    }
    // The branch may be filled in after the sheet opens, so the test waits for it; on failure the
    // shown value is printed.
    ASSERT_TRUE(waitUntil([&] { return formOpen() && shown("table-branch") == c.branch; }))
        << shown("table-branch").value_or("<none>").toStdString();
    EXPECT_EQ(shown("table-floor"), c.floor);
    EXPECT_EQ(optionsOf("table-floor"), c.floors);
    // Every start uses the same defaults: capacity 4, sort 0, regular type, available status.
    EXPECT_EQ(find<QLineEdit>("table-capacity")->text(), QStringLiteral("4"));
    EXPECT_EQ(find<QLineEdit>("table-sort")->text(), QStringLiteral("0"));
    EXPECT_EQ(shown("table-type"), QStringLiteral("regular"));
    EXPECT_EQ(shown("table-status"), QStringLiteral("available"));
    sheet()->dismiss();
    ASSERT_TRUE(waitUntil([this] { return !formOpen(); }));
    // Each case closes and reopens the tables screen, so the changed main branch is read again.
    closeTables();
  }
}

TEST_F(TableFormTest, FloorAndBranchFollowEachOther) {
  openAdd();
  // A floor of the other branch moves the branch.
  body()->_onFloorChanged(QStringLiteral("2"));
  EXPECT_TRUE(waitUntil([this] {
    return shown("table-branch") == QStringLiteral("2") &&
           shown("table-floor") == QStringLiteral("2");
  }));
  EXPECT_EQ(shown("table-floor"), QStringLiteral("2"));
  EXPECT_EQ(optionsOf("table-floor"), QStringList({"Rooftop"}));
  // The first branch again clears the floor and offers its floors only.
  pick("table-branch", QStringLiteral("Dhanmondi"));
  EXPECT_EQ(shown("table-branch"), QStringLiteral("1"));
  EXPECT_EQ(shown("table-floor"), std::nullopt);
  EXPECT_EQ(optionsOf("table-floor"), QStringList({"Ground floor", "Mezzanine"}));
  pick("table-floor", QStringLiteral("Mezzanine"));
  // Mezzanine is floor id 3.
  EXPECT_EQ(shown("table-floor"), QStringLiteral("3"));
  EXPECT_EQ(body()->draft().place.branchId, QStringLiteral("1"));
}

TEST_F(TableFormTest, CreateSendsThePayloadAndReloads) {
  openAdd();
  pick("table-floor", QStringLiteral("Mezzanine"));
  type("table-name", QStringLiteral("  Window  "));
  // A capacity of 0 goes out as 1 in the payload below.
  type("table-capacity", QStringLiteral("0"));
  type("table-min-charge", QStringLiteral("250.50"));
  pick("table-type", QStringLiteral("VIP"));
  // Bookable starts ticked, so this click sends isBookable false.
  QTest::mouseClick(find<QCheckBox>("table-bookable"), Qt::LeftButton);
  // Counts table reads before saving, so the reload after the create shows up as an increase.
  const std::size_t reads = server.requestsTo("GET", "/api/tenant/tables").size();
  save();
  ASSERT_TRUE(sawMessage(QStringLiteral("Table created · Window")));
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  // The name is trimmed and also used as tableNumber when none is typed. "250.50" becomes 250.5,
  // and the VIP label becomes the code vip.
  EXPECT_EQ(dumpJson(sent[0]),
            R"({"floorId":3,"branchId":1,"name":"Window","tableNumber":"Window","capacity":1,)"
            R"("type":"vip","status":"available","minCharge":250.5,"isBookable":false,)"
            R"("isActive":true,"sortOrder":0})");
  EXPECT_TRUE(waitUntil([&] { return !formOpen(); }));
  EXPECT_TRUE(
      waitUntil([&] { return server.requestsTo("GET", "/api/tenant/tables").size() > reads; }));
  EXPECT_TRUE(waitUntil([&] { return tables->tables().size() == 8; }));
}

TEST_F(TableFormTest, EditShowsTheStoredRowAndKeepsUnknownCodes) {
  server.withStore([](Json &store) {
    // "cleaning" is not one of the status options: the select shows nothing, yet the PUT sends the
    // stored code back unchanged.
    store["tables"][2]["status"] = "cleaning";
    store["tables"][2]["sortOrder"] = 4;
  });
  QCoro::Task<bool> shownTask = openEdit(3);
  EXPECT_EQ(sheet()->findChild<QPushButton *>(QStringLiteral("form-sheet-save"))->text(),
            QStringLiteral("Update"));
  EXPECT_EQ(find<QLineEdit>("table-name")->text(), QStringLiteral("T3"));
  EXPECT_EQ(find<QLineEdit>("table-number")->text(), QStringLiteral("3"));
  EXPECT_EQ(find<QLineEdit>("table-capacity")->text(), QStringLiteral("6"));
  // The stored amount is shown with one decimal place, 500 as "500.0".
  EXPECT_EQ(find<QLineEdit>("table-min-charge")->text(), QStringLiteral("500.0"));
  EXPECT_EQ(find<QLineEdit>("table-sort")->text(), QStringLiteral("4"));
  EXPECT_EQ(shown("table-type"), QStringLiteral("vip"));
  EXPECT_EQ(shown("table-status"), std::nullopt);
  EXPECT_FALSE(find<QCheckBox>("table-bookable")->isChecked());
  EXPECT_TRUE(find<QCheckBox>("table-active")->isChecked());
  // "1,50" is refused with an example-format message and no PUT; "1,500" below is accepted and
  // sent as 1500.0.
  type("table-min-charge", QStringLiteral("1,50"));
  save();
  ASSERT_TRUE(sawMessage(QStringLiteral("Enter the minimum charge as an amount, e.g. 1,500.00")));
  EXPECT_TRUE(bodiesOf("PUT", "/api/tenant/tables/3").empty());
  type("table-min-charge", QStringLiteral("1,500"));
  save();
  ASSERT_TRUE(sawMessage(QStringLiteral("Table updated · T3")));
  // After an update the form's task yields true.
  EXPECT_TRUE(finish(shownTask));
  const auto sent = bodiesOf("PUT", "/api/tenant/tables/3");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["status"], Json("cleaning"));
  EXPECT_EQ(sent[0]["minCharge"], Json(1500.0));
  EXPECT_EQ(sent[0]["sortOrder"], Json(4));
}

TEST_F(TableFormTest, RefusesNameThenFloorThenBranch) {
  openAdd();
  // With everything empty, the name is checked first and shows as an inline error on its field
  // row.
  save();
  auto *nameRow = qobject_cast<FieldRow *>(find<QLineEdit>("table-name")->parentWidget());
  ASSERT_NE(nameRow, nullptr);
  EXPECT_TRUE(waitUntil([&] { return nameRow->showsError(); }));
  EXPECT_EQ(nameRow->noteLabel()->text(), QStringLiteral("This field is required"));
  QTest::keyClicks(find<QLineEdit>("table-name"), QStringLiteral("Bar"));
  // Typing in the field clears its error right away, before any new save.
  EXPECT_FALSE(nameRow->showsError());
  save();
  // The floor is refused next, as a message; the form stays open and nothing is posted.
  EXPECT_TRUE(sawMessage(QStringLiteral("Please choose a floor")));
  EXPECT_TRUE(formOpen());
  EXPECT_TRUE(posts().empty());
  sheet()->dismiss();
  ASSERT_TRUE(waitUntil([this] { return !formOpen(); }));
  closeTables();

  // Without branches, a floor that has none leaves no branch to send.
  server.withStore([](Json &store) {
    // No branches, and the floor picked below is stripped of its branch, so no branch can be
    // derived and the branch check refuses.
    store["branches"] = Json::array();
    store["floors"][2].erase("branchId");
  });
  openAdd();
  EXPECT_EQ(select("table-branch"), nullptr);
  pick("table-floor", QStringLiteral("Mezzanine"));
  type("table-name", QStringLiteral("Bar"));
  messages.clear();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please choose a branch")));
  // The floor was chosen, so only the branch message may appear.
  EXPECT_FALSE(messages.contains(QStringLiteral("Please choose a floor")));
  EXPECT_TRUE(posts().empty());
}

TEST_F(TableFormTest, OneBranchWithoutFloorsStopsAtTheFloor) {
  server.withStore([](Json &store) {
    // One branch remains and there are no floors: the branch select is absent and the floor
    // options are empty.
    store["branches"].erase(1);
    store["floors"] = Json::array();
  });
  openAdd();
  EXPECT_EQ(select("table-branch"), nullptr);
  EXPECT_TRUE(optionsOf("table-floor").isEmpty());
  type("table-name", QStringLiteral("Bar"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please choose a floor")));
  // The refusal stops at the floor; the branch is not reported as missing.
  EXPECT_FALSE(messages.contains(QStringLiteral("Please choose a branch")));
  EXPECT_TRUE(posts().empty());
}

TEST_F(TableFormTest, FailedSaveKeepsTheEntries) {
  // Given no count, the fault answers every POST to this path with an error.
  server.addFault("POST", "/api/tenant/tables",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  openAdd();
  pick("table-floor", QStringLiteral("Ground floor"));
  type("table-name", QStringLiteral("Window"));
  type("table-min-charge", QStringLiteral("99"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Server Error")));
  settleEvents(2);
  EXPECT_TRUE(formOpen());
  EXPECT_EQ(find<QLineEdit>("table-name")->text(), QStringLiteral("Window"));
  EXPECT_EQ(find<QLineEdit>("table-min-charge")->text(), QStringLiteral("99"));
  // After the failed save the floor select still holds Ground floor, id 1.
  EXPECT_EQ(shown("table-floor"), QStringLiteral("1"));
}

TEST_F(TableFormTest, DeleteFromTheFormClosesItAsNotSaved) {
  QCoro::Task<bool> shownTask = openEdit(7);
  QPushButton *remove = find<QPushButton>("table-form-delete");
  ASSERT_NE(remove, nullptr);
  remove->click();
  // Confirms the delete dialog; the request goes out and the form closes.
  answerConfirm(true);
  // Deleting ends the form as not saved, so its task yields false.
  EXPECT_FALSE(finish(shownTask));
  EXPECT_FALSE(formOpen());
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/tables/7").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · ")));
  // The list reloads with one table fewer, 7 down to 6.
  EXPECT_TRUE(waitUntil([&] { return tables->tables().size() == 6; }));
}

TEST_F(TableFormTest, DemoAndMissingRightsLockTheForm) {
  asDemo();
  QCoro::Task<bool> shownTask = openEdit(1);
  EXPECT_EQ(sheet()->lockText(),
            QStringLiteral("The public demo cannot change tables. Sign in to your own "
                           "restaurant to edit the floor plan."));
  // A locked form offers no delete button.
  EXPECT_EQ(find<QPushButton>("table-form-delete"), nullptr);
  sheet()->dismiss();
  EXPECT_FALSE(finish(shownTask));
  closeTables();

  // Only view and create rights: editing an existing table is locked, with a message naming the
  // missing edit permission.
  asUser({"tables.view", "tables.create"});
  QCoro::Task<bool> editing = openEdit(1);
  EXPECT_EQ(sheet()->lockText(),
            QStringLiteral("You do not have permission to make this change. Ask an admin for "
                           "the \"tables.edit\" permission."));
  sheet()->dismiss();
  EXPECT_FALSE(finish(editing));
}

} // namespace
} // namespace kordal
