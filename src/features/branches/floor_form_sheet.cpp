#include "features/branches/floor_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/slug.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kordal {

namespace {

QLineEdit *floorField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

QLineEdit *digitsField(const QString &key, const QString &text, const QString &hint) {
  QLineEdit *field = floorField(key, text, hint);
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  // ASCII digits only: "\d" would let Bengali digits in.
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  return field;
}

QString floorPath(const std::optional<qint64> &id) {
  return id ? QStringLiteral("/api/tenant/floors/") + QString::number(*id)
            : QStringLiteral("/api/tenant/floors");
}

// Checks the name, then the branch, sends the floor and reports on the page's message area.
QCoro::Task<bool> submitFloorForm(AppState &state, QPointer<detail::FloorFormBody> body,
                                  std::optional<qint64> id, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const FloorFormValues values = body->values();
  const QString name = values.name.trimmed();
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(BranchesText::fieldRequired));
    co_return false;
  }
  if (values.branchId.isEmpty()) {
    showSnackOn(messenger, state.bilingual(FloorsText::chooseBranch));
    co_return false;
  }
  const Json payload = floorPayload(values);
  QString failure;
  try {
    co_await state.sendMutation(floorPath(id), payload,
                                id ? QStringLiteral("PUT") : QStringLiteral("POST"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  showSnackOn(messenger, state.bilingual(id ? FloorsText::floorUpdated : FloorsText::floorCreated) +
                             QStringLiteral(" · ") + name);
  co_return true;
}

} // namespace

namespace detail {

FloorFormBody::FloorFormBody(AppState &state, const Json &branches,
                             const std::optional<QString> &presetBranch,
                             const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state) {
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  if (edit) {
    const auto branch = branchIdOf(row);
    _draft.branchId = branch ? QString::number(*branch) : QString();
  } else {
    _draft.branchId = presetBranch ? *presetBranch : defaultBranchId(branches);
  }
  _draft.isDefault = edit && floorIsDefault(row);
  _draft.isActive = !edit || branchIsActive(row);

  QList<FormSelectOption> options;
  for (const Json &branch : jsonListRef(branches))
    options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
  _branch = new FormSelect(
      std::nullopt, state.bilingual(FloorsText::selectBranch), options,
      [this](const QString &value) { setBranch(value); }, QStringLiteral("floor-branch"));

  _name = floorField(QStringLiteral("floor-name"), edit ? floorName(row) : QString(),
                     state.bilingual(FloorsText::nameHint));
  _name->setInputMethodHints(Qt::ImhPreferUppercase);
  _number = digitsField(QStringLiteral("floor-number"),
                        edit ? QString::number(floorNumberOf(row)) : QStringLiteral("1"),
                        QStringLiteral("1"));
  _slug = floorField(QStringLiteral("floor-slug"), branchSlug(row).value_or(QString()), QString());
  _description = new QPlainTextEdit(floorDescription(row).value_or(QString()));
  _description->setObjectName(QStringLiteral("floor-description"));
  _description->setPlaceholderText(state.bilingual(FloorsText::descriptionHint));
  const int line = _description->fontMetrics().lineSpacing();
  _description->setMinimumHeight(line * 2 + 16);
  _description->setMaximumHeight(line * 3 + 16);
  _sort = digitsField(QStringLiteral("floor-sort"),
                      edit ? QString::number(sortOrderOf(row)) : QStringLiteral("0"),
                      QStringLiteral("0"));

  _default = new SwitchRow(
      state.bilingual(FloorsText::defaultFloor), state.bilingual(FloorsText::defaultFloorHelp),
      _draft.isDefault,
      [this](bool on) {
        _draft.isDefault = on;
        _changed();
      },
      QStringLiteral("floor-default"));
  _active = new SwitchRow(
      state.bilingual(BranchesText::active), state.bilingual(FloorsText::activeHelp),
      _draft.isActive,
      [this](bool on) {
        _draft.isActive = on;
        _changed();
      },
      QStringLiteral("floor-active"));

  _nameRow = new FieldRow(state.bilingual(BranchesText::name), _name, true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(new FieldRow(state.bilingual(FloorsText::branch), _branch, true));
  column->addWidget(
      new FieldGrid({_nameRow, new FieldRow(state.bilingual(FloorsText::floorNumber), _number)}));
  column->addWidget(new FieldRow(state.bilingual(BranchesText::slug), _slug, false, std::nullopt,
                                 state.bilingual(BranchesText::leaveEmptyToAutoGenerate)));
  column->addWidget(new FieldRow(state.bilingual(FloorsText::description), _description));
  column->addWidget(_default);
  column->addWidget(_active);
  column->addWidget(new FieldRow(state.bilingual(BranchesText::sortOrder), _sort, false,
                                 std::nullopt, state.bilingual(BranchesText::lowerNumbersFirst)));

  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_draft.nameError) setNameError(std::nullopt);
  });
  connect(_name, &QLineEdit::textChanged, this, [this] { _changed(); });
  _changed();
}

FloorFormValues FloorFormBody::values() const {
  FloorFormValues v;
  v.branchId = _draft.branchId;
  v.name = _name->text();
  v.slug = _slug->text();
  v.floorNumber = _number->text();
  v.description = _description->toPlainText();
  v.isDefault = _draft.isDefault;
  v.isActive = _draft.isActive;
  v.sortOrder = _sort->text();
  return v;
}

void FloorFormBody::setNameError(const std::optional<QString> &error) {
  _draft.nameError = error;
  _changed();
}

void FloorFormBody::setBranch(const QString &id) {
  _draft.branchId = id;
  _changed();
}

void FloorFormBody::_changed() {
  const QString trimmed = _name->text().trimmed();
  _slug->setPlaceholderText(trimmed.isEmpty() ? _state.bilingual(BranchesText::autoGenerated)
                                              : slugify(_name->text()));
  _nameRow->setError(_draft.nameError);
  _branch->setValue(_draft.branchId.isEmpty() ? std::nullopt
                                              : std::optional<QString>(_draft.branchId));
  _default->setValue(_draft.isDefault);
  _active->setValue(_draft.isActive);
}

} // namespace detail

QCoro::Task<bool> FloorFormSheet(QWidget *context, Json branches, bool mayDelete,
                                 std::optional<QString> presetBranch, std::optional<Json> editing,
                                 std::optional<QString> lockedMessage,
                                 FormDeleteButton::OnDelete onDelete, AppState &state,
                                 std::function<void()> onLateSuccess) {
  std::optional<qint64> id;
  if (editing) id = displayId(*editing);
  auto *body = new detail::FloorFormBody(state, branches, presetBranch, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? FloorsText::editFloor : FloorsText::addFloor);
  params.subtitle = state.bilingual(FloorsText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? BranchesText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = floorPath(id);
  params.lockedMessage = std::move(lockedMessage);
  if (onDelete)
    params.footer = new FormDeleteButton(std::move(onDelete), state.bilingual(UiText::deleteText),
                                         QStringLiteral("floor-form-delete"), mayDelete);
  AppState *s = &state;
  QPointer<detail::FloorFormBody> held(body);
  params.onSubmit = [s, held, id](OperationKey key) { return submitFloorForm(*s, held, id, key); };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->nameField());
  if (onLateSuccess)
    QObject::connect(sheet, &FormSheet::lateSuccess, sheet, std::move(onLateSuccess));
  const bool saved = co_await showFormSheet(context, sheet);
  co_return saved;
}

} // namespace kordal
