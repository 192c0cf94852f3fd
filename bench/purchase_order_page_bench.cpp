// The purchase order page offscreen over 20 000 line rows and 5 000 payment rows of the fake
// tenant API (the page filters them to its order's 200 lines and 50 payments): one load with its
// six reads until painted, and the page rebuilt and painted. Prints its figures.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "data/preferences.h"
#include "features/inventory/purchase_order_detail.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace kordal;

namespace {

struct Figures {
  double mean = 0, worst = 0;
};

// Times `step` once per round in milliseconds and returns the mean and the worst. `rounds` must be
// at least one, since the mean divides by the count and the worst dereferences the largest
// element.
template <typename F> Figures measure(int rounds, F step) {
  std::vector<double> times;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.restart();
    step(i);
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  Figures f;
  for (double t : times) f.mean += t;
  f.mean /= double(times.size());
  f.worst = *std::max_element(times.begin(), times.end());
  return f;
}

// Pending deletes and layout requests are delivered first, so the synchronous repaint draws the
// rebuilt, laid-out page rather than the old widgets.
void drawNow(QWidget &screen) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  screen.repaint();
}

} // namespace

int main(int argc, char **argv) {
  // Unbuffered output makes each figure appear as soon as it is printed.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fake::FakeApi server;
  if (!server.start()) return 1;
  // Seeds 100 orders, 20 000 lines and 5 000 payments. Lines go to order `1 + n % 100`, so order 1
  // gets n = 100, 200, …, 20 000, which is 200 lines; payments split the same way give it 50.
  server.withStore([](Json &store) {
    Json orders = Json::array();
    for (int o = 1; o <= 100; ++o)
      orders.push_back({{"id", o},
                        {"orderNumber", "PO-" + std::to_string(o)},
                        {"supplierId", 1 + o % 3},
                        {"paymentMethodId", 1},
                        {"orderDate", "2025-06-01"},
                        {"total", "100000.00"},
                        {"paidAmount", "25000.00"},
                        {"status", "received"},
                        {"paymentStatus", "partial"},
                        {"notes", "Bench order"}});
    Json items = Json::array();
    for (int n = 1; n <= 20000; ++n)
      items.push_back({{"id", n},
                       {"purchaseOrderId", 1 + n % 100},
                       {"inventoryItemId", 1 + n % 6},
                       {"quantity", "2.50"},
                       {"unitPrice", "140.00"},
                       {"total", "350.00"}});
    Json payments = Json::array();
    for (int n = 1; n <= 5000; ++n) {
      char date[16];
      // Days stop at 28, so every month yields a valid date.
      std::snprintf(date, sizeof date, "2025-%02d-%02d", 1 + n % 12, 1 + n % 28);
      payments.push_back({{"purchaseOrderId", 1 + n % 100},
                          {"paymentMethodId", 1 + n % 3},
                          {"amount", "500.00"},
                          {"paymentDate", date},
                          {"reference", n % 2 ? Json("REF-" + std::to_string(n)) : Json()},
                          {"notes", nullptr}});
    }
    store["purchaseOrders"] = orders;
    store["purchaseOrderItems"] = items;
    store["purchaseOrderPayments"] = payments;
  });
  QTemporaryDir folder;
  Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
  MemorySecureStore secureStore;
  FakeConnectivity connectivity(true);
  auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, server.origin());
  auto database = std::make_unique<LocalDatabase>(folder.path());
  auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                 std::move(sessions), std::move(sync), preferences);
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }

  // Opens the page for order 1, the order whose 200 lines and 50 payments were seeded.
  PurchaseOrderDetailScreen screen(state, 1);
  screen.resize(1360, 860);
  screen.show();
  // Spins in 20 ms slices until the order is loaded and loading has ended.
  while (!screen.order() || screen.loading())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  drawNow(screen);
  std::printf("lines: %zu, payments: %zu\n", screen.items().size(), screen.payments().size());

  // The reads of 20 000 and 5 000 rows dominate a load, so the load is timed once and the
  // page's own cost (rebuilt from its filtered rows and painted) by a change of language.
  const Figures loaded = measure(1, [&](int) {
    // `_load` is wrapped in a coroutine returning bool so that `benchRun` can drive it to the end.
    benchRun(
        [](PurchaseOrderDetailScreen *s) -> QCoro::Task<bool> {
          co_await s->_load();
          co_return true;
        }(&screen),
        false);
    drawNow(screen);
  });
  // Each round toggles the locale, so successive rounds alternate languages and each one rebuilds
  // the page from its filtered rows.
  const Figures rebuilt = measure(10, [&](int) {
    benchRun(
        [](AppState *s) -> QCoro::Task<bool> {
          co_await s->toggleLocale();
          co_return true;
        }(&state),
        false);
    drawNow(screen);
  });
  // The load is timed once, so its mean is that single time.
  std::printf("load with its six reads until painted: %.2f ms\n", loaded.mean);
  std::printf("page rebuilt and painted: mean %.2f ms, worst %.2f ms (target under 300 ms)\n",
              rebuilt.mean, rebuilt.worst);
  return 0;
}
