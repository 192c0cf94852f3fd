// The storefront page against the fake tenant API: what it loads, the one write of the three
// entries, the accent check, templates and their preview, rows and photos, uploads a save waits
// for, the lock, a failed load and the storefront address.
#include "features/menu/menu_image_field.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_website_screen.h"
#include "features/settings/settings_website_templates.h"
#include "settings/settings_page_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_page_blocks.h"

#include <QDesktopServices>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace kordal {
namespace {

// Registered below with QDesktopServices::setUrlHandler for several schemes, so opening an address
// lands in this list instead of leaving the process. The slot is named there by the string "open",
// so the two names must match.
class WebsiteUrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  void open(const QUrl &url) { opened << url; }
};

// The exact text websiteContentJson gives for an empty document, expected whenever the page saves
// with nothing filled in.
const char *const kEmptyDocument =
    R"({"heroTitle":"","heroSubtitle":"","heroImage":"","heroCtaText":"","aboutTitle":"",)"
    R"("aboutBody":"","aboutImage":"","gallery":[],"features":[],"hours":[],"testimonials":[],)"
    R"("announcement":""})";

class WebsiteSettingsTest : public SettingsPageTest {
protected:
  // After the load finishes, two extra event rounds let rows and visibility settle before widgets
  // are counted.
  WebsiteSettingsScreen *open(int width = 1280) {
    auto *page = show(new WebsiteSettingsScreen(*state), width);
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Asserts exactly one new settings PUT per save, since theme, accent and content all travel in
  // that one write.
  void saveAndWait(WebsiteSettingsScreen *page) {
    const size_t before = sent("PUT", "/api/tenant/settings").size();
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
    ASSERT_EQ(sent("PUT", "/api/tenant/settings").size(), before + 1);
  }
  Json lastPut() const {
    const auto puts = sent("PUT", "/api/tenant/settings");
    return puts.empty() ? Json() : puts.back().json();
  }
  // The content entry is JSON text inside the body, so it is parsed a second time.
  Json savedDocument() const {
    return parseJson(std::string_view(lastPut().value("storefront_content", std::string())));
  }
  // The document is stored as its dumped text, which is the form the page reads back from
  // storefront_content.
  void setContent(const Json &document, const char *theme = "aurora", const char *accent = "") {
    setSettings(Json{{"storefront_theme", theme},
                     {"storefront_primary", accent},
                     {"storefront_content", document.dump()}});
  }
  // selectAll followed by insert replaces the whole text the way typing does. Handlers tied to
  // user edits, such as the one clearing the accent error, run only on this path.
  void type(const QString &key, const QString &text) {
    auto *line = find<QLineEdit>(key);
    ASSERT_NE(line, nullptr) << key.toStdString();
    line->setFocus();
    line->selectAll();
    line->insert(text); // as typed: textEdited fires
  }
  // Counts widgets whose object name starts with the prefix and that are visible relative to the
  // window, so hidden or removed rows are left out.
  int countVisible(const QString &prefix) const {
    int n = 0;
    for (QWidget *w : window->findChildren<QWidget *>())
      if (w->objectName().startsWith(prefix) && w->isVisibleTo(window.get())) ++n;
    return n;
  }
  // Writes the fixed decoded bytes to a file in the temporary directory and returns its path for
  // the file picker to hand out.
  QString pngFile(const char *name) {
    const QString path = files.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
                                      "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    return path;
  }
  // Requires the button to be enabled before clicking, so a disabled remove button fails here
  // instead of doing nothing.
  void pressTool(const QString &key) {
    auto *button = find<QToolButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
    settleEvents(2);
  }
  QPushButton *pickOf(MenuImageField *field) const {
    return field->findChild<QPushButton *>(QStringLiteral("menu-image-pick"));
  }

  QTemporaryDir files;
};

// The accent field shows the stored text untouched, padding included, but the save trims it to
// "#0D9488" without changing its case. The about body and the typed button text are trimmed the
// same way, and all three entries go out in one body.
TEST_F(WebsiteSettingsTest, LoadsTheEntriesAndSavesThemExactly) {
  setContent(Json{{"heroTitle", "Hot biryani"},
                  {"heroSubtitle", "Line one\nLine two"},
                  {"heroImage", "/storage/hero.png"},
                  {"aboutBody", "  Since 2009  "},
                  {"gallery", {"/storage/1.png"}},
                  {"features", {{{"title", "Fast"}, {"description", "Hot"}}}},
                  {"hours", {{{"day", "Sat–Thu"}, {"time", "12:00 PM – 11:00 PM"}}}},
                  {"testimonials", {{{"name", "Rina"}, {"role", "Guest"}, {"quote", "Yum"}}}},
                  {"announcement", "Eid offer"}},
             "rose", " #0D9488 ");
  auto *page = open();
  EXPECT_EQ(page->themeId(), "rose");
  EXPECT_TRUE(find<WebsiteThemeTile>("website-theme-rose")->selected());
  EXPECT_FALSE(find<WebsiteThemeTile>("website-theme-aurora")->selected());
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Hot biryani");
  EXPECT_EQ(find<QPlainTextEdit>("website-heroSubtitle")->toPlainText(), "Line one\nLine two");
  EXPECT_EQ(find<QLineEdit>("website-accent")->text(), " #0D9488 ");
  EXPECT_EQ(page->heroImageField()->value().url, QStringLiteral("/storage/hero.png"));
  EXPECT_EQ(countVisible(QStringLiteral("website-gallery-photo-")), 1);
  EXPECT_EQ(countVisible(QStringLiteral("featureTitle-")), 1);
  EXPECT_EQ(countVisible(QStringLiteral("day-")), 1);
  EXPECT_EQ(countVisible(QStringLiteral("testimonialQuote-")), 1);

  find<QWidget>("website-theme-midnight")->setProperty("x", 0);
  // Clicking another tile changes only the theme entry of the write.
  static_cast<QAbstractButton *>(find<QWidget>("website-theme-midnight"))->click();
  type(QStringLiteral("website-heroCtaText"), QStringLiteral(" Order Biryani "));
  saveAndWait(page);
  EXPECT_EQ(dumpJson(lastPut()),
            R"({"storefront_theme":"midnight","storefront_primary":"#0D9488",)"
            R"("storefront_content":"{\"heroTitle\":\"Hot biryani\",)"
            R"(\"heroSubtitle\":\"Line one\\nLine two\",\"heroImage\":\"/storage/hero.png\",)"
            R"(\"heroCtaText\":\"Order Biryani\",\"aboutTitle\":\"\",\"aboutBody\":\"Since 2009\",)"
            R"(\"aboutImage\":\"\",\"gallery\":[\"/storage/1.png\"],)"
            R"(\"features\":[{\"title\":\"Fast\",\"description\":\"Hot\"}],)"
            R"(\"hours\":[{\"day\":\"Sat–Thu\",\"time\":\"12:00 PM – 11:00 PM\"}],)"
            R"(\"testimonials\":[{\"name\":\"Rina\",\"role\":\"Guest\",\"quote\":\"Yum\"}],)"
            R"(\"announcement\":\"Eid offer\"}"})");
  EXPECT_EQ(messages.last(), QStringLiteral("Website updated"));
}

// No entries, an unknown or differently cased theme, broken JSON or an array document all open on
// aurora with an empty gallery. Each then saves the exact defaults, so a bad stored value is
// replaced rather than kept.
TEST_F(WebsiteSettingsTest, MissingOrUnknownEntriesSaveTheDefaults) {
  const struct {
    const char *name;
    Json settings;
  } cases[] = {
      {"none", Json::object()},
      {"unknown theme", Json{{"storefront_theme", "ocean"}}},
      {"other letter case", Json{{"storefront_theme", "Rose"}}},
      {"bad document", Json{{"storefront_theme", ""}, {"storefront_content", "{oops"}}},
      {"array document", Json{{"storefront_content", "[1,2]"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    setSettings(c.settings);
    auto *page = open();
    EXPECT_EQ(page->themeId(), "aurora");
    EXPECT_TRUE(find<WebsiteThemeTile>("website-theme-aurora")->selected());
    EXPECT_TRUE(find<QLabel>("website-gallery-empty") != nullptr);
    saveAndWait(page);
    const Json body = lastPut();
    EXPECT_EQ(body, (Json{{"storefront_theme", "aurora"},
                          {"storefront_primary", ""},
                          {"storefront_content", kEmptyDocument}}));
    // Deleted, with two event rounds, so the next case opens a fresh page and finds only its own
    // widgets.
    delete page;
    settleEvents(2);
  }
}

// The accent is checked before any request. A three- or six-digit hex is saved trimmed, with or
// without '#' and in the typed case, and blank text saves as empty. "red" or four digits are
// refused: no PUT is sent and the error stays on the page.
TEST_F(WebsiteSettingsTest, AccentIsCheckedBeforeAnythingIsSent) {
  setContent(Json::object());
  auto *page = open();
  const struct {
    const char *typed;
    std::optional<const char *> saved; // none: refused
  } cases[] = {{"#ABC ", "#ABC"},
               {"red", std::nullopt},
               {"#abcd", std::nullopt},
               {"  ", ""},
               {"c2410c", "c2410c"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    type(QStringLiteral("website-accent"), QString::fromUtf8(c.typed));
    const size_t before = sent("PUT", "/api/tenant/settings").size();
    if (c.saved) {
      saveAndWait(page);
      EXPECT_EQ(lastPut()["storefront_primary"], *c.saved);
      EXPECT_FALSE(page->accentError().has_value());
    } else {
      press("settings-save");
      settleEvents(3);
      EXPECT_EQ(sent("PUT", "/api/tenant/settings").size(), before);
      EXPECT_EQ(
          page->accentError(),
          QStringLiteral("Enter a colour like #c2410c, or clear it to use the theme default."));
    }
  }
  // Cleared by typing, by Reset and by applying a template.
  type(QStringLiteral("website-accent"), QStringLiteral("red"));
  press("settings-save");
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return page->accentError(); }));
  // Typing anything, even another bad value, clears the shown error; it returns only on the next
  // save.
  type(QStringLiteral("website-accent"), QStringLiteral("redd"));
  EXPECT_FALSE(page->accentError());
  press("settings-save");
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return page->accentError(); }));
  // Reset empties the field and clears the error, and because the text is now empty, it removes
  // its own button.
  press("website-accent-reset");
  EXPECT_FALSE(page->accentError());
  EXPECT_EQ(find<QLineEdit>("website-accent")->text(), "");
  EXPECT_EQ(find<QPushButton>("website-accent-reset"), nullptr); // hidden for an empty text
  type(QStringLiteral("website-accent"), QStringLiteral("red"));
  press("settings-save");
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return page->accentError(); }));
  // Applying a template also clears the error and puts in the template's accent.
  press("website-apply-modern-cafe");
  EXPECT_FALSE(page->accentError());
  EXPECT_EQ(find<QLineEdit>("website-accent")->text(), "#0d9488");
}

