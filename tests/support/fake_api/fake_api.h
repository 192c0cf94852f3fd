#pragma once
// An in-process stand-in for the restaurant's tenant API, for tests and local trials.
// Serves HTTP on 127.0.0.1 with a random port from an in-memory store seeded with a small
// demo restaurant, records every request, and can be told to misbehave per path.
//
// Order of work for each request: record it; the newest matching fault decides (Delay waits,
// Status answers, Drop and Hang close without an answer); then a request carrying
// "x-idempotency-key" that was answered with 2xx before (same method, path and key) gets the
// first answer again without running the route; otherwise the route runs. DropAfterApply
// runs (and remembers) the route, then closes without an answer; AnswerAfterApply runs (and
// remembers) it, then answers the fault's status and body instead of the route's answer.
//
// Dropping closes the connection before any byte of an answer: clients see a closed
// connection, never a status. QNetworkAccessManager silently resends a request once when its
// connection closes without an answer (a fresh manager does; later drops on the same one may
// not), so a Drop with `times` 1 may never reach such a client: use -1 there, and expect one
// or two recorded attempts per call.

#include "core/json.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kordal::fake {

// One part of a multipart/form-data body.
struct FormPart {
  std::string name;
  std::string fileName; // empty for a plain field
  std::string contentType;
  std::string content;
};

struct RecordedRequest {
  std::string method;                              // "GET", "POST", ...
  std::string path;                                // without the query
  std::string query;                               // raw query text, without "?"
  std::multimap<std::string, std::string> headers; // names lower-cased
  std::string body;
  std::vector<FormPart> formParts; // of a multipart/form-data body (which is not kept in body)
  std::map<std::string, std::string> params; // "{name}" segments of the matched route

  // First value of a header (name in any case); empty when absent.
  std::string header(const std::string &name) const;
  bool hasHeader(const std::string &name) const;
  Json json() const; // body decoded; null when not JSON
  // First value of a query parameter, percent-decoded; empty when absent.
  std::string queryValue(const std::string &name) const;
  bool hasQuery(const std::string &name) const;
  std::string param(const std::string &name) const;
};

// What a route answers.
struct Reply {
  int status = 200;
  std::string body; // usually JSON text
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers; // extra answer headers (Location)
  static Reply json(const Json &value, int status = 200);
  static Reply error(int status, const std::string &message); // {"message": ...}
};

// A scripted misbehaviour for requests whose method and path match.
struct Fault {
  enum class Kind {
    Delay,             // wait delayMs, then answer normally (a long poll that answers late)
    Status,            // answer status/body without running the route (after delayMs)
    Drop,              // close the connection without an answer, route not run
    DropAfterApply,    // run the route (the change is applied), then close without an answer
    Hang,              // hold the connection for delayMs (0: until stop), then close; no answer
    AnswerAfterApply,  // run the route (the change is applied), then answer status/body
    Redirect,          // answer 302 to the path in body (a portal's login page), route not run
    TrickleAfterApply, // run the route, then send its answer one byte every delayMs
  };
  Kind kind = Kind::Status;
  int delayMs = 0; // Hang with 0 or less: until the server stops
  int status = 500;
  std::string body;        // Status: sent as JSON when it parses, else as text
  std::string contentType; // sent instead of the guess above when not empty
  int times = -1;          // how many requests it hits; -1 for every one

  static Fault delay(int ms, int times = -1);
  static Fault answer(int status, std::string body = {}, int times = -1);
  // Any status (a 200 login page of a Wi-Fi portal, a cut-off JSON body) with its content type.
  static Fault answerAs(int status, std::string body, std::string contentType, int times = -1);
  // The route runs and its change stays; the client gets this answer instead of the route's.
  static Fault answerAfterApply(int status, std::string body = {}, std::string contentType = {},
                                int times = -1);
  static Fault drop(int times = -1);
  static Fault dropAfterApply(int times = -1);
  static Fault hang(int ms = 0, int times = -1);
  // A same-origin redirect to `path`, as a Wi-Fi portal sends before its login page.
  static Fault redirect(std::string path, int times = -1);
  // The route runs; its answer then goes out one byte every msPerByte.
  static Fault trickleAfterApply(int msPerByte, int times = -1);
};

