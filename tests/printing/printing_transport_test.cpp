/*
 * Tests for sending print data two ways: straight to a network printer over a socket, and through
 * the system print queue, checked against a local printer sink and a fake queue that records calls
 * and can be set to fail, throw, cut writes short or hang. Most tests run one async call to its
 * end with runSync and check its result, the recorded job or the error text. Static state such as
 * the last error, the drops cache, the driver probe, the clock override and the call limits is
 * reset by the tests that change it, so later tests start clean. The hung-call tests start jobs
 * without waiting and poll the slots their results land in.
 */
#include "features/printing/printing_transport.h"

#include "printing_fake_queue.h"
#include "printing_printer_sink.h"
#include "support/event_wait.h"
#include "support/task_wait.h"

#include "core/async.h"
#include "core/clock.h"
#include "features/printing/printing_system_printers.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using testing::FakePrintQueue;
using testing::PrinterSink;
using testing::runSync;
using Step = FakePrintQueue::Step;

// Builds a repeatable byte run of the given size, so what the sink or queue received can be
// compared with what was sent.
QByteArray pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 131 + 7) & 0xFF);
  return bytes;
}

// Returns the text of the NetworkPrinterError the send throws, or an empty string when the send
// succeeds, so each test can compare one string.
std::string sendError(const QString &host, qint64 port, const QByteArray &bytes,
                      std::optional<NetworkPrinterLimits> limits = std::nullopt) {
  try {
    runSync(sendToNetworkPrinter(host, port, bytes, limits));
  } catch (const NetworkPrinterError &error) {
    return error.what();
  }
  return {};
}

TEST(NetworkPrinter, SendsEveryByteOfAMegabyteAndCloses) {
  PrinterSink sink;
  const QByteArray bytes = pattern(1 << 20);
  // Sends one mebibyte (1 << 20 = 1048576 bytes), enough that the data is split across several
  // writes before the connection closes.
  runSync(sendToNetworkPrinter(QStringLiteral("127.0.0.1"), sink.port(), bytes));
  // The sink counts a connection as finished only once it is closed, so this also checks that the
  // sender closes it.
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 1; }));
  EXPECT_EQ(sink.received(), bytes);
}

TEST(NetworkPrinter, RefusedConnectionGivesTheSystemText) {
  PrinterSink sink(PrinterSink::Mode::refuse);
  EXPECT_EQ(sendError(QStringLiteral("127.0.0.1"), sink.port(), "x"), "Connection refused (111)");
}

TEST(NetworkPrinter, HangingConnectEndsAtTheLimitWhileTheEventLoopRuns) {
  PrinterSink sink(PrinterSink::Mode::hangConnect);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // The 10 ms timer ticks only if the event loop keeps running while the connect waits; in 400 ms
  // that gives far more than the three ticks checked below.
  timer.start(10);
  NetworkPrinterLimits limits;
  limits.connect = std::chrono::milliseconds(400);
  EXPECT_EQ(sendError(QStringLiteral("127.0.0.1"), sink.port(), "x", limits),
            "Connection timed out (110)");
  EXPECT_GT(ticks, 3);
}

TEST(NetworkPrinter, StalledReaderFailsAfterTheWriteLimit) {
  PrinterSink sink(PrinterSink::Mode::stopReading);
  NetworkPrinterLimits limits;
  limits.stall = std::chrono::milliseconds(300);
  const std::string error =
      sendError(QStringLiteral("127.0.0.1"), sink.port(), pattern(64 << 20), limits);
  EXPECT_NE(error.find("The printer stopped taking data after"), std::string::npos) << error;
  EXPECT_NE(error.find("of 67108864 bytes"), std::string::npos) << error;
}

