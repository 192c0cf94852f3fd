// The shell's pure rules: layout thresholds, the deep-link table, the navigation search's
// scores and ranking, the sidebar's rows and the status texts.

#include "shell/shell_layout.h"
#include "shell/shell_nav_model.h"
#include "shell/shell_pages.h"
#include "shell/shell_status_texts.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Each test passes fixed inputs to a free shell function and compares the result with literal
// expectations, so the tests share no state and can run in any order. Table-driven tests loop over
// an array of cases and stream the input after each expectation, so a failure names the case that
// broke. The module, pages and labels helpers build navigation fixtures and reduce search hits to
// their labels in order. The search, sidebar and status tests also check Bengali output alongside
// English.
struct LayoutCase {
  double width;
  double height;
  ShellLayoutKind kind;
  bool shortWindow;
  bool railExtended;
};

TEST(ShellLayout, ThresholdsByWidthAndHeight) {
  // The cases sit on each boundary: width 599 is compact, 600 to 1199 is medium, and 1200 is
  // large. Height below 780 marks a short window (779.9 is short, 780 is not). The rail is
  // extended only for a medium layout that is at least 840 wide and not short, so 840x779.9 keeps
  // it folded.
  const LayoutCase cases[] = {
      {599, 900, ShellLayoutKind::compact, false, false},
      {600, 900, ShellLayoutKind::medium, false, false},
      {839, 900, ShellLayoutKind::medium, false, false},
      {840, 900, ShellLayoutKind::medium, false, true},
      {840, 779.9, ShellLayoutKind::medium, true, false},
      {840, 780, ShellLayoutKind::medium, false, true},
      {1199, 900, ShellLayoutKind::medium, false, true},
      {1200, 900, ShellLayoutKind::large, false, false},
      {1600, 700, ShellLayoutKind::large, true, false},
  };
  for (const LayoutCase &c : cases) {
    // A text scale of 1.0 keeps scaling out of the threshold checks.
    const ShellLayout layout = shellLayoutFor(QSizeF(c.width, c.height), 1.0);
    EXPECT_EQ(layout.kind, c.kind) << c.width << "x" << c.height;
    EXPECT_EQ(layout.shortWindow, c.shortWindow) << c.width << "x" << c.height;
    EXPECT_EQ(layout.railExtended, c.railExtended) << c.width << "x" << c.height;
  }
}

TEST(ShellLayout, BarHeightsFollowTheShortRuleAndTheTextScale) {
  // 700x780 is medium and not short, so the mobile bar keeps its full 62 and the bottom bar keeps
  // its default constant. 779.9 high makes the window short, which gives 50 and 56.
  const ShellLayout tall = shellLayoutFor(QSizeF(700, 780), 1.0);
  EXPECT_EQ(tall.mobileBarHeight, 62);
  EXPECT_EQ(tall.bottomBarHeight, kDefaultBottomBarHeight);
  const ShellLayout low = shellLayoutFor(QSizeF(500, 779.9), 1.0);
  EXPECT_EQ(low.mobileBarHeight, 50);
  EXPECT_EQ(low.bottomBarHeight, 56);
  // The short mobile bar is multiplied by the text scale: 50 * 1.15 = 57.5. The value is not an
  // integer, so the comparison uses a double.
  EXPECT_DOUBLE_EQ(shellLayoutFor(QSizeF(500, 779), 1.15).mobileBarHeight, 50 * 1.15);
  EXPECT_EQ(shellLayoutFor(QSizeF(500, 900), 0.85).mobileBarHeight, 62); // never shrinks
  // At width 1300 the desktop bar follows the same short rule: 56 at height 700 and 64 at height
  // 900.
  EXPECT_EQ(shellLayoutFor(QSizeF(1300, 700), 1.0).desktopBarHeight, 56);
  EXPECT_EQ(shellLayoutFor(QSizeF(1300, 900), 1.0).desktopBarHeight, 64);
}

TEST(ShellLayout, ExtraLargeWindowsScaleTextByOnePointThree) {
  // Width 1599 keeps the scale as given, while 1600 multiplies it: 1.15 * 1.3 = 1.495.
  EXPECT_DOUBLE_EQ(shellLayoutFor(QSizeF(1599, 900), 1.15).textScale, 1.15);
  EXPECT_DOUBLE_EQ(shellLayoutFor(QSizeF(1600, 900), 1.15).textScale, 1.15 * 1.3);
  // Bar heights use the multiplied scale, so the tall desktop bar becomes 64 * 1.3 = 83.2.
  EXPECT_DOUBLE_EQ(shellLayoutFor(QSizeF(1600, 900), 1.0).desktopBarHeight, 64 * 1.3);
}

