/*
 * Builds QR code module matrices with libqrencode, with the mask chosen here. encode asks the
 * library for a symbol, finds the mask the library applied by matching the format modules, and
 * undoes it to keep the unmasked data. withMask applies any one of the eight masks and rewrites
 * both format copies. qrMatrix tries all eight and keeps the lowest qrMaskPenalty score, while
 * qrMatrixWithMask forces one mask.
 */
#include "features/printing/printing_qr.h"

#include <qrencode.h>

#include <cstdlib>
#include <memory>

namespace kordal {

namespace {

// x is the column and y the row; a true result flips a data module under that mask.
bool maskBit(int mask, int row, int column) {
  const int x = column;
  const int y = row;
  switch (mask) {
  case 0: return (x + y) % 2 == 0;
  case 1: return y % 2 == 0;
  case 2: return x % 3 == 0;
  case 3: return (x + y) % 3 == 0;
  case 4: return (x / 3 + y / 2) % 2 == 0;
  case 5: return x * y % 2 + x * y % 3 == 0;
  case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
  default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

// The two-bit level field of the format word, where M is 0 and L is 1, unlike the enum order.
int levelBits(QrLevel level) {
  switch (level) {
  case QrLevel::L: return 1;
  case QrLevel::M: return 0;
  case QrLevel::Q: return 3;
  default: return 2;
  }
}

// The 15-bit format word of a level and mask.
int formatWord(QrLevel level, int mask) {
  // Five bits of level and mask are followed by the ten-bit remainder of a bit-by-bit polynomial
  // division, and the whole is XORed with a fixed pattern.
  const int data = levelBits(level) << 3 | mask;
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  return (data << 10 | rem) ^ 0x5412;
}

// Calls f(row, column, bit index) for both copies of the format word.
template <typename F> void forFormatModules(int size, F f) {
  // The first copy runs down column 8 and then along row 8 next to the top-left corner, stepping
  // over row 6 and column 6. The second copy is split between row 8 at the right edge and column 8
  // at the bottom.
  for (int i = 0; i <= 5; ++i) f(i, 8, i);
  f(7, 8, 6);
  f(8, 8, 7);
  f(8, 7, 8);
  for (int i = 9; i < 15; ++i) f(8, 14 - i, i);
  for (int i = 0; i < 8; ++i) f(8, size - 1 - i, i);
  for (int i = 8; i < 15; ++i) f(size - 15 + i, 8, i);
}

struct Encoded {
  QrMatrix unmasked;                 // data modules with no mask
  std::vector<unsigned char> isData; // 1 where a module carries data
  QrLevel level = QrLevel::M;
};

std::optional<Encoded> encode(const QByteArray &bytes, QrLevel level) {
  // A version of 0 lets libqrencode pick the smallest version that fits.
  const auto qrLevel = static_cast<QRecLevel>(static_cast<int>(level));
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(int(bytes.size()),
                        reinterpret_cast<const unsigned char *>(bytes.constData()), 0, qrLevel),
      &QRcode_free);
  if (!code) return std::nullopt;
  const int size = code->width;
  Encoded out;
  out.level = level;
  out.unmasked.size = size;
  out.unmasked.modules.resize(std::size_t(size) * size);
  out.isData.resize(out.unmasked.modules.size());
  for (std::size_t i = 0; i < out.unmasked.modules.size(); ++i) {
    out.unmasked.modules[i] = code->data[i] & 1;
    // Bit 0 of each library byte is the dark flag; a module without the 0x80 bit counts as data,
    // and only such modules are ever masked.
    out.isData[i] = (code->data[i] & 0x80) == 0;
  }
  // The mask libqrencode applied, read back from the first format copy.
  int applied = -1;
  for (int mask = 0; mask < 8 && applied < 0; ++mask) {
    const int word = formatWord(level, mask);
    bool same = true;
    forFormatModules(size, [&](int row, int column, int bit) {
      if (bit > 14 || row >= size || column >= size) return;
      if (row > 8 && column == 8) return; // second copy: checked by the first
      if (column > 8 && row == 8) return;
      if (out.unmasked.dark(row, column) != bool((word >> bit) & 1)) same = false;
    });
    if (same) applied = mask;
  }
  // When no mask matches the format modules, the result is nullopt; otherwise the found mask is
  // applied again, which undoes it because masking is an XOR.
  if (applied < 0) return std::nullopt;
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      const std::size_t i = std::size_t(row) * size + column;
      if (out.isData[i] && maskBit(applied, row, column)) out.unmasked.modules[i] ^= 1;
    }
  return out;
}

QrMatrix withMask(const Encoded &encoded, int mask) {
  QrMatrix m = encoded.unmasked;
  m.mask = mask;
  const int size = m.size;
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      const std::size_t i = std::size_t(row) * size + column;
      if (encoded.isData[i] && maskBit(mask, row, column)) m.modules[i] ^= 1;
    }
  const int word = formatWord(encoded.level, mask);
  // The format word is written last, so both copies match the chosen mask whatever the masking
  // loop did.
  forFormatModules(size, [&](int row, int column, int bit) {
    m.modules[std::size_t(row) * size + column] = (word >> bit) & 1;
  });
  return m;
}

} // namespace

