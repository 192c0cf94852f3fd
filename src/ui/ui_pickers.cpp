/*
 * Modal pickers for a day, a day range, a time and a month, plus the placement of combo-box popups
 * inside their window. Each show function builds a PickerFrame, fills its content layout and wires
 * its widgets to update the headline. It then hands a value() callback to runPicker, which opens
 * the overlay and suspends until OK, Cancel, dismissal or destruction settles a Completion. The
 * range and month pickers keep their choice in a shared_ptr state that the click handlers, refresh
 * and value() all capture. keepPopupInWindow installs a filter that recomputes the popup geometry
 * with popupPlacement on each show, move or resize.
 */
#include "ui/ui_pickers.h"

#include "ui/ui_completion.h"
#include "ui/ui_form_changes.h"
#include "ui/ui_kit_parts_p.h"
#include "ui/ui_overlay.h"
#include "ui/ui_theme.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace kordal {

namespace {

// Fixed to US English, so day and month names and the AM/PM marker do not depend on the system
// locale.
QLocale pickerLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// An invalid day falls back to today before clamping. For example, with bounds of
// 2020-01-01..2020-12-31 and today in a later year, the result is 2020-12-31. The caller must pass
// first <= last, which orderBounds ensures.
QDate clampDay(QDate day, QDate first, QDate last) {
  if (!day.isValid()) day = QDate::currentDate();
  if (day < first) return first;
  if (day > last) return last;
  return day;
}

// Missing bounds widen to 1900-01-01..2100-12-31, and reversed bounds are swapped, so first <=
// last holds afterwards.
void orderBounds(QDate &first, QDate &last) {
  if (!first.isValid()) first = QDate(1900, 1, 1);
  if (!last.isValid()) last = QDate(2100, 12, 31);
  if (last < first) std::swap(first, last);
}

// The dialog around a picker: title, a headline of the current choice, the content, Cancel
// and the confirm button.
struct PickerFrame {
  Overlay *overlay = nullptr;
  QLabel *headline = nullptr;
  QVBoxLayout *content = nullptr;
  QPushButton *ok = nullptr;
  QPushButton *cancel = nullptr;
};

// Builds only the widgets; the buttons get their actions in runPicker. The overlay is named key
// plus "-layer" and the body is named key. The outer layout has zero margins, so the body column's
// margins set the padding.
PickerFrame makeFrame(QWidget *context, const QString &key, const QString &title,
                      const QString &okLabel) {
  PickerFrame f;
  f.overlay = new Overlay(context, Overlay::Placement::Dialog);
  f.overlay->setObjectName(key + QStringLiteral("-layer"));
  f.overlay->setMaximumPanelWidth(380);
  f.overlay->panel()->setRadius(20);
  auto *body = new QWidget(f.overlay->panel());
  body->setObjectName(key);
  auto *frame = new QVBoxLayout(f.overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(body);

  QLabel *heading = plainText(title, body);
  setKitFont(heading, TextSize::labelLarge, 600);
  setInk(heading, StatusTone::neutral);
  f.headline = plainText(QString(), body);
  f.headline->setObjectName(key + QStringLiteral("-headline"));
  setKitFont(f.headline, TextSize::headlineSmall, 700);

  f.cancel = new QPushButton(QStringLiteral("Cancel"), body);
  f.cancel->setObjectName(QStringLiteral("picker-cancel"));
  setButtonKind(f.cancel, ButtonKind::text);
  f.cancel->setAutoDefault(false);
  f.ok = new QPushButton(okLabel, body);
  f.ok->setObjectName(QStringLiteral("picker-ok"));
  setButtonKind(f.ok, ButtonKind::primary);
  f.ok->setAutoDefault(false);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  actions->addWidget(f.cancel);
  actions->addWidget(f.ok);

  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  column->addWidget(heading);
  column->addWidget(f.headline);
  f.content = new QVBoxLayout;
  f.content->setSpacing(8);
  column->addLayout(f.content);
  column->addLayout(actions);
  return f;
}

// Opens the layer and waits: the confirm button answers value(), anything else none. An answer
// other than the shown one is a change of the form that holds the context.
template <typename T>
QCoro::Task<std::optional<T>> runPicker(QWidget *context, std::optional<T> shown, PickerFrame frame,
                                        std::function<std::optional<T>()> value, QWidget *focus) {
  // The context may be destroyed while the coroutine is suspended; the QPointer turns null in that
  // case.
  QPointer<QWidget> opener(context);
  Completion<std::optional<T>> result;
  // The overlay is the connection context, so these handlers are dropped when the overlay is
  // deleted.
  QObject::connect(frame.ok, &QPushButton::clicked, frame.overlay,
                   [result, value]() mutable { result.settle(value()); });
  QObject::connect(frame.cancel, &QPushButton::clicked, frame.overlay,
                   [result]() mutable { result.settle(std::nullopt); });
  QObject::connect(frame.overlay, &Overlay::dismissRequested, frame.overlay,
                   [result]() mutable { result.settle(std::nullopt); });
  // The window closed under the dialog.
  QObject::connect(frame.overlay, &QObject::destroyed,
                   [result]() mutable { result.settle(std::nullopt); });
  QPointer<Overlay> layer(frame.overlay);
  frame.overlay->open(focus);
  std::optional<T> answer = co_await result.wait();
  // layer is null when destruction ended the wait. Otherwise the overlay is hidden now and deleted
  // on a later turn of the event loop.
  if (layer) {
    layer->hideLayer();
    layer->deleteLater();
  }
  // Only a confirmed answer that differs from shown marks the form changed. Picking the day that
  // was already shown does not; with shown empty, any confirmed answer does.
  if (opener && answer && answer != shown) noteFormChange(opener);
  co_return answer;
}

QCalendarWidget *makeCalendar(QWidget *parent, QDate first, QDate last) {
  auto *calendar = new QCalendarWidget(parent);
  calendar->setObjectName(QStringLiteral("picker-calendar"));
  calendar->setLocale(pickerLocale());
  // Weeks start on Sunday, with single-letter headers and no week-number column. setDateRange
  // keeps days outside [first, last] from being selected.
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  calendar->setDateRange(first, last);
  return calendar;
}

QString dayText(QDate day) { return pickerLocale().toString(day, QStringLiteral("ddd, MMM d")); }

struct RangeState {
  QDate start;
  QDate end;
};

} // namespace

QCoro::Task<std::optional<QDate>> showDayPicker(QWidget *context, QDate first, QDate initial,
                                                QDate last) {
  // A null context returns no answer and builds nothing.
  if (!context) co_return std::nullopt;
  orderBounds(first, last);
  PickerFrame frame = makeFrame(context, QStringLiteral("day-picker"),
                                QStringLiteral("Select date"), QStringLiteral("OK"));
  QCalendarWidget *calendar = makeCalendar(frame.overlay->panel(), first, last);
  // An invalid initial day becomes today, clamped into the range.
  calendar->setSelectedDate(clampDay(initial, first, last));
  frame.content->addWidget(calendar);
  QLabel *headline = frame.headline;
  const auto show = [headline, calendar] { headline->setText(dayText(calendar->selectedDate())); };
  QObject::connect(calendar, &QCalendarWidget::selectionChanged, headline, show);
  // Activating a day (double-click or Enter) confirms as if OK were pressed.
  QObject::connect(calendar, &QCalendarWidget::activated, frame.ok, &QPushButton::click);
  show();
  std::function<std::optional<QDate>()> value = [calendar]() -> std::optional<QDate> {
    return calendar->selectedDate();
  };
  // shown is the caller's initial day, not the clamped one. Confirming a day that was clamped into
  // range therefore counts as a change.
  const std::optional<QDate> shown =
      initial.isValid() ? std::optional<QDate>(initial) : std::nullopt;
  co_return co_await runPicker<QDate>(context, shown, frame, std::move(value), calendar);
}

QCoro::Task<std::optional<DayRange>> showDateRangePicker(QWidget *context, QDate first, QDate last,
                                                         std::optional<DayRange> initial) {
  if (!context) co_return std::nullopt;
  orderBounds(first, last);
  PickerFrame frame = makeFrame(context, QStringLiteral("date-range-picker"),
                                QStringLiteral("Select range"), QStringLiteral("Save"));
  QCalendarWidget *calendar = makeCalendar(frame.overlay->panel(), first, last);
  frame.content->addWidget(calendar);

  // The range state is shared by refresh, the click handler and value(), and lives as long as any
  // of them.
  auto state = std::make_shared<RangeState>();
  // Both ends are clamped, a missing end stays invalid, and reversed ends are swapped. For
  // example, 10 May..3 May becomes 3 May..10 May.
  if (initial && initial->start.isValid()) {
    state->start = clampDay(initial->start, first, last);
    state->end = initial->end.isValid() ? clampDay(initial->end, first, last) : QDate();
    if (state->end.isValid() && state->end < state->start) std::swap(state->start, state->end);
    calendar->setSelectedDate(state->start);
  }
  QLabel *headline = frame.headline;
  QPushButton *ok = frame.ok;
  const auto refresh = [state, calendar, headline, ok] {
    // A null QDate clears every date format before the current range is painted again.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat inRange;
    inRange.setBackground(themeColor(ColorRole::primary).lighter(160));
    if (state->start.isValid()) {
      // With only a start chosen, just that one day is highlighted.
      const QDate end = state->end.isValid() ? state->end : state->start;
      for (QDate d = state->start; d <= end; d = d.addDays(1))
        calendar->setDateTextFormat(d, inRange);
    }
    const QLocale en = pickerLocale();
    const QString startText = state->start.isValid()
                                  ? en.toString(state->start, QStringLiteral("MMM d"))
                                  : QStringLiteral("Start date");
    const QString endText = state->end.isValid() ? en.toString(state->end, QStringLiteral("MMM d"))
                                                 : QStringLiteral("End date");
    headline->setText(QString(startText + QStringLiteral(" – ") + endText));
    // OK stays disabled until a start exists, so value() has something to return when confirming
    // by click.
    ok->setEnabled(state->start.isValid());
  };
  QObject::connect(calendar, &QCalendarWidget::clicked, headline, [state, refresh](QDate day) {
    // A click starts a new range when there is no start yet, when the range is already complete,
    // or when the day falls before the start; otherwise it sets the end. With start 5: clicking 9
    // gives 5–9, then clicking 12 starts over at 12, while clicking 3 instead of 9 moves the start
    // to 3.
    if (!state->start.isValid() || state->end.isValid() || day < state->start) {
      state->start = day;
      state->end = QDate();
    } else {
      state->end = day;
    }
    refresh();
  });
  refresh();
  std::function<std::optional<DayRange>()> value = [state]() -> std::optional<DayRange> {
    if (!state->start.isValid()) return std::nullopt;
    // An unfinished range is confirmed as a single day, start..start.
    return DayRange{state->start, state->end.isValid() ? state->end : state->start};
  };
  // The unclamped initial range is what a confirmed range is compared against.
  co_return co_await runPicker<DayRange>(context, initial, frame, std::move(value), calendar);
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial) {
  if (!context) co_return std::nullopt;
  PickerFrame frame = makeFrame(context, QStringLiteral("time-picker"),
                                QStringLiteral("Select time"), QStringLiteral("OK"));
  auto *edit = new QTimeEdit(frame.overlay->panel());
  edit->setObjectName(QStringLiteral("time-picker-edit"));
  edit->setLocale(pickerLocale());
  edit->setDisplayFormat(QStringLiteral("h:mm AP"));
  // Seconds are dropped, and a missing initial time defaults to 12:00.
  edit->setTime(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(12, 0));
  setKitFont(edit, TextSize::titleLarge, 600);
  frame.content->addWidget(edit);
  QLabel *headline = frame.headline;
  const auto show = [headline, edit] {
    headline->setText(pickerLocale().toString(edit->time(), QStringLiteral("h:mm AP")));
  };
  QObject::connect(edit, &QTimeEdit::timeChanged, headline, show);
  show();
  std::function<std::optional<QTime>()> value = [edit]() -> std::optional<QTime> {
    const QTime t = edit->time();
    // The seconds of the edit are dropped, so the answer compares equal to shown when only seconds
    // differ.
    return QTime(t.hour(), t.minute());
  };
  const std::optional<QTime> shown =
      initial.isValid() ? std::optional<QTime>(QTime(initial.hour(), initial.minute()))
                        : std::nullopt;
  co_return co_await runPicker<QTime>(context, shown, frame, std::move(value), edit);
}

namespace {

struct MonthState {
  int year = 0;
  QDate picked;
  QDate first;
  QDate last;
};

} // namespace

QCoro::Task<std::optional<QDate>> showMonthPicker(QWidget *context, QDate first, QDate initial,
                                                  QDate last) {
  if (!context) co_return std::nullopt;
  orderBounds(first, last);
  PickerFrame frame = makeFrame(context, QStringLiteral("month-picker"),
                                QStringLiteral("Select month"), QStringLiteral("OK"));
  auto state = std::make_shared<MonthState>();
  // The bounds and the pick are moved to the first of their month, so whole months compare. For
  // example, a first of 15 Mar 2024 still allows March 2024.
  state->first = QDate(first.year(), first.month(), 1);
  state->last = QDate(last.year(), last.month(), 1);
  const QDate start = clampDay(initial, first, last);
  state->picked = QDate(start.year(), start.month(), 1);
  state->year = state->picked.year();

  QWidget *panel = frame.overlay->panel();
  auto *previous = new QToolButton(panel);
  previous->setObjectName(QStringLiteral("month-picker-previous-year"));
  previous->setArrowType(Qt::LeftArrow);
  previous->setAutoRaise(true);
  auto *next = new QToolButton(panel);
  next->setObjectName(QStringLiteral("month-picker-next-year"));
  next->setArrowType(Qt::RightArrow);
  next->setAutoRaise(true);
  QLabel *yearLabel = plainText(QString(), panel);
  yearLabel->setObjectName(QStringLiteral("month-picker-year"));
  yearLabel->setAlignment(Qt::AlignCenter);
  setKitFont(yearLabel, TextSize::titleMedium, 700);
  auto *yearRow = new QHBoxLayout;
  yearRow->addWidget(previous);
  yearRow->addWidget(yearLabel, 1);
  yearRow->addWidget(next);
  frame.content->addLayout(yearRow);

  auto *grid = new QGridLayout;
  grid->setSpacing(6);
  auto months = std::make_shared<std::vector<QPushButton *>>();
  const QLocale en = pickerLocale();
  for (int m = 1; m <= 12; ++m) {
    auto *button = new QPushButton(en.monthName(m, QLocale::ShortFormat), panel);
    button->setObjectName(QStringLiteral("month-picker-month-") + QString::number(m));
    button->setCheckable(true);
    button->setAutoDefault(false);
    // Four rows of three: month 5 goes to row (5−1)/3 = 1, column (5−1)%3 = 1.
    grid->addWidget(button, (m - 1) / 3, (m - 1) % 3);
    months->push_back(button);
  }
  frame.content->addLayout(grid);

  QLabel *headline = frame.headline;
  // Redraws the whole view from state. The year arrows disable at the bound years, and months
  // outside [first, last] disable.
  const auto refresh = [state, months, yearLabel, headline, previous, next] {
    yearLabel->setText(QString::number(state->year));
    previous->setEnabled(state->year > state->first.year());
    next->setEnabled(state->year < state->last.year());
    for (int m = 1; m <= 12; ++m) {
      const QDate month(state->year, m, 1);
      QPushButton *button = (*months)[m - 1];
      button->setEnabled(month >= state->first && month <= state->last);
      button->setChecked(month == state->picked);
      setButtonKind(button, month == state->picked ? ButtonKind::primary : ButtonKind::outlined);
      repolish(button);
    }
    headline->setText(pickerLocale().toString(state->picked, QStringLiteral("MMMM yyyy")));
  };
  QObject::connect(previous, &QToolButton::clicked, headline, [state, refresh] {
    // The arrows are disabled at the bound years, so the shown year stays within the years of the
    // bounds.
    --state->year;
    refresh();
  });
  QObject::connect(next, &QToolButton::clicked, headline, [state, refresh] {
    ++state->year;
    refresh();
  });
  for (int m = 1; m <= 12; ++m)
    QObject::connect((*months)[m - 1], &QPushButton::clicked, headline, [state, refresh, m] {
      // Only a month click moves the pick; stepping through years alone leaves picked, and the
      // headline, unchanged.
      state->picked = QDate(state->year, m, 1);
      refresh();
    });
  refresh();
  std::function<std::optional<QDate>()> value = [state]() -> std::optional<QDate> {
    // A month is always picked, so confirming always yields a date (the first of that month).
    return state->picked;
  };
  const std::optional<QDate> shown =
      initial.isValid() ? std::optional<QDate>(QDate(initial.year(), initial.month(), 1))
                        : std::nullopt;
  // Focus starts on the button of the picked month.
  co_return co_await runPicker<QDate>(context, shown, frame, std::move(value),
                                      (*months)[state->picked.month() - 1]);
}

// ---- combo box popups

namespace {

// Watches the popup frame of one combo box and moves it back inside the window when shown.
class PopupKeeper : public QObject {
public:
  explicit PopupKeeper(QComboBox *box) : QObject(box), _box(box) {}

