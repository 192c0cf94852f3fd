#include "platform/win32/win32_text.h"

#include <windows.h>

namespace kordal::win32 {

std::string WideToUtf8(const wchar_t *text) {
  if (!text) return {};
  // Measured over the terminator too; the length without it is the target.
  const int measured =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  const int length = measured - 1;
  if (length <= 0) return {};
  std::string out(static_cast<size_t>(length), '\0');
  const int characters = static_cast<int>(wcslen(text));
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, characters,
                                          out.data(), length, nullptr, nullptr);
  if (written == 0) return {};
  return out;
}

} // namespace kordal::win32
