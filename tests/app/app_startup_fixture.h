#pragma once
// An application state over real services in a temporary folder (SQLite file, preferences
// file, the in-memory secure store), with Firebase and notification services whose start can
// be told to fail or to never answer, and a start-up log of its own.

#include "app/app_preferences_slot.h"
#include "app_state/app_state.h"
#include "core/startup_log.h"
#include "data/preferences.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/event_wait.h"
#include "support/task_wait.h"
#include "ui/ui_completion.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace kordal {

// Sets the fields that only sign-in and start-up set in the app.
class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setSession(const AuthSession &session) {
    _s._session = std::make_shared<const AuthSession>(session);
  }
  void setPendingCount(int count) { _s._pendingCount = count; }

private:
  AppState &_s;
};

enum class StartBehaviour { answer, fail, never };

inline QCoro::Task<> startAs(StartBehaviour behaviour, Completion<bool> never, QString what) {
  if (behaviour == StartBehaviour::fail) throw std::runtime_error(what.toStdString());
  if (behaviour == StartBehaviour::never) co_await never.wait();
}

class TestFirebase final : public KordalFirebaseService {
public:
  StartBehaviour behaviour = StartBehaviour::answer;
  Completion<bool> never;
  int starts = 0;
  QCoro::Task<bool> initialize() override {
    ++starts;
    co_await startAs(behaviour, never, QStringLiteral("Firebase is not configured"));
    co_return true;
  }
  QCoro::Task<> signOut() override { co_return; }
  QCoro::Task<QString> googleIdToken() override { co_return QString(); }
};

class TestNotifications final : public NotificationService {
public:
  StartBehaviour behaviour = StartBehaviour::answer;
  Completion<bool> never;
  QCoro::Task<> initialize() override {
    return startAs(behaviour, never, QStringLiteral("No notification service"));
  }
  QCoro::Task<> show(QString, std::optional<QString>, std::optional<QString>, QString) override {
    co_return;
  }
  QCoro::Task<> dispose() override { co_return; }
};

inline QCoro::Task<> neverAnswers(Completion<bool> never) { co_await never.wait(); }

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    log = std::make_unique<StartupLog>(folder.filePath(QStringLiteral("state")));
    build();
  }

  void build() {
    preferencesFile = folder.filePath(QStringLiteral("data/preferences.ini"));
    QDir().mkpath(folder.filePath(QStringLiteral("data")));
    slot = std::make_unique<PreferencesSlot>(preferencesFile);
    auto sessions = std::make_unique<SessionStore>(secureStore, slot->object());
    auto api = std::make_unique<ApiClient>(*sessions, apiOrigin);
    auto database =
        std::make_unique<LocalDatabase>(folder.filePath(QStringLiteral("data")), preferencesFile);
    auto firebaseService = std::make_unique<TestFirebase>();
    auto notificationService = std::make_unique<TestNotifications>();
    firebase = firebaseService.get();
    notifications = notificationService.get();
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    state = std::make_unique<AppState>(
        std::move(api), std::move(database), std::move(firebaseService), nullptr,
        std::move(notificationService), std::move(sessions), std::move(engine), slot->object());
    state->setStartupLog(*log);
    // Long enough for a real database open on a busy machine, short enough for the time-outs.
    state->setStartupSecond(std::chrono::milliseconds(100));
    PreferencesSlot *s = slot.get();
    state->setPreferencesSource([s]() -> Preferences & { return s->load(); },
                                [s] { s->release(); });
  }

  void TearDown() override {
    firebase->never.settle(true);
    notifications->never.settle(true);
    never.settle(true);
    settleEvents(3);
    if (state) testing::runSync(state->dispose());
    state.reset();
  }

  void bootstrap() { testing::runSync(state->bootstrap()); }

  QStringList texts() const {
    // Entries without their timestamp.
    QStringList out;
    for (const QString &line : log->lines()) out.append(line.section(QStringLiteral("  "), 1));
    return out;
  }

  int indexOf(const QString &text) const { return int(texts().indexOf(text)); }
  bool hasPrefix(const QString &prefix) const {
    for (const QString &t : texts())
      if (t.startsWith(prefix)) return true;
    return false;
  }

  QString dataPath(const QString &name) const {
    return folder.filePath(QStringLiteral("data/") + name);
  }

  // Nothing answers here unless a test sets its own server before SetUp.
  QString apiOrigin = QStringLiteral("http://127.0.0.1:9");
  QTemporaryDir folder;
  QString preferencesFile;
  std::unique_ptr<StartupLog> log;
  MemorySecureStore secureStore;
  FakeConnectivity connectivity{true};
  std::unique_ptr<PreferencesSlot> slot;
  std::unique_ptr<AppState> state;
  TestFirebase *firebase = nullptr;
  TestNotifications *notifications = nullptr;
  Completion<bool> never;
};

} // namespace kordal
