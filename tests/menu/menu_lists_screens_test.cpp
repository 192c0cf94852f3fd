// The categories and add-ons screens in a shown window over a signed-in state and the fake
// tenant API: forms and their request bodies, the save that waits for an upload, the delete
// flows, rights, filters and exports.
#include "features/menu/menu_addons_screen.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_categories_screen.h"
#include "features/menu/menu_image_field.h"

#include "core/async.h"
#include "state/state_test_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

// Builds a QString from UTF-8 text; used for the object names that widgets are found by and for
// every expected screen or file text.
QString screenText(const char *text) { return QString::fromUtf8(text); }

// Each export location is removed both as a folder tree and as a plain file, because
// FailingExportShowsItsTextAndClearsTheFlag puts an empty file where each folder should be.
// Running it in both SetUp and TearDown means every test starts with neither a folder nor a file
// there.
void clearExportFolders() {
  for (const auto location :
       {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
    const QString path = QStandardPaths::writableLocation(location);
    QDir(path).removeRecursively();
    QFile::remove(path);
  }
}

class MenuListsScreenTest : public StateTest {
protected:
  // The order matters: the base state comes first, then the export folders are cleared and the
  // admin signs in before any screen exists, so each opened screen loads as the admin.
  void SetUp() override {
    StateTest::SetUp();
    clearExportFolders();
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    // Every message text shown in the window's area is appended to messages. With the area as the
    // context object, the connection ends when the window is destroyed.
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The picker is reset to its default so a replaced one from
    // SaveDuringAnUploadSendsTheUploadOutcome does not reach the next test. The window is
    // destroyed before the state it was built over is torn down.
    setFilePickerForTests({});
    window.reset();
    clearExportFolders();
    StateTest::TearDown();
  }

  // The screen is parented to window, so window owns it and TearDown deletes it. EXPECT rather
  // than ASSERT means a load that never ends is reported but the screen is still returned.
  template <typename Screen> Screen *open() {
    auto *screen = new Screen(*state, window.get());
    screen->resize(window->size());
    window->show();
    screen->show();
    EXPECT_TRUE(waitUntil([screen] { return !screen->loading(); }));
    return screen;
  }

  // The shown widget of that key. A replaced one (a rebuilt row's button, a closed sheet) waits
  // for its deletion with the row it was built for: deletions due are done first.
  template <typename T = QWidget> T *find(const QString &key) const {
    // Flushes pending deleteLater calls so widgets that were already replaced are gone before the
    // search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<T *> found = window->findChildren<T *>(key);
    // A visible match wins. With none visible, the first hidden one is returned, and nullptr if
    // there is no match, which is how tests check that a key is absent.
    for (T *widget : found)
      if (widget->isVisible()) return widget;
    return found.isEmpty() ? nullptr : found.first();
  }
  QPushButton *button(const char *key) const { return find<QPushButton>(screenText(key)); }
  QToolButton *action(const QString &key) const { return find<QToolButton>(key); }

  // Every bar shown or waiting, oldest first.
  QStringList bars() const {
    // Copies the shown texts, then appends any queued in the area if one exists, so a message
    // waiting behind another still counts.
    QStringList all = messages;
    if (MessageArea *area = MessageArea::find(window.get())) all << area->queuedTexts();
    return all;
  }
  // With prefix set, the text only has to start a bar. The exports use this for "Saved to ", whose
  // path varies.
  bool waitForBar(const QString &text, bool prefix = false) {
    return waitUntil([&] {
      for (const QString &shown : bars())
        if (prefix ? shown.startsWith(text) : shown == text) return true;
      return false;
    });
  }

  FormSheet *sheet() const {
    // A dismissed sheet can still exist until its deferred deletion, so deletions are flushed and
    // only a sheet that reports isOpen is returned. nullptr means no sheet is open, which tests
    // wait for after a save or dismiss.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (FormSheet *s : window->findChildren<FormSheet *>())
      if (s->isOpen()) return s;
    return nullptr;
  }
  void typeInto(const char *key, const QString &text) {
    QWidget *field = find(screenText(key));
    // A missing field fails the test and returns early. A field that is neither a QLineEdit nor a
    // QPlainTextEdit is found but left untouched.
    ASSERT_TRUE(field) << key;
    if (auto *line = qobject_cast<QLineEdit *>(field))
      line->setText(text);
    else if (auto *box = qobject_cast<QPlainTextEdit *>(field))
      box->setPlainText(text);
  }
  void save() {
    QPushButton *saveButton = button("form-sheet-save");
    ASSERT_TRUE(saveButton);
    saveButton->click();
  }

  // Matches the method exactly and the path by prefix: rfind(prefix, 0) == 0 is a starts-with
  // test. So "/api/tenant/categories/" catches a PUT to any id, while ".../categories/4" catches
  // only that id.
  std::vector<fake::RecordedRequest> writes(const std::string &method,
                                            const std::string &prefix) const {
    std::vector<fake::RecordedRequest> found;
    for (const auto &request : server.requests())
      if (request.method == method && request.path.rfind(prefix, 0) == 0) found.push_back(request);
    return found;
  }

  // Gives the cashier exactly these permissions and signs them in.
  void signInCashierWith(const Json &permissions) {
    // Every fake user with the cashier's email has its permission list replaced, not extended. The
    // sign-in comes after the edit so the new session reads the changed store.
    server.withStore([&](Json &store) {
      for (Json &user : store["users"])
        if (user["email"] == fake::kCashierEmail) user["permissions"] = permissions;
    });
    signIn(fake::kCashierEmail);
  }

  // Parent of every opened screen and of the message area, shown at 1280x860.
  std::unique_ptr<QWidget> window;
  QStringList messages;
};

// ---- categories

TEST_F(MenuListsScreenTest, CategoriesListCountsItemsAndAFailedItemsReadLeavesZero) {
  // The fake tenant starts with five categories with ids 1 to 5.
  CategoriesScreen *screen = open<CategoriesScreen>();
  ASSERT_EQ(screen->categories().size(), 5u);
  const auto *header = qobject_cast<PageHeader *>(screen->frame()->header());
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->findChild<QLabel *>() != nullptr);
  // Maps category id to its expected item count. For example, category 4 has 3 items, and the
  // export test shows the same 3 for "Drinks".
  const QHash<qint64, int> expected{{1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 1}};
  // Column 3 is the "Menu Items" column, which counts each category's items.
  const AdminColumn &count = screen->table()->fields().columns[3];
  for (const Json &row : screen->categories())
    EXPECT_EQ(count.text(row), QString::number(expected.value(jsonInt(row["id"]))));

  // Only the items read fails. The categories read still succeeds, so the screen shows no error
  // and every count falls back to 0.
  server.addFault("GET", "/api/tenant/menu-items", fake::Fault::answer(500));
  // loads() rising above the value read before runLoad is how every test here knows a reload has
  // finished.
  const int loads = screen->loads();
  screen->frame()->runLoad();
  ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads; }));
  EXPECT_FALSE(screen->error());
  ASSERT_EQ(screen->categories().size(), 5u);
  EXPECT_TRUE(screen->items().empty());
  // The reload gave the table new columns: read the count column again.
  const AdminColumn &recount = screen->table()->fields().columns[3];
  for (const Json &row : screen->categories()) EXPECT_EQ(recount.text(row), screenText("0"));
}

