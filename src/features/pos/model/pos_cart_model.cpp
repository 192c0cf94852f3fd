/*
 * Implements cart line identity, the PosCart line list and the readers that price a menu item.
 * cartKeyFor builds a key from the item's id, the variation's id and the sorted add-on key.
 * PosCart keeps its lines in a vector searched linearly, and add and remove both go through
 * setQty, which erases a line at zero or below and appends a key it has not seen. cartUnitPrice
 * picks a variation and adds the add-ons named in the key, and posCartLines joins the cart to the
 * menu by id to give the priced lines that computePosTotals takes.
 */
#include "features/pos/model/pos_cart_model.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Turns NaN and infinity into 0, so a bad price in the menu data cannot poison a sum.
double finiteNumber(const Json &value) {
  const double d = jsonDouble(value);
  return std::isfinite(d) ? d : 0.0;
}

// finalPrice is listed ahead of price, so the variation's final price is used when jsonFirst finds
// it.
double variationPrice(const Json &variation) {
  return finiteNumber(jsonFirst(variation, {"finalPrice", "price"}));
}

bool nonEmptyList(const Json &value) { return value.is_array() && !value.empty(); }

} // namespace

// Duplicates are kept, so {3, 3} gives "3,3", and no ids give "", which is the add-on key of a
// plain line.
QString cartAddonKey(std::vector<qint64> addonIds) {
  std::sort(addonIds.begin(), addonIds.end());
  QStringList parts;
  parts.reserve(static_cast<qsizetype>(addonIds.size()));
  for (qint64 id : addonIds) parts.append(QString::number(id));
  return parts.join(QLatin1Char(','));
}

// A null variation leaves variationId unset, so the same dish with and without a variation forms
// two different lines.
CartKey cartKeyFor(const Json &item, const Json &variation, std::vector<qint64> addonIds) {
  CartKey key;
  key.menuItemId = displayId(item);
  if (!variation.is_null()) key.variationId = displayId(variation);
  key.addonKey = cartAddonKey(std::move(addonIds));
  return key;
}

// ---- cart

std::vector<PosCart::Line>::const_iterator PosCart::_find(const CartKey &key) const {
  return std::find_if(_lines.begin(), _lines.end(), [&](const Line &l) { return l.key == key; });
}

std::vector<PosCart::Line>::iterator PosCart::_find(const CartKey &key) {
  return std::find_if(_lines.begin(), _lines.end(), [&](const Line &l) { return l.key == key; });
}

int PosCart::quantityOf(const CartKey &key) const {
  const auto it = _find(key);
  return it == _lines.end() ? 0 : it->quantity;
}

int PosCart::itemCount() const {
  int count = 0;
  for (const Line &line : _lines) count += line.quantity;
  return count;
}

// Adding to an existing line goes through setQty with the summed quantity, so a line of 1 plus -1
// is removed, and a new key with a quantity of 0 or less adds no line.
void PosCart::add(const CartKey &key, int quantity) {
  const auto it = _find(key);
  if (it != _lines.end()) {
    setQty(key, it->quantity + quantity);
    return;
  }
  setQty(key, quantity);
}

CartKey PosCart::addItem(const Json &item, const Json &variation, std::vector<qint64> addonIds,
                         int quantity) {
  CartKey key = cartKeyFor(item, variation, std::move(addonIds));
  add(key, quantity);
  return key;
}

void PosCart::setQty(const CartKey &key, int quantity) {
  const auto it = _find(key);
  if (quantity <= 0) {
    if (it != _lines.end()) _lines.erase(it);
    return;
  }
  if (it != _lines.end())
    it->quantity = quantity;
  else
    _lines.push_back({key, quantity});
}

// The key is compared with its variation already swapped, so asking for the variation it already
// has changes nothing and returns false.
bool PosCart::setVariation(const CartKey &key, std::optional<qint64> variationId) {
  CartKey next = key;
  next.variationId = variationId;
  if (next == key) return false;
  const auto it = _find(key);
  if (it == _lines.end()) return false;
  // The quantity is copied before erase, because erase invalidates the iterator. Erasing first
  // lets add merge into an existing line: moving 2 units onto a line of 3 leaves that line at 5,
  // in its own place.
  const int quantity = it->quantity;
  _lines.erase(it);
  add(next, quantity);
  return true;
}

void PosCart::remove(const CartKey &key) { setQty(key, 0); }

// ---- item readers

