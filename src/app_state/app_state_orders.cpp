// Order creates and payments with the outbox fallback, the outbox summary and the queued orders
// shown from it, the order list and dashboard loaders, the orders poll and the order-details
// cache.
#include "app_state/app_state.h"

#include "core/async.h"
#include "core/decode_worker.h"
#include "data/preferences.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/model/pos_pricing.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <vector>

namespace kordal {

// The memoised load: waiters resume once the object has been read.
struct OrderDetailsLoad {
  // Set once by fillOrderDetails and shared by every caller that awaited this load.
  std::shared_ptr<Json> object;
  bool ready = false;
  // Coroutines parked in OrderDetailsAwaiter until the object has been read.
  std::vector<std::coroutine_handle<>> waiters;
};

namespace {

// The refused row is gone: a reload that read the outbox while it stood must not leave it listed
// as queued.
QCoro::Task<> reloadAfterRefusedRow(AppState &state) {
  // A failed reload is swallowed so the refusal still reaches the screen through notifyChanged.
  try {
    co_await state.reloadOutboxState();
  } catch (...) {
  }
  state.notifyChanged();
}

const QString kOrdersPath = QStringLiteral("/api/tenant/orders");
const QString kOrdersListPath = QStringLiteral("/api/tenant/orders?perPage=100");
const QString kDashboardPath = QStringLiteral("/api/tenant/dashboard");
// The most members kept in the order-details cache object before members are dropped from its
// front.
constexpr int kOrderDetailsLimit = 300;

template <typename T> std::shared_ptr<const T> sharedOrderList(T value) {
  return std::make_shared<const T>(std::move(value));
}

// A random UUID without braces, used as the outbox key of a held sale or payment.
QString newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A text member, or the fallback when it is missing, null or empty.
QString textOr(const Json &map, std::string_view key, const QString &fallback) {
  const Json &value = jsonAt(map, key);
  if (value.is_null()) return fallback;
  const QString text = jsonText(value);
  return text.isEmpty() ? fallback : text;
}

// Compares every field a reload can change; equal lists let the caller keep the old shared
// pointer, so pollOrdersOnce sees no change.
bool sameMutations(const QList<OfflineMutation> &a, const QList<OfflineMutation> &b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const OfflineMutation &x = a[i];
    const OfflineMutation &y = b[i];
    if (x.id != y.id || x.state != y.state || x.attemptCount != y.attemptCount ||
        x.lastError != y.lastError || x.nextAttemptAt != y.nextAttemptAt || x.body != y.body)
      return false;
  }
  return true;
}

// A linear scan of the list rows for the server id.
bool listsOrderId(const Json &orders, qint64 id) {
  for (const Json &row : jsonListRef(orders))
    if (jsonInt(jsonAt(row, "id")) == id) return true;
  return false;
}

struct RebuiltItems {
  std::vector<PosCartLine> lines;
  Json rows = Json::array();
};

// The payload's items priced from the menu; items whose menu item is gone are left out.
RebuiltItems rebuildOrderItems(const Json &payload, const std::map<qint64, Json> &menuItems) {
  RebuiltItems out;
  for (const Json &raw : jsonListRef(jsonAt(payload, "items"))) {
    const Json &element = jsonMapRef(raw);
    const auto found = menuItems.find(jsonInt(jsonAt(element, "menuItemId")));
    if (found == menuItems.end()) continue;
    const Json &item = found->second;

    const Json &variationValue = jsonAt(element, "menuVariationId");
    const std::optional<qint64> variationId =
        variationValue.is_null() ? std::nullopt : std::optional<qint64>(jsonInt(variationValue));

    QStringList addonIds;
    for (const Json &addon : jsonListRef(jsonAt(element, "addons")))
      addonIds.append(QString::number(jsonInt(jsonAt(addon, "id"))));
    const QString addonKey = addonIds.join(QLatin1Char(','));
    // An empty key must give an empty list, because splitting an empty string gives one empty
    // member.
    const QStringList chosen =
        addonKey.isEmpty() ? QStringList() : addonKey.split(QLatin1Char(','));

    // The price comes from the current menu, not from anything stored in the payload.
    const double unitPrice = cartUnitPrice(item, variationId, addonKey);
    const int quantity = int(jsonInt(jsonAt(element, "quantity")));
    const double scheduled = looseDouble(jsonAt(item, "scheduledDiscountPercentage"));
    out.lines.push_back(PosCartLine{unitPrice, quantity, scheduled});

    const std::optional<QString> variation = variationName(item, variationId);
    QString name = rowName(item);
    // For example, "Burger" with the variation "Large" becomes "Burger (Large)".
    if (variation) name += QStringLiteral(" (") + *variation + QLatin1Char(')');
    Json addons = Json::array();
    for (const Json &offered : jsonListRef(jsonAt(item, "addons"))) {
      if (!chosen.contains(QString::number(jsonInt(jsonAt(offered, "id"))))) continue;
      addons.push_back(
          Json{{"name", jsonAt(offered, "name")}, {"price", jsonAt(offered, "price")}});
    }
    Json row = Json::object();
    row["name"] = name.toStdString();
    row["variation_name"] = variation ? Json(variation->toStdString()) : Json();
    row["quantity"] = quantity;
    row["unit_price"] = unitPrice;
    // Each row's total is rounded on its own, from the unrounded unit price times the quantity.
    row["total"] = roundMoney(unitPrice * quantity);
    row["notes"] = jsonAt(element, "notes");
    row["addons"] = std::move(addons);
    out.rows.push_back(std::move(row));
  }
  return out;
}

// A positive percentage of the POS menu's "vat" settings when its flag is on, else 0.
double enabledPercent(const Json &vat, std::string_view flag, std::string_view percent) {
  // With the flag on and a percentage of -5, the result is 0.
  if (!jsonBool(jsonAt(vat, flag))) return 0;
  return std::max(0.0, jsonDouble(jsonAt(vat, percent)));
}

// Suspends until the load has its object.
struct OrderDetailsAwaiter {
  OrderDetailsLoad *load;
  // Once the load is ready, later awaiters go on without suspending.
  bool await_ready() const noexcept { return load->ready; }
  void await_suspend(std::coroutine_handle<> h) { load->waiters.push_back(h); }
  void await_resume() const noexcept {}
};

// Reads the cache once and then resumes every coroutine that waited on this load.
QCoro::Task<> fillOrderDetails(std::shared_ptr<OrderDetailsLoad> load, QCoro::Task<Json> read) {
  Json value = co_await read;
  load->object = std::make_shared<Json>(std::move(value));
  load->ready = true;
  // The waiters are taken out before resuming, so resumed code sees an empty list; the ready flag
  // set above keeps new awaiters from parking.
  for (std::coroutine_handle<> h : std::exchange(load->waiters, {})) h.resume();
}

} // namespace

