#pragma once
// Small widgets shared by the orders list and the order detail page; the badge and text
// helpers at the top are public to other features.

#include "core/json.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QFrame>
#include <QLabel>

#include <exception>
#include <initializer_list>
#include <optional>

namespace kordal {

class AppState;

// Public to the features that show orders (the deliveries screen).
// The kit's tone of an orders-model tone.
StatusTone statusToneOf(OrderTone tone);

// Outside or fixed text, never read as rich text.
QLabel *plainText(const QString &text, QWidget *parent, double size = TextSize::bodyMedium,
                  int weight = 400);
QLabel *plainText(const QString &text, QWidget *parent, double size, int weight, ColorRole ink);

// A small badge with the label of the state's language and the label's tone.
StatusBadge *orderBadge(const AppState &state, const OrderLabel &label, bool dot,
                        QWidget *parent = nullptr);

// A table cell of lines one under the other, at the left; null parts are left out.
QWidget *stackedCell(std::initializer_list<QWidget *> parts);

namespace detail {

using kordal::orderBadge;
using kordal::plainText;
using kordal::stackedCell;
using kordal::statusToneOf;

// "Sync failed" or "Pending sync" and, under it, the outbox error; null for a server order.
QWidget *queuedBadges(const AppState &state, const Json &row, QWidget *parent);

// The red flag beside an edited order's number; null when it was not edited.
QWidget *editedFlag(const AppState &state, const Json &row, QWidget *parent);

// A rounded card on the surface colour with the divider as its border.
class OrdersCard : public QFrame {
public:
  explicit OrdersCard(int radius, QWidget *parent = nullptr) : QFrame(parent), _radius(radius) {}

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _radius;
};

// A thin horizontal line in the divider colour.
QWidget *dividerLine(QWidget *parent);

} // namespace detail
} // namespace kordal
