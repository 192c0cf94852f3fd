#pragma once
// "Loyalty Program": the programme switch and the earn, redeem and maximum-discount figures,
// with help lines that follow the typing; saved on request.

#include "app_state/app_state.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QWidget>

namespace kordal {

class SettingsField;
class SettingsNumberField;
class SwitchRow;

class LoyaltySettingsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit LoyaltySettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);
  QCoro::Task<> save() override;

private:
  void _apply(const SettingsMap &map) override;
  void _update() override;
  void _updateHelp();
  bool _hasChanges() const override;

  SwitchRow *_switch = nullptr;
  SettingsField *_earnField = nullptr;
  SettingsField *_redeemField = nullptr;
  SettingsField *_maxField = nullptr;
  SettingsNumberField *_earn = nullptr;
  SettingsNumberField *_redeem = nullptr;
  SettingsNumberField *_max = nullptr;
  bool _enabled = false;
  QString _loadedValues;
  // What Save would send now, as one text.
  QString _values() const;
};

} // namespace kordal
