/*
 * Drives the printer setup screen as a user would and checks what follows: stored printers in
 * preferences, requests and store contents on the fake server, calls into the kitchen print
 * service, and messages shown. The fixture assembles the app state from its parts, with a scripted
 * kitchen service and a system printer source that lists three queues. It opens the screen in a
 * window and finds widgets by object name, waiting for the visible copy because chips and cards
 * are rebuilt after each change. The settings subclass covers the receipt and KOT controls and the
 * PUT bodies they send.
 */
#include "features/printing_ui/printing_setup_screen.h"

#include "core/async.h"
#include "data/preferences.h"
#include "features/printing/printing_escpos.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_system_printers.h"
#include "features/printing_ui/printing_setup_cards.h"
#include "features/printing_ui/printing_setup_editor.h"
#include "printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "support/widget_reach.h"
#include "support/widget_rest.h"
#include "ui/ui_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <chrono>
#include <mutex>

using namespace kordal;

namespace {

// The kitchen print service as the screen sees it: a set state, counted printersChanged.
class ScriptedKitchenService final : public KitchenPrintService {
public:
  using KitchenPrintService::KitchenPrintService;
  // Starting, stopping and unregistering do nothing, so the screen only sees the fields set by
  // each test.
  void start(const QString &) override {}
  void stop() override {}
  QCoro::Task<> unregisterDevice() override { co_return; }
  // Counts wake-ups so tests can check that a queued kitchen test slip asks the service to poll at
  // once.
  QCoro::Task<> wakeNow() override {
    ++wakes;
    co_return;
  }
  // Counts how often the screen tells the service that the stored printers changed; a cancelled
  // edit or a failed store must not add to it.
  void printersChanged() override { ++changes; }
  KitchenPrintState state() const override { return shownState; }
  QList<qint64> kitchenIds() const override { return assigned; }
  QList<KitchenOption> kitchens() const override { return offered; }
  // A fixed count, which the status card shows as "2 printed since sign-in".
  int printedCount() const override { return 2; }
  QList<qint64> stations() const override { return claimed; }
  bool hasMine() const override { return mine; }

  // Changes the shown state and emits changed, which is what makes the status card rebuild its
  // texts.
  void setState(KitchenPrintState s) {
    shownState = s;
    Q_EMIT changed();
  }

  int changes = 0;
  int wakes = 0;
  KitchenPrintState shownState = KitchenPrintState::stopped;
  QList<qint64> assigned;
  QList<KitchenOption> offered;
  QList<qint64> claimed;
  bool mine = false;
};

// The list is read under a mutex, so a test that holds the mutex keeps a reload's printer listing
// from returning.
class ListedPrinters final : public SystemPrinterSource {
public:
  QList<SystemPrinter> listPrinters() override {
    std::lock_guard lock(mutex);
    return printers;
  }
  std::mutex mutex;
  QList<SystemPrinter> printers;
};

// Builds a listed queue whose name equals its url; their order in the source gives the queue chip
// indices used below.
SystemPrinter listedQueue(const char *url, const char *model = nullptr) {
  SystemPrinter p;
  p.url = QString::fromUtf8(url);
  p.name = p.url;
  if (model) p.model = QString::fromUtf8(model);
  return p;
}

class PrinterSetupScreenTest : public StateTest {
protected:
  // The service, engine and database pointers are kept before ownership moves into the app state.
  // The 1 ms refresh wait keeps reloads quick in tests.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(server.start());
    preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
    auto sessions = std::make_unique<SessionStore>(secureStore, *preferences);
    auto api = std::make_unique<ApiClient>(*sessions, server.origin());
    auto database = std::make_unique<LocalDatabase>(folder.path());
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    auto printing = std::make_unique<ScriptedKitchenService>();
    service = printing.get();
    sync = engine.get();
    db = database.get();
    state = std::make_unique<AppState>(std::move(api), std::move(database), nullptr,
                                       std::move(printing), nullptr, std::move(sessions),
                                       std::move(engine), *preferences);
    state->setRefreshWaitStep(std::chrono::milliseconds(1));
    source = std::make_shared<ListedPrinters>();
    // Three queues: "Front" with a model, "Sticker" and "Kitchen Q", which the queue chips call
    // printer-queue-0, -1 and -2.
    source->printers = {listedQueue("Front", "XP-80C"), listedQueue("Sticker"),
                        listedQueue("Kitchen Q")};
    setSystemPrinterSource(source);
    window.resize(1100, 900);
    window.show();
  }
  // The screen is deleted and its pending events run before the state is torn down, so nothing on
  // the screen outlives the state it refers to.
  void TearDown() override {
    delete screen.data();
    settleEvents(5);
    StateTest::TearDown();
    setSystemPrinterSource(nullptr);
  }

  // Writes the configured printers under the signed-in tenant's key, the same place the screen
  // reads on load.
  void store(const QList<ConfiguredPrinter> &printers) {
    saveConfiguredPrinters(*preferences, printTenantKey(*state), printers);
  }
  QList<ConfiguredPrinter> stored() {
    return loadConfiguredPrinters(*preferences, printTenantKey(*state));
  }

