#pragma once
// The back office's attendance page: the roster of one day (figures and check-ins), a report
// over a range of days (preset chips, From and To, one employee or all, figures, a summary per
// employee and every record with search), the CSV export of the range's records, and the
// correction sheet of a record. Bound to "attendance.view" (see, load, export) and
// "attendance.manage" (correct).
//
// The list of the page is the range's records: its read is the report, and F5 reads the
// roster's day again too.

#include "core/json.h"
#include "features/staff/model/attendance_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_list_screen.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;

// The eight export columns: English headings, values in the language given.
QList<AdminColumn> attendanceExportColumns(const staff::StaffWords &words);
QList<AdminColumn> attendanceExportColumns(AppState &state);

class AttendanceScreen : public StaffListScreen {
  Q_OBJECT
public:
  // The range shortcuts in chip order; positions as presetRange takes them.
  enum class RangePreset { today, yesterday, thisWeek, thisMonth, lastMonth, thisYear };

  explicit AttendanceScreen(AppState &state, QWidget *parent = nullptr);
  ~AttendanceScreen() override;

  const QString &rosterDay() const { return _rosterDay; }
  const Json &summary() const { return _summary; }
  bool summaryLoading() const { return _summaryLoading; }
  const std::optional<QString> &summaryError() const { return _summaryError; }
  const staff::AttendanceRange &range() const { return _range; }
  const QString &employeeFilter() const { return _filter; }
  const Json &report() const { return _report; }
  bool reportLoading() const { return loading(); }
  const std::optional<QString> &reportError() const { return error(); }
  const Json &employees() const { return _employees; }

  // The page's tables; none without the view permission.
  AdminDataTable *rosterTable() const;
  AdminDataTable *employeeTable() const;
  AdminDataTable *recordsTable() const;

  // The controls' steps: each stores the new value and starts the load it changes.
  void setRosterDay(const QString &day);
  void choosePreset(RangePreset preset);
  void pickFrom(const QString &day);
  void pickTo(const QString &day);
  void chooseEmployee(const QString &filter);

  std::optional<QString> writeBlock(const QString &method) const override;
  // The edit button of a saved record; none for a record whose id is 0.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_recordCard(const Json &row, const QList<QWidget *> &actions, bool roster);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _loadSummary();
  // The report alone, as the range controls and its error panel read it.
  QCoro::Task<> _loadReport();
  QCoro::Task<> _loadEmployees();
  QCoro::Task<> _reloadAll();
  // The correction sheet of the record; true when it saved.
  QCoro::Task<bool> _openEdit(Json record);
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

protected:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  Json _tableInputs() const override;
  Json _stripInputs() const override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  void _updateParts() override;
  // Only a viewer sees the Export button.
  bool _offersExport() const override;

private:
  bool _canView() const;
  bool _canManage() const;
  QWidget *_buildBody();
  QWidget *_buildNoAccess();
  QWidget *_buildRosterControls();
  QWidget *_buildRosterStats();
  QWidget *_buildRangeFilters();
  QWidget *_buildRangeStats();
  void _setRosterTable();
  void _setEmployeeTable();
  QWidget *_errorPanel(const std::optional<QString> &error,
                       QCoro::Task<> (AttendanceScreen::*retry)(), const char *key,
                       const char *logName);

  QString _rosterDay;
  Json _summary = Json::object();
  bool _summaryLoading = true;
  std::optional<QString> _summaryError;
  staff::AttendanceRange _range;
  QString _filter = QStringLiteral("all");
  Json _report = Json::object();
  Json _employees = Json::array();
  // Only the newest roster load applies its answer.
  quint64 _summaryGeneration = 0;
  // Whether the next list load reads the roster's day too (F5 and the first load do).
  bool _withSummary = true;

  QWidget *_sections = nullptr;
  QVBoxLayout *_noAccessSlot = nullptr;
  QVBoxLayout *_rosterTitleSlot = nullptr;
  QVBoxLayout *_rosterControlsSlot = nullptr;
  QVBoxLayout *_summaryErrorSlot = nullptr;
  QVBoxLayout *_rosterStatsSlot = nullptr;
  QVBoxLayout *_checkInsTitleSlot = nullptr;
  QVBoxLayout *_rangeTitleSlot = nullptr;
  QVBoxLayout *_rangeFiltersSlot = nullptr;
  QVBoxLayout *_reportErrorSlot = nullptr;
  QVBoxLayout *_rangeStatsSlot = nullptr;
  QVBoxLayout *_byEmployeeTitleSlot = nullptr;
  QVBoxLayout *_recordsTitleSlot = nullptr;
  AdminDataTable *_rosterTable = nullptr;
  AdminDataTable *_employeeTable = nullptr;
  // What each part was last built from.
  Json _accessShown;
  Json _rosterControlsShown;
  Json _summaryErrorShown;
  Json _rosterStatsShown;
  Json _checkInsTitleShown;
  Json _rosterTableShown;
  Json _rangeFiltersShown;
  Json _reportErrorShown;
  Json _rangeStatsShown;
  Json _employeeTableShown;
  Json _recordsTitleShown;
};

} // namespace kordal
