// The roles page against the fake tenant API: cells read the rows leniently, the form's
// permission groups and their ticks, the required fields, the bodies sent, the guards of the
// demo and of a user without "roles.manage", and a load that finishes after a newer one.
#include "features/settings/settings_roles_screen.h"
#include "settings/settings_page_fixture.h"
#include "support/task_run.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace kordal {
namespace {

// The one refusal the demo shows on the create button, on the delete action and as the locked form
// sheet's text.
const QString kRolesDemoRefusal = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");

// Opens RolesScreen over the fake tenant server from SettingsPageTest and drives its table and
// form sheet through object names; page and form keep the screen and the open form's task between
// helper calls.
class RolesScreenTest : public SettingsPageTest {
protected:
  // Replaces one top-level key of the fake server's store; tests call it before open so the first
  // load already reads the new rows.
  void setStore(const char *key, const char *json) {
    server.withStore([&](Json &store) { store[key] = parseJson(std::string_view(json)); });
  }
  // Shows the screen at the given width and returns only after its first load has finished and
  // queued events have run, so the table and header are built before any lookup.
  RolesScreen *open(int width = 1280) {
    page = show(new RolesScreen(*state), width);
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Searches the loaded rows, not the server's store; a missing id gives an empty object, which
  // the deletion and late-load tests use to see that a row is gone.
  Json role(qint64 id) const {
    for (const Json &row : page->roles())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  // The text a column's cell shows for the row: its badge, else its label.
  QString cell(int column, const Json &row) {
    // The column builds a fresh widget for the row, and the unique_ptr deletes it when the helper
    // returns. A badge is checked before a plain label, so a badge wins over any label inside the
    // cell.
    std::unique_ptr<QWidget> widget(page->table()->fields().columns[column].cell(row));
    if (auto *badge = widget->findChild<StatusBadge *>()) return badge->label();
    if (auto *label = widget->findChild<KitLabel *>()) return label->text();
    return QStringLiteral("<none>");
  }
  // The form counts as open while any overlay sits on top of the test window.
  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  // openForm returns a task that finishes once the sheet is saved or dismissed (true and false in
  // these tests); it is kept in form so finishForm can wait for that result after the test has
  // filled the sheet.
  void startForm(std::optional<Json> editing) {
    form.emplace(page->openForm(std::move(editing)));
    ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
    settleEvents(2);
  }
  // Runs the stored form task to its end within the shared wait and returns its result; the
  // caller's location is passed so a timeout is reported at the call site.
  bool finishForm(std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(*form, kordal::tasks::kTaskWaitMs, where);
  }
  // Selecting all first makes the typed text replace what the field holds, and real key clicks
  // fire the field's edit signals, which is how typing clears a required-field error in these
  // tests.
  void type(const char *key, const QString &text) {
    auto *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  QCheckBox *box(const QString &key) { return find<QCheckBox>(key); }
  QString labelText(const QString &key) {
    auto *label = find<QLabel>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Collects the note text of each visible settings field currently showing an error, in child
  // order, so two blank required fields give two copies of the same message.
  QStringList errorsShown() {
    QStringList shown;
    for (auto *field : window->findChildren<SettingsField *>())
      if (field->isVisibleTo(window.get()) && field->showsError())
        shown << field->noteLabel()->text();
    return shown;
  }
  // The JSON bodies of every request the fake server recorded for this method and path, in the
  // order sent.
  std::vector<Json> bodies(const char *method, const char *path) const {
    std::vector<Json> out;
    for (const auto &request : sent(method, path)) out.push_back(request.json());
    return out;
  }

  RolesScreen *page = nullptr;
  // Holds the task from startForm until finishForm runs it; emplace replaces any earlier one.
  std::optional<QCoro::Task<bool>> form;
};

// Row 1 counts two permissions because "x" and 0 drop out. A blank description reads N/A, and no
// permission list reads as a dash. Without a display name, or with a blank one, the title comes
// from name in title case with underscores as spaces. "yes" and a missing isActive both read
// Inactive.
TEST_F(RolesScreenTest, CellsReadTheRowsLeniently) {
  setStore("roles", R"([
    {"id": 1, "name": "lead", "displayName": "Lead", "permissionIds": ["4", 5, "x", 0],
     "isActive": 1, "description": ""},
    {"id": 2, "name": "chef", "displayName": "Chef", "permissions": [{"id": 3}, {"id": 7}],
     "isActive": "TRUE", "description": "Runs the kitchen"},
    {"id": 3, "name": "temp", "displayName": "Temp", "isActive": "yes"},
    {"id": 4, "name": "old", "displayName": "Old"},
    {"id": 5, "name": "chef"},
    {"id": 6, "name": "floor_manager", "displayName": "  "}
  ])");
  open();
  const struct {
    qint64 id;
    const char *title;
    const char *description;
    const char *permissions;
    const char *status;
  } cases[] = {
      {1, "Lead", "N/A", "2", "Active"},   {2, "Chef", "Runs the kitchen", "2", "Active"},
      {3, "Temp", "N/A", "—", "Inactive"}, {4, "Old", "N/A", "—", "Inactive"},
      {5, "Chef", "N/A", "—", "Inactive"}, {6, "Floor Manager", "N/A", "—", "Inactive"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    const Json row = role(c.id);
    EXPECT_EQ(cell(0, row), QString::fromUtf8(c.title));
    EXPECT_EQ(cell(1, row), QString::fromUtf8(c.description));
    EXPECT_EQ(cell(2, row), QString::fromUtf8(c.permissions));
    EXPECT_EQ(cell(3, row), QString::fromUtf8(c.status));
  }
}

// Groups appear as checkbox headings in key order with the key title-cased; a blank or missing
// group gathers ids 20 and 21 under General.
TEST_F(RolesScreenTest, GroupsInKeyOrderAndTheirTicks) {
  setStore("permissions", R"([
    {"id": 11, "name": "orders.view", "group": "orders"},
    {"id": 20, "name": "misc_tool", "group": ""},
    {"id": 12, "name": "orders.create", "displayName": "Take orders", "group": "orders"},
    {"id": 30, "name": "branches.view", "group": "branches"},
    {"id": 13, "name": "orders.edit", "group": "orders"},
    {"id": 21, "name": "other.thing"},
    {"id": 14, "name": "orders.cancel", "group": "orders"}
  ])");
  open();
  startForm(std::nullopt);
  QStringList groups;
  for (QCheckBox *check : window->findChildren<QCheckBox *>())
    if (check->objectName().startsWith(QStringLiteral("role-group-"))) groups << check->text();
  EXPECT_EQ(groups, (QStringList{"Branches", "General", "Orders"}));
  // A permission without a display name reads as words, the action first.
  const struct {
    const char *key;
    const char *label;
  } labels[] = {
      {"role-permission-11", "View orders"},
      {"role-permission-12", "Take orders"},
      {"role-permission-20", "Misc Tool"},
      {"role-permission-30", "View branches"},
  };
  // Each permission's text is a KitLabel beside its checkbox in the same parent, not the
  // checkbox's own text.
  for (const auto &l : labels) {
    QCheckBox *check = box(QString::fromLatin1(l.key));
    ASSERT_NE(check, nullptr) << l.key;
    auto *label = check->parentWidget()->findChild<KitLabel *>();
    ASSERT_NE(label, nullptr) << l.key;
    EXPECT_EQ(label->text(), QString::fromUtf8(l.label)) << l.key;
  }

  // One of the group picked by hand: the box stays clear; its tick selects the rest.
  box("role-permission-12")->click();
  EXPECT_FALSE(box("role-group-orders")->isChecked());
  EXPECT_EQ(labelText("role-group-count-orders"), "1/4");
  // Permission 30 is the whole branches group, so ticking it by hand leaves that group's box
  // checked, as seen after the orders group is cleared.
  box("role-permission-30")->click();
  box("role-group-orders")->click();
  EXPECT_TRUE(box("role-group-orders")->isChecked());
  EXPECT_EQ(labelText("role-group-count-orders"), "4/4");
  // Five selected: the four orders ids plus 30.
  EXPECT_EQ(labelText("role-selected-count"), "5 selected");
  // Clearing removes exactly the group's four.
  box("role-group-orders")->click();
  EXPECT_EQ(labelText("role-group-count-orders"), "0/4");
  EXPECT_TRUE(box("role-group-branches")->isChecked());
  EXPECT_EQ(labelText("role-selected-count"), "1 selected");
  // Ticking General appends 20 and 21 in catalogue order after 30, which is the id order the POST
  // body carries.
  box("role-group-general")->click();

  type("role-display", QStringLiteral(" Night lead "));
  // The key is typed with spaces and punctuation to show it is sent as night-lead.
  type("role-key", QStringLiteral("  Night Lead! "));
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  const auto posts = bodies("POST", "/api/tenant/roles");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].dump(),
            R"({"name":"night-lead","displayName":"Night lead","description":null,)"
            R"("isActive":true,"permissionIds":[30,20,21],"permissions":[30,20,21]})");
  EXPECT_TRUE(messages.contains(QStringLiteral("Role created · Night lead")));
  // The list reloads after the save and shows the new role alongside the existing ones.
  EXPECT_TRUE(waitUntil([&] { return page->roles().size() == 6; }));
}

// With an empty catalogue the form shows a placeholder instead of groups. Saving blank shows one
// required error for the display name and one for the key, nothing is posted until both are
// filled, and the ids then go out as empty arrays.
TEST_F(RolesScreenTest, RequiredFieldsAndAnEmptyCatalogue) {
  setStore("permissions", "[]");
  open();
  startForm(std::nullopt);
  EXPECT_NE(find<QWidget>("role-no-permissions"), nullptr);
  EXPECT_EQ(labelText("role-selected-count"), "0 selected");
  press("form-sheet-save");
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return errorsShown(); },
                           QStringList{"This field is required", "This field is required"}));
  EXPECT_TRUE(sent("POST", "/api/tenant/roles").empty());
  type("role-display", QStringLiteral("Runner"));
  EXPECT_EQ(errorsShown(), (QStringList{"This field is required"}));
  type("role-key", QStringLiteral("runner"));
  EXPECT_TRUE(errorsShown().isEmpty());
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  const auto posts = bodies("POST", "/api/tenant/roles");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["permissionIds"], Json::array());
  EXPECT_EQ(posts[0]["permissions"], Json::array());
}

