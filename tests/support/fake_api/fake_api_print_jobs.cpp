// Kitchen print devices and their print jobs.
//
// Store keys:
// - "printDevice": the register answer's {"kitchenIds", "kitchens"}; without it no assigned
//   kitchens and the store's "kitchens".
// - "printDevices": the ids of the registered devices.
// - "printJobs": jobs waiting for a device, in order; a claimed job carries "claimedUntil"
//   (milliseconds since the epoch) and is offered again once that has passed. A claim hands out
//   every waiting job (up to its "limit"), whatever kitchen it is for.
// - "printClaim": how claims are answered: "holdMs" (how long a claim without jobs is held;
//   default the request's "wait" seconds, at most 30 s), "expiryMs" (how long a claimed job
//   stays claimed, default 60 s), and "capabilities" (default ["desktop-printers"]),
//   "stations" and "unavailable", each answered as stored when present.
// - "printJobAcks": every acknowledgement {"id", "ok", "error"} in arrival order; the acked
//   job leaves "printJobs".

#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <chrono>

namespace kordal::fake::detail {

namespace {

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const Json &claimConfig(const Json &store) {
  static const Json none = Json::object();
  const auto it = store.find("printClaim");
  return it != store.end() && it->is_object() ? *it : none;
}

bool waiting(const Json &job, long long now) {
  return job.is_object() && integer(job.value("claimedUntil", Json(0))) <= now;
}

bool anyWaiting(const Json &store) {
  const auto it = store.find("printJobs");
  if (it == store.end() || !it->is_array()) return false;
  const long long now = nowMs();
  for (const Json &job : *it)
    if (waiting(job, now)) return true;
  return false;
}

std::string deviceOf(const RecordedRequest &request) {
  const Json body = request.json();
  return body.is_object() ? idText(body.value("device", Json())) : std::string();
}

} // namespace

void installPrintJobRoutes(FakeApi &api) {
  api.tenantRoute(
      "POST", "/api/tenant/print-devices/register",
      [](const RecordedRequest &request, Json &store) {
        const std::string device = deviceOf(request);
        Json &devices = store["printDevices"];
        if (!devices.is_array()) devices = Json::array();
        if (!device.empty() &&
            std::find(devices.begin(), devices.end(), Json(device)) == devices.end())
          devices.push_back(device);
        const Json answer = store.value("printDevice", Json::object());
        return Reply::json(
            Json{{"kitchenIds", answer.value("kitchenIds", Json::array())},
                 {"kitchens", answer.value("kitchens", store.value("kitchens", Json::array()))}});
      });

  api.tenantRoute("POST", "/api/tenant/print-devices/unregister",
                  [](const RecordedRequest &request, Json &store) {
                    const std::string device = deviceOf(request);
                    Json &devices = store["printDevices"];
                    if (!devices.is_array()) devices = Json::array();
                    devices.erase(std::remove(devices.begin(), devices.end(), Json(device)),
                                  devices.end());
                    return Reply::json(Json{{"ok", true}});
                  });

  const FakeApi::HoldFor hold = [](const RecordedRequest &request, const Json &store) {
    if (tenantRefusal(request, store) || anyWaiting(store)) return 0;
    const Json &config = claimConfig(store);
    if (config.contains("holdMs")) return static_cast<int>(integer(config["holdMs"]));
    const Json body = request.json();
    const long long wait = body.is_object() ? integer(body.value("wait", Json(0))) : 0;
    return static_cast<int>(std::clamp<long long>(wait, 0, 30) * 1000);
  };
  api.longPollRoute(
      "POST", "/api/tenant/print-jobs/claim", hold,
      [](const RecordedRequest &request, Json &store) {
        if (std::optional<Reply> refusal = tenantRefusal(request, store)) return *refusal;
        // A copy: adding "printJobs" below may move the store's members.
        const Json config = claimConfig(store);
        const Json body = request.json();
        long long limit = body.is_object() ? integer(body.value("limit", Json(5))) : 5;
        if (limit <= 0) limit = 5;
        const long long now = nowMs();
        const long long until =
            now + (config.contains("expiryMs") ? integer(config["expiryMs"]) : 60000);
        Json data = Json::array();
        Json &jobs = store["printJobs"];
        if (!jobs.is_array()) jobs = Json::array();
        for (Json &job : jobs) {
          if (static_cast<long long>(data.size()) >= limit) break;
          if (!waiting(job, now)) continue;
          job["claimedUntil"] = until;
          Json offered = job;
          offered.erase("claimedUntil");
          data.push_back(offered);
        }
        Json answer{
            {"data", data},
            {"capabilities", config.value("capabilities", Json::array({"desktop-printers"}))}};
        for (const char *key : {"stations", "unavailable"})
          if (config.contains(key)) answer[key] = config[key];
        return Reply::json(answer);
      });

  api.tenantRoute(
      "POST", "/api/tenant/print-jobs/{id}/ack", [](const RecordedRequest &request, Json &store) {
        const long long id = integer(Json(request.param("id")));
        const Json body = request.json();
        Json ack{{"id", id}, {"ok", body.is_object() ? body.value("ok", Json()) : Json()}};
        if (body.is_object() && body.contains("error")) ack["error"] = body["error"];
        Json &acks = store["printJobAcks"];
        if (!acks.is_array()) acks = Json::array();
        acks.push_back(ack);
        Json &jobs = store["printJobs"];
        if (jobs.is_array())
          jobs.erase(std::remove_if(
                         jobs.begin(), jobs.end(),
                         [id](const Json &job) { return integer(job.value("id", Json())) == id; }),
                     jobs.end());
        return Reply::json(Json{{"ok", true}});
      });
}

} // namespace kordal::fake::detail
