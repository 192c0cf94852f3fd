/*
 * Tests receipt printing against a fake print queue, a replaceable system-printer list and a fake
 * HTTP server from StateTest. printReceipt either chooses a printer from the saved configuration
 * and the listed system printers, or takes an explicit head; the fake queue then records each
 * job's queue, format, title and bytes, which the tests check for the ESC/POS reset, the
 * cash-drawer pulse and the copy count. Logo tests cover how ReceiptLogo and fetchReceiptLogo turn
 * paths into addresses, merge downloads, cache on disk and time out. Other tests cover the
 * invoice-link read and the result messages. The fixture puts the printer source, the logo folder
 * and the logo memory back in TearDown, so tests do not see each other's state.
 */
#include "features/printing/printing_receipt_printer.h"

#include "data/preferences.h"
#include "features/printing/printing_escpos.h"
#include "features/printing/printing_receipt_logo.h"
#include "printing_fake_queue.h"
#include "printing_printer_sink.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace kordal;

namespace {

// Returns a fixed list, so once it is installed with setSystemPrinterSource, printer choice sees
// exactly the printers a case lists.
class ListedPrinters final : public SystemPrinterSource {
public:
  explicit ListedPrinters(QList<SystemPrinter> printers) : _printers(std::move(printers)) {}
  QList<SystemPrinter> listPrinters() override { return _printers; }

private:
  QList<SystemPrinter> _printers;
};

// Uses the name as both url and name, so a job's queue can be compared with the listed name.
SystemPrinter listed(const QString &name, bool isDefault = false,
                     std::optional<QString> model = std::nullopt) {
  SystemPrinter printer;
  printer.url = name;
  printer.name = name;
  printer.model = model;
  printer.isDefault = isDefault;
  return printer;
}

// Order 17 with one line of 2 × 60; the caller sets only the paid flag and the payment method.
ReceiptData sale(bool paid, std::optional<QString> method) {
  ReceiptData data;
  data.orderNumber = QStringLiteral("17");
  data.paid = paid;
  data.paymentMethod = std::move(method);
  data.createdAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30));
  ReceiptItem tea;
  tea.name = QStringLiteral("Milk tea");
  tea.quantity = 2;
  tea.unitPrice = 60;
  data.items = {tea};
  return data;
}

bool hasPulse(const QByteArray &bytes) { return bytes.contains(cashDrawerPulse()); }

class ReceiptPrinting : public StateTest {
protected:
  // The logo folder is a fresh temporary directory and forgetAll clears the in-memory logos, so no
  // logo loaded by another test is served here; tenant is the preferences key that configure
  // writes under.
  void SetUp() override {
    StateTest::SetUp();
    ASSERT_TRUE(logos.isValid());
    setReceiptLogoFolder(logos.path());
    ReceiptLogo::forgetAll();
    signIn(fake::kAdminEmail);
    tenant = printTenantKey(*state);
  }
  void TearDown() override {
    setSystemPrinterSource(nullptr);
    setReceiptLogoFolder(QString());
    ReceiptLogo::forgetAll();
    StateTest::TearDown();
  }
  void configure(const QList<ConfiguredPrinter> &printers) {
    saveConfiguredPrinters(*preferences, tenant, printers);
  }
  void list(const QList<SystemPrinter> &printers) {
    setSystemPrinterSource(std::make_shared<ListedPrinters>(printers));
  }
  // Settings with the logo reset, so printing a receipt starts no logo download.
  PrinterSettings plain() const {
    PrinterSettings settings;
    settings.logo.reset();
    return settings;
  }

  kordal::testing::FakePrintQueue queue;
  QTemporaryDir logos;
  QString tenant;
};

