// The outlet cash blocks, the dashboard's cash card, both opening-cash writes and the outlet
// payouts, against the fake tenant API.
#include "core/async.h"
#include "core/clock.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "support/event_wait.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kordal {
namespace {

// Builds the expected texts from UTF-8, so the taka sign and the Bengali strings compare equal to
// the QString the widgets hold.
QString cashText(const char *text) { return QString::fromUtf8(text); }

// Builds a fake outlet-cash snapshot with outlets numbered from 1. Outlet 1 has a null opening,
// which the blocks show as "Not set". Every other outlet opened with 1000. Every outlet carries
// the same figures and one payTo line to branch 0. For example, cashSnapshot(4) gives ids 1 to 4,
// where only block 1 shows "Not set".
Json cashSnapshot(int outlets, bool single = false, bool settlement = true) {
  Json list = Json::array();
  for (int i = 1; i <= outlets; ++i)
    list.push_back(
        {{"branchId", i},
         {"name", "Outlet " + std::to_string(i)},
         {"opening", i == 1 ? Json(nullptr) : Json(1000)},
         {"cashTaken", 500},
         {"paidOut", 100},
         {"drawer", 1400},
         {"payTo", Json::array({{{"branchId", 0}, {"name", "Kiosk"}, {"amount", 40}}})}});
  // The day matches the clock the fixture pins in SetUp, so the date in the PUT bodies is the same
  // as the snapshot's day.
  return Json{{"day", "2025-06-15"},
              {"settlementEnabled", settlement},
              {"singleOutlet", single},
              {"outlets", list}};
}

// Runs setDayCloseOpening as a coroutine, so fireAndForget can start it while the test drives its
// dialog. The bool result lands in *out, so out must outlive the coroutine. The empty object
// stands for "no current opening".
QCoro::Task<> dayCloseOpeningInto(bool *out, QWidget *page, AppState *state) {
  *out = co_await setDayCloseOpening(page, *state, QDate(2025, 6, 15), Json::object());
}

// Shows outlet-cash widgets inside one window, which owns them all. It counts the change callbacks
// they report and records every message they show, so tests assert on outcomes without reading
// transient widgets.
class OutletCashTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    // Pins "now" to the snapshot's day at ten o'clock, so every write that takes today's date
    // sends that same day.
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    // Every message shown in this window's message area is appended to `messages`. Tests then wait
    // on it or take the last entry to check the exact wording.
    MessageArea *area = MessageArea::of(window.get());
    area->setDisplayTime(1);
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  // Destroys the window first, then processes a few event rounds so deferred deletes and pending
  // coroutines finish. Only then does it clear the clock override and tear down the base state.
  void TearDown() override {
    window.reset();
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // As signIn, at the demo restaurant (the manager works in two).
  void signInAt(const char *email) {
    // Asks the fake server for a session at the demo tenant, then stores it and sets it on the
    // state. A user the server does not know fails the assertion with the email in the message.
    const Json answer = server.sessionFor(email, fake::kDemoTenantId);
    ASSERT_TRUE(answer.is_object()) << email;
    AuthSession session = AuthSession::fromJson(answer);
    await(state->sessionStore().save(session));
    AppStateProbe(*state).setSession(session);
  }
  // Resets `changes` so each test counts only this block set's callbacks. The blocks are parented
  // to the window, so the window's teardown deletes any the test leaves behind. The settle lets
  // the layout pick its column count.
  OutletCashBlocks *showBlocks(const Json &snapshot, int width = 1200) {
    changes = 0;
    auto *blocks = new OutletCashBlocks(
        *state, *OutletCash::fromJson(snapshot), [this] { ++changes; }, window.get());
    blocks->resize(width, 600);
    blocks->show();
    window->show();
    settleEvents(2);
    return blocks;
  }
  // Flushes deferred deletes first, so a dialog closed with deleteLater is no longer found. It
  // then returns the first child with that object name that is visible within the window, or null.
  // This lets waitUntil detect both a widget appearing and one going away.
  template <typename W> W *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(key))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  template <typename W> W *find(const char *key) const { return find<W>(QString::fromLatin1(key)); }
  // Tries a plain QLabel first, then an ElidedLabel. If neither exists it returns an empty string,
  // so a missing label shows up as a failed text comparison rather than a crash.
  QString labelText(const char *key) const {
    if (auto *label = find<QLabel>(key)) return label->text();
    if (auto *label = find<ElidedLabel>(key)) return label->text();
    return {};
  }
  // Every opening-cash PUT the fake server has recorded since its last clearRequests, in order.
  std::vector<fake::RecordedRequest> openingPuts() const {
    return server.requestsTo("PUT", "/api/tenant/reports/day-close/opening");
  }
  // Presses "Set" of outlet 1, types the amount and saves (or cancels with a null amount).
  void setOpening(const char *amount, bool save = true) {
    QPushButton *set = find<QPushButton>("outlet-cash-set-1");
    ASSERT_TRUE(set);
    set->click();
    ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("outlet-opening-amount") != nullptr; }));
    find<QLineEdit>("outlet-opening-amount")->setText(QString::fromUtf8(amount));
    find<QPushButton>(save ? "outlet-opening-save" : "opening-cash-cancel")->click();
  }

  // Owns every widget a test shows; resetting it in TearDown deletes them.
  std::unique_ptr<QWidget> window;
  QStringList messages;
  // The number of change callbacks from the blocks made by the latest showBlocks.
  int changes = 0;
};

