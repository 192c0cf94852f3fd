// The API access page against the fake tenant API: the keys table, the create dialog (the key
// shown once and held nowhere after it closes), revoke, the locks, offline refusals, the base
// address and docs, and a load that finishes after a newer one.
#include "features/settings/settings_api_access_screen.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_data_table.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace kordal {
namespace {

// Three rows cover the status cases: one active with a last use, one revoked, and one with no
// creation time and an empty last use. An empty revoked_at still reads as active, and a missing or
// empty last_used_at shows "Never".
const char *kKeys = R"([
  {"id": 1, "name": "Shapla website", "key_prefix": "kd_live_3f9a",
   "created_at": "2025-04-02T09:30:00Z", "last_used_at": "2025-06-01T11:42:00Z",
   "revoked_at": ""},
  {"id": 2, "name": "Old Zapier flow", "key_prefix": "kd_live_a71c",
   "created_at": "2025-02-11T15:05:00Z", "revoked_at": "2025-05-10T08:00:00Z"},
  {"id": 3, "name": "Kiosk", "key_prefix": "kd_live_77b0", "last_used_at": ""}
])";

// The token the create answer returns. After the dialog closes, the create test searches every
// widget text, log line and file of the test folder for it.
const char *kToken = "kd_live_5c1e0f9a2b7d44e8a3c6";

// Receives the URLs QDesktopServices is asked to open through setUrlHandler, so the docs button
// can be checked without launching a browser.
class ApiUrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  // The slot is named open because setUrlHandler invokes the handler method by that name.
  void open(const QUrl &url) { opened << url; }
};

// Filled by recordLog while it is the installed Qt message handler; it is global because the
// handler is a plain function that carries no context.
QStringList loggedLines;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &text) { loggedLines << text; }

// Drives ApiAccessScreen through the settings page fixture, which supplies the window, server, app
// state, message list and helpers such as press, find, waitUntil, sent and requestCount.
class ApiAccessScreenTest : public SettingsPageTest {
protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // Bars queue: each waits out the one before it, so keep them short.
    MessageArea::of(window.get())->setDisplayTime(1);
  }
  // Seeds the server's apiKeys store before creating the screen, so its first load reads these
  // rows. It then waits for loading to end and lets queued events run, so the table and buttons
  // exist before the test looks.
  ApiAccessScreen *open(const char *keys = kKeys) {
    server.withStore([&](Json &store) { store["apiKeys"] = Json::parse(keys); });
    page = show(new ApiAccessScreen(*state));
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // The text of a cell by the record's row and the column's key.
  QString cell(int row, const char *key) const {
    DataTableModel *model = page->table()->model();
    const auto &columns = page->table()->fields().columns;
    for (int c = 0; c < columns.size(); ++c)
      if (columns[c].key == QLatin1String(key))
        return model->data(model->index(row, model->modelColumn(c)), Qt::ToolTipRole).toString();
    // A marker text, so a missing column fails the comparison with a readable value instead of an
    // empty string.
    return QStringLiteral("<no column>");
  }
  // The first label in the keys card is the heading that carries the key count.
  QString keysTitle() const {
    auto *card = find<QWidget>("api-keys-card");
    // An absent card gives an empty title, so the comparison fails instead of dereferencing
    // nothing.
    if (!card) return {};
    return card->findChildren<QLabel *>().value(0)->text();
  }
  bool dialogOpen() const { return page->dialog() != nullptr; }
  // Opens the create dialog and waits for its name field. An ASSERT in a void helper returns only
  // from the helper, so the calling test keeps running after such a failure.
  void startCreate() {
    press("api-key-create");
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>("api-key-name") != nullptr; }));
  }
  void typeName(const QString &name) {
    auto *field = find<QLineEdit>("api-key-name");
    ASSERT_NE(field, nullptr);
    field->setText(name);
  }
  // Waits until the message list grows past the size recorded before the action, so an earlier
  // message cannot satisfy the wait.
  void waitForMessage(qsizetype before) {
    ASSERT_TRUE(waitUntil([&] { return messages.size() > before; }));
  }
  QPushButton *confirmButton() const { return find<QPushButton>("api-key-revoke-confirm"); }
  // Every text that a widget of the application shows or holds.
  static QStringList widgetTexts() {
    QStringList texts;
    for (QWidget *top : QApplication::topLevelWidgets()) {
      QList<QWidget *> all = top->findChildren<QWidget *>();
      // findChildren leaves out the widget itself, so the top-level widget is added by hand.
      all << top;
      for (QWidget *w : all) {
        if (auto *label = qobject_cast<QLabel *>(w)) texts << label->text();
        if (auto *line = qobject_cast<QLineEdit *>(w)) texts << line->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) texts << plain->toPlainText();
        if (auto *button = qobject_cast<QAbstractButton *>(w)) texts << button->text();
        // Tooltips are collected from every widget, not only from the text-bearing kinds above.
        texts << w->toolTip();
      }
    }
    return texts;
  }
  // Whether a file of the test's folder (database, preferences) holds the bytes.
  bool storedOnDisk(const QByteArray &bytes) const {
    // Walks subfolders too, so stores kept below the top folder are searched.
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      // A file that cannot be opened is skipped rather than counted as holding the bytes.
      if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) return true;
    }
    return false;
  }

  // Set by open; tests that reopen the screen within one case delete it first.
  ApiAccessScreen *page = nullptr;
};

