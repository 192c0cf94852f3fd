#pragma once
// The stock documents' save: line values, the line test, the new header id, the wastage and
// production bodies, the line sync and the save the four document forms share.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "core/operation_key.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kordal {

class AppState;

// --- Line values (texts as typed; id absent for a line not yet saved) --------

struct WastageLine {
  std::optional<qint64> id;
  QString inventoryItemId;
  QString quantity;
  QString notes;
};

struct ProductionLine {
  std::optional<qint64> id;
  QString inventoryItemId;
  QString quantity;
  QString unitCost;
};

struct PurchaseOrderLine {
  std::optional<qint64> id;
  QString inventoryItemId;
  QString quantity;
  QString unitPrice;
};

struct RequisitionLine {
  std::optional<qint64> id;
  QString inventoryItemId;
  QString quantity;
  QString notes;
};

// A typed quantity read whole with at most three decimals; none when refused or blank.
std::optional<double> typedLineQuantity(const QString &text);
// A typed amount read whole with at most two decimals, blank as 0; none when refused.
std::optional<double> typedLineAmount(const QString &text);

// An item is chosen and the quantity reads whole above 0; nothing else counts.
bool lineIsComplete(const QString &inventoryItemId, const QString &quantity);
template <typename Line> bool lineIsComplete(const Line &line) {
  return lineIsComplete(line.inventoryItemId, line.quantity);
}

// Quantity × the unit price or cost, both read whole (0 when refused), in whole paisa.
double stockLineTotal(const QString &quantity, const QString &unitAmount);
// A line without an item (not saved), or one whose quantity and price are read whole.
bool purchaseOrderLineReadable(const PurchaseOrderLine &line);
// Quantity × price in whole paisa.
double purchaseOrderLineTotal(const PurchaseOrderLine &line);
// The sum of the line totals of the complete lines only, the ones that are saved.
double purchaseOrderTotal(const QList<PurchaseOrderLine> &lines);

// One line's request: its record id when loaded, absent for a new line.
struct LineRequest {
  std::optional<qint64> id;
  Json payload;
};

// The id a header POST answered: "id", else "data"."id", else "insertId", each taken only when
// the one before is missing or null; 1 or more, else none.
std::optional<qint64> createdIdOf(const Json &answer);

// --- Bodies ----------------------------------------------------------------

Json buildWastagePayload(const QString &number, const QString &date, const QString &reason,
                         const QString &status, const QString &notes);
Json buildWastageLinePayload(qint64 headerId, const WastageLine &line, double unitCost);
Json buildProductionPayload(const QString &number, const QString &date, const QString &status,
                            const QString &notes);
Json buildProductionLinePayload(qint64 headerId, const ProductionLine &line);
// total: purchaseOrderTotal of the lines; the paid amount read whole (blank or refused as 0).
Json buildPurchaseOrderPayload(const QString &number, const QString &supplierId,
                               const QString &paymentMethodId, const QString &orderDate,
                               double total, const QString &paidAmount, const QString &status,
                               const QString &paymentStatus, const QString &notes);
Json buildPurchaseOrderLinePayload(qint64 headerId, const PurchaseOrderLine &line);
// "requestedBy" and "status" ("pending") only with a requester, that is for a new requisition;
// the requester's value none sends null.
Json buildRequisitionPayload(const QString &number, const QString &date, const QString &notes,
                             std::optional<std::optional<qint64>> requester);
Json buildRequisitionLinePayload(qint64 headerId, const RequisitionLine &line);

// --- Line sync -------------------------------------------------------------

// What one sync got the server to hold, also when it failed part way.
struct LineSyncProgress {
  QList<qint64> deletedIds;                // existing ids whose DELETE succeeded
  QList<std::optional<qint64>> createdIds; // per request: the id its POST answered
};

// Deletes the existing lines no request carries (all started before any is awaited; the first
// failure to happen is thrown once all have finished, and then nothing else is sent), then
// sends each request in order (POST without id, PUT itemsPath/id with one); the first failure
// ends it. progress, when given, is filled as the answers come.
QCoro::Task<> syncDocumentLines(AppState &state, QString itemsPath, QList<qint64> existingIds,
                                OperationKey key, QList<LineRequest> requests,
                                std::shared_ptr<LineSyncProgress> progress = {});

// --- The shared save -------------------------------------------------------

struct StockDocumentKind {
  const char *headerPath;
  const char *itemsPath;
  const char *numberKey;
  BilingualText created;
  BilingualText updated;
  const char *noIdMessage; // English only
};

const StockDocumentKind &wastageDocument();
const StockDocumentKind &productionDocument();
const StockDocumentKind &purchaseOrderDocument();
const StockDocumentKind &requisitionDocument();

// What the form keeps between attempts: the header an earlier failed attempt created (and the
// number it sent), and the ids of the document's lines on the server (loaded, less the ones a
// failed attempt deleted, plus the ones it created); the number a create sent whose answer never
// came; and the save's key (the header under it, line i under its step "line-i"), settled once a
// save went through.
struct DocumentSaveState {
  std::optional<qint64> createdId;
  QString createdNumber;
  QList<qint64> existingIds;
  QString unansweredNumber;
  OperationKey key;
};

// One attempt, taken from the form when Save is pressed. lineBody builds the body of the
// index-th kept line for a header id; it must hold copies only (it runs after awaits).
struct DocumentSaveRequest {
  const StockDocumentKind *kind = nullptr;
  std::optional<qint64> documentId;     // given to the page; none for a new document
  QString numberText;                   // the number field as typed
  Json header;                          // the header body, its number drawn when the field is blank
  QList<std::optional<qint64>> lineIds; // the kept lines' ids, in form order
  std::function<Json(qint64 headerId, int index)> lineBody;
  // Runs once the lines are saved, also when the page has closed meanwhile; a text it answers
  // is shown after the saved message.
  std::function<QCoro::Task<std::optional<QString>>(qint64 headerId)> afterLines;
  // The page that takes the form's place after a creation, instead of closing it.
  std::function<QWidget *(qint64 headerId)> replacement;
};

struct DocumentSaveOutcome {
  bool saved = false;
  // Per kept line its id after the attempt (a line the attempt created carries its new id).
  QList<std::optional<qint64>> lineIds;
  std::optional<qint64> headerId; // the saved header
};

// Saves the header (POST, or PUT of the document id or of the header a failed attempt created),
// then syncs the lines and runs afterLines; on success shows the created/updated text with the
// number and pops the page with true (a creation with a replacement puts that in its place). A
// failure shows "Something went wrong · <error>" while the page is shown, and leaves in `memo` what
// the server now holds. setSaving is called only while the page is shown. Without kept lines it
// shows "Add at least one line item." and sends nothing.
QCoro::Task<DocumentSaveOutcome> saveStockDocument(AppState &state, QWidget *page,
                                                   DocumentSaveRequest request,
                                                   std::shared_ptr<DocumentSaveState> memo,
                                                   std::function<void(bool)> setSaving);

} // namespace kordal
