#pragma once
// The payroll page: the salary records of every employee and month, filtered by month and status,
// three figures of the filtered records, the CSV export, and the salary form to record or edit a
// salary; a record may be deleted while nothing of it is paid.

#include "core/json.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_list_screen.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The seven columns of the table, also those of the export.
QList<AdminColumn> salaryColumns(const staff::StaffWords &words,
                                 const QMap<qint64, QString> &names);
// The export of the rows with the month and status filters ("all" for none).
QString salariesCsv(AppState &state, const Json &rows, const Json &employees, const QString &month,
                    const QString &status);
QString salariesCsv(const staff::StaffWords &words, const Json &rows, const Json &employees,
                    const QString &month, const QString &status);

class SalariesScreen : public StaffListScreen {
  Q_OBJECT
public:
  explicit SalariesScreen(AppState &state, QWidget *parent = nullptr);
  ~SalariesScreen() override;

  const Json &records() const { return rows(); }
  const Json &employees() const { return _employees; }
  const Json &paymentMethods() const { return _methods; }
  // The records that pass both filters.
  Json filtered() const;
  const QString &monthFilter() const { return _month; }
  const QString &statusFilter() const { return _status; }
  QWidget *figures() const { return _figures(); }

  void setMonthFilter(const QString &month);
  void setStatusFilter(const QString &status);

  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<bool> _openRecordForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _openSalaryForm(std::optional<Json> editing) {
    return _openRecordForm(std::move(editing));
  }
  // Deletes the record and names it "<employee> · <month>".
  QCoro::Task<bool> _delete(Json row) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  bool _mayExport() const override;
  PageHeader::Fields _headerTexts() override;
  Json _tableInputs() const override;
  void _setTableFields() override;
  QWidget *_buildFigures(const Json &shown);
  bool _deletable(const Json &row) const;

  Json _employees = Json::array();
  Json _methods = Json::array();
  QString _month = QStringLiteral("all");
  QString _status = QStringLiteral("all");
};

} // namespace kordal
