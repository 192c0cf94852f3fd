// The orders list's row actions and its CSV export.
#include "features/orders/orders_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/api_client.h"
#include "data/export_files.h"
#include "features/orders/orders_detail_screen.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_parts.h"
#include "features/orders/orders_pay_sheet.h"
#include "features/printing/printing_label_print.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_settings.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "features/printing_ui/printing_ui_order_receipt.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"

#include <QCoroTimer>
#include <QToolButton>

#include <chrono>

namespace kordal {

namespace detail {
const OrderEditRoute &orderEditRoute();
} // namespace detail

using detail::failureText;

namespace {

QString actionText(const AppState &state, const char *en, const char *bn) {
  return state.bilingual(QString::fromUtf8(en), QString::fromUtf8(bn));
}

QWidget *emptyPlace() {
  auto *place = new QWidget;
  place->setObjectName(QStringLiteral("order-action-place"));
  place->setFixedSize(40, 40);
  return place;
}

// Sends the delete and refreshes; the outcome goes to the messenger. Failures never reach the
// dialog, which closes either way.
QCoro::Task<> deleteOrderNow(AppState &state, qint64 id, QString number, Messenger messenger) {
  std::exception_ptr error;
  try {
    const QString path = QStringLiteral("/api/tenant/orders/") + QString::number(id);
    Json answer = co_await state.sendMutation(path, std::nullopt, QStringLiteral("DELETE"));
    Q_UNUSED(answer);
    co_await state.refreshAll();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    showSnackOn(messenger, actionText(state, "Something went wrong", "কিছু ভুল হয়েছে") +
                               QStringLiteral(" · ") + failureText(error));
    co_return;
  }
  showSnackOn(messenger, actionText(state, "Delete", "মুছুন") + QStringLiteral(" · #") + number);
}

} // namespace

std::optional<QString> OrdersScreen::_writeLock(const QString &method, const QString &path) const {
  if (_state.demoMayWrite(method, path)) return std::nullopt;
  return actionText(_state,
             "The public demo cannot change orders. Sign in to your own restaurant to record payments or delete an order.",
             "পাবলিক ডেমোতে অর্ডার পরিবর্তন করা যায় না। পেমেন্ট রেকর্ড বা অর্ডার মুছতে নিজের রেস্টুরেন্টে সাইন ইন করুন।");
}

QList<QWidget *> OrdersScreen::_rowActions(const Json &row) {
  const qint64 id = orderId(row);
  const std::optional<QString> ref = orderOfflineRef(row);
  const QString keyId = ref ? *ref : QString::number(id);
  const QString base = QStringLiteral("/api/tenant/orders/") + QString::number(id);
  const auto payLock = _writeLock(QStringLiteral("POST"), base + QStringLiteral("/pay"));
  const auto deleteLock = _writeLock(QStringLiteral("DELETE"), base);
  const auto editLock = _writeLock(QStringLiteral("PUT"), base + QStringLiteral("/items"));
  const bool cancelled = orderStatus(row) == QLatin1String("cancelled");
  const bool queued = ref.has_value();
  QPointer<OrdersScreen> self(this);
  auto run = [self, row](QCoro::Task<> (OrdersScreen::*action)(Json), const char *tag) {
    return [self, row, action, tag] {
      if (self) self->_startAction((self.data()->*action)(row), tag);
    };
  };

  QList<QWidget *> actions;
  actions << rowActionButton(ordersIcon(OrdersIcon::eye, ColorRole::onSurface),
                             QStringLiteral("order-view-") + keyId, actionText(_state, "View", "দেখুন"),
                             run(&OrdersScreen::_open, "Order open"));
  actions << rowActionButton(ordersIcon(OrdersIcon::longReceipt, ColorRole::onSurface),
                             QStringLiteral("order-preview-") + keyId,
                             actionText(_state, "Preview", "প্রিভিউ"), run(&OrdersScreen::_preview, "Order preview"));
  actions << rowActionButton(ordersIcon(OrdersIcon::printer, ColorRole::onSurface),
                             QStringLiteral("order-print-") + keyId, actionText(_state, "Print", "প্রিন্ট"),
                             run(&OrdersScreen::_print, "Order print"));
  actions << rowActionButton(ordersIcon(OrdersIcon::label, ColorRole::onSurface),
                             QStringLiteral("order-labels-") + keyId, actionText(_state, "Labels", "লেবেল"),
                             run(&OrdersScreen::_labels, "Order labels"));

  if (_can("orders.edit") && detail::orderEditRoute()) {
    if (!cancelled && !queued)
      actions << rowActionButton(ordersIcon(OrdersIcon::pencil, ColorRole::onSurface),
                                 QStringLiteral("order-edit-") + keyId,
                                 editLock.value_or(actionText(_state, "Edit items", "আইটেম সম্পাদনা")),
                                 editLock ? std::function<void()>{}
                                          : run(&OrdersScreen::editOrderItems, "Order edit"));
    else
      actions << emptyPlace();
  }
  if (_can("orders.edit") || _can("orders.manage")) {
    if (orderPaymentStatus(row) != QLatin1String("paid") && !cancelled)
      actions << rowActionButton(ordersIcon(OrdersIcon::creditCard, toneColor(StatusTone::success)),
                                 QStringLiteral("order-pay-") + keyId,
                                 payLock.value_or(actionText(_state, "Pay", "পরিশোধ")),
                                 payLock ? std::function<void()>{} : run(&OrdersScreen::_pay, "Order pay"),
                                 toneColor(StatusTone::success));
    else
      actions << emptyPlace();
  }
  if (_can("orders.delete")) {
    if (!queued)
      actions << rowActionButton(ordersIcon(OrdersIcon::bin, ColorRole::error),
                                 QStringLiteral("order-delete-") + keyId,
                                 deleteLock.value_or(actionText(_state, "Delete", "মুছুন")),
                                 deleteLock ? std::function<void()>{} : run(&OrdersScreen::_delete, "Order delete"),
                                 themeColor(ColorRole::error));
    else
      actions << emptyPlace();
  }
  return actions;
}

QCoro::Task<> OrdersScreen::_open(Json row) {
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  std::optional<Json> queued;
  if (orderOfflineRef(row)) queued = row;
  auto *page = new OrderDetailScreen(_state, orderId(row), queued);
  auto result = co_await navigator->push(page);
  Q_UNUSED(result);
}

QCoro::Task<Json> OrdersScreen::_loadPrintableOrder(Json row) {
  if (orderOfflineRef(row)) co_return row;
  AppState &state = _state;
  Json order = co_await state.orderDetails(orderId(row));
  const Json &items = jsonAt(order, "items");
  if (items.is_array() && !items.empty()) co_return order;
  throw ApiFailure(offlineItemsMessage(state), std::nullopt, true);
}

QCoro::Task<> OrdersScreen::_preview(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  std::exception_ptr error;
  try {
    Json order = co_await _loadPrintableOrder(row);
    if (self) showReceiptPreview(self, state, ReceiptData::fromOrder(order));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
}

QCoro::Task<> OrdersScreen::_print(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  std::exception_ptr error;
  try {
    Json order = co_await _loadPrintableOrder(row);
    if (self) {
      const PrintResult result = co_await printOrderReceipt(QPointer<QWidget>(self.data()), state, order);
      Q_UNUSED(result);
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
}

QCoro::Task<> OrdersScreen::_labels(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  std::exception_ptr error;
  try {
    Json order = co_await _loadPrintableOrder(row);
    if (self) {
      const PrintResult result = co_await printOrderLabels(state, ReceiptData::fromOrder(order));
      showSnackOn(messenger, printResultMessage(state, result, true));
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
}

QCoro::Task<> OrdersScreen::_pay(Json row) {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  const bool paid = co_await PayOrderSheet(this, row, orderOfflineId(row), state);
  std::optional<QCoro::Task<>> printing;
  if (paid && self) printing.emplace(self->autoPrintAfterPayment(row));
  if (paid && self && state.isOnline()) {
    try {
      co_await state.refreshAll();
    } catch (...) {
      // The state keeps the refresh's error for the error panel.
    }
  }
  if (self) self->_rebuild();
  if (printing) co_await std::move(*printing);
}

QCoro::Task<> OrdersScreen::autoPrintAfterPayment(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  const bool queued = orderOfflineRef(row).has_value();
  std::optional<Json> order;
  if (queued) order = queuedRowFor(state, row);
  const PrinterSettings settings = co_await loadPrinterSettings(state);
  if (!settings.autoPrint) co_return;
  std::exception_ptr error;
  try {
    if (!queued) {
      Json details = co_await state.orderDetails(orderId(row));
      order = details;
    }
    if (order && self) {
      if (orderIsPaidWithItems(*order)) {
        const PrintResult result =
            co_await printOrderReceipt(QPointer<QWidget>(self.data()), state, *order, true, settings);
        Q_UNUSED(result);
      } else if (orderPaymentStatus(*order) == QLatin1String("paid")) {
        showSnackOn(messenger, offlineItemsMessage(state, true));
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
}

QCoro::Task<> OrdersScreen::editOrderItems(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  if (!state.isOnline()) {
    showSnackOn(messenger,
                actionText(state,
                    "Editing an order re-prices it on the server, so it needs a connection. This one cannot be saved offline.",
                    "অর্ডার এডিট করলে সার্ভার নতুন করে বিল হিসাব করে, তাই ইন্টারনেট দরকার। এটি অফলাইনে সেভ করা যাবে না।"));
    co_return;
  }
  std::exception_ptr error;
  try {
    Json order = co_await state.orderDetails(orderId(row));
    const OrderEditRoute &route = detail::orderEditRoute();
    QPointer<Navigator> navigator = self ? Navigator::of(self) : nullptr;
    if (!self || !route || !navigator) co_return;
    QWidget *page = route(state, order);
    if (!page) co_return;
    const Navigator::Result result = co_await navigator->push(page);
    if (result && result->toBool()) co_await state.refreshAll();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
}

QCoro::Task<> OrdersScreen::_delete(Json row) {
  Messenger messenger = messengerOf(this);
  AppState &state = _state;
  const qint64 id = orderId(row);
  const QString number = orderNumberText(row);
  ConfirmDialog::Action action = [&state, id, number, messenger] {
    return deleteOrderNow(state, id, number, messenger);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, actionText(state, "Are you sure?", "আপনি কি নিশ্চিত?"),
      state.bilingual(QStringLiteral("Delete order #") + number + QStringLiteral("? This cannot be undone."),
                      QStringLiteral("অর্ডার #") + number + QStringLiteral(" মুছবেন? এটি ফেরানো যাবে না।")),
      actionText(state, "Delete", "মুছুন"), action);
  Q_UNUSED(confirmed);
}

QCoro::Task<> OrdersScreen::_export() {
  if (_exporting) co_return;
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  const Json shown = rows();
  _exporting = true;
  _rebuild();
  // One turn of the event loop, so the disabled button is drawn before the file is written.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  std::exception_ptr error;
  try {
    const QString text = ordersCsv(state, shown, filterSummary(state, _filters),
                                   dateFilterLabel(state, _filters.date, _filters.range));
    const QString fileName =
        QStringLiteral("orders_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral(".csv");
    const QString path = co_await saveExport(fileName, text);
    if (!path.isEmpty())
      showSnackOn(messenger, state.bilingual(QStringLiteral("Saved to ") + path,
                                             path + QStringLiteral("-এ সংরক্ষণ হয়েছে")));
    else
      showSnackOn(messenger, state.bilingual(QStringLiteral("Exported ") + fileName,
                                             fileName + QStringLiteral(" এক্সপোর্ট হয়েছে")));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSnackOn(messenger, failureText(error));
  if (self) {
    self->_exporting = false;
    self->_rebuild();
  }
}

} // namespace kordal
