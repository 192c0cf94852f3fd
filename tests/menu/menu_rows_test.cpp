/*
 * Exercises the pure helpers behind the menu screens: row accessors and matchers that read loosely
 * typed JSON rows, price and sort-order arithmetic, slug making, request paths and bodies built
 * from form values, and the bulk-draft payload and stop rule. Each test feeds JSON literals
 * through j and compares exact strings or numbers. That makes key order and number formatting in
 * dumpJson output part of what is checked. The Slugify test pins the clock so its fallback slug is
 * predictable, and clears the override before it returns.
 */
#include "core/clock.h"
#include "core/slug.h"
#include "features/menu/model/menu_bulk.h"
#include "features/menu/model/menu_rows.h"

#include <gtest/gtest.h>

#include <optional>

namespace kordal {
namespace {

// Every literal passed here is well formed, so no test depends on what parsing does with bad text.
Json j(std::string_view text) { return Json::parse(text); }

TEST(MenuRows, ProductCodeMatchesTrimmedCodeOrId) {
  struct Case {
    const char *row;
    const char *query;
    bool matches;
  };
  // The query is trimmed, one leading "#" is removed, and the rest is compared without case to the
  // trimmed productCode or the id. So "##7" leaves "#7" and fails, and a bare "#" leaves nothing
  // and matches nothing. A string id "7" still matches "7", and a row with no id does not match
  // "0".
  const Case cases[] = {
      {R"({"id": 5, "productCode": " ab-1 "})", "#AB-1", true},
      {R"({"id": 5, "productCode": " ab-1 "})", " ab-1 ", true},
      {R"({"id": 5, "productCode": "AB-1"})", "#", false},
      {R"({"id": 5})", "", false},
      {R"({"id": 42, "productCode": "X"})", "42", true},
      {R"({"id": 42, "productCode": "X"})", "#42", true},
      {R"({"id": 42, "productCode": "X"})", "x", true},
      {R"({"productCode": ""})", "0", false},
      {R"({"id": "7", "productCode": "  "})", "7", true},
      {R"({"id": 7})", "##7", false},
  };
  // The row and query are streamed with each failure so the failing case can be told apart.
  for (const Case &c : cases)
    EXPECT_EQ(matchesProductCode(j(c.row), QString::fromUtf8(c.query)), c.matches)
        << c.row << " / " << c.query;
}

TEST(MenuRows, AccessorsReadMissingAndMalformedValues) {
  // A blank productCode falls back to the id, and with neither the placeholder "-" comes back; a
  // real code is returned trimmed.
  EXPECT_EQ(productCodeOf(j(R"({"id": 7, "productCode": "   "})")), QStringLiteral("7"));
  EXPECT_EQ(productCodeOf(j(R"({"productCode": null})")), QStringLiteral("-"));
  EXPECT_EQ(productCodeOf(j(R"({"id": 7, "productCode": " B-01 "})")), QStringLiteral("B-01"));

  // A missing isActive counts as active, the string "no" reads as false and the number 1 as true.
  EXPECT_TRUE(rowIsActive(j("{}")));
  EXPECT_FALSE(rowIsActive(j(R"({"isActive": "no"})")));
  EXPECT_TRUE(rowIsActive(j(R"({"isActive": 1})")));
  // A missing or null imageId gives no id, but a non-numeric one reads as 0 rather than none.
  EXPECT_EQ(rowImageId(j("{}")), std::nullopt);
  EXPECT_EQ(rowImageId(j(R"({"imageId": null})")), std::nullopt);
  EXPECT_EQ(rowImageId(j(R"({"imageId": "x"})")), 0);
  // rowText treats an empty string as absent, keeps other text untrimmed and renders numbers as
  // text.
  EXPECT_EQ(rowText(j(R"({"slug": ""})"), "slug"), std::nullopt);
  EXPECT_EQ(rowText(j(R"({"slug": " a "})"), "slug"), QStringLiteral(" a "));
  EXPECT_EQ(rowText(j(R"({"sortOrder": 3})"), "sortOrder"), QStringLiteral("3"));
  // branchLabel prefers the name and falls back to the id.
  EXPECT_EQ(branchLabel(j(R"({"id": 4})")), QStringLiteral("4"));
  EXPECT_EQ(branchLabel(j(R"({"id": 4, "name": "Gulshan"})")), QStringLiteral("Gulshan"));
  // String ids are parsed, while a non-numeric sortOrder reads as 0.
  EXPECT_EQ(rowId(j(R"({"id": "12"})")), 12);
  EXPECT_EQ(rowSortOrder(j(R"({"sortOrder": "x"})")), 0);
}

TEST(MenuRows, EffectivePriceAfterDiscount) {
  struct Case {
    const char *item;
    std::optional<double> price;
  };
  // Worked cases: 10 percent off 200 leaves 180, and a 150 percent or 250 fixed discount is
  // clamped at 0. With no discountType the amount is fixed, so 200 - 15.5 = 184.5, and a negative
  // discount is ignored. 0.125 rounds to 0.13, and 99.99 less 33.333 percent is 66.660…, rounded
  // to 66.66. Items flagged hasVariations by true or by "TRUE" have no single price, and an empty
  // row prices at 0.
  const Case cases[] = {
      {R"({"regularPrice": "200", "discountAmount": 10, "discountType": "percentage"})", 180},
      {R"({"regularPrice": 200, "discountAmount": 150, "discountType": "percentage"})", 0},
      {R"({"regularPrice": 200, "discountAmount": 250, "discountType": "fixed"})", 0},
      {R"({"regularPrice": 200, "discountAmount": 15.5})", 184.5},
      {R"({"regularPrice": 200, "discountAmount": -5, "discountType": "fixed"})", 200},
      {R"({"regularPrice": 0.125})", 0.13},
      {R"({"regularPrice": 99.99, "discountAmount": 33.333, "discountType": "percentage"})", 66.66},
      {R"({"regularPrice": 200, "hasVariations": true})", std::nullopt},
      {R"({"regularPrice": 200, "hasVariations": "TRUE", "discountAmount": 5})", std::nullopt},
      {R"({})", 0},
  };
  for (const Case &c : cases) {
    const auto got = effectivePrice(j(c.item));
    // A mismatch in presence ends the test, so *c.price is read only when both sides hold a value.
    ASSERT_EQ(got.has_value(), c.price.has_value()) << c.item;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.price) << c.item;
    }
  }
}

