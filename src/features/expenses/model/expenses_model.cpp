/*
 * Reads expense, lookup and category records from the tenant API's JSON, trying both camelCase and
 * snake_case keys and filling defaults for missing values, and supplies the pure helpers the page
 * and the form share. Amounts go through readExpenseAmount, dates are cut to their day part, and a
 * null status becomes "pending". todayText, monthStartText, suggestExpenseNumber and
 * expenseMonthStats all read the current day through Clock, and filterExpenses and
 * expenseMonthStats compare "yyyy-MM-dd" texts directly rather than parsing dates.
 */
#include "features/expenses/model/expenses_model.h"

#include "core/clock.h"
#include "core/slug.h"
#include "features/expenses/expenses_texts.h"

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

namespace kordal {

namespace {

// Null becomes an empty string instead of whatever jsonText makes of it.
QString expenseText(const Json &value) { return value.is_null() ? QString() : jsonText(value); }

// Keys are tried in the order given, camelCase before snake_case.
std::optional<QString> expenseOptional(const Json &object,
                                       std::initializer_list<std::string_view> keys) {
  return jsonOptionalText(jsonFirst(object, keys));
}

std::optional<qint64> expenseOptionalId(const Json &object,
                                        std::initializer_list<std::string_view> keys) {
  return jsonOptionalInt(jsonFirst(object, keys));
}

// A fixed English (United States) locale keeps the month abbreviations of formatExpenseDay in
// English whatever the system locale is.
const QLocale &expenseDayLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

} // namespace

Expense Expense::fromJson(const Json &value) {
  const Json &map = jsonMapRef(value);
  Expense e;
  e.id = jsonInt(jsonAt(map, "id"));
  e.branchId = expenseOptionalId(map, {"branchId", "branch_id"});
  e.expenseCategoryId = expenseOptionalId(map, {"expenseCategoryId", "expense_category_id"});
  e.paymentMethodId = expenseOptionalId(map, {"paymentMethodId", "payment_method_id"});
  e.supplierId = expenseOptionalId(map, {"supplierId", "supplier_id"});
  e.expenseNumber = expenseText(jsonFirst(map, {"expenseNumber", "expense_number"}));
  e.amount = readExpenseAmount(jsonAt(map, "amount"));
  // left(10) cuts a date-time to its day, e.g. "<yyyy-MM-dd>T09:30:00Z" → "<yyyy-MM-dd>".
  e.expenseDate = expenseText(jsonFirst(map, {"expenseDate", "expense_date"})).left(10);
  e.vendorName = expenseOptional(map, {"vendorName", "vendor_name"});
  e.referenceNumber = expenseOptional(map, {"referenceNumber", "reference_number"});
  e.description = jsonOptionalText(jsonAt(map, "description"));
  e.notes = jsonOptionalText(jsonAt(map, "notes"));
  e.receiptPath = expenseOptional(map, {"receiptPath", "receipt_path"});
  const Json &status = jsonAt(map, "status");
  // Only a null status becomes "pending"; an unknown string is kept and later shown as it is.
  e.status = status.is_null() ? QStringLiteral("pending") : jsonText(status);
  return e;
}

ExpenseLookup ExpenseLookup::fromJson(const Json &value) {
  const Json &map = jsonMapRef(value);
  ExpenseLookup lookup;
  lookup.id = jsonInt(jsonAt(map, "id"));
  const Json name = jsonFirst(map, {"name", "tableNumber", "table_number"});
  // Without a name the lookup shows "#" and its id, e.g. id 42 → "#42".
  lookup.name = name.is_null() ? u'#' + QString::number(lookup.id) : jsonText(name);
  return lookup;
}

ExpenseCategory ExpenseCategory::fromJson(const Json &value) {
  const Json &map = jsonMapRef(value);
  ExpenseCategory category;
  category.id = jsonInt(jsonAt(map, "id"));
  category.name = expenseText(jsonAt(map, "name"));
  category.slug = jsonOptionalText(jsonAt(map, "slug"));
  category.description = jsonOptionalText(jsonAt(map, "description"));
  const Json active = jsonFirst(map, {"isActive", "is_active"});
  // A category without the flag counts as active.
  category.isActive = active.is_null() || jsonBool(active);
  category.expensesCount = jsonOptionalInt(jsonFirst(map, {"expensesCount", "expenses_count"}));
  return category;
}

const QStringList &expenseStatuses() {
  static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("approved"),
                                    QStringLiteral("paid"), QStringLiteral("rejected")};
  return statuses;
}

