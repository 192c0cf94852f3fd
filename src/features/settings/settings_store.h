#pragma once
// Reads and writes of the tenant's key/value settings through the state's cached read and
// straight write.

#include "app_state/app_state.h"
#include "features/settings/model/settings_model.h"

#include <QCoroTask>

#include <optional>

namespace kordal {

// The settings as texts, from the server or, offline, the stored copy; none when neither
// answered. A failure that is not a network one is raised.
QCoro::Task<std::optional<SettingsMap>> readSettingsMap(AppState &state);
// readSettingsMap with whether the server answered now (false for the stored copy).
struct SourcedSettings {
  std::optional<SettingsMap> map;
  bool fresh = false;
};
QCoro::Task<SourcedSettings> readSourcedSettingsMap(AppState &state);
// readSettingsMap with an empty map for none.
QCoro::Task<SettingsMap> loadSettingsMap(AppState &state);
// PUT of the entries as texts; raises as the write does (offline at once).
QCoro::Task<Json> putSettings(AppState &state, SettingsWrites entries, OperationKey key);

} // namespace kordal
