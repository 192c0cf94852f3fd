#pragma once
// Pieces shared by the customers pages: the write guard, the figure grid, the bordered card.

#include "ui/ui_step_grid.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace kordal {

class AppState;

// The demo's refusal of the write, else the refusal of a missing permission (when one is
// given), else none.
std::optional<QString> customersWriteGuard(const AppState &state, const QString &method,
                                           const QString &path,
                                           const std::optional<QString> &permission);

// Cards in equal columns 12 apart: `wide` columns from wideAt pixels, 2 from twoAt, else 1.
class CustomerFigureGrid : public StepGrid {
public:
  CustomerFigureGrid(QList<QWidget *> cards, int wide, int wideAt, int twoAt,
                     QWidget *parent = nullptr)
      : StepGrid(std::move(cards), {{wideAt, wide}, {twoAt, 2}}, 1, 12, parent) {}
};

// A rounded box on the surface colour with the divider colour as its border.
class CustomerPanel : public QWidget {
  Q_OBJECT
public:
  explicit CustomerPanel(int radius, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _radius;
};

} // namespace kordal