TEST_F(MenuListsScreenTest, FailedCategoriesReadShowsThePanelAboveTheOldRows) {
  CategoriesScreen *screen = open<CategoriesScreen>();
  // The failing read carries a server message, which becomes the screen's error text.
  server.addFault("GET", "/api/tenant/categories",
                  fake::Fault::answer(500, R"({"message":"Categories are resting."})"));
  const int loads = screen->loads();
  screen->frame()->runLoad();
  ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads; }));
  ASSERT_TRUE(screen->frame()->errorPanel());
  EXPECT_EQ(screen->error(), screenText("Categories are resting."));
  // The rows from the first load stay under the error panel instead of being cleared.
  EXPECT_EQ(screen->categories().size(), 5u);
}

TEST_F(MenuListsScreenTest, NewCategoryBodyAndItsChecks) {
  CategoriesScreen *screen = open<CategoriesScreen>();
  button("categories-add")->click();
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));

  // A blank name is refused before any request.
  typeInto("cat-name", screenText("   "));
  // The name holds only spaces, so it counts as blank: a bar is shown and no POST is sent.
  save();
  ASSERT_TRUE(waitForBar(screenText("Category name is required")));
  EXPECT_TRUE(writes("POST", "/api/tenant/categories").empty());

  typeInto("cat-name", screenText("Hot & Cold Drinks"));
  // The slug placeholder comes from the name. "Hot & Cold Drinks" becomes "hot-cold-drinks":
  // lower-cased, with the ampersand and spaces collapsing into one hyphen.
  EXPECT_EQ(find<QLineEdit>(screenText("cat-slug"))->placeholderText(),
            screenText("hot-cold-drinks"));
  // Sort text that is not a number is sent as 0, as the body below shows.
  typeInto("cat-sort", screenText("abc"));
  find<QCheckBox>(screenText("cat-is-active"))->setChecked(false);
  const int loads = screen->loads();
  save();
  ASSERT_TRUE(waitForBar(screenText("Category created · Hot & Cold Drinks")));
  const auto posts = writes("POST", "/api/tenant/categories");
  ASSERT_EQ(posts.size(), 1u);
  // The slug field was left empty, so the placeholder slug is sent. The empty description and the
  // missing image go as explicit nulls. Comparing dumps checks the whole body, nulls included.
  EXPECT_EQ(posts[0].json().dump(),
            Json::parse(R"({"name":"Hot & Cold Drinks","slug":"hot-cold-drinks",)"
                        R"("description":null,"isActive":false,"sortOrder":0,"imageId":null,)"
                        R"("image":null})")
                .dump());
  // A successful create both closes the sheet and reloads, which brings the list to six.
  ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads && sheet() == nullptr; }));
  EXPECT_EQ(screen->categories().size(), 6u);
}

