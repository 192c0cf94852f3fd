/*
 * Reads and writes the CSV files of the menu import. readMenuCsvRows splits text into rows of
 * cells. The header matchers map the first row's trimmed, lowercased headings to field columns
 * through alias lists. parseMenuItemCsv and parseCategoryCsv then turn each data row into a
 * checked row, recording the line of every row they skip. menuCsvPrice checks an amount cell and
 * returns it as plain digits. writeMenuCsv builds the template files in a shape the reader accepts
 * again.
 */
#include "features/menu/model/menu_csv.h"

#include "core/import_text.h"
#include "core/report_export.h"
#include "core/text_cut.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kordal {

namespace {

// Character limits passed to cutText, for product codes, category names and category descriptions.
constexpr int kCodeLimit = 64;
constexpr int kCategoryNameLimit = 255;
constexpr int kCategoryDescriptionLimit = 500;

// Aliases are written in lowercase because headings are compared only after normaliseCsvHeader
// trims and lowercases them.
QStringList menuCsvAliases(std::initializer_list<const char *> names) {
  QStringList aliases;
  for (const char *name : names) aliases << QString::fromUtf8(name);
  return aliases;
}

const QStringList &itemNameAliases() {
  static const QStringList a = menuCsvAliases({"name", "item", "item name", "menu item", "dish",
                                               "নাম", "আইটেম", "খাবারের নাম", "মেনু আইটেম"});
  return a;
}

// The item fields in matching order, with their aliases.
const QList<QPair<QString, QStringList>> &itemFieldAliases() {
  // Only exact, whole-heading matches count here; a heading such as "unit price" is left to the
  // isPriceHeading fallback in matchItemCsvHeader.
  static const QList<QPair<QString, QStringList>> fields{
      {QStringLiteral("name"), itemNameAliases()},
      {QStringLiteral("price"),
       menuCsvAliases({"price", "rate", "amount", "regular price", "দাম", "মূল্য", "রেট"})},
      {QStringLiteral("category"),
       menuCsvAliases({"category", "group", "menu category", "ক্যাটাগরি", "ক্যাটেগরি", "বিভাগ"})},
      {QStringLiteral("description"),
       menuCsvAliases({"description", "details", "note", "বিবরণ", "বর্ণনা"})},
      {QStringLiteral("code"),
       menuCsvAliases({"code", "product code", "sku", "item code", "কোড", "প্রোডাক্ট কোড"})},
  };
  return fields;
}

// With two columns matching the same field, the leftmost one wins.
int firstHeading(const QStringList &headings, const QStringList &aliases) {
  for (int i = 0; i < headings.size(); ++i)
    if (aliases.contains(headings[i])) return i;
  return -1;
}

// The trimmed cell at the column; "" for a column that is absent, negative or past the row.
QString menuCsvCellOf(const QStringList &row, int index) {
  if (index < 0 || index >= row.size()) return {};
  return row[index].trimmed();
}

// Also true for the empty string, so a row of empty cells counts as blank and readMenuCsvRows
// drops it.
bool menuCsvBlank(const QString &text) {
  for (const QChar c : text)
    if (!c.isSpace()) return false;
  return true;
}

// The data rows and their columns: the matched header's, else the defaults with every row data.
template <typename Match>
std::pair<QHash<QString, int>, bool> menuCsvColumns(const QList<QStringList> &rows, Match match,
                                                    QHash<QString, int> defaults) {
  // rows must not be empty, because first() is read; both callers return early on an empty list. A
  // matching first row is the header and data start after it; otherwise every row, the first
  // included, is data at the default positions.
  if (auto columns = match(rows.first())) return {*columns, true};
  return {std::move(defaults), false};
}

} // namespace

