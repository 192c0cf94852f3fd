// The payment gateways page against the fake tenant API: cards from the rows or their
// fallbacks, write-only secrets, the save body of each provider, fresh cards after a save, the
// two kinds of refusal, a failed first load and a stored copy that no card may write back.
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_gateways_screen.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_page_blocks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kordal {
namespace {

// Tooltip the refusal test expects on a save button disabled for the demo session; the check is
// exact string equality, so any change in the screen's wording fails it.
const QString kDemoRefusal = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");

// Fixture helpers that seed the fake server's store, open the screen and read widgets by object
// name. Each reader returns a placeholder text or false for a missing widget, so an absent widget
// fails an expectation instead of dereferencing null.
class GatewaysTest : public SettingsPageTest {
protected:
  // Replaces the whole paymentGateways array in the fake store with the parsed text; it has to run
  // before open(), because the screen reads the rows during its first load.
  void setRows(const char *rows) {
    server.withStore(
        [&](Json &store) { store["paymentGateways"] = parseJson(std::string_view(rows)); });
  }
  // Waits for the load to end, then settles two event rounds so the cards built after the load
  // exist before any lookup. The caller owns the page and deletes it before opening another in the
  // same test.
  PaymentGatewaysScreen *open() {
    auto *page = show(new PaymentGatewaysScreen(*state));
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  QString badge(const char *provider) {
    auto *pill = find<StatusBadge>(QStringLiteral("gateway-%1-status").arg(provider));
    return pill ? pill->label() : QStringLiteral("<none>");
  }
  // A missing checkbox counts as unchecked, so an EXPECT_FALSE on it also passes when the box does
  // not exist.
  bool on(const char *key) {
    auto *box = find<QCheckBox>(key);
    return box && box->isChecked();
  }
  QString help(const char *key) {
    auto *label = find<QLabel>(QString::fromLatin1(key) + QStringLiteral("-help"));
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Returns a null Json when no PUT has been recorded, so indexing it in an expectation fails
  // instead of reading a missing element.
  Json lastPut() const {
    const auto puts = sent("PUT", "/api/tenant/payment-gateways");
    return puts.empty() ? Json() : puts.back().json();
  }
  // The message count is taken first so the wait can tell this save's message from earlier ones. A
  // successful save starts a reload at once, so the loading flag alone could read false before the
  // save ends. The three extra rounds let the remade cards appear.
  void saveCard(PaymentGatewaysScreen *page, const char *provider) {
    const qsizetype shown = messages.size();
    press(QStringLiteral("gateway-%1-save").arg(provider).toLatin1().constData());
    // The bar comes before the reload, which starts at once.
    ASSERT_TRUE(waitUntil([&] { return messages.size() > shown && !page->loading(); }));
    settleEvents(3);
  }
};

// Both the empty list and a list holding only an unknown provider must still produce a card at
// revision 1 for each of the four known providers. Each card is inactive and not live. The two
// keyed providers read "Not set" and the other two "No keys needed". The cod card has no
// credentials block, and the unknown row becomes a note widget instead of a card.
TEST_F(GatewaysTest, FallbackRowsForEveryMissingProvider) {
  for (const char *rows : {R"([])", R"([{"provider": "rocket", "isActive": true}])"}) {
    SCOPED_TRACE(rows);
    setRows(rows);
    auto *page = open();
    for (const char *provider : {"bkash", "nagad", "card", "cod"}) {
      SCOPED_TRACE(provider);
      EXPECT_NE(find<QWidget>(QStringLiteral("gateway-%1-1").arg(provider)), nullptr);
      EXPECT_FALSE(on(QStringLiteral("gateway-%1-active").arg(provider).toLatin1()));
      EXPECT_FALSE(on(QStringLiteral("gateway-%1-live").arg(provider).toLatin1()));
    }
    EXPECT_EQ(badge("bkash"), "Not set");
    EXPECT_EQ(badge("nagad"), "Not set");
    EXPECT_EQ(badge("card"), "No keys needed");
    EXPECT_EQ(badge("cod"), "No keys needed");
    EXPECT_EQ(find<QWidget>("gateway-cod-credentials"), nullptr);
    EXPECT_NE(find<QWidget>("gateway-security-note"), nullptr);
    EXPECT_NE(find<QWidget>("gateway-rocket-note"), nullptr);
    delete page;
  }
}

// Numeric 1, the string "1" and "TRUE" in any case count as active; "yes" and 0 do not.
TEST_F(GatewaysTest, ActiveFlagIsReadLeniently) {
  const struct {
    const char *value;
    bool active;
  } cases[] = {{"1", true}, {"\"1\"", true}, {"\"TRUE\"", true}, {"\"yes\"", false}, {"0", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    setRows((std::string(R"([{"provider": "card", "isActive": )") + c.value + "}]").c_str());
    auto *page = open();
    EXPECT_EQ(on("gateway-card-active"), c.active);
    delete page;
  }
}

// The card is built from a Fields value without the screen, so spec 0 must be the bkash spec for
// the object names below to match. mayEdit and loaded are set so the card behaves as an editable,
// loaded one.
TEST_F(GatewaysTest, SecretsStayBlankAndMarksFollowTheStatus) {
  // A card made straight from a row whose credentials hold a secret still shows none.
  GatewayCard::Fields fields;
  fields.appState = state.get();
  fields.gateway = gatewaySpecs()[0];
  fields.row = parseJson(std::string_view(R"({"provider": "bkash", "configured": true,
      "credentialStatus": {"appKey_set": true},
      "credentials": {"appKey": "bk-live-key", "baseUrl": "https://bk.test"}})"));
  fields.mayEdit = true;
  fields.loaded = true;
  auto *card = show(new GatewayCard(std::move(fields)));
  auto *appKey = find<QLineEdit>("gateway-bkash-appKey");
  ASSERT_NE(appKey, nullptr);
  EXPECT_TRUE(appKey->text().isEmpty());
  EXPECT_EQ(appKey->echoMode(), QLineEdit::Password);
  // A secret marked set in credentialStatus gets the dots placeholder and "leave blank to keep"
  // help. The three secrets without a mark get "Enter value" and "Not configured yet".
  EXPECT_EQ(appKey->placeholderText(), "••••••••");
  EXPECT_EQ(help("gateway-bkash-appKey"), "Configured — leave blank to keep");
  for (const char *key :
       {"gateway-bkash-appSecret", "gateway-bkash-username", "gateway-bkash-password"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(find<QLineEdit>(key)->text().isEmpty());
    EXPECT_EQ(find<QLineEdit>(key)->placeholderText(), "Enter value");
    EXPECT_EQ(help(key), "Not configured yet");
  }
  auto *base = find<QLineEdit>("gateway-bkash-baseUrl");
  EXPECT_EQ(base->text(), "https://bk.test");
  EXPECT_EQ(base->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(help("gateway-bkash-baseUrl"), "<none>");
  EXPECT_EQ(badge("bkash"), "Configured");
  // Blank secrets are left out of body(), so the stored appKey from the row is not written back.
  // Only the shown baseUrl remains.
  EXPECT_EQ(card->body()["credentials"], Json({{"baseUrl", "https://bk.test"}}));
  delete card;
}

TEST_F(GatewaysTest, SaveSendsTheProviderBodyAndRemakesEveryCard) {
  auto *page = open();
  EXPECT_EQ(badge("bkash"), "Not set"); // the demo row lacks two of the four secrets
  EXPECT_TRUE(on("gateway-bkash-active"));
  EXPECT_EQ(help("gateway-bkash-appKey"), "Configured — leave blank to keep");
  EXPECT_EQ(help("gateway-bkash-username"), "Not configured yet");
  // The secrets are never prefilled, so a cleared non-secret field is still sent as an empty
  // string. A whitespace-only secret is dropped, and other secrets are sent trimmed. The expected
  // PUT below shows both rules.
  find<QLineEdit>("gateway-bkash-baseUrl")->clear();
  find<QLineEdit>("gateway-bkash-appSecret")->setText(QStringLiteral("   "));
  find<QLineEdit>("gateway-bkash-username")->setText(QStringLiteral(" merchant-01 "));
  find<QLineEdit>("gateway-bkash-password")->setText(QStringLiteral("pw-9"));
  find<QCheckBox>("gateway-bkash-live")->click();
  // Text typed on another card is not part of this save, and the reload after the save wipes it.
  find<QLineEdit>("gateway-nagad-cfg-label")->setText(QStringLiteral("typed, not saved"));
  saveCard(page, "bkash");
  EXPECT_EQ(
      lastPut().dump(),
      R"({"provider":"bkash","isActive":true,"isLive":true,)"
      R"("credentials":{"username":"merchant-01","password":"pw-9","baseUrl":""},)"
      R"("config":{"label":"bKash","instructions":"Approve the payment in your bKash app."}})");
  EXPECT_EQ(messages.last(), QStringLiteral("Payment gateway saved · bKash"));
  // Revision 2 marks the reload after the save. Card names carry the revision, so the -1 card is
  // gone and a -2 card exists.
  EXPECT_EQ(page->revision(), 2);
  EXPECT_NE(find<QWidget>("gateway-bkash-2"), nullptr);
  EXPECT_EQ(find<QWidget>("gateway-bkash-1"), nullptr);
  EXPECT_TRUE(find<QLineEdit>("gateway-bkash-username")->text().isEmpty());
  EXPECT_EQ(help("gateway-bkash-username"), "Configured — leave blank to keep");
  EXPECT_EQ(badge("bkash"), "Configured");
  EXPECT_TRUE(on("gateway-bkash-live"));
  // The live checkbox's caption is read as the first QLabel directly under the checkbox's parent.
  EXPECT_EQ(find<QCheckBox>("gateway-bkash-live")
                ->parentWidget()
                ->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)[0]
                ->text(),
            "Live mode");
  EXPECT_TRUE(find<QLineEdit>("gateway-nagad-cfg-label")->text().isEmpty());

  // The cod card has no credential fields, so its body carries an empty credentials object, and
  // its instructions are trimmed before sending.
  find<QPlainTextEdit>("gateway-cod-cfg-instructions")->setPlainText(QStringLiteral(" Pay cash "));
  saveCard(page, "cod");
  EXPECT_EQ(lastPut()["credentials"], Json::object());
  EXPECT_EQ(lastPut()["config"]["instructions"], "Pay cash");
}

// The fault answers the first PUT with 422. The bar shows the generic prefix plus the server's
// message. No reload follows, so the revision stays 1, the typed text stays and the button comes
// back on.
TEST_F(GatewaysTest, FailedSaveKeepsTheTypingAndDoesNotReload) {
  server.addFault("PUT", "/api/tenant/payment-gateways",
                  fake::Fault::answer(422, R"({"message":"The base url is invalid."})", 1));
  auto *page = open();
  find<QLineEdit>("gateway-card-baseUrl")->setText(QStringLiteral("nope"));
  saveCard(page, "card");
  EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · The base url is invalid."));
  EXPECT_EQ(page->revision(), 1);
  EXPECT_EQ(find<QLineEdit>("gateway-card-baseUrl")->text(), "nope");
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("gateway-card-save")->isEnabled(); }));
}

// A demo session shows the lock strip and keeps the footer with a disabled save button and
// tooltip. A user with only settings.view gets no lock strip and no save footer at all. In both
// cases every input is disabled and no PUT goes out.
TEST_F(GatewaysTest, RefusalsLockTheCards) {
  asDemo();
  auto *page = open();
  EXPECT_TRUE(page->frame()->lockStrip()->isVisible());
  auto *save = find<QPushButton>("gateway-bkash-save");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(save->toolTip(), kDemoRefusal);
  EXPECT_FALSE(find<QLineEdit>("gateway-bkash-appKey")->isEnabled());
  EXPECT_FALSE(find<QCheckBox>("gateway-bkash-active")->isEnabled());
  delete page;

  asUser({QStringLiteral("settings.view")});
  page = open();
  EXPECT_FALSE(page->frame()->lockStrip()->isVisible());
  EXPECT_EQ(find<QPushButton>("gateway-bkash-save"), nullptr); // no footer
  EXPECT_FALSE(find<QLineEdit>("gateway-nagad-merchantId")->isEnabled());
  EXPECT_FALSE(find<QCheckBox>("gateway-cod-live")->isEnabled());
  EXPECT_TRUE(sent("PUT", "/api/tenant/payment-gateways").empty());
}

// The first GET fails once with 500, so the cards come from the fallback rows with save disabled.
// A retry through the error panel is the first successful load, so the revision is still 1 and
// saving turns on. Nothing is sent before the retry.
TEST_F(GatewaysTest, FailedFirstLoadSendsNothingUntilRetry) {
  server.addFault("GET", "/api/tenant/payment-gateways",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  auto *page = open();
  auto *save = find<QPushButton>("gateway-bkash-save");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(on("gateway-bkash-active")); // the fallback row
  ASSERT_NE(page->frame()->errorPanel(), nullptr);
  page->frame()->errorPanel()->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && page->revision() == 1; }));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("gateway-bkash-save")->isEnabled(); }));
  EXPECT_TRUE(on("gateway-bkash-active"));
  EXPECT_TRUE(sent("PUT", "/api/tenant/payment-gateways").empty());
}

