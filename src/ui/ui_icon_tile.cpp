/*
 * Builds the primary-tinted icon square for records and pins it to side by side pixels so that
 * layouts never stretch it.
 */
#include "ui/ui_icon_tile.h"

#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

namespace kordal {

QWidget *primaryIconTile(KitIcon icon, int side, QWidget *parent) {
  auto *tile = new IconSquare(
      icon, [] { return themeColor(ColorRole::primary); }, side, Radius::md, 0.12, side / 2,
      parent);
  tile->setFixedSize(side, side);
  return tile;
}

} // namespace kordal
