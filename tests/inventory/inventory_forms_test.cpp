// The inventory form pieces offscreen: the number field's character filter, the field grid's
// rows around 460 px, the date field's days, the dropdown's stale value and the item picker.
#include "features/inventory/inventory_forms.h"
#include "state/state_test_fixture.h"
#include "support/wait_assert.h"
#include "ui/ui_input_rules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// No fixture state of its own is needed beyond the base.
class InventoryFormsTest : public StateTest {};

// The plain field filters characters, not shape: commas, minus signs, the taka sign and spaces are
// dropped, two points are kept, and Bengali digits are dropped. Typing goes through key events and
// pasting through insert.
TEST_F(InventoryFormsTest, NumberFieldDropsEverythingButDigitsAndPoints) {
  const struct {
    const char *typed;
    const char *kept;
    bool paste;
  } cases[] = {
      {"1,5", "15", false},        {"-3", "3", false}, {"৳ 12.50", "12.50", true},
      {"12.5.3", "12.5.3", false}, {"১২", "", true},
  };
  for (const auto &c : cases) {
    // Each case gets its own window, so no field carries over from the previous case.
    QWidget window;
    auto *edit = new QLineEdit;
    auto *field = new InventoryNumberField(QStringLiteral("qty"), edit, QStringLiteral("Quantity"),
                                           QString::fromUtf8("৳"), std::nullopt, &window);
    window.show();
    if (c.paste)
      edit->insert(QString::fromUtf8(c.typed));
    else
      QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept)) << c.typed;
    EXPECT_EQ(field->edit()->objectName(), "qty");
    // The placeholder shows two decimals for this field.
    EXPECT_EQ(edit->placeholderText(), "0.00");
  }
  // The digits-only rule drops the point as well, so "1.5a2" keeps "152".
  EXPECT_EQ(applyInputRules(digitsInputRules(), QString(), QStringLiteral("1.5a2")), "152");
}

// A field with a rule is read whole: grouping commas and Bengali digits are kept as typed and
// read, a text the rule refuses is never read in part and shows the field's refusal under it.
TEST_F(InventoryFormsTest, NumberFieldWithARuleReadsTheWholeTextOrShowsItsRefusal) {
  const QString refusal = QStringLiteral("Enter the stock as a number");
  // 310 nines exceed the largest double, about 1.8e308, so reading this text is refused.
  const QString digits310 = QString(310, u'9');
  const struct {
    const char *name;
    QString typed;
    bool paste;
    bool money; // a cost: two decimals; else a stock quantity: three
    std::optional<double> value;
    QString kept;
  } cases[] = {
      {"grouped thousands", QStringLiteral("1,500"), false, false, 1500, QStringLiteral("1,500")},
      {"a decimal comma", QStringLiteral("12,5"), false, false, std::nullopt,
       QStringLiteral("12,5")},
      {"a group of two", QStringLiteral("1,50"), false, false, std::nullopt,
       QStringLiteral("1,50")},
      {"Bengali digits", QString::fromUtf8("১,৫০০.২৫"), true, false, 1500.25,
       QString::fromUtf8("১,৫০০.২৫")},
      {"Bengali twelve and a half", QString::fromUtf8("১২.৫"), true, false, 12.5,
       QString::fromUtf8("১২.৫")},
      {"three decimals of stock", QStringLiteral("2.125"), false, false, 2.125,
       QStringLiteral("2.125")},
      {"three decimals of a cost", QStringLiteral("2.125"), false, true, std::nullopt,
       QStringLiteral("2.125")},
      {"a cost with a taka sign", QString::fromUtf8("৳ 1,500.50"), true, true, 1500.5,
       QStringLiteral("1,500.50")},
      {"310 digits", digits310, true, true, std::nullopt, digits310},
      {"two points", QStringLiteral("12.5.3"), false, false, std::nullopt,
       QStringLiteral("12.5.3")},
      {"blank", QString(), false, false, 0, QString()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto *edit = new QLineEdit;
    auto *field = new InventoryNumberField(QStringLiteral("item-current"), edit,
                                           QStringLiteral("Current stock"), std::nullopt,
                                           QStringLiteral("Triggers a low-stock alert"), &window);
    field->setRule(c.money ? kTypedMoney : kTypedQuantity, refusal);
    window.show();
    if (c.paste)
      edit->insert(c.typed);
    else
      QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), c.kept);
    // A refused text reads as nullopt, never as a partial number.
    const std::optional<double> read = field->read();
    EXPECT_EQ(read, c.value);
    auto *row = field->findChild<FieldRow *>();
    ASSERT_NE(row, nullptr);
    if (c.value) {
      EXPECT_EQ(field->shownRefusal(), std::nullopt);
      EXPECT_FALSE(row->showsError());
      // An accepted read leaves the row's hint note in place.
      EXPECT_EQ(row->noteLabel()->text(), QStringLiteral("Triggers a low-stock alert"));
      continue;
    }
    EXPECT_EQ(field->shownRefusal(), refusal);
    EXPECT_TRUE(row->showsError());
    // A refusal replaces the note with the refusal text and marks the row as in error.
    EXPECT_EQ(row->noteLabel()->text(), refusal);
    // The next edit takes the refusal away again.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(field->shownRefusal(), std::nullopt);
    EXPECT_FALSE(row->showsError());
  }
}

