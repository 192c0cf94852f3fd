/*
 * Drives the reservation form sheet through its widgets and checks what it sends to the fake
 * server. open() starts ReservationFormSheet as a coroutine kept in `running`, which sets `closed`
 * once the sheet's await returns. It then waits until both the sheet and its body widget exist, so
 * every test must call open() before body() or the picker helpers, which search the window and
 * find nothing otherwise. The helpers type into fields by object name, answer the date and time
 * pickers, or choose combo entries. Tests then read the body's draft, the shown values and the
 * recorded request bodies.
 */
#include "reservations_fixture.h"

#include "core/clock.h"
#include "features/reservations/reservation_form_sheet.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace kordal {
namespace {

// The second branch carries isMain true, so a form opened with this list starts on branch 2.
const Json kTwoBranches = parseJson(std::string_view(
    R"([{"id": 1, "name": "Dhanmondi"}, {"id": 2, "name": "Gulshan", "isMain": true}])"));
// Table 1 is the only one in branch 1. Tables 2 and 4 are bookable by a true flag, while table 5's
// text "1" is not taken as bookable, so T5 sorts among the non-bookable tables by capacity.
const Json kTables = parseJson(std::string_view(R"([
    {"id": 1, "tableNumber": "A1", "capacity": 2, "branchId": 1},
    {"id": 2, "tableNumber": "T3", "name": "Window", "capacity": 4, "isBookable": true,
     "branchId": 2},
    {"id": 3, "tableNumber": "T9", "capacity": 8, "branchId": 2},
    {"id": 4, "tableNumber": "T2", "capacity": 2, "isBookable": true, "branchId": 2},
    {"id": 5, "tableNumber": "T5", "capacity": 6, "isBookable": "1", "branchId": 2}])"));

class ReservationFormTest : public ReservationsTest {
protected:
  // `closed` is reset on each call because one test may open the sheet several times, and each
  // wait on `closed` must see that run's close.
  void open(Json branches, Json tables, std::optional<Json> editing = std::nullopt) {
    window->show();
    closed = false;
    // Holding the task in the fixture keeps the running sheet owned by the test while the helpers
    // interact with it.
    running = run(window.get(), state.get(), std::move(branches), std::move(tables),
                  std::move(editing), &closed);
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr && body() != nullptr; }));
  }
  // `*closed` is set only after the sheet's await completes, so tests wait on it as the sign that
  // a save finished and the sheet went away.
  static QCoro::Task<> run(QWidget *context, AppState *state, Json branches, Json tables,
                           std::optional<Json> editing, bool *closed) {
    co_await ReservationFormSheet(context, *state, std::move(branches), std::move(tables),
                                  std::move(editing), std::nullopt, {});
    *closed = true;
  }
  detail::ReservationFormBody *body() const {
    return window->findChild<detail::ReservationFormBody *>();
  }
  // Lists the combo texts in their shown order, including the leading "Not assigned" entry.
  QStringList tableLabels() const {
    QStringList labels;
    QComboBox *box = body()->tableSelect()->control();
    for (int i = 0; i < box->count(); ++i) labels << box->itemText(i);
    return labels;
  }
  // activated is emitted by hand because setCurrentIndex alone does not emit it in Qt, and the
  // form reacts to activated. settleEvents lets the branch and table updates that follow run
  // before the caller checks them.
  void choose(FormSelect *select, const QString &label) {
    ASSERT_NE(select, nullptr);
    QComboBox *box = select->control();
    const int index = box->findText(label);
    ASSERT_GE(index, 0) << qPrintable(label);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    settleEvents(2);
  }
  // Only creations reach this path; saves of an existing booking go to the id-suffixed path as
  // PUT.
  std::vector<Json> posts() const { return bodiesOf("POST", "/api/tenant/reservations"); }
  void fillGuest() {
    type("reservation-name", QStringLiteral("Rina Das"));
    type("reservation-phone", QStringLiteral("01711000099"));
  }
  // The final wait compares against the HH:mm form the draft stores, e.g. QTime(9, 5) must appear
  // as "09:05".
  void pickTime(QTime time) {
    find<PickerButton>("reservation-time")->click();
    QTimeEdit *edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = find<QTimeEdit>("time-picker-edit")) != nullptr; }));
    edit->setTime(time);
    find<QPushButton>("picker-ok")->click();
    ASSERT_TRUE(waitUntil([&] { return body()->draft().time == time.toString("HH:mm"); }));
  }
  // The draft keeps the picked day in ISO form, so the wait compares against
  // day.toString(Qt::ISODate).
  void pickDay(QDate day) {
    find<PickerButton>("reservation-date")->click();
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (calendar = find<QCalendarWidget>("picker-calendar")) != nullptr; }));
    calendar->setSelectedDate(day);
    find<QPushButton>("picker-ok")->click();
    ASSERT_TRUE(waitUntil([&] { return body()->draft().date == day.toString(Qt::ISODate); }));
  }

  QCoro::Task<> running;
  bool closed = false;
};

