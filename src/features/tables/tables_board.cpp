/*
 * Builds the board view of the tables screen: a status legend, then for each floor group a header
 * row and a grid of tiles, or a skeleton grid during a first load, or an empty state. Each tile is
 * a TableBoardTile that paints its whole face itself from a Face struct filled in from the table
 * row: status colour, title, optional name line, seats and minimum charge, status pill and lock
 * icon. With edit permission, clicking a tile opens the table form, and a corner button pops up a
 * menu for setting the status, opening the QR dialog or editing. Every callback holds a QPointer
 * to the screen and does nothing once the screen is gone.
 */
#include "features/tables/tables_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "features/orders/model/orders_model.h"
#include "features/tables/table_form_sheet.h"
#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"
#include "features/tables/tables_columns.h"
#include "features/tables/tables_icons.h"
#include "features/tables/tables_screen_parts.h"
#include "features/tables/tables_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_step_grid.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// Spacing in pixels between tiles, shared by the loading skeleton and the floor grids so both lay
// out alike.
constexpr int kTileGap = 12;

// The icon is rendered once into a pixmap of side by side pixels and shown as a plain label.
QLabel *tablesIconLabel(const QIcon &icon, int side, QWidget *parent = nullptr) {
  auto *label = new QLabel(parent);
  label->setPixmap(icon.pixmap(QSize(side, side)));
  return label;
}

// A status's dot in that status's colour for the current theme. The legend uses it at 10 px and
// the tile menu entries at 12 px.
QPixmap statusDot(const QString &status, int side) {
  return tablesIcon(TablesIcon::dot, tableStatusColor(status, currentTheme()))
      .pixmap(QSize(side, side));
}

} // namespace

