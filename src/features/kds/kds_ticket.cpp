/*
 * Builds one kitchen-display ticket card and the two widgets inside it. KdsTicket stacks a header
 * (token, order line, age timer), an optional wrapped row of table, customer and waiter pairs, a
 * KdsTicketLines widget and a KdsAdvanceButton, then paints its own rounded card with a
 * priority-coloured stripe. KdsTicketLines paints quantity chips, names, variations and add-ons
 * itself, and places note chips and station badges as child widgets. It takes their positions from
 * rows cached per width in _arrange, which sizing, resizing, layout requests and painting all
 * share. setNow recolours the timer and stripe from the order's age, while setOrder and setBusy
 * only change the lines and the button.
 */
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

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Maps an age priority to the stripe and timer colour; low uses primary at 45% opacity so young
// tickets stay quiet, and the return after the switch covers any value outside the three cases.
QColor ticketPriorityColor(DisplayPriority priority) {
  switch (priority) {
  case DisplayPriority::low: return withOpacity(themeColor(ColorRole::primary), 0.45);
  case DisplayPriority::medium: return QColor(BoardColor::amber);
  case DisplayPriority::high: return themeColor(ColorRole::error);
  }
  return themeColor(ColorRole::primary);
}

// Sets WindowText in the widget's own palette, which is the colour QLabel draws its text in; the
// note chips and the timer get their ink this way.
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
  // Plain text shows a note's characters literally, and word wrap lets a long note grow taller,
  // which KdsTicketLines reads back through heightForWidth. The margins leave room around the text
  // for the fill drawn in paintEvent.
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
    // The fill is the ink colour at 12% opacity, painted before QLabel draws the text over it; the
    // painter is ended first because the base paintEvent opens its own painter on the same widget.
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
  // Expanding fills the ticket's width; Fixed vertically lets the setFixedHeight call in KdsTicket
  // decide the height.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// 160 is only a preferred width; the height follows the current height once one is set and is 52
// before that.
QSize KdsAdvanceButton::sizeHint() const { return {160, height() > 0 ? height() : 52}; }

