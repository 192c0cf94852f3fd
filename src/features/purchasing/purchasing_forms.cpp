/*
 * Builds the JSON bodies for stock documents (purchase orders, requisitions, wastage and
 * production) and saves a document header together with its lines. saveStockDocument checks that
 * lines exist, picks the document number, then PUTs or POSTs the header to get its id. It next
 * builds one LineRequest per line and hands them to syncDocumentLines, which first deletes the
 * server lines no longer kept and then PUTs or POSTs each line in order. A DocumentSaveState,
 * passed in by the caller, carries the created header id, numbers, operation key and the server's
 * line ids from one press to the next, so a retry after a partial failure continues where the last
 * press stopped. Amounts go out as two-decimal strings, and totals are rounded to paisa.
 */
#include "features/purchasing/purchasing_forms.h"

#include "app_state/app_state.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "core/typed_number.h"
#include "features/purchasing/purchasing_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <exception>
#include <string>
#include <vector>

namespace kordal {

namespace {

// A failure of the save's own making; shown as "Bad state: <message>".
class BadStateError : public std::exception {
public:
  // Its what() text carries the "Bad state: " prefix, so the error text shown for a missing id
  // starts with it.
  explicit BadStateError(const char *message) : _what(std::string("Bad state: ") + message) {}
  const char *what() const noexcept override { return _what.c_str(); }

private:
  std::string _what;
};

// Text is trimmed first, so blank or whitespace-only text is sent as JSON null.
Json trimmedOrNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

// Amounts are sent as the two-decimal strings formatFixed2 produces, not as JSON numbers.
Json fixed2(double value) { return Json(formatFixed2(value).toStdString()); }

// Parses in base 10. Empty or unreadable text gives 0, so "12" becomes 12 and "" becomes 0.
qint64 itemIdOf(const QString &text) {
  bool ok = false;
  const qint64 id = text.toLongLong(&ok, 10);
  return ok ? id : 0;
}

// Records the first failure to happen; the sync throws it once every DELETE has finished.
struct DeleteRound {
  // Only the first failure is kept; later ones are dropped.
  std::exception_ptr firstFailure;
};

// The path, round, progress and key are taken by value or shared pointer so they stay alive across
// the suspension. A failure is stored in the round rather than thrown, so the other deletes keep
// running. A successful delete is still recorded in progress when another one fails.
QCoro::Task<> deleteLine(AppState &state, QString path, qint64 id,
                         std::shared_ptr<DeleteRound> round,
                         std::shared_ptr<LineSyncProgress> progress, OperationKey key) {
  try {
    co_await state.sendMutation(path, std::nullopt, QStringLiteral("DELETE"), key);
    progress->deletedIds.append(id);
  } catch (...) {
    if (!round->firstFailure) round->firstFailure = std::current_exception();
  }
}

} // namespace

std::optional<double> typedLineQuantity(const QString &text) {
  return readTypedNumber(text, kTypedQuantity);
}

// Blank text reads as 0, so an empty price is a valid zero. Text that is not blank and cannot be
// read gives none.
std::optional<double> typedLineAmount(const QString &text) {
  if (typedNumberBlank(text)) return 0.0;
  return readTypedNumber(text, kTypedMoney);
}

// An unreadable quantity counts as 0, so a line needs both a chosen item and a quantity above 0.
bool lineIsComplete(const QString &inventoryItemId, const QString &quantity) {
  return !inventoryItemId.isEmpty() && typedLineQuantity(quantity).value_or(0.0) > 0;
}

// A line with no item chosen is always readable, because it is ignored. Otherwise both the
// quantity and the price must parse.
bool purchaseOrderLineReadable(const PurchaseOrderLine &line) {
  if (line.inventoryItemId.isEmpty()) return true;
  return typedLineQuantity(line.quantity).has_value() && typedLineAmount(line.unitPrice);
}

double purchaseOrderLineTotal(const PurchaseOrderLine &line) {
  return stockLineTotal(line.quantity, line.unitPrice);
}

// Sums in integer paisa so rounding errors do not build up, and skips incomplete lines. For
// example, 3 × 33.33 = 99.99 (9999 paisa) plus 1 × 0.01 (1 paisa) gives 10000 paisa, which is
// 100.00.
double purchaseOrderTotal(const QList<PurchaseOrderLine> &lines) {
  long long paisa = 0;
  for (const PurchaseOrderLine &line : lines)
    if (lineIsComplete(line)) paisa += paisaOf(purchaseOrderLineTotal(line));
  return static_cast<double>(paisa) / 100;
}

// The id is looked for under "id", then "data.id", then "insertId". A later place is tried only
// when the earlier value is null, so {"id": 0} stops at 0 and gives none, because ids below 1 are
// rejected.
std::optional<qint64> createdIdOf(const Json &answer) {
  Json value = jsonAt(answer, "id");
  if (value.is_null()) value = jsonAt(jsonMap(jsonAt(answer, "data")), "id");
  if (value.is_null()) value = jsonAt(answer, "insertId");
  const qint64 id = jsonInt(value);
  if (id >= 1) return id;
  return std::nullopt;
}

// A blank number is replaced by a newly generated wastage number, and an empty date by isoDate().
// The reason is not trimmed; only an empty reason becomes null.
Json buildWastagePayload(const QString &number, const QString &date, const QString &reason,
                         const QString &status, const QString &notes) {
  const QString trimmedNumber = number.trimmed();
  Json body = Json::object();
  body["wastageNumber"] =
      (trimmedNumber.isEmpty() ? newWastageNumber() : trimmedNumber).toStdString();
  body["wastageDate"] = (date.isEmpty() ? isoDate() : date).toStdString();
  body["reason"] = reason.isEmpty() ? Json() : Json(reason.toStdString());
  body["status"] = status.toStdString();
  body["notes"] = trimmedOrNull(notes);
  return body;
}

// An unreadable quantity or amount counts as 0. The product is rounded to paisa: "3" × "2.50"
// gives 7.5, which is 750 paisa, which is 7.50.
double stockLineTotal(const QString &quantity, const QString &unitAmount) {
  const double q = typedLineQuantity(quantity).value_or(0.0);
  const double p = typedLineAmount(unitAmount).value_or(0.0);
  return static_cast<double>(paisaOf(q * p)) / 100;
}

// The unit cost comes from the caller as a number. totalCost is quantity × unitCost without the
// paisa rounding that stockLineTotal applies.
Json buildWastageLinePayload(qint64 headerId, const WastageLine &line, double unitCost) {
  const double quantity = typedLineQuantity(line.quantity).value_or(0.0);
  Json body = Json::object();
  body["wastageId"] = headerId;
  body["inventoryItemId"] = itemIdOf(line.inventoryItemId);
  body["quantity"] = fixed2(quantity);
  body["unitCost"] = fixed2(unitCost);
  body["totalCost"] = fixed2(quantity * unitCost);
  body["notes"] = trimmedOrNull(line.notes);
  return body;
}

Json buildProductionPayload(const QString &number, const QString &date, const QString &status,
                            const QString &notes) {
  const QString trimmedNumber = number.trimmed();
  Json body = Json::object();
  body["productionNumber"] =
      (trimmedNumber.isEmpty() ? newProductionNumber() : trimmedNumber).toStdString();
  body["productionDate"] = (date.isEmpty() ? isoDate() : date).toStdString();
  body["status"] = status.toStdString();
  body["notes"] = trimmedOrNull(notes);
  return body;
}

// Unlike the wastage line, totalCost here goes through stockLineTotal and so is rounded to paisa.
Json buildProductionLinePayload(qint64 headerId, const ProductionLine &line) {
  const double quantity = typedLineQuantity(line.quantity).value_or(0.0);
  const double unitCost = typedLineAmount(line.unitCost).value_or(0.0);
  Json body = Json::object();
  body["productionId"] = headerId;
  body["inventoryItemId"] = itemIdOf(line.inventoryItemId);
  body["quantity"] = fixed2(quantity);
  body["unitCost"] = fixed2(unitCost);
  body["totalCost"] = fixed2(stockLineTotal(line.quantity, line.unitCost));
  return body;
}

// existingIds are the line ids the server holds, and a request with an id keeps that line. All
// removals finish before any line is written. The line writes then run one at a time in request
// order, and the first failure stops the rest. Every request key comes from key.step, so a retry
// sends the same key for the same delete or line.
QCoro::Task<> syncDocumentLines(AppState &state, QString itemsPath, QList<qint64> existingIds,
                                OperationKey key, QList<LineRequest> requests,
                                std::shared_ptr<LineSyncProgress> progress) {
  // Without a caller's progress object the results are kept in a local one that the caller never
  // sees.
  if (!progress) progress = std::make_shared<LineSyncProgress>();
  // There is one slot per request. A slot stays none for a PUT line or for a POST whose answer
  // carries no usable id.
  progress->createdIds = QList<std::optional<qint64>>(requests.size());
  QSet<qint64> kept;
  for (const LineRequest &request : requests)
    if (request.id) kept.insert(*request.id);

  auto round = std::make_shared<DeleteRound>();
  std::vector<QCoro::Task<>> deletes;
  for (qint64 id : existingIds) {
    if (kept.contains(id)) continue;
    // Each removed line is deleted at its own path: "/api/tenant/wastage-items" with id 12 gives
    // "/api/tenant/wastage-items/12".
    deletes.push_back(deleteLine(state, itemsPath + u'/' + QString::number(id), id, round, progress,
                                 key.step(QStringLiteral("delete-") + QString::number(id))));
  }
  // Every delete task exists before the first is awaited, and all of them are awaited.
  for (QCoro::Task<> &task : deletes) co_await task;
  // When any delete failed, no line is written and the first failure goes to the caller.
  if (round->firstFailure) std::rethrow_exception(round->firstFailure);

  for (int i = 0; i < requests.size(); ++i) {
    const LineRequest &request = requests[i];
    // The key is derived from the line's index, so it matches only while the lines keep their
    // order between retries.
    const OperationKey line = key.step(QStringLiteral("line-") + QString::number(i));
    if (request.id) {
      co_await state.sendMutation(itemsPath + u'/' + QString::number(*request.id), request.payload,
                                  QStringLiteral("PUT"), line);
    } else {
      const Json answer =
          co_await state.sendMutation(itemsPath, request.payload, QStringLiteral("POST"), line);
      progress->createdIds[i] = createdIdOf(answer);
    }
  }
}

// The supplier text is parsed with itemIdOf, so an empty supplier is sent as 0. A payment method
// of "none", or one that cannot be parsed, is sent as null. A blank paid amount is sent as "0.00".
Json buildPurchaseOrderPayload(const QString &number, const QString &supplierId,
                               const QString &paymentMethodId, const QString &orderDate,
                               double total, const QString &paidAmount, const QString &status,
                               const QString &paymentStatus, const QString &notes) {
  const QString trimmedNumber = number.trimmed();
  Json body = Json::object();
  body["orderNumber"] =
      (trimmedNumber.isEmpty() ? newPurchaseOrderNumber() : trimmedNumber).toStdString();
  body["supplierId"] = itemIdOf(supplierId);
  Json method;
  if (paymentMethodId != u"none") {
    bool ok = false;
    const qint64 id = paymentMethodId.toLongLong(&ok, 10);
    if (ok) method = id;
  }
  body["paymentMethodId"] = method;
  body["orderDate"] = (orderDate.isEmpty() ? isoDate() : orderDate).toStdString();
  body["total"] = fixed2(total);
  body["paidAmount"] = fixed2(typedLineAmount(paidAmount).value_or(0.0));
  body["status"] = status.toStdString();
  body["paymentStatus"] = paymentStatus.toStdString();
  body["notes"] = trimmedOrNull(notes);
  return body;
}

Json buildPurchaseOrderLinePayload(qint64 headerId, const PurchaseOrderLine &line) {
  const double quantity = typedLineQuantity(line.quantity).value_or(0.0);
  const double price = typedLineAmount(line.unitPrice).value_or(0.0);
  Json body = Json::object();
  body["purchaseOrderId"] = headerId;
  body["inventoryItemId"] = itemIdOf(line.inventoryItemId);
  body["quantity"] = fixed2(quantity);
  body["unitPrice"] = fixed2(price);
  body["total"] = fixed2(purchaseOrderLineTotal(line));
  return body;
}

// With no requester, both requestedBy and status are left out of the body. With a requester
// holding none, requestedBy is sent as null and status as "pending". With a requester holding 5,
// requestedBy is 5 and status is "pending".
Json buildRequisitionPayload(const QString &number, const QString &date, const QString &notes,
                             std::optional<std::optional<qint64>> requester) {
  const QString trimmedNumber = number.trimmed();
  Json body = Json::object();
  body["requisitionNumber"] =
      (trimmedNumber.isEmpty() ? newRequisitionNumber() : trimmedNumber).toStdString();
  body["requisitionDate"] = (date.isEmpty() ? isoDate() : date).toStdString();
  if (requester) body["requestedBy"] = *requester ? Json(**requester) : Json();
  body["notes"] = trimmedOrNull(notes);
  if (requester) body["status"] = "pending";
  return body;
}

Json buildRequisitionLinePayload(qint64 headerId, const RequisitionLine &line) {
  Json body = Json::object();
  body["requisitionId"] = headerId;
  body["inventoryItemId"] = itemIdOf(line.inventoryItemId);
  body["quantity"] = fixed2(typedLineQuantity(line.quantity).value_or(0.0));
  body["notes"] = trimmedOrNull(line.notes);
  return body;
}

// Each kind names its header path, its items path, the header key that holds its number, its
// created and updated snack texts, and the message used when no id can be found. The static keeps
// the returned reference valid.
const StockDocumentKind &wastageDocument() {
  static const StockDocumentKind kind{"/api/tenant/wastages",
                                      "/api/tenant/wastage-items",
                                      "wastageNumber",
                                      PurchasingText::wastageCreated,
                                      PurchasingText::wastageUpdated,
                                      "Could not resolve wastage id"};
  return kind;
}

const StockDocumentKind &productionDocument() {
  static const StockDocumentKind kind{"/api/tenant/productions",
                                      "/api/tenant/production-items",
                                      "productionNumber",
                                      PurchasingText::productionCreated,
                                      PurchasingText::productionUpdated,
                                      "Could not resolve production id"};
  return kind;
}

const StockDocumentKind &purchaseOrderDocument() {
  static const StockDocumentKind kind{"/api/tenant/purchase-orders",
                                      "/api/tenant/purchase-order-items",
                                      "orderNumber",
                                      PurchasingText::purchaseOrderCreated,
                                      PurchasingText::purchaseOrderUpdated,
                                      "Could not resolve purchase order id"};
  return kind;
}

const StockDocumentKind &requisitionDocument() {
  static const StockDocumentKind kind{"/api/tenant/requisitions",
                                      "/api/tenant/requisition-items",
                                      "requisitionNumber",
                                      PurchasingText::requisitionSubmitted,
                                      PurchasingText::requisitionUpdated,
                                      "Could not resolve requisition id"};
  return kind;
}

// page is used for snacks and navigation. memo carries state between presses, and setSaving is
// called with true before the requests and with false afterwards, but only while the page still
// exists.
QCoro::Task<DocumentSaveOutcome> saveStockDocument(AppState &state, QWidget *page,
                                                   DocumentSaveRequest request,
                                                   std::shared_ptr<DocumentSaveState> memo,
                                                   std::function<void(bool)> setSaving) {
  // Any await may outlive the page, so every later use of the page goes through this pointer.
  const QPointer<QWidget> shown(page);
  DocumentSaveOutcome outcome;
  // Outcome line ids start as the request's own. Ids of newly created lines are filled in after
  // the sync.
  outcome.lineIds = request.lineIds;
  // With no lines, only a snack is shown: nothing is sent and saved stays false.
  if (request.lineIds.isEmpty()) {
    if (shown) showSnack(shown, state.bilingual(PurchasingText::addAtLeastOneLine));
    co_return outcome;
  }
  const StockDocumentKind &kind = *request.kind;
  // A null memo means nothing carries over to a later press.
  if (!memo) memo = std::make_shared<DocumentSaveState>();
  // A header an earlier attempt created keeps the number that attempt sent; so does a create
  // whose answer was lost, so that pressing Save again sends the same request.
  if (memo->createdId && request.numberText.trimmed().isEmpty() && !memo->createdNumber.isEmpty())
    request.header[kind.numberKey] = memo->createdNumber.toStdString();
  else if (!request.documentId && !memo->createdId && request.numberText.trimmed().isEmpty() &&
           !memo->unansweredNumber.isEmpty())
    request.header[kind.numberKey] = memo->unansweredNumber.toStdString();
  // The number is read back from the header actually sent, so the snack shows a generated or
  // reused number too.
  const QString number = jsonText(jsonAt(request.header, kind.numberKey));
  // Only the absence of a documentId decides this. A retry that PUTs a header an earlier press
  // created still counts as a create, for both the snack and the navigation.
  const bool creating = !request.documentId;

  if (setSaving) setSaving(true);
  // The navigator is found while the page surely exists, before any await.
  const QPointer<Navigator> navigator(Navigator::of(page));
  auto progress = std::make_shared<LineSyncProgress>();
  bool synced = false;
  std::exception_ptr failure;
  std::optional<qint64> headerId;
  try {
    const QString headerPath = QString::fromLatin1(kind.headerPath);
    // Once the header id is known, from editing or from an earlier create, the header is PUT
    // rather than created again.
    if (request.documentId || memo->createdId) {
      headerId = request.documentId ? request.documentId : memo->createdId;
      co_await state.sendMutation(headerPath + u'/' + QString::number(*headerId), request.header,
                                  QStringLiteral("PUT"), memo->key);
    } else {
      // Only a generated number is remembered. A typed number is sent again as it stands.
      if (request.numberText.trimmed().isEmpty()) memo->unansweredNumber = number;
      const Json answer = co_await state.sendMutation(headerPath, request.header,
                                                      QStringLiteral("POST"), memo->key);
      memo->unansweredNumber.clear();
      headerId = createdIdOf(answer);
      if (headerId) {
        memo->createdId = headerId;
        memo->createdNumber = number;
      }
    }
    // With no id the lines cannot be built, so the save fails with a message such as "Bad state:
    // Could not resolve wastage id".
    if (!headerId) throw BadStateError(kind.noIdMessage);

    QList<LineRequest> lines;
    // lineBody builds each body with the resolved header id. A line id of none makes the sync POST
    // that line.
    for (int i = 0; i < request.lineIds.size(); ++i)
      lines.append(LineRequest{request.lineIds[i], request.lineBody(*headerId, i)});
    // This is set before the sync, so lines deleted or created before a mid-sync failure are still
    // merged into the memo.
    synced = true;
    co_await syncDocumentLines(state, QString::fromLatin1(kind.itemsPath), memo->existingIds,
                               memo->key, lines, progress);
  } catch (const ApiFailure &refused) {
    // A refusal (4xx) applied nothing: the next press draws its own number.
    const int status = refused.statusCode().value_or(0);
    if (status >= 400 && status < 500) memo->unansweredNumber.clear();
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  // The key is settled only after full success. After a failure it stays, so the next press reuses
  // the same key.
  if (!failure) memo->key.settle();

  std::optional<QString> afterText;
  // afterLines runs only on success, and even if the page has closed. Its text is shown as a
  // second snack.
  if (!failure && request.afterLines) afterText = co_await request.afterLines(*headerId);
  if (synced) {
    // What the server now holds: deleted lines are gone, created ones carry their ids.
    for (qint64 id : progress->deletedIds) memo->existingIds.removeAll(id);
    // Both sizes bound the loop, because the outcome and the progress may hold different numbers
    // of lines.
    for (int i = 0; i < progress->createdIds.size() && i < outcome.lineIds.size(); ++i) {
      if (!progress->createdIds[i]) continue;
      outcome.lineIds[i] = progress->createdIds[i];
      memo->existingIds.append(*progress->createdIds[i]);
    }
  }
  // Everything below touches the page. A closed page ends here with the memo already updated, and
  // saved and headerId are left unset.
  if (!shown) co_return outcome;
  if (failure) {
    showErrorSnack(shown, state, errorText(failure));
    if (setSaving) setSaving(false);
    co_return outcome;
  }
  outcome.saved = true;
  outcome.headerId = headerId;
  // The created or updated text is joined to the number with " · ".
  showSnack(shown, state.bilingual(creating ? kind.created : kind.updated) + QStringLiteral(" · ") +
                       number);
  if (afterText) showSnack(shown, *afterText);
  if (setSaving) setSaving(false);
  if (!navigator) co_return outcome;
  // A new document with a replacement builder opens the saved document's page in place of this
  // one. Every other success pops the page with the result true.
  if (creating && request.replacement)
    navigator->replace(shown, request.replacement(*headerId), QVariant(true));
  else
    navigator->popPage(shown, QVariant(true));
  co_return outcome;
}

} // namespace kordal
