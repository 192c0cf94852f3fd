// The app's screen registry: the module page's "Build the menu" finds the authoring page.
#include "app/app_screens.h"

#include "app_startup_fixture.h"
#include "features/branches/floors_screen.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_items_screen.h"
#include "features/modules/modules_catalogue.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports_index_screen.h"
#include "features/settings/settings_branding_screen.h"
#include "features/settings/settings_index.h"
#include "shell/shell_page_registry.h"

#include <QMap>

#include <algorithm>
#include <memory>

namespace kordal {
namespace {

// Pages read the preferences as they open; the app loads them at start-up before any page.
class AppScreensTest : public StartupTest {
protected:
  void build() {
    StartupTest::build();
    state->setPreferences(slot->load());
  }
};

TEST_F(AppScreensTest, MenuAuthoringIsRegisteredUnderItsKey) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(menuAuthoringScreenKey));
  std::unique_ptr<QWidget> page(buildModuleScreen(menuAuthoringScreenKey, *state));
  auto *authoring = qobject_cast<MenuAuthoringScreen *>(page.get());
  ASSERT_NE(authoring, nullptr);
}

TEST_F(AppScreensTest, FloorsIsRegistered) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("floors")));
  std::unique_ptr<QWidget> page(buildModuleScreen(QStringLiteral("floors"), *state));
  EXPECT_NE(qobject_cast<FloorsScreen *>(page.get()), nullptr);
}

TEST_F(AppScreensTest, TheMenuModuleOpensTheItemsPage) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("menu")));
  std::unique_ptr<QWidget> page(buildModuleScreen(QStringLiteral("menu"), *state));
  EXPECT_NE(qobject_cast<MenuItemsScreen *>(page.get()), nullptr);
}

TEST_F(AppScreensTest, ReportsOpenFromTheModuleTheSidebarAndTheSearch) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("reports")));
  std::unique_ptr<QWidget> list(buildModuleScreen(QStringLiteral("reports"), *state));
  EXPECT_NE(qobject_cast<ReportsIndexScreen *>(list.get()), nullptr);
  std::unique_ptr<QWidget> page(
      shellReportRoute(*state, NavReport{QStringLiteral("customer-dues"), {}, {}}));
  auto *report = qobject_cast<ReportScreen *>(page.get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->report().id, QStringLiteral("customer-dues"));
  EXPECT_EQ(shellReportRoute(*state, NavReport{QStringLiteral("nope"), {}, {}}), nullptr);
  // Signed out, the sidebar lists no reports.
  EXPECT_TRUE(shellVisibleReports(*state).isEmpty());
}

// Every settings entry opens its own page, none a stand-in.
TEST_F(AppScreensTest, EverySettingsEntryOpensItsPage) {
  build();
  registerAppScreens();
  const QMap<QString, const char *> pages{
      {QStringLiteral("general"), "kordal::GeneralSettingsScreen"},
      {QStringLiteral("website"), "kordal::WebsiteSettingsScreen"},
      {QStringLiteral("domains"), "kordal::DomainsScreen"},
      {QStringLiteral("vat"), "kordal::VatSettingsScreen"},
      {QStringLiteral("loyalty"), "kordal::LoyaltySettingsScreen"},
      {QStringLiteral("cogs"), "kordal::CogsSettingsScreen"},
      {QStringLiteral("payment-methods"), "kordal::PaymentMethodsScreen"},
      {QStringLiteral("payment-transactions"), "kordal::PaymentTransactionsScreen"},
      {QStringLiteral("payment-gateways"), "kordal::PaymentGatewaysScreen"},
      {QStringLiteral("printer"), "kordal::PrinterSetupScreen"},
      {QStringLiteral("kitchens"), "kordal::KitchensScreen"},
      {QStringLiteral("outlets"), "kordal::OutletsScreen"},
      {QStringLiteral("roles"), "kordal::RolesScreen"},
      {QStringLiteral("marketplaces"), "kordal::MarketplacesScreen"},
      {QStringLiteral("api-access"), "kordal::ApiAccessScreen"},
      {QStringLiteral("branding"), "kordal::BrandingSettingsScreen"},
  };
  QStringList ids;
  for (const SettingsEntry &entry : settingsEntries()) {
    ids << entry.id;
    std::unique_ptr<QWidget> page(entry.route(*state));
    ASSERT_NE(page, nullptr) << entry.id.toStdString();
    EXPECT_TRUE(page->inherits(pages.value(entry.id, "none"))) << entry.id.toStdString();
    page.reset();
    settleEvents(2);
  }
  QStringList expected = pages.keys();
  std::sort(expected.begin(), expected.end());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, expected);
}

TEST_F(AppScreensTest, TheBrandingModuleAndSettingsEntryOpenThePlaybook) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("branding")));
  std::unique_ptr<QWidget> module(buildModuleScreen(QStringLiteral("branding"), *state));
  EXPECT_NE(qobject_cast<BrandingSettingsScreen *>(module.get()), nullptr);
  bool listed = false;
  for (const SettingsEntry &entry : settingsEntries()) {
    if (entry.id != QLatin1String("branding")) continue;
    listed = true;
    std::unique_ptr<QWidget> page(entry.route(*state));
    EXPECT_NE(qobject_cast<BrandingSettingsScreen *>(page.get()), nullptr);
  }
  EXPECT_TRUE(listed);
  module.reset();
  settleEvents(5);
}

} // namespace
} // namespace kordal
