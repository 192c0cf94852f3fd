// The admin data table: its plain logic (search, sort, paging, selection) and its view.

#include "core/background_work.h"
#include "gallery_state.h"
#include "support/event_wait.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_data_table_logic.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QThreadPool>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <QThread>

#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

AdminColumn valueColumn(const char *key, bool sortable = true) {
  const std::string k = key;
  return {.key = QString::fromLatin1(key),
          .label = QString::fromLatin1(key),
          .value = [k](const Json &r) { return jsonAt(r, k); },
          .sortable = sortable};
}

Json numbered(int count) {
  Json rows = Json::array();
  for (int i = 1; i <= count; ++i)
    rows.push_back({{"id", i}, {"name", "Row " + std::to_string(i)}});
  return rows;
}

std::vector<Json> shown(const DataTableLogic &logic, const std::vector<int> &indices,
                        const char *key) {
  std::vector<Json> out;
  for (int i : indices) out.push_back(jsonAt(logic.row(i), key));
  return out;
}

TEST(DataTablePaging, PagesRangesAndClamping) {
  struct Case {
    int n, requested, pages, page, first, last;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 1, 0},    {15, 1, 1, 1, 1, 15},  {16, 1, 2, 1, 1, 15},
      {16, 2, 2, 2, 16, 16}, {20, 3, 2, 2, 16, 20}, {45, 3, 3, 3, 31, 45},
  };
  for (const auto &c : cases) {
    const auto p = DataTableLogic::pageOf(c.n, c.requested, 15);
    EXPECT_EQ(p.pages, c.pages) << c.n << "/" << c.requested;
    EXPECT_EQ(p.page, c.page) << c.n << "/" << c.requested;
    EXPECT_EQ(p.first, c.first) << c.n << "/" << c.requested;
    EXPECT_EQ(p.last, c.last) << c.n << "/" << c.requested;
  }
}

TEST(DataTablePaging, ShrinkingDataOnTheLastPageShowsTheNewLastPage) {
  GalleryState gallery;
  DataTableLogic logic;
  logic.setColumns({valueColumn("name")});
  logic.setRows(numbered(45));
  logic.setPage(3);
  EXPECT_EQ(logic.currentPage().records.size(), 15u);

  // A reload by the screen that leaves 20 records: page 2 of 2, the requested page kept.
  logic.setRows(numbered(20));
  const auto page = logic.currentPage();
  EXPECT_EQ(page.page, 2);
  EXPECT_EQ(page.pages, 2);
  EXPECT_EQ(logic.page(), 3);
  ASSERT_EQ(page.records.size(), 5u);
  EXPECT_EQ(jsonInt(jsonAt(logic.row(page.records.front()), "id")), 16);
  EXPECT_EQ(DataTableLogic::rangeText(gallery.state(), page), QStringLiteral("16–20 of 20"));
  gallery.setLocale(QStringLiteral("bn"));
  EXPECT_EQ(DataTableLogic::rangeText(gallery.state(), page), QStringLiteral("20টির মধ্যে 16–20"));

  // A search on page 3 goes back to page 1.
  logic.setRows(numbered(45));
  logic.setPage(3);
  logic.setQuery(QStringLiteral("row 1"));
  EXPECT_EQ(logic.page(), 1);
  EXPECT_EQ(logic.currentPage().n, 11); // 1, 10 … 19
}

TEST(DataTableSort, NullsFirstNumbersAsNumbersElseCodeUnits) {
  struct Case {
    std::vector<Json> values;
    std::vector<Json> ascending;
  };
  const Json nothing = nullptr;
  const Case cases[] = {
      {{"10", nothing, "9"}, {nothing, "9", "10"}},
      {{"apple", "9", "10"}, {"9", "10", "apple"}}, // a number text and a word compare as text
      {{"৳200", "৳1,000"}, {"৳1,000", "৳200"}},     // currency sign: text
      {{"200", "1,000"}, {"1,000", "200"}},         // thousands separator: text
      {{" 12 ", 3, "2.5"}, {"2.5", 3, " 12 "}},     // blanks around a number are allowed
      {{"b", "B", "a"}, {"B", "a", "b"}},           // case-sensitive code units
  };
  for (const auto &c : cases) {
    Json rows = Json::array();
    for (const auto &v : c.values) rows.push_back({{"v", v}});
    DataTableLogic logic;
    logic.setColumns({valueColumn("v")});
    logic.setRows(rows);
    logic.tapHeader(QStringLiteral("v"));
    EXPECT_EQ(shown(logic, logic.sorted(), "v"), c.ascending) << rows.dump();
    logic.tapHeader(QStringLiteral("v"));
    std::vector<Json> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(shown(logic, logic.sorted(), "v"), descending) << rows.dump();
  }
  EXPECT_LT(DataTableLogic::compareValues(nullptr, "a"), 0);
  EXPECT_GT(DataTableLogic::compareValues(1, nullptr), 0);
  EXPECT_EQ(DataTableLogic::compareValues(nullptr, nullptr), 0);
  EXPECT_EQ(DataTableLogic::compareValues("2.0", 2), 0);
}

