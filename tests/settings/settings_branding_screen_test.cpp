// The branding playbook against the fake tenant API: the brand kit from the settings and the
// domains answer, the search preview and its badges, the checklist kept on this PC per tenant,
// failed reads and writes, offline, and opening a channel guide without a reload on return.
#include "core/startup_log.h"
#include "data/app_config.h"
#include "data/preferences.h"
#include "features/settings/settings_branding_copy_row.h"
#include "features/settings/settings_branding_guide_screen.h"
#include "features/settings/settings_branding_rows.h"
#include "features/settings/settings_branding_screen.h"
#include "features/settings/settings_form_kit.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace kordal {
namespace {

// The fake domains answer. The pending domain comes first, and the active primary one already has
// a scheme, so the kit's website is expected to be that domain unchanged.
const char *const kDemoDomains = R"({
  "subdomainUrl": "https://shapla.kordal.app", "serverIp": "203.0.113.24",
  "domains": [
    {"id": 2, "domain": "order.shapla.com", "status": "pending", "isPrimary": false},
    {"id": 1, "domain": "https://shapla.com.bd", "status": "active", "isPrimary": true}
  ]})";

class BrandingScreenTest : public SettingsPageTest {
protected:
  // Seeds the fake server's domains and the tenant settings before each test, and stops early if
  // the base setup already failed fatally.
  void SetUp() override {
    SettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    server.withStore([](Json &store) { store["domains"] = Json::parse(kDemoDomains); });
    setSettings(Json{{"website_name", "Shapla Kitchen"},
                     {"phone", "+880 1711-000000"},
                     {"address", "House 12, Road 5, Dhanmondi"},
                     {"email", "hello@shapla.test"}});
  }
  // Uses EXPECT rather than ASSERT, so a load that never ends is reported but the page is still
  // returned to the test.
  BrandingSettingsScreen *open() {
    auto *page = show(new BrandingSettingsScreen(*state));
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Signed in, but the session names no restaurant.
  void withoutTenant() {
    AuthSession session = admin;
    session.tenantId.reset();
    AppStateProbe(*state).setSession(session);
  }
  QString text(const char *key) const {
    if (auto *label = find<QLabel>(key)) return label->text();
    if (auto *line = find<ElidedLabel>(key)) return line->text(); // one line cut with "…"
    return QStringLiteral("<none>");
  }
  // Kit rows are named "branding-kit-<key>" and readiness badges "branding-ready-<key>".
  BrandingCopyRow *kitRow(const char *key) const {
    return find<BrandingCopyRow>(QStringLiteral("branding-kit-") + QLatin1String(key));
  }
  StatusBadge *badge(const char *key) const {
    return find<StatusBadge>(QStringLiteral("branding-ready-") + QLatin1String(key));
  }
  // Playbook task boxes are named "branding-task-<position>", counted from 0.
  QCheckBox *task(int position) const {
    return find<QCheckBox>(QStringLiteral("branding-task-%1").arg(position));
  }
  std::optional<QStringList> stored(const QString &key) const {
    return state->preferences().stringList(key);
  }
  // The checklist key the page should use for the admin's tenant.
  QString tenantKey() const {
    return QStringLiteral("kordal_branding_checklist_") + admin.tenantId.value_or(QString());
  }
};

// With every value set and an active primary domain, the kit shows 100% and there is no
// missing-values note. The preview is built from the website, the name and the address.
TEST_F(BrandingScreenTest, TheKitComesFromTheSettingsAndThePrimaryActiveDomain) {
  open();
  const struct {
    const char *key;
    const char *value;
  } rows[] = {{"name", "Shapla Kitchen"},
              {"website", "https://shapla.com.bd"},
              {"phone", "+880 1711-000000"},
              {"address", "House 12, Road 5, Dhanmondi"},
              {"email", "hello@shapla.test"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.key);
    BrandingCopyRow *copyRow = kitRow(row.key);
    ASSERT_NE(copyRow, nullptr);
    EXPECT_EQ(copyRow->valueLabel()->text(), QString::fromUtf8(row.value));
    EXPECT_TRUE(copyRow->copyButton()->isEnabled());
  }
  EXPECT_EQ(text("branding-kit-progress-percent"), "100%");
  EXPECT_EQ(find<QProgressBar>("branding-kit-progress-bar")->value(), 100);
  EXPECT_EQ(find<QLabel>("branding-missing-note"), nullptr);
  EXPECT_EQ(text("branding-preview-address"), "https://shapla.com.bd");
  EXPECT_EQ(text("branding-preview-title"), "Shapla Kitchen | Order Food Online");
  EXPECT_EQ(text("branding-preview-line"), "View the menu and order online from Shapla Kitchen. "
                                           "Visit us at House 12, Road 5, Dhanmondi.");
  // The readiness badges for name, address and phone all show "Ready" in the success tone.
  for (const char *key : {"name", "address", "phone"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(badge(key), nullptr);
    EXPECT_EQ(badge(key)->label(), "Ready");
    EXPECT_EQ(badge(key)->tone(), StatusTone::success);
  }
}

TEST_F(BrandingScreenTest, AnEmptyKitShowsDashesTheNoteAndMissingBadges) {
  // With no tenant and no domains list, the website stays empty, so only the settings can count
  // toward the percentage.
  withoutTenant();
  server.withStore([](Json &store) { store["domains"] = Json::object(); });
  // An address of three spaces counts as filled, 1 of 5 = 20%, and makes the address badge
  // "Ready". Its row still shows a dash and cannot be copied.
  const struct {
    const char *name;
    Json settings;
    const char *percent;
    const char *addressBadge;
  } cases[] = {
      {"all empty", Json::object(), "0%", "Missing"},
      // Blanks count as filled, yet cannot be copied.
      {"address of blanks", Json{{"address", "   "}}, "20%", "Ready"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    setSettings(c.settings);
    auto *page = open();
    EXPECT_EQ(text("branding-kit-progress-percent"), c.percent);
    ASSERT_NE(find<QLabel>("branding-missing-note"), nullptr);
    EXPECT_EQ(text("branding-missing-note"),
              "Missing values? Fill them in under Settings → General, then come back.");
    // Every kit row shows a dash with a disabled copy button, in both cases.
    for (const QString &key : kBrandKitKeys) {
      BrandingCopyRow *row = find<BrandingCopyRow>(QStringLiteral("branding-kit-") + key);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->valueLabel()->text(), QStringLiteral("—")) << key.toStdString();
      EXPECT_FALSE(row->copyButton()->isEnabled()) << key.toStdString();
    }
    EXPECT_EQ(text("branding-preview-title"), "Your restaurant | Order Food Online");
    EXPECT_EQ(text("branding-preview-address"),
              QStringLiteral("https://your-restaurant.") + AppConfig::current().storefrontDomain);
    EXPECT_EQ(badge("name")->label(), "Missing");
    EXPECT_EQ(badge("name")->tone(), StatusTone::warning);
    EXPECT_EQ(badge("phone")->label(), "Missing");
    EXPECT_EQ(badge("address")->label(), c.addressBadge);
    // The preview line is checked only when the settings are empty, since the blank address case
    // would change it.
    if (c.settings.empty()) {
      EXPECT_EQ(text("branding-preview-line"), "View the menu and order online from Your "
                                               "restaurant. Visit us at your address.");
    }
    // Each page is deleted before the next case, so its rows are not found again.
    delete page;
  }
}

TEST_F(BrandingScreenTest, TheWebsiteFallsBackWithoutAUsableDomain) {
  // The tenant's own address, expected whenever no usable domain or subdomain comes back.
  const QString ownSubdomain =
      QStringLiteral("https://%1.%2")
          .arg(admin.tenantId.value_or(QString()), AppConfig::current().storefrontDomain);
  const struct {
    const char *name;
    std::optional<fake::Fault> fault;
    Json domains;
    QString website;
  } cases[] = {
      {"two active, neither primary", std::nullopt,
       Json::parse(R"({"subdomainUrl":"https://s.kordal.app","domains":[
          {"domain":"pending.test","status":"pending","isPrimary":true},
          {"domain":"first.test","status":"active","isPrimary":false},
          {"domain":"second.test","status":"active"}]})"),
       QStringLiteral("https://first.test")},
      {"active with an empty domain", std::nullopt,
       Json::parse(R"({"subdomainUrl":"https://s.kordal.app",
                       "domains":[{"domain":"","status":"active","isPrimary":true}]})"),
       QStringLiteral("https://s.kordal.app")},
      {"nothing usable", std::nullopt,
       Json::parse(R"({"subdomainUrl":"","domains":[{"domain":"x.test","status":"failed"}]})"),
       ownSubdomain},
      {"the read fails", fake::Fault::answer(500, R"({"message":"Down"})"),
       Json::parse(kDemoDomains), ownSubdomain},
  };
  // Each case replaces the stored domains and may add a fault to the domains read. Faults are
  // cleared afterwards so the next case starts clean.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.withStore([&](Json &store) { store["domains"] = c.domains; });
    if (c.fault) server.addFault("GET", "/api/tenant/domains", *c.fault);
    auto *page = open();
    EXPECT_EQ(kitRow("website")->valueLabel()->text(), c.website);
    // A failed or useless domains read is silent: there is no error value and no error panel, only
    // the fallback website.
    EXPECT_FALSE(page->error().has_value());
    EXPECT_EQ(page->frame()->errorPanel(), nullptr);
    delete page;
    server.clearFaults();
  }
}

