/*
 * Tests the printer settings layer. ConfiguredPrinter must read lenient JSON and write it back in
 * a fixed key order, and only some stored list entries are kept. Further rules derive link, cut
 * and print mode, and pick kitchen heads from a list. Other tests cover the names taken as virtual
 * printers, and the per-tenant preference keys with their one-time migration. The last tests
 * install a SystemPrinterSource through setSystemPrinterSource to show three things: system models
 * feed the print mode, the model map is reused until forgotten or an unknown url appears, and
 * listing runs off the event loop thread. TearDown clears the source after every PrinterStore
 * test.
 */
#include "features/printing/printing_printers.h"

#include "data/preferences.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "support/task_wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace kordal;

namespace {

// Parses a JSON literal, so the test tables can stay as raw strings.
Json js(const char *text) { return parseJson(std::string_view(text)); }

// The print system of a test: a fixed list, counted calls, optional failure.
class FakePrinterSource final : public SystemPrinterSource {
public:
  explicit FakePrinterSource(QList<SystemPrinter> printers) : _printers(std::move(printers)) {}
  QList<SystemPrinter> listPrinters() override {
    ++calls;
    if (fail) throw std::runtime_error("scheduler not running");
    std::lock_guard lock(_mutex);
    return _printers;
  }
  void setPrinters(QList<SystemPrinter> printers) {
    std::lock_guard lock(_mutex);
    _printers = std::move(printers);
  }
  // Atomic because the source may be called off the test thread.
  std::atomic<int> calls{0};
  std::atomic<bool> fail{false};

private:
  std::mutex _mutex;
  QList<SystemPrinter> _printers;
};

// Builds a printer whose name equals its url. A null model leaves the model empty.
SystemPrinter queue(const char *url, const char *model) {
  SystemPrinter p;
  p.url = QString::fromUtf8(url);
  p.name = p.url;
  if (model) p.model = QString::fromUtf8(model);
  return p;
}

// Each test gets a fresh preferences file in its own temporary folder, so stored lists never leak
// between tests.
class PrinterStore : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    prefs = std::make_unique<Preferences>(folder.filePath("preferences.ini"));
  }
  void TearDown() override { setSystemPrinterSource(nullptr); }
  QTemporaryDir folder;
  std::unique_ptr<Preferences> prefs;
};

TEST(ConfiguredPrinterJson, ReadsLeniently) {
  const ConfiguredPrinter p = ConfiguredPrinter::fromJson(js(
      R"({"url":"XP-80","enabled":"no","rotate":1,"mine":"true","dx":"1.5","dy":true,"kitchenId":"7",
          "port":"abc","host":"  10.0.0.5 ","mode":"laser","drawer":"cash","cut":"yes","name":" Front "})"));
  // A missing role gives receipt, and a receipt's default paper of 80mm.
  EXPECT_EQ(p.role, PrinterRole::receipt);
  EXPECT_EQ(p.paperSize, "80mm");
  // Booleans are taken only from JSON booleans: "no", 1 and "true" leave the defaults of enabled
  // true and rotate and mine false.
  EXPECT_TRUE(p.enabled);
  EXPECT_FALSE(p.rotate180);
  EXPECT_FALSE(p.mine);
  // Numbers may come as strings, so "1.5" gives 1.5 and "7" gives 7, while true for dy gives 0.
  EXPECT_EQ(p.offsetXMm, 1.5);
  EXPECT_EQ(p.offsetYMm, 0);
  EXPECT_EQ(p.kitchenId, 7);
  // A port that is not a number falls back to 9100.
  EXPECT_EQ(p.port, 9100);
  // The host is trimmed, while the name keeps its spaces as typed.
  EXPECT_EQ(p.host, "10.0.0.5");
  EXPECT_EQ(p.name, " Front ");
  // Unknown mode and cut strings are dropped to nullopt instead of guessed.
  EXPECT_EQ(p.mode, std::nullopt);
  EXPECT_EQ(p.drawer, CashDrawer::cash);
  EXPECT_EQ(p.cut, std::nullopt);

  const ConfiguredPrinter label = ConfiguredPrinter::fromJson(
      js(R"({"url":"Zebra","role":"label","mode":"escpos","kitchenId":3.9,
                                          "port":70000,"enabled":false,"cut":false})"));
  // A label's default paper is 40*30mm.
  EXPECT_EQ(label.paperSize, "40*30mm");
  // A label prints through the driver even with escpos saved.
  EXPECT_EQ(label.effectiveMode(), PrintMode::driver);
  // 3.9 is cut to 3.
  EXPECT_EQ(label.kitchenId, 3);
  EXPECT_EQ(label.port, 70000); // stored as typed; checked when it is used
  EXPECT_FALSE(label.enabled);
  EXPECT_EQ(label.cut, false);
  EXPECT_EQ(ConfiguredPrinter::fromJson(js(R"({"kitchenId":"x"})")).kitchenId, std::nullopt);
  // Role names are matched exactly, so "Kitchen" falls back to receipt.
  EXPECT_EQ(ConfiguredPrinter::fromJson(js(R"({"role":"Kitchen"})")).role, PrinterRole::receipt);
}