// ---------------------------------------------------------------------------- small helpers

QString AppState::offlineRef(const QString &outboxId) {
  // Takes the first eight characters of the id with its dashes removed, in upper case. For
  // example, "abcd1234-ef56-..." gives "T-ABCD1234".
  QString ref = outboxId;
  ref.remove(QLatin1Char('-'));
  return QStringLiteral("T-") + ref.toUpper().left(8);
}

QString AppState::queuedOrderPayPath(const QString &outboxId) {
  // For example, the id "abc" gives "/api/tenant/orders/local-abc/pay".
  return QStringLiteral("/api/tenant/orders/local-") + outboxId + QStringLiteral("/pay");
}

// For example, the branch "12" adds "branchId": 12. Text that does not parse, zero, or a branchId
// already in the payload leave the payload unchanged. A payload that is not an object is replaced
// by an object holding only the branch id.
Json AppState::withBranchId(const Json &payload, const std::optional<QString> &branchId) {
  if (!branchId) return payload;
  bool ok = false;
  const qint64 id = branchId->toLongLong(&ok);
  if (!ok || id <= 0) return payload;
  if (payload.is_object() && !jsonAt(payload, "branchId").is_null()) return payload;
  Json copy = payload.is_object() ? payload : Json::object();
  copy["branchId"] = id;
  return copy;
}

