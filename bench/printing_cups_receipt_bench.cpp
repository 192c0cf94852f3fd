// printReceipt of a 60-row receipt (logo cached, fake API online) through a private cupsd's raw
// queue whose device is socket://127.0.0.1:<sink>: the time from the call to the first byte at
// the sink, and the longest stall of the GUI thread meanwhile (a 2 ms timer's largest gap).
// Without cupsd a stand-in print system on the printing pool writes the job to the sink.

#include "bench_receipt_sale.h"
#include "features/printing/printing_receipt_logo.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_transport.h"
#include "printing/printing_printer_sink.h"
#include "state/state_test_fixture.h"
#include "ui/ui_theme.h"

#include "bench_run.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kordal;
using kordal::bench::logoPng;

namespace {

// About 60 rows: the fixed rows of a paid sale plus its item table.
ReceiptData sale() {
  // 40 sale lines plus the fixed rows of a paid sale come to about 60 rows.
  ReceiptData data = kordal::bench::saleWith(40);
  data.paid = true;
  data.invoiceShareUrl = QStringLiteral("https://shapla.test/i/1042");
  return data;
}

// The stand-in print system: each job goes to the sink over a blocking socket.
class SinkQueue final : public PrintQueueCalls {
public:
  explicit SinkQueue(quint16 port) : _port(port) {}
  // The printer name is ignored; the job always connects to the sink's port and allows 5 s to
  // connect.
  bool open(const QByteArray &) override {
    _socket.connectToHost(QStringLiteral("127.0.0.1"), _port);
    return _socket.waitForConnected(5000);
  }
  // Job and document setup need nothing for a raw socket, so both report success.
  bool createJob(const QByteArray &, Format, int) override { return true; }
  bool startDocument(const QByteArray &, Format) override { return true; }
  // A short write fails at once. Otherwise the call blocks until the socket's buffer has drained,
  // so the bytes have left before it returns; each wait allows 10 s.
  qint64 write(const char *data, qint64 size) override {
    if (_socket.write(data, size) != size) return -1;
    while (_socket.bytesToWrite() > 0)
      if (!_socket.waitForBytesWritten(10000)) return -1;
    return size;
  }
  // If the socket is already unconnected this succeeds straight away; otherwise it waits up to 5 s
  // for the disconnect.
  bool finishDocument() override {
    _socket.disconnectFromHost();
    return _socket.state() == QAbstractSocket::UnconnectedState ||
           _socket.waitForDisconnected(5000);
  }
  // Aborting drops any unsent bytes and closes the socket at once.
  void cancelJob() override { _socket.abort(); }
  int lastError() override { return 0; }

private:
  quint16 _port;
  QTcpSocket _socket;
};

struct Rig {
  QTemporaryDir folder;
  fake::FakeApi server;
  std::unique_ptr<Preferences> preferences;
  MemorySecureStore secureStore;
  FakeConnectivity connectivity{true};
  std::unique_ptr<AppState> state;
  kordal::testing::PrinterSink sink;
  QString cupsDir;
  QString backend; // what carried the job to the sink

  Rig() {
    // Serves the logo PNG, which the warm-up print downloads once into the logo folder.
    server.route("GET", "/storage/logos/bench.png",
                 [png = logoPng().toStdString()](const fake::RecordedRequest &, Json &) {
                   fake::Reply reply;
                   reply.body = png;
                   reply.contentType = "image/png";
                   return reply;
                 });
    server.start();
    preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
    auto sessions = std::make_unique<SessionStore>(secureStore, *preferences);
    auto api = std::make_unique<ApiClient>(*sessions, server.origin());
    auto database = std::make_unique<LocalDatabase>(folder.path());
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    auto printing = std::make_unique<PrintingKitchenService>(*api, *preferences);
    state = std::make_unique<AppState>(std::move(api), std::move(database), nullptr,
                                       std::move(printing), nullptr, std::move(sessions),
                                       std::move(engine), *preferences);
    const AuthSession session = AuthSession::fromJson(server.sessionFor(fake::kAdminEmail));
    await(state->sessionStore().save(session));
    AppStateProbe(*state).setSession(session);
    // Points the receipt logo cache into the temporary folder; the destructor clears it again.
    setReceiptLogoFolder(folder.filePath(QStringLiteral("logos")));

    QString queue = QStringLiteral("stand-in");
    // The process id in the path keeps runs that overlap apart.
    cupsDir = QStringLiteral("/tmp/kordal-cupsd-bench-%1").arg(QCoreApplication::applicationPid());
    const QString uri = QStringLiteral("socket://127.0.0.1:%1").arg(sink.port());
    // The script is asked to start a cupsd in `cupsDir` with a queue `kordal-bench` whose device
    // is the sink's URI. Success is read from the `ready` file it leaves.
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral(KORDAL_CUPSD_SCRIPT), QStringLiteral("start"), cupsDir,
                       QStringLiteral("kordal-bench"), uri});
    if (QFile::exists(cupsDir + QStringLiteral("/ready"))) {
      // Directs CUPS clients in this process to the private daemon's socket.
      qputenv("CUPS_SERVER", (cupsDir + QStringLiteral("/cups.sock")).toLocal8Bit());
      // The `socket-backend` file names the backend in use, and only feeds the label.
      QFile which(cupsDir + QStringLiteral("/socket-backend"));
      which.open(QIODevice::ReadOnly);
      backend = QStringLiteral("private cupsd, %1 socket backend")
                    .arg(QString::fromUtf8(which.readAll().trimmed()));
      queue = QStringLiteral("kordal-bench");
    } else {
      const quint16 port = sink.port();
      // Without cupsd, each print job gets a SinkQueue on the sink's port.
      setPrintQueueCallsFactory([port] { return std::make_unique<SinkQueue>(port); });
      backend = QStringLiteral("stand-in backend (no cupsd)");
    }
    // One ESC/POS printer on the chosen queue is saved under the state's print tenant key.
    ConfiguredPrinter printer(queue);
    printer.mode = PrintMode::escpos;
    saveConfiguredPrinters(*preferences, printTenantKey(*state), {printer});
  }
  ~Rig() {
    setPrintQueueCallsFactory({});
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral(KORDAL_CUPSD_SCRIPT), QStringLiteral("stop"), cupsDir});
    QDir(cupsDir).removeRecursively();
    setReceiptLogoFolder(QString());
    await(state->dispose());
  }
};

