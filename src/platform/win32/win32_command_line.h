#pragma once
// The program's arguments after its name, as UTF-8.

#include <string>
#include <vector>

namespace kordal::win32 {

// Splits a command line as the system does (CommandLineToArgvW) and drops the program name.
// An argument that is not valid UTF-16 keeps its place as ""; a line that cannot be split
// gives none.
std::vector<std::string> SplitCommandLine(const wchar_t *commandLine);

// SplitCommandLine of this process's command line (GetCommandLineW).
std::vector<std::string> CollectCommandLineArguments();

} // namespace kordal::win32
