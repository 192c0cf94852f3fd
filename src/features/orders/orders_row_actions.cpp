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
#include "features/orders/orders_texts.h"
#include "features/printing/printing_label_print.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_settings.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "features/printing_ui/printing_ui_order_receipt.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_texts.h"

#include <QToolButton>

#include <memory>

namespace kordal {

namespace detail {
const OrderEditRoute &orderEditRoute();
} // namespace detail

namespace {

// As large as a row action button, so the actions of every row line up.
QWidget *emptyPlace() {
  // A throwaway row action button is built only to read its size hint; the unique_ptr deletes it
  // on return. Placeholders keep every row with the same number of action slots.
  auto *place = new QWidget;
  place->setObjectName(QStringLiteral("order-action-place"));
  const std::unique_ptr<QToolButton> button(
      rowActionButton(kitIcon(KitIcon::eye, ColorRole::onSurface), QString(), QString(), {}));
  place->setFixedSize(button->sizeHint());
  return place;
}

// An already finished task, used when the screen has gone before the work starts.
QCoro::Task<> nothingToDo() { co_return; }

// The answer is not used. If the mutation throws, the refresh is skipped and the error reaches the
// ScreenAction run in deleteOrderNow.
QCoro::Task<> sendDelete(AppState &state, qint64 id, OperationKey key) {
  const QString path = QStringLiteral("/api/tenant/orders/") + QString::number(id);
  Json answer = co_await state.sendMutation(path, std::nullopt, QStringLiteral("DELETE"), key);
  Q_UNUSED(answer);
  co_await state.refreshAll();
}

// Sends the delete and refreshes; the outcome goes to the screen's window. Failures never
// reach the dialog, which closes either way.
QCoro::Task<> deleteOrderNow(AppState &state, qint64 id, QString number, QPointer<QWidget> screen,
                             ScreenAction action) {
  ScreenActionSteps steps;
  steps.failureHead = state.bilingual(UiText::somethingWentWrong);
  // For example, order 42 gives the delete label followed by " · #42".
  steps.successText = state.bilingual(UiText::deleteText) + QStringLiteral(" · #") + number;
  AppState *s = &state;
  // The key comes from the action, so the mutation runs under the action's operation key.
  std::function<QCoro::Task<>()> work = [s, id, key = action.key()] {
    return sendDelete(*s, id, key);
  };
  const ScreenActionOutcome outcome =
      co_await action.run(screen, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

} // namespace

// Returns none when the demo allows the write; otherwise it returns the refusal text, which then
// stands in for the button's label.
std::optional<QString> OrdersScreen::_writeLock(const QString &method, const QString &path) const {
  if (_state.demoMayWrite(method, path)) return std::nullopt;
  return _state.bilingual(OrdersText::thePublicDemoCannotChange);
}

// Queued rows use their offline ref in object names, because their numeric id is not theirs to
// rely on. Each permission-gated slot gets either a button or an empty place, so columns line up
// across rows.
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
  // Builds a click handler that calls the member coroutine on the row. The screen is checked when
  // the click happens, not when the handler is built.
  auto run = [self, row](QCoro::Task<> (OrdersScreen::*action)(Json), const char *tag) {
    return [self, row, action, tag] {
      if (self) self->_startAction((self.data()->*action)(row), tag);
    };
  };

  QList<QWidget *> actions;
  actions << rowActionButton(
      kitIcon(KitIcon::eye, ColorRole::onSurface), QStringLiteral("order-view-") + keyId,
      _state.bilingual(OrdersText::view), run(&OrdersScreen::_open, "Order open"));
  actions << rowActionButton(
      kitIcon(KitIcon::receiptLong, ColorRole::onSurface), QStringLiteral("order-preview-") + keyId,
      _state.bilingual(OrdersText::preview), run(&OrdersScreen::_preview, "Order preview"));
  actions << rowActionButton(
      kitIcon(KitIcon::printer, ColorRole::onSurface), QStringLiteral("order-print-") + keyId,
      _state.bilingual(UiText::print), run(&OrdersScreen::_print, "Order print"));
  actions << rowActionButton(
      kitIcon(KitIcon::label, ColorRole::onSurface), QStringLiteral("order-labels-") + keyId,
      _state.bilingual(OrdersText::labels), run(&OrdersScreen::_labels, "Order labels"));

  // The edit slot exists only when the user may edit and an edit route is registered. Cancelled
  // and queued rows get a placeholder.
  if (canEditOrders(_state) && detail::orderEditRoute()) {
    if (!cancelled && !queued)
      actions << rowActionButton(
          kitIcon(KitIcon::pencil, ColorRole::onSurface), QStringLiteral("order-edit-") + keyId,
          editLock.value_or(_state.bilingual(OrdersText::editItems)),
          editLock ? std::function<void()>{} : run(&OrdersScreen::editOrderItems, "Order edit"));
    else
      actions << emptyPlace();
  }
  if (_can("orders.edit") || _can("orders.manage")) {
    // Pay is offered for any payment status other than "paid", unless the order is cancelled.
    if (orderPaymentStatus(row) != QLatin1String("paid") && !cancelled)
      actions << rowActionButton(
          ordersIcon(OrdersIcon::creditCard, toneColor(StatusTone::success)),
          QStringLiteral("order-pay-") + keyId, payLock.value_or(_state.bilingual(OrdersText::pay)),
          payLock ? std::function<void()>{} : run(&OrdersScreen::_pay, "Order pay"),
          toneColor(StatusTone::success));
    else
      actions << emptyPlace();
  }
  if (_can("orders.delete")) {
    // Queued rows get no delete button, only a placeholder.
    if (!queued)
      actions << rowActionButton(
          kitIcon(KitIcon::bin, ColorRole::error), QStringLiteral("order-delete-") + keyId,
          deleteLock.value_or(_state.bilingual(UiText::deleteText)),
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
  // A queued row is passed along itself. A server order passes none, and the detail page receives
  // only its id.
  if (orderOfflineRef(row)) queued = row;
  auto *page = new OrderDetailScreen(_state, orderId(row), queued);
  auto result = co_await navigator->push(page);
  Q_UNUSED(result);
}

// Queued rows print from the row itself. A server order is fetched; when its items are missing or
// empty, the throw carries the offline-items text to the action's failure display.
QCoro::Task<Json> OrdersScreen::_loadPrintableOrder(Json row) {
  if (orderOfflineRef(row)) co_return row;
  AppState &state = _state;
  Json order = co_await state.orderDetails(orderId(row));
  const Json &items = jsonAt(order, "items");
  if (items.is_array() && !items.empty()) co_return order;
  throw ApiFailure(offlineItemsMessage(state), std::nullopt, true);
}

// Row actions: the frame (once at a time, message area, failure text) is the kit's
// ScreenAction; the work is the member coroutine after it.
QCoro::Task<> OrdersScreen::_preview(Json row) {
  QPointer<OrdersScreen> self(this);
  // Named before the await: g++ 12 miscompiles an owning lambda inside a co_await.
  std::function<QCoro::Task<>()> work = [self, row] {
    return self ? self->_previewWork(row) : nothingToDo();
  };
  ScreenActionSteps steps;
  const ScreenActionOutcome outcome =
      co_await _previewAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

QCoro::Task<> OrdersScreen::_previewWork(Json row) {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  Json order = co_await _loadPrintableOrder(row);
  // The screen may close during the fetch, so it is checked before the preview opens.
  if (self) showReceiptPreview(self, state, ReceiptData::fromOrder(order));
}

QCoro::Task<> OrdersScreen::_print(Json row) {
  QPointer<OrdersScreen> self(this);
  // Named before the await: g++ 12 miscompiles an owning lambda inside a co_await.
  std::function<QCoro::Task<>()> work = [self, row] {
    return self ? self->_printWork(row) : nothingToDo();
  };
  ScreenActionSteps steps;
  const ScreenActionOutcome outcome =
      co_await _printAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

QCoro::Task<> OrdersScreen::_printWork(Json row) {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  Json order = co_await _loadPrintableOrder(row);
  if (self) {
    const PrintResult result =
        co_await printOrderReceipt(QPointer<QWidget>(self.data()), state, order);
    Q_UNUSED(result);
  }
}

QCoro::Task<> OrdersScreen::_labels(Json row) {
  QPointer<OrdersScreen> self(this);
  // Named before the await: g++ 12 miscompiles an owning lambda inside a co_await.
  std::function<QCoro::Task<>()> work = [self, row] {
    return self ? self->_labelsWork(row) : nothingToDo();
  };
  ScreenActionSteps steps;
  const ScreenActionOutcome outcome =
      co_await _labelsAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

QCoro::Task<> OrdersScreen::_labelsWork(Json row) {
  // The messenger is taken before any await, while the screen is certainly alive.
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  Json order = co_await _loadPrintableOrder(row);
  if (self) {
    const PrintResult result = co_await printOrderLabels(state, ReceiptData::fromOrder(order));
    // The label result always ends in a snack.
    showSnackOn(messenger, printResultMessage(state, result, true));
  }
}

QCoro::Task<> OrdersScreen::_pay(Json row) {
  QPointer<OrdersScreen> self(this);
  // Shared between the work lambda and this coroutine: the work puts the print task in the slot,
  // and this coroutine awaits it once run has finished.
  auto printing = std::make_shared<std::optional<QCoro::Task<>>>();
  ScreenActionSteps steps;
  steps.reload = [self] {
    if (self) self->_update();
  };
  // Named before the await: g++ 12 miscompiles an owning lambda inside a co_await.
  std::function<QCoro::Task<>()> work = [self, row, printing] {
    return self ? self->_payWork(row, printing) : nothingToDo();
  };
  const ScreenActionOutcome outcome =
      co_await _payAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
  // The receipt prints after the page shows the payment.
  if (*printing) co_await std::move(**printing);
}

QCoro::Task<> OrdersScreen::_payWork(Json row,
                                     std::shared_ptr<std::optional<QCoro::Task<>>> printing) {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  const bool paid = co_await PayOrderSheet(this, row, orderOfflineId(row), state);
  // The print task is only created here; it runs when _pay awaits it.
  if (paid && self) printing->emplace(self->autoPrintAfterPayment(row));
  // The refresh runs only online. Its failure is swallowed so that the payment still counts as
  // done.
  if (paid && self && state.isOnline()) {
    try {
      co_await state.refreshAll();
    } catch (...) {
      // The state keeps the refresh's error for the error panel.
    }
  }
}

QCoro::Task<> OrdersScreen::autoPrintAfterPayment(Json row) {
  Messenger messenger = messengerOf(this);
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  const bool queued = orderOfflineRef(row).has_value();
  std::optional<Json> order;
  // The queued row is looked up before the settings await, from the queue as it is after the
  // payment.
  if (queued) order = queuedRowFor(state, row);
  const PrinterSettings settings = co_await loadPrinterSettings(state);
  // With auto-print off, nothing is fetched or printed.
  if (!settings.autoPrint) co_return;
  std::exception_ptr error;
  try {
    if (!queued) {
      Json details = co_await state.orderDetails(orderId(row));
      order = details;
    }
    if (order && self) {
      // A paid order with items prints; a paid one without items shows the offline-items snack. A
      // part-paid order prints nothing.
      if (orderIsPaidWithItems(*order)) {
        const PrintResult result = co_await printOrderReceipt(QPointer<QWidget>(self.data()), state,
                                                              *order, true, settings);
        Q_UNUSED(result);
      } else if (orderPaymentStatus(*order) == QLatin1String("paid")) {
        showSnackOn(messenger, offlineItemsMessage(state, true));
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  // Any failure, from the fetch or from printing, is shown as a snack instead of being thrown.
  if (error) showSnackOn(messenger, errorText(error));
}

QCoro::Task<> OrdersScreen::editOrderItems(Json row) {
  QPointer<OrdersScreen> self(this);
  ScreenActionSteps steps;
  // Offline, the edit action gets a guard text about re-pricing.
  if (!_state.isOnline()) steps.guard = _state.bilingual(OrdersText::editingAnOrderRePrices);
  std::function<QCoro::Task<>()> work = [self, row] {
    return self ? self->_editWork(row) : nothingToDo();
  };
  const ScreenActionOutcome outcome =
      co_await _editAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

QCoro::Task<> OrdersScreen::_editWork(Json row) {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  // Full details are fetched first, so the edit route gets the order's items and not only the list
  // row.
  Json order = co_await state.orderDetails(orderId(row));
  const OrderEditRoute &route = detail::orderEditRoute();
  QPointer<Navigator> navigator = self ? Navigator::of(self) : nullptr;
  if (!self || !route || !navigator) co_return;
  QWidget *page = route(state, order);
  if (!page) co_return;
  const Navigator::Result result = co_await navigator->push(page);
  // The list refreshes only when the edit page returns true.
  if (result && result->toBool()) co_await state.refreshAll();
}

QCoro::Task<> OrdersScreen::_delete(Json row) {
  AppState &state = _state;
  const qint64 id = orderId(row);
  const QString number = orderNumberText(row);
  QPointer<QWidget> screen(this);
  // The action is copied, so the confirm callback holds its own ScreenAction by value.
  ScreenAction deleting = _deleteAction;
  ConfirmDialog::Action action = [&state, id, number, screen, deleting] {
    return deleteOrderNow(state, id, number, screen, deleting);
  };
  // The dialog's result is not needed, because the confirmed action itself runs the delete.
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(OrdersText::areYouSure),
      state.bilingual(
          QStringLiteral("Delete order #") + number + QStringLiteral("? This cannot be undone."),
          QStringLiteral("অর্ডার #") + number + QStringLiteral(" মুছবেন? এটি ফেরানো যাবে না।")),
      state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
}

QCoro::Task<> OrdersScreen::_export() {
  QPointer<OrdersScreen> self(this);
  AppState &state = _state;
  // The rows and labels are captured now, so the file matches what was on screen when export was
  // pressed; the CSV text is built only when text is called.
  const Json shown = rows();
  const QString filters = filterSummary(state, _filters);
  const QString dates = dateFilterLabel(state, _filters.date, _filters.range);
  std::function<QString()> text = [&state, shown, filters, dates] {
    return ordersCsv(state, shown, filters, dates);
  };
  std::function<void(bool)> busyChanged = [self](bool busy) {
    if (self && self->_exportButton) self->_exportButton->setEnabled(!busy);
  };
  // The name is "orders_", today's local date as yyyy-MM-dd, then ".csv".
  const QString fileName = QStringLiteral("orders_") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(".csv");
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal
