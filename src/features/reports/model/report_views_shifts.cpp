// Discounts and voids, cash drawer shifts and guest covers.
#include "features/reports/model/report_format.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kordal {

namespace {

namespace R = ReportsText;
namespace V = ReportViewsText;

// A null staff value shows the translated unknown label; any other value, including an empty one,
// goes through textOrDash.
QString staffText(const ReportTexts &t, const Json &value) {
  return value.is_null() ? t(V::unknown) : textOrDash(value);
}

QString perCover(const Json &value) {
  return value.is_null() ? QStringLiteral("—") : takaText(value);
}

// Always prefixes '#', so a missing number shows '#' followed by whatever textOrDash gives for it.
QString orderNumberText(const Json &row) {
  return QLatin1Char('#') + textOrDash(jsonAt(row, "orderNumber"));
}

// The value, or "—" when the row has none.
QString dashOr(const Json &row, const char *key, QString (*format)(const Json &)) {
  const Json &value = jsonAt(row, key);
  return value.is_null() ? QStringLiteral("—") : format(value);
}

// Like a numeric keyColumn, except that a null value shows a dash instead of being passed to the
// formatter.
ReportColumn dashColumn(QString label, const char *key, QString (*format)(const Json &)) {
  return ReportColumn{std::move(label),
                      [key, format](const Json &row) { return dashOr(row, key, format); }, true};
}

} // namespace

// Builds the discounts and cancellations report: four stats and two sheets whose notes gain an
// extra sentence when the data marks their row lists as truncated.
ReportContent adjustmentsReport(const ReportTexts &t, const Json &data) {
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  std::vector<Json> discounts = rowsOf(jsonAt(data, "discounts"));
  std::vector<Json> cancellations = rowsOf(jsonAt(data, "cancellations"));
  // Prefers the figure from "totals" when the key exists and otherwise falls back to a value
  // summed from the rows; with truncated row lists the fallback covers only the rows sent.
  const auto total = [&totals](const char *key, double fallback) {
    return hasKey(totals, key) ? jsonDouble(jsonAt(totals, key)) : fallback;
  };
  // Counts follow the same rule: the totals entry if present, else the number of rows received.
  const auto counted = [&totals](const char *key, std::size_t rows) {
    return hasKey(totals, key) ? countText(jsonAt(totals, key))
                               : countText(Json(static_cast<qint64>(rows)));
  };
  // The discount share uses net sales as its base: 500 given on 10000 net gives 5%. With net sales
  // of zero or less the hint is left empty, so there is no division by zero.
  const double netSales = jsonDouble(jsonAt(totals, "netSales"));
  const double given = total("discountTotal", sumOf(discounts, "discount"));
  const double cancelled = total("cancelledValue", sumOf(cancellations, "value"));

  ReportContent content;
  content.stats = {
      {t(V::discountedOrders), counted("discountedOrders", discounts.size())},
      {t(V::discountGiven), takaText(given),
       netSales > 0 ? std::optional<QString>(
                          filled(t(V::ofNetSales), percentText(Json(given / netSales * 100))))
                    : std::nullopt},
      {t(V::cancelledOrders), counted("cancelledOrders", cancellations.size())},
      {t(V::cancelledValue), takaText(cancelled)},
  };

  // These three columns are reused by both the discount sheet and the cancellation sheet.
  const ReportColumn orderNumber{t(V::orderNumber), orderNumberText};
  const ReportColumn date = keyColumn(t(R::date), "createdAt", dateTimeText);
  const ReportColumn outlet{t(R::outlet),
                            [t](const Json &row) { return outletLabel(t, jsonAt(row, "branch")); }};
  // Appended to a sheet's note only when that sheet's truncation flag is set; otherwise an empty
  // string is appended.
  const QString largest = t(V::largestRowsOnly);

  ReportSheet discounted =
      table(t(V::discountedOrders),
            {orderNumber, date, outlet, keyColumn(t(V::gross), "gross", takaText, true),
             keyColumn(t(V::discount), "discount", takaText, true),
             keyColumn(t(V::percent), "discountPercent", percentText, true),
             ReportColumn{t(V::takenBy),
                          [t](const Json &row) { return staffText(t, jsonAt(row, "takenBy")); }}},
            std::move(discounts));
  discounted.note =
      t(V::discountsNote) + (jsonBool(jsonAt(data, "discountsTruncated")) ? largest : QString());
  content.sheets.push_back(std::move(discounted));

  ReportSheet voids = table(
      t(V::cancelledOrders),
      {orderNumber, date, outlet, keyColumn(t(V::value), "value", takaText, true),
       ReportColumn{t(V::cancelledBy),
                    [t](const Json &row) { return staffText(t, jsonAt(row, "cancelledBy")); }},
       keyColumn(t(V::auditNote), "summary", textOrDash)},
      std::move(cancellations));
  voids.note = t(V::cancellationsNote) +
               (jsonBool(jsonAt(data, "cancellationsTruncated")) ? largest : QString());
  content.sheets.push_back(std::move(voids));
  return content;
}

