/*
 * Exercises the support list screen and the new-ticket sheet against the fake server. Tests open
 * the list through openList, which pushes a SupportScreen into a Navigator filling the window and
 * waits for its first load. They open the sheet through openSheet, whose running task they later
 * end with finish to get the created id or nothing. The checks cover validation order and the body
 * sent, plural forms, how the created id is read, what follows a create, filters, answer shapes,
 * write locks and when the first load happens.
 */
#include "support_fixture.h"

#include "features/support/support_access.h"
#include "features/support/support_new_ticket_sheet.h"
#include "features/support/support_screen.h"
#include "features/support/support_ticket_screen.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kordal {
namespace {

class SupportScreenTest : public SupportTest {
protected:
  SupportScreen *openList() {
    navigator = new Navigator(new QWidget, window.get());
    auto *column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(navigator);
    auto *screen = new SupportScreen(*state);
    auto pushed = navigator->push(screen);
    Q_UNUSED(pushed);
    // Returns only once the screen is shown and its first load has ended, so tests start from a
    // loaded list.
    EXPECT_TRUE(waitUntil([screen] { return screen->isVisible() && !screen->loading(); }));
    settleEvents(3);
    return screen;
  }
  QCoro::Task<std::optional<qint64>> openSheet() {
    // The sheet gets the same write block the lock tests compute, so its lock text can be compared
    // with supportWriteBlock's result.
    QCoro::Task<std::optional<qint64>> shown = showNewTicketSheet(
        window.get(), *state,
        supportWriteBlock(*state, QStringLiteral("/api/tenant/support/tickets")));
    // The task is started before waiting for the subject field, so the caller holds a running task
    // with the sheet already on screen.
    EXPECT_TRUE(waitUntil([this] { return find<QLineEdit>("support-subject") != nullptr; }));
    return shown;
  }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  void fill(const QString &subject, const QString &message) {
    QLineEdit *s = find<QLineEdit>("support-subject");
    s->setText(subject);
    find<QPlainTextEdit>("support-message")->setPlainText(message);
  }
  void submit() {
    QPushButton *save = nullptr;
    // Matches the send button by its English text; if several match, the last one is kept.
    for (QPushButton *b : sheet()->findChildren<QPushButton *>())
      if (b->text() == QStringLiteral("Send to support")) save = b;
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
  }
  std::vector<Json> creates() const { return bodiesOf("POST", "/api/tenant/support/tickets"); }

