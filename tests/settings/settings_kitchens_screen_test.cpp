// The kitchens page against the fake tenant API: how each station's printer cell reads, which
// row actions a user gets and which the demo refuses, the form's save body, a test slip that
// reaches this PC's kitchen-print service, and the print status read after it.
#include "features/printing/printing_kitchen_service.h"
#include "features/printing/printing_printers.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_kitchens_screen.h"
#include "features/settings/settings_payment_methods_screen.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_texts.h"
#include "printing/printing_printer_sink.h"
#include "settings/settings_page_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_page_blocks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace kordal {
namespace {

// The tests count GET requests to this path to know how many times the page read print status.
constexpr const char *kPrintStatus = "/api/tenant/kitchens/print-status";

class KitchensScreenTest : public SettingsPageTest {
protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // Bars queue behind each other; a short display time lets the next one show soon.
    MessageArea::of(window.get())->setDisplayTime(20);
  }
  // Replaces all three collections at once. Devices and status default to empty arrays, so a test
  // can seed kitchens alone.
  void setKitchens(Json rows, Json devices = Json::array(), Json status = Json::array()) {
    server.withStore([&](Json &store) {
      store["kitchens"] = std::move(rows);
      store["kitchenDevices"] = std::move(devices);
      store["kitchenPrintStatus"] = std::move(status);
    });
  }
  // Waits until the load is done and the first status read has landed, which is revision 1. The
  // delay set here is the wait before status is read again after a test slip; one test lengthens
  // it.
  KitchensScreen *open(int width = 1280) {
    auto *page = show(new KitchensScreen(*state), width);
    page->setPrintStatusDelay(30);
    EXPECT_TRUE(waitUntil([&] { return !page->loading() && page->printStatusRevision() == 1; }));
    settleEvents(3);
    // Baseline count of status reads, so later checks only count reads the test itself caused.
    reads = server.requestsTo("GET", kPrintStatus).size();
    return page;
  }
  // Every text shown under the widget with the key: labels, elided labels and badges.
  QStringList textsOf(const QString &key) const {
    QWidget *root = find<QWidget>(key);
    // A marker entry rather than an empty list, so a missing cell cannot pass as a cell with no
    // text.
    if (!root) return {QStringLiteral("<none>")};
    QStringList texts;
    for (QWidget *w : root->findChildren<QWidget *>()) {
      // Only widgets visible under the root count, so a cell's hidden parts never reach the
      // comparison.
      if (!w->isVisibleTo(root)) continue;
      if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
        texts << label->text();
      else if (auto *elided = qobject_cast<ElidedLabel *>(w))
        texts << elided->text();
      else if (auto *badge = qobject_cast<StatusBadge *>(w))
        texts << badge->label();
    }
    return texts;
  }
  QStringList actionKeys(KitchensScreen *page, const Json &row) {
    QStringList keys;
    // Deletes each returned widget after taking its object name, so the widgets do not outlive the
    // call.
    for (QWidget *w : page->_rowActions(row)) {
      keys << w->objectName();
      delete w;
    }
    return keys;
  }
  // The row's button, once the table shows it again after a status read.
  void tapTestPrint() {
    // The table rebuilds its rows after each status read, so the button is looked up afresh on
    // every tap instead of being kept.
    ASSERT_TRUE(waitUntil([&] { return find<QToolButton>("kitchen-test-print-1") != nullptr; }));
    find<QToolButton>("kitchen-test-print-1")->click();
  }
  std::size_t reads = 0;
};

