/*
 * Model logic for the category and add-on screens: filling their forms from rows, building their
 * request bodies, counting items per category, choosing where a deleted category's items may go,
 * reading the delete answer, filtering add-ons by status, and writing both lists as CSV. Each CSV
 * writer builds one ReportSheet whose columns pair a label with a lambda that turns a row into its
 * cell, then passes it to reportCsv. The forms keep numbers as text, and the payload builders turn
 * them back, with an unreadable sort order becoming 0.
 */
#include "features/menu/model/menu_lists.h"

#include "core/report_export.h"
#include "core/slug.h"
#include "core/typed_number.h"
#include "features/menu/model/menu_rows.h"

#include <cmath>

namespace kordal {

namespace {

Json menuListsText(const QString &text) { return Json(text.toStdString()); }

Json menuListsTextOrNull(const QString &text) {
  return text.isEmpty() ? Json() : menuListsText(text);
}

QString menuListsFlag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// The raw value as a table cell writes it: "-" when absent or null.
QString menuListsRawText(const Json &row, const char *key) {
  const Json &value = jsonAt(row, key);
  if (value.is_null()) return QStringLiteral("-");
  return jsonText(value);
}

ReportColumn menuListsColumn(const QStringList &labels, int index,
                             std::function<QString(const Json &)> value, bool numeric = false) {
  // Labels are taken by position from the caller's list; QStringList::value gives "" past its end,
  // so a short list yields an empty heading rather than an out-of-range read.
  return ReportColumn{labels.value(index), std::move(value), numeric};
}

} // namespace

// The trimmed whole number, else 0: " 12 " gives 12, while "1.5" and "" give 0.
qint64 sortOrderFromText(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

CategoryForm CategoryForm::fromRow(const Json &row) {
  CategoryForm form;
  form.name = rowName(row);
  form.slug = rowText(row, "slug").value_or(QString());
  form.description = rowText(row, "description").value_or(QString());
  form.active = rowIsActive(row);
  form.sortOrder = QString::number(rowSortOrder(row));
  form.imageId = rowImageId(row);
  form.imageUrl = rowText(row, "image");
  return form;
}

Json categoryPayload(const CategoryForm &form) {
  const QString name = form.name.trimmed();
  const QString slug = form.slug.trimmed();
  // Name and slug are always strings, the slug from slugify of the name when left blank; a
  // description that is blank after trimming goes as null.
  return Json{{"name", menuListsText(name)},
              {"slug", menuListsText(slug.isEmpty() ? slugify(name) : slug)},
              {"description", menuListsTextOrNull(form.description.trimmed())},
              {"isActive", form.active},
              {"sortOrder", sortOrderFromText(form.sortOrder)},
              {"imageId", form.imageId ? Json(*form.imageId) : Json()},
              {"image", form.imageUrl ? menuListsText(*form.imageUrl) : Json()}};
}

QHash<qint64, int> categoryItemCounts(const Json &items) {
  QHash<qint64, int> counts;
  for (const Json &item : jsonRows(items)) {
    const Json &category = jsonAt(item, "categoryId");
    // Items without a category are not counted, and a category with no items gets no entry, so
    // readers use a default of 0 as categoriesCsv does.
    if (category.is_null()) continue;
    ++counts[jsonInt(category)];
  }
  return counts;
}

QList<CategoryDestination> categoryDeleteDestinations(const Json &categories, qint64 deletingId) {
  QList<CategoryDestination> destinations;
  for (const Json &row : jsonRows(categories)) {
    const qint64 id = rowId(row);
    // The category being deleted, and any named "uncategorized" in any letter case or with
    // surrounding spaces, are not offered as targets.
    if (id == deletingId) continue;
    const QString name = rowName(row);
    if (name.trimmed().toLower() == QLatin1String("uncategorized")) continue;
    destinations << CategoryDestination{name, QString::number(id)};
  }
  return destinations;
}

CategoryDeleteOutcome categoryDeleteOutcome(const Json &answer) {
  CategoryDeleteOutcome outcome;
  const Json &moved = jsonAt(answer, "movedItems");
  // A missing or non-numeric movedItems leaves moved as the struct sets it; a number is truncated
  // toward zero, 3.9 giving 3, and a non-finite one gives 0.
  if (moved.is_number()) {
    const double value = moved.get<double>();
    outcome.moved = std::isfinite(value) ? qint64(std::trunc(value)) : 0;
  }
  const Json &target = jsonAt(answer, "movedTo");
  // movedTo is read only when it is an object, so a name given any other way is not taken.
  if (target.is_object()) outcome.movedTo = jsonText(jsonAt(target, "name"));
  return outcome;
}

QString categoriesCsv(const Json &categories, const QHash<qint64, int> &counts,
                      const CategoryCsvTexts &texts) {
  ReportSheet sheet;
  sheet.title = texts.title;
  const QStringList &l = texts.labels;
  sheet.columns.push_back(
      menuListsColumn(l, 0, [](const Json &row) { return menuListsRawText(row, "image"); }));
  sheet.columns.push_back(menuListsColumn(l, 1, [](const Json &row) { return rowName(row); }));
  sheet.columns.push_back(menuListsColumn(
      l, 2, [](const Json &row) { return rowText(row, "slug").value_or(QStringLiteral("-")); }));
  sheet.columns.push_back(menuListsColumn(
      l, 3, [counts](const Json &row) { return QString::number(counts.value(rowId(row), 0)); },
      true));
  sheet.columns.push_back(menuListsColumn(
      l, 4, [](const Json &row) { return QString::number(rowSortOrder(row)); }, true));
  sheet.columns.push_back(
      menuListsColumn(l, 5, [](const Json &row) { return menuListsFlag(rowIsActive(row)); }));
  // Rows go into the sheet in their given order, unfiltered.
  for (const Json &row : jsonRows(categories)) sheet.rows.push_back(row);
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  return reportCsv(content, QString(), texts.summary, texts.title);
}

double addonPrice(const Json &row) { return jsonDouble(jsonAt(row, "price")); }

QString addonPriceText(double price) { return numberText(price); }

AddonForm AddonForm::fromRow(const Json &row) {
  AddonForm form;
  form.name = rowName(row);
  form.description = rowText(row, "description").value_or(QString());
  // The stored price is shown through numberText, so the edit field holds its number text.
  form.price = addonPriceText(addonPrice(row));
  form.active = rowIsActive(row);
  form.sortOrder = QString::number(rowSortOrder(row));
  return form;
}

std::optional<double> addonPriceOf(const QString &text) {
  return readTypedNumber(text, kTypedMoney);
}

Json addonPayload(const AddonForm &form) {
  return Json{{"name", menuListsText(form.name.trimmed())},
              {"description", menuListsTextOrNull(form.description.trimmed())},
              {"price", menuListsText(menuMoneyText(addonPriceOf(form.price).value_or(0)))},
              {"isActive", form.active},
              {"sortOrder", sortOrderFromText(form.sortOrder)}};
}

Json visibleAddons(const Json &rows, const QString &status) {
  Json visible = Json::array();
  for (const Json &row : jsonRows(rows)) {
    // Any status other than "active" or "inactive" keeps every row.
    if (status == QLatin1String("active") && !rowIsActive(row)) continue;
    if (status == QLatin1String("inactive") && rowIsActive(row)) continue;
    visible.push_back(row);
  }
  return visible;
}

QString addonsCsv(const Json &rows, const AddonCsvTexts &texts) {
  ReportSheet sheet;
  sheet.title = texts.title;
  const QStringList &l = texts.labels;
  sheet.columns.push_back(menuListsColumn(l, 0, [](const Json &row) { return rowName(row); }));
  sheet.columns.push_back(menuListsColumn(l, 1, [](const Json &row) {
    return rowText(row, "description").value_or(QStringLiteral("-"));
  }));
  sheet.columns.push_back(menuListsColumn(
      l, 2, [](const Json &row) { return dartDoubleText(addonPrice(row)); }, true));
  sheet.columns.push_back(
      menuListsColumn(l, 3, [](const Json &row) { return menuListsFlag(rowIsActive(row)); }));
  for (const Json &row : jsonRows(rows)) sheet.rows.push_back(row);
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  ReportCsvOptions options;
  // Unlike categoriesCsv, this passes the caller's filter text to reportCsv through
  // ReportCsvOptions.
  options.filter = texts.filter;
  return reportCsv(content, QString(), texts.summary, texts.title, options);
}

} // namespace kordal
