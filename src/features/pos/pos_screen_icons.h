#pragma once
// The till's own line icons, drawn like the kit's on a 24-unit grid (KitIcon has the shared
// ones).

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace kordal {

enum class PosIcon {
  restaurant,
  tune,
  searchOff,
  cloudDownload,
  offlinePin,
  dropDown,
  chevronLeft,
  shoppingBag,
  bicycle,
  linkOff,
  save,
  addCircle,
  addCircleFilled,
  block,
};

void paintPosIcon(QPainter &painter, PosIcon icon, const QRectF &rect, const QColor &color);
QIcon posIcon(PosIcon icon, const QColor &color);
// Follows the theme in force each time it is drawn.
QIcon posIcon(PosIcon icon, ColorRole role);

} // namespace kordal
