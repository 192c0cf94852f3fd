/*
 * Tests the picker dialogs and the placement of combo-box lists. PickersTest builds on
 * KitLayerTest: it finds picker widgets by object name, presses their OK and Cancel buttons and
 * waits for the layer to close. Each picker call returns an answer that finish resolves to a
 * value, or to nullopt when nothing was chosen. popupPlacement is first checked as a pure function
 * against fixed bounds, then keepPopupInWindow is checked on real combo boxes in the window's
 * bottom-right corner. The remaining tests cover clamping to ranges, cancelling, closing the
 * window, English calendar texts under a Bengali locale, and range, time and month selection.
 */
#include "ui_kit_layer_fixture.h"

#include "core/async.h"
#include "ui/ui_pickers.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>

namespace kordal {
namespace {

class PickersTest : public KitLayerTest {
protected:
  QCalendarWidget *calendar() const { return find<QCalendarWidget>("picker-calendar"); }
  void ok() { QTest::mouseClick(find<QPushButton>("picker-ok"), Qt::LeftButton); }
  void cancel() { QTest::mouseClick(find<QPushButton>("picker-cancel"), Qt::LeftButton); }
  // Both the top layer and the calendar must be gone. The test waits for this rather than checking
  // once, because closing can finish after the click returns.
  bool closed() {
    return waitUntil([&] { return topLayer() == nullptr && calendar() == nullptr; });
  }
};

const QDate kFirst(2025, 1, 1);
const QDate kLast(2025, 12, 31);

// A combo box's list goes below the box when it fits in the window, else above it, else on the
// roomier side cut to fit; it is never wider than the window.
TEST(PopupPlacementTest, KeepsTheListInsideTheBounds) {
  const QRect bounds(0, 0, 960, 680);
  struct Case {
    const char *name;
    QRect popup, anchor, expected;
  };
  // Second case traced: below the box the list would end at 640 + 400 = 1040, past 680, so it goes
  // above at 600 − 400 = 200, and its right edge at 1000 pulls x back to 960 − 300 = 660. In the
  // fourth case 560 pixels lie above the box against 80 below, so the list is cut to 560 at y 0.
  const Case cases[] = {
      {"fits where it is", {100, 100, 200, 100}, {100, 60, 200, 40}, {100, 100, 200, 100}},
      {"too low: above the box, pulled left",
       {700, 640, 300, 400},
       {700, 600, 200, 40},
       {660, 200, 300, 400}},
      {"too tall for both sides: below, cut",
       {700, 340, 200, 700},
       {700, 300, 200, 40},
       {700, 340, 200, 340}},
      {"too tall, more room above: above, cut",
       {700, 600, 200, 700},
       {700, 560, 200, 40},
       {700, 0, 200, 560}},
      {"wider than the window", {0, 640, 1200, 100}, {0, 600, 200, 40}, {0, 500, 960, 100}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(popupPlacement(c.popup, c.anchor, bounds), c.expected);
  }
}

// At the smallest window size a long list under a box in the bottom-right corner stays inside
// the window and as wide as its texts; without the keeper the same list runs past it.
TEST_F(PickersTest, ComboListStaysInsideTheWindowAtTheMinimumSize) {
  window->resize(960, 680);
  page->setGeometry(window->rect());
  settleEvents(5);
  const auto makeBox = [&](bool kept) {
    auto *box = new QComboBox(page);
    box->addItem(QString::fromUtf8("টেবিল ১২ · ছাদের বারান্দা, জানালার পাশে"));
    for (int i = 1; i <= 40; ++i)
      box->addItem(
          QStringLiteral("Customer with a rather long name, number %1 · 01700-000000").arg(i));
    // Places the 180 × 40 box 8 pixels in from the bottom-right corner of the 960 × 680 window,
    // leaving its list no room below.
    box->setGeometry(960 - 180 - 8, 680 - 40 - 8, 180, 40);
    box->show();
    if (kept) keepPopupInWindow(box);
    return box;
  };
  // The area the popup must stay in is the window in global coordinates, cut to the screen's
  // available area.
  QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
  bounds &= window->screen()->availableGeometry();
  // The plain box runs first and must overflow. This shows that the keeper, not the surrounding
  // layout, is what holds the kept list inside the window.
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "plain");
    QComboBox *box = makeBox(kept);
    box->showPopup();
    settleEvents(5);
    // The list's view sits in a popup container, and that container's geometry is what gets
    // compared with the bounds.
    QWidget *popup = box->view()->parentWidget();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(bounds.contains(popup->geometry()), kept)
        << "popup " << popup->geometry().x() << "," << popup->geometry().y() << " "
        << popup->geometry().width() << "x" << popup->geometry().height();
    // Wide enough for its longest text (English or Bengali), as the window allows.
    EXPECT_GE(popup->width(), std::min(box->view()->sizeHintForColumn(0), bounds.width()));
    box->hidePopup();
    settleEvents(3);
    delete box;
  }
}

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
  // 1 May 2031 lies after kLast, so the calendar opens on kLast and OK returns it.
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
  // Destroying the window while the picker is open must still resolve the answer, as nullopt.
  window.reset();
  EXPECT_EQ(finish(answer), std::nullopt);
}

