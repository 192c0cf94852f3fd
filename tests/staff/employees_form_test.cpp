/*
 * Tests the staff member sheet over the fake tenant API: checks on save, the POST and PUT bodies,
 * the kitchen list tied to the type, the role and type options by permission, the footer delete,
 * and an existing member's defaults. Each test opens the page and starts _openStaffForm, whose
 * task finishes true after a save and false after a dismiss or a delete. The fixture's helpers
 * find the sheet's body, pick options as a user does and read a field's visible note, so
 * assertions see what the sheet shows.
 */
#include "staff_fixture.h"
#include "support/wait_assert.h"

#include "ui/ui_elided_label.h"

#include "features/staff/employees_form.h"
#include "ui/ui_form_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace kordal {
namespace {

class StaffFormTest : public StaffTest {
protected:
  // Null while no sheet is open; the body is searched under the sheet.
  detail::StaffFormBody *body() const {
    return sheet() ? sheet()->findChild<detail::StaffFormBody *>() : nullptr;
  }
  QComboBox *select(const char *key) const { return find<QComboBox>(key); }
  // Picks the option with the value, as a user does.
  void choose(const char *key, const QString &value) {
    QComboBox *box = select(key);
    ASSERT_NE(box, nullptr) << key;
    // Options are matched by item data, not by shown text. The test stops if the select or the
    // value is missing.
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << key << " " << value.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted here, as a user's pick
    // would emit it.
    box->activated(index);
  }
  // The item data of every option in order; empty when the select does not exist.
  QStringList optionValues(const char *key) const {
    QStringList values;
    if (QComboBox *box = select(key))
      for (int i = 0; i < box->count(); ++i) values << box->itemData(i).toString();
    return values;
  }
  // Walks up from the input to its enclosing SettingsField. The note counts only while visible, so
  // a hidden note reads as empty. "<no field>" marks an input outside any field.
  QString fieldNote(QWidget *input) const {
    for (QWidget *w = input; w; w = w->parentWidget())
      if (auto *field = qobject_cast<SettingsField *>(w))
        return field->noteLabel() && field->noteLabel()->isVisibleTo(field)
                   ? field->noteLabel()->text()
                   : QString();
    return QStringLiteral("<no field>");
  }
};

TEST_F(StaffFormTest, NewMemberChecksAllAtOnceThenSendsThePayload) {
  openPage();
  QCoro::Task<bool> shown = screen->_openStaffForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.clearRequests();
  save();
  // An empty save marks name, email and password as required all at once.
  ASSERT_TRUE(waitUntil([&] { return body()->errors().any(); }));
  const QString required = QStringLiteral("This field is required");
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-name")), required);
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-email")), required);
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-password")), required);
  // Typing clears only that field's error.
  type("staff-name", QStringLiteral(" New Waiter "));
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-name")), QString());
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-email")), required);

  type("staff-email", QStringLiteral("new@demo"));
  // The password counts after trimming, seven characters, so it fails the eight-character rule
  // together with the email. No POST is sent.
  type("staff-password", QStringLiteral("  1234567  "));
  save();
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return fieldNote(find<QLineEdit>("staff-email")); },
                           QStringLiteral("Enter a valid email address")));
  EXPECT_EQ(fieldNote(find<QLineEdit>("staff-password")),
            QStringLiteral("Password must be at least 8 characters"));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/users").empty());

  type("staff-email", QStringLiteral(" new@demo.test "));
  type("staff-password", QStringLiteral(" secret-88 "));
  type("staff-salary", QStringLiteral("15000"));
  type("staff-monthly-hours", QStringLiteral("130"));
  choose("staff-type", QStringLiteral("waiter"));
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("POST", "/api/tenant/users");
  ASSERT_EQ(bodies.size(), 1u);
  // Name, email and password go out trimmed. Salary and hours stay strings, empty optional fields
  // go out as null, and isActive is true.
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"name":"New Waiter","email":"new@demo.test","type":"waiter","phone":null,)"
            R"("address":null,"roleId":null,"salary":"15000","monthlyWorkingHours":"130",)"
            R"("joiningDate":null,"isActive":true,"imageId":null,"image":null,)"
            R"("password":"secret-88"})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Staff member added · New Waiter")));
  // The list reloads with the new member added, eight in all.
  EXPECT_TRUE(waitUntil([&] { return screen->employees().size() == 8u; }));
  // The stored row never keeps the password.
  for (const Json &row : server.storeCopy()["employees"]) EXPECT_FALSE(row.contains("password"));
}

