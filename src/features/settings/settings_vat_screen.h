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

class SettingsField;
class SettingsNumberField;
class SwitchRow;

class VatSettingsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit VatSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  // The VAT row and the settings map, read together.
  QCoro::Task<> load() override;
  QCoro::Task<> save() override;
  std::optional<qint64> rowId() const { return _rowId; }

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
  QCoro::Task<> _sendSave(OperationKey key) override;
  void _update() override;
  void _updateFigures();
  bool _hasChanges() const override { return _loadedValues != _values(); }

  Json _loadedValues;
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
