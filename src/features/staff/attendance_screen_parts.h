// Pieces the attendance screen and its table rows share.
#pragma once

#include "ui/ui_data_table_logic.h"
#include "ui/ui_theme.h"

#include <QWidget>

namespace kordal {

class AppState;
class KitLabel;

// The person's name, or "Unknown employee" when the record has none.
QString attendancePersonName(const AppState &state, const Json &row);

QList<AdminColumn> rosterColumns(AppState &state);
QList<AdminColumn> employeeColumns(AppState &state);
QList<AdminColumn> recordColumns(AppState &state);

} // namespace kordal
