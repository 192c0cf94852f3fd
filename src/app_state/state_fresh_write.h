#pragma once
// A form writes back only what it read fresh: the figures it shows but does not edit (a stock
// level, a paid amount, the other fields of a toggled record) are taken from the record as the
// server has it just before the write, and a field the user edited that the server changed
// since the form opened stops the write.

#include "core/json.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace kordal {

class AppState;

struct FreshBody {
  Json body;
  // The edited fields whose server value is no longer the one the form opened with.
  QStringList changedOnServer;
};

// body with each kept key set to the fresh record's value (as sent when the record has none);
// each edited key whose fresh value reads differently from the opened one is listed.
FreshBody freshenBody(const Json &opened, const Json &fresh, Json body, const QStringList &kept,
                      const QStringList &edited);

// GET path: the record, its "data" when the answer has one. Raises as the read does.
QCoro::Task<Json> readFreshRecord(AppState &state, QString path);

// "Changed on the server since you opened it — reload to see it".
QString changedOnServerText(const AppState &state);

} // namespace kordal
