// The deliveries screen by its element keys over a real state and the fake API: the
// dispatcher's table, figures, refusals and assignments against the request log, the rider's
// cards, steps and rejections, the scope race, two riders on one PC, and the lifecycle.

#include "features/deliveries/deliveries_screen.h"
#include "features/orders/orders_detail_screen.h"
#include "state/state_test_fixture.h"
#include "support/fake_api/fake_api_internal.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace kordal {
namespace {

using namespace std::chrono_literals;

// The riders list and the rider's own orders. Tests count requests to these paths and attach
// faults to them.
const std::string kRidersPath = "/api/tenant/riders";
const std::string kRiderOrdersPath = "/api/tenant/rider/orders";

// Demo ids after addDemoDeliveries: 1005 assigned (rider 4), 1006 picked up and paid (4), 1007
// on the way (6), 1008 delivered (4), 1009 rejected, 1010 an unknown state (6), 1011 no rider.
class DeliveriesScreenTest : public StateTest {
protected:
  // SetUp stops early if the base fixture failed, so the fake server is never touched in a broken
  // state. The demo deliveries go into the store before any sign-in, so the first refresh reads
  // them. The window is shown because find and the other helpers only accept visible widgets.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    server.withStore([](Json &store) { fake::FakeApi::addDemoDeliveries(store); });
    window.resize(1400, 900);
    window.show();
    MessageArea::of(&window);
  }
  // The screen holds a reference to *state, so it is deleted before the base fixture tears the
  // state down. Deleting a null screen does nothing.
  void TearDown() override {
    delete screen;
    StateTest::TearDown();
  }
  // Signs in and fetches the orders, as the app's refresh does.
  AuthSession as(const char *email) {
    // The session comes back to the caller, so a test can edit a copy and install it through
    // AppStateProbe.
    AuthSession session = signIn(email);
    await(state->refreshAll());
    return session;
  }
  // Any previous screen is deleted first, so only one screen's widgets live under the window. The
  // default reload of a minute keeps the timed reload from firing inside a test. Tests that
  // exercise the reload pass a short interval instead.
  DeliveriesScreen *open(std::chrono::milliseconds reload = 1min) {
    delete screen;
    screen = new DeliveriesScreen(*state, &window, reload);
    screen->resize(1400, 900);
    screen->show();
    loaded();
    return screen;
  }
  void loaded() {
    // Once loading is done, settleEvents(3) lets the rebuild's posted events and layout run before
    // the test reads widgets.
    EXPECT_TRUE(waitUntil([&] { return !screen->loading(); }));
    settleEvents(3);
  }
  // The shown widget of that key (replaced ones are hidden until they are deleted).
  template <typename T = QWidget> T *find(const QString &key) const {
    // Several widgets can share one object name while a rebuild is in progress. Taking the first
    // visible one skips the hidden leftovers. The result is null when no widget of that key is
    // shown.
    const QList<T *> all = window.findChildren<T *>(key);
    for (T *widget : all)
      if (widget->isVisible()) return widget;
    return nullptr;
  }
  template <typename T = QWidget> T *find(const char *key) const {
    return find<T>(QString::fromLatin1(key));
  }
  // Only visible buttons are collected, so buttons of a replaced table or card list are not
  // counted.
  QList<QAbstractButton *> buttonsStartingWith(const char *prefix) const {
    QList<QAbstractButton *> out;
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
      if (b->objectName().startsWith(QLatin1String(prefix)) && b->isVisible()) out << b;
    return out;
  }
  // The recorded POSTs to that path, oldest first. Tests index [0] or take back() to read a
  // particular send.
  std::vector<fake::RecordedRequest> posts(const std::string &path) const {
    return server.requestsTo("POST", path);
  }
  // Presses a button and waits until the screen's write has ended.
  void pressAndSettle(QAbstractButton *button) {
    // The ASSERT only leaves this helper. The click is followed by event processing, but not by a
    // wait for the write to end; writeEnded does that.
    ASSERT_NE(button, nullptr);
    button->click();
    settleEvents(5);
  }
  // The result is returned rather than asserted, so each caller decides whether a write that never
  // ends is fatal.
  bool writeEnded() {
    const bool ended = waitUntil([&] { return !screen->busy(); });
    settleEvents(5);
    return ended;
  }
  // Chooses an entry of the open rider picker.
  void choose(const char *key) {
    // The picker is built after the assign button's click, so the test waits for the entry to
    // appear. It then requires the assignment write to finish, so later checks see the refreshed
    // orders.
    ASSERT_TRUE(waitUntil([&] { return find<QToolButton>(key) != nullptr; })) << key;
    find<QToolButton>(key)->click();
    settleEvents(5);
    ASSERT_TRUE(writeEnded());
  }
  // The id is the object name after the 20-character prefix "delivery-rider-card-", so
  // "delivery-rider-card-1005" gives 1005. The ids are sorted, so comparisons ignore the card
  // order.
  QList<qint64> cardIds() const {
    QList<qint64> ids;
    for (QWidget *w : window.findChildren<QWidget *>())
      if (w->objectName().startsWith(QLatin1String("delivery-rider-card-")) && w->isVisible())
        ids << w->objectName().mid(20).toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  QString figure(const char *key) const {
    // The value label of a stat card, or an empty string while the card or its label is missing
    // during a rebuild. That lets waitForEqual poll it safely.
    QWidget *card = find(key);
    auto *value = card ? card->findChild<QLabel *>(QStringLiteral("stat-card-value")) : nullptr;
    return value ? value->text() : QString();
  }
  // The waiting figure's tone; none while the card is rebuilt.
  std::optional<StatusTone> waitingTone() const {
    auto *card = qobject_cast<StatCard *>(find("deliveries-figure-waiting"));
    return card ? std::optional<StatusTone>(card->tone()) : std::nullopt;
  }
  // The newest message bar, shown or still queued.
  QString lastMessage() const {
    // A new message may still be queued behind the one on screen. The last queued text is taken
    // first, and the current text only when the queue is empty.
    MessageArea *area = MessageArea::find(&window);
    if (!area) return {};
    const QStringList queued = area->queuedTexts();
    return queued.isEmpty() ? area->currentText() : queued.last();
  }
  void addOrder(Json order) {
    // The order goes straight into the fake store. It must be added before as() signs in, so that
    // the refresh fetches it.
    server.withStore([&](Json &store) { store["orders"].push_back(order); });
  }

  // The parent of every screen a test opens; find and the other helpers search under it. The
  // screen is owned by the fixture and deleted by open, by TearDown, or by the test itself.
  QWidget window;
  DeliveriesScreen *screen = nullptr;
};

// ---------------------------------------------------------------------------- dispatcher

TEST_F(DeliveriesScreenTest, TheDispatcherTableListsDeliveriesWithTheirBadgesAndFigures) {
  // The three added orders cover a badge for a state with no fixed label (2001), a rider without a
  // state (2002), and an order with no type (2003), which must stay out of every filter.
  addOrder({{"id", 2001},
            {"order_number", "ORD-2001"},
            {"order_type", "delivery"},
            {"status", "ready"},
            {"delivery_status", "out_for_pickup"},
            {"rider_id", 4},
            {"rider", {{"id", 4}, {"name", "Jamal Mia"}}},
            {"total", 100}});
  // A rider but no delivery state: unassigned for the filter, not waiting for a rider.
  addOrder({{"id", 2002},
            {"order_number", "ORD-2002"},
            {"order_type", "delivery"},
            {"status", "ready"},
            {"rider_id", 6},
            {"total", 100}});
  // No type: a dine-in order, never listed.
  addOrder({{"id", 2003},
            {"order_number", "ORD-2003"},
            {"status", "ready"},
            {"delivery_status", "assigned"},
            {"total", 100}});
  // The dispatcher's view comes from the admin account. riderView() being false confirms the table
  // is shown rather than the cards.
  as(fake::kAdminEmail);
  open();
  ASSERT_FALSE(screen->riderView());
  // For each filter: the ids the table keeps, the "count" figure, and the "waiting" figure. The
  // waiting figure counts rows without a rider; under "all" that is 2 of 10.
  const struct {
    const char *filter;
    QList<qint64> ids;
    const char *count;
    const char *waiting;
  } cases[] = {
      {"all", {1003, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 2001, 2002}, "10", "2"},
      {"unassigned", {1003, 1011, 2002}, "3", "1"},
      {"assigned", {1005}, "1", "0"},
      {"rejected", {1009}, "1", "1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.filter);
    // The filter is picked through the table, as a user would. The screen's own filter must follow
    // it.
    screen->table()->pickFilter(QStringLiteral("deliveryStatus"), QString::fromLatin1(c.filter));
    settleEvents(3);
    EXPECT_EQ(screen->filter(), QString::fromLatin1(c.filter));
    // The figures follow the filter once the table has taken it.
    const QString figures = QString::fromLatin1(c.count) + u'/' + QString::fromLatin1(c.waiting);
    // Both figures are polled together as "count/waiting", because they update only after the
    // table takes the filter. Reading them once could catch the previous filter's numbers.
    EXPECT_TRUE(waitForEqual(
        [&]() -> QString {
          return figure("deliveries-figure-count") + u'/' + figure("deliveries-figure-waiting");
        },
        figures));
    QList<qint64> ids;
    // The ids are sorted, since this test checks which rows are kept, not their order.
    for (const Json &row : screen->table()->logic().rows()) ids << orderId(row);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(figure("deliveries-figure-count"), QString::fromLatin1(c.count));
    EXPECT_EQ(figure("deliveries-figure-waiting"), QString::fromLatin1(c.waiting));
  }
  // The waiting figure's tone follows its value: muted under "assigned", where it is 0, and
  // warning under "all", where it is 2. The tone is polled because the card is rebuilt, and
  // waitingTone is empty while that happens.
  screen->table()->pickFilter(QStringLiteral("deliveryStatus"), QStringLiteral("assigned"));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return waitingTone(); }, StatusTone::muted));
  screen->table()->pickFilter(QStringLiteral("deliveryStatus"), QStringLiteral("all"));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return waitingTone(); }, StatusTone::warning));

  // The badges as the "Delivery" column reads them.
  const QList<AdminColumn> &columns = screen->table()->logic().columns();
  // The "Delivery" column is found by its key rather than by position, and the test stops if it is
  // missing.
  const auto column = std::find_if(columns.begin(), columns.end(), [](const AdminColumn &c) {
    return c.key == QLatin1String("deliveryStatus");
  });
  ASSERT_NE(column, columns.end());
  // Each expected badge is checked twice: the text the column gives for the row, and the tone of
  // the StatusBadge that its cell widget builds.
  const struct {
    qint64 id;
    const char *label;
    StatusTone tone;
  } badges[] = {{2001, "Out For Pickup", StatusTone::neutral},
                {2002, "No rider", StatusTone::muted},
                {1009, "Rider rejected", StatusTone::danger},
                {1007, "On the way", StatusTone::primary}};
  for (const auto &b : badges) {
    SCOPED_TRACE(b.id);
    // The row is dereferenced without a check; these four ids are in the "all" rows listed above.
    const Json row = *std::find_if(screen->table()->logic().rows().begin(),
                                   screen->table()->logic().rows().end(),
                                   [&](const Json &r) { return orderId(r) == b.id; });
    EXPECT_EQ(column->text(row), QString::fromLatin1(b.label));
    // cell() builds a fresh widget that has no parent here, so the unique_ptr deletes it after
    // each badge check.
    std::unique_ptr<QWidget> cell(column->cell(row));
    auto *badge = cell->findChild<StatusBadge *>(QStringLiteral("delivery-badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->tone(), b.tone);
  }
}

// At the smallest window, in both languages: every badge of the "Delivery" column is drawn
// whole, and order 1010's "returned_to_shop", a state the app has no name for, reads in the
// screen's language.
TEST_F(DeliveriesScreenTest, AtTheSmallestWindowDeliveryBadgesAreWholeInTheirLanguage) {
  // The same check runs in English and in Bengali. Order 1010's "returned_to_shop" has no fixed
  // label: it is title-cased in English and shown as a generic text in Bengali.
  as(fake::kAdminEmail);
  const struct {
    bool bengali;
    const char *unknown;
  } cases[] = {{false, "Returned To Shop"}, {true, "অজানা অবস্থা"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unknown);
    // The locale is toggled only when it differs from the case's language, so each case starts
    // from the language it needs. The screen is then reopened to build its texts in that language.
    if ((state->locale() == QStringLiteral("bn")) != c.bengali) await(state->toggleLocale());
    open();
    // 960×680 is the smallest window. Badges must fit at that width without elision.
    screen->resize(960, 680);
    const QList<AdminColumn> &columns = screen->table()->logic().columns();
    const auto column = std::find_if(columns.begin(), columns.end(), [](const AdminColumn &k) {
      return k.key == QLatin1String("deliveryStatus");
    });
    ASSERT_NE(column, columns.end());
    const auto &rows = screen->table()->logic().rows();
    const auto returned =
        std::find_if(rows.begin(), rows.end(), [](const Json &r) { return orderId(r) == 1010; });
    ASSERT_NE(returned, rows.end());
    EXPECT_EQ(column->text(*returned), QString::fromUtf8(c.unknown));

    // The badges once the table has laid out at 960 px.
    const auto badges = [&] {
      QList<StatusBadge *> shown;
      for (StatusBadge *badge :
           window.findChildren<StatusBadge *>(QStringLiteral("delivery-badge")))
        if (badge->isVisible()) shown << badge;
      return shown;
    };
    // The test waits until the table fits 960 px and every shown badge has a size. Before layout,
    // a zero-width badge would compare elided text.
    ASSERT_TRUE(waitUntil([&] {
      const QList<StatusBadge *> shown = badges();
      return !shown.isEmpty() && screen->table()->width() <= 960 &&
             std::all_of(shown.begin(), shown.end(),
                         [](StatusBadge *b) { return b->width() > 0 && b->height() > 0; });
    }));
    QStringList labels;
    for (StatusBadge *badge : badges()) {
      labels << badge->label();
      // If the shown label differs from the full label, the badge was elided. Its width is printed
      // to help diagnose the failure.
      EXPECT_EQ(badge->shownLabel(), badge->label()) << badge->width();
    }
    EXPECT_TRUE(labels.contains(QString::fromUtf8(c.unknown))) << labels.join(u'|').toStdString();
  }
}

// builds() counts table rebuilds. A state notification and going offline change nothing the table
// shows, so the count stays the same while the offline strip still appears. setFilter rebuilds
// synchronously, once.
TEST_F(DeliveriesScreenTest, AStateChangeThatChangesNothingShownBuildsNoTable) {
  as(fake::kAdminEmail);
  open();
  const int built = screen->builds();
  state->notifyChanged();
  goOffline();
  settleEvents(5);
  ASSERT_TRUE(waitUntil([&] { return find("deliveries-offline") != nullptr; }))
      << "the strip follows the connection";
  EXPECT_EQ(screen->builds(), built);
  screen->setFilter(QStringLiteral("assigned"));
  EXPECT_EQ(screen->builds(), built + 1);
}

// The demo flag is set on a copy of the admin session. Its refusal takes precedence even over
// 1008's closed-order refusal. Each session change is followed by open(), because the tooltips are
// set when the screen is built.
TEST_F(DeliveriesScreenTest, AssignRefusalsComeInOrderAsTooltips) {
  AuthSession admin = as(fake::kAdminEmail);
  AuthSession demo = admin;
  demo.demo = true;
  AppStateProbe(*state).setSession(demo);
  open();
  const QString demoText =
      QStringLiteral("The public demo cannot dispatch deliveries. Sign in to your own restaurant.");
  for (const char *key : {"delivery-assign-1011", "delivery-assign-1008"}) {
    auto *button = find<QToolButton>(key);
    ASSERT_NE(button, nullptr) << key;
    EXPECT_EQ(button->toolTip(), demoText) << "the demo's refusal comes first: " << key;
    EXPECT_FALSE(button->isEnabled());
  }
  AppStateProbe(*state).setSession(admin);
  open();
  auto *closed = find<QToolButton>("delivery-assign-1008");
  EXPECT_EQ(closed->toolTip(), QStringLiteral("A closed order cannot be reassigned."));
  EXPECT_FALSE(closed->isEnabled());
  // The local name shadows the fixture's open(), which is not called again in this test.
  auto *open = find<QToolButton>("delivery-assign-1011");
  EXPECT_EQ(open->toolTip(), QStringLiteral("Assign rider"));
  EXPECT_TRUE(open->isEnabled());
}

// The session is narrowed to a cashier with only orders.view. Requests are cleared before open(),
// so the riders count covers only this screen. The table still lists all eight demo deliveries,
// but it has no row actions and no assign buttons.
TEST_F(DeliveriesScreenTest, WithoutOrderEditsThereAreNoRidersAndNoActions) {
  AuthSession viewer = as(fake::kAdminEmail);
  viewer.userType = QStringLiteral("cashier");
  viewer.user.type = QStringLiteral("cashier");
  viewer.permissions = {QStringLiteral("orders.view")};
  AppStateProbe(*state).setSession(viewer);
  server.clearRequests();
  open();
  EXPECT_FALSE(screen->locked());
  EXPECT_EQ(requestCount("GET", kRidersPath), 0u);
  EXPECT_FALSE(bool(screen->table()->fields().rowActions));
  EXPECT_TRUE(buttonsStartingWith("delivery-assign-").isEmpty());
  EXPECT_EQ(screen->table()->logic().rows().size(), 8u) << "the list itself is shown";
}

// The two riders in the demo store are 4 and 6. Every pick sends a POST, even when it repeats the
// current rider. The success message names the rider from the riders list.
TEST_F(DeliveriesScreenTest, AssignmentsFollowTheRequestLog) {
  as(fake::kAdminEmail);
  open();
  ASSERT_EQ(screen->riders().size(), 2);
  const std::string path = "/api/tenant/orders/1011/assign-rider";

  // No rider yet: the picker marks "No rider assigned".
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  ASSERT_TRUE(waitUntil([&] { return find<QToolButton>("delivery-rider-none") != nullptr; }));
  EXPECT_TRUE(find<QToolButton>("delivery-rider-none")->isChecked());
  EXPECT_FALSE(find<QToolButton>("delivery-rider-6")->isChecked());
  choose("delivery-rider-6");
  ASSERT_EQ(posts(path).size(), 1u);
  EXPECT_EQ(posts(path)[0].json(), (Json{{"riderId", 6}}));
  EXPECT_EQ(lastMessage(), QStringLiteral("Rider assigned: Rafiq Ahmed"));
  // orderRowById reads the state's orders, so this checks that the write was followed by a
  // refresh.
  EXPECT_EQ(orderRiderId(*state->orderRowById(1011)), 6) << "the refresh brought the new rider";

  // The current rider again: shown selected, sent again.
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  ASSERT_TRUE(waitUntil([&] { return find<QToolButton>("delivery-rider-6") != nullptr; }));
  EXPECT_TRUE(find<QToolButton>("delivery-rider-6")->isChecked());
  EXPECT_FALSE(find<QToolButton>("delivery-rider-none")->isChecked());
  choose("delivery-rider-6");
  EXPECT_EQ(posts(path).size(), 2u);
  EXPECT_EQ(lastMessage(), QStringLiteral("Rider assigned: Rafiq Ahmed"));

  // Removing the rider sends null.
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  choose("delivery-rider-none");
  ASSERT_EQ(posts(path).size(), 3u);
  EXPECT_EQ(posts(path)[2].json(), (Json{{"riderId", nullptr}}));
  EXPECT_EQ(lastMessage(), QStringLiteral("Rider unassigned"));
  EXPECT_FALSE(orderRiderId(*state->orderRowById(1011)).has_value());

  // The name is looked up after the refresh: a rider no longer listed shows as the id.
  server.tenantRoute("GET", kRidersPath, [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"data", Json::array()}});
  });
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  choose("delivery-rider-4");
  EXPECT_EQ(lastMessage(), QStringLiteral("Rider assigned: 4"));
  EXPECT_TRUE(screen->riders().isEmpty());
}