std::map<qint64, Json> AppState::menuItemsById() const {
  std::map<qint64, Json> items;
  for (const Json &raw : jsonListRef(jsonAt(*_posMenu, "items"))) {
    const Json &item = jsonMapRef(raw);
    // When two menu items share an id, the later one wins.
    items[jsonInt(jsonAt(item, "id"))] = item;
  }
  return items;
}

Json AppState::orderItemRows(const Json &payload) const {
  return rebuildOrderItems(payload, menuItemsById()).rows;
}

QString AppState::lastToastKey() const {
  // One toast marker for each tenant.
  return QStringLiteral("kordal_last_toast_id_") + tenantKey();
}

void AppState::saveLastToastId(qint64 id) { _preferences->setInteger(lastToastKey(), id); }

// The first row whose number matches decides the result: an id that is not positive gives none,
// even if a later row also matches.
std::optional<qint64> AppState::orderIdByNumber(const std::optional<QString> &number) const {
  if (!number) return std::nullopt;
  for (const Json &raw : jsonListRef(*_orders)) {
    const Json &row = jsonMapRef(raw);
    if (jsonText(jsonFirst(row, {"order_number", "orderNumber"})) != *number) continue;
    const qint64 id = jsonInt(jsonAt(row, "id"));
    if (id > 0) return id;
    return std::nullopt;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------- creates and payments

QString AppState::heldKey(std::optional<HeldKey> &held, const QString &what) {
  // The key stays the same while the same attempt is pressed again; a different attempt replaces
  // it with a fresh key.
  if (!held || held->what != what) held = HeldKey{what, newKey()};
  return held->key;
}

void AppState::endSale() {
  _saleKey.reset();
  _paymentKey.reset();
}

QCoro::Task<bool> AppState::createOrder(Json payload) {
  _lastError.reset();
  _lastOfflineRef.reset();
  _lastCreatedOrder.reset();
  // The sale is keyed on the body with the branch id in it, so the same cart sent to another
  // branch counts as a different sale.
  const Json body = withBranchId(payload, _branchId);
  // The sale is the cart as sent: pressing again after a refused answer is the same sale.
  const QString key = heldKey(_saleKey, QString::fromStdString(dumpJson(body)));

  // Written before the online attempt, which is that row sent at once: a sale the server
  // applied is never only in memory, and after a restart it goes out under the same key.
  const QString tenant = tenantKey();
  // The key is claimed before the row is written; a failed write releases it and rethrows, so
  // nothing is queued.
  _sync->claim(key);
  OfflineMutation row;
  try {
    row = co_await _database->enqueue(body, kOrdersPath, tenant, key);
  } catch (...) {
    _sync->release(key);
    throw;
  }
  // Offline or waiting for sign-in: the key is released and the row stays queued.
  if (!isOnline() || syncNeedsSignIn()) {
    _sync->release(key);
  } else {
    const RowSend sent = co_await _sync->sendNow(tenant, row);
    // On a refusal the sale key is kept, and the caller gets false with the server's message.
    if (sent.outcome == RowSend::Outcome::refused) {
      _lastError = sent.failure ? failureShown(*sent.failure).message() : QString();
      co_await reloadAfterRefusedRow(*this);
      co_return false;
    }
    // A row counts as made here only when it was sent and an order record came back; other
    // outcomes fall through to the queued path.
    if (sent.outcome == RowSend::Outcome::sent && sent.record) {
      _saleKey.reset();
      _lastCreatedOrder = std::make_shared<const Json>(*sent.record);
      // The sale is made: a failing list refresh must not report it as failed or queue it
      // again; the next refresh or poll brings the list.
      try {
        co_await refreshOrders();
      } catch (...) {
      }
      notifyChanged();
      co_return true;
    }
  }

  // Offline, no answer, not the API's answer or a refused sign-in: the row waits under its key.
  _saleKey.reset();
  _lastOfflineRef = offlineRef(row.id);
  noteQueued(row);
  notifyChanged();
  co_return true;
}

QCoro::Task<bool> AppState::recordOrderPayment(std::optional<qint64> orderId,
                                               std::optional<QString> localOrderId, double amount,
                                               Json paymentMethodId, std::optional<QString> note) {
  _lastError.reset();
  // At least one of the two order ids is required.
  if (!orderId && !localOrderId)
    throw std::invalid_argument("recordOrderPayment needs a server order id or a queued order id");
  const QString path = orderId ? QStringLiteral("/api/tenant/orders/") + QString::number(*orderId) +
                                     QStringLiteral("/pay")
                               : queuedOrderPayPath(*localOrderId);
  Json body = Json::object();
  body["amount"] = amount;
  body["paymentMethodId"] = paymentMethodId;
  body["note"] = note ? Json(note->toStdString()) : Json();
  // Kept for this order, amount and method until it goes through: a payment pressed again
  // after a refusal is sent under the same key and not taken twice.
  const QString attempt = path + QLatin1Char('\n') + QString::number(amount, 'g', 17) +
                          QLatin1Char('\n') + QString::fromStdString(dumpJson(paymentMethodId));
  // The attempt text joins the path, the amount in full precision and the method. For example,
  // ".../orders/7/pay", "12.5" and "3" are joined with line breaks.
  const QString key = heldKey(_paymentKey, attempt);

  // Written before the online attempt, as a sale is.
  const QString tenant = tenantKey();
  _sync->claim(key);
  OfflineMutation row;
  try {
    row = co_await _database->enqueue(body, path, tenant, key);
  } catch (...) {
    _sync->release(key);
    throw;
  }
  // A payment on a queued order waits for its order.
  if (!orderId || !isOnline() || syncNeedsSignIn()) {
    _sync->release(key);
  } else {
    const RowSend sent = co_await _sync->sendNow(tenant, row);
    if (sent.outcome == RowSend::Outcome::sent) {
      _paymentKey.reset();
      co_return true;
    }
    if (sent.outcome == RowSend::Outcome::refused) {
      _lastError = sent.failure ? failureShown(*sent.failure).message() : QString();
      co_await reloadAfterRefusedRow(*this);
      co_return false;
    }
  }

  // Past this point the payment is queued, and the cached list shows it as taken at once.
  _paymentKey.reset();
  if (orderId) co_await applyPaymentToCachedOrders(*orderId, amount);
  noteQueued(row);
  notifyChanged();
  co_return true;
}

void AppState::noteQueued(const OfflineMutation &row) {
  // Reloads that started before the row was queued would bring back the state without it.
  _outboxReloadApplied = ++_outboxReloadsStarted;
  // The row is written before its online attempt: a reload meanwhile may have listed it.
  const auto listed = [&row](const QList<OfflineMutation> &rows) {
    // The id is checked in both lists so a row already listed is not counted twice.
    return std::any_of(rows.begin(), rows.end(),
                       [&row](const OfflineMutation &m) { return m.id == row.id; });
  };
  if (listed(*_queuedOrderMutations) || listed(*_queuedPayments)) return;
  // Any row not yet listed raises the pending count, even one whose path puts it in neither list.
  ++_pendingCount;
  if (row.path == kOrdersPath) {
    QList<OfflineMutation> creates = *_queuedOrderMutations;
    creates.append(row);
    _queuedOrderMutations = sharedOrderList(std::move(creates));
  } else if (row.path.endsWith(QLatin1String("/pay"))) {
    QList<OfflineMutation> payments = *_queuedPayments;
    payments.append(row);
    _queuedPayments = sharedOrderList(std::move(payments));
  }
}

// Only the cached list row is changed; the server's answer replaces it on the next refresh.
QCoro::Task<> AppState::applyPaymentToCachedOrders(qint64 orderId, double amount) {
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("orders"));
  Json list = Json::array();
  for (const Json &row : jsonListRef(*_orders)) {
    if (jsonInt(jsonAt(row, "id")) != orderId) {
      list.push_back(row);
      continue;
    }
    Json copy = row;
    // With no paid amount recorded, a row marked "paid" counts as fully paid. For example, a total
    // of 20 with 5 paid plus 10 gives 15, "partial"; another 5 gives 20, "paid". The 0.009 margin
    // absorbs rounding.
    const double total = jsonDouble(jsonAt(row, "total"));
    const Json paidValue = jsonFirst(row, {"paid_amount", "paidAmount"});
    double previous = 0;
    if (!paidValue.is_null()) {
      previous = jsonDouble(paidValue);
    } else {
      const QString status = jsonText(jsonFirst(row, {"payment_status", "paymentStatus"}));
      previous = status == QLatin1String("paid") ? total : 0;
    }
    const double paid = std::round((previous + amount) * 100) / 100;
    const char *status = paid >= total - 0.009 ? "paid" : "partial";
    copy["paid_amount"] = paid;
    copy["paidAmount"] = paid;
    copy["payment_status"] = status;
    copy["paymentStatus"] = status;
    list.push_back(std::move(copy));
  }
  _orders = sharedOrderList(list);
  co_await _database->writeCache(tenant, key, std::move(list));
}

// ---------------------------------------------------------------------------- outbox state

QCoro::Task<> AppState::reloadOutboxState() {
  // Taken before the first await, so the sequence follows the order in which reloads started.
  const quint64 sequence = ++_outboxReloadsStarted;
  const auto session = _session;
  const QString tenant = tenantKey();

  const int pending = co_await _database->pendingCount(tenant);
  const QList<OfflineMutation> creates = co_await _database->queuedOrderCreates(tenant);
  QSet<QString> createIds;
  for (const OfflineMutation &row : creates) createIds.insert(row.id);

  // A sent order stays listed as queued until the fetched order list holds its server id.
  QList<OfflineMutation> merged;
  // Sent creates that are no longer queued in the database are taken from the previous list.
  const auto held = _queuedOrderMutations;
  for (const OfflineMutation &row : *held) {
    if (createIds.contains(row.id)) continue;
    const std::optional<qint64> serverId = co_await _database->serverOrderIdFor(tenant, row.id);
    // Such a row stays only while its server id is known and the order list does not hold it yet;
    // without a server id it is dropped.
    if (serverId && !listsOrderId(*_orders, *serverId)) merged.append(row);
  }
  merged.append(creates);
  // A stable sort keeps rows with equal times in their merged order.
  std::stable_sort(
      merged.begin(), merged.end(),
      [](const OfflineMutation &a, const OfflineMutation &b) { return a.createdAt < b.createdAt; });
  const QList<OfflineMutation> payments = co_await _database->paymentMutations(tenant);

  // A reload that started later has already set the fields, or the session has changed.
  if (sequence <= _outboxReloadApplied || _session != session) co_return;
  _outboxReloadApplied = sequence;
  _pendingCount = pending;
  // The shared pointer is replaced only when something changed, so pointer comparisons stay
  // meaningful.
  if (!sameMutations(merged, *_queuedOrderMutations))
    _queuedOrderMutations = sharedOrderList(merged);
  if (!sameMutations(payments, *_queuedPayments)) _queuedPayments = sharedOrderList(payments);
}

// Rebuilds each queued create as an order row, priced again from the current menu and VAT
// settings, with the payments queued against it.
QList<QueuedOrder> AppState::queuedOrders() const {
  const Json &menu = *_posMenu;
  const Json &vat = jsonMapRef(jsonAt(menu, "vat"));
  const double vatPercent = enabledPercent(vat, "isVatEnabled", "vatPercentage");
  const double menuServicePercent =
      enabledPercent(vat, "isServiceChargeEnabled", "serviceChargePercentage");
  const std::map<qint64, Json> items = menuItemsById();

  QList<QueuedOrder> orders;
  for (const OfflineMutation &mutation : *_queuedOrderMutations) {
    const Json payload = mutationPayload(mutation);
    RebuiltItems rebuilt = rebuildOrderItems(payload, items);
    // A service charge stored in the payload wins over the menu's setting.
    const double servicePercent = payload.contains("serviceChargePercentage")
                                      ? jsonDouble(payload["serviceChargePercentage"])
                                      : menuServicePercent;
    PosPricingInputs inputs;
    inputs.orderType = textOr(payload, "orderType", QString());
    inputs.deliveryFee = jsonMap(jsonAt(menu, "deliveryFee"));
    inputs.vatPercentage = vatPercent;
    inputs.serviceChargePercentage = servicePercent;
    inputs.discountType = textOr(payload, "discountType", QStringLiteral("fixed"));
    inputs.discountAmount = jsonDouble(jsonAt(payload, "discountAmount"));
    const PosTotals totals = computePosTotals(rebuilt.lines, inputs);

    double paid = 0;
    // A sale queued as paid counts its full total. Otherwise queued payments are added up and
    // capped at the total. For example, payments of 20 and 15 on a total of 30 give 30, "paid".
    if (jsonText(jsonAt(payload, "paymentStatus")) == QLatin1String("paid")) {
      paid = totals.total;
    } else {
      const QString payPath = queuedOrderPayPath(mutation.id);
      for (const OfflineMutation &payment : *_queuedPayments)
        if (payment.path == payPath) paid += jsonDouble(jsonAt(mutationPayload(payment), "amount"));
      paid = roundMoney(std::min(paid, totals.total));
    }
    const char *paymentStatus =
        paid > 0 ? (paid >= totals.total - 0.009 ? "paid" : "partial") : "unpaid";

    const std::string ref = offlineRef(mutation.id).toStdString();
    // The local wall clock labelled UTC, as the server writes order times: order screens show
    // the UTC fields, so a queued sale reads the same as one the server made at that moment.
    const QString createdAt =
        mutation.createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
        QStringLiteral(".000Z");
    Json row = Json::object();
    // The server id is 0 because the server has not made this order yet.
    row["id"] = 0;
    row["order_number"] = ref;
    row["offline_ref"] = ref;
    row["offline_id"] = mutation.id.toStdString();
    row["offline_failed"] = mutation.state == OutboxState::failed;
    row["offline_error"] = mutation.lastError ? Json(mutation.lastError->toStdString()) : Json();
    row["status"] = textOr(payload, "status", QStringLiteral("pending")).toStdString();
    row["order_type"] = textOr(payload, "orderType", QStringLiteral("takeaway")).toStdString();
    row["payment_status"] = paymentStatus;
    row["created_at"] = createdAt.toStdString();
    row["customer_name"] = jsonAt(payload, "customerName");
    row["customer_phone"] = jsonAt(payload, "customerPhone");
    row["payment_method_id"] = jsonAt(payload, "paymentMethodId");
    row["notes"] = jsonAt(payload, "notes");
    row["items"] = std::move(rebuilt.rows);
    row["subtotal"] = totals.subtotal;
    row["discount_amount"] = totals.discount;
    row["scheduled_discount_amount"] = totals.scheduledDiscount;
    row["service_charge_amount"] = totals.serviceCharge;
    row["tax_amount"] = totals.vat;
    row["delivery_fee"] = totals.deliveryFee;
    row["total"] = totals.total;
    row["service_charge_percentage"] = servicePercent;
    row["paid_amount"] = paid;
    orders.append(QueuedOrder{mutation, std::move(row)});
  }
  return orders;
}

QCoro::Task<> AppState::_keepSyncedOrder(OfflineMutation row, Json answer) {
  co_await rememberOrderDetails(std::move(answer), mutationPayload(row));
}

// ---------------------------------------------------------------------------- loaders

QCoro::Task<> AppState::refreshOrders() {
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("orders"));
  // The list read uses the background read options.
  Json answer = co_await _api->requestJson(kOrdersListPath, backgroundRead());
  // One tree, shared by the state and the cache's encoder; the old list is freed off this thread.
  std::shared_ptr<const Json> list = sharedOrderList(jsonList(std::move(answer["data"])));
  // The old list is handed to the worker to be freed, and the new one is written out as text on
  // the worker.
  DecodeWorker::shared().release(std::exchange(_orders, list));
  std::string text = co_await DecodeWorker::shared().dump(std::move(list));
  co_await _database->writeCacheText(tenant, key, std::move(text));
  // Reloaded after the new list is in place, so sent creates it now holds drop out of the queued
  // list.
  co_await reloadOutboxState();
}

