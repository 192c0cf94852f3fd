// The settings frame and fields, the index and its search rows, the write guard, and the cost of
// goods and loyalty screens against the fake tenant API.
#include "features/settings/settings_cogs_screen.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_index.h"
#include "features/settings/settings_loyalty_screen.h"
#include "shell/shell_nav_model.h"
#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "support/wait_assert.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"

#include <functional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kordal {
namespace {

// Expected lock text for a demo session. The guard test and the frame test both compare against it
// exactly, so a change to the screen's wording must be mirrored here.
const QString kSettingsDemoText = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");
// Expected refusal for a settings write while offline. The Cogs offline test expects it after the
// prefix "Something went wrong · ".
const QString kSettingsOfflineRefusal = QStringLiteral(
    "This change is written straight to the server and is not saved on this device, so it "
    "needs an internet connection. Sales and payments are the ones that keep working offline.");

// Each test starts signed in as the fake admin with a 1280×860 top-level window. Every text the
// window's message area shows is appended to messages in order, so tests can assert on the last
// one.
class SettingsScreensTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A fatal failure in the base setup leaves no usable server or state to sign into, so the rest
    // of the setup is skipped.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    // The connection uses the area as its context object, so Qt drops it when the area is
    // destroyed along with the window.
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The window goes first so that pages parented to it are destroyed while the state still
    // exists. Settling events then lets deferred deletes and queued callbacks run before the base
    // tears the state down.
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // Replaces the session with a copy of the admin's, recast as a cashier that holds exactly the
  // given permissions. notifyChanged lets open screens rebuild for the new rights.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // Uses the admin session with the demo flag set, which makes the guard return the demo lock
  // text.
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // Writes the nested store key settings.settings, the map that the fake tenant settings endpoints
  // read and write.
  void setSettings(Json settings) {
    server.withStore([&](Json &store) { store["settings"]["settings"] = std::move(settings); });
  }

  // Puts the page in the window at the width and shows it.
  template <typename W> W *show(W *page, int width = 1280) {
    // The window is resized first and the page then takes the window's size, so the page's
    // size-class logic sees the requested width once events settle.
    window->resize(width, 860);
    page->setParent(window.get());
    page->resize(window->size());
    page->show();
    window->show();
    settleEvents(2);
    return page;
  }
  template <typename W> W *find(const char *key) const {
    // Pending deferred deletes are flushed first, so widgets that a rebuild has scheduled for
    // deletion are not found. Only a widget visible in the window is returned, which skips the
    // hidden Save variant; otherwise the result is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  void resizeTo(QWidget *page, int width) {
    window->resize(width, 860);
    page->resize(window->size());
    settleEvents(3);
  }
  // A null Json means no settings PUT has been sent yet, which the save waits rely on.
  Json lastPut() const {
    const auto puts = server.requestsTo("PUT", "/api/tenant/settings");
    return puts.empty() ? Json() : puts.back().json();
  }
  void press(const char *key) {
    auto *button = find<QPushButton>(key);
    // The button must exist and be enabled before the click, so a test cannot pass by clicking a
    // disabled Save that does nothing.
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    button->click();
  }

  AuthSession admin;
  std::unique_ptr<QWidget> window;
  QStringList messages;
};

// ---------------------------------------------------------------------------- guard

