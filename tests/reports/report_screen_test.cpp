// The report page against the fake tenant API: the dated read, the age of the copy, the
// offline copy, failures, the row filter and the CSV export.
#include "core/clock.h"
#include "data/export_files.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "features/reports/reports_index_screen.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "support/wait_assert.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

// Builds expected texts from UTF-8 literals, so strings with characters outside Latin-1, such as
// the middle dot in the age line or the dash in the CSV period, compare equal to what the screen
// shows.
QString reportText(const char *text) { return QString::fromUtf8(text); }

// Each test signs in as the admin against the fake server with the clock pinned, puts every screen
// into one top-level window, and collects each text the window's message area shows.
class ReportScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A fatal failure in the base setup leaves no usable state, so the rest of the setup is
    // skipped.
    if (HasFatalFailure()) return;
    // The demo orders are of 1 June 2025.
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    // With the clock on 15 June 2025, "this month" runs from 1 to 15 June, which is the query the
    // first test expects.
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    // Failures and export results reach the user through this area, so tests assert on the
    // collected list rather than on a widget that may already be gone.
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The window goes first, so the screen it owns is deleted while the clock override still
    // holds; settling events then runs deferred deletes and late replies before the override is
    // cleared.
    window.reset();
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // `findReport` is dereferenced, so the id must name a known report. Passing false for
  // `waitForLoad` lets a test look at the page while its read is still running. The two settle
  // rounds let layout finish before any `find`.
  ReportScreen *open(const char *id, bool waitForLoad = true) {
    screen = new ReportScreen(*state, *findReport(QString::fromLatin1(id)), window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    if (waitForLoad) {
      EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    }
    settleEvents(2);
    return screen;
  }
  // Deferred deletes are flushed first, so widgets replaced through `deleteLater` are really gone.
  // Only a child visible within the window counts, so hidden or older copies never match. Returns
  // null when none is shown.
  template <typename W> W *find(const char *key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  // Tries a plain label first, then an elided one; returns an empty string when neither is shown.
  QString labelText(const char *key) const {
    if (auto *label = find<QLabel>(key)) return label->text();
    if (auto *label = find<ElidedLabel>(key)) return label->text();
    return {};
  }
  // The line under a cut sheet's table that counts its rows; empty when the sheet is whole.
  QString footerText(const char *sheet) const {
    auto *shown = find<QWidget>(sheet);
    // A sheet that is not shown also gives an empty string, the same as a whole sheet.
    auto *footer = shown ? shown->findChild<ElidedLabel *>("report-table-footer") : nullptr;
    return footer ? footer->text() : QString();
  }
  std::vector<fake::RecordedRequest> salesReads() const {
    // Every recorded GET to the sales report, so its size counts the reads the page has made.
    return server.requestsTo("GET", "/api/tenant/reports/sales");
  }

  // Owns the screen through Qt parenting, so resetting it in `TearDown` deletes any screen still
  // open.
  std::unique_ptr<QWidget> window;
  // A guarded pointer, which becomes null once a test deletes the screen.
  QPointer<ReportScreen> screen;
  QStringList messages;
};

TEST_F(ReportScreenTest, ReadsThisMonthAndShowsTheSalesReportJustSaved) {
  open("sales");
  const auto reads = salesReads();
  // Opening the page makes exactly one read.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].query, "from=2025-06-01&to=2025-06-15");
  // A read that just finished is saved at once, so with the clock standing still its copy is "just
  // now".
  EXPECT_EQ(labelText("report-age"), reportText("Saved snapshot · just now"));
  ASSERT_TRUE(screen->data());
  EXPECT_EQ(jsonInt(screen->data()->at("totals").at("orders")), 4);
  EXPECT_TRUE(find<QWidget>("report-stats"));
  EXPECT_TRUE(find<QTableWidget>("report-table-0"));
  // "This month" is the default chip for a dated report.
  EXPECT_TRUE(find<QPushButton>("report-chip-this-month")->isChecked());
  EXPECT_FALSE(find<QPushButton>("report-chip-today")->isChecked());
  EXPECT_EQ(find<QPushButton>("report-from")->text(), reportText("From: 1 Jun 2025"));
  EXPECT_TRUE(find<QToolButton>("report-export")->isEnabled());
  EXPECT_FALSE(find<QWidget>("report-offline"));
}

// From 15 June, last month is 1 to 31 May. The demo orders are all of 1 June, so that period has 0
// orders.
TEST_F(ReportScreenTest, ChipsAndPickedDatesReloadWithTheirQuery) {
  open("sales");
  find<QPushButton>("report-chip-last-month")->click();
  ASSERT_TRUE(waitUntil([this] { return !screen->loading() && salesReads().size() == 2; }));
  EXPECT_EQ(salesReads().back().query, "from=2025-05-01&to=2025-05-31");
  EXPECT_EQ(jsonInt(screen->data()->at("totals").at("orders")), 0);
  // The range was still 1 to 31 May, which ends before the new From date. The read and the To
  // button both show that the period then ends on 3 June as well.
  screen->pickFrom(QDate(2025, 6, 3));
  ASSERT_TRUE(waitUntil([this] { return !screen->loading() && salesReads().size() == 3; }));
  EXPECT_EQ(salesReads().back().query, "from=2025-06-03&to=2025-06-03");
  EXPECT_EQ(find<QPushButton>("report-to")->text(), reportText("To: 3 Jun 2025"));
}

TEST_F(ReportScreenTest, DayAndUndatedReportsAskForTheirOwnQuery) {
  // A day report asks for one `date`, which is today.
  open("day-close");
  // These reads are counted separately from the sales reads.
  auto reads = server.requestsTo("GET", "/api/tenant/reports/day-close");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].query, "date=2025-06-15");
  EXPECT_TRUE(find<QPushButton>("report-chip-today")->isChecked());
  // The day close of that date: four drawer figures and six of the day's sales.
  EXPECT_TRUE(find<QWidget>("report-stat-9"));
  EXPECT_FALSE(find<QWidget>("report-stat-10"));
  EXPECT_FALSE(find<QLabel>("report-no-data"));
  EXPECT_TRUE(find<QToolButton>("report-export")->isEnabled());
  // The first screen is deleted before the next opens, so `find` cannot match its widgets.
  delete screen;
  open("stock");
  reads = server.requestsTo("GET", "/api/tenant/reports/stock");
  ASSERT_EQ(reads.size(), 1u);
  // An undated report sends no query and shows neither chips nor date buttons.
  EXPECT_EQ(reads[0].query, "");
  EXPECT_FALSE(find<QPushButton>("report-chip-today"));
  EXPECT_FALSE(find<QPushButton>("report-from"));
}

