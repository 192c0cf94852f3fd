/*
 * Reads customer fields out of JSON rows by trying a camelCase key, then its snake_case twin. It
 * turns those fields into display texts, and builds the form payload and the import payload. It
 * also parses pasted CSV into customer rows and filters an orders answer down to one customer.
 * parseCustomerImport first cuts the text into numbered lines and decides from the first line
 * whether there is a header, which sets the column positions. It then splits each remaining line
 * with splitCsvLine and keeps the line or records why it was skipped. The only state is
 * function-local statics, so every function can be called in any order.
 */
#include "features/customers/model/customers_model.h"

#include "core/import_text.h"
#include "core/number_format.h"
#include "features/orders/model/orders_model.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kordal {

namespace {

std::optional<QString> customerText(const Json &row, std::initializer_list<std::string_view> keys) {
  return jsonTextOrNull(jsonFirst(jsonMapRef(row), keys));
}

// U+FEFF counts as space, so a byte-order mark at the start of pasted text or of a cell is trimmed
// away like ordinary whitespace instead of sticking to the first header word.
bool customerCsvSpace(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

} // namespace

qint64 customerId(const Json &row) { return displayId(jsonMapRef(row)); }

std::optional<QString> customerNameOf(const Json &row) { return customerText(row, {"name"}); }
std::optional<QString> customerPhoneOf(const Json &row) {
  return customerText(row, {"phoneNumber", "phone_number", "phone"});
}
std::optional<QString> customerEmailOf(const Json &row) { return customerText(row, {"email"}); }
std::optional<QString> customerDobOf(const Json &row) { return customerText(row, {"dob"}); }
std::optional<QString> customerAddressOf(const Json &row) { return customerText(row, {"address"}); }
std::optional<QString> customerCreatedAtOf(const Json &row) {
  return customerText(row, {"createdAt", "created_at"});
}

qint64 customerLoyaltyPoints(const Json &row) {
  return jsonInt(jsonFirst(jsonMapRef(row), {"loyaltyPoints", "loyalty_points"}));
}
qint64 customerTotalOrders(const Json &row) {
  return jsonInt(jsonFirst(jsonMapRef(row), {"totalOrders", "total_orders"}));
}

// A null lookup result gives none instead of 0, so a caller can tell a row that never carried the
// total apart from one whose total is really zero.
std::optional<double> customerOrdersSumTotal(const Json &row) {
  const Json value = jsonFirst(jsonMapRef(row), {"ordersSumTotal", "orders_sum_total"});
  if (value.is_null()) return std::nullopt;
  return jsonDouble(value);
}

std::optional<qint64> customerOrdersCount(const Json &row) {
  const Json value = jsonFirst(jsonMapRef(row), {"ordersCount", "orders_count"});
  if (value.is_null()) return std::nullopt;
  return jsonInt(value);
}

// Falls back in order. A row with no usable name but a phone shows the phone, and a row with
// neither and id 42 shows "#42".
QString customerLabel(const Json &row) {
  if (auto name = customerNameOf(row)) return *name;
  if (auto phone = customerPhoneOf(row)) return *phone;
  return QStringLiteral("#") + QString::number(customerId(row));
}

// Worked cases: "Rahim Uddin" splits into two words and gives "RU"; the single word "abc" is
// longer than 2 and gives "AB"; "#7" is kept whole as "#7".
QString customerInitials(const Json &row) {
  const QString label = customerLabel(row);
  const QStringList words =
      label.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QString letters;
  if (words.size() >= 2) {
    // front() is never called on an empty word, because SkipEmptyParts drops the empty pieces that
    // leading or doubled spaces would leave.
    letters = QString(words[0].front()) + words[1].front();
  } else if (label.size() > 2) {
    letters = label.left(2);
  } else {
    letters = label;
  }
  return letters.toUpper();
}

QString customerDateText(const std::optional<QString> &text) {
  if (!text || text->isEmpty()) return QStringLiteral("-");
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
  if (!time) return *text;
  // A zoned text parses to UTC and a plain one to local time: date() is the written or UTC date.
  static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
  return usEnglish.toString(time->date(), QStringLiteral("MMM d, yyyy"));
}

// Goes through the shared whole-number formatter, so counts get the same digit grouping as money
// figures.
QString customerCountText(qint64 count) { return wholeNumberText(static_cast<double>(count)); }

CustomerDue customerDueOf(const Json &row) {
  const Json &map = jsonMapRef(row);
  CustomerDue due;
  due.customerId = jsonInt(jsonFirst(map, {"customerId", "customer_id"}));
  const Json &name = jsonAt(map, "name");
  // Only a null or missing name becomes the em dash. Any other value, including an empty string,
  // goes through jsonText unchanged.
  due.name = name.is_null() ? QStringLiteral("—") : jsonText(name);
  due.orders = jsonInt(jsonAt(map, "orders"));
  due.totalDue = jsonDouble(jsonFirst(map, {"totalDue", "total_due"}));
  return due;
}

QList<CustomerDue> customerDuesOf(const Json &reply) {
  // Accepts both a bare array and an object wrapping it under "dues". An object without that key,
  // or any other shape, gives an empty list.
  const Json &list = reply.is_object() ? jsonAt(reply, "dues") : reply;
  QList<CustomerDue> dues;
  if (!list.is_array()) return dues;
  dues.reserve(static_cast<qsizetype>(list.size()));
  for (const Json &element : list) dues.append(customerDueOf(element));
  return dues;
}

// Only ASCII digits count, and spaces, plus signs and dashes are ignored. So "+880 17-12" has 7
// digits and passes, while "12-34-5" has 5 and fails.
bool isValidPhone(const QString &text) {
  int digits = 0;
  for (QChar c : text) {
    if (c >= u'0' && c <= u'9') ++digits;
  }
  return digits >= 6;
}

Json customerPayload(const CustomerFormValues &values) {
  // A field that is blank after trimming is sent as JSON null rather than "", so the server sees
  // it as cleared.
  const auto orNull = [](const QString &text) -> Json {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return nullptr;
    return trimmed.toStdString();
  };
  Json body = Json::object();
  body["name"] = orNull(values.name);
  // Unlike the optional fields, the phone is always sent as a trimmed string, even when it is
  // empty; it is never null.
  body["phoneNumber"] = values.phone.trimmed().toStdString();
  body["email"] = orNull(values.email);
  body["dob"] = orNull(values.dob);
  body["address"] = orNull(values.address);
  return body;
}

DobPickerRange dobPickerRange(const QString &storedDob, const QDate &today) {
  DobPickerRange range;
  // The earliest offered date is 1 January of the year 120 years before today's year, not the same
  // day 120 years back.
  range.first = QDate(today.year() - 120, 1, 1);
  range.last = today;
  const std::optional<QDateTime> stored = parseIsoDateTime(storedDob.trimmed());
  range.initial = stored ? stored->date() : today.addYears(-25);
  // std::clamp keeps the opening date inside the offered range. A stored date after today opens at
  // today, and one older than the first date opens at the first date.
  range.initial = std::clamp(range.initial, range.first, range.last);
  return range;
}

QString dobText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString trimCsvText(QStringView text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && customerCsvSpace(text[start])) ++start;
  while (end > start && customerCsvSpace(text[end - 1])) --end;
  return text.mid(start, end - start).toString();
}

