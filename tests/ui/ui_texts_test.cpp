// The text tables: one English text has one Bengali rendering across the kit table and every
// feature table.
#include "app/app_texts.h"
#include "app_state/state_texts.h"
#include "features/about/about_texts.h"
#include "features/auth/auth_texts.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "features/calculator/calculator_texts.h"
#include "features/customers/customers_texts.h"
#include "features/deliveries/deliveries_texts.h"
#include "features/inventory/inventory_texts.h"
#include "features/kds/kds_texts.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_texts.h"
#include "features/modules/modules_texts.h"
#include "features/notifications/notifications_texts.h"
#include "features/onboarding/onboarding_texts.h"
#include "features/orders/orders_texts.h"
#include "features/pos/pos_texts.h"
#include "features/printing/printing_texts.h"
#include "features/printing_ui/printing_ui_texts.h"
#include "features/profile/profile_texts.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/reservations/reservations_texts.h"
#include "features/settings/settings_branding_texts.h"
#include "features/settings/settings_domains_texts.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_kitchens_texts.h"
#include "features/settings/settings_texts.h"
#include "features/settings/settings_website_texts.h"
#include "features/update/update_texts.h"
#include "shell/shell_texts.h"
#include "ui/ui_texts.h"
// waiter and menu board
#include "features/coupons/coupons_texts.h"
#include "features/discounts/discounts_texts.h"
#include "features/menu_board/menu_board_texts.h"
#include "features/waiter/waiter_texts.h"
// dashboard
#include "features/dashboard/dashboard_texts.h"
// tables
#include "features/tables/tables_texts.h"
// reports
#include "features/expenses/expenses_texts.h"
#include "features/feedback/feedback_texts.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "features/reports/reports_texts.h"
#include "features/settings/settings_payments_texts.h"
// support
#include "features/support/support_texts.h"
// purchase orders
#include "features/inventory/purchase_order_texts.h"
#include "features/inventory/requisition_texts.h"

// staff
#include "features/staff/leave_texts.h"
#include "features/staff/staff_texts.h"
// attendance
#include "features/staff/attendance_texts.h"

#include "features/settings/settings_marketplaces_texts.h"
#include "features/settings/settings_roles_texts.h"
// payroll
#include "features/staff/salary_texts.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

