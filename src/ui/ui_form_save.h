#pragma once
// The save step of a record's form sheet, once for every list: the sheet is shown with the
// key it keeps for every press (FormSheet), a changed sheet is not dismissed, and the saved
// record's name comes back — at once, or through onLateSuccess when the save ends after the
// sheet was dismissed, so the opener reports and reloads either way.
//
//   auto savedName = std::make_shared<QString>();   // the submit step writes the name
//   params.onSubmit = [s, held, id, savedName](OperationKey key) { return submit…(…); };
//   addFormDelete(params, state, std::move(onDelete), QStringLiteral("coupon-form-delete"), on);
//   co_return co_await saveRecordSheet(context, std::move(params), body->codeField(), savedName,
//                                      std::move(onLateSuccess));

#include "core/json.h"
#include "core/operation_key.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kordal {

class AppState;

// The sheet's Delete at the left of its action bar, when onDelete is given.
void addFormDelete(FormSheet::Params &params, const AppState &state,
                   FormDeleteButton::OnDelete onDelete, const QString &key, bool enabled);

// Sends the record's write with the sheet's key; on a failure shows its text (errorSnackText)
// on the messenger and answers false.
QCoro::Task<bool> sendRecordWrite(AppState &state, QString path, Json payload, QString method,
                                  OperationKey key, Messenger messenger);

// Shows the sheet (keyed by key when given); the saved record's name, or none when it was
// closed without a save.
QCoro::Task<std::optional<QString>>
saveRecordSheet(QWidget *context, FormSheet::Params params, QWidget *initialFocus,
                std::shared_ptr<QString> savedName,
                std::function<void(const QString &name)> onLateSuccess, QString key = {});

// The record's POST (a new one) or PUT (update) through sendRecordWrite.
inline QCoro::Task<bool> sendRecordSave(AppState &state, QString path, Json payload, bool update,
                                        OperationKey key, Messenger messenger) {
  return sendRecordWrite(state, std::move(path), std::move(payload),
                         update ? QStringLiteral("PUT") : QStringLiteral("POST"), std::move(key),
                         std::move(messenger));
}

} // namespace kordal
