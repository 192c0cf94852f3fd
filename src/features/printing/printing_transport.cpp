/*
 * Sends print jobs to operating-system queues and to network printers. queueJob picks installed
 * test calls, the spooler's raw path or a rendered-PDF printer, runs the whole job on its own
 * thread and awaits it within the job limit; it returns none on success or an error text. The test
 * factory, rendered-PDF printer, render-all flag and driver-version probe share one mutex, while
 * the drops cache and the last-error slot are used without locking. Network jobs open a
 * QTcpSocket, write everything and wait for it to drain, throwing NetworkPrinterError on a bad
 * address, a failure or a stall.
 */
#include "features/printing/printing_transport.h"

#include "core/clock.h"
#include "data/error_text.h"
#include "features/printing/printing_system_printers.h"

#include <QCoroFuture>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kordal {

// Gives each result a fixed qualified name; a value outside the enum falls through to an empty
// string.
QString printResultText(PrintResult result) {
  switch (result) {
  case PrintResult::done: return QStringLiteral("PrintResult.done");
  case PrintResult::unsupported: return QStringLiteral("PrintResult.unsupported");
  case PrintResult::noPrinter: return QStringLiteral("PrintResult.noPrinter");
  case PrintResult::failed: return QStringLiteral("PrintResult.failed");
  case PrintResult::bluetoothOff: return QStringLiteral("PrintResult.bluetoothOff");
  }
  return {};
}

