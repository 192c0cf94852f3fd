/*
 * Draws the unpaid-bills rail in two forms and keeps it in step with the fields passed to
 * update(). Collapsed, it is a single BillsStrip button. Open, it is a RailPanel with a header, a
 * subtitle, an empty-or-loading message and a scrolling list of BillRow cards. update() stores the
 * fields, refreshes the header texts and chooses which form shows. Only while the rail is open, it
 * compares a RowsSource snapshot with the last one, so _rebuildRows() runs only when the bills,
 * the pick, the cart bill, the cancel offer, the locale or the date changed. Taps leave through
 * onToggle, onRefresh, onPick and onCancel, and each callback is checked for being set before it
 * is called.
 */
#include "features/pos/pos_unpaid_rail.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"
#include "core/clock.h"
#include "features/pos/pos_open_bills.h"
#include "features/pos/pos_screen_icons.h"
#include "features/printing/printing_receipt_rows.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_icons.h"
#include "ui/ui_responsive.h"
#include "ui/ui_spinner.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace kordal::detail {

namespace {

// Used for texts that update() sets on every call; setText runs only when the text differs.
void setTextIfChanged(QLabel *label, const QString &text) {
  if (label->text() != text) label->setText(text);
}

// Plain text format, so characters in bill data are shown as they are and never read as rich text.
QLabel *plainLabel(double size, int weight, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, size, weight);
  return label;
}

// A null pointer and a JSON value that is not an array both count as zero bills, so the badge, the
// pill and the empty message treat them like an empty list.
int rowCount(const std::shared_ptr<const Json> &bills) {
  return bills && bills->is_array() ? static_cast<int>(bills->size()) : 0;
}

QString railTitle(const AppState &appState) { return appState.bilingual(PosText::unpaidBills); }

// The surface with the divider line on its right edge.
void paintRailBackground(QWidget *widget) {
  QPainter p(widget);
  p.fillRect(widget->rect(), themeColor(ColorRole::surface));
  // The last pixel column is overdrawn with the divider; the strip's hover fill and the panel's
  // right margin both stop one pixel short, which keeps this line visible.
  p.fillRect(QRect(widget->width() - 1, 0, 1, widget->height()), themeColor(ColorRole::divider));
}

// A count in a small round badge at the top right of an icon.
void paintBadge(QPainter &p, const QRectF &iconRect, int count) {
  const QString text = QString::number(count);
  const QFont font = kitFont(10, 700);
  const QFontMetricsF metrics(font);
  // The height is at least 15 and the width at least the height, so a single digit gives a circle
  // and longer counts stretch into a pill; with a text advance of 6 the width is max(h, 14).
  const double h = std::max(15.0, metrics.height() + 1);
  const double w = std::max(h, metrics.horizontalAdvance(text) + 8);
  // Centred horizontally on the icon's right edge (one pixel to the left) and raised a third of
  // its height above the icon's top, so the badge overlaps the icon's corner.
  const QRectF badge(iconRect.right() - w / 2 - 1, iconRect.top() - h / 3, w, h);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(themeColor(ColorRole::primary));
  p.drawRoundedRect(badge, h / 2, h / 2);
  p.setFont(font);
  p.setPen(themeColor(ColorRole::onPrimary));
  p.drawText(badge, Qt::AlignCenter, text);
  p.restore();
}

// A button of the rail that repaints as the pointer enters and leaves it.
class RailHoverButton : public QAbstractButton {
public:
  using QAbstractButton::QAbstractButton;

protected:
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    // The subclasses' paintEvent reads underMouse() for the hover fill, so every enter and leave
    // schedules a repaint to show or clear it.
    QWidget::update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    QWidget::update();
  }
};

// The collapsed rail: one button down the edge with the count and the title read upwards.
class BillsStrip : public RailHoverButton {
public:
  explicit BillsStrip(QWidget *parent) : RailHoverButton(parent) {
    setObjectName(QStringLiteral("pos-bills-open"));
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
  }

