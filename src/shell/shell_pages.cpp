/*
 * Tables for the five main shell pages, indexed by ShellPageIndex: labels in the session's
 * language, outlined icons and their filled twins, and the key prefix of rebuilt pages.
 * deepLinkTarget parses a notification route into a page, an optional order id and an optional
 * module id. Any route it does not know leaves the target at its default, the alerts page.
 */
#include "shell/shell_pages.h"

#include "app_state/app_state.h"
#include "shell/shell_texts.h"

#include <QRegularExpression>

namespace kordal {

// The list order must match ShellPageIndex, because callers index it by page number.
QList<QString> pageLabels(const AppState &state) {
  return {
      state.bilingual(ShellText::dashboard), state.bilingual(ShellText::orders),
      state.bilingual(ShellText::pos),       state.bilingual(ShellText::alerts),
      state.bilingual(ShellText::more),
  };
}

const QList<ShellIcon> &pageIcons() {
  static const QList<ShellIcon> icons{ShellIcon::dashboard, ShellIcon::receiptLong,
                                      ShellIcon::pointOfSale, ShellIcon::bell, ShellIcon::apps};
  return icons;
}

// The default branch maps the apps icon, and any icon outside the other four, to the filled apps
// icon.
ShellIcon selectedPageIcon(ShellIcon outlined) {
  switch (outlined) {
  case ShellIcon::dashboard: return ShellIcon::dashboardFilled;
  case ShellIcon::receiptLong: return ShellIcon::receiptLongFilled;
  case ShellIcon::pointOfSale: return ShellIcon::pointOfSaleFilled;
  case ShellIcon::bell: return ShellIcon::bellFilled;
  default: return ShellIcon::appsFilled;
  }
}

// POS (index 2) and any out-of-range index fall through to an empty string.
QString pageKeyPrefix(int page) {
  switch (page) {
  case kDashboardPage: return QStringLiteral("dashboard");
  case kOrdersPage: return QStringLiteral("orders");
  case kAlertsPage: return QStringLiteral("alerts");
  case kMorePage: return QStringLiteral("modules");
  default: return {};
  }
}

DeepLinkTarget deepLinkTarget(const QString &route) {
  // The ^ and \z anchors make the whole route match. "/restaurant/orders/42/edit" and a route with
  // a trailing newline both fail, and only digits are captured.
  static const QRegularExpression orderRoute(QStringLiteral("^/restaurant/orders/([0-9]+)\\z"));
  // Starts as the default (alerts page, no ids), so an unknown route such as
  // "/restaurant/settings" opens the alerts page.
  DeepLinkTarget target;
  if (route == QLatin1String("/restaurant/dashboard")) {
    target.page = kDashboardPage;
  } else if (const auto match = orderRoute.match(route); match.hasMatch()) {
    // toLongLong reports failure when the digits overflow qint64. The target then stays at its
    // alerts default instead of opening the orders page. For "/restaurant/orders/42", the result
    // is page 1 with orderId 42.
    bool ok = false;
    const qint64 id = match.captured(1).toLongLong(&ok);
    if (ok) {
      target.page = kOrdersPage;
      target.orderId = id;
    }
  } else if (route == QLatin1String("/restaurant/orders") ||
             route == QLatin1String("/restaurant/kds")) {
    // The kitchen display route also leads to the orders page, with no order id.
    target.page = kOrdersPage;
  } else if (route == QLatin1String("/restaurant/inventory-items")) {
    // Fields in member order: page, orderId, moduleId, so the More page opens and then the named
    // module.
    target = {kMorePage, std::nullopt, QStringLiteral("inventory")};
  } else if (route == QLatin1String("/restaurant/reservations")) {
    target = {kMorePage, std::nullopt, QStringLiteral("reservations")};
  } else if (route == QLatin1String("/restaurant/deliveries")) {
    target = {kMorePage, std::nullopt, QStringLiteral("rider")};
  }
  return target;
}

} // namespace kordal
