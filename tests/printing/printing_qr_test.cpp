/*
 * Checks the QR encoder through a test decoder. Matrices for several texts at levels M and L must
 * decode back to their UTF-8 bytes. The automatic mask must match the lowest-penalty mask among
 * all eight. The penalty must give known totals on two small matrices, and over-long text must
 * give no matrix.
 */
#include "features/printing/printing_qr.h"

#include "support/qr_decode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kordal;

namespace {

using kordal::testing::decodeQrMatrix;

TEST(QrMatrix, DecodesBackToItsText) {
  // The texts cover a URL with a query, non-Latin UTF-8, a text with many separators, and a single
  // digit.
  const QString texts[] = {QStringLiteral("https://shapla-kitchen.test/i/105?s=ab12"),
                           QStringLiteral("বিল দেখতে ও রিভিউ দিতে স্ক্যান করুন"),
                           QStringLiteral("WIFI:T:WPA;S:Shapla Guest;P:chai-2024;;"),
                           QStringLiteral("1")};
  for (const QString &text : texts) {
    for (QrLevel level : {QrLevel::M, QrLevel::L}) {
      SCOPED_TRACE(text.toStdString() + (level == QrLevel::M ? " M" : " L"));
      const std::optional<QrMatrix> m = qrMatrix(text, level);
      ASSERT_TRUE(m);
      EXPECT_EQ(decodeQrMatrix(*m), std::vector<QByteArray>{text.toUtf8()});
    }
  }
}

TEST(QrMatrix, EveryMaskDecodesAndTheLowestPenaltyWins) {
  int differentFromFirst = 0;
  // There are 24 generated inputs whose number and trailing letters vary, so the lowest-penalty
  // mask differs between them.
  for (int n = 0; n < 24; ++n) {
    const QByteArray bytes = "https://shapla.test/t/" + QByteArray::number(n * 7919) +
                             "?x=" + QByteArray(n % 9, 'a' + n % 26);
    SCOPED_TRACE(bytes.constData());
    const std::optional<QrMatrix> chosen = qrMatrix(bytes, QrLevel::M);
    ASSERT_TRUE(chosen);
    int best = -1, bestPenalty = 0;
    for (int mask = 0; mask < 8; ++mask) {
      const std::optional<QrMatrix> m = qrMatrixWithMask(bytes, QrLevel::M, mask);
      ASSERT_TRUE(m);
      EXPECT_EQ(m->mask, mask);
      // Only the first three inputs are decoded under every mask, to keep the test short.
      if (n < 3) {
        EXPECT_EQ(decodeQrMatrix(*m), std::vector<QByteArray>{bytes}) << "mask " << mask;
      }
      const int penalty = qrMaskPenalty(*m);
      // The strict comparison keeps the lowest mask number on a tie, and the encoder must agree
      // with that.
      if (best < 0 || penalty < bestPenalty) {
        best = mask;
        bestPenalty = penalty;
      }
    }
    EXPECT_EQ(chosen->mask, best);
    EXPECT_EQ(*chosen, *qrMatrixWithMask(bytes, QrLevel::M, best));
    differentFromFirst += best != 0;
  }
  // At least one input must pick a mask other than 0, so a choice that always gives mask 0 fails.
  EXPECT_GT(differentFromFirst, 0);
}

TEST(QrMatrix, PenaltyRules) {
  // 5 × 5, all light: runs 10 × (3 + 0), 16 blocks of 2×2, no dark: balance 100.
  QrMatrix light{5, std::vector<unsigned char>(25, 0), 0};
  EXPECT_EQ(qrMaskPenalty(light), 10 * 3 + 16 * 3 + 100);
  // A 4 × 4 checkerboard: no runs, no blocks, half dark.
  QrMatrix checker{4, std::vector<unsigned char>(16, 0), 0};
  // Row plus column parity alternates the modules, so every other module is dark.
  for (int i = 0; i < 16; ++i) checker.modules[i] = (i / 4 + i % 4) % 2;
  EXPECT_EQ(qrMaskPenalty(checker), 0);
}

TEST(QrMatrix, TooLongTextHasNoMatrix) {
  // 3000 characters do not fit at level M, while 2000 do.
  EXPECT_FALSE(qrMatrix(QString(3000, QLatin1Char('x')), QrLevel::M));
  EXPECT_TRUE(qrMatrix(QString(2000, QLatin1Char('x')), QrLevel::M));
  // One character gives 21 modules a side, the smallest QR size.
  EXPECT_EQ(qrMatrix(QStringLiteral("1"), QrLevel::M)->size, 21);
}

} // namespace