QCoro::Task<> AppState::refreshDashboard() {
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("dashboard"));
  Json answer = co_await _api->requestJson(kDashboardPath, backgroundRead());
  std::shared_ptr<const Json> dashboard = sharedOrderList(std::move(answer));
  DecodeWorker::shared().release(std::exchange(_dashboard, dashboard));
  std::string text = co_await DecodeWorker::shared().dump(std::move(dashboard));
  co_await _database->writeCacheText(tenant, key, std::move(text));
}

QCoro::Task<> AppState::pollOrders() {
  // Qt on Linux reports only active and inactive: hidden or minimised comes from the window.
  const bool background = isBackground() || _windowHidden;
  // A refused token is not sent again until the cashier signs in again.
  if (!_session || !isOnline() || (_pageIndex != 1 && _orderWatchers == 0) || background ||
      _ordersPollRunning || _refreshing || _manualRefreshing || syncNeedsSignIn() || _disposed)
    co_return;
  // Held until the poll ends, so the poll counts as running background work.
  const RunningTasks::Run run = _background.enter();
  _ordersPollRunning = true;
  try {
    // A failed poll is swallowed, and the flag below is cleared either way.
    co_await pollOrdersOnce();
  } catch (...) {
  }
  _ordersPollRunning = false;
}

QCoro::Task<> AppState::pollOrdersOnce() {
  const auto session = _session;
  // Queued rows go out before the list read, so the list can already hold them.
  if (_pendingCount > 0) {
    co_await _sync->flush();
    // A refresh started meanwhile, or a lost connection, ends the poll.
    if (_refreshing || !isOnline()) co_return;
  }
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("orders"));
  const Json answer = co_await _api->requestJson(kOrdersListPath, backgroundRead());
  // Signed out, another user, or another branch meanwhile: the answer is not theirs.
  if (_session != session || scopedCacheKey(QStringLiteral("orders")) != key) co_return;

  // Snapshots of the shared pointers, compared after the reload to decide whether to notify.
  const auto orders = _orders;
  const auto queued = _queuedOrderMutations;
  const auto payments = _queuedPayments;
  const int pending = _pendingCount;

  Json list = jsonList(jsonAt(answer, "data"));
  // The list is replaced and written only when its content differs.
  if (!sameJson(list, *_orders)) {
    _orders = sharedOrderList(list);
    co_await _database->writeCache(tenant, key, std::move(list));
  }
  co_await reloadOutboxState();
  if (_orders != orders || _queuedOrderMutations != queued || _queuedPayments != payments ||
      _pendingCount != pending)
    notifyChanged();
}

