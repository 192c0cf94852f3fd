#pragma once
// The answers of the faults that are more than a status: a portal's redirect and an answer
// that trickles out.

#include "support/fake_api/fake_api.h"

#include <httplib.h>

#include <functional>

namespace kordal::fake {

// 302 to the fault's body (a path on this server), with a small HTML page as a portal sends.
Reply redirectReply(const Fault &fault);
// Sends the reply one byte every msPerByte; wait(ms) is true when the server is stopping,
// which ends the answer early.
void sendTrickled(httplib::Response &res, const Reply &reply, int msPerByte,
                  std::function<bool(int)> wait);

} // namespace kordal::fake
