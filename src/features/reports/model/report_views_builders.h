#pragma once
// The builders behind buildReportContent, one per report id, and the small readers they share.
// Each is pure: it reads the report's map (already through jsonMap) and never changes its rows.

#include "features/reports/model/report_views.h"

#include <QColor>

#include <optional>

namespace kordal {

// The report tones: a profit or a figure within bounds, something outstanding or gone down, a
// loss or a figure too high.
namespace ReportViewTone {
inline const QColor green = QColor::fromRgb(0x3F, 0x6B, 0x4D);
inline const QColor amber = QColor::fromRgb(0xA8, 0x58, 0x2A);
inline const QColor red = QColor::fromRgb(0xB8, 0x46, 0x35);
} // namespace ReportViewTone

// A column that reads one key of the row through one formatter.
ReportColumn keyColumn(QString label, const char *key, QString (*format)(const Json &),
                       bool numeric = false);
// Whether the map holds the key at all, null or not.
bool hasKey(const Json &map, const char *key);
// The text with its "%1" replaced.
QString filled(QString text, const QString &value);

// Daily, item and kitchen sales; tables, staff and service charge.
ReportContent dailySalesReport(const ReportTexts &t, const Json &data);
ReportContent itemsReport(const ReportTexts &t, const Json &data);
ReportContent kitchenSalesReport(const ReportTexts &t, const Json &data);
ReportContent tableSalesReport(const ReportTexts &t, const Json &data);
ReportContent staffReport(const ReportTexts &t, const Json &data);
ReportContent serviceChargeReport(const ReportTexts &t, const Json &data);

// Food cost, stock ledger, purchase and stock.
ReportContent foodCostReport(const ReportTexts &t, const Json &data);
ReportContent stockLedgerReport(const ReportTexts &t, const Json &data);
ReportContent purchaseReport(const ReportTexts &t, const Json &data);
ReportContent stockReport(const ReportTexts &t, const Json &data);
// The label of a stock movement type; readableLabel for a type outside the list.
QString movementTypeLabel(const ReportTexts &t, const Json &type);
// None at 0 or below, green up to 35, amber up to 45, red above.
std::optional<QColor> foodCostTone(double percent);

// Discounts and voids, shifts, covers.
ReportContent adjustmentsReport(const ReportTexts &t, const Json &data);
ReportContent shiftsReport(const ReportTexts &t, const Json &data);
ReportContent coversReport(const ReportTexts &t, const Json &data);
// 0 to 3 for morning, lunch, afternoon, dinner; 4 for any other period.
int periodRank(const Json &row);
QString periodLabel(const ReportTexts &t, const Json &period);
// The number with exactly one decimal, halves away from zero as its shortest text reads.
QString oneDecimalText(double value);

// Cash register, day close, expenses, profit and loss, customer dues.
ReportContent cashRegisterReport(const ReportTexts &t, const Json &data);
ReportContent dayCloseReport(const ReportTexts &t, const Json &data);
ReportContent expensesReport(const ReportTexts &t, const Json &data);
ReportContent profitLossReport(const ReportTexts &t, const Json &data);
ReportContent customerDuesReport(const ReportTexts &t, const Json &data);
// "ddd, d MMM yyyy" with English names (Thu, 5 Mar 2026), the date as written; textOrDash when
// the value does not parse.
QString weekdayDateText(const Json &value);

} // namespace kordal
