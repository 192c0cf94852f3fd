#pragma once
// Cards in equal columns whose count steps with the widget's width (the floors' cards, the
// tables' tiles): the count of the first step whose width is reached, else the fewest.

#include <QList>
#include <QWidget>

class QGridLayout;

namespace kordal {

class StepGrid : public QWidget {
  Q_OBJECT
public:
  struct Step {
    int minWidth = 0;
    int columns = 1;
  };

  // steps: widest first. The cards become the grid's children, gap apart both ways.
  StepGrid(QList<QWidget *> cards, QList<Step> steps, int fewest, int gap,
           QWidget *parent = nullptr);
  int columnsFor(int width) const;
  int columns() const { return _columns; }
  const QList<QWidget *> &cards() const { return _cards; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _place(int columns);

  QList<QWidget *> _cards;
  QList<Step> _steps;
  int _fewest;
  int _most;
  QGridLayout *_grid = nullptr;
  int _columns = 0;
};

} // namespace kordal
