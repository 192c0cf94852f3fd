#pragma once
// Starting a downloaded installer as a detached process and ending the app for it. The
// releases are Windows installers, so self-update runs on Windows only; elsewhere the same code
// paths exist (and are tested) but the app never starts a check.

#include <QString>
#include <QStringList>

namespace kordal {

struct InstallerCommand {
  QString program;
  QStringList arguments;
  bool operator==(const InstallerCommand &) const = default;
};

// An ".msi" file (any letter case) runs through msiexec ("/i", file, "/qn", "/norestart");
// any other file runs itself with "/SILENT", "/NORESTART", "/CLOSEAPPLICATIONS".
InstallerCommand installerCommand(const QString &filePath);

// Starts the command detached (it keeps running when the app ends); false when it could not.
bool startInstallerDetached(const InstallerCommand &command);

// Ends the app process with exit code 0 without asking anything.
void exitForUpdate();

// Whether this platform installs the published releases (Windows).
bool selfUpdateSupported();

} // namespace kordal
