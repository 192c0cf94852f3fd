/*
 * Edits a new or existing requisition (number, date, notes and item lines) on the shared
 * purchasing form page. The constructor creates the page-owned edits, adds one empty line, builds
 * the page and starts `_load` without awaiting it. `_load` reads the inventory items and, for an
 * existing id, the record and its lines, which replace the starting line. `_save` checks the
 * quantities of the picked lines, builds the header and per-line payloads, and passes them with
 * the kept-line indexes to `_sendDocument`. Line changes go through `_scheduleRebuild` and
 * `_rebuildLines`, which rebuild the editors from `_lines` and `_items`.
 */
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
#include "features/inventory/purchasing_form_kit.h"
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

// This list path serves both the write-block check and, with "/" and the id appended, the
// single-record read.
constexpr const char *kRequisitions = "/api/tenant/requisitions";

} // namespace

RequisitionFormScreen::RequisitionFormScreen(AppState &state, std::optional<qint64> requisitionId,
                                             QWidget *parent)
    : detail::PurchasingFormPage(state, QStringLiteral("req-load-error"), parent),
      _requisitionId(requisitionId) {
  setObjectName(QStringLiteral("req-form-screen"));
  // A new number is generated up front; loading an existing record replaces it unless the stored
  // number is empty.
  _number = new QLineEdit(newRequisitionNumber(), this);
  _number->setObjectName(QStringLiteral("req-number"));
  _notes = new QPlainTextEdit(this);
  _notes->setObjectName(QStringLiteral("req-notes"));
  _notes->setPlaceholderText(state.bilingual(RequisitionText::notesHint));
  // The cap is three text lines plus 16 pixels; with a line spacing of 17 it is 67.
  _notes->setMaximumHeight(_notes->fontMetrics().lineSpacing() * 3 + 16);
  _date = isoDate();
  // One empty line gives a new requisition a row to fill; loading an existing one with lines
  // releases it.
  _addLine();
  _build();
  // The load runs without being awaited, and the name labels any failure it reports.
  fireAndForget(_load(), QStringLiteral("Requisition load"));
}

RequisitionFormScreen::~RequisitionFormScreen() = default;

QString RequisitionFormScreen::notes() const { return _notes->toPlainText(); }

void RequisitionFormScreen::_build() {
  QWidget *linesHolder = _frameParts();
  // The grid places the lines holder beside the details holder.
  auto *grid = new detail::FormGrid(linesHolder, {_detailsHolder});
  _fillSide();
  DocumentScaffold::Fields fields = _scaffoldFields(
      _requisitionId.has_value(), RequisitionText::editRequisition, RequisitionText::newRequisition,
      RequisitionText::requisitions, _number->text());
  QPointer<RequisitionFormScreen> self(this);
  // The save callback is guarded, since the scaffold may call it after the screen is gone.
  fields.onSave = [self] {
    if (self) fireAndForget(self->_save(), QStringLiteral("Requisition save"));
  };
  fields.sections = {_errorHolder, grid};
  _placeScaffold(detail::documentScaffold(_state, std::move(fields)));
}

void RequisitionFormScreen::_fillSide() {
  // The edits belong to the page: take them out of the old panel before it goes.
  _number->setParent(this);
  _notes->setParent(this);
  // On the first call the pointer is null, and delete does nothing.
  delete _detailsPanelShown;
  _detailsPanelShown = _detailsPanel();
  _detailsHolder->layout()->addWidget(_detailsPanelShown);
  // Reparenting hides a widget in Qt, so the edits are shown again.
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
                                            // Picking a date only stores it; nothing is rebuilt.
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
  // The edits are owned by the page rather than by any editor, and they start hidden.
  line.quantity = new QLineEdit(quantity, this);
  line.notes = new QLineEdit(notes, this);
  line.quantity->hide();
  line.notes->hide();
  _lines.push_back(line);
}

void RequisitionFormScreen::_removeLine(int index) { _dropLine(this, _lines, index); }

void RequisitionFormScreen::_pickItem(int index, const QString &itemId) {
  // An out-of-range index is ignored; otherwise the item is set and a rebuild is scheduled instead
  // of run at once.
  if (index < 0 || index >= static_cast<int>(_lines.size())) return;
  _lines[static_cast<size_t>(index)].inventoryItemId = itemId;
  _scheduleRebuild();
}

void RequisitionFormScreen::_rebuildLines() {
  // The editors are rebuilt first, then placed, and the heading is repainted last with the current
  // number.
  _lineEditors<detail::ReqLineEditor>(this, _lines, _items, QStringLiteral("req-add-line"));
  _placeLines();
  _repaint();
}

void RequisitionFormScreen::_repaint() {
  _repaintHeading(_number->text(), _requisitionId.has_value());
}