namespace detail {

namespace {

// Inner padding of a tile on every side.
constexpr int kTilePad = 12;
// Height of each text row on a tile. The paint code advances y by this much per row.
constexpr int kTileLine = 20;

QFont tileFont(double pixels, int weight) { return kitFont(pixels, weight); }

} // namespace

TableBoardTile::TableBoardTile(Face face, QWidget *parent)
    : QWidget(parent), _face(std::move(face)) {
  // Tiles of one row share its height, with or without the name line.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  setMinimumWidth(96);
}

// The height counts padding top and bottom, one row each for title, seats and pill, one more for
// the optional name, plus 6 px. With a name: 24 + 4·20 + 6 = 110; without one: 24 + 3·20 + 6 = 90.
QSize TableBoardTile::sizeHint() const {
  const int lines = _face.name.isEmpty() ? 3 : 4;
  return {140, kTilePad * 2 + lines * kTileLine + 6};
}

// A 16 px square at the right end of the pill row, empty when the table is not locked. Painting
// and the tooltip hit test both use it, so they always agree. For height 90 it sits at y = 90 − 12
// − 20 + 2 = 60.
QRect TableBoardTile::lockRect() const {
  if (!_face.locked) return {};
  return {width() - kTilePad - 16, height() - kTilePad - kTileLine + 2, 16, 16};
}

// The tile answers tooltip events itself: the lock tip shows only while the pointer is over the
// lock square. Anywhere else any tip is hidden. The event is always consumed, so no generic widget
// tooltip appears.
bool TableBoardTile::event(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    if (_face.locked && lockRect().contains(help->pos()))
      QToolTip::showText(help->globalPos(), _face.lockTip, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void TableBoardTile::mouseReleaseEvent(QMouseEvent *event) {
  // A release that ends outside the tile does not click, so dragging off the tile cancels. The
  // base handler still runs either way.
  if (onClick && event->button() == Qt::LeftButton && rect().contains(event->pos())) onClick();
  QWidget::mouseReleaseEvent(event);
}

// Draws top-down, with y moving one row at a time. A dimmed tile (inactive branch) paints
// everything at 60% opacity.
void TableBoardTile::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (_face.dimmed) p.setOpacity(0.6);
  const QColor color = tableStatusColor(_face.statusCode, currentTheme());
  QPainterPath path;
  // The rect is inset by 0.75 px, half the 1.5 px border pen, so the stroke stays inside the
  // widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), Radius::lg, Radius::lg);
  QColor fill = color;
  fill.setAlphaF(0.08);
  // The opaque surface goes down first, then the status colour at 8% alpha over it. The tint
  // therefore looks the same whatever lies behind the tile.
  p.fillPath(path, themeColor(ColorRole::surface));
  p.fillPath(path, fill);
  p.setPen(QPen(color, 1.5));
  p.drawPath(path);

  const int right = width() - kTilePad - 24; // room for the menu button
  int y = kTilePad;
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The 8 px status dot is centred vertically in the title row.
  p.drawEllipse(QRectF(kTilePad, y + kTileLine / 2.0 - 4, 8, 8));
  int x = kTilePad + 14;
  int titleRight = right;
  // A vip tile gives 18 px of title width to a star, drawn just right of where the title now ends.
  if (_face.premium) {
    titleRight -= 18;
    branchesIcon(BranchesIcon::star, ColorRole::primary)
        .paint(&p, QRect(titleRight + 2, y + 3, 14, 14));
  }
  const QFont title = tileFont(15, 700);
  p.setFont(title);
  p.setPen(themeColor(ColorRole::onSurface));
  // The title is elided to the width left, so a long number or name never runs under the star or
  // the menu button.
  p.drawText(QRect(x, y, titleRight - x, kTileLine), Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(title).elidedText(_face.title, Qt::ElideRight, titleRight - x));
  y += kTileLine;
  const QFont small = tileFont(12, 400);
  const QFontMetrics smallMetrics(small);
  const int inner = width() - 2 * kTilePad;
  p.setFont(small);
  if (!_face.name.isEmpty()) {
    p.setPen(themeColor(ColorRole::secondaryText));
    p.drawText(QRect(kTilePad, y, inner, kTileLine), Qt::AlignVCenter | Qt::AlignLeft,
               smallMetrics.elidedText(_face.name, Qt::ElideRight, inner));
    y += kTileLine;
  }
  kitIcon(KitIcon::people, color).paint(&p, QRect(kTilePad, y + 3, 14, 14));
  p.setPen(themeColor(ColorRole::onSurface));
  // The charge is right aligned on the seats row. The seats text is narrowed by the charge width
  // plus 4 px, so the two never overlap. With no charge, seats get the full inner width less the
  // icon.
  const int chargeWidth = _face.charge.isEmpty() ? 0 : smallMetrics.horizontalAdvance(_face.charge);
  p.drawText(QRect(kTilePad + 18, y, inner - 18 - chargeWidth - 4, kTileLine),
             Qt::AlignVCenter | Qt::AlignLeft, _face.seats);
  if (!_face.charge.isEmpty())
    p.drawText(QRect(kTilePad, y, inner, kTileLine), Qt::AlignVCenter | Qt::AlignRight,
               _face.charge);
  y += kTileLine + 4;

  const QFont badge = tileFont(11, 600);
  const QFontMetrics badgeMetrics(badge);
  // When locked, the pill keeps 20 px clear at the right for the lock. The label is elided to 16
  // px less than that room, leaving 8 px padding on each side, and the pill width is capped at the
  // room. Example: inner 116, locked, gives a room of 96 and a label of at most 80 px.
  const int badgeRoom = inner - (_face.locked ? 20 : 0);
  const QString label = badgeMetrics.elidedText(_face.status, Qt::ElideRight, badgeRoom - 16);
  const QRectF pill(kTilePad, y, std::min(badgeMetrics.horizontalAdvance(label) + 16, badgeRoom),
                    kTileLine - 2);
  const QColor tone = toneColor(tableStatusTone(_face.statusCode));
  QColor pillFill = tone;
  pillFill.setAlphaF(0.14);
  p.setPen(Qt::NoPen);
  p.setBrush(pillFill);
  p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  p.setFont(badge);
  p.setPen(tone);
  p.drawText(pill, Qt::AlignCenter, label);
  if (_face.locked) kitIcon(KitIcon::lock, ColorRole::secondaryText).paint(&p, lockRect());
}

} // namespace detail

// Builds the row above one floor's tiles: the floor name, or the unassigned text when the group
// has no floor id or the id matches no loaded floor. The floor's branch is added when more than
// one branch is loaded, then the tile count, then an add button.
QWidget *TablesScreen::_floorHeader(const TableFloorGroup &group) {
  QPointer<TablesScreen> self(this);
  auto *header = new QWidget;
  // The object name carries the floor id, or "none" for the unassigned group.
  header->setObjectName(QStringLiteral("tables-floor-group-") +
                        (group.floorId ? QString::number(*group.floorId) : QStringLiteral("none")));
  auto *line = new QHBoxLayout(header);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::sm);
  std::optional<Json> floor;
  // A linear scan in which the last row with a matching id wins.
  if (group.floorId)
    for (const Json &row : _floors)
      if (displayId(row) == *group.floorId) floor = row;
  KitLabel *name =
      tablesLine(floor ? floorName(*floor) : _state.bilingual(TablesText::unassignedFloor),
                 TextRole::body, ColorRole::onSurface, header);
  setKitFont(name, TextSize::bodyMedium, 700);
  name->setObjectName(QStringLiteral("tables-floor-group-name"));
  line->addWidget(name);
  if (floor && _branches.size() > 1) {
    line->addWidget(
        tablesIconLabel(kitIcon(KitIcon::building, ColorRole::secondaryText), 14, header));
    const auto branch = branchIdOf(*floor);
    const QMap<qint64, QString> names = namesById(_branches);
    KitLabel *branchLabel =
        tablesLine(branch && names.contains(*branch) ? names.value(*branch)
                                                     : _state.bilingual(FloorsText::unassigned),
                   TextRole::caption, ColorRole::secondaryText, header);
    branchLabel->setObjectName(QStringLiteral("tables-floor-group-branch"));
    line->addWidget(branchLabel);
  }
  KitLabel *count = tablesLine(QStringLiteral("(") + QString::number(group.tables.size()) + u')',
                               TextRole::body, ColorRole::secondaryText, header);
  count->setObjectName(QStringLiteral("tables-floor-group-count"));
  line->addWidget(count);
  line->addStretch(1);
  // The add button needs both create permission and a known floor row. The new table is prefilled
  // with that floor and, when the floor has one, its branch.
  if (floor && _can("tables.create")) {
    const auto branch = branchIdOf(*floor);
    const std::optional<QString> prefillBranch =
        branch ? std::optional<QString>(QString::number(*branch)) : std::nullopt;
    const QString floorId = QString::number(*group.floorId);
    auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                                _state.bilingual(TablesText::addTable), header);
    add->setObjectName(QStringLiteral("table-create-on-floor-") + floorId);
    setButtonKind(add, ButtonKind::text);
    connect(add, &QPushButton::clicked, this, [self, prefillBranch, floorId] {
      if (self) self->addTable(prefillBranch, floorId);
    });
    line->addWidget(add);
  }
  return header;
}

