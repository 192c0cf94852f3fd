// A till that sells while offline, for the outbox reliability test: it makes sales numbered
// from 0 to count - 1 through the application state, each with its payments, and prints
// "done <n>" once a sale and its payments are queued. Started again after a kill, it reads the
// queued orders first and goes on where the outbox stands, as a cashier would.
// Usage: kordal_offline_seller <folder> <origin> <session-json-file> <count>
#include "app_state/app_state.h"
#include "core/clock.h"
#include "data/preferences.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/task_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <map>

namespace kordal {

// The seam the tests use to hand the state a session without a sign-in.
class AppStateProbe {
public:
  static void setSession(AppState &state, const AuthSession &session) {
    state._session = std::make_shared<const AuthSession>(session);
  }
};

} // namespace kordal

using namespace kordal;

namespace {

// The payments of sale n: one for every sale, a second one for every fifth.
std::vector<double> paymentsOf(int n) {
  if (n % 5 == 0) return {50, 20};
  return {50};
}

// Outbox rows are ordered by their creation millisecond; one row per millisecond keeps the
// order of the sales.
void nextMillisecond() {
  static qint64 last = 0;
  while (Clock::nowMs() <= last) {
  }
  last = Clock::nowMs();
}

int saleNumber(const Json &payload) {
  const QString notes = jsonText(jsonAt(payload, "notes"));
  if (!notes.startsWith(QStringLiteral("sale-"))) return -1;
  return notes.mid(5).toInt();
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: kordal_offline_seller <folder> <origin> <session> <count>\n");
    return 2;
  }
  const QString folder = args[1];
  const int count = args[4].toInt();
  QFile sessionFile(args[3]);
  if (!sessionFile.open(QIODevice::ReadOnly)) return 2;
  const AuthSession session = AuthSession::fromJson(parseJson(sessionFile.readAll()));

  Preferences preferences(folder + QStringLiteral("/till-preferences.ini"));
  MemorySecureStore secureStore;
  FakeConnectivity connectivity(false);
  auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, args[2]);
  auto database = std::make_unique<LocalDatabase>(folder);
  auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  SyncEngine *sync = engine.get();
  AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                 std::move(sessions), std::move(engine), preferences);
  testing::runSync(state.sessionStore().save(session));
  AppStateProbe::setSession(state, session);
  testing::runSync(sync->start(state.tenantKey()));

  // What the outbox already holds: sales by number with their payment count.
  testing::runSync(state.reloadOutboxState());
  std::map<int, QString> sold;
  std::map<QString, int> paid;
  for (const QueuedOrder &order : state.queuedOrders()) {
    const int n = saleNumber(mutationPayload(order.mutation));
    if (n >= 0) sold[n] = order.mutation.id;
  }
  for (const OfflineMutation &payment : *state.queuedPayments()) ++paid[payment.path];

  const Json item{{"menuItemId", 104},
                  {"menuVariationId", nullptr},
                  {"addons", Json::array()},
                  {"quantity", 1},
                  {"notes", nullptr}};
  for (int n = 0; n < count; ++n) {
    if (!sold.count(n)) {
      nextMillisecond();
      const Json payload{{"orderType", "takeaway"},
                         {"items", Json::array({item})},
                         {"paymentStatus", "unpaid"},
                         {"notes", "sale-" + std::to_string(n)}};
      if (!testing::runSync(state.createOrder(payload))) return 3;
      sold[n] = state.queuedOrderMutations()->last().id;
    }
    const QString path = AppState::queuedOrderPayPath(sold[n]);
    const std::vector<double> payments = paymentsOf(n);
    for (std::size_t k = paid[path]; k < payments.size(); ++k) {
      nextMillisecond();
      const std::optional<QString> note = QStringLiteral("pay-%1-%2").arg(n).arg(k);
      if (!testing::runSync(
              state.recordOrderPayment(std::nullopt, sold[n], payments[k], Json(1), note)))
        return 4;
    }
    std::printf("done %d\n", n);
    std::fflush(stdout);
  }
  testing::runSync(state.dispose());
  return 0;
}
