#include "features/settings/settings_cogs_screen.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_page_status.h"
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
    return self && self->_status.loaded && self->_loadedValues != self->_values();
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
  const int generation = _status.beginLoad();
  _update();
  const SettingsPageRead read = co_await readSettingsForPage(state);
  if (!self || generation != _status.loadGeneration) co_return;
  if (read.map && !read.failure) {
    _enabled = lenientBool(read.map->value(kCogsEnabledKey));
    _loadedValues = _values();
  }
  _status.endLoad(read);
  _update();
}

QCoro::Task<> CogsSettingsScreen::save() {
  AppState &state = _state;
  if (!_status.maySave(settingsEditBlock(state))) co_return;
  QPointer<CogsSettingsScreen> self(this);
  SettingsWrites writes;
  writes.append({kCogsEnabledKey, settingsFlagText(_enabled)});
  _status.saving = true;
  _update();
  co_await putSettingsForPage(state, messengerOf(this), std::move(writes), _status.saveKey,
                              state.bilingual(SettingsText::cogsSaved));
  if (!self) co_return;
  _status.saving = false;
  _update();
}

void CogsSettingsScreen::_update() {
  const std::optional<QString> lock = settingsEditBlock(_state);
  _status.showOn(*_frame, lock);
  _skeleton->setVisible(_status.loading);
  _card->setVisible(!_status.loading);
  _switch->setValue(_enabled);
  _switch->control()->setEnabled(!lock);
}

} // namespace kordal

#include "moc_settings_cogs_screen.cpp"