// Applying a template changes the theme, the accent and the texts and replaces the rows, so two
// old features become its three. The hero, about and gallery images stay, and nothing is written
// until Save.
TEST_F(WebsiteSettingsTest, ApplyingATemplateKeepsTheImages) {
  Json gallery = Json::array({"/storage/1.png", "/storage/2.png"});
  setContent(Json{{"heroTitle", "Mine"},
                  {"heroImage", "/storage/hero.png"},
                  {"aboutImage", "/storage/about.png"},
                  {"gallery", gallery},
                  {"features", {{{"title", "Old"}}, {{"title", "Older"}}}}},
             "rose", "#111111");
  auto *page = open();
  press("website-apply-biryani-kebab");
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return messages.contains("Template applied — review and Save"); }));
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty()); // nothing written yet
  EXPECT_EQ(page->themeId(), "sunset");
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Slow-Cooked Biryani, Charcoal Kebabs");
  EXPECT_EQ(countVisible(QStringLiteral("featureTitle-")), 3);
  saveAndWait(page);
  EXPECT_EQ(lastPut()["storefront_theme"], "sunset");
  EXPECT_EQ(lastPut()["storefront_primary"], "#c2410c");
  const Json document = savedDocument();
  EXPECT_EQ(document["heroImage"], "/storage/hero.png");
  EXPECT_EQ(document["aboutImage"], "/storage/about.png");
  EXPECT_EQ(document["gallery"], gallery);
  EXPECT_EQ(document["heroCtaText"], "Order Biryani");
  EXPECT_EQ(document["features"][0]["title"], "Authentic Kacchi");
  EXPECT_EQ(document["features"].size(), 3u);
  EXPECT_EQ(document["hours"][1], (Json{{"day", "Friday"}, {"time", "1:00 PM – 11:30 PM"}}));
  EXPECT_EQ(document["testimonials"].size(), 2u);
}

