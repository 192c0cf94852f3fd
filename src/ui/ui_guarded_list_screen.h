#pragma once
// A list screen whose writes the demo refuses with the list's own text (else a missing
// permission refuses them), whose Add opens the form even while the create is refused (the
// refusal shows in a message bar or as the form's lock) and whose form answers whether it
// saved. The header follows the count of rows and the first load.

#include "ui/ui_list_screen.h"

namespace kordal {

class GuardedListScreen : public ListScreen {
  Q_OBJECT
public:
  struct Guard {
    // The list's path, which writeBlock guards, and the stem of its permissions.
    QString path;
    QString permissionStem;
    BilingualText demoRefusal{"", ""};
    BilingualText noPermission{"", ""};
  };

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> guardedWriteBlock(const QString &method, const QString &path,
                                           const std::optional<QString> &permission = {}) const;
  // The refusal of the write with the permission it needs ("<stem>.create" …).
  std::optional<QString> writeBlock(const QString &method) const override;

  // The form for a new record (none) or the row; true when it saved (after the reload).
  virtual QCoro::Task<bool> openForm(std::optional<Json> editing) = 0;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // An Add control: the refusal of the create in a message bar, else the form.
  void addRecord();

protected:
  GuardedListScreen(AppState &state, Fields fields, Guard guard, QWidget *parent = nullptr);

  std::optional<QString> _addBlock() const override { return std::nullopt; }
  void _add() override { addRecord(); }
  Json _headerInputs() const override;

private:
  Guard _guard;
  QString _formName;
};

} // namespace kordal