// Ticks are stored in click order, and the percentage is taken over the six tasks. The last click
// on 4 removes only that entry, giving 4 of 6 = 67%.
TEST_F(BrandingScreenTest, TicksShowAtOnceAndAreStoredInTickOrderPerTenant) {
  auto *page = open();
  EXPECT_EQ(page->checklistKey(), tenantKey());
  const struct {
    int tick;
    QStringList stored;
    const char *percent;
  } steps[] = {
      {4, {"4"}, "17%"},
      {1, {"4", "1"}, "33%"},
      {0, {"4", "1", "0"}, "50%"},
      {2, {"4", "1", "0", "2"}, "67%"},
      {5, {"4", "1", "0", "2", "5"}, "83%"},
      {4, {"1", "0", "2", "5"}, "67%"},
  };
  for (const auto &s : steps) {
    SCOPED_TRACE(s.tick);
    ASSERT_NE(task(s.tick), nullptr);
    task(s.tick)->click();
    EXPECT_EQ(stored(tenantKey()), s.stored);
    EXPECT_EQ(text("branding-checklist-progress-percent"), s.percent);
  }
  EXPECT_FALSE(task(4)->isChecked());
  EXPECT_TRUE(task(5)->isChecked());
  // The task's tick row is the checkbox's parent. Its title is struck out only while the task is
  // ticked.
  auto *row = qobject_cast<BrandingTickRow *>(task(5)->parentWidget());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->titleLabel()->font().strikeOut());
  EXPECT_FALSE(
      qobject_cast<BrandingTickRow *>(task(4)->parentWidget())->titleLabel()->font().strikeOut());
  // A press on the task's title ticks it as the box does.
  QTest::mouseClick(row->titleLabel(), Qt::LeftButton);
  EXPECT_FALSE(task(5)->isChecked());
  EXPECT_EQ(stored(tenantKey()), (QStringList{"1", "0", "2"}));
  // Another restaurant on this PC keeps its own list.
  EXPECT_FALSE(stored(QStringLiteral("kordal_branding_checklist_padma-grill")).has_value());
  EXPECT_FALSE(stored(QStringLiteral("kordal_branding_checklist_unknown-tenant")).has_value());
}

