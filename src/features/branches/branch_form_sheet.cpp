/*
 * Builds the branch create/edit form and runs it as a sheet. The constructor fills a BranchDraft
 * from the edited row, or from defaults for a new branch, creates the text fields, time pickers,
 * day chips and switches, and lays them out. _changed then redraws every draft-driven part.
 * BranchFormSheet puts the body into FormSheet::Params and routes submit to submitBranchForm,
 * which validates the name, sends the record and writes the saved name into a shared string.
 * saveRecordSheet reads that string once the sheet ends.
 */
#include "features/branches/branch_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/slug.h"
#include "features/branches/branches_form_parts.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// With no fallback a missing text becomes an empty QString, so a new branch's fields start blank.
QString branchOr(const std::optional<QString> &text, const QString &fallback = {}) {
  return text.value_or(fallback);
}

// With id 7 this gives "/api/tenant/branches/7"; without an id it gives the collection path. The
// same value serves as the sheet's guard path, so the guard and the request address match.
QString branchPath(const std::optional<qint64> &id) {
  return id ? QStringLiteral("/api/tenant/branches/") + QString::number(*id)
            : QStringLiteral("/api/tenant/branches");
}

// Checks the name, sends the branch and reports; the message area was taken before the send.
QCoro::Task<bool> submitBranchForm(AppState &state, QPointer<detail::BranchFormBody> body,
                                   std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                   OperationKey key) {
  // The body can be destroyed while the sheet is waiting; a dead QPointer ends the submit with
  // false and sends nothing.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const BranchFormValues values = body->values();
  const QString name = values.name.trimmed();
  // The name is trimmed first, so a name of only spaces counts as empty. It shows the
  // required-field error on the name row and no request is made.
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(BranchesText::fieldRequired));
    co_return false;
  }
  const Json payload = branchPayload(values);
  // id.has_value() marks the save as an update, which pairs with the PUT/POST guard chosen in
  // BranchFormSheet. A failed send returns false before the snack is shown and before savedName is
  // written.
  if (!co_await sendRecordSave(state, branchPath(id), payload, id.has_value(), key, messenger))
    co_return false;
  // The snack joins the created/updated word and the trimmed name with " · ". savedName is written
  // only after this point, so the sheet's reader sees a name only when a save has succeeded.
  showSnackOn(messenger,
              state.bilingual(id ? BranchesText::branchUpdated : BranchesText::branchCreated) +
                  QStringLiteral(" · ") + name);
  *savedName = name;
  co_return true;
}

} // namespace

