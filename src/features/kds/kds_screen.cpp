/*
 * Builds and runs the kitchen display page: a header with a status line, station picker and
 * buttons, an offline strip, and a scrolling body of tickets split into the board's columns. The
 * owned DisplayBoard polls and emits changed(). _onBoard then updates the header and strip. Only
 * when the board's generation moved does it chime, highlight new ids and call _rebuildTickets.
 * Rebuilds reuse column widgets and tickets while the scale is unchanged, or swap the body for an
 * error, skeleton or empty panel. A one-second clock moves ticket ages in place, and _advance
 * posts a status change and then refreshes the board silently.
 */
#include "features/kds/kds_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/error_text.h"
#include "data/kitchen_print_service.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_texts.h"
#include "features/kds/kds_ticket.h"
#include "features/printing_ui/printing_setup_screen.h"
#include "platform/alert_sound.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace kordal {

namespace {

// How long a newly arrived order stays highlighted; the single-shot timer in _onBoard clears it
// after this many milliseconds.
constexpr int kHighlightMs = 2400;

// Pushes page onto the navigator found from context. When the screen is gone or has no navigator,
// nothing takes the page, so it is deleted here.
QCoro::Task<> kdsPushPage(QPointer<QWidget> context, QWidget *page) {
  Navigator *navigator = context ? Navigator::of(context) : nullptr;
  if (!navigator) {
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

// The header bar's faint bottom rule.
class KdsHeaderBar : public QWidget {
public:
  using QWidget::QWidget;

protected:
  // Paints only a one-pixel line along the bottom edge in the divider colour; the bar's children
  // draw everything else.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), themeColor(ColorRole::divider));
  }
};

} // namespace

// The board is created first so every later step can read it. If _buildPage gives no column, the
// constructor stops: no header, no connections, and the board is never started.
KdsScreen::KdsScreen(AppState &appState, QWidget *parent, int intervalMs)
    : BoardScreen(appState, QStringLiteral("kds"), parent) {
  _board = new DisplayBoard(appState, QStringLiteral("kds"),
                            QStringLiteral("/api/tenant/kds/orders"), intervalMs, this);
  QVBoxLayout *column = _buildPage(KdsText::kitchenDisplay);
  if (!column) return;
  _buildHeader(column);
  _offline = new BoardOfflineStrip(appState, std::nullopt, false, 1.0, _content);
  column->addWidget(_offline);
  auto *scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("kds-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  _bodyContent = new QWidget;
  _body = new QVBoxLayout(_bodyContent);
  scroll->setWidget(_bodyContent);
  column->addWidget(scroll, 1);

  connect(_board, &DisplayBoard::changed, this, &KdsScreen::_onBoard);
  connect(_clock, &QTimer::timeout, this, &KdsScreen::_tick);
  connect(&appState.kitchenPrint(), &KitchenPrintService::changed, this,
          &KdsScreen::_updatePrinters);
  connect(&appState, &AppState::changed, this, &KdsScreen::_updateOffline);
  // The initial updates run after every connection exists. _loadOptions sets the stored interval
  // before _board->start(), so polling begins at the saved interval rather than the constructor's.
  _clock->start();
  _applyScale();
  _rebuildTickets();
  _updateHeader();
  _updateOffline();
  _updatePrinters();
  _loadOptions();
  // The kitchen list loads without being awaited; the station picker stays hidden until it
  // arrives.
  fireAndForget(_loadKitchens(), QStringLiteral("KDS kitchens"));
  _board->start();
}

// The clock stops and the board is disconnected before dispose, so no tick or changed() reaches a
// screen being destroyed. Leaving fullscreen keeps a closed board from holding the window in
// fullscreen.
KdsScreen::~KdsScreen() {
  _clock->stop();
  disconnect(_board, nullptr, this, nullptr);
  _board->dispose();
  _fullscreen.leaveFullscreen();
}

// ---------------------------------------------------------------------------- header

void KdsScreen::_buildHeader(QVBoxLayout *page) {
  AppState &s = _appState;
  auto *bar = new KdsHeaderBar;
  FlowLayout *flow = _headerFlow(bar);

  // Returns the column that the title and status line go into, beside the back button and kitchen
  // icon.
  QVBoxLayout *titles = _headerTitles(flow, kitIcon(KitIcon::arrowBack, ColorRole::onSurface),
                                      kitIcon(KitIcon::kitchen, ColorRole::primary).pixmap(28, 28));
  auto *title = new QLabel(s.bilingual(KdsText::kitchenDisplay));
  title->setTextFormat(Qt::PlainText);
  setKitFont(title, 20, 800);
  titles->addWidget(title);
  _statusLine = new QLabel;
  _statusLine->setObjectName(QStringLiteral("kds-status-line"));
  _statusLine->setTextFormat(Qt::PlainText);
  // The count, the state and a saved time do not fit one line of a narrow header in Bengali.
  _statusLine->setWordWrap(true);
  setTextRole(_statusLine, TextRole::caption);
  setInk(_statusLine, ColorRole::secondaryText);
  titles->addWidget(_statusLine);

  auto *controls = new QWidget;
  auto *row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::xs);
  _station = new QComboBox;
  _station->setObjectName(QStringLiteral("kds-station"));
  _station->setVisible(false);
  // activated fires on a user's choice. Item data holds the kitchen id; the "All stations" row
  // carries an invalid QVariant, which maps to no station.
  connect(_station, &QComboBox::activated, this, [this](int index) {
    const QVariant value = _station->itemData(index);
    setStation(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
  });
  row->addWidget(_station);
  // Must run before _interval, _sound and _fullscreenButton are placed into this row.
  _buildControls();
  row->addWidget(_interval);
  _pause = new BoardButton(QStringLiteral("kds-pause"));
  connect(_pause, &QToolButton::clicked, this, [this] { _board->setPaused(!_board->paused()); });
  _refresh = new BoardButton(QStringLiteral("kds-refresh"));
  // The manual refresh passes silent = true; the error panel's retry passes false. The button is
  // disabled by _updateHeader while the board is refreshing.
  connect(_refresh, &QToolButton::clicked, this,
          [this] { fireAndForget(_board->refresh(true), QStringLiteral("KDS refresh")); });
  _large = new BoardButton(QStringLiteral("kds-large-font"));
  connect(_large, &QToolButton::clicked, this, &KdsScreen::_toggleLargeText);
  _printers = new BoardButton(QStringLiteral("kds-printers"));
  _printers->setLook(kitIcon(KitIcon::printer, ColorRole::onSurface),
                     s.bilingual(KdsText::kitchenPrinters), false);
  connect(_printers, &QToolButton::clicked, this, &KdsScreen::_openPrinters);
  for (QWidget *w : {static_cast<QWidget *>(_pause), static_cast<QWidget *>(_refresh),
                     static_cast<QWidget *>(_sound), static_cast<QWidget *>(_large),
                     static_cast<QWidget *>(_printers), static_cast<QWidget *>(_fullscreenButton)})
    row->addWidget(w);
  flow->addWidget(controls);
  page->addWidget(bar);
}

// Example: five orders at the chosen station and no saved time give "5 active orders · Live".
// Paused wins over a saved time, and the time shows only when savedAt is set. The label is written
// only when its text changed.
void KdsScreen::_updateHeader() {
  if (_locked) return;
  AppState &s = _appState;
  _updateBack();
  QString state;
  if (_board->paused())
    state = s.bilingual(KdsText::paused);
  else if (!_board->savedAt())
    state = s.bilingual(KdsText::live);
  else
    state = boardTime(*_board->savedAt());
  const QString line = QString::number(stationOrders().size()) + u' ' +
                       s.bilingual(KdsText::activeOrders) + QStringLiteral(" · ") + state;
  if (_statusLine->text() != line) _statusLine->setText(line);
  _showInterval(_board->intervalMs());
  const QColor ink = themeColor(ColorRole::onSurface);
  _pause->setLook(
      boardIcon(_board->paused() ? BoardIcon::play : BoardIcon::pause, ink),
      s.bilingual(_board->paused() ? KdsText::resumeAutoRefresh : KdsText::pauseAutoRefresh),
      _board->paused());
  _refresh->setLook(kitIcon(KitIcon::refresh, ink), s.bilingual(KdsText::refreshNow), false);
  _refresh->setEnabled(!_board->refreshing());
  _sound->setLook(boardIcon(_soundOn ? BoardIcon::bellRing : BoardIcon::bellOff, ink),
                  s.bilingual(_soundOn ? KdsText::soundOn : KdsText::soundOff), _soundOn);
  _large->setLook(kitIcon(KitIcon::textSize, ink), s.bilingual(KdsText::largeText), _largeText);
  _showFullscreen(ink, true);
}

// Also runs on every AppState change. The strip shows only while the app is offline, and it
// carries the board's saved time.
void KdsScreen::_updateOffline() {
  if (_locked || !_offline) return;
  _offline->setVisible(!_appState.isOnline());
  _offline->setSavedAt(_board->savedAt());
}

// A failed last print, or a print state of offline, forbidden, outdated or unavailable, puts a
// warning dot on the printers button.
void KdsScreen::_updatePrinters() {
  if (_locked) return;
  const KitchenPrintService &service = _appState.kitchenPrint();
  const KitchenPrintState state = service.state();
  const bool warn = service.lastFailed() || state == KitchenPrintState::offline ||
                    state == KitchenPrintState::forbidden || state == KitchenPrintState::outdated ||
                    state == KitchenPrintState::unavailable;
  _printers->setDot(warn);
}

void KdsScreen::_openPrinters() {
  fireAndForget(kdsPushPage(QPointer<QWidget>(this), PrinterSetupScreen::route(_appState)),
                QStringLiteral("KDS printers"));
}

// ---------------------------------------------------------------------------- options

void KdsScreen::_loadOptions() {
  Preferences &preferences = _appState.preferences();
  // A stored interval that is not positive falls back to the board's current one. The flags
  // default to sound on and normal text. The interval reaches the board only after scale and
  // header are applied.
  const int interval = readBoardInterval(preferences, _optionKey("interval"), _board->intervalMs());
  _soundOn = readBoardFlag(preferences, _optionKey("sound"), true);
  _largeText = readBoardFlag(preferences, QStringLiteral("kds-large-font"), false);
  _applyScale();
  _updateHeader();
  _board->setInterval(interval);
}

// On a failed read the picker stays hidden and all stations stay shown. The QPointer check after
// the await stops the code touching a screen that closed while the read ran.
QCoro::Task<> KdsScreen::_loadKitchens() {
  QPointer<KdsScreen> self(this);
  AppState &state = _appState;
  Json body;
  try {
    body = co_await state.cachedRead(QStringLiteral("kitchens"),
                                     QStringLiteral("/api/tenant/kitchens"));
  } catch (...) {
    co_return;
  }
  if (!self) co_return;
  _kitchens = jsonRows(std::move(body));
  _station->clear();
  _station->addItem(state.bilingual(KdsText::allStations), QVariant());
  for (const Json &kitchen : _kitchens) {
    const qint64 id = displayId(kitchen);
    const Json &name = jsonAt(kitchen, "name");
    _station->addItem(name.is_null() ? QStringLiteral("#") + QString::number(id) : jsonText(name),
                      id);
  }
  _station->setVisible(!_kitchens.empty());
  // Reselects a station chosen before the list arrived. An id missing from the list gives -1 from
  // findData, which max turns into the "All stations" row, while _stationId itself stays
  // unchanged.
  const int index = _stationId ? _station->findData(*_stationId) : 0;
  _station->setCurrentIndex(std::max(0, index));
}

// Applies the interval the user chose and stores it per PC for the next start.
void KdsScreen::_chooseInterval(int ms) {
  _board->setInterval(ms);
  saveBoardOption(_appState.preferences(), _optionKey("interval"), qint64(ms));
}

void KdsScreen::_toggleLargeText() {
  _largeText = !_largeText;
  saveBoardOption(_appState.preferences(), QStringLiteral("kds-large-font"), _largeText);
  _applyScale();
  _updateHeader();
}

// The same station is a no-op. The picker follows only when the id is among its rows, yet tickets
// are filtered by the new id either way.
void KdsScreen::setStation(std::optional<qint64> stationId) {
  if (stationId == _stationId) return;
  _stationId = stationId;
  if (_station) {
    const int index = stationId ? _station->findData(*stationId) : 0;
    if (index >= 0) _station->setCurrentIndex(index);
  }
  _rebuildTickets();
  _updateHeader();
}

// ---------------------------------------------------------------------------- board

Json KdsScreen::stationOrders() const {
  return kordal::stationOrders(_board->orders(), _stationId);
}

// Header and strip update on every changed(). Tickets are rebuilt only when the generation moved,
// that is after a read ended. During the first load the skeleton is rebuilt with no chime or diff.
void KdsScreen::_onBoard() {
  _updateHeader();
  _updateOffline();
  if (_board->generation() == _boardGeneration) return;
  _boardGeneration = _board->generation();
  if (_board->loading()) {
    _rebuildTickets();
    return;
  }
  const QList<qint64> fresh = _watch.diff(boardOrderIds(_board->orders()));
  if (!fresh.isEmpty()) {
    if (_soundOn) playAlertSound();
    // fresh is captured by value, so the timer clears exactly these ids even if later reads
    // highlight others.
    for (qint64 id : fresh) _highlighted.insert(id);
    // The screen owns the timer: it goes with the screen. Precise: a coarse timer of this
    // length may fire 5 % early.
    QTimer::singleShot(kHighlightMs, Qt::PreciseTimer, this,
                       [this, fresh] { _setHighlight(fresh, false); });
  }
  _rebuildTickets();
}

// Only tickets whose ids are in the list are touched; each takes its flag from _highlighted after
// the update.
void KdsScreen::_setHighlight(const QList<qint64> &ids, bool on) {
  for (qint64 id : ids) {
    if (on)
      _highlighted.insert(id);
    else
      _highlighted.remove(id);
  }
  for (KdsTicket *ticket : _tickets)
    if (ids.contains(ticket->orderId()))
      ticket->setHighlighted(_highlighted.contains(ticket->orderId()));
}

// Updates ages in place; no ticket is rebuilt.
void KdsScreen::_tick() {
  _now = wallClockAsUtc();
  for (KdsTicket *ticket : _tickets) ticket->setNow(_now);
}

// ---------------------------------------------------------------------------- body

void KdsScreen::_clearBody() {
  _tickets.clear();
  _columnBoxes.clear();
  _columnGrids.clear();
  _columnTiles.clear();
  _columnNothing.clear();
  _columnHeadings.clear();
  _columns = nullptr;
  clearLayout(_body);
}

// Precedence: error with no orders, then loading with no orders, then nothing at this station,
// then the columns. The first three replace the body. The columns are also dropped when the scale
// or text factor differs from their build. Example: an error while saved orders remain still shows
// the columns, not the error panel.
void KdsScreen::_rebuildTickets() {
  if (_locked) return;
  ++_builds;
  AppState &s = _appState;
  const int pad = int(pagePadding(windowSizeOf(this), 1.0) * _scale);
  _body->setContentsMargins(pad, pad, pad, pad);
  const Json orders = stationOrders();
  const bool panel = (_board->error() && _board->orders().empty()) ||
                     (_board->loading() && _board->orders().empty()) || orders.empty();
  if (panel || _columnsScale != _scale || _columnsFactor != _appliedFactor) _clearBody();
  if (_board->error() && _board->orders().empty()) {
    // The retry holds the board through QPointer, so a click after the board is gone does nothing.
    QPointer<DisplayBoard> board(_board);
    auto *error = new DataError(s, _board->error(), [board] {
      if (board) fireAndForget(board->refresh(false), QStringLiteral("KDS retry"));
    });
    error->setObjectName(QStringLiteral("kds-error"));
    _body->addWidget(error);
    _body->addStretch(1);
    return;
  }
  if (_board->loading() && _board->orders().empty()) {
    // Two skeleton columns on an expanded window, otherwise one.
    auto *skeleton =
        new SkeletonGrid(isAtLeast(this, WindowSize::expanded) ? 2 : 1, 4, 220 * _scale, 12);
    skeleton->setObjectName(QStringLiteral("kds-skeleton"));
    _body->addWidget(skeleton);
    _body->addStretch(1);
    return;
  }
  if (orders.empty()) {
    auto *icon = new QLabel;
    icon->setPixmap(kitIcon(KitIcon::kitchen, ColorRole::secondaryText)
                        .pixmap(int(48 * _scale), int(48 * _scale)));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(s.bilingual(KdsText::noActiveOrders));
    title->setObjectName(QStringLiteral("kds-empty"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    setKitFont(title, 18, 800);
    auto *hint = new QLabel(s.bilingual(KdsText::newTicketsAppear));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    setInk(hint, ColorRole::secondaryText);
    _showEmpty(icon, title, hint);
    return;
  }
  const bool built = _columns != nullptr;
  if (!built) _buildColumns();
  _columns->setSpacing(pad);

  // Tickets whose order shows the same head are kept and given the new lines.
  QHash<qint64, KdsTicket *> kept;
  // Files every shown ticket by order id. A ticket taken back for an order in the new list may be
  // reused; whatever is left after the loop is deleted.
  for (KdsTicket *ticket : std::as_const(_tickets)) kept.insert(ticket->orderId(), ticket);
  _tickets.clear();
  // Deletes only the layout items, not the ticket widgets, so reused tickets can be added to a
  // grid again.
  for (QLayout *grid : std::as_const(_columnGrids))
    while (QLayoutItem *item = grid->takeAt(0)) delete item;
  const double scale = _scale;
  const double factor = _appliedFactor;
  QPointer<KdsScreen> self(this);
  for (int c = 0; c < int(std::size(kKdsColumns)); ++c) {
    const KdsColumn column = kKdsColumns[c];
    const Json list = kdsColumnOrders(orders, column);
    QHBoxLayout *heading = _columnHeadings[c];
    const QString countText = QString::number(list.size());
    // Once a badge exists it sits at index 1 of the heading, between the name and the stretch. On
    // the first rebuild index 1 is the stretch, whose widget() is null, so the badge is inserted
    // there. Later rebuilds replace it only when the count text changed.
    auto *count = qobject_cast<StatusBadge *>(heading->itemAt(1)->widget());
    if (!count || count->label() != countText) {
      auto *badge = new StatusBadge(countText, StatusTone::neutral, BadgeSize::sm);
      badge->setObjectName(QStringLiteral("kds-column-count-") + kdsColumnId(column));
      if (count) {
        // replaceWidget returns the old layout item, which is deleted here. The old badge is
        // hidden so it does not stay visible until deleteLater runs.
        delete heading->replaceWidget(count, badge);
        count->hide();
        count->deleteLater();
      } else {
        heading->insertWidget(1, badge);
      }
    }
    _columnNothing[c]->setVisible(list.empty());
    _columnTiles[c]->setVisible(!list.empty());
    for (const Json &order : list) {
      const qint64 id = displayId(order);
      KdsTicket *ticket = kept.take(id);
      // When setOrder refuses the order, the old ticket is discarded and a new one is built. The
      // flags are set again on a reused ticket because they may have changed since it was made.
      if (ticket && ticket->setOrder(order, _advanceBlock(id))) {
        ticket->setHighlighted(_highlighted.contains(id));
        ticket->setBusy(_advancingId == id);
        ticket->setNow(_now);
      } else {
        if (ticket) {
          ticket->hide();
          ticket->deleteLater();
        }
        ticket = new KdsTicket(
            s, order, _now, _highlighted.contains(id), _advancingId == id, _advanceBlock(id),
            [self](const Json &o, const QString &status) {
              if (self) fireAndForget(self->_advance(o, status), QStringLiteral("KDS advance"));
            },
            scale, factor);
      }
      _columnGrids[c]->addWidget(ticket);
      _tickets << ticket;
    }
  }
  // Tickets whose orders are no longer shown at this station.
  for (KdsTicket *gone : std::as_const(kept)) {
    gone->hide();
    gone->deleteLater();
  }
  // The column layout joins the body only when it was just built; reused columns are already in
  // it.
  if (!built) {
    _body->addLayout(_columns);
    _body->addStretch(1);
  }
  _arrangeColumns();
}

// Records the scale and factor so _rebuildTickets can tell when the columns are stale. Each column
// gets a heading row, a "nothing here" label and a tile grid, and a rebuild shows only one of the
// last two.
void KdsScreen::_buildColumns() {
  AppState &s = _appState;
  _columnsScale = _scale;
  _columnsFactor = _appliedFactor;
  _columns = new QBoxLayout(QBoxLayout::LeftToRight);
  const int gap = int(12 * _scale);
  const double scale = _scale;
  for (KdsColumn column : kKdsColumns) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("kds-column-box-") + kdsColumnId(column));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(gap);
    auto *heading = new QHBoxLayout;
    auto *name = new QLabel(
        s.bilingual(column == KdsColumn::fresh ? KdsText::newOrders : KdsText::preparingColumn));
    name->setObjectName(QStringLiteral("kds-column-") + kdsColumnId(column));
    name->setTextFormat(Qt::PlainText);
    setKitFont(name, 18, 800);
    if (column == KdsColumn::preparing) {
      setInk(name, ColorRole::primary);
    } else {
      QPalette palette = name->palette();
      palette.setColor(QPalette::WindowText, s.themeMode() == ThemeMode::Dark
                                                 ? themeColor(ColorRole::onSurface)
                                                 : QColor(BoardColor::darkGreen));
      name->setPalette(palette);
    }
    heading->addWidget(name);
    heading->addStretch(1);
    boxLayout->addLayout(heading);
    auto *nothing = new QLabel(s.bilingual(KdsText::nothingHere));
    nothing->setTextFormat(Qt::PlainText);
    nothing->setAlignment(Qt::AlignCenter);
    setInk(nothing, ColorRole::secondaryText);
    boxLayout->addWidget(nothing);
    auto *tiles = new QWidget;
    // Tickets per row come from the width and the scale fixed at build time, which is why a scale
    // change rebuilds the columns.
    auto *grid = new BoardTileLayout([scale](int width) { return kdsTicketsPerRow(width, scale); },
                                     gap, tiles);
    boxLayout->addWidget(tiles);
    boxLayout->addStretch(1);
    _columns->addWidget(box, 1);
    _columnBoxes << box;
    _columnHeadings << heading;
    _columnNothing << nothing;
    _columnTiles << tiles;
    _columnGrids << grid;
  }
}

void KdsScreen::_arrangeColumns() {
  if (!_columns) return;
  // Columns sit side by side from the expanded width up and stack below it.
  const bool side = windowSizeForWidth(width()) >= WindowSize::expanded;
  const auto direction = side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (_columns->direction() != direction) _columns->setDirection(direction);
}

// Does nothing until the page content exists. Large text asks for 1.18 times the size. Tickets are
// rebuilt only when the scale or the applied factor changed, so repeated resizes at one scale
// rebuild nothing.
void KdsScreen::_applyScale() {
  if (!_content) return;
  const double previous = _scale;
  const double previousFactor = _appliedFactor;
  _scale = applyBoardTextScale(_content, _appState, _largeText ? 1.18 : 1.0, &_appliedFactor);
  if (previous != _scale || previousFactor != _appliedFactor) _rebuildTickets();
}

void KdsScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _applyScale();
  _arrangeColumns();
}

// ---------------------------------------------------------------------------- advance

std::optional<QString> KdsScreen::_advanceBlock(qint64 orderId) const {
  // Builds the same path that _advance posts to, so the demo check judges exactly that write. A
  // demo refusal is reported before a missing permission.
  const QString path = QStringLiteral("/api/tenant/orders/") + QString::number(orderId) +
                       QStringLiteral("/update-status");
  if (!_appState.demoMayWrite(QStringLiteral("POST"), path))
    return _appState.bilingual(KdsText::demoCannotChange);
  const std::optional<AuthSession> session = _appState.session();
  if (!session || !session->can(QStringLiteral("orders.edit")))
    return _appState.bilingual(KdsText::noOrdersEdit);
  return std::nullopt;
}

// Marks this ticket busy and unmarks the previous advance's ticket, so only the current advance
// shows busy. The silent refresh is awaited before the snack, so the order has moved by the time
// the snack shows. A failure in either the post or the refresh ends in an error snack.
QCoro::Task<> KdsScreen::_advance(Json order, QString status) {
  QPointer<KdsScreen> self(this);
  AppState &state = _appState;
  QPointer<DisplayBoard> board(_board);
  const qint64 id = displayId(order);
  const Messenger messenger = messengerOf(this);
  const std::optional<qint64> before = _advancingId;
  _advancingId = id;
  for (KdsTicket *ticket : _tickets) {
    if (ticket->orderId() == id) ticket->setBusy(true);
    if (before && ticket->orderId() == *before) ticket->setBusy(false);
  }
  const QString path = QStringLiteral("/api/tenant/orders/") + QString::number(id) +
                       QStringLiteral("/update-status");
  try {
    Json body = Json::object();
    body["status"] = status.toStdString();
    co_await sendRowWrite(state, path, std::move(body), QStringLiteral("POST"));
    // The board may be disposed while the post runs; then no refresh is attempted.
    if (board) co_await board->refresh(true);
    const BilingualText &head =
        status == QLatin1String("ready") ? KdsText::orderReady : KdsText::startedPreparing;
    showSnackOn(messenger, state.bilingual(head) + QStringLiteral(" · #") +
                               QString::number(boardOrderNumber(order)));
  } catch (...) {
    showSnackOn(messenger, errorText(std::current_exception()));
  }
  // The coroutine can outlive the screen, and everything below touches members.
  if (!self) co_return;
  // A second advance may have started meanwhile: only this advance's own id is cleared.
  if (_advancingId != id) co_return;
  _advancingId.reset();
  for (KdsTicket *ticket : _tickets)
    if (ticket->orderId() == id) ticket->setBusy(false);
}

} // namespace kordal

#include "moc_kds_screen.cpp"
