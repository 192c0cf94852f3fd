/*
 * Builds the pieces of the expenses table: name lookups by id, the status badge, the column
 * definitions with their cell widgets and export values, the filter and range captions and the CSV
 * texts. Each column parses the row JSON again with Expense::fromJson inside its cell and value
 * getters. The name maps are captured by value in those lambdas, so the columns keep their own
 * copies. expensesCsv passes the columns and captions built here, together with the rows, to
 * expenseListCsv.
 */
#include "features/expenses/expenses_table.h"

#include "app_state/app_state.h"
#include "core/number_format.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QStringList>

namespace kordal {

namespace {

// Secondary-ink body label used by the date, vendor and payment cells.
KitLabel *expenseMutedLabel(const QString &text) {
  auto *label = new KitLabel(text, TextRole::body);
  setInk(label, ColorRole::secondaryText);
  return label;
}

} // namespace

QString expenseNameOr(const ExpenseNames &names, const std::optional<qint64> &id,
                      const QString &fallback) {
  if (!id) return fallback;
  const auto it = names.constFind(*id);
  // The fallback is used when the id is absent, not in the map, or mapped to an empty name.
  return it == names.constEnd() || it->isEmpty() ? fallback : *it;
}

ExpenseNames expenseLookupNames(const QList<ExpenseLookup> &rows) {
  ExpenseNames names;
  for (const ExpenseLookup &row : rows) names.insert(row.id, row.name);
  return names;
}

QWidget *expenseStatusBadge(AppState &state, const QString &status, QWidget *parent) {
  return new StatusBadge(expenseStatusLabel(state, status), expenseStatusTone(status),
                         BadgeSize::sm, true, parent);
}

QString expenseVendorText(const Expense &expense, const QString &fallback,
                          const ExpenseNames &suppliers) {
  // A non-empty vendor name wins; otherwise the supplier id's name is used, and failing that the
  // fallback.
  if (expense.vendorName && !expense.vendorName->isEmpty()) return *expense.vendorName;
  return expenseNameOr(suppliers, expense.supplierId, fallback);
}

QList<AdminColumn> expenseColumns(AppState &state, const ExpenseNames &categories,
                                  const ExpenseNames &paymentMethods,
                                  const ExpenseNames &suppliers) {
  // The status cell keeps this pointer to the state, so the state must outlive the returned
  // columns.
  AppState *s = &state;
  // The "not available" text is taken once, in the language current when the columns are built.
  const QString na = state.bilingual(UiText::notAvailable);
  QList<AdminColumn> columns;

  AdminColumn number;
  number.key = QStringLiteral("expenseNumber");
  number.label = state.bilingual(ExpensesText::expenseNumber);
  number.cell = [](const Json &row) -> QWidget * {
    const Expense e = Expense::fromJson(row);
    auto *label = new KitLabel(e.expenseNumber.isEmpty() ? QStringLiteral("-") : e.expenseNumber);
    setKitFont(label, TextSize::bodyMedium, 700);
    return label;
  };
  // A missing number or date is written as "-" in the export.
  number.value = [](const Json &row) {
    const QString text = Expense::fromJson(row).expenseNumber;
    return text.isEmpty() ? Json() : Json(text.toStdString());
  };
  number.sortable = true;
  columns << number;

  AdminColumn category;
  category.key = QStringLiteral("category");
  category.label = state.bilingual(ExpensesText::category);
  // Category sets only a value getter; no cell getter is given for it.
  category.value = [categories, na](const Json &row) {
    return Json(
        expenseNameOr(categories, Expense::fromJson(row).expenseCategoryId, na).toStdString());
  };
  columns << category;

  AdminColumn amount;
  amount.key = QStringLiteral("amount");
  amount.label = state.bilingual(ExpensesText::amount);
  amount.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(formatMoney(Expense::fromJson(row).amount));
    setKitFont(label, TextSize::bodyMedium, 800);
    return label;
  };
  // The amount is exported as a number, not as formatted money, and the column is flagged as
  // numeric.
  amount.value = [](const Json &row) { return Json(Expense::fromJson(row).amount); };
  amount.sortable = true;
  amount.numeric = true;
  columns << amount;

