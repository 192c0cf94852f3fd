/*
 * Tests ApiClient end to end against in-process HTTP servers: the FakeApi with routes and faults,
 * a SilentPeer that never answers, and a CapturePeer that records raw request bytes. The fixture
 * wires a SessionStore, over a memory secure store and a temporary preferences file, into a client
 * whose origin ends in extra slashes, so every path must still join cleanly. Table-driven cases
 * check headers per session and branch, idempotency keys, and JSON bodies in both directions. They
 * also check how failing statuses and bodies become ApiFailure messages and causes, and cover the
 * time limits, cancellation, multipart uploads, media URLs and refused tokens.
 */
#include "data/api_client.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"

#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <set>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kordal;
using kordal::fake::FakeApi;
using kordal::fake::Fault;
using kordal::fake::RecordedRequest;
using kordal::fake::Reply;

namespace {

// A listening socket that is never accepted: the kernel completes the TCP handshake and
// buffers what arrives, nothing ever answers. A TLS handshake never finishes, and a large body
// stops flowing once the buffers are full.
class SilentPeer {
public:
  // The zeroed address leaves the port at 0, so bind takes any free loopback port and getsockname
  // reads back the one chosen. On any failure it records a test failure and leaves _port at 0.
  SilentPeer() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Connections are never accepted, so they wait in the backlog of 16 with the kernel buffering
    // whatever they send.
    if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(_fd, 16) != 0 ||
        ::getsockname(_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen";
      return;
    }
    _port = ntohs(address.sin_port);
  }
  // Closes only a socket that was actually opened.
  ~SilentPeer() {
    if (_fd >= 0) ::close(_fd);
  }
  QString origin(const QString &scheme) const {
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(_port);
  }

private:
  int _fd = -1;
  int _port = 0;
};

// Reads one whole request, keeps its bytes and answers {}.
class CapturePeer : public QObject {
public:
  CapturePeer() {
    connect(&_server, &QTcpServer::newConnection, this, [this] { accept(); });
    _server.listen(QHostAddress::LocalHost);
  }
  QString origin() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(_server.serverPort());
  }
  const QByteArray &received() const { return _received; }

private:
  void accept() {
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    }
  }
  // Bytes are gathered across readyRead calls until the header end and then the declared body have
  // arrived. _received is shared by every connection, so one request per peer is expected.
  void read(QTcpSocket *socket) {
    _received += socket->readAll();
    const qsizetype headerEnd = _received.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    qsizetype length = 0;
    for (const QByteArray &line : _received.left(headerEnd).split('\n')) {
      // Matched in lower case, and mid(15) skips the 15 characters of content-length:. trimmed
      // also drops the \r left by splitting on \n.
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
    }
    // Example: a header ending at 100 with Content-Length 50 needs 100 + 4 + 50 = 154 bytes before
    // the two-byte {} answer goes out.
    if (_received.size() < headerEnd + 4 + length) return;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                  "Connection: close\r\n\r\n{}");
    socket->disconnectFromHost();
  }

  QTcpServer _server;
  QByteArray _received;
};

// Answers with the path the server saw, query excluded, so tests can check how the client joined
// origin and path.
Reply echoPath(const RecordedRequest &request, Json &) {
  return Reply::json(Json{{"path", request.path}});
}

} // namespace

class ApiClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    ASSERT_TRUE(_api.start());
    _api.route("GET", "/api/tenant/probe", echoPath);
    _api.route("POST", "/api/tenant/probe", echoPath);
    _api.route("PUT", "/api/tenant/probe", echoPath);
    _api.route("GET", "/api/auth/probe", echoPath);
    _api.route("GET", "/api/tenants/probe", echoPath);
    _api.route("GET", "/api/tenant/list", [](const RecordedRequest &, Json &) {
      return Reply::json(Json::array({1, 2}));
    });
    _api.route("GET", "/api/tenant/text", [](const RecordedRequest &, Json &) {
      return Reply{200, "plain words", "text/plain"};
    });
    _preferences = std::make_unique<Preferences>(_dir.filePath(QStringLiteral("preferences.ini")));
    _sessions = std::make_unique<SessionStore>(_secure, *_preferences);
    // The trailing // on the origin tests the join: every recorded path must still equal the bare
    // path the test passed.
    _client = std::make_unique<ApiClient>(*_sessions, _api.origin() + QStringLiteral("//"));
  }

  void signIn(const char *json) {
    kordal::testing::runSync(_sessions->save(AuthSession::fromJson(Json::parse(json))));
  }

  // Expects exactly one request. With none it returns an empty record, so later checks fail
  // instead of indexing an empty vector.
  RecordedRequest only() {
    const std::vector<RecordedRequest> requests = _api.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.back();
  }

  // Runs the task to the end and returns its ApiFailure. If the task succeeds, it records a
  // failure and returns a placeholder failure so the caller's checks still run.
  static ApiFailure failureOf(QCoro::Task<ApiResponse> task) {
    try {
      kordal::testing::runSync(std::move(task));
    } catch (const ApiFailure &failure) {
      return failure;
    }
    ADD_FAILURE() << "the request did not fail";
    return ApiFailure(QStringLiteral("no failure"));
  }

  QTemporaryDir _dir;
  FakeApi _api;
  MemorySecureStore _secure;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<SessionStore> _sessions;
  std::unique_ptr<ApiClient> _client;
};

