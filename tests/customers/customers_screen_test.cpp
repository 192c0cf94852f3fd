/*
 * Tests that drive a CustomersScreen against the fixture's fake server and check its columns,
 * figure cards, row and bulk actions, messages and the requests it sends. Each test changes the
 * server store with withStore or adds faults, opens the page with openPage, and reloads with
 * _load() when the store changes. The helpers read the table's fields (columns, selection,
 * onRowTap) or build action widgets. They reparent those widgets to holder so the fixture frees
 * them. openPage must run before any helper that dereferences screen.
 */
#include "customers_fixture.h"

#include "core/async.h"
#include "core/clock.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customers_parts.h"
#include "features/customers/customers_screen.h"
#include "features/orders/orders_detail_screen.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QToolButton>

namespace kordal {
namespace {

// Expected both as the message shown on a refused write in demo mode and as the tooltip of the
// disabled row delete.
const QString kDemoText =
    QStringLiteral("The public demo cannot change customers. Sign in to your own restaurant to "
                   "build a directory.");

class CustomersScreenTest : public CustomersTest {
protected:
  // Each call builds a new screen parented to the window, so loops delete the previous one first.
  // The EXPECT only records a load timeout and still returns the screen. settleEvents lets queued
  // layout and paint events run before the test inspects widgets.
  CustomersScreen *openPage(int width = 1280) {
    window->resize(width, 860);
    screen = new CustomersScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }
  // Keys come in the order the table declares its columns, so tests compare the exact column
  // sequence.
  QStringList columnKeys() const {
    QStringList keys;
    for (const AdminColumn &column : screen->table()->fields().columns) keys << column.key;
    return keys;
  }
  // Widgets are keyed by objectName in a QMap, whose keys come out sorted. That is why the
  // expected action lists read delete, edit, view. A widget that is not a QToolButton still gets
  // its key, with a null value.
  QMap<QString, QToolButton *> actionsOf(const Json &row) {
    QMap<QString, QToolButton *> keyed;
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  // Searches the loaded rows linearly. An unknown id gives an empty object rather than failing.
  Json rowOf(qint64 id) const {
    for (const Json &row : screen->rows())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  // The ASSERT inside this void helper only returns from the helper, so the calling test keeps
  // running if the dialog never appears.
  void answerConfirm(bool confirm) {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (button = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                 : "confirm-dialog-cancel")) != nullptr;
    }));
    button->click();
  }
  // Calls the selection's onChanged directly with string RowIds, as if the user ticked those rows.
  // The selection is absent when the user may not delete.
  void select(const QStringList &ids) {
    const auto &selection = screen->table()->fields().selection;
    ASSERT_TRUE(selection.has_value());
    selection->onChanged(QSet<RowId>(ids.begin(), ids.end()));
  }
  // Ids not found become empty objects in the list.
  QList<Json> rowsOf(const std::vector<qint64> &ids) const {
    QList<Json> rows;
    for (qint64 id : ids) rows << rowOf(id);
    return rows;
  }
  // Each call builds fresh bar widgets from the current state, so a button fetched earlier does
  // not reflect later changes. Tests fetch a new one to see the running state. The result is null
  // when there is no selection or the bar has no actions.
  QPushButton *bulkButton(const QList<Json> &rows) {
    const auto &selection = screen->table()->fields().selection;
    if (!selection) return nullptr;
    const QList<QWidget *> actions = selection->actions(rows);
    for (QWidget *w : actions) w->setParent(&holder);
    return actions.isEmpty() ? nullptr : qobject_cast<QPushButton *>(actions[0]);
  }

  // Owned by the window through Qt parenting; tests that delete it early reset this pointer.
  CustomersScreen *screen = nullptr;
  // Parent for widgets built outside the page, so they are destroyed with the fixture.
  QWidget holder;
};

// With no order fields the last column is createdAt and the phone figure shows. Once any row
// carries an order count or sum, createdAt gives way to ordersCount and ordersSumTotal, and the
// spent figure replaces the phone figure.
TEST_F(CustomersScreenTest, OrderAggregatesSwitchTheLastColumnsAndTheThirdFigure) {
  openPage();
  EXPECT_EQ(columnKeys(), (QStringList{"name", "phoneNumber", "email", "totalOrders",
                                       "loyaltyPoints", "createdAt"}));
  EXPECT_NE(find<StatCard>("customers-figure-phone"), nullptr);
  EXPECT_EQ(find<StatCard>("customers-figure-spent"), nullptr);

  // One row's orders count is enough; rows without a sum add 0.
  server.withStore([](Json &store) {
    // Sets the snake_case count on one row and a string sum on another, so both spellings and
    // string numbers are exercised.
    store["customers"][1]["orders_count"] = 2;
    store["customers"][2]["ordersSumTotal"] = "1250.5";
  });
  await(screen->_load());
  StatCard *spent = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (spent = find<StatCard>("customers-figure-spent")) != nullptr; }));
  EXPECT_EQ(columnKeys(), (QStringList{"name", "phoneNumber", "email", "totalOrders",
                                       "loyaltyPoints", "ordersCount", "ordersSumTotal"}));
  EXPECT_EQ(find<StatCard>("customers-figure-phone"), nullptr);
  QStringList texts;
  // Gathers every label text rather than assuming which label holds the amount.
  for (QLabel *label : spent->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(customersText("৳1,250.50"))) << texts.join('|').toStdString();
}