// Whether a branch select appears depends on how many branches load. The posted branchId is the
// only branch, null for none, or the main branch (else the first) for two.
TEST_F(ReservationFormTest, BranchSelectFollowsTheLoadedBranches) {
  const struct {
    const char *name;
    const char *branches;
    bool select;
    Json sent;
  } cases[] = {
      {"one branch", R"([{"id": 7, "name": "Only"}])", false, Json(7)},
      {"no branch", "[]", false, Json()},
      {"two, second main", R"([{"id": 1}, {"id": 2, "isMain": true}])", true, Json(2)},
      // A text flag is not main to jsonBool: the first branch is chosen.
      {"two, flag text", R"([{"id": 1}, {"id": 2, "isMain": "yes"}])", true, Json(1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first keeps posts() to this case's single POST, since every case saves once.
    server.clearRequests();
    open(parseJson(std::string_view(c.branches)), Json::array());
    EXPECT_EQ(body()->branchSelect() != nullptr, c.select);
    EXPECT_EQ(find<QWidget>("reservation-branch") != nullptr, c.select);
    fillGuest();
    pickDay(QDate(2025, 3, 7));
    pickTime(QTime(19, 0));
    save();
    // The save is asynchronous; `closed` is the only sign the POST has been sent.
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0]["branchId"], c.sent);
  }
}

TEST_F(ReservationFormTest, TablesFollowTheBranchAndMoveIt) {
  open(kTwoBranches, kTables);
  // The isMain flag on branch 2 picks it as the starting branch.
  EXPECT_EQ(body()->branchSelect()->shownValue(), QStringLiteral("2"));
  // After "Not assigned" come the bookable tables by capacity (T2 with 2, T3 with 4), then the
  // rest by capacity (T5 with 6, T9 with 8). Branch 1's A1 is absent.
  EXPECT_EQ(tableLabels(),
            (QStringList{"Not assigned", "T2 (2)", "T3 · Window (4)", "T5 (6)", "T9 (8)"}));
  EXPECT_EQ(body()->tableSelect()->shownValue(), QStringLiteral("none"));
  // With no branch chosen every table is offered, so the first branch's table can be reached
  // through its id; choosing it moves the branch.
  body()->_onTableChanged(QStringLiteral("1"));
  // The slot is called directly because table 1 cannot be picked from branch 2's list. The wait
  // covers the branch select catching up with the moved branch.
  EXPECT_TRUE(
      waitUntil([&] { return body()->branchSelect()->shownValue() == QStringLiteral("1"); }));
  EXPECT_EQ(body()->tableSelect()->shownValue(), QStringLiteral("1"));
  // The list now holds only branch 1's tables.
  EXPECT_EQ(tableLabels(), (QStringList{"Not assigned", "A1 (2)"}));
  // Then the second branch resets the table.
  choose(body()->branchSelect(), QStringLiteral("Gulshan"));
  EXPECT_EQ(body()->branchSelect()->shownValue(), QStringLiteral("2"));
  EXPECT_EQ(body()->tableSelect()->shownValue(), QStringLiteral("none"));
  // A table whose name differs from its number shows both, joined by a middle dot, with the
  // capacity in parentheses.
  choose(body()->tableSelect(), QStringLiteral("T3 · Window (4)"));
  EXPECT_EQ(body()->draft().place.tableId, QStringLiteral("2"));
  EXPECT_EQ(body()->tableSelect()->shownValue(), QStringLiteral("2"));
}

