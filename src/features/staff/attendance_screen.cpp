/*
 * Drives the staff attendance page, which has a one-day roster, a date-range report with
 * per-employee totals, and the list of attendance records for that range. The roster summary is
 * loaded by its own coroutine with a generation counter. The range report goes through the list
 * base class's _load/_read/_take path, and _take stores its rows as the records table. Every
 * setter changes state, calls _update, then starts the matching load. _updateParts rebuilds each
 * layout slot only when the Json key describing its inputs changes, so unrelated state changes
 * leave the other widgets in place.
 */
#include "features/staff/attendance_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/reports/model/report_periods.h"
#include "features/staff/attendance_screen_parts.h"
#include "features/staff/attendance_sheet.h"
#include "features/staff/attendance_texts.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <utility>

namespace kordal {

namespace {

using Preset = AttendanceScreen::RangePreset;

// These three arrays are parallel and must keep the same length and order, because
// _buildRangeFilters indexes all of them with the same i from 0 to 5.
constexpr Preset kPresets[] = {Preset::today,     Preset::yesterday, Preset::thisWeek,
                               Preset::thisMonth, Preset::lastMonth, Preset::thisYear};
constexpr const char *kPresetNames[] = {"today",     "yesterday", "thisWeek",
                                        "thisMonth", "lastMonth", "thisYear"};
const BilingualText *const kPresetLabels[] = {
    &AttendanceText::today,     &AttendanceText::yesterday, &AttendanceText::thisWeek,
    &AttendanceText::thisMonth, &AttendanceText::lastMonth, &AttendanceText::thisYear};

// Recomputes the preset against the current clock on every call, so the same preset can give
// different days once the date changes; the range ends are formatted with sqlDate.
staff::AttendanceRange presetDays(Preset preset) {
  const ReportRange range = presetRange(preset, Clock::now());
  return {sqlDate(range.from), sqlDate(range.to)};
}

// The icon, the title in bold and the optional subtitle in small muted type, on one line.
QWidget *sectionTitle(KitIcon icon, const QString &title, const std::optional<QString> &subtitle,
                      const char *key) {
  auto *box = new QWidget;
  // The key becomes the widget's object name, and with "-subtitle" appended, the subtitle's name.
  box->setObjectName(QString::fromLatin1(key));
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, Spacing::sm, 0, 0);
  line->setSpacing(Spacing::sm);
  auto *mark = new QLabel(box);
  mark->setPixmap(kitIcon(icon, themeColor(ColorRole::primary)).pixmap(20, 20));
  line->addWidget(mark);
  line->addWidget(staff::textLine(title, TextSize::titleMedium, 700, ColorRole::onSurface, box));
  if (subtitle) {
    KitLabel *sub =
        staff::textLine(*subtitle, TextSize::bodySmall, 400, ColorRole::secondaryText, box);
    sub->setObjectName(QString::fromLatin1(key) + QStringLiteral("-subtitle"));
    line->addWidget(sub);
  }
  line->addStretch(1);
  return box;
}

// Replaces what the slot holds with the widget (none empties it).
void fillSlot(QVBoxLayout *slot, QWidget *widget) {
  // Deletes the widgets themselves, not just the layout items, so a rebuilt part never leaves its
  // old widget alive inside the section.
  while (QLayoutItem *item = slot->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (widget) slot->addWidget(widget);
}

// Adds an empty, margin-free layout to the column so a part can be swapped later with fillSlot
// without changing its position among the sections.
QVBoxLayout *addSlot(QVBoxLayout *column) {
  auto *slot = new QVBoxLayout;
  slot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(slot);
  return slot;
}

// Fixed settings handed to the list base class; exportNeedsRows ties export to the loaded record
// rows, and rowId gives the records table a stable key for each row.
ListScreen::Fields attendanceListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("attendance");
  f.listKey = QStringLiteral("attendance");
  f.listName = QStringLiteral("Attendance");
  f.itemName = QStringLiteral("Attendance");
  f.exportText = AttendanceText::exportCsv;
  f.exportNeedsRows = true;
  f.editText = AttendanceText::edit;
  f.rowId = [](const Json &row) { return staff::attendanceRecordRowId(row); };
  // A failed report's panel stands in the range's section.
  f.errorPanel = false;
  return f;
}

// Also the path that writeBlock checks write permission against, so list loads and write checks
// share one endpoint.
const QString kAttendanceRecordsPath = QStringLiteral("/api/tenant/attendance");

} // namespace

