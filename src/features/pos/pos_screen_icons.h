#pragma once
// The till's own line icons, drawn like the kit's on a 24-unit grid.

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
  cloudUpload,
  offlinePin,
  sync,
  print,
  kitchen,
  dropDown,
  chevronLeft,
  chevronRight,
  shoppingBag,
  bicycle,
  linkOff,
  receipt,
  label,
  save,
  add,
  remove,
  addCircle,
  addCircleFilled,
  check,
  search,
  refresh,
  block,
};

void paintPosIcon(QPainter &painter, PosIcon icon, const QRectF &rect, const QColor &color);
QIcon posIcon(PosIcon icon, const QColor &color);
// Follows the theme in force each time it is drawn.
QIcon posIcon(PosIcon icon, ColorRole role);

} // namespace kordal
