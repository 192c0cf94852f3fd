/*
 * Builds the staff pages' small widgets from the texts and values they are given, and reports user
 * choices back through callbacks. The date and month buttons work out the pickers' range from
 * their stored value and today's date on every click. They then await the picker in a coroutine
 * that is guarded by a QPointer, store the pick and report it. StaffBox paints a rounded fill and
 * border from a colour callback, and the summary row and form error build on it. The figure grid
 * places its cards by hand from its width and reports a height-for-width, and the tab button
 * paints its own pill.
 */
#include "features/staff/staff_fields.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/responsive.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Returns a copy with only the alpha replaced, so 0.05 gives the same hue at 5% opacity.
QColor staffTint(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

void paintStaffBox(QWidget *widget, int radius, const QColor &fill, const QColor &border) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the 1-pixel stroke on pixel centres inside the rect, so the right
  // and bottom edges of the border are not clipped.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(path);
}

QIcon staffCalendarIcon() { return kitIcon(KitIcon::dateRange, ColorRole::secondaryText); }

} // namespace

// --- StaffField ----------------------------------------------------------

QString StaffField::labelText(const QString &label, const std::optional<QString> &unit) {
  // For example, "Weight" with unit "kg" gives "Weight (kg)", and with no unit the label is
  // returned unchanged.
  return unit ? label + QStringLiteral(" (") + *unit + u')' : label;
}

StaffField::StaffField(const QString &label, QWidget *child, bool required,
                       const std::optional<QString> &error, const std::optional<QString> &hint,
                       const std::optional<QString> &unit, QWidget *parent)
    : SettingsField(labelText(label, unit), child, required, error, hint, parent) {}

// --- StaffFieldGrid ------------------------------------------------------

StaffFieldGrid::StaffFieldGrid(QWidget *context, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(FieldPair::gap);
  // Children pair by index (0 with 1, 2 with 3). With five children the fifth gets a fresh empty
  // QWidget as its partner. fieldPair receives the context, or the grid itself when none is given.
  for (qsizetype i = 0; i < children.size(); i += 2) {
    QWidget *second = i + 1 < children.size() ? children[i + 1] : new QWidget;
    FieldPair *pair = fieldPair(context ? context : this, children[i], second);
    _pairs << pair;
    column->addWidget(pair);
  }
  // 14 under the last row too.
  column->addSpacing(FieldPair::gap);
}

// --- StaffSelect ---------------------------------------------------------

StaffSelect::StaffSelect(const QString &key, const std::optional<QString> &value,
                         const std::optional<QString> &hint, const QList<FormSelectOption> &options,
                         std::function<void(const QString &)> onChanged, bool enabled,
                         QWidget *parent)
    : FormSelect(value, hint, options,
                 enabled ? std::move(onChanged) : std::function<void(const QString &)>{}, key,
                 parent) {}

// --- Date and month fields -----------------------------------------------

StaffDateRange staffDateRange(const QString &value, const std::optional<QDate> &last, QDate today) {
  StaffDateRange range;
  // With today in year Y, the range runs from 1 January of Y−60 to 1 January of Y+5 unless last is
  // given.
  range.first = QDate(today.year() - 60, 1, 1);
  range.last = last.value_or(QDate(today.year() + 5, 1, 1));
  // Tries a plain yyyy-MM-dd day first, then the server time's date, and falls back to today when
  // neither parses.
  QDate initial = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!initial.isValid()) {
    const auto parsed = staff::parseServerTime(value);
    initial = parsed ? parsed->date() : today;
  }
  // std::max keeps clamp's low bound at or under its high bound when last is earlier than first;
  // in that case the start becomes first.
  range.initial = std::clamp(initial, range.first, std::max(range.first, range.last));
  return range;
}