TEST(MenuRows, NextSortOrderNamesAndSlugs) {
  // The next order is the highest sort order plus one, so 7 + 1 = 8. An empty list or all-negative
  // orders give 1. When a row has both keys sortOrder wins, so 2 + 1 = 3 and the 9 is ignored.
  EXPECT_EQ(nextSortOrder(j(R"([{"sortOrder": 3}, {"sort_order": 7}])")), 8);
  EXPECT_EQ(nextSortOrder(j("[]")), 1);
  EXPECT_EQ(nextSortOrder(j(R"([{"sortOrder": -4}, {"sort_order": -1}])")), 1);
  EXPECT_EQ(nextSortOrder(j(R"([{"sortOrder": 2, "sort_order": 9}])")), 3);

  // Names are trimmed and lowercased into keys, so " drinks" overwrites "Drinks" and the later id
  // 9 wins. The row without a name is filed under the empty string with id 4, leaving two keys.
  const auto ids = categoryIdsByName(
      j(R"([{"id": 3, "name": "Drinks"}, {"id": "9", "name": " drinks "}, {"id": 4}])"));
  EXPECT_EQ(ids.size(), 2);
  EXPECT_EQ(ids.value(QStringLiteral("drinks")), 9);
  EXPECT_EQ(ids.value(QString()), 4);

  // Each slug is lowercased but not trimmed, and empty or missing slugs are dropped.
  EXPECT_EQ(slugSet(j(R"([{"slug": "Pizza"}, {"slug": ""}, {"slug": " x "}, {}])")),
            (QSet<QString>{QStringLiteral("pizza"), QStringLiteral(" x ")}));

  // uniqueSlug slugifies the text, appends -2, -3 and so on until the result is free, and adds it
  // to the set it is given. "Pizza" becomes pizza-2. "Pizza!" then slugifies to pizza again, and
  // with pizza-2 now taken it becomes pizza-3.
  QSet<QString> slugs{QStringLiteral("pizza")};
  EXPECT_EQ(uniqueSlug(QStringLiteral("Pizza"), slugs), QStringLiteral("pizza-2"));
  EXPECT_EQ(uniqueSlug(QStringLiteral("Pizza!"), slugs), QStringLiteral("pizza-3"));
  EXPECT_EQ(uniqueSlug(QStringLiteral("Burger"), slugs), QStringLiteral("burger"));
  EXPECT_TRUE(slugs.contains(QStringLiteral("pizza-3")));
}

