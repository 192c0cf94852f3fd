/*
 * Builds the rider view of DeliveriesScreen: a grid of order cards for the current scope and the
 * write actions those cards start. _updateRider refreshes the segment labels, works out the column
 * count and rebuilds the cards only when a fingerprint of their inputs changes. _buildCards shows
 * a skeleton, an empty box or the grid, using _riderCard for each order. In the active scope, card
 * buttons start the _advanceDelivery and _rejectDelivery coroutines. These set _busy, POST to the
 * rider endpoint, reload with _load(true) and report through a snackbar.
 */
#include "features/deliveries/deliveries_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/responsive.h"
#include "features/deliveries/deliveries_icons.h"
#include "features/deliveries/deliveries_screen_parts.h"
#include "features/deliveries/deliveries_sheets.h"
#include "features/deliveries/deliveries_texts.h"
#include "features/orders/orders_detail_screen.h"
#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_parts.h"
#include "ui/max_content_width.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QButtonGroup>
#include <QCoroTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The rider cards' width (not scaled with the text size), their most columns and gap.
constexpr int kRiderCardWidth = 380;
constexpr int kRiderCardColumns = 3;
constexpr int kRiderCardGap = 12;

} // namespace

// ---------------------------------------------------------------------------- rider view

void DeliveriesScreen::_updateRider() {
  // The segment labels are set on every update, so a locale change reaches them even when the
  // cards are not rebuilt.
  _activeSegment->setText(buttonText(_state.bilingual(DeliveriesText::active)));
  _historySegment->setText(buttonText(_state.bilingual(DeliveriesText::deliveredSegment)));
  // Before the first layout pass, the slot's width is 0, so the screen width minus the page
  // padding on both sides is used instead, clamped at 0.
  const int available =
      std::max(0, _cardsSlot->geometry().width() > 0 ? _cardsSlot->geometry().width()
                                                     : width() - 2 * int(pagePadding(this)));
  // Gives at least 1 and at most kRiderCardColumns columns of kRiderCardWidth.
  const int columns = gridColumns(available, kRiderCardWidth, 1, kRiderCardColumns);
  // This fingerprint holds everything the cards depend on. When it equals the previous one, the
  // rebuild is skipped and the existing card widgets stay in place.
  const Json shown{{"locale", _state.locale().toStdString()},
                   {"scope", _scope.toStdString()},
                   {"loading", _loading},
                   {"orders", _riderOrders},
                   {"columns", columns}};
  if (shown == _cardsShown) return;
  _cardsShown = shown;
  _cardColumns = columns;
  _buildCards();
}

