#pragma once
// Line icons of the display boards that the kit does not draw, in a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class BoardIcon {
  fire,
  bellRing,
  bellOff,
  pause,
  play,
  clock,
  cloudOff,
  roomService,
};

QIcon boardIcon(BoardIcon icon, ColorRole role);
QIcon boardIcon(BoardIcon icon, const QColor &color);

} // namespace kordal