TEST_F(SettingsScreensTest, GuardAnswersEachKindOfUser) {
  const QString put = QStringLiteral("PUT"), path = QStringLiteral("/api/tenant/settings");
  const QString edit = QStringLiteral("settings.edit");
  // One row per kind of session: how to install it, what settingsWriteBlock should return (nullopt
  // means the write is allowed), and what canEditSettings should answer.
  struct Case {
    const char *what;
    std::function<void()> as;
    std::optional<QString> block;
    bool canEdit;
  };
  const QString missing = QStringLiteral("You do not have permission to make this change. Ask an "
                                         "admin for the \"settings.edit\" permission.");
  // The demo row holds settings.edit, yet its write is blocked with the demo text while
  // canEditSettings stays true. The demo block is therefore separate from the permission answer.
  // The admin (by type) and the superadmin (by role) pass with no permission list.
  const Case cases[] = {
      {"demo with settings.edit",
       [&] {
         AuthSession s = admin;
         s.demo = true;
         s.userType = QStringLiteral("manager");
         s.user.type = QStringLiteral("manager");
         s.permissions = {edit};
         AppStateProbe(*state).setSession(s);
       },
       kSettingsDemoText, true},
      {"signed out", [&] { AppStateProbe(*state).setSession(std::nullopt); }, missing, false},
      {"role without it", [&] { asUser({QStringLiteral("settings.view")}); }, missing, false},
      {"superadmin",
       [&] {
         AuthSession s = admin;
         s.role = QStringLiteral("superadmin");
         s.userType = QStringLiteral("staff");
         s.user.type = QStringLiteral("staff");
         AppStateProbe(*state).setSession(s);
       },
       std::nullopt, true},
      {"type admin", [&] { AppStateProbe(*state).setSession(admin); }, std::nullopt, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.as();
    EXPECT_EQ(settingsWriteBlock(*state, put, path, edit), c.block);
    EXPECT_EQ(canEditSettings(*state), c.canEdit);
  }
  // The missing-permission message names whichever permission is passed in, here settings.delete
  // for a DELETE request.
  asUser({QStringLiteral("settings.view")});
  EXPECT_EQ(settingsWriteBlock(*state, QStringLiteral("DELETE"), QStringLiteral("/api/tenant/x"),
                               QStringLiteral("settings.delete")),
            QStringLiteral("You do not have permission to make this change. Ask an admin for the "
                           "\"settings.delete\" permission."));
  EXPECT_FALSE(canDeleteSettings(*state));
}

// ---------------------------------------------------------------------------- kit

SettingsScaffold *frameWith(AppState &state, bool withSave) {
  // The no-op onSave is what makes the frame create a Save button at all.
  // SaveMovesWithTheSizeClass checks that with withSave false no Save appears.
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.title = QStringLiteral("Frame");
  if (withSave) fields.onSave = [] {};
  return new SettingsScaffold(std::move(fields));
}

TEST_F(SettingsScreensTest, StripsComeInOrderAndLockDisablesSave) {
  // Going offline before the frame is built makes the offline strip show from the start.
  goOffline();
  auto *frame = show(frameWith(*state, true));
  frame->setLockReason(kSettingsDemoText);
  frame->setError(QStringLiteral("boom"));
  settleEvents(2);
  // Vertical position in frame coordinates. The strips must stack top-down as header, lock,
  // offline, then error.
  const auto y = [&](QWidget *w) { return w->mapTo(frame, QPoint(0, 0)).y(); };
  ASSERT_TRUE(frame->lockStrip()->isVisible());
  ASSERT_TRUE(frame->offlineStrip()->isVisible());
  ASSERT_TRUE(frame->errorPanel() && frame->errorPanel()->isVisible());
  EXPECT_LT(y(frame->header()), y(frame->lockStrip()));
  EXPECT_LT(y(frame->lockStrip()), y(frame->offlineStrip()));
  EXPECT_LT(y(frame->offlineStrip()), y(frame->errorPanel()));
  auto *save = find<QPushButton>("settings-save");
  ASSERT_NE(save, nullptr);
  // A lock reason disables Save and becomes its tooltip. Clearing the reason re-enables Save and
  // empties the tooltip. setLoaded(false) disables Save on its own, with no lock.
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(save->toolTip(), kSettingsDemoText);
  frame->setLockReason(std::nullopt);
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(save->toolTip().isEmpty());
  frame->setLoaded(false);
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(SettingsScreensTest, SaveMovesWithTheSizeClass) {
  // The breakpoint is 840: at 839 only the mobile Save is visible, and at 840 only the desktop
  // one. Each start width is resized across the boundary and back, so both directions of the
  // switch are checked.
  for (const int first : {839, 840}) {
    SCOPED_TRACE(first);
    auto *frame = show(frameWith(*state, true), first);
    for (const int width : {first, first == 839 ? 840 : 839, first}) {
      SCOPED_TRACE(width);
      resizeTo(frame, width);
      const bool wide = width >= 840;
      EXPECT_EQ(find<QPushButton>("settings-save") != nullptr, wide);
      EXPECT_EQ(find<QPushButton>("settings-save-mobile") != nullptr, !wide);
    }
    // The frame is deleted before the next round so that find cannot return the previous round's
    // button.
    delete frame;
  }
  // Without onSave, neither Save variant appears, on a wide window or on a narrow one.
  auto *none = show(frameWith(*state, false), 1280);
  EXPECT_EQ(find<QPushButton>("settings-save"), nullptr);
  resizeTo(none, 600);
  EXPECT_EQ(find<QPushButton>("settings-save-mobile"), nullptr);
}

TEST_F(SettingsScreensTest, ThreeCardsSplitIntoTwoColumnsOnWideWindows) {
  auto *frame = show(frameWith(*state, false), 1280);
  QList<QWidget *> cards;
  for (const char *name : {"one", "two", "three"}) {
    auto *card = new SettingsCard(QString::fromLatin1(name), std::nullopt, KitIcon::star, {});
    card->setObjectName(QString::fromLatin1(name));
    cards << card;
  }
  frame->addBody(twoColumnCards(frame, cards));
  settleEvents(3);
  const auto x = [&](QWidget *w) { return w->mapTo(frame, QPoint(0, 0)).x(); };
  const auto y = [&](QWidget *w) { return w->mapTo(frame, QPoint(0, 0)).y(); };
  // At 1280 the cards fill two columns row by row: cards 0 and 1 sit side by side and card 2 sits
  // under card 0. At 700 the grid collapses to one column in the given order.
  EXPECT_EQ(x(cards[0]), x(cards[2]));
  EXPECT_GT(x(cards[1]), x(cards[0]));
  EXPECT_EQ(y(cards[0]), y(cards[1]));
  EXPECT_GT(y(cards[2]), y(cards[0]));
  resizeTo(frame, 700);
  EXPECT_EQ(x(cards[0]), x(cards[1]));
  EXPECT_LT(y(cards[0]), y(cards[1]));
  EXPECT_LT(y(cards[1]), y(cards[2]));
}

TEST_F(SettingsScreensTest, SelectWithAnUnknownValueShowsTheHint) {
  QStringList chosen;
  auto *select = show(new SettingsSelect(
      QStringLiteral("EUR"), QStringLiteral("Pick a currency"),
      {{QStringLiteral("Taka"), QStringLiteral("BDT")},
       {QStringLiteral("Dollar"), QStringLiteral("USD")}},
      [&](const QString &value) { chosen << value; }, QStringLiteral("currency")));
  // The current value EUR is not among the options, so nothing is selected and the placeholder
  // hint shows instead of a wrong choice.
  EXPECT_EQ(select->shownValue(), std::nullopt);
  EXPECT_EQ(select->control()->currentIndex(), -1);
  EXPECT_EQ(select->control()->placeholderText(), QStringLiteral("Pick a currency"));
  // Emitting activated directly stands in for a user's pick. Index 1 maps to the second option's
  // value, USD, which reaches the callback.
  select->control()->activated(1);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("USD")});
  // With no change callback the select is built disabled but still shows its value. The switch row
  // below behaves the same way.
  auto *still = new SettingsSelect(QStringLiteral("BDT"), std::nullopt,
                                   {{QStringLiteral("Taka"), QStringLiteral("BDT")}}, {},
                                   QStringLiteral("still"));
  EXPECT_FALSE(still->control()->isEnabled());
  EXPECT_EQ(still->shownValue(), QStringLiteral("BDT"));
  delete still;
  auto *row = new SettingsSwitchRow(QStringLiteral("t"), QStringLiteral("s"), true, {},
                                    QStringLiteral("sw"));
  EXPECT_FALSE(row->control()->isEnabled());
  delete row;
}

