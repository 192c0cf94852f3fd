/*
 * Tests of the reservations list page against the fake server. They cover status labels, tones and
 * row actions, the status filter, table column text, and confirm, cancel and delete through the
 * confirm dialog. They also cover the edit form opened from the page, demo and offline modes, CSV
 * export and the F5 reload. seed() replaces the server's stored rows before openPage(); tests
 * without it use the fixture's default rows, five per the offline test.
 */
#include "reservations_fixture.h"
#include "support/task_run.h"

#include "core/clock.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <cstring>

namespace kordal {
namespace {

// Shown as the tooltip of disabled row actions and as the form's lock text in demo mode.
const QString kDemoText =
    QStringLiteral("The public demo cannot change reservations. Sign in to your own restaurant "
                   "to take bookings.");

class ReservationsScreenTest : public ReservationsTest {
protected:
  // Tables are replaced only when given, so seeding reservations alone keeps the fixture's tables.
  void seed(const char *reservations, const char *tables = nullptr) {
    const Json rows = parseJson(std::string_view(reservations));
    const Json tableRows = tables ? parseJson(std::string_view(tables)) : Json();
    server.withStore([&](Json &store) {
      store["reservations"] = rows;
      if (tables) store["tables"] = tableRows;
    });
  }
  // The subtitle is found as the header label ending in " reservations"; no header or no match
  // gives an empty string.
  QString subtitle() const {
    auto *header = screen->frame()->header();
    if (!header) return QString();
    for (QLabel *label : header->findChildren<QLabel *>())
      if (label->text().endsWith(QStringLiteral(" reservations"))) return label->text();
    return QString();
  }
  // Only rows passing the current filter appear; a row without an id reads as 0.
  QList<qint64> visibleIds() const {
    QList<qint64> ids;
    for (const Json &row : screen->visibleRows()) ids << row.value("id", 0);
    return ids;
  }
  // Builds the status column's cell outside the table, owned by the unique_ptr so it is deleted
  // here. A cell without a badge counts as neutral.
  StatusTone toneOf(const Json &row) {
    std::unique_ptr<QWidget> cell(reservationColumns(*state, {})[5].cell(row));
    auto *badge = cell->findChild<StatusBadge *>();
    return badge ? badge->tone() : StatusTone::neutral;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
};

// Confirm is offered unless the booking is confirmed, and cancel unless it is cancelled, so
// no_show gets both. Filters match the status exactly, so no_show appears only under "all".
TEST_F(ReservationsScreenTest, StatusesLabelsTonesActionsAndFilters) {
  seed(R"([{"id": 1, "customerName": "Asha"},
           {"id": 2, "customerName": "Babu", "status": "no_show"},
           {"id": 3, "customerName": "Chaya", "status": "confirmed"},
           {"id": 4, "customerName": "Dipu", "status": "cancelled"}])");
  openPage();
  const struct {
    qint64 id;
    const char *label;
    StatusTone tone;
    QStringList actions;
  } cases[] = {
      {1,
       "Pending",
       StatusTone::warning,
       {"reservation-cancel-1", "reservation-confirm-1", "reservation-delete-1",
        "reservation-edit-1"}},
      {2,
       "No Show",
       StatusTone::muted,
       {"reservation-cancel-2", "reservation-confirm-2", "reservation-delete-2",
        "reservation-edit-2"}},
      {3,
       "Confirmed",
       StatusTone::success,
       {"reservation-cancel-3", "reservation-delete-3", "reservation-edit-3"}},
      {4,
       "Cancelled",
       StatusTone::danger,
       {"reservation-confirm-4", "reservation-delete-4", "reservation-edit-4"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    const Json row = reservationRow(c.id);
    // Column 5 holds the status text.
    EXPECT_EQ(reservationColumns(*state, {})[5].text(row), QString::fromLatin1(c.label));
    EXPECT_EQ(toneOf(row), c.tone);
    EXPECT_EQ(actionsOf(row).keys(), c.actions);
  }
  // The confirm button is labelled with the confirmed status, the cancel button with cancelled.
  EXPECT_EQ(actionsOf(reservationRow(1))[QStringLiteral("reservation-confirm-1")]->toolTip(),
            QStringLiteral("Confirmed"));
  EXPECT_EQ(actionsOf(reservationRow(1))[QStringLiteral("reservation-cancel-1")]->toolTip(),
            QStringLiteral("Cancelled"));

  const struct {
    const char *filter;
    QList<qint64> ids;
  } filters[] = {{"all", {1, 2, 3, 4}}, {"pending", {1}}, {"confirmed", {3}}, {"cancelled", {4}}};
  for (const auto &f : filters) {
    screen->setStatusFilter(QString::fromLatin1(f.filter));
    EXPECT_EQ(visibleIds(), f.ids) << f.filter;
  }
  // The subtitle counts every loaded booking, whatever the filter.
  EXPECT_EQ(subtitle(), QStringLiteral("4 reservations"));
}

// Table ids 0 or missing show "Not assigned", loaded ids show their label, and unknown ids show
// "Table" plus the id. When the tables read fails, the page still loads its bookings without an
// error and every table falls back to the id form.
TEST_F(ReservationsScreenTest, TableLabelsAndAFailingTablesRead) {
  seed(R"([{"id": 1, "customerName": "A", "tableId": 3},
           {"id": 2, "customerName": "B", "tableId": 4},
           {"id": 3, "customerName": "C", "tableId": 12},
           {"id": 4, "customerName": "D", "tableId": 0},
           {"id": 5, "customerName": "E"},
           {"id": 6, "customerName": "F", "tableId": 77}])",
       R"([{"id": 3, "tableNumber": "T3", "name": "Window"},
           {"id": 4, "name": "Patio"},
           {"id": 12}])");
  openPage();
  auto tableTexts = [&] {
    const AdminColumn column =
        reservationColumns(*state, tableLabelsById(screen->tables(), QStringLiteral("Table")))[4];
    QStringList texts;
    for (const Json &row : screen->reservations()) texts << column.text(row);
    return texts;
  };
  EXPECT_EQ(tableTexts(),
            (QStringList{"T3", "Patio", "Table 12", "Not assigned", "Not assigned", "Table 77"}));

