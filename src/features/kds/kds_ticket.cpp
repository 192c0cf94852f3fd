#include "features/kds/kds_ticket.h"

#include "app_state/app_state.h"
#include "features/kds/kds_board_parts.h"
#include "features/kds/kds_icons.h"
#include "features/kds/kds_texts.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

QColor ticketPriorityColor(DisplayPriority priority) {
  switch (priority) {
  case DisplayPriority::low: return withOpacity(themeColor(ColorRole::primary), 0.45);
  case DisplayPriority::medium: return QColor(BoardColor::amber);
  case DisplayPriority::high: return themeColor(ColorRole::error);
  }
  return themeColor(ColorRole::primary);
}

void ticketInk(QWidget *label, QColor color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

// One line of outside text, cut with "…" (no wrapping, so a ticket's height is cheap to ask).
KitLabel *ticketLabel(const QString &text, double pixels, int weight, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  return label;
}

// A label on a faint fill of its colour.
class TicketChip : public QLabel {
public:
  TicketChip(const QString &text, QColor color, QWidget *parent = nullptr)
      : QLabel(text, parent), _color(color) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(Spacing::sm, Spacing::xxs, Spacing::sm, Spacing::xxs);
    ticketInk(this, color);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(_color, 0.12));
    p.drawRoundedRect(QRectF(rect()), Radius::sm, Radius::sm);
    p.end();
    QLabel::paintEvent(event);
  }

private:
  QColor _color;
};

} // namespace

// ---------------------------------------------------------------------------- button

KdsAdvanceButton::KdsAdvanceButton(bool fresh, QWidget *parent)
    : QPushButton(parent), _fresh(fresh) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KdsAdvanceButton::sizeHint() const { return {160, height() > 0 ? height() : 52}; }

