#pragma once
// The bridge to the desktop's notification service: toasts, and the in-app routes of the
// toasts the user clicked.

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kordal {

class NotificationService : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~NotificationService() override = default;

  // Sets up the desktop service; a failure is reported to the caller.
  virtual QCoro::Task<> initialize() = 0;
  // Shows one toast.
  virtual QCoro::Task<> show(QString body, std::optional<QString> identifier,
                             std::optional<QString> route, QString title) = 0;
  // Closes the stream of tapped routes: no tapped() signal after this.
  virtual QCoro::Task<> dispose() = 0;

  // Called when the server asks this PC to look for work now (wakes kitchen printing).
  std::function<void()> onWake;

Q_SIGNALS:
  // The route of a clicked toast that starts with "/restaurant/".
  void tapped(const QString &route);
};

// A notification service that shows nothing (no desktop notification service available).
class SilentNotificationService final : public NotificationService {
  Q_OBJECT
public:
  using NotificationService::NotificationService;
  QCoro::Task<> initialize() override { co_return; }
  QCoro::Task<> show(QString, std::optional<QString>, std::optional<QString>, QString) override {
    co_return;
  }
  QCoro::Task<> dispose() override { co_return; }
};

} // namespace kordal
