/*
 * Builds the waiter's table board and the screen that hosts it. WaiterScreen shows either a
 * TableBoard or a locked notice, depending on whether the session grants "orders.create", and
 * rebuilds that content whenever the answer changes. TableBoard follows the POS menu, the orders,
 * the online flag and the locale in AppState. Each change runs _update, which refreshes the
 * picker, the offline strip and the tiles. It rebuilds the tile set only when the table ids
 * change; otherwise it refreshes each TableTile in place with its open orders. _reflow sets the
 * grid's column count from the tile area's width, and tapping a tile or the no-table button pushes
 * a WaiterOrderScreen onto the navigator.
 */
#include "features/waiter/waiter_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/orders/orders_detail_screen.h"
#include "features/waiter/model/waiter_model.h"
#include "features/waiter/waiter_order_screen.h"
#include "features/waiter/waiter_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <tuple>

namespace kordal {

namespace {

// Maps an order status string to its badge tone. Any status not listed, including an empty one,
// falls back to neutral.
StatusTone waiterStatusTone(const QString &status) {
  if (status == QLatin1String("pending")) return StatusTone::warning;
  if (status == QLatin1String("confirmed")) return StatusTone::info;
  if (status == QLatin1String("preparing")) return StatusTone::primary;
  if (status == QLatin1String("ready")) return StatusTone::success;
  if (status == QLatin1String("delivered")) return StatusTone::muted;
  if (status == QLatin1String("cancelled")) return StatusTone::danger;
  return StatusTone::neutral;
}

// With no session the result is false. WaiterScreen uses this both to seed its locked state and to
// follow it.
bool mayTakeOrders(const AppState &state) {
  const std::optional<AuthSession> session = state.session();
  return session && session->can(QStringLiteral("orders.create"));
}

// A plain wrapped line of the board.
QLabel *waiterNote(const QString &text, QWidget *parent = nullptr) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The outlined box of the board (empty state), the warning strip (offline).
class WaiterBox : public QWidget {
public:
  // _warning is fixed at construction: true paints the tinted warning strip, false paints only a
  // divider outline with no fill.
  WaiterBox(bool warning, QWidget *parent = nullptr) : QWidget(parent), _warning(warning) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a 1px pen inside the widget's rect, so the outline's edges are
    // not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_warning) {
      const QColor tone = toneColor(StatusTone::warning);
      painter.setPen(QPen(withOpacity(tone, 0.45), 1));
      painter.setBrush(withOpacity(tone, 0.12));
    } else {
      painter.setPen(QPen(themeColor(ColorRole::divider), 1));
      painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, Radius::md, Radius::md);
  }

private:
  bool _warning;
};

} // namespace

QString tableTitle(const AppState &appState, const Json &table) {
  return waiterTableTitle(table, appState.bilingual(WaiterText::table));
}

// Orders are matched by the table's number text, not by its id. A table with no number, or an
// orders value that is not an array, yields an empty list. Matches keep the order they have in the
// orders list.
Json activeTableOrdersIn(const Json &orders, const Json &table) {
  Json open = Json::array();
  const QString number = tableNumberText(table);
  if (number.isEmpty() || !orders.is_array()) return open;
  for (const Json &order : orders) {
    if (orderTableLabel(order) != number) continue;
    if (!isOpenTableStatus(orderStatus(order))) continue;
    open.push_back(order);
  }
  return open;
}

Json activeTableOrders(const AppState &appState, const Json &table) {
  const JsonPtr orders = appState.orders();
  // With no cached orders the result is an empty array, so the tile shows as free.
  return orders ? activeTableOrdersIn(*orders, table) : Json::array();
}

