/*
 * Shows a scrolling grid of dish tiles painted straight onto a scroll area's viewport, fed by a
 * flat list model whose rows hold an id, name, price text and quantity. setItems chooses between a
 * full reset and per-row change signals; a reset makes the view recompute its scroll range, while
 * a data change only repaints. Cell geometry is worked out on demand from the row index, the
 * column count and the scroll position, and the same cellRect serves painting, hit testing and
 * taps.
 */
#include "features/waiter/waiter_item_grid.h"

#include "features/waiter/model/waiter_model.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace kordal {

int WaiterItemGridModel::rowCount(const QModelIndex &parent) const {
  // A flat list: only the invisible root has children.
  return parent.isValid() ? 0 : int(_items.size());
}

QVariant WaiterItemGridModel::data(const QModelIndex &index, int role) const {
  const WaiterGridItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
  if (!item) return {};
  switch (role) {
  // The key is built from the id alone, so rowOfKey must build it the same way to find the row.
  case KeyRole: return QStringLiteral("waiter-item-%1").arg(item->id);
  case IdRole: return item->id;
  case Qt::DisplayRole:
  case NameRole: return item->name;
  case PriceRole: return item->price;
  case QuantityRole: return item->quantity;
  default: return {};
  }
}

QHash<int, QByteArray> WaiterItemGridModel::roleNames() const {
  return {{KeyRole, "key"},
          {IdRole, "id"},
          {NameRole, "name"},
          {PriceRole, "price"},
          {QuantityRole, "quantity"}};
}

void WaiterItemGridModel::setItems(std::vector<WaiterGridItem> items) {
  bool sameIds = items.size() == _items.size();
  for (std::size_t i = 0; sameIds && i < items.size(); ++i) sameIds = items[i].id == _items[i].id;
  // The same ids in the same order keep the model's shape, so only changed rows are signalled; any
  // change in count or order resets the whole model.
  if (!sameIds) {
    beginResetModel();
    _items = std::move(items);
    endResetModel();
    return;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A row is replaced and signalled only when its item differs, so an unchanged list emits
    // nothing.
    if (items[i] == _items[i]) continue;
    _items[i] = std::move(items[i]);
    const QModelIndex at = index(int(i));
    Q_EMIT dataChanged(at, at);
  }
}

const WaiterGridItem *WaiterItemGridModel::itemAt(int row) const {
  return row >= 0 && row < int(_items.size()) ? &_items[std::size_t(row)] : nullptr;
}

int WaiterItemGridModel::rowOfKey(const QString &key) const {
  for (int row = 0; row < int(_items.size()); ++row)
    if (key == QStringLiteral("waiter-item-%1").arg(_items[std::size_t(row)].id)) return row;
  return -1;
}

// ---------------------------------------------------------------------------- view

WaiterItemGrid::WaiterItemGrid(QWidget *parent)
    : QAbstractScrollArea(parent), _model(new WaiterItemGridModel(this)) {
  setObjectName(QStringLiteral("waiter-items"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::PointingHandCursor);
  viewport()->setAutoFillBackground(false);
  const auto again = [this] {
    _relayout();
    viewport()->update();
  };
  connect(_model, &QAbstractItemModel::modelReset, this, again);
  connect(_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
}

double WaiterItemGrid::_padding() const { return pagePadding(this); }
double WaiterItemGrid::_cellHeight() const { return scaledSize(this, 104); }

int WaiterItemGrid::columns() const {
  return waiterItemColumns(viewport()->width() - 2 * _padding(), textScaleOf(this));
}

QRect WaiterItemGrid::cellRect(int row) const {
  if (!_model->itemAt(row)) return {};
  const int cols = columns();
  const double pad = _padding();
  const double width = (viewport()->width() - 2 * pad - (cols - 1) * kWaiterItemGap) / cols;
  const double height = _cellHeight();
  const double x = pad + (row % cols) * (width + kWaiterItemGap);
  const double y = pad + (row / cols) * (height + kWaiterItemGap) - verticalScrollBar()->value();
  return QRectF(x, y, width, height).toAlignedRect();
}

// Hit testing walks every cell in order; cells do not overlap, so the first hit is the only one.
int WaiterItemGrid::rowAt(QPoint point) const {
  for (int row = 0; row < _model->rowCount(); ++row)
    if (cellRect(row).contains(point)) return row;
  return -1;
}

void WaiterItemGrid::tapRow(int row) {
  if (const WaiterGridItem *item = _model->itemAt(row); item && _onTap) _onTap(item->id);
}

void WaiterItemGrid::_relayout() {
  const int count = _model->rowCount();
  const int cols = std::max(1, columns());
  const int rows = (count + cols - 1) / cols;
  const double content =
      2 * _padding() + rows * _cellHeight() + std::max(0, rows - 1) * kWaiterItemGap;
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(int(_cellHeight() / 2));
  // Rows round up, so with the example above 9 items take 3 rows: content = 2 × 16 + 3 × 104 + 2 ×
  // 10 = 364, and a 300-high viewport scrolls over 0…64; content shorter than the viewport gives a
  // range of 0 and no scrolling.
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewport()->height()));
}

