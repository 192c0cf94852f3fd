// The dashboard page offscreen: a new snapshot (30 users, 20 top items, 8 recent orders, 14
// days) handed to the page until it is painted again, and an app-state change outside the
// page's four values (an orders poll). Prints its figures.
#include "app_state/app_state.h"
#include "core/clock.h"
#include "features/dashboard/dashboard.h"
#include "gallery_state.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace kordal {
// The state's snapshot and orders set without a download.
class AppStateProbe {
public:
  // Writes the state's snapshot and orders straight into its members. It holds a reference, so
  // each temporary probe must not outlive the state.
  explicit AppStateProbe(AppState &state) : _s(state) {}
  // Stored as shared const Json; the bench follows each set with notifyChanged so the page reacts
  // to it.
  void setDashboard(Json snapshot) {
    _s._dashboard = std::make_shared<const Json>(std::move(snapshot));
  }
  void setOrders(Json rows) { _s._orders = std::make_shared<const Json>(std::move(rows)); }

private:
  AppState &_s;
};
} // namespace kordal

namespace {

// Each round shifts bills, todayRevenue, the day totals and the top item names, so consecutive
// snapshots differ. User 30 is sent with a null userId.
kordal::Json benchSnapshot(int round) {
  using kordal::Json;
  Json users = Json::array();
  for (int i = 1; i <= 30; ++i)
    users.push_back({{"userId", i == 30 ? Json() : Json(i)},
                     {"name", "User " + std::to_string(i)},
                     {"bills", i + round},
                     {"total", 1000.5 * i},
                     {"paid", 900.0 * i},
                     {"cash", 500.25 * i},
                     {"due", 100.25 * i},
                     {"cancelled", i % 3}});
  Json items = Json::array();
  // Names wrap at 25: round 1 gives Dish 2 to Dish 21, and round 5 gives Dish 6 up to Dish 0.
  for (int i = 1; i <= 20; ++i)
    items.push_back({{"name", "Dish " + std::to_string((i + round) % 25)},
                     {"quantity", 100 - i},
                     {"revenue", 2500.0 * (21 - i)}});
  Json orders = Json::array();
  const char *statuses[] = {"pending", "ready", "completed", "cancelled", "out_for_delivery"};
  // Statuses follow i % 5, so orders 1 to 8 run ready, completed, cancelled, out_for_delivery,
  // pending, then ready again.
  for (int i = 1; i <= 8; ++i)
    orders.push_back({{"id", 1000 + i},
                      {"orderNumber", "ORD-" + std::to_string(1000 + i)},
                      {"customerName", "Guest " + std::to_string(i)},
                      {"status", statuses[i % 5]},
                      {"total", 450.0 * i}});
  Json days = Json::array();
  // Dates run back 13 days from the clock's today, so the newest day is today.
  const QDate today = kordal::Clock::now().date();
  for (int i = 0; i < 14; ++i)
    days.push_back(
        {{"date", today.addDays(-i).toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
         {"total", 12000.0 + 500 * i + round},
         {"count", 40 + i}});
  return Json{{"stats",
               {{"todayRevenue", 15500 + round},
                {"yesterdayRevenue", 14000},
                {"todayOrders", 52},
                {"yesterdayOrders", 47},
                {"totalOrders", 12045},
                {"totalCustomers", 830},
                {"totalMenuItems", 120}}},
              {"recentOrders", orders},
              {"salesByDay", days},
              {"statusDistribution",
               {{"pending", 4},
                {"confirmed", 3},
                {"preparing", 5},
                {"ready", 2},
                {"served", 6},
                {"completed", 30},
                {"cancelled", 2}}},
              {"byOrderType",
               {{{"orderType", "dine_in"}, {"total", 8000}, {"count", 30}},
                {{"orderType", "takeaway"}, {"total", 5000}, {"count", 15}},
                {{"orderType", "delivery"}, {"total", 2500}, {"count", 7}}}},
              {"topItems", items},
              {"byUser", users}};
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  AppState &state = gallery.state();
  // The first snapshot is set before the page exists, so the page's first build already has data.
  AppStateProbe(state).setDashboard(benchSnapshot(0));

  // The first frame is timed from construction through one event pass and a synchronous repaint.
  QElapsedTimer timer;
  timer.start();
  DashboardScreen page(state);
  page.resize(1360, 860);
  page.show();
  QApplication::processEvents();
  page.repaint();
  const double first = timer.nsecsElapsed() / 1e6;

  constexpr int kRounds = 40;
  double total = 0, worst = 0;
  // Each round times the whole path from setting the snapshot to the painted page; building the
  // next snapshot stays outside the timing.
  for (int round = 1; round <= kRounds; ++round) {
    Json next = benchSnapshot(round);
    timer.restart();
    AppStateProbe(state).setDashboard(std::move(next));
    state.notifyChanged();
    QApplication::processEvents();
    page.repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    total += ms;
    worst = std::max(worst, ms);
  }

  // The build count before the polls, compared with the count afterwards.
  const int builds = page.builds();
  double pollTotal = 0;
  for (int round = 0; round < kRounds; ++round) {
    timer.restart();
    // Only the orders change here, never the snapshot, and no repaint is part of the timing.
    AppStateProbe(state).setOrders(Json::array({Json{{"id", round}}}));
    state.notifyChanged();
    QApplication::processEvents();
    pollTotal += timer.nsecsElapsed() / 1e6;
  }

  std::printf("dashboard first painted frame: %.1f ms\n", first);
  std::printf("new snapshot to painted page: mean %.2f ms, worst %.2f ms over %d snapshots\n",
              total / kRounds, worst, kRounds);
  std::printf("orders poll: mean %.3f ms, rebuilds %d\n", pollTotal / kRounds,
              page.builds() - builds);
  // The exit status fails the bench when any poll rebuilt the page.
  return page.builds() == builds ? 0 : 1;
}
