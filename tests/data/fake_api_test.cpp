// The fake tenant API that the network tests talk to: recording, sign-in, idempotency,
// faults and lifecycle, checked with real HTTP clients over loopback.
#include "support/fake_api/fake_api.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>
#include <cctype>
#include <thread>

namespace {

using kordal::Json;
using kordal::fake::FakeApi;
using kordal::fake::Fault;
using kordal::fake::RecordedRequest;
using kordal::fake::Reply;
namespace fk = kordal::fake;

// Returns a null Json for an empty or unparsable body instead of throwing, so assertions on its
// fields fail cleanly.
Json parsed(const std::string &text) {
  Json value = Json::parse(text, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

// Builds one order with two of the given dish; a non-null variation is sent as its id. Defaults to
// dish 104, which the idempotency test later reads back by name.
std::string orderBody(int menuItemId = 104, Json variation = nullptr) {
  return Json{{"items", Json::array({{{"menuItemId", menuItemId},
                                      {"menuVariationId", variation},
                                      {"quantity", 2},
                                      {"notes", nullptr},
                                      {"addons", Json::array()}}})},
              {"orderType", "takeaway"},
              {"paymentStatus", "unpaid"},
              {"status", "confirmed"}}
      .dump();
}

// Each test starts its own FakeApi, so the request log, faults, routes and store begin fresh and
// are torn down with the fixture.
class FakeApiTest : public ::testing::Test {
protected:
  // The admin token is fetched once here; tests that need another account or tenant open their own
  // session.
  void SetUp() override {
    ASSERT_TRUE(_api.start());
    const Json session = _api.sessionFor(fk::kAdminEmail);
    ASSERT_TRUE(session.is_object());
    _token = session["token"].get<std::string>();
  }

  // A ten-second read timeout bounds each test that forgets to answer; tests that want a held
  // request to end sooner build their own client.
  httplib::Client client() const {
    httplib::Client c(_api.origin().toStdString());
    c.set_read_timeout(10, 0);
    return c;
  }

  // Adds the idempotency header only for a non-empty key, so calls without a key are never
  // deduplicated.
  httplib::Headers tenantHeaders(const std::string &key = {}) const {
    httplib::Headers headers{{"Authorization", "Bearer " + _token},
                             {"X-Tenant-Id", fk::kDemoTenantId}};
    if (!key.empty()) headers.emplace("X-Idempotency-Key", key);
    return headers;
  }

  // Counts orders in a copy of the store, so create and replay checks do not depend on the API's
  // own answers.
  std::size_t orderCount() const { return _api.storeCopy()["orders"].size(); }

  FakeApi _api;
  std::string _token;
};

// Two requests, one routed and one unknown, must both be logged; the 404 shows that unmatched
// paths are recorded too.
TEST_F(FakeApiTest, RecordsEveryRequestAsSent) {
  auto c = client();
  httplib::Headers headers = tenantHeaders("Key-1");
  // Two values of one header test that the log keeps repeated headers rather than only the last
  // one.
  headers.emplace("X-Custom", "first");
  headers.emplace("X-Custom", "second");
  const std::string body = orderBody();
  auto res =
      c.Post("/api/tenant/orders?source=pos&note=a%20b%2Bc", headers, body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 201);
  res = c.Get("/nowhere");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);

  const std::vector<RecordedRequest> log = _api.requests();
  ASSERT_EQ(log.size(), 2u);
  const RecordedRequest &post = log[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, "/api/tenant/orders");
  // The raw query keeps its percent-escapes, while queryValue decodes them ("a%20b%2Bc" becomes "a
  // b+c"); hasQuery matches whole names, so "sourc" is not found.
  EXPECT_EQ(post.query, "source=pos&note=a%20b%2Bc");
  EXPECT_EQ(post.queryValue("note"), "a b+c");
  EXPECT_TRUE(post.hasQuery("source"));
  EXPECT_FALSE(post.hasQuery("sourc"));
  EXPECT_EQ(post.body, body);
  EXPECT_EQ(post.json()["orderType"], "takeaway");
  // Header lookup ignores case: the names are stored lower-cased, as the loop below checks.
  EXPECT_EQ(post.header("X-IDEMPOTENCY-KEY"), "Key-1");
  EXPECT_EQ(post.header("authorization"), "Bearer " + _token);
  EXPECT_EQ(post.headers.count("x-custom"), 2u);
  EXPECT_EQ(post.header("x-custom"), "first");
  // Only headers the client sent are logged: no "remote" entry and no "local_port", which the
  // server adds to its own request.
  for (const auto &[name, value] : post.headers) {
    EXPECT_EQ(name, QString::fromStdString(name).toLower().toStdString()) << name;
    EXPECT_EQ(name.find("remote"), std::string::npos) << "server-side pseudo header " << name;
  }
  EXPECT_FALSE(post.hasHeader("local_port"));
  // A request with no body gives a null json() instead of throwing.
  EXPECT_TRUE(RecordedRequest{}.json().is_null());

  EXPECT_EQ(_api.requestsTo("GET", "/nowhere").size(), 1u);
  // Clearing the log empties it, so later requests counted by requests() start from zero.
  _api.clearRequests();
  EXPECT_TRUE(_api.requests().empty());
}

TEST_F(FakeApiTest, AnswersAreCompressedOnlyWhenTurnedOn) {
  auto c = client();
  // Turning off decompression keeps the raw Content-Encoding header and body, so the test can tell
  // compressed answers from plain ones.
  c.set_decompress(false);
  httplib::Headers headers = tenantHeaders();
  headers.emplace("Accept-Encoding", "gzip");
  const struct {
    bool on;
    const char *encoding;
  } cases[] = {{false, ""}, {true, "gzip"}, {false, ""}};
  for (const auto &c2 : cases) {
    SCOPED_TRACE(c2.on ? "on" : "off");
    _api.setCompressedAnswers(c2.on);
    auto res = c.Get("/api/tenant/customers", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c2.encoding);
    // A gzip body is not JSON, so the data array is checked only when compression is off.
    if (!c2.on) EXPECT_TRUE(Json::parse(res->body)["data"].is_array());
  }
  // The request is recorded as the client sent it.
  EXPECT_EQ(_api.requests().back().header("accept-encoding"), "gzip");
}

TEST_F(FakeApiTest, TenantRoutesCheckTokenAndRestaurant) {
  // A manager session signed into the other tenant is used to check that a valid token for one
  // restaurant is refused for another.
  const Json manager = _api.sessionFor(fk::kManagerEmail, fk::kOtherTenantId);
  ASSERT_TRUE(manager.is_object());
  const std::string other = manager["token"].get<std::string>();
  struct Case {
    const char *name;
    httplib::Headers headers;
    int status;
  };
  // Token problems give 401 and restaurant problems give 403: a missing header, an unknown token
  // or one without the "Bearer " prefix is unauthenticated, while a missing or foreign tenant id
  // is forbidden.
  const Case cases[] = {
      {"no token", {{"X-Tenant-Id", fk::kDemoTenantId}}, 401},
      {"unknown token",
       {{"Authorization", "Bearer fake-nope"}, {"X-Tenant-Id", fk::kDemoTenantId}},
       401},
      {"not a bearer", {{"Authorization", _token}, {"X-Tenant-Id", fk::kDemoTenantId}}, 401},
      {"no restaurant", {{"Authorization", "Bearer " + _token}}, 403},
      {"another restaurant",
       {{"Authorization", "Bearer " + _token}, {"X-Tenant-Id", fk::kOtherTenantId}},
       403},
      {"signed into the other restaurant",
       {{"Authorization", "Bearer " + other}, {"X-Tenant-Id", fk::kDemoTenantId}},
       403},
      {"signed in", tenantHeaders(), 200},
  };
  auto c = client();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    auto res = c.Get("/api/tenant/orders", k.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, k.status);
    if (k.status == 401) {
      // A 401 body is exactly this one-field message; a 403 needs only some message string.
      EXPECT_EQ(parsed(res->body), (Json{{"message", "Unauthenticated."}}));
    } else if (k.status == 403) {
      EXPECT_TRUE(parsed(res->body)["message"].is_string());
    }
  }
}

TEST_F(FakeApiTest, SignInAnswers) {
  // Returns status 0 and a null body when the request gets no answer.
  auto login = [this](const Json &body) {
    auto res = client().Post("/api/auth/login", body.dump(), "application/json");
    return res ? std::make_pair(res->status, parsed(res->body)) : std::make_pair(0, Json());
  };
  auto body = [](const std::string &identifier, const std::string &password,
                 const std::string &tenant = "") {
    return Json{{"role", "tenant"},
                {"identifier", identifier},
                {"password", password},
                {"tenantId", tenant}};
  };

  auto [status, admin] = login(body(fk::kAdminEmail, fk::kDemoPassword));
  ASSERT_EQ(status, 200);
  std::vector<std::string> keys;
  // Compares key names in the order the answer lists them, so a reordered or extra field fails the
  // test.
  for (const auto &item : admin.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"role", "token", "tenantId", "userType", "permissions",
                                            "user", "demo"}));
  EXPECT_EQ(admin["tenantId"], fk::kDemoTenantId);
  EXPECT_EQ(admin["userType"], "admin");
  EXPECT_EQ(admin["user"]["email"], fk::kAdminEmail);
  EXPECT_EQ(admin["demo"], false);
  // The user object sent back never includes the password.
  EXPECT_FALSE(admin["user"].contains("password"));
  const std::string token = admin["token"].get<std::string>();
  // The token from a real sign-in opens tenant routes just like one from sessionFor.
  auto orders = client().Get("/api/tenant/orders", {{"Authorization", "Bearer " + token},
                                                    {"X-Tenant-Id", fk::kDemoTenantId}});
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->status, 200);

  // The cashier by phone number, with the restaurant named by its subdomain.
  auto [cashierStatus, cashier] = login(body("01711000002", fk::kDemoPassword, "shapla-kitchen"));
  ASSERT_EQ(cashierStatus, 200);
  EXPECT_EQ(cashier["userType"], "cashier");
  EXPECT_NE(
      std::find(cashier["permissions"].begin(), cashier["permissions"].end(), "orders.create"),
      cashier["permissions"].end());

  // An account in two restaurants is asked to choose, then signs into the chosen one.
  auto [choiceStatus, choice] = login(body(fk::kManagerEmail, fk::kDemoPassword));
  ASSERT_EQ(choiceStatus, 200);
  EXPECT_EQ(choice["needsRestaurantChoice"], true);
  ASSERT_EQ(choice["restaurants"].size(), 2u);
  EXPECT_EQ(choice["restaurants"][1]["tenantId"], fk::kOtherTenantId);
  EXPECT_FALSE(choice.contains("token"));
  auto [chosenStatus, chosen] =
      login(body(fk::kManagerEmail, fk::kDemoPassword, fk::kOtherTenantId));
  ASSERT_EQ(chosenStatus, 200);
  EXPECT_EQ(chosen["tenantId"], fk::kOtherTenantId);

  struct Refusal {
    const char *name;
    Json body;
  };
  // Each of these gives 422 with a message: a password differing only in case, an unknown account,
  // a tenant the account does not belong to, and a sign-in with an empty password.
  const Refusal refusals[] = {
      {"wrong password", body(fk::kAdminEmail, "Password")},
      {"unknown account", body("nobody@demo.test", fk::kDemoPassword)},
      {"restaurant of someone else", body(fk::kAdminEmail, fk::kDemoPassword, fk::kOtherTenantId)},
      {"the demo account has no password", body("demo@demo.test", "")},
  };
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.name);
    auto [refusedStatus, refused] = login(r.body);
    EXPECT_EQ(refusedStatus, 422);
    EXPECT_TRUE(refused["message"].is_string());
  }
  // A wrong password's body is exactly this message and nothing more.
  EXPECT_EQ(login(body(fk::kAdminEmail, "nope")).second,
            (Json{{"message", "Invalid credentials."}}));

  // Demo sign-in takes no credentials and lands in the demo tenant with the demo flag set.
  auto demo = client().Post("/api/auth/demo-login", "", "application/json");
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->status, 200);
  EXPECT_EQ(parsed(demo->body)["demo"], true);
  EXPECT_EQ(parsed(demo->body)["tenantId"], fk::kDemoTenantId);
}

