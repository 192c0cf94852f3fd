#pragma once
// The scheduled discounts page: the restaurant's automatic percentage discounts as a table on
// wide windows and cards on narrow ones, filtered by status, searched and exported as CSV; a
// discount is switched on or off, edited in the discount form and deleted after a confirmation.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/discounts/model/discounts_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// The five columns of the list, also those of the export.
QList<AdminColumn> discountColumns(AppState &state);
// The CSV of the rows: title "Scheduled discounts", the five columns, the filter line.
QString discountsCsv(AppState &state, const Json &rows, const QString &filter);

class DiscountCampaignsScreen : public QWidget {
  Q_OBJECT
public:
  explicit DiscountCampaignsScreen(AppState &state, QWidget *parent = nullptr);
  ~DiscountCampaignsScreen() override;

  const Json &rows() const { return _rows; }
  const Json &categoryRows() const { return _categoryRows; }
  const Json &menuItemRows() const { return _menuItemRows; }
  // The rows the status filter keeps, in load order.
  Json filteredRows() const;
  const QString &statusFilter() const { return _status; }
  void setStatusFilter(const QString &status);
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  // The settings guard of a discount write ("POST", "PUT" or "DELETE").
  std::optional<QString> writeBlock(const QString &method) const;

  QList<DiscountOption> _menuOptions() const;
  QList<DiscountOption> _categoryOptions() const;
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // Sends the loaded record back with "isActive" turned over, then reloads.
  QCoro::Task<> _toggle(Json row);
  // Deletes the discount, reports and reloads; true on success.
  QCoro::Task<bool> _delete(Json row);
  // The form for a new discount (none) or the row; after a save the message and a reload.
  QCoro::Task<> _openForm(std::optional<Json> editing);
  QCoro::Task<bool> _confirmDelete(Json row);

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  void _add();
  void _saved(const QString &message);

  AppState &_state;
  Json _rows = Json::array();
  Json _categoryRows = Json::array();
  Json _menuItemRows = Json::array();
  QString _status = QStringLiteral("all");
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
