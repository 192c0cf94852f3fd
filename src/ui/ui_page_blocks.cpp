/*
 * Defines page building blocks that paint themselves with QPainter: tinted icon tiles, bordered
 * boxes, pill badges and a floating button. Composite pieces build labels into box, grid and flow
 * layouts. Colours are looked up from the theme in each paintEvent, and IconSquare calls its
 * colour function on every paint, so tints follow the current theme. PageHeader and Fab each
 * create a SizeClassWatch and apply the current size class once at construction. They re-apply it
 * through the watch's callback: the header rearranges its icon and actions, and the floating
 * button hides on wide windows.
 */
#include "ui/ui_page_blocks.h"

#include "ui/ui_contrast.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// A crumb that leads somewhere: grey, weight 500, opens its level on a click.
class CrumbLink : public QLabel {
public:
  CrumbLink(const QString &text, std::function<void()> onTap, QWidget *parent)
      : QLabel(text, parent), _onTap(std::move(onTap)) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The tap fires only when the release lands inside the crumb, so a press dragged off it does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
      _onTap();
    QLabel::mouseReleaseEvent(event);
  }

private:
  std::function<void()> _onTap;
};

// A chevron-right icon in the grey.
class Chevron : public QWidget {
public:
  explicit Chevron(QWidget *parent) : QWidget(parent) { setFixedSize(14, 14); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    paintKitIcon(p, KitIcon::chevronRight, rect(), themeColor(ColorRole::secondaryText));
  }
};

QLabel *plainLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Fills a rounded box and draws its 1 px border inside the rect.
void paintBox(QPainter &p, const QRectF &rect, double radius, const QColor &fill,
              const QColor &border) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // Insetting by half a pixel puts the 1 px pen fully inside the rect instead of half outside it.
  const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(border, 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
}

} // namespace

// ---- IconSquare

IconSquare::IconSquare(KitIcon icon, std::function<QColor()> color, int side, int radius,
                       double opacity, int iconSize, QWidget *parent)
    : QWidget(parent), _icon(icon), _color(std::move(color)), _side(side), _radius(radius),
      _opacity(opacity), _iconSize(iconSize) {
  setFixedSize(side, side);
}

void IconSquare::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The colour function is called on each paint, so fill and icon follow the theme at draw time.
  const QColor c = _color();
  p.setPen(Qt::NoPen);
  // The square is the colour at the given opacity, while the icon uses the full colour.
  p.setBrush(withOpacity(c, _opacity));
  p.drawRoundedRect(rect(), _radius, _radius);
  // The icon is centred; with side 44 and icon 24 it starts 10 px in on each axis.
  const QRectF iconRect((_side - _iconSize) / 2.0, (_side - _iconSize) / 2.0, _iconSize, _iconSize);
  paintKitIcon(p, _icon, iconRect, c);
}

// ---- PageHeader

