// The receipt field in a shown window over a signed-in state and the fake tenant API: the
// picked file's checks, the upload and the answers it reads, Remove, and the thumbnails.
#include "features/expenses/expense_receipt_upload_field.h"
#include "features/expenses/model/expenses_form.h"

#include "state/state_test_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_messages.h"
#include "ui/ui_network_image.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace kordal {
namespace {

// Builds a QString from a UTF-8 literal. Expected texts such as "Uploading…" contain non-ASCII
// characters.
QString receiptText(const char *text) { return QString::fromUtf8(text); }

// Returns the bytes of an 8 by 8 single-colour PNG made in memory. They decode as a picture, both
// for uploads and for the stored files the thumbnails fetch.
QByteArray receiptPng(QColor colour = Qt::darkGreen) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Replaces the file picker with one that records each request's filter and returns the chosen
// path. Every pick in these tests therefore uses the file that choose() wrote last.
class ReceiptFieldTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(640, 320);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
    previousPicker = setFilePickerForTests([this](const FilePickRequest &request) {
      filter = request.filter;
      return chosen;
    });
  }
  // Restores the original picker before destroying the window. The field is a child of the window,
  // so it is deleted with it.
  void TearDown() override {
    setFilePickerForTests(previousPicker);
    window.reset();
    StateTest::TearDown();
  }

  // Deletes any earlier field, which is a no-op when there is none, and clears the recorded
  // changes. It then builds a field with the given starting value, whose callback appends each new
  // value to changes. The ends counter is not reset, because pick compares against its own
  // snapshot.
  ReceiptUploadField *openField(std::optional<QString> value = std::nullopt) {
    delete field;
    changes.clear();
    field = new ReceiptUploadField(
        *state, std::move(value),
        [this](const std::optional<QString> &path) { changes.push_back(path); },
        receiptText("Receipt"), window.get());
    QObject::connect(field, &ReceiptUploadField::pickEnded, field, [this] { ++ends; });
    field->resize(window->size());
    window->show();
    field->show();
    return field;
  }
  // Writes the bytes to a named file in the temporary directory and makes it the next pick's
  // result. This helper returns a value, so it uses EXPECT, since gtest's ASSERT works only in
  // functions returning void.
  QString choose(const QString &name, const QByteArray &bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    chosen = path;
    return path;
  }
  // Runs the pick and waits until it ended.
  void pick() {
    const int before = ends;
    QPushButton *start = button("receipt-attach");
    if (!start->isVisible()) start = button("receipt-change");
    start->click();
    ASSERT_TRUE(waitUntil([&] { return ends > before; }));
  }
  // Unlike the form test's lookup, this returns the named button even when it is hidden, so tests
  // can check its visibility.
  QPushButton *button(const char *key) const {
    return window->findChild<QPushButton *>(QString::fromLatin1(key));
  }
  // The newest message, shown or still waiting in the message area's queue.
  QString lastMessage() const {
    if (MessageArea *area = MessageArea::find(window.get()))
      if (!area->queuedTexts().isEmpty()) return area->queuedTexts().last();
    return messages.isEmpty() ? QString() : messages.last();
  }
  std::vector<fake::RecordedRequest> uploads() const {
    return server.requestsTo("POST", "/api/tenant/media");
  }
  // Indexes the multipart parts by name. A later part with the same name replaces an earlier one.
  std::map<std::string, fake::FormPart> partsOf(const fake::RecordedRequest &request) const {
    std::map<std::string, fake::FormPart> parts;
    for (const fake::FormPart &part : request.formParts) parts[part.name] = part;
    return parts;
  }

  QTemporaryDir files;
  std::unique_ptr<QWidget> window;
  ReceiptUploadField *field = nullptr;
  QStringList messages;
  std::vector<std::optional<QString>> changes;
  std::optional<QString> chosen;
  QString filter;
  FilePicker previousPicker;
  int ends = 0;
};

