/*
 * Drives the Windows spooler and GDI through functions bound by name at run time. SystemSpooler
 * keeps winspool.drv and kernel32.dll loaded for its lifetime and fills a SpoolerCalls table with
 * callables, wrapping the exports whose arguments are fixed. SendRawJob and PrinterDriverVersion
 * act only through such a table, so any table can drive them. ListPrinters and QueryDriverPage
 * instead load their libraries with LoadedLibrary for the length of one call. OpenJob records each
 * step of a job as it begins, so every return path ends and closes them in reverse order.
 */
#include "platform/win32/win32_spooler_calls.h"

#include "platform/win32/win32_text.h"

#include <algorithm>
#include <cstring>

// std::min and std::max always carry their template argument here: <windows.h> without
// NOMINMAX makes min and max macros.

namespace kordal::win32 {

namespace {

// A null module gives a null function. The export address is cast through void* to reach the
// function pointer type.
template <typename Fn> Fn bindExport(HMODULE module, const char *name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name)))
                : nullptr;
}

// A library loaded by name for one call's lifetime.
class LoadedLibrary {
public:
  // _module is null when loading fails; bind then yields null, and every caller checks the
  // functions it gets.
  explicit LoadedLibrary(const wchar_t *name) : _module(LoadLibraryW(name)) {}
  ~LoadedLibrary() {
    if (_module) FreeLibrary(_module);
  }
  LoadedLibrary(const LoadedLibrary &) = delete;
  LoadedLibrary &operator=(const LoadedLibrary &) = delete;
  template <typename Fn> Fn bind(const char *name) const { return bindExport<Fn>(_module, name); }

private:
  HMODULE _module;
};

using OpenPrinterWFn = BOOL(WINAPI *)(LPWSTR, LPHANDLE, LPPRINTER_DEFAULTSW);
using StartDocPrinterWFn = DWORD(WINAPI *)(HANDLE, DWORD, LPBYTE);
using HandleFn = BOOL(WINAPI *)(HANDLE);
using WritePrinterFn = BOOL(WINAPI *)(HANDLE, LPVOID, DWORD, LPDWORD);
using GetPrinterDriverWFn = BOOL(WINAPI *)(HANDLE, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD);
using GetLastErrorFn = DWORD(WINAPI *)();
using EnumPrintersWFn = BOOL(WINAPI *)(DWORD, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD);
using GetDefaultPrinterWFn = BOOL(WINAPI *)(LPWSTR, LPDWORD);
using DeviceCapabilitiesWFn = int(WINAPI *)(LPCWSTR, LPCWSTR, WORD, LPWSTR, const DEVMODEW *);
using CreateDCWFn = HDC(WINAPI *)(LPCWSTR, LPCWSTR, LPCWSTR, const DEVMODEW *);
using GetDeviceCapsFn = int(WINAPI *)(HDC, int);
using DeleteDCFn = BOOL(WINAPI *)(HDC);

// The slot is assigned only when the export exists, so a missing function leaves it empty for
// jobCallsBound to catch.
template <typename Fn, typename Call> void bindCall(Call &call, HMODULE module, const char *name) {
  if (Fn fn = bindExport<Fn>(module, name)) call = fn;
}

// getPrinterDriver and getLastError are not needed for a job; lastErrorOf treats a missing
// getLastError as code 0.
bool jobCallsBound(const SpoolerCalls &c) {
  return c.openPrinter && c.startDocPrinter && c.startPagePrinter && c.writePrinter &&
         c.endPagePrinter && c.endDocPrinter && c.closePrinter;
}

// The steps of one RAW document that have begun; the destructor ends and closes them in
// reverse order.
class OpenJob {
public:
  // Holds a reference to the table, so the table must outlive the job.
  explicit OpenJob(const SpoolerCalls &calls) : _calls(calls) {}
  // Ends the page, then the document, then closes the printer, each only if its flag is still set.
  ~OpenJob() {
    if (page) _calls.endPagePrinter(handle);
    if (document) _calls.endDocPrinter(handle);
    if (opened) _calls.closePrinter(handle);
  }
  OpenJob(const OpenJob &) = delete;
  OpenJob &operator=(const OpenJob &) = delete;
  HANDLE handle = nullptr;
  bool opened = false;
  bool document = false;
  bool page = false;

private:
  const SpoolerCalls &_calls;
};

