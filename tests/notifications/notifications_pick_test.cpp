// The toast rule: which fetched notifications toast, the summary count and the new marker.

#include "app_state/app_state_notifications.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kordal {
namespace {

// Ids are taken as any JSON value, so tables can mix zero, negative, text and null ids with valid
// ones.
Json rowsWithIds(std::initializer_list<Json> ids) {
  Json rows = Json::array();
  for (const Json &id : ids) rows.push_back(Json{{"id", id}, {"title", "t"}});
  return rows;
}

// Reads the ids back in the order toShow holds them, so tables check order as well as membership.
std::vector<qint64> shownIds(const NotificationPick &pick) {
  std::vector<qint64> ids;
  for (const Json &row : pick.toShow) ids.push_back(jsonInt(jsonAt(row, "id")));
  return ids;
}

// A null lastToastId means no marker is stored yet. overflow counts new rows beyond those shown,
// and maxId is the marker to store next.
struct PickCase {
  std::string name;
  Json rows;
  std::optional<qint64> lastToastId;
  std::vector<qint64> shown;
  int overflow;
  qint64 maxId;
};

class PickNewNotifications : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickNewNotifications, Picks) {
  const PickCase &c = GetParam();
  const NotificationPick pick = pickNewNotifications(c.rows, c.lastToastId);
  EXPECT_EQ(shownIds(pick), c.shown);
  EXPECT_EQ(pick.overflow, c.overflow);
  EXPECT_EQ(pick.maxId, c.maxId);
}

// Ids 20 down to 1, newest first, as a fetched list would be.
Json twentyRows() {
  Json rows = Json::array();
  for (int id = 20; id >= 1; --id) rows.push_back(Json{{"id", id}});
  return rows;
}

// New means an id above the marker, whatever order the rows arrive in. At most three toast, newest
// first, and the rest only add to overflow. For example, marker 100 with ids 101 to 105 shows 105,
// 104 and 103, gives an overflow of 2 and a new marker of 105. The new marker is never lower than
// the old one.
INSTANTIATE_TEST_SUITE_P(
    Table, PickNewNotifications,
    ::testing::Values(
        // First run on this PC: a baseline, nothing toasts.
        PickCase{"FirstRunIsABaseline", twentyRows(), std::nullopt, {}, 0, 20},
        PickCase{"FirstRunEmptyList", Json::array(), std::nullopt, {}, 0, 0},
        PickCase{"AfterTheBaselineOneNewToasts", rowsWithIds({21, 20, 19}), 20, {21}, 0, 21},
        PickCase{"FiveNewGiveThreeAndTwoMore",
                 rowsWithIds({101, 103, 105, 102, 104, 100}),
                 100,
                 {105, 104, 103},
                 2,
                 105},
        PickCase{"ExactlyFourGiveThreeAndOneMore",
                 rowsWithIds({104, 103, 102, 101}),
                 100,
                 {104, 103, 102},
                 1,
                 104},
        PickCase{"ExactlyThreeGiveNoSummary",
                 rowsWithIds({103, 102, 101}),
                 100,
                 {103, 102, 101},
                 0,
                 103},
        PickCase{"NothingNew", rowsWithIds({100, 99}), 100, {}, 0, 100},
        // An id of 0, a negative or a non-numeric id never toasts nor moves the marker.
        PickCase{"BadIdsNeverToast", rowsWithIds({0, -4, "abc", nullptr}), 0, {}, 0, 0},
        PickCase{"BadIdsBesideGoodOnes", rowsWithIds({0, "x", 7}), 5, {7}, 0, 7},
        PickCase{"NumericTextIdsCount", rowsWithIds({"12"}), 10, {12}, 0, 12},
        // A marker above the server's ids (the list was cleared) is kept.
        PickCase{"MarkerAboveEveryIdIsKept", rowsWithIds({3, 2}), 50, {}, 0, 50},
        PickCase{"RowsThatAreNotObjectsAreSkipped",
                 Json::array({7, "text", nullptr, Json{{"id", 9}}}),
                 8,
                 {9},
                 0,
                 9}),
    [](const ::testing::TestParamInfo<PickCase> &info) { return info.param.name; });

TEST(PickNewNotificationsRows, ToShowHoldsTheRowsThemselves) {
  // toShow keeps each row whole, data included, not just its id.
  const Json rows = Json::array({Json{
      {"id", 3}, {"title", "Low stock"}, {"data", {{"route", "/restaurant/inventory-items"}}}}});
  const NotificationPick pick = pickNewNotifications(rows, 2);
  ASSERT_EQ(pick.toShow.size(), 1u);
  EXPECT_EQ(pick.toShow[0], rows[0]);
}

struct RouteCase {
  std::string name;
  Json row;
  // Empty when the row gives no route.
  std::optional<QString> route;
};

class NotificationRouteOf : public ::testing::TestWithParam<RouteCase> {};

TEST_P(NotificationRouteOf, Reads) {
  EXPECT_EQ(notificationRoute(GetParam().row), GetParam().route);
}

// data.route wins over data.href, and href is used when route is missing or null. A row without a
// data object gives no route, and a numeric route is read as text.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationRouteOf,
    ::testing::Values(
        RouteCase{"Route",
                  Json{{"data", {{"route", "/restaurant/kds"}, {"href", "/restaurant/x"}}}},
                  QStringLiteral("/restaurant/kds")},
        RouteCase{"HrefWhenNoRoute", Json{{"data", {{"href", "/restaurant/orders"}}}},
                  QStringLiteral("/restaurant/orders")},
        RouteCase{"HrefWhenRouteIsNull",
                  Json{{"data", {{"route", nullptr}, {"href", "/restaurant/a"}}}},
                  QStringLiteral("/restaurant/a")},
        RouteCase{"NoData", Json{{"id", 1}}, std::nullopt},
        RouteCase{"DataNotAnObject", Json{{"data", "/restaurant/orders"}}, std::nullopt},
        RouteCase{"NumberRouteAsText", Json{{"data", {{"route", 12}}}}, QStringLiteral("12")}),
    [](const ::testing::TestParamInfo<RouteCase> &info) { return info.param.name; });

} // namespace
} // namespace kordal