TEST(NetworkPrinter, PortsOutsideTheRangeNeverConnect) {
  PrinterSink sink;
  // The last two wrap onto the sink's own port as a 16-bit number: the check must stop them.
  const qint64 wrapped = qint64(sink.port()) + 65536;
  // 4294967296 is 2^32, so this port keeps the sink's port in its low 32 bits and also in its low
  // 16 bits.
  const qint64 wrappedFar = qint64(sink.port()) + 4294967296LL;
  for (qint64 port : {qint64(0), qint64(-1), qint64(65536), wrapped, wrappedFar}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(sendError(QStringLiteral("127.0.0.1"), port, "x"),
              QStringLiteral("Not a printer port: %1").arg(port).toStdString());
  }
  // Lets any connection that wrongly went out reach the sink before the checks that nothing was
  // accepted or received.
  settleEvents(5);
  EXPECT_EQ(sink.accepted(), 0);
  EXPECT_TRUE(sink.received().isEmpty());
  // 1 and 65535 are the ends of the range that isPrinterPort accepts.
  EXPECT_TRUE(isPrinterPort(65535));
  EXPECT_TRUE(isPrinterPort(1));
}

TEST(NetworkPrinter, HostsMustBeBare) {
  for (const char *host : {"192.168.0.51", "::1", "kds-1.local", "printer", "10.0.0.1"}) {
    SCOPED_TRACE(host);
    EXPECT_TRUE(isBarePrinterHost(QString::fromUtf8(host)));
  }
  // Each rejected host carries something besides a plain name or address: a scheme, a path, a
  // port, a user, a blank, a space, a leading dash or an empty label.
  for (const char *host : {"http://h", "h/x", "h:9100", "u@h", "", " h", "h x", "-h", "h..x"}) {
    SCOPED_TRACE(host);
    EXPECT_FALSE(isBarePrinterHost(QString::fromUtf8(host)));
  }
  EXPECT_EQ(sendError(QStringLiteral("u@h"), 9100, "x"), "Not a printer address: \"u@h\"");
}

TEST(NetworkPrinter, AnIpv6HostReachesItsPrinter) {
  PrinterSink sink(PrinterSink::Mode::record, true);
  // The sink was asked to bind to the IPv6 loopback; when the machine has none, the test is
  // skipped rather than failed.
  if (!sink.bound()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  NetworkPrinterLimits limits;
  limits.connect = std::chrono::milliseconds(2000);
  EXPECT_EQ(sendError(QStringLiteral("::1"), sink.port(), "\x1b@ticket", limits), "");
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 1; }));
  EXPECT_EQ(sink.received(), QByteArray("\x1b@ticket"));
}

TEST(RawQueue, BlankQueueNeverReachesThePrintSystem) {
  FakePrintQueue queue;
  // A queue name that is only spaces counts as blank and is turned away before any queue call, as
  // the empty call list below checks.
  EXPECT_EQ(runSync(RawPrinter::sendRaw(QStringLiteral("   "), "abc", QStringLiteral("Receipt"))),
            PrintResult::noPrinter);
  EXPECT_EQ(runSync(sendToPrinter(QStringLiteral(" "), "abc", QStringLiteral("Receipt"))),
            std::optional<QString>(QStringLiteral("No printer chosen")));
  EXPECT_TRUE(queue.calls().isEmpty());
}

TEST(RawQueue, SendsOneRawJobWithItsTitle) {
  FakePrintQueue queue;
  // 200000 bytes, so the whole body must reach the one job unchanged.
  const QByteArray bytes = pattern(200000);
  EXPECT_EQ(
      runSync(RawPrinter::sendRaw(QStringLiteral("POS-80"), bytes, QStringLiteral("Receipt 17"))),
      PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.queue, QStringLiteral("POS-80"));
  EXPECT_EQ(job.title, QByteArray("Receipt 17"));
  EXPECT_EQ(job.format, PrintQueueCalls::Format::raw);
  EXPECT_EQ(job.bytes, bytes);
  // A successful send leaves no last error behind.
  EXPECT_FALSE(RawPrinter::lastError().has_value());
}

