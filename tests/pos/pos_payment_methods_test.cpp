/*
 * Checks the helpers that turn a restaurant's payment-method rows into what the checkout offers.
 * It covers which rows stay active, and the five built-in methods returned when none are. It
 * covers how a row's kind, cash flag, wallet-or-card flag and icon follow from its type and name.
 * It also covers the quick tender amounts offered above a total.
 */
#include "features/pos/pos_payment_methods.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

namespace kordal {
namespace {

// Builds a minimal method row; cases add isActive only when they need it, and row c below shows
// that a row with no isActive key is kept.
Json row(Json id, const char *name, const char *type) {
  Json r = Json::object();
  r["id"] = id;
  r["name"] = name;
  r["type"] = type;
  return r;
}

TEST(PosPaymentMethods, ActiveMethodsFallBackToTheBuiltInOnesInOrder) {
  Json rows = Json::array();
  Json off = row(3, "Card", "card");
  off["isActive"] = false;
  rows.push_back(off);
  // The only row is inactive, so none survive and the built-ins come back with ids -1 to -5 in
  // this fixed order.
  const Json methods = activePaymentMethods(rows);
  ASSERT_EQ(methods.size(), 5u);
  EXPECT_EQ(dumpJson(methods),
            R"([{"id":-1,"name":"Cash","type":"cash"},{"id":-2,"name":"bKash","type":"bkash"},)"
            R"({"id":-3,"name":"Nagad","type":"nagad"},{"id":-4,"name":"Rocket","type":"rocket"},)"
            R"({"id":-5,"name":"Card","type":"card"}])");
  // Input that is not an array gets the same fallback.
  EXPECT_EQ(activePaymentMethods(Json("nope")).size(), 5u);
}

TEST(PosPaymentMethods, OnlyTheBooleanFalseDropsARow) {
  Json rows = Json::array();
  Json a = row(1, "Cash", "cash");
  a["isActive"] = 0;
  Json b = row(2, "Card", "card");
  b["isActive"] = "false";
  Json c = row(3, "Other", "other");
  Json d = row(4, "Off", "other");
  d["isActive"] = false;
  rows.push_back(a);
  rows.push_back(b);
  rows.push_back(c);
  rows.push_back(d);
  rows.push_back("not a map");
  // Of the five entries, a, b and c stay because 0 and the string "false" are not the boolean
  // false. d is dropped. The non-object entry is kept as an empty object, giving four.
  const Json methods = activePaymentMethods(rows);
  ASSERT_EQ(methods.size(), 4u);
  EXPECT_EQ(displayId(methods[2]), 3);
  EXPECT_TRUE(methods[3].is_object());
  EXPECT_TRUE(methods[3].empty());
}

TEST(PosPaymentMethods, TypeCashAndWalletRules) {
  struct Case {
    const char *type;
    const char *name;
    const char *kind;
    bool cash;
    bool walletOrCard;
    PaymentMethodIconKind icon;
  };
  // The name can win over the type. A row typed cash but named bKash is kind bkash yet still
  // counts as cash. Mixed-case names such as "NAGAD wallet", and terminal or brand names on a pos
  // row, still map to nagad or card.
  const Case cases[] = {
      {"cash", "Cash", "cash", true, false, PaymentMethodIconKind::banknotes},
      {"cash", "bKash", "bkash", true, true, PaymentMethodIconKind::smartphone},
      {"mobile", "NAGAD wallet", "nagad", false, true, PaymentMethodIconKind::smartphone},
      {"", "Rocket", "rocket", false, true, PaymentMethodIconKind::smartphone},
      {"pos", "VISA terminal", "card", false, true, PaymentMethodIconKind::creditCard},
      {"pos", "MasterCard", "card", false, true, PaymentMethodIconKind::creditCard},
      {"card", "Card", "card", false, true, PaymentMethodIconKind::creditCard},
      {"bank", "Bank transfer", "other", false, false, PaymentMethodIconKind::wallet},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Json r = row(1, c.name, c.type);
    EXPECT_EQ(paymentMethodType(r), QString::fromLatin1(c.kind));
    EXPECT_EQ(posIsCashMethod(r), c.cash);
    EXPECT_EQ(isWalletOrCardMethod(r), c.walletOrCard);
    EXPECT_EQ(paymentMethodIconKind(r), c.icon);
  }
  EXPECT_EQ(paymentMethodType(Json::object()), QStringLiteral("other"));
  EXPECT_FALSE(paymentMethodIcon(row(1, "Cash", "cash")).pixmap(24, 24).isNull());
}

TEST(PosPaymentMethods, QuickTenderAmounts) {
  using V = std::vector<double>;
  // Only amounts strictly above the total are offered, at most four. 334.49 starts at 350, while a
  // total of exactly 350 starts at 400. A total of 5000 gets none, and so do zero and negatives.
  EXPECT_EQ(quickTenderAmounts(334.49), (V{350, 400, 500, 1000}));
  EXPECT_EQ(quickTenderAmounts(350), (V{400, 500, 1000, 2000}));
  EXPECT_EQ(quickTenderAmounts(2500), (V{3000}));
  EXPECT_EQ(quickTenderAmounts(5000), V{});
  EXPECT_EQ(quickTenderAmounts(0), V{});
  EXPECT_EQ(quickTenderAmounts(-3), V{});
  EXPECT_EQ(quickTenderAmounts(20), (V{50, 100, 500, 1000}));
}

} // namespace
} // namespace kordal