// Each case sets the saved printers and the system list, then prints once. A queue of nullopt
// means the expected result is noPrinter with no job added. The cases expect: a disabled receipt
// printer is not used; a single thermal printer beside a virtual default gets a raw job; two
// thermals fall back to the default printer as PDF; and a default configured as a label printer
// plus a kitchen queue leave no receipt printer.
TEST_F(ReceiptPrinting, ChoosesThePrinterAndItsMode) {
  struct Case {
    const char *name;
    QList<ConfiguredPrinter> configured;
    QList<SystemPrinter> system;
    std::optional<QString> queue;
    PrintQueueCalls::Format format;
  };
  ConfiguredPrinter off(QStringLiteral("XP-58"));
  off.enabled = false;
  ConfiguredPrinter label(QStringLiteral("Thermal Label"), PrinterRole::label);
  ConfiguredPrinter kitchen(QStringLiteral("XP-80 Kitchen"), PrinterRole::kitchen);
  kitchen.kitchenId = 2;
  const QList<Case> cases = {
      {"disabled receipt printer",
       {off},
       {listed("Office", true)},
       std::nullopt,
       PrintQueueCalls::Format::raw},
      {"virtual default and one thermal",
       {},
       {listed("Microsoft Print to PDF", true), listed("XP-80C")},
       QStringLiteral("XP-80C"),
       PrintQueueCalls::Format::raw},
      {"two thermals",
       {},
       {listed("Microsoft Print to PDF", true), listed("XP-80C"), listed("POS-58")},
       QStringLiteral("Microsoft Print to PDF"),
       PrintQueueCalls::Format::pdf},
      {"label and kitchen queues are taken",
       {label, kitchen},
       {listed("Thermal Label", true), listed("XP-80 Kitchen"), listed("Office")},
       std::nullopt,
       PrintQueueCalls::Format::raw},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    configure(c.configured);
    list(c.system);
    // The fake queue keeps jobs across cases, so the count before this print is the baseline for
    // "one job added".
    const int before = int(queue.jobs().size());
    const PrintResult result = await(printReceipt(*state, sale(false, std::nullopt), plain()));
    if (!c.queue) {
      EXPECT_EQ(result, PrintResult::noPrinter);
      EXPECT_EQ(queue.jobs().size(), before);
      continue;
    }
    EXPECT_EQ(result, PrintResult::done);
    ASSERT_EQ(queue.jobs().size(), before + 1);
    const kordal::testing::FakeQueueJob job = queue.jobs().last();
    EXPECT_EQ(job.queue, *c.queue);
    EXPECT_EQ(job.format, c.format);
    // The title is "Receipt " followed by the order number from sale().
    EXPECT_EQ(job.title, QByteArray("Receipt 17"));
  }
}

TEST_F(ReceiptPrinting, TheDrawerOpensByItsSettingAndThePayment) {
  struct Case {
    const char *url;
    std::optional<CashDrawer> drawer;
    bool paid;
    std::optional<QString> method;
    bool opens;
  };
  const QList<Case> cases = {
      {"usb://xp", CashDrawer::cash, true, QStringLiteral(" CASH "), true},
      {"usb://xp", CashDrawer::cash, true, QStringLiteral("Cash on delivery"), true},
      {"usb://xp", CashDrawer::cash, true, QStringLiteral("bKash"), false},
      {"usb://xp", CashDrawer::cash, true, QStringLiteral("নগদ টাকা"), true},
      {"usb://xp", CashDrawer::paid, false, QStringLiteral("Cash"), false},
      {"usb://xp", std::nullopt, true, QStringLiteral("Card"), true},
      {"bt://00:11", std::nullopt, true, QStringLiteral("Cash"), false},
      {"usb://xp", CashDrawer::off, true, QStringLiteral("Cash"), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.method.value_or("-").toStdString());
    // Passing the head directly skips printer choice, so only the drawer rule is under test.
    ConfiguredPrinter head(QString::fromUtf8(c.url));
    head.drawer = c.drawer;
    ASSERT_EQ(await(printReceipt(*state, sale(c.paid, c.method), plain(), 1, head)),
              PrintResult::done);
    const QByteArray bytes = queue.jobs().last().bytes;
    EXPECT_EQ(hasPulse(bytes), c.opens);
    // Every raw job must start with the ESC @ reset, whether or not a pulse follows.
    EXPECT_EQ(bytes.left(2), QByteArray("\x1b\x40", 2)); // ESC @ first
  }
}