TEST_F(FakeApiTest, SameIdempotencyKeyCreatesOneOrder) {
  const std::size_t before = orderCount();
  auto c = client();
  // The repeat with the same key gets a byte-equal answer and creates no second order, yet both
  // requests are logged.
  auto first =
      c.Post("/api/tenant/orders", tenantHeaders("key-A"), orderBody(), "application/json");
  auto again =
      c.Post("/api/tenant/orders", tenantHeaders("key-A"), orderBody(), "application/json");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->status, 201);
  EXPECT_EQ(again->status, 201);
  EXPECT_EQ(again->body, first->body);
  EXPECT_EQ(orderCount(), before + 1);
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 2u);

  // The same key on another path is another request.
  auto paid = c.Post("/api/tenant/orders/1004/pay", tenantHeaders("key-A"),
                     R"({"amount": 10, "paymentMethodId": 1, "note": null})", "application/json");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->status, 200);

  // Racing duplicates are applied once.
  std::vector<std::thread> threads;
  // Each thread writes only its own slot; a failed or non-201 request leaves an empty string,
  // which the check that slot 0 is non-empty rules out.
  std::vector<std::string> bodies(8);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    threads.emplace_back([this, i, &bodies] {
      auto res = client().Post("/api/tenant/orders", tenantHeaders("key-B"), orderBody(),
                               "application/json");
      bodies[i] = res && res->status == 201 ? res->body : std::string();
    });
  }
  for (std::thread &t : threads) t.join();
  for (const std::string &b : bodies) EXPECT_EQ(b, bodies[0]);
  EXPECT_FALSE(bodies[0].empty());
  // Eight racing requests with "key-B" add one order, for two in all since the first create.
  EXPECT_EQ(orderCount(), before + 2);
  const long long id = parsed(bodies[0])["id"].get<long long>();
  EXPECT_NE(id, parsed(first->body)["id"].get<long long>());

  // The created order: in the list without items, in full by id.
  auto list = c.Get("/api/tenant/orders?perPage=1", tenantHeaders());
  ASSERT_TRUE(list);
  const Json rows = parsed(list->body)["data"];
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], id);
  EXPECT_FALSE(rows[0].contains("items"));
  auto one = c.Get("/api/tenant/orders/" + std::to_string(id), tenantHeaders());
  ASSERT_TRUE(one);
  EXPECT_EQ(parsed(one->body)["items"][0]["name"], "Chicken Roast");
  // Order numbers are "ORD-" followed by the id.
  EXPECT_EQ(parsed(one->body)["order_number"], "ORD-" + std::to_string(id));
}

