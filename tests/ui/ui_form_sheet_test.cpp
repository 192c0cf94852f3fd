/*
 * Opens FormSheet through showFormSheet on the kit page and checks how it locks, submits, closes
 * and protects typed changes. makeSheet builds a sheet whose body holds one counting button, with
 * the submit, guard request and locked text the test chooses. Most submits wait on a Gate, so the
 * test decides when a save ends and whether it succeeds. As the tests expect, the returned task
 * resolves true after a successful save and false when the sheet closes any other way. A save
 * still running keeps the sheet alive until it ends and may then emit lateSuccess.
 * FormSheetChangesTest adds sheets whose fields are watched for user edits.
 */
#include "support/wait_assert.h"
#include "ui_kit_layer_fixture.h"

#include "core/startup_log.h"
#include "support/widget_reach.h"
#include "ui/ui_form_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace kordal {
namespace {

// The demo lock text, expected both in the lock notice and as the Save tooltip.
const QString kDemoText =
    QStringLiteral("Have a look around — saving is switched off in the demo.");

class FormSheetTest : public KitLayerTest {
protected:
  // A sheet whose body holds one button that counts its clicks.
  FormSheet *makeSheet(FormSheet::Submit submit, QString method = QStringLiteral("POST"),
                       QString path = QStringLiteral("/api/tenant/customers"),
                       std::optional<QString> lockedMessage = std::nullopt) {
    auto *body = new QWidget;
    auto *inside = new QPushButton(QStringLiteral("Pick"), body);
    inside->setObjectName(QStringLiteral("body-button"));
    // bodyClicks counts the clicks that reach the body, which shows whether a lock blocks input to
    // the form.
    QObject::connect(inside, &QPushButton::clicked, [this] { ++bodyClicks; });
    // The guard method and path describe the request the sheet would make; together with who is
    // signed in, they decide the lock.
    return new FormSheet({.appState = state,
                          .title = QStringLiteral("Add customer"),
                          .subtitle = QString(),
                          .body = body,
                          .onSubmit = std::move(submit),
                          .guardMethod = std::move(method),
                          .guardPath = std::move(path),
                          .lockedMessage = std::move(lockedMessage)});
  }

  QPushButton *save() const { return find<QPushButton>("form-sheet-save"); }
  QPushButton *cancel() const { return find<QPushButton>("form-sheet-cancel"); }
  QToolButton *closeButton() const { return find<QToolButton>("form-sheet-close"); }

  int bodyClicks = 0;
};

// One lock row: who signs in, the guarded request, the sheet's own locked text and the lock text
// expected, where nullopt means unlocked.
struct LockCase {
  const char *name;
  bool demo;
  const char *method;
  const char *path;
  std::optional<QString> lockedMessage;
  std::optional<QString> expected;
};

TEST_F(FormSheetTest, LockTextFollowsItsPrecedence) {
  // The precedence the rows show: a given locked text beats the demo text, and the demo is locked
  // for customer creation but not for order creation. The owner is locked only when a locked text
  // is given.
  const LockCase cases[] = {
      {"demo refusal", true, "POST", "/api/tenant/customers", std::nullopt, kDemoText},
      {"guard text wins over demo", true, "POST", "/api/tenant/customers",
       QStringLiteral("You can't add customers."), QStringLiteral("You can't add customers.")},
      {"demo may create orders", true, "POST", "/api/tenant/orders", std::nullopt, std::nullopt},
      {"owner not locked", false, "PUT", "/api/tenant/customers/4", std::nullopt, std::nullopt},
      {"owner with guard text", false, "PUT", "/api/tenant/customers/4",
       QStringLiteral("Missing permission"), QStringLiteral("Missing permission")},
  };
  for (const LockCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Signing in is redone for each row, because the lock is worked out from the current state.
    c.demo ? signInDemo() : signInOwner();
    Gate gate;
    auto *sheet =
        makeSheet([gate](OperationKey) { return gatedStep(gate.open, gate.calls); },
                  QString::fromLatin1(c.method), QString::fromLatin1(c.path), c.lockedMessage);
    auto shown = showFormSheet(page, sheet);
    // lockText gives the text that decides everything below: the notice, the disabled body and the
    // Save tooltip.
    EXPECT_EQ(sheet->lockText(), c.expected);
    auto *notice = find<QWidget>("lock-notice");
    auto *body = find<QWidget>("form-sheet-body");
    ASSERT_NE(body, nullptr);
    if (c.expected) {
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("notice-text"))->text(), *c.expected);
      EXPECT_FALSE(body->isEnabled());
      // A locked body is dimmed by an opacity effect at 0.55 as well as disabled.
      auto *dim = qobject_cast<QGraphicsOpacityEffect *>(body->graphicsEffect());
      ASSERT_NE(dim, nullptr);
      EXPECT_DOUBLE_EQ(dim->opacity(), 0.55);
      EXPECT_FALSE(save()->isEnabled());
      EXPECT_EQ(save()->toolTip(), *c.expected);
    } else {
      EXPECT_EQ(notice, nullptr);
      EXPECT_TRUE(body->isEnabled());
      EXPECT_EQ(body->graphicsEffect(), nullptr);
      EXPECT_TRUE(save()->isEnabled());
      EXPECT_TRUE(save()->toolTip().isEmpty());
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_FALSE(finish(shown));
    // Every row is cancelled without saving, so the submit never runs.
    EXPECT_EQ(*gate.calls, 0);
  }
}

