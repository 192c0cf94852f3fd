#include "features/inventory/requisition_form.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchase_order_texts.h"
#include "features/inventory/requisition_texts.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

constexpr const char *kRequisitions = "/api/tenant/requisitions";

// The body of a record, bare or under "data".
Json recordOf(const Json &answer) {
  const Json data = jsonAt(jsonMap(answer), "data");
  return data.is_object() ? data : jsonMap(answer);
}

} // namespace

RequisitionFormScreen::RequisitionFormScreen(AppState &state, std::optional<qint64> requisitionId,
                                             QWidget *parent)
    : QWidget(parent), _state(state), _requisitionId(requisitionId) {
  setObjectName(QStringLiteral("req-form-screen"));
  _number = new QLineEdit(newRequisitionNumber(), this);
  _number->setObjectName(QStringLiteral("req-number"));
  _notes = new QPlainTextEdit(this);
  _notes->setObjectName(QStringLiteral("req-notes"));
  _notes->setPlaceholderText(state.bilingual(RequisitionText::notesHint));
  _notes->setMaximumHeight(_notes->fontMetrics().lineSpacing() * 3 + 16);
  _date = isoDate();
  _addLine();
  _build();
  fireAndForget(_load(), QStringLiteral("Requisition load"));
}

RequisitionFormScreen::~RequisitionFormScreen() = default;

QString RequisitionFormScreen::notes() const { return _notes->toPlainText(); }

void RequisitionFormScreen::_build() {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _errorHolder = new QWidget;
  auto *errorColumn = new QVBoxLayout(_errorHolder);
  errorColumn->setContentsMargins(0, 0, 0, Spacing::lg);
  _errorHolder->hide();
  auto *linesHolder = new QWidget;
  _linesColumn = new QVBoxLayout(linesHolder);
  _linesColumn->setContentsMargins(0, 0, 0, 0);
  _detailsHolder = new QWidget;
  (new QVBoxLayout(_detailsHolder))->setContentsMargins(0, 0, 0, 0);
  auto *grid = new detail::FormGrid(linesHolder, {_detailsHolder});
  _fillSide();

  DocumentScaffold::Fields fields;
  const bool editing = _requisitionId.has_value();
  fields.title = _state.bilingual(editing ? RequisitionText::editRequisition
                                          : RequisitionText::newRequisition);
  fields.icon = KitIcon::inventory;
  fields.listLabel = _state.bilingual(RequisitionText::requisitions);
  fields.subtitle = _number->text();
  fields.currentLabel = editing ? _number->text() : _state.bilingual(PurchaseOrderText::create);
  fields.loading = true;
  QPointer<RequisitionFormScreen> self(this);
  fields.onSave = [self] {
    if (self) fireAndForget(self->_save(), QStringLiteral("Requisition save"));
  };
  fields.sections = {_errorHolder, grid};
  _scaffold = detail::documentScaffold(_state, std::move(fields));
  outer->addWidget(_scaffold);
  _rebuildLines();
}

void RequisitionFormScreen::_fillSide() {
  // The edits belong to the page: take them out of the old panel before it goes.
  _number->setParent(this);
  _notes->setParent(this);
  delete _detailsPanelShown;
  _detailsPanelShown = _detailsPanel();
  _detailsHolder->layout()->addWidget(_detailsPanelShown);
  _number->show();
  _notes->show();
}

QWidget *RequisitionFormScreen::_detailsPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(new FieldRow(_state.bilingual(RequisitionText::numberLabel), _number));
  QPointer<RequisitionFormScreen> self(this);
  column->addWidget(new detail::DateField(_state.bilingual(RequisitionText::date), _date,
                                          [self](const QString &day) {
                                            if (self) self->_date = day;
                                          }));
  column->addWidget(new FieldRow(_state.bilingual(RequisitionText::notes), _notes));
  return new detail::Panel(_state.bilingual(RequisitionText::details), content);
}

void RequisitionFormScreen::_addLine(std::optional<qint64> id, const QString &inventoryItemId,
                                     const QString &quantity, const QString &notes) {
  detail::ReqLineFields line;
  line.id = id;
  line.inventoryItemId = inventoryItemId;
  line.quantity = new QLineEdit(quantity, this);
  line.notes = new QLineEdit(notes, this);
  line.quantity->hide();
  line.notes->hide();
  _lines.push_back(line);
}

