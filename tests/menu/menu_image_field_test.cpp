// The image field in a shown window over a signed-in state and the fake tenant API: the picked
// file's checks, the upload and its outcomes, "Remove", the held upload and settled().
#include "features/menu/menu_image_field.h"

#include "state/state_test_fixture.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_messages.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace kordal {
namespace {

QString fieldText(const char *text) { return QString::fromUtf8(text); }

// A PNG of one pixel.
QByteArray pixelPng() {
  return QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5Er"
      "kJggg==");
}

// Awaits a task in the background; wait() runs the event loop until it ended.
struct SettledWait {
  // Stays empty until drive has stored the awaited value; done() tests exactly this.
  std::optional<MenuImageValue> result;
  // Keeps the driving coroutine object alongside the result it writes into.
  QCoro::Task<> runner;

  explicit SettledWait(QCoro::Task<MenuImageValue> task)
      : runner(drive(std::move(task), &result)) {}
  bool done() const { return result.has_value(); }
  bool wait() {
    return waitUntil([this] { return done(); });
  }
  const MenuImageValue &value() const { return *result; }

  // Writes through out, so the SettledWait must still exist when the awaited task ends; the tests
  // keep it on the stack until wait() returns.
  static QCoro::Task<> drive(QCoro::Task<MenuImageValue> task, std::optional<MenuImageValue> *out) {
    MenuImageValue value = co_await std::move(task);
    out->emplace(std::move(value));
  }
};

// Signs in as admin, gives each case a fresh window, and swaps in a file picker that counts calls,
// records the filter and returns chosen. Fields are created as children of that window and their
// changed signals are recorded into changes.
class MenuImageFieldTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    freshWindow();
    // The picker returns whatever chosen holds when the button is pressed, so tests set it before
    // clicking. An empty chosen acts as a cancelled pick, which the cancel test relies on.
    previousPicker = setFilePickerForTests([this](const FilePickRequest &request) {
      ++picks;
      filter = request.filter;
      return chosen;
    });
  }
  void TearDown() override {
    // The previous picker is put back before the window goes, so no later test calls this lambda,
    // which captures this fixture.
    setFilePickerForTests(previousPicker);
    window.reset();
    StateTest::TearDown();
  }

  // A new window with an empty message area, so one case's bars never wait behind another's.
  void freshWindow() {
    // reset destroys the old window and, with it, any field made as its child.
    window = std::make_unique<QWidget>();
    window->resize(480, 240);
    messages.clear();
    changes.clear();
    // The message area belongs to the new window, so the recorded texts only ever come from the
    // current window's bars.
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }

  MenuImageField *openField(MenuImageValue value = {}) {
    // The collection text given here is what the upload test expects in the request's collection
    // part.
    auto *field = new MenuImageField(*state, fieldText("category-images"), std::move(value),
                                     std::nullopt, window.get());
    field->resize(window->size());
    window->show();
    field->show();
    QObject::connect(field, &MenuImageField::changed, field,
                     [this](const MenuImageValue &v) { changes.push_back(v); });
    return field;
  }

  // Writes a file of the name into the temporary folder and makes it the picker's choice.
  QString choose(const QString &name, const QByteArray &bytes) {
    // The file lives in the fixture's temporary folder, which goes away with the fixture.
    const QString path = files.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    chosen = path;
    return path;
  }

  QPushButton *pickButton() const {
    return window->findChild<QPushButton *>(fieldText("menu-image-pick"));
  }
  QPushButton *removeButton() const {
    return window->findChild<QPushButton *>(fieldText("menu-image-remove"));
  }

  // Presses the pick button and waits for the flow to end (an upload ended, or a bar shown).
  void pickAndWait(MenuImageField *field) {
    // The count is taken first, so the wait ends on a new bar rather than one shown earlier.
    const int before = int(messages.size());
    pickButton()->click();
    // Covers both outcomes: a refused file shows a bar without uploading, and an upload ends and
    // then shows its bar.
    ASSERT_TRUE(waitUntil([&] { return !field->uploading() && messages.size() > before; }));
  }

  std::size_t uploads() const { return requestCount("POST", "/api/tenant/media"); }

  QTemporaryDir files;
  std::unique_ptr<QWidget> window;
  QStringList messages;
  std::vector<MenuImageValue> changes;
  std::optional<QString> chosen;
  QString filter;
  int picks = 0;
  FilePicker previousPicker;
};