namespace detail {

// ---------------------------------------------------------------------------- tile

TableTile::TableTile(AppState &appState, Json table, QWidget *parent)
    : QWidget(parent), _appState(appState) {
  setCursor(Qt::PointingHandCursor);
  // Hover events are needed for HoverTap. The scaleChanged connection repaints the tile, because
  // paintEvent applies the hover transform.
  setAttribute(Qt::WA_Hover);
  _hover = new HoverTap(this, 1.02, 0.97);
  connect(_hover, &HoverTap::scaleChanged, this, qOverload<>(&QWidget::update));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::xs);
  _title = new KitLabel(QString(), TextRole::section);
  _title->setObjectName(QStringLiteral("waiter-table-title"));
  column->addWidget(_title);
  _seats = new QLabel;
  _seats->setTextFormat(Qt::PlainText);
  setTextRole(_seats, TextRole::caption);
  setInk(_seats, ColorRole::secondaryText);
  column->addWidget(_seats);
  _lines = new QVBoxLayout;
  _lines->setSpacing(Spacing::xs);
  column->addLayout(_lines);
  _free =
      new StatusBadge(appState.bilingual(WaiterText::free), StatusTone::muted, BadgeSize::sm, true);
  auto *freeRow = new QHBoxLayout;
  freeRow->addWidget(_free);
  freeRow->addStretch(1);
  column->addLayout(freeRow);
  column->addStretch(1);
  // A new tile starts with no open orders and so shows Free until the board passes its orders
  // through setTable.
  setTable(std::move(table), Json::array());
}

qint64 TableTile::tableId() const { return jsonInt(jsonAt(_table, "id")); }

void TableTile::setTable(Json table, const Json &openOrders) {
  _table = std::move(table);
  setObjectName(QStringLiteral("waiter-table-%1").arg(tableId()));
  _title->setText(tableTitle(_appState, _table));
  const std::optional<qint64> seats = tableSeats(_table);
  _seats->setText(seats ? QString::number(*seats) + QLatin1Char(' ') +
                              _appState.bilingual(WaiterText::seats)
                        : QString());
  _seats->setVisible(seats.has_value());
  // The tile is busy with at least one open order, and it lists at most two. For example, three
  // open orders give two rows, and the third is not shown.
  const bool busy = openOrders.is_array() && !openOrders.empty();
  const std::size_t shown = busy ? std::min<std::size_t>(openOrders.size(), 2) : 0;
  // Surplus rows are removed from the back by deleting the row widget, which is the parent of both
  // the label and the badge.
  while (_orderRows.size() > shown) {
    auto [label, badge] = _orderRows.back();
    _orderRows.pop_back();
    delete label->parentWidget();
  }
  // Missing rows are appended with an empty neutral badge; the loop below fills in their text and
  // tone.
  while (_orderRows.size() < shown) {
    // The status goes under the order's text when both do not fit on one line.
    auto *row = new QWidget;
    auto *line = new FlowLayout(row, Spacing::xs, Spacing::xxs);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    setTextRole(label, TextRole::caption);
    auto *badge = new StatusBadge(QString(), StatusTone::neutral, BadgeSize::sm);
    line->addWidget(label);
    line->addWidget(badge);
    _lines->addWidget(row);
    _orderRows.emplace_back(label, badge);
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const Json &order = openOrders[i];
    const QString status = orderStatus(order);
    const OrderLabel label = orderStatusLabel(status);
    // The line reads "#", the order number, " · " and the formatted total.
    _orderRows[i].first->setText(QStringLiteral("#") + orderNumberText(order) +
                                 QStringLiteral(" · ") + formatMoney(orderTotal(order)));
    auto *old = _orderRows[i].second;
    const QString text = _appState.bilingual(label.en, label.bn);
    const StatusTone tone = waiterStatusTone(status);
    // A badge whose text or tone differs is replaced: the old one is deleted and the new one is
    // added to the same row's flow layout after the label. A matching badge is kept, so an
    // unchanged order causes no widget churn.
    if (old->label() != text || old->tone() != tone) {
      auto *badge = new StatusBadge(text, tone, BadgeSize::sm);
      QLayout *line = old->parentWidget()->layout();
      delete old;
      line->addWidget(badge);
      _orderRows[i].second = badge;
    }
  }
  // The repaint happens only when busy flips, because paintEvent's outline and fill depend on it.
  _free->setVisible(!busy);
  if (busy != _busy) {
    _busy = busy;
    update();
  }
}