// Opening and closing the preview leaves the theme at aurora. Only the Apply button inside the
// preview applies the template, which sets the theme and accent and closes the preview.
TEST_F(WebsiteSettingsTest, PreviewAppliesOnlyFromItsOwnButton) {
  setContent(Json::object());
  auto *page = open();
  press("website-preview-fine-dining");
  settleEvents(3);
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("website-preview") != nullptr; }));
  auto *mini = find<detail::MiniStorefront>("website-preview-storefront");
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->buttonText(), "Reserve a Table");
  EXPECT_EQ(mini->featureChips(),
            (QStringList{"Seasonal Tasting Menu", "Curated Wine Pairings", "Private Dining"}));
  press("website-preview-close");
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("website-preview") == nullptr; }));
  EXPECT_EQ(page->themeId(), "aurora");

  press("website-preview-fine-dining");
  settleEvents(3);
  press("website-preview-apply-fine-dining");
  ASSERT_TRUE(waitUntil([&] { return page->themeId() == "midnight"; }));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("website-preview") == nullptr; }));
  EXPECT_EQ(find<QLineEdit>("website-accent")->text(), "#4338ca");
  EXPECT_EQ(messages.last(), QStringLiteral("Template applied — review and Save"));
}

// All eight loaded features show even though that is above the limit the add button keeps, so the
// button is absent.
TEST_F(WebsiteSettingsTest, RowsKeepTheirFieldsAndTheLimitsHold) {
  Json features = Json::array();
  for (int i = 1; i <= 8; ++i) features.push_back(Json{{"title", "F" + std::to_string(i)}});
  setContent(Json{{"features", features}, {"hours", {{{"day", "Mon"}}, {{"day", "Tue"}}}}});
  auto *page = open();
  EXPECT_EQ(countVisible(QStringLiteral("featureTitle-")), 8);
  EXPECT_EQ(find<QPushButton>("website-add-feature"), nullptr);
  // Removing the first hour row leaves the second's field with its text.
  QList<QLineEdit *> days;
  for (QLineEdit *line : window->findChildren<QLineEdit *>())
    if (line->objectName().startsWith(QStringLiteral("day-")) && line->isVisibleTo(window.get()))
      days << line;
  ASSERT_EQ(days.size(), 2);
  // Row fields are named by an id, not by position: the Tue field keeps its name, and the Mon
  // field's id suffix names its remove button.
  const QString tueKey = days[0]->text() == "Tue" ? days[0]->objectName() : days[1]->objectName();
  const QString monId = (days[0]->text() == "Mon" ? days[0] : days[1])
                            ->objectName()
                            .mid(QStringLiteral("day-").size());
  pressTool(QStringLiteral("website-remove-hour-%1").arg(monId));
  ASSERT_NE(find<QLineEdit>(tueKey), nullptr);
  EXPECT_EQ(find<QLineEdit>(tueKey)->text(), "Tue");
  EXPECT_EQ(countVisible(QStringLiteral("day-")), 1);
  // "Add feature" comes back below 6 and adds up to 6.
  for (int i = 0; i < 3; ++i) {
    // Before the third removal six rows remain and the add button is still absent; it comes back
    // only below six.
    if (i == 2) {
      EXPECT_EQ(find<QPushButton>("website-add-feature"), nullptr); // 6 left
    }
    // The loop keeps the last matching remove button findChildren returns. The saved fifth title,
    // F5, shows that the last three rows were removed.
    QToolButton *remove = nullptr;
    for (QToolButton *b : window->findChildren<QToolButton *>())
      if (b->objectName().startsWith(QStringLiteral("website-remove-feature-")) &&
          b->isVisibleTo(window.get()))
        remove = b;
    ASSERT_NE(remove, nullptr);
    remove->click();
    settleEvents(1);
  }
  EXPECT_EQ(countVisible(QStringLiteral("featureTitle-")), 5);
  // One add reaches six, and the button disappears again.
  press("website-add-feature");
  settleEvents(1);
  EXPECT_TRUE(waitForEqual([&] { return countVisible(QStringLiteral("featureTitle-")); }, 6));
  EXPECT_EQ(find<QPushButton>("website-add-feature"), nullptr);
  // The new hours and testimonial rows stay empty, and empty rows are dropped on save, as is the
  // new feature. That leaves five features, one hours row for Tue with an empty time, and no
  // testimonials.
  press("website-add-hours");
  press("website-add-testimonial");
  settleEvents(1);
  saveAndWait(page);
  const Json document = savedDocument();
  EXPECT_EQ(document["hours"], (Json::array({Json{{"day", "Tue"}, {"time", ""}}})));
  EXPECT_EQ(document["features"].size(), 5u); // the empty new one is dropped
  EXPECT_EQ(document["features"][4]["title"], "F5");
  EXPECT_EQ(document["testimonials"], Json::array());
}

