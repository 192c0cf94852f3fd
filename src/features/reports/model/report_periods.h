#pragma once
// How a report page dates its report: the date modes, the range presets, the query of the
// report's endpoint and the period texts of its file names, CSV and print headings.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace kordal {

enum class ReportDateMode { range, day, none };

// The range shortcuts, in chip order; the attendance screen's enumeration has the same
// six values in the same order.
enum class ReportPreset { today, yesterday, thisWeek, thisMonth, lastMonth, thisYear };
inline constexpr ReportPreset kReportPresets[] = {ReportPreset::today,     ReportPreset::yesterday,
                                                  ReportPreset::thisWeek,  ReportPreset::thisMonth,
                                                  ReportPreset::lastMonth, ReportPreset::thisYear};

struct ReportRange {
  QDate from;
  QDate to;
};

// "day-close" is dated by one day, "stock" and "customer-dues" not at all, the rest by a range.
ReportDateMode reportDateMode(const QString &reportId);

// The local calendar dates of the preset at the position (0 today … 5 thisYear) on now's date.
// Weeks begin on Monday; lastMonth is the whole month before now's month.
ReportRange presetRangeAt(int position, const QDateTime &now);
template <typename Preset> ReportRange presetRange(Preset preset, const QDateTime &now) {
  return presetRangeAt(static_cast<int>(preset), now);
}

// "yyyy-MM-dd".
QString sqlDate(const QDate &date);
// "d MMM yyyy" with English month names (5 Jan 2025).
QString humanDate(const QDate &date);
// "d MMM yyyy, HH:mm" with English month names.
QString humanStamp(const QDateTime &at);

// The dates a page holds; range is used in range mode, day in day mode.
struct ReportDates {
  ReportDateMode mode = ReportDateMode::range;
  ReportRange range;
  QDate day;
};

// The dates a page starts with on now: this month, or today.
ReportDates initialReportDates(const QString &reportId, const QDateTime &now);
// "?from=…&to=…", "?date=…" or nothing.
QString reportQuery(const ReportDates &dates);
// Whether the preset's dates on now are the range's, compared as "yyyy-MM-dd" texts.
bool presetSelected(ReportPreset preset, const ReportRange &range, const QDateTime &now);
// A picked From moves To up to it when To was earlier; a picked To moves From back likewise.
ReportRange withFrom(ReportRange range, const QDate &from);
ReportRange withTo(ReportRange range, const QDate &to);

// The first and last date as "yyyy-MM-dd": today twice without a date, the day twice, or the
// range's ends.
std::pair<QString, QString> reportPeriodBounds(const ReportDates &dates, const QDate &today);
// "<id>_<from>.csv", or "<id>_<from>_to_<to>.csv" when the ends differ.
QString reportExportFileName(const QString &reportId, const std::pair<QString, QString> &bounds);
// liveText without a date, the day in "d MMM yyyy", or both ends joined by " – ".
QString reportPeriodText(const ReportDates &dates, const QString &liveText);
// filterTemplate with "%1" the trimmed filter; none when that is empty.
std::optional<QString> reportFilterLine(const QString &filter, const QString &filterTemplate);

} // namespace kordal
