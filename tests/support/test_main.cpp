// One main for every test program: a QApplication on the offscreen platform, with HOME and
// the XDG folders pointed at a fresh temporary folder so no test touches the user's files.
#include "support/task_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char **argv) {
  QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/kordal-test-XXXXXX"));
  if (!sandbox.isValid()) return 2;
  const QByteArray root = sandbox.path().toUtf8();
  const char *folders[][2] = {
      {"HOME", ""},
      {"XDG_CONFIG_HOME", "/config"},
      {"XDG_DATA_HOME", "/data"},
      {"XDG_CACHE_HOME", "/cache"},
      {"XDG_STATE_HOME", "/state"},
      {"XDG_RUNTIME_DIR", "/runtime"},
  };
  for (const auto &f : folders) {
    const QByteArray path = root + f[1];
    QDir().mkpath(QString::fromUtf8(path));
    qputenv(f[0], path);
  }
  QFile::setPermissions(QString::fromUtf8(root + "/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("TMPDIR", root);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("KORDAL_REDUCED_MOTION", "1");

  ::testing::InitGoogleTest(&argc, argv);
  kordal::tasks::waitTimeoutReporter = [](const char *file, int line, const std::string &what) {
    ADD_FAILURE_AT(file, line) << what;
  };
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kordal"));
  QApplication::setOrganizationName(QStringLiteral("Kordal"));
  return RUN_ALL_TESTS();
}
