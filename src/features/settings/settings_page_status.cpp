#include "features/settings/settings_page_status.h"

#include "data/error_text.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_store.h"
#include "ui/ui_form_page.h"

#include <exception>

namespace kordal {

std::optional<QString> settingsEditBlock(const AppState &state) {
  return settingsWriteBlock(state, QStringLiteral("PUT"), kSettingsWritePath,
                            QStringLiteral("settings.edit"));
}

QCoro::Task<SettingsPageRead> readSettingsForPage(AppState &state) {
  SettingsPageRead read;
  try {
    SourcedSettings settings = co_await readSourcedSettingsMap(state);
    read.map = std::move(settings.map);
    read.fresh = settings.fresh;
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

int SettingsPageStatus::beginLoad() {
  loading = true;
  return ++loadGeneration;
}

void SettingsPageStatus::endLoad(const SettingsPageRead &read) {
  if (!read.failure && read.map) {
    loaded = true;
    fromServer = read.fresh;
  }
  error = read.failure;
  loading = false;
}

void SettingsPageStatus::showOn(SettingsScaffold &frame, const std::optional<QString> &lock) const {
  frame.setLockReason(lock);
  frame.setLoading(loading);
  frame.setSaving(saving);
  frame.setLoaded(loaded);
  frame.setFromServer(fromServer);
  frame.setError(error);
}

bool SettingsPageStatus::maySave(const std::optional<QString> &lock) const {
  return !lock && loaded && fromServer && !saving;
}

QCoro::Task<bool> putSettingsForPage(AppState &state, Messenger host, SettingsWrites writes,
                                     OperationKey key, QString savedText) {
  std::optional<QString> failure;
  try {
    co_await putSettings(state, std::move(writes), key);
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure)
    showSettingsError(host, state, *failure);
  else
    showSnackOn(host, savedText);
  co_return !failure;
}

} // namespace kordal
