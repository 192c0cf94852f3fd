// The resident memory of the app's walk through every module: signs in to the demo restaurant of
// `kordal-fake-api` (its own process, so its store is not counted), shows the operations shell
// under the window's page stack, selects each shell page, then pushes every module page the
// session may open as the shell does, lets it load, and pops it. Prints the resident memory
// (and the heap in use) signed in, after each module, and the plateau (the highest after a
// module of the second walk, just after the page closed and 1.2 s later) beside the goal of
// 120 MB.
//   module_walk_bench [--fake-api PATH] [--settle-ms MS] [--walks N] [--verbose]

#include "app/app_screens.h"
#include "app_state/app_state.h"
#include "data/preferences.h"
#include "features/modules/modules_catalogue.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "shell/operations_shell.h"
#include "shell/shell_pages.h"
#include "support/fake_api/fake_api.h"
#include "ui/ui_navigator.h"
#include "ui/ui_theme.h"

#include "bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace kordal;

namespace {

QString fakeApiPath = QStringLiteral(KORDAL_FAKE_API);

double rssMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Runs the event loop as the app's exec() does: only a running loop deletes what was handed
// to deleteLater() (a popped page), which processEvents() from main() never does.
void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

QCoro::Task<> pushAndNote(Navigator *navigator, QWidget *page, bool *closed) {
  co_await navigator->push(page);
  *closed = true;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("KORDAL_REDUCED_MOTION", "1");
  QApplication app(argc, argv);
  int settleMs = 1500;
  int walks = 2;
  bool verbose = false;
  const QStringList arguments = app.arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--verbose")) verbose = true;
    if (i + 1 >= arguments.size()) continue;
    if (arguments[i] == QLatin1String("--fake-api")) fakeApiPath = arguments[i + 1];
    if (arguments[i] == QLatin1String("--settle-ms")) settleMs = arguments[i + 1].toInt();
    if (arguments[i] == QLatin1String("--walks")) walks = std::max(1, arguments[i + 1].toInt());
  }

  QProcess fake;
  const QString origin = startFakeApi(fake, fakeApiPath);
  if (origin.isEmpty()) {
    std::fprintf(stderr, "the fake API did not start\n");
    return 1;
  }

  registerEmbeddedFonts();
  registerAppScreens();
  int status = 0;
  {
    QTemporaryDir folder;
    const QString preferencesFile = folder.filePath(QStringLiteral("preferences.ini"));
    Preferences preferences(preferencesFile);
    MemorySecureStore secureStore;
    FakeConnectivity connectivity(true);
    auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
    auto api = std::make_unique<ApiClient>(*sessions, origin);
    auto database = std::make_unique<LocalDatabase>(folder.path(), preferencesFile);
    auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                   std::move(sessions), std::move(sync), preferences);
    ThemeWatcher theme(app, state);
    if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                               QString::fromLatin1(fake::kDemoPassword)),
                  false)) {
      std::fprintf(stderr, "sign-in failed: %s\n",
                   qPrintable(state.lastError().value_or(QString())));
      fake.kill();
      fake.waitForFinished();
      return 1;
    }
    auto *shell = new OperationsShell(state);
    Navigator navigator(shell);
    navigator.resize(1360, 860);
    navigator.show();
    settle(settleMs);
    for (int page = 0; page < kShellPageCount; ++page) {
      state.selectPage(page);
      settle(settleMs / 2);
    }
    state.selectPage(kMorePage);
    settle(settleMs);
    const double signedIn = rssMb();
    std::printf("signed in, shell pages opened: RSS %.1f MB, heap in use %.1f MB\n", signedIn,
                heapMb());
    std::fflush(stdout);

    std::vector<double> plateau;
    std::vector<double> plateauUntrimmed;
    double highest = 0;
    int opened = 0;
    for (int walk = 1; walk <= walks; ++walk) {
      for (const KordalModule &module : visibleModules(state)) {
        QWidget *page = moduleRoute(state, module);
        if (!page) continue;
        const QPointer<QWidget> watched(page);
        bool closed = false;
        QCoro::Task<> pushed = pushAndNote(&navigator, page, &closed);
        settle(settleMs);
        const double open = rssMb();
        navigator.pop();
        while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Just closed, then once the page's deferred deletes and timers are done.
        settle(300);
        const double untrimmed = rssMb();
        settle(900);
        const double after = rssMb();
        highest = std::max(highest, open);
        if (walk == walks) {
          plateau.push_back(after);
          plateauUntrimmed.push_back(untrimmed);
        }
        if (walk == 1) ++opened;
        if (verbose)
          std::printf("  walk %d %-24s open %.1f MB, closed %.1f MB, later %.1f MB (heap "
                      "%.1f MB, %lld widgets%s)\n",
                      walk, qPrintable(module.id), open, untrimmed, after, heapMb(),
                      static_cast<long long>(QApplication::allWidgets().size()),
                      watched ? ", the page is still alive" : "");
      }
      std::printf("after walk %d (%d modules): RSS %.1f MB, heap in use %.1f MB\n", walk, opened,
                  rssMb(), heapMb());
      std::fflush(stdout);
    }
    if (plateau.empty()) {
      std::fprintf(stderr, "no module page was opened\n");
      status = 1;
    } else {
      std::printf("signed in %.1f MB; walk plateau %.1f MB 1.2 s after a page closed, %.1f MB "
                  "just closed (the highest after a module of the last walk); highest with a "
                  "page open %.1f MB (goal: plateau <= 120 MB)\n",
                  signedIn, *std::max_element(plateau.begin(), plateau.end()),
                  *std::max_element(plateauUntrimmed.begin(), plateauUntrimmed.end()), highest);
    }
  }
  fake.kill();
  fake.waitForFinished();
  return status;
}
