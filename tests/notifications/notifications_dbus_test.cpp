// The freedesktop notifier against a notification daemon on a private session bus (its own
// CTest entry runs this program under dbus-run-session). Skipped without that bus, so a
// developer's own notification daemon is never touched.

#include "data/desktop_notification_service.h"
#include "platform/desktop_notifier.h"
#include "support/event_wait.h"
#include "support/task_wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace kordal::testing {
namespace {

// Holds the arguments of one Notify call except the icon. answeredId is the id the daemon
// returned: the replaced id, or a fresh one.
struct NotifyCall {
  QString appName;
  uint replacesId = 0;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int timeout = 0;
  uint answeredId = 0;
};

// Plays the notification daemon on the test's session bus. It exports its slots under the standard
// service name and path, so the notifier reaches it exactly as it would reach a real daemon.
// invoke() and closed() emit the signals a real daemon sends when a toast is clicked or closed.
class FakeNotificationDaemon : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  // Uses its own named bus connection, which the destructor releases by that name.
  explicit FakeNotificationDaemon(QStringList capabilities, QObject *parent = nullptr)
      : QObject(parent), _capabilities(std::move(capabilities)),
        _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                  QStringLiteral("kordal-fake-daemon"))) {}
  // The object and service name are dropped before disconnecting, so the next test's daemon can
  // take the same name.
  ~FakeNotificationDaemon() override {
    _connection.unregisterObject(path());
    _connection.unregisterService(service());
    QDBusConnection::disconnectFromBus(QStringLiteral("kordal-fake-daemon"));
  }

  static QString service() { return QStringLiteral("org.freedesktop.Notifications"); }
  static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }

  // Takes the service name; false when the bus or the name is not available.
  bool start() {
    if (!_connection.isConnected()) return false;
    if (!_connection.registerObject(path(), this, QDBusConnection::ExportAllSlots)) return false;
    return _connection.registerService(service());
  }

  const QList<NotifyCall> &notifyCalls() const { return _notify; }
  const QList<uint> &closeCalls() const { return _close; }
  int capabilityCalls() const { return _capabilityCalls; }

  // The user clicks the toast.
  void invoke(uint id, const QString &action = QStringLiteral("default")) {
    // The signal is sent from the daemon's connection, the same sender the notifier sees for a
    // real click.
    QDBusMessage signal =
        QDBusMessage::createSignal(path(), service(), QStringLiteral("ActionInvoked"));
    signal << id << action;
    _connection.send(signal);
  }
  // The daemon closes the toast (1 expired, 2 dismissed, 3 closed by a call).
  void closed(uint id, uint reason) {
    QDBusMessage signal =
        QDBusMessage::createSignal(path(), service(), QStringLiteral("NotificationClosed"));
    signal << id << reason;
    _connection.send(signal);
  }

public Q_SLOTS:
  QStringList GetCapabilities() {
    ++_capabilityCalls;
    return _capabilities;
  }
  // The icon argument is ignored. A non-zero replacesId is answered with itself, and otherwise ids
  // count up from 41.
  uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
              const QString &body, const QStringList &actions, const QVariantMap &hints,
              int timeout) {
    const uint id = replacesId != 0 ? replacesId : ++_lastId;
    _notify.append({appName, replacesId, summary, body, actions, hints, timeout, id});
    return id;
  }
  // Echoes NotificationClosed with reason 3, as a real daemon does. This lets tests check that the
  // notifier does not report its own close as a dismissal.
  void CloseNotification(uint id) {
    _close.append(id);
    closed(id, 3);
  }

private:
  QStringList _capabilities;
  QDBusConnection _connection;
  QList<NotifyCall> _notify;
  QList<uint> _close;
  int _capabilityCalls = 0;
  uint _lastId = 40;
};

