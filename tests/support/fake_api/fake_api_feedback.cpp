// The customers' reviews: the list with the server's count and average. The store's
// "feedback" holds the answer as sent; without one the demo reviews are sent.
#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

Json demoFeedback() {
  return Json::parse(R"({
    "items": [
      {"id": 1, "rating": 5, "comment": "Kacchi was perfect, will come again.",
       "customerName": "Rahim Uddin", "customerPhone": "01711000001", "orderNumber": 1001,
       "createdAt": "2025-06-01T13:20:00.000Z"},
      {"id": 2, "rating": 4, "comment": "Good food, a bit slow, but friendly staff",
       "customerName": "Nusrat Jahan", "orderNumber": 1002,
       "createdAt": "2025-06-01T14:05:00.000Z"},
      {"id": 3, "rating": 2.5, "comment": "=1+1", "customerPhone": "01811000002",
       "createdAt": "2025-06-02T09:40:00.000Z"},
      {"id": 4, "rating": 3, "comment": "", "customerName": "Karim"}
    ],
    "count": 4,
    "avgRating": 3.625
  })");
}

void installFeedbackRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/feedback", [](const RecordedRequest &, Json &store) {
    const auto it = store.find("feedback");
    return Reply::json(it == store.end() ? demoFeedback() : *it);
  });
}

} // namespace kordal::fake::detail
