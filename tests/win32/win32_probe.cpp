// Prints each argument after the program name on a line of its own, in brackets, as the
// program collects them. It also carries the program's resources for the resource tests.

#include "platform/win32/win32_command_line.h"

#include <cstdio>
#include <string>

int wmain(int, wchar_t **) {
  for (const std::string &argument : kordal::win32::CollectCommandLineArguments())
    std::printf("[%s]\n", argument.c_str());
  return 0;
}
