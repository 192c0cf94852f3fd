/*
 * Turns the bytes of an imported file into text by their byte-order mark, and checks a cell for
 * control characters.
 */
#include "core/import_text.h"

#include <QStringDecoder>

namespace kordal {

QString decodeImportText(const QByteArray &bytes) {
  const auto starts = [&bytes](std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : mark)
      if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    return true;
  };
  QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
  qsizetype skip = 0;
  if (starts({0xEF, 0xBB, 0xBF})) {
    skip = 3;
  } else if (starts({0xFF, 0xFE})) {
    encoding = QStringDecoder::Utf16LE;
    skip = 2;
  } else if (starts({0xFE, 0xFF})) {
    encoding = QStringDecoder::Utf16BE;
    skip = 2;
  }
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  // sliced drops the mark's bytes so they never become a character; with no mark nothing is
  // skipped and UTF-8 is used.
  return decoder.decode(QByteArrayView(bytes).sliced(skip));
}

bool hasControlCharacter(QStringView text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r') continue;
    // Codes below 0x20 and from 0x7F to 0x9F count; tab, line feed and carriage return were let
    // through above.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
  }
  return false;
}

} // namespace kordal