TEST_F(BrandingScreenTest, AStoredListKeepsItsWholeNumbersAndNoTenantIsUnknownTenant) {
  // " 1" with a leading space, "x" and "-2" are all dropped, which leaves 0 and 3: 2 of 6 tasks,
  // 33%.
  withoutTenant();
  state->preferences().setStringList(QStringLiteral("kordal_branding_checklist_unknown-tenant"),
                                     {"0", "x", "3", " 1", "-2"});
  auto *page = open();
  EXPECT_EQ(page->checklistKey(), "kordal_branding_checklist_unknown-tenant");
  EXPECT_EQ(page->doneTasks(), (QList<int>{0, 3}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(task(i)->isChecked(), i == 0 || i == 3) << i;
  EXPECT_EQ(text("branding-checklist-progress-percent"), "33%");
  EXPECT_EQ(find<QProgressBar>("branding-checklist-progress-bar")->value(), 33);
}

TEST_F(BrandingScreenTest, AFailedWriteIsLoggedAndTheTickStays) {
  open();
  // Blocks the preferences path with a plain file, as in the guide test, so the next write fails.
  const QString blocker = folder.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  Preferences broken(blocker + QStringLiteral("/preferences.ini"));
  state->setPreferences(broken);
  const qsizetype logged = StartupLog::instance().lines().size();
  task(2)->click();
  EXPECT_TRUE(task(2)->isChecked());
  // The tick counts even though it was not stored: 1 of 6 = 17%.
  EXPECT_EQ(text("branding-checklist-progress-percent"), "17%");
  EXPECT_TRUE(messages.isEmpty());
  const QStringList lines = StartupLog::instance().lines();
  ASSERT_GT(lines.size(), logged);
  // The last log line must mention the checklist, so the failure can be traced to this write.
  EXPECT_TRUE(lines.last().contains(QStringLiteral("Branding checklist")))
      << lines.last().toStdString();
  // Restores writable preferences for the rest of the test run.
  state->setPreferences(*preferences);
}

TEST_F(BrandingScreenTest, AFailedSettingsReadShowsTheErrorPanelAndTickingStillWorks) {
  state->preferences().setStringList(tenantKey(), {"1"});
  // The retry below expects a successful settings read, so this fault applies only to the first
  // request.
  server.addFault("GET", "/api/tenant/settings/all",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  auto *page = open();
  ASSERT_NE(page->frame()->errorPanel(), nullptr);
  EXPECT_TRUE(page->frame()->errorPanel()->isVisible());
  // The page's error carries the server's "message" text.
  EXPECT_EQ(page->error(), "Server Error");
  EXPECT_EQ(kitRow("name")->valueLabel()->text(), QStringLiteral("—"));
  // The stored ticks were read, so a tick adds to them instead of writing over them.
  EXPECT_TRUE(task(1)->isChecked());
  task(3)->click();
  EXPECT_EQ(stored(tenantKey()), (QStringList{"1", "3"}));

  // The retry reloads; after it the panel goes away, the name appears and both stored ticks
  // remain.
  page->frame()->errorPanel()->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && !page->error(); }));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return page->frame()->errorPanel() == nullptr; }));
  EXPECT_EQ(kitRow("name")->valueLabel()->text(), "Shapla Kitchen");
  EXPECT_EQ(page->doneTasks(), (QList<int>{1, 3}));
}

