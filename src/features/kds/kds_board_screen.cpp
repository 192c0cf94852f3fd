/*
 * Builds the parts that every board screen shares and leaves board-specific work to subclasses
 * through _updateHeader, _applyScale and _chooseInterval. A subclass constructor calls _buildPage
 * first. A null result means the locked notice is shown and nothing else may be built. Otherwise
 * the subclass builds its header with _headerFlow, _headerTitles and _buildControls, then places
 * the returned widgets itself. The 1 s clock is created here but not connected or started, so the
 * subclass does both. On first show the window's full-screen state is captured once, and every
 * show reapplies the text scale and refreshes the header.
 */
#include "features/kds/kds_board_screen.h"

#include "app_state/app_state.h"
#include "core/clock.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_texts.h"
#include "platform/alert_sound.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace kordal {

BoardScreen::BoardScreen(AppState &appState, const QString &key, QWidget *parent)
    : QWidget(parent), _appState(appState), _key(key), _fullscreen(this) {
  setObjectName(key + QStringLiteral("-screen"));
  _now = wallClockAsUtc();
  // Decided here from the session at construction. Every later step checks this flag rather than
  // asking the session again.
  _locked = !canViewBoard(appState);
  _clock = new QTimer(this);
  _clock->setInterval(1000);
}

BoardScreen::~BoardScreen() = default;

// Example: key "cds" and option "sound" give "cds-sound". That string is both the button's element
// key and the stored preference name.
QString BoardScreen::_optionKey(const char *option) const {
  return _key + u'-' + QLatin1String(option);
}

QVBoxLayout *BoardScreen::_buildPage(const BilingualText &title) {
  auto *page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // When locked, the page holds only the notice and _content stays null. Subclass _applyScale
  // relies on that null to do nothing.
  if (_locked) {
    page->addWidget(new BoardLocked(_appState.bilingual(title),
                                    _appState.bilingual(KdsText::noOrdersView), this));
    return nullptr;
  }
  _content = new QWidget;
  _content->setObjectName(_key + QStringLiteral("-board"));
  auto *column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  page->addWidget(_content);
  return column;
}

FlowLayout *BoardScreen::_headerFlow(QWidget *bar) {
  bar->setObjectName(_key + QStringLiteral("-header"));
  auto *flow = new FlowLayout(bar, Spacing::lg, Spacing::sm);
  flow->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  return flow;
}

QVBoxLayout *BoardScreen::_headerTitles(FlowLayout *flow, const QIcon &back, const QPixmap &icon) {
  auto *left = new QWidget;
  auto *leftRow = new QHBoxLayout(left);
  leftRow->setContentsMargins(0, 0, 0, 0);
  leftRow->setSpacing(Spacing::md);
  // Hidden at first; _updateBack shows it once this screen is found on a Navigator's page stack.
  _back = new BoardButton(_optionKey("back"));
  _back->setLook(back, _appState.bilingual(KdsText::back), false);
  _back->setVisible(false);
  connect(_back, &QToolButton::clicked, this, [this] {
    if (Navigator *n = Navigator::of(this)) n->popPage(this);
  });
  leftRow->addWidget(_back);
  auto *iconLabel = new QLabel;
  iconLabel->setPixmap(icon);
  leftRow->addWidget(iconLabel);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(0);
  leftRow->addLayout(titles);
  flow->addWidget(left);
  return titles;
}

void BoardScreen::_buildControls() {
  _interval = new QComboBox;
  _interval->setObjectName(_optionKey("interval"));
  for (int ms : kBoardIntervals) _interval->addItem(boardIntervalLabel(ms), ms);
  connect(_interval, &QComboBox::activated, this,
          [this](int index) { _chooseInterval(_interval->itemData(index).toInt()); });
  _sound = new BoardButton(_optionKey("sound"));
  connect(_sound, &QToolButton::clicked, this, &BoardScreen::_toggleSound);
  _fullscreenButton = new BoardButton(_optionKey("fullscreen"));
  connect(_fullscreenButton, &QToolButton::clicked, this, [this] {
    _fullscreen.toggleFullscreen();
    _updateHeader();
  });
}

void BoardScreen::_updateBack() {
  if (!_back) return;
  Navigator *navigator = Navigator::of(this);
  // Shown only when this screen was pushed as a page, so that popPage has a page to go back from.
  _back->setVisible(navigator && navigator->pages().contains(this));
}

void BoardScreen::_showInterval(int intervalMs) {
  // boardIntervalShown picks the offered value that stands for intervalMs. If findData still finds
  // nothing, index -1 leaves the box with no selection.
  _interval->setCurrentIndex(_interval->findData(boardIntervalShown(intervalMs)));
}

void BoardScreen::_showFullscreen(QColor ink, bool marked) {
  const bool full = _fullscreen.isFullscreen();
  // The button is drawn as selected only while in full screen and only when the caller asks for
  // the mark.
  _fullscreenButton->setLook(
      kitIcon(full ? KitIcon::fullscreenExit : KitIcon::fullscreen, ink),
      _appState.bilingual(full ? KdsText::exitFullscreen : KdsText::fullscreen), marked && full);
}

void BoardScreen::_showEmpty(QWidget *icon, QWidget *title, QWidget *hint) {
  auto *empty = new QWidget;
  auto *column = new QVBoxLayout(empty);
  column->addStretch(1);
  column->addWidget(icon);
  column->addWidget(title);
  column->addWidget(hint);
  column->addStretch(1);
  _body->addWidget(empty, 1);
}

void BoardScreen::_toggleSound() {
  _soundOn = !_soundOn;
  _updateHeader();
  // Preference write failures are swallowed inside saveBoardOption, so the toggle works even when
  // storing fails. The chime plays only when turning sound on, as an audible check.
  saveBoardOption(_appState.preferences(), _optionKey("sound"), _soundOn);
  if (_soundOn) playAlertSound();
}

void BoardScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // initFullscreen runs only once, so the remembered state is the window's state before this board
  // ever changed it.
  if (!_shownOnce) {
    _shownOnce = true;
    _fullscreen.initFullscreen();
  }
  // The scale is reapplied on every show because the window may have changed size while hidden.
  // The header is skipped when locked because its widgets were never built.
  _applyScale();
  if (!_locked) _updateHeader();
}

} // namespace kordal

#include "moc_kds_board_screen.cpp"