TEST_F(FormSheetTest, LockedSheetIgnoresTheFormAndNeverSubmits) {
  signInDemo();
  Gate gate;
  auto *sheet = makeSheet([gate](OperationKey) { return gatedStep(gate.open, gate.calls); });
  auto shown = showFormSheet(page, sheet);
  ASSERT_FALSE(save()->isEnabled());
  EXPECT_EQ(save()->toolTip(), kDemoText);
  // The click into the disabled body and the click on the disabled Save are both dropped.
  QTest::mouseClick(find<QPushButton>("body-button"), Qt::LeftButton);
  QTest::mouseClick(save(), Qt::LeftButton);
  settleEvents(3);
  EXPECT_EQ(bodyClicks, 0);
  EXPECT_EQ(*gate.calls, 0);
  EXPECT_TRUE(sheet->isOpen());

  // The lock is decided anew when the state changes: signing in as the owner lifts it.
  signInOwner();
  // The lock and its notice are lifted as soon as the owner signs in, without reopening the sheet.
  EXPECT_TRUE(save()->isEnabled());
  EXPECT_EQ(find<QWidget>("lock-notice"), nullptr);
  QTest::mouseClick(find<QPushButton>("body-button"), Qt::LeftButton);
  EXPECT_EQ(bodyClicks, 1);
  QTest::mouseClick(cancel(), Qt::LeftButton);
  EXPECT_FALSE(finish(shown));
}

TEST_F(FormSheetTest, DoubleClickOnSaveSubmitsOnceAndTrueCloses) {
  signInOwner();
  Gate gate;
  auto *sheet = makeSheet([gate](OperationKey) { return gatedStep(gate.open, gate.calls); });
  QPointer<FormSheet> alive(sheet);
  auto shown = showFormSheet(page, sheet);
  // The first press starts the save and makes the sheet busy, so the two presses after it are
  // ignored and calls stays 1.
  QTest::mouseDClick(save(), Qt::LeftButton);
  QTest::mouseClick(save(), Qt::LeftButton);
  EXPECT_EQ(*gate.calls, 1);
  EXPECT_TRUE(sheet->busy());
  // While busy, Save shows the busy label and Save, Cancel and Close are all disabled.
  EXPECT_EQ(save()->text(), QStringLiteral("Saving..."));
  EXPECT_FALSE(save()->isEnabled());
  EXPECT_FALSE(cancel()->isEnabled());
  EXPECT_FALSE(closeButton()->isEnabled());
  // Cancel and Close are inert while saving.
  QTest::mouseClick(cancel(), Qt::LeftButton);
  QTest::mouseClick(closeButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet->isOpen());

  // Settling true resolves the task true. The sheet is then deleted and its layer removed.
  gate.open.settle(true);
  EXPECT_TRUE(finish(shown));
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  EXPECT_EQ(topLayer(), nullptr);
}

