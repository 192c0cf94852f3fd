#pragma once
// "VAT & Service Charge": the tenant's VAT and service-charge row with a worked ৳1,000 example,
// and the Mushak 6.3 receipt keys of the tenant settings; saved on request, row first.

#include "app_state/app_state.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kordal {

class SettingsScaffold;
class SettingsField;
class SettingsNumberField;
class SwitchRow;

class VatSettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit VatSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load();
  QCoro::Task<> save();

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  std::optional<qint64> rowId() const { return _rowId; }
  SettingsScaffold *frame() const { return _frame; }

private:
  struct Preset {
    QPushButton *button;
    double value;
  };
  QWidget *_presetRow(const QList<double> &values, const QString &prefix,
                      SettingsNumberField *field, QList<Preset> &presets);
  std::optional<QString> _lockReason() const;
  // What Save would send now.
  Json _values() const;
  void _update();
  void _updateFigures();

  AppState &_state;
  SettingsPageStatus _status;
  Json _loadedValues;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_body = nullptr;
  SwitchRow *_vatSwitch = nullptr;
  SwitchRow *_serviceSwitch = nullptr;
  SwitchRow *_mushakSwitch = nullptr;
  SettingsNumberField *_vatPercent = nullptr;
  SettingsNumberField *_servicePercent = nullptr;
  SettingsField *_vatRow = nullptr;
  SettingsField *_serviceRow = nullptr;
  QWidget *_vatPresetRow = nullptr;
  QWidget *_servicePresetRow = nullptr;
  QList<Preset> _vatPresets;
  QList<Preset> _servicePresets;
  QWidget *_mushakFields = nullptr;
  QLineEdit *_bin = nullptr;
  QLineEdit *_regName = nullptr;
  QLineEdit *_regAddress = nullptr;
  QLabel *_exampleService = nullptr;
  QLabel *_exampleVat = nullptr;
  QLabel *_exampleTotal = nullptr;
  std::optional<qint64> _rowId;
  bool _vatOn = false;
  bool _serviceOn = false;
  bool _mushakOn = false;
};

} // namespace kordal
