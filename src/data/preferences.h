#pragma once
// This PC's preferences: an INI file in the application-support folder.
// Reads of a missing key or of a value of another type give none; writes that cannot be
// stored throw PreferencesError (the file is synced and its status checked after each write).
// Each value is stored as text with a mark of its type ("s:", "b:", "i:", "d:", "l:" for a
// list of texts kept as a JSON list), so a value
// reads back only as the type it was written with. Keys may hold any character ("/", "\\",
// capitals included): they are escaped before they reach the INI file.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace kordal {

class PreferencesError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Preferences {
public:
  // Opens (or creates) the file at the path; throws PreferencesError when it cannot be read.
  explicit Preferences(const QString &filePath);
  ~Preferences();
  Preferences(const Preferences &) = delete;
  Preferences &operator=(const Preferences &) = delete;

  // The default file: "preferences.ini" in the application-support folder.
  static QString defaultFilePath();

  QString filePath() const;

  bool contains(const QString &key) const;
  std::optional<QString> string(const QString &key) const;
  std::optional<bool> boolean(const QString &key) const;
  std::optional<qint64> integer(const QString &key) const;
  std::optional<double> number(const QString &key) const;
  // None also when the stored list holds anything but texts.
  std::optional<QStringList> stringList(const QString &key) const;

  void setString(const QString &key, const QString &value);
  void setBoolean(const QString &key, bool value);
  void setInteger(const QString &key, qint64 value);
  void setNumber(const QString &key, double value);
  void setStringList(const QString &key, const QStringList &value);
  void remove(const QString &key);

  // Writes pending changes to disk; throws PreferencesError on failure.
  void sync();

private:
  void write(const QString &key, const QString &stored);
  std::optional<QString> stored(const QString &key, QChar type) const;
  void check(const char *doing);
  void reopen();
  std::unique_ptr<QSettings> _settings;
  QString _filePath;
};

} // namespace kordal