TEST_F(FormSheetTest, RefusedSubmitKeepsTheSheetOpenAndEnabled) {
  signInOwner();
  Gate gate;
  auto *sheet =
      makeSheet([gate](OperationKey) { return gatedStep(gate.open, gate.calls); },
                QStringLiteral("POST"), QStringLiteral("/api/tenant/customers"), std::nullopt);
  auto shown = showFormSheet(page, sheet);
  QTest::mouseClick(save(), Qt::LeftButton);
  // A false from the submit is a refusal: the sheet stays open, Save returns to its label and
  // every control is enabled again.
  gate.open.settle(false);
  ASSERT_TRUE(waitUntil([&] { return !sheet->busy(); }));
  settleEvents(3);
  EXPECT_FALSE(shown.isReady());
  EXPECT_TRUE(sheet->isOpen());
  EXPECT_TRUE(save()->isEnabled());
  EXPECT_EQ(save()->text(), QStringLiteral("Save"));
  EXPECT_TRUE(cancel()->isEnabled());
  EXPECT_TRUE(closeButton()->isEnabled());
  // After a refusal, Close still ends the sheet with false.
  QTest::mouseClick(closeButton(), Qt::LeftButton);
  EXPECT_FALSE(finish(shown));
}

// The save that the user started goes on after a tap outside and reports through a messenger
// taken before its first await.
QCoro::Task<bool> saveAndReport(Messenger messenger, Completion<bool> open,
                                std::shared_ptr<int> calls) {
  ++*calls;
  const bool ok = co_await open.wait();
  // The snack text depends on the gate's answer; the tests here settle true and look for "Customer
  // saved".
  showSnackOn(messenger, ok ? QStringLiteral("Customer saved") : QStringLiteral("Not saved"));
  co_return ok;
}

TEST_F(FormSheetTest, TapOutsideWhileSavingClosesWithFalseAndTheSaveStillCompletes) {
  signInOwner();
  Gate gate;
  // The messenger is taken from the page while the sheet is open and copied into the submit
  // lambda.
  const Messenger messenger = messengerOf(page);
  auto *sheet =
      makeSheet([=](OperationKey) { return saveAndReport(messenger, gate.open, gate.calls); });
  sheet->setObjectName(QStringLiteral("customer-sheet"));
  int late = 0;
  // lateSuccess counts saves that succeed after the sheet has already been closed.
  QObject::connect(sheet, &FormSheet::lateSuccess, [&] { ++late; });
  QPointer<FormSheet> alive(sheet);
  auto shown = showFormSheet(page, sheet);
  QTest::mouseClick(save(), Qt::LeftButton);
  ASSERT_EQ(save()->text(), QStringLiteral("Saving..."));

  // Tapping outside while saving closes the layer at once, and the task resolves false before the
  // save has ended.
  tapOutside();
  EXPECT_FALSE(finish(shown));
  EXPECT_EQ(topLayer(), nullptr);
  EXPECT_EQ(late, 0);
  ASSERT_FALSE(alive.isNull()); // kept until its save ends

  // The save ends after the close: the sheet deletes itself and lateSuccess fires once. The snack
  // is either showing or queued behind another message.
  gate.open.settle(true);
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  EXPECT_EQ(*gate.calls, 1);
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(messages->currentText() == QStringLiteral("Customer saved") ||
              messages->queuedTexts().contains(QStringLiteral("Customer saved")));
}

TEST_F(FormSheetTest, EscapeDismissesAndAFailedLateSaveSignalsNothing) {
  signInOwner();
  Gate gate;
  auto *sheet = makeSheet([gate](OperationKey) { return gatedStep(gate.open, gate.calls); });
  int late = 0;
  QObject::connect(sheet, &FormSheet::lateSuccess, [&] { ++late; });
  QPointer<FormSheet> alive(sheet);
  auto shown = showFormSheet(page, sheet);
  QTest::mouseClick(save(), Qt::LeftButton);
  // Escape while saving also resolves false at once.
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_FALSE(finish(shown));
  // A save that ends false after Escape emits no lateSuccess, though the sheet is still deleted
  // once it ends.
  gate.open.settle(false);
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  EXPECT_EQ(late, 0);
}

