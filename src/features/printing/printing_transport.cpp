#include "features/printing/printing_transport.h"

#include <QCoroFuture>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>

#ifndef _WIN32
#include <cups/cups.h>
#endif

#include <cerrno>
#include <cstring>

namespace kordal {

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

#ifndef _WIN32
// One CUPS job through the thread's default connection (CUPS_HTTP_DEFAULT is per thread).
class CupsQueueCalls final : public PrintQueueCalls {
public:
  ~CupsQueueCalls() override {
    if (_info) cupsFreeDestInfo(_info);
    if (_dest) cupsFreeDests(1, _dest);
  }
  bool open(const QByteArray &queue) override {
    _dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!_dest) return false;
    _info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, _dest);
    return _info != nullptr;
  }
  bool createJob(const QByteArray &title, Format format) override {
    int count = 0;
    cups_option_t *options = nullptr;
    if (format == Format::pdf) count = cupsAddOption("print-scaling", "none", count, &options);
    const ipp_status_t status =
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, _dest, _info, &_job, title.constData(), count, options);
    cupsFreeOptions(count, options);
    return status == IPP_STATUS_OK && _job > 0;
  }
  bool startDocument(const QByteArray &title, Format format) override {
    const char *type = format == Format::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    _started = cupsStartDestDocument(CUPS_HTTP_DEFAULT, _dest, _info, _job, title.constData(), type, 0,
                                     nullptr, 1) == HTTP_STATUS_CONTINUE;
    return _started;
  }
  qint64 write(const char *data, qint64 size) override {
    return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size_t(size)) == HTTP_STATUS_CONTINUE ? size : -1;
  }
  bool finishDocument() override {
    _started = false;
    return cupsFinishDestDocument(CUPS_HTTP_DEFAULT, _dest, _info) == IPP_STATUS_OK;
  }
  void cancelJob() override {
    if (_job > 0 && _dest) cupsCancelDestJob(CUPS_HTTP_DEFAULT, _dest, _job);
  }
  int lastError() override {
    const ipp_status_t status = cupsLastError();
    return status == IPP_STATUS_OK ? 0 : int(status);
  }

private:
  cups_dest_t *_dest = nullptr;
  cups_dinfo_t *_info = nullptr;
  int _job = 0;
  bool _started = false;
};
#endif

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

constexpr qint64 kWriteChunk = 64 * 1024;

// The whole job on a worker thread: none on success, else the failing step's text.
std::optional<QString> runQueueJob(PrintQueueCallsFactory factory, QString queue, QByteArray bytes,
                                   QString jobName, PrintQueueCalls::Format format) {
  try {
    std::unique_ptr<PrintQueueCalls> calls = factory ? factory() : platformPrintQueueCalls();
    if (!calls) return RawPrinter::failedText(QStringLiteral("Opening printer \"%1\"").arg(queue), 0);
    const QByteArray title = printJobTitle(jobName);
    if (!calls->open(queue.toUtf8()))
      return RawPrinter::failedText(QStringLiteral("Opening printer \"%1\"").arg(queue), calls->lastError());
    if (!calls->createJob(title, format))
      return RawPrinter::failedText(QStringLiteral("Starting the print job"), calls->lastError());
    if (!calls->startDocument(title, format)) {
      const int code = calls->lastError();
      calls->cancelJob();
      return RawPrinter::failedText(QStringLiteral("Starting the page"), code);
    }
    qint64 written = 0;
    const qint64 total = bytes.size();
    while (written < total) {
      const qint64 asked = std::min(kWriteChunk, total - written);
      const qint64 took = calls->write(bytes.constData() + written, asked);
      if (took < 0) {
        const int code = calls->lastError();
        calls->finishDocument();
        calls->cancelJob();
        return RawPrinter::failedText(QStringLiteral("Sending the receipt"), code);
      }
      written += std::min(took, asked);
      if (took < asked) {
        calls->finishDocument();
        calls->cancelJob();
        return QStringLiteral("The printer took %1 of %2 bytes").arg(written).arg(total);
      }
    }
    if (!calls->finishDocument()) {
      const int code = calls->lastError();
      calls->cancelJob();
      return RawPrinter::failedText(QStringLiteral("Sending the receipt"), code);
    }
    return std::nullopt;
  } catch (const std::exception &error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("Printing failed");
  }
}

