#pragma once
// Texts and readers of the branch switcher, the refresh button and the sync strip.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

// One branch option: the text of jsonInt("id") and "name" (else the id).
struct BranchOption {
  QString value;
  QString label;
  bool operator==(const BranchOption &) const = default;
};

// The rows of a branch list answer (a list, or an object with a "data" list).
QList<BranchOption> branchOptions(const Json &answer);
// "All branches" without a branch; else the matching row's label, else the id.
QString branchSwitcherLabel(const AppState &state, const QList<BranchOption> &options);
// Whether a loaded list shows that the stored branch is gone.
bool storedBranchIsGone(const std::optional<QString> &branchId, const QList<BranchOption> &options);

// The message after a manual refresh with the given result.
QString refreshOutcomeText(const AppState &state, bool result);

// The sync strip's line: status · saved time [· N queued], all in the state's language; while
// the server refuses the session's token, the queued part asks the cashier to sign in again.
QString syncStripText(const AppState &state, bool online, const std::optional<QDateTime> &savedAt,
                      int pendingCount);
// "Sign in again to send N queued changes", in the state's language.
QString signInAgainText(const AppState &state, int pendingCount);
// "MMM d, h:mm a" in English ("Mar 4, 2:05 PM"); in Bengali the month's Bengali name and
// পূর্বাহ্ণ/অপরাহ্ণ ("মার্চ 4, 2:05 অপরাহ্ণ").
QString syncSavedAtText(const QDateTime &savedAt, bool bengali = false);

} // namespace kordal
