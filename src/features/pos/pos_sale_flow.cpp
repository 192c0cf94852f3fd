// The sale of the till: checkout, order creation and what follows it.
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_screen_state.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/number_format.h"
#include "features/pos/pos_order_payload.h"
#include "features/pos/pos_payment_methods.h"
#include "features/pos/pos_sale_receipt.h"
#include "features/pos/pos_sale_snapshot.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"

#include <cmath>

namespace kordal {

namespace {

// Clears the busy flag however the hand-off ends, unless the state has gone.
class BusyRelease {
public:
  // Holds a guarded pointer to the state and the release action. The pointer is checked only when
  // the object is destroyed, so the action can safely capture the raw state pointer.
  BusyRelease(QPointer<PosScreenState> state, std::function<void()> release)
      : _state(std::move(state)), _release(std::move(release)) {}
  // The destructor runs when the owning coroutine frame unwinds, whether by a co_return or by an
  // exception. That is why the release covers every exit of the sale.
  ~BusyRelease() {
    if (_state) _release();
  }
  // Copying is forbidden because each copy would run the release again when it is destroyed.
  BusyRelease(const BusyRelease &) = delete;
  BusyRelease &operator=(const BusyRelease &) = delete;

private:
  QPointer<PosScreenState> _state;
  std::function<void()> _release;
};

// The typed text read whole; blank or refused 0 (a refused text holds the sale back).
double fieldNumber(const QString &text, bool percent) {
  // posTypedPercent and posTypedAmount give no value for blank text. The caller is expected to
  // have rejected refused text through typedFieldRefused first, so here both blank and refused
  // text count as 0.
  return (percent ? posTypedPercent(text) : posTypedAmount(text)).value_or(0.0);
}

// Used as the confirm dialog's follow-up action. The total-difference dialog only acknowledges, so
// there is nothing to run after it.
QCoro::Task<> noFollowUp() { co_return; }

// The created order's total as the server priced it; none when the answer names none.
std::optional<double> recordedTotal(const Json &answer) {
  // An answer that carries "total" at its top level is the order itself; otherwise the order is
  // read from "data". A NaN or infinite total is treated like a missing one, so no difference
  // dialog follows.
  const Json &order =
      jsonAt(answer, "total").is_null() ? jsonMapRef(jsonAt(answer, "data")) : jsonMapRef(answer);
  const Json &total = jsonAt(order, "total");
  if (total.is_null()) return std::nullopt;
  const double value = jsonDouble(total);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The shown totals with the server's charge, VAT and total, for the receipt.
PosTotals recordedTotals(PosTotals totals, const Json &answer, double recorded) {
  // Only the service charge and VAT fields that the answer actually names replace the shown ones.
  // Discounts, delivery fee and subtotal stay as the till computed them, and the total becomes the
  // recorded figure.
  const Json &order =
      jsonAt(answer, "total").is_null() ? jsonMapRef(jsonAt(answer, "data")) : jsonMapRef(answer);
  const Json &service = jsonAt(order, "service_charge_amount");
  if (!service.is_null()) totals.serviceCharge = jsonDouble(service);
  const Json &tax = jsonAt(order, "tax_amount");
  if (!tax.is_null()) totals.vat = jsonDouble(tax);
  totals.total = recorded;
  return totals;
}

} // namespace

// Both figures are rounded to paisa first, so float noise never shows as a difference. Example:
// shown 1050, recorded 1052.5 gives 105000 and 105250 paisa, a difference of 250, so the second
// line asks to collect 2.50 more. A difference of 0 or less takes the return-to-customer text.
QString totalDifferenceText(const AppState &state, double shown, double recorded) {
  const qint64 shownPaisa = std::llround(shown * 100);
  const qint64 recordedPaisa = std::llround(recorded * 100);
  QString text = state.bilingual(PosText::totalsShownAndRecorded)
                     .arg(formatMoney(shownPaisa / 100.0), formatMoney(recordedPaisa / 100.0));
  const qint64 difference = recordedPaisa - shownPaisa;
  const QString amount = formatMoney(std::abs(difference) / 100.0);
  text += QLatin1Char('\n');
  text += difference > 0 ? state.bilingual(PosText::collectMore).arg(amount)
                         : state.bilingual(PosText::returnToCustomer).arg(amount);
  return text;
}

// The pair is stored and the screen rebuilt first, so the figures are in the state even when no
// screen is attached and no dialog is shown. The screen is copied into a guarded pointer because
// it may close while the dialog is awaited.
QCoro::Task<> PosScreenState::_showTotalDifference(double shown, double recorded) {
  _totalDifference = std::make_pair(shown, recorded);
  _rebuild();
  if (_screen) {
    QPointer<QWidget> screen = _screen;
    ConfirmOptions options;
    options.destructive = false;
    options.confirmKey = QStringLiteral("pos-total-difference-ok");
    AppState &state = *_appState;
    co_await showConfirmDialog(screen, state, state.bilingual(PosText::serverTotalDiffers),
                               totalDifferenceText(state, shown, recorded),
                               state.bilingual(PosText::differenceNoted), noFollowUp, options);
  }
}

// Customer name and phone are sent only when a customer row was found. When the service charge
// field is blank and the branch default is 0 or less, the percentage stays unset.
OrderPayloadOptions PosScreenState::_payloadOptions(const PosPaymentOutcome &outcome,
                                                    const Json &customer) const {
  OrderPayloadOptions options;
  options.guestCount = parseGuestCount(_guestCount);
  options.customerId = _customerId;
  if (customer.is_object()) {
    options.customerName = jsonAt(customer, "name");
    options.customerPhone = jsonAt(customer, "phoneNumber");
  }
  options.marketplaceId = _marketplaceId;
  options.marketplaceOrderId = _marketplaceOrderId;
  options.discountAmount = fieldNumber(_discount, _discountType == QLatin1String("percentage"));
  options.discountType = _discountType;
  // An emptied field prices 0 %: the server is told so rather than left to its default.
  if (!_serviceCharge.trimmed().isEmpty() || defaultServiceCharge() > 0)
    options.serviceChargePercentage = fieldNumber(_serviceCharge, true);
  options.paymentMethodId = outcome.paymentMethodId;
  options.sendToKitchen = outcome.sendToKitchen;
  options.provider = outcome.provider;
  options.reference = outcome.reference;
  return options;
}

// The waiter row's name is used first. Without it, the signed-in user's name is used; with no
// session either, the result is none.
std::optional<QString> PosScreenState::_waiterNameOf(const Json &waiterRow) const {
  std::optional<QString> name = jsonTextOrNull(jsonAt(waiterRow, "name"));
  if (!name) {
    if (const std::optional<AuthSession> session = _appState->session()) name = session->user.name;
  }
  return name;
}

// An outcome without a method id carries its own name. Otherwise the name is looked up by id in
// the same active-method list that checkout offered, and an id not in that list gives none.
std::optional<QString> PosScreenState::_paymentMethodName(const PosPaymentOutcome &outcome) const {
  if (!outcome.paymentMethodId) return outcome.methodName;
  const PosJsonPtr menu = _appState->posMenu();
  const Json methods = activePaymentMethods(menu ? jsonAt(*menu, "paymentMethods") : Json());
  return jsonTextOrNull(jsonAt(rowById(methods, outcome.paymentMethodId), "name"));
}

// Finishing a loaded bill never asks for a guest count. The static empty object stands in for a
// missing menu, so the reference handed to guestCountMissing stays valid.
bool PosScreenState::_needsGuestCount() const {
  if (_bill) return false;
  const PosJsonPtr menu = _appState->posMenu();
  static const Json none = Json::object();
  return guestCountMissing(menu ? *menu : none, parseGuestCount(_guestCount), _orderType);
}

// Snacks appear only while a screen is attached and mounted; otherwise the message is dropped.
void PosScreenState::_showGuestCountRequired() {
  if (_screen && mounted()) showSnack(_screen, guestCountRequiredText(*_appState));
}

void PosScreenState::_toast(const QString &en, const QString &bn) {
  if (_screen && mounted()) showSnack(_screen, _appState->bilingual(en, bn));
}

// An order opened for editing is saved in place; any other cart goes through checkout.
QCoro::Task<> PosScreenState::_submit() {
  if (_edit)
    co_await saveEditedOrder();
  else
    co_await openCheckout();
}

// The discount field is read as a percentage only under the "percentage" discount type, while the
// service charge is always a percentage. Refused text in either field blocks checkout and order
// creation.
bool PosScreenState::typedFieldRefused() const {
  return posTypedRefused(_discount, _discountType == QLatin1String("percentage")) ||
         posTypedRefused(_serviceCharge, true);
}

// The same guards are checked again in _createOrder, because the cart can change while the
// checkout dialog is open.
QCoro::Task<> PosScreenState::openCheckout() {
  if (_cart.isEmpty() || _busy || typedFieldRefused()) co_return;
  if (_needsGuestCount()) {
    _showGuestCountRequired();
    Q_EMIT guestFocusRequested();
    co_return;
  }
  PosCheckoutParams params;
  params.sendToKitchenDefault = cartHasAutoPrintKitchen();
  params.marketplaceDelivery =
      _orderType == QLatin1String("delivery") && _marketplaceId.has_value();
  const PosJsonPtr menu = _appState->posMenu();
  params.methods = activePaymentMethods(menu ? jsonAt(*menu, "paymentMethods") : Json());
  QPointer<PosScreenState> self(this);
  // The confirm callback holds only a guarded pointer. If the till is gone by the time the cashier
  // confirms, it returns nothingDone() instead of creating an order.
  params.onConfirm = [self](PosPaymentOutcome outcome) {
    return self ? self->_createOrder(std::move(outcome)) : nothingDone();
  };
  params.orderType = _orderType;
  params.payFirst = _kotOnPayment;
  params.appState = _appState;
  // Totals are taken when checkout opens; the order itself is priced from the snapshot taken in
  // _createOrder.
  params.totals = currentTotals();
  co_await showPosCheckout(_screen, std::move(params));
}

// The result tells checkout whether the sale went through: true once an order is created or
// queued, false when it was blocked, refused or failed.
QCoro::Task<bool> PosScreenState::_createOrder(PosPaymentOutcome outcome) {
  if (_cart.isEmpty() || _busy || typedFieldRefused()) co_return false;
  // A loaded unpaid bill is finished, not created again.
  if (_bill) {
    const bool finished = co_await finishOpenBill(std::move(outcome));
    co_return finished;
  }
  if (_needsGuestCount()) {
    _showGuestCountRequired();
    co_return false;
  }
  QPointer<PosScreenState> self(this);
  // Busy is set and shown before anything is awaited, so a second tap cannot start another sale.
  // The release lambda skips its rebuild when the flow below has already cleared the flag.
  _busy = true;
  _rebuild();
  BusyRelease release(self, [this] {
    if (!_busy) return;
    _busy = false;
    _rebuild();
  });

  // The snapshot is read before the request is awaited, so edits made to the till meanwhile reach
  // neither the payload nor the receipt.
  const PosSaleSnapshot sale = posSaleSnapshot(*this);

  const OrderPayloadOptions options = _payloadOptions(outcome, sale.customer);
  const Json body =
      buildOrderPayload(sale.cart, outcome.paid, sale.orderType, _tableId, _waiterId, options);

  AppState &state = *_appState;
  bool created = false;
  std::optional<QString> failure;
  try {
    // Any exception from createOrder is turned into a message here, so the busy handling and the
    // reply to checkout still run.
    created = co_await state.createOrder(body);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // If the state is gone, the guarded release does nothing. If the screen is unmounted, the
  // release clears busy and rebuilds.
  if (!self || !mounted()) co_return created;
  // Busy is cleared without a rebuild, because each branch below rebuilds once itself: _rebuild on
  // failure or refusal, _resetCart on success.
  _busy = false;

  if (failure) {
    // Neither sent nor queued (the outbox could not be written): the sale is not made.
    _rebuild();
    if (_screen) showErrorSnack(_screen, state, *failure);
    co_return false;
  }

  if (created) {
    const std::optional<QString> offlineRef = state.lastOfflineRef();
    const std::optional<QString> waiterName = _waiterNameOf(sale.waiter);
    std::optional<QString> orderNumber;
    PosTotals printed = sale.totals;
    if (!offlineRef) {
      const JsonPtr answer = state.lastCreatedOrder();
      const JsonPtr orders = state.orders();
      // The number comes from the server's answer or the order list. A sale queued offline has no
      // number and carries its offline reference on the receipt instead.
      orderNumber = saleOrderNumber(answer ? *answer : Json(), orders ? *orders : Json());
      const std::optional<double> recorded = answer ? recordedTotal(*answer) : std::nullopt;
      // The books keep the server's figure: the cashier sees both before anything prints.
      if (recorded && std::llround(*recorded * 100) != std::llround(sale.totals.total * 100)) {
        printed = recordedTotals(sale.totals, *answer, *recorded);
        // Busy is held again while the difference dialog is open, so no new sale starts before the
        // cashier has acknowledged it.
        _busy = true;
        co_await _showTotalDifference(sale.totals.total, *recorded);
        if (!self || !mounted()) co_return true;
        _busy = false;
      }
    }
    // The payment method name appears on the receipt only for paid sales; receiptDataFromCart
    // drops it otherwise.
    const std::optional<QString> methodName = _paymentMethodName(outcome);
    SaleReceiptOptions receiptOptions;
    receiptOptions.customer = sale.customer;
    receiptOptions.offlineRef = offlineRef;
    receiptOptions.totals = printed;
    receiptOptions.paid = outcome.paid;
    receiptOptions.marketplace = jsonTextOrNull(jsonAt(sale.marketplace, "name"));
    receiptOptions.paymentMethod = methodName;
    // Lines, table and waiter all come from the snapshot, not from the till as it now stands.
    ReceiptData receipt = receiptDataFromCart(sale.keys, *sale.items, orderNumber, sale.orderType,
                                              sale.cart, sale.table, waiterName, receiptOptions);
    _lastReceipt = receipt;
    _resetCart(); // rebuilds once with the cart cleared and the receipt set
    // Printing is not awaited, so the toast and the cleared till appear at once. printAfterSale
    // reports its own failures.
    fireAndForget(printAfterSale(receipt), QStringLiteral("POS print after sale"));
    // A sale queued after a lost connection is announced as saved offline, not as made.
    if (offlineRef || !state.isOnline())
      _toast(PosText::savedOfflineWillSync);
    else if (outcome.paid)
      _toast(PosText::paymentReceived);
    else
      _toast(PosText::orderCreated);
    co_return true;
  }

  // created is false without an exception, so the sale was refused. The app state's last error is
  // shown if it has one.
  _rebuild();
  const std::optional<QString> error = state.lastError();
  if (error && _screen) showSnack(_screen, *error);
  co_return false;
}

} // namespace kordal
