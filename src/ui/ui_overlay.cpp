/*
 * Implements a modal layer that is a child of the context's top-level window and covers it. It
 * paints a half-opaque shadow scrim and places one OverlayPanel as a centred dialog or a bottom
 * sheet. Event filters on the window and the panel re-run _layoutPanel on resizes and layout
 * requests. A counter stamped on each open() lets topmostOf pick the most recently opened visible
 * layer, which the application-wide focus handler uses to pull focus back into that layer.
 * swallowFollowingClicks places a short-lived invisible cover over a window.
 */
#include "ui/ui_overlay.h"

#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace kordal {

namespace {

quint64 nextOrder() {
  // One counter shared by every layer, so a later open() always gets a larger stamp than an
  // earlier one.
  static quint64 order = 0;
  return ++order;
}

// The first widget inside root that takes keyboard focus; root itself when none does.
QWidget *firstFocusable(QWidget *root) {
  // Walks the focus chain from the widget after root until it wraps back to root, skipping widgets
  // outside root.
  for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
    if (!root->isAncestorOf(w)) continue;
    if (w->isVisibleTo(root) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
  }
  return root;
}

} // namespace

Overlay::Overlay(QWidget *context, Placement placement)
    : QWidget(context ? context->window() : nullptr),
      _window(context ? context->window() : nullptr), _placement(placement) {
  // Presses on the scrim are not passed on to the window underneath.
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
  _panel = new OverlayPanel(placement == Placement::BottomSheet, this);
  // Click focus lets the panel itself hold focus when firstFocusable finds no child to take it.
  _panel->setFocusPolicy(Qt::ClickFocus);
  _panel->installEventFilter(this);
  if (_window) _window->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &Overlay::_onFocusChanged);
  QWidget::hide();
}

Overlay::~Overlay() {
  // Deleting the panel moves the focus, and the slot must not run on a half-destroyed layer.
  disconnect(qApp, &QApplication::focusChanged, this, &Overlay::_onFocusChanged);
}

void Overlay::setMaximumPanelWidth(int width) {
  _maxPanelWidth = width;
  _layoutPanel();
}

void Overlay::setEdgeMargin(int margin) {
  _edgeMargin = margin;
  _layoutPanel();
}

void Overlay::setMinimumHeightShare(double share) {
  // The share is kept within 0 to 1; a larger value could not give a panel taller than the window
  // anyway.
  _minimumHeightShare = std::clamp(share, 0.0, 1.0);
  _layoutPanel();
}

void Overlay::open(QWidget *focus) {
  // A layer opened again is stamped again, so it becomes the topmost one.
  _order = nextOrder();
  if (_window) setGeometry(_window->rect());
  _layoutPanel();
  show();
  raise();
  // Message bars stay readable above the scrim.
  if (MessageArea *area = MessageArea::find(_window)) area->raise();
  // Requested focus is honoured only for a widget inside the panel that would be visible;
  // otherwise the first tab-focusable child gets it.
  if (focus && _panel->isAncestorOf(focus) && focus->isVisibleTo(_panel))
    focus->setFocus(Qt::OtherFocusReason);
  else
    firstFocusable(_panel)->setFocus(Qt::OtherFocusReason);
}

void Overlay::hideLayer() {
  QWidget *focused = QApplication::focusWidget();
  // Checked before hide(), because hiding moves focus away from this layer.
  const bool hadFocus = focused && isAncestorOf(focused);
  hide();
  if (hadFocus && _window) {
    // The hidden layer no longer counts in topmostOf, so focus goes to the next layer down, or to
    // the window when none is left.
    if (Overlay *below = topmostOf(_window))
      firstFocusable(below->panel())->setFocus();
    else
      _window->setFocus(Qt::OtherFocusReason);
  }
}

Overlay *Overlay::topmostOf(const QWidget *window) {
  if (!window) return nullptr;
  Overlay *top = nullptr;
  // Only direct children of the window are considered; every layer is parented to its window by
  // the constructor.
  for (QObject *child : window->children()) {
    auto *layer = qobject_cast<Overlay *>(child);
    if (layer && layer->isVisible() && (!top || layer->_order > top->_order)) top = layer;
  }
  return top;
}

void Overlay::setPanelHeight(int height) {
  _panelHeight = std::max(0, height);
  _layoutPanel();
}

