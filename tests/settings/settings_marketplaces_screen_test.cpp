// The marketplaces page against the fake tenant API: write-only credentials that never reach
// the local database, the form's slug, checks and bodies, quick add, toggle, the two deletes,
// the demo's lock and a load that finishes after a newer one.
#include "features/settings/settings_marketplaces_screen.h"
#include "settings/settings_page_fixture.h"
#include "support/task_run.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace kordal {
namespace {

// The exact refusal text that the demo lock must show.
const QString kMarketplacesDemoRefusal = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");
// The credentials the seeded store gives marketplace 1. Tests search the local database bytes and
// the page's rows for them.
const char *kMarketplaceDemoKey = "fp-demo-key-7f3a9c";
const char *kMarketplaceDemoSecret = "fp-demo-secret-51e0b2";

class MarketplacesScreenTest : public SettingsPageTest {
protected:
  // Keeps the page in a member, so row() and the form helpers act on it.
  MarketplacesScreen *open(int width = 1280) {
    page = show(new MarketplacesScreen(*state), width);
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Searches the page's loaded rows, not the store. An absent id gives an empty object, which the
  // late-load test checks for.
  Json row(qint64 id) const {
    for (const Json &r : page->rows())
      if (r.value("id", 0) == id) return r;
    return Json::object();
  }
  // Reads the server's store, which still holds the credentials that the page's rows never get.
  Json stored(qint64 id) {
    Json found;
    server.withStore([&](Json &store) {
      for (const Json &r : store["marketplaces"])
        if (r.value("id", 0) == id) found = r;
    });
    return found;
  }
  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  // openForm returns a task that ends when the sheet closes. As these tests use it, it yields true
  // after a save and false after a dismiss or the footer delete.
  void startForm(std::optional<Json> editing) {
    form.emplace(page->openForm(std::move(editing)));
    ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
    settleEvents(2);
  }
  // Runs the kept form task to its end or until kTaskWaitMs passes. The source location points any
  // failure at the calling test line.
  bool finishForm(std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(*form, kordal::tasks::kTaskWaitMs, where);
  }
  QLineEdit *field(const char *key) { return find<QLineEdit>(key); }
  void type(const char *key, const QString &text) {
    QLineEdit *edit = field(key);
    ASSERT_NE(edit, nullptr) << key;
    // Selecting everything first makes the typed text replace the field's contents.
    edit->selectAll();
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
      QTest::keyClicks(edit, text);
      return;
    }
    // The test keyboard types ASCII only: put the text as one edit.
    edit->setText(text);
    // setText alone emits only textChanged. Emitting textEdited makes the form react as it does to
    // typing, so the slug still follows the name.
    Q_EMIT edit->textEdited(text);
  }
  QStringList errorsShown() {
    QStringList shown;
    for (auto *row : window->findChildren<SettingsField *>())
      if (row->isVisibleTo(window.get()) && row->showsError()) shown << row->noteLabel()->text();
    return shown;
  }
  std::vector<Json> bodies(const char *method, const char *path) const {
    std::vector<Json> out;
    for (const auto &request : sent(method, path)) out.push_back(request.json());
    return out;
  }
  QByteArray databaseBytes() {
    const QString file = folder.filePath(QStringLiteral("kordal-offline.db"));
    QByteArray bytes;
    // Reads the database file together with its write-ahead log file, where recent writes may
    // still sit.
    for (const QString &path : QStringList{file, file + QStringLiteral("-wal")}) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) bytes += f.readAll();
    }
    return bytes;
  }

  MarketplacesScreen *page = nullptr;
  // The open form's task. startForm replaces it each time a form is opened.
  std::optional<QCoro::Task<bool>> form;
};

