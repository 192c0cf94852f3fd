// The start-up sequence over real files: the logged steps, the stops of the first two steps
// and their repair by Retry, the fallbacks of the others, and Start fresh.

#include "app_startup_fixture.h"

#include "core/clock.h"

#include <QFile>
#include <QFileInfo>

namespace kordal {
namespace {

const QString kDatabaseStep = QStringLiteral("Opening the local database");
const QString kSettingsStep = QStringLiteral("Reading this PC’s settings");

TEST_F(StartupTest, FirstStartOnANewPcLogsEveryStepAndEndsSignedOut) {
  bootstrap();

  const QStringList steps = {kDatabaseStep,
                             kSettingsStep,
                             QStringLiteral("Reading the branch"),
                             QStringLiteral("Restoring the sign-in"),
                             QStringLiteral("Starting Firebase"),
                             QStringLiteral("Starting notifications")};
  const QStringList lines = texts();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("Local database: ") + dataPath("kordal-offline.db"));
  int previous = 0;
  for (const QString &step : steps) {
    const int start = indexOf(QStringLiteral("> ") + step);
    ASSERT_GT(start, previous) << step.toStdString();
    ASSERT_LT(start + 1, lines.size());
    EXPECT_TRUE(lines[start + 1].startsWith(QStringLiteral("  ok ") + step + QStringLiteral(" (")))
        << lines[start + 1].toStdString();
    EXPECT_TRUE(lines[start + 1].endsWith(QStringLiteral(" ms)")));
    previous = start;
  }
  EXPECT_EQ(lines.last(), QStringLiteral("Ready — signed out"));

