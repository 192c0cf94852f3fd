#pragma once
// The five main pages of the shell, by index: their labels, icons and the deep-link table.

#include "shell/shell_icons.h"

#include <QList>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

enum ShellPageIndex : int {
  kDashboardPage = 0,
  kOrdersPage = 1,
  kPosPage = 2,
  kAlertsPage = 3,
  kMorePage = 4,
};
inline constexpr int kShellPageCount = 5;

// The five page labels in the state's language, in page order.
QList<QString> pageLabels(const AppState &state);
// The outlined page icons in page order.
const QList<ShellIcon> &pageIcons();
// The filled twin of an outlined page icon; the filled apps icon for anything else.
ShellIcon selectedPageIcon(ShellIcon outlined);
// The key prefix of a rebuilt page ("dashboard", "orders", "alerts", "modules"); empty for POS.
QString pageKeyPrefix(int page);

// Where a notification route leads.
struct DeepLinkTarget {
  int page = kAlertsPage;
  std::optional<qint64> orderId;   // push the order detail page
  std::optional<QString> moduleId; // then open this module
  bool operator==(const DeepLinkTarget &) const = default;
};
DeepLinkTarget deepLinkTarget(const QString &route);

} // namespace kordal
