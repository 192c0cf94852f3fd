/*
 * Checks how imported file bytes become text and which characters the importer rejects as control
 * characters. Decoding goes by the leading byte order mark and otherwise treats the bytes as
 * UTF-8, with malformed bytes becoming replacement characters. Each test walks a table of cases.
 */
#include "core/import_text.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Empty input and a mark with nothing after it both decode to an empty string, so the mark itself
// never reaches the text.
TEST(ImportText, DecodesByTheByteOrderMark) {
  const struct {
    const char *name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"UTF-8 without a mark", QByteArray("দাম,৳"), QString::fromUtf8("দাম,৳")},
      {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBFname"), QStringLiteral("name")},
      // "নাম" is U+09A8 U+09BE U+09AE.
      {"UTF-16 LE", QByteArray("\xFF\xFE\xA8\x09\xBE\x09\xAE\x09,\x00", 10),
       QString::fromUtf8("নাম,")},
      {"UTF-16 BE", QByteArray("\xFE\xFF\x09\xA8\x09\xBE\x09\xAE\x00,", 10),
       QString::fromUtf8("নাম,")},
      {"malformed UTF-8", QByteArray("Caf\xE9"), QStringLiteral("Caf") + QChar(0xFFFD)},
      {"nothing", QByteArray(), QString()},
      {"a mark alone", QByteArray("\xFF\xFE"), QString()},
  };
  for (const auto &c : cases) {
    // Names the failing row, since all the rows run through the same assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeImportText(c.bytes), c.text);
  }
}

// Line feed, carriage return and tab are text. NUL, escape, DEL, the C1 code 0x85 and form feed
// are not.
TEST(ImportText, ControlCharactersOtherThanLineBreaksAndTabsAreNotText) {
  const struct {
    QString text;
    bool control;
  } cases[] = {
      {QStringLiteral("Rahim Uddin"), false},
      {QStringLiteral("line\none\r\ntab\there"), false},
      {QString::fromUtf8("দাম ৳১২০"), false},
      {QString(QChar(0)) + QStringLiteral("0171"), true},
      {QStringLiteral("01\x1b"
                      "71"),
       true},
      {QStringLiteral("a") + QChar(0x7F), true},
      {QStringLiteral("a") + QChar(0x85), true},
      {QStringLiteral("\f"), true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(hasControlCharacter(c.text), c.control) << c.text.toStdString();
}

} // namespace
} // namespace kordal