// Four outlets at a width of 1400 fill three columns, with blocks 1–3 in row 0 and block 4 at row
// 1, column 0. The two free cells of that row (3 × 2 − 4) are filled by empty-cell widgets.
// Narrowing to 300 drops to one column, which puts block 4 in row 3 and needs no fillers.
TEST_F(OutletCashTest, BlocksTakeOneColumnForOneOutletAndUpToThreeElse) {
  signIn(fake::kAdminEmail);
  // The single-outlet flag hides the expenses note. A multi-outlet snapshot that happens to hold
  // one outlet still shows it.
  OutletCashBlocks *one = showBlocks(cashSnapshot(1, true), 1400);
  EXPECT_EQ(one->columns(), 1);
  EXPECT_FALSE(find<QLabel>("outlet-cash-note")) << "a single outlet has no expenses note";
  delete one;
  one = showBlocks(cashSnapshot(1), 1400);
  EXPECT_EQ(one->columns(), 1) << "one outlet, one column, whatever the width";
  EXPECT_TRUE(find<QLabel>("outlet-cash-note"));
  delete one;

  OutletCashBlocks *four = showBlocks(cashSnapshot(4), 1400);
  EXPECT_EQ(four->columns(), 3);
  // Reads a block's grid cell. It returns (-1, -1) when the block is missing or not in the grid,
  // so such a failure prints as a position mismatch.
  const auto cellOf = [four](const char *key) {
    int row = -1, column = -1, rows = 0, columns = 0;
    QWidget *block = four->findChild<QWidget *>(QString::fromLatin1(key));
    const int index = block ? four->grid()->indexOf(block) : -1;
    if (index >= 0) four->grid()->getItemPosition(index, &row, &column, &rows, &columns);
    return std::pair{row, column};
  };
  EXPECT_EQ(cellOf("outlet-cash-block-3"), std::pair(0, 2));
  EXPECT_EQ(cellOf("outlet-cash-block-4"), std::pair(1, 0));
  EXPECT_EQ(four->findChildren<QWidget *>(QStringLiteral("outlet-cash-empty-cell")).size(), 2);
  EXPECT_EQ(labelText("outlet-cash-note"),
            cashText("Expenses paid from a drawer are not recorded per outlet, so they are not "
                     "taken off here."));
  four->resize(300, 600);
  EXPECT_TRUE(waitUntil([&] { return four->columns() == 1; })) << four->columns();
  EXPECT_EQ(cellOf("outlet-cash-block-4"), std::pair(3, 0));
  EXPECT_EQ(four->findChildren<QWidget *>(QStringLiteral("outlet-cash-empty-cell")).size(), 0);

  // The figures and the settlement lines of a block.
  EXPECT_EQ(labelText("outlet-cash-drawer-2"), cashText("৳1,400"));
  // Outlet 2 opened with 1000 and shows it in whole taka. Outlet 1's null opening shows "Not set"
  // instead of a figure.
  EXPECT_EQ(labelText("outlet-cash-opened-2-value"), cashText("৳1,000"));
  EXPECT_EQ(labelText("outlet-cash-not-set-1"), cashText("Not set"));
  // The payTo target is branch 0, which is rendered as "Unassigned" even though the snapshot names
  // it "Kiosk".
  EXPECT_EQ(labelText("outlet-cash-line-1-0-text"), cashText("Pay ৳40 to Unassigned"));
}

// Admin and manager see Set, while the cashier and the demo user do not. In every case outlet 1
// still shows "Not set". openingCashWriteBlock returns a reason exactly when Set is hidden.
TEST_F(OutletCashTest, SetShowsOnlyWithReportsViewOutsideTheDemo) {
  const struct {
    const char *email;
    bool set;
  } users[] = {
      {fake::kAdminEmail, true},
      {fake::kManagerEmail, true},
      {fake::kCashierEmail, false},
      {"demo@demo.test", false},
  };
  for (const auto &u : users) {
    signInAt(u.email);
    OutletCashBlocks *blocks = showBlocks(cashSnapshot(2));
    EXPECT_EQ(find<QPushButton>("outlet-cash-set-1") != nullptr, u.set) << u.email;
    EXPECT_TRUE(find<QLabel>("outlet-cash-not-set-1")) << u.email;
    EXPECT_EQ(openingCashWriteBlock(*state).has_value(), !u.set) << u.email;
    delete blocks;
  }
  // The exact refusal texts are checked after a plain signIn: one for the demo, one for a missing
  // permission.
  signIn("demo@demo.test");
  EXPECT_EQ(openingCashWriteBlock(*state),
            cashText("Have a look around — saving is switched off in the demo."));
  signIn(fake::kCashierEmail);
  EXPECT_EQ(openingCashWriteBlock(*state),
            cashText("You do not have permission to make this change. Ask an admin for the "
                     "\"reports.view\" permission."));
}

