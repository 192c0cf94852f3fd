// Routes of the menu writes: add-ons, categories (deleting one moves its items), menu items with
// their bulk delete, branch availability, combo lines and variations, and the media upload. The
// writes change the lists that the list reads and the POS menu serve; a slug taken by another
// row of the same list is refused with 422.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

namespace kordal::fake::detail {

namespace {

// Builds the 422 answer for one field: {"message": m, "errors": {field: [m]}}, so
// menuInvalid("slug", "x") yields errors.slug == ["x"] and the same text as the top-level message.
Reply menuInvalid(const std::string &field, const std::string &message) {
  return Reply::json(Json{{"message", message}, {"errors", {{field, Json::array({message})}}}},
                     422);
}

// The id of a path segment; -1 when it is not a decimal integer.
long long pathId(const RecordedRequest &request, const char *name = "id") {
  const std::string id = request.param(name);
  // Only plain digits pass, so "-3", "+3", " 3", "12a" and an empty segment all give -1, which the
  // callers then look up like any other id.
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return -1;
  return integer(Json(id));
}

// Whatever sits under the key and is not an array (missing, null, an object) is replaced by an
// empty array so callers can iterate and push; this writes to the store even on routes that only
// read.
Json &listOf(Json &store, const char *key) {
  if (!store[key].is_array()) store[key] = Json::array();
  return store[key];
}

// One above the largest id present, not the row count: ids 1 and 4 give 5, an empty list gives 1,
// and gaps below the largest id are never filled.
long long nextRowId(const Json &rows) {
  long long largest = 0;
  for (const Json &row : rows) largest = std::max(largest, integer(row.value("id", Json())));
  return largest + 1;
}

// Strings come back as they are and numbers as their JSON text (42 gives "42"); a missing key,
// null, bool, array or object gives "".
std::string text(const Json &body, const char *key) {
  const Json &value = body.contains(key) ? body[key] : Json();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  return {};
}

// Strips whitespace from both ends; an all-blank value becomes "". The unsigned char parameter
// keeps std::isspace defined for bytes above 127.
std::string trimmed(std::string value) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!value.empty() && blank(value.back())) value.pop_back();
  std::size_t start = 0;
  while (start < value.size() && blank(value[start])) ++start;
  return value.substr(start);
}

