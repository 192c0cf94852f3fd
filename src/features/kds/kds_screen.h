#pragma once
// The kitchen display: the branch's active orders as tickets in "New orders" and
// "Preparing", by station, with ages, a chime and a highlight for new orders, and one button
// per ticket that starts or finishes it. The 1 s clock moves the ages in place; tickets are
// built again only when the board reports or the station changes.

#include "core/json.h"
#include "features/kds/kds_board_screen.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;

namespace kordal {

class AppState;
class DisplayBoard;
class KdsTicket;

class KdsScreen : public BoardScreen {
  Q_OBJECT
public:
  // intervalMs: the board's starting interval (10 000 in the app).
  explicit KdsScreen(AppState &appState, QWidget *parent = nullptr, int intervalMs = 10000);
  ~KdsScreen() override;

  DisplayBoard *board() const { return _board; }
  bool largeText() const { return _largeText; }
  const std::optional<qint64> &stationId() const { return _stationId; }
  const Json &kitchens() const { return _kitchens; }
  const std::optional<qint64> &advancingId() const { return _advancingId; }
  const QSet<qint64> &highlighted() const { return _highlighted; }
  // The tickets shown, in column order.
  QList<KdsTicket *> tickets() const { return _tickets; }

  // The board's orders as the selected station sees them.
  Json stationOrders() const;
  // Why an advance of the order is refused; none when it may run.
  std::optional<QString> _advanceBlock(qint64 orderId) const;
  // Moves the order to the status; one advance is tracked at a time.
  QCoro::Task<> _advance(Json order, QString status);
  void setStation(std::optional<qint64> stationId);
  // The 1 s tick.
  void _tick();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void _updateHeader() override;
  void _applyScale() override;
  void _chooseInterval(int ms) override;

private:
  void _buildHeader(QVBoxLayout *page);
  void _onBoard();
  void _rebuildTickets();
  void _clearBody();
  void _buildColumns();
  void _updateOffline();
  void _updatePrinters();
  void _arrangeColumns();
  void _setHighlight(const QList<qint64> &ids, bool on);
  void _toggleLargeText();
  void _openPrinters();
  void _loadOptions();
  QCoro::Task<> _loadKitchens();

  DisplayBoard *_board = nullptr;
  bool _largeText = false;
  std::optional<qint64> _stationId;
  Json _kitchens = Json::array();
  std::optional<qint64> _advancingId;
  QSet<qint64> _highlighted;
  int _boardGeneration = -1;

  QLabel *_statusLine = nullptr;
  QComboBox *_station = nullptr;
  BoardButton *_pause = nullptr;
  BoardButton *_refresh = nullptr;
  BoardButton *_large = nullptr;
  BoardButton *_printers = nullptr;
  QWidget *_bodyContent = nullptr;
  // The two columns, kept while tickets are shown at one scale; tickets are kept by order.
  QBoxLayout *_columns = nullptr;
  double _columnsScale = 0;
  double _columnsFactor = 0;
  QList<QWidget *> _columnBoxes;
  QList<QLayout *> _columnGrids;
  QList<QWidget *> _columnTiles;
  QList<QWidget *> _columnNothing;
  QList<QHBoxLayout *> _columnHeadings;
  QList<KdsTicket *> _tickets;
};

} // namespace kordal
