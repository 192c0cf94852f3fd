/*
 * Records into one shared State every print call made through the PrintQueueCalls objects that its
 * installed factory creates, and lets a test script failing, throwing, short-writing or blocking
 * steps. Constructing it installs the factory, and each Calls object appends a FakeQueueJob on
 * open and fills that entry in the later steps. Each scripted step goes through step(), which logs
 * the call name, may block until release(), then throws if throwAt matches, else fails if failAt
 * matches. Tests read jobs and calls as copies taken under the mutex. Destruction releases blocked
 * calls and clears the factory.
 */
#pragma once
// A stand-in print system: every job's calls and bytes are recorded; a step can be made to
// fail with a code, a write can be cut short, a call can throw, and calls can hang until
// released (as a driver that never answers).

#include "features/printing/printing_transport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace kordal::testing {

// One entry per successful open(); copies stays 0 and title stays empty unless createJob succeeds.
struct FakeQueueJob {
  QString queue;
  QByteArray title;
  PrintQueueCalls::Format format = PrintQueueCalls::Format::raw;
  int copies = 0;
  QByteArray bytes;
  bool finished = false;
  bool cancelled = false;
};

class FakePrintQueue {
public:
  enum class Step { none, open, createJob, startDocument, write, finishDocument };

  // Held through shared_ptr so that Calls objects made by the factory keep it alive even if they
  // outlive the FakePrintQueue.
  struct State {
    std::mutex mutex;
    QList<FakeQueueJob> jobs;
    QStringList calls;
    Step failAt = Step::none;
    int code = 0;
    qint64 writeLimit = -1; // the first write takes at most this many bytes
    Step throwAt = Step::none;
    Step hangAt = Step::none;
    int hangsLeft = 0; // calls at hangAt that still hang
    int hanging = 0;   // calls hanging now
    bool released = false;
    std::condition_variable wake;
  };

  FakePrintQueue() : _state(std::make_shared<State>()) {
    std::shared_ptr<State> state = _state;
    // The lambda captures the shared State, not this, so a later factory call does not touch the
    // FakePrintQueue itself.
    setPrintQueueCallsFactory([state] { return std::make_unique<Calls>(state); });
  }
  ~FakePrintQueue() {
    release();
    setPrintQueueCallsFactory({});
  }

  // The failure applies to every later call of that step, not just the next one; the code is
  // returned only by lastError of a Calls that hit it.
  void failAt(Step step, int code) {
    std::lock_guard lock(_state->mutex);
    _state->failAt = step;
    _state->code = code;
  }
  void throwAt(Step step) {
    std::lock_guard lock(_state->mutex);
    _state->throwAt = step;
  }
  // The next count calls of the step block until release().
  void hangAt(Step step, int count) {
    std::lock_guard lock(_state->mutex);
    _state->hangAt = step;
    _state->hangsLeft = count;
    // Re-arming clears released, so an earlier release() does not let the new hangs straight
    // through.
    _state->released = false;
  }
  void release() {
    {
      std::lock_guard lock(_state->mutex);
      _state->released = true;
    }
    // Notifies after the lock is dropped; waiters recheck released under the lock.
    _state->wake.notify_all();
  }
  // Lets a test wait until a call is actually blocked before acting on it.
  int hanging() const {
    std::lock_guard lock(_state->mutex);
    return _state->hanging;
  }
  void limitWrite(qint64 bytes) {
    std::lock_guard lock(_state->mutex);
    _state->writeLimit = bytes;
  }
  QList<FakeQueueJob> jobs() const {
    std::lock_guard lock(_state->mutex);
    return _state->jobs;
  }
  // Jobs the print system accepted.
  QList<FakeQueueJob> finishedJobs() const {
    QList<FakeQueueJob> done;
    for (const FakeQueueJob &job : jobs())
      if (job.finished && !job.cancelled) done.append(job);
    return done;
  }
  QStringList calls() const {
    std::lock_guard lock(_state->mutex);
    return _state->calls;
  }

private:
  class Calls final : public PrintQueueCalls {
  public:
    explicit Calls(std::shared_ptr<State> state) : _state(std::move(state)) {}
    bool open(const QByteArray &queue) override {
      if (!step(Step::open, QStringLiteral("open"))) return false;
      std::lock_guard lock(_state->mutex);
      // Each Calls object tracks only the job it opened, by its index in the shared list.
      _job = int(_state->jobs.size());
      FakeQueueJob job;
      job.queue = QString::fromUtf8(queue);
      _state->jobs.append(job);
      return true;
    }
    bool createJob(const QByteArray &title, Format format, int copies) override {
      if (!step(Step::createJob, QStringLiteral("createJob"))) return false;
      std::lock_guard lock(_state->mutex);
      _state->jobs[_job].title = title;
      _state->jobs[_job].format = format;
      _state->jobs[_job].copies = copies;
      return true;
    }
    bool startDocument(const QByteArray &, Format) override {
      return step(Step::startDocument, QStringLiteral("startDocument"));
    }
    // Returns -1 on a scripted failure; otherwise returns the bytes taken, which may be fewer than
    // size.
    qint64 write(const char *data, qint64 size) override {
      if (!step(Step::write, QStringLiteral("write"))) return -1;
      std::lock_guard lock(_state->mutex);
      qint64 took = size;
      if (_state->writeLimit >= 0) {
        took = std::min(size, _state->writeLimit);
        // After the first limited write the limit is 0, so every later write takes 0 bytes, not
        // the full size.
        _state->writeLimit = 0;
      }
      _state->jobs[_job].bytes.append(data, took);
      return took;
    }
    bool finishDocument() override {
      if (!step(Step::finishDocument, QStringLiteral("finishDocument"))) return false;
      std::lock_guard lock(_state->mutex);
      _state->jobs[_job].finished = true;
      return true;
    }
    // cancelJob does not go through step(), so it is logged but never blocks, throws or fails; it
    // marks a job only if open succeeded.
    void cancelJob() override {
      std::lock_guard lock(_state->mutex);
      _state->calls.append(QStringLiteral("cancelJob"));
      if (_job >= 0) _state->jobs[_job].cancelled = true;
    }
    int lastError() override {
      std::lock_guard lock(_state->mutex);
      // _failed belongs to this Calls, so another job's lastError stays 0 after an unrelated
      // failure.
      return _failed ? _state->code : 0;
    }

  private:
    bool step(Step which, const QString &name) {
      std::unique_lock lock(_state->mutex);
      _state->calls.append(name);
      if (_state->hangAt == which && _state->hangsLeft > 0) {
        --_state->hangsLeft;
        ++_state->hanging;
        // The predicate guards against spurious wakeups, and if release() came first the wait
        // returns at once.
        _state->wake.wait(lock, [this] { return _state->released; });
        --_state->hanging;
      }
      // Throwing is checked before failing, so when both name the same step the call throws.
      if (_state->throwAt == which) throw std::runtime_error("backend crashed");
      if (_state->failAt == which) {
        _failed = true;
        return false;
      }
      return true;
    }
    std::shared_ptr<State> _state;
    int _job = -1;
    bool _failed = false;
  };

  std::shared_ptr<State> _state;
};

} // namespace kordal::testing