// The roster starts on today and the range on this month, and both are set before _buildBody so
// the first build can read them; the employee list is loaded separately for the filter select.
AttendanceScreen::AttendanceScreen(AppState &state, QWidget *parent)
    : StaffListScreen(state, attendanceListFields(), QString(), kAttendanceRecordsPath, parent),
      _rosterDay(staff::isoDayOf(Clock::now())), _range(presetDays(Preset::thisMonth)) {
  setObjectName(QStringLiteral("attendance-screen"));
  _start(_buildBody());
  fireAndForget(_loadEmployees(), QStringLiteral("Attendance employees"));
}

AttendanceScreen::~AttendanceScreen() = default;

// Viewing gates every section and load, and managing gates only the row actions and row taps.
bool AttendanceScreen::_canView() const { return _may(QStringLiteral("attendance.view")); }
bool AttendanceScreen::_offersExport() const { return _canView(); }
bool AttendanceScreen::_canManage() const { return _may(QStringLiteral("attendance.manage")); }

// Each table accessor returns null without view permission, even though the table widgets still
// exist hidden inside _sections.
AdminDataTable *AttendanceScreen::rosterTable() const {
  return _canView() ? _rosterTable : nullptr;
}
AdminDataTable *AttendanceScreen::employeeTable() const {
  return _canView() ? _employeeTable : nullptr;
}
AdminDataTable *AttendanceScreen::recordsTable() const { return _canView() ? table() : nullptr; }

// Checks writes against the records path with the manage permission; the optional holds the reason
// when a write is blocked, and _rowActions shows that text instead of opening the editor.
std::optional<QString> AttendanceScreen::writeBlock(const QString &method) const {
  return staff::staffWriteBlock(_state, method, kAttendanceRecordsPath,
                                QStringLiteral("attendance.manage"));
}

// _update runs before the load starts, so the controls and stats show the new day at once; the
// load then sets the loading flag and the reply.
void AttendanceScreen::setRosterDay(const QString &day) {
  _rosterDay = day;
  _update();
  fireAndForget(_loadSummary(), QStringLiteral("Attendance summary"));
}