// The first visit stores the copy; another manager then switches bKash off.
class GatewaysStoredCopyTest : public GatewaysTest {
protected:
  // The first open stores a copy of the active row. Setting isActive false in the server
  // afterwards lets each test tell the stored copy (on) from a fresh read (off). The early return
  // stops the setup after a fatal failure in the base setup.
  void SetUp() override {
    GatewaysTest::SetUp();
    if (HasFatalFailure()) return;
    setRows(R"([{"provider": "bkash", "isActive": true, "isLive": false,
                 "credentials": {"baseUrl": "https://bkash.example"},
                 "config": {"label": "bKash", "instructions": ""}}])");
    delete open();
    settleEvents(2);
    server.withStore([](Json &store) { store["paymentGateways"][0]["isActive"] = false; });
  }
  // A missing button counts as disabled, as for the checkboxes.
  bool saveEnabled(const char *provider) {
    auto *save = find<QPushButton>(QStringLiteral("gateway-%1-save").arg(provider));
    return save && save->isEnabled();
  }
  // A widget that exists but is hidden counts as not visible.
  bool visible(const char *key) {
    QWidget *widget = find<QWidget>(key);
    return widget && widget->isVisible();
  }
};

TEST_F(GatewaysStoredCopyTest, AFailedReadWhileOnlineKeepsEveryCardFromSaving) {
  // The dropped GET leaves the page on its stored copy while the app still reports being online.
  // That is what the fromServer() check distinguishes.
  server.addFault("GET", "/api/tenant/payment-gateways", fake::Fault::drop());
  auto *page = open();
  ASSERT_TRUE(state->isOnline());
  EXPECT_FALSE(page->fromServer());
  EXPECT_TRUE(on("gateway-bkash-active")); // the stored copy
  EXPECT_TRUE(visible("settings-stale-strip"));
  for (const char *provider : {"bkash", "nagad", "card", "cod"}) {
    SCOPED_TRACE(provider);
    EXPECT_FALSE(saveEnabled(provider));
    auto *card = find<GatewayCard>(QStringLiteral("gateway-%1-1").arg(provider));
    ASSERT_NE(card, nullptr);
    // Calling save() directly goes around the disabled button, to show that the card itself
    // refuses to write while its data is not from the server.
    await(card->save());
  }
  EXPECT_TRUE(sent("PUT", "/api/tenant/payment-gateways").empty());
  EXPECT_EQ(server.storeCopy()["paymentGateways"][0]["isActive"], false);

  // With the fault gone, a reload reads the switched-off row, hides the stale strip and turns
  // saving back on.
  server.clearFaults();
  await(page->load());
  ASSERT_TRUE(waitUntil([&] { return saveEnabled("bkash"); }));
  EXPECT_FALSE(on("gateway-bkash-active"));
  EXPECT_FALSE(visible("settings-stale-strip"));
}

