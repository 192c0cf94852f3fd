/*
 * Drives the feedback screen offscreen against the fake tenant server. Each test stores a canned
 * answer under the server store's "feedback" member, opens a FeedbackScreen inside a plain window,
 * and then inspects the stat cards, the table's rows, search and sort, the narrow cards, the
 * exported CSV and the messages shown. The fixture signs in as an admin and records every text the
 * window's MessageArea shows. It destroys the window before the base fixture tears down. Offline
 * tests depend on the copy saved by an earlier online load.
 */
#include "core/clock.h"
#include "features/feedback/feedback_screen.h"
#include "features/feedback/feedback_stars.h"
#include "features/feedback/model/feedback_model.h"
#include "state/state_test_fixture.h"
#include "support/task_run.h"
#include "ui/ui_data_table.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace kordal {
namespace {

// One review of each kind: a comma, a formula, no name, no order, no date.
const char *kReviews = R"({
  "items": [
    {"id": 1, "rating": 4, "comment": "Great food, fast", "customerName": "Rahim",
     "customerPhone": "01711000001", "orderNumber": 42, "createdAt": "2025-01-05T16:30:00.000Z"},
    {"id": 2, "rating": 2.5, "comment": "=1+1", "customerPhone": "01811000002",
     "orderNumber": 7},
    {"id": 3, "rating": 5, "customerName": "Karim"}
  ],
  "count": 12345,
  "avgRating": 4.5
})";

class FeedbackTest : public StateTest {
protected:
  // If the base fixture fails fatally, setup stops here so no screen is built without a signed-in
  // state.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    // Messages are captured as they are shown; sawMessage also checks the queue, because a message
    // may still be waiting behind another.
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The window and screen go first so their deferred deletes and pending work settle while the
    // base fixture's state still exists.
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // Replaces the whole "feedback" member of the fake store. It must run before openPage so the
  // first load reads it.
  void serve(const char *answer) {
    const Json reply = Json::parse(answer);
    server.withStore([&reply](Json &store) { store["feedback"] = reply; });
  }
  // The width picks the layout: 1280 gives the table and 420 gives the narrow cards. Passing wait
  // as false lets a test look at the page while the first load is still in flight. The screen is
  // parented to the window, so resetting the window deletes it.
  FeedbackScreen *openPage(int width = 1280, bool wait = true) {
    window->resize(width, 860);
    screen = new FeedbackScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    if (wait) {
      EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    }
    settleEvents(2);
    return screen;
  }
  template <typename W> W *find(const char *key) const {
    // Deletes posted for widgets that a rebuild replaced are run first, so a widget about to be
    // deleted is not returned. After that, only the first match visible in the window counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  // The two fallback texts tell apart a card that is missing from a card still showing its loading
  // state, which has no value label.
  QString figure(const char *key) const {
    auto *card = find<StatCard>(key);
    if (!card) return QStringLiteral("<no card>");
    auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
    return value ? value->text() : QStringLiteral("<loading>");
  }
  bool figuresLoading() const {
    auto *average = find<StatCard>("feedback-average");
    auto *total = find<StatCard>("feedback-total");
    // True only when both cards exist and both are loading; a missing card counts as not loading.
    return average && total && average->loading() && total->loading();
  }
  // Runs a column's own text function over the screen's rows, which is the text the table and
  // export use, without reading painted cells. An unknown key gives an empty list.
  QStringList columnTexts(const char *key) const {
    QStringList texts;
    for (const AdminColumn &column : feedbackColumns(*state))
      if (column.key == QLatin1String(key))
        for (const Json &row : screen->rows()) texts << column.text(row);
    return texts;
  }
  std::vector<qint64> searchedIds(const QString &query) {
    screen->table()->searchField()->setText(query);
    settleEvents(3);
    std::vector<qint64> ids;
    // searched() yields positions into rows(), so each position is mapped back to its id.
    for (int i : screen->table()->logic().searched())
      ids.push_back(feedbackId(screen->rows()[static_cast<std::size_t>(i)]));
    return ids;
  }
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // Runs the task to completion within kTaskWaitMs and reports the calling test's location if it
  // times out.
  void finish(QCoro::Task<> &task, std::source_location where = std::source_location::current()) {
    kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }

  std::unique_ptr<QWidget> window;
  FeedbackScreen *screen = nullptr;
  QStringList messages;
};

TEST_F(FeedbackTest, FiguresAreTheServersAndTheColumnsReadEachReview) {
  serve(kReviews);
  openPage();
  EXPECT_EQ(figure("feedback-average"), "4.5 / 5");
  // The server's total, not the three items held.
  EXPECT_EQ(figure("feedback-total"), "12,345");
  EXPECT_EQ(columnTexts("customer"),
            (QStringList{QStringLiteral("Rahim · 01711000001"),
                         QStringLiteral("Anonymous · 01811000002"), QStringLiteral("Karim")}));
  // A missing order or date shows "-" in the cell.
  EXPECT_EQ(columnTexts("order"), (QStringList{"#42", "#7", "-"}));
  EXPECT_EQ(columnTexts("createdAt"), (QStringList{"Jan 5, 2025, 04:30 PM", "-", "-"}));
  auto *exportButton = find<QPushButton>("feedback-export");
  ASSERT_NE(exportButton, nullptr);
  // Export is enabled because there are rows.
  EXPECT_TRUE(exportButton->isEnabled());
}

TEST_F(FeedbackTest, TheDateColumnSortsByTheDateNotItsText) {
  // By text "Apr" comes before "Jan" and "Dec 2024" after "Apr 2025".
  const Json rows = Json::parse(R"([
    {"id": 1, "createdAt": "2025-01-05T16:30:00.000Z"},
    {"id": 2, "createdAt": "2025-04-01T09:00:00.000Z"},
    {"id": 3},
    {"id": 4, "createdAt": "2024-12-31T23:00:00.000Z"},
    {"id": 5, "createdAt": "2025-01-20T08:00:00.000Z"}])");
  // The sort logic runs on its own with the screen's columns, so no page or server is needed.
  DataTableLogic logic;
  logic.setColumns(feedbackColumns(*state));
  logic.setRows(rows);
  logic.tapHeader(QStringLiteral("createdAt"));
  std::vector<qint64> ids;
  for (const int i : logic.sorted()) ids.push_back(feedbackId(rows[static_cast<size_t>(i)]));
  // Ascending puts the row with no date first, then goes from oldest to newest, even where the
  // month text would sort differently.
  EXPECT_EQ(ids, (std::vector<qint64>{3, 4, 1, 5, 2}));
  logic.tapHeader(QStringLiteral("createdAt"));
  ids.clear();
  for (const int i : logic.sorted()) ids.push_back(feedbackId(rows[static_cast<size_t>(i)]));
  // A second tap reverses the whole order, so the undated row ends up last.
  EXPECT_EQ(ids, (std::vector<qint64>{2, 5, 1, 4, 3}));
}

