#pragma once
// Holds one child: full width, except on extra-large windows, where the child is at most
// 1600 px wide and centred.

#include <QPointer>
#include <QWidget>

class QLayout;

namespace kordal {

class MaxContentWidth : public QWidget {
  Q_OBJECT
public:
  static constexpr int maxWidth = 1600;

  // Takes ownership of child.
  explicit MaxContentWidth(QWidget *child, QWidget *parent = nullptr);

  QWidget *child() const { return _child; }

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void _watchWindow();

  QPointer<QWidget> _child;
  QPointer<QWidget> _window;
  QLayout *_layout = nullptr;
};

} // namespace kordal
