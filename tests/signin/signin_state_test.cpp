// The sign-in operations of the application state against the fake tenant API, with the
// desktop Firebase service and the fake Google endpoints behind Google sign-in.
#include "data/desktop_firebase_service.h"
#include "signin/signin_fake_browser.h"
#include "state/state_test_fixture.h"
#include "support/fake_api/fake_google.h"

#include <QDir>
#include <QTcpServer>

#include <functional>

using namespace kordal;
using kordal::testing::FakeGoogleBrowser;

namespace {

// Listens on three loopback ports chosen by the system and returns their numbers. All three
// servers stay open until the loop ends, so the three ports differ. They are closed when the
// function returns, which leaves the ports free for the sign-in code to use.
QList<quint16> openPorts() {
  QList<quint16> ports;
  std::vector<std::unique_ptr<QTcpServer>> holders;
  for (int i = 0; i < 3; ++i) {
    auto server = std::make_unique<QTcpServer>();
    EXPECT_TRUE(server->listen(QHostAddress(QHostAddress::LocalHost), 0));
    ports.append(server->serverPort());
    holders.push_back(std::move(server));
  }
  return ports;
}

class SignInStateTest : public StateTest {
protected:
  // Replaces the base setup and wires AppState by hand. This lets the Firebase service get Google
  // settings that point at the fake server, plus the fake browser. Subclasses change browserEmail
  // or googleConfigured before calling this setup, because the browser and the settings are built
  // here.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(server.start());
    browser = std::make_unique<FakeGoogleBrowser>(server, browserEmail);
    GoogleSignInSettings google;
    google.clientId = QString::fromLatin1(fake::kGoogleClientId);
    google.clientSecret = QString::fromLatin1(fake::kGoogleClientSecret);
    google.apiKey = QString::fromLatin1(fake::kFirebaseApiKey);
    // The sign-in host and both token origins point at the fake server, so no real Google endpoint
    // is contacted.
    google.authHost = QStringLiteral("accounts.google.test");
    google.tokenOrigin = server.origin();
    google.identityOrigin = server.origin();
    google.ports = openPorts();
    // Clearing the client id is how the unconfigured case is produced; every other setting stays
    // filled.
    if (!googleConfigured) google.clientId.clear();

    preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
    auto sessions = std::make_unique<SessionStore>(secureStore, *preferences);
    auto api = std::make_unique<ApiClient>(*sessions, server.origin());
    auto database = std::make_unique<LocalDatabase>(folder.path());
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    auto printing = std::make_unique<PrintingKitchenService>(*api, *preferences);
    auto firebase = std::make_unique<DesktopFirebaseService>(AppConfig::FirebaseOptions{}, google,
                                                             nullptr, browser.get());
    // Raw pointers are taken before ownership moves into AppState, and they stay valid for as long
    // as state lives.
    kitchen = printing.get();
    sync = engine.get();
    db = database.get();
    state = std::make_unique<AppState>(std::move(api), std::move(database), std::move(firebase),
                                       std::move(printing), nullptr, std::move(sessions),
                                       std::move(engine), *preferences);
    // Keeps any refresh wait in these tests to one millisecond per step.
    state->setRefreshWaitStep(std::chrono::milliseconds(1));
  }

  Json lastBody(const char *path) {
    const auto requests = server.requestsTo("POST", path);
    return requests.empty() ? Json() : requests.back().json();
  }

  // The account the fake browser signs in as during Google sign-in.
  std::string browserEmail = "owner@new.test";
  // When false, SetUp clears the Google client id.
  bool googleConfigured = true;
  std::unique_ptr<FakeGoogleBrowser> browser;
};

} // namespace

TEST_F(SignInStateTest, PasswordBodyAndSession) {
  std::vector<bool> busy;
  QObject watcher;
  // Records busy() on every change signal. The first value must be true and the last false, which
  // shows busy covers the whole sign-in.
  QObject::connect(state.get(), &AppState::changed, &watcher,
                   [&] { busy.push_back(state->busy()); });
  EXPECT_TRUE(await(state->signIn(QStringLiteral("admin@demo.test"), QStringLiteral("password"))));
  // With no restaurant chosen, tenantId is sent as an empty string rather than left out.
  EXPECT_EQ(
      dumpJson(lastBody("/api/auth/login")),
      R"({"role":"tenant","identifier":"admin@demo.test","password":"password","tenantId":""})");
  ASSERT_TRUE(state->session());
  EXPECT_EQ(state->session()->tenantId, QStringLiteral("demo-restaurant"));
  EXPECT_FALSE(state->lastError());
  EXPECT_FALSE(state->busy());
  ASSERT_GE(busy.size(), 2u);
  EXPECT_TRUE(busy.front());
  EXPECT_FALSE(busy.back());
  // Disconnects the recorder before the remaining checks, so the list only reflects the sign-in
  // itself.
  watcher.disconnect();
  // Stored for the next start.
  EXPECT_TRUE(secureStore.contains(SessionStore::sessionKey));
  // The login request is sent without an authorization header.
  EXPECT_FALSE(server.requestsTo("POST", "/api/auth/login")[0].hasHeader("authorization"));
}

