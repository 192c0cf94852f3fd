/*
 * Runs the edit form shared by wastage and production stock documents; the two screens at the end
 * differ only in the Kind they pass, which sets the API paths, cache key, object-name prefix and
 * whether the document is a wastage. The constructor creates the number and notes fields and one
 * blank line, lays out the page, then starts _load. _load reads the inventory items and, for an
 * existing document, its header and lines. Line editors live in _lines: choosing an item rebuilds
 * the cards, while typing in a production line only repaints totals. _save checks the typed
 * numbers, builds the header and per-line payloads and hands them, with _lines, to _sendDocument.
 */
#include "features/inventory/stock_documents_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "core/typed_number.h"
#include "data/export_files.h"
#include "features/inventory/inventory_catalog_screens.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchasing_form_kit.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// An empty id never matches, so a line with no item chosen finds nothing. Otherwise the item's
// numeric id is printed in decimal and compared, e.g. id 42 matches "42" but not "042".
bool sameItem(const InventoryItem &item, const QString &id) {
  return !id.isEmpty() && QString::number(item.id) == id;
}

// Linear scan that returns the first match or nullptr; the pointer points into the vector and is
// only valid until that vector changes, as _load does when it clears _items.
const InventoryItem *findItem(const std::vector<InventoryItem> &items, const QString &id) {
  for (const InventoryItem &item : items)
    if (sameItem(item, id)) return &item;
  return nullptr;
}

// Keeps the given order. reasons picks the wastage-reason labels, otherwise the stock-status
// labels; each option shows the bilingual label but carries the raw value, which is what the
// callbacks store and the save sends.
QList<FormSelectOption> statusOptions(AppState &state, const QStringList &values, bool reasons) {
  QList<FormSelectOption> options;
  for (const QString &value : values) {
    const OrderLabel label = reasons ? wastageReasonLabel(value) : stockStatusLabel(value);
    options << FormSelectOption{state.bilingual(label.en, label.bn), value};
  }
  return options;
}

// Plain-text format so item names or totals containing markup characters show literally; the
// optional key becomes the object name that later lookups such as findChild use.
QLabel *plainLabel(const QString &text, const QString &key = {}) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

} // namespace

