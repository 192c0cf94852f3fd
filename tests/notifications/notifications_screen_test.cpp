// The Alerts page over a real state: rows, read state, local-time stamps, the empty card and
// the tap that marks read and opens the route.

#include "features/notifications/notifications_screen.h"
#include "state/state_test_fixture.h"

#include "ui/ui_page_blocks.h"

#include <QLabel>

namespace kordal {
namespace {

// Each test here starts from the StateTest fixture and then signs in as the admin, so every screen
// is built over a signed-in state.
class NotificationsScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // When the base set-up fails fatally there is no usable state, so signing in is skipped and
    // gtest does not run the test body.
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
  }
  static QString labelText(QWidget *tile, const char *name) {
    auto *label = tile->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
  }
};

// Two rows in list order. Row 2 is unread and has a title, a parsable UTC stamp and a route under
// data. Row 1 is read, has no title, has a message holding markup and a createdAt that cannot be
// parsed, and has no data. Together they exercise the fallback title, plain-text rendering and the
// missing time label.
Json demoRows() {
  return Json::array({Json{{"id", 2},
                           {"title", "New order"},
                           {"message", "Order ORD-1004 is waiting at table T2."},
                           {"type", "order"},
                           {"isRead", false},
                           {"createdAt", "2025-06-01T14:10:00.000000Z"},
                           {"data", {{"route", "/restaurant/orders/1004"}}}},
                      Json{{"id", 1},
                           {"message", "<b>Basmati</b> is low"},
                           {"type", "inventory"},
                           {"isRead", true},
                           {"createdAt", "not a date"}}});
}