// Throws only after the gate opens, so the exception comes out of a save already running rather
// than from starting the submit.
QCoro::Task<bool> failingSave(Completion<bool> open) {
  co_await open.wait();
  throw std::runtime_error("disk full");
}

TEST_F(FormSheetTest, ThrowingSubmitReenablesTheSheetAndIsLoggedAsUncaught) {
  signInOwner();
  Completion<bool> open;
  auto *sheet = makeSheet([open](OperationKey) { return failingSave(open); });
  auto shown = showFormSheet(page, sheet);
  QTest::mouseClick(save(), Qt::LeftButton);
  open.settle(true);
  // A throwing submit is handled like a refusal: busy clears and the sheet stays open with Save
  // enabled.
  ASSERT_TRUE(waitUntil([&] { return !sheet->busy(); }));
  EXPECT_TRUE(sheet->isOpen());
  EXPECT_TRUE(save()->isEnabled());
  // The thrown text is expected in StartupLog on a line that also says "Uncaught".
  const QStringList log = StartupLog::instance().lines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &line) {
    return line.contains(QStringLiteral("Uncaught")) && line.contains(QStringLiteral("disk full"));
  }));
  QTest::mouseClick(cancel(), Qt::LeftButton);
  EXPECT_FALSE(finish(shown));
}

TEST_F(FormSheetTest, DialogOnExpandedWindowsAndBottomSheetBelow) {
  signInOwner();
  struct Case {
    int width;
    Overlay::Placement placement;
  };
  // 1280 and 840 give a centred dialog and 700 a bottom sheet; the layer covers the whole window
  // either way.
  for (const Case c :
       {Case{1280, Overlay::Placement::Dialog}, Case{840, Overlay::Placement::Dialog},
        Case{700, Overlay::Placement::BottomSheet}}) {
    SCOPED_TRACE(c.width);
    window->resize(c.width, 760);
    // An empty submit is enough here, since only the placement is checked and the sheet is closed
    // by a tap outside.
    auto *sheet = makeSheet({});
    auto shown = showFormSheet(page, sheet);
    Overlay *layer = topLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->placement(), c.placement);
    EXPECT_EQ(layer->geometry(), window->rect());
    const QRect panel = layer->panel()->geometry();
    if (c.placement == Overlay::Placement::Dialog) {
      // A dialog is at most 640 wide and keeps 24 px on each side: at 840 wide, min(640, 840 - 48)
      // = 640.
      EXPECT_EQ(panel.width(), std::min(640, c.width - 48));
      EXPECT_EQ(panel.center().x(), window->rect().center().x());
      EXPECT_GE(panel.top(), 24);
    } else {
      // A bottom sheet spans the full width and rests on the window's bottom edge.
      EXPECT_EQ(panel.width(), c.width);
      EXPECT_EQ(panel.bottom(), window->rect().bottom());
    }
    tapOutside();
    EXPECT_FALSE(finish(shown));
  }
}

TEST_F(FormSheetTest, ActionBarStaysReachableAndTheBodyScrollsAtEveryHeight) {
  signInOwner();
  for (const int width : {1280, 700}) {
    // Five heights at two widths, each with a body of 40 line edits, so the body always overflows
    // and must scroll.
    for (const int height : {360, 480, 680, 900, 1300}) {
      SCOPED_TRACE(QStringLiteral("%1x%2").arg(width).arg(height).toStdString());
      window->resize(width, height);
      // A body far taller than any window.
      auto *body = new QWidget;
      auto *rows = new QVBoxLayout(body);
      for (int i = 0; i < 40; ++i) rows->addWidget(new QLineEdit);
      auto *sheet =
          new FormSheet({.appState = state, .title = QStringLiteral("Add printer"), .body = body});
      auto shown = showFormSheet(page, sheet);
      settleEvents(3);
      // unreachableReason gives an empty string when the button can be pressed; waitForEqual
      // allows the layout to finish before it is checked.
      EXPECT_TRUE(waitForEqual([&] { return unreachableReason(save()); }, QString()));
      EXPECT_EQ(unreachableReason(cancel()), QString());
      auto *scroll = find<QScrollArea>("form-sheet-scroll");
      ASSERT_NE(scroll, nullptr);
      // A scroll range above zero shows that the body scrolls instead of pushing the action bar
      // off the window.
      EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
      // Still there after the window shrinks under the open sheet.
      window->resize(width, height / 2 + 100);
      settleEvents(3);
      EXPECT_TRUE(waitForEqual([&] { return unreachableReason(save()); }, QString()));
      cancel()->click();
      EXPECT_FALSE(finish(shown));
    }
  }
}