TEST_F(PickersTest, CalendarTextsStayEnglishUnderBengali) {
  // Saves the default locale so that both it and the app's locale can be put back at the end,
  // leaving later tests in English.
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
  // OK starts disabled while no day has been picked.
  EXPECT_FALSE(find<QPushButton>("picker-ok")->isEnabled());
  // Clicks are emitted as signals rather than mouse events. 10 March starts the range, 2 March is
  // earlier and so restarts it, and 5 March ends it.
  Q_EMIT calendar()->clicked(QDate(2025, 3, 10));
  Q_EMIT calendar()->clicked(QDate(2025, 3, 2)); // before the start: a new start
  Q_EMIT calendar()->clicked(QDate(2025, 3, 5));
  EXPECT_EQ(find<QLabel>("date-range-picker-headline")->text(), QStringLiteral("Mar 2 – Mar 5"));
  ok();
  EXPECT_EQ(finish(answer),
            std::optional<DayRange>(DayRange{QDate(2025, 3, 2), QDate(2025, 3, 5)}));
}

TEST_F(PickersTest, RangeWithOnlyAStartIsOneDay) {
  auto answer =
      showDateRangePicker(page, kFirst, kLast, DayRange{QDate(2024, 6, 1), QDate(2025, 1, 3)});
  ASSERT_NE(calendar(), nullptr);
  // The given start, 1 June 2024, lies before kFirst, so the calendar opens on kFirst.
  EXPECT_EQ(calendar()->selectedDate(), kFirst); // the initial range is clamped
  // A single click sets only a start day, and OK then gives a one-day range.
  Q_EMIT calendar()->clicked(QDate(2025, 4, 1));
  ok();
  EXPECT_EQ(finish(answer),
            std::optional<DayRange>(DayRange{QDate(2025, 4, 1), QDate(2025, 4, 1)}));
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
  // The range runs from 15 March 2024 to 1 August 2025, and the picker opens on the year 2025 of
  // the initial date.
  auto answer = showMonthPicker(page, QDate(2024, 3, 15), QDate(2025, 6, 20), QDate(2025, 8, 1));
  auto *year = find<QLabel>("month-picker-year");
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->text(), QStringLiteral("2025"));
  // September 2025 is past the maximum and 2026 lies wholly outside the range, so both controls
  // are disabled.
  EXPECT_FALSE(find<QPushButton>("month-picker-month-9")->isEnabled());
  EXPECT_FALSE(find<QToolButton>("month-picker-next-year")->isEnabled());
  QTest::mouseClick(find<QToolButton>("month-picker-previous-year"), Qt::LeftButton);
  EXPECT_EQ(year->text(), QStringLiteral("2024"));
  // February 2024 ends before the 15 March minimum and is disabled. March stays pickable even
  // though the minimum falls mid-month.
  EXPECT_FALSE(find<QPushButton>("month-picker-month-2")->isEnabled());
  EXPECT_EQ(find<QPushButton>("month-picker-month-3")->text(), QStringLiteral("Mar"));
  QTest::mouseClick(find<QPushButton>("month-picker-month-3"), Qt::LeftButton);
  ok();
  // The answer is the first day of the chosen month, even when that day, 1 March 2024, comes
  // before the minimum.
  EXPECT_EQ(finish(answer), std::optional<QDate>(QDate(2024, 3, 1)));
}

} // namespace
} // namespace kordal