// The middle of what a widget draws, in the window's rows; -1 when it draws nothing.
int inkMiddle(QWidget *widget) {
  // Uses pixel (1, 1) as the background lightness. A row counts as inked at its first pixel whose
  // lightness differs by more than 60, and the break then skips the rest of that row. For example,
  // inked rows 4 to 14 give local row 9, which is then mapped into window coordinates so widgets
  // with different parents can be compared.
  const QImage picture = widget->grab().toImage();
  const int background = picture.pixelColor(1, 1).lightness();
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (std::abs(picture.pixelColor(x, y).lightness() - background) > 60) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  if (top < 0) return -1;
  return widget->mapTo(widget->window(), QPoint(0, (top + bottom) / 2)).y();
}

// "Opened Not set" and its "Set" link read as one line with the figures beside them.
TEST_F(OutletCashTest, OpenedNotSetAndItsSetLinkShareOneLine) {
  signIn(fake::kAdminEmail);
  // Applies the light theme at scale 1.0 so the buttons take their real sizes. Without it the
  // vertical centres would not match what the window draws.
  applyTheme(*qApp, ThemeMode::Light, 1.0); // the window's own look: its buttons' sizes
  OutletCashBlocks *blocks = showBlocks(cashSnapshot(1));
  QLabel *notSet = nullptr;
  QPushButton *set = nullptr;
  // Waits until the Set button has a height, because grabbing it before layout would draw nothing.
  ASSERT_TRUE(waitUntil([&] {
    notSet = find<QLabel>("outlet-cash-not-set-1");
    set = find<QPushButton>("outlet-cash-set-1");
    return notSet && set && set->height() > 0;
  }));
  QWidget *taken = find<QWidget>("outlet-cash-taken-1-value");
  ASSERT_TRUE(taken);
  const int words = inkMiddle(notSet);
  ASSERT_GE(words, 0);
  // Two pixels of slack allow for rounding between the font's ink and the button's own padding.
  EXPECT_LE(std::abs(inkMiddle(set) - words), 2) << inkMiddle(set) << " vs " << words;
  EXPECT_LE(std::abs(inkMiddle(taken) - words), 2) << inkMiddle(taken) << " vs " << words;
  delete blocks;
}

TEST_F(OutletCashTest, BengaliSettlementLinesKeepTheirOwnWordOrder) {
  signIn(fake::kAdminEmail);
  // Switches the locale to Bengali before the blocks are built, so every line is composed in that
  // language's word order.
  await(state->toggleLocale());
  Json snapshot = cashSnapshot(1);
  snapshot["outlets"][0]["receiveFrom"] =
      Json::array({{{"branchId", 2}, {"name", "Gulshan"}, {"amount", 20.5}}});
  showBlocks(snapshot);
  // In Bengali the outlet name leads the sentence and amounts carry two decimals: ৳20.50, and even
  // the whole ৳40.00 and ৳1,400.00.
  EXPECT_EQ(labelText("outlet-cash-line-1-0-text"), cashText("Gulshan থেকে ৳20.50 পাবেন"));
  EXPECT_EQ(labelText("outlet-cash-line-1-1-text"), cashText("অনির্ধারিত-কে ৳40.00 দিতে হবে"));
  EXPECT_EQ(labelText("outlet-cash-drawer-1"), cashText("৳1,400.00"));
}

// Cancelling, and each unusable amount, send no PUT and report no change. Each unusable amount
// shows the same message. A good amount sends one PUT and reports one change.
TEST_F(OutletCashTest, OpeningCashIsCheckedSentAndReported) {
  signIn(fake::kAdminEmail);
  OutletCashBlocks *two = showBlocks(cashSnapshot(2));
  // Cancelled or unusable: nothing is sent.
  setOpening("100", false);
  settleEvents(5);
  EXPECT_TRUE(messages.isEmpty());
  // Each refusal shows a message, and takeLast removes it so the next wait sees only the next
  // refusal.
  for (const char *unusable : {"", ".", "1.2.3"}) {
    setOpening(unusable);
    ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); })) << unusable;
    EXPECT_EQ(messages.takeLast().toStdString(),
              cashText("Enter the opening cash — 0 or more").toStdString())
        << unusable;
  }
  EXPECT_TRUE(openingPuts().empty());
  EXPECT_EQ(changes, 0);

  setOpening("1500.5");
  ASSERT_TRUE(waitUntil([this] { return changes == 1; }));
  ASSERT_EQ(openingPuts().size(), 1u);
  // A multi-outlet snapshot sends the outlet's branch id along with today's date and the typed
  // amount.
  EXPECT_EQ(openingPuts()[0].body, R"({"date":"2025-06-15","amount":1500.5,"branchId":1})");
  EXPECT_EQ(messages.takeLast().toStdString(),
            cashText("Opening cash saved · Outlet 1").toStdString());

  // A single-outlet snapshot sends no branch id; 0 is an amount.
  server.clearRequests();
  // The old blocks must go first, because the new ones also have an outlet-cash-set-1 button and
  // find would return the older one.
  delete two;
  showBlocks(cashSnapshot(1, true));
  setOpening("0");
  ASSERT_TRUE(waitUntil([this] { return changes == 1; }));
  // With the single-outlet flag, branchId is left out, and 0 is accepted and sent as 0.0.
  EXPECT_EQ(openingPuts()[0].body, R"({"date":"2025-06-15","amount":0.0})");
}

