#pragma once
// One ticket of the kitchen display: token, order line, age timer, table, customer and
// waiter, the lines with their notes and stations, and the advance button. The ticket is
// built from its order once; the 1 s clock moves its timer and colours with setNow.

#include "core/json.h"
#include "features/kds/model/kds_model.h"

#include <QDateTime>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kordal {

class AppState;
class BoardFigure;

// The advance button: filled, its icon and text (two lines at most, cut with "…").
class KdsAdvanceButton : public QPushButton {
  Q_OBJECT
public:
  KdsAdvanceButton(bool fresh, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _fresh;
};

class KdsTicket : public QWidget {
  Q_OBJECT
public:
  using Advance = std::function<void(const Json &order, const QString &status)>;

  KdsTicket(AppState &appState, Json order, QDateTime now, bool highlighted, bool busy,
            std::optional<QString> blockReason, Advance onAdvance, double scale,
            QWidget *parent = nullptr);

  qint64 orderId() const { return _ticket.id; }
  const Json &order() const { return _order; }
  bool highlighted() const { return _highlighted; }
  DisplayPriority priority() const { return _priority; }
  QString timerText() const;
  KdsAdvanceButton *advanceButton() const { return _advance; }

  // Moves the age timer and the priority colours on.
  void setNow(const QDateTime &now);
  void setHighlighted(bool on);
  // This order's advance is in flight.
  void setBusy(bool busy);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _updateButton();

  AppState &_appState;
  Json _order;
  KdsOrder _ticket;
  bool _highlighted = false;
  bool _busy = false;
  std::optional<QString> _blockReason;
  DisplayPriority _priority = DisplayPriority::low;
  double _scale;
  QLabel *_timerIcon = nullptr;
  QLabel *_timer = nullptr;
  KdsAdvanceButton *_advance = nullptr;
};

} // namespace kordal