// All ten stored photos show. The add field is named after the photo count: website-gallery-10
// with ten photos, website-gallery-9 after one removal. Remove button 2 takes the third photo,
// counting from zero, and the save sends the other nine in order.
TEST_F(WebsiteSettingsTest, TenPhotosAndRemovingTheThird) {
  Json gallery = Json::array();
  for (int i = 1; i <= 10; ++i) gallery.push_back("/storage/g" + std::to_string(i) + ".png");
  setContent(Json{{"gallery", gallery}});
  auto *page = open();
  EXPECT_EQ(countVisible(QStringLiteral("website-gallery-photo-")), 10);
  EXPECT_NE(find<MenuImageField>("website-gallery-10"), nullptr);
  pressTool(QStringLiteral("website-gallery-remove-2"));
  EXPECT_EQ(countVisible(QStringLiteral("website-gallery-photo-")), 9);
  EXPECT_NE(find<MenuImageField>("website-gallery-9"), nullptr);
  saveAndWait(page);
  gallery.erase(gallery.begin() + 2);
  EXPECT_EQ(savedDocument()["gallery"], gallery);
}

// A finished gallery upload appends the returned address as a new photo and empties the add field
// again. Uploads the fake server holds keep the save waiting, so no PUT goes out after five event
// rounds. Releasing them lets the save finish with both new addresses.
TEST_F(WebsiteSettingsTest, SaveWaitsForUploadsAndSendsTheirOutcome) {
  const QString path = pngFile("dish.png");
  const QString heroPath = pngFile("hero.png");
  // Returns the previous picker, which is put back at the end so other tests see the usual one.
  const FilePicker previous = setFilePickerForTests(
      [path](const FilePickRequest &) -> std::optional<QString> { return path; });
  setContent(Json{{"heroImage", "/storage/old-hero.png"}, {"gallery", {"/storage/1.png"}}});
  auto *page = open();
  // A finished gallery upload adds one photo.
  pickOf(page->galleryField())->click();
  ASSERT_TRUE(
      waitUntil([&] { return countVisible(QStringLiteral("website-gallery-photo-")) == 2; }));
  ASSERT_TRUE(waitUntil([&] { return !page->galleryField()->uploading(); }));
  EXPECT_FALSE(page->galleryField()->value().hasImage());
  EXPECT_EQ(page->galleryField()->objectName(), "website-gallery-2");
  // Held uploads of the hero and the gallery: the save waits for both.
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  setFilePickerForTests(
      [heroPath](const FilePickRequest &) -> std::optional<QString> { return heroPath; });
  pickOf(page->heroImageField())->click();
  // Two media POSTs so far: the finished gallery upload and the held hero upload.
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/api/tenant/media").size() == 2; }));
  setFilePickerForTests([path](const FilePickRequest &) -> std::optional<QString> { return path; });
  pickOf(page->galleryField())->click();
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/api/tenant/media").size() == 3; }));
  press("settings-save");
  // Five event rounds give a save that did not wait the chance to go out, so the empty PUT list
  // below shows that it did wait.
  settleEvents(5);
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  const Json document = savedDocument();
  // The held ones are numbered in the order the server finishes them.
  const std::string hero = document.value("heroImage", std::string());
  // The first gallery upload finished alone and took number 1, so the two held uploads take 2 and
  // 3 in either order.
  EXPECT_TRUE(hero == "/storage/media/2-hero.png" || hero == "/storage/media/3-hero.png") << hero;
  ASSERT_EQ(document["gallery"].size(), 3u);
  EXPECT_EQ(document["gallery"][0], "/storage/1.png");
  EXPECT_EQ(document["gallery"][1], "/storage/media/1-dish.png");
  const std::string added = document["gallery"][2].get<std::string>();
  EXPECT_TRUE(added == "/storage/media/2-dish.png" || added == "/storage/media/3-dish.png")
      << added;
  setFilePickerForTests(previous);
}

