// What every settings page shares: the outcome of a load on its status, the text inputs of its
// forms, and a load of the settings map that answers after a newer one.
#include "features/settings/settings_cogs_screen.h"
#include "features/settings/settings_page_status.h"
#include "settings/settings_page_fixture.h"
#include "support/wait_assert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace kordal {
namespace {

// Each case starts from a loaded and fromServer pair plus an earlier error, runs beginLoad then
// endLoad(failure, answered, fresh), and checks what is left. A failure, or a read that answered
// nothing, leaves loaded and fromServer as they were. For example, a failure after a stored copy
// keeps loaded true and fromServer false, so that page still may not save.
TEST(SettingsPageStatusTest, LoadOutcomeKeepsWhatAFailedOrEmptyReadCannotTell) {
  const struct {
    const char *name;
    bool loadedBefore;
    bool fromServerBefore;
    std::optional<QString> failure;
    bool answered;
    bool fresh;
    bool loaded;
    bool fromServer;
  } cases[] = {
      {"fresh answer", false, true, std::nullopt, true, true, true, true},
      {"stored copy", false, true, std::nullopt, true, false, true, false},
      {"fresh after a stored copy", true, false, std::nullopt, true, true, true, true},
      {"failure before any answer", false, true, QStringLiteral("down"), true, true, false, true},
      {"failure after a stored copy", true, false, QStringLiteral("down"), true, true, true, false},
      {"nothing answered offline", false, true, std::nullopt, false, false, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SettingsPageStatus status;
    status.loaded = c.loadedBefore;
    status.fromServer = c.fromServerBefore;
    // The old error is there so each case shows that endLoad replaces it. A clean load clears it,
    // and a failure puts its own text in its place.
    status.error = QStringLiteral("earlier failure");
    // The generation that beginLoad returns equals loadGeneration, which is the number a later
    // answer is compared against.
    const int generation = status.beginLoad();
    EXPECT_TRUE(status.loading);
    EXPECT_EQ(generation, status.loadGeneration);
    status.endLoad(c.failure, c.answered, c.fresh);
    EXPECT_FALSE(status.loading);
    EXPECT_EQ(status.loaded, c.loaded);
    EXPECT_EQ(status.fromServer, c.fromServer);
    EXPECT_EQ(status.error, c.failure);
    // Saving needs a loaded page whose data came from the server and no lock text. A stored copy
    // alone gives loaded true and fromServer false, so maySave is false.
    EXPECT_EQ(status.maySave(std::nullopt), c.loaded && c.fromServer);
    // Any lock text refuses a save, whatever the load left behind.
    EXPECT_FALSE(status.maySave(QStringLiteral("locked")));
  }
}

TEST(SettingsTextInputTest, LinesAndAreasReadPutAndReportEdits) {
  // One line gives a QLineEdit and more than one gives a QPlainTextEdit. The checks below hold for
  // both kinds.
  for (const int lines : {1, 3}) {
    SCOPED_TRACE(lines);
    QWidget context;
    QWidget *input = settingsTextInput(lines, QStringLiteral("Shapla"), QStringLiteral("Name"));
    input->setParent(&context);
    auto *line = qobject_cast<QLineEdit *>(input);
    auto *area = qobject_cast<QPlainTextEdit *>(input);
    ASSERT_EQ(line != nullptr, lines == 1);
    ASSERT_EQ(area != nullptr, lines > 1);
    if (area) {
      // The area must hand Tab to focus, so moving through a form never inserts a tab character.
      EXPECT_TRUE(area->tabChangesFocus());
    }
    EXPECT_EQ(line ? line->placeholderText() : area->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(settingsInputText(input), QStringLiteral("Shapla"));

    QStringList edits;
    // The callback receives the new text each time it changes.
    onSettingsInputEdited(input, &context, [&edits](const QString &text) { edits << text; });
    // The same text again is not an edit and leaves the caret where it was.
    const auto caret = [&] {
      return line ? line->cursorPosition() : area->textCursor().position();
    };
    if (line) line->setCursorPosition(2);
    if (area) {
      QTextCursor cursor = area->textCursor();
      cursor.setPosition(2);
      area->setTextCursor(cursor);
    }
    // Writing the text the input already holds must neither emit an edit nor move the caret. Both
    // checks follow.
    setSettingsInputText(input, QStringLiteral("Shapla"));
    EXPECT_EQ(caret(), 2);
    EXPECT_TRUE(edits.isEmpty());
    setSettingsInputText(input, QStringLiteral("Padma"));
    EXPECT_EQ(settingsInputText(input), QStringLiteral("Padma"));
    EXPECT_EQ(edits, QStringList{QStringLiteral("Padma")});
  }
  // A null input reads as an empty string rather than failing.
  EXPECT_EQ(settingsInputText(nullptr), QString());
}

class SettingsPageLoadTest : public SettingsPageTest {};

// The first of two loads gets its answer last, and that answer is older: the page keeps the
// newer one.
TEST_F(SettingsPageLoadTest, AMapAnswerArrivingAfterANewerLoadIsDropped) {
  // The stored flag is "1", so after the first load the page shows the feature as enabled.
  setSettings(Json{{"cogs_recipe_enabled", "1"}});
  auto *page = show(new CogsSettingsScreen(*state));
  ASSERT_TRUE(waitFor("the first load ends", [&] { return !page->loading(); }));
  ASSERT_TRUE(page->enabled());

  setSettings(Json{{"cogs_recipe_enabled", "0"}});
  // This fault answers one read with the old flag "1" after 500 ms, whatever the store now holds,
  // which is "0".
  fake::Fault late = fake::Fault::answer(200, R"({"settings": {"cogs_recipe_enabled": "1"}})", 1);
  late.delayMs = 500;
  server.addFault("GET", "/api/tenant/settings/all", late);
  // The read count is taken before the older load starts, so the wait below sees that load's own
  // request go out.
  const std::size_t reads = sent("GET", "/api/tenant/settings/all").size();
  // The older load is started and not awaited, so its delayed answer can land after the newer load
  // ends.
  auto older = page->load();
  // The held answer goes to the older load's request.
  ASSERT_TRUE(waitFor("the older load asks",
                      [&] { return sent("GET", "/api/tenant/settings/all").size() > reads; }));
  auto newer = page->load();
  // The newer load runs to the end with the store's "0".
  tasks::runSync(newer);
  EXPECT_FALSE(page->enabled());
  // The older load then gets its late "1". The page keeps the newer result, drops the late answer
  // and still ends not loading.
  tasks::runSync(older);
  EXPECT_FALSE(page->enabled());
  EXPECT_FALSE(page->loading());
  auto *toggle = find<QCheckBox>("cogs-enabled");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isChecked());
}

} // namespace
} // namespace kordal
