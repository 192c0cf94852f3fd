// A support ticket of 300 messages, 100 of them with a 4000 × 3000 JPEG from the fake tenant
// API, on the ticket page offscreen: the time until the thread is built and painted, the
// longest GUI stall while the visible pictures arrive, then a scroll from the top to the end in
// steps (each step painted; newly shown thumbnails fetch and decode), and the memory the page
// and its pictures added. Prints its figures.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "data/preferences.h"
#include "features/support/support_parts.h"
#include "features/support/support_ticket_screen.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "ui/ui_list_page.h"
#include "ui/ui_network_image.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kordal;

namespace {

// Reads this process's resident size from the Linux status file and turns the kB figure into MB by
// dividing by 1024. `mid(6)` skips the 6 characters of "VmRSS:". It gives 0 when the file can't be
// opened or has no such line.
double residentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

// A gradient crossed by white lines every 97 px, 42 lines for x from 0 to 3977, saved as JPEG at
// quality 85 into memory.
QByteArray bigJpeg() {
  QImage image(4000, 3000, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient fill(0, 0, 4000, 3000);
  fill.setColorAt(0, QColor(30, 90, 160));
  fill.setColorAt(1, QColor(220, 140, 40));
  p.fillRect(image.rect(), fill);
  p.setPen(QPen(Qt::white, 6));
  for (int x = 0; x < 4000; x += 97) p.drawLine(x, 0, 4000 - x, 3000);
  p.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return jpeg;
}

// Widest gap between two turns of the event loop while it runs until done() or the limit.
struct StallProbe {
  QElapsedTimer clock;
  // Nanoseconds on `clock` at the previous timer firing or `note`. The next gap is measured from
  // this point.
  qint64 last = 0;
  double worst = 0;
  QTimer timer;
  StallProbe() {
    timer.setTimerType(Qt::PreciseTimer);
    // A zero-interval timer fires once per turn of the event loop. A long gap between two firings
    // is time during which the loop could not run.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.nsecsElapsed();
      worst = std::max(worst, double(now - last) / 1e6);
      last = now;
    });
  }
  // Resets the clock and the worst gap. It must run before the timer or `note` measure anything,
  // otherwise `clock` is not started.
  void start() {
    clock.start();
    last = 0;
    worst = 0;
    timer.start();
  }
  // Closes the open interval up to now. Without it, a stall just before the waiting loop ends
  // would never reach `worst`.
  void note() {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, double(now - last) / 1e6);
    last = now;
  }
};

// Counts the thumbnails whose cache entry exists and is no longer loading. Thumbnails that were
// never requested have no entry and are not counted.
int picturesReady(const QWidget &screen) {
  int ready = 0;
  for (const SupportThumbnail *thumb : screen.findChildren<SupportThumbnail *>()) {
    const auto look =
        NetworkImageCache::shared().peek(thumb->attachment().url, thumb->decodeSize());
    if (look && look->status != NetworkImageCache::Status::loading) ++ready;
  }
  return ready;
}

// Counts thumbnails that have any cache entry, loading or not. While this exceeds `picturesReady`,
// some requested pictures are still on their way.
int picturesAsked(const QWidget &screen) {
  int asked = 0;
  for (const SupportThumbnail *thumb : screen.findChildren<SupportThumbnail *>())
    if (NetworkImageCache::shared().peek(thumb->attachment().url, thumb->decodeSize())) ++asked;
  return asked;
}

