#pragma once
// The bars around the shell's pages: the desktop top bar (large windows), the mobile top bar
// (medium and compact), the navigation rail (medium), the bottom navigation bar (compact), and
// their buttons: language, theme, text size, alerts, full screen and the app menu.

#include "core/bilingual_text.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kordal {

class AppState;
class BadgeToolButton;
class ElidedLabel;
class KitLabel;
class NavDestination;

namespace detail {

class BranchSwitcher;
class RefreshButton;

// The three text sizes offered: value and label.
struct TextSizeChoice {
  double value;
  BilingualText text;
};
const QList<TextSizeChoice> &textSizeChoices();

class TextSizeButton : public QToolButton {
  Q_OBJECT
public:
  explicit TextSizeButton(AppState &appState, QWidget *parent = nullptr);
  // The menu as it was last opened (rebuilt on each press).
  QMenu *menu() const { return _menu; }
  void openMenu();
  void refresh();

private:
  AppState &_appState;
  QPointer<QMenu> _menu;
};

class AppMenu : public QToolButton {
  Q_OBJECT
public:
  explicit AppMenu(AppState &appState, QWidget *parent = nullptr);
  QMenu *menu() const { return _menu; }
  void openMenu();
  // Runs the entry "about", "minimize" or "exit".
  void choose(const QString &value);
  void refresh();

private:
  AppState &_appState;
  QPointer<QMenu> _menu;
};

class FullscreenButton : public QToolButton {
  Q_OBJECT
public:
  explicit FullscreenButton(AppState &appState, QWidget *parent = nullptr);
  bool fullscreen() const { return _fullscreen; }
  void _toggle();
  void refresh();

protected:
  void showEvent(QShowEvent *event) override;

private:
  AppState &_appState;
  bool _fullscreen = false;
  bool _asked = false;
};

class DesktopTopBar : public QWidget {
  Q_OBJECT
public:
  DesktopTopBar(AppState &appState, QWidget *parent = nullptr);
  void refresh(const QString &title, double height, double startPadding);
  QString title() const;
  BadgeToolButton *alertsButton() const { return _alerts; }
  BranchSwitcher *branchSwitcher() const { return _branch; }
  QPushButton *languageButton() const { return _language; }
  QToolButton *themeButton() const { return _theme; }
  TextSizeButton *textSizeButton() const { return _textSize; }
  AppMenu *appMenu() const { return _menu; }
  FullscreenButton *fullscreenButton() const { return _fullscreen; }
  RefreshButton *refreshButton() const { return _refresh; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  AppState &_appState;
  ElidedLabel *_title;
  RefreshButton *_refresh;
  BranchSwitcher *_branch;
  QPushButton *_language;
  FullscreenButton *_fullscreen;
  QToolButton *_theme;
  TextSizeButton *_textSize;
  BadgeToolButton *_alerts;
  AppMenu *_menu;
};

class MobileTopBar : public QWidget {
  Q_OBJECT
public:
  explicit MobileTopBar(AppState &appState, QWidget *parent = nullptr);
  void refresh(double height);
  QString restaurantName() const;
  BranchSwitcher *branchSwitcher() const { return _branch; }
  QToolButton *languageButton() const { return _language; }
  QToolButton *themeButton() const { return _theme; }
  TextSizeButton *textSizeButton() const { return _textSize; }
  AppMenu *appMenu() const { return _menu; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  AppState &_appState;
  QLabel *_logo;
  KitLabel *_name;
  QLabel *_subtitle;
  BranchSwitcher *_branch;
  QToolButton *_language;
  QToolButton *_theme;
  TextSizeButton *_textSize;
  AppMenu *_menu;
};

// The rail (vertical) or the bottom bar (horizontal): one destination per page.
class PageDestinations : public QWidget {
  Q_OBJECT
public:
  enum class Kind { rail, bottomBar };
  PageDestinations(AppState &appState, Kind kind, QWidget *parent = nullptr);
  void refresh(const QList<QString> &labels, bool labelsShown, int barHeight);
  Kind kind() const { return _kind; }
  const QList<NavDestination *> &destinations() const { return _destinations; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _updateBadge();

  AppState &_appState;
  Kind _kind;
  QList<NavDestination *> _destinations;
  QScrollArea *_scroll = nullptr;
};

// The restaurant name of the dashboard's "tenant" map, or none.
std::optional<QString> restaurantNameOf(const AppState &appState);

} // namespace detail
} // namespace kordal
