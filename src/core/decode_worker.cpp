/*
 * Runs jobs on a single pool thread and hands each result back through a queued call, so results
 * reach the worker's own thread in queue order. _start counts a job as pending until its queued
 * call runs finish, which resumes the coroutine waiting in run. decodeAnswerBodyAsync reads that
 * count to decide whether a small answer may be decoded at once.
 */
#include "core/decode_worker.h"

#include <QCoreApplication>
#include <QPointer>

namespace kordal {

DecodeWorker::DecodeWorker(QObject *parent) : QObject(parent) {
  // One thread keeps jobs in order, and an expiry timeout of -1 keeps that thread alive between
  // jobs.
  _pool.setMaxThreadCount(1);
  _pool.setExpiryTimeout(-1);
}

DecodeWorker::~DecodeWorker() { _pool.waitForDone(); }

DecodeWorker &DecodeWorker::shared() {
  static QPointer<DecodeWorker> worker;
  // QPointer turns null once the application object deletes the worker, so a later call makes a
  // new one.
  if (!worker) worker = new DecodeWorker(QCoreApplication::instance());
  return *worker;
}

void DecodeWorker::_start(std::function<void()> work, std::shared_ptr<detail::DecodeJobBase> job) {
  ++_pending;
  // One thread takes the jobs in order; its queued calls reach this thread in the same order.
  _pool.start([this, work = std::move(work), job = std::move(job)]() mutable {
    work();
    work = nullptr; // the job's inputs are freed here, not on the awaiting thread
    QMetaObject::invokeMethod(
        this,
        [this, job] {
          --_pending;
          job->finish();
        },
        Qt::QueuedConnection);
  });
}

QCoro::Task<std::string> DecodeWorker::dump(std::shared_ptr<const Json> value) {
  return run([value = std::move(value)] { return value ? dumpJson(*value) : std::string(); });
}

void DecodeWorker::release(std::shared_ptr<const void> held) {
  if (!held) return;
  _pool.start([held = std::move(held)]() mutable { held.reset(); });
}

void DecodeWorker::release(Json value) {
  // Scalars and empty containers cost little to free here, so only non-empty objects and lists go
  // to the thread.
  if (!value.is_structured() || value.empty()) return;
  _pool.start([value = std::move(value)]() mutable { Json().swap(value); });
}

QCoro::Task<Json> DecodeWorker::parse(QByteArray text) {
  return run([text = std::move(text)] { return parseJson(text); });
}

QCoro::Task<Json> DecodeWorker::parse(std::string text) {
  return run([text = std::move(text)] { return parseJson(std::string_view(text)); });
}

Json decodeAnswerBody(bool saysJson, const QByteArray &bytes) {
  if (saysJson) {
    const QByteArray trimmed = bytes.trimmed();
    if (trimmed.isEmpty()) return nullptr;
    Json decoded = parseJson(bytes);
    // parseJson gives null on failure, so a null result is kept only when the trimmed text is the
    // literal null.
    if (!decoded.is_null() || trimmed == "null") return decoded;
  }
  return Json(bytes.toStdString());
}

QCoro::Task<Json> decodeAnswerBodyAsync(bool saysJson, QByteArray bytes, DecodeWorker &worker) {
  if (bytes.size() <= kInlineJsonBytes && worker.pending() == 0)
    co_return decodeAnswerBody(saysJson, bytes);
  auto decode = [saysJson, bytes = std::move(bytes)] { return decodeAnswerBody(saysJson, bytes); };
  Json body = co_await worker.run(std::move(decode));
  co_return body;
}

} // namespace kordal