QString TableTile::titleText() const { return _title->text(); }
// An empty result means the table has no seat count, since the seats label is hidden in that case.
QString TableTile::seatsText() const { return _seats->isVisible() ? _seats->text() : QString(); }

// Gives one entry per shown order row: the row text, a space, then the badge's label.
QStringList TableTile::orderLines() const {
  QStringList lines;
  for (const auto &[label, badge] : _orderRows)
    lines << label->text() + QLatin1Char(' ') + badge->label();
  return lines;
}

void TableTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The hover transform is applied before drawing, so the whole box scales with hover and press.
  _hover->paintTransform(painter, rect());
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor primary = themeColor(ColorRole::primary);
  // A busy tile gets a 1.5px primary outline over a primary tint; a free tile gets a 1px divider
  // outline on the surface color.
  if (_busy) {
    painter.setPen(QPen(withOpacity(primary, 0.45), 1.5));
    painter.setBrush(withOpacity(primary, 0.10));
  } else {
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.setBrush(themeColor(ColorRole::surface));
  }
  painter.drawRoundedRect(box, Radius::md, Radius::md);
}

void TableTile::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) _pressed = true;
  QWidget::mousePressEvent(event);
}

void TableTile::mouseReleaseEvent(QMouseEvent *event) {
  // A tap needs a left press on this tile and a left release inside its rect. _pressed is cleared
  // in every case, so dragging out before release cancels the tap.
  const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
  _pressed = false;
  QWidget::mouseReleaseEvent(event);
  // The signal is emitted after the base handler has run.
  if (tap) Q_EMIT tapped();
}

// ---------------------------------------------------------------------------- board

