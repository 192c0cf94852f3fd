/*
 * Shows one purchase order and records payments against it. The page first reads the order by id;
 * only if that succeeds does it make five soft reads for lines, suppliers, stock items, payment
 * methods and payments, then lays them out in panels with header actions to edit or pay. Recording
 * a payment opens a FormSheet around a PaymentBody. A shared PaymentValues block links the body,
 * its dropdown and the submit callback, so the chosen method, date and last error outlive the body
 * widget. submitPayment checks the amount against the due in whole paisa and then POSTs it. A
 * successful payment or edit reloads the page, and a generation counter lets only the newest load
 * apply its results.
 */
#include "features/inventory/purchase_order_detail.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "core/typed_number.h"
#include "data/api_client.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/purchase_order_texts.h"
#include "features/inventory/purchasing_list_kit.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_divider.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_input_rules.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kordal {

namespace {

// For id 42 this gives "/api/tenant/purchase-orders/42". The same path is used for the page read,
// paired with the cache key "purchase-order-42".
QString orderPath(qint64 id) {
  return QStringLiteral("/api/tenant/purchase-orders/") + QString::number(id);
}

// For id 42 this gives ".../purchase-orders/42/record-payment". The same string is both the POST
// target and the write-guard path, so the refusal check and the request always agree.
QString payPath(qint64 id) { return orderPath(id) + QStringLiteral("/record-payment"); }

// The ink of a text: a theme role, or the success green.
struct Ink {
  // Both constructors are implicit, so callers pass a ColorRole or a StatusTone directly where an
  // Ink is expected.
  Ink(ColorRole role) : role(role) {}
  Ink(StatusTone tone) : tone(tone) {}
  // A set tone takes priority; the role applies only when no tone was given.
  void apply(QWidget *widget) const {
    if (tone)
      setInk(widget, *tone);
    else
      setInk(widget, role);
  }
  ColorRole role = ColorRole::onSurface;
  std::optional<StatusTone> tone;
};

// Builds a body-role label with an explicit point size and weight. A non-empty key becomes the
// object name so the label can be found by name later.
KitLabel *textLine(const QString &text, int size, int weight, Ink ink, const QString &key = {}) {
  auto *label = new KitLabel(text, TextRole::body);
  setKitFont(label, size, weight);
  ink.apply(label);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

// A label filling the width, then the value bold and right-aligned on one line.
QWidget *infoRow(const QString &label, const QString &value, Ink ink, const QString &key = {}) {
  // The label and the value each get stretch 1, so they split the row width evenly whatever their
  // text length.
  auto *row = new QWidget;
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(textLine(label, 13, 400, ColorRole::secondaryText), 1);
  auto *shown = new ElidedLabel(value);
  setKitFont(shown, 13, 700);
  ink.apply(shown);
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!key.isEmpty()) shown->setObjectName(key);
  line->addWidget(shown, 1);
  return row;
}

// QHash::value returns a default Lookup for an unknown id, whose name is empty. So an unknown or
// unnamed method 7 shows as "#7".
QString methodName(const QHash<qint64, Lookup> &methods, qint64 id) {
  const Lookup method = methods.value(id);
  return method.name.isEmpty() ? u'#' + QString::number(id) : method.name;
}

} // namespace

// Works in paisa, hundredths as the division by 100 shows, to avoid floating-point subtraction
// error. A total of 1500.50 with 1000.25 paid gives 150050 − 100025 = 50025, so 500.25 is due. An
// overpaid or fully paid order gives 0, never a negative due.
double purchaseOrderDue(const PurchaseOrder &order) {
  const long long due = paisaOf(order.total) - paisaOf(order.paidAmount);
  return due > 0 ? static_cast<double>(due) / 100 : 0;
}

// Blank text reads as 0, and text readTypedNumber cannot read becomes NaN. That lets callers tell
// an empty field from an unreadable one: the submit rejects both, but only NaN also hides the
// over-due warning.
double parsePaymentAmount(const QString &text) {
  if (typedNumberBlank(text)) return 0;
  return readTypedNumber(text, kTypedMoney).value_or(std::numeric_limits<double>::quiet_NaN());
}

