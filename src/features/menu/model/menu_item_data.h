#pragma once
// The editable menu item of the item form: how an item row fills it, the item request body, the
// form's validation rules, the dish suggestions and the texts of its date-time fields.

#include "core/json.h"
#include "features/menu/model/menu_presets.h"
#include "features/menu/model/menu_rows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kordal {

// The stored image of an item: its media id and its URL or storage path as the API gave them.
struct MenuItemImage {
  std::optional<qint64> imageId;
  std::optional<QString> url;
  bool operator==(const MenuItemImage &) const = default;
};

// One opening of the item form; the form edits it in place and the save reads it.
struct MenuItemFormState {
  QString name;
  QString slug;
  QString productCode;
  QString description;
  QString categoryId; // "" when none is chosen
  QString kitchenId;
  QString revenueOwnerBranchId;
  QString regularPrice;
  QString discountAmount;
  QString discountType = QStringLiteral("fixed");
  QString discountStartAt; // "yyyy-MM-ddTHH:mm", or "" for none
  QString discountEndAt;
  QString preparationTime = QStringLiteral("15");
  QString sortOrder = QStringLiteral("0");
  QString tags; // ", "-separated
  QString allergens;
  bool isActive = true;
  bool isFeatured = false;
  bool hasVariations = false;
  bool isCombo = false;
  MenuItemImage image;
  QSet<qint64> unavailableBranchIds;
  QList<VariationForm> variations;
  QList<ComboItemForm> comboItems;
  // The discount times as the row held them: while the shown time is still the one filled from
  // the row, the body sends the row's own text back, so a zoned time is never resent cut.
  QString loadedDiscountStartAt;
  QString loadedDiscountEndAt;

  static MenuItemFormState fromRow(const Json &row);
};

// The item request body: every key in the API's order, JSON null where there is no value.
Json itemPayload(const MenuItemFormState &form);

// The text of a stored amount in a form field: "" for 0, whole numbers without decimals,
// otherwise the shortest decimal text.
QString menuAmountFieldText(double value);
// The texts of a tags or allergens value (a list's texts, or a text's comma-separated parts,
// trimmed), empty ones dropped, joined with ", ".
QString menuListFieldText(const Json &value);
// The ids of a JSON list of numbers or numeric texts, those below 1 left out.
QSet<qint64> menuBranchIdSet(const Json &value);

// The item form's validation: one error per field key, in the order the rules run.
enum class MenuItemFault {
  nameRequired,     // "name"
  categoryMissing,  // "categoryId"
  productCodeTaken, // "productCode"; otherItem names the first item using it
  priceRequired,    // "regularPrice"
  noVariation,      // "variations"
  noComboItem,      // "comboItems"
  numberInvalid,    // "regularPrice" (its discount) or "variations": a figure not read whole
};
struct MenuItemError {
  QString field;
  MenuItemFault fault;
  QString otherItem;
  bool operator==(const MenuItemError &) const = default;
};
QList<MenuItemError> menuItemErrors(const MenuItemFormState &form, const Json &allItems,
                                    std::optional<qint64> itemId);
// A trimmed text that reads as a finite number.
std::optional<double> menuFieldNumber(const QString &text);

// The dish suggestions for the name: their Bengali names when the language is "bn", else the
// English ones.
QStringList dishChipLabels(const QString &name, const QString &language);
// A tapped suggestion: the name becomes the dish's in the language; an empty price gets the
// dish's price, an empty category the first category row named as the dish's category (English
// name in any letter case, or the Bengali name). False when no dish has that label.
bool applyDishPreset(MenuItemFormState &form, const QString &label, const QString &language,
                     const Json &categories);

// A date-time field's text: the first "T" shown as a space.
QString menuDateTimeShown(const QString &value);
// The picked day and time as "yyyy-MM-ddTHH:mm" (local, without seconds or zone).
QString menuDateTimeValue(QDate day, QTime time);
// Where the pickers start: the value read as a date and time, else now.
QDateTime menuDateTimeStart(const QString &value, const QDateTime &now);
// The days the picker offers: 1 January of last year to 1 January five years ahead.
QDate menuPickerFirstDay(QDate today);
QDate menuPickerLastDay(QDate today);

} // namespace kordal
