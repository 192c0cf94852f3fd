// Unpaid bills on the till: the rail's list, picking a bill into the cart, detaching it,
// cancelling it and finishing it; and saving the items of an order being edited.
#include "features/pos/pos_screen_state.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/api_client.h"
#include "data/preferences.h"
#include "features/pos/pos_open_bills.h"
#include "features/pos/pos_order_payload.h"
#include "features/pos/pos_sale_receipt.h"
#include "features/pos/pos_sale_snapshot.h"
#include "features/pos/pos_screen_icons.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_tasks.h"

#include <cmath>

namespace kordal {

namespace {

// Preferences key for whether the bills rail is open. _loadBillsRail reads it and _toggleBills
// writes it, so the choice survives a restart.
const QString kBillsOpenKey = QStringLiteral("kordal_pos_bills_open");

// Turns a UTF-8 literal into a QString, such as the separators placed between bilingual texts
// below.
QString billText(const char *text) { return QString::fromUtf8(text); }

// jsonInt of a map's "id"; none below 1.
std::optional<qint64> idOf(const Json &value) {
  // An id of 0 or below gives none. A bill with no linked table, waiter, customer or marketplace
  // therefore leaves that field empty.
  const qint64 id = jsonInt(jsonAt(jsonMapRef(value), "id"));
  if (id < 1) return std::nullopt;
  return id;
}

// The menu id may be a JSON number or text. Text is trimmed and parsed, so " 42 " gives 42, while
// "abc" or an empty text gives 0.
qint64 menuIdOf(const Json &item) {
  const Json &value = jsonAt(item, "id");
  if (value.is_number()) return jsonInt(value);
  bool ok = false;
  const qint64 id = jsonText(value).trimmed().toLongLong(&ok);
  return ok ? id : 0;
}

// Two carts match when they have the same number of lines and every line of a has the same
// quantity in b under the same key. The order of lines does not matter.
bool sameQuantities(const PosCart &a, const PosCart &b) {
  if (a.size() != b.size()) return false;
  for (const PosCart::Line &line : a.lines())
    if (b.quantityOf(line.key) != line.quantity) return false;
  return true;
}

// Shared by the cancel path and the retry path of finishOpenBill; the bill's label goes into the
// bilingual text's placeholder.
QString paidOrCancelledText(const AppState &state, const QString &label) {
  return state.bilingual(PosText::billWasPaidOrCancelled).arg(label);
}

// Example: orderPath(7, "/items") gives "/api/tenant/orders/7/items". With the default empty tail
// it is the order itself.
QString orderPath(qint64 id, const char *tail = "") {
  return QStringLiteral("/api/tenant/orders/") + QString::number(id) + QString::fromLatin1(tail);
}

// The page of the navigator that holds the widget; null when none does.
QWidget *pageOf(Navigator *navigator, QWidget *widget) {
  // Walks up the parent chain from the widget until it meets a widget that is one of the
  // navigator's pages. saveEditedOrder uses it to pop the page that holds the screen.
  if (!navigator) return nullptr;
  const QList<QWidget *> pages = navigator->pages();
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (pages.contains(w)) return w;
  return nullptr;
}

} // namespace

// ---- the rail's list

QCoro::Task<> PosScreenState::_loadBillsRail() {
  // self becomes null if the state is destroyed while a co_await is pending. Each resume point
  // checks it before touching members.
  QPointer<PosScreenState> self(this);
  // A failing preference read is swallowed. _billsOpen keeps its current value and the rail still
  // loads.
  try {
    const std::optional<bool> open = _appState->preferences().boolean(kBillsOpenKey);
    if (mounted()) {
      // With no stored value, the rail starts closed.
      _billsOpen = open.value_or(false);
      _rebuild();
    }
  } catch (...) {
  }
  // The first refresh is awaited before the timer exists. The _billsTimer check stops a second
  // call from adding a second timer.
  co_await _refreshBills();
  if (!self || !mounted() || _billsTimer) co_return;
  _billsTimer = new QTimer(this);
  _billsTimer->setInterval(30 * 1000);
  connect(_billsTimer, &QTimer::timeout, this,
          [this] { fireAndForget(_refreshBills(), QStringLiteral("POS bills")); });
  _billsTimer->start();
}

QCoro::Task<> PosScreenState::_refreshBills() {
  // No bills are fetched while an existing order is being edited, or after the screen is gone.
  if (_edit || !mounted()) co_return;
  QPointer<PosScreenState> self(this);
  // When offline, nothing is requested. Only a pending loading flag is cleared, so a spinner
  // stops, and a rebuild happens only if the flag actually changed.
  if (!_appState->isOnline()) {
    if (_billsLoading) {
      _billsLoading = false;
      _rebuild();
    }
    co_return;
  }
  // One timestamp feeds both the request path and the row filter, so the two agree on what counts
  // as open.
  const QDateTime now = Clock::now();
  try {
    const Json answer =
        co_await _appState->cachedRead(QStringLiteral("pos-open-bills"), openBillsPath(now));
    if (!self || !mounted()) co_return;
    // The list is replaced with a new shared const Json rather than changed in place. Anyone still
    // holding the old pointer keeps the old rows.
    _bills = std::make_shared<const Json>(openBillRows(answer, now));
    _billsLoading = false;
    _rebuild();
  } catch (...) {
    if (!self || !mounted()) co_return;
    _billsLoading = false;
    _rebuild();
  }
}

void PosScreenState::_toggleBills(bool open) {
  // The screen updates before the write. A failing preference write is swallowed and does not undo
  // the toggle.
  _billsOpen = open;
  _rebuild();
  try {
    _appState->preferences().setBoolean(kBillsOpenKey, open);
  } catch (...) {
  }
}

// ---- picking a bill

QCoro::Task<> PosScreenState::_pickBill(Json row) {
  // Only one bill can be picked at a time, and none while editing an order.
  if (_edit || _pickingBillId) co_return;
  if (!_appState->isOnline()) {
    _toast(PosText::reconnectToPickUp);
    co_return;
  }
  // Bill lines are matched against the menu, so an empty menu would drop every line.
  if (menuItems()->empty()) {
    _toast(PosText::theMenuIsStill);
    co_return;
  }
  QPointer<PosScreenState> self(this);
  const qint64 id = jsonInt(jsonAt(row, "id"));
  // The bill being picked is shown until the end. _pickingBillId is cleared after both success and
  // failure, unless the screen is gone.
  _pickingBillId = id;
  _rebuild();
  std::optional<QString> failure;
  try {
    const Json order = co_await _appState->orderDetails(id);
    if (!self || !mounted()) co_return;
    // Example: 3 lines kept and 1 dropped shows the "some lines" toast. 0 kept shows "nothing to
    // load". All lines kept shows no toast.
    const auto [kept, dropped] = loadBillIntoCart(order);
    if (kept > 0 && dropped > 0)
      _toast(PosText::billLoadedSomeLines);
    else if (kept == 0)
      _toast(PosText::nothingToLoadNone);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || !mounted()) co_return;
  if (failure && _screen) showSnack(_screen, *failure);
  _pickingBillId.reset();
  _rebuild();
}

// A line stays only if its menu item exists. If the line has a variation, that item must also list
// a variation with that id. Example: item 12 with variation 5 is dropped when item 12 offers only
// variations 4 and 6. Returns {kept lines, dropped lines}.
std::pair<int, int> PosScreenState::loadBillIntoCart(const Json &order) {
  const PosOrderEdit edit = PosOrderEdit::fromOrder(*_appState, order);
  std::map<qint64, const Json *> menu;
  const PosJsonPtr items = menuItems();
  // emplace keeps the first item for a repeated id. Items whose id can't be parsed all share key
  // 0.
  for (const Json &item : *items) menu.emplace(menuIdOf(item), &item);

  PosCart kept;
  int dropped = 0;
  for (const PosCart::Line &line : edit.cart.lines()) {
    const auto it = menu.find(line.key.menuItemId);
    bool onMenu = it != menu.end();
    if (onMenu && line.key.variationId) {
      onMenu = false;
      for (const Json &variation : jsonListRef(jsonAt(*it->second, "variations")))
        if (jsonInt(jsonAt(jsonMapRef(variation), "id")) == *line.key.variationId) {
          onMenu = true;
          break;
        }
    }
    if (onMenu)
      kept.add(line.key, line.quantity);
    else
      ++dropped;
  }
  // When nothing matches, the cart and all bill fields are left exactly as they were.
  if (kept.isEmpty()) return {0, dropped};

  _cart = kept;
  const QString type = jsonText(jsonFirst(order, {"order_type", "orderType"}));
  // Any other order type, including an empty one, falls back to dine-in.
  _orderType = type == QLatin1String("takeaway") || type == QLatin1String("delivery")
                   ? type
                   : QStringLiteral("dine-in");
  _tableId = idOf(jsonAt(order, "table"));
  _waiterId = idOf(jsonAt(order, "waiter"));
  _customerId = idOf(jsonAt(order, "customer"));
  _marketplaceId = idOf(jsonAt(order, "marketplace"));
  // The guest count is not read from the bill; it starts empty.
  _guestCount.clear();
  const Json &marketplaceOrderId = jsonAt(jsonMapRef(jsonAt(order, "marketplace")), "order_id");
  // A null marketplace order id gives an empty text rather than the text of null.
  _marketplaceOrderId = marketplaceOrderId.is_null() ? QString() : jsonText(marketplaceOrderId);
  const PosOrderDiscount discount = orderDiscount(order);
  _discountType = discount.type;
  // A zero discount or service charge leaves the field empty instead of showing "0".
  _discount = discount.value > 0 ? numberText(discount.value) : QString();
  const double service =
      jsonDouble(jsonFirst(order, {"service_charge_percentage", "serviceChargePercentage"}));
  _serviceCharge = service > 0 ? numberText(service) : QString();
  _serviceTyped = true;
  const Json &number = jsonFirst(order, {"order_number", "orderNumber"});
  const qint64 billId = jsonInt(jsonAt(order, "id"));
  const Json &status = jsonAt(order, "status");
  // A missing order number falls back to the id as text. A missing status falls back to "pending".
  _bill = PosBill{billId, number.is_null() ? QString::number(billId) : jsonText(number),
                  status.is_null() ? QStringLiteral("pending") : jsonText(status)};
  // _billFetched holds every fetched line, including dropped ones, as the base for the kitchen
  // delta. _billKept holds only the matched lines, which _newOrderFromBill compares against the
  // cart.
  _billFetched = edit.cart;
  _billLines = edit.lines;
  _billKept = kept;
  _carried = PosCarried{edit.couponDiscount, edit.loyaltyDiscount};
  _appState->endSale();
  _rebuild();
  return {kept.size(), dropped};
}

// The cart's lines and order fields stay. Only the link to the bill, its fetched lines and the
// carried coupon and loyalty amounts are cleared.
void PosScreenState::_detachBill() {
  _bill.reset();
  _appState->endSale();
  _billFetched.clear();
  _billLines.clear();
  _carried = PosCarried{};
  _rebuild();
  _toast(PosText::noLongerUpdatingThe);
}

namespace {
// An empty task. It serves as a confirm action that does no work, and as the fallback when the
// state is already gone.
QCoro::Task<> nothing() { co_return; }
} // namespace

QCoro::Task<> PosScreenState::_newOrderFromBill() {
  if (!_bill) co_return;
  // The dialog appears only when quantities differ from what was loaded. An untouched bill goes
  // straight to a fresh cart.
  if (!sameQuantities(_cart, _billKept)) {
    if (!_screen) co_return; // no window to ask on: as if dismissed
    QPointer<PosScreenState> self(this);
    const QString number = _bill->number;
    AppState &state = *_appState;
    ConfirmOptions options;
    options.cancelLabel = state.bilingual(PosText::keepEditing);
    options.destructive = false;
    options.confirmKey = QStringLiteral("pos-new-order-confirm");
    const bool confirmed =
        co_await showConfirmDialog(_screen, state, state.bilingual(PosText::startANewOrder),
                                   state.bilingual(PosText::whatYouChangedInBill).arg(number),
                                   state.bilingual(PosText::newOrder), &nothing, options);
    // After the dialog, the state may have been destroyed or unmounted, so it is checked before
    // the cart is reset.
    if (!confirmed || !self || !mounted()) co_return;
  }
  _resetCart();
}

// ---- cancelling a bill

QCoro::Task<> PosScreenState::_cancelBill(Json row) {
  if (_edit) co_return;
  if (!_appState->isOnline()) {
    _toast(PosText::reconnectToCancelA);
    co_return;
  }
  // The confirmation needs a window to appear on; without one the cancel silently does nothing.
  if (!_screen) co_return;
  const qint64 id = jsonInt(jsonAt(row, "id"));
  const QString label = billLabel(row);
  // The messenger is taken now and copied into the action, so the result can still be reported
  // through it after the dialog closes.
  const Messenger messenger = _screen ? messengerOf(_screen) : Messenger();
  AppState &state = *_appState;
  // The message gains a sentence when the bill being cancelled is the one loaded in the cart.
  const bool inCart = _bill && _bill->id == id;
  QString message = state.bilingual(PosText::theOrderIsVoided);
  if (inCart) message += billText(" ") + state.bilingual(PosText::itIsInTheCart);
  QPointer<PosScreenState> self(this);
  ConfirmOptions options;
  options.cancelLabel = state.bilingual(PosText::keepBill);
  options.icon = posIcon(PosIcon::block, ColorRole::error);
  // The action captures the QPointer rather than this. If the state is gone when the user
  // confirms, it runs nothing().
  ConfirmDialog::Action action = [self, id, label, messenger] {
    return self ? self->_cancelBillNow(id, label, messenger) : nothing();
  };
  const bool confirmed = co_await showConfirmDialog(
      _screen, state, state.bilingual(PosText::cancelBillQuestion).arg(label), message,
      state.bilingual(PosText::cancelBill), action, options);
  // The work happens inside the action, so the dialog's result needs no handling here.
  Q_UNUSED(confirmed);
}

QCoro::Task<> PosScreenState::_cancelBillNow(qint64 id, QString label, Messenger messenger) {
  QPointer<PosScreenState> self(this);
  AppState &state = *_appState;
  std::optional<QString> failure;
  try {
    // The order is read again first. A bill that was paid or cancelled elsewhere is not cancelled;
    // the user is told and the list is refreshed.
    const Json fresh = co_await state.orderDetails(id);
    if (!isUnpaidOpen(fresh)) {
      showSnackOn(messenger, paidOrCancelledText(state, label));
      if (self) fireAndForget(_refreshBills(), QStringLiteral("POS bills"));
      co_return;
    }
    Json body = Json::object();
    body["status"] = "cancelled";
    const Json answer =
        co_await sendRowWrite(state, orderPath(id, "/update-status"), body, QStringLiteral("POST"));
    Q_UNUSED(answer);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || !mounted()) co_return;
  if (failure) {
    showSnackOn(messenger,
                state.bilingual(PosText::couldNotCancelThe) + billText(" · ") + *failure);
    co_return;
  }
  // The cancelled row is removed from the local list at once, without waiting for the refresh. If
  // it was the bill in the cart, the cart is reset too.
  Json rows = Json::array();
  for (const Json &bill : *_bills)
    if (jsonInt(jsonAt(bill, "id")) != id) rows.push_back(bill);
  _bills = std::make_shared<const Json>(std::move(rows));
  if (_bill && _bill->id == id)
    _resetCart();
  else
    _rebuild();
  showSnackOn(messenger, state.bilingual(PosText::billCancelled).arg(label));
  fireAndForget(_refreshBills(), QStringLiteral("POS bills"));
  fireAndForget(state.refreshAll(), QStringLiteral("POS refresh"));
}

// ---- finishing a bill

QCoro::Task<bool> PosScreenState::finishOpenBill(PosPaymentOutcome outcome) {
  // Finishing needs a linked bill, a non-empty cart and no other operation in progress.
  if (!_bill || _busy || _cart.isEmpty()) co_return false;
  AppState &state = *_appState;
  if (!state.isOnline()) {
    _toast(PosText::youreOfflineReconnectTo);
    co_return false;
  }
  QPointer<PosScreenState> self(this);
  _busy = true;
  _rebuild();

  // Copies are taken before any await, because _resetCart clears the bill fields afterwards and
  // the user could change them meanwhile.
  const PosBill bill = *_bill;
  const PosSaleSnapshot sale = posSaleSnapshot(*this);
  const PosCart fetched = _billFetched;
  const PosFetchedLines lines = _billLines;
  const std::optional<qint64> tableId = _tableId;

  const OrderPayloadOptions options = _payloadOptions(outcome, sale.customer);
  const Json payload =
      buildOrderPayload(sale.cart, outcome.paid, sale.orderType, _tableId, _waiterId, options);
  const Json &payloadStatus = jsonAt(payload, "status");
  // When the payload carries no status, the bill's own status is used, and then no status update
  // is sent.
  const QString status = payloadStatus.is_null() ? bill.status : jsonText(payloadStatus);

  ItemsUpdateOptions update;
  update.discountAmount = options.discountAmount;
  update.discountType = _discountType;
  update.serviceChargePercentage = options.serviceChargePercentage;
  const Json itemsBody = buildItemsUpdateBody(sale.cart, lines, update);
  // A retry is a finish of the same bill whose last attempt failed; it reuses the stored operation
  // key. Example: bill 9 fails, and finishing 9 again keeps its key, while finishing bill 10 gets
  // a new key.
  const bool retry = _billFinishFailed == bill.id;
  if (!retry || _billFinishKey.billId != bill.id) _billFinishKey = BillFinishKey{bill.id, {}};
  const OperationKey finishKey = _billFinishKey.key;

  std::optional<QString> failure;
  double total = 0;
  try {
    bool alreadyPaid = false;
    QString currentStatus = bill.status;
    if (retry) {
      // The last attempt stopped part way: what it did may have reached the server, so the
      // bill is read from the server (not from the cache) before anything is sent again.
      const Json fresh = co_await state.api().requestJson(orderPath(bill.id));
      // The reply may wrap the order in "data"; otherwise the reply itself is the order.
      const Json order = jsonAt(fresh, "data").is_object() ? jsonAt(fresh, "data") : fresh;
      if (!self || !mounted()) co_return true;
      const Json &freshStatus = jsonAt(order, "status");
      currentStatus = freshStatus.is_null() ? QStringLiteral("pending") : jsonText(freshStatus);
      // A cancelled bill is thrown as an error. It ends up as the failure text, and
      // _billFinishFailed stays set.
      if (currentStatus == QLatin1String("cancelled"))
        throw std::runtime_error(
            paidOrCancelledText(state, billText("#") + bill.number).toStdString());
      const Json &payment = jsonFirst(order, {"payment_status", "paymentStatus"});
      // If payment already went through, the mark-paid step is skipped so the bill is not paid
      // twice.
      alreadyPaid = !payment.is_null() && jsonText(payment) == QLatin1String("paid");
    }
    // The steps run in order: items, then payment, then status. Each uses its own step of
    // finishKey, so a resent step carries the same key as its first attempt.
    const Json reply =
        co_await state.sendMutation(orderPath(bill.id, "/items"), itemsBody, QStringLiteral("PUT"),
                                    finishKey.step(QStringLiteral("items")));
    if (outcome.paid && !alreadyPaid) {
      Json body = Json::object();
      // A missing or non-positive payment method id is sent as null.
      body["paymentMethodId"] = outcome.paymentMethodId && *outcome.paymentMethodId > 0
                                    ? Json(*outcome.paymentMethodId)
                                    : Json();
      const std::optional<QString> notes = paymentNotes(true, outcome.provider, outcome.reference);
      body["paymentNotes"] = notes ? Json(notes->toStdString()) : Json();
      const Json paidAnswer = co_await state.sendMutation(orderPath(bill.id, "/mark-paid"), body,
                                                          QStringLiteral("POST"),
                                                          finishKey.step(QStringLiteral("paid")));
      Q_UNUSED(paidAnswer);
    }
    // The status is sent only when it differs from the current one, which on a retry is the
    // server's status.
    if (status != currentStatus) {
      Json body = Json::object();
      body["status"] = status.toStdString();
      const Json statusAnswer = co_await state.sendMutation(
          orderPath(bill.id, "/update-status"), body, QStringLiteral("POST"),
          finishKey.step(QStringLiteral("status")));
      Q_UNUSED(statusAnswer);
    }
    if (!self || !mounted()) co_return true;
    // The total comes from the items reply and is used only for the payment toast.
    total = jsonDouble(jsonAt(reply, "total"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // If the screen went away after success, true is still returned, with no UI work.
  if (!self || !mounted()) co_return !failure;
  if (failure) {
    // The failure is remembered, so the next finish of this bill takes the retry path.
    _billFinishFailed = bill.id;
    _busy = false;
    _rebuild();
    if (_screen) showSnack(_screen, *failure);
    co_return false;
  }
  _billFinishFailed.reset();

  const std::optional<QString> waiterName = _waiterNameOf(sale.waiter);
  const std::optional<QString> methodName = _paymentMethodName(outcome);
  SaleReceiptOptions receiptOptions;
  receiptOptions.customer = sale.customer;
  receiptOptions.totals = sale.totals;
  receiptOptions.paid = outcome.paid;
  receiptOptions.marketplace = jsonTextOrNull(jsonAt(sale.marketplace, "name"));
  receiptOptions.paymentMethod = methodName;
  // The receipt is built from the snapshot, since _resetCart below clears the live cart.
  ReceiptData receipt = receiptDataFromCart(sale.keys, *sale.items, bill.number, sale.orderType,
                                            sale.cart, sale.table, waiterName, receiptOptions);
  // The kitchen delta compares the sold cart with the lines first fetched, so only added or
  // changed items are printed for the kitchen.
  std::optional<ReceiptData> delta =
      kitchenDeltaReceipt(sale.cart, fetched, bill.number, sale.orderType, bill.status, tableId,
                          waiterName, *sale.items, tables());
  _lastReceipt = receipt;
  _busy = false;
  _resetCart();
  // The last argument says whether the bill had already left "pending" before this finish.
  fireAndForget(printAfterSale(receipt, delta, true, bill.status != QLatin1String("pending")),
                QStringLiteral("POS print after bill"));
  if (outcome.paid) {
    QString en = PosText::paymentReceivedNumber.english().arg(bill.number);
    QString bn = PosText::paymentReceivedNumber.bengali().arg(bill.number);
    // The amount is appended only when the reply gave a positive total.
    if (total > 0) {
      en += billText(" · ") + posMoney(total);
      bn += billText(" · ") + posMoney(total);
    }
    _toast(en, bn);
  }
  fireAndForget(_refreshBills(), QStringLiteral("POS bills"));
  fireAndForget(state.refreshAll(), QStringLiteral("POS refresh"));
  co_return true;
}

// ---- saving an edited order

QCoro::Task<> PosScreenState::saveEditedOrder() {
  if (!_edit || _busy) co_return;
  // The messenger, navigator and page are captured before the await, so they can be used after the
  // screen has closed.
  const Messenger messenger = _screen ? messengerOf(_screen) : Messenger();
  QPointer<Navigator> navigator = _screen ? Navigator::of(_screen) : nullptr;
  QPointer<QWidget> page = pageOf(navigator, _screen);
  AppState &state = *_appState;
  if (_cart.isEmpty()) {
    showSnackOn(messenger, state.bilingual(PosText::anOrderNeedsAt));
    co_return;
  }
  QPointer<PosScreenState> self(this);
  // The shared pointer keeps the edit alive across the await, even if _edit is replaced.
  std::shared_ptr<PosOrderEdit> edit = _edit;
  _busy = true;
  _rebuild();
  const PosCart cart = _cart;
  const Json body = buildItemsUpdateBody(cart, edit->lines);
  std::optional<QString> failure;
  try {
    const Json reply = co_await state.sendMutation(orderPath(edit->id, "/items"), body,
                                                   QStringLiteral("PUT"), edit->saveKey);
    // The save key is settled only after the PUT returns. A throw skips this.
    edit->saveKey.settle();
    Q_UNUSED(reply);
    if (!self || !mounted()) co_return;
    // An empty waiter makes the name come from the signed-in user.
    const std::optional<QString> waiterName = _waiterNameOf(Json()); // the signed-in user
    const PosJsonPtr items = menuItems();
    std::optional<ReceiptData> delta =
        kitchenDeltaReceipt(cart, edit->cart, edit->orderNumber, edit->orderType, edit->status,
                            edit->tableId, waiterName, *items, tables());
    // Nothing is printed when the edit added nothing for the kitchen.
    if (delta)
      fireAndForget(printAfterSale(*delta, delta, true, true),
                    QStringLiteral("POS print after edit"));
    Q_EMIT editSaved();
    // The page that holds the screen is closed with the result true.
    if (navigator && page) navigator->popPage(page, QVariant(true));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Success ends here. Only a failure clears the busy flag and shows the error.
  if (!failure || !self || !mounted()) co_return;
  _busy = false;
  _rebuild();
  showSnackOn(messenger, *failure);
}

} // namespace kordal
