// The general settings page against the fake tenant API: what it shows of the stored keys, the
// one write of all seventeen, the logo upload a save waits for, the lock and a failed load.
#include "features/menu/menu_image_field.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_screen.h"
#include "settings/settings_page_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace kordal {
namespace {

// The seventeen keys in the order the save body must list them. keysOf compares that order, so
// reordering this array fails the first test. The lock test also finds inputs by "setting-" plus
// each key.
const char *const kGeneralKeys[] = {"website_name",
                                    "website_logo",
                                    "email",
                                    "phone",
                                    "address",
                                    "facebook",
                                    "instagram",
                                    "twitter",
                                    "youtube",
                                    "linkedin",
                                    "whatsapp",
                                    "meta_title",
                                    "meta_description",
                                    "meta_keywords",
                                    "google_analytics",
                                    "currency",
                                    "default_language"};

// Fixture for the general page. It holds a temporary directory for upload files, which is removed
// with the fixture.
class GeneralSettingsTest : public SettingsPageTest {
protected:
  // Waits only for the load. Unlike the gateways fixture, it settles no extra event rounds.
  GeneralSettingsScreen *open() {
    auto *page = show(new GeneralSettingsScreen(*state));
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    return page;
  }
  // Waits for saving() to go false whatever the outcome, so callers read the result from the
  // recorded requests and messages.
  void saveAndWait(GeneralSettingsScreen *page) {
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  }
  Json lastPut() const {
    const auto puts = sent("PUT", "/api/tenant/settings");
    return puts.empty() ? Json() : puts.back().json();
  }
  // Collects keys in the order the Json object iterates them, which the first test compares to
  // kGeneralKeys.
  std::vector<std::string> keysOf(const Json &body) const {
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    return keys;
  }
  // Writes a fixed byte payload to a file of the given name in the temporary directory and returns
  // its path. A failed open is reported but the path is still returned.
  QString pngFile(const char *name) {
    const QString path = files.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
                                      "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    return path;
  }

