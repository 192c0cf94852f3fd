/*
 * Keeps the preferences object in fixed in-place storage: load constructs it there once, release
 * syncs and destroys it, and the destructor releases whatever is still loaded.
 */
#include "app/app_preferences_slot.h"

#include <new>

namespace kordal {

PreferencesSlot::PreferencesSlot(QString filePath) : _filePath(std::move(filePath)) {}

PreferencesSlot::~PreferencesSlot() { release(); }

Preferences &PreferencesSlot::object() {
  return *std::launder(reinterpret_cast<Preferences *>(_storage));
}

Preferences &PreferencesSlot::load() {
  if (!_loaded) {
    new (_storage) Preferences(_filePath);
    _loaded = true;
  }
  return object();
}

void PreferencesSlot::release() {
  if (!_loaded) return;
  try {
    object().sync();
  } catch (...) {
  }
  object().~Preferences();
  _loaded = false;
}

} // namespace kordal
