#include "shell/shell_status_texts.h"

#include "app_state/app_state.h"
#include "shell/shell_texts.h"

#include <QLocale>

namespace kordal {

QList<BranchOption> branchOptions(const Json &answer) {
  QList<BranchOption> options;
  for (const Json &row : jsonRows(answer)) {
    const QString value = QString::number(jsonInt(jsonAt(row, "id")));
    const QString name = jsonText(jsonAt(row, "name"));
    options.append(BranchOption{value, name.isEmpty() ? value : name});
  }
  return options;
}

QString branchSwitcherLabel(const AppState &state, const QList<BranchOption> &options) {
  const std::optional<QString> &branch = state.branchId();
  if (!branch) return state.bilingual(ShellText::allBranches);
  for (const BranchOption &option : options)
    if (option.value == *branch) return option.label.isEmpty() ? *branch : option.label;
  return *branch;
}

bool storedBranchIsGone(const std::optional<QString> &branchId,
                        const QList<BranchOption> &options) {
  if (!branchId || options.isEmpty()) return false;
  for (const BranchOption &option : options)
    if (option.value == *branchId) return false;
  return true;
}

QString refreshOutcomeText(const AppState &state, bool result) {
  if (result) return state.bilingual(ShellText::refreshedEverythingIsUp);
  if (state.isOnline()) {
    if (state.lastError()) return *state.lastError();
    return state.bilingual(ShellText::couldNotReachThe);
  }
  return state.bilingual(ShellText::offlineShowingWhatThis);
}

QString syncSavedAtText(const QDateTime &savedAt) {
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(savedAt, QStringLiteral("MMM d, h:mm AP"));
}

QString syncStripText(const AppState &state, bool online, const std::optional<QDateTime> &savedAt,
                      int pendingCount) {
  const QString status = online ? state.bilingual(ShellText::connected)
                                : state.bilingual(ShellText::offlineBillingReady);
  const QString saved = savedAt ? state.bilingual(ShellText::lastSync) + QStringLiteral(": ") +
                                      syncSavedAtText(*savedAt)
                                : state.bilingual(ShellText::notSyncedYet);
  QString queue;
  if (pendingCount >= 1 && state.syncNeedsSignIn())
    queue = QStringLiteral(" · ") + signInAgainText(state, pendingCount);
  else if (pendingCount >= 1)
    queue = QStringLiteral(" · ") + QString::number(pendingCount) + QStringLiteral(" queued");
  return status + QStringLiteral(" · ") + saved + queue;
}

QString signInAgainText(const AppState &state, int pendingCount) {
  const QString count = QString::number(pendingCount);
  return state.bilingual(
      QStringLiteral("Sign in again to send ") + count + QStringLiteral(" queued changes"),
      QStringLiteral("অপেক্ষমাণ ") + count + QStringLiteral("টি পরিবর্তন পাঠাতে আবার সাইন ইন করুন"));
}

} // namespace kordal
