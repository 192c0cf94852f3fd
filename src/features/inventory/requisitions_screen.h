#pragma once
// The requisitions list: requester, date, number of lines and status of each requisition, the
// counts of all, pending and converted ones; approve and reject a pending one, turn an approved
// one into a purchase order, open, print, edit and delete them.

#include "core/json.h"
#include "features/inventory/purchasing_list_kit.h"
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
#include <vector>

namespace kordal {

class AppState;

class RequisitionsScreen : public PurchasingListScreen {
  Q_OBJECT
public:
  explicit RequisitionsScreen(AppState &state, QWidget *parent = nullptr);
  ~RequisitionsScreen() override;

  const std::vector<Requisition> &requisitions() const { return _requisitions; }
  bool printing() const { return _printing; }
  // The requisition's lines in the order the server listed them.
  QList<RequisitionItem> linesOf(qint64 requisitionId) const;
  // "-" without a requester; the employee's name when known; else "#" and the id.
  QString _requesterName(const Requisition &requisition) const;

  QList<QWidget *> _rowActions(const Requisition &requisition);
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _openDetail(Requisition requisition);
  // "approved" or "rejected", without confirmation.
  QCoro::Task<> _setStatus(Requisition requisition, QString status);
  QCoro::Task<> _confirmDelete(Requisition requisition);
  // Does nothing while another print runs.
  QCoro::Task<> _print(Requisition requisition);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<> _openPurchaseOrderForm(qint64 requisitionId);
  QCoro::Task<> _openPurchaseOrder(qint64 orderId);

private:
  // Reads the requisitions, then their lines, the stock items and the employees.
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  QString _statusOf(const Json &row) const override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  void _updateParts() override;
  QWidget *_buildStats();
  void _applyPrinting();
  QList<AdminColumn> _columns();

  std::vector<Requisition> _requisitions;
  std::vector<RequisitionItem> _lines;
  QHash<qint64, Lookup> _items;
  QHash<qint64, Lookup> _employees;
  bool _printing = false;
  Json _statsShown;
};

} // namespace kordal