namespace {

// One mutex guards the factory, rendered-printer, render-all and probe slots. Readers copy the
// value out under the lock, so the call itself runs unlocked.
QMutex &factoryMutex() {
  static QMutex mutex;
  return mutex;
}
PrintQueueCallsFactory &factorySlot() {
  static PrintQueueCallsFactory factory;
  return factory;
}
PrintQueueCallsFactory currentFactory() {
  QMutexLocker lock(&factoryMutex());
  return factorySlot();
}
RenderedPdfPrinter &renderedSlot() {
  static RenderedPdfPrinter printer;
  return printer;
}
bool &renderAllSlot() {
  static bool all = false;
  return all;
}
RenderedPdfPrinter currentRendered() {
  QMutexLocker lock(&factoryMutex());
  return renderedSlot();
}

// The whole job on a worker thread: none on success, else the failing step's text.
std::optional<QString> runQueueJob(PrintQueueCallsFactory factory, QString queue, QByteArray bytes,
                                   QString jobName, PrintQueueCalls::Format format, int copies) {
  try {
#ifdef _WIN32
    // The spooler runs the RAW job whole and words its own failure texts.
    if (!factory && format == PrintQueueCalls::Format::raw)
      return spoolRawJob(queue, bytes, printJobTitle(jobName));
#endif
    // A test factory wins over the platform's calls. A null result fails with code 0, which gives
    // "Opening printer "X" failed" with no error number.
    std::unique_ptr<PrintQueueCalls> calls = factory ? factory() : platformPrintQueueCalls();
    if (!calls)
      return RawPrinter::failedText(QStringLiteral("Opening printer \"%1\"").arg(queue), 0);
    const QByteArray title = printJobTitle(jobName);
    if (!calls->open(queue.toUtf8()))
      return RawPrinter::failedText(QStringLiteral("Opening printer \"%1\"").arg(queue),
                                    calls->lastError());
    if (!calls->createJob(title, format, copies))
      return RawPrinter::failedText(QStringLiteral("Starting the print job"), calls->lastError());
    // Every failure after createJob cancels the job so no half-made job stays queued. lastError is
    // read before cancelJob, so the code reported belongs to the step that failed.
    if (!calls->startDocument(title, format)) {
      const int code = calls->lastError();
      calls->cancelJob();
      return RawPrinter::failedText(QStringLiteral("Starting the page"), code);
    }
    // One write of the whole document; the code is taken before the document is ended.
    const qint64 total = bytes.size();
    // An empty document skips the write: took is 0, which equals total, and the job finishes with
    // no data.
    const qint64 took = total > 0 ? calls->write(bytes.constData(), total) : 0;
    if (took < 0) {
      const int code = calls->lastError();
      calls->finishDocument();
      calls->cancelJob();
      return RawPrinter::failedText(QStringLiteral("Sending the receipt"), code);
    }
    // A short write, say 300 of 512 bytes, ends and cancels the document and returns "The printer
    // took 300 of 512 bytes".
    if (took < total) {
      calls->finishDocument();
      calls->cancelJob();
      return QStringLiteral("The printer took %1 of %2 bytes").arg(took).arg(total);
    }
    if (!calls->finishDocument()) {
      const int code = calls->lastError();
      calls->cancelJob();
      return RawPrinter::failedText(QStringLiteral("Sending the receipt"), code);
    }
    return std::nullopt;
  } catch (const std::exception &error) {
    return errorText(error);
  } catch (...) {
    return QStringLiteral("Printing failed");
  }
}

QCoro::Task<std::optional<QString>> queueJob(QString queue, QByteArray bytes, QString jobName,
                                             PrintQueueCalls::Format format, int copies = 1) {
  if (queue.trimmed().isEmpty()) co_return QStringLiteral("No printer chosen");
  PrintQueueCallsFactory factory = currentFactory();
  RenderedPdfPrinter rendered;
  // A PDF is rendered only when no test factory is set and pdfJobsRendered says so. In that case a
  // missing rendered printer fails at once instead of sending the PDF to the queue.
  if (format == PrintQueueCalls::Format::pdf && !factory && pdfJobsRendered()) {
    rendered = currentRendered();
    if (!rendered) co_return QStringLiteral("Printing a PDF is not supported on this PC yet");
  }
  QFuture<std::optional<QString>> future = runPrintCall<std::optional<QString>>(
      [factory = std::move(factory), rendered = std::move(rendered), queue,
       bytes = std::move(bytes), jobName = std::move(jobName), format,
       copies]() -> std::optional<QString> {
        if (!rendered) return runQueueJob(factory, queue, bytes, jobName, format, copies);
        try {
          return rendered(queue, bytes, jobName, copies);
        } catch (const std::exception &error) {
          return errorText(error);
        } catch (...) {
          return QStringLiteral("Printing failed");
        }
      });
  const std::chrono::milliseconds limit = printCallLimits().job;
  std::optional<std::optional<QString>> error = co_await awaitPrintCall(future, limit);
  // None means the limit passed. Whole seconds are shown when the limit divides by 1000, so 30000
  // gives "30 s" and 2500 gives "2500 ms".
  if (!error) {
    const qint64 ms = limit.count();
    co_return QStringLiteral("The print system did not answer within ") +
        (ms % 1000 == 0 ? QString::number(ms / 1000) + QStringLiteral(" s")
                        : QString::number(ms) + QStringLiteral(" ms"));
  }
  co_return *error;
}

RawPrinter::DriverVersionProbe &probeSlot() {
  static RawPrinter::DriverVersionProbe probe;
  return probe;
}

// Queue name → (drops raw jobs, when that was found out); used on the GUI thread only.
QHash<QString, std::pair<bool, qint64>> &dropsCache() {
  static QHash<QString, std::pair<bool, qint64>> cache;
  return cache;
}
// Ten minutes in milliseconds; a cached probe answer older than this is probed again.
constexpr qint64 kDropsCacheMs = 10 * 60 * 1000;

// A version-4 driver drops raw jobs; no version or any error counts as not dropping.
bool probeDropsRaw(RawPrinter::DriverVersionProbe probe, QByteArray queue) {
  try {
    const std::optional<quint32> version = probe ? probe(queue) : printerDriverVersion(queue);
    return version == 4u;
  } catch (...) {
    return false;
  }
}

std::optional<QString> &lastErrorSlot() {
  static std::optional<QString> error;
  return error;
}

} // namespace

std::unique_ptr<PrintQueueCalls> platformPrintQueueCalls() { return systemRawPrintQueue(); }

void setPrintQueueCallsFactory(PrintQueueCallsFactory factory) {
  QMutexLocker lock(&factoryMutex());
  factorySlot() = std::move(factory);
}

