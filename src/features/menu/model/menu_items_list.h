#pragma once
// The plain logic of the menu items list: what a row shows (price, preparation time, the
// branches it is off at), the four filters, and the image-list export of chosen rows.

#include "core/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace kordal {

// jsonBool of "hasVariations".
bool itemHasVariations(const Json &row);
// jsonBool of "isFeatured".
bool itemIsFeatured(const Json &row);
// jsonInt of "categoryId"; none when the key is absent or null.
std::optional<qint64> itemCategoryId(const Json &row);
// jsonInt of "preparationTime"; none when the key is absent or null.
std::optional<qint64> itemPrepMinutes(const Json &row);
// The branches the item is switched off at: the numbers and integer texts of
// "unavailableBranchIds" that are at least 1.
QSet<qint64> itemUnavailableBranches(const Json &row);
// effectivePrice, else (an item with variations) jsonDouble of "regularPrice".
double itemPriceValue(const Json &row);
// "priceMin" and "priceMax" through jsonDouble; none when either is absent.
std::optional<std::pair<double, double>> itemPriceRange(const Json &row);

// rowName of the first category whose id is the given one; "-" for no id or no such category.
QString menuCategoryName(const Json &categories, std::optional<qint64> id);

// The filters' values: "all", or a category id, "active"/"inactive", a branch id,
// "featured"/"not-featured".
struct MenuItemFilters {
  QString category = QStringLiteral("all");
  QString status = QStringLiteral("all");
  QString branch = QStringLiteral("all");
  QString featured = QStringLiteral("all");
};
// The rows that pass all four filters, in their order.
Json visibleMenuItems(const Json &rows, const MenuItemFilters &filters);

// The loaded branches a row is off at, in the branches' order, each by its non-empty name, else
// its id. Nothing with fewer than two branches or when the row is off at none of them.
struct OffAtBranches {
  QStringList names;
  bool every = false; // off at every loaded branch
};
std::optional<OffAtBranches> offAtBranches(const Json &branches, const Json &row);

// One line of the image-list export of chosen rows.
struct MenuItemExportRow {
  qint64 id = 0;
  QString name;
  std::optional<QString> imageUrl;
  std::variant<std::monostate, double, QString> price;
};
// id, "name", the given image address (the caller resolves "image"), and the price: for an
// item with variations nothing without "priceMin", the minimum when "priceMax" is absent or
// equal, else "<min>-<max>" by formatPlainNumber; for other items effectivePrice.
MenuItemExportRow menuItemExportRow(const Json &row, std::optional<QString> imageUrl);
// The menu CSV of the rows under the header id, name, image_url, price.
QString menuItemsImageCsv(const QList<MenuItemExportRow> &rows);

} // namespace kordal
