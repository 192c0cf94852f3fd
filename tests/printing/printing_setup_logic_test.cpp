/*
 * Tests the pure printer-setup rules and the state-dependent texts shown by the setup screen. It
 * covers lenient reading of kitchen stations and filtering of server answers, and test keys that
 * tell printers apart. It also covers which system queues may be added and what a new printer is
 * proposed as, role and paper changes, port parsing and offset stepping. Further cases cover
 * editor validation and normalising, placing a saved copy into the list, and the settings patches
 * with their clamping. The fixture-based tests check card titles and details, the kitchen status
 * view for each print state, picker subtitles, permission checks and the settings write guard in
 * both locales.
 */
#include "features/printing_ui/printing_setup_logic.h"

#include "state/state_test_fixture.h"

#include <cmath>
#include <limits>

using namespace kordal;

namespace {

// Parses inline JSON text so fixtures can be written as raw string literals.
Json js(const char *text) { return parseJson(std::string_view(text)); }

// Builds a system printer whose name equals its url, with an optional model that feeds the
// proposed driver.
SystemPrinter queue(const char *url, const char *model = nullptr) {
  SystemPrinter p;
  p.url = QString::fromUtf8(url);
  p.name = p.url;
  if (model) p.model = QString::fromUtf8(model);
  return p;
}

// The id arrives as the string "3" and is parsed. The name keeps its trailing space, "TRUE" counts
// as true, and the host is trimmed of surrounding spaces.
TEST(PrinterSetupStations, ReadLenientlyAndKeepNamedPositiveIds) {
  const detail::Station s = detail::Station::fromJson(
      js(R"({"id":"3","name":"Grill ","auto_print":"TRUE","printer_host":"  10.0.0.9  "})"));
  EXPECT_EQ(s, (detail::Station{3, QStringLiteral("Grill "), true, QStringLiteral("10.0.0.9")}));
  // "autoPrint" wins even when false; camelCase host first.
  const detail::Station t = detail::Station::fromJson(js(
      R"({"id":4,"name":"Bar","autoPrint":false,"auto_print":true,"printerHost":"a","printer_host":"b"})"));
  EXPECT_FALSE(t.autoPrint);
  EXPECT_EQ(t.printerHost, "a");

  // Only ids 1 and 7 survive. Zero and negative ids, an empty or missing name, and the non-object
  // "x" are all dropped, and the order of the rest is kept.
  const char *rows = R"([{"id":1,"name":"Main"},{"id":0,"name":"Zero"},{"id":-2,"name":"Neg"},
                         {"id":5,"name":""},{"id":6},"x",{"id":7,"name":"Tea"}])";
  // A bare array and the same array under "data" give the same stations.
  for (const Json &answer : {js(rows), Json{{"data", js(rows)}}}) {
    const QList<detail::Station> stations = stationsFromAnswer(answer);
    ASSERT_EQ(stations.size(), 2);
    EXPECT_EQ(stations[0].id, 1);
    EXPECT_EQ(stations[1].id, 7);
  }
  // A list under "rows" is not recognised for stations, so nothing is returned.
  EXPECT_TRUE(stationsFromAnswer(js(R"({"rows":[{"id":1,"name":"A"}]})")).isEmpty());

  const QList<detail::Station> list = {{1, "A", false, {}}, {2, "B", false, "h"}};
  EXPECT_EQ(stationById(list, 2)->name, "B");
  // A missing id and an id that no station has both give no station.
  EXPECT_FALSE(stationById(list, std::nullopt));
  EXPECT_FALSE(stationById(list, 3));
  // Returns a changed copy: only the station with id 2 gets autoPrint set, and its other fields
  // stay as they were.
  const QList<detail::Station> changed = withStationAutoPrint(list, 2, true);
  EXPECT_FALSE(changed[0].autoPrint);
  EXPECT_EQ(changed[1], (detail::Station{2, "B", true, "h"}));
}