  Navigator *navigator = nullptr;
};

// The subject is checked before the message: a blank subject is the only complaint even when the
// message is blank too. No create request goes out until both are filled. The body then holds
// trimmed text, the chosen codes and an empty attachments array, in this key order.
TEST_F(SupportScreenTest, ChecksComeInOrderAndTheBodyKeepsItsKeys) {
  auto shown = openSheet();
  server.clearRequests();
  fill(QStringLiteral("   "), QStringLiteral("The drawer will not open"));
  submit();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please add a subject.")));
  fill(QString(), QString());
  messages.clear();
  submit();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please add a subject.")));
  EXPECT_FALSE(messages.contains(QStringLiteral("Please describe the problem.")));
  fill(QStringLiteral(" Drawer "), QStringLiteral("  "));
  submit();
  EXPECT_TRUE(sawMessage(QStringLiteral("Please describe the problem.")));
  EXPECT_TRUE(creates().empty());

  fill(QStringLiteral(" Drawer stuck "), QStringLiteral(" It will not open \n"));
  QComboBox *priority = find<QComboBox>("support-priority");
  ASSERT_NE(priority, nullptr);
  priority->setCurrentIndex(3);
  // setCurrentIndex alone does not emit activated, the signal for a user's choice, so the test
  // emits it by hand.
  Q_EMIT priority->activated(3);
  EXPECT_EQ(find<QLabel>("support-priority-note")->text(),
            QStringLiteral("Use Urgent only when the restaurant cannot take orders."));
  QComboBox *department = find<QComboBox>("support-department");
  ASSERT_NE(department, nullptr);
  EXPECT_EQ(department->itemText(1), QString::fromUtf8("💳 Billing & subscription"));
  department->setCurrentIndex(1);
  Q_EMIT department->activated(1);
  submit();
  const std::optional<qint64> id = finish(shown);
  ASSERT_EQ(creates().size(), 1u);
  EXPECT_EQ(dumpJson(creates()[0]),
            R"({"subject":"Drawer stuck","department":"billing","priority":"urgent",)"
            R"("message":"It will not open","attachments":[]})");
  EXPECT_EQ(id, 4);
  EXPECT_TRUE(sawMessage(QStringLiteral("Ticket sent to Kordal Support · Drawer stuck")));
}

// The locale is toggled only when it differs from the case. English uses the singular only for 1,
// so 0 takes the plural. Bengali keeps one noun for every count.
TEST_F(SupportScreenTest, TheMessageCountTakesTheNounOfItsNumber) {
  const struct {
    qint64 count;
    bool bengali;
    const char *shown;
  } cases[] = {
      {1, false, "1 message"}, {0, false, "0 messages"}, {4, false, "4 messages"},
      {1, true, "1 বার্তা"},    {4, true, "4 বার্তা"},
  };
  for (const auto &c : cases) {
    if ((state->locale() == QStringLiteral("bn")) != c.bengali)
      tasks::runSync(state->toggleLocale());
    SupportTicket ticket;
    ticket.messageCount = c.count;
    EXPECT_EQ(supportMessagesText(*state, ticket), QString::fromUtf8(c.shown));
  }
}

// Each case makes the next create answer 201 with that body. The string "17" is read as 17, while
// a missing, null or non-numeric id gives no id.
TEST_F(SupportScreenTest, TheCreatedIdIsReadAsAWholeNumber) {
  const struct {
    const char *answer;
    std::optional<qint64> id;
  } cases[] = {{R"({"id": "17"})", 17},
               {R"({"ok": true})", std::nullopt},
               {R"({"id": null})", std::nullopt},
               {R"({"id": "x"})", std::nullopt}};
  for (const auto &c : cases) {
    server.addFault("POST", "/api/tenant/support/tickets", fake::Fault::answer(201, c.answer, 1));
    auto shown = openSheet();
    fill(QStringLiteral("A"), QStringLiteral("B"));
    submit();
    EXPECT_EQ(finish(shown), c.id) << c.answer;
  }
}

// An answer with an id opens that ticket's page, and popping the page reloads the list with a
// second GET. An answer without an id only reloads the list once, and no ticket page appears.
TEST_F(SupportScreenTest, ANewTicketOpensItsPageAndAnAnswerWithoutIdOnlyReloads) {
  SupportScreen *screen = openList();
  server.addFault("POST", "/api/tenant/support/tickets",
                  fake::Fault::answer(201, R"({"id": "2"})", 1));
  click("support-new");
  ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("support-subject") != nullptr; }));
  fill(QStringLiteral("Printer"), QStringLiteral("Blank pages"));
  server.clearRequests();
  submit();
  ASSERT_TRUE(waitUntil([this] { return window->findChild<SupportTicketScreen *>() != nullptr; }));
  SupportTicketScreen *ticket = window->findChild<SupportTicketScreen *>();
  ASSERT_TRUE(waitUntil([ticket] { return ticket->ticket().has_value(); }));
  EXPECT_EQ(ticket->ticket()->id, 2);
  EXPECT_GE(server.requestsTo("GET", "/api/tenant/support/tickets").size(), 1u);
  navigator->popPage(ticket);
  ASSERT_TRUE(waitUntil(
      [&] { return server.requestsTo("GET", "/api/tenant/support/tickets").size() >= 2; }));

  server.addFault("POST", "/api/tenant/support/tickets", fake::Fault::answer(201, R"({})", 1));
  // Waits for the reload started by the pop to end before opening the sheet again.
  ASSERT_TRUE(waitUntil([screen] { return !screen->loading(); }));
  click("support-new");
  ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("support-subject") != nullptr; }));
  fill(QStringLiteral("Other"), QStringLiteral("Thing"));
  server.clearRequests();
  submit();
  EXPECT_TRUE(sawMessage(QStringLiteral("Ticket sent to Kordal Support · Other")));
  ASSERT_TRUE(waitUntil(
      [&] { return server.requestsTo("GET", "/api/tenant/support/tickets").size() == 1; }));
  settleEvents(5);
  EXPECT_EQ(window->findChild<SupportTicketScreen *>(), nullptr);
}

