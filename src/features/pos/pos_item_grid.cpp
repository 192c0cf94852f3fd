/*
 * Draws the till's menu items as a grid of cards inside a custom scroll area, painting each card
 * directly instead of building a widget per card. posGridItems turns menu JSON into PosGridItem
 * rows, and PosItemGridModel holds them. The model emits a reset when the ids or their order
 * change, and a dataChanged range otherwise. PosItemGrid handles both signals, lays rows out with
 * PosGridMetrics and paints only the visible rows. Hover, press and quantity-badge effects are
 * Motion values keyed by item id, advanced by a 16 ms timer that stops once nothing is running. A
 * tap fires only when press and release land on the same item id.
 */
#include "features/pos/pos_item_grid.h"

#include <QVariantAnimation>

#include "data/api_client.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/pos_screen_icons.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_motion.h"
#include "ui/ui_network_image.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_theme.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// The scale a card is animated toward by _scaleTo while hovered or pressed.
constexpr double kHoverScale = 1.02;
constexpr double kPressScale = 0.95;
// The duration of the badge appearing or vanishing, passed through motionDuration.
constexpr int kBadgeMs = 160;
// The thumbnail side in logical pixels; paintEvent multiplies it by the device pixel ratio for the
// image request.
constexpr double kThumb = 48;
constexpr double kInner = 13;
constexpr double kRadius = Radius::lg;

// rowOfKey maps both kinds of key back to a row.
QString tileKey(qint64 id) { return QStringLiteral("pos-item-") + QString::number(id); }
QString optionsKey(qint64 id) { return QStringLiteral("pos-options-") + QString::number(id); }

// Up to maxLines lines of text in width; the last one cut with an ellipsis.
struct WrappedText {
  std::vector<QString> lines;
  double lineHeight = 0;
  double height() const { return lineHeight * static_cast<double>(lines.size()); }
};

// Empty text or a non-positive width gives no lines, but lineHeight is still set, so height() is
// 0.
WrappedText wrap(const QString &text, const QFont &font, double width, int maxLines) {
  WrappedText out;
  const QFontMetricsF metrics(font);
  out.lineHeight = metrics.lineSpacing();
  if (text.isEmpty() || width <= 0) return out;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The last allowed line takes all the remaining text, simplified and elided, instead of the
    // layout's own break. With maxLines 2, the first line comes from the layout and the second
    // holds everything after it, cut with "…". With maxLines 1, the very first line is already the
    // last.
    if (static_cast<int>(out.lines.size()) == maxLines - 1) {
      const QString rest = text.mid(line.textStart()).simplified();
      out.lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
      break;
    }
    out.lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return out;
}

// The quantity badge at the right of a card's top row (drawn only with units in the cart).
QRectF badgeRect(const QRectF &inner, const PosGridItem &item) {
  // The width is never less than the 26-pixel height, so a single digit gives a circle and longer
  // counts stretch to their text advance plus 14.
  const QFontMetricsF metrics(kitFont(12, 800));
  const double height = 26;
  const double width =
      std::max(height, metrics.horizontalAdvance(QString::number(item.quantity)) + 14);
  return {inner.right() - width, inner.top(), width, height};
}

// The options marker left of the badge.
QRectF markerRect(const QRectF &badge) {
  const double d = 24;
  // A 24-pixel square placed 6 pixels left of the badge and centred on it vertically. It follows
  // the badge's width even when the badge is hidden.
  return {badge.left() - 6 - d, badge.top() + (badge.height() - d) / 2, d, d};
}

void paintPlaceholder(QPainter &p, const QRectF &box) {
  QPainterPath clip;
  clip.addRoundedRect(box, Radius::md, Radius::md);
  const QColor accent = themeColor(ColorRole::primary);
  // The tint is stronger in a dark theme.
  p.fillPath(clip, withOpacity(accent, currentTheme().isDark() ? 0.16 : 0.12));
  const double side = 20.16;
  paintPosIcon(p, PosIcon::restaurant,
               QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
               accent);
}

} // namespace

