#pragma once
// "Kitchens": the restaurant's kitchen stations as a table on wide windows and cards on narrow
// ones, with how each one prints (a screen only, a network printer, or the desktop app's
// printer) and the print status the server reports; stations are added and edited in a form,
// switched on and off, deleted, and sent a test slip.

#include "app_state/app_state.h"
#include "core/json.h"
#include "features/settings/model/settings_kitchens_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class QTimer;

namespace kordal {

class AdminDataTable;
class SettingsScaffold;

// The five columns: name, description, printer, status, created.
QList<AdminColumn> kitchenColumns(AppState &state, const KitchenPrintStatusMap &printStatus);
// How the station prints, its badge, the status time, the live devices and the last error: in
// two lines for a table row, stacked one per line for a card.
QWidget *kitchenPrinterCell(AppState &state, const Json &row,
                            const std::optional<KitchenPrintStatus> &status, bool stacked = false);

class KitchensScreen : public QWidget {
  Q_OBJECT
public:
  explicit KitchensScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  const Json &rows() const { return _rows; }
  const KitchenPrintStatusMap &printStatus() const { return _printStatus; }
  // How many print-status reads were applied.
  int printStatusRevision() const { return _statusRevision; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  SettingsScaffold *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The wait between a sent test slip and the next status read (4 s).
  void setPrintStatusDelay(int ms) { _printStatusDelayMs = ms; }

  QCoro::Task<> _load();
  QCoro::Task<> _loadPrintStatus();
  // The form for a new station (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_kitchenCard(const Json &row, const QList<QWidget *> &actions);
  QCoro::Task<> _toggleActive(Json row);
  QCoro::Task<> _testPrint(Json row);
  // True when the station was deleted.
  QCoro::Task<bool> _confirmDelete(Json row);

private:
  void _update();
  void _setTableFields();
  void _addKitchen();

  AppState &_state;
  Json _rows = Json::array();
  KitchenPrintStatusMap _printStatus;
  bool _loading = true;
  std::optional<QString> _error;
  quint64 _loadGeneration = 0;
  quint64 _statusGeneration = 0;
  int _statusRevision = 0;
  int _printStatusDelayMs = 4000;
  SettingsScaffold *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  QPointer<QPushButton> _create;
  QTimer *_statusTimer = nullptr;
  Json _tableShown;
};

} // namespace kordal
