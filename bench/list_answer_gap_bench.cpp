// The longest gap of the GUI thread (a 1 ms heartbeat timer records the widest gap between its
// ticks) while big answers arrive from the fake tenant API: a 5 MB answer through cachedRead, and
// the customers page opening with 50 000 customers until its table is painted; then that page's
// CSV export until the file is saved. Prints each figure beside its goal.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "core/async.h"
#include "core/decode_worker.h"
#include "core/json.h"
#include "data/preferences.h"
#include "features/customers/customers_screen.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace kordal;

namespace {

// CPU time of this thread, ms: on a busy machine the gaps also hold the time the thread waited
// for a core, which this does not.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The widest gap between two ticks of a 1 ms timer while work() runs until done() holds.
double longestGap(const std::function<void()> &work, const std::function<bool()> &done) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, widest = 0;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last != 0) widest = std::max(widest, now - last);
    last = now;
  });
  beat.start();
  // The first tick sets the start, so the set-up of the timer is not counted.
  while (last == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  work();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // One more tick measures the turn that finished.
  const qint64 end = last;
  while (last == end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return double(widest) / 1e6;
}

Json customers(int count) {
  Json rows = Json::array();
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({{"id", i},
                    {"name", "Customer " + n + " Rahman"},
                    {"phone", "+8801" + std::to_string(700000000 + i)},
                    {"email", "customer" + n + "@example.com"},
                    {"address", "House " + n + ", Road 12, Gulshan 2, Dhaka"},
                    {"notes", nullptr},
                    {"loyalty_points", i % 500},
                    {"total_orders", i % 40},
                    {"created_at", "2026-03-14T10:22:31.000000Z"},
                    {"updated_at", "2026-11-02T18:05:12.000000Z"}});
  }
  return rows;
}

struct Worst {
  std::vector<double> gaps;
  std::vector<double> cpu;
  template <typename F> void measure(F run) {
    const double before = threadCpuMs();
    add(run());
    cpu.push_back(threadCpuMs() - before);
  }
  double cpuMedian() {
    std::sort(cpu.begin(), cpu.end());
    return cpu[cpu.size() / 2];
  }
  void add(double gap) { gaps.push_back(gap); }
  double median() {
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
  }
  double worst() const { return *std::max_element(gaps.begin(), gaps.end()); }
};

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DOWNLOAD_DIR", home.filePath(QStringLiteral("Downloads")).toUtf8());
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const int pageRows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
  fake::FakeApi server;
  if (!server.start()) return 1;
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

  // A 5 MB answer: as many customers as make 5 MB of JSON text.
  int fiveMbRows = 1000;
  while (dumpJson(Json{{"data", customers(fiveMbRows)}}).size() < 5u * 1024 * 1024)
    fiveMbRows += 1000;
  const Json big = customers(fiveMbRows);
  const std::size_t bigBytes = dumpJson(Json{{"data", big}}).size();
  server.withStore([&](Json &store) { store["customers"] = big; });
  Worst read;
  for (int round = 0; round < 5; ++round) {
    bool done = false;
    std::size_t got = 0;
    QCoro::Task<> reading;
    read.measure([&] {
      return longestGap(
          [&] {
            reading = [](AppState *s, bool *finished, std::size_t *rows) -> QCoro::Task<> {
              try {
                Json answer = co_await s->cachedRead(QStringLiteral("bench-big"),
                                                     QStringLiteral("/api/tenant/customers"));
                *rows = jsonAt(answer, "data").size();
                if (*rows == 0) std::printf("%.300s\n", dumpJson(answer).c_str());
                // A page keeps its answer; here it is let go off the GUI thread.
                DecodeWorker::shared().release(std::move(answer));
              } catch (const std::exception &error) {
                std::printf("the read failed: %s\n", error.what());
              }
              *finished = true;
            }(&state, &done, &got);
          },
          [&] { return done; });
    });
    if (got != std::size_t(fiveMbRows)) {
      std::printf("the answer came with %zu rows\n", got);
      return 1;
    }
  }
  std::printf("cachedRead of a %.1f MB answer (%d rows): longest GUI gap median %.1f ms, worst "
              "%.1f ms (goal <= 16 ms); GUI thread CPU in all %.1f ms\n",
              double(bigBytes) / 1048576.0, fiveMbRows, read.median(), read.worst(),
              read.cpuMedian());

  server.withStore([&](Json &store) { store["customers"] = customers(pageRows); });
  Worst open, exportGap;
  for (int round = 0; round < 3; ++round) {
    CustomersScreen *screen = nullptr;
    open.measure([&] {
      return longestGap(
          [&] {
            screen = new CustomersScreen(state);
            screen->resize(1360, 860);
            screen->show();
          },
          [&] { return !screen->loading(); });
    });
    if (screen->rows().size() != std::size_t(pageRows)) {
      std::printf("the page shows %zu rows: %s\n", screen->rows().size(),
                  qPrintable(screen->error().value_or(QString())));
      return 1;
    }
    screen->repaint();
    exportGap.measure([&] {
      return longestGap([&] { fireAndForget(screen->_export(), QStringLiteral("bench")); },
                        [&] { return !screen->exporting(); });
    });
    delete screen;
    QCoreApplication::processEvents();
  }
  std::printf("customers page with %d customers, open to table: longest GUI gap median %.1f ms, "
              "worst %.1f ms (goal <= 50 ms); GUI thread CPU in all %.1f ms\n",
              pageRows, open.median(), open.worst(), open.cpuMedian());
  std::printf("its CSV export to the saved file: longest GUI gap median %.1f ms, worst %.1f ms "
              "(goal <= 50 ms); GUI thread CPU in all %.1f ms\n",
              exportGap.median(), exportGap.worst(), exportGap.cpuMedian());
  return 0;
}
