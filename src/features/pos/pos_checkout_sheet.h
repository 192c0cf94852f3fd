#pragma once
// The checkout sheet of the till: one payment method, cash help (amount tendered, quick
// amounts, change or shortfall), a transaction reference for wallets and cards, and the two
// questions "Mark as paid" and "Send to kitchen". Confirming hands a PosPaymentOutcome to the
// caller's confirm action; the sheet closes only when that answers true.

#include "core/json.h"
#include "features/pos/model/pos_pricing.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kordal {

class AppState;
class FormSheet;

struct PosPaymentOutcome {
  std::optional<qint64> paymentMethodId{}; // none for the built-in methods (ids below 1)
  bool paid = false;
  bool sendToKitchen = true;
  QString provider = QStringLiteral("other"); // paymentMethodType of the chosen row
  QString reference{};                        // trimmed, may be empty
  // The chosen row's name; the receipt's method for the built-in ones, which send no id.
  std::optional<QString> methodName{};
};

struct PosCheckoutParams {
  bool sendToKitchenDefault = false; // used for takeaway orders
  bool marketplaceDelivery = false;  // a delivery order placed through a marketplace
  Json methods = Json::array();      // payment method rows; the built-in ones when empty
  std::function<QCoro::Task<bool>(PosPaymentOutcome)> onConfirm{};
  QString orderType = QStringLiteral("dine-in");
  bool payFirst = false; // the outlet takes payment before the kitchen: "Mark as paid" locked on
  AppState *appState = nullptr;
  PosTotals totals{};
};

class PosCheckoutSheet {
public:
  PosCheckoutSheet() = delete;

  // The sheet with its body (element keys as object names); not shown yet. Tests drive it.
  static FormSheet *build(PosCheckoutParams params, QWidget *parent = nullptr);
  // Shows the sheet over the context's window; true when a confirm succeeded.
  static QCoro::Task<bool> show(QWidget *context, PosCheckoutParams params);
};

inline QCoro::Task<bool> showPosCheckout(QWidget *context, PosCheckoutParams params) {
  return PosCheckoutSheet::show(context, std::move(params));
}

} // namespace kordal