// Input that is not an array gives no cards. The price is formatted once here, and an unresolvable
// image becomes an empty URL, which paints the placeholder.
std::vector<PosGridItem> posGridItems(const Json &menuItems, const QString &mediaOrigin) {
  std::vector<PosGridItem> out;
  if (!menuItems.is_array()) return out;
  out.reserve(menuItems.size());
  for (const Json &item : menuItems) {
    PosGridItem card;
    card.id = displayId(item);
    card.name = jsonText(jsonAt(item, "name"));
    card.price = posMoney(posCardPrice(item));
    card.imageUrl = resolveMediaUrl(jsonAt(item, "image"), mediaOrigin).value_or(QString());
    card.hasOptions = itemHasOptions(item);
    out.push_back(std::move(card));
  }
  return out;
}

// ---- model

PosItemGridModel::PosItemGridModel(QObject *parent) : QAbstractListModel(parent) {}

// A flat list: a valid parent has no children.
int PosItemGridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_items.size());
}

QVariant PosItemGridModel::data(const QModelIndex &index, int role) const {
  const PosGridItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
  // Out-of-range rows and columns other than 0 give an empty value.
  if (!item || index.column() != 0) return {};
  switch (role) {
  // DisplayRole falls through to the name.
  case Qt::DisplayRole:
  case NameRole: return item->name;
  case KeyRole: return tileKey(item->id);
  // Empty for items without options, matching rowOfKey, which only accepts the options key for
  // such items.
  case OptionsKeyRole: return item->hasOptions ? optionsKey(item->id) : QString();
  case IdRole: return item->id;
  case PriceRole: return item->price;
  case QuantityRole: return item->quantity;
  case HasOptionsRole: return item->hasOptions;
  case ImageUrlRole: return item->imageUrl;
  default: return {};
  }
}

// Adds the custom role names to the base set.
QHash<int, QByteArray> PosItemGridModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert(KeyRole, "key");
  names.insert(OptionsKeyRole, "optionsKey");
  names.insert(IdRole, "itemId");
  names.insert(NameRole, "name");
  names.insert(PriceRole, "price");
  names.insert(QuantityRole, "quantity");
  names.insert(HasOptionsRole, "hasOptions");
  names.insert(ImageUrlRole, "imageUrl");
  return names;
}

const PosGridItem *PosItemGridModel::itemAt(int row) const {
  if (row < 0 || row >= static_cast<int>(_items.size())) return nullptr;
  return &_items[static_cast<std::size_t>(row)];
}

// A linear search; a key matches either a tile key or an options key. Returns -1 when nothing
// matches.
int PosItemGridModel::rowOfKey(const QString &key) const {
  for (int row = 0; row < static_cast<int>(_items.size()); ++row) {
    const PosGridItem &item = _items[static_cast<std::size_t>(row)];
    if (key == tileKey(item.id) || (item.hasOptions && key == optionsKey(item.id))) return row;
  }
  return -1;
}

// With the same ids in the same order, rows are updated in place and a single dataChanged covers
// the first to the last changed row, including unchanged rows between them. Going from ids [3,5,7]
// to [3,5,7] with new quantities on 5 and 7 emits dataChanged(1, 2). Going from [3,5] to [5,3]
// resets the model.
void PosItemGridModel::setItems(std::vector<PosGridItem> items) {
  const bool sameRows =
      items.size() == _items.size() &&
      std::equal(items.begin(), items.end(), _items.begin(),
                 [](const PosGridItem &a, const PosGridItem &b) { return a.id == b.id; });
  if (!sameRows) {
    beginResetModel();
    _items = std::move(items);
    endResetModel();
    return;
  }
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    PosGridItem &now = _items[i];
    const PosGridItem &next = items[i];
    if (now.quantity == next.quantity && now.name == next.name && now.price == next.price &&
        now.imageUrl == next.imageUrl && now.hasOptions == next.hasOptions)
      continue;
    now = next;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
  }
  if (first >= 0) Q_EMIT dataChanged(index(first), index(last));
}

// ---- metrics