// ASCII letters and digits kept, other runs of bytes one "-" (the app always sends its own).
std::string fallbackSlug(const std::string &name) {
  std::string slug;
  bool gap = false;
  // A gap only turns into a hyphen once another letter or digit follows and the slug is not empty,
  // so leading and trailing separators vanish: "  Hot & Spicy!" gives "hot-spicy".
  for (unsigned char c : lowered(name)) {
    if (std::isalnum(c)) {
      if (gap && !slug.empty()) slug += '-';
      slug += char(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  // A name with no letters or digits, such as "!!!" or "", gets the slug "row".
  return slug.empty() ? std::string("row") : slug;
}

// Both sides go through lowered, so "Drinks" and "drinks" clash; the row whose id is exceptId is
// skipped so an update may keep its own slug, and rows without a string slug never clash.
bool slugTaken(const Json &rows, const std::string &slug, long long exceptId) {
  for (const Json &row : rows) {
    if (integer(row.value("id", Json())) == exceptId) continue;
    const Json &own = row.value("slug", Json());
    if (own.is_string() && lowered(own.get<std::string>()) == lowered(slug)) return true;
  }
  return false;
}

// The body as an object with a name (or an update without one); the refusal otherwise.
std::optional<Reply> refuseBody(const Json &body, bool create) {
  if (!body.is_object()) return Reply::error(422, "The request body must be a JSON object.");
  // On create the name is always required; on update it is only checked when the key is sent, so a
  // PUT without "name" passes while "name": "   " is refused. A numeric name passes because text
  // turns it into digits.
  if ((create || body.contains("name")) && trimmed(text(body, "name")).empty())
    return menuInvalid("name", "The name field is required.");
  return std::nullopt;
}

// Copies the body's keys onto the row, then the slug check and its default.
std::optional<Reply> applyBody(Json &row, const Json &body, const Json &rows, long long id) {
  // Every key but "id" is copied as sent, overwriting the caller's defaults; the row keeps the id
  // the caller gave it.
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (it.key() != "id") row[it.key()] = it.value();
  }
  // The slug is read from the merged row, so an update without a slug re-checks the stored one,
  // and a blank slug is rebuilt from the name.
  std::string slug = trimmed(text(row, "slug"));
  if (slug.empty()) slug = fallbackSlug(text(row, "name"));
  // On refusal the row has already been changed; callers pass a copy or a row not yet pushed, so
  // the stored list stays as it was.
  if (slugTaken(rows, slug, id)) return menuInvalid("slug", "The slug has already been taken.");
  row["slug"] = slug;
  return std::nullopt;
}

// Rewrites regularPrice and discountAmount through number(), then derives finalPrice. With
// regularPrice 20 and discountAmount 10, discountType "percentage" gives 18 and any other type
// gives 10; a fixed discount of 30 gives -10, clamped to 0.
void priceItem(Json &item) {
  const double price = number(item.value("regularPrice", Json()));
  const double discount = number(item.value("discountAmount", Json()));
  item["regularPrice"] = price;
  item["discountAmount"] = discount;
  double final = price;
  if (discount > 0)
    final = item.value("discountType", "") == "percentage" ? price - price * discount / 100
                                                           : price - discount;
  item["finalPrice"] = roundMoney(std::max(0.0, final));
}

// Looks through every item's variations and sets *owner to the item holding the match; the first
// match in item order wins, and *owner is left untouched when nothing is found.
Json *variationById(Json &store, long long id, Json **owner) {
  for (Json &item : listOf(store, "menuItems")) {
    if (!item["variations"].is_array()) continue;
    if (Json *row = rowById(item["variations"], id)) {
      *owner = &item;
      return row;
    }
  }
  return nullptr;
}

// Variation ids share one space across all items: item A holding 1 and 2 and item B holding 7 give
// 8, so a new id never repeats one held by another item.
long long nextVariationId(Json &store) {
  long long largest = 0;
  for (const Json &item : listOf(store, "menuItems"))
    for (const Json &v : item.value("variations", Json::array()))
      largest = std::max(largest, integer(v.value("id", Json())));
  return largest + 1;
}

// Builds the whole row from the body, so on PUT every field the body omits falls back to its
// default (price 0, isDefault false, isActive true, sortOrder 0) rather than keeping the stored
// value. finalPrice always subtracts a fixed amount: price 5 with discount 7 gives 0.
Json variationRow(long long id, long long itemId, const Json &body) {
  const double price = number(body.value("price", Json()));
  const double discount = number(body.value("discountAmount", Json()));
  return Json{{"id", id},
              {"menuItemId", itemId},
              {"name", trimmed(text(body, "name"))},
              {"price", price},
              {"discountAmount", discount},
              {"finalPrice", roundMoney(std::max(0.0, price - discount))},
              {"isDefault", body.value("isDefault", false)},
              {"isActive", body.value("isActive", true)},
              {"sortOrder", integer(body.value("sortOrder", Json(0)))}};
}

// The add-ons list; first made from the add-ons the demo menu's items offer.
Json &addonList(Json &store) {
  // Once "addons" is an array it is the only source; the seeding below runs only while it is
  // missing or not an array.
  if (store.contains("addons") && store["addons"].is_array()) return store["addons"];
  Json rows = Json::array();
  std::set<long long> seen;
  for (const Json &item : store.value("menuItems", Json::array())) {
    for (const Json &addon : item.value("addons", Json::array())) {
      const long long id = integer(addon.value("id", Json()));
      // An add-on offered by several items is kept once, from the first item that lists it;
      // sortOrder is the count of distinct ids so far, giving 1, 2, 3 in order of first sighting.
      if (!seen.insert(id).second) continue;
      rows.push_back({{"id", id},
                      {"name", addon.value("name", "")},
                      {"description", nullptr},
                      {"price", addon.value("price", Json(0))},
                      {"isActive", true},
                      {"sortOrder", static_cast<long long>(seen.size())}});
    }
  }
  store["addons"] = rows;
  return store["addons"];
}

// Add-ons have no slug, so these routes copy the body directly instead of going through applyBody.
void installAddonRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/addons", [](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", addonList(store)}});
  });
  api.tenantRoute("POST", "/api/tenant/addons", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (auto refusal = refuseBody(body, true)) return *refusal;
    Json &rows = addonList(store);
    // Defaults first, so the body's keys override them; the body's "id" is skipped and the row
    // takes the next free id.
    Json row{
        {"id", nextRowId(rows)}, {"description", nullptr}, {"isActive", true}, {"sortOrder", 0}};
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") row[it.key()] = it.value();
    // Price is stored through number() on every write so later reads see a number even when a body
    // omits it.
    row["price"] = number(row.value("price", Json()));
    rows.push_back(row);
    return Reply::json(row, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/addons/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, false)) return *refusal;
                    // Looking up through addonList means a PUT on a store without "addons" seeds
                    // the list first.
                    Json *row = rowById(addonList(store), pathId(request));
                    if (!row) return Reply::error(404, "Add-on not found.");
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") (*row)[it.key()] = it.value();
                    (*row)["price"] = number(row->value("price", Json()));
                    return Reply::json(*row);
                  });
  api.tenantRoute("DELETE", "/api/tenant/addons/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = addonList(store);
                    const long long id = pathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Add-on not found.");
                    // The existence check answers 404 first; the erase then drops every row
                    // carrying that id.
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Add-on deleted."}});
                  });
}

