/*
 * Builds the form that creates or edits a table and connects its submit to a save request.
 * TableFormSheet makes a TableFormBody from the loaded branches and floors, fills
 * FormSheet::Params and hands them to saveRecordSheet. The sheet's submit runs submitTableForm,
 * which checks the body's values, sends a POST to the collection path or a PUT to the row's path,
 * and writes the trimmed name into a shared string. Inside the body, _draft holds the branch,
 * floor, type, status, switches and name error. Every change goes through _changed, which pushes
 * the draft back into the controls and rebuilds the floor select when the branch moved.
 */
#include "features/tables/table_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/branches/branches_form_parts.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "features/tables/tables_columns.h"
#include "features/tables/tables_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// With an id this is the row's path, so id 42 gives /api/tenant/tables/42; without one it is the
// collection path. TableFormSheet uses the same string for the guard path and the submit uses it
// for the save, so the two agree on which record is written.
QString tableFormPath(const std::optional<qint64> &id) {
  return id ? QStringLiteral("/api/tenant/tables/") + QString::number(*id)
            : QStringLiteral("/api/tenant/tables");
}

// Draft ids are empty when unset; this turns that into none before they are passed to a
// FormSelect.
std::optional<QString> shownOrNone(const QString &value) {
  return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Checks the name, the floor and the branch, sends the table and reports on the page's
// message area.
QCoro::Task<bool> submitTableForm(AppState &state, QPointer<detail::TableFormBody> body,
                                  std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                  OperationKey key) {
  // The body is held through a QPointer, so a body destroyed before the submit runs ends it with
  // false and sends nothing.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const TableFormValues values = body->values();
  // A name of only spaces counts as empty. It marks the name row through the draft instead of
  // showing a snack.
  const QString name = values.name.trimmed();
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(BranchesText::fieldRequired));
    co_return false;
  }
  if (values.floorId.isEmpty()) {
    showSnackOn(messenger, state.bilingual(TablesText::chooseFloor));
    co_return false;
  }
  // tableSubmitBranch works from the draft's place and the loaded floors. None stops the submit
  // before any request is made.
  const auto branch = tableSubmitBranch(body->draft().place, body->floors());
  if (!branch) {
    showSnackOn(messenger, state.bilingual(FloorsText::chooseBranch));
    co_return false;
  }
  if (!tableMinChargeReadable(values.minCharge)) {
    showSnackOn(messenger, state.bilingual(TablesText::chargeInvalid));
    co_return false;
  }
  const Json payload = tablePayload(values, *branch);
  // id decides both the path and the update flag. A false result returns without the success snack
  // and leaves savedName untouched.
  if (!co_await sendRecordSave(state, tableFormPath(id), payload, id.has_value(), key, messenger))
    co_return false;
  showSnackOn(messenger, state.bilingual(id ? TablesText::tableUpdated : TablesText::tableCreated) +
                             QStringLiteral(" · ") + name);
  *savedName = name;
  co_return true;
}

} // namespace

namespace detail {

TableFormBody::TableFormBody(AppState &state, const Json &branches, const Json &floors,
                             const TableFormPrefill &prefill, const std::optional<Json> &editing,
                             QWidget *parent)
    : QWidget(parent), _state(state), _floors(jsonListRef(floors)) {
  // For a new table row is an empty object; the row readers below run only when edit is true.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  if (edit) {
    const auto branch = branchIdOf(row);
    const auto floor = tableFloorId(row);
    _draft.place.branchId = branch ? QString::number(*branch) : QString();
    _draft.place.floorId = floor ? QString::number(*floor) : QString();
    _draft.type = tableType(row);
    _draft.status = tableStatus(row);
    _draft.isBookable = tableIsBookable(row);
    _draft.isActive = branchIsActive(row);
  } else {
    // The prefill wins over the page's filter. A prefill branch "3" with filter "5" starts on 3;
    // with neither, defaultBranchId picks one from branches. The floor has no such default and
    // stays empty.
    _draft.place.branchId = prefill.branchId       ? *prefill.branchId
                            : prefill.branchFilter ? *prefill.branchFilter
                                                   : defaultBranchId(branches);
    _draft.place.floorId = prefill.floorId       ? *prefill.floorId
                           : prefill.floorFilter ? *prefill.floorFilter
                                                 : QString();
    _draft.type = QStringLiteral("regular");
    _draft.status = QStringLiteral("available");
  }

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  QList<QWidget *> rows;
  // The branch select exists only with two or more branches. Otherwise _branch stays null, and
  // _changed and the submit rely on the prefilled or derived branch.
  if (jsonListRef(branches).size() > 1) {
    QList<FormSelectOption> options;
    for (const Json &branch : jsonListRef(branches))
      options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
    _branch = new FormSelect(
        shownOrNone(_draft.place.branchId), state.bilingual(FloorsText::selectBranch), options,
        [this](const QString &value) { _onBranchChanged(value); }, QStringLiteral("table-branch"));
    rows << new FieldRow(state.bilingual(FloorsText::branch), _branch);
  }
  // The floor select sits alone in its own box, so _buildFloorSelect can replace it without
  // touching the field grid.
  auto *floorBox = new QWidget;
  _floorSlot = new QVBoxLayout(floorBox);
  _floorSlot->setContentsMargins(0, 0, 0, 0);
  // This must follow the creation of _floorSlot, which it fills. It also records _floorsOf for the
  // first time.
  _buildFloorSelect();
  rows << new FieldRow(state.bilingual(FloorsText::floor), floorBox, true);

