/*
 * Turns an item row into the editable form state, builds the item request body back from that
 * state, checks the form before a save, and serves the dish suggestion chips and the date-time
 * field texts. fromRow fills every field from JSON and keeps the discount times as loaded beside
 * their cut shown form. itemPayload reads the same fields back, trimming texts, turning blanks
 * into JSON null and numbers into integers or money text. It compares the shown discount times
 * with those loaded copies, so an untouched time goes back as the row's own text. Validation and
 * the presets only read or fill the form; they build no body.
 */
#include "features/menu/model/menu_item_data.h"

#include "core/slug.h"
#include "core/text_cut.h"
#include "core/typed_number.h"

#include <cmath>

namespace kordal {

namespace {

// True only for an object row whose key is present and not JSON null, so a non-object row makes
// itemIdText give "" for every key.
bool itemHas(const Json &row, const char *key) {
  return row.is_object() && row.contains(key) && !row[key].is_null();
}

// jsonInt of the value as decimal text when the row holds one, else "".
QString itemIdText(const Json &row, const char *key) {
  return itemHas(row, key) ? QString::number(jsonInt(row[key])) : QString();
}

// The whole signed number of the trimmed text, or none when toLongLong fails, as on "", "1.5",
// "12a" or a value past the qint64 range.
std::optional<qint64> itemIntegerOf(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// The trimmed text, or JSON null when nothing is left, so a field of only spaces is sent as null
// rather than as an empty string.
Json itemTextOrNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

// Splits at every comma and keeps the trimmed non-empty parts in order: "spicy, , veg " gives
// ["spicy","veg"]. An empty text gives an empty array, never null, and duplicates are kept.
Json itemListBody(const QString &text) {
  Json list = Json::array();
  for (const QString &part : text.split(QLatin1Char(','))) {
    const QString trimmed = part.trimmed();
    if (!trimmed.isEmpty()) list.push_back(trimmed.toStdString());
  }
  return list;
}

// The shown time when it was not changed since the row filled it: the row's own text.
Json itemDiscountTime(const QString &shown, const QString &loaded) {
  // An empty shown time is sent as null even when the row had one, so clearing the field clears
  // the discount time.
  if (shown.isEmpty()) return Json();
  // cutText of the loaded text equal to the shown text means the field is as fromRow filled it, so
  // the full loaded text goes back; an edited field sends only the shown text.
  if (!loaded.isEmpty() && cutText(loaded, 16) == shown) return loaded.toStdString();
  return shown.toStdString();
}

// Key for comparing English category names: trimmed and lower-cased, so letter case and
// surrounding spaces do not matter.
QString itemPresetKey(const QString &text) { return text.trimmed().toLower(); }

} // namespace

QString menuAmountFieldText(double value) {
  // Zero and non-finite values give an empty field, so the form shows a blank rather than a 0;
  // other values go through numberText.
  if (value == 0 || !std::isfinite(value)) return QString();
  return numberText(value);
}

QString menuListFieldText(const Json &value) {
  QStringList parts;
  if (value.is_array()) {
    for (const Json &element : value) {
      const QString text = jsonText(element);
      if (!text.isEmpty()) parts << text;
    }
  } else if (value.is_string()) {
    // A text value is split at commas and trimmed the same way itemListBody splits the field, so
    // the parts survive a load and save.
    for (const QString &part : jsonText(value).split(QLatin1Char(','))) {
      const QString trimmed = part.trimmed();
      if (!trimmed.isEmpty()) parts << trimmed;
    }
  }
  return parts.join(QStringLiteral(", "));
}

QSet<qint64> menuBranchIdSet(const Json &value) {
  QSet<qint64> ids;
  if (!value.is_array()) return ids;
  for (const Json &element : value) {
    // Booleans, objects and nulls are skipped before jsonInt, and ids below 1, such as 0 or -3,
    // are dropped.
    if (!element.is_number() && !element.is_string()) continue;
    const qint64 id = jsonInt(element);
    if (id >= 1) ids.insert(id);
  }
  return ids;
}

MenuItemFormState MenuItemFormState::fromRow(const Json &row) {
  MenuItemFormState form;
  form.name = rowName(row);
  form.slug = rowText(row, "slug").value_or(QString());
  form.productCode = rowText(row, "productCode").value_or(QString());
  form.description = rowText(row, "description").value_or(QString());
  form.categoryId = itemIdText(row, "categoryId");
  form.kitchenId = itemIdText(row, "kitchenId");
  form.revenueOwnerBranchId = itemIdText(row, "revenueOwnerBranchId");
  form.regularPrice = menuAmountFieldText(jsonDouble(jsonAt(row, "regularPrice")));
  form.discountAmount = menuAmountFieldText(jsonDouble(jsonAt(row, "discountAmount")));
  // Any discountType other than exactly "percentage" becomes "fixed", including an absent or
  // differently cased value.
  form.discountType = jsonText(jsonAt(row, "discountType")) == QLatin1String("percentage")
                          ? QStringLiteral("percentage")
                          : QStringLiteral("fixed");
  form.loadedDiscountStartAt = rowText(row, "discountStartAt").value_or(QString());
  form.loadedDiscountEndAt = rowText(row, "discountEndAt").value_or(QString());
  // The shown time is the loaded text through cutText with 16; the loaded copies stay beside it so
  // itemPayload can tell an untouched field.
  form.discountStartAt = cutText(form.loadedDiscountStartAt, 16);
  form.discountEndAt = cutText(form.loadedDiscountEndAt, 16);
  // An absent preparationTime gives "", replacing the form's default "15", while sortOrder below
  // always gets a number text.
  form.preparationTime = itemIdText(row, "preparationTime");
  form.sortOrder = QString::number(jsonInt(jsonAt(row, "sortOrder")));
  form.tags = menuListFieldText(jsonAt(row, "tags"));
  form.allergens = menuListFieldText(jsonAt(row, "allergens"));
  form.isActive = rowIsActive(row);
  form.isFeatured = jsonBool(jsonAt(row, "isFeatured"));
  form.hasVariations = jsonBool(jsonAt(row, "hasVariations"));
  form.isCombo = jsonBool(jsonAt(row, "isCombo"));
  form.image = MenuItemImage{rowImageId(row), rowText(row, "image")};
  form.unavailableBranchIds = menuBranchIdSet(jsonAt(row, "unavailableBranchIds"));
  return form;
}

Json itemPayload(const MenuItemFormState &form) {
  const QString name = form.name.trimmed();
  const QString slug = form.slug.trimmed();
  const QString kitchen = form.kitchenId.trimmed();
  const std::optional<qint64> owner = itemIntegerOf(form.revenueOwnerBranchId);
  const std::optional<qint64> prep = itemIntegerOf(form.preparationTime);
  const bool variations = form.hasVariations;
  Json body = Json::object();
  body["name"] = name.toStdString();
  // A blank slug is derived from the trimmed name by slugify; a typed slug is sent trimmed.
  body["slug"] = (slug.isEmpty() ? slugify(name) : slug).toStdString();
  body["productCode"] = itemTextOrNull(form.productCode);
  body["description"] = itemTextOrNull(form.description);
  // A categoryId that is not a whole number is sent as 0, since menuItemErrors only refuses an
  // empty one.
  body["categoryId"] = itemIntegerOf(form.categoryId).value_or(0);
  // An empty kitchen field is null but a non-numeric one becomes 0, whereas revenueOwnerBranchId
  // and preparationTime turn any unreadable text into null.
  body["kitchenId"] = kitchen.isEmpty() ? Json() : Json(itemIntegerOf(kitchen).value_or(0));
  body["revenueOwnerBranchId"] = owner ? Json(*owner) : Json();
  // With variations the base price and discount go as "0.00" and both discount times as null,
  // whatever those fields hold; this body carries no variations key.
  body["regularPrice"] =
      variations ? "0.00" : menuMoneyText(menuDecimalOf(form.regularPrice)).toStdString();
  body["discountAmount"] =
      variations ? "0.00" : menuMoneyText(menuDecimalOf(form.discountAmount)).toStdString();
  body["discountType"] = form.discountType.toStdString();
  body["discountStartAt"] =
      variations ? Json() : itemDiscountTime(form.discountStartAt, form.loadedDiscountStartAt);
  body["discountEndAt"] =
      variations ? Json() : itemDiscountTime(form.discountEndAt, form.loadedDiscountEndAt);
  body["hasVariations"] = form.hasVariations;
  body["isCombo"] = form.isCombo;
  body["isActive"] = form.isActive;
  body["isFeatured"] = form.isFeatured;
  body["sortOrder"] = itemIntegerOf(form.sortOrder).value_or(0);
  body["preparationTime"] = prep ? Json(*prep) : Json();
  body["tags"] = itemListBody(form.tags);
  body["allergens"] = itemListBody(form.allergens);
  // Image id and URL are null when absent, so an item keeps its image only when both are sent back
  // as loaded.
  body["imageId"] = form.image.imageId ? Json(*form.image.imageId) : Json();
  body["image"] = form.image.url ? Json(form.image.url->toStdString()) : Json();
  return body;
}

std::optional<double> menuFieldNumber(const QString &text) {
  // Read with the local signedMoney rule rather than kTypedMoney, so a negative amount can come
  // back here and menuItemErrors refuses it as priceRequired.
  constexpr TypedNumberRule signedMoney{2, -1e12, 1e12};
  return readTypedNumber(text, signedMoney);
}

QList<MenuItemError> menuItemErrors(const MenuItemFormState &form, const Json &allItems,
                                    std::optional<qint64> itemId) {
  QList<MenuItemError> errors;
  if (form.name.trimmed().isEmpty())
    errors << MenuItemError{QStringLiteral("name"), MenuItemFault::nameRequired, {}};
  if (form.categoryId.isEmpty())
    errors << MenuItemError{QStringLiteral("categoryId"), MenuItemFault::categoryMissing, {}};
  // Product codes compare trimmed and case-insensitively, so " AB1 " clashes with "ab1"; only the
  // first clashing item is reported.
  const QString code = form.productCode.trimmed().toLower();
  if (!code.isEmpty()) {
    for (const Json &row : jsonListRef(allItems)) {
      // When editing, the item's own row is skipped so its unchanged code is not a clash with
      // itself.
      if (itemId && rowId(row) == *itemId) continue;
      if (jsonText(jsonAt(row, "productCode")).trimmed().toLower() != code) continue;
      errors << MenuItemError{QStringLiteral("productCode"), MenuItemFault::productCodeTaken,
                              rowName(row)};
      break;
    }
  }
  // A discount or a variation figure that is not read whole is refused, never sent as 0.
  const auto readable = [](const QString &text) {
    return typedNumberBlank(text) || readTypedNumber(text, kTypedMoney).has_value();
  };
  // The discount's fault is filed under the "regularPrice" key and is not checked for an item with
  // variations.
  if (!form.hasVariations && !readable(form.discountAmount))
    errors << MenuItemError{QStringLiteral("regularPrice"), MenuItemFault::numberInvalid, {}};
  if (!form.hasVariations) {
    const std::optional<double> price = menuFieldNumber(form.regularPrice);
    // An unreadable and a negative price both give priceRequired; 0 passes.
    if (!price || *price < 0)
      errors << MenuItemError{QStringLiteral("regularPrice"), MenuItemFault::priceRequired, {}};
  } else {
    // At least one variation needs a name; while none is named, unreadable figures are not
    // reported. A blank price or discount counts as readable.
    bool named = false;
    for (const VariationForm &variation : form.variations)
      named = named || !variation.name.trimmed().isEmpty();
    bool figures = true;
    for (const VariationForm &variation : form.variations)
      figures = figures && readable(variation.price) && readable(variation.discount);
    if (!named)
      errors << MenuItemError{QStringLiteral("variations"), MenuItemFault::noVariation, {}};
    else if (!figures)
      errors << MenuItemError{QStringLiteral("variations"), MenuItemFault::numberInvalid, {}};
  }
  if (form.isCombo) {
    bool chosen = false;
    // A combo needs at least one line with a chosen item; lines left blank do not count.
    for (const ComboItemForm &line : form.comboItems) chosen = chosen || !line.menuItemId.isEmpty();
    if (!chosen)
      errors << MenuItemError{QStringLiteral("comboItems"), MenuItemFault::noComboItem, {}};
  }
  return errors;
}

QStringList dishChipLabels(const QString &name, const QString &language) {
  const bool bengali = language == QLatin1String("bn");
  QStringList labels;
  for (const MenuItemPreset &preset : itemPresetMatches(name))
    labels << (bengali ? preset.bengali : preset.english);
  return labels;
}

bool applyDishPreset(MenuItemFormState &form, const QString &label, const QString &language,
                     const Json &categories) {
  const std::optional<MenuItemPreset> preset = findItemPreset(label);
  if (!preset) return false;
  form.name = language == QLatin1String("bn") ? preset->bengali : preset->english;
  // The name is always replaced, but the preset price fills only a blank price field, so a typed
  // price is kept.
  if (form.regularPrice.trimmed().isEmpty()) form.regularPrice = QString::number(preset->price);
  if (form.categoryId.isEmpty()) {
    const QString english = itemPresetKey(preset->categoryEnglish);
    const QString bengali = preset->categoryBengali.trimmed();
    for (const Json &row : jsonListRef(categories)) {
      const QString rowTitle = rowName(row);
      // A category matches by English name ignoring case or by Bengali name exactly after
      // trimming; the first match wins, and a chosen category is never replaced.
      if (itemPresetKey(rowTitle) == english || rowTitle.trimmed() == bengali) {
        form.categoryId = QString::number(rowId(row));
        break;
      }
    }
  }
  return true;
}

QString menuDateTimeShown(const QString &value) {
  QString shown = value;
  const qsizetype t = shown.indexOf(QLatin1Char('T'));
  // Only the first "T" changes: "yyyy-MM-ddTHH:mm" shows as "yyyy-MM-dd HH:mm", and a text without
  // a "T" is returned unchanged.
  if (t >= 0) shown[t] = QLatin1Char(' ');
  return shown;
}

QString menuDateTimeValue(QDate day, QTime time) {
  return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
         time.toString(QStringLiteral("HH:mm"));
}

QDateTime menuDateTimeStart(const QString &value, const QDateTime &now) {
  const QDateTime read = QDateTime::fromString(value.trimmed(), Qt::ISODate);
  // An empty or unparsable value gives now, so the picker opens on the current time.
  return read.isValid() ? read : now;
}

// For a today in year Y the range runs from 1 January of Y-1 to 1 January of Y+5.
QDate menuPickerFirstDay(QDate today) { return QDate(today.year() - 1, 1, 1); }
QDate menuPickerLastDay(QDate today) { return QDate(today.year() + 5, 1, 1); }

} // namespace kordal
