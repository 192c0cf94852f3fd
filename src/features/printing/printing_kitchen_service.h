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

enum class KitchenPrintState {
  stopped,
  noPrinter,
  connecting,
  listening,
  offline,
  forbidden,
  outdated,
  unavailable,
};

// A kitchen the server offers to this device.
struct KitchenOption {
  qint64 id = 0;
  QString name;
  bool autoPrint = false;
  static KitchenOption fromJson(const Json &value);
  bool operator==(const KitchenOption &) const = default;
};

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
  const QList<qint64> &kitchenIds() const { return _kitchenIds; }
  const QList<KitchenOption> &kitchens() const { return _kitchens; }
  KitchenPrintState state() const { return _state; }
  const std::optional<QString> &detail() const { return _detail; }
  const std::optional<QString> &lastMessage() const { return _lastMessage; }
  const std::optional<QDateTime> &lastMessageAt() const { return _lastMessageAt; }
  bool lastFailed() const { return _lastFailed; }
  const QList<qint64> &stations() const { return _stations; }
  const QList<qint64> &localKitchenIds() const { return _localKitchenIds; }
  bool hasMine() const { return _hasMine; }
  int printedCount() const { return _printedCount; }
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
