#pragma once
// What the kitchen and the customer display share: the page with its locked notice, the
// header's back button and title block, the 1 s clock, the interval, sound and full-screen
// controls with their stored options, the offline strip and the first-show full screen.

#include "core/bilingual_text.h"
#include "features/kds/kds_board_parts.h"
#include "features/kds/model/kds_model.h"

#include <QDateTime>
#include <QIcon>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QTimer;
class QVBoxLayout;

namespace kordal {

class AppState;
class FlowLayout;

class BoardScreen : public QWidget {
  Q_OBJECT
public:
  // A board leaves full screen in its own destructor, while it is whole.
  ~BoardScreen() override;

  BoardFullscreen &fullscreen() { return _fullscreen; }
  QTimer *clock() const { return _clock; }
  const QDateTime &now() const { return _now; }
  bool soundOn() const { return _soundOn; }
  // How often the body was built.
  int builds() const { return _builds; }

protected:
  // key: the stem of the element keys and of the stored options ("kds", "cds").
  BoardScreen(AppState &appState, const QString &key, QWidget *parent);

  // The page: the locked notice and null when the session may not view the board, else the
  // board's column.
  QVBoxLayout *_buildPage(const BilingualText &title);
  // The header bar's flowing rows, on bar; then the left block with the back button and the
  // board's icon, giving the column of its titles.
  FlowLayout *_headerFlow(QWidget *bar);
  QVBoxLayout *_headerTitles(FlowLayout *flow, const QIcon &back, const QPixmap &icon);
  // The interval box, the sound and the full-screen button (added by the caller).
  void _buildControls();
  void _updateBack();
  void _showInterval(int intervalMs);
  void _showFullscreen(QColor ink, bool marked);
  // The body's "no orders" block: the icon, the title and the hint in the middle.
  void _showEmpty(QWidget *icon, QWidget *title, QWidget *hint);
  QString _optionKey(const char *option) const;

  virtual void _updateHeader() = 0;
  virtual void _applyScale() = 0;
  // The interval chosen in the box.
  virtual void _chooseInterval(int ms) = 0;
  void _toggleSound();
  void showEvent(QShowEvent *event) override;

  AppState &_appState;
  const QString _key;
  BoardFullscreen _fullscreen;
  NewOrderWatch _watch;
  QTimer *_clock = nullptr;
  QDateTime _now;
  bool _soundOn = true;
  bool _locked = false;
  int _builds = 0;
  double _scale = 1.0;
  double _appliedFactor = 0;

  QWidget *_content = nullptr;
  QComboBox *_interval = nullptr;
  BoardButton *_sound = nullptr;
  BoardButton *_fullscreenButton = nullptr;
  BoardOfflineStrip *_offline = nullptr;
  QVBoxLayout *_body = nullptr;

private:
  bool _shownOnce = false;
  BoardButton *_back = nullptr;
};

} // namespace kordal
