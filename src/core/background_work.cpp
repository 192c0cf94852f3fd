#include "core/background_work.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kordal {

void lowerThreadPriority() {
  // Never the GUI thread, whatever runs the work there (a blocking map may).
  const QCoreApplication *app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) return;
  thread_local bool lowered = false;
  if (lowered) return;
  lowered = true;
  QThread::currentThread()->setPriority(QThread::LowPriority);
#ifdef __linux__
  // Qt cannot lower a thread of the normal scheduling class; its nice value can.
  const auto self = id_t(syscall(SYS_gettid));
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(19, nice + 5));
#endif
}

QThreadPool &backgroundPool() {
  static QThreadPool pool;
  static const bool sized = [] {
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    return true;
  }();
  (void)sized;
  return pool;
}

} // namespace kordal
