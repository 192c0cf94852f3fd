#pragma once
// The current session in memory, its copy in the secure store (so the next start signs in by
// itself) and the branch chosen on this PC, in the preferences.

#include "data/auth_session.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class Preferences;
class SecureStore;

class SessionStore {
public:
  static inline const QString sessionKey = QStringLiteral("kordal_session_v1");
  static inline const QString branchKey = QStringLiteral("kordal_branch_id");

  SessionStore(SecureStore &secureStore, Preferences &preferences);
  SessionStore(const SessionStore &) = delete;
  SessionStore &operator=(const SessionStore &) = delete;

  // The preferences object to use from now on (after the file was recreated).
  void setPreferences(Preferences &preferences) { _preferences = &preferences; }

  const std::optional<AuthSession> &current() const { return _current; }

  // The stored session when it has a token and a role (it then becomes current); none
  // otherwise. Never fails: an unreadable store or entry reads as no session, and nothing is
  // deleted.
  QCoro::Task<std::optional<AuthSession>> restore();
  // Makes the session current, then stores it; a failure of the store (SecureStoreError)
  // reaches the caller with the session already current.
  QCoro::Task<void> save(AuthSession session);
  // Drops the current session, then removes the stored copy; store failures reach the caller.
  QCoro::Task<void> clear();

  // The chosen branch; none for all branches (an absent entry, or "all").
  // PreferencesError reaches the caller.
  std::optional<QString> branchId() const;
  // None or "all" removes the entry.
  void setBranchId(const std::optional<QString> &branchId);

private:
  SecureStore &_secureStore;
  Preferences *_preferences;
  std::optional<AuthSession> _current;
};

} // namespace kordal
