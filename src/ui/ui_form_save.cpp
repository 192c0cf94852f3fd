/*
 * Shared save helpers for a record's form sheet. addFormDelete puts a Delete button in the sheet's
 * footer, sendRecordWrite runs the write and turns any exception into an error snack with a false
 * result, and saveRecordSheet opens the sheet, forwards late successes and returns the name the
 * submit step wrote.
 */
#include "ui/ui_form_save.h"

#include "app_state/app_state.h"
#include "ui/ui_error_text.h"
#include "ui/ui_texts.h"

namespace kordal {

void addFormDelete(FormSheet::Params &params, const AppState &state,
                   FormDeleteButton::OnDelete onDelete, const QString &key, bool enabled) {
  // Without onDelete the footer is left untouched.
  if (!onDelete) return;
  params.footer =
      new FormDeleteButton(std::move(onDelete), state.bilingual(UiText::deleteText), key, enabled);
}

QCoro::Task<bool> sendRecordWrite(AppState &state, QString path, Json payload, QString method,
                                  OperationKey key, Messenger messenger) {
  QString failure;
  try {
    co_await state.sendMutation(std::move(path), std::move(payload), std::move(method), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // failure stays a null QString unless the catch ran.
  if (failure.isNull()) co_return true;
  showSnackOn(messenger, errorSnackText(state, failure));
  co_return false;
}

QCoro::Task<std::optional<QString>>
saveRecordSheet(QWidget *context, FormSheet::Params params, QWidget *initialFocus,
                std::shared_ptr<QString> savedName,
                std::function<void(const QString &name)> onLateSuccess, QString key) {
  auto *sheet = new FormSheet(std::move(params));
  if (!key.isEmpty()) sheet->setObjectName(key);
  sheet->setInitialFocus(initialFocus);
  if (onLateSuccess)
    QObject::connect(sheet, &FormSheet::lateSuccess, sheet,
                     [savedName, onLateSuccess] { onLateSuccess(*savedName); });
  const bool saved = co_await showFormSheet(context, sheet);
  // A sheet closed without a save gives nullopt.
  if (!saved) co_return std::nullopt;
  co_return *savedName;
}

} // namespace kordal
