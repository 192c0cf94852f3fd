#pragma once
// The round initials badge of a customer: the primary colour at 10 % behind the initials.
//
//   row->addWidget(new CustomerAvatar(customer, 34, card));

#include "core/json.h"

#include <QWidget>

namespace kordal {

class CustomerAvatar : public QWidget {
  Q_OBJECT
public:
  CustomerAvatar(const Json &customer, int size, QWidget *parent = nullptr);

  const QString &initials() const { return _initials; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString _initials;
};

} // namespace kordal
