/*
 * Checks the kitchens settings model's free functions on JSON rows, with no widgets or server
 * involved. Readers take camelCase keys before snake_case and fall back to defaults. Drafts are
 * made from rows and payloads from drafts. The print-status answer is parsed into a map by kitchen
 * id, from which the printer cell for a row is derived. The row actions allowed by permission and
 * printer are checked last. Each test compares a function's result with a literal.
 */
#include "features/settings/model/settings_kitchens_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Short helper that parses JSON text for the tables below.
Json kj(const char *json) { return parseJson(std::string_view(json)); }

// Builds an expected cell with its leading flag false. Only the case with neither host nor
// auto-print sets it true.
KitchenPrinterCellView cell(QString address, KitchenPrinterBadge badge,
                            std::optional<QString> at = std::nullopt, QStringList devices = {},
                            QString error = {}) {
  return {false, address, badge, at, devices, error};
}

// Port 0 or a negative port falls back to 9100. Paper other than an exact "58mm" (so "58MM" too)
// falls back to 80mm. String values such as "9300" and "TRUE" are read, and nulls take the
// defaults. When both key styles appear, the camelCase value wins even when it is false.
TEST(KitchenReaders, CamelCaseFirstThenSnakeCase) {
  const struct {
    const char *row;
    QString host;
    qint64 port;
    QString paper;
    bool autoPrint;
  } cases[] = {
      {R"({})", "", 9100, "80mm", false},
      {R"({"printerHost": " 10.0.0.5 ", "printerPort": 9200, "printerPaper": "58mm",
           "autoPrint": true})",
       "10.0.0.5", 9200, "58mm", true},
      {R"({"printer_host": "10.0.0.6", "printer_port": "9300", "printer_paper": "58mm",
           "auto_print": "TRUE"})",
       "10.0.0.6", 9300, "58mm", true},
      {R"({"printerHost": "a", "printer_host": "b", "autoPrint": false, "auto_print": true})", "a",
       9100, "80mm", false},
      {R"({"printerHost": "h", "printerPort": 0})", "h", 9100, "80mm", false},
      {R"({"printerHost": "h", "printerPort": -5, "printerPaper": "58MM"})", "h", 9100, "80mm",
       false},
      {R"({"printerHost": null, "printerPort": null, "autoPrint": 1})", "", 9100, "80mm", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    const Json row = kj(c.row);
    EXPECT_EQ(kitchenPrinterHost(row), c.host);
    EXPECT_EQ(kitchenPrinterPort(row), c.port);
    EXPECT_EQ(kitchenPrinterPaper(row), c.paper);
    EXPECT_EQ(kitchenAutoPrint(row), c.autoPrint);
  }
  // The id is read from the string "7" and a null description becomes "". "1" counts as active,
  // while a missing flag means inactive and a missing id means 0.
  const Json row = kj(R"({"id": "7", "name": "Grill", "description": null, "isActive": "1"})");
  EXPECT_EQ(kitchenId(row), 7);
  EXPECT_EQ(kitchenName(row), "Grill");
  EXPECT_EQ(kitchenDescription(row), "");
  EXPECT_TRUE(kitchenActive(row));
  EXPECT_FALSE(kitchenActive(kj(R"({"name": "Bar"})")));
  EXPECT_EQ(kitchenId(kj(R"({"name": "Bar"})")), 0);
}

// A draft without a row starts active with 80mm paper, no auto-print and an empty port. With a
// host, a stored port of 0 becomes "9100".
TEST(KitchenForm, DraftOfARow) {
  const KitchenDraft fresh = kitchenDraftOf(std::nullopt);
  EXPECT_TRUE(fresh.active);
  EXPECT_FALSE(fresh.autoPrint);
  EXPECT_EQ(fresh.paper, "80mm");
  EXPECT_EQ(fresh.port, "");

  const KitchenDraft zeroPort = kitchenDraftOf(
      kj(R"({"name": "Grill", "isActive": false, "printerHost": "10.0.0.5", "printerPort": 0})"));
  EXPECT_EQ(zeroPort.port, "9100");
  EXPECT_FALSE(zeroPort.active);
  // Without a host the port field stays empty, whatever is stored.
  EXPECT_EQ(kitchenDraftOf(kj(R"({"printerPort": 9200, "printerPaper": "58mm"})")).port, "");
  EXPECT_EQ(kitchenDraftOf(kj(R"({"printerPort": 9200, "printerPaper": "58mm"})")).paper, "58mm");
}

