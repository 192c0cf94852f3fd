/*
 * Places each form piece alone in the kit page at a chosen window width and checks its layout,
 * text and callbacks. place() sizes the window and page, adds the piece to the page's vertical
 * layout, creating it on first use, and lets events settle. answer() counts delete calls and
 * returns the outcome it is given, so FormDeleteButton tests can choose between true and false.
 * inkRuns finds printed glyphs in a grabbed picture by their contrast against the fill, which lets
 * the prefix test compare where two glyphs sit.
 */
#include "ui_kit_layer_fixture.h"

#include "support/wait_assert.h"
#include "ui/ui_contrast.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_text_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace kordal {
namespace {

class FormFieldsTest : public KitLayerTest {
protected:
  // The piece alone in the page at the window's width.
  template <typename W> W *place(W *piece, int width) {
    // Both the window and the page are sized, so pieces that depend on the window's width class
    // see the width the case asks for.
    window->resize(width, 700);
    page->setGeometry(0, 0, width, 700);
    // Reuses the layout an earlier place() made, since a page holds only one layout; the cast
    // relies on that layout being a QVBoxLayout.
    auto *column =
        page->layout() ? static_cast<QVBoxLayout *>(page->layout()) : new QVBoxLayout(page);
    column->addWidget(piece);
    QApplication::processEvents();
    // processEvents and then settleEvents let layout and resize events finish before the caller
    // measures anything.
    settleEvents(2);
    return piece;
  }

  // Counts the call before answering, so a test can see that the delete action ran even when it
  // answers false.
  QCoro::Task<bool> answer(bool deleted) {
    ++deletes;
    co_return deleted;
  }

  int deletes = 0;
};

// A bare line edit whose object name lets a test check that the key survives being wrapped in a
// row or grid.
QLineEdit *keyedInput(const char *key) {
  auto *input = new QLineEdit;
  input->setObjectName(QString::fromLatin1(key));
  return input;
}

// The rows and columns of a picture that hold ink (stands out from the fill at 3:1), inside
// the field's frame, as the boxes of the runs of inked columns from the left.
QList<QRect> inkRuns(const QImage &picture, const QColor &fill, int inset) {
  QList<QRect> runs;
  std::optional<QRect> run;
  // Columns and rows within inset of the edges are skipped, so the field's frame is not taken for
  // ink.
  for (int x = inset; x < picture.width() - inset; ++x) {
    int top = -1, bottom = -1;
    for (int y = inset; y < picture.height() - inset; ++y)
      if (contrastRatio(picture.pixelColor(x, y), fill) >= 3.0) {
        if (top < 0) top = y;
        bottom = y;
      }
    // A blank column closes the open run; inked columns 5–9 and 14–18, for example, give two
    // boxes.
    if (top < 0) {
      if (run) runs << *std::exchange(run, std::nullopt);
      continue;
    }
    const QRect column(x, top, 1, bottom - top + 1);
    // Each inked column widens the run's box to cover its own top-to-bottom span.
    run = run ? run->united(column) : column;
  }
  if (run) runs << *run;
  return runs;
}

// A prefix stands on the typed text's baseline, before it: the same glyph as prefix and as text
// inks the same rows, in fields of the kit's height and taller.
TEST_F(FormFieldsTest, InputPrefixSharesTheTextsBaseline) {
  applyTheme(*qApp, ThemeMode::Light, 1.0);
  // A height of 0 keeps the field's own height, while 72 makes it taller; the prefix must follow
  // the text's baseline in both.
  for (const int height : {0, 72}) {
    SCOPED_TRACE(height);
    auto *field = new QLineEdit(QStringLiteral("8"));
    field->setFocusPolicy(Qt::NoFocus); // no cursor in the picture
    place(field, 320);
    field->setObjectName(QStringLiteral("price"));
    if (height) field->setFixedHeight(height);
    // The same glyph "8" is used for the prefix and the text, so matching rows of ink mean
    // matching baselines.
    QLabel *prefix = setInputPrefix(field, QStringLiteral("8"));
    EXPECT_EQ(prefix->objectName(), QStringLiteral("price-prefix"));
    ASSERT_TRUE(waitFor("the field laid out", [&] { return field->height() > 0; }));
    settleEvents(2);
    const QImage picture = field->grab().toImage();
    const QList<QRect> runs = inkRuns(picture, themeColor(ColorRole::surface), 3);
    ASSERT_EQ(runs.size(), 2) << "the prefix and the text, apart";
    // Top and bottom rows agree within one pixel, and the text starts more than two columns after
    // the prefix ends.
    EXPECT_NEAR(runs[0].bottom(), runs[1].bottom(), 1);
    EXPECT_NEAR(runs[0].top(), runs[1].top(), 1);
    EXPECT_GT(runs[1].left(), runs[0].right() + 2);
    // Deleted so that the next height starts on an empty page.
    delete field;
  }
}

TEST_F(FormFieldsTest, FieldRowShowsTheErrorInPlaceOfTheHelp) {
  auto *row = place(new FieldRow(QStringLiteral("Name"), keyedInput("branch-name"), true,
                                 QStringLiteral("This field is required"),
                                 QStringLiteral("Shown under the field")),
                    700);
  // The third argument marks the field as required, which adds the required marker label.
  EXPECT_NE(row->findChild<QLabel *>(QStringLiteral("settings-field-required")), nullptr);
  ASSERT_NE(row->noteLabel(), nullptr);
  EXPECT_EQ(row->noteLabel()->text(), QStringLiteral("This field is required"));
  EXPECT_TRUE(row->showsError());
  // The help text must not be visible anywhere in the row while the error is showing.
  int notes = 0;
  for (QLabel *label : row->findChildren<QLabel *>())
    if (label->isVisible() && label->text() == QStringLiteral("Shown under the field")) ++notes;
  EXPECT_EQ(notes, 0);

  // Clearing the error brings the help text back into the same note label.
  row->setError(std::nullopt);
  EXPECT_EQ(row->noteLabel()->text(), QStringLiteral("Shown under the field"));
  EXPECT_FALSE(row->showsError());
  // The key stays on the input the form handed in.
  EXPECT_EQ(row->input()->objectName(), QStringLiteral("branch-name"));

  // With no error, no help and no required flag there is no note label and no marker.
  auto *bare = place(new FieldRow(QStringLiteral("Slug"), keyedInput("branch-slug")), 700);
  EXPECT_EQ(bare->noteLabel(), nullptr);
  EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("settings-field-required")), nullptr);
}