// A "mine" kitchen printer keys as "kitchen:mine" even with a kitchen id set. A kitchen printer
// with an id keys as "kitchen:7" whatever its url. Other printers key by their url.
TEST(PrinterSetupRules, TestKeys) {
  ConfiguredPrinter mine(QString(), PrinterRole::kitchen);
  mine.mine = true;
  mine.kitchenId = 7;
  EXPECT_EQ(printerTestKey(mine), "kitchen:mine");
  ConfiguredPrinter station(QStringLiteral("Q"), PrinterRole::kitchen);
  station.kitchenId = 7;
  EXPECT_EQ(printerTestKey(station), "kitchen:7");
  EXPECT_EQ(printerTestKey(ConfiguredPrinter(QStringLiteral("usb://xp"))), "usb://xp");
}

// Queues already used by a receipt printer (even a disabled one) or a label printer are not
// offered. A queue used by a kitchen printer is still offered, so "Kitchen Q" and "Office" remain
// in system order.
TEST(PrinterSetupRules, AddOffersQueuesNoReceiptOrLabelPrinterUses) {
  ConfiguredPrinter receipt(QStringLiteral("Front"));
  receipt.enabled = false;
  ConfiguredPrinter label(QStringLiteral("Sticker"), PrinterRole::label);
  ConfiguredPrinter kitchen(QStringLiteral("Kitchen Q"), PrinterRole::kitchen);
  const QList<SystemPrinter> windows = {queue("Front"), queue("Sticker"), queue("Kitchen Q"),
                                        queue("Office", "HP")};
  const QList<SystemPrinter> offered = addCandidates(windows, {receipt, label, kitchen});
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0].url, "Kitchen Q");
  EXPECT_EQ(offered[1].url, "Office");

  // Beside a receipt printer (even a disabled one) a new printer is proposed for labels.
  const ConfiguredPrinter proposed = newPrinterFor(offered[1], {receipt});
  EXPECT_EQ(proposed.role, PrinterRole::label);
  EXPECT_EQ(proposed.paperSize, "40*30mm");
  EXPECT_EQ(proposed.driver, "HP");
  EXPECT_TRUE(proposed.name.isEmpty());
  // With no receipt printer present, the proposal is a receipt printer on 80mm. The "Kitchen Q"
  // queue has no model, so no driver is proposed.
  const ConfiguredPrinter first = newPrinterFor(offered[0], {label, kitchen});
  EXPECT_EQ(first.role, PrinterRole::receipt);
  EXPECT_EQ(first.paperSize, "80mm");
  EXPECT_TRUE(first.driver.isEmpty());
}

TEST(PrinterSetupRules, RolePaperPortAndOffsets) {
  struct Case {
    PrinterRole from;
    const char *paper;
    PrinterRole to;
    const char *expected;
  };
  // Moving to the label role replaces receipt paper with 40*30mm, and moving to receipt replaces
  // label paper with 80mm. Receipt paper stays when the printer becomes a kitchen printer, and a
  // label size stays when the role does not change.
  const Case cases[] = {{PrinterRole::receipt, "58mm", PrinterRole::label, "40*30mm"},
                        {PrinterRole::label, "50*30mm", PrinterRole::receipt, "80mm"},
                        {PrinterRole::receipt, "80mm", PrinterRole::kitchen, "80mm"},
                        {PrinterRole::receipt, "58mm", PrinterRole::kitchen, "58mm"},
                        {PrinterRole::label, "40*60mm", PrinterRole::label, "40*60mm"}};
  for (const Case &c : cases) {
    ConfiguredPrinter p(QStringLiteral("Q"), c.from);
    p.paperSize = QString::fromUtf8(c.paper);
    setPrinterRole(p, c.to);
    EXPECT_EQ(p.role, c.to);
    EXPECT_EQ(p.paperSize, c.expected) << c.paper;
  }

  // Non-numeric and empty text give 9100 and surrounding spaces are trimmed; 70000 comes back
  // unchanged.
  EXPECT_EQ(portFromText(QStringLiteral("abc")), 9100);
  EXPECT_EQ(portFromText(QString()), 9100);
  EXPECT_EQ(portFromText(QStringLiteral(" 9101 ")), 9101);
  EXPECT_EQ(portFromText(QStringLiteral("70000")), 70000);

  // Offsets stop at ±5.0: ten steps of 0.5 from 0 reach 5.0, one more step stays there, and -4.8
  // stepped by -0.5 (-5.3) is held at -5.0.
  double offset = 0;
  for (int i = 0; i < 10; ++i) offset = steppedOffset(offset, 0.5);
  EXPECT_DOUBLE_EQ(offset, 5.0);
  EXPECT_DOUBLE_EQ(steppedOffset(offset, 0.5), 5.0);
  EXPECT_DOUBLE_EQ(steppedOffset(-4.8, -0.5), -5.0);
}

