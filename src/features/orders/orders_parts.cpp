/*
 * Builds the small widgets that order rows and the order detail page put together. Tones, texts
 * and flags are derived from the order JSON through the orders model. Each helper returns a new
 * widget; the parent passed in (or, for stackedCell, whatever layout later takes the box) owns it.
 * queuedBadges and editedFlag return null when the row has nothing to show, so their results can
 * go straight into stackedCell.
 */
#include "features/orders/orders_parts.h"

#include "app_state/app_state.h"
#include "data/api_client.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_texts.h"
#include "ui/ui_divider.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kordal {

// Any value added to or reordered in OrderTone must be mirrored in StatusTone, or badges take the
// wrong tone.
StatusTone statusToneOf(OrderTone tone) {
  // The two enums share their names and order.
  return static_cast<StatusTone>(static_cast<int>(tone));
}

// The box has no parent, so the table or layout it is placed in becomes its owner. Zero margins
// and 2 px spacing keep the lines tight inside a row.
QWidget *stackedCell(std::initializer_list<QWidget *> parts) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  for (QWidget *part : parts)
    if (part) column->addWidget(part, 0, Qt::AlignLeft);
  return box;
}

QLabel *plainText(const QString &text, QWidget *parent, double size, int weight) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, size, weight);
  return label;
}

QLabel *plainText(const QString &text, QWidget *parent, double size, int weight, ColorRole ink) {
  QLabel *label = plainText(text, parent, size, weight);
  setInk(label, ink);
  return label;
}

StatusBadge *orderBadge(const AppState &state, const OrderLabel &label, bool dot, QWidget *parent) {
  return new StatusBadge(orderText(state, label), statusToneOf(label.tone), BadgeSize::sm, dot,
                         parent);
}

namespace detail {

// A row counts as queued only when it has an offline ref. A failed sync gets a danger badge and a
// pending one a warning badge, both with a dot.
QWidget *queuedBadges(const AppState &state, const Json &row, QWidget *parent) {
  if (!orderOfflineRef(row)) return nullptr;
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("order-queued-badges"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 2, 0, 0);
  column->setSpacing(2);
  const bool failed = orderOfflineFailed(row);
  auto *badge = new StatusBadge(
      failed ? state.bilingual(OrdersText::syncFailed) : state.bilingual(OrdersText::pendingSync),
      failed ? StatusTone::danger : StatusTone::warning, BadgeSize::sm, true, box);
  badge->setObjectName(QStringLiteral("order-queued-badge"));
  column->addWidget(badge, 0, Qt::AlignLeft);
  if (const std::optional<QString> error = orderOfflineError(row)) {
    QLabel *label = plainText(*error, box, TextSize::bodySmall, 400, ColorRole::error);
    label->setObjectName(QStringLiteral("order-queued-error"));
    label->setWordWrap(true);
    // The height cap allows two lines plus 2 px; with a 16 px line spacing that is 34 px. A longer
    // outbox error is cut off instead of making the row taller.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(label);
  }
  return box;
}

// An edit count of zero or below gives null, so unedited rows get no flag widget at all.
QWidget *editedFlag(const AppState &state, const Json &row, QWidget *parent) {
  if (orderEditCount(row) <= 0) return nullptr;
  auto *flag = new QLabel(parent);
  flag->setObjectName(QStringLiteral("order-edited-flag"));
  flag->setPixmap(ordersIcon(OrdersIcon::flag, ColorRole::error).pixmap(16, 16));
  flag->setAccessibleName(state.bilingual(OrdersText::editedOrder));
  // The tooltip repeats the accessible name, so mouse users see the same text a screen reader
  // announces.
  flag->setToolTip(flag->accessibleName());
  return flag;
}

void OrdersCard::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(themeColor(ColorRole::surface));
  // The half-pixel inset puts the 1 px border on pixel centres, so the antialiased stroke is
  // neither blurred nor cut off at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}

QWidget *dividerLine(QWidget *parent) { return new Divider(Qt::Horizontal, parent); }

} // namespace detail
} // namespace kordal
