// The outbox against the fake tenant API on loopback: one replay of 1 000 queued sales with
// 1 200 payments on them (the sales' order details kept as each is sent), and the time of one
// offline sale with 0, 100 and 1 000 rows already queued. Prints its figures.
#include "../tests/support/task_wait.h"
#include "app_state/app_state.h"
#include "data/preferences.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace kordal {

// Writes AppState's private `_session` directly, so a bench can install a signed-in session
// without going through sign-in. It holds a reference, so it must not outlive the state it was
// built on.
class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setSession(const AuthSession &session) {
    // The session is copied into a new shared, const object, and AppState's current pointer is
    // replaced with it.
    _s._session = std::make_shared<const AuthSession>(session);
  }

private:
  AppState &_s;
};

} // namespace kordal

namespace {

using namespace kordal;
using kordal::testing::runSync;

// Builds a takeaway order with one line for menu item 104, named per sale. The quantity cycles 1,
// 2, 3 by `n % 3`; for example, n = 4 gives quantity 2.
Json sale(int n) {
  return Json{{"orderType", "takeaway"},
              {"branchId", 1},
              {"items", Json::array({Json{{"menuItemId", 104},
                                          {"menuVariationId", nullptr},
                                          {"addons", Json::array()},
                                          {"quantity", 1 + n % 3},
                                          {"notes", nullptr}}})},
              {"paymentStatus", "unpaid"},
              {"customerName", "Guest " + std::to_string(n)}};
}

// Builds the body of one payment against method 1 with the given amount.
Json payment(double amount) {
  return Json{{"amount", amount}, {"paymentMethodId", 1}, {"note", nullptr}};
}

// A signed-in application state over a fresh folder and the fake API.
struct Rig {
  // Declared first so it is destroyed last, after `state` has let go of the preferences file and
  // database that live in this folder.
  QTemporaryDir dir;
  std::unique_ptr<Preferences> preferences;
  MemorySecureStore secure;
  FakeConnectivity connectivity{true};
  std::unique_ptr<AppState> state;
  // Raw views of the engine and database. They are taken before ownership moves into `state`, and
  // are valid only while `state` lives.
  SyncEngine *sync = nullptr;
  LocalDatabase *db = nullptr;

  explicit Rig(fake::FakeApi &server) {
    preferences = std::make_unique<Preferences>(dir.filePath(QStringLiteral("preferences.ini")));
    auto sessions = std::make_unique<SessionStore>(secure, *preferences);
    auto api = std::make_unique<ApiClient>(*sessions, server.origin());
    auto database = std::make_unique<LocalDatabase>(dir.path());
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    // A one-hour interval keeps a timed flush from starting in the middle of a measurement.
    engine->setInterval(std::chrono::hours(1));
    sync = engine.get();
    db = database.get();
    const AuthSession session = AuthSession::fromJson(server.sessionFor(fake::kAdminEmail));
    // The session is saved in the store the ApiClient reads, and also placed straight into the
    // state.
    runSync(sessions->save(session));
    state =
        std::make_unique<AppState>(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                                   std::move(sessions), std::move(engine), *preferences);
    AppStateProbe(*state).setSession(session);
    // After starting sync for the tenant, spins the event loop until any flush the start began is
    // over, so the outbox is idle before rows are queued.
    runSync(sync->start(state->tenantKey()));
    while (sync->flushing()) QCoreApplication::processEvents();
  }
  // Disposal is awaited here, before the members it uses are destroyed.
  ~Rig() { runSync(state->dispose()); }

  // Queues sales (and payments on some of them) straight into the outbox.
  void queue(int sales, int twoPaymentsEvery, bool payments) {
    const QString tenant = state->tenantKey();
    for (int i = 0; i < sales; ++i) {
      const OfflineMutation order =
          runSync(db->enqueue(sale(i), QStringLiteral("/api/tenant/orders"), tenant));
      if (!payments) continue;
      // Each payment is queued on a path built from the queued order's id, so it depends on that
      // order being replayed first.
      const QString path = AppState::queuedOrderPayPath(order.id);
      runSync(db->enqueue(payment(100), path, tenant));
      // With `twoPaymentsEvery` = 5, sales 0, 5, …, 995 get a second payment of 20, which is 200
      // of 1 000.
      if (twoPaymentsEvery > 0 && i % twoPaymentsEvery == 0)
        runSync(db->enqueue(payment(20), path, tenant));
    }
    // Reloading makes the state's pending count match the rows written behind its back.
    runSync(state->reloadOutboxState());
  }
};

void replay(fake::FakeApi &server) {
  Rig rig(server);
  rig.queue(1000, 5, true); // 1 000 sales, 800 with one payment and 200 with two
  // This should count 2 200 rows: 1 000 sales plus 1 200 payments.
  const int queued = runSync(rig.db->pendingCount(rig.state->tenantKey()));
  QElapsedTimer timer;
  timer.start();
  const SyncReport report = runSync(rig.sync->flush());
  runSync(rig.state->reloadOutboxState());
  const double seconds = timer.nsecsElapsed() / 1e9;
  // The per-row time divides by the sent count, floored at one, so a run that sends nothing does
  // not divide by zero. For example, 2.2 s over 2 200 sent rows prints 1.00 ms.
  std::printf("replay of %d queued rows: %d sent, %d failed, %d left, %.2f s (%.2f ms a row)\n",
              queued, report.sent, report.failed, rig.state->pendingCount(), seconds,
              seconds * 1000 / std::max(1, report.sent));
}

void saleTime(fake::FakeApi &server, int alreadyQueued) {
  Rig rig(server);
  rig.queue(alreadyQueued, 0, false);
  // Going offline before the sales makes each `createOrder` take its offline path onto the already
  // filled outbox.
  rig.connectivity.setOnline(false);
  constexpr int kSales = 20;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kSales; ++i) runSync(rig.state->createOrder(sale(i)));
  // Mean time per sale over the 20 sales, in milliseconds.
  const double ms = timer.nsecsElapsed() / 1e6 / kSales;
  std::printf("offline sale with %4d queued: %.2f ms\n", alreadyQueued, ms);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  fake::FakeApi server;
  if (!server.start()) {
    std::fprintf(stderr, "the fake API could not listen\n");
    return 1;
  }
  // Each run builds its own Rig and temporary folder, but all of them share the one server.
  for (int queued : {0, 100, 1000}) saleTime(server, queued);
  replay(server);
  server.stop();
  return 0;
}
