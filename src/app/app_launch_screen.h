#pragma once
// The screen shown while the app starts: the logo, a spinner and the label of the running
// step, or, once start-up stopped, the problem panel with its repairs (Retry, Copy details,
// Open log folder, Start fresh).

#include "ui/ui_spinner.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kordal {

class AppState;
class StartupLog;

namespace detail {

class StartupProblem : public QWidget {
  Q_OBJECT
public:
  StartupProblem(AppState &state, QWidget *parent = nullptr);

  // The text that Copy details puts on the clipboard.
  QString detailsText() const;
  void refresh();

  // Opens a folder without waiting (QDesktopServices unless replaced; tests).
  static void setFolderOpener(std::function<void(const QString &)> opener);

private:
  void _copy();
  void _openLogFolder();
  QCoro::Task<> _startFresh();

  AppState &_state;
  QLabel *_title = nullptr;
  QLabel *_reason = nullptr;
  QLabel *_logLine = nullptr;
  QPushButton *_retry = nullptr;
  QPushButton *_copyButton = nullptr;
  QPushButton *_openLog = nullptr;
  QPushButton *_fresh = nullptr;
};

} // namespace detail

class LaunchScreen : public QWidget {
  Q_OBJECT
public:
  explicit LaunchScreen(AppState &state, QWidget *parent = nullptr);

  QLabel *stepLabel() const { return _step; }
  detail::StartupProblem *problem() const { return _problem; }
  QWidget *spinner() const { return _spinner; }

private:
  void _update();

  AppState &_state;
  QLabel *_logo = nullptr;
  QWidget *_spinner = nullptr;
  QLabel *_step = nullptr;
  detail::StartupProblem *_problem = nullptr;
};

// A copy of the text with tokens, passwords, keys and secrets replaced by "[hidden]".
QString withoutSecrets(const QString &text);

} // namespace kordal
