#pragma once
// The payroll page: the salary records of every employee and month, filtered by month and status,
// three figures of the filtered records, the CSV export, and the salary form to record or edit a
// salary; a record may be deleted while nothing of it is paid.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QMap>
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

// The seven columns of the table, also those of the export.
QList<AdminColumn> salaryColumns(AppState &state, const QMap<qint64, QString> &names);
// The export of the rows with the month and status filters ("all" for none).
QString salariesCsv(AppState &state, const Json &rows, const Json &employees, const QString &month,
                    const QString &status);

class SalariesScreen : public QWidget {
  Q_OBJECT
public:
  explicit SalariesScreen(AppState &state, QWidget *parent = nullptr);
  ~SalariesScreen() override;

  const Json &records() const { return _records; }
  const Json &employees() const { return _employees; }
  const Json &paymentMethods() const { return _methods; }
  // The records that pass both filters.
  Json filtered() const;
  const QString &monthFilter() const { return _month; }
  const QString &statusFilter() const { return _status; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  QWidget *figures() const { return _figures; }

  void setMonthFilter(const QString &month);
  void setStatusFilter(const QString &status);

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_salaryCard(const Json &row, const QList<QWidget *> &actions);
  QCoro::Task<> _load();
  QCoro::Task<> _export();
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  QCoro::Task<bool> _confirmDelete(Json row);
  // The header's "Record salary": the refusal in a message bar, else the form.
  void addSalary();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  void _setTableFields();
  bool _can(const char *permission) const;
  bool _deletable(const Json &row) const;

  AppState &_state;
  Json _records = Json::array();
  Json _employees = Json::array();
  Json _methods = Json::array();
  QString _month = QStringLiteral("all");
  QString _status = QStringLiteral("all");
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QVBoxLayout *_figureSlot = nullptr;
  QWidget *_figures = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _errorShown;
  Json _stripShown;
  Json _figuresShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