  // Shortens the message display time, records every message shown, and returns once the printer
  // list has loaded.
  PrinterSetupScreen *open() {
    screen = new PrinterSetupScreen(*state, &window);
    screen->resize(window.size());
    screen->show();
    auto *area = MessageArea::of(screen);
    area->setDisplayTime(5);
    QObject::connect(area, &MessageArea::messageShown, screen,
                     [this](const QString &text) { messages << text; });
    EXPECT_TRUE(waitUntil([&] { return screen->printers().has_value(); }));
    settleEvents(3);
    return screen;
  }
  template <typename T = QWidget> T *find(const QString &key) const {
    return window.findChild<T *>(key);
  }
  // Waits for a visible widget with the key and returns the last one found, since hidden copies of
  // rebuilt widgets can still be among the children.
  template <typename T = QWidget> T *waitFor(const QString &key) {
    T *found = nullptr;
    waitUntil([&] {
      found = nullptr;
      for (T *w : window.findChildren<T *>(key))
        if (w->isVisible()) found = w;
      return found != nullptr;
    });
    return found;
  }
  PrinterEditorSheet *editor() {
    return waitFor<PrinterEditorSheet>(QStringLiteral("printer-editor"));
  }
  // Clicks a chip of the open editor (chips are rebuilt after each choice).
  void choose(const QString &key) {
    auto *sheet = editor();
    ASSERT_NE(sheet, nullptr);
    QPushButton *chip = nullptr;
    waitUntil([&] {
      for (QPushButton *b : sheet->findChildren<QPushButton *>(key))
        if (b->isVisible()) chip = b;
      return chip != nullptr;
    });
    ASSERT_NE(chip, nullptr) << key.toStdString();
    chip->click();
  }
  // The open editor's shown chip of the key is checked (waits for it).
  bool chipChecked(const QString &key) {
    return waitUntil([&] {
      PrinterEditorSheet *sheet = editor();
      if (!sheet) return false;
      for (QPushButton *b : sheet->findChildren<QPushButton *>(key))
        if (b->isVisible()) return b->isChecked();
      return false;
    });
  }
  // Checks once, without waiting, whether any widget with the key is visible in the open editor.
  bool showsNow(const QString &key) {
    PrinterEditorSheet *sheet = editor();
    if (!sheet) return false;
    for (QWidget *w : sheet->findChildren<QWidget *>(key))
      if (w->isVisible()) return true;
    return false;
  }
  // The open editor shows a widget of the key (waits for it).
  bool shows(const QString &key) {
    return waitUntil([&] { return showsNow(key); });
  }
  // The open editor shows none of the key once its queued work has run.
  bool hides(const QString &key) {
    settleEvents(3);
    return !showsNow(key);
  }
  bool messageShown(const QString &text) {
    return waitUntil([&] { return messages.contains(text); });
  }
  // The manager works for two restaurants: signed in at the demo one.
  void signInManager() {
    // The manager's session for the demo tenant, which may view settings but not edit them.
    const Json answer = server.sessionFor(fake::kManagerEmail, fake::kDemoTenantId);
    ASSERT_TRUE(answer.is_object());
    AppStateProbe(*state).setSession(AuthSession::fromJson(answer));
  }
  void setRows(const char *rows) {
    server.withStore([&](Json &s) { s["printerSettings"] = parseJson(std::string_view(rows)); });
  }
  // Drags a slider from its place to the position and lets go.
  static void drag(QSlider *slider, int position) {
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
  }

  ScriptedKitchenService *service = nullptr;
  std::shared_ptr<ListedPrinters> source;
  QWidget window;
  QPointer<PrinterSetupScreen> screen;
  QStringList messages;
};

// Right after construction only the skeleton exists, with no grid, add cards or KOT switch. Once
// loading finishes, the two add cards and the switch appear, no printer cards exist, and two
// kitchens from the fake server are known.
TEST_F(PrinterSetupScreenTest, SkeletonFirstThenOnlyTheAddCards) {
  signIn(fake::kAdminEmail);
  screen = new PrinterSetupScreen(*state, &window);
  EXPECT_EQ(screen->grid(), nullptr);
  EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("printer-setup-skeleton")), nullptr);
  EXPECT_EQ(screen->findChild<AddCard *>(QStringLiteral("printer-add")), nullptr);
  EXPECT_EQ(screen->findChild<QWidget *>(QStringLiteral("print-kot-switch")), nullptr);
  ASSERT_TRUE(waitUntil([&] { return screen->grid() != nullptr; }));
  const QList<AddCard *> adds = screen->grid()->findChildren<AddCard *>();
  ASSERT_EQ(adds.size(), 2);
  EXPECT_EQ(adds[0]->caption(), "Add printer");
  EXPECT_EQ(adds[1]->caption(), "Add kitchen printer");
  EXPECT_TRUE(screen->grid()->findChildren<PrinterCard *>().isEmpty());
  EXPECT_NE(screen->findChild<QCheckBox *>(QStringLiteral("print-kot-switch")), nullptr);
  EXPECT_EQ(screen->stations().size(), 2); // the restaurant's kitchens
}

// Columns depend on width: one at 100 and 500, three at 1000, and still three at 1800.
TEST(PrinterGrid, ColumnsFollowTheWidth) {
  EXPECT_EQ(PrinterGridLayout::columnsFor(1000), 3);
  EXPECT_EQ(PrinterGridLayout::columnsFor(500), 1);
  EXPECT_EQ(PrinterGridLayout::columnsFor(1800), 3);
  EXPECT_EQ(PrinterGridLayout::columnsFor(100), 1);
  QWidget host;
  auto *grid = new PrinterGridLayout(&host);
  QList<QWidget *> cards;
  for (int i = 0; i < 5; ++i) {
    auto *card = new QWidget;
    card->setMinimumHeight(100);
    grid->addWidget(card);
    cards << card;
  }
  host.resize(1000, 400);
  host.show();
  grid->setGeometry(QRect(0, 0, 1000, 400));
  EXPECT_EQ(grid->columns(), 3);
  // With a gap of 12 between three columns, each card is (1000 − 24) / 3 = 325 wide, so the second
  // card starts at 325 + 12 = 337.
  EXPECT_EQ(grid->cardWidth(), 325); // (1000 − 24) / 3
  EXPECT_EQ(cards[1]->geometry().x(), 337);
  EXPECT_EQ(cards[3]->geometry().x(), 0);
  // The fourth card wraps to the first column and starts one gap below the bottom of the first
  // row.
  EXPECT_EQ(cards[3]->geometry().y(), cards[0]->geometry().bottom() + 1 + PrinterGridLayout::gap);
}

TEST_F(PrinterSetupScreenTest, SettingsSectionFollowsThePermissions) {
  signIn(fake::kCashierEmail);
  open();
  // A cashier may not view settings, so the section is hidden.
  EXPECT_FALSE(find(QStringLiteral("receipt-settings-section"))->isVisible());
  delete screen.data();

  signInManager();
  open();
  ASSERT_TRUE(waitUntil([&] { return screen->settings().has_value(); }));
  EXPECT_TRUE(find(QStringLiteral("receipt-settings-section"))->isVisible());
  // The manager sees the controls, but they are disabled, and the KOT "default" button stays
  // hidden.
  for (const char *key :
       {"receipt-print-border", "kot-waiter-name", "receipt-logo-size", "kot-font-size"})
    EXPECT_FALSE(find(QString::fromLatin1(key))->isEnabled()) << key;
  EXPECT_FALSE(find(QStringLiteral("kot-font-size-default"))->isVisible());
  delete screen.data();

  // The demo account looks but cannot save.
  const Json demo = server.sessionFor("demo@demo.test");
  ASSERT_TRUE(demo.is_object());
  AuthSession session = AuthSession::fromJson(demo);
  AppStateProbe(*state).setSession(session);
  open();
  EXPECT_FALSE(find(QStringLiteral("receipt-print-border"))->isEnabled());
  // The demo session shows disabled controls, and the summary's tooltip explains that saving is
  // switched off.
  EXPECT_EQ(screen->settingsSummary()->toolTip(),
            "Have a look around — saving is switched off in the demo.");
  delete screen.data();

  // The admin gets enabled controls.
  signIn(fake::kAdminEmail);
  open();
  EXPECT_TRUE(find(QStringLiteral("receipt-print-border"))->isEnabled());
  EXPECT_TRUE(find(QStringLiteral("receipt-logo-size"))->isEnabled());
}