TEST_F(FeedbackTest, OrderNumberIsFoundExactlyOrWithItsHash) {
  serve(kReviews);
  openPage();
  EXPECT_EQ(searchedIds(QStringLiteral("42")), (std::vector<qint64>{1}));
  EXPECT_EQ(searchedIds(QStringLiteral("#42")), (std::vector<qint64>{1}));
  // 7 is order 7 alone, not every text holding a 7.
  EXPECT_EQ(searchedIds(QStringLiteral("7")), (std::vector<qint64>{2}));
  // Search ignores case.
  EXPECT_EQ(searchedIds(QStringLiteral("karim")), (std::vector<qint64>{3}));
}

TEST_F(FeedbackTest, NarrowCardsLeaveOutWhatIsMissing) {
  serve(kReviews);
  openPage(420);
  QStringList lines;
  // At 420 px each row becomes a card whose who-line joins the customer text and the order with
  // middle dots, leaving out any part that is absent.
  for (KitLabel *who : window->findChildren<KitLabel *>(QStringLiteral("feedback-card-who")))
    lines << who->text();
  // Sorted because the test does not depend on the order of the cards.
  lines.sort();
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("Anonymous · 01811000002 · #7"), QStringLiteral("Karim"),
                         QStringLiteral("Rahim · 01711000001 · #42")}));
  QList<int> filled;
  for (FeedbackStars *stars : window->findChildren<FeedbackStars *>()) {
    // The 2.5 rating rounds up to 3 filled stars, and its accessible name is the one-decimal
    // label.
    if (stars->rating() == 2.5) {
      EXPECT_EQ(stars->filled(), 3);
      EXPECT_EQ(stars->accessibleName(), "2.5 / 5");
    }
    filled << stars->filled();
  }
  EXPECT_FALSE(filled.isEmpty());
}

TEST_F(FeedbackTest, StarsFillTheRoundedRating) {
  const struct {
    double rating;
    int filled;
    const char *label;
  } cases[] = {{2.5, 3, "2.5 / 5"}, {2.4, 2, "2.4 / 5"}, {0, 0, "0.0 / 5"}};
  for (const auto &c : cases) {
    FeedbackStars stars(c.rating);
    EXPECT_EQ(stars.size(), 16);
    EXPECT_EQ(stars.filled(), c.filled);
    EXPECT_EQ(stars.accessibleName(), QString::fromLatin1(c.label));
  }
}