// Blank reference and notes, after trimming, are sent as JSON null rather than empty strings. A
// missing method is also null. An empty date falls back to today from isoDate().
Json recordPaymentBody(const QString &notes, const QString &paymentDate,
                       std::optional<qint64> paymentMethodId, const QString &reference,
                       double amount) {
  const auto orNull = [](const QString &text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
  };
  Json body = Json::object();
  body["amount"] = amount;
  body["paymentMethodId"] = paymentMethodId ? Json(*paymentMethodId) : Json();
  body["paymentDate"] = (paymentDate.isEmpty() ? isoDate() : paymentDate).toStdString();
  body["reference"] = orNull(reference);
  body["notes"] = orNull(notes);
  return body;
}

// --- The payment sheet -------------------------------------------------------

namespace {

// What the opener holds while the sheet is open.
struct PaymentValues {
  // The order being paid, which the submit uses to build the record-payment path.
  qint64 orderId = 0;
  // Fixed when the sheet opens and never recomputed, so a payment recorded elsewhere meanwhile
  // does not change it.
  double due = 0;
  // Written by the method dropdown's callback. It starts as the order's own payment method.
  std::optional<qint64> method;
  // Stored as an ISO string. It starts as today and is replaced by the day picker.
  QString date;
  // The last refusal text. It stays set until another refusal replaces it, and showError reflects
  // it.
  std::optional<QString> error;
};

// True only when amount and due are both positive and the amount's paisa exceed the due's. With
// 500.25 due, 500.26 is over (50026 > 50025) and 500.25 is not. A NaN amount or a zero due always
// gives false.
bool overDue(double amount, double due) {
  return std::isfinite(amount) && amount > 0 && due > 0 && paisaOf(amount) > paisaOf(due);
}

class PaymentBody : public QWidget {
public:
  PaymentBody(AppState &state, const PurchaseOrder &order, std::shared_ptr<PaymentValues> values)
      : _state(state), _values(std::move(values)) {
    // The order is not read here; everything the body needs arrives through the shared values.
    Q_UNUSED(order);
    setObjectName(QStringLiteral("payment-body"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::md);
    const double due = _values->due;
    // Starts filled with the full due, or empty when nothing is due.
    amount = new QLineEdit(due > 0 ? formatFieldNumber(due) : QString());
    amount->setObjectName(QStringLiteral("payment-amount"));
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount->setValidator(new InputRulesValidator(decimalInputRules(), amount));
    auto *input = new QWidget;
    auto *line = new QHBoxLayout(input);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::xs);
    line->addWidget(new KitLabel(QStringLiteral("৳ "), TextRole::body));
    line->addWidget(amount, 1);
    // Guards the callbacks below, which can run after the body is deleted together with its sheet.
    QPointer<PaymentBody> self(this);
    // The full-due shortcut is offered only when something is owed. It resets the field to the due
    // captured at construction.
    if (due > 0) {
      auto *full = new QPushButton(state.bilingual(PurchaseOrderText::fullDue));
      full->setObjectName(QStringLiteral("payment-full-due"));
      setButtonKind(full, ButtonKind::text);
      connect(full, &QPushButton::clicked, this, [self, due] {
        if (self) self->amount->setText(formatFieldNumber(due));
      });
      line->addWidget(full);
    }
    column->addWidget(
        new FieldRow(state.bilingual(PurchaseOrderText::amount) + QStringLiteral(" (৳) *"), input));
    _warning = textLine(state.bilingual(PurchaseOrderText::overDue), 12, 400, ColorRole::warning,
                        QStringLiteral("payment-over-due"));
    column->addWidget(_warning);
    connect(amount, &QLineEdit::textChanged, this, [self] {
      if (self) self->_onAmount();
    });

    // The method dropdown and the date row share one box layout, whose direction resizeEvent
    // switches.
    _pickers = new QWidget;
    _pickersLayout = new QBoxLayout(QBoxLayout::TopToBottom, _pickers);
    _pickersLayout->setContentsMargins(0, 0, 0, 0);
    _pickersLayout->setSpacing(Spacing::md);
    _methodSlot = new QWidget;
    (new QVBoxLayout(_methodSlot))->setContentsMargins(0, 0, 0, 0);
    _pickersLayout->addWidget(_methodSlot, 1);
    _date = new PickerButton(
        kitIcon(KitIcon::dateRange, ColorRole::secondaryText), formatDocumentDate(_values->date),
        QStringLiteral("-"),
        [self] {
          if (self) fireAndForget(self->_pickDate(), QStringLiteral("Payment date"));
        },
        QStringLiteral("payment-date"));
    _pickersLayout->addWidget(new FieldRow(state.bilingual(PurchaseOrderText::paymentDate), _date),
                              1);
    column->addWidget(_pickers);
    // First build with only the "None" option, so the row has a dropdown before the methods
    // arrive. _loadMethods rebuilds it later.
    _fillMethods();

    reference = new QLineEdit;
    reference->setObjectName(QStringLiteral("payment-reference"));
    reference->setPlaceholderText(state.bilingual(PurchaseOrderText::referenceHint));
    column->addWidget(new FieldRow(state.bilingual(PurchaseOrderText::referenceLabel), reference));
    notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("payment-notes"));
    notes->setPlaceholderText(state.bilingual(PurchaseOrderText::optionalNote));
    // Room for about two text lines plus 16 px of frame and padding.
    notes->setMaximumHeight(notes->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(new FieldRow(state.bilingual(PurchaseOrderText::notes), notes));
    _errorLabel = textLine(QString(), 13, 400, ColorRole::error, QStringLiteral("payment-error"));
    column->addWidget(_errorLabel);
    // Sets the warning's visibility for the prefilled amount, and the error label for any stored
    // error, before the first paint.
    _onAmount();
    showError();
    // Runs in the background. The constructor returns before the methods are loaded.
    fireAndForget(_loadMethods(), QStringLiteral("Payment methods"));
  }

