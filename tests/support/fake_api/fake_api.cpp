#include "support/fake_api/fake_api.h"
#include "support/fake_api/fake_api_faults.h"
#include "support/fake_api/fake_api_internal.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

#ifndef _WIN32
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#endif

namespace kordal::fake {

namespace detail {

// Header names are stored lowercased, so lookups through this ignore case.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace detail

using detail::lowered;

namespace {

// -1 marks a non-hex character, which makes percentDecoded keep the '%' as it is.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' becomes a space and "%20" becomes one space byte; a '%' without two hex digits after it is
// copied unchanged.
std::string percentDecoded(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The first value of a query parameter, percent-decoded.
std::optional<std::string> queryParameter(const std::string &query, const std::string &name) {
  std::size_t start = 0;
  while (!query.empty() && start <= query.size()) {
    const std::size_t amp = query.find('&', start);
    const std::string pair =
        query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    const std::size_t eq = pair.find('=');
    if (percentDecoded(pair.substr(0, eq)) == name)
      return eq == std::string::npos ? std::string() : percentDecoded(pair.substr(eq + 1));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return std::nullopt;
}

// "/api/x" gives "", "api", "x"; a trailing slash adds an empty last segment and an empty path
// gives one empty segment.
std::vector<std::string> splitPath(const std::string &path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// "{name}" matches one non-empty segment; a trailing "*" matches the rest of the path.
bool matchPattern(const std::string &pattern, const std::string &path,
                  std::map<std::string, std::string> *params) {
  // "/api/tenant/orders/{id}/pay" against "/api/tenant/orders/41/pay" matches with id = 41; a "*"
  // pattern matches everything without filling params.
  if (pattern == "*") return true;
  std::string fixed = pattern;
  bool rest = false;
  if (!fixed.empty() && fixed.back() == '*') {
    fixed.pop_back();
    rest = true;
  }
  const std::vector<std::string> want = splitPath(fixed);
  const std::vector<std::string> have = splitPath(path);
  std::map<std::string, std::string> found;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string &w = want[i];
    const bool last = i + 1 == want.size();
    if (i >= have.size()) return false;
    const std::string &h = have[i];
    if (rest && last) {
      // The rest of the path must begin with the pattern's last (partial) segment.
      if (h.compare(0, w.size(), w) != 0) return false;
      break;
    }
    // "{}" is shorter than three characters, so it matches only a literal "{}" segment.
    if (w.size() > 2 && w.front() == '{' && w.back() == '}') {
      if (h.empty()) return false;
      found[w.substr(1, w.size() - 2)] = h;
    } else if (w != h) {
      return false;
    }
    // Without a trailing "*" the path must have exactly as many segments as the pattern.
    if (last && have.size() != want.size()) return false;
  }
  if (params) *params = std::move(found);
  return true;
}

// The client never sent these, so they are left out of the recorded headers.
bool isPseudoHeader(const std::string &name) {
  // httplib adds these to the request itself; the client never sent them.
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

// Gives the port in host byte order, or -1 for a family other than IPv4 or IPv6.
int portOf(const sockaddr_storage &addr) {
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in &>(addr).sin_port);
  if (addr.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6 &>(addr).sin6_port);
  return -1;
}

// Calls fn with each socket of an accepted connection on localPort: the one whose peer is on
// peerPort, or all of them when peerPort is -1. Gives the number of sockets found.
template <typename Fn> int forEachConnection(int localPort, int peerPort, Fn fn) {
#ifdef _WIN32
  (void)localPort;
  (void)peerPort;
  (void)fn;
  return 0;
#else
  // Only IPv4 sockets bound to loopback on localPort count; the listening socket has no peer, so
  // getpeername fails for it and it is skipped.
  int count = 0;
  auto consider = [&](int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return;
    sockaddr_storage local{};
    socklen_t localLen = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0) return;
    if (portOf(local) != localPort || local.ss_family != AF_INET ||
        reinterpret_cast<const sockaddr_in &>(local).sin_addr.s_addr != htonl(INADDR_LOOPBACK))
      return;
    sockaddr_storage peer{};
    socklen_t peerLen = sizeof(peer);
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0) return; // listener
    if (peerPort >= 0 && portOf(peer) != peerPort) return;
    fn(fd);
    ++count;
  };
  // Lists the open descriptors where /proc is available, otherwise tries every number from 3 up to
  // 4095.
  if (DIR *dir = opendir("/proc/self/fd")) {
    std::vector<int> fds;
    while (dirent *entry = readdir(dir)) {
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
        fds.push_back(std::atoi(entry->d_name));
    }
    closedir(dir);
    for (int fd : fds) consider(fd);
  } else {
    for (int fd = 3; fd < 4096; ++fd) consider(fd);
  }
  return count;
#endif
}

// Shuts the connection down without closing the socket: httplib closes it later, so its
// number cannot be reused meanwhile, and whatever httplib still writes goes nowhere.
int shutdownConnections(int localPort, int peerPort) {
  // With peerPort -1 every connection to the server's port is shut, which stop() uses for idle
  // keep-alive connections.
  return forEachConnection(localPort, peerPort, [](int fd) {
#ifndef _WIN32
    ::shutdown(fd, SHUT_RDWR);
#else
    (void)fd;
#endif
  });
}

// The socket of the connection a request came on; -1 when not found.
int connectionSocket(const httplib::Request &req) {
  // When several sockets match, the last one found is kept.
  int found = -1;
  forEachConnection(req.local_port, req.remote_port, [&found](int fd) { found = fd; });
  return found;
}

// True once the client has closed its side.
bool peerClosed(int fd) {
#ifdef _WIN32
  (void)fd;
  return false;
#else
  // Polls with a zero timeout, so it never blocks; unread data alone is not a close, only a
  // zero-byte peek or a hang-up, error or read-hang-up flag.
  pollfd p{fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) return true;
  char c;
  return (p.revents & POLLIN) && recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
#endif
}

// The content type is JSON when the body parses as JSON and text/plain otherwise, empty bodies
// included; a fault's own content type overrides both, as with the portal page sent as text/html.
Reply replyFromFault(const Fault &fault) {
  Reply reply;
  reply.status = fault.status;
  reply.body = fault.body;
  const Json parsed = Json::parse(fault.body, nullptr, false);
  reply.contentType =
      !fault.body.empty() && !parsed.is_discarded() ? "application/json" : "text/plain";
  if (!fault.contentType.empty()) reply.contentType = fault.contentType;
  return reply;
}

} // namespace

// ---- RecordedRequest, Reply, Fault ----

std::string RecordedRequest::header(const std::string &name) const {
  // Works because handle stores every header name lowercased.
  const auto it = headers.find(lowered(name));
  return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string &name) const {
  return headers.find(lowered(name)) != headers.end();
}

// A body that is not JSON gives a null Json rather than throwing.
Json RecordedRequest::json() const {
  Json value = Json::parse(body, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

// Missing and empty values both give an empty string; hasQuery tells them apart.
std::string RecordedRequest::queryValue(const std::string &name) const {
  return queryParameter(query, name).value_or(std::string());
}

bool RecordedRequest::hasQuery(const std::string &name) const {
  return queryParameter(query, name).has_value();
}

std::string RecordedRequest::param(const std::string &name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

Reply Reply::json(const Json &value, int status) {
  Reply reply;
  reply.status = status;
  // Invalid UTF-8 in strings is replaced rather than throwing while the answer is built.
  reply.body = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return reply;
}

Reply Reply::error(int status, const std::string &message) {
  return json(Json{{"message", message}}, status);
}

// times is how often the fault fires: takeFault decrements positive counts, skips a count of 0 and
// never decrements a negative one, so a negative count fires on every match.
Fault Fault::delay(int ms, int times) {
  Fault f;
  f.kind = Kind::Delay;
  f.delayMs = ms;
  f.times = times;
  return f;
}

Fault Fault::answer(int status, std::string body, int times) {
  Fault f;
  f.kind = Kind::Status;
  f.status = status;
  f.body = std::move(body);
  f.times = times;
  return f;
}

Fault Fault::answerAs(int status, std::string body, std::string contentType, int times) {
  Fault f = answer(status, std::move(body), times);
  f.contentType = std::move(contentType);
  return f;
}

// The route still runs and changes the store, and its 2xx answer is remembered, but the client
// gets this status and body instead.
Fault Fault::answerAfterApply(int status, std::string body, std::string contentType, int times) {
  Fault f = answerAs(status, std::move(body), std::move(contentType), times);
  f.kind = Kind::AnswerAfterApply;
  return f;
}

Fault Fault::drop(int times) {
  Fault f;
  f.kind = Kind::Drop;
  f.times = times;
  return f;
}

// The route runs and changes the store, then the connection is shut with no answer.
Fault Fault::dropAfterApply(int times) {
  Fault f;
  f.kind = Kind::DropAfterApply;
  f.times = times;
  return f;
}

// Holds the request for ms, then drops it unless the client has already gone.
Fault Fault::hang(int ms, int times) {
  Fault f;
  f.kind = Kind::Hang;
  f.delayMs = ms;
  f.times = times;
  return f;
}

// ---- FakeApi ----

struct FakeApi::Impl {
  struct RouteEntry {
    std::string method;
    std::string pattern;
    Handler handler;
    // Empty for ordinary routes; when set, it gives how long to hold the request before answering.
    HoldFor hold; // long polls only
  };
  struct FaultEntry {
    std::string method;
    std::string pattern;
    Fault fault;
  };

  // Also released and retaken by storeChanged waits, so a held long poll does not block other
  // requests.
  mutable std::mutex storeMutex;
  std::condition_variable storeChanged;
  Json store;
  // Keyed by method, path and key joined with newlines; only 2xx answers are stored.
  std::map<std::string, Reply> remembered; // method, path and idempotency key -> first answer

  // Guards routes and faults, so tests can add them while requests are running.
  mutable std::mutex configMutex;
  std::vector<RouteEntry> routes;
  std::vector<FaultEntry> faults;

  mutable std::mutex logMutex;
  mutable std::condition_variable logChanged;
  std::vector<RecordedRequest> log;

  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopping = false;

  std::mutex lifeMutex; // start and stop
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  // 0 while stopped, which is what running() tests.
  std::atomic<int> port{0};
  // Off by default: handle then strips Accept-Encoding so answers go out uncompressed.
  std::atomic<bool> compressed{false};

  // Waits up to ms (forever when ms <= 0); true when the server is stopping.
  bool waitOrStop(int ms) {
    std::unique_lock lock(stopMutex);
    if (ms <= 0) {
      stopSignal.wait(lock, [this] { return stopping; });
      return true;
    }
    return stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
  }

  // Holds a request up to ms (until the stop when ms <= 0), or until the client gives up;
  // true in that last case.
  bool hold(const httplib::Request &req, int ms) {
    const int fd = connectionSocket(req);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int slice = 50;
      if (ms > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        slice = static_cast<int>(std::min<long long>(slice, left));
      }
      if (waitOrStop(slice)) return false;
      if (fd >= 0 && peerClosed(fd)) return true;
    }
  }

  bool isStopping() {
    std::lock_guard lock(stopMutex);
    return stopping;
  }

  void drop(const httplib::Request &req) {
    if (shutdownConnections(req.local_port, req.remote_port) == 0 && !isStopping()) {
      // Without the socket there is no clean way to close it unanswered.
      std::fprintf(stderr, "fake api: could not drop the connection from port %d\n",
                   req.remote_port);
    }
  }

  // Newest first, so a fault added later shadows an older one on an overlapping pattern; "*"
  // matches any method, spent faults stay in the list, and the caller gets a copy with the count
  // already taken.
  std::optional<Fault> takeFault(const std::string &method, const std::string &path) {
    std::lock_guard lock(configMutex);
    for (auto it = faults.rbegin(); it != faults.rend(); ++it) {
      if (it->method != "*" && it->method != method) continue;
      if (it->fault.times == 0) continue;
      if (!matchPattern(it->pattern, path, nullptr)) continue;
      if (it->fault.times > 0) --it->fault.times;
      return it->fault;
    }
    return std::nullopt;
  }

  // The route's answer; none when a held request ends unanswered.
  std::optional<Reply> apply(RecordedRequest request, int fd = -1) {
    Handler handler;
    HoldFor hold;
    {
      std::lock_guard lock(configMutex);
      for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        std::map<std::string, std::string> params;
        if (it->method == request.method && matchPattern(it->pattern, request.path, &params)) {
          handler = it->handler;
          hold = it->hold;
          request.params = std::move(params);
          break;
        }
      }
    }
    std::unique_lock lock(storeMutex);
    // The hold runs before the memo check, so a long poll answered late still reads the store as
    // it is then.
    if (hold && !holdUntilReady(lock, request, hold, fd)) return std::nullopt;
    const std::string key = request.header("x-idempotency-key");
    const std::string memo = request.method + '\n' + request.path + '\n' + key;
    // An empty key never hits the memo, so a request without one is always run.
    if (!key.empty()) {
      const auto it = remembered.find(memo);
      if (it != remembered.end()) return it->second;
    }
    Reply reply;
    if (!handler) {
      reply = Reply::error(404, "Not found.");
    } else {
      try {
        reply = handler(request, store);
      } catch (const std::exception &e) {
        reply = Reply::error(500, std::string("Server error: ") + e.what());
      }
    }
    // Only 2xx answers are remembered, so a 4xx or 5xx from the route does not stick and a resend
    // runs the route again.
    if (!key.empty() && reply.status >= 200 && reply.status < 300) remembered[memo] = reply;
    // Wakes held long polls so they recheck their hold against the changed store.
    storeChanged.notify_all();
    return reply;
  }

  // Waits with the store unlocked while the long poll holds; false when the client went or
  // the server stops.
  bool holdUntilReady(std::unique_lock<std::mutex> &lock, const RecordedRequest &request,
                      const HoldFor &hold, int fd) {
    // The hold function is asked again after every wake; 0 or less means answer now, and reaching
    // the deadline answers anyway.
    const int ms = hold(request, store);
    if (ms <= 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return true;
      const auto slice = std::min<std::chrono::steady_clock::duration>(
          deadline - now, std::chrono::milliseconds(50));
      // Waiting releases storeMutex, so other requests and withStore can change the store
      // meanwhile.
      storeChanged.wait_for(lock, slice);
      if (isStopping()) return false;
      if (fd >= 0 && peerClosed(fd)) return false;
      if (hold(request, store) <= 0) return true;
    }
  }

  static void send(httplib::Response &res, const Reply &reply) {
    res.status = reply.status;
    for (const auto &[name, value] : reply.headers) res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
  }

  // Logging comes before faults, so requestsTo also sees requests that are then dropped or
  // redirected.
  void handle(const httplib::Request &req, httplib::Response &res) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    const std::size_t mark = req.target.find('?');
    if (mark != std::string::npos) record.query = req.target.substr(mark + 1);
    for (const auto &[name, value] : req.headers) {
      // Names are lowercased and httplib's own entries left out, so header() finds exactly what
      // the client sent.
      if (!isPseudoHeader(name)) record.headers.emplace(lowered(name), value);
    }
    record.body = req.body;
    for (const auto &[name, part] : req.files)
      record.formParts.push_back({part.name, part.filename, part.content_type, part.content});
    {
      std::lock_guard lock(logMutex);
      log.push_back(record);
    }
    logChanged.notify_all();
    // The server compresses only what the request accepts; the request is the server's own.
    if (!compressed) const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");

    const std::optional<Fault> fault = takeFault(record.method, record.path);
    if (fault) {
      switch (fault->kind) {
      case Fault::Kind::Delay:
        // Waits at least 1 ms, then carries on to the route as normal; a stop during the wait
        // drops the request instead.
        if (waitOrStop(std::max(fault->delayMs, 1))) return drop(req);
        break;
      case Fault::Kind::Status:
        // Answers from the fault without running the route, so the store is untouched.
        if (fault->delayMs > 0 && waitOrStop(fault->delayMs)) return drop(req);
        return send(res, replyFromFault(*fault));
      case Fault::Kind::Drop: return drop(req);
      case Fault::Kind::Hang:
        // hold returns true when the client already left, and nothing is dropped then; on time-out
        // or stop the connection is shut.
        if (!hold(req, fault->delayMs)) drop(req);
        return;
      case Fault::Kind::Redirect: return send(res, redirectReply(*fault));
      case Fault::Kind::DropAfterApply:
      case Fault::Kind::AnswerAfterApply:
      // These run the route first and act on the answer below.
      case Fault::Kind::TrickleAfterApply: break;
      }
    }
    // The socket lets a long poll notice a client that gave up.
    const std::optional<Reply> reply = apply(std::move(record), connectionSocket(req));
    // A dropped-after-apply write stays in the store and its 2xx answer in the memo, so a resend
    // under the same key is answered without applying it twice.
    if (!reply || (fault && fault->kind == Fault::Kind::DropAfterApply)) return drop(req);
    if (fault && fault->kind == Fault::Kind::AnswerAfterApply)
      return send(res, replyFromFault(*fault));
    if (fault && fault->kind == Fault::Kind::TrickleAfterApply)
      return sendTrickled(res, *reply, fault->delayMs, [this](int ms) { return waitOrStop(ms); });
    send(res, *reply);
  }
};

// Starts from the demo data.
FakeApi::FakeApi() : FakeApi(demoData()) {}

// The store is set before the default routes are installed.
FakeApi::FakeApi(Json store) : d(std::make_unique<Impl>()) {
  d->store = std::move(store);
  installDefaultRoutes();
}

// Stopping here joins the server thread before Impl is destroyed.
FakeApi::~FakeApi() { stop(); }

void FakeApi::setCompressedAnswers(bool on) { d->compressed = on; }

bool FakeApi::start(int port) {
  std::lock_guard life(d->lifeMutex);
  // Starting a running server does nothing and reports success.
  if (d->server) return true;
#ifndef _WIN32
  // Writing to a dropped connection must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  {
    std::lock_guard lock(d->stopMutex);
    // Reset so a server started again after stop() does not end its waits at once.
    d->stopping = false;
  }
  auto server = std::make_unique<httplib::Server>();
  // Up to 24 requests are handled at once, enough for held long polls beside other calls.
  server->new_task_queue = [] { return new httplib::ThreadPool(24); };
  // httplib's default also sets SO_REUSEPORT, which lets a second server share the port.
  server->set_socket_options([](auto sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&yes), sizeof(yes));
  });
  server->set_tcp_nodelay(true);
  server->set_keep_alive_timeout(3);
  server->set_read_timeout(5, 0);
  server->set_write_timeout(5, 0);
  const auto handler = [impl = d.get()](const httplib::Request &req, httplib::Response &res) {
    impl->handle(req, res);
  };
  // Every method and path goes to handle, which does its own routing.
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);
  server->Options(".*", handler);

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
    if (bound <= 0) return false;
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    return false;
  }
  httplib::Server *raw = server.get();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([raw, ended] {
    raw->listen_after_bind();
    *ended = true;
  });
  // stop() only takes effect once the accept loop runs.
  while (!raw->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The accept loop ended before it ran, so listening failed; the thread is joined and nothing is
  // kept.
  if (*ended) {
    thread.join();
    return false;
  }
  d->port = bound;
  d->server = std::move(server);
  d->thread = std::move(thread);
  return true;
}