// Builds a fresh menu each time; without edit permission it comes back empty. The caller sets
// delete-on-close and pops it up.
QMenu *TablesScreen::_tileMenu(const Json &row) {
  QPointer<TablesScreen> self(this);
  auto *menu = new QMenu;
  menu->setObjectName(QStringLiteral("table-tile-menu"));
  if (_can("tables.edit")) {
    QAction *heading = menu->addAction(_state.bilingual(TablesText::setStatus));
    heading->setObjectName(QStringLiteral("table-menu-heading"));
    // The heading is a disabled action, so it reads as a title and cannot be picked.
    heading->setEnabled(false);
    const QString current = tableStatus(row);
    // One write check against the row's PUT path. If it reports a block, every status entry is
    // disabled.
    const bool blocked = tablesWriteBlock(QStringLiteral("PUT"), tableRowPath(row)).has_value();
    for (const QString &code : tables::tableStatuses()) {
      QAction *entry = menu->addAction(QIcon(statusDot(code, 12)), tableStatusLabel(_state, code));
      entry->setObjectName(QStringLiteral("table-menu-status-") + code);
      // The current status is also disabled, so choosing an entry always asks for a real change.
      entry->setEnabled(code != current && !blocked);
      connect(entry, &QAction::triggered, this, [self, row, code] {
        if (self) fireAndForget(self->_setStatus(row, code), QStringLiteral("Table status"));
      });
    }
    menu->addSeparator();
    QAction *qr = menu->addAction(tablesIcon(TablesIcon::qrCode, ColorRole::onSurface),
                                  _state.bilingual(TablesText::qrCode));
    qr->setObjectName(QStringLiteral("table-menu-qr"));
    // The QR dialog needs the subdomain for its link, so the entry stays disabled until that has
    // loaded.
    qr->setEnabled(_subdomainLoaded);
    connect(qr, &QAction::triggered, this, [self, row] {
      if (self) self->_openQr(row);
    });
    QAction *edit = menu->addAction(kitIcon(KitIcon::pencil, ColorRole::onSurface),
                                    _state.bilingual(UiText::edit));
    edit->setObjectName(QStringLiteral("table-menu-edit"));
    connect(edit, &QAction::triggered, this, [self, row] {
      if (self) self->_openLater(row);
    });
  }
  return menu;
}

