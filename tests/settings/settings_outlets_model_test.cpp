/*
 * Unit tests for the outlets-settings model. Strict normalisers turn anything but an exact known
 * value into a default, and OutletsSettings::fromJson reads a loose answer with a default for each
 * field. outletsPayload builds the save body, kitchenOwnersOf snapshots each station's owner at
 * load, and changedKitchenOwners reports stations that differ from that snapshot. The tests chain
 * these: fromJson feeds outletsPayload, and the snapshot is the baseline for change detection.
 */
#include "features/settings/model/settings_outlets_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses literal text with parseJson so cases read as JSON.
Json oj(const char *json) { return parseJson(std::string_view(json)); }

// Matching is exact and case sensitive, and each normaliser accepts only its own values.
// "pay_first" therefore leaves basis and trigger at proportional and on_confirm. "ITEM_VALUE", a
// leading space, null and numbers give all three defaults.
TEST(OutletsReaders, NormalisersKeepOnlyTheExactValues) {
  const struct {
    const char *value;
    QString basis, mode, trigger;
  } cases[] = {
      {R"("item_value")", "item_value", "pay_later", "on_confirm"},
      {R"("pay_first")", "proportional", "pay_first", "on_confirm"},
      {R"("on_payment")", "proportional", "pay_later", "on_payment"},
      {R"("ITEM_VALUE")", "proportional", "pay_later", "on_confirm"},
      {R"(" pay_first")", "proportional", "pay_later", "on_confirm"},
      {R"(null)", "proportional", "pay_later", "on_confirm"},
      {R"(1)", "proportional", "pay_later", "on_confirm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(normalizeBasis(oj(c.value)), c.basis);
    EXPECT_EQ(normalizeOutletMode(oj(c.value)), c.mode);
    EXPECT_EQ(normalizeKotTrigger(oj(c.value)), c.trigger);
  }
}

// enabled is read leniently ("1" counts) and outlet ids may be strings. A missing name becomes "",
// and unknown mode or trigger values fall back to defaults. A non-object entry becomes an
// all-default row with id 0 instead of being dropped. A null or missing kitchen branchId becomes
// no owner, and isActive defaults to false.
TEST(OutletsReaders, AnswerWithDefaults) {
  const OutletsSettings read = OutletsSettings::fromJson(oj(R"({
    "enabled": "1", "basis": "item_value", "per_outlet_stock": true, "autoTableStatus": 1,
    "outlets": [
      {"id": 1, "name": "Main", "isActive": true, "isMain": true},
      {"id": "2", "name": "Juice", "config": {"mode": "pay_first", "kotTrigger": "on_payment"}},
      {"id": 3, "config": {"mode": "later", "kotTrigger": "now"}},
      "odd"
    ],
    "kitchens": [
      {"id": 4, "name": "Grill", "branchId": 2, "isActive": true},
      {"id": 5, "name": "Bar", "branchId": null},
      {"id": 6, "name": "Tea"}
    ]})"));
  EXPECT_TRUE(read.enabled);
  EXPECT_EQ(read.basis, "item_value");
  EXPECT_TRUE(read.perOutletStock);
  EXPECT_TRUE(read.autoTableStatus);
  const QList<OutletConfigRow> outlets{
      {1, "Main", true, true, "pay_later", "on_confirm"},
      {2, "Juice", false, false, "pay_first", "on_payment"},
      {3, "", false, false, "pay_later", "on_confirm"},
      {0, "", false, false, "pay_later", "on_confirm"},
  };
  EXPECT_EQ(read.outlets, outlets);
  const QList<OutletKitchen> kitchens{
      {4, "Grill", 2, true}, {5, "Bar", std::nullopt, false}, {6, "Tea", std::nullopt, false}};
  EXPECT_EQ(read.kitchens, kitchens);

  // A null answer, an array answer or lists of the wrong type all give the default settings.
  for (const char *other : {R"(null)", R"([])", R"({"outlets": {}, "kitchens": "x"})"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(OutletsSettings::fromJson(oj(other)), OutletsSettings{});
  }
}

// Keys go out in a fixed order and outlet rows keep list order. Names, isActive, isMain and
// kitchens are left out. A missing config is sent as the defaults.
TEST(OutletsSave, PayloadKeepsKeyOrderAndLeavesNamesOut) {
  OutletsSettings settings = OutletsSettings::fromJson(oj(R"({"enabled": true, "outlets": [
      {"id": 2, "name": "Juice", "isMain": true},
      {"id": 1, "name": "Main", "config": {"mode": "pay_first", "kotTrigger": "on_payment"}}],
      "kitchens": [{"id": 4, "branchId": 2}]})"));
  EXPECT_EQ(
      dumpJson(outletsPayload(settings)),
      R"({"enabled":true,"basis":"proportional","perOutletStock":false,)"
      R"("autoTableStatus":false,"outlets":[{"id":2,"mode":"pay_later",)"
      R"("kotTrigger":"on_confirm"},{"id":1,"mode":"pay_first","kotTrigger":"on_payment"}]})");
  // basis is normalised again on save, so an invalid "odd" goes out as proportional. The substring
  // check covers only the leading keys.
  settings.enabled = false;
  settings.basis = QStringLiteral("odd");
  EXPECT_EQ(dumpJson(outletsPayload(settings)).substr(0, 42),
            R"({"enabled":false,"basis":"proportional","p)");
}

// Only stations whose owner differs from the snapshot are returned, in list order. Returning a
// station to its loaded owner removes it again.
TEST(OutletsSave, ChangedOwnersInListOrder) {
  const QList<OutletKitchen> loaded{
      {4, "Grill", 2, true}, {5, "Bar", std::nullopt, true}, {6, "Tea", 1, true}};
  const KitchenOwners atLoad = kitchenOwnersOf(loaded);
  const auto owners = [](const QList<OutletKitchen> &kitchens) {
    QList<std::pair<qint64, std::optional<qint64>>> out;
    for (const OutletKitchen &k : kitchens) out << std::pair{k.id, k.branchId};
    return out;
  };
  using Owners = QList<std::pair<qint64, std::optional<qint64>>>;

  EXPECT_TRUE(changedKitchenOwners(loaded, atLoad).isEmpty());

  QList<OutletKitchen> edited = loaded;
  edited[2].branchId = std::nullopt; // "Not set"
  edited[0].branchId = 1;
  EXPECT_EQ(owners(changedKitchenOwners(edited, atLoad)), (Owners{{4, 1}, {6, std::nullopt}}));

  // Back to the loaded owner: nothing to send.
  edited[0].branchId = 2;
  edited[2].branchId = 1;
  EXPECT_TRUE(changedKitchenOwners(edited, atLoad).isEmpty());

  // A station not recorded at load had no owner.
  const QList<OutletKitchen> added{{7, "New", std::nullopt, true}, {8, "Owned", 2, true}};
  EXPECT_EQ(owners(changedKitchenOwners(added, atLoad)), (Owners{{8, 2}}));
}

// Empty or non-numeric choice text gives no owner, and numeric text gives that id.
TEST(OutletsSave, OwnerChoiceText) {
  EXPECT_EQ(kitchenOwnerFromChoice(""), std::nullopt);
  EXPECT_EQ(kitchenOwnerFromChoice("12"), 12);
  EXPECT_EQ(kitchenOwnerFromChoice("x"), std::nullopt);
}

} // namespace