// ---------------------------------------------------------------------------- index

QStringList idsOf(const QList<SettingsEntry> &entries) {
  QStringList ids;
  for (const SettingsEntry &entry : entries) ids << entry.id;
  return ids;
}

TEST_F(SettingsScreensTest, EntriesFollowTheRights) {
  const QStringList all = idsOf(settingsEntries());
  // The full catalogue holds 16 entries. The fake manager sees only the four listed, the admin and
  // a superadmin see all of them, a cashier with just roles.manage sees only roles, and no session
  // sees nothing.
  ASSERT_EQ(all.size(), 16);
  // The manager works in two restaurants: the admin's one.
  AppStateProbe(*state).setSession(AuthSession::fromJson(
      server.sessionFor(fake::kManagerEmail, admin.tenantId.value_or(QString()).toStdString())));
  EXPECT_EQ(idsOf(visibleSettingsEntries(*state)),
            (QStringList{"general", "domains", "payment-transactions", "branding"}));
  AppStateProbe(*state).setSession(admin);
  EXPECT_EQ(idsOf(visibleSettingsEntries(*state)), all);
  AuthSession super = admin;
  super.role = QStringLiteral("superadmin");
  super.userType = QStringLiteral("staff");
  super.user.type = QStringLiteral("staff");
  AppStateProbe(*state).setSession(super);
  EXPECT_EQ(idsOf(visibleSettingsEntries(*state)), all);
  asUser({QStringLiteral("roles.manage")});
  EXPECT_EQ(idsOf(visibleSettingsEntries(*state)), QStringList{"roles"});
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_TRUE(visibleSettingsEntries(*state).isEmpty());

  // With no permissions the index lists no entries and shows the no-access text naming
  // settings.view.
  asUser({});
  auto *page = show(new SettingsIndexScreen(*state));
  EXPECT_TRUE(page->shownIds().isEmpty());
  auto *text = find<QLabel>("settings-no-access");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("You do not have access to any settings. Ask an admin "
                                         "for the \"settings.view\" permission."));
  // Gaining settings.view rebuilds the page: the no-access text goes and general appears. The vat
  // entry stays hidden, so it needs more than settings.view.
  asUser({QStringLiteral("settings.view")});
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QLabel>("settings-no-access") == nullptr; }));
  EXPECT_NE(find<QWidget>("settings-entry-general"), nullptr);
  EXPECT_EQ(find<QWidget>("settings-entry-vat"), nullptr);
}