  // Called by submitPayment after each refusal. The label is hidden when no error is stored.
  void showError() {
    _errorLabel->setText(_values->error.value_or(QString()));
    _errorLabel->setVisible(_values->error.has_value());
  }

  QLineEdit *amount = nullptr;
  QLineEdit *reference = nullptr;
  QPlainTextEdit *notes = nullptr;

protected:
  // A width of 420 px or more puts method and date side by side; 400 px stacks them.
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    _pickersLayout->setDirection(event->size().width() >= 420 ? QBoxLayout::LeftToRight
                                                              : QBoxLayout::TopToBottom);
  }

private:
  // Re-run on every text change, so the warning follows the typed amount live.
  void _onAmount() {
    _warning->setVisible(overDue(parsePaymentAmount(amount->text()), _values->due));
  }

  // Rebuilds the dropdown from scratch: "None" first, then each method by name or "#id". The shown
  // choice is the stored method if it is among the rows, and "None" otherwise.
  void _fillMethods() {
    QList<FormSelectOption> options{
        {_state.bilingual(PurchaseOrderText::none), QStringLiteral("none")}};
    QString shown = QStringLiteral("none");
    for (const Lookup &method : _methodRows) {
      const QString id = QString::number(method.id);
      options << FormSelectOption{method.name.isEmpty() ? u'#' + id : method.name, id};
      if (_values->method && *_values->method == method.id) shown = id;
    }
    // The previous dropdown is deleted before the new one is added, so repeated fills never stack
    // dropdowns in the slot.
    for (QWidget *old : _methodSlot->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      delete old;
    std::shared_ptr<PaymentValues> values = _values;
    // The callback captures the shared values, not this, so a choice is kept even after the body
    // is gone. "none" fails toLongLong and clears the method.
    auto *select = new InventoryDropdown(
        QStringLiteral("payment-method"), _state.bilingual(PurchaseOrderText::paymentMethod), shown,
        options, [values](const QString &value) {
          bool ok = false;
          const qint64 id = value.toLongLong(&ok);
          values->method = ok ? std::optional<qint64>(id) : std::nullopt;
        });
    _methodSlot->layout()->addWidget(select);
  }

  // The read is soft, so a failure leaves an empty list and only the "None" choice. The self check
  // comes after the await because the body may have closed meanwhile.
  QCoro::Task<> _loadMethods() {
    QPointer<PaymentBody> self(this);
    const Json rows =
        co_await purchasingRows(_state, QStringLiteral("/api/tenant/payment-methods"), true);
    if (!self) co_return;
    _methodRows.clear();
    for (const Json &row : rows) _methodRows.push_back(Lookup::fromJson(row));
    _fillMethods();
  }

  // Starts from the stored date, or today if that cannot be parsed. For a start in year Y, the
  // picker allows January 1 of Y−3 through December 31 of Y+1. The chosen day is stored at
  // midnight.
  QCoro::Task<> _pickDate() {
    QPointer<PaymentBody> self(this);
    QDate initial = Clock::now().date();
    if (const auto parsed = parseIsoDateTime(_values->date)) initial = parsed->date();
    const std::optional<QDate> picked = co_await showDayPicker(
        this, QDate(initial.year() - 3, 1, 1), initial, QDate(initial.year() + 1, 12, 31));
    if (!self || !picked) co_return;
    _values->date = isoDate(QDateTime(*picked, QTime(0, 0)));
    _date->setValue(formatDocumentDate(_values->date));
  }

  AppState &_state;
  std::shared_ptr<PaymentValues> _values;
  std::vector<Lookup> _methodRows;
  KitLabel *_warning = nullptr;
  KitLabel *_errorLabel = nullptr;
  QWidget *_pickers = nullptr;
  QBoxLayout *_pickersLayout = nullptr;
  QWidget *_methodSlot = nullptr;
  PickerButton *_date = nullptr;
};

// Returns false with the error stored and shown, or true only after the POST succeeds. Every read
// from the body happens before the await; after it, only the guarded refuse touches the body.
QCoro::Task<bool> submitPayment(AppState &state, std::shared_ptr<PaymentValues> values,
                                QPointer<PaymentBody> body, OperationKey key) {
  if (!body) co_return false;
  const double amount = parsePaymentAmount(body->amount->text());
  const auto refuse = [&](const QString &text) {
    values->error = text;
    if (body) body->showError();
  };
  // Catches both a blank field (0) and unreadable text (NaN) before any request is sent.
  if (!std::isfinite(amount) || amount <= 0) {
    refuse(state.bilingual(PurchaseOrderText::enterAmount));
    co_return false;
  }
  if (overDue(amount, values->due)) {
    refuse(state.bilingual(PurchaseOrderText::overDue));
    co_return false;
  }
  const Json payload = recordPaymentBody(body->notes->toPlainText(), values->date, values->method,
                                         body->reference->text(), amount);
  try {
    // Any exception from the mutation is turned into its display text and shown as the sheet's
    // error.
    co_await state.sendMutation(payPath(values->orderId), payload, QStringLiteral("POST"), key);
  } catch (...) {
    refuse(errorText(std::current_exception()));
    co_return false;
  }
  co_return true;
}

} // namespace

