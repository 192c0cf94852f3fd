/*
 * Downloads a fixed table of tenant API reads into the local cache for offline use, then flushes
 * the outbox. syncOfflineData walks the rows from offlineDownloadTable in order and hands each one
 * to downloadRow. downloadRow stores the redacted body under the row's scoped key and also
 * refreshes the in-memory POS menu or copies the settings body to two more keys. A failing POS
 * menu or settings row ends the whole sync, while other failing rows are skipped. Only a
 * foreground sync raises the busy flag and reports its error, but both kinds notify at the end.
 */
#include "app_state/app_state.h"

#include "core/clock.h"
#include "data/error_text.h"
#include "features/settings/model/settings_model.h"

#include <exception>

namespace kordal {

namespace {

struct DownloadRow {
  QString cacheKey;
  QString path;
};

// The rider's active-orders row is appended only for a rider session; rows download in this list
// order.
QList<DownloadRow> offlineDownloadTable(bool rider) {
  QList<DownloadRow> rows = {
      {QStringLiteral("pos-menu"), QStringLiteral("/api/tenant/pos/menu")},
      {QStringLiteral("settings"), QStringLiteral("/api/tenant/settings/all")},
      {QStringLiteral("customers"), QStringLiteral("/api/tenant/customers")},
      {QStringLiteral("payment-methods"), QStringLiteral("/api/tenant/payment-methods")},
      {QStringLiteral("marketplaces"), QStringLiteral("/api/tenant/marketplaces")},
      {QStringLiteral("module-menu"), QStringLiteral("/api/tenant/menu-items")},
      {QStringLiteral("module-inventory"), QStringLiteral("/api/tenant/inventory-items")},
      {QStringLiteral("module-employees"), QStringLiteral("/api/tenant/employees")},
      {QStringLiteral("module-attendance"), QStringLiteral("/api/tenant/attendance/me")},
      {QStringLiteral("module-reservations"), QStringLiteral("/api/tenant/reservations")},
      {QStringLiteral("module-customers"), QStringLiteral("/api/tenant/customers")},
      {QStringLiteral("module-expenses"), QStringLiteral("/api/tenant/expenses")},
      {QStringLiteral("module-report-sales"), QStringLiteral("/api/tenant/reports/sales")},
      {QStringLiteral("module-tables"), QStringLiteral("/api/tenant/tables")},
      {QStringLiteral("module-printer-settings"), QStringLiteral("/api/tenant/printer-settings")},
  };
  if (rider)
    rows.append(
        {QStringLiteral("module-rider"), QStringLiteral("/api/tenant/rider/orders?scope=active")});
  return rows;
}

} // namespace

QCoro::Task<> AppState::downloadRow(QString tenant, QString cacheKey, QString scopedKey,
                                    QString path) {
  ApiResponse response = co_await _api->request(path, backgroundRead());
  response.body = redactStoredSecrets(path, std::move(response.body));
  co_await _database->writeCache(tenant, scopedKey, response.body);
  // The menu is replaced in memory only when the scoped key the body was written under is still
  // the current one.
  if (cacheKey == QLatin1String("pos-menu")) {
    // A branch change during the download leaves the new branch's menu in place.
    if (scopedKey == scopedCacheKey(cacheKey))
      _posMenu = std::make_shared<const Json>(jsonMap(response.body));
  } else if (cacheKey == QLatin1String("settings")) {
    // The same settings body is stored under two more keys, written without scopedCacheKey.
    co_await _database->writeCache(tenant, QStringLiteral("module-settings"), response.body);
    co_await _database->writeCache(tenant, QStringLiteral("module-branding"), response.body);
  }
}

QCoro::Task<> AppState::syncOfflineData(bool background) {
  // Without a session or a connection nothing runs, and the busy flag is left as it is.
  if (!_session || !isOnline()) co_return;
  if (!background) {
    _busy = true;
    notifyChanged();
  }
  try {
    for (const DownloadRow &row : offlineDownloadTable(_session->isRider())) {
      // The tenant and scope are read again for each row, so rows after a branch switch are stored
      // under the new scope.
      const QString tenant = tenantKey();
      const QString scopedKey = scopedCacheKey(row.cacheKey);
      const bool required =
          row.cacheKey == QLatin1String("pos-menu") || row.cacheKey == QLatin1String("settings");
      // The exception is kept and checked after the handler: only a required row stops the loop,
      // and any other failed row is dropped.
      std::exception_ptr failure;
      try {
        co_await downloadRow(tenant, row.cacheKey, scopedKey, row.path);
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure && required) std::rethrow_exception(failure);
    }
    // Stamped only when no required row failed.
    _offlineSavedAt = Clock::now();
    const SyncReport report = co_await _sync->flush();
    co_await reloadOutboxState();
    // For example, 2 failed rows give the text "2 queued change needs review"; no failures clear
    // the error.
    if (report.failed > 0)
      _lastError = QString::number(report.failed) + QStringLiteral(" queued change needs review");
    else
      _lastError.reset();
  } catch (...) {
    // A background sync that fails leaves the previous error text as it was.
    if (!background) _lastError = errorText(std::current_exception());
  }
  if (!background) _busy = false;
  notifyChanged();
}

} // namespace kordal