TEST_F(MenuListsScreenTest, EditedCategoryKeepsTheTypedSlugTrimmedAndAFailedSaveStaysOpen) {
  CategoriesScreen *screen = open<CategoriesScreen>();
  action(screenText("category-edit-3"))->click();
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
  EXPECT_EQ(find<QLineEdit>(screenText("cat-name"))->text(), screenText("Snacks"));
  typeInto("cat-slug", screenText(" my-slug "));
  typeInto("cat-description", screenText("  Fried things "));

  // The final argument limits the fault to one answer: the first PUT fails and the retry below
  // succeeds, so two PUTs are recorded.
  server.addFault("PUT", "/api/tenant/categories/3",
                  fake::Fault::answer(500, R"({"message":"Try later."})", 1));
  save();
  ASSERT_TRUE(waitForBar(screenText("Something went wrong · Try later.")));
  ASSERT_TRUE(sheet());
  // After the failed save, the sheet keeps the text exactly as typed, padding included. Trimming
  // only happens in the request body.
  EXPECT_EQ(find<QLineEdit>(screenText("cat-slug"))->text(), screenText(" my-slug "));
  EXPECT_EQ(find<QPlainTextEdit>(screenText("cat-description"))->toPlainText(),
            screenText("  Fried things "));

  save();
  ASSERT_TRUE(waitForBar(screenText("Category updated · Snacks")));
  const auto puts = writes("PUT", "/api/tenant/categories/3");
  ASSERT_EQ(puts.size(), 2u);
  // The second body trims the slug and the description, and keeps sortOrder 3 and isActive true
  // from the stored category.
  EXPECT_EQ(puts[1].json().dump(),
            Json::parse(R"({"name":"Snacks","slug":"my-slug","description":"Fried things",)"
                        R"("isActive":true,"sortOrder":3,"imageId":null,"image":null})")
                .dump());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  Q_UNUSED(screen);
}

TEST_F(MenuListsScreenTest, SaveDuringAnUploadSendsTheUploadOutcome) {
  // A file named tea.png holding non-image bytes is enough for the picker and the upload. The
  // directory and the file are removed when files goes out of scope.
  QTemporaryDir files;
  const QString path = files.filePath(screenText("tea.png"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a png");
  }
  setFilePickerForTests([path](const FilePickRequest &) { return std::optional<QString>(path); });
  server.withStore([](Json &store) {
    store["categories"][3]["imageId"] = 40;
    store["categories"][3]["image"] = "/storage/old.png";
  });
  // fails makes the fake media endpoint answer 500. imageId and image are what the category PUT
  // must carry once the held upload ends.
  struct Case {
    const char *what;
    bool fails;
    Json imageId;
    Json image;
  };
  const Case cases[] = {
      {"upload succeeds", false, 1, "/storage/media/1-tea.png"},
      {"upload fails", true, 40, "/storage/old.png"},
  };
  CategoriesScreen *screen = open<CategoriesScreen>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each round first puts the category's old image back and erases the fake's media, then
    // reloads, so the second round starts from the same data as the first.
    server.withStore([](Json &store) {
      store["categories"][3]["imageId"] = 40;
      store["categories"][3]["image"] = "/storage/old.png";
      store.erase("media");
    });
    const int loads = screen->loads();
    screen->frame()->runLoad();
    ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads; }));
    // Requests are cleared after the reload so the checks below see only this round's writes.
    server.clearRequests();
    server.withStore([&](Json &store) {
      // mediaHeld keeps the upload pending until it is released further down, so the save happens
      // while the upload is still running.
      store["mediaHeld"] = true;
      store["mediaFailStatus"] = c.fails ? 500 : 0;
    });
    // Key 4 is the category at store index 3, whose image was set to 40 above. The field shows
    // that image before anything is picked.
    action(screenText("category-edit-4"))->click();
    MenuImageField *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      field = sheet() ? sheet()->findChild<MenuImageField *>() : nullptr;
      return field && field->isVisible();
    }));
    EXPECT_EQ(field->value().imageId, 40);
    sheet()->findChild<QPushButton *>(screenText("menu-image-pick"))->click();
    ASSERT_TRUE(waitUntil([&] { return requestCount("POST", "/api/tenant/media") == 1; }));
    save();
    // After the save and some event processing, no PUT has gone out: the save waits for the
    // pending upload.
    settleEvents(10);
    EXPECT_TRUE(writes("PUT", "/api/tenant/categories/").empty());
    server.withStore([](Json &store) { store["mediaHeld"] = false; });
    // Releasing the hold lets the upload finish, and only then is the PUT sent. With a successful
    // upload it carries the new media id 1 and its path. With a failed one it keeps the old 40 and
    // "/storage/old.png".
    ASSERT_TRUE(waitUntil([&] { return !writes("PUT", "/api/tenant/categories/4").empty(); }));
    const Json body = writes("PUT", "/api/tenant/categories/4")[0].json();
    EXPECT_EQ(body["imageId"], c.imageId);
    EXPECT_EQ(body["image"], c.image);
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr && !screen->loading(); }));
  }
}

