/*
 * Draws menu thumbnails from a shared network image cache, lays out suggestion chips in a wrapping
 * flow, and turns a bulk-create result into one message line. MenuThumb asks the cache for its
 * picture at the device pixel size on every paint, and repaints only when the cache reports that
 * same address and size finished. PresetChips rebuilds all its chips on each setLabels and, with
 * keep-room on, raises its minimum height to the tallest it has been. bulkSummary builds the text
 * that showBulkResult hands to the window's message bar.
 */
#include "features/menu/menu_shared.h"

#include "app_state/app_state.h"
#include "data/api_client.h"
#include "features/menu/menu_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_network_image.h"
#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

namespace {

// Used for both the clip and the outline, so the picture's corners and the border line up.
constexpr qreal kThumbRadius = 10;
// The placeholder icon's side as a share of the thumbnail: a 48 thumbnail gets a 21.6 icon centred
// in it.
constexpr double kPlaceholderShare = 0.45;
constexpr int kChipGap = 6;
constexpr int kChipsTop = 10;

} // namespace

// The address is resolved once here; with none, no cache is connected, so the thumbnail never
// repaints on loads and always shows the placeholder.
MenuThumb::MenuThumb(const Json &image, int size, QWidget *parent)
    : QWidget(parent), _url(resolveMediaUrl(image)), _size(size) {
  setFixedSize(size, size);
  if (_url) {
    _images = &NetworkImageCache::shared();
    connect(_images, &NetworkImageCache::finished, this, [this](const QString &url, QSize pixels) {
      // The cache reports every load; matching both address and pixel size skips repaints meant
      // for other thumbnails or for this picture at another scale.
      if (_url && url == *_url && pixels == _pixelSize()) update();
    });
  }
}

QSize MenuThumb::_pixelSize() const {
  // Size 40 at a ratio of 1.5 gives 60×60; rounding keeps the same key for peek and request.
  const int side = int(std::lround(devicePixelRatioF() * _size));
  return QSize(side, side);
}

bool MenuThumb::showsPlaceholder() const {
  if (!_url || !_images) return true;
  const auto known = _images->peek(*_url, _pixelSize());
  // A missing entry counts as still loading, so the placeholder shows until the cache holds a
  // ready entry at this exact pixel size.
  return !known || known->status != NetworkImageCache::Status::ready;
}

void MenuThumb::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel outline on whole pixels inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, kThumbRadius, kThumbRadius);
  p.fillPath(shape, themeColor(ColorRole::pageBackground));
  QPixmap picture;
  if (_url && _images) {
    // Asked on every paint; any status but ready leaves picture null and the placeholder is drawn
    // until the finished signal triggers a repaint.
    const auto lookup = _images->request(*_url, _pixelSize());
    if (lookup.status == NetworkImageCache::Status::ready) picture = lookup.pixmap;
  }
  // The clip is scoped by save and restore so the outline drawn afterwards keeps the outer half of
  // its stroke.
  p.save();
  p.setClipPath(shape);
  if (!picture.isNull()) {
    p.drawPixmap(rect(), picture);
  } else {
    const double side = kPlaceholderShare * _size;
    const QRectF icon((width() - side) / 2, (height() - side) / 2, side, side);
    paintKitIcon(p, KitIcon::imageOutline, icon, QColor::fromRgba(kSecondaryTextGrey));
  }
  p.restore();
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

PresetChips::PresetChips(QStringList labels, std::function<void(const QString &)> onSelected,
                         QWidget *parent)
    : QWidget(parent), _onSelected(std::move(onSelected)) {
  _flow = new FlowLayout(this, kChipGap, kChipGap);
  _flow->setContentsMargins(0, kChipsTop, 0, 0);
  setLabels(labels);
}

void PresetChips::setLabels(const QStringList &labels) {
  _labels = labels;
  // Empties the layout; deleteLater rather than delete keeps a chip alive when setLabels runs from
  // inside that chip's own click.
  while (QLayoutItem *item = _flow->takeAt(0)) {
    if (QWidget *chip = item->widget()) chip->deleteLater();
    delete item;
  }
  for (const QString &label : labels) {
    auto *chip = new QPushButton(buttonText(label), this);
    chip->setObjectName(QStringLiteral("preset-") + label);
    setKitFont(chip, TextSize::bodySmall);
    // The label is captured by value, so each chip reports its own label even after _labels
    // changes.
    connect(chip, &QPushButton::clicked, this, [this, label] {
      if (_onSelected) _onSelected(label);
    });
    _flow->addWidget(chip);
  }
  // With no labels the widget hides unless keep-room holds its space.
  setVisible(_keepRoom || !labels.isEmpty());
}

void PresetChips::setKeepRoom(bool keep) {
  _keepRoom = keep;
  // Turning keep-room off does not hide anything; the next setLabels decides visibility.
  if (keep) show();
}

void PresetChips::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The room only grows: heights 60 then 30 leave the minimum at 60.
  if (!_keepRoom || height() <= _room) return;
  _room = height();
  setMinimumHeight(_room);
}

// With 3 created, 1 failed, none skipped, no stop message and a first error E, the result is "3
// created  ·  1 failed  ·  E".
QString bulkSummary(const AppState &appState, const BulkResult &result) {
  QStringList parts;
  if (result.created > 0) parts << appState.bilingual(MenuText::createdCount).arg(result.created);
  if (result.failed > 0) parts << appState.bilingual(MenuText::failedCount).arg(result.failed);
  if (!result.skipped.isEmpty()) {
    // The count covers every skipped entry, but only the first three are listed, so 5 skips show 5
    // with three names.
    parts << appState.bilingual(MenuText::skippedCount).arg(result.skipped.size()) +
                 result.skipped.mid(0, 3).join(QStringLiteral(", "));
  }
  if (result.stopMessage) parts << *result.stopMessage;
  // The first error is left out once a stop message is shown, so a stopped batch does not show two
  // error texts.
  if (!result.stopMessage && result.failed > 0 && result.firstError) parts << *result.firstError;
  if (parts.isEmpty()) return appState.bilingual(MenuText::nothingCreated);
  return parts.join(QStringLiteral("  ·  "));
}

void showBulkResult(QWidget *screen, const AppState &appState, const BulkResult &result) {
  showSnackOn(messengerOf(screen), bulkSummary(appState, result), kBulkResultDisplayMs);
}

} // namespace kordal

#include "moc_menu_shared.cpp"
