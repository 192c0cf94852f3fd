#pragma once
// The purchasing pages' reads and write check.

#include "core/json.h"
#include "features/purchasing/model/purchasing_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

// The rows of a purchasing path through the state's cached read under purchasingCacheKeys;
// each element an object (jsonRows). A soft read answers an empty list on any failure; else
// the failure passes on.
QCoro::Task<Json> purchasingRows(AppState &state, QString path, bool soft = false);
// The same under the cache key given.
QCoro::Task<Json> cachedRowsUnder(AppState &state, QString key, QString path, bool soft = false);

// Why a purchasing write is refused, or none: the demo text when the demo may not write; else
// none without a permission to ask for; else the missing-permission text when signed out or
// lacking it.
std::optional<QString> purchasingWriteBlock(const AppState &state, const QString &method,
                                            const QString &path,
                                            const std::optional<QString> &permission = {});

} // namespace kordal
