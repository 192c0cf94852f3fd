#pragma once
// The diagnostic log of start-up and of errors nothing else handles: the last 200 entries in
// memory, and every entry appended to "startup.log" under the user's local state folder.
// Never throws; an entry that cannot be written to the file stays in memory only.

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace kordal {

class StartupLog {
public:
  static constexpr int maxLines = 200;
  static constexpr qint64 rotateAboveBytes = 524288;

  // The one log of the process, under the default base folder.
  static StartupLog &instance();

  // A log under the default base folder, read when the file is first resolved.
  StartupLog();
  // A log whose "Kordal/logs" folder lives under baseFolder (tests, tools).
  explicit StartupLog(const QString &baseFolder);
  StartupLog(const StartupLog &) = delete;
  StartupLog &operator=(const StartupLog &) = delete;

  void write(const QString &text);
  void error(const QString &tag, const QString &error,
             const std::optional<QString> &stack = std::nullopt);
  void error(const QString &tag, const std::exception &error,
             const std::optional<QString> &stack = std::nullopt);

  // The log file, resolved on the first call; none when it could not be set up.
  std::optional<QFileInfo> logFile();
  std::optional<QString> filePath();
  std::optional<QString> folderPath();

  // The last entries written, oldest first, each with its timestamp.
  QStringList lines() const;

  // Windows: LOCALAPPDATA, else APPDATA, else the temporary folder.
  // Elsewhere: XDG_STATE_HOME, else ~/.local/state, else the temporary folder.
  static QString defaultBaseFolder();
  // Local ISO-8601 time with "T", milliseconds always, microseconds when not zero.
  static QString timestamp(const QDateTime &local, int microsecond);

private:
  std::optional<QFileInfo> _resolveLocked();

  mutable std::recursive_mutex _mutex;
  std::optional<QString> _baseFolder;
  std::deque<QString> _lines;
  std::optional<QFileInfo> _file;
  bool _resolved = false;
};

} // namespace kordal
