/*
 * Paints a fixed-size five-star row for a rating. `starPath` builds a ten-point star polygon in a
 * square box. `paintEvent` fills the first `feedbackStarCount` stars in the primary colour and
 * outlines the rest in a translucent secondary-text grey. The constructor fixes the widget to its
 * size hint.
 */
#include "features/feedback/feedback_stars.h"

#include "features/feedback/model/feedback_model.h"
#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kordal {

namespace {

// Pixels between neighbouring stars.
constexpr int kStarGap = 2;

// Starts at the top (-π/2) and steps 36° ten times. Even points use the outer radius, half the box
// width; odd points use 45% of it. Only the width is read, so the box is treated as square.
QPainterPath starPath(const QRectF &box) {
  QPainterPath path;
  const QPointF centre = box.center();
  const double outer = box.width() / 2.0;
  const double inner = outer * 0.45;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
    if (i == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  path.closeSubpath();
  return path;
}

} // namespace

FeedbackStars::FeedbackStars(double rating, int size, QWidget *parent)
    : QWidget(parent), _rating(rating), _size(size) {
  setObjectName(QStringLiteral("feedback-stars"));
  setAccessibleName(feedbackRatingText(rating));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Fixed once here: with size 16 the widget is 5·16 + 4·2 = 88 by 16 px.
  setFixedSize(sizeHint());
}

int FeedbackStars::filled() const { return feedbackStarCount(_rating); }

QSize FeedbackStars::sizeHint() const { return QSize(5 * _size + 4 * kStarGap, _size); }

void FeedbackStars::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int n = filled();
  QColor grey = themeColor(ColorRole::secondaryText);
  // Unfilled outlines use the secondary-text colour at 45% opacity.
  grey.setAlphaF(0.45);
  for (int i = 1; i <= 5; ++i) {
    // Star i moves right by size + gap per step, inset half a pixel and shrunk by one, so the 1.2
    // px antialiased outline stays inside. With size 16, star 2's box starts at x 18.5 and is 15
    // wide.
    const QRectF box((i - 1) * (_size + kStarGap) + 0.5, 0.5, _size - 1.0, _size - 1.0);
    const QPainterPath star = starPath(box);
    if (i <= n) {
      painter.fillPath(star, themeColor(ColorRole::primary));
    } else {
      painter.setPen(QPen(grey, 1.2));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(star);
    }
  }
}

} // namespace kordal

#include "moc_feedback_stars.cpp"