TEST(RawQueue, EachStepReportsItsOwnText) {
  struct Case {
    Step step;
    int code;
    QString text;
  };
  // Each queue step gives its own wording; a code of 0 leaves out the CUPS error part of the text.
  const QList<Case> cases = {
      {Step::open, 1030, QStringLiteral("Opening printer \"Q1\" failed (CUPS error 1030)")},
      {Step::open, 0, QStringLiteral("Opening printer \"Q1\" failed")},
      {Step::createJob, 1281, QStringLiteral("Starting the print job failed (CUPS error 1281)")},
      {Step::startDocument, 1282, QStringLiteral("Starting the page failed (CUPS error 1282)")},
      {Step::write, 1283, QStringLiteral("Sending the receipt failed (CUPS error 1283)")},
      {Step::finishDocument, 0, QStringLiteral("Sending the receipt failed")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // A new queue for each case, so one case's failure setting does not carry into the next.
    FakePrintQueue queue;
    queue.failAt(c.step, c.code);
    EXPECT_EQ(runSync(RawPrinter::sendRaw(QStringLiteral("Q1"), "abc", QStringLiteral("Receipt"))),
              PrintResult::failed);
    EXPECT_EQ(RawPrinter::lastError(), std::optional<QString>(c.text));
    EXPECT_TRUE(queue.finishedJobs().isEmpty());
  }
}

TEST(RawQueue, ShortWriteReportsTheCount) {
  FakePrintQueue queue;
  // The fake queue takes only 40 bytes of each write, so 40 of the 100 bytes are taken, and the
  // job is cancelled instead of left open.
  queue.limitWrite(40);
  EXPECT_EQ(
      runSync(RawPrinter::sendRaw(QStringLiteral("Q1"), pattern(100), QStringLiteral("Receipt"))),
      PrintResult::failed);
  EXPECT_EQ(RawPrinter::lastError(),
            std::optional<QString>(QStringLiteral("The printer took 40 of 100 bytes")));
  EXPECT_TRUE(queue.calls().contains(QStringLiteral("cancelJob")));
}

TEST(RawQueue, ABackendExceptionIsAFailure) {
  FakePrintQueue queue;
  // An exception from the backend becomes a failed result, with the exception's own text as the
  // last error.
  queue.throwAt(Step::startDocument);
  EXPECT_EQ(runSync(RawPrinter::sendRaw(QStringLiteral("Q1"), "abc", QStringLiteral("Receipt"))),
            PrintResult::failed);
  EXPECT_EQ(RawPrinter::lastError(), std::optional<QString>(QStringLiteral("backend crashed")));
}

TEST(RawQueue, JobTitlesAreCutOnACharacterAt255Bytes) {
  // Each U+09A8 is three bytes in UTF-8, so 200 of them make 600 bytes, more than the 255-byte
  // cap.
  const QString bengali = QString(200, QChar(0x09A8)); // three bytes each
  const QByteArray title = printJobTitle(bengali);
  EXPECT_EQ(title.size(), 255);
  // 255 / 3 = 85 whole characters fill the cap exactly.
  EXPECT_EQ(QString::fromUtf8(title), QString(85, QChar(0x09A8)));
  const QByteArray shifted = printJobTitle(QStringLiteral("a") + bengali);
  // With "a" in front, 1 + 85 × 3 = 256 is over the cap, so the cut falls back one character: 1 +
  // 84 × 3 = 253 bytes, and no character is split.
  EXPECT_EQ(shifted.size(), 253);
  EXPECT_EQ(printJobTitle(QStringLiteral("Receipt")), QByteArray("Receipt"));
}

TEST(RawQueue, PdfGoesAsAPdfJob) {
  FakePrintQueue queue;
  EXPECT_EQ(
      runSync(printPdfToQueue(QStringLiteral("Office"), "%PDF-1.4", QStringLiteral("Receipt 1"))),
      PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_EQ(queue.finishedJobs().first().format, PrintQueueCalls::Format::pdf);
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral(" "), "%PDF-1.4", QStringLiteral("Receipt 1"))),
            PrintResult::noPrinter);
  // After the open fails, the count of finished jobs stays at the one from the first call.
  queue.failAt(Step::open, 1030);
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("Office"), "%PDF-1.4", QStringLiteral("x"))),
            PrintResult::failed);
  EXPECT_EQ(queue.finishedJobs().size(), 1);
}

