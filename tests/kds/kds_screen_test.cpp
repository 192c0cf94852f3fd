// The kitchen and customer displays by their element keys over a real state and the fake
// API: the lock, stations, columns, the error panel, advance texts and the one-advance rule,
// chimes, full screen, and the ages and clocks under Asia/Dhaka.

#include "core/clock.h"
#include "features/kds/kds_cds_screen.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_screen.h"
#include "features/kds/kds_ticket.h"
#include "platform/alert_sound.h"
#include "platform/window_control.h"
#include "state/state_test_fixture.h"
#include "support/fake_api/fake_api_internal.h"
#include "ui/ui_messages.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace kordal {
namespace {

const std::string kScreenKdsPath = "/api/tenant/kds/orders";
const std::string kCdsPath = "/api/tenant/cds/orders";

class KdsScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window.resize(1400, 900);
    window.show();
    QObject::connect(MessageArea::of(&window), &MessageArea::messageShown,
                     [this](const QString &t) { messages << t; });
  }
  void TearDown() override {
    delete kds;
    delete cds;
    StateTest::TearDown();
  }
  void asUser(QStringList permissions, bool demo = false) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    session.demo = demo;
    AppStateProbe(*state).setSession(session);
  }
  KdsScreen *openKds() {
    kds = new KdsScreen(*state, &window);
    kds->resize(1400, 900);
    kds->show();
    return kds;
  }
  CdsScreen *openCds() {
    cds = new CdsScreen(*state, &window);
    cds->resize(1400, 900);
    cds->show();
    return cds;
  }
  // The read ended and the widgets it added are shown (a layout shows them on the next turn).
  bool loaded(DisplayBoard *board, int generation = 1) {
    const bool ended =
        waitUntil([&] { return board->generation() >= generation && !board->busy(); });
    settleEvents(3);
    return ended;
  }
  KdsTicket *ticket(qint64 id) {
    for (KdsTicket *t : kds->tickets())
      if (t->orderId() == id) return t;
    return nullptr;
  }
  QList<qint64> ticketIds() {
    QList<qint64> ids;
    for (KdsTicket *t : kds->tickets()) ids << t->orderId();
    return ids;
  }
  template <typename T = QWidget> T *shown(QWidget *root, const QString &key) {
    for (T *w : root->findChildren<T *>(key))
      if (w->isVisibleTo(root)) return w;
    return nullptr;
  }
  void answer(const std::string &path, const Json &rows, int times = -1) {
    server.addFault("GET", path, fake::Fault::answer(200, dumpJson(Json{{"data", rows}}), times));
  }

  AuthSession admin;
  QWidget window;
  QStringList messages;
  QPointer<KdsScreen> kds;
  QPointer<CdsScreen> cds;
  CountingAlertSound sound;
};