  void setContent(const QString &title, int count) {
    // _count starts at -1, so the first call always sets the text, the accessible name and the
    // geometry, even when there are 0 bills.
    if (title == _title && count == _count) return;
    _title = title;
    _count = count;
    setText(title);
    setAccessibleName(title + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    // sizeHint depends on the title's length, so the layout must be told that the hint changed.
    updateGeometry();
    QWidget::update();
  }
  int count() const { return _count; }

  QSize sizeHint() const override {
    const QFontMetricsF metrics(titleFont());
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(_title)));
    // Stacks the top padding 14, chevron 20, gap 12, icon 22, gap 12, the full title length and
    // the bottom padding 14; a title 100 px long gives a height of 194.
    return {kWidth, 14 + kChevron + 12 + kIcon + 12 + text + 14};
  }
  // Leaves the title out, so the strip may shrink to 82 px; paintEvent then elides the title or
  // skips it.
  QSize minimumSizeHint() const override { return {kWidth, 14 + kChevron + 12 + kIcon + 14}; }

protected:
  void paintEvent(QPaintEvent *) override {
    paintRailBackground(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill stops before the divider column; a pressed strip is tinted at 0.08, a hovered one
    // at 0.04.
    if (underMouse() || isDown())
      p.fillRect(QRect(0, 0, width() - 1, height()),
                 withOpacity(themeColor(ColorRole::onSurface), isDown() ? 0.08 : 0.04));
    // The centre of the area left of the divider; at width 44 this is 21.5.
    const double centre = (width() - 1) / 2.0;
    double y = 14;
    paintKitIcon(p, KitIcon::chevronRight, QRectF(centre - kChevron / 2.0, y, kChevron, kChevron),
                 themeColor(ColorRole::secondaryText));
    y += kChevron + 12;
    const QRectF icon(centre - kIcon / 2.0, y, kIcon, kIcon);
    paintKitIcon(p, KitIcon::receipt, icon, themeColor(ColorRole::primary));
    // No badge is drawn for 0 bills or for the initial -1.
    if (_count > 0) paintBadge(p, icon, _count);
    y += kIcon + 12;

    // Turned three quarters: the title runs from the bottom up, starting under the icon.
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    // The space left below the icon, keeping 14 px at the bottom; when there is none, no title is
    // drawn.
    const double room = height() - 14 - y;
    if (room <= 0) return;
    const QString shown = metrics.elidedText(_title, Qt::ElideRight, room);
    const double length = metrics.horizontalAdvance(shown);
    p.save();
    p.setFont(font);
    p.setPen(themeColor(ColorRole::secondaryText));
    // After rotate(-90), drawing along local x runs upward, so the baseline starts `length` below
    // y and the text ends at y, just under the icon. Adding half the line height and subtracting
    // the descent, i.e. (ascent − descent)/2, centres the rotated band of glyphs on the centre
    // line.
    p.translate(centre + metrics.height() / 2.0 - metrics.descent(), y + length);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), shown);
    p.restore();
  }

private:
  // Includes the 1 px divider column.
  static constexpr int kWidth = 44;
  static constexpr int kChevron = 20;
  static constexpr int kIcon = 22;
  static QFont titleFont() { return kitFont(12, 600); }

  QString _title;
  // -1 means no content has been set yet, so the early return in setContent cannot skip the first
  // call.
  int _count = -1;
};

// The open rail's background.
class RailPanel : public QWidget {
public:
  explicit RailPanel(QWidget *parent) : QWidget(parent) {}

protected:
  void paintEvent(QPaintEvent *) override { paintRailBackground(this); }
};

// The number of bills in a rounded pill.
class CountPill : public QWidget {
public:
  explicit CountPill(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  void setCount(int count) {
    const QString text = QString::number(count);
    // The formatted text is compared, so setting the same count again does nothing.
    if (text == _text) return;
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    QWidget::update();
  }
  QString text() const { return _text; }
  // Uses the same 12/800 font as paintEvent: the text advance plus 8 px on each side, and the line
  // height plus 2 px above and below.
  QSize sizeHint() const override {
    const QFontMetricsF metrics(kitFont(12, 800));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(_text))) + 16,
            static_cast<int>(std::ceil(metrics.height())) + 4};
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = themeColor(ColorRole::primary);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(primary, 0.12));
    // A radius of half the height gives fully rounded ends.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(kitFont(12, 800));
    p.setPen(primary);
    p.drawText(r, Qt::AlignCenter, _text);
  }

private:
  QString _text;
};