TEST_F(ApiClientTest, HeaderMatrix) {
  struct Case {
    const char *name;
    const char *session; // nullptr: signed out
    const char *branch;  // nullptr: all branches
    const char *path;
    bool authenticated;
    const char *idempotencyKey;
    const char *authorization; // expected values; nullptr: header absent
    const char *tenant;
    const char *branchHeader;
  };
  const char *full = R"({"role":"manager","token":"tok-1","tenantId":"demo"})";
  // The rows imply these rules: authorization needs authenticated and a non-empty token;
  // x-tenant-id needs a tenantId and a path under /api/tenant (so /api/tenants matches but
  // /api/auth does not); x-branch-id needs a tenant header and a chosen branch; a given
  // idempotency key is sent whatever the session.
  const Case cases[] = {
      {"no session", nullptr, "4", "/api/tenant/probe", true, "key-1", nullptr, nullptr, nullptr},
      {"token without tenant", R"({"role":"manager","token":"tok-1"})", "4", "/api/tenant/probe",
       true, nullptr, "Bearer tok-1", nullptr, nullptr},
      {"auth path", full, "4", "/api/auth/probe", true, nullptr, "Bearer tok-1", nullptr, nullptr},
      {"not authenticated", full, "4", "/api/tenant/probe", false, "key-2", nullptr, nullptr,
       nullptr},
      {"all branches", full, nullptr, "/api/tenant/probe", true, nullptr, "Bearer tok-1", "demo",
       nullptr},
      {"one branch", full, "4", "/api/tenant/probe", true, "key-3", "Bearer tok-1", "demo", "4"},
      {"prefix match", full, "4", "/api/tenants/probe", true, nullptr, "Bearer tok-1", "demo", "4"},
      {"empty token", R"({"role":"manager","token":"","tenantId":"demo"})", nullptr,
       "/api/tenant/probe", true, nullptr, nullptr, "demo", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so only() sees this case's request alone.
    _api.clearRequests();
    if (c.session) {
      signIn(c.session);
    } else {
      kordal::testing::runSync(_sessions->clear());
    }
    // nullopt stands for all branches, and then no branch header goes out.
    _sessions->setBranchId(c.branch ? std::optional<QString>(QString::fromUtf8(c.branch))
                                    : std::nullopt);
    RequestOptions options;
    options.authenticated = c.authenticated;
    if (c.idempotencyKey) options.idempotencyKey = QString::fromUtf8(c.idempotencyKey);
    const ApiResponse response =
        kordal::testing::runSync(_client->request(QString::fromUtf8(c.path), options));
    EXPECT_EQ(response.status, 200);

    const RecordedRequest request = only();
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.header("accept"), "application/json");
    const auto expectHeader = [&](const char *name, const char *value) {
      if (value) {
        EXPECT_EQ(request.header(name), value) << name;
      } else {
        EXPECT_FALSE(request.hasHeader(name)) << name;
      }
    };
    expectHeader("authorization", c.authorization);
    expectHeader("x-tenant-id", c.tenant);
    expectHeader("x-branch-id", c.branchHeader);
    expectHeader("x-idempotency-key", c.idempotencyKey);
  }
}

