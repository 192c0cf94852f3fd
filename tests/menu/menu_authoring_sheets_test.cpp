// The suggested-sets generator and the CSV import sheet of the authoring page against the fake
// tenant API: the drafts they build, what they send, and how they stay or close.
#include "features/menu/menu_authoring_sheets.h"

#include "features/menu/model/menu_csv.h"
#include "menu_authoring_fixture.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_overlay.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace kordal {
namespace {

// Index of the option whose English label is english. -1 when none matches.
int optionIndex(const QList<PresetTypeOption> &options, const char *english) {
  for (int i = 0; i < options.size(); ++i)
    if (options[i].english == authoringText(english)) return i;
  return -1;
}

// Selected flags in draft order, to compare ticks by position.
QList<bool> ticks(const QList<MenuDraft> &drafts) {
  QList<bool> out;
  for (const MenuDraft &draft : drafts) out << draft.selected;
  return out;
}

// A create that fails with something other than an API failure.
QCoro::Task<BulkResult> brokenCreate(QList<MenuDraft> &, std::function<void()>) {
  // The co_return makes this a coroutine. The test of it expects the create to end in this
  // runtime_error, shown as "disk full".
  throw std::runtime_error("disk full");
  co_return BulkResult{};
}

class MenuSheetsTest : public MenuAuthoringTest {
protected:
  // Opens the generator, picks the Cloud Kitchen preset, then sets the name language, which
  // relabels the drafts.
  GeneratorSheet *cloudKitchenItems(MenuAuthoringScreen *page, const char *language) {
    GeneratorSheet *sheet = page->openGenerator(true);
    sheet->chooseOption(optionIndex(itemTypeOptions(), "Cloud Kitchen"));
    sheet->languagePicker()->choose(authoringText(language));
    return sheet;
  }
  // Counts both a deleted sheet (null QPointer) and one still alive but closed.
  static bool closed(const QPointer<AuthoringSheet> &sheet) {
    return waitUntil([&] { return !sheet || sheet->isClosed(); });
  }
};

TEST_F(MenuSheetsTest, CloudKitchenInBengaliCreatesItsCategoriesFirstAndCloses) {
  MenuAuthoringScreen *page = openPage();
  GeneratorSheet *sheet = cloudKitchenItems(page, "bn");
  const QList<MenuDraft> &drafts = sheet->drafts();
  // The preset gives 15 dishes.
  ASSERT_EQ(drafts.size(), 15);
  EXPECT_EQ(drafts[0].name, authoringText("কাচ্চি বিরিয়ানি (১ জন)"));
  EXPECT_EQ(drafts[0].price, authoringText("350"));
  EXPECT_EQ(drafts[0].category, authoringText("বিরিয়ানি ও রাইস"));
  // All 15 start ticked, so the create button reads "Create 15" and select-all offers "Clear all".
  EXPECT_EQ(sheet->frame()->createButton()->text(), authoringText("Create 15"));
  EXPECT_EQ(sheet->frame()->selectAllButton()->text(), authoringText("Clear all"));
  // Categories in first-appearance order. Eight distinct ones among the 15 dishes.
  QStringList categories;
  for (const MenuDraft &draft : drafts)
    if (!categories.contains(draft.category)) categories << draft.category;
  ASSERT_EQ(categories.size(), 8);

  // Requests are cleared so the counts below cover only the create.
  server.clearRequests();
  QPointer<AuthoringSheet> watch(sheet);
  sheet->frame()->createButton()->click();
  ASSERT_TRUE(closed(watch));
  const std::vector<std::string> posts = postPaths();
  // 8 category posts plus 15 dish posts = 23.
  ASSERT_EQ(posts.size(), 23u);
  const auto categoryPosts = server.requestsTo("POST", "/api/tenant/categories");
  ASSERT_EQ(categoryPosts.size(), 8u);
  // The 8 category posts come first, in the order the categories first appear among the drafts.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(posts[i], "/api/tenant/categories");
    EXPECT_EQ(QString::fromStdString(categoryPosts[i].json()["name"].get<std::string>()),
              categories[i]);
  }
  ASSERT_TRUE(waitForMessage(authoringText("15 created")));
  // The page's item heading ends with the new item count.
  EXPECT_EQ(page->itemSummary()->heading().endsWith(authoringText(" · ") +
                                                    QString::number(page->items().size())),
            true);
}