// An empty permission list skips asUser and keeps the fixture's default user. In these cases
// create, import and the floating button appear together; selection follows the delete right and
// row taps follow the view right.
TEST_F(CustomersScreenTest, ActionsFollowThePermissions) {
  const struct {
    const char *name;
    QStringList permissions;
    QStringList actions;
    bool create;
    bool selection;
    bool rowTap;
  } cases[] = {
      {"admin", {}, {"customer-delete-1", "customer-edit-1", "customer-view-1"}, true, true, true},
      {"view only", {"customers.view"}, {"customer-view-1"}, false, false, true},
      {"delete only", {"customers.delete"}, {"customer-delete-1"}, false, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.permissions.isEmpty()) asUser(c.permissions);
    openPage();
    EXPECT_EQ(QStringList(actionsOf(rowOf(1)).keys()), c.actions);
    EXPECT_EQ(find<QPushButton>("customers-import") != nullptr, c.create);
    EXPECT_EQ(find<QPushButton>("customer-create") != nullptr, c.create);
    EXPECT_EQ(screen->frame()->fab() != nullptr, c.create);
    EXPECT_EQ(screen->table()->fields().selection.has_value(), c.selection);
    EXPECT_EQ(bool(screen->table()->fields().onRowTap), c.rowTap);
    // Deleting the screen removes its buttons, so the next case's find calls see only the new
    // page.
    delete screen;
    screen = nullptr;
  }
}

// In demo mode the create and import paths show the message and open no overlay, deletes are
// disabled, and export stays enabled.
TEST_F(CustomersScreenTest, TheDemoRefusesWritesButStillViewsAndExports) {
  asDemo();
  openPage();
  click("customer-create");
  EXPECT_TRUE(sawMessage(kDemoText));
  // Cleared so the second sawMessage proves that import raised the message itself.
  messages.clear();
  click("customers-import");
  EXPECT_TRUE(sawMessage(kDemoText));
  EXPECT_FALSE(overlayOpen());
  QToolButton *remove = actionsOf(rowOf(2)).value(QStringLiteral("customer-delete-2"));
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(remove->toolTip(), kDemoText);
  QPushButton *bulk = bulkButton(rowsOf({1, 2}));
  ASSERT_NE(bulk, nullptr);
  EXPECT_FALSE(bulk->isEnabled());
  EXPECT_TRUE(find<QPushButton>("customers-export")->isEnabled());
}

// The success message uses the server's deleted count when present, else the number of ids sent.
TEST_F(CustomersScreenTest, BulkDeleteReportsWhatTheServerSaysOrWhatWasSent) {
  const struct {
    const char *name;
    Json answer;
    const char *message;
  } cases[] = {
      {"no deleted key", Json{{"message", "ok"}}, "Deleted 3 customers"},
      {"deleted 2 of 3", Json{{"deleted", 2}}, "Deleted 2 customers"},
  };
  // The customer list is snapshotted once and restored for each case, because the previous case's
  // delete empties the store.
  const Json customers = server.storeCopy()["customers"];
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.withStore([&](Json &store) {
      // The fake server replies to the bulk delete with this stored answer.
      store["bulkDeleteAnswer"] = c.answer;
      store["customers"] = customers;
    });
    openPage();
    ASSERT_EQ(screen->rows().size(), 3u);
    server.clearRequests();
    select({"1", "2", "3"});
    // Rows are passed as 3, 1, 2 and the body keeps that order, so the sent ids follow the rows
    // given to the bar, not the selection set.
    QPushButton *bulk = bulkButton(rowsOf({3, 1, 2}));
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(bulk->text(), QStringLiteral("Delete selected (3)"));
    EXPECT_TRUE(bulk->isEnabled());
    bulk->click();
    EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("confirm-dialog-confirm") != nullptr; }));
    // The click only opens the confirm dialog; nothing is reported before the answer.
    EXPECT_TRUE(messages.isEmpty());
    answerConfirm(true);
    EXPECT_TRUE(sawMessage(customersText(c.message)));
    const auto bodies = bodiesOf("POST", "/api/tenant/customers/bulk-delete");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(dumpJson(bodies[0]), R"({"ids":[3,1,2]})");
    EXPECT_TRUE(waitUntil([&] { return screen->rows().empty() && screen->selected().isEmpty(); }));
    delete screen;
    screen = nullptr;
    messages.clear();
  }
}

