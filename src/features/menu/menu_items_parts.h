// Pieces the menu items screen and its table rows share.
#pragma once

#include <QString>

namespace kordal {

// "a · b".
QString menuItemsJoinDot(const QString &a, const QString &b);

} // namespace kordal
