#pragma once
// The waiter's table board: every table of the POS menu as a tile, free or with its open
// orders, the waiter picker, the offline banner and "Order without a table". A tile opens the
// order entry for its table. It keeps the app's orders poll running while it is shown.

#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class HoverTap;
class KitLabel;
class PageHeader;
class StatusBadge;

// The table's trimmed name; else "Table", a space and its "tableNumber", trimmed.
QString tableTitle(const AppState &appState, const Json &table);
// The table's open orders in the order of the cached list: those whose table label equals its
// trimmed "tableNumber" (none when that is blank) with an open status.
Json activeTableOrders(const AppState &appState, const Json &table);
// The same over a given order list.
Json activeTableOrdersIn(const Json &orders, const Json &table);

namespace detail {

class TableTile : public QWidget {
  Q_OBJECT
public:
  TableTile(AppState &appState, Json table, QWidget *parent = nullptr);

  const Json &table() const { return _table; }
  qint64 tableId() const;
  bool busy() const { return _busy; }
  // Shows the table and its open orders again (in place).
  void setTable(Json table, const Json &openOrders);
  // The texts shown: title, seats line ("" when none), the order lines.
  QString titleText() const;
  QString seatsText() const;
  QStringList orderLines() const;

Q_SIGNALS:
  void tapped();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  AppState &_appState;
  Json _table;
  bool _busy = false;
  bool _pressed = false;
  HoverTap *_hover = nullptr;
  KitLabel *_title = nullptr;
  QLabel *_seats = nullptr;
  QVBoxLayout *_lines = nullptr;
  std::vector<std::pair<QLabel *, StatusBadge *>> _orderRows;
  StatusBadge *_free = nullptr;
};

class TableBoard : public QWidget {
  Q_OBJECT
public:
  explicit TableBoard(AppState &appState, QWidget *parent = nullptr);
  ~TableBoard() override;

  std::optional<qint64> selectedWaiter() const { return _waiterId; }
  void selectWaiter(std::optional<qint64> id);
  int columns() const { return _columns; }
  QList<TableTile *> tiles() const;
  TableTile *tile(qint64 tableId) const;
  // Builds so far of the tiles (a new table list), not of their contents.
  int tileBuilds() const { return _tileBuilds; }
  // Pushes the order entry for the table (none: without a table).
  void openTable(std::optional<Json> table);
  // The columns for a tile area width at the widget's text scale.
  int columnsFor(int width) const;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QCoro::Task<> _open(std::optional<Json> table);
  void _update();
  void _retext();
  void _fillPicker();
  void _rebuildTiles(const Json &tables);
  void _reflow(bool force = false);

  AppState &_appState;
  std::function<void()> _unwatchOrders;
  std::optional<qint64> _waiterId;
  int _columns = 0;
  int _tileBuilds = 0;
  bool _shownOnce = false;
  std::vector<qint64> _tableIds;
  std::vector<std::pair<qint64, QString>> _waiterEntries;
  QString _locale;

  QVBoxLayout *_column = nullptr;
  PageHeader *_header = nullptr;
  QWidget *_headerSlot = nullptr;
  QComboBox *_picker = nullptr;
  QWidget *_pickerRow = nullptr;
  QLabel *_pickerLabel = nullptr;
  QWidget *_offline = nullptr;
  QLabel *_offlineText = nullptr;
  QWidget *_tileArea = nullptr;
  QGridLayout *_grid = nullptr;
  QWidget *_empty = nullptr;
  QLabel *_emptyText = nullptr;
  QPushButton *_noTable = nullptr;
  std::vector<QWidget *> _cells; // StaggerIn per tile, in table order
  std::vector<TableTile *> _tiles;
};

} // namespace detail

class WaiterScreen : public QWidget {
  Q_OBJECT
public:
  explicit WaiterScreen(AppState &appState, QWidget *parent = nullptr);
  ~WaiterScreen() override;

  // Null while the access notice is shown.
  detail::TableBoard *board() const { return _board; }
  bool locked() const { return _board == nullptr; }

private:
  void _build();

  AppState &_appState;
  bool _mayTakeOrders = false;
  QVBoxLayout *_page = nullptr;
  QWidget *_content = nullptr;
  QPointer<detail::TableBoard> _board;
};

} // namespace kordal
