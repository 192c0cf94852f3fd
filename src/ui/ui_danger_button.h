#pragma once
// A filled button in the error colour with white text, for destructive confirmations.

#include <QPushButton>

namespace kordal {

class DangerButton : public QPushButton {
public:
  explicit DangerButton(QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace kordal
