/*
 * Table-driven tests pin the payment settings model's pure helpers. They cover how a method row's
 * active flag, type label and style, account and id are read from loose JSON, and which preset
 * methods remain. They also cover the bodies sent to create a method or a transfer, transfer
 * validation with grouping and Bengali digits, and the path, cache key and cells of the
 * transactions list. Each case parses a literal through pj and compares exact strings or dumps, so
 * key order and number formatting are part of what is checked.
 */
#include "features/settings/model/payment_methods_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Shorthand that every case uses to turn a literal into the Json the helpers take.
Json pj(const char *json) { return parseJson(std::string_view(json)); }

// Gives the rows methodRowsFromAnswer keeps from an answer body, so later tests feed the presets
// and lookups rows that went through the same extraction.
std::vector<Json> rowsOf(const char *json) { return methodRowsFromAnswer(pj(json)); }

// The flag is truthy rather than strictly boolean. A missing key, 0, null and the string "false"
// read as inactive, while true, any nonzero number such as 2, and the strings "1" and uppercase
// "TRUE" read as active.
TEST(PaymentMethodRows, ActiveFlagIsReadLeniently) {
  const struct {
    const char *row;
    bool active;
  } cases[] = {
      {R"({})", false},
      {R"({"isActive": 0})", false},
      {R"({"isActive": "false"})", false},
      {R"({"isActive": null})", false},
      {R"({"isActive": "TRUE"})", true},
      {R"({"isActive": "1"})", true},
      {R"({"isActive": 2})", true},
      {R"({"isActive": true})", true},
  };
  for (const auto &c : cases) {
    // Tags a failure with the row text, since inside the loop the EXPECT alone reports only its
    // own line.
    SCOPED_TRACE(c.row);
    EXPECT_EQ(methodIsActive(pj(c.row)), c.active);
  }
}

// Type names match exactly, so "Cash" with a capital falls to the unknown branch. That branch
// echoes the raw type in both languages with the generic wallet icon and neutral tone, and an
// empty type shows "-". The provider names get their own bilingual labels but still the generic
// style.
TEST(PaymentMethodRows, TypeVocabularyComparesExactly) {
  const struct {
    const char *type;
    PaymentText label;
    PaymentTypeStyle style;
  } cases[] = {
      {"cash", {"Cash", "নগদ"}, {PaymentIcon::banknotes, PaymentTone::success}},
      {"wallet",
       {"Mobile Wallet", "মোবাইল ওয়ালেট"},
       {PaymentIcon::smartphone, PaymentTone::primary}},
      {"card", {"Card", "কার্ড"}, {PaymentIcon::card, PaymentTone::info}},
      {"online", {"Online", "অনলাইন"}, {PaymentIcon::globe, PaymentTone::neutral}},
      {"Cash", {"Cash", "Cash"}, {PaymentIcon::wallet, PaymentTone::neutral}},
      {"crypto", {"crypto", "crypto"}, {PaymentIcon::wallet, PaymentTone::neutral}},
      {"bkash", {"bKash", "বিকাশ"}, {PaymentIcon::wallet, PaymentTone::neutral}},
      {"nagad", {"Nagad", "নগদ"}, {PaymentIcon::wallet, PaymentTone::neutral}},
      {"rocket", {"Rocket", "রকেট"}, {PaymentIcon::wallet, PaymentTone::neutral}},
      {"", {"-", "-"}, {PaymentIcon::wallet, PaymentTone::neutral}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(methodTypeLabel(QString::fromUtf8(c.type)), c.label);
    EXPECT_EQ(methodTypeStyle(QString::fromUtf8(c.type)), c.style);
  }
}

// Only a top-level array yields rows, so an object answer, even one with a data array, and a bare
// string both give none. A non-object element such as 5 is kept as an empty object, so row indexes
// still line up with the answer.
TEST(PaymentMethodRows, AnswersAndFallback) {
  EXPECT_TRUE(rowsOf(R"({"data": [{"id": 1}]})").empty());
  EXPECT_TRUE(rowsOf(R"("x")").empty());
  const auto rows = rowsOf(R"([{"id": 1, "name": "Cash"}, 5])");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], Json::object());

  // Keeps the row's own keys in place, zeroes balance (90) and totalIn ("x") whatever they held,
  // and appends totalOut. The dump therefore fixes both the values and the key order.
  const auto plain = methodRowsWithoutBalances(
      pj(R"([{"id": 3, "name": "bKash", "balance": 90, "totalIn": "x"}])"));
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].dump(), R"({"id":3,"name":"bKash","balance":0,"totalIn":0,"totalOut":0})");
  // An empty or null account number counts as none; only non-empty text comes back.
  EXPECT_EQ(methodAccount(pj(R"({"accountNumber": ""})")), std::nullopt);
  EXPECT_EQ(methodAccount(pj(R"({"accountNumber": null})")), std::nullopt);
  EXPECT_EQ(methodAccount(pj(R"({"accountNumber": "017"})")), QStringLiteral("017"));
}

