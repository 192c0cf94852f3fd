// The grid whose column count steps with its width (the floors' cards, the tables' tiles).
#include "support/wait_assert.h"
#include "ui/ui_step_grid.h"

#include <QGridLayout>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Steps are listed widest first as {minimum width, columns}. Below the last step, the grid uses
// the count passed to its constructor.
const QList<StepGrid::Step> kCardSteps = {{900, 3}, {560, 2}};
const QList<StepGrid::Step> kTileSteps = {{1100, 6}, {820, 4}, {520, 3}};

QList<QWidget *> someCards(int count) {
  QList<QWidget *> cards;
  for (int i = 0; i < count; ++i) cards << new QWidget;
  return cards;
}

// Row and column of the card in the grid's layout.
std::pair<int, int> placeOf(StepGrid &grid, QWidget *card) {
  // getItemPosition takes the layout's item index, which is found from the widget.
  auto *layout = static_cast<QGridLayout *>(grid.layout());
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  layout->getItemPosition(layout->indexOf(card), &row, &column, &rowSpan, &columnSpan);
  return {row, column};
}

TEST(StepGrid, TheColumnsAreThoseOfTheFirstStepTheWidthReaches) {
  // The third argument is the column count below every step; the fourth is the spacing, which is
  // checked later as 12.
  StepGrid cards(someCards(1), kCardSteps, 1, 12);
  StepGrid tiles(someCards(1), kTileSteps, 2, 12);
  const struct {
    StepGrid *grid;
    int width;
    int columns;
  } cases[] = {{&cards, 0, 1},    {&cards, 559, 1},  {&cards, 560, 2}, {&cards, 899, 2},
               {&cards, 900, 3},  {&cards, 2400, 3}, {&tiles, 0, 2},   {&tiles, 519, 2},
               {&tiles, 520, 3},  {&tiles, 819, 3},  {&tiles, 820, 4}, {&tiles, 1099, 4},
               {&tiles, 1100, 6}, {&tiles, 3000, 6}};
  // Each step's width is inclusive: 560 already gives 2 columns, while 559 still gives 1.
  for (const auto &c : cases)
    EXPECT_EQ(c.grid->columnsFor(c.width), c.columns)
        << (c.grid == &cards ? "cards " : "tiles ") << c.width;
}

TEST(StepGrid, AResizeLaysTheCardsOutAgainInRowsOfItsColumns) {
  const QList<QWidget *> cards = someCards(5);
  StepGrid grid(cards, kCardSteps, 1, 12);
  EXPECT_EQ(grid.columns(), 1);
  // Before it is shown, the grid lays out in its base single column, so card index 4 sits in row
  // 4.
  EXPECT_EQ(placeOf(grid, cards[4]), std::make_pair(4, 0));
  grid.show();
  // At 600 there are 2 columns, so card index 4 lands at row 2, column 0. At 1000, 3 columns put
  // it at row 1, column 1. At 300 it goes back to row 4.
  const struct {
    int width;
    int columns;
    std::pair<int, int> last;
  } cases[] = {{600, 2, {2, 0}}, {1000, 3, {1, 1}}, {300, 1, {4, 0}}};
  auto *layout = static_cast<QGridLayout *>(grid.layout());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    grid.resize(c.width, 400);
    // The new layout can come after the resize event is handled, so the test waits for the column
    // count instead of reading it at once.
    EXPECT_TRUE(waitForEqual([&] { return grid.columns(); }, c.columns));
    EXPECT_EQ(placeOf(grid, cards[4]), c.last);
    EXPECT_EQ(layout->horizontalSpacing(), 12);
    // Only the columns in use share the width.
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(layout->columnStretch(column), column < c.columns ? 1 : 0) << column;
  }
  // The cards passed in end up as children of the grid.
  for (QWidget *card : cards) EXPECT_EQ(card->parentWidget(), &grid);
}

} // namespace
} // namespace kordal
