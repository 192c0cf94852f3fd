// The desktop Google sign-in against the fake Google endpoints and a browser that follows the
// redirect to the loopback listener.
#include "data/desktop_firebase_service.h"
#include "data/desktop_google_signin.h"
#include "signin/signin_fake_browser.h"
#include "support/event_wait.h"
#include "support/fake_api/fake_google.h"
#include "support/task_wait.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <set>

using namespace kordal;
using kordal::testing::FakeGoogleBrowser;
using kordal::testing::runSync;

namespace {

// Three ports that were free a moment ago, so parallel test programs do not collide.
QList<quint16> freePorts() {
  // Each listener asks for port 0, so the system picks an unused port, and gtest's EXPECT is used
  // because an ASSERT cannot appear in a function that returns a value.
  QList<quint16> ports;
  // The listeners are kept alive until the function returns so the system cannot hand out the same
  // port twice; they all close when holders is destroyed, so the caller gets three distinct ports
  // that are free but not reserved.
  std::vector<std::unique_ptr<QTcpServer>> holders;
  for (int i = 0; i < 3; ++i) {
    auto server = std::make_unique<QTcpServer>();
    EXPECT_TRUE(server->listen(QHostAddress(QHostAddress::LocalHost), 0));
    ports.append(server->serverPort());
    holders.push_back(std::move(server));
  }
  return ports;
}

// Listening succeeds only if nothing else holds the port, and the probe closes again when it
// leaves scope; the tests use this to check that sign-in released its loopback listener.
bool portIsFree(quint16 port) {
  QTcpServer probe;
  return probe.listen(QHostAddress(QHostAddress::LocalHost), port);
}

// Runs the task to completion and returns the text of a GoogleSignInFailure; any other exception
// passes through, and a task that succeeds yields "(no failure)" so a failed EXPECT_EQ shows a
// readable value.
QString failureOf(QCoro::Task<QString> task) {
  try {
    runSync(std::move(task));
  } catch (const GoogleSignInFailure &failure) {
    return failure.message();
  }
  return QStringLiteral("(no failure)");
}

// Each test gets a started fake API, settings whose token and identity origins point at it, fresh
// ports and a browser that follows the redirect.
class GoogleSignInTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    settings.clientId = QString::fromLatin1(fake::kGoogleClientId);
    settings.clientSecret = QString::fromLatin1(fake::kGoogleClientSecret);
    settings.apiKey = QString::fromLatin1(fake::kFirebaseApiKey);
    settings.authHost = QStringLiteral("accounts.google.test");
    // Both origins are the fake server, so the code exchange and the identity call land in the
    // same recorded request log.
    settings.tokenOrigin = server.origin();
    settings.identityOrigin = server.origin();
    settings.ports = freePorts();
    // A long wait keeps a slow machine from timing out before the browser's redirect arrives; the
    // timeout test shortens it.
    settings.redirectWait = std::chrono::seconds(30);
  }

  fake::FakeApi server;
  GoogleSignInSettings settings;
  // Members are built in declaration order, so server exists before the browser takes a reference
  // to it.
  FakeGoogleBrowser browser{server};
};

} // namespace

