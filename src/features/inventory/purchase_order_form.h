#pragma once
// The purchase order form page: a new order, an existing one by its id, or a new one prefilled
// from an approved requisition, which is marked converted once the order is saved.

#include "features/inventory/purchasing_form_kit.h"

class QPlainTextEdit;

namespace kordal {

class PurchaseOrderFormScreen : public detail::PurchasingFormPage {
  Q_OBJECT
public:
  // At most one of the ids: the order to edit, or the requisition a new order is made from.
  PurchaseOrderFormScreen(AppState &state, std::optional<qint64> orderId = std::nullopt,
                          std::optional<qint64> sourceRequisitionId = std::nullopt,
                          QWidget *parent = nullptr);
  ~PurchaseOrderFormScreen() override;

  const std::optional<QString> &sourceRequisitionNumber() const { return _sourceNumber; }
  // Why Save is off: the write check, else an incomplete load; none when it may save.
  std::optional<QString> blockedReason() const override;
  const std::vector<detail::PoLineFields> &lines() const { return _lines; }
  QString supplierId() const { return _supplierId; }
  QString paymentMethodId() const { return _paymentMethodId; }
  QString orderDate() const { return _orderDate; }
  QString status() const { return _status; }
  QString paymentStatus() const { return _paymentStatus; }
  QString notes() const;
  // The sum of every line's quantity × unit price, unrounded, complete or not.
  // The total of the lines that are saved (an item and a quantity), in whole paisa.
  double grandTotal() const;

  void _addLine(std::optional<qint64> id = std::nullopt, const QString &inventoryItemId = {},
                const QString &quantity = QStringLiteral("1"),
                const QString &unitPrice = QStringLiteral("0"));
  void _removeLine(int index);
  void _pickItem(int index, const QString &itemId);
  void _setSupplier(const QString &id);
  QCoro::Task<> _load();
  QCoro::Task<> _save();

private:
  QList<PurchaseOrderLine> _typedLines() const;
  void _build();
  void _fillSide() override;
  QWidget *_detailsPanel();
  QWidget *_statusPanel();
  void _rebuildLines() override;
  void _repaint();
  void _showNotice();
  QCoro::Task<> _loadOrder();
  QCoro::Task<> _prefillFromRequisition();

  std::optional<qint64> _orderId;
  std::optional<qint64> _sourceRequisitionId;
  QLineEdit *_number = nullptr;
  QLineEdit *_paid = nullptr;
  QPlainTextEdit *_notes = nullptr;
  QString _supplierId;
  QString _paymentMethodId = QStringLiteral("none");
  QString _orderDate;
  QString _status = QStringLiteral("pending");
  QString _paymentStatus = QStringLiteral("unpaid");
  // The payment as the form opened with it (paidAmount, paymentStatus), and its paid text.
  Json _openedPayment;
  QString _openedPaidText;
  std::vector<detail::PoLineFields> _lines;
  std::vector<Lookup> _suppliers;
  std::vector<Lookup> _items;
  std::vector<Lookup> _methods;
  std::optional<QString> _sourceNumber;
  QWidget *_noticeHolder = nullptr;
  QWidget *_statusHolder = nullptr;
  QPointer<QWidget> _statusPanelShown;
  QPointer<QLabel> _grandTotal;
  QLabel *_stickyTotal = nullptr;
  QLabel *_stickyLabel = nullptr;
};

} // namespace kordal
