// The VAT and service-charge page against the fake tenant API: the worked example and presets
// as the typing changes, the row write then the Mushak keys, a created row kept across a failed
// Mushak write, the till's rate after a save, the lock and a failed load.
#include "core/number_format.h"
#include "features/pos/model/pos_pricing.h"
#include "features/pos/pos_screen_state.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_vat_screen.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace kordal {
namespace {

const QString kVatPath = QStringLiteral("/api/tenant/vat-settings");

// The helpers drive the page through widget object names: setRows seeds the fake store, open shows
// a new screen and waits for its load, and the finders return a neutral value for an absent
// widget, so a failed lookup reads as a mismatch rather than a crash.
class VatSettingsTest : public SettingsPageTest {
protected:
  // Replaces the store's vatSettings rows wholesale and sets its "vat" entry to an empty object,
  // so each test sees only the rows it passes; an empty array means the page starts with no row
  // id.
  void setRows(Json rows) {
    server.withStore([&](Json &store) {
      store["vatSettings"] = std::move(rows);
      store["vat"] = Json::object();
    });
  }
  // EXPECT rather than ASSERT: a load that never finishes is recorded as a failure, but the page
  // is still returned to the caller.
  VatSettingsScreen *open() {
    auto *page = show(new VatSettingsScreen(*state));
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    return page;
  }
  // On failure the ASSERT leaves only this helper, so the calling test keeps running. The save
  // goes through the button, so a disabled button sends nothing.
  void saveAndWait(VatSettingsScreen *page) {
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  }
  // Clicks only when the box differs from the wanted state, so repeated calls are harmless. Going
  // through click() fires the same signals a user would, and those show or hide the matching
  // percentage field.
  void check(const char *key, bool on) {
    auto *box = find<QCheckBox>(key);
    ASSERT_NE(box, nullptr) << key;
    if (box->isChecked() != on) box->click();
  }
  // setText emits textChanged but not textEdited, so anything the page updates on textEdited alone
  // would not follow these calls.
  void type(const char *key, const char *text) {
    auto *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->setText(QString::fromUtf8(text));
  }
  QString figure(const char *key) {
    auto *label = find<QLabel>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  bool filled(const char *key) {
    auto *button = find<QPushButton>(key);
    return button && buttonKind(button) == ButtonKind::primary;
  }
};

// Worked example on a 1,000 subtotal: service at 10% gives 100, and VAT at 15% is taken on the
// 1,100, giving 165 and a total of 1,265. With service off, VAT at 7.5% of 1,000 is 75 and the
// total is 1,075. The unreadable "abc" and the out-of-range "1e400" both count as zero, leaving
// 1,000.
TEST_F(VatSettingsTest, ExampleAndPresetsFollowTheTyping) {
  setRows(Json::array());
  auto *page = open();
  EXPECT_FALSE(find<QCheckBox>("vat-enabled")->isChecked());
  EXPECT_FALSE(find<QCheckBox>("service-charge-enabled")->isChecked());
  EXPECT_EQ(find<QLineEdit>("vat-percentage"), nullptr); // hidden while off
  // Each case holds the service and VAT switches and texts, then the figures expected for service,
  // VAT and total, in that order.
  const struct {
    bool serviceOn;
    const char *service;
    bool vatOn;
    const char *vat;
    const char *shown[3];
  } cases[] = {
      {true, "10", true, "15", {"৳100.00", "৳165.00", "৳1,265.00"}},
      {false, "10", true, "7.5", {"৳0.00", "৳75.00", "৳1,075.00"}},
      {true, "abc", true, "1e400", {"৳0.00", "৳0.00", "৳1,000.00"}},
  };
  // Both switches go on before typing because a switched-off rate's field is hidden and cannot be
  // found. The case's own switch states are set only afterwards, so a switched-off service charge
  // keeps its typed text but adds nothing.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.vat);
    check("service-charge-enabled", true);
    check("vat-enabled", true);
    type("service-charge-percentage", c.service);
    type("vat-percentage", c.vat);
    check("service-charge-enabled", c.serviceOn);
    check("vat-enabled", c.vatOn);
    EXPECT_EQ(figure("vat-example-subtotal"), "৳1,000.00");
    EXPECT_EQ(figure("vat-example-service"), c.shown[0]);
    EXPECT_EQ(figure("vat-example-vat"), c.shown[1]);
    EXPECT_EQ(figure("vat-example-total"), c.shown[2]);
  }
  // Presets match the typed value, not the text: "7.50" still fills the 7.5 preset, and the 5
  // preset stays unfilled.
  type("vat-percentage", "7.5");
  EXPECT_TRUE(filled("vat-preset-7.5"));
  EXPECT_FALSE(filled("vat-preset-5"));
  type("vat-percentage", "7.50");
  EXPECT_TRUE(filled("vat-preset-7.5"));
  {
    // Drawn filled too (under the kit's style sheet, put back afterwards).
    const QString sheet = qApp->styleSheet();
    // Style sheet, palette and font are all application-wide, so each is saved before applyTheme
    // and put back after it, keeping later tests on the default look.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    applyTheme(*qApp, ThemeMode::Light, 1.0);
    settleEvents(2);
    // Samples one pixel six pixels in from the left edge at mid-height of the grabbed button, a
    // point inside its drawn background.
    const auto fill = [&](const char *key) {
      QPushButton *button = find<QPushButton>(key);
      return button->grab().toImage().pixel(6, button->height() / 2);
    };
    for (const char *typed : {"5", "7.5"}) {
      SCOPED_TRACE(typed);
      type("vat-percentage", typed);
      settleEvents(1);
      // Typing "5" should paint only the 5 preset in the primary colour, and typing "7.5" only the
      // 7.5 preset, so the two comparisons expect opposite results.
      const bool five = std::string_view(typed) == "5";
      EXPECT_EQ(QColor(fill("vat-preset-5")) == themeColor(ColorRole::primary), five);
      EXPECT_EQ(QColor(fill("vat-preset-7.5")) == themeColor(ColorRole::primary), !five);
    }
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
  }
  // Pressing a preset writes its number into the field and moves the highlight off the previous
  // preset; the captions carry a percent sign.
  press("vat-preset-15");
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "15");
  EXPECT_TRUE(filled("vat-preset-15"));
  EXPECT_FALSE(filled("vat-preset-7.5"));
  EXPECT_EQ(find<QPushButton>("vat-preset-7.5")->text(), "7.5%");
  EXPECT_EQ(find<QPushButton>("service-charge-preset-10")->text(), "10%");
  (void)page;
}

