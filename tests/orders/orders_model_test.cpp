/*
 * Checks the order record readers, the bilingual status, payment and type labels, humanize and
 * money formatting, all on JSON parsed from literal text. Readers turn missing, null or malformed
 * fields into fixed defaults. Most readers read the snake_case key before the camelCase one, but
 * the flat customer name reads camelCase first. A key that is present with an empty text usually
 * keeps that text, but names and phones treat it differently, as the customer cases show.
 */
#include "features/orders/model/orders_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kordal;

namespace {

Json order(const char *text) { return parseJson(std::string_view(text)); }

TEST(OrderReaders, EmptyRecord) {
  // Null, an array and a string all read like an empty object.
  for (const Json &record : {Json::object(), Json(nullptr), Json::array(), Json("x")}) {
    SCOPED_TRACE(record.dump());
    EXPECT_EQ(orderId(record), 0);
    EXPECT_EQ(orderNumber(record), 0);
    // The text reader gives "0" where the numeric reader gives 0.
    EXPECT_EQ(orderNumberText(record), "0");
    EXPECT_EQ(orderCreatedAt(record), std::nullopt);
    EXPECT_EQ(orderTotal(record), 0.0);
    EXPECT_EQ(orderPaymentStatus(record), "unpaid");
    EXPECT_EQ(orderTypeOf(record), "dine-in");
    EXPECT_EQ(orderStatus(record), "pending");
    EXPECT_EQ(orderPaidAmount(record), 0.0);
    EXPECT_EQ(orderDue(record), 0.0);
    EXPECT_EQ(orderCustomerName(record).en, "Walk-in Customer");
    EXPECT_EQ(orderCustomerName(record).bn, "ওয়াক-ইন কাস্টমার");
    EXPECT_EQ(orderCustomerPhone(record), std::nullopt);
    EXPECT_EQ(orderRiderName(record), std::nullopt);
  }
}

TEST(OrderReaders, SnakeCaseFirstThenCamelCase) {
  const Json both = order(R"({"order_number":"A-12","orderNumber":"B-1","created_at":"2025-01-05",
    "createdAt":"2024-01-01","payment_status":"partial","paymentStatus":"paid",
    "order_type":"delivery","orderType":"takeaway","paid_amount":10,"paidAmount":99,"total":30})");
  EXPECT_EQ(orderNumberText(both), "A-12");
  EXPECT_EQ(orderCreatedAt(both), QString("2025-01-05"));
  EXPECT_EQ(orderPaymentStatus(both), "partial");
  EXPECT_EQ(orderTypeOf(both), "delivery");
  EXPECT_EQ(orderPaidAmount(both), 10.0);
  EXPECT_EQ(orderDue(both), 20.0);

  // null counts as absent, so the camelCase key answers.
  const Json camel = order(R"({"order_number":null,"orderNumber":1023,"created_at":null,
    "createdAt":"2024-01-01","paymentStatus":"paid","orderType":"takeaway","paidAmount":"7.5"})");
  EXPECT_EQ(orderNumberText(camel), "1023");
  EXPECT_EQ(orderNumber(camel), 1023);
  EXPECT_EQ(orderCreatedAt(camel), QString("2024-01-01"));
  EXPECT_EQ(orderPaymentStatus(camel), "paid");
  EXPECT_EQ(orderTypeOf(camel), "takeaway");
  EXPECT_EQ(orderPaidAmount(camel), 7.5);

  // An empty text is present: it stays and does not fall back.
  const Json empty = order(R"({"payment_status":"","paymentStatus":"paid","order_type":"",
    "orderType":"delivery"})");
  EXPECT_EQ(orderPaymentStatus(empty), "");
  EXPECT_EQ(orderTypeOf(empty), "");
}

