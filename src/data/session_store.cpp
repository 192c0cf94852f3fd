/*
 * Keeps the signed-in session in memory and as JSON text in the secure store under sessionKey, and
 * the chosen branch as a preference string under branchKey.
 */
#include "data/session_store.h"

#include "data/preferences.h"
#include "platform/secure_store.h"

namespace kordal {

namespace {
// Stored or given, this text means the same as no branch chosen.
const QString allBranches = QStringLiteral("all");
}

SessionStore::SessionStore(SecureStore &secureStore, Preferences &preferences)
    : _secureStore(secureStore), _preferences(&preferences) {}

QCoro::Task<std::optional<AuthSession>> SessionStore::restore() {
  std::optional<QString> text;
  try {
    text = co_await _secureStore.read(sessionKey);
  } catch (...) {
    co_return std::nullopt;
  }
  // An empty entry counts as no session, the same as a missing one.
  if (!text || text->isEmpty()) co_return std::nullopt;
  const Json decoded = parseJson(text->toUtf8());
  if (!decoded.is_object()) co_return std::nullopt;
  AuthSession session = AuthSession::fromJson(decoded);
  // A session lacking either a token or a role is not restored and does not replace the current
  // one.
  if (session.token.isEmpty() || session.role.isEmpty()) co_return std::nullopt;
  _current = session;
  co_return session;
}

QCoro::Task<void> SessionStore::save(AuthSession session) {
  _current = session;
  const QString text = QString::fromStdString(dumpJson(session.toJson()));
  co_await _secureStore.write(sessionKey, text);
}

QCoro::Task<void> SessionStore::clear() {
  _current.reset();
  co_await _secureStore.remove(sessionKey);
}

std::optional<QString> SessionStore::branchId() const {
  std::optional<QString> id = _preferences->string(branchKey);
  if (!id || *id == allBranches) return std::nullopt;
  return id;
}

void SessionStore::setBranchId(const std::optional<QString> &branchId) {
  if (!branchId || *branchId == allBranches) {
    _preferences->remove(branchKey);
  } else {
    _preferences->setString(branchKey, *branchId);
  }
}

} // namespace kordal
