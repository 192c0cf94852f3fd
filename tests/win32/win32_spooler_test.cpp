// The spooler code under Wine: the RAW job's steps and texts against a stand-in for winspool's
// exports, then the real spooler. Wine's spooler hands its queues to CUPS: the *WineCups* cases
// run against the private cupsd of tests/win32/wine_cupsd.sh (started by CTest, its folder in
// KORDAL_TEST_CUPSD) and skip without it.

#include "platform/win32/win32_spooler_calls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kordal::win32 {
namespace {

using Calls = std::vector<std::string>;

// winspool as a script: each call is recorded and sets the thread's last error, so a code read
// after a later call shows up as the wrong number.
struct FakeSpooler {
  std::string failing;       // the call that fails
  DWORD code = 0;            // its error code
  DWORD chunk = 0;           // the most one write takes (0: all)
  int writesBeforeZero = -1; // successful writes before one that takes nothing (-1: never)
  Calls calls;
  std::wstring openedName;
  std::wstring docName;
  std::wstring datatype;
  bool outputFileSet = false;
  std::string written;
  DWORD lastError = 0;

  // Records the call, then sets the last error to the case's code if this is the failing step, or
  // to 9999 otherwise. A code that SendRawJob reads only after a later call therefore comes out as
  // 9999 or as another step's code, not as the expected one.
  BOOL step(const char *name) {
    calls.emplace_back(name);
    if (failing == name) {
      lastError = code;
      return FALSE;
    }
    lastError = 9999; // what a successful call may leave behind
    return TRUE;
  }
  // Builds the table of spooler calls. Each lambda captures this, so the fake must outlive every
  // use of the returned table.
  SpoolerCalls spooler() {
    SpoolerCalls s;
    // Keeps the name as passed and hands back a fixed handle. The handle is never dereferenced;
    // the other lambdas ignore it.
    s.openPrinter = [this](wchar_t *name, HANDLE *handle) {
      openedName = name;
      *handle = reinterpret_cast<HANDLE>(0x4242);
      return step("open");
    };
    // Records the document fields for later checks and returns 0 on failure, 7 otherwise.
    s.startDocPrinter = [this](HANDLE, DOC_INFO_1W *info) -> DWORD {
      docName = info->pDocName;
      datatype = info->pDatatype;
      outputFileSet = info->pOutputFile != nullptr;
      return step("startDoc") ? 7 : 0;
    };
    s.startPagePrinter = [this](HANDLE) { return step("startPage"); };
    // Sets the count taken to 0 before the step. That way a failed write, or one counted down to
    // zero, reports nothing taken.
    s.writePrinter = [this](HANDLE, const void *data, DWORD size, DWORD *taken) {
      *taken = 0;
      if (!step("write")) return FALSE;
      // Once the countdown reaches 0, each later write succeeds but takes no bytes. This is the
      // stalled write that SendRawJob must turn into an error rather than loop on.
      if (writesBeforeZero == 0) return TRUE;
      if (writesBeforeZero > 0) --writesBeforeZero;
      *taken = chunk ? std::min(chunk, size) : size;
      written.append(static_cast<const char *>(data), *taken);
      return TRUE;
    };
    s.endPagePrinter = [this](HANDLE) { return step("endPage"); };
    s.endDocPrinter = [this](HANDLE) { return step("endDoc"); };
    s.closePrinter = [this](HANDLE) { return step("close"); };
    // Works as a two-call read: a call with no buffer only reports the size needed, and a second
    // call fills the buffer.
    s.getPrinterDriver = [this](HANDLE, DWORD level, BYTE *buffer, DWORD size, DWORD *needed) {
      calls.push_back("driver" + std::to_string(level));
      *needed = driverBytes;
      if (!buffer) return FALSE;
      // driverRead fails only the filling call, so the size query still goes through. A buffer
      // smaller than the reported size fails too.
      if (failing == "driverRead" || size < driverBytes) return FALSE;
      // Puts the version in the first bytes of the buffer, copying no more than the buffer holds.
      std::memcpy(buffer, &driverVersion, std::min<DWORD>(size, sizeof driverVersion));
      return TRUE;
    };
    s.getLastError = [this] { return lastError; };
    return s;
  }
  // Declared after spooler(), which is fine because the lambdas read them through this only when
  // called.
  DWORD driverBytes = 120;
  DWORD driverVersion = 3;
};

// Builds test data that covers all byte values.
std::string everyByteValue(std::size_t size) {
  std::string bytes(size, '\0');
  // Since 7 is odd, i * 7 mod 256 runs through all 256 values in each block of 256 bytes. The i /
  // 256 term shifts where each block starts. For example, i = 1 gives 7, and i = 256 gives 1793 &
  // 0xFF = 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST(RawJob, EachFailingStepGivesItsTextAndClosesExactlyWhatItOpened) {
  struct Case {
    const char *failing;
    DWORD code;
    std::string text;
    Calls calls;
  };
  // Each row names the step that fails and the calls expected. Only the steps already begun are
  // undone: a failed startDoc is followed by close alone, and a failed startPage by endDoc and
  // close. From write on, endPage, endDoc and close always run. An error code of 0 drops the
  // bracketed "(Windows error …)" part.
  const Case cases[] = {
      {"open", 1801, "Opening printer \"POS-80\" failed (Windows error 1801)", {"open"}},
      {"open", 0, "Opening printer \"POS-80\" failed", {"open"}},
      {"startDoc",
       5,
       "Starting the print job failed (Windows error 5)",
       {"open", "startDoc", "close"}},
      {"startPage",
       6,
       "Starting the page failed (Windows error 6)",
       {"open", "startDoc", "startPage", "endDoc", "close"}},
      {"write",
       1722,
       "Sending the receipt failed (Windows error 1722)",
       {"open", "startDoc", "startPage", "write", "endPage", "endDoc", "close"}},
      {"endPage",
       31,
       "Sending the receipt failed (Windows error 31)",
       {"open", "startDoc", "startPage", "write", "endPage", "endDoc", "close"}},
      {"endDoc",
       0,
       "Sending the receipt failed",
       {"open", "startDoc", "startPage", "write", "endPage", "endDoc", "close"}},
  };
  for (const Case &c : cases) {
    // A fresh fake for each case, so calls and last error never carry over.
    FakeSpooler fake;
    fake.failing = c.failing;
    fake.code = c.code;
    const std::optional<std::string> error =
        SendRawJob(fake.spooler(), L"POS-80", "\x1b@receipt", L"Receipt 42");
    EXPECT_EQ(error.value_or("(none)"), c.text) << c.failing;
    EXPECT_EQ(fake.calls, c.calls) << c.failing;
  }
}

TEST(RawJob, ARawDocumentOfTheJobNameWithEveryByte) {
  FakeSpooler fake;
  // 5000 bytes is more than 19 full passes over every byte value, and the job must reach the fake
  // unchanged. The name, the RAW datatype and the absent output file are checked as the fake
  // recorded them.
  const std::string bytes = everyByteValue(5000);
  EXPECT_EQ(SendRawJob(fake.spooler(), L"POS-80", bytes, L"Receipt 42"), std::nullopt);
  EXPECT_EQ(fake.calls,
            (Calls{"open", "startDoc", "startPage", "write", "endPage", "endDoc", "close"}));
  EXPECT_EQ(fake.docName, L"Receipt 42");
  EXPECT_EQ(fake.datatype, L"RAW");
  EXPECT_FALSE(fake.outputFileSet);
  EXPECT_EQ(fake.written, bytes);
}

TEST(RawJob, AShortWriteIsContinuedAndOneThatTakesNothingFails) {
  const std::string bytes = everyByteValue(5000);
  {
    FakeSpooler fake;
    // 5000 bytes in chunks of 1024 gives four full writes (4096 bytes) and a fifth of 904.
    fake.chunk = 1024;
    EXPECT_EQ(SendRawJob(fake.spooler(), L"POS-80", bytes, L"Receipt"), std::nullopt);
    EXPECT_EQ(fake.written, bytes);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "write"), 5);
  }
  {
    FakeSpooler fake;
    // Two writes take 1000 bytes each, and the third takes none. SendRawJob must stop there,
    // report 2000 of 5000 and still end the page and document.
    fake.chunk = 1000;
    fake.writesBeforeZero = 2;
    EXPECT_EQ(SendRawJob(fake.spooler(), L"POS-80", bytes, L"Receipt").value_or("(none)"),
              "The printer took 2000 of 5000 bytes");
    EXPECT_EQ(fake.calls, (Calls{"open", "startDoc", "startPage", "write", "write", "write",
                                 "endPage", "endDoc", "close"}));
  }
}

