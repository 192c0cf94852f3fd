/*
 * Builds the till's horizontal category strip from three pieces: a scroll area holding the chip
 * row, a round arrow button at each end with a gradient fade behind it, and the Categories widget
 * that owns both. Categories keeps a list of chips and a matching list of push buttons, and it
 * reuses the buttons across updates; a click looks up its chip by index at click time. Every
 * change to the scroll bar's range or value runs _onMetrics, which decides whether each arrow is
 * present and fades it in or out. The arrows scroll by a fraction of the visible width through an
 * animation that drives the scroll bar.
 */
#include "features/pos/pos_categories.h"

#include "app_state/app_state.h"
#include "features/pos/pos_screen_icons.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kordal::detail {

namespace {

// The chips are 40 tall inside 6-pixel top and bottom margins, which together fill the 52-pixel
// strip.
constexpr int kStripHeight = 52;
// These are base durations in milliseconds. Both pass through motionDuration, and a result of 0
// applies the change at once.
constexpr int kEdgeFadeMs = 160;
constexpr int kEdgeScrollMs = 280;

// Only a JSON number or a JSON string is read; any other id gives 0. For example, "42" gives 42, "
// 7 " gives 7 after trimming, and true gives 0.
qint64 rowIdOf(const Json &row) {
  const Json &id = jsonAt(row, "id");
  if (id.is_number()) return jsonInt(id);
  if (id.is_string()) {
    bool ok = false;
    const qint64 value = QString::fromStdString(id.get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? value : 0;
  }
  return 0;
}

} // namespace

// ---- list

CategoryScroller::CategoryScroller(QWidget *parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("pos-categories"));
  setFrameShape(QFrame::NoFrame);
  // Both bars are hidden. The horizontal bar still holds the offset that the wheel handler, the
  // arrows and scrollByPage move.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without resizing, the chip row keeps the fixed size its layout sets, so a long row overflows
  // the area and scrolls instead of being squeezed.
  setWidgetResizable(false);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
}

void CategoryScroller::wheelEvent(QWheelEvent *event) {
  // Scroll deltas with y positive downwards; a wheel notch without pixel deltas counts as its
  // angle in eighths of a degree.
  const QPoint pixels = event->pixelDelta();
  const QPoint delta = pixels.isNull() ? event->angleDelta() : pixels;
  // Negating the delta makes a downward turn positive, so turning the wheel down moves the list
  // forward. For example, one notch down gives angleDelta (0, -120), so dy is 120 and the list
  // moves 120 pixels.
  const double dx = -delta.x();
  const double dy = -delta.y();
  QScrollBar *bar = horizontalScrollBar();
  // A tie, where |dx| equals |dy|, counts as sideways, and so does an event with no vertical part.
  if (dy == 0 || std::abs(dx) >= std::abs(dy)) {
    // Sideways gestures are the list's own.
    QScrollArea::wheelEvent(event);
    return;
  }
  const int now = bar->value();
  // The target is clamped to the bar's range. A value of 950 with a maximum of 1000 plus a dy of
  // 120 lands on 1000; already at an end, the target equals the current value.
  const int target =
      std::clamp(static_cast<int>(std::lround(now + dy)), bar->minimum(), bar->maximum());
  if (target == now) {
    event->ignore(); // nothing to move: the page around may scroll
    return;
  }
  bar->setValue(target);
  event->accept();
}

// ---- edges

EdgeFade::EdgeFade(bool forward, QWidget *parent) : QWidget(parent), _forward(forward) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EdgeFade::setOpacity(double opacity) {
  _opacity = opacity;
  update();
}

// The gradient runs from the outer edge inward: solid page colour over the outer 45% of the width,
// then fading to transparent, so chips slide under the arrow and fade out. For the forward edge
// the gradient starts at the right side.
void EdgeFade::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setOpacity(_opacity);
  const QColor page = themeColor(ColorRole::pageBackground);
  QLinearGradient gradient(_forward ? QPointF(width(), 0) : QPointF(0, 0),
                           _forward ? QPointF(0, 0) : QPointF(width(), 0));
  gradient.setColorAt(0, page);
  gradient.setColorAt(0.45, page);
  gradient.setColorAt(1, withOpacity(page, 0));
  p.fillRect(rect(), gradient);
}

ScrollEdge::ScrollEdge(const QString &key, bool forward, QWidget *parent)
    : QAbstractButton(parent), _forward(forward), _fade(new EdgeFade(forward, parent)),
      _animation(new QVariantAnimation(this)) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  resize(32, 32);
  _animation->setEasingCurve(kitEaseOut());
  connect(_animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { _apply(value.toDouble()); });
  // Starting at opacity 0 hides the arrow and its fade, which matches _present being false.
  _apply(0);
}

