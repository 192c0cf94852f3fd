/*
 * Paints a fixed-size round badge: a tinted circle with the customer's initials, which are worked
 * out once in the constructor.
 */
#include "features/customers/customers_avatar.h"

#include "features/customers/model/customers_model.h"
#include "ui/ui_theme.h"

#include <QPainter>

namespace kordal {

CustomerAvatar::CustomerAvatar(const Json &customer, int size, QWidget *parent)
    : QWidget(parent), _initials(customerInitials(customer)) {
  setObjectName(QStringLiteral("customer-avatar"));
  setFixedSize(size, size);
}

void CustomerAvatar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = themeColor(ColorRole::primary);
  fill.setAlphaF(0.10f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawEllipse(rect());
  QFont font = this->font();
  font.setWeight(QFont::Bold);
  // The text height is 34 % of the width and never less than 1 px. A 34 px badge gives
  // qRound(11.56) = 12 px.
  font.setPixelSize(std::max(1, qRound(width() * 0.34)));
  painter.setFont(font);
  painter.setPen(themeColor(ColorRole::primary));
  painter.drawText(rect(), Qt::AlignCenter, _initials);
}

} // namespace kordal

#include "moc_customers_avatar.cpp"
