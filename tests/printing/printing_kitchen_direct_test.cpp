// A sale's kitchen ticket on this PC's receipt printer, filtered by the kitchens this device
// prints for and the kitchens that print by themselves; the "Print KOT on this PC" switch.
#include "features/printing/printing_kitchen_direct.h"

#include "data/preferences.h"
#include "features/printing/printing_kitchen_print.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_receipt_printer.h"
#include "printing_fake_queue.h"
#include "state/state_test_fixture.h"

using namespace kordal;

namespace {

class ListedSystemPrinters final : public SystemPrinterSource {
public:
  explicit ListedSystemPrinters(QList<SystemPrinter> printers) : _printers(std::move(printers)) {}
  QList<SystemPrinter> listPrinters() override { return _printers; }

private:
  QList<SystemPrinter> _printers;
};

ReceiptItem dish(const char *name, std::optional<qint64> kitchenId) {
  ReceiptItem item;
  item.name = QString::fromUtf8(name);
  item.quantity = 2;
  item.unitPrice = 100;
  item.kitchenId = kitchenId;
  return item;
}

// Dishes of kitchens 2, 3 and 5.
ReceiptData sale() {
  ReceiptData data;
  data.orderNumber = QStringLiteral("88");
  data.orderType = QStringLiteral("dine_in");
  data.table = QStringLiteral("4");
  data.createdAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30));
  data.items = {dish("Grill plate", 2), dish("Masala tea", 3), dish("Fish curry", 5)};
  return data;
}

class KitchenTicketsHere : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    tenant = printTenantKey(*state);
    server.route("POST", "/api/tenant/print-devices/register",
                 [this](const fake::RecordedRequest &, Json &) { return fake::Reply::json(registration); });
    AppStateProbe(*state).setPosMenu(Json{{"autoPrintKitchenIds", Json::array({5, 0, "x"})}});
    ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
    receipt.mode = PrintMode::escpos;
    saveConfiguredPrinters(*preferences, tenant, {receipt});
  }
  void TearDown() override {
    setSystemPrinterSource(nullptr);
    StateTest::TearDown();
  }
  // The service registered with the given kitchens.
  void assignKitchens(const Json &ids) {
    registration = Json{{"kitchenIds", ids}, {"kitchens", Json::array()}};
    kitchen->start(tenant);
    ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  }
  // The bytes of a ticket with the given dishes of the sale, on 80 mm paper, one copy.
  QByteArray expectedBytes(const QSet<qint64> &kitchens) const {
    ReceiptData kept = sale();
    kept.items.clear();
    for (const ReceiptItem &item : sale().items)
      if (kitchens.contains(*item.kitchenId)) kept.items.append(item);
    const KitchenTicketData ticket =
        KitchenTicketData::fromReceipt(kept, false, std::nullopt, false, {}, {}, false);
    const PrinterSettings settings =
        kitchenTicketSettings(QStringLiteral("80mm"), kitchenTicketFontSize(QStringLiteral("80mm"), {}, false), 1);
    return renderEscPosReceipt(1, true, ticket.rows(false), settings);
  }

  kordal::testing::FakePrintQueue queue;
  QString tenant;
  Json registration;
};

TEST_F(KitchenTicketsHere, PrintsOnlyTheDishesOfItsOwnKitchensThatDoNotPrintThemselves) {
  assignKitchens(Json::array({2, 5}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const kordal::testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.queue, QStringLiteral("Counter XP-80"));
  EXPECT_EQ(job.title, QByteArray("KOT 88 KOT"));
  EXPECT_EQ(job.bytes, expectedBytes({2})); // one copy, kitchen 2 only
  EXPECT_NE(job.bytes, expectedBytes({2, 3}));
}

TEST_F(KitchenTicketsHere, WithoutAssignedKitchensOnlyTheSelfPrintingOnesAreLeftOut) {
  EXPECT_TRUE(kitchen->kitchenIds().isEmpty());
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_EQ(queue.finishedJobs().first().bytes, expectedBytes({2, 3}));
}

TEST_F(KitchenTicketsHere, NothingLeftIsDoneWithoutPrinting) {
  assignKitchens(Json::array({5}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ReceiptData mine = sale();
  mine.items = {dish("Fish curry", 5), dish("Rice", std::nullopt)};
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, mine, true)), PrintResult::done);
  EXPECT_TRUE(queue.jobs().isEmpty());
  EXPECT_TRUE(queue.calls().isEmpty());
}

TEST_F(KitchenTicketsHere, NoReceiptPrinterIsNoPrinter) {
  ConfiguredPrinter off(QStringLiteral("Counter XP-80"));
  off.enabled = false;
  saveConfiguredPrinters(*preferences, tenant, {off});
  setSystemPrinterSource(std::make_shared<ListedSystemPrinters>(QList<SystemPrinter>{}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::noPrinter);
  EXPECT_TRUE(queue.jobs().isEmpty());
}

TEST_F(KitchenTicketsHere, ASystemPrinterGetsTheBranchPaperAndTheKotSettings) {
  saveConfiguredPrinters(*preferences, tenant, {});
  SystemPrinter thermal;
  thermal.url = QStringLiteral("POS-58 Counter");
  thermal.name = thermal.url;
  thermal.isDefault = true;
  setSystemPrinterSource(std::make_shared<ListedSystemPrinters>(QList<SystemPrinter>{thermal}));
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  server.withStore([](Json &store) {
    store["printerSettings"] = Json::array(
        {Json{{"id", 1}, {"branchId", 1}, {"paperSize", "58mm"}, {"kotFontSize", 20}, {"kitchenItemsOnly", true}}});
  });
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale(), true)), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const kordal::testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.queue, QStringLiteral("POS-58 Counter"));
  EXPECT_EQ(job.format, PrintQueueCalls::Format::raw);

  ReceiptData kept = sale();
  kept.items.removeLast();
  const KitchenTicketData ticket = KitchenTicketData::fromReceipt(kept, true, 20, true, {}, {}, false);
  const PrinterSettings settings = kitchenTicketSettings(QStringLiteral("58mm"), 16, 1);
  EXPECT_EQ(job.bytes, renderEscPosReceipt(1, true, ticket.rows(false), settings));
}

TEST_F(KitchenTicketsHere, TheSwitchIsOffUntilStored) {
  EXPECT_FALSE(await(kotPrintingEnabled(*state, tenant)));
  setKotPrintingEnabled(*preferences, tenant, true);
  EXPECT_TRUE(await(kotPrintingEnabled(*state, tenant)));
  EXPECT_FALSE(await(kotPrintingEnabled(*state, QStringLiteral("padma-grill"))));
}

} // namespace