namespace kordal {
namespace {

// Pairs a table's name, used in drift reports and traces, with a span over its entry pointers; the
// span does not own them.
struct NamedTable {
  const char *name;
  std::span<const BilingualText *const> entries;
};

// Every text table of the program; a new `<feature>_texts.h` adds its table here.
std::vector<NamedTable> allTables() {
  // The names only label drift lines and trace output, and several do not follow their header's
  // path.
  return {
      // shell, app and the small features
      {"shell", shellTextEntries()},
      {"app", appTextEntries()},
      {"state", stateTextEntries()},
      {"auth", authTextEntries()},
      {"onboarding", onboardingTextEntries()},
      {"profile", profileTextEntries()},
      {"settings", settingsTextEntries()},
      {"notifications", notificationsTextEntries()},
      {"update", updateTextEntries()},
      {"modules", modulesTextEntries()},
      {"about", aboutTextEntries()},
      {"calculator", calculatorTextEntries()},
      {"ui", uiTextEntries()},
      {"orders", ordersTextEntries()},
      {"menu", menuTextEntries()},
      {"kds", kdsTextEntries()},
      {"deliveries", deliveriesTextEntries()},
      // pos and printing
      {"pos", posTextEntries()},
      {"printing", printingTextEntries()},
      {"print", printTextEntries()},
      // waiter and menu board
      {"waiter", waiterTextEntries()},
      {"menu_board", menuBoardTextEntries()},
      {"menu-item", menuItemTextEntries()},
      {"branches", branchesTextEntries()},
      {"floors", floorsTextEntries()},
      {"coupons", couponsTextEntries()},
      {"reservations", reservationsTextEntries()},
      {"customers", customersTextEntries()},
      {"dashboard", dashboardTextEntries()},
      {"tables", tablesTextEntries()},
      {"inventory", inventoryTextEntries()},
      {"purchasing", purchasingTextEntries()},
      {"reports", reportsTextEntries()},
      {"discounts", discountsTextEntries()},
      {"expenses", expensesTextEntries()},
      {"support", supportTextEntries()},
      {"feedback", feedbackTextEntries()},
      {"settings_general", settingsGeneralTextEntries()},
      {"purchase_orders", purchaseOrderTextEntries()},
      {"report-views", reportViewsTextEntries()},
      {"staff", staffTextEntries()},
      {"attendance", attendanceTextEntries()},
      {"outlet-cash", outletCashTextEntries()},
      {"requisitions", requisitionTextEntries()},
      {"settings_roles", settingsRolesTextEntries()},
      {"settings_marketplaces", settingsMarketplacesTextEntries()},
      {"leave", leaveTextEntries()},
      {"settings-payments", settingsPaymentsTextEntries()},
      {"settings_website", settingsWebsiteTextEntries()},
      {"settings_domains", settingsDomainsTextEntries()},
      {"settings_branding", settingsBrandingTextEntries()},
      {"settings_kitchens", settingsKitchensTextEntries()},
      {"settings_outlets", settingsOutletsTextEntries()},
      {"salaries", salaryTextEntries()},
  };
}

// "English: table 'bn' | table 'bn'" for each English text with more than one Bengali text.
QStringList drift(const std::vector<NamedTable> &tables) {
  // The nested std::map keeps English and Bengali keys sorted, so the report is ordered by English
  // text and then by Bengali rendering.
  std::map<QString, std::map<QString, QStringList>> seen; // English → Bengali → tables
  for (const NamedTable &table : tables)
    for (const BilingualText *text : table.entries)
      seen[text->english()][text->bengali()] << QString::fromUtf8(table.name);
  QStringList found;
  for (const auto &[en, renderings] : seen) {
    // One rendering is not drift, even when several tables list it.
    if (renderings.size() < 2) continue;
    QStringList parts;
    for (const auto &[bn, names] : renderings)
      parts << names.join(u',') + QStringLiteral(" '") + bn + u'\'';
    // Each line lists, for each Bengali rendering, the comma-joined tables that use it, as in
    // "Close: printing 'বন্ধ' | ui 'বন্ধ করুন'".
    found << en + QStringLiteral(": ") + parts.join(QStringLiteral(" | "));
  }
  return found;
}

TEST(TextTables, OneEnglishTextHasOneBengaliRendering) {
  const QStringList found = drift(allTables());
  // When drift is found, the failure message prints every drift line, one per row.
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// Two small tables agree on Save and differ on Close, so only Close is reported. printing comes
// first because 'বন্ধ' is a prefix of 'বন্ধ করুন' and so sorts before it.
TEST(TextTables, DriftNamesBothRenderingsAndTheirTables) {
  static constexpr BilingualText kitClose{"Close", "বন্ধ করুন"};
  static constexpr BilingualText kitSave{"Save", "সংরক্ষণ"};
  static constexpr BilingualText featureClose{"Close", "বন্ধ"};
  static constexpr BilingualText featureSave{"Save", "সংরক্ষণ"};
  // The arrays of pointers convert to the span in NamedTable. Static storage keeps them alive
  // while drift reads them.
  static constexpr const BilingualText *kit[] = {&kitClose, &kitSave};
  static constexpr const BilingualText *feature[] = {&featureClose, &featureSave};
  const QStringList found = drift({{"ui", kit}, {"printing", feature}});
  EXPECT_EQ(found, QStringList{QStringLiteral("Close: printing 'বন্ধ' | ui 'বন্ধ করুন'")});
}

// Within each table, no entry has an empty English or Bengali text and no entry pointer appears
// twice. The same text appearing in two different tables is allowed here.
TEST(TextTables, EntriesAreFilledAndListedOnce) {
  for (const NamedTable &table : allTables()) {
    SCOPED_TRACE(table.name);
    std::map<const BilingualText *, int> count;
    for (const BilingualText *text : table.entries) {
      EXPECT_FALSE(text->english().isEmpty());
      EXPECT_FALSE(text->bengali().isEmpty()) << text->en;
      // Pre-increment makes the first sighting read 1; a duplicate reads 2 and fails, naming its
      // English text.
      EXPECT_EQ(++count[text], 1) << text->en;
    }
  }
}

// Pins some kit renderings. If one changed, any feature table still using the old rendering would
// show up as drift.
TEST(TextTables, KitTextsKeepTheirRenderings) {
  EXPECT_EQ(UiText::save.bengali(), QStringLiteral("সংরক্ষণ"));
  EXPECT_EQ(UiText::close.bengali(), QStringLiteral("বন্ধ করুন"));
  EXPECT_EQ(UiText::cancel.bengali(), QStringLiteral("বাতিল"));
  EXPECT_EQ(UiText::saving.english(), QStringLiteral("Saving..."));
}

// Texts that go with a count read in its number in English; Bengali keeps one form.
TEST(TextTables, CountedTextsFollowTheirCount) {
  struct Case {
    BilingualText one;
    BilingualText many;
    int count;
    const char *english;
    const char *bengali;
  };
  // Each pair is tried at counts 1 and 2. English switches between the singular and the plural
  // text, while Bengali reads the same apart from the number.
  const Case cases[] = {
      {MenuText::itemMoved, MenuText::itemsMoved, 1, "1 item moved to \"Sweets\"",
       "1 টি আইটেম \"Sweets\"-এ সরানো হয়েছে"},
      {MenuText::itemMoved, MenuText::itemsMoved, 2, "2 items moved to \"Sweets\"",
       "2 টি আইটেম \"Sweets\"-এ সরানো হয়েছে"},
      {MenuItemText::comboUpdated, MenuItemText::combosUpdated, 1, " — 1 combo updated",
       " — 1 টি কম্বো আপডেট হয়েছে"},
      {MenuItemText::comboUpdated, MenuItemText::combosUpdated, 2, " — 2 combos updated",
       " — 2 টি কম্বো আপডেট হয়েছে"},
      {InventoryText::itemLowOnStock, InventoryText::itemsLowOnStock, 1, "item low on stock",
       "টি আইটেমের স্টক কম"},
      {InventoryText::itemLowOnStock, InventoryText::itemsLowOnStock, 2, "items low on stock",
       "টি আইটেমের স্টক কম"},
      {OutletCashText::onePayoutRecorded, OutletCashText::payoutsRecorded, 1, "1 payout recorded",
       "1টি পেআউট রেকর্ড হয়েছে"},
      {OutletCashText::onePayoutRecorded, OutletCashText::payoutsRecorded, 2, "2 payouts recorded",
       "2টি পেআউট রেকর্ড হয়েছে"},
      {OrdersText::sentToKitchenPrinter, OrdersText::sentToKitchenPrinters, 1,
       "Sent to 1 kitchen printer", "1টি কিচেন প্রিন্টারে পাঠানো হয়েছে"},
      {OrdersText::sentToKitchenPrinter, OrdersText::sentToKitchenPrinters, 2,
       "Sent to 2 kitchen printers", "2টি কিচেন প্রিন্টারে পাঠানো হয়েছে"},
      {OrdersText::editedTime, OrdersText::editedTimes, 1, "Edited 1 time", "1 বার সম্পাদিত"},
      {OrdersText::editedTime, OrdersText::editedTimes, 2, "Edited 2 times", "2 বার সম্পাদিত"},
  };
  for (const Case &c : cases) {
    // pluralOf takes the count as a double and picks one of the two texts: a count of 1 selects
    // the singular here, a count of 2 the plural.
    const BilingualText shown = pluralOf(double(c.count), c.one, c.many);
    // The moved-to text takes the name as its second argument; the others have one or none.
    const auto filled = [&](const QString &text) {
      // %1 is filled only when present, because the stock texts carry no placeholder. In the moved
      // text, %1 takes the count and %2 the name "Sweets".
      QString out = text.contains(QStringLiteral("%1")) ? text.arg(c.count) : text;
      return out.contains(QStringLiteral("%2")) ? out.arg(QStringLiteral("Sweets")) : out;
    };
    // The singular's English text labels a failing case.
    EXPECT_EQ(filled(shown.english()), QString::fromUtf8(c.english)) << c.one.en;
    EXPECT_EQ(filled(shown.bengali()), QString::fromUtf8(c.bengali)) << c.one.en;
  }
}

} // namespace
} // namespace kordal
