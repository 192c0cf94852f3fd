#pragma once
// An AppState built on its real services (SQLite database, preferences file, sync engine, API
// client) in a temporary folder, with an in-memory secure store and a connectivity that
// reports online. For the kit gallery and for tests of widgets that need a state.

#include "app_state/app_state.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kordal {

class Connectivity;
class MemorySecureStore;
class Preferences;

class GalleryState {
public:
  // folder: where the services keep their files; empty for a new temporary folder.
  explicit GalleryState(const QString &folder = {});
  ~GalleryState();
  GalleryState(const GalleryState &) = delete;
  GalleryState &operator=(const GalleryState &) = delete;

  AppState &state() { return *_state; }
  QString folder() const { return _folder; }

  // Set through the state's own operations (stored and notified as in the app).
  void setThemeMode(ThemeMode mode);
  void setLocale(const QString &locale);
  void setTextScale(double scale);

private:
  QTemporaryDir _temporary;
  QString _folder;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<MemorySecureStore> _secureStore;
  std::unique_ptr<Connectivity> _connectivity;
  std::unique_ptr<AppState> _state;
};

} // namespace kordal
