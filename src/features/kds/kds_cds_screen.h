#pragma once
// The customer display: on a dark page, the numbers of the orders ready to collect, large,
// and of those being prepared, smaller, with a clock and a chime when an order becomes ready.
// Two boards: the customer list ("ready") and the kitchen list ("preparing"), one interval.

#include "core/json.h"
#include "features/kds/kds_board_screen.h"

class QBoxLayout;
class QLabel;

namespace kordal {

class AppState;
class DisplayBoard;

class CdsScreen : public BoardScreen {
  Q_OBJECT
public:
  // intervalMs: both boards' starting interval (5 000 in the app).
  explicit CdsScreen(AppState &appState, QWidget *parent = nullptr, int intervalMs = 5000);
  ~CdsScreen() override;

  DisplayBoard *readyBoard() const { return _ready; }
  DisplayBoard *preparingBoard() const { return _preparing; }

  Json readyOrders() const;
  Json preparingOrders() const;
  // Both boards; stored unless save is false.
  void setInterval(int ms, bool save = true);
  void _tick();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void _updateHeader() override;
  void _applyScale() override;
  void _chooseInterval(int ms) override { setInterval(ms); }

private:
  void _buildHeader(QVBoxLayout *page);
  void _onReady();
  void _onAny();
  void _rebuild();
  void _arrange();
  void _loadOptions();
  QWidget *_panel(bool ready, const Json &orders);

  DisplayBoard *_ready = nullptr;
  DisplayBoard *_preparing = nullptr;
  QLabel *_live = nullptr;
  QLabel *_clockLabel = nullptr;
  QBoxLayout *_panels = nullptr;
};

} // namespace kordal
