#pragma once
// The shell's page switch: the page area fades in (ease-out cubic) while it slides up from
// 1.2 % of its height below its place, over motionDuration(220). The first show and a switch
// to the page already shown run nothing; under reduced motion the new page shows at once.
// While it runs, a snapshot of the new page is painted over the area.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace kordal {

inline constexpr int kPageFadeThroughMs = 220;

class PageFadeThrough : public QWidget {
  Q_OBJECT
public:
  // Takes ownership of child, which fills the area.
  explicit PageFadeThrough(QWidget *child, QWidget *parent = nullptr);

  // Records the index shown now; runs the transition when it differs from the last one.
  void setPageIndex(int index);
  int pageIndex() const { return _index; }
  QWidget *child() const { return _child; }

  // The controller's value: 1.0 at rest.
  double value() const { return _value; }
  bool running() const;
  // The opacity and the downward offset (fraction of the height) at controller value t.
  static double fadeAt(double t);
  static double slideAt(double t) { return 0.012 * (1.0 - fadeAt(t)); }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  class Cover;

  QPointer<QWidget> _child;
  Cover *_cover = nullptr;
  QVariantAnimation *_controller = nullptr;
  int _index = -1;
  double _value = 1.0;
};

} // namespace kordal