// Choosing a preset replaces both range ends and reloads only the report, because the roster day
// is independent of the range.
void AttendanceScreen::choosePreset(RangePreset preset) {
  _range = presetDays(preset);
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

// Only the start changes; attendanceWithFrom decides how the existing end is kept.
void AttendanceScreen::pickFrom(const QString &day) {
  _range = staff::attendanceWithFrom(_range, day);
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

void AttendanceScreen::pickTo(const QString &day) {
  _range = staff::attendanceWithTo(_range, day);
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

// The filter value is either "all" or an employee id as text, matching the option values built in
// _buildRangeFilters.
void AttendanceScreen::chooseEmployee(const QString &filter) {
  _filter = filter;
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

PageHeader::Fields AttendanceScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(AttendanceText::title);
  fields.subtitle = _state.bilingual(AttendanceText::subtitle);
  fields.icon = KitIcon::clock;
  return fields;
}

// Lists the two values _strips depends on besides its place argument, so a change in either can
// rebuild the strips.
Json AttendanceScreen::_stripInputs() const {
  return Json{{"online", _state.isOnline()}, {"view", _canView()}};
}

// The offline notice appears only after the error strip, and only for a user who can view while
// the app is offline; every other place returns no strip.
QList<QWidget *> AttendanceScreen::_strips(ListPage::StripPlace place) {
  if (place != ListPage::StripPlace::afterError || !_canView() || _state.isOnline()) return {};
  return {new StaffOfflineNotice(_state, _state.bilingual(AttendanceText::offline))};
}

// Shown in _noAccessSlot while _sections is hidden, so a user without view permission sees only
// this card.
QWidget *AttendanceScreen::_buildNoAccess() {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto *card = new ListRowCard(box);
  card->setObjectName(QStringLiteral("attendance-no-access"));
  auto *inner = new QVBoxLayout(card);
  inner->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  inner->setSpacing(Spacing::sm);
  auto *mark = new QLabel(card);
  mark->setPixmap(kitIcon(KitIcon::clock, themeColor(ColorRole::secondaryText)).pixmap(40, 40));
  inner->addWidget(mark, 0, Qt::AlignHCenter);
  KitLabel *head = staff::textLine(_state.bilingual(AttendanceText::noAccess),
                                   TextSize::titleMedium, 700, ColorRole::onSurface, card);
  head->setAlignment(Qt::AlignHCenter);
  inner->addWidget(head);
  auto *hint = new QLabel(_state.bilingual(AttendanceText::askAdmin), card);
  setKitFont(hint, TextSize::bodyMedium);
  setInk(hint, ColorRole::secondaryText);
  hint->setAlignment(Qt::AlignHCenter);
  hint->setWordWrap(true);
  inner->addWidget(hint);
  column->addWidget(card);
  column->addStretch(1);
  return box;
}

// Only the slots and the three tables are created here; the slots stay empty until _updateParts
// fills them. The slot order fixes the on-screen order: the roster title, controls, error, stats,
// check-ins title and roster table come first, then the range title, filters, error, stats,
// by-employee title, employee table, records title and records table.
QWidget *AttendanceScreen::_buildBody() {
  auto *body = new QWidget;
  auto *outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  _noAccessSlot = addSlot(outer);
  _sections = new QWidget(body);
  outer->addWidget(_sections);
  auto *column = new QVBoxLayout(_sections);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _rosterTitleSlot = addSlot(column);
  _rosterControlsSlot = addSlot(column);
  _summaryErrorSlot = addSlot(column);
  _rosterStatsSlot = addSlot(column);
  _checkInsTitleSlot = addSlot(column);
  _rosterTable = new AdminDataTable(_state, AdminDataTableFields{}, _sections);
  _rosterTable->setObjectName(QStringLiteral("attendance-roster-table"));
  column->addWidget(_rosterTable);
  _rangeTitleSlot = addSlot(column);
  _rangeFiltersSlot = addSlot(column);
  _reportErrorSlot = addSlot(column);
  _rangeStatsSlot = addSlot(column);
  _byEmployeeTitleSlot = addSlot(column);
  _employeeTable = new AdminDataTable(_state, AdminDataTableFields{}, _sections);
  _employeeTable->setObjectName(QStringLiteral("attendance-employee-table"));
  column->addWidget(_employeeTable);
  _recordsTitleSlot = addSlot(column);
  // The records table comes from the base class's _makeTable, so its fields are set through
  // _setTableFields, while the roster and employee tables are set directly.
  AdminDataTable *records = _makeTable(_sections);
  records->setObjectName(QStringLiteral("attendance-records-table"));
  column->addWidget(records);
  return body;
}

QWidget *AttendanceScreen::_buildRosterControls() {
  // The callbacks hold a QPointer so a date pick or click that arrives after the screen is
  // destroyed does nothing.
  QPointer<AttendanceScreen> self(this);
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::md);
  auto *date = new StaffDateField(
      QStringLiteral("attendance-roster-date"), _rosterDay,
      _state.bilingual(AttendanceText::pickDate),
      [self](const QString &day) {
        if (self) self->setRosterDay(day);
      },
      Clock::now().date());
  line->addWidget(new StaffField(_state.bilingual(AttendanceText::rosterDate), date), 1);
  auto *today = new QPushButton(kitIcon(KitIcon::dateRange, ColorRole::onSurface),
                                buttonText(_state.bilingual(AttendanceText::today)), box);
  today->setObjectName(QStringLiteral("attendance-today"));
  setButtonKind(today, ButtonKind::outlined);
  // The Today button is disabled while a summary load runs; _loadSummary's generation check would
  // drop the older reply anyway.
  today->setEnabled(!_summaryLoading);
  connect(today, &QPushButton::clicked, this, [self] {
    if (self) self->setRosterDay(staff::isoDayOf(Clock::now()));
  });
  line->addWidget(today, 0, Qt::AlignBottom);
  line->addStretch(1);
  return box;
}

QWidget *AttendanceScreen::_buildRosterStats() {
  const QString date = jsonText(jsonAt(_summary, "date"));
  // Prefers the date the server put in the summary over the requested day, so the hint matches the
  // data actually shown, for example while a new day is still loading.
  const QString day = date.isEmpty() ? _rosterDay : date;
  auto card = [&](const BilingualText &label, const char *key, KitIcon icon, StatusTone tone,
                  std::optional<QString> hint = std::nullopt) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
    // A key missing from the summary passes a null Json to countText, which decides how an empty
    // figure is written.
    fields.value = staff::countText(_summary.value(key, Json()));
    fields.hint = std::move(hint);
    fields.icon = icon;
    fields.tone = tone;
    fields.loading = _summaryLoading;
    auto *stat = new StatCard(std::move(fields));
    stat->setObjectName(QStringLiteral("attendance-roster-") + QString::fromLatin1(key));
    return stat;
  };
  QList<StatCard *> cards{
      card(AttendanceText::totalStaff, "totalStaff", KitIcon::people, StatusTone::primary,
           staff::rowDateText(day)),
      card(AttendanceText::checkedIn, "checkedIn", KitIcon::checkCircle, StatusTone::success),
      card(AttendanceText::stillWorking, "stillWorking", KitIcon::hourglass, StatusTone::info),
      card(StaffText::late, "late", KitIcon::clock, StatusTone::warning),
      card(StaffText::absent, "absent", KitIcon::close, StatusTone::danger),
  };
  return new StaffStatGrid(std::move(cards), 5, 152);
}

// Rebuilt whenever the range, filter, employee list, locale or today's date changes, so the chip
// check states stay current.
QWidget *AttendanceScreen::_buildRangeFilters() {
  QPointer<AttendanceScreen> self(this);
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("attendance-range-filters"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  auto *chipRow = new QWidget(box);
  auto *chips = new FlowLayout(chipRow, Spacing::sm, Spacing::sm);
  chips->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    const Preset preset = kPresets[i];
    auto *chip = new QPushButton(buttonText(_state.bilingual(*kPresetLabels[i])), chipRow);
    chip->setObjectName(QStringLiteral("attendance-preset-") + QLatin1String(kPresetNames[i]));
    chip->setCheckable(true);
    // A chip is checked only when its preset's days equal the current range exactly; a hand-picked
    // range checks none, and presets that resolve to the same days are all checked.
    chip->setChecked(presetDays(preset) == _range);
    connect(chip, &QPushButton::clicked, this, [self, preset] {
      if (self) self->choosePreset(preset);
    });
    chips->addWidget(chip);
  }
  column->addWidget(chipRow);

  auto *from =
      new StaffDateField(QStringLiteral("attendance-from"), _range.from,
                         _state.bilingual(AttendanceText::pickDate), [self](const QString &day) {
                           if (self) self->pickFrom(day);
                         });
  auto *to =
      new StaffDateField(QStringLiteral("attendance-to"), _range.to,
                         _state.bilingual(AttendanceText::pickDate), [self](const QString &day) {
                           if (self) self->pickTo(day);
                         });
  column->addWidget(
      new StaffFieldGrid(this, {new StaffField(_state.bilingual(AttendanceText::from), from),
                                new StaffField(_state.bilingual(AttendanceText::to), to)}));

  // "all" comes first; each employee option uses the id as text, the form _export turns back into
  // an id with attendanceFilterId.
  QList<FormSelectOption> options{
      FormSelectOption{_state.bilingual(AttendanceText::allEmployees), QStringLiteral("all")}};
  // The names are looked up by id from a map built once, not by scanning _employees for each row.
  const QMap<qint64, QString> names = staff::idNameMap(_employees);
  for (const Json &row : _employees) {
    const qint64 id = staff::employeeId(row);
    options << FormSelectOption{staff::nameForId(names, id), QString::number(id)};
  }
  auto *select = new StaffSelect(QStringLiteral("attendance-employee"), _filter, std::nullopt,
                                 options, [self](const QString &value) {
                                   if (self) self->chooseEmployee(value);
                                 });
  select->setFixedWidth(280);
  column->addWidget(new StaffField(_state.bilingual(AttendanceText::employee), select), 0,
                    Qt::AlignLeft);
  return box;
}

// Uses the list base class's loading() flag, not _summaryLoading, because these totals belong to
// the range report.
QWidget *AttendanceScreen::_buildRangeStats() {
  const Json totals = jsonMap(_report.value("totals", Json()));
  auto card = [&](const BilingualText &label, const char *key, const QString &value, KitIcon icon,
                  StatusTone tone) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
    fields.value = value;
    fields.icon = icon;
    fields.tone = tone;
    fields.loading = loading();
    auto *stat = new StatCard(std::move(fields));
    stat->setObjectName(QStringLiteral("attendance-range-") + QString::fromLatin1(key));
    return stat;
  };
  // A stable empty Json for figure to return by reference when a key is missing; it lives longer
  // than every use of the lambda below.
  const Json none;
  auto figure = [&](const char *key) -> const Json & {
    auto it = totals.find(key);
    return it == totals.end() ? none : *it;
  };
  QList<StatCard *> cards{
      card(AttendanceText::records, "records", staff::countText(figure("records")),
           KitIcon::checkCircle, StatusTone::primary),
      card(StaffText::present, "present", staff::countText(figure("present")), KitIcon::checkCircle,
           StatusTone::success),
      card(StaffText::late, "late", staff::countText(figure("late")), KitIcon::clock,
           StatusTone::warning),
      card(AttendanceText::totalHours, "totalMinutes",
           staff::workedText(looseDouble(figure("totalMinutes"))), KitIcon::clock,
           StatusTone::info),
  };
  return new StaffStatGrid(std::move(cards), 4);
}

