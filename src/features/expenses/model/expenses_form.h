#pragma once
// The pure parts of the expense form and its receipt field: the content type of a picked
// receipt, whether a stored receipt path is a picture, and the request body of a save.

#include "core/json.h"

#include <QString>

#include <functional>
#include <optional>

namespace kordal {

// Receipts up to this size are uploaded (5 MiB; exactly this many bytes is accepted).
inline constexpr qint64 kReceiptMaxBytes = 5'242'880;

// The extensions the receipt picker offers, lower case.
const QStringList &receiptExtensions();
// The content type of a file extension (without its dot, any letter case); none when the file is
// refused.
std::optional<QString> receiptContentType(const std::optional<QString> &extension);
// A picked file of this content type is drawn as a picture (an image other than SVG).
bool receiptTypeShowsPicture(const QString &contentType);
// The stored path names a picture: the part before the first "?" ends in ".png", ".jpg",
// ".jpeg", ".gif", ".webp", ".avif", ".bmp" or ".svg" (any letter case).
bool isImagePath(const std::optional<QString> &path);

// The values the expense form sends, as the form holds them.
struct ExpensePayloadInput {
  QString amount;
  QString branch;
  QString description;
  QString category;
  QString date;
  QString number;
  QString paymentMethod;
  std::optional<QString> receiptPath;
  QString reference;
  QString status;
  QString supplier;
  QString vendor;
};

// The body of POST/PUT "/api/tenant/expenses": every key always present, in the server's order;
// a blank number becomes suggest() (suggestExpenseNumber by default), the amount a text with two
// decimals, blank optional texts null.
// The typed amount read whole in paisa (readTypedNumber): above 0 with at most two decimals;
// none for anything else ("0.004", "1,50", "abc").
std::optional<double> typedExpenseAmount(const QString &text);
Json buildExpensePayload(const ExpensePayloadInput &input,
                         const std::function<QString()> &suggest = {});

} // namespace kordal