// ---------------------------------------------------------------------------- order-details cache

QCoro::Task<Json> AppState::readOrderDetailsCache(QString tenant, QString key) {
  // Any read failure gives an empty object, so the load still becomes ready.
  try {
    const Json value = co_await _database->readCache(tenant, key);
    co_return jsonMap(value);
  } catch (...) {
  }
  co_return Json::object();
}

QCoro::Task<std::shared_ptr<Json>> AppState::orderDetailsCache() {
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("order-details"));
  const QString memo = tenant + QLatin1Char('/') + key;
  std::shared_ptr<OrderDetailsLoad> load = _orderDetailsFuture;
  // A new load starts when there is none or the tenant or scope changed; otherwise every caller
  // shares the one already running.
  if (!load || _orderDetailsKey != memo) {
    load = std::make_shared<OrderDetailsLoad>();
    _orderDetailsKey = memo;
    _orderDetailsFuture = load;
    // Started without awaiting; the caller waits on the awaiter below instead.
    fireAndForget(fillOrderDetails(load, readOrderDetailsCache(tenant, key)),
                  QStringLiteral("Order details"));
  }
  OrderDetailsAwaiter ready{load.get()};
  co_await ready;
  // A copy in a local: co_return of a member expression moves it out of the shared load.
  std::shared_ptr<Json> object = load->object;
  co_return object;
}