// The long name and the non-ASCII name must reach openPrinter unchanged. They must also appear in
// the error text as UTF-8.
TEST(RawJob, PrinterNamesGoThroughUnchanged) {
  const std::wstring longName(300, L'x');
  const struct {
    std::wstring name;
    std::string utf8;
  } cases[] = {
      {L"Front \"desk\" 'A'", "Front \"desk\" 'A'"},
      {longName, std::string(300, 'x')},
      {L"\x0995\x09BE\x0989\x09A8\x09CD\x099F\x09BE\x09B0",
       "\xE0\xA6\x95\xE0\xA6\xBE\xE0\xA6\x89\xE0\xA6\xA8\xE0\xA7\x8D\xE0\xA6\x9F\xE0\xA6\xBE\xE0"
       "\xA6\xB0"},
  };
  for (const auto &c : cases) {
    FakeSpooler fake;
    fake.failing = "open";
    fake.code = 1801;
    // Failing the open makes the error text show the name as SendRawJob converted it.
    EXPECT_EQ(SendRawJob(fake.spooler(), c.name, "x", L"Receipt").value_or("(none)"),
              "Opening printer \"" + c.utf8 + "\" failed (Windows error 1801)");
    EXPECT_EQ(fake.openedName, c.name);
  }
}

TEST(RawJob, MissingSpoolerExportsFailTheOpeningWithoutACall) {
  FakeSpooler fake;
  SpoolerCalls calls = fake.spooler();
  // With one call missing from the table, SendRawJob fails at opening without calling anything.
  // The fake's call list stays empty.
  calls.writePrinter = nullptr;
  EXPECT_EQ(SendRawJob(calls, L"POS-80", "x", L"Receipt").value_or("(none)"),
            "Opening printer \"POS-80\" failed (Windows error 127)");
  EXPECT_TRUE(fake.calls.empty());
}

