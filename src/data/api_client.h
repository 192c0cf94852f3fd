#pragma once
// The one HTTP client of the tenant API: JSON (or a multipart form) over QNetworkAccessManager,
// with the session's headers, three time limits and a cancel handle. Every transport or HTTP
// failure becomes an ApiFailure. Nothing is retried, logged or refreshed here.

#include "core/json.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace kordal {

class SessionStore;

// Why a request failed, where the status and the network flag do not say it alone.
enum class ApiFailureCause {
  other,
  deadline,     // the request's overall deadline passed (isNetwork is set)
  notApiAnswer, // a 2xx or a redirect that is not the API's answer to a write
  refusedToken, // not sent: the session's token was refused earlier
};

// The error of every API call. `isNetwork` is set only when no answer arrived (connection
// errors, a failed TLS handshake, time-outs, unclassified transport failures); an HTTP status
// and a cancel leave it unset. what() is the message.
class ApiFailure : public std::exception {
public:
  explicit ApiFailure(QString message, std::optional<int> statusCode = std::nullopt,
                      bool isNetwork = false, bool isCancelled = false,
                      ApiFailureCause cause = ApiFailureCause::other);

  const QString &message() const { return _message; }
  std::optional<int> statusCode() const { return _statusCode; }
  bool isNetwork() const { return _isNetwork; }
  // The request was stopped through its cancel handle (which holds the reason).
  bool isCancelled() const { return _isCancelled; }
  ApiFailureCause cause() const { return _cause; }
  const char *what() const noexcept override { return _what.c_str(); }

private:
  QString _message;
  std::optional<int> _statusCode;
  bool _isNetwork;
  bool _isCancelled;
  ApiFailureCause _cause;
  std::string _what;
};

namespace detail {
class CancelSignal : public QObject {
  Q_OBJECT
Q_SIGNALS:
  void cancelled();
};
} // namespace detail

// Messages taken from an answer are cut to this many characters.
inline constexpr int failureTextLimit = 200;

// The first non-blank line of a text once its markup is gone (tags, comments, scripts and
// styles removed, the common entities decoded, blanks collapsed), cut to failureTextLimit.
QString plainTextLine(const QString &text);
// A failure as a short stored text: "422: The cart is empty." with a status, the message alone
// without one (or when the message is only the status).
QString failureText(const ApiFailure &failure);

// A handle that stops a request in flight. Copies share one state; the first reason is kept.
class CancelToken {
public:
  CancelToken();
  void cancel(const QString &reason = QString()) const;
  bool isCancelled() const;
  QString reason() const;
  // Emits cancelled() once, when the handle is first cancelled.
  const detail::CancelSignal *signal() const;

private:
  struct State;
  std::shared_ptr<State> _state;
};

// A multipart/form-data body: one file part plus text fields, in this order.
struct MultipartForm {
  QByteArray fileBytes;
  QString fileName;
  QString contentType = QStringLiteral("application/octet-stream");
  QString fileField = QStringLiteral("file");
  QList<QPair<QString, QString>> fields;
};

// The content type for a file name's extension; application/octet-stream when unknown.
QString contentTypeForFileName(const QString &fileName);

struct RequestOptions {
  QString method = QStringLiteral("GET");
  std::optional<Json> data;          // sent as JSON
  std::optional<MultipartForm> form; // sent as multipart/form-data instead of data
  bool authenticated = true;
  // Sent as "x-idempotency-key". A write (POST, PUT, PATCH, DELETE) without one gets a fresh
  // key; a caller that sends the same change again passes the key of its first attempt.
  std::optional<QString> idempotencyKey;
  // The branch header to send instead of the chosen branch (a queued sale keeps its own).
  std::optional<QString> branchId;
  std::optional<int> receiveTimeoutMs; // this call's receive limit (long polls)
  std::optional<CancelToken> cancelToken;
};

struct ApiResponse {
  int status = 0;
  // JSON when the answer says it is JSON; otherwise a JSON string holding the text.
  Json body;
};

// Time limits in milliseconds. deadlineMs bounds a whole request, however its bytes trickle;
// a body adds one second per uploadBytesPerSecond of its size. The others are measured as "no
// progress for this long":
// connect: from the start (again when a socket starts connecting) until the request begins to
//   go out, so it covers queueing, name lookup, TCP and TLS;
// send: while a body goes out, restarted on each upload progress, until all of it is out;
// receive: from then until the answer has arrived, restarted whenever answer bytes or headers
//   arrive (a long poll gives its own, longer receive limit).
struct ApiLimits {
  int connectMs = 12000;
  int sendMs = 20000;
  int receiveMs = 20000;
  int deadlineMs = 60000;
  int uploadBytesPerSecond = 16384;
};

// The text of a write's answer that is not the API's (a portal's page, a redirect, no JSON).
inline const QString notApiAnswerText =
    QStringLiteral("The answer did not come from the restaurant's server");

// Whether a 2xx answer to a write is the API's: a JSON object or list, or a 204 without a body
// where the caller allows one.
bool isApiAnswer(const ApiResponse &response, bool allowsNoContent);

class ApiClient : public QObject {
  Q_OBJECT
public:
  // origin: scheme and host of the tenant API; trailing "/" characters are removed.
  ApiClient(SessionStore &sessions, QString origin, QObject *parent = nullptr);
  ~ApiClient() override;

  QString origin() const { return _origin; }
  ApiLimits limits() const { return _limits; }
  void setLimits(ApiLimits limits) { _limits = limits; }

  // Sends origin + path (the path may carry a query). Headers: "accept: application/json";
  // when authenticated, the session's Bearer token and, on paths beginning with "/api/tenant",
  // the tenant and the chosen branch; "x-idempotency-key" on writes (the given key, else a
  // new one) and on other methods when given. Statuses 200 to 299 are
  // answers; anything else throws ApiFailure. A write follows no redirect: a 3xx fails with
  // notApiAnswerText. Errors from outside the HTTP client (reading the branch) reach the caller
  // unchanged.
  QCoro::Task<ApiResponse> request(QString path, RequestOptions options = {});
  // request() with the body read through jsonMap: a list or a text gives an empty object. A
  // write whose answer is not the API's (isApiAnswer, a 204 allowed) fails with
  // notApiAnswerText.
  QCoro::Task<Json> requestJson(QString path, RequestOptions options = {});

  // No later authenticated request goes out with this token: they fail with refusedToken
  // until the session carries another one.
  void refuseToken(const QString &token);

private:
  SessionStore &_sessions;
  QString _origin;
  ApiLimits _limits;
  QString _refusedToken;
  QNetworkAccessManager *_network;
};

// A new random idempotency key (a UUID without braces).
QString newIdempotencyKey();

// The full address of an image or attachment path the API returned; none for a blank value.
// Absolute web addresses and "data:"/"blob:" texts are kept; other paths go under
// origin + "/storage/".
std::optional<QString> resolveMediaUrl(const Json &value, const QString &origin);
std::optional<QString> resolveMediaUrl(const QString &path, const QString &origin);
// With the configured API origin.
std::optional<QString> resolveMediaUrl(const Json &value);

} // namespace kordal