// Spins in event-loop turns of at most 5 ms until every requested picture has settled or `limitMs`
// passes, then records the final gap.
void runUntilAskedArrive(QWidget &screen, StallProbe &probe, int limitMs) {
  QElapsedTimer wait;
  wait.start();
  while (picturesReady(screen) < picturesAsked(screen) && wait.elapsed() < limitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  probe.note();
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The embedded fonts are registered before any widget is built.
  registerEmbeddedFonts();
  fake::FakeApi server;
  if (!server.start()) return 1;
  const QByteArray jpeg = bigJpeg();
  std::printf("picture: 4000 x 3000 JPEG of %.1f MB\n", double(jpeg.size()) / 1e6);
  const std::string host = server.origin().toStdString();
  // 300 messages with ids 5001 to 5300 are stored. Every third one (i = 3, 6, …, 300, so 100
  // messages) gets its own copy of the JPEG, stored under its path and linked through a URL on the
  // fake server's origin.
  server.withStore([&](Json &store) {
    const std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.end());
    Json messages = Json::array();
    for (int i = 1; i <= 300; ++i) {
      Json message{{"id", 5000 + i},
                   {"authorType", i % 2 ? "support" : "tenant"},
                   {"authorName", i % 2 ? "Mina" : "Rahim"},
                   {"body", "Message " + std::to_string(i) +
                                ": the printer in the kitchen stopped after the last update, "
                                "and the orders queue on the till."},
                   {"createdAt", "2024-05-01T10:15:00Z"}};
      if (i % 3 == 0) {
        const std::string path = "support/shot-" + std::to_string(i) + ".jpg";
        store["supportFiles"][path] = Json::binary(bytes);
        message["attachments"] = Json::array({Json{
            {"url", host + "/storage/" + path}, {"name", "shot.jpg"}, {"size", jpeg.size()}}});
      }
      messages.push_back(std::move(message));
    }
    store["supportTickets"].push_back(Json{
        {"id", 4242}, {"subject", "Kitchen printer"}, {"status", "open"}, {"messages", messages}});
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
  // The session is signed in before the baseline memory figure and before the page is opened.
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }
  // Taken after sign-in, so the growth printed at the end counts only the page and its pictures.
  const double before = residentMb();

  StallProbe probe;
  QElapsedTimer opened;
  opened.start();
  // Started before the screen is constructed, so building it counts toward the longest stall.
  probe.start();
  QWidget window;
  window.resize(1360, 860);
  // Parented to `window`, which owns it and deletes it.
  auto *screen = new SupportTicketScreen(state, 4242, &window);
  screen->resize(window.size());
  window.show();
  while (screen->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Pending layout requests are applied before the synchronous repaint, so the "usable" time
  // covers layout as well as paint.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  window.repaint();
  const double usable = double(opened.nsecsElapsed()) / 1e6;
  std::printf("thread usable (built and painted): %.0f ms, %lld messages, %lld thumbnails\n",
              usable,
              static_cast<long long>(screen->ticket() ? screen->ticket()->messages.size() : 0),
              static_cast<long long>(screen->findChildren<SupportThumbnail *>().size()));
  runUntilAskedArrive(*screen, probe, 30000);
  std::printf("open until its shown pictures arrived: longest GUI stall %.1f ms, %d pictures\n",
              probe.worst, picturesReady(*screen));

  // The scroll to the end after opening runs its 250 ms first.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QScrollBar *bar = screen->frame()->scrollArea()->verticalScrollBar();
  std::vector<double> steps;
  probe.start();
  // Each step scrolls half the viewport height, at least 1 px; an 800 px viewport gives 400 px
  // steps.
  const int stepPx = std::max(1, screen->frame()->scrollArea()->viewport()->height() / 2);
  // `maximum()` is read again on every pass, so if the content grows while pictures arrive, the
  // scroll goes on to the new end.
  for (int value = 0; value <= bar->maximum(); value += stepPx) {
    QElapsedTimer step;
    step.start();
    bar->setValue(value);
    window.repaint();
    // The step time covers only `setValue` and the repaint. Waiting for pictures goes to the stall
    // probe instead.
    steps.push_back(double(step.nsecsElapsed()) / 1e6);
    runUntilAskedArrive(*screen, probe, 30000);
  }
  double mean = 0;
  for (double t : steps) mean += t;
  mean /= double(std::max<size_t>(1, steps.size()));
  std::printf("scroll top to end in %zu steps: paint mean %.1f ms, worst %.1f ms; longest GUI "
              "stall with the pictures arriving %.1f ms (target < 100 ms)\n",
              steps.size(), mean, steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()),
              probe.worst);
  std::printf("pictures decoded: %d of %lld\n", picturesReady(*screen),
              static_cast<long long>(screen->findChildren<SupportThumbnail *>().size()));
  std::printf("memory growth: %.0f MB (resident %.0f -> %.0f MB)\n", residentMb() - before, before,
              residentMb());
  return 0;
}