TEST_F(SettingsScreensTest, GridColumnsFollowTheWidth) {
  // The column count is 1 below 510 and 2 from 510 up to at least 700. It is 3 by 1000 and stays 3
  // at 2400.
  const std::pair<double, int> cases[] = {{509, 1}, {510, 2}, {700, 2}, {1000, 3}, {2400, 3}};
  for (const auto &[width, columns] : cases)
    EXPECT_EQ(settingsIndexColumns(width), columns) << width;
  auto *page = show(new SettingsIndexScreen(*state), 1280);
  EXPECT_EQ(page->columns(), 3);
  auto *general = find<QWidget>("settings-entry-general");
  ASSERT_NE(general, nullptr);
  // At the wide width, entry tiles have a height of 112.
  EXPECT_EQ(general->height(), 112);
  resizeTo(page, 600); // 568 available
  EXPECT_EQ(page->columns(), 2);
  // A 500 window leaves less than 510 available, so the grid drops to one column.
  resizeTo(page, 500);
  EXPECT_EQ(page->columns(), 1);
}

TEST_F(SettingsScreensTest, SearchFindsSettingsInBothLanguages) {
  // Items are built from the admin's visible entries with both the English and the Bengali titles.
  // A query in either language must return the hit keyed "settings-vat", the entry id with a
  // settings- prefix.
  QList<NavSettingsItem> items;
  for (const SettingsEntry &entry : visibleSettingsEntries(*state))
    items.append(
        NavSettingsItem{entry.id, entry.title.english(), entry.title.bengali(), entry.icon});
  for (const QString &query : {QStringLiteral("vat"), QStringLiteral("ভ্যাট")}) {
    SCOPED_TRACE(query.toStdString());
    QStringList ids;
    // Only settings items are passed and the other sources are empty. The interface language stays
    // English even for the Bengali query.
    for (const NavHit &hit : searchNav(query, QStringLiteral("en"), {}, {}, {}, items))
      ids << hit.key.value_or(QString());
    EXPECT_TRUE(ids.contains(QStringLiteral("settings-vat"))) << ids.join(',').toStdString();
  }
}

