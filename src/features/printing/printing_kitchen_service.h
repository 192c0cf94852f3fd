#pragma once
// This PC as a kitchen print device: registered with the tenant API while a tenant is served,
// unregistered at sign-out. Every run has a generation; work started for one generation ends
// as soon as it sees another.

#include "core/json.h"
#include "data/api_client.h"
#include "data/kitchen_print_service.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace kordal {

class Preferences;

// This PC's device id: the preference "kordal_device_id" when it holds a non-blank text,
// else a new UUID stored under that key. Kept in memory after the first call.
class DeviceIdentity {
public:
  static inline const QString preferenceKey = QStringLiteral("kordal_device_id");
  explicit DeviceIdentity(Preferences &preferences) : _preferences(preferences) {}
  QCoro::Task<QString> id();

private:
  Preferences &_preferences;
  std::optional<QString> _id;
};

// The PC's host name, trimmed; "device" when empty.
QString localDeviceName();

class PrintingKitchenService final : public KitchenPrintService {
  Q_OBJECT
public:
  using DeviceIdSource = std::function<QCoro::Task<QString>()>;

  // No input or output here: the device id is read when first needed.
  PrintingKitchenService(ApiClient &api, Preferences &preferences, QObject *parent = nullptr);
  ~PrintingKitchenService() override;

  void start(const QString &tenantId) override;
  void stop() override;
  QCoro::Task<> unregisterDevice() override;
  QCoro::Task<> wakeNow() override;

  // Time limit of the unregistration (4 s).
  void setUnregisterLimit(std::chrono::milliseconds limit) { _unregisterLimit = limit; }

  const std::optional<QString> &tenant() const { return _tenant; }
  int generation() const { return _generation; }
  std::chrono::milliseconds backoff() const { return _backoff; }
  const QString &agentId() const { return _agentId; }
  QList<qint64> kitchenIds() const override { return _kitchenIds; }
  QList<KitchenOption> kitchens() const override { return _kitchens; }
  KitchenPrintState state() const override { return _state; }
  std::optional<QString> detail() const override { return _detail; }
  std::optional<QString> lastMessage() const override { return _lastMessage; }
  std::optional<QDateTime> lastMessageAt() const override { return _lastMessageAt; }
  bool lastFailed() const override { return _lastFailed; }
  QList<qint64> stations() const override { return _stations; }
  QList<qint64> localKitchenIds() const override { return _localKitchenIds; }
  bool hasMine() const override { return _hasMine; }
  int printedCount() const override { return _printedCount; }
  bool registered() const { return _registered; }
  bool claimed() const { return _claimed; }
  // The claim loop waits between claims.
  bool pausing() const { return _waitDone != nullptr; }

  // {"device", "deviceName", "platform"} for this PC.
  QCoro::Task<Json> deviceRegistration();

private:
  struct Pause {
    bool done = false;
    std::coroutine_handle<> waiter;
  };
  struct PauseAwaiter {
    std::shared_ptr<Pause> pause;
    bool await_ready() const noexcept { return pause->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { pause->waiter = h; }
    void await_resume() const noexcept {}
  };

  QCoro::Task<> registerDevice(int generation);
  QCoro::Task<> run(int generation);
  // Waits for the given time, or until woken when none is given.
  QCoro::Task<> pauseFor(std::optional<std::chrono::milliseconds> length);
  // Ends the current pause at once.
  void wake();
  static QCoro::Task<> sendUnregistration(ApiClient &api, DeviceIdSource deviceId);

  ApiClient &_api;
  DeviceIdentity _identity;
  DeviceIdSource _deviceId;
  QString _agentId;
  QList<qint64> _kitchenIds;
  QList<KitchenOption> _kitchens;
  std::optional<QString> _tenant;
  int _generation = 0;
  std::chrono::milliseconds _backoff{3000};
  QTimer _waitTimer;
  std::shared_ptr<Pause> _waitDone;
  std::optional<CancelToken> _claimCancel;
  std::optional<QString> _lastMessage;
  std::optional<QDateTime> _lastMessageAt;
  bool _lastFailed = false;
  KitchenPrintState _state = KitchenPrintState::stopped;
  std::optional<QString> _detail;
  QList<qint64> _stations;
  QList<qint64> _localKitchenIds;
  bool _hasMine = false;
  int _printedCount = 0;
  bool _registered = false;
  bool _claimed = false;
  std::chrono::milliseconds _unregisterLimit{4000};
};

} // namespace kordal
