#pragma once
// The app's entry: error hooks, the start-up header, the window step, the long-lived services
// in their order, the UI root and the start-up sequence.

#include "app/app_kordal_app.h"

#include <QApplication>
#include <QCoroTask>
#include <QString>
#include <QStringList>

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
// exception that ends the process under "Uncaught". A fatal message before the main window was
// created ends the process with exit code 1. Installed once, before the application object.
void installErrorHooks();
// From now on a fatal message aborts as Qt's own handling does.
void markWindowCreated();

// The window step's action: normal state, 1360 × 860 centred, minimum 960 × 680, "Kordal";
// the window stays hidden.
QCoro::Task<> prepareWindow(WindowControl *control);
// Puts the content into the window's layout, lays it out at the window's size, then shows and
// focuses the window once: its first frame already holds the content.
void showWindowWith(QWidget *window, WindowControl *control, QWidget *content);

// The arguments after the program name, kept as the host collected them; the app reads none.
void setEntryArguments(QStringList arguments);
const QStringList &entryArguments();

// Runs the app until its window closes; the command line is not read.
int kordalMain(KordalApplication &app, RootScreens screens);

} // namespace kordal
