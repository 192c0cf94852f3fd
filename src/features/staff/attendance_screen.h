#pragma once
// The back office's attendance page: the roster of one day (figures and check-ins), a report
// over a range of days (preset chips, From and To, one employee or all, figures, a summary per
// employee and every record with search), the CSV export of the range's records, and the
// correction sheet of a record. Bound to "attendance.view" (see, load, export) and
// "attendance.manage" (correct).

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/staff/model/attendance_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// The eight export columns: English headings, values in the state's language.
QList<AdminColumn> attendanceExportColumns(AppState &state);

class AttendanceScreen : public QWidget {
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
  bool reportLoading() const { return _reportLoading; }
  const std::optional<QString> &reportError() const { return _reportError; }
  const Json &employees() const { return _employees; }
  bool exporting() const { return _exportAction.busy(); }

  ListPage *frame() const { return _frame; }
  AdminDataTable *rosterTable() const { return _rosterTable; }
  AdminDataTable *employeeTable() const { return _employeeTable; }
  AdminDataTable *recordsTable() const { return _recordsTable; }

  // The controls' steps: each stores the new value and starts the load it changes.
  void setRosterDay(const QString &day);
  void choosePreset(RangePreset preset);
  void pickFrom(const QString &day);
  void pickTo(const QString &day);
  void chooseEmployee(const QString &filter);

  // The edit button of a saved record; none for a record whose id is 0.
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_recordCard(const Json &row, const QList<QWidget *> &actions, bool roster);

  QCoro::Task<> _loadSummary();
  QCoro::Task<> _loadReport();
  QCoro::Task<> _loadEmployees();
  QCoro::Task<> _reloadAll();
  // The correction sheet of the record; true when it saved.
  QCoro::Task<bool> _openEdit(Json record);
  QCoro::Task<> _export();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  bool _can(const char *permission) const;
  void _update();
  void _buildBody();
  QWidget *_buildHeader();
  QWidget *_buildRosterControls();
  QWidget *_buildRosterStats();
  QWidget *_buildRangeFilters();
  QWidget *_buildRangeStats();
  void _setRosterTable();
  void _setEmployeeTable();
  void _setRecordsTable();

  AppState &_state;
  QString _rosterDay;
  Json _summary = Json::object();
  bool _summaryLoading = true;
  std::optional<QString> _summaryError;
  staff::AttendanceRange _range;
  QString _filter = QStringLiteral("all");
  Json _report = Json::object();
  bool _reportLoading = true;
  std::optional<QString> _reportError;
  Json _employees = Json::array();
  // Only the newest load of each kind applies its answer.
  quint64 _summaryGeneration = 0;
  quint64 _reportGeneration = 0;
  ScreenAction _exportAction;

  ListPage *_frame = nullptr;
  QPointer<QWidget> _body;
  QVBoxLayout *_rosterControlsSlot = nullptr;
  QVBoxLayout *_summaryErrorSlot = nullptr;
  QVBoxLayout *_rosterStatsSlot = nullptr;
  QVBoxLayout *_checkInsTitleSlot = nullptr;
  QVBoxLayout *_rangeFiltersSlot = nullptr;
  QVBoxLayout *_reportErrorSlot = nullptr;
  QVBoxLayout *_rangeStatsSlot = nullptr;
  QVBoxLayout *_recordsTitleSlot = nullptr;
  AdminDataTable *_rosterTable = nullptr;
  AdminDataTable *_employeeTable = nullptr;
  AdminDataTable *_recordsTable = nullptr;
  // What each part was last built from.
  Json _headerShown;
  Json _stripShown;
  Json _bodyShown;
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
  Json _recordsTableShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
