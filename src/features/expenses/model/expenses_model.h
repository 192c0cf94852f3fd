#pragma once
// Expense records and their lookups as the tenant API sends them, the status vocabulary, and the
// pure helpers the expenses page and the expense form share: amounts, day texts, the suggested
// expense number, the list filter and the month figures. Expense categories and the slug of
// their names live here too.

#include "core/bilingual_text.h"
#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kordal {

struct Expense {
  qint64 id = 0;
  std::optional<qint64> branchId;
  std::optional<qint64> expenseCategoryId;
  std::optional<qint64> paymentMethodId;
  std::optional<qint64> supplierId;
  QString expenseNumber;
  double amount = 0;
  // "yyyy-MM-dd" as sent (a longer text keeps its first 10 characters).
  QString expenseDate;
  std::optional<QString> vendorName;
  std::optional<QString> referenceNumber;
  std::optional<QString> description;
  std::optional<QString> notes;
  std::optional<QString> receiptPath;
  QString status = QStringLiteral("pending");

  // A value that is not an object reads as an empty one.
  static Expense fromJson(const Json &value);
};

// One payment method, supplier or branch of the pickers and name lookups.
struct ExpenseLookup {
  qint64 id = 0;
  // "name", "tableNumber" or "table_number" (the first not null); "#<id>" without any.
  QString name;

  static ExpenseLookup fromJson(const Json &value);
};

struct ExpenseCategory {
  qint64 id = 0;
  QString name;
  std::optional<QString> slug;
  std::optional<QString> description;
  bool isActive = true;
  // None when the server sent no count.
  std::optional<qint64> expensesCount;

  static ExpenseCategory fromJson(const Json &value);
};

// "pending", "approved", "paid", "rejected".
const QStringList &expenseStatuses();
// The label of a known status; none for any other value (shown as it is).
std::optional<BilingualText> expenseStatusText(const QString &status);

// A finite number; a trimmed decimal text ("12.5", "-3", "1e3"); else 0.
double readExpenseAmount(const Json &value);
// "Mar 15, 2025" for an ISO date or date-time; "-" for ""; any other text as it is.
QString formatExpenseDay(const QString &date);
// The local date as "yyyy-MM-dd" and the first of its month.
QString todayText();
QString monthStartText();
// "EXP-<yyyyMMdd>-<4 base-36 characters>"; draw(bound) gives a value in [0, bound).
QString suggestExpenseNumber(const std::function<quint32(quint32 bound)> &draw = {});

// The expenses of the category id ("all" for any), the status ("all" for any) and the dates
// between from and to, both inclusive and either "" for open; dates compare as texts.
QList<Expense> filterExpenses(const QList<Expense> &expenses, const QString &category,
                              const QString &from, const QString &status, const QString &to);

struct ExpenseMonthStats {
  int count = 0;
  double total = 0;
  int pending = 0;
};
// Approved and paid expenses from the month's first day on (no end), and every pending one.
ExpenseMonthStats expenseMonthStats(const QList<Expense> &expenses);

// The slug of a category name: lower-cased, trimmed, each run of characters that are neither
// letters nor numbers made one "-", no "-" at the ends; "category-<ms in base 36>" when empty.
QString categorySlug(const QString &name);

} // namespace kordal