// Save pressed while the hero and a gallery photo upload, then the page closed: the pressed
// save still goes out with both uploads' addresses and the texts as typed.
TEST_F(WebsiteSettingsTest, ClosingDuringUploadsStillSendsThePressedSave) {
  const QString dishPath = pngFile("dish.png");
  const QString heroPath = pngFile("hero.png");
  const FilePicker previous = setFilePickerForTests(
      [heroPath](const FilePickRequest &) -> std::optional<QString> { return heroPath; });
  setContent(Json{{"heroTitle", "Hot biryani"},
                  {"heroImage", "/storage/old-hero.png"},
                  {"gallery", {"/storage/1.png"}}},
             "rose", "#0D9488");
  auto *page = open();
  type(QStringLiteral("website-heroCtaText"), QStringLiteral("Order now"));
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  pickOf(page->heroImageField())->click();
  // Waiting on the POST count confirms the hero upload reached the server before the gallery pick
  // starts.
  ASSERT_TRUE(waitForEqual([&] { return sent("POST", "/api/tenant/media").size(); }, size_t(1)));
  setFilePickerForTests(
      [dishPath](const FilePickRequest &) -> std::optional<QString> { return dishPath; });
  pickOf(page->galleryField())->click();
  ASSERT_TRUE(waitForEqual([&] { return sent("POST", "/api/tenant/media").size(); }, size_t(2)));
  press("settings-save");
  settleEvents(5);
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty()); // waits for the uploads
  // Deleted while the pressed save waits on the held uploads; releasing them afterwards is what
  // lets the write go out.
  delete page;
  server.withStore([](Json &store) { store["mediaHeld"] = false; });

  ASSERT_TRUE(waitForEqual([&] { return sent("PUT", "/api/tenant/settings").size(); }, size_t(1)));
  // The held ones are numbered in the order the server finishes them.
  const auto expectedPut = [](const char *hero, const char *photo) {
    return std::string(R"({"storefront_theme":"rose","storefront_primary":"#0D9488",)") +
           R"("storefront_content":"{\"heroTitle\":\"Hot biryani\",\"heroSubtitle\":\"\",)" +
           R"(\"heroImage\":\")" + hero + R"(\",\"heroCtaText\":\"Order now\",)" +
           R"(\"aboutTitle\":\"\",\"aboutBody\":\"\",\"aboutImage\":\"\",)" +
           R"(\"gallery\":[\"/storage/1.png\",\")" + photo +
           R"(\"],\"features\":[],\"hours\":[],\"testimonials\":[],)" +
           R"(\"announcement\":\"\"}"})";
  };
  const std::string put = dumpJson(lastPut());
  // Only two uploads happen here, so they share numbers 1 and 2 in whichever order the server
  // finishes them.
  EXPECT_TRUE(put == expectedPut("/storage/media/1-hero.png", "/storage/media/2-dish.png") ||
              put == expectedPut("/storage/media/2-hero.png", "/storage/media/1-dish.png"))
      << put;
  // The only message is the success one, even though the page is gone.
  EXPECT_TRUE(waitForEqual([&] { return messages; }, QStringList{"Website updated"}));
  setFilePickerForTests(previous);
}

