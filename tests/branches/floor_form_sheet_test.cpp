/*
 * Tests the floor form sheet opened from the floors screen: which branch a new floor starts on,
 * the order of validation, the exact JSON body sent on create and edit, and when the form's Delete
 * button is on. The fixture opens a FloorsScreen on demand. Before each form opens it clears
 * recorded requests and messages, so every check sees only that form's traffic. It also keeps the
 * pending form task, so a test can finish it after a save or a dismiss; a dismissed form resolves
 * false and a saved one true.
 */
#include "branches_fixture.h"
#include "support/task_run.h"

#include "features/branches/floor_form_sheet.h"
#include "features/branches/floors_screen.h"
#include "ui/ui_form_fields.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace kordal {
namespace {

class FloorFormTest : public BranchesTest {
protected:
  void openFloors() {
    floors = new FloorsScreen(*state, window.get());
    floors->resize(window->size());
    floors->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !floors->loading(); }));
    settleEvents(2);
  }
  // Opens the screen only if it is not open yet; the returned task stays pending until the sheet
  // closes.
  QCoro::Task<bool> openForm(std::optional<Json> editing = std::nullopt) {
    if (!floors) openFloors();
    server.clearRequests();
    messages.clear();
    QCoro::Task<bool> shown = floors->openForm(std::move(editing));
    EXPECT_TRUE(waitUntil([this] { return formOpen(); }));
    return shown;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  Json floorRow(qint64 id) const {
    for (const Json &row : floors->floors())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  // Prefers the select whose control is named floor-branch and falls back to the first select in
  // the window; nullopt means no branch is shown or there is no select at all.
  std::optional<QString> chosenBranch() const {
    auto *select = window->findChild<FormSelect *>();
    for (FormSelect *s : window->findChildren<FormSelect *>())
      if (s->control()->objectName() == QLatin1String("floor-branch")) select = s;
    return select ? select->shownValue() : std::nullopt;
  }
  // The body of the newest POST, or a null Json when none was sent.
  Json lastPost() const {
    const auto bodies = bodiesOf("POST", "/api/tenant/floors");
    return bodies.empty() ? Json() : bodies.back();
  }

  FloorsScreen *floors = nullptr;
};

// A specific branch filter wins. Otherwise the main branch is chosen, otherwise the first listed
// branch, and with no branches nothing is chosen.
TEST_F(FloorFormTest, NewFloorBranchPresetThenMainThenFirstThenNone) {
  const struct {
    const char *name;
    const char *filter;
    const char *branches; // the store's branches
    std::optional<QString> chosen;
  } cases[] = {
      {"filter wins", "2", nullptr, QStringLiteral("2")},
      {"main branch", "all", nullptr, QStringLiteral("1")},
      {"first when none is main", "all",
       R"([{"id":4,"name":"Uttara","isMain":false},{"id":5,"name":"Banani"}])",
       QStringLiteral("4")},
      {"none without branches", "all", "[]", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.branches) {
      const Json branches = parseJson(std::string_view(c.branches));
      // The store is changed before openFloors so the screen loads these branches.
      server.withStore([&](Json &store) { store["branches"] = branches; });
    }
    openFloors();
    floors->setBranchFilter(QString::fromLatin1(c.filter));
    auto shown = openForm();
    EXPECT_EQ(chosenBranch(), c.chosen);
    sheet()->dismiss();
    EXPECT_FALSE(finish(shown));
    // A fresh screen for each case, so the next filter and store are loaded anew.
    delete floors;
    floors = nullptr;
  }
}

// A blank name is caught first, by a field error with no message, and typing clears the error.
// With the store's branch list emptied, the save then stops with a message, sends nothing and
// leaves the form open.
TEST_F(FloorFormTest, NameFirstThenBranch) {
  server.withStore([](Json &store) { store["branches"] = Json::array(); });
  auto shown = openForm();
  type("floor-name", QStringLiteral("   "));
  save();
  auto *nameRow = find<QLineEdit>("floor-name")->parentWidget();
  ASSERT_NE(nameRow, nullptr);
  EXPECT_TRUE(waitUntil([&] {
    for (FieldRow *row : window->findChildren<FieldRow *>())
      if (row->showsError()) return true;
    return false;
  }));
  EXPECT_TRUE(messages.isEmpty());
  // A single keystroke is enough to clear every field error.
  QTest::keyClicks(find<QLineEdit>("floor-name"), QStringLiteral("x"));
  for (FieldRow *row : window->findChildren<FieldRow *>()) EXPECT_FALSE(row->showsError());
  type("floor-name", QStringLiteral("Roof"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please choose a branch")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/floors").empty());
  EXPECT_TRUE(formOpen());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

// Body keys come in a fixed order. Blank fields fall back: the slug is built from the name, the
// numbers become 0 and a whitespace-only description becomes null. Typed text is trimmed.
TEST_F(FloorFormTest, BodyInKeyOrder) {
  const struct {
    const char *name;
    const char *typedName;
    const char *slug;
    const char *number;
    const char *description;
    const char *sort;
    const char *sent;
  } cases[] = {
      {"blanks", "Sky Lounge", "", "", "   ", "",
       R"({"branchId":1,"name":"Sky Lounge","slug":"sky-lounge","floorNumber":0,)"
       R"("description":null,"isDefault":false,"isActive":true,"sortOrder":0})"},
      {"typed", " Patio ", " x ", "2", " Open air ", "4",
       R"({"branchId":1,"name":"Patio","slug":"x","floorNumber":2,)"
       R"("description":"Open air","isDefault":false,"isActive":true,"sortOrder":4})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = openForm();
    type("floor-name", QString::fromUtf8(c.typedName));
    type("floor-slug", QString::fromUtf8(c.slug));
    find<QLineEdit>("floor-number")->setText(QString::fromUtf8(c.number));
    find<QLineEdit>("floor-sort")->setText(QString::fromUtf8(c.sort));
    find<QPlainTextEdit>("floor-description")->setPlainText(QString::fromUtf8(c.description));
    save();
    EXPECT_TRUE(finish(shown));
    EXPECT_EQ(dumpJson(lastPost()), c.sent);
    EXPECT_TRUE(
        sawMessage(QStringLiteral("Floor created · ") + QString::fromUtf8(c.typedName).trimmed()));
  }
}

// A stored floor without a branchId opens with no branch chosen and cannot be saved. A floor with
// a branch is sent whole via PUT, with the edited name and its other stored fields kept.
TEST_F(FloorFormTest, EditPutsTheFloorAndAFloorWithoutBranchIsRefused) {
  server.withStore([](Json &store) {
    store["floors"].push_back(Json{{"id", 9}, {"name", "Annex"}, {"floorNumber", 5}});
  });
  openFloors();
  auto orphan = openForm(floorRow(9));
  EXPECT_EQ(chosenBranch(), std::nullopt);
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please choose a branch")));
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/floors/9").empty());
  sheet()->dismiss();
  EXPECT_FALSE(finish(orphan));

  auto edit = openForm(floorRow(3));
  EXPECT_EQ(chosenBranch(), QStringLiteral("1"));
  EXPECT_EQ(find<QLineEdit>("floor-number")->text(), QStringLiteral("1"));
  type("floor-name", QStringLiteral("Upper deck"));
  save();
  EXPECT_TRUE(finish(edit));
  const auto bodies = bodiesOf("PUT", "/api/tenant/floors/3");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"branchId":1,"name":"Upper deck","slug":"mezzanine","floorNumber":1,)"
            R"("description":"Family seating, opens at 6 pm","isDefault":false,)"
            R"("isActive":false,"sortOrder":1})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Floor updated · Upper deck")));
}

// The form's Delete is off for floors 1 and 2 and on for floor 3. A confirmed delete resolves the
// form to false, sends one DELETE and closes the form.
TEST_F(FloorFormTest, FormDeleteFollowsDeletable) {
  openFloors();
  const struct {
    qint64 id;
    bool enabled;
  } cases[] = {{1, false}, {2, false}, {3, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    auto shown = openForm(floorRow(c.id));
    QPushButton *remove = find<QPushButton>("floor-form-delete");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->isEnabled(), c.enabled);
    sheet()->dismiss();
    EXPECT_FALSE(finish(shown));
  }
  auto shown = openForm(floorRow(3));
  find<QPushButton>("floor-form-delete")->click();
  QPushButton *confirm = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (confirm = find<QPushButton>("confirm-dialog-confirm")); }));
  confirm->click();
  EXPECT_FALSE(finish(shown));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/floors/3").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return !formOpen(); }));
}

} // namespace
} // namespace kordal