// The demo restaurant's names, for tests.
inline constexpr const char *kDemoTenantId = "demo-restaurant";
inline constexpr const char *kOtherTenantId = "padma-grill";
inline constexpr const char *kDemoPassword = "password";
inline constexpr const char *kAdminEmail = "admin@demo.test";     // type "admin", demo restaurant
inline constexpr const char *kCashierEmail = "cashier@demo.test"; // type "cashier", permission list
inline constexpr const char *kManagerEmail = "manager@demo.test"; // in both restaurants
inline constexpr const char *kRiderEmail = "rider@demo.test";     // type "rider"
inline constexpr const char *kSecondRiderEmail = "rider2@demo.test"; // type "rider"

class FakeApi {
public:
  using Handler = std::function<Reply(const RecordedRequest &request, Json &store)>;

  // Seeded with demoData() unless a store is given; the default routes are installed either way.
  FakeApi();
  explicit FakeApi(Json store);
  ~FakeApi();
  FakeApi(const FakeApi &) = delete;
  FakeApi &operator=(const FakeApi &) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot listen. Returns once
  // it accepts connections. stop() ends held requests at once, closes open connections and
  // joins; the instance can be started again.
  bool start(int port = 0);
  void stop();
  bool running() const;
  int port() const;
  QString origin() const; // "http://127.0.0.1:<port>"

  // Routes: pattern is a path where "{id}" matches one segment (digits or text) and a
  // trailing "*" matches the rest. Later routes with the same method and pattern replace earlier
  // ones; of different patterns that match, the latest added wins. Handlers run with the store
  // locked: they must not call back into this object.
  void route(const std::string &method, const std::string &pattern, Handler handler);
  // As route(), but the request must carry a known bearer token ("authorization: Bearer ...")
  // else 401 {"message":"Unauthenticated."}, and "x-tenant-id" must name the token's
  // restaurant, which must be the store's, else 403.
  void tenantRoute(const std::string &method, const std::string &pattern, Handler handler);

  // A long poll: while `hold` gives a time above 0 for the request, the request is held with
  // the store unlocked; `hold` is asked again whenever the store changes. The request is
  // answered by `handler` once `hold` gives 0 or the first time it gave has passed; it is
  // closed unanswered when the client goes or the server stops. Same matching as route().
  using HoldFor = std::function<int(const RecordedRequest &request, const Json &store)>;
  void longPollRoute(const std::string &method, const std::string &pattern, HoldFor hold,
                     Handler handler);

  // Faults: the method may be "*"; the pattern as for routes. Checked before the routes,
  // newest first.
  void addFault(const std::string &method, const std::string &pattern, Fault fault);
  void clearFaults();

  // Answers are sent uncompressed unless this is turned on: compressing every answer (brotli,
  // gzip, as the client accepts) costs the server far more than the client's own work.
  void setCompressedAnswers(bool on);

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string &method, const std::string &path) const;
  void clearRequests();
  // Blocks until at least `count` requests were recorded since the last clearRequests(), or
  // timeoutMs passed. For tests whose client runs on another thread.
  bool waitForRequests(std::size_t count, int timeoutMs) const;

  // The store, read or changed under the lock.
  void withStore(const std::function<void(Json &)> &fn);
  Json storeCopy() const;

  // Signs a user in as the login route does (e-mail or phone; the tenant may be empty for a
  // user of one restaurant) and gives the session answer with a fresh token, or null when the
  // user or the restaurant is unknown.
  Json sessionFor(const std::string &identifier, const std::string &tenantId = {});

  // The demo restaurant: tenant, users, branches, menu with variations and add-ons, tables,
  // customers, payment methods, orders.
  static Json demoData();
  // Adds delivery orders in every delivery state, one state the app does not know and one
  // waiting for a rider (the standalone server and the pictures; the plain demo leaves them out,
  // so tests that count its orders keep their counts).
  static void addDemoDeliveries(Json &store);

private:
  void installDefaultRoutes();
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Helpers for route handlers.
// The user whose bearer token the request carries (with its "tenantId"); null when none.
Json signedInUser(const RecordedRequest &request, const Json &store);
// The 401 or 403 answer for a request that may not use the store's restaurant; none when it may.
std::optional<Reply> tenantRefusal(const RecordedRequest &request, const Json &store);
// Current UTC time as the API writes it: "2025-06-01T13:05:00.000000Z".
std::string apiTimestamp();
// {"data": rows} with perPage/page of the query applied (perPage defaults to `defaultPerPage`).
Json pagedRows(const RecordedRequest &request, const Json &rows, int defaultPerPage = 15);

} // namespace kordal::fake
