#pragma once
// The till's menu grid: one painted card per visible dish in a scrolling view of its own, no
// widget per tile. The model holds the visible dishes (their card texts made once per menu),
// the view lays them out in 2 to 8 columns, paints the cards (hover, press and badge scales,
// thumbnails from the kit's network-image cache, only for tiles on screen) and reports taps.
// A tile has no object name: its key ("pos-item-<id>") and its options marker's key
// ("pos-options-<id>") are model roles.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace kordal {

class AppState;
class NetworkImageCache;

// What a card shows of one menu item, made once per menu.
struct PosGridItem {
  qint64 id = 0;
  QString name;     // as given; the card shows "Menu item" when empty
  QString price;    // posMoney of posCardPrice
  QString imageUrl; // resolved; empty when the item has none
  bool hasOptions = false;
  int quantity = 0; // in the cart, over all its lines
};

// The cards of one menu, by position in its item list.
std::vector<PosGridItem> posGridItems(const Json &menuItems, const QString &mediaOrigin);

class PosItemGridModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Role {
    KeyRole = Qt::UserRole + 1, // "pos-item-<id>"
    OptionsKeyRole,             // "pos-options-<id>", empty without options
    IdRole,
    NameRole,
    PriceRole,
    QuantityRole,
    HasOptionsRole,
    ImageUrlRole,
  };

  explicit PosItemGridModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The visible cards. The same ids in the same order only update what changed (quantities,
  // texts); another list resets the model.
  void setItems(std::vector<PosGridItem> items);
  const std::vector<PosGridItem> &items() const { return _items; }
  const PosGridItem *itemAt(int row) const;
  // The row of a tile key ("pos-item-7") or options key; -1 when none.
  int rowOfKey(const QString &key) const;

private:
  std::vector<PosGridItem> _items;
};

// Columns and tile size of the grid for a width, at a text scale.
struct PosGridMetrics {
  int columns = 2;
  double tileWidth = 0;
  double tileHeight = 176;
  static constexpr double spacing = 10;
  static constexpr double padding = 16;
  // Columns for the width less reserve (room something beside the grid may take), tiles filling
  // the whole width.
  static PosGridMetrics forWidth(double width, double textScale, double reserve = 0);
  // The height all rows of count tiles take, padding included.
  double contentHeight(int count) const;
};

class PosItemGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  PosItemGrid(AppState &appState, QWidget *parent = nullptr);
  ~PosItemGrid() override;

  PosItemGridModel *model() const { return _model; }
  // The cache thumbnails come from (the application's unless set).
  void setImageCache(NetworkImageCache *cache);
  // Called with the item id when a card is tapped.
  void setTapHandler(std::function<void(qint64)> onTap) { _onTap = std::move(onTap); }
  // Width the columns leave for a panel that may open beside the grid, so that opening it
  // keeps the columns (only the tiles narrow).
  void setColumnReserve(int reserve);
  int columnReserve() const { return _reserve; }

  PosGridMetrics metrics() const;
  // A tile's place in viewport coordinates (at the current scroll); empty for a bad row.
  QRect tileRect(int row) const;
  // The row under a viewport point; -1 when none.
  int rowAt(QPoint point) const;
  // The options marker of a row's card in viewport coordinates; empty without options.
  QRect optionsMarkerRect(int row) const;
  // The tooltip at a viewport point: "Options" over an options marker, else empty.
  QString toolTipAt(QPoint point) const;
  // The rows painted at the current scroll.
  std::pair<int, int> visibleRows() const;
  // Scales drawn now (1 at rest; the badge 0 without units in the cart).
  double tileScale(qint64 id) const;
  double badgeScale(qint64 id) const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  struct Motion {
    double from = 1;
    double to = 1;
    qint64 startMs = 0;
    int durationMs = 0;
    double value(qint64 nowMs) const;
    bool running(qint64 nowMs) const { return nowMs < startMs + durationMs; }
  };

  void _relayout();
  void _onRowsChanged();
  void _setHover(int row);
  void _setPressed(int row);
  void _scaleTo(qint64 id, double target);
  void _badgeTo(qint64 id, double target, bool animate);
  void _startTicks();
  void _tick();
  void _onImage(const QString &url);
  qint64 _now() const;

  AppState &_appState;
  PosItemGridModel *_model;
  QPointer<NetworkImageCache> _images;
  std::function<void(qint64)> _onTap;
  QHash<qint64, Motion> _scales;
  QHash<qint64, Motion> _badges;
  QHash<qint64, int> _badgeQuantity; // quantity the badge last showed
  QTimer *_ticks = nullptr;
  int _reserve = 0;
  int _hoverRow = -1;
  int _pressRow = -1;
  qint64 _hoverId = 0;
  qint64 _pressId = 0;
};

} // namespace kordal