// Order matters: wake the waits, stop accepting, shut the open connections so workers are not
// held, then join the thread and clear the port.
void FakeApi::stop() {
  std::lock_guard life(d->lifeMutex);
  if (!d->server) return;
  {
    std::lock_guard lock(d->stopMutex);
    d->stopping = true;
  }
  d->stopSignal.notify_all();
  { std::lock_guard lock(d->storeMutex); }
  d->storeChanged.notify_all(); // held long polls end
  d->server->stop();
  // Idle keep-alive connections would hold the workers until their time-out.
  shutdownConnections(d->port, -1);
  if (d->thread.joinable()) d->thread.join();
  d->server.reset();
  d->port = 0;
}

// True only between a successful start() and stop().
bool FakeApi::running() const { return d->port != 0; }

int FakeApi::port() const { return d->port; }

// Gives port 0 in the origin while the server is not running.
QString FakeApi::origin() const {
  return QStringLiteral("http://127.0.0.1:") + QString::number(d->port.load());
}

// A route with the same method and pattern is replaced; the new one goes last, which apply
// searches first.
void FakeApi::route(const std::string &method, const std::string &pattern, Handler handler) {
  std::lock_guard lock(d->configMutex);
  auto &routes = d->routes;
  routes.erase(std::remove_if(routes.begin(), routes.end(),
                              [&](const Impl::RouteEntry &r) {
                                return r.method == method && r.pattern == pattern;
                              }),
               routes.end());
  routes.push_back({method, pattern, std::move(handler), {}});
}