// Four tickets are seeded: filtering by resolved and billing leaves only id 1, and the closed
// ticket matches none of the three status filters.
TEST_F(SupportScreenTest, OpenCountFiltersAndUnknownStatuses) {
  server.withStore([](Json &store) {
    store["supportTickets"] = parseJson(std::string_view(R"([
      {"id": 1, "status": "resolved", "department": "billing"},
      {"id": 2, "status": "closed", "department": "billing"},
      {"id": 3, "status": "resolved", "department": "general"},
      {"id": 4, "status": "pending", "department": "billing"}])"));
  });
  SupportScreen *screen = openList();
  EXPECT_EQ(supportOpenText(*state, screen->tickets()), QStringLiteral("2 open"));
  screen->setFilters(QStringLiteral("resolved"), QStringLiteral("billing"));
  ASSERT_EQ(screen->shownRows().size(), 1u);
  EXPECT_EQ(screen->shownRows()[0]["id"], 1);
  for (const char *status : {"pending", "in_progress", "resolved"}) {
    screen->setFilters(QString::fromLatin1(status), QStringLiteral("all"));
    for (const Json &row : screen->shownRows()) EXPECT_NE(row["id"], 2) << status;
  }
  screen->setFilters(QStringLiteral("all"), QStringLiteral("all"));
  EXPECT_EQ(screen->shownRows().size(), 4u);

  server.withStore([](Json &store) {
    store["supportTickets"] = parseJson(
        std::string_view(R"([{"id": 1, "status": "resolved"}, {"id": 3, "status": "resolved"}])"));
  });
  fireAndForget(screen->_refresh(), QStringLiteral("test"));
  // Expected true straight after the call, before any event runs, so the refresh marks loading at
  // once.
  EXPECT_TRUE(screen->loading());
  ASSERT_TRUE(waitUntil([screen] { return !screen->loading(); }));
  EXPECT_EQ(supportOpenText(*state, screen->tickets()), QStringLiteral("No open tickets"));
}

// The data-wrapped store answer still gives three tickets. An answer whose data is a single object
// gives an empty list and no error.
TEST_F(SupportScreenTest, ListAnswerShapes) {
  server.withStore([](Json &store) { store["supportTicketsAsData"] = true; });
  SupportScreen *screen = openList();
  EXPECT_EQ(screen->tickets().size(), 3);
  server.addFault("GET", "/api/tenant/support/tickets",
                  fake::Fault::answer(200, R"({"data": {"id": 1}})", 1));
  fireAndForget(screen->_refresh(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([screen] { return !screen->loading(); }));
  EXPECT_TRUE(screen->tickets().isEmpty());
  EXPECT_FALSE(screen->error().has_value());
}

// There is no block by default. Demo mode blocks creation with the demo text, the sheet shows it
// as its lock, and dismissing the sheet gives no id. Offline blocks messages and creation with the
// offline text, even after an admin session replaces the demo one.
TEST_F(SupportScreenTest, OfflineOrDemoLocksTheForm) {
  const QString offline = QStringLiteral(
      "You are offline. Support tickets are sent live — reconnect to write to Kordal Support.");
  const QString demo = QStringLiteral("The public demo cannot open support tickets. Sign in to "
                                      "your own restaurant to contact Kordal Support.");
  EXPECT_EQ(supportWriteBlock(*state, QStringLiteral("/api/tenant/support/tickets")), std::nullopt);
  asDemo();
  EXPECT_EQ(supportWriteBlock(*state, QStringLiteral("/api/tenant/support/tickets")), demo);
  auto shown = openSheet();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->lockText(), demo);
  sheet()->dismiss();
  EXPECT_EQ(finish(shown), std::nullopt);
  goOffline();
  EXPECT_EQ(supportWriteBlock(*state, QStringLiteral("/api/tenant/support/tickets/1/messages")),
            offline);
  AppStateProbe(*state).setSession(admin);
  EXPECT_EQ(supportWriteBlock(*state, QStringLiteral("/api/tenant/support/tickets")), offline);
}

// The list reads the tickets when it is first shown, not when it is made, and only once.
TEST_F(SupportScreenTest, TheFirstLoadWaitsForTheFirstShow) {
  server.clearRequests();
  // Made with the window as parent but not yet shown, the screen sends no request while events
  // settle. Its first show starts the load, and hiding and showing it again sends no second GET.
  auto *screen = new SupportScreen(*state, window.get());
  settleEvents(5);
  EXPECT_TRUE(server.requestsTo("GET", "/api/tenant/support/tickets").empty());
  screen->resize(window->size());
  screen->show();
  window->show();
  ASSERT_TRUE(waitUntil([&] {
    return !server.requestsTo("GET", "/api/tenant/support/tickets").empty() && !screen->loading();
  }));
  screen->hide();
  screen->show();
  settleEvents(5);
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/support/tickets").size(), 1u);
  EXPECT_EQ(screen->tickets().size(), 3);
}

} // namespace
} // namespace kordal
