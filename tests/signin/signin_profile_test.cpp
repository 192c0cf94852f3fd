// The profile screen against the fake tenant API, shown offscreen.
#include "features/profile/profile_screen.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kordal;

namespace {

// Fixture that signs a user in, builds a ProfileScreen on the shared state and finds its widgets
// by object name. Each test opens the screen through open(), so the screen is always created after
// the session exists.
class ProfileScreenTest : public StateTest {
protected:
  // A failed ASSERT here ends only this helper, not the calling test. The wait for loading to end
  // means every later check sees the fields filled from the first profile fetch.
  void open(const char *email) {
    signIn(email);
    screen = std::make_unique<ProfileScreen>(*state);
    screen->resize(1300, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  }

  void TearDown() override {
    // The screen is built on *state, so it is destroyed before the base teardown runs.
    screen.reset();
    StateTest::TearDown();
  }

  // Widgets are found by the object name "profile-" plus the key; for example field("name") looks
  // up "profile-name". findChild returns null if no child has that name and type.
  template <typename T = QLineEdit> T *field(const char *key) {
    return screen->findChild<T *>(QStringLiteral("profile-") + QLatin1String(key));
  }
  QPushButton *button(const char *key) { return field<QPushButton>(key); }

  // Every message shown from now on.
  void recordMessages() {
    MessageArea *area = MessageArea::of(screen.get());
    area->setDisplayTime(1);
    // The screen is the connection's context, so the connection ends when the screen is destroyed.
    // Messages are appended in the order shown, which is why tests read messages.last() for the
    // newest one.
    QObject::connect(area, &MessageArea::messageShown, screen.get(),
                     [this](const QString &text) { messages << text; });
  }

  // Returns the body of the newest matching request, or a null Json when none was made, so a
  // comparison fails instead of indexing an empty list.
  Json lastBody(const std::string &method, const std::string &path) {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? Json() : requests.back().json();
  }

  std::unique_ptr<ProfileScreen> screen;
  QStringList messages;
};

} // namespace

TEST_F(ProfileScreenTest, LoadsTheProfileIntoTheFields) {
  open(fake::kAdminEmail);
  EXPECT_FALSE(screen->error());
  EXPECT_EQ(field("name")->text(), "Rahim Uddin");
  EXPECT_EQ(field("email")->text(), "admin@demo.test");
  EXPECT_EQ(field("phone")->text(), "01711000001");
  // The type badge is not a "profile-" field, so it is looked up by its own object name.
  auto *badge = screen->findChild<StatusBadge *>(QStringLiteral("profile-type-badge"));
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->label(), "Admin");
  EXPECT_TRUE(field("name")->isEnabled());
  // The current password field starts masked.
  EXPECT_EQ(field("current-password")->echoMode(), QLineEdit::Password);
}

TEST_F(ProfileScreenTest, BadgeFallsBackToStaffAndHumanizesTheType) {
  // Each case maps a profile "type" to a badge label. A missing type and an empty string both fall
  // back to "Staff"; underscores and hyphens become word breaks with each word capitalised, for
  // example "head_chef" becomes "Head Chef".
  for (const auto &[type, label] : {std::pair<Json, const char *>{Json(), "Staff"},
                                    {Json(""), "Staff"},
                                    {Json("head_chef"), "Head Chef"},
                                    {Json("floor-manager"), "Floor Manager"}}) {
    // The GET route is replaced before each screen is built, so each new screen loads the type of
    // that iteration.
    server.tenantRoute("GET", "/api/tenant/profile",
                       [type = type](const fake::RecordedRequest &, Json &) {
                         Json profile = {{"name", "A"}};
                         // A null case leaves the "type" key out of the reply entirely rather than
                         // sending a JSON null.
                         if (!type.is_null()) profile["type"] = type;
                         return fake::Reply::json(profile);
                       });
    // Only the first iteration has to sign in; later iterations reuse the same session.
    if (!state->signedIn()) signIn(fake::kAdminEmail);
    // Assigning a new screen destroys the previous one, so only one screen is listening at a time.
    screen = std::make_unique<ProfileScreen>(*state);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
    auto *badge = screen->findChild<StatusBadge *>(QStringLiteral("profile-type-badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label(), label);
  }
}

TEST_F(ProfileScreenTest, SaveValidatesAndSendsNullForEmptyPhoneAndAddress) {
  open(fake::kAdminEmail);
  recordMessages();
  // A name made only of spaces counts as empty. The save is refused locally, with a message and no
  // PUT request.
  field("name")->setText(QStringLiteral("   "));
  button("save")->click();
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages.last(), "Name is required");
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/profile").empty());

  // The name is sent trimmed. A blank email is sent as an empty string, while a blank phone or
  // address is sent as null, as the expected body below shows.
  field("name")->setText(QStringLiteral("  Rahim U.  "));
  field("email")->setText(QStringLiteral("  "));
  field("phone")->setText(QStringLiteral(" "));
  field<QPlainTextEdit>("address")->setPlainText(QString());
  button("save")->click();
  // Waiting for exactly two messages pairs this save with its own confirmation rather than the
  // earlier refusal.
  ASSERT_TRUE(waitUntil([&] { return !screen->savingProfile() && messages.size() == 2; }));
  EXPECT_EQ(messages.last(), "Profile updated");
  EXPECT_EQ(dumpJson(lastBody("PUT", "/api/tenant/profile")),
            R"({"name":"Rahim U.","email":"","phone":null,"address":null})");
  // The session held in memory takes the new name.
  EXPECT_EQ(state->session()->user.name, "Rahim U.");
  // The stored session is not rewritten.
  EXPECT_TRUE(secureStore.value(SessionStore::sessionKey)->contains(QStringLiteral("Rahim Uddin")));
}

TEST_F(ProfileScreenTest, ReplyWithoutNameKeepsTheTypedNameAndTheSessionName) {
  open(fake::kAdminEmail);
  recordMessages();
  // The PUT reply has an email and a type but no name.
  server.tenantRoute("PUT", "/api/tenant/profile", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"email", "new@demo.test"}, {"type", "admin"}});
  });
  field("name")->setText(QStringLiteral("Typed Name"));
  button("save")->click();
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty() && !screen->savingProfile(); }));
  // When the reply has no name, the typed name stays in the field and the session keeps its old
  // name. The email from the reply is applied to both the field and the session.
  EXPECT_EQ(field("name")->text(), "Typed Name");
  EXPECT_EQ(field("email")->text(), "new@demo.test");
  EXPECT_EQ(state->session()->user.name, "Rahim Uddin");
  EXPECT_EQ(state->session()->user.email, "new@demo.test");
}