// In driver mode the receipt goes as a PDF job and the pulse as a separate raw job titled "Cash
// drawer". That second job comes after the first finishes, so the test waits for two finished jobs
// instead of checking right after printReceipt returns.
TEST_F(ReceiptPrinting, DriverPrintsSendTheDrawerPulseOnlyAfterADoneDocument) {
  ConfiguredPrinter office(QStringLiteral("Office"));
  office.mode = PrintMode::driver;
  ASSERT_EQ(await(printReceipt(*state, sale(true, QStringLiteral("Cash")), plain(), 1, office)),
            PrintResult::done);
  ASSERT_TRUE(waitUntil([&] { return queue.finishedJobs().size() == 2; }));
  const QList<kordal::testing::FakeQueueJob> jobs = queue.finishedJobs();
  EXPECT_EQ(jobs[0].format, PrintQueueCalls::Format::pdf);
  EXPECT_TRUE(jobs[0].bytes.startsWith("%PDF"));
  EXPECT_EQ(jobs[1].title, QByteArray("Cash drawer"));
  EXPECT_EQ(jobs[1].bytes, cashDrawerPulse());

  // With a failure injected at the open step, the print reports failed. After letting events
  // settle, the job list must still hold only the two earlier jobs, so no pulse job was opened
  // after the failed document.
  queue.failAt(kordal::testing::FakePrintQueue::Step::open, 1030);
  EXPECT_EQ(await(printReceipt(*state, sale(true, QStringLiteral("Cash")), plain(), 1, office)),
            PrintResult::failed);
  settleEvents(100);
  EXPECT_EQ(queue.jobs().size(), 2); // nothing opened after the failure
}

// Copies appear clamped to 1..10 by job size: 0 prints like 1 and 25 like 10. The head is disabled
// but passed explicitly and still prints.
TEST_F(ReceiptPrinting, CopiesAreClampedAndADisabledHeadStillPrints) {
  ConfiguredPrinter head(QStringLiteral("usb://xp"));
  head.enabled = false;
  auto size = [&](int copies) {
    EXPECT_EQ(await(printReceipt(*state, sale(false, std::nullopt), plain(), copies, head)),
              PrintResult::done);
    return queue.jobs().last().bytes.size();
  };
  EXPECT_EQ(size(0), size(1));
  EXPECT_EQ(size(25), size(10));
  EXPECT_GT(size(10), size(1));
}

// Three relative forms resolve to origin + "/storage/logos/a.png", an ftp address is refused, and
// an https address is kept as given. Two loads started together, one with surrounding spaces, must
// share a single request that carries neither an authorization nor an x-tenant-id header.
TEST_F(ReceiptPrinting, LogoPathFormsShareOneDownloadWithoutCredentials) {
  std::atomic<int> hits{0};
  const std::string png = "\x89PNG fake logo bytes";
  server.route("GET", "/storage/logos/a.png", [&](const fake::RecordedRequest &, Json &) {
    ++hits;
    fake::Reply reply;
    reply.body = png;
    reply.contentType = "image/png";
    return reply;
  });
  const QString origin = state->api().origin();
  for (const char *source : {"logos/a.png", "/storage/logos/a.png", "storage/logos/a.png"})
    EXPECT_EQ(receiptLogoUri(QString::fromUtf8(source), origin),
              std::optional<QString>(origin + "/storage/logos/a.png"));
  EXPECT_EQ(receiptLogoUri(QStringLiteral("ftp://h/a.png"), origin), std::nullopt);
  EXPECT_EQ(receiptLogoUri(QStringLiteral("https://cdn.test/a.png"), origin),
            std::optional<QString>(QStringLiteral("https://cdn.test/a.png")));

  auto first = ReceiptLogo::load(QStringLiteral(" logos/a.png "), origin);
  auto second = ReceiptLogo::load(QStringLiteral("logos/a.png"), origin);
  EXPECT_EQ(await(std::move(first)), std::optional<QByteArray>(QByteArray::fromStdString(png)));
  EXPECT_EQ(await(std::move(second)), std::optional<QByteArray>(QByteArray::fromStdString(png)));
  EXPECT_EQ(hits.load(), 1);
  const std::vector<fake::RecordedRequest> requests =
      server.requestsTo("GET", "/storage/logos/a.png");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].hasHeader("authorization"));
  EXPECT_FALSE(requests[0].hasHeader("x-tenant-id"));

  // The disk cache serves the next run.
  ReceiptLogo::forgetAll();
  // forgetAll clears only the memory, so this fetch must come from the file in the logo folder,
  // leaving the server hit count at 1.
  EXPECT_TRUE(await(fetchReceiptLogo(QStringLiteral("storage/logos/a.png"), origin)).has_value());
  EXPECT_EQ(hits.load(), 1);
}