TEST_F(MenuListsScreenTest, CategoryDeleteFlows) {
  server.withStore([](Json &store) {
    // Category 6 has no items and 12 is a named destination. Category 7's name is "Uncategorized"
    // padded with spaces.
    store["categories"].push_back({{"id", 6}, {"name", "Empty shelf"}, {"sortOrder", 6}});
    store["categories"].push_back({{"id", 7}, {"name", " Uncategorized "}, {"sortOrder", 7}});
    store["categories"].push_back({{"id", 12}, {"name", "Sweets"}, {"sortOrder", 8}});
  });
  CategoriesScreen *screen = open<CategoriesScreen>();

  // No items: the plain confirmation, a DELETE without a query, the name in the bar.
  action(screenText("category-delete-6"))->click();
  ASSERT_TRUE(waitUntil([&] { return button("confirm-dialog-confirm") != nullptr; }));
  EXPECT_EQ(find<QLabel>(screenText("confirm-dialog-message"))->text(),
            screenText("This will permanently delete the category."));
  button("confirm-dialog-confirm")->click();
  ASSERT_TRUE(waitForBar(screenText("Delete · Empty shelf")));
  // A category with no items is deleted with no query string, and the bar names it.
  ASSERT_EQ(writes("DELETE", "/api/tenant/categories/6").size(), 1u);
  EXPECT_TRUE(writes("DELETE", "/api/tenant/categories/6")[0].query.empty());
  // The list goes from 8 to 7 once the reload ends.
  ASSERT_TRUE(waitUntil([&] { return screen->categories().size() == 7u && !screen->loading(); }));

  struct Case {
    const char *what;
    qint64 id;
    const char *message;
    const char *destinations;
    const char *choose; // none keeps "auto"
    const char *query;
    const char *bar;
  };
  // The destination list starts with "auto" and then lists the other categories in order. Neither
  // the category being deleted nor 7 appears, and in the second case neither 5 nor 13. The
  // automatic choice sends no query and the bar names "Uncategorized". Choosing 12 sends moveTo=12
  // and the bar names "Sweets". The message and bar use "item" for 1 and "items" for 3.
  const Case cases[] = {
      {"one item, the automatic destination", 5,
       "This deletes \"Desserts\". Its 1 menu item is kept and moved to:", "auto,1,2,3,4,12",
       nullptr, "", "1 item moved to \"Uncategorized\""},
      {"three items into a chosen category", 4,
       "This deletes \"Drinks\". Its 3 menu items are kept and moved to:",
       // 13 is the "Uncategorized" the server made for the first case.
       "auto,1,2,3,12", "12", "moveTo=12", "3 items moved to \"Sweets\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    action(screenText("category-delete-") + QString::number(c.id))->click();
    QComboBox *box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      box = find<QComboBox>(screenText("category-delete-destination"));
      return box && box->isVisible();
    }));
    EXPECT_EQ(find<QLabel>(screenText("category-move-message"))->text(), screenText(c.message));
    QStringList values;
    for (int i = 0; i < box->count(); ++i) values << box->itemData(i).toString();
    EXPECT_EQ(values.join(u','), screenText(c.destinations));
    EXPECT_EQ(box->itemText(0), screenText("Uncategorized (created automatically)"));
    // findData gives the index of the entry whose data is the chosen id.
    if (c.choose) box->setCurrentIndex(box->findData(screenText(c.choose)));
    button("category-move-delete")->click();
    ASSERT_TRUE(waitForBar(screenText(c.bar)));
    const auto deletes = writes("DELETE", "/api/tenant/categories/" + std::to_string(c.id));
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].query, c.query);
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  }
}

TEST_F(MenuListsScreenTest, CancelledMoveDialogSendsNothingAndAFailedDeleteStillReloads) {
  CategoriesScreen *screen = open<CategoriesScreen>();
  action(screenText("category-delete-5"))->click();
  // Category 5 has items, so its delete opens the move dialog rather than the plain confirmation.
  ASSERT_TRUE(waitUntil([&] { return button("category-move-cancel") != nullptr; }));
  button("category-move-cancel")->click();
  settleEvents(10);
  // Cancelling sends no DELETE for any category.
  EXPECT_TRUE(writes("DELETE", "/api/tenant/categories/").empty());

  server.addFault("DELETE", "/api/tenant/categories/5",
                  fake::Fault::answer(500, R"({"message":"Locked."})"));
  const int loads = screen->loads();
  action(screenText("category-delete-5"))->click();
  ASSERT_TRUE(waitUntil([&] { return button("category-move-delete") != nullptr; }));
  button("category-move-delete")->click();
  ASSERT_TRUE(waitForBar(screenText("Something went wrong · Locked.")));
  // The failed DELETE still triggers a reload, and category 5 stays, leaving 5 rows.
  ASSERT_TRUE(waitUntil([&] { return screen->loads() > loads; }));
  EXPECT_EQ(screen->categories().size(), 5u);
}

