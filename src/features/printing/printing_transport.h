#pragma once
// The ways printed output leaves the app: a raw job on a system print queue, a finished PDF on
// a queue, and bytes straight to a network printer over TCP. Print-system calls go through a
// small call interface of the platform layer (CUPS here, winspool under _WIN32) and run on the
// printing pool.

#include "data/network_printer_error.h"
#include "features/printing/printing_printers.h"
#include "platform/raw_print_queue.h"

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

// The print system's job calls, one instance per job (src/platform/raw_print_queue.h).
using PrintQueueCalls = RawPrintQueue;
using PrintQueueCallsFactory = std::function<std::unique_ptr<PrintQueueCalls>()>;

// The platform's calls (libcups to the system's cupsd, winspool under _WIN32).
std::unique_ptr<PrintQueueCalls> platformPrintQueueCalls();
// The factory used from now on; empty restores the platform's.
void setPrintQueueCallsFactory(PrintQueueCallsFactory factory);

// The job name as the print system takes it: at most 255 bytes of UTF-8, cut on a character.
QByteArray printJobTitle(const QString &jobName);

// The platform layer: one raw job on a queue. None on success, else why it failed ("No printer
// chosen" for a blank name, without touching the print system).
QCoro::Task<std::optional<QString>> sendToPrinter(QString queue, QByteArray bytes, QString jobName);
// A finished PDF on a queue, without scaling and without forcing a medium, as one job of the
// given copies (below 1 counts as 1): as is where the queue takes PDF, else through the
// rendered path.
QCoro::Task<std::optional<QString>> sendPdfToPrinter(QString queue, QByteArray pdf, QString jobName,
                                                     int copies = 1);

// The path for a finished PDF on a queue that takes none (Windows): the pages rendered and
// painted through the driver as one job. Runs on a print-call thread; none on success, else why
// it failed. The UI layer installs it at start (installRenderedPdfPrinting); empty removes it.
using RenderedPdfPrinter = std::function<std::optional<QString>(
    const QString &queue, const QByteArray &pdf, const QString &jobName, int copies)>;
void setRenderedPdfPrinter(RenderedPdfPrinter printer);
// Tests: every PDF job takes the rendered path, also where the queue takes PDF.
void setRenderAllPdfJobs(bool on);
// Whether PDF jobs take the rendered path here (never behind CUPS unless tests ask).
bool pdfJobsRendered();
// Whether a finished PDF can reach a queue here, as is or rendered.
bool queuesPrintPdf();

namespace RawPrinter {
// The error text of the last raw job (none after a successful one).
const std::optional<QString> &lastError();
void clearLastError();
void setLastError(std::optional<QString> error);
// A step's failure text: step + " failed (CUPS error N)" ("Windows error N" there), or
// step + " failed" for code 0.
QString failedText(const QString &step, int code);
// A blank queue gives noPrinter; otherwise the job's result, its text kept in lastError.
QCoro::Task<PrintResult> sendRaw(QString queue, QByteArray bytes, QString jobName);
// Whether the queue's driver drops raw jobs (a version-4 driver; never behind CUPS). Blank: false.
// The answer, also one that came from an error, is kept for 10 minutes per queue.
QCoro::Task<bool> dropsRaw(QString queue);
// Tests: the driver-version reader used by dropsRaw (empty: the platform's), and a fresh cache.
using DriverVersionProbe = std::function<std::optional<quint32>(const QByteArray &queue)>;
void setDriverVersionProbe(DriverVersionProbe probe);
void clearDropsCache();
} // namespace RawPrinter

// printModeOf, with escpos turned into driver when the queue drops raw jobs.
QCoro::Task<PrintMode> effectivePrintMode(ConfiguredPrinter printer);

// A PDF on a system printer without a dialog: done or failed (unsupported where the queue takes
// no PDF and no rendered path is installed); clears RawPrinter::lastError.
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

// A bare host name or IP address: no scheme, path, port, user or blanks.
bool isBarePrinterHost(const QString &host);
// 1..65535.
bool isPrinterPort(qint64 port);

// Connects, writes every byte, flushes and closes. Throws NetworkPrinterError with the socket's
// text and code ("Connection refused (111)"), or for a host or port that is not valid.
QCoro::Task<> sendToNetworkPrinter(QString host, qint64 port, QByteArray bytes,
                                   std::optional<NetworkPrinterLimits> limits = std::nullopt);

} // namespace kordal