// The extension match ignores case. An unknown, empty or missing extension gives no content type.
TEST(ReceiptRules, ContentTypeOfTheExtension) {
  const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
      {receiptText("png"), receiptText("image/png")},
      {receiptText("JPG"), receiptText("image/jpeg")},
      {receiptText("Jpeg"), receiptText("image/jpeg")},
      {receiptText("gif"), receiptText("image/gif")},
      {receiptText("webp"), receiptText("image/webp")},
      {receiptText("avif"), receiptText("image/avif")},
      {receiptText("bmp"), receiptText("image/bmp")},
      {receiptText("HEIC"), receiptText("image/heic")},
      {receiptText("svg"), receiptText("image/svg+xml")},
      {receiptText("pdf"), receiptText("application/pdf")},
      {receiptText("txt"), std::nullopt},
      {receiptText(""), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto &[extension, type] : cases) {
    SCOPED_TRACE(extension.value_or(receiptText("<none>")).toStdString());
    EXPECT_EQ(receiptContentType(extension), type);
  }
  // A HEIC type counts as a picture by type, while SVG and PDF do not.
  EXPECT_TRUE(receiptTypeShowsPicture(receiptText("image/heic")));
  EXPECT_FALSE(receiptTypeShowsPicture(receiptText("image/svg+xml")));
  EXPECT_FALSE(receiptTypeShowsPicture(receiptText("application/pdf")));
}

// The query is ignored and case does not matter. "x.pdf?name=x.png" is not a picture,
// "receipts/png" has no extension, and SVG paths count as pictures here although the SVG type does
// not.
TEST(ReceiptRules, StoredPathIsAPicture) {
  const std::pair<std::optional<QString>, bool> cases[] = {
      {receiptText("receipts/x.png?v=2"), true},
      {receiptText("receipts/X.JPG"), true},
      {receiptText("a.jpeg"), true},
      {receiptText("a.gif"), true},
      {receiptText("a.webp"), true},
      {receiptText("a.avif"), true},
      {receiptText("a.bmp"), true},
      {receiptText("a.svg"), true},
      {receiptText("https://cdn.test/r/7.png"), true},
      {receiptText("receipts/scan.heic"), false},
      {receiptText("receipts/bill.pdf"), false},
      {receiptText("receipts/x.pdf?name=x.png"), false},
      {receiptText("receipts/png"), false},
      {receiptText(""), false},
      {std::nullopt, false},
  };
  for (const auto &[path, picture] : cases) {
    SCOPED_TRACE(path.value_or(receiptText("<none>")).toStdString());
    EXPECT_EQ(isImagePath(path), picture);
  }
}

