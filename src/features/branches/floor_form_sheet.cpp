/*
 * Builds the floor form and runs it as a sheet. FloorFormBody keeps the chosen branch and the two
 * switch flags in a draft, while the text fields hold everything else; after each change, _changed
 * pushes the draft back into the widgets. FloorFormSheet creates the body and fills the sheet's
 * params: title, labels, guard method and path, and the optional delete. It then hands submission
 * to submitFloorForm, which checks the input, sends the floor and reports the result. The saved
 * name travels back through a shared string that is written only after a successful save, and
 * saveRecordSheet answers it to the caller.
 */
#include "features/branches/floor_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/slug.h"
#include "features/branches/branches_form_parts.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// With an id this names that floor, used for the PUT: id 7 gives "/api/tenant/floors/7". Without
// an id it is the collection path used for the POST. The same string also serves as the sheet's
// guard path.
QString floorPath(const std::optional<qint64> &id) {
  return id ? QStringLiteral("/api/tenant/floors/") + QString::number(*id)
            : QStringLiteral("/api/tenant/floors");
}

// Checks the name, then the branch, sends the floor and reports on the page's message area.
QCoro::Task<bool> submitFloorForm(AppState &state, QPointer<detail::FloorFormBody> body,
                                  std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                  OperationKey key) {
  // The body is reached through a QPointer, so a body destroyed before the submit runs ends it as
  // not saved.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const FloorFormValues values = body->values();
  // The trimmed name is checked for emptiness and is also what the success message and savedName
  // carry, so a name of only spaces shows the required error under the name row.
  const QString name = values.name.trimmed();
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(BranchesText::fieldRequired));
    co_return false;
  }
  // An empty branchId means no branch is chosen. Unlike the name, this gives a snack on the page
  // and no field error.
  if (values.branchId.isEmpty()) {
    showSnackOn(messenger, state.bilingual(FloorsText::chooseBranch));
    co_return false;
  }
  const Json payload = floorPayload(values);
  // Whether this is an edit comes from id alone. On a false answer the submit stops and savedName
  // stays empty.
  if (!co_await sendRecordSave(state, floorPath(id), payload, id.has_value(), key, messenger))
    co_return false;
  // For example, a new floor typed as "Ground " reports the floor-created text followed by " ·
  // Ground".
  showSnackOn(messenger, state.bilingual(id ? FloorsText::floorUpdated : FloorsText::floorCreated) +
                             QStringLiteral(" · ") + name);
  *savedName = name;
  co_return true;
}

} // namespace

namespace detail {

FloorFormBody::FloorFormBody(AppState &state, const Json &branches,
                             const std::optional<QString> &presetBranch,
                             const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state) {
  // On create the row is an empty object; the slug and description readers below run on it
  // regardless of edit.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  if (edit) {
    const auto branch = branchIdOf(row);
    // An edited floor without a branch id starts with no branch, and the submit refuses it until
    // one is chosen.
    _draft.branchId = branch ? QString::number(*branch) : QString();
  } else {
    // A new floor takes presetBranch when the page passes one, otherwise defaultBranchId of the
    // loaded branches.
    _draft.branchId = presetBranch ? *presetBranch : defaultBranchId(branches);
  }
  // New floors start as not default and active; edited floors take both flags from their row.
  _draft.isDefault = edit && floorIsDefault(row);
  _draft.isActive = !edit || branchIsActive(row);

  QList<FormSelectOption> options;
  for (const Json &branch : jsonListRef(branches))
    options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
  // Choices go through setBranch, so the draft, not the select, is what values() and the submit
  // read.
  _branch = new FormSelect(
      std::nullopt, state.bilingual(FloorsText::selectBranch), options,
      [this](const QString &value) { setBranch(value); }, QStringLiteral("floor-branch"));

  _name = formTextField(QStringLiteral("floor-name"), edit ? floorName(row) : QString(),
                        state.bilingual(FloorsText::nameHint));
  _name->setInputMethodHints(Qt::ImhPreferUppercase);
  _number = formDigitsField(QStringLiteral("floor-number"),
                            edit ? QString::number(floorNumberOf(row)) : QStringLiteral("1"),
                            QStringLiteral("1"));
  _slug =
      formTextField(QStringLiteral("floor-slug"), branchSlug(row).value_or(QString()), QString());
  _description = new QPlainTextEdit(floorDescription(row).value_or(QString()));
  _description->setObjectName(QStringLiteral("floor-description"));
  _description->setPlaceholderText(state.bilingual(FloorsText::descriptionHint));
  // The description box is limited to between two and three text lines plus 16 px. With an 18 px
  // line spacing that is 52 to 70 px.
  const int line = _description->fontMetrics().lineSpacing();
  _description->setMinimumHeight(line * 2 + 16);
  _description->setMaximumHeight(line * 3 + 16);
  _sort = formDigitsField(QStringLiteral("floor-sort"),
                          edit ? QString::number(sortOrderOf(row)) : QStringLiteral("0"),
                          QStringLiteral("0"));

  // keepFlag stores each switch's new state in _draft, and the redraw then brings the widgets in
  // line with it.
  auto redraw = [this] { _changed(); };
  _default = new SwitchRow(state.bilingual(FloorsText::defaultFloor),
                           state.bilingual(FloorsText::defaultFloorHelp), _draft.isDefault,
                           keepFlag(_draft.isDefault, redraw), QStringLiteral("floor-default"));
  _active = new SwitchRow(state.bilingual(BranchesText::active),
                          state.bilingual(FloorsText::activeHelp), _draft.isActive,
                          keepFlag(_draft.isActive, redraw), QStringLiteral("floor-active"));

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
  column->addWidget(sortOrderRow(state, _sort));
  // The first _changed fills the slug preview, the select and the switches before the form is
  // shown. followNameField reruns it as the name is typed.
  _changed();
  followNameField(_name, this, [this] { _changed(); });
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

// Passing nullopt clears the error. Whatever is set stays under the name row until the next call.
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
  // An empty branchId is shown as a select with no value, rather than as a choice of an empty
  // option.
  _branch->setValue(_draft.branchId.isEmpty() ? std::nullopt
                                              : std::optional<QString>(_draft.branchId));
  _default->setValue(_draft.isDefault);
  _active->setValue(_draft.isActive);
}

} // namespace detail

QCoro::Task<std::optional<QString>>
FloorFormSheet(QWidget *context, Json branches, bool mayDelete, std::optional<QString> presetBranch,
               std::optional<Json> editing, std::optional<QString> lockedMessage,
               FormDeleteButton::OnDelete onDelete, AppState &state,
               std::function<void(const QString &name)> onLateSuccess) {
  // id stays empty on create, so the guard path, the method and the submit all follow the POST
  // case.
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
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("floor-form-delete"), mayDelete);
  // The submit lambda captures a plain AppState pointer and a QPointer to the body, so a body that
  // is gone reaches submitFloorForm as null.
  AppState *s = &state;
  QPointer<detail::FloorFormBody> held(body);
  // savedName is shared between the submit, which writes it, and saveRecordSheet, which reads it.
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitFloorForm(*s, held, id, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_floor_form_sheet.cpp"
