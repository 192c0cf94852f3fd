/*
 * Draws the count badges and the navigation destinations used by the shell's bars. paintCountBadge
 * is the shared drawing step: BadgeToolButton calls it over its centred icon after the normal
 * tool-button paint, and NavDestination calls it over the icon inside its pill. Both widgets keep
 * their state in plain fields, and every setter except setLabel repaints only when the value
 * changes.
 */
#include "shell/shell_widgets.h"

#include "shell/shell_pages.h"
#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVariantAnimation>

namespace kordal {

void paintCountBadge(QPainter &p, const QRectF &iconRect, int count) {
  if (count < 1) return;
  const QString text = QString::number(count);
  QFont font = kitFont(10, 700);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(font);
  const QFontMetricsF metrics(font);
  // The badge is at least 16 px tall and never narrower than it is tall, so one digit makes a
  // circle and more digits make a pill. For example, a metrics height of 13 gives h = 16, and a
  // text width of 14 gives w = 22.
  const double h = std::max(16.0, metrics.height() + 2);
  const double w = std::max(h, metrics.horizontalAdvance(text) + 8);
  // The badge is centred on the icon's right edge and rises a third of its height above the icon's
  // top.
  const QRectF badge(iconRect.right() - w / 2, iconRect.top() - h / 3, w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(themeColor(ColorRole::error));
  p.drawRoundedRect(badge, h / 2, h / 2);
  p.setPen(themeColor(ColorRole::onError));
  p.drawText(badge, Qt::AlignCenter, text);
  p.restore();
}

BadgeToolButton::BadgeToolButton(QWidget *parent) : QToolButton(parent) {
  setButtonKind(this, ButtonKind::icon);
  setIconSize(QSize(20, 20));
  setAutoRaise(true);
}

void BadgeToolButton::setBadge(int count) {
  if (count == _badge) return;
  _badge = count;
  update();
}

void BadgeToolButton::paintEvent(QPaintEvent *event) {
  QToolButton::paintEvent(event);
  // A zero or negative count leaves only the normal button painting.
  if (_badge < 1) return;
  QPainter p(this);
  const QSize icon = iconSize();
  const QRectF iconRect((width() - icon.width()) / 2.0, (height() - icon.height()) / 2.0,
                        icon.width(), icon.height());
  paintCountBadge(p, iconRect, _badge);
}

NavDestination::NavDestination(ShellIcon icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), _icon(icon), _label(label) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(label);
  setAccessibleName(label);
  setFocusPolicy(Qt::TabFocus);
}

void NavDestination::setSelected(bool selected) {
  if (selected == _selected) return;
  _selected = selected;
  update();
}

void NavDestination::setLabelShown(bool shown) {
  if (shown == _labelShown) return;
  _labelShown = shown;
  // The size hint depends on whether the label is shown, so the layout has to be told to ask
  // again.
  updateGeometry();
  update();
}

void NavDestination::setBadge(int count) {
  if (count == _badge) return;
  _badge = count;
  update();
}

void NavDestination::setLabel(const QString &label) {
  _label = label;
  setToolTip(label);
  setAccessibleName(label);
  update();
}

QSize NavDestination::sizeHint() const {
  // The width is always 72 and the height is 48 plus the label block. For example, a 12 px font
  // scaled to 14 px adds 22, giving 70.
  const int labelHeight = _labelShown ? scaledFontPixels(12) + 8 : 0;
  return {72, 32 + 16 + labelHeight};
}

void NavDestination::enterEvent(QEnterEvent *event) {
  _hovered = true;
  update();
  QAbstractButton::enterEvent(event);
}

void NavDestination::leaveEvent(QEvent *event) {
  _hovered = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void NavDestination::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = themeColor(ColorRole::onSurface);
  const int labelHeight = _labelShown ? scaledFontPixels(12) + 8 : 0;
  // Centres the pill and label block vertically in the widget; the label is drawn 4 px below the
  // pill.
  const double top = (height() - 32 - labelHeight) / 2.0;
  const QRectF pill(width() / 2.0 - 28, top, 56, 32);
  if (_selected || _hovered) {
    p.setPen(Qt::NoPen);
    p.setBrush(_selected ? themeColor(ColorRole::navigationIndicator) : withOpacity(ink, 0.07));
    p.drawRoundedRect(pill, Radius::lg, Radius::lg);
  }
  const QRectF iconRect(pill.center().x() - 12, pill.center().y() - 12, 24, 24);
  // A selected destination swaps to the icon variant that selectedPageIcon returns; unselected
  // destinations keep their own icon.
  paintShellIcon(p, _selected ? selectedPageIcon(_icon) : _icon, iconRect, ink);
  paintCountBadge(p, iconRect, _badge);
  if (_labelShown) {
    p.setPen(ink);
    p.setFont(kitFont(12, _selected ? 700 : 500));
    p.drawText(QRectF(0, pill.bottom() + 4, width(), labelHeight), Qt::AlignHCenter | Qt::AlignTop,
               _label);
  }
}

} // namespace kordal

#include "moc_shell_widgets.cpp"
