// A till that sells while offline, for the outbox reliability test: it makes sales numbered
// from 0 to count - 1 through the application state, each with its payments, and prints
// "done <n>" once a sale and its payments are queued. Started again after a kill, it reads the
// queued orders first and goes on where the outbox stands, as a cashier would.
// With --online it sells online and notes each receipt it got (what the cashier saw) in
// receipts.txt; started again, it goes on from those receipts and the outbox, so a sale or
// payment that left no trace is rung again.
// Usage: kordal_offline_seller <folder> <origin> <session-json-file> <count> [--online]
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
  const bool online = args.size() > 5 && args[5] == QStringLiteral("--online");
  QFile sessionFile(args[3]);
  if (!sessionFile.open(QIODevice::ReadOnly)) return 2;
  const AuthSession session = AuthSession::fromJson(parseJson(sessionFile.readAll()));

  Preferences preferences(folder + QStringLiteral("/till-preferences.ini"));
  MemorySecureStore secureStore;
  FakeConnectivity connectivity(online);
  auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, args[2]);
  auto database = std::make_unique<LocalDatabase>(folder);
  auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  SyncEngine *sync = engine.get();
  AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                 std::move(sessions), std::move(engine), preferences);
  testing::runSync(state.sessionStore().save(session));
  AppStateProbe::setSession(state, session);

  // What the outbox already holds, read before a run can send it: sales by number with their
  // payment count; then the receipts of sales and payments made online.
  testing::runSync(state.reloadOutboxState());
  std::map<int, QString> sold;
  std::map<int, qint64> soldOnline;
  std::map<QString, int> paid;
  for (const QueuedOrder &order : state.queuedOrders()) {
    const int n = saleNumber(mutationPayload(order.mutation));
    if (n >= 0) sold[n] = order.mutation.id;
  }
  for (const OfflineMutation &payment : *state.queuedPayments()) ++paid[payment.path];
  QFile receipts(folder + QStringLiteral("/receipts.txt"));
  if (receipts.open(QIODevice::ReadOnly)) {
    for (const QByteArray &line : receipts.readAll().split('\n')) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() == 3 && words[0] == "sale")
        soldOnline[words[1].toInt()] = words[2].toLongLong();
      if (words.size() == 2 && words[0] == "paid") ++paid[QString::fromUtf8(words[1])];
    }
    receipts.close();
  }
  if (!receipts.open(QIODevice::Append)) return 2;
  const auto note = [&receipts](const QByteArray &line) {
    receipts.write(line + '\n');
    receipts.flush();
  };
  testing::runSync(sync->start(state.tenantKey()));

  const Json item{{"menuItemId", 104},
                  {"menuVariationId", nullptr},
                  {"addons", Json::array()},
                  {"quantity", 1},
                  {"notes", nullptr}};
  for (int n = 0; n < count; ++n) {
    if (!sold.count(n) && !soldOnline.count(n)) {
      nextMillisecond();
      const Json payload{{"orderType", "takeaway"},
                         {"items", Json::array({item})},
                         {"paymentStatus", "unpaid"},
                         {"notes", "sale-" + std::to_string(n)}};
      if (!testing::runSync(state.createOrder(payload))) return 3;
      if (const JsonPtr made = state.lastCreatedOrder(); made && !state.lastOfflineRef()) {
        soldOnline[n] = jsonInt(jsonAt(*made, "id"));
        note("sale " + QByteArray::number(n) + ' ' + QByteArray::number(soldOnline[n]));
      } else {
        sold[n] = state.queuedOrderMutations()->last().id;
      }
    }
    const std::optional<qint64> serverId =
        soldOnline.count(n) ? std::optional<qint64>(soldOnline[n]) : std::nullopt;
    const QString path = serverId ? QStringLiteral("/api/tenant/orders/%1/pay").arg(*serverId)
                                  : AppState::queuedOrderPayPath(sold[n]);
    const std::optional<QString> localId =
        serverId ? std::nullopt : std::optional<QString>(sold[n]);
    const std::vector<double> payments = paymentsOf(n);
    for (std::size_t k = paid[path]; k < payments.size(); ++k) {
      nextMillisecond();
      const std::optional<QString> text = QStringLiteral("pay-%1-%2").arg(n).arg(k);
      const qsizetype queued = state.queuedPayments()->size();
      if (!testing::runSync(
              state.recordOrderPayment(serverId, localId, payments[k], Json(1), text)))
        return 4;
      // Taken online: only the receipt remembers it.
      if (state.queuedPayments()->size() == queued) note("paid " + path.toUtf8());
    }
    std::printf("done %d\n", n);
    std::fflush(stdout);
  }
  testing::runSync(state.dispose());
  return 0;
}
