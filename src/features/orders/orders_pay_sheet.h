#pragma once
// The pay sheet: a full or part payment against a server order or a queued one, online or
// offline, checked against the due and handed to the state's payment operation.

#include "core/json.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kordal {

class AppState;

// True when a payment was recorded or queued; false when the sheet closed without one.
QCoro::Task<bool> PayOrderSheet(QWidget *context, Json order, std::optional<QString> offlineId,
                                AppState &state);

// The row's "offline_id" as text; none when absent.
std::optional<QString> orderOfflineId(const Json &row);
// "payment_method_id"/"paymentMethodId", else the "id" of "payment_method"/"paymentMethod";
// none below 1.
std::optional<qint64> orderPaymentMethodId(const Json &order);
// The active rows of a payment-methods answer (a list, or its "data", else its "rows").
Json payableMethodRows(const Json &answer);
// The cached read of the restaurant's payment methods, active rows only.
QCoro::Task<Json> loadPayableMethods(AppState &state);
// The current row of the queued order the row stands for; none when it has gone.
std::optional<Json> queuedRowFor(const AppState &state, const Json &row);

namespace detail {

// What the sheet's opener, body and submit share while it is open.
struct PayDraft {
  QString amountText;
  std::optional<qint64> paymentMethodId;
  QString noteText;
  std::optional<QString> error;
  std::function<void()> onChanged;
  // Fixed when the sheet opens.
  double due = 0;
  qint64 orderId = 0;
  std::optional<QString> offlineId;
};

// The draft of an order as the sheet opens it.
std::shared_ptr<PayDraft> newPayDraft(const Json &order, std::optional<QString> offlineId);
// "0.00"-style text with exactly two decimals.
QString twoDecimals(double value);

} // namespace detail

// The sheet's submit: checks the amount, then records the payment; false (with the draft's
// error set) when it refuses or the server does.
QCoro::Task<bool> submitOrderPayment(AppState &state, std::shared_ptr<detail::PayDraft> draft);

} // namespace kordal
