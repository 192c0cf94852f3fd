/*
 * Wraps the state's cached, sourced and mutating calls for the settings paths and turns their
 * answers into SettingsMap values.
 */
#include "features/settings/settings_store.h"

namespace kordal {

QCoro::Task<SourcedSettings> readSourcedSettingsMap(AppState &state) {
  AppState::SourcedRead read = co_await state.sourcedRead(kSettingsCacheKey, kSettingsReadPath);
  SourcedSettings settings;
  settings.fresh = read.fresh;
  // A null body means nothing answered at all, so map stays unset rather than holding an empty
  // map.
  if (!read.body.is_null()) settings.map = readSettingsAnswer(read.body);
  co_return settings;
}

QCoro::Task<std::optional<SettingsMap>> readSettingsMap(AppState &state) {
  const Json answer = co_await state.cachedRead(kSettingsCacheKey, kSettingsReadPath);
  if (answer.is_null()) co_return std::nullopt;
  co_return readSettingsAnswer(answer);
}

QCoro::Task<SettingsMap> loadSettingsMap(AppState &state) {
  std::optional<SettingsMap> map = co_await readSettingsMap(state);
  // A missing answer becomes an empty map, so callers of this one cannot tell no answer from a
  // server with no settings.
  co_return map.value_or(SettingsMap());
}

QCoro::Task<Json> putSettings(AppState &state, SettingsWrites entries, OperationKey key) {
  co_return co_await state.sendMutation(kSettingsWritePath, settingsBody(entries),
                                        QStringLiteral("PUT"), key);
}

} // namespace kordal