// Extensions are compared without case. jpg, jpeg, png, gif, webp and bmp upload, and svg, pdf, no
// extension, an empty one or a wrong final one are refused. An accepted pick reports two changes:
// first the bytes without an id, then the uploaded id with the bytes kept. A refused one reports
// nothing and leaves the value empty.
TEST_F(MenuImageFieldTest, ExtensionDecidesWhetherTheFileIsUploaded) {
  struct Case {
    const char *name;
    bool accepted;
  };
  const Case cases[] = {
      {"photo.JPG", true}, {"photo.jpeg", true}, {"logo.Png", true},       {"anim.gif", true},
      {"pic.webp", true},  {"scan.BMP", true},   {"vector.svg", false},    {"menu.pdf", false},
      {"photo", false},    {"photo.", false},    {"photo.png.txt", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // A fresh window per case means messages.last() is always this case's bar.
    freshWindow();
    MenuImageField *field = openField();
    choose(fieldText(c.name), pixelPng());
    pickAndWait(field);
    if (c.accepted) {
      ASSERT_EQ(uploads(), 1u);
      EXPECT_EQ(messages.last(), fieldText("Image uploaded"));
      ASSERT_EQ(changes.size(), 2u);
      EXPECT_EQ(changes[0].bytes, pixelPng());
      EXPECT_FALSE(changes[0].imageId);
      EXPECT_TRUE(field->value().imageId.value_or(0) > 0);
      EXPECT_EQ(field->value().bytes, pixelPng());
    } else {
      EXPECT_EQ(uploads(), 0u);
      EXPECT_EQ(messages.last(), fieldText("Please choose an image file"));
      EXPECT_TRUE(changes.empty());
      EXPECT_EQ(field->value(), MenuImageValue());
    }
  }
  // filter holds what the last pick asked for: each accepted extension in lower and upper case.
  EXPECT_EQ(filter, fieldText("*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.webp *.WEBP *.gif *.GIF "
                              "*.bmp *.BMP"));
}

// The upload is multipart: the file part keeps the picked name and gets image/jpeg for ".JPG", and
// a collection part carries the field's collection. The answer's id 1 and name give
// "/storage/media/1-Shingara.JPG", after which the button reads "Change image" and Remove shows.
TEST_F(MenuImageFieldTest, UploadSendsTheFileUnderItsNameWithTheCollection) {
  MenuImageField *field = openField();
  choose(fieldText("Shingara.JPG"), pixelPng());
  pickAndWait(field);
  const auto sent = server.requestsTo("POST", "/api/tenant/media");
  ASSERT_EQ(sent.size(), 1u);
  std::map<std::string, fake::FormPart> parts;
  for (const fake::FormPart &part : sent[0].formParts) parts[part.name] = part;
  ASSERT_TRUE(parts.count("file") && parts.count("collection"));
  EXPECT_EQ(parts["file"].fileName, "Shingara.JPG");
  EXPECT_EQ(parts["file"].contentType, "image/jpeg");
  EXPECT_EQ(QByteArray::fromStdString(parts["file"].content), pixelPng());
  EXPECT_EQ(parts["collection"].content, "category-images");
  EXPECT_EQ(field->value().imageId, 1);
  EXPECT_EQ(field->value().url, fieldText("/storage/media/1-Shingara.JPG"));
  EXPECT_EQ(pickButton()->text(), fieldText("Change image"));
  EXPECT_TRUE(removeButton()->isVisible());
}

// 5,242,880 bytes is 5 × 1024 × 1024, and a file of exactly that size uploads, while one byte more
// is refused before any request.
TEST_F(MenuImageFieldTest, SizeLimitIsFiveMebibytesInclusive) {
  struct Case {
    qint64 size;
    bool accepted;
  };
  for (const Case c : {Case{5'242'880, true}, Case{5'242'881, false}}) {
    SCOPED_TRACE(c.size);
    server.clearRequests();
    freshWindow();
    MenuImageField *field = openField();
    QByteArray bytes = pixelPng();
    // The PNG is padded with zero bytes so the file's total size is exactly c.size.
    bytes.append(QByteArray(c.size - bytes.size(), '\0'));
    choose(fieldText("big.png"), bytes);
    pickAndWait(field);
    if (c.accepted) {
      ASSERT_EQ(uploads(), 1u);
      EXPECT_EQ(server.requestsTo("POST", "/api/tenant/media")[0].formParts.size(), 2u);
      EXPECT_EQ(field->value().bytes->size(), c.size);
      EXPECT_EQ(messages.last(), fieldText("Image uploaded"));
    } else {
      EXPECT_EQ(uploads(), 0u);
      EXPECT_EQ(messages.last(), fieldText("Image must be 5MB or smaller"));
      EXPECT_EQ(field->value(), MenuImageValue());
    }
  }
}

// In this store mode the answer has only a file path: the id becomes 0 and the url is that
// relative path, while the picked bytes are kept.
TEST_F(MenuImageFieldTest, AnswerWithOnlyAFilePathGivesThatUrlAndIdZero) {
  server.withStore([](Json &store) { store["mediaAnswersFilePath"] = true; });
  MenuImageField *field = openField();
  choose(fieldText("dal.png"), pixelPng());
  pickAndWait(field);
  EXPECT_EQ(field->value().imageId, 0);
  EXPECT_EQ(field->value().url, fieldText("media/1-dal.png"));
  EXPECT_EQ(field->value().bytes, pixelPng());
}

// Whether the server fails or the app is offline, the value returns to what it held before the
// pick, without bytes. Two changes are reported: the old id and url with the new bytes, then the
// restored value. The bar names a reason after its prefix. Button text and Remove follow whether a
// url existed before.
TEST_F(MenuImageFieldTest, FailedUploadRestoresThePreviousImageAndDropsTheBytes) {
  struct Case {
    const char *what;
    bool offline;
    std::optional<qint64> id;
    std::optional<QString> url;
  };
  const Case cases[] = {
      {"500, no image before", false, std::nullopt, std::nullopt},
      {"500, an image before", false, 7, fieldText("/storage/old.png")},
      {"offline, an image before", true, 7, fieldText("/storage/old.png")},
      {"offline, no image before", true, std::nullopt, std::nullopt},
  };
  // Every upload is answered with 500; the offline cases fail before reaching it.
  server.withStore([](Json &store) { store["mediaFailStatus"] = 500; });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing goes back online, so the cases are ordered with both online ones first.
    if (c.offline) goOffline();
    freshWindow();
    MenuImageField *field = openField(MenuImageValue{c.id, c.url, std::nullopt});
    choose(fieldText("new.png"), pixelPng());
    pickAndWait(field);
    const MenuImageValue restored{c.id, c.url, std::nullopt};
    EXPECT_EQ(field->value(), restored);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (MenuImageValue{c.id, c.url, pixelPng()}));
    EXPECT_EQ(changes[1], restored);
    EXPECT_TRUE(messages.last().startsWith(fieldText("Something went wrong · ")))
        << messages.last().toStdString();
    EXPECT_GT(messages.last().size(), fieldText("Something went wrong · ").size());
    const bool had = c.url.has_value();
    EXPECT_EQ(pickButton()->text(), fieldText(had ? "Change image" : "Select image"));
    EXPECT_EQ(removeButton()->isVisible(), had);
  }
}

