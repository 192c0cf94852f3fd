/*
 * Hosts the signed-in pages in a stacked widget behind a fade, and switches the navigation chrome
 * by layout kind: sidebar and desktop top bar when large, a mobile top bar with a rail when
 * medium, and a mobile top bar with a bottom bar otherwise. A StateSlice over selectShell calls
 * _build whenever one of its tuple members changes. _build creates any missing pages, switches the
 * current page and refreshes the chrome. Size, show and reparent events and theme or text-scale
 * changes go through _applyLayout. It reapplies the text scale only when the size class changes
 * and rebuilds the chrome only when the kind changes or when forced.
 */
#include "shell/operations_shell.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/modules/modules_catalogue.h"
#include "shell/shell_page_fade.h"
#include "shell/shell_page_registry.h"
#include "shell/shell_pages.h"
#include "shell/shell_sidebar.h"
#include "shell/shell_sync_strip.h"
#include "shell/shell_ticker_switch.h"
#include "shell/shell_top_bars.h"
#include "ui/max_content_width.h"
#include "ui/ui_navigator.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include <tuple>

namespace kordal {

namespace {

using ShellSelection =
    std::tuple<int, QString, std::shared_ptr<const AuthSession>, std::optional<QString>,
               std::optional<QString>, std::optional<QString>, bool, int>;

ShellSelection selectShell(const AppState &s) {
  // A missing dashboard and an empty map both count as empty. The tuple carries true only while an
  // empty dashboard is refreshing, so both the start and the end of that load change the
  // selection.
  const bool emptyDashboard = !s.dashboard() || jsonMapRef(*s.dashboard()).empty();
  return {s.pageIndex(),
          s.locale(),
          s.sessionHandle(),
          s.branchId(),
          s.pendingRoute(),
          detail::restaurantNameOf(s),
          emptyDashboard && s.refreshing(),
          s.refreshGeneration()};
}

// The panel of a page whose screen is not registered.
QWidget *placeholderPage(const QString &label) {
  // Created without a parent. The host layout it is added to reparents it.
  auto *panel = new QWidget;
  panel->setObjectName(QStringLiteral("shell-placeholder"));
  auto *column = new QVBoxLayout(panel);
  auto *title = new QLabel(label, panel);
  title->setTextFormat(Qt::PlainText);
  setKitFont(title, TextSize::titleLarge, 800);
  setInk(title, ColorRole::secondaryText);
  column->addStretch();
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addStretch();
  return panel;
}

QCoro::Task<> pushOnNavigator(QPointer<QWidget> context, QWidget *page) {
  Navigator *navigator = context ? Navigator::of(context) : nullptr;
  if (!navigator || !page) {
    // The page is not pushed anywhere, so it is deleted here. A null page makes this a no-op.
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

} // namespace

struct OperationsShell::Selection {
  StateSlice<ShellSelection> slice;
};

OperationsShell::OperationsShell(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState) {
  setObjectName(QStringLiteral("operations-shell"));
  // One null slot per page. _ensurePages fills the slots, and pageHost's bounds check relies on
  // their count.
  for (int i = 0; i < kShellPageCount; ++i) {
    _builtPages.append(nullptr);
    _tickers.append(nullptr);
  }

  // children
  _content = new QWidget(this);
  _content->setObjectName(QStringLiteral("shell-content"));
  _stack = new QStackedWidget;
  _stack->setObjectName(QStringLiteral("shell-pages"));
  // The stack has no parent of its own. It is reparented by being wrapped in MaxContentWidth
  // inside the fade.
  _fade = new PageFadeThrough(new MaxContentWidth(_stack), _content);
  _fade->setObjectName(QStringLiteral("shell-page-area"));
  _syncStrip = new detail::SyncStrip(appState, _content);

  // layout
  _root = new QVBoxLayout(this);
  _root->setContentsMargins(0, 0, 0, 0);
  _root->setSpacing(0);
  _bodyRow = new QHBoxLayout;
  _bodyRow->setContentsMargins(0, 0, 0, 0);
  _bodyRow->setSpacing(0);
  _bodyRow->addWidget(_content, 1);
  _root->addLayout(_bodyRow, 1);

  _contentColumn = new QVBoxLayout(_content);
  _contentColumn->setContentsMargins(0, 0, 0, 0);
  _contentColumn->setSpacing(0);
  // Either part may be absent, in which case nothing is added. Because the guard lives in the
  // shell, close prevention is on exactly while the shell is shown.
  if (QWidget *guard = buildShellPart(ShellPart::exitGuard, appState)) {
    guard->setParent(_content);
    _contentColumn->addWidget(guard);
  }
  if (QWidget *banner = buildShellPart(ShellPart::updateBanner, appState)) {
    banner->setParent(_content);
    _contentColumn->addWidget(banner);
  }
  _contentColumn->addWidget(_syncStrip);
  _contentColumn->addWidget(_fade, 1);

  // connections
  _selection.reset(new Selection{StateSlice<ShellSelection>(
      this, appState, selectShell, [this](const ShellSelection &) { _build(); })});
  followState(
      this, appState,
      [](const AppState &s) { return std::make_tuple(s.themeMode(), s.textScale()); },
      [this] {
        // Clearing _layoutKnown defeats _applyTextScale's early return, so the style sheet is
        // rebuilt for a new theme even when the factor is unchanged.
        _layoutKnown = false; // the sheet follows the theme as well as the scale
        _applyTextScale();
        _layoutKnown = true;
        // Returns early unless the size changed the layout, so the chrome is refreshed on the next
        // line as well.
        _applyLayout(false);
        _refreshChrome();
      });
  followState(
      this, appState, [](const AppState &s) { return s.unreadNotificationCount(); },
      [this] {
        if (_sidebar) _sidebar->refresh();
      });

  // first update
  _applyLayout(true);
  _build();
}

OperationsShell::~OperationsShell() = default;

QWidget *OperationsShell::pageHost(int index) const {
  // Indexes outside the slots, and pages whose host has been deleted, give null.
  return index >= 0 && index < _builtPages.size() ? _builtPages[index].data() : nullptr;
}

QWidget *OperationsShell::page(int index) const {
  QWidget *host = pageHost(index);
  if (!host || !host->layout() || host->layout()->count() == 0) return nullptr;
  // The screen is the first item of the host's layout: either the shell part or the placeholder.
  return host->layout()->itemAt(0)->widget();
}

QWidget *OperationsShell::_newPageHost(int index) {
  auto *host = new QWidget;
  const QString prefix = pageKeyPrefix(index);
  // For example, a prefix "x" at generation 3 gives "x-3". An empty prefix gives "pos".
  host->setObjectName(prefix.isEmpty()
                          ? QStringLiteral("pos")
                          : prefix + QLatin1Char('-') + QString::number(_builtGeneration));
  auto *layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget *screen = buildShellPart(shellPartOfPage(index), _appState);
  // Falls back to a placeholder titled with the page's label. value() gives an empty label when
  // there is none.
  if (!screen) screen = placeholderPage(pageLabels(_appState).value(index));
  layout->addWidget(screen);
  return host;
}

void OperationsShell::_ensurePages() {
  const int generation = _appState.refreshGeneration();
  // Returns early only when the generation is unchanged and the POS page exists.
  if (generation == _builtGeneration && _builtPages[kPosPage]) return;
  const bool rebuild = generation != _builtGeneration;
  _builtGeneration = generation;
  for (int i = 0; i < kShellPageCount; ++i) {
    // The POS page is built once and survives new refresh generations. The other pages are rebuilt
    // when the generation changes, or when they are missing.
    if (i == kPosPage) {
      if (_builtPages[i]) continue;
    } else if (!rebuild && _builtPages[i]) {
      continue;
    }
    if (QWidget *old = _builtPages[i]) {
      // The old host is taken out of the stack and hidden at once, but deleted only after control
      // returns to the event loop.
      _stack->removeWidget(old);
      old->hide();
      old->deleteLater();
    }
    QWidget *host = _newPageHost(i);
    // The old host was removed first, so inserting at i keeps each stack index equal to its page
    // index.
    _stack->insertWidget(i, host);
    _builtPages[i] = host;
    // The ticker is a child of its host, so it goes away together with the host.
    _tickers[i] = new TickerSwitch(host);
  }
}

void OperationsShell::_build() {
  if (std::optional<QString> route = _appState.takeNotificationRoute()) {
    const QString pending = *route;
    // The route is copied and opened on a later event-loop turn, after this build has finished.
    QTimer::singleShot(0, this, [this, pending] { openDeepLink(pending); });
  }
  _ensurePages();
  // Clamped into the page range. For example, -1 gives 0, and 99 gives the last page.
  const int index = std::clamp(_appState.pageIndex(), 0, kShellPageCount - 1);
  if (_stack->currentIndex() != index) _stack->setCurrentIndex(index);
  for (int i = 0; i < kShellPageCount; ++i)
    if (_tickers[i]) _tickers[i]->setActive(i == index);
  _fade->setPageIndex(index);
  _refreshChrome();
}

void OperationsShell::openDeepLink(const QString &route) {
  const DeepLinkTarget target = deepLinkTarget(route);
  // The page is selected first. The order detail and the module are then opened without waiting
  // for them to finish.
  _appState.selectPage(target.page);
  if (target.orderId)
    fireAndForget(
        pushOnNavigator(QPointer<QWidget>(this), buildOrderDetailPage(_appState, *target.orderId)),
        QStringLiteral("Order detail"));
  if (target.moduleId)
    fireAndForget(openModule(this, _appState, *target.moduleId), QStringLiteral("Deep link"));
  Q_EMIT deepLinkOpened(route);
}

bool OperationsShell::event(QEvent *event) {
  // The base class handles the event first. After a show or a reparent, window() may be a
  // different size or a different window, so the layout is recomputed.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) _applyLayout(false);
  return handled;
}

void OperationsShell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _applyLayout(false);
}

void OperationsShell::_applyTextScale() {
  const double appFactor = kordal::textScaleFactor(systemTextScale(), _appState.textScale());
  // The large-screen scale multiplies the app factor. For example, if largeScreenScale gave 1.25
  // at an app factor of 1.2, the factor would be 1.5.
  const double factor = appFactor * largeScreenScale(_layout.sizeClass);
  if (factor == _textScaleFactor && _layoutKnown) return;
  _textScaleFactor = factor;
  if (factor == appFactor) {
    // When the large-screen scale leaves the factor equal to the app factor, the shell drops its
    // own sheet and font and follows the app's.
    setStyleSheet(QString());
    setFont(QFont());
    // Marks the font as not set here, so the parent's font propagates again.
    setAttribute(Qt::WA_SetFont, false);
  } else {
    // The kit's own sheet at the larger factor, so every text of the shell grows alike.
    setStyleSheet(themeFor(_appState.themeMode()).styleSheet(factor));
    QFont font;
    font.setFamilies(kitFontFamilies());
    font.setPixelSize(scaledFontPixels(TextSize::bodyMedium, factor));
    setFont(font);
  }
  if (_sidebar) _sidebar->setTextScale(_layout.textScale);
}

void OperationsShell::_applyLayout(bool force) {
  QWidget *w = window();
  const ShellLayout next = shellLayoutFor(
      QSizeF(w->size()), kordal::textScaleFactor(systemTextScale(), _appState.textScale()));
  // Computed before the equality check so that the forced first call still sees a kind change.
  const bool kindChanged = !_layoutKnown || next.kind != _layout.kind;
  if (!force && _layoutKnown && next == _layout) return;
  // Only a change of size class alters largeScreenScale, so only then is the text scale reapplied.
  const bool scaleChanged = !_layoutKnown || next.sizeClass != _layout.sizeClass;
  _layout = next;
  if (scaleChanged) {
    _layoutKnown = false;
    _applyTextScale();
  }
  _layoutKnown = true;

  if (kindChanged || force) {
    const bool large = _layout.kind == ShellLayoutKind::large;
    const bool medium = _layout.kind == ShellLayoutKind::medium;
    if (large) {
      // Large kind: the mobile top bar, rail and bottom bar go. The sidebar sits left of the
      // content, and the desktop bar at the top of the content column.
      delete _mobileBar;
      delete _rail;
      delete _bottomBar;
      if (!_sidebar) {
        _sidebar = new detail::DesktopSidebar(_appState, this);
        _sidebar->setTextScale(_layout.textScale);
        _bodyRow->insertWidget(0, _sidebar);
      }
      if (!_desktopBar) {
        _desktopBar = new detail::DesktopTopBar(_appState, _content);
        _contentColumn->insertWidget(0, _desktopBar);
      }
    } else {
      delete _sidebar;
      delete _desktopBar;
      if (!_mobileBar) {
        _mobileBar = new detail::MobileTopBar(_appState, this);
        // The mobile bar sits above the whole body row. The bottom bar is added below it, while
        // the rail sits left of the content.
        _root->insertWidget(0, _mobileBar);
      }
      if (medium) {
        delete _bottomBar;
        if (!_rail) {
          _rail =
              new detail::PageDestinations(_appState, detail::PageDestinations::Kind::rail, this);
          _bodyRow->insertWidget(0, _rail);
        }
      } else {
        delete _rail;
        if (!_bottomBar) {
          _bottomBar = new detail::PageDestinations(
              _appState, detail::PageDestinations::Kind::bottomBar, this);
          _root->addWidget(_bottomBar);
        }
      }
    }
  }
  // Runs on every layout change, including those that leave the kind the same.
  _syncStrip->setShort(_layout.shortWindow);
  _refreshChrome();
}

void OperationsShell::_refreshChrome() {
  const QList<QString> labels = pageLabels(_appState);
  const int index = std::clamp(_appState.pageIndex(), 0, kShellPageCount - 1);
  if (_sidebar) _sidebar->refresh();
  if (_desktopBar)
    _desktopBar->refresh(labels.value(index), _layout.desktopBarHeight,
                         pagePadding(_layout.sizeClass, _layout.textScale));
  if (_mobileBar) _mobileBar->refresh(_layout.mobileBarHeight);
  if (_rail) _rail->refresh(labels, _layout.railExtended, 0);
  if (_bottomBar) _bottomBar->refresh(labels, true, _layout.bottomBarHeight);
}

} // namespace kordal

#include "moc_operations_shell.cpp"
