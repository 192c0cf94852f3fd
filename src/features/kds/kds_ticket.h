#pragma once
// One ticket of the kitchen display: token, order line, age timer, table, customer and
// waiter, the lines with their notes and stations, and the advance button. The screen keeps
// a ticket while its order's head stays the same and only gives it new lines; the 1 s clock
// moves its timer and colours with setNow.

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
class StatusBadge;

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

// A ticket's lines drawn in one widget: quantity, name, variation, add-ons; each note and
// station is a child widget ("kds-note-<item>", "kds-station-badge-<item>") kept across
// setItems. fontFactor is the board's text factor, scale its length scale.
class KdsTicketLines : public QWidget {
  Q_OBJECT
public:
  KdsTicketLines(double scale, double fontFactor, QWidget *parent = nullptr);

  void setItems(const QList<KdsItem> &items);
  const QList<KdsItem> &items() const { return _items; }
  // Per line: "2× Kacchi Biryani", then the variation and "+ add-ons" when present.
  QStringList lineTexts() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  struct Row {
    QRect chip, name, variation, addons, note, station;
    int bottom = 0;
  };
  const QList<Row> &_arrange(int width) const;
  void _placeChildren();

  double _scale;
  QFont _quantityFont, _nameFont, _smallFont;
  QList<KdsItem> _items;
  QList<QLabel *> _notes;
  QList<StatusBadge *> _stations;
  // Sizes that do not depend on the width, measured once per set of lines.
  struct Measure {
    QSize chip, station;
  };
  mutable QList<Measure> _measures;
  mutable bool _measured = false;
  mutable int _lineHeights[2] = {0, 0};
  mutable int _rowsWidth = -1;
  mutable QList<Row> _rows;
};

class KdsTicket : public QWidget {
  Q_OBJECT
public:
  using Advance = std::function<void(const Json &order, const QString &status)>;

  KdsTicket(AppState &appState, Json order, QDateTime now, bool highlighted, bool busy,
            std::optional<QString> blockReason, Advance onAdvance, double scale, double fontFactor,
            QWidget *parent = nullptr);

  qint64 orderId() const { return _ticket.id; }
  const Json &order() const { return _order; }
  bool highlighted() const { return _highlighted; }
  DisplayPriority priority() const { return _priority; }
  QString timerText() const;
  KdsAdvanceButton *advanceButton() const { return _advance; }
  KdsTicketLines *lines() const { return _lines; }

  // The same order again: takes its lines and advance state when it shows the same head
  // (token, order line, age, info, column); otherwise changes nothing and gives false.
  bool setOrder(Json order, std::optional<QString> blockReason);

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
  KdsTicketLines *_lines = nullptr;
  KdsAdvanceButton *_advance = nullptr;
};

} // namespace kordal
