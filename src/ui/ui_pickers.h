#pragma once
// Date, date-range, time and month pickers as awaitable dialogs on the kit's modal layer. The
// calendar's own texts (month and day names, buttons) stay English in both languages. A tap
// outside, Escape or Cancel gives none. A confirmed value other than the initial one counts as a
// change of the form sheet that holds the context (noteFormChange).

#include <QCoroTask>
#include <QDate>
#include <QTime>

#include <optional>

class QComboBox;
class QRect;
class QWidget;

namespace kordal {

struct DayRange {
  QDate start;
  QDate end;
  bool operator==(const DayRange &) const = default;
};

// A day between first and last; the initial day is moved into that range.
QCoro::Task<std::optional<QDate>> showDayPicker(QWidget *context, QDate first, QDate initial,
                                                QDate last);

// A range of days between first and last: the first tap picks the start, the second the end.
QCoro::Task<std::optional<DayRange>> showDateRangePicker(QWidget *context, QDate first, QDate last,
                                                         std::optional<DayRange> initial = {});

// An hour and minute; an invalid initial time opens at 12:00.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial);

// A month between first and last, answered as its first day.
QCoro::Task<std::optional<QDate>> showMonthPicker(QWidget *context, QDate first, QDate initial,
                                                  QDate last);

// Keeps the list a combo box drops down inside its window (and the screen's free area): below
// the box when it fits there, else above it, else on the roomier side, cut to fit; never wider
// than the window. The combo box keeps its own look and behaviour otherwise.
void keepPopupInWindow(QComboBox *box);
// Where a popup of that size goes for a box at anchor (global coordinates) within bounds.
QRect popupPlacement(const QRect &popup, const QRect &anchor, const QRect &bounds);

} // namespace kordal
