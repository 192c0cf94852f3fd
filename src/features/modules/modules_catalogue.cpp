/*
 * Holds the fixed module catalogue and the rules around it: a static table of sections, a static
 * list of groups and a list of module entries, each created on first use and never changed
 * afterwards. Visibility is decided per session by isModuleVisible, and both visibleModules and
 * openModule filter the catalogue through it. Screens are looked up by key in a process-wide
 * registry that features fill through registerModuleScreen. moduleRoute prefers a registered
 * screen and otherwise builds the generic detail screen, and openModule pushes that page on the
 * enclosing Navigator.
 */
#include "features/modules/modules_catalogue.h"

#include "app_state/app_state.h"
#include "features/modules/modules_detail_screen.h"
#include "ui/ui_navigator.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace kordal {

namespace {

// Pairs a section with its English and Bangla labels; the labels are string literals with static
// storage, so the pointers stay valid for the whole run.
struct SectionText {
  ModuleSection section;
  const char *label;
  const char *labelBn;
};

// The row order here is the order allModuleSections reports, so reordering rows reorders the
// sidebar sections; each section should appear once, since sectionText returns the first match.
const SectionText sectionTexts[] = {
    {ModuleSection::operations, "OPERATIONS", "অপারেশন"},
    {ModuleSection::menuAndBranches, "MENU & BRANCHES", "মেনু ও ব্রাঞ্চ"},
    {ModuleSection::guests, "GUESTS", "অতিথি"},
    {ModuleSection::staff, "STAFF", "স্টাফ"},
    {ModuleSection::backOffice, "BACK OFFICE", "ব্যাক অফিস"},
    {ModuleSection::marketing, "MARKETING", "মার্কেটিং"},
    {ModuleSection::system, "SYSTEM", "সিস্টেম"},
};

// Linear search over the rows; a section missing from the table falls back to the first row, so
// its label would read OPERATIONS instead of failing.
const SectionText &sectionText(ModuleSection section) {
  for (const SectionText &text : sectionTexts)
    if (text.section == section) return text;
  return sectionTexts[0];
}

// Shared pictograms: Display and Menu display / TV, Deliveries and Rider desk, and the two
// groups with their namesake modules.
constexpr KitIcon displayIcon = KitIcon::trendingUp;
constexpr KitIcon deliveryIcon = KitIcon::chevronRight;
constexpr KitIcon inventoryIcon = KitIcon::inventory;
constexpr KitIcon expensesIcon = KitIcon::payments;

// Requires id to name a group in allModuleGroups, because the result of moduleGroupById is
// dereferenced directly.
ModuleGroup group(const char *id) { return *moduleGroupById(QString::fromUtf8(id)); }

// Builds one catalogue entry from UTF-8 literals, decoding each to QString; a null groupId leaves
// the group empty, so the entry sits directly under its section. riderOnly and visibleWhen keep
// their defaults here, and the caller sets them on the returned value where needed.
KordalModule entry(const char *id, const char *title, const char *titleBn,
                   std::optional<QString> permission, const char *endpoint, ModuleKind kind,
                   ModuleSection section, const char *groupId, KitIcon icon,
                   const char *description, const char *descriptionBn) {
  KordalModule module;
  module.id = QString::fromUtf8(id);
  module.title = QString::fromUtf8(title);
  module.titleBn = QString::fromUtf8(titleBn);
  module.permission = std::move(permission);
  module.endpoint = QString::fromUtf8(endpoint);
  module.kind = kind;
  module.section = section;
  if (groupId) module.group = group(groupId);
  module.icon = icon;
  module.description = QString::fromUtf8(description);
  module.descriptionBn = QString::fromUtf8(descriptionBn);
  return module;
}

// Wraps a permission name in an engaged optional, which makes isModuleVisible test it against the
// session; the disengaged none in buildCatalogue marks entries that need no permission.
std::optional<QString> perm(const char *permission) { return QString::fromUtf8(permission); }

// Appends entries in catalogue order, which the sidebar, modules screen and search keep. Ids must
// stay unique, because findModule and openModule take the first entry with an id and the screen
// registry is keyed by id. Several entries share an endpoint; for example, waiter and menu-board
// both read /api/tenant/pos/menu.
QList<KordalModule> buildCatalogue() {
  using K = ModuleKind;
  using S = ModuleSection;
  // A disengaged optional, passed for entries that need no permission.
  const std::optional<QString> none;
  QList<KordalModule> m;
  m << entry("waiter", "Waiter", "ওয়েটার", perm("orders.create"), "/api/tenant/pos/menu", K::list,
             S::operations, nullptr, KitIcon::storefront,
             "Table-first ordering for floor staff, sent to the kitchen unpaid",
             "টেবিল ধরে অর্ডার, বিল ছাড়াই রান্নাঘরে পাঠান");
  m << entry("kds", "KDS", "কেডিএস", perm("orders.view"), "/api/tenant/kds/orders", K::list,
             S::operations, nullptr, KitIcon::receipt,
             "Kitchen display: new and preparing tickets, live",
             "রান্নাঘরের ডিসপ্লে: নতুন ও চলমান টিকিট");
  m << entry("cds", "Display", "ডিসপ্লে", perm("orders.view"), "/api/tenant/cds/orders", K::list,
             S::operations, nullptr, displayIcon,
             "Customer display: now preparing and ready to collect",
             "কাস্টমার ডিসপ্লে: তৈরি হচ্ছে ও প্রস্তুত");
  m << entry("deliveries", "Deliveries", "ডেলিভারি", perm("orders.edit"), "/api/tenant/orders",
             K::list, S::operations, nullptr, deliveryIcon,
             "Assign riders and follow every delivery to the door",
             "রাইডার নির্ধারণ ও ডেলিভারির অবস্থা অনুসরণ");
  m << entry("menu-categories", "Menu categories", "মেনু ক্যাটাগরি", perm("categories.view"),
             "/api/tenant/categories", K::list, S::menuAndBranches, "menu-management",
             KitIcon::search, "Group items, set order and visibility",
             "আইটেম সাজান, ক্রম ও দৃশ্যমানতা ঠিক করুন");
  m << entry("menu", "Menu", "মেনু", perm("menu-items.view"), "/api/tenant/menu-items", K::list,
             S::menuAndBranches, "menu-management", KitIcon::receipt,
             "Categories, items, variations & addons", "ক্যাটাগরি, আইটেম, ভ্যারিয়েশন ও অ্যাডঅন");
  m << entry("addons", "Addons", "অ্যাডন", perm("menu-items.create"), "/api/tenant/addons", K::list,
             S::menuAndBranches, "menu-management", KitIcon::add,
             "Extras customers can attach to menu items", "মেনু আইটেমে যুক্ত করার মতো এক্সট্রা");
  m << entry("coupons", "Coupons", "কুপন", perm("coupons.view"), "/api/tenant/coupons", K::list,
             S::menuAndBranches, "menu-management", KitIcon::payments,
             "Promo codes with limits, minimums and date windows",
             "সীমা, ন্যূনতম অর্ডার ও মেয়াদসহ প্রোমো কোড");
  m << entry("discount-campaigns", "Discount campaigns", "ডিসকাউন্ট ক্যাম্পেইন", perm("settings.view"),
             "/api/tenant/discount-campaigns", K::list, S::menuAndBranches, "menu-management",
             KitIcon::trendingUp, "Scheduled percentage discounts by item or category",
             "আইটেম বা ক্যাটাগরি অনুযায়ী সময়সূচিভিত্তিক ছাড়");
  m << entry("menu-board", "Menu display / TV", "মেনু ডিসপ্লে (টিভি)", perm("menu-items.view"),
             "/api/tenant/pos/menu", K::list, S::menuAndBranches, "menu-management", displayIcon,
             "Fullscreen menu board driven by the cached POS menu",
             "ক্যাশ করা পিওএস মেনু দিয়ে ফুলস্ক্রিন মেনু বোর্ড");
  m << entry("branches", "Branches", "শাখা", perm("branches.view"), "/api/tenant/branches", K::list,
             S::menuAndBranches, "branch-management", KitIcon::storefront,
             "Outlets, their addresses and the main branch", "আউটলেট, ঠিকানা ও প্রধান শাখা");
  m << entry("floors", "Floors", "তলা", perm("tables.view"), "/api/tenant/floors", K::list,
             S::menuAndBranches, "branch-management", KitIcon::inventory,
             "Floors and the tables on each", "তলা ও প্রতিটির টেবিল");
  m << entry("tables", "Tables", "টেবিল", perm("tables.view"), "/api/tenant/tables", K::list,
             S::menuAndBranches, "branch-management", KitIcon::check, "Floors, visual board and QR",
             "ফ্লোর, ভিজ্যুয়াল বোর্ড ও QR");
  m << entry("customers", "Customers", "কাস্টমার", perm("customers.view"), "/api/tenant/customers",
             K::list, S::guests, nullptr, KitIcon::people, "Directory, dues and loyalty",
             "তালিকা, বকেয়া ও লয়্যালটি");
  m << entry("feedback", "Feedback", "ফিডব্যাক", perm("customers.view"), "/api/tenant/feedback",
             K::list, S::guests, nullptr, KitIcon::infoOutline,
             "Ratings and comments guests left on their orders", "অর্ডারে অতিথিদের রেটিং ও মন্তব্য");
  m << entry("reservations", "Reservations", "রিজার্ভেশন", perm("reservations.view"),
             "/api/tenant/reservations", K::list, S::guests, nullptr, KitIcon::lock,
             "Table bookings and guest history", "টেবিল বুকিং ও অতিথির তথ্য");
  m << entry("attendance", "My attendance", "আমার হাজিরা", none, "/api/tenant/attendance/me",
             K::attendance, S::staff, nullptr, KitIcon::check,
             "Check-in, overtime & monthly summary", "চেক-ইন, ওভারটাইম ও মাসিক হিসাব");
  m << entry("my-leave", "My leave", "আমার ছুটি", none, "/api/tenant/leaves/me", K::list, S::staff,
             nullptr, KitIcon::arrowBack, "Apply for leave and follow the decision",
             "ছুটির আবেদন ও সিদ্ধান্ত অনুসরণ");
  // Held in a variable because entry has no parameter for riderOnly; once riderOnly is set,
  // isModuleVisible hides the entry from any session that is not a rider, before any other rule
  // runs.
  KordalModule rider =
      entry("rider", "Rider desk", "রাইডার ডেস্ক", none, "/api/tenant/rider/orders?scope=active",
            K::rider, S::staff, nullptr, deliveryIcon, "My deliveries, pickup and delivery updates",
            "আমার ডেলিভারি, পিকআপ ও আপডেট");
  rider.riderOnly = true;
  m << rider;
  m << entry("employees", "Staff", "স্টাফ", perm("employees.view"), "/api/tenant/employees", K::list,
             S::staff, "team", KitIcon::people, "People, roles, shifts and pay",
             "কর্মী, রোল, শিফট ও বেতন");
  m << entry("attendance-admin", "Attendance", "হাজিরা", perm("attendance.view"),
             "/api/tenant/attendance", K::list, S::staff, "team", KitIcon::check,
             "Everyone's check-ins, overtime and monthly summary",
             "সবার চেক-ইন, ওভারটাইম ও মাসিক হিসাব");
  m << entry("leave", "Leave", "ছুটি", perm("leaves.view"), "/api/tenant/leave-applications",
             K::list, S::staff, "team", KitIcon::arrowBack,
             "Leave types and applications awaiting a decision",
             "ছুটির ধরন ও সিদ্ধান্তের অপেক্ষায় থাকা আবেদন");
  m << entry("salaries", "Payroll", "পেরোল", perm("salaries.view"), "/api/tenant/salaries", K::list,
             S::staff, "team", KitIcon::payments,
             "Monthly salaries, allowances, deductions and payment",
             "মাসিক বেতন, ভাতা, কর্তন ও পরিশোধ");
  m << entry("inventory-categories", "Inventory categories", "ইনভেন্টরি ক্যাটাগরি",
             perm("inventory.view"), "/api/tenant/inventory-categories", K::list, S::backOffice,
             "inventory", KitIcon::search, "Group stock items", "স্টক আইটেম গুছিয়ে রাখুন");
  m << entry("inventory", "Inventory", "ইনভেন্টরি", perm("inventory.view"),
             "/api/tenant/inventory-items", K::list, S::backOffice, "inventory", inventoryIcon,
             "Stock, recipe, PO, production & wastage", "স্টক, রেসিপি, পিও, প্রোডাকশন ও অপচয়");
  m << entry("productions", "Production", "প্রোডাকশন", perm("inventory.view"),
             "/api/tenant/productions", K::list, S::backOffice, "inventory", KitIcon::add,
             "Turn ingredients into prepared stock", "উপকরণ থেকে তৈরি পণ্য");
  m << entry("wastages", "Wastage", "অপচয়", perm("inventory.view"), "/api/tenant/wastages", K::list,
             S::backOffice, "inventory", KitIcon::warningAmber, "Record spoiled and lost stock",
             "নষ্ট ও হারানো স্টক লিখুন");
  m << entry("suppliers", "Suppliers", "সরবরাহকারী", perm("suppliers.view"),
             "/api/tenant/suppliers", K::list, S::backOffice, "inventory", KitIcon::storefront,
             "Vendors, contacts and dues", "ভেন্ডর, যোগাযোগ ও বকেয়া");
  m << entry("requisitions", "Requisitions", "রিকুইজিশন", perm("requisitions.view"),
             "/api/tenant/requisitions", K::list, S::backOffice, "inventory", KitIcon::receipt,
             "Stock requests and approvals", "স্টক চাহিদা ও অনুমোদন");
  m << entry("purchase-orders", "Purchase orders", "পারচেজ অর্ডার", perm("purchase-orders.view"),
             "/api/tenant/purchase-orders", K::list, S::backOffice, "inventory", KitIcon::payments,
             "Order stock, receive and record payments", "স্টক অর্ডার, গ্রহণ ও পেমেন্ট");
  m << entry("expense-categories", "Expense categories", "খরচের ক্যাটাগরি", perm("expenses.view"),
             "/api/tenant/expense-categories", K::list, S::backOffice, "expense-management",
             KitIcon::search, "Group expenses for reporting", "রিপোর্টের জন্য খরচ গুছিয়ে রাখুন");
  m << entry("expenses", "Expenses", "খরচ", perm("expenses.view"), "/api/tenant/expenses", K::list,
             S::backOffice, "expense-management", expensesIcon,
             "Categories, receipts and approvals", "ক্যাটাগরি, রসিদ ও অনুমোদন");
  m << entry("reports", "Reports", "রিপোর্ট", perm("reports.view"), "/api/tenant/reports/sales",
             K::list, S::backOffice, nullptr, KitIcon::trendingUp,
             "All 14 reports: sales, stock, purchase, profit and day close",
             "১৪টি রিপোর্ট: বিক্রয়, স্টক, ক্রয়, লাভ ও দিন শেষের হিসাব");
  m << entry("branding", "Branding", "ব্র্যান্ডিং", perm("settings.view"), "/api/tenant/settings/all",
             K::list, S::marketing, nullptr, KitIcon::storefront,
             "Website, Google, Facebook and maps", "ওয়েবসাইট, Google, Facebook ও ম্যাপ");
  m << entry("support", "Support", "সাপোর্ট", none, "/api/tenant/support/tickets", K::list,
             S::system, nullptr, KitIcon::infoOutline, "Raise a ticket and follow the reply",
             "টিকিট খুলুন ও উত্তর দেখুন");
  m << entry("profile", "My profile", "আমার প্রোফাইল", none, "/api/tenant/profile", K::list,
             S::system, nullptr, KitIcon::people, "Your name, contact details and password",
             "আপনার নাম, যোগাযোগ ও পাসওয়ার্ড");
  // Its visibleWhen replaces the settings.view test, so the permission stored here does not decide
  // visibility; canSetUpPrinters also admits holders of orders.view and chefs.
  KordalModule printers =
      entry("printer-settings", "Printers", "প্রিন্টার", perm("settings.view"),
            "/api/tenant/printer-settings", K::list, S::system, nullptr, KitIcon::receipt,
            "Receipt, label and kitchen printers on this device, and test prints",
            "এই ডিভাইসের রিসিট, লেবেল ও কিচেন প্রিন্টার, এবং টেস্ট প্রিন্ট");
  printers.visibleWhen = [](const AppState &state) { return canSetUpPrinters(state); };
  m << printers;
  m << entry("settings", "Settings", "সেটিংস", perm("settings.view"), "/api/tenant/settings/all",
             K::summary, S::system, nullptr, KitIcon::lock, "VAT, payment, printers and access",
             "ভ্যাট, পেমেন্ট, প্রিন্টার ও অ্যাক্সেস");
  return m;
}

// A function-local static, so the hash exists on first use whichever translation unit registers
// first, and it lives until program exit.
QHash<QString, ModuleScreenBuilder> &registry() {
  static QHash<QString, ModuleScreenBuilder> builders;
  return builders;
}

} // namespace

