/*
 * Lays out items in rows that wrap at the available width, with each item centred vertically on
 * its row's tallest item. One routine, doLayout, serves both measuring and placing: heightForWidth
 * runs it without applying, and setGeometry runs it with apply set. Both runs record the line
 * count that lineCount reports. The layout owns the items it is given through addItem and deletes
 * them when it is destroyed.
 */
#include "ui/ui_flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace kordal {

FlowLayout::FlowLayout(QWidget *parent, int itemSpacing, int lineSpacing)
    : QLayout(parent), _itemSpacing(itemSpacing), _lineSpacing(lineSpacing) {
  // Zero margins by default, in place of the style's layout margins, so the only space comes from
  // the two gaps.
  setContentsMargins(0, 0, 0, 0);
}

// takeAt(0) returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { _items.append(item); }

int FlowLayout::count() const { return static_cast<int>(_items.size()); }

QLayoutItem *FlowLayout::itemAt(int index) const {
  return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index) {
  return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

// No expanding direction: the layout asks for no space beyond its hints.
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), false); }

// The minimum is the widest and the tallest single item, since at the narrowest width each item
// can take a line of its own.
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem *item : _items)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // One line of everything.
  int width = 0;
  int height = 0;
  int visible = 0;
  for (const QLayoutItem *item : _items) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // The gap goes before every visible item except the first: three items 40 wide with spacing 8
    // give 40 + 48 + 48 = 136.
    width += hint.width() + (visible++ ? _itemSpacing : 0);
    height = std::max(height, hint.height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect &rect, bool apply) const {
  const QMargins m = contentsMargins();
  // Margins come off first, so lines wrap inside the contents area.
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  struct Placed {
    QLayoutItem *item;
    QSize size;
    int x;
  };
  QList<Placed> line;
  int y = area.y();
  int x = area.x();
  int lineHeight = 0;
  int lines = 0;
  // flush sets the geometry of the pending line's items only when apply is set, each centred in
  // the line height. It then moves y past the line and its gap and resets x and the height.
  auto flush = [&] {
    if (line.isEmpty()) return;
    if (apply)
      for (const Placed &p : line)
        p.item->setGeometry(QRect(QPoint(p.x, y + (lineHeight - p.size.height()) / 2), p.size));
    y += lineHeight + _lineSpacing;
    ++lines;
    line.clear();
    x = area.x();
    lineHeight = 0;
  };
  for (QLayoutItem *item : _items) {
    if (item->isEmpty()) continue;
    // An item wider than the area is narrowed to it, but never below its minimum width, so it can
    // still overflow a narrow area. A height-for-width item gets its height at the narrowed width.
    QSize size = item->sizeHint().boundedTo(QSize(std::max(area.width(), 0), QWIDGETSIZE_MAX));
    size = size.expandedTo(item->minimumSize());
    if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
    // Wrapping happens only when the line already holds an item, so an oversized item takes a line
    // of its own with no empty line before it. With an area 100 wide, items 50 and 40 and spacing
    // 8, the second starts at 58 and ends at 98, which fits; a third 40-wide item at 106 wraps.
    if (!line.isEmpty() && x + size.width() > area.x() + area.width()) flush();
    line.append({item, size, x});
    x += size.width() + _itemSpacing;
    lineHeight = std::max(lineHeight, size.height());
  }
  flush();
  _lines = lines;
  const int used = lines ? y - _lineSpacing - area.y() : 0;
  return used + m.top() + m.bottom();
}

} // namespace kordal