// A one-time 400 ms delay holds the orders read of a refresh that is started but not awaited. The
// assignment lands during it, and the order must show rider 6 once both have ended.
TEST_F(DeliveriesScreenTest, AnAssignmentDuringARunningRefreshIsShownWhenItEnds) {
  as(fake::kAdminEmail);
  open();
  server.addFault("GET", "/api/tenant/orders", fake::Fault::delay(400, 1));
  fireAndForget(state->refreshAll(), QStringLiteral("test"));
  ASSERT_TRUE(state->refreshing());
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  choose("delivery-rider-6");
  EXPECT_EQ(orderRiderId(*state->orderRowById(1011)), 6)
      << "the list after the assignment, not the one the running refresh read";
  EXPECT_EQ(lastMessage(), QStringLiteral("Rider assigned: Rafiq Ahmed"));
}

TEST_F(DeliveriesScreenTest, AnIdOfZeroOrBelowSelectsNoRiderInThePicker) {
  // Order 2010's rider_id of 0 wins over its rider.id of 4, and 2011's riderId is -1. In both, "No
  // rider assigned" is the checked entry.
  addOrder({{"id", 2010},
            {"order_type", "delivery"},
            {"status", "ready"},
            {"rider_id", 0},
            {"rider", {{"id", 4}}}});
  addOrder({{"id", 2011}, {"order_type", "delivery"}, {"status", "ready"}, {"riderId", -1}});
  as(fake::kAdminEmail);
  open();
  for (const char *key : {"delivery-assign-2010", "delivery-assign-2011"}) {
    SCOPED_TRACE(key);
    pressAndSettle(find<QToolButton>(key));
    ASSERT_TRUE(waitUntil([&] { return find<QToolButton>("delivery-rider-none") != nullptr; }));
    EXPECT_TRUE(find<QToolButton>("delivery-rider-none")->isChecked());
    EXPECT_FALSE(find<QToolButton>("delivery-rider-4")->isChecked());
    // Escape dismisses the sheet; nothing is sent.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is sent straight to the picker sheet. Closing it must not send any assignment.
    QApplication::sendEvent(find("delivery-rider-picker"), &escape);
    settleEvents(5);
  }
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/orders/2010/assign-rider").empty());
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/orders/2011/assign-rider").empty());
}

