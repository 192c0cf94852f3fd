// Samples of the date, date-range, time and month pickers.

#include "gallery_samples.h"

#include "core/async.h"
#include "ui/ui_pickers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kordal {

namespace {

// A label over a stretch for the picker to open above. It is local to this unit, separate from the
// Backdrop class in the messages samples.
QWidget *backdrop(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->addWidget(new QLabel(state.bilingual(QStringLiteral("Expenses"), QStringLiteral("খরচ"))));
  column->addStretch(1);
  return page;
}

// Awaits the picker and throws away its optional result, turning it into the plain task that
// fireAndForget takes.
template <typename T> QCoro::Task<> dropValue(QCoro::Task<std::optional<T>> task) {
  co_await std::move(task);
}

// A fixed date, so every picker sample opens on the same day.
const QDate kToday(2025, 3, 4);

const bool registered = [] {
  registerGallerySample({.name = QStringLiteral("picker-day"),
                         .build = backdrop,
                         .height = 560,
                         .afterShow = [](QWidget *w) {
                           fireAndForget(
                               dropValue(showDayPicker(w, QDate(2020, 1, 1), kToday, kToday)),
                               QStringLiteral("Gallery day picker"));
                         }});
  registerGallerySample({.name = QStringLiteral("picker-date-range"),
                         .build = backdrop,
                         .height = 560,
                         .afterShow = [](QWidget *w) {
                           // The preset range runs from 24 Feb to kToday, 4 Mar 2025. Since
                           // February 2025 has 28 days, that is nine days inclusive.
                           fireAndForget(
                               dropValue(showDateRangePicker(w, QDate(2022, 1, 1), kToday,
                                                             DayRange{QDate(2025, 2, 24), kToday})),
                               QStringLiteral("Gallery range picker"));
                         }});
  registerGallerySample({.name = QStringLiteral("picker-time"),
                         .build = backdrop,
                         .height = 360,
                         .afterShow = [](QWidget *w) {
                           // The time picker opens at 18:30.
                           fireAndForget(dropValue(showTimePicker(w, QTime(18, 30))),
                                         QStringLiteral("Gallery time picker"));
                         }});
  registerGallerySample({.name = QStringLiteral("picker-month"),
                         .build = backdrop,
                         .height = 460,
                         .afterShow = [](QWidget *w) {
                           // Three fixed first-of-month dates are passed to the month picker.
                           fireAndForget(
                               dropValue(showMonthPicker(w, QDate(2015, 1, 1), QDate(2025, 3, 1),
                                                         QDate(2027, 12, 1))),
                               QStringLiteral("Gallery month picker"));
                         }});
  return true;
}();

} // namespace

} // namespace kordal
