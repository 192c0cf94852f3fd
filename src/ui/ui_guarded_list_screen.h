#pragma once
// A list screen whose writes the demo refuses with the list's own text (else a missing
// permission refuses them) and whose form answers whether it saved. Its Add stays enabled
// while the create is refused: the screen's blockedAdd says whether a press explains the
// refusal or opens the locked form. The header follows the count of rows and the first load.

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

protected:
  GuardedListScreen(AppState &state, Fields fields, Guard guard, QWidget *parent = nullptr);

  Json _headerInputs() const override;

private:
  Guard _guard;
};

} // namespace kordal
