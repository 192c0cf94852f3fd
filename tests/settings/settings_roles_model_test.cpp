/*
 * Checks the pure helpers behind the roles and marketplaces settings forms: how stored rows are
 * read leniently, how typed text becomes a role key or a slug, how a permission catalogue is
 * grouped and ticked, and the exact JSON bodies built for saving. Each table-driven test parses a
 * JSON literal, feeds it through one helper and compares the result, with SCOPED_TRACE naming the
 * failing row. The marketplace tests run checkMarketplaceForm first and pass its result into
 * marketplaceBody, so each body is built from the form values plus that check.
 */
#include "features/settings/model/settings_marketplaces_model.h"
#include "features/settings/model/settings_roles_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses a JSON literal written in the test into the Json type the helpers take.
Json rj(const char *json) { return parseJson(std::string_view(json)); }

// The rows show the fallback rules: permissionIds wins when it is an array, numeric strings count,
// a fraction like 9.8 is cut to 9, and non-numeric or zero entries drop out. Only when
// permissionIds is not an array are the ids taken from permissions, as plain numbers, numeric
// strings or objects with an id. isActive counts 1, true and "TRUE" as active, while "yes", 0 or a
// missing key read as inactive.
TEST(RolesModel, PermissionIdsAndActiveFlag) {
  const struct {
    const char *row;
    QList<qint64> ids;
    bool active;
  } cases[] = {
      {R"({"permissionIds": ["4", 5, "x", 0], "isActive": 1})", {4, 5}, true},
      {R"({"permissions": [{"id": 3}, {"id": 7}], "isActive": "TRUE"})", {3, 7}, true},
      {R"({"permissionIds": [9.8], "permissions": [{"id": 3}]})", {9}, false},
      {R"({"permissionIds": "1,2", "permissions": [2, "6", {"name": "x"}], "isActive": "yes"})",
       {2, 6},
       false},
      {R"({"isActive": true})", {}, true},
      {R"({"isActive": 0})", {}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(rolePermissionIds(rj(c.row)), c.ids);
    EXPECT_EQ(roleIsActive(rj(c.row)), c.active);
  }
}

// Role keys and slugs share trimming, lowercasing, dropping punctuation and turning each run of
// whitespace into one hyphen, so "a \t  b-2" becomes "a-b-2"; they differ on underscores, which a
// role key keeps and a slug drops. Punctuation only, or letters outside the Latin alphabet, yield
// an empty string for both.
TEST(RolesModel, KeysAndSlugsFromTypedText) {
  const struct {
    QString typed;
    QString roleKey;
    QString slug;
  } cases[] = {
      {QStringLiteral("  Floor Manager! "), QStringLiteral("floor-manager"),
       QStringLiteral("floor-manager")},
      {QStringLiteral("Head_Chef"), QStringLiteral("head_chef"), QStringLiteral("headchef")},
      {QStringLiteral("রান্নাঘর"), QString(), QString()},
      {QStringLiteral("!!!"), QString(), QString()},
      {QStringLiteral("Shohoz Food"), QStringLiteral("shohoz-food"), QStringLiteral("shohoz-food")},
      {QStringLiteral("a \t  b-2"), QStringLiteral("a-b-2"), QStringLiteral("a-b-2")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(roleKeyOf(c.typed), c.roleKey);
    EXPECT_EQ(marketplaceSlug(c.typed), c.slug);
  }
}

// Entries with an empty or missing group land under "general", groups come back sorted by key so
// "general" falls between "branches" and "orders", and within a group the catalogue's own order is
// kept (2 before 4, 1 before 5). An empty array, or a catalogue wrapped in an object, gives no
// groups.
TEST(RolesModel, GroupsSortedByKeyEntriesInCatalogueOrder) {
  const Json catalogue = rj(R"([
    {"id": 1, "name": "orders.view", "group": "orders"},
    {"id": 2, "name": "misc.a", "group": ""},
    {"id": 3, "name": "branches.view", "group": "branches"},
    {"id": 4, "name": "misc.b"},
    {"id": 5, "name": "orders.edit", "group": "orders"}
  ])");
  const auto groups = groupPermissions(catalogue);
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].first, QStringLiteral("branches"));
  EXPECT_EQ(groups[1].first, QStringLiteral("general"));
  EXPECT_EQ(groups[2].first, QStringLiteral("orders"));
  EXPECT_EQ(permissionIdsOf(groups[1].second), (QList<qint64>{2, 4}));
  EXPECT_EQ(permissionIdsOf(groups[2].second), (QList<qint64>{1, 5}));
  EXPECT_TRUE(groupPermissions(Json::array()).isEmpty());
  EXPECT_TRUE(groupPermissions(rj(R"({"data": []})")).isEmpty());
}

