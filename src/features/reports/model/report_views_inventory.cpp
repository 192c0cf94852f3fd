// Food cost, stock ledger, purchase and stock.
#include "features/reports/model/report_format.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_texts.h"

namespace kordal {

namespace {

namespace R = ReportsText;
namespace V = ReportViewsText;

// The recipes of the food cost report: a list, or the "rows" of a map.
std::vector<Json> recipeRows(const Json &data) {
  // The recipes value may be a plain array of rows or an object that holds them under "rows". The
  // array case is checked first, so "rows" is only looked up for the other shape.
  const Json &recipes = jsonAt(data, "recipes");
  if (recipes.is_array()) return rowsOf(recipes);
  return rowsOf(jsonAt(recipes, "rows"));
}

// A recipe counts as priced only when its price is strictly above zero. A zero or negative price
// is treated like a missing one by the percent columns.
bool hasPrice(const Json &row) { return jsonDouble(jsonAt(row, "price")) > 0; }

QString recipeMarginText(const Json &row) {
  // A margin sent with the row wins even when it disagrees with price and cost. Otherwise it is
  // derived here: price 250 and cost 90 give a signed margin of 160.
  if (hasKey(row, "margin")) return signedTakaText(jsonAt(row, "margin"));
  return signedTakaText(Json(jsonDouble(jsonAt(row, "price")) - jsonDouble(jsonAt(row, "cost"))));
}

// Builds the reference cell from the movement's reference type and id. No type gives a dash, a
// type alone gives its readable label, and a type with id 42 gives that label followed by " #42".
QString movementReferenceText(const Json &row) {
  const Json &type = jsonAt(row, "referenceType");
  if (type.is_null()) return QStringLiteral("—");
  QString text = readableLabel(type);
  const Json &id = jsonAt(row, "referenceId");
  if (!id.is_null()) text += QStringLiteral(" #") + jsonText(id);
  return text;
}

} // namespace

// Looks the movement code up in a fixed table of nine known codes and returns the translated label
// of the first match. Any other code, including a new one, falls back to its readable label, so it
// is never hidden.
QString movementTypeLabel(const ReportTexts &t, const Json &type) {
  static const struct {
    const char *code;
    const BilingualText *label;
  } kTypes[] = {
      {"purchase", &V::purchase},
      {"opening", &V::openingStock},
      {"production", &V::production},
      {"transfer_in", &V::transferIn},
      {"transfer_out", &V::transferOut},
      {"recipe_consume", &V::recipeUsed},
      {"recipe_credit", &V::recipeCreditedBack},
      {"wastage", &V::wastage},
      {"adjustment", &V::adjustment},
  };
  const QString code = jsonText(type);
  for (const auto &entry : kTypes)
    if (code == QLatin1String(entry.code)) return t(*entry.label);
  return readableLabel(type);
}

// Colours a food cost percentage. The negated comparison sends zero, negative and NaN values to no
// tone. Then 35 or less is green, up to 45 is amber and anything above is red: 40.0 is amber and
// 45.1 is red.
std::optional<QColor> foodCostTone(double percent) {
  if (!(percent > 0)) return std::nullopt;
  if (percent <= 35) return ReportViewTone::green;
  if (percent <= 45) return ReportViewTone::amber;
  return ReportViewTone::red;
}

// Assembles four headline stats from the "totals" object and three sheets, in this order: by
// outlet, top ingredients, recipes. Each sheet takes its rows from its own key of the data.
ReportContent foodCostReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  // Credited cost only decides the ingredient-cost hint. Above zero, the hint names the
  // credited-back amount; otherwise it says that cost is valued on the day.
  const double credited = jsonDouble(jsonAt(totals, "creditedCost"));
  const Json &foodCost = jsonAt(totals, "foodCostPercent");
  ReportContent content;
  content.stats = {
      {t(V::sales), takaText(jsonAt(totals, "sales")), t(V::billedExcludingCancelled)},
      {t(V::ingredientCost), takaText(jsonAt(totals, "ingredientCost")),
       credited > 0 ? filled(t(V::creditedBack), takaText(credited)) : t(V::valuedOnTheDay)},
      {t(V::foodCostPercent), percentText(foodCost), t(V::ingredientCostOverSales),
       foodCostTone(jsonDouble(foodCost))},
      {t(V::grossMargin), signedTakaText(jsonAt(totals, "grossMargin")),
       t(V::salesMinusIngredientCost)},
  };
  // Defined once because the outlet sheet and the recipe sheet both use the same outlet cell.
  const ReportColumn outlet{
      t(R::outlet), [t](const Json &row) { return outletLabel(t, jsonAt(row, "branchName")); }};

