#pragma once
// The branch's receipt settings as this PC reads them: the cached read of the server's rows.

#include "features/printing/printing_receipt.h"

#include <QCoroTask>

#include <optional>

namespace kordal {

class AppState;

inline const QString kPrinterSettingsCacheKey = QStringLiteral("printer-settings");
inline const QString kPrinterSettingsPath = QStringLiteral("/api/tenant/printer-settings");

// The selected branch as a number; none for all branches or a text that is not a number.
std::optional<qint64> selectedBranchNumber(const AppState &state);

// The settings of the branch (default: the selected one) from the cached read; the default
// settings on any failure. Never fails.
QCoro::Task<PrinterSettings> loadPrinterSettings(AppState &state,
                                                 std::optional<qint64> branchId = std::nullopt);

} // namespace kordal