TEST(MenuRows, Slugify) {
  struct Case {
    const char *text;
    const char *slug;
  };
  // Runs of anything other than letters and digits, underscores included, collapse to one hyphen
  // and are trimmed from both ends. Letters outside ASCII are kept and lowercased, and emoji
  // vanish. Bengali vowel signs count as separators here, while Bengali digits are kept.
  const Case cases[] = {
      {"Gulshan Branch", "gulshan-branch"},
      {"Branch #2 (North)", "branch-2-north"},
      {"Main_Branch", "main-branch"},
      {"  --Chicken   Burger--  ", "chicken-burger"},
      {"গুলশান", "গ-লশ-ন"},
      {"শাখা ১২", "শ-খ-১২"},
      {"ÄPFEL Straße", "äpfel-straße"},
      {"Pizza 🍕 Box", "pizza-box"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(slugify(QString::fromUtf8(c.text)), QString::fromUtf8(c.slug)) << c.text;

  // With the clock pinned, text that slugifies to nothing, the empty string included, gets the
  // same "item-" fallback, whose suffix comes from the clock.
  Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL); });
  EXPECT_EQ(slugify(QStringLiteral("!!!")), QStringLiteral("item-loyw3v28"));
  EXPECT_EQ(slugify(QString()), QStringLiteral("item-loyw3v28"));
  // Clearing the override returns the real clock to any test that runs after this one.
  Clock::setOverride({});
}

TEST(MenuRows, RequestBodies) {
  // An empty or "auto" target adds no moveTo, and any other target is percent-encoded into the
  // query.
  EXPECT_EQ(deleteCategoryPath(5, QString()), QStringLiteral("/api/tenant/categories/5"));
  EXPECT_EQ(deleteCategoryPath(5, QStringLiteral("auto")),
            QStringLiteral("/api/tenant/categories/5"));
  EXPECT_EQ(deleteCategoryPath(5, QStringLiteral("12")),
            QStringLiteral("/api/tenant/categories/5?moveTo=12"));
  EXPECT_EQ(deleteCategoryPath(5, QStringLiteral("a b&c")),
            QStringLiteral("/api/tenant/categories/5?moveTo=a%20b%26c"));

  // Lines without a menuItemId are dropped, and a non-numeric one is sent as 0. A zero,
  // non-numeric or empty quantity becomes 1, and " 3 " is trimmed to 3. The id key appears only on
  // lines that carry one.
  const QList<ComboItemForm> lines{{std::nullopt, QString(), QStringLiteral("2")},
                                   {std::nullopt, QStringLiteral("101"), QStringLiteral("0")},
                                   {7, QStringLiteral("102"), QStringLiteral("abc")},
                                   {std::nullopt, QStringLiteral("103"), QStringLiteral(" 3 ")},
                                   {std::nullopt, QStringLiteral("x"), QString()}};
  EXPECT_EQ(dumpJson(comboItemsBody(lines)),
            R"({"comboItems":[{"menuItemId":101,"quantity":1},{"id":7,"menuItemId":102,)"
            R"("quantity":1},{"menuItemId":103,"quantity":3},{"menuItemId":0,"quantity":1}]})");

  // Rows with a zero or missing id are dropped and a string id is parsed. The set names branches
  // to mark unavailable, so 2 goes out false and 1 true.
  EXPECT_EQ(dumpJson(branchAvailabilityBody(j(R"([{"id": 1}, {"id": 0}, {"id": "2"}, {}])"),
                                            QSet<qint64>{2})),
            R"({"branches":[{"branchId":1,"available":true},{"branchId":2,"available":false}]})");

  // The body takes the sort order passed in, 0, over the form's 9, and leaves out the form's id 4.
  // The name is trimmed, the price goes to two places and the unreadable discount becomes 0.00.
  VariationForm variation{
      4, QStringLiteral(" Large "), QStringLiteral(" 12.5 "), QStringLiteral("x"), true, false, 9};
  EXPECT_EQ(dumpJson(variationBody(101, variation, 0)),
            R"({"menuItemId":101,"name":"Large","price":"12.50","discountAmount":"0.00",)"
            R"("isDefault":true,"isActive":false,"sortOrder":0})");
}