TEST_F(FakeApiTest, EachFaultKind) {
  struct Case {
    const char *name;
    Fault fault;
    // Each fault is limited to one use and each case has its own key, so the retry below runs
    // without the fault.
    int status;   // 0: no answer at all
    bool applied; // the route ran
  };
  const Case cases[] = {
      {"delay", Fault::delay(20, 1), 201, true},
      {"status", Fault::answer(503, R"({"message":"Busy"})", 1), 503, false},
      {"drop", Fault::drop(1), 0, false},
      {"drop after apply", Fault::dropAfterApply(1), 0, true},
  };
  // n numbers the keys and gives the count of POSTs expected so far: two per case.
  int n = 0;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const std::string key = "fault-" + std::to_string(++n);
    const std::size_t before = orderCount();
    _api.addFault("POST", "/api/tenant/orders", k.fault);
    auto c = client();
    auto res = c.Post("/api/tenant/orders", tenantHeaders(key), orderBody(), "application/json");
    if (k.status == 0) {
      EXPECT_FALSE(res) << "answered " << (res ? res->status : 0);
      // No answer means httplib reports a transport error instead of a status.
      EXPECT_NE(res.error(), httplib::Error::Success);
    } else {
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, k.status);
    }
    if (k.status == 503) {
      EXPECT_EQ(parsed(res->body)["message"], "Busy");
    }
    // Delay and drop-after-apply run the route; a status answer and a plain drop do not.
    EXPECT_EQ(orderCount(), before + (k.applied ? 1 : 0));

    // The retry with the same key finds one order in every case.
    auto retry = c.Post("/api/tenant/orders", tenantHeaders(key), orderBody(), "application/json");
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->status, 201);
    EXPECT_EQ(orderCount(), before + 1);
    const Json created = _api.storeCopy()["orders"].back();
    EXPECT_EQ(parsed(retry->body)["id"], created["id"]);
    EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 2u * n);
  }
}

