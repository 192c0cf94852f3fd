#pragma once
// The desktop's toast service: shows a toast under our own identifier, and reports when the
// user clicks one or when one is closed. The freedesktop notification service over the D-Bus
// session bus on Linux, the tray icon's messages on Windows (app/app_tray_notifier.h), and a
// fake that tests drive.

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace kordal {

// The toast service is missing or refused a call.
class DesktopNotifierError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What a toast service does about the Start-menu shortcut that Windows needs for toasts.
enum class ShortcutPolicy { ignore, requireNoCreate, requireCreate };

struct DesktopToast {
  QString id; // our identifier; a toast shown again under the same id replaces the old one
  QString title;
  QString body; // plain text
  bool silent = false;
};

class DesktopNotifier : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~DesktopNotifier() override = default;

  // Connects to the toast service; throws DesktopNotifierError when there is none.
  virtual QCoro::Task<> initialize(QString appName, ShortcutPolicy policy) = 0;
  // Throws DesktopNotifierError when the service refuses the toast.
  virtual QCoro::Task<> show(DesktopToast toast) = 0;
  // Closes a toast that is still shown; an unknown id does nothing. Never throws.
  virtual QCoro::Task<> close(QString id) = 0;

Q_SIGNALS:
  // The user clicked the toast (or its default action).
  void activated(const QString &id);
  // The toast went away for any reason (expired, dismissed, closed by us).
  void dismissed(const QString &id);
};

#ifndef _WIN32
// The notifier of this platform. Windows has the tray icon's (app/app_tray_notifier.h), a
// widgets piece the app hands in at start.
std::unique_ptr<DesktopNotifier> makeDesktopNotifier();

// org.freedesktop.Notifications on a D-Bus connection (the session bus by default): Notify with
// a "default" action, ActionInvoked and NotificationClosed mapped back from the service's
// uint ids to ours. Bodies are escaped when the service reads markup in them.
class FreedesktopNotifier final : public DesktopNotifier {
  Q_OBJECT
public:
  explicit FreedesktopNotifier(QDBusConnection connection = QDBusConnection::sessionBus(),
                               QObject *parent = nullptr);
  ~FreedesktopNotifier() override;

  QCoro::Task<> initialize(QString appName, ShortcutPolicy policy) override;
  QCoro::Task<> show(DesktopToast toast) override;
  QCoro::Task<> close(QString id) override;

  // The body text as sent: escaped for markup when the service reads markup.
  static QString bodyForService(const QString &text, bool serviceReadsMarkup);
  bool serviceReadsMarkup() const { return _markup; }
  // Toasts shown and not yet closed.
  int openCount() const { return int(_byServiceId.size()); }

  static const QString kService;
  static const QString kPath;
  static const QString kInterface;

private Q_SLOTS:
  void onActionInvoked(uint serviceId, const QString &action);
  void onNotificationClosed(uint serviceId, uint reason);

private:
  QDBusConnection _connection;
  QString _appName = QStringLiteral("Kordal");
  bool _connected = false;
  bool _markup = false;
  QHash<uint, QString> _byServiceId;
  QHash<QString, uint> _byId;
};
#endif

// A toast service in memory for tests: records what was shown and closed; click() and
// dismiss() play the user.
class FakeDesktopNotifier final : public DesktopNotifier {
  Q_OBJECT
public:
  using DesktopNotifier::DesktopNotifier;

  QCoro::Task<> initialize(QString appName, ShortcutPolicy policy) override;
  QCoro::Task<> show(DesktopToast toast) override;
  QCoro::Task<> close(QString id) override;

  // Every toast shown, in order.
  const QList<DesktopToast> &shown() const { return _shown; }
  // Ids of the toasts still open.
  QStringList openIds() const { return _open; }
  // Ids that close() was asked for.
  const QStringList &closeRequests() const { return _closeRequests; }
  bool initialized() const { return _initialized; }
  const QString &appName() const { return _appName; }
  ShortcutPolicy policy() const { return _policy; }

  // initialize() and show() throw DesktopNotifierError while set.
  void setFailing(bool failing) { _failing = failing; }
  void click(const QString &id);
  void dismiss(const QString &id);
  void clear();

private:
  QList<DesktopToast> _shown;
  QStringList _open;
  QStringList _closeRequests;
  bool _initialized = false;
  bool _failing = false;
  QString _appName;
  ShortcutPolicy _policy = ShortcutPolicy::ignore;
};

} // namespace kordal