PosGridMetrics PosGridMetrics::forWidth(double width, double textScale, double reserve) {
  PosGridMetrics m;
  // The reserve only narrows the width used to pick the column count; the tile width below is
  // still shared out of the full width.
  m.columns = gridColumns(std::max(0.0, width - reserve), scaledSize(200, textScale), 2, 8);
  m.tileHeight = scaledSize(176, textScale);
  const double free = width - 2 * padding - spacing * (m.columns - 1);
  // Clamping to at least 1 keeps the tile pitch positive for the divisions in rowAt and
  // visibleRows.
  m.tileWidth = std::max(1.0, free / m.columns);
  return m;
}

double PosGridMetrics::contentHeight(int count) const {
  // An empty grid is still two paddings tall.
  if (count <= 0) return 2 * padding;
  // Rounds up: 7 items in 3 columns make 3 rows.
  const int rows = (count + columns - 1) / columns;
  return 2 * padding + rows * tileHeight + (rows - 1) * spacing;
}

// ---- view

double PosItemGrid::Motion::value(qint64 nowMs) const {
  // A zero duration or a finished motion returns the target directly; otherwise the eased progress
  // interpolates from `from` to `to`.
  if (durationMs <= 0 || nowMs >= startMs + durationMs) return to;
  const double t = std::clamp(static_cast<double>(nowMs - startMs) / durationMs, 0.0, 1.0);
  return from + (to - from) * kitEaseOut().valueForProgress(t);
}