TEST_F(DeliveriesScreenTest, OfflineAnAssignmentShowsTheRefusalAndSendsNothing) {
  as(fake::kAdminEmail);
  open();
  // Requests are cleared after going offline, and the screen is reopened. The riders then come
  // from the saved copy without a GET. Picking a rider shows the server-only refusal and sends no
  // POST.
  goOffline();
  server.clearRequests();
  open();
  EXPECT_EQ(requestCount("GET", kRidersPath), 0u);
  ASSERT_NE(find("deliveries-offline"), nullptr);
  EXPECT_EQ(screen->riders().size(), 2) << "the riders come from the saved copy";
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  choose("delivery-rider-4");
  EXPECT_EQ(lastMessage(),
            QStringLiteral("This change is written straight to the server and is not saved on "
                           "this device, so it needs an internet connection. Sales and payments "
                           "are the ones that keep working offline."));
  EXPECT_TRUE(posts("/api/tenant/orders/1011/assign-rider").empty());
}

TEST_F(DeliveriesScreenTest, ARunningAssignmentDisablesEveryAssignButton) {
  as(fake::kAdminEmail);
  open();
  // A one-time 400 ms delay keeps the assignment running long enough to inspect the buttons. The
  // rider entry is clicked directly, because choose() would wait for the write to end.
  server.addFault("POST", "/api/tenant/orders/{id}/assign-rider", fake::Fault::delay(400, 1));
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  ASSERT_TRUE(waitUntil([&] { return find<QToolButton>("delivery-rider-4") != nullptr; }));
  find<QToolButton>("delivery-rider-4")->click();
  ASSERT_TRUE(waitUntil([&] { return screen->busy(); }));
  const QList<QAbstractButton *> buttons = buttonsStartingWith("delivery-assign-");
  // At least five assign buttons are shown. All of them are disabled during the write, including
  // those of other orders. After the write, only the closed order 1008 stays disabled.
  ASSERT_GE(buttons.size(), 5);
  for (QAbstractButton *button : buttons)
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  ASSERT_TRUE(writeEnded());
  EXPECT_TRUE(find<QToolButton>("delivery-assign-1011")->isEnabled());
  EXPECT_FALSE(find<QToolButton>("delivery-assign-1008")->isEnabled()) << "closed stays closed";
}