QCoro::Task<std::optional<QString>> queueJob(QString queue, QByteArray bytes, QString jobName,
                                             PrintQueueCalls::Format format) {
  if (queue.trimmed().isEmpty()) co_return QStringLiteral("No printer chosen");
  QFuture<std::optional<QString>> future = QtConcurrent::run(&printingThreadPool(), &runQueueJob, currentFactory(),
                                                             std::move(queue), std::move(bytes),
                                                             std::move(jobName), format);
  std::optional<QString> error = co_await future;
  co_return error;
}

std::optional<QString> &lastErrorSlot() {
  static std::optional<QString> error;
  return error;
}

} // namespace

std::unique_ptr<PrintQueueCalls> platformPrintQueueCalls() {
#ifndef _WIN32
  return std::make_unique<CupsQueueCalls>();
#else
  return nullptr; // winspool calls: printing_transport_win.cpp
#endif
}

void setPrintQueueCallsFactory(PrintQueueCallsFactory factory) {
  QMutexLocker lock(&factoryMutex());
  factorySlot() = std::move(factory);
}

QByteArray printJobTitle(const QString &jobName) {
  QByteArray bytes = jobName.toUtf8();
  if (bytes.size() <= 255) return bytes;
  qsizetype end = 255;
  // Step back over continuation bytes so the cut falls between characters.
  while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80) --end;
  bytes.truncate(end);
  return bytes;
}

QCoro::Task<std::optional<QString>> sendToPrinter(QString queue, QByteArray bytes, QString jobName) {
  return queueJob(std::move(queue), std::move(bytes), std::move(jobName), PrintQueueCalls::Format::raw);
}

QCoro::Task<std::optional<QString>> sendPdfToPrinter(QString queue, QByteArray pdf, QString jobName) {
  return queueJob(std::move(queue), std::move(pdf), std::move(jobName), PrintQueueCalls::Format::pdf);
}

namespace RawPrinter {

const std::optional<QString> &lastError() { return lastErrorSlot(); }
void clearLastError() { lastErrorSlot().reset(); }
void setLastError(std::optional<QString> error) { lastErrorSlot() = std::move(error); }

QString failedText(const QString &step, int code) {
  if (code == 0) return step + QStringLiteral(" failed");
  return step + QStringLiteral(" failed (CUPS error %1)").arg(code);
}

QCoro::Task<PrintResult> sendRaw(QString queue, QByteArray bytes, QString jobName) {
  if (queue.trimmed().isEmpty()) co_return PrintResult::noPrinter;
  std::optional<QString> error = co_await sendToPrinter(std::move(queue), std::move(bytes), std::move(jobName));
  lastErrorSlot() = error;
  co_return error ? PrintResult::failed : PrintResult::done;
}

QCoro::Task<bool> dropsRaw(QString queue) {
  Q_UNUSED(queue);
  co_return false;
}

} // namespace RawPrinter

QCoro::Task<PrintMode> effectivePrintMode(ConfiguredPrinter printer) {
  const PrintMode mode = co_await printModeOf(printer);
  if (mode != PrintMode::escpos) co_return mode;
  const bool drops = co_await RawPrinter::dropsRaw(printer.url);
  co_return drops ? PrintMode::driver : PrintMode::escpos;
}

QCoro::Task<PrintResult> printPdfDirect(SystemPrinter printer, QByteArray pdf, QString jobName) {
  RawPrinter::clearLastError();
#ifdef _WIN32
  Q_UNUSED(printer);
  Q_UNUSED(pdf);
  Q_UNUSED(jobName);
  co_return PrintResult::unsupported; // needs a PDF renderer on Windows
#else
  std::optional<QString> error = co_await sendPdfToPrinter(printer.url, std::move(pdf), std::move(jobName));
  co_return error ? PrintResult::failed : PrintResult::done;
#endif
}

QCoro::Task<PrintResult> printPdfToQueue(QString url, QByteArray pdf, QString jobName) {
  if (url.trimmed().isEmpty()) co_return PrintResult::noPrinter;
  SystemPrinter printer;
  printer.url = url;
  printer.name = url;
  printer.isDefault = false;
  printer.isAvailable = true;
  PrintResult result = co_await printPdfDirect(std::move(printer), std::move(pdf), std::move(jobName));
  co_return result;
}

