#pragma once
// Opening an address from the server in the system's browser: only http and https addresses
// are opened; anything else (file:, javascript:, a bare path) is refused.

#include <QString>

namespace kordal {

// True when the address was handed to the browser.
bool openWebAddress(const QString &address);

} // namespace kordal