TEST_F(SignInStateTest, PasswordIsSentAsGivenAndAFailureKeepsItsText) {
  EXPECT_FALSE(
      await(state->signIn(QStringLiteral("admin@demo.test"), QStringLiteral(" password "))));
  // The password goes out exactly as typed, spaces included. The server's failure text becomes
  // lastError, and nothing is stored.
  EXPECT_EQ(lastBody("/api/auth/login")["password"], " password ");
  EXPECT_EQ(state->lastError(), QStringLiteral("Invalid credentials."));
  EXPECT_FALSE(state->session());
  EXPECT_FALSE(state->busy());
  EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));
}

TEST_F(SignInStateTest, RestaurantChoiceResendsTheKeptCredentialsThenClearsThem) {
  // This account belongs to two restaurants. The first attempt returns false without an error and
  // keeps the choices together with the identifier and password, so the retry can resend them.
  EXPECT_FALSE(
      await(state->signIn(QStringLiteral("manager@demo.test"), QStringLiteral("password"))));
  EXPECT_FALSE(state->lastError());
  ASSERT_EQ(state->restaurantChoices()->size(), 2);
  EXPECT_EQ(state->restaurantChoices()->at(0).tenantId, QStringLiteral("demo-restaurant"));
  EXPECT_EQ(state->restaurantChoices()->at(0).subdomain, QStringLiteral("shapla-kitchen"));
  EXPECT_EQ(state->pendingIdentifier(), QStringLiteral("manager@demo.test"));
  EXPECT_EQ(state->pendingPassword(), QStringLiteral("password"));

  // The retry names a tenant. On success, the kept credentials and the choice list are both
  // cleared.
  EXPECT_TRUE(await(state->signIn(*state->pendingIdentifier(), *state->pendingPassword(),
                                  QStringLiteral("demo-restaurant"))));
  EXPECT_EQ(
      dumpJson(lastBody("/api/auth/login")),
      R"({"role":"tenant","identifier":"manager@demo.test","password":"password","tenantId":"demo-restaurant"})");
  EXPECT_EQ(state->session()->tenantId, QStringLiteral("demo-restaurant"));
  EXPECT_TRUE(state->restaurantChoices()->isEmpty());
  EXPECT_FALSE(state->pendingIdentifier());
  EXPECT_FALSE(state->pendingPassword());
}

TEST_F(SignInStateTest, AFailedRestaurantRetryAlsoClearsTheKeptCredentials) {
  await(state->signIn(QStringLiteral("manager@demo.test"), QStringLiteral("password")));
  ASSERT_TRUE(state->pendingPassword());
  // A retry that fails clears the kept credentials just as a success does.
  EXPECT_FALSE(await(state->signIn(*state->pendingIdentifier(), *state->pendingPassword(),
                                   QStringLiteral("nowhere"))));
  EXPECT_EQ(state->lastError(), QStringLiteral("Invalid credentials."));
  EXPECT_FALSE(state->pendingIdentifier());
  EXPECT_FALSE(state->pendingPassword());
}

TEST_F(SignInStateTest, ChoiceReplyWithoutUsableRestaurants) {
  // Each reply asks for a restaurant choice but lists no usable restaurant: a string, entries
  // without a usable tenant id, and null. None of them raises an error, creates choices or opens a
  // session.
  for (const char *restaurants : {R"("none")", R"([{"name": "No id"}, 5])", "null"}) {
    const std::string reply =
        std::string(R"({"needsRestaurantChoice": "true", "restaurants": )") + restaurants + "}";
    server.route("POST", "/api/auth/login", [reply](const fake::RecordedRequest &, Json &) {
      return fake::Reply{200, reply};
    });
    EXPECT_FALSE(await(state->signIn(QStringLiteral("a@b.test"), QStringLiteral("x"))))
        << restaurants;
    EXPECT_TRUE(state->restaurantChoices()->isEmpty()) << restaurants;
    EXPECT_FALSE(state->lastError()) << restaurants;
    EXPECT_FALSE(state->session());
  }
}