TEST_F(PrinterSetupScreenTest, AddProposesLabelsBesideADisabledReceiptPrinter) {
  signIn(fake::kAdminEmail);
  ConfiguredPrinter receipt(QStringLiteral("Front"));
  receipt.enabled = false;
  ConfiguredPrinter kitchen(QStringLiteral("Kitchen Q"), PrinterRole::kitchen);
  kitchen.kitchenId = 1;
  store({receipt, kitchen});
  open();
  find<AddCard>(QStringLiteral("printer-add"))->click();
  ASSERT_NE(waitFor(QStringLiteral("printer-picker")), nullptr);
  // "Front" is taken by the receipt printer; the kitchen's queue is still offered.
  EXPECT_EQ(find<QPushButton>(QStringLiteral("printer-picker-0"))->accessibleName(), "Sticker");
  EXPECT_EQ(find<QPushButton>(QStringLiteral("printer-picker-1"))->accessibleName(), "Kitchen Q");
  EXPECT_EQ(find(QStringLiteral("printer-picker-2")), nullptr);
  find<QPushButton>(QStringLiteral("printer-picker-0"))->click();
  ASSERT_NE(editor(), nullptr);
  // The receipt printer already stored makes the proposal a label printer on 40*30mm paper, titled
  // by its queue.
  EXPECT_TRUE(chipChecked(QStringLiteral("printer-role-label")));
  EXPECT_TRUE(chipChecked(QStringLiteral("printer-paper-40-30mm")));
  EXPECT_EQ(editor()->titleLabel()->text(), "Sticker");
  editor()->saveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return stored().size() == 3; }));
  EXPECT_EQ(stored()[2].role, PrinterRole::label);
  EXPECT_EQ(stored()[2].url, "Sticker");
  // One save tells the kitchen service once.
  EXPECT_EQ(service->changes, 1);
  ASSERT_TRUE(waitUntil(
      [&] { return screen->grid() && screen->grid()->findChildren<PrinterCard *>().size() == 3; }));

  // Once every queue is used by a receipt or label printer nothing is left to add.
  store({receipt, ConfiguredPrinter(QStringLiteral("Sticker"), PrinterRole::label),
         ConfiguredPrinter(QStringLiteral("Kitchen Q"), PrinterRole::label)});
  await(screen->load());
  find<AddCard>(QStringLiteral("printer-add"))->click();
  EXPECT_TRUE(messageShown(
      QStringLiteral("Every printer in the system’s printer settings is already added.")));
}

// With no printer in the system at all there is nothing "already added": it says none is set up.
TEST_F(PrinterSetupScreenTest, AddWithNoSystemPrinterSaysNoneIsSetUp) {
  signIn(fake::kAdminEmail);
  source->printers.clear();
  open();
  find<AddCard>(QStringLiteral("printer-add"))->click();
#ifdef _WIN32
  EXPECT_TRUE(messageShown(QStringLiteral("No printer is set up in Windows yet. Install the "
                                          "printer’s driver, then press Refresh list.")));
#else
  EXPECT_TRUE(messageShown(
      QStringLiteral("No printer is set up in the system’s printer settings yet. Add the printer "
                     "there, then press Refresh list.")));
  // With the locale toggled, the same message is shown in the other language.
  await(state->toggleLocale());
  find<AddCard>(QStringLiteral("printer-add"))->click();
  EXPECT_TRUE(messageShown(
      QStringLiteral("সিস্টেমের প্রিন্টার সেটিংসে এখনো কোনো প্রিন্টার সেটআপ করা নেই। সেখানে "
                     "প্রিন্টারটি যোগ করে তালিকা রিফ্রেশ চাপুন।")));
#endif
  EXPECT_FALSE(messages.contains(
      QStringLiteral("Every printer in the system’s printer settings is already added.")));
  EXPECT_EQ(find(QStringLiteral("printer-picker")), nullptr);
}

// Off Windows nothing in the editor names Windows, in either language; a network kitchen
// printer, which no driver prints to, is not told about a driver at all.
TEST_F(PrinterSetupScreenTest, DriverWordingNamesThisSystemsDriver) {
#ifdef _WIN32
  // Windows builds name their own driver, so this test has nothing to check there.
  GTEST_SKIP() << "Windows builds keep the Windows wording";
#else
  signIn(fake::kAdminEmail);
  ConfiguredPrinter office(QStringLiteral("Front"));
  office.mode = PrintMode::driver;
  store({office});
  // Joins the texts of every visible label and button in the editor, which is where a platform
  // name could appear.
  const auto shownTexts = [&] {
    QStringList texts;
    for (QLabel *l : editor()->findChildren<QLabel *>())
      if (l->isVisible()) texts << l->text();
    for (QAbstractButton *b : editor()->findChildren<QAbstractButton *>())
      if (b->isVisible()) texts << b->text();
    return texts.join(QLatin1Char('\n'));
  };
  for (const char *language : {"en", "bn"}) {
    SCOPED_TRACE(language);
    // The second pass toggles the locale before opening, so both languages are checked against the
    // same stored printer.
    if (QLatin1String(language) == QLatin1String("bn")) await(state->toggleLocale());
    open();
    const QString bn = QStringLiteral("bn");
    EXPECT_EQ(screen->grid()
                  ->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
                  ->detailLabel()
                  ->text(),
              state->locale() == bn ? QStringLiteral("রিসিট · 80mm · সিস্টেম ড্রাইভার")
                                    : QStringLiteral("Receipt · 80mm · System driver"));
    screen->grid()
        ->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
        ->findChild<QPushButton *>(QStringLiteral("printer-edit"))
        ->click();
    ASSERT_TRUE(chipChecked(QStringLiteral("printer-mode-driver")));
    const QString texts = shownTexts();
    EXPECT_FALSE(texts.contains(QStringLiteral("Windows"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("উইন্ডোজ"))) << texts.toStdString();
    // The driver mode chip's texts must name the system driver in the current language.
    EXPECT_TRUE(texts.contains(state->locale() == bn ? QStringLiteral("সিস্টেম ড্রাইভার")
                                                     : QStringLiteral("System driver")));
    editor()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("printer-editor")) == nullptr; }));

    // A network kitchen printer is opened from the kitchen add card; its texts must mention the
    // cut setting for tear-bar printers but no driver's own cut.
    find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
    choose(QStringLiteral("printer-connection-network"));
    ASSERT_NE(waitFor<QLineEdit>(QStringLiteral("printer-host")), nullptr);
    const QString network = shownTexts();
    EXPECT_FALSE(network.contains(QStringLiteral("Windows"))) << network.toStdString();
    EXPECT_FALSE(network.contains(QStringLiteral("উইন্ডোজ"))) << network.toStdString();
    EXPECT_TRUE(network.contains(
        state->locale() == bn ? QStringLiteral("কাটার নেই (টিয়ার বার) এমন প্রিন্টারে বন্ধ রাখুন।")
                              : QStringLiteral("Off for a printer with a tear bar and no cutter.")))
        << network.toStdString();
    EXPECT_FALSE(network.contains(QStringLiteral("driver’s own cut"))) << network.toStdString();
    editor()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("printer-editor")) == nullptr; }));
    delete screen.data();
  }
