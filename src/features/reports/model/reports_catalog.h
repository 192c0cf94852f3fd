#pragma once
// The fixed catalogue of the server reports. Every list of reports shows them in this order;
// the id keys the report views, the cache key "report-<id>" and export and print file names.

#include <QString>

#include <span>
#include <utility>
#include <vector>

namespace kordal {

// The outlined drawing beside a report's title; the feature paints each.
enum class ReportIcon {
  barChart,
  monthCalendar,
  storageBox,
  soupPot,
  shopFront,
  oppositeArrows,
  calculator,
  scrollQuill,
  prohibition,
  banknotes,
  people,
  restaurantTable,
  serviceBell,
  posTerminal,
  calendarTick,
  shoppingCart,
  stackedBoxes,
  scales,
  wallet,
  longReceipt,
};

struct ReportDefinition {
  QString id;
  QString title;
  QString titleBn;
  ReportIcon icon;
  QString endpoint;   // "/api/tenant/reports/<id>"
  QString permission; // "reports.view"
  // Further paths read with the report; each answer is stored under its key in the data.
  std::vector<std::pair<QString, QString>> extra;
};

// The 21 entries, built once and kept for the whole run; entries are shared by reference.
std::span<const ReportDefinition> reportCatalogue();
// The entry of the id in the whole catalogue; null for an id outside it.
const ReportDefinition *findReport(const QString &id);

} // namespace kordal
