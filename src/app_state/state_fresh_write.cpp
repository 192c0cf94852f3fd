/*
 * Brings a form's write up to date just before it is sent. readFreshRecord GETs the record as the
 * server has it now. freshenBody copies the kept fields from that record into the body, and it
 * lists each edited field whose value differs from the one the form opened with.
 * changedOnServerText gives the message to show when that list is not empty.
 */
#include "app_state/state_fresh_write.h"

#include "app_state/app_state.h"
#include "app_state/state_texts.h"

namespace kordal {

namespace {

// The same figure or text, whether the server writes it as a number or a text.
bool sameFieldValue(const Json &a, const Json &b) {
  // Null equals only null.
  if (a.is_null() || b.is_null()) return a.is_null() == b.is_null();
  if ((a.is_number() || a.is_string()) && (b.is_number() || b.is_string())) {
    bool okA = false;
    bool okB = false;
    // Both sides are trimmed and parsed as numbers: 12 and " 12.0" both read as 12, so they are
    // the same. Text that does not parse, such as "abc" against "ABC", is compared untrimmed as
    // text, so those two differ.
    const double x = jsonText(a).trimmed().toDouble(&okA);
    const double y = jsonText(b).trimmed().toDouble(&okB);
    if (okA && okB) return x == y;
    return jsonText(a) == jsonText(b);
  }
  return a == b;
}

} // namespace

FreshBody freshenBody(const Json &opened, const Json &fresh, Json body, const QStringList &kept,
                      const QStringList &edited) {
  FreshBody result;
  for (const QString &key : kept) {
    const std::string name = key.toStdString();
    // A kept key that is missing from the fresh record leaves the body's own value in place.
    if (fresh.is_object() && fresh.contains(name)) body[name] = fresh[name];
  }
  for (const QString &key : edited) {
    const std::string name = key.toStdString();
    if (!sameFieldValue(jsonAt(opened, name), jsonAt(fresh, name)))
      result.changedOnServer.append(key);
  }
  result.body = std::move(body);
  return result;
}

QCoro::Task<Json> readFreshRecord(AppState &state, QString path) {
  const Json answer = co_await state.api().requestJson(path);
  const Json &data = jsonAt(answer, "data");
  // When "data" is not an object, the whole answer is used as the record.
  Json record = data.is_object() ? data : jsonMap(answer);
  co_return record;
}

QString changedOnServerText(const AppState &state) {
  return state.bilingual(StateText::changedOnServerSinceOpened);
}

} // namespace kordal
