/*
 * Creates a new purchase order or edits an existing one. The constructor makes the persistent
 * edits (number, paid, notes) and one empty line, builds the page, then starts _load. _load
 * fetches suppliers, inventory items and payment methods, then either the stored order with its
 * lines or a requisition to prefill from. The typed line text feeds grandTotal, which _repaint
 * writes to both the lines panel and the sticky footer. _save checks the input; for an existing
 * order it re-reads the server record to merge the payment fields, then hands the header and kept
 * lines to _sendDocument.
 */
#include "features/inventory/purchase_order_form.h"

#include "app_state/app_state.h"
#include "app_state/state_fresh_write.h"
#include "core/async.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_texts.h"
#include "features/inventory/purchasing_form_kit.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kordal {

namespace {

// Base path for orders, used by blockedReason, by _loadOrder (base plus "/" plus id) and by the
// fresh read in _save.
constexpr const char *kOrders = "/api/tenant/purchase-orders";

// Plain text format means server-supplied names and numbers are shown literally, never read as
// rich text; the object name is set only when a key is given.
QLabel *plainLabel(const QString &text, const QString &key = {}) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

// Keeps each raw value as the option value and shows the bilingual label that labelOf gives for
// it, in the order of values.
QList<FormSelectOption> labelled(AppState &state, const QStringList &values,
                                 OrderLabel (*labelOf)(const QString &)) {
  QList<FormSelectOption> options;
  for (const QString &value : values) {
    const OrderLabel label = labelOf(value);
    options << FormSelectOption{state.bilingual(label.en, label.bn), value};
  }
  return options;
}

// Marks the requisition converted and links it to the order. Success yields nullopt; any failure
// is caught and comes back as the bilingual "not converted" text joined by " · " to the error
// text, rather than as an exception.
QCoro::Task<std::optional<QString>> convertRequisition(AppState &state, qint64 requisitionId,
                                                       qint64 orderId) {
  try {
    Json body = Json::object();
    body["status"] = "converted";
    body["purchaseOrderId"] = orderId;
    co_await sendRowWrite(
        state, QStringLiteral("/api/tenant/requisitions/") + QString::number(requisitionId),
        std::move(body), QStringLiteral("PUT"));
  } catch (...) {
    co_return state.bilingual(PurchaseOrderText::notConverted) + QStringLiteral(" · ") +
        errorText(std::current_exception());
  }
  co_return std::nullopt;
}

} // namespace

// A requisition id is dropped when orderId is set, so editing an existing order never prefills
// from or converts a requisition.
PurchaseOrderFormScreen::PurchaseOrderFormScreen(AppState &state, std::optional<qint64> orderId,
                                                 std::optional<qint64> sourceRequisitionId,
                                                 QWidget *parent)
    : detail::PurchasingFormPage(state, QStringLiteral("po-load-error"), parent), _orderId(orderId),
      _sourceRequisitionId(orderId ? std::nullopt : sourceRequisitionId) {
  setObjectName(QStringLiteral("po-form-screen"));
  // A generated number is the default; _loadOrder replaces it with the stored number, or a new one
  // if the stored number is empty.
  _number = new QLineEdit(newPurchaseOrderNumber(), this);
  _number->setObjectName(QStringLiteral("po-number"));
  _paid = new QLineEdit(QStringLiteral("0"), this);
  _notes = new QPlainTextEdit(this);
  _notes->setObjectName(QStringLiteral("po-notes"));
  _notes->setPlaceholderText(state.bilingual(PurchaseOrderText::optionalNotes));
  const int lineHeight = _notes->fontMetrics().lineSpacing();
  // Caps the notes box at three text lines plus 16 px; for example, 18 px line spacing gives 70
  // px.
  _notes->setMaximumHeight(lineHeight * 3 + 16);
  // The order date defaults to today as an ISO day; _loadOrder replaces it unless the stored date
  // is empty.
  _orderDate = isoDate();
  // Adds one blank line so a new form opens with a line; _loadOrder and _prefillFromRequisition
  // replace it only when they find rows.
  _addLine();
  _build();
  // The heading shows the order number, so each change to the number repaints it.
  connect(_number, &QLineEdit::textChanged, this, [this] { _repaint(); });
  // Loading runs detached, so the constructor returns before any data arrives; _load checks a
  // QPointer after each await in case the page has gone.
  fireAndForget(_load(), QStringLiteral("Purchase order load"));
}

