// The outlets page against the fake tenant API: what a partial answer shows and saves, the save
// sequence read from the request log (settings first, then each changed station in list order,
// stopping at the first failure), the station's owner seen by the kitchens list afterwards, and
// the locks: a failed first load, the demo and a stored copy that Save may not write back.
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_outlets_screen.h"
#include "settings/settings_page_fixture.h"
#include "ui/ui_form_fields.h"

#include <QCheckBox>
#include <QComboBox>

namespace kordal {
namespace {

// Outlet settings endpoint, used both for the GET on load and the PUT on save.
constexpr const char *kOutlets = "/api/tenant/outlets";

class OutletsScreenTest : public SettingsPageTest {
protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    MessageArea::of(window.get())->setDisplayTime(20);
  }
  // Writes into the fake server's store before a page opens, so the page's first load reads these
  // values.
  void setOutlets(Json outlets, Json kitchens) {
    server.withStore([&](Json &store) {
      store["outlets"] = std::move(outlets);
      store["kitchens"] = std::move(kitchens);
    });
  }
  // Waits for the first load to end, then settles pending events so the widgets built from the
  // answer exist before tests look them up by name.
  OutletsScreen *open(int width = 1280) {
    auto *page = show(new OutletsScreen(*state), width);
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Chooses the option with the label, as a tap does.
  void pick(const char *key, const QString &label) {
    auto *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    const int index = box->findText(label);
    ASSERT_GE(index, 0) << label.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  QString shown(const char *key) const {
    auto *box = find<QComboBox>(key);
    return box ? box->currentText() : QStringLiteral("<none>");
  }
  // Waits for saving to end, then settles events so the follow-up messages and quiet reload have
  // been processed.
  void save(OutletsScreen *page) {
    press("settings-save");
    ASSERT_TRUE(waitUntil([&] { return !page->saving(); }));
    settleEvents(2);
  }
  // Method and path of every write, in order.
  QStringList writes() const {
    QStringList out;
    for (const fake::RecordedRequest &r : server.requests())
      if (r.method == "PUT" || r.method == "POST")
        out << QString::fromStdString(r.method + " " + r.path);
    return out;
  }

  // The flags use mixed spellings on purpose: perOutletStock as 1 and snake-case auto_table_status
  // as "true". The saved payload shows both read as true. Outlet 2 has no config, so it takes the
  // defaults.
  const Json twoOutlets = Json::parse(R"({"enabled": true, "basis": "item_value",
    "perOutletStock": 1, "auto_table_status": "true", "outlets": [
      {"id": 1, "name": "Main hall", "isActive": true, "isMain": true,
       "config": {"mode": "pay_first", "kotTrigger": "on_payment"}},
      {"id": 2, "name": "Juice bar", "isActive": false}]})");
  // Bakery's branchId 9 matches no outlet, and Juices has no owner.
  const Json threeKitchens = Json::parse(R"([
    {"id": 1, "name": "Grill", "isActive": true, "branchId": 1},
    {"id": 2, "name": "Juices", "isActive": true, "branchId": null},
    {"id": 3, "name": "Bakery", "isActive": false, "branchId": 9}])");
};

TEST_F(OutletsScreenTest, DefaultsAreShownAndSavedForWhatTheAnswerLacks) {
  // The answer has no "enabled", an invalid basis and invalid per-outlet config, and the kitchen
  // list is empty.
  setOutlets(Json::parse(R"({"basis": "even", "outlets": [
      {"id": 2, "name": "Juice bar", "isActive": true, "config": {"mode": "x", "kotTrigger": 3}},
      {"id": 3, "name": "Tea stall", "isActive": true}]})"),
             Json::array());
  OutletsScreen *page = open();
  // No "enabled": only the first card and its hint.
  EXPECT_NE(find<QWidget>("outlets-off-hint"), nullptr);
  EXPECT_EQ(find<QWidget>("outlet-row-2"), nullptr);
  EXPECT_EQ(find<QComboBox>("outlet-basis"), nullptr);
  find<QCheckBox>("outlets-enabled")->click();
  EXPECT_EQ(find<QWidget>("outlets-off-hint"), nullptr);
  // After enabling, each invalid value is shown as its default, and the save sends those defaults.
  EXPECT_EQ(shown("outlet-basis"), "Share of the whole bill (recommended)");
  for (const char *key : {"outlet-mode-2", "outlet-mode-3"})
    EXPECT_EQ(shown(key), "Pay later — table service") << key;
  for (const char *key : {"outlet-kot-2", "outlet-kot-3"})
    EXPECT_EQ(shown(key), "Send to kitchen when the order is confirmed") << key;
  EXPECT_NE(find<QWidget>("outlets-no-kitchens"), nullptr);
  save(page);
  const auto puts = sent("PUT", kOutlets);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(
      puts[0].json().dump(),
      R"({"enabled":true,"basis":"proportional","perOutletStock":false,)"
      R"("autoTableStatus":false,"outlets":[{"id":2,"mode":"pay_later",)"
      R"("kotTrigger":"on_confirm"},{"id":3,"mode":"pay_later","kotTrigger":"on_confirm"}]})");
  EXPECT_TRUE(messages.contains("Outlet settings saved"));
}