// With no stored row, the first save creates one by POST and the page reloads to learn its id;
// each later save updates that row by PUT to its own path.
TEST_F(VatSettingsTest, FirstSavePostsThenReloadsAndTheNextPuts) {
  setRows(Json::array());
  auto *page = open();
  EXPECT_EQ(page->rowId(), std::nullopt);
  check("vat-enabled", true);
  type("vat-percentage", "7.50");
  check("mushak-enabled", true);
  // The padding around the BIN and the registered name is trimmed in the settings write checked
  // below.
  type("vat-bin", " 0001 ");
  type("vat-reg-name", " Shapla Kitchen Ltd ");
  // A switched-off rate is still saved, so one not read whole is refused; "12,5" is not 12.
  check("service-charge-enabled", true);
  // "12,5" is typed while the switch is on, then the switch goes off. The save still checks the
  // hidden rate and refuses before sending any request.
  type("service-charge-percentage", "12,5");
  check("service-charge-enabled", false);
  saveAndWait(page);
  ASSERT_TRUE(waitUntil([&] {
    return !messages.isEmpty() &&
           messages.last() ==
               QStringLiteral("Enter each rate as a percentage from 0 to 100, e.g. 7.5");
  }));
  messages.clear();
  EXPECT_TRUE(sent("POST", "/api/tenant/vat-settings").empty());
  check("service-charge-enabled", true);
  // An empty rate is accepted and goes out as "0", unlike the unreadable "12,5".
  type("service-charge-percentage", "");
  check("service-charge-enabled", false);
  saveAndWait(page);
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  // The row body carries the rates as strings with trailing zeros dropped ("7.50" becomes "7.5"),
  // and the switched-off service charge still sends its rate.
  const auto posts = sent("POST", "/api/tenant/vat-settings");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, R"({"isVatEnabled":true,"vatPercentage":"7.5",)"
                           R"("isServiceChargeEnabled":false,"serviceChargePercentage":"0"})");
  // The settings write follows the row write. It carries the Mushak flag as the string "1" with
  // every text trimmed, and the address, never typed, goes out empty.
  const auto puts = sent("PUT", "/api/tenant/settings");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].body, R"({"mushak_enabled":"1","vat_bin":"0001",)"
                          R"("vat_reg_name":"Shapla Kitchen Ltd","vat_reg_address":""})");
  EXPECT_EQ(messages.last(), QStringLiteral("VAT settings saved"));
  // The two reads are the first load and the reload after the POST, which brings the row id and
  // the normalised "7.5".
  EXPECT_EQ(sent("GET", "/api/tenant/vat-settings").size(), 2u); // reloaded
  ASSERT_TRUE(page->rowId().has_value());
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "7.5");
  EXPECT_EQ(find<QLineEdit>("vat-bin")->text(), "0001");

  // With the id known, saving again sends no second POST and exactly one PUT to the row's own
  // path.
  saveAndWait(page);
  EXPECT_EQ(sent("POST", "/api/tenant/vat-settings").size(), 1u);
  const std::string rowPath = "/api/tenant/vat-settings/" + std::to_string(*page->rowId());
  ASSERT_EQ(sent("PUT", rowPath.c_str()).size(), 1u);

  // The till reads the first row as its "vat".
  await(state->syncOfflineData());
  // After syncing, the till takes its VAT percentage from the saved row: one cart line of 1,000 at
  // 7.5% gives 75.
  PosScreenState till(*state);
  PosPricingInputs inputs;
  inputs.vatPercentage = till.currentVatPercentage();
  EXPECT_EQ(formatMoney(computePosTotals({PosCartLine{1000, 1, 0}}, inputs).vat), "৳75.00");
}

