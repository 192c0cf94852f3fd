#pragma once
// The sheet that creates a floor or edits one: branch, name, floor number, slug, description,
// the default and active switches and the sort order. It sends the floor as a POST for a new
// floor or a PUT of the edited one.

#include "core/json.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kordal {

class AppState;

namespace detail {

struct FloorDraft {
  QString branchId;
  bool isDefault = false;
  bool isActive = true;
  std::optional<QString> nameError;
};

// The form's body; the sheet's submit reads it.
class FloorFormBody : public QWidget {
  Q_OBJECT
public:
  FloorFormBody(AppState &state, const Json &branches, const std::optional<QString> &presetBranch,
                const std::optional<Json> &editing, QWidget *parent = nullptr);

  const FloorDraft &draft() const { return _draft; }
  FloorFormValues values() const;
  QLineEdit *nameField() const { return _name; }
  FormSelect *branchSelect() const { return _branch; }
  void setNameError(const std::optional<QString> &error);
  void setBranch(const QString &id);

private:
  void _changed();

  AppState &_state;
  FloorDraft _draft;
  FormSelect *_branch = nullptr;
  QLineEdit *_name = nullptr;
  QLineEdit *_number = nullptr;
  QLineEdit *_slug = nullptr;
  QPlainTextEdit *_description = nullptr;
  QLineEdit *_sort = nullptr;
  FieldRow *_nameRow = nullptr;
  SwitchRow *_default = nullptr;
  SwitchRow *_active = nullptr;
};

} // namespace detail

// Presents the form over the page and answers the saved name (trimmed), or none when it closed
// without a save; the save reports itself. branches: the loaded branch rows; mayDelete enables
// the footer's Delete (the page's onDelete, none without one); presetBranch: the branch a new
// floor starts with; lockedMessage: the page's refusal of this write. onLateSuccess gets the
// name of a save that ended after the sheet was dismissed.
QCoro::Task<std::optional<QString>>
FloorFormSheet(QWidget *context, Json branches, bool mayDelete, std::optional<QString> presetBranch,
               std::optional<Json> editing, std::optional<QString> lockedMessage,
               FormDeleteButton::OnDelete onDelete, AppState &state,
               std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