PageHeader::PageHeader(Fields fields, QWidget *parent) : QWidget(parent), _title(fields.title) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Breadcrumbs above the title row.
  if (!fields.crumbs.isEmpty()) {
    auto *trail = new QWidget(this);
    trail->setObjectName(QStringLiteral("page-header-crumbs"));
    auto *flow = new FlowLayout(trail, 0, 4);
    for (int i = 0; i < fields.crumbs.size(); ++i) {
      const Crumb &crumb = fields.crumbs.at(i);
      // A chevron goes only between crumbs, so n crumbs give n - 1 chevrons in _chevrons.
      if (i > 0) {
        auto *gap = new QWidget(trail);
        auto *gapLayout = new QHBoxLayout(gap);
        // Each chevron gets 6 px on both sides within its gap widget, on top of the flow layout's
        // spacing.
        gapLayout->setContentsMargins(6, 0, 6, 0);
        gapLayout->addWidget(new Chevron(gap));
        flow->addWidget(gap);
        ++_chevrons;
      }
      QLabel *label;
      // Crumbs with a tap callback are grey links at weight 500; crumbs without one are plain
      // labels at weight 700 in the surface ink.
      if (crumb.onTap) {
        label = new CrumbLink(crumb.label, crumb.onTap, trail);
        setKitFont(label, 12, 500);
        setInk(label, ColorRole::secondaryText);
      } else {
        label = plainLabel(crumb.label, trail);
        setKitFont(label, 12, 700);
        setInk(label, ColorRole::onSurface);
      }
      // Names are indexed by crumb position, chevrons not counted.
      label->setObjectName(QStringLiteral("page-header-crumb-%1").arg(i));
      flow->addWidget(label);
      _crumbs.append(label);
    }
    column->addWidget(trail);
    column->addSpacing(8);
  }

  // Title row: back, icon, title and subtitle.
  _titleRow = new QWidget(this);
  auto *row = new QHBoxLayout(_titleRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (fields.onBack) {
    _back = new QPushButton(_titleRow);
    _back->setObjectName(QStringLiteral("page-header-back"));
    setButtonKind(_back, ButtonKind::icon);
    _back->setIcon(kitIcon(KitIcon::arrowBack, ColorRole::onSurface));
    _back->setIconSize(QSize(20, 20));
    _back->setToolTip(backTooltip());
    _back->setAccessibleName(backTooltip());
    // The lambda holds its own copy of the back callback.
    connect(_back, &QPushButton::clicked, this, [onBack = fields.onBack] { onBack(); });
    row->addWidget(_back, 0, Qt::AlignVCenter);
    row->addSpacing(12);
  }
  if (fields.icon) {
    _iconSquare = new IconSquare(
        *fields.icon, [] { return themeColor(ColorRole::primary); }, 44, 14, 0.12, 24, _titleRow);
    _iconSquare->setObjectName(QStringLiteral("page-header-icon"));
    row->addWidget(_iconSquare, 0, Qt::AlignVCenter);
    row->addSpacing(12);
  }
  auto *texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto *title = new ElidedLabel(fields.title, _titleRow);
  title->setObjectName(QStringLiteral("page-header-title"));
  setKitFont(title, TextSize::headlineSmall, 900);
  setInk(title, ColorRole::onSurface);
  texts->addWidget(title);
  if (fields.subtitle) {
    auto *subtitle = plainLabel(*fields.subtitle, _titleRow);
    subtitle->setObjectName(QStringLiteral("page-header-subtitle"));
    subtitle->setWordWrap(true);
    setKitFont(subtitle, TextSize::bodyMedium);
    setInk(subtitle, ColorRole::secondaryText);
    texts->addWidget(subtitle);
  }
  // The text column takes the stretch, so back and icon keep their natural width.
  row->addLayout(texts, 1);

  auto *body = new QWidget(this);
  _grid = new QGridLayout(body);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setHorizontalSpacing(12);
  _grid->setVerticalSpacing(12);
  // The title row fills column 0 with stretch 1; arrange() decides where the actions go.
  _grid->addWidget(_titleRow, 0, 0);
  _grid->setColumnStretch(0, 1);
  column->addWidget(body);

  if (!fields.actions.isEmpty()) {
    _actions = new QWidget(body);
    _actions->setObjectName(QStringLiteral("page-header-actions"));
    auto *wrap = new FlowLayout(_actions, 8, 8);
    // Null entries in the action list are skipped.
    for (QWidget *action : fields.actions)
      if (action) wrap->addWidget(action);
  }

  // The watch calls arrange on each size-class change; the direct call applies the current class
  // now.
  _watch = new SizeClassWatch(this, [this](WindowSize size) { arrange(size); });
  arrange(_watch->sizeClass());
}

