/*
 * Works out which branch to load receipt settings for and reads them through the app state's
 * cached read; if the read or the parse throws, it returns default settings instead.
 */
#include "features/printing/printing_settings.h"

#include "app_state/app_state.h"

namespace kordal {

std::optional<qint64> selectedBranchNumber(const AppState &state) {
  const std::optional<QString> &branch = state.branchId();
  if (!branch) return std::nullopt;
  bool ok = false;
  // Trimming lets " 12 " parse as 12, while a non-numeric text such as "all" fails the parse and
  // gives none.
  const qint64 id = branch->trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return id;
}

QCoro::Task<PrinterSettings> loadPrinterSettings(AppState &state, std::optional<qint64> branchId) {
  const std::optional<qint64> branch = branchId ? branchId : selectedBranchNumber(state);
  try {
    const Json answer = co_await state.cachedRead(kPrinterSettingsCacheKey, kPrinterSettingsPath);
    co_return PrinterSettings::fromRows(answer, branch);
  } catch (...) {
    co_return PrinterSettings{};
  }
}

} // namespace kordal
