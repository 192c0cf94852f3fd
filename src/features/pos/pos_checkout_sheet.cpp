/*
 * Builds the checkout sheet for a till sale: a FormSheet whose body lets the cashier pick a
 * payment method, enter cash tendered or a wallet or card reference, and choose whether the order
 * is paid and goes to the kitchen. The body writes every choice into a CheckoutDraft that it
 * shares with the sheet's submit handler. On Confirm, the draft and the method list become a
 * PosPaymentOutcome passed to the caller's onConfirm coroutine, and its bool result goes back to
 * the sheet. build sets the draft's starting values from the params before the body reads them,
 * and show builds the sheet and awaits it.
 */
#include "features/pos/pos_checkout_sheet.h"

#include "app_state/app_state.h"
#include "features/orders/model/orders_model.h"
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_payment_methods.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace kordal {

namespace {

// The sheet's working answers, written by the body's widgets and read by the submit handler. A
// paymentMethodId below 1 is left out of the outcome.
struct CheckoutDraft {
  qint64 paymentMethodId = 0;
  bool paid = true;
  bool sendToKitchen = true;
  bool payFirst = false;
  QString reference;
  // The tendered amount feeds only the change line; outcomeOf copies no amount into the outcome.
  double tendered = 0;
  bool tenderedRefused = false; // a typed amount the till cannot read whole
};

QLabel *plainLabel(const QString &text, QWidget *parent, double size = TextSize::bodyMedium,
                   int weight = 400) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setKitFont(label, size, weight);
  return label;
}

// A linear search by id. An id that matches no row gives an empty object, which outcomeOf reads as
// provider "other".
Json methodRow(const Json &methods, qint64 id) {
  for (const Json &row : methods)
    if (jsonInt(jsonAt(row, "id")) == id) return row;
  return Json::object();
}

PosPaymentOutcome outcomeOf(const CheckoutDraft &draft, const Json &methods) {
  const Json row = methodRow(methods, draft.paymentMethodId);
  PosPaymentOutcome outcome;
  // An id below 1 leaves the outcome's payment method unset. The reference is trimmed again here.
  if (draft.paymentMethodId >= 1) outcome.paymentMethodId = draft.paymentMethodId;
  outcome.paid = draft.paid;
  outcome.sendToKitchen = draft.sendToKitchen;
  outcome.reference = draft.reference.trimmed();
  outcome.provider = row.empty() ? QStringLiteral("other") : paymentMethodType(row);
  outcome.methodName = jsonTextOrNull(jsonAt(row, "name"));
  return outcome;
}

QCoro::Task<bool> confirmCheckout(std::shared_ptr<CheckoutDraft> draft, Json methods,
                                  std::function<QCoro::Task<bool>(PosPaymentOutcome)> onConfirm) {
  // Without a callback, or with a refused tendered text, this returns false without calling
  // onConfirm. The draft and methods are coroutine parameters, so the frame holds them across the
  // co_await after the sheet's lambda has returned.
  if (!onConfirm || draft->tenderedRefused) co_return false;
  const PosPaymentOutcome outcome = outcomeOf(*draft, methods);
  QCoro::Task<bool> task = onConfirm(outcome);
  const bool done = co_await std::move(task);
  co_return done;
}

// A switch row: title, subtitle and the switch itself (keyed).
struct SwitchRow {
  QWidget *row = nullptr;
  QCheckBox *box = nullptr;
  QLabel *subtitle = nullptr;
};

// The checkbox carries the key itself and the title as its accessible name, while the row and
// subtitle get the key with "-row" and "-subtitle". A given icon is drawn at 22 pixels,
// top-aligned beside the texts.
SwitchRow switchRow(QWidget *parent, const QString &key, const QString &title,
                    const QIcon &icon = {}) {
  SwitchRow made;
  made.row = new QWidget(parent);
  made.row->setObjectName(key + QStringLiteral("-row"));
  auto *line = new QHBoxLayout(made.row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  if (!icon.isNull()) {
    auto *mark = new QLabel(made.row);
    mark->setPixmap(icon.pixmap(22, 22));
    line->addWidget(mark, 0, Qt::AlignTop);
  }
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(plainLabel(title, made.row, TextSize::bodyMedium, 600));
  made.subtitle = plainLabel(QString(), made.row, TextSize::bodySmall);
  made.subtitle->setObjectName(key + QStringLiteral("-subtitle"));
  setInk(made.subtitle, ColorRole::secondaryText);
  texts->addWidget(made.subtitle);
  line->addLayout(texts, 1);
  made.box = new QCheckBox(made.row);
  made.box->setObjectName(key);
  made.box->setAccessibleName(title);
  line->addWidget(made.box, 0, Qt::AlignVCenter);
  return made;
}

class CheckoutBody : public QWidget {
public:
  CheckoutBody(AppState &state, PosTotals totals, Json methods,
               std::shared_ptr<CheckoutDraft> draft, QWidget *parent = nullptr)
      : QWidget(parent), _state(state), _totals(totals), _methods(std::move(methods)),
        _draft(std::move(draft)) {
    setObjectName(QStringLiteral("pos-checkout-body"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Methods.
    column->addWidget(
        plainLabel(state.bilingual(PosText::paymentMethod), this, TextSize::bodyMedium, 600));
    auto *tiles = new QWidget(this);
    tiles->setObjectName(QStringLiteral("pos-pay-methods"));
    auto *flow = new FlowLayout(tiles, 8, 8);
    // One checkable tile per method. Its click selects by id, and _select checks only the tile
    // with that id.
    for (const Json &row : _methods) {
      const qint64 id = jsonInt(jsonAt(row, "id"));
      auto *tile = new QToolButton(tiles);
      tile->setObjectName(QStringLiteral("pos-pay-method-") + QString::number(id));
      tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      tile->setIcon(paymentMethodIcon(row));
      tile->setIconSize(QSize(26, 26));
      tile->setText(buttonText(jsonText(jsonAt(row, "name"))));
      tile->setAccessibleName(jsonText(jsonAt(row, "name")));
      tile->setCheckable(true);
      tile->setFixedWidth(104);
      tile->setMinimumHeight(80);
      connect(tile, &QToolButton::clicked, this, [this, id] { _select(id); });
      flow->addWidget(tile);
      _tiles.append({id, tile});
    }
    column->addWidget(tiles);

    // The method's own block. Every block shares one place as tall as the tallest, so a
    // switch of method moves neither the questions below nor the sheet's Confirm.
    _methodBlock = new QStackedWidget(this);
    _methodBlock->setObjectName(QStringLiteral("pos-method-block"));

    // Cash.
    _cash = new QWidget(_methodBlock);
    _cash->setObjectName(QStringLiteral("pos-cash-block"));
    auto *cash = new QVBoxLayout(_cash);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->setSpacing(Spacing::sm);
    cash->addWidget(
        plainLabel(state.bilingual(PosText::amountTendered), _cash, TextSize::bodyMedium, 600));
    // The placeholder and the exact chip use the total rounded up to a whole amount; a total of
    // 412.50 gives 413.
    const double rounded = std::ceil(_totals.total);
    _tendered = new QLineEdit(_cash);
    _tendered->setObjectName(QStringLiteral("pos-tendered"));
    _tendered->setValidator(new PosInputRulesValidator(posAmountFormatters(), _tendered));
    _tendered->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _tendered->setPlaceholderText(QString::number(rounded, 'f', 0));
    // Read whole: "1,500" is ৳1,500 and "1,50" is refused, never read as ৳1.
    connect(_tendered, &QLineEdit::textChanged, this, [this](const QString &text) {
      // An unreadable text counts as 0 tendered. The refused flag turns the change line into a
      // warning and makes confirmCheckout return false.
      _draft->tendered = posTypedAmount(text).value_or(0.0);
      _draft->tenderedRefused = posTypedRefused(text, false);
      _updateChange();
    });
    cash->addWidget(_tendered);
    auto *chips = new QWidget(_cash);
    chips->setObjectName(QStringLiteral("pos-tender-chips"));
    auto *chipFlow = new FlowLayout(chips, 8, 8);
    // The lambda captures chips and chipFlow by reference, which holds because it runs only during
    // construction; each button's handler captures its amount by value. A click fills the field,
    // which runs the textChanged handler and so updates the draft.
    auto chip = [&](const QString &key, const QString &label, double amount) {
      auto *button = new QPushButton(label, chips);
      button->setObjectName(key);
      connect(button, &QPushButton::clicked, this,
              [this, amount] { _tendered->setText(QString::number(amount, 'f', 0)); });
      chipFlow->addWidget(button);
    };
    chip(QStringLiteral("pos-tender-exact"), state.bilingual(PosText::exact), rounded);
    // Each quick amount's key carries the amount rounded to a whole number, so 500 gives
    // "pos-tender-500".
    for (const double amount : quickTenderAmounts(_totals.total))
      chip(QStringLiteral("pos-tender-") + QString::number(std::llround(amount)),
           formatMoney(amount), amount);
    cash->addWidget(chips);
    _change = new QWidget(_cash);
    _change->setObjectName(QStringLiteral("pos-change"));
    auto *changeLine = new QHBoxLayout(_change);
    changeLine->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    _changeLabel = plainLabel(QString(), _change, TextSize::bodyMedium, 600);
    _changeLabel->setObjectName(QStringLiteral("pos-change-label"));
    _changeAmount = plainLabel(QString(), _change, TextSize::bodyLarge, 800);
    _changeAmount->setObjectName(QStringLiteral("pos-change-amount"));
    _changeAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    changeLine->addWidget(_changeLabel, 1);
    changeLine->addWidget(_changeAmount);
    cash->addWidget(_change);
    cash->addStretch(1);
    _methodBlock->addWidget(_cash);

    // Wallets and cards.
    _wallet = new QWidget(_methodBlock);
    _wallet->setObjectName(QStringLiteral("pos-reference-block"));
    auto *wallet = new QVBoxLayout(_wallet);
    wallet->setContentsMargins(0, 0, 0, 0);
    wallet->setSpacing(6);
    wallet->addWidget(plainLabel(state.bilingual(PosText::transactionReferenceNo) +
                                     QStringLiteral(" (") + state.bilingual(PosText::optional) +
                                     QStringLiteral(")"),
                                 _wallet, TextSize::bodyMedium, 600));
    _reference = new QLineEdit(_wallet);
    _reference->setObjectName(QStringLiteral("pos-reference"));
    _reference->setPlaceholderText(state.bilingual(PosText::referenceHint));
    _reference->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(_reference, &QLineEdit::textChanged, this,
            [this](const QString &text) { _draft->reference = text.trimmed(); });
    wallet->addWidget(_reference);
    QLabel *note =
        plainLabel(state.bilingual(PosText::recordThePaymentTaken), _wallet, TextSize::bodySmall);
    setInk(note, ColorRole::secondaryText);
    wallet->addWidget(note);
    wallet->addStretch(1);
    _methodBlock->addWidget(_wallet);
    // This empty page is shown for methods that are neither cash nor wallet or card, so the
    // block's height stays the same.
    _noBlock = new QWidget(_methodBlock);
    _methodBlock->addWidget(_noBlock);
    column->addWidget(_methodBlock);

    // The two questions.
    SwitchRow paid =
        switchRow(this, QStringLiteral("pos-mark-paid"), state.bilingual(PosText::markAsPaid));
    _paid = paid.box;
    _paid->setChecked(_draft->paid);
    // When the outlet takes payment first, the paid switch is locked; build sets paid to true in
    // that case and the toggled handler ignores changes.
    _paid->setEnabled(!_draft->payFirst);
    paid.subtitle->setText(_draft->payFirst ? state.bilingual(PosText::thisOutletTakesPayment)
                                            : state.bilingual(PosText::settlePaymentImmediately));
    connect(_paid, &QCheckBox::toggled, this, [this](bool on) {
      if (_draft->payFirst) return;
      _draft->paid = on;
    });
    column->addWidget(paid.row);

    SwitchRow kitchen = switchRow(this, QStringLiteral("pos-send-to-kitchen"),
                                  state.bilingual(PosText::sendToKitchen),
                                  kitIcon(KitIcon::storefront, ColorRole::secondaryText));
    _kitchen = kitchen.box;
    _kitchenSubtitle = kitchen.subtitle;
    _kitchen->setChecked(_draft->sendToKitchen);
    connect(_kitchen, &QCheckBox::toggled, this, [this](bool on) {
      _draft->sendToKitchen = on;
      _updateKitchen();
    });
    column->addWidget(kitchen.row);
    column->addStretch(1);

    // Shows the preselected method's block without clearing, since the fields start empty and the
    // draft's values come from build.
    _select(_draft->paymentMethodId, false);
    _updateKitchen();
  }

private:
  void _select(qint64 id, bool clear = true) {
    _draft->paymentMethodId = id;
    // Picking a method clears the tendered amount and the reference, so an amount typed for cash
    // does not carry into a card sale. Clearing a field that held text fires its textChanged
    // handler, which resets the draft and refreshes the change line.
    if (clear) {
      _draft->reference.clear();
      _draft->tendered = 0;
      _tendered->clear();
      _reference->clear();
    }
    for (const auto &[tileId, tile] : _tiles) {
      const bool selected = tileId == id;
      tile->setChecked(selected);
      setButtonKind(tile, selected ? ButtonKind::primary : ButtonKind::outlined);
      tile->setAccessibleDescription(selected ? _state.bilingual(PosText::selected) : QString());
      repolish(tile);
    }
    const Json row = methodRow(_methods, id);
    // Cash shows the tendered block and wallet or card methods show the reference block; any other
    // method, or none, shows the empty page.
    _methodBlock->setCurrentWidget(posIsCashMethod(row)        ? _cash
                                   : isWalletOrCardMethod(row) ? _wallet
                                                               : _noBlock);
    _updateChange();
  }

  void _updateChange() {
    // There are three cases. A refused text warns and shows no amount. A positive amount below the
    // total shows the shortfall. Anything else shows change due, never negative. With a total of
    // 413, tendering 500 gives change 87, 400 gives short by 13, and an empty field shows change
    // 0.
    const double total = _totals.total;
    const double tendered = _draft->tendered;
    if (_draft->tenderedRefused) {
      _changeLabel->setText(_state.bilingual(PosText::typeANumberLike));
      _changeAmount->setText(QString());
      setInk(_changeLabel, StatusTone::danger);
      _change->setProperty("tone", QStringLiteral("warning"));
    } else if (tendered > 0 && tendered < total) {
      _changeLabel->setText(_state.bilingual(PosText::shortBy));
      _changeAmount->setText(formatMoney(total - tendered));
      setInk(_changeLabel, StatusTone::warning);
      setInk(_changeAmount, StatusTone::warning);
      _change->setProperty("tone", QStringLiteral("warning"));
    } else {
      _changeLabel->setText(_state.bilingual(PosText::changeDue));
      _changeAmount->setText(formatMoney(std::max(0.0, tendered - total)));
      setInk(_changeLabel, StatusTone::success);
      setInk(_changeAmount, StatusTone::success);
      _change->setProperty("tone", QStringLiteral("success"));
    }
    // The repolish makes style rules that depend on the "tone" property apply to the new value.
    repolish(_change);
  }

  void _updateKitchen() {
    _kitchenSubtitle->setText(_draft->sendToKitchen
                                  ? _state.bilingual(PosText::showsOnTheKitchen)
                                  : _state.bilingual(PosText::closesTheOrderRight));
  }

  AppState &_state;
  PosTotals _totals;
  Json _methods;
  std::shared_ptr<CheckoutDraft> _draft;
  QList<std::pair<qint64, QToolButton *>> _tiles;
  QStackedWidget *_methodBlock = nullptr;
  QWidget *_noBlock = nullptr;
  QWidget *_cash = nullptr;
  QLineEdit *_tendered = nullptr;
  QWidget *_change = nullptr;
  QLabel *_changeLabel = nullptr;
  QLabel *_changeAmount = nullptr;
  QWidget *_wallet = nullptr;
  QLineEdit *_reference = nullptr;
  QCheckBox *_paid = nullptr;
  QCheckBox *_kitchen = nullptr;
  QLabel *_kitchenSubtitle = nullptr;
};

} // namespace

FormSheet *PosCheckoutSheet::build(PosCheckoutParams params, QWidget *parent) {
  AppState &state = *params.appState;
  // An empty or non-array method list from the caller falls back to the built-in methods.
  Json methods = params.methods.is_array() && !params.methods.empty() ? params.methods
                                                                      : builtInPaymentMethods();
  auto draft = std::make_shared<CheckoutDraft>();
  const Json *preselected = nullptr;
  // Preselects the first cash method, else the first method, else none with id 0.
  for (const Json &row : methods) {
    if (posIsCashMethod(row)) {
      preselected = &row;
      break;
    }
  }
  if (!preselected && !methods.empty()) preselected = &methods.front();
  draft->paymentMethodId = preselected ? jsonInt(jsonAt(*preselected, "id")) : 0;
  // Pay-first outlets always start as paid. Otherwise, marketplace delivery orders start unpaid
  // and all others start paid.
  draft->paid = params.payFirst ? true : !params.marketplaceDelivery;
  // Only takeaway orders use the outlet's kitchen default; every other order type starts with
  // sending to the kitchen on.
  draft->sendToKitchen =
      params.orderType == QLatin1String("takeaway") ? params.sendToKitchenDefault : true;
  draft->payFirst = params.payFirst;

  FormSheet::Params sheet;
  sheet.appState = &state;
  sheet.title = state.bilingual(PosText::checkout);
  const int itemCount = params.totals.itemCount;
  // The subtitle reads the item count, "item" or "items" through pluralOf, then the payable total
  // as money.
  sheet.subtitle = QString::number(itemCount) + u' ' +
                   state.bilingual(pluralOf(itemCount, PosText::item, PosText::items)) +
                   QStringLiteral(" · ") + state.bilingual(PosText::payable) + QStringLiteral(" ") +
                   formatMoney(params.totals.total);
  sheet.body = new CheckoutBody(state, params.totals, methods, draft);
  sheet.submitLabel = state.bilingual(PosText::confirm);
  sheet.guardMethod = QStringLiteral("POST");
  sheet.guardPath = QStringLiteral("/api/tenant/orders");
  // A stray click outside never ends a checkout: the sale is decided by Confirm or Cancel.
  sheet.keepOnOutsideClick = true;
  auto onConfirm = params.onConfirm;
  // The sale keeps its own key in the state, which outlives this sheet.
  sheet.onSubmit = [draft, methods, onConfirm](OperationKey) {
    return confirmCheckout(draft, methods, onConfirm);
  };
  return new FormSheet(std::move(sheet), parent);
}

QCoro::Task<bool> PosCheckoutSheet::show(QWidget *context, PosCheckoutParams params) {
  // Builds with build's default parent, then awaits the sheet and returns its bool.
  FormSheet *sheet = build(std::move(params));
  const bool saved = co_await showFormSheet(context, sheet);
  co_return saved;
}

} // namespace kordal