TEST_F(ReportScreenTest, CoversWithoutGuestCountsShowOnlyTheNotice) {
  // This store setting makes the fake server answer the covers report with no guest counts.
  server.withStore([](Json &store) { store["reportVariants"]["covers"] = "no-covers"; });
  open("covers");
  EXPECT_EQ(labelText("report-notice-title"), reportText("No guest counts recorded yet"));
  auto *icon = find<QLabel>("report-notice-icon");
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->pixmap().isNull());
  EXPECT_FALSE(find<QWidget>("report-stats"));
  // With only the notice there is nothing to export.
  EXPECT_FALSE(find<QToolButton>("report-export")->isEnabled());
}

TEST_F(ReportScreenTest, AServerErrorWithoutDataShowsItsText) {
  // The fake server answers with status 500 and a JSON body whose `message` is shown as the page's
  // error.
  server.addFault("GET", "/api/tenant/reports/sales",
                  fake::Fault::answer(500, R"({"message":"Report engine down"})"));
  open("sales");
  EXPECT_FALSE(screen->data());
  EXPECT_EQ(labelText("report-error-text"), reportText("Report engine down"));
  EXPECT_FALSE(find<QToolButton>("report-export")->isEnabled());
}

// After a good read, a failed refresh does not swap the page for an error.
TEST_F(ReportScreenTest, ALaterFailureKeepsTheShownData) {
  open("sales");
  server.addFault("GET", "/api/tenant/reports/sales",
                  fake::Fault::answer(500, R"({"message":"Report engine down"})"));
  find<QToolButton>("report-refresh")->click();
  ASSERT_TRUE(waitUntil([this] { return !screen->loading() && salesReads().size() == 2; }));
  // The failure has been taken in: it is said, and the data stays.
  EXPECT_TRUE(waitUntil([this] {
    return messages.contains(reportText("Report engine down")) && find<QWidget>("report-stats");
  }));
  ASSERT_TRUE(screen->data());
  EXPECT_FALSE(find<QLabel>("report-error-text"));
}

