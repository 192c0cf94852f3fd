/*
 * Drives showConfirmDialog on the kit page by clicking its buttons, tapping outside and pressing
 * Escape, then reads the task it returns. Each test makes a Gate: the test settles its open
 * completion to end the confirm action with true or false, and its calls counter shows how many
 * times the action ran. The tests expect a failed action to leave the dialog open and re-enabled,
 * and a double click to run the action once. They also expect the action's value to be ignored,
 * and every way of backing out to answer false without running it.
 */
#include "ui_kit_layer_fixture.h"

#include "ui/ui_confirm_dialog.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QPushButton>

namespace kordal {
namespace {

class ConfirmDialogTest : public KitLayerTest {
protected:
  // The action lambda copies the Gate, so the completion and counter it uses are the ones the test
  // settles and reads afterwards.
  QCoro::Task<bool> ask(const Gate &gate, ConfirmOptions options = {}) {
    return showConfirmDialog(
        page, *state, QStringLiteral("Are you sure?"), QStringLiteral("Delete this role?"),
        QStringLiteral("Delete"), [gate] { return gatedAction(gate.open, gate.calls); },
        std::move(options));
  }
  QPushButton *confirm() const { return find<QPushButton>("confirm-dialog-confirm"); }
  QPushButton *cancel() const { return find<QPushButton>("confirm-dialog-cancel"); }
  ConfirmDialog *dialog() const { return find<ConfirmDialog>("confirm-dialog"); }
};

TEST_F(ConfirmDialogTest, FailingActionLeavesTheDialogOpenAndEnabled) {
  Gate gate;
  auto answer = ask(gate);
  QTest::mouseClick(confirm(), Qt::LeftButton);
  // While the action runs, the confirm button shows the busy label and both buttons are disabled,
  // so nothing else can be pressed.
  EXPECT_EQ(confirm()->text(), QStringLiteral("Saving..."));
  EXPECT_FALSE(confirm()->isEnabled());
  EXPECT_FALSE(cancel()->isEnabled());

  gate.open.settle(false); // the action throws
  // Waiting for busy() to clear, then a few event rounds, gives any queued close the chance to
  // happen before the answer is checked as still pending.
  ASSERT_TRUE(waitUntil([&] { return !dialog()->busy(); }));
  settleEvents(3);
  EXPECT_FALSE(answer.isReady());
  EXPECT_TRUE(dialog()->isOpen());
  EXPECT_TRUE(confirm()->isEnabled());
  EXPECT_TRUE(cancel()->isEnabled());
  EXPECT_EQ(confirm()->text(), QStringLiteral("Delete"));

  // After a failure the user can still back out; the answer is false and the action ran only the
  // once.
  QTest::mouseClick(cancel(), Qt::LeftButton);
  EXPECT_FALSE(finish(answer));
  EXPECT_EQ(*gate.calls, 1);
}

TEST_F(ConfirmDialogTest, DoubleClickRunsTheActionOnceAndClosesWithTrue) {
  Gate gate;
  auto answer = ask(gate);
  // A double click and one more click make three presses, yet calls stays 1 because the first
  // press leaves the dialog busy.
  QTest::mouseDClick(confirm(), Qt::LeftButton);
  QTest::mouseClick(confirm(), Qt::LeftButton);
  EXPECT_EQ(*gate.calls, 1);
  gate.open.settle(true);
  EXPECT_TRUE(finish(answer));
  // A true result closes the dialog: its layer and the dialog itself are gone.
  EXPECT_TRUE(waitUntil([&] { return topLayer() == nullptr && dialog() == nullptr; }));
}

QCoro::Task<bool> refusedDelete() { co_return false; }

// refusedDelete answers false, withoutValue drops that value, and the dialog still resolves true
// once the action finishes.
TEST_F(ConfirmDialogTest, ActionValueIsIgnored) {
  auto answer =
      showConfirmDialog(page, *state, QStringLiteral("Remove this domain?"),
                        QStringLiteral("Your store will stay reachable."), QStringLiteral("Remove"),
                        [] { return withoutValue(refusedDelete()); });
  QTest::mouseClick(confirm(), Qt::LeftButton);
  EXPECT_TRUE(finish(answer));
}

TEST_F(ConfirmDialogTest, CancelTapOutsideAndEscapeGiveFalseWithoutRunning) {
  // way picks the route out: 0 the cancel button, 1 a tap outside, 2 Escape on the dialog; each
  // must answer false with calls still 0.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Gate gate;
    // A cancelLabel in the options replaces the default cancel text.
    auto answer = ask(gate, {.cancelLabel = QStringLiteral("Keep bill")});
    EXPECT_EQ(cancel()->text(), QStringLiteral("Keep bill"));
    if (way == 0) QTest::mouseClick(cancel(), Qt::LeftButton);
    if (way == 1) tapOutside();
    if (way == 2) QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_FALSE(finish(answer));
    EXPECT_EQ(*gate.calls, 0);
  }
}

TEST_F(ConfirmDialogTest, TapOutsideWhileRunningGivesFalseAndTheActionGoesOn) {
  Gate gate;
  auto answer = ask(gate);
  // The QPointer shows the dialog outliving its closed layer while the action still runs, and
  // being deleted once it ends.
  QPointer<ConfirmDialog> alive(dialog());
  QTest::mouseClick(confirm(), Qt::LeftButton);
  tapOutside();
  EXPECT_FALSE(finish(answer));
  EXPECT_EQ(topLayer(), nullptr);
  ASSERT_FALSE(alive.isNull());
  gate.open.settle(true);
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
  EXPECT_EQ(*gate.calls, 1);
}

TEST_F(ConfirmDialogTest, BadgeFollowsDestructiveAndIcon) {
  struct Case {
    const char *name;
    bool destructive;
    bool icon;
    bool badge;
    ColorRole accent;
  };
  // As the rows expect, a badge shows when destructive or an icon is given, in the error colour
  // for destructive and primary otherwise.
  for (const Case c : {Case{"destructive default", true, false, true, ColorRole::error},
                       Case{"plain question", false, false, false, ColorRole::primary},
                       Case{"plain with icon", false, true, true, ColorRole::primary}}) {
    SCOPED_TRACE(c.name);
    Gate gate;
    auto answer = ask(gate, {.destructive = c.destructive,
                             .icon = c.icon ? kitIcon(KitIcon::infoOutline, Qt::black) : QIcon()});
    EXPECT_EQ(dialog()->hasBadge(), c.badge);
    if (c.badge) {
      EXPECT_EQ(dialog()->badgeAccent(), themeColor(c.accent));
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_FALSE(finish(answer));
  }
}

TEST_F(ConfirmDialogTest, BengaliCancelAndSaving) {
  // The cancel text and the busy label follow the locale set on gallery, not the options.
  gallery.setLocale(QStringLiteral("bn"));
  Gate gate;
  auto answer = ask(gate);
  EXPECT_EQ(cancel()->text(), QStringLiteral("বাতিল"));
  QTest::mouseClick(confirm(), Qt::LeftButton);
  EXPECT_EQ(confirm()->text(), QStringLiteral("সংরক্ষণ হচ্ছে..."));
  gate.open.settle(true);
  EXPECT_TRUE(finish(answer));
  EXPECT_TRUE(waitUntil([&] { return find<QLabel>("confirm-dialog-message") == nullptr; }));
}

} // namespace
} // namespace kordal