TEST_F(FeedbackTest, EmptyAnswerShowsZerosTheEmptyTextsAndNoExport) {
  // An empty list with zero figures, which should give the empty state and a disabled export.
  serve(R"({"items": [], "count": 0, "avgRating": 0})");
  openPage();
  EXPECT_EQ(figure("feedback-average"), "0.0 / 5");
  EXPECT_EQ(figure("feedback-total"), "0");
  QStringList texts;
  // Texts are gathered from both QLabel and ElidedLabel, since the empty state may use either
  // kind.
  if (QWidget *empty = screen->table()->emptyState())
    for (QWidget *w : empty->findChildren<QWidget *>()) {
      if (auto *label = qobject_cast<QLabel *>(w)) texts << label->text();
      if (auto *label = qobject_cast<ElidedLabel *>(w)) texts << label->text();
    }
  EXPECT_TRUE(texts.contains(QStringLiteral("No feedback yet"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(
      QStringLiteral("Share your feedback QR/link with guests to start collecting reviews.")));
  auto *exportButton = find<QPushButton>("feedback-export");
  ASSERT_NE(exportButton, nullptr);
  EXPECT_FALSE(exportButton->isEnabled());
}

TEST_F(FeedbackTest, DashesOnlyOnTheFirstLoad) {
  serve(kReviews);
  // A delayed answer keeps the first load in flight long enough to see the loading figures.
  server.addFault("GET", "/api/tenant/feedback", fake::Fault::delay(400, 1));
  openPage(1280, false);
  EXPECT_TRUE(screen->loading());
  EXPECT_TRUE(figuresLoading());
  // The first load must finish, and the cards must leave their loading state, before the reload
  // starts.
  ASSERT_TRUE(waitUntil([this] { return !screen->loading(); }));
  EXPECT_TRUE(waitUntil([this] { return !figuresLoading(); }));
  server.addFault("GET", "/api/tenant/feedback", fake::Fault::delay(400, 1));
  // _load is called directly to get a task the test can finish, so the task does not outlive the
  // test.
  QCoro::Task<> reload = screen->_load();
  settleEvents(2);
  EXPECT_TRUE(screen->loading());
  // On a reload the page shows as loading, but the cards keep the figures already shown instead of
  // going back to dashes.
  EXPECT_FALSE(figuresLoading());
  EXPECT_EQ(figure("feedback-average"), "4.5 / 5");
  EXPECT_EQ(figure("feedback-total"), "12,345");
  finish(reload);
}

TEST_F(FeedbackTest, FailedReloadShowsTheErrorAndKeepsTheReviews) {
  serve(kReviews);
  openPage();
  server.addFault("GET", "/api/tenant/feedback",
                  fake::Fault::answer(500, R"({"message":"Feedback is down"})"));
  QCoro::Task<> reload = screen->_load();
  finish(reload);
  ASSERT_TRUE(screen->error().has_value());
  EXPECT_TRUE(screen->error()->contains(QStringLiteral("Feedback is down")))
      << screen->error()->toStdString();
  // The rows and the total from the earlier load are kept after the failed reload.
  EXPECT_EQ(screen->rows().size(), 3u);
  EXPECT_EQ(figure("feedback-total"), "12,345");
}

TEST_F(FeedbackTest, ExportWritesEveryReviewWhateverTheSearch) {
  serve(kReviews);
  // A fixed clock sets the date in the file name. It is cleared right after the export so later
  // code uses the real clock.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  openPage();
  // The search narrows the table to one row, but the export below still holds all three.
  EXPECT_EQ(searchedIds(QStringLiteral("karim")).size(), 1u);
  QCoro::Task<> exporting = screen->_export();
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("feedback_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The export starts with a byte order mark and uses CRLF line ends with none after the last row.
  // Cells holding a comma are quoted, missing values are "-", and ratings keep one decimal. The
  // formula comment is written with a leading apostrophe.
  EXPECT_EQ(file.readAll(), QStringLiteral("\uFEFFFeedback & Reviews\r\n"
                                           // The subtitle holds a comma, so it is one quoted cell.
                                           "\"Average rating: 4.5 / 5 · Total reviews: 12,345\"\r\n"
                                           "\r\n"
                                           "Feedback & Reviews\r\n"
                                           "Rating,Comment,Customer,Order,Date\r\n"
                                           "4.0,\"Great food, fast\",Rahim · 01711000001,#42,"
                                           "\"Jan 5, 2025, 04:30 PM\"\r\n"
                                           "2.5,'=1+1,Anonymous · 01811000002,#7,-\r\n"
                                           "5.0,-,Karim,-,-")
                                .toUtf8());
  file.close();
  // The file is removed so a later run does not read an old export.
  QFile::remove(path);
}

TEST_F(FeedbackTest, OfflineWithNothingCachedShowsTheEmptyPage) {
  serve(kReviews);
  // With nothing saved by an earlier load, going offline gives an empty page with zero figures and
  // no error.
  goOffline();
  openPage();
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_TRUE(screen->rows().empty());
  EXPECT_EQ(figure("feedback-average"), "0.0 / 5");
  EXPECT_EQ(figure("feedback-total"), "0");
}

TEST_F(FeedbackTest, OfflineShowsTheSavedCopy) {
  serve(kReviews);
  openPage();
  // Destroying the window deletes the first screen; the copy its load saved outlives it.
  window.reset();
  settleEvents(2);
  window = std::make_unique<QWidget>();
  goOffline();
  // A fresh screen opened offline must read the saved copy instead of the server.
  openPage();
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_EQ(screen->rows().size(), 3u);
  EXPECT_EQ(figure("feedback-total"), "12,345");
}

} // namespace
} // namespace kordal
