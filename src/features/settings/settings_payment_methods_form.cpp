/*
 * Builds the form that adds or edits one payment method, and submits it. MethodFormBody keeps
 * type, active flag and name error in _draft; each change to them or to the name goes through
 * _changed, which pushes the draft back onto the widgets and highlights the preset chip whose name
 * matches the typed name. submitMethodForm refuses an empty trimmed name with an inline error,
 * then sends a POST for a new method or a PUT to the method's path, and on success shows a snack
 * and records the saved name for the caller.
 */
#include "features/settings/settings_payment_methods_parts.h"

#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kordal {

// ---------------------------------------------------------------------------- form

namespace detail {

MethodFormBody::MethodFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state) {
  using namespace SettingsPaymentsText;
  // For a new method row is an empty object, and the method readers below are only called when
  // editing.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  // A new method starts as cash and active.
  _draft.type = edit ? methodFormType(row) : QStringLiteral("cash");
  _draft.isActive = !edit || methodIsActive(row);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);

  // Preset chips only appear when adding; picking one fills both name and type.
  if (!edit) {
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, Spacing::sm, Spacing::sm);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MethodPreset &preset : methodPresets()) {
      auto *chip = new QPushButton(paymentTypeIcon(preset.type), preset.name, chips);
      chip->setObjectName(QStringLiteral("payment-method-chip-") + preset.name);
      // The preset is captured by value, so each chip keeps its own.
      connect(chip, &QPushButton::clicked, this, [this, preset] { pickPreset(preset); });
      flow->addWidget(chip);
      _chips << chip;
    }
    column->addWidget(chips);
  }

  _name = new QLineEdit(edit ? methodName(row) : QString());
  _name->setObjectName(QStringLiteral("payment-method-name"));
  _name->setPlaceholderText(state.bilingual(nameHint));
  _nameRow = new FieldRow(state.bilingual(name), _name, true);
  column->addWidget(_nameRow);

  QList<FormSelectOption> types;
  for (const QString &type : methodTypes())
    types << FormSelectOption{detail::methodText(state, methodTypeLabel(type)), type};
  // Each pick updates the draft first, then _changed syncs the widgets and chips.
  _type = new FormSelect(
      _draft.type, std::nullopt, types,
      [this](const QString &value) {
        _draft.type = value;
        _changed();
      },
      QStringLiteral("payment-method-type"));
  column->addWidget(new FieldRow(state.bilingual(type), _type));

  _account = new QLineEdit(edit ? methodAccount(row).value_or(QString()) : QString());
  _account->setObjectName(QStringLiteral("payment-method-account"));
  _account->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
  _account->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(new FieldRow(state.bilingual(accountNumber), _account, false, std::nullopt,
                                 state.bilingual(accountHelp)));

  _active = new SwitchRow(
      state.bilingual(active), state.bilingual(activeLine), _draft.isActive,
      [this](bool on) {
        _draft.isActive = on;
        _changed();
      },
      QStringLiteral("payment-method-active"));
  column->addWidget(_active);

  // textEdited fires only on user edits, so a name error set by submit clears as soon as the user
  // types, not when pickPreset sets the text.
  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_draft.nameError) setNameError(std::nullopt);
  });
  // textChanged also fires for pickPreset's setText, so chip highlighting follows both typing and
  // preset picks.
  connect(_name, &QLineEdit::textChanged, this, [this] { _changed(); });
  // Syncs the widgets and chips with the initial draft.
  _changed();
}

QString MethodFormBody::trimmedName() const { return _name->text().trimmed(); }

Json MethodFormBody::payload() const {
  using namespace SettingsPaymentsText;
  return methodPayload(_name->text(), _draft.type, _account->text(), _draft.isActive);
}

void MethodFormBody::setNameError(const std::optional<QString> &error) {
  using namespace SettingsPaymentsText;
  _draft.nameError = error;
  _changed();
}

void MethodFormBody::pickPreset(const MethodPreset &preset) {
  using namespace SettingsPaymentsText;
  _draft.type = preset.type;
  // Clears the error here because setText below does not fire textEdited.
  _draft.nameError.reset();
  _name->setText(preset.name);
  _changed();
}

void MethodFormBody::_changed() {
  using namespace SettingsPaymentsText;
  _nameRow->setError(_draft.nameError);
  _type->setValue(_draft.type);
  _active->setValue(_draft.isActive);
  const QString typed = _name->text();
  for (QPushButton *chip : std::as_const(_chips)) {
    // A chip is chosen when its text equals the name exactly, so typing a preset's name by hand
    // highlights it too.
    const bool chosen = chip->text() == typed;
    chip->setProperty("chosen", chosen);
    // Re-polishes only when setButtonKind returns true, so the new style applies without restyling
    // every chip on each keystroke.
    if (setButtonKind(chip, chosen ? ButtonKind::primary : ButtonKind::outlined)) {
      chip->style()->unpolish(chip);
      chip->style()->polish(chip);
    }
  }
}

} // namespace detail

namespace detail {

QCoro::Task<bool> submitMethodForm(AppState &state, QPointer<detail::MethodFormBody> body,
                                   std::optional<qint64> id, Messenger messenger,
                                   std::shared_ptr<QString> savedName, OperationKey key) {
  using namespace SettingsPaymentsText;
  // The sheet may already have destroyed the body; then nothing is sent.
  if (!body) co_return false;
  const QString name = body->trimmedName();
  // A name of only spaces also counts as empty and shows the required error.
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(fieldRequired));
    co_return false;
  }
  const Json payload = body->payload();
  // With id 7 the PUT goes to kPaymentMethodsPath + "/7"; without an id the POST goes to the
  // collection.
  const QString path = id ? kPaymentMethodsPath + u'/' + QString::number(*id) : kPaymentMethodsPath;
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  const bool sent = co_await sendSettingsWrite(state, path, payload, method, key, messenger);
  // A failed send leaves savedName untouched and returns false.
  if (!sent) co_return false;
  showSnackOn(messenger,
              state.bilingual(id ? methodUpdated : methodCreated) + QStringLiteral(" · ") + name);
  *savedName = name;
  co_return true;
}

} // namespace detail

} // namespace kordal