void RequisitionFormScreen::_releaseLines() {
  for (detail::ReqLineFields &line : _lines) {
    delete line.quantity;
    delete line.notes;
  }
  _lines.clear();
}

void RequisitionFormScreen::_removeLine(int index) {
  if (index < 0 || index >= static_cast<int>(_lines.size())) return;
  detail::ReqLineFields &line = _lines[static_cast<size_t>(index)];
  if (line.quantity) line.quantity->deleteLater();
  if (line.notes) line.notes->deleteLater();
  _lines.erase(_lines.begin() + index);
  if (_lines.empty()) _addLine();
  _scheduleRebuild();
}

void RequisitionFormScreen::_pickItem(int index, const QString &itemId) {
  if (index < 0 || index >= static_cast<int>(_lines.size())) return;
  _lines[static_cast<size_t>(index)].inventoryItemId = itemId;
  _scheduleRebuild();
}

void RequisitionFormScreen::_scheduleRebuild() {
  if (_rebuildPending) return;
  _rebuildPending = true;
  // The picker or button that asked is deleted by the rebuild, so it runs after its signal.
  QMetaObject::invokeMethod(
      this,
      [this] {
        _rebuildPending = false;
        _rebuildLines();
      },
      Qt::QueuedConnection);
}

void RequisitionFormScreen::_rebuildLines() {
  for (detail::ReqLineFields &line : _lines) {
    if (line.quantity) line.quantity->setParent(this);
    if (line.notes) line.notes->setParent(this);
  }
  delete _linesPanel;
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QPointer<RequisitionFormScreen> self(this);
  for (int i = 0; i < static_cast<int>(_lines.size()); ++i) {
    const detail::ReqLineFields &line = _lines[static_cast<size_t>(i)];
    line.quantity->show();
    line.notes->show();
    column->addWidget(new detail::ReqLineEditor(
        _state, i, line, _items,
        [self, i](const QString &value) {
          if (self) self->_pickItem(i, value);
        },
        [self, i] {
          if (self) self->_removeLine(i);
        }));
  }
  auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                              _state.bilingual(PurchaseOrderText::addItem));
  add->setObjectName(QStringLiteral("req-add-line"));
  setButtonKind(add, ButtonKind::outlined);
  connect(add, &QPushButton::clicked, content, [self] {
    if (!self) return;
    self->_addLine();
    self->_scheduleRebuild();
  });
  column->addWidget(add, 0, Qt::AlignLeft);
  _linesPanel = new detail::Panel(_state.bilingual(PurchaseOrderText::lineItems), content);
  _linesColumn->addWidget(_linesPanel);
  _repaint();
}

void RequisitionFormScreen::_repaint() {
  if (!_scaffold) return;
  const QString number = _number->text();
  _scaffold->setHeading(number,
                        _requisitionId ? number : _state.bilingual(PurchaseOrderText::create));
  _scaffold->setBlockedReason(blockedReason());
}

std::optional<QString> RequisitionFormScreen::blockedReason() const {
  const QString collection = QString::fromLatin1(kRequisitions);
  const auto write =
      _requisitionId ? purchasingWriteBlock(_state, QStringLiteral("PUT"),
                                            collection + u'/' + QString::number(*_requisitionId),
                                            QStringLiteral("requisitions.edit"))
                     : purchasingWriteBlock(_state, QStringLiteral("POST"), collection,
                                            QStringLiteral("requisitions.create"));
  if (write) return write;
  if (_loadIncomplete) return _state.bilingual(InventoryText::loadIncomplete);
  return std::nullopt;
}

void RequisitionFormScreen::_setSaving(bool saving) {
  _saving = saving;
  _scaffold->setSaving(saving);
}

void RequisitionFormScreen::_showError(const QString &text) {
  _error = text;
  auto *panel = new DataError(_state, text, {}, _errorHolder);
  panel->setObjectName(QStringLiteral("req-load-error"));
  _errorHolder->layout()->addWidget(panel);
  _errorHolder->show();
}

