#pragma once
// The sheet that adds a kitchen station or edits one: name, description, the active and
// automatic-printing switches, the network printer's address and port, and its roll width while
// an address is typed. It sends the station as a POST or a PUT and answers true when saved.

#include "core/json.h"
#include "features/settings/model/settings_kitchens_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AppState;

namespace detail {

// The form's body; the sheet's submit reads it. The roll width is kept while the address is
// cleared and shows again when one is typed.
class KitchenFormBody : public QWidget {
  Q_OBJECT
public:
  KitchenFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);

  KitchenDraft draft() const;
  QLineEdit *nameField() const { return _name; }
  void setNameError(const std::optional<QString> &error);
  void choosePaper(const QString &paper);

private:
  void _changed();

  AppState &_state;
  KitchenDraft _draft;
  std::optional<QString> _nameError;
  QLineEdit *_name = nullptr;
  QPlainTextEdit *_description = nullptr;
  QLineEdit *_host = nullptr;
  QLineEdit *_port = nullptr;
  FieldRow *_nameRow = nullptr;
  SwitchRow *_active = nullptr;
  SwitchRow *_autoPrint = nullptr;
  FieldRow *_paperRow = nullptr;
  QList<QPushButton *> _papers;
};

} // namespace detail

// Presents the form over the page. lockedMessage: the guard's refusal of this write. onDelete:
// the page's delete of the edited station (the footer's Delete); none without one. The answer is
// the saved name, none when nothing was saved; onLateSuccess gets it when a save ends after the
// sheet was dismissed.
QCoro::Task<std::optional<QString>>
KitchenFormSheet(QWidget *context, std::optional<Json> editing,
                 std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                 AppState &state, std::function<void(const QString &)> onLateSuccess = {});

} // namespace kordal
