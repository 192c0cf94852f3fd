// The program's Win32 code under Wine: text conversion, the command line, the title-bar theme
// from the registry, and the resources linked into the probe.

#include "platform/win32/win32_command_line.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_title_bar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kordal::win32 {
namespace {

using Strings = std::vector<std::string>;

// Any unpaired surrogate makes the whole result empty, not just the part after it. A high
// surrogate at the end and a low surrogate at the start both count. A proper pair becomes one
// 4-byte UTF-8 sequence.
TEST(WideToUtf8, ConvertsValidTextAndGivesEmptyForInvalid) {
  struct Case {
    const wchar_t *in;
    std::string out;
  };
  const Case cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"Kordal 1.3", "Kordal 1.3"},
      {L"\x0995\x09BE\x09B0\x09CD\x09A1",
       "\xE0\xA6\x95\xE0\xA6\xBE\xE0\xA6\xB0\xE0\xA7\x8D\xE0\xA6\xA1"},
      {L"\xD83D\xDEE0\xFE0F", "\xF0\x9F\x9B\xA0\xEF\xB8\x8F"},
      {L"a\xD800", ""},
      {L"\xDC00z", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(WideToUtf8(c.in), c.out);
}

// The first token is always dropped, even when quoted with spaces. A quoted empty argument stays
// as an empty string. An argument that cannot be converted becomes empty but keeps its place
// between its neighbours.
TEST(SplitCommandLine, DropsTheProgramAndKeepsEveryPlace) {
  struct Case {
    const wchar_t *line;
    Strings out;
  };
  const Case cases[] = {
      {L"kordal.exe", {}},
      {L"\"C:\\Program Files\\Kordal\\kordal.exe\"", {}},
      {L"kordal.exe a \"\" \"b c\"", {"a", "", "b c"}},
      // Backslashes count only before a quote: 2n give n and a quote that opens or closes,
      // 2n + 1 give n and a literal quote.
      {L"kordal.exe C:\\dir\\ \"a\\\"b\" \"c\\\\\"", {"C:\\dir\\", "a\"b", "c\\"}},
      {L"kordal.exe x \xD800 y", {"x", "", "y"}},
  };
  for (const Case &c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.out);
  EXPECT_EQ(SplitCommandLine(nullptr), Strings());
}

constexpr const wchar_t *kPersonalize =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

class TitleBarTheme : public ::testing::Test {
protected:
  // Deletes the value so each test starts with it missing. Installs a setter that records each
  // call in place of the real one. The value is kept as a BOOL only when 4 bytes are passed, and
  // as -1 otherwise.
  void SetUp() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    SetDwmAttributeSetter([this](HWND window, DWORD attribute, const void *value, DWORD size) {
      calls.push_back(
          {window, attribute, size, size == 4 ? *static_cast<const BOOL *>(value) : -1});
      return S_OK;
    });
  }
  // Restores the default setter and removes the value, so no test leaves anything in the user's
  // registry.
  void TearDown() override {
    SetDwmAttributeSetter({});
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
  }
  static void setDword(DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD,
                              &value, sizeof(value)),
              ERROR_SUCCESS);
  }
  static void setText(const wchar_t *text) {
    // Counts the terminator, so L"0" is 4 bytes. That is the size of a DWORD, which is why the
    // text case tests the value's type and not just its size.
    const DWORD bytes = DWORD((wcslen(text) + 1) * sizeof(wchar_t));
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_SZ, text, bytes),
        ERROR_SUCCESS);
  }
  struct Call {
    HWND window;
    DWORD attribute;
    DWORD size;
    int value;
  };
  std::vector<Call> calls;
  // The handle is only passed through to the recording setter.
  HWND window = reinterpret_cast<HWND>(0x5150);
};

TEST_F(TitleBarTheme, ZeroIsDarkAnyOtherDwordLight) {
  const struct {
    DWORD value;
    BOOL dark;
  } cases[] = {{0, TRUE}, {1, FALSE}, {2, FALSE}};
  for (const auto &c : cases) {
    // Cleared on each round, so each value must produce exactly one call.
    calls.clear();
    setDword(c.value);
    EXPECT_TRUE(ApplyTitleBarTheme(window));
    ASSERT_EQ(calls.size(), 1u) << c.value;
    EXPECT_EQ(calls[0].window, window);
    EXPECT_EQ(calls[0].attribute, 20u);
    EXPECT_EQ(calls[0].size, 4u);
    EXPECT_EQ(calls[0].value, c.dark) << c.value;
  }
}

