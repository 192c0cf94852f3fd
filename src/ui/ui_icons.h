#pragma once
// The kit's line icons, drawn as vectors in any colour and size (24-unit design grid).
// Add an icon by adding its name here and its drawing in ui_icons.cpp.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

#include "ui/ui_theme.h"

class QPainter;
class QPainterPath;
class QRectF;

namespace kordal {

enum class KitIcon {
  add,
  arrowBack,
  check,
  chevronRight,
  close,
  errorOutline,
  infoOutline,
  lock,
  refresh,
  search,
  warningAmber,
  trendingUp,
  receipt,
  people,
  payments,
  inventory,
  storefront,
  // Row actions and tool bars of list pages.
  eye,
  pencil,
  bin,
  download,
  printer,
  wifiOff,
  dateRange,
  remove,
  imageOutline,
  // Shared by the till, the orders pages and the shell.
  receiptLong,
  label,
  kitchen,
  cloudUpload,
  sync,
  // Window and text controls of the shell and the display boards.
  fullscreen,
  fullscreenExit,
  textSize,
  // Page icons of the back office.
  building,
  // Scheduled discounts: the page icon, the on/off switch and time fields.
  percent,
  power,
  clock,
  // Settings pages and their fields.
  settings,
  web,
  globe,
  giftCard,
  restaurantMenu,
  wallet,
  swapHoriz,
  verifiedUser,
  key,
  campaign,
  tune,
  save,
  hourglass,
  star,
  // Support tickets and their thread.
  supportAgent,
  send,
  attach,
  addPhoto,
  checkCircle,
  forum,
  imageNotSupported,
  // Copy rows of the branding playbook.
  contentCopy,
  // Choosing a file to open.
  folder,
};

// Draws the icon into rect (square; the drawing is centred) in the colour.
void paintKitIcon(QPainter &painter, KitIcon icon, const QRectF &rect, const QColor &color);
// The icon at size × size logical pixels for the device pixel ratio.
QPixmap kitIconPixmap(KitIcon icon, const QColor &color, int size, qreal devicePixelRatio = 1.0);
// A QIcon of the drawing, in the colour (normal) and at 38 % (disabled).
QIcon kitIcon(KitIcon icon, const QColor &color);
// The same in a colour role of the theme in force, read each time the icon is drawn, so a
// button's icon follows a change of theme.
QIcon kitIcon(KitIcon icon, ColorRole role);

// Runs draw with the painter set to a 24-unit grid over rect's centred square, antialiased;
// the painter's state is restored afterwards. Every icon set draws through it.
void paintOnIconGrid(QPainter &painter, const QRectF &rect,
                     const std::function<void(QPainter &)> &draw);
// The stroke of the line icons: a 2-unit round pen in the colour, no fill.
void setIconStroke(QPainter &painter, const QColor &color);
// The outline of receiptLong on the 24-unit grid, for the sets that fill it.
QPainterPath receiptLongOutline();

// Draws one drawing into rect in the colour; the icon sets of screens use it to make QIcons.
using IconPainter = std::function<void(QPainter &, const QRectF &, const QColor &)>;
// A QIcon drawn at every size it is asked for, in the colour (at 38 % when disabled).
QIcon paintedIcon(IconPainter paint, const QColor &color);
// The same in a colour role of the theme in force, read each time the icon is drawn.
QIcon paintedIcon(IconPainter paint, ColorRole role);

} // namespace kordal
