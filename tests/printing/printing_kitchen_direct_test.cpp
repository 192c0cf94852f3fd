// A sale's kitchen ticket on this PC's receipt printer, filtered by the kitchens this device
// prints for and the kitchens that print by themselves; the "Print KOT on this PC" switch.
#include "features/printing/printing_kitchen_direct.h"

#include "core/clock.h"
#include "data/preferences.h"
#include "features/printing/printing_kitchen_print.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_receipt_printer.h"
#include "printing_fake_queue.h"
#include "state/state_test_fixture.h"

#include <QCryptographicHash>

using namespace kordal;

namespace {

// Returns a fixed list once installed with setSystemPrinterSource; TearDown resets the source to
// nullptr so later tests do not see it.
class ListedSystemPrinters final : public SystemPrinterSource {
public:
  explicit ListedSystemPrinters(QList<SystemPrinter> printers) : _printers(std::move(printers)) {}
  QList<SystemPrinter> listPrinters() override { return _printers; }

private:
  QList<SystemPrinter> _printers;
};

// Every dish has quantity 2 at unit price 100, so tickets differ only by names and kitchens.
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
  // Grill plate belongs to kitchen 2, Masala tea to 3 and Fish curry to 5.
  data.items = {dish("Grill plate", 2), dish("Masala tea", 3), dish("Fish curry", 5)};
  return data;
}

class KitchenTicketsHere : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    tenant = printTenantKey(*state);
    // The register route answers with the registration member, so assignKitchens must set it
    // before starting the service.
    server.route(
        "POST", "/api/tenant/print-devices/register",
        [this](const fake::RecordedRequest &, Json &) { return fake::Reply::json(registration); });
    // Kitchen 5 is on the self-printing list; the tests below show its dish never reaches this
    // PC's ticket.
    AppStateProbe(*state).setPosMenu(Json{{"autoPrintKitchenIds", Json::array({5, 0, "x"})}});
    ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
    receipt.mode = PrintMode::escpos;
    // One receipt printer in ESC/POS mode under the queue name that the first test expects.
    saveConfiguredPrinters(*preferences, tenant, {receipt});
    // The ticket prints the time it was printed: a fixed clock keeps the bytes the same.
    Clock::setOverride([] { return QDateTime(QDate(2026, 3, 1), QTime(12, 31)); });
  }
  void TearDown() override {
    setSystemPrinterSource(nullptr);
    StateTest::TearDown();
    Clock::setOverride({});
  }
  // The service registered with the given kitchens.
  void assignKitchens(const Json &ids) {
    // An empty kitchens list leaves only kitchenIds to decide what this device prints for.
    registration = Json{{"kitchenIds", ids}, {"kitchens", Json::array()}};
    kitchen->start(tenant);
    ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  }
  kordal::testing::FakePrintQueue queue;
  QString tenant;
  Json registration;
};

// A ticket job as it was printed and checked once: its length and SHA-256.
struct PinnedJob {
  qsizetype size;
  const char *sha256;
};
// Size and hash cover every byte, so any change to fonts, layout or the printed time changes them;
// repin only after checking a real print.
const PinnedJob kGrillOnly80{52524,
                             "da70a2d22d9efdf96b606232effded69f3b82c64e7e5cecd889ed2526d1a2c58"};
const PinnedJob kGrillAndTea80{58580,
                               "b5f6f01672f6f4262334c125eae73b3b33092ac658d6f294853de003941c25aa"};
const PinnedJob kGrillAndTea58{47132,
                               "b0e268918333dd4cd9473f0d7ce0500f8225095cf21da09675b70ddb59638afa"};

// The frame of one ESC/POS raster ticket: reset, bands of the paper's width in bytes, cut.
void expectTicket(const QByteArray &bytes, int widthBytes, const PinnedJob &pinned) {
  ASSERT_GT(bytes.size(), 20);
  // The 5-byte prefix puts the first band header at offset 5, which is why mid(5, 6) is compared
  // below.
  EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x40\x1b\x61\x00", 5)));
  EXPECT_TRUE(bytes.endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
  const QByteArray band =
      QByteArray("\x1d\x76\x30\x00", 4) + char(widthBytes % 256) + char(widthBytes / 256);
  EXPECT_EQ(bytes.mid(5, 6), band);
  EXPECT_EQ(bytes.size(), pinned.size);
  EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
            QByteArray(pinned.sha256));
}

