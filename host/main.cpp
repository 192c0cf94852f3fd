// The program: the application object, the app's screens, then the app's entry.

#include "app/app_main.h"
#include "app/app_screens.h"

int main(int argc, char **argv) {
  kordal::KordalApplication app(argc, argv);
  kordal::registerAppScreens();
  return kordal::kordalMain(app, kordal::appRootScreens());
}
