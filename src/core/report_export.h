#pragma once
// The export model shared by list screens and server reports, and its CSV text.

#include "core/json.h"

#include <QColor>
#include <QCoroTask>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kordal {

struct ReportColumn {
  QString label;
  std::function<QString(const Json &)> value; // the cell text of one record
  bool numeric = false;
};

// A button on each row of a report table. onTap gets the page and the row and completes with
// true when the row changed on the server, so the page reloads the report.
struct ReportRowAction {
  QString label;
  QIcon icon;
  bool destructive = false;
  std::function<QCoro::Task<bool>(QWidget *, Json)> onTap;
};

struct ReportNotice {
  QIcon icon;
  QString title;
  QString message;
};

struct ReportSheet {
  QString title;
  std::vector<ReportColumn> columns;
  std::vector<Json> rows;
  bool onScreen = true;
  std::optional<QString> note = std::nullopt;
  std::vector<ReportRowAction> actions = {};
};

struct ReportStat {
  QString label;
  QString value;
  std::optional<QString> hint = std::nullopt;
  std::optional<QColor> tone = std::nullopt;
};

struct ReportContent {
  std::vector<ReportStat> stats;
  std::vector<ReportSheet> sheets;
  std::optional<ReportNotice> notice = std::nullopt;
  // Builds the block shown above the report on screen, given the page's reload action.
  std::function<QWidget *(std::function<void()>)> lead = {};
};

struct ReportCsvOptions {
  std::optional<QString> filter = std::nullopt;
  bool rawFigures = false;
};

// The CSV text of an export: U+FEFF, then the lines joined by CR LF, no line end at the end.
QString reportCsv(const ReportContent &content, const QString &subtitle,
                  const QString &summaryHeading, const QString &title,
                  const ReportCsvOptions &options = {});

// The CSV of one sheet under its own title, with the filter line when filter has text.
QString sheetCsv(ReportSheet sheet, const QString &summaryHeading,
                 const QString &filter = QString());

// One cell as written: the formula guard, then quoting when the text holds a double quote, a
// comma, LF or CR.
QString csvCell(const QString &text);

// A figure as a spreadsheet reads it: without "৳" and ",", trimmed, when what remains is a plain
// number (optional sign, digits, optional decimals, optional "%"); else the text unchanged.
QString rawFigure(const QString &text);

// Whether a cell would be read as a formula by a spreadsheet and so gets a leading "'".
bool csvNeedsFormulaGuard(const QString &text);

} // namespace kordal
