// The opening-cash dialogs and their PUT: an outlet's, from its block, and the day-close page's.
#include "features/reports/reports_outlet_cash.h"

#include "app_state/app_state.h"
#include "core/text_cut.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "features/reports/reports_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_error_text.h"
#include "ui/ui_input_rules.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

namespace C = OutletCashText;

// Both flows PUT to this path. The outlet flow's body comes from OutletCash::openingBody, and the
// day-close body is built from the date, amount and note.
const QString kOpeningPath = QStringLiteral("/api/tenant/reports/day-close/opening");

// saved is false for Cancel, a dismiss or a null context. amount and note hold the raw typed text,
// checked only after the dialog closes.
struct OpeningAnswer {
  bool saved = false;
  QString amount;
  QString note;
};

// amountKey and saveKey name each flow's amount field and Save button. Only the outlet flow sets
// decimalFilter and saveOnEnter.
struct OpeningDialogParams {
  QString title;
  QString subtitle;
  QString amountKey;
  QString saveKey;
  QString amount;
  bool decimalFilter = false;
  bool saveOnEnter = false;
  std::optional<QString> note; // a note field with this text when set
};

// The dialog of both flows: the amount (and the note), Cancel and Save. Closing it in any other
// way counts as Cancel.
class OpeningCashDialog : public QWidget {
public:
  OpeningCashDialog(AppState &state, const OpeningDialogParams &p) {
    setObjectName(QStringLiteral("opening-cash-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(0);
    auto *title = new KitLabel(p.title, TextRole::section);
    column->addWidget(title);
    column->addSpacing(4);
    auto *subtitle = new QLabel(p.subtitle);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    setKitFont(subtitle, 12);
    setInk(subtitle, ColorRole::secondaryText);
    column->addWidget(subtitle);
    column->addSpacing(12);
    auto *amountLabel = new KitLabel(state.bilingual(ReportsText::amountTaka), TextRole::caption);
    column->addWidget(amountLabel);
    _amount = new QLineEdit(p.amount);
    _amount->setObjectName(p.amountKey);
    _amount->setPlaceholderText(QStringLiteral("5000"));
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (p.decimalFilter)
      _amount->setValidator(new InputRulesValidator(decimalInputRules(), _amount));
    column->addWidget(_amount);
    // Enter acts like Save only when asked, and its amount still goes through the same check as a
    // Save click.
    if (p.saveOnEnter) connect(_amount, &QLineEdit::returnPressed, this, [this] { close(true); });
    if (p.note) {
      column->addSpacing(12);
      column->addWidget(
          new KitLabel(state.bilingual(ReportsText::noteOptional), TextRole::caption));
      _note = new QLineEdit(*p.note);
      _note->setObjectName(QStringLiteral("opening-cash-note"));
      // The prefilled day-close note is cut to the same 255 characters, so a long stored note fits
      // the field.
      _note->setMaxLength(255);
      column->addWidget(_note);
    }
    column->addSpacing(18);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(buttonText(state.bilingual(UiText::cancel)));
    cancel->setObjectName(QStringLiteral("opening-cash-cancel"));
    setButtonKind(cancel, ButtonKind::text);
    auto *save = new QPushButton(buttonText(state.bilingual(ReportsText::save)));
    save->setObjectName(p.saveKey);
    setButtonKind(save, ButtonKind::primary);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    connect(save, &QPushButton::clicked, this, [this] { close(true); });
  }

  QLineEdit *amount() const { return _amount; }
  Completion<OpeningAnswer> result() const { return _result; }
  void setOverlay(Overlay *overlay) { _overlay = overlay; }

  // The text is read before settling, so the answer holds what was typed. When settle returns
  // false, the method stops without touching the overlay, so the result is settled at most once.
  void close(bool saved) {
    OpeningAnswer answer{saved, _amount->text(), _note ? _note->text() : QString()};
    if (!_result.settle(std::move(answer))) return;
    if (!_overlay) return;
    // Hiding and then deleteLater on the overlay also removes this dialog inside its panel. The
    // deletion waits until the click handler that called close has returned.
    _overlay->hideLayer();
    _overlay->deleteLater();
  }

private:
  QLineEdit *_amount = nullptr;
  QLineEdit *_note = nullptr;
  Completion<OpeningAnswer> _result;
  QPointer<Overlay> _overlay;
};

// A null context gives an unsaved answer without showing anything.
QCoro::Task<OpeningAnswer> showOpeningCashDialog(QWidget *context, AppState &state,
                                                 OpeningDialogParams params) {
  if (!context) co_return OpeningAnswer{};
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("opening-cash-layer"));
  overlay->setMaximumPanelWidth(420);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  auto *dialog = new OpeningCashDialog(state, params);
  frame->addWidget(dialog);
  dialog->setOverlay(overlay);
  // A dismiss request from the overlay goes through close(false), so every way out of the dialog
  // settles the same result.
  QObject::connect(overlay, &Overlay::dismissRequested, dialog, [dialog] { dialog->close(false); });
  // The result is taken before the overlay opens, so the wait does not go through the dialog that
  // close deletes.
  const Completion<OpeningAnswer> result = dialog->result();
  overlay->open(dialog->amount());
  co_return co_await result.wait();
}

// The typed amount when it may be saved; else none, after the snack that says why not.
std::optional<double> openingAmountToSave(const Messenger &messenger, const AppState &state,
                                          const QString &typed) {
  // Rejects text for which typedAmount gives no number, and negative amounts. Zero passes, so an
  // empty drawer can be recorded.
  const std::optional<double> amount = typedAmount(typed);
  if (!amount || *amount < 0) {
    showSnackOn(messenger, state.bilingual(ReportsText::enterOpeningCash));
    return std::nullopt;
  }
  // The write guard is checked again after the dialog, since the demo lock or the session may have
  // changed while it was open.
  if (const std::optional<QString> refusal = openingCashWriteBlock(state)) {
    showSnackOn(messenger, *refusal);
    return std::nullopt;
  }
  return amount;
}

} // namespace

