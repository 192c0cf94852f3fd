// The figures of the customers page ("With email", "With phone") and of a customer's profile
// ("Avg. order") worked out by hand from the rows the server sends.
#include "customers_fixture.h"

#include "features/customers/customer_detail_screen.h"
#include "features/customers/customers_screen.h"
#include "ui/ui_page_blocks.h"

#include <QLabel>

namespace kordal {
namespace {

class CustomerFiguresTest : public CustomersTest {
protected:
  // The text of the card's part ("stat-card-value", "stat-card-hint"); empty when absent.
  QString cardText(const char *card, const char *part) const {
    StatCard *found = find<StatCard>(card);
    QLabel *label = found ? found->findChild<QLabel *>(QString::fromLatin1(part)) : nullptr;
    return label ? label->text() : QString();
  }
  // Waits until the card shows the value (a page may still be applying a read).
  bool shows(const char *card, const QString &value) const {
    return waitUntil([&] { return cardText(card, "stat-card-value") == value; });
  }
  void setCustomers(Json rows) {
    server.withStore([&](Json &store) { store["customers"] = std::move(rows); });
  }
};

// Five customers: two with an e-mail, three with a phone under one of its three keys; blank
// texts and the text "null" count as none.
const char *const kDirectory = R"([
  {"id": 1, "name": "Both", "email": "both@example.test", "phoneNumber": "01711000101"},
  {"id": 2, "name": "Snake phone", "email": "   ", "phone_number": "01811000102"},
  {"id": 3, "name": "Plain phone", "email": "null", "phone": "01911000103"},
  {"id": 4, "name": "Mail only", "email": " mail@example.test ", "phoneNumber": null},
  {"id": 5, "name": "Neither", "email": null, "phoneNumber": ""}
])";

TEST_F(CustomerFiguresTest, ListCountsTheRowsWithAnEmailAndWithAPhone) {
  setCustomers(parseJson(std::string_view(kDirectory)));
  window->resize(1280, 860);
  auto *page = new CustomersScreen(*state, window.get());
  page->resize(window->size());
  page->show();
  ASSERT_TRUE(waitUntil([&] { return !page->loading() && page->rows().size() == 5u; }));
  EXPECT_TRUE(shows("customers-figure-total", QStringLiteral("5")));
  EXPECT_TRUE(shows("customers-figure-email", QStringLiteral("2")))
      << cardText("customers-figure-email", "stat-card-value").toStdString();
  EXPECT_TRUE(shows("customers-figure-phone", QStringLiteral("3")))
      << cardText("customers-figure-phone", "stat-card-value").toStdString();

  // With order sums the third figure becomes "Total spent"; the e-mail count stays.
  server.withStore([](Json &store) { store["customers"][0]["ordersSumTotal"] = 10; });
  await(page->_load());
  EXPECT_TRUE(shows("customers-figure-spent", QStringLiteral("৳10.00")));
  EXPECT_TRUE(shows("customers-figure-email", QStringLiteral("2")));
  EXPECT_EQ(find<StatCard>("customers-figure-phone"), nullptr);
}

TEST_F(CustomerFiguresTest, ProfileAverageIsTotalSpentOverTheOrders) {
  const struct {
    const char *what;
    const char *orders;
    const char *spent;
    const char *average;
    const char *hint;
  } cases[] = {
      {"three orders", R"([
          {"id": 1, "customer_phone": "01819000001", "created_at": "2025-01-02T10:00:00Z",
           "total": 100},
          {"id": 2, "customer_phone": "01819000001", "created_at": "2025-03-01T10:00:00Z",
           "total": 250.5},
          {"id": 3, "customer_phone": "01819000001", "total": 49.5}])",
       "৳400.00", "৳133.33", "Last Mar 1, 2025"},
      {"two orders, one total as text", R"([
          {"id": 4, "customer_phone": "01819000001", "created_at": "2025-05-06T09:00:00Z",
           "total": "1000.5"},
          {"id": 5, "customer_phone": "01819000001", "created_at": "2025-02-01T09:00:00Z",
           "total": 2000}])",
       "৳3,000.50", "৳1,500.25", "Last May 6, 2025"},
      {"no orders", "[]", "৳0.00", "৳0.00", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Json orders = parseJson(std::string_view(c.orders));
    server.clearFaults();
    server.addFault("GET", "/api/tenant/orders",
                    fake::Fault::answer(200, dumpJson(Json{{"data", orders}})));
    auto *profile = new CustomerDetailScreen(*state, 1, window.get());
    profile->resize(window->size());
    profile->show();
    ASSERT_TRUE(waitUntil([&] {
      return profile->customer() && !profile->loading() && !profile->ordersLoading() &&
             profile->orders().size() == orders.size();
    }));
    EXPECT_TRUE(shows("customer-figure-spent", customersText(c.spent)))
        << cardText("customer-figure-spent", "stat-card-value").toStdString();
    EXPECT_TRUE(shows("customer-figure-average", customersText(c.average)))
        << cardText("customer-figure-average", "stat-card-value").toStdString();
    EXPECT_EQ(cardText("customer-figure-average", "stat-card-hint"), customersText(c.hint));
    delete profile;
  }
}

} // namespace
} // namespace kordal