TEST_F(ReportScreenTest, OfflineShowsTheSavedCopyOrAsksToConnectOnce) {
  // Offline with nothing saved, the page can only ask to connect.
  goOffline();
  open("sales");
  EXPECT_EQ(labelText("report-connect-text"),
            reportText("Connect once to save this report for offline use."));
  EXPECT_TRUE(find<QWidget>("report-offline"));
  delete screen;
  connectivity.setOnline(true);
  // The state must see the connection before the next open; otherwise that open would still behave
  // as offline.
  ASSERT_TRUE(waitUntil([this] { return state->isOnline(); }));
  // This open reads while online and saves a copy for later.
  open("sales");
  delete screen;
  // A dropped connection, unlike a 500, falls back to the saved copy.
  server.addFault("GET", "/api/tenant/reports/sales", fake::Fault::drop());
  open("sales");
  // A dropped connection gives the copy of the last read.
  ASSERT_TRUE(screen->data());
  EXPECT_EQ(jsonInt(screen->data()->at("totals").at("orders")), 4);
  // Because the clock is pinned, the copy saved by the earlier open still counts as "just now".
  EXPECT_EQ(labelText("report-age"), reportText("Saved snapshot · just now"));
}

// The outlet settlement report also reads the settlements endpoint. When that read fails, the main
// data still arrives, the server's message is stored under `historyError`, and no `history` key is
// added.
TEST_F(ReportScreenTest, ExtrasAreStoredUnderTheirKeyOrTheirError) {
  server.addFault("GET", "/api/tenant/outlet-settlements",
                  fake::Fault::answer(500, R"({"message":"No settlements"})"));
  open("outlet-settlement");
  ASSERT_TRUE(screen->data());
  EXPECT_EQ(jsonText(screen->data()->value("historyError", Json())), reportText("No settlements"));
  EXPECT_FALSE(screen->data()->contains("history"));
}

TEST_F(ReportScreenTest, ClosingMidReadIsHarmless) {
  // The reply is held for 300 ms, so the screen can be deleted while its read is still running.
  server.addFault("GET", "/api/tenant/reports/sales", fake::Fault::delay(300));
  open("sales", false);
  // Until the reply comes, placeholders stand in for the content.
  EXPECT_TRUE(screen->loading());
  EXPECT_TRUE(find<QWidget>("report-placeholders"));
  delete screen;
  settleEvents(2);
  // The request had already gone out before the screen was deleted.
  EXPECT_TRUE(waitUntil([this] { return salesReads().size() == 1; }));
  // 400 ms outlasts the delay, so the reply arrives after the screen is gone; no message may be
  // shown for it.
  QTest::qWait(400);
  settleEvents(5);
  EXPECT_TRUE(messages.isEmpty());
}

// "zzz" matches no row. The stats stay in place, a note says the rows were filtered, no new read
// is sent, and export is turned off because nothing would be written.
TEST_F(ReportScreenTest, TheFilterCutsRowsKeepsFocusAndGatesTheExport) {
  open("sales");
  QLineEdit *filter = find<QLineEdit>("report-filter");
  filter->setFocus();
  QTest::keyClicks(filter, "zzz");
  EXPECT_TRUE(waitUntil([this] {
    return find<QWidget>("report-filter-note") != nullptr && find<QWidget>("report-stats");
  }));
  // Rebuilding the rows must not take focus from the filter while the user types.
  EXPECT_TRUE(filter->hasFocus());
  EXPECT_EQ(salesReads().size(), 1u);
  EXPECT_FALSE(find<QToolButton>("report-export")->isEnabled());
  // Clearing the filter brings the rows back, which turns export on again.
  filter->clear();
  EXPECT_TRUE(waitUntil([this] {
    auto *exportButton = find<QToolButton>("report-export");
    return exportButton && exportButton->isEnabled();
  }));
  EXPECT_FALSE(find<QWidget>("report-filter-note"));
}