// What each picked file sends and how it is shown: the content type, the picture or the tile.
TEST_F(ReceiptFieldTest, PickedFileIsSentWithItsTypeAndShown) {
  struct Case {
    const char *name;
    // A null type means the file is refused before any upload.
    const char *type; // null: refused
    bool picture;
  };
  const Case cases[] = {
      {"RECEIPT.JPG", "image/jpeg", true},     {"bill.png", "image/png", true},
      {"drawing.svg", "image/svg+xml", false}, {"invoice.PDF", "application/pdf", false},
      {"scan.heic", "image/heic", false}, // picture by type, but not decodable here
      {"notes.txt", nullptr, false},           {"receipt", nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    openField();
    const QByteArray name(c.name);
    // SVG files get real markup and HEIC files get bytes that do not decode. Every other file gets
    // a real PNG.
    const QByteArray bytes = name.endsWith("svg")
                                 ? QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
                             : name.endsWith("heic") ? QByteArray("ftypheic not decodable")
                                                     : receiptPng();
    choose(receiptText(c.name), bytes);
    pick();
    // A refused file shows a message, sends nothing, reports no change and leaves the attach area
    // shown.
    if (!c.type) {
      EXPECT_TRUE(uploads().empty());
      EXPECT_EQ(lastMessage(), receiptText("Please choose an image or PDF file"));
      EXPECT_TRUE(changes.empty());
      EXPECT_TRUE(button("receipt-attach")->isVisible());
      continue;
    }
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    auto parts = partsOf(sent[0]);
    EXPECT_EQ(parts["file"].fileName, c.name);
    EXPECT_EQ(parts["file"].contentType, c.type);
    EXPECT_EQ(QByteArray::fromStdString(parts["file"].content), bytes);
    // The upload names its target collection in a separate form part.
    EXPECT_EQ(parts["collection"].content, "expense-receipts");
    EXPECT_EQ(lastMessage(), receiptText("Receipt uploaded"));
    ASSERT_EQ(changes.size(), 1u);
    // The stored path is the one the fake server answers for this file name.
    EXPECT_EQ(changes[0], receiptText("/storage/media/1-") + receiptText(c.name));
    EXPECT_TRUE(button("receipt-change")->isVisible());
    EXPECT_EQ(field->thumbnail()->drawsPicture(), c.picture);
    EXPECT_EQ(field->thumbnail()->fileName(), receiptText(c.name));
    // Empties the fake's media list, so the next case's answer again begins with
    // "/storage/media/1-".
    server.withStore([](Json &store) { store["media"] = Json::array(); });
  }
  // The filter lists each extension in lower and upper case only, so a mixed-case name such as
  // "Jpeg" is accepted by type but not listed here.
  EXPECT_EQ(filter, receiptText("*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.gif *.GIF *.webp *.WEBP "
                                "*.avif *.AVIF *.bmp *.BMP *.svg *.SVG *.heic *.HEIC *.pdf *.PDF"));
}

TEST_F(ReceiptFieldTest, SizeLimitIsFiveMebibytesInclusive) {
  // 5,242,880 bytes is 5 × 1024 × 1024 and is accepted. One byte more is refused with the 5MB
  // message.
  for (const qint64 size : {qint64(5'242'880), qint64(5'242'881)}) {
    SCOPED_TRACE(size);
    server.clearRequests();
    openField();
    choose(receiptText("big.pdf"), QByteArray(size, 'x'));
    pick();
    if (size <= kReceiptMaxBytes) {
      ASSERT_EQ(uploads().size(), 1u);
      EXPECT_EQ(partsOf(uploads()[0])["file"].content.size(), std::size_t(size));
      EXPECT_EQ(lastMessage(), receiptText("Receipt uploaded"));
    } else {
      EXPECT_TRUE(uploads().empty());
      EXPECT_EQ(lastMessage(), receiptText("File must be 5MB or smaller"));
      EXPECT_TRUE(changes.empty());
    }
  }
}

// The stored path comes from "filePath", else "url"; without either the upload failed and the
// form keeps the path it had.
TEST_F(ReceiptFieldTest, AnswerDecidesTheStoredPath) {
  struct Case {
    const char *what;
    // A null answer leaves the fake's own reply in place. urlOnly makes that reply carry only a
    // url.
    Json answer; // null: the fake's own answer
    bool urlOnly;
    std::optional<QString> path;
    const char *message;
  };
  // An empty filePath falls through to url. An answer with neither field fails, showing its
  // message, or "{}" when it has none.
  const Case cases[] = {
      {"file path and url", Json{{"filePath", "media/r1.png"}, {"url", "/storage/x.png"}}, false,
       receiptText("media/r1.png"), "Receipt uploaded"},
      {"url only", Json(), true, receiptText("/storage/media/1-new.png"), "Receipt uploaded"},
      {"empty file path, url", Json{{"filePath", ""}, {"url", "https://cdn.test/r.png"}}, false,
       receiptText("https://cdn.test/r.png"), "Receipt uploaded"},
      {"message", Json{{"message", "Storage is full"}}, false, std::nullopt,
       "Something went wrong · Exception: Storage is full"},
      {"empty", Json::object(), false, std::nullopt, "Something went wrong · Exception: {}"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the media list and any earlier custom answer, then installs this case's answer.
    server.withStore([&c](Json &store) {
      store["media"] = Json::array();
      store.erase("mediaAnswer");
      if (!c.answer.is_null()) store["mediaAnswer"] = c.answer;
      store["mediaAnswersUrlOnly"] = c.urlOnly;
    });
    // The field starts from a stored PDF path, so a failed upload must show that receipt again.
    openField(receiptText("receipts/old.pdf"));
    choose(receiptText("new.png"), receiptPng());
    pick();
    EXPECT_EQ(lastMessage(), receiptText(c.message));
    if (c.path) {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0], c.path);
      EXPECT_EQ(field->value(), c.path);
      EXPECT_TRUE(field->thumbnail()->drawsPicture());
    } else {
      EXPECT_TRUE(changes.empty());
      EXPECT_EQ(field->value(), receiptText("receipts/old.pdf"));
      // The earlier receipt is shown again.
      EXPECT_FALSE(field->thumbnail()->drawsPicture());
      EXPECT_EQ(field->thumbnail()->fileName(), receiptText("old.pdf"));
    }
    // Whatever the outcome, the field is no longer uploading and a new pick can start.
    EXPECT_FALSE(field->uploading());
    EXPECT_TRUE(button("receipt-change")->isEnabled());
  }
}

