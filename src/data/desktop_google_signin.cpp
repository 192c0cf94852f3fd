/*
 * Runs the desktop Google sign-in. signIn makes a PKCE verifier and a state value, binds a
 * LoopbackListener on the first free configured port and opens the authorisation page in the
 * browser. It then suspends on LoopbackAwaiter until the listener settles with a code or a
 * failure. The code and verifier are posted to the token endpoint for a Google ID token, which is
 * posted as JSON to the Identity Toolkit for the Firebase ID token. Both posts go through _post,
 * which turns HTTP errors into GoogleSignInFailure with the server's message, and a scope guard
 * closes the listener however the flow ends.
 */
#include "data/desktop_google_signin.h"

#include "data/app_config.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <coroutine>

namespace kordal {

namespace {

const QString kNotConfigured = QStringLiteral(
    "Google sign-in is not configured for Windows yet. Add the desktop OAuth client id to "
    "config/firebase.json and rebuild.");
const QString kNoBrowser = QStringLiteral("Could not open the browser for Google sign-in.");
const QString kMismatch = QStringLiteral("The Google sign-in response did not match this request.");
const QString kCancelled = QStringLiteral("Google sign-in was cancelled.");
const QString kTimedOut = QStringLiteral("Google sign-in timed out. Please try again.");
const QString kNoIdToken = QStringLiteral("Google did not return an ID token for this account.");
const QString kFirebaseRefused = QStringLiteral("Firebase did not accept this Google account.");
const QString kGenericFailure = QStringLiteral("Google sign-in failed.");

// Requests larger than this are not a browser's redirect.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;

QByteArray formPart(const QString &value) {
  // Form encoding: unreserved characters stay, space is "+", everything else is %XX.
  QByteArray encoded = QUrl::toPercentEncoding(value, QByteArray(), QByteArray("+"));
  // Example: "a b+c" becomes "a%20b%2Bc" and then "a+b%2Bc". A literal plus is already %2B, so
  // only encoded spaces turn into "+".
  encoded.replace("%20", "+");
  return encoded;
}

// Joins the pairs with '&' in the order given. An empty list gives an empty body, and an empty
// value still gives "key=".
QByteArray formEncode(const QList<QPair<QString, QString>> &fields) {
  QByteArray out;
  for (const auto &[key, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += formPart(key) + '=' + formPart(value);
  }
  return out;
}

// Names every tried port, e.g. {8765, 8766} gives "Ports 8765, 8766 are all in use…".
QString portsMessage(const QList<quint16> &ports) {
  QStringList numbers;
  for (quint16 port : ports) numbers << QString::number(port);
  return QStringLiteral("Ports ") + numbers.join(QStringLiteral(", ")) +
         QStringLiteral(" are all in use, so Google sign-in cannot receive the browser redirect. "
                        "Close the app using them and try again.");
}

} // namespace

// _what keeps a std::string copy so that what() returns a pointer that lives as long as the
// exception.
GoogleSignInFailure::GoogleSignInFailure(QString message)
    : _message(std::move(message)), _what(_message.toStdString()) {}

bool SystemBrowserOpener::open(const QUrl &url) { return QDesktopServices::openUrl(url); }

// Only the deployment values are copied; the ports and the three time limits keep the defaults
// from the struct.
GoogleSignInSettings GoogleSignInSettings::fromConfig(const AppConfig &config) {
  GoogleSignInSettings settings;
  settings.clientId = config.googleClientId;
  settings.clientSecret = config.googleClientSecret;
  settings.apiKey = config.firebase.apiKey;
  settings.authHost = config.googleAuthHost;
  settings.tokenOrigin = config.googleTokenOrigin;
  settings.identityOrigin = config.identityOrigin;
  return settings;
}

namespace detail {

// The loopback web server of one sign-in: answers every connection, and settles once with the
// code or a failure.
class LoopbackListener {
public:
  // Either code is set and failure is empty, or code is empty and failure holds the message for
  // the user.
  struct Result {
    std::optional<QString> code;
    QString failure;
  };

  ~LoopbackListener() { close(); }