ReportContent shiftsReport(const ReportTexts &t, const Json &data) {
  // Every stat here is computed from the shift rows; no totals object is read.
  std::vector<Json> shifts = rowsOf(jsonAt(data, "shifts"));
  const double variance = sumOf(shifts, "variance");
  // A shift counts as short only when its variance is below -0.005, so rounding noise such as
  // -0.004 is not counted.
  const auto shortShifts = std::count_if(shifts.begin(), shifts.end(), [](const Json &row) {
    return jsonDouble(jsonAt(row, "variance")) < -0.005;
  });
  // Covers columns appear only if at least one shift row carries either covers key; the key's
  // presence decides this, not its value.
  const bool hasCovers = std::any_of(shifts.begin(), shifts.end(), [](const Json &row) {
    return hasKey(row, "covers") || hasKey(row, "coveredBills");
  });
  std::optional<QColor> tone;
  // The summed variance picks the tone: short beyond the same 0.005 tolerance is red, over it is
  // amber, and within it there is no tone.
  if (variance < -0.005)
    tone = ReportViewTone::red;
  else if (variance > 0.005)
    tone = ReportViewTone::amber;

  ReportContent content;
  content.stats = {
      {t(V::shifts), countText(Json(static_cast<qint64>(shifts.size()))),
       filled(t(V::nOrders), wholeNumberText(sumOf(shifts, "orderCount")))},
      {t(V::expectedCash), takaText(sumOf(shifts, "expectedCash")), t(V::expectedCashHint)},
      {t(V::countedCash), takaText(sumOf(shifts, "countedCash")),
       filled(t(V::nonCashAmount), takaText(sumOf(shifts, "nonCashTotal")))},
      {t(V::variance), signedTakaText(Json(variance)),
       filled(t(V::shiftsShort), QString::number(shortShifts)), tone},
  };

  const QString stillOpen = t(V::stillOpen);
  std::vector<ReportColumn> columns = {
      ReportColumn{t(V::shift),
                   [](const Json &row) {
                     // The shift cell is the row id with a '#' prefix.
                     return QString(QLatin1Char('#') + textOrDash(jsonAt(row, "id")));
                   }},
      ReportColumn{t(R::outlet),
                   [t](const Json &row) { return outletLabel(t, jsonAt(row, "branchName")); }},
      keyColumn(t(V::cashier), "userName", textOrDash),
      keyColumn(t(V::opened), "openedAt", dateTimeText),
      ReportColumn{t(V::closed),
                   [stillOpen](const Json &row) {
                     // A shift with no close time shows the still-open text instead of a date.
                     const Json &closed = jsonAt(row, "closedAt");
                     return closed.is_null() ? stillOpen : dateTimeText(closed);
                   }},
      keyColumn(t(V::openingFloat), "openingFloat", takaText, true),
      keyColumn(t(V::expected), "expectedCash", takaText, true),
      dashColumn(t(V::counted), "countedCash", takaText),
      dashColumn(t(V::variance), "variance", signedTakaText),
      keyColumn(t(V::nonCash), "nonCashTotal", takaText, true),
      keyColumn(t(R::orders), "orderCount", countText, true),
  };
  // The covers columns are appended at the end, so the earlier column order is the same whether or
  // not covers are present.
  if (hasCovers) {
    columns.push_back(dashColumn(t(V::covers), "covers", countText));
    columns.push_back(dashColumn(t(V::billsWithACount), "coveredBills", countText));
  }
  content.sheets.push_back(table(t(V::shiftBreakdown), std::move(columns), std::move(shifts)));
  return content;
}