TEST_F(SettingsScreensTest, AnEntryOpensOnlyTheScreenRegisteredForIt) {
  // With no routes registered, every entry's route returns null. After cogs is registered, entry 5
  // must build a CogsSettingsScreen, so cogs is sixth in the catalogue.
  clearSettingsRoutes();
  for (const SettingsEntry &entry : settingsEntries())
    EXPECT_EQ(std::unique_ptr<QWidget>(entry.route(*state)), nullptr) << entry.id.toStdString();
  registerSettingsRoute(QStringLiteral("cogs"), &CogsSettingsScreen::route);
  std::unique_ptr<QWidget> cogs(settingsEntries()[5].route(*state));
  EXPECT_NE(qobject_cast<CogsSettingsScreen *>(cogs.get()), nullptr);
  cogs.reset();
  // The screen's deferred work is allowed to finish before routes are cleared for the tests that
  // follow.
  settleEvents(5);
  clearSettingsRoutes();
}

// ---------------------------------------------------------------------------- cost of goods

TEST_F(SettingsScreensTest, CogsReadsTheFlagAndSavesOneOrZero) {
  // The stored flag forms "TRUE", "1" and "true" read as on, while "yes", "0" and an absent key
  // read as off. Save always writes the flag back as "1" or "0".
  const struct {
    std::optional<const char *> stored;
    bool on;
  } cases[] = {{"TRUE", true}, {"1", true},  {"true", true},
               {"yes", false}, {"0", false}, {std::nullopt, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored.value_or("absent"));
    setSettings(c.stored ? Json{{"cogs_recipe_enabled", *c.stored}} : Json::object());
    auto *page = show(new CogsSettingsScreen(*state));
    ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
    auto *toggle = find<QCheckBox>("cogs-enabled");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->isChecked(), c.on);
    // Save is pressed without any edit, so the PUT shows the normalised form of what was read.
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
    EXPECT_EQ(lastPut(), (Json{{"cogs_recipe_enabled", c.on ? "1" : "0"}}));
    delete page;
  }
  EXPECT_EQ(messages.last(), QStringLiteral("Cost of Goods settings saved"));
}

// A settings save the server applied while its answer was lost (or replaced by a 5xx): Save
// pressed again is the same request under the same key, applied once.
TEST_F(SettingsScreensTest, CogsSavedAgainAfterAnAppliedFailureIsAppliedOnce) {
  // This route counts each PUT the store actually applies and echoes the body back. That lets the
  // test tell an applied write from a repeated one.
  server.route("PUT", "/api/tenant/settings",
               [](const fake::RecordedRequest &request, Json &store) {
                 store["settingsApplied"] = store.value("settingsApplied", 0) + 1;
                 return fake::Reply::json(
                     Json{{"message", "Settings updated"}, {"settings", request.json()}});
               });
  // For each fault that lets the server apply the write but spoils the reply, the first Save must
  // be applied once. The second Save, with faults cleared, must reuse the same operation key so
  // the server does not apply it again. That leaves settingsApplied at 1 with at least two PUTs
  // sharing one key.
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    server.withStore([](Json &store) { store["settingsApplied"] = 0; });
    setSettings(Json{{"cogs_recipe_enabled", "0"}});
    auto *page = show(new CogsSettingsScreen(*state));
    ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
    // Clicking the toggle moves the flag off the stored "0", so there is a change to save.
    find<QCheckBox>("cogs-enabled")->click();
    // Requests are cleared here so that keysOf only sees this round's PUTs.
    server.clearRequests();
    server.addFault("PUT", "/api/tenant/settings", f.fault);
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving() && !lastPut().is_null(); }));
    EXPECT_EQ(server.storeCopy()["settingsApplied"], 1);
    server.clearFaults();
    press("settings-save");
    // The success text may still be queued behind the failure message, so both the shown list and
    // the area's queue are checked.
    ASSERT_TRUE(waitUntil([&] {
      const QString saved = QStringLiteral("Cost of Goods settings saved");
      MessageArea *area = MessageArea::find(window.get());
      return (messages.contains(saved) || (area && area->queuedTexts().contains(saved))) &&
             !page->saving();
    }));
    EXPECT_EQ(server.storeCopy()["settingsApplied"], 1);
    const auto puts = server.requestsTo("PUT", "/api/tenant/settings");
    EXPECT_GE(puts.size(), 2u);
    EXPECT_EQ(fake::keysOf(puts).size(), 1u);
    messages.clear();
    delete page;
  }
}

