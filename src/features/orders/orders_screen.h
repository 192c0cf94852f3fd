#pragma once
// The orders page of the operations shell: the queued sales and the fetched orders under
// three filters, date chips and the table's search, with row actions, the CSV export, the
// strips for offline and waiting changes, and the refresh that sends the outbox first.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/orders/orders_list_logic.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
class Fab;

// The seven columns of the list, also those of the export.
QList<AdminColumn> orderColumns(AppState &state);

// The page that edits a placed order's items in the POS; its result is true when the edit
// was saved. Unset, the list offers no "Edit items" action.
using OrderEditRoute = std::function<QWidget *(AppState &, const Json &order)>;
void setOrderEditRoute(OrderEditRoute route);
bool hasOrderEditRoute();

class OrdersScreen : public QWidget {
  Q_OBJECT
public:
  explicit OrdersScreen(AppState &state, QWidget *parent = nullptr);
  ~OrdersScreen() override;

  const OrdersFilters &filters() const { return _filters; }
  bool exporting() const { return _exportAction.busy(); }
  // How many times a block of the page was built; a state change that changes nothing shown
  // builds none.
  int builds() const { return _builds; }
  AdminDataTable *table() const { return _table; }
  // The rows the table is given (filters and date applied, not the search).
  Json rows() const;

  // The same as the user's taps.
  void pickDateChip(DateFilter filter);
  void setCustomRange(const DateRange &range);
  void pickFilter(const QString &key, const QString &value);

  // The row's action buttons (with 40 × 40 places where a held permission's action does not
  // apply to the row) and its card on narrow windows.
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_orderCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _refresh();
  QCoro::Task<> _pickRange();
  QCoro::Task<> _open(Json row);
  // A queued row as it is; else the order's details, which must carry items.
  QCoro::Task<Json> _loadPrintableOrder(Json row);
  QCoro::Task<> _preview(Json row);
  QCoro::Task<> _print(Json row);
  QCoro::Task<> _labels(Json row);
  QCoro::Task<> _pay(Json row);
  QCoro::Task<> autoPrintAfterPayment(Json row);
  QCoro::Task<> editOrderItems(Json row);
  QCoro::Task<> _delete(Json row);
  QCoro::Task<> _export();

  // The demo's refusal of a write; none when it is allowed.
  std::optional<QString> _writeLock(const QString &method, const QString &path) const;

private:
  using Watched = std::tuple<QString, JsonPtr, std::shared_ptr<const QList<OfflineMutation>>,
                             std::shared_ptr<const QList<OfflineMutation>>, int, bool,
                             std::optional<QString>, bool, std::shared_ptr<const AuthSession>>;

  // Updates the page in place: each block is built again only when what it shows changed.
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildDateBar();
  QWidget *_buildStrips();
  void _setTableFields();
  QCoro::Task<> _refreshWork();
  QCoro::Task<> _previewWork(Json row);
  QCoro::Task<> _printWork(Json row);
  QCoro::Task<> _labelsWork(Json row);
  QCoro::Task<> _editWork(Json row);
  // The sheet and the refresh after a payment; the receipt's printing, started after a
  // payment, goes into printing.
  QCoro::Task<> _payWork(Json row, std::shared_ptr<std::optional<QCoro::Task<>>> printing);
  void _startAction(QCoro::Task<> task, const char *tag);
  bool _can(const char *permission) const;

  AppState &_state;
  OrdersFilters _filters;
  ScreenAction _refreshAction;
  ScreenAction _previewAction;
  ScreenAction _printAction;
  ScreenAction _labelsAction;
  ScreenAction _payAction;
  ScreenAction _editAction;
  ScreenAction _deleteAction;
  ScreenAction _exportAction;
  // One slot per block of the page's top, each holding the block as last built.
  QVBoxLayout *_headerSlot = nullptr;
  QVBoxLayout *_dateSlot = nullptr;
  QVBoxLayout *_stripsSlot = nullptr;
  QPointer<QPushButton> _exportButton;
  // What each block showed when it was built.
  Json _headerShown;
  Json _dateShown;
  Json _stripsShown;
  Json _tableShown;
  int _builds = 0;
  AdminDataTable *_table = nullptr;
  Fab *_fab = nullptr;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
