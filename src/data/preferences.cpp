/*
 * Wraps a QSettings INI file in which each value is text led by a one-letter type mark and a
 * colon, so a value reads back only as the type it was written with. Every read goes through
 * stored(), which escapes the key, requires a single string and strips the two-character mark.
 * Every write goes through write(), which escapes the key, sets the text and calls check() to sync
 * and turn a bad status into PreferencesError. A QSettings object keeps its error status, so
 * write, remove and sync first replace a failed object through reopen().
 */
#include "data/preferences.h"

#include "core/json.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace kordal {
namespace {

// QSettings splits keys at "/" (and "\\" on Windows) and folds case on some platforms: those
// characters and "%" become "%" + two hex digits, so every key stays one distinct entry.
QString escapedKey(const QString &key) {
  QString out;
  out.reserve(key.size());
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    if (u == u'%' || u == u'/' || u == u'\\' || (u >= u'A' && u <= u'Z')) {
      out += QLatin1Char('%');
      // For example "Kordal/x" becomes "%4Bordal%2Fx" and a literal "%41" becomes "%2541", so no
      // escaped key can equal another key's spelling.
      out += QString::number(int(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out;
}

QString statusText(QSettings::Status status) {
  // FormatError means the INI text could not be parsed; every other status, such as AccessError,
  // gets the read-or-write wording.
  return status == QSettings::FormatError ? QStringLiteral("the file is damaged")
                                          : QStringLiteral("the file cannot be read or written");
}

} // namespace

Preferences::Preferences(const QString &filePath)
    : _settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), _filePath(filePath) {
  // Sections are parsed on first use: read every key now so a damaged file shows here.
  (void)_settings->allKeys();
  // The status after allKeys() tells whether the whole file parsed.
  const QSettings::Status status = _settings->status();
  if (status != QSettings::NoError)
    throw PreferencesError(QString(QStringLiteral("Could not read the preferences file ") +
                                   filePath + QStringLiteral(": ") + statusText(status))
                               .toStdString());
}

Preferences::~Preferences() = default;

QString Preferences::defaultFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("preferences.ini"));
}

QString Preferences::filePath() const { return _filePath; }

bool Preferences::contains(const QString &key) const {
  // An empty key is never present, since write refuses to store one.
  return !key.isEmpty() && _settings->contains(escapedKey(key));
}

std::optional<QString> Preferences::stored(const QString &key, QChar type) const {
  if (key.isEmpty()) return std::nullopt;
  const QVariant value = _settings->value(escapedKey(key));
  // A value QSettings gives back as anything but one string reads as none.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  // "b:true" asked with 'b' gives "true", "s:" gives an empty text, and "i:5" asked with 's' gives
  // none because the mark differs.
  if (text.size() < 2 || text.at(0) != type || text.at(1) != QLatin1Char(':')) return std::nullopt;
  return text.mid(2);
}

std::optional<QString> Preferences::string(const QString &key) const {
  return stored(key, QLatin1Char('s'));
}

std::optional<bool> Preferences::boolean(const QString &key) const {
  const auto text = stored(key, QLatin1Char('b'));
  // A missing value equals neither text, so it falls through to none, as does "b:yes".
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<qint64> Preferences::integer(const QString &key) const {
  const auto text = stored(key, QLatin1Char('i'));
  if (!text) return std::nullopt;
  bool ok = false;
  // Text with anything but an optional sign and digits, or out of the qint64 range, leaves ok
  // false and reads as none.
  const qint64 value = text->toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> Preferences::number(const QString &key) const {
  const auto text = stored(key, QLatin1Char('d'));
  if (!text) return std::nullopt;
  bool ok = false;
  // The C locale reads "1.5" the same on every system locale, matching how setNumber writes it.
  const double value = QLocale::c().toDouble(*text, &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QStringList> Preferences::stringList(const QString &key) const {
  const auto text = stored(key, QLatin1Char('l'));
  if (!text) return std::nullopt;
  const Json list = parseJson(text->toUtf8());
  if (!list.is_array()) return std::nullopt;
  QStringList out;
  for (const Json &item : list) {
    // One element that is not a string makes the whole list none rather than a shorter list.
    if (!item.is_string()) return std::nullopt;
    out.append(jsonText(item));
  }
  return out;
}

void Preferences::setString(const QString &key, const QString &value) {
  write(key, QStringLiteral("s:") + value);
}

void Preferences::setBoolean(const QString &key, bool value) {
  write(key, value ? QStringLiteral("b:true") : QStringLiteral("b:false"));
}

void Preferences::setInteger(const QString &key, qint64 value) {
  write(key, QStringLiteral("i:") + QString::number(value));
}

void Preferences::setNumber(const QString &key, double value) {
  write(key,
        QStringLiteral("d:") + QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

void Preferences::setStringList(const QString &key, const QStringList &value) {
  Json list = Json::array();
  for (const QString &item : value) list.push_back(item.toStdString());
  write(key, QStringLiteral("l:") + QString::fromStdString(dumpJson(list)));
}

void Preferences::remove(const QString &key) {
  if (key.isEmpty()) return;
  // Removing a missing key is not an error; check still syncs and reports the file's status.
  if (_settings->status() != QSettings::NoError) reopen();
  _settings->remove(escapedKey(key));
  check("remove");
}

void Preferences::sync() {
  if (_settings->status() != QSettings::NoError) reopen();
  check("save");
}

void Preferences::write(const QString &key, const QString &stored) {
  // Reads and remove treat an empty key as absent, but a write has nowhere to put it.
  if (key.isEmpty()) throw PreferencesError("A preference needs a key");
  // QSettings keeps its first error for good: start from a fresh object after one.
  if (_settings->status() != QSettings::NoError) reopen();
  _settings->setValue(escapedKey(key), stored);
  check("save");
}

void Preferences::check(const char *doing) {
  // Each write and remove ends here, so a change is on disk, or has thrown, before the call
  // returns.
  _settings->sync();
  const QSettings::Status status = _settings->status();
  if (status != QSettings::NoError)
    throw PreferencesError(QString(QStringLiteral("Could not ") + QString::fromLatin1(doing) +
                                   QStringLiteral(" the preferences file ") + _filePath +
                                   QStringLiteral(": ") + statusText(status))
                               .toStdString());
}

void Preferences::reopen() {
  // The old object is destroyed, finishing any sync it does on destruction, before the new one
  // reads the file.
  _settings.reset();
  _settings = std::make_unique<QSettings>(_filePath, QSettings::IniFormat);
}

} // namespace kordal