void AttendanceScreen::_setRosterTable() {
  QPointer<AttendanceScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = rosterColumns(_state);
  fields.rows = staff::mapsAt(_summary, "records");
  // The spinner appears only when there are no rows to show, so a reload keeps the old roster
  // visible until the new one arrives.
  fields.loading = _summaryLoading && fields.rows.empty();
  fields.rowId = [](const Json &row) { return staff::attendanceRosterRowId(row); };
  // Row actions are added only for managers; the lambda guards with self because the table can
  // call it after the screen is gone.
  if (_canManage())
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  fields.searchable = false;
  fields.pageSize = 15;
  // The roster passes true to _recordCard, and the records list passes false through _card.
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_recordCard(row, actions, true) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(AttendanceText::noDay);
  fields.emptyMessage = _state.bilingual(AttendanceText::nobody);
  fields.maxTableHeight = 560;
  _rosterTable->setFields(std::move(fields));
}

void AttendanceScreen::_setEmployeeTable() {
  AdminDataTableFields fields;
  fields.columns = employeeColumns(_state);
  fields.rows = staff::mapsAt(_report, "byEmployee");
  // As in the roster, loading only replaces an empty table, so existing per-employee rows stay
  // during a reload.
  fields.loading = loading() && fields.rows.empty();
  fields.rowId = [](const Json &row) { return staff::attendanceEmployeeRowId(row); };
  fields.searchable = false;
  fields.pageSize = 15;
  fields.emptyTitle = _state.bilingual(AttendanceText::noPeriod);
  fields.emptyMessage = _state.bilingual(AttendanceText::pickOther);
  fields.maxTableHeight = 560;
  _employeeTable->setFields(std::move(fields));
}

