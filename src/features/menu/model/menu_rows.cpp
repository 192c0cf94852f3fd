/*
 * Reads menu rows, which stay loose JSON objects, turns them into display text, prices and edit
 * forms, and builds the request bodies and paths that menu edits send. Rows from the API feed the
 * accessors and the fromRow or variationsFromRows converters, and the edited ComboItemForm and
 * VariationForm values go back out through comboItemsBody and variationBody. The slug helpers
 * share one caller-owned set: build it with slugSet from the existing rows first, then call
 * uniqueSlug once per new name so that slugs chosen in the same batch do not collide either.
 */
#include "features/menu/model/menu_rows.h"

#include "core/slug.h"
#include "core/typed_number.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// A non-object row counts as lacking every key, and the row[key] reads below run only after this
// check, so they only index keys that an object actually holds.
bool present(const Json &row, const char *key) { return row.is_object() && row.contains(key); }

// A number as integer, a text parsed as one (0 when it is not); none when absent.
std::optional<qint64> menuOptionalId(const Json &row) {
  if (!present(row, "id")) return std::nullopt;
  return jsonInt(row["id"]);
}

} // namespace

qint64 rowSortOrder(const Json &row) { return jsonInt(jsonAt(row, "sortOrder")); }

std::optional<QString> rowText(const Json &row, const char *key) {
  if (!present(row, key)) return std::nullopt;
  QString text = jsonText(row[key]);
  // An empty text counts as absent, so callers such as branchLabel fall back instead of showing a
  // blank.
  if (text.isEmpty()) return std::nullopt;
  return text;
}

bool rowIsActive(const Json &row) { return !present(row, "isActive") || jsonBool(row["isActive"]); }

std::optional<qint64> rowImageId(const Json &row) {
  // A null imageId counts as absent, so the caller gets none rather than whatever jsonInt makes of
  // null.
  if (!present(row, "imageId") || row["imageId"].is_null()) return std::nullopt;
  return jsonInt(row["imageId"]);
}

QString branchLabel(const Json &row) {
  if (auto name = rowText(row, "name")) return *name;
  return QString::number(rowId(row));
}

QString productCodeOf(const Json &row) {
  const QString code = jsonText(jsonAt(row, "productCode")).trimmed();
  if (!code.isEmpty()) return code;
  // Unlike branchLabel, an id-less row shows "-" rather than a number.
  if (present(row, "id")) return QString::number(rowId(row));
  return QStringLiteral("-");
}

bool matchesProductCode(const Json &row, const QString &query) {
  QString q = query.trimmed();
  // Only one leading "#" is dropped, so "#12" and "12" both search for "12" but "##5" searches for
  // "#5"; a lone "#" becomes empty and matches nothing.
  if (q.startsWith(QLatin1Char('#'))) q.remove(0, 1);
  q = q.toLower();
  if (q.isEmpty()) return false;
  const QString code = jsonText(jsonAt(row, "productCode")).trimmed().toLower();
  if (!code.isEmpty() && code == q) return true;
  // The id is tried even when the row has a different code, so a row with code "A1" and id 12
  // matches both "a1" and "12".
  return present(row, "id") && QString::number(rowId(row)) == q;
}

// For example, 0.125 scales to 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
double menuRoundCents(double value) { return std::round(value * 100) / 100; }

QString menuMoneyText(double value) {
  if (!std::isfinite(value)) value = 0;
  const double cents = menuRoundCents(value);
  // A value such as -0.001 rounds to -0.0, and this comparison turns it into 0.0 so the text reads
  // "0.00" rather than "-0.00".
  return QString::number(cents == 0 ? 0.0 : cents, 'f', 2);
}

double menuDecimalOf(const QString &text) {
  // Any text that readTypedNumber refuses becomes 0.0, so a field the reader cannot parse is sent
  // as "0.00".
  return readTypedNumber(text, kTypedMoney).value_or(0.0);
}

std::optional<double> effectivePrice(const Json &item) {
  if (jsonBool(jsonAt(item, "hasVariations"))) return std::nullopt;
  const double price = jsonDouble(jsonAt(item, "regularPrice"));
  const double discount = jsonDouble(jsonAt(item, "discountAmount"));
  // The negated comparison also sends a zero, negative or NaN discount down the plain-price path.
  if (!(discount > 0)) return menuRoundCents(price);
  // Any discountType other than "percentage" is taken as a flat amount: a price of 200 with a
  // discount of 15 gives 170 as a percentage and 185 as a flat amount.
  double discounted = jsonText(jsonAt(item, "discountType")) == QLatin1String("percentage")
                          ? price - discount * price / 100
                          : price - discount;
  // A flat 250 off 200, or a percentage above 100, would go negative and is held at 0.
  if (discounted < 0) discounted = 0;
  return menuRoundCents(discounted);
}

qint64 nextSortOrder(const Json &rows) {
  qint64 largest = 0;
  for (const Json &row : jsonListRef(rows)) {
    const Json &own = jsonAt(row, "sortOrder");
    // The snake-case key is read only when the camel-case one is null or missing, so rows of
    // either shape count; sort orders 3 and 7 give 8.
    const qint64 order = jsonInt(own.is_null() ? jsonAt(row, "sort_order") : own);
    largest = std::max(largest, order);
  }
  return largest + 1;
}

QHash<QString, qint64> categoryIdsByName(const Json &rows) {
  QHash<QString, qint64> ids;
  for (const Json &row : jsonListRef(rows))
    ids.insert(rowName(row).trimmed().toLower(), jsonInt(jsonAt(row, "id")));
  return ids;
}

