/*
 * Implements the two outlet-settlement actions of the report: a form sheet that records a payout
 * between two outlets, and a confirmation that deletes a recorded one. showPayoutSheet reads the
 * pair row into a PayoutPair and builds a detail::PayoutBody for the amount, through date and
 * note. It gives FormSheet an onSubmit that runs recordPayout, which reads the body back and POSTs
 * to kPayoutsPath. On failure the error is written into the body; on success a snackbar is shown.
 * confirmDeletePayout builds the DELETE path from the row id, and the dialog's action runs
 * deletePayout, which sets a shared flag only when the request succeeds, so the caller can tell
 * whether the server changed.
 */
#include "features/reports/outlet_payouts.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/text_cut.h"
#include "features/reports/model/report_format.h"
#include "features/reports/model/reports_outlet_cash.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_input_rules.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

namespace C = OutletCashText;

// Base path of the settlement endpoint. recordPayout POSTs to it, the sheet's guard pairs it with
// POST, and deletes append '/<id>' to it.
const QString kPayoutsPath = QStringLiteral("/api/tenant/outlet-settlements");

// Joins both outlet labels with an arrow. For example, fromName A and toName B give 'A → B'. Each
// side goes through outletLabel, as the sheet's subtitle does.
QString payoutNames(const ReportTexts &t, const Json &row) {
  QString text = outletLabel(t, jsonAt(row, "fromName"));
  text.append(QStringLiteral(" → "));
  text.append(outletLabel(t, jsonAt(row, "toName")));
  return text;
}

// The pair's ids and display text, captured by value into the submit lambda so that it does not
// depend on the pair Json after showPayoutSheet returns.
struct PayoutPair {
  // Both ids default to zero. showPayoutSheet locks the sheet when either id is below 1.
  qint64 from = 0;
  qint64 to = 0;
  QString names; // "<from> → <to>"
};