TEST_F(KdsScreenTest, WithoutOrdersViewTheBoardIsLockedAndReadsNothing) {
  asUser({"orders.create"});
  openKds();
  settleEvents(10);
  auto *message = kds->findChild<QLabel *>(QStringLiteral("board-locked"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("You do not have permission to see orders. Ask an "
                                            "admin for the \"orders.view\" permission."));
  EXPECT_EQ(requestCount("GET", kScreenKdsPath), 0u);
  EXPECT_EQ(kds->board()->timer(), nullptr);
  openCds();
  settleEvents(10);
  EXPECT_NE(cds->findChild<QLabel *>(QStringLiteral("board-locked")), nullptr);
  EXPECT_EQ(requestCount("GET", kScreenKdsPath) + requestCount("GET", kCdsPath), 0u);
}

TEST_F(KdsScreenTest, AStationFiltersLinesAndOrdersWhileOthersStillChime) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_EQ(ticketIds(), (QList<qint64>{1002, 1004, 1003}));
  EXPECT_EQ(sound.count(), 0) << "the first read never chimes";
  ASSERT_TRUE(waitUntil([&] { return shown(kds, QStringLiteral("kds-station")) != nullptr; }));
  kds->setStation(2);
  EXPECT_EQ(ticketIds(), QList<qint64>{1004}) << "only 1004 has a Tea & drinks line";
  ASSERT_NE(ticket(1004), nullptr);
  EXPECT_EQ(ticket(1004)->findChildren<QWidget *>(QRegularExpression("^kds-station-badge-")).size(),
            1);
  EXPECT_EQ(kds->findChild<QLabel *>(QStringLiteral("kds-status-line"))->text().left(15),
            QStringLiteral("1 active orders"));
  // A new order with kitchen lines only.
  server.withStore([](Json &store) {
    fake::detail::createOrder(
        store,
        Json::parse(R"({"items": [{"menuItemId": 105, "quantity": 2}], "orderType": "takeaway",
                        "status": "pending", "paymentStatus": "unpaid", "branchId": 1})"),
        "", "2025-06-01T14:00:00.000000Z");
  });
  const int generation = kds->board()->generation();
  await(kds->board()->refresh(true));
  ASSERT_GT(kds->board()->generation(), generation);
  EXPECT_EQ(sound.count(), 1) << "new orders of every station chime";
  EXPECT_EQ(ticketIds(), QList<qint64>{1004});
  kds->setStation(std::nullopt);
  EXPECT_EQ(ticketIds().size(), 4);
}

TEST_F(KdsScreenTest, NoStatusIsNewAndReadyCountsInNoColumn) {
  answer(kScreenKdsPath, Json::parse(R"([{"id": 1, "order_number": 11, "items": []},
                                   {"id": 2, "order_number": 12, "status": "ready"},
                                   {"id": 3, "order_number": 13, "status": "preparing"}])"));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_EQ(ticketIds(), (QList<qint64>{1, 3}));
  EXPECT_EQ(kds->findChild<QLabel *>(QStringLiteral("kds-status-line"))->text().left(15),
            QStringLiteral("3 active orders"));
  auto *fresh = shown(kds, QStringLiteral("kds-column-box-new"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->findChild<KdsTicket *>(QStringLiteral("kds-ticket-1")), nullptr);
  EXPECT_EQ(ticket(1)->advanceButton()->text(), QStringLiteral("Start preparing"));
  EXPECT_EQ(ticket(3)->advanceButton()->text(), QStringLiteral("Mark ready"));
}

TEST_F(KdsScreenTest, TheErrorPanelShowsOnlyWithoutTickets) {
  server.addFault("GET", kScreenKdsPath, fake::Fault::answer(500, R"({"message":"Down"})", 1));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_NE(shown(kds, QStringLiteral("kds-error")), nullptr);
  EXPECT_TRUE(kds->tickets().isEmpty());
  await(kds->board()->refresh());
  EXPECT_EQ(kds->tickets().size(), 3);
  server.addFault("GET", kScreenKdsPath, fake::Fault::answer(500, R"({"message":"Down"})", 1));
  await(kds->board()->refresh(true));
  EXPECT_EQ(kds->board()->error(), QStringLiteral("Down"));
  settleEvents(3);
  EXPECT_EQ(shown(kds, QStringLiteral("kds-error")), nullptr);
  EXPECT_EQ(kds->tickets().size(), 3) << "the last tickets stay";
}

TEST_F(KdsScreenTest, BlockTextsFollowTheDemoAndThePermission) {
  AuthSession demo = admin;
  demo.demo = true;
  AppStateProbe(*state).setSession(demo);
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_EQ(kds->_advanceBlock(1004), std::nullopt) << "the demo may advance tickets";
  EXPECT_TRUE(ticket(1004)->advanceButton()->isEnabled());
  delete kds;
  asUser({"orders.view"});
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  const QString refusal = QStringLiteral("You do not have permission to change an order. Ask an "
                                         "admin for the \"orders.edit\" permission.");
  EXPECT_EQ(kds->_advanceBlock(1004), refusal);
  EXPECT_EQ(ticket(1004)->advanceButton()->text(), refusal);
  EXPECT_FALSE(ticket(1004)->advanceButton()->isEnabled());
}

TEST_F(KdsScreenTest, AnAdvanceMovesTheTicketAndSaysSo) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  ticket(1004)->advanceButton()->click();
  ASSERT_TRUE(waitUntil([&] {
    return messages.contains(QStringLiteral("Started preparing · #1004"));
  })) << messages.join(u'|').toStdString();
  ASSERT_NE(ticket(1004), nullptr);
  EXPECT_EQ(ticket(1004)->advanceButton()->text(), QStringLiteral("Mark ready"));
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/orders/1004/update-status").at(0).json(),
            Json({{"status", "preparing"}}));
  ticket(1004)->advanceButton()->click();
  ASSERT_TRUE(waitUntil([&] { return messages.contains(QStringLiteral("Order ready · #1004")); }));
  EXPECT_EQ(ticket(1004), nullptr) << "a ready order leaves the kitchen list";
  openCds();
  ASSERT_TRUE(loaded(cds->readyBoard()));
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-ready-1004")), nullptr);
}

