#pragma once
// The purchase orders list: supplier, date, total, paid, status and payment status of each order;
// the order's page, the form to create or edit one, a payment against an unpaid or part-paid
// order and a delete after confirmation.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

class PurchaseOrdersScreen : public QWidget {
  Q_OBJECT
public:
  explicit PurchaseOrdersScreen(AppState &state, QWidget *parent = nullptr);
  ~PurchaseOrdersScreen() override;

  const std::vector<PurchaseOrder> &orders() const { return _orders; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  QString statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &value);
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The rows the table is given: all orders, or those of the chosen status.
  Json visibleRows() const;
  // "-" without a supplier id; the supplier's name when known; else "#" and the id.
  QString _supplierName(const PurchaseOrder &order) const;

  QCoro::Task<> _refresh();
  QCoro::Task<> _open(qint64 id);
  QCoro::Task<> _openForm(std::optional<qint64> id);
  QCoro::Task<> _pay(PurchaseOrder order);
  QCoro::Task<> _confirmDelete(PurchaseOrder order);
  QList<QWidget *> _rowActions(const PurchaseOrder &order);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  QList<AdminColumn> _columns();
  QWidget *_card(const PurchaseOrder &order, const QList<QWidget *> &actions);
  bool _may(const char *permission) const;
  void _startRefresh();

  AppState &_state;
  std::vector<PurchaseOrder> _orders;
  Json _rows = Json::array();
  QHash<qint64, Lookup> _suppliers;
  bool _loading = true;
  bool _started = false;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  QString _statusFilter = QStringLiteral("all");
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