TEST_F(MarketplacesScreenTest, CredentialsAreNeverStoredOrShown) {
  open();
  await(state->syncOfflineData());
  const QByteArray bytes = databaseBytes();
  // The seeded name must be present in the bytes; that proves the sync wrote marketplaces at all,
  // so the two absence checks below mean something.
  ASSERT_TRUE(bytes.contains("Foodpanda"));
  EXPECT_FALSE(bytes.contains(kMarketplaceDemoKey));
  EXPECT_FALSE(bytes.contains(kMarketplaceDemoSecret));
  const std::string rows = page->rows().dump();
  EXPECT_EQ(rows.find(kMarketplaceDemoKey), std::string::npos);
  EXPECT_EQ(rows.find(kMarketplaceDemoSecret), std::string::npos);
  EXPECT_EQ(row(1).value("apiKeySet", Json()), Json(true));
  // Rows carry only a flag saying a key is set, never the key itself. Marketplace 2 has no key, so
  // it has no flag.
  EXPECT_FALSE(row(2).contains("apiKeySet"));

  // "Connected" follows the set flag.
  auto keyCell = [&](const Json &r) {
    // Builds the second column's cell for a row. The connection state shows either as a badge or
    // as a plain label.
    std::unique_ptr<QWidget> cell(page->table()->fields().columns[1].cell(r));
    if (auto *badge = cell->findChild<StatusBadge *>()) return badge->label();
    if (auto *label = cell->findChild<KitLabel *>()) return label->text();
    return QString();
  };
  EXPECT_EQ(keyCell(row(1)), "Connected");
  EXPECT_EQ(keyCell(row(2)), "Not connected");
}

