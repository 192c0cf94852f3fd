#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

void installUpdateRoutes(FakeApi &) {}

} // namespace kordal::fake::detail
