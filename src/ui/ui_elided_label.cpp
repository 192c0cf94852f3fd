/*
 * One-line label that elides its text to the contents width on paint, keeps the tooltip equal to
 * the whole text only while cut, and refreshes that tooltip on text, resize, font and margin
 * changes.
 */
#include "ui/ui_elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace kordal {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), _text(text) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void ElidedLabel::setText(const QString &text) {
  // An unchanged text skips relayout, repaint and the tooltip check.
  if (text == _text) return;
  _text = text;
  setAccessibleName(text);
  updateGeometry();
  update();
  _updateToolTip();
}

void ElidedLabel::_updateToolTip() {
  // The tooltip is empty while the whole text fits.
  const QString tip = isElided() ? _text : QString();
  if (toolTip() != tip) setToolTip(tip);
}

void ElidedLabel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _updateToolTip();
}

void ElidedLabel::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
    _updateToolTip();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
  _alignment = alignment;
  update();
}

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(_text, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  const QMargins m = contentsMargins();
  // One spare pixel keeps the preferred width from eliding the text it was measured for.
  return {fm.horizontalAdvance(_text) + 1 + m.left() + m.right(),
          fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QFontMetrics fm = fontMetrics();
  const QMargins m = contentsMargins();
  // The least width still fits an ellipsis alone.
  return {fm.horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
          fm.height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.setFont(font());
  painter.drawText(contentsRect(), static_cast<int>(_alignment | Qt::TextSingleLine), shownText());
}

} // namespace kordal

#include "moc_ui_elided_label.cpp"
