/*
 * Decides which kitchens the till offers as filters and which menu categories a chosen kitchen
 * shows. posKitchenEntries merges kitchen rows from the menu answer, a separate fetch and
 * passed-in options, keeps only kitchens that some menu item points at, and drops inactive ones.
 * When the menu gave a kitchen list, it also drops any kitchen outside that list. effectiveKitchen
 * turns a stored choice into a kitchen id, where 0 means all and -1 means the user's own kitchens,
 * and categoriesOfKitchen maps that id to the set of categories to show. Ids are read leniently
 * from either numbers or text.
 */
#include "features/pos/pos_screen_state.h"

#include <algorithm>
#include <map>

namespace kordal {

// Lenient integer read: surrounding spaces are ignored, and anything that is not a whole integer,
// such as "12a", "" or "1.5", gives 0 instead of failing, so callers treat 0 as no id.
qint64 posIntParse(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

namespace {

// The category id may arrive as a JSON number or as numeric text, and both give the same id;
// absent or unparsable values give 0.
qint64 categoryIdOf(const Json &item) {
  const Json &value = jsonAt(item, "categoryId");
  if (value.is_number()) return jsonInt(value);
  return posIntParse(jsonText(value));
}

// "isActive" (else "is_active"; absent counts as true) as lower-cased text is "false" or "0".
bool rowInactive(const Json &row) {
  const Json &value = row.contains("isActive") ? jsonAt(row, "isActive") : jsonAt(row, "is_active");
  if (value.is_null()) return false;
  const QString text = jsonText(value).toLower();
  return text == QLatin1String("false") || text == QLatin1String("0");
}

} // namespace

// Each element of a list becomes a map through jsonMap, so later code can index rows without type
// checks; anything that is not a list gives an empty list.
Json posListOfMaps(const Json &value) {
  Json rows = Json::array();
  if (!value.is_array()) return rows;
  for (const Json &entry : value) rows.push_back(jsonMap(entry));
  return rows;
}

// Accepts either a bare list of kitchens or an answer object that wraps them under "data".
Json kitchenRows(const Json &value) {
  if (value.is_object()) return posListOfMaps(jsonAt(value, "data"));
  return posListOfMaps(value);
}

qint64 kitchenRowId(const Json &value) {
  if (value.is_number()) return jsonInt(value);
  return posIntParse(jsonText(value));
}

// The camelCase key wins whenever it is present, even when it is null; the snake_case key is read
// only when it is absent.
qint64 itemKitchenId(const Json &item) {
  if (item.is_object() && item.contains("kitchenId")) return jsonInt(jsonAt(item, "kitchenId"));
  return jsonInt(jsonAt(item, "kitchen_id"));
}

QList<PosKitchenEntry> posKitchenEntries(const Json &menuItems, const Json &menuKitchens,
                                         const Json &fetchedKitchens,
                                         const QList<PosKitchenEntry> &options) {
  // Candidates are in priority order: menu kitchens, then fetched ones, then options. The first
  // row that carries a name for an id supplies that name, so earlier sources win.
  Json candidates = kitchenRows(menuKitchens);
  for (const Json &row : kitchenRows(fetchedKitchens)) candidates.push_back(row);
  for (const PosKitchenEntry &option : options) {
    Json row = Json::object();
    row["id"] = option.id;
    row["name"] = option.name.toStdString();
    candidates.push_back(std::move(row));
  }

  // The restriction exists only when menuKitchens is itself a list; an object-wrapped or missing
  // menu kitchen list leaves every kitchen allowed.
  std::optional<QSet<qint64>> restriction;
  if (menuKitchens.is_array()) {
    restriction.emplace();
    for (const Json &row : kitchenRows(menuKitchens))
      restriction->insert(kitchenRowId(jsonAt(row, "id")));
  }

  QList<qint64> inUse;
  std::map<qint64, QString> itemNames;
  if (menuItems.is_array()) {
    for (const Json &item : menuItems) {
      const qint64 id = itemKitchenId(item);
      // Items with no kitchen (id 0 or negative) never create a kitchen entry.
      if (id < 1) continue;
      if (!inUse.contains(id)) inUse.append(id);
      QString name;
      const Json &direct = jsonFirst(item, {"kitchenName", "kitchen_name"});
      if (!direct.is_null())
        name = jsonText(direct).trimmed();
      else
        name = jsonText(jsonAt(jsonMapRef(jsonAt(item, "kitchen")), "name")).trimmed();
      // Item-given names are only a fallback, and the first non-empty one per kitchen is kept:
      // items naming kitchen 3 "Grill" and then "Bar" leave "Grill".
      if (!name.isEmpty() && itemNames[id].isEmpty()) itemNames[id] = name;
    }
  }

  QList<qint64> listed;
  QSet<qint64> inactive;
  std::map<qint64, QString> rowNames;
  for (const Json &row : candidates) {
    const qint64 id = kitchenRowId(jsonAt(row, "id"));
    // Only kitchens used by some item are listed, in the order in which the candidate rows first
    // mention them.
    if (!inUse.contains(id)) continue;
    if (!listed.contains(id)) listed.append(id);
    // One inactive row is enough to hide a kitchen, even if another source lists it as active.
    if (rowInactive(row)) inactive.insert(id);
    const QString name = jsonText(jsonAt(row, "name")).trimmed();
    if (!name.isEmpty() && rowNames[id].isEmpty()) rowNames[id] = name;
  }
  // Kitchens that items use but no row mentions come after the listed ones, in ascending id order:
  // used ids 9, 4, 7 with only 7 in a row give 7, 4, 9.
  QList<qint64> unlisted;
  for (qint64 id : inUse)
    if (!listed.contains(id)) unlisted.append(id);
  std::sort(unlisted.begin(), unlisted.end());
  listed.append(unlisted);

  QList<PosKitchenEntry> entries;
  for (qint64 id : listed) {
    if (inactive.contains(id)) continue;
    if (restriction && !restriction->contains(id)) continue;
    QString name = rowNames[id];
    // With no name from any row, the item-given name is used; when both are empty the entry has an
    // empty name.
    if (name.isEmpty()) name = itemNames[id];
    entries.append(PosKitchenEntry{id, name});
  }
  return entries;
}

qint64 effectiveKitchen(const QSet<qint64> &myKitchenIds, const QList<PosKitchenEntry> &entries,
                        std::optional<qint64> choice) {
  // With fewer than two kitchens there is nothing to filter, so 0 (all) is returned whatever the
  // choice.
  if (entries.size() < 2) return 0;
  if (choice && *choice == 0) return 0;
  // No stored choice, or -1, means the user's kitchens. None of them among the entries gives 0,
  // exactly one gives its id, and several give -1. Entries 2, 5, 8 with mine {5, 9} give 5.
  if (!choice || *choice == -1) {
    QList<qint64> mine;
    for (const PosKitchenEntry &entry : entries)
      if (myKitchenIds.contains(entry.id)) mine.append(entry.id);
    if (mine.isEmpty()) return 0;
    if (mine.size() == 1) return mine.first();
    return -1;
  }
  // An explicit id is kept only while it is still among the entries; a kitchen that has dropped
  // out falls back to 0.
  for (const PosKitchenEntry &entry : entries)
    if (entry.id == *choice) return *choice;
  return 0;
}

std::optional<QSet<qint64>> categoriesOfKitchen(const Json &menuItems, qint64 kitchen,
                                                const QSet<qint64> &myKitchenIds) {
  // 0 means no kitchen filter and is signalled by no set at all, which differs from an empty set
  // that shows no categories.
  if (kitchen == 0) return std::nullopt;
  QSet<qint64> categories;
  if (!menuItems.is_array()) return categories;
  for (const Json &item : menuItems) {
    const qint64 itemKitchen = itemKitchenId(item);
    // -1 matches items of any of the user's kitchens, and any other id matches exactly. An item
    // whose category reads as 0 adds 0 to the set.
    const bool match = kitchen == -1 ? myKitchenIds.contains(itemKitchen) : itemKitchen == kitchen;
    if (match) categories.insert(categoryIdOf(item));
  }
  return categories;
}

} // namespace kordal
