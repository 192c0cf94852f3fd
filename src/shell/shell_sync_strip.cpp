/*
 * Two top-bar widgets that read AppState and redraw through followState. RefreshButton starts a
 * manual refresh and swaps its icon for a spinner while the refresh runs. SyncStrip shows the
 * online status, the last save and the queue in one line, with a Sync button that flushes the
 * queue. The strip's background eases between an online tint and an offline tint only when the
 * online flag flips.
 */
#include "shell/shell_sync_strip.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "shell/shell_icons.h"
#include "shell/shell_status_texts.h"
#include "shell/shell_texts.h"
#include "shell/shell_widgets.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_motion.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

namespace kordal::detail {

namespace {

// The strip's offline tint; the online tint and the icon inks are the success and warning tones.
constexpr QRgb kOfflineAmber = 0xFFD88A28;

QColor stripColor(bool online) {
  return online ? withOpacity(toneColor(StatusTone::success), 0.09)
                : withOpacity(QColor::fromRgba(kOfflineAmber), 0.14);
}

// The button may be deleted while the refresh is awaited, so it is held by QPointer and signalled
// only if it still exists; the message bar is shown either way.
QCoro::Task<> runManualRefresh(AppState *state, Messenger messenger,
                               QPointer<RefreshButton> button) {
  const bool result = co_await state->manualRefresh();
  showSnackOn(messenger, refreshOutcomeText(*state, result));
  if (button) Q_EMIT button->refreshEnded(result);
}

} // namespace

RefreshButton::RefreshButton(AppState &appState, QWidget *parent)
    : QToolButton(parent), _appState(appState), _spinner(new Spinner(18, 2, this)) {
  setObjectName(QStringLiteral("top-refresh"));
  setButtonKind(this, ButtonKind::icon);
  setAutoRaise(true);
  setIconSize(QSize(20, 20));
  _spinner->hide();
  connect(this, &QToolButton::clicked, this, [this] {
    // Clicks during a running refresh, or while signed out, start nothing.
    if (_appState.manualRefreshing() || !_appState.signedIn()) return;
    fireAndForget(runManualRefresh(&_appState, messengerOf(this), QPointer<RefreshButton>(this)),
                  QStringLiteral("Manual refresh"));
  });
  followState(
      this, appState,
      [](const AppState &s) {
        return std::make_tuple(s.manualRefreshing(), s.signedIn(), s.locale());
      },
      [this] { _update(); });
  _update();
}

bool RefreshButton::spinning() const { return _appState.manualRefreshing(); }

void RefreshButton::_update() {
  setToolTip(_appState.bilingual(ShellText::refreshEverything));
  const bool running = _appState.manualRefreshing();
  setIcon(running ? QIcon() : kitIcon(KitIcon::refresh, ColorRole::onSurface));
  _spinner->setVisible(running);
  // Centres the 18-pixel spinner in the button; for example, a 36-wide hint gives an offset of 9.
  _spinner->move((sizeHint().width() - 18) / 2, (sizeHint().height() - 18) / 2);
  setEnabled(!running && _appState.signedIn());
}

SyncStrip::SyncStrip(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _icon(new QLabel(this)), _line(new QLabel(this)),
      _sync(new QPushButton(this)), _spinner(new Spinner(15, 2, _sync)),
      _tint(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("sync-strip"));
  _line->setObjectName(QStringLiteral("sync-strip-text"));
  _line->setTextFormat(Qt::PlainText);
  _line->setWordWrap(true);
  setKitFont(_line, 12, 700);
  _sync->setObjectName(QStringLiteral("sync-strip-sync"));
  setButtonKind(_sync, ButtonKind::text);
  _sync->setIconSize(QSize(17, 17));
  _spinner->hide();

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 6, 8, 6);
  row->setSpacing(10);
  row->addWidget(_icon);
  row->addWidget(_line, 1);
  row->addWidget(_sync);

  _tint->setEasingCurve(QEasingCurve::InOutCubic);
  connect(_tint, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    _background = v.value<QColor>();
    update();
  });
  connect(_sync, &QPushButton::clicked, this, [this] {
    // A second click while a sync runs is ignored, and _update also disables the button during
    // that time.
    if (_appState.isSyncing()) return;
    fireAndForget(_appState.flushQueue(), QStringLiteral("Sync"));
  });
  followState(
      this, appState,
      [](const AppState &s) {
        return std::make_tuple(s.locale(), s.isOnline(), s.isSyncing(), s.pendingCount(),
                               s.offlineSavedAt(), s.syncNeedsSignIn());
      },
      [this] { _update(); });
  _update();
}

QString SyncStrip::text() const { return _line->text(); }

void SyncStrip::setShort(bool isShort) {
  if (isShort == _short) return;
  _short = isShort;
  _update();
}

void SyncStrip::_update() {
  const bool online = _appState.isOnline();
  // The flag is compared before _online is overwritten, so only a real flip of the online flag
  // animates the tint.
  const bool changedState = online != _online;
  _online = online;
  _line->setText(
      syncStripText(_appState, online, _appState.offlineSavedAt(), _appState.pendingCount()));
  const QFontMetrics metrics(kitFont(12, 700));
  // Caps the wrapped line at two lines of the 12-point bold font plus 2 pixels.
  _line->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
  _icon->setPixmap(shellIconPixmap(online ? ShellIcon::cloudDone : ShellIcon::cloudOff,
                                   toneColor(online ? StatusTone::success : StatusTone::warning),
                                   19, devicePixelRatioF()));

  const bool syncing = _appState.isSyncing();
  _sync->setText(_appState.bilingual(ShellText::sync));
  _sync->setIcon(syncing ? QIcon() : kitIcon(KitIcon::sync, ColorRole::primary));
  _sync->setEnabled(!syncing);
  _sync->setMinimumHeight(_short ? 32 : 40);
  _sync->setMaximumHeight(_short ? 32 : 46);
  _spinner->setVisible(syncing);
  // The spinner sits at the left of the button where the icon was, since the icon is cleared while
  // syncing.
  _spinner->move(12, (_sync->sizeHint().height() - 15) / 2);

  const double base = _short ? 38 : 48;
  // The height follows the text scale, from a base of 38 in short windows and 48 otherwise.
  setMinimumHeight(static_cast<int>(std::lround(scaledSize(this, base))));
  layout()->setContentsMargins(16, _short ? 2 : 6, 8, _short ? 2 : 6);

  const QColor target = stripColor(online);
  // The first update paints the target colour at once. Later updates without an online flip set
  // the colour directly, unless a tint animation is still running, which is left to reach its own
  // end.
  if (_first || !changedState) {
    if (_first) _background = target;
    _first = false;
    if (_tint->state() != QAbstractAnimation::Running) _background = target;
    update();
    return;
  }
  const int ms = motionDuration(260);
  _tint->stop();
  // A zero motion duration jumps straight to the target colour.
  if (ms <= 0) {
    _background = target;
    update();
    return;
  }
  _tint->setDuration(ms);
  // Starting from the colour painted now lets a flip partway through an animation turn back
  // without a jump.
  _tint->setStartValue(_background);
  _tint->setEndValue(target);
  _tint->start();
}

void SyncStrip::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), _background);
}

} // namespace kordal::detail

#include "moc_shell_sync_strip.cpp"