  _name = formTextField(QStringLiteral("table-name"), edit ? rowName(row) : QString(),
                        state.bilingual(TablesText::nameHint));
  _name->setInputMethodHints(Qt::ImhPreferUppercase);
  _nameRow = new FieldRow(state.bilingual(BranchesText::name), _name, true);
  rows << _nameRow;
  _number = formTextField(QStringLiteral("table-number"),
                          edit ? tableNumberOf(row).value_or(QString()) : QString(),
                          QStringLiteral("T1"));
  rows << new FieldRow(state.bilingual(TablesText::tableNumber), _number, false, std::nullopt,
                       state.bilingual(TablesText::tableNumberHelp));
  _capacity = formDigitsField(QStringLiteral("table-capacity"),
                              edit ? QString::number(tableCapacity(row)) : QStringLiteral("4"),
                              QStringLiteral("4"));
  rows << new FieldRow(state.bilingual(TablesText::capacity), _capacity, true);

  QList<FormSelectOption> types;
  for (const QString &code : tables::tableTypes())
    types << FormSelectOption{tableTypeLabel(state, code), code};
  _type = new FormSelect(
      _draft.type, std::nullopt, types,
      [this](const QString &value) {
        _draft.type = value;
        _changed();
      },
      QStringLiteral("table-type"));
  rows << new FieldRow(state.bilingual(TablesText::type), _type);
  QList<FormSelectOption> statuses;
  for (const QString &code : tables::tableStatuses())
    statuses << FormSelectOption{tableStatusLabel(state, code), code};
  _status = new FormSelect(
      _draft.status, std::nullopt, statuses,
      [this](const QString &value) {
        _draft.status = value;
        _changed();
      },
      QStringLiteral("table-status"));
  rows << new FieldRow(state.bilingual(TablesText::status), _status);

  auto *chargeBox = new QWidget;
  auto *chargeLine = new QHBoxLayout(chargeBox);
  chargeLine->setContentsMargins(0, 0, 0, 0);
  chargeLine->setSpacing(Spacing::xs);
  auto *prefix = new KitLabel(QStringLiteral("৳ "), TextRole::body, chargeBox);
  prefix->setObjectName(QStringLiteral("table-min-charge-prefix"));
  chargeLine->addWidget(prefix);
  _minCharge = formTextField(QStringLiteral("table-min-charge"),
                             edit ? tableMinChargeText(row) : QString(), QStringLiteral("0.00"));
  _minCharge->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  chargeLine->addWidget(_minCharge, 1);
  rows << new FieldRow(state.bilingual(TablesText::minimumCharge), chargeBox);
  column->addWidget(new FieldGrid(rows));

  auto redraw = [this] { _changed(); };
  _bookable = new SwitchRow(state.bilingual(TablesText::bookable),
                            state.bilingual(TablesText::bookableHelp), _draft.isBookable,
                            keepFlag(_draft.isBookable, redraw), QStringLiteral("table-bookable"));
  _active = new SwitchRow(state.bilingual(BranchesText::active),
                          state.bilingual(TablesText::activeHelp), _draft.isActive,
                          keepFlag(_draft.isActive, redraw), QStringLiteral("table-active"));
  column->addWidget(_bookable);
  column->addWidget(_active);
  _sort = formDigitsField(QStringLiteral("table-sort"),
                          edit ? QString::number(sortOrderOf(row)) : QStringLiteral("0"),
                          QStringLiteral("0"));
  column->addWidget(sortOrderRow(state, _sort));
  followNameField(_name, this);
  // The first _changed pushes the starting draft into every control. _floorsOf already equals the
  // branch here, so the floor select is only given its value and is not rebuilt.
  _changed();
}