// A minimum width of 0 lets the button shrink into any column, because paintEvent elides the text
// to the room it has.
QSize KdsAdvanceButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void KdsAdvanceButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A fresh order gets the primary fill with onPrimary ink, any other order ready green with
  // white; a disabled button fades both.
  QColor fill = _fresh ? themeColor(ColorRole::primary) : QColor(BoardColor::readyGreen);
  QColor ink = _fresh ? themeColor(ColorRole::onPrimary) : QColor(Qt::white);
  if (!isEnabled()) {
    fill = withOpacity(fill, 0.35);
    ink = withOpacity(ink, 0.8);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()), Radius::md, Radius::md);
  // The icon is at most 22 px and never more than half the button's height.
  const int iconSide = std::min(22, height() / 2);
  const QFontMetrics metrics(font());
  // Text room is what is left of the width after the icon and three md spacings.
  const int textRoom = width() - iconSide - 3 * Spacing::md;
  // Two lines at most, the second cut with "…".
  QStringList lines;
  // QTextLayout wraps the text at textRoom; the loop keeps at most two lines and stops early when
  // the text runs out.
  QTextLayout layout(text(), font());
  layout.beginLayout();
  while (lines.size() < 2) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The floor of 10 px keeps the layout making progress on a very narrow button instead of
    // getting a zero or negative width.
    line.setLineWidth(std::max(10, textRoom));
    lines << text().mid(line.textStart(), line.textLength()).trimmed();
  }
  // Asking for a third line shows whether text remains past the second one.
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  // " …" is appended before eliding so the cut is marked even when the second line fits its width
  // exactly.
  if (!lines.isEmpty() && more)
    lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" …"), Qt::ElideRight,
                                      std::max(10, textRoom));
  int widest = 0;
  for (const QString &line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int blockWidth = iconSide + Spacing::sm + widest;
  // Centres the icon and text block, but never starts it left of the md margin: width 300 and
  // block 200 give x = 50, while width 150 and block 200 give md.
  int x = std::max(Spacing::md, (width() - blockWidth) / 2);
  icon().paint(&p, QRect(x, (height() - iconSide) / 2, iconSide, iconSide));
  x += iconSide + Spacing::sm;
  p.setPen(ink);
  const int lineHeight = metrics.height();
  // Centres one or two lines vertically: height 52, line height 18 and two lines give y = 8.
  int y = (height() - lineHeight * int(lines.size())) / 2;
  for (const QString &line : lines) {
    p.drawText(QRect(x, y, width() - x - Spacing::sm, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
               line);
    y += lineHeight;
  }
}

// ---------------------------------------------------------------------------- lines

namespace {

// Builds a kit-family font whose pixel size is scaled by the board's text factor; the fonts are
// made once per widget and reused for both measuring and painting.
QFont ticketFont(double pixels, int weight, double factor) {
  QFont font;
  font.setFamilies(kitFontFamilies());
  font.setPixelSize(scaledFontPixels(pixels, factor));
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// "2×" for quantity 2; the same text is measured in _arrange and drawn in paintEvent, so the chip
// fits it.
QString quantityText(const KdsItem &item) {
  return QString::number(item.quantity) + QStringLiteral("×");
}

QString addonsText(const KdsItem &item) {
  return QStringLiteral("+ ") + item.addons.join(QStringLiteral(", "));
}

} // namespace

// The height-for-width policy makes parent layouts ask heightForWidth, because the row heights
// depend on the width notes can wrap in.
KdsTicketLines::KdsTicketLines(double scale, double fontFactor, QWidget *parent)
    : QWidget(parent), _scale(scale), _quantityFont(ticketFont(14, 800, fontFactor)),
      _nameFont(ticketFont(15, 700, fontFactor)), _smallFont(ticketFont(13, 400, fontFactor)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void KdsTicketLines::setItems(const QList<KdsItem> &items) {
  // Equal items return early, keeping the cached rows and child widgets as they are; KdsTicket
  // calls this on every setOrder.
  if (items == _items) return;
  _items = items;
  _measured = false;
  // Notes and stations keep their widgets in order of appearance; spare ones are hidden.
  int notes = 0, stations = 0;
  // Note and station widgets are reused by position: with notes on the first and third items,
  // those go to _notes[0] and _notes[1]; _arrange and _placeChildren walk them in the same order.
  for (const KdsItem &item : _items) {
    if (item.note) {
      if (notes == _notes.size()) {
        auto *note = new TicketChip(QString(), QColor(BoardColor::amber), this);
        setKitFont(note, 13, 600);
        _notes << note;
      }
      QLabel *note = _notes[notes++];
      if (note->text() != *item.note) note->setText(*item.note);
      note->setObjectName(QStringLiteral("kds-note-") + QString::number(item.id));
    }
    if (item.station) {
      const QString label = QStringLiteral("K") + QString::number(*item.station);
      // A badge whose label differs is replaced instead of relabelled, and std::exchange hands the
      // old one to delete.
      if (stations == _stations.size() || _stations[stations]->label() != label) {
        auto *badge = new StatusBadge(label, StatusTone::info, BadgeSize::sm, false, this);
        if (stations == _stations.size())
          _stations << badge;
        else
          delete std::exchange(_stations[stations], badge);
      }
      _stations[stations++]->setObjectName(QStringLiteral("kds-station-badge-") +
                                           QString::number(item.id));
    }
  }
  // Widgets left over from a longer earlier list are hidden and lose their object name, so a
  // lookup by name finds only the ones in use.
  for (int i = 0; i < _notes.size(); ++i) {
    _notes[i]->setVisible(i < notes);
    if (i >= notes) _notes[i]->setObjectName(QString());
  }
  for (int i = 0; i < _stations.size(); ++i) {
    _stations[i]->setVisible(i < stations);
    if (i >= stations) _stations[i]->setObjectName(QString());
  }
  // The drawn texts have no label widgets, so they are joined into the accessible name, one line
  // each.
  setAccessibleName(lineTexts().join(u'\n'));
  updateGeometry();
  // New children have no geometry yet; _placeChildren lays them out at the current width.
  _placeChildren();
  update();
}

// Gives the painted texts only; notes and station badges are left out.
QStringList KdsTicketLines::lineTexts() const {
  QStringList texts;
  for (const KdsItem &item : _items) {
    texts << quantityText(item) + u' ' + item.name;
    if (item.variation) texts << *item.variation;
    if (!item.addons.isEmpty()) texts << addonsText(item);
  }
  return texts;
}

// Returns the cached rows while the width is unchanged and the measurements are valid; the mutable
// members let the const heightForWidth and paintEvent share this cache.
const QList<KdsTicketLines::Row> &KdsTicketLines::_arrange(int width) const {
  if (width == _rowsWidth && _measured) return _rows;
  // Sizes that do not depend on the width are measured once after setItems or a layout request.
  if (!_measured) {
    _measured = true;
    const QFontMetrics quantity(_quantityFont);
    _lineHeights[0] = QFontMetrics(_nameFont).height();
    _lineHeights[1] = QFontMetrics(_smallFont).height();
    _measures.clear();
    int stations = 0;
    // The chip measures its text as a label does.
    for (const KdsItem &item : _items)
      _measures << Measure{
          quantity.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, quantityText(item)).size() +
              QSize(2 * Spacing::sm, 2 * Spacing::xxs),
          item.station ? _stations[stations++]->sizeHint() : QSize()};
  }
  _rowsWidth = width;
  QList<Row> &rows = _rows;
  rows.clear();
  // Only the gap between rows follows the length scale; the spacings inside a row do not.
  const int gap = int(Spacing::sm * _scale);
  int y = 0, notes = 0;
  for (int i = 0; i < _items.size(); ++i) {
    const KdsItem &item = _items[i];
    const Measure &measure = _measures[i];
    Row row;
    row.chip = QRect(QPoint(0, y), measure.chip);
    int right = width;
    if (item.station) {
      const QSize hint = measure.station;
      // The badge is right-aligned, and the texts end sm before it.
      row.station = QRect(width - hint.width(), y, hint.width(), hint.height());
      right = row.station.left() - Spacing::sm;
    }
    const int left = row.chip.right() + 1 + Spacing::sm;
    // The room clamps at 0 when the chip and the badge leave no space.
    const int room = std::max(0, right - left);
    int bottom = y;
    // Stacks the texts: the first one at the row's top and each later one xxs below the previous
    // bottom. With y = 0 and a 20 px name, the name covers 0–19, and a variation starts at 20 +
    // xxs.
    auto place = [&](int height) {
      const QRect r(left, bottom == y ? y : bottom + Spacing::xxs, room, height);
      bottom = r.bottom() + 1;
      return r;
    };
    row.name = place(_lineHeights[0]);
    if (item.variation) row.variation = place(_lineHeights[1]);
    if (!item.addons.isEmpty()) row.addons = place(_lineHeights[1]);
    // The note's height comes from its word-wrapped label at this room, so a long note makes the
    // row taller.
    if (item.note) row.note = place(_notes[notes++]->heightForWidth(room));
    // The row ends at the lowest of the text stack, the chip and the badge; with no station the
    // empty rect gives 0, which never exceeds bottom.
    row.bottom = std::max({bottom, row.chip.bottom() + 1, row.station.bottom() + 1});
    // Texts shorter than the chip or badge sit in the middle of the line, as in a box layout.
    if (const int spare = (row.bottom - bottom) / 2; spare > 0)
      for (QRect *r : {&row.name, &row.variation, &row.addons, &row.note})
        if (!r->isNull()) r->translate(0, spare);
    rows << row;
    // The next row starts one gap below this one.
    y = row.bottom + gap;
  }
  return rows;
}

int KdsTicketLines::heightForWidth(int width) const {
  const QList<Row> &rows = _arrange(width);
  // The height is the last row's bottom, with no trailing gap; with no items it is 0.
  return rows.isEmpty() ? 0 : rows.last().bottom;
}

// The preferred size uses a nominal width of 200; the real height comes from heightForWidth at the
// given width.
QSize KdsTicketLines::sizeHint() const { return {200, heightForWidth(200)}; }

QSize KdsTicketLines::minimumSizeHint() const { return {0, 0}; }

bool KdsTicketLines::event(QEvent *event) {
  // A note's font or text changed its height.
  if (event->type() == QEvent::LayoutRequest) {
    // Clearing the flag makes the next _arrange measure the line heights, chips and badges again,
    // for example after a font change.
    _measured = false;
    updateGeometry();
    _placeChildren();
  }
  return QWidget::event(event);
}

// A new width can change the note heights and the badge positions, so the children are placed
// again.
void KdsTicketLines::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _placeChildren();
}

void KdsTicketLines::_placeChildren() {
  const QList<Row> &rows = _arrange(width());
  int notes = 0, stations = 0;
  for (int i = 0; i < rows.size(); ++i) {
    // The counters walk the children in item order, the same order setItems assigned them; there
    // is one row per item.
    if (_items[i].note) _notes[notes++]->setGeometry(rows[i].note);
    if (_items[i].station) _stations[stations++]->setGeometry(rows[i].station);
  }
}

// Only chips, names, variations and add-ons are painted here; notes and station badges are child
// widgets that paint themselves.
void KdsTicketLines::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QList<Row> &rows = _arrange(width());
  const QColor primary = themeColor(ColorRole::primary);
  const QColor ink = palette().color(foregroundRole());
  const QColor secondary = themeColor(ColorRole::secondaryText);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  auto line = [&](const QRect &r, const QString &text, const QFont &font, QColor color) {
    p.setFont(font);
    p.setPen(color);
    // Each text stays on one line, elided to the width of its rect.
    p.drawText(r, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width()));
  };
  for (int i = 0; i < rows.size(); ++i) {
    const KdsItem &item = _items[i];
    const Row &row = rows[i];
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(primary, 0.12));
    p.drawRoundedRect(QRectF(row.chip), Radius::sm, Radius::sm);
    p.setFont(_quantityFont);
    p.setPen(primary);
    // The text is inset by the same padding _arrange added when it sized the chip.
    p.drawText(row.chip.adjusted(Spacing::sm, Spacing::xxs, -Spacing::sm, -Spacing::xxs),
               Qt::AlignLeft | Qt::AlignVCenter, quantityText(item));
    line(row.name, item.name, _nameFont, ink);
    if (item.variation) line(row.variation, *item.variation, _smallFont, secondary);
    if (!item.addons.isEmpty()) line(row.addons, addonsText(item), _smallFont, secondary);
  }
}