TEST(DataTableSort, ThreeHeaderTapsAndAnUnknownKey) {
  DataTableLogic logic;
  logic.setColumns({valueColumn("a"), valueColumn("b")});
  logic.setRows(Json::parse(R"([{"a":2,"b":"x"},{"a":1,"b":"z"},{"a":3,"b":"y"}])"));
  const std::vector<Json> given{2, 1, 3};

  logic.setPage(2);
  logic.tapHeader(QStringLiteral("a"));
  EXPECT_EQ(logic.sort(), (DataTableSort{QStringLiteral("a"), true}));
  EXPECT_EQ(logic.page(), 1);
  EXPECT_EQ(shown(logic, logic.sorted(), "a"), (std::vector<Json>{1, 2, 3}));
  logic.tapHeader(QStringLiteral("a"));
  EXPECT_EQ(shown(logic, logic.sorted(), "a"), (std::vector<Json>{3, 2, 1}));
  logic.tapHeader(QStringLiteral("a"));
  EXPECT_FALSE(logic.sort().has_value());
  EXPECT_EQ(shown(logic, logic.sorted(), "a"), given);

  // Another header in between starts that one ascending.
  logic.tapHeader(QStringLiteral("a"));
  logic.tapHeader(QStringLiteral("b"));
  EXPECT_EQ(logic.sort(), (DataTableSort{QStringLiteral("b"), true}));
  EXPECT_EQ(shown(logic, logic.sorted(), "b"), (std::vector<Json>{"x", "y", "z"}));
  logic.tapHeader(QStringLiteral("a"));
  EXPECT_EQ(logic.sort(), (DataTableSort{QStringLiteral("a"), true}));

  // A key that names no column leaves the order unchanged.
  logic.setColumns({valueColumn("b")});
  EXPECT_EQ(shown(logic, logic.sorted(), "a"), given);
}

class DataTableSearch : public ::testing::Test {
protected:
  void SetUp() override {
    AdminColumn number = valueColumn("number");
    number.match = [this](const Json &r, const QString &q) {
      seenQueries.append(q);
      return jsonText(jsonAt(r, "number")) == (q.startsWith(u'#') ? q.mid(1) : q);
    };
    logic.setColumns({number, valueColumn("name"), {.key = QStringLiteral("blank")}});
    logic.setRows(Json::parse(R"([
      {"number":12,"name":"Alice"},
      {"number":120,"name":"Bob #12 fan"},
      {"number":7,"name":"Order #99 Carol"},
      {"number":8,"name":"Dana 12"}])"));
  }
  std::vector<Json> names() { return shown(logic, logic.searched(), "name"); }

  DataTableLogic logic;
  QStringList seenQueries;
};

TEST_F(DataTableSearch, NumberQueryShowsOnlyWhatAMatchColumnAccepts) {
  logic.setQuery(QStringLiteral("  #12 "));
  EXPECT_EQ(names(), (std::vector<Json>{"Alice"}));
  EXPECT_TRUE(seenQueries.contains(QStringLiteral("#12")));
  logic.setQuery(QStringLiteral("12"));
  EXPECT_EQ(names(), (std::vector<Json>{"Alice"}));
}

TEST_F(DataTableSearch, NumberQueryWithoutAMatchFallsBackToTheTextSearch) {
  logic.setQuery(QStringLiteral("#99"));
  EXPECT_EQ(names(), (std::vector<Json>{"Order #99 Carol"}));
  logic.setQuery(QStringLiteral("#5"));
  EXPECT_TRUE(names().empty());
}

TEST_F(DataTableSearch, TextSearchIsTrimmedLowerCasedAndInsideValues) {
  logic.setQuery(QStringLiteral("  BOB #1 "));
  EXPECT_EQ(names(), (std::vector<Json>{"Bob #12 fan"}));
  logic.setQuery(QStringLiteral("a"));
  EXPECT_EQ(names(), (std::vector<Json>{"Alice", "Bob #12 fan", "Order #99 Carol", "Dana 12"}));
  logic.setQuery(QString());
  EXPECT_EQ(logic.searched().size(), 4u);
}

TEST_F(DataTableSearch, NumberQueryWithoutMatchColumnsUsesTheTextSearch) {
  logic.setColumns({valueColumn("number"), valueColumn("name")});
  logic.setQuery(QStringLiteral("12"));
  EXPECT_EQ(names(), (std::vector<Json>{"Alice", "Bob #12 fan", "Dana 12"}));
}

