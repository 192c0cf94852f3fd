#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The test main keeps every test out of the user's own folders.
TEST(Sandbox, HomeIsTemporary) {
  const QString home = QDir::homePath();
  EXPECT_TRUE(home.contains(QStringLiteral("kordal-test-"))) << home.toStdString();
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(home));
}