void installCategoryRoutes(FakeApi &api) {
  api.tenantRoute(
      "POST", "/api/tenant/categories", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        if (auto refusal = refuseBody(body, true)) return *refusal;
        Json &rows = listOf(store, "categories");
        const long long id = nextRowId(rows);
        // Every key the list reads is present from the start; the body then overrides them through
        // applyBody.
        Json row{{"id", id},         {"name", ""},     {"slug", nullptr},  {"description", nullptr},
                 {"isActive", true}, {"sortOrder", 0}, {"image", nullptr}, {"imageId", nullptr}};
        if (auto refusal = applyBody(row, body, rows, id)) return *refusal;
        // The name is trimmed only after the slug was built, which is harmless because
        // fallbackSlug ignores surrounding blanks.
        row["name"] = trimmed(text(row, "name"));
        rows.push_back(row);
        return Reply::json(row, 201);
      });
  api.tenantRoute("PUT", "/api/tenant/categories/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, false)) return *refusal;
                    Json &rows = listOf(store, "categories");
                    const long long id = pathId(request);
                    Json *row = rowById(rows, id);
                    if (!row) return Reply::error(404, "Category not found.");
                    // Edits a copy so that a slug refusal leaves the stored category unchanged;
                    // the copy is written back only when applyBody succeeds.
                    Json changed = *row;
                    if (auto refusal = applyBody(changed, body, rows, id)) return *refusal;
                    *row = changed;
                    return Reply::json(*row);
                  });
  // Moves the items to ?moveTo=, else into an "Uncategorized" category made when needed; answers
  // {movedItems, movedTo: {id, name}} (movedTo null when nothing moved).
  api.tenantRoute(
      "DELETE", "/api/tenant/categories/{id}", [](const RecordedRequest &request, Json &store) {
        Json &rows = listOf(store, "categories");
        const long long id = pathId(request);
        if (!rowById(rows, id)) return Reply::error(404, "Category not found.");
        Json &items = listOf(store, "menuItems");
        long long moving = 0;
        // Counted before any move, so movedItems reports how many items pointed at the deleted
        // category.
        for (const Json &item : items)
          if (integer(item.value("categoryId", Json())) == id) ++moving;
        Json movedTo = nullptr;
        // A sent moveTo is checked even when no item needs moving, and a valid one is reported as
        // movedTo in that case too.
        if (request.hasQuery("moveTo")) {
          const std::string target = request.queryValue("moveTo");
          // Same digits-only rule as pathId; choosing the category being deleted is refused, since
          // its items would point at a removed row.
          const long long targetId =
              target.find_first_not_of("0123456789") == std::string::npos && !target.empty()
                  ? integer(Json(target))
                  : -1;
          if (targetId == id || !rowById(rows, targetId))
            return menuInvalid("moveTo", "The selected destination category is invalid.");
          movedTo = targetId;
        } else if (moving > 0) {
          // Reuses a category named "Uncategorized" in any letter case, other than the one being
          // deleted; with no break the last such row in list order wins.
          for (const Json &row : rows)
            if (lowered(row.value("name", "")) == "uncategorized" &&
                integer(row.value("id", Json())) != id)
              movedTo = row["id"];
          if (movedTo.is_null()) {
            // The new row is built in full before push_back, so nextRowId(rows) for sortOrder
            // equals made. The slug becomes "uncategorized", or "uncategorized-7" when made is 7
            // and that slug is already held.
            const long long made = nextRowId(rows);
            rows.push_back({{"id", made},
                            {"name", "Uncategorized"},
                            {"slug", slugTaken(rows, "uncategorized", 0)
                                         ? "uncategorized-" + std::to_string(made)
                                         : std::string("uncategorized")},
                            {"description", nullptr},
                            {"isActive", true},
                            {"sortOrder", nextRowId(rows)},
                            {"image", nullptr},
                            {"imageId", nullptr}});
            movedTo = made;
          }
        }
        // With moving at zero no item matches, so a null movedTo is never written onto an item.
        for (Json &item : items)
          if (integer(item.value("categoryId", Json())) == id) item["categoryId"] = movedTo;
        // The destination as the API names it: {id, name}.
        Json target = nullptr;
        if (const Json *row = movedTo.is_null() ? nullptr : rowById(rows, integer(movedTo)))
          target = Json{{"id", (*row)["id"]}, {"name", row->value("name", Json(""))}};
        // The category is erased only after its items were moved and the destination looked up, so
        // the answer can name a freshly made row.
        rows.erase(std::remove_if(
                       rows.begin(), rows.end(),
                       [id](const Json &row) { return integer(row.value("id", Json())) == id; }),
                   rows.end());
        return Reply::json(Json{{"movedItems", moving}, {"movedTo", target}});
      });
}