// ---- network printers

NetworkPrinterLimits &defaultNetworkPrinterLimits() {
  static NetworkPrinterLimits limits;
  return limits;
}

bool isBarePrinterHost(const QString &host) {
  if (host.isEmpty() || host.size() > 253) return false;
  QHostAddress address;
  if (address.setAddress(host)) return true;
  static const QRegularExpression name(
      QStringLiteral("^[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,62})(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,62}))*\\.?$"));
  return name.match(host).hasMatch();
}

bool isPrinterPort(qint64 port) { return port >= 1 && port <= 65535; }

namespace {

QString osErrorText(int code) {
  return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(code))).arg(code);
}

QString socketErrorText(const QTcpSocket &socket) {
  switch (socket.error()) {
  case QAbstractSocket::ConnectionRefusedError: return osErrorText(ECONNREFUSED);
  case QAbstractSocket::RemoteHostClosedError: return osErrorText(ECONNRESET);
  case QAbstractSocket::SocketTimeoutError: return osErrorText(ETIMEDOUT);
  case QAbstractSocket::NetworkError: return osErrorText(ENETUNREACH);
  case QAbstractSocket::SocketAccessError: return osErrorText(EACCES);
  case QAbstractSocket::SocketResourceError: return osErrorText(EMFILE);
  default:
    return QStringLiteral("%1 (%2)").arg(socket.errorString()).arg(int(socket.error()));
  }
}

enum class SocketWait { happened, failed, timedOut };

// Waits for the socket's connect (or, with written set, its next written bytes), an error, or
// the limit, whichever comes first.
QCoro::Task<SocketWait> waitForSocket(QTcpSocket *socket, bool written, int limitMs) {
  auto promise = std::make_shared<QPromise<SocketWait>>();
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
    links << QObject::connect(socket, &QTcpSocket::connected, socket, [settle] { settle(SocketWait::happened); });
  links << QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                            [settle](QAbstractSocket::SocketError) { settle(SocketWait::failed); });
  links << QObject::connect(socket, &QAbstractSocket::disconnected, socket, [settle] { settle(SocketWait::failed); });
  links << QObject::connect(&timer, &QTimer::timeout, &timer, [settle] { settle(SocketWait::timedOut); });
  timer.start(limitMs);
  if (!written && socket->state() == QAbstractSocket::ConnectedState) settle(SocketWait::happened);
  const SocketWait outcome = co_await future;
  for (const QMetaObject::Connection &link : links) QObject::disconnect(link);
  co_return outcome;
}


} // namespace

QCoro::Task<> sendToNetworkPrinter(QString host, qint64 port, QByteArray bytes,
                                   std::optional<NetworkPrinterLimits> limits) {
  if (!isBarePrinterHost(host))
    throw NetworkPrinterError(QStringLiteral("Not a printer address: \"%1\"").arg(host).toStdString());
  if (!isPrinterPort(port))
    throw NetworkPrinterError(QStringLiteral("Not a printer port: %1").arg(port).toStdString());
  const NetworkPrinterLimits limit = limits.value_or(defaultNetworkPrinterLimits());

  auto socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(host, quint16(port));
  const SocketWait connected = co_await waitForSocket(socket.get(), false, int(limit.connect.count()));
  if (connected != SocketWait::happened) {
    const QString text = connected == SocketWait::timedOut ? osErrorText(ETIMEDOUT) : socketErrorText(*socket);
    socket->abort();
    throw NetworkPrinterError(text.toStdString());
  }

  const qint64 total = bytes.size();
  if (total > 0 && socket->write(bytes) != total) {
    const QString text = socketErrorText(*socket);
    socket->abort();
    throw NetworkPrinterError(text.toStdString());
  }
  while (socket->bytesToWrite() > 0) {
    const qint64 before = socket->bytesToWrite();
    const SocketWait progressed = co_await waitForSocket(socket.get(), true, int(limit.stall.count()));
    if (progressed != SocketWait::happened) {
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
  if (socket->state() != QAbstractSocket::UnconnectedState)
    co_await waitForSocket(socket.get(), true, int(limit.stall.count()));
  socket->abort();
}

} // namespace kordal