void PageHeader::arrange(WindowSize size) {
  // Wide means the expanded size class or larger; only then is the icon square shown.
  const bool wide = isAtLeast(size, WindowSize::expanded);
  if (_iconSquare) _iconSquare->setVisible(wide);
  // Without actions only the icon's visibility depends on the size class.
  if (!_actions) return;
  // The actions are removed before being re-added so they never occupy two grid cells.
  _grid->removeWidget(_actions);
  _beside = wide;
  // Wide: actions in row 0, column 1, beside the title. Otherwise: row 1 under the title in column
  // 0.
  if (wide)
    _grid->addWidget(_actions, 0, 1, Qt::AlignVCenter);
  else
    _grid->addWidget(_actions, 1, 0);
  auto policy = _actions->sizePolicy();
  // Maximum keeps the actions from taking width from the title beside them; height-for-width lets
  // a wrapping flow grow taller when narrow.
  policy.setHorizontalPolicy(wide ? QSizePolicy::Maximum : QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  _actions->setSizePolicy(policy);
}

// ---- StatCard

StatCard::StatCard(Fields fields, QWidget *parent)
    : QWidget(parent), _loading(fields.loading), _tone(fields.tone) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A loading card shows two skeleton bars and returns early, so icon, label, value and hint are
  // never built.
  if (_loading) {
    auto *scope = new SkeletonTheme(nullptr, this);
    scope->setObjectName(QStringLiteral("stat-card-skeleton"));
    auto *blocks = new QVBoxLayout(scope);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(12);
    blocks->addWidget(new Skeleton(90, 12, 8, SkeletonShape::rectangle, scope), 0, Qt::AlignLeft);
    blocks->addWidget(new Skeleton(130, 24, 8, SkeletonShape::rectangle, scope), 0, Qt::AlignLeft);
    column->addWidget(scope, 0, Qt::AlignLeft);
    // Both branches cap vertical size, so the card never grows taller than its content.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return;
  }
  auto *row = new QHBoxLayout;
  row->setSpacing(0);
  // The tone is copied into the lambda so it reads no member of the card.
  const StatusTone tone = _tone;
  auto *square = new IconSquare(
      fields.icon, [tone] { return toneColor(tone); }, 38, 12, 0.12, 20, this);
  square->setObjectName(QStringLiteral("stat-card-icon"));
  row->addWidget(square);
  row->addSpacing(10);
  auto *label = new ElidedLabel(fields.label, this);
  label->setObjectName(QStringLiteral("stat-card-label"));
  setKitFont(label, TextSize::bodyMedium, 600);
  setInk(label, ColorRole::secondaryText);
  row->addWidget(label, 1);
  column->addLayout(row);
  column->addSpacing(10);
  auto *value = plainLabel(fields.value, this);
  value->setObjectName(QStringLiteral("stat-card-value"));
  setKitFont(value, TextSize::headlineSmall, 900);
  setInk(value, ColorRole::onSurface);
  column->addWidget(value);
  if (fields.hint) {
    auto *hint = plainLabel(*fields.hint, this);
    hint->setObjectName(QStringLiteral("stat-card-hint"));
    hint->setWordWrap(true);
    setKitFont(hint, 12);
    setInk(hint, ColorRole::secondaryText);
    column->addWidget(hint);
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void StatCard::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Surface fill with a divider border and radius 18.
  paintBox(p, rect(), 18, themeColor(ColorRole::surface), themeColor(ColorRole::divider));
}

// ---- StatusBadge

StatusBadge::StatusBadge(const QString &label, StatusTone tone, BadgeSize size, bool dot,
                         QWidget *parent)
    : QWidget(parent), _label(label), _tone(tone), _size(size), _dot(dot) {
  // Small badges use 11 px text and others 12 px, both at weight 700.
  setKitFont(this, size == BadgeSize::sm ? 11 : 12, 700);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAccessibleName(label);
}

QMargins StatusBadge::padding() const {
  return _size == BadgeSize::sm ? QMargins(8, 2, 8, 2) : QMargins(10, 4, 10, 4);
}

int StatusBadge::lineHeight() const {
  // pixelSize() is not positive for a point-sized font, so the metrics height is used; 12 px text
  // gives ceil(14.4) = 15, unless the metrics height is larger.
  const int pixels = font().pixelSize() > 0 ? font().pixelSize() : fontMetrics().height();
  return std::max(fontMetrics().height(), static_cast<int>(std::ceil(pixels * 1.2)));
}

// The dot takes 12 px before the text: a 6 px dot and a 6 px gap.
int StatusBadge::textLeft() const { return padding().left() + (_dot ? 12 : 0); }

QString StatusBadge::shownLabel() const {
  const int room = width() - textLeft() - padding().right();
  // Room never goes below zero; a badge narrower than its hint shows the label cut with an
  // ellipsis.
  return fontMetrics().elidedText(_label, Qt::ElideRight, std::max(room, 0));
}

QSize StatusBadge::sizeHint() const {
  const QMargins pad = padding();
  // The extra pixel makes room exceed the advance at the hinted width, so shownLabel returns the
  // whole label; a medium badge with a dot and a 40 px label is 10 + 12 + 40 + 1 + 10 = 73 wide.
  return {textLeft() + fontMetrics().horizontalAdvance(_label) + 1 + pad.right(),
          pad.top() + lineHeight() + pad.bottom()};
}

QSize StatusBadge::minimumSizeHint() const {
  const QMargins pad = padding();
  // The minimum width fits only an ellipsis between the paddings.
  return {textLeft() + fontMetrics().horizontalAdvance(QStringLiteral("…")) + pad.right(),
          pad.top() + lineHeight() + pad.bottom()};
}

void StatusBadge::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor c = color();
  const QColor ink = badgeInk(_tone);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A radius of half the height gives a pill shape.
  const double r = box.height() / 2;
  // Border and fill are the tone colour at 22 % and 12 %; text and dot use badgeInk instead.
  p.setPen(QPen(withOpacity(c, 0.22), 1.0));
  p.setBrush(withOpacity(c, 0.12));
  p.drawRoundedRect(box, r, r);
  const QMargins pad = padding();
  const QRect inner = rect().adjusted(pad.left(), pad.top(), -pad.right(), -pad.bottom());
  if (_dot) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The 6 by 6 dot sits at the left edge of the padded area, centred vertically.
    p.drawEllipse(QRectF(inner.left(), inner.center().y() + 0.5 - 3, 6, 6));
  }
  p.setPen(ink);
  p.setFont(font());
  const QRect textRect(textLeft(), inner.top(), std::max(width() - textLeft() - pad.right(), 0),
                       inner.height());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownLabel());
}