// Several cases are covered here. The name is read from both camelCase and snake_case keys, and
// the host is trimmed. A string "1" counts as active, and a kitchen id sent as a string still
// matches its row. Only live devices are listed. A device with a user is shown as user and name
// joined by a middle dot, and a device with no name shows as a dash.
TEST_F(KitchensScreenTest, PrinterCellsReadHostAutoPrintStatusAndDevices) {
  setKitchens(Json::parse(R"([
    {"id": 1, "name": "Pass", "isActive": true, "autoPrint": false},
    {"id": 2, "name": "Grill", "isActive": true, "printerHost": " 10.0.0.5 ", "printerPort": 0},
    {"id": 3, "name": "Bar", "isActive": "1", "auto_print": 1},
    {"id": 4, "name": "Bakery", "isActive": false, "printer_host": "10.0.0.9",
     "printer_port": 9101, "autoPrint": true}
  ])"),
              Json::parse(R"([
    {"live": true, "userName": "Rina", "name": "Pass PC", "kitchenIds": [4, 3]},
    {"live": true, "kitchenIds": [3]},
    {"live": false, "name": "Old PC", "kitchenIds": [4]}
  ])"),
              Json::parse(R"([
    {"kitchenId": 1, "status": "failed", "lastError": "Paper out"},
    {"kitchenId": "3", "status": "failed", "at": "2026-03-06T01:30:00+06:00"},
    {"kitchenId": 4, "status": "failed", "lastError": "Paper out", "at": "2026-03-01T09:00:00Z"}
  ])"));
  // open() already waited for the first status read, so every cell below carries its status.
  open();
  struct Case {
    const char *key;
    QStringList texts;
  };
  const Case cases[] = {
      // Neither host nor automatic printing: only the screen, whatever the status says.
      {"kitchen-printer-1", {"From a screen"}},
      // A port of 0 prints on 9100; no status row.
      {"kitchen-printer-2", {"10.0.0.5:9100", "Manual"}},
      // Failed without an error: the badge and its day (UTC) alone; a nameless device is "—".
      {"kitchen-printer-3",
       {"Desktop app printer", "Not printing", "Mar 5, 2026", "On: Rina · Pass PC, —"}},
      {"kitchen-printer-4",
       {"10.0.0.9:9101", "Not printing", "Mar 1, 2026", "On: Rina · Pass PC", "Paper out"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(textsOf(QString::fromLatin1(c.key)), c.texts);
  }
}

TEST_F(KitchensScreenTest, RowActionsFollowRightsAndTheDemoRefusesEveryWrite) {
  setKitchens(Json::parse(R"([
    {"id": 1, "name": "Pass", "isActive": true},
    {"id": 2, "name": "Grill", "isActive": false, "printerHost": "10.0.0.5"}
  ])"));
  // These rows are built by hand instead of being read from the page. Grill's row lacks a name,
  // yet it still yields all four actions.
  const Json pass = Json{{"id", 1}, {"name", "Pass"}, {"isActive", true}};
  const Json grill = Json{{"id", 2}, {"isActive", false}, {"printerHost", "10.0.0.5"}};
  {
    KitchensScreen *page = open();
    // Pass has no printer host, so it gets no test-print action. Grill, which has one, gets four
    // actions.
    EXPECT_EQ(actionKeys(page, pass),
              QStringList({"kitchen-toggle-1", "kitchen-edit-1", "kitchen-delete-1"}));
    EXPECT_EQ(actionKeys(page, grill), QStringList({"kitchen-toggle-2", "kitchen-test-print-2",
                                                    "kitchen-edit-2", "kitchen-delete-2"}));
    auto *toggle = find<QToolButton>("kitchen-toggle-2");
    ASSERT_NE(toggle, nullptr);
    // Grill is inactive, so its toggle offers to activate.
    EXPECT_EQ(toggle->toolTip(), "Activate");
    EXPECT_NE(find<QPushButton>("kitchen-create"), nullptr);
    // Each block deletes its page before the next open, so find only ever sees one page's widgets.
    delete page;
  }
  {
    asUser({"settings.view", "settings.delete"});
    KitchensScreen *page = open();
    // With only view and delete rights, the row keeps delete alone. Row taps, the create button
    // and the floating button all go away.
    EXPECT_EQ(actionKeys(page, grill), QStringList({"kitchen-delete-2"}));
    EXPECT_FALSE(bool(page->table()->fields().onRowTap));
    EXPECT_EQ(find<QPushButton>("kitchen-create"), nullptr);
    EXPECT_EQ(page->frame()->fab(), nullptr);
    delete page;
  }
  {
    asUser({"settings.view"});
    KitchensScreen *page = open();
    // With view alone, the table gets no row-actions callback at all.
    EXPECT_FALSE(bool(page->table()->fields().rowActions));
    delete page;
  }
  asDemo();
  KitchensScreen *page = open();
  const QString demo = SettingsText::demoCannotChange.english();
  // In the demo, every write button is still shown but disabled, with the demo's refusal as its
  // tooltip.
  for (const char *key : {"kitchen-toggle-2", "kitchen-test-print-2", "kitchen-delete-2"}) {
    SCOPED_TRACE(key);
    auto *button = find<QToolButton>(key);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), demo);
  }
  auto *create = find<QPushButton>("kitchen-create");
  ASSERT_NE(create, nullptr);
  EXPECT_FALSE(create->isEnabled());
  EXPECT_EQ(create->toolTip(), demo);
  EXPECT_EQ(page->frame()->fab(), nullptr);
  // The test-print button is disabled, so no slip request ever reaches the server.
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/kitchens/2/test-print").empty());
}

