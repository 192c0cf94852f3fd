/*
 * Tests how printer settings are loaded and patched against a fake server whose stored rows the
 * fixture replaces. Loading picks the row for the selected or requested branch, whichever of three
 * list wrappings the server uses. It falls back to default settings on a server error or an
 * unexpected body, and serves the last cached copy when the request gets no answer. A settings
 * patch for a branch that has no row of its own sends a body that creates a separate row and
 * leaves the other branch's row unchanged.
 */
#include "features/printing/printing_settings.h"

#include "state/state_test_fixture.h"

using namespace kordal;

namespace {

class PrinterSettingsLoad : public StateTest {
protected:
  // Replaces the fake server's stored settings rows and sets the wrapping ("data", "rows" or
  // "list") in which it answers them, so one test can replay the same rows under each shape.
  void setRows(const char *rows, const char *shape = "data") {
    server.withStore([&](Json &store) {
      store["printerSettings"] = parseJson(std::string_view(rows));
      store["printerSettingsShape"] = shape;
    });
  }
};

TEST_F(PrinterSettingsLoad, RowOfTheSelectedBranch) {
  signIn(fake::kAdminEmail);
  setRows(R"([{"id":1,"branchId":1,"paperSize":"80mm"},{"id":2,"branchId":2,"paperSize":"58mm"}])");
  struct Case {
    std::optional<QString> selected;
    std::optional<qint64> asked;
    const char *paper;
  };
  // Selected branch "2" finds its own 58mm row. No selection, an unknown branch 3 and a
  // non-numeric "x" all fall back to the first row's 80mm. An explicitly requested branch 2 wins
  // over the selected "1".
  const Case cases[] = {{QString("2"), std::nullopt, "58mm"},
                        {std::nullopt, std::nullopt, "80mm"},
                        {QString("3"), std::nullopt, "80mm"},
                        {QString("x"), std::nullopt, "80mm"},
                        {QString("1"), 2, "58mm"}};
  // Each wrapping reruns every case, so the row choice must not depend on how the server wraps the
  // list.
  for (const char *shape : {"data", "rows", "list"}) {
    server.withStore([&](Json &store) { store["printerSettingsShape"] = shape; });
    for (const Case &c : cases) {
      // The trace names the shape and the selected branch ("all" when none), so a failure shows
      // which combination broke.
      SCOPED_TRACE(std::string(shape) + " " + c.selected.value_or("all").toStdString());
      AppStateProbe(*state).setBranch(c.selected);
      EXPECT_EQ(await(loadPrinterSettings(*state, c.asked)).paperSize, c.paper);
    }
  }
}

TEST_F(PrinterSettingsLoad, DefaultsOnAnyFailure) {
  signIn(fake::kAdminEmail);
  AppStateProbe(*state).setBranch(QString("2"));
  server.addFault("GET", "/api/tenant/printer-settings", fake::Fault::answer(500));
  // A 500 answer gives default-constructed settings rather than an error.
  EXPECT_EQ(await(loadPrinterSettings(*state)), PrinterSettings{});
  server.clearFaults();
  // An object with no list in any known wrapping also yields the defaults.
  setRows(R"({"unexpected":true})");
  EXPECT_EQ(await(loadPrinterSettings(*state)), PrinterSettings{});
}

TEST_F(PrinterSettingsLoad, OfflineUsesTheCachedCopy) {
  signIn(fake::kAdminEmail);
  AppStateProbe(*state).setBranch(QString("2"));
  setRows(R"([{"branchId":2,"paperSize":"58mm","printCopies":3}])");
  // This first load succeeds and leaves a cached copy for the offline load below.
  EXPECT_EQ(await(loadPrinterSettings(*state)).printCopies, 3);
  // The dropped connection gives no answer at all, so the values checked next can only come from
  // the copy cached by the previous load.
  server.addFault("GET", "/api/tenant/printer-settings", fake::Fault::drop());
  const PrinterSettings cached = await(loadPrinterSettings(*state));
  EXPECT_EQ(cached.printCopies, 3);
  EXPECT_EQ(cached.paperSize, "58mm");
}

TEST_F(PrinterSettingsLoad, PatchOfABranchWithoutARowMakesItsOwnRow) {
  signIn(fake::kAdminEmail);
  setRows(R"([{"id":1,"branchId":1,"paperSize":"80mm","logoSize":80}])");
  AppStateProbe(*state).setBranch(QString("2"));
  // The settings answer is read through the state's cache under the same key and path that loading
  // uses.
  const Json answer = await(state->cachedRead(kPrinterSettingsCacheKey, kPrinterSettingsPath));
  // The answer has no row for branch 2, so the body copies the fallback row's fields without its
  // id, sets branchId 2 and appends the patch keys, in the order the expected body shows.
  const Json body = printerSettingsPatchBody(answer, selectedBranchNumber(*state),
                                             Json{{"invoiceBorder", true}, {"printBorder", true}});
  await(state->sendMutation(kPrinterSettingsPath, body, QStringLiteral("PUT"), OperationKey()));

  const auto puts = server.requestsTo("PUT", "/api/tenant/printer-settings");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(
      puts[0].body,
      R"({"branchId":2,"paperSize":"80mm","logoSize":80,"invoiceBorder":true,"printBorder":true})");
  EXPECT_TRUE(await(loadPrinterSettings(*state)).invoiceBorder);
  AppStateProbe(*state).setBranch(QString("1"));
  // After switching back to branch 1, its own row still has no border flag, so invoiceBorder reads
  // false.
  EXPECT_FALSE(await(loadPrinterSettings(*state)).invoiceBorder); // branch 1's row is untouched
  // The store now holds two rows; the new one for branch 2 got id 2 from the fake server.
  const Json rows = server.storeCopy()["printerSettings"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["id"], 2);
  EXPECT_EQ(rows[1]["branchId"], 2);
}

TEST_F(PrinterSettingsLoad, RestaurantHeaderIsServed) {
  signIn(fake::kAdminEmail);
  // The general settings endpoint is read through the cache under the "settings" key; the fake
  // store supplies a restaurant name and a non-empty address for receipt headers.
  const Json settings = await(
      state->cachedRead(QStringLiteral("settings"), QStringLiteral("/api/tenant/settings/all")));
  EXPECT_EQ(jsonText(settings["settings"]["website_name"]), "Shapla Kitchen");
  EXPECT_FALSE(jsonText(settings["settings"]["address"]).isEmpty());
}

} // namespace