// The values _setTableFields reads from permissions, so a permission change can rebuild the
// records table's fields.
Json AttendanceScreen::_tableInputs() const {
  return Json{{"view", _canView()}, {"manage", _canManage()}};
}

void AttendanceScreen::_setTableFields() {
  // Without view permission the records table keeps its previous fields and is hidden along with
  // _sections.
  if (!_canView()) return;
  QPointer<AttendanceScreen> self(this);
  // The rows as the table's own copy, as the page's other tables keep theirs.
  AdminDataTableFields fields = _tableBasics(rows());
  fields.columns = recordColumns(_state);
  if (_canManage()) {
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
    fields.onRowTap = [self](const Json &row) {
      // Rows without an id, for which attendanceId gives 0, are not editable; this matches
      // _rowActions, which gives them no button.
      if (!self || staff::attendanceId(row) == 0) return;
      fireAndForget(self->_openEdit(row), QStringLiteral("Attendance edit"));
    };
  }
  fields.searchHint = _state.bilingual(AttendanceText::search);
  _showTable(std::move(fields), AttendanceText::noPeriod, AttendanceText::pickOther);
}

// Returns null when there is no error, which fillSlot treats as emptying the slot; retry is a
// member coroutine called on the screen only if it still exists.
QWidget *AttendanceScreen::_errorPanel(const std::optional<QString> &error,
                                       QCoro::Task<> (AttendanceScreen::*retry)(), const char *key,
                                       const char *logName) {
  if (!error) return nullptr;
  QPointer<AttendanceScreen> self(this);
  const QString name = QString::fromLatin1(logName);
  auto *panel = new DataError(_state, error, [self, retry, name] {
    // The retry task runs detached under logName, the same name the normal load uses.
    if (self) fireAndForget((self.data()->*retry)(), name);
  });
  panel->setObjectName(QString::fromLatin1(key));
  return panel;
}

