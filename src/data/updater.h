#pragma once
// The self-updater: asks the service for the latest Windows release, and on request downloads
// the installer to the temporary folder, checks its SHA-256 against the published one, starts
// it silently and ends the app so that it can replace the program files.

#include "core/json.h"
#include "platform/installer_launch.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kordal {

// The version of this build (start-up log, about screen, update check).
inline constexpr const char *kAppVersion = "1.3.2";

struct AppRelease {
  QString version;
  QString downloadUrl;
  QString notes;
  bool mandatory = false;
  QString sha256;
  qint64 sizeBytes = 0;

  // None when the version is empty, the address not acceptable or the checksum missing.
  static std::optional<AppRelease> fromJson(const Json &manifest);
  bool operator==(const AppRelease &) const = default;
};

// An https address with a host whose path ends in ".exe", ".msi" or ".apk" (any case).
bool isAcceptableDownloadUrl(const QString &url);
// Newer than kAppVersion by the dotted-number comparison.
bool isNewerVersion(const QString &version);
bool isNewerVersion(const QString &version, const QString &current);
// "kordal-update-" and the download address's last path segment reduced to a safe base name.
QString updateFileName(const QString &downloadUrl);

enum class UpdateStage { idle, downloading, verifying, launching, failed };

class Updater : public QObject {
  Q_OBJECT
public:
  struct Limits {
    int connectMs = 12000;
    int receiveMs = 30000;
    int exitDelayMs = 400;
  };
  // What the install step calls to start the installer and to end the app (tests replace them).
  struct Launcher {
    std::function<bool(const InstallerCommand &)> start = startInstallerDetached;
    std::function<void()> exit = exitForUpdate;
  };

  // baseUrl: the API origin (trailing "/" removed); tempFolder: where installers are saved
  // (the system's temporary folder when empty).
  explicit Updater(QString baseUrl, QObject *parent = nullptr);
  Updater(QString baseUrl, Limits limits, Launcher launcher, QString tempFolder = {},
          QObject *parent = nullptr);
  ~Updater() override;

  const QString &baseUrl() const { return _baseUrl; }
  const std::optional<AppRelease> &release() const { return _release; }
  UpdateStage stage() const { return _stage; }
  double progress() const { return _progress; }
  const std::optional<QString> &error() const { return _error; }
  bool dismissed() const { return _dismissed; }
  bool disposed() const { return _disposed; }
  // The file the last install wrote to.
  const QString &targetFile() const { return _targetFile; }
  bool installing() const {
    return _stage == UpdateStage::downloading || _stage == UpdateStage::verifying ||
           _stage == UpdateStage::launching;
  }

  QCoro::Task<> check();
  QCoro::Task<> installNow();
  void dismiss();
  void dispose();

  static QString checksumMismatchText();
  static QString downloadFailedText();

Q_SIGNALS:
  void changed();

private:
  friend class UpdaterProbe; // tests

  void _notify();
  QCoro::Task<> _download(AppRelease release, QString file);

  QString _baseUrl;
  Limits _limits;
  Launcher _launcher;
  QString _tempFolder;
  std::unique_ptr<QNetworkAccessManager> _network;
  std::optional<AppRelease> _release;
  UpdateStage _stage = UpdateStage::idle;
  double _progress = 0;
  std::optional<QString> _error;
  bool _dismissed = false;
  bool _disposed = false;
  QString _targetFile;
};

} // namespace kordal
