/*
 * Answers whether animations should be reduced, from one mutex-guarded, process-wide record. An
 * override wins; otherwise the first reducedMotion() reads the system and keeps that answer until
 * resetReducedMotionCache(). The pure parsers turn each source's text into an optional answer.
 */
#include "platform/motion_policy.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kordal {

namespace {

struct Policy {
  std::mutex lock;
  // The override and the cache are kept apart, so clearing the override falls back to a kept
  // answer without reading the system again.
  std::optional<bool> override;
  std::optional<bool> cached;
};

Policy &policy() {
  static Policy p;
  return p;
}

std::optional<bool> readWindows() {
#ifdef _WIN32
  BOOL enabled = TRUE;
  // The setting reports whether animations are on, so it is inverted; a failed call gives none.
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) return !enabled;
#endif
  return std::nullopt;
}

std::optional<bool> readGnome() {
#ifndef _WIN32
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                            QStringLiteral("enable-animations")});
  // Short waits keep a stuck gsettings from stalling the first reducedMotion(), which holds the
  // lock meanwhile. A run that overruns is killed.
  if (!process.waitForStarted(300)) return std::nullopt;
  if (!process.waitForFinished(700)) {
    process.kill();
    process.waitForFinished(100);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return reducedMotionFromGnome(QString::fromUtf8(process.readAllStandardOutput()));
#else
  return std::nullopt;
#endif
}

std::optional<bool> readKde() {
#ifndef _WIN32
  const QString path =
      QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return reducedMotionFromKdeGlobals(QString::fromUtf8(file.read(1 << 20)));
#else
  return std::nullopt;
#endif
}

// A parseable environment value decides either way, and so does Windows. GNOME or KDE can only
// switch motion off, so their "false" falls through to the next source. An unparseable environment
// value is ignored.
bool readSystem() {
  if (qEnvironmentVariableIsSet("KORDAL_REDUCED_MOTION")) {
    if (auto env = reducedMotionFromEnvironmentValue(qEnvironmentVariable("KORDAL_REDUCED_MOTION")))
      return *env;
  }
  if (auto windows = readWindows()) return *windows;
  if (auto gnome = readGnome(); gnome && *gnome) return true;
  if (auto kde = readKde(); kde && *kde) return true;
  return false;
}

} // namespace

bool reducedMotion() {
  Policy &p = policy();
  std::lock_guard guard(p.lock);
  if (p.override) return *p.override;
  // A false answer is cached too, so the system is read at most once between resets.
  if (!p.cached) p.cached = readSystem();
  return *p.cached;
}

void setReducedMotionOverride(std::optional<bool> reduced) {
  Policy &p = policy();
  std::lock_guard guard(p.lock);
  p.override = reduced;
}

void resetReducedMotionCache() {
  Policy &p = policy();
  std::lock_guard guard(p.lock);
  p.cached.reset();
}

std::optional<bool> reducedMotionFromEnvironmentValue(const QString &value) {
  const QString v = value.trimmed().toLower();
  if (v == QLatin1String("1") || v == QLatin1String("true")) return true;
  if (v == QLatin1String("0") || v == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<bool> reducedMotionFromGnome(const QString &gsettingsOutput) {
  const QString v = gsettingsOutput.trimmed().toLower();
  // gsettings prints enable-animations, so "false" means reduced motion.
  if (v == QLatin1String("false")) return true;
  if (v == QLatin1String("true")) return false;
  return std::nullopt;
}

std::optional<bool> reducedMotionFromKdeGlobals(const QString &kdeglobals) {
  bool inKde = false;
  std::optional<bool> answer;
  // The last parseable factor in a [KDE] group wins. "[KDE]" then "AnimationDurationFactor=0.5"
  // gives false; "=0" gives true; the key under another group is skipped.
  for (QString line : kdeglobals.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      inKde = line == QLatin1String("[KDE]");
      continue;
    }
    if (!inKde) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.left(eq).trimmed() != QLatin1String("AnimationDurationFactor")) continue;
    bool ok = false;
    const double factor = line.mid(eq + 1).trimmed().toDouble(&ok);
    if (ok) answer = factor == 0.0;
  }
  return answer;
}

} // namespace kordal