std::optional<BilingualText> expenseStatusText(const QString &status) {
  if (status == u"pending") return ExpensesText::pending;
  if (status == u"approved") return ExpensesText::approved;
  if (status == u"paid") return ExpensesText::paid;
  if (status == u"rejected") return ExpensesText::rejected;
  return std::nullopt;
}

double readExpenseAmount(const Json &value) {
  if (value.is_number()) {
    const double number = value.get<double>();
    // A number that is NaN or infinite reads as 0.
    return std::isfinite(number) ? number : 0;
  }
  if (value.is_null()) return 0;
  static const QRegularExpression decimal(
      QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
  const QString text = jsonText(value).trimmed();
  if (!decimal.match(text).hasMatch()) return 0;
  bool ok = false;
  const double number = text.toDouble(&ok);
  // An overflow such as "1e400" passes the pattern but ends as 0 through ok or the finite check.
  return ok && std::isfinite(number) ? number : 0;
}

QString formatExpenseDay(const QString &date) {
  if (date.isEmpty()) return QStringLiteral("-");
  // A plain date parses first; a full ISO date-time falls back to its date part, and text that is
  // neither is returned unchanged.
  QDate day = QDate::fromString(date, Qt::ISODate);
  if (!day.isValid()) {
    const QDateTime stamp = QDateTime::fromString(date, Qt::ISODateWithMs);
    if (stamp.isValid()) day = stamp.date();
  }
  if (!day.isValid()) return date;
  return expenseDayLocale().toString(day, QStringLiteral("MMM d, yyyy"));
}

QString todayText() { return Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString monthStartText() {
  const QDate today = Clock::now().date();
  // Zero-padding keeps the "yyyy-MM-01" shape, so comparing it as text with expense dates orders
  // correctly.
  return QStringLiteral("%1-%2-01")
      .arg(today.year(), 4, 10, QLatin1Char('0'))
      .arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString suggestExpenseNumber(const std::function<quint32(quint32 bound)> &draw) {
  // 36^4 = 1,679,616 values, so the base-36 text is one to four characters and rightJustified pads
  // it, e.g. 35 → "Z" → "000Z" and 1,679,615 → "ZZZZ".
  constexpr quint32 bound = 36u * 36u * 36u * 36u;
  // The modulo keeps a caller's draw in range even if it returns bound or more.
  const quint32 value = draw ? draw(bound) % bound : QRandomGenerator::global()->bounded(bound);
  return QStringLiteral("EXP-") + todayText().remove(u'-') + u'-' +
         QString::number(value, 36).toUpper().rightJustified(4, u'0');
}

QList<Expense> filterExpenses(const QList<Expense> &expenses, const QString &category,
                              const QString &from, const QString &status, const QString &to) {
  QList<Expense> kept;
  for (const Expense &e : expenses) {
    // An expense without a category id has an empty id text, so it passes only the "all" category.
    const QString id = e.expenseCategoryId ? QString::number(*e.expenseCategoryId) : QString();
    if (category != u"all" && id != category) continue;
    if (status != u"all" && e.status != status) continue;
    // Text comparison works because both sides are "yyyy-MM-dd"; an expense with an empty date
    // sorts before any from and is dropped when from is set.
    if (!from.isEmpty() && e.expenseDate < from) continue;
    if (!to.isEmpty() && e.expenseDate > to) continue;
    kept << e;
  }
  return kept;
}

ExpenseMonthStats expenseMonthStats(const QList<Expense> &expenses) {
  const QString start = monthStartText();
  ExpenseMonthStats stats;
  for (const Expense &e : expenses) {
    if (e.status == u"pending") ++stats.pending;
    // !(date < start) means on or after the month's first day with no upper bound, so later-dated
    // approved or paid expenses also count; a pending one is counted whatever its date.
    if (!(e.expenseDate < start) && (e.status == u"approved" || e.status == u"paid")) {
      ++stats.count;
      stats.total += e.amount;
    }
  }
  return stats;
}

QString categorySlug(const QString &name) {
  const QString slug = slugWords(name);
  if (!slug.isEmpty()) return slug;
  // A name with no letters or numbers, e.g. "!!!", gets a time-based slug in base 36 instead.
  return QStringLiteral("category-") + QString::number(Clock::nowMs(), 36);
}

} // namespace kordal
