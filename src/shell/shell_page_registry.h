#pragma once
// What the features give the shell: the screens of its pages, the order detail page, the About
// page and the strips above the pages, and the lists the navigation search and the sidebar
// fold in (reports, settings entries). The shell library does not link the features that own
// them; the app's start code registers each one once, before the shell is shown. A page without
// a builder shows a plain placeholder panel; a strip without one is left out; empty lists keep
// the navigation as it is without them (no reports: Reports is an ordinary module item).

#include "ui/ui_icons.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kordal {

class AppState;

enum class ShellPart {
  dashboard,        // page 0, DashboardScreen
  orders,           // page 1, OrdersScreen
  pos,              // page 2, PosScreen without an order to edit (built once per shell)
  alerts,           // page 3, NotificationsScreen
  more,             // page 4, ModulesScreen
  about,            // the full page of the app menu's "About Kordal"
  exitGuard,        // above the update banner in the content column
  updateBanner,     // above the sync strip
  calculatorAnchor, // on the desktop top bar, after the language button
};

// Builds a new widget without a parent for the state; may return null.
using ShellBuilder = std::function<QWidget *(AppState &)>;
// The order detail page for an order id.
using OrderDetailBuilder = std::function<QWidget *(AppState &, qint64)>;

// Registers (or replaces; an empty builder removes) the builder of a part.
void registerShellPart(ShellPart part, ShellBuilder builder);
bool hasShellPart(ShellPart part);
// The part built for the state; null when nothing is registered or the builder gives none.
QWidget *buildShellPart(ShellPart part, AppState &state);
// The shell part of a page index (dashboard … more).
ShellPart shellPartOfPage(int page);

void registerOrderDetailPage(OrderDetailBuilder builder);
// Null when none is registered.
QWidget *buildOrderDetailPage(AppState &state, qint64 orderId);

// A report the session may open, as the sidebar and the search show it.
struct NavReport {
  QString id;
  QString title;
  QString titleBn;
  KitIcon icon = KitIcon::trendingUp;
};
// A settings screen the session may open.
struct NavSettingsEntry {
  QString id;
  KitIcon icon = KitIcon::lock;
  QString title;
  QString titleBn;
  std::function<QWidget *(AppState &)> route;
};

// The visible reports in catalogue order (empty without reports.view), and the page of one.
void setVisibleReportsSource(std::function<QList<NavReport>(const AppState &)> source);
void setReportRouteBuilder(std::function<QWidget *(AppState &, const NavReport &)> builder);
QList<NavReport> shellVisibleReports(const AppState &state);
// Null when no builder is registered.
QWidget *shellReportRoute(AppState &state, const NavReport &report);

// The settings entries the session may open, in their fixed order.
void setVisibleSettingsSource(std::function<QList<NavSettingsEntry>(const AppState &)> source);
QList<NavSettingsEntry> shellVisibleSettingsEntries(const AppState &state);

// Removes every registration (tests).
void clearShellRegistry();

} // namespace kordal
