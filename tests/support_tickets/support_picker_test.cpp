/*
 * Drives the attachment picker the way its owners do. The change callback stores the list, counts
 * the change and hands the list back through setAttachments. Files are written to a temporary
 * folder and chosen through a hook that replaces the file dialog. Their uploads to the fake server
 * are read back by path to check the five-image cap, the 8 MiB bound, part names and content
 * types.
 */
#include "support_fixture.h"

#include "features/support/support_attachment_picker.h"
#include "ui/ui_file_picker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kordal {
namespace {

// The name is the path, and the remove button is named after that path.
SupportAttachment held(const char *path) {
  SupportAttachment a;
  a.path = QString::fromLatin1(path);
  a.name = a.path;
  a.url = QStringLiteral("http://127.0.0.1:1/storage/") + a.path;
  a.size = 10;
  return a;
}

// A picker in the window that owns its list the way the thread and the form do.
class SupportPickerTest : public SupportTest {
protected:
  void SetUp() override {
    SupportTest::SetUp();
    // Stops when the base fixture failed fatally, since state and window may then be unusable.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(folder.isValid());
    auto *column = new QVBoxLayout(window.get());
    picker = new AttachmentPicker(*state, {}, [this](const QList<SupportAttachment> &next) {
      list = next;
      ++changes;
      picker->setAttachments(next);
    });
    column->addWidget(picker);
    column->addStretch(1);
  }
  void TearDown() override {
    // Clears the dialog hook so a later test does not get this test's chosen paths.
    setFilesPickerForTests({});
    SupportTest::TearDown();
  }
  QString file(const QString &name, qsizetype size) {
    const QString path = folder.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes exactly size bytes so upload sizes can be compared exactly.
    f.write(QByteArray(size, 'x'));
    return path;
  }
  void choose(const QStringList &paths) {
    setFilesPickerForTests([paths](const FilePickRequest &) { return paths; });
  }
  // Sets the list without going through the callback, so changes is left untouched.
  void hold(const QList<SupportAttachment> &attachments) {
    list = attachments;
    picker->setAttachments(attachments);
    settleEvents(3);
  }
  void attach() {
    click("support-attach-image");
    // Waits until no upload is running and the button is enabled only while fewer than five images
    // are held.
    ASSERT_TRUE(waitUntil([&] {
      return picker->uploadsRunning() == 0 &&
             picker->attachButton()->isEnabled() == (list.size() < 5);
    }));
    settleEvents(3);
  }
  std::vector<fake::RecordedRequest> uploads() const {
    return server.requestsTo("POST", "/api/tenant/support/attachments");
  }

  QTemporaryDir folder;
  AttachmentPicker *picker = nullptr;
  QList<SupportAttachment> list;
  int changes = 0;
};

// With three images held, only the first two of the four chosen files are uploaded and appended in
// order. The limit message appears once, not once per dropped file.
TEST_F(SupportPickerTest, TakesOnlyTheRoomLeftAndSaysSoOnce) {
  hold({held("support/a.png"), held("support/b.png"), held("support/c.png")});
  choose({file("1.png", 10), file("2.jpg", 20), file("3.png", 30), file("4.png", 40)});
  server.clearRequests();
  attach();
  EXPECT_EQ(uploads().size(), 2u);
  ASSERT_EQ(list.size(), 5);
  EXPECT_EQ(list[3].name, QStringLiteral("1.png"));
  EXPECT_EQ(list[4].name, QStringLiteral("2.jpg"));
  EXPECT_EQ(list[4].size, 20);
  EXPECT_EQ(messages.count(QStringLiteral("You can attach up to 5 images.")), 1);
  EXPECT_EQ(picker->attachButton()->text(), QStringLiteral("Image limit reached"));
  EXPECT_FALSE(picker->attachButton()->isEnabled());
}

// 8388608 bytes is exactly 8 MiB and is sent. One byte more is never uploaded (only two requests
// go out), yet the file after it still goes. The upper-case JPG extension still maps to
// image/jpeg.
TEST_F(SupportPickerTest, EightMebibytesGoOneByteMoreIsRefusedAndTheRestGoOn) {
  choose({file("exact.JPG", 8388608), file("big.png", 8388609), file("small.webp", 5)});
  server.clearRequests();
  attach();
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[0].formParts.size(), 1u);
  EXPECT_EQ(sent[0].formParts[0].name, "file");
  EXPECT_EQ(sent[0].formParts[0].fileName, "exact.JPG");
  EXPECT_EQ(sent[0].formParts[0].contentType, "image/jpeg");
  EXPECT_EQ(sent[0].formParts[0].content.size(), 8388608u);
  EXPECT_EQ(sent[1].formParts[0].fileName, "small.webp");
  EXPECT_EQ(sent[1].formParts[0].contentType, "image/webp");
  EXPECT_TRUE(sawMessage(
      QStringLiteral("That image could not be uploaded. · Exception: image exceeds 8MB")));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].size, 8388608);
}

// The quote and newline in the file name reach the part's file name as %22 and %0A.
TEST_F(SupportPickerTest, NamesAreEncodedAndUnknownTypesGoAsOctetStream) {
  choose({file(QStringLiteral("shot \"1\"\nx.png"), 3), file(QStringLiteral("noext"), 3)});
  server.clearRequests();
  attach();
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].formParts[0].fileName, "shot %221%22%0Ax.png");
  EXPECT_EQ(sent[0].formParts[0].contentType, "image/png");
  EXPECT_EQ(sent[1].formParts[0].contentType, "application/octet-stream");
}

TEST_F(SupportPickerTest, RemoveDropsEveryCopyOfThePathAndAFullListRefusesMore) {
  // Both copies of support/a.png go with one click.
  hold({held("support/a.png"), held("support/b.png"), held("support/a.png")});
  QToolButton *remove = find<QToolButton>("support-attachment-remove-support/a.png");
  ASSERT_NE(remove, nullptr);
  QTest::mouseClick(remove, Qt::LeftButton);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].path, QStringLiteral("support/b.png"));

  hold({held("support/1"), held("support/2"), held("support/3"), held("support/4"),
        held("support/5")});
  EXPECT_EQ(picker->attachButton()->text(), QStringLiteral("Image limit reached"));
  EXPECT_FALSE(picker->attachButton()->isEnabled());
  // Bengali label of the same state.
  await(state->toggleLocale());
  picker->setAttachments(list);
  EXPECT_EQ(picker->attachButton()->text(), QString::fromUtf8("ছবির সীমা শেষ"));
}

} // namespace
} // namespace kordal
