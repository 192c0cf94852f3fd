/*
 * A fixed one-pixel line that expands along its orientation and fills itself with the theme's
 * divider colour on every paint.
 */
#include "ui/ui_divider.h"

#include "ui/ui_theme.h"

#include <QPainter>

namespace kordal {

Divider::Divider(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), _orientation(orientation) {
  if (orientation == Qt::Horizontal) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
}

void Divider::paintEvent(QPaintEvent *) {
  QPainter(this).fillRect(rect(), themeColor(ColorRole::divider));
}

} // namespace kordal

#include "moc_ui_divider.cpp"