QSet<QString> slugSet(const Json &rows) {
  QSet<QString> slugs;
  for (const Json &row : jsonListRef(rows)) {
    // Slugs are lower-cased because uniqueSlug compares lower-cased candidates against this set.
    const QString slug = jsonText(jsonAt(row, "slug")).toLower();
    if (!slug.isEmpty()) slugs.insert(slug);
  }
  return slugs;
}

QString uniqueSlug(const QString &name, QSet<QString> &slugs) {
  const QString base = slugify(name);
  QString candidate = base;
  // The suffix starts at 2: with "tea" and "tea-2" taken, the base "tea" becomes "tea-3".
  for (int n = 2; slugs.contains(candidate.toLower()); ++n)
    candidate = base + QLatin1Char('-') + QString::number(n);
  // Adding the chosen slug makes the next call in the same batch skip it.
  slugs.insert(candidate.toLower());
  return candidate;
}

QString deleteCategoryPath(qint64 id, const QString &moveTo) {
  QString path = QStringLiteral("/api/tenant/categories/") + QString::number(id);
  // An empty destination and "auto" both mean the request carries no moveTo parameter.
  if (moveTo.isEmpty() || moveTo == QLatin1String("auto")) return path;
  // Percent-encoding keeps a destination containing characters such as "&" or spaces as one query
  // value.
  return path + QStringLiteral("?moveTo=") + QString::fromLatin1(QUrl::toPercentEncoding(moveTo));
}

Json branchAvailabilityBody(const Json &branchRows, const QSet<qint64> &unavailable) {
  Json branches = Json::array();
  for (const Json &row : jsonListRef(branchRows)) {
    const qint64 id = rowId(row);
    // An id-less row reads as id 0 and is left out with any other id below 1.
    if (id < 1) continue;
    // A branch is sent as available unless its id is in the set; ids in the set that match no row
    // are not sent at all.
    branches.push_back(Json{{"branchId", id}, {"available", !unavailable.contains(id)}});
  }
  return Json{{"branches", branches}};
}

ComboItemForm ComboItemForm::fromRow(const Json &row) {
  ComboItemForm line;
  line.id = menuOptionalId(row);
  const Json &item = jsonAt(row, "menuItemId");
  line.menuItemId = QString::number(jsonInt(item.is_null() ? jsonAt(row, "menu_item_id") : item));
  line.quantity =
      present(row, "quantity") ? QString::number(jsonInt(row["quantity"])) : QStringLiteral("1");
  return line;
}

Json comboItemsBody(const QList<ComboItemForm> &lines) {
  Json items = Json::array();
  for (const ComboItemForm &line : lines) {
    // Lines without a chosen item are dropped rather than sent with item 0.
    if (line.menuItemId.isEmpty()) continue;
    Json entry = Json::object();
    // Only lines loaded from the server carry an id; new lines are sent without one.
    if (line.id) entry["id"] = *line.id;
    bool ok = false;
    const qint64 itemId = line.menuItemId.toLongLong(&ok);
    entry["menuItemId"] = ok ? itemId : 0;
    const qint64 quantity = line.quantity.trimmed().toLongLong(&ok);
    // The same ok flag is reused for the quantity; "0", "-3" or "abc" is sent as 1, and "4 " is
    // trimmed and sent as 4.
    entry["quantity"] = ok && quantity >= 1 ? quantity : 1;
    items.push_back(std::move(entry));
  }
  return Json{{"comboItems", items}};
}

QList<VariationForm> variationsFromRows(const Json &rows) {
  // The rows are copied into a local list, and the pointers below point into it, so they stay
  // valid for the whole loop.
  const Json list = jsonRows(rows);
  std::vector<const Json *> ordered;
  for (const Json &row : list) ordered.push_back(&row);
  // Sorting pointers avoids copying rows, and a stable sort keeps rows with the same sortOrder in
  // their incoming order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Json *a, const Json *b) {
    return rowSortOrder(*a) < rowSortOrder(*b);
  });
  QList<VariationForm> variations;
  bool anyDefault = false;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const Json &row = *ordered[i];
    VariationForm variation;
    variation.id = menuOptionalId(row);
    variation.name = rowName(row);
    variation.price = numberText(jsonDouble(jsonAt(row, "price")));
    variation.discount = numberText(jsonDouble(jsonAt(row, "discountAmount")));
    variation.isDefault = jsonBool(jsonAt(row, "isDefault"));
    variation.isActive = rowIsActive(row);
    // A row without a sortOrder takes its position after sorting.
    variation.sortOrder = present(row, "sortOrder") ? rowSortOrder(row) : qint64(i);
    anyDefault = anyDefault || variation.isDefault;
    variations.push_back(std::move(variation));
  }
  // Only an unmarked list gets a default, the first row after sorting; several rows marked as
  // default all stay marked.
  if (!anyDefault && !variations.isEmpty()) variations.first().isDefault = true;
  return variations;
}

Json variationBody(qint64 itemId, const VariationForm &variation, qint64 sortOrder) {
  return Json{{"menuItemId", itemId},
              {"name", variation.name.trimmed().toStdString()},
              {"price", menuMoneyText(menuDecimalOf(variation.price)).toStdString()},
              {"discountAmount", menuMoneyText(menuDecimalOf(variation.discount)).toStdString()},
              {"isDefault", variation.isDefault},
              {"isActive", variation.isActive},
              {"sortOrder", sortOrder}};
}

} // namespace kordal