// Built once from sectionTexts, so its order is that table's row order.
const QList<ModuleSection> &allModuleSections() {
  static const QList<ModuleSection> sections = [] {
    QList<ModuleSection> out;
    for (const SectionText &text : sectionTexts) out << text.section;
    return out;
  }();
  return sections;
}

QString moduleSectionLabel(ModuleSection section) {
  return QString::fromUtf8(sectionText(section).label);
}

QString moduleSectionLabelBn(ModuleSection section) {
  return QString::fromUtf8(sectionText(section).labelBn);
}

// Both labels go to the state's bilingual, which picks the text for the state's language; groups,
// titles and descriptions below follow the same pattern.
QString moduleSectionTitle(ModuleSection section, const AppState &state) {
  return state.bilingual(moduleSectionLabel(section), moduleSectionLabelBn(section));
}

// These ids are the ones entry refers to by groupId. buildCatalogue reaches this list through
// moduleGroupById, and both lists are function-local statics, so the groups are ready before the
// modules that copy them.
const QList<ModuleGroup> &allModuleGroups() {
  static const QList<ModuleGroup> groups = {
      {QStringLiteral("menu-management"), QStringLiteral("Menu Management"),
       QStringLiteral("মেনু ব্যবস্থাপনা"), KitIcon::receipt},
      {QStringLiteral("branch-management"), QStringLiteral("Branch Management"),
       QStringLiteral("শাখা ব্যবস্থাপনা"), KitIcon::storefront},
      {QStringLiteral("team"), QStringLiteral("Team"), QStringLiteral("টিম"), KitIcon::people},
      {QStringLiteral("inventory"), QStringLiteral("Inventory"), QStringLiteral("ইনভেন্টরি"),
       inventoryIcon},
      {QStringLiteral("expense-management"), QStringLiteral("Expense Management"),
       QStringLiteral("ব্যয় ব্যবস্থাপনা"), expensesIcon},
  };
  return groups;
}

