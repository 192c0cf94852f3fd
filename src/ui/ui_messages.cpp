/*
 * Hosts one bottom-centred message bar per window and builds small card and form pieces.
 * MessageArea is a direct child of its window, found or made through of(). showMessage enqueues a
 * bar; _showNext dequeues it into the label, places and shows the bar, and starts a single-shot
 * timer. The timer's timeout clears the current text, hides the bar and pulls the next entry, so
 * bars appear one at a time in arrival order. Window resizes re-run placement through an event
 * filter. FieldPair watches its window, or the context's window before it is parented, and relays
 * out only when the side-by-side decision flips.
 */
#include "ui/ui_messages.h"

#include "app_state/app_state.h"
#include "ui/ui_arranged_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_kit_parts_p.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace kordal {

namespace {

constexpr int kBarMaxWidth = 560;
// Also used as the gap kept between the bar and a dialog button it is lifted above.
constexpr int kBarSideMargin = 16;
constexpr int kBarBottomMargin = 24;

// The label keeps its fixed size even when the icon is null, so the row's spacing stays the same
// with or without a glyph.
QLabel *iconLabel(const QIcon &icon, const QColor &color, int size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFixedSize(size, size);
  if (!icon.isNull()) label->setPixmap(tintedIcon(icon, color, size).pixmap(size, size));
  return label;
}

// The amber box of the notices: rounded, tinted fill and outline.
class NoticeBox : public QWidget {
public:
  NoticeBox(const QIcon &icon, const QString &text, QWidget *parent) : QWidget(parent) {
    const QColor amber = toneColor(StatusTone::warning);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *glyph = iconLabel(icon, amber, 18, this);
    glyph->setObjectName(QStringLiteral("notice-icon"));
    auto *label = plainText(text, this);
    label->setObjectName(QStringLiteral("notice-text"));
    label->setWordWrap(true);
    setKitFont(label, 13);
    setInk(label, StatusTone::warning);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(label, 1);
    // Minimum vertically: the box may grow with wrapped text but is never squeezed below its hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    const QColor amber = toneColor(StatusTone::warning);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px outline lies on whole pixels instead of being split and
    // half-clipped at the widget edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(amber, 0.30), 1.0));
    painter.setBrush(withOpacity(amber, 0.07));
    painter.drawRoundedRect(box, 12, 12);
  }
};

// Two items: side by side with equal widths, or one above the other.
class PairLayout : public ArrangedLayout {
public:
  PairLayout(QWidget *parent, std::function<bool()> sideBySide)
      : ArrangedLayout(parent), _sideBySide(std::move(sideBySide)) {
    setContentsMargins(0, 0, 0, 0);
  }

  QSize sizeHint() const override { return measure(false); }
  QSize minimumSize() const override { return measure(true); }

  bool sideBySide() const { return _sideBySide(); }

private:
  // Side by side, every item is given the widest item's width and the row takes the tallest
  // height. Stacked, the widest width is kept and heights add. Between n items there are (n − 1)
  // gaps. Items 100×30 and 80×40 measure 2·100 + 14 = 214 by 40 paired, and 100 by 30 + 40 + 14 =
  // 84 stacked.
  QSize measure(bool minimum) const {
    int w = 0;
    int h = 0;
    const bool pair = sideBySide();
    for (QLayoutItem *item : _items) {
      const QSize s = minimum ? item->minimumSize() : item->sizeHint();
      if (pair) {
        w = std::max(w, s.width());
        h = std::max(h, s.height());
      } else {
        w = std::max(w, s.width());
        h += s.height();
      }
    }
    const int gaps = std::max<int>(0, static_cast<int>(_items.size()) - 1) * FieldPair::gap;
    if (pair) return {w * static_cast<int>(_items.size()) + gaps, h};
    return {w, h + gaps};
  }

