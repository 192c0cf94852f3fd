/*
 * Reads menu item rows for the items list: single-field accessors, the category name lookup, the
 * four-way filter, the branches an item is switched off at, and the image-list CSV export. The
 * accessors treat an absent key and a JSON null as one case through hasKey. menuItemExportRow
 * turns one row into an export line whose price is nothing, a number or a range text, and
 * menuItemsImageCsv writes those lines under a fixed header through writeMenuCsv.
 */
#include "features/menu/model/menu_items_list.h"

#include "core/number_format.h"
#include "features/menu/model/menu_csv.h"
#include "features/menu/model/menu_item_data.h"
#include "features/menu/model/menu_rows.h"

namespace kordal {

namespace {

// Absent and null keys count alike here, as the accessors below require.
bool hasKey(const Json &row, std::string_view key) { return !jsonAt(row, key).is_null(); }

} // namespace

bool itemHasVariations(const Json &row) { return jsonBool(jsonAt(row, "hasVariations")); }

bool itemIsFeatured(const Json &row) { return jsonBool(jsonAt(row, "isFeatured")); }

std::optional<qint64> itemCategoryId(const Json &row) {
  if (!hasKey(row, "categoryId")) return std::nullopt;
  return jsonInt(jsonAt(row, "categoryId"));
}

std::optional<qint64> itemPrepMinutes(const Json &row) {
  if (!hasKey(row, "preparationTime")) return std::nullopt;
  return jsonInt(jsonAt(row, "preparationTime"));
}

QSet<qint64> itemUnavailableBranches(const Json &row) {
  return menuBranchIdSet(jsonAt(row, "unavailableBranchIds"));
}

double itemPriceValue(const Json &row) {
  if (const auto price = effectivePrice(row)) return *price;
  return jsonDouble(jsonAt(row, "regularPrice"));
}

std::optional<std::pair<double, double>> itemPriceRange(const Json &row) {
  if (!hasKey(row, "priceMin") || !hasKey(row, "priceMax")) return std::nullopt;
  return std::pair{jsonDouble(jsonAt(row, "priceMin")), jsonDouble(jsonAt(row, "priceMax"))};
}

QString menuCategoryName(const Json &categories, std::optional<qint64> id) {
  if (!id) return QStringLiteral("-");
  for (const Json &category : jsonListRef(categories))
    if (displayId(category) == *id) return rowName(category);
  return QStringLiteral("-");
}

Json visibleMenuItems(const Json &rows, const MenuItemFilters &filters) {
  // Each filter is skipped when it is "all"; a status or featured value other than its two known
  // words also lets every row pass.
  const bool anyCategory = filters.category == u"all";
  const bool anyBranch = filters.branch == u"all";
  // A branch filter that is not a number reads as 0, which no unavailable set holds because
  // menuBranchIdSet drops ids below 1, so every row passes.
  const qint64 branch = anyBranch ? 0 : filters.branch.toLongLong();
  Json out = Json::array();
  for (const Json &row : jsonListRef(rows)) {
    if (!anyCategory) {
      const auto category = itemCategoryId(row);
      // A row without a category never passes a chosen category; ids compare as decimal text, so a
      // filter of "07" matches no row.
      if (!category || QString::number(*category) != filters.category) continue;
    }
    if (filters.status == u"active" && !rowIsActive(row)) continue;
    if (filters.status == u"inactive" && rowIsActive(row)) continue;
    if (!anyBranch && itemUnavailableBranches(row).contains(branch)) continue;
    if (filters.featured == u"featured" && !itemIsFeatured(row)) continue;
    if (filters.featured == u"not-featured" && itemIsFeatured(row)) continue;
    out.push_back(row);
  }
  return out;
}

std::optional<OffAtBranches> offAtBranches(const Json &branches, const Json &row) {
  const Json &list = jsonListRef(branches);
  // A single loaded branch or none gives no result, even when the item is off at it.
  if (list.size() < 2) return std::nullopt;
  const QSet<qint64> off = itemUnavailableBranches(row);
  OffAtBranches out;
  for (const Json &branch : list)
    if (off.contains(jsonInt(jsonAt(branch, "id")))) out.names << branchLabel(branch);
  if (out.names.isEmpty()) return std::nullopt;
  // every is true only when each loaded branch was named: off at 3 of 3 gives true, at 2 of 3
  // false.
  out.every = static_cast<size_t>(out.names.size()) == list.size();
  return out;
}

MenuItemExportRow menuItemExportRow(const Json &row, std::optional<QString> imageUrl) {
  MenuItemExportRow out;
  out.id = jsonInt(jsonAt(row, "id"));
  out.name = jsonText(jsonAt(row, "name"));
  // A null or absent name gives an empty name rather than whatever jsonText makes of null.
  if (!hasKey(row, "name")) out.name.clear();
  out.imageUrl = std::move(imageUrl);
  if (itemHasVariations(row)) {
    // For variations, no priceMin leaves the price empty; priceMin alone, or equal to priceMax,
    // gives the number; different bounds give both through formatPlainNumber joined by "-".
    if (!hasKey(row, "priceMin")) return out;
    const double low = jsonDouble(jsonAt(row, "priceMin"));
    if (!hasKey(row, "priceMax")) {
      out.price = low;
      return out;
    }
    const double high = jsonDouble(jsonAt(row, "priceMax"));
    if (high == low)
      out.price = low;
    else
      out.price = formatPlainNumber(low) + u'-' + formatPlainNumber(high);
    return out;
  }
  // Other items take effectivePrice, and an empty price when it gives none.
  if (const auto price = effectivePrice(row)) out.price = *price;
  return out;
}

QString menuItemsImageCsv(const QList<MenuItemExportRow> &rows) {
  QList<QStringList> lines;
  lines.reserve(rows.size() + 1);
  lines << QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("image_url"),
                       QStringLiteral("price")};
  for (const MenuItemExportRow &row : rows) {
    QString price;
    // A number goes through formatPlainNumber, a range text goes as it is, and an empty price
    // leaves the cell blank.
    if (const auto *number = std::get_if<double>(&row.price))
      price = formatPlainNumber(*number);
    else if (const auto *text = std::get_if<QString>(&row.price))
      price = *text;
    lines << QStringList{QString::number(row.id), row.name, row.imageUrl.value_or(QString()),
                         price};
  }
  return writeMenuCsv(lines);
}

} // namespace kordal
