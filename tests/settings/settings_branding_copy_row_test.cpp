// The branding copy row: what it shows, when it copies and what reaches the clipboard.
#include "features/settings/settings_branding_copy_row.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

// Adds nothing to StateTest; each test builds its rows from the fixture's `state`.
class BrandingCopyRowTest : public StateTest {};

TEST_F(BrandingCopyRowTest, BlankValuesShowADashAndCannotBeCopied) {
  // Each case gives the stored value, the text the value label should show and whether the copy
  // button is enabled. Values made only of spaces, tabs or newlines count as blank and show a
  // dash, while a real value keeps its surrounding spaces on screen.
  const struct {
    const char *value;
    const char *shown;
    bool copyable;
  } cases[] = {
      {"Dhaba", "Dhaba", true}, {" Road 1 ", " Road 1 ", true}, {"", "—", false},
      {"   ", "—", false},      {"\n\t", "—", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    BrandingCopyRow row(*state, QStringLiteral("Address"), QString::fromUtf8(c.value));
    EXPECT_EQ(row.valueLabel()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(row.copyButton()->isEnabled(), c.copyable);
    // The tooltip reads "Copy" in every case, even when the button is disabled.
    EXPECT_EQ(row.copyButton()->toolTip(), QStringLiteral("Copy"));
  }
}

TEST_F(BrandingCopyRowTest, CopyPutsTheUntrimmedValueOnTheClipboardAndSaysCopied) {
  // The row is given the window as its parent, so deleting the window at the end of the test also
  // deletes the row.
  auto window = std::make_unique<QWidget>();
  QStringList messages;
  MessageArea *area = MessageArea::of(window.get());
  QObject::connect(area, &MessageArea::messageShown, area,
                   [&messages](const QString &text) { messages << text; });
  auto *row = new BrandingCopyRow(*state, QStringLiteral("Phone"), QStringLiteral(" 01711 000 "),
                                  QStringLiteral("Call us"), window.get());
  // The clipboard is seeded with other text first, so the check below shows that the click wrote
  // the value and did not just leave old text in place.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  row->copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" 01711 000 "));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Copied")});
  // The hint has no accessor, so the test scans every label under the row for its text.
  bool hintShown = false;
  for (const QLabel *label : row->findChildren<QLabel *>())
    hintShown = hintShown || label->text() == QStringLiteral("Call us");
  EXPECT_TRUE(hintShown);
}

} // namespace
} // namespace kordal
