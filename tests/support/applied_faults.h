#pragma once
// Faults of a server that applied a write but whose answer did not arrive: every answer lost
// (until the test clears the faults), or a 5xx in place of one answer. A form that is saved
// again after either must send the same key, so that the change is applied once.

#include "support/fake_api/fake_api.h"

#include <set>
#include <string>
#include <vector>

namespace kordal::fake {

struct AppliedFault {
  const char *name;
  Fault fault;
};

inline std::vector<AppliedFault> appliedFaults() {
  return {{"answer lost after apply", Fault::dropAfterApply()},
          {"5xx after apply",
           Fault::answerAfterApply(503, R"({"message":"Service Unavailable"})", {}, 1)}};
}

// The distinct "x-idempotency-key" values of the recorded requests.
inline std::set<std::string> keysOf(const std::vector<RecordedRequest> &requests) {
  std::set<std::string> keys;
  for (const RecordedRequest &r : requests) keys.insert(r.header("x-idempotency-key"));
  return keys;
}

} // namespace kordal::fake