TEST_F(MenuSheetsTest, RelabelKeepsTicksByPosition) {
  MenuAuthoringScreen *page = openPage();
  GeneratorSheet *sheet = cloudKitchenItems(page, "en");
  const QString englishThird = sheet->drafts()[2].name;
  // Row 2 is unticked before the language switch.
  sheet->review()->toggleRow(2);
  sheet->languagePicker()->choose(authoringText("bn"));
  EXPECT_EQ(sheet->nameLanguage(), authoringText("bn"));
  // The switch relabels the names.
  EXPECT_NE(sheet->drafts()[2].name, englishThird);
  QList<bool> expected(15, true);
  expected[2] = false;
  // Ticks stay by position, so row 2 is still the only unticked one.
  EXPECT_EQ(ticks(sheet->drafts()), expected);
  // 14 ticked gives "Create 14". Not all are ticked, so select-all offers "Select all".
  EXPECT_EQ(sheet->frame()->createButton()->text(), authoringText("Create 14"));
  EXPECT_EQ(sheet->frame()->selectAllButton()->text(), authoringText("Select all"));
}

TEST_F(MenuSheetsTest, OneFailedDishKeepsTheSheetWithOnlyThatDishTicked) {
  MenuAuthoringScreen *page = openPage();
  GeneratorSheet *sheet = cloudKitchenItems(page, "en");
  // Only the first dish post fails, with 422.
  server.addFault("POST", "/api/tenant/menu-items",
                  fake::Fault::answer(422, R"({"message":"The price is invalid."})", 1));
  sheet->frame()->createButton()->click();
  // The summary names 14 created, 1 failed and the server's message.
  ASSERT_TRUE(waitForMessage(authoringText("14 created  ·  1 failed  ·  The price is invalid.")));
  // A failure keeps the sheet open with the same summary in its banner.
  ASSERT_FALSE(sheet->isClosed());
  EXPECT_EQ(sheet->resultBannerText(),
            authoringText("14 created  ·  1 failed  ·  The price is invalid."));
  QList<bool> expected(15, false);
  expected[0] = true; // the first dish met the scripted failure
  EXPECT_EQ(ticks(sheet->drafts()), expected);
  // The failed dish is the only one still ticked, and it is marked with error status.
  EXPECT_EQ(sheet->drafts()[0].status, DraftStatus::error);
  EXPECT_EQ(sheet->frame()->createButton()->text(), authoringText("Create 1"));

  server.clearRequests();
  QPointer<AuthoringSheet> watch(sheet);
  sheet->frame()->createButton()->click();
  ASSERT_TRUE(closed(watch));
  // The retry posts only the one dish and no categories.
  EXPECT_EQ(postPaths(), std::vector<std::string>{"/api/tenant/menu-items"});
}

TEST_F(MenuSheetsTest, WhileBusyNothingOfTheSheetAnswers) {
  MenuAuthoringScreen *page = openPage();
  // Builds drafts from the first preset with no name language chosen.
  GeneratorSheet *sheet = page->openGenerator(false);
  sheet->chooseOption(0);
  const QList<bool> before = ticks(sheet->drafts());
  // Every category post is delayed 150 ms, keeping the sheet busy.
  server.addFault("POST", "/api/tenant/categories", fake::Fault::delay(150));
  sheet->frame()->createButton()->click();
  ASSERT_TRUE(sheet->busy());
  // None of these inputs may close, go back, relabel or untick while busy.
  sheet->frame()->closeButton()->click();
  sheet->frame()->backButton()->click();
  sheet->languagePicker()->choose(authoringText("bn"));
  sheet->review()->toggleRow(0);
  Q_EMIT Overlay::topmostOf(window.get())->dismissRequested(); // a tap outside
  EXPECT_FALSE(sheet->isClosed());
  // The preset choice, the language and the ticks are all unchanged.
  EXPECT_TRUE(sheet->chosen().has_value());
  EXPECT_EQ(sheet->nameLanguage(), authoringText("en"));
  // Every control of the sheet is disabled while the create runs.
  EXPECT_FALSE(sheet->frame()->closeButton()->isEnabled());
  EXPECT_FALSE(sheet->frame()->backButton()->isEnabled());
  EXPECT_FALSE(sheet->frame()->createButton()->isEnabled());
  EXPECT_FALSE(sheet->frame()->selectAllButton()->isEnabled());
  EXPECT_FALSE(sheet->review()->reviewEnabled());
  EXPECT_EQ(ticks(sheet->drafts()), before);
  QPointer<AuthoringSheet> watch(sheet);
  // The sheet still closes once the delayed create finishes.
  ASSERT_TRUE(closed(watch));
}