TEST(ConfiguredPrinterJson, WritesKeysInOrder) {
  // Unset name, mode, driver, cut and drawer are left out, while kitchenId is written as null.
  EXPECT_EQ(
      dumpJson(ConfiguredPrinter(QStringLiteral("POS-80")).toJson()),
      R"({"url":"POS-80","role":"receipt","paper":"80mm","rotate":false,"dx":0.0,"dy":0.0,)"
      R"("enabled":true,"auto":true,"perUnit":true,"kitchenId":null,"host":"","port":9100,"mine":false})");
  ConfiguredPrinter full(QString(), PrinterRole::kitchen);
  full.name = QStringLiteral("Grill");
  full.offsetXMm = 1;
  full.offsetYMm = -0.5;
  full.kitchenId = 4;
  full.host = QStringLiteral("10.0.0.9");
  full.mode = PrintMode::escpos;
  full.driver = QStringLiteral("Generic");
  full.cut = false;
  full.drawer = CashDrawer::off;
  // Every optional key that is set comes after mine, in the order name, mode, driver, cut, drawer.
  // name is the exception and goes right after url.
  EXPECT_EQ(
      dumpJson(full.toJson()),
      R"({"url":"","name":"Grill","role":"kitchen","paper":"80mm","rotate":false,"dx":1.0,"dy":-0.5,)"
      R"("enabled":true,"auto":true,"perUnit":true,"kitchenId":4,"host":"10.0.0.9","port":9100,)"
      R"("mine":false,"mode":"escpos","driver":"Generic","cut":false,"drawer":"off"})");
  const QList<ConfiguredPrinter> list{ConfiguredPrinter(QStringLiteral("A")), full};
  // Encoding then parsing a list gives back equal printers.
  EXPECT_EQ(parseConfiguredPrinters(encodePrinters(list)), list);
}

TEST(ConfiguredPrinterJson, StoredListFilter) {
  // Empty text, broken JSON and a non-array value all give an empty list.
  EXPECT_TRUE(parseConfiguredPrinters("").isEmpty());
  EXPECT_TRUE(parseConfiguredPrinters("{not json").isEmpty());
  EXPECT_TRUE(parseConfiguredPrinters(R"({"url":"A"})").isEmpty());
  // Non-objects are dropped, and so is a receipt entry with an empty url. A kitchen entry with an
  // empty url but a host is kept.
  const QList<ConfiguredPrinter> kept = parseConfiguredPrinters(
      R"([{"url":"","role":"receipt"},{"url":"","role":"kitchen","host":"10.0.0.2"},5,"x",{"url":"Q"}])");
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(kept[0].role, PrinterRole::kitchen);
  EXPECT_EQ(kept[0].host, "10.0.0.2");
  EXPECT_EQ(kept[1].url, "Q");
}

