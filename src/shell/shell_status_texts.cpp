/*
 * Pure helpers that turn state and server answers into the shell's texts: the branch options and
 * switcher label, the check for a stale stored branch, the manual-refresh message, and the sync
 * strip line with its saved time and its queued or sign-in part.
 */
#include "shell/shell_status_texts.h"

#include "app_state/app_state.h"
#include "shell/shell_texts.h"

#include <QLocale>

#include <algorithm>

namespace kordal {

QList<BranchOption> branchOptions(const Json &answer) {
  QList<BranchOption> options;
  for (const Json &row : jsonRows(answer)) {
    // The id goes through jsonInt and back to text, so value is the id's decimal text and is
    // compared as a string with the stored branch id; a row without a name is labelled by that id.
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
  // No stored branch, or a list that loaded empty, is never taken as proof that the branch was
  // removed.
  if (!branchId || options.isEmpty()) return false;
  for (const BranchOption &option : options)
    if (option.value == *branchId) return false;
  return true;
}

QString refreshOutcomeText(const AppState &state, bool result) {
  if (result) return state.bilingual(ShellText::refreshedEverythingIsUp);
  // For a failed refresh, online prefers the state's last error text and then a generic
  // unreachable message, and offline gets the offline message.
  if (state.isOnline()) {
    if (state.lastError()) return *state.lastError();
    return state.bilingual(ShellText::couldNotReachThe);
  }
  return state.bilingual(ShellText::offlineShowingWhatThis);
}

namespace {

// "N queued", in the state's language.
QString queuedText(const AppState &state, int pendingCount) {
  const QString count = QString::number(pendingCount);
  return state.bilingual(count + QStringLiteral(" queued"), count + QStringLiteral("টি অপেক্ষমাণ"));
}

} // namespace

// English is pinned to the US locale so month names do not follow the system, while Bengali is
// assembled by hand; for example 14:05 on 4 March gives hour 14 % 12 = 2, the minute padded to 05,
// and the afternoon word.
QString syncSavedAtText(const QDateTime &savedAt, bool bengali) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  if (!bengali) return english.toString(savedAt, QStringLiteral("MMM d, h:mm AP"));
  static const char *const months[] = {"জানুয়ারি",  "ফেব্রুয়ারি", "মার্চ",   "এপ্রিল",
                                       "মে",       "জুন",       "জুলাই",   "আগস্ট",
                                       "সেপ্টেম্বর", "অক্টোবর",   "নভেম্বর", "ডিসেম্বর"};
  const int month = std::clamp(savedAt.date().month(), 1, 12);
  const QString noon =
      savedAt.time().hour() < 12 ? QStringLiteral("পূর্বাহ্ণ") : QStringLiteral("অপরাহ্ণ");
  const int hour = savedAt.time().hour() % 12 == 0 ? 12 : savedAt.time().hour() % 12;
  return QString::fromUtf8(months[month - 1]) + QLatin1Char(' ') +
         QString::number(savedAt.date().day()) + QStringLiteral(", ") + QString::number(hour) +
         QLatin1Char(':') +
         QStringLiteral("%1").arg(savedAt.time().minute(), 2, 10, QLatin1Char('0')) +
         QLatin1Char(' ') + noon;
}

QString syncStripText(const AppState &state, bool online, const std::optional<QDateTime> &savedAt,
                      int pendingCount) {
  const QString status = online ? state.bilingual(ShellText::connected)
                                : state.bilingual(ShellText::offlineBillingReady);
  const QString saved = savedAt
                            ? state.bilingual(ShellText::lastSync) + QStringLiteral(": ") +
                                  syncSavedAtText(*savedAt, state.locale() == QLatin1String("bn"))
                            : state.bilingual(ShellText::notSyncedYet);
  QString queue;
  // A token that needs a new sign-in outranks the plain queued count, and with nothing queued the
  // line ends after the saved part, as in "Connected · Last sync: Mar 4, 2:05 PM · 3 queued".
  if (pendingCount >= 1 && state.syncNeedsSignIn())
    queue = QStringLiteral(" · ") + signInAgainText(state, pendingCount);
  else if (pendingCount >= 1)
    queue = QStringLiteral(" · ") + queuedText(state, pendingCount);
  return status + QStringLiteral(" · ") + saved + queue;
}

QString signInAgainText(const AppState &state, int pendingCount) {
  return state
      .bilingual(pluralOf(double(pendingCount), ShellText::signInToSendChange,
                          ShellText::signInToSendChanges))
      .arg(pendingCount);
}

} // namespace kordal