TEST_F(BrandingScreenTest, OfflineShowsTheStoredCopiesAndTicksStillWork) {
  // The first open runs online so both answers are stored; its page is deleted right away.
  delete open(); // stores both answers
  goOffline();
  // The request count is taken after going offline; the check below proves that opening the page
  // sent no new settings read.
  const size_t settingsReads = sent("GET", "/api/tenant/settings/all").size();
  auto *page = open();
  EXPECT_EQ(sent("GET", "/api/tenant/settings/all").size(), settingsReads);
  EXPECT_TRUE(page->frame()->offlineStrip()->isVisible());
  EXPECT_FALSE(page->error().has_value());
  EXPECT_EQ(kitRow("name")->valueLabel()->text(), "Shapla Kitchen");
  EXPECT_EQ(kitRow("website")->valueLabel()->text(), "https://shapla.com.bd");
  task(0)->click();
  EXPECT_EQ(stored(tenantKey()), QStringList{"0"});
}

TEST_F(BrandingScreenTest, ALoadThatEndsAfterClosingChangesNothing) {
  // Delays the settings answer by 300 ms for one request, so the page can be deleted while its
  // load is still running.
  server.addFault("GET", "/api/tenant/settings/all", fake::Fault::delay(300, 1));
  auto *page = show(new BrandingSettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !sent("GET", "/api/tenant/settings/all").empty(); }));
  delete page;
  settleEvents(3);
  // Waits for the domains request, then lets the delay run out. No copy rows may appear
  // afterwards, which shows a late answer builds nothing.
  ASSERT_TRUE(
      waitUntil([&] { return server.requestsTo("GET", "/api/tenant/domains").size() == 1; }));
  QTest::qWait(400);
  settleEvents(3);
  EXPECT_EQ(window->findChildren<BrandingCopyRow *>().size(), 0);
}

TEST_F(BrandingScreenTest, AGuideOpensWithTheKitAsItIsAndTheReturnReadsNothing) {
  // The page is pushed onto a navigator. The push is not awaited; the test polls currentPage
  // instead.
  auto *page = new BrandingSettingsScreen(*state);
  Navigator navigator(new QWidget, window.get());
  navigator.resize(window->size());
  window->show();
  navigator.show();
  QCoro::Task<Navigator::Result> pushed = navigator.push(page);
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  settleEvents(2);
  const size_t settingsReads = sent("GET", "/api/tenant/settings/all").size();
  // Each channel's guide button is named "branding-guide-<id>".
  auto *open = page->findChild<QPushButton *>(QStringLiteral("branding-guide-facebook"));
  ASSERT_NE(open, nullptr);
  open->click();
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() != page; }));
  auto *guide = qobject_cast<BrandingGuideScreen *>(navigator.currentPage());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->guide().idText(), "facebook");
  settleEvents(2);
  QStringList values;
  // The guide receives the kit the page already loaded, including the website from the primary
  // domain.
  for (BrandingCopyRow *row : guide->findChildren<BrandingCopyRow *>()) values << row->value();
  EXPECT_TRUE(values.contains("https://shapla.com.bd"));
  EXPECT_TRUE(values.contains("Shapla Kitchen"));
  ASSERT_NE(guide->findChild<QPushButton *>(QStringLiteral("page-header-back")), nullptr);
  // Returning to the playbook sends no new settings read, and exactly one domains read is sent
  // across the whole test.
  navigator.pop();
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() == page; }));
  settleEvents(3);
  EXPECT_EQ(sent("GET", "/api/tenant/settings/all").size(), settingsReads);
  EXPECT_EQ(sent("GET", "/api/tenant/domains").size(), 1u);
}

} // namespace
} // namespace kordal
