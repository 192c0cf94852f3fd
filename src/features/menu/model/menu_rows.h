#pragma once
// Menu rows (categories, items, add-ons, variations, branches) stay the JSON objects of the API
// and are read through these lenient accessors; none of them fails on a missing or malformed
// value. Also the request bodies and sets that the menu writes are made of.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kordal {

// jsonInt of "id"; 0 when absent.
inline qint64 rowId(const Json &row) { return displayId(row); }
// "sortOrder" through jsonInt.
qint64 rowSortOrder(const Json &row);
// The value as text when the key is present and the text is not empty (not trimmed).
std::optional<QString> rowText(const Json &row, const char *key);
// True when "isActive" is absent, else jsonBool of it.
bool rowIsActive(const Json &row);
// None when "imageId" is absent or null, else jsonInt of it.
std::optional<qint64> rowImageId(const Json &row);
// The "name" text, else the id in decimal.
QString branchLabel(const Json &row);
// The trimmed "productCode" when not empty, else the id in decimal when the row has one, else "-".
QString productCodeOf(const Json &row);
// The query trimmed, one leading "#" dropped, lower-cased; an empty query matches nothing. A row
// matches on its trimmed, lower-cased product code, else on its id's decimal text.
bool matchesProductCode(const Json &row, const QString &query);
// The price after the item's discount, rounded to cents (halves away from zero) and never below
// 0; none for an item with variations. The discount window plays no part.
std::optional<double> effectivePrice(const Json &item);

// Round to cents, halves away from zero.
double menuRoundCents(double value);
// Exactly two decimals, rounded to cents first (180 gives "180.00").
QString menuMoneyText(double value);
// The trimmed text read as a decimal number; 0 when it is not one or is not finite.
double menuDecimalOf(const QString &text);

// 1 + the largest sort order of the rows ("sortOrder", else "sort_order"), the largest starting
// at 0: an empty list gives 1, negatives never give less than 1.
qint64 nextSortOrder(const Json &rows);
// The rows' names, trimmed and lower-cased, to their ids; a later row wins a repeated name.
QHash<QString, qint64> categoryIdsByName(const Json &rows);
// The rows' non-empty "slug" texts, lower-cased, not trimmed.
QSet<QString> slugSet(const Json &rows);
// slugify of the name, followed by "-2", "-3"… while the set holds it (compared lower-cased);
// the chosen slug joins the set.
QString uniqueSlug(const QString &name, QSet<QString> &slugs);

// "/api/tenant/categories/<id>", with "?moveTo=" and the encoded destination unless the
// destination is empty or "auto".
QString deleteCategoryPath(qint64 id, const QString &moveTo);
// {"branches": [{"branchId", "available"}]} for every branch row with an id of at least 1.
Json branchAvailabilityBody(const Json &branchRows, const QSet<qint64> &unavailable);

// One combo line of an item form.
struct ComboItemForm {
  std::optional<qint64> id;
  QString menuItemId; // "" when no item is chosen
  QString quantity = QStringLiteral("1");

  static ComboItemForm fromRow(const Json &row);
  bool operator==(const ComboItemForm &) const = default;
};
// {"comboItems": [...]}: lines with an item, "id" only when known, quantities below 1 sent as 1.
Json comboItemsBody(const QList<ComboItemForm> &lines);

// One editable variation of an item form.
struct VariationForm {
  std::optional<qint64> id;
  QString name;
  QString price;
  QString discount = QStringLiteral("0");
  bool isDefault = false;
  bool isActive = true;
  qint64 sortOrder = 0;

  bool operator==(const VariationForm &) const = default;
};
// The variation rows ordered by "sortOrder", the first one the default when none is marked.
QList<VariationForm> variationsFromRows(const Json &rows);
// The body of one variation write; sortOrder is its place among the variations sent.
Json variationBody(qint64 itemId, const VariationForm &variation, qint64 sortOrder);

} // namespace kordal