TEST(RawQueue, CopiesGoAsOneJobWithTheCopiesOption) {
  FakePrintQueue queue;
  const QByteArray pdf("%PDF-1.4 two pages");
  // Each call returns an empty optional on success, so EXPECT_FALSE here means no error text came
  // back.
  EXPECT_FALSE(runSync(sendPdfToPrinter(QStringLiteral("Office"), pdf, QStringLiteral("a"), 2)));
  EXPECT_FALSE(runSync(sendPdfToPrinter(QStringLiteral("Office"), pdf, QStringLiteral("b"), 0)));
  EXPECT_FALSE(runSync(sendToPrinter(QStringLiteral("POS-80"), "\x1b@", QStringLiteral("c"))));
  const auto jobs = queue.finishedJobs();
  ASSERT_EQ(jobs.size(), 3);
  EXPECT_EQ(jobs[0].copies, 2);
  // A copy count of 0 is sent as 1, like a raw job with no count.
  EXPECT_EQ(jobs[0].bytes, pdf); // the bytes go once; the system makes the copies
  EXPECT_EQ(jobs[1].copies, 1);
  EXPECT_EQ(jobs[2].copies, 1);
}

TEST(RawQueue, NoQueueDropsRawJobsHere) {
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("POS-80"))));
  ConfiguredPrinter usb(QStringLiteral("usb://xp"));
  EXPECT_EQ(runSync(effectivePrintMode(usb)), PrintMode::escpos);
}

TEST(RawQueue, VersionFourDriversDropRawJobsAndTheAnswerIsKeptTenMinutes) {
  std::atomic<int> probes{0};
  RawPrinter::clearDropsCache();
  // The probe counts its calls and gives version 4 or 3, no answer for "None", and throws for any
  // other name, standing in for a failed query.
  RawPrinter::setDriverVersionProbe([&](const QByteArray &queue) -> std::optional<quint32> {
    ++probes;
    if (queue == "V4") return 4u;
    if (queue == "V3") return 3u;
    if (queue == "None") return std::nullopt;
    throw std::runtime_error("driver query crashed");
  });
  QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
  // The clock is fixed so the cache age can be moved forward by hand.
  Clock::setOverride([&] { return now; });
  auto queuePrinter = [](const char *name) {
    ConfiguredPrinter printer{QString::fromUtf8(name)};
    printer.mode = PrintMode::escpos;
    return printer;
  };
  EXPECT_EQ(runSync(effectivePrintMode(queuePrinter("V3"))), PrintMode::escpos);
  // A version 4 queue set to ESC/POS is switched to driver mode, and a version 3 queue keeps
  // ESC/POS.
  EXPECT_EQ(runSync(effectivePrintMode(queuePrinter("V4"))), PrintMode::driver);
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("None"))));
  // A probe that throws is read as not dropping raw jobs.
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("Broken"))));
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("   "))));
  // Four probes, for V3, V4, None and Broken; the blank name is never probed.
  EXPECT_EQ(probes.load(), 4);

  // Within 10 minutes every answer, also the failed one, comes from the cache.
  now = now.addSecs(9 * 60 + 59);
  // 9 × 60 + 59 = 599 seconds, still inside the ten minutes, so both answers come from the cache
  // and the count stays at 4.
  EXPECT_TRUE(runSync(RawPrinter::dropsRaw(QStringLiteral("V4"))));
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("Broken"))));
  EXPECT_EQ(probes.load(), 4);
  // One more second makes 600 seconds, so the cached answer for V4 has run out and the probe runs
  // again, making 5.
  now = now.addSecs(1);
  EXPECT_TRUE(runSync(RawPrinter::dropsRaw(QStringLiteral("V4"))));
  EXPECT_EQ(probes.load(), 5);

  // Clears the clock override, the probe and the cache, so later tests see the defaults.
  Clock::setOverride({});
  RawPrinter::setDriverVersionProbe({});
  RawPrinter::clearDropsCache();
}

// ---- print calls that never answer

QCoro::Task<> keepResult(QCoro::Task<PrintResult> task,
                         std::shared_ptr<std::optional<PrintResult>> out) {
  // Awaits the print task to its end and stores the result in the shared slot, which the caller
  // can poll.
  const PrintResult result = co_await std::move(task);
  *out = result;
}

// Starts a raw job without waiting; its result lands in the returned slot.
std::shared_ptr<std::optional<PrintResult>> startJob(const char *title) {
  // The slot is shared, so it stays alive for the detached task even after the caller drops its
  // copy.
  auto out = std::make_shared<std::optional<PrintResult>>();
  fireAndForget(
      keepResult(RawPrinter::sendRaw(QStringLiteral("POS-80"), "\x1b@", QString::fromUtf8(title)),
                 out),
      QStringLiteral("test"));
  return out;
}