  EXPECT_TRUE(state->ready());
  EXPECT_FALSE(state->startupStep().has_value());
  EXPECT_FALSE(state->startupError().has_value());
  EXPECT_FALSE(state->signedIn());
  EXPECT_EQ(state->themeMode(), ThemeMode::Light);
  EXPECT_EQ(state->locale(), QStringLiteral("en"));
  EXPECT_EQ(state->textScale(), 1.0);
  EXPECT_FALSE(state->branchId().has_value());
  EXPECT_TRUE(QFileInfo::exists(dataPath("kordal-offline.db")));
}

TEST_F(StartupTest, EachStepShowsItsLabelWhileItRuns) {
  QList<StartupStep> shown;
  QObject::connect(state.get(), &AppState::changed, state.get(), [&] {
    if (state->startupStep() && (shown.isEmpty() || !(shown.last() == *state->startupStep())))
      shown.append(*state->startupStep());
  });
  bootstrap();
  ASSERT_EQ(shown.size(), 6);
  EXPECT_EQ(shown[0].en, kDatabaseStep);
  EXPECT_EQ(shown[0].bn, QStringLiteral("লোকাল ডেটাবেস খোলা হচ্ছে"));
  EXPECT_EQ(shown[1].bn, QStringLiteral("এই পিসির সেটিংস পড়া হচ্ছে"));
  EXPECT_EQ(shown[2].bn, QStringLiteral("ব্রাঞ্চ পড়া হচ্ছে"));
  EXPECT_EQ(shown[3].bn, QStringLiteral("সাইন-ইন ফিরিয়ে আনা হচ্ছে"));
  EXPECT_EQ(shown[4].bn, QStringLiteral("Firebase চালু হচ্ছে"));
  EXPECT_EQ(shown[5].bn, QStringLiteral("নোটিফিকেশন চালু হচ্ছে"));
}

TEST_F(StartupTest, ADatabaseOpenThatNeverCompletesStopsAfterItsLimit) {
  Completion<bool> hang = never;
  state->setDatabaseOpener([hang] { return neverAnswers(hang); });
  bootstrap();

  const int timeout = indexOf(QStringLiteral("ERROR ") + kDatabaseStep +
                              QStringLiteral(" — no answer after 20 s: No answer within 20 s"));
  ASSERT_GE(timeout, 0) << texts().join('\n').toStdString();
  EXPECT_EQ(indexOf(QStringLiteral("Stopped — The local database could not be opened")),
            timeout + 1);
  EXPECT_EQ(state->startupError(),
            QStringLiteral("The local database could not be opened: No answer within 20 s"));
  EXPECT_FALSE(state->ready());
  EXPECT_EQ(indexOf(QStringLiteral("> ") + kSettingsStep), -1);
  EXPECT_FALSE(hasPrefix(QStringLiteral("Ready")));
}

TEST_F(StartupTest, RetryAfterAFailedOpenClearsTheStopAndStartsAgain) {
  // A folder where the database file should be: SQLite cannot open it.
  ASSERT_TRUE(QDir().mkpath(dataPath("kordal-offline.db")));
  bootstrap();
  ASSERT_TRUE(state->startupError().has_value());
  EXPECT_TRUE(state->startupError()->startsWith(
      QStringLiteral("The local database could not be opened: Could not open the local database")));
  EXPECT_TRUE(hasPrefix(QStringLiteral("ERROR ") + kDatabaseStep + QStringLiteral(": ")));
  const int stoppedAt = indexOf(QStringLiteral("Stopped — The local database could not be opened"));
  ASSERT_GE(stoppedAt, 0);

  ASSERT_TRUE(QDir(dataPath("kordal-offline.db")).removeRecursively());
  bool errorClearedWithFirstStep = false;
  QObject::connect(state.get(), &AppState::changed, state.get(), [&] {
    if (state->startupStep() && state->startupStep()->en == kDatabaseStep)
      errorClearedWithFirstStep = !state->startupError().has_value();
  });
  testing::runSync(state->retryStartup());

  EXPECT_TRUE(errorClearedWithFirstStep);
  EXPECT_TRUE(state->ready());
  EXPECT_FALSE(state->startupError().has_value());
  EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed out"));
  EXPECT_FALSE(hasPrefix(QStringLiteral("> Preparing the window")));
}

TEST_F(StartupTest, UnreadableSettingsStopAndAreReadAgainOnRetry) {
  bool readable = false;
  PreferencesSlot *s = slot.get();
  state->setPreferencesSource(
      [s, &readable]() -> Preferences & {
        if (!readable) throw PreferencesError("Could not read the preferences file: damaged");
        return s->load();
      },
      [s] { s->release(); });
  bootstrap();
  EXPECT_EQ(state->startupError(),
            QStringLiteral("This PC’s saved settings could not be read: Could not read the "
                           "preferences file: damaged"));
  EXPECT_GE(indexOf(QStringLiteral("ERROR ") + kSettingsStep +
                    QStringLiteral(": Could not read the preferences file: damaged")),
            0);
  EXPECT_GE(indexOf(QStringLiteral("Stopped — This PC’s saved settings could not be read")), 0);
  EXPECT_FALSE(state->ready());

  readable = true;
  testing::runSync(state->retryStartup());
  EXPECT_TRUE(state->ready());
  EXPECT_TRUE(slot->loaded());
}

TEST_F(StartupTest, SavedSettingsAreApplied) {
  Preferences &p = slot->load();
  p.setBoolean(QStringLiteral("kordal_dark_mode"), true);
  p.setString(QStringLiteral("kordal_locale"), QStringLiteral("bn"));
  p.setNumber(QStringLiteral("kordal_text_scale"), 1.1);
  p.setString(QStringLiteral("kordal_branch_id"), QStringLiteral("7"));
  bootstrap();
  EXPECT_EQ(state->themeMode(), ThemeMode::Dark);
  EXPECT_EQ(state->locale(), QStringLiteral("bn"));
  EXPECT_DOUBLE_EQ(state->textScale(), 1.1);
  EXPECT_EQ(state->branchId(), QStringLiteral("7"));
}

TEST_F(StartupTest, SettingsOfTheWrongTypeGiveTheDefaults) {
  Preferences &p = slot->load();
  p.setString(QStringLiteral("kordal_dark_mode"), QStringLiteral("true"));
  p.setBoolean(QStringLiteral("kordal_locale"), true);
  p.setString(QStringLiteral("kordal_text_scale"), QStringLiteral("1.1"));
  bootstrap();
  EXPECT_EQ(state->themeMode(), ThemeMode::Light);
  EXPECT_EQ(state->locale(), QStringLiteral("en"));
  EXPECT_EQ(state->textScale(), 1.0);
}

struct FallbackCase {
  const char *name;
  StartBehaviour firebase;
  StartBehaviour notifications;
  const char *entry;
};

class StartupFallbackTest : public StartupTest,
                            public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(StartupFallbackTest, LateStepsFallBackAndStartUpGoesOn) {
  const FallbackCase &c = GetParam();
  firebase->behaviour = c.firebase;
  notifications->behaviour = c.notifications;
  bootstrap();
  EXPECT_GE(indexOf(QString::fromUtf8(c.entry)), 0) << texts().join('\n').toStdString();
  EXPECT_TRUE(state->ready());
  EXPECT_FALSE(state->startupError().has_value());
  EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed out"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFallbackTest,
    ::testing::Values(
        FallbackCase{"FirebaseFails", StartBehaviour::fail, StartBehaviour::answer,
                     "ERROR Starting Firebase: Firebase is not configured"},
        FallbackCase{"FirebaseNeverAnswers", StartBehaviour::never, StartBehaviour::answer,
                     "ERROR Starting Firebase — no answer after 10 s: No answer within 10 s"},
        FallbackCase{"NotificationsFail", StartBehaviour::answer, StartBehaviour::fail,
                     "ERROR Starting notifications: No notification service"},
        FallbackCase{"NotificationsNeverAnswer", StartBehaviour::answer, StartBehaviour::never,
                     "ERROR Starting notifications — no answer after 10 s: No answer within 10 s"}),
    [](const ::testing::TestParamInfo<FallbackCase> &info) {
      return std::string(info.param.name);
    });

TEST_F(StartupTest, AStoredSessionIsRestored) {
  secureStore.setValue(
      SessionStore::sessionKey,
      QStringLiteral(R"({"token":"t-1","role":"admin","tenantId":"demo-restaurant",)"
                     R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
  bootstrap();
  EXPECT_TRUE(state->signedIn());
  EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed in"));
}

TEST_F(StartupTest, AStoredSessionThatCannotBeReadStartsSignedOut) {
  secureStore.setValue(SessionStore::sessionKey,
                       QStringLiteral(R"({"token":"t-1","role":"admin"})"));
  secureStore.setReadFailure(QStringLiteral("The keyring is locked"));
  bootstrap();
  EXPECT_FALSE(state->signedIn());
  EXPECT_TRUE(state->ready());
  EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed out"));
}

TEST_F(StartupTest, ASignOutTheStoreCannotRemoveIsNeverUndoneByTheNextStart) {
  struct Case {
    const char *locale;
    const char *message;
  };
  const Case cases[] = {
      {"en", "The stored sign-in could not be removed from this PC's secure store: The keyring is "
             "locked"},
      {"bn", "সংরক্ষিত সাইন-ইন এই পিসির সিকিউর স্টোর থেকে মোছা যায়নি: The keyring is locked"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    secureStore.setRemoveFailure(std::nullopt);
    secureStore.setValue(
        SessionStore::sessionKey,
        QStringLiteral(R"({"token":"t-1","role":"admin","tenantId":"demo-restaurant",)"
                       R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
    slot->load().setString(QStringLiteral("kordal_locale"), QString::fromLatin1(c.locale));
    bootstrap();
    ASSERT_TRUE(state->signedIn());

    secureStore.setRemoveFailure(QStringLiteral("The keyring is locked"));
    std::optional<QString> message;
    try {
      testing::runSync(state->logout());
    } catch (const SignOutError &failure) {
      message = failure.message();
    }
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    // Signed out all the same: nothing of the session is left running.
    EXPECT_FALSE(state->signedIn());
    EXPECT_FALSE(state->sessionStore().current());
    EXPECT_FALSE(state->sync().tenantId());
    EXPECT_EQ(state->ordersTimer(), nullptr);
    EXPECT_EQ(state->notificationTimer(), nullptr);
    ASSERT_TRUE(secureStore.contains(SessionStore::sessionKey));

    // While the store still cannot remove it, the next start signs nobody in.
    bootstrap();
    EXPECT_TRUE(state->ready());
    EXPECT_FALSE(state->signedIn());
    EXPECT_FALSE(state->sessionStore().current());
    EXPECT_TRUE(secureStore.contains(SessionStore::sessionKey));
    EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed out"));

    // Once it can, the start removes the session.
    secureStore.setRemoveFailure(std::nullopt);
    bootstrap();
    EXPECT_FALSE(state->signedIn());
    EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));
  }

  // Later starts restore sessions as before.
  secureStore.setValue(
      SessionStore::sessionKey,
      QStringLiteral(R"({"token":"t-2","role":"admin","tenantId":"demo-restaurant",)"
                     R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
  bootstrap();
  EXPECT_TRUE(state->signedIn());
}

TEST_F(StartupTest, TappedRoutesAreFollowedThroughOneSubscription) {
  EXPECT_FALSE(state->tapSubscribed());
  bootstrap();
  testing::runSync(state->retryStartup());
  EXPECT_TRUE(state->tapSubscribed());
  int changes = 0;
  QObject::connect(state.get(), &AppState::changed, state.get(), [&] { ++changes; });
  Q_EMIT notifications->tapped(QStringLiteral("/restaurant/orders/12"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(state->takeNotificationRoute(), QStringLiteral("/restaurant/orders/12"));
}

TEST_F(StartupTest, StartFreshWithNoFilesRestartsAsOnANewPc) {
  testing::runSync(state->startFresh());
  EXPECT_GE(indexOf(QStringLiteral("Start fresh — moved aside: nothing")), 0);
  EXPECT_GT(indexOf(QStringLiteral("> ") + kDatabaseStep),
            indexOf(QStringLiteral("Start fresh — moved aside: nothing")));
  EXPECT_TRUE(state->ready());
}

TEST_F(StartupTest, StartFreshSetsTheFilesAndTheSessionAside) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 12, 14), QTime(3, 24, 6, 123)); });
  secureStore.setValue(
      SessionStore::sessionKey,
      QStringLiteral(R"({"token":"t-1","role":"admin","tenantId":"demo-restaurant",)"
                     R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
  slot->load().setBoolean(QStringLiteral("kordal_dark_mode"), true);
  bootstrap();
  ASSERT_TRUE(state->signedIn());
  ASSERT_EQ(state->themeMode(), ThemeMode::Dark);
  testing::runSync(state->database().writeCache(QStringLiteral("demo-restaurant"),
                                                QStringLiteral("orders"), Json::array({1})));
  testing::runSync(state->startFresh());
  Clock::setOverride({});

  const QString stamp = QStringLiteral(".broken-2026-12-14T032406123");
  EXPECT_TRUE(QFileInfo::exists(dataPath("kordal-offline.db") + stamp));
  EXPECT_TRUE(QFileInfo::exists(preferencesFile + stamp));
  const QString moved =
      QStringLiteral("Start fresh — moved aside: ") + dataPath("kordal-offline.db") + stamp;
  EXPECT_TRUE(hasPrefix(moved)) << texts().join('\n').toStdString();
  EXPECT_TRUE(hasPrefix(QStringLiteral("Start fresh — moved aside: "))) << "the line is written";
  EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));

  EXPECT_TRUE(state->ready());
  EXPECT_FALSE(state->signedIn());
  EXPECT_EQ(state->themeMode(), ThemeMode::Light);
  EXPECT_EQ(texts().last(), QStringLiteral("Ready — signed out"));
  EXPECT_TRUE(testing::runSync(state->database().readCache(QStringLiteral("demo-restaurant"),
                                                           QStringLiteral("orders")))
                  .is_null());
}

TEST_F(StartupTest, AFailedStartFreshShowsWhyAndDoesNotRestart) {
  bootstrap();
  state->failStartup(QStringLiteral("The local database could not be opened"),
                     QStringLiteral("test"));
  Clock::setOverride([] { return QDateTime(QDate(2026, 12, 14), QTime(3, 24, 6, 123)); });
  // Something already has the name the database would be moved to.
  const QString blocked =
      dataPath("kordal-offline.db") + QStringLiteral(".broken-2026-12-14T032406123");
  ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
  const int before = int(texts().size());

  testing::runSync(state->startFresh());
  Clock::setOverride({});

  ASSERT_TRUE(state->startupError().has_value());
  EXPECT_TRUE(state->startupError()->startsWith(
      QStringLiteral("The local files could not be moved aside (is Kordal open twice?): Could not "
                     "move ")))
      << state->startupError()->toStdString();
  const QStringList after = texts().mid(before);
  EXPECT_TRUE(after.filter(QStringLiteral("ERROR Start fresh: Could not move ")).size() == 1)
      << after.join('\n').toStdString();
  EXPECT_TRUE(after.filter(QStringLiteral("> ")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dataPath("kordal-offline.db")));

  // Retry still starts from the files where they are.
  testing::runSync(state->retryStartup());
  EXPECT_TRUE(state->ready());
}

TEST(StartupStepTest, RunStartupStepGivesTheActionsErrorAfterLoggingIt) {
  QTemporaryDir folder;
  StartupLog log(folder.path());
  const AppState::StartupAction failing = [] {
    return startAs(StartBehaviour::fail, Completion<bool>(), QStringLiteral("boom"));
  };
  EXPECT_THROW(testing::runSync(AppState::runStartupStep(3, failing, QStringLiteral("A step"), log,
                                                         std::chrono::milliseconds(5))),
               std::runtime_error);
  const QStringList lines = log.lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  > A step")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  ERROR A step: boom")));

  Completion<bool> never;
  const AppState::StartupAction hanging = [never] { return neverAnswers(never); };
  EXPECT_THROW(testing::runSync(AppState::runStartupStep(3, hanging, QStringLiteral("Slow"), log,
                                                         std::chrono::milliseconds(5))),
               AppState::StepTimeout);
  EXPECT_TRUE(log.lines().last().endsWith(
      QStringLiteral("  ERROR Slow — no answer after 3 s: No answer within 3 s")));
  never.settle(true);
  settleEvents(2);
}

} // namespace
} // namespace kordal

namespace kordal {
namespace {

TEST_F(StartupTest, AHiddenWindowPutsTheAppInTheBackground) {
  EXPECT_FALSE(state->isBackground());
  state->setWindowHidden(true);
  EXPECT_TRUE(state->isBackground());
  state->setWindowHidden(false);
  EXPECT_FALSE(state->isBackground());
}

} // namespace
} // namespace kordal
