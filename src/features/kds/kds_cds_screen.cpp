/*
 * Builds the customer display on BoardScreen and redraws its body from two DisplayBoard pollers:
 * one on the customer endpoint filtered to status "ready", one on the kitchen endpoint filtered to
 * "preparing". Each board's changed signal leads to _rebuild. That clears the body and builds a
 * skeleton, an empty notice or two panels of number cards. Only the ready board drives the header
 * and the new-order chime through _watch. The 1 s clock only replaces the clock text, while
 * app-state changes, resizes and shows refresh the header, the scale and the panels' direction.
 * Both boards always share one interval, stored under "cds-interval".
 */
#include "features/kds/kds_cds_screen.h"

#include "app_state/app_state.h"
#include "core/clock.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_texts.h"
#include "features/orders/model/orders_model.h"
#include "platform/alert_sound.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace kordal {

namespace {

// Sets the colour in the widget's own palette, so a label can change ink after it is built, as the
// live text does between online and offline.
void cdsInk(QWidget *label, QColor color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

QLabel *cdsLabel(const QString &text, double pixels, int weight, QColor color) {
  auto *label = new QLabel(text);
  // Plain text keeps order data from being read as rich text. Word wrap starts on, and single-line
  // header texts turn it off.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setKitFont(label, pixels, weight);
  cdsInk(label, color);
  return label;
}

// A rounded box filled and bordered in fixed colours.
class CdsBox : public QWidget {
public:
  CdsBox(QColor fill, QColor border, double radius, double borderWidth = 1)
      : _fill(fill), _border(border), _radius(radius), _borderWidth(borderWidth) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_border, _borderWidth));
    p.setBrush(_fill);
    // The stroke is centred on the path, so the rect shrinks by half the pen width. With width 2
    // it shrinks 1 px on each side and the border stays inside the widget.
    const double inset = _borderWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), _radius, _radius);
  }

private:
  QColor _fill;
  QColor _border;
  double _radius;
  double _borderWidth;
};

// A line across the dark page.
class CdsRule : public QWidget {
public:
  // One pixel high at any width; paintEvent fills the whole rect.
  CdsRule() { setFixedHeight(1); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter(this).fillRect(rect(), QColor(BoardColor::darkRule));
  }
};

QWidget *cdsLegendEntry(const QString &text, QColor dot) {
  auto *entry = new QWidget;
  auto *row = new QHBoxLayout(entry);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  // A radius of 5 on a fixed 10 × 10 box draws a circle, filled and bordered in the same colour.
  auto *mark = new CdsBox(dot, dot, 5);
  mark->setFixedSize(10, 10);
  row->addWidget(mark);
  auto *label = cdsLabel(text, 14, 500, QColor(BoardColor::dim));
  label->setWordWrap(false);
  row->addWidget(label);
  return entry;
}

} // namespace

