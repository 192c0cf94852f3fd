// Password, demo and Google sign-in: each sets busy while it runs, keeps the text of a failure
// in lastError, and ends a successful sign-in with the signed-in start.
#include "app_state/app_state.h"

#include "data/desktop_google_signin.h"
#include "platform/secure_store.h"

#include "core/async.h"
#include "data/error_text.h"
#include "data/preferences.h"

#include <stdexcept>

namespace kordal {

namespace {

const QString kIncompleteSession = QStringLiteral("The server returned an incomplete session.");
const QString kDemoUnavailable = QStringLiteral("The demo is not available right now.");

// A session that could not be kept in the secure store.
class SessionStorageError : public std::runtime_error {
public:
  explicit SessionStorageError(const QString &message)
      : std::runtime_error(message.toStdString()), _message(message) {}
  const QString &message() const { return _message; }

private:
  QString _message;
};

// The reply as a session when it has a token and a tenant id; else the failure with the text.
AuthSession sessionFromReply(const Json &reply, const QString &incompleteText) {
  AuthSession session = AuthSession::fromJson(reply);
  if (session.token.isEmpty() || !session.tenantId || session.tenantId->isEmpty())
    throw ApiFailure(incompleteText);
  return session;
}

RequestOptions signInRequest(std::optional<Json> body) {
  RequestOptions options;
  options.method = QStringLiteral("POST");
  options.data = std::move(body);
  options.authenticated = false;
  return options;
}

} // namespace

void AppState::_beginSignIn() {
  _busy = true;
  _lastError.reset();
  notifyChanged();
}

bool AppState::_failSignIn(const std::exception_ptr &error) {
  _lastError = errorText(error);
  // The kept credentials of a restaurant choice serve one retry at most.
  _pendingIdentifier.reset();
  _pendingPassword.reset();
  _busy = false;
  notifyChanged();
  return false;
}

bool AppState::_finishSignIn(bool signedIn) {
  _busy = false;
  notifyChanged();
  return signedIn;
}

void AppState::_keepRestaurantChoices(const Json &reply) {
  QList<RestaurantChoice> choices;
  for (const Json &entry : jsonListRef(jsonAt(reply, "restaurants"))) {
    RestaurantChoice choice = RestaurantChoice::fromJson(entry);
    if (!choice.tenantId.isEmpty()) choices.append(std::move(choice));
  }
  _restaurantChoices = std::make_shared<const QList<RestaurantChoice>>(std::move(choices));
}

QCoro::Task<> AppState::_storeSession(AuthSession session, bool google) {
  try {
    co_await _sessionStore->save(session);
  } catch (const SecureStoreError &failure) {
    // The store made the session current before it failed: drop it again.
    const QString text =
        QStringLiteral("This PC's secure store could not save the sign-in: ") + failure.message();
    fireAndForget(_sessionStore->clear(), QStringLiteral("Sign-in"));
    throw SessionStorageError(text);
  }
  // The stored session is this one now: a removal left from an earlier sign-out is moot.
  try {
    if (_preferences->contains(sessionRemovalKey)) _preferences->remove(sessionRemovalKey);
  } catch (...) {
  }
  _session = std::make_shared<const AuthSession>(std::move(session));
  _restaurantChoices = std::make_shared<const QList<RestaurantChoice>>();
  _pendingIdentifier.reset();
  _pendingPassword.reset();
  if (google) {
    _needsRestaurantName = false;
    _googleCredential.reset();
  }
  std::exception_ptr failure;
  try {
    co_await startSignedIn();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Nobody stays signed in after a start that failed, and nothing of it is kept.
    const std::optional<QString> storeError = co_await _signOut();
    (void)storeError; // the next start removes the session then
    std::rethrow_exception(failure);
  }
}

QCoro::Task<bool> AppState::signIn(QString identifier, QString password,
                                   std::optional<QString> tenantId) {
  _beginSignIn();
  std::exception_ptr error;
  try {
    Json body = Json::object();
    body["role"] = "tenant";
    body["identifier"] = identifier.toStdString();
    body["password"] = password.toStdString();
    body["tenantId"] = tenantId.value_or(QString()).toStdString();
    const Json reply =
        co_await _api->requestJson(QStringLiteral("/api/auth/login"), signInRequest(body));
    if (jsonBool(jsonAt(reply, "needsRestaurantChoice"))) {
      _keepRestaurantChoices(reply);
      _pendingIdentifier = identifier;
      _pendingPassword = password;
      co_return _finishSignIn(false);
    }
    AuthSession session = sessionFromReply(reply, kIncompleteSession);
    co_await _storeSession(std::move(session), false);
    co_return _finishSignIn(true);
  } catch (...) {
    error = std::current_exception();
  }
  co_return _failSignIn(error);
}

QCoro::Task<bool> AppState::tryDemo() {
  _beginSignIn();
  std::exception_ptr error;
  try {
    const Json reply = co_await _api->requestJson(QStringLiteral("/api/auth/demo-login"),
                                                  signInRequest(std::nullopt));
    AuthSession session = sessionFromReply(reply, kDemoUnavailable);
    co_await _storeSession(std::move(session), false);
    co_return _finishSignIn(true);
  } catch (...) {
    error = std::current_exception();
  }
  co_return _failSignIn(error);
}

QCoro::Task<bool> AppState::signInWithGoogle(bool fresh, std::optional<QString> restaurantName,
                                             std::optional<QString> tenantId) {
  _beginSignIn();
  std::exception_ptr error;
  try {
    if (fresh || !_googleCredential) {
      const QString token = co_await _firebase->googleIdToken();
      _googleCredential = token;
    }
    Json body = Json::object();
    body["idToken"] = _googleCredential->toStdString();
    if (tenantId && !tenantId->isEmpty()) body["tenantId"] = tenantId->toStdString();
    if (restaurantName && !restaurantName->isEmpty())
      body["restaurantName"] = restaurantName->toStdString();
    const Json reply =
        co_await _api->requestJson(QStringLiteral("/api/auth/google"), signInRequest(body));
    _signInProfile = std::make_shared<const Json>(jsonMap(jsonAt(reply, "profile")));
    if (jsonBool(jsonAt(reply, "needsRestaurantChoice"))) {
      _keepRestaurantChoices(reply);
      _needsRestaurantName = false;
      co_return _finishSignIn(false);
    }
    if (jsonBool(jsonAt(reply, "needsRestaurantName"))) {
      _needsRestaurantName = true;
      _restaurantChoices = std::make_shared<const QList<RestaurantChoice>>();
      co_return _finishSignIn(false);
    }
    AuthSession session = sessionFromReply(reply, kIncompleteSession);
    co_await _storeSession(std::move(session), true);
    co_return _finishSignIn(true);
  } catch (...) {
    error = std::current_exception();
  }
  co_return _failSignIn(error);
}

void AppState::replaceSessionInMemory(const AuthSession &session) {
  _session = std::make_shared<const AuthSession>(session);
}

} // namespace kordal
