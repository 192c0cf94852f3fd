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

constexpr const char *kOrdersPath = "/api/tenant/purchase-orders";

QString rowPath(qint64 id) { return QString::fromLatin1(kOrdersPath) + u'/' + QString::number(id); }

StatusTone badgeTone(OrderTone tone) {
  switch (tone) {
  case OrderTone::primary: return StatusTone::primary;
  case OrderTone::success: return StatusTone::success;
  case OrderTone::warning: return StatusTone::warning;
  case OrderTone::danger: return StatusTone::danger;
  case OrderTone::info: return StatusTone::info;
  case OrderTone::muted: return StatusTone::muted;
  case OrderTone::neutral: break;
  }
  return StatusTone::neutral;
}

QWidget *badge(AppState &state, const OrderLabel &label, const QString &key) {
  auto *shown = new StatusBadge(state.bilingual(label.en, label.bn), badgeTone(label.tone),
                                BadgeSize::sm, true);
  shown->setObjectName(key);
  return shown;
}

KitLabel *line(const QString &text, int size, int weight, ColorRole ink) {
  auto *label = new KitLabel(text, TextRole::body);
  setKitFont(label, size, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *cell(QWidget *content, bool right = false) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (right) row->addStretch(1);
  row->addWidget(content, 0, Qt::AlignVCenter);
  if (!right) row->addStretch(1);
  return box;
}

class OrderCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.setBrush(themeColor(ColorRole::surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  }
};

QCoro::Task<> deleteOrder(AppState &state, qint64 id, QString number, Messenger messenger,
                          QPointer<PurchaseOrdersScreen> screen) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_refresh(); };
  const bool deleted =
      co_await deleteRowNow(state, screen, rowPath(id), number, messenger, std::move(reload));
  Q_UNUSED(deleted);
}

} // namespace

PurchaseOrdersScreen::PurchaseOrdersScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("po-list-screen"));
  QPointer<PurchaseOrdersScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startRefresh();
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("po-table"));
  _frame->setBody(_table);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
}

PurchaseOrdersScreen::~PurchaseOrdersScreen() = default;

void PurchaseOrdersScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!_started) {
    _started = true;
    _startRefresh();
  }
}

void PurchaseOrdersScreen::_startRefresh() {
  fireAndForget(_refresh(), QStringLiteral("Purchase orders load"));
}