// The heading count includes the revoked key (3). Revoke buttons are named by record id and exist
// only for active rows, and the table offers neither search nor sorting on any column.
TEST_F(ApiAccessScreenTest, RowsShowStateLastUseAndTheirRevokeButton) {
  open();
  EXPECT_EQ(keysTitle(), "Your API keys (3)");
  const struct {
    int row;
    const char *name, *key, *created, *lastUsed, *status;
    bool revocable;
  } rows[] = {
      {0, "Shapla website", "kd_live_3f9a…", "Apr 2, 2025, 09:30 AM", "Jun 1, 2025, 11:42 AM",
       "Active", true},
      {1, "Old Zapier flow", "kd_live_a71c…", "Feb 11, 2025, 03:05 PM", "Never", "Revoked", false},
      {2, "Kiosk", "kd_live_77b0…", "-", "Never", "Active", true},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(cell(r.row, "name"), QString::fromUtf8(r.name));
    EXPECT_EQ(cell(r.row, "key"), QString::fromUtf8(r.key));
    EXPECT_EQ(cell(r.row, "created"), QString::fromUtf8(r.created));
    EXPECT_EQ(cell(r.row, "lastUsed"), QString::fromUtf8(r.lastUsed));
    EXPECT_EQ(cell(r.row, "status"), QString::fromUtf8(r.status));
    // Button names use the record id; the ids here are 1 to 3 in row order, so row + 1 gives the
    // id.
    const QString key = QStringLiteral("api-key-revoke-") + QString::number(r.row + 1);
    auto *revoke = find<QToolButton>(key);
    EXPECT_EQ(revoke != nullptr, r.revocable);
    if (revoke) {
      EXPECT_TRUE(revoke->isEnabled());
      EXPECT_EQ(revoke->toolTip(), "Revoke");
    }
  }
  EXPECT_FALSE(page->table()->fields().searchable);
  for (const AdminColumn &column : page->table()->fields().columns)
    EXPECT_FALSE(column.sortable) << column.key.toStdString();
}

// An answer with no data key, even one carrying a rows array, is read as no keys. The empty state
// then appears with its own create button, which opens the same dialog.
TEST_F(ApiAccessScreenTest, AnAnswerWithoutDataIsAnEmptyList) {
  server.addFault("GET", "/api/tenant/api-keys", fake::Fault::answer(200, R"({"rows": []})"));
  open();
  EXPECT_EQ(keysTitle(), "Your API keys (0)");
  QWidget *empty = page->table()->emptyState();
  ASSERT_NE(empty, nullptr);
  QStringList texts;
  for (QLabel *label : empty->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains("No API keys yet"));
  EXPECT_TRUE(texts.contains("Create a key to start integrating third-party platforms."));
  press("api-key-empty-create");
  EXPECT_TRUE(waitUntil([&] { return dialogOpen(); }));
}

