/*
 * Shows one order on a page of its own and turns the server's loosely shaped answers about it into
 * plain values. The page is rebuilt from scratch by _rebuild, which clears every layout item and
 * draws from the optional fields, so each loader only stores its result and calls _rebuild again.
 * _load either shows a queued outbox row and stops, or fetches the order and then the edit history
 * and transactions, marking a list unavailable when its read fails or answers null. Coroutines and
 * button lambdas reach the screen only through QPointer guards, so a closed page is left alone.
 * The free readers accept both snake_case and camelCase keys.
 */
#include "features/orders/orders_detail_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/number_format.h"
#include "features/orders/orders_detail_parts.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_parts.h"
#include "features/orders/orders_texts.h"
#include "features/printing/printing_receipt.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "features/printing_ui/printing_ui_order_receipt.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

using detail::orderBadge;
using detail::plainText;

namespace {

// Null gives none, so callers can tell a missing value from a present one; any other value, an
// empty string included, goes through jsonText.
std::optional<QString> textOrNone(const Json &value) {
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

} // namespace

// ---- readers

std::optional<QString> orderTableLabel(const Json &order) {
  // A table may be an object or a scalar. An object gives the first of table_number, tableNumber
  // or name, and a scalar is read as text directly. In both cases empty text yields none, so
  // {"table": {"table_number": 5}} gives "5" and {"table": ""} gives none.
  const Json &table = jsonAt(order, "table");
  if (table.is_null()) return std::nullopt;
  QString text;
  if (table.is_object()) {
    const Json value = jsonFirst(table, {"table_number", "tableNumber", "name"});
    if (value.is_null()) return std::nullopt;
    text = jsonText(value);
  } else {
    text = jsonText(table);
  }
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Only a map's "data" (else its "rows") is read. For a non-object answer, such as a bare array,
// list stays null.
Json orderListAnswer(const Json &answer) {
  Json list;
  if (answer.is_object()) {
    list = jsonAt(answer, "data");
    if (list.is_null()) list = jsonAt(answer, "rows");
  }
  Json rows = Json::array();
  for (const Json &entry : jsonListRef(list)) rows.push_back(jsonMap(entry));
  return rows;
}

namespace {
// Each item becomes name, quantity and line total. The snapshot's total comes from the nested
// "totals" map, not from summing the lines.
OrderEditEntry::Snapshot snapshotOf(const Json &value) {
  const Json &map = jsonMapRef(value);
  OrderEditEntry::Snapshot snapshot;
  for (const Json &entry : jsonListRef(jsonAt(map, "items"))) {
    const Json &item = jsonMapRef(entry);
    snapshot.items.append({jsonText(jsonAt(item, "name")), jsonInt(jsonAt(item, "quantity")),
                           jsonDouble(jsonAt(item, "total"))});
  }
  snapshot.total = jsonDouble(jsonAt(jsonMapRef(jsonAt(map, "totals")), "total"));
  return snapshot;
}
} // namespace

OrderEditEntry OrderEditEntry::fromJson(const Json &row) {
  OrderEditEntry entry;
  entry.id = jsonInt(jsonAt(row, "id"));
  entry.summary = jsonText(jsonAt(row, "summary"));
  entry.editorName = textOrNone(jsonFirst(row, {"editor_name", "editorName"}));
  // An empty editor name is cleared, so empty and missing read the same to the edits card.
  if (entry.editorName && entry.editorName->isEmpty()) entry.editorName.reset();
  entry.createdAt = textOrNone(jsonFirst(row, {"created_at", "createdAt"}));
  entry.before = snapshotOf(jsonFirst(row, {"before_state", "beforeState"}));
  entry.after = snapshotOf(jsonFirst(row, {"after_state", "afterState"}));
  return entry;
}

PaymentTransaction PaymentTransaction::fromJson(const Json &row) {
  PaymentTransaction t;
  t.amount = jsonDouble(jsonAt(row, "amount"));
  t.createdAt = textOrNone(jsonFirst(row, {"created_at", "createdAt"}));
  t.id = jsonInt(jsonAt(row, "id"));
  t.methodName = textOrNone(jsonFirst(row, {"payment_method_name", "paymentMethodName"}));
  t.note = textOrNone(jsonAt(row, "note"));
  return t;
}

// Example: transactions not loaded (none), 250 paid and available gives 1. The same with
// unavailable set gives 0. Three loaded transactions give 3 whatever was paid. An empty loaded
// list with 250 paid gives 1.
int paymentCount(const std::optional<QList<PaymentTransaction>> &transactions, bool unavailable,
                 double paidAmount) {
  if (transactions && !transactions->isEmpty()) return int(transactions->size());
  return paidAmount > 0 && !unavailable ? 1 : 0;
}

// Skip reasons are trimmed and blank ones dropped. They are shown only when nothing was queued,
// e.g. queued 0 with skipped ["no printer", " "] gives the nothing-sent text plus " (no printer)".
// A count of 1 or more picks the singular or plural text through pluralOf and fills in n with arg.
QString resendMessage(const AppState &state, const Json &answer) {
  const qint64 n = jsonInt(jsonAt(answer, "queued"));
  QStringList reasons;
  for (const Json &reason : jsonListRef(jsonAt(answer, "skipped"))) {
    const QString text = jsonText(reason).trimmed();
    if (!text.isEmpty()) reasons << text;
  }
  if (n < 1) {
    QString message = state.bilingual(OrdersText::nothingSentToAKitchen);
    if (!reasons.isEmpty())
      message += QStringLiteral(" (") + reasons.join(QStringLiteral("; ")) + u')';
    return message;
  }
  return state
      .bilingual(
          pluralOf(double(n), OrdersText::sentToKitchenPrinter, OrdersText::sentToKitchenPrinters))
      .arg(n);
}

QCoro::Task<> resendToKitchen(QPointer<QWidget> context, AppState &state, qint64 orderId) {
  // The messenger is taken before the request, while context is checked, because the widget may be
  // gone when the answer arrives. Any failure becomes the message through errorText, so a snack
  // shows on success and on failure alike.
  const Messenger messenger = context ? messengerOf(context) : Messenger();
  QString message;
  try {
    Json answer =
        co_await sendRowWrite(state,
                              QStringLiteral("/api/tenant/orders/") + QString::number(orderId) +
                                  QStringLiteral("/print-kitchen"),
                              Json::object(), QStringLiteral("POST"));
    message = resendMessage(state, answer);
  } catch (...) {
    message = errorText(std::current_exception());
  }
  showSnackOn(messenger, message);
}

// ---- the page

OrderDetailScreen::OrderDetailScreen(AppState &state, qint64 orderId, std::optional<Json> queuedRow,
                                     QWidget *parent)
    : QWidget(parent), _state(state), _orderId(orderId), _queuedRow(std::move(queuedRow)) {
  setObjectName(QStringLiteral("order-detail"));
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(16, 16, 16, 16);
  _column->setSpacing(12);
  // The platform's Refresh key reloads the page through the same _load as the first load.
  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  QPointer<OrderDetailScreen> self(this);
  connect(refresh, &QShortcut::activated, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Order detail reload"));
  });
  // Building first shows the header and the loading skeleton before any answer arrives.
  _rebuild();
  fireAndForget(_load(), QStringLiteral("Order detail load"));
}

OrderDetailScreen::~OrderDetailScreen() = default;

// The order's own number is used once the order is loaded. Before that, the id passed in is shown.
QString OrderDetailScreen::title() const {
  return _state.bilingual(OrdersText::order) + QStringLiteral(" #") +
         (_order ? orderNumberText(*_order) : QString::number(_orderId));
}

QCoro::Task<> OrderDetailScreen::_load() {
  QPointer<OrderDetailScreen> self(this);
  // State and id are copied before the first await. After it, the screen is reached only through
  // self, because it may have been destroyed meanwhile.
  AppState &state = _state;
  const qint64 id = _orderId;
  const int generation = ++_loads;
  // A queued sale has no server records. Its outbox row is shown as the order, with empty edit and
  // payment lists marked available, and nothing is fetched.
  if (_queuedRow) {
    _order = *_queuedRow;
    _editHistory = QList<OrderEditEntry>{};
    _transactions = QList<PaymentTransaction>{};
    _editHistoryUnavailable = false;
    _transactionsUnavailable = false;
    _rebuild();
    co_return;
  }
  std::exception_ptr error;
  try {
    Json order = co_await state.orderDetails(id);
    if (self) {
      self->_order = order;
      self->_rebuild();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  // The error is recorded only on failure. Because _rebuild shows content whenever _order is set,
  // an order shown earlier stays on screen and the error panel appears only when no order was ever
  // loaded.
  if (error) {
    // The order shown before stays; the failure is kept for the error panel.
    self->_error = errorText(error);
    self->_rebuild();
  }
  // Both loaders are created before either is awaited, so the two reads run side by side. They run
  // even when the order fetch failed.
  QCoro::Task<> edits = self->_loadEditHistory(generation);
  QCoro::Task<> payments = self->_loadTransactions(generation);
  co_await std::move(edits);
  co_await std::move(payments);
}

// Each order has its own cache key. A null answer or a thrown error leaves list empty (none),
// which sets the unavailable flag. A map with no rows gives an empty list that is still available.
QCoro::Task<> OrderDetailScreen::_loadEditHistory(int) {
  QPointer<OrderDetailScreen> self(this);
  AppState &state = _state;
  const QString id = QString::number(_orderId);
  std::optional<QList<OrderEditEntry>> list;
  try {
    Json answer = co_await state.cachedRead(
        QStringLiteral("order-") + id + QStringLiteral("-edit-history"),
        QStringLiteral("/api/tenant/orders/") + id + QStringLiteral("/edit-history"));
    if (!answer.is_null()) {
      list.emplace();
      for (const Json &row : orderListAnswer(answer)) list->append(OrderEditEntry::fromJson(row));
    }
  } catch (...) {
    list.reset();
  }
  if (!self) co_return;
  self->_editHistory = list;
  self->_editHistoryUnavailable = !list.has_value();
  self->_rebuild();
}

// Works like _loadEditHistory: a null answer or any failure marks the transactions unavailable,
// and otherwise each row is parsed with PaymentTransaction::fromJson.
QCoro::Task<> OrderDetailScreen::_loadTransactions(int) {
  QPointer<OrderDetailScreen> self(this);
  AppState &state = _state;
  const QString id = QString::number(_orderId);
  std::optional<QList<PaymentTransaction>> list;
  try {
    Json answer = co_await state.cachedRead(
        QStringLiteral("order-") + id + QStringLiteral("-transactions"),
        QStringLiteral("/api/tenant/orders/") + id + QStringLiteral("/transactions"));
    if (!answer.is_null()) {
      list.emplace();
      for (const Json &row : orderListAnswer(answer))
        list->append(PaymentTransaction::fromJson(row));
    }
  } catch (...) {
    list.reset();
  }
  if (!self) co_return;
  self->_transactions = list;
  self->_transactionsUnavailable = !list.has_value();
  self->_rebuild();
}

// A queued row can always be printed from its own contents. A server order needs a non-empty
// "items" array, and otherwise shows the offline message and refuses.
bool OrderDetailScreen::_printGuard() {
  if (!_order) return false;
  if (_queuedRow) return true;
  const Json &items = jsonAt(*_order, "items");
  if (items.is_array() && !items.empty()) return true;
  showSnack(this, offlineItemsMessage(_state));
  return false;
}

void OrderDetailScreen::preview() {
  if (!_printGuard()) return;
  showReceiptPreview(this, _state, ReceiptData::fromOrder(*_order));
}

void OrderDetailScreen::print() {
  if (!_printGuard()) return;
  // withoutValue drops the print task's result so fireAndForget can run it. The order is passed by
  // reference from _order.
  fireAndForget(withoutValue(printOrderReceipt(QPointer<QWidget>(this), _state, *_order)),
                QStringLiteral("Order receipt"));
}

void OrderDetailScreen::resend() {
  fireAndForget(resendToKitchen(QPointer<QWidget>(this), _state, _orderId),
                QStringLiteral("Kitchen resend"));
}

void OrderDetailScreen::_rebuild() {
  // Widgets are hidden and deleted later rather than at once, since _rebuild can run from a click
  // on a button it is about to remove, and deleting a widget inside its own signal is unsafe.
  while (QLayoutItem *item = _column->takeAt(0)) {
    if (QWidget *w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  QPointer<OrderDetailScreen> self(this);
  PageHeader::Fields header;
  header.title = title();
  header.icon = KitIcon::receipt;
  header.onBack = [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
  // Title-bar actions exist only once an order is loaded. Each button calls its member function
  // through self, so a click after the page is gone does nothing.
  if (_order) {
    auto action = [&](const QIcon &icon, const BilingualText &text, const QString &key,
                      void (OrderDetailScreen::*run)()) {
      auto *button = new QToolButton;
      button->setIcon(icon);
      button->setToolTip(_state.bilingual(text));
      button->setAccessibleName(button->toolTip());
      if (!key.isEmpty()) button->setObjectName(key);
      setButtonKind(button, ButtonKind::icon);
      connect(button, &QToolButton::clicked, this, [self, run] {
        if (self) (self.data()->*run)();
      });
      header.actions << button;
    };
    // Resend is not offered for a queued sale, which the server does not yet know under an id.
    if (!_queuedRow)
      action(kitIcon(KitIcon::kitchen, ColorRole::onSurface),
             OrdersText::sendToKitchenPrintersAgain, QStringLiteral("order-print-kitchen"),
             &OrderDetailScreen::resend);
    action(kitIcon(KitIcon::receiptLong, ColorRole::onSurface), OrdersText::receiptPreview,
           QStringLiteral("order-preview"), &OrderDetailScreen::preview);
    // The print button gets no object name, because an empty key skips setObjectName.
    action(kitIcon(KitIcon::printer, ColorRole::onSurface), OrdersText::printReceipt, QString(),
           &OrderDetailScreen::print);
  }
  _column->addWidget(new PageHeader(std::move(header)));

  // There are three states. With no order and no error, the page shows a loading skeleton. With no
  // order but an error, it shows the error panel with a retry. With an order, it shows the cards,
  // and any error from a later reload is not displayed.
  if (!_order && !_error) {
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("order-detail-loading"));
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new Skeleton(std::nullopt, 150));
    column->addWidget(new Skeleton(90, 14));
    column->addWidget(new SkeletonList(4));
    column->addStretch(1);
    _column->addWidget(loading, 1);
    return;
  }
  if (!_order) {
    auto *panel = new DataError(_state, _error, [self] {
      if (!self) return;
      // Clearing the error before rebuilding swaps the panel for the skeleton while the retry
      // runs.
      self->_error.reset();
      self->_rebuild();
      fireAndForget(self->_load(), QStringLiteral("Order detail retry"));
    });
    panel->setObjectName(QStringLiteral("order-detail-error"));
    _column->addWidget(panel);
    _column->addStretch(1);
    return;
  }
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget(scroll);
  auto *cards = new QVBoxLayout(content);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(14);
  cards->addWidget(_headerCard());
  cards->addWidget(_customerCard());
  cards->addWidget(_detailsCard());
  // The rider card appears only for delivery orders. The other cards always appear, even when
  // their lists are empty or unavailable.
  if (orderTypeOf(*_order) == QLatin1String("delivery")) cards->addWidget(_riderCard());
  cards->addWidget(_itemsCard());
  cards->addWidget(_editsCard());
  cards->addWidget(_paymentsCard());
  cards->addStretch(1);
  scroll->setWidget(content);
  _column->addWidget(scroll, 1);
}

QWidget *OrderDetailScreen::_headerCard() {
  const Json &order = *_order;
  auto *card = new detail::OrdersCard(16);
  card->setObjectName(QStringLiteral("order-header-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  auto *top = new QHBoxLayout;
  QLabel *number =
      plainText(QStringLiteral("#") + orderNumberText(order), card, TextSize::headlineSmall, 800);
  number->setObjectName(QStringLiteral("order-header-number"));
  top->addWidget(number);
  if (QWidget *queued = detail::queuedBadges(_state, order, card)) top->addWidget(queued);
  top->addStretch(1);
  column->addLayout(top);
  QLabel *created =
      plainText(_state.bilingual(OrdersText::createdOn) + u' ' + formatStamp(orderCreatedAt(order)),
                card, TextSize::bodyMedium, 400, ColorRole::secondaryText);
  created->setObjectName(QStringLiteral("order-header-created"));
  column->addWidget(created);
  auto *wrap = new QWidget(card);
  wrap->setObjectName(QStringLiteral("order-header-badges"));
  auto *flow = new FlowLayout(wrap, 6, 6);
  // The status, type and payment badges always show. The delivery badge shows only when the order
  // has a delivery status.
  flow->addWidget(orderBadge(_state, orderStatusLabel(orderStatus(order)), true, wrap));
  flow->addWidget(orderBadge(_state, orderTypeLabel(orderTypeOf(order)), false, wrap));
  flow->addWidget(orderBadge(_state, paymentStatusLabel(orderPaymentStatus(order)), true, wrap));
  if (const auto delivery = deliveryStatusOf(order))
    flow->addWidget(orderBadge(_state, deliveryStatusLabel(*delivery), true, wrap));
  // The edit badge appears only for a positive count, pluralised by pluralOf, e.g. 3 edits use the
  // plural text with 3 filled in.
  if (const qint64 edits = orderEditCount(order); edits > 0) {
    auto *badge = new StatusBadge(
        _state.bilingual(pluralOf(double(edits), OrdersText::editedTime, OrdersText::editedTimes))
            .arg(edits),
        StatusTone::danger, BadgeSize::sm, true, wrap);
    badge->setObjectName(QStringLiteral("order-edits-badge"));
    flow->addWidget(badge);
  }
  column->addWidget(wrap);
  return card;
}

QWidget *OrderDetailScreen::_customerCard() {
  const Json &order = *_order;
  detail::SectionCard card(_state, QStringLiteral("order-customer-card"),
                           _state.bilingual(OrdersText::customerInformation),
                           ordersIcon(OrdersIcon::person, ColorRole::primary),
                           themeColor(ColorRole::primary), std::nullopt);
  card.line(_state.bilingual(OrdersText::name), orderText(_state, orderCustomerName(order)));
  // Phone and email are optional lines. Email is read from the nested customer map first, then
  // from the order's own customer_email or customerEmail, and is shown only when its text is
  // non-empty.
  if (const auto phone = orderCustomerPhone(order))
    card.line(_state.bilingual(OrdersText::phone), *phone);
  const Json &customer = jsonMapRef(jsonAt(order, "customer"));
  Json email = jsonAt(customer, "email");
  if (email.is_null()) email = jsonFirst(order, {"customer_email", "customerEmail"});
  if (!email.is_null() && !jsonText(email).isEmpty())
    card.line(_state.bilingual(OrdersText::email), jsonText(email));
  return card.widget();
}

// An object method gives its "name", and a scalar method is read as text, e.g. {"payment_method":
// {"name": "Cash"}} gives "Cash". A missing, null or empty name gives the not-available text.
QString orderPaymentMethodName(const AppState &state, const Json &order) {
  const Json method = jsonFirst(order, {"payment_method", "paymentMethod"});
  QString name;
  if (method.is_object()) {
    const Json &n = jsonAt(method, "name");
    if (!n.is_null()) name = jsonText(n);
  } else if (!method.is_null()) {
    name = jsonText(method);
  }
  if (name.isEmpty()) return state.bilingual(UiText::notAvailable);
  return name;
}

QWidget *OrderDetailScreen::_detailsCard() {
  const Json &order = *_order;
  detail::SectionCard card(_state, QStringLiteral("order-details-card"),
                           _state.bilingual(OrdersText::orderDetails),
                           kitIcon(KitIcon::receiptLong, ColorRole::primary),
                           themeColor(ColorRole::primary), std::nullopt);
  card.line(_state.bilingual(OrdersText::paymentMethod), orderPaymentMethodName(_state, order));
  card.line(_state.bilingual(OrdersText::orderType),
            orderText(_state, orderTypeLabel(orderTypeOf(order))));
  // The marketplace name and the marketplace order id are separate lines, each shown only when its
  // text is non-empty.
  const Json &marketplace = jsonMapRef(jsonAt(order, "marketplace"));
  const Json &marketName = jsonAt(marketplace, "name");
  if (!marketName.is_null() && !jsonText(marketName).isEmpty())
    card.line(_state.bilingual(OrdersText::marketplace), jsonText(marketName));
  const Json marketId = jsonFirst(marketplace, {"order_id", "orderId"});
  if (!marketId.is_null() && !jsonText(marketId).isEmpty())
    card.line(_state.bilingual(OrdersText::marketplaceOrderId), jsonText(marketId));
  if (const auto table = orderTableLabel(order))
    card.line(_state.bilingual(OrdersText::table), *table);
  if (const auto notes = orderNotes(order)) card.line(_state.bilingual(OrdersText::notes), *notes);
  return card.widget();
}

QWidget *OrderDetailScreen::_riderCard() {
  const Json &order = *_order;
  detail::SectionCard card(_state, QStringLiteral("order-rider-card"),
                           _state.bilingual(OrdersText::deliveryRider),
                           ordersIcon(OrdersIcon::moped, ColorRole::primary),
                           themeColor(ColorRole::primary), std::nullopt);
  // The rider card shows a rejection warning first, then any delivery note, then either the rider
  // line or the no-rider text.
  if (deliveryStatusOf(order) == QStringLiteral("rejected"))
    card.add(plainText(_state.bilingual(OrdersText::theRiderRejectedThisDelivery), nullptr,
                       TextSize::bodyMedium, 600, ColorRole::error));
  const Json note = jsonFirst(order, {"delivery_note", "deliveryNote"});
  if (!note.is_null() && !jsonText(note).isEmpty())
    card.add(
        plainText(jsonText(note), nullptr, TextSize::bodySmall, 400, ColorRole::secondaryText));
  if (const auto rider = orderRiderName(order))
    card.line(_state.bilingual(OrdersText::rider), *rider);
  else
    card.add(plainText(_state.bilingual(OrdersText::noRiderAssigned), nullptr, TextSize::bodyMedium,
                       400, ColorRole::secondaryText));
  return card.widget();
}

} // namespace kordal

#include "moc_orders_detail_screen.cpp"
