#pragma once
// The ways printed output leaves the app: a raw job on a system print queue, a finished PDF on
// a queue, and bytes straight to a network printer over TCP. Print-system calls go through a
// small call interface (CUPS here, winspool under _WIN32) and run on the printing pool.

#include "features/printing/printing_printers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kordal {

enum class PrintResult { done, unsupported, noPrinter, failed, bluetoothOff };
// "PrintResult.done" and so on.
QString printResultText(PrintResult result);

// The print system's job calls, one instance per job, used on one worker thread. Each call
// answers whether it worked; lastError() is the system's code of the last failure (0: none).
class PrintQueueCalls {
public:
  enum class Format { raw, pdf };
  virtual ~PrintQueueCalls() = default;
  // Destination lookup.
  virtual bool open(const QByteArray &queue) = 0;
  // Job creation; a PDF job carries "print-scaling=none".
  virtual bool createJob(const QByteArray &title, Format format) = 0;
  // Document start.
  virtual bool startDocument(const QByteArray &title, Format format) = 0;
  // Writes a part of the document; the count it took (0..size), or -1 on failure.
  virtual qint64 write(const char *data, qint64 size) = 0;
  // Ends the document; false when the job was not accepted.
  virtual bool finishDocument() = 0;
  // Drops a created job after a failure.
  virtual void cancelJob() = 0;
  virtual int lastError() = 0;
};
using PrintQueueCallsFactory = std::function<std::unique_ptr<PrintQueueCalls>()>;

// The platform's calls (libcups to the system's cupsd).
std::unique_ptr<PrintQueueCalls> platformPrintQueueCalls();
// The factory used from now on; empty restores the platform's.
void setPrintQueueCallsFactory(PrintQueueCallsFactory factory);

// The job name as the print system takes it: at most 255 bytes of UTF-8, cut on a character.
QByteArray printJobTitle(const QString &jobName);

// The platform layer: one raw job on a queue. None on success, else why it failed ("No printer
// chosen" for a blank name, without touching the print system).
QCoro::Task<std::optional<QString>> sendToPrinter(QString queue, QByteArray bytes, QString jobName);
// A finished PDF on a queue, without scaling and without forcing a medium.
QCoro::Task<std::optional<QString>> sendPdfToPrinter(QString queue, QByteArray pdf, QString jobName);

namespace RawPrinter {
// The error text of the last raw job (none after a successful one).
const std::optional<QString> &lastError();
void clearLastError();
void setLastError(std::optional<QString> error);
// A step's failure text: step + " failed (CUPS error N)", or step + " failed" for code 0.
QString failedText(const QString &step, int code);
// A blank queue gives noPrinter; otherwise the job's result, its text kept in lastError.
QCoro::Task<PrintResult> sendRaw(QString queue, QByteArray bytes, QString jobName);
// Whether the queue's driver drops raw jobs: no such drivers behind CUPS, so false here.
QCoro::Task<bool> dropsRaw(QString queue);
} // namespace RawPrinter

// printModeOf, with escpos turned into driver when the queue drops raw jobs.
QCoro::Task<PrintMode> effectivePrintMode(ConfiguredPrinter printer);

// A PDF on a system printer without a dialog: done or failed; clears RawPrinter::lastError.
QCoro::Task<PrintResult> printPdfDirect(SystemPrinter printer, QByteArray pdf, QString jobName);
// noPrinter for a blank url; else printPdfDirect on a record named by the url.
QCoro::Task<PrintResult> printPdfToQueue(QString url, QByteArray pdf, QString jobName);

// ---- network printers

struct NetworkPrinterLimits {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds stall{10000}; // a write that makes no progress for this long fails
};
// The limits used by sendToNetworkPrinter calls without their own (tests shorten them).
NetworkPrinterLimits &defaultNetworkPrinterLimits();

class NetworkPrinterError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A bare host name or IP address: no scheme, path, port, user or blanks.
bool isBarePrinterHost(const QString &host);
// 1..65535.
bool isPrinterPort(qint64 port);

// Connects, writes every byte, flushes and closes. Throws NetworkPrinterError with the socket's
// text and code ("Connection refused (111)"), or for a host or port that is not valid.
QCoro::Task<> sendToNetworkPrinter(QString host, qint64 port, QByteArray bytes,
                                   std::optional<NetworkPrinterLimits> limits = std::nullopt);

} // namespace kordal
