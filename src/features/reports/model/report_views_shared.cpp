/*
 * Shared report helpers: keyColumn builds a column that formats one key of each row, hasKey tests
 * an object for a key, and filled replaces "%1" with a value.
 */
#include "features/reports/model/report_views_builders.h"

namespace kordal {

ReportColumn keyColumn(QString label, const char *key, QString (*format)(const Json &),
                       bool numeric) {
  return ReportColumn{std::move(label),
                      [key, format](const Json &row) { return format(jsonAt(row, key)); }, numeric};
}

bool hasKey(const Json &map, const char *key) { return map.is_object() && map.contains(key); }

QString filled(QString text, const QString &value) {
  return text.replace(QStringLiteral("%1"), value);
}

} // namespace kordal
