/*
 * Runs the async steps that pages share against AppState: cached reads that turn a thrown error
 * into text, and record writes that share one OperationKey per path until a write succeeds. The
 * keys live in a function-local static map. rowWriteKey creates a key on first use, and
 * settleRowWrite settles and removes it, so the next write to that path starts a new key. A failed
 * write leaves its key in place, so a retry reuses it.
 */
#include "ui/ui_page_tasks.h"

#include "app_state/app_state.h"
#include "ui/ui_error_text.h"
#include "ui/ui_texts.h"

#include <exception>
#include <map>

namespace kordal {

QCoro::Task<PageRead> readForPage(AppState &state, QString cacheKey, QString path) {
  PageRead read;
  try {
    // On success failure stays nullopt. Any exception, of any type, is caught and turned into
    // text, so the task itself never throws.
    read.reply = co_await state.cachedRead(std::move(cacheKey), std::move(path));
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

namespace {

// Pending row writes by path, on the GUI thread.
std::map<QString, OperationKey> &pendingRowWrites() {
  static std::map<QString, OperationKey> pending;
  return pending;
}

} // namespace

// std::map::operator[] default-constructs a key for an unseen path, so every call before
// settleRowWrite returns the stored entry's key.
OperationKey rowWriteKey(const QString &path) { return pendingRowWrites()[path]; }

void settleRowWrite(const QString &path) {
  const auto it = pendingRowWrites().find(path);
  // A path that was never keyed, or was already settled, is a no-op.
  if (it == pendingRowWrites().end()) return;
  it->second.settle();
  pendingRowWrites().erase(it);
}

QCoro::Task<Json> sendRowWrite(AppState &state, QString path, std::optional<Json> body,
                               QString method) {
  Json answer = co_await state.sendMutation(path, std::move(body), method, rowWriteKey(path));
  // Reached only when sendMutation returns. A throw skips it, so the key stays for the next press.
  settleRowWrite(path);
  co_return answer;
}

QCoro::Task<Json> sendRowWrite(AppState &state, QString path, MultipartForm form) {
  Json answer =
      co_await state.sendMutation(path, std::move(form), QStringLiteral("POST"), rowWriteKey(path));
  settleRowWrite(path);
  co_return answer;
}

QCoro::Task<bool> deleteRowNow(AppState &state, QWidget *page, QString path, QString what,
                               Messenger messenger, std::function<QCoro::Task<>()> reload) {
  const QPointer<QWidget> alive(page);
  QString failure;
  try {
    co_await state.sendMutation(path, std::nullopt, QStringLiteral("DELETE"), rowWriteKey(path));
    settleRowWrite(path);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // isNull separates "no failure" from a failure whose text is empty, since an empty but non-null
  // text still counts as a failure.
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  // alive turns null if the page was destroyed during the request; reload is then skipped. The
  // snack still shows through the messenger that was taken before the await.
  if (alive && reload) co_await reload();
  showSnackOn(messenger, state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + what);
  co_return true;
}

} // namespace kordal
