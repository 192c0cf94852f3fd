#pragma once
// What every staff page shares on top of the staff model: the write guard, the bilingual labels,
// the table cells (badge, muted text, initials avatar) and the CSV builder.

#include "core/json.h"
#include "features/staff/model/staff_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_theme.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

namespace staff {

// Why a staff change must not be made now: the public demo's refusal, else (with a permission)
// the missing permission's text, else none.
std::optional<QString> staffWriteBlock(const AppState &state, const QString &method,
                                       const QString &path,
                                       const std::optional<QString> &permission = std::nullopt);

// The labels in the state's language.
QString attendanceStatusLabel(const AppState &state, const QString &status);
QString userTypeLabel(const AppState &state, const std::optional<QString> &type);
QString leaveStatusLabel(const AppState &state, const QString &status);

StatusTone staffTone(OrderTone tone);

// A small badge with the label and tone, at the start of its cell.
QWidget *toneBadge(const QString &label, StatusTone tone, bool dot = true);
// The text on one line in the muted colour, cut with "…".
QWidget *mutedCellText(const QString &text);
// A round badge of the diameter with the name's initials in the primary colour; textPixels, when
// given, is the initials' size instead of 0.34 × the diameter.
QWidget *initialsAvatar(const QString &name, int size, std::optional<int> textPixels = {});

// The CSV of the rows under the columns: title, the period as subtitle, the filter line.
QString staffCsv(const AppState &state, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter = {}, const QString &period = {});

} // namespace staff
} // namespace kordal
