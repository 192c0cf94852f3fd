#pragma once
// A thread for decoding that would hold the GUI thread too long: large JSON texts (answers,
// cached payloads) and pictures. Jobs run one at a time in the order they were queued, and
// their results come back to the thread that made the worker in that same order, so callers
// see answers in the order they arrived. Used only from the thread that made it.

#include "core/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace kordal {

// Texts up to this size are decoded where they arrive (a few milliseconds at most).
inline constexpr qsizetype kInlineJsonBytes = 64 * 1024;

namespace detail {

struct DecodeJobBase {
  std::exception_ptr error;
  bool done = false;
  std::coroutine_handle<> waiter;

  void finish() {
    done = true;
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
};

template <typename R> struct DecodeJob : DecodeJobBase { std::optional<R> value; };

// Awaited as a named local: GCC 12 destroys a temporary awaiter of a co_await twice.
struct DecodeAwaiter {
  DecodeJobBase *job;
  bool await_ready() const noexcept { return job->done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { job->waiter = h; }
  void await_resume() const noexcept {}
};

} // namespace detail

class DecodeWorker : public QObject {
public:
  explicit DecodeWorker(QObject *parent = nullptr);
  // Waits for the job that is running; results not yet handed back are dropped.
  ~DecodeWorker() override;

  // The worker of API answers and cached payloads, made on first use (owned by the
  // application object when there is one).
  static DecodeWorker &shared();

  // fn() on the worker thread after every job queued before it; its value (or its exception)
  // on this thread, after every earlier job's.
  template <typename Fn> QCoro::Task<std::invoke_result_t<Fn &>> run(Fn fn) {
    using R = std::invoke_result_t<Fn &>;
    auto job = std::make_shared<detail::DecodeJob<R>>();
    _start(
        [job, fn = std::move(fn)]() mutable {
          try {
            job->value.emplace(fn());
          } catch (...) {
            job->error = std::current_exception();
          }
        },
        job);
    detail::DecodeAwaiter awaiter{job.get()};
    co_await awaiter;
    if (job->error) std::rethrow_exception(job->error);
    R value = std::move(*job->value);
    co_return value;
  }

  // parseJson of the text on the worker thread.
  QCoro::Task<Json> parse(QByteArray text);
  QCoro::Task<Json> parse(std::string text);

  // dumpJson of the value on the worker thread (which reads it while this one only reads it).
  QCoro::Task<std::string> dump(std::shared_ptr<const Json> value);

  // Drops this hold of a value on the worker thread, so freeing a large tree does not hold
  // this one (the value is freed there when this was its last holder).
  void release(std::shared_ptr<const void> held);
  void release(Json value);

  // Jobs queued whose results have not come back yet.
  int pending() const { return _pending; }

private:
  void _start(std::function<void()> work, std::shared_ptr<detail::DecodeJobBase> job);

  QThreadPool _pool;
  int _pending = 0;
};

// The body of an HTTP answer: with a JSON content type, null for a blank text, else the
// decoded value; an answer that is not JSON (or does not decode) as a JSON string of its text.
Json decodeAnswerBody(bool saysJson, const QByteArray &bytes);
// The same, on the worker when the text is larger than kInlineJsonBytes or while earlier
// jobs are still queued there (so answers keep their order), else at once.
QCoro::Task<Json> decodeAnswerBodyAsync(bool saysJson, QByteArray bytes,
                                        DecodeWorker &worker = DecodeWorker::shared());

} // namespace kordal
