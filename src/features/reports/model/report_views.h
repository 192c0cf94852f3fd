#pragma once
// The report views: one JSON report in, the figures and tables that the report page shows,
// prints and exports out. Pure: every call builds new objects from its arguments.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "core/report_export.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace kordal {

// Picks the text of the user's language (AppState::bilingual).
using ReportTexts = std::function<QString(const BilingualText &)>;

// The content of the report id over data (an object, or an empty map while nothing is loaded);
// the ids are dispatched in catalogue order, and an id outside the catalogue gives no content.
ReportContent buildReportContent(const ReportTexts &t, const QString &reportId, const Json &data);

// A sheet of the title, columns and rows: no note, no actions, on screen.
ReportSheet table(QString title, std::vector<ReportColumn> columns, std::vector<Json> rows);

// The columns many reports share: Date (date, "d MMM"), Orders (orders, count), Count (count,
// count) and Total (total, taka); the last three numeric.
struct SharedReportColumns {
  ReportColumn date;
  ReportColumn orders;
  ReportColumn count;
  ReportColumn total;
};
SharedReportColumns sharedReportColumns(const ReportTexts &t);

// "Pay first", "Pay later" or "Not configured" for a row's "mode".
QString payModeLabel(const ReportTexts &t, const Json &mode);
// textOrDash, with the server's "Unassigned" and "Shared store" in the user's language.
QString outletLabel(const ReportTexts &t, const Json &value);
// The outlet rows of the sales report's second pay-mode table: "payModeOutlets", else each
// mode's "outlets" flattened with the mode first; highest revenue first.
std::vector<Json> payModeOutletRows(const Json &data);

// The content with each sheet's rows cut to those where one column's text, in lower case, holds
// the trimmed, lower-cased filter; figures, notice and lead stay.
ReportContent filterReportContent(const ReportContent &content, const QString &filter);
// Each row's cell texts in lower case, made once for filtering the same content many times.
struct ReportSearchIndex {
  // sheet → row → the row's cells joined by '\n'
  std::vector<std::vector<QString>> rows;
};
ReportSearchIndex reportSearchIndex(const ReportContent &content);
// Builds the index of the content a part at a time: at most `rows` more rows a call. True once
// the index is whole; only a whole index may be matched on.
bool extendReportSearchIndex(ReportSearchIndex &index, const ReportContent &content, int rows);
// As above, matching on the index made from this same content.
ReportContent filterReportContent(const ReportContent &content, const QString &filter,
                                  const ReportSearchIndex &index);
// sheet → the indices of its rows that a filter keeps, in order.
using ReportRowMatches = std::vector<std::vector<int>>;
// The rows filterReportContent keeps, as indices, matched on the whole index made from this same
// content; when `within` is given (the matches of a filter that this trimmed, lower-cased filter
// holds), only those rows are tried.
ReportRowMatches reportRowMatches(const ReportContent &content, const QString &filter,
                                  const ReportSearchIndex &index,
                                  const ReportRowMatches *within = nullptr);
// The sheet with its rows cut to the matched indices, at most `limit` of them.
ReportSheet sheetOfMatches(const ReportSheet &sheet, const std::vector<int> &matches,
                           std::size_t limit = std::size_t(-1));
// The content with each sheet's rows cut to its matches, at most `limit` of them a sheet.
ReportContent reportContentOfMatches(const ReportContent &content, const ReportRowMatches &matches,
                                     std::size_t limit = std::size_t(-1));
// True with a notice or when no sheet has a row.
bool reportContentIsEmpty(const ReportContent &content);

// How old a saved copy is: "just now" below a minute (also in the future), then minutes,
// hours below a day, then days.
QString reportAgeText(const ReportTexts &t, const QDateTime &savedAt, const QDateTime &now);

} // namespace kordal
