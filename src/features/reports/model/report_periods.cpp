/*
 * Turns a report id and a clock reading into the dates a report page holds, and those dates into
 * the endpoint's query, export bounds, file names and display texts. reportDateMode picks range,
 * day or none, presetRangeAt derives the six preset ranges from now's date, and initialReportDates
 * combines both. The "yyyy-MM-dd" texts from sqlDate feed queries, bounds and preset comparison.
 * humanDate uses one fixed US English locale, so month names do not follow the system locale.
 */
#include "features/reports/model/report_periods.h"

#include <QLocale>

namespace kordal {

namespace {

const QLocale &reportPeriodLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

} // namespace

ReportDateMode reportDateMode(const QString &reportId) {
  if (reportId == QLatin1String("day-close")) return ReportDateMode::day;
  if (reportId == QLatin1String("stock") || reportId == QLatin1String("customer-dues"))
    return ReportDateMode::none;
  return ReportDateMode::range;
}

// Positions outside 0 to 4, negative ones included, fall to the default and give this year. On
// Wednesday 15 May 2024, position 2 gives 13 May (dayOfWeek 3, so 1 − 3 = −2 days) to 15 May, and
// position 4 gives 1 Apr to 30 Apr.
ReportRange presetRangeAt(int position, const QDateTime &now) {
  const QDate today = now.date();
  switch (position) {
  case 0: return {today, today};
  case 1: return {today.addDays(-1), today.addDays(-1)};
  case 2: return {today.addDays(1 - today.dayOfWeek()), today};
  case 3: return {QDate(today.year(), today.month(), 1), today};
  case 4: {
    const QDate first = QDate(today.year(), today.month(), 1);
    // In January this crosses the year: 1 Jan 2025 gives 1 Dec 2024 to 31 Dec 2024.
    return {first.addMonths(-1), first.addDays(-1)};
  }
  default: return {QDate(today.year(), 1, 1), today};
  }
}

QString sqlDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString humanDate(const QDate &date) {
  return reportPeriodLocale().toString(date, QStringLiteral("d MMM yyyy"));
}

QString humanStamp(const QDateTime &at) {
  return humanDate(at.date()) + QStringLiteral(", ") + at.time().toString(QStringLiteral("HH:mm"));
}

ReportDates initialReportDates(const QString &reportId, const QDateTime &now) {
  // Both range and day are filled whatever the mode, so each holds a valid date whichever mode the
  // id picks.
  return {reportDateMode(reportId), presetRange(ReportPreset::thisMonth, now), now.date()};
}

QString reportQuery(const ReportDates &dates) {
  switch (dates.mode) {
  case ReportDateMode::range:
    return QStringLiteral("?from=") + sqlDate(dates.range.from) + QStringLiteral("&to=") +
           sqlDate(dates.range.to);
  case ReportDateMode::day: return QStringLiteral("?date=") + sqlDate(dates.day);
  case ReportDateMode::none: break;
  }
  return {};
}

bool presetSelected(ReportPreset preset, const ReportRange &range, const QDateTime &now) {
  const ReportRange dates = presetRange(preset, now);
  return sqlDate(dates.from) == sqlDate(range.from) && sqlDate(dates.to) == sqlDate(range.to);
}

ReportRange withFrom(ReportRange range, const QDate &from) {
  range.from = from;
  // Keeps from no later than to: picking 20 Mar against a range ending 10 Mar moves to up as well,
  // giving a one-day range.
  if (from > range.to) range.to = from;
  return range;
}

ReportRange withTo(ReportRange range, const QDate &to) {
  range.to = to;
  if (to < range.from) range.from = to;
  return range;
}

std::pair<QString, QString> reportPeriodBounds(const ReportDates &dates, const QDate &today) {
  switch (dates.mode) {
  case ReportDateMode::range: return {sqlDate(dates.range.from), sqlDate(dates.range.to)};
  case ReportDateMode::day: return {sqlDate(dates.day), sqlDate(dates.day)};
  case ReportDateMode::none: break;
  }
  // None mode gives today for both ends, so a dateless report still gets a dated export name.
  return {sqlDate(today), sqlDate(today)};
}

QString reportExportFileName(const QString &reportId, const std::pair<QString, QString> &bounds) {
  // Equal ends, as in day or none mode, put one date in the name: "sales" with 2024-05-01 twice
  // gives sales_2024-05-01.csv.
  if (bounds.first == bounds.second)
    return reportId + QLatin1Char('_') + bounds.first + QStringLiteral(".csv");
  return reportId + QLatin1Char('_') + bounds.first + QStringLiteral("_to_") + bounds.second +
         QStringLiteral(".csv");
}

QString reportPeriodText(const ReportDates &dates, const QString &liveText) {
  switch (dates.mode) {
  case ReportDateMode::range:
    return humanDate(dates.range.from) + QStringLiteral(" – ") + humanDate(dates.range.to);
  case ReportDateMode::day: return humanDate(dates.day);
  case ReportDateMode::none: break;
  }
  return liveText;
}

std::optional<QString> reportFilterLine(const QString &filter, const QString &filterTemplate) {
  const QString trimmed = filter.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return QString(filterTemplate).replace(QStringLiteral("%1"), trimmed);
}

} // namespace kordal
