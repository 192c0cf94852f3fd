// The wastage and production lists on the fake tenant API: the filters and the unfiltered
// count, the export of the filtered rows with the filter line, the form page opened from a row
// and the reload only after a save, header-only deletes, permissions and the demo.
#include "features/inventory/stock_documents_screen.h"
#include "support/wait_assert.h"

#include "core/clock.h"
#include "inventory_fixture.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kordal {
namespace {

constexpr const char *kWastageList = "/api/tenant/wastages";

// Tests of the list screens. Most use the fixture's open; the form-page test pushes the list onto
// a Navigator so that the pages it opens and their results can be followed.
class StockListTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    if (HasFatalFailure()) return;
    // Beside the demo's 1 (expired, recorded), 2 (damaged, pending) and 3 (no reason, draft).
    server.withStore([](Json &store) {
      // Row 5 has a null reason and row 6 has a status outside the known ones. The filter checks
      // and the badge check below rely on these rows.
      store["wastages"].push_back(Json{{"id", 4},
                                       {"wastageNumber", "WST-4"},
                                       {"wastageDate", "2025-06-02"},
                                       {"reason", "expired"},
                                       {"status", "pending"}});
      store["wastages"].push_back(Json{{"id", 5},
                                       {"wastageNumber", "WST-5"},
                                       {"wastageDate", "2025-06-03"},
                                       {"reason", nullptr},
                                       {"status", "pending"}});
      store["wastages"].push_back(Json{{"id", 6},
                                       {"wastageNumber", "WST-6"},
                                       {"wastageDate", "2025-06-04"},
                                       {"reason", "other"},
                                       {"status", "archived"}});
    });
  }
  // Builds its own Navigator and keeps the push task in `pushed`. A screen shown this way can push
  // form pages on top of itself.
  template <typename Screen> Screen *openInNavigator() {
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    auto *page = new Screen(*state);
    pushed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(page));
    EXPECT_TRUE(waitUntil([page] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // A row without an id is listed as 0.
  static std::vector<long long> idsOf(const Json &rows) {
    std::vector<long long> ids;
    for (const Json &row : rows) ids.push_back(row.value("id", 0LL));
    return ids;
  }
  // Counts the list reads, so a reload shows up as one more GET.
  std::size_t reads() const { return server.requestsTo("GET", kWastageList).size(); }

  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> pushed;
};

TEST_F(StockListTest, FiltersNarrowTheRowsButNotTheCount) {
  auto *page = open<WastagesScreen>();
  // Both filters must match for a row to show. For example, pending with expired leaves only 4,
  // because 1 is expired but recorded.
  const struct {
    const char *status;
    const char *reason;
    std::vector<long long> ids;
  } cases[] = {
      {"all", "all", {1, 2, 3, 4, 5, 6}},
      {"pending", "all", {2, 4, 5}},
      {"pending", "expired", {4}},
      {"all", "expired", {1, 4}},
      {"draft", "other", {}},
  };
  for (const auto &c : cases) {
    // The filters are chosen through the table here. Later tests set them on the page directly.
    page->table()->pickFilter(QStringLiteral("status"), QString::fromLatin1(c.status));
    page->table()->pickFilter(QStringLiteral("reason"), QString::fromLatin1(c.reason));
    settleEvents(1);
    EXPECT_TRUE(waitForEqual([&] { return idsOf(page->visibleRows()); }, c.ids))
        << c.status << " / " << c.reason;
    // The loaded rows stay at six whatever the filters are, so the count is never narrowed.
    EXPECT_EQ(page->rows().size(), 6u);
  }
  // A wastage without a reason never matches a chosen reason, whichever.
  for (const QString &reason : wastageReasons()) {
    page->setFilter(QStringLiteral("status"), QStringLiteral("all"));
    page->setFilter(QStringLiteral("reason"), reason);
    for (long long id : idsOf(page->visibleRows())) EXPECT_NE(id, 3) << reason.toStdString();
  }
}

TEST_F(StockListTest, TheExportHoldsTheFilteredRowsAndNamesTheChosenOptions) {
  auto *page = open<WastagesScreen>();
  page->table()->searchField()->setText(QStringLiteral("WST-5"));
  page->setFilter(QStringLiteral("status"), QStringLiteral("pending"));
  // filterText joins the labels of the chosen options with " · ". It is empty when both filters
  // are "all".
  EXPECT_EQ(page->filterText(), QStringLiteral("Pending"));
  page->setFilter(QStringLiteral("reason"), QStringLiteral("expired"));
  EXPECT_EQ(page->filterText(), QStringLiteral("Pending · Expired"));
  // A fixed clock fixes both the file name's date and the dated heading line. It is reset right
  // after the export.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  QCoro::Task<> exporting = page->_export();
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("wastages_2026-03-04.csv"));
  // The file goes to the platform's download folder, and the message names its full path.
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The file is a BOM, the title, the date, the filter line, a blank line, the table title, the
  // header row and the rows, all separated by CRLF. The search text does not narrow the export:
  // WST-4 is written although the field holds WST-5.
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFWastages\r\n\"Mar 4, 2026\"\r\nPending · Expired\r\n\r\n"
                           "Wastages\r\nReference #,Date,Reason,Status\r\n"
                           "WST-4,2025-06-02,expired,pending")
                .toUtf8());
  file.close();
  // The file is removed so that a later export test cannot read a stale copy.
  QFile::remove(path);
  page->setFilter(QStringLiteral("status"), QStringLiteral("all"));
  page->setFilter(QStringLiteral("reason"), QStringLiteral("all"));
  EXPECT_EQ(page->filterText(), QString());
}