TEST_F(ReservationFormTest, AnEditedBookingKeepsWhatIsNotLoaded) {
  const Json row = parseJson(std::string_view(R"({"id": 4, "customerName": "Sadia",
      "customerPhone": "0171", "tableId": 42, "branchId": 2, "status": "no_show",
      "reservationDate": "2025-06-05T18:00:00.000000Z", "reservationTime": "0930"})"));
  open(kTwoBranches, kTables, row);
  // Table 42 is not among the loaded tables, and "no_show" is not one of the offered statuses, so
  // neither select shows a value while the draft still holds both.
  EXPECT_EQ(body()->tableSelect()->shownValue(), std::nullopt);
  EXPECT_EQ(body()->statusSelect()->shownValue(), std::nullopt);
  // The row has no party size, so the field reads 0; the payload below still sends 1, because
  // values under 1 are raised.
  EXPECT_EQ(find<QLineEdit>("reservation-party-size")->text(), QStringLiteral("0"));
  EXPECT_EQ(body()->dateButton()->shownText(), QStringLiteral("Jun 5, 2025"));
  save();
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  const auto puts = bodiesOf("PUT", "/api/tenant/reservations/4");
  ASSERT_EQ(puts.size(), 1u);
  // Fields the form did not change pass through as loaded: the full timestamp, the four-digit time
  // "0930", table 42 and status no_show, in the payload's fixed key order.
  EXPECT_EQ(dumpJson(puts[0]),
            R"({"customerName":"Sadia","customerPhone":"0171","customerEmail":null,)"
            R"("partySize":1,"reservationDate":"2025-06-05T18:00:00.000000Z",)"
            R"("reservationTime":"0930","branchId":2,"tableId":42,"status":"no_show",)"
            R"("specialRequests":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Reservation updated · Sadia")));

  // Any branch choice drops the unloaded table, also the booking's own branch.
  open(kTwoBranches, kTables, row);
  // The row's own branch is chosen again, yet the unloaded table 42 is still dropped to "none".
  choose(body()->branchSelect(), QStringLiteral("Gulshan"));
  EXPECT_EQ(body()->draft().place.tableId, QStringLiteral("none"));
}

