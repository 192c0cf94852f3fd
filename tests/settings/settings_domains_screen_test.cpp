// The custom domains page against the fake tenant API: the cleaned add, its refusals, verify and
// remove paths with their messages, the DNS card, the lock and the addresses it opens.
#include "features/settings/settings_domains_screen.h"
#include "features/settings/settings_form_kit.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_page_blocks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace kordal {
namespace {

// Stands in as the desktop URL handler, so tests record what the page would open instead of
// launching a browser. QDesktopServices calls the slot by the name "open", so this name must match
// the setUrlHandler call below.
class DomainsUrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  void open(const QUrl &url) { opened << url; }
};

// Builds the tenant domains answer from row text. Passing "" as ip lets a test check the
// placeholder shown when the server gives no address.
Json domainsOf(const char *rows, const char *ip = "203.0.113.24") {
  return Json{{"subdomainUrl", "https://shapla.kordal.app"},
              {"serverIp", ip},
              {"domains", Json::parse(rows)}};
}

class DomainsScreenTest : public SettingsPageTest {
protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // Bars queue: each waits out the one before it, so keep them short.
    MessageArea::of(window.get())->setDisplayTime(1);
  }
  // The store is seeded before the page is built, so its first load reads these rows. The page is
  // only returned once loading has ended and queued events have run, so its widgets exist for
  // find.
  DomainsScreen *open(const Json &domains) {
    server.withStore([&](Json &store) { store["domains"] = domains; });
    auto *page = show(new DomainsScreen(*state));
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // ASSERT_NE in a void helper only leaves the helper, so a missing input does not stop the
  // calling test by itself.
  void type(const QString &text) {
    auto *line = find<QLineEdit>("domains-input");
    ASSERT_NE(line, nullptr);
    line->setText(text);
  }
  // Waiting on the count rather than the text catches a message even when it repeats the previous
  // one.
  void waitForMessage(qsizetype before) {
    ASSERT_TRUE(waitUntil([&] { return messages.size() > before; }));
  }
  // The confirm dialog is a separate top-level window that appears asynchronously. Its button is
  // polled across all top-level widgets, and the last visible match is clicked.
  void confirm() {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QWidget *top : QApplication::topLevelWidgets())
        for (QPushButton *b : top->findChildren<QPushButton *>("confirm-dialog-confirm"))
          if (b->isVisible()) button = b;
      return button != nullptr;
    }));
    button->click();
  }
  // Labels are collected in child order inside the tile, which is what the badge order checks
  // below depend on.
  QStringList badges(const char *tileKey) const {
    QStringList labels;
    if (QWidget *tile = find<QWidget>(tileKey))
      for (StatusBadge *badge : tile->findChildren<StatusBadge *>()) labels << badge->label();
    return labels;
  }
};

