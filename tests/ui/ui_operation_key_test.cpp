// The kit's writes against the fake tenant API when the server applied a write and its answer
// was lost or replaced by a 5xx: a second press of Save (a form sheet, a screen action, a row's
// delete) carries the key of the first, so the change is applied once; a changed form is a new
// change with a new key.
#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_screen_action.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace kordal {
namespace {

// The fixture installs both the POST route on this path and a DELETE route below it.
const char *const kPath = "/api/tenant/kit-notes";

// Adds one note per applied request and answers it.
fake::FakeApi::Handler notesRoute() {
  // Creates the array if the store lacks it, gives the note id = count + 1 (1 for an empty store)
  // and answers 201 with the note under "data".
  return [](const fake::RecordedRequest &request, Json &store) {
    if (!store["kitNotes"].is_array()) store["kitNotes"] = Json::array();
    Json note = request.json();
    note["id"] = store["kitNotes"].size() + 1;
    store["kitNotes"].push_back(note);
    return fake::Reply::json(Json{{"data", note}}, 201);
  };
}

// Returns false if the field is gone or the send throws; false keeps the sheet open for another
// press, and true lets it close.
QCoro::Task<bool> sendNote(AppState *state, QPointer<QLineEdit> field, OperationKey key) {
  if (!field) co_return false;
  Json body{{"text", field->text().toStdString()}};
  try {
    co_await state->sendMutation(QString::fromLatin1(kPath), body, QStringLiteral("POST"), key);
  } catch (...) {
    co_return false;
  }
  co_return true;
}

// Unlike sendNote, this lets a failure propagate, so the ScreenAction running it sees the error.
QCoro::Task<> sendNoteNow(AppState *state, QString text, OperationKey key) {
  Json body = Json::object();
  body["text"] = text.toStdString();
  const QString path = QString::fromLatin1(kPath);
  co_await state->sendMutation(path, body, QStringLiteral("POST"), key);
}

class KitKeyTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // Stops when the base set-up already failed fatally, so no routes are installed on a broken
    // server.
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    server.route("POST", kPath, notesRoute());
    // DELETE compares each note's id as a string with the path's {id}, removes the match and
    // answers 404 "Not found." when none matches.
    server.route("DELETE", "/api/tenant/kit-notes/{id}",
                 [](const fake::RecordedRequest &request, Json &store) {
                   Json &notes = store["kitNotes"];
                   for (auto it = notes.begin(); it != notes.end(); ++it)
                     if (std::to_string(jsonInt((*it)["id"])) == request.param("id")) {
                       notes.erase(it);
                       return fake::Reply::json(Json{{"deleted", true}});
                     }
                   return fake::Reply::error(404, "Not found.");
                 });
    window = std::make_unique<QWidget>();
    window->resize(1000, 800);
    new QVBoxLayout(window.get());
    window->show();
  }
  void TearDown() override {
    // Dismissing every sheet lets the pending shown task complete, and the wait keeps it from
    // outliving the window and state.
    for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
    if (shown) waitUntil([this] { return shown->isReady(); });
    shown.reset();
    window.reset();
    StateTest::TearDown();
  }

  // Opens a sheet with one text field whose save sends the note under the sheet's key.
  void openSheet(const QString &text) {
    auto *body = new QWidget;
    auto *field = new QLineEdit(text, body);
    field->setObjectName(QStringLiteral("note-text"));
    new QVBoxLayout(body);
    body->layout()->addWidget(field);
    AppState *s = state.get();
    // The QPointer lets a submit that runs after the field is destroyed return false instead of
    // reading a dead widget.
    QPointer<QLineEdit> held(field);
    FormSheet::Params params;
    params.appState = s;
    params.title = QStringLiteral("Note");
    params.body = body;
    params.onSubmit = [s, held](OperationKey key) { return sendNote(s, held, key); };
    // shown holds the sheet's task, which resolves when the sheet closes.
    shown.emplace(showFormSheet(window.get(), new FormSheet(std::move(params))));
    ASSERT_TRUE(waitUntil([this] { return saveButton() != nullptr; }));
  }
  QPushButton *saveButton() const {
    // Only a visible Save counts, since a closing sheet may still hold a hidden one.
    for (auto *b : window->findChildren<QPushButton *>(QStringLiteral("form-sheet-save")))
      if (b->isVisibleTo(window.get())) return b;
    return nullptr;
  }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  // Presses Save and waits until the save ended (the sheet is idle again or closed).
  void pressSave() {
    // The count taken before the click tells a new request from earlier ones.
    const std::size_t before = server.requestsTo("POST", kPath).size();
    QPushButton *save = saveButton();
    ASSERT_NE(save, nullptr);
    save->click();
    ASSERT_TRUE(waitUntil([&] {
      // The save has ended once a new POST has arrived and the sheet is either closed or no longer
      // busy.
      return server.requestsTo("POST", kPath).size() > before &&
             (shown->isReady() || (sheet() && !sheet()->busy()));
    }));
  }
  std::size_t notes() const {
    const Json store = server.storeCopy();
    // Returns 0 when no note was ever stored.
    return store.contains("kitNotes") ? store["kitNotes"].size() : 0u;
  }
  std::set<std::string> keysSent(const std::string &method, const std::string &path) const {
    // A set keeps distinct keys only, so a size of 1 means every request carried the same key.
    std::set<std::string> keys;
    for (const auto &r : server.requestsTo(method, path))
      keys.insert(r.header("x-idempotency-key"));
    return keys;
  }

  std::unique_ptr<QWidget> window;
  std::optional<QCoro::Task<bool>> shown;
};