TEST_F(SignInStateTest, IncompleteSessionAnswers) {
  // The login reply has a token and a role but no tenant; the demo reply has a tenant but an empty
  // token. Each path reports its own message, and nothing is stored.
  server.route("POST", "/api/auth/login", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"token", "t-1"}, {"role", "tenant"}});
  });
  server.route("POST", "/api/auth/demo-login", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"tenantId", "demo-restaurant"}, {"token", ""}});
  });
  EXPECT_FALSE(await(state->signIn(QStringLiteral("a@b.test"), QStringLiteral("x"))));
  EXPECT_EQ(state->lastError(), QStringLiteral("The server returned an incomplete session."));
  EXPECT_FALSE(await(state->tryDemo()));
  EXPECT_EQ(state->lastError(), QStringLiteral("The demo is not available right now."));
  EXPECT_FALSE(state->session());
  EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));
}

TEST_F(SignInStateTest, SessionThatCannotBeStored) {
  // Writes to the secure store fail, so the sign-in fails with the store's message after a fixed
  // prefix.
  secureStore.setWriteFailure(QStringLiteral("The keyring is locked"));
  EXPECT_FALSE(await(state->signIn(QStringLiteral("admin@demo.test"), QStringLiteral("password"))));
  EXPECT_EQ(
      state->lastError(),
      QStringLiteral("This PC's secure store could not save the sign-in: The keyring is locked"));
  EXPECT_FALSE(state->session());
  // Lets queued events run before checking that no session was left current.
  settleEvents(3);
  EXPECT_FALSE(state->sessionStore().current());
}

TEST_F(SignInStateTest, ASignedInStartThatFailsLeavesNobodySignedIn) {
  // The local database cannot be opened: a folder stands where its file would be.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("kordal-offline.db")));
  struct Case {
    const char *name;
    std::function<QCoro::Task<bool>()> signIn;
  };
  // The password, demo and Google paths are all run against the same broken database.
  const Case cases[] = {
      {"password",
       [&] {
         return state->signIn(QStringLiteral("admin@demo.test"), QStringLiteral("password"));
       }},
      {"demo", [&] { return state->tryDemo(); }},
      {"google",
       [&] { return state->signInWithGoogle(true, QStringLiteral("Tripti Restaurant")); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each path must undo everything it started: not busy, no session, nothing stored, no tenant
    // in the sync engine and no polling timers.
    EXPECT_FALSE(await(c.signIn()));
    ASSERT_TRUE(state->lastError());
    EXPECT_TRUE(
        state->lastError()->startsWith(QStringLiteral("Could not open the local database ")))
        << state->lastError()->toStdString();
    EXPECT_FALSE(state->busy());
    EXPECT_FALSE(state->session());
    EXPECT_FALSE(state->sessionStore().current());
    EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));
    EXPECT_FALSE(sync->tenantId());
    EXPECT_EQ(state->ordersTimer(), nullptr);
    EXPECT_EQ(state->notificationTimer(), nullptr);
  }
}

TEST_F(SignInStateTest, ASignInAfterAnIncompleteSignOutIsRestoredNextStart) {
  EXPECT_TRUE(await(state->signIn(QStringLiteral("admin@demo.test"), QStringLiteral("password"))));
  // Removing the stored session now fails. The sign-out throws and records in preferences that a
  // removal is still owed.
  secureStore.setRemoveFailure(QStringLiteral("The keyring is locked"));
  EXPECT_THROW(await(state->logout()), SignOutError);
  EXPECT_EQ(preferences->boolean(AppState::sessionRemovalKey), true);

  // The next user signs in before any restart: this session is the stored one now.
  EXPECT_TRUE(
      await(state->signIn(QStringLiteral("cashier@demo.test"), QStringLiteral("password"))));
  // The new sign-in clears that pending removal. Because of this, the bootstrap below, standing in
  // for the next start, restores the new user instead of removing the stored session.
  EXPECT_FALSE(preferences->contains(AppState::sessionRemovalKey));
  await(state->bootstrap());
  ASSERT_TRUE(state->session());
  EXPECT_EQ(state->session()->user.email, QStringLiteral("cashier@demo.test"));
}

TEST_F(SignInStateTest, DemoSignInCarriesTheDemoFlag) {
  EXPECT_TRUE(await(state->tryDemo()));
  ASSERT_TRUE(state->session());
  EXPECT_TRUE(state->session()->demo);
  // The demo login request is also sent without an authorization header.
  EXPECT_FALSE(server.requestsTo("POST", "/api/auth/demo-login")[0].hasHeader("authorization"));
}