void AttendanceScreen::_updateParts() {
  const std::string locale = _state.locale().toStdString();
  // The session handle's address serves as a session identity in the roster key, so a new session
  // rebuilds the roster table and its permission-dependent row actions even when the records are
  // the same.
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  const bool canView = _canView();
  const Json access{{"locale", locale}, {"view", canView}};
  // Locale and view permission affect every part; when they change, the fixed titles are rebuilt
  // here and all other shown-keys are cleared below, which forces each part to rebuild on this
  // same pass.
  if (access != _accessShown) {
    _accessShown = access;
    fillSlot(_noAccessSlot, canView ? nullptr : _buildNoAccess());
    _sections->setVisible(canView);
    fillSlot(_rosterTitleSlot,
             sectionTitle(KitIcon::people, _state.bilingual(AttendanceText::roster), std::nullopt,
                          "attendance-roster-title"));
    fillSlot(_rangeTitleSlot,
             sectionTitle(KitIcon::dateRange, _state.bilingual(AttendanceText::rangeReport),
                          std::nullopt, "attendance-range-title"));
    fillSlot(_byEmployeeTitleSlot,
             sectionTitle(KitIcon::people, _state.bilingual(AttendanceText::byEmployee),
                          _state.bilingual(AttendanceText::byEmployeeHint),
                          "attendance-by-employee-title"));
    // Every part of the sections is built afresh.
    for (Json *shown :
         {&_rosterControlsShown, &_summaryErrorShown, &_rosterStatsShown, &_checkInsTitleShown,
          &_rosterTableShown, &_rangeFiltersShown, &_reportErrorShown, &_rangeStatsShown,
          &_employeeTableShown, &_recordsTitleShown})
      *shown = Json();
  }
  // Without view permission nothing else is built, and the keys stay cleared until access returns.
  if (!canView) return;

  const Json controls{
      {"locale", locale}, {"day", _rosterDay.toStdString()}, {"loading", _summaryLoading}};
  if (controls != _rosterControlsShown) {
    _rosterControlsShown = controls;
    fillSlot(_rosterControlsSlot, _buildRosterControls());
  }

  // The error text itself is part of the key, so a different failure message replaces the panel,
  // and clearing the error removes it.
  const Json summaryError{{"locale", locale},
                          {"error", _summaryError ? Json(_summaryError->toStdString()) : Json()}};
  if (summaryError != _summaryErrorShown) {
    _summaryErrorShown = summaryError;
    fillSlot(_summaryErrorSlot, _errorPanel(_summaryError, &AttendanceScreen::_loadSummary,
                                            "attendance-summary-error", "Attendance summary"));
  }

  const Json stats{{"locale", locale},
                   {"summary", _summary},
                   {"loading", _summaryLoading},
                   {"day", _rosterDay.toStdString()}};
  if (stats != _rosterStatsShown) {
    _rosterStatsShown = stats;
    fillSlot(_rosterStatsSlot, _buildRosterStats());
  }

  // This uses the same fallback as _buildRosterStats, so the check-ins title and the total-staff
  // hint always name the same day.
  const QString summaryDate = jsonText(jsonAt(_summary, "date"));
  const QString shownDay = summaryDate.isEmpty() ? _rosterDay : summaryDate;
  const Json checkIns{{"locale", locale}, {"day", shownDay.toStdString()}};
  if (checkIns != _checkInsTitleShown) {
    _checkInsTitleShown = checkIns;
    fillSlot(_checkInsTitleSlot,
             sectionTitle(KitIcon::clock, _state.bilingual(AttendanceText::checkIns),
                          staff::rowDateText(shownDay), "attendance-check-ins-title"));
  }

  const Json roster{{"locale", locale},
                    {"records", staff::mapsAt(_summary, "records")},
                    {"loading", _summaryLoading},
                    {"session", sessionId}};
  if (roster != _rosterTableShown) {
    _rosterTableShown = roster;
    _setRosterTable();
  }

  // Today's date is in the key because the chip check states come from presetDays, which depend on
  // the clock; after midnight, "today" gets a new range and the chips must be rebuilt.
  const Json filters{{"locale", locale},
                     {"from", _range.from.toStdString()},
                     {"to", _range.to.toStdString()},
                     {"filter", _filter.toStdString()},
                     {"employees", _employees},
                     {"today", staff::isoDayOf(Clock::now()).toStdString()}};
  if (filters != _rangeFiltersShown) {
    _rangeFiltersShown = filters;
    fillSlot(_rangeFiltersSlot, _buildRangeFilters());
  }

  const Json reportError{{"locale", locale},
                         {"error", error() ? Json(error()->toStdString()) : Json()}};
  if (reportError != _reportErrorShown) {
    _reportErrorShown = reportError;
    fillSlot(_reportErrorSlot, _errorPanel(error(), &AttendanceScreen::_loadReport,
                                           "attendance-report-error", "Attendance report"));
  }

  const Json rangeStats{
      {"locale", locale}, {"totals", _report.value("totals", Json())}, {"loading", loading()}};
  if (rangeStats != _rangeStatsShown) {
    _rangeStatsShown = rangeStats;
    fillSlot(_rangeStatsSlot, _buildRangeStats());
  }

  const Json byEmployee{
      {"locale", locale}, {"rows", staff::mapsAt(_report, "byEmployee")}, {"loading", loading()}};
  if (byEmployee != _employeeTableShown) {
    _employeeTableShown = byEmployee;
    _setEmployeeTable();
  }

  // The records count uses the base class's rows(), which _take fills from the report's "rows"
  // entry.
  const Json recordsTitle{{"locale", locale}, {"count", rows().size()}};
  if (recordsTitle != _recordsTitleShown) {
    _recordsTitleShown = recordsTitle;
    fillSlot(_recordsTitleSlot,
             sectionTitle(KitIcon::checkCircle, _state.bilingual(AttendanceText::records),
                          staff::countText(Json(rows().size())), "attendance-records-title"));
  }
}

