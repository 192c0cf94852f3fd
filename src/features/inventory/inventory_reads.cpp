/*
 * Reads the inventory collections through the row cache, checks whether a write may go, and builds
 * the CSV of the rows. inventoryCsvTexts takes the title, the date, the summary, the filter and
 * the columns' labels and values from the state on the calling thread. inventoryCsv then needs
 * only those texts and the rows.
 */
#include "features/inventory/inventory_reads.h"

#include "app_state/app_state.h"
#include "core/iso_date.h"
#include "core/report_export.h"
#include "features/inventory/inventory_texts.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

namespace kordal {

QCoro::Task<Json> inventoryRows(AppState &state, QString path, bool soft) {
  // Each collection is cached under the key that inventoryCacheKey makes from its path.
  QString key = inventoryCacheKey(path);
  return cachedRowsUnder(state, std::move(key), std::move(path), soft);
}

std::optional<QString> inventoryWriteBlock(const AppState &state, const QString &method,
                                           const QString &path, const QString &permission) {
  // The demo check comes first, so in a demo its refusal is shown instead of the permission one.
  if (!state.demoMayWrite(method, path))
    return state.bilingual(InventoryText::demoCannotChangeInventory);
  const auto &session = state.sessionHandle();
  // With no session, the write is refused in the same way as a missing permission, and the
  // permission's name goes into the message.
  if (session && session->can(permission)) return std::nullopt;
  return state.bilingual(InventoryText::noPermission).arg(permission);
}

InventoryCsvTexts inventoryCsvTexts(const AppState &state, const QString &title,
                                    const QList<AdminColumn> &columns, const QString &filter) {
  InventoryCsvTexts texts;
  texts.title = title;
  texts.subtitle = formatDocumentDate(isoDate());
  texts.summary = state.bilingual(InventoryText::summary);
  texts.filter = filter;
  // The cells draw with the state; the text needs only the labels and values.
  for (const AdminColumn &column : columns) {
    AdminColumn kept;
    kept.key = column.key;
    kept.label = column.label;
    kept.value = column.value;
    texts.columns << kept;
  }
  return texts;
}

QString inventoryCsv(const InventoryCsvTexts &texts, const Json &rows) {
  ReportContent content;
  content.sheets.push_back(columnsSheet(texts.title, texts.columns, rows));
  ReportCsvOptions options;
  // A blank or all-space filter is left out, so no filter line is written.
  if (!texts.filter.trimmed().isEmpty()) options.filter = texts.filter;
  return reportCsv(content, texts.subtitle, texts.summary, texts.title, options);
}

} // namespace kordal