void ScrollEdge::setPresent(bool present) {
  // Returning when nothing changes keeps a running fade from restarting. A real change stops the
  // animation and starts again from the current opacity, so reversing mid-fade continues from
  // where the fade was.
  if (present == _present) return;
  _present = present;
  const double target = present ? 1.0 : 0.0;
  _animation->stop();
  const int ms = motionDuration(kEdgeFadeMs);
  if (ms == 0) {
    _apply(target);
    return;
  }
  _animation->setDuration(ms);
  _animation->setStartValue(_opacity);
  _animation->setEndValue(target);
  _animation->start();
}

void ScrollEdge::_apply(double opacity) {
  _opacity = opacity;
  // Below 0.001 the arrow and its fade are hidden outright, so a fully faded arrow is neither
  // painted nor hit.
  const bool shown = opacity > 0.001;
  setVisible(shown);
  _fade->setVisible(shown);
  _fade->setOpacity(opacity);
  // Only a present arrow takes taps; one fading out lets them through.
  setAttribute(Qt::WA_TransparentForMouseEvents, !_present);
  update();
}

void ScrollEdge::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(_opacity);
  // A shadow circle is drawn 1 pixel lower, at alpha 40 while pressed and 22 otherwise. The
  // surface circle with a divider outline goes on top, inset 1.5 so the 1-pixel pen stays inside
  // the 32-pixel box, and a 20×20 chevron is centred in it.
  const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, isDown() ? 40 : 22));
  p.drawEllipse(circle.translated(0, 1));
  p.setBrush(themeColor(ColorRole::surface));
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.drawEllipse(circle);
  const QRectF icon(circle.center().x() - 10, circle.center().y() - 10, 20, 20);
  const QColor ink = themeColor(ColorRole::onSurface);
  if (_forward)
    paintKitIcon(p, KitIcon::chevronRight, icon, ink);
  else
    paintPosIcon(p, PosIcon::chevronLeft, icon, ink);
}

// ---- strip

Categories::Categories(AppState &appState, QWidget *parent) : QWidget(parent), _appState(appState) {
  setObjectName(QStringLiteral("pos-category-strip"));
  setFixedHeight(kStripHeight);

  _row = new QHBoxLayout(this);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);

  // The leading control stands 16 from the left edge, then 10 of space and a divider.
  _leadingHost = new QWidget(this);
  _leadingLayout = new QHBoxLayout(_leadingHost);
  _leadingLayout->setContentsMargins(Spacing::lg, 0, 0, 0);
  _leadingLayout->setSpacing(0);
  _leadingLayout->addSpacing(10);
  _divider = new QWidget(_leadingHost);
  _divider->setFixedSize(1, 24);
  _divider->setAutoFillBackground(true);
  _leadingLayout->addWidget(_divider, 0, Qt::AlignVCenter);
  // The host stays hidden until setLeading gives it a control.
  _leadingHost->hide();
  _row->addWidget(_leadingHost);

  _area = new QWidget(this);
  // The scroller sits in _area without a layout, and _placeEdges and _onMetrics size it by hand.
  // That way the arrows and fades can lie over it in the same area.
  _scroller = new CategoryScroller(_area);
  // The chip row is made without a parent; setWidget reparents it into the scroller.
  _chipRow = new QWidget;
  _chipLayout = new QHBoxLayout(_chipRow);
  _chipLayout->setSpacing(7);
  _chipLayout->setSizeConstraint(QLayout::SetFixedSize);
  _scroller->setWidget(_chipRow);
  _row->addWidget(_area, 1);

  _back = new ScrollEdge(QStringLiteral("pos-categories-left"), false, _area);
  _forward = new ScrollEdge(QStringLiteral("pos-categories-right"), true, _area);
  connect(_back, &QAbstractButton::clicked, this, [this] { scrollByPage(-1); });
  connect(_forward, &QAbstractButton::clicked, this, [this] { scrollByPage(1); });

  _scrollAnimation = new QVariantAnimation(this);
  _scrollAnimation->setEasingCurve(kitEaseOut());
  connect(_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround(v.toDouble())));
  });

  QScrollBar *bar = _scroller->horizontalScrollBar();
  // Both range and value changes recheck which arrows are present. Adding chips, resizing and
  // scrolling therefore all update the arrows.
  connect(bar, &QScrollBar::rangeChanged, this, &Categories::_onMetrics);
  connect(bar, &QScrollBar::valueChanged, this, &Categories::_onMetrics);

  _retext();
  // An empty list becomes the lone All chip in setChips, so the strip starts with that button.
  setChips({});
}

