#pragma once
// Pieces shared by the fake API's route files and its demo data.

#include "support/fake_api/fake_api.h"

#include <string>
#include <variant>

namespace kordal::fake::detail {

// Lenient readers: numbers or numeric texts; 0 otherwise.
double number(const Json &value);
long long integer(const Json &value);
double roundMoney(double value);

std::string lowered(std::string text);
// A string id, or an integer one as text; empty otherwise.
std::string idText(const Json &value);
// prefix + 40 random hex digits.
std::string newToken(const std::string &prefix);

// The element of a list whose "id" reads as the given integer; null when none.
Json *rowById(Json &rows, long long id);
const Json *rowById(const Json &rows, long long id);
// Next value of the named counter under "counters".
long long nextId(Json &store, const std::string &counter);

// Prices a create body against the menu and stores the new order. Gives the stored order,
// or the 422 answer that refuses it. The branch header is used when the body names none.
std::variant<Json, Reply> createOrder(Json &store, const Json &body,
                                      const std::string &branchHeader,
                                      const std::string &createdAt);
// Adds a payment to a stored order; gives the order, or the answer that refuses it.
std::variant<Json, Reply> recordPayment(Json &store, long long orderId, const Json &body,
                                        const std::string &createdAt);
// A row of the order list: the order without its items and transactions.
Json orderListRow(const Json &order);

void installOrderRoutes(FakeApi &api);
// Google sign-in and profile routes.
void installAuthRoutes(FakeApi &api);
// The app release and its download, and the module routes of the generic module screen.
void installUpdateRoutes(FakeApi &api);
// GET and PUT of the branches' printer settings.
void installPrintingRoutes(FakeApi &api);
// Delete, payments, edit history and the kitchen resend of the orders pages.
void installOrderPageRoutes(FakeApi &api);
// Open bills and order editing: replacing an order's items, mark-paid and update-status.
void installBillRoutes(FakeApi &api);
// Kitchen print devices: registration, the long-poll claim of print jobs and their acks.
void installPrintJobRoutes(FakeApi &api);
// Menu writes: add-ons, categories, menu items and their parts, variations, media uploads.
void installMenuRoutes(FakeApi &api);
// The display boards' lists: the kitchen's active orders and the orders ready to collect.
void installBoardRoutes(FakeApi &api);
// The riders list, rider assignment, and the rider's delivery steps and rejections.
void installDeliveryRoutes(FakeApi &api);
// Branch creates, updates and deletes (fake_api_branches.cpp).
void installBranchRoutes(FakeApi &api);
// Floor creates, updates and deletes; a floor with tables on it is not deleted
// (fake_api_floors.cpp).
void installFloorRoutes(FakeApi &api);
// Coupon reads and writes, and the code check (fake_api_coupons.cpp).
void installCouponRoutes(FakeApi &api);
// Reservation creates, partial updates and deletes (fake_api_reservations.cpp).
void installReservationRoutes(FakeApi &api);
// Customer writes, the CSV import, the dues report and settling dues (fake_api_customers.cpp).
void installCustomerRoutes(FakeApi &api);
// Expense category reads and writes; the list comes as {"data": [...]}, or as a bare list while
// the store's "expenseCategoriesAsList" is true (fake_api_expenses.cpp).
void installExpenseRoutes(FakeApi &api);
// Support tickets, replies and image uploads served under "/storage/" (fake_api_support.cpp).
void installSupportRoutes(FakeApi &api);
// The demo restaurant's support tickets with their threads.
void addDemoSupportTickets(Json &store);

// The dashboard's "byUser": today's orders per creating user ("created_by"), then the orders
// without one.
Json dashboardByUser(const Json &orders, const std::string &today, const Json &store);
// Table creates, partial updates and deletes (fake_api_tables.cpp).
void installTableRoutes(FakeApi &api);
// Inventory categories and suppliers: lists and writes (fake_api_inventory.cpp).
void installInventoryCatalogRoutes(FakeApi &api);
// GET /api/tenant/context: the tenant's subdomain.
void installTenantContextRoutes(FakeApi &api);
// Their demo rows: an inactive one of each and a supplier named like a formula.
void addInventoryDemo(Json &store);
// The server reports by id (fake_api_reports.cpp).
void installReportRoutes(FakeApi &api);
// The fixture body of a report after "sales" (not the outlet reports); null for other ids.
Json reportViewBody(const std::string &id, const RecordedRequest &request, const Json &store);
// Scheduled discount reads, creates, updates that merge, and deletes (fake_api_discounts.cpp).
void installDiscountRoutes(FakeApi &api);
void installSettingsRoutes(FakeApi &api);
// Stock items one by one; wastages and productions with their line records (the header POST's
// id shape is switchable).
void installStockDocumentRoutes(FakeApi &api);
// Their demo rows: documents with lines, one without, a wastage without a reason.
void addStockDocumentDemo(Json &store);
// The reviews with the server's count and average (fake_api_feedback.cpp); the demo answer.
void installFeedbackRoutes(FakeApi &api);
Json demoFeedback();
// VAT rows (the first is the POS menu's "vat") and payment gateways with write-only secrets
// (fake_api_settings_general.cpp).
void installGeneralSettingsRoutes(FakeApi &api);
// Payment methods as an array with ledger balances, transfers and the ledger's list
// (fake_api_settings_payments.cpp).
void installPaymentMethodRoutes(FakeApi &api);
// Purchase orders with their lines and payments, record-payment once per idempotency key, and
// the requisition reads and PUT (fake_api_purchase_orders.cpp); their demo rows.
void installPurchaseOrderRoutes(FakeApi &api);
void addPurchaseOrderDemo(Json &store);
// Kitchen stations (list, add, delete, print status) and the outlet settings.
void installSettingsKitchenRoutes(FakeApi &api);
// Staff accounts: roles, user writes and the password reset (fake_api_staff.cpp).
void installStaffRoutes(FakeApi &api);
// Leave applications and their review, leave types, balances and the own leave routes
// (fake_api_leave.cpp); the demo's types and applications.
void installLeaveRoutes(FakeApi &api);
void addLeaveDemo(Json &store);
// The outlet reports, the payout history, records and deletes, and the opening cash PUT
// (fake_api_outlet_cash.cpp); the day's cash snapshot ("outletCash") of the store for today,
// null when the store has none; its demo rows.
void installOutletCashRoutes(FakeApi &api);
Json outletCashSnapshot(const Json &store, const std::string &today);
void addOutletCashDemo(Json &store);
// Role writes, the permission catalogue, and the marketplaces as a plain array with writes that
// merge (fake_api_settings_roles.cpp); the demo catalogue and the roles' permissions.
void installRolesAndMarketplacesRoutes(FakeApi &api);
void addRolesDemo(Json &store);

// Attendance records: the day summary, the range report and corrections
// (fake_api_attendance.cpp); the demo records of March 2025.
void installAttendanceRoutes(FakeApi &api);
void addAttendanceDemo(Json &store);

// The domains answer and the demo's storefront entries (fake_api_settings_website.cpp).
void installWebsiteSettingsRoutes(FakeApi &api);
void addWebsiteDemo(Json &store);
// Salaries with their writes and the hour-based prefill (fake_api_salaries.cpp); the demo's
// salaries of every status and worked hours.
void installSalaryRoutes(FakeApi &api);
void addSalaryDemo(Json &store);

} // namespace kordal::fake::detail
