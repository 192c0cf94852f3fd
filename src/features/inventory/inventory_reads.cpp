#include "features/inventory/inventory_reads.h"

#include "app_state/app_state.h"
#include "core/iso_date.h"
#include "core/report_export.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

namespace kordal {

QCoro::Task<Json> inventoryRows(AppState &state, QString path, bool soft) {
  const QString key = inventoryCacheKey(path);
  Json answer;
  try {
    answer = co_await state.cachedRead(key, path);
  } catch (...) {
    if (!soft) throw;
    co_return Json::array();
  }
  co_return jsonRows(std::move(answer));
}

std::optional<QString> inventoryWriteBlock(const AppState &state, const QString &method,
                                           const QString &path, const QString &permission) {
  if (!state.demoMayWrite(method, path))
    return state.bilingual(InventoryText::demoCannotChangeInventory);
  const auto &session = state.sessionHandle();
  if (session && session->can(permission)) return std::nullopt;
  return state.bilingual(InventoryText::noPermission).arg(permission);
}

QString inventoryCsv(const AppState &state, const QString &title, const QList<AdminColumn> &columns,
                     const Json &rows, const QString &filter) {
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, columns, rows));
  ReportCsvOptions options;
  if (!filter.trimmed().isEmpty()) options.filter = filter;
  return reportCsv(content, formatDocumentDate(isoDate()), state.bilingual(InventoryText::summary),
                   title, options);
}

} // namespace kordal