// Code 0 makes FailedText leave out the "Windows error" part.
DWORD lastErrorOf(const SpoolerCalls &calls) {
  return calls.getLastError ? calls.getLastError() : 0;
}

std::string openingStep(const std::wstring &printer) {
  return "Opening printer \"" + WideToUtf8(printer.c_str()) + "\"";
}

} // namespace

// A missing export leaves its slot empty rather than failing construction. The wrappers fill in
// the fixed arguments: no defaults for OpenPrinterW, level 1 for StartDocPrinterW, and a null
// environment for GetPrinterDriverW.
SystemSpooler::SystemSpooler()
    : _winspool(LoadLibraryW(L"winspool.drv")), _kernel32(LoadLibraryW(L"kernel32.dll")) {
  if (auto open = bindExport<OpenPrinterWFn>(_winspool, "OpenPrinterW"))
    _calls.openPrinter = [open](wchar_t *name, HANDLE *handle) {
      return open(name, handle, nullptr);
    };
  if (auto start = bindExport<StartDocPrinterWFn>(_winspool, "StartDocPrinterW"))
    _calls.startDocPrinter = [start](HANDLE handle, DOC_INFO_1W *info) {
      return start(handle, 1, reinterpret_cast<LPBYTE>(info));
    };
  bindCall<HandleFn>(_calls.startPagePrinter, _winspool, "StartPagePrinter");
  if (auto write = bindExport<WritePrinterFn>(_winspool, "WritePrinter"))
    _calls.writePrinter = [write](HANDLE handle, const void *data, DWORD size, DWORD *written) {
      return write(handle, const_cast<void *>(data), size, written);
    };
  bindCall<HandleFn>(_calls.endPagePrinter, _winspool, "EndPagePrinter");
  bindCall<HandleFn>(_calls.endDocPrinter, _winspool, "EndDocPrinter");
  bindCall<HandleFn>(_calls.closePrinter, _winspool, "ClosePrinter");
  if (auto driver = bindExport<GetPrinterDriverWFn>(_winspool, "GetPrinterDriverW"))
    _calls.getPrinterDriver = [driver](HANDLE handle, DWORD level, BYTE *buffer, DWORD size,
                                       DWORD *needed) {
      return driver(handle, nullptr, level, buffer, size, needed);
    };
  bindCall<GetLastErrorFn>(_calls.getLastError, _kernel32, "GetLastError");
}

SystemSpooler::~SystemSpooler() {
  // The table is emptied first, so its callables, which point into these modules, are gone before
  // the modules are unloaded.
  _calls = {};
  if (_winspool) FreeLibrary(_winspool);
  if (_kernel32) FreeLibrary(_kernel32);
}

std::string FailedText(std::string_view step, unsigned long code) {
  std::string text(step);
  text += " failed";
  if (code != 0) text += " (Windows error " + std::to_string(code) + ")";
  return text;
}

std::optional<std::string> SendRawJob(const SpoolerCalls &calls, const std::wstring &printer,
                                      std::string_view bytes, const std::wstring &document) {
  // An incomplete table is reported as the opening step with ERROR_PROC_NOT_FOUND, without calling
  // anything.
  if (!jobCallsBound(calls)) return FailedText(openingStep(printer), ERROR_PROC_NOT_FOUND);
  OpenJob job(calls);
  // The name is copied because the open call takes a non-const buffer.
  std::wstring name = printer;
  if (!calls.openPrinter(name.data(), &job.handle))
    return FailedText(openingStep(printer), lastErrorOf(calls));
  job.opened = true;

  // Writable copies back the non-const pointers in DOC_INFO_1W; the output file stays null.
  std::wstring docName = document;
  std::wstring datatype = L"RAW";
  DOC_INFO_1W info{docName.data(), nullptr, datatype.data()};
  // StartDocPrinter returns a job id, and 0 means failure.
  if (calls.startDocPrinter(job.handle, &info) == 0)
    return FailedText("Starting the print job", lastErrorOf(calls));
  job.document = true;
  if (!calls.startPagePrinter(job.handle))
    return FailedText("Starting the page", lastErrorOf(calls));
  job.page = true;

  // A write may take part of what it was given: the rest goes in the next one.
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Each write is capped at MAXDWORD because the size is a DWORD; a larger receipt simply goes
    // out over several writes.
    const DWORD part = DWORD(std::min<std::size_t>(bytes.size() - done, MAXDWORD));
    DWORD written = 0;
    if (!calls.writePrinter(job.handle, bytes.data() + done, part, &written))
      return FailedText("Sending the receipt", lastErrorOf(calls));
    // A successful write that takes nothing would loop forever, so the job stops and reports the
    // count sent so far, for example "The printer took 512 of 1024 bytes".
    if (written == 0)
      return "The printer took " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
             " bytes";
    // Counting at most part keeps done from passing the end if a write reports more than it was
    // given.
    done += std::min<std::size_t>(written, part);
  }

  // Each flag is cleared before its end call, so a failed EndPagePrinter is not retried; the
  // destructor still ends the document and closes the printer.
  job.page = false;
  if (!calls.endPagePrinter(job.handle))
    return FailedText("Sending the receipt", lastErrorOf(calls));
  job.document = false;
  if (!calls.endDocPrinter(job.handle))
    return FailedText("Sending the receipt", lastErrorOf(calls));
  // On success, only ClosePrinter is left for the destructor.
  return std::nullopt;
}

