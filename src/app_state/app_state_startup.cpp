// The start-up sequence: named, logged, time-limited steps from the database to the restored
// sign-in, the stop of start-up, and Start fresh.

#include "app_state/app_state.h"

#include "app_state/state_texts.h"
#include "core/async.h"
#include "core/startup_log.h"
#include "data/error_text.h"
#include "data/preferences.h"
#include "platform/secure_store.h"

#include <QElapsedTimer>

#include <memory>
#include <utility>

namespace kordal {

namespace {

// Preference keys read by applyPreferences.
const QString kDarkModePreference = QStringLiteral("kordal_dark_mode");
const QString kLocalePreference = QStringLiteral("kordal_locale");
const QString kTextScalePreference = QStringLiteral("kordal_text_scale");

// Step actions keep their result in a shared box: a late result after a time-out lands there
// and is never read.
template <typename T> using Box = std::shared_ptr<std::optional<T>>;

// The branch is itself optional, so the box holds two layers. An empty outer layer means the step
// never wrote (it failed or timed out); an inner nullopt means no branch is stored.
QCoro::Task<> readBranchInto(SessionStore *store, Box<std::optional<QString>> out) {
  out->emplace(store->branchId());
  co_return;
}

// A session whose sign-out could not remove it is removed now and never restored; while it
// cannot be removed, nobody is signed in.
QCoro::Task<> restoreInto(SessionStore *store, Preferences *preferences,
                          Box<std::optional<AuthSession>> out) {
  // clear() runs before the flag is removed. If clearing throws, the flag stays, the next start
  // tries again, and this step fails, which bootstrap treats as signed out.
  if (preferences->boolean(AppState::sessionRemovalKey).value_or(false)) {
    co_await store->clear();
    preferences->remove(AppState::sessionRemovalKey);
    out->emplace(std::nullopt);
    co_return;
  }
  std::optional<AuthSession> session = co_await store->restore();
  out->emplace(std::move(session));
}

// The result of initialize is ignored; only an exception or the step's time-out reaches the log.
QCoro::Task<> startFirebase(KordalFirebaseService *firebase) {
  const bool started = co_await firebase->initialize();
  (void)started;
}

} // namespace

// For example, 20 seconds gives "No answer within 20 s".
AppState::StepTimeout::StepTimeout(int seconds)
    : std::runtime_error(QString(QStringLiteral("No answer within ") + QString::number(seconds) +
                                 QStringLiteral(" s"))
                             .toStdString()) {}

// Without an injected log, the shared instance is used.
StartupLog &AppState::startupLog() const {
  return _startupLog ? *_startupLog : StartupLog::instance();
}

void AppState::setPreferencesSource(std::function<Preferences &()> load,
                                    std::function<void()> release) {
  _preferencesLoad = std::move(load);
  _preferencesRelease = std::move(release);
}

// The limit is seconds times the length of one second: with 1000 ms, 5 becomes 5000 ms, and a
// shorter second shrinks every limit. An error from the action is logged and rethrown; a time-out
// is logged and thrown as StepTimeout. A timed-out action is not cancelled and may still finish
// later.
QCoro::Task<> AppState::runStartupStep(int seconds, StartupAction action, QString label,
                                       StartupLog &log, std::chrono::milliseconds second) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  log.write(QStringLiteral("> ") + label);
  std::exception_ptr failure;
  bool inTime = false;
  try {
    QCoro::Task<> running = action();
    // withTimeout answers false when the limit passed first.
    inTime = co_await withTimeout(std::move(running), int(seconds * second.count()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log.error(label, errorText(failure));
    std::rethrow_exception(failure);
  }
  if (!inTime) {
    const StepTimeout timeout(seconds);
    log.error(label + QStringLiteral(" — no answer after ") + QString::number(seconds) +
                  QStringLiteral(" s"),
              QString::fromUtf8(timeout.what()));
    throw timeout;
  }
  log.write(QStringLiteral("  ok ") + label + QStringLiteral(" (") +
            QString::number(stopwatch.elapsed()) + QStringLiteral(" ms)"));
}

// The bilingual step name is published before the step runs, so the interface can show what
// start-up is waiting on. The log gets the English half.
QCoro::Task<> AppState::step(BilingualText label, StartupAction action, int seconds) {
  _startupStep = StartupStep{label.bengali(), label.english()};
  notifyChanged();
  co_await runStartupStep(seconds, std::move(action), label.english(), startupLog(),
                          _startupSecond);
}

// With no load function, the preferences already set stay in use. With one, the state and the
// session store get the same object, so both read the same removal flag.
QCoro::Task<> AppState::loadPreferences() {
  if (_preferencesLoad) {
    Preferences &loaded = _preferencesLoad();
    setPreferences(loaded);
    _sessionStore->setPreferences(loaded);
  }
  co_return;
}

// Missing values fall back to the light theme, "en" and a scale of 1.0.
void AppState::applyPreferences() {
  _themeMode = _preferences->boolean(kDarkModePreference).value_or(false) ? ThemeMode::Dark
                                                                          : ThemeMode::Light;
  _locale = _preferences->string(kLocalePreference).value_or(QStringLiteral("en"));
  _textScale = _preferences->number(kTextScalePreference).value_or(1.0);
}

// The message and the error are joined with ": ". Because _ready stays false, start-up remains
// stopped with this text.
void AppState::failStartup(const QString &message, const QString &error) {
  _startupError = message + QStringLiteral(": ") + error;
  startupLog().write(QStringLiteral("Stopped — ") + message);
  notifyChanged();
}

// _startupError and _ready are reset so that a second run, as from startFresh, starts clean.
// Failures of steps 1 and 2 stop start-up; failures of later steps only lessen what is restored.
QCoro::Task<> AppState::bootstrap() {
  StartupLog &log = startupLog();
  _startupError.reset();
  _ready = false;

  std::optional<QString> databaseFile;
  try {
    // The path is only written to the log; a failure to get it is ignored.
    databaseFile = co_await _database->databasePath();
  } catch (...) {
  }
  if (databaseFile) log.write(QStringLiteral("Local database: ") + *databaseFile);

  std::exception_ptr failure;

  // 1. The database: start-up cannot go on without it.
  try {
    // An injected opener takes the place of the default open.
    const StartupAction open =
        _databaseOpener ? _databaseOpener : StartupAction([this] { return _database->database(); });
    co_await step(StateText::openingTheLocalDatabase, open, 20);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    failStartup(QStringLiteral("The local database could not be opened"), errorText(failure));
    co_return;
  }

  // 2. This PC's settings: nor without them.
  try {
    const StartupAction read = [this] { return loadPreferences(); };
    co_await step(StateText::readingThisPcsSettings, read);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    failStartup(QStringLiteral("This PC’s saved settings could not be read"), errorText(failure));
    co_return;
  }
  // Applied only after the preferences were read without failure.
  applyPreferences();

  // 3. The branch: all branches when it cannot be read.
  auto branch = std::make_shared<std::optional<std::optional<QString>>>();
  try {
    const StartupAction read = [store = _sessionStore.get(), branch] {
      return readBranchInto(store, branch);
    };
    co_await step(StateText::readingTheBranch, read, 5);
  } catch (...) {
  }
  // If the step failed or timed out, the outer layer is empty and the branch becomes nullopt,
  // meaning all branches.
  _branchId = *branch ? **branch : std::nullopt;

  // 4. The stored sign-in: signed out when it cannot be restored.
  auto restored = std::make_shared<std::optional<std::optional<AuthSession>>>();
  try {
    const StartupAction restore = [store = _sessionStore.get(), preferences = _preferences,
                                   restored] { return restoreInto(store, preferences, restored); };
    co_await step(StateText::restoringTheSignIn, restore);
  } catch (...) {
  }
  // Three layers: the box, the step's result and the stored session. Nobody is signed in when the
  // step failed, timed out or found nothing.
  if (*restored && **restored)
    _session = std::make_shared<const AuthSession>(***restored);
  else
    _session.reset();

  // Connected only once, so running bootstrap again does not route each tap twice.
  if (!_tapSubscription)
    _tapSubscription = connect(_notifications.get(), &NotificationService::tapped, this,
                               [this](const QString &route) { queueNotificationRoute(route); });

  // 5 and 6. Firebase and notifications: their failures are logged and ignored.
  try {
    const StartupAction start = [firebase = _firebase.get()] { return startFirebase(firebase); };
    co_await step(StateText::startingFirebase, start);
  } catch (...) {
  }
  try {
    const StartupAction start = [notifications = _notifications.get()] {
      return notifications->initialize();
    };
    co_await step(StateText::startingNotifications, start);
  } catch (...) {
  }

  // _ready is set and announced before the signed-in start. A failure of that start is only logged
  // and leaves _ready true.
  log.write(QStringLiteral("Ready — ") +
            (_session ? QStringLiteral("signed in") : QStringLiteral("signed out")));
  _startupStep.reset();
  _ready = true;
  notifyChanged();

  if (!_session) co_return;
  try {
    co_await startSignedIn();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) log.error(QStringLiteral("Starting the signed-in app"), errorText(failure));
}

// The preferences are released or synced first, so their file is not written again after it is
// moved aside. A failure of any of the three actions sets _startupError and skips bootstrap.
QCoro::Task<> AppState::startFresh() {
  StartupLog &log = startupLog();
  std::exception_ptr failure;
  try {
    // The preferences object writes its file no more once it is set aside.
    if (_preferencesRelease)
      _preferencesRelease();
    else
      _preferences->sync();
    const QStringList moved = co_await _database->moveAside();
    log.write(QStringLiteral("Start fresh — moved aside: ") +
              (moved.isEmpty() ? QStringLiteral("nothing") : moved.join(QStringLiteral(", "))));
    // A new PC has no stored sign-in either.
    co_await _sessionStore->clear();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    const QString text = errorText(failure);
    log.error(QStringLiteral("Start fresh"), text);
    _startupError =
        QStringLiteral("The local files could not be moved aside (is Kordal open twice?): ") + text;
    notifyChanged();
    co_return;
  }
  // bootstrap opens the database and reads the preferences again from the start.
  co_await bootstrap();
}

} // namespace kordal
