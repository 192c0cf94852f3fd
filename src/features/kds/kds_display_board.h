#pragma once
// The polling order board of the display screens: reads one order list through the state's
// cached read, again at a fixed interval, keeps the saved copy when offline and emits
// changed() whenever something changes. The screen that makes a board owns it and disposes it
// when it closes; a read still running then ends without a word.
//
// Also here: who may see the boards, and the board options kept per PC in the preferences.

#include "core/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QTimer;

namespace kordal {

class AppState;
class Preferences;

class DisplayBoard : public QObject {
  Q_OBJECT
public:
  // key: the cache key ("kds", "cds"); path: the list read with GET. Reads nothing yet.
  DisplayBoard(AppState &appState, QString key, QString path, int intervalMs,
               QObject *parent = nullptr);
  ~DisplayBoard() override;

  const QString &key() const { return _key; }
  const QString &path() const { return _path; }
  const Json &orders() const { return _orders; }
  bool loading() const { return _loading; }
  bool refreshing() const { return _refreshing; }
  const std::optional<QString> &error() const { return _error; }
  const std::optional<QDateTime> &savedAt() const { return _savedAt; }
  int intervalMs() const { return _intervalMs; }
  bool paused() const { return _paused; }
  bool busy() const { return _busy; }
  bool disposed() const { return _disposed; }
  // Counts the reads that ended, so a listener knows when the orders may have changed.
  int generation() const { return _generation; }
  // The poll timer; null while paused, disposed or not started.
  QTimer *timer() const { return _timer; }

  // The first read (not silent, not awaited), then the poll timer.
  void start();
  // One read; dropped while one runs or after dispose. Never throws: a failure goes into
  // error(), the orders and saved time stay.
  QCoro::Task<> refresh(bool silent = false);
  // The first tick of a new timer comes one full interval later; neither reads at once.
  void setInterval(int ms);
  void setPaused(bool paused);
  // Ends the board: no timer, no signal from now on.
  void dispose();

Q_SIGNALS:
  void changed();

private:
  void _schedule();
  void _notify();

  AppState &_appState;
  QString _key;
  QString _path;
  Json _orders = Json::array();
  bool _loading = true;
  bool _refreshing = false;
  std::optional<QString> _error;
  std::optional<QDateTime> _savedAt;
  int _intervalMs;
  bool _paused = false;
  QTimer *_timer = nullptr;
  bool _busy = false;
  bool _disposed = false;
  int _generation = 0;
};

// A session exists and may "orders.view".
bool canViewBoard(const AppState &appState);

// Board options ("kds-interval", "kds-sound", "kds-large-font", "cds-interval", "cds-sound"):
// per PC, without tenant. Failures are ignored; reads give the default.
void saveBoardOption(Preferences &preferences, const QString &key, bool value);
void saveBoardOption(Preferences &preferences, const QString &key, qint64 value);
bool readBoardFlag(Preferences &preferences, const QString &key, bool fallback);
qint64 readBoardInt(Preferences &preferences, const QString &key, qint64 fallback);
// A stored poll interval; one that is not positive counts as absent (a 0 ms timer would poll
// without pause).
int readBoardInterval(Preferences &preferences, const QString &key, int fallback);

} // namespace kordal