TEST_F(StockListTest, TheExportIsOfTheFiltersAndLanguageAtThePress) {
  auto *page = open<WastagesScreen>();
  // Starts the export, runs `meanwhile` before the task finishes, then reads the file and deletes
  // it. A missing file gives "<no file>", so the comparison fails with a readable value.
  const auto exportedNow = [&](const std::function<void()> &meanwhile) {
    Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
    QCoro::Task<> exporting = page->_export();
    meanwhile();
    finish(exporting);
    Clock::setOverride({});
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                   .filePath(QStringLiteral("wastages_2026-03-04.csv")));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "<no file>";
    file.remove();
    return bytes;
  };
  page->setFilter(QStringLiteral("status"), QStringLiteral("pending"));
  page->setFilter(QStringLiteral("reason"), QStringLiteral("expired"));
  const QByteArray asPressed = exportedNow([] {});
  ASSERT_TRUE(asPressed.endsWith("\r\nWST-4,2025-06-02,expired,pending"))
      << asPressed.toStdString();
  // The filters and the language changed while the file is still being made.
  EXPECT_EQ(exportedNow([&] {
              page->setFilter(QStringLiteral("status"), QStringLiteral("all"));
              page->setFilter(QStringLiteral("reason"), QStringLiteral("all"));
              AppStateProbe(*state).setLocale(QStringLiteral("bn"));
            }),
            asPressed);
  // Restores English so later tests read English texts.
  AppStateProbe(*state).setLocale(QStringLiteral("en"));
}

TEST_F(StockListTest, AStatusOutsideTheMapShowsANeutralBadgeOfItsText) {
  auto *page = open<WastagesScreen>();
  const auto columns = wastageColumns(*state);
  ASSERT_EQ(columns.size(), 4);
  Json archived;
  for (const Json &row : page->rows())
    if (row.value("id", 0) == 6) archived = row;
  // Column 3 is the status. "archived" is not among the mapped statuses, so the badge shows the
  // raw text in the neutral tone.
  std::unique_ptr<QWidget> cell(columns[3].cell(archived));
  auto *badge = cell->findChild<StatusBadge *>();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QStringLiteral("archived"));
  EXPECT_EQ(badge->tone(), StatusTone::neutral);
  // Column 2 is the reason, and the third loaded row's reason cell text is empty.
  EXPECT_EQ(columns[2].text(page->rows()[2]), QString());
}

