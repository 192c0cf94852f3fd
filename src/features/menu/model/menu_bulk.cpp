/*
 * Turns a bulk-create draft's status into text, decides which request failures end a whole batch,
 * and builds the full body of a drafted menu item. The item body fills in the user's fields and
 * sets every other field to a fixed value, so a drafted item starts as an active, plain item with
 * no discount, variations or combo.
 */
#include "features/menu/model/menu_bulk.h"

#include "features/menu/model/menu_rows.h"

namespace kordal {

// Gives the enum's name after "DraftStatus."; a value outside the five cases falls through to an
// empty string.
QString draftStatusText(DraftStatus status) {
  switch (status) {
  case DraftStatus::idle: return QStringLiteral("DraftStatus.idle");
  case DraftStatus::creating: return QStringLiteral("DraftStatus.creating");
  case DraftStatus::done: return QStringLiteral("DraftStatus.done");
  case DraftStatus::error: return QStringLiteral("DraftStatus.error");
  case DraftStatus::skipped: return QStringLiteral("DraftStatus.skipped");
  }
  return {};
}

// An empty statusCode never equals an int, so without a network failure only those three codes
// stop the batch; any other status, or none, lets the batch go on.
bool failureStopsBatch(bool isNetwork, std::optional<int> statusCode) {
  return isNetwork || statusCode == 401 || statusCode == 402 || statusCode == 403;
}

Json draftItemPayload(qint64 categoryId, const QString &productCode, const QString &description,
                      const QString &name, const QString &priceText, const QString &slug,
                      qint64 sortOrder) {
  // Name, product code and description are trimmed here, but the slug is sent exactly as given.
  return Json{{"name", name.trimmed().toStdString()},
              {"slug", slug.toStdString()},
              {"productCode", productCode.trimmed().toStdString()},
              {"description", description.trimmed().toStdString()},
              {"categoryId", categoryId},
              {"kitchenId", nullptr},
              {"regularPrice", menuMoneyText(menuDecimalOf(priceText)).toStdString()},
              {"discountAmount", "0.00"},
              {"discountType", "fixed"},
              {"discountStartAt", nullptr},
              {"discountEndAt", nullptr},
              {"hasVariations", false},
              {"isCombo", false},
              {"isActive", true},
              {"isFeatured", false},
              {"sortOrder", sortOrder},
              {"preparationTime", nullptr},
              {"tags", Json::array()},
              {"allergens", Json::array()}};
}

} // namespace kordal