  server.addFault("GET", "/api/tenant/tables",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  // The reload runs detached; the wait on loading() marks its end.
  fireAndForget(screen->_load(), QStringLiteral("test load"));
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_EQ(screen->reservations().size(), 6u);
  EXPECT_EQ(tableTexts(), (QStringList{"Table 3", "Table 4", "Table 12", "Not assigned",
                                       "Not assigned", "Table 77"}));
}

// Declining sends nothing. Accepting sends one PUT carrying only the new status, then the page
// reads the list again. The cancel question is checked in both locales before it is answered.
TEST_F(ReservationsScreenTest, ConfirmSendsOnePutAndReloadsOnlyWhenConfirmed) {
  openPage();
  const Json row = reservationRow(2);
  ASSERT_EQ(reservationCustomerName(row), QStringLiteral("Farhana Islam"));
  server.clearRequests();
  actionsOf(row)[QStringLiteral("reservation-confirm-2")]->click();
  // Answers the dialog opened by the click above with a decline.
  answerConfirm(false);
  settleEvents(3);
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/reservations/2").empty());

  actionsOf(row)[QStringLiteral("reservation-confirm-2")]->click();
  ConfirmDialog *dialog = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (dialog = window->findChild<ConfirmDialog *>()) != nullptr; }));
  // A question that is not destructive shows a badge only with an icon given: the check.
  EXPECT_TRUE(dialog->hasBadge());
  EXPECT_EQ(find<QPushButton>("confirm-dialog-confirm")->text(), QStringLiteral("Confirmed"));
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(QStringLiteral("Status updated · Farhana Islam · Confirmed")));
  const auto bodies = bodiesOf("PUT", "/api/tenant/reservations/2");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]), R"({"status":"confirmed"})");
  EXPECT_EQ(reservationStatus(reservationRow(2)), QStringLiteral("confirmed"));
  EXPECT_FALSE(server.requestsTo("GET", "/api/tenant/reservations").empty());

  // Cancelling is destructive and names the cancelled status; the button that only closes the
  // question reads "Back", in Bengali too, where the status reads "বাতিল".
  for (const char *locale : {"bn", "en"}) {
    SCOPED_TRACE(locale);
    // The locale is toggled only when it differs, so the loop works from either starting locale.
    if (state->locale() != QLatin1String(locale)) await(state->toggleLocale());
    actionsOf(reservationRow(2))[QStringLiteral("reservation-cancel-2")]->click();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ConfirmDialog *>() != nullptr; }));
    const QString back = find<QPushButton>("confirm-dialog-cancel")->text();
    EXPECT_EQ(back, QString::fromUtf8(std::strcmp(locale, "bn") == 0 ? "ফিরে যান" : "Back"));
    EXPECT_NE(back, find<QPushButton>("confirm-dialog-confirm")->text());
    if (std::strcmp(locale, "bn") == 0) {
      EXPECT_EQ(find<QPushButton>("confirm-dialog-confirm")->text(), QString::fromUtf8("বাতিল"));
      // Only the Bengali dialog is dismissed here; the English one stays open for the accept after
      // the loop.
      answerConfirm(false);
      ASSERT_TRUE(waitUntil([&] { return window->findChild<ConfirmDialog *>() == nullptr; }));
    }
  }
  // Accepts the English cancel dialog left open by the loop's last pass.
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(QStringLiteral("Status updated · Farhana Islam · Cancelled")));
  EXPECT_EQ(dumpJson(bodiesOf("PUT", "/api/tenant/reservations/2").back()),
            R"({"status":"cancelled"})");
}

// _confirmDelete yields false when declined and true after the delete. The page then reloads, so
// the row is gone.
TEST_F(ReservationsScreenTest, DeleteAsksThenSendsOneDelete) {
  openPage();
  QCoro::Task<bool> dismissed = screen->_confirmDelete(reservationRow(3));
  answerConfirm(false);
  EXPECT_FALSE(finish(dismissed));
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/reservations/3").empty());

  QCoro::Task<bool> deleting = screen->_confirmDelete(reservationRow(3));
  answerConfirm(true);
  EXPECT_TRUE(finish(deleting));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/reservations/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Imran Hossain")));
  EXPECT_TRUE(reservationRow(3).empty());
}