#endif
}

// Picking a kitchen (or "My kitchens") adds its note below "How it is connected", never above.
TEST_F(PrinterSetupScreenTest, PickingAKitchenMovesNoRowAboveIt) {
  signIn(fake::kAdminEmail);
  open();
  find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
  const auto connectionChip = [&]() -> QWidget * {
    QWidget *shown = nullptr;
    waitUntil([&] {
      for (QWidget *w :
           editor()->findChildren<QWidget *>(QStringLiteral("printer-connection-network")))
        if (w->isVisible()) shown = w;
      return shown != nullptr;
    });
    return shown;
  };
  ASSERT_NE(connectionChip(), nullptr);
  const QRect before = restingPlace(connectionChip());
  choose(QStringLiteral("printer-station-2")); // offers its auto print
  // A row above would move it by a row's height; the sheet's own settling moves it a pixel or two.
  constexpr int kSettle = 4;
  ASSERT_NE(waitFor<QCheckBox>(QStringLiteral("printer-kitchen-auto")), nullptr);
  EXPECT_NEAR(restingPlace(connectionChip()).top(), before.top(), kSettle);
  choose(QStringLiteral("printer-station-mine"));
  ASSERT_TRUE(shows(QStringLiteral("printer-mine-note")));
  EXPECT_NEAR(restingPlace(connectionChip()).top(), before.top(), kSettle);
  // The notes sit below the connection.
  QWidget *note = nullptr;
  for (QWidget *w : editor()->findChildren<QWidget *>(QStringLiteral("printer-mine-note")))
    if (w->isVisible()) note = w;
  ASSERT_NE(note, nullptr);
  // The "mine" note starts below the bottom of the connection chip.
  EXPECT_GT(placeInWindow(note).top(), before.bottom());
  editor()->cancelButton()->click();
}

TEST_F(PrinterSetupScreenTest, NewKitchenPrinterOnThisComputerAndItsAutoPrint) {
  signIn(fake::kAdminEmail);
  open();
  find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->titleLabel()->text(), "Kitchen printer");
  // A new kitchen printer is printed from this computer by default and shows no role chips. Save
  // stays disabled until a kitchen is picked.
  EXPECT_TRUE(hides(QStringLiteral("printer-role-receipt")));
  EXPECT_TRUE(chipChecked(QStringLiteral("printer-connection-computer")));
  EXPECT_FALSE(editor()->saveButton()->isEnabled());
  EXPECT_EQ(editor()->messageLabel()->text(), "Pick which kitchen it prints for.");

  // Kitchen 2 does not print by itself, so the editor offers auto print with the box ticked.
  choose(QStringLiteral("printer-station-2")); // "Tea & drinks" does not print by itself
  EXPECT_EQ(editor()->messageLabel()->text(), "Pick the printer.");
  auto *offer = waitFor<QCheckBox>(QStringLiteral("printer-kitchen-auto"));
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->isChecked()); // offered, not sent yet
  // The offer is only sent on Save; picking the kitchen sends no PUT.
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/kitchens/2").empty());
  choose(QStringLiteral("printer-queue-2"));
  EXPECT_TRUE(editor()->saveButton()->isEnabled());
  EXPECT_EQ(editor()->titleLabel()->text(), "Kitchen Q");
  // Picking a queue enables Save and retitles the editor, but nothing is stored yet.
  EXPECT_TRUE(stored().isEmpty()); // nothing is stored before Save

  editor()->saveButton()->click();
  // Save stores the printer and sends the accepted auto-print offer as a single PUT for kitchen 2;
  // the station list then shows it switched on.
  EXPECT_TRUE(messageShown(QStringLiteral("Tea & drinks now prints its orders by itself")));
  const QList<ConfiguredPrinter> saved = stored();
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].url, "Kitchen Q");
  EXPECT_EQ(saved[0].kitchenId, 2);
  EXPECT_TRUE(saved[0].host.isEmpty());
  const auto puts = server.requestsTo("PUT", "/api/tenant/kitchens/2");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].body, R"({"autoPrint":true})");
  EXPECT_TRUE(stationById(screen->stations(), 2)->autoPrint);
}

// Kitchen 1 already prints by itself, so no offer and no PUT follow.
TEST_F(PrinterSetupScreenTest, NetworkKitchenPrinterKeepsOnlyHostAndPort) {
  signIn(fake::kAdminEmail);
  open();
  find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
  choose(QStringLiteral("printer-station-1")); // prints by itself already: no offer
  choose(QStringLiteral("printer-queue-0"));
  choose(QStringLiteral("printer-connection-network"));
  auto *host = waitFor<QLineEdit>(QStringLiteral("printer-host"));
  auto *port = waitFor<QLineEdit>(QStringLiteral("printer-port"));
  ASSERT_TRUE(host && port);
  // The host is trimmed on save and the non-numeric port falls back to 9100; switching to network
  // drops the queue picked before.
  host->setText(QStringLiteral("  10.0.0.5 "));
  port->setText(QStringLiteral("abc"));
  EXPECT_TRUE(editor()->saveButton()->isEnabled());
  editor()->saveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return stored().size() == 1; }));
  const ConfiguredPrinter saved = stored()[0];
  EXPECT_TRUE(saved.url.isEmpty()); // the queue picked before is dropped
  EXPECT_EQ(saved.host, "10.0.0.5");
  EXPECT_EQ(saved.port, 9100);
  // Gives any stray kitchen PUT time to arrive before checking that none was sent.
  settleEvents(20);
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/kitchens/1").empty());
  PrinterCard *card = nullptr;
  EXPECT_TRUE(waitUntil([&] {
    card = screen->grid()
               ? screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
               : nullptr;
    return card && card->detailLabel()->text() == "Main kitchen · 10.0.0.5:9100 · auto";
  }));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->detailLabel()->text(), "Main kitchen · 10.0.0.5:9100 · auto");

  // Opened again it is a network printer; switching to this computer asks for a queue.
  card->findChild<QPushButton *>(QStringLiteral("printer-edit"))->click();
  EXPECT_TRUE(chipChecked(QStringLiteral("printer-connection-network")));
  EXPECT_TRUE(hides(QStringLiteral("printer-role-kitchen")));
  choose(QStringLiteral("printer-connection-computer"));
  EXPECT_FALSE(editor()->saveButton()->isEnabled());
  EXPECT_EQ(editor()->messageLabel()->text(), "Pick the printer.");
  editor()->cancelButton()->click();
}