// Refused unless categoryId names a row of "categories"; called on the merged row, so a PUT
// without categoryId re-checks the stored one.
std::optional<Reply> refuseCategory(const Json &store, const Json &row) {
  if (!rowById(store.value("categories", Json::array()), integer(row.value("categoryId", Json()))))
    return menuInvalid("categoryId", "The selected category is invalid.");
  return std::nullopt;
}

// Removes the items of `ids` and their combo lines elsewhere; counts the combos that held one.
long long removeItems(Json &store, const std::set<long long> &ids, long long *removed) {
  Json &items = listOf(store, "menuItems");
  const auto before = items.size();
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&ids](const Json &item) {
                               return ids.count(integer(item.value("id", Json()))) > 0;
                             }),
              items.end());
  *removed = static_cast<long long>(before - items.size());
  long long affected = 0;
  // Each surviving item loses the combo lines pointing at removed items; affected counts combos,
  // not lines, so a combo losing two lines counts once.
  for (Json &item : items) {
    if (!item["comboItems"].is_array()) continue;
    Json &lines = item["comboItems"];
    const auto count = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&ids](const Json &line) {
                                 return ids.count(integer(line.value("menuItemId", Json()))) > 0;
                               }),
                lines.end());
    if (lines.size() != count) ++affected;
  }
  return affected;
}

void installMenuItemRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/menu-items",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, true)) return *refusal;
                    Json &rows = listOf(store, "menuItems");
                    const long long id = nextRowId(rows);
                    // Defaults for every key the menu reads; applyBody then lets the body override
                    // them.
                    Json row{{"id", id},
                             {"image", nullptr},
                             {"imageId", nullptr},
                             {"kitchenId", nullptr},
                             {"hasVariations", false},
                             {"isAvailable", true},
                             {"scheduledDiscountPercentage", 0},
                             {"variations", Json::array()},
                             {"addons", Json::array()},
                             {"comboItems", Json::array()}};
                    // The slug check runs before the category check, so a body wrong on both is
                    // answered with the slug error.
                    if (auto refusal = applyBody(row, body, rows, id)) return *refusal;
                    if (auto refusal = refuseCategory(store, row)) return *refusal;
                    // finalPrice is derived from the merged row, after the body's prices and
                    // discountType were copied in.
                    priceItem(row);
                    rows.push_back(row);
                    return Reply::json(row, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/menu-items/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, false)) return *refusal;
                    Json &rows = listOf(store, "menuItems");
                    const long long id = pathId(request);
                    Json *row = rowById(rows, id);
                    if (!row) return Reply::error(404, "Menu item not found.");
                    // Edits a copy so a slug or category refusal leaves the stored item unchanged.
                    Json changed = *row;
                    if (auto refusal = applyBody(changed, body, rows, id)) return *refusal;
                    if (auto refusal = refuseCategory(store, changed)) return *refusal;
                    priceItem(changed);
                    *row = changed;
                    return Reply::json(*row);
                  });
  api.tenantRoute("DELETE", "/api/tenant/menu-items/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const long long id = pathId(request);
                    if (!rowById(listOf(store, "menuItems"), id))
                      return Reply::error(404, "Menu item not found.");
                    long long removed = 0;
                    // Also strips this item's lines from other combos; the answer reports only how
                    // many combos were touched.
                    const long long affected = removeItems(store, {id}, &removed);
                    return Reply::json(Json{{"affectedCombos", affected}});
                  });
  api.tenantRoute("POST", "/api/tenant/menu-items/bulk-delete",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // Anything but a non-empty array is refused; ids that match no item are
                    // accepted and simply remove nothing.
                    const Json ids = body.is_object() ? body.value("ids", Json()) : Json();
                    if (!ids.is_array() || ids.empty())
                      return menuInvalid("ids", "The ids field is required.");
                    std::set<long long> wanted;
                    // The set drops repeats: ids [3, 3, 99] with only item 3 present give deleted
                    // 1.
                    for (const Json &id : ids) wanted.insert(integer(id));
                    long long removed = 0;
                    const long long affected = removeItems(store, wanted, &removed);
                    return Reply::json(Json{{"deleted", removed}, {"affectedCombos", affected}});
                  });
  api.tenantRoute("PUT", "/api/tenant/menu-items/{id}/branch-availability",
                  [](const RecordedRequest &request, Json &store) {
                    // The item is looked up before the body is read, so an unknown item gets 404
                    // even with a malformed body.
                    Json *item = rowById(listOf(store, "menuItems"), pathId(request));
                    if (!item) return Reply::error(404, "Menu item not found.");
                    const Json body = request.json();
                    const Json branches =
                        body.is_object() ? body.value("branches", Json()) : Json();
                    if (!branches.is_array())
                      return menuInvalid("branches", "The branches field is required.");
                    Json unavailable = Json::array();
                    // Every entry must name a stored branch; the first bad entry aborts before the
                    // item is changed.
                    for (const Json &entry : branches) {
                      if (!rowById(store.value("branches", Json::array()),
                                   integer(entry.value("branchId", Json()))))
                        return menuInvalid("branches", "The selected branch is invalid.");
                      // An entry without "available" counts as available; only entries with a
                      // false value land in unavailableBranchIds.
                      if (!entry.value("available", true)) unavailable.push_back(entry["branchId"]);
                    }
                    (*item)["branchAvailability"] = branches;
                    (*item)["unavailableBranchIds"] = unavailable;
                    return Reply::json(Json{{"message", "Branch availability updated."}});
                  });
  api.tenantRoute("GET", "/api/tenant/menu-items/{id}/combo-items",
                  [](const RecordedRequest &request, Json &store) {
                    Json *item = rowById(listOf(store, "menuItems"), pathId(request));
                    if (!item) return Reply::error(404, "Menu item not found.");
                    return Reply::json(Json{{"data", item->value("comboItems", Json::array())}});
                  });
  api.tenantRoute(
      "PUT", "/api/tenant/menu-items/{id}/combo-items",
      [](const RecordedRequest &request, Json &store) {
        const long long id = pathId(request);
        Json &rows = listOf(store, "menuItems");
        Json *item = rowById(rows, id);
        if (!item) return Reply::error(404, "Menu item not found.");
        const Json body = request.json();
        const Json lines = body.is_object() ? body.value("comboItems", Json()) : Json();
        if (!lines.is_array())
          return menuInvalid("comboItems", "The combo items field is required.");
        // Line ids share one space across all items: the new ones continue from the largest line
        // id held by any combo.
        long long nextLine = 0;
        for (const Json &other : rows)
          for (const Json &line : other.value("comboItems", Json::array()))
            nextLine = std::max(nextLine, integer(line.value("id", Json())));
        Json stored = Json::array();
        for (const Json &line : lines) {
          const long long part = integer(line.value("menuItemId", Json()));
          const Json *partRow = rowById(rows, part);
          // An unknown part or the combo itself as its own part refuses the whole request before
          // anything is stored.
          if (!partRow || part == id)
            return menuInvalid("comboItems", "The selected combo item is invalid.");
          // A sent line id is kept as given; other lines take the next free id. Quantity is
          // clamped to at least 1, so 0 or -2 becomes 1, and the name is copied from the part.
          const long long lineId = line.contains("id") ? integer(line["id"]) : ++nextLine;
          stored.push_back({{"id", lineId},
                            {"menuItemId", part},
                            {"name", partRow->value("name", "")},
                            {"quantity", std::max(1LL, integer(line.value("quantity", Json(1))))}});
        }
        item = rowById(rows, id);
        (*item)["comboItems"] = stored;
        return Reply::json(Json{{"data", stored}});
      });
  api.tenantRoute("GET", "/api/tenant/menu-items/{id}/variations",
                  [](const RecordedRequest &request, Json &store) {
                    Json *item = rowById(listOf(store, "menuItems"), pathId(request));
                    if (!item) return Reply::error(404, "Menu item not found.");
                    return Reply::json(Json{{"data", item->value("variations", Json::array())}});
                  });
}

void installVariationRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/menu-variations",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, true)) return *refusal;
                    const long long itemId = integer(body.value("menuItemId", Json()));
                    Json *item = rowById(listOf(store, "menuItems"), itemId);
                    if (!item)
                      return menuInvalid("menuItemId", "The selected menu item is invalid.");
                    const Json row = variationRow(nextVariationId(store), itemId, body);
                    // The item is fetched again after nextVariationId, which goes through listOf
                    // on the same store, before it is written.
                    item = rowById(listOf(store, "menuItems"), itemId);
                    if (!(*item)["variations"].is_array()) (*item)["variations"] = Json::array();
                    (*item)["variations"].push_back(row);
                    (*item)["hasVariations"] = true;
                    return Reply::json(row, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/menu-variations/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = refuseBody(body, false)) return *refusal;
                    Json *owner = nullptr;
                    const long long id = pathId(request);
                    Json *row = variationById(store, id, &owner);
                    if (!row) return Reply::error(404, "Variation not found.");
                    *row = variationRow(id, integer(owner->value("id", Json())), body);
                    return Reply::json(*row);
                  });
  api.tenantRoute("DELETE", "/api/tenant/menu-variations/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json *owner = nullptr;
                    const long long id = pathId(request);
                    if (!variationById(store, id, &owner))
                      return Reply::error(404, "Variation not found.");
                    Json &rows = (*owner)["variations"];
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    (*owner)["hasVariations"] = !rows.empty();
                    return Reply::json(Json{{"message", "Variation deleted."}});
                  });
}