// The name is trimmed, and a blank description becomes null. A blank host nulls the host, port and
// paper together. Unparsable ports ("abc", "", "91.5") become 9100, while " 0 " and 70000 are sent
// unchanged. Unknown paper becomes 80mm.
TEST(KitchenForm, Payload) {
  const auto draft = [](QString host, QString port, QString paper) {
    KitchenDraft d;
    d.name = QStringLiteral("  Grill ");
    d.description = QStringLiteral("  ");
    d.host = host;
    d.port = port;
    d.paper = paper;
    return d;
  };
  const struct {
    KitchenDraft draft;
    const char *expected;
  } cases[] = {
      {draft("  ", "9200", "58mm"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":null,)"
       R"("printerPort":null,"printerPaper":null,"autoPrint":false})"},
      {draft(" 10.0.0.5 ", "abc", "58mm"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":"10.0.0.5",)"
       R"("printerPort":9100,"printerPaper":"58mm","autoPrint":false})"},
      {draft("10.0.0.5", "", "80mm"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":"10.0.0.5",)"
       R"("printerPort":9100,"printerPaper":"80mm","autoPrint":false})"},
      {draft("10.0.0.5", " 0 ", "80mm"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":"10.0.0.5",)"
       R"("printerPort":0,"printerPaper":"80mm","autoPrint":false})"},
      {draft("10.0.0.5", "70000", "odd"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":"10.0.0.5",)"
       R"("printerPort":70000,"printerPaper":"80mm","autoPrint":false})"},
      {draft("10.0.0.5", "91.5", "80mm"),
       R"({"name":"Grill","description":null,"isActive":true,"printerHost":"10.0.0.5",)"
       R"("printerPort":9100,"printerPaper":"80mm","autoPrint":false})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(dumpJson(kitchenPayload(c.draft)), c.expected);
  }

  KitchenDraft full = draft("h", "9100", "58mm");
  full.description = QStringLiteral(" Kebabs ");
  full.active = false;
  full.autoPrint = true;
  EXPECT_EQ(dumpJson(kitchenPayload(full)),
            R"({"name":"Grill","description":"Kebabs","isActive":false,"printerHost":"h",)"
            R"("printerPort":9100,"printerPaper":"58mm","autoPrint":true})");

  // The chosen width outlives a cleared host and is sent again once a host is typed.
  KitchenDraft kept = kitchenDraftOf(kj(R"({"name": "Bar", "printerHost": "h",
                                           "printerPaper": "58mm"})"));
  kept.host.clear();
  EXPECT_TRUE(kitchenPayload(kept)["printerPaper"].is_null());
  kept.host = QStringLiteral("10.0.0.9");
  EXPECT_EQ(kitchenPayload(kept)["printerPaper"], "58mm");
}

// Only devices with live true or 1 count, and their kitchenIds must be an array of numbers or
// numeric strings. A device label is "userName · name", one of the two, or "—". Status rows
// without a usable id are skipped, and 7.9 becomes 7. Kitchen 4 gets no entry because no counted
// device lists it.
TEST(KitchenPrintStatusAnswer, Parse) {
  const KitchenPrintStatusMap map = parseKitchenPrintStatus(kj(R"({
    "devices": [
      {"live": true, "userName": "Rina", "name": "Front PC", "kitchenIds": [12, "3"]},
      {"live": true, "kitchenIds": [12]},
      {"live": false, "userName": "Off", "kitchenIds": [12, 4]},
      {"live": "yes", "userName": "Odd", "kitchenIds": [4]},
      {"live": 1, "name": "Back PC", "kitchenIds": [5]},
      {"live": true, "userName": "NoIds", "kitchenIds": 5}
    ],
    "data": [
      {"kitchenId": "12", "status": "failed", "lastError": "Paper out", "at": "2026-03-01T10:00:00Z"},
      {"kitchenId": 0, "status": "ok"},
      {"status": "ok"},
      {"kitchenId": "x", "status": "ok"},
      {"kitchenId": 7.9, "status": "printed"},
      {"kitchenId": 3, "status": "queued"},
      {"kitchenId": 3, "status": "printed", "at": "later"}
    ]
  })"));
  KitchenPrintStatusMap expected;
  expected.insert(12, {QStringLiteral("failed"),
                       QStringLiteral("Paper out"),
                       QStringLiteral("2026-03-01T10:00:00Z"),
                       {QStringLiteral("Rina · Front PC"), QStringLiteral("—")}});
  expected.insert(7, {QStringLiteral("printed"), std::nullopt, std::nullopt, {}});
  // The later row of a repeated id wins and has no devices: the first took them.
  expected.insert(3, {QStringLiteral("printed"), std::nullopt, QStringLiteral("later"), {}});
  // Live devices without a status row.
  expected.insert(5, {std::nullopt, std::nullopt, std::nullopt, {QStringLiteral("Back PC")}});
  EXPECT_EQ(map, expected);

  // Any answer that is not an object with devices and data arrays gives an empty map.
  for (const char *other :
       {R"([])", R"({"data": []})", R"({"devices": [], "data": {}})", R"("x")", R"(null)"}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(parseKitchenPrintStatus(kj(other)).isEmpty());
  }
}

// With no host and no auto-print, the cell takes the leading flag and the manual badge and ignores
// the status. A port of 0 shows as 9100. Auto-print with a failed status gives notPrinting with
// its time, devices and error. Auto-print with only devices gives the autoPrint badge. A host
// without auto-print stays manual.
TEST(KitchenPrinterCell, WhatItShows) {
  const KitchenPrintStatus failed{QStringLiteral("failed"),
                                  QStringLiteral("Paper out"),
                                  QStringLiteral("2026-03-01T10:00:00Z"),
                                  {QStringLiteral("Rina")}};
  const KitchenPrintStatus failedBare{QStringLiteral("failed"), std::nullopt, std::nullopt, {}};
  const KitchenPrintStatus devicesOnly{
      std::nullopt, std::nullopt, std::nullopt, {QStringLiteral("Rina"), QStringLiteral("—")}};
  const struct {
    const char *row;
    std::optional<KitchenPrintStatus> status;
    KitchenPrinterCellView expected;
  } cases[] = {
      {R"({"printerHost": "", "autoPrint": false})",
       failed,
       {true, {}, KitchenPrinterBadge::manual, std::nullopt, {}, {}}},
      {R"({"printerHost": "10.0.0.5", "printerPort": 0})", std::nullopt,
       cell("10.0.0.5:9100", KitchenPrinterBadge::manual)},
      {R"({"printerHost": "10.0.0.5", "printerPort": 9300, "autoPrint": true})", failed,
       cell("10.0.0.5:9300", KitchenPrinterBadge::notPrinting,
            QStringLiteral("2026-03-01T10:00:00Z"), {QStringLiteral("Rina")},
            QStringLiteral("Paper out"))},
      {R"({"autoPrint": true})", failedBare, cell({}, KitchenPrinterBadge::notPrinting)},
      {R"({"autoPrint": true})", devicesOnly,
       cell({}, KitchenPrinterBadge::autoPrint, std::nullopt, devicesOnly.liveDevices)},
      {R"({"printerHost": "h", "printerPort": 9100})", devicesOnly,
       cell("h:9100", KitchenPrinterBadge::manual, std::nullopt, devicesOnly.liveDevices)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(kitchenPrinterCellView(kj(c.row), c.status), c.expected);
  }
}

// A row without a printer host leaves the second action off. Without edit permission the first
// three are off, without delete the fourth is off, and with neither permission all four are off.
TEST(KitchenRowActionsRule, ByPermissionAndPrinter) {
  const Json screenOnly = kj(R"({"id": 1})");
  const Json printing = kj(R"({"id": 2, "printerHost": "10.0.0.5"})");
  const struct {
    const Json *row;
    bool canEdit;
    bool canDelete;
    KitchenRowActions expected;
  } cases[] = {
      {&screenOnly, true, true, {true, false, true, true}},
      {&printing, true, true, {true, true, true, true}},
      {&printing, false, true, {false, false, false, true}},
      {&printing, true, false, {true, true, true, false}},
      {&printing, false, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(dumpJson(*c.row) + " " + std::to_string(c.canEdit) + std::to_string(c.canDelete));
    EXPECT_EQ(kitchenRowActions(*c.row, c.canEdit, c.canDelete), c.expected);
  }
}

} // namespace
