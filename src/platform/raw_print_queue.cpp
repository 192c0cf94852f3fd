/*
 * Supplies the print-queue backend. Outside Windows that is a CUPS RawPrintQueue; on Windows it is
 * no queue object but spoolRawJob over the spooler wrapper. The CUPS steps run open, createJob,
 * startDocument, write, finishDocument in that order, and each failing step stores cupsLastError()
 * for lastError().
 */
#include "platform/raw_print_queue.h"

#ifdef _WIN32
#include "platform/win32/win32_spooler.h"
#else
#include <cups/cups.h>
#endif

#include <algorithm>
#include <string>

namespace kordal {

namespace {

#ifndef _WIN32

// One job through the thread's default connection to cupsd (CUPS_HTTP_DEFAULT is per thread).
class CupsPrintQueue final : public RawPrintQueue {
public:
  // Frees only what open() obtained. cupsGetNamedDest gives a one-entry array, hence the count of
  // 1.
  ~CupsPrintQueue() override {
    if (_info) cupsFreeDestInfo(_info);
    if (_dest) cupsFreeDests(1, _dest);
  }
  bool open(const QByteArray &queue) override {
    _dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!_dest) return fail();
    _info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, _dest);
    return _info ? true : fail();
  }
  bool createJob(const QByteArray &title, Format format, int copies) override {
    int count = 0;
    cups_option_t *options = nullptr;
    // cupsAddOption returns the new count and may reallocate, so count and options pass through
    // each call and are freed together afterwards.
    if (format == Format::pdf) count = cupsAddOption("print-scaling", "none", count, &options);
    if (copies > 1)
      count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    const ipp_status_t status = cupsCreateDestJob(CUPS_HTTP_DEFAULT, _dest, _info, &_job,
                                                  title.constData(), count, options);
    cupsFreeOptions(count, options);
    // A job id of 0 or less fails even with an OK status.
    return status == IPP_STATUS_OK && _job > 0 ? true : fail();
  }
  bool startDocument(const QByteArray &title, Format format) override {
    const char *type = format == Format::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    // The final 1 marks this document as the job's last.
    const http_status_t status = cupsStartDestDocument(CUPS_HTTP_DEFAULT, _dest, _info, _job,
                                                       title.constData(), type, 0, nullptr, 1);
    return status == HTTP_STATUS_CONTINUE ? true : fail();
  }
  qint64 write(const char *data, qint64 size) override {
    // Sends in 64 KiB pieces; 150000 bytes go as 65536, 65536 and 18928. A refused piece makes the
    // whole write -1, though earlier pieces were already sent.
    constexpr qint64 chunk = 64 * 1024;
    for (qint64 done = 0; done < size;) {
      const qint64 part = std::min(chunk, size - done);
      if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data + done, size_t(part)) !=
          HTTP_STATUS_CONTINUE) {
        fail();
        return -1;
      }
      done += part;
    }
    return size;
  }
  bool finishDocument() override {
    return cupsFinishDestDocument(CUPS_HTTP_DEFAULT, _dest, _info) == IPP_STATUS_OK ? true : fail();
  }
  void cancelJob() override {
    // Only a created job on a found destination is cancelled.
    if (_job > 0 && _dest) cupsCancelDestJob(CUPS_HTTP_DEFAULT, _dest, _job);
  }
  int lastError() override { return _code; }

private:
  // Always false, so steps can end with "ok ? true : fail()". A failure that CUPS reports as OK
  // stores 0.
  bool fail() {
    const ipp_status_t status = cupsLastError();
    _code = status == IPP_STATUS_OK ? 0 : int(status);
    return false;
  }
  cups_dest_t *_dest = nullptr;
  cups_dinfo_t *_info = nullptr;
  int _job = 0;
  int _code = 0;
};

#endif

} // namespace

std::unique_ptr<RawPrintQueue> systemRawPrintQueue() {
#ifdef _WIN32
  // The spooler takes a RAW job whole (spoolRawJob) and no PDF.
  return nullptr;
#else
  return std::make_unique<CupsPrintQueue>();
#endif
}

QString printSystemName() {
#ifdef _WIN32
  return QStringLiteral("Windows");
#else
  return QStringLiteral("CUPS");
#endif
}

bool systemQueuePrintsPdf() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

// The UTF-8 queue name is widened for the spooler probe; other systems give none.
std::optional<quint32> printerDriverVersion(const QByteArray &queue) {
#ifdef _WIN32
  const std::optional<std::uint32_t> version =
      win32::PrinterDriverVersion(QString::fromUtf8(queue).toStdWString());
  if (!version) return std::nullopt;
  return quint32(*version);
#else
  Q_UNUSED(queue);
  return std::nullopt;
#endif
}

#ifdef _WIN32
// The bytes go unchanged as a view, the title is read as UTF-8, and the wrapper's error text is
// taken with fromStdString.
std::optional<QString> spoolRawJob(const QString &queue, const QByteArray &bytes,
                                   const QByteArray &title) {
  const std::optional<std::string> error = win32::SendRawJob(
      queue.toStdWString(), std::string_view(bytes.constData(), std::size_t(bytes.size())),
      QString::fromUtf8(title).toStdWString());
  if (!error) return std::nullopt;
  return QString::fromStdString(*error);
}
#endif

} // namespace kordal
