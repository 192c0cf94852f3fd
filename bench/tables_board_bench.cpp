// The tables page offscreen with 400 tables on 10 floors from the fake tenant API: the first
// frame after the load (board built, laid out, painted) and a status filter change that redraws
// the board. Prints its figures.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "data/preferences.h"
#include "features/tables/tables_screen.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kordal;

namespace {

// Mean and worst time of one measured series, both in milliseconds.
struct Figures {
  double mean = 0, worst = 0;
};

// Calls step once per round with the round index and times each call on its own, so setup done
// inside step is counted too. The mean is the sum divided by the number of rounds, and the worst
// is the largest single time.
template <typename F> Figures measure(int rounds, F step) {
  std::vector<double> times;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.restart();
    step(i);
    // Nanoseconds to milliseconds: 2 500 000 ns is recorded as 2.5 ms.
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  Figures f;
  for (double t : times) f.mean += t;
  f.mean /= double(times.size());
  f.worst = *std::max_element(times.begin(), times.end());
  return f;
}

// Runs the work the event loop would otherwise do later, so a timed step covers layout and paint
// as well as the state change.
void drawNow(QWidget &screen) {
  // Objects queued with deleteLater are destroyed first, so the layout pass that follows works
  // only on the widgets still in the tree.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  screen.repaint();
}

} // namespace

int main(int argc, char **argv) {
  // Must be set before the QApplication is built, because the platform plugin is chosen when it is
  // constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fake::FakeApi server;
  if (!server.start()) return 1;
  server.withStore([](Json &store) {
    // Tables cycle through these lists by their number. Table 7 gets statuses[3], "maintenance",
    // and types[2], "family".
    const char *statuses[] = {"available", "occupied", "reserved", "maintenance"};
    const char *types[] = {"regular", "vip", "family", "couple", "party"};
    Json floors = Json::array();
    // Odd floors get branch 2 and even floors get branch 1. sortOrder is 10 - f, so floor 10 has
    // the lowest sort value.
    for (int f = 1; f <= 10; ++f)
      floors.push_back({{"id", f},
                        {"name", "Floor " + std::to_string(f)},
                        {"branchId", 1 + f % 2},
                        {"floorNumber", f},
                        {"sortOrder", 10 - f}});
    Json tables = Json::array();
    // Table n goes on floor 1 + n % 10, and its branch is worked out the same way as that floor's,
    // so each table's branch matches its floor. For n = 7: floor 8, branch 1, capacity 3,
    // minCharge 500 (n % 7 is 0), bookable, active. Multiples of 9 are not bookable and multiples
    // of 11 are inactive.
    for (int n = 1; n <= 400; ++n)
      tables.push_back({{"id", n},
                        {"name", "Table " + std::to_string(n)},
                        {"tableNumber", "T" + std::to_string(n)},
                        {"capacity", 2 + n % 6},
                        {"status", statuses[n % 4]},
                        {"type", types[n % 5]},
                        {"minCharge", n % 7 ? Json() : Json(500)},
                        {"isBookable", n % 9 != 0},
                        {"isActive", n % 11 != 0},
                        {"branchId", 1 + (1 + n % 10) % 2},
                        {"floorId", 1 + n % 10}});
    store["floors"] = floors;
    store["tables"] = tables;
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
  // Sign-in runs to completion before any screen exists. A false result ends the bench with exit
  // code 1.
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }

  TablesScreen screen(state);
  screen.resize(1360, 860);
  screen.show();
  while (screen.loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Lays out and paints the first board before timing starts, so round one does not also pay for
  // the initial show.
  drawNow(screen);
  std::printf("tables: %lld\n", static_cast<long long>(screen.tables().size()));

  // A load whose answer differs each round, so the board is built again; the same three reads
  // alone are timed too, and the difference is the first frame's own cost.
  auto touch = [&](int i) {
    // Round i sets table 0's capacity to 2 + i. The read rounds below pass 100 + i, so their
    // values (102–111) never repeat the load rounds' values (2–11), and each round sees a new
    // answer.
    server.withStore([i](Json &store) { store["tables"][0]["capacity"] = 2 + i; });
  };
  // Each round changes the data, awaits the screen's own load and then forces layout and paint.
  const Figures loaded = measure(10, [&](int i) {
    touch(i);
    benchRun(
        [](TablesScreen *s) -> QCoro::Task<bool> {
          co_await s->_load();
          co_return true;
        }(&screen),
        false);
    drawNow(screen);
  });
  // The same three reads with no board or paint, so the difference between the two means isolates
  // the board's cost.
  const Figures reads = measure(10, [&](int i) {
    touch(100 + i);
    benchRun(
        [](AppState *s) -> QCoro::Task<bool> {
          co_await s->cachedRead(QStringLiteral("tables"), QStringLiteral("/api/tenant/tables"));
          co_await s->cachedRead(QStringLiteral("floors"), QStringLiteral("/api/tenant/floors"));
          co_await s->cachedRead(QStringLiteral("branches"),
                                 QStringLiteral("/api/tenant/branches"));
          co_return true;
        }(&state),
        false);
  });
  // Twenty rounds go through these four filters five times. Each value differs from the one before
  // it, so every round is a real change.
  const char *filters[] = {"occupied", "all", "reserved", "available"};
  const Figures filter = measure(20, [&](int i) {
    screen.setStatusFilter(QString::fromLatin1(filters[i % 4]));
    drawNow(screen);
  });
  std::printf("load with its reads: mean %.2f ms, worst %.2f ms\n", loaded.mean, loaded.worst);
  std::printf("the three reads alone: mean %.2f ms, worst %.2f ms\n", reads.mean, reads.worst);
  // A difference of two means, for example 42.0 − 30.5 = 11.5 ms. Noise can make it small or even
  // negative.
  std::printf("first frame after the load: about %.2f ms (target under 100 ms)\n",
              loaded.mean - reads.mean);
  std::printf("status filter change: mean %.2f ms, worst %.2f ms (target under 100 ms)\n",
              filter.mean, filter.worst);
  return 0;
}
