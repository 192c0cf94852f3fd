/*
 * Tests for Preferences, a typed key-value store kept in an INI file. Most tests write values
 * through one instance inside a scoped block, then open a second instance on the same file, so
 * every read comes from what was saved. The tests check that values keep their type across
 * reopening, and that a read through the wrong getter, a missing key, or a hand-written entry
 * without a type mark gives an empty result. They also check that keys containing "/" stay flat,
 * that writes and removes that cannot be saved throw PreferencesError, and that a file which
 * cannot be read makes the constructor throw. The PreferencesTest fixture gives each test its own
 * temporary folder and raw file helpers.
 */
#include "data/preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using kordal::Preferences;
using kordal::PreferencesError;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
  // An ASSERT in SetUp stops the test when the temporary folder could not be created.
  void SetUp() override { ASSERT_TRUE(_dir.isValid()); }
  QString file() const { return _dir.filePath(QStringLiteral("preferences.ini")); }
  QByteArray fileText() const {
    QFile f(file());
    // An unreadable or absent file reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Writes raw INI text straight to the file, bypassing Preferences, to test entries it did not
  // write itself.
  void writeFile(const QByteArray &text) const {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir _dir;
};

} // namespace

TEST_F(PreferencesTest, ValuesComeBackWithTheirTypeAfterReopening) {
  // Strings chosen to look like INI syntax or type marks, or to need escaping: an empty string,
  // commas, non-ASCII text, a newline, a leading "@", "s:", the word "true" and surrounding
  // spaces.
  const QStringList texts = {QString(),
                             QStringLiteral("bn"),
                             QStringLiteral("চা, কফি"),
                             QStringLiteral("two\nlines"),
                             QStringLiteral("@at"),
                             QStringLiteral("s:marked"),
                             QStringLiteral("true"),
                             QStringLiteral(" padded ")};
  const qint64 integers[] = {0, -1, 42, std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
  // EXPECT_EQ compares the doubles exactly, so 1.15, 0.1 + 0.2 and -2.5e-300 must round-trip bit
  // for bit, and infinity must survive too.
  const double numbers[] = {0.0,  1.15,      -2.5e-300,
                            1e21, 0.1 + 0.2, std::numeric_limits<double>::infinity()};
  {
    Preferences prefs(file());
    for (int i = 0; i < texts.size(); ++i) prefs.setString(QStringLiteral("s%1").arg(i), texts[i]);
    for (int i = 0; i < 5; ++i) prefs.setInteger(QStringLiteral("i%1").arg(i), integers[i]);
    for (int i = 0; i < 6; ++i) prefs.setNumber(QStringLiteral("d%1").arg(i), numbers[i]);
    prefs.setBoolean(QStringLiteral("yes"), true);
    prefs.setBoolean(QStringLiteral("no"), false);
    prefs.setNumber(QStringLiteral("nan"), std::nan(""));
  }
  Preferences prefs(file());
  for (int i = 0; i < texts.size(); ++i)
    EXPECT_EQ(prefs.string(QStringLiteral("s%1").arg(i)), texts[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(prefs.integer(QStringLiteral("i%1").arg(i)), integers[i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(prefs.number(QStringLiteral("d%1").arg(i)), numbers[i]);
  EXPECT_EQ(prefs.boolean(QStringLiteral("yes")), true);
  EXPECT_EQ(prefs.boolean(QStringLiteral("no")), false);
  // NaN never compares equal to itself, so it is checked with isnan instead of EXPECT_EQ.
  ASSERT_TRUE(prefs.number(QStringLiteral("nan")).has_value());
  EXPECT_TRUE(std::isnan(*prefs.number(QStringLiteral("nan"))));
}

// Each key is stored with one type. Any other getter returns an empty optional, even when the text
// looks convertible ("42", "true"). Integer 3 is not a number and 1.0 is not an integer. contains
// still reports the key.
TEST_F(PreferencesTest, AValueOfAnotherTypeReadsAsNone) {
  Preferences prefs(file());
  prefs.setBoolean(QStringLiteral("flag"), true);
  prefs.setString(QStringLiteral("text"), QStringLiteral("42"));
  prefs.setString(QStringLiteral("word"), QStringLiteral("true"));
  prefs.setInteger(QStringLiteral("count"), 3);
  prefs.setNumber(QStringLiteral("scale"), 1.0);

  EXPECT_FALSE(prefs.string(QStringLiteral("flag")));
  EXPECT_FALSE(prefs.integer(QStringLiteral("flag")));
  EXPECT_FALSE(prefs.integer(QStringLiteral("text")));
  EXPECT_FALSE(prefs.number(QStringLiteral("text")));
  EXPECT_FALSE(prefs.boolean(QStringLiteral("word")));
  EXPECT_FALSE(prefs.number(QStringLiteral("count")));
  EXPECT_FALSE(prefs.boolean(QStringLiteral("count")));
  EXPECT_FALSE(prefs.integer(QStringLiteral("scale")));
  EXPECT_FALSE(prefs.string(QStringLiteral("missing")));
  EXPECT_FALSE(prefs.boolean(QString()));
  EXPECT_TRUE(prefs.contains(QStringLiteral("count")));
  EXPECT_FALSE(prefs.contains(QStringLiteral("missing")));
}

TEST_F(PreferencesTest, ListsOfTextsComeBackInOrderAndOtherShapesReadAsNone) {
  // The lists cover an empty list, numeric-looking entries, a comma, quotes, an empty entry,
  // non-ASCII text, and entries that look like a JSON array or the "l:" mark.
  const QList<QStringList> lists = {
      {},
      {QStringLiteral("4"), QStringLiteral("1")},
      {QStringLiteral("a, b"), QStringLiteral("\"quoted\""), QString(), QStringLiteral("চা")},
      {QStringLiteral("[\"x\"]"), QStringLiteral("l:")},
  };
  {
    Preferences prefs(file());
    for (int i = 0; i < lists.size(); ++i)
      prefs.setStringList(QStringLiteral("kordal/list_%1").arg(i), lists[i]);
    // A string whose text is a JSON array must still not read as a list.
    prefs.setString(QStringLiteral("text"), QStringLiteral("[\"4\"]"));
  }
  Preferences prefs(file());
  for (int i = 0; i < lists.size(); ++i)
    EXPECT_EQ(prefs.stringList(QStringLiteral("kordal/list_%1").arg(i)), lists[i]) << i;
  EXPECT_FALSE(prefs.stringList(QStringLiteral("text")));
  EXPECT_FALSE(prefs.string(QStringLiteral("kordal/list_1")));
  EXPECT_FALSE(prefs.stringList(QStringLiteral("missing")));
  // Hand-written "l:" entries holding numbers, a cut-off array or an object all read as none, so
  // only a well-formed array of texts counts as a list.
  writeFile("[General]\nnumbers=\"l:[1,2]\"\nbroken=l:[\nobject=\"l:{}\"\n");
  Preferences hand(file());
  EXPECT_FALSE(hand.stringList(QStringLiteral("numbers")));
  EXPECT_FALSE(hand.stringList(QStringLiteral("broken")));
  EXPECT_FALSE(hand.stringList(QStringLiteral("object")));
}

TEST_F(PreferencesTest, HandWrittenValuesWithoutATypeMarkReadAsNone) {
  // Entries without a mark read as none. "s:bn" carries the mark and reads as "bn". "i:12x" has a
  // mark but no valid integer, so it reads as none.
  writeFile("[General]\nkordal_dark_mode=true\nkordal_text_scale=1.15\nlist=a, b\n"
            "kordal_locale=s:bn\nbroken=i:12x\n");
  Preferences prefs(file());
  EXPECT_FALSE(prefs.boolean(QStringLiteral("kordal_dark_mode")));
  EXPECT_FALSE(prefs.number(QStringLiteral("kordal_text_scale")));
  EXPECT_FALSE(prefs.string(QStringLiteral("list")));
  EXPECT_FALSE(prefs.integer(QStringLiteral("broken")));
  EXPECT_EQ(prefs.string(QStringLiteral("kordal_locale")), QStringLiteral("bn"));
}

TEST_F(PreferencesTest, KeysEndingInOutsideIdsStayDistinctSingleKeys) {
  // Slashes, backslashes, percent escapes in both cases, letter case, brackets and "=" must each
  // give a separate key. Reading back each index proves that no two keys collide.
  const QStringList keys = {
      QStringLiteral("kordal_last_toast_id_a/b"),   QStringLiteral("kordal_last_toast_id_a"),
      QStringLiteral("kordal_last_toast_id_A"),     QStringLiteral("kordal_last_toast_id_a\\b"),
      QStringLiteral("kordal_last_toast_id_a%2Fb"), QStringLiteral("kordal_last_toast_id_/a//"),
      QStringLiteral("kordal_last_toast_id_a%2fb"), QStringLiteral("kordal_last_toast_id_[x]=y"),
  };
  {
    Preferences prefs(file());
    for (int i = 0; i < keys.size(); ++i) prefs.setInteger(keys[i], i);
  }
  Preferences prefs(file());
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_EQ(prefs.integer(keys[i]), i) << keys[i].toStdString();
  EXPECT_FALSE(prefs.contains(QStringLiteral("kordal_last_toast_id_b")));
  // No "/" turned into an INI group.
  EXPECT_FALSE(fileText().contains("\n["));
}

TEST_F(PreferencesTest, RemoveIsWrittenToTheFile) {
  {
    Preferences prefs(file());
    prefs.setString(QStringLiteral("kordal_branch_id"), QStringLiteral("7"));
    prefs.remove(QStringLiteral("kordal_branch_id"));
    EXPECT_FALSE(prefs.contains(QStringLiteral("kordal_branch_id")));
  }
  // A fresh instance shows that the removal reached the file, not just the first instance's
  // memory.
  EXPECT_FALSE(Preferences(file()).contains(QStringLiteral("kordal_branch_id")));
}

TEST_F(PreferencesTest, AWriteThatCannotBeStoredThrowsAndALaterOneSucceeds) {
  // A plain file where the folder should be: root cannot write there either.
  const QString blocker = _dir.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString path = blocker + QStringLiteral("/preferences.ini");
  Preferences prefs(path);
  // Both setters throw because the folder cannot be created while a file holds its path.
  EXPECT_THROW(prefs.setBoolean(QStringLiteral("kordal_dark_mode"), true), PreferencesError);
  EXPECT_THROW(prefs.setInteger(QStringLiteral("kordal_text_scale"), 1), PreferencesError);

  ASSERT_TRUE(QFile::remove(blocker));
  ASSERT_TRUE(QDir().mkpath(blocker));
  // After the path is freed, the same instance saves again, so a failed save leaves it usable.
  EXPECT_NO_THROW(prefs.setString(QStringLiteral("kordal_locale"), QStringLiteral("en")));
  EXPECT_EQ(Preferences(path).string(QStringLiteral("kordal_locale")), QStringLiteral("en"));
}

TEST_F(PreferencesTest, ARemoveThatCannotBeStoredThrows) {
  // The temporary instance is destroyed at the end of this statement, after writing the key.
  Preferences(file()).setString(QStringLiteral("kordal_branch_id"), QStringLiteral("7"));
  Preferences prefs(file());
  // A folder where the file was: the save cannot replace it.
  ASSERT_TRUE(QFile::remove(file()));
  ASSERT_TRUE(QDir().mkpath(file()));
  // With a folder in the file's place, both remove and an explicit sync must report the failed
  // save.
  EXPECT_THROW(prefs.remove(QStringLiteral("kordal_branch_id")), PreferencesError);
  EXPECT_THROW(prefs.sync(), PreferencesError);
}

TEST_F(PreferencesTest, AFileThatCannotBeReadFailsTheConstructor) {
  // The length 16 is passed explicitly so the embedded NUL bytes are kept. This binary content is
  // not readable INI text.
  writeFile(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  EXPECT_THROW(Preferences{file()}, PreferencesError);

  const QString folder = _dir.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // A folder given as the file path must also fail at construction.
  EXPECT_THROW(Preferences{folder}, PreferencesError);
}

TEST_F(PreferencesTest, AMissingFileIsEmptyAndItsFolderIsMadeOnTheFirstWrite) {
  const QString path = _dir.filePath(QStringLiteral("a/b/preferences.ini"));
  // The missing file and its folders "a/b" do not make the constructor fail. The first write
  // creates both, and filePath returns the path unchanged.
  Preferences prefs(path);
  EXPECT_FALSE(prefs.contains(QStringLiteral("kordal_onboarded_v1")));
  prefs.setBoolean(QStringLiteral("kordal_onboarded_v1"), true);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(prefs.filePath(), path);
}

TEST(PreferencesDefault, LivesInTheApplicationSupportFolder) {
  EXPECT_EQ(Preferences::defaultFilePath(),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                .filePath(QStringLiteral("preferences.ini")));
}