TEST_F(ProfileScreenTest, FailedSaveShowsTheSettingsError) {
  open(fake::kAdminEmail);
  recordMessages();
  // A 422 reply carrying a message makes the screen show its generic prefix joined to the server
  // text with a middle dot.
  server.addFault("PUT", "/api/tenant/profile",
                  fake::Fault::answer(422, R"({"message":"Email taken."})"));
  button("save")->click();
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty() && !screen->savingProfile(); }));
  EXPECT_EQ(messages.last(), "Something went wrong · Email taken.");
  // After a failed save the button is enabled again, so the user can retry.
  EXPECT_TRUE(button("save")->isEnabled());
}

TEST_F(ProfileScreenTest, PasswordRules) {
  open(fake::kAdminEmail);
  recordMessages();
  struct Case {
    const char *current, *next, *confirm, *message;
  };
  // The cases are checked in order: an empty current password, a new password of 7 characters (one
  // short of the 8 required), and a confirmation that differs only by a trailing space. The last
  // case shows the confirmation is compared without trimming.
  const Case refused[] = {
      {"", "longenough", "longenough", "Current password is required"},
      {"password", "seven77", "seven77", "New password must be at least 8 characters"},
      {"password", "eight888", "eight888 ", "Passwords do not match"},
  };
  for (const Case &c : refused) {
    field("current-password")->setText(QString::fromUtf8(c.current));
    field("new-password")->setText(QString::fromUtf8(c.next));
    field("confirm-password")->setText(QString::fromUtf8(c.confirm));
    // Counting before each click lets every case wait for its own new message, even though earlier
    // messages stay in the list.
    const qsizetype before = messages.size();
    button("update-password")->click();
    ASSERT_TRUE(waitUntil([&] { return messages.size() > before; })) << c.message;
    EXPECT_EQ(messages.last(), c.message);
  }
  // None of the refused cases reached the server.
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/profile/password").empty());

  field("current-password")->setText(QStringLiteral("password"));
  field("new-password")->setText(QStringLiteral("eight888"));
  field("confirm-password")->setText(QStringLiteral("eight888"));
  const qsizetype before = messages.size();
  button("update-password")->click();
  ASSERT_TRUE(waitUntil([&] { return messages.size() > before && !screen->savingPassword(); }));
  EXPECT_EQ(messages.last(), "Password updated successfully");
  // The body carries only the current and new passwords; the confirmation is never sent.
  EXPECT_EQ(dumpJson(lastBody("POST", "/api/tenant/profile/password")),
            R"({"currentPassword":"password","newPassword":"eight888"})");
  // A successful update clears the password fields.
  EXPECT_TRUE(field("current-password")->text().isEmpty());
  EXPECT_TRUE(field("confirm-password")->text().isEmpty());
}

TEST_F(ProfileScreenTest, DemoAccountIsLockedButMayShowPasswords) {
  open("demo@demo.test");
  ASSERT_TRUE(state->session()->demo);
  const QString lock = QStringLiteral(
      "The public demo cannot change this account. Sign in to your own restaurant to edit it.");
  // For the demo session every input is disabled, including the password fields.
  for (const char *key :
       {"name", "email", "phone", "current-password", "new-password", "confirm-password"})
    EXPECT_FALSE(field(key)->isEnabled()) << key;
  EXPECT_FALSE(field<QPlainTextEdit>("address")->isEnabled());
  for (const char *key : {"save", "update-password"}) {
    EXPECT_FALSE(button(key)->isEnabled()) << key;
    // Each disabled button explains the lock through its tooltip, which repeats the text of the
    // visible lock strip.
    EXPECT_EQ(button(key)->toolTip(), lock) << key;
  }
  QWidget *strip = screen->findChild<QWidget *>(QStringLiteral("settings-lock-strip"));
  ASSERT_TRUE(strip);
  EXPECT_TRUE(strip->isVisible());

  QPushButton *show = button("show-passwords");
  // Showing passwords stays enabled even on the demo account. Each click switches the echo mode
  // and the button's label together.
  EXPECT_TRUE(show->isEnabled());
  EXPECT_EQ(show->text(), "Show passwords");
  show->click();
  EXPECT_EQ(field("new-password")->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(show->text(), "Hide passwords");

  // Even a direct call sends nothing.
  await(screen->_saveProfile());
  // Both save paths are awaited directly, past the disabled buttons, to prove that the lock is
  // enforced inside the screen itself.
  await(screen->_savePassword());
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/profile").empty());
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/profile/password").empty());
}