// Selecting a group keeps the existing list in place and appends only the group's missing ids in
// group order, so {7, 12, 30} gains 11, 13, 14 after 30; clearing removes every group id,
// including 12 that was picked by hand, and leaves ids from other groups alone.
TEST(RolesModel, GroupTickSelectsTheRestAndClearRemovesOnlyItsIds) {
  const Json group = rj(R"([{"id": 11}, {"id": 12}, {"id": 13}, {"id": 14}])");
  const QList<qint64> partial{7, 12, 30};
  EXPECT_FALSE(groupFullySelected(partial, group));
  EXPECT_EQ(groupSelectedCount(partial, group), 1);
  const QList<qint64> full = setGroupSelected(partial, group, true);
  EXPECT_EQ(full, (QList<qint64>{7, 12, 30, 11, 13, 14}));
  EXPECT_TRUE(groupFullySelected(full, group));
  EXPECT_EQ(groupSelectedCount(full, group), 4);
  EXPECT_EQ(setGroupSelected(full, group, false), (QList<qint64>{7, 30}));
  // An empty group does not count as fully selected, even against an empty selection.
  EXPECT_FALSE(groupFullySelected({}, Json::array()));
  // togglePermission drops an id already present and appends an absent one at the end.
  EXPECT_EQ(togglePermission({3, 5}, 3), (QList<qint64>{5}));
  EXPECT_EQ(togglePermission({3, 5}, 9), (QList<qint64>{3, 5, 9}));
}

// The role name comes from the key text through the role-key rule, the display name is only
// trimmed, a blank description is sent as null, and the ids go out unsorted under both
// permissionIds and permissions; comparing the dumped string also fixes the key order.
TEST(RolesModel, BodyInOrderWithTheSelectionTwice) {
  EXPECT_EQ(roleBody(QStringLiteral("  Floor lead "), QStringLiteral(" Floor Lead! "),
                     QStringLiteral("  "), false, {9, 2, 5})
                .dump(),
            R"({"name":"floor-lead","displayName":"Floor lead","description":null,)"
            R"("isActive":false,"permissionIds":[9,2,5],"permissions":[9,2,5]})");
  // A key that reduces to nothing is still sent as an empty name rather than rejected here, and a
  // non-blank description is trimmed.
  EXPECT_EQ(
      roleBody(QStringLiteral("X"), QStringLiteral("!!!"), QStringLiteral(" Runs it "), true, {})
          .dump(),
      R"({"name":"","displayName":"X","description":"Runs it","isActive":true,)"
      R"("permissionIds":[],"permissions":[]})");
}

// Non-object entries in the list become empty objects so readers can index every row; a numeric
// string discount reads as a number, and an absent apiSecretSet or isActive reads as false.
TEST(MarketplacesModel, RowsAndReaders) {
  const Json rows = marketplaceRows(rj(R"([{"id": 2, "name": "Pathao Food", "slug": "pathao",
      "discountPercentage": "12.5", "apiKeySet": true, "settings": {"z": 1, "a": [1, 2]}}, 5])"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], Json::object());
  EXPECT_EQ(marketplaceId(rows[0]), 2);
  EXPECT_EQ(marketplaceDiscount(rows[0]), 12.5);
  EXPECT_TRUE(marketplaceApiKeySet(rows[0]));
  EXPECT_FALSE(marketplaceApiSecretSet(rows[0]));
  EXPECT_FALSE(marketplaceIsActive(rows[0]));
  // Settings are pretty-printed with two-space indentation and keep their stored key order, z
  // before a.
  EXPECT_EQ(marketplaceSettingsText(rows[0]),
            QStringLiteral("{\n  \"z\": 1,\n  \"a\": [\n    1,\n    2\n  ]\n}"));
  EXPECT_EQ(marketplaceSettingsText(rj(R"({"settings": null})")), QString());
  // An object wrapping the list is not unwrapped, so it gives no rows.
  EXPECT_TRUE(marketplaceRows(rj(R"({"data": [{"id": 1}]})")).empty());
}

// A preset is dropped only when some row carries its slug: a row with a different name but a
// matching slug removes it, while a row whose name matches but has no slug removes nothing.
TEST(MarketplacesModel, PresetsLeftBySlug) {
  auto names = [](const Json &rows) {
    QStringList out;
    for (const MarketplacePreset &preset : presetsLeft(rows)) out << preset.name;
    return out;
  };
  EXPECT_EQ(names(Json::array()), (QStringList{"Foodpanda", "Pathao", "Shohoz Food", "Steadfast"}));
  EXPECT_EQ(names(rj(R"([{"name": "Foodpanda", "slug": "foodpanda"},
                         {"name": "Pathao", "slug": "pathao"}])")),
            (QStringList{"Shohoz Food", "Steadfast"}));
  EXPECT_EQ(names(rj(R"([{"name": "My rider app", "slug": "pathao"},
                         {"name": "Foodpanda"}])")),
            (QStringList{"Foodpanda", "Shohoz Food", "Steadfast"}));
  // A preset body carries the preset's own name and slug, null credentials and settings, active
  // true and an integer discount of 0, unlike the 0.0 that marketplaceBody sends.
  EXPECT_EQ(presetBody(marketplacePresets()[2]).dump(),
            R"({"name":"Shohoz Food","slug":"shohoz-food","apiKey":null,"apiSecret":null,)"
            R"("discountPercentage":0,"isActive":true,"settings":null})");
}