TEST(DriverProbe, ReadsTheVersionAndClosesWhatItOpened) {
  struct Case {
    const char *name;
    const char *failing;
    DWORD bytes;
    std::optional<std::uint32_t> version;
    Calls calls;
  };
  // The version is read only after a size query. When only 3 bytes are reported, the probe stops
  // after that query and just closes. A failed open leaves nothing to close.
  const Case cases[] = {
      {"version 4", "", 120, 4u, {"open", "driver2", "driver2", "close"}},
      {"open fails", "open", 120, std::nullopt, {"open"}},
      {"too few bytes", "", 3, std::nullopt, {"open", "driver2", "close"}},
      {"read fails", "driverRead", 120, std::nullopt, {"open", "driver2", "driver2", "close"}},
  };
  for (const Case &c : cases) {
    FakeSpooler fake;
    fake.failing = c.failing;
    fake.driverBytes = c.bytes;
    // The fake reports 4 in every case, so only the first row can see it.
    fake.driverVersion = 4;
    EXPECT_EQ(PrinterDriverVersion(fake.spooler(), L"POS-80"), c.version) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
}

TEST(DevMode, CustomPaperFieldsAtTheirOffsets) {
  // Reads a little-endian 16-bit value at a byte offset.
  auto word = [](const std::vector<BYTE> &b, std::size_t at) {
    return int(b[at]) | int(b[at + 1]) << 8;
  };
  const struct {
    int width, length, extra;
    int orientation, paperLength, paperWidth;
  } cases[] = {{800, 1200, 0, 1, 1200, 800}, {800, 500, 36, 2, 800, 500}};
  for (const auto &c : cases) {
    const std::vector<BYTE> mode = DevModeFor(c.width, c.length, c.extra);
    // The extra bytes follow a fixed 220-byte part.
    ASSERT_EQ(mode.size(), std::size_t(220 + c.extra));
    EXPECT_EQ(word(mode, 68), 220);
    EXPECT_EQ(word(mode, 70), c.extra);
    EXPECT_EQ(word(mode, 72) | word(mode, 74) << 16, 15);
    EXPECT_EQ(word(mode, 76), c.orientation);
    EXPECT_EQ(word(mode, 78), 0);
    EXPECT_EQ(word(mode, 80), c.paperLength);
    EXPECT_EQ(word(mode, 82), c.paperWidth);
    // Everything else, the device name and the driver's area included, stays zero.
    for (std::size_t i = 0; i < mode.size(); ++i) {
      // Bytes 68 to 83 hold the fields checked above.
      if (i >= 68 && i < 84) continue;
      ASSERT_EQ(mode[i], 0) << "byte " << i;
    }
  }
}

// These cases run against the real spooler under Wine, without a fake.
TEST(Spooler, AMissingQueueFailsOpeningWithWindowsNumber) {
  const struct {
    std::wstring name;
    std::string utf8;
  } cases[] = {
      {L"Kordal no such \"queue\"", "Kordal no such \"queue\""},
      {std::wstring(300, L'q'), std::string(300, 'q')},
      {L"\x0995\x09BE\x0989\x09A8\x09CD\x099F\x09BE\x09B0",
       "\xE0\xA6\x95\xE0\xA6\xBE\xE0\xA6\x89\xE0\xA6\xA8\xE0\xA7\x8D\xE0\xA6\x9F\xE0\xA6\xBE\xE0"
       "\xA6\xB0"},
  };
  for (const auto &c : cases) {
    // ERROR_INVALID_PRINTER_NAME.
    EXPECT_EQ(SendRawJob(c.name, "\x1b@", L"Receipt").value_or("(none)"),
              "Opening printer \"" + c.utf8 + "\" failed (Windows error 1801)");
    EXPECT_EQ(PrinterDriverVersion(c.name), std::nullopt);
    EXPECT_EQ(QueryDriverPage(c.name, 800, 1200), std::nullopt);
  }
  // An empty queue name also gives no page.
  EXPECT_EQ(QueryDriverPage(L"", 800, 1200), std::nullopt);
}

// The private cupsd: queue "kordal-wine" on file device "out" and the default queue
// "kordal-wine-default" on "out-default", both with the fixture's pass-through PPD (one page
// size, 227 × 800 points, all of it printable).
class WineCups : public ::testing::Test {
protected:
  void SetUp() override {
    const char *dir = std::getenv("KORDAL_TEST_CUPSD");
    // Skips unless the variable names a folder whose "ready" file the cupsd script has written.
    if (!dir || !*dir || !std::ifstream(hostPath(dir) + "\\ready"))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    _dir = hostPath(dir);
    // Removes the device file so output left from an earlier run cannot satisfy deviceHolds.
    std::remove(device().c_str());
  }
  // A Unix path as Wine's drive Z: sees it.
  static std::string hostPath(const std::string &unix) {
    // For example, "/tmp/cupsd" becomes "Z:\tmp\cupsd".
    std::string path = "Z:" + unix;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  std::string device() const { return _dir + "\\out"; }
  std::string deviceBytes() const {
    std::ifstream file(device(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // cupsd writes the device after the job was accepted; wait for all of it.
  bool deviceHolds(const std::string &bytes) const {
    // Polls for up to 200 × 100 ms, which is 20 seconds. A device file that is still missing reads
    // as empty.
    for (int i = 0; i < 200; ++i) {
      if (deviceBytes() == bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string _dir;
};

TEST_F(WineCups, RawJobOf300KilobytesArrivesExactly) {
  // The job is 2 + 307200 + 3 = 307205 bytes. The explicit length 3 keeps the trailing zero byte,
  // which the string literal alone would cut off.
  const std::string job =
      std::string("\x1b@", 2) + everyByteValue(300 * 1024) + std::string("\x1dV\x00", 3);
  EXPECT_EQ(SendRawJob(L"kordal-wine", job, L"Receipt 42"), std::nullopt);
  EXPECT_TRUE(deviceHolds(job)) << "device has " << deviceBytes().size() << " of " << job.size()
                                << " bytes";
}

TEST_F(WineCups, TheListNamesBothQueuesAndTheDefault) {
  const PrinterListing listing = ListPrinters();
  ASSERT_EQ(listing.error, 0u);
  std::vector<std::string> names;
  std::vector<std::string> defaults;
  for (const PrinterEntry &printer : listing.printers) {
    names.push_back(printer.name);
    if (printer.isDefault) defaults.push_back(printer.name);
    EXPECT_TRUE(printer.isAvailable) << printer.name;
  }
  // Sorted because the listing gives no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kordal-wine", "kordal-wine-default"}));
  EXPECT_EQ(defaults, std::vector<std::string>{"kordal-wine-default"});
}

TEST_F(WineCups, TheDriverProbeAndThePageOfTheQueue) {
  // Wine's PostScript driver is a version-3 driver: RAW jobs reach the queue.
  EXPECT_EQ(PrinterDriverVersion(L"kordal-wine"), 3u);
  const std::optional<DevicePage> page = QueryDriverPage(L"kordal-wine", 800, 2822);
  ASSERT_TRUE(page.has_value());
  EXPECT_GT(page->dpiX, 0);
  EXPECT_GT(page->dpiY, 0);
  // 227 × 800 points at the driver's resolution, all of it printable.
  EXPECT_NEAR(page->paperWidth, 227.0 * page->dpiX / 72, 1.0);
  EXPECT_NEAR(page->paperHeight, 800.0 * page->dpiY / 72, 1.0);
  EXPECT_NEAR(page->printableWidth, 227.0 * page->dpiX / 72, 1.0);
  EXPECT_NEAR(page->printableHeight, 800.0 * page->dpiY / 72, 1.0);
  EXPECT_EQ(page->offsetX, 0);
  EXPECT_EQ(page->offsetY, 0);
}

} // namespace
} // namespace kordal::win32
