/*
 * Drives the branch form sheet over the branches page against the fixture's fake server. Each test
 * opens the form, types into fields found by object name, saves, and checks the JSON body that was
 * POSTed or PUT, the message shown and whether the sheet stayed open. The task from openForm ends
 * true after a save and false when the sheet is dismissed; finish waits for that result. Server
 * faults such as a refusal or a delay, and going offline, show that a failed save keeps the sheet
 * and what was typed.
 */
#include "branches_fixture.h"
#include "support/task_run.h"

#include "features/branches/branch_form_sheet.h"
#include "ui/ui_form_fields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimeEdit>

namespace kordal {
namespace {

// All seven keys in week order, which is what a form that starts with empty working days sends.
const Json kAllDays =
    Json::array({"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"});

class BranchFormTest : public BranchesTest {
protected:
  // The form for a new branch (or the row) over the page; the task of its result.
  QCoro::Task<bool> openForm(std::optional<Json> editing = std::nullopt) {
    // The page is opened once, on first use. Clearing the recorded requests makes lastPost and
    // requestsTo see only what this form sends.
    if (!screen) openPage();
    server.clearRequests();
    QCoro::Task<bool> shown = screen->openForm(std::move(editing));
    // Waiting until the form is open lets callers look up its fields right away.
    EXPECT_TRUE(waitUntil([this] { return formOpen(); }));
    return shown;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    // The caller's source location is passed on, so a task that is still running is reported at
    // the test line.
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  Json lastPost() const {
    const auto bodies = bodiesOf("POST", "/api/tenant/branches");
    // Gives a null Json when nothing was POSTed, so lookups on it fail the check instead of
    // crashing.
    return bodies.empty() ? Json() : bodies.back();
  }
  void clickDay(const char *key) {
    QPushButton *chip = find<QPushButton>(QStringLiteral("branch-day-") + QString::fromLatin1(key));
    // The ASSERT leaves only this helper, not the test. The failing key is printed with it.
    ASSERT_NE(chip, nullptr) << key;
    chip->click();
  }
};

// The slug placeholder follows the name as it is typed. A cleared sort field is sent as 0, and the
// body keeps a fixed key order with null for each empty optional field.
TEST_F(BranchFormTest, UntouchedNewBranchSendsTheDefaultsInKeyOrder) {
  auto shown = openForm();
  EXPECT_EQ(find<QLineEdit>("branch-slug")->placeholderText(), QStringLiteral("auto-generated"));
  type("branch-name", QStringLiteral("Gulshan Branch"));
  EXPECT_EQ(find<QLineEdit>("branch-slug")->placeholderText(), QStringLiteral("gulshan-branch"));
  find<QLineEdit>("branch-sort")->clear();
  save();
  EXPECT_TRUE(finish(shown));
  EXPECT_EQ(dumpJson(lastPost()),
            R"({"name":"Gulshan Branch","slug":"gulshan-branch","location":null,"phone":null,)"
            R"("email":null,"managerName":null,"managerPhone":null,"openingTime":"08:00",)"
            R"("closingTime":"21:00","workingDays":["monday","tuesday","wednesday","thursday",)"
            R"("friday","saturday","sunday"],"isMain":false,"isActive":true,"sortOrder":0})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Branch created · Gulshan Branch")));
  // The page read its list again and shows the new branch.
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 3; }));
}