// The texts of a column are searched end to end: a find must lie inside one cell, never
// across the end of one record's text and the start of the next.
TEST_F(DataTableSearch, AFindCountsOnlyInsideOneCell) {
  const struct {
    const char *query;
    std::vector<Json> names;
  } cases[] = {
      {"ceb", {}},           // "alice" + "bob"
      {"fanorder", {}},      // "…fan" + "order…"
      {"207", {}},           // numbers "120" + "7"; no match column accepts it either
      {"a 12", {"Dana 12"}}, // at the very end of the texts
      {"alice", {"Alice"}},  // at the very start
      {"12 f", {"Bob #12 fan"}},
      {"l", {"Alice", "Order #99 Carol"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query);
    logic.setQuery(QString::fromUtf8(c.query));
    EXPECT_EQ(names(), c.names);
  }
}

// Built ahead in parts, the search's texts are read once per cell and give what a search built
// at the keystroke gives; new rows start the preparation over.
TEST(DataTableSearchAhead, PartsReadEachCellOnceAndASearchMidWayFinishesTheRest) {
  auto reads = std::make_shared<int>(0);
  AdminColumn name = valueColumn("name");
  name.value = [reads](const Json &r) {
    ++*reads;
    return jsonAt(r, "name");
  };
  AdminColumn counted = name;
  counted.key = QStringLiteral("again");
  DataTableLogic logic;
  logic.setColumns({name, {.key = QStringLiteral("blank")}, counted});
  logic.setRows(numbered(5));

  EXPECT_TRUE(logic.prepareSearch(3));
  EXPECT_EQ(*reads, 3);
  EXPECT_TRUE(logic.prepareSearch(3)); // the first column's last two, the second's first
  EXPECT_EQ(*reads, 6);
  // A keystroke now builds only what is left.
  logic.setQuery(QStringLiteral("row 4"));
  EXPECT_EQ(shown(logic, logic.searched(), "id"), (std::vector<Json>{4}));
  EXPECT_EQ(*reads, 10);
  EXPECT_FALSE(logic.prepareSearch(3));
  EXPECT_EQ(*reads, 10);

  logic.setRows(numbered(2));
  *reads = 0;
  EXPECT_FALSE(logic.prepareSearch(100));
  EXPECT_EQ(*reads, 4);
  logic.setQuery(QStringLiteral("ROW 2"));
  EXPECT_EQ(shown(logic, logic.searched(), "id"), (std::vector<Json>{2}));
  EXPECT_EQ(*reads, 4);
}

TEST(DataTableSelection, SelectAllTakesEverySearchedRecordTheHeaderBoxOnlyThePage) {
  GalleryState gallery;
  QList<RowId> searchedIds;
  for (int i = 1; i <= 40; ++i) searchedIds.append(QString::number(i));
  const QSet<RowId> selected{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("99")};

  // "Select all " replaces the selection: ids searched out are dropped.
  const auto all = DataTableLogic::allOf(searchedIds);
  EXPECT_EQ(all.size(), 40);
  EXPECT_FALSE(all.contains(QStringLiteral("99")));
  EXPECT_EQ(DataTableLogic::selectAllText(gallery.state(), 40), QStringLiteral("Select all 40"));
  EXPECT_EQ(DataTableLogic::selectedText(gallery.state(), 3), QStringLiteral("3 selected"));

  // The header box on page 2 adds or removes only page 2's ids.
  const QList<RowId> page2 = searchedIds.mid(15, 15);
  EXPECT_FALSE(DataTableLogic::headerTicked(selected, page2));
  const auto ticked = DataTableLogic::withPage(selected, page2, true);
  EXPECT_EQ(ticked.size(), 18);
  EXPECT_TRUE(DataTableLogic::headerTicked(ticked, page2));
  EXPECT_FALSE(DataTableLogic::headerTicked(ticked, searchedIds.mid(0, 15)));
  EXPECT_EQ(DataTableLogic::withPage(ticked, page2, false), selected);
  EXPECT_FALSE(DataTableLogic::headerTicked(all, {})); // an empty page is unticked

  EXPECT_EQ(DataTableLogic::toggled(selected, QStringLiteral("2")),
            (QSet<RowId>{QStringLiteral("3"), QStringLiteral("99")}));
  EXPECT_TRUE(DataTableLogic::toggled(selected, QStringLiteral("7")).contains("7"));
}

TEST(DataTableColumns, TextFiltersAndActionsWidth) {
  const AdminColumn v = valueColumn("v");
  EXPECT_EQ(v.text({{"v", 20.0}}), QStringLiteral("20.0"));
  EXPECT_EQ(v.text({{"v", 20}}), QStringLiteral("20"));
  EXPECT_EQ(v.text({{"v", "Tea"}}), QStringLiteral("Tea"));
  EXPECT_EQ(v.text({{"v", true}}), QStringLiteral("true"));
  EXPECT_EQ(v.text({{"v", nullptr}}), QStringLiteral("-"));
  EXPECT_EQ(AdminColumn{.key = QStringLiteral("x")}.text({{"v", 1}}), QStringLiteral("-"));

  const QList<DataTableFilter> filters{
      {.value = QStringLiteral("all")}, {.value = QString()}, {.value = QStringLiteral("active")}};
  EXPECT_EQ(DataTableLogic::activeFilterCount(filters), 1);
  EXPECT_EQ(DataTableLogic::actionsColumnWidth(0), 52);
  EXPECT_EQ(DataTableLogic::actionsColumnWidth(3), 132);
  EXPECT_TRUE(DataTableLogic::isNumberQuery(QStringLiteral("#12")));
  EXPECT_FALSE(DataTableLogic::isNumberQuery(QStringLiteral("#")));
  EXPECT_FALSE(DataTableLogic::isNumberQuery(QStringLiteral("12a")));
  EXPECT_FALSE(DataTableLogic::isNumberQuery(QStringLiteral("١٢"))); // ASCII digits only
}

TEST(DataTableLogic, ColumnWidthsShareByFlexAndKeepLeastWidths) {
  using Shares = QList<std::pair<int, int>>;
  const struct {
    const char *name;
    Shares shares;
    int available;
    QList<int> widths;
  } cases[] = {
      {"by flex, the last takes the rest", {{1, 0}, {1, 0}, {1, 0}}, 100, {33, 33, 34}},
      {"flex 3 : 1", {{3, 0}, {1, 0}}, 400, {300, 100}},
      {"flex below 1 counts as 1", {{0, 0}, {1, 0}}, 100, {50, 50}},
      {"a least width above the share", {{1, 90}, {1, 0}, {1, 0}}, 150, {90, 30, 30}},
      {"a least width below the share changes nothing", {{1, 20}, {1, 0}}, 100, {50, 50}},
      {"pinning one pins the next", {{1, 0}, {1, 60}, {1, 55}}, 150, {35, 60, 55}},
      {"least widths beyond the room stay", {{1, 80}, {1, 80}}, 100, {80, 80}},
      {"the seven order columns at 640",
       {{3, 96}, {3, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 0}, {5, 0}},
       640,
       {96, 68, 68, 90, 113, 90, 115}},
      {"nothing to share", {}, 300, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QList<int> widths = DataTableLogic::columnWidths(c.shares, c.available);
    EXPECT_EQ(widths, c.widths);
  }
}

// A table in a shown window of the given width (1280: table layout; 500: cards).
class DataTableView : public ::testing::Test {
protected:
  AdminDataTable *make(int count, int width = 1280, bool withSelection = false) {
    window = std::make_unique<QWidget>();
    window->resize(width, 900);
    auto *layout = new QVBoxLayout(window.get());
    AdminDataTableFields fields;
    fields.columns = {valueColumn("id"), valueColumn("name")};
    fields.rows = numbered(count);
    fields.rowId = [](const Json &r) { return jsonText(jsonAt(r, "id")); };
    fields.emptyTitle = QStringLiteral("Nothing here");
    if (withSelection)
      fields.selection = DataTableSelection{.selected = {},
                                            .onChanged =
                                                [this](const QSet<RowId> &next) {
                                                  reported = next;
                                                  auto f = table->fields();
                                                  f.selection->selected = next;
                                                  table->setFields(f);
                                                },
                                            .actions = {}};
    table = new AdminDataTable(gallery.state(), fields);
    tester = std::make_unique<QAbstractItemModelTester>(
        table->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    layout->addWidget(table);
    window->show();
    return table;
  }

  GalleryState gallery;
  std::unique_ptr<QWidget> window;
  AdminDataTable *table = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester;
  QSet<RowId> reported;
};

TEST_F(DataTableView, PagerOnlyFromSixteenRecordsAndNextShowsTheLastAlone) {
  make(15);
  ASSERT_TRUE(table->tableLayout());
  EXPECT_EQ(table->pager(), nullptr);
  EXPECT_EQ(table->model()->rowCount(), 15);

  make(16);
  ASSERT_NE(table->pager(), nullptr);
  EXPECT_EQ(table->rangeLabel()->text(), QStringLiteral("1–15 of 16"));
  EXPECT_FALSE(table->previousButton()->isEnabled());
  table->nextButton()->click();
  EXPECT_EQ(table->rangeLabel()->text(), QStringLiteral("16–16 of 16"));
  EXPECT_FALSE(table->nextButton()->isEnabled());
  ASSERT_EQ(table->model()->rowCount(), 1);
  // Element keys are model roles of the page's rows.
  EXPECT_EQ(table->model()->index(0, 0).data(DataTableModel::ElementKeyRole).toString(),
            QStringLiteral("row-16"));

  // Typing a search goes back to page 1 and only the page reaches the model.
  table->searchField()->setText(QStringLiteral("row 1"));
  EXPECT_EQ(table->logic().page(), 1);
  EXPECT_EQ(table->model()->rowCount(), 8); // 1, 10 … 16
  EXPECT_EQ(table->pager(), nullptr);
  table->searchField()->setText(QStringLiteral("nobody"));
  ASSERT_NE(table->emptyState(), nullptr);
  EXPECT_EQ(table->model()->rowCount(), 0);
}

TEST_F(DataTableView, SharedRowsAreShownInPlaceAndOwnRowsStillWork) {
  make(3);
  EXPECT_EQ(table->rows(), numbered(3));
  EXPECT_EQ(table->model()->rowCount(), 3);

  // The screen's rows: the table reads them where they are, never a copy of its own.
  const auto shared = std::make_shared<const Json>(numbered(20));
  AdminDataTableFields fields = table->fields();
  fields.rows = Json::array();
  fields.sharedRows = shared;
  table->setFields(fields);
  EXPECT_EQ(&table->rows(), shared.get());
  EXPECT_EQ(&table->logic().rows(), shared.get());
  EXPECT_EQ(table->rangeLabel()->text(), QStringLiteral("1–15 of 20"));
  table->searchField()->setText(QStringLiteral("row 2"));
  EXPECT_EQ(table->model()->rowCount(), 2); // 2 and 20

  // Back to rows handed in by value.
  fields.sharedRows = nullptr;
  fields.rows = numbered(4);
  table->setFields(fields);
  EXPECT_EQ(table->rows(), numbered(4));
  table->searchField()->clear();
  EXPECT_EQ(table->model()->rowCount(), 4);
}

// A long list's search texts are built in short turns after its rows arrive; a search typed
// before they are ready shows the placeholders, then every match.
TEST_F(DataTableView, ASearchTypedBeforeTheTextsAreReadyWaitsAndFindsEveryMatch) {
  make(2500);
  table->searchField()->setText(QStringLiteral("row 25"));
  EXPECT_TRUE(table->searchWaiting());
  EXPECT_NE(table->placeholders(), nullptr);
  EXPECT_EQ(table->model()->rowCount(), 0);
  ASSERT_TRUE(waitFor("the matches show", [&] { return table->model()->rowCount() > 0; }));
  QStringList keys;
  for (int r = 0; r < table->model()->rowCount(); ++r)
    keys.append(table->model()->index(r, 0).data(DataTableModel::ElementKeyRole).toString());
  QStringList expected{QStringLiteral("row-25")};
  for (int i = 250; i <= 259; ++i) expected.append(QStringLiteral("row-%1").arg(i));
  expected.append(QStringLiteral("row-2500"));
  EXPECT_EQ(keys, expected);
  EXPECT_FALSE(table->searchWaiting());
  EXPECT_EQ(table->placeholders(), nullptr);

  // Once built, a keystroke shows its matches at once.
  table->searchField()->setText(QStringLiteral("row 2499"));
  EXPECT_EQ(table->model()->rowCount(), 1);
}

// A long list's shared rows get their search texts on worker threads as soon as they arrive; a
// search typed before that waits and finds what a search built on the keystroke finds. Rows
// replaced meanwhile drop the texts still being built for the old ones.
TEST_F(DataTableView, SharedRowsGetTheirSearchTextsOffTheGuiThreadAndOldRowsTextsAreDropped) {
  make(0);
  struct Reads {
    std::atomic_int gui{0};
    std::atomic_int workers{0};
    std::atomic_bool blocked{false};
    std::atomic_bool release{false};
  };
  auto reads = std::make_shared<Reads>();
  const std::unique_ptr<Reads, void (*)(Reads *)> releaseAtEnd(reads.get(),
                                                               [](Reads *r) { r->release = true; });
  QThread *gui = QThread::currentThread();
  AdminColumn name = valueColumn("name");
  name.value = [reads, gui](const Json &r) {
    const bool onGui = QThread::currentThread() == gui;
    (onGui ? reads->gui : reads->workers)++;
    const Json &value = jsonAt(r, "name");
    // The old rows' build is held on its first row until released.
    if (!onGui && jsonText(value).startsWith(u"Row") && !reads->blocked.exchange(true)) {
      QElapsedTimer limit;
      limit.start();
      while (!reads->release && limit.elapsed() < 10000) QThread::yieldCurrentThread();
    }
    return value;
  };
  const auto seats = [](int count) {
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i)
      rows.push_back({{"id", i}, {"name", "Seat " + std::to_string(i)}});
    return rows;
  };
  AdminDataTableFields fields = table->fields();
  fields.columns = {valueColumn("id"), name};
  fields.sharedRows = std::make_shared<const Json>(numbered(2500));
  table->setFields(fields);
  // Only columns said to be safe off the GUI thread are read there.
  EXPECT_FALSE(table->searchTextsBuilding());
  fields.valuesOffGuiThread = true;
  table->setFields(fields);
  EXPECT_TRUE(table->searchTextsBuilding());
  table->searchField()->setText(QStringLiteral("seat 25"));
  EXPECT_TRUE(table->searchWaiting());
  EXPECT_NE(table->placeholders(), nullptr);
  ASSERT_TRUE(waitFor("the old rows' build is under way", [&] { return reads->blocked.load(); }));

  // Replaced while its build is held: that build stops at its next check, which leaves a worker
  // for the new rows even where the pool has only one.
  fields.sharedRows = std::make_shared<const Json>(seats(2500));
  reads->gui = 0;
  table->setFields(fields);
  reads->release = true;
  ASSERT_TRUE(waitFor("the matches show", [&] { return table->model()->rowCount() > 0; }));
  const auto keys = [&] {
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
      out.append(table->model()->index(r, 0).data(DataTableModel::ElementKeyRole).toString());
    return out;
  };
  QStringList expected{QStringLiteral("row-25")};
  for (int i = 250; i <= 259; ++i) expected.append(QStringLiteral("row-%1").arg(i));
  expected.append(QStringLiteral("row-2500"));
  EXPECT_EQ(keys(), expected);
  EXPECT_FALSE(table->searchWaiting());
  EXPECT_FALSE(table->searchTextsBuilding());
  EXPECT_EQ(table->placeholders(), nullptr);
  // Only the shown page's cells were read on the GUI thread.
  EXPECT_LT(reads->gui, 100);
  EXPECT_GE(reads->workers, 2500);

  // Once every build has ended and its answer is delivered, the new rows' texts still stand.
  table->searchField()->setText(QStringLiteral("seat 2499"));
  EXPECT_EQ(keys(), QStringList{QStringLiteral("row-2499")});
  ASSERT_TRUE(backgroundPool().waitForDone(10000));
  QCoreApplication::sendPostedEvents();
  table->searchField()->setText(QStringLiteral("row 7"));
  EXPECT_EQ(table->model()->rowCount(), 0);
  table->searchField()->setText(QStringLiteral("seat 1777"));
  EXPECT_EQ(keys(), QStringList{QStringLiteral("row-1777")});
}

TEST_F(DataTableView, BodyIsLimitedToTheMaximumHeightAndHeadersSort) {
  make(15);
  auto *view = table->tableView();
  ASSERT_NE(view, nullptr);
  const int header = view->horizontalHeader()->sizeHint().height();
  EXPECT_LE(view->height() - header, 562); // 15 rows of 48 would be 720

  table->tapHeader(QStringLiteral("id"));
  table->tapHeader(QStringLiteral("id"));
  EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("15"));
  EXPECT_TRUE(table->model()->headerData(0, Qt::Horizontal).toString().startsWith("ID"));
}

TEST_F(DataTableView, ColumnsFillTheViewAlsoAfterNewFields) {
  make(5);
  auto placed = [this] {
    auto *view = table->tableView();
    return view && view->viewport()->width() > 1000;
  };
  auto header = [this] { return table->tableView()->horizontalHeader(); };
  ASSERT_TRUE(kordal::waitUntil(placed));
  EXPECT_EQ(header()->length(), table->tableView()->viewport()->width());

  // A screen that sets new fields on every change gets a new view each time; its columns
  // follow the width the layout gives it.
  auto fields = table->fields();
  fields.rows = numbered(7);
  table->setFields(fields);
  ASSERT_TRUE(kordal::waitUntil(placed));
  EXPECT_EQ(header()->length(), table->tableView()->viewport()->width());
}

// A row action of a known width.
class ActionSlot : public QWidget {
public:
  QSize sizeHint() const override { return {28, 28}; }
};

// With room the actions column is 40 per action and 12; when the columns' least widths leave
// no room for it, the actions stand side by side and the table scrolls sideways instead of
// cutting its right end.
TEST_F(DataTableView, ShortOfRoomTheActionsStandSideBySideAndTheTableScrolls) {
  const struct {
    const char *name;
    int width;
    int least;
    int actions;
    bool scrolls;
  } cases[] = {
      {"room for everything", 1280, 0, 3 * 40 + 12, false},
      {"least widths beyond the room", 900, 500, 3 * 28 + 12, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    make(3, c.width);
    auto fields = table->fields();
    for (AdminColumn &column : fields.columns) column.minWidth = c.least;
    fields.rowActions = [](const Json &) {
      return QList<QWidget *>{new ActionSlot, new ActionSlot, new ActionSlot};
    };
    table->setFields(fields);
    const int actions = table->model()->actionsModelColumn();
    auto laidOut = [&] {
      QTableView *view = table->tableView();
      if (!view || !view->isVisible()) return false;
      const int length = view->horizontalHeader()->length();
      const int room = view->viewport()->width();
      return view->horizontalHeader()->sectionSize(actions) == c.actions &&
             view->horizontalScrollBar()->isVisible() == c.scrolls && (length > room) == c.scrolls;
    };
    EXPECT_TRUE(kordal::waitUntil(laidOut));
    if (QTableView *view = table->tableView())
      EXPECT_EQ(view->horizontalHeader()->sectionSize(actions), c.actions);
  }
}

TEST_F(DataTableView, SelectAllTakesEverySearchedRecordTheHeaderBoxThePage) {
  make(40, 1280, true);
  ASSERT_NE(table->headerBox(), nullptr);
  EXPECT_EQ(table->selectionBar(), nullptr);
  table->goToPage(2);
  table->headerBox()->click();
  ASSERT_EQ(reported.size(), 15);
  EXPECT_TRUE(reported.contains(QStringLiteral("16")));
  EXPECT_FALSE(reported.contains(QStringLiteral("1")));
  EXPECT_TRUE(table->headerBox()->isChecked());

  // A tick through the model's check state reaches the screen as a new set.
  const QModelIndex first = table->model()->index(0, 0);
  EXPECT_TRUE(table->model()->setData(first, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(reported.size(), 14);
  EXPECT_FALSE(table->headerBox()->isChecked());

  ASSERT_NE(table->selectAllButton(), nullptr);
  EXPECT_EQ(table->selectAllButton()->text(), QStringLiteral("Select all 40"));
  table->selectAllButton()->click();
  EXPECT_EQ(reported.size(), 40);
  EXPECT_EQ(table->selectAllButton(), nullptr); // all selected: the button goes
  table->clearSelectionButton()->click();
  EXPECT_TRUE(reported.isEmpty());
  EXPECT_EQ(table->selectionBar(), nullptr);
}

// Under the app's style sheet a plain header draws a cut title without "…".
TEST_F(DataTableView, CutColumnTitlesEndInAnEllipsisWithTheWholeTitleAsTooltip) {
  make(3);
  AdminColumn wide = valueColumn("name");
  wide.flex = 30;
  AdminColumn narrow = valueColumn("id", false);
  narrow.label = QStringLiteral("Payment status of the order");
  auto f = table->fields();
  f.columns = {narrow, wide};
  table->setFields(f);
  QCoreApplication::processEvents();
  auto *header = qobject_cast<DataTableHeader *>(table->tableView()->horizontalHeader());
  ASSERT_NE(header, nullptr);
  ASSERT_LT(header->sectionSize(0),
            header->fontMetrics().horizontalAdvance(QStringLiteral("PAYMENT STATUS OF THE ORDER")));

  const QString cut = header->shownTitle(0);
  ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_TRUE(QStringLiteral("PAYMENT STATUS OF THE ORDER").startsWith(cut.chopped(1)));
  EXPECT_GT(cut.size(), 1);
  EXPECT_EQ(header->titleToolTip(0), QStringLiteral("PAYMENT STATUS OF THE ORDER"));
  const QPoint inFirst(header->sectionViewportPosition(0) + 4, header->height() / 2);
  QHelpEvent help(QEvent::ToolTip, inFirst, header->viewport()->mapToGlobal(inFirst));
  QCoreApplication::sendEvent(header->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("PAYMENT STATUS OF THE ORDER"));
  QToolTip::hideText();

  // A title with room is drawn whole and has no tooltip.
  EXPECT_EQ(header->shownTitle(1), header->model()->headerData(1, Qt::Horizontal).toString());
  EXPECT_TRUE(header->shownTitle(1).startsWith(QStringLiteral("NAME")));
  EXPECT_EQ(header->titleToolTip(1), QString());

  // Widening the cut column shows its whole title again.
  header->resizeSection(0, 600);
  EXPECT_EQ(header->shownTitle(0), QStringLiteral("PAYMENT STATUS OF THE ORDER"));
  EXPECT_EQ(header->titleToolTip(0), QString());
}

// The first and last pixel columns inside the box that differ clearly from its background
// (the colour just inside its top-left corner); {-1, -1} when nothing is drawn there.
std::pair<int, int> inkSpan(const QImage &picture, const QRect &box) {
  const QRect inside = box.adjusted(2, 2, -2, -2);
  const int background = picture.pixelColor(inside.topLeft()).lightness();
  int first = -1;
  int last = -1;
  for (int x = inside.left(); x <= inside.right(); ++x)
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      if (std::abs(picture.pixelColor(x, y).lightness() - background) > 60) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// Neighbouring cells keep a gap ("2Family wedding", "৳11,500.00● Partial" ran together) and a
// number ends where its column title ends.
TEST_F(DataTableView, CellsKeepAGapAndNumbersEndUnderTheirTitles) {
  make(1);
  AdminColumn qty = valueColumn("qty");
  qty.numeric = true;
  AdminColumn amount = valueColumn("amount", false);
  amount.numeric = true;
  AdminColumn status = valueColumn("status", false);
  status.cell = [](const Json &) {
    auto *label = new QLabel(QStringLiteral("● Partial"));
    label->setObjectName(QStringLiteral("status-cell"));
    return label;
  };
  auto f = table->fields();
  f.columns = {qty, valueColumn("name", false), amount, status};
  f.rows = Json::parse(R"([{"id": 1, "qty": "120", "name": "Family wedding",
                            "amount": "৳11,500.00", "status": "partial"}])");
  table->setFields(f);
  QTableView *view = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    view = table->tableView();
    auto *cell = view ? view->findChild<QLabel *>(QStringLiteral("status-cell")) : nullptr;
    return cell && cell->isVisible() && view->viewport()->width() > 0;
  }));
  QCoreApplication::processEvents();
  const QImage rows = view->viewport()->grab().toImage();
  const auto cell = [&](int column) {
    return inkSpan(rows, view->visualRect(table->model()->index(0, column)));
  };
  const auto [qtyFirst, qtyLast] = cell(0);
  const auto [nameFirst, nameLast] = cell(1);
  const auto [amountFirst, amountLast] = cell(2);
  const auto [statusFirst, statusLast] = cell(3);
  ASSERT_GE(qtyLast, 0);
  ASSERT_GE(nameFirst, 0);
  ASSERT_GE(amountLast, 0);
  ASSERT_GE(statusFirst, 0);
  EXPECT_GE(nameFirst - qtyLast, 12) << "the number and the text beside it touch";
  EXPECT_GE(statusFirst - amountLast, 12) << "the amount and the badge beside it touch";

  auto *header = view->horizontalHeader();
  const QImage titles = header->grab().toImage();
  const auto title = [&](int section) {
    return inkSpan(titles, QRect(header->sectionViewportPosition(section), 0,
                                 header->sectionSize(section), header->height()));
  };
  // Right-aligned numbers end within a pixel or two of their title's last letter.
  EXPECT_LE(std::abs(title(0).second - qtyLast), 2) << title(0).second << " vs " << qtyLast;
  EXPECT_LE(std::abs(title(2).second - amountLast), 2) << title(2).second << " vs " << amountLast;
  // A text title starts where its text does.
  EXPECT_LE(std::abs(title(1).first - nameFirst), 2) << title(1).first << " vs " << nameFirst;
}