// Only the first row, id 4, is loaded, so the second row's 99% is ignored. The flags accept the
// string "TRUE" and the number 1, and rates accept numbers or numeric strings, with "12.50" shown
// as "12.5". Total: 1,000 plus 100 of service, plus 12.5% VAT on 1,100 (137.50), gives 1,237.50.
TEST_F(VatSettingsTest, LoadsTheFirstRowLeniently) {
  setRows(parseJson(std::string_view(R"([
      {"id": 4, "isVatEnabled": "TRUE", "vatPercentage": "12.50",
       "isServiceChargeEnabled": 1, "serviceChargePercentage": 10},
      {"id": 9, "isVatEnabled": false, "vatPercentage": 99}])")));
  setSettings(Json{{"mushak_enabled", "true"}, {"vat_bin", "B1"}});
  auto *page = open();
  EXPECT_EQ(page->rowId(), 4);
  EXPECT_TRUE(find<QCheckBox>("vat-enabled")->isChecked());
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "12.5");
  EXPECT_EQ(find<QLineEdit>("service-charge-percentage")->text(), "10");
  EXPECT_FALSE(find<QCheckBox>("mushak-enabled")->isChecked()); // only "1" is on
  EXPECT_EQ(figure("vat-example-total"), "৳1,237.50");
  // The save goes to the loaded row's path, and the stored Mushak value "true", which was not "1",
  // is written back as "0".
  saveAndWait(page);
  EXPECT_EQ(sent("PUT", "/api/tenant/vat-settings/4").size(), 1u);
  EXPECT_EQ(sent("PUT", "/api/tenant/settings").back().json()["mushak_enabled"], "0");
}

// A refused row write shows the server's message after a fixed prefix and stops there. No Mushak
// write follows and the page does not reload, so the read count stays at the first load's one.
TEST_F(VatSettingsTest, RefusedRowWriteSendsNoSettings) {
  setRows(Json::array());
  server.addFault("POST", "/api/tenant/vat-settings",
                  fake::Fault::answer(422, R"({"message":"The vat percentage is invalid."})", 1));
  auto *page = open();
  saveAndWait(page);
  EXPECT_EQ(messages.last(),
            QStringLiteral("Something went wrong · The vat percentage is invalid."));
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
  EXPECT_EQ(sent("GET", "/api/tenant/vat-settings").size(), 1u);
}

// The row write succeeds and the settings write then fails, yet the page keeps the new row's id.
// The second save therefore updates that row instead of creating another, the store still holds
// one row, and the Mushak write is tried on both saves.
TEST_F(VatSettingsTest, CreatedRowIsKeptWhenTheMushakWriteFails) {
  setRows(Json::array());
  server.addFault("PUT", "/api/tenant/settings",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  auto *page = open();
  check("vat-enabled", true);
  type("vat-percentage", "5");
  saveAndWait(page);
  EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · Server Error"));
  ASSERT_TRUE(page->rowId().has_value());
  saveAndWait(page);
  EXPECT_EQ(sent("POST", "/api/tenant/vat-settings").size(), 1u);
  const std::string rowPath = "/api/tenant/vat-settings/" + std::to_string(*page->rowId());
  EXPECT_EQ(sent("PUT", rowPath.c_str()).size(), 1u);
  server.withStore([](Json &store) { EXPECT_EQ(store["vatSettings"].size(), 1u); });
  EXPECT_EQ(sent("PUT", "/api/tenant/settings").size(), 2u);
}

// Besides the disabled controls, a direct call to save() still sends neither write, so the lock
// also holds when the button is bypassed.
TEST_F(VatSettingsTest, LockedForTheDemo) {
  asDemo();
  auto *page = open();
  EXPECT_TRUE(page->frame()->lockStrip()->isVisible());
  for (const char *key : {"vat-enabled", "service-charge-enabled", "mushak-enabled"})
    EXPECT_FALSE(find<QCheckBox>(key)->isEnabled()) << key;
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  await(page->save());
  EXPECT_TRUE(sent("POST", "/api/tenant/vat-settings").empty());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
}

// When either first read fails, Save is off and a direct save() sends nothing, so a page that
// never loaded cannot write over stored rows. Retry on the error panel reloads the page and turns
// Save on.
TEST_F(VatSettingsTest, FailedFirstLoadOfEitherReadSendsNothingUntilRetry) {
  for (const char *path : {"/api/tenant/vat-settings", "/api/tenant/settings/all"}) {
    SCOPED_TRACE(path);
    setRows(Json::array());
    server.addFault("GET", path, fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
    auto *page = open();
    auto *save = find<QPushButton>("settings-save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    await(page->save());
    EXPECT_TRUE(sent("POST", "/api/tenant/vat-settings").empty());
    ASSERT_NE(page->frame()->errorPanel(), nullptr);
    page->frame()->errorPanel()->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->loading() && save->isEnabled(); }));
    // Deleted so that the next pass opens a fresh page and finds only that page's widgets.
    delete page;
  }
}