void setRenderedPdfPrinter(RenderedPdfPrinter printer) {
  QMutexLocker lock(&factoryMutex());
  renderedSlot() = std::move(printer);
}

void setRenderAllPdfJobs(bool on) {
  QMutexLocker lock(&factoryMutex());
  renderAllSlot() = on;
}

// PDFs are rendered when rendering is forced for all jobs or when the system queue cannot take a
// PDF itself.
bool pdfJobsRendered() {
  QMutexLocker lock(&factoryMutex());
  return renderAllSlot() || !systemQueuePrintsPdf();
}

// Queues can print a PDF when no rendering is needed, or when rendering is needed and a rendered
// printer is set.
bool queuesPrintPdf() { return !pdfJobsRendered() || bool(currentRendered()); }

QByteArray printJobTitle(const QString &jobName) {
  QByteArray bytes = jobName.toUtf8();
  if (bytes.size() <= 255) return bytes;
  // If a two-byte character sits at bytes 254 and 255, end steps back to 254 and the title keeps
  // 254 bytes, dropping that whole character.
  qsizetype end = 255;
  // Step back over continuation bytes so the cut falls between characters.
  while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80) --end;
  bytes.truncate(end);
  return bytes;
}

QCoro::Task<std::optional<QString>> sendToPrinter(QString queue, QByteArray bytes,
                                                  QString jobName) {
  return queueJob(std::move(queue), std::move(bytes), std::move(jobName),
                  PrintQueueCalls::Format::raw);
}

QCoro::Task<std::optional<QString>> sendPdfToPrinter(QString queue, QByteArray pdf, QString jobName,
                                                     int copies) {
  // A copy count of zero or less is raised to one.
  return queueJob(std::move(queue), std::move(pdf), std::move(jobName),
                  PrintQueueCalls::Format::pdf, std::max(copies, 1));
}

namespace RawPrinter {

const std::optional<QString> &lastError() { return lastErrorSlot(); }
void clearLastError() { lastErrorSlot().reset(); }
void setLastError(std::optional<QString> error) { lastErrorSlot() = std::move(error); }

QString failedText(const QString &step, int code) {
  // Code 0 means there is no error number, so "Starting the print job failed"; otherwise the text
  // adds printSystemName() and the code.
  if (code == 0) return step + QStringLiteral(" failed");
  return step + QStringLiteral(" failed (%1 error %2)").arg(printSystemName()).arg(code);
}

QCoro::Task<PrintResult> sendRaw(QString queue, QByteArray bytes, QString jobName) {
  if (queue.trimmed().isEmpty()) co_return PrintResult::noPrinter;
  std::optional<QString> error =
      co_await sendToPrinter(std::move(queue), std::move(bytes), std::move(jobName));
  // The outcome is stored on every call, so a success clears an earlier error; the blank-queue
  // return above leaves the slot as it was.
  lastErrorSlot() = error;
  co_return error ? PrintResult::failed : PrintResult::done;
}

void setDriverVersionProbe(DriverVersionProbe probe) {
  QMutexLocker lock(&factoryMutex());
  probeSlot() = std::move(probe);
}

void clearDropsCache() { dropsCache().clear(); }

QCoro::Task<bool> dropsRaw(QString queue) {
  if (queue.trimmed().isEmpty()) co_return false;
  const qint64 now = Clock::nowMs();
  const auto cached = dropsCache().constFind(queue);
  // A cached answer younger than ten minutes is reused without probing.
  if (cached != dropsCache().constEnd() && now - cached->second < kDropsCacheMs)
    co_return cached->first;
  DriverVersionProbe probe;
  {
    QMutexLocker lock(&factoryMutex());
    // The probe is copied under the lock, so a later setDriverVersionProbe does not affect this
    // call.
    probe = probeSlot();
  }
  QFuture<bool> future = runPrintCall<bool>(
      [probe = std::move(probe), name = queue.toUtf8()] { return probeDropsRaw(probe, name); });
  // No answer in time counts as not dropping, like any other failure of the probe.
  const std::optional<bool> answer = co_await awaitPrintCall(future, printCallLimits().probe);
  const bool drops = answer.value_or(false);
  // A timeout is cached as not dropping too, so a queue whose probe hangs is not probed again for
  // ten minutes.
  dropsCache().insert(queue, {drops, Clock::nowMs()});
  co_return drops;
}

} // namespace RawPrinter

