#pragma once
// UTF-16 texts of the Windows API as UTF-8.

#include <string>

namespace kordal::win32 {

// An absent or empty text, and one that is not valid UTF-16 (an unpaired surrogate), give "".
std::string WideToUtf8(const wchar_t *text);

} // namespace kordal::win32