// Answers {id, url}, or only {filePath} while the store's "mediaAnswersFilePath" is true, or
// only {url} while "mediaAnswersUrlOnly" is true; "mediaAnswer", when set, is answered as it is
// (the upload is still stored). While "mediaHeld" is true an upload waits (until it turns false,
// at most a minute); while "mediaFailStatus" holds a status the upload is refused with it. The
// file's bytes are kept under "storageFiles" and served again under "/storage/".
void installMediaRoutes(FakeApi &api) {
  // Requests the tenant check refuses do not wait; 60000 is the one-minute limit the function's
  // comment names.
  const FakeApi::HoldFor hold = [](const RecordedRequest &request, const Json &store) {
    if (tenantRefusal(request, store)) return 0;
    return store.value("mediaHeld", false) ? 60000 : 0;
  };
  api.longPollRoute(
      "POST", "/api/tenant/media", hold, [](const RecordedRequest &request, Json &store) {
        // This route is not a tenant route, so the handler applies the tenant check itself before
        // anything else.
        if (std::optional<Reply> refusal = tenantRefusal(request, store)) return *refusal;
        // Only a positive status refuses; 0 or below lets the upload through.
        if (const long long status = integer(store.value("mediaFailStatus", Json())); status > 0)
          return Reply::error(static_cast<int>(status), "The image could not be stored.");
        Json row{{"collection", nullptr}};
        bool file = false;
        // A "file" part with a file name sets the file fields; every other named part, including a
        // "file" part without a file name, becomes a row field holding its text, and a later part
        // with the same name overwrites an earlier one.
        for (const FormPart &part : request.formParts) {
          if (part.name == "file" && !part.fileName.empty()) {
            file = true;
            row["fileName"] = part.fileName;
            row["contentType"] = part.contentType;
            row["size"] = part.content.size();
          } else if (!part.name.empty()) {
            row[part.name] = part.content;
          }
        }
        if (!file) return menuInvalid("file", "The file field is required.");
        Json &rows = listOf(store, "media");
        const long long id = nextRowId(rows);
        row["id"] = id;
        // With id 3 and file name "menu.png" the path is "media/3-menu.png"; the same path keys
        // the stored bytes and forms the "/storage/" URL.
        const std::string path = "media/" + std::to_string(id) + "-" + row.value("fileName", "");
        row["filePath"] = path;
        rows.push_back(row);
        // Each part named "file" writes its bytes under the same path, so with several such parts
        // the last one's bytes are kept.
        for (const FormPart &part : request.formParts)
          if (part.name == "file")
            store["storageFiles"][path] =
                Json::binary(std::vector<std::uint8_t>(part.content.begin(), part.content.end()));
        // A fixed answer takes precedence over both flags, and url-only takes precedence over
        // filePath.
        if (const auto fixed = store.find("mediaAnswer"); fixed != store.end())
          return Reply::json(*fixed, 201);
        if (store.value("mediaAnswersUrlOnly", false))
          return Reply::json(Json{{"url", "/storage/" + path}}, 201);
        if (store.value("mediaAnswersFilePath", false))
          return Reply::json(Json{{"filePath", path}}, 201);
        return Reply::json(Json{{"id", id}, {"url", "/storage/" + path}}, 201);
      });
}

} // namespace

void installMenuRoutes(FakeApi &api) {
  installAddonRoutes(api);
  installCategoryRoutes(api);
  installMenuItemRoutes(api);
  installVariationRoutes(api);
  installMediaRoutes(api);
}

} // namespace kordal::fake::detail