// Resolves without waiting, so the sheet closes on the very first press.
QCoro::Task<bool> savedAtOnce() { co_return true; }

// A double click on Save whose save is done before the second press: that press does not
// reach the page under the closed sheet (a row that would open an order).
TEST_F(FormSheetTest, SecondPressOfADoubleClickOnSaveStaysOffThePage) {
  signInOwner();
  // A button covering the whole page counts any press that leaks through to the page after the
  // sheet closes.
  auto *underneath = new QPushButton(QStringLiteral("Order #ORD-1001"), page);
  underneath->setObjectName(QStringLiteral("page-row"));
  underneath->setGeometry(page->rect());
  underneath->show();
  int opened = 0;
  QObject::connect(underneath, &QPushButton::clicked, [&] { ++opened; });
  auto shown = showFormSheet(page, makeSheet([](OperationKey) { return savedAtOnce(); }));
  settleEvents(3);
  // The press point is saved in window coordinates before the click, because Save is gone once the
  // sheet closes.
  const QPoint at = save()->mapTo(window.get(), save()->rect().center());
  QTest::mouseClick(save(), Qt::LeftButton);
  EXPECT_TRUE(finish(shown));
  // Whatever sits at that point straight after the close must take the second press, not the page
  // button.
  QWidget *second = window->childAt(at);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, underneath);
  QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFrom(window.get(), at));
  EXPECT_EQ(opened, 0);
  // Later presses are the user's own again.
  ASSERT_TRUE(waitUntil([&] { return window->childAt(at) == underneath; }, 3000));
  QTest::mouseClick(underneath, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
}

TEST_F(FormSheetTest, BengaliTextsAndTheGivenSubmitLabel) {
  signInOwner();
  gallery.setLocale(QStringLiteral("bn"));
  ASSERT_EQ(state->locale(), QStringLiteral("bn"));
  // The title contains markup, to check that it is shown as plain text. Save takes the given
  // submit label, while Cancel and Close follow the locale.
  auto *sheet = new FormSheet({.appState = state,
                               .title = QStringLiteral("<b>Table</b>"),
                               .subtitle = QString(),
                               .body = new QLineEdit,
                               .onSubmit = {},
                               .submitLabel = QStringLiteral("Update"),
                               .guardMethod = QStringLiteral("PUT"),
                               .guardPath = QStringLiteral("/api/tenant/tables/1")});
  auto shown = showFormSheet(page, sheet);
  EXPECT_EQ(save()->text(), QStringLiteral("Update"));
  EXPECT_EQ(cancel()->text(), QStringLiteral("বাতিল"));
  EXPECT_EQ(closeButton()->toolTip(), QStringLiteral("বন্ধ করুন"));
  auto *title = find<QLabel>("form-sheet-title");
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(title->text(), QStringLiteral("<b>Table</b>"));
  // The subtitle label is visible even though an empty subtitle is passed.
  EXPECT_TRUE(find<QLabel>("form-sheet-subtitle")->isVisible());
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_FALSE(finish(shown));
}

TEST_F(FormSheetTest, ClosingTheWindowResolvesFalse) {
  signInOwner();
  auto shown = showFormSheet(page, makeSheet({}));
  // Destroying the window takes the page and the sheet with it; the task still resolves, to false.
  window.reset();
  EXPECT_FALSE(finish(shown));
}

// ---- a sheet keeps what was typed

