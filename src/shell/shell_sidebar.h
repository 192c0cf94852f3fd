#pragma once
// The desktop sidebar of large windows: brand row, search field, the five pages under
// "WORKSPACE", the visible modules by section and group (reports folded into the Reports
// group), and the account row with log-out. Collapses to an icon strip; the choice is kept in
// "kordal_sidebar_collapsed". While the search field holds text, the ranked hits replace the
// navigation list.

#include "shell/shell_nav_model.h"

#include <QCoroTask>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

namespace kordal {

class AppState;

inline constexpr char kSidebarCollapsedKey[] = "kordal_sidebar_collapsed";

// The visible modules of the state as the sidebar and the search read them.
QList<NavModule> navModulesOf(const AppState &state);
QList<NavReportItem> navReportsOf(const AppState &state);
QList<NavSettingsItem> navSettingsOf(const AppState &state);

namespace detail {

class DesktopSidebar : public QWidget {
  Q_OBJECT
public:
  DesktopSidebar(AppState &appState, QWidget *parent = nullptr);

  // Re-reads the state (called on every shell rebuild and unread-count change).
  void refresh();

  bool collapsed() const { return _collapsed; }
  const std::optional<QString> &activeKey() const { return _activeKey; }
  const QString &query() const { return _query; }
  const QSet<QString> &expandedGroups() const { return _expanded; }
  QLineEdit *searchField() const { return _search; }
  // The width the sidebar is heading for: scaledSize(72) collapsed, else scaledSize(256).
  int targetWidth() const;
  // The hits shown now (empty while the navigation list is shown).
  const QList<NavHit> &hits() const { return _hits; }
  // The flyout of a collapsed group, while open.
  QMenu *flyout() const { return _flyout; }
  // The text scale the sidebar sizes itself with.
  void setTextScale(double scale);

  void _toggleCollapsed();
  void _toggleGroup(const QString &id);
  QCoro::Task<> _openEntry(QString key, std::function<QCoro::Task<>()> action);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QList<QAbstractButton *> _hitItems() const;
  void _rebuildBrand();
  void _rebuildBody();
  void _rebuildAccount();
  void _applyWidth(bool animate);
  QWidget *_pageItems(QWidget *parent, QVBoxLayout *column);
  void _addGroup(QWidget *parent, QVBoxLayout *column, const NavGroupRow &row);
  void _openHit(const NavHit &hit);
  std::function<QCoro::Task<>()> _moduleAction(const QString &moduleId);
  std::function<QCoro::Task<>()> _reportAction(const NavReportItem &report);

  AppState &_appState;
  std::optional<QString> _activeKey;
  bool _collapsed = false;
  QString _query;
  QSet<QString> _expanded;
  QList<NavHit> _hits;
  double _textScale = 1.0;

  QWidget *_content;
  QWidget *_brand;
  QLineEdit *_search;
  QToolButton *_clear;
  QScrollArea *_body;
  QWidget *_account;
  QVariantAnimation *_widthAnimation;
  QPointer<QMenu> _flyout;
};

} // namespace detail
} // namespace kordal
