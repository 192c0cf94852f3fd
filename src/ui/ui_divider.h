#pragma once
// A one-pixel line in the theme's divider colour between the rows or sections of a card:
//
//   column->addWidget(new Divider(Qt::Horizontal, card));
//
// The colour is read when the line is drawn, so it follows a change of theme.

#include <QWidget>

namespace kordal {

class Divider : public QWidget {
  Q_OBJECT
public:
  explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

  Qt::Orientation orientation() const { return _orientation; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  Qt::Orientation _orientation;
};

} // namespace kordal
