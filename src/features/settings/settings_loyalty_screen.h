#pragma once
// "Loyalty Program": the programme switch and the earn, redeem and maximum-discount figures,
// with help lines that follow the typing; saved on request.

#include "app_state/app_state.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class SettingsScaffold;
class SettingsField;
class SettingsNumberField;
class SwitchRow;
class SettingsCard;

class LoyaltySettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit LoyaltySettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load();
  QCoro::Task<> save();

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  SettingsScaffold *frame() const { return _frame; }

private:
  void _update();
  void _updateHelp();

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  SettingsCard *_card = nullptr;
  SwitchRow *_switch = nullptr;
  SettingsField *_earnField = nullptr;
  SettingsField *_redeemField = nullptr;
  SettingsField *_maxField = nullptr;
  SettingsNumberField *_earn = nullptr;
  SettingsNumberField *_redeem = nullptr;
  SettingsNumberField *_max = nullptr;
  bool _enabled = false;
  SettingsPageStatus _status;
  QString _loadedValues;
  // What Save would send now, as one text.
  QString _values() const;
};

} // namespace kordal