// The first case makes the fake answer uploads with status 500. The second goes offline, and
// nothing switches it back online.
TEST_F(ReceiptFieldTest, RefusedOrOfflineUploadKeepsThePreviousPath) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "refused");
    if (offline)
      goOffline();
    else
      server.withStore([](Json &store) { store["mediaFailStatus"] = 500; });
    openField(receiptText("receipts/x.png"));
    choose(receiptText("replacement.png"), receiptPng());
    pick();
    EXPECT_TRUE(lastMessage().startsWith(receiptText("Something went wrong · ")));
    EXPECT_GT(lastMessage().size(), receiptText("Something went wrong · ").size());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(field->value(), receiptText("receipts/x.png"));
    // The tile shows the last segment of the kept path.
    EXPECT_EQ(field->thumbnail()->fileName(), receiptText("x.png"));
  }
}

// While the fake holds the upload, the attach area stays visible but disabled, and its title reads
// "Uploading…". After the release, a PDF shows as a tile without a picture.
TEST_F(ReceiptFieldTest, PdfUploadShowsUploadingInTheAttachArea) {
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  openField();
  choose(receiptText("bill.pdf"), QByteArray("%PDF-1.4"));
  button("receipt-attach")->click();
  ASSERT_TRUE(waitUntil([&] { return field->uploading(); }));
  ASSERT_TRUE(button("receipt-attach")->isVisible());
  EXPECT_FALSE(button("receipt-attach")->isEnabled());
  auto *title = window->findChild<ElidedLabel *>(receiptText("receipt-attach-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), receiptText("Uploading…"));
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([&] { return !field->uploading(); }));
  EXPECT_FALSE(button("receipt-attach")->isVisible());
  EXPECT_FALSE(field->thumbnail()->drawsPicture());
  EXPECT_EQ(field->thumbnail()->fileName(), receiptText("bill.pdf"));
}

// The attach area is as tall as its two lines need, in both languages: the title and the note
// keep their own heights with a gap between them, inside the button.
TEST_F(ReceiptFieldTest, AttachAreaGivesTitleAndNoteTheirRoom) {
  // Checks the English and Bengali layouts on a fresh field each time.
  for (const char *locale : {"en", "bn"}) {
    SCOPED_TRACE(locale);
    AppStateProbe(*state).setLocale(QString::fromLatin1(locale));
    openField();
    QPushButton *attach = button("receipt-attach");
    ASSERT_TRUE(waitFor("the attach area", [&] { return attach->isVisible(); }));
    auto *title = attach->findChild<QWidget *>(QStringLiteral("receipt-attach-title"));
    auto *note = attach->findChild<QWidget *>(QStringLiteral("receipt-attach-note"));
    ASSERT_TRUE(title && note);
    ASSERT_TRUE(waitFor("the laid-out texts", [&] { return title->height() > 0; }));
    EXPECT_GE(title->height(), title->sizeHint().height());
    EXPECT_GE(note->height(), note->sizeHint().height());
    // bottom() is the title's last row, so bottom() + 1 is the first row below it. Adding 2
    // requires a gap of at least two pixels.
    EXPECT_GE(note->y(), title->geometry().bottom() + 1 + 2);
    EXPECT_LE(note->geometry().bottom(), attach->height() - 1);
  }
}

// Remove hands the callback an empty value and shows the attach area again. It sends no DELETE, so
// the stored file on the server is not touched.
TEST_F(ReceiptFieldTest, RemoveHandsNoneAndShowsTheAttachArea) {
  openField(receiptText("receipts/x.png?v=2"));
  EXPECT_TRUE(field->thumbnail()->drawsPicture());
  EXPECT_EQ(field->thumbnail()->fileName(), receiptText("x.png?v=2"));
  button("receipt-remove")->click();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::nullopt);
  EXPECT_TRUE(button("receipt-attach")->isVisible());
  EXPECT_FALSE(button("receipt-change")->isVisible());
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/media").empty());
}