TEST(OrderReaders, OrderNumbers) {
  // The empty order_number is present, so orderNumber is not consulted; the id answers.
  const Json record = order(R"({"order_number":"","orderNumber":"A7","id":9})");
  EXPECT_EQ(orderNumberText(record), "9");
  // The numeric reader sees the empty text, which is not a number, and gives 0.
  EXPECT_EQ(orderNumber(record), 0);

  // A JSON number is truncated, not rounded: 12.9 reads as 12. Text with spaces is trimmed before
  // parsing, but text with a fraction, like "12.5", reads as 0.
  EXPECT_EQ(orderNumber(order(R"({"order_number":12.9})")), 12);
  EXPECT_EQ(orderNumber(order(R"({"orderNumber":" 42 "})")), 42);
  EXPECT_EQ(orderNumber(order(R"({"order_number":"A7"})")), 0);
  EXPECT_EQ(orderNumber(order(R"({"order_number":"12.5"})")), 0);
  // A text id can stand in as the number. A non-numeric id gives "0".
  EXPECT_EQ(orderNumberText(order(R"({"id":"77"})")), "77");
  EXPECT_EQ(orderNumberText(order(R"({"id":"x"})")), "0");
  EXPECT_EQ(orderNumberText(order(R"({"order_number":5})")), "5");
}

TEST(OrderReaders, MalformedNumbersReadAsZero) {
  // Every non-numeric total, including the partly numeric "12abc", reads as 0, and so does the due
  // derived from it.
  const char *const totals[] = {R"({"total":"abc"})", R"({"total":true})",
                                R"({"total":[1]})",   R"({"total":{"v":1}})",
                                R"({"total":""})",    R"({"total":"12abc"})"};
  for (const char *text : totals) {
    SCOPED_TRACE(text);
    const Json record = order(text);
    EXPECT_EQ(orderTotal(record), 0.0);
    EXPECT_EQ(orderDue(record), 0.0);
  }
  EXPECT_EQ(orderTotal(order(R"({"total":" 250.5 "})")), 250.5);
  // Negative totals are kept as they are.
  EXPECT_EQ(orderTotal(order(R"({"total":-3})")), -3.0);
}