TEST_F(FormFieldsTest, FieldGridOfThreeOnMediumAndCompactWindows) {
  const struct {
    int width;
    bool two;
  } cases[] = {{700, true}, {480, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    QList<QWidget *> children{keyedInput("a"), keyedInput("b"), keyedInput("c")};
    auto *grid = place(new FieldGrid(children), c.width);
    grid->resize(600, grid->heightForWidth(600));
    QApplication::processEvents();
    EXPECT_EQ(grid->twoColumns(), c.two);
    const QRect a = children[0]->geometry();
    const QRect b = children[1]->geometry();
    const QRect cc = children[2]->geometry();
    if (c.two) {
      // Two side by side with the gap, the third alone at half width on the left.
      EXPECT_EQ(a.top(), b.top());
      // Two columns share the width less one 14 px gap: (600 - 14) / 2 = 293.
      EXPECT_EQ(a.width(), (600 - 14) / 2);
      // right() is the last pixel inside, so adding 1 and the gap gives the next column's start.
      EXPECT_EQ(b.left(), a.right() + 1 + 14);
      EXPECT_EQ(cc.left(), 0);
      EXPECT_EQ(cc.width(), a.width());
      EXPECT_EQ(cc.top(), a.bottom() + 1 + 14);
    } else {
      for (const QRect &r : {a, b, cc}) EXPECT_EQ(r.width(), 600);
      EXPECT_EQ(b.top(), a.bottom() + 1 + 14);
      EXPECT_EQ(cc.top(), b.bottom() + 1 + 14);
    }
    // Every row is followed by the spacing.
    EXPECT_EQ(grid->heightForWidth(600), cc.bottom() + 1 + 14);
    delete grid;
  }
}

// The value 99 matches no option, so nothing is selected and the hint shows as the placeholder.
TEST_F(FormFieldsTest, FormSelectShowsItsHintForAnUnknownValue) {
  const QList<FormSelectOption> options{{QStringLiteral("Ground floor"), QStringLiteral("1")},
                                        {QStringLiteral("Roof"), QStringLiteral("2")}};
  QStringList chosen;
  auto *select = place(new FormSelect(
                           QStringLiteral("99"), QStringLiteral("Pick a floor"), options,
                           [&](const QString &v) { chosen << v; }, QStringLiteral("table-floor")),
                       700);
  QComboBox *box = select->control();
  EXPECT_EQ(box->objectName(), QStringLiteral("table-floor"));
  EXPECT_EQ(select->shownValue(), std::nullopt);
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(box->placeholderText(), QStringLiteral("Pick a floor"));
  EXPECT_TRUE(box->isEnabled());
  box->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
  Q_EMIT box->activated(1);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("2")});

  // setValue from code selects the option without calling back, so chosen still has one entry.
  select->setValue(QStringLiteral("1"));
  EXPECT_EQ(box->currentText(), QStringLiteral("Ground floor"));
  EXPECT_EQ(chosen.size(), 1);

  // No hint: an empty drop-down; no callback: disabled.
  auto *plain =
      place(new FormSelect(std::nullopt, std::nullopt, options, {}, QStringLiteral("plain")), 700);
  // Without a hint the drop-down shows an empty text, and without a callback it is disabled.
  EXPECT_EQ(plain->control()->currentText(), QString());
  EXPECT_FALSE(plain->control()->isEnabled());
}