int qrMaskPenalty(const QrMatrix &m) {
  const int n = m.size;
  int penalty = 0;
  auto at = [&](bool horizontal, int line, int i) {
    return horizontal ? m.dark(line, i) : m.dark(i, line);
  };
  for (bool horizontal : {true, false}) {
    for (int line = 0; line < n; ++line) {
      // Runs of five or more.
      int run = 1;
      // The loop runs to i == n so that a run at the end of the line is counted as well; a run of
      // 7 equal modules adds 3 + 2 = 5.
      for (int i = 1; i <= n; ++i) {
        if (i < n && at(horizontal, line, i) == at(horizontal, line, i - 1)) {
          ++run;
        } else {
          if (run >= 5) penalty += 3 + (run - 5);
          run = 1;
        }
      }
      // 1:1:3:1:1 with four light modules on one side (outside the matrix counts as light).
      for (int i = 0; i + 7 <= n; ++i) {
        static const bool finder[7] = {true, false, true, true, true, false, true};
        bool match = true;
        for (int k = 0; k < 7 && match; ++k) match = at(horizontal, line, i + k) == finder[k];
        if (!match) continue;
        auto light = [&](int from, int to) {
          for (int k = std::max(from, 0); k < std::min(to, n); ++k)
            if (at(horizontal, line, k)) return false;
          return true;
        };
        // Each dark-light-dark-dark-dark-light-dark match adds 40 when the four modules before it
        // or after it, clipped at the edge, are all light.
        if (light(i - 4, i) || light(i + 7, i + 11)) penalty += 40;
      }
    }
  }
  for (int row = 0; row + 1 < n; ++row)
    for (int column = 0; column + 1 < n; ++column) {
      const bool c = m.dark(row, column);
      if (c == m.dark(row, column + 1) && c == m.dark(row + 1, column) &&
          c == m.dark(row + 1, column + 1))
        penalty += 3;
    }
  qint64 dark = 0;
  for (unsigned char module : m.modules) dark += module;
  const qint64 total = qint64(n) * n;
  if (total > 0) {
    // For a 21 by 21 matrix, 200 dark modules of 441 give fifths 10 and no penalty, while 300 give
    // 14 and add 40.
    const qint64 fifths = (dark * 20 + total - 1) / total; // ceil(dark percentage / 5)
    penalty += 10 * int(std::llabs(fifths - 10));
  }
  return penalty;
}

std::optional<QrMatrix> qrMatrixWithMask(const QByteArray &bytes, QrLevel level, int mask) {
  const std::optional<Encoded> encoded = encode(bytes, level);
  if (!encoded || mask < 0 || mask > 7) return std::nullopt;
  return withMask(*encoded, mask);
}

std::optional<QrMatrix> qrMatrix(const QByteArray &bytes, QrLevel level) {
  const std::optional<Encoded> encoded = encode(bytes, level);
  if (!encoded) return std::nullopt;
  std::optional<QrMatrix> best;
  int bestPenalty = 0;
  for (int mask = 0; mask < 8; ++mask) {
    QrMatrix candidate = withMask(*encoded, mask);
    const int penalty = qrMaskPenalty(candidate);
    // Only a strictly lower penalty replaces the best, so on a tie the lowest mask number wins.
    if (!best || penalty < bestPenalty) {
      best = std::move(candidate);
      bestPenalty = penalty;
    }
  }
  return best;
}

std::optional<QrMatrix> qrMatrix(const QString &text, QrLevel level) {
  return qrMatrix(text.toUtf8(), level);
}

} // namespace kordal