void TableFormBody::_buildFloorSelect() {
  // This records the branch the options were built for; _changed compares it with the draft's
  // branch to decide on a rebuild.
  _floorsOf = _draft.place.branchId;
  QList<FormSelectOption> options;
  // The options list only the floors that floorsOfBranch keeps for this branch, with each value
  // being the floor's displayId in decimal.
  for (const Json &floor : floorsOfBranch(_floors, _floorsOf))
    options << FormSelectOption{floorName(floor), QString::number(displayId(floor))};
  if (_floor) {
    // The old select may be the sender of the change that asked for this one.
    _floorSlot->removeWidget(_floor);
    // deleteLater waits for the event loop, so the old select is also hidden now; without that it
    // would show beside the new one until then.
    _floor->hide();
    _floor->deleteLater();
  }
  _floor = new FormSelect(
      shownOrNone(_draft.place.floorId), _state.bilingual(TablesText::selectFloor), options,
      [this](const QString &value) { _onFloorChanged(value); }, QStringLiteral("table-floor"));
  _floorSlot->addWidget(_floor);
}

// Selects and switches come from the draft and text fields straight from the widgets. Nothing is
// trimmed or checked here.
TableFormValues TableFormBody::values() const {
  TableFormValues v;
  v.branchId = _draft.place.branchId;
  v.floorId = _draft.place.floorId;
  v.name = _name->text();
  v.tableNumber = _number->text();
  v.capacity = _capacity->text();
  v.type = _draft.type;
  v.status = _draft.status;
  v.minCharge = _minCharge->text();
  v.isBookable = _draft.isBookable;
  v.isActive = _draft.isActive;
  v.sortOrder = _sort->text();
  return v;
}

void TableFormBody::setNameError(const std::optional<QString> &error) {
  // This goes through _changed so the name row shows the error at once; it stays in the draft
  // until set again.
  _draft.nameError = error;
  _changed();
}

void TableFormBody::_onFloorChanged(const QString &value) {
  // Both place updates go through helpers that see the loaded floors. _changed then brings both
  // selects in line with whatever place they return.
  _draft.place = tablePlaceAfterFloor(_draft.place, value, _floors);
  _changed();
}

void TableFormBody::_onBranchChanged(const QString &value) {
  _draft.place = tablePlaceAfterBranch(_draft.place, value, _floors);
  _changed();
}

// Every change re-pushes the whole draft, so handlers only edit _draft and call this. Example: a
// branch change from "2" to "5" leaves _floorsOf at "2", so the floor options are rebuilt for 5;
// otherwise the existing floor select only gets its value.
void TableFormBody::_changed() {
  _nameRow->setError(_draft.nameError);
  if (_branch) _branch->setValue(shownOrNone(_draft.place.branchId));
  if (_draft.place.branchId != _floorsOf)
    _buildFloorSelect();
  else
    _floor->setValue(shownOrNone(_draft.place.floorId));
  _type->setValue(_draft.type);
  _status->setValue(_draft.status);
  _bookable->setValue(_draft.isBookable);
  _active->setValue(_draft.isActive);
}

} // namespace detail

QCoro::Task<std::optional<QString>>
TableFormSheet(QWidget *context, Json branches, std::optional<Json> editing,
               std::optional<QString> branchFilter, std::optional<QString> floorFilter, Json floors,
               std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
               std::optional<QString> prefillBranch, std::optional<QString> prefillFloor,
               AppState &state, std::function<void(const QString &name)> onLateSuccess) {
  std::optional<qint64> id;
  // The edited row's id fixes the save path, and editing alone fixes the guard method below.
  if (editing) id = tableRowId(*editing);
  // Member order follows TableFormPrefill: prefill branch, prefill floor, branch filter, floor
  // filter.
  detail::TableFormPrefill prefill{std::move(prefillBranch), std::move(prefillFloor),
                                   std::move(branchFilter), std::move(floorFilter)};
  auto *body = new detail::TableFormBody(state, branches, floors, prefill, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? TablesText::editTable : TablesText::addTable);
  params.subtitle = state.bilingual(TablesText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? BranchesText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = tableFormPath(id);
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("table-form-delete"), true);
  AppState *s = &state;
  // The submit lambda reaches the body only through this QPointer, so a submit after the body is
  // gone returns false without touching it.
  QPointer<detail::TableFormBody> held(body);
  // One string is shared by the submit and saveRecordSheet. It stays empty until a save succeeds.
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitTableForm(*s, held, id, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_table_form_sheet.cpp"