// A small state machine with one flag, quoted. Worked case: the line a, "b,""c""" ,d gives three
// cells: "a", then b,"c" with its surrounding spaces trimmed, then "d".
QStringList splitCsvLine(QStringView line) {
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == u'"') {
        // A doubled quote counts as a literal quote only inside quotes. Outside quotes a quote
        // just opens a quoted stretch.
        if (i + 1 < line.size() && line[i + 1] == u'"') {
          cell.append(u'"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell.append(c);
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      cells.append(trimCsvText(cell));
      cell.clear();
    } else {
      cell.append(c);
    }
  }
  // The last cell is always appended, so an empty line yields one empty cell and a trailing comma
  // yields a trailing empty cell.
  cells.append(trimCsvText(cell));
  return cells;
}

CustomerImportParse parseCustomerImport(const QString &text) {
  // Each entry is a view into the caller's text plus its 1-based line number; the views are only
  // used while that text is alive during this call.
  struct Line {
    QStringView text;
    int number;
  };
  QList<Line> lines;
  const QStringView all(text);
  qsizetype start = 0;
  int number = 0;
  // Every line bumps the counter, blank ones included, so the numbers in skipped entries match
  // what an editor shows. Lines that are empty after trimming spaces and U+FEFF are not stored.
  const auto addLine = [&](qsizetype end) {
    ++number;
    QStringView line = all.mid(start, end - start);
    while (!line.isEmpty() && customerCsvSpace(line.front())) line = line.mid(1);
    while (!line.isEmpty() && customerCsvSpace(line.back())) line.chop(1);
    if (!line.isEmpty()) lines.append({line, number});
  };
  for (qsizetype i = 0; i < all.size(); ++i) {
    const QChar c = all[i];
    if (c == u'\r' || c == u'\n') {
      addLine(i);
      if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // Picks up the text after the last break. A trailing newline leaves an empty last segment, which
  // is counted but dropped.
  addLine(all.size());
  CustomerImportParse parsed;
  // Empty or all-blank text returns no rows, no skips and headerDetected false.
  if (lines.isEmpty()) return parsed;

  QStringList header = splitCsvLine(lines.front().text);
  for (QString &cell : header) cell = cell.toLower();
  static const QStringList headerWords = {
      QStringLiteral("name"),        QStringLiteral("phone"),  QStringLiteral("phone_number"),
      QStringLiteral("phonenumber"), QStringLiteral("mobile"), QStringLiteral("email")};
  // The first line is a header only when some cell is exactly one of these words. So a first line
  // of just "customer name, number" is read as data, even though the column aliases below would
  // know those names.
  const bool hasHeader = std::any_of(header.cbegin(), header.cend(), [](const QString &cell) {
    return headerWords.contains(cell);
  });
  parsed.headerDetected = hasHeader;
  // These are the positions used without a header, and also for any column whose aliases the
  // header lacks.
  qsizetype nameAt = 0;
  qsizetype phoneAt = 1;
  qsizetype emailAt = 2;
  if (hasHeader) {
    // Returns the first header cell that matches, so a later duplicate column is ignored.
    const auto column = [&header](const QStringList &aliases, qsizetype fallback) {
      for (qsizetype i = 0; i < header.size(); ++i) {
        if (aliases.contains(header[i])) return i;
      }
      return fallback;
    };
    nameAt = column(
        {QStringLiteral("name"), QStringLiteral("customer"), QStringLiteral("customer name")}, 0);
    phoneAt =
        column({QStringLiteral("phone"), QStringLiteral("phone_number"),
                QStringLiteral("phonenumber"), QStringLiteral("mobile"), QStringLiteral("number")},
               1);
    emailAt =
        column({QStringLiteral("email"), QStringLiteral("e-mail"), QStringLiteral("mail")}, 2);
  }
  parsed.rows.reserve(lines.size());
  for (qsizetype i = hasHeader ? 1 : 0; i < lines.size(); ++i) {
    const QStringList cells = splitCsvLine(lines[i].text);
    // A cell past the end of a short line reads as empty. A line holding only a name therefore
    // gets an empty phone and is skipped as noPhone.
    const auto cellAt = [&cells](qsizetype at) {
      return at < cells.size() ? cells[at] : QString();
    };
    CustomerImportRow row;
    row.phone = cellAt(phoneAt);
    row.name = cellAt(nameAt);
    row.email = cellAt(emailAt);
    // The control-character check runs first, so a line with a bad character and no phone is
    // reported as controlCharacter.
    if (hasControlCharacter(row.phone) || hasControlCharacter(row.name) ||
        hasControlCharacter(row.email)) {
      parsed.skipped.append({lines[i].number, CustomerImportProblem::controlCharacter});
      continue;
    }
    if (row.phone.isEmpty()) {
      parsed.skipped.append({lines[i].number, CustomerImportProblem::noPhone});
      continue;
    }
    parsed.rows.append(std::move(row));
  }
  return parsed;
}

// Keeps only the accepted rows, dropping the skip list and the header flag.
QList<CustomerImportRow> parseCustomerCsv(const QString &text) {
  return parseCustomerImport(text).rows;
}

// Import entries use the key "phone", unlike the form payload's "phoneNumber". Empty fields go out
// as "" here, not null.
Json customerImportPayload(const QList<CustomerImportRow> &rows) {
  Json list = Json::array();
  for (const CustomerImportRow &row : rows) {
    list.push_back(Json{{"name", row.name.toStdString()},
                        {"phone", row.phone.toStdString()},
                        {"email", row.email.toStdString()}});
  }
  return Json{{"customers", std::move(list)}};
}

// The characters !*'() are kept literal instead of percent-encoded. Only one page of at most 100
// results is requested.
QString customerOrdersPath(const QString &phone) {
  return QStringLiteral("/api/tenant/orders?search=") +
         QString::fromLatin1(QUrl::toPercentEncoding(phone, "!*'()")) +
         QStringLiteral("&perPage=100");
}

Json customerOrdersOf(const Json &reply, qint64 customerId, const QString &phone) {
  std::vector<Json> kept;
  // The range-for keeps the temporary list from customerRows alive, so moving its elements out
  // leaves reply untouched.
  for (Json &order : customerRows(reply)) {
    const bool byId = jsonInt(jsonAt(jsonMapRef(jsonAt(order, "customer")), "id")) == customerId;
    // An order is kept when its nested customer id equals customerId, or its phone equals phone
    // character for character, with no normalisation of spaces or prefixes.
    if (byId || orderCustomerPhone(order) == phone) kept.push_back(std::move(order));
  }
  // Sorts by plain text comparison in descending order, so ISO texts in one format come out newest
  // first and missing created-at values sort last. stable_sort keeps the reply's order among equal
  // texts.
  std::stable_sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
    return orderCreatedAt(a).value_or(QString()) > orderCreatedAt(b).value_or(QString());
  });
  Json list = Json::array();
  for (Json &order : kept) list.push_back(std::move(order));
  return list;
}

} // namespace kordal