// Every field shows its own refusal; one refused field refuses them all.
TEST_F(InventoryFormsTest, NumberFieldsAreReadTogether) {
  QWidget window;
  auto *stock = new InventoryNumberField(QStringLiteral("item-current"), new QLineEdit,
                                         QStringLiteral("Current stock"), std::nullopt,
                                         std::nullopt, &window);
  auto *cost = new InventoryNumberField(QStringLiteral("item-cost"), new QLineEdit,
                                        QStringLiteral("Unit cost"), QString::fromUtf8("৳"),
                                        std::nullopt, &window);
  stock->setRule(kTypedQuantity, QStringLiteral("stock refused"));
  cost->setRule(kTypedMoney, QStringLiteral("cost refused"));
  stock->edit()->insert(QStringLiteral("1,500"));
  cost->edit()->insert(QStringLiteral("12,5"));
  // Both fields are read: the stock's grouped comma passes while the cost's decimal comma is
  // refused.
  EXPECT_FALSE(readInventoryNumberFields({stock, cost}));
  EXPECT_EQ(stock->shownRefusal(), std::nullopt);
  EXPECT_EQ(cost->shownRefusal(), QStringLiteral("cost refused"));
  cost->edit()->setText(QStringLiteral("12.50"));
  // Once the cost text is valid, both reads pass and value() holds each number.
  EXPECT_TRUE(readInventoryNumberFields({stock, cost}));
  EXPECT_EQ(stock->value(), 1500);
  EXPECT_EQ(cost->value(), 12.5);
}

TEST_F(InventoryFormsTest, FieldGridPairsNonWideFieldsFrom460Pixels) {
  QWidget window;
  auto *a = new QWidget, *b = new QWidget, *c = new QWidget, *d = new QWidget;
  // The fourth field is wide, so it always takes a row of its own.
  auto *grid = new InventoryFieldGrid({{a, false}, {b, false}, {c, false}, {d, true}}, &window);
  window.show();
  using Rows = QList<QList<QWidget *>>;
  grid->resize(460, 400);
  QCoreApplication::processEvents();
  EXPECT_TRUE(grid->twoColumns());
  // At 460 px the non-wide fields pair up; the third field stands alone because the next one is
  // wide.
  EXPECT_EQ(grid->rows(), (Rows{{a, b}, {c}, {d}}));
  grid->resize(459, 400);
  QCoreApplication::processEvents();
  EXPECT_FALSE(grid->twoColumns());
  // One pixel narrower, every field takes its own row.
  EXPECT_EQ(grid->rows(), (Rows{{a}, {b}, {c}, {d}}));
  // Two fields of a row share its width.
  grid->resize(600, 400);
  settleEvents(2);
  // Waits, because the new widths may settle only after the layout runs.
  EXPECT_TRUE(waitForEqual([&] { return a->width(); }, b->width()));
  EXPECT_EQ(a->y(), b->y());
  // A lone field before a wide one takes the full width.
  EXPECT_EQ(c->width(), d->width());
}

