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
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

using Preset = AttendanceScreen::RangePreset;

constexpr Preset kPresets[] = {Preset::today,     Preset::yesterday, Preset::thisWeek,
                               Preset::thisMonth, Preset::lastMonth, Preset::thisYear};
constexpr const char *kPresetNames[] = {"today",     "yesterday", "thisWeek",
                                        "thisMonth", "lastMonth", "thisYear"};
const BilingualText *const kPresetLabels[] = {
    &AttendanceText::today,     &AttendanceText::yesterday, &AttendanceText::thisWeek,
    &AttendanceText::thisMonth, &AttendanceText::lastMonth, &AttendanceText::thisYear};

staff::AttendanceRange presetDays(Preset preset) {
  const ReportRange range = presetRange(preset, Clock::now());
  return {sqlDate(range.from), sqlDate(range.to)};
}

// The icon, the title in bold and the optional subtitle in small muted type, on one line.
QWidget *sectionTitle(KitIcon icon, const QString &title, const std::optional<QString> &subtitle,
                      const char *key) {
  auto *box = new QWidget;
  box->setObjectName(QString::fromLatin1(key));
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, Spacing::sm, 0, 0);
  line->setSpacing(Spacing::sm);
  auto *mark = new QLabel(box);
  mark->setPixmap(kitIcon(icon, themeColor(ColorRole::primary)).pixmap(20, 20));
  line->addWidget(mark);
  line->addWidget(attendanceLine(title, TextSize::titleMedium, 700, ColorRole::onSurface, box));
  if (subtitle) {
    KitLabel *sub =
        attendanceLine(*subtitle, TextSize::bodySmall, 400, ColorRole::secondaryText, box);
    sub->setObjectName(QString::fromLatin1(key) + QStringLiteral("-subtitle"));
    line->addWidget(sub);
  }
  line->addStretch(1);
  return box;
}

// Replaces what the slot holds with the widget (none empties it).
void fillSlot(QVBoxLayout *slot, QWidget *widget) {
  while (QLayoutItem *item = slot->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (widget) slot->addWidget(widget);
}

QVBoxLayout *addSlot(QVBoxLayout *column) {
  auto *slot = new QVBoxLayout;
  slot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(slot);
  return slot;
}

} // namespace

void AttendanceCard::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
  painter.fillPath(path, themeColor(ColorRole::surface));
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.drawPath(path);
}

KitLabel *attendanceLine(const QString &text, double pixels, int weight, ColorRole ink,
                         QWidget *parent) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

AttendanceScreen::AttendanceScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _rosterDay(staff::isoDayOf(Clock::now())),
      _range(presetDays(Preset::thisMonth)) {
  setObjectName(QStringLiteral("attendance-screen"));
  QPointer<AttendanceScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_reloadAll(), QStringLiteral("Attendance reload"));
      },
      this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);

  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_loadSummary(), QStringLiteral("Attendance summary"));
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
  fireAndForget(_loadEmployees(), QStringLiteral("Attendance employees"));
}

AttendanceScreen::~AttendanceScreen() = default;

bool AttendanceScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

void AttendanceScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

void AttendanceScreen::setRosterDay(const QString &day) {
  _rosterDay = day;
  _update();
  fireAndForget(_loadSummary(), QStringLiteral("Attendance summary"));
}

void AttendanceScreen::choosePreset(RangePreset preset) {
  _range = presetDays(preset);
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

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

void AttendanceScreen::chooseEmployee(const QString &filter) {
  _filter = filter;
  _update();
  fireAndForget(_loadReport(), QStringLiteral("Attendance report"));
}

QWidget *AttendanceScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(AttendanceText::title);
  fields.subtitle = _state.bilingual(AttendanceText::subtitle);
  fields.icon = KitIcon::clock;
  QPointer<AttendanceScreen> self(this);
  if (_can("attendance.view")) {
    auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                         _state.bilingual(AttendanceText::exportCsv));
    exportButton->setObjectName(QStringLiteral("attendance-export"));
    setButtonKind(exportButton, ButtonKind::outlined);
    const bool hasRows = !staff::mapsAt(_report, "rows").empty();
    exportButton->setEnabled(!exporting() && hasRows);
    connect(exportButton, &QPushButton::clicked, this, [self] {
      if (self && !self->exporting())
        fireAndForget(self->_export(), QStringLiteral("Attendance export"));
    });
    fields.actions << exportButton;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("attendance-header"));
  return header;
}