TEST_F(ApiClientTest, EveryWriteCarriesAKeyOfItsOwnUnlessGivenOne) {
  struct Case {
    const char *method;
    const char *given; // nullptr: none
    bool keyed;        // a key is sent
  };
  // A GET carries a key only when given one. Any other method gets a key, whatever the case of its
  // name as written, as the lower-case put shows.
  const Case cases[] = {
      {"GET", nullptr, false},  {"GET", "read-1", true},  {"POST", nullptr, true},
      {"put", nullptr, true},   {"PATCH", nullptr, true}, {"DELETE", nullptr, true},
      {"POST", "sale-1", true},
  };
  static const QRegularExpression uuid(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.given ? " with a key" : ""));
    // The route is registered under the upper-case verb, while the client receives the method
    // exactly as written.
    const std::string verb = QString::fromLatin1(c.method).toUpper().toStdString();
    _api.route(verb, "/api/tenant/keyed", echoPath);
    std::set<std::string> keys;
    // Each case sends twice, so the set of keys shows whether a generated key is fresh per send.
    for (int send = 0; send < 2; ++send) {
      _api.clearRequests();
      RequestOptions options;
      options.method = QString::fromLatin1(c.method);
      if (c.given) options.idempotencyKey = QString::fromLatin1(c.given);
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/keyed"), options));
      const RecordedRequest request = only();
      ASSERT_EQ(request.hasHeader("x-idempotency-key"), c.keyed);
      if (!c.keyed) continue;
      const std::string key = request.header("x-idempotency-key");
      if (c.given) {
        EXPECT_EQ(key, c.given);
      } else {
        // A generated key has lower-case UUID shape, 8-4-4-4-12 hex digits.
        EXPECT_TRUE(uuid.match(QString::fromStdString(key)).hasMatch()) << key;
      }
      keys.insert(key);
    }
    // Two sends are two changes, unless the caller gave them one key.
    if (c.keyed) {
      EXPECT_EQ(keys.size(), c.given ? 1u : 2u);
    }
  }
}

TEST_F(ApiClientTest, SendsJsonAndDecodesByContentType) {
  const Json data = Json::parse(R"({"name":"Chai","price":20.0,"items":[{"id":1}]})");
  RequestOptions put;
  put.method = QStringLiteral("PUT");
  put.data = data;
  const Json answer =
      kordal::testing::runSync(_client->requestJson(QStringLiteral("/api/tenant/probe?x=1"), put));
  // The query stays out of the echoed path and arrives as its own field.
  EXPECT_EQ(answer, Json({{"path", "/api/tenant/probe"}}));
  const RecordedRequest request = only();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.query, "x=1");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.body, dumpJson(data)); // byte for byte: order and "20.0" kept

  // request() hands back a JSON array as it came. requestJson turns any answer that is not an
  // object into an empty object, and a text/plain body becomes a JSON string.
  EXPECT_EQ(kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/list"))).body,
            Json::array({1, 2}));
  EXPECT_EQ(kordal::testing::runSync(_client->requestJson(QStringLiteral("/api/tenant/list"))),
            Json::object());
  EXPECT_EQ(kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/text"))).body,
            Json("plain words"));
}