// For a stored year Y, the range runs from January 1 of Y minus 3 to December 31 of Y plus 2, and
// it opens on the stored day.
TEST_F(InventoryFormsTest, DateFieldOffersThreeYearsBackAndTwoAhead) {
  const InventoryDateRange range = inventoryDateRange(QStringLiteral("2025-03-14"), std::nullopt);
  EXPECT_EQ(range.first, QDate(2022, 1, 1));
  EXPECT_EQ(range.last, QDate(2027, 12, 31));
  EXPECT_EQ(range.initial, QDate(2025, 3, 14));
  // A stored day after the last one opens on the last one.
  const InventoryDateRange future =
      inventoryDateRange(QStringLiteral("2026-08-01"), QDate(2026, 3, 4));
  EXPECT_EQ(future.initial, QDate(2026, 3, 4));
  EXPECT_EQ(future.first, QDate(2023, 1, 1));
  // No value: today.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  // With no value, the opening day comes from the clock, and the range counts from that day's
  // year.
  const InventoryDateRange empty = inventoryDateRange(QString(), std::nullopt);
  Clock::setOverride({});
  EXPECT_EQ(empty.initial, QDate(2026, 3, 4));
  EXPECT_EQ(empty.last, QDate(2028, 12, 31));

  QWidget window;
  QString changed;
  auto *field = new InventoryDateField(
      *state, QStringLiteral("wastage-date"), QStringLiteral("Date"), QStringLiteral("2025-03-14"),
      [&changed](const QString &text) { changed = text; }, std::nullopt, &window);
  window.show();
  // The button shows the stored day formatted, and an empty value shows "Pick a date".
  EXPECT_EQ(field->button()->shownText(), "Mar 14, 2025");
  field->setValue(QString());
  EXPECT_EQ(field->button()->shownText(), "Pick a date");
}

TEST_F(InventoryFormsTest, AStaleDropdownValueShowsTheHintAndPickerLabelsCarryTheSku) {
  QWidget window;
  QString changed;
  // The stored value "99" matches no option.
  auto *dropdown = new InventoryDropdown(
      QStringLiteral("item-category"), QStringLiteral("Category"), QStringLiteral("99"),
      {{QStringLiteral("Dry Goods"), QStringLiteral("1")},
       {QStringLiteral("Dairy"), QStringLiteral("2")}},
      [&changed](const QString &value) { changed = value; }, QStringLiteral("Select category"),
      &window);
  window.show();
  EXPECT_EQ(dropdown->select()->shownValue(), std::nullopt);
  EXPECT_EQ(dropdown->select()->control()->currentIndex(), -1);
  EXPECT_EQ(dropdown->select()->control()->placeholderText(), "Select category");
  // A stale value shows no selection and the placeholder, and building the dropdown does not call
  // its change callback.
  EXPECT_TRUE(changed.isEmpty());

  InventoryItem rice;
  rice.id = 7;
  rice.name = QStringLiteral("Rice");
  rice.sku = QStringLiteral("RICE-001");
  InventoryItem salt;
  salt.id = 8;
  salt.name = QStringLiteral("Salt");
  // Each option's label is the name with the SKU in parentheses when there is one, and its value
  // is the id as text.
  const auto options = inventoryItemOptions({rice, salt});
  ASSERT_EQ(options.size(), 2);
  EXPECT_EQ(options[0].label, "Rice (RICE-001)");
  EXPECT_EQ(options[0].value, "7");
  EXPECT_EQ(options[1].label, "Salt");
}

} // namespace
} // namespace kordal