std::optional<std::string> SendRawJob(const std::wstring &printer, std::string_view bytes,
                                      const std::wstring &document) {
  // The libraries are loaded and freed around this single call.
  const SystemSpooler spooler;
  return SendRawJob(spooler.calls(), printer, bytes, document);
}

std::optional<std::uint32_t> PrinterDriverVersion(const SpoolerCalls &calls,
                                                  const std::wstring &printer) {
  if (!calls.openPrinter || !calls.getPrinterDriver || !calls.closePrinter) return std::nullopt;
  std::wstring name = printer;
  HANDLE handle = nullptr;
  if (!calls.openPrinter(name.data(), &handle)) return std::nullopt;
  std::optional<std::uint32_t> version;
  DWORD needed = 0;
  // The first call only asks for the size: its result is ignored, and needed stays 0 on any
  // failure.
  calls.getPrinterDriver(handle, 2, nullptr, 0, &needed);
  // cVersion is the first DWORD of DRIVER_INFO_2W, so at least 4 bytes are needed to read it.
  if (needed >= sizeof(DWORD)) {
    std::vector<BYTE> buffer(needed);
    if (calls.getPrinterDriver(handle, 2, buffer.data(), needed, &needed)) {
      DWORD cVersion = 0;
      // Copied out with memcpy rather than read through a cast pointer into the byte buffer.
      std::memcpy(&cVersion, buffer.data(), sizeof cVersion);
      version = cVersion;
    }
  }
  // The printer is closed whether or not the driver read succeeded.
  calls.closePrinter(handle);
  return version;
}

std::optional<std::uint32_t> PrinterDriverVersion(const std::wstring &printer) {
  const SystemSpooler spooler;
  return PrinterDriverVersion(spooler.calls(), printer);
}

PrinterListing ListPrinters() {
  PrinterListing listing;
  const LoadedLibrary winspool(L"winspool.drv");
  const auto enumPrinters = winspool.bind<EnumPrintersWFn>("EnumPrintersW");
  const auto getDefault = winspool.bind<GetDefaultPrinterWFn>("GetDefaultPrinterW");
  if (!enumPrinters) {
    listing.error = ERROR_PROC_NOT_FOUND;
    return listing;
  }
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  std::vector<BYTE> buffer;
  DWORD needed = 0;
  DWORD count = 0;
  // A printer added between the size query and the read asks for a larger buffer.
  for (int attempt = 0;; ++attempt) {
    if (enumPrinters(flags, nullptr, 2, buffer.empty() ? nullptr : buffer.data(),
                     DWORD(buffer.size()), &needed, &count))
      break;
    const DWORD code = GetLastError();
    if (code != ERROR_INSUFFICIENT_BUFFER || attempt == 3) {
      listing.error = code;
      return listing;
    }
    // The buffer is resized to exactly what the last call asked for.
    buffer.assign(needed, 0);
  }

  std::wstring defaultName;
  DWORD length = 0;
  // The first call with a null buffer fails and gives the length including the terminator; only
  // then is the name read.
  if (getDefault && !getDefault(nullptr, &length) && length > 0) {
    std::wstring name(length, L'\0');
    if (getDefault(name.data(), &length)) {
      // Cuts the name at its first terminator, so the stored length counts only the name's
      // characters.
      name.resize(wcsnlen(name.c_str(), name.size()));
      defaultName = std::move(name);
    }
  }

  // The buffer holds count structures, followed by the strings they point to. When the first call
  // succeeds with no printers, count is 0 and the empty buffer is never read.
  const auto *infos = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
  constexpr DWORD unavailable = PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAUSED |
                                PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE;
  for (DWORD i = 0; i < count; ++i) {
    const PRINTER_INFO_2W &info = infos[i];
    // Entries without a name are skipped, since only the name opens a queue.
    if (!info.pPrinterName) continue;
    PrinterEntry entry;
    entry.name = WideToUtf8(info.pPrinterName);
    entry.driver = WideToUtf8(info.pDriverName);
    entry.location = WideToUtf8(info.pLocation);
    entry.comment = WideToUtf8(info.pComment);
    // Printer names compare without regard to case.
    entry.isDefault =
        !defaultName.empty() &&
        CompareStringOrdinal(info.pPrinterName, -1, defaultName.c_str(), -1, TRUE) == CSTR_EQUAL;
    // One status bit from the set, or the work-offline attribute, marks the printer unavailable.
    entry.isAvailable =
        (info.Status & unavailable) == 0 && (info.Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) == 0;
    listing.printers.push_back(std::move(entry));
  }
  return listing;
}