// The sheet's submit handler; the bool it returns tells FormSheet whether the save succeeded. The
// body is held through a QPointer because the sheet can be dismissed while the request is running.
QCoro::Task<bool> recordPayout(QPointer<detail::PayoutBody> body, AppState *state,
                               Messenger messenger, PayoutPair pair, OperationKey key) {
  // The body is already gone, so there is nothing to read; this counts as not saved.
  if (!body) co_return false;
  // Text that does not parse becomes 0, so it fails the check below in the same way as zero and
  // negative amounts.
  const double amount = typedAmount(body->amountText()).value_or(0);
  // Written as a negated comparison so that NaN is rejected as well, not only zero and negative
  // values.
  if (!(amount > 0)) {
    body->setError(state->bilingual(C::amountAboveZero));
    co_return false;
  }
  // The through date and note are read here, before the await, while the body is known to be
  // alive.
  const Json payload = payoutBody(pair.from, pair.to, amount, body->through(), body->noteText());
  std::optional<QString> failure;
  try {
    co_await state->sendMutation(kPayoutsPath, payload, QStringLiteral("POST"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    // The body can be destroyed during the await, so it is checked again before the error is
    // written. Returning false keeps the sheet open.
    if (body) body->setError(*failure);
    co_return false;
  }
  // Builds the snackbar text, for example '<recorded> · A → B · <taka amount>'.
  QString done = state->bilingual(C::payoutRecorded);
  done.append(QStringLiteral(" · "));
  done.append(pair.names);
  done.append(QStringLiteral(" · "));
  done.append(takaText(amount));
  // The snackbar goes through the messenger captured earlier, not through the body, so it still
  // appears if the sheet has been closed.
  showSnackOn(messenger, done);
  co_return true;
}

// The delete dialog's action. deleted is shared with confirmDeletePayout and is set only after the
// DELETE completes without throwing. If the request fails, the error goes to a snackbar and the
// flag stays false.
QCoro::Task<> deletePayout(AppState *state, QString path, Messenger messenger,
                           std::shared_ptr<bool> deleted) {
  try {
    // The DELETE is sent without a body.
    co_await sendRowWrite(*state, path, std::nullopt, QStringLiteral("DELETE"));
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return;
  }
  *deleted = true;
  showSnackOn(messenger, state->bilingual(C::payoutRemoved));
}

// The report page that holds the widget; null outside one.
ReportScreen *payoutReportPage(QWidget *widget) {
  // Starts at the widget itself and walks up the parent chain; the first ReportScreen found is
  // returned.
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (auto *page = qobject_cast<ReportScreen *>(w)) return page;
  return nullptr;
}

} // namespace

namespace detail {

// Builds the body from top to bottom: the error box, the outstanding line, the amount, the
// through-date row with its clear button, and the note. It then wires the buttons and the note
// limit, and calls _update once so the initial visibility and texts match the constructor
// arguments.
PayoutBody::PayoutBody(AppState &state, double outstanding, std::optional<QDate> through,
                       QWidget *parent)
    : QWidget(parent), _state(state), _through(through) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);

  // Starts empty. _update shows the box only while an error is set.
  _errorBox = new QLabel;
  _errorBox->setObjectName(QStringLiteral("payout-error"));
  _errorBox->setTextFormat(Qt::PlainText);
  _errorBox->setWordWrap(true);
  _errorBox->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  _errorBox->setAutoFillBackground(true);
  {
    QPalette p = _errorBox->palette();
    // A pale tint of the error colour behind the text. The Window role paints only because
    // autoFillBackground is set above.
    p.setColor(QPalette::Window, withOpacity(themeColor(ColorRole::error), 0.10));
    _errorBox->setPalette(p);
  }
  setInk(_errorBox, ColorRole::error);
  column->addWidget(_errorBox);

  auto *owing = new QLabel;
  owing->setObjectName(QStringLiteral("payout-outstanding"));
  owing->setTextFormat(Qt::PlainText);
  // Plain text such as '<outstanding>: <taka amount>'.
  owing->setText(state.bilingual(C::outstanding) + QStringLiteral(": ") + takaText(outstanding));
  owing->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  owing->setAutoFillBackground(true);
  {
    QPalette p = owing->palette();
    p.setColor(QPalette::Window, withOpacity(themeColor(ColorRole::warning), 0.10));
    owing->setPalette(p);
  }
  setKitFont(owing, 14, 700);
  column->addWidget(owing);

  column->addWidget(
      new KitLabel(state.bilingual(C::amount) + QStringLiteral(" *"), TextRole::caption));
  auto *amountRow = new QHBoxLayout;
  amountRow->setSpacing(Spacing::xs);
  auto *prefix = new QLabel(QStringLiteral("৳ "));
  amountRow->addWidget(prefix);
  // Starts from the outstanding amount, formatted by payoutAmountPrefill. The user can edit it
  // before saving.
  _amount = new QLineEdit(payoutAmountPrefill(outstanding));
  _amount->setObjectName(QStringLiteral("payout-amount"));
  _amount->setPlaceholderText(QStringLiteral("0.00"));
  _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The validator is parented to the field, so it is deleted along with it. Typing is limited to
  // decimalInputRules.
  _amount->setValidator(new InputRulesValidator(decimalInputRules(), _amount));
  amountRow->addWidget(_amount, 1);
  column->addLayout(amountRow);

  auto *coversLabel = new KitLabel(state.bilingual(C::coversOrdersUpTo), TextRole::caption);
  setKitFont(coversLabel, 12, 700);
  column->addWidget(coversLabel);
  auto *dateRow = new QHBoxLayout;
  dateRow->setSpacing(Spacing::xs);
  _throughButton = new QPushButton;
  _throughButton->setObjectName(QStringLiteral("payout-through"));
  _throughButton->setIcon(kitIcon(KitIcon::dateRange, ColorRole::onSurface));
  dateRow->addWidget(_throughButton, 1);
  // Clears the through date. _update shows this button only while a date is set.
  _clear = new QToolButton;
  _clear->setObjectName(QStringLiteral("payout-through-clear"));
  _clear->setIcon(kitIcon(KitIcon::close, ColorRole::onSurface));
  _clear->setToolTip(state.bilingual(UiText::clear));
  _clear->setAccessibleName(state.bilingual(UiText::clear));
  dateRow->addWidget(_clear);
  column->addLayout(dateRow);
  auto *optional = new KitLabel(state.bilingual(C::optionalOwnRecords), TextRole::caption);
  setInk(optional, ColorRole::secondaryText);
  column->addWidget(optional);

  column->addWidget(new KitLabel(state.bilingual(C::note), TextRole::caption));
  _note = new QPlainTextEdit;
  _note->setObjectName(QStringLiteral("payout-note"));
  _note->setPlaceholderText(state.bilingual(C::noteHint));
  const int line = _note->fontMetrics().lineSpacing();
  // Keeps the note between two and three text lines plus padding, measured from the field's own
  // font.
  _note->setMinimumHeight(2 * line + 2 * Spacing::md);
  _note->setMaximumHeight(3 * line + 2 * Spacing::md);
  column->addWidget(_note);

  // The picker coroutine can outlive the body, so the lambda holds a QPointer instead of a raw
  // this.
  QPointer<PayoutBody> self(this);
  connect(_throughButton, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_pickThrough(), QStringLiteral("Payout date"));
  });
  // The connection uses this as its context, so it is removed when the body is destroyed.
  connect(_clear, &QToolButton::clicked, this, [this] { setThrough(std::nullopt); });
  // At most 255 characters: a longer text (typed or pasted) is cut back.
  connect(_note, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = _note->toPlainText();
    const QString cut = cutText(text, 255);
    // This early return ends the recursion. setPlainText below fires textChanged again, and on
    // that second pass the text is already within 255 characters.
    if (cut == text) return;
    _note->setPlainText(cut);
    // After the replacement, the cursor is placed at the end of the text.
    QTextCursor cursor = _note->textCursor();
    cursor.movePosition(QTextCursor::End);
    _note->setTextCursor(cursor);
  });
  _update();
}

