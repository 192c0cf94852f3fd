/*
 * Reads purchasing lists through the state's cache, giving an empty list for soft reads that fail,
 * and decides whether a purchasing write may go ahead, checking the demo before any permission.
 */
#include "features/purchasing/purchasing_reads.h"

#include "app_state/app_state.h"
#include "features/purchasing/purchasing_texts.h"

namespace kordal {

QCoro::Task<Json> purchasingRows(AppState &state, QString path, bool soft) {
  // The key is derived here, before path is moved into the call below.
  QString key = purchasingCacheKeys(path);
  return cachedRowsUnder(state, std::move(key), std::move(path), soft);
}

QCoro::Task<Json> cachedRowsUnder(AppState &state, QString key, QString path, bool soft) {
  Json answer;
  try {
    answer = co_await state.cachedRead(key, path);
  } catch (...) {
    // A soft read swallows any exception, not only a failed request.
    if (!soft) throw;
    co_return Json::array();
  }
  co_return jsonRows(std::move(answer));
}

std::optional<QString> purchasingWriteBlock(const AppState &state, const QString &method,
                                            const QString &path,
                                            const std::optional<QString> &permission) {
  if (!state.demoMayWrite(method, path))
    return state.bilingual(PurchasingText::demoCannotChangePurchasing);
  if (!permission) return std::nullopt;
  const auto &session = state.sessionHandle();
  if (!session || !session->can(*permission))
    return state.bilingual(PurchasingText::noPermission).arg(*permission);
  return std::nullopt;
}

} // namespace kordal
