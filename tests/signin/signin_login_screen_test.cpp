// The login screen, offscreen, signing in against the fake tenant API.
#include "features/auth/auth_login_screen.h"
#include "features/auth/auth_restaurant_sheets.h"
#include "state/state_test_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_contrast.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace kordal;

namespace {

// StateTest supplies state and the fake tenant server. 1300 pixels is wide enough for the story
// panel, which PasswordEyeAndStoryPanel hides by narrowing the screen to 500.
class LoginScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    screen = std::make_unique<LoginScreen>(*state);
    screen->resize(1300, 860);
    screen->show();
    settleEvents(3);
  }
  void TearDown() override {
    // The screen is destroyed before the base tears down the state it was built from.
    screen.reset();
    StateTest::TearDown();
  }

  // Looks a child up by object name, as a line edit unless another type is given; it returns null
  // when no child matches.
  template <typename T = QLineEdit> T *child(const QString &key) {
    return screen->findChild<T *>(key);
  }
  QPushButton *button(const QString &key) { return child<QPushButton>(key); }

  // Returns the body of the most recent login request, or a null Json when none was sent.
  Json lastLogin() {
    const auto requests = server.requestsTo("POST", "/api/auth/login");
    return requests.empty() ? Json() : requests.back().json();
  }

  std::unique_ptr<LoginScreen> screen;
};

// The dialog's create callback: it records that it ran and reports success, ignoring the name.
QCoro::Task<bool> markCreated(bool *created, QString) {
  *created = true;
  co_return true;
}

} // namespace

// The first attempt has a wrong password because its leading space is kept, so the server rejects
// it. The identifier is trimmed, and tenantId is sent as an empty string when no restaurant is
// entered. The second attempt succeeds and must hide the earlier error.
TEST_F(LoginScreenTest, SignsInWithTheTrimmedIdentifierAndTheUntrimmedPassword) {
  child(QStringLiteral("login-identifier"))->setText(QStringLiteral("  admin@demo.test  "));
  child(QStringLiteral("login-password"))->setText(QStringLiteral(" password"));
  button(QStringLiteral("login-submit"))->click();
  ASSERT_TRUE(waitUntil([&] { return state->lastError().has_value(); }));
  EXPECT_EQ(
      dumpJson(lastLogin()),
      R"({"role":"tenant","identifier":"admin@demo.test","password":" password","tenantId":""})");
  auto *error = child<QLabel>(QStringLiteral("login-error"));
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text(), "Invalid credentials.");

  child(QStringLiteral("login-password"))->setText(QStringLiteral("password"));
  button(QStringLiteral("login-submit"))->click();
  ASSERT_TRUE(waitUntil([&] { return state->signedIn() && !state->busy(); }));
  EXPECT_EQ(lastLogin()["password"], "password");
  EXPECT_FALSE(error->isVisible());
}

// An identifier of spaces counts as empty, so both field messages appear and no login request is
// sent.
TEST_F(LoginScreenTest, EmptyFormShowsTheFieldTextsAndSendsNothing) {
  child(QStringLiteral("login-identifier"))->setText(QStringLiteral("   "));
  button(QStringLiteral("login-submit"))->click();
  settleEvents(5);
  EXPECT_TRUE(
      waitForEqual([&] { return child<QLabel>(QStringLiteral("login-identifier-error"))->text(); },
                   "Enter your email or phone"));
  EXPECT_EQ(child<QLabel>(QStringLiteral("login-password-error"))->text(), "Enter your password");
  EXPECT_TRUE(server.requestsTo("POST", "/api/auth/login").empty());
}

TEST_F(LoginScreenTest, RestaurantIdIsSentTrimmed) {
  // The toggle has to reveal the restaurant field before it can be filled.
  button(QStringLiteral("login-restaurant-toggle"))->click();
  EXPECT_TRUE(child(QStringLiteral("login-restaurant-id"))->isVisible());
  child(QStringLiteral("login-restaurant-id"))->setText(QStringLiteral(" demo-restaurant "));
  child(QStringLiteral("login-identifier"))->setText(QStringLiteral("manager@demo.test"));
  child(QStringLiteral("login-password"))->setText(QStringLiteral("password"));
  button(QStringLiteral("login-submit"))->click();
  ASSERT_TRUE(waitUntil([&] { return state->signedIn() && !state->busy(); }));
  EXPECT_EQ(lastLogin()["tenantId"], "demo-restaurant");
}

