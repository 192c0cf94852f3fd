// Start-up and idle memory of the real program: starts `kordal` offscreen against an origin that
// refuses connections, several times, and prints min/median of exec → "Ready — signed out"
// and of the resident memory at that moment, with the step times of the start-up log; then signs
// in to the demo restaurant of `kordal-fake-api` and prints the resident memory of the
// signed-in shell after 10 s. Runs itself on a private D-Bus session with a throwaway
// Secret Service (tests/support/run_with_keyring.sh), in a temporary HOME.
//   startup_bench [--runs N] [--idle-seconds S] [--app PATH] [--fake-api PATH]

#include "data/auth_session.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "platform/secure_store.h"

#include "bench_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace kordal;

namespace {

struct Run {
  double readyMs = 0; // exec → the "Ready" line's time stamp
  double rssMb = 0;   // resident memory when the line was seen
  QStringList steps;  // the log's lines of this run, with their time after exec
};

QString appPath = QStringLiteral(KORDAL_APP);
QString fakeApiPath = QStringLiteral(KORDAL_FAKE_API);

QString stateFolder() { return QDir::homePath() + QStringLiteral("/bench-state"); }
QString logPath() { return stateFolder() + QStringLiteral("/Kordal/logs/startup.log"); }

double rssMbOf(qint64 pid, const char *field = "VmRSS:") {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The local time stamp at the start of a log line, in ms since the epoch.
std::optional<qint64> stampOf(const QString &line) {
  const QDateTime time = QDateTime::fromString(line.left(23), Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time.toMSecsSinceEpoch();
}

QProcessEnvironment appEnvironment(const QString &origin) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_STATE_HOME"), stateFolder());
  env.insert(QStringLiteral("KORDAL_API_ORIGIN"), origin);
  return env;
}

void stop(QProcess &process) {
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// Starts the app and waits for the log line that begins with `ready`; the run's figures.
std::optional<Run> startUntil(const QString &origin, const QString &ready, QProcess &process) {
  QFile log(logPath());
  const qint64 logStart = log.exists() ? log.size() : 0;
  process.setProcessEnvironment(appEnvironment(origin));
  process.setProgram(appPath);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  const qint64 execAt = QDateTime::currentMSecsSinceEpoch();
  process.start();
  if (!process.waitForStarted(10000)) return std::nullopt;
  QElapsedTimer limit;
  limit.start();
  while (limit.elapsed() < 30000 && process.state() == QProcess::Running) {
    QThread::msleep(2);
    if (!log.open(QIODevice::ReadOnly)) continue;
    log.seek(logStart);
    const QString text = QString::fromUtf8(log.readAll());
    log.close();
    const qsizetype at = text.indexOf(QStringLiteral("  ") + ready);
    if (at < 0) continue;
    Run run;
    run.rssMb = rssMbOf(process.processId());
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      const std::optional<qint64> stamp = stampOf(line);
      const QString entry = line.section(QStringLiteral("  "), 1);
      if (stamp) run.steps << QStringLiteral("%1 ms  %2").arg(*stamp - execAt, 5).arg(entry);
      if (stamp && entry.startsWith(ready)) run.readyMs = double(*stamp - execAt);
    }
    return run;
  }
  return std::nullopt;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Signs in to the fake API's demo restaurant and keeps the session where the app restores it.
bool storeDemoSession(const QString &origin) {
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(origin + QStringLiteral("/api/auth/demo-login")));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply *reply = network.post(request, QByteArray("{}"));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  const Json answer = parseJson(reply->readAll());
  reply->deleteLater();
  const AuthSession session = AuthSession::fromJson(answer);
  if (session.token.isEmpty()) return false;
  KeychainSecureStore secure;
  Preferences preferences(Preferences::defaultFilePath());
  SessionStore sessions(secure, preferences);
  bool saved = false, done = false;
  auto save = [](SessionStore *store, AuthSession value, bool *ok,
                 bool *finished) -> QCoro::Task<> {
    try {
      co_await store->save(std::move(value));
      *ok = true;
    } catch (...) {
    }
    *finished = true;
  };
  QCoro::Task<> saving = save(&sessions, session, &saved, &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return saved;
}

} // namespace

int main(int argc, char **argv) {
  // Once more on a private session bus with a Secret Service, in a throwaway HOME.
  if (qEnvironmentVariableIsEmpty("KORDAL_EXPECT_SECRET_SERVICE")) {
    std::vector<char *> args{const_cast<char *>(KORDAL_KEYRING_SCRIPT), argv[0]};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(KORDAL_KEYRING_SCRIPT, args.data());
    std::perror("cannot start " KORDAL_KEYRING_SCRIPT);
    return 1;
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Kordal"));
  QCoreApplication::setOrganizationName(QStringLiteral("Kordal"));
  int runs = 5, idleSeconds = 10;
  const QStringList arguments = app.arguments();
  for (int i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--runs")) runs = std::max(1, arguments[i + 1].toInt());
    if (arguments[i] == QLatin1String("--idle-seconds"))
      idleSeconds = std::max(0, arguments[i + 1].toInt());
    if (arguments[i] == QLatin1String("--app")) appPath = arguments[i + 1];
    if (arguments[i] == QLatin1String("--fake-api")) fakeApiPath = arguments[i + 1];
  }

  // 1. Signed out, against an origin that refuses connections.
  std::vector<double> ready, rss;
  QStringList steps;
  for (int i = 0; i < runs; ++i) {
    QProcess process;
    const std::optional<Run> run = startUntil(QStringLiteral("http://127.0.0.1:9"),
                                              QStringLiteral("Ready — signed out"), process);
    stop(process);
    if (!run) {
      std::fprintf(stderr, "run %d: no \"Ready — signed out\" in the start-up log\n", i + 1);
      return 1;
    }
    std::printf("run %d: exec -> Ready %.0f ms, RSS %.1f MB\n", i + 1, run->readyMs, run->rssMb);
    ready.push_back(run->readyMs);
    rss.push_back(run->rssMb);
    if (i == runs - 1) steps = run->steps;
  }
  std::printf("start-up log of the last run:\n");
  for (const QString &line : steps) std::printf("  %s\n", qPrintable(line));
  std::printf("exec -> \"Ready — signed out\": min %.0f ms, median %.0f ms (%d runs)\n",
              *std::min_element(ready.begin(), ready.end()), median(ready), runs);
  std::printf("RSS at Ready: min %.1f MB, median %.1f MB\n",
              *std::min_element(rss.begin(), rss.end()), median(rss));
  std::fflush(stdout);

  // 2. Signed in to the demo restaurant, idle.
  QProcess fake;
  const QString origin = startFakeApi(fake, fakeApiPath);
  if (origin.isEmpty() || !storeDemoSession(origin)) {
    std::fprintf(stderr, "could not sign in to the fake API\n");
    stop(fake);
    return 1;
  }
  QProcess shell;
  const std::optional<Run> signedIn =
      startUntil(origin, QStringLiteral("Ready — signed in"), shell);
  if (!signedIn) {
    std::fprintf(stderr, "no \"Ready — signed in\" in the start-up log\n");
    stop(shell);
    stop(fake);
    return 1;
  }
  QThread::sleep(static_cast<unsigned long>(idleSeconds));
  const double idle = rssMbOf(shell.processId());
  const double peak = rssMbOf(shell.processId(), "VmHWM:");
  stop(shell);
  stop(fake);
  std::printf("signed in (demo restaurant): exec -> Ready %.0f ms; RSS after %d s idle %.1f MB "
              "(peak %.1f MB)\n",
              signedIn->readyMs, idleSeconds, idle, peak);
  return 0;
}
