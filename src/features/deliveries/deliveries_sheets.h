#pragma once
// The deliveries screen's modal layers: the rider picker (a bottom sheet) and the reject
// dialog. Both are awaited; a tap outside or Escape gives none.

#include "core/json.h"
#include "features/deliveries/model/deliveries_model.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class QWidget;

namespace kordal {

class AppState;

// The rider chosen for the order: a rider id, or none for "No rider assigned"; none at all
// when the sheet was dismissed.
using RiderChoice = std::optional<std::optional<qint64>>;
QCoro::Task<RiderChoice> showRiderPicker(QWidget *context, AppState &state, Json order,
                                         QList<RiderOption> riders);

// The reason typed (untrimmed) when "Reject" was pressed; none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showRejectDialog(QWidget *context, AppState &state, Json order);

} // namespace kordal
