#include "features/inventory/requisitions_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/iso_date.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/requisition_form.h"
#include "features/inventory/requisition_print.h"
#include "features/inventory/requisition_texts.h"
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
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

constexpr const char *kRequisitionsPath = "/api/tenant/requisitions";
const QString kPrintKeyPrefix = QStringLiteral("req-print-");

QString requisitionPath(qint64 id) {
  return QString::fromLatin1(kRequisitionsPath) + u'/' + QString::number(id);
}

StatusTone reqListTone(OrderTone tone) {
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

QWidget *reqStatusBadge(AppState &state, const QString &status) {
  const OrderLabel label = requisitionStatusLabel(status);
  auto *shown = new StatusBadge(state.bilingual(label.en, label.bn), reqListTone(label.tone),
                                BadgeSize::sm, true);
  shown->setObjectName(QStringLiteral("req-status-badge"));
  return shown;
}

KitLabel *reqLine(const QString &text, int size, int weight, ColorRole ink) {
  auto *label = new KitLabel(text, TextRole::body);
  setKitFont(label, size, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *reqCell(QWidget *content, bool right = false) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (right) row->addStretch(1);
  row->addWidget(content, 0, Qt::AlignVCenter);
  if (!right) row->addStretch(1);
  return box;
}

class RequisitionCard : public QWidget {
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

QCoro::Task<> deleteRequisition(AppState &state, qint64 id, QString number, Messenger messenger,
                                QPointer<RequisitionsScreen> screen) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_refresh(); };
  const bool deleted = co_await deleteRowNow(state, screen, requisitionPath(id), number, messenger,
                                             std::move(reload));
  Q_UNUSED(deleted);
}

} // namespace

RequisitionsScreen::RequisitionsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("req-list-screen"));
  QPointer<RequisitionsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startRefresh();
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("req-table"));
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

RequisitionsScreen::~RequisitionsScreen() = default;

void RequisitionsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!_started) {
    _started = true;
    _startRefresh();
  }
}

void RequisitionsScreen::_startRefresh() {
  fireAndForget(_refresh(), QStringLiteral("Requisitions load"));
}

