#pragma once
// The sheet that creates a table or edits one: branch (above one branch), floor, name, number,
// capacity, type, status, minimum charge, the bookable and active switches and the sort order.
// It sends the table as a POST for a new table or a PUT of the edited one.

#include "core/json.h"
#include "features/tables/model/tables_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace kordal {

class AppState;

namespace detail {

struct TableDraft {
  TablePlace place;
  QString type;
  QString status;
  bool isBookable = true;
  bool isActive = true;
  std::optional<QString> nameError;
};

// Where a new table starts; each a decimal id or none.
struct TableFormPrefill {
  std::optional<QString> branchId;
  std::optional<QString> floorId;
  std::optional<QString> branchFilter;
  std::optional<QString> floorFilter;
};

// The form's body; the sheet's submit reads it.
class TableFormBody : public QWidget {
  Q_OBJECT
public:
  TableFormBody(AppState &state, const Json &branches, const Json &floors,
                const TableFormPrefill &prefill, const std::optional<Json> &editing,
                QWidget *parent = nullptr);

  const TableDraft &draft() const { return _draft; }
  const Json &floors() const { return _floors; }
  TableFormValues values() const;
  QLineEdit *nameField() const { return _name; }
  FormSelect *branchSelect() const { return _branch; }
  FormSelect *floorSelect() const { return _floor; }
  void setNameError(const std::optional<QString> &error);
  void _onFloorChanged(const QString &value);
  void _onBranchChanged(const QString &value);

private:
  void _changed();
  void _buildFloorSelect();

  AppState &_state;
  Json _floors;
  TableDraft _draft;
  QString _floorsOf;
  FormSelect *_branch = nullptr;
  FormSelect *_floor = nullptr;
  QVBoxLayout *_floorSlot = nullptr;
  QLineEdit *_name = nullptr;
  QLineEdit *_number = nullptr;
  QLineEdit *_capacity = nullptr;
  QLineEdit *_minCharge = nullptr;
  QLineEdit *_sort = nullptr;
  FormSelect *_type = nullptr;
  FormSelect *_status = nullptr;
  FieldRow *_nameRow = nullptr;
  SwitchRow *_bookable = nullptr;
  SwitchRow *_active = nullptr;
};

} // namespace detail

// Presents the form over the page and answers the saved name (trimmed), or none when it closed
// without a save; the save reports itself. branches and floors: the loaded rows; branchFilter
// and floorFilter: the page's filters (none for "all"); lockedMessage: the page's refusal of
// this write; onDelete: the page's delete of the edited row (none: no Delete); prefillBranch and
// prefillFloor: where a new table from a floor header starts. onLateSuccess gets the name of a
// save that ended after the sheet was dismissed.
QCoro::Task<std::optional<QString>>
TableFormSheet(QWidget *context, Json branches, std::optional<Json> editing,
               std::optional<QString> branchFilter, std::optional<QString> floorFilter, Json floors,
               std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
               std::optional<QString> prefillBranch, std::optional<QString> prefillFloor,
               AppState &state, std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
