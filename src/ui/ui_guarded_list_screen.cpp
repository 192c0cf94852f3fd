/*
 * Implements the guarded screen's refusals and header inputs: both refusal helpers pass this
 * screen's Guard texts to the base screen's demo-or-permission check, and the base form hook
 * forwards to the subclass's openForm.
 */
#include "ui/ui_guarded_list_screen.h"

namespace kordal {

GuardedListScreen::GuardedListScreen(AppState &state, Fields fields, Guard guard, QWidget *parent)
    : ListScreen(state, std::move(fields), parent), _guard(std::move(guard)) {}

std::optional<QString>
GuardedListScreen::guardedWriteBlock(const QString &method, const QString &path,
                                     const std::optional<QString> &permission) const {
  return _demoOrPermissionBlock(method, path, permission, _guard.demoRefusal, _guard.noPermission);
}

std::optional<QString> GuardedListScreen::writeBlock(const QString &method) const {
  // The refusal is decided by the list's own path and by the permission built from the stem and
  // the method.
  return guardedWriteBlock(method, _guard.path, _writePermission(_guard.permissionStem, method));
}

QCoro::Task<> GuardedListScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await openForm(std::move(editing));
  // The base hook needs no result; the saved flag only matters to callers of openForm itself.
  Q_UNUSED(saved);
}

Json GuardedListScreen::_headerInputs() const {
  // Loading is reported only while no rows are held. During a reload over 5 rows this gives count
  // 5 and loading false.
  return Json{{"count", rows().size()}, {"loading", loading() && rows().empty()}};
}

} // namespace kordal

#include "moc_ui_guarded_list_screen.cpp"
