// The stock documents' save on the fake tenant API: the line test, the new header id, the exact
// bodies, the line sync's order and failures, and a failed save's retry.
#include "features/purchasing/purchasing_forms.h"

#include "core/iso_date.h"
#include "data/api_client.h"
#include "inventory_fixture.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

namespace kordal {

namespace {

using testing::runSync;

// Defaulted equality lets whole request sequences be compared with EXPECT_EQ.
struct Sent {
  std::string method;
  std::string path;
  bool operator==(const Sent &) const = default;
};

// Lets gtest print each request in a failure message as "METHOD path".
std::ostream &operator<<(std::ostream &out, const Sent &sent) {
  return out << sent.method << ' ' << sent.path;
}

} // namespace

// Drives saveStockDocument and syncDocumentLines directly, without a form page. `memo` carries the
// save state from one call to the next, the way a form keeps it between presses.
class StockSaveTest : public CatalogTest {
protected:
  // The wastage 9 with the lines 5, 6 and 7.
  void seedLines() {
    server.withStore([](Json &store) {
      store["wastages"].push_back(Json{{"id", 9},
                                       {"wastageNumber", "WST-9"},
                                       {"wastageDate", "2025-06-01"},
                                       {"status", "draft"}});
      for (int id : {5, 6, 7})
        store["wastageItems"].push_back(
            Json{{"id", id}, {"wastageId", 9}, {"inventoryItemId", 1}, {"quantity", "1.00"}});
    });
  }
  // The requests sent under a path prefix, in the order they reached the server.
  std::vector<Sent> sentUnder(const std::string &prefix) const {
    std::vector<Sent> sent;
    for (const fake::RecordedRequest &request : server.requests())
      if (request.path.rfind(prefix, 0) == 0) sent.push_back({request.method, request.path});
    return sent;
  }
  // A missing key is read as an empty array.
  Json rowsOf(const std::string &key) const { return server.storeCopy().value(key, Json::array()); }
  std::vector<long long> lineIdsOf(long long wastageId) const {
    std::vector<long long> ids;
    for (const Json &row : rowsOf("wastageItems"))
      if (row.value("wastageId", 0LL) == wastageId) ids.push_back(row.value("id", 0LL));
    return ids;
  }
  // A line with an id goes out as a PUT to that line. Each body is for wastage 9, item 1, at a
  // unit cost of 10.
  static LineRequest put(qint64 id, const char *quantity = "1") {
    return {id, buildWastageLinePayload(9, WastageLine{id, "1", quantity, {}}, 10)};
  }
  // A line without an id goes out as a POST.
  static LineRequest post(const char *quantity = "1") {
    return {std::nullopt, buildWastageLinePayload(9, WastageLine{{}, "1", quantity, {}}, 10)};
  }

  // A wastage save of the lines (item 1 at 40 per unit) from a page in the window.
  DocumentSaveOutcome saveWastage(QWidget *page, std::optional<qint64> documentId,
                                  const QString &numberText, QList<WastageLine> lines) {
    // lineIds lists each line's server id in form order. An empty entry is a line that still has
    // to be created.
    DocumentSaveRequest request;
    request.kind = &wastageDocument();
    request.documentId = documentId;
    request.numberText = numberText;
    request.header = buildWastagePayload(numberText, QStringLiteral("2025-06-02"),
                                         QStringLiteral("expired"), QStringLiteral("recorded"), {});
    for (const WastageLine &line : lines) request.lineIds.append(line.id);
    // The body is built only once the header id is known, and for a new document that is the id
    // just created. `lines` is captured by value, so the lambda outlives this call safely.
    request.lineBody = [lines](qint64 headerId, int index) {
      return buildWastageLinePayload(headerId, lines[index],
                                     lines[index].inventoryItemId == "1" ? 40.0 : 0.0);
    };
    // Every call passes the same `memo`, which is how a retry finds the header and lines made by
    // an earlier failed save. savingCalls records each change of the saving flag.
    auto task = saveStockDocument(*state, page, std::move(request), memo,
                                  [this](bool saving) { savingCalls.push_back(saving); });
    return runSync(std::move(task));
  }

