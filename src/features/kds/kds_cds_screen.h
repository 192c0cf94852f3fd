#pragma once
// The customer display: on a dark page, the numbers of the orders ready to collect, large,
// and of those being prepared, smaller, with a clock and a chime when an order becomes ready.
// Two boards: the customer list ("ready") and the kitchen list ("preparing"), one interval.

#include "core/json.h"
#include "features/kds/kds_board_parts.h"
#include "features/kds/model/kds_model.h"

#include <QDateTime>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace kordal {

class AppState;
class DisplayBoard;

class CdsScreen : public QWidget {
  Q_OBJECT
public:
  // intervalMs: both boards' starting interval (5 000 in the app).
  explicit CdsScreen(AppState &appState, QWidget *parent = nullptr, int intervalMs = 5000);
  ~CdsScreen() override;

  DisplayBoard *readyBoard() const { return _ready; }
  DisplayBoard *preparingBoard() const { return _preparing; }
  BoardFullscreen &fullscreen() { return _fullscreen; }
  const QDateTime &now() const { return _now; }
  bool soundOn() const { return _soundOn; }
  int builds() const { return _builds; }

  Json readyOrders() const;
  Json preparingOrders() const;
  // Both boards; stored unless save is false.
  void setInterval(int ms, bool save = true);
  void _tick();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void _buildHeader(QVBoxLayout *page);
  void _onReady();
  void _onAny();
  void _rebuild();
  void _updateHeader();
  void _arrange();
  void _applyScale();
  void _loadOptions();
  void _toggleSound();
  QWidget *_panel(bool ready, const Json &orders);

  AppState &_appState;
  BoardFullscreen _fullscreen;
  DisplayBoard *_ready = nullptr;
  DisplayBoard *_preparing = nullptr;
  NewOrderWatch _watch;
  QTimer *_clock = nullptr;
  QDateTime _now;
  bool _soundOn = true;
  bool _locked = false;
  bool _shownOnce = false;
  int _builds = 0;
  double _scale = 1.0;
  double _appliedFactor = 0;

  QWidget *_content = nullptr;
  QLabel *_live = nullptr;
  QLabel *_clockLabel = nullptr;
  QComboBox *_interval = nullptr;
  BoardButton *_sound = nullptr;
  BoardButton *_fullscreenButton = nullptr;
  BoardOfflineStrip *_offline = nullptr;
  QVBoxLayout *_body = nullptr;
  QBoxLayout *_panels = nullptr;
};

} // namespace kordal