// The preset list has five entries in a fixed order, with Cash fourth and Card fifth. A preset is
// dropped when an existing row's name matches it ignoring case, so "cash" removes Cash, and five
// differently cased names empty the list.
TEST(PaymentMethodRows, PresetsLeftComparedLowerCased) {
  // Joins the preset names with commas, so a whole remaining list compares as one string.
  auto names = [](const std::vector<MethodPreset> &presets) {
    QStringList out;
    for (const auto &p : presets) out << p.name;
    return out.join(',');
  };
  EXPECT_EQ(names(remainingPresets({})), "bKash,Nagad,Rocket,Cash,Card");
  EXPECT_EQ(names(remainingPresets(rowsOf(R"([{"name": "cash"}])"))), "bKash,Nagad,Rocket,Card");
  EXPECT_EQ(names(remainingPresets(rowsOf(
                R"([{"name": "BKASH"}, {"name": "nagad"}, {"name": "Rocket"}, {"name": "Cash"},
                    {"name": "card"}])"))),
            "");
  // Indexes 0, 3 and 4 pin the types: the first preset is a wallet, the fourth cash and the fifth
  // card.
  EXPECT_EQ(methodPresets()[0].type, "wallet");
  EXPECT_EQ(methodPresets()[3].type, "cash");
  EXPECT_EQ(methodPresets()[4].type, "card");
}

// The create-method body trims the name and account and keeps the key order name, type,
// accountNumber, isActive. An account that is blank after trimming ("   ") is sent as null.
TEST(PaymentMethodRows, PayloadKeysInOrderAndTrimmed) {
  EXPECT_EQ(methodPayload("  bKash ", "wallet", " 017 ", true).dump(),
            R"({"name":"bKash","type":"wallet","accountNumber":"017","isActive":true})");
  EXPECT_EQ(methodPayload("Cash", "cash", "   ", false).dump(),
            R"({"name":"Cash","type":"cash","accountNumber":null,"isActive":false})");
  // An empty or missing type opens the form as cash; any other value passes through unchanged.
  EXPECT_EQ(methodFormType(pj(R"({"type": ""})")), "cash");
  EXPECT_EQ(methodFormType(pj(R"({})")), "cash");
  EXPECT_EQ(methodFormType(pj(R"({"type": "card"})")), "card");
}

// Checks run in order: both ids present, then distinct ids, then a positive amount. The all-empty
// case shows that "Pick both methods" wins over the equal ids. Commas must group in threes
// ("1,000" passes, "1,00" fails), and Bengali digits with a decimal part are accepted. Trailing
// text, non-numbers, zero, negatives and an overflowing "1e400" all get the same amount message.
TEST(PaymentTransfers, Validation) {
  const struct {
    const char *amount;
    const char *from;
    const char *to;
    std::optional<QString> error;
  } cases[] = {
      {"500", "", "2", QStringLiteral("Pick both methods")},
      {"500", "1", "", QStringLiteral("Pick both methods")},
      {"", "", "", QStringLiteral("Pick both methods")},
      {"500", "1", "1", QStringLiteral("Source and destination must differ")},
      {"0", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"-5", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"abc", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"1e400", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"12.5abc", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"1,00", "1", "2", QStringLiteral("Enter an amount greater than 0")},
      {"1,000", "1", "2", std::nullopt},
      {"১,০০০.৫০", "1", "2", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.amount);
    const auto error = validateTransfer(QString::fromUtf8(c.amount), c.from, c.to);
    // Only the English text of an error is compared; a passing case yields no error at all.
    EXPECT_EQ(error ? std::optional<QString>(error->en) : std::nullopt, c.error);
  }
  // The fee is optional: empty passes, and a given fee follows the same grouping rule as the
  // amount ("1,250.50").
  for (const char *fee : {"", "10", "1,250.50"}) {
    SCOPED_TRACE(fee);
    EXPECT_FALSE(validateTransfer("500", "1", "2", QString::fromLatin1(fee)).has_value());
  }
  // A negative fee, bad grouping or a unit suffix gets its own fee message even though the amount
  // is valid.
  for (const char *fee : {"-3", "1,0", "10tk"}) {
    SCOPED_TRACE(fee);
    const auto error = validateTransfer("500", "1", "2", QString::fromLatin1(fee));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->en, QStringLiteral("Enter the fee as an amount, e.g. 10.00"));
  }
}