TEST(PrinterSetupRules, EditorValidationAndNormalising) {
  ConfiguredPrinter kitchen(QString(), PrinterRole::kitchen);
  // The second argument means "printed from this computer". A kitchen printer with no kitchen, or
  // kitchen id 0, must pick a kitchen first. With kitchen 2, printing from this computer needs a
  // queue, while a network printer may be saved with an empty host. "Mine" counts as a kitchen
  // choice. A receipt printer gets no kitchen problem even without a queue.
  EXPECT_EQ(editorProblem(kitchen, true), EditorProblem::pickKitchen);
  kitchen.kitchenId = 0;
  EXPECT_EQ(editorProblem(kitchen, false), EditorProblem::pickKitchen);
  kitchen.kitchenId = 2;
  EXPECT_EQ(editorProblem(kitchen, true), EditorProblem::pickPrinter);
  EXPECT_EQ(editorProblem(kitchen, false), EditorProblem::none); // the host may stay empty
  kitchen.kitchenId.reset();
  kitchen.mine = true;
  EXPECT_EQ(editorProblem(kitchen, false), EditorProblem::none);
  EXPECT_EQ(editorProblem(ConfiguredPrinter(QString(), PrinterRole::receipt), true),
            EditorProblem::none);

  // The kitchen printer has both a queue and a host; normalising keeps only the side matching the
  // chosen connection.
  ConfiguredPrinter both(QStringLiteral("Q"), PrinterRole::kitchen);
  both.host = QStringLiteral("10.0.0.5");
  ConfiguredPrinter local = both;
  normaliseEdited(local, true);
  EXPECT_EQ(local.url, "Q");
  EXPECT_TRUE(local.host.isEmpty());
  ConfiguredPrinter network = both;
  normaliseEdited(network, false);
  EXPECT_TRUE(network.url.isEmpty());
  EXPECT_EQ(network.host, "10.0.0.5");
  // For a receipt printer the "mine" flag is cleared and the queue url is kept even when the
  // connection argument is false.
  ConfiguredPrinter receipt(QStringLiteral("Q"));
  receipt.mine = true;
  receipt.host = QStringLiteral("h");
  normaliseEdited(receipt, false);
  EXPECT_FALSE(receipt.mine);
  EXPECT_EQ(receipt.url, "Q");
}

// Returns the index where the edited copy ended up. A listed id wins, then the same url with the
// same role, and otherwise the copy is appended under the given new id.
TEST(PrinterSetupRules, SavedCopyReplacesItsOwnEntry) {
  const ConfiguredPrinter a(QStringLiteral("A"));
  const ConfiguredPrinter b(QStringLiteral("B"), PrinterRole::label);
  ConfiguredPrinter kitchen(QString(), PrinterRole::kitchen);
  kitchen.host = QStringLiteral("h");
  QList<ListedPrinter> list = {{1, a}, {2, b}, {3, kitchen}};

  // By identity, even when the url was changed in the editor.
  ConfiguredPrinter renamed = a;
  renamed.url = QStringLiteral("A2");
  // Id 1 finds the entry even though the url changed from "A" to "A2".
  EXPECT_EQ(placeEditedPrinter(list, 1, a, renamed, 9), 0);
  EXPECT_EQ(list[0].printer.url, "A2");
  // Without identity: the same url and role; a url of another role does not count.
  ConfiguredPrinter again = b;
  again.paperSize = QStringLiteral("50*30mm");
  // No id: "B" with the label role matches the label entry at index 1 and replaces it there.
  EXPECT_EQ(placeEditedPrinter(list, std::nullopt, b, again, 9), 1);
  EXPECT_EQ(list[1].printer.paperSize, "50*30mm");
  // "B" as a receipt printer does not match the label "B", so it is appended at index 3 under id
  // 10.
  EXPECT_EQ(placeEditedPrinter(list, std::nullopt, ConfiguredPrinter(QStringLiteral("B")),
                               ConfiguredPrinter(QStringLiteral("B")), 10),
            3);
  // A printer without url and without identity is new.
  EXPECT_EQ(placeEditedPrinter(list, std::nullopt, kitchen, kitchen, 11), 4);
  EXPECT_EQ(list.size(), 5);
  EXPECT_EQ(list[4].id, 11u);
}