TEST_F(MarketplacesScreenTest, AnEditKeepsBlankCredentialsAndRemoveClearsOne) {
  open();
  startForm(row(1));
  for (const char *key : {"marketplace-api-key", "marketplace-api-secret"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(field(key), nullptr);
    // When editing, the credential fields start empty and masked. Left blank, they are left out of
    // the PUT, and the stored key survives.
    EXPECT_TRUE(field(key)->text().isEmpty());
    EXPECT_EQ(field(key)->echoMode(), QLineEdit::Password);
  }
  EXPECT_EQ(field("marketplace-discount")->text(), "15");
  EXPECT_NE(find<QPushButton>("marketplace-api-key-remove"), nullptr);
  type("marketplace-name", QStringLiteral("Foodpanda BD"));
  // The slug stays as stored while an existing marketplace's name is edited.
  EXPECT_EQ(field("marketplace-slug")->text(), "foodpanda"); // an edit's slug stays
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  auto puts = bodies("PUT", "/api/tenant/marketplaces/1");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_FALSE(puts[0].contains("apiKey"));
  EXPECT_FALSE(puts[0].contains("apiSecret"));
  EXPECT_EQ(stored(1).value("apiKey", Json()), kMarketplaceDemoKey);
  EXPECT_EQ(stored(1).value("name", Json()), "Foodpanda BD");
  EXPECT_TRUE(messages.contains(QStringLiteral("Marketplace updated · Foodpanda BD")));

  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  startForm(row(1));
  press("marketplace-api-key-remove");
  settleEvents(1);
  EXPECT_TRUE(
      waitUntil([&] { return find<QPushButton>("marketplace-api-key-remove") == nullptr; }));
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  puts = bodies("PUT", "/api/tenant/marketplaces/1");
  ASSERT_EQ(puts.size(), 2u);
  // Removing the key sends an explicit null, while the untouched secret is still left out.
  EXPECT_EQ(puts[1]["apiKey"], Json());
  EXPECT_FALSE(puts[1].contains("apiSecret"));
  // The default "x" makes an absent key fail this check; only a stored null passes.
  EXPECT_EQ(stored(1).value("apiKey", Json("x")), Json());
  EXPECT_EQ(stored(1).value("apiSecret", Json()), kMarketplaceDemoSecret);
}

TEST_F(MarketplacesScreenTest, NewFormSlugFollowsTheNameUntilTyped) {
  open();
  startForm(std::nullopt);
  type("marketplace-name", QStringLiteral("Shohoz Food"));
  // A two-word name becomes its lower-case words joined by a hyphen.
  EXPECT_EQ(field("marketplace-slug")->text(), "shohoz-food");
  type("marketplace-slug", QStringLiteral("shohoz"));
  type("marketplace-name", QStringLiteral("Shohoz Food Express"));
  // Once the slug has been typed, later name edits leave it alone.
  EXPECT_EQ(field("marketplace-slug")->text(), "shohoz");
  press("form-sheet-save");
  EXPECT_TRUE(finishForm());
  const auto posts = bodies("POST", "/api/tenant/marketplaces");
  ASSERT_EQ(posts.size(), 1u);
  // A new form sends empty credentials as null, the discount as 0.0 and empty settings as null.
  EXPECT_EQ(posts[0].dump(),
            R"({"name":"Shohoz Food Express","slug":"shohoz","apiKey":null,"apiSecret":null,)"
            R"("discountPercentage":0.0,"isActive":true,"settings":null})");
  EXPECT_TRUE(messages.contains(QStringLiteral("Marketplace created · Shohoz Food Express")));

  // A preset fills both fields and stops the slug following.
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  startForm(std::nullopt);
  press("marketplace-form-preset-steadfast");
  EXPECT_EQ(field("marketplace-name")->text(), "Steadfast");
  type("marketplace-name", QStringLiteral("Steadfast Courier"));
  EXPECT_EQ(field("marketplace-slug")->text(), "steadfast");
  window->findChild<FormSheet *>()->dismiss();
  // The dismissed sheet ends the form task with false.
  EXPECT_FALSE(finishForm());
}

TEST_F(MarketplacesScreenTest, AllFourErrorsAtOnceAndNothingSent) {
  open();
  startForm(std::nullopt);
  type("marketplace-discount", QStringLiteral("150"));
  find<QPlainTextEdit>("marketplace-settings")->setPlainText(QStringLiteral("{x"));
  press("form-sheet-save");
  settleEvents(3);
  // Name and slug are both empty, the discount is 150 and the settings are not JSON. All four
  // errors appear from a single save, and nothing is posted.
  EXPECT_TRUE(
      waitForEqual([&] { return errorsShown(); },
                   QStringList{"This field is required", "This field is required",
                               "Enter a percentage from 0 to 100", "Settings must be valid JSON"}));
  EXPECT_TRUE(sent("POST", "/api/tenant/marketplaces").empty());
  // Even after a name in non-Latin script is typed, a required-field error remains and still
  // nothing is sent.
  type("marketplace-name", QStringLiteral("খাবার"));
  press("form-sheet-save");
  settleEvents(3);
  EXPECT_TRUE(
      waitUntil([&] { return errorsShown().contains(QStringLiteral("This field is required")); }));
  EXPECT_TRUE(sent("POST", "/api/tenant/marketplaces").empty());
  window->findChild<FormSheet *>()->dismiss();
  EXPECT_FALSE(finishForm());
}

TEST_F(MarketplacesScreenTest, QuickAddOnceWhileItRunsAndPresetsBySlug) {
  open();
  // Pathao is taken by the slug of "Pathao Food".
  EXPECT_NE(find<QPushButton>("marketplace-preset-shohoz-food"), nullptr);
  EXPECT_NE(find<QPushButton>("marketplace-preset-steadfast"), nullptr);
  // Quick-add offers a preset only while no stored marketplace uses its slug.
  EXPECT_EQ(find<QPushButton>("marketplace-preset-pathao"), nullptr);
  EXPECT_EQ(find<QPushButton>("marketplace-preset-foodpanda"), nullptr);
  // Holds the POST for 300 ms, so the button can be clicked again while the first add is still
  // running.
  server.addFault("POST", "/api/tenant/marketplaces", fake::Fault::delay(300));
  auto *button = find<QPushButton>("marketplace-preset-steadfast");
  button->click();
  settleEvents(1);
  // During the add, the button may already be gone. If it is still shown, it must be disabled, and
  // a second click must not send anything.
  if (auto *again = find<QPushButton>("marketplace-preset-steadfast")) {
    EXPECT_FALSE(again->isEnabled());
    again->click();
  }
  ASSERT_TRUE(waitUntil(
      [&] { return messages.contains(QStringLiteral("Marketplace created · Steadfast")); }));
  // Three rows: the two seeded plus the one just added.
  EXPECT_TRUE(waitUntil([&] { return page->rows().size() == 3 && !page->loading(); }));
  settleEvents(2);
  EXPECT_EQ(sent("POST", "/api/tenant/marketplaces").size(), 1u);
  EXPECT_EQ(find<QPushButton>("marketplace-preset-steadfast"), nullptr);
  EXPECT_NE(find<QPushButton>("marketplace-preset-shohoz-food"), nullptr);
}

TEST_F(MarketplacesScreenTest, ToggleAndTheTwoDeletes) {
  // With isActive removed, the row counts as inactive, so the toggle sends true.
  server.withStore([](Json &store) { store["marketplaces"][1].erase("isActive"); });
  open();
  await(page->_toggle(row(2)));
  auto puts = bodies("PUT", "/api/tenant/marketplaces/2");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].dump(), R"({"isActive":true})");

  // The footer's delete asks nothing and closes the sheet without "updated".
  startForm(row(2));
  // The footer delete sends DELETE at once, with no confirm dialog. It ends the form task with
  // false.
  press("marketplace-form-delete");
  EXPECT_FALSE(finishForm());
  EXPECT_EQ(sent("DELETE", "/api/tenant/marketplaces/2").size(), 1u);
  EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("confirm-dialog")), nullptr);
  EXPECT_TRUE(waitUntil([&] { return messages.contains(QStringLiteral("Delete · Pathao Food")); }));
  // No message may claim an update after a delete.
  for (const QString &text : messages) EXPECT_FALSE(text.startsWith("Marketplace updated"));

  // The row's delete asks first.
  auto deletion = page->_confirmDelete(row(1));
  QPushButton *confirm = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (confirm = find<QPushButton>("confirm-dialog-confirm")); }));
  EXPECT_TRUE(sent("DELETE", "/api/tenant/marketplaces/1").empty());
  confirm->click();
  EXPECT_TRUE(waitUntil([&] { return deletion.isReady(); }));
  EXPECT_EQ(sent("DELETE", "/api/tenant/marketplaces/1").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return page->rows().empty() && !page->loading(); }));
}