TEST_F(PrinterSetupScreenTest, EditorSaveAndCancelAreReachableAtEveryHeight) {
  signIn(fake::kAdminEmail);
  open();
  // At each window height the editor's Cancel and Save must be reachable, and Save must stay
  // reachable after the window shrinks under the open sheet.
  for (const int height : {480, 680, 900, 1300}) {
    SCOPED_TRACE(height);
    window.resize(1100, height);
    screen->resize(window.size());
    find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
    ASSERT_NE(editor(), nullptr);
    choose(QStringLiteral("printer-station-1"));
    choose(QStringLiteral("printer-queue-0"));
    const auto reachable = [&](QWidget *button) {
      return waitUntil([&] { return unreachableReason(button).isEmpty(); });
    };
    EXPECT_TRUE(reachable(editor()->cancelButton()))
        << unreachableReason(editor()->cancelButton()).toStdString();
    EXPECT_TRUE(reachable(editor()->saveButton()))
        << unreachableReason(editor()->saveButton()).toStdString();
    // A window made smaller under the open sheet keeps the bar on screen.
    window.resize(1100, height - 120);
    settleEvents(3); // the new size is laid out
    EXPECT_TRUE(reachable(editor()->saveButton()))
        << unreachableReason(editor()->saveButton()).toStdString();
    editor()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("printer-editor")) == nullptr; }));
  }
}

// A test slip is no sale: it prints on a receipt printer whose drawer opens for paid bills,
// raw or through the driver, and the drawer stays shut.
TEST_F(PrinterSetupScreenTest, TestSlipNeverOpensTheCashDrawer) {
  kordal::testing::FakePrintQueue queue;
  signIn(fake::kAdminEmail);
  for (const PrintMode mode : {PrintMode::escpos, PrintMode::driver}) {
    SCOPED_TRACE(mode == PrintMode::escpos ? "raw" : "driver");
    ConfiguredPrinter front(QStringLiteral("Front"));
    front.mode = mode;
    front.drawer = CashDrawer::paid;
    store({front});
    open();
    const qsizetype before = queue.jobs().size();
    auto *card = screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-0"));
    ASSERT_NE(card, nullptr);
    card->findChild<QPushButton *>(QStringLiteral("printer-test"))->click();
    ASSERT_TRUE(waitUntil([&] { return queue.finishedJobs().size() > before; }));
    // A drawer pulse would follow the slip as a separate job, so this waits long enough for it to
    // arrive before counting the jobs.
    settleEvents(50); // a pulse would follow the slip as its own job
    const QList<kordal::testing::FakeQueueJob> jobs = queue.jobs().mid(before);
    ASSERT_EQ(jobs.size(), 1);
    // Exactly one job is printed: it has no pulse bytes and is not titled as a drawer job.
    EXPECT_FALSE(jobs[0].bytes.contains(cashDrawerPulse()));
    EXPECT_NE(jobs[0].title, QByteArray("Cash drawer"));
    delete screen.data();
    settleEvents(3);
  }
}

TEST_F(PrinterSetupScreenTest, EditReplacesInPlaceAndCancelChangesNothing) {
  signIn(fake::kAdminEmail);
  ConfiguredPrinter kitchen(QStringLiteral("Front"), PrinterRole::kitchen);
  kitchen.kitchenId = 1;
  store({kitchen, ConfiguredPrinter(QStringLiteral("Sticker"), PrinterRole::label)});
  const QString before =
      preferences->string(printersKey(printTenantKey(*state))).value_or(QString());
  open();
  auto card = [&](int i) {
    return screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-") +
                                                    QString::number(i));
  };

  // Queue, paper, role and drawer are all changed and then cancelled. The stored text is unchanged
  // byte for byte, the screen's first printer equals the original, and the service is not told.
  card(0)->findChild<QPushButton *>(QStringLiteral("printer-edit"))->click();
  EXPECT_TRUE(shows(QStringLiteral("printer-role-kitchen"))); // a queue printer shows its roles
  choose(QStringLiteral("printer-queue-2"));
  choose(QStringLiteral("printer-paper-58mm"));
  choose(QStringLiteral("printer-role-receipt"));
  choose(QStringLiteral("printer-drawer-off"));
  editor()->cancelButton()->click();
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("printer-editor")) == nullptr; }));
  settleEvents(10);
  EXPECT_EQ(preferences->string(printersKey(printTenantKey(*state))).value_or(QString()), before);
  EXPECT_EQ(screen->printers()->at(0), kitchen);
  EXPECT_EQ(service->changes, 0);

  // Saved with another queue, it stays first.
  card(0)->findChild<QPushButton *>(QStringLiteral("printer-edit"))->click();
  choose(QStringLiteral("printer-queue-2"));
  editor()->saveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return stored().value(0).url == "Kitchen Q"; }));
  EXPECT_EQ(stored().size(), 2);
  EXPECT_EQ(stored()[1].url, "Sticker");
  EXPECT_EQ(service->changes, 1);
}