// Fifty draws: each verifier must be 64 characters and each state 24, using only the unpadded
// base64url alphabet. The set only grows on a new value, so a repeated verifier would leave it
// below 50.
TEST(GoogleSignInTokens, VerifierAndStateAreBase64UrlOfTheirLength) {
  static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
  std::set<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QString verifier = DesktopGoogleSignIn::randomToken(64);
    const QString state = DesktopGoogleSignIn::randomToken(24);
    EXPECT_EQ(verifier.size(), 64);
    EXPECT_EQ(state.size(), 24);
    EXPECT_TRUE(alphabet.match(verifier).hasMatch()) << verifier.toStdString();
    EXPECT_TRUE(alphabet.match(state).hasMatch()) << state.toStdString();
    seen.insert(verifier);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(GoogleSignInTokens, ChallengeIsBase64UrlOfTheSha256WithoutPadding) {
  // Worked out independently: base64url(SHA-256(verifier)) without "=".
  EXPECT_EQ(DesktopGoogleSignIn::codeChallenge(
                QStringLiteral("M25iVXpKU3puUjFaYWg3T1NDTDQtcW1ROUY5YXlwalNoc0hhakxifmZHag")),
            QStringLiteral("qjrzSW9gMiUgpUvqgEPE4_-8swvyCtfOVvg55o5S_es"));
}

// The fixture overrides these ports with freePorts(); AllThreePortsBusyFailsWithoutABrowser relies
// on these three numbers appearing in its message.
TEST(GoogleSignInTokens, DefaultsAreTheFixedPortsAndWait) {
  const GoogleSignInSettings defaults;
  EXPECT_EQ(defaults.ports, (QList<quint16>{8765, 8766, 8767}));
  EXPECT_EQ(defaults.redirectWait, std::chrono::seconds(180));
}

// The whole flow runs: open the browser, receive the redirect, exchange the code at /token, then
// call signInWithIdp. The result is the id token the fake issues for the browser's default email.
TEST_F(GoogleSignInTest, FullFlowGivesTheFirebaseIdToken) {
  DesktopGoogleSignIn signIn(settings, browser);
  EXPECT_EQ(runSync(signIn.signIn()),
            QString::fromStdString(fake::firebaseIdTokenFor("owner@new.test")));

  // The browser must be opened exactly once, and only after a port is bound, because the redirect
  // URI names that port.
  ASSERT_EQ(browser.opened.size(), 1);
  const QUrl url = browser.opened.first();
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.host(), "accounts.google.test");
  EXPECT_EQ(url.path(), "/o/oauth2/v2/auth");
  const QUrlQuery query(url);
  QStringList keys;
  for (const auto &item : query.queryItems()) keys << item.first;
  // The comparison is on keys in order, so it pins the order in which the parameters are added,
  // not just which ones are present.
  EXPECT_EQ(keys, (QStringList{"client_id", "redirect_uri", "response_type", "scope",
                               "code_challenge", "code_challenge_method", "state", "prompt"}));
  // With all ports free, the first configured port is chosen; the URI has no path or trailing
  // slash, and the token request must repeat it exactly.
  const QString redirect = QStringLiteral("http://127.0.0.1:") + QString::number(settings.ports[0]);
  EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect);
  // The raw encoded URL is checked because the decoded value would hide whether spaces were
  // written as "+".
  EXPECT_TRUE(url.toEncoded().contains("scope=openid+email+profile"));
  EXPECT_EQ(query.queryItemValue("code_challenge_method"), "S256");
  EXPECT_EQ(query.queryItemValue("prompt"), "select_account");
  // The state must be 24 characters, the length that randomToken is tested with above.
  EXPECT_EQ(query.queryItemValue("state").size(), 24);

  // The icon request was refused and the redirect answered with the success page.
  ASSERT_EQ(browser.visits.size(), 2u);
  // The speculative connection never sends a target, so it is not recorded; visits holds the icon
  // request and then the redirect. The test waits for both because the listener may still be
  // answering after signIn() has returned.
  ASSERT_TRUE(
      kordal::waitUntil([&] { return browser.visits[0]->done && browser.visits[1]->done; }));
  // The icon request carries no code, so it gets 404 while the listener keeps waiting for the real
  // redirect.
  EXPECT_EQ(kordal::testing::statusLine(browser.visits[0]->response), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(kordal::testing::statusLine(browser.visits[1]->response), "HTTP/1.1 200 OK");
  EXPECT_TRUE(browser.visits[1]->response.contains("Signed in to Kordal"));
  EXPECT_TRUE(browser.visits[1]->response.contains("text/html; charset=utf-8"));

  // The token request carried the fully decoded code, the same redirect URI and the verifier.
  const auto tokens = server.requestsTo("POST", "/token");
  ASSERT_EQ(tokens.size(), 1u);
  // The form body is parsed by putting it into a RecordedRequest's query and reusing its
  // queryValue decoding.
  fake::RecordedRequest form;
  form.query = tokens[0].body;
  // The browser sent the code as "4%2F0AeaYSHD%2Bx_yz". This checks that the listener decoded it
  // fully and kept the "+" as a plus rather than turning it into a space.
  EXPECT_EQ(form.queryValue("code"), "4/0AeaYSHD+x_yz");
  EXPECT_EQ(form.queryValue("redirect_uri"), redirect.toStdString());
  // 64 characters is the length randomToken gives the verifier.
  EXPECT_EQ(form.queryValue("code_verifier").size(), 64u);
  // The body must begin with the code parameter, which fixes the field order of the form.
  EXPECT_EQ(tokens[0].body.substr(0, 5), "code=");
  const auto idp = server.requestsTo("POST", "/v1/accounts:signInWithIdp");
  ASSERT_EQ(idp.size(), 1u);
  // The exact dump pins the request shape, including requestUri without a port and
  // returnSecureToken sent as the string "true".
  EXPECT_EQ(
      idp[0].json().dump(),
      R"({"postBody":"id_token=google-id:owner@new.test&providerId=google.com","requestUri":"http://127.0.0.1","returnSecureToken":"true"})");
  // After success no port is bound, and the next line confirms the system sees the first port as
  // free again.
  EXPECT_FALSE(signIn.boundPort().has_value());
  EXPECT_TRUE(portIsFree(settings.ports[0]));
}

// A listener here holds the first port, so sign-in must bind the second one and put that port in
// the redirect URI.
TEST_F(GoogleSignInTest, BusyFirstPortMovesToTheNext) {
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress(QHostAddress::LocalHost), settings.ports[0]));
  DesktopGoogleSignIn signIn(settings, browser);
  runSync(signIn.signIn());
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(QUrlQuery(browser.opened.first()).queryItemValue("redirect_uri", QUrl::FullyDecoded),
            QStringLiteral("http://127.0.0.1:") + QString::number(settings.ports[1]));
}

