#pragma once
// The purchase orders list: supplier, date, total, paid, status and payment status of each order;
// the order's page, the form to create or edit one, a payment against an unpaid or part-paid
// order and a delete after confirmation.

#include "core/json.h"
#include "features/inventory/purchasing_list_kit.h"
#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace kordal {

class AppState;

class PurchaseOrdersScreen : public PurchasingListScreen {
  Q_OBJECT
public:
  explicit PurchaseOrdersScreen(AppState &state, QWidget *parent = nullptr);
  ~PurchaseOrdersScreen() override;

  const std::vector<PurchaseOrder> &orders() const { return _orders; }
  // "-" without a supplier id; the supplier's name when known; else "#" and the id.
  QString _supplierName(const PurchaseOrder &order) const;

  QCoro::Task<> _open(qint64 id);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<> _pay(PurchaseOrder order);
  QCoro::Task<> _confirmDelete(PurchaseOrder order);
  QList<QWidget *> _rowActions(const PurchaseOrder &order);
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  QString _statusOf(const Json &row) const override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  QList<AdminColumn> _columns();

  std::vector<PurchaseOrder> _orders;
  QHash<qint64, Lookup> _suppliers;
};

} // namespace kordal