// Saves the print call limits before each test and puts them back after it; TearDown first
// releases the calls the fake queue holds hung, then clears the last error.
class HungPrintCalls : public ::testing::Test {
protected:
  void SetUp() override { _saved = printCallLimits(); }
  void TearDown() override {
    queue.release();
    printCallLimits() = _saved;
    RawPrinter::clearLastError();
  }
  FakePrintQueue queue;

private:
  PrintCallLimits _saved;
};

TEST_F(HungPrintCalls, FourHungJobsNeverHoldUpTheFifthAndEndAtTheirLimit) {
  // Each job is given 1500 ms, and the first four opens hang.
  printCallLimits().job = std::chrono::milliseconds(1500);
  queue.hangAt(Step::open, 4);
  QList<std::shared_ptr<std::optional<PrintResult>>> hung;
  for (int i = 0; i < 4; ++i) hung << startJob("Receipt H");
  // All four hung calls must really be blocked in the queue before the fifth starts.
  ASSERT_TRUE(waitUntil([&] { return queue.hanging() == 4; }, 3000));

  const auto fifth = startJob("Receipt 5");
  // The 1000 ms wait is shorter than the 1500 ms job limit, so the fifth can only pass if it did
  // not wait behind the hung ones.
  ASSERT_TRUE(waitUntil([&] { return fifth->has_value(); }, 1000))
      << "the fifth job waited behind hung ones";
  EXPECT_EQ(**fifth, PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_EQ(queue.finishedJobs().first().title, QByteArray("Receipt 5"));

  // The hung ones fail at their limit while their calls still hang.
  ASSERT_TRUE(waitUntil(
      [&] { return std::all_of(hung.begin(), hung.end(), [](auto &r) { return r->has_value(); }); },
      5000));
  for (const auto &result : hung) EXPECT_EQ(**result, PrintResult::failed);
  EXPECT_EQ(RawPrinter::lastError(),
            QStringLiteral("The print system did not answer within 1500 ms"));
  // The four calls are still blocked in the queue after their jobs have failed; they are let go
  // only in TearDown.
  EXPECT_EQ(queue.hanging(), 4);
}

TEST_F(HungPrintCalls, AHungProbeCountsAsNotDroppingAndAHungListingAsNoPrinters) {
  printCallLimits().probe = std::chrono::milliseconds(200);
  printCallLimits().listing = std::chrono::milliseconds(200);
  RawPrinter::clearDropsCache();
  // Both calls wait on the gate; it outlives the test in the calls' own hands.
  auto gate = std::make_shared<std::mutex>();
  // The test holds the gate, so both the probe and the listing block on it until it is unlocked
  // below.
  std::unique_lock hold(*gate);
  RawPrinter::setDriverVersionProbe([gate](const QByteArray &) -> std::optional<quint32> {
    std::lock_guard wait(*gate);
    return 4u;
  });
  // The probe does not answer within 200 ms, so dropsRaw returns false even though the probe would
  // give version 4.
  EXPECT_FALSE(runSync(RawPrinter::dropsRaw(QStringLiteral("V4"))));

  class HungSource final : public SystemPrinterSource {
  public:
    explicit HungSource(std::shared_ptr<std::mutex> gate) : _gate(std::move(gate)) {}
    QList<SystemPrinter> listPrinters() override {
      std::lock_guard wait(*_gate);
      SystemPrinter late;
      late.url = QStringLiteral("Late");
      late.name = QStringLiteral("Late");
      return {late};
    }

  private:
    std::shared_ptr<std::mutex> _gate;
  };
  setSystemPrinterSource(std::make_shared<HungSource>(gate));
  // The listing does not answer within 200 ms, so the result is an empty list rather than the late
  // printer.
  EXPECT_TRUE(runSync(listSystemPrinters()).isEmpty());
  // Unlocking lets the blocked calls finish; the gate is shared, so it is still there when they
  // lock it.
  hold.unlock();
  setSystemPrinterSource(nullptr);
  RawPrinter::setDriverVersionProbe({});
  RawPrinter::clearDropsCache();
}

} // namespace
} // namespace kordal