TEST_F(DeliveriesScreenTest, ARowTapOpensTheOrderDetail) {
  as(fake::kAdminEmail);
  delete screen;
  // The screen is built here without the fixture window and handed to a Navigator, so that a row
  // tap can push the order detail page.
  screen = new DeliveriesScreen(*state);
  Navigator navigator(screen, &window);
  navigator.resize(1400, 900);
  navigator.show();
  loaded();
  const Json row =
      *std::find_if(screen->table()->logic().rows().begin(), screen->table()->logic().rows().end(),
                    [](const Json &r) { return orderId(r) == 1007; });
  screen->table()->fields().onRowTap(row);
  ASSERT_TRUE(waitUntil([&] { return navigator.pages().size() == 1; }));
  auto *detail = qobject_cast<OrderDetailScreen *>(navigator.currentPage());
  ASSERT_NE(detail, nullptr);
  navigator.pop();
  settleEvents(5);
  // Without this, TearDown would delete a screen the navigator has already deleted when it goes
  // out of scope.
  screen = nullptr; // the navigator owns it
}

// ---------------------------------------------------------------------------- rider

TEST_F(DeliveriesScreenTest, ARiderMovesADeliveryOneStepAtATimeUntilItIsHistory) {
  // Rider 4's active cards are 1003, 1005 and 1006; the delivered 1008 is not among them. Order
  // 1003 has no delivery state, so it shows "Assigned" and offers the first step.
  as(fake::kRiderEmail);
  open();
  ASSERT_TRUE(screen->riderView());
  EXPECT_EQ(cardIds(), (QList<qint64>{1003, 1005, 1006}));
  // No delivery state reads "Assigned" and offers "Picked up".
  auto *card1003 = find("delivery-rider-card-1003");
  EXPECT_EQ(card1003->findChild<StatusBadge *>(QStringLiteral("delivery-state-badge"))->label(),
            QStringLiteral("Assigned"));
  EXPECT_EQ(find<QAbstractButton>("delivery-advance-1003")->text(), QStringLiteral("Picked up"));
  EXPECT_EQ(find<QAbstractButton>("delivery-advance-1006")->text(), QStringLiteral("On the way"));

  const std::string path = "/api/tenant/rider/orders/1005/delivery-status";
  const struct {
    const char *label;
    const char *sent;
  } steps[] = {
      {"Picked up", "picked_up"}, {"On the way", "on_the_way"}, {"Delivered", "delivered"}};
  // Each press on 1005 sends exactly the next state, and the button then relabels to the following
  // step. The three steps give three POSTs, and the order leaves the active list once it is
  // delivered.
  for (const auto &step : steps) {
    SCOPED_TRACE(step.sent);
    auto *advance = find<QAbstractButton>("delivery-advance-1005");
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(advance->text(), QString::fromLatin1(step.label));
    pressAndSettle(advance);
    ASSERT_TRUE(writeEnded());
    EXPECT_EQ(posts(path).back().json(), (Json{{"status", step.sent}}));
    EXPECT_EQ(lastMessage(), QString::fromLatin1(step.label) + QStringLiteral(" · #ORD-1005"));
  }
  EXPECT_EQ(posts(path).size(), 3u);
  EXPECT_EQ(cardIds(), (QList<qint64>{1003, 1006})) << "a delivered order leaves Active";

  // setScope triggers a new load, so the test waits for loading to end. History cards carry no
  // action buttons, and the history toggle shows as checked.
  screen->setScope(QStringLiteral("history"));
  loaded();
  EXPECT_EQ(cardIds(), (QList<qint64>{1005, 1008}));
  EXPECT_TRUE(buttonsStartingWith("delivery-advance-").isEmpty());
  EXPECT_TRUE(buttonsStartingWith("delivery-reject-").isEmpty());
  EXPECT_TRUE(find<QAbstractButton>("deliveries-scope-history")->isChecked());
}