PurchaseOrderFormScreen::~PurchaseOrderFormScreen() = default;

QString PurchaseOrderFormScreen::notes() const { return _notes->toPlainText(); }

// Reads the current text of each line's edits in _lines order; a line with a null edit pointer
// contributes an empty string.
QList<PurchaseOrderLine> PurchaseOrderFormScreen::_typedLines() const {
  QList<PurchaseOrderLine> lines;
  for (const detail::PoLineFields &line : _lines)
    lines << PurchaseOrderLine{line.id, line.inventoryItemId,
                               line.quantity ? line.quantity->text() : QString(),
                               line.unitPrice ? line.unitPrice->text() : QString()};
  return lines;
}

// Recomputed from the typed text on every call; nothing is cached.
double PurchaseOrderFormScreen::grandTotal() const { return purchaseOrderTotal(_typedLines()); }

// _frameParts supplies the lines holder, and the details and status holders form the grid's side
// column; _fillSide must run after _statusHolder exists because it adds a panel to it.
void PurchaseOrderFormScreen::_build() {
  QWidget *linesHolder = _frameParts();
  _noticeHolder = holder(Spacing::lg, true);
  _statusHolder = holder();
  auto *grid = new detail::FormGrid(linesHolder, {_detailsHolder, _statusHolder});
  _fillSide();

  auto *footerInfo = new QWidget;
  auto *row = new QHBoxLayout(footerInfo);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  // The sticky label is hidden on windows narrower than medium; _repaint sets that each time it
  // runs.
  _stickyLabel = plainLabel(_state.bilingual(PurchaseOrderText::grandTotal));
  setInk(_stickyLabel, ColorRole::secondaryText);
  row->addWidget(_stickyLabel);
  _stickyTotal = plainLabel(QString(), QStringLiteral("po-sticky-total"));
  setKitFont(_stickyTotal, 16, 700);
  setInk(_stickyTotal, ColorRole::primary);
  row->addWidget(_stickyTotal);

  DocumentScaffold::Fields fields =
      _scaffoldFields(_orderId.has_value(), PurchaseOrderText::editOrder,
                      PurchaseOrderText::newOrder, PurchaseOrderText::orders, _number->text());
  QPointer<PurchaseOrderFormScreen> self(this);
  // The save callback holds a QPointer, so a click that arrives after the page is destroyed does
  // nothing.
  fields.onSave = [self] {
    if (self) fireAndForget(self->_save(), QStringLiteral("Purchase order save"));
  };
  fields.sections = {_errorHolder, _noticeHolder, grid};
  fields.footerInfo = footerInfo;
  _placeScaffold(detail::documentScaffold(_state, std::move(fields)));
}

void PurchaseOrderFormScreen::_fillSide() {
  // The edits belong to the page: take them out of the old panels before those go.
  for (QWidget *edit : {static_cast<QWidget *>(_number), static_cast<QWidget *>(_paid),
                        static_cast<QWidget *>(_notes)})
    edit->setParent(this);
  // On the first call both pointers are null, and deleting null does nothing.
  delete _detailsPanelShown;
  delete _statusPanelShown;
  _detailsPanelShown = _detailsPanel();
  _detailsHolder->layout()->addWidget(_detailsPanelShown);
  _statusPanelShown = _statusPanel();
  _statusHolder->layout()->addWidget(_statusPanelShown);
  // setParent hides a widget, so each edit is shown again once it sits in its new panel.
  for (QWidget *edit : {static_cast<QWidget *>(_number), static_cast<QWidget *>(_paid),
                        static_cast<QWidget *>(_notes)})
    edit->show();
}