// Cells pass through csvCell and are joined by commas. Every line ends in CRLF, the last one too.
// A leading byte order mark is added, which readMenuCsvRows strips again.
QString writeMenuCsv(const QList<QStringList> &rows) {
  QStringList lines;
  lines.reserve(rows.size());
  for (const QStringList &row : rows) {
    QStringList cells;
    cells.reserve(row.size());
    for (const QString &cell : row) cells << csvCell(cell);
    lines << cells.join(u',');
  }
  return QString(QChar(0xFEFF)) + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QList<QStringList> readMenuCsvRows(const QString &text) {
  QStringView rest(text);
  if (rest.startsWith(QChar(0xFEFF))) rest = rest.mid(1);
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  const qsizetype size = rest.size();
  for (qsizetype i = 0; i < size; ++i) {
    // A doubled quote inside quotes adds one quote and stays quoted; a single quote ends quoting
    // but the cell goes on, so "a""b"c reads as a"bc. An unclosed quote takes the rest of the
    // text.
    if (quoted) {
      // Everything up to the next double quote belongs to the cell.
      qsizetype end = i;
      while (end < size && rest[end] != u'"') ++end;
      cell += rest.sliced(i, end - i);
      if (end + 1 < size && rest[end + 1] == u'"') {
        cell += u'"';
        i = end + 1;
      } else {
        quoted = false;
        i = end;
      }
      continue;
    }
    qsizetype end = i;
    while (end < size) {
      const QChar c = rest[end];
      if (c == u'"' || c == u',' || c == u'\n' || c == u'\r') break;
      ++end;
    }
    cell += rest.sliced(i, end - i);
    i = end;
    if (i == size) break;
    const QChar c = rest[i];
    // A quote opens quoting even in the middle of a cell, so ab"c,d"e reads as the single cell
    // abc,de.
    if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      row << cell;
      cell.clear();
    } else if (c == u'\n') {
      row << cell;
      cell.clear();
      rows << row;
      row.clear();
    }
  }
  // The last row is always pushed; after a trailing newline it is an empty row that the blank
  // filter below removes.
  row << cell;
  rows << row;
  QList<QStringList> kept;
  kept.reserve(rows.size());
  for (QStringList &r : rows) {
    // Rows whose cells are all whitespace are dropped here, so blank lines never count in the line
    // numbers the parsers report.
    if (!std::all_of(r.cbegin(), r.cend(), menuCsvBlank)) kept << std::move(r);
  }
  return kept;
}

QStringList normaliseCsvHeader(const QStringList &cells) {
  QStringList headings;
  headings.reserve(cells.size());
  for (const QString &cell : cells) headings << cell.trimmed().toLower();
  return headings;
}

std::optional<QHash<QString, int>> matchItemCsvHeader(const QStringList &firstRow) {
  const QStringList headings = normaliseCsvHeader(firstRow);
  QHash<QString, int> columns;
  for (const auto &[field, aliases] : itemFieldAliases()) {
    const int index = firstHeading(headings, aliases);
    if (index >= 0) columns.insert(field, index);
  }
  // When no heading equals a price alias, the first column not already taken by another field
  // whose heading holds a price word is used; for example, "unit price (tk)" splits into unit,
  // price and tk.
  if (!columns.contains(QStringLiteral("price"))) {
    for (int i = 0; i < headings.size(); ++i) {
      // Searches the hash's values, so a column already assigned to another field is passed over.
      if (std::find(columns.cbegin(), columns.cend(), i) != columns.cend()) continue;
      if (isPriceHeading(headings[i])) {
        columns.insert(QStringLiteral("price"), i);
        break;
      }
    }
  }
  // Without a name column, the first row is not treated as a header and the caller falls back to
  // the default columns.
  if (!columns.contains(QStringLiteral("name"))) return std::nullopt;
  return columns;
}

std::optional<QHash<QString, int>> matchCategoryCsvHeader(const QStringList &firstRow) {
  static const QStringList nameAliases =
      menuCsvAliases({"name", "category", "category name", "নাম", "ক্যাটাগরি", "ক্যাটেগরি"});
  static const QStringList descriptionAliases =
      menuCsvAliases({"description", "details", "বিবরণ", "বর্ণনা"});
  const QStringList headings = normaliseCsvHeader(firstRow);
  const int name = firstHeading(headings, nameAliases);
  if (name < 0) return std::nullopt;
  // The description index is -1 when no heading matches, and menuCsvCellOf then gives "" for every
  // row.
  return QHash<QString, int>{
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), firstHeading(headings, descriptionAliases)}};
}

