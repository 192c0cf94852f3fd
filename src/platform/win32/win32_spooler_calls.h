#pragma once
// The spooler's exports behind the RAW job and the driver probe, as calls a test can stand in
// for.

#include "platform/win32/win32_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <functional>

namespace kordal::win32 {

// The spooler calls of a RAW job and of the driver probe, as winspool.drv and kernel32.dll
// export them (the open takes no defaults, the driver read no environment). Tests stand in
// for the spooler with their own.
struct SpoolerCalls {
  std::function<BOOL(wchar_t *name, HANDLE *handle)> openPrinter;
  std::function<DWORD(HANDLE, DOC_INFO_1W *)> startDocPrinter; // level 1
  std::function<BOOL(HANDLE)> startPagePrinter;
  std::function<BOOL(HANDLE, const void *, DWORD, DWORD *)> writePrinter;
  std::function<BOOL(HANDLE)> endPagePrinter;
  std::function<BOOL(HANDLE)> endDocPrinter;
  std::function<BOOL(HANDLE)> closePrinter;
  std::function<BOOL(HANDLE, DWORD level, BYTE *, DWORD, DWORD *)> getPrinterDriver;
  std::function<DWORD()> getLastError;
};

// The system's spooler, loaded for the object's lifetime; a call whose export is missing is
// left empty.
class SystemSpooler {
public:
  SystemSpooler();
  ~SystemSpooler();
  SystemSpooler(const SystemSpooler &) = delete;
  SystemSpooler &operator=(const SystemSpooler &) = delete;
  const SpoolerCalls &calls() const { return _calls; }

private:
  HMODULE _winspool;
  HMODULE _kernel32;
  SpoolerCalls _calls;
};

// The RAW job and the driver probe of win32_spooler.h on the given calls.
std::optional<std::string> SendRawJob(const SpoolerCalls &calls, const std::wstring &printer,
                                      std::string_view bytes, const std::wstring &document);
std::optional<std::uint32_t> PrinterDriverVersion(const SpoolerCalls &calls,
                                                  const std::wstring &printer);

} // namespace kordal::win32