StaffDateRange staffMonthRange(const QString &value, QDate today) {
  StaffDateRange range;
  range.first = QDate(today.year() - 10, 1, 1);
  range.last = QDate(today.year() + 2, 12, 1);
  // The pattern is static so it is compiled once. It only checks digit counts, so "2024-13"
  // matches but builds an invalid QDate and falls back to this month.
  static const QRegularExpression month(QStringLiteral("^([0-9]{4})-([0-9]{2})$"));
  const QRegularExpressionMatch match = month.match(value);
  QDate initial;
  if (match.hasMatch()) initial = QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1);
  range.initial = initial.isValid() ? initial : QDate(today.year(), today.month(), 1);
  return range;
}

StaffDateField::StaffDateField(const QString &key, const QString &value, const QString &placeholder,
                               std::function<void(const QString &)> onChanged,
                               std::optional<QDate> last, QWidget *parent)
    : PickerButton(staffCalendarIcon(), std::nullopt, placeholder, {}, key, parent),
      _onChanged(std::move(onChanged)), _last(last) {
  // The value is shown through setDate, which also stores the raw text that pick reads for its
  // range.
  setDate(value);
  QPointer<StaffDateField> self(this);
  // The click only starts the coroutine and does not wait for it; the QPointer check skips the
  // start if the field has already gone.
  connect(this, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pick(), QStringLiteral("Staff date field"));
  });
}

void StaffDateField::setDate(const QString &value) {
  _value = value;
  setValue(value.isEmpty() ? std::nullopt : std::optional<QString>(staff::staffDayLabel(value)));
}

QCoro::Task<> StaffDateField::pick() {
  QPointer<StaffDateField> self(this);
  // The range is rebuilt on each click, so it follows both the current value and the current day.
  const StaffDateRange range = staffDateRange(_value, _last, Clock::now().date());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.first, range.initial, range.last);
  // The field may have been destroyed while the picker was open, and a cancelled picker gives
  // nullopt; either way nothing is stored or reported.
  if (!self || !picked) co_return;
  const QString text = picked->toString(QStringLiteral("yyyy-MM-dd"));
  // The new date is shown before the callback runs, so the callback sees the field already
  // updated.
  setDate(text);
  if (_onChanged) _onChanged(text);
}

StaffMonthField::StaffMonthField(const QString &key, const QString &value,
                                 std::function<void(const QString &)> onChanged, bool enabled,
                                 QWidget *parent)
    : PickerButton(kitIcon(KitIcon::dateRange, ColorRole::secondaryText),
                   std::optional<QString>(value), QString(), {}, key, parent),
      _value(value), _onChanged(std::move(onChanged)) {
  // A disabled button emits no clicks, so pick cannot be started from the button.
  setEnabled(enabled);
  QPointer<StaffMonthField> self(this);
  connect(this, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pick(), QStringLiteral("Staff month field"));
  });
}

void StaffMonthField::setMonth(const QString &value) {
  // Unlike pick, this stores and shows the text without calling _onChanged.
  _value = value;
  setValue(value);
}

QCoro::Task<> StaffMonthField::pick() {
  QPointer<StaffMonthField> self(this);
  const StaffDateRange range = staffMonthRange(_value, Clock::now().date());
  const std::optional<QDate> picked =
      co_await showMonthPicker(this, range.first, range.initial, range.last);
  if (!self || !picked) co_return;
  // Stored as yyyy-MM so that staffMonthRange can parse it again on the next click.
  _value = picked->toString(QStringLiteral("yyyy-MM"));
  setValue(_value);
  if (_onChanged) _onChanged(_value);
}

// --- StaffSwitchRow ------------------------------------------------------

StaffSwitchRow::StaffSwitchRow(const QString &key, const QString &title,
                               const std::optional<QString> &subtitle, bool value,
                               std::function<void(bool)> onChanged, QWidget *parent)
    : SwitchRow(title, subtitle.value_or(QString()), value, std::move(onChanged), key, parent) {}

// --- StaffSummaryRow -----------------------------------------------------

// --- StaffBox ------------------------------------------------------------

StaffBox::StaffBox(int radius, std::function<Colors()> colors, QWidget *parent)
    : QWidget(parent), _radius(radius), _colors(std::move(colors)) {}

