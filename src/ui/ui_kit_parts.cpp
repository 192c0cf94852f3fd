/*
 * Draws and sizes the small widgets that the kit's dialogs share. tintedIcon recolours an icon's
 * pixels while keeping their alpha, and IconBadge uses it for its centred glyph. DividerLine and
 * DangerButton read the theme's colours at each paint. FittingScrollArea keeps its content at
 * least as tall as its layout needs at the viewport's width, so the layout around it can grow it,
 * and it scrolls only past that height.
 */
#include "ui/ui_kit_parts_p.h"

#include "ui/ui_theme.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionButton>

#include <algorithm>

namespace kordal {

QIcon tintedIcon(const QIcon &icon, const QColor &color, int size) {
  QIcon out;
  // Pixmaps are made at two device pixel ratios so the icon stays sharp on 2× screens. A size the
  // icon cannot give returns a null pixmap, which is skipped, so the result may hold fewer
  // pixmaps.
  for (qreal scale : {1.0, 2.0}) {
    QPixmap pm = icon.pixmap(QSize(size, size), scale);
    if (pm.isNull()) continue;
    QPainter painter(&pm);
    // SourceIn keeps each pixel's alpha and replaces its colour, so only the drawn shape takes the
    // colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pm.size()), color);
    painter.end();
    out.addPixmap(pm);
  }
  return out;
}

QLabel *plainText(const QString &text, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

FittingScrollArea::FittingScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  content->installEventFilter(this);
  // The area sizes the content by its height for the width; the taller minimum of wrapped
  // labels (measured at their narrowest) would add a scroll bar for nothing.
  content->setMinimumSize(1, 1);
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event) {
  // A layout request from the content means its wanted size changed. The new hint is passed up,
  // and the minimum height is set again for the current width.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    _keepContentHeight();
  }
  return QScrollArea::eventFilter(watched, event);
}

void FittingScrollArea::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  _keepContentHeight();
}

void FittingScrollArea::_keepContentHeight() {
  // The content is never squeezed below its height at the viewport's width: a taller form
  // scrolls instead of pressing its fields together.
  QWidget *content = widget();
  if (!content) return;
  // The height is at least 1, which matches the 1 × 1 minimum set in the constructor, so the
  // content never gets zero height.
  const int height = std::max(1, heightForWidth(viewport()->width()));
  if (content->minimumHeight() != height) content->setMinimumHeight(height);
}

int FittingScrollArea::heightForWidth(int width) const {
  const QWidget *content = widget();
  if (!content) return 0;
  // The layout's totalHeightForWidth is asked first because it includes the content's margins.
  // Next comes the widget's own height-for-width, and last its plain size hint.
  if (content->layout() && content->layout()->hasHeightForWidth())
    return content->layout()->totalHeightForWidth(width);
  if (content->hasHeightForWidth()) return content->heightForWidth(width);
  return content->sizeHint().height();
}

QSize FittingScrollArea::sizeHint() const {
  const QWidget *content = widget();
  if (!content) return QScrollArea::sizeHint();
  // The width comes from the content's own hint and the height is measured at that width, so the
  // area asks for the content's full height.
  const int width = content->sizeHint().width();
  return {width, heightForWidth(width)};
}

// A zero minimum lets the layout shrink the area as far as it needs; the content then scrolls.
QSize FittingScrollArea::minimumSizeHint() const { return {0, 0}; }

DividerLine::DividerLine(QWidget *parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DividerLine::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), themeColor(ColorRole::divider));
}

DangerButton::DangerButton(QWidget *parent) : QPushButton(parent) {
  setButtonKind(this, ButtonKind::primary);
  setCursor(Qt::PointingHandCursor);
}

void DangerButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = themeColor(ColorRole::error);
  QColor ink = themeColor(ColorRole::onError);
  if (!isEnabled()) {
    // The disabled look uses onSurface at 12 % for the fill and 38 % for the text, in place of the
    // error colours.
    fill = withOpacity(themeColor(ColorRole::onSurface), 0.12);
    ink = withOpacity(themeColor(ColorRole::onSurface), 0.38);
  } else if (isDown()) {
    // Pressed and hover are small shifts of the error colour. Because of the branch order, pressed
    // wins over hover.
    fill = fill.darker(112);
  } else if (underMouse()) {
    fill = fill.lighter(108);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 12, 12);
  // The focus ring is a 2-pixel pen inset by 1, so the whole stroke lies inside the widget. Its
  // radius of 11 follows the fill's radius of 12.
  if (hasFocus()) {
    painter.setPen(QPen(themeColor(ColorRole::onSurface), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
  }
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter, text());
}

IconBadge::IconBadge(const QIcon &icon, const QColor &accent, QWidget *parent)
    : QWidget(parent), _icon(tintedIcon(icon, accent, 22)), _accent(accent) {
  setFixedSize(40, 40);
}

void IconBadge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(_accent, 0.12));
  painter.drawEllipse(QRectF(rect()));
  // The 22-pixel icon at (9, 9) is centred in the 40 × 40 circle, since (40 − 22) / 2 = 9. The 22
  // matches the size tintedIcon rendered it at.
  _icon.paint(&painter, QRect(9, 9, 22, 22));
}

} // namespace kordal