// discountOutOfRange also flags text that is not a plain number, such as "10%" or a decimal comma,
// as well as negative values like -1 and values above 100 like 150. Surrounding spaces are trimmed
// and non-ASCII digits are accepted. An empty discount is sent as 0.0 and an empty settings box as
// null, while valid JSON that is not an object, including the text null, is sent as {}.
TEST(MarketplacesModel, FormChecks) {
  const struct {
    const char *discount;
    const char *settings;
    bool discountError;
    bool settingsError;
    const char *sentDiscount;
    const char *sentSettings;
  } cases[] = {
      {"", "", false, false, "0.0", "null"},
      {"12.5", R"({"a":1})", false, false, "12.5", R"({"a":1})"},
      {"10%", "null", true, false, nullptr, nullptr},
      {"12,5", "null", true, false, nullptr, nullptr},
      {"১২.৫", "null", false, false, "12.5", "{}"},
      {" 7 ", "[1]", false, false, "7.0", "{}"},
      {"100", "5", false, false, "100.0", "{}"},
      {"150", "{x", true, true, nullptr, nullptr},
      {"-1", "  ", true, false, nullptr, nullptr},
      {"abc", "nul", true, true, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.discount) + " | " + c.settings);
    MarketplaceFormValues values;
    values.name = QStringLiteral("Foodpanda");
    values.discount = QString::fromUtf8(c.discount);
    values.settings = QString::fromUtf8(c.settings);
    const MarketplaceFormCheck check = checkMarketplaceForm(values);
    EXPECT_EQ(check.discountOutOfRange, c.discountError);
    EXPECT_EQ(check.settingsInvalid, c.settingsError);
    // Rows expecting a rejection stop here; every other row must pass check.ok() before the body
    // is built.
    if (!c.sentDiscount) continue;
    ASSERT_TRUE(check.ok());
    const Json body = marketplaceBody(values, check, true);
    EXPECT_EQ(body["discountPercentage"].dump(), c.sentDiscount);
    EXPECT_EQ(body["settings"].dump(), c.sentSettings);
  }
}

// Without a typed slug the slug comes from the name; a typed slug goes through the same slug rule,
// so " My_Own " becomes "myown". A name that yields no slug is not missing but leaves slugMissing
// set, and a blank name is missing even when the slug is kept.
TEST(MarketplacesModel, NameAndSlugChecks) {
  const struct {
    const char *name;
    const char *slug;
    bool nameMissing;
    bool slugMissing;
    const char *sent;
  } cases[] = {
      {"", "", true, true, ""},
      {"Shohoz Food", "", false, false, "shohoz-food"},
      {"Shohoz Food", " My_Own ", false, false, "myown"},
      {"খাবার", "", false, true, ""},
      {"  ", "pathao", true, false, "pathao"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MarketplaceFormValues values;
    values.name = QString::fromUtf8(c.name);
    values.slug = QString::fromUtf8(c.slug);
    const MarketplaceFormCheck check = checkMarketplaceForm(values);
    EXPECT_EQ(check.nameMissing, c.nameMissing);
    EXPECT_EQ(check.slugMissing, c.slugMissing);
    EXPECT_EQ(check.slug, QString::fromUtf8(c.sent));
  }
}

// With the third argument true, apiKey and apiSecret are sent as null even though nothing was
// typed; with false they are left out unless a key is typed or the secret is marked removed.
TEST(MarketplacesModel, CredentialsSentOnlyWhenTypedOrRemoved) {
  MarketplaceFormValues values;
  values.name = QStringLiteral(" Foodpanda ");
  values.active = false;
  const MarketplaceFormCheck check = checkMarketplaceForm(values);
  EXPECT_EQ(marketplaceBody(values, check, true).dump(),
            R"({"name":"Foodpanda","slug":"foodpanda","apiKey":null,"apiSecret":null,)"
            R"("discountPercentage":0.0,"isActive":false,"settings":null})");
  EXPECT_EQ(marketplaceBody(values, check, false).dump(),
            R"({"name":"Foodpanda","slug":"foodpanda","discountPercentage":0.0,)"
            R"("isActive":false,"settings":null})");
  // The check is reused from before these edits; the typed key is trimmed into the body and the
  // removed secret goes out as null.
  values.apiKey = QStringLiteral("  new-key ");
  values.apiSecretRemoved = true;
  EXPECT_EQ(marketplaceBody(values, check, false).dump(),
            R"({"name":"Foodpanda","slug":"foodpanda","apiKey":"new-key","apiSecret":null,)"
            R"("discountPercentage":0.0,"isActive":false,"settings":null})");
}

} // namespace
