/*
 * Shows purchase orders as a sortable table, or as cards, with per-row Pay, View, Edit and Delete
 * actions. _read fetches the orders together with the suppliers, and _take stores both before it
 * hands the orders to the base list. The columns and cards then look up supplier names in that
 * stored map. Row actions open the detail page or the form, or run the payment sheet and reload.
 * They also start a delete confirmation that receives the full held row when one is found.
 * Callbacks that may outlive the screen hold a QPointer and do nothing once it is gone.
 */
#include "features/inventory/purchase_orders_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/purchase_order_texts.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The base route for the list. rowPath extends it for the delete and record-payment routes, so all
// three requests share one prefix.
constexpr const char *kOrdersPath = "/api/tenant/purchase-orders";

// For id 42 this gives "/api/tenant/purchase-orders/42", and the Pay action appends
// "/record-payment" to that.
QString rowPath(qint64 id) { return QString::fromLatin1(kOrdersPath) + u'/' + QString::number(id); }

// The key becomes the badge's object name, so the status and payment badges can be told apart by
// name both in a table cell and on a card.
QWidget *badge(AppState &state, const OrderLabel &label, const QString &key) {
  auto *shown = new StatusBadge(state.bilingual(label.en, label.bn), purchasingTone(label.tone),
                                BadgeSize::sm, true);
  shown->setObjectName(key);
  return shown;
}

// Passed to the list fields as a plain function pointer, so that the list can name a row by its
// order number.
QString poNumberOf(const Json &row) { return PurchaseOrder::fromJson(row).orderNumber; }

// Bundles the route keys, titles, base path, new-order button text and delete confirmation texts
// that the shared purchasing list needs.
ListScreen::Fields poListFields() {
  return purchasingListFields(QStringLiteral("po"), QStringLiteral("purchase-orders"),
                              QStringLiteral("Purchase orders"), QStringLiteral("Purchase order"),
                              QString::fromLatin1(kOrdersPath), PurchaseOrderText::newOrder,
                              InventoryText::areYouSure, PurchaseOrderText::deleteOrderMessage,
                              &poNumberOf);
}

} // namespace

PurchaseOrdersScreen::PurchaseOrdersScreen(AppState &state, QWidget *parent)
    : PurchasingListScreen(state, poListFields(), QString::fromLatin1(kOrdersPath), parent) {
  setObjectName(QStringLiteral("po-list-screen"));
  // The table is built and started only after the base has been constructed with the fields and
  // path above.
  _start(_makeTable());
}

PurchaseOrdersScreen::~PurchaseOrdersScreen() = default;

// Returns "-" when the order has no supplier, the name when the id is in the loaded map, and
// otherwise "#" plus the id. For example, supplier 7 missing from the map gives "#7".
QString PurchaseOrdersScreen::_supplierName(const PurchaseOrder &order) const {
  if (!order.supplierId) return QStringLiteral("-");
  const auto found = _suppliers.constFind(*order.supplierId);
  if (found != _suppliers.constEnd()) return found->name;
  return u'#' + QString::number(*order.supplierId);
}

// The suppliers path is passed on top of the orders fetch. _take relies on the reply holding the
// orders at index 0 and the suppliers at index 1.
QCoro::Task<ListRead> PurchaseOrdersScreen::_read() {
  QStringList soft{QStringLiteral("/api/tenant/suppliers")};
  ListRead read = co_await _readAll(std::move(soft));
  co_return read;
}

// Both _orders and _suppliers are rebuilt before _setRows. This way, the cells and cards created
// from the new rows already find the fresh supplier names.
void PurchaseOrdersScreen::_take(Json reply) {
  _orders.clear();
  for (const Json &row : reply[0]) _orders.push_back(PurchaseOrder::fromJson(row));
  _suppliers.clear();
  for (const Json &row : reply[1]) {
    Lookup supplier = Lookup::fromJson(row);
    _suppliers.insert(supplier.id, supplier);
  }
  // reply[0] is moved only after the loop above has finished reading it.
  _setRows(std::move(reply[0]));
}

QString PurchaseOrdersScreen::_statusOf(const Json &row) const {
  return PurchaseOrder::fromJson(row).status;
}

QCoro::Task<> PurchaseOrdersScreen::_open(qint64 id) {
  co_await _pushPage(new PurchaseOrderDetailScreen(_state, id));
}

// With no row it opens a new, empty order. With a row it opens the form on that order's id. A
// requisition id is never passed from here.
QCoro::Task<> PurchaseOrdersScreen::_openForm(std::optional<Json> editing) {
  std::optional<qint64> id;
  if (editing) id = PurchaseOrder::fromJson(*editing).id;
  co_await _pushPage(new PurchaseOrderFormScreen(_state, id));
}

// The screen may be destroyed while the sheet is open, so both reloads check the QPointer. The
// late-success callback starts a reload without waiting for it. A true result from the sheet is
// followed by an awaited reload.
QCoro::Task<> PurchaseOrdersScreen::_pay(PurchaseOrder order) {
  QPointer<PurchaseOrdersScreen> self(this);
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Purchase orders load"));
  };
  const bool paid =
      co_await RecordPaymentSheet::open(this, std::move(order), _state, std::move(onLateSuccess));
  if (paid && self) co_await self->_load();
}