TEST_F(SignInStateTest, GoogleNewAccountNamesItsRestaurantWithTheSameToken) {
  // The first call returns false without an error. It asks for a restaurant name and keeps the
  // Google credential, which is the fake token for the browser's account.
  EXPECT_FALSE(await(state->signInWithGoogle(true)));
  EXPECT_FALSE(state->lastError());
  EXPECT_TRUE(state->needsRestaurantName());
  EXPECT_EQ(jsonText(jsonAt(*state->signInProfile(), "email")), QStringLiteral("owner@new.test"));
  const QString token = QString::fromStdString(fake::firebaseIdTokenFor("owner@new.test"));
  EXPECT_EQ(state->googleCredential(), token);
  EXPECT_EQ(dumpJson(lastBody("/api/auth/google")), R"({"idToken":"firebase-id:owner@new.test"})");

  // A failed follow-up keeps the token.
  server.addFault("POST", "/api/auth/google",
                  fake::Fault::answer(500, R"({"message":"Try later."})", 1));
  EXPECT_FALSE(await(state->signInWithGoogle(false, QStringLiteral("Tripti Restaurant"))));
  EXPECT_EQ(state->lastError(), QStringLiteral("Try later."));
  EXPECT_EQ(state->googleCredential(), token);

  // The successful follow-up sends the same token plus the restaurant name. The browser opened
  // only once across all three calls, and the credential and the name request are cleared.
  EXPECT_TRUE(await(state->signInWithGoogle(false, QStringLiteral("Tripti Restaurant"))));
  EXPECT_EQ(dumpJson(lastBody("/api/auth/google")),
            R"({"idToken":"firebase-id:owner@new.test","restaurantName":"Tripti Restaurant"})");
  EXPECT_EQ(browser->opened.size(), 1);
  EXPECT_FALSE(state->googleCredential());
  EXPECT_FALSE(state->needsRestaurantName());
  ASSERT_TRUE(state->session());
  EXPECT_EQ(state->session()->tenantId, QStringLiteral("tripti-restaurant"));
}

class SignInStateManagerTest : public SignInStateTest {
protected:
  // browserEmail must be set before the base setup, because that is where the fake browser is
  // built.
  void SetUp() override {
    browserEmail = fake::kManagerEmail;
    SignInStateTest::SetUp();
  }
};

TEST_F(SignInStateManagerTest, GoogleRestaurantChoiceSendsTheTenant) {
  // Google sign-in for a two-restaurant account offers choices instead of asking for a restaurant
  // name.
  EXPECT_FALSE(await(state->signInWithGoogle(true)));
  ASSERT_EQ(state->restaurantChoices()->size(), 2);
  EXPECT_FALSE(state->needsRestaurantName());
  // The follow-up sends the kept token with the chosen tenant and reuses the single browser
  // sign-in.
  EXPECT_TRUE(
      await(state->signInWithGoogle(false, std::nullopt, QStringLiteral("demo-restaurant"))));
  EXPECT_EQ(dumpJson(lastBody("/api/auth/google")),
            R"({"idToken":"firebase-id:manager@demo.test","tenantId":"demo-restaurant"})");
  EXPECT_EQ(browser->opened.size(), 1);
  EXPECT_TRUE(state->restaurantChoices()->isEmpty());
  EXPECT_EQ(state->session()->user.email, QStringLiteral("manager@demo.test"));
}

class SignInStateUnconfiguredTest : public SignInStateTest {
protected:
  // The client id is cleared during the base setup, so Google sign-in has no client id.
  void SetUp() override {
    googleConfigured = false;
    SignInStateTest::SetUp();
  }
};

TEST_F(SignInStateUnconfiguredTest, GoogleWithoutClientIdShowsTheSetupText) {
  // Without a client id the call fails at once with setup text. No browser is opened, no request
  // is sent, and busy is not left set.
  EXPECT_FALSE(await(state->signInWithGoogle(true)));
  EXPECT_EQ(
      state->lastError(),
      QStringLiteral("Google sign-in is not configured for Windows yet. Add the desktop OAuth "
                     "client id to config/firebase.json and rebuild."));
  EXPECT_TRUE(browser->opened.isEmpty());
  EXPECT_TRUE(server.requestsTo("POST", "/api/auth/google").empty());
  EXPECT_FALSE(state->busy());
}
