/*
 * Keeps one process-wide table of callbacks that feature code registers for the shell: builders
 * per shell part, the order detail builder, the report list and route, and the settings list. Each
 * set or register call replaces the earlier entry. The shell-side getters call the stored callback
 * or fall back to null or an empty list when nothing is stored. clearShellRegistry resets
 * everything at once.
 */
#include "shell/shell_page_registry.h"

#include <QHash>

namespace kordal {

namespace {

// Parts are keyed by the enum's int value. Each other slot is a single std::function, so
// registering again overwrites it.
struct Registry {
  QHash<int, ShellBuilder> parts;
  OrderDetailBuilder orderDetail;
  std::function<QList<NavReport>(const AppState &)> reports;
  std::function<QWidget *(AppState &, const NavReport &)> reportRoute;
  std::function<QList<NavSettingsEntry>(const AppState &)> settings;
};

Registry &registry() {
  // A function-local static, built on first use, so registration can happen from any start code
  // without ordering concerns between translation units.
  static Registry r;
  return r;
}

} // namespace

void registerShellPart(ShellPart part, ShellBuilder builder) {
  // An empty builder removes the part, so hasShellPart turns false again instead of holding an
  // empty entry.
  if (builder)
    registry().parts.insert(static_cast<int>(part), std::move(builder));
  else
    registry().parts.remove(static_cast<int>(part));
}

bool hasShellPart(ShellPart part) { return registry().parts.contains(static_cast<int>(part)); }

QWidget *buildShellPart(ShellPart part, AppState &state) {
  const auto it = registry().parts.constFind(static_cast<int>(part));
  // The empty-callback check covers a builder that compares false, even though registerShellPart
  // never inserts one.
  if (it == registry().parts.constEnd() || !*it) return nullptr;
  return (*it)(state);
}

// Only 0 to 3 have their own part; 4, any larger index and negative values all map to more.
ShellPart shellPartOfPage(int page) {
  switch (page) {
  case 0: return ShellPart::dashboard;
  case 1: return ShellPart::orders;
  case 2: return ShellPart::pos;
  case 3: return ShellPart::alerts;
  default: return ShellPart::more;
  }
}

void registerOrderDetailPage(OrderDetailBuilder builder) {
  registry().orderDetail = std::move(builder);
}

QWidget *buildOrderDetailPage(AppState &state, qint64 orderId) {
  // An unset builder yields null, and the caller decides what to show instead.
  return registry().orderDetail ? registry().orderDetail(state, orderId) : nullptr;
}

void setVisibleReportsSource(std::function<QList<NavReport>(const AppState &)> source) {
  registry().reports = std::move(source);
}

void setReportRouteBuilder(std::function<QWidget *(AppState &, const NavReport &)> builder) {
  registry().reportRoute = std::move(builder);
}

QList<NavReport> shellVisibleReports(const AppState &state) {
  // An unset source gives an empty list, which callers treat as "no reports".
  return registry().reports ? registry().reports(state) : QList<NavReport>{};
}

QWidget *shellReportRoute(AppState &state, const NavReport &report) {
  return registry().reportRoute ? registry().reportRoute(state, report) : nullptr;
}

void setVisibleSettingsSource(std::function<QList<NavSettingsEntry>(const AppState &)> source) {
  registry().settings = std::move(source);
}

QList<NavSettingsEntry> shellVisibleSettingsEntries(const AppState &state) {
  return registry().settings ? registry().settings(state) : QList<NavSettingsEntry>{};
}

// Assigning a fresh Registry drops every builder and source in one step.
void clearShellRegistry() { registry() = Registry{}; }

} // namespace kordal