TEST(PrinterSetupRules, SettingsPatches) {
  // The border patch sets both border keys together.
  EXPECT_EQ(dumpJson(printBorderPatch(true)), R"({"invoiceBorder":true,"printBorder":true})");
  EXPECT_EQ(dumpJson(kotWaiterNamePatch(false)), R"({"kotWaiterName":false})");
  // Logo sizes are rounded to integers and held within 40..200 (121.4→121, 500→200, 10→40,
  // 39.6→40); NaN and infinity give 80.
  const std::pair<double, int> logos[] = {{121.4, 121},
                                          {500, 200},
                                          {10, 40},
                                          {39.6, 40},
                                          {124, 124},
                                          {std::nan(""), 80},
                                          {std::numeric_limits<double>::infinity(), 80}};
  for (const auto &[value, expected] : logos)
    EXPECT_EQ(logoSizePatch(value), (Json{{"logoSize", expected}})) << value;
  // The patched logo size is stored as a JSON integer, not as a float.
  EXPECT_TRUE(logoSizePatch(124)["logoSize"].is_number_integer());

  // KOT font sizes: null, text that is not a number, zero, negatives and booleans give null.
  // Numbers and numeric text are rounded and held within 10..32 (40→32, " 12.6 "→13, 5→10).
  const std::pair<Json, Json> kots[] = {{Json(nullptr), Json(nullptr)},
                                        {Json("abc"), Json(nullptr)},
                                        {Json(0), Json(nullptr)},
                                        {Json(-2), Json(nullptr)},
                                        {Json(40), Json(32)},
                                        {Json(" 12.6 "), Json(13)},
                                        {Json(5), Json(10)},
                                        {Json(true), Json(nullptr)}};
  for (const auto &[value, expected] : kots)
    EXPECT_EQ(kotFontSizePatch(value), (Json{{"kotFontSize", expected}})) << dumpJson(value);

  // The logo slider snaps to steps of 4 from 40 and stops at 200: 41→40, 43→44, 121→120, 199→200,
  // 260→200.
  EXPECT_EQ(snappedLogoSize(41), 40);
  EXPECT_EQ(snappedLogoSize(43), 44);
  EXPECT_EQ(snappedLogoSize(121), 120);
  EXPECT_EQ(snappedLogoSize(199), 200);
  EXPECT_EQ(snappedLogoSize(260), 200);

  // With the first argument true nothing is shown. Otherwise the stored size is rounded (19.6→20),
  // and a missing size falls back to the third argument, with nothing shown when both are missing.
  EXPECT_EQ(kotShownSize(true, 20.0, 14), std::nullopt);
  EXPECT_EQ(kotShownSize(false, 19.6, 14), 20);
  EXPECT_EQ(kotShownSize(false, std::nullopt, 14), 14);
  EXPECT_EQ(kotShownSize(false, std::nullopt, std::nullopt), std::nullopt);
  // The slider thumb sits at 15 when no size is stored, and other sizes are held within 10..32.
  EXPECT_EQ(kotThumb(std::nullopt), 15);
  EXPECT_EQ(kotThumb(40), 32);
  EXPECT_EQ(kotThumb(3), 10);
}

// Uses the state fixture because the texts depend on its locale and permissions.
class PrinterSetupTexts : public StateTest {};