TableBoard::TableBoard(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _locale(appState.locale()) {
  setObjectName(QStringLiteral("waiter-board"));
  auto *scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  _column = new QVBoxLayout(content);
  _column->setSpacing(Spacing::lg);
  // These are starting margins; resizeEvent replaces the side values with the page padding.
  _column->setContentsMargins(16, 18, 16, 34);
  auto *page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(scroll);
  scroll->setWidget(new MaxContentWidth(content));

  // _retext deletes and re-creates the PageHeader inside this slot, so the header keeps its place
  // at the top of the column.
  _headerSlot = new QWidget;
  auto *headerFrame = new QVBoxLayout(_headerSlot);
  headerFrame->setContentsMargins(0, 0, 0, 0);
  _column->addWidget(_headerSlot);

  _pickerRow = new QWidget;
  auto *pickerLine = new QHBoxLayout(_pickerRow);
  pickerLine->setContentsMargins(0, 0, 0, 0);
  _pickerLabel = new QLabel;
  _picker = new QComboBox;
  _picker->setObjectName(QStringLiteral("waiter-picker"));
  _picker->setMinimumWidth(220);
  pickerLine->addWidget(_pickerLabel);
  pickerLine->addWidget(_picker);
  pickerLine->addStretch(1);
  _column->addWidget(_pickerRow);

  _offline = new WaiterBox(true);
  _offline->setObjectName(QStringLiteral("waiter-offline"));
  auto *offlineLine = new QHBoxLayout(_offline);
  offlineLine->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  auto *offlineIcon = new QLabel;
  offlineIcon->setPixmap(
      kitIconPixmap(KitIcon::wifiOff, toneColor(StatusTone::warning), 20, devicePixelRatioF()));
  _offlineText = waiterNote(QString());
  offlineLine->addWidget(offlineIcon, 0, Qt::AlignTop);
  offlineLine->addWidget(_offlineText, 1);
  _column->addWidget(_offline);

  _tileArea = new QWidget;
  _tileArea->setObjectName(QStringLiteral("waiter-tiles"));
  _grid = new QGridLayout(_tileArea);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(int(kWaiterTileGap));
  // The filter reflows the grid when the tile area itself resizes, even if the board's own size
  // did not change.
  _tileArea->installEventFilter(this);
  _column->addWidget(_tileArea);

  _empty = new WaiterBox(false);
  _empty->setObjectName(QStringLiteral("waiter-no-tables"));
  auto *emptyLine = new QHBoxLayout(_empty);
  emptyLine->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  auto *emptyIcon = new QLabel;
  emptyIcon->setPixmap(kitIconPixmap(KitIcon::receiptLong, themeColor(ColorRole::secondaryText), 24,
                                     devicePixelRatioF()));
  _emptyText = waiterNote(QString());
  emptyLine->addWidget(emptyIcon, 0, Qt::AlignTop);
  emptyLine->addWidget(_emptyText, 1);
  _column->addWidget(_empty);

  _noTable = new QPushButton;
  _noTable->setObjectName(QStringLiteral("waiter-no-table"));
  _noTable->setIcon(kitIcon(KitIcon::receipt, ColorRole::primary));
  setButtonKind(_noTable, ButtonKind::outlined);
  auto *noTableRow = new QHBoxLayout;
  noTableRow->addWidget(_noTable);
  noTableRow->addStretch(1);
  _column->addLayout(noTableRow);
  _column->addStretch(1);

  connect(_picker, &QComboBox::activated, this, [this](int index) {
    // Item 0, the "select waiter" placeholder, has no data, so choosing it clears the selection.
    // Every other item carries a waiter id.
    const QVariant id = _picker->itemData(index);
    selectWaiter(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
  });
  connect(_noTable, &QPushButton::clicked, this, [this] { openTable(std::nullopt); });
  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  // The refresh key works while focus is anywhere inside the board. The refresh task is not
  // awaited.
  refresh->setContext(Qt::WidgetWithChildrenShortcut);
  connect(refresh, &QShortcut::activated, this,
          [this] { fireAndForget(_appState.refreshAll(), QStringLiteral("waiter refresh")); });

  using Inputs = std::tuple<JsonPtr, JsonPtr, bool, QString>;
  // _update is the callback for changes in the menu, the orders, the online flag and the locale,
  // which are selected together as one tuple.
  followState(
      this, appState,
      [](const AppState &s) {
        return Inputs{s.posMenu(), s.orders(), s.isOnline(), s.locale()};
      },
      [this] { _update(); });
  // _retext runs first so the header and texts exist. _locale is seeded in the initializer list,
  // so the first _update does not retext again.
  _retext();
  _update();
}

TableBoard::~TableBoard() {
  // std::exchange clears the member before the call, so the unwatch callback runs at most once.
  if (auto unwatch = std::exchange(_unwatchOrders, nullptr)) unwatch();
}

void TableBoard::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Orders watching starts on the first show and is kept until destruction. The null check stops
  // repeated shows from stacking watches.
  if (!_unwatchOrders) _unwatchOrders = _appState.watchOrders();
  if (_shownOnce) return;
  _shownOnce = true;
  // The back action needs the route the board was pushed on.
  if (Navigator *navigator = Navigator::of(this); navigator && navigator->canPop()) _retext();
}

void TableBoard::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int side = int(pagePadding(this));
  // The top and bottom margins stay fixed while the sides follow the page padding.
  _column->setContentsMargins(side, 18, side, 34);
  _reflow();
}

bool TableBoard::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _tileArea && event->type() == QEvent::Resize) _reflow();
  return QWidget::eventFilter(watched, event);
}

int TableBoard::columnsFor(int width) const { return waiterTileColumns(width, textScaleOf(this)); }

void TableBoard::selectWaiter(std::optional<qint64> id) {
  _waiterId = id;
  int index = 0;
  // The search starts at 1 to skip the placeholder. An id not in the list, or no id, selects index
  // 0, while _waiterId still keeps the id given.
  for (int i = 1; i < _picker->count(); ++i)
    if (id && _picker->itemData(i).toLongLong() == *id) {
      index = i;
      break;
    }
  // Index changes made in code do not emit activated, so this cannot loop back into selectWaiter.
  if (_picker->currentIndex() != index) _picker->setCurrentIndex(index);
}

