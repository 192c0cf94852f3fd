#pragma once
// Loading placeholders: grey blocks in the shape of the coming content with a light band
// sweeping across them left to right every 1400 ms (the shimmer). Blocks under one
// SkeletonTheme follow its one controller, so their bands move together; a block without a
// theme runs its own. Under reduced motion blocks are plain and make no controller.

#include "app_state/app_state.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <QVariantAnimation>

namespace kordal {

enum class SkeletonShape { rectangle, circle };

inline constexpr int kShimmerMs = 1400;

// Block and band colours of a theme.
QColor skeletonBaseColor(ThemeMode mode);
QColor skeletonHighlightColor(ThemeMode mode);
// How far the gradient is moved along x at controller value t for a block width.
inline double skeletonShift(double width, double t) { return width * (2.0 * t - 1.0); }

// Owns the shimmer that the blocks under it follow. The controller is made with the theme,
// runs while the theme is shown (also under reduced motion, unfollowed) and goes with it.
class SkeletonTheme : public QWidget {
  Q_OBJECT
public:
  // Takes ownership of child (optional): it fills the theme.
  explicit SkeletonTheme(QWidget *child = nullptr, QWidget *parent = nullptr);

  QVariantAnimation *controller() const { return _controller; }
  // The nearest theme above w (w itself included); null when none.
  static SkeletonTheme *of(const QWidget *w);

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  QVariantAnimation *_controller;
};

// One placeholder block: width (none: as wide as its place allows) × height, with corner
// radius for a rectangle; a circle ignores the radius.
class Skeleton : public QWidget {
  Q_OBJECT
public:
  Skeleton(std::optional<double> width, double height, double radius = 8,
           SkeletonShape shape = SkeletonShape::rectangle, QWidget *parent = nullptr);

  std::optional<double> blockWidth() const { return _width; }
  double blockHeight() const { return _height; }
  double radius() const { return _radius; }
  SkeletonShape shape() const { return _shape; }
  // The controller the block follows (its theme's or its own); null when plain.
  QVariantAnimation *followedController() const { return _followed; }
  bool ownsController() const { return _own != nullptr; }
  // The shimmer value now (0 … 1); 0 when plain.
  double phase() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void follow();

  std::optional<double> _width;
  double _height;
  double _radius;
  SkeletonShape _shape;
  QPointer<QVariantAnimation> _followed;
  QVariantAnimation *_own = nullptr;
  QMetaObject::Connection _tick;
};

// Placeholder rows that take only their own height: per row, 10 px above and below, an
// optional 40 × 40 leading square, a full-width line (13) over a 140 × 11 line, and a 56 × 13
// block at the end.
class SkeletonList : public SkeletonTheme {
  Q_OBJECT
public:
  explicit SkeletonList(int count = 3, QMargins padding = {}, bool leading = false,
                        QWidget *parent = nullptr);
  int count() const { return _count; }

private:
  int _count;
};

// A grid of count tiles, columns per row, each tileHeight high with radius 18 and as wide as
// its column; spacing between tiles both ways, padding around.
class SkeletonGrid : public SkeletonTheme {
  Q_OBJECT
public:
  SkeletonGrid(int columns, int count, double tileHeight, double spacing = 10,
               QMargins padding = {}, QWidget *parent = nullptr);
  int columns() const { return _columns; }
  int count() const { return _count; }

private:
  int _columns;
  int _count;
};

} // namespace kordal