TEST_F(MenuImageFieldTest, RemoveHandsTheEmptyValue) {
  MenuImageField *field =
      openField(MenuImageValue{4, fieldText("/storage/media/4-x.png"), std::nullopt});
  EXPECT_EQ(pickButton()->text(), fieldText("Change image"));
  ASSERT_TRUE(removeButton()->isVisible());
  removeButton()->click();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], MenuImageValue());
  EXPECT_EQ(field->value(), MenuImageValue());
  EXPECT_EQ(pickButton()->text(), fieldText("Select image"));
  EXPECT_FALSE(removeButton()->isVisible());
  EXPECT_EQ(uploads(), 0u);
}

// While an upload is held, both buttons are disabled, the pick button says "Uploading…", and the
// value shows the old id and url with the new bytes.
TEST_F(MenuImageFieldTest, HeldUploadDisablesBothButtonsAndSettledWaitsForIt) {
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  MenuImageField *field = openField(MenuImageValue{3, fieldText("/storage/old.png"), std::nullopt});
  choose(fieldText("new.png"), pixelPng());
  pickButton()->click();
  ASSERT_TRUE(waitUntil([&] { return uploads() == 1; }));
  EXPECT_TRUE(field->uploading());
  EXPECT_FALSE(pickButton()->isEnabled());
  EXPECT_FALSE(removeButton()->isEnabled());
  EXPECT_EQ(pickButton()->text(), fieldText("Uploading…"));
  EXPECT_EQ(field->value(), (MenuImageValue{3, fieldText("/storage/old.png"), pixelPng()}));
  // A second press while it runs opens no picker.
  const int picked = picks;
  // The signal is emitted directly because click() on a disabled button does nothing. This checks
  // that the field itself opens no picker while uploading.
  Q_EMIT pickButton()->clicked();
  removeButton()->click();
  EXPECT_EQ(picks, picked);
  EXPECT_EQ(field->value().bytes, pixelPng());

  // settled() taken during the upload stays open while the upload is held, and ends with the
  // uploaded id and url once the hold is lifted.
  SettledWait waiting(field->settled());
  settleEvents(5);
  EXPECT_FALSE(waiting.done());
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waiting.wait());
  EXPECT_EQ(waiting.value().imageId, 1);
  EXPECT_EQ(waiting.value().url, fieldText("/storage/media/1-new.png"));
  EXPECT_FALSE(field->uploading());
  EXPECT_TRUE(pickButton()->isEnabled());
  EXPECT_EQ(pickButton()->text(), fieldText("Change image"));
}