TEST_F(ReportScreenTest, ExportWritesTheFilteredCsvUnderThePeriodsName) {
  open("sales");
  // "Dine" keeps only the dine-in rows, so the export holds only those.
  QTest::keyClicks(find<QLineEdit>("report-filter"), "Dine");
  ASSERT_TRUE(waitUntil([this] { return find<QWidget>("report-filter-note") != nullptr; }));
  find<QToolButton>("report-export")->click();
  ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
  // The file is named after the report id and the period's bounds, and is written into the export
  // folder.
  const QString path = QDir(exportFolder()).filePath("sales_2025-06-01_to_2025-06-15.csv");
  EXPECT_EQ(messages.back(), reportText("Saved to ") + path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString csv = QString::fromUtf8(file.readAll());
  // The CSV carries the period and the filter text as well as the kept rows.
  EXPECT_TRUE(csv.contains(reportText("1 Jun 2025 – 15 Jun 2025")));
  EXPECT_TRUE(csv.contains(reportText("Filter: Dine")));
  EXPECT_TRUE(csv.contains(reportText("Dine-in")));
  EXPECT_FALSE(csv.contains(reportText("Takeaway")));
  EXPECT_FALSE(csv.contains(reportText("৳")));
  // The export has finished and the screen is no longer busy.
  EXPECT_FALSE(screen->busy());
}

TEST_F(ReportScreenTest, ALanguageChangeSendsNoRequestAndRebuildsTheContent) {
  open("sales");
  const QString english = screen->content().sheets.at(0).title;
  // Only requests sent after the toggle are counted.
  server.clearRequests();
  await(state->toggleLocale());
  // Sheet titles are rebuilt in the new language from the data already held.
  EXPECT_TRUE(waitUntil([&] { return screen->content().sheets.at(0).title != english; }));
  settleEvents(5);
  EXPECT_TRUE(salesReads().empty());
}

// A filtered page shows the first 300 kept rows and says how many were kept; the export gets
// them all. Typing on narrows the rows, deleting brings them back.
TEST_F(ReportScreenTest, TheFilteredTableShowsItsFirstRowsAndCountsThemAll) {
  // 421 rows go into sheet 3, which shows top items: 420 "Dish" rows and one "Kacchi".
  // `showReportData` sets the data directly, without a read.
  open("sales");
  Json items = Json::array();
  for (int i = 0; i < 420; ++i)
    items.push_back(Json{{"name", "Dish " + std::to_string(i)}, {"quantity", 1}, {"revenue", 100}});
  items.push_back(Json{{"name", "Kacchi"}, {"quantity", 2}, {"revenue", 900}});
  screen->showReportData(Json{{"topItems", items}});
  QLineEdit *filter = find<QLineEdit>("report-filter");
  // Gives -1 while the table is not shown, so waiting can tell "absent" from zero rows.
  const auto rowsShown = [this] {
    auto *table = find<QTableWidget>("report-table-3");
    return table ? table->rowCount() : -1;
  };
  struct Step {
    // Matching ignores case: "dish" matches the "Dish" names.
    const char *typed; // the whole filter text
    // Rows in the table, at most 300.
    int shown;
    // The footer line, which is empty when every kept row is shown.
    const char *footer;
    // Rows in the content sheet; this count is not cut to 300.
    std::size_t kept;
  };
  // "dish 1" keeps Dish 1, Dish 10–19 and Dish 100–199: 1 + 10 + 100 = 111, under 300, so there is
  // no footer. "dish 10" keeps Dish 10 and Dish 100–109, which is 11.
  const Step steps[] = {
      {"dish", 300, "Showing the first 300 of 420 rows.", 420},
      {"dish 1", 111, "", 111},
      {"dish 10", 11, "", 11},
      {"dish 1", 111, "", 111},
      {"dish", 300, "Showing the first 300 of 420 rows.", 420},
      {"kacchi", 1, "", 1},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.typed);
    filter->setText(QString::fromLatin1(step.typed));
    // The filter is applied after `setText` returns, so the test waits for the row count.
    ASSERT_TRUE(waitForEqual([&] { return rowsShown(); }, step.shown));
    EXPECT_EQ(footerText("report-sheet-3"), QString::fromLatin1(step.footer));
    EXPECT_EQ(screen->content().sheets.at(3).rows.size(), step.kept);
  }
}