CsvParseResult<MenuItemCsvRow> parseMenuItemCsv(const QString &text) {
  CsvParseResult<MenuItemCsvRow> result;
  const QList<QStringList> rows = readMenuCsvRows(text);
  if (rows.isEmpty()) return result;
  // With no header, the columns are name, price, category, description and code, from 0 to 4.
  const auto [columns, header] = menuCsvColumns(rows, matchItemCsvHeader,
                                                {{QStringLiteral("name"), 0},
                                                 {QStringLiteral("price"), 1},
                                                 {QStringLiteral("category"), 2},
                                                 {QStringLiteral("description"), 3},
                                                 {QStringLiteral("code"), 4}});
  // A field the header did not name stays -1 and reads as "" in every row.
  const int name = columns.value(QStringLiteral("name"), -1);
  const int price = columns.value(QStringLiteral("price"), -1);
  const int category = columns.value(QStringLiteral("category"), -1);
  const int description = columns.value(QStringLiteral("description"), -1);
  const int code = columns.value(QStringLiteral("code"), -1);
  result.rows.reserve(rows.size());
  for (qsizetype i = header ? 1 : 0, data = 0; i < rows.size(); ++i, ++data) {
    const QStringList &row = rows[i];
    const int line = int(data + 1 + (header ? 1 : 0));
    // A cell with a control character skips the whole row, and its line goes into both skipped and
    // notText.
    if (std::any_of(row.cbegin(), row.cend(),
                    [](const QString &c) { return hasControlCharacter(c); })) {
      result.skipped << line;
      result.notText << line;
      continue;
    }
    MenuItemCsvRow item;
    item.name = menuCsvCellOf(row, name);
    if (item.name.isEmpty()) {
      result.skipped << line;
      continue;
    }
    const QString priceCell = menuCsvCellOf(row, price);
    const std::optional<QString> amount = menuCsvPrice(priceCell);
    item.price = amount.value_or(QString());
    // The row is still kept with an empty price: an empty cell is marked missing, any other
    // refused text notAnAmount.
    if (!amount)
      item.priceProblem =
          priceCell.isEmpty() ? CsvPriceProblem::missing : CsvPriceProblem::notAnAmount;
    item.category = menuCsvCellOf(row, category);
    item.description = menuCsvCellOf(row, description);
    item.code = cutText(menuCsvCellOf(row, code), kCodeLimit);
    result.rows << std::move(item);
  }
  result.headerDetected = header;
  return result;
}

CsvParseResult<CategoryCsvRow> parseCategoryCsv(const QString &text) {
  CsvParseResult<CategoryCsvRow> result;
  const QList<QStringList> rows = readMenuCsvRows(text);
  if (rows.isEmpty()) return result;
  const auto [columns, header] =
      menuCsvColumns(rows, matchCategoryCsvHeader,
                     {{QStringLiteral("name"), 0}, {QStringLiteral("description"), 1}});
  const int name = columns.value(QStringLiteral("name"), -1);
  const int description = columns.value(QStringLiteral("description"), -1);
  QSet<QString> taken;
  for (qsizetype i = header ? 1 : 0, data = 0; i < rows.size(); ++i, ++data) {
    const QStringList &row = rows[i];
    if (std::any_of(row.cbegin(), row.cend(),
                    [](const QString &c) { return hasControlCharacter(c); })) {
      const int line = int(data + 1 + (header ? 1 : 0));
      result.skipped << line;
      result.notText << line;
      continue;
    }
    CategoryCsvRow category;
    category.name = menuCsvCellOf(row, name);
    // Duplicates are compared case-insensitively on the full trimmed name before it is cut, so
    // "Drinks" followed by "drinks" keeps only the first, and the second's line goes into skipped.
    const QString key = category.name.toLower();
    if (category.name.isEmpty() || taken.contains(key)) {
      result.skipped << int(data + 1 + (header ? 1 : 0));
      continue;
    }
    taken.insert(key);
    category.name = cutText(category.name, kCategoryNameLimit);
    category.description = cutText(menuCsvCellOf(row, description), kCategoryDescriptionLimit);
    result.rows << std::move(category);
  }
  result.headerDetected = header;
  return result;
}

// Keeps only digits and dots, mapping the ten code points from U+09E6 to ASCII 0 to 9; for
// example, "Tk 1,234.567" gives "1234.56", and text without digits or dots gives "".
QString normalisePrice(const QString &text) {
  QString digits;
  digits.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x09E6 && u <= 0x09EF)
      digits += QChar(u'0' + (u - 0x09E6));
    else if ((u >= u'0' && u <= u'9') || u == u'.')
      digits += c;
  }
  if (digits.isEmpty()) return {};
  const qsizetype dot = digits.indexOf(u'.');
  if (dot < 0) return digits;
  QString decimals = digits.mid(dot + 1);
  // Only the first dot stays; later dots are removed and the decimals are cut, not rounded, to two
  // places: "1.2.345" becomes "1.23".
  decimals.remove(u'.');
  return digits.left(dot) + u'.' + decimals.left(2);
}