TEST_F(GatewaysStoredCopyTest, OpenedOfflineTheCardsReloadWhenTheConnectionReturns) {
  // Opened offline, the page shows the stored copy behind the offline strip. When the connection
  // returns, the page reloads on its own to revision 2 and shows the server's inactive row.
  goOffline();
  auto *page = open();
  EXPECT_TRUE(on("gateway-bkash-active"));
  EXPECT_TRUE(visible("settings-offline-strip"));
  EXPECT_FALSE(saveEnabled("bkash"));
  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return page->revision() == 2 && !page->loading(); }));
  ASSERT_TRUE(waitUntil([&] { return saveEnabled("bkash"); }));
  EXPECT_FALSE(on("gateway-bkash-active"));
}

// Typing over a stored copy survives the connection's return, and the page says it kept it.
TEST_F(GatewaysStoredCopyTest, TypingOverTheCopyIsKeptWhenTheConnectionReturns) {
  goOffline();
  auto *page = open();
  auto *label = find<QLineEdit>("gateway-bkash-cfg-label");
  ASSERT_NE(label, nullptr);
  // Editing a field over the stored copy keeps the page at revision 1 when the connection returns.
  // The kept strip appears, the typed label stays and save remains off.
  label->setText(QStringLiteral("bKash (shop)"));
  connectivity.setOnline(true);
  EXPECT_TRUE(waitUntil([&] { return visible("settings-kept-strip"); }));
  EXPECT_EQ(page->revision(), 1);
  EXPECT_EQ(find<QLineEdit>("gateway-bkash-cfg-label")->text(), "bKash (shop)");
  EXPECT_FALSE(saveEnabled("bkash"));
}

} // namespace
} // namespace kordal