TEST_F(DeliveriesScreenTest, ARiderCardShowsSixDishesAndWhatToCollect) {
  Json nine = Json::array();
  for (int i = 1; i <= 9; ++i)
    nine.push_back({{"quantity", i}, {"name", "Dish " + std::to_string(i)}});
  // The total of 100.005 with nothing paid gives "Collect: ৳100.01", rounded to two places. The
  // notes are trimmed of spaces. "on_the_way" offers "Delivered".
  addOrder({{"id", 2020},
            {"order_number", "ORD-2020"},
            {"order_type", "delivery"},
            {"status", "ready"},
            {"rider_id", 4},
            {"delivery_status", "on_the_way"},
            {"items", nine},
            {"total", 100.005},
            {"payment_status", "unpaid"},
            {"notes", "  Flat 4B  "},
            {"customer_phone", "01911000099"}});
  // A partial payment collects the rest: 250.5 − 100.25 = 150.25. The "rejected" state leaves no
  // next step, so only the reject button is shown.
  addOrder({{"id", 2021},
            {"order_number", "ORD-2021"},
            {"order_type", "delivery"},
            {"status", "ready"},
            {"rider_id", 4},
            {"delivery_status", "rejected"},
            {"total", 250.5},
            {"paid_amount", 100.25},
            {"payment_status", "partial"}});
  as(fake::kRiderEmail);
  open();
  auto *card = find("delivery-rider-card-2020");
  ASSERT_NE(card, nullptr);
  QStringList items;
  for (ElidedLabel *line : card->findChildren<ElidedLabel *>(QStringLiteral("delivery-item")))
    items << line->text();
  EXPECT_EQ(items, (QStringList{"1 × Dish 1", "2 × Dish 2", "3 × Dish 3", "4 × Dish 4",
                                "5 × Dish 5", "6 × Dish 6"}));
  EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("delivery-collect"))->text(),
            QStringLiteral("Collect: ৳100.01"));
  EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("delivery-notes"))->text(),
            QStringLiteral("Flat 4B"));
  EXPECT_EQ(find<QAbstractButton>("delivery-advance-2020")->text(), QStringLiteral("Delivered"));
  // Rejected yet still listed: only "Reject".
  EXPECT_EQ(find("delivery-advance-2021"), nullptr);
  EXPECT_NE(find("delivery-reject-2021"), nullptr);
  EXPECT_EQ(find("delivery-rider-card-2021")
                ->findChild<QLabel *>(QStringLiteral("delivery-collect"))
                ->text(),
            QStringLiteral("Collect: ৳150.25"));
  // Paid: nothing to collect.
  EXPECT_EQ(
      find("delivery-rider-card-1006")->findChild<QLabel *>(QStringLiteral("delivery-collect")),
      nullptr);
}

