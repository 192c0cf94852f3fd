/*
 * Pure helpers for the generic module screen, with no widgets. moduleRows turns a server answer
 * into records, and dataCardContent picks a title and up to eight plain fields from one record,
 * using moduleFieldLabel and moduleValueText for the field texts. nextDeliveryStatus and
 * deliveryStepLabel drive the rider's step button.
 */
#include "features/modules/modules_detail_logic.h"

namespace kordal {

// Example: {"data":[{"id":1},{"id":2}],"meta":{}} gives two rows, {"id":7} with no data list gives
// itself as the only row, and an empty object gives none.
QList<Json> moduleRows(const Json &data) {
  QList<Json> rows;
  if (data.is_array()) {
    for (const Json &item : data) rows << jsonMap(item);
    return rows;
  }
  const Json &map = jsonMapRef(data);
  const Json &list = jsonAt(map, "data");
  if (list.is_array()) {
    for (const Json &item : list) rows << jsonMap(item);
  } else if (!map.empty()) {
    rows << map;
  }
  return rows;
}

// Underscores become spaces, a space goes where an ASCII lowercase letter meets an ASCII uppercase
// one, and the first character is uppercased. Digits and runs of capitals are not split, so
// HTTPCode stays HTTPCode.
QString moduleFieldLabel(const QString &key) {
  QString spaced = key;
  spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
  QString out;
  out.reserve(spaced.size() + 4);
  for (int i = 0; i < spaced.size(); ++i) {
    const QChar c = spaced.at(i);
    if (i > 0) {
      const QChar before = spaced.at(i - 1);
      if (before >= QLatin1Char('a') && before <= QLatin1Char('z') && c >= QLatin1Char('A') &&
          c <= QLatin1Char('Z'))
        out += QLatin1Char(' ');
    }
    out += c;
  }
  if (!out.isEmpty()) out[0] = out.at(0).toUpper();
  return out;
}

QString moduleValueText(const Json &value) {
  if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("Yes") : QStringLiteral("No");
  if (value.is_null()) return QStringLiteral("—");
  const QString text = jsonText(value);
  return text.isEmpty() ? QStringLiteral("—") : text;
}

// Scanning stops once eight fields are kept, so a title key that comes after the eighth plain
// field is never considered.
DataCardContent dataCardContent(const Json &record) {
  QList<QPair<QString, const Json *>> kept;
  if (record.is_object()) {
    for (auto it = record.begin(); it != record.end() && kept.size() < kModuleCardFields; ++it) {
      const Json &value = it.value();
      if (value.is_null() || value.is_object() || value.is_array()) continue;
      kept.append({QString::fromStdString(it.key()), &value});
    }
  }
  DataCardContent card;
  static const QStringList titleKeys = {
      QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("order_number"),
      QStringLiteral("customerName"), QStringLiteral("customer_name")};
  int titleIndex = -1;
  // The title is the first kept field whose key is in titleKeys, taken in record order rather than
  // titleKeys order, else the first kept field. Example: with kept id and name, the title comes
  // from name and the fields show Id only.
  for (int i = 0; i < kept.size() && titleIndex < 0; ++i)
    if (titleKeys.contains(kept[i].first)) titleIndex = i;
  if (titleIndex < 0 && !kept.isEmpty()) titleIndex = 0;
  if (titleIndex < 0) {
    card.titleKey = QStringLiteral("record");
    card.title = QStringLiteral("Record");
    return card;
  }
  card.titleKey = kept[titleIndex].first;
  card.title = jsonText(*kept[titleIndex].second);
  if (card.title.isEmpty()) card.title = QStringLiteral("Record");
  for (const auto &[key, value] : kept) {
    if (key == card.titleKey) continue;
    card.fields.append({moduleFieldLabel(key), moduleValueText(*value)});
  }
  return card;
}

// The steps are assigned, then picked_up, then on_the_way, then delivered; delivered and any
// unknown status give none, so no step button is offered.
std::optional<QString> nextDeliveryStatus(const QString &current) {
  if (current == QLatin1String("assigned")) return QStringLiteral("picked_up");
  if (current == QLatin1String("picked_up")) return QStringLiteral("on_the_way");
  if (current == QLatin1String("on_the_way")) return QStringLiteral("delivered");
  return std::nullopt;
}

QString deliveryStepLabel(const QString &status) {
  QString label = status;
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  return label.toUpper();
}

} // namespace kordal