TEST(OrderReaders, PaidAmountAndDue) {
  struct Case {
    const char *json;
    double paid;
    double due;
  };
  // Status "paid" with no paid amount, or a null one, pays the full total. A malformed paid amount
  // reads as 0 with no fallback. The status comparison is case-sensitive. Due is rounded to cents,
  // so 100 − 33.333 gives 66.67 and 0.3 − 0.1 gives 0.2. Overpaying 120 on 100 gives a due of 0,
  // not −20.
  const Case cases[] = {
      {R"({"total":"250.5","payment_status":"paid"})", 250.5, 0},
      {R"({"total":"250.5","payment_status":"paid","paid_amount":null})", 250.5, 0},
      {R"({"total":"250.5","payment_status":"paid","paid_amount":"lots"})", 0, 250.5},
      {R"({"total":"250.5","payment_status":"partial"})", 0, 250.5},
      {R"({"total":"250.5","payment_status":"PAID"})", 0, 250.5},
      {R"({"total":100,"paid_amount":33.333})", 33.333, 66.67},
      {R"({"total":100,"paidAmount":120})", 120, 0},
      {R"({"total":0.3,"paid_amount":0.1})", 0.1, 0.2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    const Json record = order(c.json);
    EXPECT_DOUBLE_EQ(orderPaidAmount(record), c.paid);
    EXPECT_DOUBLE_EQ(orderDue(record), c.due);
  }
}

TEST(OrderReaders, CustomerAndRider) {
  EXPECT_EQ(orderCustomerName(order(R"({"customer":{"name":"Rina"},"customerName":"X"})")).en,
            "Rina");
  // camelCase first for the flat name.
  const OrderText flat = orderCustomerName(
      order(R"({"customer":{"name":""},"customerName":"Karim","customer_name":"Y"})"));
  EXPECT_EQ(flat.en, "Karim");
  EXPECT_EQ(flat.bn, "Karim");
  // A customer that is not an object is skipped. An empty flat name also falls back, to the
  // walk-in default.
  EXPECT_EQ(orderCustomerName(order(R"({"customer":"Rina","customer_name":"Y"})")).en, "Y");
  EXPECT_EQ(orderCustomerName(order(R"({"customerName":""})")).en, "Walk-in Customer");

  EXPECT_EQ(orderCustomerPhone(order(R"({"customer":{"phone":"017"},"customer_phone":"018"})")),
            QString("017"));
  // An empty customer.phone does not fall back.
  EXPECT_EQ(orderCustomerPhone(order(R"({"customer":{"phone":""},"customer_phone":"018"})")),
            std::nullopt);
  EXPECT_EQ(orderCustomerPhone(order(R"({"customer":{"phone":null},"customer_phone":"018"})")),
            QString("018"));
  EXPECT_EQ(orderCustomerPhone(order(R"({"customer_phone":null,"customerPhone":"019"})")),
            QString("019"));
  // A numeric phone is turned into its text.
  EXPECT_EQ(orderCustomerPhone(order(R"({"customer":{"phone":1711}})")), QString("1711"));

  EXPECT_EQ(orderRiderName(order(R"({"rider":{"name":"Sumon"}})")), QString("Sumon"));
  EXPECT_EQ(orderRiderName(order(R"({"rider":{"name":""}})")), std::nullopt);
  // Only an object rider with a non-empty name gives a name.
  EXPECT_EQ(orderRiderName(order(R"({"rider":[{"name":"Sumon"}]})")), std::nullopt);
}

TEST(OrderReaders, StatusIsItsText) {
  EXPECT_EQ(orderStatus(order(R"({"status":"ready"})")), "ready");
  EXPECT_EQ(orderStatus(order(R"({"status":null})")), "pending");
  EXPECT_EQ(orderStatus(order(R"({"status":""})")), "");
}

struct LabelCase {
  const char *value;
  const char *en;
  const char *bn;
  OrderTone tone;
};

// Checks each case's English and Bengali text and compares tones through orderToneName.
void expectLabels(OrderLabel (*label)(const QString &), std::initializer_list<LabelCase> cases) {
  for (const LabelCase &c : cases) {
    SCOPED_TRACE(c.value);
    const OrderLabel l = label(QString::fromUtf8(c.value));
    EXPECT_EQ(l.en, QString::fromUtf8(c.en));
    EXPECT_EQ(l.bn, QString::fromUtf8(c.bn));
    EXPECT_EQ(orderToneName(l.tone), orderToneName(c.tone));
  }
}

TEST(OrderLabels, OrderStatus) {
  // Unknown values are humanized into both languages with a neutral tone. Matching is exact, so
  // "Ready" and "ready " are unknown.
  expectLabels(orderStatusLabel, {{"pending", "Pending", "পেন্ডিং", OrderTone::warning},
                                  {"confirmed", "Confirmed", "নিশ্চিত", OrderTone::info},
                                  {"preparing", "Preparing", "প্রস্তুত হচ্ছে", OrderTone::primary},
                                  {"ready", "Ready", "প্রস্তুত", OrderTone::success},
                                  {"delivered", "Delivered", "ডেলিভারড", OrderTone::muted},
                                  {"completed", "Completed", "সম্পন্ন", OrderTone::neutral},
                                  {"cancelled", "Cancelled", "বাতিল", OrderTone::danger},
                                  {"on_hold", "On Hold", "On Hold", OrderTone::neutral},
                                  {"Ready", "Ready", "Ready", OrderTone::neutral},
                                  {"ready ", "Ready ", "Ready ", OrderTone::neutral}});
}

TEST(OrderLabels, PaymentStatus) {
  // Any unknown payment status, including "PAID" and "", shows the unpaid texts but with a neutral
  // tone instead of danger.
  expectLabels(paymentStatusLabel, {{"paid", "Paid", "পরিশোধিত", OrderTone::success},
                                    {"partial", "Partial", "আংশিক", OrderTone::warning},
                                    {"refunded", "Refunded", "রিফান্ডেড", OrderTone::muted},
                                    {"unpaid", "Unpaid", "অপরিশোধিত", OrderTone::danger},
                                    {"PAID", "Unpaid", "অপরিশোধিত", OrderTone::neutral},
                                    {"pending", "Unpaid", "অপরিশোধিত", OrderTone::neutral},
                                    {"", "Unpaid", "অপরিশোধিত", OrderTone::neutral}});
}

TEST(OrderLabels, OrderType) {
  // Only the exact keys are known. "dineIn" is humanized to "Dine In" in both languages.
  expectLabels(orderTypeLabel, {{"dine-in", "Dine In", "ডাইন ইন", OrderTone::neutral},
                                {"takeaway", "Takeaway", "টেকঅ্যাওয়ে", OrderTone::info},
                                {"delivery", "Delivery", "ডেলিভারি", OrderTone::success},
                                {"drive_thru", "Drive Thru", "Drive Thru", OrderTone::neutral},
                                {"dineIn", "Dine In", "Dine In", OrderTone::neutral}});
}

TEST(OrderLabels, Humanize) {
  // Underscores and hyphens become spaces, and each one is kept, so "x--y" gives two spaces. A
  // lower-to-upper change splits a word, but only once inside "aBC". Each word's first letter is
  // raised and the rest kept, so "OUT" stays. An apostrophe or "é" starts a new word, so "'s"
  // becomes "'S".
  const std::pair<const char *, const char *> cases[] = {
      {"on_the_way", "On The Way"},
      {"on the way", "On The Way"},
      {"OUT_FOR_DELIVERY", "OUT FOR DELIVERY"},
      {"dineIn", "Dine In"},
      {"pickedUpLate", "Picked Up Late"},
      {"aBC", "A BC"},
      {"", ""},
      {"  padded-", "  Padded "},
      {"x--y", "X  Y"},
      {"2nd_try", "2nd Try"},
      {"mcDonald's", "Mc Donald'S"},
      {"éclair_x", "éClair X"},
      {"বাতিল_ok", "বাতিল Ok"},
  };
  for (const auto &[in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(humanize(QString::fromUtf8(in)), QString::fromUtf8(out));
  }
}

TEST(OrderMoney, GroupsAndRoundsToCents) {
  // Amounts are grouped by thousands with two decimals, and halves round away from zero even where
  // the double sits just below them (1.005, 2.675). Negatives put the minus after the currency
  // sign. Values that round to zero, such as −0.0 and −0.004, lose their sign. 1e21 is still
  // grouped in full.
  const std::pair<double, const char *> cases[] = {
      {1234.5, "৳1,234.50"},
      {0, "৳0.00"},
      {-0.0, "৳0.00"},
      {-20, "৳-20.00"},
      {1234567.891, "৳1,234,567.89"},
      {-0.5, "৳-0.50"},
      {999.995, "৳1,000.00"},
      {999999.999, "৳1,000,000.00"},
      {1.005, "৳1.01"},
      {2.675, "৳2.68"},
      {0.125, "৳0.13"},
      {-2.675, "৳-2.68"},
      {10.0049999, "৳10.00"},
      {0.1 + 0.2, "৳0.30"},
      {100, "৳100.00"},
      {123456, "৳123,456.00"},
      {-0.004, "৳0.00"},
      {0.005, "৳0.01"},
      {1e21, "৳1,000,000,000,000,000,000,000.00"},
      {5e-324, "৳0.00"},
  };
  for (const auto &[amount, text] : cases) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(formatMoney(amount), QString::fromUtf8(text));
  }
  // NaN and the infinities bypass rounding and print after the currency sign.
  EXPECT_EQ(formatMoney(std::numeric_limits<double>::quiet_NaN()), "৳NaN");
  EXPECT_EQ(formatMoney(std::numeric_limits<double>::infinity()), "৳∞");
  EXPECT_EQ(formatMoney(-std::numeric_limits<double>::infinity()), "৳-∞");
}

} // namespace
