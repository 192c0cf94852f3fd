#pragma once
// The status filter of lists whose records are switched on and off: the table's "status"
// drop-down (all, active, inactive) and the line an export writes for it.

#include "core/bilingual_text.h"
#include "ui/ui_data_table_logic.h"

#include <QString>

#include <functional>

namespace kordal {

class AppState;

// The list's own words for the filter.
struct ActiveStatusTexts {
  BilingualText label;
  BilingualText all;
  BilingualText active;
  BilingualText inactive;
};

// The "status" filter showing value ("all", "active" or "inactive"); a choice calls onChanged.
DataTableFilter activeStatusFilter(const AppState &state, const ActiveStatusTexts &texts,
                                   const QString &value,
                                   std::function<void(const QString &value)> onChanged);

// The export's filter line: the active or the inactive text, empty for every other value.
QString activeStatusLine(const AppState &state, const ActiveStatusTexts &texts,
                         const QString &value);

} // namespace kordal
