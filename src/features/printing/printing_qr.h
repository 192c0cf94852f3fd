#pragma once
// QR module matrices for receipts and table cards: built by libqrencode in byte mode at the
// smallest version, then re-masked with the mask whose penalty score is lowest (ties to the
// lower mask), so the choice follows the standard's scoring exactly.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kordal {

enum class QrLevel { L, M, Q, H };

struct QrMatrix {
  int size = 0;
  std::vector<unsigned char> modules; // row after row, 1 for a dark module
  int mask = 0;
  bool dark(int row, int column) const { return modules[std::size_t(row) * size + column] != 0; }
  bool operator==(const QrMatrix &) const = default;
};

// The matrix of the text's UTF-8 bytes; none when it cannot be encoded (too long).
std::optional<QrMatrix> qrMatrix(const QString &text, QrLevel level = QrLevel::M);
std::optional<QrMatrix> qrMatrix(const QByteArray &bytes, QrLevel level);
// The same code with the given mask (0–7) applied instead of the chosen one.
std::optional<QrMatrix> qrMatrixWithMask(const QByteArray &bytes, QrLevel level, int mask);

// The standard's penalty: runs of five or more, 2×2 blocks, finder-like patterns, and the
// dark balance 10 × |ceil(dark percentage / 5) − 10|.
int qrMaskPenalty(const QrMatrix &matrix);

} // namespace kordal