// The whole amount is parsed including grouping commas, so "1,000" becomes 1000.0. The note is
// trimmed, a blank fee becomes 0.0 and a blank note null, and amount and fee always dump as
// doubles.
TEST(PaymentTransfers, PayloadReadsTheWholeAmount) {
  const struct {
    const char *amount;
    const char *fee;
    const char *note;
    const char *body;
  } cases[] = {
      {"500", "10", " cash to bKash ",
       R"({"fromId":1,"toId":2,"amount":500.0,"fee":10.0,"note":"cash to bKash"})"},
      {"12.5", "   ", "   ", R"({"fromId":1,"toId":2,"amount":12.5,"fee":0.0,"note":null})"},
      {"1,000", "", "", R"({"fromId":1,"toId":2,"amount":1000.0,"fee":0.0,"note":null})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(transferPayload("1", "2", c.amount, c.fee, c.note).dump(), c.body);
  }
  // An id that does not parse ("x") is sent as 0 rather than refused.
  EXPECT_EQ(transferPayload("x", "7", "1", "0", "").dump(),
            R"({"fromId":0,"toId":7,"amount":1.0,"fee":0.0,"note":null})");
}

TEST(PaymentTransfers, LabelsIdsAndSummary) {
  // The balance is read from a number or a numeric string, defaults to 0 when absent, and is shown
  // with the taka sign, thousands grouping and two decimals.
  EXPECT_EQ(transferFromLabel(pj(R"({"name": "bKash", "balance": 1250})")), "bKash (৳1,250.00)");
  EXPECT_EQ(transferFromLabel(pj(R"({"name": "Cash", "balance": "300.5"})")), "Cash (৳300.50)");
  EXPECT_EQ(transferFromLabel(pj(R"({"name": "Card"})")), "Card (৳0.00)");
  // Ids come back as text whether stored as a number or a string; an unparseable one reads as "0".
  EXPECT_EQ(methodIdText(pj(R"({"id": 7})")), "7");
  EXPECT_EQ(methodIdText(pj(R"({"id": "12"})")), "12");
  EXPECT_EQ(methodIdText(pj(R"({"id": "x"})")), "0");
  const auto rows = rowsOf(R"([{"id": 1, "name": "Cash"}, {"id": "2", "name": "bKash"}])");
  // Lookup compares id text, so the row stored with the string "2" is found, and an unknown id
  // gives an empty result.
  ASSERT_TRUE(methodById(rows, "2"));
  EXPECT_EQ(methodName(*methodById(rows, "2")), "bKash");
  EXPECT_FALSE(methodById(rows, "3"));
  // The source loses amount plus fee (500 + 10 = 510.00) and the destination gains the amount. The
  // minus is U+2212 and the arrow U+2192, not ASCII characters.
  EXPECT_EQ(transferSummary("Cash", "bKash", 500, 10),
            "Cash: \u2212৳510.00 \u2192 bKash: +৳500.00");
  // A negative fee (-3) adds nothing, so the source shows only the amount, 1.00.
  EXPECT_EQ(transferSummary("Cash", "...", 1, -3), "Cash: \u2212৳1.00 \u2192 ...: +৳1.00");
}

// The path adds methodId, then type, each only when set; "all" leaves the type out, and the type
// is percent-encoded (space to %20, & to %26). The cache key prefixes the method with m and
// appends the filter raw, without encoding.
TEST(PaymentTransactions, PathAndCacheKey) {
  const struct {
    std::optional<qint64> method;
    const char *filter;
    const char *path;
    const char *key;
  } cases[] = {
      {7, "transfer", "/api/tenant/payment-transactions?methodId=7&type=transfer",
       "payment-transactions-m7-transfer"},
      {std::nullopt, "all", "/api/tenant/payment-transactions", "payment-transactions"},
      {7, "all", "/api/tenant/payment-transactions?methodId=7", "payment-transactions-m7"},
      {std::nullopt, "advance-salary", "/api/tenant/payment-transactions?type=advance-salary",
       "payment-transactions-advance-salary"},
      {std::nullopt, "a b&c", "/api/tenant/payment-transactions?type=a%20b%26c",
       "payment-transactions-a b&c"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(transactionsPath(c.method, c.filter), c.path);
    EXPECT_EQ(transactionsCacheKey(c.method, c.filter), c.key);
  }
}

// A missing or empty description falls back to the type's label, and an unknown type such as
// refund echoes the raw type. Only a lowercase "in" direction counts as incoming, so "IN" and a
// missing direction show a minus, and the sort value carries the same sign. A fee cell shows only
// a positive fee; zero, negative or absent give "-".
TEST(PaymentTransactions, RowCells) {
  const struct {
    const char *row;
    const char *description;
    const char *fee;
    const char *amount;
    double sort;
  } cases[] = {
      {R"({"type": "order", "description": "Order #12", "amount": 500, "direction": "in"})",
       "Order #12", "-", "+৳500.00", 500},
      {R"({"type": "transfer", "amount": 500, "fee": 10, "direction": "out"})", "Transfer",
       "৳10.00", "\u2212৳500.00", -500},
      {R"({"type": "adjustment", "amount": "250", "fee": 0})", "Adjustment", "-", "\u2212৳250.00",
       -250},
      {R"({"type": "refund", "description": "", "amount": 1, "fee": -2, "direction": "IN"})",
       "refund", "-", "\u2212৳1.00", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    const Json row = pj(c.row);
    EXPECT_EQ(txDescription(row).en, QString::fromUtf8(c.description));
    EXPECT_EQ(txFeeCell(row), QString::fromUtf8(c.fee));
    EXPECT_EQ(txSignedAmount(row), QString::fromUtf8(c.amount));
    EXPECT_EQ(txSortAmount(row), c.sort);
  }
  // Type labels are English and Bengali pairs. The filter list has six entries and ends with
  // transfer.
  EXPECT_EQ(txTypeLabel("purchase-order"), (PaymentText{"PO bill", "PO বিল"}));
  EXPECT_EQ(txTypeLabel("advance-salary").bn, "অগ্রিম বেতন");
  EXPECT_EQ(txFilterTypes().size(), 6u);
  EXPECT_EQ(txFilterTypes().back(), "transfer");
}

} // namespace