void AttendanceScreen::_buildBody() {
  _rosterTable = _employeeTable = _recordsTable = nullptr;
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  if (!_can("attendance.view")) {
    auto *card = new AttendanceCard(body);
    card->setObjectName(QStringLiteral("attendance-no-access"));
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    inner->setSpacing(Spacing::sm);
    auto *mark = new QLabel(card);
    mark->setPixmap(kitIcon(KitIcon::clock, themeColor(ColorRole::secondaryText)).pixmap(40, 40));
    inner->addWidget(mark, 0, Qt::AlignHCenter);
    KitLabel *head = attendanceLine(_state.bilingual(AttendanceText::noAccess),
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
  } else {
    column->addWidget(sectionTitle(KitIcon::people, _state.bilingual(AttendanceText::roster),
                                   std::nullopt, "attendance-roster-title"));
    _rosterControlsSlot = addSlot(column);
    _summaryErrorSlot = addSlot(column);
    _rosterStatsSlot = addSlot(column);
    _checkInsTitleSlot = addSlot(column);
    _rosterTable = new AdminDataTable(_state, AdminDataTableFields{}, body);
    _rosterTable->setObjectName(QStringLiteral("attendance-roster-table"));
    column->addWidget(_rosterTable);
    column->addWidget(sectionTitle(KitIcon::dateRange,
                                   _state.bilingual(AttendanceText::rangeReport), std::nullopt,
                                   "attendance-range-title"));
    _rangeFiltersSlot = addSlot(column);
    _reportErrorSlot = addSlot(column);
    _rangeStatsSlot = addSlot(column);
    column->addWidget(sectionTitle(KitIcon::people, _state.bilingual(AttendanceText::byEmployee),
                                   _state.bilingual(AttendanceText::byEmployeeHint),
                                   "attendance-by-employee-title"));
    _employeeTable = new AdminDataTable(_state, AdminDataTableFields{}, body);
    _employeeTable->setObjectName(QStringLiteral("attendance-employee-table"));
    column->addWidget(_employeeTable);
    _recordsTitleSlot = addSlot(column);
    _recordsTable = new AdminDataTable(_state, AdminDataTableFields{}, body);
    _recordsTable->setObjectName(QStringLiteral("attendance-records-table"));
    column->addWidget(_recordsTable);
  }
  _frame->setBody(body);
  _body = body;
  // Every part of the new body is built afresh.
  for (Json *shown :
       {&_rosterControlsShown, &_summaryErrorShown, &_rosterStatsShown, &_checkInsTitleShown,
        &_rosterTableShown, &_rangeFiltersShown, &_reportErrorShown, &_rangeStatsShown,
        &_employeeTableShown, &_recordsTitleShown, &_recordsTableShown})
    *shown = Json();
}

QWidget *AttendanceScreen::_buildRosterControls() {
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
  const QString day = date.isEmpty() ? _rosterDay : date;
  auto card = [&](const BilingualText &label, const char *key, KitIcon icon, StatusTone tone,
                  std::optional<QString> hint = std::nullopt) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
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

  QList<FormSelectOption> options{
      FormSelectOption{_state.bilingual(AttendanceText::allEmployees), QStringLiteral("all")}};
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

QWidget *AttendanceScreen::_buildRangeStats() {
  const Json totals = jsonMap(_report.value("totals", Json()));
  auto card = [&](const BilingualText &label, const char *key, const QString &value, KitIcon icon,
                  StatusTone tone) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
    fields.value = value;
    fields.icon = icon;
    fields.tone = tone;
    fields.loading = _reportLoading;
    auto *stat = new StatCard(std::move(fields));
    stat->setObjectName(QStringLiteral("attendance-range-") + QString::fromLatin1(key));
    return stat;
  };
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
  fields.loading = _summaryLoading && fields.rows.empty();
  fields.rowId = [](const Json &row) { return staff::attendanceRosterRowId(row); };
  if (_can("attendance.manage"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  fields.searchable = false;
  fields.pageSize = 15;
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
  fields.loading = _reportLoading && fields.rows.empty();
  fields.rowId = [](const Json &row) { return staff::attendanceEmployeeRowId(row); };
  fields.searchable = false;
  fields.pageSize = 15;
  fields.emptyTitle = _state.bilingual(AttendanceText::noPeriod);
  fields.emptyMessage = _state.bilingual(AttendanceText::pickOther);
  fields.maxTableHeight = 560;
  _employeeTable->setFields(std::move(fields));
}

void AttendanceScreen::_setRecordsTable() {
  QPointer<AttendanceScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = recordColumns(_state);
  fields.rows = staff::mapsAt(_report, "rows");
  fields.loading = _reportLoading && fields.rows.empty();
  fields.rowId = [](const Json &row) { return staff::attendanceRecordRowId(row); };
  if (_can("attendance.manage")) {
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
    fields.onRowTap = [self](const Json &row) {
      if (!self || staff::attendanceId(row) == 0) return;
      fireAndForget(self->_openEdit(row), QStringLiteral("Attendance edit"));
    };
  }
  fields.searchable = true;
  fields.searchHint = _state.bilingual(AttendanceText::search);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_recordCard(row, actions, false) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(AttendanceText::noPeriod);
  fields.emptyMessage = _state.bilingual(AttendanceText::pickOther);
  fields.maxTableHeight = 560;
  _recordsTable->setFields(std::move(fields));
}

void AttendanceScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  const bool canView = _can("attendance.view");
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"view", canView},
                    {"rows", !staff::mapsAt(_report, "rows").empty()},
                    {"exporting", exporting()},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  const Json strip{{"locale", locale}, {"online", _state.isOnline()}, {"view", canView}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (canView && !_state.isOnline())
      strips << new StaffOfflineNotice(_state, _state.bilingual(AttendanceText::offline));
    _frame->setStrips(strips);
  }

  const Json body{{"locale", locale}, {"view", canView}};
  if (body != _bodyShown || !_body) {
    _bodyShown = body;
    _buildBody();
  }
  if (!canView) return;

  const Json controls{
      {"locale", locale}, {"day", _rosterDay.toStdString()}, {"loading", _summaryLoading}};
  if (controls != _rosterControlsShown) {
    _rosterControlsShown = controls;
    fillSlot(_rosterControlsSlot, _buildRosterControls());
  }

  QPointer<AttendanceScreen> self(this);
  const Json summaryError{{"locale", locale},
                          {"error", _summaryError ? Json(_summaryError->toStdString()) : Json()}};
  if (summaryError != _summaryErrorShown) {
    _summaryErrorShown = summaryError;
    QWidget *panel = nullptr;
    if (_summaryError) {
      panel = new DataError(_state, _summaryError, [self] {
        if (self) fireAndForget(self->_loadSummary(), QStringLiteral("Attendance summary"));
      });
      panel->setObjectName(QStringLiteral("attendance-summary-error"));
    }
    fillSlot(_summaryErrorSlot, panel);
  }

  const Json stats{{"locale", locale},
                   {"summary", _summary},
                   {"loading", _summaryLoading},
                   {"day", _rosterDay.toStdString()}};
  if (stats != _rosterStatsShown) {
    _rosterStatsShown = stats;
    fillSlot(_rosterStatsSlot, _buildRosterStats());
  }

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
                         {"error", _reportError ? Json(_reportError->toStdString()) : Json()}};
  if (reportError != _reportErrorShown) {
    _reportErrorShown = reportError;
    QWidget *panel = nullptr;
    if (_reportError) {
      panel = new DataError(_state, _reportError, [self] {
        if (self) fireAndForget(self->_loadReport(), QStringLiteral("Attendance report"));
      });
      panel->setObjectName(QStringLiteral("attendance-report-error"));
    }
    fillSlot(_reportErrorSlot, panel);
  }

  const Json rangeStats{
      {"locale", locale}, {"totals", _report.value("totals", Json())}, {"loading", _reportLoading}};
  if (rangeStats != _rangeStatsShown) {
    _rangeStatsShown = rangeStats;
    fillSlot(_rangeStatsSlot, _buildRangeStats());
  }

  const Json byEmployee{{"locale", locale},
                        {"rows", staff::mapsAt(_report, "byEmployee")},
                        {"loading", _reportLoading}};
  if (byEmployee != _employeeTableShown) {
    _employeeTableShown = byEmployee;
    _setEmployeeTable();
  }

  const Json rows = staff::mapsAt(_report, "rows");
  const Json recordsTitle{{"locale", locale}, {"count", rows.size()}};
  if (recordsTitle != _recordsTitleShown) {
    _recordsTitleShown = recordsTitle;
    fillSlot(_recordsTitleSlot,
             sectionTitle(KitIcon::checkCircle, _state.bilingual(AttendanceText::records),
                          staff::countText(Json(rows.size())), "attendance-records-title"));
  }

  const Json records{
      {"locale", locale}, {"rows", rows}, {"loading", _reportLoading}, {"session", sessionId}};
  if (records != _recordsTableShown) {
    _recordsTableShown = records;
    _setRecordsTable();
  }
}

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