// Wrapped plain text cut to a number of lines, the last one ending in an ellipsis when the
// text goes on.
class ClampedLabel : public QLabel {
public:
  ClampedLabel(int maxLines, QWidget *parent) : QLabel(parent), _maxLines(maxLines) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The Ignored horizontal policy lets the layout give any width whatever the text's length; the
    // height then follows heightForWidth.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // Between 1 and _maxLines line spacings; empty text still reserves one line. With 6 wrapped
    // lines and a maximum of 4, the result is 4 line spacings.
    const int lines = std::max(1, std::min(_maxLines, static_cast<int>(layLines(width).size())));
    return static_cast<int>(std::ceil(lines * QFontMetricsF(font()).lineSpacing()));
  }
  QSize sizeHint() const override {
    // The preferred width fits the whole text on one line, and is at least 40.
    const int width = std::max(40, QFontMetrics(font()).horizontalAdvance(text()) + 1);
    return {width, heightForWidth(width)};
  }
  QSize minimumSizeHint() const override {
    return {20, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing()))};
  }

  // The lines as drawn at the current width.
  QStringList shownLines() const {
    const std::vector<std::pair<int, int>> lines = layLines(width());
    QStringList shown;
    const QFontMetricsF metrics(font());
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < _maxLines; ++i) {
      const bool last = static_cast<int>(i) == _maxLines - 1 && lines.size() > i + 1;
      if (last) {
        shown << metrics.elidedText(text().mid(lines[i].first).simplified(), Qt::ElideRight,
                                    width());
      } else {
        shown << text().mid(lines[i].first, lines[i].second);
      }
    }
    return shown;
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    double y = metrics.ascent();
    for (const QString &line : shownLines()) {
      // trimmed() removes the whitespace that QTextLayout leaves at the end of a wrapped line.
      p.drawText(QPointF(0, y), line.trimmed());
      y += metrics.lineSpacing();
    }
  }

private:
  // (start, length) of each wrapped line at the width.
  std::vector<std::pair<int, int>> layLines(int width) const {
    std::vector<std::pair<int, int>> lines;
    // Empty text or a width of zero or less gives no lines; heightForWidth still reserves one
    // line.
    if (text().isEmpty() || width <= 0) return lines;
    QTextLayout layout(text(), font());
    QTextOption option;
    // Breaks at word boundaries where it can, and inside a word otherwise, so a long unbroken
    // token wraps instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
  }

  int _maxLines;
};

// One bill: a tappable card with its number, total, details and time.
class BillRow : public RailHoverButton {
public:
  // row keeps a copy of the bill, and the pick and cancel handlers pass that copy out. inCart and
  // tappable only set the cursor and the painting; the click handlers repeat their own checks.
  BillRow(Json bill, bool inCart, bool tappable, QWidget *parent)
      : RailHoverButton(parent), row(std::move(bill)), _inCart(inCart), _tappable(tappable) {
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  Json row;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset puts the 1 px border on pixel centres, so it is drawn crisp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor primary = themeColor(ColorRole::primary);
    QColor fill = Qt::transparent;
    // The cart bill is always tinted and outlined in primary. Other rows get the hover and press
    // fill only when they are tappable.
    if (_inCart) {
      fill = withOpacity(primary, 0.10);
    } else if (_tappable && (isDown() || underMouse())) {
      fill = withOpacity(themeColor(ColorRole::onSurface), isDown() ? 0.08 : 0.04);
    }
    p.setBrush(fill);
    p.setPen(QPen(_inCart ? withOpacity(primary, 0.5) : themeColor(ColorRole::divider), 1));
    p.drawRoundedRect(r, 10, 10);
  }

private:
  bool _inCart;
  bool _tappable;
};

// What the rows are built from; another value rebuilds them.
struct RowsSource {
  std::shared_ptr<const Json> bills;
  std::optional<qint64> pickingId;
  std::optional<qint64> inCartId;
  // Whether onCancel was set when the snapshot was taken, which decides whether the rows have
  // cancel buttons.
  bool cancel = false;
  QString locale;
  // Because the date is compared, the first update() on a new day while the rail is open rebuilds
  // the rows.
  QDate today; // the time labels name today and yesterday

