/*
 * Builds the cost-of-goods settings page: a single card with one switch whose value lives in
 * _enabled and is stored under kCogsEnabledKey. _apply reads the stored flag and keeps its text as
 * the _loadedValues snapshot, and _hasChanges compares that snapshot with the current flag text.
 * save sends a one-entry write. _update pushes _enabled onto the switch and greys the control
 * while an edit block is in force.
 */
#include "features/settings/settings_cogs_screen.h"

#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_texts.h"

#include <QCheckBox>

namespace kordal {

CogsSettingsScreen::CogsSettingsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-cogs"), parent) {
  _buildFrame({.icon = KitIcon::restaurantMenu,
               .title = state.bilingual(SettingsText::cogs),
               .subtitle = state.bilingual(SettingsText::cogsAbout),
               .logName = QStringLiteral("Cost of goods")});
  // Toggling only records the new state in _enabled; nothing is written until save runs. The
  // initial false is replaced when _update pushes _enabled onto the row.
  _switch = new SwitchRow(
      state.bilingual(SettingsText::cogsSwitch), state.bilingual(SettingsText::cogsSwitchLine),
      false, [this](bool on) { _enabled = on; }, QStringLiteral("cogs-enabled"));
  _start(new SettingsCard(state.bilingual(SettingsText::cogsCardTitle),
                          state.bilingual(SettingsText::cogsCardSubtitle), KitIcon::kitchen,
                          {_switch}));
}

QWidget *CogsSettingsScreen::route(AppState &state) { return new CogsSettingsScreen(state); }

// The page's whole state is this one flag text, so comparing it with the snapshot is the entire
// change test.
QString CogsSettingsScreen::_values() const { return settingsFlagText(_enabled); }

bool CogsSettingsScreen::_hasChanges() const {
  // Before a load has finished there is no snapshot to compare against, so the page reports no
  // changes.
  return _status.loaded && _loadedValues != _values();
}

void CogsSettingsScreen::_apply(const SettingsMap &map) {
  // The snapshot is taken right after the flag is set, so a freshly applied load never counts as a
  // change.
  _enabled = lenientBool(map.value(kCogsEnabledKey));
  _loadedValues = _values();
}

QCoro::Task<> CogsSettingsScreen::save() {
  // Returns without writing when _status.maySave refuses under the current edit block.
  if (!_status.maySave(settingsEditBlock(_state))) co_return;
  SettingsWrites writes;
  writes.append({kCogsEnabledKey, settingsFlagText(_enabled)});
  co_await _putMap(std::move(writes), _state.bilingual(SettingsText::cogsSaved));
}

void CogsSettingsScreen::_update() {
  const std::optional<QString> lock = settingsEditBlock(_state);
  _showStatus(lock);
  _switch->setValue(_enabled);
  // While a block applies, the row stays visible but its control cannot be toggled.
  _switch->control()->setEnabled(!lock);
}

} // namespace kordal

#include "moc_settings_cogs_screen.cpp"