TEST_F(KdsScreenTest, ASecondAdvanceStaysDisabledUntilItsOwnAnswer) {
  server.addFault("POST", "/api/tenant/orders/1002/update-status", fake::Fault::delay(300, 1));
  server.addFault("POST", "/api/tenant/orders/1004/update-status", fake::Fault::delay(1200, 1));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  ticket(1002)->advanceButton()->click();
  EXPECT_FALSE(ticket(1002)->advanceButton()->isEnabled());
  ticket(1004)->advanceButton()->click();
  EXPECT_EQ(kds->advancingId(), 1004);
  EXPECT_TRUE(ticket(1002)->advanceButton()->isEnabled()) << "only one advance is tracked";
  ASSERT_TRUE(
      waitUntil([&] { return messages.contains(QStringLiteral("Started preparing · #1002")); }));
  EXPECT_EQ(kds->advancingId(), 1004);
  ASSERT_NE(ticket(1004), nullptr);
  EXPECT_FALSE(ticket(1004)->advanceButton()->isEnabled())
      << "the first answer must not re-enable the ticket whose request runs";
  ASSERT_TRUE(
      waitUntil([&] { return messages.contains(QStringLiteral("Started preparing · #1004")); }));
  EXPECT_EQ(kds->advancingId(), std::nullopt);
  EXPECT_TRUE(ticket(1004)->advanceButton()->isEnabled());
}

TEST_F(KdsScreenTest, TheCustomerBoardTakesEachListItsOwnStatus) {
  answer(kCdsPath, Json::parse(R"([{"id": 1, "order_number": 21, "status": "ready"},
                                   {"id": 2, "order_number": 22, "status": "preparing"}])"));
  answer(kScreenKdsPath, Json::parse(R"([{"id": 3, "order_number": 23, "status": "ready"},
                                   {"id": 4, "order_number": 24, "status": "preparing",
                                    "token_number": 7}])"));
  openCds();
  ASSERT_TRUE(loaded(cds->readyBoard()));
  ASSERT_TRUE(loaded(cds->preparingBoard()));
  EXPECT_EQ(boardOrderIds(cds->readyOrders()), QList<qint64>{1});
  EXPECT_EQ(boardOrderIds(cds->preparingOrders()), QList<qint64>{4});
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-ready-1")), nullptr);
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-preparing-4")), nullptr);
  for (const char *key : {"cds-ready-2", "cds-ready-3", "cds-preparing-2", "cds-preparing-3"})
    EXPECT_EQ(shown(cds, QString::fromLatin1(key)), nullptr) << key;
  EXPECT_EQ(sound.count(), 0) << "the first read never chimes";
}