TEST_F(PrinterSetupScreenTest, ToggleRemoveAndAFailingStore) {
  signIn(fake::kAdminEmail);
  store({ConfiguredPrinter(QStringLiteral("Front")),
         ConfiguredPrinter(QStringLiteral("Sticker"), PrinterRole::label)});
  open();
  auto *card = screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-0"));
  // The toggle stores the disabled printer at once and tells the service. The rebuilt card shows a
  // "Disabled" chip, an "Enable" button and a greyed icon.
  card->toggleButton()->click();
  EXPECT_FALSE(stored()[0].enabled);
  EXPECT_EQ(service->changes, 1);
  card = screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-0"));
  EXPECT_EQ(card->chip()->text(), "Disabled");
  EXPECT_EQ(card->toggleButton()->text(), "Enable");
  EXPECT_TRUE(card->iconGreyed());
  // Removing the first printer leaves only "Sticker" stored and tells the service a second time.
  card->findChild<QPushButton *>(QStringLiteral("printer-remove"))->click();
  ASSERT_EQ(stored().size(), 1);
  EXPECT_EQ(stored()[0].url, "Sticker");
  EXPECT_EQ(service->changes, 2);

  // A preferences file that cannot be written: the change stays on screen, the service is not told.
  const QString blocker = folder.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  Preferences broken(blocker + QStringLiteral("/preferences.ini"));
  state->setPreferences(broken);
  screen->grid()
      ->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
      ->toggleButton()
      ->click();
  // The failed write shows a message with the reason after the prefix. The screen keeps the
  // toggle, and the service count stays at 2.
  ASSERT_TRUE(waitUntil([&] {
    return !messages.isEmpty() && messages.last().startsWith("Could not save the printers: ");
  }));
  EXPECT_GT(messages.last().size(), QStringLiteral("Could not save the printers: ").size());
  EXPECT_EQ(service->changes, 2);
  EXPECT_FALSE(screen->printers()->at(0).enabled);
  // The working preferences are restored for the fixture's tear-down.
  state->setPreferences(*preferences);
}

TEST_F(PrinterSetupScreenTest, KitchenTests) {
  signIn(fake::kAdminEmail);
  // Three kitchen printers: "mine", one for kitchen 1, and one with no kitchen, each on a network
  // host.
  ConfiguredPrinter mine(QString(), PrinterRole::kitchen);
  mine.mine = true;
  mine.host = QStringLiteral("10.0.0.5");
  ConfiguredPrinter station(QString(), PrinterRole::kitchen);
  station.kitchenId = 1;
  station.host = QStringLiteral("10.0.0.6");
  ConfiguredPrinter unassigned(QString(), PrinterRole::kitchen);
  unassigned.host = QStringLiteral("10.0.0.7");
  store({mine, station, unassigned});
  open();
  const auto test = [&](int i) {
    screen->grid()
        ->findChild<PrinterCard *>(QStringLiteral("printer-card-") + QString::number(i))
        ->testButton()
        ->click();
  };
  // Testing "mine" with no assigned kitchen shows a hint instead of sending a request.
  test(0);
  EXPECT_TRUE(messageShown(QStringLiteral(
      "You are not assigned to any kitchen. Assign one under Staff → edit → Kitchens.")));
  // A printer with no kitchen is refused before any test request reaches the server.
  test(2);
  EXPECT_TRUE(messageShown(QStringLiteral("Pick which kitchen this printer serves first.")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/kitchens/1/test-print").empty());

  test(1);
  // While kitchen 1's test runs, the screen remembers its test key and the button reads
  // "Printing…".
  EXPECT_EQ(screen->testing(), "kitchen:1");
  EXPECT_EQ(screen->grid()
                ->findChild<PrinterCard *>(QStringLiteral("printer-card-1"))
                ->testButton()
                ->text(),
            "Printing…");
  // Once the test is queued, the key is cleared, the service is woken once, and the fake server
  // holds one test job for kitchen 1.
  EXPECT_TRUE(messageShown(QStringLiteral("Test slip queued — it prints in a moment")));
  EXPECT_FALSE(screen->testing());
  EXPECT_EQ(service->wakes, 1);
  const Json jobs = server.storeCopy()["printJobs"];
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]["kitchen_id"], 1);
  EXPECT_EQ(jobs[0]["ticket"]["kind"], "test");

  // "My kitchens" tests the first kitchen of this sign-in; a refusal shows the server's words.
  service->assigned = {2, 1};
  server.addFault("POST", "/api/tenant/kitchens/2/test-print",
                  fake::Fault::answer(422, R"({"message":"Kitchen printing is switched off."})"));
  test(0);
  EXPECT_TRUE(messageShown(QStringLiteral("Kitchen printing is switched off.")));
  EXPECT_EQ(service->wakes, 1);
}

TEST_F(PrinterSetupScreenTest, AutoPrintChangeThatFailsShowsTheError) {
  signIn(fake::kAdminEmail);
  open();
  // The kitchen PUT fails, but the printer is still stored; the error text is shown, and the
  // station keeps auto print off.
  server.addFault("PUT", "/api/tenant/kitchens/2",
                  fake::Fault::answer(500, R"({"message":"Kitchen is locked."})"));
  find<AddCard>(QStringLiteral("printer-add-kitchen"))->click();
  choose(QStringLiteral("printer-station-2"));
  choose(QStringLiteral("printer-connection-network"));
  editor()->saveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_TRUE(messages.last().contains(QStringLiteral("Kitchen is locked.")))
      << messages.last().toStdString();
  EXPECT_EQ(stored().size(), 1); // the printer itself is saved
  EXPECT_FALSE(stationById(screen->stations(), 2)->autoPrint);
}

TEST_F(PrinterSetupScreenTest, PrintKotSwitchIsStoredUnderTheTenantsKey) {
  signIn(fake::kAdminEmail);
  open();
  // The switch starts off. Clicking it stores true under a preferences key built from the tenant
  // key, which kotPrintingEnabled then reads, and the rebuilt switch shows checked.
  auto *toggle = find<QCheckBox>(QStringLiteral("print-kot-switch"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isChecked());
  toggle->click();
  EXPECT_EQ(screen->printKot(), true);
  EXPECT_EQ(preferences->boolean(QStringLiteral("kordal_print_kot_") + printTenantKey(*state)),
            true);
  EXPECT_TRUE(kotPrintingEnabled(*preferences, printTenantKey(*state)));
  EXPECT_TRUE(waitUntil([&] {
    auto *shown = find<QCheckBox>(QStringLiteral("print-kot-switch"));
    return shown && shown->isChecked();
  }));
}

TEST_F(PrinterSetupScreenTest, AFailedKotSaveTurnsTheSwitchBackAndSaysWhy) {
  signIn(fake::kAdminEmail);
  open();
  const QString blocker = folder.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Preferences that cannot be written make the click's save fail.
  Preferences broken(blocker + QStringLiteral("/preferences.ini"));
  state->setPreferences(broken);
  auto *toggle = waitFor<QCheckBox>(QStringLiteral("print-kot-switch"));
  ASSERT_NE(toggle, nullptr);
  toggle->click();
  const QString prefix = QStringLiteral("Could not save \"Print KOT on this PC\": ");
  // The message carries the reason after the prefix, and the screen turns the switch back off.
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty() && messages.last().startsWith(prefix); }));
  EXPECT_GT(messages.last().size(), prefix.size());
  EXPECT_EQ(screen->printKot(), false);
  // Runs pending deletions so the old switch is gone and the wait finds the rebuilt one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  toggle = waitFor<QCheckBox>(QStringLiteral("print-kot-switch"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isChecked());
  state->setPreferences(*preferences);
  // Nothing was stored, so the working preferences still read the switch as off.
  EXPECT_FALSE(kotPrintingEnabled(*preferences, printTenantKey(*state)));
}