namespace detail {

// Order matters: the number, notes, date and first line must exist before _build lays them out,
// and the load starts last so its results land on a finished page.
StockDocumentForm::StockDocumentForm(AppState &state, std::optional<qint64> documentId, Kind kind,
                                     QWidget *parent)
    : PurchasingFormPage(state, QString::fromLatin1(kind.keyPrefix) + QStringLiteral("-load-error"),
                         parent),
      _documentId(documentId), _kind(kind) {
  const QString prefix = QString::fromLatin1(_kind.keyPrefix);
  setObjectName(prefix + QStringLiteral("-form-screen"));
  // Both new and existing documents start with a freshly generated number; _fillHeader replaces it
  // when the loaded document has its own.
  _number = new QLineEdit(_kind.wastage ? newWastageNumber() : newProductionNumber(), this);
  _number->setObjectName(prefix + QStringLiteral("-number"));
  _notes = new QPlainTextEdit(this);
  _notes->setObjectName(prefix + QStringLiteral("-notes"));
  _notes->setPlaceholderText(state.bilingual(InventoryText::optionalNotes));
  // Notes grow between six and ten text lines plus 16 pixels; at 20-pixel line spacing that is 136
  // to 216 pixels.
  const int lineHeight = _notes->fontMetrics().lineSpacing();
  _notes->setMinimumHeight(lineHeight * 6 + 16);
  _notes->setMaximumHeight(lineHeight * 10 + 16);
  _date = isoDate();
  // One blank line, so a new document opens with a row ready to fill.
  _addLine();
  _build();
  // The heading shows the typed number, so every edit repaints it.
  connect(_number, &QLineEdit::textChanged, this, [this] { _repaint(); });
  // Not awaited: the page appears at once and _load fills it in when its reads finish.
  fireAndForget(_load(), QStringLiteral("Stock document load"));
}

StockDocumentForm::~StockDocumentForm() = default;

void StockDocumentForm::_build() {
  // The error sits on the grid without a gap.
  QWidget *linesHolder = _frameParts(0);
  // Must run before the grid is made, because the grid takes _detailsHolder, which this fills.
  _fillSide();
  auto *grid = new InventoryFormGrid(linesHolder, {_detailsHolder});

  // Only a production has a cost total, so only it gets the footer row; _repaint adds the total
  // badge to this row later.
  if (!_kind.wastage) {
    _footerInfo = new QWidget;
    auto *row = new QHBoxLayout(_footerInfo);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    QLabel *label = plainLabel(_state.bilingual(InventoryText::totalCost),
                               QStringLiteral("prd-grand-total-label"));
    row->addWidget(label);
  }

  const bool editing = _documentId.has_value();
  DocumentScaffold::Fields fields =
      _kind.wastage
          ? _scaffoldFields(editing, InventoryText::editWastage, InventoryText::newWastage,
                            InventoryText::wastages, _number->text())
          : _scaffoldFields(editing, InventoryText::editProduction, InventoryText::newProduction,
                            InventoryText::productions, _number->text());
  fields.icon = _kind.wastage ? KitIcon::bin : KitIcon::kitchen;
  // The save callback can outlive the form, so it holds a guarded pointer and does nothing once
  // the form is destroyed.
  QPointer<StockDocumentForm> self(this);
  fields.onSave = [self] {
    if (self) fireAndForget(self->_save(), QStringLiteral("Stock document save"));
  };
  fields.sections = {_errorHolder, grid};
  fields.footerInfo = _footerInfo;
  _placeScaffold(new DocumentScaffold(_state, std::move(fields)));
}

void StockDocumentForm::_fillSide() {
  // Built once: the load fills its fields.
  if (_detailsPanelShown) return;
  _detailsPanelShown = _detailsPanel();
  _detailsHolder->layout()->addWidget(_detailsPanelShown);
}

// Number, date, reason (wastage only), status and notes; each picker callback writes straight into
// its member, which _save later reads.
QWidget *StockDocumentForm::_detailsPanel() {
  const QString prefix = QString::fromLatin1(_kind.keyPrefix);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(new FieldRow(_state.bilingual(InventoryText::referenceNumber), _number));
  QPointer<StockDocumentForm> self(this);
  std::optional<QDate> last;
  if (_kind.wastage) last = Clock::now().date();
  _dateField = new InventoryDateField(
      _state, prefix + QStringLiteral("-date"),
      _state.bilingual(_kind.wastage ? InventoryText::wastageDate : InventoryText::productionDate),
      _date,
      [self](const QString &day) {
        if (!self) return;
        self->_date = day;
        self->_dateField->setValue(day);
      },
      last);
  column->addWidget(_dateField);
  if (_kind.wastage) {
    auto *reason = new InventoryDropdown(
        QStringLiteral("wst-reason"), _state.bilingual(InventoryText::reason), _reason,
        statusOptions(_state, wastageReasons(), true), [self](const QString &value) {
          if (self) self->_reason = value;
        });
    // Kept so _fillHeader can show the loaded reason after the panel exists.
    _reasonSelect = reason->select();
    column->addWidget(reason);
  }
  auto *status = new InventoryDropdown(
      prefix + QStringLiteral("-status"), _state.bilingual(InventoryText::status), _status,
      statusOptions(_state, _kind.wastage ? wastageStatuses() : productionStatuses(), false),
      [self](const QString &value) {
        if (self) self->_status = value;
      });
  // Kept so _fillHeader can show the loaded status.
  _statusSelect = status->select();
  column->addWidget(status);
  column->addWidget(new FieldRow(_state.bilingual(InventoryText::notes), _notes));
  return new InventoryPanel(_state.bilingual(_kind.wastage ? InventoryText::wastageDetails
                                                           : InventoryText::productionDetails),
                            content);
}

// The editors are owned by the form and start hidden, so they survive card rebuilds; _lineCard
// wraps and shows them in each card it builds. A null second, not merely an empty one, takes the
// kind's default.
void StockDocumentForm::_addLine(std::optional<qint64> id, const QString &inventoryItemId,
                                 const QString &quantity, const QString &second) {
  StockLineFields line;
  line.id = id;
  line.inventoryItemId = inventoryItemId;
  line.quantity = new QLineEdit(quantity, this);
  line.second = new QLineEdit(second.isNull() ? _defaultSecond() : second, this);
  line.quantity->hide();
  line.second->hide();
  // A production line repaints its totals on each keystroke in either field; a wastage's second
  // field is a free-text reason note with no total.
  if (!_kind.wastage) {
    line.second->setPlaceholderText(QString());
    connect(line.quantity, &QLineEdit::textChanged, this, [this] { _repaint(); });
    connect(line.second, &QLineEdit::textChanged, this, [this] { _repaint(); });
  } else {
    line.second->setPlaceholderText(_state.bilingual(InventoryText::reasonNoteHint));
  }
  _lines.push_back(line);
}

void StockDocumentForm::_removeLine(int index) { _dropLine(this, _lines, index); }

void StockDocumentForm::_chooseItem(int index, const QString &itemId) {
  // Out-of-range indexes are ignored.
  if (index < 0 || index >= static_cast<int>(_lines.size())) return;
  StockLineFields &line = _lines[static_cast<size_t>(index)];
  line.inventoryItemId = itemId;
  // Prefills the cost only while it still reads exactly "0", so a cost the user typed is never
  // overwritten; e.g. picking an item with unit cost 12.5 turns "0" into 12.5 in field format.
  if (!_kind.wastage && line.second && line.second->text() == u"0")
    if (const InventoryItem *item = findItem(_items, itemId))
      line.second->setText(formatFieldNumber(item->unitCost));
  // A full rebuild rather than a repaint, because the item's unit changes the quantity label on
  // the card.
  _scheduleRebuild();
}

// Builds one card; callbacks capture the index by value, so a card stays correct only until the
// next rebuild renumbers the lines.
QWidget *StockDocumentForm::_lineCard(int index) {
  const QString prefix = QString::fromLatin1(_kind.keyPrefix);
  const QString position = QString::number(index);
  StockLineFields &line = _lines[static_cast<size_t>(index)];
  QPointer<StockDocumentForm> self(this);
  auto *picker = inventoryItemPicker(
      _state, prefix + QStringLiteral("-item-") + position, _items,
      line.inventoryItemId.isEmpty() ? std::nullopt : std::optional<QString>(line.inventoryItemId),
      [self, index](const QString &value) {
        if (self) self->_chooseItem(index, value);
      });
  QString quantityLabel = _state.bilingual(InventoryText::quantity);
  // Appends the chosen item's unit, e.g. "Quantity (kg)"; an item without a unit gets no suffix.
  if (const InventoryItem *item = findItem(_items, line.inventoryItemId))
    if (!item->unit.isEmpty()) quantityLabel += QStringLiteral(" (") + item->unit + u')';
  auto *quantity = new InventoryNumberField(prefix + QStringLiteral("-qty-") + position,
                                            line.quantity, quantityLabel);
  // The typed text stays whole (commas, Bengali digits); the save reads it by rule.
  quantity->setRule(kTypedQuantity, _state.bilingual(InventoryText::stockQuantityInvalid));
  line.quantity->show();
  std::function<void()> onRemove = [self, index] {
    if (self) self->_removeLine(index);
  };
  const QString removeKey = prefix + QStringLiteral("-remove-") + position;
  // A wastage card holds picker and quantity plus the reason note; a production card holds
  // quantity and unit cost, the picker in a separate group, and a footer with the line total.
  if (_kind.wastage) {
    line.second->setObjectName(QStringLiteral("wst-line-reason-") + position);
    auto *note = new FieldRow(_state.bilingual(InventoryText::reasonNote), line.second);
    line.second->show();
    return inventoryLineCard(_state, index, std::move(onRemove), removeKey, {picker, quantity}, {},
                             {note}, nullptr, this);
  }
  auto *cost =
      new InventoryNumberField(QStringLiteral("prd-cost-") + position, line.second,
                               _state.bilingual(InventoryText::unitCost), QStringLiteral("৳"));
  cost->setRule(kTypedMoney, _state.bilingual(InventoryText::unitCostInvalid));
  line.second->show();
  auto *footer = new QWidget;
  auto *row = new QHBoxLayout(footer);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(plainLabel(_state.bilingual(InventoryText::totalCost)));
  row->addStretch(1);
  line.total = plainLabel(QString(), QStringLiteral("prd-line-total-") + position);
  setKitFont(line.total, TextSize::bodyMedium, 700);
  row->addWidget(line.total);
  return inventoryLineCard(_state, index, std::move(onRemove), removeKey, {quantity, cost},
                           {picker}, {}, footer, this);
}

// Rebuilds every card from _lines, then for a production adds the closing total row. _closingTotal
// is recreated each time, so the closing _repaint is what fills it.
void StockDocumentForm::_rebuildLines() {
  QVBoxLayout *column =
      _lineRows(this, _lines, QString::fromLatin1(_kind.keyPrefix) + QStringLiteral("-add-line"),
                [this](int index) { return _lineCard(index); });
  column->setSpacing(Spacing::md);
  if (!_kind.wastage) {
    column->addWidget(new Divider(Qt::Horizontal));
    auto *row = new QHBoxLayout;
    QLabel *label = plainLabel(_state.bilingual(InventoryText::totalCost));
    setKitFont(label, TextSize::bodyMedium, 700);
    row->addWidget(label);
    row->addStretch(1);
    _closingTotal = plainLabel(QString(), QStringLiteral("prd-closing-total"));
    setKitFont(_closingTotal, TextSize::titleLarge, 700);
    setInk(_closingTotal, ColorRole::primary);
    row->addWidget(_closingTotal);
    column->addLayout(row);
  }
  _placeLines(_state.bilingual(_kind.wastage ? InventoryText::wastageItems
                                             : InventoryText::productionItems));
  _repaint();
}

double StockDocumentForm::_productionTotal() const {
  long long paisa = 0;
  for (const StockLineFields &line : _lines)
    if (line.quantity && line.second && lineIsComplete(line.inventoryItemId, line.quantity->text()))
      paisa += paisaOf(stockLineTotal(line.quantity->text(), line.second->text()));
  return static_cast<double>(paisa) / 100;
}

// A wastage only refreshes the heading. A production refreshes each line total, then the closing
// total, then the footer badge.
void StockDocumentForm::_repaint() {
  _repaintHeading(_number->text(), _documentId.has_value());
  if (_kind.wastage) return;
  for (const StockLineFields &line : _lines)
    if (line.total && line.quantity && line.second)
      line.total->setText(formatMoney(stockLineTotal(line.quantity->text(), line.second->text())));
  const QString total = formatMoney(_productionTotal());
  if (_closingTotal) _closingTotal->setText(total);
  if (_footerInfo) {
    // The footer label shows only at medium window size or wider; narrower windows show just the
    // badge.
    const bool labelled = isAtLeast(this, WindowSize::medium);
    if (auto *label = _footerInfo->findChild<QLabel *>(QStringLiteral("prd-grand-total-label")))
      label->setVisible(labelled);
    // The badge is replaced rather than relabelled, and only when its text differs, so keystrokes
    // that leave the total unchanged keep the same widget.
    auto *badge = qobject_cast<StatusBadge *>(_footerTotal.data());
    if (!badge || badge->label() != total) {
      delete _footerTotal;
      auto *fresh = new StatusBadge(total, StatusTone::primary, BadgeSize::md, false, _footerInfo);
      fresh->setObjectName(QStringLiteral("prd-grand-total"));
      _footerInfo->layout()->addWidget(fresh);
      fresh->show();
      _footerTotal = fresh;
    }
  }
}

// Editing checks PUT on collection/id with inventory.edit; a new document checks POST on the
// collection with inventory.create, e.g. wastage 7 checks PUT /api/tenant/wastages/7.
std::optional<QString> StockDocumentForm::blockedReason() const {
  const QString collection = QString::fromLatin1(_kind.headerPath);
  return _blockedBy(_documentId
                        ? inventoryWriteBlock(_state, QStringLiteral("PUT"),
                                              collection + u'/' + QString::number(*_documentId),
                                              QStringLiteral("inventory.edit"))
                        : inventoryWriteBlock(_state, QStringLiteral("POST"), collection,
                                              QStringLiteral("inventory.create")));
}

// Reads the items, then the document when editing, then calls _loaded; every await is followed by
// a guard check because the form can be destroyed while waiting.
QCoro::Task<> StockDocumentForm::_load() {
  QPointer<StockDocumentForm> self(this);
  AppState &state = _state;
  const bool wastage = _kind.wastage;
  bool itemsFailed = false;
  Json rows;
  try {
    // A wastage prices its lines from these items, so it must see their failure.
    rows = co_await inventoryRows(state, QStringLiteral("/api/tenant/inventory-items"), !wastage);
  } catch (...) {
    // A failed read leaves rows empty, so the form still opens, only with no items to pick.
    itemsFailed = true;
  }
  if (!self) co_return;
  _items.clear();
  for (const Json &row : rows) _items.push_back(InventoryItem::fromJson(row));
  // For a wastage, having no items means lines cannot be priced, so the load is marked incomplete.
  if (wastage && (itemsFailed || _items.empty())) _loadIncomplete = true;
  if (_documentId) {
    co_await _loadDocument();
    if (!self) co_return;
  }
  // Runs even when _loadDocument returned early, since only the form's survival is checked here.
  _loaded();
}

// Reads the header through the cached read, then all lines of this kind, keeping only those whose
// parent id equals this document's id.
QCoro::Task<> StockDocumentForm::_loadDocument() {
  QPointer<StockDocumentForm> self(this);
  AppState &state = _state;
  const qint64 id = *_documentId;
  const QString idText = QString::number(id);
  const QString headerPath = QString::fromLatin1(_kind.headerPath) + u'/' + idText;
  const QString cacheKey = QString::fromLatin1(_kind.cacheKey) + idText;
  const QString itemsPath = QString::fromLatin1(_kind.itemsPath);
  QString failure;
  Json answer;
  try {
    answer = co_await state.cachedRead(cacheKey, headerPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  // A read error ends the load through _loadFailed; the other gaps below only mark the load
  // incomplete.
  if (!failure.isNull()) {
    _loadFailed(failure, true);
    co_return;
  }
  const Json document = detail::purchasingRecordOf(answer);
  // Nothing read (offline without a copy): saving would overwrite it with the initial values.
  if (answer.is_null() || document.empty()) {
    _loadIncomplete = true;
    co_return;
  }
  bool linesFailed = false;
  Json lineRows;
  try {
    lineRows = co_await inventoryRows(state, itemsPath);
  } catch (...) {
    linesFailed = true;
  }
  if (!self) co_return;
  // The header is filled even when the lines failed, so what was read still shows.
  _fillHeader(document);
  if (linesFailed) {
    _loadIncomplete = true;
    co_return;
  }
  std::vector<StockLineFields> kept;
  QList<qint64> existing;
  struct Loaded {
    qint64 id;
    qint64 item;
    double quantity;
    QString second;
  };
  std::vector<Loaded> loaded;
  for (const Json &row : lineRows) {
    if (_kind.wastage) {
      const WastageItem line = WastageItem::fromJson(row);
      if (line.wastageId != id) continue;
      // A wastage's note defaults to empty; a production carries its unit cost as text in the
      // second field.
      loaded.push_back({line.id, line.inventoryItemId, line.quantity, line.notes.value_or("")});
    } else {
      const ProductionItem line = ProductionItem::fromJson(row);
      if (line.productionId != id) continue;
      loaded.push_back(
          {line.id, line.inventoryItemId, line.quantity, formatFieldNumber(line.unitCost)});
    }
  }
  // The stored line ids go into the memo before the empty check, so an empty list is recorded as
  // well.
  for (const Loaded &line : loaded) existing << line.id;
  _memo->existingIds = existing;
  // With no stored lines the blank starting line stays.
  if (loaded.empty()) co_return;
  // Otherwise the blank line is released and one line per stored row is added, in the server's
  // order.
  releaseLines(_lines);
  for (const Loaded &line : loaded)
    _addLine(line.id, QString::number(line.item), formatFieldNumber(line.quantity), line.second);
}

// Empty loaded values fall back to defaults: a new number, today's date, status "draft" and, for a
// wastage, reason "expired".
void StockDocumentForm::_fillHeader(const Json &document) {
  QString number, date, status;
  std::optional<QString> notes;
  if (_kind.wastage) {
    const Wastage wastage = Wastage::fromJson(document);
    number = wastage.wastageNumber;
    date = wastage.wastageDate;
    status = wastage.status;
    notes = wastage.notes;
    _reason =
        wastage.reason && !wastage.reason->isEmpty() ? *wastage.reason : QStringLiteral("expired");
    if (_reasonSelect) _reasonSelect->setValue(_reason);
  } else {
    const Production production = Production::fromJson(document);
    number = production.productionNumber;
    date = production.productionDate;
    status = production.status;
    notes = production.notes;
  }
  _number->setText(number.isEmpty() ? (_kind.wastage ? newWastageNumber() : newProductionNumber())
                                    : number);
  _date = date.isEmpty() ? isoDate() : date;
  _dateField->setValue(_date);
  _status = status.isEmpty() ? QStringLiteral("draft") : status;
  _statusSelect->setValue(_status);
  _notes->setPlainText(notes.value_or(QString()));
}

// Does nothing while saving, loading or blocked. Lines without an item are skipped; any other line
// whose quantity, or for a production unit cost, cannot be read stops the save with a message.
QCoro::Task<> StockDocumentForm::_save() {
  if (_saving || _loading || blockedReason()) co_return;
  AppState &state = _state;
  const bool wastage = _kind.wastage;
  for (const StockLineFields &line : _lines) {
    if (line.inventoryItemId.isEmpty()) continue;
    const bool readable =
        typedLineQuantity(line.quantity ? line.quantity->text() : QString()).has_value() &&
        (wastage || typedLineAmount(line.second ? line.second->text() : QString()).has_value());
    if (!readable) {
      showSnack(this, state.bilingual(InventoryText::lineNumbersInvalid));
      co_return;
    }
  }
  DocumentSaveRequest request;
  request.kind = wastage ? &wastageDocument() : &productionDocument();
  request.documentId = _documentId;
  request.numberText = _number->text();
  const QString notes = _notes->toPlainText();
  request.header = wastage ? buildWastagePayload(request.numberText, _date, _reason, _status, notes)
                           : buildProductionPayload(request.numberText, _date, _status, notes);
  // Filled by keptLines alongside the request and passed on to _sendDocument together with _lines.
  QList<int> keptIndex;
  if (wastage) {
    QList<double> unitCosts;
    const std::vector<InventoryItem> &items = _items;
    const QList<WastageLine> lines = keptLines<WastageLine>(
        _lines, request, keptIndex,
        [&](const StockLineFields &line, const QString &quantity, const QString &note) {
          // Every save prices the line again from the loaded items; an unknown item costs 0.
          const InventoryItem *item = findItem(items, line.inventoryItemId);
          unitCosts << (item ? item->unitCost : 0.0);
          return WastageLine{line.id, line.inventoryItemId, quantity, note};
        });
    // The builder captures copies of the kept lines and their costs, so it does not depend on the
    // form's state when _sendDocument calls it; index selects a kept line, e.g. 0 is the first
    // line that was kept.
    request.lineBody = [lines, unitCosts](qint64 headerId, int index) {
      return buildWastageLinePayload(headerId, lines[index], unitCosts[index]);
    };
  } else {
    const QList<ProductionLine> lines = keptLines<ProductionLine>(
        _lines, request, keptIndex,
        [](const StockLineFields &line, const QString &quantity, const QString &cost) {
          return ProductionLine{line.id, line.inventoryItemId, quantity, cost};
        });
    request.lineBody = [lines](qint64 headerId, int index) {
      return buildProductionLinePayload(headerId, lines[index]);
    };
  }
  co_await _sendDocument(std::move(request), _lines, std::move(keptIndex));
}

} // namespace detail

// Fixes the wastage settings of the shared form; the production screen below differs only in these
// values.
WastageFormScreen::WastageFormScreen(AppState &state, std::optional<qint64> documentId,
                                     QWidget *parent)
    : detail::StockDocumentForm(state, documentId,
                                Kind{true, "/api/tenant/wastages", "/api/tenant/wastage-items",
                                     "wst", "wastage-", "wastage-items"},
                                parent) {}

ProductionFormScreen::ProductionFormScreen(AppState &state, std::optional<qint64> documentId,
                                           QWidget *parent)
    : detail::StockDocumentForm(state, documentId,
                                Kind{false, "/api/tenant/productions",
                                     "/api/tenant/production-items", "prd", "production-",
                                     "production-items"},
                                parent) {}

} // namespace kordal