// Typing in the filter changes the rows of the tables already shown instead of building the
// page again; each shown row has its own cells, and clearing the filter brings the first rows
// back. The footer counts the kept rows, or all of them without a filter, also when the table
// is made again for a window of another size class.
TEST_F(ReportScreenTest, FilterKeystrokesChangeTheShownRowsInPlace) {
  // Rows are shown in their data order: with no filter the first three are Dish 0, 1 and 2. The
  // quantities vary so rows are not all alike.
  open("sales");
  Json items = Json::array();
  for (int i = 0; i < 420; ++i)
    items.push_back(
        Json{{"name", "Dish " + std::to_string(i)}, {"quantity", 1 + i % 3}, {"revenue", 100}});
  items.push_back(Json{{"name", "Kacchi"}, {"quantity", 7}, {"revenue", 900}});
  screen->showReportData(Json{{"topItems", items}});
  QLineEdit *filter = find<QLineEdit>("report-filter");
  const auto firstNames = [this](int count) {
    QStringList names;
    auto *table = find<QTableWidget>("report-table-3");
    for (int r = 0; table && r < std::min(count, table->rowCount()); ++r)
      names << table->item(r, 0)->text();
    return names;
  };
  // 421 counts the 420 dishes and Kacchi.
  const QString allRows = QStringLiteral("Showing the first 300 of 421 rows.");
  ASSERT_TRUE(waitForEqual([&] { return footerText("report-sheet-3"); }, allRows));
  // The body build count after the first layout; the filter steps below must not raise it.
  const int builds = screen->bodyBuilds();
  const struct {
    const char *typed;
    QStringList names;
    const char *footer;
  } steps[] = {
      {"dish 1", {"Dish 1", "Dish 10", "Dish 11"}, ""},
      {"dish", {"Dish 0", "Dish 1", "Dish 2"}, "Showing the first 300 of 420 rows."},
      {"dish 10", {"Dish 10", "Dish 100", "Dish 101"}, ""},
      {"kacchi", {"Kacchi"}, ""},
      {"dish 41", {"Dish 41", "Dish 410", "Dish 411"}, ""},
      {"", {"Dish 0", "Dish 1", "Dish 2"}, "Showing the first 300 of 421 rows."},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.typed);
    filter->setText(QString::fromLatin1(step.typed));
    // Reading the first names checks that each reused row shows its new row's cells.
    ASSERT_TRUE(waitForEqual([&] { return firstNames(3); }, step.names));
    EXPECT_TRUE(waitForEqual([&] { return footerText("report-sheet-3"); },
                             QString::fromLatin1(step.footer)));
  }
  // All six steps changed the rows in place; the page body was not built again.
  EXPECT_EQ(screen->bodyBuilds(), builds);
  // No row left: the page says so, then the rows come back.
  filter->setText(QStringLiteral("zzz"));
  ASSERT_TRUE(waitFor("no rows", [&] { return firstNames(1).isEmpty(); }));
  filter->setText(QStringLiteral("kacchi"));
  ASSERT_TRUE(waitForEqual([&] { return firstNames(3); }, QStringList{"Kacchi"}));
  // Medium, then compact: the narrow sheet is made again in place and still counts every row.
  filter->clear();
  // At 700 wide the page is of medium size: sheet 3 shows no QTableWidget, yet its footer still
  // counts all 421 rows.
  window->resize(700, 860);
  ASSERT_TRUE(waitFor("a medium page", [&] {
    return find<QTableWidget>("report-table-3") == nullptr &&
           footerText("report-sheet-3") == allRows;
  }));
  // A guarded pointer, so the comparison below stays valid if the medium sheet is deleted.
  const QPointer<QWidget> medium = find<QWidget>("report-sheet-3");
  const int mediumBuilds = screen->bodyBuilds();
  // At 500 wide the sheet is replaced by a new widget, while the body build count stays the same.
  window->resize(500, 860);
  ASSERT_TRUE(waitFor("a compact sheet", [&] {
    QWidget *sheet = find<QWidget>("report-sheet-3");
    return sheet && sheet != medium.data();
  }));
  EXPECT_EQ(screen->bodyBuilds(), mediumBuilds);
  EXPECT_TRUE(waitForEqual([&] { return footerText("report-sheet-3"); }, allRows));
}