std::vector<BYTE> DevModeFor(int widthTenthMm, int lengthTenthMm, int extra) {
  // Fixes the structure size, so the 220 + extra layout in the header holds.
  static_assert(sizeof(DEVMODEW) == 220);
  // A negative private size counts as 0.
  extra = std::max<int>(extra, 0);
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + std::size_t(extra), 0);
  DEVMODEW mode{};
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmDriverExtra = WORD(extra);
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  // Orientation follows the given sides, while length and width are stored by size. For example,
  // width 2970 and length 2100 give landscape, with length 2970 and width 2100; width 800 and
  // length 2000 give portrait, with length 2000 and width 800.
  mode.dmOrientation = widthTenthMm > lengthTenthMm ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode.dmPaperSize = 0;
  mode.dmPaperLength = short(std::max<int>(widthTenthMm, lengthTenthMm));
  mode.dmPaperWidth = short(std::min<int>(widthTenthMm, lengthTenthMm));
  // The public part fills the front of the buffer; the driver's extra bytes stay zero.
  std::memcpy(bytes.data(), &mode, sizeof mode);
  return bytes;
}

std::optional<DevicePage> QueryDriverPage(const std::wstring &printer, int widthTenthMm,
                                          int lengthTenthMm) {
  if (printer.empty()) return std::nullopt;
  const LoadedLibrary winspool(L"winspool.drv");
  const LoadedLibrary gdi32(L"gdi32.dll");
  const auto capabilities = winspool.bind<DeviceCapabilitiesWFn>("DeviceCapabilitiesW");
  const auto createDc = gdi32.bind<CreateDCWFn>("CreateDCW");
  const auto caps = gdi32.bind<GetDeviceCapsFn>("GetDeviceCaps");
  const auto deleteDc = gdi32.bind<DeleteDCFn>("DeleteDC");
  if (!capabilities || !createDc || !caps || !deleteDc) return std::nullopt;

  // DC_EXTRA answers the size of the driver's private part of the mode. A negative answer is taken
  // as failure.
  const int extra = capabilities(printer.c_str(), nullptr, DC_EXTRA, nullptr, nullptr);
  if (extra < 0) return std::nullopt;
  const std::vector<BYTE> mode = DevModeFor(widthTenthMm, lengthTenthMm, extra);
  // The device context is created with the custom mode, so the capabilities read below describe
  // that paper.
  HDC dc = createDc(L"WINSPOOL", printer.c_str(), nullptr,
                    reinterpret_cast<const DEVMODEW *>(mode.data()));
  if (!dc) return std::nullopt;
  DevicePage page;
  page.dpiX = caps(dc, LOGPIXELSX);
  page.dpiY = caps(dc, LOGPIXELSY);
  page.paperWidth = caps(dc, PHYSICALWIDTH);
  page.paperHeight = caps(dc, PHYSICALHEIGHT);
  page.printableWidth = caps(dc, HORZRES);
  page.printableHeight = caps(dc, VERTRES);
  page.offsetX = caps(dc, PHYSICALOFFSETX);
  page.offsetY = caps(dc, PHYSICALOFFSETY);
  // The device context is deleted once all eight values have been read.
  deleteDc(dc);
  return page;
}

} // namespace kordal::win32
