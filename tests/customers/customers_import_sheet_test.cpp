/*
 * Drives the customer import dialog in a shown window: each test opens it with showCustomerImport,
 * gives it pasted, typed or picked text, and checks its counts, preview, left-out lines, the POST
 * bodies the fake server records and the texts on the message bar. The task returned on opening
 * ends true when an import sent from the open dialog completes, and false when the dialog is
 * dismissed or cancelled, even if an import it sent succeeds later. The fixture's finish() reads
 * that value. The file tests swap in a picker that answers with a file written into a temporary
 * folder, so no native dialog opens.
 */
#include "customers_fixture.h"

#include "data/export_files.h"
#include "features/customers/customers_import_sheet.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_overlay.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace kordal {
namespace {

class CustomerImportTest : public CustomersTest {
protected:
  // Clearing the recorded requests first means imports() sees only the POSTs of this dialog. The
  // wait makes sure later calls to sheet() find the dialog.
  QCoro::Task<bool> openImport() {
    server.clearRequests();
    // The callback only counts late successes, so a test can see an import that finished after its
    // dialog was gone.
    QCoro::Task<bool> shown = showCustomerImport(window.get(), *state, [this] { ++lateSuccesses; });
    EXPECT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    return shown;
  }
  // findChild can still return a sheet that is hidden or closing. Only one visible to the window
  // counts, so tests can wait for the dialog to go away.
  CustomerImportSheet *sheet() const {
    CustomerImportSheet *found = window->findChild<CustomerImportSheet *>();
    return found && found->isVisibleTo(window.get()) ? found : nullptr;
  }
  // Text set in one edit does not count as a change: AnUnchangedDialogClosesAtOnce relies on this,
  // while keyClicks does count.
  void paste(const QString &text) { sheet()->textArea()->setPlainText(text); }
  QPushButton *runButton() const { return find<QPushButton>("customers-import-run"); }
  // One parsed body per POST to the import endpoint since openImport last cleared the requests.
  std::vector<Json> imports() const { return bodiesOf("POST", "/api/tenant/customers/import"); }

  int lateSuccesses = 0;
};

TEST_F(CustomerImportTest, CountsRowsWithAPhoneAndImportsThem) {
  auto shown = openImport();
  // Run stays disabled and the count stays empty until there is text to parse.
  EXPECT_FALSE(runButton()->isEnabled());
  EXPECT_EQ(sheet()->countText(), QString());
  paste(QStringLiteral("name,phone,email\nRahim,01711000000,r@x.test\nNo Phone,,n@x.test"));
  EXPECT_TRUE(waitUntil([&] { return sheet()->countText() == u"1 valid rows detected"; }));
  EXPECT_EQ(sheet()->leftOutText(), QStringLiteral("1 rows left out: line 3: no phone number"));
  click("customers-import-run");
  EXPECT_TRUE(finish(shown));
  const auto bodies = imports();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"customers":[{"name":"Rahim","phone":"01711000000","email":"r@x.test"}]})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 1 added · 0 updated · 0 skipped")));
}