// Supplier options follow the load order of _suppliers, valued by id as text; an empty _supplierId
// shows no selection and the placeholder.
QWidget *PurchaseOrderFormScreen::_detailsPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(new FieldRow(_state.bilingual(PurchaseOrderText::orderNumber), _number));
  QPointer<PurchaseOrderFormScreen> self(this);
  QList<FormSelectOption> suppliers;
  for (const Lookup &supplier : _suppliers)
    suppliers << FormSelectOption{supplier.name, QString::number(supplier.id)};
  column->addWidget(new InventoryDropdown(
      QStringLiteral("po-supplier"),
      _state.bilingual(PurchaseOrderText::supplier) + QStringLiteral(" *"),
      _supplierId.isEmpty() ? std::nullopt : std::optional<QString>(_supplierId), suppliers,
      [self](const QString &value) {
        if (self) self->_setSupplier(value);
      },
      _state.bilingual(PurchaseOrderText::selectSupplier)));
  // _save refuses an order without a supplier, so an empty list gets a warning hint.
  if (_suppliers.empty()) {
    auto *hint =
        new KitLabel(_state.bilingual(PurchaseOrderText::createSupplierFirst), TextRole::body);
    hint->setObjectName(QStringLiteral("po-no-suppliers"));
    setKitFont(hint, 12, 400);
    setInk(hint, ColorRole::warning);
    column->addWidget(hint);
  }
  column->addWidget(new detail::DateField(_state.bilingual(PurchaseOrderText::orderDate),
                                          _orderDate, [self](const QString &day) {
                                            if (self) self->_orderDate = day;
                                          }));
  return new detail::Panel(_state.bilingual(PurchaseOrderText::orderDetails), content);
}

QWidget *PurchaseOrderFormScreen::_statusPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  QPointer<PurchaseOrderFormScreen> self(this);
  column->addWidget(new InventoryDropdown(
      QStringLiteral("po-status"), _state.bilingual(PurchaseOrderText::status), _status,
      labelled(_state, purchaseOrderStatuses(), &purchaseOrderStatusLabel),
      [self](const QString &value) {
        if (self) self->_status = value;
      }));
  column->addWidget(new InventoryDropdown(
      QStringLiteral("po-payment-status"), _state.bilingual(PurchaseOrderText::paymentStatus),
      _paymentStatus, labelled(_state, purchasePaymentStatuses(), &purchasePaymentStatusLabel),
      [self](const QString &value) {
        if (self) self->_paymentStatus = value;
      }));
  column->addWidget(detail::numberField(QStringLiteral("po-paid"), _paid,
                                        _state.bilingual(PurchaseOrderText::paidAmount),
                                        QStringLiteral("৳ ")));
  // "none" stands for no payment method; _loadOrder uses it too when the order has no method.
  QList<FormSelectOption> methods{
      {_state.bilingual(PurchaseOrderText::none), QStringLiteral("none")}};
  QString shownMethod = QStringLiteral("none");
  for (const Lookup &method : _methods) {
    const QString id = QString::number(method.id);
    // A method without a name is shown by id, for example id 7 as "#7".
    methods << FormSelectOption{method.name.isEmpty() ? u'#' + id : method.name, id};
    // If the stored method id is not among the loaded methods, the dropdown shows "none" but
    // _paymentMethodId keeps the stored id until the user picks another.
    if (id == _paymentMethodId) shownMethod = id;
  }
  column->addWidget(new InventoryDropdown(
      QStringLiteral("po-method"), _state.bilingual(PurchaseOrderText::paymentMethod), shownMethod,
      methods, [self](const QString &value) {
        // An empty choice maps back to the "none" value.
        if (self) self->_paymentMethodId = value.isEmpty() ? QStringLiteral("none") : value;
      }));
  column->addWidget(new FieldRow(_state.bilingual(PurchaseOrderText::notes), _notes));
  return new detail::Panel(_state.bilingual(PurchaseOrderText::statusAndPayment), content);
}

void PurchaseOrderFormScreen::_setSupplier(const QString &id) { _supplierId = id; }

// Quantity and price edits are parented to the page, not to a line editor, and start hidden; every
// text change repaints the totals.
void PurchaseOrderFormScreen::_addLine(std::optional<qint64> id, const QString &inventoryItemId,
                                       const QString &quantity, const QString &unitPrice) {
  detail::PoLineFields line;
  line.id = id;
  line.inventoryItemId = inventoryItemId;
  line.quantity = new QLineEdit(quantity, this);
  line.unitPrice = new QLineEdit(unitPrice, this);
  line.quantity->hide();
  line.unitPrice->hide();
  connect(line.quantity, &QLineEdit::textChanged, this, [this] { _repaint(); });
  connect(line.unitPrice, &QLineEdit::textChanged, this, [this] { _repaint(); });
  _lines.push_back(line);
}