PosItemGrid::PosItemGrid(AppState &appState, QWidget *parent)
    : QAbstractScrollArea(parent), _appState(appState), _model(new PosItemGridModel(this)),
      _images(&NetworkImageCache::shared()), _ticks(new QTimer(this)) {
  setObjectName(QStringLiteral("pos-item-grid"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(40);

  // About 60 ticks a second.
  _ticks->setInterval(16);
  connect(_ticks, &QTimer::timeout, this, &PosItemGrid::_tick);
  // After a reset, badge animations are dropped and quantities are reseeded without animation, so
  // badges show at once. Hover and press are cleared because the rows may now be different items.
  connect(_model, &QAbstractItemModel::modelReset, this, [this] {
    _badges.clear();
    _badgeQuantity.clear();
    for (const PosGridItem &item : _model->items()) _badgeQuantity.insert(item.id, item.quantity);
    _hoverRow = _pressRow = -1;
    _onRowsChanged();
  });
  connect(_model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex &first, const QModelIndex &last) {
            for (int row = first.row(); row <= last.row(); ++row) {
              const PosGridItem *item = _model->itemAt(row);
              if (!item) continue;
              const int before = _badgeQuantity.value(item->id, 0);
              _badgeQuantity.insert(item->id, item->quantity);
              // Only crossing between 0 and at least 1 animates the badge; a change from 2 to 3
              // just repaints the number.
              if ((before >= 1) != (item->quantity >= 1))
                _badgeTo(item->id, item->quantity >= 1 ? 1.0 : 0.0, true);
            }
            viewport()->update();
          });
  // _images already points at the shared cache; this call attaches the finished handler.
  setImageCache(_images);
}

PosItemGrid::~PosItemGrid() = default;

void PosItemGrid::setImageCache(NetworkImageCache *cache) {
  // Removes every connection from the old cache to this grid, so a replaced cache no longer
  // triggers repaints.
  if (_images) disconnect(_images, nullptr, this, nullptr);
  _images = cache;
  if (_images)
    connect(_images, &NetworkImageCache::finished, this,
            [this](const QString &url, QSize) { _onImage(url); });
  viewport()->update();
}

qint64 PosItemGrid::_now() const {
  // The clock is a function-local static shared by every grid and started on first use, so motion
  // times are milliseconds since then.
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

PosGridMetrics PosItemGrid::metrics() const {
  // The width always leaves room for the scroll bar: a bar that comes and goes with the rows
  // never changes the columns (and so the rows) under the pointer.
  int width = viewport()->width();
  if (!verticalScrollBar()->isVisibleTo(this)) width -= verticalScrollBar()->sizeHint().width();
  return PosGridMetrics::forWidth(std::max(0, width), textScaleOf(this), _reserve);
}

void PosItemGrid::setColumnReserve(int reserve) {
  if (reserve == _reserve) return;
  _reserve = reserve;
  _onRowsChanged();
}

QRect PosItemGrid::tileRect(int row) const {
  if (!_model->itemAt(row)) return {};
  const PosGridMetrics m = metrics();
  // Row 7 with 3 columns sits at grid row 2, column 1. The scroll value is subtracted so the
  // result is in viewport coordinates.
  const int r = row / m.columns;
  const int c = row % m.columns;
  const double x = PosGridMetrics::padding + c * (m.tileWidth + PosGridMetrics::spacing);
  const double y = PosGridMetrics::padding + r * (m.tileHeight + PosGridMetrics::spacing) -
                   verticalScrollBar()->value();
  return QRectF(x, y, m.tileWidth, m.tileHeight).toAlignedRect();
}

int PosItemGrid::rowAt(QPoint point) const {
  const PosGridMetrics m = metrics();
  const double x = point.x() - PosGridMetrics::padding;
  // The inverse of tileRect. Points in the gaps between tiles, in the right padding, or past the
  // last item return -1.
  const double y = point.y() + verticalScrollBar()->value() - PosGridMetrics::padding;
  if (x < 0 || y < 0) return -1;
  const int c = static_cast<int>(x / (m.tileWidth + PosGridMetrics::spacing));
  const int r = static_cast<int>(y / (m.tileHeight + PosGridMetrics::spacing));
  if (c >= m.columns) return -1;
  if (x - c * (m.tileWidth + PosGridMetrics::spacing) > m.tileWidth) return -1;
  if (y - r * (m.tileHeight + PosGridMetrics::spacing) > m.tileHeight) return -1;
  const int row = r * m.columns + c;
  return _model->itemAt(row) ? row : -1;
}

std::pair<int, int> PosItemGrid::visibleRows() const {
  const int count = _model->rowCount();
  if (count == 0) return {0, -1};
  const PosGridMetrics m = metrics();
  const double pitch = m.tileHeight + PosGridMetrics::spacing;
  const double top = verticalScrollBar()->value() - PosGridMetrics::padding;
  const double bottom = top + viewport()->height();
  // Row r covers [r × pitch, r × pitch + tile height) in grid coordinates.
  const int firstRow = std::max(0, static_cast<int>(std::floor((top - m.tileHeight) / pitch)) + 1);
  // Rows are half-open. When bottom equals exactly one pitch, ceil(1) - 1 gives 0, so row 1, which
  // starts at that pitch, is not included.
  const int lastRow = std::max(0, static_cast<int>(std::ceil(bottom / pitch)) - 1);
  const int first = std::min(count, firstRow * m.columns);
  // Both ends are clamped to the item count. first can reach count when there are no rows to draw,
  // which leaves the callers' loops empty.
  const int last = std::min(count - 1, (lastRow + 1) * m.columns - 1);
  return {first, last};
}

double PosItemGrid::tileScale(qint64 id) const {
  auto it = _scales.constFind(id);
  // An id with no motion is at rest.
  return it == _scales.constEnd() ? 1.0 : it->value(_now());
}

double PosItemGrid::badgeScale(qint64 id) const {
  auto it = _badges.constFind(id);
  if (it != _badges.constEnd()) return it->value(_now());
  // With no badge motion, the badge is fully shown when the cart holds at least one unit.
  return _badgeQuantity.value(id, 0) >= 1 ? 1.0 : 0.0;
}

void PosItemGrid::_relayout() {
  const PosGridMetrics m = metrics();
  const int content = static_cast<int>(std::ceil(m.contentHeight(_model->rowCount())));
  QScrollBar *bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  // The scroll value is the grid's top offset in pixels, so the maximum is the content height
  // minus the viewport, never negative.
  bar->setRange(0, std::max(0, content - viewport()->height()));
}

void PosItemGrid::_onRowsChanged() {
  _relayout();
  viewport()->update();
}

void PosItemGrid::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  _relayout();
}

void PosItemGrid::scrollContentsBy(int, int) {
  // Scrolling moves tiles under a still pointer, so hover is cleared until the next mouse move
  // sets it again.
  _setHover(-1);
  viewport()->update();
}

void PosItemGrid::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  // Style and font changes can change the text scale, and with it the tile size.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) _relayout();
}

