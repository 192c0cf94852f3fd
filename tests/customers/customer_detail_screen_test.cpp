/*
 * Drives CustomerDetailScreen against the fake server from CustomersTest and checks what it reads,
 * shows and sends. openPage builds a fresh screen for an id and blocks until the customer read,
 * the orders read and, for a found customer, the dues read have settled, so a test can delete the
 * screen and open another under changed store data, faults or permissions. The count helpers read
 * the server's request log, which openPage clears, so counts cover only the latest page. Settling
 * dues goes through a confirm dialog answered by answerConfirm, and the retry test replays each
 * fault from appliedFaults.
 */
#include "customers_fixture.h"
#include "support/applied_faults.h"

#include "features/customers/customer_detail_screen.h"
#include "features/customers/customers_parts.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QLabel>

namespace kordal {
namespace {

class CustomerDetailTest : public CustomersTest {
protected:
  // Clears the request log first so orderReads and duesReads count only this page's reads; two
  // extra event rounds after the wait let widgets built from the last answer appear before find is
  // used.
  CustomerDetailScreen *openPage(qint64 id) {
    server.clearRequests();
    screen = new CustomerDetailScreen(*state, id, window.get());
    screen->resize(window->size());
    screen->show();
    EXPECT_TRUE(
        waitUntil([this] { return !screen->loading() && !screen->ordersLoading() && duesRead(); }));
    settleEvents(2);
    return screen;
  }
  bool duesRead() const {
    // The dues are read only once a customer is found.
    return !screen->customer() ||
           !server.requestsTo("GET", "/api/tenant/reports/customer-dues").empty();
  }
  std::size_t orderReads() const { return server.requestsTo("GET", "/api/tenant/orders").size(); }
  std::size_t duesReads() const {
    return server.requestsTo("GET", "/api/tenant/reports/customer-dues").size();
  }
  // Keeps the ids in the screen's own order, so comparing them also checks the sort.
  std::vector<qint64> orderIds() const {
    std::vector<qint64> ids;
    for (const Json &order : screen->orders()) ids.push_back(orderId(order));
    return ids;
  }
  QString labelText(const char *key) const {
    KitLabel *label = find<KitLabel>(key);
    return label ? label->text() : QString();
  }
  // Waits because the dialog appears only after the settle click is handled; true presses the
  // settle confirm button, false the dialog's cancel button.
  void answerConfirm(bool confirm) {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (button = find<QPushButton>(confirm ? "customer-settle-confirm"
                                                 : "confirm-dialog-cancel")) != nullptr;
    }));
    button->click();
  }
  // Orders of the store's list answer, replaced by these rows.
  void setOrders(Json orders) {
    server.withStore([&](Json &store) { store["orders"] = std::move(orders); });
  }
  void setDues(Json dues) {
    server.withStore([&](Json &store) { store["customerDues"] = std::move(dues); });
  }

  CustomerDetailScreen *screen = nullptr;
};