// Prefills the shared values: due from the order's total and paid amount, the order's own method,
// and today's date. Returns whatever showFormSheet yields, which a caller treats as paid or not.
QCoro::Task<bool> RecordPaymentSheet::open(QWidget *context, PurchaseOrder order, AppState &state,
                                           std::function<void()> onLateSuccess) {
  auto values = std::make_shared<PaymentValues>();
  values->orderId = order.id;
  values->due = purchaseOrderDue(order);
  values->method = order.paymentMethodId;
  values->date = isoDate();
  auto *body = new PaymentBody(state, order, values);
  QPointer<PaymentBody> bodyPointer(body);
  FormSheet::Params params;
  params.appState = &state;
  params.title =
      state.bilingual(PurchaseOrderText::recordPayment) + QStringLiteral(" — ") + order.orderNumber;
  params.subtitle = state.bilingual(PurchaseOrderText::remainingDue) + QStringLiteral(": ") +
                    formatMoney(values->due) + QStringLiteral(" · ") +
                    state.bilingual(PurchaseOrderText::total) + QStringLiteral(": ") +
                    formatMoney(order.total);
  params.body = body;
  AppState *statePtr = &state;
  // Captures a raw pointer to the state, so the state must outlive the sheet.
  params.onSubmit = [statePtr, values, bodyPointer](OperationKey key) {
    return submitPayment(*statePtr, values, bodyPointer, key);
  };
  params.submitLabel = state.bilingual(PurchaseOrderText::recordPayment);
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = payPath(order.id);
  // Checked with the same method and path the submit uses, and with the "purchase-orders.edit"
  // permission.
  params.lockedMessage = purchasingWriteBlock(state, params.guardMethod, params.guardPath,
                                              QStringLiteral("purchase-orders.edit"));
  auto *sheet = new FormSheet(std::move(params));
  sheet->setObjectName(QStringLiteral("record-payment-sheet"));
  sheet->setInitialFocus(body->amount);
  // The sheet is the connection's context, so the late-success callback is dropped when the sheet
  // is destroyed.
  if (onLateSuccess) QObject::connect(sheet, &FormSheet::lateSuccess, sheet, onLateSuccess);
  co_return co_await showFormSheet(context, sheet);
}