// A row without an id gets no actions; otherwise, one edit button is added, whose press shows the
// block reason as a snackbar when writes to that record are blocked, or opens the editor when they
// are not.
QList<QWidget *> AttendanceScreen::_rowActions(const Json &row) {
  const qint64 id = staff::attendanceId(row);
  if (id == 0) return {};
  QPointer<AttendanceScreen> self(this);
  const auto block =
      staff::staffWriteBlock(_state, QStringLiteral("PUT"), staff::attendanceRecordPath(id),
                             QStringLiteral("attendance.manage"));
  std::function<void()> press;
  if (block)
    press = [self, text = *block] {
      if (self) showSnack(self, text);
    };
  else
    press = [self, row] {
      if (self) fireAndForget(self->_openEdit(row), QStringLiteral("Attendance edit"));
    };
  QToolButton *button =
      rowActionButton(kitIcon(KitIcon::pencil, ColorRole::onSurface),
                      QStringLiteral("attendance-edit-") + QString::number(id),
                      block.value_or(_state.bilingual(AttendanceText::edit)), std::move(press));
  button->setAccessibleName(_state.bilingual(AttendanceText::edit));
  return {button};
}

// A summary load holds only the roster state (_summary, _summaryError, _summaryLoading) and never
// touches the range report.
QCoro::Task<> AttendanceScreen::_loadSummary() {
  QPointer<AttendanceScreen> self(this);
  // Without view permission the loading flag is still cleared, so the controls are not left
  // disabled.
  if (!_canView()) {
    _summaryLoading = false;
    _update();
    co_return;
  }
  // Each call takes a new number; if a load numbered 3 is still waiting when load 4 starts, reply
  // 3 arrives with generation 3 != 4 and is dropped, so only the latest day's summary is applied.
  const quint64 generation = ++_summaryGeneration;
  _summaryLoading = true;
  _update();
  const QString day = _rosterDay;
  const PageRead read = co_await readForPage(_state, staff::attendanceSummaryKey(day),
                                             staff::attendanceSummaryPath(day));
  // self is checked first because the screen may be destroyed during the await.
  if (!self || generation != _summaryGeneration) co_return;
  // On failure the previous summary stays and only the error is set, so the panel appears above
  // the old figures.
  if (read.failure) {
    _summaryError = read.failure;
  } else {
    _summary = jsonMap(read.reply);
    _summaryError.reset();
  }
  _summaryLoading = false;
  _update();
}

// Clearing the flag tells _read that this load is for the report alone, so it must not start a
// summary load as well.
QCoro::Task<> AttendanceScreen::_loadReport() {
  _withSummary = false;
  return _load();
}

