// The requisition form on the fake tenant API: the bodies it sends for a new and an edited
// requisition, the edit-mode line sync, and the load guards that keep Save off.
#include "features/inventory/requisition_form.h"

#include "core/iso_date.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_texts.h"
#include "inventory_fixture.h"
#include "support/task_wait.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace kordal {
namespace {

// Header and line endpoints of the fake API. `writes()` reports the exact paths, with ids
// appended.
constexpr const char *kReqs = "/api/tenant/requisitions";
constexpr const char *kReqItems = "/api/tenant/requisition-items";

class RequisitionFormTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    if (HasFatalFailure()) return;
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    // Requisition 9 holds the lines 11 and 12.
    server.withStore([](Json &store) {
      store["requisitions"].push_back(Json::parse(R"({"id": 9, "requisitionNumber": "REQ-9",
        "requestedBy": 3, "requisitionDate": "2025-06-09", "status": "pending",
        "notes": "Keep cold"})"));
      store["requisitionItems"].push_back(Json::parse(
          R"({"id": 11, "requisitionId": 9, "inventoryItemId": 1, "quantity": "2.50", "notes": "red"})"));
      store["requisitionItems"].push_back(Json::parse(
          R"({"id": 12, "requisitionId": 9, "inventoryItemId": 2, "quantity": "2.00", "notes": null})"));
    });
  }
  // With no id the form is for a new requisition. The push task is kept in `closed`, so
  // `closedWith` can read the form's result later.
  RequisitionFormScreen *openForm(std::optional<qint64> id = std::nullopt) {
    auto *form = new RequisitionFormScreen(*state, id);
    closed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(form));
    EXPECT_TRUE(waitUntil([form] { return !form->loading(); }));
    settleEvents(3);
    return form;
  }
  QLineEdit *edit(const QString &key) const { return find<QLineEdit>(key); }
  // Lets one event round pass after the click, so the save's first effects are in place before the
  // test checks them.
  void pressSave(RequisitionFormScreen *form) {
    form->scaffold()->saveButton()->click();
    settleEvents(1);
  }
  // Returns false if the page never closes. Otherwise it takes the navigator result and is true
  // only when a result exists and its boolean equals `expected`.
  bool closedWith(bool expected) {
    if (!waitUntil([this] { return closed && closed->isReady(); })) return false;
    const Navigator::Result result = kordal::testing::runSync(*closed);
    return result && result->toBool() == expected;
  }
  // Lists every non-GET request in the order sent, as "METHOD path", so a test can check the order
  // of the save's steps.
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const auto &request : server.requests())
      if (request.method != "GET") out.push_back(request.method + " " + request.path);
    return out;
  }
  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> closed;
};

// A new form starts with a generated number, today's date and one line with quantity "1". Saving
// before an item is picked only shows a message and sends nothing.
TEST_F(RequisitionFormTest, ANewRequisitionIsPendingAndRequestedByTheSignedInUser) {
  auto *form = openForm();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^REQ-\\d{8}-.{4}$"))
                  .match(edit("req-number")->text())
                  .hasMatch());
  EXPECT_EQ(form->date(), isoDate());
  ASSERT_EQ(form->lines().size(), 1u);
  EXPECT_EQ(edit("req-qty-0")->text(), "1");
  // Nothing counts yet: no item chosen.
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral("Add at least one line item.")));
  EXPECT_TRUE(writes().empty());

  edit("req-number")->setText(QStringLiteral(" REQ-N1 "));
  find<QPlainTextEdit>("req-notes")->setPlainText(QStringLiteral("   "));
  form->_pickItem(0, QStringLiteral("4"));
  settleEvents(2);
  edit("req-qty-0")->setText(QStringLiteral("2.5"));
  edit("req-line-notes-0")->setText(QStringLiteral(" same brand "));
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  const auto posts = server.requestsTo("POST", kReqs);
  ASSERT_EQ(posts.size(), 1u);
  // The number is trimmed, whitespace-only notes become null, and the requester is the signed-in
  // admin.
  EXPECT_EQ(dumpJson(posts[0].json()), "{\"requisitionNumber\":\"REQ-N1\",\"requisitionDate\":\"" +
                                           isoDate().toStdString() +
                                           "\",\"requestedBy\":" + std::to_string(admin.user.id) +
                                           ",\"notes\":null,\"status\":\"pending\"}");
  const auto lines = server.requestsTo("POST", kReqItems);
  ASSERT_EQ(lines.size(), 1u);
  const Json line = lines[0].json();
  // Quantity "2.5" is sent as "2.50", and the line's notes are trimmed.
  EXPECT_EQ(line["inventoryItemId"], 4);
  EXPECT_EQ(line["quantity"], "2.50");
  EXPECT_EQ(line["notes"], "same brand");
  EXPECT_TRUE(sawMessage(QStringLiteral("Requisition submitted · REQ-N1")));
}