void StaffBox::paintEvent(QPaintEvent *) {
  // The colours are asked for on every paint, so a theme change shows on the next repaint without
  // rebuilding the box.
  const Colors colors = _colors();
  paintStaffBox(this, _radius, colors.fill, colors.border);
}

StaffSummaryRow::StaffSummaryRow(const QString &label, const QString &value,
                                 std::optional<KitIcon> icon, bool highlighted, QWidget *parent)
    : StaffBox(
          Radius::md,
          [highlighted]() -> Colors {
            const QColor primary = themeColor(ColorRole::primary);
            // Highlighted rows fill with the primary colour at 5% and border it at 20%; others use
            // the surface at 40% with the divider colour.
            if (highlighted) return {staffTint(primary, 0.05), staffTint(primary, 0.20)};
            return {staffTint(themeColor(ColorRole::surface), 0.40),
                    themeColor(ColorRole::divider)};
          },
          parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, Spacing::md, 14, Spacing::md);
  row->setSpacing(Spacing::sm);
  if (icon) {
    auto *mark = new QLabel(this);
    mark->setPixmap(kitIcon(*icon, themeColor(ColorRole::primary)).pixmap(QSize(16, 16)));
    row->addWidget(mark);
  }
  auto *name = new KitLabel(label, TextRole::body, this);
  setKitFont(name, 13, 600);
  setInk(name, ColorRole::secondaryText);
  // Stretch 1 on the label pushes the value to the row's end.
  row->addWidget(name, 1);
  auto *figure = new KitLabel(value, TextRole::body, this);
  // The object name lets the value label be found by name among the row's children.
  figure->setObjectName(QStringLiteral("staff-summary-value"));
  setKitFont(figure, 16, 800);
  row->addWidget(figure);
}

// --- StaffFormError ------------------------------------------------------

StaffFormError::StaffFormError(const QString &message, QWidget *parent)
    : StaffBox(
          10,
          []() -> Colors {
            const QColor error = themeColor(ColorRole::error);
            // The fill is the error colour at 5% and the border the same colour at 30%.
            return {staffTint(error, 0.05), staffTint(error, 0.30)};
          },
          parent) {
  setObjectName(QStringLiteral("staff-form-error"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::md, 10, Spacing::md, 10);
  row->setSpacing(Spacing::sm);
  auto *mark = new QLabel(this);
  mark->setPixmap(kitIcon(KitIcon::errorOutline, themeColor(ColorRole::error)).pixmap(16, 16));
  // Top alignment keeps the icon beside the first line when the message wraps.
  row->addWidget(mark, 0, Qt::AlignTop);
  auto *text = new QLabel(message, this);
  // Plain text keeps any markup in a server message from being rendered.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  setKitFont(text, 13);
  setInk(text, ColorRole::error);
  row->addWidget(text, 1);
}

// --- StaffOfflineNotice --------------------------------------------------

QString StaffOfflineNotice::defaultText(const AppState &state) {
  return state.bilingual(StaffText::offline);
}

StaffOfflineNotice::StaffOfflineNotice(AppState &state, const std::optional<QString> &message,
                                       QWidget *parent)
    : QWidget(parent), _text(message.value_or(defaultText(state))) {
  setObjectName(QStringLiteral("staff-offline-notice"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::onSurface), _text, this));
  // Visibility is set once here from state.isOnline().
  setVisible(!state.isOnline());
}

// --- StaffStatGrid -------------------------------------------------------