// A 500 answer shows the server message after the generic prefix and leaves both the selection and
// the rows untouched.
TEST_F(CustomersScreenTest, AFailedBulkDeleteKeepsTheSelection) {
  server.addFault("POST", "/api/tenant/customers/bulk-delete",
                  fake::Fault::answer(500, R"({"message":"Server error."})"));
  openPage();
  select({"1", "2"});
  QPushButton *bulk = bulkButton(rowsOf({1, 2}));
  ASSERT_NE(bulk, nullptr);
  bulk->click();
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Server error.")));
  EXPECT_EQ(screen->selected(), (QSet<RowId>{"1", "2"}));
  EXPECT_EQ(screen->rows().size(), 3u);
  EXPECT_TRUE(waitUntil([&] { return !screen->bulkDeleting(); }));
}

// The selection outlives a reload; while the one request runs the bar's button is off; the
// success clears the selection and reloads.
TEST_F(CustomersScreenTest, TheSelectionOutlivesAReloadAndTheBulkButtonWaitsForItsRequest) {
  openPage();
  select({"1", "3"});
  // The reload must keep the selection both on the screen and in the table's selection state.
  await(screen->_load());
  EXPECT_EQ(screen->selected(), (QSet<RowId>{"1", "3"}));
  ASSERT_TRUE(screen->table()->fields().selection.has_value());
  EXPECT_EQ(screen->table()->fields().selection->selected, (QSet<RowId>{"1", "3"}));

  // Delays the bulk request so the running state can be observed.
  server.addFault("POST", "/api/tenant/customers/bulk-delete", fake::Fault::delay(300, 1));
  server.clearRequests();
  QPushButton *bulk = bulkButton(rowsOf({1, 3}));
  ASSERT_NE(bulk, nullptr);
  bulk->click();
  answerConfirm(true);
  ASSERT_TRUE(waitFor("the request running", [&] { return screen->bulkDeleting(); }));
  // A bar built while the request runs has a disabled button, so a second click cannot send
  // another request.
  QPushButton *again = bulkButton(rowsOf({1, 3}));
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isEnabled());
  EXPECT_TRUE(sawMessage(customersText("Deleted 2 customers")));
  ASSERT_TRUE(waitFor("the request done", [&] { return !screen->bulkDeleting(); }));
  EXPECT_TRUE(screen->selected().isEmpty());
  EXPECT_EQ(bodiesOf("POST", "/api/tenant/customers/bulk-delete").size(), 1u);
  ASSERT_EQ(screen->rows().size(), 1u);
  // Ids 1 and 3 were deleted, so only customer 2 remains.
  EXPECT_EQ(jsonText(jsonAt(screen->rows()[0], "name")), QStringLiteral("Tanvir Ahmed"));
  QPushButton *after = bulkButton(rowsOf({2}));
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->isEnabled());
}

