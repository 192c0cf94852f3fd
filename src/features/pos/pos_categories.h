#pragma once
// The till's category strip: an optional leading control (the kitchen filter), then a
// sideways list of chips ("All" and one per category) with an arrow at each end while there is
// more than a pixel to scroll that way. A vertical wheel turn over the list scrolls it
// sideways when it can move; otherwise the turn goes on to the page.

#include "core/json.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QVariantAnimation;

namespace kordal {

class AppState;

namespace detail {

// The chip list: takes vertical wheel turns as sideways scrolling when it can move.
class CategoryScroller : public QScrollArea {
  Q_OBJECT
public:
  explicit CategoryScroller(QWidget *parent = nullptr);

protected:
  void wheelEvent(QWheelEvent *event) override;
};

// The gradient behind an edge arrow; lets the pointer through.
class EdgeFade : public QWidget {
  Q_OBJECT
public:
  EdgeFade(bool forward, QWidget *parent);
  void setOpacity(double opacity);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _forward;
  double _opacity = 1;
};

// The round arrow at one end of the strip.
class ScrollEdge : public QAbstractButton {
  Q_OBJECT
public:
  ScrollEdge(const QString &key, bool forward, QWidget *parent);
  bool forward() const { return _forward; }
  EdgeFade *fade() const { return _fade; }
  // Fades in or out over 160 ms (at once under reduced motion).
  void setPresent(bool present);
  bool present() const { return _present; }
  double opacity() const { return _opacity; }
  QSize sizeHint() const override { return {32, 32}; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _apply(double opacity);

  bool _forward;
  bool _present = false;
  double _opacity = 0;
  EdgeFade *_fade;
  QVariantAnimation *_animation;
};

struct CategoryChip {
  std::optional<qint64> id; // none for "All"
  QString label;
  bool operator==(const CategoryChip &) const = default;
};

class Categories : public QWidget {
  Q_OBJECT
public:
  Categories(AppState &appState, QWidget *parent = nullptr);

  // The chips of the POS menu's categories, kept to the visible ids when given (menu order).
  static std::vector<CategoryChip> chipsFor(const AppState &appState, const Json &posMenu,
                                            const std::optional<QSet<qint64>> &visibleIds);

  // Updates the chips in place; the scroll offset is kept (clamped by the list).
  void setChips(std::vector<CategoryChip> chips);
  void setSelected(std::optional<qint64> id);
  void setOnSelect(std::function<void(std::optional<qint64>)> onSelect) {
    _onSelect = std::move(onSelect);
  }
  // Puts the control first (taking ownership; an earlier one is deleted).
  void setLeading(QWidget *leading);
  // Shows or hides the leading control and its divider.
  void setLeadingVisible(bool visible);
  QWidget *leading() const { return _leading; }

  CategoryScroller *list() const { return _scroller; }
  ScrollEdge *backEdge() const { return _back; }
  ScrollEdge *forwardEdge() const { return _forward; }
  bool canScrollBack() const { return _canBack; }
  bool canScrollForward() const { return _canForward; }
  // The chip buttons, "All" first.
  QList<QPushButton *> chipButtons() const { return _chipButtons; }
  // Scrolls by 0.7 of the visible width (d = +1 forward, -1 back), clamped; animated over
  // 280 ms, or a jump under reduced motion.
  void scrollByPage(int direction);

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void _onMetrics();
  void _placeEdges();
  void _restyle();
  void _retext();

  AppState &_appState;
  std::function<void(std::optional<qint64>)> _onSelect;
  std::vector<CategoryChip> _chips;
  std::optional<qint64> _selected;
  QHBoxLayout *_row = nullptr;
  QWidget *_leading = nullptr;
  QWidget *_leadingHost = nullptr;
  QHBoxLayout *_leadingLayout = nullptr;
  QWidget *_divider = nullptr;
  QWidget *_area = nullptr;
  CategoryScroller *_scroller = nullptr;
  QWidget *_chipRow = nullptr;
  QHBoxLayout *_chipLayout = nullptr;
  QList<QPushButton *> _chipButtons;
  ScrollEdge *_back = nullptr;
  ScrollEdge *_forward = nullptr;
  bool _canBack = false;
  bool _canForward = false;
  QVariantAnimation *_scrollAnimation = nullptr;
};

} // namespace detail
} // namespace kordal
