#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

void installAuthRoutes(FakeApi &) {}

} // namespace kordal::fake::detail