TEST_F(ApiAccessScreenTest, TheKeyIsShownOnceAndHeldNowhereAfterDone) {
  server.addFault("POST", "/api/tenant/api-keys",
                  fake::Fault::answer(201,
                                      std::string(R"({"data": {"id": 4, "name": "Shapla website",
                                      "key_prefix": "kd_live_5c1e"}, "token": ")") +
                                          kToken + "\"}",
                                      1));
  open();
  loggedLines.clear();
  // Capture starts after the first load and ends before the checks, so every message from opening
  // the dialog to closing it is searched for the token.
  const QtMessageHandler previous = qInstallMessageHandler(recordLog);
  startCreate();
  EXPECT_EQ(window->focusWidget(), find<QLineEdit>("api-key-name"));
  EXPECT_EQ(find<QLineEdit>("api-key-name")->maxLength(), 100);
  // Blanks alone keep the button off; the name goes out trimmed.
  typeName(QStringLiteral("   "));
  EXPECT_FALSE(find<QPushButton>("api-key-generate")->isEnabled());
  typeName(QStringLiteral("  Shapla website "));
  press("api-key-generate");
  QLineEdit *token = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (token = find<QLineEdit>("api-key-token")) != nullptr; }));
  EXPECT_EQ(token->text(), kToken);
  const auto posts = sent("POST", "/api/tenant/api-keys");
  ASSERT_EQ(posts.size(), 1u);
  // The posted body holds only the trimmed name.
  EXPECT_EQ(posts[0].json(), Json({{"name", "Shapla website"}}));
  // The generate button is removed once the token shows.
  EXPECT_EQ(find<QPushButton>("api-key-generate"), nullptr);

  const qsizetype before = messages.size();
  press("api-key-copy-token");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Copied to clipboard");
  EXPECT_EQ(QApplication::clipboard()->text(), kToken);
  // Clears the clipboard so the copied token does not remain there after the test.
  QApplication::clipboard()->clear();

  // Done both closes the dialog and reloads the list; a rise in the read count proves the reload.
  const std::size_t reads = requestCount("GET", "/api/tenant/api-keys");
  press("api-key-done");
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/api-keys") > reads; }));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  settleEvents(3);
  // Runs pending deleteLater calls, so the dialog's widgets are truly destroyed before the search
  // over all widgets.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qInstallMessageHandler(previous);
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(Overlay::topmostOf(window.get()), nullptr);
  for (const QString &text : widgetTexts())
    EXPECT_FALSE(text.contains(kToken)) << text.toStdString();
  for (const QString &line : loggedLines) EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
  EXPECT_FALSE(storedOnDisk(kToken));
}

// A success answer without a token still moves to the token step, with an empty field and a Done
// button, instead of failing.
TEST_F(ApiAccessScreenTest, AnAnswerWithoutTokenShowsAnEmptyKey) {
  server.addFault("POST", "/api/tenant/api-keys", fake::Fault::answer(201, "{}", 1));
  open();
  startCreate();
  typeName(QStringLiteral("Kiosk"));
  press("api-key-generate");
  QLineEdit *token = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (token = find<QLineEdit>("api-key-token")) != nullptr; }));
  EXPECT_EQ(token->text(), "");
  EXPECT_NE(find<QPushButton>("api-key-done"), nullptr);
}

// Only the cancel button closes the create dialog; closing reloads the list and sends no POST.
TEST_F(ApiAccessScreenTest, CancelClosesWithoutWritingAndReloads) {
  open();
  startCreate();
  typeName(QStringLiteral("Kiosk"));
  // Neither a press outside nor Escape closes it.
  Q_EMIT Overlay::topmostOf(window.get())->dismissRequested();
  settleEvents(2);
  EXPECT_TRUE(dialogOpen());
  const std::size_t reads = requestCount("GET", "/api/tenant/api-keys");
  press("api-key-cancel");
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/api-keys") > reads; }));
  EXPECT_FALSE(dialogOpen());
  EXPECT_TRUE(sent("POST", "/api/tenant/api-keys").empty());
}

// Runs once against a server error and once offline, clearing faults first, and each round deletes
// its screen so the next starts fresh. After a failure the name stays and generate is enabled
// again, so the user can retry.
TEST_F(ApiAccessScreenTest, AFailedCreateStaysOnTheNameForm) {
  const struct {
    bool offline;
    const char *detail;
  } cases[] = {{false, "Nope"}, {true, nullptr}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.offline ? "offline" : "server");
    server.clearFaults();
    server.addFault("POST", "/api/tenant/api-keys",
                    fake::Fault::answer(500, R"({"message":"Nope"})"));
    if (c.offline) goOffline();
    open();
    startCreate();
    typeName(QStringLiteral("Kiosk"));
    const qsizetype before = messages.size();
    press("api-key-generate");
    waitForMessage(before);
    // Offline, the message carries the app state's refusal text for that path instead of the
    // server's message.
    const QString detail = c.detail
                               ? QString::fromUtf8(c.detail)
                               : state->offlineRefusalText(QStringLiteral("/api/tenant/api-keys"));
    EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · ") + detail);
    settleEvents(2);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(find<QLineEdit>("api-key-token"), nullptr);
    ASSERT_NE(find<QLineEdit>("api-key-name"), nullptr);
    EXPECT_EQ(find<QLineEdit>("api-key-name")->text(), "Kiosk");
    EXPECT_TRUE(find<QPushButton>("api-key-generate")->isEnabled());
    // Closes the dialog before deleting the screen, then lets deferred deletes run before the next
    // round.
    page->dialog()->close();
    delete page;
    settleEvents(2);
  }
  // Only the online round reaches the server; the offline attempt is refused before sending, so
  // one POST is recorded in total.
  EXPECT_EQ(sent("POST", "/api/tenant/api-keys").size(), 1u);
}