TEST_F(MenuSheetsTest, ImportStatusLineFollowsThePastedText) {
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(true);
  struct Case {
    const char *text;
    const char *status; // "" for none
    bool noRowsBanner;
  };
  // Blank text gives no status. Lines with an empty first column are ignored and listed by number.
  // When every line is ignored, the no-rows banner shows.
  const Case cases[] = {
      {"   ", "", false},
      {"দাম,নাম,ক্যাটাগরি\n250,Burger,Fast Food\n120,Fries,Fast Food\n",
       "Header row detected · 2 rows ready", false},
      {"Burger,250\n,100\nPizza,500\nFries,80\n,20\n",
       "No header row — columns read in order · 3 rows ready · ignored lines 2, 5", false},
      {"Burger,250\n,100\n",
       "No header row — columns read in order · 1 rows ready · ignored line 2", false},
      {",100\n,200\n", "No header row — columns read in order · 0 rows ready · ignored lines 1, 2",
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    sheet->box()->setPlainText(authoringText(c.text));
    EXPECT_EQ(sheet->statusText(), authoringText(c.status));
    EXPECT_EQ(sheet->showsNoRowsBanner(), c.noRowsBanner);
    // The create button is enabled exactly when at least one draft exists.
    EXPECT_EQ(sheet->frame()->createButton()->isEnabled(), !sheet->drafts().isEmpty());
  }
}

TEST_F(MenuSheetsTest, ImportStatusInBengali) {
  // The locale is switched before opening, so the sheet's texts are Bengali.
  await(state->toggleLocale());
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(false);
  sheet->box()->setPlainText(authoringText("Burger\n,x\nPizza\nFries\n,y\n"));
  EXPECT_TRUE(sheet->statusText().endsWith(authoringText("2, 5 নম্বর লাইন বাদ দেওয়া হয়েছে")))
      << sheet->statusText().toStdString();
}

class MenuCsvFileTest : public MenuSheetsTest {
protected:
  void SetUp() override {
    MenuSheetsTest::SetUp();
    // The picker is replaced for the test. It records the requested filter and answers the picked
    // path. TearDown restores the previous picker.
    previous = setFilePickerForTests([this](const FilePickRequest &request) {
      filter = request.filter;
      return std::optional<QString>(picked);
    });
  }
  void TearDown() override {
    setFilePickerForTests(previous);
    MenuSheetsTest::TearDown();
  }
  // Writes bytes to a file in the temp dir and makes it the picker's answer. A failed ASSERT here
  // returns from this helper only.
  void willPick(const char *name, const QByteArray &bytes) {
    picked = dir.filePath(authoringText(name));
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QTemporaryDir dir;
  QString picked;
  QString filter;
  FilePicker previous;
};

TEST_F(MenuCsvFileTest, AChosenFileIsDecodedByItsMarkAndItsRowsShownNotItsText) {
  // UTF-16 LE, as Excel's "Unicode text" writes it, with a price heading it did not know.
  const QString text = authoringText("Item name,Price (Tk)\r\nCaf\uFFFD Latte,90\r\nCake,NaN\r\n"
                                     "Bun,\r\nপিঠা,৳১২০\r\n");
  // The two-byte UTF-16 LE mark, then the text's code units. Each QChar is two bytes, hence size()
  // * 2.
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  willPick("MENU.CSV", bytes);
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(true);
  window->findChild<QPushButton *>(authoringText("csv-choose-file"))->click();
  // Reading is done once a parse has run and the sheet reports no read in progress.
  ASSERT_TRUE(waitUntil([&] { return sheet->parseCount() > 0 && !sheet->reading(); }));
  // The picker offers .csv and .txt in both letter cases.
  EXPECT_EQ(filter, authoringText("*.csv *.CSV *.txt *.TXT"));
  EXPECT_EQ(sheet->fileName(), authoringText("MENU.CSV"));
  // The file's text is not copied into the box. Only its rows are shown.
  EXPECT_TRUE(sheet->box()->toPlainText().isEmpty());
  QStringList names;
  for (const MenuDraft &d : sheet->drafts()) names << d.name;
  EXPECT_EQ(names, (QStringList{authoringText("Caf\uFFFD Latte"), authoringText("Cake"),
                                authoringText("Bun"), authoringText("পিঠা")}));
  // Cake's NaN and Bun's empty price leave those rows unticked, each with a note. The fourth row's
  // price is read as 120.
  EXPECT_EQ(ticks(sheet->drafts()), (QList<bool>{true, false, false, true}));
  EXPECT_EQ(sheet->drafts()[1].note,
            authoringText("The price is not an amount of 0 or more — left unticked"));
  EXPECT_EQ(sheet->drafts()[2].note, authoringText("No price — left unticked"));
  EXPECT_EQ(sheet->drafts()[3].price, authoringText("120"));
  // The status names the file and counts the 2 rows without a usable price.
  EXPECT_EQ(sheet->statusText(),
            authoringText("From MENU.CSV · Header row detected · 4 rows ready · 2 rows without a "
                          "usable price, left unticked"));
  EXPECT_EQ(sheet->frame()->createButton()->isEnabled(), true);

  // Typing into the box makes it the source again.
  sheet->box()->setPlainText(authoringText("Tea,20\n"));
  // Typing clears the file name, and the typed text's one row replaces the file's rows.
  EXPECT_FALSE(sheet->fileName());
  ASSERT_EQ(sheet->drafts().size(), 1);
}

TEST_F(MenuCsvFileTest, AFileOverTheLimitIsRefusedUnread) {
  // 10 MiB is over the 5 MB limit.
  willPick("big.csv", QByteArray(10 * 1024 * 1024, 'a'));
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(true);
  window->findChild<QPushButton *>(authoringText("csv-choose-file"))->click();
  ASSERT_TRUE(waitForMessage(authoringText("This file is larger than 5 MB, so it was not read. "
                                           "Split it into smaller files and import them one by "
                                           "one.")));
  // The file is refused before any reading: no file name and no drafts.
  EXPECT_FALSE(sheet->reading());
  EXPECT_FALSE(sheet->fileName());
  EXPECT_TRUE(sheet->drafts().isEmpty());
}

TEST_F(MenuSheetsTest, TypingIsParsedOncePerPause) {
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(true);
  const int before = sheet->parseCount();
  // keyClicks types synchronously. The parse waits for a pause in typing.
  QTest::keyClicks(sheet->box(), authoringText("Burger,250"));
  EXPECT_EQ(sheet->parseCount(), before);
  ASSERT_TRUE(waitUntil([&] { return sheet->drafts().size() == 1; }));
  // The whole typed text is parsed once.
  EXPECT_EQ(sheet->parseCount(), before + 1);
}

TEST_F(MenuSheetsTest, CleanImportCreatesTheRowsAndCloses) {
  // Empty categories and items, so every category in the sample must be created.
  server.withStore([](Json &store) {
    store["categories"] = Json::array();
    store["menuItems"] = Json::array();
  });
  MenuAuthoringScreen *page = openPage();
  CsvImportSheet *sheet = page->openCsvImport(false);
  window->findChild<QPushButton *>(authoringText("csv-fill-sample"))->click();
  // The sample fills the box with three rows.
  ASSERT_EQ(sheet->drafts().size(), 3);
  server.clearRequests();
  QPointer<AuthoringSheet> watch(sheet);
  sheet->frame()->createButton()->click();
  ASSERT_TRUE(closed(watch));
  // Each of the sample's three categories is posted.
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/categories").size(), 3u);
  EXPECT_TRUE(waitForMessage(authoringText("3 created")));
  // The page's category heading counts the three new categories.
  EXPECT_EQ(page->categorySummary()->heading(), authoringText("Current categories · 3"));
}

TEST_F(MenuSheetsTest, OtherFailureOfTheCreateIsShownAndTheSheetStays) {
  openPage();
  bool afterWrite = false;
  // Built directly so the failing create can be injected. The after-write callback records whether
  // it ran.
  auto *sheet = new CsvImportSheet(*state, authoringText("Import items from CSV"),
                                   &menuItemCsvTemplate, &parseItemCsvDrafts, &brokenCreate,
                                   [&afterWrite](BulkResult) -> QCoro::Task<> {
                                     afterWrite = true;
                                     return QCoro::Task<>();
                                   });
  // The task is kept while the sheet lives. requestClose at the end closes the sheet.
  QCoro::Task<> shown = showAuthoringSheet(window.get(), sheet);
  sheet->box()->setPlainText(authoringText("Burger,250\n"));
  sheet->frame()->createButton()->click();
  // A failure that is not an API failure is shown with the exception's text.
  ASSERT_TRUE(waitForMessage(authoringText("Something went wrong · disk full")));
  // The sheet stays open and usable, and the after-write step is skipped.
  EXPECT_FALSE(sheet->busy());
  EXPECT_FALSE(sheet->isClosed());
  EXPECT_TRUE(sheet->frame()->createButton()->isEnabled());
  EXPECT_FALSE(afterWrite);
  sheet->requestClose();
}

} // namespace
} // namespace kordal