TEST_F(FormFieldsTest, SwitchRowAndPickerButton) {
  QList<bool> changes;
  auto *row = place(new SwitchRow(
                        QStringLiteral("Main branch"), QStringLiteral("Only one."), false,
                        [&](bool on) { changes << on; }, QStringLiteral("branch-main")),
                    700);
  QCheckBox *control = find<QCheckBox>("branch-main");
  ASSERT_EQ(control, row->control());
  control->click();
  EXPECT_EQ(changes, QList<bool>{true});
  // Setting the value from code after the click does not call back again, so changes still has one
  // entry.
  row->setValue(false);
  EXPECT_EQ(changes.size(), 1);

  int presses = 0;
  auto *picker = place(new PickerButton(
                           kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt,
                           QStringLiteral("Pick a time"), [&] { ++presses; },
                           QStringLiteral("branch-opening-time")),
                       700);
  // While it has no value the picker shows its placeholder, with the label's kordalInk property
  // set to grey.
  EXPECT_TRUE(picker->showsPlaceholder());
  EXPECT_EQ(picker->textLabel()->text(), QStringLiteral("Pick a time"));
  EXPECT_EQ(picker->textLabel()->property("kordalInk"), QVariant(QStringLiteral("grey")));
  picker->setValue(QStringLiteral("09:30"));
  EXPECT_EQ(picker->textLabel()->text(), QStringLiteral("09:30"));
  // Once it has a value the text replaces the placeholder and the grey ink is dropped.
  EXPECT_NE(picker->textLabel()->property("kordalInk"), QVariant(QStringLiteral("grey")));
  QTest::mouseClick(picker, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  // The picker is at least as tall as a default line edit, so it lines up with text fields.
  EXPECT_GE(picker->height(), QLineEdit().sizeHint().height());
}

TEST_F(FormFieldsTest, DeleteButtonIsAnIconOnCompactWindowsAndInertWhenDisabled) {
  auto *compact =
      place(new FormDeleteButton([this] { return answer(true); }, QStringLiteral("Delete"),
                                 QStringLiteral("branch-form-delete"), false),
            480);
  // At 480 the button shows only its icon, and its label moves to the tooltip.
  EXPECT_TRUE(compact->iconOnly());
  EXPECT_EQ(compact->toolTip(), QStringLiteral("Delete"));
  QTest::mouseClick(compact, Qt::LeftButton);
  // Neither a click nor a direct press() runs the action while the button is disabled, so deletes
  // stays 0.
  QCoro::Task<> pressed = compact->press();
  finish(pressed);
  EXPECT_EQ(deletes, 0);
  delete compact;

  auto *wide = place(new FormDeleteButton([this] { return answer(true); }, QStringLiteral("Delete"),
                                          QStringLiteral("branch-form-delete")),
                     900);
  EXPECT_FALSE(wide->iconOnly());
  EXPECT_EQ(wide->text(), QStringLiteral("Delete"));
}

TEST_F(FormFieldsTest, DeleteButtonClosesItsSheetOnlyOnTrue) {
  signInOwner();
  // A false answer must leave the sheet open for the test to dismiss; a true answer closes it. In
  // both cases the sheet's task resolves false.
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted);
    auto *button =
        new FormDeleteButton([this, deleted] { return answer(deleted); }, QStringLiteral("Delete"),
                             QStringLiteral("branch-form-delete"));
    // The owner is signed in and the guard is a PUT on a branch, so the sheet is not locked and
    // the button can be pressed.
    auto *sheet = new FormSheet({.appState = state,
                                 .title = QStringLiteral("Edit branch"),
                                 .body = new QWidget,
                                 .footer = button,
                                 .guardMethod = QStringLiteral("PUT"),
                                 .guardPath = QStringLiteral("/api/tenant/branches/1")});
    auto shown = showFormSheet(page, sheet);
    QPointer<FormSheet> alive(sheet);
    const int before = deletes;
    find<FormDeleteButton>("branch-form-delete")->click();
    // The click starts the delete; waiting on the counter, then a few event rounds, lets any close
    // that follows happen before the sheet is checked.
    EXPECT_TRUE(waitUntil([&] { return deletes == before + 1; }));
    settleEvents(3);
    if (deleted) {
      EXPECT_TRUE(waitUntil([&] { return shown.isReady(); }));
      EXPECT_FALSE(finish(shown));
    } else {
      EXPECT_FALSE(shown.isReady());
      ASSERT_TRUE(alive);
      EXPECT_TRUE(alive->isOpen());
      alive->dismiss();
      EXPECT_FALSE(finish(shown));
    }
  }
}

} // namespace
} // namespace kordal