// The listen results are not checked: a port that another program already holds is just as busy as
// one held here.
TEST_F(GoogleSignInTest, AllThreePortsBusyFailsWithoutABrowser) {
  // The fixed ports: each is either held here or already held by another program.
  settings.ports = {8765, 8766, 8767};
  std::vector<std::unique_ptr<QTcpServer>> holders;
  for (quint16 port : settings.ports) {
    auto holder = std::make_unique<QTcpServer>();
    holder->listen(QHostAddress(QHostAddress::LocalHost), port);
    holders.push_back(std::move(holder));
  }
  DesktopGoogleSignIn signIn(settings, browser);
  // The message lists all three ports, and the failure happens before any browser is opened.
  EXPECT_EQ(failureOf(signIn.signIn()),
            "Ports 8765, 8766, 8767 are all in use, so Google sign-in cannot receive the browser "
            "redirect. Close the app using them and try again.");
  EXPECT_TRUE(browser.opened.isEmpty());
}

// Each case uses a fresh browser and fresh ports because the previous case's sockets and listener
// may still be winding down. The shared server keeps its log, so an empty /token log means no case
// ever exchanged a code.
TEST_F(GoogleSignInTest, RedirectOutcomes) {
  struct Case {
    FakeGoogleBrowser::Redirect redirect;
    const char *failure;
  };
  const Case cases[] = {
      {FakeGoogleBrowser::Redirect::wrongState,
       "The Google sign-in response did not match this request."},
      {FakeGoogleBrowser::Redirect::missingState,
       "The Google sign-in response did not match this request."},
      {FakeGoogleBrowser::Redirect::accessDenied, "Google sign-in was cancelled."},
      {FakeGoogleBrowser::Redirect::otherError, "Google sign-in failed: server_error"},
  };
  for (const Case &c : cases) {
    FakeGoogleBrowser visitor(server);
    visitor.redirect = c.redirect;
    settings.ports = freePorts();
    DesktopGoogleSignIn signIn(settings, visitor);
    EXPECT_EQ(failureOf(signIn.signIn()), c.failure);
    // redirectVisit() stays null until a third connection with a non-icon target is recorded, so
    // the wait also covers the 30 ms the browser delays the redirect.
    ASSERT_TRUE(kordal::waitUntil([&] {
      return visitor.redirectVisit() && visitor.redirectVisit()->done;
    })) << c.failure;
    const QByteArray page = visitor.redirectVisit()->response;
    // Even a rejected redirect is answered with 200 and a "Sign-in failed" page, so the browser
    // shows an outcome instead of an error.
    EXPECT_EQ(kordal::testing::statusLine(page), "HTTP/1.1 200 OK") << c.failure;
    EXPECT_TRUE(page.contains("Sign-in failed")) << c.failure;
    EXPECT_TRUE(server.requestsTo("POST", "/token").empty()) << c.failure;
    EXPECT_TRUE(portIsFree(settings.ports[0])) << c.failure;
  }
}

TEST_F(GoogleSignInTest, NoRedirectTimesOutAndFreesThePort) {
  // Redirect::none registers the code but never connects, so only the 300 ms wait can end the
  // sign-in.
  settings.redirectWait = std::chrono::milliseconds(300);
  browser.redirect = FakeGoogleBrowser::Redirect::none;
  DesktopGoogleSignIn signIn(settings, browser);
  EXPECT_EQ(failureOf(signIn.signIn()), "Google sign-in timed out. Please try again.");
  EXPECT_TRUE(portIsFree(settings.ports[0]));
}

