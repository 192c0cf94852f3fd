#pragma once
// The plain logic of the categories and add-ons lists: the forms' values and request bodies,
// the item counts, the delete destinations and outcome, the add-on filter and the CSV texts.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

// The trimmed text read as a decimal integer; 0 when it is not one.
qint64 sortOrderFromText(const QString &text);

// The values of the category form.
struct CategoryForm {
  QString name;
  QString slug;
  QString description;
  bool active = true;
  QString sortOrder = QStringLiteral("0");
  std::optional<qint64> imageId;
  std::optional<QString> imageUrl;

  // rowName, "slug", "description", rowIsActive, rowSortOrder, rowImageId and "image".
  static CategoryForm fromRow(const Json &row);
};

// {"name", "slug", "description", "isActive", "sortOrder", "imageId", "image"}: the name
// trimmed; the trimmed slug, else slugify of the name; the trimmed description or null; the
// sort order through sortOrderFromText; the image's id and URL or null.
Json categoryPayload(const CategoryForm &form);

// Category id to the number of items whose "categoryId" reads as it (absent or null: none).
QHash<qint64, int> categoryItemCounts(const Json &items);

// A category a deleted one's items can move to: its name (empty when none) and its id as text.
struct CategoryDestination {
  QString label;
  QString value;
  bool operator==(const CategoryDestination &) const = default;
};
// The categories in list order, without the one being deleted and any whose trimmed,
// lower-cased name is "uncategorized".
QList<CategoryDestination> categoryDeleteDestinations(const Json &categories, qint64 deletingId);

// What a category delete answered: "movedItems" when a number (truncated), else 0; the
// "name" of "movedTo" when that is an object, else empty.
struct CategoryDeleteOutcome {
  qint64 moved = 0;
  QString movedTo;
};
CategoryDeleteOutcome categoryDeleteOutcome(const Json &answer);

// The column labels of the categories CSV: image, name, slug, menu items, sort order, status.
struct CategoryCsvTexts {
  QStringList labels;
  QString title;   // the report and the sheet
  QString summary; // the summary heading
};
// The CSV of every category: the raw "image" ("-" when absent), rowName, the slug or "-", the
// item count, rowSortOrder, true or false.
QString categoriesCsv(const Json &categories, const QHash<qint64, int> &counts,
                      const CategoryCsvTexts &texts);

// jsonDouble of "price".
double addonPrice(const Json &row);
// The price as the form shows it: a whole number without decimals (120), else its shortest
// decimal form (12.5).
QString addonPriceText(double price);

// The values of the add-on form.
struct AddonForm {
  QString name;
  QString description;
  QString price;
  bool active = true;
  QString sortOrder = QStringLiteral("0");

  static AddonForm fromRow(const Json &row);
};

// The trimmed price text as a number; none when it is not a decimal number, is not finite or is
// below 0.
std::optional<double> addonPriceOf(const QString &text);
// {"name", "description", "price", "isActive", "sortOrder"}: the price (which must read through
// addonPriceOf) as a text with exactly two decimals.
Json addonPayload(const AddonForm &form);

// The rows of the status filter: every row for "all", those rowIsActive holds for "active",
// the others for "inactive"; in the order given.
Json visibleAddons(const Json &rows, const QString &status);

// The column labels of the add-ons CSV: name, description, price, status.
struct AddonCsvTexts {
  QStringList labels;
  QString title;
  QString summary;
  std::optional<QString> filter; // the filter line
};
// The CSV of the rows: rowName, the description or "-", the price by dartDoubleText (120.0),
// true or false.
QString addonsCsv(const Json &rows, const AddonCsvTexts &texts);

} // namespace kordal
