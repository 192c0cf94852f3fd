#include "features/printing/printing_kitchen_service.h"

#include "core/async.h"
#include "data/preferences.h"

#include <QHostInfo>
#include <QPointer>
#include <QUuid>

namespace kordal {

namespace {

constexpr std::chrono::milliseconds kFirstBackoff{3000};

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QList<qint64> positiveIds(const Json &value) {
  QList<qint64> ids;
  for (const Json &item : jsonListRef(value)) {
    const qint64 id = jsonInt(item);
    if (id > 0) ids.append(id);
  }
  return ids;
}

} // namespace

QCoro::Task<QString> DeviceIdentity::id() {
  // Returned through locals: QCoro moves a returned lvalue out of its place.
  if (_id) {
    const QString kept = *_id;
    co_return kept;
  }
  const std::optional<QString> stored = _preferences.string(preferenceKey);
  if (stored && !stored->trimmed().isEmpty()) {
    _id = *stored;
    const QString kept = *_id;
    co_return kept;
  }
  const QString fresh = newUuid();
  _preferences.setString(preferenceKey, fresh);
  _id = fresh;
  co_return fresh;
}

QString localDeviceName() {
  const QString name = QHostInfo::localHostName().trimmed();
  return name.isEmpty() ? QStringLiteral("device") : name;
}

PrintingKitchenService::PrintingKitchenService(ApiClient &api, Preferences &preferences,
                                               QObject *parent)
    : KitchenPrintService(parent), _api(api), _identity(preferences),
      _agentId(QStringLiteral("kordal-app:") + localDeviceName() + QLatin1Char(':') +
               newUuid().left(8)) {
  _deviceId = [this] { return _identity.id(); };
  _waitTimer.setSingleShot(true);
  connect(&_waitTimer, &QTimer::timeout, this, [this] { wake(); });
}

PrintingKitchenService::~PrintingKitchenService() {
  // Work of the last run sees another generation and ends.
  ++_generation;
  _tenant.reset();
  if (_claimCancel) _claimCancel->cancel(QStringLiteral("stopped"));
  wake();
}

void PrintingKitchenService::start(const QString &tenantId) {
  if (_tenant && *_tenant == tenantId) return;
  stop();
  _tenant = tenantId;
  _backoff = kFirstBackoff;
  const int generation = ++_generation;
  fireAndForget(registerDevice(generation), QStringLiteral("Kitchen printing"));
  fireAndForget(run(generation), QStringLiteral("Kitchen printing"));
}

void PrintingKitchenService::stop() {
  ++_generation;
  _tenant.reset();
  _kitchenIds.clear();
  _kitchens.clear();
  if (_claimCancel) {
    _claimCancel->cancel(QStringLiteral("stopped"));
    _claimCancel.reset();
  }
  wake();
  _lastMessage.reset();
  _lastMessageAt.reset();
  _lastFailed = false;
  _state = KitchenPrintState::stopped;
  _detail.reset();
  _stations.clear();
  _localKitchenIds.clear();
  _hasMine = false;
  _printedCount = 0;
  Q_EMIT changed();
}

QCoro::Task<> PrintingKitchenService::wakeNow() {
  if (!_tenant) co_return;
  _backoff = kFirstBackoff;
  wake();
}

void PrintingKitchenService::wake() {
  _waitTimer.stop();
  const std::shared_ptr<Pause> pause = std::exchange(_waitDone, nullptr);
  if (!pause || pause->done) return;
  pause->done = true;
  if (auto waiter = std::exchange(pause->waiter, {})) waiter.resume();
}

QCoro::Task<> PrintingKitchenService::pauseFor(std::optional<std::chrono::milliseconds> length) {
  auto pause = std::make_shared<Pause>();
  _waitDone = pause;
  if (length) _waitTimer.start(*length);
  // A named awaiter: GCC 12 destroys a temporary one twice.
  PauseAwaiter awaiter{std::move(pause)};
  co_await awaiter;
}

QCoro::Task<> PrintingKitchenService::run(int generation) {
  QPointer<PrintingKitchenService> self(this);
  // Claiming comes with the kitchen-printing feature; until then a run waits to be woken or
  // ended.
  while (self && _generation == generation && _tenant) co_await pauseFor(std::nullopt);
}

QCoro::Task<Json> PrintingKitchenService::deviceRegistration() {
  const QString device = co_await _deviceId();
  co_return Json{{"device", device.toStdString()},
                 {"deviceName", localDeviceName().toStdString()},
                 {"platform", "windows"}};
}

QCoro::Task<> PrintingKitchenService::registerDevice(int generation) {
  QPointer<PrintingKitchenService> self(this);
  try {
    Json body = co_await deviceRegistration();
    if (!self || _generation != generation) co_return;
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.data = std::move(body);
    const Json answer =
        co_await _api.requestJson(QStringLiteral("/api/tenant/print-devices/register"), options);
    if (!self || _generation != generation) co_return;
    _registered = true;
    _kitchenIds = positiveIds(jsonAt(answer, "kitchenIds"));
    QList<KitchenOption> kitchens;
    for (const Json &item : jsonListRef(jsonAt(answer, "kitchens"))) {
      KitchenOption option = KitchenOption::fromJson(item);
      if (option.id > 0 && !option.name.isEmpty()) kitchens.append(std::move(option));
    }
    _kitchens = std::move(kitchens);
    Q_EMIT changed();
  } catch (...) {
    // The registration is tried again at the next start.
  }
}

QCoro::Task<> PrintingKitchenService::unregisterDevice() {
  if (!_registered && !_claimed) co_return;
  _registered = false;
  _claimed = false;
  try {
    co_await withTimeout(sendUnregistration(_api, _deviceId), int(_unregisterLimit.count()));
  } catch (...) {
    // The server forgets silent devices by itself.
  }
}

QCoro::Task<> PrintingKitchenService::sendUnregistration(ApiClient &api, DeviceIdSource deviceId) {
  const QString device = co_await deviceId();
  RequestOptions options;
  options.method = QStringLiteral("POST");
  options.data = Json{{"device", device.toStdString()}};
  co_await api.request(QStringLiteral("/api/tenant/print-devices/unregister"), options);
}

} // namespace kordal