TEST_F(GoogleSignInTest, BrowserThatCannotOpen) {
  // open() records the URL and returns false, and sign-in must still release the port it bound.
  browser.canOpen = false;
  DesktopGoogleSignIn signIn(settings, browser);
  EXPECT_EQ(failureOf(signIn.signIn()), "Could not open the browser for Google sign-in.");
  EXPECT_TRUE(portIsFree(settings.ports[0]));
}

TEST_F(GoogleSignInTest, WithoutClientIdItIsNotConfigured) {
  // An empty client id fails before any port is used or the browser is opened.
  settings.clientId.clear();
  DesktopGoogleSignIn signIn(settings, browser);
  EXPECT_EQ(failureOf(signIn.signIn()),
            "Google sign-in is not configured for Windows yet. Add the desktop OAuth client id to "
            "config/firebase.json and rebuild.");
  EXPECT_TRUE(browser.opened.isEmpty());
}

// The blocks run in sequence on shared settings, and each block undoes the previous block's wrong
// value. After the first block, each one needs fresh ports and a fresh browser because earlier
// sockets may still be open.
TEST_F(GoogleSignInTest, EndpointFailureTexts) {
  {
    settings.clientSecret = QStringLiteral("wrong");
    DesktopGoogleSignIn signIn(settings, browser);
    EXPECT_EQ(failureOf(signIn.signIn()), "The OAuth client was not found.");
  }
  {
    settings.clientSecret = QString::fromLatin1(fake::kGoogleClientSecret);
    settings.apiKey = QStringLiteral("wrong-key");
    settings.ports = freePorts();
    FakeGoogleBrowser visitor(server);
    DesktopGoogleSignIn signIn(settings, visitor);
    EXPECT_EQ(failureOf(signIn.signIn()), "API key not valid. Please pass a valid API key.");
  }
  {
    settings.apiKey = QString::fromLatin1(fake::kFirebaseApiKey);
    settings.ports = freePorts();
    // The token endpoint answers 500 with an empty JSON object, so the failure text has to come
    // from the HTTP status rather than from a body message.
    server.addFault("POST", "/token", fake::Fault::answer(500, "{}"));
    FakeGoogleBrowser visitor(server);
    DesktopGoogleSignIn signIn(settings, visitor);
    const QString text = failureOf(signIn.signIn());
    EXPECT_TRUE(text.contains(QStringLiteral("Internal Server Error"))) << text.toStdString();
    // The fault is cleared so that the next block reaches the token route.
    server.clearFaults();
  }
  {
    settings.ports = freePorts();
    // The token route is replaced for the rest of this test with an answer that has no id_token.
    server.route("POST", "/token", [](const fake::RecordedRequest &, Json &) {
      return fake::Reply::json(Json{{"access_token", "x"}});
    });
    FakeGoogleBrowser visitor(server);
    DesktopGoogleSignIn signIn(settings, visitor);
    EXPECT_EQ(failureOf(signIn.signIn()), "Google did not return an ID token for this account.");
  }
}

// ---- the Firebase service

namespace {

class CountingPlatform final : public FirebasePlatform {
public:
  bool hasApp() const override { return app; }
  QCoro::Task<> initializeDefaultApp(AppConfig::FirebaseOptions) override {
    ++initializations;
    // It throws before app is set, so hasApp() stays false after a failed initialization.
    if (failInit) throw std::runtime_error("no native SDK");
    app = true;
    co_return;
  }
  QCoro::Task<> signOut() override {
    ++signOuts;
    // The call is counted before it throws, so the test can see a failing sign-out was attempted.
    if (failSignOut) throw std::runtime_error("no auth instance");
    co_return;
  }
  bool app = false;
  bool failInit = false;
  bool failSignOut = false;
  int initializations = 0;
  int signOuts = 0;
};

AppConfig::FirebaseOptions configuredOptions() {
  return {QString::fromLatin1(fake::kFirebaseApiKey), QStringLiteral("1:123456789012:web:abc"),
          QStringLiteral("123456789012"), QStringLiteral("kordal-test"),
          QStringLiteral("kordal-test.firebaseapp.com")};
}

} // namespace

