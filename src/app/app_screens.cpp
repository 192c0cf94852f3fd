/*
 * Links the feature screens into the app. registerAppScreens hands the shell, the module catalogue
 * and the settings routes one factory per screen, and appRootScreens gives the login screen and
 * the operations shell as the two factories at the window's root. Module screens are keyed by
 * strings, settings screens by settings ids and the fixed shell parts by ShellPart values. Reports
 * and settings also get functions that list the entries visible for a given state; for reports
 * there is also one that builds a report's route from its id. The registrations store only lambdas
 * and function pointers, and none of them captures a state.
 */
#include "app/app_screens.h"

#include "features/about/about_screen.h"
#include "features/auth/auth_login_screen.h"
#include "features/branches/branches_screen.h"
#include "features/branches/floors_screen.h"
#include "features/calculator/calculator_panel.h"
#include "features/customers/customers_screen.h"
#include "features/deliveries/deliveries_screen.h"
#include "features/inventory/inventory_catalog_screens.h"
#include "features/inventory/inventory_items_screen.h"
#include "features/inventory/stock_documents_screen.h"
#include "features/kds/kds_cds_screen.h"
#include "features/kds/kds_screen.h"
#include "features/menu/menu_addons_screen.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_categories_screen.h"
#include "features/menu/menu_items_screen.h"
#include "features/modules/modules_catalogue.h"
#include "features/modules/modules_screen.h"
#include "features/notifications/notifications_screen.h"
#include "features/orders/orders_detail_screen.h"
#include "features/orders/orders_screen.h"
#include "features/pos/pos_order_edit_page.h"
#include "features/pos/pos_screen.h"
#include "features/printing_ui/printing_setup_screen.h"
#include "features/profile/profile_screen.h"
#include "features/reservations/reservations_screen.h"
#include "features/support/support_screen.h"
#include "features/tables/tables_screen.h"
#include "features/update/update_banner.h"
#include "shell/exit_guard.h"
#include "shell/operations_shell.h"
#include "shell/shell_page_registry.h"
#include "ui/ui_navigator.h"
// waiter and menu board
#include "features/coupons/coupons_screen.h"
#include "features/discounts/discounts_screen.h"
#include "features/feedback/feedback_screen.h"
#include "features/menu_board/menu_board_screen.h"
#include "features/waiter/waiter_screen.h"
// dashboard
#include "features/dashboard/dashboard.h"
// reports
#include "features/reports/report_icons.h"
#include "features/reports/reports.h"
#include "features/reports/reports_index_screen.h"
// settings
#include "features/expenses/expense_categories_screen.h"
#include "features/settings/settings_api_access_screen.h"
#include "features/settings/settings_cogs_screen.h"
#include "features/settings/settings_domains_screen.h"
#include "features/settings/settings_gateways_screen.h"
#include "features/settings/settings_general_screen.h"
#include "features/settings/settings_index.h"
#include "features/settings/settings_kitchens_screen.h"
#include "features/settings/settings_loyalty_screen.h"
#include "features/settings/settings_outlets_screen.h"
#include "features/settings/settings_payment_methods_screen.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_vat_screen.h"

#include "features/settings/settings_branding_screen.h"
#include "features/settings/settings_marketplaces_screen.h"
#include "features/settings/settings_roles_screen.h"
#include "features/settings/settings_website_screen.h"
// staff
#include "features/staff/attendance_screen.h"
#include "features/staff/employees_screen.h"
#include "features/staff/leave_screen.h"
#include "features/staff/my_leave_screen.h"
#include "features/staff/salaries_screen.h"
// expenses
#include "features/expenses/expenses_screen.h"

#include "features/inventory/purchase_orders_screen.h"
#include "features/inventory/requisitions_screen.h"