  // A fresh state per test, with no created id yet.
  std::shared_ptr<DocumentSaveState> memo = std::make_shared<DocumentSaveState>();
  std::vector<bool> savingCalls;
};

TEST_F(StockSaveTest, ALineCountsWithAnItemAndAQuantityAboveZero) {
  const struct {
    const char *item;
    const char *quantity;
    bool complete;
  } cases[] = {
      {"3", "2", true},      {"3", "0.5", true}, {"3", "1,000", true},  {"3", "০.২৫০", true},
      {"3", "0.5kg", false}, {"", "2", false},   {"3", "0", false},     {"3", ".", false},
      {"3", "", false},      {"3", "-1", false}, {"3", "1.2.3", false}, {"3", "0.0005", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(lineIsComplete(WastageLine{{}, c.item, c.quantity, {}}), c.complete)
        << c.item << " / " << c.quantity;
    // The production line's cost of "abc" does not change the result, so the cost is not part of
    // the check.
    EXPECT_EQ(lineIsComplete(ProductionLine{{}, c.item, c.quantity, QStringLiteral("abc")}),
              c.complete);
  }
}

TEST_F(StockSaveTest, TheNewHeaderIdIsTakenFromTheFirstKeyPresent) {
  const struct {
    const char *answer;
    std::optional<qint64> id;
  } cases[] = {
      {R"({"id": 31})", 31},
      {R"({"data": {"id": 31}})", 31},
      {R"({"insertId": 31})", 31},
      {R"({"id": "31"})", 31},
      {R"({"id": 31.9})", 31},
      {R"({"id": null, "insertId": 31})", 31},
      {R"({"data": 5, "insertId": 31})", 31},
      {R"({"id": 0, "insertId": 31})", std::nullopt},
      {R"({"id": "abc", "data": {"id": 31}})", std::nullopt},
      {R"({"id": -4})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(createdIdOf(Json::parse(c.answer)), c.id) << c.answer;
}

TEST_F(StockSaveTest, BodiesCarryTwoDecimalTextsAndNullForBlanks) {
  // Worked example: 2.5 × 40 = "100.00". Notes made only of spaces become null, and other notes
  // are trimmed.
  EXPECT_EQ(buildWastageLinePayload(12, WastageLine{{}, "3", "2.5", "  "}, 40).dump(),
            R"({"wastageId":12,"inventoryItemId":3,"quantity":"2.50","unitCost":"40.00",)"
            R"("totalCost":"100.00","notes":null})");
  // An item id that is not a number is sent as 0.
  EXPECT_EQ(buildWastageLinePayload(12, WastageLine{{}, "x7", "1", " Dropped "}, 0).dump(),
            R"({"wastageId":12,"inventoryItemId":0,"quantity":"1.00","unitCost":"0.00",)"
            R"("totalCost":"0.00","notes":"Dropped"})");
  // The quantity 0.125 is sent as "0.13", but the total is 0.125 × 10 = 1.25, not 0.13 × 10.
  EXPECT_EQ(buildProductionLinePayload(4, ProductionLine{{}, "2", "0.125", "10"}).dump(),
            R"({"productionId":4,"inventoryItemId":2,"quantity":"0.13","unitCost":"10.00",)"
            R"("totalCost":"1.25"})");
  // The number is trimmed, and an empty reason and whitespace-only notes become null.
  EXPECT_EQ(buildWastagePayload(" WST-1 ", "2025-06-02", "", "draft", " \t").dump(),
            R"({"wastageNumber":"WST-1","wastageDate":"2025-06-02","reason":null,)"
            R"("status":"draft","notes":null})");
  EXPECT_EQ(buildProductionPayload("PRD-1", "2025-06-02", "completed", " Batch ").dump(),
            R"({"productionNumber":"PRD-1","productionDate":"2025-06-02","status":"completed",)"
            R"("notes":"Batch"})");

  // A blank number is replaced by a drawn "WST-" number, and a blank date by today's date.
  const Json drawn = buildWastagePayload(" ", "", "damaged", "recorded", {});
  EXPECT_TRUE(QString::fromStdString(drawn["wastageNumber"]).startsWith("WST-"));
  EXPECT_EQ(drawn["wastageDate"], isoDate().toStdString());
  EXPECT_TRUE(
      QString::fromStdString(buildProductionPayload("", "", "draft", {})["productionNumber"])
          .startsWith("PRD-"));
}

TEST_F(StockSaveTest, SyncDeletesStaleLinesFirstThenSendsTheRestInFormOrder) {
  seedLines();
  server.clearRequests();
  runSync(syncDocumentLines(*state, "/api/tenant/wastage-items", {5, 6, 7}, OperationKey(),
                            {put(5), post(), put(7)}));
  const std::vector<Sent> expected{{"DELETE", "/api/tenant/wastage-items/6"},
                                   {"PUT", "/api/tenant/wastage-items/5"},
                                   {"POST", "/api/tenant/wastage-items"},
                                   {"PUT", "/api/tenant/wastage-items/7"}};
  EXPECT_EQ(sentUnder("/api/tenant/wastage-items"), expected);
  EXPECT_EQ(lineIdsOf(9).size(), 3u);
}

TEST_F(StockSaveTest, SyncStartsEveryDeleteBeforeAwaitingAny) {
  seedLines();
  server.clearRequests();
  // Each line delete is held for 800 ms at the server.
  server.addFault("DELETE", "/api/tenant/wastage-items/{id}", fake::Fault::delay(800));
  auto task =
      syncDocumentLines(*state, "/api/tenant/wastage-items", {5, 6, 7}, OperationKey(), {put(7)});
  // Both deletes are recorded while the first is still held, so the second was sent without
  // waiting for the first.
  ASSERT_TRUE(waitUntil([&] { return sentUnder("/api/tenant/wastage-items/").size() >= 2; }));
  // Both are at the server while the delay still holds them: neither has been applied.
  EXPECT_EQ(lineIdsOf(9).size(), 3u);
  runSync(std::move(task));
  EXPECT_EQ(lineIdsOf(9), std::vector<long long>{7});
}

TEST_F(StockSaveTest, OneFailedDeleteLetsTheOthersFinishAndSendsNoLine) {
  seedLines();
  server.clearRequests();
  auto progress = std::make_shared<LineSyncProgress>();
  try {
    runSync(syncDocumentLines(*state, "/api/tenant/wastage-items", {99, 6}, OperationKey(),
                              {post()}, progress));
    ADD_FAILURE() << "the missing line's 404 should fail the sync";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.statusCode(), 404);
  }
  EXPECT_EQ(progress->deletedIds, QList<qint64>{6});
  EXPECT_EQ(lineIdsOf(9), (std::vector<long long>{5, 7}));
  // A failed delete stops the sync before any line is sent.
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/wastage-items").empty());
}

TEST_F(StockSaveTest, AFailingLinePostStopsTheRest) {
  seedLines();
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "3.00"; });
  server.clearRequests();
  auto progress = std::make_shared<LineSyncProgress>();
  // The first POST (quantity 2) is created and the second (quantity 3) is refused, which throws.
  // The three PUTs are never sent.
  EXPECT_THROW(
      runSync(syncDocumentLines(*state, "/api/tenant/wastage-items", {5, 6, 7}, OperationKey(),
                                {post("2"), post("3"), put(5), put(6), put(7)}, progress)),
      ApiFailure);
  EXPECT_EQ(sentUnder("/api/tenant/wastage-items"),
            (std::vector<Sent>{{"POST", "/api/tenant/wastage-items"},
                               {"POST", "/api/tenant/wastage-items"}}));
  // createdIds has one slot per request. Only slot 0 holds an id.
  ASSERT_EQ(progress->createdIds.size(), 5);
  ASSERT_TRUE(progress->createdIds[0].has_value());
  // The three seeded lines plus the one created line make four.
  EXPECT_EQ(lineIdsOf(9).size(), 4u);
  EXPECT_FALSE(progress->createdIds[1].has_value());
}

TEST_F(StockSaveTest, ARetryAfterAFailedLineKeepsTheHeaderAndTheCreatedLine) {
  auto *page = new QWidget(window.get());
  const std::size_t wastagesBefore = rowsOf("wastages").size();
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "3.00"; });
  QList<WastageLine> lines{{{}, "1", "2", "first"}, {{}, "1", "3", "second"}};
  // The header is created. Line "2" is created and line "3" is refused.
  const DocumentSaveOutcome failed = saveWastage(page, std::nullopt, "WST-77", lines);
  EXPECT_FALSE(failed.saved);
  EXPECT_TRUE(sawMessage("Something went wrong · The quantity is not accepted."));
  ASSERT_TRUE(memo->createdId.has_value());
  ASSERT_TRUE(failed.lineIds[0].has_value());
  EXPECT_FALSE(failed.lineIds[1].has_value());

  server.withStore([](Json &store) { store.erase("refuseLineQuantity"); });
  server.clearRequests();
  // The ids the failed save returned are copied onto the lines, as a form does with its lines.
  for (int i = 0; i < lines.size(); ++i) lines[i].id = failed.lineIds[i];
  // documentId is still empty, but memo holds the created id, so the header is updated instead of
  // created again.
  const DocumentSaveOutcome retried = saveWastage(page, std::nullopt, "WST-77", lines);
  EXPECT_TRUE(retried.saved);
  const std::string header = "/api/tenant/wastages/" + std::to_string(*memo->createdId);
  // Order on the retry: header PUT, PUT of the line created before, then POST of the refused line.
  EXPECT_EQ(
      sentUnder("/api/tenant/wastage"),
      (std::vector<Sent>{{"PUT", header},
                         {"PUT", "/api/tenant/wastage-items/" + std::to_string(*failed.lineIds[0])},
                         {"POST", "/api/tenant/wastage-items"}}));
  EXPECT_EQ(server.requestsTo("PUT", header).at(0).json()["wastageNumber"], "WST-77");
  EXPECT_EQ(rowsOf("wastages").size(), wastagesBefore + 1);
  EXPECT_EQ(lineIdsOf(*memo->createdId).size(), 2u);
  EXPECT_TRUE(sawMessage("Wastage created · WST-77"));
  // One on/off pair for each of the two saves.
  EXPECT_EQ(savingCalls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(StockSaveTest, ABlankNumberIsDrawnOnceAndReusedByTheRetry) {
  auto *page = new QWidget(window.get());
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "2.00"; });
  // The blank number is drawn once and sent in the header POST.
  saveWastage(page, std::nullopt, " ", {{{}, "1", "2", {}}});
  ASSERT_TRUE(memo->createdId.has_value());
  const Json sent = server.requestsTo("POST", "/api/tenant/wastages").at(0).json();
  const std::string number = sent["wastageNumber"];
  EXPECT_EQ(number.rfind("WST-", 0), 0u);

  server.withStore([](Json &store) { store.erase("refuseLineQuantity"); });
  // The retry with an empty number sends the same drawn number in its PUT, and there is still only
  // one header POST.
  EXPECT_TRUE(saveWastage(page, std::nullopt, "", {{{}, "1", "2", {}}}).saved);
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/wastages/" + std::to_string(*memo->createdId))
                .at(0)
                .json()["wastageNumber"],
            number);
  EXPECT_TRUE(sawMessage("Wastage created · " + QString::fromStdString(number)));
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/wastages").size(), 1u);
}