QCoro::Task<> AppState::putOrderDetails(Json order) {
  try {
    // Failures are swallowed: keeping order details never fails the caller.
    const qint64 id = jsonInt(jsonAt(order, "id"));
    if (!_session || id <= 0) co_return;
    // Orders without items are not stored, so a cached entry always has its items.
    if (jsonListRef(jsonAt(order, "items")).empty()) co_return;
    const QString tenant = tenantKey();
    const QString key = scopedCacheKey(QStringLiteral("order-details"));
    const std::shared_ptr<Json> cache = co_await orderDetailsCache();
    const std::string member = std::to_string(id);

    std::optional<Json> old;
    // The member is removed and inserted again, which moves it to the end of the object's order.
    if (auto it = cache->find(member); it != cache->end()) {
      old = std::move(it.value());
      cache->erase(it);
    }
    (*cache)[member] = order;
    // An unchanged order leaves the disk alone; the object already holds it again.
    if (old && dumpJson(*old) == dumpJson(order)) co_return;
    QStringList dropped;
    // Members are dropped from the front until 300 remain, and their names go to the disk write.
    while (cache->size() > std::size_t(kOrderDetailsLimit)) {
      dropped.append(QString::fromStdString(cache->begin().key()));
      cache->erase(cache->begin());
    }
    // Only this order's member changes on disk; the other orders are not written again.
    co_await _database->writeCacheMember(tenant, key, QString::fromStdString(member),
                                         std::move(order), std::move(dropped));
  } catch (...) {
  }
}