TEST_F(KitchensScreenTest, TheFormKeepsTheRollWidthAndSendsItsBody) {
  setKitchens(Json::parse(R"([{"id": 2, "name": "Grill", "isActive": true,
    "printerHost": "10.0.0.5", "printerPort": -1, "printerPaper": "80mm"}])"));
  KitchensScreen *page = open();
  ASSERT_NE(find<QToolButton>("kitchen-edit-2"), nullptr);
  find<QToolButton>("kitchen-edit-2")->click();
  settleEvents(3);
  ASSERT_TRUE(waitFor("the form", [&] { return find<QLineEdit>("kitchen-printer-port"); }));
  auto *host = find<QLineEdit>("kitchen-printer-host");
  auto *port = find<QLineEdit>("kitchen-printer-port");
  ASSERT_NE(host, nullptr);
  ASSERT_NE(port, nullptr);
  // A stored port of -1 shows as the default 9100, just as port 0 does in the cells test.
  EXPECT_EQ(port->text(), "9100");
  press("kitchen-paper-58mm");
  // An empty host hides the roll-width buttons. Typing a host again brings them back with the 58mm
  // choice kept, not the row's stored 80mm.
  host->setText(QString());
  EXPECT_EQ(find<QPushButton>("kitchen-paper-58mm"), nullptr);
  host->setText(QStringLiteral("10.0.0.7"));
  ASSERT_NE(find<QPushButton>("kitchen-paper-58mm"), nullptr);
  EXPECT_TRUE(find<QPushButton>("kitchen-paper-58mm")->isChecked());
  // The form lets this port through; the body below carries 70000 unchanged.
  port->setText(QStringLiteral("70000"));
  find<QLineEdit>("kitchen-name")->setText(QStringLiteral("  Grill 2  "));
  find<QPlainTextEdit>("kitchen-description")->setPlainText(QStringLiteral("   "));
  auto *sheet = window->findChild<FormSheet *>();
  ASSERT_NE(sheet, nullptr);
  press("form-sheet-save");
  ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/api/tenant/kitchens/2").empty(); }));
  // The expected body also fixes key order. The name is trimmed, a blank description becomes null,
  // and autoPrint is false because the row never had it.
  EXPECT_EQ(sent("PUT", "/api/tenant/kitchens/2")[0].json().dump(),
            R"({"name":"Grill 2","description":null,"isActive":true,"printerHost":"10.0.0.7",)"
            R"("printerPort":70000,"printerPaper":"58mm","autoPrint":false})");
  // After the save, the page's rows come to show the new name before the success message is
  // checked.
  ASSERT_TRUE(waitUntil([&] { return page->rows().at(0).value("name", "") == "Grill 2"; }));
  EXPECT_TRUE(messages.contains("Kitchen updated · Grill 2"));
}