  ReportSheet outlets =
      table(t(V::foodCostByOutlet),
            {outlet, shared.orders, keyColumn(t(V::sales), "sales", takaText, true),
             keyColumn(t(V::ingredientCost), "ingredientCost", takaText, true),
             keyColumn(t(V::foodCostPercent), "foodCostPercent", percentText, true),
             keyColumn(t(V::grossMargin), "grossMargin", signedTakaText, true)},
            rowsOf(jsonAt(data, "byOutlet")));
  outlets.note = t(V::foodCostByOutletNote);
  content.sheets.push_back(std::move(outlets));

  ReportSheet ingredients = table(
      t(V::topIngredientsByCost),
      {keyColumn(t(V::ingredient), "name", textOrDash),
       ReportColumn{t(R::quantity),
                    [](const Json &row) {
                      return quantityWithUnit(jsonAt(row, "quantity"), jsonAt(row, "unit"), false);
                    },
                    true},
       keyColumn(t(V::value), "value", takaText, true),
       keyColumn(t(R::share), "share", percentText, true)},
      rowsOf(jsonAt(data, "topIngredients")));
  ingredients.note = t(V::topIngredientsNote);
  content.sheets.push_back(std::move(ingredients));

  // Translated once outside the lambda and captured by value, so each row reuses the same string
  // instead of calling the translator per cell.
  const QString noPrice = t(V::noPrice);
  ReportSheet recipes = table(
      t(V::recipeCostAndMargin),
      {keyColumn(t(V::menuItem), "name", textOrDash), outlet,
       keyColumn(t(V::price), "price", takaText, true),
       keyColumn(t(V::recipeCost), "cost", takaText, true),
       ReportColumn{t(V::foodCostPercent),
                    [noPrice](const Json &row) {
                      // Unpriced recipes show the no-price text instead of a percentage, because a
                      // cost share of a zero price has no meaning.
                      return hasPrice(row) ? percentText(jsonAt(row, "costPercent")) : noPrice;
                    },
                    true},
       ReportColumn{t(V::grossMargin), recipeMarginText, true},
       ReportColumn{t(V::marginPercent),
                    [](const Json &row) {
                      // Margin percent for an unpriced recipe is a plain dash, unlike the food
                      // cost column, which shows the no-price text.
                      return hasPrice(row) ? percentText(jsonAt(row, "marginPercent"))
                                           : QStringLiteral("—");
                    },
                    true}},
      recipeRows(data));
  recipes.note = t(V::recipesNote);
  content.sheets.push_back(std::move(recipes));
  return content;
}

// Builds the stock ledger: four stats from "totals", the movement history sheet and a per-type
// summary sheet.
ReportContent stockLedgerReport(const ReportTexts &t, const Json &data) {
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  const double valueIn = jsonDouble(jsonAt(totals, "valueIn"));
  const double valueOut = jsonDouble(jsonAt(totals, "valueOut"));
  // Net change is derived here, not read from the data. For example, 1200 in and 1500 out give
  // -300, which also turns the stat amber; a zero or positive net gets no tone.
  const double net = valueIn - valueOut;
  ReportContent content;
  content.stats = {
      {t(V::movements), countText(jsonAt(totals, "movements")), t(V::forTheSelectedPeriod)},
      {t(V::stockIn), takaText(valueIn), t(V::stockInHint)},
      {t(V::stockOut), takaText(valueOut), t(V::stockOutHint)},
      {t(V::netChange), signedTakaText(Json(net)), t(V::netChangeHint),
       net < 0 ? std::optional<QColor>(ReportViewTone::amber) : std::nullopt},
  };
  // Shared by the history sheet and the per-type summary, so both label movement codes the same
  // way.
  const ReportColumn movement{
      t(V::movement), [t](const Json &row) { return movementTypeLabel(t, jsonAt(row, "type")); }};

  ReportSheet history = table(
      t(V::movementHistory),
      {keyColumn(t(R::date), "createdAt", dateTimeText),
       keyColumn(t(V::itemName), "item", textOrDash),
       ReportColumn{t(R::outlet),
                    [t](const Json &row) { return outletLabel(t, jsonAt(row, "branchName")); }},
       movement,
       ReportColumn{t(R::quantity),
                    [](const Json &row) {
                      return quantityWithUnit(jsonAt(row, "quantity"), jsonAt(row, "unit"), true);
                    },
                    true},
       ReportColumn{t(V::balanceAfter),
                    [](const Json &row) {
                      // A row with no balance shows a dash rather than a formatted zero, which
                      // keeps a missing balance apart from a real empty stock.
                      const Json &balance = jsonAt(row, "balanceAfter");
                      return balance.is_null() ? QStringLiteral("—") : quantityText(balance);
                    },
                    true},
       keyColumn(t(V::unitCost), "unitCost", takaText, true),
       keyColumn(t(V::value), "value", takaText, true),
       ReportColumn{t(V::reference), movementReferenceText},
       keyColumn(t(V::note), "note", textOrDash), keyColumn(t(V::user), "userName", textOrDash)},
      rowsOf(jsonAt(data, "rows")));
  // The truncation note is set only when the data flags the history as truncated; otherwise the
  // sheet has no note.
  if (jsonBool(jsonAt(data, "truncated"))) history.note = t(V::movementsTruncated);
  content.sheets.push_back(std::move(history));

  ReportSheet byType = table(t(V::summaryByMovementType),
                             {movement, keyColumn(t(V::movements), "movements", countText, true),
                              keyColumn(t(V::qtyIn), "quantityIn", quantityText, true),
                              keyColumn(t(V::qtyOut), "quantityOut", quantityText, true),
                              keyColumn(t(V::valueIn), "valueIn", takaText, true),
                              keyColumn(t(V::valueOut), "valueOut", takaText, true)},
                             rowsOf(jsonAt(data, "byType")));
  byType.note = t(V::movementTypesNote);
  content.sheets.push_back(std::move(byType));
  return content;
}

