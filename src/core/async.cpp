#include "core/async.h"

#include "core/startup_log.h"

namespace kordal {
namespace {

QCoro::Task<> guarded(QCoro::Task<> task, QString tag) {
  try {
    co_await task;
  } catch (...) {
    const QString text = exceptionText(std::current_exception());
    StartupLog::instance().error(QStringLiteral("Uncaught"),
                                 tag.isEmpty() ? text : QString(tag + QStringLiteral(": ") + text));
  }
}

} // namespace

QString exceptionText(const std::exception_ptr &error) {
  if (!error) return QStringLiteral("Unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

void fireAndForget(QCoro::Task<> task, QString tag) {
  // The returned task may be dropped: its frame lives on until the guarded await ends.
  guarded(std::move(task), std::move(tag));
}

} // namespace kordal
