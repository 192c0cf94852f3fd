#pragma once
// The signed-in main window: the five pages (Dashboard, Orders, POS, Alerts, More), one of
// three navigation layouts by window size, the exit guard, update banner and sync strip above
// the current page, the fade-through page switch, and the deep links that clicked desktop
// notifications leave in the state.
//
// The pages come from the shell page registry (shell_page_registry.h). Dashboard, Orders,
// Alerts and More are built afresh for every refreshGeneration of the state (their hosts are
// named "dashboard-<n>", "orders-<n>", "alerts-<n>", "modules-<n>"); POS is built once and
// kept for the life of the shell (host "pos"). The page area is one widget that never changes
// parent, so crossing a layout threshold keeps every page and its state. Full pages (modules,
// order details, About) are pushed on the Navigator that encloses the shell; the root UI makes
// the shell a Navigator's root.

#include "shell/shell_layout.h"
#include "shell/shell_sidebar.h"
#include "shell/shell_sync_strip.h"
#include "shell/shell_top_bars.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QStackedWidget;

namespace kordal {

class AppState;
class PageFadeThrough;
class TickerSwitch;

class OperationsShell : public QWidget {
  Q_OBJECT
public:
  explicit OperationsShell(AppState &appState, QWidget *parent = nullptr);
  ~OperationsShell() override;

  AppState &appState() const { return _appState; }
  const ShellLayout &shellLayout() const { return _layout; }
  // The text scale factor the shell's texts are drawn at (the app's, × 1.3 on extra-large).
  double textScaleFactor() const { return _textScaleFactor; }

  // The keyed host of a page (its object name is the page key) and the screen inside it.
  QWidget *pageHost(int index) const;
  QWidget *page(int index) const;
  int builtGeneration() const { return _builtGeneration; }
  QWidget *content() const { return _content; }
  PageFadeThrough *pageArea() const { return _fade; }
  QStackedWidget *pageStack() const { return _stack; }

  detail::DesktopSidebar *sidebar() const { return _sidebar; }
  detail::DesktopTopBar *desktopTopBar() const { return _desktopBar; }
  detail::MobileTopBar *mobileTopBar() const { return _mobileBar; }
  detail::PageDestinations *navRail() const { return _rail; }
  detail::PageDestinations *bottomBar() const { return _bottomBar; }
  detail::SyncStrip *syncStrip() const { return _syncStrip; }

  // Routes one notification route (see deepLinkTarget).
  void openDeepLink(const QString &route);

Q_SIGNALS:
  // After a deep link was handled.
  void deepLinkOpened(const QString &route);

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void _build();
  void _ensurePages();
  void _applyLayout(bool force);
  void _applyTextScale();
  void _refreshChrome();
  QWidget *_newPageHost(int index);

  AppState &_appState;
  ShellLayout _layout;
  bool _layoutKnown = false;
  double _textScaleFactor = 1.0;

  QBoxLayout *_root = nullptr;
  QBoxLayout *_bodyRow = nullptr;
  QBoxLayout *_contentColumn = nullptr;
  QWidget *_content = nullptr;
  QStackedWidget *_stack = nullptr;
  PageFadeThrough *_fade = nullptr;
  detail::SyncStrip *_syncStrip = nullptr;

  QPointer<detail::DesktopSidebar> _sidebar;
  QPointer<detail::DesktopTopBar> _desktopBar;
  QPointer<detail::MobileTopBar> _mobileBar;
  QPointer<detail::PageDestinations> _rail;
  QPointer<detail::PageDestinations> _bottomBar;

  int _builtGeneration = -1;
  QList<QPointer<QWidget>> _builtPages; // hosts, in page order
  QList<QPointer<TickerSwitch>> _tickers;

  struct Selection;
  std::unique_ptr<Selection> _selection;
};

} // namespace kordal
