/*
 * Runs this PC as a kitchen-print agent. It registers the device, then long-polls the server for
 * jobs for the kitchens whose printers are set up here, prints each job and acknowledges it. start
 * and stop bump a generation counter; each coroutine keeps the generation it began with and ends
 * once that changes, and a QPointer covers destruction across awaits. _run loops on _claim, which
 * sends one claim, updates the visible state, handles the returned jobs in order and returns the
 * next pause. _wake ends a pause early.
 */
#include "features/printing/printing_kitchen_service.h"

#include "core/async.h"
#include "data/error_text.h"
#include "data/preferences.h"
#include "features/printing/printing_kitchen_print.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_transport.h"

#include <QHostInfo>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace kordal {

namespace {

const QString kTag = QStringLiteral("Kitchen printing");

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Non-positive ids are dropped; order and duplicates are kept.
QList<qint64> positiveIds(const Json &value) {
  QList<qint64> ids;
  for (const Json &item : jsonListRef(value)) {
    const qint64 id = jsonInt(item);
    if (id > 0) ids.append(id);
  }
  return ids;
}

RequestOptions post(Json body) {
  RequestOptions options;
  options.method = QStringLiteral("POST");
  options.data = std::move(body);
  return options;
}

// The reason a ticket printed here did not come out.
QString failureReason(PrintResult result) {
  // Results not listed here use the last raw-printer error, else a generic hint.
  switch (result) {
  case PrintResult::unsupported: return QStringLiteral("this device cannot print to that printer");
  case PrintResult::bluetoothOff: return QStringLiteral("Bluetooth is off");
  case PrintResult::noPrinter: return QStringLiteral("no printer chosen");
  default: break;
  }
  const std::optional<QString> &error = RawPrinter::lastError();
  if (error && !error->isEmpty()) return *error;
  return QStringLiteral("the printer refused the job — is it on, with paper?");
}

QString hostPort(const QString &host, qint64 port) {
  return host + QLatin1Char(':') + QString::number(port);
}

} // namespace

QString printErrorText(const QString &text) {
  // Longer texts keep 157 characters plus one ellipsis. Example: 200 characters become 158.
  if (text.size() <= 160) return text;
  return text.left(157) + QStringLiteral("…");
}

QString printErrorText(const std::exception &error) {
  // The socket's text already carries the system's message and code.
  if (dynamic_cast<const NetworkPrinterError *>(&error)) return errorText(error);
  return printErrorText(errorText(error));
}

QString jobOrderSuffix(const Json &job) {
  const QString number = jsonText(jsonAt(job, "order_number")).trimmed();
  // Example: order number 42 gives " · #42"; a blank number gives an empty suffix.
  return number.isEmpty() ? QString() : QStringLiteral(" · #") + number;
}

bool ClaimHeads::hasDesktopPrinter() const {
  // Counts as a desktop printer when there is a "mine" printer or any kitchen printer has a
  // Windows queue. In that case _applyHandshake needs the server's "desktop-printers" capability.
  if (heads.minePrinter) return true;
  for (const ConfiguredPrinter &printer : heads.byKitchen)
    if (printer.hasWindowsQueue()) return true;
  return false;
}

ClaimHeads ClaimHeads::fromPrinters(const QList<ConfiguredPrinter> &printers) {
  ClaimHeads out;
  // kitchenOrder holds each kitchen once, in the order of the printers list, and only kitchens
  // that KitchenHeads kept.
  out.heads = KitchenHeads::fromPrinters(printers);
  for (const ConfiguredPrinter &printer : printers) {
    if (!printer.kitchenId || !out.heads.byKitchen.contains(*printer.kitchenId)) continue;
    if (!out.kitchenOrder.contains(*printer.kitchenId)) out.kitchenOrder.append(*printer.kitchenId);
  }
  return out;
}