// All days start selected, so a click turns a day off and a second click puts it back at the end.
// For example, wednesday twice gives the other six days followed by wednesday.
TEST_F(BranchFormTest, WorkingDaysFollowTheOrderOfSelection) {
  const struct {
    const char *name;
    std::vector<const char *> clicks;
    Json sent;
  } cases[] = {
      {"all off",
       {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"},
       Json::array()},
      {"wednesday again goes last",
       {"wednesday", "wednesday"},
       Json::array({"monday", "tuesday", "thursday", "friday", "saturday", "sunday", "wednesday"})},
      {"picked after clearing",
       {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "friday",
        "monday"},
       Json::array({"friday", "monday"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = openForm();
    type("branch-name", QStringLiteral("Banani"));
    for (const char *day : c.clicks) clickDay(day);
    save();
    EXPECT_TRUE(finish(shown));
    EXPECT_EQ(lastPost()["workingDays"], c.sent);
  }
}

// A slug of blanks falls back to the name's slug, and an empty sort field is sent as 0.
TEST_F(BranchFormTest, SlugAndSortAreSentAsTheRulesSay) {
  const struct {
    const char *name;
    const char *slug;
    const char *sort;
    const char *sentSlug;
    qint64 sentSort;
  } cases[] = {
      {"Gulshan Branch", "My Branch", "3", "My Branch", 3},
      {"Gulshan Branch", "   ", "", "gulshan-branch", 0},
      {"Uttara", "", "12", "uttara", 12},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.slug);
    auto shown = openForm();
    type("branch-name", QString::fromUtf8(c.name));
    type("branch-slug", QString::fromUtf8(c.slug));
    find<QLineEdit>("branch-sort")->clear();
    type("branch-sort", QString::fromUtf8(c.sort));
    save();
    EXPECT_TRUE(finish(shown));
    EXPECT_EQ(lastPost()["slug"], c.sentSlug);
    EXPECT_EQ(lastPost()["sortOrder"], c.sentSort);
  }
}

// Each key press carries its text. The Bengali digit and the x are refused, so the field holds 13.
TEST_F(BranchFormTest, SortOrderTakesAsciiDigitsOnly) {
  auto shown = openForm();
  QLineEdit *sort = find<QLineEdit>("branch-sort");
  sort->clear();
  for (const QChar ch : QStringLiteral("1২x3")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(sort, &press);
  }
  EXPECT_EQ(sort->text(), QStringLiteral("13"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

// A name of only spaces counts as blank. The events are settled before checking the server so that
// a request, if one were sent, would have arrived.
TEST_F(BranchFormTest, BlankNameIsRequiredAndNothingIsSent) {
  auto shown = openForm();
  type("branch-name", QStringLiteral("   "));
  save();
  auto *row = qobject_cast<FieldRow *>(find<QLineEdit>("branch-name")->parentWidget());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(
      waitUntil([&] { return row->noteLabel() && row->noteLabel()->isVisibleTo(window.get()); }));
  ASSERT_NE(row->noteLabel(), nullptr);
  settleEvents(5); // and nothing is sent
  EXPECT_TRUE(formOpen());
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/branches").empty());
  EXPECT_EQ(row->noteLabel()->text(), QStringLiteral("This field is required"));
  // The next keystroke in the name clears it.
  QTest::keyClicks(find<QLineEdit>("branch-name"), QStringLiteral("B"));
  EXPECT_FALSE(row->showsError());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

// The stored 09:00:00 is shown as written, but the picker starts at 8:00. The picked 21:30 goes
// into the PUT, while the closing time is unchanged and all seven days are sent because empty days
// opened with every day selected.
TEST_F(BranchFormTest, StoredTimeWithSecondsShowsAsWrittenAndOpensThePickerAtEight) {
  openPage();
  Json row = branchRow(2);
  row["openingTime"] = "09:00:00";
  row["workingDays"] = Json::array();
  auto shown = openForm(row);
  auto *opening = find<PickerButton>("branch-opening-time");
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(opening->shownText(), QStringLiteral("09:00:00"));
  EXPECT_EQ(find<PickerButton>("branch-closing-time")->shownText(), QStringLiteral("22:00"));
  // Empty working days open with all seven selected.
  for (const Json &day : kAllDays)
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("branch-day-") +
                                  QString::fromStdString(day.get<std::string>()))
                    ->isChecked());
  opening->click();
  QTimeEdit *edit = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (edit = find<QTimeEdit>("time-picker-edit")) != nullptr; }));
  EXPECT_EQ(edit->time(), QTime(8, 0));
  edit->setTime(QTime(21, 30));
  find<QPushButton>("picker-ok")->click();
  EXPECT_TRUE(waitUntil([&] { return opening->shownText() == QStringLiteral("21:30"); }));
  save();
  EXPECT_TRUE(finish(shown));
  const auto puts = bodiesOf("PUT", "/api/tenant/branches/2");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0]["openingTime"], "21:30");
  EXPECT_EQ(puts[0]["closingTime"], "22:00");
  EXPECT_EQ(puts[0]["workingDays"], kAllDays);
  EXPECT_EQ(puts[0]["name"], "Gulshan");
  EXPECT_TRUE(sawMessage(QStringLiteral("Branch updated · Gulshan")));
}

// The server's message is appended after the failure prefix. The task stays pending and Save is
// enabled again, so the user can retry.
TEST_F(BranchFormTest, RefusedSaveKeepsTheSheetAndTheEntries) {
  server.addFault("POST", "/api/tenant/branches",
                  fake::Fault::answer(422, R"({"message":"The slug has already been taken."})"));
  auto shown = openForm();
  type("branch-name", QStringLiteral("Dhanmondi"));
  type("branch-location", QStringLiteral("Road 5"));
  save();
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Something went wrong · The slug has already been taken.")));
  EXPECT_TRUE(formOpen());
  EXPECT_FALSE(shown.isReady());
  EXPECT_EQ(find<QLineEdit>("branch-name")->text(), QStringLiteral("Dhanmondi"));
  EXPECT_EQ(find<QLineEdit>("branch-location")->text(), QStringLiteral("Road 5"));
  EXPECT_TRUE(find<QPushButton>("form-sheet-save")->isEnabled());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

// The POST is held so that it finishes after the sheet is dismissed. The task has already ended
// false, yet the success message and the page reload still follow.
TEST_F(BranchFormTest, SaveThatEndsAfterDismissalReloadsThePage) {
  auto shown = openForm();
  server.addFault("POST", "/api/tenant/branches", fake::Fault::delay(300, 1));
  type("branch-name", QStringLiteral("Mirpur"));
  save();
  ASSERT_TRUE(
      waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/branches").empty(); }));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
  EXPECT_TRUE(sawMessage(QStringLiteral("Branch created · Mirpur")));
  EXPECT_TRUE(waitUntil([&] {
    for (const Json &row : screen->rows())
      if (row.value("name", "") == "Mirpur") return true;
    return false;
  }));
}

// The offline refusal text comes from the app state for this path, and no request reaches the
// server.
TEST_F(BranchFormTest, OfflineSaveShowsTheRefusalAndSendsNothing) {
  auto shown = openForm();
  type("branch-name", QStringLiteral("Mirpur"));
  goOffline();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · ") +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/branches"))));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/branches").empty());
  EXPECT_TRUE(formOpen());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

} // namespace
} // namespace kordal