// ---------------------------------------------------------------------------- ticket

KdsTicket::KdsTicket(AppState &appState, Json order, QDateTime now, bool highlighted, bool busy,
                     std::optional<QString> blockReason, Advance onAdvance, double scale,
                     double fontFactor, QWidget *parent)
    : QWidget(parent), _appState(appState), _order(std::move(order)), _ticket(kdsOrder(_order)),
      _busy(busy), _blockReason(std::move(blockReason)), _scale(scale) {
  // The order id suffixes every child's object name, so each ticket's parts have distinct names.
  const QString id = QString::number(_ticket.id);
  setObjectName(QStringLiteral("kds-ticket-") + id);
  // Freshness picks the button's colours, icon, text and the status it requests.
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
  // The extra 6 px on the left clears the 6 px priority stripe that paintEvent draws along the
  // card's edge.
  column->setContentsMargins(pad + 6, pad, pad, pad);
  column->setSpacing(int(Spacing::sm * scale));
  column->addLayout(header);

  // Table, customer, waiter: those present.
  const std::pair<const BilingualText *, std::optional<QString>> infos[] = {
      {&KdsText::table, _ticket.table},
      {&KdsText::customer, _ticket.customer},
      {&KdsText::waiter, _ticket.waiter}};
  // The info row is created only when at least one of table, customer or waiter is present, and
  // its FlowLayout wraps the pairs over several lines.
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
  _lines = new KdsTicketLines(scale, fontFactor);
  _lines->setObjectName(QStringLiteral("kds-lines-") + id);
  _lines->setItems(_ticket.items);
  // An order without items shows no lines widget.
  _lines->setVisible(!_ticket.items.isEmpty());
  column->addWidget(_lines);
  // The stretch keeps the button at the bottom when the card is taller than its content.
  column->addStretch(1);

  _advance = new KdsAdvanceButton(fresh);
  _advance->setObjectName(QStringLiteral("kds-advance-") + id);
  // The button's sizeHint follows this fixed height, which scales with the board.
  _advance->setFixedHeight(int(52 * scale));
  _advance->setIcon(fresh ? boardIcon(BoardIcon::fire, themeColor(ColorRole::onPrimary))
                          : kitIcon(KitIcon::check, QColor(Qt::white)));
  setKitFont(_advance, 15, 800);
  // The target is fixed at construction; this holds because setOrder refuses an order whose
  // freshness has changed.
  const QString target = fresh ? QStringLiteral("preparing") : QStringLiteral("ready");
  connect(_advance, &QPushButton::clicked, this, [this, target, onAdvance] {
    // _order is read through this, so the callback gets the latest order that setOrder accepted,
    // not the one passed to the constructor.
    if (onAdvance) onAdvance(_order, target);
  });
  column->addWidget(_advance);
  // setNow runs last so the timer gets its text and first icon; its pixmap is still null here,
  // which forces the icon to be set.
  _updateButton();
  setHighlighted(highlighted);
  setNow(now);
}