QCoro::Task<> AttendanceScreen::_loadSummary() {
  QPointer<AttendanceScreen> self(this);
  if (!_can("attendance.view")) {
    _summaryLoading = false;
    _update();
    co_return;
  }
  const quint64 generation = ++_summaryGeneration;
  _summaryLoading = true;
  _update();
  const QString day = _rosterDay;
  const PageRead read = co_await readForPage(_state, staff::attendanceSummaryKey(day),
                                             staff::attendanceSummaryPath(day));
  if (!self || generation != _summaryGeneration) co_return;
  if (read.failure) {
    _summaryError = read.failure;
  } else {
    _summary = jsonMap(read.reply);
    _summaryError.reset();
  }
  _summaryLoading = false;
  _update();
}

QCoro::Task<> AttendanceScreen::_loadReport() {
  QPointer<AttendanceScreen> self(this);
  if (!_can("attendance.view")) {
    _reportLoading = false;
    _update();
    co_return;
  }
  const quint64 generation = ++_reportGeneration;
  _reportLoading = true;
  _update();
  const staff::AttendanceRange range = _range;
  const QString filter = _filter;
  const PageRead read =
      co_await readForPage(_state, staff::attendanceReportKey(range.from, range.to, filter),
                           staff::attendanceReportPath(range.from, range.to, filter));
  if (!self || generation != _reportGeneration) co_return;
  if (read.failure) {
    _reportError = read.failure;
  } else {
    _report = jsonMap(read.reply);
    _reportError.reset();
  }
  _reportLoading = false;
  _update();
}