QString PayoutBody::amountText() const { return _amount->text(); }

QString PayoutBody::noteText() const { return _note->toPlainText(); }

// Both setters store the value and then refresh the widgets through _update.
void PayoutBody::setThrough(std::optional<QDate> through) {
  _through = through;
  _update();
}

void PayoutBody::setError(std::optional<QString> error) {
  _error = std::move(error);
  _update();
}

// Opens a day picker limited to the range from 2020-01-01 to 366 days after today. It starts at
// the current through date, or at today when none is set. Cancelling leaves the value unchanged.
QCoro::Task<> PayoutBody::_pickThrough() {
  QPointer<PayoutBody> self(this);
  const QDate today = Clock::now().date();
  const std::optional<QDate> picked =
      co_await showDayPicker(this, QDate(2020, 1, 1), _through.value_or(today), today.addDays(366));
  // The body may have been destroyed while the picker was open, so it is checked through self.
  if (!self || !picked) co_return;
  self->setThrough(*picked);
}

// The one place that maps _error and _through onto the widgets. The error box shows only when
// there is an error, the button shows the date or a prompt, and the clear button shows only when
// there is a date.
void PayoutBody::_update() {
  _errorBox->setVisible(_error.has_value());
  _errorBox->setText(_error.value_or(QString()));
  _throughButton->setText(
      _through ? dateText(Json(_through->toString(QStringLiteral("yyyy-MM-dd")).toStdString()))
               : buttonText(_state.bilingual(C::pickADate)));
  _clear->setVisible(_through.has_value());
}

} // namespace detail

