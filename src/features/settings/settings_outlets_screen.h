#pragma once
// "Outlets": food-court (multi-outlet) mode, how a shared bill is split, per-outlet stock and
// self-marking tables, each outlet's order flow and kitchen-ticket trigger, and which outlet
// owns each kitchen station. One Save sends the settings, then each station whose owner changed.

#include "app_state/app_state.h"
#include "features/settings/model/settings_outlets_model.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kordal {

class FormSelect;
class SwitchRow;

class OutletsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit OutletsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load() override { return _load(); }
  QCoro::Task<> save() override { return _save(); }

  // A quiet load keeps the form on screen.
  QCoro::Task<> _load(bool quiet = false);
  QCoro::Task<> _save();
  // "" clears the owner; any other text is an outlet id (no owner when it is none).
  void _setKitchenOwner(qint64 kitchenId, const QString &value);
  void _setOutletConfig(qint64 outletId, std::optional<QString> mode,
                        std::optional<QString> kotTrigger);

  const OutletsSettings &settings() const { return _settings; }
  const KitchenOwners &ownersAtLoad() const { return _ownersAtLoad; }
  // A load has read an answer; Save waits for one.
  bool loaded() const { return _status.loaded; }
  // The settings shown were read from the server, not the stored copy; Save waits for that.
  bool fromServer() const { return _status.fromServer; }

private:
  std::optional<QString> _lockReason() const;
  void _buildRows();
  void _arrangeOwners();
  QCoro::Task<> _sendSave(OperationKey key) override;
  QCoro::Task<> _reloadAfterSave() override { return _load(true); }
  void _update() override;
  bool _hasChanges() const override;

  OutletsSettings _settings;
  KitchenOwners _ownersAtLoad;
  Json _loadedBody; // what Save would have sent right after the load
  SwitchRow *_enabled = nullptr;
  QWidget *_offHint = nullptr;
  QList<QWidget *> _onlyWhileEnabled;
  FormSelect *_basis = nullptr;
  SwitchRow *_perOutletStock = nullptr;
  SwitchRow *_autoTableStatus = nullptr;
  QWidget *_outletRows = nullptr;
  QWidget *_kitchenRows = nullptr;
  QList<QPointer<FormSelect>> _choices;
  QList<QPointer<QWidget>> _ownerRows;
};

} // namespace kordal