QCoro::Task<QString> DeviceIdentity::id() {
  // Returned through locals: QCoro moves a returned lvalue out of its place.
  if (_id) {
    const QString kept = *_id;
    co_return kept;
  }
  // Order: the cached id, then a non-blank stored id, then a new UUID that is saved. The id
  // therefore stays the same across restarts.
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
    : KitchenPrintService(parent), _api(api), _preferences(preferences), _identity(preferences),
      _agentId(QStringLiteral("kordal-app:") + localDeviceName() + QLatin1Char(':') +
               newUuid().left(8)) {
  _deviceId = [this] { return _identity.id(); };
  _waitTimer.setSingleShot(true);
  // The timer's timeout ends the current pause.
  connect(&_waitTimer, &QTimer::timeout, this, [this] { _wake(); });
}

PrintingKitchenService::~PrintingKitchenService() {
  // Work of the last run sees another generation and ends.
  ++_generation;
  _tenant.reset();
  if (_claimCancel) _claimCancel->cancel(QStringLiteral("stopped"));
  // Resumes a paused _run at once so it sees the new generation and returns.
  _wake();
}

void PrintingKitchenService::start(const QString &tenantId) {
  // The same tenant is a no-op. Any other tenant fully stops the old run first, then _register and
  // _run start together under a new generation.
  if (_tenant && *_tenant == tenantId) return;
  stop();
  _tenant = tenantId;
  _backoff = _timings.firstBackoff;
  const int generation = ++_generation;
  fireAndForget(_register(generation), kTag);
  fireAndForget(_run(generation), kTag);
}

void PrintingKitchenService::stop() {
  ++_generation;
  _tenant.reset();
  _heads.reset();
  _kitchenIds.clear();
  _kitchens.clear();
  // The member is cleared before cancelling, so code run by the cancellation no longer sees this
  // claim as current.
  if (_claimCancel) {
    const CancelToken token = *_claimCancel;
    _claimCancel.reset();
    token.cancel(QStringLiteral("stopped"));
  }
  _wake();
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
  // The backoff is reset and the pause ended, so the next claim goes out right away.
  _backoff = _timings.firstBackoff;
  _wake();
}

void PrintingKitchenService::printersChanged() {
  // The cached heads are dropped so the next claim rebuilds them from preferences. The open claim
  // is cancelled, which makes _claim return no pause.
  _heads.reset();
  if (_claimCancel) {
    const CancelToken token = *_claimCancel;
    _claimCancel.reset();
    token.cancel(QStringLiteral("printers changed"));
  }
  _wake();
}

QCoro::Task<QList<KitchenOption>> PrintingKitchenService::loadKitchenOptions() {
  QPointer<PrintingKitchenService> self(this);
  // Registering again refreshes _kitchens; self guards the read in case the service was destroyed
  // during the await.
  if (_tenant) co_await _register(_generation);
  QList<KitchenOption> options;
  if (self) options = _kitchens;
  co_return options;
}

void PrintingKitchenService::_wake() {
  _waitTimer.stop();
  // The exchange hands the pause to one wake only: a timer and an early wake never both resume it.
  const std::shared_ptr<Pause> pause = std::exchange(_waitDone, nullptr);
  if (!pause || pause->done) return;
  pause->done = true;
  if (auto waiter = std::exchange(pause->waiter, {})) waiter.resume();
}

QCoro::Task<> PrintingKitchenService::pauseFor(std::chrono::milliseconds length) {
  auto pause = std::make_shared<Pause>();
  _waitDone = pause;
  _waitTimer.start(length);
  Q_EMIT pauseStarted(length.count());
  // A named awaiter: GCC 12 destroys a temporary one twice.
  PauseAwaiter awaiter{std::move(pause)};
  co_await awaiter;
}

void PrintingKitchenService::_note(const QString &message, bool failed) {
  _lastMessage = message;
  // Keeps the time with the message so it can be shown next to it.
  _lastMessageAt = QDateTime::currentDateTime();
  _lastFailed = failed;
  Q_EMIT changed();
}

void PrintingKitchenService::_set(KitchenPrintState state, std::optional<QString> detail) {
  // Emits only on a real change of state or detail.
  if (_state == state && _detail == detail) return;
  _state = state;
  _detail = std::move(detail);
  Q_EMIT changed();
}

void PrintingKitchenService::_publishLocal(const ClaimHeads &heads) {
  const bool mine = heads.heads.minePrinter.has_value();
  // std::ranges::equal: Qt 6.4's QList == passes a null pointer to memcmp for two empty lists.
  if (std::ranges::equal(_localKitchenIds, heads.kitchenOrder) && _hasMine == mine) return;
  _localKitchenIds = heads.kitchenOrder;
  _hasMine = mine;
  Q_EMIT changed();
}

void PrintingKitchenService::_setStations(QList<qint64> stations) {
  if (std::ranges::equal(_stations, stations)) return;
  _stations = std::move(stations);
  Q_EMIT changed();
}

bool PrintingKitchenService::_isClaim(const CancelToken &token) const {
  // Compared by signal, so a copy of the token matches the stored claim.
  return _claimCancel && _claimCancel->signal() == token.signal();
}

QCoro::Task<> PrintingKitchenService::_run(int generation) {
  QPointer<PrintingKitchenService> self(this);
  // Ends when the service is gone, the generation moves on or the tenant is cleared.
  while (self && _generation == generation && _tenant) {
    std::chrono::milliseconds pause{0};
    std::optional<QString> stopped;
    try {
      const std::chrono::milliseconds next = co_await _claim(generation);
      pause = next;
    } catch (const std::exception &error) {
      stopped = printErrorText(error);
    } catch (...) {
      stopped = QStringLiteral("unknown error");
    }
    if (!self || _generation != generation) co_return;
    // An exception from _claim does not end the loop: it is noted as a failure and waits
    // stoppedPause.
    if (stopped) {
      // Printing has stopped until the next claim: a failure for whoever watches.
      _note(QStringLiteral("Kitchen printing stopped: ") + *stopped, true);
      pause = _timings.stoppedPause;
    }
    // A zero pause claims again at once, which keeps the long poll open.
    if (pause.count() > 0) co_await pauseFor(pause);
  }
}

QCoro::Task<std::chrono::milliseconds> PrintingKitchenService::_claim(int generation) {
  using std::chrono::milliseconds;
  QPointer<PrintingKitchenService> self(this);
  // Cached until printersChanged or stop clears it.
  if (!_heads) _heads = ClaimHeads::fromPrinters(loadConfiguredPrinters(_preferences, *_tenant));
  const ClaimHeads heads = *_heads;
  _publishLocal(heads);
  // Without any printer no request is made; the state is noPrinter and a fixed pause follows.
  if (heads.heads.isEmpty()) {
    _setStations({});
    _set(KitchenPrintState::noPrinter);
    co_return _timings.noPrinterPause;
  }

  Json body;
  try {
    // The registration body is reused with the agent set to the device id. If it fails, the body
    // is only the agent _agentId.
    Json registration = co_await deviceRegistration();
    body = std::move(registration);
    body["agent"] = body["device"];
  } catch (...) {
    body = Json{{"agent", _agentId.toStdString()}};
  }
  if (!self || _generation != generation) co_return milliseconds(0);
  Json kitchens = Json::array();
  for (const qint64 id : heads.kitchenOrder) kitchens.push_back(id);
  // The server is asked for at most 5 jobs for these kitchens, holding the request up to
  // waitSeconds.
  body["limit"] = 5;
  body["kitchens"] = std::move(kitchens);
  body["mine"] = heads.heads.minePrinter.has_value();
  body["wait"] = _timings.waitSeconds;

  const auto started = std::chrono::steady_clock::now();
  const CancelToken token;
  // Stored so stop and printersChanged can cancel this request.
  _claimCancel = token;
  _claimed = true;
  if (_state == KitchenPrintState::stopped || _state == KitchenPrintState::noPrinter)
    _set(KitchenPrintState::connecting);
  // A claim that the server holds open counts as listening.
  QTimer listening;
  listening.setSingleShot(true);
  connect(&listening, &QTimer::timeout, this, [this, token, generation] {
    if (_isClaim(token) && _generation == generation) _set(KitchenPrintState::listening);
  });
  listening.start(_timings.listening);

  RequestOptions options = post(std::move(body));
  options.receiveTimeoutMs = int(_timings.receiveLimit.count());
  options.cancelToken = token;
  Json answer;
  std::optional<QString> failure;
  bool refused = false;
  bool cancelled = false;
  try {
    Json received =
        co_await _api.requestJson(QStringLiteral("/api/tenant/print-jobs/claim"), options);
    answer = std::move(received);
  } catch (const ApiFailure &error) {
    cancelled = error.isCancelled();
    refused = error.statusCode() == 401 || error.statusCode() == 403;
    failure = printErrorText(error);
  } catch (const std::exception &error) {
    failure = printErrorText(error);
  }
  if (!self) co_return milliseconds(0);
  listening.stop();
  // Cleared only if no newer claim has taken its place.
  if (_isClaim(token)) _claimCancel.reset();
  // A cancelled or outdated claim returns no pause, so _run checks its generation and claims again
  // at once.
  if (_generation != generation || cancelled || token.isCancelled()) co_return milliseconds(0);

  if (failure) {
    // The pause returned is the value before doubling. Example: first backoff b gives pauses b,
    // 2b, 4b and so on up to maxBackoff; a success resets it.
    const milliseconds pause = _backoff;
    _backoff = std::min(_backoff * 2, _timings.maxBackoff);
    // 401 and 403 show as forbidden, anything else as offline, each with the failure text.
    _set(refused ? KitchenPrintState::forbidden : KitchenPrintState::offline, failure);
    co_return pause;
  }

  const Json jobs = jsonRows(jsonAt(answer, "data"));
  _backoff = _timings.firstBackoff;
  // The handshake is applied before the jobs, so the state is current while they print.
  _applyHandshake(answer, heads);
  for (const Json &job : jobs) {
    // Jobs print one after another; a stop during one skips the rest.
    co_await _handle(job, heads, generation);
    if (!self || _generation != generation) co_return milliseconds(0);
  }
  // An empty answer that came back sooner than quickAnswer waits quickPause, so a server that does
  // not hold the claim is not asked in a tight loop.
  if (jobs.empty() && std::chrono::steady_clock::now() - started < _timings.quickAnswer)
    co_return _timings.quickPause;
  co_return milliseconds(0);
}

void PrintingKitchenService::_applyHandshake(const Json &answer, const ClaimHeads &heads) {
  QSet<QString> capabilities;
  const Json &listed = jsonAt(answer, "capabilities");
  if (listed.is_array())
    for (const Json &item : listed) capabilities.insert(jsonText(item));
  const Json &stations = jsonAt(answer, "stations");
  // Stations come from the server when it lists them, else from the local kitchen order.
  _setStations(stations.is_array() ? positiveIds(stations) : heads.kitchenOrder);
  if (jsonBool(jsonAt(answer, "unavailable"))) {
    _set(KitchenPrintState::unavailable);
  } else if (heads.hasDesktopPrinter() &&
             !capabilities.contains(QStringLiteral("desktop-printers"))) {
    _set(KitchenPrintState::outdated);
  } else {
    _set(KitchenPrintState::listening);
  }
}

QCoro::Task<> PrintingKitchenService::_ack(qint64 jobId, std::optional<QString> error) {
  // Success has only ok: true; a failure adds the error text.
  Json body{{"ok", !error.has_value()}};
  if (error) body["error"] = error->toStdString();
  try {
    const QString path =
        QStringLiteral("/api/tenant/print-jobs/") + QString::number(jobId) + QStringLiteral("/ack");
    const RequestOptions options = post(std::move(body));
    co_await _api.request(path, options);
  } catch (...) {
    // The server offers an unacknowledged job again.
  }
}

QCoro::Task<> PrintingKitchenService::_handle(Json job, ClaimHeads heads, int generation) {
  QPointer<PrintingKitchenService> self(this);
  const auto current = [&] { return self && _generation == generation; };
  const qint64 id = jsonInt(jsonAt(job, "id"));
  // A job without a positive id is ignored and never acknowledged.
  if (id <= 0) co_return;
  const qint64 kitchenId = jsonInt(jsonAt(job, "kitchen_id"));
  const Json &named = jsonAt(job, "kitchen");
  const QString kitchen =
      named.is_null() ? QStringLiteral("kitchen ") + QString::number(kitchenId) : jsonText(named);
  std::optional<ConfiguredPrinter> printer;
  // The kitchen's own printer wins; otherwise the "mine" printer takes it.
  if (heads.heads.byKitchen.contains(kitchenId))
    printer = heads.heads.byKitchen.value(kitchenId);
  else
    printer = heads.heads.minePrinter;
  if (!printer) {
    // Left for a PC that has this kitchen's printer.
    _note(kitchen + QStringLiteral(" skipped: no printer for it on this PC"));
    co_return;
  }
  // Missing, zero or negative copies print once; more than 5 print 5.
  const int copies = int(std::clamp<qint64>(jsonInt(jsonAt(job, "copies")), 1, 5));
  const QString suffix = jobOrderSuffix(job);

  // A printer with a queue URL draws the server's ticket JSON here; otherwise the server's ESC/POS
  // bytes are sent as they are.
  if (!printer->url.isEmpty()) {
    const QString label = printer->name.isEmpty() ? printer->url : printer->name;
    const Json &ticket = jsonMapRef(jsonAt(job, "ticket"));
    if (ticket.empty()) {
      const std::optional<QString> error = QStringLiteral("No ticket to draw for ") + kitchen;
      co_await _ack(id, error);
      if (!current()) co_return;
      _note(kitchen + QStringLiteral(" failed: the server sent no ticket to draw"), true);
      co_return;
    }
    std::optional<PrintResult> result;
    QString reason;
    bool thrown = false;
    try {
      const KitchenTicketData data = KitchenTicketData::fromJson(ticket);
      // _ticketPrinter, when set, takes the place of printKitchenTicket.
      QCoro::Task<PrintResult> printing =
          _ticketPrinter ? _ticketPrinter(*printer, data, isBengali(), copies)
                         : printKitchenTicket(*printer, data, isBengali(), copies);
      const PrintResult printed = co_await std::move(printing);
      result = printed;
    } catch (const std::exception &error) {
      reason = printErrorText(error);
      thrown = true;
    } catch (...) {
      reason = QStringLiteral("unknown error");
      thrown = true;
    }
    if (!current()) co_return;
    if (thrown) {
      // A ticket that could not be drawn stays unacknowledged: the server offers it again.
      _note(kitchen + QStringLiteral(" failed: ") + reason, true);
      co_return;
    }
    if (result == PrintResult::done) {
      const std::optional<QString> none;
      co_await _ack(id, none);
      if (!current()) co_return;
      ++_printedCount;
      _note(QStringLiteral("Printed ") + kitchen + suffix + QStringLiteral(" on ") + label);
      co_return;
    }
    // Only a result that is not done gets here; failureReason turns it into text.
    if (result) reason = failureReason(*result);
    const std::optional<QString> error = label + QStringLiteral(" — ") + reason;
    co_await _ack(id, error);
    if (!current()) co_return;
    _note(kitchen + QStringLiteral(" failed: ") + reason, true);
    co_return;
  }

  // A network printer: the server's ESC/POS bytes go through unchanged.
  const QByteArray encoded =
      QByteArray::fromStdString(jsonText(jsonAt(job, "escpos_base64")).toStdString());
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
  const QByteArray bytes = decoded ? *decoded : QByteArray();
  if (bytes.isEmpty()) {
    const std::optional<QString> error = QStringLiteral("Empty ticket");
    co_await _ack(id, error);
    if (!current()) co_return;
    // Nothing came out of the printer: the card says so.
    _note(kitchen + QStringLiteral(" failed: Empty ticket"), true);
    co_return;
  }
  // The printer's own host wins; otherwise the job's host and port are used.
  QString host = printer->host.trimmed();
  qint64 port = printer->port;
  if (host.isEmpty()) {
    host = jsonText(jsonAt(job, "printer_host")).trimmed();
    port = jsonInt(jsonAt(job, "printer_port"));
  }
  // A missing or non-positive port defaults to 9100.
  if (port < 1) port = 9100;
  // Acknowledged as failed without a note for the card.
  if (host.isEmpty()) {
    const std::optional<QString> error = QStringLiteral("No printer address for ") + kitchen;
    co_await _ack(id, error);
    co_return;
  }
  // Copies are sent one at a time. The first failure acknowledges with host:port and stops; copies
  // sent before it have already printed.
  for (int copy = 0; copy < copies; ++copy) {
    std::optional<QString> error;
    try {
      co_await sendToNetworkPrinter(host, port, bytes);
    } catch (const std::exception &failure) {
      error = printErrorText(failure);
    }
    if (!current()) co_return;
    if (error) {
      const std::optional<QString> refused = hostPort(host, port) + QStringLiteral(" — ") + *error;
      co_await _ack(id, refused);
      if (!current()) co_return;
      _note(kitchen + QStringLiteral(" failed: ") + *error, true);
      co_return;
    }
  }
  const std::optional<QString> none;
  co_await _ack(id, none);
  if (!current()) co_return;
  ++_printedCount;
  _note(QStringLiteral("Printed ") + kitchen + suffix + QStringLiteral(" on ") +
        hostPort(host, port));
}

QCoro::Task<Json> PrintingKitchenService::deviceRegistration() {
  // The device id is the one DeviceIdentity keeps stable across restarts.
  const QString device = co_await _deviceId();
  co_return Json{{"device", device.toStdString()},
                 {"deviceName", localDeviceName().toStdString()},
                 {"platform", "windows"}};
}

QCoro::Task<> PrintingKitchenService::_register(int generation) {
  QPointer<PrintingKitchenService> self(this);
  try {
    Json body = co_await deviceRegistration();
    if (!self || _generation != generation) co_return;
    const RequestOptions options = post(std::move(body));
    const Json answer =
        co_await _api.requestJson(QStringLiteral("/api/tenant/print-devices/register"), options);
    if (!self || _generation != generation) co_return;
    _registered = true;
    _kitchenIds = positiveIds(jsonAt(answer, "kitchenIds"));
    QList<KitchenOption> kitchens;
    // Only kitchens with a positive id and a name are offered.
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
  // Runs only after a registration or claim. Both flags are cleared first, so a second call does
  // nothing; the wait is bounded by _unregisterLimit.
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
  // Uses only its arguments, not the service's members.
  const QString device = co_await deviceId();
  const RequestOptions options = post(Json{{"device", device.toStdString()}});
  co_await api.request(QStringLiteral("/api/tenant/print-devices/unregister"), options);
}

} // namespace kordal

#include "moc_printing_kitchen_service.cpp"