// A failed settings write shows the server's message after the fixed prefix and keeps the typed
// title, so the next save sends it.
TEST_F(WebsiteSettingsTest, AFailedSaveKeepsTheEdits) {
  setContent(Json::object());
  auto *page = open();
  type(QStringLiteral("website-heroTitle"), QStringLiteral("Kept"));
  server.addFault("PUT", "/api/tenant/settings",
                  fake::Fault::answer(500, R"({"message":"Disk full"})", 1));
  saveAndWait(page);
  EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · Disk full"));
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Kept");
  saveAndWait(page);
  EXPECT_EQ(savedDocument()["heroTitle"], "Kept");
}

// While the first read has failed, Save is off and a direct save() writes nothing, so defaults
// cannot replace the stored entries. After Retry, the save sends the stored theme and title.
TEST_F(WebsiteSettingsTest, FailedFirstLoadSendsNothingUntilRetry) {
  setContent(Json{{"heroTitle", "Stored"}}, "rose");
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
  saveAndWait(page);
  EXPECT_EQ(lastPut()["storefront_theme"], "rose");
  EXPECT_EQ(savedDocument()["heroTitle"], "Stored");
}

// With only the view permission, every text input, row field, add and remove button and theme tile
// is disabled. Tiles are dimmed to 0.6 and image fields to 0.55. The gallery's add field and the
// apply buttons are gone, but the six preview buttons stay. A tile click, applyTemplate or a
// direct save() changes nothing.
TEST_F(WebsiteSettingsTest, LockedWithoutTheEditPermission) {
  setContent(Json{{"gallery", {"/storage/1.png"}},
                  {"hours", {{{"day", "Mon"}}}},
                  {"features", {{{"title", "Fast"}}}}});
  asUser({QStringLiteral("settings.view")});
  auto *page = open();
  ASSERT_NE(page->frame()->lockStrip(), nullptr);
  EXPECT_TRUE(page->frame()->lockStrip()->isVisible());
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  for (const char *key :
       {"website-heroTitle", "website-aboutBody", "website-accent", "website-announcement"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(find<QWidget>(key), nullptr);
    EXPECT_FALSE(find<QWidget>(key)->isEnabled());
  }
  // Checks every widget with a row or remove prefix, whether it is shown or not.
  for (QWidget *w : window->findChildren<QWidget *>()) {
    const QString key = w->objectName();
    if (key.startsWith(QStringLiteral("day-")) || key.startsWith(QStringLiteral("featureTitle-")) ||
        key.startsWith(QStringLiteral("website-remove-"))) {
      EXPECT_FALSE(w->isEnabled()) << key.toStdString();
    }
  }
  for (const char *key : {"website-add-hours", "website-add-feature", "website-add-testimonial"})
    EXPECT_FALSE(find<QPushButton>(key)->isEnabled()) << key;
  auto *tile = find<WebsiteThemeTile>("website-theme-rose");
  EXPECT_FALSE(tile->isEnabled());
  auto *tileDim = qobject_cast<QGraphicsOpacityEffect *>(tile->graphicsEffect());
  ASSERT_NE(tileDim, nullptr);
  EXPECT_DOUBLE_EQ(tileDim->opacity(), 0.6);
  for (MenuImageField *field : {page->heroImageField(), page->aboutImageField()}) {
    EXPECT_FALSE(field->isEnabled());
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(field->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.55);
  }
  EXPECT_EQ(find<MenuImageField>("website-gallery-1"), nullptr);
  EXPECT_EQ(countVisible(QStringLiteral("website-gallery-remove-")), 0);
  EXPECT_EQ(countVisible(QStringLiteral("website-apply-")), 0);
  EXPECT_EQ(countVisible(QStringLiteral("website-preview-")), 6);
  tile->click();
  page->applyTemplate(QStringLiteral("modern-cafe"));
  EXPECT_EQ(page->themeId(), "aurora");
  // The preview offers only "Close".
  press("website-preview-sweets-bakery");
  settleEvents(3);
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("website-preview-close") != nullptr; }));
  EXPECT_EQ(countVisible(QStringLiteral("website-preview-apply-")), 0);
  press("website-preview-close");
  await(page->save());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());

  // The edit permission back: the same page opens up.
  AppStateProbe(*state).setSession(admin);
  // Once the session holds the permission, notifyChanged unlocks the same page in place: fields
  // are enabled, the dimming is removed, and the add field and six apply buttons come back.
  state->notifyChanged();
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("website-heroTitle")->isEnabled(); }));
  EXPECT_EQ(tile->graphicsEffect(), nullptr);
  EXPECT_NE(find<MenuImageField>("website-gallery-1"), nullptr);
  EXPECT_EQ(countVisible(QStringLiteral("website-apply-")), 6);
}

