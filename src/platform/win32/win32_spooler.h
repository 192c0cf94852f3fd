#pragma once
// The Windows print spooler: one RAW document on a queue, the version of a queue's driver, the
// printers this PC knows with the default one, and a driver's page for a custom paper size.
// winspool.drv, gdi32.dll and kernel32.dll are bound by name at run time. Names come in as
// UTF-16, texts go out as UTF-8, and the system's error codes are kept. Every call blocks.
// Without <windows.h>, so the Qt layers can include it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kordal::win32 {

// step + " failed (Windows error " + code + ")", or step + " failed" for code 0.
std::string FailedText(std::string_view step, unsigned long code);

// One RAW document: OpenPrinterW, StartDocPrinterW (the document name, no output file, "RAW"),
// StartPagePrinter, WritePrinter until every byte is taken, EndPagePrinter, EndDocPrinter,
// ClosePrinter. None on success; else the failing step's text, with the code read right after
// that call: "Opening printer \"<name>\"", "Starting the print job", "Starting the page" or
// "Sending the receipt" (a failed write or end), or "The printer took <n> of <total> bytes"
// when a write takes nothing. What was opened is ended and closed also after a failure.
std::optional<std::string> SendRawJob(const std::wstring &printer, std::string_view bytes,
                                      const std::wstring &document);

// The cVersion of the queue's DRIVER_INFO_2W (GetPrinterDriverW level 2); none when the queue
// does not open, the read fails or fewer than 4 bytes are needed.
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
  unsigned long error = 0; // the failing EnumPrintersW's code; 0 when the list was read
};

// The local printers and the connections (EnumPrintersW level 2), the default one by
// GetDefaultPrinterW.
PrinterListing ListPrinters();

// DEVMODEW asking for a custom paper of width × length tenths of a millimetre: 220 + extra
// bytes, all zero but dmSize, dmDriverExtra, dmFields (orientation, paper size, length and
// width), dmOrientation (landscape when wider than long), dmPaperSize 0 (custom), dmPaperLength
// the larger and dmPaperWidth the smaller of the two.
std::vector<unsigned char> DevModeFor(int widthTenthMm, int lengthTenthMm, int extra);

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