TEST_F(MenuListsScreenTest, CategoriesExportBytesInDownloads) {
  // These edits exercise the export: a real slug, an inactive row, a name starting with "=", and
  // an image path.
  server.withStore([](Json &store) {
    store["categories"][0]["slug"] = "rice";
    store["categories"][1]["isActive"] = false;
    store["categories"][2]["name"] = "=cmd";
    store["categories"][2]["image"] = "/storage/snacks.png";
  });
  open<CategoriesScreen>();
  button("categories-export")->click();
  ASSERT_TRUE(waitForBar(screenText("Saved to "), true));
  QString path;
  for (const QString &bar : bars())
    if (bar.startsWith(screenText("Saved to "))) path = bar.mid(9);
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // The file goes to the Downloads location as categories_ followed by today's date in yyyy-MM-dd.
  EXPECT_EQ(path, downloads + screenText("/categories_") +
                      QDate::currentDate().toString(screenText("yyyy-MM-dd")) + screenText(".csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Expected bytes: a leading U+FEFF, CRLF line ends, title lines, then the header and one row per
  // category. Missing values become "-", status is true/false, and "=cmd" is written as "'=cmd".
  // Both sides are UTF-8 std::strings, so the U+FEFF is compared as its three UTF-8 bytes.
  EXPECT_EQ(
      file.readAll().toStdString(),
      QString(QString(QChar(0xFEFF)) + screenText("Categories\r\n\r\n\r\nCategories\r\n"
                                                  "Image,Name,Slug,Menu Items,Sort order,Status\r\n"
                                                  "-,Rice & Biryani,rice,2,1,true\r\n"
                                                  "-,Curries,-,2,2,false\r\n"
                                                  "/storage/snacks.png,'=cmd,-,2,3,true\r\n"
                                                  "-,Drinks,-,3,4,true\r\n"
                                                  "-,Desserts,-,1,5,true"))
          .toStdString());
}

TEST_F(MenuListsScreenTest, FailingExportShowsItsTextAndClearsTheFlag) {
  for (const auto location :
       {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
    const QString p = QStandardPaths::writableLocation(location);
    // The parent is created and an empty file is put where each export folder belongs, so no
    // export folder can be made there. clearExportFolders removes these files afterwards.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  CategoriesScreen *categories = open<CategoriesScreen>();
  button("categories-export")->click();
  ASSERT_TRUE(waitUntil([&] { return !bars().isEmpty(); }));
  // The failure leaves a non-empty bar that is not a "Saved to" one.
  EXPECT_FALSE(bars().last().startsWith(screenText("Saved to ")));
  EXPECT_FALSE(bars().last().isEmpty());
  // The exporting flag is cleared after the failure and the export button is enabled again.
  ASSERT_TRUE(waitUntil([&] { return !categories->exporting(); }));
  EXPECT_TRUE(button("categories-export")->isEnabled());
}

TEST_F(MenuListsScreenTest, SaveThatEndsAfterTheSheetWasDismissedStillReloads) {
  struct Case {
    bool categories;
    const char *add;
    const char *nameKey;
    const char *priceKey;
    const char *path;
  };
  // Each Case is taken by value from the braced list. Add-ons also need a price before they can
  // save.
  for (const Case c :
       {Case{true, "categories-add", "cat-name", nullptr, "/api/tenant/categories"},
        Case{false, "addons-add", "addon-name", "addon-price", "/api/tenant/addons"}}) {
    SCOPED_TRACE(c.path);
    // The POST is answered 400 ms late, which leaves time to dismiss the sheet while the save is
    // still in flight.
    server.addFault("POST", c.path, fake::Fault::delay(400));
    QWidget *screen = c.categories ? static_cast<QWidget *>(open<CategoriesScreen>())
                                   : static_cast<QWidget *>(open<AddonsScreen>());
    // loads() and the row list are declared on each screen type, so the pointer is cast back
    // according to the case.
    const auto loads = [&] {
      return c.categories ? static_cast<CategoriesScreen *>(screen)->loads()
                          : static_cast<AddonsScreen *>(screen)->loads();
    };
    button(c.add)->click();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    sheet()->findChild<QLineEdit *>(screenText(c.nameKey))->setText(screenText("Late one"));
    if (c.priceKey) sheet()->findChild<QLineEdit *>(screenText(c.priceKey))->setText("5");
    save();
    // The sheet is dismissed only once the POST is recorded, so the save has really started.
    ASSERT_TRUE(waitUntil([&] { return requestCount("POST", c.path) == 1; }));
    const int before = loads();
    sheet()->dismiss();
    // Even though the sheet is gone, the delayed answer still causes a reload, and the new row
    // comes last.
    ASSERT_TRUE(waitUntil([&] { return loads() > before; }));
    const auto names = c.categories ? static_cast<CategoriesScreen *>(screen)->categories()
                                    : static_cast<AddonsScreen *>(screen)->rows();
    EXPECT_EQ(names.back()["name"], "Late one");
    // Removes the delay before the next case, and the screen is deleted so its widgets do not
    // answer the next case's key searches.
    server.clearFaults();
    delete screen;
  }
}

TEST_F(MenuListsScreenTest, F5RunsTheLoadOfBothPages) {
  CategoriesScreen *categories = open<CategoriesScreen>();
  int before = categories->loads();
  // F5 is sent to the page's scroll area and starts a new load on either screen type.
  QTest::keyClick(categories->frame()->scrollArea(), Qt::Key_F5);
  EXPECT_TRUE(waitUntil([&] { return categories->loads() > before; }));
  delete categories;
  AddonsScreen *addons = open<AddonsScreen>();
  before = addons->loads();
  QTest::keyClick(addons->frame()->scrollArea(), Qt::Key_F5);
  EXPECT_TRUE(waitUntil([&] { return addons->loads() > before; }));
}

TEST_F(MenuListsScreenTest, QuickAddPushesTheAuthoringPageAndReloadsWhenItCloses) {
  // The navigator has its own root, outside window, because the authoring page is pushed through
  // it.
  auto *root = new QWidget;
  Navigator navigator(root);
  navigator.resize(1280, 860);
  navigator.show();
  auto *screen = new CategoriesScreen(*state);
  // push is a coroutine. fireAndForget starts it without awaiting, and the wait below checks that
  // the screen became the current page and finished loading.
  fireAndForget([](Navigator *n,
                   QWidget *page) -> QCoro::Task<> { co_await n->push(page); }(&navigator, screen),
                QStringLiteral("test push"));
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() == screen && !screen->loading(); }));
  const int before = screen->loads();
  auto *quick = screen->findChild<QPushButton *>(screenText("categories-quick-add"));
  ASSERT_TRUE(quick);
  // The quick-add button pushes a MenuAuthoringScreen over the categories page.
  quick->click();
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() != screen; }));
  EXPECT_TRUE(qobject_cast<MenuAuthoringScreen *>(navigator.currentPage()));
  // Popping the authoring page brings the categories page back and makes it reload. The second pop
  // removes the categories page.
  navigator.pop();
  EXPECT_TRUE(waitUntil([&] { return screen->loads() > before; }));
  navigator.pop();
}

