/*
 * Implements the toast service twice: FreedesktopNotifier over D-Bus, and FakeDesktopNotifier in
 * memory. The freedesktop one needs initialize() first, which checks the bus, reads the service's
 * capabilities and subscribes to its two signals. After that, show() and close() keep two hashes
 * in step: our id to the service's uint id, and back. The slots turn service ids into activated
 * and dismissed. The fake records what was shown and closed, so tests can drive click() and
 * dismiss().
 */
#include "platform/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <QCoroDBus>

namespace kordal {

namespace {
// The limit on each D-Bus call. A call that overruns gets an error reply, which initialize() and
// show() turn into DesktopNotifierError.
constexpr int kCallTimeoutMs = 5000;
} // namespace

// ---------------------------------------------------------------------------- freedesktop

#ifndef _WIN32

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
  return std::make_unique<FreedesktopNotifier>();
}

const QString FreedesktopNotifier::kService = QStringLiteral("org.freedesktop.Notifications");
const QString FreedesktopNotifier::kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString FreedesktopNotifier::kInterface = QStringLiteral("org.freedesktop.Notifications");

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection connection, QObject *parent)
    : DesktopNotifier(parent), _connection(std::move(connection)) {}

// Only initialize() makes these subscriptions. The slot signatures must match the ones given to
// connect().
FreedesktopNotifier::~FreedesktopNotifier() {
  if (!_connected) return;
  _connection.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
  _connection.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
}

// Example with markup: "a < b & c" is sent as "a &lt; b &amp; c", so the service shows it
// literally.
QString FreedesktopNotifier::bodyForService(const QString &text, bool serviceReadsMarkup) {
  return serviceReadsMarkup ? text.toHtmlEscaped() : text;
}

QCoro::Task<> FreedesktopNotifier::initialize(QString appName, ShortcutPolicy) {
  // A shortcut is a Windows matter; the freedesktop service needs none.
  if (!appName.isEmpty()) _appName = appName;
  // A missing session bus fails here at once, with the bus's own error text.
  if (!_connection.isConnected())
    throw DesktopNotifierError("No D-Bus session bus: " +
                               _connection.lastError().message().toStdString());
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                    QStringLiteral("GetCapabilities"));
  QDBusPendingCall call = _connection.asyncCall(ask, kCallTimeoutMs);
  const QDBusMessage reply = co_await call;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    throw DesktopNotifierError("The desktop notification service is not available: " +
                               reply.errorMessage().toStdString());
  // The first reply argument is the capability list; "body-markup" in it makes show() escape
  // bodies.
  _markup = reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
  // Subscribes only once, so a repeated initialize() refreshes the name and the markup flag
  // without doubling deliveries.
  if (!_connected) {
    const bool invoked =
        _connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                            SLOT(onActionInvoked(uint, QString)));
    const bool closed =
        _connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                            SLOT(onNotificationClosed(uint, uint)));
    if (!invoked || !closed)
      throw DesktopNotifierError("Could not listen to the desktop notification service");
    _connected = true;
  }
}

QCoro::Task<> FreedesktopNotifier::show(DesktopToast toast) {
  if (!_connected) throw DesktopNotifierError("The desktop notification service is not set up");
  // 0 asks for a new toast. A known id passes its service id, so the service replaces that toast
  // instead of stacking another.
  const uint replaces = _byId.value(toast.id, 0);
  QVariantMap hints;
  // In the freedesktop specification, urgency 1 is the normal level.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
  if (toast.silent) hints.insert(QStringLiteral("suppress-sound"), true);
  // Notify's arguments in order: app name, the id to replace, an empty icon, summary, body, action
  // key/label pairs, hints, and expiry -1 for the service's default timeout.
  QDBusMessage notify =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The "default" action is the click on the toast itself; services show no button for it.
  notify << _appName << replaces << QString() << toast.title << bodyForService(toast.body, _markup)
         << QStringList{QStringLiteral("default"), QString()} << hints << qint32(-1);
  QDBusPendingCall call = _connection.asyncCall(notify, kCallTimeoutMs);
  const QDBusMessage reply = co_await call;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    throw DesktopNotifierError("The desktop notification service refused the toast: " +
                               reply.errorMessage().toStdString());
  const uint serviceId = reply.arguments().constFirst().toUInt();
  // If the service answered with another id than the one to replace, the old mapping goes. If the
  // new service id was still mapped to a different id of ours, that id loses its entry. Both
  // hashes stay one-to-one.
  if (replaces != 0 && replaces != serviceId) _byServiceId.remove(replaces);
  if (const auto old = _byServiceId.constFind(serviceId);
      old != _byServiceId.constEnd() && *old != toast.id)
    _byId.remove(*old);
  _byServiceId.insert(serviceId, toast.id);
  _byId.insert(toast.id, serviceId);
}

