#pragma once
// The shell's own line icons (page icons with their filled twins, bar buttons, sync states),
// drawn like the kit's on a 24-unit grid (KitIcon has the shared ones; receiptLong is here
// as a page icon beside its filled twin and is the kit's drawing).

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace kordal {

enum class ShellIcon {
  dashboard,
  dashboardFilled,
  receiptLong,
  receiptLongFilled,
  pointOfSale,
  pointOfSaleFilled,
  bell,
  bellFilled,
  apps,
  appsFilled,
  translate,
  lightMode,
  darkMode,
  textSize,
  moreVert,
  fullscreen,
  fullscreenExit,
  store,
  cloudDone,
  cloudOff,
  menu,
  menuOpen,
  logout,
  minimize,
  power,
  checkCircle,
  circle,
};

void paintShellIcon(QPainter &painter, ShellIcon icon, const QRectF &rect, const QColor &color);
QPixmap shellIconPixmap(ShellIcon icon, const QColor &color, int size,
                        qreal devicePixelRatio = 1.0);
QIcon shellIcon(ShellIcon icon, const QColor &color);
// Follows the theme in force each time it is drawn.
QIcon shellIcon(ShellIcon icon, ColorRole role);

} // namespace kordal
