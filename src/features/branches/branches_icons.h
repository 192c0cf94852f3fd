#pragma once
// Line icons of the branch pages that the kit does not draw (KitIcon has the shared ones and
// the building), in
// a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class BranchesIcon {
  star,
  starOutline,
  power,
  phone,
  person,
  clock,
  layers,
};

QIcon branchesIcon(BranchesIcon icon, ColorRole role);
QIcon branchesIcon(BranchesIcon icon, const QColor &color);

} // namespace kordal