// Opening cash saved again after the server applied it (its answer lost, or a 5xx instead): the
// same request under the same key, applied once.
TEST_F(OutletCashTest, OpeningCashSavedAgainAfterAnAppliedFailureIsAppliedOnce) {
  signIn(fake::kAdminEmail);
  // This route counts applications in the store, so the count shows how many times the server took
  // the amount, whatever the client saw.
  server.route("PUT", "/api/tenant/reports/day-close/opening",
               [](const fake::RecordedRequest &request, Json &store) {
                 store["openingApplied"] = store.value("openingApplied", 0) + 1;
                 return fake::Reply::json(Json{{"data", request.json()}});
               });
  showBlocks(cashSnapshot(2));
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    // Each round starts from a zeroed count, no recorded requests and no messages.
    server.withStore([](Json &store) { store["openingApplied"] = 0; });
    server.clearRequests();
    messages.clear();
    server.addFault("PUT", "/api/tenant/reports/day-close/opening", f.fault);
    setOpening("1500");
    // The failure shows a message and reports no change, yet the count shows the server applied it
    // once.
    ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(server.storeCopy()["openingApplied"], 1);
    server.clearFaults();
    setOpening("1500");
    ASSERT_TRUE(waitUntil([this] { return changes == 1; }));
    EXPECT_EQ(server.storeCopy()["openingApplied"], 1);
    EXPECT_GE(openingPuts().size(), 2u);
    // The first request and its retry carry a single key between them, which is how the server
    // applies the amount once.
    EXPECT_EQ(fake::keysOf(openingPuts()).size(), 1u);
    // Zeroed so the next fault round waits for its own first change.
    changes = 0;
  }
  // Each amount that went through is a change of its own.
  server.clearRequests();
  // After a success, each new amount (1600, then 1500) is its own change, and the two carry two
  // distinct keys.
  setOpening("1600");
  ASSERT_TRUE(waitUntil([this] { return changes == 1; }));
  setOpening("1500");
  ASSERT_TRUE(waitUntil([this] { return changes == 2; }));
  EXPECT_EQ(fake::keysOf(openingPuts()).size(), 2u);
}

// Typing "-12a 5,0.5" leaves "1250.5": the minus sign, the letter, the space and the comma are
// dropped. Return then saves the same way the Save button does.
TEST_F(OutletCashTest, TheAmountFieldKeepsDigitsAndOnePointOnly) {
  signIn(fake::kAdminEmail);
  showBlocks(cashSnapshot(2));
  find<QPushButton>("outlet-cash-set-1")->click();
  ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("outlet-opening-amount") != nullptr; }));
  QLineEdit *amount = find<QLineEdit>("outlet-opening-amount");
  QTest::keyClicks(amount, QStringLiteral("-12a 5,0.5"));
  EXPECT_EQ(amount->text(), QStringLiteral("1250.5"));
  QTest::keyClick(amount, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return changes == 1; }));
  EXPECT_EQ(openingPuts()[0].body, R"({"date":"2025-06-15","amount":1250.5,"branchId":1})");
}

// Going offline first makes the save show the state's refusal text for that path. No PUT is sent,
// no change is reported, and outlet 1 keeps "Not set".
TEST_F(OutletCashTest, AnOfflineSaveShowsTheRefusalAndKeepsNotSet) {
  signIn(fake::kAdminEmail);
  showBlocks(cashSnapshot(2));
  goOffline();
  setOpening("200");
  ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages.takeLast().toStdString(),
            state->offlineRefusalText(QStringLiteral("/api/tenant/reports/day-close/opening"))
                .toStdString());
  EXPECT_TRUE(openingPuts().empty());
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(find<QLabel>("outlet-cash-not-set-1"));
}

// The card body is shown, then a refresh is started whose dashboard GET is delayed. A save made
// during that refresh must lead to exactly one more dashboard read after it ends, two in all, and
// not a third.
TEST_F(OutletCashTest, TheDashboardRefreshesOnceMoreWhenASaveLandsDuringARefresh) {
  signIn(fake::kAdminEmail);
  const std::optional<OutletCash> cash = OutletCash::fromJson(cashSnapshot(2));
  // Only the body is reparented into the window. The trailing button stays unparented, which is
  // why the test deletes it at the end.
  OutletCashCardParts parts = outletCashCardParts(*state, cash, false);
  parts.body->setParent(window.get());
  parts.body->resize(1200, 500);
  parts.body->show();
  window->show();
  settleEvents(2);
  server.addFault("GET", "/api/tenant/dashboard", fake::Fault::delay(300, 1));
  fireAndForget(state->refreshAll(), QStringLiteral("test refresh"));
  ASSERT_TRUE(state->refreshing());
  setOpening("10");
  ASSERT_TRUE(waitUntil([this] { return requestCount("GET", "/api/tenant/dashboard") == 2; }));
  ASSERT_TRUE(waitUntil([this] { return !state->refreshing(); }));
  settleEvents(5);
  // The settle makes sure no late third read follows once the refresh has ended.
  EXPECT_EQ(requestCount("GET", "/api/tenant/dashboard"), 2u);
  // Without a running refresh the save starts one.
  fireAndForget(state->refreshAfterWrite(), QStringLiteral("test refresh"));
  ASSERT_TRUE(waitUntil([this] { return requestCount("GET", "/api/tenant/dashboard") == 3; }));
  delete parts.trailing;
}