TEST_F(DomainsScreenTest, AddSendsTheBareNameAndShowsTheServerSteps) {
  auto *page = open(domainsOf("[]"));
  EXPECT_EQ(find<QWidget>("domains-dns-card"), nullptr);
  type(QStringLiteral("  HTTPS://Order.Shapla Kitchen.COM/menu/today "));
  const qsizetype before = messages.size();
  press("domains-add");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Domain added — now point your DNS to activate it");
  const auto posts = sent("POST", "/api/tenant/domains");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].json(), Json({{"domain", "order.shaplakitchen.com"}}));
  ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 1 && !page->loading(); }));
  settleEvents(2);
  // The input is looked up again because the reload may rebuild it. Its empty text shows the add
  // cleared what was typed.
  ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>("domains-input") != nullptr; }));
  EXPECT_EQ(find<QLineEdit>("domains-input")->text(), "");
  ASSERT_TRUE(page->serverSteps().has_value());
  EXPECT_EQ(page->serverSteps()->size(), 3);
  EXPECT_EQ(page->serverSteps()->at(1), "Create an A record for @ pointing to 203.0.113.24.");
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("domains-dns-card") != nullptr; }));
  // A reload keeps the steps the server gave.
  fireAndForget(page->load(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  EXPECT_TRUE(page->serverSteps().has_value());
}

TEST_F(DomainsScreenTest, ASchemeAloneIsRefusedWithoutARequest) {
  open(domainsOf("[]"));
  type(QStringLiteral("https://"));
  const qsizetype before = messages.size();
  press("domains-add");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Enter a domain first");
  EXPECT_TRUE(sent("POST", "/api/tenant/domains").empty());
}

TEST_F(DomainsScreenTest, AddAndVerifyFailuresNameTheirCause) {
  // Each expected text is the page's own cause for the status, then " · ", then the server's
  // message. Statuses without a cause of their own (400) use the generic text.
  const struct {
    const char *method;
    const char *path;
    int status;
    const char *expected;
  } cases[] = {
      {"POST", "/api/tenant/domains", 422,
       "That doesn't look like a valid domain. Try e.g. order.shaplakitchen.com · Nope"},
      {"POST", "/api/tenant/domains", 409,
       "That domain is already connected to another store. · Nope"},
      {"POST", "/api/tenant/domains", 400, "Something went wrong · Nope"},
      {"POST", "/api/tenant/domains/7/verify", 409, "DNS isn't pointing here yet · Nope"},
      {"POST", "/api/tenant/domains/7/verify", 502, "Couldn't finish activation · Nope"},
      {"POST", "/api/tenant/domains/7/verify", 400, "Something went wrong · Nope"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
    // Faults are cleared each round so an earlier case's answer cannot reach this one.
    server.clearFaults();
    server.addFault(c.method, c.path, fake::Fault::answer(c.status, R"({"message":"Nope"})"));
    auto *page = open(domainsOf(R"([{"id": 7, "domain": "shapla.com"}])"));
    const qsizetype before = messages.size();
    if (std::string(c.path).ends_with("verify")) {
      press("domain-verify-7");
    } else {
      type(QStringLiteral("shapla.com.bd"));
      press("domains-add");
    }
    waitForMessage(before);
    EXPECT_EQ(messages.last(), QString::fromUtf8(c.expected));
    EXPECT_FALSE(page->adding());
    // The page is deleted and events settled so the next round opens a fresh page on the same
    // window.
    delete page;
    settleEvents(2);
  }
  // The three verify cases each sent one request, so a faulted answer still counts as sent.
  EXPECT_EQ(sent("POST", "/api/tenant/domains/7/verify").size(), 3u);
}

TEST_F(DomainsScreenTest, VerifyAndRemoveWriteTheIdIntoThePath) {
  // Marking shapla.com as pointed lets the fake's own verify answer activate it.
  server.withStore([](Json &store) { store["pointedDomains"] = Json::array({"shapla.com"}); });
  // The fake's answer holds a message; without one the page says its own.
  server.addFault("POST", "/api/tenant/domains/7/verify", fake::Fault::answer(200, "{}", 1));
  auto *page = open(domainsOf(R"([{"id": 7, "domain": "shapla.com"}])"));
  qsizetype before = messages.size();
  press("domain-verify-7");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Verified — your domain is now live");
  before = messages.size();
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  settleEvents(3);
  // This second press gets the fake's own answer, and the page shows that answer's message as
  // sent.
  press("domain-verify-7");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "shapla.com is live.");
  ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty() && page->rows()[0].active(); }));
  settleEvents(2);
  // Once the row is active, its verify button is no longer built.
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("domain-verify-7") == nullptr; }));
  EXPECT_EQ(sent("POST", "/api/tenant/domains/7/verify").size(), 2u);

  before = messages.size();
  press("domain-remove-7");
  // Remove only runs after the confirm dialog is accepted; the DELETE path then carries the row
  // id.
  confirm();
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Domain removed");
  EXPECT_EQ(sent("DELETE", "/api/tenant/domains/7").size(), 1u);
  ASSERT_TRUE(waitUntil([&] { return page->rows().isEmpty() && !page->loading(); }));
}

TEST_F(DomainsScreenTest, RowsBadgesAndTheDnsCard) {
  // Row 3 has every member set, and its empty lastError yields no error label. Row x4 takes the
  // defaults and an error text. The server IP is "", which shows "N/A" on the copy label.
  auto *page = open(domainsOf(R"([{"id": 3, "domain": "shapla.com", "status": "active",
      "sslStatus": "issued", "isPrimary": true, "verifiedAt": "2025-05-20T10:15:00Z",
      "lastError": ""}, {"id": "x4", "domain": "order.shapla.com", "lastError": "No A record"}])",
                              ""));
  EXPECT_EQ(badges("domain-3"), (QStringList{"Primary", "Live", "SSL ✓"}));
  EXPECT_EQ(badges("domain-x4"), (QStringList{"Awaiting DNS", "SSL pending"}));
  EXPECT_NE(find<QWidget>("domain-verified-3"), nullptr);
  EXPECT_EQ(find<QWidget>("domain-error-3"), nullptr);
  EXPECT_EQ(find<QLabel>("domain-error-x4")->text(), "No A record");
  EXPECT_EQ(find<QPushButton>("domain-verify-3"), nullptr);
  EXPECT_NE(find<QPushButton>("domain-verify-x4"), nullptr);
  EXPECT_NE(find<QPushButton>("domain-remove-3"), nullptr);
  ASSERT_NE(find<QWidget>("domains-dns-card"), nullptr);
  EXPECT_EQ(find<QLabel>("domains-copy-ip")->text(), "N/A");
  QStringList steps;
  for (QLabel *step : window->findChildren<QLabel *>("domains-step")) steps << step->text();
  // Without server steps, the card shows four default steps ending with the verify hint.
  EXPECT_EQ(steps.size(), 4);
  EXPECT_EQ(steps.last(), "Click \"Verify & activate\" below.");
  delete page;
  settleEvents(2);

  // When every row is active, the DNS card is left out and only remove stays on the row.
  open(domainsOf(R"([{"id": 3, "domain": "shapla.com", "status": "active"}])"));
  EXPECT_EQ(find<QWidget>("domains-dns-card"), nullptr);
  EXPECT_EQ(find<QPushButton>("domain-verify-3"), nullptr);
  EXPECT_NE(find<QPushButton>("domain-remove-3"), nullptr);
}