// The field is deleted mid-upload. A settled() wait taken before the deletion still receives the
// uploaded value, but no bar is shown afterwards.
TEST_F(MenuImageFieldTest, UploadEndingAfterTheFieldClosedReachesOnlyAWaitingSave) {
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  MenuImageField *field = openField();
  choose(fieldText("late.png"), pixelPng());
  pickButton()->click();
  ASSERT_TRUE(waitUntil([&] { return uploads() == 1; }));
  SettledWait waiting(field->settled());
  // Cleared just before the deletion, so any bar raised by the late answer would show up in the
  // empty list.
  messages.clear();
  delete field;
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waiting.wait());
  EXPECT_EQ(waiting.value().imageId, 1);
  EXPECT_EQ(waiting.value().url, fieldText("/storage/media/1-late.png"));
  settleEvents(5);
  EXPECT_TRUE(messages.isEmpty());
}

// With no upload running, settled() ends straight away with the current value, bytes absent.
TEST_F(MenuImageFieldTest, SettledAnswersAtOnceWhenIdle) {
  MenuImageField *field = openField(MenuImageValue{9, fieldText("/storage/a.png"), std::nullopt});
  SettledWait waiting(field->settled());
  ASSERT_TRUE(waiting.wait());
  EXPECT_EQ(waiting.value(), (MenuImageValue{9, fieldText("/storage/a.png"), std::nullopt}));
}

// A cancelled pick and a folder named like a PNG each call the picker, two calls in all. Neither
// shows a bar, reports a change or uploads. The folder passes the extension check but cannot be
// read as a file.
TEST_F(MenuImageFieldTest, CancelledOrUnreadablePickChangesNothingAndSaysNothing) {
  MenuImageField *field = openField();
  chosen = std::nullopt;
  pickButton()->click();
  settleEvents(10);
  ASSERT_TRUE(QDir(files.path()).mkdir(fieldText("folder.png")));
  chosen = files.filePath(fieldText("folder.png"));
  pickButton()->click();
  settleEvents(10);
  EXPECT_EQ(picks, 2);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(field->value(), MenuImageValue());
}

// fromRow takes imageId as a number or numeric text. An empty image text gives no url, and a row
// without both keys gives the empty value. hasImage is true for bytes alone and false for an id
// without url or bytes.
TEST(MenuImageValueTest, FromRowReadsImageIdAndImageText) {
  struct Case {
    Json row;
    MenuImageValue expected;
  };
  const Case cases[] = {
      {Json{{"imageId", 12}, {"image", "/storage/a.png"}},
       MenuImageValue{12, fieldText("/storage/a.png"), std::nullopt}},
      {Json{{"imageId", "5"}, {"image", ""}}, MenuImageValue{5, std::nullopt, std::nullopt}},
      {Json{{"name", "Tea"}}, MenuImageValue()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.dump());
    EXPECT_EQ(MenuImageValue::fromRow(c.row), c.expected);
  }
  EXPECT_FALSE(MenuImageValue().hasImage());
  EXPECT_TRUE((MenuImageValue{std::nullopt, std::nullopt, QByteArray("x")}).hasImage());
  EXPECT_FALSE((MenuImageValue{4, std::nullopt, std::nullopt}).hasImage());
}

} // namespace
} // namespace kordal
