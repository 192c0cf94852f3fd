// The About page: its texts in both languages as the state changes, the share text on the
// clipboard, and the addresses of the deployment it was built for.
#include "features/about/about_screen.h"
#include "support/wait_assert.h"

#include "data/updater.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace kordal {
namespace {

// Receives the addresses that the page asks the desktop to open.
class OpenedUrls : public QObject {
  Q_OBJECT
public:
  // Filled in the order the desktop hands over addresses, so the link test can compare the whole
  // sequence with one equality.
  QList<QUrl> urls;
public Q_SLOTS:
  // QDesktopServices::setUrlHandler calls the handler by the slot name passed as a string in
  // SetUp. Renaming this slot leaves https links unrecorded.
  void open(const QUrl &url) { urls.append(url); }
};

using Rows = QList<QPair<QString, QString>>;

// Each test gets a configuration with three https addresses that differ in host and path, so every
// label and link can be traced to the field it came from. https links land in opened instead of a
// browser.
class AboutTest : public StateTest {
protected:
  void SetUp() override {
    // Base setup runs first so state exists before any page is built from it.
    StateTest::SetUp();
    config.apiOrigin = QStringLiteral("https://api.example.test");
    config.websiteUrl = QStringLiteral("https://www.example.test/kordal");
    config.webPanelUrl = QStringLiteral("https://panel.example.test/login");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
  }
  void TearDown() override {
    // Unregistered so the capture set up in SetUp does not reach beyond this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The window, and with it every page parented to it, is destroyed before the base teardown
    // runs.
    window.reset();
    StateTest::TearDown();
  }
  // Builds the page as a child of a fresh top-level window, so lookups by object name from the
  // window reach its labels and buttons. Assigning window destroys any page from an earlier call,
  // which the share test relies on when it opens one page per language. The returned pointer stays
  // valid until the next call or teardown.
  AboutScreen *openPage() {
    window = std::make_unique<QWidget>();
    auto *page = new AboutScreen(*state, config, window.get());
    page->resize(600, 900);
    window->resize(600, 900);
    window->show();
    // Lets queued events run after show() so the texts are filled before the test reads them.
    settleEvents(2);
    return page;
  }
  // A missing name gives an empty string, so a renamed label fails the comparison instead of
  // crashing the test. buttonText below works the same way.
  QString text(const char *key) const {
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(key));
    return label ? label->text() : QString();
  }
  QString buttonText(const char *key) const {
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(key));
    return button ? button->text() : QString();
  }

  AppConfig config;
  OpenedUrls opened;
  std::unique_ptr<QWidget> window;
};

#ifdef _WIN32
// The version line ends with the build platform, so the expected word is chosen per platform.
const QString kPlatform = QStringLiteral("Windows");
#else
const QString kPlatform = QStringLiteral("Linux");
#endif