TEST_F(ReservationsScreenTest, TheEditFormSavesAndDeletesThroughThePage) {
  openPage();
  // openForm yields true after a save and false when the booking is deleted from the form.
  QCoro::Task<bool> editing = screen->openForm(reservationRow(2));
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
  EXPECT_FALSE(sheet()->locked());
  type("reservation-name", QStringLiteral("Farhana Begum"));
  save();
  EXPECT_TRUE(finish(editing));
  EXPECT_TRUE(sawMessage(QStringLiteral("Reservation updated · Farhana Begum")));
  ASSERT_EQ(bodiesOf("PUT", "/api/tenant/reservations/2").size(), 1u);
  // The page read the list again after the save.
  EXPECT_EQ(reservationCustomerName(reservationRow(2)), QStringLiteral("Farhana Begum"));

  QCoro::Task<bool> deleting = screen->openForm(reservationRow(2));
  QPushButton *remove = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (remove = find<QPushButton>("reservation-form-delete")) != nullptr; }));
  remove->click();
  answerConfirm(true);
  EXPECT_FALSE(finish(deleting));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/reservations/2").size(), 1u);
  EXPECT_TRUE(reservationRow(2).empty());
}

// In demo mode the status and delete actions are disabled with the demo text as tooltip. Edit
// stays enabled, but the form opens locked and without its delete button.
TEST_F(ReservationsScreenTest, DemoDisablesStatusAndDeleteAndLocksTheForm) {
  asDemo();
  openPage();
  auto actions = actionsOf(reservationRow(2));
  for (const char *key :
       {"reservation-confirm-2", "reservation-cancel-2", "reservation-delete-2"}) {
    SCOPED_TRACE(key);
    QToolButton *button = actions[QString::fromLatin1(key)];
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), kDemoText);
  }
  EXPECT_TRUE(actions[QStringLiteral("reservation-edit-2")]->isEnabled());
  fireAndForget(withoutValue(screen->openForm(reservationRow(2))), QStringLiteral("test form"));
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_EQ(find<QPushButton>("reservation-form-delete"), nullptr);
}

// Offline, the page shows a strip and loads the saved list. A write is refused with the state's
// offline text, and no request reaches the server.
TEST_F(ReservationsScreenTest, OfflineShowsTheSavedListAndRefusesWrites) {
  openPage();
  goOffline();
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("reservations-offline-strip") != nullptr; }));
  fireAndForget(screen->_load(), QStringLiteral("test load"));
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  EXPECT_EQ(screen->reservations().size(), 5u);
  server.clearRequests();
  actionsOf(reservationRow(2))[QStringLiteral("reservation-confirm-2")]->click();
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · ") +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/reservations/2"))));
  settleEvents(3);
  EXPECT_TRUE(server.requests().empty());
}

// The file name uses the overridden day. The export applies the status filter but ignores the
// search, so both confirmed rows are written. A name starting with "=" gets a leading apostrophe,
// a missing phone shows N/A, a missing party size 0, and a missing date and time a lone space.
// Lines end in CRLF, with no final line break.
TEST_F(ReservationsScreenTest, ExportKeepsTheStatusFilterNotTheSearch) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  seed(R"json([{"id": 1, "customerName": "=cmd()", "status": "confirmed", "partySize": 2,
            "reservationDate": "2025-06-02", "reservationTime": "20:00", "tableId": 3},
           {"id": 2, "customerName": "Babu", "customerPhone": "0171", "status": "pending"},
           {"id": 3, "customerName": "Chaya", "customerPhone": "0172", "status": "confirmed"}])json");
  openPage();
  screen->setStatusFilter(QStringLiteral("confirmed"));
  screen->table()->searchField()->setText(QStringLiteral("Chaya"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("reservations_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFReservations\r\n\r\nConfirmed\r\n\r\nReservations\r\n"
                           "Customer name,Phone number,Party size,Date / time,Table,Status\r\n"
                           "'=cmd(),N/A,2,2025-06-02 20:00,3,Confirmed\r\n"
                           "Chaya,0172,0, ,Not assigned,Confirmed")
                .toUtf8());
  file.close();
  // Removes the exported file so later runs start without it.
  QFile::remove(path);
}

TEST_F(ReservationsScreenTest, OneBookingSubtitleAndF5) {
  seed(R"([{"id": 1, "customerName": "Asha"}])");
  openPage();
  // The subtitle does not switch to a singular form for one booking.
  EXPECT_EQ(subtitle(), QStringLiteral("1 reservations"));
  const std::size_t reads = server.requestsTo("GET", "/api/tenant/reservations").size();
  // The window must be active for the F5 key press to be delivered to the scroll area.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(screen->frame()->scrollArea(), Qt::Key_F5);
  EXPECT_TRUE(waitUntil(
      [&] { return server.requestsTo("GET", "/api/tenant/reservations").size() > reads; }));
}

} // namespace
} // namespace kordal