TEST_F(MarketplacesScreenTest, DemoShowsTheLockAndNoQuickAdd) {
  asDemo();
  open();
  auto *lock = find<QWidget>("marketplace-lock");
  ASSERT_NE(lock, nullptr);
  bool saysIt = false;
  for (QLabel *label : lock->findChildren<QLabel *>())
    saysIt |= label->text() == kMarketplacesDemoRefusal;
  EXPECT_TRUE(saysIt);
  EXPECT_EQ(find<QWidget>("marketplace-quick-add"), nullptr);
  auto *add = find<QPushButton>("marketplace-add");
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->isEnabled());
  // Parents the action widgets to a stack widget, so they are deleted with it when the test ends.
  QWidget holder;
  for (QWidget *w : page->_rowActions(row(1))) {
    w->setParent(&holder);
    const bool edit = w->objectName() == QStringLiteral("marketplace-edit-1");
    // Only the edit action stays enabled in the demo.
    EXPECT_EQ(w->isEnabled(), edit) << w->objectName().toStdString();
  }
  // Calling the handlers directly shows the refusal lives in them too, not only in the disabled
  // buttons: neither call sends a request.
  await(page->_quickAdd(marketplacePresets()[3]));
  await(page->_toggle(row(1)));
  EXPECT_TRUE(sent("POST", "/api/tenant/marketplaces").empty());
  EXPECT_TRUE(sent("PUT", "/api/tenant/marketplaces/1").empty());
}

TEST_F(MarketplacesScreenTest, TheHeaderHasAddButNoExport) {
  open();
  EXPECT_NE(find<QPushButton>("marketplace-add"), nullptr);
  EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("marketplace-export")), nullptr);
}

TEST_F(MarketplacesScreenTest, AnOlderLoadFinishingLastChangesNothing) {
  open();
  std::string before;
  server.withStore([&](Json &store) {
    before = store["marketplaces"].dump();
    // Removes marketplace 1 from the store. The held answer still carries the list as it was
    // before this removal.
    store["marketplaces"].erase(store["marketplaces"].begin());
  });
  fake::Fault late = fake::Fault::answer(200, before, 1);
  late.delayMs = 500;
  server.addFault("GET", "/api/tenant/marketplaces", late);
  const std::size_t reads = sent("GET", "/api/tenant/marketplaces").size();
  auto older = page->_load();
  // The held answer goes to the older load's request.
  ASSERT_TRUE(waitUntil([&] { return sent("GET", "/api/tenant/marketplaces").size() > reads; }));
  // The newer load starts only after the older load's request has been sent, so it gets the
  // current list, which now has one row.
  auto newer = page->_load();
  EXPECT_TRUE(waitUntil([&] { return newer.isReady() && older.isReady(); }, 5000));
  settleEvents(2);
  // The page keeps the newer load's result: one row, and no marketplace 1, even though the older
  // answer arrives last.
  EXPECT_TRUE(waitForEqual([&] { return page->rows().size(); }, 1u));
  EXPECT_TRUE(row(1).empty());
}

} // namespace
} // namespace kordal
