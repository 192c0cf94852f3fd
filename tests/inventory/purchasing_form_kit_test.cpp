// The purchasing form pieces offscreen: the line editors' two layouts, labels and totals, the
// date field's range and the page frame's keys.
#include "features/inventory/purchasing_form_kit.h"
#include "state/state_test_fixture.h"
#include "ui/ui_elided_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kordal::detail {
namespace {

// Builds a catalog entry with only the fields the editors read; stock defaults to 0.
Lookup lookup(qint64 id, const QString &name, const QString &unit, double stock = 0) {
  Lookup item;
  item.id = id;
  item.name = name;
  item.unit = unit;
  item.currentStock = stock;
  return item;
}

class PurchasingKitTest : public StateTest {
protected:
  // Parents the editor into the window and sizes both, then shows them and lets events run, so the
  // width-driven layout choice has happened by the time the editor is returned.
  template <typename Editor> Editor *place(Editor *editor, int width) {
    editor->setParent(&window);
    window.resize(width, 400);
    editor->resize(width, 200);
    editor->show();
    window.show();
    settleEvents(2);
    return editor;
  }
  QString labelText(const QString &key) const {
    if (auto *label = window.findChild<QLabel *>(key)) return label->text();
    if (auto *label = window.findChild<ElidedLabel *>(key)) return label->text();
    return QStringLiteral("<none>");
  }
  // Matches exact text and counts a label only if it is visible relative to the window, so labels
  // of the inactive layout are ignored.
  bool shownLabel(const QString &text) const {
    for (QLabel *label : window.findChildren<QLabel *>())
      if (label->text() == text && label->isVisibleTo(&window)) return true;
    for (ElidedLabel *label : window.findChildren<ElidedLabel *>())
      if (label->text() == text && label->isVisibleTo(&window)) return true;
    return false;
  }
  QWidget window;
  // Rice has unit kg and stock 12. Salt has an empty unit and stock 2.5, which exercises the
  // empty-unit label and head.
  std::vector<Lookup> items{lookup(3, QStringLiteral("Rice"), QStringLiteral("kg"), 12),
                            lookup(9, QStringLiteral("Salt"), QString(), 2.5)};
};

// The single row starts at exactly 640 px: at 639 and 320 the line becomes a box headed "Item 1"
// (index 0 plus one) with a visible "Total" label.
TEST_F(PurchasingKitTest, PoLineIsOneRowFrom640AndABoxBelow) {
  struct Case {
    int width;
    bool wide;
  };
  for (const Case c : {Case{640, true}, Case{639, false}, Case{900, true}, Case{320, false}}) {
    SCOPED_TRACE(c.width);
    PoLineFields line{std::nullopt, QString(), new QLineEdit, new QLineEdit};
    auto *editor = place(new PoLineEditor(*state, 0, line, items, {}, {}), c.width);
    EXPECT_EQ(editor->wide(), c.wide);
    EXPECT_EQ(shownLabel(QStringLiteral("Item 1")), !c.wide);
    EXPECT_EQ(shownLabel(QStringLiteral("Total")), !c.wide);
    // The edits survive the change of layout.
    EXPECT_TRUE(line.quantity && line.quantity->isVisibleTo(&window));
    // Each case deletes its editor, so the next case searches a window holding only one editor.
    delete editor;
  }
}

// Index 1 gives the heading "Item 2" and the quantity name "po-qty-1". Going narrow and back to
// wide must keep both the typed text and the object name.
TEST_F(PurchasingKitTest, ReLayingOutKeepsTheFormsEdits) {
  PoLineFields line{std::nullopt, QStringLiteral("3"), new QLineEdit, new QLineEdit};
  line.quantity->setText(QStringLiteral("2"));
  auto *editor = place(new PoLineEditor(*state, 1, line, items, {}, {}), 700);
  editor->resize(500, 200);
  settleEvents(1);
  // The layout switch can land after the resize event, so the test polls instead of reading
  // `wide()` once.
  EXPECT_TRUE(waitUntil([&] { return !(editor->wide()); }));
  EXPECT_TRUE(shownLabel(QStringLiteral("Item 2")));
  editor->resize(800, 200);
  settleEvents(1);
  EXPECT_TRUE(waitUntil([&] { return editor->wide(); }));
  ASSERT_TRUE(line.quantity);
  EXPECT_EQ(line.quantity->text(), "2");
  EXPECT_EQ(line.quantity->objectName(), "po-qty-1");
}

TEST_F(PurchasingKitTest, QuantityLabelFollowsTheChosenItemsUnit) {
  struct Case {
    QString itemId;
    QString label;
  };
  // No item gives a plain "Quantity" label. The kg item adds "(kg)", the unitless item still shows
  // "()", and an id missing from the list (44) falls back to plain.
  for (const Case &c : {Case{QString(), QStringLiteral("Quantity")},
                        Case{QStringLiteral("3"), QStringLiteral("Quantity (kg)")},
                        Case{QStringLiteral("9"), QStringLiteral("Quantity ()")},
                        Case{QStringLiteral("44"), QStringLiteral("Quantity")}}) {
    SCOPED_TRACE(c.itemId.toStdString());
    PoLineFields line{std::nullopt, c.itemId, new QLineEdit, new QLineEdit};
    auto *editor = place(new PoLineEditor(*state, 0, line, items, {}, {}), 700);
    EXPECT_TRUE(shownLabel(c.label));
    delete editor;
  }
}

TEST_F(PurchasingKitTest, LineTotalIsQuantityTimesPriceAsTyped) {
  struct Case {
    QString quantity, price, total;
  };
  // Commas are read as thousands separators: 1,000 × 1,500.50 shows ৳1,500,500.00. An empty price
  // counts as 0, and the unparseable "1.2.3" gives ৳0.00. 0.5 × 33.33 is shown as ৳16.67, with two
  // decimals.
  for (const Case &c : {Case{"2", "12.5", "৳25.00"}, Case{"2", "", "৳0.00"},
                        Case{"1,000", "1,500.50", "৳1,500,500.00"}, Case{"0.5", "33.33", "৳16.67"},
                        Case{"1.2.3", "10", "৳0.00"}}) {
    PoLineFields line{std::nullopt, QString(), new QLineEdit, new QLineEdit};
    auto *editor = place(new PoLineEditor(*state, 0, line, items, {}, {}), 700);
    line.quantity->setText(c.quantity);
    line.unitPrice->setText(c.price);
    EXPECT_EQ(labelText(QStringLiteral("po-line-total-0")), c.total) << c.quantity.toStdString();
    delete editor;
  }
}

TEST_F(PurchasingKitTest, NarrowRequisitionLineShowsTheStock) {
  struct Case {
    QString itemId;
    QString head;
  };
  // A narrow requisition line puts the stock, with one decimal and the unit, in its head: "12.0
  // kg". The unitless Salt leaves a trailing space, and with no item the head is just "Item 1".
  for (const Case &c : {Case{"3", "Item 1 · In stock: 12.0 kg"},
                        Case{"9", "Item 1 · In stock: 2.5 "}, Case{"", "Item 1"}}) {
    ReqLineFields line{std::nullopt, c.itemId, new QLineEdit, new QLineEdit};
    auto *editor = place(new ReqLineEditor(*state, 0, line, items, {}, {}), 500);
    EXPECT_EQ(labelText(QStringLiteral("req-line-head-0")), c.head);
    editor->resize(700, 200);
    settleEvents(1);
    // At 700 px the wide row is expected to show no label with that head text.
    EXPECT_TRUE(waitUntil([&] { return !(shownLabel(c.head)); })) << "the wide row shows no stock";
    delete editor;
  }
}

// The range runs from January 1 three years before the date's year to December 31 two years after.
// 2025-03-14 gives 2022-01-01 to 2027-12-31, and an empty date uses the current year instead.
TEST_F(PurchasingKitTest, DateFieldRange) {
  const DateFieldRange range = dateFieldRange(QStringLiteral("2025-03-14"));
  EXPECT_EQ(range.first, QDate(2022, 1, 1));
  EXPECT_EQ(range.initial, QDate(2025, 3, 14));
  EXPECT_EQ(range.last, QDate(2027, 12, 31));
  const QDate today = QDate::currentDate();
  const DateFieldRange empty = dateFieldRange(QString());
  EXPECT_EQ(empty.first, QDate(today.year() - 3, 1, 1));
  EXPECT_EQ(empty.last, QDate(today.year() + 2, 12, 31));
  DateField field(QStringLiteral("Order date"), QString(), {});
  // An empty date shows "-" on the button; a set one shows "Mar 14, 2025".
  EXPECT_EQ(field.button()->shownText(), "-");
  DateField dated(QStringLiteral("Order date"), QStringLiteral("2025-03-14"), {});
  EXPECT_EQ(dated.button()->shownText(), "Mar 14, 2025");
}

// A blocked reason disables Save. Clearing it and setting the saving state relabels Save "Saving…"
// and disables Cancel.
TEST_F(PurchasingKitTest, ScaffoldKeysAndSavingText) {
  DocumentScaffold::Fields fields;
  fields.title = QStringLiteral("New purchase order");
  fields.blockedReason = QStringLiteral("blocked");
  DocumentScaffold *page = documentScaffold(*state, std::move(fields));
  page->setParent(&window);
  EXPECT_EQ(page->saveButton()->objectName(), "document-save");
  EXPECT_EQ(page->blockedLabel()->objectName(), "document-blocked");
  EXPECT_FALSE(page->saveButton()->isEnabled());
  page->setBlockedReason(std::nullopt);
  page->setSaving(true);
  EXPECT_EQ(page->saveButton()->text(), "Saving…");
  EXPECT_FALSE(page->cancelButton()->isEnabled());
}

} // namespace
} // namespace kordal::detail
