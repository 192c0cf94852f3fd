/*
 * Records a full or part payment through a form sheet whose pieces share one PayDraft.
 * PayOrderSheet makes the draft from the order, places a PayBody in a FormSheet and binds submit
 * to submitOrderPayment. The body writes the typed amount, the chosen method and the note into the
 * draft. Submit reads the draft, checks it and calls the state's payment operation. On refusal it
 * stores an error in the draft and calls onChanged so the body redraws its error line. The body
 * builds its method chips from the payment methods after an asynchronous cached read; the draft is
 * shared-owned, so it outlives the body.
 */
#include "features/orders/orders_pay_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/typed_number.h"
#include "features/orders/model/orders_model.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_parts.h"
#include "features/orders/orders_texts.h"
#include "features/pos/pos_payment_methods.h"
#include "ui/ui_button_text.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

using detail::PayDraft;
using detail::plainText;

namespace {

// std::round moves halves away from zero, and the result keeps at most two decimals. For example,
// a due of 120.50 halves to 60.25 and stays 60.25.
double roundCentsAway(double value) { return std::round(value * 100) / 100; }

// The sheet's body: figures, amount, quick amounts, method chips, note, offline note, error.
class PayBody : public QWidget {
public:
  // Starting values come from the draft, so the amount box opens filled with the full due. The
  // three figures read _order, while the quick buttons use the due fixed in the draft.
  PayBody(AppState &state, Json order, std::shared_ptr<PayDraft> draft)
      : _state(state), _order(std::move(order)), _draft(std::move(draft)) {
    setObjectName(QStringLiteral("pay-body"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(16);
    auto figure = [&](const QString &label, double amount, std::optional<StatusTone> tone) {
      auto *box = new QVBoxLayout;
      box->setSpacing(2);
      box->addWidget(plainText(label, this, TextSize::bodySmall, 400, ColorRole::secondaryText));
      QLabel *value = plainText(formatMoney(amount), this, TextSize::bodyLarge, 800);
      if (tone) setInk(value, *tone);
      box->addWidget(value);
      figures->addLayout(box);
    };
    figure(state.bilingual(OrdersText::total), orderTotal(_order), std::nullopt);
    figure(state.bilingual(OrdersText::paid), orderPaidAmount(_order), StatusTone::success);
    figure(state.bilingual(OrdersText::due), orderDue(_order), StatusTone::warning);
    figures->addStretch(1);
    column->addLayout(figures);

    column->addWidget(plainText(state.bilingual(OrdersText::amount) + QStringLiteral(" (৳) *"),
                                this, TextSize::bodyMedium, 600));
    _amount = new QLineEdit(_draft->amountText, this);
    _amount->setObjectName(QStringLiteral("pay-amount"));
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The validator accepts only digits and dots; whether the text is a usable amount is decided
    // at submit.
    _amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _amount));
    // textEdited fires only on user typing, not on setText, so _setAmount does not loop back here.
    // Any new amount clears the shown error.
    connect(_amount, &QLineEdit::textEdited, this, [this](const QString &text) {
      _draft->amountText = text;
      _draft->error.reset();
      _refresh();
    });
    column->addWidget(_amount);

    auto *quick = new QHBoxLayout;
    auto *full = new QPushButton(state.bilingual(OrdersText::fullDue), this);
    full->setObjectName(QStringLiteral("pay-full-due"));
    auto *half = new QPushButton(QStringLiteral("50%"), this);
    half->setObjectName(QStringLiteral("pay-half-due"));
    const double due = _draft->due;
    // due is captured once; the buttons always offer the due as it was when the sheet opened.
    connect(full, &QPushButton::clicked, this,
            [this, due] { _setAmount(detail::twoDecimals(due)); });
    connect(half, &QPushButton::clicked, this,
            [this, due] { _setAmount(detail::twoDecimals(roundCentsAway(due / 2))); });
    quick->addWidget(full);
    quick->addWidget(half);
    quick->addStretch(1);
    column->addLayout(quick);

    // The box stays hidden until the methods arrive. If the load fails or yields no rows it stays
    // hidden, and the draft keeps the order's current method.
    _methodsBox = new QWidget(this);
    column->addWidget(_methodsBox);
    _methodsBox->hide();

    column->addWidget(
        plainText(state.bilingual(OrdersText::notes), this, TextSize::bodyMedium, 600));
    _note = new QPlainTextEdit(this);
    _note->setObjectName(QStringLiteral("pay-note"));
    _note->setPlaceholderText(state.bilingual(OrdersText::paymentNoteHint));
    _note->setMaximumHeight(_note->fontMetrics().lineSpacing() * 4 + 16);
    // The note is stored as typed; it is trimmed only when submitted.
    connect(_note, &QPlainTextEdit::textChanged, this,
            [this] { _draft->noteText = _note->toPlainText(); });
    column->addWidget(_note);

    // The offline note appears when the state is offline or when the order itself is a queued one.
    if (!state.isOnline() || _draft->offlineId) {
      auto *line = new QHBoxLayout;
      auto *icon = new QLabel(this);
      icon->setPixmap(kitIcon(KitIcon::wifiOff, toneColor(StatusTone::warning)).pixmap(18, 18));
      line->addWidget(icon);
      QLabel *text = plainText(state.bilingual(OrdersText::offlineThePaymentIsSaved), this,
                               TextSize::bodySmall, 500);
      text->setObjectName(QStringLiteral("pay-offline-note"));
      text->setWordWrap(true);
      setInk(text, StatusTone::warning);
      line->addWidget(text, 1);
      column->addLayout(line);
    }
    _error = plainText(QString(), this, TextSize::bodySmall, 500, ColorRole::error);
    _error->setObjectName(QStringLiteral("pay-error"));
    _error->setWordWrap(true);
    column->addWidget(_error);

    // submitOrderPayment may call onChanged after the body has gone. The QPointer check, together
    // with the destructor clearing onChanged, keeps such calls from reaching a deleted body.
    QPointer<PayBody> self(this);
    _draft->onChanged = [self] {
      if (self) self->_refresh();
    };
    _refresh();
    fireAndForget(loadMethods(self, &state), QStringLiteral("Pay methods"));
  }
  ~PayBody() override { _draft->onChanged = nullptr; }

private:
  // Takes a QPointer rather than this, because the sheet may close during the read. Any exception
  // leaves the sheet without chips.
  static QCoro::Task<> loadMethods(QPointer<PayBody> self, AppState *state) {
    Json rows = Json::array();
    try {
      rows = co_await loadPayableMethods(*state);
    } catch (...) {
      co_return; // no chips
    }
    if (!self) co_return;
    self->_methods = rows;
    self->_buildChips();
  }