// Returns a copy of the first group with the id, or nothing; ModuleGroup equality compares ids
// only.
std::optional<ModuleGroup> moduleGroupById(const QString &id) {
  for (const ModuleGroup &group : allModuleGroups())
    if (group.id == id) return group;
  return std::nullopt;
}

QString moduleGroupTitle(const ModuleGroup &group, const AppState &state) {
  return state.bilingual(group.label, group.labelBn);
}

// Built on the first call; later calls return the same list, so raw data taken from its strings
// stays valid for the run, which the detail screen relies on.
const QList<KordalModule> &allModules() {
  static const QList<KordalModule> modules = buildCatalogue();
  return modules;
}

// Searches the whole catalogue and ignores visibility; a caller that must respect the session uses
// visibleModules or isModuleVisible instead.
std::optional<KordalModule> findModule(const QString &id) {
  for (const KordalModule &module : allModules())
    if (module.id == id) return module;
  return std::nullopt;
}

// No session gives false; settings.view or orders.view grants access; otherwise only an effective
// user type of chef does. Example: a chef with neither permission still sees Printers.
bool canSetUpPrinters(const AppState &state) {
  const auto &session = state.sessionHandle();
  if (!session) return false;
  if (session->can(QStringLiteral("settings.view"))) return true;
  if (session->can(QStringLiteral("orders.view"))) return true;
  return session->effectiveUserType() == QStringLiteral("chef");
}