TEST_F(FakeApiTest, FaultsMatchByPatternNewestFirstAndCount) {
  // Added first, so it is the last to match: any method, any order id.
  _api.addFault("*", "/api/tenant/orders/{id}/pay", Fault::answer(500));
  // Added second, so it is tried first for POSTs under order 1004, and only once.
  _api.addFault("POST", "/api/tenant/orders/1004/*",
                Fault::answer(409, R"({"message":"Newest"})", 1));
  // Same path pattern as the one above but for GET, so it never matches the POSTs.
  _api.addFault("GET", "/api/tenant/orders/1004/*", Fault::answer(418)); // other method
  const std::string pay = R"({"amount": 10, "paymentMethodId": 1, "note": null})";
  auto c = client();

  auto res = c.Post("/api/tenant/orders/1004/pay", tenantHeaders(), pay, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 409);
  EXPECT_EQ(parsed(res->body)["message"], "Newest");
  // With the count-1 fault used up, the older wildcard fault answers; given no body, its body is
  // empty.
  res = c.Post("/api/tenant/orders/1004/pay", tenantHeaders(), pay, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(res->body, "");
  res = c.Post("/api/tenant/orders/1003/pay", tenantHeaders(), pay, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  res = c.Get("/api/tenant/orders/1004", tenantHeaders());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(parsed(res->body)["paid_amount"], 0.0) << "no payment went through";

  // With the faults gone the payment goes through and is the first to land.
  _api.clearFaults();
  res = c.Post("/api/tenant/orders/1004/pay", tenantHeaders(), pay, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(parsed(res->body)["paid_amount"], 10.0);
}

TEST_F(FakeApiTest, HeldRequestsEndWithoutAnAnswer) {
  _api.addFault("GET", "/api/tenant/held", Fault::hang());
  _api.addFault("GET", "/api/tenant/brief", Fault::hang(30));

  // A held request ends with no answer; its fault takes a number the other does not.
  auto brief = client().Get("/api/tenant/brief");
  EXPECT_FALSE(brief);

  // Requests the client gave up on free their worker: more of them than the server has.
  for (int i = 0; i < 40; ++i) {
    httplib::Client impatient(_api.origin().toStdString());
    impatient.set_read_timeout(0, 20000);
    EXPECT_FALSE(impatient.Get("/api/tenant/held"));
  }
  auto served = client().Get("/api/app/latest?platform=windows");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);

  // stop() ends a request held open for good.
  _api.clearRequests();
  // Starts true, so a false afterwards proves the GET actually failed and not that the thread
  // never ran.
  std::atomic<bool> answered{true};
  std::thread waiting([this, &answered] {
    httplib::Client patient(_api.origin().toStdString());
    patient.set_read_timeout(120, 0);
    answered = static_cast<bool>(patient.Get("/api/tenant/held"));
  });
  // Waiting until the request is logged makes sure stop() is ending a held request and not racing
  // its arrival.
  ASSERT_TRUE(_api.waitForRequests(1, 10000));
  _api.stop();
  waiting.join();
  // The patient client's two-minute timeout would outlast the test, so a quick false shows stop()
  // itself closed the connection.
  EXPECT_FALSE(answered);
  EXPECT_FALSE(_api.running());
}

// The status stays an invalid QVariant when no HTTP answer arrived, which the drop checks rely on.
struct QtAnswer {
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QVariant status;
  QByteArray body;
};

// Sends synchronously by running a local event loop until the reply finishes, with a twenty-second
// transfer timeout so a held request cannot block forever.
QtAnswer qtSend(QNetworkAccessManager &nam, const QByteArray &verb, const QString &url,
                const std::vector<std::pair<QByteArray, QByteArray>> &headers,
                const QByteArray &body = {}) {
  QNetworkRequest request{QUrl(url)};
  request.setTransferTimeout(20000);
  for (const auto &[name, value] : headers) request.setRawHeader(name, value);
  // Content-Type is set only when there is a body, so the bodiless GETs go without one.
  if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  QNetworkReply *reply = nam.sendCustomRequest(request, verb, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Running the loop only if the reply is not yet finished avoids waiting for a finished signal
  // that has already fired.
  if (!reply->isFinished()) loop.exec();
  QtAnswer answer{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute),
                  reply->readAll()};
  // The reply belongs to the manager, so it is released through deleteLater after its data is
  // read.
  reply->deleteLater();
  return answer;
}

// The idempotency key comes last; the test relies on that when it swaps the key through back().
std::vector<std::pair<QByteArray, QByteArray>> qtHeaders(const std::string &token) {
  return {{"Authorization", QByteArray("Bearer ") + token.c_str()},
          {"X-Tenant-Id", fk::kDemoTenantId},
          {"X-Idempotency-Key", "qt-key"}};
}

TEST_F(FakeApiTest, QtClientSeesADropAsNoAnswer) {
  const auto headers = qtHeaders(_token);
  const QString orders = _api.origin() + QStringLiteral("/api/tenant/orders");
  const QByteArray body = QByteArray::fromStdString(orderBody());
  const std::size_t before = orderCount();

  // Qt resends once after the first drop, so one dropped attempt goes unseen; the key of
  // the resent create keeps it to one order.
  {
    QNetworkAccessManager fresh;
    _api.addFault("POST", "/api/tenant/orders", Fault::dropAfterApply(1));
    const QtAnswer resent = qtSend(fresh, "POST", orders, headers, body);
    EXPECT_EQ(resent.status.toInt(), 201);
    const auto posts = _api.requestsTo("POST", "/api/tenant/orders");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].body, posts[0].body);
    EXPECT_EQ(posts[1].header("x-idempotency-key"), "qt-key");
    EXPECT_EQ(orderCount(), before + 1);
  }

  QNetworkAccessManager nam;
  // The first GET succeeds; the drop fault added after it, given no count, applies to every later
  // GET on that path.
  EXPECT_EQ(qtSend(nam, "GET", orders, headers).status.toInt(), 200);
  _api.addFault("GET", "/api/tenant/orders", Fault::drop());
  const QtAnswer dropped = qtSend(nam, "GET", orders, headers);
  EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
  EXPECT_FALSE(dropped.status.isValid());

  // Applied on the server, never answered however often it is sent.
  _api.addFault("POST", "/api/tenant/orders", Fault::dropAfterApply());
  const QByteArray other = QByteArray::fromStdString(orderBody(105));
  auto otherHeaders = headers;
  otherHeaders.back().second = "qt-key-2";
  const QtAnswer lost = qtSend(nam, "POST", orders, otherHeaders, other);
  EXPECT_EQ(lost.error, QNetworkReply::RemoteHostClosedError);
  EXPECT_FALSE(lost.status.isValid());
  // The order was saved despite the error; one more than before.
  EXPECT_EQ(orderCount(), before + 2);
  _api.clearFaults();
  // Once the faults are cleared, the same key returns the saved order instead of making a third.
  const QtAnswer retried = qtSend(nam, "POST", orders, otherHeaders, other);
  EXPECT_EQ(retried.status.toInt(), 201);
  EXPECT_EQ(parsed(retried.body.toStdString())["id"], _api.storeCopy()["orders"].back()["id"]);
  EXPECT_EQ(orderCount(), before + 2);
}