TEST_F(SettingsScreensTest, CogsFailedFirstLoadKeepsSaveOffUntilRetry) {
  // The trailing 1 limits the fault to the first GET. Save stays off while nothing is loaded.
  // Retry reloads, enables Save and removes the error panel.
  server.addFault("GET", "/api/tenant/settings/all",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  auto *page = show(new CogsSettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  auto *save = find<QPushButton>("settings-save");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  ASSERT_NE(page->frame()->errorPanel(), nullptr);
  ASSERT_NE(page->frame()->errorPanel()->retryButton(), nullptr);
  page->frame()->errorPanel()->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && save->isEnabled(); }));
  // The error panel is removed through a deferred delete, so posted deletes are flushed before
  // checking that it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(page->frame()->errorPanel(), nullptr);
  EXPECT_TRUE(find<QCheckBox>("cogs-enabled")->isChecked()); // the demo's stored "1"
}

TEST_F(SettingsScreensTest, CogsLockedForTheDemoAndRefusedOffline) {
  // For the demo, the toggle and Save are disabled, and calling save() directly sends no PUT
  // either.
  asDemo();
  auto *page = show(new CogsSettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  EXPECT_FALSE(find<QCheckBox>("cogs-enabled")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  await(page->save());
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/settings").empty());
  delete page;

  // An online admin who then goes offline still gets a pressable Save. The store's offline refusal
  // then reaches the message area after the general failure prefix.
  AppStateProbe(*state).setSession(admin);
  auto *online = show(new CogsSettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !online->loading(); }));
  goOffline();
  settleEvents(2);
  ASSERT_TRUE(waitFor("the offline strip",
                      [&] { return find<QWidget>("settings-offline-strip") != nullptr; }));
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] { return !online->saving(); }));
  EXPECT_EQ(messages.last(), QStringLiteral("Something went wrong · ") + kSettingsOfflineRefusal);
}

// ---------------------------------------------------------------------------- loyalty

QString helpOf(QLineEdit *field) {
  // The help note lives on the SettingsField that parents the line edit. An empty string means
  // there is no such row or no note.
  auto *row = qobject_cast<SettingsField *>(field->parentWidget());
  return row && row->noteLabel() ? row->noteLabel()->text() : QString();
}

// A read that fails for network reasons while the PC counts as online shows the stored copy,
// says so and writes nothing back.
TEST_F(SettingsScreensTest, CogsAndLoyaltyKeepSaveOffOverAStoredCopy) {
  // Each page is built once with a working read and must reach an enabled Save. It is built again
  // with the GET dropped and must show the stale strip with Save off.
  setSettings(Json{{"cogs_enabled", "1"}, {"loyalty_enabled", "1"}, {"loyalty_earn_rate", "2"}});
  const auto pages =
      std::vector<std::function<QWidget *()>>{[this] { return new CogsSettingsScreen(*state); },
                                              [this] { return new LoyaltySettingsScreen(*state); }};
  for (const auto &make : pages) {
    server.clearFaults();
    QWidget *first = show(make());
    ASSERT_TRUE(waitUntil([&] {
      return find<QPushButton>("settings-save") && find<QPushButton>("settings-save")->isEnabled();
    }));
    delete first;
    server.addFault("GET", "/api/tenant/settings/all", fake::Fault::drop());
    QWidget *page = show(make());
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>("settings-stale-strip") != nullptr; }))
        << page->objectName().toStdString();
    EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
    delete page;
  }
}

