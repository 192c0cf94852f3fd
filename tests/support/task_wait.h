#pragma once
// runSync and its bound under the names the tests have used: kordal::testing::runSync.

#include "task_run.h"

namespace kordal::testing {
using tasks::failWait;
using tasks::kTaskWaitMs;
using tasks::runSync;
using tasks::WaitTimedOut;
using tasks::waitTimeoutReporter;
} // namespace kordal::testing