bool PurchaseOrdersScreen::_may(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

QString PurchaseOrdersScreen::_supplierName(const PurchaseOrder &order) const {
  if (!order.supplierId) return QStringLiteral("-");
  const auto found = _suppliers.constFind(*order.supplierId);
  if (found != _suppliers.constEnd()) return found->name;
  return u'#' + QString::number(*order.supplierId);
}

Json PurchaseOrdersScreen::visibleRows() const {
  Json rows = Json::array();
  for (const Json &row : _rows)
    if (_statusFilter == u"all" || PurchaseOrder::fromJson(row).status == _statusFilter)
      rows.push_back(row);
  return rows;
}

void PurchaseOrdersScreen::setStatusFilter(const QString &value) {
  _statusFilter = value;
  _update();
}

QCoro::Task<> PurchaseOrdersScreen::_refresh() {
  QPointer<PurchaseOrdersScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json rows;
  Json suppliers;
  try {
    rows = co_await purchasingRows(state, QString::fromLatin1(kOrdersPath));
    suppliers = co_await purchasingRows(state, QStringLiteral("/api/tenant/suppliers"), true);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load applies its answer.
  if (!self || generation != _loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = rows;
    _orders.clear();
    for (const Json &row : _rows) _orders.push_back(PurchaseOrder::fromJson(row));
    _suppliers.clear();
    for (const Json &row : suppliers) {
      Lookup supplier = Lookup::fromJson(row);
      _suppliers.insert(supplier.id, supplier);
    }
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> PurchaseOrdersScreen::_open(qint64 id) {
  QPointer<PurchaseOrdersScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await navigator->push(new PurchaseOrderDetailScreen(_state, id));
  if (self) co_await self->_refresh();
}

QCoro::Task<> PurchaseOrdersScreen::_openForm(std::optional<qint64> id) {
  QPointer<PurchaseOrdersScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await navigator->push(new PurchaseOrderFormScreen(_state, id));
  if (self) co_await self->_refresh();
}

QCoro::Task<> PurchaseOrdersScreen::_pay(PurchaseOrder order) {
  QPointer<PurchaseOrdersScreen> self(this);
  std::function<void()> onLateSuccess = [self] {
    if (self) self->_startRefresh();
  };
  const bool paid =
      co_await RecordPaymentSheet::open(this, std::move(order), _state, std::move(onLateSuccess));
  if (paid && self) co_await self->_refresh();
}

QCoro::Task<> PurchaseOrdersScreen::_confirmDelete(PurchaseOrder order) {
  const Messenger messenger = messengerOf(this);
  QPointer<PurchaseOrdersScreen> self(this);
  AppState *state = &_state;
  const qint64 id = order.id;
  const QString number = order.orderNumber;
  ConfirmDialog::Action action = [state, id, number, messenger, self] {
    return deleteOrder(*state, id, number, messenger, self);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, _state, _state.bilingual(InventoryText::areYouSure),
                                 _state.bilingual(PurchaseOrderText::deleteOrderMessage),
                                 _state.bilingual(PurchaseOrderText::deleteLabel), action);
  Q_UNUSED(confirmed);
}

QList<QWidget *> PurchaseOrdersScreen::_rowActions(const PurchaseOrder &order) {
  QPointer<PurchaseOrdersScreen> self(this);
  const qint64 id = order.id;
  const QString n = QString::number(id);
  QList<QWidget *> actions;
  const bool mayEdit = _may("purchase-orders.edit");
  if (mayEdit && (order.paymentStatus == u"unpaid" || order.paymentStatus == u"partial")) {
    const auto refusal = purchasingWriteBlock(_state, QStringLiteral("POST"),
                                              rowPath(id) + QStringLiteral("/record-payment"));
    QToolButton *pay = rowActionButton(
        kitIcon(KitIcon::wallet, toneColor(StatusTone::success)), QStringLiteral("po-pay-") + n,
        refusal.value_or(_state.bilingual(PurchaseOrderText::recordPayment)),
        [self, order] {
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
      if (self) fireAndForget(self->_openForm(id), QStringLiteral("Purchase order form"));
    });
  if (_may("purchase-orders.delete") && purchaseOrderDeletable(order))
    actions << rowDeleteButton(
        _state, QStringLiteral("po-delete-") + n,
        purchasingWriteBlock(_state, QStringLiteral("DELETE"), rowPath(id)), [self, order] {
          if (self)
            fireAndForget(self->_confirmDelete(order), QStringLiteral("Purchase order delete"));
        });
  return actions;
}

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
    return cell(line(PurchaseOrder::fromJson(row).orderNumber, 13, 700, ColorRole::onSurface));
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
    return cell(line(supplierOf(row), 13, 400, ColorRole::onSurface));
  };
  supplier.value = [supplierOf](const Json &row) { return Json(supplierOf(row).toStdString()); };
  columns << supplier;
  AdminColumn date;
  date.key = QStringLiteral("orderDate");
  date.label = state->bilingual(PurchaseOrderText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return cell(line(formatDocumentDate(PurchaseOrder::fromJson(row).orderDate), 13, 400,
                     ColorRole::secondaryText));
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
    return cell(
        line(formatMoney(PurchaseOrder::fromJson(row).total), 13, 800, ColorRole::onSurface));
  };
  total.value = [](const Json &row) { return Json(PurchaseOrder::fromJson(row).total); };
  total.sortable = true;
  total.numeric = true;
  columns << total;
  AdminColumn paid;
  paid.key = QStringLiteral("paidAmount");
  paid.label = state->bilingual(PurchaseOrderText::paid);
  paid.cell = [](const Json &row) -> QWidget * {
    return cell(
        line(formatMoney(PurchaseOrder::fromJson(row).paidAmount), 13, 400, ColorRole::onSurface));
  };
  paid.value = [](const Json &row) { return Json(PurchaseOrder::fromJson(row).paidAmount); };
  paid.sortable = true;
  paid.numeric = true;
  columns << paid;
  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state->bilingual(PurchaseOrderText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return cell(badge(*state, purchaseOrderStatusLabel(PurchaseOrder::fromJson(row).status),
                      QStringLiteral("po-status-badge")));
  };
  status.value = [state](const Json &row) {
    const OrderLabel label = purchaseOrderStatusLabel(PurchaseOrder::fromJson(row).status);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << status;
  AdminColumn payment;
  payment.key = QStringLiteral("paymentStatus");
  payment.label = state->bilingual(PurchaseOrderText::payment);
  payment.cell = [state](const Json &row) -> QWidget * {
    return cell(badge(*state,
                      purchasePaymentStatusLabel(PurchaseOrder::fromJson(row).paymentStatus),
                      QStringLiteral("po-payment-badge")));
  };
  payment.value = [state](const Json &row) {
    const OrderLabel label = purchasePaymentStatusLabel(PurchaseOrder::fromJson(row).paymentStatus);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << payment;
  return columns;
}

QWidget *PurchaseOrdersScreen::_card(const PurchaseOrder &order, const QList<QWidget *> &actions) {
  auto *card = new OrderCard;
  card->setObjectName(QStringLiteral("po-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line(order.orderNumber, 14, 800, ColorRole::onSurface));
  KitLabel *supplier = line(_supplierName(order), 13, 400, ColorRole::secondaryText);
  supplier->setObjectName(QStringLiteral("po-card-supplier"));
  texts->addWidget(supplier);
  texts->addWidget(line(formatDocumentDate(order.orderDate), 12, 400, ColorRole::secondaryText));
  top->addLayout(texts, 1);
  top->addWidget(line(formatMoney(order.total), 15, 900, ColorRole::primary), 0, Qt::AlignTop);
  column->addLayout(top);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(Spacing::sm);
  badges->addWidget(
      badge(_state, purchaseOrderStatusLabel(order.status), QStringLiteral("po-status-badge")));
  badges->addWidget(badge(_state, purchasePaymentStatusLabel(order.paymentStatus),
                          QStringLiteral("po-payment-badge")));
  badges->addStretch(1);
  column->addLayout(badges);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *action : actions) row->addWidget(action);
    column->addLayout(row);
  }
  return card;
}

QWidget *PurchaseOrdersScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(PurchaseOrderText::orders);
  if (!_loading)
    fields.subtitle =
        QString::number(_orders.size()) + u' ' + _state.bilingual(InventoryText::totalWord);
  fields.icon = KitIcon::inventory;
  QPointer<PurchaseOrdersScreen> self(this);
  if (_may("purchase-orders.create") && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(PurchaseOrderText::newOrder));
    create->setObjectName(QStringLiteral("po-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Purchase order form"));
    });
    fields.actions << create;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this))
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("po-header"));
  return header;
}