  QTemporaryDir files;
};

// Stored text is shown and sent as it is, with no trimming of spaces or newlines. An empty
// currency shows and sends BDT, and a missing language shows and sends bn. The unrelated vat_bin
// key is not sent, and keys never stored go out as "". The single GET shows that the save does not
// reload.
TEST_F(GeneralSettingsTest, SavesAllSeventeenKeysAsTypedWithTheDefaults) {
  setSettings(Json{{"website_name", "Shapla"},
                   {"address", "  Dhaka  "},
                   {"meta_description", "Line one\nLine two"},
                   {"currency", ""},
                   {"website_logo", "/storage/media/3-logo.png"},
                   {"vat_bin", "kept apart"}});
  auto *page = open();
  EXPECT_EQ(find<QLineEdit>("setting-website_name")->text(), "Shapla");
  EXPECT_EQ(find<QPlainTextEdit>("setting-address")->toPlainText(), "  Dhaka  ");
  EXPECT_EQ(find<QComboBox>("setting-currency")->currentText(), "৳ BDT — Bangladeshi Taka");
  EXPECT_EQ(find<QComboBox>("setting-default_language")->currentText(), "বাংলা (Bengali)");
  EXPECT_EQ(page->logoField()->value().url, QStringLiteral("/storage/media/3-logo.png"));

  find<QLineEdit>("setting-email")->setText(QStringLiteral(" owner@shapla.test "));
  saveAndWait(page);
  const Json body = lastPut();
  std::vector<std::string> expectedKeys(std::begin(kGeneralKeys), std::end(kGeneralKeys));
  EXPECT_EQ(keysOf(body), expectedKeys);
  EXPECT_EQ(body["website_name"], "Shapla");
  EXPECT_EQ(body["address"], "  Dhaka  ");
  EXPECT_EQ(body["meta_description"], "Line one\nLine two");
  EXPECT_EQ(body["email"], " owner@shapla.test ");
  EXPECT_EQ(body["website_logo"], "/storage/media/3-logo.png");
  EXPECT_EQ(body["currency"], "BDT");
  EXPECT_EQ(body["default_language"], "bn");
  EXPECT_EQ(body["facebook"], "");
  EXPECT_EQ(messages.last(), QStringLiteral("Settings saved"));
  EXPECT_EQ(sent("GET", "/api/tenant/settings/all").size(), 1u); // no reload
}

// After the save, the dashboard's tenant name in the app state holds the saved website name.
TEST_F(GeneralSettingsTest, TheSavedNameIsTheOneShownEverywhere) {
  setSettings(Json{{"website_name", "Shapla Kitchen"}});
  AppStateProbe(*state).setDashboard(Json{{"tenant", {{"id", 1}, {"name", "Shapla Kitchen"}}}});
  auto *page = open();
  find<QLineEdit>("setting-website_name")->setText(QStringLiteral("Shapla Kitchen & Grill"));
  saveAndWait(page);
  ASSERT_TRUE(state->dashboard());
  EXPECT_EQ((*state->dashboard())["tenant"]["name"], "Shapla Kitchen & Grill");
}

// Network failures while the PC still counts as online: the stored copy, no Save.
TEST_F(GeneralSettingsTest, AStoredCopyShownWhileOnlineKeepsSaveOff) {
  setSettings(Json{{"website_name", "Shapla"}, {"phone", "01711000000"}});
  // The first open stores a copy with the old phone. The store then changes and the next GET is
  // dropped, so the page can only show the stored phone.
  delete open();
  setSettings(Json{{"website_name", "Shapla"}, {"phone", "01999000000"}});
  server.addFault("GET", "/api/tenant/settings/all", fake::Fault::drop());
  open();
  EXPECT_EQ(find<QLineEdit>("setting-phone")->text(), "01711000000");
  ASSERT_NE(find<QWidget>("settings-stale-strip"), nullptr);
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
}

// JPY is not a combo entry, so nothing is selected, yet the save sends the stored JPY back.
// Pressing remove clears the logo, which is sent as "".
TEST_F(GeneralSettingsTest, UnknownCurrencyGoesBackAndARemovedLogoIsEmpty) {
  setSettings(Json{{"currency", "JPY"},
                   {"default_language", "en"},
                   {"website_logo", "/storage/media/3-logo.png"}});
  auto *page = open();
  auto *currency = find<QComboBox>("setting-currency");
  EXPECT_EQ(currency->currentIndex(), -1);
  EXPECT_EQ(find<QComboBox>("setting-default_language")->currentText(), "English");
  press("menu-image-remove");
  saveAndWait(page);
  EXPECT_EQ(lastPut()["currency"], "JPY");
  EXPECT_EQ(lastPut()["default_language"], "en");
  EXPECT_EQ(lastPut()["website_logo"], "");

  // Emitting activated follows the path of a user's pick; the test expects index 2 to be INR.
  currency->activated(2);
  saveAndWait(page);
  EXPECT_EQ(lastPut()["currency"], "INR");
}

TEST_F(GeneralSettingsTest, SaveDuringAnUploadSendsTheNewAddress) {
  const QString path = pngFile("brand.png");
  // The replacement picker returns the temporary file for any request, so picking needs no dialog.
  // The previous picker is restored at the end.
  const FilePicker previous = setFilePickerForTests(
      [path](const FilePickRequest &) -> std::optional<QString> { return path; });
  setSettings(Json{{"website_logo", "/storage/media/3-old.png"}});
  auto *page = open();
  // mediaHeld makes the fake server hold the upload's answer, so the save can be pressed while the
  // upload is still open.
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  press("menu-image-pick");
  ASSERT_TRUE(waitUntil([&] { return !sent("POST", "/api/tenant/media").empty(); }));
  const auto parts = sent("POST", "/api/tenant/media")[0].formParts;
  const auto collection = std::find_if(parts.begin(), parts.end(),
                                       [](const auto &p) { return p.name == "collection"; });
  ASSERT_NE(collection, parts.end());
  EXPECT_EQ(collection->content, "branding");
  press("settings-save");
  settleEvents(5);
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty()); // waits for the upload
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  // Once the upload is released, the waiting save sends the uploaded file's address, and the
  // page's logo follows it.
  EXPECT_EQ(lastPut()["website_logo"], "/storage/media/1-brand.png");
  EXPECT_EQ(page->logo(), QStringLiteral("/storage/media/1-brand.png"));
  setFilePickerForTests(previous);
}