TEST_F(StaffFormTest, KitchensFollowTheType) {
  openPage();
  // The chef had kitchens 2 and 1: saved as a chef they go out in ascending order.
  QCoro::Task<bool> first = screen->_openStaffForm(member(13));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  ASSERT_TRUE(body()->kitchensField()->isVisibleTo(sheet()));
  EXPECT_TRUE(find<QPushButton>("staff-kitchen-1")->isChecked());
  EXPECT_TRUE(find<QPushButton>("staff-kitchen-2")->isChecked());
  server.clearRequests();
  save();
  EXPECT_TRUE(finish(first));
  auto bodies = bodiesOf("PUT", "/api/tenant/users/13");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["kitchenIds"], Json::parse("[1, 2]"));
  EXPECT_FALSE(bodies[0].contains("password"));
  EXPECT_EQ(bodies[0]["salary"], "32000.50");
  EXPECT_TRUE(sawMessage(QStringLiteral("Staff member updated · Babul Sheikh")));

  // As a waiter the kitchens hide, and an empty list is sent.
  QCoro::Task<bool> second = screen->_openStaffForm(member(13));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  choose("staff-type", QStringLiteral("waiter"));
  EXPECT_FALSE(body()->kitchensField()->isVisibleTo(sheet()));
  server.clearRequests();
  save();
  EXPECT_TRUE(finish(second));
  bodies = bodiesOf("PUT", "/api/tenant/users/13");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["kitchenIds"], Json::array());

  // A waiter who never had kitchens sends none.
  QCoro::Task<bool> third = screen->_openStaffForm(member(11));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.clearRequests();
  save();
  EXPECT_TRUE(finish(third));
  bodies = bodiesOf("PUT", "/api/tenant/users/11");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_FALSE(bodies[0].contains("kitchenIds"));
}

TEST_F(StaffFormTest, RolesAndTypesOffered) {
  server.withStore([](Json &store) { store["employees"][4]["roleId"] = 5; }); // Sohel: Trainee
  openPage();
  // A new member is offered no role plus roles 1 to 4, and starts with no role and the staff type.
  QCoro::Task<bool> fresh = screen->_openStaffForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(optionValues("staff-role"), (QStringList{"none", "1", "2", "3", "4"}));
  EXPECT_EQ(optionValues("staff-type"), (QStringList{"admin", "waiter", "chef", "staff", "rider"}));
  EXPECT_EQ(select("staff-role")->currentText(), QStringLiteral("No role"));
  EXPECT_EQ(select("staff-type")->currentData().toString(), QStringLiteral("staff"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(fresh));

  // The member's role, since deactivated, is still offered and selected.
  QCoro::Task<bool> edit = screen->_openStaffForm(member(11));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(optionValues("staff-role"), (QStringList{"none", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(select("staff-role")->currentText(), QStringLiteral("Trainee"));
  // Choosing "No role" sends null.
  choose("staff-role", QStringLiteral("none"));
  server.clearRequests();
  save();
  EXPECT_TRUE(finish(edit));
  const auto bodies = bodiesOf("PUT", "/api/tenant/users/11");
  ASSERT_EQ(bodies.size(), 1u);
  // The "none" option goes out as a null roleId.
  EXPECT_TRUE(bodies[0]["roleId"].is_null());
  closePage();

  // A manager is never offered "admin".
  asUser({"employees.view", "employees.create", "employees.edit"});
  openPage();
  QCoro::Task<bool> managed = screen->_openStaffForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(optionValues("staff-type"), (QStringList{"waiter", "chef", "staff", "rider"}));
  sheet()->dismiss();
  EXPECT_FALSE(finish(managed));
}

TEST_F(StaffFormTest, TheFooterDeleteHasItsOwnLock) {
  // The edit is allowed, the delete is not.
  asUser({"employees.view", "employees.edit", "employees.delete"});
  openPage();
  QCoro::Task<bool> shown = screen->_openStaffForm(member(11));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  auto *remove = find<FormDeleteButton>("staff-form-delete");
  ASSERT_NE(remove, nullptr);
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_TRUE(find<QPushButton>("form-sheet-save")->isEnabled());
  // The footer deletes and closes the sheet as not saved, after one reload.
  server.clearRequests();
  // Confirming the delete sends one DELETE and one employee reload, and the sheet's task ends
  // false.
  remove->click();
  answerConfirm(true);
  EXPECT_FALSE(finish(shown));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/users/11").size(), 1u);
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/employees").size(), 1u);
  closePage();

  // In the demo the footer button is disabled with the demo text.
  asDemo();
  openPage();
  QCoro::Task<bool> demo = screen->_openStaffForm(member(12));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  remove = find<FormDeleteButton>("staff-form-delete");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_TRUE(remove->toolTip().startsWith(QStringLiteral("The public demo cannot change staff")));
  sheet()->dismiss();
  EXPECT_FALSE(finish(demo));
}

TEST_F(StaffFormTest, ExistingMemberDefaults) {
  openPage();
  QCoro::Task<bool> shown = screen->_openStaffForm(member(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QLineEdit>("staff-name")->text(), QStringLiteral("Nusrat Jahan"));
  // Shown values: the salary as "25000.0", hours as 208, an empty password with the keep-current
  // placeholder in password echo, and the joining date formatted. Kitchens are hidden for this
  // member.
  EXPECT_EQ(find<QLineEdit>("staff-salary")->text(), QStringLiteral("25000.0"));
  EXPECT_EQ(find<QLineEdit>("staff-monthly-hours")->text(), QStringLiteral("208"));
  EXPECT_EQ(find<QLineEdit>("staff-password")->text(), QString());
  EXPECT_EQ(find<QLineEdit>("staff-password")->placeholderText(),
            QStringLiteral("Leave blank to keep current"));
  EXPECT_EQ(find<QLineEdit>("staff-password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(find<QPushButton>("staff-joining-date")->findChild<ElidedLabel *>()->text(),
            QStringLiteral("Apr 1, 2023"));
  auto *joined = find<QWidget>("staff-joined");
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(qobject_cast<ElidedLabel *>(joined)->text(), QStringLiteral("Joined: Apr 1, 2023"));
  EXPECT_FALSE(body()->kitchensField()->isVisibleTo(sheet()));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

} // namespace
} // namespace kordal