TEST(ShellDeepLinks, RouteTable) {
  struct Case {
    const char *route;
    DeepLinkTarget target;
  };
  // In DeepLinkTarget, the second field holds the parsed order number and the third the entry to
  // open on the More page. "0042" parses to 42, and kds falls back to the plain orders page. Every
  // route that does not match exactly falls back to the alerts page with both optionals empty.
  // That covers an empty or non-numeric order id, a trailing newline, non-ASCII characters, a
  // number too large to fit, and a route with different capitals.
  const Case cases[] = {
      {"/restaurant/dashboard", {kDashboardPage, std::nullopt, std::nullopt}},
      {"/restaurant/orders/0042", {kOrdersPage, 42, std::nullopt}},
      {"/restaurant/orders/7", {kOrdersPage, 7, std::nullopt}},
      {"/restaurant/orders", {kOrdersPage, std::nullopt, std::nullopt}},
      {"/restaurant/kds", {kOrdersPage, std::nullopt, std::nullopt}},
      {"/restaurant/inventory-items", {kMorePage, std::nullopt, QStringLiteral("inventory")}},
      {"/restaurant/reservations", {kMorePage, std::nullopt, QStringLiteral("reservations")}},
      {"/restaurant/deliveries", {kMorePage, std::nullopt, QStringLiteral("rider")}},
      {"/restaurant/orders/", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/orders/12a", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/orders/12\n", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/orders/\u09EA\u09E8", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/orders/99999999999999999999", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/Dashboard", {kAlertsPage, std::nullopt, std::nullopt}},
      {"/restaurant/something", {kAlertsPage, std::nullopt, std::nullopt}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(deepLinkTarget(QString::fromUtf8(c.route)), c.target) << c.route;
}

// The POS page is expected to have an empty key prefix, and the More page uses "modules" rather
// than its own name. translate is expected to map to appsFilled, not to a filled form of itself.
TEST(ShellPages, KeysAndIcons) {
  EXPECT_EQ(pageKeyPrefix(kDashboardPage), "dashboard");
  EXPECT_EQ(pageKeyPrefix(kOrdersPage), "orders");
  EXPECT_TRUE(pageKeyPrefix(kPosPage).isEmpty());
  EXPECT_EQ(pageKeyPrefix(kAlertsPage), "alerts");
  EXPECT_EQ(pageKeyPrefix(kMorePage), "modules");
  EXPECT_EQ(selectedPageIcon(ShellIcon::bell), ShellIcon::bellFilled);
  EXPECT_EQ(selectedPageIcon(ShellIcon::translate), ShellIcon::appsFilled);
}

TEST(ShellSearch, MatchScores) {
  struct Case {
    const char *label;
    const char *query;
    int score;
  };
  // Scores rank matches without regard to case. 0 means the label starts with the query. 1 means a
  // later word starts with it, where words are split by spaces, a slash, a middle dot, em and en
  // dashes or a hyphen. 2 means the query appears only inside a word, and -1 means no match.
  const Case cases[] = {
      {"Orders", "ord", 0},      {"Menu categories", "cat", 1},
      {"Stock/Waste", "was", 1}, {"Menu & Branches", "bra", 1},
      {"A·B", "b", 1},           {"Day—close", "clo", 1},
      {"Day–close", "clo", 1},   {"Add-ons", "ons", 1},
      {"Educated", "cat", 2},    {"Orders", "xyz", -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(navMatchScore(QString::fromUtf8(c.label), QString::fromUtf8(c.query)), c.score)
        << c.label << " / " << c.query;
  // The first two arguments are two labels and the last is the query. The better of the two scores
  // wins: "Educated" alone would score 2, but the exact second label brings the result to 0. Both
  // labels must miss to get -1.
  EXPECT_EQ(
      bilingualMatchScore(QStringLiteral("Educated"), QStringLiteral("cat"), QStringLiteral("cat")),
      0);
  EXPECT_EQ(
      bilingualMatchScore(QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("cat")), 0);
  EXPECT_EQ(bilingualMatchScore(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("cat")),
            -1);
}

// The group label is built as the group id plus " label", and the section label as "S" plus the
// number, so section 4 gives "S4". Tests can then check these texts without a real catalogue. A
// module without a group gets an empty group label.
NavModule module(const char *id, const char *title, const char *titleBn,
                 std::optional<QString> group = std::nullopt, int section = 0) {
  NavModule m;
  m.id = QString::fromUtf8(id);
  m.title = QString::fromUtf8(title);
  m.titleBn = QString::fromUtf8(titleBn);
  m.groupId = group;
  m.groupLabel = group ? *group + QStringLiteral(" label") : QString();
  m.section = section;
  m.sectionLabel = QStringLiteral("S") + QString::number(section);
  return m;
}

// These are the five main pages with indexes 0 to 4 and English labels only.
QList<NavPageItem> pages() {
  return {{0, QStringLiteral("Dashboard"), ShellIcon::dashboard},
          {1, QStringLiteral("Orders"), ShellIcon::receiptLong},
          {2, QStringLiteral("POS"), ShellIcon::pointOfSale},
          {3, QStringLiteral("Alerts"), ShellIcon::bell},
          {4, QStringLiteral("More"), ShellIcon::apps}};
}

QStringList labels(const QList<NavHit> &hits) {
  QStringList out;
  for (const NavHit &hit : hits) out << hit.label;
  return out;
}

TEST(ShellSearch, RankingCases) {
  // Three "categories" modules sit in different groups, so their word-start hits tie on score and
  // must be ordered by label. "Educate staff" contains "cat" only inside a word, and "Customers"
  // contains "tom" only inside one.
  const QList<NavModule> modules{
      module("menu-categories", "Menu categories", "মেনু ক্যাটাগরি",
             QStringLiteral("menu-management")),
      module("inventory-categories", "Inventory categories", "ইনভেন্টরি ক্যাটাগরি",
             QStringLiteral("inventory")),
      module("expense-categories", "Expense categories", "খরচের ক্যাটাগরি",
             QStringLiteral("expense-management")),
      module("educate", "Educate staff", "শিক্ষা"),
      module("customers", "Customers", "কাস্টমার"),
  };
  const QList<NavReportItem> reports{
      {QStringLiteral("daily"), QStringLiteral("Daily sales"), QStringLiteral("দৈনিক বিক্রয়")},
      {QStringLiteral("sales"), QStringLiteral("Sales"), QStringLiteral("বিক্রয়")}};
  const QList<NavSettingsItem> settings{
      {QStringLiteral("vat"), QStringLiteral("VAT"), QStringLiteral("ভ্যাট")}};

  struct Case {
    const char *query;
    const char *locale;
    QStringList expected;
  };
  // The query is trimmed and compared without case. Word-start hits push out substring hits, but
  // substring hits are still shown when nothing better exists. "Sales" (score 0) comes before
  // "Daily sales" (score 1). Modules, reports and settings also match their other-language title
  // while still showing the current language's label. A query of blanks only yields nothing.
  const Case cases[] = {
      // capitals and surrounding spaces; the page label with score 0
      {"  ORD ", "en", {QStringLiteral("Orders")}},
      // word starts win; "Educate staff" (inside a word) is dropped
      {"cat",
       "en",
       {QStringLiteral("Expense categories"), QStringLiteral("Inventory categories"),
        QStringLiteral("Menu categories")}},
      {"sales", "en", {QStringLiteral("Sales"), QStringLiteral("Daily sales")}},
      // only substring matches: shown, sorted by label
      {"tom", "en", {QStringLiteral("Customers")}},
      // Bengali titles match while the interface is English; labels stay English
      {"ক্যাটাগরি",
       "en",
       {QStringLiteral("Expense categories"), QStringLiteral("Inventory categories"),
        QStringLiteral("Menu categories")}},
      {"ভ্যাট", "en", {QStringLiteral("VAT")}},
      // page labels only in the current language
      {"ড্যাশ", "en", {}},
      {"   ", "en", {}},
      {"বিক্রয়", "bn", {QStringLiteral("বিক্রয়"), QStringLiteral("দৈনিক বিক্রয়")}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(labels(searchNav(QString::fromUtf8(c.query), QString::fromUtf8(c.locale), pages(),
                               modules, reports, settings)),
              c.expected)
        << c.query;

  const QList<NavHit> cat =
      searchNav(QStringLiteral("cat"), QStringLiteral("en"), pages(), modules, reports, settings);
  // ASSERT stops the test here, so the indexing below never runs past a shorter list.
  ASSERT_EQ(cat.size(), 3);
  EXPECT_EQ(cat[0].score, 1);
  EXPECT_EQ(cat[0].key, QStringLiteral("expense-categories"));
  // A grouped module hit reports its group label as its section.
  EXPECT_EQ(cat[0].section, QStringLiteral("expense-management label"));
  const QList<NavHit> sales =
      searchNav(QStringLiteral("sales"), QStringLiteral("en"), pages(), modules, reports, settings);
  // Report hits get the key "report-" plus the report id and the section "Reports".
  EXPECT_EQ(sales[0].key, QStringLiteral("report-sales"));
  EXPECT_EQ(sales[0].section, QStringLiteral("Reports"));
  const QList<NavHit> vat =
      searchNav(QStringLiteral("vat"), QStringLiteral("bn"), pages(), modules, reports, settings);
  // Settings hits get the key "settings-" plus the id, and under the bn locale their section text
  // is Bengali.
  EXPECT_EQ(vat[0].key, QStringLiteral("settings-vat"));
  EXPECT_EQ(vat[0].section, QStringLiteral("সেটিংস"));
  const QList<NavHit> ord =
      searchNav(QStringLiteral("ORD"), QStringLiteral("en"), pages(), modules, reports, settings);
  // Page hits carry no key, which separates them from module, report and settings hits.
  EXPECT_FALSE(ord[0].key.has_value());
  EXPECT_EQ(ord[0].score, 0);
}

// Seventeen hits with equal scores are ordered by UTF-16 code units, and the result is cut to
// twelve. 'Z' (0x5A) sorts before 'i', and "item 10" to "item 19" sort before "item 20", which
// sorts before "item 6". The kept list is Zed, the ten items in the teens, and item 20. Item 6 to
// 9 and the Bengali label, whose code units are above ASCII, are dropped.
TEST(ShellSearch, RankingKeepsTwelveAndSortsByCodeUnits) {
  QList<NavHit> hits;
  for (int i = 0; i < 15; ++i) {
    NavHit hit;
    hit.label = QStringLiteral("item %1").arg(20 - i);
    hit.score = 1;
    hits.append(hit);
  }
  NavHit upper;
  upper.label = QStringLiteral("Zed");
  upper.score = 1;
  hits.append(upper);
  NavHit bengali;
  bengali.label = QStringLiteral("অ");
  bengali.score = 1;
  hits.append(bengali);
  const QList<NavHit> ranked = rankNavHits(hits);
  ASSERT_EQ(ranked.size(), 12);
  EXPECT_EQ(ranked.first().label, "Zed");
  EXPECT_EQ(ranked[1].label, "item 10");
  EXPECT_TRUE(rankNavHits({}).isEmpty());
}

TEST(ShellSidebarRows, SectionsGroupsAndTheReportsGroup) {
  const QList<NavModule> modules{
      module("kds", "KDS", "কেডিএস", std::nullopt, 0),
      module("inventory", "Inventory", "ইনভেন্টরি", QStringLiteral("inventory"), 4),
      module("suppliers", "Suppliers", "সরবরাহকারী", QStringLiteral("inventory"), 4),
      module("reports", "Reports", "রিপোর্ট", std::nullopt, 4),
  };
  // A section header row comes before each change of section number: S0, kds, S4. Modules that
  // share a group fold into one group row whose id is "group-" plus the group id. Its toggle id is
  // the bare group id, and its entries keep module order. That gives five rows.
  const QList<NavRow> plain = sidebarRows(modules, {}, QStringLiteral("en"));
  ASSERT_EQ(plain.size(), 5);
  EXPECT_EQ(std::get<NavSectionRow>(plain[0]).label, "S0");
  EXPECT_EQ(std::get<NavModuleRow>(plain[1]).moduleId, "kds");
  EXPECT_EQ(std::get<NavSectionRow>(plain[2]).label, "S4");
  const NavGroupRow &inventory = std::get<NavGroupRow>(plain[3]);
  EXPECT_EQ(inventory.id, "group-inventory");
  EXPECT_EQ(inventory.toggleId, "inventory");
  ASSERT_EQ(inventory.entries.size(), 2);
  EXPECT_EQ(inventory.entries[1].key, "suppliers");
  // No visible reports: Reports is an ordinary item.
  EXPECT_EQ(std::get<NavModuleRow>(plain[4]).moduleId, "reports");

  // When at least one report is visible, the "reports" module becomes a group row instead. Its
  // label is the module title in the active locale, and each entry is keyed "report-" plus the
  // report id.
  const QList<NavRow> folded = sidebarRows(
      modules, {{QStringLiteral("sales"), QStringLiteral("Sales"), QStringLiteral("বিক্রয়")}},
      QStringLiteral("bn"));
  const NavGroupRow &reports = std::get<NavGroupRow>(folded[4]);
  EXPECT_EQ(reports.id, "reports");
  EXPECT_EQ(reports.label, "রিপোর্ট");
  ASSERT_EQ(reports.entries.size(), 1);
  EXPECT_EQ(reports.entries[0].key, "report-sales");
  EXPECT_EQ(reports.entries[0].label, "বিক্রয়");
  // Empty inputs give no rows at all, not even a section header.
  EXPECT_TRUE(sidebarRows({}, {}, QStringLiteral("en")).isEmpty());
}

TEST(ShellSidebarRows, AccountInitials) {
  // The name is trimmed and split on runs of spaces, and the first letters of the first two words
  // are uppercased. A third word is ignored, and a single word gives one letter. An empty name is
  // expected to give "R".
  EXPECT_EQ(accountInitials(QStringLiteral("  ayesha   rahman  khan ")), "AR");
  EXPECT_EQ(accountInitials(QString()), "R");
  EXPECT_EQ(accountInitials(QStringLiteral("karim")), "K");
}

TEST(ShellStatusTexts, BranchRowsAndFallback) {
  // The branch list is read from "data" or from a top-level array. An id may be a string or a
  // number. A missing or empty name falls back to the id as text. Any other JSON gives an empty
  // list.
  const Json answer =
      Json::parse(R"({"data":[{"id":"7","name":"Gulshan"},{"id":3},{"id":1,"name":""}]})");
  const QList<BranchOption> options = branchOptions(answer);
  ASSERT_EQ(options.size(), 3);
  EXPECT_EQ(options[0], (BranchOption{QStringLiteral("7"), QStringLiteral("Gulshan")}));
  EXPECT_EQ(options[1], (BranchOption{QStringLiteral("3"), QStringLiteral("3")}));
  EXPECT_EQ(options[2].label, "1");
  EXPECT_EQ(branchOptions(Json::parse(R"([{"id":2,"name":"A"}])")).size(), 1);
  EXPECT_TRUE(branchOptions(Json("text")).isEmpty());
  // A branch counts as gone only when an id is stored, the fetched list is not empty, and the id
  // is not in it. An empty list cannot tell a missing branch from a failed fetch.
  EXPECT_TRUE(storedBranchIsGone(QStringLiteral("9"), options));
  EXPECT_FALSE(storedBranchIsGone(QStringLiteral("3"), options));
  EXPECT_FALSE(storedBranchIsGone(std::nullopt, options));
  EXPECT_FALSE(storedBranchIsGone(QStringLiteral("9"), {}));
}

TEST(ShellStatusTexts, SavedAtFormat) {
  // English output uses a short month, the day without a leading zero and a 12-hour clock, so
  // 00:30 is shown as 12:30 AM.
  EXPECT_EQ(syncSavedAtText(QDateTime(QDate(2025, 3, 4), QTime(14, 5))), "Mar 4, 2:05 PM");
  EXPECT_EQ(syncSavedAtText(QDateTime(QDate(2025, 12, 14), QTime(0, 30))), "Dec 14, 12:30 AM");
  // The issue's strip "Dec 16, 6:23 PM" on a Bengali screen, and each half of the day.
  const struct {
    QDateTime at;
    const char *bengali;
  } cases[] = {
      {QDateTime(QDate(2026, 12, 16), QTime(18, 23)), "ডিসেম্বর 16, 6:23 অপরাহ্ণ"},
      {QDateTime(QDate(2025, 1, 2), QTime(0, 30)), "জানুয়ারি 2, 12:30 পূর্বাহ্ণ"},
      {QDateTime(QDate(2025, 3, 4), QTime(11, 59)), "মার্চ 4, 11:59 পূর্বাহ্ণ"},
      {QDateTime(QDate(2025, 9, 30), QTime(12, 0)), "সেপ্টেম্বর 30, 12:00 অপরাহ্ণ"},
  };
  // With the Bengali flag, the month name and the before-noon or after-noon word are Bengali while
  // the digits stay ASCII. 11:59 is before noon and 12:00 is after noon.
  for (const auto &c : cases)
    EXPECT_EQ(syncSavedAtText(c.at, true), QString::fromUtf8(c.bengali)) << c.bengali;
}

} // namespace
} // namespace kordal
