#include "ui/ui_logo.h"

#include <QImage>

namespace kordal {

QPixmap kordalLogo(int size, qreal devicePixelRatio) {
  const QImage image(QString::fromLatin1(kordalLogoResource));
  if (image.isNull() || size <= 0) return {};
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap pixmap = QPixmap::fromImage(
      image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

} // namespace kordal