double cartUnitPrice(const Json &item, std::optional<qint64> variationId, const QString &addonKey) {
  const Json &variations = jsonListRef(jsonAt(item, "variations"));
  double price = 0.0;
  if (!variations.empty()) {
    const Json *chosen = nullptr;
    // An id that names no variation falls through to the default one, and then to the first.
    if (variationId) {
      for (const Json &v : variations)
        if (jsonInt(jsonAt(v, "id")) == *variationId) {
          chosen = &v;
          break;
        }
    }
    if (!chosen) {
      for (const Json &v : variations)
        if (jsonBool(jsonAt(v, "isDefault"))) {
          chosen = &v;
          break;
        }
    }
    if (!chosen) chosen = &variations.front();
    price = variationPrice(jsonMapRef(*chosen));
  } else {
    // An item without variations is priced from its finalPrice, or else from its regularPrice.
    price = finiteNumber(jsonFirst(item, {"finalPrice", "regularPrice"}));
  }

  // A sum of several prices: a variation at 250 with key "3,12", where add-on 3 costs 20 and
  // add-on 12 costs 35, gives 305.
  if (!addonKey.isEmpty()) {
    QSet<qint64> ids;
    for (const QString &part : addonKey.split(QLatin1Char(','))) {
      bool ok = false;
      const qint64 id = part.trimmed().toLongLong(&ok);
      // The ids go into a set, so "3,3" charges add-on 3 only once; parts that do not parse are
      // dropped.
      if (ok) ids.insert(id);
    }
    // The loop walks the item's add-ons, not the key, so an id in the key that the item no longer
    // has adds nothing.
    for (const Json &addon : jsonListRef(jsonAt(item, "addons")))
      if (ids.contains(jsonInt(jsonAt(addon, "id")))) price += finiteNumber(jsonAt(addon, "price"));
  }
  // Rounds the sum to hundredths with roundMoney.
  return roundMoney(price);
}

std::optional<QString> variationName(const Json &item, std::optional<qint64> variationId) {
  const Json variation = rowById(jsonAt(item, "variations"), variationId);
  if (variation.is_null()) return std::nullopt;
  const QString name = jsonText(jsonAt(variation, "name")).trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

// Returns a map copy of the chosen variation rather than a reference into the item.
Json defaultVariation(const Json &item) {
  const Json &variations = jsonListRef(jsonAt(item, "variations"));
  if (variations.empty()) return nullptr;
  for (const Json &v : variations)
    if (jsonBool(jsonAt(v, "isDefault"))) return jsonMap(v);
  return jsonMap(variations.front());
}

bool itemHasOptions(const Json &item) {
  return jsonBool(jsonAt(item, "hasVariations")) || nonEmptyList(jsonAt(item, "variations")) ||
         nonEmptyList(jsonAt(item, "addons"));
}

// This differs from cartUnitPrice: it takes the first variation, not the default, adds no add-ons,
// and has no check for finite values. It falls back only when finalPrice is null, so a finalPrice
// of 0 is shown as 0.
double posCardPrice(const Json &item) {
  const Json &variations = jsonAt(item, "variations");
  if (variations.is_array() && !variations.empty()) {
    const Json &first = variations.front();
    const Json &finalPrice = jsonAt(first, "finalPrice");
    return jsonDouble(finalPrice.is_null() ? jsonAt(first, "price") : finalPrice);
  }
  const Json &finalPrice = jsonAt(item, "finalPrice");
  return jsonDouble(finalPrice.is_null() ? jsonAt(item, "regularPrice") : finalPrice);
}

// The amount is rounded half away from zero: 1234.5 becomes 1235 and shows as "৳1,235", while
// -1234.4 shows as "৳-1,234".
QString posMoney(double amount) {
  double whole = std::isfinite(amount) ? std::round(amount) : 0.0;
  // Rounding -0.4 gives -0.0, which compares equal to 0 and is replaced with a plain 0.
  if (whole == 0) whole = 0.0; // no "-0"
  const QString digits = QString::number(std::fabs(whole), 'f', 0);
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 1);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: "1234567"
    // becomes "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(QLatin1Char(','));
    grouped.append(digits.at(i));
  }
  return QStringLiteral("৳") + (whole < 0 ? QStringLiteral("-") : QString()) + grouped;
}

Json rowById(const Json &rows, std::optional<qint64> id) {
  if (!id) return nullptr;
  for (const Json &row : jsonListRef(rows))
    if (jsonInt(jsonAt(row, "id")) == *id) return row;
  return nullptr;
}

std::vector<PosCartLine> posCartLines(const PosCart &cart, const Json &menuItems) {
  std::vector<PosCartLine> lines;
  lines.reserve(cart.lines().size());
  // An item that is missing from the menu is priced as an empty map, so it has no variations and
  // no prices.
  const Json none = Json::object();
  for (const PosCart::Line &line : cart.lines()) {
    const Json item = rowById(menuItems, line.key.menuItemId);
    const Json &found = item.is_object() ? item : none;
    // The scheduled discount percentage goes on each line, and computePosTotals clamps it.
    lines.push_back({cartUnitPrice(found, line.key.variationId, line.key.addonKey), line.quantity,
                     looseDouble(jsonAt(found, "scheduledDiscountPercentage"))});
  }
  return lines;
}

} // namespace kordal