// Id 99 matches no customer, so the screen shows its error panel and requests neither orders nor
// dues, which is also why duesRead accepts a missing customer.
TEST_F(CustomerDetailTest, AnUnknownIdIsNotFoundWithoutFurtherReads) {
  openPage(99);
  EXPECT_EQ(screen->error(), QStringLiteral("Customer not found"));
  ASSERT_NE(screen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(orderReads(), 0u);
  EXPECT_EQ(duesReads(), 0u);
}

TEST_F(CustomerDetailTest, OrdersMatchByPhoneOrIdNewestFirstUndatedLast) {
  setOrders(parseJson(std::string_view(R"([
      {"id": 1, "customer_phone": "01819000001", "created_at": "2025-01-02T10:00:00Z",
       "total": 100, "order_number": "ORD-1"},
      {"id": 2, "customer": {"id": 1, "phone": "01999999999"}, "customer_phone": "01999999999",
       "created_at": "2025-03-01T10:00:00Z", "total": 250.5, "order_number": "ORD-2"},
      {"id": 3, "customer": {"id": 2, "phone": "01911000002"}, "customer_phone": "01911000002",
       "created_at": "2025-04-01T10:00:00Z", "total": 999, "order_number": "ORD-3"},
      {"id": 4, "customer_phone": "01819000001", "total": 49.5, "order_number": "ORD-4"}
  ])")));
  // The search narrows to one phone; the id match also needs the order in the answer.
  server.addFault("GET", "/api/tenant/orders",
                  fake::Fault::answer(200, dumpJson(Json{{"data", server.storeCopy()["orders"]}})));
  openPage(1);
  // Order 3 belongs to customer id 2 and is dropped, while order 2 is kept through customer id 1
  // although its phone differs; 2025-03-01 (id 2) sorts before 2025-01-02 (id 1), and id 4 has no
  // created_at so it goes last.
  EXPECT_EQ(orderIds(), (std::vector<qint64>{2, 1, 4}));
  const auto reads = server.requestsTo("GET", "/api/tenant/orders");
  ASSERT_EQ(reads.size(), 1u);
  // A single read searches by customer 1's phone and asks for up to 100 rows.
  EXPECT_EQ(reads[0].queryValue("search"), "01819000001");
  EXPECT_EQ(reads[0].queryValue("perPage"), "100");
  EXPECT_NE(find<QWidget>("customer-order-2"), nullptr);
  QStringList figures;
  for (QLabel *label : find<StatCard>("customer-figure-spent")->findChildren<QLabel *>())
    figures << label->text();
  // The spent figure sums the three kept orders: 100 + 250.5 + 49.5 = 400, with order 3's 999 left
  // out.
  EXPECT_TRUE(figures.contains(customersText("৳400.00"))) << figures.join('|').toStdString();
}

TEST_F(CustomerDetailTest, NoPhoneOrNoOrdersViewSkipsTheOrdersButReadsTheDues) {
  // With no phone the orders read is skipped and the empty-orders label shown, yet the dues are
  // still read for the found customer.
  server.withStore([](Json &store) { store["customers"][0]["phoneNumber"] = nullptr; });
  openPage(1);
  EXPECT_EQ(orderReads(), 0u);
  EXPECT_EQ(duesReads(), 1u);
  EXPECT_NE(find<KitLabel>("customer-no-orders"), nullptr);
  // Each openPage builds a new screen, so the old one is deleted before the next.
  delete screen;

  // This user holds only customers.view and customers.edit, so orders are not read and the
  // no-access label replaces them; the orders and loyalty loading flags end false instead of
  // waiting on a read that never starts.
  asUser({"customers.view", "customers.edit"});
  openPage(2);
  EXPECT_EQ(orderReads(), 0u);
  EXPECT_EQ(duesReads(), 1u);
  EXPECT_NE(find<KitLabel>("customer-no-access"), nullptr);
  EXPECT_FALSE(screen->ordersLoading());
  EXPECT_FALSE(find<StatCard>("customer-loyalty")->loading());
}

TEST_F(CustomerDetailTest, DuesFromTotalDueOnlyAndZeroShowsNoSettle) {
  // Dues arrive here as an object wrapping a snake_case list; total_due gives the shown amount and
  // a nonzero due brings the settle button.
  setDues(parseJson(std::string_view(
      R"({"dues": [{"customer_id": 1, "name": "Farhana Islam", "orders": 2, "total_due": 450}]})")));
  openPage(1);
  ASSERT_TRUE(waitUntil([&] { return screen->dues().has_value(); }));
  EXPECT_EQ(labelText("customer-due-amount"), customersText("৳450.00"));
  EXPECT_NE(find<QPushButton>("customer-settle-dues"), nullptr);
  delete screen;

  // Dues may also arrive as a bare camelCase list; a totalDue of 0 shows the no-dues label and no
  // settle button.
  setDues(parseJson(std::string_view(R"([{"customerId": 1, "name": "Farhana", "totalDue": 0}])")));
  openPage(1);
  EXPECT_TRUE(waitUntil([&] { return screen->dues().has_value(); }));
  EXPECT_EQ(labelText("customer-no-dues"), QStringLiteral("No outstanding dues"));
  EXPECT_EQ(find<QPushButton>("customer-settle-dues"), nullptr);
}

TEST_F(CustomerDetailTest, SettleMessagesNameTheTotalAndThePoints) {
  // Each case sets the dues order count, the settle answer and the expected message; orders and
  // question default to 2 and the plural wording, and the one-order case switches to "the 1 unpaid
  // order". The amount always comes from the dues, pointsEarned 3 appends "+3 pts", settled 0
  // appends "nothing outstanding".
  const struct {
    const char *name;
    std::string answer;
    const char *message;
    int orders = 2;
    const char *question = "Mark all 2 unpaid orders for Farhana Islam as paid?";
  } cases[] = {
      {"no points", R"({"settled": 2, "pointsEarned": 0})",
       "Dues settled · Farhana Islam · ৳450.00"},
      {"one order", R"({"settled": 1, "pointsEarned": 0})",
       "Dues settled · Farhana Islam · ৳450.00", 1,
       "Mark the 1 unpaid order for Farhana Islam as paid?"},
      {"three points", R"({"settled": 2, "pointsEarned": 3})",
       "Dues settled · Farhana Islam · ৳450.00 · +3 pts"},
      {"nothing settled", R"({"settled": 0})",
       "Dues settled · Farhana Islam · ৳450.00 · nothing outstanding"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Dues are rebuilt per case with c.orders so the confirm question follows that count.
    setDues(parseJson(std::string_view(R"([{"customerId": 1, "name": "Farhana Islam", "orders": )" +
                                       std::to_string(c.orders) + R"(, "totalDue": 450}])")));
    // Drops the previous case's canned answer before adding this one.
    server.clearFaults();
    server.addFault("POST", "/api/tenant/customers/1/settle-dues",
                    fake::Fault::answer(200, c.answer));
    openPage(1);
    messages.clear();
    click("customer-settle-dues");
    QLabel *message = nullptr;
    // The question is looked up by its text among every label in the window.
    ASSERT_TRUE(waitUntil([&] {
      for (QLabel *label : window->findChildren<QLabel *>())
        if (label->text() == QString::fromUtf8(c.question)) return (message = label) != nullptr;
      return false;
    }));
    answerConfirm(true);
    EXPECT_TRUE(sawMessage(customersText(c.message)));
    EXPECT_TRUE(waitUntil([&] { return !screen->settling(); }));
    delete screen;
  }
}

// A settlement the server applied but whose answer was lost or replaced by a 5xx: settling again
// is the same request, so the server answers as the first time instead of settling anew.
TEST_F(CustomerDetailTest, SettlingAgainAfterAnAppliedFailureSettlesOnce) {
  // Counts each applied settlement and answers settled 2 only the first time; a second application
  // would answer 0 and the message would carry "nothing outstanding" instead of the plain text
  // expected below.
  server.route("POST", "/api/tenant/customers/{id}/settle-dues",
               [](const fake::RecordedRequest &, Json &store) {
                 const long long applied = store.value("settleApplied", 0) + 1;
                 store["settleApplied"] = applied;
                 return fake::Reply::json(Json{{"settled", applied == 1 ? 2 : 0}});
               });
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    // Resets the count so each fault starts from zero applications.
    server.withStore([](Json &store) { store["settleApplied"] = 0; });
    setDues(parseJson(std::string_view(
        R"([{"customerId": 1, "name": "Farhana Islam", "orders": 2, "totalDue": 450}])")));
    server.addFault("POST", "/api/tenant/customers/1/settle-dues", f.fault);
    openPage(1);
    messages.clear();
    click("customer-settle-dues");
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] {
      return !server.requestsTo("POST", "/api/tenant/customers/1/settle-dues").empty() &&
             !screen->settling();
    }));
    // The fault left the settlement applied on the server although the screen saw a failure.
    EXPECT_EQ(server.storeCopy()["settleApplied"], 1);
    server.clearFaults();
    messages.clear();
    click("customer-settle-dues");
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] {
      return server.requestsTo("POST", "/api/tenant/customers/1/settle-dues").size() >= 2 &&
             !screen->settling();
    }));
    EXPECT_TRUE(sawMessage(customersText("Dues settled · Farhana Islam · ৳450.00")));
    // Still 1 after the retry, so the route ran once across both sends.
    EXPECT_EQ(server.storeCopy()["settleApplied"], 1);
    const auto sent = server.requestsTo("POST", "/api/tenant/customers/1/settle-dues");
    EXPECT_GE(sent.size(), 2u);
    // keysOf over all sends yields one distinct key, so the retry carried the first request's key.
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return !screen->settling(); }));
    delete screen;
  }
}

