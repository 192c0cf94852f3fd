#pragma once
// The tile that marks a record in list cells and cards: a fixed rounded square tinted with the
// primary colour, holding the icon at half its side.

#include "ui/ui_icons.h"

class QWidget;

namespace kordal {

QWidget *primaryIconTile(KitIcon icon, int side, QWidget *parent = nullptr);

} // namespace kordal