TEST_F(KdsScreenTest, TheCustomerBoardChimesOnceForNewReadyOrders) {
  answer(kCdsPath, Json::parse(R"([{"id": 1, "status": "ready"}])"), 1);
  answer(kScreenKdsPath, Json::parse(R"([{"id": 5, "status": "preparing"}])"), 1);
  openCds();
  ASSERT_TRUE(loaded(cds->readyBoard()));
  ASSERT_TRUE(loaded(cds->preparingBoard()));
  EXPECT_EQ(sound.count(), 0);
  answer(kScreenKdsPath, Json::parse(R"([{"id": 5, "status": "preparing"},
                                   {"id": 6, "status": "preparing"}])"),
         1);
  await(cds->preparingBoard()->refresh(true));
  EXPECT_EQ(sound.count(), 0) << "preparing orders never chime";
  answer(kCdsPath, Json::parse(R"([{"id": 1, "status": "ready"}, {"id": 7, "status": "ready"},
                                   {"id": 8, "status": "ready"}])"),
         1);
  await(cds->readyBoard()->refresh(true));
  EXPECT_EQ(sound.count(), 1) << "two new ready orders, one chime";
  EXPECT_EQ(cds->findChild<QWidget *>(QStringLiteral("cds-empty")), nullptr);
}

TEST_F(KdsScreenTest, ClosingRestoresTheWindowsFullScreenStateBothWays) {
  auto *control = new WindowControl(window.windowHandle(), &window);
  for (const bool before : {false, true}) {
    control->setFullScreen(before);
    openKds();
    settleEvents(3);
    EXPECT_EQ(kds->fullscreen().wasFullscreen(), before);
    shown<QToolButton>(kds, QStringLiteral("kds-fullscreen"))->click();
    EXPECT_TRUE(kds->fullscreen().isFullscreen());
    EXPECT_TRUE(control->isFullScreen());
    EXPECT_EQ(shown<QToolButton>(kds, QStringLiteral("kds-fullscreen"))->toolTip(),
              QStringLiteral("Exit fullscreen"));
    delete kds;
    EXPECT_EQ(control->isFullScreen(), before) << before;
  }
  // A board that left full screen itself changes nothing on closing.
  control->setFullScreen(true);
  openCds();
  settleEvents(3);
  auto *button = shown<QToolButton>(cds, QStringLiteral("cds-fullscreen"));
  button->click();
  button->click();
  EXPECT_FALSE(control->isFullScreen());
  delete cds;
  EXPECT_FALSE(control->isFullScreen());
}

// Run under TZ=Asia/Dhaka (UTC+6): stamps carry the wall clock labelled "Z".
class KdsScreenDhaka : public KdsScreenTest {};

TEST_F(KdsScreenDhaka, AgesAndTheCustomerClockFollowTheLocalWallClock) {
  const QDateTime placed = QDateTime::currentDateTime();
  Clock::setOverride([placed] { return placed; });
  const Json made = await(state->sendMutation(
      QStringLiteral("/api/tenant/orders"),
      Json::parse(R"({"items": [{"menuItemId": 105, "quantity": 1}], "orderType": "takeaway",
                      "status": "pending", "paymentStatus": "unpaid"})")));
  const qint64 id = jsonInt(jsonAt(jsonMap(made), "id"));
  ASSERT_GT(id, 0) << dumpJson(made);
  const QDateTime later = placed.addSecs(65);
  Clock::setOverride([later] { return later; });
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  kds->_tick();
  ASSERT_NE(ticket(id), nullptr);
  EXPECT_EQ(ticket(id)->timerText(), QStringLiteral("01:05"));

  const QDateTime eight(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC);
  Clock::setOverride([eight] { return eight; });
  openCds();
  cds->_tick();
  EXPECT_EQ(cds->findChild<QLabel *>(QStringLiteral("cds-clock"))->text(),
            QStringLiteral("2:00 PM"));
  Clock::setOverride({});
}

} // namespace
} // namespace kordal
