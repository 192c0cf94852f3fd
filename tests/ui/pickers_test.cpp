#include "ui_kit_layer_fixture.h"

#include "core/async.h"
#include "ui/ui_pickers.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

namespace kordal {
namespace {

class PickersTest : public KitLayerTest {
protected:
  QCalendarWidget *calendar() const { return find<QCalendarWidget>("picker-calendar"); }
  void ok() { QTest::mouseClick(find<QPushButton>("picker-ok"), Qt::LeftButton); }
  void cancel() { QTest::mouseClick(find<QPushButton>("picker-cancel"), Qt::LeftButton); }
  bool closed() {
    return waitUntil([&] { return topLayer() == nullptr && calendar() == nullptr; });
  }
};

const QDate kFirst(2025, 1, 1);
const QDate kLast(2025, 12, 31);

TEST_F(PickersTest, DayPickResolvesWithTheChosenDayAndClosesTheLayer) {
  auto answer = showDayPicker(page, kFirst, QDate(2025, 3, 4), kLast);
  ASSERT_NE(calendar(), nullptr);
  EXPECT_EQ(calendar()->selectedDate(), QDate(2025, 3, 4));
  EXPECT_EQ(calendar()->minimumDate(), kFirst);
  EXPECT_EQ(calendar()->maximumDate(), kLast);
  calendar()->setSelectedDate(QDate(2025, 3, 10));
  ok();
  EXPECT_EQ(finish(answer), std::optional<QDate>(QDate(2025, 3, 10)));
  EXPECT_TRUE(closed());
}

TEST_F(PickersTest, InitialDayOutsideTheRangeIsMovedIntoIt) {
  auto answer = showDayPicker(page, kFirst, QDate(2031, 5, 1), kLast);
  ASSERT_NE(calendar(), nullptr);
  EXPECT_EQ(calendar()->selectedDate(), kLast);
  ok();
  EXPECT_EQ(finish(answer), std::optional<QDate>(kLast));
}

TEST_F(PickersTest, CancelAndTapOutsideGiveNone) {
  auto cancelled = showDayPicker(page, kFirst, QDate(2025, 3, 4), kLast);
  cancel();
  EXPECT_EQ(finish(cancelled), std::nullopt);
  EXPECT_TRUE(closed());

  auto dismissed = showTimePicker(page, QTime(9, 5));
  tapOutside();
  EXPECT_EQ(finish(dismissed), std::nullopt);
}

TEST_F(PickersTest, ClosingTheWindowUnderThePickerGivesNone) {
  auto answer = showMonthPicker(page, kFirst, QDate(2025, 3, 1), kLast);
  window.reset();
  EXPECT_EQ(finish(answer), std::nullopt);
}

TEST_F(PickersTest, CalendarTextsStayEnglishUnderBengali) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  fireAndForget(state->toggleLocale(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return state->locale() == QStringLiteral("bn"); }));

  auto answer = showDayPicker(page, kFirst, QDate(2025, 3, 4), kLast);
  ASSERT_NE(calendar(), nullptr);
  auto *month = calendar()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), QStringLiteral("March"));
  EXPECT_EQ(find<QLabel>("day-picker-headline")->text(), QStringLiteral("Tue, Mar 4"));
  EXPECT_EQ(find<QPushButton>("picker-ok")->text(), QStringLiteral("OK"));
  cancel();
  finish(answer);
  QLocale::setDefault(before);
  fireAndForget(state->toggleLocale(), QStringLiteral("test"));
  EXPECT_TRUE(waitUntil([&] { return state->locale() == QStringLiteral("en"); }));
}

TEST_F(PickersTest, RangeTakesStartThenEndAndRestartsOnAnEarlierDay) {
  auto answer = showDateRangePicker(page, kFirst, kLast);
  ASSERT_NE(calendar(), nullptr);
  EXPECT_FALSE(find<QPushButton>("picker-ok")->isEnabled());
  Q_EMIT calendar()->clicked(QDate(2025, 3, 10));
  Q_EMIT calendar()->clicked(QDate(2025, 3, 2)); // before the start: a new start
  Q_EMIT calendar()->clicked(QDate(2025, 3, 5));
  EXPECT_EQ(find<QLabel>("date-range-picker-headline")->text(), QStringLiteral("Mar 2 – Mar 5"));
  ok();
  EXPECT_EQ(finish(answer), std::optional<DayRange>(DayRange{QDate(2025, 3, 2), QDate(2025, 3, 5)}));
}

TEST_F(PickersTest, RangeWithOnlyAStartIsOneDay) {
  auto answer = showDateRangePicker(page, kFirst, kLast,
                                    DayRange{QDate(2024, 6, 1), QDate(2025, 1, 3)});
  ASSERT_NE(calendar(), nullptr);
  EXPECT_EQ(calendar()->selectedDate(), kFirst); // the initial range is clamped
  Q_EMIT calendar()->clicked(QDate(2025, 4, 1));
  ok();
  EXPECT_EQ(finish(answer), std::optional<DayRange>(DayRange{QDate(2025, 4, 1), QDate(2025, 4, 1)}));
}

TEST_F(PickersTest, TimePickerAnswersHourAndMinute) {
  auto answer = showTimePicker(page, QTime(25, 0)); // invalid: opens at noon
  auto *edit = find<QTimeEdit>("time-picker-edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->time(), QTime(12, 0));
  edit->setTime(QTime(18, 30));
  ok();
  EXPECT_EQ(finish(answer), std::optional<QTime>(QTime(18, 30)));
}

TEST_F(PickersTest, MonthPickerAnswersTheFirstDayAndKeepsToItsRange) {
  auto answer = showMonthPicker(page, QDate(2024, 3, 15), QDate(2025, 6, 20), QDate(2025, 8, 1));
  auto *year = find<QLabel>("month-picker-year");
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->text(), QStringLiteral("2025"));
  EXPECT_FALSE(find<QPushButton>("month-picker-month-9")->isEnabled());
  EXPECT_FALSE(find<QToolButton>("month-picker-next-year")->isEnabled());
  QTest::mouseClick(find<QToolButton>("month-picker-previous-year"), Qt::LeftButton);
  EXPECT_EQ(year->text(), QStringLiteral("2024"));
  EXPECT_FALSE(find<QPushButton>("month-picker-month-2")->isEnabled());
  EXPECT_EQ(find<QPushButton>("month-picker-month-3")->text(), QStringLiteral("Mar"));
  QTest::mouseClick(find<QPushButton>("month-picker-month-3"), Qt::LeftButton);
  ok();
  EXPECT_EQ(finish(answer), std::optional<QDate>(QDate(2024, 3, 1)));
}

} // namespace
} // namespace kordal
