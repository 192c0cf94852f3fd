#pragma once
// This PC as a kitchen print device: registered with the tenant API while a tenant is served,
// it long-polls the API for the jobs of the kitchens whose printers are set up here, prints
// each one on its printer and acknowledges it. Every run has a generation; work started for
// one generation ends as soon as it sees another.

#include "core/json.h"
#include "data/api_client.h"
#include "data/kitchen_print_service.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_transport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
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

// The short text of an error: a network printer's socket text whole; any other text cut to
// its first 157 characters and "…" when it is longer than 160.
QString printErrorText(const std::exception &error);
QString printErrorText(const QString &text);

// " · #" and the job's trimmed "order_number"; "" when that is empty.
QString jobOrderSuffix(const Json &job);

// The kitchen printers of this PC as the claims use them.
struct ClaimHeads {
  KitchenHeads heads;
  QList<qint64> kitchenOrder; // the kitchen ids of heads.byKitchen, in list order
  // A "My kitchens" printer, or a kitchen printer on a queue or device link.
  bool hasDesktopPrinter() const;
  static ClaimHeads fromPrinters(const QList<ConfiguredPrinter> &printers);
};

// Every pause and limit of the claim loop.
struct KitchenPrintTimings {
  std::chrono::milliseconds listening{2000};   // an open claim counts as listening after this
  std::chrono::milliseconds quickAnswer{2000}; // an empty answer sooner than this is quick
  std::chrono::milliseconds quickPause{3000};  // the pause after a quick empty answer
  std::chrono::milliseconds noPrinterPause{3000};
  std::chrono::milliseconds stoppedPause{3000}; // after a cycle that ended with an error
  std::chrono::milliseconds firstBackoff{3000}; // doubled after each failed claim …
  std::chrono::milliseconds maxBackoff{30000};  // … up to this
  std::chrono::milliseconds receiveLimit{40000};
  int waitSeconds = 25; // how long the server may hold a claim open
};

class PrintingKitchenService final : public KitchenPrintService {
  Q_OBJECT
public:
  using DeviceIdSource = std::function<QCoro::Task<QString>()>;
  // Prints a claimed ticket on a printer with a queue or device link (printKitchenTicket).
  using TicketPrinter = std::function<QCoro::Task<PrintResult>(ConfiguredPrinter, KitchenTicketData,
                                                               bool bn, int copies)>;

  // No input or output here: the device id is read when first needed.
  PrintingKitchenService(ApiClient &api, Preferences &preferences, QObject *parent = nullptr);
  ~PrintingKitchenService() override;

  void start(const QString &tenantId) override;
  void stop() override;
  QCoro::Task<> unregisterDevice() override;
  QCoro::Task<> wakeNow() override;
  void printersChanged() override;
  QCoro::Task<QList<KitchenOption>> loadKitchenOptions() override;

  // Time limit of the unregistration (4 s).
  void setUnregisterLimit(std::chrono::milliseconds limit) { _unregisterLimit = limit; }
  void setTimings(const KitchenPrintTimings &timings) { _timings = timings; }
  const KitchenPrintTimings &timings() const { return _timings; }
  // Empty restores printKitchenTicket.
  void setTicketPrinter(TicketPrinter printer) { _ticketPrinter = std::move(printer); }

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
  // A claim is open at the server.
  bool claiming() const { return _claimCancel.has_value(); }

  // {"device", "deviceName", "platform"} for this PC.
  QCoro::Task<Json> deviceRegistration();

Q_SIGNALS:
  // The claim loop starts to wait this long before its next claim.
  void pauseStarted(qint64 ms);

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

  QCoro::Task<> _register(int generation);
  QCoro::Task<> _run(int generation);
  // One claim and its jobs; the pause before the next one.
  QCoro::Task<std::chrono::milliseconds> _claim(int generation);
  void _applyHandshake(const Json &answer, const ClaimHeads &heads);
  QCoro::Task<> _handle(Json job, ClaimHeads heads, int generation);
  QCoro::Task<> _ack(qint64 jobId, std::optional<QString> error);
  void _note(const QString &message, bool failed = false);
  void _set(KitchenPrintState state, std::optional<QString> detail = std::nullopt);
  void _publishLocal(const ClaimHeads &heads);
  void _setStations(QList<qint64> stations);
  bool _isClaim(const CancelToken &token) const;
  // Waits for the given time, or until woken.
  QCoro::Task<> pauseFor(std::chrono::milliseconds length);
  // Ends the current pause at once.
  void _wake();
  static QCoro::Task<> sendUnregistration(ApiClient &api, DeviceIdSource deviceId);

  ApiClient &_api;
  Preferences &_preferences;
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
  std::optional<ClaimHeads> _heads;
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
  KitchenPrintTimings _timings;
  TicketPrinter _ticketPrinter;
  std::chrono::milliseconds _unregisterLimit{4000};
};

} // namespace kordal
