/*
 * Records a transfer between two payment methods through a form sheet followed by a confirmation
 * dialog. showTransferSheet builds a TransferBody from the method rows and gives the sheet a
 * submit callback. submitTransfer validates the body's texts, builds the payload and opens a
 * confirm dialog. The dialog's action, postTransfer, sends the POST and writes its result into a
 * TransferOutcome that submitTransfer reads once the dialog closes: a failure goes back into the
 * body's error box, and a recorded transfer raises a snack. TransferBody keeps the chosen ids and
 * the error as state, and _changed redraws every part from them after each change.
 */
#include "features/settings/settings_payment_transactions_screen.h"

#include "core/number_format.h"
#include "features/settings/model/payment_methods_model.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// The error box: the theme's error colour at 6 % with a 30 % border.
class TransferErrorFrame : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor error = themeColor(ColorRole::error);
    p.setPen(QPen(withOpacity(error, 0.3), 1));
    p.setBrush(withOpacity(error, 0.06));
    // Insetting by half a pixel puts the 1-pixel border on pixel centres inside the widget, so the
    // antialiased stroke is not clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::sm, Radius::sm);
  }
};

// postTransfer fills this and submitTransfer reads it after the dialog closes. When both fields
// are left unset, the action never ran, for example because the dialog was cancelled.
struct TransferOutcome {
  bool recorded = false;
  std::optional<QString> failure;
};

// The confirmed POST; never throws, so the dialog closes either way.
QCoro::Task<> postTransfer(AppState &state, Json body, std::shared_ptr<TransferOutcome> outcome,
                           OperationKey key) {
  using namespace SettingsPaymentsText;
  // Any exception, from the send or elsewhere, becomes the failure text. recorded is set only
  // after the mutation has completed.
  try {
    co_await state.sendMutation(kPaymentTransferPath, body, QStringLiteral("POST"), key);
    outcome->recorded = true;
  } catch (...) {
    outcome->failure = errorText(std::current_exception());
  }
}

// Returns true only when the POST was recorded; every other path returns false. A validation or
// send failure is shown in the body's error box, but only while the body still exists.
QCoro::Task<bool> submitTransfer(AppState &state, QPointer<detail::TransferBody> body,
                                 QPointer<QWidget> context, Messenger messenger, OperationKey key) {
  using namespace SettingsPaymentsText;
  if (!body) co_return false;
  const QString fromId = body->fromId();
  const QString toId = body->toId();
  // Validation runs on the raw texts before any payload is built. When it fails, its bilingual
  // message is shown in the body and nothing is sent.
  if (const auto invalid = validateTransfer(body->amountText(), fromId, toId, body->feeText())) {
    body->setError(state.bilingual(invalid->en, invalid->bn));
    co_return false;
  }
  const Json payload =
      transferPayload(fromId, toId, body->amountText(), body->feeText(), body->noteText());
  // A from or to id missing from the rows gives an empty name in the summary; it does not stop the
  // transfer.
  const auto from = methodById(body->rows(), fromId);
  const auto to = methodById(body->rows(), toId);
  // If the opener is gone there is no parent for the dialog, so the transfer stops here, after
  // validation.
  if (!context) co_return false;
  // Amount and fee are read back from the payload, so the confirmation and the snack show the
  // figures that are actually sent, not the typed texts.
  const double amount = jsonDouble(payload["amount"]);
  const double fee = jsonDouble(payload["fee"]);
  const QString message = transferSummary(from ? methodName(*from) : QString(),
                                          to ? methodName(*to) : QString(), amount, fee);
  auto outcome = std::make_shared<TransferOutcome>();
  AppState *s = &state;
  // The action holds its own copies of the payload and key and a share of the outcome, so whatever
  // it writes can still be read here after the dialog returns.
  ConfirmDialog::Action action = [s, payload, outcome, key] {
    return postTransfer(*s, payload, outcome, key);
  };
  ConfirmOptions options;
  options.icon = kitIcon(KitIcon::swapHoriz, ColorRole::primary);
  const bool confirmed =
      co_await showConfirmDialog(context, state, state.bilingual(transfer), message,
                                 state.bilingual(transfer), action, options);
  // The dialog's own answer is not used; only the outcome tells whether the POST ran and how it
  // ended.
  Q_UNUSED(confirmed);
  if (outcome->failure) {
    if (body) body->setError(outcome->failure);
    co_return false;
  }
  // Neither recorded nor failed means the dialog was closed without running the action.
  if (!outcome->recorded) co_return false;
  // For an amount of 500 the snack reads the recorded text, then " · ", then formatMoney(500).
  showSnackOn(messenger,
              state.bilingual(transferRecorded) + QStringLiteral(" · ") + formatMoney(amount));
  co_return true;
}

} // namespace