std::vector<CategoryChip> Categories::chipsFor(const AppState &appState, const Json &posMenu,
                                               const std::optional<QSet<qint64>> &visibleIds) {
  // The All chip comes first even when the menu has no categories array. When a set of visible ids
  // is given, categories outside it are dropped, so an empty set keeps only All. A null name shows
  // as "Category".
  std::vector<CategoryChip> chips;
  chips.push_back({std::nullopt, appState.bilingual(PosText::all)});
  const Json &categories = jsonAt(posMenu, "categories");
  if (!categories.is_array()) return chips;
  for (const Json &entry : categories) {
    const Json &row = jsonMapRef(entry);
    const qint64 id = rowIdOf(row);
    if (visibleIds && !visibleIds->contains(id)) continue;
    const Json &name = jsonAt(row, "name");
    chips.push_back({id, name.is_null() ? QStringLiteral("Category") : jsonText(name)});
  }
  return chips;
}

void Categories::setChips(std::vector<CategoryChip> chips) {
  if (chips.empty()) chips.push_back({std::nullopt, _appState.bilingual(PosText::all)});
  // Equal chips with buttons already built change nothing, so a frequent refresh costs one
  // comparison.
  if (chips == _chips && !_chipButtons.isEmpty()) return;
  _chips = std::move(chips);
  // Reuse the buttons made before; make or drop only the difference.
  while (_chipButtons.size() < static_cast<qsizetype>(_chips.size())) {
    auto *chip = new QPushButton(_chipRow);
    chip->setFocusPolicy(Qt::TabFocus);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(40);
    setKitFont(chip, 13, 600);
    const qsizetype index = _chipButtons.size();
    // Each button captures its position rather than a chip and reads _chips at click time. A
    // reused button therefore selects whatever chip now sits at that index, and a button past the
    // current count returns without selecting.
    connect(chip, &QPushButton::clicked, this, [this, index] {
      if (index >= static_cast<qsizetype>(_chips.size())) return;
      const std::optional<qint64> id = _chips[static_cast<std::size_t>(index)].id;
      if (_onSelect) _onSelect(id);
    });
    _chipLayout->addWidget(chip);
    _chipButtons.push_back(chip);
  }
  while (_chipButtons.size() > static_cast<qsizetype>(_chips.size())) {
    QPushButton *chip = _chipButtons.takeLast();
    _chipLayout->removeWidget(chip);
    // deleteLater defers destruction to the event loop, so a button is not destroyed while one of
    // its own signals is still being handled.
    chip->deleteLater();
  }
  for (std::size_t i = 0; i < _chips.size(); ++i) {
    QPushButton *chip = _chipButtons[static_cast<qsizetype>(i)];
    const CategoryChip &c = _chips[i];
    chip->setObjectName(c.id ? QStringLiteral("pos-category-") + QString::number(*c.id)
                             : QStringLiteral("pos-category-all"));
    if (const QString text = buttonText(c.label); chip->text() != text) chip->setText(text);
  }
  _restyle();
  // adjustSize resizes the row to its fixed-size layout so the scroll range follows; _onMetrics
  // then rechecks the arrows.
  _chipRow->adjustSize();
  _onMetrics();
}

void Categories::setSelected(std::optional<qint64> id) {
  if (_selected == id) return;
  _selected = id;
  _restyle();
}

void Categories::_restyle() {
  // The chip whose id equals _selected gets the primary kind; nullopt matches All. A repolish runs
  // only when setButtonKind returns true.
  for (std::size_t i = 0; i < _chips.size(); ++i) {
    QPushButton *chip = _chipButtons[static_cast<qsizetype>(i)];
    const bool selected = _chips[i].id == _selected;
    chip->setProperty("selected", selected);
    if (setButtonKind(chip, selected ? ButtonKind::primary : ButtonKind::outlined)) repolish(chip);
  }
}

void Categories::setLeading(QWidget *leading) {
  if (leading == _leading) return;
  // The old control is removed from the layout and deleted later. The new one is inserted at index
  // 0, before the 10-pixel spacing and the divider.
  if (_leading) {
    _leadingLayout->removeWidget(_leading);
    _leading->deleteLater();
  }
  _leading = leading;
  if (_leading) {
    _leadingLayout->insertWidget(0, _leading, 0, Qt::AlignVCenter);
    _leading->show();
  }
  setLeadingVisible(_leading != nullptr);
}