QCoro::Task<> AppState::rememberOrderDetails(Json order, Json payload) {
  try {
    const qint64 id = jsonInt(jsonAt(order, "id"));
    // Orders without a positive id are ignored.
    if (id < 1) co_return;
    if (!jsonListRef(jsonAt(order, "items")).empty()) {
      co_await putOrderDetails(std::move(order));
      co_return;
    }
    const std::shared_ptr<Json> cache = co_await orderDetailsCache();
    // An order already cached keeps its stored items.
    if (cache->contains(std::to_string(id))) co_return;
    Json copy = jsonMap(order);
    // The items are rebuilt from the queued payload against the current menu.
    copy["items"] = orderItemRows(jsonMap(payload));
    co_await putOrderDetails(std::move(copy));
  } catch (...) {
  }
}

QCoro::Task<Json> AppState::orderDetails(qint64 orderId) {
  // A closed database fails at once, before any read.
  if (_disposed) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  const RunningTasks::Run run = _background.enter();
  std::function<QCoro::Task<Json>()> online = [this, orderId] {
    return refreshOrderDetails(orderId);
  };
  std::function<QCoro::Task<Json>()> cached = [this, orderId] {
    return cachedOrderDetails(orderId);
  };
  Json order = co_await onlineOrCached<Json>(std::move(online), std::move(cached));
  co_return order;
}

