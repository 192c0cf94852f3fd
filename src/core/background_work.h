#pragma once

class QThreadPool;

namespace kordal {

// Puts the calling thread below the GUI thread's priority, so a busy machine takes its time
// from background work first. Once per thread: it cannot be undone. On the GUI thread it does
// nothing.
void lowerThreadPriority();

// Threads for background work (search texts, codes) that leave a core to the GUI thread; the
// work lowers its thread's priority first.
QThreadPool &backgroundPool();

} // namespace kordal
