// The kitchen display offscreen with 120 tickets of 6 lines from the fake tenant API: the 1 s
// tick (timers and colours moved in place, the changed parts painted) and the rebuild of every
// ticket that follows a board notification (built, laid out, painted). Prints its figures.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "core/clock.h"
#include "data/preferences.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_screen.h"
#include "platform/alert_sound.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "support/fake_api/fake_api_internal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kordal;

namespace {

// Holds the figures of one measured step, both in milliseconds: the mean over its rounds and the
// slowest single round.
struct Figures {
  double mean = 0, worst = 0;
};

// Runs step(i) for i from 0 to rounds-1 and times each call alone, turning nanoseconds into ms (1
// 500 000 ns gives 1.5). Mean is the sum over the count and worst is the largest. Both callers
// pass a positive rounds.
template <typename F> Figures measure(int rounds, F step) {
  std::vector<double> times;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.restart();
    step(i);
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  Figures f;
  for (double t : times) f.mean += t;
  f.mean /= times.size();
  f.worst = *std::max_element(times.begin(), times.end());
  return f;
}

} // namespace

int main(int argc, char **argv) {
  // The platform has to be chosen before QApplication is built, because the plugin is loaded then.
  // Offscreen lets the board lay out and paint with no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CountingAlertSound quiet;
  fake::FakeApi server;
  if (!server.start()) return 1;
  server.withStore([](Json &store) {
    store["orders"] = Json::array();
    const int dishes[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    for (int n = 0; n < 120; ++n) {
      Json items = Json::array();
      for (int line = 0; line < 6; ++line)
        items.push_back({{"menuItemId", dishes[(n + line) % 10]},
                         {"quantity", 1 + line % 3},
                         {"notes", line == 2 ? Json("less spicy") : Json()}});
      // Orders with n not divisible by 3 are dine-in at table 1, and the others are takeaway. Odd
      // n are pending and even n are preparing, so n = 0 is a takeaway being prepared.
      Json body{{"items", items},
                {"orderType", n % 3 ? "dine-in" : "takeaway"},
                {"tableId", n % 3 ? 1 : 0},
                {"status", n % 2 ? "pending" : "preparing"},
                {"paymentStatus", "unpaid"},
                {"branchId", 1}};
      // Takeaway bodies lose the key entirely rather than keeping the 0 set above.
      if (!(n % 3)) body.erase("tableId");
      // Every order gets the same creation time.
      fake::detail::createOrder(store, body, "", "2025-06-01T14:00:00.000000Z");
    }
  });
  QTemporaryDir folder;
  Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
  MemorySecureStore secureStore;
  FakeConnectivity connectivity(true);
  auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, server.origin());
  auto database = std::make_unique<LocalDatabase>(folder.path());
  auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                 std::move(sessions), std::move(sync), preferences);
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }

  KdsScreen screen(state);
  screen.resize(1360, 860);
  screen.show();
  // Pumps events in turns of at most 20 ms until the board is neither loading nor busy, so that
  // all 120 tickets exist before anything is timed.
  while (screen.board()->loading() || screen.board()->busy())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  std::printf("tickets: %lld\n", static_cast<long long>(screen.tickets().size()));

  // Each tick a second later, so every timer text changes; then the dirty parts are painted.
  const QDateTime start = QDateTime::currentDateTime();
  int second = 0;
  // The override reads `second` by reference, so each tick moves the clock. Tick i sets it to i +
  // 1, so the first tick sees start + 1 s and the sixtieth sees start + 60 s.
  Clock::setOverride([&] { return start.addSecs(second); });
  QCoreApplication::processEvents();
  const Figures tick = measure(60, [&](int i) {
    second = i + 1;
    screen._tick();
    QCoreApplication::processEvents();
  });
  // Restores the real clock before the rebuild rounds.
  Clock::setOverride({});
  const Figures rebuild = measure(20, [&](int i) {
    // Alternates between no station (even i) and station 1 (odd i). Each call therefore changes
    // the filter, and every ticket is rebuilt.
    screen.setStation(i % 2 ? std::optional<qint64>(1) : std::nullopt);
    // Runs the pending layouts now and then paints at once, so both fall inside the timed round
    // instead of a later event turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    screen.repaint();
  });
  std::printf("1 s tick: mean %.2f ms, worst %.2f ms (target under 4 ms)\n", tick.mean, tick.worst);
  std::printf("rebuild of every ticket: mean %.2f ms, worst %.2f ms (target under 60 ms)\n",
              rebuild.mean, rebuild.worst);
  return 0;
}
