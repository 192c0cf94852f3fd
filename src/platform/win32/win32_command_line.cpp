/*
 * Splits the UTF-16 command line with the system's own rules into UTF-8 arguments, leaving out the
 * program name.
 */
#include "platform/win32/win32_command_line.h"

#include "platform/win32/win32_text.h"

#include <windows.h>

#include <shellapi.h>

namespace kordal::win32 {

std::vector<std::string> SplitCommandLine(const wchar_t *commandLine) {
  std::vector<std::string> arguments;
  if (!commandLine) return arguments;
  int count = 0;
  wchar_t **parts = CommandLineToArgvW(commandLine, &count);
  if (!parts) return arguments;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(parts[i]));
  // CommandLineToArgvW returns one allocation, freed in a single call.
  LocalFree(parts);
  return arguments;
}

std::vector<std::string> CollectCommandLineArguments() {
  return SplitCommandLine(GetCommandLineW());
}

} // namespace kordal::win32
