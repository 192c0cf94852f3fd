#include "platform/raw_print_queue.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cups/cups.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace kordal {

namespace {

#ifndef _WIN32

// One job through the thread's default connection to cupsd (CUPS_HTTP_DEFAULT is per thread).
class CupsPrintQueue final : public RawPrintQueue {
public:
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
    if (format == Format::pdf) count = cupsAddOption("print-scaling", "none", count, &options);
    if (copies > 1)
      count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    const ipp_status_t status = cupsCreateDestJob(CUPS_HTTP_DEFAULT, _dest, _info, &_job,
                                                  title.constData(), count, options);
    cupsFreeOptions(count, options);
    return status == IPP_STATUS_OK && _job > 0 ? true : fail();
  }
  bool startDocument(const QByteArray &title, Format format) override {
    const char *type = format == Format::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    const http_status_t status = cupsStartDestDocument(CUPS_HTTP_DEFAULT, _dest, _info, _job,
                                                       title.constData(), type, 0, nullptr, 1);
    return status == HTTP_STATUS_CONTINUE ? true : fail();
  }
  qint64 write(const char *data, qint64 size) override {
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
    if (_job > 0 && _dest) cupsCancelDestJob(CUPS_HTTP_DEFAULT, _dest, _job);
  }
  int lastError() override { return _code; }

private:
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

#else

// winspool.drv and kernel32.dll, loaded by name, each export looked up by name.
class Library {
public:
  explicit Library(const wchar_t *name) : _module(LoadLibraryW(name)) {}
  ~Library() {
    if (_module) FreeLibrary(_module);
  }
  Library(const Library &) = delete;
  Library &operator=(const Library &) = delete;
  template <typename Fn> Fn bind(const char *name) const {
    return _module ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(_module, name)))
                   : nullptr;
  }

private:
  HMODULE _module;
};

// DOC_INFO_1W: three pointers, 24 bytes on 64-bit Windows.
struct DocInfo1 {
  wchar_t *docName;
  wchar_t *outputFile;
  wchar_t *datatype;
};

using OpenPrinterWFn = BOOL(WINAPI *)(wchar_t *, HANDLE *, void *);
using StartDocPrinterWFn = DWORD(WINAPI *)(HANDLE, DWORD, BYTE *);
using HandleFn = BOOL(WINAPI *)(HANDLE);
using WritePrinterFn = BOOL(WINAPI *)(HANDLE, void *, DWORD, DWORD *);
using GetPrinterDriverWFn = BOOL(WINAPI *)(HANDLE, wchar_t *, DWORD, BYTE *, DWORD, DWORD *);
using GetLastErrorFn = DWORD(WINAPI *)();

struct Spooler {
  Library winspool{L"winspool.drv"};
  Library kernel32{L"kernel32.dll"};
  OpenPrinterWFn openPrinter = winspool.bind<OpenPrinterWFn>("OpenPrinterW");
  StartDocPrinterWFn startDoc = winspool.bind<StartDocPrinterWFn>("StartDocPrinterW");
  HandleFn startPage = winspool.bind<HandleFn>("StartPagePrinter");
  WritePrinterFn writePrinter = winspool.bind<WritePrinterFn>("WritePrinter");
  HandleFn endPage = winspool.bind<HandleFn>("EndPagePrinter");
  HandleFn endDoc = winspool.bind<HandleFn>("EndDocPrinter");
  HandleFn closePrinter = winspool.bind<HandleFn>("ClosePrinter");
  GetPrinterDriverWFn getDriver = winspool.bind<GetPrinterDriverWFn>("GetPrinterDriverW");
  GetLastErrorFn lastError = kernel32.bind<GetLastErrorFn>("GetLastError");

  DWORD error() const { return lastError ? lastError() : 0; }
};

std::wstring wide(const QByteArray &utf8) { return QString::fromUtf8(utf8).toStdWString(); }

