// The notification service over a fake toast service: routes of clicked toasts, release of
// closed ones, start-up failure and dispose.

#include "data/desktop_notification_service.h"
#include "platform/desktop_notifier.h"
#include "support/task_wait.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using kordal::testing::runSync;

// Each test gets a DesktopNotificationService that owns a FakeDesktopNotifier. The raise-window
// callback only counts its calls in `raised`, so tests can check when a click brought the window
// forward.
class NotificationServiceTest : public ::testing::Test {
protected:
  NotificationServiceTest() {
    auto owned = std::make_unique<FakeDesktopNotifier>();
    // The raw pointer is taken before the move, because `owned` is empty afterwards. The test
    // keeps driving clicks and failures through this pointer while the service holds the notifier.
    fake = owned.get();
    service = std::make_unique<DesktopNotificationService>(std::move(owned));
    service->setRaiseWindow([this] { ++raised; });
  }
  // Shows a toast with a fixed body and title, the given id and the given route, and waits for it
  // to finish before returning.
  void showToast(const QString &id, std::optional<QString> route) {
    runSync(service->show(QStringLiteral("body"), id, std::move(route), QStringLiteral("title")));
  }
  FakeDesktopNotifier *fake = nullptr;
  std::unique_ptr<DesktopNotificationService> service;
  int raised = 0;
};

// initialize hands the notifier the app name and the requireCreate shortcut policy.
TEST_F(NotificationServiceTest, InitializeSetsUpKordalWithTheShortcutRequiredAndCreated) {
  runSync(service->initialize());
  EXPECT_TRUE(fake->initialized());
  EXPECT_EQ(fake->appName(), QStringLiteral("Kordal"));
  EXPECT_EQ(fake->policy(), ShortcutPolicy::requireCreate);
}

// A failed start makes initialize throw DesktopNotifierError. After that, even once the notifier
// works again, show neither throws nor displays anything, because the service stays unstarted.
TEST_F(NotificationServiceTest, AFailedStartFailsInitializeAndLaterToastsAreSkipped) {
  fake->setFailing(true);
  EXPECT_THROW(runSync(service->initialize()), DesktopNotifierError);
  fake->setFailing(false);
  EXPECT_NO_THROW(showToast(QStringLiteral("notification-1"), std::nullopt));
  EXPECT_TRUE(fake->shown().isEmpty());
}

// A show without an id gets a generated id that must parse as a UUID, while a given id is kept as
// is. Toasts are not silent, and openToasts counts both toasts shown.
TEST_F(NotificationServiceTest, ShowPassesTheToastAndMakesAnIdWhenNoneIsGiven) {
  runSync(service->initialize());
  runSync(service->show(QStringLiteral("Order ready"), std::nullopt, std::nullopt,
                        QStringLiteral("Kitchen")));
  showToast(QStringLiteral("notification-5"), QStringLiteral("/restaurant/kds"));
  ASSERT_EQ(fake->shown().size(), 2);
  const DesktopToast &first = fake->shown()[0];
  EXPECT_EQ(first.title, QStringLiteral("Kitchen"));
  EXPECT_EQ(first.body, QStringLiteral("Order ready"));
  EXPECT_FALSE(first.silent);
  EXPECT_FALSE(QUuid::fromString(first.id).isNull()) << first.id.toStdString();
  EXPECT_EQ(fake->shown()[1].id, QStringLiteral("notification-5"));
  EXPECT_EQ(service->openToasts(), 2);
}

// One tap case: the route given to the toast and the route expected on `tapped`. A nullopt
// expectation means no signal may fire.
struct TapCase {
  const char *name;
  std::optional<QString> route;
  std::optional<QString> tapped;
};

class NotificationServiceTap : public NotificationServiceTest,
                               public ::testing::WithParamInterface<TapCase> {};

// Every click raises the window once and closes and releases the toast. Only an accepted route is
// emitted, trimmed of surrounding whitespace. Once the toast is released, a second click raises
// nothing.
TEST_P(NotificationServiceTap, AClickRaisesTheWindowPassesOnlyAppRoutesAndReleasesTheToast) {
  runSync(service->initialize());
  QSignalSpy tapped(service.get(), &NotificationService::tapped);
  showToast(QStringLiteral("notification-1"), GetParam().route);
  fake->click(QStringLiteral("notification-1"));
  EXPECT_EQ(raised, 1);
  if (GetParam().tapped) {
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.first().first().toString(), *GetParam().tapped);
  } else {
    EXPECT_EQ(tapped.size(), 0);
  }
  // Exactly one close request goes out, and it names the clicked toast.
  EXPECT_EQ(fake->closeRequests(), QStringList{QStringLiteral("notification-1")});
  EXPECT_EQ(service->openToasts(), 0);
  // A second click on a released toast does nothing.
  fake->click(QStringLiteral("notification-1"));
  EXPECT_EQ(raised, 1);
}

// In these cases only routes under "/restaurant/" pass, after surrounding whitespace is trimmed. A
// full web address, another app path, the bare "/restaurant" without a trailing slash and a
// missing route all emit nothing, though the window is still raised.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationServiceTap,
    ::testing::Values(TapCase{"OrderRoute", QStringLiteral("/restaurant/orders/1004"),
                              QStringLiteral("/restaurant/orders/1004")},
                      TapCase{"TrimmedRoute", QStringLiteral("  /restaurant/kds \n"),
                              QStringLiteral("/restaurant/kds")},
                      TapCase{"WebAddress", QStringLiteral("https://evil.test/restaurant/orders"),
                              std::nullopt},
                      TapCase{"OtherAppPath", QStringLiteral("/settings"), std::nullopt},
                      TapCase{"PrefixWithoutSlash", QStringLiteral("/restaurant"), std::nullopt},
                      TapCase{"Missing", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<TapCase> &info) { return std::string(info.param.name); });

// Dismissing a toast releases it and requests its close, but it neither raises the window nor
// emits a route.
TEST_F(NotificationServiceTest, AClosedToastIsReleasedWithoutARoute) {
  runSync(service->initialize());
  QSignalSpy tapped(service.get(), &NotificationService::tapped);
  showToast(QStringLiteral("notification-2"), QStringLiteral("/restaurant/orders"));
  fake->dismiss(QStringLiteral("notification-2"));
  EXPECT_EQ(service->openToasts(), 0);
  EXPECT_EQ(fake->closeRequests(), QStringList{QStringLiteral("notification-2")});
  EXPECT_EQ(tapped.size(), 0);
  EXPECT_EQ(raised, 0);
}

// After dispose no toast is counted as open, and a click on a toast shown earlier no longer
// reaches `tapped`.
TEST_F(NotificationServiceTest, AfterDisposeClicksNoLongerReachTheTaps) {
  runSync(service->initialize());
  QSignalSpy tapped(service.get(), &NotificationService::tapped);
  showToast(QStringLiteral("notification-3"), QStringLiteral("/restaurant/orders"));
  runSync(service->dispose());
  fake->click(QStringLiteral("notification-3"));
  EXPECT_EQ(tapped.size(), 0);
  EXPECT_EQ(service->openToasts(), 0);
}

// When the notifier fails to show a toast, show rethrows DesktopNotifierError and the toast is not
// counted as open.
TEST_F(NotificationServiceTest, AToastThatFailsToShowIsNotKept) {
  runSync(service->initialize());
  fake->setFailing(true);
  EXPECT_THROW(showToast(QStringLiteral("notification-4"), std::nullopt), DesktopNotifierError);
  EXPECT_EQ(service->openToasts(), 0);
}

} // namespace
} // namespace kordal