StaffStatGrid::StaffStatGrid(QList<StatCard *> cards, int max, double extent, double tileWidth,
                             QWidget *parent)
    : QWidget(parent), _cards(std::move(cards)), _max(std::max(1, max)), _extent(extent),
      _tileWidth(tileWidth) {
  setObjectName(QStringLiteral("staff-stat-grid"));
  // The cards become direct children with no layout, and _arrange gives them their geometry.
  for (StatCard *card : _cards) card->setParent(this);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Height-for-width lets parent layouts ask for the height that fits a given width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int StaffStatGrid::_columnsFor(int width) const {
  // The width is raised to at least 1 before gridColumns is called, and the column count is kept
  // between 1 and _max.
  return gridColumns(std::max(width, 1), _tileWidth, 1, _max);
}

int StaffStatGrid::_rowHeight() const {
  return static_cast<int>(std::lround(scaledSize(this, _extent)));
}

int StaffStatGrid::heightForWidth(int width) const {
  if (_cards.isEmpty()) return 0;
  const int columns = _columnsFor(width);
  // Ceiling division: 7 cards in 3 columns gives (7+2)/3 = 3 rows, so the height is 3 row heights
  // plus 2 gaps of 12.
  const auto rows = static_cast<int>((_cards.size() + columns - 1) / columns);
  return rows * _rowHeight() + (rows - 1) * gap;
}

QSize StaffStatGrid::sizeHint() const {
  // Prefers one row of up to _max tiles: 3 cards with max 5 and tile width 250 ask for 750 wide.
  const int width = static_cast<int>(_tileWidth * std::min<qsizetype>(_max, _cards.size()));
  return {width, heightForWidth(width)};
}

// The minimum height follows the current width, so the grid is never squeezed below its rows.
QSize StaffStatGrid::minimumSizeHint() const { return {0, heightForWidth(width())}; }

void StaffStatGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _arrange();
}

bool StaffStatGrid::event(QEvent *event) {
  // A polish or style change can alter scaledSize, so the cards are placed again.
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) _arrange();
  return QWidget::event(event);
}

void StaffStatGrid::_arrange() {
  const int columns = _columnsFor(width());
  const int rowHeight = _rowHeight();
  // Tiles share the width left after the gaps: 800 wide in 3 columns gives (800−24)/3 = 258 each,
  // and the result is floored at 0.
  const int tile = std::max(0, (width() - (columns - 1) * gap) / columns);
  for (qsizetype i = 0; i < _cards.size(); ++i) {
    const auto row = static_cast<int>(i / columns);
    const auto column = static_cast<int>(i % columns);
    _cards[i]->setGeometry(column * (tile + gap), row * (rowHeight + gap), tile, rowHeight);
  }
  const int height = heightForWidth(width());
  // Only a real height change sets the minimum and calls updateGeometry, which avoids relayouts
  // that would retrigger the resize.
  if (minimumHeight() != height) {
    setMinimumHeight(height);
    updateGeometry();
  }
}

// --- TabButton -----------------------------------------------------------

namespace detail {

TabButton::TabButton(const QString &label, bool selected, std::function<void()> onTap,
                     QWidget *parent)
    : QPushButton(label, parent), _selected(selected) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setKitFont(this, 13, 600);
  setContentsMargins(14, Spacing::sm, 14, Spacing::sm);
  setInk(this, selected ? ColorRole::onSurface : ColorRole::secondaryText);
  // The callback is moved into the lambda, and an empty onTap makes no connection at all.
  if (onTap) connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void TabButton::setSelected(bool selected) {
  // Returns early when nothing changes, which skips the ink update and repaint.
  if (selected == _selected) return;
  _selected = selected;
  setInk(this, selected ? ColorRole::onSurface : ColorRole::secondaryText);
  update();
}

void TabButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // One pixel extra off the bottom leaves room for the shadow, drawn one pixel lower.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
  if (_selected) {
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, 1), 10, 10);
    // A 10% black copy of the pill, offset down, acts as its shadow.
    painter.fillPath(shadow, staffTint(Qt::black, 0.10));
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    painter.fillPath(path, themeColor(ColorRole::surface));
  }
  // The text is painted here in the same roles setInk uses, centred over the whole button.
  painter.setPen(themeColor(_selected ? ColorRole::onSurface : ColorRole::secondaryText));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace detail

} // namespace kordal

#include "moc_staff_fields.cpp"
