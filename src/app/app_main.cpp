/*
 * Starts and runs the app. kordalMain names the application, writes the start-up header, installs
 * the error hooks and builds a hidden native window with its WindowControl. It then starts the
 * body coroutine and runs the Qt event loop. The body runs the window step, builds the services in
 * a fixed order, puts the UI root into the window, shows it and awaits the state's bootstrap. When
 * the event loop returns, the state is disposed in a local event loop before the Services struct
 * and the window are destroyed. The error hooks share module-level state: the earlier Qt handler,
 * an install-once flag and whether the window exists yet.
 */
#include "app/app_main.h"

#include "app/app_preferences_slot.h"
#include "app/app_tray_notifier.h"
#include "app_state/app_state.h"
#include "core/async.h"
#include "core/startup_log.h"
#include "data/api_client.h"
#include "data/app_config.h"
#include "data/desktop_firebase_service.h"
#include "data/desktop_notification_service.h"
#include "data/firebase_service.h"
#include "data/local_database.h"
#include "data/notification_service.h"
#include "data/session_store.h"
#include "data/sync_engine.h"
#include "features/printing/printing_kitchen_service.h"
#include "features/printing_ui/print_rendered.h"
#include "platform/connectivity.h"
#include "platform/desktop_notifier.h"
#include "platform/secure_store.h"
#include "platform/title_bar_theme.h"
#include "platform/window_control.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QSysInfo>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>

namespace kordal {

namespace {

// The handler that was installed before messageHook; each message is passed on to it when it is
// not null.
QtMessageHandler previousHandler = nullptr;
bool hooksInstalled = false;
// Atomic because Qt can deliver messages from any thread and messageHook reads it there.
std::atomic<bool> windowExists{false};

void messageHook(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  // Logged before the earlier handler runs, so the line is written even if that handler or the
  // fatal path ends the process.
  if (type == QtCriticalMsg || type == QtFatalMsg)
    StartupLog::instance().error(QStringLiteral("Vireo"), message);
  if (previousHandler) previousHandler(type, context, message);
  // Before there is a window (no display, no platform plug-in) the reason is logged and the
  // program ends with 1 instead of aborting.
  if (type == QtFatalMsg && !windowExists.load()) std::_Exit(1);
}

void terminateHook() {
  QString text = QStringLiteral("Unknown error");
  // std::current_exception is null when terminate was called with no active exception; the text
  // then stays "Unknown error".
  if (const std::exception_ptr error = std::current_exception()) text = exceptionText(error);
  StartupLog::instance().error(QStringLiteral("Uncaught"), text);
  std::abort();
}

// The services of the run, in the order they are built.
struct Services {
  std::unique_ptr<PreferencesSlot> preferences;
  std::unique_ptr<KeychainSecureStore> secureStore;
  std::unique_ptr<SystemConnectivity> connectivity;
  std::unique_ptr<AppState> state;
  std::unique_ptr<ThemeWatcher> theme;
};

// The Firebase and notification services of this build.
std::unique_ptr<KordalFirebaseService> makeFirebaseService() {
  return DesktopFirebaseService::fromConfig(AppConfig::current());
}
std::unique_ptr<NotificationService> makeNotificationService() {
#ifdef _WIN32
  // Windows shows the tray icon's messages as its own notifications.
  return std::make_unique<DesktopNotificationService>(
      std::make_unique<TrayIconNotifier>(makeSystemTrayIcon()));
#else
  return std::make_unique<DesktopNotificationService>(makeDesktopNotifier());
#endif
}

void buildServices(Services &s, KordalApplication &app) {
  s.preferences = std::make_unique<PreferencesSlot>(Preferences::defaultFilePath());
  s.secureStore = std::make_unique<KeychainSecureStore>();
  s.connectivity = std::make_unique<SystemConnectivity>();
  // The reference is taken before the object is loaded. That works because the slot keeps the
  // object at one address, and loading and releasing go through the source handed to the state
  // below.
  Preferences &preferences = s.preferences->object();

  auto database = std::make_unique<LocalDatabase>();
  auto sessions = std::make_unique<SessionStore>(*s.secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, AppConfig::current().apiOrigin);
  std::unique_ptr<KordalFirebaseService> firebase = makeFirebaseService();
  std::unique_ptr<NotificationService> notifications = makeNotificationService();
  // These references point at heap objects whose unique_ptrs are moved into the state next. Moving
  // a unique_ptr keeps the object's address, so the references stay valid.
  auto sync = std::make_unique<SyncEngine>(*database, *api, *s.connectivity, *sessions);
  auto kitchenPrint = std::make_unique<PrintingKitchenService>(*api, preferences);
  // Captures the raw pointer because the kitchen service's unique_ptr is moved into the state on
  // the next statement; the wake-up hands wakeNow to fireAndForget instead of awaiting it.
  notifications->onWake = [kitchen = kitchenPrint.get()] {
    fireAndForget(kitchen->wakeNow(), QStringLiteral("Kitchen printing"));
  };
  s.state = std::make_unique<AppState>(std::move(api), std::move(database), std::move(firebase),
                                       std::move(kitchenPrint), std::move(notifications),
                                       std::move(sessions), std::move(sync), preferences);
  PreferencesSlot *slot = s.preferences.get();
  // load throws when the file cannot be read, and the next call tries again. release writes
  // pending changes and destroys the object. The slot is owned by Services, which kordalMain keeps
  // until it returns.
  s.state->setPreferencesSource([slot]() -> Preferences & { return slot->load(); },
                                [slot] { slot->release(); });
  // Built last because it takes the finished state.
  s.theme = std::make_unique<ThemeWatcher>(app, *s.state);
}

QCoro::Task<> windowStep(WindowControl *control) {
  const AppState::StartupAction prepare = [control] { return prepareWindow(control); };
  try {
    co_await AppState::runStartupStep(5, prepare, QStringLiteral("Preparing the window"),
                                      StartupLog::instance());
  } catch (...) {
    // Logged by the step; start-up goes on with the window as it is.
  }
}

QCoro::Task<> body(Services *s, KordalApplication *app, QWidget *window, WindowControl *control,
                   RootScreens screens) {
  // The window is put into its normal state and size while still hidden, before any service is
  // built.
  co_await windowStep(control);
  buildServices(*s, *app);
  AppState &state = *s->state;
  // Connected before showing, so hidden changes from then on reach the state. The signal reports
  // changes only, so the value after showing is pushed once by hand below.
  QObject::connect(control, &WindowControl::hiddenChanged, &state, &AppState::setWindowHidden);
  auto *root = new KordalApp(state, std::move(screens), window);
  showWindowWith(window, control, root);
  state.setWindowHidden(control->isHidden());
  co_await state.bootstrap();
}

// Sets done before quitting because the dispose can finish before kordalMain reaches loop.exec. A
// quit that early does not end a loop started later, so the flag lets kordalMain skip it. Errors
// from dispose are dropped so the exit code is still returned.
QCoro::Task<> disposeTask(AppState *state, bool *done, QEventLoop *loop) {
  try {
    co_await state->dispose();
  } catch (...) {
  }
  *done = true;
  loop->quit();
}

} // namespace

KordalApplication::KordalApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KordalApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    StartupLog::instance().error(QStringLiteral("Platform"),
                                 exceptionText(std::current_exception()));
    // Returning true tells Qt the event was handled, so the app keeps running after the error is
    // logged.
    return true;
  }
}