// Four cases: unconfigured options never reach the platform; configured options initialize once
// across two calls and a throwing sign-out does not escape signOut(); an app that already exists
// counts as initialized without a call; a throwing initialize reports false.
TEST(FirebaseService, InitializeOnceAndOnlyWhenConfigured) {
  {
    auto platform = std::make_unique<CountingPlatform>();
    CountingPlatform *p = platform.get();
    DesktopFirebaseService service({}, {}, std::move(platform));
    EXPECT_FALSE(runSync(service.initialize()));
    EXPECT_EQ(p->initializations, 0);
    runSync(service.signOut());
    EXPECT_EQ(p->signOuts, 0);
  }
  {
    auto platform = std::make_unique<CountingPlatform>();
    CountingPlatform *p = platform.get();
    DesktopFirebaseService service(configuredOptions(), {}, std::move(platform));
    EXPECT_TRUE(runSync(service.initialize()));
    EXPECT_TRUE(runSync(service.initialize()));
    EXPECT_EQ(p->initializations, 1);
    p->failSignOut = true;
    // runSync completes here even though the platform throws, so the service must absorb the
    // sign-out failure.
    runSync(service.signOut());
    EXPECT_EQ(p->signOuts, 1);
  }
  {
    auto platform = std::make_unique<CountingPlatform>();
    CountingPlatform *p = platform.get();
    p->app = true; // made by the host
    DesktopFirebaseService service(configuredOptions(), {}, std::move(platform));
    EXPECT_TRUE(runSync(service.initialize()));
    EXPECT_EQ(p->initializations, 0);
    EXPECT_TRUE(service.initialized());
  }
  {
    auto platform = std::make_unique<CountingPlatform>();
    platform->failInit = true;
    DesktopFirebaseService service(configuredOptions(), {}, std::move(platform));
    EXPECT_FALSE(runSync(service.initialize()));
    EXPECT_FALSE(service.initialized());
  }
}

// The file supplies every value at first; then the environment overrides some of them, and fields
// it leaves out keep their file values.
TEST(FirebaseService, DeploymentSettingsComeFromTheFileAndTheEnvironment) {
  const Json file = Json::parse(R"({
    "google": {"clientId": "file-client", "clientSecret": "file-secret", "tokenOrigin": "http://t.test/"},
    "identityOrigin": "http://id.test",
    "firebase": {"apiKey": "file-key", "appId": "a", "messagingSenderId": "1", "projectId": "p",
                 "authDomain": "p.firebaseapp.com"}})");
  QProcessEnvironment environment;
  AppConfig config = AppConfig::fromSources(file, environment);
  EXPECT_EQ(config.googleClientId, "file-client");
  // The trailing slash of the file's token origin is removed.
  EXPECT_EQ(config.googleTokenOrigin, "http://t.test");
  // The file has no auth host, so the built-in default is used.
  EXPECT_EQ(config.googleAuthHost, AppConfig::defaultGoogleAuthHost);
  EXPECT_EQ(config.identityOrigin, "http://id.test");
  EXPECT_TRUE(config.firebase.configured());

  environment.insert(QStringLiteral("KORDAL_GOOGLE_CLIENT_ID"), QStringLiteral("env-client"));
  environment.insert(QStringLiteral("KORDAL_GOOGLE_API_KEY"), QStringLiteral("env-key"));
  environment.insert(QStringLiteral("KORDAL_IDENTITY_ORIGIN"),
                     QStringLiteral("http://127.0.0.1:9/"));
  config = AppConfig::fromSources(file, environment);
  EXPECT_EQ(config.googleClientId, "env-client");
  EXPECT_EQ(config.firebase.apiKey, "env-key");
  // The environment's trailing slash is removed as well.
  EXPECT_EQ(config.identityOrigin, "http://127.0.0.1:9");
  const GoogleSignInSettings google = GoogleSignInSettings::fromConfig(config);
  // No environment variable covers the secret, so it still comes from the file, while the API key
  // follows the environment.
  EXPECT_EQ(google.clientSecret, "file-secret");
  EXPECT_EQ(google.apiKey, "env-key");

  // With no file and no environment, the client id is empty, Firebase is not configured and the
  // identity origin falls back to its default.
  const AppConfig empty = AppConfig::fromSources(Json::object(), QProcessEnvironment());
  EXPECT_TRUE(empty.googleClientId.isEmpty());
  EXPECT_FALSE(empty.firebase.configured());
  EXPECT_EQ(empty.identityOrigin, AppConfig::defaultIdentityOrigin);
}
