#pragma once
// Freezes a hidden page: the animations and timers running inside it are paused while it is
// not the current page and resumed when it is current again. Only what the switch paused is
// resumed; the page keeps its state either way. The page can read the dynamic property
// "kordalTickerActive" (bool) to know whether it is current.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractAnimation;
class QTimer;

namespace kordal {

inline constexpr char kTickerActiveProperty[] = "kordalTickerActive";

class TickerSwitch : public QObject {
  Q_OBJECT
public:
  explicit TickerSwitch(QWidget *page);

  void setActive(bool active);
  bool active() const { return _active; }
  QWidget *page() const { return _page; }

private:
  QPointer<QWidget> _page;
  bool _active = true;
  QList<QPointer<QAbstractAnimation>> _paused;
  QList<QPointer<QTimer>> _stopped;
};

} // namespace kordal