CdsScreen::CdsScreen(AppState &appState, QWidget *parent, int intervalMs)
    : BoardScreen(appState, QStringLiteral("cds"), parent) {
  // Both boards are created before _buildPage, so they exist even on a locked screen, where the
  // destructor still disposes them.
  _ready = new DisplayBoard(appState, QStringLiteral("cds"),
                            QStringLiteral("/api/tenant/cds/orders"), intervalMs, this);
  _preparing = new DisplayBoard(appState, QStringLiteral("kds"),
                                QStringLiteral("/api/tenant/kds/orders"), intervalMs, this);
  QVBoxLayout *column = _buildPage(KdsText::orderStatus);
  // A locked screen stops here: no header, no connections, and the boards are never started.
  if (!column) return;
  setAutoFillBackground(false);
  _buildHeader(column);
  _offline = new BoardOfflineStrip(appState, std::nullopt, true, 1.0, _content);
  column->addWidget(_offline);
  auto *body = new QWidget;
  body->setObjectName(QStringLiteral("cds-body"));
  _body = new QVBoxLayout(body);
  _body->setContentsMargins(0, 0, 0, 0);
  column->addWidget(body, 1);
  column->addWidget(new CdsRule);
  auto *legend = new QWidget;
  auto *flow = new FlowLayout(legend, Spacing::xl, Spacing::sm);
  flow->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  flow->addWidget(
      cdsLegendEntry(appState.bilingual(KdsText::collectAtCounter), QColor(BoardColor::green)));
  flow->addWidget(
      cdsLegendEntry(appState.bilingual(KdsText::beingPrepared), QColor(BoardColor::blue)));
  auto *legendRow = new QHBoxLayout;
  legendRow->addStretch(1);
  legendRow->addWidget(legend);
  legendRow->addStretch(1);
  column->addLayout(legendRow);

  connect(_ready, &DisplayBoard::changed, this, &CdsScreen::_onReady);
  connect(_preparing, &DisplayBoard::changed, this, &CdsScreen::_onAny);
  // The clock only updates the clock text through _tick. Header refreshes come from the boards,
  // from app state and from showing.
  connect(_clock, &QTimer::timeout, this, &CdsScreen::_tick);
  connect(&appState, &AppState::changed, this, &CdsScreen::_updateHeader);
  _clock->start();
  // The scale is set before the first build, so the first panels get their scaled sizes.
  _applyScale();
  _rebuild();
  _updateHeader();
  // Reads the stored interval and sound before the boards start, so the first timer already runs
  // at the stored interval.
  _loadOptions();
  _ready->start();
  _preparing->start();
}

CdsScreen::~CdsScreen() {
  _clock->stop();
  // Disconnects before dispose, so no changed signal reaches _onReady or _onAny while the screen
  // is being torn down.
  disconnect(_ready, nullptr, this, nullptr);
  disconnect(_preparing, nullptr, this, nullptr);
  _ready->dispose();
  _preparing->dispose();
  _fullscreen.leaveFullscreen();
}

Json CdsScreen::readyOrders() const {
  // Both the ready panel and the chime's id diff read the ready list through this.
  return ordersWithStatus(_ready->orders(), QStringLiteral("ready"));
}

Json CdsScreen::preparingOrders() const {
  return ordersWithStatus(_preparing->orders(), QStringLiteral("preparing"));
}

// ---------------------------------------------------------------------------- header

void CdsScreen::_buildHeader(QVBoxLayout *page) {
  AppState &s = _appState;
  auto *bar = new QWidget;
  FlowLayout *flow = _headerFlow(bar);
  // The same light colour is written out again in _updateHeader for the offline live text and the
  // full-screen icon.
  const QColor light(0xFFD6DDD8);

  QVBoxLayout *titles =
      _headerTitles(flow, kitIcon(KitIcon::arrowBack, light),
                    boardIcon(BoardIcon::roomService, QColor(BoardColor::green)).pixmap(30, 30));
  auto *title = cdsLabel(s.bilingual(KdsText::orderStatus), 22, 800, Qt::white);
  title->setWordWrap(false);
  titles->addWidget(title);
  _live = cdsLabel(QString(), 12, 500, light);
  _live->setObjectName(QStringLiteral("cds-live"));
  _live->setWordWrap(false);
  titles->addWidget(_live);

  auto *right = new QWidget;
  auto *row = new QHBoxLayout(right);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  _clockLabel = cdsLabel(QString(), 26, 800, QColor(BoardColor::green));
  _clockLabel->setObjectName(QStringLiteral("cds-clock"));
  _clockLabel->setWordWrap(false);
  row->addWidget(_clockLabel);
  // _buildControls only creates the three controls; placing them in this right-hand row is up to
  // this header.
  _buildControls();
  row->addWidget(_interval);
  row->addWidget(_sound);
  row->addWidget(_fullscreenButton);
  flow->addWidget(right);
  page->addWidget(bar);
  page->addWidget(new CdsRule);
}