TEST_F(FakeApiTest, RoutesCanBeAddedAndReplaced) {
  // Replaces the built-in single-order route; "{id}" matches a non-numeric id and param() returns
  // it as sent.
  _api.route("GET", "/api/tenant/orders/{id}", [](const RecordedRequest &request, Json &) {
    return Reply::json(Json{{"replaced", request.param("id")}});
  });
  // A tenant route checks the token before the handler runs, and "*" matches several segments
  // ("a/b").
  _api.tenantRoute("GET", "/api/tenant/widgets/*", [](const RecordedRequest &request, Json &store) {
    return Reply::json(Json{{"path", request.path}, {"tenant", store["tenant"]["id"]}});
  });
  // An exception thrown by a handler becomes a 500 whose message includes the exception's text.
  _api.route("GET", "/api/tenant/boom",
             [](const RecordedRequest &, Json &) -> Reply { throw std::runtime_error("kaput"); });
  // Registering a second PUT on the same pattern replaces the first, so the later 204 handler
  // answers and the 422 never does.
  _api.route("PUT", "/api/tenant/widgets/{id}",
             [](const RecordedRequest &, Json &) { return Reply::error(422, "first"); });
  _api.route("PUT", "/api/tenant/widgets/{id}", [](const RecordedRequest &, Json &store) {
    store["widgetSaved"] = true;
    return Reply{204, "", "text/plain"};
  });
  auto c = client();

  // The replaced handler answers even though order ids in the store are numeric.
  auto res = c.Get("/api/tenant/orders/local-1a2b", tenantHeaders());
  ASSERT_TRUE(res);
  EXPECT_EQ(parsed(res->body), (Json{{"replaced", "local-1a2b"}}));
  res = c.Get("/api/tenant/widgets/a/b");
  ASSERT_TRUE(res);
  // Without headers the tenant route refuses with 401.
  EXPECT_EQ(res->status, 401);
  res = c.Get("/api/tenant/widgets/a/b", tenantHeaders());
  ASSERT_TRUE(res);
  EXPECT_EQ(parsed(res->body),
            (Json{{"path", "/api/tenant/widgets/a/b"}, {"tenant", fk::kDemoTenantId}}));
  // Plain routes need no sign-in, and the handler may write to the store.
  res = c.Put("/api/tenant/widgets/7", "{}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  EXPECT_EQ(_api.storeCopy()["widgetSaved"], true);
  res = c.Get("/api/tenant/boom");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_NE(parsed(res->body)["message"].get<std::string>().find("kaput"), std::string::npos);
  // No route matches DELETE on the widget path, so it is 404.
  res = c.Delete("/api/tenant/widgets/7", tenantHeaders());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(FakeApiTest, OrdersArePricedFromTheMenu) {
  const Json store = _api.storeCopy();
  const Json *delivery = nullptr;
  // Order 1003 is found in a copy of the store taken before any request below.
  for (const Json &o : store["orders"]) {
    if (o["id"] == 1003) delivery = &o;
  }
  ASSERT_NE(delivery, nullptr);
  // 2 x 350 with 10 % off the item, 2 x 90, 15 % marketplace, 5 % VAT, 60 delivery; the
  // VAT of 34.425 is stored as 34.4249... and rounds down, as on the till.
  EXPECT_DOUBLE_EQ((*delivery)["subtotal"].get<double>(), 880.0);
  EXPECT_DOUBLE_EQ((*delivery)["scheduled_discount_amount"].get<double>(), 70.0);
  EXPECT_DOUBLE_EQ((*delivery)["marketplace_discount_amount"].get<double>(), 121.5);
  EXPECT_DOUBLE_EQ((*delivery)["tax_amount"].get<double>(), 34.42);
  EXPECT_DOUBLE_EQ((*delivery)["delivery_fee"].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ((*delivery)["total"].get<double>(), 782.92);
  EXPECT_EQ((*delivery)["payment_status"], "partial");

  auto c = client();
  // Paying 282.92 clears the partial order, so that was its due amount; it then has two
  // transactions.
  auto res =
      c.Post("/api/tenant/orders/1003/pay", tenantHeaders(),
             R"({"amount": 282.92, "paymentMethodId": 3, "note": "BKASH"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(parsed(res->body)["payment_status"], "paid");
  EXPECT_EQ(parsed(res->body)["transactions"].size(), 2u);

  struct Refusal {
    const char *name;
    std::string path;
    std::string body;
    int status;
  };
  // Covers unknown dish and variation, empty items, a zero payment, an unknown order, and a
  // non-numeric order path.
  const Refusal refusals[] = {
      {"unknown dish", "/api/tenant/orders", orderBody(999), 422},
      {"unknown variation", "/api/tenant/orders", orderBody(101, 1003), 422},
      {"no items", "/api/tenant/orders", R"({"items": [], "orderType": "takeaway"})", 422},
      {"nothing to pay", "/api/tenant/orders/1004/pay", R"({"amount": 0})", 422},
      {"unknown order", "/api/tenant/orders/999/pay", R"({"amount": 5})", 404},
      {"queued order path", "/api/tenant/orders/local-abc/pay", R"({"amount": 5})", 404},
  };
  const std::size_t before = orderCount();
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.name);
    res = c.Post(r.path, tenantHeaders(), r.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, r.status);
    EXPECT_TRUE(parsed(res->body)["message"].is_string());
  }
  // No refused request created an order.
  EXPECT_EQ(orderCount(), before);

  // A variation sets both the name and the price: 2 × 320 = 640, plus 5 % VAT, is 672.
  res = c.Post("/api/tenant/orders", tenantHeaders(), orderBody(101, 1001), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(parsed(res->body)["items"][0]["name"], "Kacchi Biryani (Half)");
  EXPECT_DOUBLE_EQ(parsed(res->body)["total"].get<double>(), 672.0); // 2 x 320 + 5 %

  // Filters of the order list and the selected branch.
  auto ids = [&c, this](const std::string &query, const char *branch) {
    httplib::Headers headers = tenantHeaders();
    if (branch) headers.emplace("X-Branch-Id", branch);
    auto list = c.Get("/api/tenant/orders" + query, headers);
    EXPECT_TRUE(list && list->status == 200) << query << " " << (list ? list->body : "no answer");
    const Json answer = parsed(list ? list->body : "");
    std::vector<long long> out;
    for (const Json &row : answer["data"]) out.push_back(row["id"].get<long long>());
    return out;
  };
  // 1005 is the order just created; unpaid orders are listed highest id first.
  EXPECT_EQ(ids("?payment_status=unpaid&perPage=100", nullptr),
            (std::vector<long long>{1005, 1004, 1002}));
  // Branch "2" narrows the list to its one order, 1003.
  EXPECT_EQ(ids("?perPage=100", "2"), (std::vector<long long>{1003}));
  // exclude_status takes a comma-separated list and drops every status in it.
  EXPECT_EQ(ids("?exclude_status=pending,confirmed&perPage=100", nullptr),
            (std::vector<long long>{1003, 1001}));
}

TEST_F(FakeApiTest, ServesTheReleaseAndTheOfflineDownloads) {
  auto c = client();
  // The release manifest is served without sign-in, but only for a platform it knows; "macos" is
  // 404.
  auto release = c.Get("/api/app/latest?platform=windows"); // no sign-in needed
  ASSERT_TRUE(release);
  const Json manifest = parsed(release->body);
  for (const char *key : {"version", "downloadUrl", "notes", "mandatory", "sha256", "sizeBytes"})
    EXPECT_TRUE(manifest.contains(key)) << key;
  auto other = c.Get("/api/app/latest?platform=macos");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);

  // Each of these list routes answers a non-empty array under "data".
  const char *lists[] = {
      "/api/tenant/customers",  "/api/tenant/menu-items",       "/api/tenant/inventory-items",
      "/api/tenant/employees",  "/api/tenant/reservations",     "/api/tenant/expenses",
      "/api/tenant/tables",     "/api/tenant/printer-settings", "/api/tenant/branches",
      "/api/tenant/categories", "/api/tenant/notifications"};
  for (const char *path : lists) {
    SCOPED_TRACE(path);
    auto res = c.Get(path, tenantHeaders());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const Json data = parsed(res->body)["data"];
    EXPECT_TRUE(data.is_array() && !data.empty());
  }
  // The marketplaces come as a plain array.
  auto marketplaces = c.Get("/api/tenant/marketplaces", tenantHeaders());
  ASSERT_TRUE(marketplaces);
  EXPECT_EQ(marketplaces->status, 200);
  const Json marketplaceRows = parsed(marketplaces->body);
  EXPECT_TRUE(marketplaceRows.is_array() && !marketplaceRows.empty());
  // The sales report (also the offline download) answers with its totals and daily rows.
  auto sales = c.Get("/api/tenant/reports/sales", tenantHeaders());
  ASSERT_TRUE(sales);
  EXPECT_EQ(sales->status, 200);
  const Json salesBody = parsed(sales->body);
  EXPECT_TRUE(salesBody["totals"].is_object());
  EXPECT_TRUE(salesBody["byDay"].is_array() && !salesBody["byDay"].empty());
  // These two routes must answer a "data" array, though it may be empty.
  for (const char *path : {"/api/tenant/attendance/me", "/api/tenant/rider/orders?scope=active"}) {
    auto res = c.Get(path, tenantHeaders());
    ASSERT_TRUE(res);
    EXPECT_TRUE(parsed(res->body)["data"].is_array()) << path;
  }

  auto menu = c.Get("/api/tenant/pos/menu", tenantHeaders());
  ASSERT_TRUE(menu);
  const Json pos = parsed(menu->body);
  // The point-of-sale menu has ten items, with two variations on the first.
  EXPECT_EQ(pos["items"].size(), 10u);
  EXPECT_EQ(pos["items"][0]["variations"].size(), 2u);
  EXPECT_EQ(pos["autoPrintKitchenIds"], Json::array({1}));
  EXPECT_EQ(pos["vat"]["vatPercentage"], 5);
  auto settings = c.Get("/api/tenant/settings/all", tenantHeaders());
  ASSERT_TRUE(settings);
  EXPECT_EQ(parsed(settings->body)["settings"]["website_name"], "Shapla Kitchen");
  auto dashboard = c.Get("/api/tenant/dashboard", tenantHeaders());
  ASSERT_TRUE(dashboard);
  // The dashboard counts the four demo orders.
  EXPECT_EQ(parsed(dashboard->body)["stats"]["totalOrders"], 4);

  // The rider sees the delivery on its way.
  const Json rider = _api.sessionFor(fk::kRiderEmail);
  auto trips = c.Get("/api/tenant/rider/orders?scope=active",
                     {{"Authorization", "Bearer " + rider["token"].get<std::string>()},
                      {"X-Tenant-Id", fk::kDemoTenantId}});
  ASSERT_TRUE(trips);
  EXPECT_EQ(parsed(trips->body)["data"][0]["id"], 1003);

  // Notification 2 is the second in the store, at index 1.
  auto read =
      c.Post("/api/tenant/notifications/2/read", tenantHeaders("read-2"), "", "application/json");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(_api.storeCopy()["notifications"][1]["isRead"], true);
}

TEST(FakeApiLifecycle, StartsAndStopsManyTimes) {
  // Twenty starts and stops in a row; odd rounds call stop() and even rounds leave it to the
  // destructor, so both paths must free the port.
  for (int i = 0; i < 20; ++i) {
    FakeApi api;
    ASSERT_TRUE(api.start());
    httplib::Client c(api.origin().toStdString());
    c.set_keep_alive(true); // an idle kept-alive connection must not hold up stop()
    auto res = c.Get("/api/app/latest?platform=windows");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    if (i % 2) api.stop(); // else the destructor stops it
  }

  FakeApi api;
  ASSERT_TRUE(api.start());
  // start() with no port picks one and reports it; the origin is always built on 127.0.0.1.
  const int first = api.port();
  EXPECT_GT(first, 0);
  EXPECT_EQ(api.origin(), QStringLiteral("http://127.0.0.1:") + QString::number(first));
  FakeApi taken;
  // A second server cannot bind a port that is still in use.
  EXPECT_FALSE(taken.start(first));
  // Calling stop() twice is harmless.
  api.stop();
  api.stop();
  EXPECT_FALSE(api.running());
  // Once stopped, the port is free to bind again.
  ASSERT_TRUE(api.start(first)); // the same port again
  httplib::Client c(api.origin().toStdString());
  auto res = c.Get("/api/app/latest?platform=windows");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The log holds only the one GET made after the restart.
  EXPECT_EQ(api.requests().size(), 1u);
}

TEST(FakeApiDemo, DemoDataIsSelfConsistent) {
  const Json demo = FakeApi::demoData();
  EXPECT_EQ(demo["tenant"]["id"], fk::kDemoTenantId);
  EXPECT_EQ(demo["orders"].size(), 4u);
  // Each demo order's item totals add up to its subtotal, and paid plus due equals its total,
  // within a tenth of a cent.
  for (const Json &order : demo["orders"]) {
    double items = 0;
    for (const Json &item : order["items"]) items += item["total"].get<double>();
    EXPECT_NEAR(items, order["subtotal"].get<double>(), 0.001) << order["id"];
    EXPECT_NEAR(order["paid_amount"].get<double>() + order["due_amount"].get<double>(),
                order["total"].get<double>(), 0.001)
        << order["id"];
  }
  // Two calls give equal, independent stores.
  EXPECT_EQ(FakeApi::demoData(), demo);
}

TEST_F(FakeApiTest, PaymentMethodsKeepALedgerOfTransfers) {
  auto c = client();
  const httplib::Headers headers = tenantHeaders();
  // Reports a failed or non-200 answer but still returns, giving a null Json for a missing body.
  auto get = [&](const std::string &path) {
    auto res = c.Get(path, headers);
    EXPECT_TRUE(res && res->status == 200) << path;
    return parsed(res ? res->body : "");
  };
  const Json plain = get("/api/tenant/payment-methods");
  ASSERT_TRUE(plain.is_array());
  EXPECT_EQ(plain.size(), 3u);
  // Returns total in, total out and balance for one method, or an empty vector if the id is not
  // listed.
  auto balanceOf = [&](long long id) {
    for (const Json &row : get("/api/tenant/payment-methods/balances"))
      if (row["id"] == id)
        return std::vector<double>{row["totalIn"].get<double>(), row["totalOut"].get<double>(),
                                   row["balance"].get<double>()};
    return std::vector<double>{};
  };
  // Method 1 starts with 1500 in and 400 out, a balance of 1100.
  EXPECT_EQ(balanceOf(1), (std::vector<double>{1500, 400, 1100}));

  // A transfer from a method to itself is refused with 422.
  auto same = c.Post("/api/tenant/payment-methods/transfer", headers,
                     R"({"fromId":1,"toId":1,"amount":5,"fee":0,"note":null})", "application/json");
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 422);
  auto sent =
      c.Post("/api/tenant/payment-methods/transfer", headers,
             R"({"fromId":1,"toId":3,"amount":500,"fee":10,"note":"deposit"})", "application/json");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201);
  // Sending 500 with a 10 fee takes 510 out of method 1 (400 + 510 = 910, balance 590); method 3
  // gets only the 500.
  EXPECT_EQ(balanceOf(1), (std::vector<double>{1500, 910, 590}));
  EXPECT_EQ(balanceOf(3), (std::vector<double>{1750, 0, 1750}));

  // One transfer writes two ledger rows, one per side; filtering by method 1 leaves only its "out"
  // row, which carries the fee and note.
  const Json transfers = get("/api/tenant/payment-transactions?type=transfer");
  ASSERT_EQ(transfers.size(), 2u);
  const Json source = get("/api/tenant/payment-transactions?methodId=1&type=transfer");
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source[0]["direction"], "out");
  EXPECT_EQ(source[0]["fee"], 10.0);
  EXPECT_EQ(source[0]["note"], "deposit");
  EXPECT_EQ(get("/api/tenant/payment-transactions").size(), 5u);

  // A PUT with only isActive changes that field and keeps the rest, so the name is unchanged.
  auto put =
      c.Put("/api/tenant/payment-methods/3", headers, R"({"isActive":false})", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  const Json merged = parsed(put->body);
  EXPECT_EQ(merged["name"], "bKash");
  EXPECT_EQ(merged["isActive"], false);
  auto created = c.Post("/api/tenant/payment-methods", headers,
                        R"({"name":"Nagad","type":"wallet","accountNumber":null,"isActive":true})",
                        "application/json");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 201);
  // The new method takes the next id, 4; deleting it brings the list back to the three it started
  // with.
  EXPECT_EQ(parsed(created->body)["id"], 4);
  auto gone = c.Delete("/api/tenant/payment-methods/4", headers);
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 200);
  EXPECT_EQ(get("/api/tenant/payment-methods").size(), 3u);
}

} // namespace