// Covers four cases. With no cash and loading, the card has a placeholder body and no button. With
// cash still loading, it has the button and a placeholder. Once loaded, the body is the blocks. A
// single outlet without settlement gets the drawer titles and no button.
TEST_F(OutletCashTest, TheDashboardCardTitlesAndItsSettlementButton) {
  signIn(fake::kAdminEmail);
  const struct {
    std::optional<Json> snapshot;
    bool loading;
    const char *title;
    const char *subtitle;
    bool button;
    bool placeholder;
  } cases[] = {
      {std::nullopt, true, "Cash & settlement — today",
       "What each drawer should hold now, and who owes whom", false, true},
      {cashSnapshot(2), true, "Cash & settlement — today",
       "What each drawer should hold now, and who owes whom", true, true},
      {cashSnapshot(2), false, "Cash & settlement — today",
       "What each drawer should hold now, and who owes whom", true, false},
      {cashSnapshot(1, true, false), false, "Cash in drawer — today",
       "What the drawer should hold now", false, false},
  };
  for (const auto &c : cases) {
    const std::optional<OutletCash> cash =
        c.snapshot ? OutletCash::fromJson(*c.snapshot) : std::nullopt;
    OutletCashCardParts parts = outletCashCardParts(*state, cash, c.loading);
    EXPECT_EQ(parts.title, cashText(c.title));
    EXPECT_EQ(parts.subtitle, cashText(c.subtitle));
    EXPECT_EQ(parts.trailing != nullptr, c.button) << c.title;
    // A body that is not an OutletCashBlocks counts as a placeholder.
    EXPECT_EQ(qobject_cast<OutletCashBlocks *>(parts.body) == nullptr, c.placeholder) << c.title;
    delete parts.body;
    delete parts.trailing;
  }
  signIn(fake::kCashierEmail);
  OutletCashCardParts parts =
      outletCashCardParts(*state, OutletCash::fromJson(cashSnapshot(2)), false);
  // Even with a snapshot that has settlement, a cashier gets no button.
  EXPECT_FALSE(parts.trailing) << "the report needs reports.view";
  delete parts.body;
}

// Opens whole report screens from the fake server's report data inside the fixture's window. It
// also finds their table actions and reads outlet pairs straight from the server's store.
class OutletReportPageTest : public OutletCashTest {
protected:
  ReportScreen *open(const char *id) {
    screen = new ReportScreen(*state, *findReport(QString::fromLatin1(id)), window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    // EXPECT and not ASSERT, because this function returns a value, and gtest's fatal assertions
    // only work in functions returning void.
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }
  // The row action a of row r of the on-screen table t.
  QToolButton *action(int table, int row, int a) const {
    // Tables are found as report-sheet-N, and buttons within them as report-action-row-action. The
    // result is null if either is missing or hidden.
    QWidget *sheet = find<QWidget>(QStringLiteral("report-sheet-%1").arg(table));
    if (!sheet) return nullptr;
    for (QToolButton *b :
         sheet->findChildren<QToolButton *>(QStringLiteral("report-action-%1-%2").arg(row).arg(a)))
      if (b->isVisibleTo(window.get())) return b;
    return nullptr;
  }
  FormSheet *sheet() const { return find<FormSheet>("form-sheet"); }
  // Finds the pair with those branch ids in a copy of the fake store, or a null Json when there is
  // none.
  Json pair(long long from, long long to) const {
    const Json store = server.storeCopy();
    for (const Json &p : store["outletPairs"])
      if (jsonInt(p["fromBranchId"]) == from && jsonInt(p["toBranchId"]) == to) return p;
    return Json();
  }

  // QPointer, so it reads null once the window's teardown has deleted the screen.
  QPointer<ReportScreen> screen;
};

// Builds the settlement report directly from minimal data. Sheet 1's settle action shows for the
// admin and the demo, and sheet 2's delete action only for the admin. canDeletePayouts agrees with
// whether delete shows. The outlet-cash data always gives the page a lead.
TEST_F(OutletReportPageTest, SettleAndDeleteFollowTheSessionsRights) {
  const struct {
    const char *email;
    bool settle;
    bool remove;
  } users[] = {
      {fake::kAdminEmail, true, true},
      {fake::kManagerEmail, false, false},
      {"demo@demo.test", true, false},
  };
  for (const auto &u : users) {
    signInAt(u.email);
    const ReportContent content = buildReportContent(
        *state, QStringLiteral("outlet-settlement"),
        Json{{"pairs", Json::array({{{"outstanding", 5}}})}, {"outletCash", cashSnapshot(2)}});
    ASSERT_EQ(content.sheets.size(), 3u);
    EXPECT_EQ(content.sheets[1].actions.size(), u.settle ? 1u : 0u) << u.email;
    EXPECT_EQ(content.sheets[2].actions.size(), u.remove ? 1u : 0u) << u.email;
    EXPECT_EQ(canDeletePayouts(*state), u.remove) << u.email;
    EXPECT_TRUE(content.lead);
  }
}

TEST_F(OutletReportPageTest, TheSettlementPageLeadsWithTheCashCard) {
  signIn(fake::kAdminEmail);
  // The cash card leads the page, and the today sheet (index 0) is kept off screen in its favour.
  open("outlet-settlement");
  EXPECT_TRUE(find<QWidget>("outlet-cash-summary"));
  EXPECT_EQ(labelText("outlet-cash-drawer-1"), cashText("৳22,250"));
  EXPECT_FALSE(find<QWidget>("report-sheet-0")) << "the today sheet is not on screen";
  EXPECT_TRUE(find<QWidget>("report-sheet-1"));
  // Setting Gulshan's opening reloads the page, which then shows it.
  const std::size_t reads = requestCount("GET", "/api/tenant/reports/outlet-settlement");
  find<QPushButton>("outlet-cash-set-2")->click();
  ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("outlet-opening-amount") != nullptr; }));
  find<QLineEdit>("outlet-opening-amount")->setText(QStringLiteral("750"));
  find<QPushButton>("outlet-opening-save")->click();
  ASSERT_TRUE(waitUntil([&] {
    return requestCount("GET", "/api/tenant/reports/outlet-settlement") == reads + 1 &&
           !screen->loading();
  }));
  // The opened figure comes from the reloaded data, and the Set button disappears once an opening
  // exists.
  EXPECT_TRUE(waitUntil([this] {
    return labelText("outlet-cash-opened-2-value") == cashText("৳750");
  })) << labelText("outlet-cash-opened-2-value").toStdString();
  EXPECT_FALSE(find<QPushButton>("outlet-cash-set-2"));
}

