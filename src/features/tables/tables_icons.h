#pragma once
// Line icons of the tables page that the kit does not draw, in a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class TablesIcon {
  grid,
  list,
  moreVertical,
  dot,
  qrCode,
  copy,
};

QIcon tablesIcon(TablesIcon icon, ColorRole role);
QIcon tablesIcon(TablesIcon icon, const QColor &color);

} // namespace kordal