// --- The order page ------------------------------------------------------------

PurchaseOrderDetailScreen::PurchaseOrderDetailScreen(AppState &state, qint64 orderId,
                                                     QWidget *parent)
    : DetailPage(state, QStringLiteral("Purchase order page load"), FirstLoad::onShow, parent),
      _orderId(orderId) {
  setObjectName(QStringLiteral("po-detail-screen"));
  // Rebuilds on session changes but not on online changes.
  _watch({.online = false, .session = true}, [this] { _update(); });
  _update();
}

PurchaseOrderDetailScreen::~PurchaseOrderDetailScreen() = default;

// Each call bumps the generation so an older, slower load finishes without applying its results.
// If the order read fails, the five side reads are skipped. Those reads are soft and run one after
// another, each returning an empty list on failure.
QCoro::Task<> PurchaseOrderDetailScreen::_load() {
  QPointer<PurchaseOrderDetailScreen> self(this);
  AppState &state = _state;
  const qint64 id = _orderId;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json answer;
  try {
    answer = co_await state.cachedRead(QStringLiteral("purchase-order-") + QString::number(id),
                                       orderPath(id));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  Json reads[5];
  if (failure.isNull()) {
    const char *paths[] = {"/api/tenant/purchase-order-items", "/api/tenant/suppliers",
                           "/api/tenant/inventory-items", "/api/tenant/payment-methods",
                           "/api/tenant/purchase-order-payments"};
    for (int i = 0; i < 5; ++i) {
      if (!self) co_return;
      reads[i] = co_await purchasingRows(state, QString::fromLatin1(paths[i]), true);
    }
  }
  // Stops if the screen is gone or a newer load has started since this one.
  if (!self || generation != _loadGeneration) co_return;
  // Keeps any previously loaded order, so a failed reload shows the error over the old body.
  if (!failure.isNull()) {
    _error = failure;
    _loading = false;
    _update();
    co_return;
  }
  // Accepts either an object wrapped in "data" or the bare order object.
  const Json data = jsonAt(jsonMap(answer), "data");
  _order = PurchaseOrder::fromJson(data.is_object() ? data : jsonMap(answer));
  _items.clear();
  // The list endpoint is not filtered by order, so only lines whose purchaseOrderId matches this
  // page are kept. The same is done for payments below.
  for (const Json &row : reads[0]) {
    PurchaseOrderItem item = PurchaseOrderItem::fromJson(row);
    if (item.purchaseOrderId == id) _items.push_back(item);
  }
  const auto mapOf = [](const Json &rows) {
    QHash<qint64, Lookup> map;
    for (const Json &row : rows) {
      Lookup lookup = Lookup::fromJson(row);
      map.insert(lookup.id, lookup);
    }
    return map;
  };
  _suppliers = mapOf(reads[1]);
  _stockItems = mapOf(reads[2]);
  _methods = mapOf(reads[3]);
  _payments.clear();
  for (const Json &row : reads[4]) {
    PurchaseOrderPayment payment = PurchaseOrderPayment::fromJson(row);
    if (payment.purchaseOrderId == id) _payments.push_back(payment);
  }
  // Newest first by comparing the date strings. The sort is stable, so payments on the same date
  // keep the server's order.
  std::stable_sort(_payments.begin(), _payments.end(),
                   [](const PurchaseOrderPayment &a, const PurchaseOrderPayment &b) {
                     return a.paymentDate > b.paymentDate;
                   });
  _error.reset();
  _loading = false;
  _update();
}

QCoro::Task<> PurchaseOrderDetailScreen::_edit() {
  QPointer<PurchaseOrderDetailScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  // Waits until the form screen is popped, then reloads whether or not anything was saved.
  co_await navigator->push(new PurchaseOrderFormScreen(_state, _orderId));
  if (self) co_await self->_load();
}

QCoro::Task<> PurchaseOrderDetailScreen::_pay() {
  if (!_order) co_return;
  QPointer<PurchaseOrderDetailScreen> self(this);
  // Reloads if the payment finishes only after the sheet has already closed.
  std::function<void()> onLateSuccess =
      pageTask(this, &PurchaseOrderDetailScreen::_load, QStringLiteral("Purchase order page load"));
  const bool paid =
      co_await RecordPaymentSheet::open(this, *_order, _state, std::move(onLateSuccess));
  if (paid && self) co_await self->_load();
}

// Three states: an order with any error above its body; loading with no order, shown as two
// skeleton bars of 120 and 260 px; or no order, showing the error or a not-found text.
void PurchaseOrderDetailScreen::_update() {
  _frame->setHeader(_buildHeader());
  if (_order) {
    _frame->setError(_error);
    _frame->setBody(_buildBody());
  } else if (_loading) {
    _frame->setError(std::nullopt);
    auto *bars = new QWidget;
    auto *column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    for (int height : {120, 260}) {
      column->addWidget(new Skeleton(std::nullopt, height));
    }
    _frame->setBody(bars);
  } else {
    _frame->setError(_error.value_or(_state.bilingual(PurchaseOrderText::notFound)));
    _frame->setBody(nullptr);
  }
}

QWidget *PurchaseOrderDetailScreen::_buildHeader() {
  PageHeader::Fields fields;
  const bool numbered = _order && !_order->orderNumber.isEmpty();
  fields.title = numbered ? _order->orderNumber : _state.bilingual(PurchaseOrderText::orders);
  if (_order) fields.subtitle = formatDocumentDate(_order->orderDate);
  // The back crumb and the back action are live only when the page sits on a navigator.
  const bool canPop = _onNavigator();
  std::function<void()> back = canPop ? _popAction() : std::function<void()>{};
  fields.crumbs << Crumb{_state.bilingual(PurchaseOrderText::orders), back};
  fields.crumbs << Crumb{fields.title, {}};
  fields.icon = KitIcon::inventory;
  if (canPop) fields.onBack = back;
  if (_order && _can("purchase-orders.edit")) {
    // Pay appears only with the edit permission and a positive due. When the write is blocked, the
    // button shows the refusal text and is disabled.
    if (purchaseOrderDue(*_order) > 0) {
      const auto refusal = purchasingWriteBlock(_state, QStringLiteral("POST"), payPath(_orderId));
      QPushButton *pay =
          headerButton(KitIcon::wallet, ColorRole::primary,
                       refusal.value_or(_state.bilingual(PurchaseOrderText::recordPayment)),
                       QStringLiteral("po-detail-pay"), ButtonKind::outlined,
                       pageTask(this, &PurchaseOrderDetailScreen::_pay,
                                QStringLiteral("Purchase order payment")));
      pay->setEnabled(!refusal);
      fields.actions << pay;
    }
    fields.actions << headerButton(
        KitIcon::pencil, ColorRole::onPrimary, _state.bilingual(PurchaseOrderText::edit),
        QStringLiteral("po-detail-edit"), ButtonKind::primary,
        pageTask(this, &PurchaseOrderDetailScreen::_edit, QStringLiteral("Purchase order edit")));
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("po-detail-header"));
  return header;
}

QWidget *PurchaseOrderDetailScreen::_buildBody() {
  const PurchaseOrder &order = *_order;
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(Spacing::sm);
  const OrderLabel status = purchaseOrderStatusLabel(order.status);
  auto *statusBadge = new StatusBadge(_state.bilingual(status.en, status.bn),
                                      purchasingTone(status.tone), BadgeSize::md, true);
  statusBadge->setObjectName(QStringLiteral("po-detail-status"));
  badges->addWidget(statusBadge);
  const OrderLabel payment = purchasePaymentStatusLabel(order.paymentStatus);
  auto *paymentBadge = new StatusBadge(_state.bilingual(payment.en, payment.bn),
                                       purchasingTone(payment.tone), BadgeSize::md, true);
  paymentBadge->setObjectName(QStringLiteral("po-detail-payment-status"));
  badges->addWidget(paymentBadge);
  badges->addStretch(1);
  column->addLayout(badges);
  // At medium width and above, the supplier and summary panels sit side by side; otherwise they
  // stack.
  auto *pair = new QBoxLayout(isAtLeast(this, WindowSize::medium) ? QBoxLayout::LeftToRight
                                                                  : QBoxLayout::TopToBottom);
  pair->setSpacing(Spacing::lg);
  pair->addWidget(_supplierPanel(), 1);
  pair->addWidget(_summaryPanel(), 1);
  column->addLayout(pair);
  column->addWidget(_historyPanel());
  column->addWidget(_linesPanel());
  if (order.notes && !order.notes->trimmed().isEmpty()) {
    auto *notes = textLine(*order.notes, 13, 400, ColorRole::secondaryText,
                           QStringLiteral("po-detail-notes"));
    column->addWidget(new detail::Panel(_state.bilingual(PurchaseOrderText::notes), notes));
  }
  column->addStretch(1);
  return body;
}

QWidget *PurchaseOrderDetailScreen::_supplierPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  const std::optional<qint64> id = _order->supplierId;
  // A missing supplier id, or one not in the loaded suppliers, shows "-" and no contact rows.
  const bool found = id && _suppliers.contains(*id);
  const Lookup supplier = found ? _suppliers.value(*id) : Lookup{};
  column->addWidget(infoRow(_state.bilingual(PurchaseOrderText::supplier),
                            found ? supplier.name : QStringLiteral("-"), ColorRole::onSurface,
                            QStringLiteral("po-detail-supplier")));
  if (found) {
    const std::pair<BilingualText, std::optional<QString>> rows[] = {
        {PurchaseOrderText::contactPerson, supplier.contactPerson},
        {PurchaseOrderText::phone, supplier.phone},
        {PurchaseOrderText::email, supplier.email}};
    // Only contact fields that are present and non-empty get a row.
    for (const auto &[label, value] : rows)
      if (value && !value->isEmpty())
        column->addWidget(infoRow(_state.bilingual(label), *value, ColorRole::onSurface));
  }
  column->addStretch(1);
  auto *panel =
      new detail::Panel(_state.bilingual(PurchaseOrderText::supplierInformation), content);
  panel->setObjectName(QStringLiteral("po-detail-supplier-panel"));
  return panel;
}

