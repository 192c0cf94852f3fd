/*
 * Builds the "status" filter of a table. It has three options whose values are all, active and
 * inactive, and their labels come from the caller's texts through AppState::bilingual. The same
 * texts turn a chosen value back into the line an export writes.
 */
#include "ui/ui_status_filter.h"

#include "app_state/app_state.h"

namespace kordal {

DataTableFilter activeStatusFilter(const AppState &state, const ActiveStatusTexts &texts,
                                   const QString &value,
                                   std::function<void(const QString &value)> onChanged) {
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(texts.label);
  status.value = value;
  status.options = {{state.bilingual(texts.all), QStringLiteral("all")},
                    {state.bilingual(texts.active), QStringLiteral("active")},
                    {state.bilingual(texts.inactive), QStringLiteral("inactive")}};
  // The callback is moved into the filter, so the caller's copy is left empty.
  status.onChanged = std::move(onChanged);
  return status;
}

QString activeStatusLine(const AppState &state, const ActiveStatusTexts &texts,
                         const QString &value) {
  if (value == u"active") return state.bilingual(texts.active);
  if (value == u"inactive") return state.bilingual(texts.inactive);
  // "all", an empty value and any unknown value give an empty string, so the export writes no
  // status line for them.
  return QString();
}

} // namespace kordal