// Looks for the held row with the same id, and the last match wins. If none is found, it builds a
// row with just the id and the order number, so the base confirmation still gets both.
QCoro::Task<> PurchaseOrdersScreen::_confirmDelete(PurchaseOrder order) {
  Json row = Json::object();
  for (const Json &held : rows())
    if (PurchaseOrder::fromJson(held).id == order.id) row = held;
  if (row.empty()) row = Json{{"id", order.id}, {"orderNumber", order.orderNumber.toStdString()}};
  const bool deleted = co_await ListScreen::_confirmDelete(std::move(row));
  Q_UNUSED(deleted);
}

QList<QWidget *> PurchaseOrdersScreen::_rowActions(const Json &row) {
  return _rowActions(PurchaseOrder::fromJson(row));
}

// Pay appears only when editing is allowed and the payment status is "unpaid" or "partial". The
// write check on the record-payment POST becomes both the tooltip and the disabled state. View is
// always added. Edit needs _mayEdit, and Delete needs both _mayDelete and purchaseOrderDeletable.
// For id 42 the buttons are named "po-pay-42", "po-view-42", "po-edit-42" and "po-delete-42".
QList<QWidget *> PurchaseOrdersScreen::_rowActions(const PurchaseOrder &order) {
  QPointer<PurchaseOrdersScreen> self(this);
  const qint64 id = order.id;
  const QString n = QString::number(id);
  QList<QWidget *> actions;
  const bool mayEdit = _mayEdit();
  if (mayEdit && (order.paymentStatus == u"unpaid" || order.paymentStatus == u"partial")) {
    const auto refusal = purchasingWriteBlock(_state, QStringLiteral("POST"),
                                              rowPath(id) + QStringLiteral("/record-payment"));
    QToolButton *pay = rowActionButton(
        kitIcon(KitIcon::wallet, toneColor(StatusTone::success)), QStringLiteral("po-pay-") + n,
        refusal.value_or(_state.bilingual(PurchaseOrderText::recordPayment)),
        [self, order] {
          // The order is captured by value, so the sheet gets the order as it was when the buttons
          // were built, even if the rows have been reloaded since.
          if (self) fireAndForget(self->_pay(order), QStringLiteral("Purchase order payment"));
        },
        toneColor(StatusTone::success));
    pay->setEnabled(!refusal);
    actions << pay;
  }
  actions << rowActionButton(kitIcon(KitIcon::eye, ColorRole::onSurface),
                             QStringLiteral("po-view-") + n, _state.bilingual(InventoryText::view),
                             [self, id] {
                               if (self)
                                 fireAndForget(self->_open(id), QStringLiteral("Purchase order"));
                             });
  if (mayEdit)
    actions << rowEditButton(_state, QStringLiteral("po-edit-") + n, std::nullopt, [self, id] {
      if (self)
        fireAndForget(self->_pushPage(new PurchaseOrderFormScreen(self->_state, id)),
                      QStringLiteral("Purchase order form"));
    });
  if (_mayDelete() && purchaseOrderDeletable(order))
    actions << rowDeleteButton(
        _state, QStringLiteral("po-delete-") + n,
        purchasingWriteBlock(_state, QStringLiteral("DELETE"), rowPath(id)), [self, order] {
          if (self)
            fireAndForget(self->_confirmDelete(order), QStringLiteral("Purchase order delete"));
        });
  return actions;
}