// With a null name, the card and the name column show Guest, while the delete confirmation names
// the row by its phone number.
TEST_F(CustomersScreenTest, ANamelessRowIsAGuestButItsPhoneNamesTheDelete) {
  // Index 1 of the store is the customer with id 2.
  server.withStore([](Json &store) { store["customers"][1]["name"] = nullptr; });
  openPage();
  const Json row = rowOf(2);
  QWidget *card = screen->_customerCard(row, {});
  card->setParent(&holder);
  QStringList texts;
  for (KitLabel *label : card->findChildren<KitLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Guest"))) << texts.join('|').toStdString();
  QWidget *cell = screen->table()->fields().columns[0].cell(row);
  cell->setParent(&holder);
  KitLabel *name = cell->findChild<KitLabel *>(QStringLiteral("customer-name-text"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("Guest"));
  // The task finishes only after the dialog is answered.
  auto deleted = screen->_confirmDelete(row);
  answerConfirm(true);
  EXPECT_TRUE(finish(deleted));
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · 01911000002")));
  EXPECT_EQ(screen->rows().size(), 2u);
}

// The fixed clock names the file customers-2026-03-04.csv. The export ignores the search text,
// writing all three rows rather than only the Farhana match. The output starts with a BOM, uses
// CRLF line ends, and prefixes a name that starts with = with an apostrophe.
TEST_F(CustomersScreenTest, ExportWritesEveryRowAndNothingForAnEmptyList) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  server.withStore([](Json &store) {
    store["customers"][2]["name"] = "=cmd|' /C calc'!A0";
    store["customers"][0]["totalOrders"] = 12;
  });
  openPage();
  screen->table()->searchField()->setText(QStringLiteral("Farhana"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  finish(exporting);
  // Cleared right after the export so the rest of the test sees the real clock again.
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("customers-2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(file.readAll().toStdString(),
            QStringLiteral("\uFEFFCustomers\r\n\r\n\r\nCustomers\r\n"
                           "Name,Phone,Email,Total orders,Loyalty points\r\n"
                           "Farhana Islam,01819000001,farhana@example.test,12,120\r\n"
                           "Tanvir Ahmed,01911000002,,0,40\r\n"
                           "'=cmd|' /C calc'!A0,01611000003,,0,0")
                .toUtf8()
                .toStdString());
  file.close();
  // Removed so the empty-list check below proves that no file was written.
  QFile::remove(path);

  server.withStore([](Json &store) { store["customers"] = Json::array(); });
  await(screen->_load());
  messages.clear();
  await(screen->_export());
  EXPECT_TRUE(sawMessage(QStringLiteral("No customers yet")));
  EXPECT_FALSE(QFile::exists(path));
}

// Opens the profile through a Navigator. An order row in the profile pushes an OrderDetailScreen,
// and popping the profile reloads the list.
TEST_F(CustomersScreenTest, TheProfileOpensAsAPageAndItsOrderRowsOpenTheOrder) {
  auto *root = new QWidget;
  Navigator navigator(root);
  navigator.resize(1280, 800);
  navigator.show();
  auto *list = new CustomersScreen(*state, root);
  list->resize(1280, 800);
  list->show();
  ASSERT_TRUE(waitUntil([&] { return !list->loading(); }));
  // Read counted before opening, so the reload after closing can be detected.
  const std::size_t reads = requestCount("GET", "/api/tenant/customers");
  // Starts the coroutine without awaiting it; the wait below watches the navigator instead.
  fireAndForget(list->_openDetail(Json{{"id", 1}}), QStringLiteral("test"));
  CustomerDetailScreen *detail = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    detail = qobject_cast<CustomerDetailScreen *>(navigator.currentPage());
    return detail && !detail->loading() && !detail->ordersLoading();
  }));
  EXPECT_EQ(detail->customerIdShown(), 1);
  // The demo's unpaid takeaway of this customer is found by her phone.
  QWidget *row = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return (row = detail->findChild<QWidget *>(QStringLiteral("customer-order-1002"))) != nullptr;
  }));
  QTest::mouseClick(row, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() != detail; }));
  EXPECT_NE(qobject_cast<OrderDetailScreen *>(navigator.currentPage()), nullptr);
  navigator.pop();
  ASSERT_TRUE(waitUntil([&] { return navigator.currentPage() == detail; }));
  navigator.pop();
  // Closing the profile reads the list again.
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/customers") > reads + 1; }));
}

// The table holds a reference to the page's row list, and a reload keeps that identity while
// replacing the contents.
TEST_F(CustomersScreenTest, TheTableShowsThePagesOwnRowsAndAReloadReplacesBoth) {
  openPage();
  ASSERT_EQ(screen->rows().size(), 3u);
  // One list for the page and its table: a copy would double a long list's memory.
  EXPECT_EQ(&screen->table()->rows(), &screen->rows());
  // Dropping the first stored customer makes Tanvir Ahmed the first row after the reload.
  server.withStore([](Json &store) { store["customers"].erase(0); });
  await(screen->_load());
  ASSERT_TRUE(waitUntil([&] { return screen->table()->rows().size() == 2u; }));
  EXPECT_EQ(&screen->table()->rows(), &screen->rows());
  EXPECT_EQ(jsonText(jsonAt(screen->rows()[0], "name")), QStringLiteral("Tanvir Ahmed"));
}

// Below 520 px there is one figure column, from 520 to 819 there are two, and from 820 there are
// three. The grid always has three cards.
TEST_F(CustomersScreenTest, FigureColumnsFollowTheWidth) {
  openPage();
  CustomerFigureGrid *figures = screen->figures();
  ASSERT_NE(figures, nullptr);
  const std::pair<int, int> widths[] = {{519, 1}, {520, 2}, {819, 2}, {820, 3}};
  for (const auto &[width, columns] : widths)
    EXPECT_EQ(figures->columnsFor(width), columns) << width;
  EXPECT_EQ(figures->cards().size(), 3);
}

// A failed reload stores the server's message as the error and shows the error panel, but keeps
// the previously loaded rows.
TEST_F(CustomersScreenTest, ALoadFailureKeepsTheRowsAndShowsTheError) {
  openPage();
  server.addFault("GET", "/api/tenant/customers",
                  fake::Fault::answer(500, R"({"message":"Down for maintenance."})"));
  await(screen->_load());
  EXPECT_EQ(screen->error(), QStringLiteral("Down for maintenance."));
  EXPECT_EQ(screen->rows().size(), 3u);
  EXPECT_NE(screen->frame()->errorPanel(), nullptr);
}

} // namespace
} // namespace kordal
