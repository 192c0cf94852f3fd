#pragma once
// The sheet that creates a branch or edits one: name, slug, location, contacts, manager,
// opening hours, working days, the main and active switches and the sort order. It sends the
// branch as a POST for a new branch or a PUT of the edited one.

#include "core/json.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kordal {

class AppState;

namespace detail {

// What the form holds besides its text fields; every change redraws the parts that show it.
struct BranchDraft {
  QString openingTime;
  QString closingTime;
  QStringList workingDays;
  bool isMain = false;
  bool isActive = true;
  std::optional<QString> nameError;
};

// The form's body; the sheet's submit reads it.
class BranchFormBody : public QWidget {
  Q_OBJECT
public:
  BranchFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);

  const BranchDraft &draft() const { return _draft; }
  BranchFormValues values() const;
  QLineEdit *nameField() const { return _name; }
  void setNameError(const std::optional<QString> &error);
  // Selecting appends the day after the others; deselecting drops every copy of it.
  void toggleDay(const QString &key, bool selected);

  // Opens the time picker at the stored time (08:00 when it is not "H:M") and keeps a pick.
  QCoro::Task<> _pickTime(bool opening);

private:
  void _changed();

  AppState &_state;
  BranchDraft _draft;
  QLineEdit *_name = nullptr;
  QLineEdit *_slug = nullptr;
  QLineEdit *_location = nullptr;
  QLineEdit *_phone = nullptr;
  QLineEdit *_email = nullptr;
  QLineEdit *_managerName = nullptr;
  QLineEdit *_managerPhone = nullptr;
  QLineEdit *_sort = nullptr;
  FieldRow *_nameRow = nullptr;
  PickerButton *_opening = nullptr;
  PickerButton *_closing = nullptr;
  QList<QPushButton *> _days;
  SwitchRow *_main = nullptr;
  SwitchRow *_active = nullptr;
};

} // namespace detail

// Presents the form over the page and answers the saved name (trimmed), or none when it closed
// without a save; the save reports itself. lockedMessage: the page's refusal of this write,
// shown as the sheet's lock. onDelete: the page's delete of the edited branch (the footer's
// Delete button); none without one. onLateSuccess gets the name of a save that ended after the
// sheet was dismissed.
QCoro::Task<std::optional<QString>>
BranchFormSheet(QWidget *context, std::optional<Json> editing, std::optional<QString> lockedMessage,
                FormDeleteButton::OnDelete onDelete, AppState &state,
                std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