// ---- add-ons

TEST_F(MenuListsScreenTest, AddonPriceChecksAndBody) {
  AddonsScreen *screen = open<AddonsScreen>();
  button("addons-add")->click();
  ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
  typeInto("addon-name", screenText("Extra cheese"));
  // An empty sort field is sent as 0 in the body below.
  typeInto("addon-sort", QString());
  // Each price is refused locally with the same bar: a negative, non-numeric text, nan, inf, 1e999
  // (too large for a double) and an empty field. messages is cleared each round so a bar left from
  // the previous round cannot satisfy the wait.
  for (const char *price : {"-5", "abc", "nan", "inf", "1e999", ""}) {
    SCOPED_TRACE(price);
    messages.clear();
    typeInto("addon-price", screenText(price));
    save();
    ASSERT_TRUE(waitForBar(screenText("Price is required")));
  }
  // None of those refusals sent a POST.
  EXPECT_TRUE(writes("POST", "/api/tenant/addons").empty());
  typeInto("addon-price", screenText("120"));
  save();
  ASSERT_TRUE(waitForBar(screenText("Addon created · Extra cheese")));
  const auto posts = writes("POST", "/api/tenant/addons");
  ASSERT_EQ(posts.size(), 1u);
  // "120" is sent as the string "120.00" with two decimals. An add-on body carries no slug and no
  // image fields.
  EXPECT_EQ(posts[0].json().dump(),
            Json::parse(R"({"name":"Extra cheese","description":null,"price":"120.00",)"
                        R"("isActive":true,"sortOrder":0})")
                .dump());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr && !screen->loading(); }));
}