void CdsScreen::_updateHeader() {
  // A locked screen has none of the header widgets, so nothing here may run.
  if (_locked) return;
  AppState &s = _appState;
  _updateBack();
  const bool online = s.isOnline();
  _live->setText(s.bilingual(online ? KdsText::updatingLive : KdsText::notUpdating));
  cdsInk(_live, online ? QColor(BoardColor::green) : QColor(0xFFD6DDD8));
  _clockLabel->setText(boardClockText(_now));
  // The interval box is shown only from medium width up. resizeEvent repeats this check, because a
  // resize does not call this method.
  _interval->setVisible(isAtLeast(this, WindowSize::medium));
  // setInterval always sets both boards to the same value, so the ready board's interval stands
  // for both.
  _showInterval(_ready->intervalMs());
  _sound->setLook(_soundOn ? boardIcon(BoardIcon::bellRing, QColor(BoardColor::green))
                           : boardIcon(BoardIcon::bellOff, QColor(BoardColor::grey)),
                  s.bilingual(_soundOn ? KdsText::soundOn : KdsText::soundOff), false);
  _showFullscreen(QColor(0xFFD6DDD8), false);
  _offline->setVisible(!online);
  // The offline strip shows the ready board's saved time, not the preparing board's.
  _offline->setSavedAt(_ready->savedAt());
}

void CdsScreen::_tick() {
  _now = wallClockAsUtc();
  const QString text = boardClockText(_now);
  // The text is set only when the formatted string differs, so ticks that format the same do not
  // relayout. The null check covers a locked screen, where the label was never built.
  if (_clockLabel && _clockLabel->text() != text) _clockLabel->setText(text);
}

// ---------------------------------------------------------------------------- options

void CdsScreen::_loadOptions() {
  Preferences &preferences = _appState.preferences();
  // A missing or invalid stored value falls back to the ready board's current interval, which is
  // the constructor's intervalMs. Stored sound defaults to on.
  const int interval = readBoardInterval(preferences, _optionKey("interval"), _ready->intervalMs());
  _soundOn = readBoardFlag(preferences, _optionKey("sound"), true);
  _updateHeader();
  // save is false so that loading does not write the value straight back.
  setInterval(interval, false);
}

// Example: picking 10000 in the box calls _chooseInterval, then setInterval(10000, true). Both
// boards reschedule, 10000 is stored under "cds-interval", and the header shows it.
void CdsScreen::setInterval(int ms, bool save) {
  _ready->setInterval(ms);
  _preparing->setInterval(ms);
  if (save) saveBoardOption(_appState.preferences(), _optionKey("interval"), qint64(ms));
  if (!_locked) _updateHeader();
}

// ---------------------------------------------------------------------------- boards

void CdsScreen::_onReady() {
  // Runs before the early returns, because the online state, interval and saved time may change on
  // any notice.
  _updateHeader();
  // While the first load runs there is no list to diff, so only the body is redrawn.
  if (_ready->loading()) {
    _rebuild();
    return;
  }
  // A silent refresh emits changed when it starts, with unchanged orders. Skipping it means one
  // rebuild per poll, when the result arrives.
  if (_ready->refreshing()) return;
  // diff gives the ids not seen before. Any such id chimes when sound is on.
  const QList<qint64> fresh = _watch.diff(boardOrderIds(readyOrders()));
  if (!fresh.isEmpty() && _soundOn) playAlertSound();
  _rebuild();
}

// The preparing board touches neither the header nor the chime; it only redraws the body once a
// refresh is done.
void CdsScreen::_onAny() {
  if (_preparing->refreshing()) return;
  _rebuild();
}

// ---------------------------------------------------------------------------- body

