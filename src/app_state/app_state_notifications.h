#pragma once
// The toast rule of the notification refresh, and the readers of one notification row.

#include "core/json.h"

#include <QString>

#include <optional>

namespace kordal {

struct NotificationPick {
  int overflow = 0;            // new rows beyond the three that toast
  qint64 maxId = 0;            // the new marker: the largest id seen (or the old marker)
  Json toShow = Json::array(); // up to three new rows, highest id first
  bool operator==(const NotificationPick &) const = default;
};

// Rows with an id above the marker are new; without a marker nothing is new and the largest id
// becomes the baseline. Ids below 1 are never toasted and never raise the marker.
NotificationPick pickNewNotifications(const Json &rows, std::optional<qint64> lastToastId);

// The row's "data" object's "route", else its "href"; none when it has neither.
std::optional<QString> notificationRoute(const Json &row);
// The member as text; none when it is missing or null.
std::optional<QString> notificationText(const Json &row, const char *key);

// The cache row of the tenant's notifications (not scoped by branch or user).
inline const QString kNotificationsCacheKey = QStringLiteral("notifications");
// The route of the Alerts page.
inline const QString kNotificationsRoute = QStringLiteral("/restaurant/notifications");

} // namespace kordal