// Rules run in this order: riderOnly first, so a rider entry stays hidden from non-riders even
// though it needs no permission; then visibleWhen, which decides alone when set; then an entry
// with no permission is visible even with no session; and only then does the session's permission
// decide. Example: support has no permission, so it shows with no session at all, while employees
// needs a session that can employees.view.
bool isModuleVisible(const AppState &state, const KordalModule &module) {
  const auto &session = state.sessionHandle();
  if (module.riderOnly && (!session || !session->isRider())) return false;
  if (module.visibleWhen) return module.visibleWhen(state);
  if (!module.permission) return true;
  if (!session) return false;
  return session->can(*module.permission);
}

// Copies each visible entry in catalogue order; the list is rebuilt on every call, so it follows
// the current session.
QList<KordalModule> visibleModules(const AppState &state) {
  QList<KordalModule> out;
  for (const KordalModule &module : allModules())
    if (isModuleVisible(state, module)) out << module;
  return out;
}

QString moduleTitle(const KordalModule &module, const AppState &state) {
  return state.bilingual(module.title, module.titleBn);
}

QString moduleDescription(const KordalModule &module, const AppState &state) {
  return state.bilingual(module.description, module.descriptionBn);
}

// An empty builder removes the key instead of being stored, so the registry never holds an
// uncallable builder; a second registration under the same key replaces the first.
void registerModuleScreen(const QString &key, ModuleScreenBuilder builder) {
  if (builder)
    registry().insert(key, std::move(builder));
  else
    registry().remove(key);
}