QList<TableTile *> TableBoard::tiles() const { return {_tiles.begin(), _tiles.end()}; }

// Linear search by id; returns nullptr when no tile matches.
TableTile *TableBoard::tile(qint64 tableId) const {
  for (TableTile *tile : _tiles)
    if (tile->tableId() == tableId) return tile;
  return nullptr;
}

void TableBoard::openTable(std::optional<Json> table) {
  fireAndForget(_open(std::move(table)), QStringLiteral("waiter open table"));
}

QCoro::Task<> TableBoard::_open(std::optional<Json> table) {
  // The guard is needed because the board can be destroyed while the push is awaited.
  QPointer<TableBoard> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  // The order screen receives the waiter selected at the moment it opens.
  auto *page = new WaiterOrderScreen(_appState, std::move(table), _waiterId);
  const Navigator::Result result = co_await navigator->push(page);
  if (!self) co_return;
  // Only a result holding true forces a refresh; any other result leaves the board as it is.
  if (result && result->toBool()) _update();
}

void TableBoard::_retext() {
  AppState &s = _appState;
  QPointer<TableBoard> self(this);
  PageHeader::Fields fields;
  fields.title = s.bilingual(WaiterText::waiter);
  fields.subtitle = s.bilingual(WaiterText::boardSubtitle);
  fields.icon = KitIcon::people;
  if (Navigator *navigator = Navigator::of(this); navigator && navigator->canPop())
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->pop();
    };
  // The old header is deleted before its replacement is added; on the first call it is null, and
  // deleting null does nothing.
  delete _header;
  _header = new PageHeader(std::move(fields));
  _headerSlot->layout()->addWidget(_header);
  _pickerLabel->setText(s.bilingual(WaiterText::waiter));
  _offlineText->setText(s.bilingual(WaiterText::offline));
  _emptyText->setText(s.bilingual(WaiterText::noTables));
  _noTable->setText(s.bilingual(WaiterText::orderWithoutTable));
  // Clearing the cached entries forces _fillPicker to refill, so the placeholder item takes the
  // current language.
  _waiterEntries.clear();
  _fillPicker();
}

void TableBoard::_fillPicker() {
  const JsonPtr menu = _appState.posMenu();
  const std::vector<WaiterChoice> choices = waiterChoices(menu ? *menu : Json());
  std::vector<std::pair<qint64, QString>> entries;
  for (const WaiterChoice &choice : choices) entries.emplace_back(choice.id, choice.name);
  // The picker row is hidden when the menu yields no waiter choices.
  _pickerRow->setVisible(!entries.empty());
  // When the entries are unchanged, the combo box is left untouched and keeps its current
  // selection.
  if (entries == _waiterEntries) return;
  _waiterEntries = entries;
  _picker->clear();
  _picker->addItem(_appState.bilingual(WaiterText::selectWaiter));
  for (const auto &[id, name] : entries) _picker->addItem(name, QVariant::fromValue(id));
  // The stored selection is applied again after a refill, since clearing the combo box resets its
  // index.
  selectWaiter(_waiterId);
}

void TableBoard::_update() {
  if (_locale != _appState.locale()) {
    _locale = _appState.locale();
    _retext();
    _tableIds.clear(); // the tiles again, in the new language
  }
  _fillPicker();
  _offline->setVisible(!_appState.isOnline());
  const JsonPtr menu = _appState.posMenu();
  const Json tables = waiterMenuRows(menu ? *menu : Json(), "tables");
  // Only one of the two is visible: the tile grid when there are tables, the empty box when there
  // are none.
  _tileArea->setVisible(!tables.empty());
  _empty->setVisible(tables.empty());
  std::vector<qint64> ids;
  for (const Json &table : tables) ids.push_back(jsonInt(jsonAt(table, "id")));
  // A change in the ids' order or count triggers a rebuild: [1,2] becoming [2,1] rebuilds, while
  // the same ids only refresh the tiles in place.
  if (ids != _tableIds || _tiles.size() != tables.size()) _rebuildTiles(tables);
  // _tiles is built in table order, so index i matches tables[i].
  for (std::size_t i = 0; i < _tiles.size(); ++i)
    _tiles[i]->setTable(tables[i], activeTableOrders(_appState, tables[i]));
}