  // Places the items when apply is set; returns the height used.
  int arrange(const QRect &rect, bool apply) const override {
    const int n = static_cast<int>(_items.size());
    if (n == 0) return 0;
    if (sideBySide()) {
      // Equal widths from the width left after the gaps, clamped at 0 for tiny rects. A 300 px
      // rect with two items gives (300 − 14) / 2 = 143 each, the second starting at x + 157; any
      // remainder from the integer division stays unused at the right.
      const int width = std::max(0, (rect.width() - (n - 1) * FieldPair::gap) / n);
      int height = 0;
      for (int i = 0; i < n; ++i) {
        const int h = itemHeight(_items[i], width);
        height = std::max(height, h);
        if (apply)
          _items[i]->setGeometry(
              QRect(rect.x() + i * (width + FieldPair::gap), rect.y(), width, h));
      }
      // The row is as tall as its tallest item; each item keeps its own height at the top of the
      // row.
      return height;
    }
    int y = rect.y();
    for (int i = 0; i < n; ++i) {
      const int h = itemHeight(_items[i], rect.width());
      if (apply) _items[i]->setGeometry(QRect(rect.x(), y, rect.width(), h));
      // A gap follows every item but the last, so the height returned matches measure's stacked
      // total.
      y += h + (i + 1 < n ? FieldPair::gap : 0);
    }
    return y - rect.y();
  }

  std::function<bool()> _sideBySide;
};

} // namespace

// ---- message area

