// kordal-fake-api: serves the demo restaurant on 127.0.0.1 until it is killed.
#include "support/fake_api/fake_api.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Written only by the signal handler and read by the loop in main; a volatile sig_atomic_t is what
// a handler may set.
volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) { g_quit = 1; }

int usage(const char *program) {
  std::fprintf(stderr, "usage: %s [--port N]\n", program);
  return 2;
}

} // namespace

// The default port is 8787; only "--port N" or "--port=N" are accepted, and any other argument
// exits with usage and status 2.
int main(int argc, char **argv) {
  int port = 8787;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (arg == "--port" && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.rfind("--port=", 0) == 0) {
      value = arg.substr(7);
    } else {
      return usage(argv[0]);
    }
    char *end = nullptr;
    const long parsed = std::strtol(value.c_str(), &end, 10);
    // The end-pointer check refuses "80x" and a trailing sign; port 0 passes the range check.
    if (value.empty() || *end != '\0' || parsed < 0 || parsed > 65535) return usage(argv[0]);
    port = static_cast<int>(parsed);
  }

  kordal::fake::FakeApi api;
  // The demo deliveries are added before start, so the first request already sees them.
  api.withStore([](kordal::Json &store) { kordal::fake::FakeApi::addDemoDeliveries(store); });
  if (!api.start(port)) {
    std::fprintf(stderr, "Could not listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("Fake tenant API on %s\n", api.origin().toStdString().c_str());
  std::printf("Sign in with %s / %s (or %s, %s, %s)\n", kordal::fake::kAdminEmail,
              kordal::fake::kDemoPassword, kordal::fake::kCashierEmail, kordal::fake::kManagerEmail,
              kordal::fake::kRiderEmail);
  std::fflush(stdout);

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // On POSIX, pause() sleeps until a signal arrives; on Windows the flag is checked every 200 ms.
  while (!g_quit) {
#ifdef _WIN32
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
#else
    pause();
#endif
  }
  // The server is stopped only after SIGINT or SIGTERM has set the flag.
  api.stop();
  return 0;
}
