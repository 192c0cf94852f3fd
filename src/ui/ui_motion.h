#pragma once
// Motion of the kit. Every animation takes its duration from motionDuration, which is zero
// when the operating system asks for animations to be switched off; a zero duration jumps
// straight to the end state. Scale and opacity are painted by the widgets themselves (or from
// a snapshot), never through nested graphics effects.

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace kordal {

// Durations of the kit, in milliseconds.
inline constexpr int kHoverTapMs = 130;
inline constexpr int kPageFadeMs = 160;

// The milliseconds, or 0 under reduced motion.
int motionDuration(int milliseconds);
// Ease-out cubic, the curve of the kit's entrances and scales.
QEasingCurve kitEaseOut();

// Scales a widget under the mouse (hoverScale) and while pressed (pressScale), animated over
// motionDuration(130) from the current scale. It only watches the target's pointer events;
// the target paints itself through scale() (see paintTransform), so its children and clicks
// work as without it.
class HoverTap : public QObject {
  Q_OBJECT
public:
  HoverTap(QWidget *target, double hoverScale = 1.02, double pressScale = 0.97);

  double hoverScale() const { return _hoverScale; }
  double pressScale() const { return _pressScale; }
  bool hovered() const { return _hovered; }
  bool pressed() const { return _pressed; }
  // The scale drawn now.
  double scale() const { return _scale; }
  // The scale the animation is heading for.
  double targetScale() const;
  // Scales the painter about the centre of rect by scale().
  void paintTransform(QPainter &painter, const QRectF &rect) const;

Q_SIGNALS:
  void scaleChanged(double scale);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void setFlags(bool hovered, bool pressed);
  void animateTo(double scale);

  QPointer<QWidget> _target;
  double _hoverScale;
  double _pressScale;
  bool _hovered = false;
  bool _pressed = false;
  double _scale = 1.0;
  QVariantAnimation *_animation = nullptr;
};

// Fades and slides one list item in when it is first shown: opacity 0 → 1 and 9 px → 0 over
// motionDuration(staggerDuration(index)), ease-out cubic. While the entrance runs the item
// is painted from a snapshot; afterwards it is itself again. Showing it again does not
// restart the entrance.
class StaggerIn : public QWidget {
  Q_OBJECT
public:
  // Takes ownership of child.
  StaggerIn(int index, QWidget *child, QWidget *parent = nullptr);

  // 170 + 30 × min(max(index, 0), 4) milliseconds, before motionDuration.
  static int staggerDuration(int index);
  // How far the item is drawn below its place at entrance progress value (0 … 1).
  static double staggerOffset(double value) { return (1.0 - value) * 9.0; }

  int index() const { return _index; }
  QWidget *child() const { return _child; }
  // Entrance progress: 0 before it starts, 1 once it has run (or at once under reduced motion).
  double value() const { return _value; }
  bool running() const { return _running; }

protected:
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void finish();

  int _index;
  QPointer<QWidget> _child;
  double _value = 0;
  bool _started = false;
  bool _running = false;
  QPixmap _snapshot;
  QVariantAnimation *_animation = nullptr;
};

// The page transition of the desktop: the incoming page fades in over the page below (which
// neither moves nor fades) over motionDuration(160), ease-out cubic; popping runs the fade
// backwards. It covers the host with the two snapshots and deletes itself at the end; the
// real pages below it are already in their final state.
class PageFade : public QWidget {
  Q_OBJECT
public:
  // below: what the host showed under the moving page; page: the moving page's snapshot
  // (grab()). reverse: the page fades out (a pop). Returns null and does nothing under
  // reduced motion or when a snapshot is empty.
  static PageFade *start(QWidget *host, const QPixmap &below, const QPixmap &page,
                         bool reverse = false, int milliseconds = kPageFadeMs);

  // The moving page's opacity at animation progress t (0 … 1).
  static double pageOpacity(double t, bool reverse);

Q_SIGNALS:
  void finished();

protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  PageFade(QWidget *host, const QPixmap &below, const QPixmap &page, bool reverse);

  QPixmap _below;
  QPixmap _page;
  bool _reverse;
  double _t = 0;
};

} // namespace kordal