QSize KdsAdvanceButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void KdsAdvanceButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = _fresh ? themeColor(ColorRole::primary) : QColor(BoardColor::readyGreen);
  QColor ink = _fresh ? themeColor(ColorRole::onPrimary) : QColor(Qt::white);
  if (!isEnabled()) {
    fill = withOpacity(fill, 0.35);
    ink = withOpacity(ink, 0.8);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()), Radius::md, Radius::md);
  const int iconSide = std::min(22, height() / 2);
  const QFontMetrics metrics(font());
  const int textRoom = width() - iconSide - 3 * Spacing::md;
  // Two lines at most, the second cut with "…".
  QStringList lines;
  QTextLayout layout(text(), font());
  layout.beginLayout();
  while (lines.size() < 2) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(10, textRoom));
    lines << text().mid(line.textStart(), line.textLength()).trimmed();
  }
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  if (!lines.isEmpty() && more)
    lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" …"), Qt::ElideRight,
                                      std::max(10, textRoom));
  int widest = 0;
  for (const QString &line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int blockWidth = iconSide + Spacing::sm + widest;
  int x = std::max(Spacing::md, (width() - blockWidth) / 2);
  icon().paint(&p, QRect(x, (height() - iconSide) / 2, iconSide, iconSide));
  x += iconSide + Spacing::sm;
  p.setPen(ink);
  const int lineHeight = metrics.height();
  int y = (height() - lineHeight * int(lines.size())) / 2;
  for (const QString &line : lines) {
    p.drawText(QRect(x, y, width() - x - Spacing::sm, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
               line);
    y += lineHeight;
  }
}

// ---------------------------------------------------------------------------- ticket

KdsTicket::KdsTicket(AppState &appState, Json order, QDateTime now, bool highlighted, bool busy,
                     std::optional<QString> blockReason, Advance onAdvance, double scale,
                     QWidget *parent)
    : QWidget(parent), _appState(appState), _order(std::move(order)), _ticket(kdsOrder(_order)),
      _busy(busy), _blockReason(std::move(blockReason)), _scale(scale) {
  const QString id = QString::number(_ticket.id);
  setObjectName(QStringLiteral("kds-ticket-") + id);
  const bool fresh = kdsIsNew(_order);

  // Header band: token and order line, timer.
  auto *token = new BoardFigure(QStringLiteral("#") + QString::number(_ticket.token), 40 * scale,
                                themeColor(ColorRole::primary));
  token->setObjectName(QStringLiteral("kds-token-") + id);
  auto *orderLine = new KitLabel(
      appState.bilingual(KdsText::order) + QStringLiteral(" #") + QString::number(_ticket.number) +
          QStringLiteral(" · ") +
          appState.bilingual(orderTypeLabel(_ticket.type).en, orderTypeLabel(_ticket.type).bn),
      TextRole::caption);
  setInk(orderLine, ColorRole::secondaryText);
  auto *left = new QVBoxLayout;
  left->setSpacing(0);
  left->addWidget(token, 0, Qt::AlignLeft);
  left->addWidget(orderLine);
  _timerIcon = new QLabel;
  _timer = new QLabel;
  _timer->setTextFormat(Qt::PlainText);
  setKitFont(_timer, 20, 700);
  _timer->setObjectName(QStringLiteral("kds-timer-") + id);
  auto *header = new QHBoxLayout;
  header->setSpacing(Spacing::sm);
  header->addLayout(left, 1);
  header->addWidget(_timerIcon, 0, Qt::AlignTop);
  header->addWidget(_timer, 0, Qt::AlignTop);

  auto *column = new QVBoxLayout(this);
  const int pad = int(Spacing::md * scale);
  column->setContentsMargins(pad + 6, pad, pad, pad);
  column->setSpacing(int(Spacing::sm * scale));
  column->addLayout(header);

  // Table, customer, waiter: those present.
  const std::pair<const BilingualText *, std::optional<QString>> infos[] = {
      {&KdsText::table, _ticket.table},
      {&KdsText::customer, _ticket.customer},
      {&KdsText::waiter, _ticket.waiter}};
  QWidget *info = nullptr;
  for (const auto &[label, value] : infos) {
    if (!value) continue;
    if (!info) {
      info = new QWidget;
      info->setObjectName(QStringLiteral("kds-info-") + id);
      new FlowLayout(info, Spacing::md, Spacing::xs);
    }
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ticketLabel(appState.bilingual(*label) + QStringLiteral(": "), 13, 700));
    row->addWidget(ticketLabel(*value, 13, 400));
    info->layout()->addWidget(pair);
  }
  if (info) column->addWidget(info);

  // The lines.
  for (const KdsItem &item : _ticket.items) {
    auto *line = new QHBoxLayout;
    line->setSpacing(Spacing::sm);
    auto *quantity = new TicketChip(QString::number(item.quantity) + QStringLiteral("×"),
                                    themeColor(ColorRole::primary));
    quantity->setWordWrap(false);
    setKitFont(quantity, 14, 800);
    line->addWidget(quantity, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    texts->addWidget(ticketLabel(item.name, 15, 700));
    if (item.variation) {
      auto *variation = ticketLabel(*item.variation, 13, 400);
      setInk(variation, ColorRole::secondaryText);
      texts->addWidget(variation);
    }
    if (!item.addons.isEmpty()) {
      auto *addons =
          ticketLabel(QStringLiteral("+ ") + item.addons.join(QStringLiteral(", ")), 13, 400);
      setInk(addons, ColorRole::secondaryText);
      texts->addWidget(addons);
    }
    if (item.note) {
      auto *note = new TicketChip(*item.note, QColor(BoardColor::amber));
      note->setObjectName(QStringLiteral("kds-note-") + QString::number(item.id));
      setKitFont(note, 13, 600);
      texts->addWidget(note);
    }
    line->addLayout(texts, 1);
    if (item.station) {
      auto *station = new StatusBadge(QStringLiteral("K") + QString::number(*item.station),
                                      StatusTone::info, BadgeSize::sm);
      station->setObjectName(QStringLiteral("kds-station-badge-") + QString::number(item.id));
      line->addWidget(station, 0, Qt::AlignTop);
    }
    column->addLayout(line);
  }
  column->addStretch(1);

  _advance = new KdsAdvanceButton(fresh);
  _advance->setObjectName(QStringLiteral("kds-advance-") + id);
  _advance->setFixedHeight(int(52 * scale));
  _advance->setIcon(fresh ? boardIcon(BoardIcon::fire, themeColor(ColorRole::onPrimary))
                          : kitIcon(KitIcon::check, QColor(Qt::white)));
  setKitFont(_advance, 15, 800);
  const QString target = fresh ? QStringLiteral("preparing") : QStringLiteral("ready");
  connect(_advance, &QPushButton::clicked, this, [this, target, onAdvance] {
    if (onAdvance) onAdvance(_order, target);
  });
  column->addWidget(_advance);
  _updateButton();
  setHighlighted(highlighted);
  setNow(now);
}

QString KdsTicket::timerText() const { return _timer->text(); }

void KdsTicket::setNow(const QDateTime &now) {
  const QString text = ticketTimerText(_ticket.placedAt, now, _appState.bilingual(KdsText::stale));
  if (text != _timer->text()) _timer->setText(text);
  const DisplayPriority priority = displayPriority(ticketAgeMinutes(_ticket.placedAt, now));
  if (priority == _priority && !_timerIcon->pixmap().isNull()) return;
  _priority = priority;
  const QColor ink =
      priority == DisplayPriority::low ? QColor(BoardColor::grey) : ticketPriorityColor(priority);
  ticketInk(_timer, ink);
  const int side = int(18 * _scale);
  _timerIcon->setPixmap(priority == DisplayPriority::high
                            ? kitIcon(KitIcon::warningAmber, ink).pixmap(side, side)
                            : boardIcon(BoardIcon::clock, ink).pixmap(side, side));
  update();
}

void KdsTicket::setHighlighted(bool on) {
  if (on == _highlighted && (graphicsEffect() != nullptr) == on) return;
  _highlighted = on;
  if (on) {
    auto *glow = new QGraphicsDropShadowEffect(this);
    glow->setColor(withOpacity(themeColor(ColorRole::primary), 0.45));
    glow->setBlurRadius(18);
    glow->setOffset(0, 0);
    setGraphicsEffect(glow);
  } else {
    setGraphicsEffect(nullptr);
  }
}

void KdsTicket::setBusy(bool busy) {
  if (busy == _busy) return;
  _busy = busy;
  _updateButton();
}

void KdsTicket::_updateButton() {
  const bool fresh = kdsIsNew(_order);
  _advance->setText(
      _blockReason ? *_blockReason
                   : _appState.bilingual(fresh ? KdsText::startPreparing : KdsText::markReady));
  _advance->setToolTip(_blockReason.value_or(QString()));
  _advance->setEnabled(!_blockReason && !_busy);
}

void KdsTicket::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(card, 18, 18);
  p.fillPath(shape, themeColor(ColorRole::surface));
  p.save();
  p.setClipPath(shape);
  p.fillRect(QRectF(card.left(), card.top(), 6, card.height()), ticketPriorityColor(_priority));
  p.restore();
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

} // namespace kordal
