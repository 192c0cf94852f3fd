/*
 * Wraps one page widget and plays a fade-and-slide transition when the shown page index changes.
 * setPageIndex grabs a snapshot of the child, lays the Cover over the whole area and starts a
 * QVariantAnimation that drives _value from 0 to 1. Each value change repaints the Cover, which
 * reads value() and turns it into an opacity with fadeAt and a downward offset with slideAt. When
 * the animation finishes, _value goes back to 1, the Cover hides and its snapshot is released.
 */
#include "shell/shell_page_fade.h"

#include "ui/ui_motion.h"
#include "ui/ui_theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kordal {

// Paints the page background, then the new page's snapshot at the fade and slide of the value.
class PageFadeThrough::Cover : public QWidget {
public:
  explicit Cover(PageFadeThrough *owner) : QWidget(owner), _owner(owner) {
    // Mouse events pass through to the live child, so clicks during the transition reach the real
    // page.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  QPixmap snapshot;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    // Fills the page background first, so the live child under the cover is hidden and the fading
    // snapshot shows over plain background.
    p.fillRect(rect(), themeColor(ColorRole::pageBackground));
    const double t = _owner->value();
    p.setOpacity(PageFadeThrough::fadeAt(t));
    // The offset shrinks as the fade grows. With a 500 px height at t = 0, the offset is 0.012 ×
    // (1 − fadeAt(0)) × 500, which is 6 px down; at t = 1 it is 0.
    p.drawPixmap(QPointF(0, PageFadeThrough::slideAt(t) * height()), snapshot);
  }

private:
  PageFadeThrough *_owner;
};

PageFadeThrough::PageFadeThrough(QWidget *child, QWidget *parent) : QWidget(parent), _child(child) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  _cover = new Cover(this);
}

double PageFadeThrough::fadeAt(double t) {
  // The clamp keeps the easing input in [0, 1], so a value outside the controller's range still
  // maps to a valid opacity.
  return kitEaseOut().valueForProgress(std::clamp(t, 0.0, 1.0));
}

bool PageFadeThrough::running() const {
  // The controller is null until the first real transition, and that reads as not running.
  return _controller && _controller->state() == QAbstractAnimation::Running;
}

void PageFadeThrough::setPageIndex(int index) {
  // The new index is recorded before any early return, so skipped switches still update
  // pageIndex(). The first call (previous −1) and a repeat of the same index run nothing.
  const int previous = std::exchange(_index, index);
  if (previous < 0 || previous == index) return;
  const int ms = motionDuration(kPageFadeThroughMs);
  // Any transition already running stops before the new one is decided.
  if (_controller) _controller->stop();
  // Under zero duration, while hidden, or when the QPointer child has been destroyed, the cover
  // jumps straight to rest.
  if (ms <= 0 || !isVisible() || !_child) {
    _value = 1.0;
    _cover->hide();
    return;
  }
  // Created lazily on the first real switch, so the two connections below are made only once.
  if (!_controller) {
    _controller = new QVariantAnimation(this);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
      _value = v.toDouble();
      _cover->update();
    });
    connect(_controller, &QVariantAnimation::finished, this, [this] {
      _value = 1.0;
      _cover->hide();
      _cover->snapshot = QPixmap();
    });
  }
  _controller->setDuration(ms);
  // The child is sized to the area before the grab, so the snapshot matches the area even if the
  // layout has not run yet.
  _child->setGeometry(rect());
  _cover->snapshot = _child->grab();
  // Reset before showing, so the first paint of the cover draws the start of the transition.
  _value = 0.0;
  _cover->setGeometry(rect());
  // Raised above the child, which the layout added first.
  _cover->raise();
  _cover->show();
  _controller->start();
}

void PageFadeThrough::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Keeps the cover over the whole area on resize; the snapshot is not grabbed again.
  _cover->setGeometry(rect());
}

} // namespace kordal

#include "moc_shell_page_fade.cpp"
