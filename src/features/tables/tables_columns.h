#pragma once
// The labels, tones and colours of table statuses and types, and the six columns that the
// tables list and its CSV export share.

#include "features/tables/model/tables_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_theme.h"

#include <QColor>
#include <QList>
#include <QMap>

namespace kordal {

class AppState;

// Reserved tables, in dots and tiles.
inline constexpr QRgb kReservedAmber = 0xFFD88A28;

QString tableStatusLabel(const AppState &state, const QString &status);
QString tableTypeLabel(const AppState &state, const QString &type);
StatusTone tableStatusTone(const QString &status);
StatusTone tableTypeTone(const QString &type);
QColor tableStatusColor(const QString &status, const Theme &theme);

// Table number, floor, capacity, type, minimum charge and status. floorNames maps a floor id
// to its name (namesById of the loaded floors).
QList<AdminColumn> tableColumns(AppState &state, const Theme &theme,
                                const QMap<qint64, QString> &floorNames);
// The same columns in English or Bengali; their labels and values read no state, so the export
// builds them on any thread (the cells still make widgets on the GUI thread only).
QList<AdminColumn> tableColumnsIn(bool bengali, const QMap<qint64, QString> &floorNames);

} // namespace kordal
