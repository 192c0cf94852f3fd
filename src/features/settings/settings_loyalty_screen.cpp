/*
 * Edits the loyalty programme: a switch plus three number fields for the earn rate, the redeem
 * rate and the maximum discount, each with a help line recomputed on every keystroke. _apply fills
 * the fields from a loaded settings map and keeps a snapshot of them as one pipe-joined text.
 * _hasChanges compares that snapshot with the current join. _update applies the edit lock and the
 * switch state to the controls. save checks all three numbers before writing them in one map.
 */
#include "features/settings/settings_loyalty_screen.h"

#include "core/number_format.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_texts.h"

#include <QCheckBox>

namespace kordal {

LoyaltySettingsScreen::LoyaltySettingsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-loyalty"), parent) {
  _buildFrame({.icon = KitIcon::giftCard,
               .title = state.bilingual(SettingsText::loyaltyProgram),
               .subtitle = state.bilingual(SettingsText::loyaltyAbout),
               .logName = QStringLiteral("Loyalty")});
  _switch = new SwitchRow(
      state.bilingual(SettingsText::loyaltySwitch),
      state.bilingual(SettingsText::loyaltySwitchLine), false,
      [this](bool on) {
        // Runs the whole _update, not only the switch, so the three number fields enable or
        // disable along with the programme.
        _enabled = on;
        _update();
      },
      QStringLiteral("loyalty-enabled"));
  // Typing only refreshes the help lines; change detection comes from _values whenever _hasChanges
  // is asked.
  const auto typed = [this](const QString &) { _updateHelp(); };
  const QString zero = QStringLiteral("0");
  // Each field starts at "0" until _apply replaces it with the loaded figure.
  _earn = new SettingsNumberField(zero, KitIcon::star, typed, std::nullopt,
                                  QStringLiteral("loyalty-earn-rate"));
  _redeem = new SettingsNumberField(zero, KitIcon::payments, typed, std::nullopt,
                                    QStringLiteral("loyalty-redeem-rate"));
  _max = new SettingsNumberField(zero, KitIcon::percent, typed, std::nullopt,
                                 QStringLiteral("loyalty-max-discount"));
  _earnField = new SettingsField(state.bilingual(SettingsText::loyaltyEarn), _earn);
  _redeemField = new SettingsField(state.bilingual(SettingsText::loyaltyRedeem), _redeem);
  _maxField = new SettingsField(state.bilingual(SettingsText::loyaltyMax), _max);
  _start(new SettingsCard(state.bilingual(SettingsText::loyaltyCard),
                          state.bilingual(SettingsText::loyaltyCardSubtitle), KitIcon::star,
                          {_switch, new FieldGrid({_earnField, _redeemField}), _maxField}));
}

QWidget *LoyaltySettingsScreen::route(AppState &state) { return new LoyaltySettingsScreen(state); }

QString LoyaltySettingsScreen::_values() const {
  // Example: enabled, with earn 1, redeem 0.5 and max 20, gives the flag text followed by
  // "|1|0.5|20". Editing any single field makes this differ from _loadedValues.
  return settingsFlagText(_enabled) + u'|' + _earn->text() + u'|' + _redeem->text() + u'|' +
         _max->text();
}

bool LoyaltySettingsScreen::_hasChanges() const {
  // Before the first load has finished there is no snapshot to compare against, so the page
  // reports no changes.
  return _status.loaded && _loadedValues != _values();
}

void LoyaltySettingsScreen::_apply(const SettingsMap &map) {
  _enabled = lenientBool(map.value(kLoyaltyEnabledKey));
  _earn->setTextInPlace(loyaltyRateText(map.value(kLoyaltyEarnRateKey)));
  _redeem->setTextInPlace(loyaltyRateText(map.value(kLoyaltyRedeemRateKey)));
  _max->setTextInPlace(loyaltyRateText(map.value(kLoyaltyMaxDiscountKey)));
  // The snapshot is taken last, after all fields are set, so it matches exactly what the fields
  // now show.
  _loadedValues = _values();
}

QCoro::Task<> LoyaltySettingsScreen::save() {
  AppState &state = _state;
  // Stops silently when the page status refuses saving under the current edit block.
  if (!_status.maySave(settingsEditBlock(state))) co_return;
  // The second argument is true only for the maximum discount; the earn and redeem rates pass
  // false.
  if (!settingsNumberReadable(_earn->text(), false) ||
      !settingsNumberReadable(_redeem->text(), false) ||
      !settingsNumberReadable(_max->text(), true)) {
    // One message covers all three fields, and nothing is written if any of them is unreadable.
    showSnackOn(messengerOf(this), state.bilingual(SettingsText::loyaltyNumbersInvalid));
    co_return;
  }
  // The switch and all three figures go out in a single map built by loyaltyWrites.
  co_await _putMap(loyaltyWrites(_enabled, _earn->text(), _redeem->text(), _max->text()),
                   state.bilingual(SettingsText::loyaltySaved));
}

void LoyaltySettingsScreen::_update() {
  const std::optional<QString> lock = settingsEditBlock(_state);
  _showStatus(lock);
  _switch->setValue(_enabled);
  // Only the lock disables the switch. It stays usable while the programme is off, so the
  // programme can be turned back on.
  _switch->control()->setEnabled(!lock);
  // A number field is editable only when there is no lock and the programme is on.
  for (SettingsNumberField *field : {_earn, _redeem, _max}) field->setEnabled(!lock && _enabled);
  _updateHelp();
}

void LoyaltySettingsScreen::_updateHelp() {
  const QString earn = _earn->text();
  // The redeem help gets the normalised rate text, while earn and max pass the raw typed text to
  // their helpers.
  const QString redeem = loyaltyRateText(_redeem->text());
  const QString max = _max->text();
  _earnField->setHelp(_state.bilingual(SettingsText::loyaltyEarnHelp)
                          .arg(loyaltyRateText(earn), loyaltyEarnedPoints(earn)));
  _redeemField->setHelp(_state.bilingual(SettingsText::loyaltyRedeemHelp).arg(redeem));
  _maxField->setHelp(_state.bilingual(SettingsText::loyaltyMaxHelp)
                         .arg(formatPlainNumber(loyaltyMaxPercent(max)), loyaltyMaxTaka(max)));
}

} // namespace kordal

#include "moc_settings_loyalty_screen.cpp"