// A body with one field of each kind the sheet watches.
QWidget *fieldsBody() {
  // Each field gets an object name so the tests can find it and change it the way a user would.
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  auto *line = new QLineEdit(body);
  line->setObjectName(QStringLiteral("f-line"));
  auto *text = new QPlainTextEdit(body);
  text->setObjectName(QStringLiteral("f-text"));
  auto *combo = new QComboBox(body);
  combo->setObjectName(QStringLiteral("f-combo"));
  combo->addItems({QStringLiteral("Dine in"), QStringLiteral("Takeaway"), QStringLiteral("Both")});
  auto *check = new QCheckBox(QStringLiteral("Active"), body);
  check->setObjectName(QStringLiteral("f-check"));
  auto *spin = new QSpinBox(body);
  spin->setObjectName(QStringLiteral("f-spin"));
  // The range starts at 0, so a single Up step moves the value from 0 to 1.
  spin->setRange(0, 99);
  for (QWidget *w : std::initializer_list<QWidget *>{line, text, combo, check, spin})
    column->addWidget(w);
  return body;
}

class FormSheetChangesTest : public FormSheetTest {
protected:
  // Signs in as the owner and keeps the task in shown, because the tests read it after several
  // steps.
  FormSheet *openFields() {
    signInOwner();
    auto *sheet = new FormSheet({.appState = state,
                                 .title = QStringLiteral("Add table"),
                                 .subtitle = QString(),
                                 .body = fieldsBody(),
                                 .onSubmit = {},
                                 .guardMethod = QStringLiteral("POST"),
                                 .guardPath = QStringLiteral("/api/tenant/tables")});
    shown.emplace(showFormSheet(page, sheet));
    return sheet;
  }
  void escape() {
    Overlay *layer = topLayer();
    ASSERT_NE(layer, nullptr);
    QTest::keyClick(layer, Qt::Key_Escape);
  }
  // The question shown over a changed sheet; null when none comes.
  QPushButton *question(const char *button) {
    QPushButton *found = nullptr;
    // Looks for the last visible button with that object name and retries until one shows.
    // waitUntil is given 2000 as its limit, and null comes back when none appears.
    const auto visible = [&] {
      found = nullptr;
      for (QPushButton *b : window->findChildren<QPushButton *>(QString::fromLatin1(button)))
        if (b->isVisible()) found = b;
      return found != nullptr;
    };
    waitUntil(visible, 2000);
    return found;
  }
  std::optional<QCoro::Task<bool>> shown;
};

