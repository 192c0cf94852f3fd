#include "features/settings/settings_cogs_screen.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_texts.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

namespace kordal {

CogsSettingsScreen::CogsSettingsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-cogs"));
  QPointer<CogsSettingsScreen> self(this);
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::restaurantMenu;
  fields.title = state.bilingual(SettingsText::cogs);
  fields.subtitle = state.bilingual(SettingsText::cogsAbout);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("Cost of goods load"));
  };
  fields.onSave = [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("Cost of goods save"));
  };
  fields.hasChanges = [self] {
    return self && self->_loaded && self->_loadedValues != self->_values();
  };
  _frame = new SettingsScaffold(std::move(fields));
  _skeleton = settingsFormSkeleton(1);
  _switch = new SwitchRow(
      state.bilingual(SettingsText::cogsSwitch), state.bilingual(SettingsText::cogsSwitchLine),
      false, [this](bool on) { _enabled = on; }, QStringLiteral("cogs-enabled"));
  _card = new SettingsCard(state.bilingual(SettingsText::cogsCardTitle),
                           state.bilingual(SettingsText::cogsCardSubtitle), KitIcon::kitchen,
                           {_switch});
  _frame->addBody(_skeleton);
  _frame->addBody(_card);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  _update();
  fireAndForget(load(), QStringLiteral("Cost of goods load"));
}

QWidget *CogsSettingsScreen::route(AppState &state) { return new CogsSettingsScreen(state); }

QString CogsSettingsScreen::_values() const { return settingsFlagText(_enabled); }

QCoro::Task<> CogsSettingsScreen::load() {
  QPointer<CogsSettingsScreen> self(this);
  AppState &state = _state;
  const int generation = ++_loadGeneration;
  _loading = true;
  _update();
  std::optional<QString> failure;
  std::optional<SettingsMap> map;
  bool fresh = false;
  try {
    SourcedSettings read = co_await readSourcedSettingsMap(state);
    map = std::move(read.map);
    fresh = read.fresh;
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != _loadGeneration) co_return;
  if (!failure && map) {
    _enabled = lenientBool(map->value(kCogsEnabledKey));
    _loaded = true;
    _fromServer = fresh;
    _loadedValues = _values();
  }
  _error = failure;
  _loading = false;
  _update();
}

QCoro::Task<> CogsSettingsScreen::save() {
  AppState &state = _state;
  if (settingsWriteBlock(state, QStringLiteral("PUT"), kSettingsWritePath,
                         QStringLiteral("settings.edit")) ||
      !_fromServer)
    co_return;
  QPointer<CogsSettingsScreen> self(this);
  const Messenger host = messengerOf(this);
  SettingsWrites writes;
  writes.append({kCogsEnabledKey, settingsFlagText(_enabled)});
  _saving = true;
  _update();
  std::optional<QString> failure;
  OperationKey key = _saveKey;
  try {
    co_await putSettings(state, std::move(writes), key);
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure)
    showSettingsError(host, state, *failure);
  else
    showSnackOn(host, state.bilingual(SettingsText::cogsSaved));
  if (!self) co_return;
  _saving = false;
  _update();
}

void CogsSettingsScreen::_update() {
  const std::optional<QString> lock = settingsWriteBlock(
      _state, QStringLiteral("PUT"), kSettingsWritePath, QStringLiteral("settings.edit"));
  _frame->setLockReason(lock);
  _frame->setLoading(_loading);
  _frame->setSaving(_saving);
  _frame->setLoaded(_loaded);
  _frame->setFromServer(_fromServer);
  _frame->setError(_error);
  _skeleton->setVisible(_loading);
  _card->setVisible(!_loading);
  _switch->setValue(_enabled);
  _switch->control()->setEnabled(!lock);
}

} // namespace kordal