// Handlers are set for five schemes, so any attempt to open an address is caught here. Only the
// http and https addresses are opened, and every handler is unset at the end.
TEST_F(WebsiteSettingsTest, ViewStorefrontOpensOnlyWebAddresses) {
  WebsiteUrlRecorder recorder;
  const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                            QStringLiteral("javascript"), QStringLiteral("ms-settings")};
  for (const QString &scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  const struct {
    const char *address;
    bool opens;
  } cases[] = {{"https://shapla.kordal.app", true},
               {"file:///x", false},
               {"javascript:x", false},
               {"ms-settings:", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    recorder.opened.clear();
    server.withStore([&](Json &store) {
      store["domains"] = Json{{"subdomainUrl", c.address}, {"domains", Json::array()}};
    });
    auto *page = open();
    // The address comes from a separate domains read, so the button is pressed only after it has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return !page->storefrontAddress().isEmpty(); }));
    settleEvents(2);
    press("website-view-storefront");
    EXPECT_EQ(recorder.opened.size(), c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(recorder.opened.first(), QUrl(QString::fromUtf8(c.address)));
    }
    delete page;
    settleEvents(2);
  }
  for (const QString &scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

// When the domains read fails or has no subdomainUrl, the storefront button is absent. No message
// and no error panel appear, because the rest of the page loaded.
TEST_F(WebsiteSettingsTest, NoStorefrontButtonWhenTheAddressIsMissing) {
  const struct {
    const char *name;
    std::optional<fake::Fault> fault;
    Json domains;
  } cases[] = {
      {"read fails", fake::Fault::answer(500, R"({"message":"Down"})"),
       Json{{"subdomainUrl", "https://x.test"}}},
      {"no subdomainUrl", std::nullopt, Json{{"serverIp", "203.0.113.1"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.withStore([&](Json &store) { store["domains"] = c.domains; });
    if (c.fault) {
      server.addFault("GET", "/api/tenant/domains", *c.fault);
    }
    const qsizetype before = messages.size();
    auto *page = open();
    ASSERT_TRUE(waitUntil([&] { return !sent("GET", "/api/tenant/domains").empty(); }));
    settleEvents(5);
    EXPECT_EQ(find<QPushButton>("website-view-storefront"), nullptr);
    EXPECT_EQ(messages.size(), before);
    EXPECT_FALSE(page->frame()->errorPanel() && page->frame()->errorPanel()->isVisible());
    delete page;
    settleEvents(2);
  }
}

TEST_F(WebsiteSettingsTest, OfflineShowsTheStoredCopyAndRefusesTheSave) {
  startSync();
  goOffline();
  {
    // No stored copy yet: nothing to show, nothing may be written over the storefront.
    auto *page = open();
    EXPECT_FALSE(page->frame()->errorPanel() && page->frame()->errorPanel()->isVisible());
    EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
    delete page;
    settleEvents(2);
  }
  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));
  setContent(Json{{"heroTitle", "Stored"}}, "emerald");
  // One online visit stores the copies that the offline visit below shows.
  delete open(); // stores the copies
  settleEvents(2);
  connectivity.setOnline(false);
  ASSERT_TRUE(waitUntil([&] { return !state->isOnline(); }));
  auto *page = open();
  EXPECT_EQ(page->themeId(), "emerald");
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Stored");
  EXPECT_FALSE(page->frame()->errorPanel() && page->frame()->errorPanel()->isVisible());
  // While offline, the storefront address also comes from the stored copy.
  ASSERT_TRUE(waitUntil([&] { return !page->storefrontAddress().isEmpty(); }));
  // The stored copy is never written back: Save stays off, and the typing is kept and marked
  // when the connection returns.
  type(QStringLiteral("website-heroTitle"), QStringLiteral("Edited offline"));
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  await(page->save());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
  // Counted before reconnecting: an unchanged count shows the page did not read again over the
  // pending edit.
  const std::size_t reads = sent("GET", "/api/tenant/settings/all").size();
  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] {
    QWidget *kept = find<QWidget>("settings-kept-strip");
    return kept && kept->isVisible();
  }));
  EXPECT_EQ(sent("GET", "/api/tenant/settings/all").size(), reads);
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Edited offline");
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
}

// Opened fresh, then offline: Save is on and the write is refused for the connection.
TEST_F(WebsiteSettingsTest, AFreshPageGoneOfflineRefusesTheSaveForTheConnection) {
  setContent(Json{{"heroTitle", "Stored"}}, "emerald");
  auto *page = open();
  goOffline();
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("settings-offline-strip") != nullptr; }));
  type(QStringLiteral("website-heroTitle"), QStringLiteral("Edited offline"));
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());
  // No PUT is made; the refusal carries the fixed prefix and says the change goes straight to the
  // server, so it is not held for the connection.
  EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Something went wrong · This change is "
                                                        "written straight to the server")))
      << messages.last().toStdString();
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Edited offline");
}