TEST(ConfiguredPrinterRules, LinkCutAndMode) {
  struct Case {
    const char *json;
    PrinterLink link;
    bool cut;
    PrintMode mode;
  };
  // Each row gives a stored printer and the link, effective cut and base mode derived from it.
  const Case cases[] = {
      {R"({"url":"bt://66:22"})", PrinterLink::bluetooth, false, PrintMode::escpos},
      {R"({"url":"bt://66:22","cut":true})", PrinterLink::bluetooth, true, PrintMode::escpos},
      {R"({"url":"usb://04b8","mode":"driver"})", PrinterLink::usb, true, PrintMode::escpos},
      {R"({"url":"USB://04b8"})", PrinterLink::system, true, PrintMode::driver},
      {R"({"url":"Office XP-58 II"})", PrinterLink::system, true, PrintMode::escpos},
      {R"({"url":"Counter","driver":"Generic THERMAL 80"})", PrinterLink::system, true,
       PrintMode::escpos},
      {R"({"url":"HP LaserJet","driver":"HP Universal"})", PrinterLink::system, true,
       PrintMode::driver},
      {R"({"url":"HP LaserJet","mode":"escpos"})", PrinterLink::system, true, PrintMode::escpos},
      {R"({"url":"EPSON TM-T20II","mode":"driver","cut":false})", PrinterLink::system, false,
       PrintMode::driver},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    const ConfiguredPrinter p = ConfiguredPrinter::fromJson(js(c.json));
    EXPECT_EQ(p.link(), c.link);
    EXPECT_EQ(p.effectiveCut(), c.cut);
    EXPECT_EQ(basePrintMode(p), c.mode);
  }
  // Queue names with no saved mode are sorted into escpos or driver by the name alone.
  for (const char *name :
       {"POS-80", "Rongta RP326", "80 mm roll", "Star TSP100", "tm-m30", "Sunmi"})
    EXPECT_EQ(queueModeFor(QString::fromUtf8(name), std::nullopt), PrintMode::escpos) << name;
  for (const char *name : {"Brother HL-L2350", "Canon 5800mm", "Xerox"})
    EXPECT_EQ(queueModeFor(QString::fromUtf8(name), std::nullopt), PrintMode::driver) << name;
}

TEST(ConfiguredPrinterRules, KitchenHeadsAndFirstEnabled) {
  // Kitchen heads are built from the list, and the first enabled printer is picked for a role.
  const QList<ConfiguredPrinter> list = parseConfiguredPrinters(R"([
      {"url":"","role":"kitchen","kitchenId":2,"host":"a","enabled":false},
      {"url":"","role":"kitchen","kitchenId":2,"host":"b"},
      {"url":"","role":"kitchen","kitchenId":2,"host":"c"},
      {"url":"Q","role":"kitchen","kitchenId":3,"mine":true},
      {"url":"","role":"kitchen","host":"d"},
      {"url":"R","role":"kitchen","mine":true},
      {"url":"L","role":"label","enabled":false},
      {"url":"L2","role":"label"},
      {"url":"P","role":"receipt"}])");
  const KitchenHeads heads = KitchenHeads::fromPrinters(list);
  // Only kitchen 2 has a head. The disabled "a" is skipped and the first enabled entry, "b", wins
  // over "c". Printers without a kitchenId are not counted, and neither is the mine printer with
  // kitchenId 3.
  ASSERT_EQ(heads.byKitchen.size(), 1);
  EXPECT_EQ(heads.byKitchen.value(2).host, "b");
  ASSERT_TRUE(heads.minePrinter);
  // The first printer marked mine is kept apart as minePrinter.
  EXPECT_EQ(heads.minePrinter->url, "Q");
  EXPECT_FALSE(heads.isEmpty());
  EXPECT_TRUE(KitchenHeads::fromPrinters({}).isEmpty());
  // The disabled label L is skipped.
  EXPECT_EQ(firstEnabledPrinter(list, PrinterRole::label)->url, "L2");
  EXPECT_EQ(firstEnabledPrinter(list, PrinterRole::receipt)->url, "P");
  // The first three entries are all kitchen printers, so no receipt printer is found.
  EXPECT_FALSE(firstEnabledPrinter(list.mid(0, 3), PrinterRole::receipt));
  EXPECT_TRUE(isReceiptRole(list.last()));
}

TEST(SystemPrinters, VirtualPrinterNames) {
  for (const char *name :
       {"Microsoft Print to PDF", "OneNote (Desktop)", "Fax", "Send To OneNote 2016"})
    EXPECT_TRUE(isVirtualPrinter(queue(name, nullptr))) << name;
  // Names that only begin like a virtual printer's are not virtual.
  for (const char *name : {"XP-80C", "Faxon Thermal"})
    EXPECT_FALSE(isVirtualPrinter(queue(name, nullptr))) << name;
  // The model is checked as well as the name.
  EXPECT_TRUE(isVirtualPrinter(queue("Office", "Microsoft XPS Document Writer")));
}

TEST_F(PrinterStore, ListKeysAndMigration) {
  const QString tenant = QStringLiteral("t/1");
  // Keys embed the tenant text as given.
  EXPECT_EQ(printersKey("17"), "kordal_printers_17");
  EXPECT_EQ(legacyPrinterKey("17"), "kordal_printer_17");
  EXPECT_TRUE(loadConfiguredPrinters(*prefs, tenant).isEmpty());
  // Loading an empty store does not write the new key.
  EXPECT_FALSE(prefs->contains(printersKey(tenant)));

  prefs->setString(legacyPrinterKey(tenant), QStringLiteral("XP-80"));
  // A legacy single printer name becomes a one-entry list, which is written under the new key
  // while the legacy entry is left in place.
  const QList<ConfiguredPrinter> migrated = loadConfiguredPrinters(*prefs, tenant);
  EXPECT_EQ(migrated, QList<ConfiguredPrinter>{ConfiguredPrinter(QStringLiteral("XP-80"))});
  EXPECT_EQ(prefs->string(printersKey(tenant)), encodePrinters(migrated));
  EXPECT_EQ(prefs->string(legacyPrinterKey(tenant)), QString("XP-80"));

  // Written once: later reads take the new key, even when the legacy entry changes.
  prefs->setString(legacyPrinterKey(tenant), QStringLiteral("Other"));
  EXPECT_EQ(loadConfiguredPrinters(*prefs, tenant), migrated);

  // A reopened file keeps the list.
  prefs.reset();
  prefs = std::make_unique<Preferences>(folder.filePath("preferences.ini"));
  EXPECT_EQ(loadConfiguredPrinters(*prefs, tenant), migrated);
}

TEST_F(PrinterStore, EmptyOrBrokenStoredListIsKept) {
  const QString tenant = QStringLiteral("demo");
  prefs->setString(legacyPrinterKey(tenant), QStringLiteral("XP-80"));
  // An empty string under the new key still counts as a stored list, so the legacy name is not
  // migrated.
  prefs->setString(printersKey(tenant), QString());
  EXPECT_TRUE(loadConfiguredPrinters(*prefs, tenant).isEmpty());
  EXPECT_EQ(prefs->string(printersKey(tenant)), QString(""));

  prefs->setString(printersKey(tenant), QStringLiteral("[{\"url\":"));
  EXPECT_TRUE(loadConfiguredPrinters(*prefs, tenant).isEmpty());
  // A broken list loads as empty but is not overwritten.
  EXPECT_EQ(prefs->string(printersKey(tenant)), QString("[{\"url\":")); // not overwritten

  QList<ConfiguredPrinter> list{ConfiguredPrinter(QStringLiteral("A")),
                                ConfiguredPrinter(QString(), PrinterRole::kitchen)};
  saveConfiguredPrinters(*prefs, tenant, list);
  EXPECT_EQ(loadConfiguredPrinters(*prefs, tenant), list);
  // Each tenant has its own list.
  EXPECT_TRUE(loadConfiguredPrinters(*prefs, QStringLiteral("other")).isEmpty());
}

TEST_F(PrinterStore, KotSwitch) {
  // Off until set, and kept per tenant.
  EXPECT_FALSE(kotPrintingEnabled(*prefs, "17"));
  setKotPrintingEnabled(*prefs, "17", true);
  EXPECT_TRUE(kotPrintingEnabled(*prefs, "17"));
  EXPECT_EQ(prefs->boolean(printKotKey("17")), true);
  EXPECT_FALSE(kotPrintingEnabled(*prefs, "18"));
  setKotPrintingEnabled(*prefs, "17", false);
  EXPECT_FALSE(kotPrintingEnabled(*prefs, "17"));
}

TEST_F(PrinterStore, PrintModeFromTheSystemModel) {
  auto source = std::make_shared<FakePrinterSource>(
      QList<SystemPrinter>{queue("Counter", "Xprinter XP-N160II"), queue("Office", "HP LaserJet"),
                           queue("Blank", nullptr)});
  setSystemPrinterSource(source);

  struct Case {
    const char *json;
    PrintMode mode;
  };
  const Case cases[] = {
      {R"({"url":"Counter"})", PrintMode::escpos}, // the model looks thermal
      {R"({"url":"Office"})", PrintMode::driver},
      {R"({"url":"Blank"})", PrintMode::driver},
      {R"({"url":"Unknown POS-58"})", PrintMode::escpos},          // its own name decides
      {R"({"url":"Counter","mode":"driver"})", PrintMode::driver}, // a saved mode wins
      {R"({"url":"Counter","driver":"HP"})", PrintMode::driver},   // a stored driver name wins
      {R"({"url":"Counter","role":"label"})", PrintMode::driver},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    const ConfiguredPrinter printer = ConfiguredPrinter::fromJson(js(c.json));
    EXPECT_EQ(kordal::testing::runSync(printModeOf(printer)), c.mode);
  }
  // The map was built once for the known urls and again for each unknown one.
  const int afterCases = source->calls;
  // A known url is answered from the cached map without a new listing.
  EXPECT_EQ(kordal::testing::runSync(printModeOf(ConfiguredPrinter(QStringLiteral("Counter")))),
            PrintMode::escpos);
  EXPECT_EQ(source->calls, afterCases);

  // A printer added later is found by a fresh listing.
  source->setPrinters({queue("Counter", "Xprinter"), queue("Kitchen", "Generic Thermal")});
  EXPECT_EQ(kordal::testing::runSync(printModeOf(ConfiguredPrinter(QStringLiteral("Kitchen")))),
            PrintMode::escpos);
  EXPECT_EQ(source->calls, afterCases + 1);

  // A failing listing gives no models.
  source->fail = true;
  // Forgetting the cache forces a new listing, which fails. With no models, Counter falls back to
  // driver, and listWindowsPrinters gives an empty list instead of throwing.
  forgetSystemPrinterModels();
  EXPECT_EQ(kordal::testing::runSync(printModeOf(ConfiguredPrinter(QStringLiteral("Counter")))),
            PrintMode::driver);
  EXPECT_TRUE(kordal::testing::runSync(listWindowsPrinters()).isEmpty());
}

TEST_F(PrinterStore, ListingRunsOffTheEventLoopThread) {
  struct ThreadSource final : SystemPrinterSource {
    QList<SystemPrinter> listPrinters() override {
      onMain = QThread::currentThread() == qApp->thread();
      return {queue("A", "m")};
    }
    // Starts true, so a source that was never called still fails the check.
    std::atomic<bool> onMain{true};
  };
  auto source = std::make_shared<ThreadSource>();
  setSystemPrinterSource(source);
  const QList<SystemPrinter> printers = kordal::testing::runSync(listWindowsPrinters());
  ASSERT_EQ(printers.size(), 1);
  EXPECT_EQ(printers[0].model, QString("m"));
  EXPECT_FALSE(source->onMain);
}

} // namespace
