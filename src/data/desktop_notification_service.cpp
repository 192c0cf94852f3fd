/*
 * Shows desktop toasts through a DesktopNotifier and turns clicks into navigation. show records
 * each toast's route under its id before displaying it. The notifier's activated and dismissed
 * signals look the id up, raise the app window, emit tapped for accepted routes, then forget the
 * id and close the toast. show does nothing while initialize has not succeeded, and dispose only
 * stops tapped from being emitted.
 */
#include "data/desktop_notification_service.h"

#include "core/async.h"

#include <QGuiApplication>
#include <QUuid>
#include <QWindow>

namespace kordal {

// _raiseWindow defaults to bringAppWindowToFront; onActivated skips it only when it is empty.
DesktopNotificationService::DesktopNotificationService(std::unique_ptr<DesktopNotifier> notifier,
                                                       QObject *parent)
    : NotificationService(parent), _notifier(std::move(notifier)),
      _raiseWindow(&bringAppWindowToFront) {
  connect(_notifier.get(), &DesktopNotifier::activated, this,
          &DesktopNotificationService::onActivated);
  connect(_notifier.get(), &DesktopNotifier::dismissed, this,
          &DesktopNotificationService::onDismissed);
}

DesktopNotificationService::~DesktopNotificationService() = default;

// A failure marks the service unavailable and still reaches the caller, and later show calls then
// return without showing anything.
QCoro::Task<> DesktopNotificationService::initialize() {
  try {
    co_await _notifier->initialize(QStringLiteral("Kordal"), ShortcutPolicy::requireCreate);
  } catch (...) {
    _available = false;
    throw;
  }
  _available = true;
}

QCoro::Task<> DesktopNotificationService::show(QString body, std::optional<QString> identifier,
                                               std::optional<QString> route, QString title) {
  // While _available is false, nothing is shown or recorded.
  if (_available == false) co_return;
  DesktopToast toast;
  // Without an identifier a new UUID is used. Reusing an identifier replaces the route stored for
  // it.
  toast.id = identifier ? *identifier : QUuid::createUuid().toString(QUuid::WithoutBraces);
  toast.title = title;
  toast.body = body;
  toast.silent = false;
  // Registered before it is shown, so a click that comes at once finds it.
  _routes.insert(toast.id, route);
  const QString id = toast.id;
  try {
    co_await _notifier->show(std::move(toast));
  } catch (...) {
    // A toast that failed to show leaves no route behind.
    _routes.remove(id);
    throw;
  }
}

QCoro::Task<> DesktopNotificationService::dispose() {
  _disposed = true;
  co_return;
}

std::optional<QString>
DesktopNotificationService::acceptedRoute(const std::optional<QString> &route) {
  // Only trimmed routes under /restaurant/ pass: " /restaurant/12 " becomes "/restaurant/12",
  // while a null, empty or "/settings" route gives nothing.
  const QString trimmed = route ? route->trimmed() : QString();
  if (!trimmed.startsWith(QLatin1String("/restaurant/"))) return std::nullopt;
  return trimmed;
}

void DesktopNotificationService::onActivated(const QString &id) {
  const auto found = _routes.constFind(id);
  // An id that is not recorded, such as one already released, is ignored, so a second activation
  // does nothing.
  if (found == _routes.constEnd()) return;
  const std::optional<QString> route = acceptedRoute(*found);
  // The window is raised even when the route is rejected or the service has been disposed.
  if (_raiseWindow) _raiseWindow();
  if (route && !_disposed) Q_EMIT tapped(*route);
  release(id);
}

void DesktopNotificationService::onDismissed(const QString &id) {
  if (_routes.contains(id)) release(id);
}

void DesktopNotificationService::release(const QString &id) {
  _routes.remove(id);
  // The close is started and not awaited, so its failure never reaches the activated or dismissed
  // handlers.
  fireAndForget(_notifier->close(id), QStringLiteral("Closing a toast"));
}

void bringAppWindowToFront() {
  // Does nothing when the application is not a GUI application.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
  QWindow *target = nullptr;
  for (QWindow *window : QGuiApplication::topLevelWindows()) {
    if (window->type() != Qt::Window) continue;
    // Takes the first normal top-level window that is visible or minimized. Popups, tool windows
    // and hidden windows are skipped.
    if (window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized)) {
      target = window;
      break;
    }
  }
  if (!target) return;
  // Clears only the minimized flag, so a maximized state, for example, is kept.
  if (target->windowStates().testFlag(Qt::WindowMinimized))
    target->setWindowStates(target->windowStates() & ~Qt::WindowMinimized);
  target->show();
  target->raise();
  target->requestActivate();
}

} // namespace kordal

#include "moc_desktop_notification_service.cpp"