// Sets the first pair's outstanding amount so the prefill and its rounding can be checked. The
// amount shows "1500.50", while the outstanding label rounds to ৳1,501.
TEST_F(OutletReportPageTest, APayoutIsCheckedRecordedAndReloadsTheReport) {
  signIn(fake::kAdminEmail);
  server.withStore([](Json &store) { store["outletPairs"][0]["outstanding"] = 1500.5; });
  open("outlet-settlement");
  QToolButton *settle = action(1, 0, 0);
  ASSERT_TRUE(settle);
  settle->click();
  ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
  QLineEdit *amount = find<QLineEdit>("payout-amount");
  EXPECT_EQ(amount->text(), QStringLiteral("1500.50"));
  EXPECT_EQ(labelText("payout-outstanding"), cashText("Outstanding: ৳1,501"));
  EXPECT_FALSE(sheet()->locked());
  // The through date starts at the report's end; the clear button empties it.
  QPushButton *through = find<QPushButton>("payout-through");
  EXPECT_EQ(through->text(), QStringLiteral("15 Jun 2025"));
  find<QToolButton>("payout-through-clear")->click();
  EXPECT_EQ(through->text(), QStringLiteral("Pick a date"));
  EXPECT_FALSE(find<QToolButton>("payout-through-clear"));

  QPushButton *save = find<QPushButton>("form-sheet-save");
  ASSERT_TRUE(save);
  // ".", "1.2.3" and "0" are each refused inside the sheet with one error text, and no POST is
  // sent.
  for (const char *refused : {".", "1.2.3", "0"}) {
    amount->setText(QString::fromLatin1(refused));
    save->click();
    ASSERT_TRUE(waitUntil([this] { return !sheet()->busy(); }));
    EXPECT_EQ(labelText("payout-error"), cashText("Enter an amount greater than 0")) << refused;
  }
  EXPECT_EQ(requestCount("POST", "/api/tenant/outlet-settlements"), 0u);

  // Typing keeps digits and points; a failure keeps what was typed.
  amount->clear();
  // Letters are dropped while typing, so "12a.5" becomes "12.5".
  QTest::keyClicks(amount, QStringLiteral("12a.5"));
  EXPECT_EQ(amount->text(), QStringLiteral("12.5"));
  find<QPlainTextEdit>("payout-note")->setPlainText(QStringLiteral("  Cash to Rafiq "));
  // One 422 answer: its message goes into the sheet's error label, and the sheet stays open with
  // the typed amount kept.
  server.addFault("POST", "/api/tenant/outlet-settlements",
                  fake::Fault::answer(422, R"({"message":"The pair is closed"})", 1));
  save->click();
  ASSERT_TRUE(waitUntil([this] { return labelText("payout-error") == "The pair is closed"; }));
  EXPECT_TRUE(sheet());
  EXPECT_EQ(amount->text(), QStringLiteral("12.5"));

  const std::size_t reads = requestCount("GET", "/api/tenant/reports/outlet-settlement");
  const std::size_t dashboardReads = requestCount("GET", "/api/tenant/dashboard");
  save->click();
  ASSERT_TRUE(waitUntil([this] { return sheet() == nullptr; }));
  const auto posts = server.requestsTo("POST", "/api/tenant/outlet-settlements");
  ASSERT_EQ(posts.size(), 2u);
  // The second POST carries the pair's branch ids, the amount, and the note trimmed of outer
  // spaces.
  EXPECT_EQ(posts[1].body,
            R"({"fromBranchId":1,"toBranchId":2,"amount":12.5,"note":"Cash to Rafiq"})");
  ASSERT_TRUE(waitUntil([&] {
    return requestCount("GET", "/api/tenant/reports/outlet-settlement") == reads + 1 &&
           !screen->loading();
  }));
  settleEvents(5);
  // The settle checks that the report was reloaded once and not more.
  EXPECT_EQ(requestCount("GET", "/api/tenant/reports/outlet-settlement"), reads + 1);
  // In the fake store, 1500.5 − 12.5 leaves 1488 outstanding.
  EXPECT_EQ(jsonDouble(pair(1, 2)["outstanding"]), 1488);
  // The dashboard's today figures are read again after the payout.
  EXPECT_TRUE(waitUntil(
      [&] { return requestCount("GET", "/api/tenant/dashboard") == dashboardReads + 1; }));
  // The success message names both outlets and rounds 12.5 up to ৳13.
  EXPECT_TRUE(messages.contains(cashText("Payout recorded · Dhanmondi → Gulshan · ৳13")));
}