// Relies on route() having put the entry last.
void FakeApi::longPollRoute(const std::string &method, const std::string &pattern, HoldFor hold,
                            Handler handler) {
  route(method, pattern, std::move(handler));
  std::lock_guard lock(d->configMutex);
  d->routes.back().hold = std::move(hold);
}

// Runs tenantRefusal first and answers with its reply when it gives one; only then does the
// handler see the request.
void FakeApi::tenantRoute(const std::string &method, const std::string &pattern, Handler handler) {
  route(method, pattern,
        [handler = std::move(handler)](const RecordedRequest &request, Json &store) {
          if (std::optional<Reply> refusal = tenantRefusal(request, store)) return *refusal;
          return handler(request, store);
        });
}

// Appended, so it is tried before every fault already added.
void FakeApi::addFault(const std::string &method, const std::string &pattern, Fault fault) {
  std::lock_guard lock(d->configMutex);
  d->faults.push_back({method, pattern, std::move(fault)});
}

// Removes spent faults too.
void FakeApi::clearFaults() {
  std::lock_guard lock(d->configMutex);
  d->faults.clear();
}

// A copy, so it stays valid while new requests are logged.
std::vector<RecordedRequest> FakeApi::requests() const {
  std::lock_guard lock(d->logMutex);
  return d->log;
}