  // setText does not emit textEdited, so the draft and the error are updated here by hand.
  void _setAmount(const QString &text) {
    _amount->setText(text);
    _draft->amountText = text;
    _draft->error.reset();
    _refresh();
  }

  // The old layout and direct children are deleted first, so a rebuild replaces the chips instead
  // of stacking them. _chips is cleared for the same reason, since its buttons are now gone.
  void _buildChips() {
    delete _methodsBox->layout();
    for (QWidget *child : _methodsBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      delete child;
    _chips.clear();
    if (_methods.empty()) {
      _methodsBox->hide();
      return;
    }
    auto *column = new QVBoxLayout(_methodsBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainText(_state.bilingual(OrdersText::paymentMethod), _methodsBox,
                                TextSize::bodyMedium, 600));
    auto *wrap = new QWidget(_methodsBox);
    wrap->setObjectName(QStringLiteral("pay-methods"));
    auto *flow = new FlowLayout(wrap, 8, 8);
    auto chip = [&](const QIcon &icon, const QString &label, const QString &key,
                    std::optional<qint64> value) {
      auto *button = new QPushButton(icon, buttonText(label), wrap);
      button->setObjectName(key);
      button->setCheckable(true);
      button->setMinimumHeight(44);
      button->setAccessibleName(label);
      connect(button, &QPushButton::clicked, this, [this, value] {
        _draft->paymentMethodId = value;
        _refresh();
      });
      _chips.append({button, value});
      flow->addWidget(button);
    };
    // The first chip carries no id; choosing it sends no payment method.
    chip(kitIcon(KitIcon::remove, ColorRole::onSurface), _state.bilingual(UiText::notAvailable),
         QStringLiteral("pay-method-none"), std::nullopt);
    for (const Json &row : _methods) {
      const Json &idValue = jsonAt(row, "id");
      // The id gives both the chip's object name ("pay-method-<id>") and the value it stores in
      // the draft.
      const qint64 n = jsonInt(idValue);
      chip(paymentMethodIcon(row), jsonText(jsonAt(row, "name")),
           QStringLiteral("pay-method-") + QString::number(n), jsonInt(idValue));
    }
    column->addWidget(wrap);
    _methodsBox->show();
    _refresh();
  }

  // A chip is checked exactly when its value equals the draft's method. A draft with no method
  // therefore checks the none chip.
  void _refresh() {
    for (const auto &[button, value] : std::as_const(_chips)) {
      const bool selected = _draft->paymentMethodId == value;
      button->setChecked(selected);
      setButtonKind(button, selected ? ButtonKind::primary : ButtonKind::outlined);
      repolish(button); // the kind is a style property: read it again
    }
    // The error line is hidden while the draft holds no error.
    _error->setText(_draft->error.value_or(QString()));
    _error->setVisible(_draft->error.has_value());
  }

  AppState &_state;
  Json _order;
  std::shared_ptr<PayDraft> _draft;
  QLineEdit *_amount = nullptr;
  QPlainTextEdit *_note = nullptr;
  QWidget *_methodsBox = nullptr;
  QLabel *_error = nullptr;
  Json _methods = Json::array();
  QList<QPair<QPushButton *, std::optional<qint64>>> _chips;
};

} // namespace

namespace detail {

// For example, 12.5 becomes "12.50".
QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// The amount is prefilled with the whole due, and the method is preselected from the order when it
// has one.
std::shared_ptr<PayDraft> newPayDraft(const Json &order, std::optional<QString> offlineId) {
  auto draft = std::make_shared<PayDraft>();
  draft->due = orderDue(order);
  draft->orderId = jsonInt(jsonAt(order, "id"));
  draft->amountText = twoDecimals(draft->due);
  draft->paymentMethodId = orderPaymentMethodId(order);
  draft->offlineId = std::move(offlineId);
  return draft;
}

} // namespace detail

// Only a null value gives none; any other value is turned into text by jsonText.
std::optional<QString> orderOfflineId(const Json &row) {
  const Json &id = jsonAt(row, "offline_id");
  if (id.is_null()) return std::nullopt;
  return jsonText(id);
}

// The flat keys are tried first, then the nested objects. Any value read as less than 1 gives
// none.
std::optional<qint64> orderPaymentMethodId(const Json &order) {
  Json value = jsonFirst(order, {"payment_method_id", "paymentMethodId"});
  if (value.is_null()) {
    value = jsonAt(jsonMapRef(jsonAt(order, "payment_method")), "id");
    if (value.is_null()) value = jsonAt(jsonMapRef(jsonAt(order, "paymentMethod")), "id");
  }
  const qint64 id = jsonInt(value);
  if (id < 1) return std::nullopt;
  return id;
}

// An answer that is an array is used as it is. Otherwise the map's "data" array is used, else its
// "rows" array.
Json payableMethodRows(const Json &answer) {
  Json list;
  if (answer.is_array()) {
    list = answer;
  } else {
    const Json &map = jsonMapRef(answer);
    if (jsonAt(map, "data").is_array())
      list = jsonAt(map, "data");
    else if (jsonAt(map, "rows").is_array())
      list = jsonAt(map, "rows");
  }
  Json rows = Json::array();
  for (const Json &entry : jsonListRef(list)) {
    Json row = jsonMap(entry);
    const Json &active = jsonAt(row, "isActive");
    // Only an explicit boolean false drops a row. A missing or non-boolean isActive, such as "no",
    // keeps it.
    if (active.is_boolean() && !active.get<bool>()) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

QCoro::Task<Json> loadPayableMethods(AppState &state) {
  const Json answer = co_await state.cachedRead(QStringLiteral("payment-methods"),
                                                QStringLiteral("/api/tenant/payment-methods"));
  Json rows = payableMethodRows(answer);
  co_return rows;
}

// The row's offline_id is matched to a queued mutation's id, and the queue's current row is
// returned. It can differ from the list row it was found from.
std::optional<Json> queuedRowFor(const AppState &state, const Json &row) {
  const std::optional<QString> id = orderOfflineId(row);
  if (!id) return std::nullopt;
  for (const QueuedOrder &order : state.queuedOrders())
    if (order.mutation.id == *id) return order.row;
  return std::nullopt;
}

namespace {
// Always returns false, so callers can co_return its result directly.
bool failWith(PayDraft &draft, const QString &text) {
  draft.error = text;
  if (draft.onChanged) draft.onChanged();
  return false;
}
} // namespace

QCoro::Task<bool> submitOrderPayment(AppState &state, std::shared_ptr<PayDraft> draft) {
  // Text that cannot be read as a positive amount becomes 0, which the next check refuses.
  const double amount = readTypedNumber(draft->amountText, kTypedPositiveMoney).value_or(0.0);
  if (!(amount > 0))
    co_return failWith(*draft, state.bilingual(OrdersText::enterAnAmountGreaterThan));
  // The comparison is in paisa, not doubles, so a typed 100.1 against a due of 100.10 counts as
  // equal and is allowed.
  if (paisaOf(amount) > paisaOf(draft->due))
    co_return failWith(*draft, state.bilingual(OrdersText::amountExceedsTheDue) +
                                   QStringLiteral(" (") + formatMoney(draft->due) + u')');
  const QString noteText = draft->noteText.trimmed();
  std::optional<QString> note;
  if (!noteText.isEmpty()) note = noteText;
  // A queued order is sent only by its offline id. A server order is sent by its numeric id, with
  // no offline id.
  std::optional<qint64> orderId;
  if (!draft->offlineId) orderId = draft->orderId;
  // No chosen method is sent as a null JSON value.
  const Json methodId = draft->paymentMethodId ? Json(*draft->paymentMethodId) : Json();
  std::exception_ptr error;
  bool recorded = false;
  try {
    recorded = co_await state.recordOrderPayment(orderId, draft->offlineId, amount, methodId, note);
  } catch (...) {
    error = std::current_exception();
  }
  // A thrown error shows its text. A plain false shows the state's last error, or an empty line
  // when there is none.
  if (error) co_return failWith(*draft, errorText(error));
  if (!recorded) co_return failWith(*draft, state.lastError().value_or(QString()));
  co_return true;
}

QCoro::Task<bool> PayOrderSheet(QWidget *context, Json order, std::optional<QString> offlineId,
                                AppState &state) {
  std::shared_ptr<PayDraft> draft = detail::newPayDraft(order, std::move(offlineId));
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(OrdersText::pay) + QStringLiteral(" — #") + orderNumberText(order);
  params.subtitle = state.bilingual(OrdersText::recordAFullOrPartial);
  params.submitLabel = state.bilingual(OrdersText::record);
  params.guardMethod = QStringLiteral("POST");
  // The guard path uses the draft's numeric id even for a queued order.
  params.guardPath = QStringLiteral("/api/tenant/orders/") + QString::number(draft->orderId) +
                     QStringLiteral("/pay");
  params.body = new PayBody(state, order, draft);
  AppState *s = &state;
  // The payment keeps its own key in the state.
  params.onSubmit = [s, draft](OperationKey) { return submitOrderPayment(*s, draft); };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setObjectName(QStringLiteral("pay-sheet"));
  // A save that ends after the sheet was dismissed still changed the order: reload.
  QObject::connect(sheet, &FormSheet::lateSuccess, sheet,
                   [s] { fireAndForget(s->refreshAll(), QStringLiteral("Pay late success")); });
  const bool saved = co_await showFormSheet(context, sheet);
  co_return saved;
}

} // namespace kordal