bool RequisitionsScreen::_may(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

QString RequisitionsScreen::_requesterName(const Requisition &requisition) const {
  if (!requisition.requestedBy) return QStringLiteral("-");
  const auto found = _employees.constFind(*requisition.requestedBy);
  if (found != _employees.constEnd()) return found->name;
  return u'#' + QString::number(*requisition.requestedBy);
}

QList<RequisitionItem> RequisitionsScreen::linesOf(qint64 requisitionId) const {
  QList<RequisitionItem> lines;
  for (const RequisitionItem &line : _lines)
    if (line.requisitionId == requisitionId) lines << line;
  return lines;
}

Json RequisitionsScreen::visibleRows() const {
  Json rows = Json::array();
  for (const Json &row : _rows)
    if (_statusFilter == u"all" || Requisition::fromJson(row).status == _statusFilter)
      rows.push_back(row);
  return rows;
}

void RequisitionsScreen::setStatusFilter(const QString &value) {
  _statusFilter = value;
  _update();
}

QCoro::Task<> RequisitionsScreen::_refresh() {
  QPointer<RequisitionsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json rows;
  Json lines;
  Json items;
  Json employees;
  try {
    rows = co_await purchasingRows(state, QString::fromLatin1(kRequisitionsPath));
    lines = co_await purchasingRows(state, QStringLiteral("/api/tenant/requisition-items"), true);
    items = co_await purchasingRows(state, QStringLiteral("/api/tenant/inventory-items"), true);
    employees = co_await purchasingRows(state, QStringLiteral("/api/tenant/employees"), true);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load applies its answer.
  if (!self || generation != _loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = rows;
    _requisitions.clear();
    for (const Json &row : _rows) _requisitions.push_back(Requisition::fromJson(row));
    _lines.clear();
    for (const Json &row : lines) _lines.push_back(RequisitionItem::fromJson(row));
    _items.clear();
    for (const Json &row : items) {
      Lookup item = Lookup::fromJson(row);
      _items.insert(item.id, item);
    }
    _employees.clear();
    for (const Json &row : employees) {
      Lookup employee = Lookup::fromJson(row);
      _employees.insert(employee.id, employee);
    }
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> RequisitionsScreen::_setStatus(Requisition requisition, QString status) {
  const Messenger messenger = messengerOf(this);
  QPointer<RequisitionsScreen> self(this);
  AppState &state = _state;
  QString failure;
  try {
    Json body = Json::object();
    body["status"] = status.toStdString();
    co_await sendRowWrite(state, requisitionPath(requisition.id), std::move(body),
                          QStringLiteral("PUT"));
    if (self) co_await self->_refresh();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  const OrderLabel label = requisitionStatusLabel(status);
  showSnackOn(messenger, state.bilingual(label.en, label.bn) + QStringLiteral(" · ") +
                             requisition.requisitionNumber);
}

QCoro::Task<> RequisitionsScreen::_confirmDelete(Requisition requisition) {
  const Messenger messenger = messengerOf(this);
  QPointer<RequisitionsScreen> self(this);
  AppState *state = &_state;
  const qint64 id = requisition.id;
  const QString number = requisition.requisitionNumber;
  ConfirmDialog::Action action = [state, id, number, messenger, self] {
    return deleteRequisition(*state, id, number, messenger, self);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, _state, _state.bilingual(RequisitionText::areYouSure),
                                 _state.bilingual(RequisitionText::deleteMessage),
                                 _state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
}

QCoro::Task<> RequisitionsScreen::_print(Requisition requisition) {
  if (_printing) co_return;
  const Messenger messenger = messengerOf(this);
  QPointer<RequisitionsScreen> self(this);
  AppState &state = _state;
  _printing = true;
  _applyPrinting();
  QString failure;
  try {
    co_await printRequisition(state, this, _items, linesOf(requisition.id),
                              _requesterName(requisition), requisition);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull())
    showSnackOn(messenger,
                state.bilingual(RequisitionText::couldNotPrint) + QStringLiteral(" · ") + failure);
  if (!self) co_return;
  _printing = false;
  _applyPrinting();
}

void RequisitionsScreen::_applyPrinting() {
  for (QToolButton *button : _table->findChildren<QToolButton *>())
    if (button->objectName().startsWith(kPrintKeyPrefix)) button->setEnabled(!_printing);
}

QCoro::Task<> RequisitionsScreen::_openDetail(Requisition requisition) {
  QPointer<RequisitionsScreen> self(this);
  RequisitionDetail detail;
  detail.requisition = requisition;
  detail.lines = linesOf(requisition.id);
  detail.items = _items;
  detail.requesterName = _requesterName(requisition);
  detail.mayCreatePurchaseOrder = _may("purchase-orders.create");
  detail.onPrint = [self, requisition] {
    if (self) fireAndForget(self->_print(requisition), QStringLiteral("Requisition print"));
  };
  const RequisitionDetailChoice choice =
      co_await showRequisitionDetail(this, _state, std::move(detail));
  if (!self) co_return;
  if (choice == RequisitionDetailChoice::createPurchaseOrder)
    co_await self->_openPurchaseOrderForm(requisition.id);
  else if (choice == RequisitionDetailChoice::viewPurchaseOrder && requisition.purchaseOrderId)
    co_await self->_openPurchaseOrder(*requisition.purchaseOrderId);
}

QCoro::Task<> RequisitionsScreen::_openForm(std::optional<qint64> id) {
  QPointer<RequisitionsScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await navigator->push(new RequisitionFormScreen(_state, id));
  if (self) co_await self->_refresh();
}

QCoro::Task<> RequisitionsScreen::_openPurchaseOrderForm(qint64 requisitionId) {
  QPointer<RequisitionsScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  // The form replaces itself with the new order's page once saved; the list reloads then.
  co_await navigator->push(new PurchaseOrderFormScreen(_state, std::nullopt, requisitionId));
  if (self) co_await self->_refresh();
}

QCoro::Task<> RequisitionsScreen::_openPurchaseOrder(qint64 orderId) {
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await navigator->push(new PurchaseOrderDetailScreen(_state, orderId));
}

QList<QWidget *> RequisitionsScreen::_rowActions(const Requisition &requisition) {
  QPointer<RequisitionsScreen> self(this);
  const qint64 id = requisition.id;
  const QString n = QString::number(id);
  const QString &status = requisition.status;
  QList<QWidget *> actions;
  actions << rowActionButton(
      kitIcon(KitIcon::eye, ColorRole::onSurface), QStringLiteral("req-view-") + n,
      _state.bilingual(RequisitionText::view), [self, requisition] {
        if (self)
          fireAndForget(self->_openDetail(requisition), QStringLiteral("Requisition detail"));
      });
  QToolButton *print = rowActionButton(
      kitIcon(KitIcon::printer, ColorRole::onSurface), kPrintKeyPrefix + n,
      _state.bilingual(UiText::print), [self, requisition] {
        if (self) fireAndForget(self->_print(requisition), QStringLiteral("Requisition print"));
      });
  print->setEnabled(!_printing);
  actions << print;
  const bool mayEdit = _may("requisitions.edit");
  if (mayEdit && status == u"pending") {
    const auto refusal = purchasingWriteBlock(_state, QStringLiteral("PUT"), requisitionPath(id));
    const auto decide = [&](const char *key, KitIcon icon, QColor color, const BilingualText &text,
                            const char *value) {
      const QString next = QString::fromLatin1(value);
      QToolButton *button = rowActionButton(
          kitIcon(icon, color), QString::fromLatin1(key) + n,
          refusal.value_or(_state.bilingual(text)),
          refusal ? std::function<void()>{} : std::function<void()>([self, requisition, next] {
            if (self)
              fireAndForget(self->_setStatus(requisition, next),
                            QStringLiteral("Requisition status"));
          }),
          color);
      actions << button;
    };
    decide("req-approve-", KitIcon::check, toneColor(StatusTone::success), RequisitionText::approve,
           "approved");
    decide("req-reject-", KitIcon::close, themeColor(ColorRole::error), RequisitionText::reject,
           "rejected");
  }
  if (_may("purchase-orders.create") && status == u"approved")
    actions << rowActionButton(
        kitIcon(KitIcon::inventory, ColorRole::onSurface), QStringLiteral("req-po-") + n,
        _state.bilingual(RequisitionText::createPurchaseOrder), [self, id] {
          if (self)
            fireAndForget(self->_openPurchaseOrderForm(id), QStringLiteral("Purchase order form"));
        });
  if (mayEdit && status == u"pending")
    actions << rowEditButton(_state, QStringLiteral("req-edit-") + n, std::nullopt, [self, id] {
      if (self) fireAndForget(self->_openForm(id), QStringLiteral("Requisition form"));
    });
  if (_may("requisitions.delete") && status != u"converted")
    actions << rowDeleteButton(
        _state, QStringLiteral("req-delete-") + n,
        purchasingWriteBlock(_state, QStringLiteral("DELETE"), requisitionPath(id)),
        [self, requisition] {
          if (self)
            fireAndForget(self->_confirmDelete(requisition), QStringLiteral("Requisition delete"));
        });
  return actions;
}

QList<AdminColumn> RequisitionsScreen::_columns() {
  AppState *state = &_state;
  QPointer<RequisitionsScreen> self(this);
  const auto requesterOf = [self](const Json &row) {
    return self ? self->_requesterName(Requisition::fromJson(row)) : QString();
  };
  const auto countOf = [self](const Json &row) {
    return self ? self->linesOf(Requisition::fromJson(row).id).size() : 0;
  };
  QList<AdminColumn> columns;
  AdminColumn number;
  number.key = QStringLiteral("number");
  number.label = state->bilingual(RequisitionText::numberLabel);
  number.cell = [](const Json &row) -> QWidget * {
    return reqCell(
        reqLine(Requisition::fromJson(row).requisitionNumber, 13, 700, ColorRole::onSurface));
  };
  number.value = [](const Json &row) {
    return Json(Requisition::fromJson(row).requisitionNumber.toStdString());
  };
  number.sortable = true;
  columns << number;
  AdminColumn requester;
  requester.key = QStringLiteral("requestedBy");
  requester.label = state->bilingual(RequisitionText::requestedBy);
  requester.cell = [requesterOf](const Json &row) -> QWidget * {
    return reqCell(reqLine(requesterOf(row), 13, 400, ColorRole::onSurface));
  };
  requester.value = [requesterOf](const Json &row) { return Json(requesterOf(row).toStdString()); };
  columns << requester;
  AdminColumn date;
  date.key = QStringLiteral("date");
  date.label = state->bilingual(RequisitionText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return reqCell(reqLine(formatDocumentDate(Requisition::fromJson(row).requisitionDate), 13, 400,
                           ColorRole::secondaryText));
  };
  date.value = [](const Json &row) {
    return Json(Requisition::fromJson(row).requisitionDate.toStdString());
  };
  date.sortable = true;
  columns << date;
  AdminColumn count;
  count.key = QStringLiteral("items");
  count.label = state->bilingual(RequisitionText::items);
  count.cell = [countOf](const Json &row) -> QWidget * {
    return reqCell(reqLine(QString::number(countOf(row)), 13, 400, ColorRole::onSurface), true);
  };
  count.value = [countOf](const Json &row) { return Json(countOf(row)); };
  count.numeric = true;
  columns << count;
  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state->bilingual(RequisitionText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return reqCell(reqStatusBadge(*state, Requisition::fromJson(row).status));
  };
  status.value = [state](const Json &row) {
    const OrderLabel label = requisitionStatusLabel(Requisition::fromJson(row).status);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << status;
  return columns;
}

QWidget *RequisitionsScreen::_card(const Requisition &requisition,
                                   const QList<QWidget *> &actions) {
  auto *card = new RequisitionCard;
  card->setObjectName(QStringLiteral("req-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(reqLine(requisition.requisitionNumber, 14, 800, ColorRole::onSurface));
  KitLabel *meta =
      reqLine(_requesterName(requisition) + QStringLiteral(" · ") +
                  formatDocumentDate(requisition.requisitionDate) + QStringLiteral(" · ") +
                  QString::number(linesOf(requisition.id).size()) + u' ' +
                  _state.bilingual(RequisitionText::itemsWord),
              12, 400, ColorRole::secondaryText);
  meta->setObjectName(QStringLiteral("req-card-meta"));
  texts->addWidget(meta);
  top->addLayout(texts, 1);
  top->addWidget(reqStatusBadge(_state, requisition.status), 0, Qt::AlignTop);
  column->addLayout(top);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *action : actions) row->addWidget(action);
    column->addLayout(row);
  }
  return card;
}

QWidget *RequisitionsScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(RequisitionText::requisitions);
  fields.subtitle = _state.bilingual(RequisitionText::listSubtitle);
  fields.icon = KitIcon::receiptLong;
  QPointer<RequisitionsScreen> self(this);
  if (_may("requisitions.create") && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(RequisitionText::newRequisition));
    create->setObjectName(QStringLiteral("req-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Requisition form"));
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
  header->setObjectName(QStringLiteral("req-header"));
  return header;
}

QWidget *RequisitionsScreen::_buildStats() {
  int pending = 0;
  int converted = 0;
  for (const Requisition &r : _requisitions) {
    if (r.status == u"pending") ++pending;
    if (r.status == u"converted") ++converted;
  }
  const bool wide = isAtLeast(this, WindowSize::medium);
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("req-stats"));
  auto *layout = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  const auto card = [&](const BilingualText &label, int value, KitIcon icon, StatusTone tone,
                        const char *key) {
    StatCard::Fields f;
    f.label = _state.bilingual(label);
    // A dash while loading, plain digits after.
    f.value = _loading ? QStringLiteral("—") : QString::number(value);
    f.icon = icon;
    f.tone = tone;
    auto *widget = new StatCard(f, box);
    widget->setObjectName(QString::fromLatin1(key));
    layout->addWidget(widget, 1);
  };
  card(RequisitionText::totalRequisitions, int(_requisitions.size()), KitIcon::receiptLong,
       StatusTone::primary, "req-stat-total");
  card(RequisitionText::pending, pending, KitIcon::hourglass,
       pending > 0 ? StatusTone::warning : StatusTone::neutral, "req-stat-pending");
  card(RequisitionText::convertedToPo, converted, KitIcon::checkCircle, StatusTone::success,
       "req-stat-converted");
  return box;
}

void RequisitionsScreen::_update() {
  _frame->setHeader(_buildHeader());
  _frame->setError(_error);
  _frame->setStrips({_buildStats()});
  _setTableFields();
  if (_may("requisitions.create")) {
    QPointer<RequisitionsScreen> self(this);
    _frame->setFab(
        _state.bilingual(RequisitionText::newRequisition), QStringLiteral("req-fab"), [self] {
          if (self)
            fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Requisition form"));
        });
  } else {
    _frame->clearFab();
  }
}

void RequisitionsScreen::_setTableFields() {
  QPointer<RequisitionsScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = _columns();
  fields.rows = visibleRows();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(Requisition::fromJson(row).id); };
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(Requisition::fromJson(row)) : QList<QWidget *>{};
  };
  fields.onRowTap = [self](const Json &row) {
    if (self)
      fireAndForget(self->_openDetail(Requisition::fromJson(row)),
                    QStringLiteral("Requisition detail"));
  };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(RequisitionText::searchRequisitions);
  DataTableFilter filter;
  filter.key = QStringLiteral("status");
  filter.label = _state.bilingual(RequisitionText::status);
  filter.value = _statusFilter;
  filter.options << DataTableFilterOption{_state.bilingual(RequisitionText::allStatuses),
                                          QStringLiteral("all")};
  for (const QString &value : requisitionStatuses()) {
    const OrderLabel label = requisitionStatusLabel(value);
    filter.options << DataTableFilterOption{_state.bilingual(label.en, label.bn), value};
  }
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters << filter;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(Requisition::fromJson(row), actions) : new QWidget;
  };
  fields.maxTableHeight = 560;
  fields.emptyTitle = _state.bilingual(RequisitionText::noRequisitionsYet);
  fields.emptyMessage = _state.bilingual(RequisitionText::emptyMessage);
  if (_may("requisitions.create")) {
    const QString label = _state.bilingual(RequisitionText::newRequisition);
    fields.emptyAction = [self, label]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), label);
      button->setObjectName(QStringLiteral("req-empty-new"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Requisition form"));
      });
      return button;
    };
  }
  _table->setFields(std::move(fields));
}

} // namespace kordal