// Editing role 1 pre-fills the display name and ticks its stored permissions; unticking 4 makes
// the PUT carry the rest in their stored order, together with the unchanged description.
TEST_F(RolesScreenTest, EditSendsThePutAndDeleteAsksFirst) {
  open();
  startForm(role(1));
  EXPECT_EQ(find<QLineEdit>("role-display")->text(), "Branch manager");
  EXPECT_TRUE(box("role-permission-4")->isChecked());
  box("role-permission-4")->click();
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  const auto puts = bodies("PUT", "/api/tenant/roles/1");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0]["permissionIds"], parseJson(std::string_view("[1,2,3,5,6,7]")));
  EXPECT_EQ(puts[0]["description"], "Runs the branch day to day");
  EXPECT_TRUE(messages.contains(QStringLiteral("Role updated · Branch manager")));

  // _confirmDelete first raises a confirmation dialog, and no DELETE leaves before its confirm
  // button is pressed.
  auto deletion = page->_confirmDelete(role(5));
  QPushButton *confirm = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (confirm = find<QPushButton>("confirm-dialog-confirm")); }));
  EXPECT_TRUE(sent("DELETE", "/api/tenant/roles/5").empty());
  confirm->click();
  EXPECT_TRUE(waitUntil([&] { return deletion.isReady(); }));
  EXPECT_EQ(sent("DELETE", "/api/tenant/roles/5").size(), 1u);
  // The success message names the role's display name, and the row then drops out of the reloaded
  // list.
  EXPECT_TRUE(waitUntil([&] { return messages.contains(QStringLiteral("Delete · Trainee")); }));
  EXPECT_TRUE(waitUntil([&] { return role(5).empty(); }));
}

