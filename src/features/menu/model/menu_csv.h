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
  // Line numbers (counted the same way) of rows left out because a cell holds a control
  // character; they are in skipped too.
  QList<int> notText;
  bool headerDetected = false;
};

// Why an item row has no price to send.
enum class CsvPriceProblem { none, missing, notAnAmount };

struct MenuItemCsvRow {
  QString name;
  QString price; // decimal text, "" when the row has no usable price
  QString category;
  QString description;
  QString code;
  CsvPriceProblem priceProblem = CsvPriceProblem::none;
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
// A price cell read whole: Western or Bengali digits with one optional decimal point, grouping
// commas in threes, "৳", "Tk"/"Tk."/"BDT"/"taka"/"টাকা" and spaces around it; at most two decimals
// (more only when they are zeros). Gives the decimal text ("1250.50"), or none for anything else:
// empty, NaN, a sign ("-5"), an exponent ("1e308"), letters, or a value that is not finite.
std::optional<QString> menuCsvPrice(const QString &text);
// A heading of a price column: one of its words is price, rate, MRP, দাম or মূল্য ("Price (Tk)",
// "Selling price", "MRP", "দাম (৳)").
bool isPriceHeading(const QString &heading);

// The templates: an English header, sample rows in Bengali for "bn", else in English.
QString menuItemCsvTemplate(const QString &language);
QString categoryCsvTemplate(const QString &language);

} // namespace kordal