// A failed download is not remembered: after the 500, the next load asks again and succeeds, for 2
// hits. A body one byte over kReceiptLogoMaxBytes, a blank source and a data URI with bad base64
// give nullopt. A valid data URI is decoded with no request.
TEST_F(ReceiptPrinting, FailedLogoLoadsAreRetriedAndOversizedOnesDropped) {
  std::atomic<int> hits{0};
  std::atomic<bool> failing{true};
  server.route("GET", "/storage/b.png", [&](const fake::RecordedRequest &, Json &) {
    ++hits;
    if (failing) return fake::Reply::error(500, "down");
    fake::Reply reply;
    reply.body = "logo";
    reply.contentType = "image/png";
    return reply;
  });
  server.route("GET", "/storage/big.png", [&](const fake::RecordedRequest &, Json &) {
    fake::Reply reply;
    reply.body = std::string(kReceiptLogoMaxBytes + 1, 'x');
    reply.contentType = "image/png";
    return reply;
  });
  const QString origin = state->api().origin();
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("b.png"), origin)), std::nullopt);
  failing = false;
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("b.png"), origin)),
            std::optional<QByteArray>("logo"));
  EXPECT_EQ(hits.load(), 2);
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("big.png"), origin)), std::nullopt);
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("   "), origin)), std::nullopt);
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("data:image/png;base64,bG9nbw=="), origin)),
            std::optional<QByteArray>("logo"));
  EXPECT_EQ(await(ReceiptLogo::load(QStringLiteral("data:image/png;base64,@@@"), origin)),
            std::nullopt);
  // An empty cache file is no hit.
  const QString address = origin + QStringLiteral("/storage/b.png");
  // A zero-length file under the cache name for this address must be ignored: the fetch downloads
  // again, so hits rises to 3.
  QFile empty(QDir(logos.path()).filePath(receiptLogoCacheName(address)));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
  empty.close();
  EXPECT_EQ(await(fetchReceiptLogo(QStringLiteral("b.png"), origin)),
            std::optional<QByteArray>("logo"));
  EXPECT_EQ(hits.load(), 3);
}