// In the demo, create is disabled with the refusal as its tooltip and no floating button is made.
// Editing still opens, but the sheet is locked with save disabled, and dismissing it makes the
// form task end false.
TEST_F(RolesScreenTest, DemoAndMissingPermissionGuards) {
  asDemo();
  open();
  auto *create = find<QPushButton>("role-create");
  ASSERT_NE(create, nullptr);
  EXPECT_FALSE(create->isEnabled());
  EXPECT_EQ(create->toolTip(), kRolesDemoRefusal);
  EXPECT_EQ(page->frame()->fab(), nullptr);
  QWidget holder;
  QMap<QString, QToolButton *> actions;
  // Reparenting the row action widgets to holder deletes them when holder goes out of scope; QMap
  // orders its keys, so delete is listed before edit.
  for (QWidget *w : page->_rowActions(role(1))) {
    w->setParent(&holder);
    actions.insert(w->objectName(), qobject_cast<QToolButton *>(w));
  }
  ASSERT_EQ(actions.keys(), (QStringList{"role-delete-1", "role-edit-1"}));
  EXPECT_TRUE(actions["role-edit-1"]->isEnabled());
  EXPECT_FALSE(actions["role-delete-1"]->isEnabled());
  EXPECT_EQ(actions["role-delete-1"]->toolTip(), kRolesDemoRefusal);
  startForm(role(1));
  auto *sheet = window->findChild<FormSheet *>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->lockText(), kRolesDemoRefusal);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  sheet->dismiss();
  EXPECT_FALSE(finishForm());
  // The page is deleted so the next open builds a fresh screen for the new user.
  delete page;

  // A user with only settings.view gets no create button, no floating button, no row actions and
  // no row tap.
  asUser({QStringLiteral("settings.view")});
  open(600);
  EXPECT_EQ(find<QPushButton>("role-create"), nullptr);
  EXPECT_EQ(page->frame()->fab(), nullptr);
  EXPECT_FALSE(page->table()->fields().rowActions);
  EXPECT_FALSE(page->table()->fields().onRowTap);
  delete page;

  // With roles.manage and an empty list at width 600, the floating add button is present and the
  // empty state offers its own create button.
  server.withStore([](Json &store) { store["roles"] = Json::array(); });
  asUser({QStringLiteral("roles.manage")});
  open(600);
  ASSERT_NE(page->frame()->fab(), nullptr);
  EXPECT_NE(find<QPushButton>("role-empty-create"), nullptr);
}