// Reads the pair row, builds the body and the FormSheet, and completes with the result of
// showFormSheet.
QCoro::Task<bool> showPayoutSheet(QWidget *page, Json pair, AppState &state,
                                  std::optional<QString> endDate) {
  const Messenger messenger = messengerOf(page);
  // Adapter that lets the shared label helpers translate through the app state.
  const ReportTexts t = [&state](const BilingualText &text) { return state.bilingual(text); };
  PayoutPair ids;
  ids.from = jsonInt(jsonAt(pair, "fromBranchId"));
  ids.to = jsonInt(jsonAt(pair, "toBranchId"));
  ids.names = payoutNames(t, pair);
  // A non-finite outstanding value is replaced by 0 before it is displayed or used to prefill the
  // amount.
  const double outstanding = [&pair] {
    const double n = jsonDouble(jsonAt(pair, "outstanding"));
    return std::isfinite(n) ? n : 0.0;
  }();
  std::optional<QDate> through;
  if (endDate) {
    // Only the first 10 characters are parsed, so a longer timestamp that begins with the date
    // still works. An invalid date leaves the through date empty.
    const QDate parsed =
        QDate::fromString(endDate->trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (parsed.isValid()) through = parsed;
  }
  auto *body = new detail::PayoutBody(state, outstanding, through);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(C::settle);
  params.subtitle =
      state.bilingual(C::recordMoney)
          .arg(outletLabel(t, jsonAt(pair, "fromName")), outletLabel(t, jsonAt(pair, "toName")));
  params.body = body;
  // The longer submit label is used only at medium window width or wider.
  params.submitLabel =
      state.bilingual(isAtLeast(page, WindowSize::medium) ? C::recordPayout : C::record);
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kPayoutsPath;
  // If either id is below 1, the sheet is locked with a message instead of offering the POST.
  if (ids.from < 1 || ids.to < 1) params.lockedMessage = state.bilingual(C::mapToRealOutlet);
  AppState *s = &state;
  QPointer<detail::PayoutBody> held(body);
  // The captures are all copies or a QPointer. FormSheet supplies a new key for each submission.
  params.onSubmit = [held, s, messenger, ids](OperationKey key) {
    return recordPayout(held, s, messenger, ids, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->amountField());
  // A payout saved after the sheet was dismissed still reloads the report.
  QPointer<ReportScreen> report(payoutReportPage(page));
  // The sheet is the connection's context, so the slot goes away with the sheet. The report page
  // is looked up beforehand, while page is still valid.
  QObject::connect(sheet, &FormSheet::lateSuccess, sheet, [report] {
    if (report) fireAndForget(report->_load(), QStringLiteral("Report load"));
  });
  const bool saved = co_await showFormSheet(page, sheet);
  co_return saved;
}

QCoro::Task<bool> confirmDeletePayout(QWidget *page, Json payout, AppState &state) {
  const Messenger messenger = messengerOf(page);
  const ReportTexts t = [&state](const BilingualText &text) { return state.bilingual(text); };
  QString message = payoutNames(t, payout);
  message.append(QStringLiteral(" · "));
  // The message reads, for example, 'A → B · <amount> — <balance text>'.
  message.append(takaText(jsonAt(payout, "amount")));
  message.append(QStringLiteral(" — "));
  message.append(state.bilingual(C::balanceBack));
  const QString path =
      kPayoutsPath + QLatin1Char('/') + QString::number(jsonInt(jsonAt(payout, "id")));
  // Stays false if the dialog is cancelled or if the DELETE fails.
  auto deleted = std::make_shared<bool>(false);
  AppState *s = &state;
  ConfirmDialog::Action action = [s, path, messenger, deleted] {
    return deletePayout(s, path, messenger, deleted);
  };
  ConfirmOptions options;
  options.confirmKey = QStringLiteral("payout-delete-confirm");
  const bool confirmed =
      co_await showConfirmDialog(page, state, state.bilingual(C::removePayout), message,
                                 state.bilingual(UiText::deleteText), std::move(action), options);
  // True only when the user confirmed and the delete succeeded.
  co_return confirmed &&*deleted;
}

} // namespace kordal

#include "moc_outlet_payouts.cpp"
