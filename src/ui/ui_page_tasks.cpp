#include "ui/ui_page_tasks.h"

#include "app_state/app_state.h"
#include "ui/ui_error_text.h"
#include "ui/ui_texts.h"

#include <exception>

namespace kordal {

QCoro::Task<PageRead> readForPage(AppState &state, QString cacheKey, QString path) {
  PageRead read;
  try {
    read.reply = co_await state.cachedRead(std::move(cacheKey), std::move(path));
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

QCoro::Task<bool> deleteRowNow(AppState &state, QWidget *page, QString path, QString what,
                               Messenger messenger, std::function<QCoro::Task<>()> reload) {
  const QPointer<QWidget> alive(page);
  QString failure;
  try {
    co_await state.sendMutation(path, std::nullopt, QStringLiteral("DELETE"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  if (alive && reload) co_await reload();
  showSnackOn(messenger, state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + what);
  co_return true;
}

} // namespace kordal