// The filter stays on new data. Once every order type is made "takeaway", nothing matches "Dine",
// and the content is empty.
TEST_F(ReportScreenTest, NewDataReplacesTheFilteredRows) {
  open("sales");
  QTest::keyClicks(find<QLineEdit>("report-filter"), "Dine");
  ASSERT_TRUE(waitUntil([this] { return find<QWidget>("report-filter-note") != nullptr; }));
  ASSERT_FALSE(reportContentIsEmpty(screen->content()));
  // A copy of the shown data, changed before it goes back in.
  Json data = *screen->data();
  for (Json &mode : data["byOrderType"]) mode["orderType"] = "takeaway";
  screen->showReportData(data);
  EXPECT_TRUE(reportContentIsEmpty(screen->content()));
}

// The admin sees 21 report tiles.
TEST_F(ReportScreenTest, TheListShowsOneTilePerReportOrOnlyTheCaption) {
  auto *list = new ReportsIndexScreen(*state, window.get());
  list->resize(window->size());
  list->show();
  window->show();
  EXPECT_TRUE(waitUntil([&] {
    // Tile names share the "report-tile-" prefix, so a regular expression finds them all.
    return list->findChildren<QPushButton *>(QRegularExpression("^report-tile-")).size() == 21;
  }));
  EXPECT_EQ(visibleReports(*state).size(), 21u);
  delete list;
  AuthSession cashier = AuthSession::fromJson(server.sessionFor(fake::kCashierEmail));
  // A cashier whose only permission is `orders.view` can see no report, so only the caption is
  // shown.
  cashier.permissions = {QStringLiteral("orders.view")};
  AppStateProbe(*state).setSession(cashier);
  list = new ReportsIndexScreen(*state, window.get());
  list->show();
  EXPECT_TRUE(waitUntil([&] { return list->findChild<QWidget *>("reports-caption") != nullptr; }));
  EXPECT_TRUE(list->findChildren<QPushButton *>(QRegularExpression("^report-tile-")).isEmpty());
  EXPECT_TRUE(visibleReports(*state).empty());
  // Without a session, no report is visible.
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_TRUE(visibleReports(*state).empty());
}

// A clock that runs from 10 April 2025, so a copy saved by an earlier load is older than the
// next load's start.
class ReportPeriodTest : public ReportScreenTest {
protected:
  void SetUp() override {
    ReportScreenTest::SetUp();
    // Held in a shared pointer so the clock function can copy it and keep it alive.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    const QDateTime base(QDate(2025, 4, 10), QTime(10, 0));
    // Time starts at 10 April 2025 10:00 and runs on in real time. Adding 1 ms keeps each reading
    // later than the base, even on the first call.
    Clock::setOverride([timer, base] { return base.addMSecs(timer->elapsed() + 1); });
  }
  // The file name an export would get from the screen's current dates and today.
  QString exportName() const {
    return reportExportFileName(QStringLiteral("sales"),
                                reportPeriodBounds(screen->dates(), Clock::now().date()));
  }
};