// Trace: a _load started by the base class finds the flag true, so std::exchange returns true and
// the summary reloads as well; a _load started by _loadReport finds false, so it skips the
// summary. Either way the flag is left true for the next load.
QCoro::Task<ListRead> AttendanceScreen::_read() {
  // Runs up to its first await within _load, so _loadReport's flag is read before any other load.
  if (std::exchange(_withSummary, true))
    fireAndForget(_loadSummary(), QStringLiteral("Attendance summary"));
  ListRead read;
  // Returns an empty ListRead without view permission.
  if (!_canView()) co_return read;
  // The range and filter are copied before the await, so a pick made while waiting cannot mix old
  // and new values into one request.
  const staff::AttendanceRange range = _range;
  const QString filter = _filter;
  const PageRead page =
      co_await readForPage(_state, staff::attendanceReportKey(range.from, range.to, filter),
                           staff::attendanceReportPath(range.from, range.to, filter));
  // A failed report keeps the one shown.
  read.reply = jsonMap(page.reply);
  // A success gives an empty failure string, and a failure passes its message on to the base
  // class.
  read.failure = page.failure.value_or(QString());
  co_return read;
}

// Non-object replies are ignored, so the stored report and its rows stay as they were.
void AttendanceScreen::_take(Json reply) {
  if (!reply.is_object()) return;
  _report = std::move(reply);
  _setRows(staff::mapsAt(_report, "rows"));
}

// A failed employee read leaves an empty list, so the filter select then offers only "all
// employees".
QCoro::Task<> AttendanceScreen::_loadEmployees() {
  QPointer<AttendanceScreen> self(this);
  if (!_canView()) co_return;
  const PageRead read = co_await readForPage(_state, QStringLiteral("employees"),
                                             QStringLiteral("/api/tenant/employees"));
  if (!self) co_return;
  _employees = read.failure ? Json::array() : staff::staffRows(read.reply);
  _update();
}

// Both tasks are created before either is awaited, and _loadReport's cleared flag keeps _read from
// starting a third, duplicate summary load.
QCoro::Task<> AttendanceScreen::_reloadAll() {
  QCoro::Task<> summary = _loadSummary();
  QCoro::Task<> report = _loadReport();
  co_await summary;
  co_await report;
}

// The record's own date is preferred; the roster day is used when the record has none. The block
// reason is passed to the sheet, which receives the record by move.
QCoro::Task<bool> AttendanceScreen::_openEdit(Json record) {
  QPointer<AttendanceScreen> self(this);
  const QString recorded = staff::attendanceDate(record);
  const QString date = recorded.isEmpty() ? _rosterDay : recorded;
  const std::optional<QString> locked = staff::staffWriteBlock(
      _state, QStringLiteral("PUT"), staff::attendanceRecordPath(staff::attendanceId(record)),
      QStringLiteral("attendance.manage"));
  const bool saved =
      co_await AttendanceEditSheet::open(this, date, locked, std::move(record), _state);
  // A save reloads both the roster and the report, since an edit can change either; self is
  // checked because the screen may be gone after the sheet closes.
  if (saved && self) co_await self->_reloadAll();
  co_return saved;
}

// Only existing records can be opened; no record, or an id of 0, does nothing, so this screen
// offers no form for creating a record.
QCoro::Task<> AttendanceScreen::_openForm(std::optional<Json> editing) {
  if (!editing || staff::attendanceId(*editing) == 0) co_return;
  const bool saved = co_await _openEdit(std::move(*editing));
  Q_UNUSED(saved);
}

// Cards for the records list use false here, unlike the roster table, which passes true.
QWidget *AttendanceScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  return _recordCard(row, actions, false);
}

// Every input is copied into values first, so the text builder can run on a worker thread without
// reaching back into the screen.
QCoro::Task<> AttendanceScreen::_export() {
  const staff::AttendanceRange range = _range;
  const staff::StaffWords words = staff::StaffWords::of(_state);
  const QString title = _state.bilingual(AttendanceText::title);
  // "all" shows the all-employees label; any other filter is turned back into an id and then into
  // that employee's name.
  const QString filter = _filter == u"all" ? _state.bilingual(AttendanceText::allEmployees)
                                           : staff::nameForId(staff::idNameMap(_employees),
                                                              staff::attendanceFilterId(_filter));
  const QString period = staff::attendancePeriodText(range.from, range.to);
  // Made on a worker from the words and the shared rows.
  std::function<QString()> text = [words, rows = sharedRows(), title, filter, period] {
    return staff::staffCsv(words, attendanceExportColumns(words), *rows, title, filter, period);
  };
  // The file name comes from the range alone, and the filter only appears inside the CSV text.
  co_await _exportCsvAs(staff::attendanceExportFileName(range.from, range.to), std::move(text),
                        ExportTextOn::worker);
}

} // namespace kordal

#include "moc_attendance_screen.cpp"
