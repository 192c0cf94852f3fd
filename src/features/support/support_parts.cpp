/*
 * Holds the small widgets shared by the support pages. SupportPanel paints a rounded card in one
 * of three looks. SupportThumbnail draws an attachment image from the shared network image cache,
 * repainting when the cache finishes its URL. pickSupportImages turns picked file paths into path
 * and name pairs.
 */
#include "features/support/support_parts.h"

#include "ui/ui_file_picker.h"
#include "ui/ui_icons.h"
#include "ui/ui_network_image.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kordal {

// Converts through the integer value, so it depends on both enums listing the same tones in the
// same order.
StatusTone supportTone(OrderTone tone) { return static_cast<StatusTone>(static_cast<int>(tone)); }

SupportPanel::SupportPanel(int radius, QWidget *parent) : QWidget(parent), _radius(radius) {}

// Switches to the tint look and repaints. The alphas are kept as given and applied as opacities
// when painting.
void SupportPanel::setTint(ColorRole role, double fillAlpha, double edgeAlpha) {
  _look = Look::tint;
  _tintRole = role;
  _fillAlpha = fillAlpha;
  _edgeAlpha = edgeAlpha;
  update();
}

void SupportPanel::setMuted() {
  _look = Look::muted;
  update();
}

void SupportPanel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so the 1-pixel edge falls on pixel centres and is not cut off by the
  // widget's bounds.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill;
  QColor edge;
  switch (_look) {
  case Look::card:
    fill = themeColor(ColorRole::surface);
    edge = themeColor(ColorRole::divider);
    break;
  case Look::tint:
    fill = themeColor(_tintRole);
    fill.setAlphaF(static_cast<float>(_fillAlpha));
    // An edge alpha of zero leaves edge invalid, which becomes no pen below.
    if (_edgeAlpha > 0) {
      edge = themeColor(_tintRole);
      edge.setAlphaF(static_cast<float>(_edgeAlpha));
    }
    break;
  // Muted leaves edge invalid, so it has no border.
  case Look::muted: fill = themeColor(ColorRole::pageBackground); break;
  }
  p.setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(box, _radius, _radius);
}

SupportThumbnail::SupportThumbnail(SupportAttachment attachment, int side,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _attachment(std::move(attachment)), _side(side), _onTap(std::move(onTap)) {
  setObjectName(QStringLiteral("support-thumbnail"));
  setFixedSize(side, side);
  setToolTip(_attachment.name + QStringLiteral(" · ") + formatFileSize(_attachment.size));
  setAccessibleName(_attachment.name);
  if (_onTap) setCursor(Qt::PointingHandCursor);
  // Every finished image in the shared cache reaches every thumbnail. Only a match on this
  // attachment's URL repaints.
  connect(&NetworkImageCache::shared(), &NetworkImageCache::finished, this,
          [this](const QString &url, QSize) {
            if (url == _attachment.url) update();
          });
}

QSize SupportThumbnail::decodeSize() const {
  // For example, a 64 side at a pixel ratio of 1.5 decodes at 96 × 96.
  const int px = static_cast<int>(std::lround(_side * devicePixelRatioF()));
  return QSize(px, px);
}

bool SupportThumbnail::failed() const {
  // A URL the cache has never seen does not count as failed.
  const auto known = NetworkImageCache::shared().peek(_attachment.url, decodeSize());
  return known && known->status == NetworkImageCache::Status::failed;
}

void SupportThumbnail::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 12, 12);
  p.fillPath(shape, themeColor(ColorRole::pageBackground));
  // Clipping to the rounded shape trims the image's overflow and corners.
  p.setClipPath(shape);
  const NetworkImageCache::Lookup look =
      NetworkImageCache::shared().request(_attachment.url, decodeSize());
  if (look.status == NetworkImageCache::Status::ready && !look.pixmap.isNull()) {
    const QSizeF source = look.pixmap.deviceIndependentSize();
    // Cover scaling, which fills the square and crops the longer side. A 128 × 64 image in a 64
    // box gets a scale of max(0.5, 1) = 1, is drawn 128 wide at x = −32 and shows its middle.
    const double scale = std::max(width() / source.width(), height() / source.height());
    const QSizeF drawn = source * scale;
    p.drawPixmap(QRectF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                        drawn.width(), drawn.height()),
                 look.pixmap, QRectF(QPointF(0, 0), look.pixmap.size()));
    return;
  }
  // While the image is loading, only the background is painted.
  if (look.status == NetworkImageCache::Status::failed) {
    const double s = 0.35 * _side;
    paintKitIcon(p, KitIcon::imageNotSupported, QRectF((width() - s) / 2, (height() - s) / 2, s, s),
                 QColor::fromRgba(kSecondaryTextGrey));
  }
}

void SupportThumbnail::mouseReleaseEvent(QMouseEvent *event) {
  // Fires only for a left release inside the widget, so dragging off before letting go does not
  // count as a tap.
  if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->pos())) _onTap();
  QWidget::mouseReleaseEvent(event);
}

QCoro::Task<QList<PickedSupportImage>> pickSupportImages(QWidget *context, QString title) {
  const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                               QStringLiteral("png"), QStringLiteral("webp"),
                               QStringLiteral("gif"), QStringLiteral("bmp")};
  const QStringList paths = co_await pickFilesToOpen(context, title, extensions);
  QList<PickedSupportImage> files;
  // The name is the file name without its folder, extension included.
  for (const QString &path : paths) files << PickedSupportImage{path, QFileInfo(path).fileName()};
  co_return files;
}

} // namespace kordal

#include "moc_support_parts.cpp"