TEST_F(ReportPeriodTest, AnOfflineCopyPutsThePageBackOnItsOwnDates) {
  open("sales");
  // From 10 April, last month is 1 to 31 March.
  find<QPushButton>("report-chip-last-month")->click();
  ASSERT_TRUE(waitUntil([this] { return !screen->loading() && salesReads().size() == 2; }));
  EXPECT_EQ(salesReads().back().query, "from=2025-03-01&to=2025-03-31");
  goOffline();
  // Offline, "this month" cannot be read, so the page keeps showing March, the dates of the data
  // it holds. The chips, the From button and the export name all follow those dates, and no notice
  // about other dates appears.
  find<QPushButton>("report-chip-this-month")->click();
  ASSERT_TRUE(waitUntil([this] { return !screen->loading(); }));
  settleEvents(2);
  // No read was attempted while offline.
  EXPECT_EQ(salesReads().size(), 2u);
  EXPECT_EQ(screen->dates().range.from, QDate(2025, 3, 1));
  EXPECT_EQ(screen->dates().range.to, QDate(2025, 3, 31));
  EXPECT_TRUE(find<QPushButton>("report-chip-last-month")->isChecked());
  EXPECT_FALSE(find<QPushButton>("report-chip-this-month")->isChecked());
  EXPECT_EQ(find<QPushButton>("report-from")->text(), reportText("From: 1 Mar 2025"));
  EXPECT_EQ(exportName(), QStringLiteral("sales_2025-03-01_to_2025-03-31.csv"));
  EXPECT_FALSE(screen->unknownPeriod());
  EXPECT_TRUE(screen->data());
  EXPECT_FALSE(find<QWidget>("report-other-dates"));
}

TEST_F(ReportPeriodTest, TheOfflineDownloadsCopyIsForUnknownDates) {
  // The offline download stores the report without a query and without a note.
  await(db->writeCache(state->tenantKey(), state->scopedCacheKey("module-report-sales"),
                       parseJson(std::string_view(R"({"totals":{"orders":9,"sales":900},
                                 "byDay":[{"date":"2025-04-01","count":9,"total":900}]})"))));
  goOffline();
  open("sales");
  ASSERT_TRUE(screen->data());
  // The copy's dates are unknown, so it is shown with a notice and export stays off.
  EXPECT_TRUE(screen->unknownPeriod());
  QWidget *other = find<QWidget>("report-other-dates");
  ASSERT_TRUE(other);
  QStringList texts;
  for (const QLabel *label : other->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(reportText("Saved for other dates — connect to load these dates.")))
      << texts.join(" | ").toStdString();
  EXPECT_FALSE(find<QToolButton>("report-export")->isEnabled());
  // The date buttons keep the page's own period, which starts on 1 April when the clock says 10
  // April.
  EXPECT_EQ(find<QPushButton>("report-from")->text(), reportText("From: 1 Apr 2025"));
}

TEST_F(ReportPeriodTest, AFailedReadAfterADateChangePutsTheDatesBack) {
  open("sales");
  server.addFault("GET", "/api/tenant/reports/sales",
                  fake::Fault::answer(500, R"({"message":"Report engine down"})"));
  find<QPushButton>("report-chip-last-month")->click();
  ASSERT_TRUE(waitUntil([this] { return !screen->loading() && salesReads().size() == 2; }));
  settleEvents(2);
  // The failed read puts the page back on this month: April.
  EXPECT_EQ(screen->dates().range.from, QDate(2025, 4, 1));
  // The To date is today on a running clock, so only its month is checked.
  EXPECT_EQ(screen->dates().range.to.month(), 4);
  EXPECT_TRUE(find<QPushButton>("report-chip-this-month")->isChecked());
  EXPECT_TRUE(waitUntil([this] { return messages.contains(reportText("Report engine down")); }));
  // The data from the first read is still shown.
  EXPECT_TRUE(find<QWidget>("report-stats"));
}

} // namespace
} // namespace kordal
