#pragma once
// The inventory pages' reads, write check and CSV.

#include "core/json.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

// Rows of any answer: the list itself or its "data" list, each element an object.
inline Json responseRows(const Json &answer) { return jsonRows(answer); }

// The rows of an inventory path through the state's cached read under inventoryCacheKey. A soft
// read answers an empty list on any failure; else the failure passes on.
QCoro::Task<Json> inventoryRows(AppState &state, QString path, bool soft = false);

// Why an inventory write is refused, or none: the demo text when the demo may not write; none
// when signed in with the permission; else the missing-permission text.
std::optional<QString> inventoryWriteBlock(const AppState &state, const QString &method,
                                           const QString &path, const QString &permission);

// What an inventory CSV shows besides its rows, taken on the GUI thread so the text can be
// made anywhere: the title, the day's document date, the summary heading, the filter line and
// the columns with only their labels and values.
struct InventoryCsvTexts {
  QString title;
  QString subtitle;
  QString summary;
  QString filter;
  QList<AdminColumn> columns;
};
InventoryCsvTexts inventoryCsvTexts(const AppState &state, const QString &title,
                                    const QList<AdminColumn> &columns, const QString &filter = {});

// The CSV of rows under the columns (each cell the column's text), titled, with the document
// date as subtitle and the filter line when not blank.
QString inventoryCsv(const InventoryCsvTexts &texts, const Json &rows);

} // namespace kordal