TEST_F(FormSheetChangesTest, AChangedSheetStaysOnATapOutsideAndAsksOnEscapeOrCancel) {
  struct Case {
    const char *name;
    std::function<void()> change;
  };
  // Each row edits one kind of field through keys or a click, as a user would, which the sheet
  // must count as a change.
  const Case cases[] = {
      {"typed into a line", [this] { QTest::keyClicks(find<QLineEdit>("f-line"), "T-12"); }},
      {"typed into a note", [this] { QTest::keyClicks(find<QPlainTextEdit>("f-text"), "x"); }},
      {"chose in a drop-down",
       [this] {
         auto *combo = find<QComboBox>("f-combo");
         combo->setFocus();
         QTest::keyClick(combo, Qt::Key_Down);
         ASSERT_EQ(combo->currentIndex(), 1);
       }},
      {"ticked a box",
       [this] {
         auto *check = find<QCheckBox>("f-check");
         // The press lands 6 px from the left at mid height, on the check box's indicator rather
         // than its label text.
         QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
         ASSERT_TRUE(check->isChecked());
       }},
      {"stepped a number",
       [this] {
         auto *spin = find<QSpinBox>("f-spin");
         spin->setFocus();
         QTest::keyClick(spin, Qt::Key_Up);
         ASSERT_EQ(spin->value(), 1);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FormSheet *sheet = openFields();
    QPointer<FormSheet> alive(sheet);
    EXPECT_FALSE(sheet->hasChanges());
    c.change();
    EXPECT_TRUE(sheet->hasChanges());

    // A stray click outside: refused, and the message bar says why.
    tapOutside();
    // A tap outside on a changed sheet is refused, and the message bar explains why.
    ASSERT_TRUE(waitUntil([&] {
      return messages->currentText() ==
             QStringLiteral(
                 "Your changes are still here — use Save to keep them, or Cancel to discard.");
    }));
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_FALSE(shown->isReady());

    // Escape asks; "Back" returns to the sheet as it was.
    escape();
    QPushButton *back = question("confirm-dialog-cancel");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("Back"));
    EXPECT_EQ(find<QPushButton>("form-sheet-discard")->text(), QStringLiteral("Discard"));
    QTest::mouseClick(back, Qt::LeftButton);
    // Back returns to the sheet: the top layer holds the sheet again and its changes are kept.
    ASSERT_TRUE(waitUntil([&] { return topLayer() && topLayer()->isAncestorOf(sheet); }));
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_TRUE(sheet->hasChanges());

    // Cancel asks too; Discard closes the sheet unsaved.
    QTest::mouseClick(cancel(), Qt::LeftButton);
    QPushButton *discard = question("form-sheet-discard");
    ASSERT_NE(discard, nullptr);
    EXPECT_FALSE(shown->isReady());
    QTest::mouseClick(discard, Qt::LeftButton);
    // Discard closes the sheet unsaved, and the task resolves false.
    EXPECT_FALSE(finish(*shown));
    EXPECT_TRUE(waitUntil([&] { return alive.isNull() && topLayer() == nullptr; }));
  }
}

TEST_F(FormSheetChangesTest, ValuesTheFormSetsItselfLeaveItUnchangedAndItClosesAtOnce) {
  const char *ways[] = {"tap outside", "escape", "cancel", "close"};
  for (const char *way : ways) {
    SCOPED_TRACE(way);
    FormSheet *sheet = openFields();
    // A fill after opening, as a form does after its fresh read.
    find<QLineEdit>("f-line")->setText(QStringLiteral("T-4"));
    find<QPlainTextEdit>("f-text")->setPlainText(QStringLiteral("By the window"));
    find<QComboBox>("f-combo")->setCurrentIndex(2);
    find<QCheckBox>("f-check")->setChecked(true);
    find<QSpinBox>("f-spin")->setValue(6);
    // Values set by code after opening do not count as changes, so every way of closing works at
    // once, with no question.
    EXPECT_FALSE(sheet->hasChanges());
    const std::string w = way;
    if (w == "tap outside") tapOutside();
    if (w == "escape") escape();
    if (w == "cancel") QTest::mouseClick(cancel(), Qt::LeftButton);
    if (w == "close") QTest::mouseClick(closeButton(), Qt::LeftButton);
    EXPECT_FALSE(finish(*shown));
    // No Discard button was ever created, which shows that no question was asked.
    EXPECT_EQ(find<QPushButton>("form-sheet-discard"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return topLayer() == nullptr; }));
  }
}

TEST_F(FormSheetChangesTest, ASaveStillRunningAfterADiscardReportsItsOutcome) {
  signInOwner();
  Gate gate;
  const Messenger messenger = messengerOf(page);
  auto *body = fieldsBody();
  auto *sheet = new FormSheet(
      {.appState = state,
       .title = QStringLiteral("Add table"),
       .subtitle = QString(),
       .body = body,
       .onSubmit = [=](OperationKey) { return saveAndReport(messenger, gate.open, gate.calls); },
       .guardMethod = QStringLiteral("POST"),
       .guardPath = QStringLiteral("/api/tenant/tables")});
  int late = 0;
  QObject::connect(sheet, &FormSheet::lateSuccess, [&] { ++late; });
  QPointer<FormSheet> alive(sheet);
  auto result = showFormSheet(page, sheet);
  // The typed text makes the sheet changed before Save is pressed.
  QTest::keyClicks(find<QLineEdit>("f-line"), "T-9");
  QTest::mouseClick(save(), Qt::LeftButton);
  ASSERT_TRUE(sheet->busy());
  // The sheet is both changed and saving, so a tap outside leaves it in place.
  tapOutside();
  EXPECT_TRUE(sheet->isOpen()); // changed: a tap outside does not take it away
  // Escape asks the question; Discard then closes the sheet while the save keeps running.
  escape();
  QPushButton *discard = question("form-sheet-discard");
  ASSERT_NE(discard, nullptr);
  QTest::mouseClick(discard, Qt::LeftButton);
  EXPECT_FALSE(finish(result));
  ASSERT_FALSE(alive.isNull()); // kept until its save ends
  gate.open.settle(true);
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  // The save ends true after the discard, so lateSuccess fires once and its snack is shown or
  // queued.
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(messages->currentText() == QStringLiteral("Customer saved") ||
              messages->queuedTexts().contains(QStringLiteral("Customer saved")));
}

} // namespace
} // namespace kordal
