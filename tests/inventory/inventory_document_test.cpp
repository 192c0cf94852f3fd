// The document page frame offscreen: loading, a blocked save, saving, and Cancel's back step.
#include "features/inventory/inventory_document.h"
#include "state/state_test_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Builds a DocumentScaffold with fixed labels, one section label, and a save callback that only
// counts calls.
class DocumentScaffoldTest : public StateTest {
protected:
  // The caller sets only loading or the blocked reason; the other fields are overwritten here.
  DocumentScaffold *make(DocumentScaffold::Fields fields) {
    fields.title = QStringLiteral("New wastage");
    fields.listLabel = QStringLiteral("Wastage");
    fields.currentLabel = QStringLiteral("New");
    fields.onSave = [this] { ++saves; };
    auto *section = new QLabel(QStringLiteral("lines"));
    section->setObjectName(QStringLiteral("section"));
    fields.sections << section;
    auto *page = new DocumentScaffold(*state, std::move(fields), &window);
    window.resize(1280, 800);
    page->resize(window.size());
    window.show();
    settleEvents(2);
    return page;
  }
  // False when the widget is missing or is hidden within the window.
  bool shown(const char *key) const {
    auto *w = window.findChild<QWidget *>(QString::fromLatin1(key));
    return w && w->isVisibleTo(&window);
  }
  QWidget window;
  int saves = 0;
};

TEST_F(DocumentScaffoldTest, LoadingShowsBarsAndNoFooter) {
  DocumentScaffold::Fields fields;
  // Starting in the loading state shows skeleton bars in place of the sections and the footer.
  fields.loading = true;
  DocumentScaffold *page = make(std::move(fields));
  EXPECT_TRUE(shown("inventory-document-skeleton"));
  EXPECT_FALSE(shown("section"));
  EXPECT_FALSE(shown("inventory-document-footer"));
  page->setLoading(false);
  EXPECT_FALSE(shown("inventory-document-skeleton"));
  EXPECT_TRUE(shown("section"));
  EXPECT_TRUE(shown("inventory-document-save"));
  // With no blocked reason given, the blocked label stays hidden.
  EXPECT_FALSE(shown("inventory-document-blocked"));
}

TEST_F(DocumentScaffoldTest, ABlockedReasonShowsAboveTheButtonsAndKeepsSaveDisabled) {
  DocumentScaffold::Fields fields;
  fields.blockedReason = QStringLiteral("The public demo cannot change inventory.");
  DocumentScaffold *page = make(std::move(fields));
  EXPECT_TRUE(shown("inventory-document-blocked"));
  EXPECT_EQ(page->blockedLabel()->text(), "The public demo cannot change inventory.");
  EXPECT_FALSE(page->saveButton()->isEnabled());
  // A click on the disabled button must not reach onSave.
  page->saveButton()->click();
  EXPECT_EQ(saves, 0);
  // Clearing the reason with nullopt enables save again, and the next click counts once.
  page->setBlockedReason(std::nullopt);
  EXPECT_TRUE(page->saveButton()->isEnabled());
  page->saveButton()->click();
  EXPECT_EQ(saves, 1);
}

TEST_F(DocumentScaffoldTest, SavingRelabelsAndDisablesBothButtons) {
  DocumentScaffold *page = make({});
  EXPECT_EQ(page->saveButton()->text(), "Save");
  page->setSaving(true);
  // While saving, the label changes and both buttons are disabled so neither can run twice.
  EXPECT_EQ(page->saveButton()->text(), "Saving...");
  EXPECT_FALSE(page->saveButton()->isEnabled());
  EXPECT_FALSE(page->cancelButton()->isEnabled());
  page->setSaving(false);
  EXPECT_TRUE(page->saveButton()->isEnabled());
  // Not on a navigator: nothing to go back to.
  EXPECT_FALSE(page->cancelButton()->isEnabled());
}

} // namespace
} // namespace kordal