TEST_F(PrinterSetupScreenTest, ASaveDuringAReloadKeepsEveryStoredPrinter) {
  signIn(fake::kAdminEmail);
  ConfiguredPrinter kitchen(QStringLiteral("Front"), PrinterRole::kitchen);
  kitchen.kitchenId = 1;
  store({kitchen, ConfiguredPrinter(QStringLiteral("Sticker"), PrinterRole::label)});
  open();
  screen->grid()
      ->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
      ->findChild<QPushButton *>(QStringLiteral("printer-edit"))
      ->click();
  choose(QStringLiteral("printer-queue-2"));
  // A reload starts and its printer listing does not answer yet: the list is not read.
  std::unique_lock hold(source->mutex);
  fireAndForget(screen->load(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return !screen->printers().has_value(); }));
  editor()->saveButton()->click();
  // The save must read the stored list itself: it replaces the first printer and keeps "Sticker"
  // rather than writing only what the screen had.
  ASSERT_TRUE(waitUntil([&] { return stored().value(0).url == "Kitchen Q"; }));
  ASSERT_EQ(stored().size(), 2);
  EXPECT_EQ(stored()[1].url, "Sticker");
  // Once the listing is released, the reload finishes with both printers and the edited queue
  // first.
  hold.unlock();
  ASSERT_TRUE(waitUntil([&] { return screen->printers() && screen->printers()->size() == 2; }));
  EXPECT_EQ(screen->printers()->at(0).url, "Kitchen Q");
}

TEST_F(PrinterSetupScreenTest, NamesWithAnAmpersandShowWholeOnChipsAndPickerRows) {
  signIn(fake::kAdminEmail);
  source->printers = {listedQueue("Front & Back")};
  open();
  find<AddCard>(QStringLiteral("printer-add"))->click();
  ASSERT_NE(waitFor(QStringLiteral("printer-picker")), nullptr);
  auto *row = find<QPushButton>(QStringLiteral("printer-picker-0"));
  ASSERT_NE(row, nullptr);
  // Button texts double the ampersand so that it shows instead of marking a shortcut; the
  // accessible name keeps the plain name.
  EXPECT_TRUE(row->text().startsWith(QStringLiteral("Front && Back"))) << row->text().toStdString();
  EXPECT_EQ(row->accessibleName(), "Front & Back");
  row->click();
  ASSERT_NE(editor(), nullptr);
  choose(QStringLiteral("printer-role-kitchen"));
  QPushButton *chip = waitFor<QPushButton>(QStringLiteral("printer-queue-0"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(), "Front && Back");
  chip = waitFor<QPushButton>(QStringLiteral("printer-station-2"));
  ASSERT_NE(chip, nullptr);
  // The kitchen name from the fake server is escaped the same way on its station chip.
  EXPECT_EQ(chip->text(), "Tea && drinks");
  editor()->cancelButton()->click();
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("printer-editor")) == nullptr; }));
}

TEST_F(PrinterSetupScreenTest, StatusCardFollowsTheService) {
  signIn(fake::kAdminEmail);
  open();
  KitchenStatusCard *card = screen->statusCard();
  EXPECT_EQ(card->objectName(), "kitchen-print-status");
  // The card follows each changed signal: the stopped title, then the listening title with the
  // fixed printed count, then the unavailable title.
  EXPECT_EQ(card->titleLabel()->text(), "Kitchen printing is off");
  service->setState(KitchenPrintState::listening);
  EXPECT_EQ(card->titleLabel()->text(), "Ready — kitchen tickets print here by themselves");
  EXPECT_EQ(card->detailLabel()->text(), "2 printed since sign-in. Waiting for the next order.");
  service->setState(KitchenPrintState::unavailable);
  EXPECT_EQ(card->titleLabel()->text(), "The kitchen print queue isn’t ready on the server");
}

// Connecting (no detail) → ready (a detail and a "Prints for" line) → off: the card keeps its
// height, so "Print test" below it stays where the pointer is.
TEST_F(PrinterSetupScreenTest, StatusChangesMoveNoPrintTestButton) {
  signIn(fake::kAdminEmail);
  ConfiguredPrinter kitchen(QString(), PrinterRole::kitchen);
  kitchen.kitchenId = 1;
  kitchen.host = QStringLiteral("10.0.0.6");
  store({kitchen});
  service->shownState = KitchenPrintState::connecting;
  open();
  const auto testButton = [&]() -> QWidget * {
    PrinterCard *card =
        screen->grid() ? screen->grid()->findChild<PrinterCard *>(QStringLiteral("printer-card-0"))
                       : nullptr;
    return card ? card->testButton() : nullptr;
  };
  ASSERT_TRUE(waitUntil([&] { return testButton() && testButton()->isVisible(); }));
  ASSERT_TRUE(waitUntil([&] { return screen->statusCard()->height() > 0; }));
  settleEvents(3); // laid out
  const QRect before = placeInWindow(testButton());
  // Claiming kitchen 1 with "mine" gives listening one "Prints for" line and a detail, which is
  // the tallest content checked here.
  service->claimed = {1};
  service->mine = true;
  service->setState(KitchenPrintState::listening);
  ASSERT_TRUE(waitUntil([&] {
    return screen->findChild<QLabel *>(QStringLiteral("kitchen-print-status-line-0")) != nullptr;
  }));
  EXPECT_EQ(screen->statusCard()->detailLabel()->text(),
            "2 printed since sign-in. Waiting for the next order.");
  EXPECT_TRUE(waitUntil([&] { return placeInWindow(testButton()) == before; }))
      << placeInWindow(testButton()).top() << " vs " << before.top();
  // Going back to connecting removes the line again, and the button is still exactly where it was.
  service->setState(KitchenPrintState::connecting);
  EXPECT_TRUE(waitUntil([&] {
    return screen->findChild<QLabel *>(QStringLiteral("kitchen-print-status-line-0")) == nullptr;
  }));
  settleEvents(3);
  EXPECT_EQ(placeInWindow(testButton()), before);
}