void PurchaseOrdersScreen::_update() {
  _frame->setHeader(_buildHeader());
  _frame->setError(_error);
  _setTableFields();
  if (_may("purchase-orders.create")) {
    QPointer<PurchaseOrdersScreen> self(this);
    _frame->setFab(_state.bilingual(PurchaseOrderText::newOrder), QStringLiteral("po-fab"), [self] {
      if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Purchase order form"));
    });
  } else {
    _frame->clearFab();
  }
}

void PurchaseOrdersScreen::_setTableFields() {
  QPointer<PurchaseOrdersScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = _columns();
  fields.rows = visibleRows();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(PurchaseOrder::fromJson(row).id); };
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(PurchaseOrder::fromJson(row)) : QList<QWidget *>{};
  };
  fields.onRowTap = [self](const Json &row) {
    if (self)
      fireAndForget(self->_open(PurchaseOrder::fromJson(row).id), QStringLiteral("Purchase order"));
  };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(PurchaseOrderText::searchOrders);
  DataTableFilter filter;
  filter.key = QStringLiteral("status");
  filter.label = _state.bilingual(PurchaseOrderText::status);
  filter.value = _statusFilter;
  filter.options << DataTableFilterOption{_state.bilingual(InventoryText::allStatuses),
                                          QStringLiteral("all")};
  for (const QString &value : purchaseOrderStatuses()) {
    const OrderLabel label = purchaseOrderStatusLabel(value);
    filter.options << DataTableFilterOption{_state.bilingual(label.en, label.bn), value};
  }
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters << filter;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(PurchaseOrder::fromJson(row), actions) : new QWidget;
  };
  fields.maxTableHeight = 560;
  fields.emptyTitle = _state.bilingual(PurchaseOrderText::noOrdersYet);
  fields.emptyMessage = _state.bilingual(PurchaseOrderText::ordersEmptyMessage);
  if (_may("purchase-orders.create")) {
    const QString label = _state.bilingual(PurchaseOrderText::newOrder);
    fields.emptyAction = [self, label]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), label);
      button->setObjectName(QStringLiteral("po-empty-new"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self)
          fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Purchase order form"));
      });
      return button;
    };
  }
  _table->setFields(std::move(fields));
}

} // namespace kordal