TEST_F(PrinterSetupTexts, CardTitlesAndDetails) {
  const std::optional<detail::Station> grill =
      detail::Station{1, QStringLiteral("Grill"), true, {}};
  ConfiguredPrinter panel(QString(), PrinterRole::kitchen);
  panel.kitchenId = 1;
  // A kitchen printer with no queue is titled with the generic "Kitchen printer".
  EXPECT_EQ(printerCardTitle(*state, panel), "Kitchen printer");
  // Station name, then "address from panel" because no host is set, then "auto" from the station's
  // autoPrint flag.
  EXPECT_EQ(printerCardDetail(*state, panel, grill), "Grill · address from panel · auto");
  panel.host = QStringLiteral("10.0.0.5");
  // With no station the detail says so, and the host shows with the default port 9100.
  EXPECT_EQ(printerCardDetail(*state, panel, std::nullopt), "no station · 10.0.0.5:9100");
  ConfiguredPrinter queued(QStringLiteral("XP-80 kitchen"), PrinterRole::kitchen);
  queued.mine = true;
  // A kitchen printer on a queue is titled by its queue url.
  EXPECT_EQ(printerCardTitle(*state, queued), "XP-80 kitchen");
  // "Mine" replaces the station name with "My kitchens" even when a station is passed; a queue
  // printer shows "this computer", the 80mm default paper and the ESC/POS mode.
  EXPECT_EQ(printerCardDetail(*state, queued, grill),
            "My kitchens · this computer · 80mm · ESC/POS");

  ConfiguredPrinter label(QStringLiteral("usb://zebra"), PrinterRole::label);
  label.name = QStringLiteral("Cups");
  label.rotate180 = true;
  label.offsetXMm = 1.5;
  // A set name wins over the url as the title.
  EXPECT_EQ(printerCardTitle(*state, label), "Cups");
  EXPECT_EQ(printerCardDetail(*state, label, std::nullopt),
            "Item labels · USB OTG · 40*30mm · 180° · 1.5/0.0 mm · auto");
  // A plain receipt printer on a queue shows the driver wording of the platform it was built for.
  ConfiguredPrinter office(QStringLiteral("Office"));
#ifdef _WIN32
  EXPECT_EQ(printerCardDetail(*state, office, std::nullopt), "Receipt · 80mm · Windows driver");
#else
  EXPECT_EQ(printerCardDetail(*state, office, std::nullopt), "Receipt · 80mm · System driver");
#endif

  // Only when the third argument is false does the subtitle add the hint about the web panel
  // setting; true and unknown give the short text.
  EXPECT_EQ(printKotSubtitle(*state, false, false),
            "Off: an order placed here prints the regular invoice — once “Auto print after "
            "checkout” is on in the web panel (Settings → Printer).");
  EXPECT_EQ(printKotSubtitle(*state, false, std::nullopt),
            "Off: an order placed here prints the regular invoice.");
  EXPECT_EQ(printKotSubtitle(*state, false, true),
            "Off: an order placed here prints the regular invoice.");
}

TEST_F(PrinterSetupTexts, KitchenStatusPerState) {
  struct Case {
    KitchenPrintState state;
    SetupTone tone;
    const char *title;
    std::optional<QString> detail;
  };
  // Each state has its own tone and title. The detail "timed out" appears on its own for offline
  // and in brackets after the permission hint for forbidden; the other states show a fixed text
  // or, for connecting, none.
  const Case cases[] = {
      {KitchenPrintState::stopped, SetupTone::muted, "Kitchen printing is off",
       QStringLiteral("It starts when you are signed in.")},
      {KitchenPrintState::noPrinter, SetupTone::muted, "No kitchen printer on this device",
       QStringLiteral(
           "Add a kitchen printer below and this device prints its kitchen’s orders by itself.")},
      {KitchenPrintState::connecting, SetupTone::muted, "Connecting to Kordal…", std::nullopt},
      {KitchenPrintState::listening, SetupTone::success,
       "Ready — kitchen tickets print here by themselves",
       QStringLiteral(
           "Waiting for orders. The moment one reaches a kitchen set up here, its ticket prints.")},
      {KitchenPrintState::offline, SetupTone::warning, "Can’t reach Kordal — retrying by itself",
       QStringLiteral("timed out")},
      {KitchenPrintState::forbidden, SetupTone::danger, "This account can’t take kitchen tickets",
       QStringLiteral("Sign in with an account that has Orders → View, or give this role that "
                      "permission. (timed out)")},
      {KitchenPrintState::outdated, SetupTone::danger, "The Kordal server needs updating",
       QStringLiteral("A kitchen printer connected to this device needs the latest Kordal API. "
                      "Until the server is updated, its tickets will not come here.")},
      {KitchenPrintState::unavailable, SetupTone::danger,
       "The kitchen print queue isn’t ready on the server",
       QStringLiteral("The server’s database update for kitchen printers has not been run for this "
                      "restaurant. Ask whoever deploys Kordal to run the migrations.")},
  };
  // With no name resolver, no stations and no last message, no state produces status lines.
  for (const Case &c : cases) {
    KitchenStatusInput in;
    in.state = c.state;
    in.detail = QStringLiteral("timed out");
    const KitchenStatusView view = kitchenStatusView(*state, in, {});
    EXPECT_EQ(view.title, c.title);
    EXPECT_EQ(view.tone, c.tone) << c.title;
    EXPECT_EQ(view.detail, c.detail) << c.title;
    EXPECT_TRUE(view.lines.isEmpty()) << c.title;
  }
}