TEST_F(CustomerDetailTest, SettlingOfflineShowsTheRefusal) {
  setDues(parseJson(std::string_view(
      R"([{"customerId": 1, "name": "Farhana Islam", "orders": 1, "totalDue": 120}])")));
  openPage(1);
  // Three event rounds let the offline state take effect before the settle click.
  goOffline();
  settleEvents(3);
  click("customer-settle-dues");
  answerConfirm(true);
  EXPECT_TRUE(waitUntil([&] {
    for (const QString &m : messages)
      if (m.startsWith(QStringLiteral("Something went wrong · "))) return true;
    return false;
  }));
  // The refusal is shown without any POST reaching the server, and the loaded dues stay in place.
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/customers/1/settle-dues").empty());
  EXPECT_TRUE(screen->dues().has_value());
}

TEST_F(CustomerDetailTest, EditHasNoDeleteAndReloadsAfterSaving) {
  openPage(1);
  click("customer-detail-edit");
  ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>("customer-name") != nullptr; }));
  // The edit sheet opened from the detail screen has no delete button.
  EXPECT_EQ(find<QPushButton>("customer-form-delete"), nullptr);
  type("customer-name", QStringLiteral("Farhana Islam Khan"));
  click("form-sheet-save");
  EXPECT_TRUE(sawMessage(QStringLiteral("Customer updated · Farhana Islam Khan")));
  // After saving, the screen reloads the customer and shows the new name.
  EXPECT_TRUE(waitUntil([&] {
    return screen->customer() &&
           customerNameOf(*screen->customer()) == QStringLiteral("Farhana Islam Khan");
  }));
}

TEST_F(CustomerDetailTest, FigureColumnsFollowTheWidth) {
  openPage(1);
  CustomerFigureGrid *figures = screen->figures();
  ASSERT_NE(figures, nullptr);
  // Widths on each side of the two thresholds: 720 and wider gives 4 columns, 420 to 719 gives 2,
  // below 420 gives 1.
  const std::pair<int, int> widths[] = {{720, 4}, {719, 2}, {420, 2}, {419, 1}};
  for (const auto &[width, columns] : widths)
    EXPECT_EQ(figures->columnsFor(width), columns) << width;
}

} // namespace
} // namespace kordal