// Stored pictures are fetched without any of our headers: from the API's storage, from another
// server, and after a redirect to it.
TEST_F(ReceiptFieldTest, ThumbnailsCarryNoSignInHeaders) {
  // A second fake server plays another origin. The main server's stored files can redirect to it.
  fake::FakeApi other;
  ASSERT_TRUE(other.start());
  const QByteArray pngBytes = receiptPng();
  const Json png = Json::binary(std::vector<std::uint8_t>(pngBytes.begin(), pngBytes.end()));
  server.withStore([&](Json &store) {
    store["storageFiles"]["receipts/t1.png"] = png;
    store["storageRedirectOrigin"] = other.origin().toStdString();
  });
  other.withStore([&](Json &store) {
    store["storageFiles"]["receipts/t2.png"] = png;
    store["storageFiles"]["receipts/t3.png"] = png;
  });
  // Sets a branch, so a branch header would exist if the image fetch copied the sign-in headers.
  AppStateProbe(*state).setBranch(receiptText("1"));
  struct Case {
    QString stored;
    fake::FakeApi *answering;
    std::string path;
  };
  // The three cases cover a file on the API's own storage, a full URL on the other server, and a
  // path the main server answers with a redirect to the other server.
  const Case cases[] = {
      {receiptText("receipts/t1.png"), &server, "/storage/receipts/t1.png"},
      {other.origin() + receiptText("/storage/receipts/t2.png"), &other,
       "/storage/receipts/t2.png"},
      {receiptText("moved/receipts/t3.png"), &other, "/storage/receipts/t3.png"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    openField(c.stored);
    // Painting the thumbnail starts its network load.
    field->thumbnail()->repaint();
    const QString url = *field->thumbnail()->url();
    // Waits until the shared image cache has an entry for this URL and decode size that is no
    // longer loading. The entry must then be ready.
    ASSERT_TRUE(waitUntil([&] {
      const auto known = NetworkImageCache::shared().peek(url, field->thumbnail()->decodeSize());
      return known && known->status != NetworkImageCache::Status::loading;
    }));
    EXPECT_EQ(NetworkImageCache::shared().peek(url, field->thumbnail()->decodeSize())->status,
              NetworkImageCache::Status::ready);
    EXPECT_TRUE(field->thumbnail()->drawsPicture());
    const auto fetched = c.answering->requestsTo("GET", c.path);
    ASSERT_EQ(fetched.size(), 1u);
    for (const char *header : {"authorization", "x-tenant-id", "x-branch-id"})
      EXPECT_FALSE(fetched[0].hasHeader(header)) << header;
  }
  // The redirected request that first reached the main server must also have gone without
  // authorization.
  for (const auto &request : server.requestsTo("GET", "/storage/moved/receipts/t3.png"))
    EXPECT_FALSE(request.hasHeader("authorization"));
}

TEST_F(ReceiptFieldTest, DataAndOtherAddressesOfStoredPictures) {
  const QString data =
      receiptText("data:image/png;base64,") + QString::fromLatin1(receiptPng().toBase64());
  // A data URL holding a real PNG draws a picture. A blob URL, an SVG path and a data URL that the
  // test expects not to decode do not.
  const std::pair<QString, bool> cases[] = {
      {data, true},
      {receiptText("blob:https://app.test/4f2a.png"), false},
      {receiptText("receipts/logo.svg"), false},
      {receiptText("data:image/png;base64,bm90IGEgcGljdHVyZQ=="), false},
  };
  for (const auto &[stored, picture] : cases) {
    SCOPED_TRACE(stored.left(40).toStdString());
    openField(stored);
    EXPECT_EQ(field->thumbnail()->drawsPicture(), picture);
  }
}

} // namespace
} // namespace kordal