// This account needs a restaurant chosen, so a choice sheet appears. Every application widget is
// searched because the test does not assume the sheet is a child of the screen. Clicking a row
// must resend the same credentials with that restaurant, then clear the stored password.
TEST_F(LoginScreenTest, RestaurantChoiceSheetRetriesWithTheChosenRestaurant) {
  child(QStringLiteral("login-identifier"))->setText(QStringLiteral("manager@demo.test"));
  child(QStringLiteral("login-password"))->setText(QStringLiteral("password"));
  button(QStringLiteral("login-submit"))->click();
  QPushButton *row = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget *w : QApplication::allWidgets())
      if (w->objectName() == QLatin1String("restaurant-choice-padma-grill") && w->isVisible())
        row = qobject_cast<QPushButton *>(w);
    return row != nullptr;
  }));
  row->click();
  ASSERT_TRUE(waitUntil([&] { return state->signedIn() && !state->busy(); }));
  EXPECT_EQ(
      dumpJson(lastLogin()),
      R"({"role":"tenant","identifier":"manager@demo.test","password":"password","tenantId":"padma-grill"})");
  EXPECT_FALSE(state->pendingPassword());
}

TEST_F(LoginScreenTest, DemoButtonAndBusyState) {
  // The delay keeps the request pending long enough for the busy state to be observed.
  server.addFault("POST", "/api/auth/demo-login", fake::Fault::delay(300, 1));
  button(QStringLiteral("login-demo"))->click();
  ASSERT_TRUE(waitUntil([&] { return state->busy(); }));
  // While busy, all three sign-in buttons are disabled, but only the one that was pressed changes
  // its text.
  EXPECT_FALSE(button(QStringLiteral("login-google"))->isEnabled());
  EXPECT_FALSE(button(QStringLiteral("login-demo"))->isEnabled());
  EXPECT_FALSE(button(QStringLiteral("login-submit"))->isEnabled());
  // Only the pressed button says it is busy.
  EXPECT_EQ(button(QStringLiteral("login-demo"))->text(), "Signing in…");
  EXPECT_EQ(button(QStringLiteral("login-submit"))->text(), "Sign in  →");
  // The Google button's text lives in a separate label, so it is read from there.
  EXPECT_EQ(child<QLabel>(QStringLiteral("login-google-text"))->text(), "Continue with Google");
  ASSERT_TRUE(waitUntil([&] { return state->signedIn() && !state->busy(); }));
  EXPECT_TRUE(state->session()->demo);
  EXPECT_EQ(button(QStringLiteral("login-demo"))->text(), "Try the demo restaurant");
}

TEST_F(LoginScreenTest, SignInButtonAloneShowsBusyWhenPressed) {
  server.addFault("POST", "/api/auth/login", fake::Fault::delay(300, 1));
  child(QStringLiteral("login-identifier"))->setText(QStringLiteral("admin@demo.test"));
  child(QStringLiteral("login-password"))->setText(QStringLiteral("password"));
  button(QStringLiteral("login-submit"))->click();
  ASSERT_TRUE(waitUntil([&] { return state->busy(); }));
  // Pressing the submit button changes only its own text; the demo button stays disabled but keeps
  // its label.
  EXPECT_EQ(button(QStringLiteral("login-submit"))->text(), "Signing in…");
  EXPECT_EQ(button(QStringLiteral("login-demo"))->text(), "Try the demo restaurant");
  EXPECT_FALSE(button(QStringLiteral("login-demo"))->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return state->signedIn() && !state->busy(); }));
}

TEST_F(LoginScreenTest, PasswordEyeAndStoryPanel) {
  auto *password = child(QStringLiteral("login-password"));
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  auto *eye = password->findChild<QAction *>(QStringLiteral("login-password-toggle"));
  ASSERT_TRUE(eye);
  // The end icon is an eye that changes with each press.
  const QImage open = eye->icon().pixmap(24, 24).toImage();
  eye->trigger();
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
  const QImage struck = eye->icon().pixmap(24, 24).toImage();
  EXPECT_NE(open, struck);
  eye->trigger();
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(eye->icon().pixmap(24, 24).toImage(), open);

  EXPECT_TRUE(screen->story()->isVisible());
  // At 500 pixels wide the story panel must be hidden.
  screen->resize(500, 860);
  ASSERT_TRUE(waitUntil([&] { return !screen->story()->isVisible(); }));
}