// Save pressed while the logo uploads, then the page closed: the pressed save still goes out
// with the upload's outcome, as the open page's repeat of a failed press (same body apart from
// the logo, the same key when the body is the same), with its message and the shown name.
TEST_F(GeneralSettingsTest, ClosingDuringAnUploadStillSendsThePressedSave) {
  // One run per upload outcome, so the write sent after the close can be checked both with the new
  // logo and with the old one kept.
  struct Case {
    const char *name;
    int uploadRefusal; // 0: the upload is stored
    const char *logo;  // what the write after the close sends
  };
  const Case cases[] = {{"stored", 0, "/storage/media/1-brand.png"},
                        {"refused", 422, "/storage/media/3-old.png"}};
  const QString path = pngFile("brand.png");
  const FilePicker previous = setFilePickerForTests(
      [path](const FilePickRequest &) -> std::optional<QString> { return path; });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setSettings(Json{{"website_name", "Shapla"}, {"website_logo", "/storage/media/3-old.png"}});
    AppStateProbe(*state).setDashboard(Json{{"tenant", {{"id", 1}, {"name", "Shapla"}}}});
    // Counts taken before each run let both runs compare against the requests already recorded.
    const size_t puts = sent("PUT", "/api/tenant/settings").size();
    const size_t uploads = sent("POST", "/api/tenant/media").size();
    auto *page = open();
    find<QLineEdit>("setting-website_name")->setText(QStringLiteral("Shapla Grill"));
    // The first PUT fails once with 500. This leaves a failed press whose body and key the later
    // write is compared with.
    server.addFault("PUT", "/api/tenant/settings",
                    fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
    saveAndWait(page);
    ASSERT_EQ(sent("PUT", "/api/tenant/settings").size(), puts + 1);

    server.withStore([&](Json &store) {
      store["mediaHeld"] = true;
      store["mediaFailStatus"] = c.uploadRefusal;
    });
    press("menu-image-pick");
    ASSERT_TRUE(waitFor("the upload reaches the server",
                        [&] { return sent("POST", "/api/tenant/media").size() == uploads + 1; }));
    press("settings-save");
    settleEvents(5);
    EXPECT_EQ(sent("PUT", "/api/tenant/settings").size(), puts + 1); // waits for the upload
    // The count includes messages still queued in the window's message area, because the closed
    // page's message may not have been shown yet.
    const auto savedBars = [&] {
      const QStringList bars = messages + MessageArea::of(window.get())->queuedTexts();
      return bars.count(QStringLiteral("Settings saved"));
    };
    const qsizetype savedBefore = savedBars();
    // The page is deleted while the upload is still held, so the pressed save has to finish
    // without it.
    delete page;
    server.withStore([](Json &store) { store["mediaHeld"] = false; });

    ASSERT_TRUE(waitForEqual([&] { return sent("PUT", "/api/tenant/settings").size(); }, puts + 2));
    const auto sentPuts = sent("PUT", "/api/tenant/settings");
    const fake::RecordedRequest &first = sentPuts[puts];
    const fake::RecordedRequest &closed = sentPuts[puts + 1];
    // The expected body is the failed write's body with only the logo replaced by this run's
    // outcome.
    Json expected = first.json();
    EXPECT_EQ(expected["website_name"], "Shapla Grill");
    EXPECT_EQ(expected["website_logo"], "/storage/media/3-old.png");
    expected["website_logo"] = c.logo;
    EXPECT_EQ(dumpJson(closed.json()), dumpJson(expected));
    // When the upload is refused the body equals the failed one, and the repeat reuses its
    // idempotency key.
    if (c.uploadRefusal)
      EXPECT_EQ(closed.header("x-idempotency-key"), first.header("x-idempotency-key"));
    EXPECT_TRUE(waitForEqual(savedBars, savedBefore + 1));
    ASSERT_TRUE(state->dashboard());
    EXPECT_EQ((*state->dashboard())["tenant"]["name"], "Shapla Grill");
  }
  server.withStore([](Json &store) { store.erase("mediaFailStatus"); });
  setFilePickerForTests(previous);
}

// In the demo, every text input is disabled. The logo field is disabled and dimmed by an opacity
// effect of 0.55, and Save is off. A direct save() sends nothing.
TEST_F(GeneralSettingsTest, LockedForTheDemo) {
  asDemo();
  auto *page = open();
  for (const char *key : kGeneralKeys) {
    SCOPED_TRACE(key);
    if (std::string_view(key) == "website_logo") continue;
    auto *input = find<QWidget>(QStringLiteral("setting-") + QString::fromLatin1(key));
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->isEnabled());
  }
  auto *logo = page->logoField();
  EXPECT_FALSE(logo->isEnabled());
  auto *dim = qobject_cast<QGraphicsOpacityEffect *>(logo->graphicsEffect());
  ASSERT_NE(dim, nullptr);
  EXPECT_DOUBLE_EQ(dim->opacity(), 0.55);
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  ASSERT_NE(page->frame()->lockStrip(), nullptr);
  EXPECT_TRUE(page->frame()->lockStrip()->isVisible());
  await(page->save());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());

  // Switching the session to admin and notifying the change unlocks the logo field and removes its
  // dimming effect.
  AppStateProbe(*state).setSession(admin);
  state->notifyChanged();
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return logo->isEnabled(); }));
  EXPECT_EQ(logo->graphicsEffect(), nullptr);
}

// The first GET fails once with 500, so Save is off and a direct save() sends nothing. The retry
// loads the fake store's default name, which the next save then sends.
TEST_F(GeneralSettingsTest, FailedFirstLoadSendsNothingUntilRetry) {
  server.addFault("GET", "/api/tenant/settings/all",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  auto *page = open();
  auto *save = find<QPushButton>("settings-save");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  await(page->save());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
  ASSERT_NE(page->frame()->errorPanel(), nullptr);
  page->frame()->errorPanel()->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && save->isEnabled(); }));
  EXPECT_EQ(find<QLineEdit>("setting-website_name")->text(), "Shapla Kitchen");
  saveAndWait(page);
  EXPECT_EQ(lastPut()["website_name"], "Shapla Kitchen");
}

} // namespace
} // namespace kordal