// Repeats the applied-failure check for payouts. The first save fails after the server stored the
// payout, and the retry adds nothing and reuses that save's key.
TEST_F(OutletReportPageTest, APayoutSavedAgainAfterAnAppliedFailureIsRecordedOnce) {
  signIn(fake::kAdminEmail);
  open("outlet-settlement");
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    // The count of stored payouts is taken at the start of each round, because every round adds
    // one.
    const std::size_t before = server.storeCopy()["outletPayouts"].size();
    server.clearRequests();
    server.addFault("POST", "/api/tenant/outlet-settlements", f.fault);
    QToolButton *settle = action(1, 0, 0);
    ASSERT_TRUE(settle);
    settle->click();
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    find<QLineEdit>("payout-amount")->setText(QStringLiteral("40"));
    find<QPushButton>("form-sheet-save")->click();
    // Waits for the failed save to finish with the sheet still open, so the retry can press the
    // same Save button.
    ASSERT_TRUE(waitUntil([this] {
      return requestCount("POST", "/api/tenant/outlet-settlements") > 0 && sheet() &&
             !sheet()->busy();
    }));
    EXPECT_EQ(server.storeCopy()["outletPayouts"].size(), before + 1);
    server.clearFaults();
    const std::size_t reads = requestCount("GET", "/api/tenant/reports/outlet-settlement");
    find<QPushButton>("form-sheet-save")->click();
    ASSERT_TRUE(waitUntil([this] { return sheet() == nullptr; }));
    EXPECT_EQ(server.storeCopy()["outletPayouts"].size(), before + 1);
    const auto posts = server.requestsTo("POST", "/api/tenant/outlet-settlements");
    EXPECT_GE(posts.size(), 2u);
    EXPECT_EQ(fake::keysOf(posts).size(), 1u);
    // The saved payout reloads the page; the next round presses the new table's button.
    ASSERT_TRUE(waitUntil([&] {
      return requestCount("GET", "/api/tenant/reports/outlet-settlement") > reads &&
             !screen->loading() && action(1, 0, 0) != nullptr;
    }));
  }
}

// Dismisses the sheet while its delayed POST is in flight. The save still completes and the page
// still reloads once. The prefilled amount clears the pair, so its outstanding reads 0 in the
// store.
TEST_F(OutletReportPageTest, APayoutSavedAfterTheSheetWasDismissedStillReloads) {
  signIn(fake::kAdminEmail);
  open("outlet-settlement");
  action(1, 0, 0)->click();
  ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
  server.addFault("POST", "/api/tenant/outlet-settlements", fake::Fault::delay(300, 1));
  const std::size_t reads = requestCount("GET", "/api/tenant/reports/outlet-settlement");
  find<QPushButton>("form-sheet-save")->click();
  ASSERT_TRUE(waitUntil([this] { return sheet()->busy(); }));
  sheet()->dismiss();
  ASSERT_TRUE(waitUntil([&] {
    return requestCount("GET", "/api/tenant/reports/outlet-settlement") == reads + 1 &&
           !screen->loading();
  }));
  EXPECT_EQ(jsonDouble(pair(1, 2)["outstanding"]), 0);
}

TEST_F(OutletReportPageTest, APairWithoutARealOutletOpensLocked) {
  signIn(fake::kAdminEmail);
  open("outlet-settlement");
  // Row 2 of the pairs table is a pair that has no real outlet at one end.
  action(1, 2, 0)->click(); // Dhanmondi → Unassigned
  ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
  // The sheet opens locked with the mapping text, but still shows the prefilled amount. Dismissing
  // it sends no POST.
  EXPECT_EQ(sheet()->lockText(),
            cashText("Map these sales to a real outlet before recording a payout."));
  EXPECT_EQ(find<QLineEdit>("payout-amount")->text(), QStringLiteral("120.00"));
  sheet()->dismiss();
  settleEvents(5);
  EXPECT_EQ(requestCount("POST", "/api/tenant/outlet-settlements"), 0u);
}