TEST_F(TitleBarTheme, ATextOrAMissingValueChangesNothing) {
  EXPECT_FALSE(ReadAppsUseLightTheme().has_value());
  EXPECT_FALSE(ApplyTitleBarTheme(window));
  // The read fails on the type, whatever it may have left in the buffer.
  setText(L"0");
  EXPECT_FALSE(ReadAppsUseLightTheme().has_value());
  EXPECT_FALSE(ApplyTitleBarTheme(window));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TitleBarTheme, OnlyAColorisationChangeAppliesItAgain) {
  setDword(0);
  for (UINT message : {UINT(WM_SIZE), UINT(WM_ACTIVATE), UINT(WM_SETTINGCHANGE), UINT(WM_PAINT)})
    EXPECT_FALSE(HandleTitleBarMessage(window, message));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(HandleTitleBarMessage(window, WM_DWMCOLORIZATIONCOLORCHANGED));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value, TRUE);
}

// The probe beside this program carries the program's resources.
HMODULE loadProbe() {
  // Cuts the program's path after its last slash or backslash and adds the probe's name. With no
  // separator, find_last_of gives npos, and npos + 1 is 0, which leaves the bare name.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring probe(path);
  probe = probe.substr(0, probe.find_last_of(L"\\/") + 1) + L"kordal_win32_probe.exe";
  // Loaded as data only, so the probe's code never runs.
  return LoadLibraryExW(probe.c_str(), nullptr,
                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

#pragma pack(push, 2)
// Under 2-byte packing an entry is 14 bytes and the header 6, as in a group-icon resource. Default
// alignment would pad both.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  WORD id;
};
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
  // Declared with one entry but indexed up to count. The resource holds count entries back to
  // back.
  GroupIconEntry entries[1];
};
#pragma pack(pop)

TEST(Resources, IconGroup101HoldsEight32BitImages) {
  HMODULE probe = loadProbe();
  ASSERT_NE(probe, nullptr);
  HRSRC found = FindResourceW(probe, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto *group =
      static_cast<const GroupIconHeader *>(LockResource(LoadResource(probe, found)));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->type, 1);
  ASSERT_EQ(group->count, 8);
  const int sizes[] = {256, 128, 96, 64, 48, 32, 24, 16};
  for (int i = 0; i < 8; ++i) {
    const GroupIconEntry &entry = group->entries[i];
    // A width or height byte of 0 means 256.
    EXPECT_EQ(entry.width == 0 ? 256 : entry.width, sizes[i]);
    EXPECT_EQ(entry.height == 0 ? 256 : entry.height, sizes[i]);
    EXPECT_EQ(entry.bits, 32) << sizes[i];
    // Each entry's id must name an icon image in the same module.
    EXPECT_NE(FindResourceW(probe, MAKEINTRESOURCEW(entry.id), RT_ICON), nullptr);
  }
  FreeLibrary(probe);
}

// Qt's Windows platform plug-in takes its windows' icon from the group named "IDI_ICON1".
TEST(Resources, TheGroupQtLoadsForItsWindowsHoldsTheSameImages) {
  HMODULE probe = loadProbe();
  ASSERT_NE(probe, nullptr);
  HRSRC named = FindResourceW(probe, L"IDI_ICON1", RT_GROUP_ICON);
  HRSRC numbered = FindResourceW(probe, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  ASSERT_NE(named, nullptr);
  ASSERT_NE(numbered, nullptr);
  const auto *group =
      static_cast<const GroupIconHeader *>(LockResource(LoadResource(probe, named)));
  const auto *other =
      static_cast<const GroupIconHeader *>(LockResource(LoadResource(probe, numbered)));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(group->count, other->count);
  for (int i = 0; i < group->count; ++i) {
    EXPECT_EQ(group->entries[i].width, other->entries[i].width) << i;
    EXPECT_EQ(group->entries[i].bits, 32) << i;
  }
  // What the plug-in calls for the large and small icons.
  HICON largeIcon = static_cast<HICON>(LoadImageW(probe, L"IDI_ICON1", IMAGE_ICON, 32, 32, 0));
  HICON smallIcon = static_cast<HICON>(LoadImageW(probe, L"IDI_ICON1", IMAGE_ICON, 16, 16, 0));
  EXPECT_NE(largeIcon, nullptr);
  EXPECT_NE(smallIcon, nullptr);
  if (largeIcon) DestroyIcon(largeIcon);
  if (smallIcon) DestroyIcon(smallIcon);
  FreeLibrary(probe);
}

TEST(Resources, TheManifestAsksNoElevationPerMonitorDpiAndWindows10) {
  HMODULE probe = loadProbe();
  ASSERT_NE(probe, nullptr);
  HRSRC found = FindResourceW(probe, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  const char *text = static_cast<const char *>(LockResource(LoadResource(probe, found)));
  // The resource is not zero-terminated, so its size bounds the text.
  const std::string manifest(text, SizeofResource(probe, found));
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
  FreeLibrary(probe);
}

} // namespace
} // namespace kordal::win32
