#pragma once
// The steps list pages repeat around the tenant API: a read whose failure the page shows
// beside the others, and the one DELETE a row's confirmation runs.

#include "core/json.h"
#include "core/operation_key.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;
struct MultipartForm;

// One cached read of a load: the answer, or the failure's text.
struct PageRead {
  Json reply;
  std::optional<QString> failure;
};

// Reads through the state's cache; a failure is caught and kept in the result.
QCoro::Task<PageRead> readForPage(AppState &state, QString cacheKey, QString path);

// One DELETE of a row, sent under the key of that row's delete: the same for every press until
// one succeeds. On failure its text goes to the message area and the answer is false.
// On success the page (null when it has gone) reloads while it lives, then "Delete · <what>" is
// shown. The message area is the one taken before the request.
// The key of a pending write to one record (a row's delete or toggle): shared by every press
// until settleRowWrite.
OperationKey rowWriteKey(const QString &path);
void settleRowWrite(const QString &path);

// One write to a record outside a form (a row's toggle, a status change) under the record's
// pending key, settled when it succeeds. Throws as sendMutation does.
QCoro::Task<Json> sendRowWrite(AppState &state, QString path, std::optional<Json> body,
                               QString method);
// An upload the same way (POST).
QCoro::Task<Json> sendRowWrite(AppState &state, QString path, MultipartForm form);

QCoro::Task<bool> deleteRowNow(AppState &state, QWidget *page, QString path, QString what,
                               Messenger messenger, std::function<QCoro::Task<>()> reload);

} // namespace kordal
