// Pieces the inventory items screen and its form share.
#pragma once

#include <QString>

namespace kordal {

// The path of the inventory items, and of one of them.
QString inventoryItemsPath();
QString inventoryItemPath(qint64 id);

} // namespace kordal