// One RAW job: OpenPrinterW, StartDocPrinterW, StartPagePrinter, one WritePrinter, then
// EndPagePrinter, EndDocPrinter and ClosePrinter for whatever was opened, also after a failure.
class WinspoolPrintQueue final : public RawPrintQueue {
public:
  ~WinspoolPrintQueue() override {
    if (_page && _s.endPage) _s.endPage(_handle);
    if (_doc && _s.endDoc) _s.endDoc(_handle);
    if (_opened && _s.closePrinter) _s.closePrinter(_handle);
  }
  bool open(const QByteArray &queue) override {
    if (!_s.openPrinter || !_s.startDoc || !_s.startPage || !_s.writePrinter || !_s.endPage ||
        !_s.endDoc || !_s.closePrinter)
      return fail(ERROR_PROC_NOT_FOUND);
    std::wstring name = wide(queue);
    if (!_s.openPrinter(name.data(), &_handle, nullptr)) return fail(_s.error());
    _opened = true;
    return true;
  }
  bool createJob(const QByteArray &title, Format format, int copies) override {
    // A RAW document is one copy: more would need a DEVMODE the driver may ignore.
    if (format != Format::raw || copies != 1) return fail(ERROR_NOT_SUPPORTED);
    std::wstring name = wide(title);
    std::wstring datatype = L"RAW";
    DocInfo1 info{name.data(), nullptr, datatype.data()};
    if (_s.startDoc(_handle, 1, reinterpret_cast<BYTE *>(&info)) == 0) return fail(_s.error());
    _doc = true;
    return true;
  }
  bool startDocument(const QByteArray &, Format) override {
    if (!_s.startPage(_handle)) return fail(_s.error());
    _page = true;
    return true;
  }
  qint64 write(const char *data, qint64 size) override {
    const DWORD count = DWORD(std::min<qint64>(size, qint64(MAXDWORD)));
    DWORD written = 0;
    const BOOL ok = _s.writePrinter(_handle, const_cast<char *>(data), count, &written);
    // The code belongs to WritePrinter: read it before any other call can replace it.
    if (!ok) {
      fail(_s.error());
      return -1;
    }
    return qint64(written);
  }
  bool finishDocument() override {
    bool ok = true;
    if (_page) {
      _page = false;
      if (!_s.endPage(_handle)) ok = fail(_s.error());
    }
    if (_doc) {
      _doc = false;
      if (!_s.endDoc(_handle) && ok) ok = fail(_s.error());
    }
    return ok;
  }
  // No abort call is bound: the ended document stays with the spooler.
  void cancelJob() override {}
  int lastError() override { return int(_code); }

private:
  bool fail(DWORD code) {
    _code = code;
    return false;
  }
  Spooler _s;
  HANDLE _handle = nullptr;
  bool _opened = false;
  bool _doc = false;
  bool _page = false;
  DWORD _code = 0;
};

#endif

} // namespace

std::unique_ptr<RawPrintQueue> systemRawPrintQueue() {
#ifdef _WIN32
  return std::make_unique<WinspoolPrintQueue>();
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

std::optional<quint32> printerDriverVersion(const QByteArray &queue) {
#ifdef _WIN32
  const Spooler s;
  if (!s.openPrinter || !s.getDriver || !s.closePrinter) return std::nullopt;
  std::wstring name = wide(queue);
  HANDLE handle = nullptr;
  if (!s.openPrinter(name.data(), &handle, nullptr)) return std::nullopt;
  std::optional<quint32> version;
  DWORD needed = 0;
  s.getDriver(handle, nullptr, 2, nullptr, 0, &needed);
  if (needed >= 4) {
    std::vector<BYTE> buffer(needed);
    if (s.getDriver(handle, nullptr, 2, buffer.data(), needed, &needed)) {
      DWORD cVersion = 0;
      std::copy_n(buffer.data(), sizeof cVersion, reinterpret_cast<BYTE *>(&cVersion));
      version = quint32(cVersion);
    }
  }
  s.closePrinter(handle);
  return version;
#else
  Q_UNUSED(queue);
  return std::nullopt;
#endif
}

} // namespace kordal