TEST_F(DeliveriesScreenTest, ARunningStepDisablesEveryRiderButton) {
  as(fake::kRiderEmail);
  open();
  // A one-time delay holds the step. The six buttons are the advance and reject buttons of 1003,
  // 1005 and 1006; all of them are disabled while the step runs, and they come back afterwards.
  server.addFault("POST", "/api/tenant/rider/orders/{id}/delivery-status",
                  fake::Fault::delay(400, 1));
  find<QAbstractButton>("delivery-advance-1006")->click();
  ASSERT_TRUE(waitUntil([&] { return screen->busy(); }));
  QList<QAbstractButton *> buttons = buttonsStartingWith("delivery-advance-");
  buttons << buttonsStartingWith("delivery-reject-");
  ASSERT_EQ(buttons.size(), 6);
  for (QAbstractButton *button : buttons)
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  ASSERT_TRUE(writeEnded());
  EXPECT_TRUE(find<QAbstractButton>("delivery-reject-1003")->isEnabled());
}

// The fake server itself is checked, through the state's mutation path. It answers 422 when a step
// is skipped or goes backwards on 1005, and 404 for a delivery of another rider. It refuses a
// rider on closed order 1008.
TEST_F(DeliveriesScreenTest, TheFakeRefusesWhatTheServerRefuses) {
  as(fake::kRiderEmail);
  const struct {
    const char *path;
    Json body;
    int status;
  } cases[] = {
      // One step at a time: 1005 is assigned.
      {"/api/tenant/rider/orders/1005/delivery-status", Json{{"status", "delivered"}}, 422},
      {"/api/tenant/rider/orders/1005/delivery-status", Json{{"status", "assigned"}}, 422},
      // Another rider's delivery.
      {"/api/tenant/rider/orders/1007/delivery-status", Json{{"status", "delivered"}}, 404},
      {"/api/tenant/rider/orders/1007/reject", Json::object(), 404},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    try {
      await(state->sendMutation(QString::fromLatin1(c.path), c.body, QStringLiteral("POST"),
                                OperationKey()));
      ADD_FAILURE() << "accepted";
    } catch (const ApiFailure &failure) {
      EXPECT_EQ(failure.statusCode(), c.status);
    }
  }
  as(fake::kAdminEmail);
  try {
    await(state->sendMutation(QStringLiteral("/api/tenant/orders/1008/assign-rider"),
                              Json{{"riderId", 4}}, QStringLiteral("POST"), OperationKey()));
    ADD_FAILURE() << "a closed order took a rider";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.message(), QStringLiteral("A closed order cannot be reassigned."));
  }
  // With ridersBareList set, the fake answers a bare array instead of a data wrapper. riderOptions
  // must read it into the same two riders.
  server.withStore([](Json &store) { store["ridersBareList"] = true; });
  const Json riders =
      await(state->cachedRead(QStringLiteral("riders"), QString::fromStdString(kRidersPath)));
  ASSERT_TRUE(riders.is_array());
  EXPECT_EQ(
      riderOptions(riders),
      (QList<RiderOption>{{4, QStringLiteral("Jamal Mia"), QStringLiteral("01711000004"), 3},
                          {6, QStringLiteral("Rafiq Ahmed"), QStringLiteral("01711000006"), 2}}));
}