QCoro::Task<> FreedesktopNotifier::close(QString id) {
  const auto found = _byId.constFind(id);
  // An unknown or already closed id returns without any D-Bus call.
  if (found == _byId.constEnd()) co_return;
  const uint serviceId = *found;
  // Both mappings go before the call, so a later NotificationClosed for this toast finds nothing
  // and emits nothing.
  _byId.erase(found);
  _byServiceId.remove(serviceId);
  QDBusMessage closeCall = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                          QStringLiteral("CloseNotification"));
  closeCall << serviceId;
  QDBusPendingCall call = _connection.asyncCall(closeCall, kCallTimeoutMs);
  // The answer does not matter: a toast that is already gone is fine.
  const QDBusMessage reply = co_await call;
  Q_UNUSED(reply);
}

// Any action key counts, since show() offers only "default". Ids not in the map, such as other
// senders' toasts or closed ones, are ignored.
void FreedesktopNotifier::onActionInvoked(uint serviceId, const QString &) {
  const auto found = _byServiceId.constFind(serviceId);
  if (found == _byServiceId.constEnd()) return;
  const QString id = *found;
  Q_EMIT activated(id);
}

// Both mappings go before emitting, so a handler that shows the same id again starts a fresh
// toast.
void FreedesktopNotifier::onNotificationClosed(uint serviceId, uint) {
  const auto found = _byServiceId.constFind(serviceId);
  if (found == _byServiceId.constEnd()) return;
  const QString id = *found;
  _byServiceId.erase(found);
  _byId.remove(id);
  Q_EMIT dismissed(id);
}

#endif

// ---------------------------------------------------------------------------- fake

QCoro::Task<> FakeDesktopNotifier::initialize(QString appName, ShortcutPolicy policy) {
  // While failing, nothing is recorded and the initialized flag keeps its value.
  if (_failing) throw DesktopNotifierError("The fake toast service is failing");
  _appName = appName;
  _policy = policy;
  _initialized = true;
  co_return;
}

QCoro::Task<> FakeDesktopNotifier::show(DesktopToast toast) {
  if (_failing) throw DesktopNotifierError("The fake toast service is failing");
  // Showing an id again moves it to the end of the open list instead of listing it twice; _shown
  // keeps every call.
  _open.removeAll(toast.id);
  _open.append(toast.id);
  _shown.append(std::move(toast));
  co_return;
}

QCoro::Task<> FakeDesktopNotifier::close(QString id) {
  // Every request is recorded, even one for an unknown id, and unlike dismiss() no signal is
  // emitted.
  _closeRequests.append(id);
  _open.removeAll(id);
  co_return;
}

void FakeDesktopNotifier::click(const QString &id) {
  if (_open.contains(id)) Q_EMIT activated(id);
}

void FakeDesktopNotifier::dismiss(const QString &id) {
  if (_open.removeAll(id) > 0) Q_EMIT dismissed(id);
}

// Only the records are cleared; the open ids and the flags stay.
void FakeDesktopNotifier::clear() {
  _shown.clear();
  _closeRequests.clear();
}

} // namespace kordal

#include "moc_desktop_notifier.cpp"
