/*
 * Turns the expense form's field texts into the JSON body a save sends, and decides how a picked
 * or stored receipt is treated. The helpers at the top normalise the strings: blank texts become
 * null, required ids fall back to 0 and optional ids to null. receiptContentType accepts or
 * refuses a picked file by extension, while isImagePath judges an already stored path by its
 * suffix alone.
 */
#include "features/expenses/model/expenses_form.h"

#include "core/number_format.h"
#include "core/typed_number.h"
#include "features/expenses/model/expenses_model.h"

#include <QStringList>

namespace kordal {

namespace {

// Blank or whitespace-only text becomes JSON null rather than "", and any other text is sent
// trimmed.
Json expenseFormText(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

// A required id: any text that does not parse, "" included, sends 0, e.g. "abc" → 0 and " 12 " →
// 12.
qint64 expenseFormIdOr(const QString &text, qint64 otherwise) {
  bool ok = false;
  const qint64 id = text.trimmed().toLongLong(&ok);
  return ok ? id : otherwise;
}

// An optional id: "" and any unparseable text give null; the early return only skips the parse.
Json expenseFormOptionalId(const QString &text) {
  if (text.isEmpty()) return Json();
  bool ok = false;
  const qint64 id = text.trimmed().toLongLong(&ok);
  return ok ? Json(id) : Json();
}

} // namespace

// Lists "heic", which isImagePath does not count as a picture, so a stored HEIC receipt is not
// treated as an image there.
const QStringList &receiptExtensions() {
  static const QStringList extensions{
      QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
      QStringLiteral("webp"), QStringLiteral("avif"), QStringLiteral("bmp"),  QStringLiteral("svg"),
      QStringLiteral("heic"), QStringLiteral("pdf")};
  return extensions;
}

// Compares the lower-cased extension, so "JPG" gives image/jpeg; an extension not listed, or none
// at all, gives none, meaning the file is refused.
std::optional<QString> receiptContentType(const std::optional<QString> &extension) {
  if (!extension) return std::nullopt;
  const QString e = extension->toLower();
  if (e == u"png") return QStringLiteral("image/png");
  if (e == u"jpg" || e == u"jpeg") return QStringLiteral("image/jpeg");
  if (e == u"gif") return QStringLiteral("image/gif");
  if (e == u"webp") return QStringLiteral("image/webp");
  if (e == u"avif") return QStringLiteral("image/avif");
  if (e == u"bmp") return QStringLiteral("image/bmp");
  if (e == u"heic") return QStringLiteral("image/heic");
  if (e == u"svg") return QStringLiteral("image/svg+xml");
  if (e == u"pdf") return QStringLiteral("application/pdf");
  return std::nullopt;
}

// SVG is left out even though its type begins with "image/"; PDF fails the prefix test.
bool receiptTypeShowsPicture(const QString &contentType) {
  return contentType.startsWith(QLatin1String("image/")) && contentType != u"image/svg+xml";
}

bool isImagePath(const std::optional<QString> &path) {
  if (!path || path->isEmpty()) return false;
  // section keeps the text before the first "?", so "r/a.PNG?x=1" → "r/a.png", which ends in
  // ".png".
  const QString bare = path->section(u'?', 0, 0).toLower();
  for (const char *ext : {".png", ".jpg", ".jpeg", ".gif", ".webp", ".avif", ".bmp", ".svg"})
    if (bare.endsWith(QLatin1String(ext))) return true;
  return false;
}

std::optional<double> typedExpenseAmount(const QString &text) {
  return readTypedNumber(text, kTypedPositiveMoney);
}

Json buildExpensePayload(const ExpensePayloadInput &input,
                         const std::function<QString()> &suggest) {
  QString number = input.number.trimmed();
  // An empty function falls back to suggestExpenseNumber; a given one supplies the number instead.
  if (number.isEmpty()) number = suggest ? suggest() : suggestExpenseNumber();
  Json body = Json::object();
  body["expenseNumber"] = number.toStdString();
  body["expenseCategoryId"] = expenseFormIdOr(input.category, 0);
  body["paymentMethodId"] = expenseFormIdOr(input.paymentMethod, 0);
  body["supplierId"] = expenseFormOptionalId(input.supplier);
  body["branchId"] = expenseFormOptionalId(input.branch);
  // An unreadable or non-positive amount sends formatFixed2(0.0) rather than failing here.
  body["amount"] = formatFixed2(typedExpenseAmount(input.amount).value_or(0.0)).toStdString();
  body["expenseDate"] = input.date.toStdString();
  body["vendorName"] = expenseFormText(input.vendor);
  body["referenceNumber"] = expenseFormText(input.reference);
  body["description"] = expenseFormText(input.description);
  body["receiptPath"] = input.receiptPath && !input.receiptPath->isEmpty()
                            ? Json(input.receiptPath->toStdString())
                            : Json();
  body["status"] = input.status.toStdString();
  return body;
}

} // namespace kordal