void WaiterItemGrid::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  _relayout();
}

void WaiterItemGrid::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) _relayout();
}

void WaiterItemGrid::mousePressEvent(QMouseEvent *event) {
  // Only a left press records a row, which drives the pressed shading; any other button clears it.
  _pressRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
  viewport()->update();
}

void WaiterItemGrid::mouseReleaseEvent(QMouseEvent *event) {
  const int row = rowAt(event->position().toPoint());
  // A tap needs the release over the same row as the press, so dragging off a tile cancels it.
  const bool tap = _pressRow >= 0 && row == _pressRow;
  _pressRow = -1;
  viewport()->update();
  if (tap) tapRow(row);
}

void WaiterItemGrid::paintEvent(QPaintEvent *event) {
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  const QColor surface = themeColor(ColorRole::surface);
  const QColor divider = themeColor(ColorRole::divider);
  const QColor ink = themeColor(ColorRole::onSurface);
  const QColor accent = themeColor(ColorRole::primary);
  const QColor onAccent = themeColor(ColorRole::onPrimary);
  const QFont nameFont = kitFont(14, 800);
  const QFont priceFont = kitFont(14, 700);
  const QFont badgeFont = kitFont(12, 800);
  const QFontMetricsF nameMetrics(nameFont);
  const int inner = Spacing::md;
  for (int row = 0; row < _model->rowCount(); ++row) {
    const QRect cell = cellRect(row);
    // Only cells meeting the area being repainted are drawn, so cells scrolled out of view are
    // skipped.
    if (!cell.intersects(event->rect())) continue;
    const WaiterGridItem *item = _model->itemAt(row);
    QPainterPath outline;
    // The half-pixel inset keeps the antialiased outline inside the cell instead of letting it be
    // clipped at the edge.
    outline.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
    p.fillPath(outline, row == _pressRow ? surface.darker(106) : surface);
    // A tile with a quantity gets a thicker accent border as well as the badge.
    p.setPen(QPen(item->quantity > 0 ? accent : divider, item->quantity > 0 ? 1.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    const QRectF body = QRectF(cell).adjusted(inner, inner, -inner, -inner);
    // Badge at the top right.
    double badgeWidth = 0;
    if (item->quantity > 0) {
      const QString count = QString::number(item->quantity);
      const QFontMetricsF badgeMetrics(badgeFont);
      const double h = badgeMetrics.height() + 4;
      // The badge is at least as wide as it is high, so one digit gives a circle and longer counts
      // a pill; its width plus a small gap is then taken off the name's width.
      badgeWidth = std::max(h, badgeMetrics.horizontalAdvance(count) + 12);
      const QRectF badge(body.right() - badgeWidth, body.top(), badgeWidth, h);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawRoundedRect(badge, h / 2, h / 2);
      p.setPen(onAccent);
      p.setFont(badgeFont);
      p.drawText(badge, Qt::AlignCenter, count);
      badgeWidth += Spacing::xs;
    }
    // Name: at most three lines, the last cut with an ellipsis.
    p.setPen(ink);
    p.setFont(nameFont);
    const double nameWidth = body.width() - badgeWidth;
    QTextLayout layout(item->name, nameFont);
    layout.beginLayout();
    double y = body.top();
    int lines = 0;
    const QFontMetricsF priceMetrics(priceFont);
    const double nameBottom = body.bottom() - priceMetrics.height() - Spacing::xs;
    while (lines < 3) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(nameWidth);
      if (y + line.height() > nameBottom + 0.5) break;
      // A line is the last one when it is the third, or when no further full line would fit above
      // nameBottom, the limit that keeps the name above the price.
      const bool last = lines == 2 || y + 2 * line.height() > nameBottom + 0.5;
      QString text = item->name.mid(line.textStart(), line.textLength());
      // When text remains after the last line, everything from that line's start is elided to the
      // width, so the cut ends in an ellipsis.
      if (last && line.textStart() + line.textLength() < item->name.size())
        text = nameMetrics.elidedText(item->name.mid(line.textStart()), Qt::ElideRight, nameWidth);
      p.drawText(QPointF(body.left(), y + nameMetrics.ascent()), text.trimmed());
      y += line.height();
      ++lines;
      if (last) break;
    }
    layout.endLayout();
    p.setFont(priceFont);
    p.setPen(accent);
    p.drawText(QRectF(body.left(), body.bottom() - priceMetrics.height(), body.width(),
                      priceMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, item->price);
  }
}

} // namespace kordal

#include "moc_waiter_item_grid.cpp"
