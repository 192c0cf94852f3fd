#pragma once
// The custom-domains answer that the storefront, custom domains and branding pages read: the
// free store address, the server IP and the connected domains, through the cached read.

#include "app_state/app_state.h"

#include <QCoroTask>
#include <QString>

namespace kordal {

inline const QString kDomainsPath = QStringLiteral("/api/tenant/domains");
inline const QString kDomainsCacheKey = QStringLiteral("domains");

// The answer as an object (an empty one offline without a stored copy or for any other shape);
// raises as the cached read does.
QCoro::Task<Json> readDomainsAnswer(AppState &state);
// The text of the answer's "subdomainUrl"; empty when absent or when the read failed.
QCoro::Task<QString> loadFreeStoreAddress(AppState &state);

} // namespace kordal