  // Binds 127.0.0.1 on the first free port of the list.
  std::optional<quint16> bind(const QList<quint16> &ports) {
    // Tries the ports in list order. A server that fails to listen is destroyed at the end of its
    // iteration, so only the kept server ever gets the connection handler.
    for (quint16 port : ports) {
      auto server = std::make_unique<QTcpServer>();
      if (server->listen(QHostAddress(QHostAddress::LocalHost), port)) {
        _server = std::move(server);
        _port = port;
        // The server is the context object, so the handler is dropped with it and cannot run after
        // close() resets _server.
        QObject::connect(_server.get(), &QTcpServer::newConnection, _server.get(),
                         [this] { _accept(); });
        return port;
      }
    }
    return std::nullopt;
  }

  std::optional<quint16> port() const { return _port; }

  // Must follow a successful bind. The timer is a child of the server, so it goes away with it.
  // Redirects that arrive before this call are answered but not used, because _waiting is still
  // false.
  void startWaiting(QString expectedState, std::chrono::milliseconds limit) {
    _expectedState = std::move(expectedState);
    _waiting = true;
    _timer = new QTimer(_server.get());
    _timer->setSingleShot(true);
    QObject::connect(_timer, &QTimer::timeout, _server.get(), [this] {
      _settle(Result{std::nullopt, kTimedOut});
    });
    _timer->start(limit);
  }

  bool settled() const { return _result.has_value(); }
  const Result &result() const { return *_result; }
  void setWaiter(std::coroutine_handle<> handle) { _waiter = handle; }

  // Stops listening and drops every connection that has not been answered.
  void close() {
    // _buffers is cleared before the aborts, so disconnected handlers fired by abort find nothing
    // to remove and do not schedule a second delete. Sockets that were already answered are no
    // longer in the map and are left alone.
    _waiting = false;
    const auto sockets = _buffers.keys();
    _buffers.clear();
    for (QTcpSocket *socket : sockets) {
      socket->abort();
      socket->deleteLater();
    }
    // Resetting the server deletes its children, including the timer and any accepted socket still
    // parented to it.
    if (_server) {
      _server->close();
      _server.reset();
    }
    _port.reset();
  }

private:
  void _accept() {
    // Drains every pending connection. An empty buffer entry is what marks a socket as accepted
    // but not yet answered.
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
      _buffers.insert(socket, QByteArray());
      QObject::connect(socket, &QTcpSocket::readyRead, _server.get(),
                       [this, socket] { _read(socket); });
      // A client that leaves before sending a whole head is forgotten and deleted. Answered
      // sockets are no longer in the map, so they are not deleted here.
      QObject::connect(socket, &QTcpSocket::disconnected, _server.get(), [this, socket] {
        if (_buffers.remove(socket)) socket->deleteLater();
      });
    }
  }

  void _read(QTcpSocket *socket) {
    auto it = _buffers.find(socket);
    if (it == _buffers.end()) return;
    it->append(socket->readAll());
    // A request that passes 64 KiB without being complete is dropped with no answer.
    if (it->size() > kMaxRequestBytes) {
      _buffers.erase(it);
      socket->abort();
      socket->deleteLater();
      return;
    }
    // Wait for the whole head (request line and headers), which may come in pieces.
    if (!it->contains("\r\n\r\n")) return;
    // Only the target of the first line is used. For "GET /?code=abc&state=xyz#f HTTP/1.1" the
    // target is "/?code=abc&state=xyz#f", the fragment is cut, and the query is
    // "code=abc&state=xyz".
    const QByteArray head = *it;
    _buffers.erase(it);
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    QByteArray target = parts.size() >= 2 ? parts.at(1) : QByteArray();
    if (const qsizetype hash = target.indexOf('#'); hash >= 0) target.truncate(hash);
    const qsizetype mark = target.indexOf('?');
    QByteArray query = mark >= 0 ? target.mid(mark + 1) : QByteArray();
    // In a form query '+' means a space, but QUrlQuery would keep it literal, so it becomes %20
    // before parsing. A literal plus arrives as %2B and is not touched.
    query.replace('+', "%20");
    const QUrlQuery items(QString::fromLatin1(query));
    const bool hasCode = items.hasQueryItem(QStringLiteral("code"));
    const bool hasError = items.hasQueryItem(QStringLiteral("error"));
    // A request with neither code nor error, at any path such as /favicon.ico, gets a bare 404 and
    // leaves the flow waiting.
    if (!hasCode && !hasError) {
      _answer(socket, "404 Not Found", QByteArray(), QByteArray());
      return;
    }
    const auto value = [&](const QString &key) {
      return items.queryItemValue(key, QUrl::FullyDecoded);
    };
    // State must be present and equal to the value sent in the authorisation URL. A mismatch
    // outranks both code and error when the result is chosen.
    const bool stateMatches = items.hasQueryItem(QStringLiteral("state")) &&
                              value(QStringLiteral("state")) == _expectedState;
    const bool success = hasCode && stateMatches;
    // The browser always gets a page, even after the flow has settled. Only the first redirect
    // with code or error that arrives while waiting decides the result.
    _answer(socket, "200 OK", "text/html; charset=utf-8", DesktopGoogleSignIn::resultPage(success));
    if (!_waiting || _result) return;
    if (!stateMatches) {
      _settle(Result{std::nullopt, kMismatch});
    } else if (!hasError) {
      _settle(Result{value(QStringLiteral("code")), QString()});
    } else if (value(QStringLiteral("error")) == QLatin1String("access_denied")) {
      _settle(Result{std::nullopt, kCancelled});
    } else {
      _settle(Result{std::nullopt,
                     QStringLiteral("Google sign-in failed: ") + value(QStringLiteral("error"))});
    }
  }