// Compares the literal path; route patterns do not apply here.
std::vector<RecordedRequest> FakeApi::requestsTo(const std::string &method,
                                                 const std::string &path) const {
  std::lock_guard lock(d->logMutex);
  std::vector<RecordedRequest> out;
  for (const RecordedRequest &r : d->log) {
    if (r.method == method && r.path == path) out.push_back(r);
  }
  return out;
}

void FakeApi::clearRequests() {
  std::lock_guard lock(d->logMutex);
  d->log.clear();
}

// Counts every logged request, including those before the call; false when the count is not
// reached in time.
bool FakeApi::waitForRequests(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(d->logMutex);
  return d->logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return d->log.size() >= count; });
}

// Notifies after releasing the lock, so held long polls reconsider the changed store.
void FakeApi::withStore(const std::function<void(Json &)> &fn) {
  {
    std::lock_guard lock(d->storeMutex);
    fn(d->store);
  }
  d->storeChanged.notify_all();
}

Json FakeApi::storeCopy() const {
  std::lock_guard lock(d->storeMutex);
  return d->store;
}

// ---- helpers for handlers ----

std::string apiTimestamp() {
  // UTC with six fractional digits that are always zero.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char text[40];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
  return text;
}

// Bad page numbers are ignored; perPage is clamped to 1..1000 and page to at least 1; with 25
// rows, perPage 10 and page 3 the data is rows 20 to 24 and lastPage is 3, a page past the end
// gives an empty list, and no rows give lastPage 1.
Json pagedRows(const RecordedRequest &request, const Json &rows, int defaultPerPage) {
  const Json list = rows.is_array() ? rows : Json::array();
  int perPage = defaultPerPage;
  int page = 1;
  try {
    if (!request.queryValue("perPage").empty()) perPage = std::stoi(request.queryValue("perPage"));
    if (!request.queryValue("page").empty()) page = std::stoi(request.queryValue("page"));
  } catch (const std::exception &) {
  }
  perPage = std::clamp(perPage, 1, 1000);
  page = std::max(page, 1);
  const int total = static_cast<int>(list.size());
  Json data = Json::array();
  for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
    data.push_back(list[i]);
  const int lastPage = std::max(1, (total + perPage - 1) / perPage);
  return Json{
      {"data", std::move(data)},
      {"meta",
       {{"currentPage", page}, {"perPage", perPage}, {"total", total}, {"lastPage", lastPage}}}};
}

} // namespace kordal::fake
