#pragma once
// "Cost of Goods": the one switch of recipe-based stock deduction, saved on request.

#include "app_state/app_state.h"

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

  bool loading() const { return _loading; }
  bool saving() const { return _saving; }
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
  bool _loading = true;
  bool _saving = false;
  OperationKey _saveKey; // every press of Save until one succeeds
  bool _loaded = false;
  // The values shown were read from the server, not the stored copy.
  bool _fromServer = true;
  QString _loadedValues;
  // What Save would send now, as one text.
  QString _values() const;
  std::optional<QString> _error;
  int _loadGeneration = 0;
};

} // namespace kordal