namespace detail {

BranchFormBody::BranchFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state) {
  // For a new branch the row is an empty object. The reader calls below still run on it; every
  // value they return is taken only under edit or passed through branchOr.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  // 08:00 and 21:00 are used both for a new branch and for an edited row that has no stored time.
  _draft.openingTime =
      edit ? branchOr(branchOpeningTime(row), QStringLiteral("08:00")) : QStringLiteral("08:00");
  _draft.closingTime =
      edit ? branchOr(branchClosingTime(row), QStringLiteral("21:00")) : QStringLiteral("21:00");
  _draft.workingDays = edit ? branchWorkingDays(row) : QStringList();
  // An empty day list, whether the branch is new or the stored row has no days, starts the form
  // with every week day selected.
  if (_draft.workingDays.isEmpty()) _draft.workingDays = weekDayKeys();
  _draft.isMain = edit && branchIsMain(row);
  // A new branch starts active but not main.
  _draft.isActive = !edit || branchIsActive(row);

  const QString phoneHint = QStringLiteral("01XXXXXXXXX");
  // The name is read from the row only when editing. The other fields go through branchOr, which
  // gives a blank field when the reader returns nothing.
  _name = formTextField(QStringLiteral("branch-name"), edit ? branchName(row) : QString(),
                        state.bilingual(BranchesText::nameHint));
  _slug = formTextField(QStringLiteral("branch-slug"), branchOr(branchSlug(row)), QString());
  _location = formTextField(QStringLiteral("branch-location"), branchOr(branchLocation(row)),
                            state.bilingual(BranchesText::locationHint));
  _phone = formTextField(QStringLiteral("branch-phone"), branchOr(branchPhone(row)), phoneHint);
  // Input-method hints only ask an on-screen keyboard for a dial pad or an email layout; they do
  // not filter what is typed.
  _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  _email = formTextField(QStringLiteral("branch-email"), branchOr(branchEmail(row)),
                         QStringLiteral("branch@example.com"));
  _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  _managerName =
      formTextField(QStringLiteral("branch-manager-name"), branchOr(branchManagerName(row)),
                    state.bilingual(BranchesText::fullName));
  _managerPhone = formTextField(QStringLiteral("branch-manager-phone"),
                                branchOr(branchManagerPhone(row)), phoneHint);
  _managerPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  _sort = formDigitsField(QStringLiteral("branch-sort"),
                          edit ? QString::number(sortOrderOf(row)) : QStringLiteral("0"),
                          QStringLiteral("0"));

  // The picker callbacks check self first, so a click that arrives after the body is destroyed
  // starts no coroutine.
  QPointer<BranchFormBody> self(this);
  const QIcon clock = branchesIcon(BranchesIcon::clock, ColorRole::secondaryText);
  const QString pick = state.bilingual(BranchesText::pickATime);
  // The value starts empty; the _changed call at the end of the constructor shows the draft time.
  _opening = new PickerButton(
      clock, std::nullopt, pick,
      [self] {
        if (self) fireAndForget(self->_pickTime(true), QStringLiteral("Branch opening time"));
      },
      QStringLiteral("branch-opening-time"));
  _closing = new PickerButton(
      clock, std::nullopt, pick,
      [self] {
        if (self) fireAndForget(self->_pickTime(false), QStringLiteral("Branch closing time"));
      },
      QStringLiteral("branch-closing-time"));

  auto *dayBox = new QWidget;
  auto *flow = new FlowLayout(dayBox, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  // Chips are created in weekDayKeys order, so _days[i] belongs to weekDayKeys()[i]. _changed
  // relies on that index match.
  for (const QString &key : weekDayKeys()) {
    auto *chip = new QPushButton(dayShortLabel(key), dayBox);
    chip->setObjectName(QStringLiteral("branch-day-") + key);
    chip->setCheckable(true);
    // clicked(bool) carries the chip's new checked state, which becomes the select or deselect of
    // toggleDay.
    connect(chip, &QPushButton::clicked, this, [this, key](bool on) { toggleDay(key, on); });
    flow->addWidget(chip);
    _days << chip;
  }

  auto redraw = [this] { _changed(); };
  // keepFlag is given the draft's own flag fields and the redraw, so a switch change reaches
  // _draft and then redraws the form.
  _main = new SwitchRow(state.bilingual(BranchesText::mainBranch),
                        state.bilingual(BranchesText::mainBranchHelp), _draft.isMain,
                        keepFlag(_draft.isMain, redraw), QStringLiteral("branch-main"));
  _active = new SwitchRow(state.bilingual(BranchesText::active),
                          state.bilingual(BranchesText::activeHelp), _draft.isActive,
                          keepFlag(_draft.isActive, redraw), QStringLiteral("branch-active"));

  // _nameRow is kept as a member because _changed puts the name error on this row.
  _nameRow = new FieldRow(state.bilingual(BranchesText::name), _name, true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(_nameRow);
  column->addWidget(new FieldRow(state.bilingual(BranchesText::slug), _slug, false, std::nullopt,
                                 state.bilingual(BranchesText::leaveEmptyToAutoGenerate)));
  column->addWidget(new FieldRow(state.bilingual(BranchesText::location), _location));
  column->addWidget(new FieldGrid({new FieldRow(state.bilingual(BranchesText::phone), _phone),
                                   new FieldRow(state.bilingual(BranchesText::email), _email)}));
  column->addWidget(new SectionLabel(state.bilingual(BranchesText::manager)));
  column->addWidget(
      new FieldGrid({new FieldRow(state.bilingual(BranchesText::managerName), _managerName),
                     new FieldRow(state.bilingual(BranchesText::managerPhone), _managerPhone)}));
  column->addWidget(new SectionLabel(state.bilingual(BranchesText::openingHours)));
  column->addWidget(
      new FieldGrid({new FieldRow(state.bilingual(BranchesText::openingTime), _opening),
                     new FieldRow(state.bilingual(BranchesText::closingTime), _closing)}));
  column->addWidget(new FieldRow(state.bilingual(BranchesText::workingDays), dayBox));
  column->addWidget(_main);
  column->addWidget(_active);
  column->addWidget(sortOrderRow(state, _sort));

  // Because redraw is connected to textChanged, the slug placeholder follows every change of the
  // name, including programmatic ones.
  followNameField(_name, this, [this] { _changed(); });
  // This first redraw pushes the draft's times, days and switches into the widgets.
  _changed();
}

// The text fields are read live and the rest comes from the draft. The name stays untrimmed here;
// submit does the trimming.
BranchFormValues BranchFormBody::values() const {
  BranchFormValues v;
  v.name = _name->text();
  v.slug = _slug->text();
  v.location = _location->text();
  v.phone = _phone->text();
  v.email = _email->text();
  v.managerName = _managerName->text();
  v.managerPhone = _managerPhone->text();
  v.openingTime = _draft.openingTime;
  v.closingTime = _draft.closingTime;
  v.workingDays = _draft.workingDays;
  v.isMain = _draft.isMain;
  v.isActive = _draft.isActive;
  v.sortOrder = _sort->text();
  return v;
}

void BranchFormBody::setNameError(const std::optional<QString> &error) {
  _draft.nameError = error;
  _changed();
}

// Example: with days [A, B], deselecting A gives [B], and selecting A again gives [B, A].
void BranchFormBody::toggleDay(const QString &key, bool selected) {
  QStringList days = _draft.workingDays;
  days.removeAll(key);
  if (selected) days << key;
  _draft.workingDays = days;
  _changed();
}

// The picker opens at the stored time for the chosen end of the day.
QCoro::Task<> BranchFormBody::_pickTime(bool opening) {
  QPointer<BranchFormBody> self(this);
  const QTime start = pickerStartTime(opening ? _draft.openingTime : _draft.closingTime);
  const std::optional<QTime> picked = co_await showTimePicker(this, start);
  // The body can be destroyed while the picker is open, so self is checked after the await. A
  // cancelled picker gives no value and the old time stays.
  if (!self || !picked) co_return;
  (opening ? _draft.openingTime : _draft.closingTime) = pickedTimeText(*picked);
  _changed();
}

void BranchFormBody::_changed() {
  const QString trimmed = _name->text().trimmed();
  _slug->setPlaceholderText(trimmed.isEmpty() ? _state.bilingual(BranchesText::autoGenerated)
                                              : slugify(_name->text()));
  _nameRow->setError(_draft.nameError);
  // An empty time string shows as no value on the picker button.
  auto shownTime = [](const QString &time) {
    return time.isEmpty() ? std::nullopt : std::optional<QString>(time);
  };
  _opening->setValue(shownTime(_draft.openingTime));
  _closing->setValue(shownTime(_draft.closingTime));
  for (int i = 0; i < _days.size(); ++i) {
    const bool on = _draft.workingDays.contains(weekDayKeys()[i]);
    _days[i]->setChecked(on);
    // The style is re-polished only when setButtonKind reports a change, so the stylesheet is
    // applied again for the new kind without reworking chips that did not change.
    if (setButtonKind(_days[i], on ? ButtonKind::primary : ButtonKind::outlined)) {
      _days[i]->style()->unpolish(_days[i]);
      _days[i]->style()->polish(_days[i]);
    }
  }
  _main->setValue(_draft.isMain);
  _active->setValue(_draft.isActive);
}

} // namespace detail

// The row id is read once from the edited row; its presence decides the title, the submit label,
// the PUT or POST guard and the path.
QCoro::Task<std::optional<QString>>
BranchFormSheet(QWidget *context, std::optional<Json> editing, std::optional<QString> lockedMessage,
                FormDeleteButton::OnDelete onDelete, AppState &state,
                std::function<void(const QString &name)> onLateSuccess) {
  std::optional<qint64> id;
  if (editing) id = branchId(*editing);
  auto *body = new detail::BranchFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? BranchesText::editBranch : BranchesText::addBranch);
  params.subtitle = state.bilingual(BranchesText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? BranchesText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = branchPath(id);
  params.lockedMessage = std::move(lockedMessage);
  // The delete button goes into the footer through addFormDelete, using the onDelete passed in by
  // the page.
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("branch-form-delete"), true);
  AppState *s = &state;
  // held lets a submit that runs after the body is destroyed end with false.
  QPointer<detail::BranchFormBody> held(body);
  // savedName is shared by the submit and saveRecordSheet; it stays empty unless a save succeeded.
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitBranchForm(*s, held, id, savedName, key);
  };
  // body->nameField() is handed to saveRecordSheet along with savedName and onLateSuccess.
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_branch_form_sheet.cpp"