QString KdsTicket::timerText() const { return _timer->text(); }

// Compares everything but the items by giving next the current items; if the head or the column
// differs, it returns false and leaves the ticket untouched.
bool KdsTicket::setOrder(Json order, std::optional<QString> blockReason) {
  KdsOrder next = kdsOrder(order);
  const QList<KdsItem> items = next.items;
  next.items = _ticket.items;
  if (!(next == _ticket) || kdsIsNew(order) != kdsIsNew(_order)) return false;
  _order = std::move(order);
  _ticket.items = items;
  _lines->setItems(_ticket.items);
  _lines->setVisible(!_ticket.items.isEmpty());
  // The button changes only when the block reason does.
  if (blockReason != _blockReason) {
    _blockReason = std::move(blockReason);
    _updateButton();
  }
  return true;
}

void KdsTicket::setNow(const QDateTime &now) {
  // The label is set only when the text changed, which spares a relayout on every tick.
  const QString text = ticketTimerText(_ticket.placedAt, now, _appState.bilingual(KdsText::stale));
  if (text != _timer->text()) _timer->setText(text);
  const DisplayPriority priority = displayPriority(ticketAgeMinutes(_ticket.placedAt, now));
  // Returns early when the priority is unchanged and an icon is already shown; the null pixmap
  // after construction forces the first pass.
  if (priority == _priority && !_timerIcon->pixmap().isNull()) return;
  _priority = priority;
  const QColor ink =
      priority == DisplayPriority::low ? QColor(BoardColor::grey) : ticketPriorityColor(priority);
  ticketInk(_timer, ink);
  const int side = int(18 * _scale);
  // A high priority shows a warning icon; the other priorities show a clock in the same ink.
  _timerIcon->setPixmap(priority == DisplayPriority::high
                            ? kitIcon(KitIcon::warningAmber, ink).pixmap(side, side)
                            : boardIcon(BoardIcon::clock, ink).pixmap(side, side));
  // The repaint carries the new priority to the stripe.
  update();
}

