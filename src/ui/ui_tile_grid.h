#pragma once
// Tiles in rows: the columns come from the width, every tile is (width − (n − 1) × gap) / n
// wide, rows are as tall as their tallest tile, with gap between tiles and rows.

#include <QLayout>
#include <QList>

#include <functional>

namespace kordal {

class TileGridLayout : public QLayout {
public:
  // hintWidth: the width the size hint is measured at.
  TileGridLayout(std::function<int(int width)> columnsFor, int gap, int hintWidth,
                 QWidget *parent = nullptr);
  ~TileGridLayout() override;
  // The columns and the tile width of the last arrangement.
  int columns() const { return _columns; }
  int tileWidth() const { return _tileWidth; }

  void addItem(QLayoutItem *item) override;
  int count() const override { return int(_items.size()); }
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect &rect) override;
  void invalidate() override;

private:
  int _arrange(const QRect &rect, bool apply) const;
  std::function<int(int)> _columnsFor;
  int _gap;
  int _hintWidth;
  QList<QLayoutItem *> _items;
  mutable int _hfwWidth = -1;
  mutable int _hfwHeight = 0;
  mutable int _columns = 1;
  mutable int _tileWidth = 0;
};

} // namespace kordal