void PurchaseOrderFormScreen::_removeLine(int index) { _dropLine(this, _lines, index); }

void PurchaseOrderFormScreen::_pickItem(int index, const QString &itemId) {
  // An out-of-range index is ignored.
  if (index < 0 || index >= static_cast<int>(_lines.size())) return;
  detail::PoLineFields &line = _lines[static_cast<size_t>(index)];
  line.inventoryItemId = itemId;
  // Only the untouched "0" takes the item's cost.
  if (const Lookup *item = detail::selectedLookup(_items, itemId))
    if (line.unitPrice && line.unitPrice->text() == u"0")
      line.unitPrice->setText(formatFieldNumber(item->unitCost));
  // The rebuild is scheduled rather than run now.
  _scheduleRebuild();
}

// _grandTotal is recreated with each rebuild, so the _repaint at the end fills the new label.
void PurchaseOrderFormScreen::_rebuildLines() {
  QVBoxLayout *column =
      _lineEditors<detail::PoLineEditor>(this, _lines, _items, QStringLiteral("po-add-line"));
  column->addSpacing(Spacing::md);
  column->addWidget(new Divider(Qt::Horizontal));
  column->addSpacing(Spacing::md);
  auto *row = new QHBoxLayout;
  QLabel *label = plainLabel(_state.bilingual(PurchaseOrderText::grandTotal));
  setKitFont(label, 16, 700);
  row->addWidget(label);
  row->addStretch(1);
  _grandTotal = plainLabel(QString(), QStringLiteral("po-grand-total"));
  setKitFont(_grandTotal, 16, 700);
  setInk(_grandTotal, ColorRole::primary);
  row->addWidget(_grandTotal);
  column->addLayout(row);
  _placeLines();
  _repaint();
}

void PurchaseOrderFormScreen::_repaint() {
  // Both totals show the same formatted text, taken from the current typed lines.
  const QString total = formatMoney(grandTotal());
  if (_grandTotal) _grandTotal->setText(total);
  if (_stickyTotal) _stickyTotal->setText(total);
  if (_stickyLabel) _stickyLabel->setVisible(isAtLeast(this, WindowSize::medium));
  _repaintHeading(_number->text(), _orderId.has_value());
}

std::optional<QString> PurchaseOrderFormScreen::blockedReason() const {
  return _blockedFor(QString::fromLatin1(kOrders), _orderId, QStringLiteral("purchase-orders"));
}

void PurchaseOrderFormScreen::_showNotice() {
  // Shown only for a prefilled form; _sourceNumber is set by _prefillFromRequisition.
  if (!_sourceNumber) return;
  auto *notice = new detail::Notice(_state.bilingual(PurchaseOrderText::prefilledFrom) + u' ' +
                                        *_sourceNumber + QStringLiteral(" — ") +
                                        _state.bilingual(PurchaseOrderText::markedOnSave),
                                    _noticeHolder);
  _noticeHolder->layout()->addWidget(notice);
  _noticeHolder->show();
}

