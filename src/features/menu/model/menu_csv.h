#pragma once
// The menu CSV format: UTF-8 with a byte-order mark, CR LF after every line, "," between cells,
// quoted cells with doubled inner quotes. The writer of the templates and the items export, the
// reader of pasted or chosen files (English or Bengali headings in any order, an optional header
// row, Bengali digits and currency signs in prices, blank lines), and the two templates.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

template <typename Row> struct CsvParseResult {
  QList<Row> rows;
  QList<int> skipped; // line numbers of rows left out, counted without blank lines
  bool headerDetected = false;
};

struct MenuItemCsvRow {
  QString name;
  QString price; // normalised
  QString category;
  QString description;
  QString code;
  bool operator==(const MenuItemCsvRow &) const = default;
};

struct CategoryCsvRow {
  QString name;
  QString description;
  bool operator==(const CategoryCsvRow &) const = default;
};

// U+FEFF, the rows' cells through csvCell (formula guard, then quoting) joined with ",", every
// line ended by CR LF.
QString writeMenuCsv(const QList<QStringList> &rows);
// The rows of the text, cells not trimmed; rows whose cells are all blank are dropped.
QList<QStringList> readMenuCsvRows(const QString &text);
QStringList normaliseCsvHeader(const QStringList &cells);
// Field ("name", "price", "category", "description", "code") to column; none when no heading
// names the item.
std::optional<QHash<QString, int>> matchItemCsvHeader(const QStringList &firstRow);
// {"name": column, "description": column or -1}; none when no heading names the category.
std::optional<QHash<QString, int>> matchCategoryCsvHeader(const QStringList &firstRow);
CsvParseResult<MenuItemCsvRow> parseMenuItemCsv(const QString &text);
CsvParseResult<CategoryCsvRow> parseCategoryCsv(const QString &text);
// Bengali digits made ASCII, everything but digits and "." dropped, at most two decimals after
// the first "." (later dots dropped): "৳১,২৫০.৫০০" gives "1250.50".
QString normalisePrice(const QString &text);

// The templates: an English header, sample rows in Bengali for "bn", else in English.
QString menuItemCsvTemplate(const QString &language);
QString categoryCsvTemplate(const QString &language);

} // namespace kordal
