#include "platform/win32/win32_process.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace kordal::win32 {

namespace {

// Reopens a standard stream on the console; when that fails, standard output's descriptor is
// duplicated onto the stream's own.
void reopenOnConsole(FILE *stream, int descriptor) {
  FILE *reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 || !reopened)
    _dup2(_fileno(stdout), descriptor);
}

} // namespace

void AttachConsoleIfDebugging() {
  if (!AllocConsole()) return;
  reopenOnConsole(stdout, 1);
  reopenOnConsole(stderr, 2);
  // The buffered C++ streams follow the reopened C streams.
  std::ios::sync_with_stdio();
}

void AttachParentConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachConsoleIfDebugging();
}

ComApartment::ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

ComApartment::~ComApartment() { CoUninitialize(); }

} // namespace kordal::win32
