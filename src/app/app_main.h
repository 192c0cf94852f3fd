#pragma once
// The app's entry: error hooks, the start-up header, the window step, the long-lived services
// in their order, the UI root and the start-up sequence.

#include "app/app_kordal_app.h"

#include <QApplication>
#include <QCoroTask>
#include <QString>

namespace kordal {

class StartupLog;
class WindowControl;

inline constexpr const char *kordalVersion = "1.3.2";

// The application object of the app: an error that escapes an event handler is written to the
// start-up log under "Platform" and counts as handled.
class KordalApplication : public QApplication {
  Q_OBJECT
public:
  KordalApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

// "==== Kordal 1.3.2 starting on " + the OS name + " " + its version.
QString startupHeader();

// Writes critical and fatal Qt messages under "Vireo" (then the default handler) and an
// exception that ends the process under "Uncaught".
void installErrorHooks();

// The window step's action: normal state, 1360 × 860 centred, minimum 960 × 680, "Kordal",
// then shown and focused without waiting.
QCoro::Task<> prepareWindow(WindowControl *control);

// Runs the app until its window closes; the command line is not read.
int kordalMain(KordalApplication &app, RootScreens screens);

} // namespace kordal