void TableBoard::_rebuildTiles(const Json &tables) {
  ++_tileBuilds;
  // The old cells are deleted and all three lists are reset before new tiles are built in table
  // order.
  for (QWidget *cell : _cells) delete cell;
  _cells.clear();
  _tiles.clear();
  _tableIds.clear();
  int index = 0;
  for (const Json &table : tables) {
    auto *tile = new TableTile(_appState, table);
    // A tap opens the tile's table as it is at tap time, not as it was when the connection was
    // made.
    connect(tile, &TableTile::tapped, this, [this, tile] { openTable(tile->table()); });
    _tiles.push_back(tile);
    // Each StaggerIn gets its position in the sequence.
    _cells.push_back(new StaggerIn(index++, tile));
    _tableIds.push_back(tile->tableId());
  }
  // The reflow is forced because the cell set changed even if the column count did not.
  _reflow(true);
}

void TableBoard::_reflow(bool force) {
  const int columns = columnsFor(_tileArea->width() > 0 ? _tileArea->width()
                                                        : width() - 2 * int(pagePadding(this)));
  // An unforced reflow does nothing when the column count is unchanged.
  if (!force && columns == _columns) return;
  // Stretch is cleared over the larger of the old and new counts. For example, going from 4 to 3
  // columns resets column 3, so it no longer takes a share.
  for (int c = 0; c < std::max(_columns, columns); ++c) _grid->setColumnStretch(c, 0);
  _columns = columns;
  for (QWidget *cell : _cells) _grid->removeWidget(cell);
  for (int i = 0; i < int(_cells.size()); ++i)
    _grid->addWidget(_cells[std::size_t(i)], i / columns, i % columns);
  for (int c = 0; c < columns; ++c) _grid->setColumnStretch(c, 1);
  // Fewer tiles than columns: empty columns keep their share.
  for (int c = 0; c < columns; ++c) _grid->setColumnMinimumWidth(c, 0);
}

} // namespace detail

// ---------------------------------------------------------------------------- screen

WaiterScreen::WaiterScreen(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState) {
  setObjectName(QStringLiteral("waiter-screen"));
  _page = new QVBoxLayout(this);
  _page->setContentsMargins(0, 0, 0, 0);
  // The permission is seeded before the first _build.
  _mayTakeOrders = mayTakeOrders(appState);
  _build();
  followState(
      this, appState, [](const AppState &s) { return mayTakeOrders(s); },
      [this](bool may) {
        _mayTakeOrders = may;
        _build();
      });
}

WaiterScreen::~WaiterScreen() = default;

void WaiterScreen::_build() {
  // The old content, whether board or notice, is deleted first. A new TableBoard starts with no
  // waiter selected.
  delete _content;
  _content = nullptr;
  if (_mayTakeOrders) {
    _board = new detail::TableBoard(_appState);
    _content = _board;
  } else {
    _board = nullptr;
    AppState &s = _appState;
    // The locked notice holds a header with a lock icon, then a centered icon and text between
    // stretches of 1 and 2, which place it above the middle.
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(Spacing::xl, Spacing::lg, Spacing::xl, Spacing::xl);
    PageHeader::Fields fields;
    fields.title = s.bilingual(WaiterText::waiter);
    fields.icon = KitIcon::lock;
    column->addWidget(new PageHeader(std::move(fields)));
    column->addStretch(1);
    auto *notice = waiterNote(s.bilingual(WaiterText::noPermission));
    notice->setObjectName(QStringLiteral("waiter-locked"));
    notice->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(kitIconPixmap(KitIcon::lock, themeColor(ColorRole::secondaryText), 40,
                                  devicePixelRatioF()));
    column->addWidget(icon);
    column->addWidget(notice);
    column->addStretch(2);
  }
  _page->addWidget(_content);
}

} // namespace kordal

#include "moc_waiter_screen.cpp"
