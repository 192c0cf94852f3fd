/*
 * Keeps a fixed list of cards in a QGridLayout and re-flows them when the width crosses a step.
 * The constructor places them at the fewest columns. Each resize picks a count with columnsFor.
 * _place takes every card out, sets column stretches and adds the cards again row by row.
 */
#include "ui/ui_step_grid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace kordal {

StepGrid::StepGrid(QList<QWidget *> cards, QList<Step> steps, int fewest, int gap, QWidget *parent)
    : QWidget(parent), _cards(std::move(cards)), _steps(std::move(steps)), _fewest(fewest),
      _most(fewest) {
  // _most is the widest count among the steps and the fewest, so _place can reset the stretch of
  // every column any layout has used.
  for (const Step &step : _steps) _most = std::max(_most, step.columns);
  _grid = new QGridLayout(this);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setHorizontalSpacing(gap);
  _grid->setVerticalSpacing(gap);
  for (QWidget *card : _cards) card->setParent(this);
  _place(_fewest);
}

int StepGrid::columnsFor(int width) const {
  // The first step whose minWidth is reached wins, so the steps must be widest first. With {1200,
  // 4}, {800, 3} and a width of 900, the result is 3.
  for (const Step &step : _steps)
    if (width >= step.minWidth) return step.columns;
  return _fewest;
}

void StepGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int columns = columnsFor(event->size().width());
  // The grid is rebuilt only when the count changes, not on every pixel of a resize.
  if (columns != _columns) _place(columns);
}

void StepGrid::_place(int columns) {
  _columns = columns;
  for (QWidget *card : _cards) _grid->removeWidget(card);
  // Columns beyond the current count get zero stretch, so columns left over from a wider layout
  // take no space.
  for (int i = 0; i < _most; ++i) _grid->setColumnStretch(i, i < columns ? 1 : 0);
  // Card i goes to row i / columns and column i % columns. With 3 columns, card 5 goes to row 1,
  // column 2.
  for (int i = 0; i < _cards.size(); ++i)
    _grid->addWidget(_cards[i], int(i / columns), int(i % columns));
}

} // namespace kordal

#include "moc_ui_step_grid.cpp"
