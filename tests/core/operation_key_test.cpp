// The key of one user operation: the same for every attempt of the same request, new when what
// is sent changes or after the operation settled; steps of a multi-step save derive their own.
#include "core/operation_key.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace kordal {
namespace {

const QByteArray kExpense = "POST\n/api/tenant/expenses\n{\"amount\":\"120.00\"}";
const QByteArray kChanged = "POST\n/api/tenant/expenses\n{\"amount\":\"125.00\"}";

bool looksLikeUuid(const QString &key) {
  static const QRegularExpression uuid(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  return uuid.match(key).hasMatch();
}

TEST(OperationKeyTest, EveryPressOfTheSameRequestSendsOneKey) {
  OperationKey key;
  const QString first = key.keyFor(kExpense);
  EXPECT_TRUE(looksLikeUuid(first)) << first.toStdString();
  EXPECT_EQ(key.keyFor(kExpense), first);
  EXPECT_EQ(key.keyFor(kExpense), first);
  EXPECT_EQ(key.current(), first);
}

TEST(OperationKeyTest, ChangedContentOrASettledOperationGetsANewKey) {
  struct Case {
    const char *name;
    bool settleBetween;
    QByteArray second;
  };
  const Case cases[] = {
      {"the amount changed", false, kChanged},
      {"another record", false, "PUT\n/api/tenant/expenses/7\n{\"amount\":\"120.00\"}"},
      {"another method", false, "PUT\n/api/tenant/expenses\n{\"amount\":\"120.00\"}"},
      {"the same request after success", true, kExpense},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OperationKey key;
    const QString first = key.keyFor(kExpense);
    if (c.settleBetween) key.settle();
    const QString second = key.keyFor(c.second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(looksLikeUuid(second));
    // The new key holds for the presses after it.
    EXPECT_EQ(key.keyFor(c.second), second);
  }
}

TEST(OperationKeyTest, ChangingBackIsStillAChange) {
  OperationKey key;
  const QString first = key.keyFor(kExpense);
  const QString second = key.keyFor(kChanged);
  const QString third = key.keyFor(kExpense);
  EXPECT_NE(first, second);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

TEST(OperationKeyTest, CopiesShareOneOperation) {
  OperationKey sheet;
  OperationKey running = sheet; // what a save's frame holds
  const QString sent = running.keyFor(kExpense);
  EXPECT_EQ(sheet.keyFor(kExpense), sent);
  running.settle();
  EXPECT_NE(sheet.keyFor(kExpense), sent);
  // A key made on its own is another operation.
  EXPECT_NE(OperationKey().keyFor(kExpense), sheet.current());
}

TEST(OperationKeyTest, StepsDeriveTheirKeysAndRenewOnTheirOwn) {
  OperationKey key;
  const QString header = key.keyFor("POST\n/api/tenant/purchase-orders\n{}");
  OperationKey line = key.step(QStringLiteral("line-3"));
  const QString lineKey = line.keyFor("POST\n/api/tenant/purchase-order-items\n{\"qty\":1}");
  EXPECT_EQ(lineKey, header + QStringLiteral("-line-3"));
  // The same step asked for again is the same key (a retry of the save).
  EXPECT_EQ(key.step(QStringLiteral("line-3"))
                .keyFor("POST\n/api/tenant/purchase-order-items\n"
                        "{\"qty\":1}"),
            lineKey);
  // A changed line gets its own new key; the header and the other lines keep theirs.
  const QString changedLine = key.step(QStringLiteral("line-3"))
                                  .keyFor("POST\n/api/tenant/purchase-order-items\n{\"qty\":2}");
  EXPECT_NE(changedLine, lineKey);
  EXPECT_TRUE(changedLine.endsWith(QStringLiteral("-line-3")));
  EXPECT_EQ(key.keyFor("POST\n/api/tenant/purchase-orders\n{}"), header);
  EXPECT_EQ(key.step(QStringLiteral("line-4")).current(), header + QStringLiteral("-line-4"));
  // Steps of steps join their names.
  EXPECT_EQ(key.step(QStringLiteral("variations")).step(QStringLiteral("variation-0")).current(),
            header + QStringLiteral("-variations-variation-0"));
  // Settling the operation renews every step.
  key.settle();
  EXPECT_NE(key.step(QStringLiteral("line-4")).current(), header + QStringLiteral("-line-4"));
}

} // namespace
} // namespace kordal