  // Writes the answer and lets the socket finish on its own (it is no longer ours to drop).
  void _answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &contentType,
               const QByteArray &body) {
    // Example: status "200 OK" with a 1200-byte body gives the status line, the content type,
    // "Content-Length: 1200", then the no-store and Connection: close headers and the body.
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    // Drops every handler whose context is the server, including _read and the cleanup on
    // disconnect, so the listener stops tracking this socket.
    socket->disconnect(_server.get());
    // Detaching the socket from the server means closing the listener cannot delete it in the
    // middle of a write. It deletes itself on disconnect, or after at most 5 seconds.
    socket->setParent(nullptr);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(5000, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    socket->write(out);
    socket->flush();
    // This comes after write and flush, so the answer is already queued and is sent before the
    // connection closes.
    socket->disconnectFromHost();
  }

  // Only the first result counts. A later timeout or a second redirect is ignored.
  void _settle(Result result) {
    if (_result) return;
    _result = std::move(result);
    _waiting = false;
    if (_timer) _timer->stop();
    // Resumed from the event loop, never from inside a socket handler of this object.
    if (auto handle = std::exchange(_waiter, {}))
      QTimer::singleShot(0, _server.get(), [handle] { handle.resume(); });
  }

  std::unique_ptr<QTcpServer> _server;
  std::optional<quint16> _port;
  // Sockets accepted but not yet answered, each with the bytes received so far.
  QHash<QTcpSocket *, QByteArray> _buffers;
  QString _expectedState;
  // True only between startWaiting and settling or close().
  bool _waiting = false;
  QTimer *_timer = nullptr;
  std::optional<Result> _result;
  // The suspended signIn coroutine. It is empty when nothing awaits, or once its resumption has
  // been scheduled.
  std::coroutine_handle<> _waiter;
};

// Awaited as a named local (see core/async.h).
struct LoopbackAwaiter {
  LoopbackListener *listener;
  // If the listener settled before the await, the coroutine goes on without suspending and no
  // waiter is stored. Settling happens only from event-loop callbacks, so nothing can slip in
  // between this check and await_suspend.
  bool await_ready() const noexcept { return listener->settled(); }
  void await_suspend(std::coroutine_handle<> handle) noexcept { listener->setWaiter(handle); }
  void await_resume() const noexcept {}
};

} // namespace detail

// _network is a child of this object, so it and its pending replies go away with the sign-in.
DesktopGoogleSignIn::DesktopGoogleSignIn(GoogleSignInSettings settings, BrowserOpener &opener,
                                         QObject *parent)
    : QObject(parent), _settings(std::move(settings)), _opener(opener),
      _network(new QNetworkAccessManager(this)) {}

DesktopGoogleSignIn::~DesktopGoogleSignIn() = default;

std::optional<quint16> DesktopGoogleSignIn::boundPort() const {
  return _listener ? _listener->port() : std::nullopt;
}

// Keeps the first n characters of the encoding. For example, randomToken(64) encodes 64 bytes as
// 86 characters and returns 64 of them, and randomToken(24) encodes 24 bytes as exactly 24... no:
// as 32 characters, of which it returns 24.
QString DesktopGoogleSignIn::randomToken(int n) {
  QByteArray bytes(n, Qt::Uninitialized);
  QRandomGenerator *random = QRandomGenerator::system();
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>(random->bounded(256));
  const QByteArray encoded =
      bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return QString::fromLatin1(encoded.left(n));
}

// A SHA-256 digest is 32 bytes, so the challenge is always 43 characters long.
QString DesktopGoogleSignIn::codeChallenge(const QString &verifier) {
  const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(
      digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Static so that the listener can build the page without a sign-in instance. Only the heading and
// one line differ between the two outcomes.
QByteArray DesktopGoogleSignIn::resultPage(bool success) {
  const QByteArray heading = success ? "Signed in to Kordal" : "Sign-in failed";
  const QByteArray line = success ? "You can close this tab and return to the app."
                                  : "Please return to the app and try again.";
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Kordal</title>"
         "<style>html,body{height:100%;margin:0}body{display:flex;align-items:center;"
         "justify-content:center;text-align:center;background:#faf7f2;color:#1f1b16;"
         "font-family:system-ui,-apple-system,'Segoe UI',sans-serif}</style></head><body><div>"
         "<h2>" +
         heading + "</h2><p>" + line + "</p></div></body></html>";
}

QCoro::Task<QString> DesktopGoogleSignIn::signIn() {
  // Checked before any port is bound, so an unconfigured build never opens a socket.
  if (_settings.clientId.trimmed().isEmpty()) throw GoogleSignInFailure(kNotConfigured);
  const QString verifier = randomToken(64);
  const QString state = randomToken(24);

  // Kept as a member so that boundPort can report the port while the flow runs.
  _listener = std::make_unique<detail::LoopbackListener>();
  const std::optional<quint16> port = _listener->bind(_settings.ports);
  if (!port) {
    _listener.reset();
    throw GoogleSignInFailure(portsMessage(_settings.ports));
  }
  // Closes the listener however the flow ends.
  struct Closer {
    // Holds a reference to the member, so the reset reaches _listener itself. It runs on throw, on
    // co_return, or when a suspended frame is destroyed.
    std::unique_ptr<detail::LoopbackListener> &listener;
    ~Closer() { listener.reset(); }
  } closer{_listener};

  // The redirect has no path; the listener accepts a redirect at any path. The same string goes
  // into the code exchange, and OAuth requires it to match exactly.
  const QString redirectUri = QStringLiteral("http://127.0.0.1:") + QString::number(*port);
  const QByteArray query = formEncode({
      {QStringLiteral("client_id"), _settings.clientId},
      {QStringLiteral("redirect_uri"), redirectUri},
      {QStringLiteral("response_type"), QStringLiteral("code")},
      {QStringLiteral("scope"), QStringLiteral("openid email profile")},
      {QStringLiteral("code_challenge"), codeChallenge(verifier)},
      {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
      {QStringLiteral("state"), state},
      {QStringLiteral("prompt"), QStringLiteral("select_account")},
  });
  // toAce gives the host in ASCII form. The query is already percent-encoded, so StrictMode takes
  // it as it is.
  const QUrl authorization =
      QUrl::fromEncoded("https://" + QUrl::toAce(_settings.authHost) + "/o/oauth2/v2/auth?" + query,
                        QUrl::StrictMode);

  // The wait limit starts before the browser opens, so it covers the user's whole time on the
  // page. If opening fails, the throw below leaves the Closer to shut the listener.
  _listener->startWaiting(state, _settings.redirectWait);
  if (!_opener.open(authorization)) throw GoogleSignInFailure(kNoBrowser);

  detail::LoopbackAwaiter awaiter{_listener.get()};
  co_await awaiter;
  const detail::LoopbackListener::Result result = _listener->result();
  if (!result.code) throw GoogleSignInFailure(result.failure);

  // The listener stays bound during both network calls and closes only when the coroutine ends.
  const QString googleIdToken = co_await _exchangeCode(*result.code, verifier, redirectUri);
  const QString firebaseIdToken = co_await _signInWithIdp(googleIdToken);
  co_return firebaseIdToken;
}

// A non-success HTTP answer already throws in _post. Here a reply without an id_token, or with an
// empty one, is also a failure.
QCoro::Task<QString> DesktopGoogleSignIn::_exchangeCode(QString code, QString verifier,
                                                        QString redirectUri) {
  const QByteArray body = formEncode({
      {QStringLiteral("code"), code},
      {QStringLiteral("client_id"), _settings.clientId},
      {QStringLiteral("client_secret"), _settings.clientSecret},
      {QStringLiteral("redirect_uri"), redirectUri},
      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
      {QStringLiteral("code_verifier"), verifier},
  });
  const QUrl url(_settings.tokenOrigin + QStringLiteral("/token"));
  const Json reply = co_await _post(url, body, false);
  const QString idToken = jsonText(jsonAt(reply, "id_token"));
  if (idToken.isEmpty()) throw GoogleSignInFailure(kNoIdToken);
  co_return idToken;
}

QCoro::Task<QString> DesktopGoogleSignIn::_signInWithIdp(QString googleIdToken) {
  // Only the API key is form-encoded. The origin is taken as bytes that are already encoded.
  const QUrl url =
      QUrl::fromEncoded(_settings.identityOrigin.toUtf8() +
                            "/v1/accounts:signInWithIdp?key=" + formPart(_settings.apiKey),
                        QUrl::StrictMode);
  Json body = Json::object();
  // The Google ID token goes into postBody as it is. requestUri and providerId are fixed, and
  // returnSecureToken is sent as the string "true".
  const QString postBody =
      QStringLiteral("id_token=") + googleIdToken + QStringLiteral("&providerId=google.com");
  body["postBody"] = postBody.toStdString();
  body["requestUri"] = "http://127.0.0.1";
  body["returnSecureToken"] = "true";
  const Json reply = co_await _post(url, dumpJsonBytes(body), true);
  const QString idToken = jsonText(jsonAt(reply, "idToken"));
  if (idToken.isEmpty()) throw GoogleSignInFailure(kFirebaseRefused);
  co_return idToken;
}

QCoro::Task<Json> DesktopGoogleSignIn::_post(QUrl url, QByteArray body, bool json) {
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    json ? QByteArrayLiteral("application/json")
                         : QByteArrayLiteral("application/x-www-form-urlencoded"));
  request.setRawHeader("Accept", "application/json");
  // The transfer timeout aborts a reply once no data has moved for receiveLimit. It is separate
  // from the connect limit set below.
  request.setTransferTimeout(static_cast<int>(_settings.receiveLimit.count()));
  QNetworkReply *reply = _network->post(request, body);
  // The connect limit runs until the request has gone out or an answer starts.
  auto *connectTimer = new QTimer(reply);
  connectTimer->setSingleShot(true);
  QObject::connect(connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
  // The first byte uploaded or the first headers received stop the connect timer; after that only
  // the transfer timeout applies.
  QObject::connect(reply, &QNetworkReply::uploadProgress, connectTimer,
                   [connectTimer](qint64 sent, qint64) {
                     if (sent > 0) connectTimer->stop();
                   });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
  connectTimer->start(_settings.connectLimit);

  QPointer<QNetworkReply> guard(reply);
  co_await reply;
  // If the reply object was destroyed while awaited, nothing can be read from it, so a generic
  // failure is thrown.
  if (!guard) throw GoogleSignInFailure(kGenericFailure);
  const QNetworkReply::NetworkError error = reply->error();
  const QByteArray bytes = reply->readAll();
  const QString clientText = reply->errorString().trimmed();
  reply->deleteLater();
  const Json answer = jsonMap(parseJson(bytes));
  if (error == QNetworkReply::NoError) co_return answer;

  // The message is chosen in this order: error.message, then error_description, then a non-object
  // error value, then Qt's error text, then the generic text. Example:
  // {"error":"invalid_grant","error_description":"Bad code"} gives "Bad code".
  const Json &errorValue = jsonAt(answer, "error");
  QString message;
  if (errorValue.is_object()) message = jsonText(jsonAt(errorValue, "message")).trimmed();
  if (message.isEmpty()) message = jsonText(jsonAt(answer, "error_description")).trimmed();
  if (message.isEmpty() && !errorValue.is_null() && !errorValue.is_object())
    message = jsonText(errorValue).trimmed();
  if (message.isEmpty()) message = clientText;
  if (message.isEmpty()) message = kGenericFailure;
  throw GoogleSignInFailure(message);
}

} // namespace kordal

#include "moc_desktop_google_signin.cpp"