// Ranks a row by its period: morning 0, lunch 1, afternoon 2, dinner 3. A non-string or unknown
// period gets 4, so it sorts after the known ones.
int periodRank(const Json &row) {
  static const char *const kPeriods[] = {"morning", "lunch", "afternoon", "dinner"};
  const Json &period = jsonAt(row, "period");
  if (!period.is_string()) return 4;
  const QString code = jsonText(period);
  for (int i = 0; i < 4; ++i)
    if (code == QLatin1String(kPeriods[i])) return i;
  return 4;
}

QString periodLabel(const ReportTexts &t, const Json &period) {
  static const BilingualText *const kLabels[] = {&V::morning, &V::lunch, &V::afternoon, &V::dinner};
  // Wraps the bare period in an object so periodRank can be reused. A rank below four picks the
  // matching translated label; anything else falls back to the readable label.
  const int rank = periodRank(Json{{"period", period}});
  return rank < 4 ? t(*kLabels[rank]) : readableLabel(period);
}

// Formats a value with one decimal, rounding half up on the magnitude; non-finite input becomes 0.
// to_chars writes the shortest fixed form of the absolute value, the first fraction digit is kept
// and the second decides rounding with carry. For example, 2.96 gives digits 29, which round to 30
// and print 3.0.
QString oneDecimalText(double value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[512];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string shortest(buffer, result.ptr);
  const std::size_t dot = shortest.find('.');
  const std::string whole = shortest.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? std::string() : shortest.substr(dot + 1);
  // A value with no fraction part gets 0 as its decimal digit: 7 becomes digits 70 and prints 7.0.
  std::string digits = whole + (fraction.empty() ? '0' : fraction[0]);
  if (fraction.size() > 1 && fraction[1] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // When every digit was 9, the carry runs off the front, so a leading 1 is added: 9.95 gives
    // 99, then 00, then 100, printed 10.0.
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  // A result that rounds to all zeros drops the minus sign, so -0.04 prints 0.0 rather than -0.0.
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  QString text = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size() - 1)) +
                 QLatin1Char('.') + QLatin1Char(digits.back());
  return value < 0 && !zero ? QLatin1Char('-') + text : text;
}

