// The real program on X11 (Xvfb): time from exec to the main window being mapped (its first
// painted frame: the window is shown once its launch screen is laid out) and to "Ready —
// signed out" in the start-up log (the login screen). Prints median and p95 of N runs.
// Runs itself under xvfb-run when there is no DISPLAY.
//   window_first_frame_bench [--runs N] [--app PATH]

#include "bench_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Built-in program path, replaced when --app is given.
QString appPath = QStringLiteral(KORDAL_APP);

// Milliseconds since the process was started. -1 means the event has not been seen yet.
struct Run {
  double mappedMs = -1;
  double readyMs = -1;
};

// Starts the program once, then polls the X connection for a map and the start-up log for the
// ready line, every 0.5 ms for up to 30 s. Returns nullopt if the program does not start or if
// either event never comes.
std::optional<Run> runOnce(xcb_connection_t *x, const QString &home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  // Without these overrides the XDG defaults fall under the temporary HOME, which is why the log
  // path below is where the program writes.
  for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Points the session bus at a socket path under the temporary home.
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
             QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
  // Points the API at a loopback address, so no outside server is reached.
  env.insert(QStringLiteral("KORDAL_API_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));
  const QString log = home + QStringLiteral("/.local/state/Kordal/logs/startup.log");
  // Every run uses the same home, so the previous run's log would already hold the ready line if
  // it were not removed here.
  QFile::remove(log);

  QProcess process;
  process.setProcessEnvironment(env);
  process.setProgram(appPath);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  process.start();
  if (!process.waitForStarted(10000)) return std::nullopt;
  Run run;
  while (clock.elapsed() < 30000 && (run.mappedMs < 0 || run.readyMs < 0)) {
    while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
      // Masking with 0x7f clears the bit that marks events sent by another client. Only the first
      // map seen is recorded.
      if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && run.mappedMs < 0)
        run.mappedMs = double(clock.nsecsElapsed()) / 1e6;
      free(event);
    }
    if (run.readyMs < 0) {
      QFile file(log);
      // Reads the whole log on each pass. The searched line starts with two spaces.
      if (file.open(QIODevice::ReadOnly) &&
          QString::fromUtf8(file.readAll()).contains(QStringLiteral("  Ready — signed out")))
        run.readyMs = double(clock.nsecsElapsed()) / 1e6;
    }
    QThread::usleep(500);
  }
  // Asks the program to end and kills it if it has not ended within 5 s. The second wait collects
  // the process after a kill.
  process.terminate();
  if (!process.waitForFinished(5000)) process.kill();
  process.waitForFinished(5000);
  while (xcb_generic_event_t *event = xcb_poll_for_event(x)) free(event);
  if (run.mappedMs < 0 || run.readyMs < 0) return std::nullopt;
  return run;
}

} // namespace

int main(int argc, char **argv) {
  // With no display, the bench re-runs itself under xvfb-run, using -a for a free server number
  // and a 1920x1080 screen at depth 24. execvp returns only if it fails.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                             const_cast<char *>("-s"), const_cast<char *>("-screen 0 1920x1080x24"),
                             argv[0]};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("cannot start xvfb-run");
    return 1;
  }
  QCoreApplication app(argc, argv);
  int runs = 10;
  const QStringList arguments = app.arguments();
  // The loop stops one item early, so each flag has a value after it. A non-numeric --runs value
  // reads as 0 and is raised to 1.
  for (int i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--runs")) runs = std::max(1, arguments[i + 1].toInt());
    if (arguments[i] == QLatin1String("--app")) appPath = arguments[i + 1];
  }
  xcb_connection_t *x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  // Listening for substructure events on the root window is what delivers MapNotify when the
  // program maps its top-level window.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  // One home serves all runs, so each run after the first starts with whatever files the earlier
  // runs left there.
  QTemporaryDir home;
  std::vector<double> mapped, ready;
  for (int i = 0; i < runs; ++i) {
    const std::optional<Run> run = runOnce(x, home.path());
    // One failed run ends the whole bench with exit code 1.
    if (!run) {
      std::fprintf(stderr, "run %d: no window or no \"Ready — signed out\"\n", i + 1);
      return 1;
    }
    std::printf("run %d: first frame %.0f ms, login screen %.0f ms\n", i + 1, run->mappedMs,
                run->readyMs);
    mapped.push_back(run->mappedMs);
    ready.push_back(run->readyMs);
  }
  std::printf("exec -> first painted frame: median %.0f ms, p95 %.0f ms (%d runs)\n",
              percentileOf(mapped, 0.5), percentileOf(mapped, 0.95), runs);
  std::printf("exec -> login screen: median %.0f ms, p95 %.0f ms\n", percentileOf(ready, 0.5),
              percentileOf(ready, 0.95));
  xcb_disconnect(x);
  return 0;
}
