#pragma once
// An in-window modal layer: it covers its window with a scrim and holds one panel, placed as a
// centred dialog or as a bottom sheet. A press on the scrim or Escape asks for dismissal; keyboard
// focus stays inside the topmost layer of the window. Dialogs, sheets and confirmations of the kit
// are built on it, so no nested event loop is ever run.

#include <QPointer>
#include <QWidget>

namespace kordal {

class OverlayPanel;

class Overlay : public QWidget {
  Q_OBJECT
public:
  enum class Placement { Dialog, BottomSheet };

  // Covers context's window. Call open() once the panel holds its content.
  explicit Overlay(QWidget *context, Placement placement = Placement::Dialog);
  ~Overlay() override;

  OverlayPanel *panel() const { return _panel; }
  Placement placement() const { return _placement; }

  // Dialog placement: the panel is at most this wide, and keeps this distance from the window's
  // edges.
  void setMaximumPanelWidth(int width);
  void setEdgeMargin(int margin);
  // Dialog placement: the panel takes this height (within the edge margins) instead of its
  // content's; 0 goes back to the content's height.
  void setPanelHeight(int height);
  // Bottom sheet: the panel is at least this share of the window's height (never taller than
  // the window), however little its content asks for.
  void setMinimumHeightShare(double share);

  // Shows the layer above everything else of the window and moves focus into the panel (to
  // focus when given and inside it).
  void open(QWidget *focus = nullptr);
  // Hides the layer without deleting it.
  void hideLayer();

  // The topmost visible layer of a window; null when none.
  static Overlay *topmostOf(const QWidget *window);

  enum class DismissCause { OutsideClick, Escape };

Q_SIGNALS:
  // A press on the scrim, or Escape.
  void dismissRequested();
  // The same request with its cause, emitted just before dismissRequested(). A layer whose
  // content decides by the cause listens to this one only.
  void dismissRequestedBy(kordal::Overlay::DismissCause cause);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void _layoutPanel();
  void _onFocusChanged(QWidget *old, QWidget *now);

  QPointer<QWidget> _window;
  OverlayPanel *_panel = nullptr;
  Placement _placement;
  int _maxPanelWidth = 640;
  int _edgeMargin = 24;
  int _panelHeight = 0;
  double _minimumHeightShare = 0;
  bool _pressOnScrim = false;
  quint64 _order = 0;
};

// Covers the window for the double-click interval and takes every mouse press in it: the
// second press of a double click on the button that closed a layer never lands on the page
// underneath.
void swallowFollowingClicks(QWidget *window);

// The surface of a layer: rounded corners (all four for a dialog, the top two for a sheet).
class OverlayPanel : public QWidget {
  Q_OBJECT
public:
  OverlayPanel(bool sheet, QWidget *parent);
  void setRadius(int radius);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _sheet;
  int _radius = 20;
};

} // namespace kordal
