#pragma once
// The drafts and the outcome of a menu bulk create, and the body of a drafted menu item. The
// requests themselves are MenuWriter's (features/menu/menu_writes.h).

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

enum class DraftStatus { idle, creating, done, error, skipped };

// "DraftStatus." and the value's name.
QString draftStatusText(DraftStatus status);

// One row of a bulk create: a category or a menu item to be made.
struct MenuDraft {
  QString name; // as entered or suggested, not trimmed
  QString description;
  QString price;    // items: decimal text, "" when none
  QString category; // items: the name of the category it goes under
  QString code;     // items: the product code
  bool selected = true;
  DraftStatus status = DraftStatus::idle;
  QString note; // why an imported row was left unticked; shown with the row
};

struct BulkResult {
  int created = 0;
  QStringList skipped; // "<name> — <reason>"
  int failed = 0;
  std::optional<QString> stopMessage;
  std::optional<QString> firstError;
  // Categories that createItems made on the way (counted even when the answer held no id or
  // the batch stopped later), so the caller reloads before a retry; not in the summary.
  int categoriesCreated = 0;
};

// Whether a failed request stops the whole batch: a network failure (the offline refusal
// included), 401, 402 or 403.
bool failureStopsBatch(bool isNetwork, std::optional<int> statusCode);

// The body of a new menu item, keys in the API's order; the price text trimmed and read as a
// decimal (0 when it is not one), sent with two decimals.
Json draftItemPayload(qint64 categoryId, const QString &productCode, const QString &description,
                      const QString &name, const QString &priceText, const QString &slug,
                      qint64 sortOrder);

} // namespace kordal