  bool operator==(const RowsSource &other) const {
    // The same pointer counts as the same rows, which also covers two null pointers. Otherwise
    // both pointers must be non-null and the JSON equal, so a new pointer to equal bills does not
    // trigger a rebuild.
    const bool sameRows = bills == other.bills || (bills && other.bills && *bills == *other.bills);
    return sameRows && pickingId == other.pickingId && inCartId == other.inCartId &&
           cancel == other.cancel && locale == other.locale && today == other.today;
  }
};

} // namespace

// The widgets are owned through the Qt parent tree. rows lists the current cards. shown holds the
// source of the last build and stays empty until the first update() while open.
struct UnpaidRail::Parts {
  BillsStrip *strip = nullptr;
  RailPanel *panel = nullptr;
  QLabel *icon = nullptr;
  ElidedLabel *title = nullptr;
  CountPill *count = nullptr;
  QToolButton *refresh = nullptr;
  QToolButton *close = nullptr;
  QLabel *subtitle = nullptr;
  QLabel *empty = nullptr;
  QScrollArea *scroll = nullptr;
  QWidget *list = nullptr;
  QVBoxLayout *listLayout = nullptr;
  std::vector<BillRow *> rows;
  std::optional<RowsSource> shown;
};

UnpaidRail::UnpaidRail(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _parts(std::make_unique<Parts>()) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  Parts &parts = *_parts;

  parts.strip = new BillsStrip(this);
  outer->addWidget(parts.strip);
  // A click on the strip asks the owner to open the rail; the rail does not open itself.
  connect(parts.strip, &QAbstractButton::clicked, this, [this] {
    if (onToggle) onToggle(true);
  });

  parts.panel = new RailPanel(this);
  parts.panel->setObjectName(QStringLiteral("pos-bills"));
  parts.panel->setFixedWidth(static_cast<int>(scaledSize(this, 280)));
  outer->addWidget(parts.panel);
  auto *column = new QVBoxLayout(parts.panel);
  // The extra 1 on the right keeps the content clear of the divider column painted by RailPanel.
  column->setContentsMargins(12, 10, 8 + 1, 10); // and the edge line
  column->setSpacing(0);

  auto *header = new QHBoxLayout;
  header->setSpacing(Spacing::sm);
  parts.icon = new QLabel(parts.panel);
  parts.icon->setPixmap(
      kitIcon(KitIcon::receipt, ColorRole::primary).pixmap(QSize(20, 20), devicePixelRatioF()));
  parts.title = new ElidedLabel(QString(), parts.panel);
  parts.title->setObjectName(QStringLiteral("pos-bills-title"));
  setKitFont(parts.title, 15, 800);
  parts.count = new CountPill(parts.panel);
  parts.count->setObjectName(QStringLiteral("pos-bills-count"));
  parts.refresh = new QToolButton(parts.panel);
  parts.refresh->setObjectName(QStringLiteral("pos-bills-refresh"));
  parts.refresh->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
  parts.refresh->setIconSize(QSize(20, 20));
  parts.refresh->setAutoRaise(true);
  parts.close = new QToolButton(parts.panel);
  parts.close->setObjectName(QStringLiteral("pos-bills-close"));
  parts.close->setIcon(posIcon(PosIcon::chevronLeft, ColorRole::onSurface));
  parts.close->setIconSize(QSize(20, 20));
  parts.close->setAutoRaise(true);
  header->addWidget(parts.icon);
  header->addWidget(parts.title);
  header->addWidget(parts.count);
  header->addStretch(1);
  header->addWidget(parts.refresh);
  header->addWidget(parts.close);
  column->addLayout(header);
  connect(parts.refresh, &QToolButton::clicked, this, [this] {
    // Also ignored while loading, in addition to the button being disabled in update().
    if (onRefresh && !_fields.loading) onRefresh();
  });
  connect(parts.close, &QToolButton::clicked, this, [this] {
    if (onToggle) onToggle(false);
  });

  column->addSpacing(Spacing::xs);
  parts.subtitle = plainLabel(12, 400, parts.panel);
  parts.subtitle->setObjectName(QStringLiteral("pos-bills-subtitle"));
  parts.subtitle->setWordWrap(true);
  setInk(parts.subtitle, ColorRole::secondaryText);
  column->addWidget(parts.subtitle);
  column->addSpacing(10);

  parts.empty = plainLabel(13, 400, parts.panel);
  parts.empty->setObjectName(QStringLiteral("pos-bills-empty"));
  parts.empty->setAlignment(Qt::AlignCenter);
  parts.empty->setWordWrap(true);
  setInk(parts.empty, ColorRole::secondaryText);
  // The empty label and the scroll area both stretch; update() shows only one of them at a time.
  column->addWidget(parts.empty, 1);

  parts.scroll = new QScrollArea(parts.panel);
  parts.scroll->setObjectName(QStringLiteral("pos-bills-list"));
  parts.scroll->setFrameShape(QFrame::NoFrame);
  parts.scroll->setWidgetResizable(true);
  parts.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list has no parent until setWidget hands it to the scroll area.
  parts.list = new QWidget;
  parts.list->setAutoFillBackground(false);
  parts.listLayout = new QVBoxLayout(parts.list);
  parts.listLayout->setContentsMargins(0, 0, 0, 0);
  parts.listLayout->setSpacing(6);
  // The trailing stretch keeps the cards at the top; _rebuildRows inserts the cards before it by
  // index.
  parts.listLayout->addStretch(1);
  parts.scroll->setWidget(parts.list);
  parts.scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(parts.scroll, 1);

  // Applies the default fields (loading, closed, no bills): the strip shows the title without a
  // badge, and no rows are built because the rail is closed.
  update(_fields);
}