TEST_F(OutletsScreenTest, SaveSendsTheSettingsThenEachChangedStationInListOrder) {
  setOutlets(twoOutlets, threeKitchens);
  OutletsScreen *page = open();
  // Bakery's owner is no outlet: the hint shows, and it is not sent unless changed.
  EXPECT_EQ(shown("kitchen-owner-3"), "");
  EXPECT_EQ(
      qobject_cast<FormSelect *>(find<QComboBox>("kitchen-owner-3")->parentWidget())->shownValue(),
      std::nullopt);
  EXPECT_EQ(shown("kitchen-owner-1"), "Main hall");

  // With no edits, only the settings PUT goes out, carrying the values as they were read.
  save(page);
  EXPECT_EQ(writes(), QStringList{"PUT /api/tenant/outlets"});
  EXPECT_EQ(
      sent("PUT", kOutlets)[0].json().dump(),
      R"({"enabled":true,"basis":"item_value","perOutletStock":true,)"
      R"("autoTableStatus":true,"outlets":[{"id":1,"mode":"pay_first",)"
      R"("kotTrigger":"on_payment"},{"id":2,"mode":"pay_later","kotTrigger":"on_confirm"}]})");

  // Clearing the log makes writes() reflect only the next save.
  server.clearRequests();
  pick("kitchen-owner-2", QStringLiteral("Juice bar"));
  pick("kitchen-owner-1", QStringLiteral("Not set"));
  // Back to what was loaded: nothing to send for it.
  pick("kitchen-owner-3", QStringLiteral("Main hall"));
  pick("kitchen-owner-3", QStringLiteral("Not set"));
  // In the end, station 2 goes to outlet 2, station 1 to no owner and station 3 to outlet 1.
  // Station 3 differs from its loaded 9, so all three are sent.
  pick("kitchen-owner-3", QStringLiteral("Juice bar"));
  pick("kitchen-owner-3", QStringLiteral("Main hall"));
  pick("kitchen-owner-1", QStringLiteral("Main hall"));
  pick("kitchen-owner-1", QStringLiteral("Not set"));
  save(page);
  // Stations are sent in list order (1, 2, 3), not in the order they were picked.
  EXPECT_EQ(writes(), QStringList({"PUT /api/tenant/outlets", "PUT /api/tenant/kitchens/1",
                                   "PUT /api/tenant/kitchens/2", "PUT /api/tenant/kitchens/3"}));
  EXPECT_EQ(sent("PUT", "/api/tenant/kitchens/1")[0].json().dump(), R"({"branchId":null})");
  EXPECT_EQ(sent("PUT", "/api/tenant/kitchens/2")[0].json().dump(), R"({"branchId":2})");
  EXPECT_EQ(sent("PUT", "/api/tenant/kitchens/3")[0].json().dump(), R"({"branchId":1})");
  // The quiet reload took the new owners in.
  ASSERT_TRUE(waitUntil([&] { return page->ownersAtLoad().value(2) == 2; }));
  EXPECT_EQ(page->ownersAtLoad().value(1), std::nullopt);

  // The station now belongs to outlet 2; the tenant-wide list still shows it from branch 1.
  await(state->selectBranch(QStringLiteral("1")));
  // With branch 1 selected, the kitchens read still returns all three stations, showing the moved
  // one with its new branchId 2.
  const Json list = await(state->cachedRead(QStringLiteral("kitchens"), "/api/tenant/kitchens"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]["name"], "Juices");
  EXPECT_EQ(list[1]["branchId"], 2);
}