QWidget *CdsScreen::_panel(bool ready, const Json &orders) {
  AppState &s = _appState;
  const QColor accent(ready ? BoardColor::green : BoardColor::blue);
  // The ready panel is tinted with its accent at 7 % fill and 35 % border; the preparing panel
  // uses the plain dark colours.
  auto *panel = ready ? new CdsBox(withOpacity(accent, 0.07), withOpacity(accent, 0.35), 22)
                      : new CdsBox(QColor(BoardColor::darkPanel), QColor(BoardColor::darkRule), 22);
  panel->setObjectName(ready ? QStringLiteral("cds-ready") : QStringLiteral("cds-preparing"));
  auto *column = new QVBoxLayout(panel);
  // Spacing scales with the board: at scale 1.5 the padding is 24 px and the spacing 18 px.
  const int pad = int(16 * _scale);
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(int(12 * _scale));
  auto *title = cdsLabel(s.bilingual(ready ? KdsText::ready : KdsText::nowPreparing).toUpper(),
                         ready ? 30 : 24, 900, accent);
  title->setAlignment(Qt::AlignCenter);
  QFont spaced = title->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  title->setFont(spaced);
  column->addWidget(title);
  if (orders.empty()) {
    auto *empty = cdsLabel(s.bilingual(ready ? KdsText::noOrdersReady : KdsText::nothingInKitchen),
                           16, 400, QColor(BoardColor::dim));
    QFont italic = empty->font();
    italic.setItalic(true);
    empty->setFont(italic);
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty);
  } else {
    auto *tiles = new QWidget;
    // Ready cards aim at 260 px and preparing cards at 170 px, times the scale. The lambda
    // captures that width by value because the layout calls it on every resize, long after _panel
    // returns.
    const double cardWidth = (ready ? 260 : 170) * _scale;
    const int gap = int(12 * _scale);
    auto *grid = new BoardTileLayout(
        [cardWidth](int width) { return cdsCardsPerRow(width, cardWidth); }, gap, tiles);
    for (const Json &order : orders) {
      // displayId only names the figure widgets, for example "cds-ready-42". The number shown is
      // boardOrderNumber with a leading "#".
      const QString id = QString::number(displayId(order));
      const QString number = QStringLiteral("#") + QString::number(boardOrderNumber(order));
      if (ready) {
        auto *card = new CdsBox(QColor(BoardColor::green), withOpacity(Qt::white, 0.35), 18, 2);
        auto *inner = new QVBoxLayout(card);
        const int p = int(18 * _scale);
        inner->setContentsMargins(p, p, p, p);
        inner->setSpacing(Spacing::xs);
        auto *caption =
            cdsLabel(s.bilingual(KdsText::orderCaps), 13, 700, withOpacity(Qt::white, 0.9));
        caption->setAlignment(Qt::AlignCenter);
        inner->addWidget(caption);
        // Drawn at 64 px times the scale, or 42 for preparing cards, then shrunk by BoardFigure
        // when the card is narrower.
        auto *figure = new BoardFigure(number, 64 * _scale, Qt::white);
        figure->setObjectName(QStringLiteral("cds-ready-") + id);
        inner->addWidget(figure);
        auto *pill = cdsLabel(s.bilingual(KdsText::token) + QStringLiteral(" #") +
                                  QString::number(tokenNumber(order)),
                              13, 700, Qt::white);
        pill->setAlignment(Qt::AlignCenter);
        inner->addWidget(pill);
        grid->addWidget(card);
      } else {
        auto *card = new CdsBox(QColor(BoardColor::darkCard), QColor(BoardColor::darkRule), 14, 1);
        auto *inner = new QVBoxLayout(card);
        const int p = int(14 * _scale);
        inner->setContentsMargins(p, p, p, p);
        inner->setSpacing(Spacing::xxs);
        auto *figure = new BoardFigure(number, 42 * _scale, Qt::white);
        figure->setObjectName(QStringLiteral("cds-preparing-") + id);
        inner->addWidget(figure);
        auto *token = cdsLabel(QStringLiteral("#") + QString::number(tokenNumber(order)), 12, 500,
                               QColor(BoardColor::dim));
        token->setAlignment(Qt::AlignCenter);
        inner->addWidget(token);
        grid->addWidget(card);
      }
    }
    column->addWidget(tiles);
  }
  // The stretch keeps the title and the cards at the top when the panel is taller than its
  // content.
  column->addStretch(1);
  return panel;
}

