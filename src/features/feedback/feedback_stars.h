#pragma once
// Five stars for a review's rating: filled up to the rounded rating in the primary amber,
// outlined grey after it. The row's accessible name is the rating as "4.5 / 5".

#include <QWidget>

namespace kordal {

class FeedbackStars : public QWidget {
  Q_OBJECT
public:
  explicit FeedbackStars(double rating, int size = 16, QWidget *parent = nullptr);

  double rating() const { return _rating; }
  int size() const { return _size; }
  // How many stars are filled.
  int filled() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  double _rating;
  int _size;
};

} // namespace kordal
