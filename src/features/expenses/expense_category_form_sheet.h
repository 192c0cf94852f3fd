#pragma once
// The sheet that creates an expense category or edits one: name, slug (filled from the name
// until it is typed into, never on an edit), description and the active flag. It sends the
// category as a POST for a new one or a PUT of the edited one.

#include "core/json.h"
#include "features/expenses/model/expenses_model.h"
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

// The form's body: three text fields and the draft (the active flag and whether the slug was
// typed into).
class ExpenseCategoryBody : public QWidget {
  Q_OBJECT
public:
  ExpenseCategoryBody(AppState &state, const std::optional<ExpenseCategory> &editing,
                      QWidget *parent = nullptr);

  // The payload of the entries; none when the name is blank.
  std::optional<Json> payload() const;
  QString trimmedName() const;
  QLineEdit *nameField() const { return _name; }
  bool slugEdited() const { return _slugEdited; }

private:
  AppState &_state;
  bool _active = true;
  bool _slugEdited = false;
  QLineEdit *_name = nullptr;
  QLineEdit *_slug = nullptr;
  QPlainTextEdit *_description = nullptr;
  SwitchRow *_activeRow = nullptr;
};

} // namespace detail

// Presents the form and answers the saved category's name (none when it was closed without a
// save, also after the footer's delete). lockedMessage: the guard's refusal of the save.
// onDelete: the page's delete of the edited category (the footer's Delete, enabled or not).
// onLateSuccess gets the name of a save that ended after a dismissal.
QCoro::Task<std::optional<QString>>
ExpenseCategoryFormSheet(QWidget *context, std::optional<ExpenseCategory> editing,
                         std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                         bool deleteEnabled, AppState &state,
                         std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