// The story card's texts show on its fill on both themes: each text's box holds pixels that
// stand out from the card at 4.5:1.
TEST_F(LoginScreenTest, StoryTextsReadOnTheCardInBothThemes) {
  // For each theme, the card is grabbed and every pixel in each label's box is compared with the
  // onSurface colour used as the card fill. A box passes if any pixel reaches 4.5:1, and best
  // starts at 1.0, the lowest ratio possible.
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    SCOPED_TRACE(mode == ThemeMode::Dark ? "dark" : "light");
    applyTheme(*qApp, mode, 1.0);
    settleEvents(3);
    QWidget *story = screen->story();
    ASSERT_TRUE(story->isVisible());
    const QImage picture = story->grab().toImage();
    const QColor fill = themeColor(ColorRole::onSurface, mode);
    const QList<QLabel *> labels = story->findChildren<QLabel *>();
    int texts = 0;
    for (QLabel *label : labels) {
      if (label->text().isEmpty()) continue;
      ++texts;
      SCOPED_TRACE(label->text().toStdString());
      const QRect box(label->mapTo(story, QPoint(0, 0)), label->size());
      double best = 1.0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          best = std::max(best, contrastRatio(picture.pixelColor(x, y), fill));
      EXPECT_GE(best, 4.5);
    }
    // Labels with empty text are skipped, so exactly six visible texts must be found.
    EXPECT_EQ(texts, 6); // headline, line, three chips, footer
  }
  // The light theme is restored so that later tests do not start in dark mode.
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

// A Bengali screen: the story card and the "OR" divider read in Bengali too.
TEST_F(LoginScreenTest, BengaliScreenShowsTheStoryAndDividerInBengali) {
  // The locale is set before a new screen is built; replacing the fixture's screen destroys the
  // English one.
  AppStateProbe(*state).setLocale(QStringLiteral("bn"));
  screen = std::make_unique<LoginScreen>(*state);
  screen->resize(1300, 860);
  screen->show();
  QWidget *story = screen->story();
  ASSERT_TRUE(waitUntil([&] { return story->isVisible(); }));
  QStringList storyTexts;
  for (QLabel *label : story->findChildren<QLabel *>())
    if (!label->text().isEmpty()) storyTexts << label->text();
  // The list is in the order findChildren returns the labels, so both the texts and their order
  // are checked.
  EXPECT_EQ(storyTexts,
            QStringList({
                QStringLiteral("আপনার রেস্টুরেন্টের সব কাজ, এক নির্ভরযোগ্য ওয়ার্কস্পেসে।"),
                QStringLiteral("POS, অর্ডার, ইনভেন্টরি, স্টাফ, হাজিরা, রাইডার, রিজার্ভেশন ও "
                               "রিপোর্ট—সাথে অফলাইন বিলিং।"),
                QStringLiteral("অনলাইন সিঙ্ক"),
                QStringLiteral("অফলাইন ডেটাবেস"),
                QStringLiteral("লাইভ অ্যালার্ট"),
                QStringLiteral("বাংলাদেশের জন্য তৈরি 🇧🇩"),
            }));
  QStringList formTexts;
  for (QLabel *label : screen->findChildren<QLabel *>())
    if (!story->isAncestorOf(label)) formTexts << label->text();
  EXPECT_TRUE(formTexts.contains(QStringLiteral("অথবা")));
  EXPECT_FALSE(formTexts.contains(QStringLiteral("OR")));
}

TEST_F(LoginScreenTest, RestaurantNameDialogValidates) {
  bool created = false;
  RestaurantNameDialog *dialog = RestaurantNameDialog::open(
      screen.get(), *state, [&created](QString name) { return markCreated(&created, name); });
  // The guard becomes null if the dialog deletes itself after a successful create, so the final
  // wait does not touch a freed dialog.
  QPointer<RestaurantNameDialog> guard(dialog);
  EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("restaurant-name-message"))->text(),
            "Add the restaurant name to create your private workspace.");
  // " T " trims to one character, which is below the two-character minimum, so the callback must
  // not run.
  dialog->field()->setText(QStringLiteral(" T "));
  dialog->findChild<QPushButton *>(QStringLiteral("restaurant-name-create"))->click();
  EXPECT_EQ(dialog->errorLabel()->text(), "Enter at least 2 characters");
  EXPECT_FALSE(created);
  // 130 characters are typed in, but the field keeps only 120.
  dialog->field()->setText(QString(130, QLatin1Char('x')));
  EXPECT_EQ(dialog->field()->text().size(), 120);
  dialog->findChild<QPushButton *>(QStringLiteral("restaurant-name-create"))->click();
  // A valid name calls the callback, and the dialog then either closes or is deleted.
  ASSERT_TRUE(waitUntil([&] { return created && (!guard || !guard->isOpen()); }));
}