class FreedesktopNotifierBus : public ::testing::Test {
protected:
  void SetUp() override {
    // The suite runs only when the environment variable marks the bus as private. Otherwise every
    // test is skipped before it touches the bus.
    if (qEnvironmentVariable("KORDAL_PRIVATE_SESSION_BUS") != QLatin1String("1"))
      GTEST_SKIP() << "needs the private session bus of run_with_session_bus.sh";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  }
  // The default capabilities include body-markup, which makes the notifier escape the body.
  void startDaemon(QStringList capabilities = {QStringLiteral("body"), QStringLiteral("actions"),
                                               QStringLiteral("body-markup")}) {
    daemon = std::make_unique<FakeNotificationDaemon>(std::move(capabilities));
    ASSERT_TRUE(daemon->start());
  }
  static DesktopToast toast(const QString &id, const QString &title, const QString &body) {
    DesktopToast t;
    t.id = id;
    t.title = title;
    t.body = body;
    return t;
  }
  std::unique_ptr<FakeNotificationDaemon> daemon;
};

TEST_F(FreedesktopNotifierBus, WithoutADaemonInitializeFails) {
  // With no daemon on the bus, both initialize() and show() throw DesktopNotifierError rather than
  // failing silently.
  FreedesktopNotifier notifier;
  EXPECT_THROW(
      runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate)),
      DesktopNotifierError);
  EXPECT_THROW(
      runSync(notifier.show(toast(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("b")))),
      DesktopNotifierError);
}

TEST_F(FreedesktopNotifierBus, NotifySendsTheToastWithADefaultActionAndAnEscapedBody) {
  startDaemon();
  FreedesktopNotifier notifier;
  runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate));
  // The notifier learns from GetCapabilities that the daemon reads markup.
  EXPECT_TRUE(notifier.serviceReadsMarkup());
  runSync(notifier.show(toast(QStringLiteral("notification-7"), QStringLiteral("Fish & <Chips>"),
                              QStringLiteral("<b>Table 4</b> & \"friends\" <a href='x'>go</a>"))));
  ASSERT_EQ(daemon->notifyCalls().size(), 1);
  const NotifyCall &call = daemon->notifyCalls().first();
  EXPECT_EQ(call.appName, QStringLiteral("Kordal"));
  EXPECT_EQ(call.replacesId, 0u);
  EXPECT_EQ(call.summary, QStringLiteral("Fish & <Chips>")); // the summary is never markup
  // With markup on, <, >, & and double quotes in the body are escaped and single quotes are left
  // as they are. A default action is always offered, and no suppress-sound hint is sent.
  EXPECT_EQ(call.body, QStringLiteral("&lt;b&gt;Table 4&lt;/b&gt; &amp; &quot;friends&quot; "
                                      "&lt;a href='x'&gt;go&lt;/a&gt;"));
  EXPECT_TRUE(call.actions.contains(QStringLiteral("default")));
  EXPECT_FALSE(call.hints.contains(QStringLiteral("suppress-sound")));
  EXPECT_EQ(notifier.openCount(), 1);
}

TEST_F(FreedesktopNotifierBus, ADaemonWithoutMarkupGetsThePlainBody) {
  // Without body-markup the body goes out exactly as given.
  startDaemon({QStringLiteral("body"), QStringLiteral("actions")});
  FreedesktopNotifier notifier;
  runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate));
  EXPECT_FALSE(notifier.serviceReadsMarkup());
  runSync(
      notifier.show(toast(QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("a < b & c"))));
  ASSERT_EQ(daemon->notifyCalls().size(), 1);
  EXPECT_EQ(daemon->notifyCalls().first().body, QStringLiteral("a < b & c"));
}

