#pragma once
// The title bar follows the user's Windows app theme: "AppsUseLightTheme" 0 gives a dark title
// bar (the window manager's immersive dark-mode attribute, 20), any other value a light one,
// and a value that cannot be read as a DWORD changes nothing.

#include <windows.h>

#include <functional>
#include <optional>

namespace kordal::win32 {

inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// The DWORD "AppsUseLightTheme" of the current user's Personalize key; none when it is
// missing, not a DWORD or unreadable. Only the return code decides: a failed read may still
// have written into the buffer.
std::optional<DWORD> ReadAppsUseLightTheme();

// Sets a window manager attribute (DwmSetWindowAttribute, bound from dwmapi.dll by name).
using DwmAttributeSetter = std::function<HRESULT(HWND, DWORD, const void *, DWORD)>;
// Tests: the setter used from now on; empty restores dwmapi's.
void SetDwmAttributeSetter(DwmAttributeSetter setter);

// Applies the theme to the window; whether an attribute was set.
bool ApplyTitleBarTheme(HWND window);

// A window message as the title bar needs it: a colorisation change applies the theme again
// (true); any other message does nothing (false).
bool HandleTitleBarMessage(HWND window, UINT message);

} // namespace kordal::win32
