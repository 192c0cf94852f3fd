#pragma once
// The steps list pages repeat around the tenant API: a read whose failure the page shows
// beside the others, and the one DELETE a row's confirmation runs.

#include "core/json.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;

// One cached read of a load: the answer, or the failure's text.
struct PageRead {
  Json reply;
  std::optional<QString> failure;
};

// Reads through the state's cache; a failure is caught and kept in the result.
QCoro::Task<PageRead> readForPage(AppState &state, QString cacheKey, QString path);

// One DELETE of a row. On failure its text goes to the message area and the answer is false.
// On success the page (null when it has gone) reloads while it lives, then "Delete · <what>" is
// shown. The message area is the one taken before the request.
QCoro::Task<bool> deleteRowNow(AppState &state, QWidget *page, QString path, QString what,
                               Messenger messenger, std::function<QCoro::Task<>()> reload);

} // namespace kordal