TEST_F(DomainsScreenTest, LockedShowsTheNoteAndNoRowActions) {
  // A user with only settings.view sees the edit note; the input and add are disabled, and no row
  // actions are built.
  asUser({QStringLiteral("settings.view")});
  open(domainsOf(R"([{"id": 7, "domain": "shapla.com"}])"));
  EXPECT_TRUE(find<QLabel>("domains-edit-note") != nullptr);
  EXPECT_EQ(find<QPushButton>("domain-verify-7"), nullptr);
  EXPECT_EQ(find<QPushButton>("domain-remove-7"), nullptr);
  EXPECT_FALSE(find<QLineEdit>("domains-input")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("domains-add")->isEnabled());
}

TEST_F(DomainsScreenTest, OfflineShowsNoCopyAndRefusesTheAdd) {
  startSync();
  goOffline();
  open(domainsOf(R"([{"id": 7, "domain": "shapla.com"}])"));
  QPushButton *address = nullptr;
  // Polled, because the offline state reaches the page asynchronously; the subdomain button shows
  // "—" and is disabled.
  ASSERT_TRUE(waitUntil([&] {
    address = find<QPushButton>("domains-subdomain");
    return address && address->text() == "—";
  }));
  EXPECT_FALSE(address->isEnabled());
  EXPECT_EQ(find<QPushButton>("domains-copy-address"), nullptr);
  // While offline, no domain rows are shown.
  EXPECT_EQ(find<QWidget>("domain-7"), nullptr);
  type(QStringLiteral("shapla.com.bd"));
  const qsizetype before = messages.size();
  press("domains-add");
  waitForMessage(before);
  // The add is refused with the generic text followed by the app's offline refusal for that path,
  // and nothing is sent.
  EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · ") +
                                 state->offlineRefusalText(QStringLiteral("/api/tenant/domains")));
  EXPECT_TRUE(sent("POST", "/api/tenant/domains").empty());
}

// The server's texts on buttons are shown as sent: an "&" is not taken for a shortcut.
TEST_F(DomainsScreenTest, AnAmpersandOnAButtonIsShownAsSent) {
  open(Json{{"subdomainUrl", "https://shapla.kordal.app/?a=1&b=2"},
            {"serverIp", "203.0.113.24&"},
            {"domains", Json::parse(R"([{"id": 7, "domain": "r&d.example", "status": "active"},
                                        {"id": 8, "domain": "b.example"}])")}});
  const struct {
    const char *key;
    const char *text;
  } cases[] = {{"domains-subdomain", "https://shapla.kordal.app/?a=1&&b=2"},
               {"domains-copy-ip", "203.0.113.24&&"},
               {"domain-open-7", "r&&d.example"}};
  for (const auto &c : cases) {
    auto *button = find<QPushButton>(c.key);
    ASSERT_NE(button, nullptr) << c.key;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.text)) << c.key;
  }
}

TEST_F(DomainsScreenTest, OnlyWebAddressesOpen) {
  DomainsUrlRecorder recorder;
  // "file" is registered too, so an open of a non-web address would be recorded and the test would
  // see it.
  const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                            QStringLiteral("file")};
  for (const QString &scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  const struct {
    const char *store;
    const char *domain;
    const char *storeOpens;
    const char *domainOpens;
  } cases[] = {
      {"https://shapla.kordal.app", "shapla.com", "https://shapla.kordal.app",
       "https://shapla.com"},
      {"file:///x", "https://shapla.com", "", "https://shapla.com"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.store);
    Json domains{
        {"subdomainUrl", c.store},
        {"serverIp", "203.0.113.24"},
        {"domains", Json::array({{{"id", 1}, {"domain", c.domain}, {"status", "active"}}})}};
    auto *page = open(domains);
    recorder.opened.clear();
    press("domains-subdomain");
    // An empty storeOpens means no open is expected at all.
    EXPECT_EQ(recorder.opened, c.storeOpens[0] ? QList<QUrl>{QUrl(c.storeOpens)} : QList<QUrl>{});
    recorder.opened.clear();
    press("domain-open-1");
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(c.domainOpens)});
    delete page;
    settleEvents(2);
  }
  // The handlers are removed so later tests open URLs normally.
  for (const QString &scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace
} // namespace kordal

#include "settings_domains_screen_test.moc"