bool PosItemGrid::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::Leave) _setHover(-1);
  // A tip appears only over an options marker. Passing the marker rect makes the tip hide once the
  // pointer leaves it, and returning true consumes the event.
  if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport(), optionsMarkerRect(rowAt(help->pos())));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

QRect PosItemGrid::optionsMarkerRect(int row) const {
  const PosGridItem *item = _model->itemAt(row);
  if (!item || !item->hasOptions) return {};
  // Uses the same geometry as paintEvent but ignores the tile's animated scale.
  const QRectF inner = QRectF(tileRect(row)).adjusted(kInner, kInner, -kInner, -kInner);
  return markerRect(badgeRect(inner, *item)).toAlignedRect();
}

QString PosItemGrid::toolTipAt(QPoint point) const {
  const QRect marker = optionsMarkerRect(rowAt(point));
  if (marker.isEmpty() || !marker.contains(point)) return {};
  return _appState.bilingual(PosText::options);
}

void PosItemGrid::leaveEvent(QEvent *event) {
  _setHover(-1);
  QAbstractScrollArea::leaveEvent(event);
}

void PosItemGrid::mouseMoveEvent(QMouseEvent *event) {
  _setHover(rowAt(event->position().toPoint()));
  QAbstractScrollArea::mouseMoveEvent(event);
}

void PosItemGrid::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const int row = rowAt(event->position().toPoint());
  _setHover(row);
  _setPressed(row);
  event->accept();
}

void PosItemGrid::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  const int row = rowAt(event->position().toPoint());
  // The id is read before _setPressed(-1) clears it.
  const qint64 pressedId = _pressId;
  _setPressed(-1);
  const PosGridItem *item = _model->itemAt(row);
  // Matching by id rather than row means a release on another card, or over a row now holding a
  // different item, does not tap.
  if (item && item->id == pressedId && _onTap) {
    const qint64 id = item->id;
    _onTap(id);
  }
  event->accept();
}

void PosItemGrid::_setHover(int row) {
  const PosGridItem *item = _model->itemAt(row);
  const qint64 id = item ? item->id : 0;
  // Both row and id are compared, so a row that now holds another item still restarts the motions.
  if (row == _hoverRow && id == _hoverId) return;
  const qint64 oldId = _hoverId;
  _hoverRow = item ? row : -1;
  _hoverId = id;
  // The card left behind returns to the press scale if it is still pressed, otherwise to rest. The
  // new card goes to the press scale if it is the pressed one, otherwise to the hover scale.
  if (oldId) _scaleTo(oldId, oldId == _pressId ? kPressScale : 1.0);
  if (id) _scaleTo(id, id == _pressId ? kPressScale : kHoverScale);
}

void PosItemGrid::_setPressed(int row) {
  const PosGridItem *item = _model->itemAt(row);
  const qint64 id = item ? item->id : 0;
  const qint64 oldId = _pressId;
  _pressRow = item ? row : -1;
  _pressId = id;
  // When pressing moves straight to another card, the old one returns to hover or rest.
  if (oldId && oldId != id) _scaleTo(oldId, oldId == _hoverId ? kHoverScale : 1.0);
  if (id) _scaleTo(id, kPressScale);
  // On release (id 0), the card that was pressed returns to hover if the pointer is still on it,
  // otherwise to rest.
  if (!id && oldId) _scaleTo(oldId, oldId == _hoverId ? kHoverScale : 1.0);
}

