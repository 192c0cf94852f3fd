// The requisition's header and line bodies as sent: key order and JSON text.
#include "core/iso_date.h"
#include "core/json.h"
#include "features/purchasing/purchasing_forms.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Both number and notes are trimmed, and keys come out in the order shown. An id of 3 makes a new,
// pending requisition requested by user 3.
TEST(RequisitionBodies, HeaderOfANewAndOfAnEditedRequisition) {
  EXPECT_EQ(
      dumpJson(buildRequisitionPayload(QStringLiteral(" REQ-7 "), QStringLiteral("2026-03-05"),
                                       QStringLiteral(" Keep dry "), std::optional<qint64>(3))),
      R"({"requisitionNumber":"REQ-7","requisitionDate":"2026-03-05","requestedBy":3,)"
      R"("notes":"Keep dry","status":"pending"})");
  // Nobody signed in: null requester.
  EXPECT_EQ(dumpJson(buildRequisitionPayload(QStringLiteral("REQ-7"), QStringLiteral("2026-03-05"),
                                             QStringLiteral("  "), std::optional<qint64>())),
            R"({"requisitionNumber":"REQ-7","requisitionDate":"2026-03-05","requestedBy":null,)"
            R"("notes":null,"status":"pending"})");
  // An edit sends neither the requester nor the status.
  EXPECT_EQ(dumpJson(buildRequisitionPayload(QStringLiteral("REQ-7"), QStringLiteral("2026-03-05"),
                                             QStringLiteral("\n"), std::nullopt)),
            R"({"requisitionNumber":"REQ-7","requisitionDate":"2026-03-05","notes":null})");
  // A blank number and date: a fresh number and today.
  const Json drawn =
      buildRequisitionPayload(QStringLiteral("  "), QString(), QString(), std::nullopt);
  // A blank number is replaced by one generated from "REQ-", eight digits, a dash and four
  // characters. A blank date becomes today's ISO date.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^REQ-\\d{8}-.{4}$"))
                  .match(QString::fromStdString(drawn["requisitionNumber"].get<std::string>()))
                  .hasMatch())
      << drawn.dump();
  EXPECT_EQ(drawn["requisitionDate"], isoDate().toStdString());
}

TEST(RequisitionBodies, LineBodies) {
  struct Case {
    RequisitionLine line;
    const char *body;
  };
  // Quantities always carry two decimals, and commas are dropped ("1,500.5" gives "1500.50"). A
  // non-numeric item id "x" is sent as 0. Notes are trimmed, blank ones become null, and a line's
  // own id (11) never appears in the body.
  const Case cases[] = {
      {{std::nullopt, "4", "2.5", " red ones "},
       R"({"requisitionId":9,"inventoryItemId":4,"quantity":"2.50","notes":"red ones"})"},
      {{11, "12", "3", "   "},
       R"({"requisitionId":9,"inventoryItemId":12,"quantity":"3.00","notes":null})"},
      {{std::nullopt, "x", "1,500.5", ""},
       R"({"requisitionId":9,"inventoryItemId":0,"quantity":"1500.50","notes":null})"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(dumpJson(buildRequisitionLinePayload(9, c.line)), c.body) << c.body;
}

} // namespace
} // namespace kordal