TEST(MenuRows, LoadedVariationsAndComboLines) {
  // Rows under "data" are sorted by sortOrder, with a missing one counting as 0, so Plate comes
  // first. Prices lose trailing zeros and an unreadable price becomes "0". With no row flagged
  // default, the first after sorting is marked default.
  const QList<VariationForm> variations = variationsFromRows(j(R"({"data": [
      {"id": 2, "name": "Full", "price": "580", "discountAmount": 12.5, "sortOrder": 2},
      {"id": "1", "name": "Half", "price": 320.0, "isActive": false, "sortOrder": 1},
      {"name": "Plate", "price": "x"}]})"));
  ASSERT_EQ(variations.size(), 3);
  EXPECT_EQ(variations[0].name, QStringLiteral("Plate"));
  EXPECT_EQ(variations[0].id, std::nullopt);
  EXPECT_EQ(variations[0].price, QStringLiteral("0"));
  EXPECT_EQ(variations[0].sortOrder, 0);
  EXPECT_TRUE(variations[0].isDefault);
  EXPECT_EQ(variations[1].id, 1);
  EXPECT_EQ(variations[1].price, QStringLiteral("320"));
  EXPECT_FALSE(variations[1].isActive);
  EXPECT_FALSE(variations[1].isDefault);
  EXPECT_EQ(variations[2].discount, QStringLiteral("12.5"));

  // fromRow accepts the snake_case menu_item_id and fills a missing quantity with 1.
  EXPECT_EQ(ComboItemForm::fromRow(j(R"({"id": 3, "menu_item_id": "105", "quantity": 2})")),
            (ComboItemForm{3, QStringLiteral("105"), QStringLiteral("2")}));
  EXPECT_EQ(ComboItemForm::fromRow(j(R"({"menuItemId": 104})")),
            (ComboItemForm{std::nullopt, QStringLiteral("104"), QStringLiteral("1")}));
}

TEST(MenuBulk, DraftItemPayloadKeysInOrder) {
  // The arguments are category id, product code, description, name, price, slug and sort order.
  // Text is trimmed, a blank description is sent as an empty string, and the remaining fields take
  // fixed defaults in a fixed key order.
  const Json body = draftItemPayload(4, QStringLiteral(" B-01 "), QStringLiteral("  "),
                                     QStringLiteral(" Chicken Burger "), QStringLiteral(" 180 "),
                                     QStringLiteral("chicken-burger"), 11);
  EXPECT_EQ(dumpJson(body),
            R"({"name":"Chicken Burger","slug":"chicken-burger","productCode":"B-01",)"
            R"("description":"","categoryId":4,"kitchenId":null,"regularPrice":"180.00",)"
            R"("discountAmount":"0.00","discountType":"fixed","discountStartAt":null,)"
            R"("discountEndAt":null,"hasVariations":false,"isCombo":false,"isActive":true,)"
            R"("isFeatured":false,"sortOrder":11,"preparationTime":null,"tags":[],)"
            R"("allergens":[]})");
  // A price that does not parse, or that overflows as 1e400 does, is sent as 0.00.
  EXPECT_EQ(draftItemPayload(1, {}, {}, {}, QStringLiteral("abc"), {}, 1)["regularPrice"], "0.00");
  EXPECT_EQ(draftItemPayload(1, {}, {}, {}, QStringLiteral("1e400"), {}, 1)["regularPrice"],
            "0.00");
  EXPECT_EQ(draftItemPayload(1, {}, {}, {}, QStringLiteral(" 12.5 "), {}, 1)["regularPrice"],
            "12.50");
}

TEST(MenuBulk, StatusTextAndStopRule) {
  // The status text is the enum name behind a "DraftStatus." prefix.
  EXPECT_EQ(draftStatusText(DraftStatus::done), QStringLiteral("DraftStatus.done"));
  EXPECT_EQ(draftStatusText(DraftStatus::idle), QStringLiteral("DraftStatus.idle"));
  EXPECT_EQ(draftStatusText(DraftStatus::skipped), QStringLiteral("DraftStatus.skipped"));
  // A true first argument stops the batch even with no status. Otherwise only 401, 402 and 403
  // stop it, and other codes fail just their own draft.
  EXPECT_TRUE(failureStopsBatch(true, std::nullopt));
  for (int status : {401, 402, 403}) EXPECT_TRUE(failureStopsBatch(false, status)) << status;
  for (int status : {400, 404, 409, 422, 500})
    EXPECT_FALSE(failureStopsBatch(false, status)) << status;
}

} // namespace
} // namespace kordal