TEST_F(StockListTest, OnlyASavedFormReloadsTheList) {
  auto *page = openInNavigator<WastagesScreen>();
  std::size_t before = reads();
  // _open pushes the edit form for wastage 2 and completes with whether the form was saved.
  QCoro::Task<bool> opened = page->_open(2);
  ASSERT_TRUE(waitUntil([this] {
    return navigator->currentPage() && dynamic_cast<WastageFormScreen *>(navigator->currentPage());
  }));
  auto *form = dynamic_cast<WastageFormScreen *>(navigator->currentPage());
  ASSERT_TRUE(waitUntil([form] { return !form->loading(); }));
  navigator->popPage(form);
  // The form was closed without saving, so _open gives false and the list is not read again.
  EXPECT_FALSE(finish(opened));
  settleEvents(3);
  EXPECT_EQ(reads(), before);

  QCoro::Task<bool> again = page->_open(2);
  ASSERT_TRUE(waitUntil([this] {
    return navigator->currentPage() && dynamic_cast<WastageFormScreen *>(navigator->currentPage());
  }));
  form = dynamic_cast<WastageFormScreen *>(navigator->currentPage());
  ASSERT_TRUE(waitUntil([form] { return !form->loading(); }));
  before = reads();
  // _save is called directly on the reopened form. Once it closes the page, _open gives true, and
  // exactly one list reload follows.
  QCoro::Task<> save = form->_save();
  EXPECT_TRUE(finish(again));
  finish(save);
  EXPECT_EQ(reads(), before + 1);
  EXPECT_TRUE(sawMessage(QStringLiteral("Wastage updated · WST-20250530-0002")));
}

TEST_F(StockListTest, ADeleteSendsOnlyTheHeader) {
  auto *page = open<ProductionsScreen>();
  server.clearRequests();
  // The delete goes through the confirmation dialog, which is answered yes.
  QCoro::Task<bool> deleting = page->_confirmDelete(page->rows()[0]);
  answerConfirm(true);
  EXPECT_TRUE(finish(deleting));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/productions/1").size(), 1u);
  std::size_t deletes = 0;
  for (const auto &request : server.requests())
    if (request.method == "DELETE") ++deletes;
  // Only the header is deleted. No separate DELETE goes out for production lines.
  EXPECT_EQ(deletes, 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · PRD-20250529-0001")));
  // The deleted row leaves the loaded rows without a reload.
  EXPECT_EQ(page->rows().size(), 1u);
}

TEST_F(StockListTest, PermissionsAndTheDemoDecideTheActions) {
  auto *page = open<ProductionsScreen>();
  const Json row = page->rows()[0];
  const struct {
    QStringList permissions;
    QStringList keys;
    bool tap;
  } cases[] = {
      {{"inventory.edit"}, {"production-edit-1"}, true},
      {{"inventory.delete"}, {"production-delete-1"}, false},
      {{}, {}, false},
  };
  for (const auto &c : cases) {
    asUser(c.permissions);
    settleEvents(2);
    EXPECT_TRUE(waitForEqual([&] { return actionsOf(page, row).keys(); }, c.keys))
        << c.permissions.join(u',').toStdString();
    // onRowTap is set only when editing is allowed.
    EXPECT_EQ(bool(page->table()->fields().onRowTap), c.tap);
  }
  asDemo();
  settleEvents(2);
  const auto actions = actionsOf(page, row);
  // In the demo the delete action is still shown, but it is disabled and its tooltip gives the
  // reason.
  ASSERT_TRUE(actions.contains(QStringLiteral("production-delete-1")));
  EXPECT_FALSE(actions.value(QStringLiteral("production-delete-1"))->isEnabled());
  EXPECT_EQ(actions.value(QStringLiteral("production-delete-1"))->toolTip(),
            QStringLiteral("The public demo cannot change inventory. Sign in to your own "
                           "restaurant to track stock."));
}

} // namespace
} // namespace kordal