// The header has Add but no export; the offline notice stands after the error panel while the
// link is down.
TEST_F(RolesScreenTest, NoExportAndTheOfflineNoticeFollowsTheLink) {
  open();
  EXPECT_NE(find<QPushButton>("role-create"), nullptr);
  EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("role-export")), nullptr);
  EXPECT_EQ(find<QWidget>("settings-offline-strip"), nullptr);
  goOffline();
  ASSERT_TRUE(waitFor("the offline notice",
                      [&] { return find<QWidget>("settings-offline-strip") != nullptr; }));
  // Once offline, the frame's strip list holds only the offline notice.
  const QList<QWidget *> after = page->frame()->strips();
  ASSERT_EQ(after.size(), 1);
  EXPECT_EQ(after[0]->objectName(), QStringLiteral("settings-offline-strip"));
}

TEST_F(RolesScreenTest, AnOlderLoadFinishingLastChangesNothing) {
  open();
  std::string before;
  // Saves the full role list, then erases the first row from the store, so the server now holds
  // four roles while the held answer carries the old five.
  server.withStore([&](Json &store) { before = store["roles"].dump(); });
  server.withStore([](Json &store) { store["roles"].erase(store["roles"].begin()); });
  // The injected answer returns the saved pre-erase list for GET roles after a 500 ms delay.
  fake::Fault late = fake::Fault::answer(200, before, 1);
  late.delayMs = 500;
  server.addFault("GET", "/api/tenant/roles", late);
  // The request count before the older load lets the wait below see that its request has gone out.
  const std::size_t reads = sent("GET", "/api/tenant/roles").size();
  auto older = page->_load();
  // The held answer goes to the older load's request.
  ASSERT_TRUE(waitUntil([&] { return sent("GET", "/api/tenant/roles").size() > reads; }));
  // The newer load starts only after the older one's request has reached the server, so the newer
  // gets the live four rows and finishes first while the older still waits.
  auto newer = page->_load();
  EXPECT_TRUE(waitUntil([&] { return newer.isReady() && older.isReady(); }, 5000));
  settleEvents(2);
  // After both finish the page keeps the newer four rows and role 1 stays absent, so the later
  // answer from the older load was discarded.
  EXPECT_TRUE(waitForEqual([&] { return page->roles().size(); }, 4u));
  EXPECT_TRUE(role(1).empty());
}

} // namespace
} // namespace kordal