  // Returns false, so the popup still handles every event itself.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::Resize)
      place(static_cast<QWidget *>(watched));
    return false;
  }

private:
  void place(QWidget *popup) {
    // setGeometry can send Move and Resize events back through this filter; _placing stops that
    // re-entry. Nothing happens once the combo box is gone.
    if (!_box || _placing) return;
    QWidget *window = _box->window();
    // The bounds are the window's global rectangle cut to the screen's available area. If that
    // leaves nothing, the popup is left as it is.
    QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (QScreen *screen = window->screen()) bounds &= screen->availableGeometry();
    if (bounds.isEmpty()) return;
    const QRect anchor(_box->mapToGlobal(QPoint(0, 0)), _box->size());
    const QRect wanted = popupPlacement(popup->geometry(), anchor, bounds);
    if (wanted == popup->geometry()) return;
    _placing = true;
    popup->setGeometry(wanted);
    _placing = false;
  }

  QPointer<QComboBox> _box;
  bool _placing = false;
};

} // namespace

// The width shrinks to the bounds and the left edge is clamped. If the popup fits at its own top
// it stays there; otherwise it goes below the anchor, then above it, and failing both it is shrunk
// into the larger side. For example, with bounds rows 0..599, an anchor at 500..529 and a height
// of 200: below is 70, above is 500, so the top becomes 300.
QRect popupPlacement(const QRect &popup, const QRect &anchor, const QRect &bounds) {
  QRect out = popup;
  out.setWidth(std::min(popup.width(), bounds.width()));
  out.moveLeft(std::clamp(popup.left(), bounds.left(), bounds.right() + 1 - out.width()));
  if (bounds.contains(QRect(out.left(), popup.top(), out.width(), popup.height()))) {
    out.moveTop(popup.top());
    return out;
  }
  // QRect::bottom() is top + height − 1, so below counts the rows strictly under the anchor:
  // bounds bottom 599 and anchor bottom 529 give rows 530..599, which is 70.
  const int below = bounds.bottom() - anchor.bottom();
  const int above = anchor.top() - bounds.top();
  const int height = popup.height();
  if (height <= below) {
    out.moveTop(anchor.bottom() + 1);
  } else if (height <= above) {
    out.moveTop(anchor.top() - height);
  } else if (below >= above) {
    // max guards against a negative height when the anchor sits below the bounds.
    out.setHeight(std::max(below, 0));
    out.moveTop(anchor.bottom() + 1);
  } else {
    // Fills the rows from the top of the bounds down to just above the anchor.
    out.setHeight(above);
    out.moveTop(bounds.top());
  }
  return out;
}

void keepPopupInWindow(QComboBox *box) {
  if (!box) return;
  // The view's parent widget is the popup frame the combo box shows. Without a view or a parent,
  // nothing is installed.
  QWidget *popup = box->view() ? box->view()->parentWidget() : nullptr;
  if (!popup) return;
  // The keeper is a child of the box, so it is deleted with the box.
  popup->installEventFilter(new PopupKeeper(box));
}

} // namespace kordal
