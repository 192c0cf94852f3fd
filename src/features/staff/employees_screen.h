#pragma once
// The staff accounts page: three figures, the staff as a searchable table on wide windows and
// cards on narrow ones, the CSV export, and per row the password reset, the staff form and the
// delete, each as far as the signed-in user's rights allow.

#include "core/json.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_list_screen.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The five columns of the table, also those of the export; roles: roleNames of the roles.
QList<AdminColumn> staffColumns(const staff::StaffWords &words, const QMap<qint64, QString> &roles);
// The export: title "Staff", the five columns over every row.
QString staffAccountsCsv(AppState &state, const Json &rows, const Json &roles);
QString staffAccountsCsv(const staff::StaffWords &words, const Json &rows, const Json &roles);

class StaffScreen : public StaffListScreen {
  Q_OBJECT
public:
  explicit StaffScreen(AppState &state, QWidget *parent = nullptr);
  ~StaffScreen() override;

  const Json &employees() const { return rows(); }
  const Json &roles() const { return _roles; }
  const Json &kitchens() const { return _kitchens; }
  QWidget *figures() const { return _figures(); }

  // Who looks at the page: permissions, admin or not, own user id.
  staff::StaffViewer viewer() const;
  bool isAdminUser() const;

  // The row's action buttons, and its card on narrow windows.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  // The form for a new member (none) or the row; true when it saved.
  QCoro::Task<bool> _openRecordForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _openStaffForm(std::optional<Json> editing) {
    return _openRecordForm(std::move(editing));
  }
  // The password reset sheet of the row; true when the password was changed.
  QCoro::Task<bool> _openReset(Json row);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  QWidget *_buildFigures();

  Json _roles = Json::array();
  Json _kitchens = Json::array();
};

} // namespace kordal
