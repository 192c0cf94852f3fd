#pragma once
// The page of one purchase order (statuses, supplier, payment summary and due, payments, lines)
// and the sheet that records a payment against an order.

#include "core/json.h"
#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_detail_page.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kordal {

class AppState;

// The total less the paid amount in whole paisa; never below 0.
double purchaseOrderDue(const PurchaseOrder &order);
// The text read whole as money (readTypedNumber): 0 when blank, NaN when refused ("1.2.3",
// "1,00", "0.125").
double parsePaymentAmount(const QString &text);
// {"amount", "paymentMethodId", "paymentDate", "reference", "notes"}: the amount as a JSON
// number; an empty date is today; blank reference and notes are null.
Json recordPaymentBody(const QString &notes, const QString &paymentDate,
                       std::optional<qint64> paymentMethodId, const QString &reference,
                       double amount);

namespace RecordPaymentSheet {
// Records one payment against the order; true when one was recorded. A key made when the sheet
// opens goes with every attempt, so a resent or retried payment lands once. onLateSuccess runs
// when a payment still running as the sheet was dismissed succeeds.
QCoro::Task<bool> open(QWidget *context, PurchaseOrder order, AppState &state,
                       std::function<void()> onLateSuccess = {});
} // namespace RecordPaymentSheet

class PurchaseOrderDetailScreen : public DetailPage {
  Q_OBJECT
public:
  PurchaseOrderDetailScreen(AppState &state, qint64 orderId, QWidget *parent = nullptr);
  ~PurchaseOrderDetailScreen() override;

  qint64 orderId() const { return _orderId; }
  const std::optional<PurchaseOrder> &order() const { return _order; }
  const std::vector<PurchaseOrderItem> &items() const { return _items; }
  const std::vector<PurchaseOrderPayment> &payments() const { return _payments; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }

  QCoro::Task<> _load() override;
  QCoro::Task<> _edit();
  QCoro::Task<> _pay();

private:
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBody();
  QWidget *_supplierPanel();
  QWidget *_summaryPanel();
  QWidget *_historyPanel();
  QWidget *_linesPanel();

  qint64 _orderId;
  std::optional<PurchaseOrder> _order;
  std::vector<PurchaseOrderItem> _items;
  std::vector<PurchaseOrderPayment> _payments;
  QHash<qint64, Lookup> _stockItems;
  QHash<qint64, Lookup> _suppliers;
  QHash<qint64, Lookup> _methods;
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
};

} // namespace kordal