TEST_F(AboutTest, TextsInBothLanguagesFollowTheState) {
  AboutScreen *page = openPage();
  EXPECT_EQ(text("about-title"), QStringLiteral("About Kordal"));
  EXPECT_EQ(text("about-version"), QStringLiteral("Version 1.3.2 · ") + kPlatform);
  // Before any dashboard, "Signed in as" is the first row.
  EXPECT_EQ(page->deviceRows(),
            (Rows{{QStringLiteral("Signed in as"), QStringLiteral("Not signed in")},
                  {QStringLiteral("Connection"), QStringLiteral("Online")},
                  {QStringLiteral("Waiting to sync"), QStringLiteral("0")},
                  {QStringLiteral("Server"), QStringLiteral("api.example.test")}}));
  EXPECT_EQ(buttonText("about-share"), QStringLiteral("Share Kordal"));
  // The button shows the label and the address without its scheme, joined by two spaces on each
  // side of the dot.
  EXPECT_EQ(buttonText("about-website"), QStringLiteral("Website  ·  www.example.test/kordal"));
  EXPECT_EQ(buttonText("about-web-panel"),
            QStringLiteral("Web panel  ·  panel.example.test/login"));

  // Signed in, offline, with a sale waiting: the rows follow at once.
  AppStateProbe(*state).setDashboard(Json{{"tenant", {{"name", "Shapla Kitchen"}}}});
  signIn(fake::kAdminEmail);
  // One change notice covers both the dashboard set through the probe and the sign-in.
  state->notifyChanged();
  goOffline();
  // The page has shown the change of connection before the sale, so the count must follow alone.
  ASSERT_TRUE(waitUntil([&] {
    // Index 2 is Connection only once the Restaurant row leads the list. Before the dashboard it
    // was Waiting to sync, so this wait also proves the rows shifted by one.
    return page->deviceRows().value(2).second == QStringLiteral("Offline · using saved data");
  }));
  // Queued as the till queues an offline sale.
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}})));
  settleEvents(3);
  // Read from the session so the test does not depend on which name the fake account carries.
  const QString admin = state->session()->user.name;
  EXPECT_EQ(page->deviceRows(),
            (Rows{{QStringLiteral("Restaurant"), QStringLiteral("Shapla Kitchen")},
                  {QStringLiteral("Signed in as"), admin},
                  {QStringLiteral("Connection"), QStringLiteral("Offline · using saved data")},
                  {QStringLiteral("Waiting to sync"), QStringLiteral("1")},
                  {QStringLiteral("Server"), QStringLiteral("api.example.test")}}));

  await(state->toggleLocale());
  settleEvents(2);
  // Polled rather than read once, so a title that updates a little later still passes.
  EXPECT_TRUE(waitForEqual([&] { return text("about-title"); }, QStringLiteral("কর্ডাল সম্পর্কে")));
  // The version number and the platform stay as they are.
  EXPECT_EQ(text("about-version"), QStringLiteral("সংস্করণ 1.3.2 · ") + kPlatform);
  EXPECT_EQ(page->deviceRows(),
            (Rows{{QStringLiteral("রেস্টুরেন্ট"), QStringLiteral("Shapla Kitchen")},
                  {QStringLiteral("সাইন ইন"), admin},
                  {QStringLiteral("সংযোগ"), QStringLiteral("অফলাইন · সেভ করা ডেটা")},
                  {QStringLiteral("সিঙ্কের অপেক্ষায়"), QStringLiteral("1")},
                  {QStringLiteral("সার্ভার"), QStringLiteral("api.example.test")}}));
  EXPECT_EQ(buttonText("about-share"), QStringLiteral("কর্ডাল শেয়ার করুন"));
  EXPECT_EQ(buttonText("about-website"), QStringLiteral("ওয়েবসাইট  ·  www.example.test/kordal"));
  EXPECT_EQ(buttonText("about-web-panel"),
            QStringLiteral("ওয়েব প্যানেল  ·  panel.example.test/login"));
}

// Covers both locales, opening a new page after each locale is set so the page starts in that
// language.
TEST_F(AboutTest, ShareCopiesTheRecommendationWithTheWebsite) {
  struct Case {
    bool bengali;
    const char *text;
    const char *message;
  };
  const Case cases[] = {
      {false,
       "Kordal runs my whole restaurant — POS, orders, inventory, staff and reports, and it keeps "
       "billing even when the internet drops. https://www.example.test/kordal",
       "Copied — paste it anywhere"},
      {true,
       "আমার পুরো রেস্টুরেন্ট চলে কর্ডাল দিয়ে — POS, অর্ডার, ইনভেন্টরি, স্টাফ ও রিপোর্ট, আর "
       "ইন্টারনেট চলে গেলেও বিলিং চালু থাকে। https://www.example.test/kordal",
       "কপি হয়েছে — যেকোনো জায়গায় পেস্ট করুন"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bengali ? "bn" : "en");
    // Toggles only when the current locale differs from the case. Starting in English, the first
    // case leaves it and the second toggles once.
    if ((state->locale() == QLatin1String("bn")) != c.bengali) await(state->toggleLocale());
    openPage();
    // Cleared so text left by the previous case cannot satisfy the wait below.
    QGuiApplication::clipboard()->clear();
    QStringList shown;
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [&](const QString &message) { shown.append(message); });
    window->findChild<QPushButton *>(QStringLiteral("about-share"))->click();
    settleEvents(2);
    EXPECT_TRUE(waitForEqual([&] { return QGuiApplication::clipboard()->text(); },
                             QString::fromUtf8(c.text)));
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
  }
}

// Expects exactly the two configured addresses in click order. This also shows that opening the
// page opens nothing by itself.
TEST_F(AboutTest, LinksOpenTheDeploymentsAddresses) {
  openPage();
  window->findChild<QPushButton *>(QStringLiteral("about-website"))->click();
  window->findChild<QPushButton *>(QStringLiteral("about-web-panel"))->click();
  EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.test/kordal")),
                                      QUrl(QStringLiteral("https://panel.example.test/login"))}));
}

} // namespace
} // namespace kordal

#include "about_screen_test.moc"