// A read that fails for network reasons while online: the stored document is shown and said to
// be one, Save stays off, and a fresh read turns it on with the server's document.
TEST_F(WebsiteSettingsTest, AStoredCopyShownWhileOnlineKeepsSaveOff) {
  setContent(Json{{"heroTitle", "Stored"}}, "emerald");
  // This first visit is served normally and stores the emerald copy before the server's entries
  // change to rose.
  delete open();
  settleEvents(2);
  setContent(Json{{"heroTitle", "Newer"}}, "rose");
  server.addFault("GET", "/api/tenant/settings/all", fake::Fault::drop());
  auto *page = open();
  ASSERT_TRUE(state->isOnline());
  EXPECT_FALSE(page->fromServer());
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Stored");
  auto *stale = find<QWidget>("settings-stale-strip");
  EXPECT_TRUE(stale && stale->isVisible());
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  await(page->save());
  EXPECT_TRUE(sent("PUT", "/api/tenant/settings").empty());

  server.clearFaults();
  // load() is called directly after the faults are cleared; the page then shows the server's rose
  // document instead of the stored copy.
  await(page->load());
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("settings-save")->isEnabled(); }));
  EXPECT_EQ(page->themeId(), "rose");
  EXPECT_EQ(find<QLineEdit>("website-heroTitle")->text(), "Newer");
  saveAndWait(page);
  EXPECT_EQ(savedDocument()["heroTitle"], "Newer");
}

} // namespace
} // namespace kordal

#include "settings_website_screen_test.moc"