QCoro::Task<Json> AppState::cachedOrderDetails(qint64 orderId) {
  // The list row and the cached details are both read and then combined.
  const std::optional<Json> row = orderRowById(orderId);
  const std::shared_ptr<Json> cache = co_await orderDetailsCache();
  Json details = Json::object();
  if (auto it = cache->find(std::to_string(orderId)); it != cache->end())
    details = jsonMap(it.value());

  std::optional<Json> result;
  if (details.empty()) {
    result = row;
  } else if (!row) {
    result = details;
  } else {
    const qint64 rowEdits = jsonInt(jsonFirst(*row, {"edit_count", "editCount"}));
    const qint64 cachedEdits = jsonInt(jsonFirst(details, {"edit_count", "editCount"}));
    // When the cached copy has had at least as many edits, the list row's values are laid over it.
    // Otherwise the list row alone is used.
    if (cachedEdits >= rowEdits) {
      // The list row is newer for status and totals; the cached order has the items.
      Json merged = details;
      // Objects present on both sides are merged one level deep. For example, a cached {a:1,b:2}
      // with a row value {b:3} gives {a:1,b:3}.
      for (auto it = row->begin(); it != row->end(); ++it) {
        const Json &cachedValue = jsonAt(details, it.key());
        if (it.value().is_object() && cachedValue.is_object()) {
          Json inner = cachedValue;
          for (auto member = it.value().begin(); member != it.value().end(); ++member)
            inner[member.key()] = member.value();
          merged[it.key()] = std::move(inner);
        } else {
          merged[it.key()] = it.value();
        }
      }
      // The items always come from the cached copy.
      merged["items"] = jsonAt(details, "items");
      result = std::move(merged);
    } else {
      result = row;
    }
  }
  // Neither the list nor the cache holds the order; the failure carries no status code and a last
  // flag set to true.
  if (!result)
    throw ApiFailure(QStringLiteral("This order is not cached. Connect once to open its details."),
                     std::nullopt, true);
  co_return std::move(*result);
}

} // namespace kordal