QWidget *PurchaseOrderDetailScreen::_summaryPanel() {
  const PurchaseOrder &order = *_order;
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  column->addWidget(infoRow(_state.bilingual(PurchaseOrderText::total), formatMoney(order.total),
                            ColorRole::onSurface, QStringLiteral("po-detail-total")));
  column->addWidget(infoRow(_state.bilingual(PurchaseOrderText::paid),
                            formatMoney(order.paidAmount), StatusTone::success,
                            QStringLiteral("po-detail-paid")));
  // The due is recomputed from the total and paid amount rather than read from a stored field.
  column->addWidget(infoRow(_state.bilingual(PurchaseOrderText::due),
                            formatMoney(purchaseOrderDue(order)), ColorRole::error,
                            QStringLiteral("po-due")));
  // The method row appears only when the order's method id was found among the loaded methods.
  if (order.paymentMethodId && _methods.contains(*order.paymentMethodId))
    column->addWidget(infoRow(_state.bilingual(PurchaseOrderText::paymentMethod),
                              methodName(_methods, *order.paymentMethodId), ColorRole::onSurface,
                              QStringLiteral("po-detail-method")));
  column->addStretch(1);
  auto *panel = new detail::Panel(_state.bilingual(PurchaseOrderText::paymentSummary), content);
  panel->setObjectName(QStringLiteral("po-detail-summary-panel"));
  return panel;
}

