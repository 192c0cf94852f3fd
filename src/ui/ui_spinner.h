#pragma once
// A circular progress arc in the primary colour that turns while shown (also under reduced
// motion: it tells that work goes on).

#include <QWidget>

class QVariantAnimation;

namespace kordal {

class Spinner : public QWidget {
  Q_OBJECT
public:
  Spinner(int side, double stroke, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {_side, _side}; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  int _side;
  double _stroke;
  double _angle = 0;
  QVariantAnimation *_turn;
};

} // namespace kordal
