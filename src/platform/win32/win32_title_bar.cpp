/*
 * Reads the current user's app-theme value from the registry and sets the window manager's
 * dark-mode attribute on a window to match. The attribute goes through a setter that tests can
 * install, or else through DwmSetWindowAttribute, which is looked up in dwmapi.dll on every call.
 * HandleTitleBarMessage applies the theme again when the colorisation-change message arrives.
 */
#include "platform/win32/win32_title_bar.h"

#include <utility>

namespace kordal::win32 {

namespace {

using DwmSetWindowAttributeFn = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

// A function-local static, so the slot exists on first use whatever the static initialisation
// order; every window shares it.
DwmAttributeSetter &setterSlot() {
  static DwmAttributeSetter setter;
  return setter;
}

HRESULT systemSetAttribute(HWND window, DWORD attribute, const void *value, DWORD size) {
  // The library is loaded and freed around each single call, so no module handle is kept. A
  // missing dll or a missing export both give E_NOTIMPL.
  HMODULE module = LoadLibraryW(L"dwmapi.dll");
  if (!module) return E_NOTIMPL;
  auto set = reinterpret_cast<DwmSetWindowAttributeFn>(
      reinterpret_cast<void *>(GetProcAddress(module, "DwmSetWindowAttribute")));
  const HRESULT result = set ? set(window, attribute, value, size) : E_NOTIMPL;
  FreeLibrary(module);
  return result;
}

} // namespace

std::optional<DWORD> ReadAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LONG status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void SetDwmAttributeSetter(DwmAttributeSetter setter) { setterSlot() = std::move(setter); }

bool ApplyTitleBarTheme(HWND window) {
  const std::optional<DWORD> light = ReadAppsUseLightTheme();
  if (!light) return false;
  // A stored 0 gives TRUE (dark), and any other value, for example 1, gives FALSE (light).
  const BOOL dark = *light == 0 ? TRUE : FALSE;
  const DwmAttributeSetter &setter = setterSlot();
  // The setter's HRESULT is not looked at. The true returned below only reports that the registry
  // value was read.
  if (setter)
    setter(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
  else
    systemSetAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
  return true;
}

bool HandleTitleBarMessage(HWND window, UINT message) {
  if (message != WM_DWMCOLORIZATIONCOLORCHANGED) return false;
  ApplyTitleBarTheme(window);
  return true;
}

} // namespace kordal::win32
