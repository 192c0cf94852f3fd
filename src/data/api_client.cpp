/*
 * Sends HTTP requests to one API origin through Qt Network, awaited as QCoro tasks. request builds
 * the headers from the current session and the options, sends the body, and attaches a ReplyWatch
 * that runs the phase and overall time limits and can abort the reply. A CancelToken's signal
 * reaches the same watch. Once the reply finishes, time-outs, cancellation, transport errors and
 * non-2xx statuses are each thrown as an ApiFailure with its own cause; otherwise the decoded body
 * is returned. The free helpers turn failure bodies into one plain line, format failures for
 * display and resolve media paths against the origin.
 */
#include "data/api_client.h"

#include "core/decode_worker.h"
#include "core/text_cut.h"
#include "data/app_config.h"
#include "data/session_store.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace kordal {

// _what holds the message converted once to a std::string, made when the failure is built.
ApiFailure::ApiFailure(QString message, std::optional<int> statusCode, bool isNetwork,
                       bool isCancelled, ApiFailureCause cause)
    : _message(std::move(message)), _statusCode(statusCode), _isNetwork(isNetwork),
      _isCancelled(isCancelled), _cause(cause), _what(_message.toStdString()) {}

// Copies of a CancelToken share this one State through the shared pointer, so a cancel on any copy
// is seen by all of them.
struct CancelToken::State {
  bool cancelled = false;
  QString reason;
  detail::CancelSignal signal;
};

CancelToken::CancelToken() : _state(std::make_shared<State>()) {}

// Only the first cancel counts: its reason is kept and the signal is emitted once.
void CancelToken::cancel(const QString &reason) const {
  if (_state->cancelled) return;
  _state->cancelled = true;
  _state->reason = reason;
  Q_EMIT _state->signal.cancelled();
}

bool CancelToken::isCancelled() const { return _state->cancelled; }
QString CancelToken::reason() const { return _state->reason; }
const detail::CancelSignal *CancelToken::signal() const { return &_state->signal; }

// The database is built once. Only the extension is looked at, so "photo.jpg" gives "image/jpeg",
// while a name whose type is unknown gives the generic octet-stream type.
QString contentTypeForFileName(const QString &fileName) {
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return QStringLiteral("application/octet-stream");
  return type.name();
}

namespace {

// Only paths that begin with this prefix get the tenant and branch headers.
const QString tenantPrefix = QStringLiteral("/api/tenant");

enum class Phase { Connecting, Sending, Receiving, Deadline };

// Header values never carry line breaks or other control characters.
QByteArray headerValue(const QString &text) {
  // Drops every byte below 0x20 and DEL, so "abc\r\nX: y" becomes "abcX: y"; UTF-8 bytes of other
  // scripts are all 0x80 or above and stay.
  QByteArray bytes = text.toUtf8();
  bytes.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return bytes;
}

// A quoted name in a Content-Disposition header, escaped as browsers do.
QByteArray dispositionName(const QString &name) {
  // A name of a"b becomes "a%22b", so the quote cannot end the quoted name early.
  QByteArray bytes = name.toUtf8();
  bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  return '"' + bytes + '"';
}

// Watches one reply: runs the connect, send and receive limits and the overall deadline, and
// notes a time-out before it aborts the reply. Lives as the reply's child, so nothing outlives the
// reply. Qt emits requestSent once the headers and the first part of a body are out, so a request
// with a body is "sending" until its upload progress reaches the total.
class ReplyWatch : public QObject {
public:
  // _uploaded starts true when there is no body, so requestSent moves straight to the receive
  // limit. The reply is the parent, so the watch is deleted with it.
  ReplyWatch(QNetworkReply *reply, ApiLimits limits, bool hasBody, qint64 deadlineMs)
      : QObject(reply), _reply(reply), _limits(limits), _uploaded(!hasBody) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] { expire(); });
    // Bytes that keep trickling restart the phase limits, never this one.
    _deadline.setSingleShot(true);
    // The phase is set to Deadline before expire records it, so the failure names the overall
    // limit rather than the phase that was running.
    connect(&_deadline, &QTimer::timeout, this, [this] {
      _phase = Phase::Deadline;
      expire();
    });
    _deadline.start(std::chrono::milliseconds(deadlineMs));
    connect(reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { enter(Phase::Connecting); });
    // The upload counts as done only once the sent bytes reach a known total; until then each
    // chunk restarts the send limit.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
      if (sent <= 0) return;
      if (total > 0 && sent >= total) _uploaded = true;
      enter(_uploaded ? Phase::Receiving : Phase::Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { enter(_uploaded ? Phase::Receiving : Phase::Sending); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::readyRead, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
      if (received > 0) enter(Phase::Receiving);
    });
    // A finished reply stops both timers, so neither can abort it later.
    connect(reply, &QNetworkReply::finished, this, [this] {
      _timer.stop();
      _deadline.stop();
    });
    // The connect limit starts as soon as the watch exists, even before any signal arrives.
    enter(Phase::Connecting);
  }

  void cancel() {
    // Aborting ends the reply with OperationCanceledError, which request turns into a cancelled
    // failure.
    if (!_reply->isFinished()) _reply->abort();
  }

  std::optional<Phase> timedOut() const { return _timedOut; }

