#pragma once
// The requisitions list: requester, date, number of lines and status of each requisition, the
// counts of all, pending and converted ones; approve and reject a pending one, turn an approved
// one into a purchase order, open, print, edit and delete them.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/inventory/requisition_detail.h"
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

class RequisitionsScreen : public QWidget {
  Q_OBJECT
public:
  explicit RequisitionsScreen(AppState &state, QWidget *parent = nullptr);
  ~RequisitionsScreen() override;

  const std::vector<Requisition> &requisitions() const { return _requisitions; }
  bool loading() const { return _loading; }
  bool printing() const { return _printing; }
  const std::optional<QString> &error() const { return _error; }
  QString statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &value);
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The rows the table is given: all requisitions, or those of the chosen status.
  Json visibleRows() const;
  // The requisition's lines in the order the server listed them.
  QList<RequisitionItem> linesOf(qint64 requisitionId) const;
  // "-" without a requester; the employee's name when known; else "#" and the id.
  QString _requesterName(const Requisition &requisition) const;

  // Reads the requisitions, then their lines, the stock items and the employees; only the
  // newest load applies.
  QCoro::Task<> _refresh();
  QList<QWidget *> _rowActions(const Requisition &requisition);
  QCoro::Task<> _openDetail(Requisition requisition);
  // "approved" or "rejected", without confirmation.
  QCoro::Task<> _setStatus(Requisition requisition, QString status);
  QCoro::Task<> _confirmDelete(Requisition requisition);
  // Does nothing while another print runs.
  QCoro::Task<> _print(Requisition requisition);
  QCoro::Task<> _openForm(std::optional<qint64> id);
  QCoro::Task<> _openPurchaseOrderForm(qint64 requisitionId);
  QCoro::Task<> _openPurchaseOrder(qint64 orderId);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildStats();
  void _setTableFields();
  void _applyPrinting();
  QList<AdminColumn> _columns();
  QWidget *_card(const Requisition &requisition, const QList<QWidget *> &actions);
  bool _may(const char *permission) const;
  void _startRefresh();

  AppState &_state;
  std::vector<Requisition> _requisitions;
  Json _rows = Json::array();
  std::vector<RequisitionItem> _lines;
  QHash<qint64, Lookup> _items;
  QHash<qint64, Lookup> _employees;
  bool _loading = true;
  bool _printing = false;
  bool _started = false;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  QString _statusFilter = QStringLiteral("all");
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
