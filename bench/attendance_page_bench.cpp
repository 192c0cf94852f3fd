// The attendance page offscreen with a year's report for 60 staff (21 900 records): the report's
// answer to its painted first page, and one search keystroke in the records table. Prints its
// figures.
#include "app_state/app_state.h"
#include "bench_run.h"
#include "data/preferences.h"
#include "features/staff/attendance_screen.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "ui/ui_data_table.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kordal;

namespace {

// Timing summary of one measure run, all in milliseconds; when the count is even, the median is
// the upper of the two middle times.
struct Figures {
  double mean = 0, median = 0, worst = 0;
};

// Calls step(i) for i from 0 to rounds-1 and times each call alone, so work done outside step is
// never counted. Needs rounds of at least 1, because the mean divides by the count and the max and
// median read the vector.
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
  std::sort(times.begin(), times.end());
  // For 6 rounds this is index 3, the fourth smallest of six times.
  f.median = times[times.size() / 2];
  return f;
}

// Brings the screen up to date on the spot. Pending deleteLater destructions and layout requests
// are delivered now rather than on a later event-loop turn, and then repaint paints at once, so a
// timing that ends here includes both layout and paint.
void drawNow(QWidget &screen) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  screen.repaint();
}

// Makes sixty records per day from 2025-01-01, with ids counting up from 1 across days, so 365
// days give 21 900 records. Status follows id % 7, which makes present three of every seven; type
// follows person % 5 and branch follows person % 3.
Json recordsOfDays(int days) {
  const char *statuses[] = {"present", "present", "present", "late", "half-day", "absent", "leave"};
  const char *types[] = {"staff", "waiter", "chef", "rider", "admin"};
  const char *branches[] = {"Gulshan", "Banani", "Dhanmondi"};
  Json rows = Json::array();
  qint64 id = 1;
  for (QDate day(2025, 1, 1); day < QDate(2025, 1, 1).addDays(days); day = day.addDays(1)) {
    const std::string date = day.toString(Qt::ISODate).toStdString();
    for (int person = 1; person <= 60; ++person, ++id) {
      // The minute runs from 0 to 49. For id 3 it is 21, which gives check-in 09:21:00 and
      // workMinutes 459; id 1 gives 7, padded to 09:07:00.
      const int minute = int((id * 7) % 50);
      rows.push_back(
          {{"id", id},
           {"userId", person},
           {"userName", "Employee " + std::to_string(person)},
           {"userType", types[person % 5]},
           {"attendanceDate", date},
           {"branch", branches[person % 3]},
           {"checkInAt", date + " 09:" + (minute < 10 ? "0" : "") + std::to_string(minute) + ":00"},
           {"checkOutAt", date + " 17:30:00"},
           {"workMinutes", 480 - minute},
           {"status", statuses[id % 7]}});
    }
  }
  return rows;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fake::FakeApi server;
  if (!server.start()) return 1;
  // The days of records (365 by default) may be given as the first argument.
  const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 365;
  const Json records = recordsOfDays(days);
  QTemporaryDir folder;
  Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
  MemorySecureStore secureStore;
  FakeConnectivity connectivity(true);
  auto sessions = std::make_unique<SessionStore>(secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, server.origin());
  auto database = std::make_unique<LocalDatabase>(folder.path());
  auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  // Moving the unique_ptrs hands over ownership without moving the objects, so the references that
  // api and sync hold to *sessions stay valid.
  AppState state(std::move(api), std::move(database), nullptr, nullptr, nullptr,
                 std::move(sessions), std::move(sync), preferences);
  if (!benchRun(state.signIn(QString::fromLatin1(fake::kAdminEmail),
                             QString::fromLatin1(fake::kDemoPassword)),
                false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }

  // The fake server compresses its answers (brotli), which for a year of records costs it far
  // more than the page's own work; so the year's answer is put into the local copy under the
  // page's keys and the server is stopped: every load then fails to connect and answers from
  // that copy (a SQLite read and the JSON parse), fills the three tables and paints.
  const Json answer{
      {"rows", records}, {"byEmployee", Json::array()}, {"totals", {{"records", records.size()}}}};
  // One summary entry per staff member, scaled by days: for 365 days, lateDays is 52 and
  // totalMinutes is 171 550.
  Json people = Json::array();
  for (int person = 1; person <= 60; ++person)
    people.push_back({{"userId", person},
                      {"name", "Employee " + std::to_string(person)},
                      {"type", "staff"},
                      {"daysPresent", days},
                      {"lateDays", days / 7},
                      {"totalMinutes", days * 470}});
  Json full = answer;
  full["byEmployee"] = people;
  const QString from = QStringLiteral("2025-01-01");
  // The last day of the range and the day after it, which for 365 days are 2025-12-31 and
  // 2026-01-01; switching between them gives two distinct cache keys.
  const QString ends[] = {QDate(2025, 1, 1).addDays(days - 1).toString(Qt::ISODate),
                          QDate(2025, 1, 1).addDays(days).toString(Qt::ISODate)};
  for (const QString &to : ends) {
    Json body = full;
    // The two answers differ, so each load fills the tables again.
    if (to == ends[1]) body["rows"][0]["workMinutes"] = 1;
    benchRun(
        [](AppState *s, QString key, Json value) -> QCoro::Task<bool> {
          co_await s->database().writeCache(
              s->tenantKey(), s->scopedCacheKey(QStringLiteral("module-") + key), std::move(value));
          co_return true;
        }(&state, QStringLiteral("attendance-report-") + from + u'_' + to, std::move(body)),
        false);
  }
  server.stop();

  AttendanceScreen screen(state);
  screen.resize(1360, 860);
  screen.show();
  // Spins the event loop in 20 ms slices until neither the summary nor the report is loading;
  // there is no time limit.
  auto settled = [&] {
    while (screen.summaryLoading() || screen.reportLoading())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  // This first wait covers any load the screen started when shown, before the cached range is
  // picked.
  settled();
  screen.pickFrom(from);
  screen.pickTo(ends[0]);
  settled();
  drawNow(screen);
  std::printf("records: %zu\n", screen.report().value("rows", Json::array()).size());

  // Rounds alternate between the two end dates; each timing covers a load from the local copy, the
  // table fill and a paint.
  const Figures loaded = measure(6, [&](int i) {
    screen.pickTo(ends[i % 2]);
    settled();
    drawNow(screen);
  });
  // Reads the same two keys without the screen, so their mean can be subtracted from the
  // range-change mean.
  const Figures reads = measure(6, [&](int i) {
    benchRun(
        [](AppState *s, QString key) -> QCoro::Task<bool> {
          co_await s->cachedRead(key, QStringLiteral("/api/tenant/attendance"));
          co_return true;
        }(&state, QStringLiteral("attendance-report-") + from + u'_' + ends[i % 2]),
        false);
  });
  QLineEdit *search = screen.recordsTable()->searchField();
  // The moment a user takes to reach the search field: the page's idle turns.
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QElapsedTimer firstTimer;
  firstTimer.start();
  search->setText(QStringLiteral("Employee 1"));
  drawNow(screen);
  const double first = double(firstTimer.nsecsElapsed()) / 1e6;
  // Seven queries cycled over 14 rounds, so each is typed twice; the empty one clears the filter
  // before the next cycle starts.
  const char *queries[] = {"E", "Em", "Employee 4", "Employee 42", "late", "2025-06", ""};
  const Figures keystroke = measure(14, [&](int i) {
    search->setText(QString::fromLatin1(queries[i % 7]));
    drawNow(screen);
  });
  std::printf("range change to painted first page: mean %.2f ms, worst %.2f ms\n", loaded.mean,
              loaded.worst);
  std::printf("the report read alone (local copy): mean %.2f ms, worst %.2f ms\n", reads.mean,
              reads.worst);
  // A difference of two means, so only an estimate of the screen's own work once the answer is in
  // hand.
  std::printf("answer to painted first page: about %.2f ms (target under 1000 ms)\n",
              loaded.mean - reads.mean);
  std::printf("first search keystroke after 800 ms of idle turns: %.2f ms\n", first);
  std::printf("search keystroke in the records: mean %.2f ms, median %.2f ms, worst %.2f ms "
              "(target under 50 ms)\n",
              keystroke.mean, keystroke.median, keystroke.worst);
  // Returns 0 whatever the figures are; the targets are only printed.
  return 0;
}