TEST_F(StockSaveTest, AnEditRetryDoesNotDeleteALineTwice) {
  seedLines();
  // The ids loaded for the document, before any delete.
  memo->existingIds = {5, 6, 7};
  auto *page = new QWidget(window.get());
  server.withStore([](Json &store) { store["refuseLineQuantity"] = "4.00"; });
  QList<WastageLine> lines{{5, "1", "1", {}}, {7, "1", "1", {}}, {{}, "1", "4", {}}};
  EXPECT_FALSE(saveWastage(page, 9, "WST-9", lines).saved);
  // The deleted 6 is removed from memo's existing ids, so the retry does not delete it again.
  EXPECT_EQ(memo->existingIds, (QList<qint64>{5, 7}));

  server.withStore([](Json &store) { store.erase("refuseLineQuantity"); });
  server.clearRequests();
  EXPECT_TRUE(saveWastage(page, 9, "WST-9", lines).saved);
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/wastage-items/6").empty());
  // Three line requests: PUT 5, PUT 7 and POST of the new line.
  EXPECT_EQ(sentUnder("/api/tenant/wastage-items").size(), 3u);
  EXPECT_TRUE(sawMessage("Wastage updated · WST-9"));
  EXPECT_EQ(lineIdsOf(9).size(), 3u);
}