  AdminColumn date;
  date.key = QStringLiteral("expenseDate");
  date.label = state.bilingual(ExpensesText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return expenseMutedLabel(formatExpenseDay(Expense::fromJson(row).expenseDate));
  };
  date.value = [](const Json &row) {
    const QString text = Expense::fromJson(row).expenseDate;
    return text.isEmpty() ? Json() : Json(text.toStdString());
  };
  date.sortable = true;
  columns << date;

  AdminColumn vendor;
  vendor.key = QStringLiteral("vendor");
  vendor.label = state.bilingual(ExpensesText::vendor);
  vendor.cell = [suppliers, na](const Json &row) -> QWidget * {
    return expenseMutedLabel(expenseVendorText(Expense::fromJson(row), na, suppliers));
  };
  // The cell and the export use the same text, so the table and the CSV agree on the vendor.
  vendor.value = [suppliers, na](const Json &row) {
    return Json(expenseVendorText(Expense::fromJson(row), na, suppliers).toStdString());
  };
  columns << vendor;

  AdminColumn payment;
  payment.key = QStringLiteral("paymentMethod");
  payment.label = state.bilingual(ExpensesText::paymentMethod);
  payment.cell = [paymentMethods, na](const Json &row) -> QWidget * {
    return expenseMutedLabel(
        expenseNameOr(paymentMethods, Expense::fromJson(row).paymentMethodId, na));
  };
  payment.value = [paymentMethods, na](const Json &row) {
    return Json(
        expenseNameOr(paymentMethods, Expense::fromJson(row).paymentMethodId, na).toStdString());
  };
  columns << payment;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(ExpensesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(expenseStatusBadge(*s, Expense::fromJson(row).status));
  };
  // The export holds the raw status value, while the cell shows the translated label in a badge.
  status.value = [](const Json &row) { return Json(Expense::fromJson(row).status.toStdString()); };
  columns << status;
  return columns;
}

QString expenseFilterText(AppState &state, const QString &categoryFilter,
                          const QString &statusFilter, const QList<ExpenseCategory> &categories) {
  QStringList parts;
  // "all" means no filter and adds no part to the caption.
  if (categoryFilter != u"all") {
    bool ok = false;
    // A numeric filter is looked up among the categories by id: "7" with category 7 named Rent
    // gives "Rent". A non-numeric or unmatched value stays as its raw text, and if several
    // categories share the id the last match wins.
    const qint64 id = categoryFilter.toLongLong(&ok);
    QString name = categoryFilter;
    if (ok)
      for (const ExpenseCategory &c : categories)
        if (c.id == id) name = c.name;
    parts << name;
  }
  if (statusFilter != u"all") parts << expenseStatusLabel(state, statusFilter);
  // The parts are joined with a middle dot, so the result is empty when both filters are "all".
  return parts.join(QStringLiteral(" · "));
}

QString expenseRangeText(AppState &state, const QString &from, const QString &to) {
  if (from.isEmpty() && to.isEmpty()) return state.bilingual(ExpensesText::allTime);
  const QString open = QStringLiteral("…");
  // An open end is shown as an ellipsis: a From day with no To day reads "<from> → …".
  return (from.isEmpty() ? open : from) + QStringLiteral(" → ") + (to.isEmpty() ? open : to);
}

ExpenseCsvTexts expensesCsvTexts(AppState &state, const ExpenseNames &categories,
                                 const QString &filterText, const ExpenseNames &paymentMethods,
                                 const QString &rangeText, const ExpenseNames &suppliers) {
  ExpenseCsvTexts texts;
  texts.title = state.bilingual(ExpensesText::expenses);
  texts.subtitle = rangeText;
  texts.summary = state.bilingual(ExpensesText::summary);
  // The filter caption is left unset when no filter applies.
  if (!filterText.isEmpty()) texts.filter = filterText;
  texts.columns = expenseColumns(state, categories, paymentMethods, suppliers);
  return texts;
}

QString expensesCsv(AppState &state, const Json &rows, const ExpenseNames &categories,
                    const QString &filterText, const ExpenseNames &paymentMethods,
                    const QString &rangeText, const ExpenseNames &suppliers) {
  // The CSV's columns come from expenseColumns, so the export and the table share their values and
  // labels.
  return expenseListCsv(
      expensesCsvTexts(state, categories, filterText, paymentMethods, rangeText, suppliers), rows);
}

} // namespace kordal
