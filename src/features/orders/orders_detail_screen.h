#pragma once
// One order on a page of its own: header, customer, details, rider, items with totals, edit
// history and payments, with receipt preview and print and the resend to the kitchen printers.

#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace kordal {

class AppState;

// The table's number, else its name, as text; none when empty. The waiter screen uses it too.
std::optional<QString> orderTableLabel(const Json &order);

// Sends the order to the kitchen printers again and reports the outcome in a message bar.
QCoro::Task<> resendToKitchen(QPointer<QWidget> context, AppState &state, qint64 orderId);
// The message for the answer of a resend.
QString resendMessage(const AppState &state, const Json &answer);

struct OrderEditEntry {
  struct Line {
    QString name;
    qint64 quantity = 0;
    double total = 0;
  };
  struct Snapshot {
    QList<Line> items;
    double total = 0;
  };
  qint64 id = 0;
  QString summary;
  std::optional<QString> editorName;
  std::optional<QString> createdAt;
  Snapshot before;
  Snapshot after;
  static OrderEditEntry fromJson(const Json &row);
};

struct PaymentTransaction {
  double amount = 0;
  std::optional<QString> createdAt;
  qint64 id = 0;
  std::optional<QString> methodName;
  std::optional<QString> note;
  static PaymentTransaction fromJson(const Json &row);
};

// A list answer: the "data" of a map, else its "rows"; each element through jsonMap.
Json orderListAnswer(const Json &answer);

// The payment card's count: the transactions when there are any; else 1 when something was
// paid and the transactions are not unavailable; else 0.
int paymentCount(const std::optional<QList<PaymentTransaction>> &transactions, bool unavailable,
                 double paidAmount);

class OrderDetailScreen : public QWidget {
  Q_OBJECT
public:
  // queuedRow: the orders list's row of a sale still in the outbox (order id 0).
  OrderDetailScreen(AppState &state, qint64 orderId, std::optional<Json> queuedRow = std::nullopt,
                    QWidget *parent = nullptr);
  ~OrderDetailScreen() override;

  QCoro::Task<> _load();

  const std::optional<Json> &order() const { return _order; }
  const std::optional<QString> &error() const { return _error; }
  const std::optional<QList<OrderEditEntry>> &editHistory() const { return _editHistory; }
  bool editHistoryUnavailable() const { return _editHistoryUnavailable; }
  const std::optional<QList<PaymentTransaction>> &transactions() const { return _transactions; }
  bool transactionsUnavailable() const { return _transactionsUnavailable; }
  QString title() const;

  // The title bar's actions.
  void preview();
  void print();
  void resend();

private:
  QCoro::Task<> _loadEditHistory(int generation);
  QCoro::Task<> _loadTransactions(int generation);
  // False (with the message shown) when a server order's items are not on this PC.
  bool _printGuard();
  void _rebuild();
  QWidget *_headerCard();
  QWidget *_customerCard();
  QWidget *_detailsCard();
  QWidget *_riderCard();
  QWidget *_itemsCard();
  QWidget *_editsCard();
  QWidget *_paymentsCard();

  AppState &_state;
  qint64 _orderId;
  std::optional<Json> _queuedRow;
  std::optional<Json> _order;
  std::optional<QString> _error;
  std::optional<QList<OrderEditEntry>> _editHistory;
  bool _editHistoryUnavailable = false;
  std::optional<QList<PaymentTransaction>> _transactions;
  bool _transactionsUnavailable = false;
  int _loads = 0;
  QVBoxLayout *_column = nullptr;
  QWidget *_body = nullptr;
};

} // namespace kordal