// The first confirm meets the injected 500, and the second, from the same still-open dialog,
// succeeds, so two revoke posts are expected.
TEST_F(ApiAccessScreenTest, RevokeAsksThenPostsAndAFailureKeepsTheDialog) {
  open();
  // A failing revoke: the dialog stays, no message, no reload.
  server.addFault("POST", "/api/tenant/api-keys/1/revoke",
                  fake::Fault::answer(500, R"({"message":"Nope"})", 1));
  auto *revoke = find<QToolButton>("api-key-revoke-1");
  ASSERT_NE(revoke, nullptr);
  revoke->click();
  ASSERT_TRUE(waitUntil([&] { return confirmButton() != nullptr; }));
  QStringList texts;
  for (QLabel *label : Overlay::topmostOf(window.get())->findChildren<QLabel *>())
    texts << label->text();
  EXPECT_TRUE(texts.contains("Revoke API key \"Shapla website\"")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(
      "Requests using this key will stop working immediately. This cannot be undone."));
  EXPECT_EQ(confirmButton()->text(), "Revoke");
  const std::size_t reads = requestCount("GET", "/api/tenant/api-keys");
  const qsizetype before = messages.size();
  confirmButton()->click();
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/api/tenant/api-keys/1/revoke").size() == 1; }));
  // The confirm button being enabled again marks the failed request as finished.
  ASSERT_TRUE(waitUntil([&] { return confirmButton() && confirmButton()->isEnabled(); }));
  settleEvents(3);
  EXPECT_EQ(messages.size(), before);
  // A failure triggers no reload, so the read count stays unchanged.
  EXPECT_EQ(requestCount("GET", "/api/tenant/api-keys"), reads);

  // Confirmed again: the key is revoked and the list reloads without its button.
  confirmButton()->click();
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "API key revoked");
  const auto posts = sent("POST", "/api/tenant/api-keys/1/revoke");
  ASSERT_EQ(posts.size(), 2u);
  // The revoke request carries an empty object as its body.
  EXPECT_EQ(posts[1].json(), Json::object());
  // Waits until the reload has finished and the first row reads as revoked, before checking that
  // its button is gone.
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && page->rows().value(0).revoked(); }));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QToolButton>("api-key-revoke-1") == nullptr; }));
  EXPECT_EQ(cell(0, "status"), "Revoked");
}

// A viewer with only settings.view gets the write buttons hidden and a lock that names
// settings.edit. A demo session keeps them visible but disabled, with its own refusal text. In
// both cases, calling openCreate directly still opens no dialog.
TEST_F(ApiAccessScreenTest, LocksDisableOrHideTheWrites) {
  const QString demoRefusal = QStringLiteral(
      "The public demo cannot change settings. Sign in to your own restaurant to edit them.");
  const struct {
    const char *who;
    bool demo;
    bool buttonsShown;
  } cases[] = {{"viewer", false, false}, {"demo", true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.who);
    if (c.demo)
      asDemo();
    else
      asUser({QStringLiteral("settings.view")});
    open();
    auto *lock = find<QWidget>("api-access-lock");
    ASSERT_NE(lock, nullptr);
    QStringList said;
    for (QLabel *label : lock->findChildren<QLabel *>()) said << label->text();
    if (c.demo)
      EXPECT_TRUE(said.contains(demoRefusal));
    else
      EXPECT_TRUE(said.join(' ').contains("settings.edit")) << said.join('|').toStdString();
    auto *create = find<QPushButton>("api-key-create");
    auto *revoke = find<QToolButton>("api-key-revoke-1");
    EXPECT_EQ(create != nullptr, c.buttonsShown);
    EXPECT_EQ(revoke != nullptr, c.buttonsShown);
    if (create) {
      EXPECT_FALSE(create->isEnabled());
    }
    if (revoke) {
      EXPECT_FALSE(revoke->isEnabled());
    }
    await(page->openCreate());
    EXPECT_FALSE(dialogOpen());
    delete page;
    settleEvents(2);
    // Restores the admin session before the next round and before the final empty-list check.
    AppStateProbe(*state).setSession(admin);
  }
  // The empty list offers no create button while locked.
  asDemo();
  open("[]");
  EXPECT_EQ(find<QPushButton>("api-key-empty-create"), nullptr);
}

