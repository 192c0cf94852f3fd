#pragma once
// The Windows print spooler: one RAW document on a queue, the version of a queue's driver, the
// printers this PC knows with the default one, and a driver's page for a custom paper size.
// winspool.drv, gdi32.dll and kernel32.dll are bound by name at run time. Names come in as
// UTF-16, texts go out as UTF-8, and the system's error codes are kept. Every call blocks.

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// step + " failed (Windows error " + code + ")", or step + " failed" for code 0.
std::string FailedText(std::string_view step, DWORD code);

// One RAW document: OpenPrinterW, StartDocPrinterW (the document name, no output file, "RAW"),
// StartPagePrinter, WritePrinter until every byte is taken, EndPagePrinter, EndDocPrinter,
// ClosePrinter. None on success; else the failing step's text, with the code read right after
// that call: "Opening printer \"<name>\"", "Starting the print job", "Starting the page" or
// "Sending the receipt" (a failed write or end), or "The printer took <n> of <total> bytes"
// when a write takes nothing. What was opened is ended and closed also after a failure.
std::optional<std::string> SendRawJob(const SpoolerCalls &calls, const std::wstring &printer,
                                      std::string_view bytes, const std::wstring &document);
// The same on the system's spooler.
std::optional<std::string> SendRawJob(const std::wstring &printer, std::string_view bytes,
                                      const std::wstring &document);

// The cVersion of the queue's DRIVER_INFO_2W (GetPrinterDriverW level 2); none when the queue
// does not open, the read fails or fewer than 4 bytes are needed.
std::optional<std::uint32_t> PrinterDriverVersion(const SpoolerCalls &calls,
                                                  const std::wstring &printer);
std::optional<std::uint32_t> PrinterDriverVersion(const std::wstring &printer);

struct PrinterEntry {
  std::string name;   // the queue's name, which opens it
  std::string driver; // "" when the spooler gives none
  std::string location;
  std::string comment;
  bool isDefault = false;
  bool isAvailable = true; // not offline, paused, in error or set to work offline
};

struct PrinterListing {
  std::vector<PrinterEntry> printers;
  DWORD error = 0; // the failing EnumPrintersW's code; 0 when the list was read
};

// The local printers and the connections (EnumPrintersW level 2), the default one by
// GetDefaultPrinterW.
PrinterListing ListPrinters();

// DEVMODEW asking for a custom paper of width × length tenths of a millimetre: 220 + extra
// bytes, all zero but dmSize, dmDriverExtra, dmFields (orientation, paper size, length and
// width), dmOrientation (landscape when wider than long), dmPaperSize 0 (custom), dmPaperLength
// the larger and dmPaperWidth the smaller of the two.
std::vector<BYTE> DevModeFor(int widthTenthMm, int lengthTenthMm, int extra);

// GetDeviceCaps of a printer's device context, in its device pixels.
struct DevicePage {
  int dpiX = 0;            // LOGPIXELSX
  int dpiY = 0;            // LOGPIXELSY
  int paperWidth = 0;      // PHYSICALWIDTH
  int paperHeight = 0;     // PHYSICALHEIGHT
  int printableWidth = 0;  // HORZRES
  int printableHeight = 0; // VERTRES
  int offsetX = 0;         // PHYSICALOFFSETX
  int offsetY = 0;         // PHYSICALOFFSETY
  bool operator==(const DevicePage &) const = default;
};

// The page the queue's driver gives for a custom paper (DeviceCapabilitiesW DC_EXTRA for its
// private size, CreateDCW "WINSPOOL" with DevModeFor, then GetDeviceCaps and DeleteDC); none
// for an empty name, a negative private size or no device context.
std::optional<DevicePage> QueryDriverPage(const std::wstring &printer, int widthTenthMm,
                                          int lengthTenthMm);

} // namespace kordal::win32