private:
  // Starts (or restarts) the limit of a phase.
  void enter(Phase phase) {
    // After a finish or a time-out, further signals restart nothing.
    if (_reply->isFinished() || _timedOut) return;
    _phase = phase;
    switch (phase) {
    case Phase::Connecting: _timer.start(_limits.connectMs); break;
    case Phase::Sending: _timer.start(_limits.sendMs); break;
    case Phase::Receiving: _timer.start(_limits.receiveMs); break;
    case Phase::Deadline: break;
    }
  }

  void expire() {
    if (_reply->isFinished()) return;
    // The phase is recorded before the abort, because a time-out and a cancel both abort the reply
    // and request tells them apart only by this value.
    _timedOut = _phase;
    _reply->abort();
  }

  QNetworkReply *_reply;
  ApiLimits _limits;
  bool _uploaded;
  QTimer _timer;
  QTimer _deadline;
  Phase _phase = Phase::Connecting;
  std::optional<Phase> _timedOut;
};

// Deletes the reply (and its watch) later, unless its manager already did.
struct ReplyHolder {
  QPointer<QNetworkReply> reply;
  ~ReplyHolder() {
    if (reply) reply->deleteLater();
  }
};

// The failure text says which limit ran out, matching the phase recorded by ReplyWatch.
QString timeoutText(Phase phase) {
  switch (phase) {
  case Phase::Connecting: return QStringLiteral("The server could not be reached in time");
  case Phase::Sending: return QStringLiteral("The request could not be sent in time");
  case Phase::Receiving: return QStringLiteral("The server did not answer in time");
  case Phase::Deadline: return QStringLiteral("The server took too long to answer");
  }
  return QStringLiteral("Request failed");
}

// Failures of the transport that mean the server was not reached or did not answer.
bool isNetworkError(QNetworkReply::NetworkError error) {
  switch (error) {
  case QNetworkReply::HostNotFoundError:
  case QNetworkReply::ConnectionRefusedError:
  case QNetworkReply::RemoteHostClosedError:
  case QNetworkReply::TimeoutError:
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::UnknownNetworkError:
  // A captive portal or another host answering for the API's address: the API was not reached.
  case QNetworkReply::SslHandshakeFailedError:
  case QNetworkReply::ProxyConnectionRefusedError:
  case QNetworkReply::ProxyConnectionClosedError:
  case QNetworkReply::ProxyNotFoundError:
  case QNetworkReply::ProxyTimeoutError:
  case QNetworkReply::ProxyAuthenticationRequiredError:
  case QNetworkReply::UnknownProxyError: return true;
  default: return false;
  }
}

// Unlisted errors fall back to Qt's own error text, or "Request failed" when that is empty.
QString transportText(QNetworkReply::NetworkError error, const QNetworkReply &reply) {
  switch (error) {
  case QNetworkReply::HostNotFoundError: return QStringLiteral("The server could not be found");
  case QNetworkReply::ConnectionRefusedError:
    return QStringLiteral("The server refused the connection");
  case QNetworkReply::RemoteHostClosedError:
    return QStringLiteral("The connection closed before the server answered");
  case QNetworkReply::TimeoutError: return QStringLiteral("The connection timed out");
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
    return QStringLiteral("The network connection was lost");
  case QNetworkReply::SslHandshakeFailedError:
    return QStringLiteral("A secure connection to the server could not be made");
  case QNetworkReply::OperationCanceledError: return QStringLiteral("The request was cancelled");
  default: break;
  }
  const QString text = reply.errorString().trimmed();
  return text.isEmpty() ? QStringLiteral("Request failed") : text;
}

