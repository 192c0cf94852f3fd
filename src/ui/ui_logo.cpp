/*
 * Loads the built-in logo image and turns it into pixmaps sized in logical pixels for a device
 * pixel ratio. The rounded variant builds on the plain one, clips it to a rounded square, and
 * paints a flat colour instead when the image cannot be read.
 */
#include "ui/ui_logo.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace kordal {

QPixmap kordalLogo(int size, qreal devicePixelRatio) {
  const QImage image(QString::fromLatin1(kordalLogoResource));
  if (image.isNull() || size <= 0) return {};
  // The image is scaled in device pixels, then the ratio is set back on the pixmap so it keeps its
  // logical size: size 32 at ratio 2 scales to 64 × 64 pixels that still lay out as 32 × 32.
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap pixmap = QPixmap::fromImage(
      image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QPixmap roundedKordalLogo(int side, int radius, qreal devicePixelRatio, const QColor &fallback) {
  const QPixmap logo = kordalLogo(side, devicePixelRatio);
  // The canvas is sized in device pixels to match the logo, so drawing into the logical side ×
  // side rect needs no further scaling.
  QPixmap out(QSize(side, side) * devicePixelRatio);
  out.setDevicePixelRatio(devicePixelRatio);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
  painter.setClipPath(clip);
  if (logo.isNull())
    painter.fillRect(QRectF(0, 0, side, side), fallback);
  else
    painter.drawPixmap(QRect(0, 0, side, side), logo);
  return out;
}

} // namespace kordal
