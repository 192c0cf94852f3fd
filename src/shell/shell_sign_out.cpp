/*
 * Decides how the sidebar's log-out goes. signOutStakes builds one bilingual sentence for each
 * thing a sign-out would affect. askAndLogOut logs out at once when that text is empty, and
 * otherwise shows a confirm dialog whose confirm action runs the same logOut coroutine.
 */
#include "shell/shell_sign_out.h"

#include "app_state/app_state.h"
#include "shell/shell_texts.h"
#include "ui/ui_confirm_dialog.h"

#include <QStringList>

namespace kordal {
namespace {

// Signs out; a session left in the secure store is reported on the window's message bar.
QCoro::Task<> logOut(AppState *state, Messenger messenger) {
  // Only SignOutError is caught and shown on the message bar; any other exception leaves the
  // coroutine to whoever awaits it.
  try {
    co_await state->logout();
  } catch (const SignOutError &failure) {
    showSnackOn(messenger, failure.message());
  }
}

} // namespace

QString signOutStakes(const AppState &state) {
  QStringList lines;
  const int items = state.openCartItems();
  // A count of zero or less adds no line, and exactly 1 picks the singular English sentence, while
  // the Bengali sentence is the same for any count.
  if (items > 0) {
    const QString n = QString::number(items);
    lines << state.bilingual(
        items == 1
            ? QStringLiteral("1 item in the cart is not a sale yet and will be cleared.")
            : n + QStringLiteral(" items in the cart are not a sale yet and will be cleared."),
        QStringLiteral("কার্টের ") + n +
            QStringLiteral("টি আইটেম এখনো বিক্রি হয়নি, সেগুলো মুছে যাবে।"));
  }
  const int queued = state.pendingCount();
  if (queued > 0) {
    const QString n = QString::number(queued);
    lines << state.bilingual(
        queued == 1 ? QStringLiteral("1 queued change stays saved on this PC and is sent after the "
                                     "next sign-in to this restaurant.")
                    : n + QStringLiteral(" queued changes stay saved on this PC and are sent after "
                                         "the next sign-in to this restaurant."),
        n + QStringLiteral("টি অপেক্ষমাণ পরিবর্তন এই পিসিতে সেভ থাকবে এবং এই রেস্টুরেন্টে পরের "
                           "সাইন ইনের পর পাঠানো হবে।"));
  }
  // With both counts at zero the list stays empty and joins to an empty string, which askAndLogOut
  // reads as nothing at stake.
  return lines.join(QLatin1Char('\n'));
}

QCoro::Task<> askAndLogOut(QPointer<QWidget> context, AppState *state, Messenger messenger) {
  const QString stakes = signOutStakes(*state);
  if (stakes.isEmpty()) {
    co_await logOut(state, messenger);
    co_return;
  }
  // When the widget the dialog would sit over is gone, nothing is asked and no log-out happens.
  if (!context) co_return;
  // Named values, not temporaries, in the awaited call (g++ 12 frees those twice).
  QString title = state->bilingual(ShellText::logOutQuestion);
  QString confirm = state->bilingual(ShellText::logOut);
  ConfirmDialog::Action action = [state, messenger] { return logOut(state, messenger); };
  ConfirmOptions options;
  options.cancelLabel = state->bilingual(ShellText::staySignedIn);
  options.destructive = false;
  options.confirmKey = QStringLiteral("sidebar-logout-confirm");
  const bool done =
      co_await showConfirmDialog(context, *state, std::move(title), stakes, std::move(confirm),
                                 std::move(action), std::move(options));
  (void)done;
}

} // namespace kordal