TEST_F(PrinterSetupTexts, KitchenStatusLinesWhileListening) {
  // Resolves only kitchen 1 to a name; other ids fall back to "#<id>".
  const auto name = [](qint64 id) -> std::optional<QString> {
    if (id == 1) return QStringLiteral("Main");
    return std::nullopt;
  };
  // Listening with claimed stations 1 and 4 and local kitchens 1 and 2. The claimed ones are
  // listed by name, and only known names are kept (#4 is left out without "mine"). Local kitchen 2
  // is not claimed, so it gets a warning line.
  KitchenStatusInput in;
  in.state = KitchenPrintState::listening;
  in.printedCount = 3;
  in.stations = {1, 4};
  in.localKitchenIds = {1, 2};
  KitchenStatusView view = kitchenStatusView(*state, in, name);
  // The detail counts printed tickets since sign-in.
  EXPECT_EQ(view.detail, "3 printed since sign-in. Waiting for the next order.");
  ASSERT_EQ(view.lines.size(), 2);
  EXPECT_EQ(view.lines[0], (KitchenStatusLine{"Prints for: Main", SetupTone::muted}));
  EXPECT_EQ(view.lines[1].text, "Not printing here right now: #2 — a chef’s device is printing it, "
                                "or this account is not assigned to it.");
  EXPECT_EQ(view.lines[1].tone, SetupTone::warning);
  // The card shows one state: not a green "Ready" beside a kitchen that does not print here.
  EXPECT_EQ(view.tone, SetupTone::warning);
  EXPECT_EQ(view.title, "Some kitchens don’t print here right now");

  // With "mine" the claimed list shows every station, unknown ones as "#4", and the unclaimed
  // local kitchen no longer warns, so the card is back to success.
  in.hasMine = true;
  view = kitchenStatusView(*state, in, name);
  ASSERT_EQ(view.lines.size(), 1);
  EXPECT_EQ(view.lines[0].text, "Prints for: Main, #4");
  EXPECT_EQ(view.tone, SetupTone::success);
  EXPECT_EQ(view.title, "Ready — kitchen tickets print here by themselves");

  // "Mine" with no claimed station prints nothing, which gives a danger line. The failed last
  // message adds a second danger line with its time, and the card's tone and title follow the
  // worst line.
  in.stations.clear();
  in.lastMessage = QStringLiteral("Printer off");
  in.lastMessageAt = QDateTime(QDate(2026, 1, 2), QTime(14, 5, 9));
  in.lastFailed = true;
  view = kitchenStatusView(*state, in, name);
  ASSERT_EQ(view.lines.size(), 2);
  EXPECT_EQ(view.lines[0].text, "“My kitchens” prints nothing for this account: it is not assigned "
                                "to any kitchen (Staff → edit → Kitchens).");
  EXPECT_EQ(view.lines[0].tone, SetupTone::danger);
  EXPECT_EQ(view.lines[1],
            (KitchenStatusLine{"Last: Printer off · 2:05:09 PM", SetupTone::danger}));
  EXPECT_EQ(view.tone, SetupTone::danger);
  EXPECT_EQ(view.title, "Kitchen tickets don’t print here right now");

  // The last message shows in every state; no kitchen lines outside listening.
  in.state = KitchenPrintState::offline;
  in.lastFailed = false;
  view = kitchenStatusView(*state, in, name);
  ASSERT_EQ(view.lines.size(), 1);
  EXPECT_EQ(view.lines[0].tone, SetupTone::muted);
}

