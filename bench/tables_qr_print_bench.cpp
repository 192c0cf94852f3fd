// Print-all of the QR cards of 200 tables on the tables page offscreen, from the fake tenant API:
// the longest stall of the GUI thread while the cards are drawn on worker threads and laid out
// on A4, until the print dialog opens (a probe timer records the widest gap between its ticks),
// and the whole time to the dialog. The dialog is cancelled as soon as it opens. Prints each
// figure beside its goal: no stall above 50 ms, 200 cards within 2 s on 8 cores.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "data/preferences.h"
#include "features/printing_ui/print_dialog.h"
#include "features/tables/tables_screen.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kordal;

namespace {

constexpr int kTables = 200;

struct Round {
  double longestStall = 0; // ms, widest gap between two turns of the event loop
  double toDialog = 0;     // ms, from the press until the print dialog opened
  double opening = 0;      // ms, the last gap: the print dialog being made and shown
  int turns = 0;
};

Round printAllOnce(TablesScreen &screen) {
  Round round;
  QElapsedTimer clock;
  qint64 last = 0;
  bool dialogOpen = false;
  setPrintDialogScript([&](QPrintDialog *dialog) {
    round.toDialog = double(clock.nsecsElapsed()) / 1e6;
    round.opening = double(clock.nsecsElapsed() - last) / 1e6;
    round.longestStall = std::max(round.longestStall, round.opening);
    dialogOpen = true;
    dialog->reject();
  });
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (dialogOpen) return;
    const qint64 now = clock.nsecsElapsed();
    round.longestStall = std::max(round.longestStall, double(now - last) / 1e6);
    last = now;
    ++round.turns;
  });
  probe.start();
  clock.start();
  last = 0;
  QCoro::Task<> task = screen._printAllQrs();
  while (!task.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  probe.stop();
  setPrintDialogScript({});
  return round;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  registerEmbeddedFonts();
  fake::FakeApi server;
  if (!server.start()) return 1;
  server.withStore([](Json &store) {
    Json tables = Json::array();
    for (int n = 1; n <= kTables; ++n)
      tables.push_back({{"id", n},
                        {"name", "Table " + std::to_string(n)},
                        {"tableNumber", "T" + std::to_string(n)},
                        {"capacity", 4},
                        {"status", "available"},
                        {"type", "regular"},
                        {"isActive", true},
                        {"branchId", 1},
                        {"floorId", 1}});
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
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }

  TablesScreen screen(state);
  screen.resize(1360, 860);
  screen.show();
  while (screen.loading() || !screen.subdomainLoaded())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  std::printf("visible tables: %zu\n", screen._visibleTables().size());

  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<double> stalls;
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const Round round = printAllOnce(screen);
    stalls.push_back(round.longestStall);
    times.push_back(round.toDialog);
    std::printf("round %d: longest GUI stall %.1f ms (opening the dialog %.1f ms), to the print "
                "dialog %.0f ms, %d turns\n",
                i + 1, round.longestStall, round.opening, round.toDialog, round.turns);
  }
  std::sort(times.begin(), times.end());
  std::printf("longest GUI stall over %d rounds: %.1f ms (goal: at most 50 ms)\n", rounds,
              *std::max_element(stalls.begin(), stalls.end()));
  std::printf("%d cards to the print dialog: median %.0f ms, worst %.0f ms on %d threads "
              "(goal: at most 2000 ms on 8 cores)\n",
              kTables, times[times.size() / 2], times.back(), QThread::idealThreadCount());
  return 0;
}