// ---------------------------------------------------------------------------- settings

class PrinterSetupSettingsTest : public PrinterSetupScreenTest {
protected:
  void openWithSettings() {
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->settings().has_value(); }));
  }
  // Body of the most recent settings PUT, or empty when none was sent.
  std::string lastPut() {
    const auto puts = server.requestsTo("PUT", "/api/tenant/printer-settings");
    return puts.empty() ? std::string() : puts.back().body;
  }
  // Waits until the screen is no longer saving, the point at which its controls are enabled again.
  bool settled() {
    return waitUntil([&] { return !screen->saving(); });
  }
};

TEST_F(PrinterSetupSettingsTest, PutBodiesNeverWriteOntoAnotherBranchesRow) {
  signIn(fake::kAdminEmail);
  struct Case {
    std::optional<QString> branch;
    const char *rows;
    const char *body;
  };
  // Branch 1 writes onto its own row, id included. Branch 2 has no row, so its body copies row 1
  // without the id and sets branchId 2. With no branch the first row is used.
  const Case cases[] = {
      {QStringLiteral("1"),
       R"([{"id":1,"branchId":1,"logoSize":80},{"id":2,"branchId":2,"logoSize":90}])",
       R"({"id":1,"branchId":1,"logoSize":80,"invoiceBorder":true,"printBorder":true})"},
      {QStringLiteral("2"), R"([{"id":1,"branchId":1,"logoSize":80}])",
       R"({"branchId":2,"logoSize":80,"invoiceBorder":true,"printBorder":true})"},
      {std::nullopt, R"([{"id":1,"branchId":1,"logoSize":80},{"id":2,"branchId":2}])",
       R"({"id":1,"branchId":1,"logoSize":80,"invoiceBorder":true,"printBorder":true})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.branch.value_or("all").toStdString());
    setRows(c.rows);
    AppStateProbe(*state).setBranch(c.branch);
    openWithSettings();
    auto *border = find<QCheckBox>(QStringLiteral("receipt-print-border"));
    EXPECT_FALSE(border->isChecked());
    border->click();
    // While the save runs the screen reports saving and disables the checkbox; afterwards it is
    // enabled, checked, and matches the saved settings.
    EXPECT_TRUE(screen->saving());
    EXPECT_FALSE(find(QStringLiteral("receipt-print-border"))->isEnabled());
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastPut(), c.body);
    EXPECT_TRUE(screen->settings()->invoiceBorder);
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("receipt-print-border"))->isChecked());
    EXPECT_TRUE(find(QStringLiteral("receipt-print-border"))->isEnabled());
    delete screen.data();
  }
  // Branch 1's row is untouched by branch 2's change.
  const Json rows = server.storeCopy()["printerSettings"];
  EXPECT_FALSE(rows[1].contains("invoiceBorder"));
}

TEST_F(PrinterSetupSettingsTest, LogoSliderSnapsAndAFailedSaveShowsTheStoredValue) {
  signIn(fake::kAdminEmail);
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  setRows(R"([{"id":1,"branchId":1,"logoSize":121}])");
  openWithSettings();
  LogoSizeSlider *logo = screen->settingsSummary()->logoSlider();
  // A stored 121 is shown as is, even though the slider itself moves in steps.
  EXPECT_EQ(logo->valueLabel()->text(), "121 px");
  // The slider spans 40 positions, each worth 4 px from 40: position 21 is 40 + 21 × 4 = 124.
  EXPECT_EQ(logo->slider()->maximum() - logo->slider()->minimum(), 40);
  drag(logo->slider(), 21); // 40 + 21 × 4
  EXPECT_EQ(logo->valueLabel()->text(), "124 px");
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastPut(), R"({"id":1,"branchId":1,"logoSize":124})");
  EXPECT_EQ(screen->settings()->logoSize, 124);
  EXPECT_EQ(logo->valueLabel()->text(), "124 px");

  // The failing PUT shows the server's message, and the label returns to the stored 124 once the
  // slider is live again, with no drag value left.
  server.addFault("PUT", "/api/tenant/printer-settings",
                  fake::Fault::answer(500, R"({"message":"Server busy"})"));
  drag(logo->slider(), 40);
  EXPECT_EQ(logo->valueLabel()->text(), "200 px");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(messageShown(QStringLiteral("Server busy")));
  EXPECT_EQ(logo->valueLabel()->text(),
            "124 px"); // the drag is dropped when the slider is live again
  EXPECT_FALSE(logo->dragValue());
}

TEST_F(PrinterSetupSettingsTest, KotDefaultStoresNullAndStays) {
  signIn(fake::kAdminEmail);
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  setRows(R"([{"id":1,"branchId":1,"kotFontSize":14}])");
  openWithSettings();
  KotFontSizeSlider *kot = screen->settingsSummary()->kotSlider();
  EXPECT_EQ(kot->valueLabel()->text(), "14 px");
  // A stored size shows the "default" button, which the screen hides when no size is set.
  EXPECT_TRUE(kot->defaultButton()->isVisible());
  drag(kot->slider(), 20);
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastPut(), R"({"id":1,"branchId":1,"kotFontSize":20})");
  EXPECT_EQ(kot->valueLabel()->text(), "20 px");

  // The default button sends null. The label reads "Default" and the slider rests at 15 both
  // during and after the save, and the button hides.
  kot->defaultButton()->click();
  EXPECT_EQ(kot->valueLabel()->text(), "Default"); // also while the save runs
  EXPECT_EQ(kot->slider()->value(), 15);
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastPut(), R"({"id":1,"branchId":1,"kotFontSize":null})");
  EXPECT_EQ(screen->settings()->kotFontSize, std::nullopt);
  EXPECT_EQ(kot->valueLabel()->text(), "Default");
  EXPECT_EQ(kot->slider()->value(), 15);
  EXPECT_FALSE(kot->defaultButton()->isVisible());

  auto *waiter = find<QCheckBox>(QStringLiteral("kot-waiter-name"));
  waiter->click();
  ASSERT_TRUE(settled());
  // Later patches copy the row, so the waiter-name body still carries "kotFontSize": null.
  EXPECT_EQ(lastPut(), R"({"id":1,"branchId":1,"kotFontSize":null,"kotWaiterName":true})");
}

} // namespace
