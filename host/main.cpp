// The program: the error hooks, the application object, the app's screens, then the app's
// entry. On Windows the process first gets its console and COM, and the GUI entry is wWinMain.

#include "app/app_main.h"
#include "app/app_screens.h"
#include "platform/command_line.h"

#ifdef _WIN32
#include "platform/win32/win32_process.h"

#include <windows.h>

#include <cstdlib>
#endif

namespace {

int run(int argc, char **argv) {
  // Before the application object: a start without a window system is logged and ends with 1.
  kordal::installErrorHooks();
  kordal::KordalApplication app(argc, argv);
  kordal::setEntryArguments(kordal::commandLineArguments(argc, argv));
  kordal::registerAppScreens();
  return kordal::kordalMain(app, kordal::appRootScreens());
}

} // namespace

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kordal::win32::AttachParentConsole();
  kordal::win32::ComApartment com;
  // Qt reads the system's command line itself; the run-time's narrow copy only sizes it.
  return run(__argc, __argv);
}
#else
int main(int argc, char **argv) { return run(argc, argv); }
#endif
