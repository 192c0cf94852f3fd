/*
 * Checks how AuthSession is read from JSON and written back, and how it answers permission and
 * rider questions. It then checks how SessionStore keeps the signed-in session in a secure store
 * and the branch choice in Preferences. SessionStoreTest gives each test a temporary folder for
 * the preferences file and an in-memory secure store whose read, write and remove failures can be
 * switched on. A test can then build a second SessionStore over the same two stores to see what a
 * later start of the app would restore.
 */
#include "data/auth_session.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "platform/secure_store.h"

#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

using namespace kordal;

namespace {

// The user id is 2^53 + 1, the first integer a double cannot hold exactly. A reader that went
// through floating point would give back 9007199254740992 and fail the id check.
Json fullSessionJson() {
  return Json::parse(R"({
    "role": "manager", "token": "tok-123", "tenantId": "demo", "userType": "manager",
    "permissions": ["orders.edit", "menu.view"],
    "user": {"id": 9007199254740993, "name": "Rahim", "email": "r@demo.test", "type": "admin"},
    "demo": true})");
}

} // namespace

TEST(AuthSession, ReadsAndWritesEveryFieldInOrder) {
  const AuthSession session = AuthSession::fromJson(fullSessionJson());
  EXPECT_EQ(session.role, "manager");
  EXPECT_EQ(session.token, "tok-123");
  EXPECT_EQ(session.tenantId, QStringLiteral("demo"));
  EXPECT_EQ(session.permissions, QStringList({"orders.edit", "menu.view"}));
  EXPECT_EQ(session.user.id, 9007199254740993LL); // ids are 64-bit
  EXPECT_EQ(session.user.type, QStringLiteral("admin"));
  EXPECT_TRUE(session.demo);

  // The written text must equal the input's text byte for byte, so toJson has to emit the keys in
  // this same order, role first and demo last, and reading that output again must give an equal
  // session.
  const Json written = session.toJson();
  EXPECT_EQ(dumpJson(written), dumpJson(fullSessionJson()));
  EXPECT_EQ(AuthSession::fromJson(written), session);
}

// Wrong types are coerced or dropped instead of failing the whole read: the number 12 becomes the
// text "12", and a permissions string that is not a list gives an empty list.
TEST(AuthSession, ReadsLenientlyAndWritesNullsForMissingTexts) {
  const AuthSession session = AuthSession::fromJson(Json::parse(
      R"({"role": "cashier", "token": "t", "tenantId": 12, "permissions": "orders.edit"})"));
  EXPECT_EQ(session.tenantId, QStringLiteral("12"));
  EXPECT_FALSE(session.userType.has_value());
  EXPECT_TRUE(session.permissions.isEmpty());
  EXPECT_EQ(session.user.id, 0);
  EXPECT_TRUE(session.user.name.isEmpty());
  EXPECT_FALSE(session.user.type.has_value());
  EXPECT_FALSE(session.demo);
  // Missing optional texts are written as null, while missing plain texts become empty strings and
  // the missing user id becomes 0.
  EXPECT_EQ(dumpJson(session.toJson()),
            R"({"role":"cashier","token":"t","tenantId":"12","userType":null,"permissions":[],)"
            R"("user":{"id":0,"name":"","email":"","type":null},"demo":false})");

  // Any top-level value that is not an object gives the default session, compared here with
  // AuthSession{}.
  for (const Json &notObject : {Json(nullptr), Json::array({1}), Json("text"), Json(5)}) {
    EXPECT_EQ(AuthSession::fromJson(notObject), AuthSession{}) << notObject.dump();
  }
}

TEST(AuthSession, CanFollowsRoleThenTypeThenExactPermission) {
  struct Case {
    const char *name;
    const char *json;
    const char *permission;
    bool expected;
  };
  // The checks run in this order: the role superadmin, then an effective type of admin, then the
  // exact permission text. The effective type is userType when present and user.type otherwise, so
  // a manager userType hides an admin user.type. Role and permission matches are case-sensitive.
  const Case cases[] = {
      {"superadmin passes anything", R"({"role":"superadmin"})", "reports.delete", true},
      {"admin by the user's type", R"({"role":"staff","user":{"type":"admin"}})", "x.y", true},
      {"admin by userType", R"({"role":"staff","userType":"admin"})", "x.y", true},
      {"userType wins over the user's type",
       R"({"role":"staff","userType":"manager","user":{"type":"admin"},"permissions":["orders.edit"]})",
       "menu.edit", false},
      {"listed permission",
       R"({"role":"staff","userType":"manager","user":{"type":"admin"},"permissions":["orders.edit"]})",
       "orders.edit", true},
      {"case differs", R"({"role":"staff","permissions":["orders.edit"]})", "Orders.Edit", false},
      {"role text is exact", R"({"role":"SuperAdmin"})", "x.y", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(AuthSession::fromJson(Json::parse(c.json)).can(QString::fromUtf8(c.permission)),
              c.expected)
        << c.name;
  }
}

// isRider uses the same effective type, so a cashier userType outranks a rider user.type.
TEST(AuthSession, RiderByEffectiveUserType) {
  EXPECT_TRUE(AuthSession::fromJson(Json::parse(R"({"user":{"type":"rider"}})")).isRider());
  EXPECT_FALSE(
      AuthSession::fromJson(Json::parse(R"({"userType":"cashier","user":{"type":"rider"}})"))
          .isRider());
}

class SessionStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    _preferences = std::make_unique<Preferences>(_dir.filePath(QStringLiteral("preferences.ini")));
    _store = std::make_unique<SessionStore>(_secure, *_preferences);
  }

  // Puts raw text under the session key and lets a fresh store read it, as a new start of the app
  // would.
  std::optional<AuthSession> restoreWith(const QString &stored) {
    _secure.setValue(SessionStore::sessionKey, stored);
    SessionStore fresh(_secure, *_preferences);
    return kordal::testing::runSync(fresh.restore());
  }

  QTemporaryDir _dir;
  MemorySecureStore _secure;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<SessionStore> _store;
};

