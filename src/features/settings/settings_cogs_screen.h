#pragma once
// "Cost of Goods": the one switch of recipe-based stock deduction, saved on request.

#include "app_state/app_state.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QWidget>

namespace kordal {

class SwitchRow;

class CogsSettingsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit CogsSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> save() override;
  bool enabled() const { return _enabled; }

private:
  void _apply(const SettingsMap &map) override;
  void _update() override;
  bool _hasChanges() const override;

  SwitchRow *_switch = nullptr;
  bool _enabled = false;
  QString _loadedValues;
  // What Save would send now, as one text.
  QString _values() const;
};

} // namespace kordal