// Suppliers, items and methods load in that order before the order or requisition, because the
// requisition prefill reads unit costs from _items. An exception at any step, including inside
// _loadOrder, becomes the failure text, and _loadFailed, the notice and _loaded still run
// afterwards.
QCoro::Task<> PurchaseOrderFormScreen::_load() {
  QPointer<PurchaseOrderFormScreen> self(this);
  AppState &state = _state;
  QString failure;
  try {
    const Json suppliers =
        co_await purchasingRows(state, QStringLiteral("/api/tenant/suppliers"), true);
    if (!self) co_return;
    _suppliers.clear();
    for (const Json &row : suppliers) _suppliers.push_back(Lookup::fromJson(row));
    const Json items =
        co_await purchasingRows(state, QStringLiteral("/api/tenant/inventory-items"), true);
    if (!self) co_return;
    _items.clear();
    for (const Json &row : items) _items.push_back(Lookup::fromJson(row));
    const Json methods =
        co_await purchasingRows(state, QStringLiteral("/api/tenant/payment-methods"), true);
    if (!self) co_return;
    _methods.clear();
    for (const Json &row : methods) _methods.push_back(Lookup::fromJson(row));
    // An order id wins over a requisition, although the constructor already clears the requisition
    // when an order id is given.
    if (_orderId)
      co_await _loadOrder();
    else if (_sourceRequisitionId)
      co_await _prefillFromRequisition();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  _loadFailed(failure, _orderId.has_value());
  _showNotice();
  _loaded();
}

QCoro::Task<> PurchaseOrderFormScreen::_loadOrder() {
  QPointer<PurchaseOrderFormScreen> self(this);
  const qint64 id = *_orderId;
  const QString idText = QString::number(id);
  const detail::PurchasingDocumentRead read = co_await _readDocument(
      QStringLiteral("purchase-order-") + idText, QString::fromLatin1(kOrders) + u'/' + idText,
      QStringLiteral("/api/tenant/purchase-order-items"));
  if (!self) co_return;
  const Json &record = read.record;
  const Json &rows = read.lines;
  const PurchaseOrder order = PurchaseOrder::fromJson(record);
  _number->setText(order.orderNumber.isEmpty() ? newPurchaseOrderNumber() : order.orderNumber);
  _paid->setText(formatFieldNumber(order.paidAmount));
  _notes->setPlainText(order.notes.value_or(QString()));
  _supplierId = order.supplierId ? QString::number(*order.supplierId) : QString();
  _paymentMethodId =
      order.paymentMethodId ? QString::number(*order.paymentMethodId) : QStringLiteral("none");
  _orderDate = order.orderDate.isEmpty() ? isoDate() : order.orderDate;
  _status = order.status;
  _paymentStatus = order.paymentStatus;
  // The server's raw paid amount and payment status at open time; _save compares the fresh record
  // against these to find payment changes made on the server.
  _openedPayment = Json{{"paidAmount", jsonAt(record, "paidAmount")},
                        {"paymentStatus", jsonAt(record, "paymentStatus")}};
  // Holds the formatted paid text so _save can tell whether the user edited it.
  _openedPaidText = _paid->text();
  std::vector<PurchaseOrderItem> kept;
  for (const Json &row : rows) {
    PurchaseOrderItem item = PurchaseOrderItem::fromJson(row);
    // Rows from the items endpoint are kept only when they belong to this order.
    if (item.purchaseOrderId == id) kept.push_back(item);
  }
  QList<qint64> existing;
  for (const PurchaseOrderItem &item : kept) existing << item.id;
  // Set before the empty check, so an order with no lines leaves existingIds empty.
  _memo->existingIds = existing;
  // With no stored lines, the blank line added by the constructor remains.
  if (kept.empty()) co_return;
  releaseLines(_lines);
  for (const PurchaseOrderItem &item : kept)
    _addLine(item.id, QString::number(item.inventoryItemId), formatFieldNumber(item.quantity),
             formatFieldNumber(item.unitPrice));
}

QCoro::Task<> PurchaseOrderFormScreen::_prefillFromRequisition() {
  QPointer<PurchaseOrderFormScreen> self(this);
  AppState &state = _state;
  const qint64 id = *_sourceRequisitionId;
  const QString idText = QString::number(id);
  const Json answer =
      co_await state.cachedRead(QStringLiteral("requisition-") + idText,
                                QStringLiteral("/api/tenant/requisitions/") + idText);
  if (!self) co_return;
  const Json rows =
      co_await purchasingRows(state, QStringLiteral("/api/tenant/requisition-items"), true);
  if (!self) co_return;
  const Requisition requisition = Requisition::fromJson(detail::purchasingRecordOf(answer));
  std::vector<RequisitionItem> kept;
  for (const Json &row : rows) {
    RequisitionItem item = RequisitionItem::fromJson(row);
    if (item.requisitionId == id) kept.push_back(item);
  }
  // A requisition without a number is named by id, for example "#42".
  _sourceNumber =
      requisition.requisitionNumber.isEmpty() ? u'#' + idText : requisition.requisitionNumber;
  // In English whatever the language.
  if (_notes->toPlainText().isEmpty())
    _notes->setPlainText(QStringLiteral("Requisition ") + *_sourceNumber);
  if (kept.empty()) co_return;
  // Unit prices come from each item's current unit cost, and an item missing from _items gets 0;
  // the lines carry no id, so they are new lines.
  QHash<qint64, double> costs;
  for (const Lookup &item : _items) costs.insert(item.id, item.unitCost);
  releaseLines(_lines);
  for (const RequisitionItem &item : kept)
    _addLine(std::nullopt, QString::number(item.inventoryItemId), formatFieldNumber(item.quantity),
             formatFieldNumber(costs.value(item.inventoryItemId, 0.0)));
}

QCoro::Task<> PurchaseOrderFormScreen::_save() {
  // Nothing is sent while a save or load is running or the page is blocked; a missing supplier or
  // a quantity, price or paid amount that cannot be read stops the save with a snack.
  if (_saving || _loading || blockedReason()) co_return;
  if (_supplierId.isEmpty()) {
    showSnack(this, _state.bilingual(PurchaseOrderText::supplier) + u' ' +
                        _state.bilingual(PurchaseOrderText::isRequired));
    co_return;
  }
  const QList<PurchaseOrderLine> typed = _typedLines();
  if (!std::all_of(typed.begin(), typed.end(), purchaseOrderLineReadable) ||
      !typedLineAmount(_paid->text())) {
    showSnack(this, _state.bilingual(PurchaseOrderText::numbersInvalid));
    co_return;
  }
  QPointer<PurchaseOrderFormScreen> self(this);
  AppState &state = _state;
  DocumentSaveRequest request;
  request.kind = &purchaseOrderDocument();
  request.documentId = _orderId;
  request.numberText = _number->text();
  request.header = buildPurchaseOrderPayload(request.numberText, _supplierId, _paymentMethodId,
                                             _orderDate, grandTotal(), _paid->text(), _status,
                                             _paymentStatus, _notes->toPlainText());
  if (_orderId) {
    // A payment recorded meanwhile stays: an untouched payment is the server's now, and one the
    // user changed while the server's changed too is reported instead of overwritten.
    const bool paymentEdited = _paid->text() != _openedPaidText ||
                               _paymentStatus != jsonText(jsonAt(_openedPayment, "paymentStatus"));
    const QStringList payment{QStringLiteral("paidAmount"), QStringLiteral("paymentStatus")};
    Json fresh;
    QString failure;
    try {
      fresh = co_await readFreshRecord(state, QString::fromLatin1(kOrders) + u'/' +
                                                  QString::number(*_orderId));
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (!self) co_return;
    if (!failure.isNull()) {
      showSnack(this, errorSnackText(state, failure));
      co_return;
    }
    // Untouched payment fields are taken from the server; edited ones are checked instead. For
    // example, opened at paid 500 and now 800 on the server: if the user left the field alone, 800
    // is sent; if the user typed 600, changedOnServer is set and nothing is saved.
    FreshBody freshened = freshenBody(_openedPayment, fresh, std::move(request.header),
                                      paymentEdited ? QStringList() : payment,
                                      paymentEdited ? payment : QStringList());
    if (!freshened.changedOnServer.isEmpty()) {
      showSnack(this, changedOnServerText(state));
      co_return;
    }
    request.header = std::move(freshened.body);
  }
  QList<int> keptIndex;
  // keptLines fills keptIndex, which goes with _lines to _sendDocument; the lineBody index refers
  // to the kept list, captured by value.
  const QList<PurchaseOrderLine> lines = detail::keptLines<PurchaseOrderLine>(
      _lines, request, keptIndex,
      [](const detail::PoLineFields &line, const QString &quantity, const QString &price) {
        return PurchaseOrderLine{line.id, line.inventoryItemId, quantity, price};
      });
  request.lineBody = [lines](qint64 headerId, int index) {
    return buildPurchaseOrderLinePayload(headerId, lines[index]);
  };
  // The lambdas capture the state's address, not the page, so they never reach through a page that
  // may have gone.
  AppState *statePtr = &state;
  if (!_orderId) {
    // Only a new order converts its source requisition, once its lines are written, using the new
    // order id.
    if (const auto requisitionId = _sourceRequisitionId)
      request.afterLines = [statePtr, requisitionId](qint64 orderId) {
        return convertRequisition(*statePtr, *requisitionId, orderId);
      };
    // After a new order is created, the page is replaced by the detail screen for that order's id.
    request.replacement = [statePtr](qint64 orderId) -> QWidget * {
      return new PurchaseOrderDetailScreen(*statePtr, orderId);
    };
  }
  co_await _sendDocument(std::move(request), _lines, std::move(keptIndex));
}

} // namespace kordal

#include "moc_purchase_order_form.cpp"
