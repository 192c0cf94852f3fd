#pragma once
// Decides whether the app is online and sends the outbox of the local database to the tenant
// API, oldest row first: every 30 s, when the link comes back and when the app asks.

#include "core/async.h"
#include "core/json.h"
#include "data/api_client.h"
#include "data/local_database.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace kordal {

class Connectivity;
class SessionStore;

struct SyncReport {
  int sent = 0;   // rows sent and removed in the run
  int failed = 0; // rows marked failed for good in the run
};

// One row sent at once by sendNow.
struct RowSend {
  enum class Outcome {
    sent,    // applied and removed from the outbox
    refused, // the server refused the change itself (a 4xx or 5xx answer); the row is removed
    queued,  // still in the outbox under its key (no answer, not the API's answer, the session
             // refused, being sent by a flush, or waiting for its queued order)
  };
  Outcome outcome = Outcome::queued;
  std::optional<Json> record;        // the created order of a sent order create
  std::optional<ApiFailure> failure; // why it was refused or queued, when an answer said so
};

class SyncEngine : public QObject {
  Q_OBJECT
public:
  static constexpr std::chrono::milliseconds defaultInterval{30000};
  // Asked while offline to find out whether the API answers again.
  static inline const QString probePath = QStringLiteral("/api/app/latest?platform=windows");
  static inline const QString orphanPaymentText =
      QStringLiteral("The order this payment belongs to could not be synced.");

  // The engine must outlive the runs it starts.
  SyncEngine(LocalDatabase &database, ApiClient &api, Connectivity &connectivity,
             SessionStore &sessions, QObject *parent = nullptr);
  ~SyncEngine() override;

  // Told when flushing() or online() changes.
  std::function<void()> onSyncChanged;
  // Told after a run that sent at least one row.
  std::function<void(SyncReport)> onFlushed;
  // Told when a queued order was created on the server, with its row and the answer object;
  // awaited, and its failures are ignored.
  std::function<QCoro::Task<>(const OfflineMutation &, const Json &)> onKeepOrder;

  bool online() const { return _online; }
  bool flushing() const { return _flushing; }
  // The server refused the current session's token (401 or 403) during a run: no row goes out
  // until another sign-in (a new token) of the tenant.
  bool needsSignIn() const;
  // The session's token is refused (a 401 or 403 outside a run): as needsSignIn() after a run,
  // and no later request carries the token.
  void refuseSession();
  // Claims the row with this key for its sender: a flush skips a claimed row. False when the
  // row is claimed already.
  bool claim(const QString &idempotencyKey);
  void release(const QString &idempotencyKey);
  // Sends a row that the caller has claimed, at once, whether or not a flush runs, and settles
  // it by the answer as a flush would; a server refusal removes the row, no answer at all turns
  // the engine offline. The claim is released at the end. Database errors reach the caller.
  QCoro::Task<RowSend> sendNow(QString tenant, OfflineMutation row);

  // The tenant whose rows are sent; none while stopped.
  std::optional<QString> tenantId() const { return _tenantId; }

  // The period of the flush timer; takes effect at the next start.
  void setInterval(std::chrono::milliseconds interval) { _interval = interval; }
  std::chrono::milliseconds interval() const { return _interval; }

  QCoro::Task<> start(QString tenantId);
  // Forgets the tenant, the timer and the connectivity subscription; online() keeps its
  // value. A running flush stops before its next row.
  QCoro::Task<> stop();
  // stop(), and a row in flight is cancelled (it stays pending under its key, its attempts
  // unchanged): a running flush or probe has ended when this ends. For the owner that is
  // about to let go of the database and the API client.
  QCoro::Task<> close();
  // Sends the due rows of the tenant; an empty report while a run goes, stopped or offline (with
  // a link: one probe first, then the run). A database error ends the run and reaches the caller.
  QCoro::Task<SyncReport> flush();
  // The path to send the row to; none while the queued order it refers to still waits.
  // Throws ApiFailure (404) when that order will never have a server id.
  QCoro::Task<std::optional<QString>> rewriteLocalOrderPath(QString tenant, OfflineMutation row);

private:
  struct SessionMark {
    std::optional<QString> tenant;
    std::optional<QString> token;
    bool operator==(const SessionMark &) const = default;
  };
  SessionMark sessionMark() const;

  enum class RowOutcome { sent, failed, retry, waiting, offline, refused, cancelled };
  struct RowResult {
    RowOutcome outcome;
    std::optional<Json> record;
    std::optional<ApiFailure> failure;
  };
  // atOnce: sent by sendNow, outside a run; a failure leaves it due (sendNow sets online()).
  QCoro::Task<RowResult> sendRow(QString tenant, OfflineMutation row, bool atOnce);

  void onConnectivityChanged(bool online);
  void onTick();
  void startFlush();
  QCoro::Task<> flushQuietly();
  QCoro::Task<> probeThenFlush();
  void notifySyncChanged();

  LocalDatabase &_database;
  ApiClient &_api;
  Connectivity &_connectivity;
  SessionStore &_sessions;
  QMetaObject::Connection _subscription;
  QTimer *_timer = nullptr;
  bool _flushing = false;
  bool _probing = false;
  std::optional<QString> _tenantId;
  std::optional<SessionMark> _refusedSession;
  bool _online = true;
  std::chrono::milliseconds _interval = defaultInterval;
  // Cancelled and replaced by close(); the runs close() waits for.
  CancelToken _cancel;
  RunningTasks _runs;
  // Keys of the rows being sent.
  QSet<QString> _claimed;
};

} // namespace kordal