// Worked example: "Tk. 1,250.500" loses "Tk.", matches the shape with decimals "500", becomes
// "1250.500" without its commas, trims its decimals to "50", and returns "1250.50".
std::optional<QString> menuCsvPrice(const QString &text) {
  QString t = text.trimmed();
  // The currency around the amount.
  for (const QString &sign :
       {QStringLiteral("৳"), QStringLiteral("BDT"), QStringLiteral("Tk."), QStringLiteral("Tk"),
        QStringLiteral("taka"), QStringLiteral("টাকা")}) {
    // Each sign is stripped at most once at each end, in list order; "Tk." is tried before "Tk",
    // so its dot goes too.
    if (t.startsWith(sign, Qt::CaseInsensitive)) t = t.mid(sign.size()).trimmed();
    if (t.endsWith(sign, Qt::CaseInsensitive)) t.chop(sign.size());
    t = t.trimmed();
  }
  QString digits;
  digits.reserve(t.size());
  for (const QChar c : t) {
    const char16_t u = c.unicode();
    digits += (u >= 0x09E6 && u <= 0x09EF) ? QChar(u'0' + (u - 0x09E6)) : c;
  }
  // One per thread: files are parsed on a worker while the GUI thread reads typed prices.
  static thread_local const QRegularExpression shape(
      QStringLiteral("^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.([0-9]+))?$"));
  // The amount is either comma-grouped thousands with groups of exactly three digits ("1,250") or
  // plain digits, followed by an optional dot with at least one digit. There is no sign, so "-5",
  // "1,25" and "12." are all refused.
  const QRegularExpressionMatch match = shape.match(digits);
  if (!match.hasMatch()) return std::nullopt;
  digits.remove(u',');
  QString decimals = match.captured(1);
  while (decimals.size() > 2 && decimals.endsWith(u'0')) decimals.chop(1);
  if (decimals.size() > 2) return std::nullopt;
  bool ok = false;
  const double value = digits.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
  // The result is built from the digit text rather than the double, so leading zeros stay: "007.5"
  // gives "007.5".
  const QString whole = digits.section(u'.', 0, 0);
  return decimals.isEmpty() ? whole : whole + u'.' + decimals;
}

// Splits the lowercased heading on runs of characters that are not letters, marks or numbers, and
// looks for a whole word. "unit_price" and "MRP (Tk)" match, but "prices" does not.
bool isPriceHeading(const QString &heading) {
  static thread_local const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{M}\\p{N}]+"));
  static const QStringList words = menuCsvAliases({"price", "rate", "mrp", "দাম", "মূল্য"});
  for (const QString &word : heading.toLower().split(separators, Qt::SkipEmptyParts))
    if (words.contains(word)) return true;
  return false;
}

// The header cells equal the item aliases, so a downloaded template reads back with its header
// found. Any language other than "bn" gets the English sample rows.
QString menuItemCsvTemplate(const QString &language) {
  const QStringList header{QStringLiteral("name"), QStringLiteral("price"),
                           QStringLiteral("category"), QStringLiteral("description"),
                           QStringLiteral("code")};
  auto row = [](const char *name, const char *price, const char *category, const char *description,
                const char *code) {
    return QStringList{QString::fromUtf8(name), QString::fromUtf8(price),
                       QString::fromUtf8(category), QString::fromUtf8(description),
                       QString::fromUtf8(code)};
  };
  if (language == QLatin1String("bn")) {
    return writeMenuCsv({header,
                         row("চিকেন বার্গার", "180", "বার্গার", "গ্রিলড চিকেন প্যাটি ও চিজ", "B-01"),
                         row("চিকেন ফ্রায়েড রাইস", "220", "ফ্রায়েড রাইস", "", ""),
                         row("বোরহানি", "50", "ড্রিংকস", "", "")});
  }
  return writeMenuCsv(
      {header, row("Chicken Burger", "180", "Burger", "Grilled chicken patty with cheese", "B-01"),
       row("Chicken Fried Rice", "220", "Fried Rice", "", ""),
       row("Borhani", "50", "Drinks", "", "")});
}

// Builds the category template in the same way: a header both matchers recognise and three sample
// rows, with "bn" choosing its own samples.
QString categoryCsvTemplate(const QString &language) {
  const QStringList header{QStringLiteral("name"), QStringLiteral("description")};
  auto row = [](const char *name, const char *description) {
    return QStringList{QString::fromUtf8(name), QString::fromUtf8(description)};
  };
  if (language == QLatin1String("bn")) {
    return writeMenuCsv({header, row("বিরিয়ানি ও পোলাও", "কাচ্চি, তেহারি, মোরগ পোলাও"),
                         row("কাবাব ও গ্রিল", ""), row("ড্রিংকস", "কোমল পানীয় ও জুস")});
  }
  return writeMenuCsv({header, row("Biryani & Rice", "Kacchi, tehari, morog polao"),
                       row("Kebab & Grill", ""), row("Drinks", "Soft drinks and juices")});
}

} // namespace kordal
