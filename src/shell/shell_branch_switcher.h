#pragma once
// The branch switcher of the top bars: loads the branch list once, hides itself below two
// branches, shows the chosen branch (or "All branches") and opens the "Filter by branch"
// dialog. A stored branch missing from a loaded, non-empty list falls back to all branches.

#include "shell/shell_status_texts.h"
#include "ui/ui_overlay.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

namespace kordal {

class AppState;

namespace detail {

class BranchSwitcher : public QWidget {
  Q_OBJECT
public:
  explicit BranchSwitcher(AppState &appState, QWidget *parent = nullptr);

  const QList<BranchOption> &branches() const { return _branches; }
  bool loaded() const { return _loaded; }
  QPushButton *button() const { return _button; }
  // The open dialog's layer; null when closed.
  Overlay *dialog() const { return _dialog; }

  // Opens the dialog and applies the choice.
  QCoro::Task<> _pick();

Q_SIGNALS:
  void branchesLoaded();

private:
  QCoro::Task<> _load();
  void _update();

  AppState &_appState;
  QPushButton *_button;
  QList<BranchOption> _branches;
  bool _loaded = false;
  QPointer<Overlay> _dialog;
};

} // namespace detail
} // namespace kordal