QWidget *PurchaseOrderDetailScreen::_historyPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  if (_payments.empty())
    column->addWidget(textLine(_state.bilingual(PurchaseOrderText::noPayments), 13, 400,
                               ColorRole::secondaryText, QStringLiteral("po-no-payments")));
  int index = 0;
  for (const PurchaseOrderPayment &payment : _payments) {
    auto *row = new QWidget;
    // Rows are named by position, starting at "po-payment-0", in the newest-first order.
    row->setObjectName(QStringLiteral("po-payment-") + QString::number(index++));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        textLine(formatDocumentDate(payment.paymentDate), 13, 700, ColorRole::onSurface));
    // An unknown or missing method shows the generic payment-method label. A non-empty reference
    // is appended after a dot.
    QString meta = payment.paymentMethodId && _methods.contains(*payment.paymentMethodId)
                       ? methodName(_methods, *payment.paymentMethodId)
                       : _state.bilingual(PurchaseOrderText::paymentMethod);
    if (payment.reference && !payment.reference->isEmpty())
      meta += QStringLiteral(" · ") + *payment.reference;
    texts->addWidget(textLine(meta, 12, 400, ColorRole::secondaryText));
    if (payment.notes && !payment.notes->isEmpty())
      texts->addWidget(textLine(*payment.notes, 12, 400, ColorRole::secondaryText));
    line->addLayout(texts, 1);
    line->addWidget(textLine(formatMoney(payment.amount), 14, 800, StatusTone::success), 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(row);
  }
  return new detail::Panel(_state.bilingual(PurchaseOrderText::paymentHistory), content);
}

