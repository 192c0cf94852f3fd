#pragma once
// The place of the app's one preferences object. Its address never changes, so the services
// that keep a reference to it follow when it is loaded, set aside and loaded again (Start
// fresh recreates it after its file was moved).

#include "data/preferences.h"

#include <QString>

#include <cstddef>

namespace kordal {

class PreferencesSlot {
public:
  explicit PreferencesSlot(QString filePath);
  ~PreferencesSlot();
  PreferencesSlot(const PreferencesSlot &) = delete;
  PreferencesSlot &operator=(const PreferencesSlot &) = delete;

  // The object at its place; use it only once it is loaded.
  Preferences &object();
  bool loaded() const { return _loaded; }
  // Loads the file unless that happened already; throws PreferencesError when it cannot be read
  // (the next call tries again).
  Preferences &load();
  // Writes pending changes (errors ignored) and lets go of the file.
  void release();

private:
  QString _filePath;
  bool _loaded = false;
  alignas(Preferences) std::byte _storage[sizeof(Preferences)];
};

} // namespace kordal
