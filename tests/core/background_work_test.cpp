#include "core/background_work.h"

#include <gtest/gtest.h>

#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

using namespace kordal;

namespace {

int ownNice() { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); }

// Work lowers the thread it runs on, never the GUI thread, even when it runs there.
TEST(BackgroundWork, LowersAWorkerButNeverTheGuiThread) {
  const int before = ownNice();
  lowerThreadPriority();
  EXPECT_EQ(ownNice(), before);
  EXPECT_NE(QThread::currentThread()->priority(), QThread::LowPriority);

  std::pair<int, int> onWorker{0, 0};
  QThread *worker = QThread::create([&onWorker] {
    const int start = ownNice();
    lowerThreadPriority();
    onWorker = {start, ownNice()};
  });
  worker->start();
  ASSERT_TRUE(worker->wait(10000));
  delete worker;
  EXPECT_EQ(onWorker.second, std::min(19, onWorker.first + 5));
}

} // namespace
