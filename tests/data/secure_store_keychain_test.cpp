// The secure store against a real Secret Service. The normal test run skips these when no
// Secret Service is on the session bus; tests/support/run_with_keyring.sh runs them on a
// private bus with an unlocked gnome-keyring and sets KORDAL_EXPECT_SECRET_SERVICE, so there
// they must pass.
#include "platform/secure_store.h"

#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <QUuid>

using namespace kordal;

namespace {

const QString secretService = QStringLiteral("org.freedesktop.secrets");

bool secretServiceRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  return bus.interface()->isServiceRegistered(secretService).value();
}

bool secretServiceExpected() { return qEnvironmentVariableIsSet("KORDAL_EXPECT_SECRET_SERVICE"); }

// The keyring daemon may still be taking its bus name when the program starts.
bool waitForSecretService() {
  QDeadlineTimer deadline(secretServiceExpected() ? 5000 : 0);
  while (!secretServiceRunning()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

} // namespace

class KeychainSecureStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (waitForSecretService()) return;
    if (secretServiceExpected()) FAIL() << "no Secret Service on the session bus";
    GTEST_SKIP() << "no Secret Service on the session bus";
  }

  KeychainSecureStore _store{QStringLiteral("Kordal test")};
  const QString _key =
      QStringLiteral("kordal_test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(KeychainSecureStoreTest, SaveRestoreAndDeleteRoundTrip) {
  EXPECT_EQ(kordal::testing::runSync(_store.read(_key)), std::nullopt);

  const QString session =
      QStringLiteral(R"({"role":"manager","token":"tok-১২৩","user":{"name":"রহিম"}})");
  kordal::testing::runSync(_store.write(_key, session));
  EXPECT_EQ(kordal::testing::runSync(_store.read(_key)), session);

  const QString replaced = QStringLiteral(R"({"role":"admin","token":"tok-2"})");
  kordal::testing::runSync(_store.write(_key, replaced));
  EXPECT_EQ(kordal::testing::runSync(_store.read(_key)), replaced);

  kordal::testing::runSync(_store.remove(_key));
  EXPECT_EQ(kordal::testing::runSync(_store.read(_key)), std::nullopt);
  kordal::testing::runSync(_store.remove(_key)); // removing a missing entry is no error
}

TEST_F(KeychainSecureStoreTest, EntriesAreSeparatedByService) {
  KeychainSecureStore other(QStringLiteral("Kordal test other"));
  kordal::testing::runSync(_store.write(_key, QStringLiteral("mine")));
  EXPECT_EQ(kordal::testing::runSync(other.read(_key)), std::nullopt);
  kordal::testing::runSync(_store.remove(_key));
}

// Without a Secret Service the store refuses: no plain-text copy anywhere under HOME.
TEST(KeychainWithoutSecretService, WriteFailsInsteadOfFallingBack) {
  if (secretServiceRunning()) GTEST_SKIP() << "a Secret Service is running";
  KeychainSecureStore store(QStringLiteral("Kordal test"));
  const QString secret =
      QStringLiteral("tok-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  EXPECT_THROW(kordal::testing::runSync(store.write(QStringLiteral("kordal_session_v1"), secret)),
               SecureStoreError);

  QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (file.open(QIODevice::ReadOnly)) {
      EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
    }
  }
}