// Typing the printer's address brings in the roll width in room kept for it: the sheet
// neither grows nor moves its Save button or the address field.
TEST_F(KitchensScreenTest, TypingAnAddressMovesNothingInTheAddSheet) {
  setKitchens(Json::array());
  open();
  press("kitchen-create");
  ASSERT_TRUE(waitFor("the form", [&] { return find<QLineEdit>("kitchen-printer-host"); }));
  auto *host = find<QLineEdit>("kitchen-printer-host");
  // Returns the widget's rect in window coordinates. A missing widget gives an empty rect, which
  // the save assertion below would catch.
  const auto place = [&](const char *key) {
    QWidget *w = find<QWidget>(key);
    return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
  };
  ASSERT_TRUE(waitFor("the save button", [&] { return find<QPushButton>("form-sheet-save"); }));
  settleEvents(3); // the sheet's opening layout is done
  const QRect save = place("form-sheet-save");
  const QRect address = place("kitchen-printer-host");
  ASSERT_FALSE(save.isEmpty());
  // While the address is empty, the roll width is not shown.
  EXPECT_EQ(find<QPushButton>("kitchen-paper-80mm"), nullptr);
  QTest::keyClicks(host, QStringLiteral("10.0.0.9"));
  ASSERT_TRUE(waitFor("the roll width", [&] { return find<QPushButton>("kitchen-paper-80mm"); }));
  settleEvents(3);
  EXPECT_EQ(place("form-sheet-save"), save);
  EXPECT_EQ(place("kitchen-printer-host"), address);
  // Clearing the address hides the roll width again, and Save still stays in place.
  host->clear();
  ASSERT_TRUE(waitFor("no roll width", [&] { return !find<QPushButton>("kitchen-paper-80mm"); }));
  settleEvents(3);
  EXPECT_EQ(place("form-sheet-save"), save);
}

TEST_F(KitchensScreenTest, ATestSlipWakesThisPcsServiceThenTheStatusIsReadAgain) {
  kordal::testing::PrinterSink sink;
  // A kitchen printer for kitchen 1, saved for this PC, that prints to the test sink's local port.
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  printer.name = QStringLiteral("Main kitchen printer");
  printer.kitchenId = 1;
  printer.host = QStringLiteral("127.0.0.1");
  printer.port = sink.port();
  const QString tenant = QString::fromUtf8(fake::kDemoTenantId);
  saveConfiguredPrinters(*preferences, tenant, {printer});
  // Starts from the service's own timings and changes only these. Every pause and backoff is a
  // minute or more, so any quick claim after the tap has to come from a wake.
  KitchenPrintTimings timings = kitchen->timings();
  timings.listening = 40ms;
  timings.quickAnswer = 300ms;
  timings.quickPause = 60s;
  timings.noPrinterPause = 60s;
  timings.stoppedPause = 60s;
  timings.firstBackoff = 60s;
  timings.maxBackoff = 600s;
  kitchen->setTimings(timings);
  server.withStore([](Json &store) { store["printClaim"] = Json{{"holdMs", 0}}; });
  const char *claim = "/api/tenant/print-jobs/claim";
  kitchen->start(tenant);
  // Waits for the first claim and for the service to settle into its pause, so the claim count
  // taken next is a steady baseline.
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", claim).empty(); }));
  ASSERT_TRUE(waitUntil([&] { return kitchen->pausing(); }));
  const std::size_t claimsBefore = server.requestsTo("POST", claim).size();

  KitchensScreen *page = open();
  tapTestPrint();
  // The pause is a minute long: only the wake claims the slip this soon.
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 1; }));
  EXPECT_GT(server.requestsTo("POST", claim).size(), claimsBefore);
  EXPECT_TRUE(sink.received().contains("TEST PRINT"));
  EXPECT_TRUE(messages.contains("Test slip sent to the printer · Main kitchen"));
  ASSERT_TRUE(waitUntil([&] { return page->printStatusRevision() == 2; }));
  // Exactly one more status read than the baseline: the slip caused a single re-read.
  EXPECT_EQ(server.requestsTo("GET", kPrintStatus).size(), reads + 1);
  kitchen->stop();

  // A failure says why and reads nothing again.
  server.addFault("POST", "/api/tenant/kitchens/{id}/test-print",
                  fake::Fault::answer(500, R"({"message": "Printer queue is full"})", 1));
  tapTestPrint();
  ASSERT_TRUE(waitUntil(
      [&] { return messages.contains("Could not send a test slip: Printer queue is full"); }));
  // Waits well past the page's 30 ms status delay, so a re-read, if one were scheduled, would
  // already show in the count.
  settleEvents(5);
  QTest::qWait(80);
  EXPECT_EQ(server.requestsTo("GET", kPrintStatus).size(), reads + 1);

  // Closed during the wait: nothing is read.
  page->setPrintStatusDelay(1500);
  tapTestPrint();
  // One test-print POST per tap in this test. The third confirms the tap reached the server before
  // the page is closed.
  ASSERT_TRUE(waitUntil(
      [&] { return server.requestsTo("POST", "/api/tenant/kitchens/1/test-print").size() == 3; }));
  QTest::qWait(100);
  // The page is deleted about 100 ms into its 1500 ms delay. The 1800 ms wait outlasts that delay,
  // so a read still pending would show in the count.
  delete page;
  QTest::qWait(1800);
  EXPECT_EQ(server.requestsTo("GET", kPrintStatus).size(), reads + 1);
}

