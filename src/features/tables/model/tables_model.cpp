#include "features/tables/model/tables_model.h"

#include <limits>

namespace kordal {

namespace tables {

namespace {

struct Entry {
  const char *code;
  const char *en;
  const char *bn;
};

constexpr Entry kStatuses[] = {
    {"available", "Available", "খালি"},
    {"occupied", "Occupied", "ব্যবহৃত"},
    {"reserved", "Reserved", "রিজার্ভড"},
    {"maintenance", "Maintenance", "মেইনটেন্যান্স"},
};

constexpr Entry kTypes[] = {
    {"regular", "Regular", "সাধারণ"}, {"vip", "VIP", "ভিআইপি"},    {"family", "Family", "ফ্যামিলি"},
    {"couple", "Couple", "কাপল"},     {"party", "Party", "পার্টি"},
};

template <std::size_t N> QStringList codesOf(const Entry (&entries)[N]) {
  QStringList codes;
  for (const Entry &entry : entries) codes << QString::fromUtf8(entry.code);
  return codes;
}

template <std::size_t N> TableText textOf(const Entry (&entries)[N], const QString &code) {
  for (const Entry &entry : entries)
    if (code == QLatin1String(entry.code))
      return {QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)};
  QString label = code;
  if (!label.isEmpty()) label[0] = label[0].toUpper();
  return {label, label};
}

} // namespace

const QStringList &tableStatuses() {
  static const QStringList codes = codesOf(kStatuses);
  return codes;
}

const QStringList &tableTypes() {
  static const QStringList codes = codesOf(kTypes);
  return codes;
}

TableText tableStatusText(const QString &status) { return textOf(kStatuses, status); }
TableText tableTypeText(const QString &type) { return textOf(kTypes, type); }

} // namespace tables

namespace {

QString textOr(const Json &row, std::string_view key, const char *fallback) {
  const Json &value = jsonAt(row, key);
  if (value.is_null()) return QString::fromLatin1(fallback);
  return jsonText(value);
}

// The parts of a natural compare: maximal runs of ASCII digits and of anything else.
QList<QStringView> naturalParts(const QString &text) {
  QList<QStringView> parts;
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  qsizetype start = 0;
  for (qsizetype i = 1; i <= text.size(); ++i) {
    if (i == text.size() || isDigit(text[i]) != isDigit(text[start])) {
      parts << QStringView(text).mid(start, i - start);
      start = i;
    }
  }
  return parts;
}

std::optional<qint64> digitRun(QStringView part) {
  if (part.isEmpty() || part.front() < u'0' || part.front() > u'9') return std::nullopt;
  bool ok = false;
  const qint64 value = part.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

std::optional<QString> tableNumberOf(const Json &row) {
  return jsonTextOrNull(jsonFirst(row, {"tableNumber", "table_number"}));
}

QString tableLabel(const Json &row) {
  if (const auto number = tableNumberOf(row)) return *number;
  const QString name = rowName(row).trimmed();
  if (!name.isEmpty()) return name;
  return QString::number(tableRowId(row));
}

QString tableStatus(const Json &row) { return textOr(row, "status", "available"); }
QString tableType(const Json &row) { return textOr(row, "type", "regular"); }

std::optional<double> tableMinCharge(const Json &row) {
  const Json value = jsonFirst(row, {"minCharge", "min_charge"});
  if (value.is_null() || jsonText(value).trimmed().isEmpty()) return std::nullopt;
  return jsonDouble(value);
}

std::optional<qint64> tableFloorId(const Json &row) {
  const Json value = jsonFirst(row, {"floorId", "floor_id"});
  if (value.is_null()) return std::nullopt;
  const qint64 id = jsonInt(value);
  if (id == 0) return std::nullopt;
  return id;
}

bool tableIsBookable(const Json &row) {
  return branches::parseFlag(jsonFirst(row, {"isBookable", "is_bookable"}), true);
}

int compareNatural(const QString &a, const QString &b) {
  const QList<QStringView> left = naturalParts(a);
  const QList<QStringView> right = naturalParts(b);
  const qsizetype shared = std::min(left.size(), right.size());
  for (qsizetype i = 0; i < shared; ++i) {
    const auto x = digitRun(left[i]);
    const auto y = digitRun(right[i]);
    if (x && y) {
      if (*x != *y) return *x < *y ? -1 : 1;
      continue;
    }
    const int byText = sign(left[i].compare(right[i], Qt::CaseSensitive));
    if (byText != 0) return byText;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

int compareTablesForBoard(const Json &a, const Json &b) {
  const qint64 x = sortOrderOf(a);
  const qint64 y = sortOrderOf(b);
  if (x != y) return x < y ? -1 : 1;
  const int byNumber =
      compareNatural(tableNumberOf(a).value_or(QString()), tableNumberOf(b).value_or(QString()));
  if (byNumber != 0) return byNumber;
  return sign(rowName(a).compare(rowName(b), Qt::CaseSensitive));
}

double orderOf(std::optional<qint64> floorId, const QMap<qint64, Json> &floorsById) {
  if (!floorId) return std::numeric_limits<double>::infinity();
  const auto floor = floorsById.constFind(*floorId);
  if (floor == floorsById.constEnd()) return std::numeric_limits<double>::infinity();
  return double(sortOrderOf(*floor)) * 1000.0 + double(floorNumberOf(*floor));
}

} // namespace kordal