TEST_F(DataTableView, NarrowWindowsShowCardsWithTickBoxes) {
  make(3, 500, true);
  EXPECT_FALSE(table->tableLayout());
  ASSERT_NE(table->cardList(), nullptr);
  EXPECT_EQ(table->tableView(), nullptr);
  ASSERT_EQ(table->cardBoxes().size(), 3);
  EXPECT_NE(table->findChild<QWidget *>(QStringLiteral("row-2")), nullptr);
  table->cardBoxes()[1]->click();
  EXPECT_EQ(reported, (QSet<RowId>{QStringLiteral("2")}));
}

TEST_F(DataTableView, FilterPicksAreReportedAndGoBackToPageOne) {
  QStringList picks;
  for (const int width : {1280, 500}) {
    make(40, width);
    auto fields = table->fields();
    fields.filters = {{.key = QStringLiteral("status"),
                       .label = QStringLiteral("All statuses"),
                       .value = QStringLiteral("paid"),
                       .onChanged = [&picks](const QString &v) { picks.append(v); },
                       .options = {{QStringLiteral("All"), QStringLiteral("all")},
                                   {QStringLiteral("Paid"), QStringLiteral("paid")}}},
                      {.key = QStringLiteral("kind"),
                       .value = QStringLiteral("all"),
                       .onChanged = [&picks](const QString &v) { picks.append(v); }}};
    table->setFields(fields);
    table->goToPage(3);
    if (width == 1280) {
      ASSERT_NE(table->filterBox(QStringLiteral("status")), nullptr);
      EXPECT_EQ(table->filterBox(QStringLiteral("status"))->currentText(), QStringLiteral("Paid"));
      EXPECT_EQ(table->filtersButton(), nullptr);
      table->pickFilter(QStringLiteral("status"), QStringLiteral("all"));
      EXPECT_EQ(picks, QStringList{QStringLiteral("all")});
    } else {
      ASSERT_NE(table->filtersButton(), nullptr);
      EXPECT_EQ(table->filtersButton()->text(), QStringLiteral("1")); // only "paid" counts
      table->resetFilters();
      EXPECT_EQ(picks.mid(1), (QStringList{QStringLiteral("all"), QStringLiteral("all")}));
    }
    EXPECT_EQ(table->logic().page(), 1);
  }
}

} // namespace
} // namespace kordal