namespace detail {

// Builds the fixed parts once. The To select is left to _changed, which creates it inside _toHost
// so it can be swapped whenever From changes.
TransferBody::TransferBody(AppState &state, std::vector<Json> rows, QWidget *parent)
    : QWidget(parent), _state(state), _rows(std::move(rows)) {
  using namespace SettingsPaymentsText;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);

  _errorFrame = new TransferErrorFrame;
  _errorFrame->setObjectName(QStringLiteral("transfer-error"));
  auto *errorLine = new QVBoxLayout(_errorFrame);
  errorLine->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  _errorBox = new QLabel;
  _errorBox->setObjectName(QStringLiteral("transfer-error-text"));
  _errorBox->setTextFormat(Qt::PlainText);
  _errorBox->setWordWrap(true);
  setTextRole(_errorBox, TextRole::caption);
  setInk(_errorBox, ColorRole::error);
  errorLine->addWidget(_errorBox);
  column->addWidget(_errorFrame);

  QList<FormSelectOption> fromOptions;
  for (const Json &row : _rows)
    fromOptions << FormSelectOption{transferFromLabel(row), methodIdText(row)};
  _from = new FormSelect(
      std::nullopt, state.bilingual(selectFrom), fromOptions,
      [this](const QString &id) { chooseFrom(id); }, QStringLiteral("transfer-from"));
  _toHost = new QWidget;
  auto *toLayout = new QVBoxLayout(_toHost);
  toLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fieldPair(this, new FieldRow(state.bilingual(from), _from, true),
                              new FieldRow(state.bilingual(to), _toHost, true)));

  // Typing an amount clears any error shown. Typing a fee only refreshes the preview and leaves
  // the error in place.
  _amount = new SettingsNumberField(
      QString(), KitIcon::payments,
      [this](const QString &) {
        _error.reset();
        _changed();
      },
      std::nullopt, QStringLiteral("transfer-amount"));
  _fee = new SettingsNumberField(
      QStringLiteral("0"), KitIcon::receipt, [this](const QString &) { _changed(); }, std::nullopt,
      QStringLiteral("transfer-fee"));
  // The taka suffix is added to both labels in either language.
  const QString taka = QStringLiteral(" (৳)");
  column->addWidget(fieldPair(this, new FieldRow(state.bilingual(amount) + taka, _amount, true),
                              new FieldRow(state.bilingual(processingFee) + taka, _fee)));

  _preview = new QLabel;
  _preview->setObjectName(QStringLiteral("transfer-preview"));
  _preview->setTextFormat(Qt::PlainText);
  _preview->setWordWrap(true);
  setTextRole(_preview, TextRole::caption);
  setInk(_preview, ColorRole::secondaryText);
  column->addWidget(_preview);

  _note = new QPlainTextEdit;
  _note->setObjectName(QStringLiteral("transfer-note"));
  _note->setTabChangesFocus(true);
  _note->setPlaceholderText(state.bilingual(notesHint));
  // Two lines of text plus extra-large spacing as padding.
  _note->setFixedHeight(_note->fontMetrics().lineSpacing() * 2 + Spacing::xl);
  column->addWidget(new FieldRow(state.bilingual(notes), _note));
  // Runs once at the end, so before the sheet shows, the error frame is hidden, the To select
  // exists and the preview is set.
  _changed();
}

QString TransferBody::amountText() const { return _amount->text(); }
QString TransferBody::feeText() const { return _fee->text(); }
QString TransferBody::noteText() const { return _note->toPlainText(); }

void TransferBody::setError(const std::optional<QString> &error) {
  using namespace SettingsPaymentsText;
  _error = error;
  _changed();
}

