/*
 * Writes report content as CSV text. reportCsv lays out the title, the subtitle, an optional
 * filter line, and a summary block of stat label and value pairs. Each sheet then follows after a
 * blank line, as its title, a header row and one row per record. Every cell passes through
 * csvCell, which adds the formula guard and then CSV quoting, and rawFigure strips taka signs and
 * commas from figures when the options ask for raw figures.
 */
#include "core/report_export.h"

#include <QRegularExpression>
#include <QStringList>

namespace kordal {

namespace {

const QChar kTaka(0x09F3);

const QRegularExpression &plainNumber() {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?%?$"));
  return re;
}

// What may follow a leading "+" or "-" without making a formula: a number or money figure
// (grouping commas, decimals, "%", a taka sign in front) or a phone number in digit groups.
const QRegularExpression &signedFigure() {
  // "-৳1,234.50" and "+12 345-678" pass without the guard, while "-A1" and "+SUM(1)" get it.
  static const QRegularExpression re(
      QStringLiteral("^(\u09F3?[0-9][0-9,]*(\\.[0-9]+)?%?|[0-9]+([ -][0-9]+)*)$"));
  return re;
}

} // namespace

bool csvNeedsFormulaGuard(const QString &text) {
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  if (first == u'=' || first == u'@' || first == u'\t' || first == u'\r') return true;
  if (first != u'+' && first != u'-') return false;
  if (text.size() == 1) return false; // a lone sign, as for a missing value
  return !signedFigure().match(QStringView(text).mid(1)).hasMatch();
}

QString csvCell(const QString &text) {
  // The guard comes before quoting, so the added "'" ends up inside the quotes: =SUM(A1,B1) is
  // written as "'=SUM(A1,B1)" within double quotes.
  const QString guarded = csvNeedsFormulaGuard(text) ? QString(u'\'' + text) : text;
  const bool quote = guarded.contains(u'"') || guarded.contains(u',') || guarded.contains(u'\n') ||
                     guarded.contains(u'\r');
  if (!quote) return guarded;
  QString doubled = guarded;
  doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QString(u'"' + doubled + u'"');
}

QString rawFigure(const QString &text) {
  QString stripped = text;
  stripped.remove(kTaka);
  stripped.remove(u',');
  // Trimming after the removals turns "৳ 1,234.50" into "1234.50", while "12 kg" fails the pattern
  // and is returned as it was.
  stripped = stripped.trimmed();
  return plainNumber().match(stripped).hasMatch() ? stripped : text;
}

QString reportCsv(const ReportContent &content, const QString &subtitle,
                  const QString &summaryHeading, const QString &title,
                  const ReportCsvOptions &options) {
  QStringList lines;
  lines << csvCell(title) << csvCell(subtitle);
  if (options.filter) {
    const QString filter = options.filter->trimmed();
    if (!filter.isEmpty()) lines << csvCell(filter);
  }
  if (!content.stats.empty()) {
    lines << QString() << csvCell(summaryHeading);
    for (const ReportStat &stat : content.stats) {
      const QString value = options.rawFigures ? rawFigure(stat.value) : stat.value;
      lines << QString(csvCell(stat.label) + u',' + csvCell(value));
    }
  }
  for (const ReportSheet &sheet : content.sheets) {
    lines << QString() << csvCell(sheet.title);
    QStringList header;
    for (const ReportColumn &column : sheet.columns) header << csvCell(column.label);
    lines << header.join(u',');
    for (const Json &row : sheet.rows) {
      QStringList cells;
      for (const ReportColumn &column : sheet.columns) {
        // A column without a value function gives an empty cell, and raw figures apply only to
        // numeric columns.
        QString cell = column.value ? column.value(row) : QString();
        if (options.rawFigures && column.numeric) cell = rawFigure(cell);
        cells << csvCell(cell);
      }
      lines << cells.join(u',');
    }
  }
  // U+FEFF leads the text so that spreadsheet programs read it as Unicode.
  return QString(QChar(0xFEFF) + lines.join(QStringLiteral("\r\n")));
}

QString sheetCsv(ReportSheet sheet, const QString &summaryHeading, const QString &filter) {
  // The title is copied before the sheet is moved into the content.
  const QString title = sheet.title;
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, QString(), summaryHeading, title, options);
}

} // namespace kordal
