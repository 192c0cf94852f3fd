/*
 * Builds the fixed report list once and hands it out read-only. Each entry gets an English and a
 * Bengali title, an icon, an endpoint made from its id and the shared "reports.view" permission.
 * reportCatalogue returns a span over one function-local static vector that is never changed
 * afterwards, so the span and any pointer from findReport stay valid for the whole run. findReport
 * walks that span in catalogue order.
 */
#include "features/reports/model/reports_catalog.h"

namespace kordal {

namespace {

// The endpoint is the id appended to the tenant reports path, so "sales" gives
// "/api/tenant/reports/sales". The id also becomes the entry's key, so it must be unique across
// the list.
ReportDefinition reportEntry(const char *id, const char *title, const char *titleBn,
                             ReportIcon icon, std::vector<std::pair<QString, QString>> extra = {}) {
  const QString key = QString::fromUtf8(id);
  return ReportDefinition{key,
                          QString::fromUtf8(title),
                          QString::fromUtf8(titleBn),
                          icon,
                          QStringLiteral("/api/tenant/reports/") + key,
                          QStringLiteral("reports.view"),
                          std::move(extra)};
}

std::vector<ReportDefinition> buildReportCatalogue() {
  using I = ReportIcon;
  // The list order is the display order. Only "outlet-settlement" carries an extra path. Its
  // "history" answer is the data["history"] that outletSettlementReport reads payouts from.
  return {
      reportEntry("sales", "Sales", "বিক্রয়", I::barChart),
      reportEntry("daily-sales", "Daily sales", "দৈনিক বিক্রয়", I::monthCalendar),
      reportEntry("items", "Items", "আইটেম", I::storageBox),
      reportEntry("kitchen-sales", "Kitchen sales", "রান্নাঘরভিত্তিক বিক্রয়", I::soupPot),
      reportEntry("outlet-revenue", "Outlet revenue", "আউটলেট রেভিনিউ", I::shopFront),
      reportEntry("outlet-settlement", "Outlet settlement", "আউটলেট সেটেলমেন্ট", I::oppositeArrows,
                  {{QStringLiteral("history"),
                    QStringLiteral("/api/tenant/outlet-settlements?limit=100")}}),
      reportEntry("food-cost", "Food cost", "ফুড কস্ট", I::calculator),
      reportEntry("stock-ledger", "Stock ledger", "স্টক খতিয়ান", I::scrollQuill),
      reportEntry("adjustments", "Discounts & voids", "ছাড় ও বাতিল", I::prohibition),
      reportEntry("shifts", "Shifts", "শিফট রিপোর্ট", I::banknotes),
      reportEntry("covers", "Covers", "অতিথি সংখ্যা", I::people),
      reportEntry("table-sales", "Table sales", "টেবিলভিত্তিক বিক্রয়", I::restaurantTable),
      reportEntry("staff", "Staff", "কর্মী", I::people),
      reportEntry("service-charge", "Service charge", "সার্ভিস চার্জ", I::serviceBell),
      reportEntry("cash-register", "Cash register", "ক্যাশ রেজিস্টার", I::posTerminal),
      reportEntry("day-close", "Day close", "দিন শেষের হিসাব", I::calendarTick),
      reportEntry("purchase", "Purchase", "ক্রয়", I::shoppingCart),
      reportEntry("stock", "Stock", "স্টক", I::stackedBoxes),
      reportEntry("expenses", "Expenses", "খরচ", I::wallet),
      reportEntry("profit-loss", "Profit & loss", "লাভ-ক্ষতি", I::scales),
      reportEntry("customer-dues", "Customer dues", "গ্রাহকের বকেয়া", I::longReceipt),
  };
}

} // namespace

std::span<const ReportDefinition> reportCatalogue() {
  // The static is initialised on the first call only, and later calls reuse it.
  static const std::vector<ReportDefinition> catalogue = buildReportCatalogue();
  return catalogue;
}

// This is a linear scan that returns the first entry whose id matches exactly and
// case-sensitively. An unknown or empty id falls through to null.
const ReportDefinition *findReport(const QString &id) {
  for (const ReportDefinition &entry : reportCatalogue())
    if (entry.id == id) return &entry;
  return nullptr;
}

} // namespace kordal