TEST_F(SettingsScreensTest, LoyaltyHelpFollowsTheTypingAndSavesTheStoredForms) {
  // Worked help values: earn 1.5 on a ৳70 order gives 1.05, shown as 1 point, and earn 10 gives 7.
  // Redeem 5 means 100 points are worth ৳5. A 12.5% maximum of ৳500 is 62.5, shown as ৳63.
  setSettings(Json{{"loyalty_enabled", "TRUE"},
                   {"loyalty_earn_rate", "1.5"},
                   {"loyalty_redeem_rate", "5"},
                   {"loyalty_max_discount_percent", "12.5"}});
  auto *page = show(new LoyaltySettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  auto *earn = find<QLineEdit>("loyalty-earn-rate");
  auto *redeem = find<QLineEdit>("loyalty-redeem-rate");
  auto *max = find<QLineEdit>("loyalty-max-discount");
  ASSERT_TRUE(earn && redeem && max);
  EXPECT_TRUE(find<QCheckBox>("loyalty-enabled")->isChecked());
  EXPECT_TRUE(earn->isEnabled());
  EXPECT_EQ(helpOf(earn), QStringLiteral("Earn 1.5 → a ৳70 order earns 1 points."));
  EXPECT_EQ(helpOf(redeem), QStringLiteral("Redeem 5 → 100 points = ৳5 discount."));
  EXPECT_EQ(helpOf(max),
            QStringLiteral("Max 12.5% → on a ৳500 order, at most ৳63 can be paid with points."));

  // The window must be active and the field focused so that keyClicks types into it. The help is
  // then rebuilt on each edit.
  window->activateWindow();
  earn->setFocus();
  ASSERT_TRUE(waitUntil([&] { return earn->hasFocus(); }));
  earn->selectAll();
  QTest::keyClicks(earn, QStringLiteral("10"));
  EXPECT_EQ(helpOf(earn), QStringLiteral("Earn 10 → a ৳70 order earns 7 points."));
  state->notifyChanged(); // a state change leaves the typing alone
  settleEvents(2);
  // A cursor at 2 with the text intact shows that the rebuild did not reset and refill the field.
  EXPECT_TRUE(earn->hasFocus());
  EXPECT_EQ(earn->cursorPosition(), 2);
  EXPECT_EQ(earn->text(), QStringLiteral("10"));

  earn->setText(QStringLiteral("2abc"));
  // In the help, a maximum of 150 is shown clamped to 100, but Save must still refuse the value.
  max->setText(QStringLiteral("150"));
  EXPECT_EQ(helpOf(max),
            QStringLiteral("Max 100% → on a ৳500 order, at most ৳500 can be paid with points."));
  // Neither "2abc" nor a maximum above 100 is saved (in part or clamped).
  const std::size_t putsBefore = server.requestsTo("PUT", "/api/tenant/settings").size();
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] {
    return !messages.isEmpty() &&
           messages.last() == QStringLiteral("Enter the rates as numbers, e.g. 1.5, and the "
                                             "maximum as a percentage from 0 to 100");
  }));
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/settings").size(), putsBefore);
  messages.clear();
  // With the maximum fixed at 100, "2abc" alone still blocks the save, and no PUT is sent.
  max->setText(QStringLiteral("100"));
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/settings").size(), putsBefore);
  messages.clear();
  earn->setText(QStringLiteral("2"));
  max->setText(QStringLiteral("100"));
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  // This is the exact body: the flag is normalised to "1" and all four keys are sent as text in
  // this order.
  EXPECT_EQ(lastPut().dump(),
            R"({"loyalty_enabled":"1","loyalty_earn_rate":"2","loyalty_redeem_rate":"5",)"
            R"("loyalty_max_discount_percent":"100"})");
  EXPECT_EQ(messages.last(), QStringLiteral("Loyalty settings saved"));

  // Unchecking the flag disables the rate fields, but Save still sends their last values together
  // with "0".
  find<QCheckBox>("loyalty-enabled")->click();
  EXPECT_FALSE(earn->isEnabled());
  press("settings-save");
  ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
  EXPECT_EQ(lastPut().value("loyalty_enabled", ""), "0");
  EXPECT_EQ(lastPut().value("loyalty_earn_rate", ""), "2");
}

TEST_F(SettingsScreensTest, LoyaltyWithoutEntriesLoadsOffAndZero) {
  // "yes" reads as off. The missing rates show as 0 and are disabled because loyalty is off. The
  // out-of-range maximum is shown as stored, not clamped.
  setSettings(Json{{"loyalty_enabled", "yes"}, {"loyalty_max_discount_percent", "150"}});
  auto *page = show(new LoyaltySettingsScreen(*state));
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  EXPECT_FALSE(find<QCheckBox>("loyalty-enabled")->isChecked());
  for (const char *key : {"loyalty-earn-rate", "loyalty-redeem-rate"}) {
    auto *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_FALSE(field->isEnabled());
  }
  EXPECT_EQ(find<QLineEdit>("loyalty-max-discount")->text(), QStringLiteral("150"));
}

} // namespace
} // namespace kordal
