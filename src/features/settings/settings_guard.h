#pragma once
// The write guard of settings-like pages and the rights checks of their edits and deletes.
// Header only, so features that do not link the settings screens can include it.

#include "app_state/app_state.h"
#include "data/auth_session.h"
#include "features/settings/settings_texts.h"

#include <QString>

#include <optional>

namespace kordal {

// The demo's refusal of the write, else the refusal of a missing permission (also when signed
// out), else none.
inline std::optional<QString> settingsWriteBlock(const AppState &state, const QString &method,
                                                 const QString &path, const QString &permission) {
  if (!state.demoMayWrite(method, path)) return state.bilingual(SettingsText::demoCannotChange);
  const auto &session = state.sessionHandle();
  if (!(session && session->can(permission)))
    return state.bilingual(SettingsText::noPermission).arg(permission);
  return std::nullopt;
}

// The session may "settings.edit" / "settings.delete" (false when signed out).
inline bool canEditSettings(const AppState &state) {
  const auto &session = state.sessionHandle();
  return session && session->can(QStringLiteral("settings.edit"));
}

inline bool canDeleteSettings(const AppState &state) {
  const auto &session = state.sessionHandle();
  return session && session->can(QStringLiteral("settings.delete"));
}

} // namespace kordal