TEST_F(SessionStoreTest, SavedSessionRestoresInANewStore) {
  const AuthSession session = AuthSession::fromJson(fullSessionJson());
  kordal::testing::runSync(_store->save(session));
  EXPECT_EQ(_store->current(), session);
  EXPECT_EQ(_secure.value(SessionStore::sessionKey),
            QString::fromStdString(dumpJson(session.toJson())));

  SessionStore next(_secure, *_preferences);
  EXPECT_FALSE(next.current().has_value());
  EXPECT_EQ(kordal::testing::runSync(next.restore()), session);
  EXPECT_EQ(next.current(), session);
}

// Each text lacks a usable role or token or is not a JSON object. Restore gives none and must
// leave the stored text as it was rather than delete it.
TEST_F(SessionStoreTest, UnusableStoredCopiesRestoreAsNoneAndStay) {
  const char *stored[] = {
      R"({"role":"manager","token":""})",
      R"({"role":"","token":"tok"})",
      R"({"token":"tok"})",
      "not json",
      "[]",
      "",
  };
  for (const char *text : stored) {
    EXPECT_FALSE(restoreWith(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_EQ(_secure.value(SessionStore::sessionKey), QString::fromUtf8(text)) << text;
  }
  SessionStore fresh(_secure, *_preferences);
  EXPECT_FALSE(
      kordal::testing::runSync(fresh.restore()).has_value()); // nothing stored at all after this
}

// A read failure of the secure store makes restore report none without clearing the session
// already in memory.
TEST_F(SessionStoreTest, FailedRestoreKeepsTheCurrentSession) {
  const AuthSession session = AuthSession::fromJson(fullSessionJson());
  kordal::testing::runSync(_store->save(session));
  _secure.setReadFailure(QStringLiteral("locked"));
  EXPECT_FALSE(kordal::testing::runSync(_store->restore()).has_value());
  EXPECT_EQ(_store->current(), session);
}

// current already holds the session when the write fails, so a failed save leaves it in memory
// while nothing is stored. The error carries the store's message and must not include the token.
TEST_F(SessionStoreTest, StoreFailuresReachTheCallerAfterCurrentChanged) {
  const AuthSession session = AuthSession::fromJson(fullSessionJson());
  _secure.setWriteFailure(QStringLiteral("The name org.freedesktop.secrets was not provided"));
  try {
    kordal::testing::runSync(_store->save(session));
    FAIL() << "save did not fail";
  } catch (const SecureStoreError &error) {
    EXPECT_EQ(error.message(), "The name org.freedesktop.secrets was not provided");
    EXPECT_FALSE(error.message().contains(session.token));
  }
  EXPECT_EQ(_store->current(), session);
  EXPECT_FALSE(_secure.contains(SessionStore::sessionKey));

  _secure.setWriteFailure(std::nullopt);
  kordal::testing::runSync(_store->save(session));
  _secure.setRemoveFailure(QStringLiteral("denied"));
  // clear drops current even when removal fails and the error is rethrown, so the stored entry
  // survives until a later clear succeeds.
  EXPECT_THROW(kordal::testing::runSync(_store->clear()), SecureStoreError);
  EXPECT_FALSE(_store->current().has_value());
  EXPECT_TRUE(_secure.contains(SessionStore::sessionKey));

  _secure.setRemoveFailure(std::nullopt);
  kordal::testing::runSync(_store->clear());
  EXPECT_FALSE(_secure.contains(SessionStore::sessionKey));
  kordal::testing::runSync(_store->clear()); // nothing left to remove is fine
}

// The text "all" stands for every branch and is kept as no entry. A stored "all" is still read as
// no branch, and setting nullopt removes the entry too.
TEST_F(SessionStoreTest, BranchAllMeansNoEntry) {
  EXPECT_FALSE(_store->branchId().has_value());
  _store->setBranchId(QStringLiteral("7"));
  EXPECT_EQ(_store->branchId(), QStringLiteral("7"));
  EXPECT_EQ(_preferences->string(SessionStore::branchKey), QStringLiteral("7"));

  _store->setBranchId(QStringLiteral("all"));
  EXPECT_FALSE(_preferences->contains(SessionStore::branchKey));
  EXPECT_FALSE(_store->branchId().has_value());

  _preferences->setString(SessionStore::branchKey,
                          QStringLiteral("all")); // an older version's value
  EXPECT_FALSE(_store->branchId().has_value());

  _store->setBranchId(QStringLiteral("3"));
  _store->setBranchId(std::nullopt);
  EXPECT_FALSE(_preferences->contains(SessionStore::branchKey));
}
