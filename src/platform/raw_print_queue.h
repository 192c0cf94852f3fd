#pragma once
// The system print queue as the printing layer sees it: one job at a time handed over as raw
// bytes (or, where the system can, a finished PDF), and the driver-version probe. CUPS goes
// step by step; the Windows spooler (platform/win32) takes a RAW job whole. Every call blocks:
// callers run them on a worker thread, never on the GUI thread.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kordal {

// The calls of one job, used on one thread. Each answers whether it worked; lastError() is the
// system's code of the last failure (0: none), read right after the failing call.
class RawPrintQueue {
public:
  enum class Format { raw, pdf };
  virtual ~RawPrintQueue() = default;
  // Destination lookup (OpenPrinterW / cupsGetNamedDest).
  virtual bool open(const QByteArray &queue) = 0;
  // Job creation; a PDF job carries "print-scaling=none" and forces no medium. More than one
  // copy is the job's "copies" option (the system prints them; the bytes go once).
  virtual bool createJob(const QByteArray &title, Format format, int copies) = 0;
  // Document start (the page on winspool).
  virtual bool startDocument(const QByteArray &title, Format format) = 0;
  // Writes the document's bytes; the count taken (0..size), or -1 on failure.
  virtual qint64 write(const char *data, qint64 size) = 0;
  // Ends the document; false when the job was not accepted.
  virtual bool finishDocument() = 0;
  // Drops a created job after a failure, where the system has a call for it.
  virtual void cancelJob() = 0;
  virtual int lastError() = 0;
};

// The system's queue calls; what is still open is closed when the object goes. None on
// Windows, whose RAW jobs go whole through spoolRawJob.
std::unique_ptr<RawPrintQueue> systemRawPrintQueue();

// The name the system's error codes go by in failure texts: "CUPS" or "Windows".
QString printSystemName();

// Whether a finished PDF can go to a queue as is. Windows needs a PDF renderer for that.
bool systemQueuePrintsPdf();

// The version of the queue's printer driver (winspool's DRIVER_INFO_2 cVersion); none when it
// cannot be read, and always none behind CUPS, which has no such drivers.
std::optional<quint32> printerDriverVersion(const QByteArray &queue);

#ifdef _WIN32
// One RAW document on a spooler queue (win32::SendRawJob): none on success, else the failing
// step's text with the Windows error number.
std::optional<QString> spoolRawJob(const QString &queue, const QByteArray &bytes,
                                   const QByteArray &title);
#endif

} // namespace kordal