TEST_F(StockSaveTest, EveryIdShapeOfTheHeaderAnswerIsRead) {
  for (const char *shape : {"id", "data", "insertId"}) {
    // Switches the shape of the id in the fake server's header answer.
    server.withStore([shape](Json &store) { store["stockIdShape"] = shape; });
    // A fresh memo for each shape, so each loop creates its own header instead of updating the
    // last one.
    memo = std::make_shared<DocumentSaveState>();
    auto *page = new QWidget(window.get());
    EXPECT_TRUE(saveWastage(page, std::nullopt, "WST-S", {{{}, "1", "1", {}}}).saved) << shape;
    ASSERT_TRUE(memo->createdId.has_value()) << shape;
    EXPECT_EQ(lineIdsOf(*memo->createdId).size(), 1u) << shape;
  }
}

TEST_F(StockSaveTest, AnAnswerWithoutIdSendsNoLineAndSaysSo) {
  server.withStore([](Json &store) { store["stockIdShape"] = "none"; });
  auto *page = new QWidget(window.get());
  // With no readable id, the save fails before any line is sent and keeps no created id.
  EXPECT_FALSE(saveWastage(page, std::nullopt, "WST-N", {{{}, "1", "1", {}}}).saved);
  EXPECT_TRUE(sawMessage("Something went wrong · Bad state: Could not resolve wastage id"));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/wastage-items").empty());
  EXPECT_FALSE(memo->createdId.has_value());
}