// Whitespace alone keeps Run off and the count blank. A header and a row with an empty phone give
// a count of 0 but leave Run on, and pressing it refuses inside the dialog, sends nothing and
// keeps the dialog open.
TEST_F(CustomerImportTest, WhitespaceKeepsImportDisabledAndNoRowsSendsNothing) {
  auto shown = openImport();
  paste(QStringLiteral("  \n\t "));
  EXPECT_FALSE(runButton()->isEnabled());
  EXPECT_EQ(sheet()->countText(), QString());
  paste(QStringLiteral("name,phone\nRahim,"));
  EXPECT_TRUE(waitUntil([&] { return sheet()->countText() == u"0 valid rows detected"; }));
  click("customers-import-run");
  // Said in the dialog, not on the bar behind it.
  EXPECT_TRUE(waitUntil([&] {
    return sheet()->refusalText() == QStringLiteral("No rows with a phone number were found");
  }));
  EXPECT_FALSE(messages.contains(QStringLiteral("No rows with a phone number were found")));
  EXPECT_TRUE(imports().empty());
  EXPECT_NE(sheet(), nullptr);
  click("customers-import-cancel");
  // The text was pasted, not typed, so Cancel closes without asking and the task ends false.
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerImportTest, AReplyWithoutUpdatedReportsZeroAndAFailureKeepsTheText) {
  // This reply has no "updated" key, and the message reports it as 0 updated.
  server.addFault("POST", "/api/tenant/customers/import",
                  fake::Fault::answer(200, R"({"imported": 2, "skipped": 1})", 1));
  auto shown = openImport();
  // Neither line is a header, so both are rows, with the name first and the phone second.
  paste(QStringLiteral("A,0171\nB,0181"));
  click("customers-import-run");
  EXPECT_TRUE(finish(shown));
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 2 added · 0 updated · 1 skipped")));

  server.addFault("POST", "/api/tenant/customers/import",
                  fake::Fault::answer(500, R"({"message":"Import failed."})", 1));
  auto again = openImport();
  paste(QStringLiteral("A,0171"));
  click("customers-import-run");
  // A 500 reply puts its message after the generic prefix on the bar. The dialog stays open, turns
  // Run back on and keeps the text for another try.
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Import failed.")));
  ASSERT_TRUE(waitUntil([&] { return runButton() && runButton()->isEnabled(); }));
  EXPECT_EQ(sheet()->textArea()->toPlainText(), QStringLiteral("A,0171"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(again));
}

TEST_F(CustomerImportTest, TheResultOutlivesADismissedDialogAndCountsAsLateSuccess) {
  // The reply is held back so the test can see the in-flight state and dismiss the dialog before
  // it arrives.
  server.addFault("POST", "/api/tenant/customers/import", fake::Fault::delay(300, 1));
  auto shown = openImport();
  paste(QStringLiteral("Karim,01911000009"));
  click("customers-import-run");
  // While the POST is pending, Run reads "Saving..." and Cancel is disabled.
  EXPECT_EQ(runButton()->text(), QStringLiteral("Saving..."));
  EXPECT_FALSE(find<QPushButton>("customers-import-cancel")->isEnabled());
  sheet()->dismiss();
  // The task ends false at the dismissal, but the request still completes. Its message shows,
  // lateSuccesses becomes 1, and the sheet object is removed afterwards.
  EXPECT_FALSE(finish(shown));
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 1 added · 0 updated · 0 skipped")));
  EXPECT_TRUE(waitUntil([&] { return lateSuccesses == 1; }));
  EXPECT_TRUE(waitUntil([&] { return window->findChild<CustomerImportSheet *>() == nullptr; }));
}

// Writes the bytes into a file of the temporary folder and lets the next pick choose it.
class CustomerImportFileTest : public CustomerImportTest {
protected:
  // setFilePickerForTests hands back the picker it replaces, and TearDown restores it. The lambda
  // records the filter it was asked for and answers with whatever path is in picked at the moment
  // of the pick, so changing picked between clicks changes the file.
  void SetUp() override {
    CustomerImportTest::SetUp();
    previous = setFilePickerForTests([this](const FilePickRequest &request) {
      filter = request.filter;
      return std::optional<QString>(picked);
    });
  }
  void TearDown() override {
    setFilePickerForTests(previous);
    CustomerImportTest::TearDown();
  }
  void willPick(const char *name, const QByteArray &bytes) {
    // The file is written inside dir, a QTemporaryDir that goes away with the fixture.
    picked = dir.filePath(QString::fromLatin1(name));
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // Picks and waits until the file has been read and parsed.
  void pick() {
    // parseCount grows once per parse, so its rise shows the file was read and parsed, not just
    // chosen. The longer wait leaves room for large files.
    const int before = sheet()->parseCount();
    click("customers-import-pick");
    ASSERT_TRUE(waitUntil([&] { return sheet()->parseCount() > before; }, 20000));
  }

  QTemporaryDir dir;
  QString picked;
  QString filter;
  FilePicker previous;
};

TEST_F(CustomerImportFileTest, APickedFileShowsItsFirstRowsAndWhatWasLeftOut) {
  // Bad bytes become U+FFFD; NUL in a cell and a missing phone leave their rows out.
  QByteArray bytes = QByteArray("name,phone,email\nCaf\xE9 Guest,0171,\nNul") + '\0' +
                     QByteArray("Name,0181,\n,,x@y.test\n");
  for (int i = 0; i < 8; ++i)
    bytes += "Guest " + QByteArray::number(i) + ",0191000000" + QByteArray::number(i) + ",\n";
  willPick("customers.csv", bytes);
  auto shown = openImport();
  pick();
  // The picker is offered CSV and text files in either letter case.
  EXPECT_EQ(filter, QStringLiteral("*.csv *.CSV *.txt *.TXT"));
  EXPECT_EQ(sheet()->fileName(), QStringLiteral("customers.csv"));
  // The file is not put into the text box: its first rows are shown instead.
  EXPECT_TRUE(sheet()->textArea()->toPlainText().isEmpty());
  // A picked file replaces the text box with a preview, formatted "name · phone".
  EXPECT_FALSE(sheet()->textArea()->isVisible());
  EXPECT_EQ(sheet()->previewTexts(),
            (QStringList{
                QStringLiteral("Caf") + QChar(0xFFFD) + QStringLiteral(" Guest · 0171"),
                QStringLiteral("Guest 0 · 01910000000"), QStringLiteral("Guest 1 · 01910000001"),
                QStringLiteral("Guest 2 · 01910000002"), QStringLiteral("Guest 3 · 01910000003")}));
  EXPECT_EQ(sheet()->countText(), QStringLiteral("9 valid rows detected"));
  EXPECT_EQ(sheet()->leftOutText(),
            QStringLiteral("2 rows left out: line 3: holds characters that are not text (such as "
                           "NUL); line 4: no phone number"));
  click("customers-import-run");
  EXPECT_TRUE(finish(shown));
  const auto bodies = imports();
  ASSERT_EQ(bodies.size(), 1u);
  const Json &sent = bodies[0]["customers"];
  ASSERT_EQ(sent.size(), 9u);
  for (const Json &row : sent) EXPECT_EQ(dumpJson(row).find("\\u0000"), std::string::npos);
}

// In either byte order the mark identifies UTF-16. Its first line, which holds a tab, is still
// taken as a header, so only Rahim becomes a row.
TEST_F(CustomerImportFileTest, AUtf16FileImportsItsRowsNotItsHeader) {
  for (const bool littleEnd : {true, false}) {
    SCOPED_TRACE(littleEnd ? "LE" : "BE");
    QByteArray bytes = littleEnd ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (char c : QByteArray("Name\tignored,Phone\r\nRahim,0171\r\n")) {
      if (c == '\0') break;
      // Each ASCII byte becomes a two-byte unit, with the zero byte after it for little end and
      // before it for big end.
      const char pair[2] = {littleEnd ? c : '\0', littleEnd ? '\0' : c};
      bytes.append(pair, 2);
    }
    willPick("unicode.txt", bytes);
    auto shown = openImport();
    pick();
    EXPECT_EQ(sheet()->previewTexts(), QStringList{QStringLiteral("Rahim · 0171")});
    EXPECT_EQ(sheet()->countText(), QStringLiteral("1 valid rows detected"));
    sheet()->dismiss();
    EXPECT_FALSE(finish(shown));
  }
}

TEST_F(CustomerImportFileTest, AFileOverTheLimitIsRefusedUnreadWithTheReason) {
  // The file is twice the size the refusal names. It is refused before reading, the reason shows
  // in the dialog rather than on the bar, no file name is set and the pasted text stays.
  willPick("big.csv", QByteArray(10 * 1024 * 1024, 'a'));
  auto shown = openImport();
  paste(QStringLiteral("Rahim,0171"));
  click("customers-import-pick");
  const QString tooLarge =
      QStringLiteral("This file is larger than 5 MB, so it was not read. "
                     "Split it into smaller files and import them one by one.");
  EXPECT_TRUE(waitUntil([&] { return sheet()->refusalText() == tooLarge; }));
  EXPECT_FALSE(messages.contains(tooLarge));
  EXPECT_FALSE(sheet()->reading());
  EXPECT_FALSE(sheet()->fileName());
  EXPECT_EQ(sheet()->textArea()->toPlainText(), QStringLiteral("Rahim,0171"));

  // A file that cannot be read shows why; the text stays.
  picked = dir.filePath(QStringLiteral("missing.csv"));
  click("customers-import-pick");
  EXPECT_TRUE(waitUntil([&] {
    return sheet()->refusalText().startsWith(QStringLiteral("Something went wrong · "));
  }));
  EXPECT_EQ(sheet()->textArea()->toPlainText(), QStringLiteral("Rahim,0171"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerImportFileTest, TheWindowKeepsAnsweringWhileALargeFileIsRead) {
  // Just under the limit: about 5 MB in 100 000 lines.
  QByteArray bytes("name,phone,email\n");
  for (int i = 0; bytes.size() < kImportFileMaxBytes - 64; ++i)
    bytes += "Guest " + QByteArray::number(i) + ",01" + QByteArray::number(700000000 + i) +
             ",guest" + QByteArray::number(i) + "@example.test\n";
  willPick("large.csv", bytes);
  auto shown = openImport();
  // Turns of the event loop that come while the file is being read and parsed.
  int turnsWhileReading = 0;
  QTimer turns;
  // A zero-interval timer fires on each pass of the event loop. Counting passes only while the
  // sheet reports reading shows the read does not hold the GUI thread throughout.
  turns.setInterval(0);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    if (sheet() && sheet()->reading()) ++turnsWhileReading;
  });
  turns.start();
  pick();
  turns.stop();
  EXPECT_GE(turnsWhileReading, 3);
  // The preview stops at five rows however many parse, and every generated line is valid.
  EXPECT_EQ(sheet()->previewTexts().size(), 5);
  EXPECT_TRUE(sheet()->leftOutText().isEmpty());
  EXPECT_GT(sheet()->parsed().rows.size(), 90000);
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerImportTest, TypedTextIsParsedOncePerPauseInTyping) {
  auto shown = openImport();
  // Two lines typed in one burst with no pause between them.
  QTest::keyClicks(sheet()->textArea(), QStringLiteral("Rahim,0171"));
  QTest::keyClick(sheet()->textArea(), Qt::Key_Return);
  QTest::keyClicks(sheet()->textArea(), QStringLiteral("Karim,0181"));
  EXPECT_TRUE(waitUntil([&] { return sheet()->countText() == u"2 valid rows detected"; }));
  // The whole burst produced a single parse, not one per keystroke.
  EXPECT_EQ(sheet()->parseCount(), 1);
  // A second pause, a second parse.
  QTest::keyClick(sheet()->textArea(), Qt::Key_Return);
  QTest::keyClicks(sheet()->textArea(), QStringLiteral("Ruma"));
  EXPECT_TRUE(waitUntil([&] { return sheet()->parseCount() == 2; }));
  EXPECT_EQ(sheet()->leftOutText(), QStringLiteral("1 rows left out: line 3: no phone number"));
  EXPECT_EQ(sheet()->countText(), QStringLiteral("2 valid rows detected"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

// The dialog keeps to a form sheet's rules: typed text or a picked file is a change that a tap
// outside does not discard and Escape or Cancel asks about; Back returns to the dialog as it was.
TEST_F(CustomerImportFileTest, AChangedDialogStaysOnATapOutsideAndAsksOnEscapeOrCancel) {
  // For both kinds of change: a tap outside keeps the dialog and shows a hint, Escape asks with
  // Back and Discard, Back returns to the same layer, Cancel asks again, and Discard ends the task
  // false with nothing sent.
  willPick("guests.csv", QByteArray("name,phone\nRahim,01711000000\n"));
  const char *changes[] = {"typed text", "a picked file"};
  for (const char *change : changes) {
    SCOPED_TRACE(change);
    auto shown = openImport();
    // The QPointer becomes null once the sheet object is deleted, which the last wait uses to tell
    // deletion from hiding.
    QPointer<CustomerImportSheet> alive(sheet());
    EXPECT_FALSE(sheet()->hasChanges());
    if (std::string(change) == "typed text")
      QTest::keyClicks(sheet()->textArea(), QStringLiteral("Karim,0181"));
    else
      pick();
    EXPECT_TRUE(sheet()->hasChanges());

    Overlay *layer = Overlay::topmostOf(window.get());
    ASSERT_NE(layer, nullptr);
    // A click at the overlay's corner stands for a tap outside the sheet.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(sawMessage(QStringLiteral(
        "Your changes are still here — use Import to send them, or Cancel to discard.")));
    EXPECT_NE(sheet(), nullptr);
    EXPECT_FALSE(shown.isReady());

    QTest::keyClick(layer, Qt::Key_Escape);
    QPushButton *back = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (back = find<QPushButton>("confirm-dialog-cancel")) != nullptr &&
             find<QPushButton>("customers-import-discard") != nullptr;
    }));
    EXPECT_EQ(back->text(), QStringLiteral("Back"));
    QTest::mouseClick(back, Qt::LeftButton);
    // After Back the import layer is topmost again, so the question closed and the dialog stayed.
    ASSERT_TRUE(waitUntil([&] { return Overlay::topmostOf(window.get()) == layer; }));
    EXPECT_FALSE(shown.isReady());
    EXPECT_TRUE(sheet()->hasChanges());

    click("customers-import-cancel");
    QPushButton *discard = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (discard = find<QPushButton>("customers-import-discard")); }));
    EXPECT_FALSE(shown.isReady());
    QTest::mouseClick(discard, Qt::LeftButton);
    EXPECT_FALSE(finish(shown));
    EXPECT_TRUE(imports().empty());
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  }
}

// Text the dialog was given at once (not typed) and no file: a tap outside, Escape or Cancel
// closes it without a question.
TEST_F(CustomerImportTest, AnUnchangedDialogClosesAtOnce) {
  // Text given in one paste is not a change, so each of the three ways closes the dialog at once
  // with no discard question.
  const char *ways[] = {"tap outside", "escape", "cancel"};
  for (const char *way : ways) {
    SCOPED_TRACE(way);
    auto shown = openImport();
    paste(QStringLiteral("Rahim,0171"));
    EXPECT_FALSE(sheet()->hasChanges());
    Overlay *layer = Overlay::topmostOf(window.get());
    ASSERT_NE(layer, nullptr);
    const std::string w = way;
    if (w == "tap outside") QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
    if (w == "escape") QTest::keyClick(layer, Qt::Key_Escape);
    if (w == "cancel") click("customers-import-cancel");
    EXPECT_FALSE(finish(shown));
    EXPECT_EQ(find<QPushButton>("customers-import-discard"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !overlayOpen(); }));
  }
}

} // namespace
} // namespace kordal