void KdsTicket::setHighlighted(bool on) {
  // Returns only when both the flag and the installed effect already match, so a call still
  // installs or removes the glow when the two disagree.
  if (on == _highlighted && (graphicsEffect() != nullptr) == on) return;
  _highlighted = on;
  if (on) {
    auto *glow = new QGraphicsDropShadowEffect(this);
    glow->setColor(withOpacity(themeColor(ColorRole::primary), 0.45));
    glow->setBlurRadius(18);
    glow->setOffset(0, 0);
    // The widget takes the effect and deletes any effect it had before.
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
  // A block reason replaces the button's label and becomes its tooltip; the button is disabled
  // while blocked or while an advance is in flight.
  _advance->setText(
      _blockReason ? *_blockReason
                   : _appState.bilingual(fresh ? KdsText::startPreparing : KdsText::markReady));
  _advance->setToolTip(_blockReason.value_or(QString()));
  _advance->setEnabled(!_blockReason && !_busy);
}

void KdsTicket::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px border on pixel centres, so it draws sharp.
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(card, 18, 18);
  p.fillPath(shape, themeColor(ColorRole::surface));
  p.save();
  // Clipping to the rounded shape makes the stripe follow the card's left corners.
  p.setClipPath(shape);
  p.fillRect(QRectF(card.left(), card.top(), 6, card.height()), ticketPriorityColor(_priority));
  p.restore();
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

} // namespace kordal

#include "moc_kds_ticket.cpp"