TEST_F(StockSaveTest, WithoutCompleteLinesNothingIsSent) {
  auto *page = new QWidget(window.get());
  server.clearRequests();
  EXPECT_FALSE(saveWastage(page, std::nullopt, "WST-E", {}).saved);
  EXPECT_TRUE(sawMessage("Add at least one line item."));
  EXPECT_TRUE(sentUnder("/api/tenant/wastage").empty());
  // The line check fails before the saving flag is ever set, so the callback is never called.
  EXPECT_TRUE(savingCalls.empty());
}

TEST_F(StockSaveTest, OfflineTheSaveFailsWithTheOfflineTextAndSendsNothing) {
  auto *page = new QWidget(window.get());
  goOffline();
  server.clearRequests();
  EXPECT_FALSE(saveWastage(page, std::nullopt, "WST-O", {{{}, "1", "1", {}}}).saved);
  // The failure text is the state's offline refusal text for the header path, and nothing reaches
  // the server.
  EXPECT_TRUE(sawMessage("Something went wrong · " +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/wastages"))));
  EXPECT_TRUE(sentUnder("/api/tenant/wastage").empty());
}

TEST_F(StockSaveTest, APageClosedMidSaveGetsNoMessage) {
  auto *page = new QWidget(window.get());
  // The header POST is held for 300 ms, so the page can be deleted while the save is still
  // running.
  server.addFault("POST", "/api/tenant/wastages", fake::Fault::delay(300));
  DocumentSaveRequest request;
  request.kind = &wastageDocument();
  request.numberText = QStringLiteral("WST-C");
  request.header = buildWastagePayload("WST-C", "2025-06-02", {}, "draft", {});
  request.lineIds = {std::nullopt};
  request.lineBody = [](qint64 headerId, int) {
    return buildWastageLinePayload(headerId, WastageLine{{}, "1", "1", {}}, 40);
  };
  auto task = saveStockDocument(*state, page, std::move(request), memo,
                                [this](bool saving) { savingCalls.push_back(saving); });
  delete page;
  runSync(std::move(task));
  settleEvents(2);
  // With its page gone, the save shows no message and never reports saving as off, yet its line is
  // still posted.
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(savingCalls, std::vector<bool>{true});
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/wastage-items").size(), 1u);
}

TEST_F(StockSaveTest, StockItemsAreReadCreatedUpdatedAndDeletedOneByOne) {
  const Json created = runSync(state->sendMutation("/api/tenant/inventory-items",
                                                   Json{{"name", "Lentils"}, {"unit", "kg"}},
                                                   QStringLiteral("POST"), OperationKey()));
  // The created item's id comes back under data.id.
  const qint64 id = jsonInt(jsonAt(jsonAt(created, "data"), "id"));
  ASSERT_GT(id, 5);
  const QString path = "/api/tenant/inventory-items/" + QString::number(id);
  // The PUT sends only minimumStock, and the check below shows that the name is kept.
  runSync(state->sendMutation(path, Json{{"minimumStock", "4.00"}}, QStringLiteral("PUT"),
                              OperationKey()));
  const Json *row = nullptr;
  const Json items = rowsOf("inventoryItems");
  for (const Json &item : items)
    if (item.value("id", 0LL) == id) row = &item;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((*row)["name"], "Lentils");
  EXPECT_EQ((*row)["minimumStock"], "4.00");
  runSync(state->sendMutation(path, std::nullopt, QStringLiteral("DELETE"), OperationKey()));
  // The row is already gone, so a second DELETE of it fails.
  EXPECT_THROW(
      runSync(state->sendMutation(path, std::nullopt, QStringLiteral("DELETE"), OperationKey())),
      ApiFailure);
  EXPECT_EQ(rowsOf("inventoryItems").size(), items.size() - 1);
}

} // namespace kordal