TEST_F(KitchenTicketsHere, PrintsOnlyTheDishesOfItsOwnKitchensThatDoNotPrintThemselves) {
  // Kitchen 5 is assigned but prints by itself and kitchen 3 is not assigned, so only the Grill
  // plate is left.
  assignKitchens(Json::array({2, 5}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const kordal::testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.queue, QStringLiteral("Counter XP-80"));
  EXPECT_EQ(job.title, QByteArray("KOT 88 KOT"));
  expectTicket(job.bytes, 72, kGrillOnly80); // one copy, kitchen 2 only
}

TEST_F(KitchenTicketsHere, WithoutAssignedKitchensOnlyTheSelfPrintingOnesAreLeftOut) {
  // With no kitchens registered, every dish except the self-printing kitchen 5 is printed: Grill
  // plate and Masala tea.
  EXPECT_TRUE(kitchen->kitchenIds().isEmpty());
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  expectTicket(queue.finishedJobs().first().bytes, 72, kGrillAndTea80);
}

TEST_F(KitchenTicketsHere, NothingLeftIsDoneWithoutPrinting) {
  assignKitchens(Json::array({5}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::done);
  ReceiptData mine = sale();
  mine.items = {dish("Fish curry", 5), dish("Rice", std::nullopt)};
  // The second sale holds only kitchen 5's dish and one with no kitchen, and nothing is printed
  // either.
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, mine, true)), PrintResult::done);
  EXPECT_TRUE(queue.jobs().isEmpty());
  // No open call at all, so the queue records neither a job nor a call name.
  EXPECT_TRUE(queue.calls().isEmpty());
}

TEST_F(KitchenTicketsHere, NoReceiptPrinterIsNoPrinter) {
  ConfiguredPrinter off(QStringLiteral("Counter XP-80"));
  off.enabled = false;
  saveConfiguredPrinters(*preferences, tenant, {off});
  // The only configured printer is disabled and the system list is empty, so there is nothing to
  // fall back to.
  setSystemPrinterSource(std::make_shared<ListedSystemPrinters>(QList<SystemPrinter>{}));
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale())), PrintResult::noPrinter);
  EXPECT_TRUE(queue.jobs().isEmpty());
}

TEST_F(KitchenTicketsHere, ASystemPrinterGetsTheBranchPaperAndTheKotSettings) {
  // No configured printers, so the default system printer is chosen.
  saveConfiguredPrinters(*preferences, tenant, {});
  SystemPrinter thermal;
  thermal.url = QStringLiteral("POS-58 Counter");
  thermal.name = thermal.url;
  thermal.isDefault = true;
  setSystemPrinterSource(std::make_shared<ListedSystemPrinters>(QList<SystemPrinter>{thermal}));
  // Branch 1 matches the branchId of the stored printer settings, which supply the paper size,
  // font and kitchen-items flag.
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  server.withStore([](Json &store) {
    store["printerSettings"] = Json::array({Json{{"id", 1},
                                                 {"branchId", 1},
                                                 {"paperSize", "58mm"},
                                                 {"kotFontSize", 20},
                                                 {"kitchenItemsOnly", true}}});
  });
  EXPECT_EQ(await(printKitchenTicketsDirect(*state, sale(), true)), PrintResult::done);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const kordal::testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.queue, QStringLiteral("POS-58 Counter"));
  EXPECT_EQ(job.format, PrintQueueCalls::Format::raw);

  // 58 mm paper, font 20 cut to the paper's 16, kitchen items only: Grill plate and Masala tea.
  expectTicket(job.bytes, 48, kGrillAndTea58);
}

TEST_F(KitchenTicketsHere, TheSwitchIsOffUntilStored) {
  // The switch is stored per tenant key: setting it for one tenant leaves another tenant at false.
  EXPECT_FALSE(await(kotPrintingEnabled(*state, tenant)));
  setKotPrintingEnabled(*preferences, tenant, true);
  EXPECT_TRUE(await(kotPrintingEnabled(*state, tenant)));
  EXPECT_FALSE(await(kotPrintingEnabled(*state, QStringLiteral("padma-grill"))));
}

} // namespace