TEST_F(ApiClientTest, AnswersOutsideTwoHundredsBecomeFailuresWithTheirStatus) {
  struct Case {
    int status;
    const char *body;
    const char *message;
  };
  // The message comes from message, then from error, and a null message is skipped. Plain text is
  // trimmed. An empty or blank body, or JSON with neither field, falls back to Request failed with
  // status N.
  const Case cases[] = {
      {422, R"({"message":"The name field is required.","errors":{"name":["required"]}})",
       "The name field is required."},
      {403, R"({"error":"Forbidden for this branch"})", "Forbidden for this branch"},
      {404, R"({"message":null,"error":"Gone"})", "Gone"},
      {500, "  Server exploded\n", "Server exploded"},
      {500, "", "Request failed with status 500"},
      {503, "   ", "Request failed with status 503"},
      {400, "[1,2]", "Request failed with status 400"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    _api.clearFaults();
    _api.addFault("POST", "/api/tenant/probe", Fault::answer(c.status, c.body));
    RequestOptions post;
    post.method = QStringLiteral("POST");
    post.data = Json{{"password", "s3cret"}};
    const ApiFailure failure =
        failureOf(_client->request(QStringLiteral("/api/tenant/probe"), post));
    // what() carries the same text as message(), for callers that catch std::exception.
    EXPECT_EQ(failure.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(failure.statusCode(), c.status);
    EXPECT_FALSE(failure.isNetwork());
    EXPECT_FALSE(failure.isCancelled());
    EXPECT_STREQ(failure.what(), c.message);
  }
}

// What a failed answer leaves as its message and as the stored text of a queued change: the
// JSON message, else the first line of the text without its markup, never more than 200
// characters; the stored text starts with the status.
TEST_F(ApiClientTest, FailureTextsStayShort) {
  // 250 m's come back as 200.
  const std::string longMessage(250, 'm');
  // "🍛" is two UTF-16 units; the cut at 200 falls between them.
  const std::string splitPair = std::string(199, 'a') + "\xF0\x9F\x8D\x9B" + "tail";
  const std::string loginPage =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>502 Bad Gateway</title>\n<style>\nbody { font-family: sans-serif; }\n</style>\n"
      "<script>window.location = '/portal';</script>\n</head>\n<body>\n<!-- nginx -->\n"
      "<center><h1>502 Bad Gateway</h1></center>\n" +
      std::string(700, ' ') + "\n</body></html>";
  struct Case {
    const char *name;
    int status;
    const char *contentType;
    std::string body;
    QString message;
    QString stored;
  };
  // The first non-blank line is used, with inner runs of spaces collapsed. HTML loses its tags,
  // and the entities here are decoded. Text like < 5 that forms no tag is kept. JSON that does not
  // parse is read as plain text. A page with nothing but markup falls back to the status message.
  // The stored form prefixes the status, except when the fallback already names it.
  const Case cases[] = {
      {"json message", 422, "application/json", R"({"message":"The cart is empty."})",
       QStringLiteral("The cart is empty."), QStringLiteral("422: The cart is empty.")},
      {"json error", 409, "application/json", R"({"error":"Order is locked"})",
       QStringLiteral("Order is locked"), QStringLiteral("409: Order is locked")},
      {"long json message", 500, "application/json", Json{{"message", longMessage}}.dump(),
       QString(200, QLatin1Char('m')), QStringLiteral("500: ") + QString(200, QLatin1Char('m'))},
      {"pair at the cut", 500, "text/plain", splitPair, QString(199, QLatin1Char('a')),
       QStringLiteral("500: ") + QString(199, QLatin1Char('a'))},
      {"html page", 502, "text/html", loginPage, QStringLiteral("502 Bad Gateway"),
       QStringLiteral("502: 502 Bad Gateway")},
      {"html entities", 503, "text/html",
       "<p>Back&nbsp;soon &amp; <b>thanks</b> for &quot;waiting&quot;</p>\n<p>second</p>",
       QStringLiteral("Back soon & thanks for \"waiting\""),
       QStringLiteral("503: Back soon & thanks for \"waiting\"")},
      {"plain lines", 500, "text/plain", "\n\n  Upstream   timed out  \nat node 4\n",
       QStringLiteral("Upstream timed out"), QStringLiteral("500: Upstream timed out")},
      {"comparison is no markup", 500, "text/plain", "limit < 5 and > 2",
       QStringLiteral("limit < 5 and > 2"), QStringLiteral("500: limit < 5 and > 2")},
      {"cut json as text", 500, "application/json", R"({"message": "half)",
       QStringLiteral("{\"message\": \"half"), QStringLiteral("500: {\"message\": \"half")},
      {"markup only", 500, "text/html", "<html><body><br/></body></html>",
       QStringLiteral("Request failed with status 500"),
       QStringLiteral("Request failed with status 500")},
      {"empty", 504, "", "", QStringLiteral("Request failed with status 504"),
       QStringLiteral("Request failed with status 504")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    _api.clearFaults();
    _api.addFault("GET", "/api/tenant/probe", Fault::answerAs(c.status, c.body, c.contentType));
    const ApiFailure failure = failureOf(_client->request(QStringLiteral("/api/tenant/probe")));
    EXPECT_EQ(failure.message(), c.message);
    EXPECT_EQ(failure.statusCode(), c.status);
    // failureText gives the text a queued change keeps for this failure.
    EXPECT_EQ(failureText(failure), c.stored);
  }
  // Without an answer there is no status to show.
  EXPECT_EQ(
      failureText(ApiFailure(QStringLiteral("The server could not be found"), std::nullopt, true)),
      QStringLiteral("The server could not be found"));
}

TEST_F(ApiClientTest, FailuresWithoutAnAnswer) {
  FakeApi closed;
  ASSERT_TRUE(closed.start());
  // The server is started and then stopped, so its origin names a loopback port with nothing
  // listening.
  const QString closedOrigin = closed.origin();
  closed.stop();
  _api.addFault("GET", "/api/tenant/dropped", Fault::drop());

  struct Case {
    const char *name;
    QString origin;
    const char *path;
    bool network;
  };
  // The .invalid domain is reserved and never resolves. Speaking https to the plain HTTP server
  // makes the TLS handshake fail.
  const Case cases[] = {
      {"dropped connection", _api.origin(), "/api/tenant/dropped", true},
      {"connection refused", closedOrigin, "/api/tenant/probe", true},
      {"host not found", QStringLiteral("http://kordal-test.invalid"), "/api/tenant/probe", true},
      {"TLS failure",
       QString(_api.origin()).replace(QStringLiteral("http:"), QStringLiteral("https:")),
       "/api/tenant/probe", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ApiClient client(*_sessions, c.origin);
    // Limits of 5 s keep each case from waiting long.
    client.setLimits({5000, 5000, 5000});
    const ApiFailure failure = failureOf(client.request(QString::fromUtf8(c.path)));
    EXPECT_EQ(failure.isNetwork(), c.network) << failure.message().toStdString();
    EXPECT_FALSE(failure.statusCode().has_value());
    EXPECT_FALSE(failure.isCancelled());
    EXPECT_FALSE(failure.message().isEmpty());
  }
}

TEST_F(ApiClientTest, EachTimeLimitIsANetworkFailureOfItsOwn) {
  SilentPeer silent;
  _api.addFault("GET", "/api/tenant/held", Fault::hang());

  // The TLS handshake never finishes: still connecting.
  ApiClient tls(*_sessions, silent.origin(QStringLiteral("https")));
  // The limits go in the order connect, send, receive: here only the connect limit is short, so
  // the failure names reaching the server.
  tls.setLimits({150, 20000, 20000});
  ApiFailure failure = failureOf(tls.request(QStringLiteral("/api/tenant/probe")));
  EXPECT_EQ(failure.message(), "The server could not be reached in time");
  EXPECT_TRUE(failure.isNetwork());
  EXPECT_FALSE(failure.statusCode().has_value());

  // The body stops flowing once the peer's buffers are full: still sending.
  ApiClient upload(*_sessions, silent.origin(QStringLiteral("http")));
  upload.setLimits({20000, 300, 20000});
  RequestOptions big;
  big.method = QStringLiteral("POST");
  big.form = MultipartForm();
  // 64 MiB is far more than the silent peer's socket buffers can hold, so the send stalls and the
  // 300 ms send limit fires.
  big.form->fileBytes = QByteArray(64 * 1024 * 1024, 'x');
  big.form->fileName = QStringLiteral("big.bin");
  failure = failureOf(upload.request(QStringLiteral("/api/tenant/media"), big));
  EXPECT_EQ(failure.message(), "The request could not be sent in time");
  EXPECT_TRUE(failure.isNetwork());

  // The request went out and nothing came back: receiving.
  _client->setLimits({20000, 20000, 150});
  failure = failureOf(_client->request(QStringLiteral("/api/tenant/held")));
  EXPECT_EQ(failure.message(), "The server did not answer in time");
  EXPECT_TRUE(failure.isNetwork());
  EXPECT_FALSE(failure.isCancelled());
  EXPECT_FALSE(failure.statusCode().has_value());
}

TEST_F(ApiClientTest, ACallsOwnReceiveLimitReplacesTheDefault) {
  _api.addFault("GET", "/api/tenant/held", Fault::hang());
  _api.addFault("GET", "/api/tenant/probe", Fault::delay(400));

  _client->setLimits({20000, 20000, 100});
  RequestOptions longPoll;
  // The 400 ms delay outlasts the default 100 ms receive limit, but the call's own 20000 replaces
  // that default, so the call succeeds.
  longPoll.receiveTimeoutMs = 20000;
  EXPECT_EQ(
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/probe"), longPoll))
          .status,
      200);

  _client->setLimits({20000, 20000, 20000});
  RequestOptions shortPoll;
  // The reverse case: a default of 20000, but the call's own 100 ms ends a request that never gets
  // an answer.
  shortPoll.receiveTimeoutMs = 100;
  const ApiFailure failure =
      failureOf(_client->request(QStringLiteral("/api/tenant/held"), shortPoll));
  EXPECT_TRUE(failure.isNetwork());
  EXPECT_EQ(failure.message(), "The server did not answer in time");
}

TEST_F(ApiClientTest, AnUploadedBodyWaitsForItsAnswerUnderTheReceiveLimit) {
  // The answer comes well after the send limit, so only a watch that moved on to the
  // receive limit once the body was out lets it through.
  _api.addFault("POST", "/api/tenant/probe", Fault::delay(3000));
  _client->setLimits({20000, 1000, 20000});
  RequestOptions json;
  json.method = QStringLiteral("POST");
  // A 2 MiB JSON body, then a 2 MiB multipart file: both must finish sending and then wait past
  // the 1000 ms send limit for an answer delayed by 3 s.
  json.data = Json{{"text", std::string(2 * 1024 * 1024, 'x')}};
  EXPECT_EQ(
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/probe"), json)).status,
      200);

  RequestOptions form;
  form.method = QStringLiteral("POST");
  form.form = MultipartForm();
  form.form->fileBytes = QByteArray(2 * 1024 * 1024, 'y');
  form.form->fileName = QStringLiteral("a.png");
  form.form->fields = {{QStringLiteral("collection"), QStringLiteral("menu-items")}};
  EXPECT_EQ(
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/probe"), form)).status,
      200);
}

TEST_F(ApiClientTest, CancelKeepsItsReasonAndIsNoNetworkFailure) {
  _api.addFault("GET", "/api/tenant/held", Fault::hang());
  CancelToken token;
  RequestOptions options;
  options.cancelToken = token;
  // The timer fires while the held request waits. The lambda holds a copy of token, and the
  // original reports the cancel afterwards, so copies share one cancellation.
  QTimer::singleShot(50, [token] {
    token.cancel(QStringLiteral("printers changed"));
    token.cancel(QStringLiteral("stopped")); // the first reason stays
  });
  const ApiFailure failure =
      failureOf(_client->request(QStringLiteral("/api/tenant/held"), options));
  EXPECT_TRUE(failure.isCancelled());
  // A cancel has no status and is not counted as a network failure.
  EXPECT_FALSE(failure.isNetwork());
  EXPECT_FALSE(failure.statusCode().has_value());
  EXPECT_TRUE(token.isCancelled());
  EXPECT_EQ(token.reason(), "printers changed");

  // A handle cancelled before the call sends nothing.
  _api.clearRequests();
  const ApiFailure early =
      failureOf(_client->request(QStringLiteral("/api/tenant/probe"), options));
  EXPECT_TRUE(early.isCancelled());
  EXPECT_TRUE(_api.requests().empty());
}

TEST_F(ApiClientTest, MultipartFormCarriesTheFileAndTheFields) {
  // The CapturePeer is used here because only the raw bytes show the multipart framing.
  CapturePeer peer;
  ApiClient client(*_sessions, peer.origin());
  signIn(R"({"role":"manager","token":"tok-1","tenantId":"demo"})");
  // The explicit size of 16 keeps the embedded zero byte and the bytes after it; without the size
  // the array would stop at the zero.
  const QByteArray bytes("\x89PNG\r\n\x1a\n\0\x01"
                         "binary",
                         16);
  RequestOptions options;
  options.method = QStringLiteral("POST");
  options.form = MultipartForm();
  options.form->fileBytes = bytes;
  options.form->fileName = QStringLiteral("মেনু \"1\".png");
  options.form->contentType = QStringLiteral("image/png");
  options.form->fields = {{QStringLiteral("collection"), QStringLiteral("menu-items")}};
  EXPECT_EQ(
      kordal::testing::runSync(client.requestJson(QStringLiteral("/api/tenant/media"), options)),
      Json::object());

  const QByteArray wire = peer.received();
  const qsizetype headerEnd = wire.indexOf("\r\n\r\n");
  ASSERT_GT(headerEnd, 0);
  // Lower-cased, so the checks do not depend on the case of header names.
  const QByteArray head = wire.left(headerEnd).toLower();
  EXPECT_TRUE(head.startsWith("post /api/tenant/media http/1.1"));
  EXPECT_TRUE(head.contains("content-type: multipart/form-data; boundary="));
  EXPECT_TRUE(head.contains("authorization: bearer tok-1"));
  EXPECT_TRUE(head.contains("x-tenant-id: demo"));
  const QByteArray body = wire.mid(headerEnd + 4);
  // Quotes in the file name go out as %22, while the non-ASCII characters stay as raw UTF-8.
  const QByteArray filePart = "Content-Disposition: form-data; name=\"file\"; filename=\"" +
                              QStringLiteral("মেনু %221%22.png").toUtf8() + "\"";
  EXPECT_TRUE(body.contains(filePart)) << body.left(300).toStdString();
  EXPECT_TRUE(body.contains(QByteArray("Content-Type: image/png\r\n\r\n" + bytes + "\r\n")));
  EXPECT_TRUE(
      body.contains("Content-Disposition: form-data; name=\"collection\"\r\n\r\nmenu-items\r\n"));
  // The file part comes before the text fields.
  EXPECT_LT(body.indexOf("name=\"file\""), body.indexOf("name=\"collection\""));
}

TEST(ApiContentType, FromTheFileNamesExtension) {
  // The extension is matched without regard to case, and a name with no extension or an unknown
  // one gets application/octet-stream.
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.JPG")), "image/jpeg");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.jpeg")), "image/jpeg");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.png")), "image/png");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.webp")), "image/webp");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.gif")), "image/gif");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.bmp")), "image/bmp");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("receipt")), "application/octet-stream");
  EXPECT_EQ(contentTypeForFileName(QStringLiteral("a.zzqq")), "application/octet-stream");
}