void TransferBody::chooseFrom(const QString &id) {
  using namespace SettingsPaymentsText;
  _fromId = id;
  // A To equal to the new From is dropped, because the rebuilt To list leaves the From method out.
  // A different To is kept and shown again after the rebuild.
  if (_toId == id) _toId.clear();
  _error.reset();
  _changed();
}

void TransferBody::chooseTo(const QString &id) {
  using namespace SettingsPaymentsText;
  _toId = id;
  _error.reset();
  _changed();
}

QString TransferBody::previewText() const {
  using namespace SettingsPaymentsText;
  const auto source = methodById(_rows, _fromId);
  const double value = transferAmount(amountText());
  // There is no preview without a known source and an amount above zero; the negated comparison
  // also treats NaN as not positive.
  if (!source || !(value > 0)) return QString();
  const auto target = methodById(_rows, _toId);
  // A missing To still gives a preview, with "..." as the target. For example, a known source,
  // amount "500" and no To give transferSummary(source name, "...", 500, fee).
  return transferSummary(methodName(*source), target ? methodName(*target) : QStringLiteral("..."),
                         value, transferFee(feeText()));
}

void TransferBody::_changed() {
  using namespace SettingsPaymentsText;
  _errorFrame->setVisible(_error.has_value());
  _errorBox->setText(_error.value_or(QString()));
  _from->setValue(_fromId.isEmpty() ? std::nullopt : std::optional<QString>(_fromId));
  // The To choices leave out the From method; made again for each From.
  const QString builtFor = _to ? _to->property("builtFor").toString() : QString();
  if (!_to || builtFor != _fromId) {
    if (_to) _to->deleteLater();
    QList<FormSelectOption> options;
    for (const Json &row : _rows) {
      const QString id = methodIdText(row);
      // With no From chosen, every method is offered.
      if (!_fromId.isEmpty() && id == _fromId) continue;
      options << FormSelectOption{methodName(row), id};
    }
    _to = new FormSelect(
        std::nullopt, _state.bilingual(selectTo), options,
        [this](const QString &id) { chooseTo(id); }, QStringLiteral("transfer-to"));
    _to->setProperty("builtFor", _fromId);
    _toHost->layout()->addWidget(_to);
    _to->show();
  }
  // Runs after any rebuild, so the new select shows the To that was kept.
  _to->setValue(_toId.isEmpty() ? std::nullopt : std::optional<QString>(_toId));
  const QString preview = previewText();
  _preview->setText(preview);
  _preview->setVisible(!preview.isEmpty());
}

} // namespace detail

QCoro::Task<bool> showTransferSheet(QWidget *context, std::vector<Json> rows, AppState &state,
                                    std::function<void()> onLateSuccess) {
  using namespace SettingsPaymentsText;
  // Taken up front, because the submit callback runs later and holds only QPointers to the opener
  // and the body.
  const Messenger messenger = messengerOf(context);
  auto *body = new detail::TransferBody(state, std::move(rows));
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(SettingsPaymentsText::transfer);
  params.subtitle = state.bilingual(SettingsPaymentsText::transferSubtitle);
  params.submitLabel = state.bilingual(SettingsPaymentsText::transfer);
  params.body = body;
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kPaymentTransferPath;
  // The lock message comes from the write guard for POST on the transfer path with the
  // settings.edit permission, and the sheet's guard uses the same method and path.
  params.lockedMessage = settingsWriteBlock(state, QStringLiteral("POST"), kPaymentTransferPath,
                                            QStringLiteral("settings.edit"));
  AppState *s = &state;
  // QPointers let submitTransfer see whether the body or the opener was destroyed while it was
  // waiting.
  QPointer<detail::TransferBody> held(body);
  QPointer<QWidget> opener(context);
  params.onSubmit = [s, held, opener, messenger](OperationKey key) {
    return submitTransfer(*s, held, opener, messenger, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  // The sheet is the connection's context, so the handler goes away with the sheet. When no
  // handler is given, nothing is connected.
  if (onLateSuccess)
    QObject::connect(sheet, &FormSheet::lateSuccess, sheet, std::move(onLateSuccess));
  const bool recorded = co_await showFormSheet(context, sheet);
  co_return recorded;
}

} // namespace kordal
