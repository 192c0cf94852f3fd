/*
 * Lays child items out in equal-width columns whose count the constructor's function picks from
 * the available width, row by row, each row as tall as its tallest item. One private pass,
 * _arrange, serves both measuring and placing: heightForWidth calls it without applying and caches
 * the result for one width, and setGeometry calls it to place the items and record the column
 * count and tile width. Adding, taking or invalidating items clears that cache.
 */
#include "ui/ui_tile_grid.h"

#include <algorithm>

namespace kordal {

TileGridLayout::TileGridLayout(std::function<int(int)> columnsFor, int gap, int hintWidth,
                               QWidget *parent)
    : QLayout(parent), _columnsFor(std::move(columnsFor)), _gap(gap), _hintWidth(hintWidth) {
  setContentsMargins(0, 0, 0, 0);
}

TileGridLayout::~TileGridLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void TileGridLayout::addItem(QLayoutItem *item) {
  _hfwWidth = -1;
  _items.append(item);
}

QLayoutItem *TileGridLayout::itemAt(int index) const {
  return index >= 0 && index < _items.size() ? _items[index] : nullptr;
}

QLayoutItem *TileGridLayout::takeAt(int index) {
  if (index < 0 || index >= _items.size()) return nullptr;
  _hfwWidth = -1;
  return _items.takeAt(index);
}

QSize TileGridLayout::sizeHint() const { return {_hintWidth, heightForWidth(_hintWidth)}; }

QSize TileGridLayout::minimumSize() const { return {0, 0}; }

int TileGridLayout::heightForWidth(int width) const {
  if (width != _hfwWidth) {
    _hfwHeight = _arrange(QRect(0, 0, width, 0), false);
    _hfwWidth = width;
  }
  return _hfwHeight;
}

void TileGridLayout::invalidate() {
  _hfwWidth = -1;
  QLayout::invalidate();
}

void TileGridLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  _arrange(rect, true);
}

int TileGridLayout::_arrange(const QRect &rect, bool apply) const {
  const int columns = std::max(1, _columnsFor(rect.width()));
  // Example: width 1000, gap 16 and 3 columns give (1000 − 32) / 3 ≈ 322.67; each tile is 322 wide
  // at x 0, 338 and 677, because the fraction is kept until each x is truncated.
  const double width = std::max(0.0, (rect.width() - (columns - 1) * _gap) / double(columns));
  if (apply) {
    _columns = columns;
    _tileWidth = int(width);
  }
  int y = rect.y();
  for (int start = 0; start < _items.size(); start += columns) {
    const int end = std::min<int>(start + columns, _items.size());
    int rowHeight = 0;
    for (int i = start; i < end; ++i) {
      QLayoutItem *item = _items[i];
      const int h =
          item->hasHeightForWidth() ? item->heightForWidth(int(width)) : item->sizeHint().height();
      rowHeight = std::max(rowHeight, h);
    }
    if (apply)
      for (int i = start; i < end; ++i)
        _items[i]->setGeometry(
            QRect(rect.x() + int((i - start) * (width + _gap)), y, int(width), rowHeight));
    y += rowHeight + _gap;
  }
  // The gap after the last row is removed: rows 100 and 80 tall with gap 16 give 196, and no items
  // give 0.
  return _items.isEmpty() ? 0 : y - _gap - rect.y();
}

} // namespace kordal