QWidget *PurchaseOrderDetailScreen::_linesPanel() {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  // The first cell gets stretch 3 and is left-aligned; the others get stretch 1 and are
  // right-aligned. The same rule lays out the header row and every line.
  const auto addRow = [column](const QList<QWidget *> &cells, const QString &key = {}) {
    auto *row = new QWidget;
    if (!key.isEmpty()) row->setObjectName(key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < cells.size(); ++i) {
      if (auto *label = qobject_cast<QLabel *>(cells[i]))
        label->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      line->addWidget(cells[i], i == 0 ? 3 : 1);
    }
    column->addWidget(row);
  };
  QList<QWidget *> head;
  for (const BilingualText &text : {PurchaseOrderText::item, PurchaseOrderText::quantity,
                                    PurchaseOrderText::unitPrice, PurchaseOrderText::total})
    head << textLine(_state.bilingual(text).toUpper(), 11, 700, ColorRole::secondaryText);
  addRow(head);
  column->addWidget(new Divider(Qt::Horizontal));
  int index = 0;
  for (const PurchaseOrderItem &item : _items) {
    // An item missing from the stock list shows as "#id" and its quantity gets no unit.
    const bool known = _stockItems.contains(item.inventoryItemId);
    const Lookup stock = _stockItems.value(item.inventoryItemId);
    QString quantity = formatFieldNumber(item.quantity);
    if (known) quantity += u' ' + stock.unit;
    addRow({textLine(known ? stock.name : u'#' + QString::number(item.inventoryItemId), 13, 600,
                     ColorRole::onSurface),
            textLine(quantity, 13, 400, ColorRole::onSurface),
            textLine(formatMoney(item.unitPrice), 13, 400, ColorRole::onSurface),
            textLine(formatMoney(item.total), 13, 700, ColorRole::onSurface)},
           QStringLiteral("po-detail-line-") + QString::number(index++));
  }
  column->addWidget(new Divider(Qt::Horizontal));
  auto *total = new QHBoxLayout;
  total->addWidget(
      textLine(_state.bilingual(PurchaseOrderText::grandTotal), 14, 700, ColorRole::onSurface), 1);
  // The grand total is the order's stored total, not a sum of the lines shown above.
  total->addWidget(textLine(formatMoney(_order->total), 14, 700, ColorRole::primary,
                            QStringLiteral("po-detail-grand-total")));
  column->addLayout(total);
  return new detail::Panel(_state.bilingual(PurchaseOrderText::lineItems), content);
}

} // namespace kordal

#include "moc_purchase_order_detail.cpp"
