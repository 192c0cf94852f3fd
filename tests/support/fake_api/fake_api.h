#pragma once
// An in-process stand-in for the restaurant's tenant API, for tests and local trials.
// Serves HTTP on 127.0.0.1 with a random port from an in-memory store seeded with a small
// demo restaurant, records every request, and can be told to misbehave per path.

#include "core/json.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kordal::fake {

struct RecordedRequest {
  std::string method;                          // "GET", "POST", ...
  std::string path;                            // without the query
  std::string query;                           // raw query text, without "?"
  std::multimap<std::string, std::string> headers; // names lower-cased
  std::string body;

  // First value of a header (name in any case); empty when absent.
  std::string header(const std::string &name) const;
  bool hasHeader(const std::string &name) const;
  Json json() const; // body decoded; null when not JSON
};

// What a route answers.
struct Reply {
  int status = 200;
  std::string body;                            // usually JSON text
  std::string contentType = "application/json";
  static Reply json(const Json &value, int status = 200);
  static Reply error(int status, const std::string &message); // {"message": ...}
};

// A scripted misbehaviour for requests whose method and path match.
struct Fault {
  enum class Kind {
    Delay,          // wait delayMs, then answer normally
    Status,         // answer status/body without running the route
    Drop,           // close the connection without an answer, route not run
    DropAfterApply, // run the route (the change is applied), then close without an answer
    Hang,           // hold the connection open for delayMs (or until the server stops), no answer
  };
  Kind kind = Kind::Status;
  int delayMs = 0;
  int status = 500;
  std::string body;
  int times = -1;                              // how many requests it hits; -1 for every one
};

class FakeApi {
public:
  using Handler = std::function<Reply(const RecordedRequest &request, Json &store)>;

  // Seeded with demoData() unless a store is given.
  FakeApi();
  explicit FakeApi(Json store);
  ~FakeApi();
  FakeApi(const FakeApi &) = delete;
  FakeApi &operator=(const FakeApi &) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot listen.
  bool start(int port = 0);
  void stop();
  int port() const;
  QString origin() const;                      // "http://127.0.0.1:<port>"

  // Routes: pattern is a path where "{id}" matches one segment (digits or text) and a
  // trailing "*" matches the rest. Later routes with the same method and pattern replace earlier
  // ones. Handlers run with the store locked.
  void route(const std::string &method, const std::string &pattern, Handler handler);

  // Faults: the method may be "*"; the pattern as for routes. Checked before the routes,
  // newest first.
  void addFault(const std::string &method, const std::string &pattern, Fault fault);
  void clearFaults();

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string &method, const std::string &path) const;
  void clearRequests();

  // The store, read or changed under the lock.
  void withStore(const std::function<void(Json &)> &fn);
  Json storeCopy() const;

  // The demo restaurant: tenant, users, branches, menu with variations and add-ons, tables,
  // customers, payment methods, orders.
  static Json demoData();

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

} // namespace kordal::fake
