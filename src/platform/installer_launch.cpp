/*
 * Builds a silent installer command, starts it detached, and ends the app so the installer can
 * replace the program files. Self-update counts as supported on Windows builds only.
 */
#include "platform/installer_launch.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>

namespace kordal {

InstallerCommand installerCommand(const QString &filePath) {
  // Comparing the lowered path sends "Setup.MSI" to msiexec as well.
  if (filePath.toLower().endsWith(QLatin1String(".msi")))
    return {QStringLiteral("msiexec"),
            {QStringLiteral("/i"), filePath, QStringLiteral("/qn"), QStringLiteral("/norestart")}};
  return {filePath,
          {QStringLiteral("/SILENT"), QStringLiteral("/NORESTART"),
           QStringLiteral("/CLOSEAPPLICATIONS")}};
}

bool startInstallerDetached(const InstallerCommand &command) {
  return QProcess::startDetached(command.program, command.arguments);
}

void exitForUpdate() {
  // The installer replaces the program files; nothing may hold the process open.
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
  // QCoreApplication::exit only asks the event loop to stop, so std::exit ends the process here in
  // either case.
  std::exit(0);
}

bool selfUpdateSupported() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

} // namespace kordal