TEST_F(MenuListsScreenTest, AddonEditShowsThePriceByNumberText) {
  server.withStore([](Json &store) {
    // One price is stored as a string and the other as a number, to show how each is read.
    store["addons"] = Json::array({{{"id", 1}, {"name", "Cheese"}, {"price", "120.00"}},
                                   {{"id", 2}, {"name", "Sauce"}, {"price", 12.5}}});
  });
  open<AddonsScreen>();
  struct Case {
    const char *key;
    const char *price;
  };
  // "120.00" is shown as "120", and the number 12.5 as "12.5": trailing zeros are dropped for the
  // edit field.
  for (const Case c : {Case{"addon-edit-1", "120"}, Case{"addon-edit-2", "12.5"}}) {
    SCOPED_TRACE(c.key);
    action(screenText(c.key))->click();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_EQ(sheet()->findChild<QLineEdit *>(screenText("addon-price"))->text(),
              screenText(c.price));
    sheet()->dismiss();
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  }
}

TEST_F(MenuListsScreenTest, InactiveFilterCountsLimitsTheExportAndWritesTheFilterLine) {
  server.withStore([](Json &store) {
    // Cheese has no isActive and still counts as active: the active filter gives 2 (Cheese and
    // Egg) and the inactive one gives 2 (Sauce and Chili).
    store["addons"] =
        Json::array({{{"id", 1}, {"name", "Cheese"}, {"price", 40}},
                     {{"id", 2}, {"name", "Sauce"}, {"price", 12.5}, {"isActive", false}},
                     {{"id", 3}, {"name", "Egg"}, {"price", 30}, {"isActive", true}},
                     {{"id", 4},
                      {"name", "Chili"},
                      {"price", 5},
                      {"isActive", false},
                      {"description", "Hot"}}});
  });
  AddonsScreen *screen = open<AddonsScreen>();
  // The header label ending in " total" is the row count under the current filter.
  const auto subtitle = [&] {
    for (QLabel *label : screen->frame()->header()->findChildren<QLabel *>())
      if (label->text().endsWith(screenText(" total"))) return label->text();
    return QString();
  };
  EXPECT_EQ(subtitle(), screenText("4 total"));
  screen->table()->pickFilter(screenText("active"), screenText("active"));
  ASSERT_TRUE(waitUntil([&] { return screen->status() == screenText("active"); }));
  EXPECT_EQ(subtitle(), screenText("2 total"));
  screen->table()->pickFilter(screenText("active"), screenText("inactive"));
  ASSERT_TRUE(waitUntil([&] { return screen->status() == screenText("inactive"); }));
  EXPECT_EQ(subtitle(), screenText("2 total"));
  // The table itself holds only the two filtered rows.
  EXPECT_EQ(screen->table()->fields().rows.size(), 2u);

  button("addons-export")->click();
  ASSERT_TRUE(waitForBar(screenText("Saved to "), true));
  QString path;
  for (const QString &bar : bars())
    if (bar.startsWith(screenText("Saved to "))) path = bar.mid(9);
  EXPECT_TRUE(path.endsWith(screenText("/addons_") +
                            QDate::currentDate().toString(screenText("yyyy-MM-dd")) +
                            screenText(".csv")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // With the inactive filter picked, the export holds an "Inactive" line under the title and only
  // the two inactive rows. A missing description becomes "-". Prices keep at least one decimal, so
  // 5 becomes "5.0" and 12.5 stays "12.5".
  EXPECT_EQ(file.readAll().toStdString(),
            QString(QString(QChar(0xFEFF)) + screenText("Addons\r\n\r\nInactive\r\n\r\nAddons\r\n"
                                                        "Name,Description,Price,Status\r\n"
                                                        "Sauce,-,12.5,false\r\n"
                                                        "Chili,Hot,5.0,false"))
                .toStdString());
}

// A search or a status with no match says so, without the first-addon call; an empty list
// keeps it.
TEST_F(MenuListsScreenTest, AddonsWithoutAMatchSayNothingMatches) {
  server.withStore([](Json &store) {
    store["addons"] = Json::array({{{"id", 1}, {"name", "Cheese"}, {"price", 40}},
                                   {{"id", 2}, {"name", "Egg"}, {"price", 30}}});
  });
  AddonsScreen *screen = open<AddonsScreen>();
  // The shown empty state's title (a rebuilt table leaves its old one hidden until deleted).
  const auto emptyTitle = [&] {
    for (QLabel *title : screen->findChildren<QLabel *>(screenText("data-table-empty-title")))
      if (title->isVisible()) return title->text();
    return QString();
  };
  // "paneer" matches neither add-on, so the empty state reads as a search miss and has no add
  // button.
  screen->table()->searchField()->setText(screenText("paneer"));
  ASSERT_TRUE(
      waitForEqual([&] { return emptyTitle(); }, screenText("No addons match your search")));
  EXPECT_FALSE(button("addons-empty-add"));
  screen->table()->searchField()->clear();
  ASSERT_TRUE(waitFor("the rows again", [&] { return emptyTitle().isEmpty(); }));
  // Both add-ons are active, so the inactive filter also matches nothing and shows the same
  // search-miss text.
  screen->table()->pickFilter(screenText("active"), screenText("inactive"));
  ASSERT_TRUE(
      waitForEqual([&] { return emptyTitle(); }, screenText("No addons match your search")));
  EXPECT_FALSE(button("addons-empty-add"));

  // Once the store is emptied and the filter reset to all, a real load gives the empty list its
  // own title and the add button.
  server.withStore([](Json &store) { store["addons"] = Json::array(); });
  screen->table()->pickFilter(screenText("active"), screenText("all"));
  // runSync runs the load to its end before the title is checked.
  tasks::runSync(screen->load());
  ASSERT_TRUE(waitForEqual([&] { return emptyTitle(); }, screenText("No addons yet")));
  EXPECT_TRUE(button("addons-empty-add"));
}

// ---- rights

TEST_F(MenuListsScreenTest, CreateWithoutEditGivesAddButtonsButNoEditAndNoTap) {
  struct Case {
    const char *what;
    Json permissions;
    bool categories;
    const char *addKey;
    const char *editKey;
    const char *deleteKey;
  };
  // Each set gives view, create and delete but not edit. Add-ons are governed by the menu-items
  // permissions.
  const Case cases[] = {
      {"categories", Json::array({"categories.view", "categories.create", "categories.delete"}),
       true, "categories-add", "category-edit-1", "category-delete-1"},
      {"addons", Json::array({"menu-items.view", "menu-items.create", "menu-items.delete"}), false,
       "addons-add", "addon-edit-201", "addon-delete-201"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    signInCashierWith(c.permissions);
    QWidget *screen = c.categories ? static_cast<QWidget *>(open<CategoriesScreen>())
                                   : static_cast<QWidget *>(open<AddonsScreen>());
    EXPECT_TRUE(button(c.addKey));
    // Without edit there is no edit action, while delete stays.
    EXPECT_FALSE(action(screenText(c.editKey)));
    EXPECT_TRUE(action(screenText(c.deleteKey)));
    auto *table = screen->findChild<AdminDataTable *>();
    ASSERT_TRUE(table && table->tableView());
    // Emits the view's clicked signal for row 0, column 1, as a tap on a row would. Without the
    // edit right no sheet opens.
    Q_EMIT table->tableView()->clicked(table->tableView()->model()->index(0, 1));
    settleEvents(10);
    EXPECT_EQ(sheet(), nullptr);
    // The screen is deleted so the next case's key searches find only the new screen's widgets.
    delete screen;
  }
}

TEST_F(MenuListsScreenTest, NeitherEditNorDeleteGivesNoActionColumn) {
  for (const bool categories : {true, false}) {
    SCOPED_TRACE(categories);
    // With only the view permission there is no action column, no add button and no Fab.
    signInCashierWith(categories ? Json::array({"categories.view"})
                                 : Json::array({"menu-items.view"}));
    QWidget *screen = categories ? static_cast<QWidget *>(open<CategoriesScreen>())
                                 : static_cast<QWidget *>(open<AddonsScreen>());
    auto *table = screen->findChild<AdminDataTable *>();
    ASSERT_TRUE(table);
    // -1 means the model has no actions column.
    EXPECT_EQ(table->model()->actionsModelColumn(), -1);
    EXPECT_FALSE(button(categories ? "categories-add" : "addons-add"));
    EXPECT_FALSE(screen->findChild<Fab *>());
    delete screen;
  }
}

TEST_F(MenuListsScreenTest, DemoSeesDisabledActionsAndALockedSheet) {
  // The demo user sees every action but cannot use it, and each control explains why with the same
  // text.
  signIn("demo@demo.test");
  const QString demoText =
      screenText("The public demo cannot change the menu. Sign in to your own restaurant to add "
                 "categories and items.");
  struct Case {
    bool categories;
    const char *edit;
    const char *remove;
    const char *add;
  };
  for (const Case c : {Case{true, "category-edit-1", "category-delete-1", "categories-add"},
                       Case{false, "addon-edit-201", "addon-delete-201", "addons-add"}}) {
    SCOPED_TRACE(c.add);
    QWidget *screen = c.categories ? static_cast<QWidget *>(open<CategoriesScreen>())
                                   : static_cast<QWidget *>(open<AddonsScreen>());
    for (const char *key : {c.edit, c.remove}) {
      QToolButton *b = action(screenText(key));
      ASSERT_TRUE(b) << key;
      // Edit and delete are shown but disabled, each with the demo text as its tooltip.
      EXPECT_FALSE(b->isEnabled());
      EXPECT_EQ(b->toolTip(), demoText);
    }
    // Add still opens the sheet, but it is locked with the demo text and its save button is
    // disabled.
    button(c.add)->click();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_TRUE(sheet()->locked());
    EXPECT_EQ(sheet()->lockText(), demoText);
    EXPECT_FALSE(button("form-sheet-save")->isEnabled());
    // The sheet is dismissed and the screen deleted before the add-ons case reuses the same keys.
    sheet()->dismiss();
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    delete screen;
  }
}

} // namespace
} // namespace kordal