void Categories::setLeadingVisible(bool visible) {
  visible = visible && _leading;
  // The "placed" property forces the first call through even when visibility already matches, so
  // the chip margins are set at least once. After that, an unchanged visibility returns early.
  if (visible == !_leadingHost->isHidden() && _leadingHost->property("placed").toBool()) return;
  _leadingHost->setProperty("placed", true);
  _leadingHost->setVisible(visible);
  // With a leading control shown, the chips start 10 in because the divider already separates
  // them; otherwise they start 16 from the edge.
  _chipLayout->setContentsMargins(visible ? 10 : 16, 6, 16, 6);
  _chipRow->adjustSize();
  _onMetrics();
}

void Categories::_retext() {
  _back->setToolTip(_appState.bilingual(PosText::previousCategories));
  _forward->setToolTip(_appState.bilingual(PosText::moreCategories));
  QPalette palette = _divider->palette();
  palette.setColor(QPalette::Window, themeColor(ColorRole::divider));
  _divider->setPalette(palette);
  // This sets the same margins as setLeadingVisible, using the host's current visibility.
  _chipLayout->setContentsMargins(!_leadingHost->isHidden() ? 10 : 16, 6, 16, 6);
}

bool Categories::event(QEvent *event) {
  // Theme changes repaint the divider with the current divider colour, and language changes redo
  // the arrow tooltips.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
    QPalette palette = _divider->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::divider));
    _divider->setPalette(palette);
  }
  if (event->type() == QEvent::LanguageChange) _retext();
  return QWidget::event(event);
}

void Categories::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _placeEdges();
}

void Categories::_placeEdges() {
  const QRect area = _area->rect();
  _scroller->setGeometry(area);
  // The fades are 60 wide at medium window size and up, else 48. The 32-pixel arrows sit at the
  // two ends, vertically centred; for a 52-tall area, top is 10. The raise order puts the fades
  // over the list and the arrows over the fades.
  const int width = isAtLeast(this, WindowSize::medium) ? 60 : 48;
  _back->fade()->setGeometry(0, 0, width, area.height());
  _forward->fade()->setGeometry(area.width() - width, 0, width, area.height());
  const int top = (area.height() - 32) / 2;
  _back->setGeometry(0, top, 32, 32);
  _forward->setGeometry(area.width() - 32, top, 32, 32);
  _back->fade()->raise();
  _forward->fade()->raise();
  _back->raise();
  _forward->raise();
  _onMetrics();
}

void Categories::_onMetrics() {
  // Keeps the scroller matching _area when the metrics change before a resize has placed it.
  if (_area->size() != _scroller->size()) {
    _scroller->setGeometry(_area->rect());
  }
  QScrollBar *bar = _scroller->horizontalScrollBar();
  const int back = std::max(0, bar->value() - bar->minimum());
  const int forward = std::max(0, bar->maximum() - bar->value());
  // Each direction needs more than one pixel of room, so a 1-pixel remainder shows no arrow. For
  // example, a range of 0 to 400 at value 1 shows only the forward arrow.
  const bool canBack = back > 1;
  const bool canForward = forward > 1;
  // When neither flag changes, setPresent is not called again.
  if (canBack == _canBack && canForward == _canForward) return;
  _canBack = canBack;
  _canForward = canForward;
  _back->setPresent(_canBack);
  _forward->setPresent(_canForward);
}

void Categories::scrollByPage(int direction) {
  QScrollBar *bar = _scroller->horizontalScrollBar();
  const double now = bar->value();
  // A 500-pixel viewport moves 350 pixels per page. From 900 with a maximum of 1000, a forward
  // page clamps to 1000.
  const double target =
      std::clamp(now + direction * _scroller->viewport()->width() * 0.7,
                 static_cast<double>(bar->minimum()), static_cast<double>(bar->maximum()));
  // Stopping first makes a repeated tap start from the bar's current value, not from the earlier
  // target.
  _scrollAnimation->stop();
  const int ms = motionDuration(kEdgeScrollMs);
  if (ms == 0) {
    bar->setValue(static_cast<int>(std::lround(target)));
    return;
  }
  _scrollAnimation->setDuration(ms);
  _scrollAnimation->setStartValue(now);
  _scrollAnimation->setEndValue(target);
  _scrollAnimation->start();
}

} // namespace kordal::detail

#include "moc_pos_categories.cpp"