// One press flags every missing guest field and both pickers at once. Typing clears only the
// edited field's error, and nothing is posted until name, phone, day and time are all present.
TEST_F(ReservationFormTest, SubmitChecksTheGuestThenTheDayAndTime) {
  open(kTwoBranches, kTables);
  type("reservation-name", QString());
  save();
  FieldRow *nameRow = qobject_cast<FieldRow *>(find<QLineEdit>("reservation-name")->parentWidget());
  FieldRow *phoneRow =
      qobject_cast<FieldRow *>(find<QLineEdit>("reservation-phone")->parentWidget());
  ASSERT_NE(nameRow, nullptr);
  ASSERT_NE(phoneRow, nullptr);
  // The errors appear after the press is processed, so the first check waits; the others are read
  // once it has passed.
  EXPECT_TRUE(waitUntil([&] { return nameRow->showsError(); }));
  EXPECT_TRUE(phoneRow->showsError());
  EXPECT_EQ(nameRow->noteLabel()->text(), QStringLiteral("This field is required"));
  // The date and the time are named beside their fields on the same press.
  FieldRow *dateRow = qobject_cast<FieldRow *>(body()->dateButton()->parentWidget());
  FieldRow *timeRow = qobject_cast<FieldRow *>(body()->timeButton()->parentWidget());
  ASSERT_NE(dateRow, nullptr);
  ASSERT_NE(timeRow, nullptr);
  EXPECT_TRUE(dateRow->showsError());
  EXPECT_TRUE(timeRow->showsError());
  EXPECT_EQ(dateRow->noteLabel()->text(), QStringLiteral("Pick a date"));
  EXPECT_EQ(timeRow->noteLabel()->text(), QStringLiteral("Pick a time"));
  EXPECT_TRUE(posts().empty());
  // One typed character clears the name error while the phone row keeps its own.
  QTest::keyClicks(find<QLineEdit>("reservation-name"), QStringLiteral("R"));
  EXPECT_FALSE(nameRow->showsError());
  EXPECT_TRUE(phoneRow->showsError());

  // With the guest filled but no day or time, the save shows a message and keeps the sheet open
  // rather than posting.
  fillGuest();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Pick a date and time")));
  EXPECT_TRUE(posts().empty());
  EXPECT_FALSE(closed);

  // Each picker clears only its own row's error.
  pickDay(QDate(2025, 3, 7));
  EXPECT_FALSE(dateRow->showsError());
  EXPECT_TRUE(timeRow->showsError());
  pickTime(QTime(9, 5));
  EXPECT_FALSE(timeRow->showsError());
  EXPECT_EQ(body()->timeButton()->shownText(), QStringLiteral("09:05"));
  EXPECT_EQ(body()->dateButton()->shownText(), QStringLiteral("Mar 7, 2025"));
  // A zero party size, a blank email and blank requests are normalised in the payload: 1, null and
  // null. tableId is null for "none", branchId is the main branch 2, and status defaults to
  // pending.
  type("reservation-party-size", QStringLiteral("0"));
  type("reservation-email", QStringLiteral("   "));
  find<QPlainTextEdit>("reservation-requests")->setPlainText(QStringLiteral("  "));
  save();
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(dumpJson(posts()[0]),
            R"({"customerName":"Rina Das","customerPhone":"01711000099","customerEmail":null,)"
            R"("partySize":1,"reservationDate":"2025-03-07","reservationTime":"09:05",)"
            R"("branchId":2,"tableId":null,"status":"pending","specialRequests":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Reservation created · Rina Das")));
}

// The clock override fixes "today" for the date picker. The row has no date and a time "0930"
// without a colon, so both pickers fall back to their defaults.
TEST_F(ReservationFormTest, PickersStartWhereTheDraftSays) {
  Clock::setOverride([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
  const Json row = parseJson(std::string_view(
      R"({"id": 9, "customerName": "A", "customerPhone": "1", "reservationTime": "0930"})"));
  open(Json::array(), Json::array(), row);
  find<PickerButton>("reservation-time")->click();
  QTimeEdit *edit = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (edit = find<QTimeEdit>("time-picker-edit")) != nullptr; }));
  // "0930" does not parse as H:MM, so the picker starts at noon. Cancelling leaves the draft's
  // text unchanged.
  EXPECT_EQ(edit->time(), QTime(12, 0));
  find<QPushButton>("picker-cancel")->click();
  settleEvents(3);
  EXPECT_EQ(body()->draft().time, QStringLiteral("0930"));

  find<PickerButton>("reservation-date")->click();
  QCalendarWidget *calendar = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (calendar = find<QCalendarWidget>("picker-calendar")) != nullptr; }));
  // The bounds equal what reservationDayRange gives for this overridden today in the model test.
  EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
  EXPECT_EQ(calendar->maximumDate(), QDate(2028, 1, 1));
  EXPECT_EQ(calendar->selectedDate(), QDate(2025, 6, 15));
  find<QPushButton>("picker-cancel")->click();
  settleEvents(3);
  // Restored before the last check so later tests use the real clock.
  Clock::setOverride({});
  // Cancelling the date picker writes nothing, so the missing date stays empty.
  EXPECT_EQ(body()->draft().date, QString());
}

} // namespace
} // namespace kordal
