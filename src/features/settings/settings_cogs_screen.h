#pragma once
// "Cost of Goods": the one switch of recipe-based stock deduction, saved on request.

#include "app_state/app_state.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class SettingsScaffold;
class SettingsCard;
class SwitchRow;

class CogsSettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit CogsSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load();
  QCoro::Task<> save();

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  bool enabled() const { return _enabled; }
  SettingsScaffold *frame() const { return _frame; }

private:
  void _update();

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  SettingsCard *_card = nullptr;
  SwitchRow *_switch = nullptr;
  bool _enabled = false;
  SettingsPageStatus _status;
  QString _loadedValues;
  // What Save would send now, as one text.
  QString _values() const;
};

} // namespace kordal