TEST_F(PrinterSetupTexts, PickerSubtitleAndPermissions) {
  // With no flags and no location, the subtitle is just the model.
  SystemPrinter p = queue("Front", "XP-80");
  EXPECT_EQ(pickerSubtitle(*state, p), "XP-80");
  p.isDefault = true;
  p.isAvailable = false;
  p.location = QString();
  // With the default and offline flags set, the subtitle joins them with middle dots and the model
  // no longer appears; an empty location adds nothing.
  EXPECT_EQ(pickerSubtitle(*state, p), "Default · Offline"); // an empty location shows nothing
  p.location = QStringLiteral("Counter");
  EXPECT_EQ(pickerSubtitle(*state, p), "Default · Offline · Counter");

  // Signed out, neither viewing nor editing settings is allowed.
  EXPECT_FALSE(canViewSettings(*state));
  EXPECT_FALSE(canEditSettings(*state));
  // The manager's session may view settings but not edit them; the admin may do both.
  AppStateProbe(*state).setSession(
      AuthSession::fromJson(server.sessionFor(fake::kManagerEmail, fake::kDemoTenantId)));
  EXPECT_TRUE(canViewSettings(*state));
  EXPECT_FALSE(canEditSettings(*state));
  signIn(fake::kAdminEmail);
  EXPECT_TRUE(canEditSettings(*state));
}

// The guard returns the message to show when a settings write is refused, or nothing when it may
// go ahead.
TEST_F(PrinterSetupTexts, SettingsWriteGuard) {
  const QString path = QStringLiteral("/api/tenant/coupons");
  const QString post = QStringLiteral("POST");
  const QString edit = QStringLiteral("settings.edit");
  const QString demoText = QStringLiteral(
      "The public demo cannot change settings. Sign in to your own restaurant to edit them.");
  const QString missing = QStringLiteral(
      "You do not have permission to make this change. Ask an admin for the \"settings.edit\" "
      "permission.");

  // Signed out: the permission is missing.
  EXPECT_EQ(settingsWriteBlock(*state, post, path, edit), std::optional<QString>(missing));
  EXPECT_FALSE(canDeleteSettings(*state));

  AuthSession manager =
      AuthSession::fromJson(server.sessionFor(fake::kManagerEmail, fake::kDemoTenantId));
  AppStateProbe(*state).setSession(manager);
  EXPECT_EQ(settingsWriteBlock(*state, post, path, edit), std::optional<QString>(missing));

  AuthSession admin = signIn(fake::kAdminEmail);
  EXPECT_EQ(settingsWriteBlock(*state, post, path, edit), std::nullopt);
  EXPECT_TRUE(canDeleteSettings(*state));

  // The demo is refused first, even with the permission; the checker's path stays open.
  admin.demo = true;
  AppStateProbe(*state).setSession(admin);
  EXPECT_EQ(settingsWriteBlock(*state, post, path, edit), std::optional<QString>(demoText));
  EXPECT_EQ(settingsWriteBlock(*state, post, path + QStringLiteral("/validate"), edit),
            std::nullopt);
  // After the locale toggle the demo refusal comes back in the other language, and a DELETE is
  // refused the same way as a POST.
  await(state->toggleLocale());
  EXPECT_EQ(settingsWriteBlock(*state, QStringLiteral("DELETE"), path, edit),
            std::optional<QString>(QString::fromUtf8(
                "পাবলিক ডেমোতে সেটিংস পরিবর্তন করা যায় না। পরিবর্তন করতে নিজের রেস্টুরেন্টে সাইন ইন "
                "করুন।")));
}

} // namespace