std::optional<QString> RequisitionFormScreen::blockedReason() const {
  return _blockedFor(QString::fromLatin1(kRequisitions), _requisitionId,
                     QStringLiteral("requisitions"));
}

QCoro::Task<> RequisitionFormScreen::_load() {
  QPointer<RequisitionFormScreen> self(this);
  AppState &state = _state;
  QString failure;
  try {
    const Json items =
        co_await purchasingRows(state, QStringLiteral("/api/tenant/inventory-items"), true);
    // If the screen was deleted during the read, the method stops before touching any member.
    if (!self) co_return;
    _items.clear();
    for (const Json &row : items) _items.push_back(Lookup::fromJson(row));
    // The record is read only for an existing id, after the items; an exception from either read
    // lands in `failure`.
    if (_requisitionId) co_await _loadRequisition();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  // This runs whenever the screen survives, with an empty `failure` when both reads succeeded.
  _loadFailed(failure, _requisitionId.has_value());
  _loaded();
}

QCoro::Task<> RequisitionFormScreen::_loadRequisition() {
  QPointer<RequisitionFormScreen> self(this);
  // The caller must ensure `_requisitionId` is set; `_load` calls this only in that case.
  const qint64 id = *_requisitionId;
  const QString idText = QString::number(id);
  const detail::PurchasingDocumentRead read = co_await _readDocument(
      QStringLiteral("requisition-") + idText, QString::fromLatin1(kRequisitions) + u'/' + idText,
      QStringLiteral("/api/tenant/requisition-items"));
  if (!self) co_return;
  const Json &record = read.record;
  const Json &rows = read.lines;
  const Requisition requisition = Requisition::fromJson(record);
  // An empty stored number gets a fresh one, and an empty date falls back to today.
  _number->setText(requisition.requisitionNumber.isEmpty() ? newRequisitionNumber()
                                                           : requisition.requisitionNumber);
  _notes->setPlainText(requisition.notes.value_or(QString()));
  _date = requisition.requisitionDate.isEmpty() ? isoDate() : requisition.requisitionDate;
  std::vector<RequisitionItem> kept;
  for (const Json &row : rows) {
    RequisitionItem item = RequisitionItem::fromJson(row);
    // Only rows whose `requisitionId` equals this id are kept; for id 7, a row of requisition 8 is
    // dropped.
    if (item.requisitionId == id) kept.push_back(item);
  }
  QList<qint64> existing;
  for (const RequisitionItem &item : kept) existing << item.id;
  // The ids are recorded before the empty check, so a requisition with no lines leaves an empty
  // list.
  _memo->existingIds = existing;
  // With no stored lines the starting empty line stays.
  if (kept.empty()) co_return;
  releaseLines(_lines);
  for (const RequisitionItem &item : kept)
    _addLine(item.id, QString::number(item.inventoryItemId), formatFieldNumber(item.quantity),
             item.notes.value_or(QString()));
}

QCoro::Task<> RequisitionFormScreen::_save() {
  // Saving does nothing while a save or load is running or while writes are blocked.
  if (_saving || _loading || blockedReason()) co_return;
  for (const detail::ReqLineFields &line : _lines) {
    // Lines with no item are skipped; the first picked line without a typed quantity shows a snack
    // and stops the save.
    if (line.inventoryItemId.isEmpty()) continue;
    if (!typedLineQuantity(line.quantity ? line.quantity->text() : QString())) {
      showSnack(this, _state.bilingual(InventoryText::lineNumbersInvalid));
      co_return;
    }
  }
  AppState &state = _state;
  DocumentSaveRequest request;
  request.kind = &requisitionDocument();
  request.documentId = _requisitionId;
  request.numberText = _number->text();
  // On an edit the outer optional stays empty and no requester is passed. On a create it holds the
  // session user's id, or an inner nullopt when there is no session.
  std::optional<std::optional<qint64>> requester;
  if (!_requisitionId) {
    const auto session = state.session();
    requester = session ? std::optional<qint64>(session->user.id) : std::nullopt;
  }
  request.header =
      buildRequisitionPayload(request.numberText, _date, _notes->toPlainText(), requester);
  QList<int> keptIndex;
  // `keptLines` builds the payload lines and fills `keptIndex`, which `_sendDocument` receives
  // with all the lines.
  const QList<RequisitionLine> lines = detail::keptLines<RequisitionLine>(
      _lines, request, keptIndex,
      [](const detail::ReqLineFields &line, const QString &quantity, const QString &note) {
        return RequisitionLine{line.id, line.inventoryItemId, quantity, note};
      });
  // The lines are captured by value, and `index` must fall within the kept lines.
  request.lineBody = [lines](qint64 headerId, int index) {
    return buildRequisitionLinePayload(headerId, lines[index]);
  };
  co_await _sendDocument(std::move(request), _lines, std::move(keptIndex));
}

} // namespace kordal

#include "moc_requisition_form.cpp"
