#pragma once
// The notification service over the desktop's toast service: each toast keeps the in-app route
// it points to; a click brings the window to the front and reports the route when it is one of
// the app's pages ("/restaurant/…").

#include "data/notification_service.h"
#include "platform/desktop_notifier.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace kordal {

class DesktopNotificationService final : public NotificationService {
  Q_OBJECT
public:
  explicit DesktopNotificationService(std::unique_ptr<DesktopNotifier> notifier,
                                      QObject *parent = nullptr);
  ~DesktopNotificationService() override;

  // Sets up the toast service as "Kordal" with the shortcut required and created; throws when
  // there is no toast service (later toasts are then skipped).
  QCoro::Task<> initialize() override;
  // One toast; the identifier is a new UUID when none is given. Does nothing when the toast
  // service failed to start.
  QCoro::Task<> show(QString body, std::optional<QString> identifier, std::optional<QString> route,
                     QString title) override;
  QCoro::Task<> dispose() override;

  // What a click does before the route is taken: brings the app's window to the front. The
  // default restores, shows and activates the application's main top-level window.
  void setRaiseWindow(std::function<void()> raise) { _raiseWindow = std::move(raise); }
  // The route a toast click passes on: the trimmed text when it starts with "/restaurant/".
  static std::optional<QString> acceptedRoute(const std::optional<QString> &route);

  DesktopNotifier &notifier() const { return *_notifier; }
  // Toasts shown and not yet clicked or closed.
  int openToasts() const { return int(_routes.size()); }
  bool disposed() const { return _disposed; }

private:
  void onActivated(const QString &id);
  void onDismissed(const QString &id);
  void release(const QString &id);

  std::unique_ptr<DesktopNotifier> _notifier;
  std::function<void()> _raiseWindow;
  QHash<QString, std::optional<QString>> _routes;
  std::optional<bool> _available;
  bool _disposed = false;
};

// Restores, shows, raises and activates the application's main window (the first top-level
// normal window, visible or minimised); does nothing without one.
void bringAppWindowToFront();

} // namespace kordal
