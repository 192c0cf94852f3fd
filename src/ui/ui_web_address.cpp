/*
 * Opens an address in the browser only when it parses strictly, has a host, and its scheme is http
 * or https in any letter case.
 */
#include "ui/ui_web_address.h"

#include <QDesktopServices>
#include <QUrl>

namespace kordal {

bool openWebAddress(const QString &address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  return QDesktopServices::openUrl(url);
}

} // namespace kordal