// ---- DataError

QString DataError::titleText(const AppState &appState) {
  return appState.bilingual(QStringLiteral("Couldn't load this"),
                            QStringLiteral("এটি লোড করা যায়নি"));
}

QString DataError::messageText(const AppState &appState, const std::optional<QString> &message) {
  if (message) {
    // A message that is absent or only whitespace falls back to the generic loading text.
    const QString trimmed = message->trimmed();
    if (!trimmed.isEmpty()) return trimmed;
  }
  return appState.bilingual(QStringLiteral("Something went wrong while loading. Please try again."),
                            QStringLiteral("লোড করার সময় কিছু ভুল হয়েছে। আবার চেষ্টা করুন।"));
}

QString DataError::retryText(const AppState &appState) {
  return appState.bilingual(UiText::tryAgain);
}

DataError::DataError(AppState &appState, std::optional<QString> message,
                     std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(0);
  auto *square = new IconSquare(
      KitIcon::errorOutline, [] { return themeColor(ColorRole::error); }, 36, 10, 0.10, 20, this);
  square->setObjectName(QStringLiteral("data-error-icon"));
  row->addWidget(square, 0, Qt::AlignTop);
  row->addSpacing(12);

  auto *column = new QVBoxLayout;
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  _title = plainLabel(titleText(appState), this);
  _title->setObjectName(QStringLiteral("data-error-title"));
  _title->setWordWrap(true);
  setKitFont(_title, TextSize::bodyMedium, 800);
  setInk(_title, ColorRole::error);
  column->addWidget(_title);
  column->addSpacing(2);
  _message = plainLabel(messageText(appState, message), this);
  _message->setObjectName(QStringLiteral("data-error-message"));
  _message->setWordWrap(true);
  setKitFont(_message, 12);
  setInk(_message, ColorRole::secondaryText);
  column->addWidget(_message);
  // The retry button exists only when a callback is given.
  if (onRetry) {
    column->addSpacing(10);
    _retry = new QPushButton(retryText(appState), this);
    _retry->setObjectName(QStringLiteral("data-error-retry"));
    _retry->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
    _retry->setIconSize(QSize(18, 18));
    connect(_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    column->addWidget(_retry, 0, Qt::AlignLeft);
  }
  row->addLayout(column, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void DataError::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QColor c = themeColor(ColorRole::error);
  // Error colour at 5 % for the fill and 30 % for the border, radius 16.
  paintBox(p, rect(), 16, withOpacity(c, 0.05), withOpacity(c, 0.30));
}

// ---- Fab

Fab::Fab(const QString &label, KitIcon icon, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), _label(label), _icon(icon), _host(parent) {
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(kSide, kSide);
  setAttribute(Qt::WA_Hover, true);
  if (onPressed)
    connect(this, &QAbstractButton::clicked, this,
            [onPressed = std::move(onPressed)] { onPressed(); });
  // The host's resize and show events re-place the button in its bottom-right corner.
  if (parent) parent->installEventFilter(this);
  auto *watch = new SizeClassWatch(this, [this](WindowSize size) { follow(size); });
  follow(watch->sizeClass());
}

void Fab::follow(WindowSize size) {
  // The button is wanted only below the expanded size class.
  _wanted = !isAtLeast(size, WindowSize::expanded);
  setVisible(_wanted);
  if (_wanted) {
    place();
    // Raised each time it is shown, so it floats above the host's other children.
    raise();
  }
}

void Fab::place() {
  if (!_host) return;
  // The button keeps kMargin from the host's right and bottom edges.
  move(_host->width() - kSide - kMargin, _host->height() - kSide - kMargin);
}

bool Fab::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _host && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    place();
  return QAbstractButton::eventFilter(watched, event);
}

void Fab::changeEvent(QEvent *event) {
  // On reparenting, the filter moves from the old host to the new one and the button is placed
  // again.
  if (event->type() == QEvent::ParentChange) {
    if (_host) _host->removeEventFilter(this);
    _host = parentWidget();
    if (_host) _host->installEventFilter(this);
    place();
  }
  QAbstractButton::changeEvent(event);
}

void Fab::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The box is inset 3 px at the sides, 2 at the top and 4 at the bottom, leaving room for the
  // shadow below.
  const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
  // A soft shadow under the button.
  p.setPen(Qt::NoPen);
  for (int i = 3; i >= 1; --i) {
    // Three passes with alpha 10, 16 and 22 from the widest to the tightest, so the shadow darkens
    // toward the button.
    p.setBrush(QColor(0, 0, 0, 10 + 6 * (3 - i)));
    p.drawRoundedRect(box.adjusted(-i * 0.5, i * 0.5, i * 0.5, i * 1.0), 16 + i, 16 + i);
  }
  QColor fill = themeColor(ColorRole::primary);
  // Disabled: the fill becomes the surface ink at 12 %.
  if (!isEnabled()) fill = withOpacity(themeColor(ColorRole::onSurface), 0.12);
  p.setBrush(fill);
  p.drawRoundedRect(box, 16, 16);
  // Pressed adds onPrimary at 12 % and hover at 8 %; WA_Hover makes hover changes repaint the
  // button.
  if (isEnabled() && (isDown() || underMouse())) {
    p.setBrush(withOpacity(themeColor(ColorRole::onPrimary), isDown() ? 0.12 : 0.08));
    p.drawRoundedRect(box, 16, 16);
  }
  const QColor ink = isEnabled() ? themeColor(ColorRole::onPrimary)
                                 : withOpacity(themeColor(ColorRole::onSurface), 0.38);
  // The 24 px icon is centred on the box, not on the widget.
  const QRectF iconRect(box.center().x() - 12, box.center().y() - 12, 24, 24);
  paintKitIcon(p, _icon, iconRect, ink);
}

} // namespace kordal

#include "moc_ui_page_blocks.cpp"