TEST_F(DeliveriesScreenTest, ARejectionSendsTheTrimmedReasonOrNothing) {
  as(fake::kRiderEmail);
  open();
  // The helper opens the reject dialog and types the reason. It then closes the dialog with a
  // given button, or with Escape when closeKey is null, and waits for both the write and the
  // dialog to end. Each opening must start with an empty field.
  const auto rejectWith = [&](qint64 id, const QString &reason, const char *closeKey) {
    pressAndSettle(find<QAbstractButton>(QStringLiteral("delivery-reject-") + QString::number(id)));
    EXPECT_TRUE(
        waitUntil([&] { return find<QPlainTextEdit>("delivery-reject-reason") != nullptr; }));
    auto *field = find<QPlainTextEdit>("delivery-reject-reason");
    EXPECT_TRUE(field->toPlainText().isEmpty()) << "a fresh field each time";
    field->setPlainText(reason);
    if (closeKey) {
      find<QAbstractButton>(closeKey)->click();
    } else {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(find("delivery-reject-dialog"), &escape);
    }
    settleEvents(5);
    EXPECT_TRUE(writeEnded());
    EXPECT_TRUE(waitUntil([&] { return find("delivery-reject-dialog") == nullptr; }));
  };
  rejectWith(1005, QStringLiteral("late"), "delivery-reject-cancel");
  rejectWith(1005, QStringLiteral("late"), nullptr);
  EXPECT_TRUE(posts("/api/tenant/rider/orders/1005/reject").empty()) << "dismissed: nothing sent";
  // A reason of only spaces is still sent, but as {} without a reason key. The later " late " is
  // sent trimmed.
  rejectWith(1005, QStringLiteral("   "), "delivery-reject-confirm");
  ASSERT_EQ(posts("/api/tenant/rider/orders/1005/reject").size(), 1u);
  EXPECT_EQ(posts("/api/tenant/rider/orders/1005/reject")[0].json(), Json::object());
  EXPECT_EQ(lastMessage(), QStringLiteral("Delivery rejected"));
  rejectWith(1006, QStringLiteral(" late "), "delivery-reject-confirm");
  EXPECT_EQ(posts("/api/tenant/rider/orders/1006/reject")[0].json(), (Json{{"reason", "late"}}));
  EXPECT_EQ(cardIds(), (QList<qint64>{1003})) << "rejected deliveries leave the rider";
  // The store copy confirms that the fake recorded the rejection and its trimmed reason on order
  // 1006.
  const Json store = server.storeCopy();
  const Json &rejected = *fake::detail::rowById(store["orders"], 1006);
  EXPECT_EQ(rejected["delivery_status"], "rejected");
  EXPECT_EQ(rejected["reject_reason"], "late");
}

TEST_F(DeliveriesScreenTest, OfflineARiderStepIsRefusedWithTheDeliveryText) {
  as(fake::kRiderEmail);
  open();
  goOffline();
  settleEvents(3);
  ASSERT_TRUE(waitUntil([&] { return find("deliveries-offline") != nullptr; }));
  // Offline, an advance is refused with the text specific to delivery steps. A rejection gets the
  // general server-only text. No POST of either kind reaches the server.
  pressAndSettle(find<QAbstractButton>("delivery-advance-1005"));
  ASSERT_TRUE(writeEnded());
  EXPECT_EQ(lastMessage(),
            QStringLiteral("Each delivery step is stamped by the server clock, so one saved here "
                           "would land out of order in the delivery history — this one needs an "
                           "internet connection."));
  pressAndSettle(find<QAbstractButton>("delivery-reject-1005"));
  ASSERT_TRUE(waitUntil([&] { return find("delivery-reject-confirm") != nullptr; }));
  find<QAbstractButton>("delivery-reject-confirm")->click();
  settleEvents(5);
  ASSERT_TRUE(writeEnded());
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("This change is written straight")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/rider/orders/1005/delivery-status").empty());
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/rider/orders/1005/reject").empty());
}

TEST_F(DeliveriesScreenTest, ALateAnswerOfTheOldScopeNeverReplacesTheNewOne) {
  as(fake::kRiderEmail);
  open();
  ASSERT_EQ(cardIds(), (QList<qint64>{1003, 1005, 1006}));
  // The fake holds the answer to the active read. The refresh starts it, and the switch to history
  // finishes first; then the hold is released.
  server.withStore([](Json &store) { store["riderOrdersHold"] = "active"; });
  server.clearRequests();
  find<QAbstractButton>("deliveries-refresh")->click();
  ASSERT_TRUE(server.waitForRequests(1, 3000)) << "the active read is held";
  find<QAbstractButton>("deliveries-scope-history")->click();
  ASSERT_TRUE(waitUntil([&] { return cardIds() == QList<qint64>{1008}; }));
  // The held active answer lands after the history one.
  server.withStore([](Json &store) { store.erase("riderOrdersHold"); });
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  // The wait of 300 ms gives the late active answer time to arrive. The history scope, its single
  // card and its absence of buttons must survive it.
  QEventLoop wait;
  QTimer::singleShot(300, &wait, &QEventLoop::quit);
  wait.exec();
  settleEvents(5);
  EXPECT_EQ(screen->scope(), QStringLiteral("history"));
  EXPECT_EQ(cardIds(), (QList<qint64>{1008}));
  EXPECT_TRUE(buttonsStartingWith("delivery-advance-").isEmpty());
  EXPECT_TRUE(buttonsStartingWith("delivery-reject-").isEmpty());
}

TEST_F(DeliveriesScreenTest, TwoRidersOnOnePcNeverSeeEachOthersSavedCards) {
  as(fake::kRiderEmail);
  // startSync runs while the first rider is signed in, so that rider's cards can be saved on the
  // device. The second rider then opens the screen offline and must see none of them.
  startSync();
  open();
  ASSERT_EQ(cardIds(), (QList<qint64>{1003, 1005, 1006}));
  delete screen;
  screen = nullptr;
  await(state->logout());
  signIn(fake::kSecondRiderEmail);
  goOffline();
  open();
  EXPECT_TRUE(cardIds().isEmpty());
  ASSERT_NE(find<QLabel>("deliveries-empty"), nullptr);
  EXPECT_EQ(find<QLabel>("deliveries-empty")->text(), QStringLiteral("No deliveries right now"));
  // Never loaded for this scope offline: the empty text there too.
  screen->setScope(QStringLiteral("history"));
  loaded();
  EXPECT_EQ(find<QLabel>("deliveries-empty-message")->text(),
            QStringLiteral("Deliveries you complete will show up here."));
}

