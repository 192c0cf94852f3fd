/*
 * Checks the tables list columns: the keys in order and, for sample rows, the number column's text
 * and cell labels, the floor value and the min-charge cell, plus min-charge's value for an empty
 * string and the status text.
 */
#include "features/tables/tables_columns.h"
#include "state/state_test_fixture.h"
#include "ui/ui_text_label.h"

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

class TableColumnsTest : public StateTest {};

Json row(const char *json) { return parseJson(std::string_view(json)); }

// Builds the column's cell for the record and joins, with "|", the texts of its KitLabel children
// and of the cell itself when it is a KitLabel; the unique_ptr deletes the cell.
QString cellText(const AdminColumn &column, const Json &record) {
  std::unique_ptr<QWidget> cell(column.cell(record));
  QStringList texts;
  for (KitLabel *label : cell->findChildren<KitLabel *>()) texts << label->text();
  if (auto *label = qobject_cast<KitLabel *>(cell.get())) texts << label->text();
  return texts.join(u'|');
}

TEST_F(TableColumnsTest, KeysValuesAndCells) {
  const QMap<qint64, QString> floorNames{{1, QStringLiteral("Ground")}, {2, QString()}};
  const QList<AdminColumn> columns = tableColumns(*state, themeFor(ThemeMode::Light), floorNames);
  QStringList keys;
  for (const AdminColumn &column : columns) keys << column.key;
  ASSERT_EQ(keys, QStringList({"tableNumber", "floor", "capacity", "type", "minCharge", "status"}));
  const AdminColumn &number = columns[0];
  const AdminColumn &floor = columns[1];
  const AdminColumn &minCharge = columns[4];

  // The number falls back to the name, and the name is shown as a second label only when it
  // differs from the number. A known floor gives its name (possibly empty), while an unknown or
  // missing floor gives "Unassigned floor". Min charge shows "—" when it is missing, 0 or
  // negative, and the string "250" shows as "৳250.00".
  const struct {
    const char *row;
    const char *number;
    const char *numberCell;
    const char *floor;
    const char *chargeCell;
  } cases[] = {
      {R"({"tableNumber":"T1","name":"Window","floorId":1})", "T1", "T1|Window", "Ground", "—"},
      {R"({"tableNumber":"T2","name":"T2","floorId":2,"minCharge":0})", "T2", "T2", "", "—"},
      {R"({"name":"Bar","floorId":7,"minCharge":-5})", "Bar", "Bar|Bar", "Unassigned floor", "—"},
      {R"({"tableNumber":"T4","minCharge":"250"})", "T4", "T4", "Unassigned floor", "৳250.00"},
  };
  for (const auto &c : cases) {
    const Json r = row(c.row);
    EXPECT_EQ(number.text(r), QString::fromUtf8(c.number)) << c.row;
    EXPECT_EQ(cellText(number, r), QString::fromUtf8(c.numberCell)) << c.row;
    EXPECT_EQ(floor.value(r), Json(c.floor)) << c.row;
    EXPECT_EQ(cellText(minCharge, r), QString::fromUtf8(c.chargeCell)) << c.row;
  }
  // An empty string counts as a min charge of 0.0.
  EXPECT_EQ(minCharge.value(row(R"({"minCharge":""})")), Json(0.0));
  // The status text is capitalised: "cleaning" shows as "Cleaning".
  EXPECT_EQ(columns[5].text(row(R"({"status":"cleaning"})")), QStringLiteral("Cleaning"));
}

} // namespace
} // namespace kordal