QCoro::Task<bool> setOutletOpening(QWidget *context, OutletCash cash, OutletCashEntry entry,
                                   AppState &state) {
  // Taken before any await, so the snacks after the dialog and the PUT go to the host found at the
  // start.
  const Messenger messenger = messengerOf(context);
  OpeningDialogParams params;
  params.title = state.bilingual(C::setOpeningCash);
  params.subtitle = state.bilingual(C::cashInOutletDrawer).arg(entry.name);
  params.amountKey = QStringLiteral("outlet-opening-amount");
  params.saveKey = QStringLiteral("outlet-opening-save");
  params.decimalFilter = true;
  params.saveOnEnter = true;
  const OpeningAnswer answer = co_await showOpeningCashDialog(context, state, std::move(params));
  if (!answer.saved) co_return false;
  const std::optional<double> amount = openingAmountToSave(messenger, state, answer.amount);
  if (!amount) co_return false;
  try {
    // Keyed by the record, not the dialog: Save again after a lost answer is the same write.
    co_await sendRowWrite(state, kOpeningPath, cash.openingBody(entry, *amount),
                          QStringLiteral("PUT"));
  } catch (...) {
    // A failed PUT shows the error text and returns false, so outletBlockSet does not call
    // onChanged.
    showSnackOn(messenger, errorText(std::current_exception()));
    co_return false;
  }
  // The success snack is the saved text, a middle dot, then the outlet's name.
  showSnackOn(messenger, state.bilingual(C::openingCashSaved) + QStringLiteral(" · ") + entry.name);
  co_return true;
}

QCoro::Task<bool> setDayCloseOpening(QWidget *context, AppState &state, QDate day, Json data) {
  const Messenger messenger = messengerOf(context);
  // Only this flow checks, after the dialog, that its page still exists. If the page was closed
  // meanwhile, nothing is saved.
  QPointer<QWidget> page(context);
  // A missing or null opening prefills an empty amount. A stored note is cut to the field's 255
  // characters.
  const Json &cash = jsonMapRef(jsonAt(data, "cash"));
  const Json &opening = jsonAt(cash, "opening");
  const Json &note = jsonAt(cash, "openingNote");
  const QString sqlDay = day.toString(QStringLiteral("yyyy-MM-dd"));
  OpeningDialogParams params;
  params.title = state.bilingual(ReportsText::openingCash);
  params.subtitle = state.bilingual(ReportsText::cashWhenDayBegan) + QStringLiteral(" · ") + sqlDay;
  params.amountKey = QStringLiteral("opening-cash-amount");
  params.saveKey = QStringLiteral("opening-cash-save");
  params.amount = opening.is_null() ? QString() : jsonText(opening);
  params.note = note.is_null() ? QString() : cutText(jsonText(note), 255);
  const OpeningAnswer answer = co_await showOpeningCashDialog(context, state, std::move(params));
  if (!answer.saved || !page) co_return false;
  const std::optional<double> amount = openingAmountToSave(messenger, state, answer.amount);
  if (!amount) co_return false;
  // A note of only spaces is sent as JSON null, the same as no note.
  const QString trimmedNote = answer.note.trimmed();
  Json body = Json::object();
  // The date goes out as the same yyyy-MM-dd text shown in the dialog's subtitle.
  body["date"] = sqlDay.toStdString();
  body["amount"] = *amount;
  body["note"] = trimmedNote.isEmpty() ? Json(nullptr) : Json(trimmedNote.toStdString());
  try {
    co_await sendRowWrite(state, kOpeningPath, std::move(body), QStringLiteral("PUT"));
  } catch (...) {
    showSnackOn(messenger, errorText(std::current_exception()));
    co_return false;
  }
  // Unlike the outlet flow, no success snack is shown here; the caller only gets true.
  co_return true;
}

} // namespace kordal
