/*
 * Fetches the tenant domains answer through the state's cached read and takes the free store
 * address from it, turning any read failure into an empty address.
 */
#include "features/settings/settings_domains.h"

namespace kordal {

QCoro::Task<Json> readDomainsAnswer(AppState &state) {
  const Json answer = co_await state.cachedRead(kDomainsCacheKey, kDomainsPath);
  co_return jsonMap(answer);
}

QCoro::Task<QString> loadFreeStoreAddress(AppState &state) {
  QString address;
  try {
    const Json answer = co_await readDomainsAnswer(state);
    address = jsonText(jsonAt(answer, "subdomainUrl"));
  } catch (...) {
    address.clear();
  }
  co_return address;
}

} // namespace kordal