void CdsScreen::_rebuild() {
  if (_locked) return;
  // Counted on every call, including skeleton and empty builds; builds() exposes the count.
  ++_builds;
  // Reset before clearing, so _arrange never touches the layout of the previous build. Only the
  // two-panel branch sets it again.
  _panels = nullptr;
  clearLayout(_body);
  AppState &s = _appState;
  // The skeleton appears only while both boards are still on their first load. If only one is
  // loading, its panel shows with an empty list.
  if (_ready->loading() && _preparing->loading()) {
    auto *skeleton =
        new SkeletonGrid(isAtLeast(this, WindowSize::expanded) ? 2 : 1, 4, 150 * _scale, 12,
                         QMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg));
    skeleton->setObjectName(QStringLiteral("cds-skeleton"));
    _body->addWidget(skeleton);
    _body->addStretch(1);
    return;
  }
  const Json ready = readyOrders();
  const Json preparing = preparingOrders();
  if (ready.empty() && preparing.empty()) {
    auto *icon = new QLabel;
    const int side = int(56 * _scale);
    icon->setPixmap(boardIcon(BoardIcon::roomService, QColor(BoardColor::dim)).pixmap(side, side));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = cdsLabel(s.bilingual(KdsText::noActiveOrders), 30, 800, Qt::white);
    title->setObjectName(QStringLiteral("cds-empty"));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = cdsLabel(s.bilingual(KdsText::numberWillAppear), 18, 400, QColor(BoardColor::dim));
    hint->setAlignment(Qt::AlignCenter);
    _showEmpty(icon, title, hint);
    return;
  }
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->viewport()->setAutoFillBackground(false);
  auto *holder = new QWidget;
  const int g = int(16 * _scale);
  _panels = new QBoxLayout(QBoxLayout::LeftToRight, holder);
  _panels->setContentsMargins(g, g, g, g);
  _panels->setSpacing(g);
  // Each panel has stretch 1, so the two share the width equally when side by side.
  _panels->addWidget(_panel(true, ready), 1, Qt::AlignTop);
  _panels->addWidget(_panel(false, preparing), 1, Qt::AlignTop);
  scroll->setWidget(holder);
  // setWidget turns the holder's fill on; the body's near-black shows through only without it.
  holder->setAutoFillBackground(false);
  _body->addWidget(scroll, 1);
  // Sets the new panels' direction for the current width at once, rather than waiting for a
  // resize.
  _arrange();
}

void CdsScreen::_arrange() {
  if (!_panels) return;
  const WindowSize size = windowSizeForWidth(width());
  // From expanded width up the panels sit side by side; below that they stack.
  const bool side = size >= WindowSize::expanded;
  const auto direction = side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // The direction is changed only when it differs, which avoids a relayout on each resize.
  if (_panels->direction() != direction) _panels->setDirection(direction);
}

void CdsScreen::_applyScale() {
  // _content is null on a locked screen, so no scale is applied there.
  if (!_content) return;
  const double previous = _scale;
  _scale = applyBoardTextScale(_content, _appState, 1.0, &_appliedFactor);
  // Card and figure sizes are fixed at build time, so a changed scale needs a full rebuild.
  if (previous != _scale) _rebuild();
}

void CdsScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The text scale depends on the window size, so a resize may change it and rebuild the body.
  _applyScale();
  _arrange();
  if (!_locked) _interval->setVisible(isAtLeast(this, WindowSize::medium));
}

void CdsScreen::paintEvent(QPaintEvent *) {
  // A locked screen paints nothing here and leaves the locked page to draw itself. Otherwise the
  // whole widget is filled dark, since autoFillBackground was turned off.
  if (_locked) return;
  QPainter(this).fillRect(rect(), QColor(BoardColor::darkPage));
}

} // namespace kordal

#include "moc_kds_cds_screen.cpp"