// The order is read only when printInvoiceQr is on, the receipt has an orderId, there is no
// offlineRef, and it has no invoiceShareUrl of its own. An existing link is returned as is. Of the
// five calls, only the first reads.
TEST_F(ReceiptPrinting, TheInvoiceLinkIsReadAgainOnlyForAnOrderOnTheServerAndNotForLong) {
  std::atomic<int> reads{0};
  server.route("GET", "/api/tenant/orders/{id}", [&](const fake::RecordedRequest &request, Json &) {
    ++reads;
    // The id is the last path segment, and the reply echoes it in the link so each order's answer
    // can be told apart.
    const std::string id = request.path.substr(request.path.rfind('/') + 1);
    return fake::Reply::json(
        Json{{"id", std::stoll(id)}, {"invoice_share_url", "https://shapla.test/i/" + id}});
  });
  PrinterSettings withQr = plain();
  withQr.printInvoiceQr = true;
  ReceiptData online = sale(true, QStringLiteral("Cash"));
  online.orderId = 55;
  EXPECT_EQ(await(invoiceShareUrl(*state, online, withQr)),
            std::optional<QString>(QStringLiteral("https://shapla.test/i/55")));
  EXPECT_EQ(reads.load(), 1);

  ReceiptData offline = online;
  offline.offlineRef = QStringLiteral("T-ABCDEF12");
  EXPECT_EQ(await(invoiceShareUrl(*state, offline, withQr)), std::nullopt);
  EXPECT_EQ(await(invoiceShareUrl(*state, online, plain())), std::nullopt);
  ReceiptData linked = offline;
  linked.invoiceShareUrl = QStringLiteral("https://shapla.test/i/own");
  EXPECT_EQ(await(invoiceShareUrl(*state, linked, withQr)), linked.invoiceShareUrl);
  EXPECT_EQ(reads.load(), 1);

  // A read that takes 6 s is given up at the 4 s limit; no link is printed.
  server.addFault("GET", "/api/tenant/orders/{id}", fake::Fault::delay(6000, 1));
  ReceiptData slow = online;
  slow.orderId = 56;
  EXPECT_EQ(await(invoiceShareUrl(*state, slow, withQr)), std::nullopt);
}

// The third argument selects label wording for noPrinter, while the failed message is the same
// either way.
TEST_F(ReceiptPrinting, ResultMessages) {
  EXPECT_EQ(printResultMessage(*state, PrintResult::noPrinter, true),
            QStringLiteral("No label printer set up. Add one in Printer setup."));
  EXPECT_EQ(printResultMessage(*state, PrintResult::failed, true),
            printResultMessage(*state, PrintResult::failed, false));
  EXPECT_EQ(printResultMessage(*state, PrintResult::done),
            QStringLiteral("Receipt sent to the printer"));
}

// The defaults are a 6000 ms connect limit and a 12000 ms receive limit. The test shortens connect
// to 300 ms and lengthens receive to 20000 ms through the reference returned by
// receiptLogoLimits(), and restores the saved values at the end. Because EXPECT failures do not
// leave the test, the restore still runs when a check fails.
TEST_F(ReceiptPrinting, ALogoDownloadGivesUpWhenItCannotConnectInTimeButWaitsForASlowAnswer) {
  EXPECT_EQ(ReceiptLogoLimits{}.connect, std::chrono::milliseconds(6000));
  EXPECT_EQ(ReceiptLogoLimits{}.receive, std::chrono::milliseconds(12000));
  const ReceiptLogoLimits saved = receiptLogoLimits();
  receiptLogoLimits().connect = std::chrono::milliseconds(300);
  receiptLogoLimits().receive = std::chrono::milliseconds(20000);
  ReceiptLogo::forgetAll();

  // A host whose accept queue is full never completes the connection.
  kordal::testing::PrinterSink unreachable(kordal::testing::PrinterSink::Mode::hangConnect);
  const QString address = QStringLiteral("http://127.0.0.1:%1/logo.png").arg(unreachable.port());
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(await(fetchReceiptLogo(address, state->api().origin())), std::nullopt);
  // With a 300 ms connect limit, the hanging connection must be given up well within 5000 ms.
  EXPECT_LT(clock.elapsed(), 5000);

  // Connected, a server that takes longer than the connect limit to answer is waited for.
  server.route("GET", "/storage/slow.png", [](const fake::RecordedRequest &, Json &) {
    fake::Reply reply;
    reply.body = "slow logo";
    reply.contentType = "image/png";
    return reply;
  });
  // The 800 ms delay is longer than the 300 ms connect limit but within the 20000 ms receive
  // limit, so the slow answer is still returned.
  server.addFault("GET", "/storage/slow.png", fake::Fault::delay(800));
  EXPECT_EQ(await(fetchReceiptLogo(QStringLiteral("slow.png"), state->api().origin())),
            std::optional<QByteArray>("slow logo"));
  receiptLogoLimits() = saved;
}

} // namespace
