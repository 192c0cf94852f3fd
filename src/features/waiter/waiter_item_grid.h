#pragma once
// The waiter's dish grid: one painted cell per visible dish in a scrolling view, no widget per
// cell. The model holds the cells' texts; a cell's key ("waiter-item-<id>") is a model role.

#include "core/json.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>

#include <functional>
#include <vector>

namespace kordal {

class AppState;

struct WaiterGridItem {
  qint64 id = 0;
  QString name;
  QString price;    // formatMoney of the unit price without variation or add-ons
  int quantity = 0; // over every cart line of the dish

  bool operator==(const WaiterGridItem &) const = default;
};

class WaiterItemGridModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Role {
    KeyRole = Qt::UserRole + 1, // "waiter-item-<id>"
    IdRole,
    NameRole,
    PriceRole,
    QuantityRole,
  };
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The same ids in the same order update in place; another list resets the model.
  void setItems(std::vector<WaiterGridItem> items);
  const std::vector<WaiterGridItem> &items() const { return _items; }
  const WaiterGridItem *itemAt(int row) const;
  int rowOfKey(const QString &key) const;

private:
  std::vector<WaiterGridItem> _items;
};

class WaiterItemGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit WaiterItemGrid(QWidget *parent = nullptr);

  WaiterItemGridModel *model() const { return _model; }
  void setTapHandler(std::function<void(qint64)> onTap) { _onTap = std::move(onTap); }
  int columns() const;
  // A cell in viewport coordinates at the current scroll; empty for a bad row.
  QRect cellRect(int row) const;
  int rowAt(QPoint point) const;
  // Taps the row's cell as a click would.
  void tapRow(int row);

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  double _padding() const;
  double _cellHeight() const;
  void _relayout();

  WaiterItemGridModel *_model;
  std::function<void(qint64)> _onTap;
  int _pressRow = -1;
};

} // namespace kordal