TEST_F(FreedesktopNotifierBus, ClicksAndClosesComeBackUnderOurIds) {
  startDaemon();
  FreedesktopNotifier notifier;
  runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate));
  runSync(notifier.show(
      toast(QStringLiteral("notification-1"), QStringLiteral("a"), QStringLiteral("b"))));
  runSync(notifier.show(
      toast(QStringLiteral("notification-2"), QStringLiteral("a"), QStringLiteral("b"))));
  ASSERT_EQ(daemon->notifyCalls().size(), 2);
  const uint first = daemon->notifyCalls()[0].answeredId;
  const uint second = daemon->notifyCalls()[1].answeredId;
  ASSERT_NE(first, second);

  QSignalSpy activated(&notifier, &DesktopNotifier::activated);
  QSignalSpy dismissed(&notifier, &DesktopNotifier::dismissed);
  // A click on an id the notifier never received is ignored. A click on a known id is reported
  // under the toast's own id, not the daemon's number.
  daemon->invoke(999); // not ours
  daemon->invoke(second);
  ASSERT_TRUE(waitUntil([&] { return activated.size() == 1; }));
  EXPECT_EQ(activated.first().first().toString(), QStringLiteral("notification-2"));

  // Reason 2, dismissed by the user, is reported through dismissed and removes the toast from the
  // open count.
  daemon->closed(first, 2);
  ASSERT_TRUE(waitUntil([&] { return dismissed.size() == 1; }));
  EXPECT_EQ(dismissed.first().first().toString(), QStringLiteral("notification-1"));
  EXPECT_EQ(notifier.openCount(), 1);

  // Closing from our side asks the daemon with its own id; the echo is not reported again.
  runSync(notifier.close(QStringLiteral("notification-2")));
  // The close is sent with the id the daemon gave for that toast.
  ASSERT_TRUE(waitUntil([&] { return daemon->closeCalls().size() == 1; }));
  EXPECT_EQ(daemon->closeCalls().first(), second);
  // Lets the echoed NotificationClosed arrive before checking that it produced no second
  // dismissal.
  settleEvents(10);
  EXPECT_EQ(dismissed.size(), 1);
  EXPECT_EQ(notifier.openCount(), 0);
  // The toast is no longer tracked, so no second CloseNotification goes out.
  runSync(notifier.close(QStringLiteral("notification-2"))); // already gone: nothing is sent
  settleEvents(5);
  EXPECT_EQ(daemon->closeCalls().size(), 1);
}

TEST_F(FreedesktopNotifierBus, ShowingAnIdAgainReplacesItsToast) {
  startDaemon();
  FreedesktopNotifier notifier;
  runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate));
  runSync(notifier.show(
      toast(QStringLiteral("notification-summary-9"), QStringLiteral("a"), QStringLiteral("+2"))));
  runSync(notifier.show(
      toast(QStringLiteral("notification-summary-9"), QStringLiteral("a"), QStringLiteral("+3"))));
  ASSERT_EQ(daemon->notifyCalls().size(), 2);
  // Showing the same toast id again passes the daemon's earlier id as replacesId, so the open
  // count stays at one.
  EXPECT_EQ(daemon->notifyCalls()[1].replacesId, daemon->notifyCalls()[0].answeredId);
  EXPECT_EQ(notifier.openCount(), 1);
}

TEST_F(FreedesktopNotifierBus, AClickedToastOfTheServiceOpensItsRouteAndIsClosed) {
  startDaemon();
  DesktopNotificationService service(std::make_unique<FreedesktopNotifier>());
  int raised = 0;
  service.setRaiseWindow([&] { ++raised; });
  runSync(service.initialize());
  QSignalSpy tapped(&service, &NotificationService::tapped);
  runSync(service.show(QStringLiteral("Order ORD-1004 is waiting"),
                       QStringLiteral("notification-2"),
                       QStringLiteral(" /restaurant/orders/1004 "), QStringLiteral("New order")));
  runSync(service.show(QStringLiteral("Elsewhere"), QStringLiteral("notification-3"),
                       QStringLiteral("https://example.test/restaurant/x"), QStringLiteral("Web")));
  ASSERT_EQ(daemon->notifyCalls().size(), 2);

  daemon->invoke(daemon->notifyCalls()[0].answeredId);
  ASSERT_TRUE(waitUntil([&] { return tapped.size() == 1; }));
  EXPECT_EQ(tapped.first().first().toString(), QStringLiteral("/restaurant/orders/1004"));
  // A clicked toast is closed by the service after its route is reported.
  ASSERT_TRUE(waitUntil([&] { return daemon->closeCalls().size() == 1; }));
  EXPECT_EQ(daemon->closeCalls().first(), daemon->notifyCalls()[0].answeredId);

  daemon->invoke(daemon->notifyCalls()[1].answeredId);
  ASSERT_TRUE(waitUntil([&] { return daemon->closeCalls().size() == 2; }));
  // Both clicks raised the window and closed their toast, so none stays open.
  EXPECT_EQ(tapped.size(), 1); // a web address opens nothing
  EXPECT_EQ(raised, 2);        // but the window still comes to the front
  EXPECT_EQ(service.openToasts(), 0);
}

} // namespace
} // namespace kordal::testing

#include "notifications_dbus_test.moc"