bool hasModuleScreen(const QString &key) { return registry().contains(key); }

// Returns null both for an unknown key and when the builder itself returns null; moduleRoute
// treats the two cases alike.
QWidget *buildModuleScreen(const QString &key, AppState &state) {
  const auto it = registry().constFind(key);
  if (it == registry().constEnd()) return nullptr;
  // A copy: the builder may register screens itself.
  const ModuleScreenBuilder builder = it.value();
  // Calling the copy keeps the call valid even if a registration inside the builder inserts into
  // the hash and rehashes it, which would invalidate the iterator.
  return builder(state);
}

// A screen registered under the module id wins. Otherwise, including when that builder returns
// null, a generic ModuleDetailScreen is created for the entry with no parent, for the caller to
// hand to a Navigator.
QWidget *moduleRoute(AppState &state, const KordalModule &module) {
  if (QWidget *own = buildModuleScreen(module.id, state)) return own;
  return new detail::ModuleDetailScreen(state, module);
}

// id is taken by value so it lives in the coroutine frame across the suspension.
QCoro::Task<> openModule(QWidget *context, AppState &state, QString id) {
  std::optional<KordalModule> found;
  // Searches visibleModules rather than findModule, so an id the session may not see opens
  // nothing, just like an unknown id.
  for (const KordalModule &module : visibleModules(state))
    if (module.id == id) {
      found = module;
      break;
    }
  if (!found) co_return;
  // context may be the Navigator itself; otherwise the Navigator that encloses it is looked up.
  QPointer<Navigator> navigator = qobject_cast<Navigator *>(context);
  if (!navigator) navigator = Navigator::of(context);
  if (!navigator) co_return;
  // The page is built only after a Navigator is found, so nothing is created when there is nowhere
  // to push it.
  QWidget *page = moduleRoute(state, *found);
  // Waits for the pushed page to complete and ignores its result, so openModule finishes when the
  // page is closed.
  auto result = co_await navigator->push(page);
  (void)result;
}

} // namespace kordal