void PosItemGrid::_scaleTo(qint64 id, double target) {
  const qint64 now = _now();
  Motion motion;
  motion.from = tileScale(id);
  motion.to = target;
  motion.startMs = now;
  motion.durationMs = motionDuration(kHoverTapMs);
  // With motion turned off and a target of rest, the entry is dropped rather than stored as a
  // zero-length motion.
  if (target == 1.0 && motion.durationMs == 0) {
    _scales.remove(id);
  } else {
    _scales.insert(id, motion);
  }
  _startTicks();
}

void PosItemGrid::_badgeTo(qint64 id, double target, bool animate) {
  Motion motion;
  // Starting from the current value lets an interrupted appear or vanish reverse from where it is.
  motion.from = badgeScale(id);
  motion.to = target;
  motion.startMs = _now();
  motion.durationMs = animate ? motionDuration(kBadgeMs) : 0;
  _badges.insert(id, motion);
  _startTicks();
}

void PosItemGrid::_startTicks() {
  viewport()->update();
  if (!_ticks->isActive()) _ticks->start();
}

void PosItemGrid::_tick() {
  const qint64 now = _now();
  bool running = false;
  // Finished motions that end at rest are removed. Those ending at hover or press stay, so
  // tileScale keeps returning their target.
  for (auto it = _scales.begin(); it != _scales.end();) {
    if (it->running(now)) {
      running = true;
      ++it;
    } else if (it->to == 1.0) {
      it = _scales.erase(it);
    } else {
      ++it;
    }
  }
  // Every finished badge motion is removed; badgeScale then falls back to the quantity.
  for (auto it = _badges.begin(); it != _badges.end();) {
    if (it->running(now)) {
      running = true;
      ++it;
    } else {
      it = _badges.erase(it);
    }
  }
  // The repaint also runs on the last tick, so the final frame is drawn before the timer stops.
  viewport()->update();
  if (!running) _ticks->stop();
}

void PosItemGrid::_onImage(const QString &url) {
  const auto [first, last] = visibleRows();
  // Only visible rows showing that URL are repainted. The 8-pixel margin covers a tile drawn
  // scaled up past its rect.
  for (int row = first; row <= last; ++row) {
    const PosGridItem *item = _model->itemAt(row);
    if (item && item->imageUrl == url) {
      viewport()->update(tileRect(row).adjusted(-8, -8, 8, 8));
    }
  }
}

