/*
 * Keeps recent entries in a bounded in-memory deque and appends each entry to a file whose path is
 * worked out once, on first use, under a recursive mutex. Resolving creates the logs folder and
 * moves a file over the size limit aside to ".old". Each write opens the file, appends one
 * CRLF-ended line, flushes and syncs it to disk. error holds the mutex across its entries, and
 * write locks the same mutex again inside it.
 */
#include "core/startup_log.h"

#include <QDir>
#include <QFile>

#include <chrono>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kordal {
namespace {

#ifdef _WIN32
constexpr QChar kSeparator(u'\\');
#else
constexpr QChar kSeparator(u'/');
#endif

// Splits the clock's microseconds into milliseconds for QDateTime and the remainder: 5,123,456 µs
// gives 5123 ms and 456 µs.
QString nowText() {
  using namespace std::chrono;
  const qint64 us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const qint64 ms = us / 1000;
  return StartupLog::timestamp(QDateTime::fromMSecsSinceEpoch(ms),
                               static_cast<int>(us - ms * 1000));
}

// flush hands Qt's buffer to the operating system, and fsync or _commit then asks it to reach the
// disk; write ignores the result.
bool syncToDisk(QFile &file) {
  if (!file.flush()) return false;
#ifdef _WIN32
  return _commit(file.handle()) == 0;
#else
  return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

StartupLog &StartupLog::instance() {
  static StartupLog log;
  return log;
}

StartupLog::StartupLog() = default;

StartupLog::StartupLog(const QString &baseFolder) : _baseFolder(baseFolder) {}

QString StartupLog::defaultBaseFolder() {
#ifdef _WIN32
  for (const char *name : {"LOCALAPPDATA", "APPDATA"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
#else
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is passed over in favour of HOME.
  if (!state.isEmpty() && QDir::isAbsolutePath(state)) return state;
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty()) return home + QStringLiteral("/.local/state");
#endif
  return QDir::toNativeSeparators(QDir::tempPath());
}

// A microsecond value of 7 appends "007" after the milliseconds; 0 appends nothing.
QString StartupLog::timestamp(const QDateTime &local, int microsecond) {
  QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
  if (microsecond > 0) text += QStringLiteral("%1").arg(microsecond, 3, 10, QLatin1Char('0'));
  return text;
}

std::optional<QFileInfo> StartupLog::_resolveLocked() {
  // _resolved is set before any step can fail, so a failed setup leaves _file empty and later
  // calls return that without trying again.
  if (_resolved) return _file;
  _resolved = true;
  const QString base = _baseFolder.value_or(defaultBaseFolder());
  const QString folder =
      base + kSeparator + QStringLiteral("Kordal") + kSeparator + QStringLiteral("logs");
  if (!QDir().mkpath(folder)) return std::nullopt;
  const QString path = folder + kSeparator + QStringLiteral("startup.log");
  const QFileInfo info(path);
  // An existing ".old" is removed first so the rename can take its name; if either step fails, the
  // log has no file.
  if (info.exists() && info.size() > rotateAboveBytes) {
    const QString old = path + QStringLiteral(".old");
    if (QFileInfo::exists(old) && !QFile::remove(old)) return std::nullopt;
    if (!QFile::rename(path, old)) return std::nullopt;
  }
  _file = QFileInfo(path);
  return _file;
}

std::optional<QFileInfo> StartupLog::logFile() {
  std::lock_guard lock(_mutex);
  return _resolveLocked();
}

std::optional<QString> StartupLog::filePath() {
  const auto file = logFile();
  if (!file) return std::nullopt;
  return file->filePath();
}

std::optional<QString> StartupLog::folderPath() {
  const auto file = logFile();
  if (!file) return std::nullopt;
  const QString path = file->filePath();
  // The folder is the path up to its last separator, which matches the one used to build it.
  return path.left(path.lastIndexOf(kSeparator));
}

void StartupLog::write(const QString &text) {
  // The timestamp is taken before the lock, so entries written from several threads can be stored
  // slightly out of time order.
  const QString line = nowText() + QStringLiteral("  ") + text;
  std::lock_guard lock(_mutex);
  // The in-memory entry is kept even when the file cannot be opened or written; at maxLines the
  // oldest entry is dropped first.
  if (_lines.size() >= size_t(maxLines)) _lines.pop_front();
  _lines.push_back(line);
  const auto file = _resolveLocked();
  if (!file) return;
  QFile out(file->filePath());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QByteArray bytes = line.toUtf8() + "\r\n";
  if (out.write(bytes) == bytes.size()) syncToDisk(out);
}

void StartupLog::error(const QString &tag, const QString &error,
                       const std::optional<QString> &stack) {
  // The mutex is recursive, so each write inside can lock it again.
  std::lock_guard lock(_mutex); // keeps the two entries together
  write(QStringLiteral("ERROR ") + tag + QStringLiteral(": ") + error);
  if (!stack) return;
  // At most the first 12 lines of the trimmed stack, written as one entry with each line indented
  // by four spaces.
  const QStringList frames = stack->trimmed().split(QLatin1Char('\n')).mid(0, 12);
  write(QStringLiteral("    ") + frames.join(QStringLiteral("\n    ")));
}

void StartupLog::error(const QString &tag, const std::exception &error,
                       const std::optional<QString> &stack) {
  this->error(tag, QString::fromUtf8(error.what()), stack);
}

QStringList StartupLog::lines() const {
  std::lock_guard lock(_mutex);
  return QStringList(_lines.begin(), _lines.end());
}

} // namespace kordal