void DeliveriesScreen::_buildCards() {
  clearLayout(_cardsSlot);
  // The button pointers refer to the widgets just cleared, so they are dropped before new cards
  // add theirs.
  _writeButtons.clear();
  const Json &orders = _riderOrders;
  // The skeleton appears only while loading with no orders yet. A reload that already has orders
  // rebuilds the real cards instead.
  if (_loading && orders.empty()) {
    auto *skeleton = new SkeletonList(3);
    skeleton->setObjectName(QStringLiteral("deliveries-skeleton"));
    _cardsSlot->addWidget(skeleton);
    return;
  }
  if (orders.empty()) {
    auto *box = new detail::OrdersCard(Radius::md);
    box->setObjectName(QStringLiteral("deliveries-empty-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    column->setSpacing(Spacing::sm);
    auto *icon = new QLabel(box);
    icon->setPixmap(
        deliveriesIcon(DeliveriesIcon::bicycle, ColorRole::secondaryText).pixmap(36, 36));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = plainText(_state.bilingual(DeliveriesText::noDeliveriesRightNow), box,
                              TextSize::titleMedium, 800);
    title->setObjectName(QStringLiteral("deliveries-empty"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The history scope gets the completed message; any other scope gets the new deliveries one.
    QLabel *message = plainText(_state.bilingual(_scope == QLatin1String("history")
                                                     ? DeliveriesText::completedShowUp
                                                     : DeliveriesText::newDeliveriesShowUp),
                                box, TextSize::bodyMedium, 400, ColorRole::secondaryText);
    message->setObjectName(QStringLiteral("deliveries-empty-message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    _cardsSlot->addWidget(box);
    return;
  }
  auto *grid = new QWidget;
  grid->setObjectName(QStringLiteral("deliveries-cards"));
  auto *layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kRiderCardGap);
  // Guards the division and modulo below against a column count of 0.
  const int columns = std::max(1, _cardColumns);
  int index = 0;
  for (const Json &order : orders) {
    auto *card = new StaggerIn(index, _riderCard(order));
    // Cards fill the grid row by row: with 3 columns, index 4 lands in row 1, column 1.
    layout->addWidget(card, index / columns, index % columns);
    ++index;
  }
  // Equal stretch on every column makes the cards share the width evenly.
  for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
  _cardsSlot->addWidget(grid);
}

QWidget *DeliveriesScreen::_riderCard(const Json &order) {
  const qint64 id = orderId(order);
  auto *card = new detail::OrdersCard(Radius::md);
  card->setObjectName(QStringLiteral("delivery-rider-card-") + QString::number(id));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::xs);

  auto *top = new QHBoxLayout;
  top->addWidget(stackedCell({plainText(QStringLiteral("#") + orderNumberText(order), card,
                                        TextSize::titleMedium, 800),
                              plainText(formatStamp(orderCreatedAt(order)), card,
                                        TextSize::bodySmall, 400, ColorRole::secondaryText)}),
                 1);
  auto *badges = new QWidget(card);
  auto *flow = new FlowLayout(badges, 6, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  // The delivery status may be absent. The badge then shows "assigned", while nextDeliveryStatus
  // still receives the unset optional.
  const std::optional<QString> state = deliveryStatusOf(order);
  StatusBadge *delivery = orderBadge(
      _state, deliveryStateLabel(state.value_or(QStringLiteral("assigned"))), true, badges);
  delivery->setObjectName(QStringLiteral("delivery-state-badge"));
  flow->addWidget(delivery);
  StatusBadge *payment =
      orderBadge(_state, paymentStatusLabel(orderPaymentStatus(order)), false, badges);
  payment->setObjectName(QStringLiteral("delivery-payment-badge"));
  flow->addWidget(payment);
  top->addWidget(badges, 0, Qt::AlignTop | Qt::AlignRight);
  column->addLayout(top);

  auto *name = new KitLabel(orderText(_state, orderCustomerName(order)), TextRole::body, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  name->setObjectName(QStringLiteral("delivery-customer"));
  column->addWidget(name);
  if (const auto phone = orderCustomerPhone(order)) {
    auto *line = new KitLabel(*phone, TextRole::caption, card);
    setInk(line, ColorRole::secondaryText);
    line->setObjectName(QStringLiteral("delivery-phone"));
    column->addWidget(line);
  }
  if (const auto notes = orderNotes(order)) {
    auto *line = new QHBoxLayout;
    auto *pin = new QLabel(card);
    pin->setPixmap(deliveriesIcon(DeliveriesIcon::place, ColorRole::secondaryText).pixmap(14, 14));
    line->addWidget(pin, 0, Qt::AlignTop);
    QLabel *note = plainText(*notes, card, TextSize::bodySmall, 400, ColorRole::secondaryText);
    note->setObjectName(QStringLiteral("delivery-notes"));
    note->setWordWrap(true);
    line->addWidget(note, 1);
    column->addLayout(line);
  }
  for (const QString &text : riderItemLines(order)) {
    auto *line = new KitLabel(text, TextRole::body, card);
    line->setObjectName(QStringLiteral("delivery-item"));
    column->addWidget(line);
  }
  column->addWidget(new Divider(Qt::Horizontal, card));
  auto *totals = new QHBoxLayout;
  totals->addWidget(plainText(_state.bilingual(DeliveriesText::total), card), 1);
  QLabel *total = plainText(formatMoney(orderTotal(order)), card, TextSize::bodyMedium, 800);
  total->setObjectName(QStringLiteral("delivery-total"));
  totals->addWidget(total);
  column->addLayout(totals);
  // collectLine may return null, and the line is added only when it does not.
  if (QLabel *collect = collectLine(_state, order, card))
    column->addWidget(collect, 0, Qt::AlignRight);

  // Action buttons exist only in the active scope, so history cards are read-only.
  if (_scope == QLatin1String("active")) {
    auto *actions = new QHBoxLayout;
    actions->setSpacing(Spacing::sm);
    // Click handlers check this pointer, so a click that arrives after the screen is destroyed
    // does nothing.
    QPointer<DeliveriesScreen> self(this);
    if (const std::optional<QString> next = nextDeliveryStatus(state)) {
      // The icon follows the next step: parcel for picked_up, navigation for on_the_way and a
      // check mark for anything else.
      const DeliveriesIcon glyph = *next == QLatin1String("picked_up") ? DeliveriesIcon::parcel
                                   : *next == QLatin1String("on_the_way")
                                       ? DeliveriesIcon::navigation
                                       : DeliveriesIcon::check;
      auto *advance =
          new QPushButton(buttonText(orderText(_state, deliveryStatusLabel(*next))), card);
      advance->setObjectName(QStringLiteral("delivery-advance-") + QString::number(id));
      setButtonKind(advance, ButtonKind::primary);
      advance->setIcon(deliveriesIcon(glyph, ColorRole::onPrimary));
      // The button is disabled while busy, and the handler checks _busy again because a click can
      // still arrive before the rebuild.
      advance->setEnabled(!_busy);
      advance->setProperty("deliveryAllowed", true);
      // The handler captures step and order by value, so it owns copies that outlive this
      // card-building call.
      const QString step = *next;
      connect(advance, &QPushButton::clicked, this, [self, order, step] {
        if (self && !self->_busy)
          fireAndForget(self->_advanceDelivery(order, step), QStringLiteral("Delivery advance"));
      });
      actions->addWidget(advance, 1);
      _writeButtons << QPointer<QWidget>(advance);
    } else {
      // With no next step, the stretch takes the place of the advance button and keeps reject on
      // the right.
      actions->addStretch(1);
    }
    auto *reject = new QPushButton(buttonText(_state.bilingual(DeliveriesText::reject)), card);
    reject->setObjectName(QStringLiteral("delivery-reject-") + QString::number(id));
    setInk(reject, ColorRole::error);
    reject->setIcon(deliveriesIcon(DeliveriesIcon::cancel, ColorRole::error));
    reject->setEnabled(!_busy);
    reject->setProperty("deliveryAllowed", true);
    connect(reject, &QPushButton::clicked, this, [self, order] {
      if (self && !self->_busy)
        fireAndForget(self->_rejectDelivery(order), QStringLiteral("Delivery reject"));
    });
    actions->addWidget(reject);
    _writeButtons << QPointer<QWidget>(reject);
    column->addLayout(actions);
  }
  return card;
}

QCoro::Task<> DeliveriesScreen::_advanceDelivery(Json order, QString next) {
  QPointer<DeliveriesScreen> self(this);
  AppState &state = _state;
  // The messenger is taken before any await, so the success snackbar at the end of the try still
  // shows if the screen is gone by then.
  const Messenger messenger = messengerOf(this);
  _setBusy(true);
  // The exception is stored rather than handled in the catch, so the error snackbar and the busy
  // reset run only after the alive check below.
  std::exception_ptr failure;
  try {
    const QString path = QStringLiteral("/api/tenant/rider/orders/") +
                         QString::number(orderId(order)) + QStringLiteral("/delivery-status");
    Json body = Json::object();
    body["status"] = next.toStdString();
    // Posts {"status": next} to this order's delivery-status path.
    co_await sendRowWrite(state, path, body, QStringLiteral("POST"));
    // The forced reload finishes before the snackbar, so the cards already show the new status
    // when it appears.
    if (self) co_await self->_load(true);
    showSnackOn(messenger, orderText(state, deliveryStatusLabel(next)) + QStringLiteral(" · #") +
                               orderNumberText(order));
  } catch (...) {
    failure = std::current_exception();
  }
  // The screen may have been deleted during the awaits, so no member is touched after this point
  // unless it still exists.
  if (!self) co_return;
  if (failure) showSnackOn(messenger, errorText(failure));
  _setBusy(false);
}

QCoro::Task<> DeliveriesScreen::_rejectDelivery(Json order) {
  QPointer<DeliveriesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // The dialog returns nullopt when dismissed. The screen is not marked busy while the dialog is
  // open.
  const std::optional<QString> typed = co_await showRejectDialog(this, state, order);
  if (!typed || !self) co_return;
  _setBusy(true);
  std::exception_ptr failure;
  try {
    const QString path = QStringLiteral("/api/tenant/rider/orders/") +
                         QString::number(orderId(order)) + QStringLiteral("/reject");
    // The reason typed in the dialog becomes the request body through rejectBody.
    co_await sendRowWrite(state, path, rejectBody(*typed), QStringLiteral("POST"));
    if (self) co_await self->_load(true);
    showSnackOn(messenger, state.bilingual(DeliveriesText::deliveryRejected));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) showSnackOn(messenger, errorText(failure));
  _setBusy(false);
}

} // namespace kordal