// Parameters are cut off and case ignored: "Application/Problem+JSON; charset=utf-8" gives
// "application/problem+json", which counts.
bool saysJson(const QNetworkReply &reply) {
  const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
  const QString mime = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
  return mime == QLatin1String("application/json") || mime == QLatin1String("text/json") ||
         mime.endsWith(QLatin1String("+json"));
}

// The message of a failed answer: its "message", else its "error", else the first line of
// the text without markup; at most failureTextLimit characters.
std::optional<QString> bodyMessage(const Json &body) {
  // "message" is tried before "error"; a member that is null or only white space is passed over.
  const Json &map = jsonMapRef(body);
  for (const char *key : {"message", "error"}) {
    const Json &member = jsonAt(map, key);
    if (member.is_null()) continue;
    const QString text = jsonText(member);
    if (!text.trimmed().isEmpty()) return cutText(text, failureTextLimit);
  }
  // A text body, such as an HTML error page, is reduced to its first plain line.
  if (body.is_string()) {
    const QString text = plainTextLine(QString::fromStdString(body.get<std::string>()));
    if (!text.isEmpty()) return text;
  }
  return std::nullopt;
}

bool isWrite(const QByteArray &verb) {
  return verb == "POST" || verb == "PUT" || verb == "PATCH" || verb == "DELETE";
}

// failureText compares against this text so the status is not shown twice.
QString statusFallbackText(int status) {
  return QStringLiteral("Request failed with status %1").arg(status);
}

// Used when a write answers with a redirect or with a body that is not API JSON.
ApiFailure notApiFailure(int status) {
  return ApiFailure(notApiAnswerText, status, false, false, ApiFailureCause::notApiAnswer);
}

// The overall limit of a request: the deadline, plus a second per uploadBytesPerSecond of body.
qint64 deadlineFor(const ApiLimits &limits, qint64 bodyBytes) {
  // The rate is at least 1, so a zero setting cannot divide by zero: with a rate of 250,000 a
  // 1,000,000-byte body adds 4000 ms.
  const qint64 rate = std::max(1, limits.uploadBytesPerSecond);
  return qint64(limits.deadlineMs) + bodyBytes * 1000 / rate;
}

ApiFailure cancelledFailure() {
  return ApiFailure(QStringLiteral("The request was cancelled"), std::nullopt, false, true);
}

// The file part comes first, then one part per field. The multipart is allocated here, and request
// makes the reply its parent.
QHttpMultiPart *buildMultipart(const MultipartForm &form) {
  auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  QHttpPart file;
  file.setRawHeader("Content-Disposition", "form-data; name=" + dispositionName(form.fileField) +
                                               "; filename=" + dispositionName(form.fileName));
  file.setRawHeader("Content-Type", headerValue(form.contentType));
  file.setBody(form.fileBytes);
  multipart->append(file);
  for (const auto &[name, value] : form.fields) {
    QHttpPart field;
    field.setRawHeader("Content-Disposition", "form-data; name=" + dispositionName(name));
    field.setBody(value.toUtf8());
    multipart->append(field);
  }
  return multipart;
}

} // namespace

// A 204 counts only when the caller allows no content and the body is null or an empty string; any
// other status needs an object or array body.
bool isApiAnswer(const ApiResponse &response, bool allowsNoContent) {
  if (response.status == 204) {
    const Json &body = response.body;
    return allowsNoContent &&
           (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()));
  }
  return response.body.is_object() || response.body.is_array();
}

