/*
 * Implements the secret store twice: over QtKeychain jobs, and over a map for tests. Each keychain
 * call builds a job with makeJob for the service and key, starts it and awaits its finished signal
 * through run, then maps the job's error code. A missing entry is no value for read and success
 * for remove; any other error throws SecureStoreError with describe's text. The job is owned by a
 * JobPtr whose deleter calls deleteLater. The memory store checks its failure message before it
 * touches the map, so a failing call leaves the values as they were.
 */
#include "platform/secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace kordal {

SecureStoreError::SecureStoreError(const QString &message)
    : std::runtime_error(message.toStdString()) {}

QString SecureStoreError::message() const { return QString::fromStdString(what()); }

namespace {

// Defers deletion to the event loop instead of deleting at once. The coroutine that owns the job
// may be ending inside the job's own finished emission.
struct LaterDeleter {
  void operator()(QObject *object) const {
    if (object) object->deleteLater();
  }
};

template <typename JobT> using JobPtr = std::unique_ptr<JobT, LaterDeleter>;

template <typename JobT> JobPtr<JobT> makeJob(const QString &service, const QString &key) {
  JobPtr<JobT> job(new JobT(service));
  // The job must not delete itself after finished: error() and textData() are read after the
  // await, and the JobPtr owns the pointer.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

// Prefers the backend's own text when it is not blank after trimming, and otherwise falls back to
// a fixed phrase per code. For example, errorString "  " with AccessDenied gives "access was
// denied".
QString describe(const QKeychain::Job &job) {
  const QString text = job.errorString().trimmed();
  if (!text.isEmpty()) return text;
  switch (job.error()) {
  case QKeychain::AccessDeniedByUser: return QStringLiteral("access was denied by the user");
  case QKeychain::AccessDenied: return QStringLiteral("access was denied");
  case QKeychain::NoBackendAvailable: return QStringLiteral("no secure store is available");
  case QKeychain::NotImplemented: return QStringLiteral("not supported on this system");
  case QKeychain::CouldNotDeleteEntry: return QStringLiteral("the entry could not be deleted");
  default: return QStringLiteral("unknown secure store error");
  }
}

// Starts the job and waits for it; the job's start is queued, so the wait is connected in time.
QCoro::Task<void> run(QKeychain::Job *job) {
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
  co_await run(job.get());
  // Absence is checked before the general error test, so EntryNotFound is a normal empty result
  // rather than a throw.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) throw SecureStoreError(describe(*job));
  co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
  job->setTextData(value);
  co_await run(job.get());
  if (job->error() != QKeychain::NoError) throw SecureStoreError(describe(*job));
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
  co_await run(job.get());
  // A missing entry counts as removed, so calling remove twice on the same key succeeds both
  // times.
  if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
  throw SecureStoreError(describe(*job));
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
  // The injected failure is checked first, so a failing read never looks at the map.
  if (_readFailure) throw SecureStoreError(*_readFailure);
  co_return value(key);
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value) {
  if (_writeFailure) throw SecureStoreError(*_writeFailure);
  _values[key] = value;
  co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key) {
  if (_removeFailure) throw SecureStoreError(*_removeFailure);
  _values.erase(key);
  co_return;
}

// Reads the map directly, without the injected failures; read returns this once its own failure
// check passes.
std::optional<QString> MemorySecureStore::value(const QString &key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

} // namespace kordal
