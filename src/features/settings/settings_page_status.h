#pragma once
// What a page over the tenant's settings map keeps of its load and its save: the newest-load
// generation, the loading and saving flags, whether the values came from the server, the
// failure, and the key every press of Save reuses until one succeeds.

#include "app_state/app_state.h"
#include "core/operation_key.h"
#include "features/settings/model/settings_model.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class SettingsScaffold;

// The guard of a PUT of the settings map ("settings.edit").
std::optional<QString> settingsEditBlock(const AppState &state);

// The settings map for a page: the map and whether the server answered now, or the failure's
// text (never throws).
struct SettingsPageRead {
  std::optional<SettingsMap> map;
  bool fresh = false;
  std::optional<QString> failure;
};
QCoro::Task<SettingsPageRead> readSettingsForPage(AppState &state);

struct SettingsPageStatus {
  bool loading = true;
  bool saving = false;
  // A load has read an answer: Save may send.
  bool loaded = false;
  // The values shown were read from the server, not the stored copy.
  bool fromServer = true;
  std::optional<QString> error;
  int loadGeneration = 0;
  OperationKey saveKey;

  // A new load: loading, and the generation its answer must still match.
  int beginLoad();
  // The load's outcome; a read that gave a map counts as loaded.
  void endLoad(const SettingsPageRead &read);
  // The frame's lock, flags, stored-copy notice and error panel.
  void showOn(SettingsScaffold &frame, const std::optional<QString> &lock) const;
  // Save may send: loaded from the server, nothing running, nothing locking it.
  bool maySave(const std::optional<QString> &lock) const;
};

// The PUT of the entries under the page's key (settled on success); then the saved text or the
// failure on host. True when the server took it.
QCoro::Task<bool> putSettingsForPage(AppState &state, Messenger host, SettingsWrites writes,
                                     OperationKey key, QString savedText);

} // namespace kordal