namespace kordal {

// Nothing is built here: each registration stores a factory, and a screen is created only when its
// factory is called with the app's state. Each lambda returns a new widget with no parent, so
// whoever calls the factory must place or delete it.
void registerAppScreens() {
  // Shell parts are keyed by ShellPart values, module screens by string keys, and settings screens
  // by the ids given to registerSettingsRoute.
  registerShellPart(ShellPart::orders,
                    [](AppState &state) -> QWidget * { return new OrdersScreen(state); });
  setOrderEditRoute(&editOrderRoute);
  // This factory also takes the order id, so each call builds a detail screen for that one order.
  registerOrderDetailPage([](AppState &state, qint64 orderId) -> QWidget * {
    return new OrderDetailScreen(state, orderId);
  });
  registerShellPart(ShellPart::pos,
                    [](AppState &state) -> QWidget * { return new PosScreen(state); });
  registerShellPart(ShellPart::alerts,
                    [](AppState &state) -> QWidget * { return new NotificationsScreen(state); });
  registerShellPart(ShellPart::more,
                    [](AppState &state) -> QWidget * { return new ModulesScreen(state); });
  registerShellPart(ShellPart::about,
                    [](AppState &state) -> QWidget * { return new AboutScreen(state); });
  // The exit guard, the update banner and the calculator anchor are registered like screens: each
  // is a widget built from the state by its factory.
  registerShellPart(ShellPart::exitGuard,
                    [](AppState &state) -> QWidget * { return new ExitGuard(state); });
  registerShellPart(ShellPart::updateBanner,
                    [](AppState &state) -> QWidget * { return new UpdateBanner(state); });
  registerShellPart(ShellPart::calculatorAnchor,
                    [](AppState &state) -> QWidget * { return new CalculatorAnchor(state); });
  registerModuleScreen(QStringLiteral("profile"),
                       [](AppState &state) -> QWidget * { return new ProfileScreen(state); });
  // Uses PrinterSetupScreen::route directly instead of a lambda. The same function is registered
  // for the settings id "printer", so both entry points build the same screen.
  registerModuleScreen(QStringLiteral("printer-settings"), &PrinterSetupScreen::route);
  // Display boards.
  registerModuleScreen(QStringLiteral("kds"),
                       [](AppState &state) -> QWidget * { return new KdsScreen(state); });
  registerModuleScreen(QStringLiteral("cds"),
                       [](AppState &state) -> QWidget * { return new CdsScreen(state); });
  registerModuleScreen(menuAuthoringScreenKey,
                       [](AppState &state) -> QWidget * { return new MenuAuthoringScreen(state); });
  // Waiter table board and the guests' menu board.
  registerModuleScreen(QStringLiteral("waiter"),
                       [](AppState &state) -> QWidget * { return new WaiterScreen(state); });
  registerModuleScreen(QStringLiteral("menu-board"),
                       [](AppState &state) -> QWidget * { return new MenuBoardScreen(state); });
  // Deliveries for dispatchers and riders.
  registerModuleScreen(QStringLiteral("deliveries"),
                       [](AppState &state) -> QWidget * { return new DeliveriesScreen(state); });
  // Branches.
  registerModuleScreen(QStringLiteral("branches"),
                       [](AppState &state) -> QWidget * { return new BranchesScreen(state); });
  registerModuleScreen(QStringLiteral("floors"),
                       [](AppState &state) -> QWidget * { return new FloorsScreen(state); });
  // Menu items, categories and add-ons.
  registerModuleScreen(QStringLiteral("menu"),
                       [](AppState &state) -> QWidget * { return new MenuItemsScreen(state); });
  registerModuleScreen(QStringLiteral("menu-categories"),
                       [](AppState &state) -> QWidget * { return new CategoriesScreen(state); });
  registerModuleScreen(QStringLiteral("addons"),
                       [](AppState &state) -> QWidget * { return new AddonsScreen(state); });
  // Coupons.
  registerModuleScreen(QStringLiteral("coupons"),
                       [](AppState &state) -> QWidget * { return new CouponsScreen(state); });
  // Table reservations.
  registerModuleScreen(QStringLiteral("reservations"),
                       [](AppState &state) -> QWidget * { return new ReservationsScreen(state); });
  // Customers.
  registerModuleScreen(QStringLiteral("customers"),
                       [](AppState &state) -> QWidget * { return new CustomersScreen(state); });
  // Expense categories.
  registerModuleScreen(QStringLiteral("expense-categories"), [](AppState &state) -> QWidget * {
    return new ExpenseCategoriesScreen(state);
  });
  // Support tickets.
  registerModuleScreen(QStringLiteral("support"),
                       [](AppState &state) -> QWidget * { return new SupportScreen(state); });
  // Page 0: the dashboard.
  registerShellPart(ShellPart::dashboard,
                    [](AppState &state) -> QWidget * { return new DashboardScreen(state); });
  // Tables: the board and list of the floor plan.
  registerModuleScreen(QStringLiteral("tables"),
                       [](AppState &state) -> QWidget * { return new TablesScreen(state); });
  // Inventory catalogs.
  registerModuleScreen(QStringLiteral("inventory-categories"), [](AppState &state) -> QWidget * {
    return new InventoryCategoriesScreen(state);
  });
  registerModuleScreen(QStringLiteral("suppliers"),
                       [](AppState &state) -> QWidget * { return new SuppliersScreen(state); });
  // Stock items and the stock documents.
  registerModuleScreen(QStringLiteral("inventory"), [](AppState &state) -> QWidget * {
    return new InventoryItemsScreen(state);
  });
  registerModuleScreen(QStringLiteral("wastages"),
                       [](AppState &state) -> QWidget * { return new WastagesScreen(state); });
  registerModuleScreen(QStringLiteral("productions"),
                       [](AppState &state) -> QWidget * { return new ProductionsScreen(state); });
  // Reports: the list, and the sidebar's and the search's entries.
  registerModuleScreen(QStringLiteral("reports"),
                       [](AppState &state) -> QWidget * { return new ReportsIndexScreen(state); });
  // The source is a function of the state, so the list is worked out again on each call and
  // follows whatever visibleReports returns then. Each ReportDefinition becomes a NavReport with
  // its id, title and titleBn, and with its icon converted by reportKitIcon.
  setVisibleReportsSource([](const AppState &state) {
    QList<NavReport> reports;
    for (const ReportDefinition *report : visibleReports(state))
      reports << NavReport{report->id, report->title, report->titleBn, reportKitIcon(report->icon)};
    return reports;
  });
  // Looks the report up again by its id rather than keeping a pointer in NavReport. An id that
  // findReport does not know gives nullptr instead of a screen.
  setReportRouteBuilder([](AppState &state, const NavReport &report) -> QWidget * {
    const ReportDefinition *entry = findReport(report.id);
    return entry ? reportRoute(state, *entry) : nullptr;
  });
  // Scheduled discounts.
  registerModuleScreen(QStringLiteral("discount-campaigns"), [](AppState &state) -> QWidget * {
    return new DiscountCampaignsScreen(state);
  });
  // Settings: the index, the search rows and one route per settings screen.
  registerModuleScreen(QStringLiteral("settings"),
                       [](AppState &state) -> QWidget * { return new SettingsIndexScreen(state); });
  // Like the reports source, this is recomputed from the state on each call. Each SettingsEntry's
  // bilingual title is split into its English and Bengali strings, and its id, icon and route are
  // carried over.
  setVisibleSettingsSource([](const AppState &state) {
    QList<NavSettingsEntry> rows;
    for (const SettingsEntry &entry : visibleSettingsEntries(state))
      rows.append(NavSettingsEntry{entry.id, entry.icon, entry.title.english(),
                                   entry.title.bengali(), entry.route});
    return rows;
  });
  // Each settings id maps to a static route function of its screen class. These ids are a separate
  // key space from the module keys, and the printer and branding screens appear under both.
  registerSettingsRoute(QStringLiteral("printer"), &PrinterSetupScreen::route);
  registerSettingsRoute(QStringLiteral("cogs"), &CogsSettingsScreen::route);
  registerSettingsRoute(QStringLiteral("loyalty"), &LoyaltySettingsScreen::route);
  registerSettingsRoute(QStringLiteral("general"), &GeneralSettingsScreen::route);
  registerSettingsRoute(QStringLiteral("vat"), &VatSettingsScreen::route);
  registerSettingsRoute(QStringLiteral("payment-gateways"), &PaymentGatewaysScreen::route);
  registerSettingsRoute(QStringLiteral("roles"), &RolesScreen::route);
  registerSettingsRoute(QStringLiteral("marketplaces"), &MarketplacesScreen::route);
  // Payment methods, transfers between them and their transactions.
  registerSettingsRoute(QStringLiteral("payment-methods"), &PaymentMethodsScreen::route);
  registerSettingsRoute(QStringLiteral("payment-transactions"), &PaymentTransactionsScreen::route);
  registerSettingsRoute(QStringLiteral("website"), &WebsiteSettingsScreen::route);
  registerSettingsRoute(QStringLiteral("domains"), &DomainsScreen::route);
  registerSettingsRoute(QStringLiteral("api-access"), &ApiAccessScreen::route);
  registerSettingsRoute(QStringLiteral("kitchens"), &KitchensScreen::route);
  registerSettingsRoute(QStringLiteral("outlets"), &OutletsScreen::route);
  // Customer feedback.
  registerModuleScreen(QStringLiteral("feedback"),
                       [](AppState &state) -> QWidget * { return new FeedbackScreen(state); });
  // Staff accounts.
  registerModuleScreen(QStringLiteral("employees"),
                       [](AppState &state) -> QWidget * { return new StaffScreen(state); });
  // Expenses.
  registerModuleScreen(QStringLiteral("expenses"),
                       [](AppState &state) -> QWidget * { return new ExpensesScreen(state); });
  // Leave: the managers' page and every user's own.
  registerModuleScreen(QStringLiteral("leave"),
                       [](AppState &state) -> QWidget * { return new LeaveScreen(state); });
  registerModuleScreen(QStringLiteral("my-leave"),
                       [](AppState &state) -> QWidget * { return new MyLeaveScreen(state); });
  // Attendance.
  registerModuleScreen(QStringLiteral("attendance-admin"),
                       [](AppState &state) -> QWidget * { return new AttendanceScreen(state); });
  // Purchase orders.
  registerModuleScreen(QStringLiteral("purchase-orders"), [](AppState &state) -> QWidget * {
    return new PurchaseOrdersScreen(state);
  });
  // Payroll.
  registerModuleScreen(QStringLiteral("salaries"),
                       [](AppState &state) -> QWidget * { return new SalariesScreen(state); });
  // Requisitions.
  registerModuleScreen(QStringLiteral("requisitions"),
                       [](AppState &state) -> QWidget * { return new RequisitionsScreen(state); });
  // Branding playbook: its settings entry and its module.
  registerSettingsRoute(QStringLiteral("branding"), &BrandingSettingsScreen::route);
  // The same route function as the settings id "branding" just above, so the module and the
  // settings entry open the same screen.
  registerModuleScreen(QStringLiteral("branding"), &BrandingSettingsScreen::route);
}

// Unlike the registered screens, both root factories take a parent.
RootScreens appRootScreens() {
  RootScreens screens;
  screens.login = [](AppState &state, QWidget *parent) -> QWidget * {
    return new LoginScreen(state, parent);
  };
  screens.shell = [](AppState &state, QWidget *parent) -> QWidget * {
    // The OperationsShell is created without a parent and handed straight to a Navigator. The
    // Navigator is the widget that gets the parent and is returned.
    return new Navigator(new OperationsShell(state), parent);
  };
  return screens;
}

} // namespace kordal