TEST_F(RequisitionFormTest, AnEditSendsNeitherRequesterNorStatusAndSyncsTheLines) {
  auto *form = openForm(9);
  EXPECT_EQ(edit("req-number")->text(), "REQ-9");
  EXPECT_EQ(form->notes(), "Keep cold");
  ASSERT_EQ(form->lines().size(), 2u);
  // Loaded quantities drop trailing zeros in the edits: "2.50" shows as "2.5" and "2.00" as "2".
  EXPECT_EQ(edit("req-qty-0")->text(), "2.5");
  EXPECT_EQ(edit("req-qty-1")->text(), "2");
  EXPECT_EQ(edit("req-line-notes-0")->text(), "red");
  form->_removeLine(1);
  settleEvents(2);
  // Clears the log, so `writes()` holds only the save.
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  EXPECT_EQ(writes(), (std::vector<std::string>{"PUT /api/tenant/requisitions/9",
                                                "DELETE /api/tenant/requisition-items/12",
                                                "PUT /api/tenant/requisition-items/11"}));
  EXPECT_EQ(dumpJson(server.requestsTo("PUT", "/api/tenant/requisitions/9")[0].json()),
            R"({"requisitionNumber":"REQ-9","requisitionDate":"2025-06-09","notes":"Keep cold"})");
  EXPECT_EQ(dumpJson(server.requestsTo("PUT", "/api/tenant/requisition-items/11")[0].json()),
            R"({"requisitionId":9,"inventoryItemId":1,"quantity":"2.50","notes":"red"})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Requisition updated · REQ-9")));
}

TEST_F(RequisitionFormTest, AnIncompleteEditLoadDisablesSave) {
  struct Case {
    const char *name;
    const char *path;
    fake::Fault fault;
    bool errorPanel;
  };
  // A failed read of the requisition shows the error panel. An empty reply and a failed line read
  // show none. All three still block Save with the load-incomplete text.
  const Case cases[] = {
      {"requisition fails", "/api/tenant/requisitions/{id}",
       fake::Fault::answer(500, R"({"message":"Requisition down"})"), true},
      {"requisition empty", "/api/tenant/requisitions/{id}", fake::Fault::answer(200, "{}"), false},
      {"lines fail", kReqItems, fake::Fault::answer(500, R"({"message":"No lines"})"), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Faults are cleared on each case so only one read fails at a time; the form is popped at the
    // end of each case before the next one opens.
    server.clearFaults();
    server.addFault("GET", c.path, c.fault);
    auto *form = openForm(9);
    EXPECT_EQ(form->blockedReason(), state->bilingual(InventoryText::loadIncomplete));
    EXPECT_FALSE(form->scaffold()->saveButton()->isEnabled());
    EXPECT_EQ(find<DataError>("req-load-error") != nullptr, c.errorPanel);
    navigator->popPage(form);
    settleEvents(2);
  }
  // A new requisition does not read one, so nothing blocks it.
  server.clearFaults();
  auto *form = openForm();
  EXPECT_FALSE(form->blockedReason().has_value());
}

} // namespace
} // namespace kordal