// Builds the guest covers report from the "summary" object, plus sheets by time of day and by
// date.
ReportContent coversReport(const ReportTexts &t, const Json &data) {
  const Json &summaryValue = jsonAt(data, "summary");
  const Json &summary = jsonMapRef(summaryValue);
  const qint64 covers = jsonInt(jsonAt(summary, "covers"));
  const qint64 dineInBills = jsonInt(jsonAt(summary, "dineInBills"));

  ReportContent content;
  // When a summary exists but holds no covers, the report is only a notice, with no stats or
  // sheets. The message names the uncounted dine-in bills when there is at least one. A missing
  // summary skips this and falls through to the full report.
  if (summaryValue.is_object() && covers < 1) {
    QString message;
    if (dineInBills >= 1)
      message = filled(t(V::noneOfTheDineInBills), countText(Json(dineInBills)));
    message += t(V::enterGuestsInThePos);
    content.notice = ReportNotice{QIcon(), t(V::noGuestCounts), message};
    return content;
  }

  const qint64 countedBills = jsonInt(jsonAt(summary, "billsWithCovers"));
  const double coverage = jsonDouble(jsonAt(summary, "coverage"));
  // True only when there is at least one dine-in bill and the counted bills reach that number.
  const bool everyBillCounted = dineInBills >= 1 && countedBills >= dineInBills;
  QString coverageText;
  // Tiny non-zero coverage shows "<1%" rather than rounding to zero, as with 0.4 and two counted
  // bills. A coverage of 100 or more without every bill counted shows ">99%".
  if (coverage < 1 && countedBills >= 1)
    coverageText = QStringLiteral("<1%");
  else if (coverage >= 100 && !everyBillCounted)
    coverageText = QStringLiteral(">99%");
  else
    coverageText = percentText(Json(coverage));
  const QString basedOn = filled(t(V::basedOnCoverage), coverageText);
  // A null guests-per-bill value shows a dash; otherwise it is printed with one decimal by
  // oneDecimalText.
  const Json &perBill = jsonAt(summary, "averageCoversPerBill");

  content.stats = {
      {t(V::totalCovers), countText(Json(covers)),
       filled(t(V::acrossBills), countText(Json(countedBills)))},
      {t(V::salesPerCover), perCover(jsonAt(summary, "averageSalesPerCover")), basedOn},
      {t(V::coverage), coverageText,
       everyBillCounted ? t(V::everyDineInBill) : t(V::averagesUseCountedBills)},
      {t(V::guestsPerBill),
       perBill.is_null() ? QStringLiteral("—") : oneDecimalText(jsonDouble(perBill)), basedOn},
      {t(V::dineInBills), countText(Json(dineInBills)),
       filled(t(V::inSales), takaText(jsonAt(summary, "dineInRevenue")))},
      {t(V::billsWithACount), countText(Json(countedBills)),
       filled(t(V::ofDineInBills), countText(Json(dineInBills)))},
      {t(V::revenueWithCovers), takaText(jsonAt(summary, "revenueWithCovers")),
       t(V::onTheCountedBillsOnly)},
  };

  // The four figure columns are shared: each sheet copies them after its own first column.
  const std::vector<ReportColumn> figures = {
      keyColumn(t(V::covers), "covers", countText, true),
      keyColumn(t(V::bills), "bills", countText, true),
      keyColumn(t(R::revenue), "revenue", takaText, true),
      ReportColumn{t(V::salesPerCover),
                   [](const Json &row) { return perCover(jsonAt(row, "salesPerCover")); }, true},
  };
  std::vector<Json> periods = rowsOf(jsonAt(data, "byPeriod"));
  // Periods are put in time-of-day order; stable_sort keeps the incoming order among unknown
  // periods, which all rank 4.
  std::stable_sort(periods.begin(), periods.end(),
                   [](const Json &a, const Json &b) { return periodRank(a) < periodRank(b); });
  std::vector<ReportColumn> periodColumns = {ReportColumn{
      t(V::period), [t](const Json &row) { return periodLabel(t, jsonAt(row, "period")); }}};
  periodColumns.insert(periodColumns.end(), figures.begin(), figures.end());
  ReportSheet byPeriod = table(t(V::byTimeOfDay), std::move(periodColumns), std::move(periods));
  byPeriod.note = t(V::byTimeOfDayNote);
  content.sheets.push_back(std::move(byPeriod));

  // The by-date sheet starts with the shared date column in place of the period column.
  std::vector<ReportColumn> dateColumns = {sharedReportColumns(t).date};
  dateColumns.insert(dateColumns.end(), figures.begin(), figures.end());
  ReportSheet byDate = table(t(V::byDate), std::move(dateColumns), rowsOf(jsonAt(data, "byDate")));
  byDate.note = t(V::byDateNote);
  content.sheets.push_back(std::move(byDate));
  return content;
}

} // namespace kordal