QCoro::Task<> RequisitionFormScreen::_load() {
  QPointer<RequisitionFormScreen> self(this);
  AppState &state = _state;
  QString failure;
  try {
    const Json items =
        co_await purchasingRows(state, QStringLiteral("/api/tenant/inventory-items"), true);
    if (!self) co_return;
    _items.clear();
    for (const Json &row : items) _items.push_back(Lookup::fromJson(row));
    if (_requisitionId) co_await _loadRequisition();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (!failure.isNull()) {
    _showError(failure);
    // Saving would overwrite the requisition with what the page could not read.
    if (_requisitionId) _loadIncomplete = true;
  }
  _loading = false;
  _fillSide();
  _scaffold->setLoading(false);
  _rebuildLines();
}

QCoro::Task<> RequisitionFormScreen::_loadRequisition() {
  QPointer<RequisitionFormScreen> self(this);
  AppState &state = _state;
  const qint64 id = *_requisitionId;
  const QString idText = QString::number(id);
  const Json answer = co_await state.cachedRead(QStringLiteral("requisition-") + idText,
                                                QString::fromLatin1(kRequisitions) + u'/' + idText);
  if (!self) co_return;
  const Json record = recordOf(answer);
  // Nothing read (offline without a copy): saving would overwrite it with the initial values.
  if (answer.is_null() || record.empty()) _loadIncomplete = true;
  bool linesFailed = false;
  Json rows;
  try {
    rows = co_await purchasingRows(state, QStringLiteral("/api/tenant/requisition-items"));
  } catch (...) {
    linesFailed = true;
  }
  if (!self) co_return;
  if (linesFailed) _loadIncomplete = true;
  const Requisition requisition = Requisition::fromJson(record);
  _number->setText(requisition.requisitionNumber.isEmpty() ? newRequisitionNumber()
                                                           : requisition.requisitionNumber);
  _notes->setPlainText(requisition.notes.value_or(QString()));
  _date = requisition.requisitionDate.isEmpty() ? isoDate() : requisition.requisitionDate;
  std::vector<RequisitionItem> kept;
  for (const Json &row : rows) {
    RequisitionItem item = RequisitionItem::fromJson(row);
    if (item.requisitionId == id) kept.push_back(item);
  }
  QList<qint64> existing;
  for (const RequisitionItem &item : kept) existing << item.id;
  _memo->existingIds = existing;
  if (kept.empty()) co_return;
  _releaseLines();
  for (const RequisitionItem &item : kept)
    _addLine(item.id, QString::number(item.inventoryItemId), formatFieldNumber(item.quantity),
             item.notes.value_or(QString()));
}

QCoro::Task<> RequisitionFormScreen::_save() {
  if (_saving || _loading || blockedReason()) co_return;
  for (const detail::ReqLineFields &line : _lines) {
    if (line.inventoryItemId.isEmpty()) continue;
    if (!typedLineQuantity(line.quantity ? line.quantity->text() : QString())) {
      showSnack(this, _state.bilingual(InventoryText::lineNumbersInvalid));
      co_return;
    }
  }
  QPointer<RequisitionFormScreen> self(this);
  AppState &state = _state;
  DocumentSaveRequest request;
  request.kind = &requisitionDocument();
  request.documentId = _requisitionId;
  request.numberText = _number->text();
  std::optional<std::optional<qint64>> requester;
  if (!_requisitionId) {
    const auto session = state.session();
    requester = session ? std::optional<qint64>(session->user.id) : std::nullopt;
  }
  request.header =
      buildRequisitionPayload(request.numberText, _date, _notes->toPlainText(), requester);
  QList<int> keptIndex;
  QList<RequisitionLine> lines;
  for (int i = 0; i < static_cast<int>(_lines.size()); ++i) {
    const detail::ReqLineFields &line = _lines[static_cast<size_t>(i)];
    const QString quantity = line.quantity ? line.quantity->text() : QString();
    const QString note = line.notes ? line.notes->text() : QString();
    if (!lineIsComplete(line.inventoryItemId, quantity)) continue;
    keptIndex << i;
    request.lineIds << line.id;
    lines << RequisitionLine{line.id, line.inventoryItemId, quantity, note};
  }
  request.lineBody = [lines](qint64 headerId, int index) {
    return buildRequisitionLinePayload(headerId, lines[index]);
  };
  std::function<void(bool)> setSaving = [self](bool saving) {
    if (self) self->_setSaving(saving);
  };
  const DocumentSaveOutcome outcome =
      co_await saveStockDocument(state, this, std::move(request), _memo, std::move(setSaving));
  if (!self || outcome.saved) co_return;
  // Lines the failed attempt created keep their ids, so the retry updates them.
  for (int k = 0; k < keptIndex.size() && k < outcome.lineIds.size(); ++k) {
    const int i = keptIndex[k];
    if (i < static_cast<int>(_lines.size())) _lines[static_cast<size_t>(i)].id = outcome.lineIds[k];
  }
}

} // namespace kordal