// The failure on station 2 stops the save before station 3.
TEST_F(OutletsScreenTest, AFailingStationStopsTheRestAndTheNextSaveSendsThemAgain) {
  setOutlets(twoOutlets, threeKitchens);
  OutletsScreen *page = open();
  pick("kitchen-owner-1", QStringLiteral("Juice bar"));
  pick("kitchen-owner-2", QStringLiteral("Main hall"));
  pick("kitchen-owner-3", QStringLiteral("Juice bar"));
  find<QCheckBox>("outlets-per-outlet-stock")->click();
  server.addFault("PUT", "/api/tenant/kitchens/2",
                  fake::Fault::answer(500, R"({"message": "Station is busy"})", 1));
  server.clearRequests();
  save(page);
  // Station 3 was never attempted.
  EXPECT_EQ(writes(), QStringList({"PUT /api/tenant/outlets", "PUT /api/tenant/kitchens/1",
                                   "PUT /api/tenant/kitchens/2"}));
  EXPECT_TRUE(messages.contains("Something went wrong · Station is busy"));
  EXPECT_FALSE(messages.contains("Outlet settings saved"));
  // The settings PUT had already been applied, so the store holds the toggled stock flag even
  // though the save as a whole reported failure.
  EXPECT_EQ(server.storeCopy()["outlets"]["perOutletStock"], false);
  // The edits stay on screen.
  EXPECT_EQ(shown("kitchen-owner-3"), "Juice bar");

  server.clearRequests();
  // Station 1 is sent again although its earlier write succeeded. After a failed save, every
  // station that still differs from the loaded owners goes out.
  save(page);
  EXPECT_EQ(writes(), QStringList({"PUT /api/tenant/outlets", "PUT /api/tenant/kitchens/1",
                                   "PUT /api/tenant/kitchens/2", "PUT /api/tenant/kitchens/3"}));
  EXPECT_TRUE(messages.contains("Outlet settings saved"));
}

// After a failed first load, Save is disabled, and even a direct _save call sends nothing.
TEST_F(OutletsScreenTest, AFailedFirstLoadAndTheDemoLockSaving) {
  setOutlets(twoOutlets, threeKitchens);
  server.addFault("GET", kOutlets, fake::Fault::answer(500, R"({"message": "down"})", 1));
  OutletsScreen *page = open();
  EXPECT_FALSE(page->loaded());
  auto *saveButton = find<QPushButton>("settings-save");
  ASSERT_NE(saveButton, nullptr);
  EXPECT_FALSE(saveButton->isEnabled());
  fireAndForget(page->_save(), QStringLiteral("test"));
  settleEvents(3);
  EXPECT_TRUE(sent("PUT", kOutlets).empty());
  // The retry reads an answer and unlocks Save.
  fireAndForget(page->_load(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return page->loaded() && !page->loading(); }));
  EXPECT_TRUE(saveButton->isEnabled());
  // Deletes the page so the demo run opens a new page under demo mode.
  delete page;

  // In the demo, every checkbox and choice box is disabled, and a direct _save still sends no PUT.
  asDemo();
  page = open();
  for (const char *key :
       {"outlets-enabled", "outlets-per-outlet-stock", "outlets-auto-table-status"}) {
    auto *box = find<QCheckBox>(key);
    ASSERT_NE(box, nullptr) << key;
    EXPECT_FALSE(box->isEnabled()) << key;
  }
  for (const char *key : {"outlet-basis", "outlet-mode-1", "outlet-kot-2", "kitchen-owner-1"}) {
    auto *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    EXPECT_FALSE(box->isEnabled()) << key;
  }
  EXPECT_FALSE(find<QPushButton>("settings-save")->isEnabled());
  fireAndForget(page->_save(), QStringLiteral("test"));
  settleEvents(3);
  EXPECT_TRUE(sent("PUT", kOutlets).empty());
}