TEST(ApiMediaUrl, ResolvesAgainstTheOrigin) {
  const QString origin = QStringLiteral("https://api.example.test//");
  struct Case {
    Json value;
    std::optional<QString> expected;
  };
  // Relative values go under /storage on the origin, with repeated slashes collapsed and an
  // existing storage/ prefix not doubled. http and https URLs are trimmed and kept as given, in
  // any letter case. data: and blob: pass through only in lower case. Blank strings and null give
  // nothing, and a number is used as text.
  const Case cases[] = {
      {Json("uploads/a.png"), QStringLiteral("https://api.example.test/storage/uploads/a.png")},
      {Json("//a.png"), QStringLiteral("https://api.example.test/storage/a.png")},
      {Json("/storage/x/b.jpg"), QStringLiteral("https://api.example.test/storage/x/b.jpg")},
      {Json("storage/x/b.jpg"), QStringLiteral("https://api.example.test/storage/x/b.jpg")},
      {Json("  HTTPS://cdn.test/a.png "), QStringLiteral("HTTPS://cdn.test/a.png")},
      {Json("http://cdn.test/a.png"), QStringLiteral("http://cdn.test/a.png")},
      {Json("data:image/png;base64,AAA"), QStringLiteral("data:image/png;base64,AAA")},
      {Json("blob:abc"), QStringLiteral("blob:abc")},
      {Json("Data:x"), QStringLiteral("https://api.example.test/storage/Data:x")},
      {Json("   "), std::nullopt},
      {Json(nullptr), std::nullopt},
      {Json(42), QStringLiteral("https://api.example.test/storage/42")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(resolveMediaUrl(c.value, origin), c.expected) << c.value.dump();
  }
}

// ---- answers that are not the API's, deadlines, a refused token

namespace {

// An HTML page served with status 200, the kind a network portal sends.
const std::string kLoginPage = "<html><body><h1>Log in to the Wi-Fi</h1></body></html>";

// Same as failureOf, for calls made through requestJson.
ApiFailure jsonFailureOf(QCoro::Task<Json> task) {
  try {
    kordal::testing::runSync(std::move(task));
  } catch (const ApiFailure &failure) {
    return failure;
  }
  ADD_FAILURE() << "the request did not fail";
  return ApiFailure(QStringLiteral("no failure"));
}

// A small JSON body under the given method, so the call counts as a write.
RequestOptions write(const char *method = "POST") {
  RequestOptions options;
  options.method = QString::fromLatin1(method);
  options.data = Json{{"amount", 10}};
  return options;
}

} // namespace

// A write's 2xx counts only as JSON from the API: a portal's page, an empty body, `true` or a
// redirect to a login page fail, and the redirect is not followed.
TEST_F(ApiClientTest, AWritesAnswerThatIsNotTheApisFails) {
  // The redirect target. A recorded GET here would mean the client followed the redirect, which
  // the check at the end of each case rules out.
  _api.route("GET", "/wifi-login", [](const RecordedRequest &, Json &) {
    return Reply{200, kLoginPage, "text/html", {}};
  });
  struct Case {
    const char *name;
    Fault fault;
    int status;
  };
  // Each case keeps the status it came with, 302 included. The fault is set for every method, and
  // both POST and PUT are tried.
  const Case cases[] = {
      {"portal page", Fault::answerAs(200, kLoginPage, "text/html"), 200},
      {"empty JSON body", Fault::answerAs(200, "", "application/json"), 200},
      {"true", Fault::answerAs(200, "true", "application/json"), 200},
      {"a JSON text", Fault::answerAs(201, "\"saved\"", "application/json"), 201},
      {"redirect to a login page", Fault::redirect("/wifi-login"), 302},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    _api.clearFaults();
    _api.clearRequests();
    _api.addFault("*", "/api/tenant/probe", c.fault);
    for (const char *method : {"POST", "PUT"}) {
      const ApiFailure failure =
          jsonFailureOf(_client->requestJson(QStringLiteral("/api/tenant/probe"), write(method)));
      EXPECT_EQ(failure.message(), "The answer did not come from the restaurant's server");
      EXPECT_EQ(failure.cause(), ApiFailureCause::notApiAnswer);
      EXPECT_EQ(failure.statusCode(), c.status);
      EXPECT_FALSE(failure.isNetwork());
    }
    EXPECT_TRUE(_api.requestsTo("GET", "/wifi-login").empty()) << "the redirect was followed";
  }
}

TEST_F(ApiClientTest, AWritesOwnAnswersStillCount) {
  _api.route("DELETE", "/api/tenant/probe", [](const RecordedRequest &, Json &) {
    return Reply{204, "", "", {}};
  });
  _api.route("POST", "/api/tenant/rows", [](const RecordedRequest &, Json &) {
    return Reply::json(Json::array({Json{{"id", 1}}}));
  });
  // The route's own object comes back as it is. A 204 with no body reads as an empty object, and a
  // list from a write is accepted but, not being an object, also becomes empty.
  EXPECT_EQ(kordal::testing::runSync(
                _client->requestJson(QStringLiteral("/api/tenant/probe"), write("POST"))),
            Json({{"path", "/api/tenant/probe"}}));
  RequestOptions remove;
  remove.method = QStringLiteral("DELETE");
  EXPECT_EQ(kordal::testing::runSync(
                _client->requestJson(QStringLiteral("/api/tenant/probe"), std::move(remove))),
            Json::object());
  EXPECT_EQ(kordal::testing::runSync(
                _client->requestJson(QStringLiteral("/api/tenant/rows"), write("POST"))),
            Json::object());
  // A read of a text page is no write: it still reads as an empty object.
  EXPECT_EQ(kordal::testing::runSync(_client->requestJson(QStringLiteral("/api/tenant/text"))),
            Json::object());
}

TEST(ApiAnswer, OfAWrite) {
  struct Case {
    const char *name;
    int status;
    Json body;
    bool allowsNoContent;
    bool expected;
  };
  // Objects and lists count as API answers, while strings, true and null do not. A 204 counts only
  // where no content is allowed and its body is null or an empty string.
  const Case cases[] = {
      {"object", 200, Json{{"id", 3}}, false, true},
      {"list", 201, Json::array({1}), false, true},
      {"text page", 200, Json("<html></html>"), false, false},
      {"true", 200, Json(true), false, false},
      {"empty JSON", 200, Json(), false, false},
      {"no content where allowed", 204, Json(), true, true},
      {"no content, no type", 204, Json(""), true, true},
      {"no content where not", 204, Json(), false, false},
      {"no content with a body", 204, Json("x"), true, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(isApiAnswer(ApiResponse{c.status, c.body}, c.allowsNoContent), c.expected) << c.name;
}

// Bytes that keep trickling restart the receive limit, never the request's deadline.
TEST_F(ApiClientTest, ATricklingAnswerEndsAtTheDeadline) {
  // The receive limit (5 s) keeps restarting while bytes trickle in, so only the 1000 ms deadline
  // can end the call. The single recorded POST shows that no retry was made.
  _api.addFault("POST", "/api/tenant/probe", Fault::trickleAfterApply(200));
  ApiLimits limits{5000, 5000, 5000};
  limits.deadlineMs = 1000;
  _client->setLimits(limits);
  const ApiFailure failure =
      failureOf(_client->request(QStringLiteral("/api/tenant/probe"), write()));
  EXPECT_EQ(failure.message(), "The server took too long to answer");
  EXPECT_EQ(failure.cause(), ApiFailureCause::deadline);
  EXPECT_TRUE(failure.isNetwork());
  EXPECT_FALSE(failure.statusCode().has_value());
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/probe").size(), 1u);
}

// A refused token goes out no more; the next sign-in's token does.
TEST_F(ApiClientTest, ARefusedTokenIsNotSentAgain) {
  signIn(R"({"role":"manager","token":"revoked","tenantId":"demo"})");
  // The refused token never leaves the client: the failure carries a 401 with no request made.
  _client->refuseToken(QStringLiteral("revoked"));
  const ApiFailure failure = failureOf(_client->request(QStringLiteral("/api/tenant/probe")));
  EXPECT_EQ(failure.cause(), ApiFailureCause::refusedToken);
  EXPECT_EQ(failure.statusCode(), 401);
  EXPECT_TRUE(_api.requests().empty());
  // Sign-in calls carry no token and still go out.
  RequestOptions open;
  open.authenticated = false;
  kordal::testing::runSync(_client->request(QStringLiteral("/api/auth/probe"), open));
  EXPECT_EQ(_api.requests().size(), 1u);

  signIn(R"({"role":"manager","token":"fresh","tenantId":"demo"})");
  kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/probe")));
  EXPECT_EQ(_api.requests().back().header("authorization"), "Bearer fresh");
}
