// The tray icon's notifications behind the desktop notifier interface, as the notification
// service uses them: a stand-in tray (the desktop's tray is Windows' to show) plays the user.

#include "app/app_tray_notifier.h"
#include "data/desktop_notification_service.h"

#include "support/task_wait.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using testing::runSync;

struct TrayMessage {
  QString title;
  QString body;
};

class StandInTray final : public TrayIcon {
public:
  explicit StandInTray(bool available) : _available(available) {}
  bool available() const override { return _available; }
  void showIcon(const QIcon &icon, const QString &toolTip) override {
    iconShown = true;
    iconIsSet = !icon.isNull();
    this->toolTip = toolTip;
  }
  void hideIcon() override { iconShown = false; }
  void showMessage(const QString &title, const QString &body, const QIcon &) override {
    messages.push_back({title, body});
  }
  void click() { Q_EMIT messageClicked(); }

  bool iconShown = false;
  bool iconIsSet = false;
  QString toolTip;
  QList<TrayMessage> messages;

private:
  bool _available;
};

class TrayNotifications : public ::testing::Test {
protected:
  void start(bool available = true) {
    auto tray = std::make_unique<StandInTray>(available);
    _tray = tray.get();
    _service = std::make_unique<DesktopNotificationService>(
        std::make_unique<TrayIconNotifier>(std::move(tray)));
    _service->setRaiseWindow([this] { ++_raised; });
    _taps = std::make_unique<QSignalSpy>(_service.get(), &NotificationService::tapped);
  }
  void show(const QString &id, const QString &route, const QString &title = "New order") {
    runSync(_service->show(QStringLiteral("Table 4: 2 items"), id, route, title));
  }
  QStringList taps() const {
    QStringList routes;
    for (const QList<QVariant> &tap : *_taps) routes << tap.at(0).toString();
    return routes;
  }
  StandInTray *_tray = nullptr;
  std::unique_ptr<DesktopNotificationService> _service;
  std::unique_ptr<QSignalSpy> _taps;
  int _raised = 0;
};

TEST_F(TrayNotifications, AClickedMessageDeliversItsRouteOnce) {
  start();
  runSync(_service->initialize());
  EXPECT_TRUE(_tray->iconShown);
  EXPECT_TRUE(_tray->iconIsSet);
  EXPECT_EQ(_tray->toolTip, "Kordal");

  show("order-12", "/restaurant/orders/12");
  ASSERT_EQ(_tray->messages.size(), 1);
  EXPECT_EQ(_tray->messages[0].title, "New order");
  EXPECT_EQ(_tray->messages[0].body, "Table 4: 2 items");
  EXPECT_EQ(_service->openToasts(), 1);

  _tray->click();
  EXPECT_EQ(taps(), QStringList{"/restaurant/orders/12"});
  EXPECT_EQ(_raised, 1);
  EXPECT_EQ(_service->openToasts(), 0);
  // The same message clicked again (or the tray's late report of it) is not a second tap.
  _tray->click();
  EXPECT_EQ(taps().size(), 1);
}

TEST_F(TrayNotifications, ANewMessageReplacesTheOneOnShow) {
  start();
  runSync(_service->initialize());
  show("order-12", "/restaurant/orders/12");
  show("stock-3", "/restaurant/inventory/items/3", "Low stock");
  // The first went away with the second: only one is open, and the click is the second's.
  EXPECT_EQ(_service->openToasts(), 1);
  _tray->click();
  EXPECT_EQ(taps(), QStringList{"/restaurant/inventory/items/3"});

  // A message shown again under the same id keeps its place.
  show("order-13", "/restaurant/orders/13");
  show("order-13", "/restaurant/orders/13");
  EXPECT_EQ(_service->openToasts(), 1);
  _tray->click();
  EXPECT_EQ(taps().last(), "/restaurant/orders/13");
}

TEST_F(TrayNotifications, AClosedOrRoutelessMessageTapsNothing) {
  start();
  runSync(_service->initialize());
  show("order-12", "/restaurant/orders/12");
  runSync(_service->notifier().close(QStringLiteral("order-12")));
  _tray->click();
  EXPECT_TRUE(taps().isEmpty());

  // Outside the app's pages: the window comes up, no route is taken.
  show("news", "https://example.com/news");
  _tray->click();
  EXPECT_TRUE(taps().isEmpty());
  EXPECT_EQ(_raised, 1);
}

TEST_F(TrayNotifications, WithoutATrayTheServiceRunsWithoutToasts) {
  start(false);
  EXPECT_THROW(runSync(_service->initialize()), DesktopNotifierError);
  EXPECT_FALSE(_tray->iconShown);
  show("order-12", "/restaurant/orders/12");
  EXPECT_TRUE(_tray->messages.isEmpty());
}

TEST(TrayIconNotifier, ShowsNothingBeforeItIsSetUp) {
  auto tray = std::make_unique<StandInTray>(true);
  StandInTray *seen = tray.get();
  TrayIconNotifier notifier(std::move(tray));
  DesktopToast toast;
  toast.id = QStringLiteral("a");
  EXPECT_THROW(runSync(notifier.show(toast)), DesktopNotifierError);
  EXPECT_TRUE(seen->messages.isEmpty());
}

TEST(TrayIconNotifier, TheDesktopTrayIsAskedForBeforeUse) {
  // Offscreen there is no tray; where one exists the notifier starts on it.
  TrayIconNotifier notifier(makeSystemTrayIcon());
  if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages())
    EXPECT_NO_THROW(
        runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate)));
  else
    EXPECT_THROW(
        runSync(notifier.initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate)),
        DesktopNotifierError);
}

} // namespace
} // namespace kordal
