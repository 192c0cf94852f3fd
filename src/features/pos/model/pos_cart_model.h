#pragma once
// The POS cart: line identity, the insertion-ordered cart and the price of one unit of a
// menu item with its variation and add-ons. Pure, no widgets; menu items are JSON maps read
// leniently.

#include "core/json.h"
#include "features/pos/model/pos_pricing.h"

#include <QString>

#include <optional>
#include <vector>

namespace kordal {

// A cart line's identity: the same dish, variation and set of add-ons is one line.
struct CartKey {
  qint64 menuItemId = 0;
  std::optional<qint64> variationId{};
  QString addonKey{}; // add-on ids ascending, joined with "," ("" when none)

  bool operator==(const CartKey &) const = default;
};

// The add-on ids sorted ascending as numbers and joined with ",": {12, 3} gives "3,12".
QString cartAddonKey(std::vector<qint64> addonIds);
// The key of an item taken with a variation (a map; null for none) and add-ons.
CartKey cartKeyFor(const Json &item, const Json &variation, std::vector<qint64> addonIds);

// An insertion-ordered map from CartKey to quantity (at least 1). New keys go to the end;
// changing a quantity keeps the line's place.
class PosCart {
public:
  struct Line {
    CartKey key;
    int quantity = 0;
  };

  const std::vector<Line> &lines() const { return _lines; }
  bool isEmpty() const { return _lines.empty(); }
  int size() const { return static_cast<int>(_lines.size()); }
  bool contains(const CartKey &key) const { return _find(key) != _lines.end(); }
  // 0 when the key has no line.
  int quantityOf(const CartKey &key) const;
  // The sum of the quantities.
  int itemCount() const;

  // Adds units to the key's line; a new key is appended.
  void add(const CartKey &key, int quantity);
  // Adds an item with a variation map (null for none), add-ons and a quantity; its key.
  CartKey addItem(const Json &item, const Json &variation, std::vector<qint64> addonIds,
                  int quantity);
  // Above 0 replaces the quantity in place (a new key is appended); 0 or less removes the line.
  void setQty(const CartKey &key, int quantity);
  // Moves the line to the same item and add-ons with another variation, merging into that
  // line when it exists (else appended). False when nothing moved: the key has no line or
  // the new key equals it.
  bool setVariation(const CartKey &key, std::optional<qint64> variationId);
  void remove(const CartKey &key);
  void clear() { _lines.clear(); }

private:
  std::vector<Line>::const_iterator _find(const CartKey &key) const;
  std::vector<Line>::iterator _find(const CartKey &key);

  std::vector<Line> _lines;
};

// The price of one unit in cents: the chosen variation's price (the key's variation, else the
// default one, else the first), or the item's own when it has none, plus the add-ons named in
// addonKey (parts that are not integers are skipped).
double cartUnitPrice(const Json &item, std::optional<qint64> variationId, const QString &addonKey);
// The trimmed name of the item's variation with that id; none when missing or empty.
std::optional<QString> variationName(const Json &item, std::optional<qint64> variationId);
// Null when the item has no variations; else the first marked default, else the first.
Json defaultVariation(const Json &item);
// Whether tapping the item asks for a variation or add-ons first.
bool itemHasOptions(const Json &item);
// The price a dish shows on the POS card and the waiter's pad: the first variation's finalPrice,
// else its price (the first, not the default one); without variations the item's finalPrice,
// else its regularPrice (0 when absent).
double posCardPrice(const Json &item);
// "৳" and the amount in whole taka with thousands separators ("৳1,235").
QString posMoney(double amount);
// The first row of the list whose "id" equals id; null when id is none or nothing matches.
Json rowById(const Json &rows, std::optional<qint64> id);

// The priced lines of a cart in its order: each line's item looked up by "id" in the menu
// items (an item that left the menu prices at 0).
std::vector<PosCartLine> posCartLines(const PosCart &cart, const Json &menuItems);

namespace detail {

// What the item options dialog gives back.
struct PosItemOptions {
  Json variation{};               // the chosen variation's map; null when the item has none
  std::vector<qint64> addonIds{}; // ascending
  int quantity = 1;
};

} // namespace detail

} // namespace kordal