// Both schemes are routed to the recorder, so the docs link is captured whatever scheme it uses.
// Both are unset at the end so later tests open URLs normally.
TEST_F(ApiAccessScreenTest, BaseAddressDocsAndSampleRequest) {
  ApiUrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
  open();
  const QString base = publicApiBaseUrl();
  EXPECT_TRUE(base.endsWith("/v1"));
  EXPECT_TRUE(publicApiDocsUrl().endsWith("/docs"));
  // The docs address is the base with its trailing "/v1" (three characters) replaced by "/docs".
  EXPECT_EQ(base.chopped(3) + "/docs", publicApiDocsUrl());
  const qsizetype before = messages.size();
  press("api-copy-base-url");
  waitForMessage(before);
  EXPECT_EQ(messages.last(), "Copied to clipboard");
  EXPECT_EQ(QApplication::clipboard()->text(), base);
  press("api-open-docs");
  EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(publicApiDocsUrl())});
  auto *sample = find<QPlainTextEdit>("api-sample");
  ASSERT_NE(sample, nullptr);
  // The sample request uses the base address and a placeholder key, never a created key.
  EXPECT_EQ(sample->toPlainText(),
            "curl " + base + "/orders \\\n  -H \"x-api-key: kd_your_api_key\"");
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(ApiAccessScreenTest, OfflineShowsTheSavedListAndAFailedReadTheErrorPanel) {
  // A read that fails on the server: the error in the keys card, the rows shown before kept.
  open();
  server.addFault("GET", "/api/tenant/api-keys", fake::Fault::answer(500, R"({"message":"Down"})"));
  // Reloads with the fault in place; the three rows from the first load stay in the page.
  await(page->load());
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return find<DataError>("api-keys-error") != nullptr; }));
  auto *error = find<DataError>("api-keys-error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->messageLabel()->text(), "Down");
  // Only there: the list frame shows no panel of its own.
  EXPECT_EQ(find<DataError>("list-page-error"), nullptr);
  EXPECT_EQ(page->rows().size(), 3);
  EXPECT_NE(find<QWidget>("api-getting-started"), nullptr);
  // Clearing faults before the retry lets the second read succeed and the error panel go away.
  server.clearFaults();
  ASSERT_NE(error->retryButton(), nullptr);
  error->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && !page->error(); }));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<DataError>("api-keys-error") == nullptr; }));
  delete page;
  settleEvents(2);

  // Offline: the saved copy, without an error.
  goOffline();
  // The store is seeded empty, yet offline the screen shows the three rows saved from the earlier
  // loads, with no error.
  open("[]");
  EXPECT_FALSE(page->error().has_value());
  EXPECT_EQ(page->rows().size(), 3);
  EXPECT_EQ(keysTitle(), "Your API keys (3)");
}

// The first read is held for 400 ms and answers with one stale row, while load() starts a newer
// read that answers with three. After waiting 600 ms, past the delay, the three rows remain and
// loading has ended, so the older load's late answer is dropped.
TEST_F(ApiAccessScreenTest, OnlyTheNewestLoadIsShown) {
  fake::Fault late = fake::Fault::answer(200, R"({"data": [{"id": 9, "name": "Stale"}]})", 1);
  late.delayMs = 400;
  server.addFault("GET", "/api/tenant/api-keys", late);
  server.withStore([&](Json &store) { store["apiKeys"] = Json::parse(kKeys); });
  page = show(new ApiAccessScreen(*state));
  await(page->load());
  EXPECT_EQ(page->rows().size(), 3);
  QTest::qWait(600);
  EXPECT_EQ(page->rows().size(), 3);
  EXPECT_FALSE(page->loading());
}

} // namespace
} // namespace kordal

#include "settings_api_access_screen_test.moc"
