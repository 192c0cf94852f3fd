#pragma once
// The page of one server report: its dates (a range with presets, a day, or none), the report
// read through the offline cache with the age of the shown copy, the figures and tables of the
// report views filtered by a typed text, the CSV export and the A4 print.

#include "core/json.h"
#include "features/reports/model/report_periods.h"
#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_catalog.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class ReportTable;

// A report page's frame on page: the header, the banner when given, then the content scrolled at
// the content's widest. Answers the scroll area.
QScrollArea *reportPageFrame(QWidget *page, QWidget *header, QWidget *content,
                             QWidget *banner = nullptr);

class ReportScreen : public QWidget {
  Q_OBJECT
public:
  ReportScreen(AppState &state, const ReportDefinition &report, QWidget *parent = nullptr);
  ~ReportScreen() override;

  const ReportDefinition &report() const { return _report; }
  const ReportDates &dates() const { return _dates; }
  bool loading() const { return _loading; }
  bool busy() const { return _busy; }
  const std::optional<Json> &data() const { return _data; }
  const std::optional<QDateTime> &savedAt() const { return _savedAt; }
  const std::optional<QString> &error() const { return _error; }
  // The content of the data (an empty map without data), rows cut by the filter.
  ReportContent content() const;
  // Print and Export may act: no load or export running, data present, content not empty.
  bool canExport() const;
  // The shown copy was saved for dates the page cannot tell (Print and Export stay off).
  bool unknownPeriod() const { return _unknownPeriod; }
  // How many times the body was built (tests).
  int bodyBuilds() const { return _bodyBuilds; }

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The day-close report's opening cash: the dialog, the PUT, then a reload.
  QCoro::Task<> _setOpeningCash();
  // The A4 print of the shown content through the print dialog.
  QCoro::Task<> _print();
  // Shows the data as if a read of the page's dates had just given it, without loading
  // (pictures and benchmarks).
  void showReportData(Json data, std::optional<QDateTime> savedAt = std::nullopt);
  // A preset chip, a picked From/To/Date, and the day mode's Today chip; each reloads.
  void selectPreset(ReportPreset preset);
  void pickFrom(const QDate &date);
  void pickTo(const QDate &date);
  void pickDay(const QDate &date);

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();
  void _warmIndex();
  // The content of the data, built once per data and language; then cut by the filter.
  const ReportContent &_builtContent() const;
  const ReportContent &_shownContent() const;
  // The rows the trimmed filter keeps, on the whole index, narrowed from a kept filter's matches
  // when this filter holds that one.
  const ReportRowMatches &_matchesOf(const QString &filter) const;
  void _forgetContent();
  void _updateControls();
  // rowCounts: each sheet's rows before shown was cut to what its table shows (none: uncut).
  void _buildBody(const ReportContent &shown, const std::vector<int> &rowCounts = {});
  // What the body shows besides the tables' rows; a body built for the same key only needs
  // its rows changed.
  struct BodyKey {
    quint64 content = 0;
    bool loading = false;
    bool data = false;
    bool unknownPeriod = false;
    bool wide = false;
    bool operator==(const BodyKey &) const = default;
  };
  BodyKey _bodyKey() const;
  // Shows each sheet's rows at the given indices (of the built content) in the built tables,
  // each counted as totals[sheet] rows; false when the body has to be built again.
  bool _showRowsInPlace(const ReportRowMatches &rows, const std::vector<int> &totals);
  QString _ageText() const;
  // The table of the sheet (index in the content), with its keys and the reload of its actions.
  ReportTable *_sheetTable(const ReportSheet &sheet, int index, int rowCount);
  QWidget *_buildFilterCard();
  QCoro::Task<> _pickDate(int which);

  AppState &_state;
  const ReportDefinition &_report;
  ReportDates _dates;
  // The dates the shown data answers.
  ReportDates _dataDates;
  bool _unknownPeriod = false;
  bool _shownEmpty = true;
  std::optional<Json> _data;
  std::optional<QDateTime> _savedAt;
  std::optional<QString> _error;
  bool _loading = true;
  bool _busy = false;
  bool _started = false;
  quint64 _loadGeneration = 0;
  int _bodyBuilds = 0;
  mutable std::optional<ReportContent> _built;
  mutable quint64 _builtCount = 0; // counts the builds of _built
  mutable QString _builtLocale;
  mutable std::optional<ReportSearchIndex> _searchIndex; // whole once _searchIndexWhole
  mutable bool _searchIndexWhole = false;
  QTimer *_indexWarm = nullptr; // builds the index in idle turns
  static constexpr int kIndexRowsPerTurn = 400;
  mutable std::optional<ReportContent> _filtered;
  mutable QString _filteredBy;
  // The matches of the last filters (lower-cased), newest last.
  mutable std::vector<std::pair<QString, ReportRowMatches>> _matches;
  static constexpr std::size_t kKeptMatches = 24;

  QToolButton *_exportButton = nullptr;
  QToolButton *_printButton = nullptr;
  QToolButton *_refreshButton = nullptr;
  QPushButton *_openingButton = nullptr; // the day-close report's only
  QWidget *_offlineBanner = nullptr;
  QList<QPushButton *> _chips;
  QList<QPushButton *> _dateButtons;
  QLineEdit *_filter = nullptr;
  QWidget *_filterNote = nullptr;
  QWidget *_body = nullptr;
  QVBoxLayout *_bodyLayout = nullptr;
  // What the body was built for, its age line and each sheet's table (null off screen).
  std::optional<BodyKey> _bodyBuiltFor;
  QPointer<QWidget> _ageLine;
  std::vector<QPointer<ReportTable>> _sheetTables;
};

} // namespace kordal