QString newIdempotencyKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Comments and script or style blocks are removed before tags become spaces, so their contents
// never reach the text. &amp; is decoded last, so "&amp;lt;" becomes "&lt;", not "<". "<h1>Bad
// Gateway</h1>" gives "Bad Gateway".
QString plainTextLine(const QString &text) {
  static const QRegularExpression hidden(
      QStringLiteral("<!--.*?-->|<(script|style)\\b[^>]*>.*?</\\1\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression tag(QStringLiteral("<[!/?]?[A-Za-z][^>]*>"));
  QString plain = text;
  plain.remove(hidden);
  plain.replace(tag, QStringLiteral(" "));
  static const std::pair<const char *, const char *> entities[] = {
      {"&nbsp;", " "},  {"&lt;", "<"},  {"&gt;", ">"},
      {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto &[entity, character] : entities)
    plain.replace(QLatin1String(entity), QLatin1String(character), Qt::CaseInsensitive);
  for (const QString &line : plain.split(QLatin1Char('\n'))) {
    const QString simplified = line.simplified();
    if (!simplified.isEmpty()) return cutText(simplified, failureTextLimit);
  }
  return QString();
}

// A 422 with "Name taken" gives "422: Name taken", but "Request failed with status 500" is shown
// as it is.
QString failureText(const ApiFailure &failure) {
  const std::optional<int> status = failure.statusCode();
  if (!status || failure.message() == statusFallbackText(*status)) return failure.message();
  return QString::number(*status) + QStringLiteral(": ") + failure.message();
}

// The origin goes through withoutTrailingSlashes before it is stored, and request then joins it
// directly with the path.
ApiClient::ApiClient(SessionStore &sessions, QString origin, QObject *parent)
    : QObject(parent), _sessions(sessions), _origin(withoutTrailingSlashes(std::move(origin))),
      _network(new QNetworkAccessManager(this)) {}

ApiClient::~ApiClient() = default;

// An empty token is ignored; an authenticated request with the refused token then fails before
// anything is sent.
void ApiClient::refuseToken(const QString &token) {
  if (!token.isEmpty()) _refusedToken = token;
}

QCoro::Task<ApiResponse> ApiClient::request(QString path, RequestOptions options) {
  // A token cancelled before the call throws at once, before any request is made.
  if (options.cancelToken && options.cancelToken->isCancelled()) throw cancelledFailure();

  QNetworkRequest request(QUrl(_origin + path, QUrl::TolerantMode));
  request.setRawHeader("accept", "application/json");
  // HTTP/1.1 only, so the connect/send/receive signals are reliable; no redirects to another
  // origin (they would carry the token); no cookies, as every call stands on its own headers.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  // " post " becomes "POST", so the write checks and the method choice below see one spelling.
  const QByteArray verb = options.method.trimmed().toUpper().toLatin1();
  // A write is never followed to another page: a portal's login page would pass for its answer.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       isWrite(verb) ? QNetworkRequest::ManualRedirectPolicy
                                     : QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

  if (options.authenticated) {
    const std::optional<AuthSession> &session = _sessions.current();
    // A missing session or an empty token sends the request without authorization rather than
    // failing.
    if (session && !session->token.isEmpty()) {
      // Checked before the header is set, so a token the server refused is not sent again.
      if (session->token == _refusedToken)
        throw ApiFailure(QStringLiteral("Sign in again: the server refused this sign-in"), 401,
                         false, false, ApiFailureCause::refusedToken);
      request.setRawHeader("authorization", "Bearer " + headerValue(session->token));
    }
    if (session && session->tenantId && path.startsWith(tenantPrefix)) {
      request.setRawHeader("x-tenant-id", headerValue(*session->tenantId));
      // A branch in the options takes precedence over the one kept in the session store.
      const std::optional<QString> branch =
          options.branchId ? options.branchId : _sessions.branchId();
      if (branch) {
        request.setRawHeader("x-branch-id", headerValue(*branch));
      }
    }
  }
  // Qt resends a request whose kept-alive connection closed before the answer, a write
  // included; the key lets the server apply such a write once. The resend reuses this request,
  // so it carries the same key.
  if (!options.idempotencyKey && isWrite(verb)) options.idempotencyKey = newIdempotencyKey();
  if (options.idempotencyKey) {
    request.setRawHeader("x-idempotency-key", headerValue(*options.idempotencyKey));
  }

  ApiLimits limits = _limits;
  // The per-request receive limit replaces only the receive limit; connect, send and the deadline
  // stay as configured.
  if (options.receiveTimeoutMs) limits.receiveMs = *options.receiveTimeoutMs;

  ReplyHolder holder;
  qint64 bodyBytes = 0;
  if (options.form) {
    // These counts feed only the deadline, not any header.
    bodyBytes = options.form->fileBytes.size();
    for (const auto &field : options.form->fields) bodyBytes += field.second.size();
    QHttpMultiPart *multipart = buildMultipart(*options.form);
    holder.reply = _network->sendCustomRequest(request, verb, multipart);
    // Making the reply its parent frees the multipart with the reply.
    multipart->setParent(holder.reply);
  } else if (options.data) {
    const QByteArray body = dumpJsonBytes(*options.data);
    // A body that encodes to nothing is refused before anything is sent.
    if (body.isEmpty()) throw ApiFailure(QStringLiteral("The request could not be encoded"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    bodyBytes = body.size();
    holder.reply = _network->sendCustomRequest(request, verb, body);
  } else if (verb == "GET") {
    holder.reply = _network->get(request);
  } else if (verb == "HEAD") {
    holder.reply = _network->head(request);
  } else if (verb == "DELETE") {
    holder.reply = _network->deleteResource(request);
  } else {
    holder.reply = _network->sendCustomRequest(request, verb, QByteArray());
  }

  QNetworkReply *reply = holder.reply;
  auto *watch = new ReplyWatch(reply, limits, options.form.has_value() || options.data.has_value(),
                               deadlineFor(limits, bodyBytes));
  if (options.cancelToken) {
    // The connection has the watch as context, so it goes away when the reply and its watch are
    // deleted.
    connect(options.cancelToken->signal(), &detail::CancelSignal::cancelled, watch,
            [watch] { watch->cancel(); });
  }

  co_await reply;
  // Only the reply and its watch are used from here on.
  if (!holder.reply) throw cancelledFailure();

  // Time-outs are checked first because their abort also sets OperationCanceledError, which would
  // otherwise read as a user cancel.
  if (const std::optional<Phase> phase = watch->timedOut()) {
    throw ApiFailure(timeoutText(*phase), std::nullopt, true, false,
                     *phase == Phase::Deadline ? ApiFailureCause::deadline
                                               : ApiFailureCause::other);
  }
  const QNetworkReply::NetworkError error = reply->error();
  if (error == QNetworkReply::OperationCanceledError) throw cancelledFailure();

  // A reply with no status, or with a network error, becomes a failure without a status.
  const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A status whose answer was cut off by the transport counts as no answer.
  if (!statusValue.isValid() || isNetworkError(error)) {
    throw ApiFailure(transportText(error, *reply), std::nullopt, isNetworkError(error));
  }

  const int status = statusValue.toInt();
  // Large answers are decoded off this thread; one whose caller cancelled meanwhile is dropped.
  Json body = co_await decodeAnswerBodyAsync(saysJson(*reply), reply->readAll());
  if (options.cancelToken && options.cancelToken->isCancelled()) throw cancelledFailure();
  // Writes do not follow redirects, so a 3xx here is reported as an answer that is not the API's.
  if (status >= 300 && status <= 399 && isWrite(verb)) throw notApiFailure(status);
  if (status < 200 || status > 299) {
    // The failure text comes from the body when it has one, else from the status.
    throw ApiFailure(bodyMessage(body).value_or(statusFallbackText(status)), status, false);
  }
  co_return ApiResponse{status, std::move(body)};
}

// For a write, the answer must be a JSON object or array, or an empty 204; a write that passes
// request with any other body is refused.
QCoro::Task<Json> ApiClient::requestJson(QString path, RequestOptions options) {
  const bool write = isWrite(options.method.trimmed().toUpper().toLatin1());
  ApiResponse response = co_await request(std::move(path), std::move(options));
  if (write && !isApiAnswer(response, true)) throw notApiFailure(response.status);
  co_return jsonMap(std::move(response.body));
}

std::optional<QString> resolveMediaUrl(const QString &path, const QString &origin) {
  const QString text = path.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("data:")) || text.startsWith(QLatin1String("blob:"))) {
    return text;
  }
  const QString base = withoutTrailingSlashes(origin);
  if (text.startsWith(QLatin1String("/storage/"))) return base + text;
  if (text.startsWith(QLatin1String("storage/"))) return base + QLatin1Char('/') + text;
  // Leading slashes are skipped so the path joins "/storage/" without doubling them.
  qsizetype start = 0;
  while (start < text.size() && text.at(start) == QLatin1Char('/')) ++start;
  return base + QLatin1String("/storage/") + text.mid(start);
}

std::optional<QString> resolveMediaUrl(const Json &value, const QString &origin) {
  return resolveMediaUrl(jsonText(value), origin);
}

// Resolves against the API origin in the current app configuration.
std::optional<QString> resolveMediaUrl(const Json &value) {
  return resolveMediaUrl(value, AppConfig::current().apiOrigin);
}

} // namespace kordal

#include "moc_api_client.cpp"
