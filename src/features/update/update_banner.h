#pragma once
// The update strip at the top of the shell's main column: it owns an Updater, checks when it
// is made and every 6 h, and offers a newer release with "Update now" (and "Later" unless the
// release is mandatory). The shell places one in its main column above the sync strip.

#include "data/updater.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace kordal {

class AppState;

class UpdateBanner : public QWidget {
  Q_OBJECT
public:
  static constexpr int kCheckIntervalMs = 21600 * 1000;

  // Checks only where self-update is supported (Windows).
  explicit UpdateBanner(AppState &state, QWidget *parent = nullptr);
  // With the given updater; checks when startChecks is true, every intervalMs.
  UpdateBanner(AppState &state, std::unique_ptr<Updater> updater, bool startChecks,
               int intervalMs = kCheckIntervalMs, QWidget *parent = nullptr);
  ~UpdateBanner() override;

  Updater &updater() const { return *_updater; }
  QTimer *checkTimer() const { return _timer; }
  // Whether the strip is offered (no release, or dismissed and optional: hidden).
  bool stripShown() const;
  QString stripText() const;
  QPushButton *actionButton() const { return _action; }
  QToolButton *laterButton() const { return _later; }
  QProgressBar *progressBar() const { return _progressBar; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _update();

  AppState &_state;
  std::unique_ptr<Updater> _updater;
  QTimer *_timer = nullptr;
  QLabel *_icon = nullptr;
  QLabel *_text = nullptr;
  QPushButton *_action = nullptr;
  QToolButton *_later = nullptr;
  QProgressBar *_progressBar = nullptr;
};

} // namespace kordal