// Cancelling the confirmation sends no DELETE and does not reload. Confirming deletes payout 1,
// reloads once and shows a message. The store's pair then reads 2820 outstanding.
TEST_F(OutletReportPageTest, DeletingAPayoutAsksFirst) {
  signIn(fake::kAdminEmail);
  open("outlet-settlement");
  const std::size_t reads = requestCount("GET", "/api/tenant/reports/outlet-settlement");
  QToolButton *remove = action(2, 0, 0);
  ASSERT_TRUE(remove);
  remove->click();
  ASSERT_TRUE(waitUntil([this] { return find<QPushButton>("payout-delete-confirm") != nullptr; }));
  find<QPushButton>("confirm-dialog-cancel")->click();
  settleEvents(10);
  EXPECT_EQ(requestCount("DELETE", "/api/tenant/outlet-settlements/1"), 0u);
  EXPECT_EQ(requestCount("GET", "/api/tenant/reports/outlet-settlement"), reads);

  action(2, 0, 0)->click();
  ASSERT_TRUE(waitUntil([this] { return find<QPushButton>("payout-delete-confirm") != nullptr; }));
  find<QPushButton>("payout-delete-confirm")->click();
  ASSERT_TRUE(waitUntil([&] {
    return requestCount("GET", "/api/tenant/reports/outlet-settlement") == reads + 1 &&
           !screen->loading();
  }));
  EXPECT_EQ(requestCount("DELETE", "/api/tenant/outlet-settlements/1"), 1u);
  EXPECT_TRUE(messages.contains(cashText("Payout removed")));
  EXPECT_EQ(jsonDouble(pair(1, 2)["outstanding"]), 2820);
}

TEST_F(OutletReportPageTest, TheDayCloseOpeningIsSentWithItsNote) {
  signIn(fake::kAdminEmail);
  // Seeds a saved opening with a note, so the dialog's prefill can be checked.
  server.withStore([](Json &store) {
    store["dayCloseOpening"] = {{"amount", 5000.5}, {"note", "Counted twice"}};
  });
  open("day-close");
  QPushButton *button = find<QPushButton>("opening-cash");
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isEnabled());
  auto openDialog = [&] {
    find<QPushButton>("opening-cash")->click();
    return waitUntil([this] { return find<QLineEdit>("opening-cash-amount") != nullptr; });
  };
  ASSERT_TRUE(openDialog());
  EXPECT_EQ(find<QLineEdit>("opening-cash-amount")->text(), QStringLiteral("5000.5"));
  EXPECT_EQ(find<QLineEdit>("opening-cash-note")->text(), QStringLiteral("Counted twice"));
  EXPECT_EQ(find<QLineEdit>("opening-cash-note")->maxLength(), 255);
  // "-1", "abc" and "Infinity" are each refused with the opening-cash message. Each refusal closes
  // the dialog, so it is reopened before the next try.
  for (const char *refused : {"-1", "abc", "Infinity"}) {
    find<QLineEdit>("opening-cash-amount")->setText(QString::fromLatin1(refused));
    find<QPushButton>("opening-cash-save")->click();
    ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); })) << refused;
    EXPECT_EQ(messages.takeLast().toStdString(),
              cashText("Enter the opening cash — 0 or more").toStdString());
    ASSERT_TRUE(openDialog());
  }
  EXPECT_TRUE(openingPuts().empty());
  const std::size_t reads = requestCount("GET", "/api/tenant/reports/day-close");
  // The amount's surrounding spaces are trimmed, giving 250.5. A note of only spaces is sent as
  // null, and the day-close write carries no branch id.
  find<QLineEdit>("opening-cash-amount")->setText(QStringLiteral(" 250.5 "));
  find<QLineEdit>("opening-cash-note")->setText(QStringLiteral("   "));
  find<QPushButton>("opening-cash-save")->click();
  ASSERT_TRUE(waitUntil([&] {
    return requestCount("GET", "/api/tenant/reports/day-close") == reads + 1 && !screen->loading();
  }));
  ASSERT_EQ(openingPuts().size(), 1u);
  EXPECT_EQ(openingPuts()[0].body, R"({"date":"2025-06-15","amount":250.5,"note":null})");
  // After the reload, the screen's own data holds the new opening.
  EXPECT_EQ(jsonDouble(screen->data()->at("cash").at("opening")), 250.5);
}

// For the demo user, the button is disabled with the demo text as its tooltip, and clicking it
// opens nothing.
TEST_F(OutletReportPageTest, TheDemoCannotWriteTheDayCloseOpening) {
  signIn("demo@demo.test");
  open("day-close");
  QPushButton *button = find<QPushButton>("opening-cash");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(),
            cashText("Have a look around — saving is switched off in the demo."));
  button->click();
  settleEvents(10);
  EXPECT_FALSE(find<QLineEdit>("opening-cash-amount"));
  // The flow itself refuses too, before anything is sent.
  bool saved = true;
  // Calling the flow directly still opens its dialog. Saving then refuses with the demo text and
  // returns false before any PUT is sent.
  fireAndForget(dayCloseOpeningInto(&saved, screen, state.get()), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("opening-cash-amount") != nullptr; }));
  find<QLineEdit>("opening-cash-amount")->setText(QStringLiteral("10"));
  find<QPushButton>("opening-cash-save")->click();
  ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(messages.takeLast().toStdString(),
            cashText("Have a look around — saving is switched off in the demo.").toStdString());
  EXPECT_TRUE(openingPuts().empty());
}

} // namespace
} // namespace kordal