// Builds the purchase report: three stats from "totals" and four sheets pushed in this order: by
// supplier, by status, by day and the order list.
ReportContent purchaseReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  // The paid and supplier columns are built once and reused by both the supplier sheet and the
  // order list.
  const ReportColumn paid = keyColumn(t(V::paid), "paid", takaText, true);
  const ReportColumn supplier = keyColumn(t(V::supplier), "supplier", textOrDash);
  ReportContent content;
  content.stats = {
      {t(V::totalPurchases), takaText(jsonAt(totals, "total")),
       filled(t(V::nOrders), countText(jsonAt(totals, "count")))},
      {t(V::paid), takaText(jsonAt(totals, "paid"))},
      {t(R::due), takaText(jsonAt(totals, "due"))},
  };
  content.sheets.push_back(table(t(V::bySupplier), {supplier, shared.count, shared.total, paid},
                                 rowsOf(jsonAt(data, "bySupplier"))));
  content.sheets.push_back(
      table(t(V::byStatus),
            {keyColumn(t(V::status), "status", readableLabel), shared.count, shared.total},
            rowsOf(jsonAt(data, "byStatus"))));
  content.sheets.push_back(table(t(V::purchasesByDay), {shared.date, shared.count, shared.total},
                                 rowsOf(jsonAt(data, "byDay"))));
  content.sheets.push_back(
      table(t(V::purchaseOrders),
            {keyColumn(t(V::poNumber), "orderNumber", textOrDash), supplier, shared.date,
             shared.total, paid, keyColumn(t(V::paymentStatus), "paymentStatus", readableLabel)},
            rowsOf(jsonAt(data, "rows"))));
  return content;
}

ReportContent stockReport(const ReportTexts &t, const Json &data) {
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  const ReportColumn category = keyColumn(t(V::category), "category", textOrDash);
  // The item list reads its value from "stockValue", while the category sheet builds its own
  // column on the "value" key.
  const ReportColumn value = keyColumn(t(V::value), "stockValue", takaText, true);
  ReportContent content;
  content.stats = {
      {t(V::inventoryItems), countText(jsonAt(totals, "items"))},
      {t(V::stockValue), takaText(jsonAt(totals, "stockValue"))},
      {t(V::lowStock), countText(jsonAt(totals, "lowStock")), t(V::atOrBelowMinimum)},
  };
  content.sheets.push_back(table(t(V::valueByCategory),
                                 {category, keyColumn(t(V::items), "items", countText, true),
                                  keyColumn(t(V::value), "value", takaText, true)},
                                 rowsOf(jsonAt(data, "byCategory"))));
  // The status words are translated once and captured by value by the status lambda below.
  const QString low = t(V::low);
  const QString ok = t(V::ok);
  content.sheets.push_back(table(t(V::stockItems),
                                 {keyColumn(t(V::itemName), "name", textOrDash), category,
                                  ReportColumn{t(V::currentStock),
                                               [](const Json &row) -> QString {
                                                 // Quantity and unit share one cell, joined by a
                                                 // space; a missing unit is passed through textOrDash
                                                 // instead of being dropped.
                                                 return quantityText(jsonAt(row, "currentStock")) +
                                                        QLatin1Char(' ') +
                                                        textOrDash(jsonAt(row, "unit"));
                                               },
                                               true},
                                  keyColumn(t(V::minimum), "minimumStock", quantityText, true),
                                  keyColumn(t(V::unitCost), "unitCost", takaText, true), value,
                                  ReportColumn{t(V::status),
                                               [low, ok](const Json &row) {
                                                 // Only the row's "low" flag decides the status;
                                                 // current and minimum stock are not compared here.
                                                 return jsonBool(jsonAt(row, "low")) ? low : ok;
                                               }}},
                                 rowsOf(jsonAt(data, "items"))));
  return content;
}

} // namespace kordal