UnpaidRail::~UnpaidRail() = default;

void UnpaidRail::update(const UnpaidRailFields &fields) {
  _fields = fields;
  Parts &parts = *_parts;
  const int count = rowCount(fields.bills);
  const QString title = railTitle(_appState);

  parts.strip->setContent(title, count);
  // Exactly one of the strip and the panel is visible.
  parts.strip->setVisible(!fields.open);
  parts.panel->setVisible(fields.open);

  if (parts.title->text() != title) parts.title->setText(title);
  parts.count->setCount(count);
  // Tooltips and texts are set on every call, so a change of language shows at the next update.
  parts.refresh->setToolTip(_appState.bilingual(UiText::refresh));
  parts.refresh->setEnabled(!fields.loading);
  parts.close->setToolTip(_appState.bilingual(PosText::minimise));
  setTextIfChanged(parts.subtitle, _appState.bilingual(PosText::stillOwingFromThe));
  // One label serves as both the loading message and the no-bills message.
  setTextIfChanged(parts.empty, fields.loading ? _appState.bilingual(UiText::loading)
                                               : _appState.bilingual(PosText::nothingOwingInThe));
  // With bills present the list shows even while loading; the loading text shows only when there
  // are no rows.
  parts.empty->setVisible(count == 0);
  parts.scroll->setVisible(count > 0);

  // The rows are built while the panel is open, and again only when what they show changed.
  if (!fields.open) return;
  // Reads onCancel as it is at this update, so setting or clearing onCancel rebuilds the rows at
  // the next update while open.
  RowsSource source{fields.bills,       fields.pickingId,
                    fields.inCartId,    static_cast<bool>(onCancel),
                    _appState.locale(), Clock::now().toLocalTime().date()};
  if (parts.shown == source) return;
  parts.shown = source;
  _rebuildRows();
}