QCoro::Task<PrintMode> effectivePrintMode(ConfiguredPrinter printer) {
  const PrintMode mode = co_await printModeOf(printer);
  // Only escpos is checked further: a queue whose driver drops raw jobs is switched to driver
  // mode.
  if (mode != PrintMode::escpos) co_return mode;
  const bool drops = co_await RawPrinter::dropsRaw(printer.url);
  co_return drops ? PrintMode::driver : PrintMode::escpos;
}

QCoro::Task<PrintResult> printPdfDirect(SystemPrinter printer, QByteArray pdf, QString jobName) {
  // The PDF path never sets the last error again, so this call leaves it as none.
  RawPrinter::clearLastError();
  if (!queuesPrintPdf()) co_return PrintResult::unsupported;
  std::optional<QString> error =
      co_await sendPdfToPrinter(printer.url, std::move(pdf), std::move(jobName));
  co_return error ? PrintResult::failed : PrintResult::done;
}

QCoro::Task<PrintResult> printPdfToQueue(QString url, QByteArray pdf, QString jobName) {
  if (url.trimmed().isEmpty()) co_return PrintResult::noPrinter;
  SystemPrinter printer;
  printer.url = url;
  printer.name = url;
  // A minimal record built from the url; printPdfDirect uses only its url.
  printer.isDefault = false;
  printer.isAvailable = true;
  PrintResult result =
      co_await printPdfDirect(std::move(printer), std::move(pdf), std::move(jobName));
  co_return result;
}

// ---- network printers

NetworkPrinterLimits &defaultNetworkPrinterLimits() {
  static NetworkPrinterLimits limits;
  return limits;
}

bool isBarePrinterHost(const QString &host) {
  // 253 is the longest host name accepted. IPv4 and IPv6 addresses pass through QHostAddress
  // before the name pattern is tried.
  if (host.isEmpty() || host.size() > 253) return false;
  QHostAddress address;
  if (address.setAddress(host)) return true;
  // Dot-joined labels of 1 to 63 letters, digits, underscores or hyphens that do not begin with a
  // hyphen, with an optional final dot. "printer-1.local" passes; "-x", "a..b" and anything with a
  // scheme, port or path fail.
  static const QRegularExpression name(QStringLiteral(
      "^[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,62})(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,62}))*\\.?$"));
  return name.match(host).hasMatch();
}

// Port 0 and ports above 65535 are rejected here, before the quint16 cast below could wrap them.
bool isPrinterPort(qint64 port) { return port >= 1 && port <= 65535; }

namespace {

QString osErrorText(int code) {
  return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(code))).arg(code);
}

// Maps the common Qt socket errors to matching errno texts so messages read like OS errors; other
// errors use Qt's text and its enum number.
QString socketErrorText(const QTcpSocket &socket) {
  switch (socket.error()) {
  case QAbstractSocket::ConnectionRefusedError: return osErrorText(ECONNREFUSED);
  case QAbstractSocket::RemoteHostClosedError: return osErrorText(ECONNRESET);
  case QAbstractSocket::SocketTimeoutError: return osErrorText(ETIMEDOUT);
  case QAbstractSocket::NetworkError: return osErrorText(ENETUNREACH);
  case QAbstractSocket::SocketAccessError: return osErrorText(EACCES);
  case QAbstractSocket::SocketResourceError: return osErrorText(EMFILE);
  default: return QStringLiteral("%1 (%2)").arg(socket.errorString()).arg(int(socket.error()));
  }
}

enum class SocketWait { happened, failed, timedOut };