// The first visit stores the copy; another manager then splits bills proportionally.
class OutletsStoredCopyTest : public OutletsScreenTest {
protected:
  // The first visit stores a local copy with item_value. The server is then changed to
  // proportional, so the basis a page shows tells whether it came from the copy or from a fresh
  // read.
  void SetUp() override {
    OutletsScreenTest::SetUp();
    // Returns early if the base setup failed fatally, so the rest of this setup does not run.
    if (HasFatalFailure()) return;
    setOutlets(twoOutlets, threeKitchens);
    delete open();
    settleEvents(2);
    server.withStore([](Json &store) { store["outlets"]["basis"] = "proportional"; });
  }
  bool saveEnabled() {
    auto *button = find<QPushButton>("settings-save");
    return button && button->isEnabled();
  }
  bool visible(const char *key) {
    QWidget *widget = find<QWidget>(key);
    return widget && widget->isVisible();
  }
};

// A dropped read while online falls back to the stored copy with the stale strip. Save is off, and
// a direct _save leaves the server untouched.
TEST_F(OutletsStoredCopyTest, AFailedReadWhileOnlineShowsTheCopyWithSaveOff) {
  server.addFault("GET", kOutlets, fake::Fault::drop());
  OutletsScreen *page = open();
  ASSERT_TRUE(state->isOnline());
  EXPECT_TRUE(page->loaded());
  EXPECT_EQ(page->settings().basis, "item_value");
  EXPECT_TRUE(visible("settings-stale-strip"));
  EXPECT_FALSE(saveEnabled());
  await(page->_save());
  EXPECT_TRUE(sent("PUT", kOutlets).empty());
  EXPECT_EQ(server.storeCopy()["outlets"]["basis"], "proportional");

  // With the fault cleared, a reload shows the server's proportional basis, re-enables Save and
  // hides the strip.
  server.clearFaults();
  await(page->_load());
  ASSERT_TRUE(waitUntil([&] { return saveEnabled(); }));
  EXPECT_EQ(page->settings().basis, "proportional");
  EXPECT_FALSE(visible("settings-stale-strip"));
}

// Opened offline, the page shows the copy with the offline strip. Coming back online reloads it
// without any call from the test.
TEST_F(OutletsStoredCopyTest, OpenedOfflineItReloadsWhenTheConnectionReturns) {
  goOffline();
  OutletsScreen *page = open();
  EXPECT_EQ(page->settings().basis, "item_value");
  EXPECT_TRUE(visible("settings-offline-strip"));
  EXPECT_FALSE(saveEnabled());
  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return page->settings().basis == "proportional"; }));
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && saveEnabled(); }));
}

// An edit made offline survives the reconnect. The kept strip appears, the copy's basis stays, and
// Save stays off.
TEST_F(OutletsStoredCopyTest, EditsMadeOfflineAreKeptAndMarkedWhenTheConnectionReturns) {
  goOffline();
  OutletsScreen *page = open();
  auto *stock = find<QCheckBox>("outlets-per-outlet-stock");
  ASSERT_NE(stock, nullptr);
  ASSERT_TRUE(stock->isChecked());
  stock->click();
  ASSERT_FALSE(page->settings().perOutletStock);
  connectivity.setOnline(true);
  EXPECT_TRUE(waitUntil([&] { return visible("settings-kept-strip"); }));
  EXPECT_FALSE(page->settings().perOutletStock);
  EXPECT_EQ(page->settings().basis, "item_value");
  EXPECT_FALSE(saveEnabled());
}

} // namespace
} // namespace kordal