void UnpaidRail::_rebuildRows() {
  Parts &parts = *_parts;
  // A row may be the sender of the tap that led here: it goes later, out of the tree now.
  for (BillRow *row : parts.rows) {
    parts.listLayout->removeWidget(row);
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  parts.rows.clear();
  // Counted even when the bills turn out to be missing, because this runs before the check below.
  ++_rowBuilds;

  if (!_fields.bills || !_fields.bills->is_array()) return;
  const bool picking = _fields.pickingId.has_value();
  const bool cancel = static_cast<bool>(onCancel);
  // One instant for all the rows, so every time label is measured from the same moment.
  const QDateTime now = Clock::now();
  int index = 0;
  for (const Json &entry : *_fields.bills) {
    const Json &bill = jsonMapRef(entry);
    const qint64 id = jsonInt(jsonAt(bill, "id"));
    // Comparing the optional with id is false when there is no bill in the cart.
    const bool inCart = _fields.inCartId == id;
    const QString key = QStringLiteral("pos-bill-") + QString::number(id);
    // A row is tappable only when no pick is in progress and it is not the cart bill.
    auto *row = new BillRow(bill, inCart, !picking && !inCart, parts.list);
    row->setObjectName(key);
    row->setAccessibleName(billLabel(bill));

    auto *line = new QHBoxLayout(row);
    // A smaller right margin when a cancel button takes that edge.
    line->setContentsMargins(10, 8, cancel ? 4 : 10, 8);
    line->setSpacing(Spacing::xxs);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xs);

    auto *top = new QHBoxLayout;
    top->setSpacing(Spacing::sm);
    QLabel *number = plainLabel(14, 800, row);
    number->setObjectName(key + QStringLiteral("-number"));
    number->setText(billLabel(bill));
    QLabel *total = plainLabel(14, 800, row);
    total->setObjectName(key + QStringLiteral("-total"));
    total->setText(receiptMoney(jsonDouble(jsonAt(bill, "total"))));
    top->addWidget(number, 1);
    top->addWidget(total);
    texts->addLayout(top);

    const QString details = billDetailsText(_appState, bill);
    const QString time =
        billTimeLabel(_appState, jsonFirst(bill, {"created_at", "createdAt"}), now);
    // The middle line is added only when it has details or a time to show.
    if (!details.isEmpty() || !time.isEmpty()) {
      auto *middle = new QHBoxLayout;
      middle->setSpacing(Spacing::sm);
      auto *detailsLabel = new ClampedLabel(4, row);
      detailsLabel->setObjectName(key + QStringLiteral("-details"));
      setTextRole(detailsLabel, TextRole::caption);
      setInk(detailsLabel, ColorRole::secondaryText);
      detailsLabel->setText(details);
      QLabel *timeLabel = plainLabel(11, 400, row);
      timeLabel->setObjectName(key + QStringLiteral("-time"));
      setInk(timeLabel, ColorRole::secondaryText);
      timeLabel->setText(time);
      middle->addWidget(detailsLabel, 1, Qt::AlignTop);
      middle->addWidget(timeLabel, 0, Qt::AlignTop | Qt::AlignRight);
      texts->addLayout(middle);
    }

    // The cart mark takes precedence: if the cart bill is also the one being picked, only the mark
    // is shown, not the spinner.
    if (inCart) {
      QLabel *mark = plainLabel(12, 700, row);
      mark->setObjectName(QStringLiteral("pos-bill-in-cart"));
      setInk(mark, ColorRole::primary);
      mark->setText(_appState.bilingual(PosText::inTheCart));
      texts->addWidget(mark);
    } else if (_fields.pickingId == id) {
      auto *spinner = new Spinner(14, 2, row);
      spinner->setObjectName(QStringLiteral("pos-bill-picking"));
      texts->addWidget(spinner);
    }
    line->addLayout(texts, 1);

    if (cancel) {
      auto *cancelButton = new QToolButton(row);
      cancelButton->setObjectName(QStringLiteral("pos-bill-cancel-") + QString::number(id));
      cancelButton->setIcon(posIcon(PosIcon::block, ColorRole::secondaryText));
      cancelButton->setIconSize(QSize(18, 18));
      cancelButton->setAutoRaise(true);
      cancelButton->setToolTip(_appState.bilingual(PosText::cancelBill));
      // Cancel buttons are disabled during a pick; the handler checks pickingId again at click
      // time.
      cancelButton->setEnabled(!picking);
      line->addWidget(cancelButton, 0, Qt::AlignVCenter);
      // Captures the row pointer; the button is the row's child, so the row outlives the
      // connection's use of it.
      connect(cancelButton, &QToolButton::clicked, this, [this, row] {
        if (_fields.pickingId || !onCancel) return;
        // The callback gets a local copy, not a reference into the row, so the data stays valid
        // even if the callback leads to a rebuild that schedules this row's deletion.
        const Json picked = row->row;
        onCancel(picked);
      });
    }
    connect(row, &QAbstractButton::clicked, this, [this, row] {
      const qint64 rowId = jsonInt(jsonAt(row->row, "id"));
      // Checks the current fields, not the ones the row was built with, and does nothing when
      // onPick is unset.
      if (_fields.pickingId || _fields.inCartId == rowId || !onPick) return;
      const Json picked = row->row;
      onPick(picked);
    });

    // Inserting by index keeps each card above the trailing stretch and in the order of the bills.
    parts.listLayout->insertWidget(index++, row);
    parts.rows.push_back(row);
  }
}

} // namespace kordal::detail

#include "moc_pos_unpaid_rail.cpp"