// With no rows set there are no tiles and the empty card's text is shown. The unread badge must
// not exist at all; being hidden is not enough.
TEST_F(NotificationsScreenTest, ShowsTheEmptyCardWithoutAlerts) {
  NotificationsScreen screen(*state, nullptr);
  EXPECT_TRUE(screen.tiles().isEmpty());
  auto *text = screen.findChild<QLabel *>(QStringLiteral("notifications-empty-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(),
            QStringLiteral("You're all caught up. Cached alerts will also appear here offline."));
  EXPECT_EQ(screen.findChild<QWidget *>(QStringLiteral("notifications-unread-badge")), nullptr);
}

// Tiles follow the list order and are named "notification-<id>". Only unread tiles carry the dot.
// The badge counts unread rows, and here only row 2 is unread, so it reads "1 new".
TEST_F(NotificationsScreenTest, RendersRowsInListOrderWithReadStateAndPlainText) {
  AppStateProbe(*state).setNotifications(demoRows());
  NotificationsScreen screen(*state, nullptr);
  const auto tiles = screen.tiles();
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[0]->objectName(), QStringLiteral("notification-2"));
  EXPECT_TRUE(tiles[0]->unread());
  EXPECT_NE(tiles[0]->findChild<QWidget *>(QStringLiteral("notification-unread-dot")), nullptr);
  // Row 1 has no title, so the tile shows the fallback title instead of an empty label.
  EXPECT_EQ(labelText(tiles[1], "notification-title"), QStringLiteral("Kordal update"));
  auto *message = tiles[1]->findChild<QLabel *>(QStringLiteral("notification-message"));
  ASSERT_NE(message, nullptr);
  // Plain text means the message's "<b>" tags appear as typed rather than being rendered as bold.
  EXPECT_EQ(message->textFormat(), Qt::PlainText);
  EXPECT_FALSE(tiles[1]->unread());
  EXPECT_EQ(tiles[1]->findChild<QWidget *>(QStringLiteral("notification-unread-dot")), nullptr);
  // An unparsable createdAt produces no time label at all, not an empty one.
  EXPECT_EQ(tiles[1]->findChild<QLabel *>(QStringLiteral("notification-time")), nullptr);
  auto *badge = screen.findChild<StatusBadge *>(QStringLiteral("notifications-unread-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QStringLiteral("1 new"));

  // After the locale switch the badge is looked up again, so the check holds whether the screen
  // rebuilt the badge or only relabelled it.
  await(state->toggleLocale());
  badge = screen.findChild<StatusBadge *>(QStringLiteral("notifications-unread-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QStringLiteral("1 নতুন"));
  EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("notifications-title"))->text(),
            QStringLiteral("নোটিফিকেশন ইনবক্স"));
}

// The fake server's demo data holds two alerts, and only id 2 is unread. Tapping that tile sends
// exactly one read request, brings the unread count to zero and queues row 2's route, which the
// state then hands out through takeNotificationRoute.
TEST_F(NotificationsScreenTest, ATapMarksReadAndLeavesTheRouteForTheShell) {
  await(state->refreshNotifications()); // the demo's two alerts
  NotificationsScreen screen(*state, nullptr);
  auto tiles = screen.tiles();
  ASSERT_EQ(tiles.size(), 2);
  detail::NotificationTile *unread = nullptr;
  // The loop picks the unread tile without relying on tile order.
  for (auto *t : tiles)
    if (t->unread()) unread = t;
  ASSERT_NE(unread, nullptr);
  await(unread->tap());
  EXPECT_EQ(state->unreadNotificationCount(), 0);
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/notifications/2/read").size(), 1u);
  EXPECT_EQ(state->takeNotificationRoute(), QStringLiteral("/restaurant/orders/1004"));
  // Every tile on the screen reads as read after the tap, not just the one that was tapped.
  for (auto *t : screen.tiles()) EXPECT_FALSE(t->unread());
}

// Row 1 is already read and has no data. Tapping it sends no request and queues the Alerts page
// route. Row 404 is unread but unknown to the server, so its read request is refused and no route
// is queued.
TEST_F(NotificationsScreenTest, ATileWithoutDataOpensTheAlertsPageAndARefusedReadOpensNothing) {
  AppStateProbe(*state).setNotifications(
      Json::array({Json{{"id", 1}, {"isRead", true}}, Json{{"id", 404}, {"isRead", false}}}));
  NotificationsScreen screen(*state, nullptr);
  auto tiles = screen.tiles();
  ASSERT_EQ(tiles.size(), 2);
  await(tiles[0]->tap()); // read already: no request
  EXPECT_EQ(state->takeNotificationRoute(), QStringLiteral("/restaurant/notifications"));
  await(screen.tiles()[1]->tap()); // the server does not know it: 404
  // A refused read leaves the route queue empty, so taking a route gives nullopt.
  EXPECT_EQ(state->takeNotificationRoute(), std::nullopt);
}

// Run with TZ=Asia/Dhaka: stamps are shown in local time.
TEST_F(NotificationsScreenTest, StampsUseTheUsPattern) {
  // The expected text is built from the same UTC instant through toLocalTime and the "MMM d, h:mm
  // AP" pattern, so this line holds in any zone. A word that is not a stamp, and a JSON number,
  // both give nullopt.
  EXPECT_EQ(notificationTimeText(Json("2025-06-01T14:10:00.000000Z")),
            QDateTime(QDate(2025, 6, 1), QTime(14, 10), Qt::UTC)
                .toLocalTime()
                .toString(QStringLiteral("MMM d, h:mm AP")));
  EXPECT_EQ(notificationTimeText(Json("yesterday")), std::nullopt);
  EXPECT_EQ(notificationTimeText(Json(12)), std::nullopt);
}

// This is the same fixture under its own suite name. Its tests expect fixed clock texts that hold
// only when the local zone is UTC+6.
class NotificationsScreenDhaka : public NotificationsScreenTest {};

TEST_F(NotificationsScreenDhaka, RowsShowTheLocalTime) {
  AppStateProbe(*state).setNotifications(demoRows());
  NotificationsScreen screen(*state, nullptr);
  const auto tiles = screen.tiles();
  ASSERT_EQ(tiles.size(), 2);
  // Row 2's 14:10 UTC plus six hours is 20:10, shown on the 12-hour clock as "8:10 PM".
  EXPECT_EQ(labelText(tiles[0], "notification-time"), QStringLiteral("Jun 1, 8:10 PM"));
  // A zone-less text is already local.
  EXPECT_EQ(notificationTimeText(Json("2025-06-01 09:05:00")), QStringLiteral("Jun 1, 9:05 AM"));
}

} // namespace
} // namespace kordal