// Waits for the socket's connect (or, with written set, its next written bytes), an error, or
// the limit, whichever comes first.
QCoro::Task<SocketWait> waitForSocket(QTcpSocket *socket, bool written, int limitMs) {
  auto promise = std::make_shared<QPromise<SocketWait>>();
  // The flag makes settle take effect once: the first of connect, written bytes, error, disconnect
  // or timeout wins, and later signals are ignored.
  auto settled = std::make_shared<bool>(false);
  promise->start();
  QFuture<SocketWait> future = promise->future();
  auto settle = [promise, settled](SocketWait outcome) {
    if (*settled) return;
    *settled = true;
    promise->addResult(outcome);
    promise->finish();
  };
  QTimer timer;
  timer.setSingleShot(true);
  QList<QMetaObject::Connection> links;
  if (written)
    links << QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                              [settle](qint64) { settle(SocketWait::happened); });
  else
    links << QObject::connect(socket, &QTcpSocket::connected, socket,
                              [settle] { settle(SocketWait::happened); });
  links << QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                            [settle](QAbstractSocket::SocketError) { settle(SocketWait::failed); });
  links << QObject::connect(socket, &QAbstractSocket::disconnected, socket,
                            [settle] { settle(SocketWait::failed); });
  links << QObject::connect(&timer, &QTimer::timeout, &timer,
                            [settle] { settle(SocketWait::timedOut); });
  timer.start(limitMs);
  // A socket that was already connected before the signal was hooked would never emit connected,
  // so it settles at once.
  if (!written && socket->state() == QAbstractSocket::ConnectedState) settle(SocketWait::happened);
  const SocketWait outcome = co_await future;
  // Without disconnecting, each later wait on the same socket would leave its lambdas firing on
  // the socket's signals.
  for (const QMetaObject::Connection &link : links) QObject::disconnect(link);
  co_return outcome;
}

} // namespace

QCoro::Task<> sendToNetworkPrinter(QString host, qint64 port, QByteArray bytes,
                                   std::optional<NetworkPrinterLimits> limits) {
  if (!isBarePrinterHost(host))
    throw NetworkPrinterError(
        QStringLiteral("Not a printer address: \"%1\"").arg(host).toStdString());
  if (!isPrinterPort(port))
    throw NetworkPrinterError(QStringLiteral("Not a printer port: %1").arg(port).toStdString());
  const NetworkPrinterLimits limit = limits.value_or(defaultNetworkPrinterLimits());

  auto socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(host, quint16(port));
  const SocketWait connected =
      co_await waitForSocket(socket.get(), false, int(limit.connect.count()));
  if (connected != SocketWait::happened) {
    const QString text =
        connected == SocketWait::timedOut ? osErrorText(ETIMEDOUT) : socketErrorText(*socket);
    socket->abort();
    throw NetworkPrinterError(text.toStdString());
  }

  const qint64 total = bytes.size();
  // Anything but the full count means the socket did not accept all the data.
  if (total > 0 && socket->write(bytes) != total) {
    const QString text = socketErrorText(*socket);
    socket->abort();
    throw NetworkPrinterError(text.toStdString());
  }
  // Each wait gets a fresh stall limit, so a slow printer that keeps taking bytes never times out;
  // only a pause longer than the limit does.
  while (socket->bytesToWrite() > 0) {
    const qint64 before = socket->bytesToWrite();
    const SocketWait progressed =
        co_await waitForSocket(socket.get(), true, int(limit.stall.count()));
    if (progressed != SocketWait::happened) {
      // With 1000 bytes and 400 still buffered before the wait, the text says the printer stopped
      // after 600 of 1000 bytes.
      const QString text =
          progressed == SocketWait::failed
              ? socketErrorText(*socket)
              : QStringLiteral("The printer stopped taking data after %1 of %2 bytes (%3)")
                    .arg(total - before)
                    .arg(total)
                    .arg(osErrorText(ETIMEDOUT));
      socket->abort();
      throw NetworkPrinterError(text.toStdString());
    }
  }
  socket->flush();
  socket->disconnectFromHost();
  // If the socket has not closed yet, one more wait lasts until bytes are written, it disconnects
  // or errors, or the stall limit passes. Its outcome is ignored, and abort ends the socket either
  // way.
  if (socket->state() != QAbstractSocket::UnconnectedState)
    co_await waitForSocket(socket.get(), true, int(limit.stall.count()));
  socket->abort();
}

} // namespace kordal