// A stored copy is for reading: it says so, Save stays off, and the page reads the server
// again when the connection returns unless it holds edits.
class VatStoredCopyTest : public VatSettingsTest {
protected:
  // The first visit stores the copy at 5%, and then the server's row becomes 7.5%. A field showing
  // 5 therefore means the stored copy, and 7.5 means a fresh read from the server.
  void SetUp() override {
    VatSettingsTest::SetUp();
    setRows(Json::array({Json{{"id", 1},
                              {"isVatEnabled", true},
                              {"vatPercentage", 5},
                              {"isServiceChargeEnabled", false},
                              {"serviceChargePercentage", 0}}}));
    // The first visit stores the copy; another manager then raises the rate.
    open();
    delete find<VatSettingsScreen>("settings-vat");
    server.withStore([](Json &store) { store["vatSettings"][0]["vatPercentage"] = 7.5; });
  }
  bool saveEnabled() {
    auto *save = find<QPushButton>("settings-save");
    return save && save->isEnabled();
  }
  bool visible(const char *key) {
    QWidget *widget = find<QWidget>(key);
    return widget && widget->isVisible();
  }
  // Returns an empty string while the field is absent, so waitUntil can poll it during a reload.
  QString vatText() {
    auto *field = find<QLineEdit>("vat-percentage");
    return field ? field->text() : QString();
  }
};

// The connection is dropped while online, which is not an HTTP error. The page falls back to the
// stored 5%, marks it stale with a visible notice and keeps Save off. A direct save() adds no PUT,
// and the server keeps 7.5.
TEST_F(VatStoredCopyTest, AFailedReadWhileOnlineShowsTheCopyWithSaveOff) {
  server.addFault("GET", "/api/tenant/vat-settings", fake::Fault::drop());
  auto *page = open();
  ASSERT_TRUE(state->isOnline());
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "5");
  EXPECT_TRUE(visible("settings-stale-strip"));
  // Scans every label for the notice text, counting only a label visible relative to the window.
  bool said = false;
  for (QLabel *label : window->findChildren<QLabel *>())
    said = said ||
           (label->isVisibleTo(window.get()) &&
            label->text() == QStringLiteral("Could not reach the server — showing the last saved "
                                            "settings"));
  EXPECT_TRUE(said);
  EXPECT_FALSE(saveEnabled());
  // Counted before and compared after, so PUTs made during SetUp do not affect the check.
  const std::size_t writes = requestCount("PUT", "/api/tenant/vat-settings/1");
  await(page->save());
  EXPECT_EQ(requestCount("PUT", "/api/tenant/vat-settings/1"), writes);
  EXPECT_EQ(server.storeCopy()["vatSettings"][0]["vatPercentage"], 7.5);
}

// Opened offline, the page shows the stored 5% under the offline strip. When the connection
// returns it reads the server again, shows 7.5, turns Save on and shows no stale strip.
TEST_F(VatStoredCopyTest, OpenedOfflineItReloadsWhenTheConnectionReturns) {
  goOffline();
  open();
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "5");
  EXPECT_TRUE(visible("settings-offline-strip"));
  EXPECT_FALSE(saveEnabled());
  connectivity.setOnline(true);
  EXPECT_TRUE(waitUntil([&] { return vatText() == "7.5"; }));
  EXPECT_TRUE(waitUntil([&] { return saveEnabled(); }));
  EXPECT_FALSE(visible("settings-stale-strip"));
}

// With an edit pending, the returning connection does not replace it: the typed 10 stays, the kept
// strip appears and Save stays off.
TEST_F(VatStoredCopyTest, EditsMadeOfflineAreKeptAndMarkedWhenTheConnectionReturns) {
  goOffline();
  open();
  type("vat-percentage", "10");
  connectivity.setOnline(true);
  EXPECT_TRUE(waitUntil([&] { return visible("settings-kept-strip"); }));
  EXPECT_EQ(find<QLineEdit>("vat-percentage")->text(), "10");
  EXPECT_FALSE(saveEnabled());
}

} // namespace
} // namespace kordal