TEST_F(KitchensScreenTest, AFailedStatusReadEmptiesTheMapAndAnObjectListIsEmpty) {
  setKitchens(Json::parse(R"([{"id": 1, "name": "Pass", "printerHost": "10.0.0.5"}])"),
              Json::array(),
              Json::parse(R"([{"kitchenId": 1, "status": "failed", "lastError": "Jam"}])"));
  KitchensScreen *page = open();
  EXPECT_EQ(page->printStatus().size(), 1);
  server.addFault("GET", kPrintStatus, fake::Fault::answer(500, R"({"message": "down"})"));
  // Calls the status load directly, without awaiting it, so the failed read is the only thing
  // happening.
  fireAndForget(page->_loadPrintStatus(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return page->printStatus().isEmpty(); }));
  // The cell shows the empty map once the table has redrawn.
  EXPECT_TRUE(waitForEqual([&] { return textsOf(QStringLiteral("kitchen-printer-1")); },
                           QStringList({"10.0.0.5:9100", "Manual"})));
  // A failed status read clears the map without showing any message.
  EXPECT_TRUE(messages.isEmpty());

  // Kitchens set to a single object instead of an array; the page loads this as zero rows.
  server.withStore([](Json &store) { store["kitchens"] = Json{{"id", 1}, {"name", "Pass"}}; });
  fireAndForget(page->_load(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return page->rows().empty() && !page->loading(); }));
  EXPECT_TRUE(
      waitFor("the empty table's panel", [&] { return page->table()->emptyState() != nullptr; }));
}

// The settings lists say when they show the saved copy: the notice comes with the lost
// connection and goes with its return.
TEST_F(KitchensScreenTest, SettingsListsShowTheOfflineNoticeOnlyWhileOffline) {
  setKitchens(Json::parse(R"([{"id": 1, "name": "Pass"}])"));
  const struct {
    const char *name;
    std::function<ListScreen *()> make;
  } pages[] = {
      {"kitchens", [this] { return new KitchensScreen(*state); }},
      {"payment methods", [this] { return new PaymentMethodsScreen(*state); }},
      {"transactions", [this] { return new PaymentTransactionsScreen(*state); }},
  };
  const auto offlineNotice = [&] { return find<QWidget>("settings-offline-strip") != nullptr; };
  // Each page runs the same steps: load, go offline, come back online. It is deleted at the end of
  // the loop, so the strip found belongs to that page alone.
  for (const auto &page : pages) {
    SCOPED_TRACE(page.name);
    ListScreen *shown = show(page.make());
    ASSERT_TRUE(waitFor("the first load", [&] { return !shown->loading(); }));
    EXPECT_FALSE(offlineNotice());
    goOffline();
    EXPECT_TRUE(waitFor("the offline notice", offlineNotice));
    connectivity.setOnline(true);
    EXPECT_TRUE(waitFor("no offline notice", [&] { return !offlineNotice(); }));
    delete shown;
  }
}

} // namespace
} // namespace kordal