// `data` and `settings` are taken by value, so the coroutine owns them across its suspension.
// `result` and `done` must outlive the task.
QCoro::Task<> printOnce(AppState &state, ReceiptData data, PrinterSettings settings,
                        PrintResult *result, bool *done) {
  *result = co_await printReceipt(state, std::move(data), settings);
  *done = true;
}

void BM_PrintReceiptToFirstByte(benchmark::State &bench) {
  Rig rig;
  PrinterSettings settings;
  settings.logo = QStringLiteral("logos/bench.png");
  settings.printInvoiceQr = true;
  const ReceiptData data = sale();
  std::vector<double> firstByte;
  std::vector<double> stalls;
  int failures = 0;

  // Warm-up: the logo is downloaded once and cached, the queue and fonts are ready.
  {
    // The warm-up waits for the call to finish and for bytes at the sink, so the timed prints
    // start with the logo cached and the queue ready.
    PrintResult result = PrintResult::failed;
    bool done = false;
    QCoro::Task<> task = printOnce(*rig.state, data, settings, &result, &done);
    waitUntil([&] { return done; }, 30000);
    waitUntil([&] { return !rig.sink.received().isEmpty(); }, 30000);
  }

  for (auto _ : bench) {
    // Sink counters are snapshotted so this iteration's arrival and completion are told apart from
    // earlier jobs.
    const int before = rig.sink.finished();
    const qsizetype seen = rig.sink.received().size();
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double stall = 0;
    QTimer ticker;
    // Each tick records the gap since the previous tick. On an idle thread this is about 2 ms, so
    // for example ticks at 4 ms and 49 ms record a 45 ms stall.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      stall = std::max(stall, double(now - lastTick) / 1e6);
      lastTick = now;
    });
    PrintResult result = PrintResult::failed;
    bool done = false;
    clock.start();
    ticker.start(2);
    QCoro::Task<> task = printOnce(*rig.state, data, settings, &result, &done);
    double arrived = -1;
    waitUntil(
        [&] {
          // The first-byte time is stamped at the first poll that sees more received bytes than
          // the snapshot.
          if (arrived < 0 && rig.sink.received().size() > seen)
            arrived = double(clock.nsecsElapsed()) / 1e6;
          // Waiting stops on the first byte, or on a finished call whose result is not `done`.
          return arrived >= 0 || (done && result != PrintResult::done);
        },
        30000);
    // Waiting for the whole job to finish lets the stall cover all of it and leaves the sink idle
    // for the next iteration.
    waitUntil([&] { return done && rig.sink.finished() > before; }, 30000);
    ticker.stop();
    // A failed iteration is counted with zero time and kept out of the percentiles.
    if (arrived < 0 || result != PrintResult::done) {
      ++failures;
      bench.SetIterationTime(0);
      continue;
    }
    firstByte.push_back(arrived);
    stalls.push_back(stall);
    // Manual time is in seconds, so the millisecond arrival is divided by 1 000.
    bench.SetIterationTime(arrived / 1000.0);
  }
  bench.SetLabel(rig.backend.toStdString());
  if (!firstByte.empty()) {
    // The percentiles are taken only over iterations that succeeded.
    bench.counters["median_ms"] = percentileOf(firstByte, 0.5);
    bench.counters["p95_ms"] = percentileOf(firstByte, 0.95);
  }
  if (!stalls.empty()) {
    bench.counters["gui_stall_median_ms"] = percentileOf(stalls, 0.5);
    bench.counters["gui_stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
  }
  bench.counters["failures"] = failures;
}
// Reports manual first-byte times over a fixed 40 iterations, in milliseconds.
BENCHMARK(BM_PrintReceiptToFirstByte)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Fonts are registered before any benchmark renders a receipt.
  registerEmbeddedFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