QString startupHeader() {
#ifdef _WIN32
  const QString os = QStringLiteral("windows");
#else
  const QString os = QStringLiteral("linux");
#endif
  return QStringLiteral("==== Kordal ") + QString::fromLatin1(kordalVersion) +
         QStringLiteral(" starting on ") + os + QLatin1Char(' ') + QSysInfo::productVersion();
}

void installErrorHooks() {
  // A second call does nothing, so messageHook never becomes its own previous handler.
  if (hooksInstalled) return;
  hooksInstalled = true;
  previousHandler = qInstallMessageHandler(messageHook);
  std::set_terminate(terminateHook);
}

void markWindowCreated() { windowExists.store(true); }

namespace {
QStringList &argumentsSlot() {
  static QStringList arguments;
  return arguments;
}
} // namespace

void setEntryArguments(QStringList arguments) { argumentsSlot() = std::move(arguments); }
const QStringList &entryArguments() { return argumentsSlot(); }

QCoro::Task<> prepareWindow(WindowControl *control) {
  // The normal state is restored first so that the size, centring and minimum below apply to a
  // normal window, not a full-screen, maximised or minimised one.
  if (control->isFullScreen()) control->leaveFullScreen();
  if (control->isMaximized()) control->unmaximize();
  if (control->isMinimized()) control->restore();
  control->setSize(QSize(1360, 860));
  control->centre();
  control->setMinimumSize(QSize(960, 680));
  control->setTitle(QStringLiteral("Kordal"));
  co_return;
}

void showWindowWith(QWidget *window, WindowControl *control, QWidget *content) {
  window->layout()->addWidget(content);
  // Laid out while hidden, so the first frame already holds the content at the window's size.
  window->layout()->activate();
  if (control->isMinimized()) control->restore();
  control->show();
  control->focus();
}

int kordalMain(KordalApplication &app, RootScreens screens) {
  StartupLog &log = StartupLog::instance();
  QApplication::setApplicationName(QStringLiteral("Kordal"));
  QApplication::setOrganizationName(QStringLiteral("Kordal"));
  QApplication::setApplicationVersion(QString::fromLatin1(kordalVersion));
  registerEmbeddedFonts();
  // Queues that take no PDF (Windows) print finished pages rendered through their driver.
  installRenderedPdfPrinting();

  log.write(startupHeader());
  installErrorHooks();

  // Outlives the window, whose screens read the state until they go.
  Services services;

  // The main window; the UI root goes into it once the services exist.
  QWidget window;
  window.setObjectName(QStringLiteral("kordal-window"));
  auto *frame = new QVBoxLayout(&window);
  frame->setContentsMargins(0, 0, 0, 0);
  // The window's size limits belong to the window layer, not to its content.
  frame->setSizeConstraint(QLayout::SetNoConstraint);
  // winId forces the native window to be created, so windowHandle returns a window for
  // WindowControl and TitleBarTheme. Only from here on is a fatal message no longer turned into
  // exit code 1.
  window.winId();
  markWindowCreated();
  auto *control = new WindowControl(window.windowHandle(), &window);
  // The frame follows the desktop's light or dark choice (the app's own theme is its own).
  TitleBarTheme titleBar(window.windowHandle());

  // Started before exec, so its remaining steps run on the event loop that exec starts; kordalMain
  // does not wait for it.
  fireAndForget(body(&services, &app, &window, control, std::move(screens)),
                QStringLiteral("Start-up"));
  const int code = QApplication::exec();

  // state is null when the event loop ended before buildServices ran, and then there is nothing to
  // dispose.
  if (services.state) {
    QEventLoop loop;
    bool done = false;
    // Kept in a local so the task object lives until the loop has ended.
    QCoro::Task<> disposing = disposeTask(services.state.get(), &done, &loop);
    if (!done) loop.exec();
  }
  return code;
}

} // namespace kordal

#include "moc_app_main.cpp"