void PosItemGrid::paintEvent(QPaintEvent *event) {
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QColor surface = themeColor(ColorRole::surface);
  const QColor divider = themeColor(ColorRole::divider);
  const QColor ink = themeColor(ColorRole::onSurface);
  const QColor accent = themeColor(ColorRole::primary);
  const QColor onAccent = themeColor(ColorRole::onPrimary);
  const ThemeMode mode = currentTheme().mode();
  const qreal dpr = viewport()->devicePixelRatioF();
  // Requesting the thumbnail in device pixels gets a pixmap that stays sharp on high-density
  // screens.
  const int thumbPixels = static_cast<int>(std::lround(dpr * kThumb));
  const QSize thumbSize(thumbPixels, thumbPixels);
  const QFont nameFont = kitFont(14, 800);
  const QFont priceFont = kitFont(16, 900);
  const QFont badgeFont = kitFont(12, 800);
  const QString fallbackName = QStringLiteral("Menu item");

  const auto [first, last] = visibleRows();
  for (int row = first; row <= last; ++row) {
    const PosGridItem *item = _model->itemAt(row);
    const QRectF tile = tileRect(row);
    // Rows outside the dirty rect are skipped, as with the partial updates from _onImage.
    if (!item || !tile.intersects(event->rect())) continue;
    p.save();
    const double scale = tileScale(item->id);
    // The card is scaled about its centre, so it grows and shrinks in place.
    if (scale != 1.0) {
      p.translate(tile.center());
      p.scale(scale, scale);
      p.translate(-tile.center());
    }
    const QRectF card = tile.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, kRadius, kRadius);
    // A pressed card is filled slightly darker.
    p.fillPath(outline, item->id == _pressId ? surface.darker(104) : surface);
    p.setPen(QPen(divider, 1));
    p.drawPath(outline);

    const QRectF inner = tile.adjusted(kInner, kInner, -kInner, -kInner);
    // Thumbnail.
    const QRectF thumb(inner.left(), inner.top(), kThumb, kThumb);
    // With no URL or no cache, the placeholder is drawn. A ready image is drawn clipped to rounded
    // corners, a loading one shows a skeleton block, and any other status falls back to the
    // placeholder.
    bool placeholder = item->imageUrl.isEmpty() || !_images;
    if (!placeholder) {
      const NetworkImageCache::Lookup image = _images->request(item->imageUrl, thumbSize);
      if (image.status == NetworkImageCache::Status::ready) {
        QPainterPath clip;
        clip.addRoundedRect(thumb, Radius::md, Radius::md);
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(thumb, image.pixmap, QRectF(image.pixmap.rect()));
        p.restore();
      } else if (image.status == NetworkImageCache::Status::loading) {
        QPainterPath block;
        block.addRoundedRect(thumb, Radius::md, Radius::md);
        p.fillPath(block, skeletonBaseColor(mode));
      } else {
        placeholder = true;
      }
    }
    if (placeholder) paintPlaceholder(p, thumb);

    // Badge and options marker, right of the top row.
    const QString count = QString::number(item->quantity);
    const QRectF badge = badgeRect(inner, *item);
    const double badgeHeight = badge.height();
    const double bScale = badgeScale(item->id);
    // The badge is skipped once it has shrunk to almost nothing.
    if (bScale > 0.001) {
      p.save();
      p.translate(badge.center());
      p.scale(bScale, bScale);
      p.translate(-badge.center());
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawRoundedRect(badge, badgeHeight / 2, badgeHeight / 2);
      p.setPen(onAccent);
      p.setFont(badgeFont);
      p.drawText(badge, Qt::AlignCenter, count);
      p.restore();
    }
    if (item->hasOptions) {
      const QRectF marker = markerRect(badge);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawEllipse(marker);
      paintPosIcon(p, PosIcon::tune, marker.adjusted(5, 5, -5, -5), Qt::white);
    }

    // Bottom row: price and add icon; the name above it.
    const QFontMetricsF priceMetrics(priceFont);
    // The bottom row is at least 24 pixels tall so the 24-pixel add icon fits.
    const double bottomHeight = std::max(24.0, priceMetrics.height());
    const QRectF bottom(inner.left(), inner.bottom() - bottomHeight, inner.width(), bottomHeight);
    const QRectF addIcon(bottom.right() - 24, bottom.center().y() - 12, 24, 24);
    paintPosIcon(p, item->quantity >= 1 ? PosIcon::addCircleFilled : PosIcon::addCircle, addIcon,
                 accent);
    p.setPen(ink);
    p.setFont(priceFont);
    // The 30 pixels kept free are the 24-pixel icon plus a gap.
    p.drawText(bottom.adjusted(0, 0, -30, 0), Qt::AlignLeft | Qt::AlignVCenter,
               priceMetrics.elidedText(item->price, Qt::ElideRight, bottom.width() - 30));

    const double nameTop = thumb.bottom() + 4;
    const double nameBottom = bottom.top() - 6;
    // The lines allowed are those that fit between the thumbnail and the price row, held between 1
    // and 4. A 60-pixel gap with a 19-pixel line spacing allows 3.
    const int maxLines = std::clamp(
        static_cast<int>((nameBottom - nameTop) / QFontMetricsF(nameFont).lineSpacing()), 1, 4);
    const WrappedText name =
        wrap(item->name.isEmpty() ? fallbackName : item->name, nameFont, inner.width(), maxLines);
    p.setFont(nameFont);
    // The name is bottom-aligned against the price row, so short names sit just above the price.
    double y = nameBottom - name.height();
    for (const QString &line : name.lines) {
      p.drawText(QRectF(inner.left(), y, inner.width(), name.lineHeight),
                 Qt::AlignLeft | Qt::AlignVCenter, line);
      y += name.lineHeight;
    }
    p.restore();
  }
}

} // namespace kordal

#include "moc_pos_item_grid.cpp"