// Starts the form coroutine without awaiting it, so the click and menu handlers return at once.
void TablesScreen::_openLater(const Json &row) {
  fireAndForget(_openForm(row), QStringLiteral("Table form"));
}

// Turns one table row into a tile. Only with edit permission does it get a menu button and a click
// action; otherwise it is display only.
QWidget *TablesScreen::_tableTile(const Json &row) {
  QPointer<TablesScreen> self(this);
  const QString id = QString::number(tableRowId(row));
  const QString status = tableStatus(row);
  const auto number = tableNumberOf(row);
  const QString name = rowName(row);
  detail::TableBoardTile::Face face;
  face.title = number.value_or(name);
  // A name equal to the table number is not shown twice.
  if (!name.isEmpty() && (!number || name != *number)) face.name = name;
  face.seats = QString::number(tableCapacity(row));
  const double charge = tableMinCharge(row).value_or(0.0);
  // A missing minimum charge counts as 0, and the tile shows a charge only when it is positive.
  if (charge > 0) face.charge = formatMoney(charge);
  face.status = tableStatusLabel(_state, status);
  face.statusCode = status;
  face.premium = tableType(row) == QLatin1String("vip");
  // Locked marks tables that are not bookable; dimmed marks tables whose branch is inactive.
  face.locked = !tableIsBookable(row);
  face.lockTip = _state.bilingual(TablesText::notBookable);
  face.dimmed = !branchIsActive(row);
  auto *tile = new detail::TableBoardTile(std::move(face));
  tile->setObjectName(QStringLiteral("table-tile-") + id);
  if (_can("tables.edit")) {
    auto *menuButton = new QToolButton(tile);
    menuButton->setObjectName(QStringLiteral("table-tile-menu-") + id);
    menuButton->setIcon(tablesIcon(TablesIcon::moreVertical, ColorRole::secondaryText));
    menuButton->setToolTip(_state.bilingual(TablesText::actions));
    menuButton->setAccessibleName(_state.bilingual(TablesText::actions));
    menuButton->setAutoRaise(true);
    menuButton->setFixedSize(24, 24);
    // The menu is built on each click and popped up under the button's bottom-left corner.
    // Delete-on-close frees it after use.
    connect(menuButton, &QToolButton::clicked, this, [self, row, menuButton] {
      if (!self) return;
      QMenu *menu = self->_tileMenu(row);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
    // The layout only pins the 24 px button to the top right corner, inside xs margins. The tile
    // paints everything else itself.
    auto *corner = new QHBoxLayout(tile);
    corner->setContentsMargins(0, Spacing::xs, Spacing::xs, 0);
    corner->addStretch(1);
    corner->addWidget(menuButton, 0, Qt::AlignTop);
    // Clicking the tile body opens the same form as the menu's edit entry, and the pointer cursor
    // marks it as clickable.
    tile->onClick = [self, row] {
      if (self) self->_openLater(row);
    };
    tile->setCursor(Qt::PointingHandCursor);
  }
  return tile;
}

QWidget *TablesScreen::_buildBoard() {
  QPointer<TablesScreen> self(this);
  auto *board = new QWidget;
  board->setObjectName(QStringLiteral("tables-board"));
  auto *column = new QVBoxLayout(board);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);

  auto *legend = new QWidget(board);
  legend->setObjectName(QStringLiteral("tables-legend"));
  auto *legendLine = new QHBoxLayout(legend);
  legendLine->setContentsMargins(0, 0, 0, 0);
  legendLine->setSpacing(Spacing::md);
  // The legend lists every status in the same order and colours as the tile menu.
  for (const QString &code : tables::tableStatuses()) {
    auto *dot = new QLabel(legend);
    dot->setPixmap(statusDot(code, 10));
    legendLine->addWidget(dot);
    legendLine->addWidget(tablesLine(tableStatusLabel(_state, code), TextRole::caption,
                                     ColorRole::secondaryText, legend));
  }
  legendLine->addStretch(1);
  column->addWidget(legend);

  // The skeleton shows only while loading with no rows yet, so a reload keeps the current groups
  // on screen. It uses 6, 4 or 2 columns by window size class.
  if (loading() && rows().empty()) {
    const int columns = isAtLeast(this, WindowSize::expanded) ? 6
                        : isAtLeast(this, WindowSize::medium) ? 4
                                                              : 2;
    auto *skeleton = new SkeletonGrid(columns, 12, 120, kTileGap);
    skeleton->setObjectName(QStringLiteral("tables-skeleton"));
    column->addWidget(skeleton);
    return board;
  }
  const QList<TableFloorGroup> groups = _floorGroups();
  if (groups.isEmpty()) {
    // The empty state depends on whether filters are active: with filters it offers a reset.
    // Without them it offers to add a table, but only with create permission; otherwise there is
    // no button.
    const bool filtered = filtersActive();
    auto *empty = new QWidget(board);
    empty->setObjectName(QStringLiteral("tables-empty"));
    auto *lines = new QVBoxLayout(empty);
    lines->setSpacing(Spacing::sm);
    auto *tile = new IconSquare(
        KitIcon::storefront, [] { return themeColor(ColorRole::primary); }, 56, Radius::lg, 0.12,
        28, empty);
    tile->setFixedSize(56, 56);
    lines->addWidget(tile, 0, Qt::AlignHCenter);
    KitLabel *title =
        tablesLine(_state.bilingual(filtered ? TablesText::noMatch : TablesText::noTablesYet),
                   TextRole::body, ColorRole::onSurface, empty);
    title->setObjectName(QStringLiteral("tables-empty-title"));
    setKitFont(title, TextSize::bodyMedium, 700);
    lines->addWidget(title, 0, Qt::AlignHCenter);
    lines->addWidget(
        tablesLine(_state.bilingual(filtered ? TablesText::noMatchHint : TablesText::noTablesHint),
                   TextRole::body, ColorRole::secondaryText, empty),
        0, Qt::AlignHCenter);
    QPushButton *button = nullptr;
    if (filtered) {
      button = new QPushButton(_state.bilingual(TablesText::resetFilters), empty);
      button->setObjectName(QStringLiteral("tables-reset-filters"));
      setButtonKind(button, ButtonKind::outlined);
      connect(button, &QPushButton::clicked, this, [self] {
        if (self)
          QMetaObject::invokeMethod(
              self,
              [self] {
                if (self) self->resetFilters();
              },
              Qt::QueuedConnection);
      });
    } else if (_can("tables.create")) {
      button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                               _state.bilingual(TablesText::addTable), empty);
      button->setObjectName(QStringLiteral("table-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      connect(button, &QPushButton::clicked, this, [self] {
        if (self) self->addTable();
      });
    }
    if (button) lines->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(empty);
    return board;
  }
  // Each floor gets its own header and its own grid, so tiles of different floors never share a
  // row.
  for (const TableFloorGroup &group : groups) {
    column->addWidget(_floorHeader(group));
    QList<QWidget *> tiles;
    for (const Json &row : group.tables) tiles << _tableTile(row);
    column->addWidget(new StepGrid(tiles, {{1100, 6}, {820, 4}, {520, 3}}, 2, kTileGap));
    column->addSpacing(Spacing::sm);
  }
  return board;
}

} // namespace kordal