// ---------------------------------------------------------------------------- lifecycle

TEST_F(DeliveriesScreenTest, TheSilentReloadNeverShowsLoadingOrAnError) {
  as(fake::kRiderEmail);
  // The reload runs every 60 ms against a 500 answer. The test waits for at least three reads and
  // records whether loading ever showed. The silent reload must raise no loading state, no error
  // and no error panel, and the last cards must stay.
  open(60ms);
  server.addFault("GET", kRiderOrdersPath,
                  fake::Fault::answer(500, R"({"message":"Rider list down"})"));
  server.clearRequests();
  bool sawLoading = false;
  ASSERT_TRUE(waitUntil([&] {
    sawLoading = sawLoading || screen->loading();
    return requestCount("GET", kRiderOrdersPath) >= 3;
  }));
  settleEvents(5);
  EXPECT_FALSE(sawLoading);
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_EQ(find("deliveries-error"), nullptr);
  EXPECT_EQ(cardIds(), (QList<qint64>{1003, 1005, 1006}));
}

TEST_F(DeliveriesScreenTest, AFailedLoadShowsTheErrorAboveTheLastCards) {
  as(fake::kRiderEmail);
  open();
  // The 500 answer is given once, to the refresh that the button starts. The panel shows the
  // server's message and sits above the cards that remain. Retry reloads and removes the panel.
  server.addFault("GET", kRiderOrdersPath,
                  fake::Fault::answer(500, R"({"message":"Rider list down"})", 1));
  find<QAbstractButton>("deliveries-refresh")->click();
  loaded();
  ASSERT_TRUE(waitUntil([&] { return find("deliveries-error") != nullptr; }));
  settleEvents(3);
  auto *panel = find<DataError>("deliveries-error");
  EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("Rider list down"));
  EXPECT_EQ(cardIds(), (QList<qint64>{1003, 1005, 1006})) << "the previous cards stay";
  QWidget *cards = find("deliveries-cards");
  EXPECT_LT(panel->mapTo(&window, QPoint(0, 0)).y(), cards->mapTo(&window, QPoint(0, 0)).y());
  // Retry clears it.
  panel->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return find("deliveries-error") == nullptr; }));
}

TEST_F(DeliveriesScreenTest, TheOrdersWatchLastsAsLongAsTheDispatcherScreen) {
  // orderWatchers counts the subscriptions to order updates. The dispatcher screen holds one while
  // it exists and releases it when deleted; the rider screen takes none.
  as(fake::kAdminEmail);
  EXPECT_EQ(state->orderWatchers(), 0);
  open();
  EXPECT_EQ(state->orderWatchers(), 1);
  delete screen;
  screen = nullptr;
  EXPECT_EQ(state->orderWatchers(), 0);
  as(fake::kRiderEmail);
  open();
  EXPECT_EQ(state->orderWatchers(), 0) << "riders keep no orders watch";
}

TEST_F(DeliveriesScreenTest, WhoReachesTheScreen) {
  // A rider with no permissions still gets the rider view and its scope switch.
  AuthSession rider = as(fake::kRiderEmail);
  rider.permissions.clear();
  AppStateProbe(*state).setSession(rider);
  open();
  EXPECT_FALSE(screen->locked());
  EXPECT_TRUE(screen->riderView()) << "a rider without orders.view gets the rider view";
  EXPECT_NE(find("deliveries-scope"), nullptr);

  // A cashier without orders.view is locked out. The screen shows the permission text and builds
  // no table.
  AuthSession cashier = signIn(fake::kCashierEmail);
  cashier.permissions.removeAll(QStringLiteral("orders.view"));
  AppStateProbe(*state).setSession(cashier);
  delete screen;
  screen = new DeliveriesScreen(*state, &window);
  screen->show();
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return screen->locked(); }));
  ASSERT_NE(find<QLabel>("deliveries-locked"), nullptr);
  EXPECT_EQ(find<QLabel>("deliveries-locked")->text(),
            QStringLiteral("You do not have permission to see orders. Ask an admin for the "
                           "\"orders.view\" permission."));
  EXPECT_EQ(find("deliveries-table"), nullptr);
}

// ---------------------------------------------------------------------------- end to end

TEST_F(DeliveriesScreenTest, ADispatcherAssignsAndTheRiderDelivers) {
  // The dispatcher assigns 1011 to rider 4. The screen is deleted before the session changes, so
  // it does not react to the rider's sign-in.
  as(fake::kAdminEmail);
  open();
  pressAndSettle(find<QToolButton>("delivery-assign-1011"));
  choose("delivery-rider-4");
  delete screen;
  screen = nullptr;

  as(fake::kRiderEmail);
  open();
  ASSERT_TRUE(cardIds().contains(1011));
  // Three advances take 1011 through picked_up, on_the_way and delivered. Each one waits for its
  // write, because the next step needs the previous state.
  for (int step = 0; step < 3; ++step) {
    pressAndSettle(find<QAbstractButton>("delivery-advance-1011"));
    ASSERT_TRUE(writeEnded());
  }
  EXPECT_FALSE(cardIds().contains(1011));
  delete screen;
  screen = nullptr;

  as(fake::kAdminEmail);
  open();
  // Back as dispatcher, the "delivered" filter must list 1011. That confirms the rider's steps
  // reached the order the dispatcher reads.
  screen->table()->pickFilter(QStringLiteral("deliveryStatus"), QStringLiteral("delivered"));
  settleEvents(3);
  QList<qint64> delivered;
  for (const Json &row : screen->table()->logic().rows()) delivered << orderId(row);
  EXPECT_TRUE(delivered.contains(1011));
}

} // namespace
} // namespace kordal