void Overlay::_layoutPanel() {
  if (!_window) return;
  const QRect area = rect();
  QLayout *layout = _panel->layout();
  // Height-for-width layouts are asked at the chosen width, so content that wraps grows taller as
  // the panel narrows.
  auto heightAt = [&](int width) {
    if (!layout) return _panel->sizeHint().height();
    if (layout->hasHeightForWidth()) return layout->totalHeightForWidth(width);
    return layout->totalSizeHint().height();
  };
  if (_placement == Placement::Dialog) {
    // With a window of 800 by 600, width 640 and margin 24, the width is min(640, 752) = 640;
    // content wanting 700 gets min(700, 552) = 552, placed at x 80, y 24.
    const int width = std::max(0, std::min(_maxPanelWidth, area.width() - 2 * _edgeMargin));
    const int wanted = _panelHeight > 0 ? _panelHeight : heightAt(width);
    const int height = std::max(0, std::min(wanted, area.height() - 2 * _edgeMargin));
    _panel->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
  } else {
    const int width = area.width();
    // A bottom sheet takes the full width; with window height 600, share 0.5 and content asking
    // 200, the height is max(200, 300) = 300, so the sheet starts at y 300.
    const int wanted = std::max(heightAt(width), int(area.height() * _minimumHeightShare));
    const int height = std::min(wanted, area.height());
    _panel->setGeometry(0, area.height() - height, width, height);
  }
  // A panel whose own minimum outgrows the window still ends at its bottom edge: the action
  // bar at the foot of a sheet stays on screen.
  if (_panel->geometry().bottom() > area.bottom() && _placement == Placement::BottomSheet)
    _panel->move(0, area.height() - _panel->height());
}

void Overlay::_onFocusChanged(QWidget *, QWidget *now) {
  // Focus changes are ignored while the layer is hidden or when focus lands in another window.
  if (!now || !isVisible() || !_window || now->window() != _window) return;
  // Only the topmost layer pulls focus back, so layers lower down do not compete for it.
  if (topmostOf(_window) != this || isAncestorOf(now)) return;
  // Focus may not leave the topmost layer for the page underneath.
  firstFocusable(_panel)->setFocus(Qt::OtherFocusReason);
}

bool Overlay::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _window && event->type() == QEvent::Resize) {
    setGeometry(_window->rect());
    _layoutPanel();
  } else if (watched == _panel && event->type() == QEvent::LayoutRequest) {
    _layoutPanel();
  }
  // Nothing is filtered out; the watched objects still receive every event.
  return QWidget::eventFilter(watched, event);
}

void Overlay::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The scrim is the theme palette's shadow colour at half opacity.
  painter.fillRect(rect(), withOpacity(currentTheme().palette().color(QPalette::Shadow), 0.5));
}

void Overlay::mousePressEvent(QMouseEvent *event) {
  // A press that reaches the layer itself missed the panel.
  _pressOnScrim = event->button() == Qt::LeftButton;
  event->accept();
}

void Overlay::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  if (!std::exchange(_pressOnScrim, false) || event->button() != Qt::LeftButton) return;
  // A release over the panel is not a click outside it.
  if (_panel->geometry().contains(event->position().toPoint())) return;
  // A handler of the first signal may delete the layer; the second signal is sent only if it still
  // exists.
  QPointer<Overlay> self(this);
  Q_EMIT dismissRequestedBy(DismissCause::OutsideClick);
  if (self) Q_EMIT dismissRequested();
}

// Wheel events stop here, so the page under the scrim does not scroll.
void Overlay::wheelEvent(QWheelEvent *event) { event->accept(); }

void Overlay::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    QPointer<Overlay> self(this);
    Q_EMIT dismissRequestedBy(DismissCause::Escape);
    if (self) Q_EMIT dismissRequested();
    return;
  }
  // Every other key is accepted too and never reaches the window behind the layer.
  event->accept();
}

namespace {

class ClickSwallower : public QWidget {
public:
  explicit ClickSwallower(QWidget *window) : QWidget(window) {
    setObjectName(QStringLiteral("click-swallower"));
    // No background and an empty paintEvent leave the cover invisible while it takes mouse events.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    // The cover removes itself after one double-click interval.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, &QObject::deleteLater);
  }

protected:
  void paintEvent(QPaintEvent *) override {}
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

void swallowFollowingClicks(QWidget *window) {
  // A hidden or missing window gets no cover.
  if (!window || !window->isVisible()) return;
  auto *guard = new ClickSwallower(window);
  guard->show();
  // Raised so it sits above the layers in the window.
  guard->raise();
}

OverlayPanel::OverlayPanel(bool sheet, QWidget *parent) : QWidget(parent), _sheet(sheet) {
  // Clicks inside the panel stop at the panel; otherwise they would reach the layer and count as
  // presses on the scrim.
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayPanel::setRadius(int radius) {
  _radius = radius;
  update();
}

void OverlayPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  QPainterPath path;
  if (_sheet) {
    // Rounded top corners only: the lower half of the rounded shape is squared off.
    path.addRoundedRect(r.adjusted(0, 0, 0, _radius), _radius, _radius);
    QPainterPath clip;
    clip.addRect(r);
    path = path.intersected(clip);
  } else {
    path.addRoundedRect(r, _radius, _radius);
  }
  painter.fillPath(path, themeColor(ColorRole::surface));
}

} // namespace kordal

#include "moc_ui_overlay.cpp"
