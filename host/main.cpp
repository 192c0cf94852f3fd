// The program's entry: builds the long-lived services in their order, the application state
// that owns them, and the main window.

#include "app_state/app_state.h"
#include "core/startup_log.h"
#include "data/api_client.h"
#include "data/app_config.h"
#include "data/local_database.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "data/sync_engine.h"
#include "features/printing/printing_kitchen_service.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <memory>

using namespace kordal;

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kordal"));
  QApplication::setOrganizationName(QStringLiteral("Kordal"));
  registerEmbeddedFonts();

  std::unique_ptr<Preferences> preferences;
  try {
    preferences = std::make_unique<Preferences>(Preferences::defaultFilePath());
  } catch (const std::exception &error) {
    StartupLog::instance().error(QStringLiteral("Reading this PC’s settings"),
                                 QString::fromUtf8(error.what()));
    std::fprintf(stderr, "This PC's saved settings could not be read: %s\n", error.what());
    return 1;
  }

  KeychainSecureStore secureStore;
  SystemConnectivity connectivity;
  auto database = std::make_unique<LocalDatabase>();
  auto sessions = std::make_unique<SessionStore>(secureStore, *preferences);
  auto api = std::make_unique<ApiClient>(*sessions, AppConfig::current().apiOrigin);
  auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  auto kitchenPrint = std::make_unique<PrintingKitchenService>(*api, *preferences);
  AppState state(std::move(api), std::move(database), nullptr, std::move(kitchenPrint), nullptr,
                 std::move(sessions), std::move(sync), *preferences);
  ThemeWatcher theme(app, state);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kordal"));
  window.setMinimumSize(960, 680);
  window.resize(1360, 860);
  auto *label = new QLabel(QStringLiteral("Kordal"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.show();
  const int code = QApplication::exec();
  QCoro::waitFor(state.dispose());
  return code;
}