MessageArea::MessageArea(QWidget *window) : QWidget(window), _window(window) {
  setObjectName(QStringLiteral("message-area"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, 16, 14);
  _label = plainText(QString(), this);
  _label->setObjectName(QStringLiteral("message-bar-text"));
  _label->setWordWrap(true);
  setKitFont(_label, TextSize::bodyMedium);
  setInk(_label, ColorRole::surface);
  row->addWidget(_label);
  _timer = new QTimer(this);
  _timer->setSingleShot(true);
  _timer->setInterval(defaultDisplayMs);
  // Clearing _current marks the area idle; showMessage only starts a bar itself when _current is
  // null, so the rest of the queue is driven from here.
  connect(_timer, &QTimer::timeout, this, [this] {
    _current.clear();
    hide();
    _showNext();
  });
  // The window's resizes re-place the bar through eventFilter.
  if (window) window->installEventFilter(this);
  hide();
}

MessageArea *MessageArea::find(const QWidget *widget) {
  if (!widget) return nullptr;
  const QWidget *window = widget->window();
  // Only direct children are searched, matching the constructor's parenting on the window itself.
  return window->findChild<MessageArea *>(QString(), Qt::FindDirectChildrenOnly);
}

MessageArea *MessageArea::of(QWidget *widget) {
  if (!widget) return nullptr;
  if (MessageArea *area = find(widget)) return area;
  // Parented on the window, so every later call for that window finds this same area.
  return new MessageArea(widget->window());
}

void MessageArea::showMessage(const QString &text, std::optional<int> displayMs) {
  _queue.enqueue({text, displayMs});
  // While a bar is showing, the new one waits for the timer's timeout to pull it.
  if (_current.isNull()) _showNext();
}

QString MessageArea::currentText() const { return _current.isNull() ? QString() : _current; }

QStringList MessageArea::queuedTexts() const {
  QStringList texts;
  for (const auto &[text, ms] : _queue) texts << text;
  return texts;
}

void MessageArea::setDisplayTime(int ms) {
  _displayMs = ms;
  // A bar shown with its own time keeps that interval; the new default applies to bars shown
  // without one.
  if (!_currentOwnTime) _timer->setInterval(ms);
}

int MessageArea::currentDisplayTime() const { return _timer->interval(); }

void MessageArea::_showNext() {
  if (_queue.isEmpty()) return;
  const auto [text, displayMs] = _queue.dequeue();
  _current = text;
  // A null text becomes an empty, non-null string. _current therefore stays non-null while a bar
  // is up, and showMessage(QString()) shows an empty bar for its time instead of letting the next
  // message cut in.
  if (_current.isNull()) _current = QLatin1String("");
  _currentOwnTime = displayMs.has_value();
  _timer->setInterval(displayMs.value_or(_displayMs));
  _label->setText(_current);
  // Placed before show so the bar first appears at its final geometry; raise keeps it above
  // siblings added after it.
  _place();
  show();
  raise();
  _timer->start();
  Q_EMIT messageShown(_current);
}

void MessageArea::_place() {
  if (!_window) return;
  const QRect area = _window->rect();
  // At most 560 px wide and 16 px in from each side: a 400 px window gives 368, a 1000 px window
  // gives 560, and a window narrower than 32 px gives 0.
  const int width = std::max(0, std::min(kBarMaxWidth, area.width() - 2 * kBarSideMargin));
  // Height is computed for that width so the wrapped text fits.
  const int height = layout()->totalHeightForWidth(width);
  QRect bar((area.width() - width) / 2, area.height() - height - kBarBottomMargin, width, height);
  // Over an open dialog or sheet the bar stands above every button of it that it would cover.
  if (Overlay *layer = Overlay::topmostOf(_window)) {
    QList<QRect> buttons;
    for (QAbstractButton *button : layer->panel()->findChildren<QAbstractButton *>())
      if (button->isVisible())
        buttons << QRect(button->mapTo(_window, QPoint(0, 0)), button->size());
    // Repeats until a pass moves nothing, because lifting the bar above one button can make it
    // overlap a higher one; it also stops once the top reaches 0. For a 600 px window and a 50 px
    // bar, the top starts at 526; a button whose top is at 540 moves the bar's bottom to 524.
    for (bool moved = true; moved && bar.top() > 0;) {
      moved = false;
      for (const QRect &button : std::as_const(buttons))
        if (bar.intersects(button)) {
          bar.moveBottom(button.top() - kBarSideMargin);
          moved = true;
        }
    }
    // However far buttons push it, the bar never starts above the window's top edge.
    bar.moveTop(std::max(0, bar.top()));
  }
  setGeometry(bar);
}

bool MessageArea::eventFilter(QObject *watched, QEvent *event) {
  // Only while visible; _showNext places the bar anyway before showing it.
  if (watched == _window && event->type() == QEvent::Resize && isVisible()) _place();
  return QWidget::eventFilter(watched, event);
}

void MessageArea::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The fill uses onSurface while the label's ink is surface, so the bar reverses the usual
  // content colours.
  painter.setBrush(themeColor(ColorRole::onSurface));
  painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// ---- helpers

Messenger messengerOf(QWidget *screen) { return Messenger(MessageArea::of(screen)); }

void showSnack(QWidget *screen, const QString &text) {
  if (MessageArea *area = MessageArea::of(screen)) area->showMessage(text);
}

void showSnackOn(const Messenger &messenger, const QString &text, std::optional<int> displayMs) {
  // The QPointer tests false once the area has been destroyed, so a message for a closed window is
  // dropped.
  if (messenger) messenger->showMessage(text, displayMs);
}

QString genericErrorText(const AppState &appState) {
  return appState.bilingual(UiText::somethingWentWrong);
}

QString errorSnackText(const AppState &appState, const QString &detail) {
  // The detail is appended even when empty, which leaves a trailing separator.
  return genericErrorText(appState) + QStringLiteral(" · ") + detail;
}

void showErrorSnack(QWidget *screen, const AppState &appState, const QString &detail) {
  showSnack(screen, errorSnackText(appState, detail));
}

QWidget *noticeStrip(const QIcon &icon, const QString &text, QWidget *parent) {
  return new NoticeBox(icon, text, parent);
}

QWidget *lockNotice(const QString &text, QWidget *parent) {
  QWidget *box =
      new NoticeBox(kitIcon(KitIcon::lock, toneColor(StatusTone::warning)), text, parent);
  box->setObjectName(QStringLiteral("lock-notice"));
  return box;
}

QWidget *metaLine(const QIcon &icon, const QString &text, QWidget *parent) {
  // The icon is tinted with a fixed grey while the text follows the secondaryText role.
  const QColor grey = QColor::fromRgba(kSecondaryTextGrey);
  auto *line = new QWidget(parent);
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(iconLabel(icon, grey, 13, line), 0, Qt::AlignVCenter);
  auto *label = plainText(text, line);
  setKitFont(label, 12);
  setInk(label, ColorRole::secondaryText);
  row->addWidget(label, 0, Qt::AlignVCenter);
  // Maximum horizontally: the line is never wider than its icon and text.
  line->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return line;
}

QToolButton *rowActionButton(const QIcon &icon, const QString &key, const QString &label,
                             std::function<void()> action, std::optional<QColor> color,
                             QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setAutoRaise(true);
  button->setIconSize(QSize(20, 20));
  button->setIcon(color ? tintedIcon(icon, *color, 20) : icon);
  button->setToolTip(label);
  button->setAccessibleName(label);
  button->setCursor(Qt::PointingHandCursor);
  // The click connection has the button as its context, so it ends with the button; an empty
  // action leaves the button disabled instead.
  if (action) {
    QObject::connect(button, &QToolButton::clicked, button,
                     [action = std::move(action)] { action(); });
  } else {
    button->setEnabled(false);
  }
  return button;
}

QToolButton *rowEditButton(const AppState &state, const QString &key,
                           const std::optional<QString> &refusal, std::function<void()> action) {
  // A refusal becomes the tooltip and also empties the action, which disables the button. No
  // colour is passed here, so the pencil icon is not tinted again, while the delete button's bin
  // is tinted with the error colour.
  return rowActionButton(kitIcon(KitIcon::pencil, ColorRole::onSurface), key,
                         refusal.value_or(state.bilingual(UiText::edit)),
                         refusal ? std::function<void()>{} : std::move(action));
}

QToolButton *rowDeleteButton(const AppState &state, const QString &key,
                             const std::optional<QString> &refusal, std::function<void()> action) {
  return rowActionButton(kitIcon(KitIcon::bin, ColorRole::error), key,
                         refusal.value_or(state.bilingual(UiText::deleteText)),
                         refusal ? std::function<void()>{} : std::move(action),
                         themeColor(ColorRole::error));
}

// ---- field pair

FieldPair::FieldPair(QWidget *first, QWidget *second, QWidget *context, QWidget *parent)
    : QWidget(parent), _context(context ? context->window() : nullptr) {
  // The layout asks the pair on every measure and arrange, so the decision always reflects the
  // window as it is now.
  auto *layout = new PairLayout(this, [this] { return sideBySide(); });
  if (first) layout->addWidget(first);
  if (second) layout->addWidget(second);
  // Starts watching at once, which is the context's window while the pair has no parent.
  _watchWindow();
}

bool FieldPair::sideBySide() const {
  // Until the pair is placed in a window, the context's window decides.
  const QWidget *sized =
      parentWidget() || !_context ? static_cast<const QWidget *>(this) : _context.data();
  return isAtLeast(sized, WindowSize::medium);
}

void FieldPair::_watchWindow() {
  // Makes the same choice as sideBySide, so the window filtered is the one whose size the decision
  // reads.
  QWidget *top = parentWidget() || !_context ? window() : _context.data();
  if (top == _window) return;
  if (_window) _window->removeEventFilter(this);
  _window = top;
  // The pair never filters itself, which happens when it is unparented and has no context.
  if (top != this) top->installEventFilter(this);
}

bool FieldPair::event(QEvent *event) {
  // Reparenting or showing can change which window holds the pair, so the watched window is
  // checked again.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) _watchWindow();
  return QWidget::event(event);
}

bool FieldPair::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _window && event->type() == QEvent::Resize) {
    const bool pair = sideBySide();
    // Relayout happens only when the decision flips, not on every resize of the window.
    if (pair != _wasSideBySide) {
      _wasSideBySide = pair;
      layout()->invalidate();
      // Tells the parent layout that the hint changed between the paired and stacked measures.
      updateGeometry();
    }
  }
  return QWidget::eventFilter(watched, event);
}

FieldPair *fieldPair(QWidget *context, QWidget *first, QWidget *second) {
  return new FieldPair(first, second, context);
}

} // namespace kordal

#include "moc_ui_messages.cpp"