// Each column has a cell widget and a Json value. Sortable columns have a value for sorting, and
// the numeric flag marks the money columns. supplierOf returns an empty string once the screen is
// gone, while the state pointer is captured as it is.
QList<AdminColumn> PurchaseOrdersScreen::_columns() {
  AppState *state = &_state;
  QPointer<PurchaseOrdersScreen> self(this);
  const auto supplierOf = [self](const Json &row) {
    return self ? self->_supplierName(PurchaseOrder::fromJson(row)) : QString();
  };
  QList<AdminColumn> columns;
  AdminColumn number;
  number.key = QStringLiteral("orderNumber");
  number.label = state->bilingual(PurchaseOrderText::orderNumber);
  number.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(
        purchasingLine(PurchaseOrder::fromJson(row).orderNumber, 13, 700, ColorRole::onSurface));
  };
  number.value = [](const Json &row) {
    return Json(PurchaseOrder::fromJson(row).orderNumber.toStdString());
  };
  number.sortable = true;
  columns << number;
  AdminColumn supplier;
  supplier.key = QStringLiteral("supplier");
  supplier.label = state->bilingual(PurchaseOrderText::supplier);
  supplier.cell = [supplierOf](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(supplierOf(row), 13, 400, ColorRole::onSurface));
  };
  supplier.value = [supplierOf](const Json &row) { return Json(supplierOf(row).toStdString()); };
  columns << supplier;
  AdminColumn date;
  date.key = QStringLiteral("orderDate");
  date.label = state->bilingual(PurchaseOrderText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(formatDocumentDate(PurchaseOrder::fromJson(row).orderDate),
                                         13, 400, ColorRole::secondaryText));
  };
  date.value = [](const Json &row) {
    return Json(PurchaseOrder::fromJson(row).orderDate.toStdString());
  };
  date.sortable = true;
  columns << date;
  AdminColumn total;
  total.key = QStringLiteral("total");
  total.label = state->bilingual(PurchaseOrderText::total);
  total.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(formatMoney(PurchaseOrder::fromJson(row).total), 13, 800,
                                         ColorRole::onSurface));
  };
  total.value = [](const Json &row) { return Json(PurchaseOrder::fromJson(row).total); };
  total.sortable = true;
  total.numeric = true;
  columns << total;
  AdminColumn paid;
  paid.key = QStringLiteral("paidAmount");
  paid.label = state->bilingual(PurchaseOrderText::paid);
  paid.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(formatMoney(PurchaseOrder::fromJson(row).paidAmount), 13,
                                         400, ColorRole::onSurface));
  };
  paid.value = [](const Json &row) { return Json(PurchaseOrder::fromJson(row).paidAmount); };
  paid.sortable = true;
  paid.numeric = true;
  columns << paid;
  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state->bilingual(PurchaseOrderText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return purchasingCell(badge(*state,
                                purchaseOrderStatusLabel(PurchaseOrder::fromJson(row).status),
                                QStringLiteral("po-status-badge")));
  };
  // The value is the label in the current language rather than the raw status, so any ordering or
  // text drawn from it follows what is shown.
  status.value = [state](const Json &row) {
    const OrderLabel label = purchaseOrderStatusLabel(PurchaseOrder::fromJson(row).status);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << status;
  AdminColumn payment;
  payment.key = QStringLiteral("paymentStatus");
  payment.label = state->bilingual(PurchaseOrderText::payment);
  payment.cell = [state](const Json &row) -> QWidget * {
    return purchasingCell(
        badge(*state, purchasePaymentStatusLabel(PurchaseOrder::fromJson(row).paymentStatus),
              QStringLiteral("po-payment-badge")));
  };
  payment.value = [state](const Json &row) {
    const OrderLabel label = purchasePaymentStatusLabel(PurchaseOrder::fromJson(row).paymentStatus);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << payment;
  return columns;
}

// The card shows the number, supplier and date on the left, with the total at the top right. The
// status and payment badges sit on a second row, and the actions go last.
QWidget *PurchaseOrdersScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const PurchaseOrder order = PurchaseOrder::fromJson(row);
  QVBoxLayout *column = nullptr;
  QWidget *card = purchasingCard(QStringLiteral("po-card"), &column);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(purchasingLine(order.orderNumber, 14, 800, ColorRole::onSurface));
  KitLabel *supplier = purchasingLine(_supplierName(order), 13, 400, ColorRole::secondaryText);
  supplier->setObjectName(QStringLiteral("po-card-supplier"));
  texts->addWidget(supplier);
  texts->addWidget(
      purchasingLine(formatDocumentDate(order.orderDate), 12, 400, ColorRole::secondaryText));
  top->addLayout(texts, 1);
  top->addWidget(purchasingLine(formatMoney(order.total), 15, 900, ColorRole::primary), 0,
                 Qt::AlignTop);
  column->addLayout(top);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(Spacing::sm);
  badges->addWidget(
      badge(_state, purchaseOrderStatusLabel(order.status), QStringLiteral("po-status-badge")));
  badges->addWidget(badge(_state, purchasePaymentStatusLabel(order.paymentStatus),
                          QStringLiteral("po-payment-badge")));
  badges->addStretch(1);
  column->addLayout(badges);
  addCardActions(column, card, actions);
  return card;
}

// The count is shown only once loading has finished, for example "12 " followed by the "total"
// word, so a count from an earlier load is not shown during a reload.
PageHeader::Fields PurchaseOrdersScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(PurchaseOrderText::orders);
  if (!loading())
    fields.subtitle =
        QString::number(_orders.size()) + u' ' + _state.bilingual(InventoryText::totalWord);
  fields.icon = KitIcon::inventory;
  return fields;
}

void PurchaseOrdersScreen::_setTableFields() {
  QPointer<PurchaseOrdersScreen> self(this);
  std::function<void(const Json &)> onTap = [self](const Json &row) {
    if (self)
      fireAndForget(self->_open(PurchaseOrder::fromJson(row).id), QStringLiteral("Purchase order"));
  };
  // A row tap opens the detail page. The status filter lists purchaseOrderStatuses under their
  // labels, with the inventory "all statuses" text as the unfiltered choice. The columns are set
  // after the shared fields are built.
  AdminDataTableFields fields = _purchasingTable(
      std::move(onTap), PurchaseOrderText::status, InventoryText::allStatuses,
      purchaseOrderStatuses(), &purchaseOrderStatusLabel, PurchaseOrderText::searchOrders,
      PurchaseOrderText::noOrdersYet, PurchaseOrderText::ordersEmptyMessage);
  fields.columns = _columns();
  table()->setFields(std::move(fields));
}

} // namespace kordal

#include "moc_purchase_orders_screen.cpp"