TEST_F(KitKeyTest, SaveAgainAfterAnAppliedFailureIsAppliedOnce) {
  for (const fake::AppliedFault &c : fake::appliedFaults()) {
    SCOPED_TRACE(c.name);
    // Each fault starts from an empty note list and no recorded requests.
    server.withStore([](Json &store) { store["kitNotes"] = Json::array(); });
    server.clearRequests();
    server.addFault("POST", kPath, c.fault);
    openSheet(QStringLiteral("Bazar run"));
    pressSave();
    // The fault applies the note but loses or replaces the answer, so the save fails while the
    // server has already stored the note.
    ASSERT_FALSE(shown->isReady()) << "the failed save keeps the sheet open";
    EXPECT_EQ(notes(), 1u) << "the server applied the first press";
    server.clearFaults();
    // The second press sends the first press's key again; the server recognises it, and the count
    // stays 1.
    pressSave();
    ASSERT_TRUE(waitUntil([this] { return shown->isReady(); }));
    EXPECT_TRUE(await(std::move(*shown)));
    shown.reset();
    EXPECT_EQ(notes(), 1u);
    // At least two requests arrived, yet they carried only one key.
    EXPECT_GE(server.requestsTo("POST", kPath).size(), 2u);
    const auto keys = keysSent("POST", kPath);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_FALSE(keys.begin()->empty());
  }
}

TEST_F(KitKeyTest, AChangedFormIsANewChangeAndANewSheetANewOperation) {
  // The server applies the first POST and then answers 500.
  server.addFault("POST", kPath, fake::Fault::answerAfterApply(500, {}, {}, 1));
  openSheet(QStringLiteral("Bazar run"));
  pressSave();
  const std::string firstKey = server.requestsTo("POST", kPath).back().header("x-idempotency-key");
  auto *field = window->findChild<QLineEdit *>(QStringLiteral("note-text"));
  ASSERT_NE(field, nullptr);
  // Changing the field's text makes a new change, so the next save gets a new key and stores a
  // second note.
  field->setText(QStringLiteral("Bazar run, two bags"));
  pressSave();
  ASSERT_TRUE(waitUntil([this] { return shown->isReady(); }));
  shown.reset();
  const std::string changedKey =
      server.requestsTo("POST", kPath).back().header("x-idempotency-key");
  EXPECT_NE(changedKey, firstKey);
  EXPECT_EQ(notes(), 2u);

  // The same text in a sheet opened afterwards is a new note.
  openSheet(QStringLiteral("Bazar run, two bags"));
  pressSave();
  ASSERT_TRUE(waitUntil([this] { return shown->isReady(); }));
  shown.reset();
  EXPECT_NE(server.requestsTo("POST", kPath).back().header("x-idempotency-key"), changedKey);
  EXPECT_EQ(notes(), 3u);
}

TEST_F(KitKeyTest, AScreenActionKeepsItsKeyUntilItSucceeds) {
  ScreenAction action;
  const auto press = [&] {
    // The key is read from the action on each press, so it shows which key that press uses.
    std::function<QCoro::Task<>()> work = [s = state.get(), key = action.key()] {
      return sendNoteNow(s, QStringLiteral("Close till"), key);
    };
    return await(action.run(window.get(), std::move(work), ScreenActionSteps{}));
  };
  // The first POST is applied but answered 502, so the first press fails.
  server.addFault("POST", kPath, fake::Fault::answerAfterApply(502, {}, {}, 1));
  EXPECT_EQ(press(), ScreenActionOutcome::failed);
  // The retry reuses the key: the server does not store a second note, and the action reports
  // done.
  EXPECT_EQ(press(), ScreenActionOutcome::done);
  EXPECT_EQ(notes(), 1u);
  EXPECT_EQ(keysSent("POST", kPath).size(), 1u);
  // After the success the same action is a new operation.
  EXPECT_EQ(press(), ScreenActionOutcome::done);
  EXPECT_EQ(notes(), 2u);
  EXPECT_EQ(keysSent("POST", kPath).size(), 2u);
}

TEST_F(KitKeyTest, ARowDeletePressedAgainAfterALostAnswerAnswersAsTheFirst) {
  server.withStore([](Json &store) {
    store["kitNotes"] =
        Json::array({Json{{"id", 1}, {"text", "a"}}, Json{{"id", 2}, {"text", "b"}}});
  });
  const QString path = QStringLiteral("/api/tenant/kit-notes/1");
  // The server deletes note 1 and then drops the answer.
  server.addFault("DELETE", "/api/tenant/kit-notes/{id}", fake::Fault::dropAfterApply());
  const Messenger messenger = messengerOf(window.get());
  // The first call reports failure although the note is already gone.
  EXPECT_FALSE(await(deleteRowNow(*state, window.get(), path, QStringLiteral("a"), messenger, {})));
  EXPECT_EQ(notes(), 1u);
  server.clearFaults();
  // Not "Not found.": the second press is the same delete and gets the first answer.
  EXPECT_TRUE(await(deleteRowNow(*state, window.get(), path, QStringLiteral("a"), messenger, {})));
  EXPECT_EQ(notes(), 1u);
  EXPECT_EQ(keysSent("DELETE", path.toStdString()).size(), 1u);
}

} // namespace
} // namespace kordal
