/*
 * Builds an AppState on real preferences, a local database, an API client and a sync engine that
 * all keep their files in one folder, with an in-memory secure store and a connectivity fixed
 * online. The setters change the theme, locale and text scale only through the state's own
 * operations, blocking until each one finishes.
 */
#include "gallery_state.h"

#include "data/preferences.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"

#include <QCoroTask>
#include <QDir>

namespace kordal {

GalleryState::GalleryState(const QString &folder)
    : _temporary(QDir::tempPath() + QStringLiteral("/kordal-gallery-XXXXXX")),
      _folder(folder.isEmpty() ? _temporary.path() : folder) {
  QDir().mkpath(_folder);
  const QString preferencesFile = _folder + QStringLiteral("/preferences.ini");
  _preferences = std::make_unique<Preferences>(preferencesFile);
  _secureStore = std::make_unique<MemorySecureStore>();
  _connectivity = std::make_unique<FakeConnectivity>(true);
  auto sessions = std::make_unique<SessionStore>(*_secureStore, *_preferences);
  auto api = std::make_unique<ApiClient>(*sessions, QStringLiteral("http://127.0.0.1:9"));
  auto database = std::make_unique<LocalDatabase>(_folder, preferencesFile);
  auto sync = std::make_unique<SyncEngine>(*database, *api, *_connectivity, *sessions);
  _state = std::make_unique<AppState>(std::move(api), std::move(database), nullptr, nullptr,
                                      nullptr, std::move(sessions), std::move(sync), *_preferences);
}

GalleryState::~GalleryState() { _state.reset(); }

void GalleryState::setThemeMode(ThemeMode mode) {
  // toggleTheme is called only when the mode differs, so asking for the current mode changes
  // nothing; toggleLocale below works the same way.
  if (_state->themeMode() != mode) QCoro::waitFor(_state->toggleTheme());
}

void GalleryState::setLocale(const QString &locale) {
  if (_state->locale() != locale) QCoro::waitFor(_state->toggleLocale());
}

void GalleryState::setTextScale(double scale) { QCoro::waitFor(_state->setTextScale(scale)); }

} // namespace kordal