QCoro::Task<> AttendanceScreen::_loadEmployees() {
  QPointer<AttendanceScreen> self(this);
  if (!_can("attendance.view")) co_return;
  const PageRead read = co_await readForPage(_state, QStringLiteral("employees"),
                                             QStringLiteral("/api/tenant/employees"));
  if (!self) co_return;
  _employees = read.failure ? Json::array() : staff::staffRows(read.reply);
  _update();
}

QCoro::Task<> AttendanceScreen::_reloadAll() {
  QCoro::Task<> summary = _loadSummary();
  QCoro::Task<> report = _loadReport();
  co_await summary;
  co_await report;
}

QCoro::Task<bool> AttendanceScreen::_openEdit(Json record) {
  QPointer<AttendanceScreen> self(this);
  const QString recorded = staff::attendanceDate(record);
  const QString date = recorded.isEmpty() ? _rosterDay : recorded;
  const std::optional<QString> locked = staff::staffWriteBlock(
      _state, QStringLiteral("PUT"), staff::attendanceRecordPath(staff::attendanceId(record)),
      QStringLiteral("attendance.manage"));
  const bool saved =
      co_await AttendanceEditSheet::open(this, date, locked, std::move(record), _state);
  if (saved && self) co_await self->_reloadAll();
  co_return saved;
}

QCoro::Task<> AttendanceScreen::_export() {
  QPointer<AttendanceScreen> self(this);
  AppState &state = _state;
  const Json rows = staff::mapsAt(_report, "rows");
  const staff::AttendanceRange range = _range;
  const QString filter = _filter == u"all" ? state.bilingual(AttendanceText::allEmployees)
                                           : staff::nameForId(staff::idNameMap(_employees),
                                                              staff::attendanceFilterId(_filter));
  std::function<QString()> text = [&state, rows, range, filter] {
    return staff::staffCsv(state, attendanceExportColumns(state), rows,
                           state.bilingual(AttendanceText::title), filter,
                           staff::attendancePeriodText(range.from, range.to));
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, staff::attendanceExportFileName(range.from, range.to),
      std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal

#include "moc_attendance_screen.cpp"
