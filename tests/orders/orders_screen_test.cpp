// The orders page over a real state and the fake API: row actions per permission set, the
// demo's locks, delete, export, the pay sheet's checks and the receipt after a payment.

#include "core/async.h"
#include "features/orders/orders_pay_sheet.h"
#include "features/orders/orders_screen.h"
#include "features/pos/pos_order_edit_page.h"
#include "features/pos/pos_screen.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt_preview.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "printing/printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/cashier_session.h"
#include "support/fake_api/fake_api_internal.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

class OrdersScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // Stops when the base fixture already failed fatally, so nothing below runs against a state
    // that was never built.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window.resize(1200, 800);
    window.show();
    area = MessageArea::of(&window);
    // Every text the window's message area shows is appended to messages, which sawMessage polls
    // and some tests clear between steps.
    QObject::connect(area, &MessageArea::messageShown, [this](const QString &t) { messages << t; });
  }
  void TearDown() override {
    // Clears the edit route that tests install with setOrderEditRoute before the screen is
    // deleted, so a later test starts with no Edit items action; deleting a null screen is a
    // no-op.
    setOrderEditRoute({});
    delete screen;
    StateTest::TearDown();
  }
  void asUser(QStringList permissions, bool demo = false) {
    // Replaces the session with a cashier session built from the admin one and holding only the
    // given permissions, so each check sees exactly that set.
    AppStateProbe(*state).setSession(cashierSession(admin, std::move(permissions), demo));
  }
  void asDemoAdmin() {
    // Keeps every admin right and only marks the session as demo, so any locked action is locked
    // by the demo rule and not by a missing permission.
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
  }
  // The screen in the smallest window the app allows, beside the collapsed sidebar.
  void openAtTheMinimumWindow(double textScale) {
    // The text scale goes to the whole application's theme, so callers set it back to 1.0 once
    // they are done.
    applyTheme(*qApp, ThemeMode::Light, textScale);
    window.resize(960, 680);
    open();
    // open() first sizes the screen to 1100x700; this shrinks it afterwards to the room left
    // beside the collapsed sidebar.
    screen->resize(700, 640);
  }
  OrdersScreen *open() {
    screen = new OrdersScreen(*state, &window);
    screen->resize(1100, 700);
    screen->show();
    return screen;
  }
  // Builds a row's actions and reparents each to a local holder so they are all deleted on return.
  // A place is compared with the size hint of the last tool button seen before it, so places must
  // come after at least one button, as the four base actions always do here.
  QStringList keysOf(const Json &row) {
    QWidget holder;
    QStringList keys;
    QSize button;
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keys << w->objectName();
      if (qobject_cast<QToolButton *>(w)) button = w->sizeHint();
      if (w->objectName() == QLatin1String("order-action-place")) {
        EXPECT_EQ(w->size(), button) << "a place that does not line up with the buttons";
      }
    }
    return keys;
  }
  // The shown button of that key (rebuilt headers leave their old one until it is deleted).
  QPushButton *shownButton(const char *key) {
    // Headers that were rebuilt are only gone once their deferred deletes run; flushing them first
    // leaves just the live button, and zero or several matches give null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto buttons = screen->findChildren<QPushButton *>(QString::fromLatin1(key));
    return buttons.size() == 1 ? buttons.first() : nullptr;
  }
  bool sawMessage(const QString &text) {
    // Polls for up to ten seconds, because messages arrive from asynchronous requests.
    return waitUntil([&] { return messages.contains(text); }, 10000);
  }

  AuthSession admin;
  QWidget window;
  MessageArea *area = nullptr;
  // Every message text shown since SetUp or since the test last cleared it.
  QStringList messages;
  // Owned by the test: deleted in TearDown, or deleted and nulled by tests that open it more than
  // once.
  OrdersScreen *screen = nullptr;
};

// A minimal list row with id 5, so every per-row key below ends in "-5".
Json row5(const char *status, const char *payment) {
  return Json{{"id", 5}, {"order_number", "5"}, {"status", status}, {"payment_status", payment}};
}

TEST_F(OrdersScreenTest, RowActionsFollowThePermissionsWithPlacesThatLineUp) {
  // Any non-empty route makes Edit items available; the page it returns is never opened in this
  // test.
  setOrderEditRoute([](AppState &, const Json &) -> QWidget * { return nullptr; });
  const QStringList base{"order-view-5", "order-preview-5", "order-print-5", "order-labels-5"};
  const QString place = QStringLiteral("order-action-place");
  asUser({"orders.edit", "orders.manage", "orders.delete"});
  open();
  // With all three permissions a cancelled order keeps places where Edit and Pay would be, so
  // Delete stays in the same column as on other rows.
  EXPECT_EQ(keysOf(row5("cancelled", "unpaid")),
            (base + QStringList{place, place, "order-delete-5"}));
  EXPECT_EQ(keysOf(row5("pending", "unpaid")),
            (base + QStringList{"order-edit-5", "order-pay-5", "order-delete-5"}));
  asUser({"orders.edit"});
  // With only orders.edit, a paid order keeps Edit and a place for Pay; Delete, which this set
  // lacks, leaves no place at all.
  EXPECT_EQ(keysOf(row5("pending", "paid")), (base + QStringList{"order-edit-5", place}));
  asUser({"orders.manage"});
  EXPECT_EQ(keysOf(row5("pending", "unpaid")), (base + QStringList{"order-pay-5"}));
  asUser({"orders.delete"});
  EXPECT_EQ(keysOf(row5("pending", "paid")), (base + QStringList{"order-delete-5"}));
  asUser({});
  // With no permissions only view, preview, print and labels remain.
  EXPECT_EQ(keysOf(row5("pending", "unpaid")), base);

  // A queued sale: keyed by its reference, never Edit items or Delete.
  asUser({"orders.edit", "orders.manage", "orders.delete"});
  // Id 0 with an offline_ref is the shape of a sale that has not reached the server yet; its keys
  // use the reference, and Edit and Delete become places around Pay.
  const Json queued{{"id", 0},
                    {"order_number", "T-1A2B3C4D"},
                    {"offline_ref", "T-1A2B3C4D"},
                    {"payment_status", "unpaid"}};
  EXPECT_EQ(keysOf(queued), (QStringList{"order-view-T-1A2B3C4D", "order-preview-T-1A2B3C4D",
                                         "order-print-T-1A2B3C4D", "order-labels-T-1A2B3C4D", place,
                                         "order-pay-T-1A2B3C4D", place}));

  // Without an edit page there is no Edit items action and no place for it.
  setOrderEditRoute({});
  // The same full permission set, but with no route neither Edit nor its place appears.
  EXPECT_EQ(keysOf(row5("pending", "unpaid")),
            (base + QStringList{"order-pay-5", "order-delete-5"}));
}

TEST_F(OrdersScreenTest, AStateChangeThatChangesNothingShownBuildsNothing) {
  await(state->refreshOrders());
  open();
  // Old widgets scheduled for deletion are flushed before the baseline, so the pointers taken
  // below are the live ones.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int builds = screen->builds();
  // QPointer turns null when its widget is deleted, which is how the test sees whether a part was
  // rebuilt.
  QPointer<PageHeader> header = screen->findChild<PageHeader *>();
  QPointer<QPushButton> exportButton = shownButton("orders-export");
  ASSERT_TRUE(header);
  ASSERT_TRUE(exportButton);

  // The same list again (a new copy with the same rows), and a change elsewhere.
  await(state->refreshOrders());
  // A page selection plus a change notification, neither of which alters what this screen shows.
  state->selectPage(3);
  state->notifyChanged();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // No build at all: the equal list and the unrelated change are both recognised as nothing new.
  EXPECT_EQ(screen->builds(), builds);
  EXPECT_TRUE(header);
  EXPECT_EQ(shownButton("orders-export"), exportButton.data());

  // A filter changes the rows and the count: the header and the table follow, the date bar
  // stays.
  QPointer<QWidget> dateBar = screen->findChild<QWidget *>(QStringLiteral("orders-date-bar"));
  ASSERT_TRUE(dateBar);
  screen->pickFilter(QStringLiteral("paymentStatus"), QStringLiteral("partial"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Two builds, one for the header and one for the table, since the filter changes the rows and
  // the count.
  EXPECT_EQ(screen->builds(), builds + 2);
  // The header was replaced, so the old pointer is now null, while the date bar survived
  // untouched.
  EXPECT_FALSE(header);
  EXPECT_TRUE(dateBar);
}

TEST_F(OrdersScreenTest, EditItemsOpensTheTillOnTheOrderAndRefreshesAfterTheSave) {
  setOrderEditRoute(&editOrderRoute);
  // A stored pending takeaway order with two of item 105, which the editor must load into the
  // till.
  server.withStore([](Json &store) {
    store["orders"].push_back(
        Json{{"id", 77},
             {"order_number", "1077"},
             {"status", "pending"},
             {"payment_status", "unpaid"},
             {"order_type", "takeaway"},
             {"subtotal", 30},
             {"total", 30},
             {"items", Json::array({Json{{"menu_item_id", 105}, {"quantity", 2}}})}});
  });
  // The row carries no items; the quantity of 2 checked below has to come from the stored order.
  const Json row{
      {"id", 77}, {"order_number", "1077"}, {"status", "pending"}, {"payment_status", "unpaid"}};

  // Offline the editor does not open.
  auto *root = new QWidget;
  Navigator navigator(root);
  navigator.resize(1280, 800);
  navigator.show();
  // The screen lives under the navigator rather than the window, so that area's messages are
  // collected too.
  QObject::connect(MessageArea::of(&navigator), &MessageArea::messageShown,
                   [this](const QString &t) { messages << t; });
  auto *orders = new OrdersScreen(*state, root);
  goOffline();
  // Offline the call finishes with the refusal and without pushing a page, so the navigator still
  // has nothing to pop.
  await(orders->editOrderItems(row));
  EXPECT_TRUE(sawMessage(QStringLiteral("Editing an order re-prices it on the server, so it needs "
                                        "a connection. This one cannot be saved offline.")));
  EXPECT_FALSE(navigator.canPop());
  connectivity.setOnline(true);
  // Waits for the state to see the connection again before the second attempt.
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));

  // Started without awaiting so the test can drive the page while the call is still running.
  fireAndForget(orders->editOrderItems(row), QStringLiteral("test"));
  PosOrderEditPage *page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<PosOrderEditPage *>(navigator.currentPage());
    return page != nullptr;
  }));
  EXPECT_EQ(page->edit().orderNumber, QStringLiteral("1077"));
  PosScreenState &till = page->screen()->state();
  // The cart key is the menu item id with no variant and an empty text part.
  EXPECT_EQ(till.cart().quantityOf(CartKey{105, std::nullopt, QString()}), 2);
  till.addToCart(CartKey{104, std::nullopt, QString()}, 1);
  // Clearing the log first means the counts below cover only the save.
  server.clearRequests();
  fireAndForget(till._submit(), QStringLiteral("test"));
  // The edit page pops itself once the save succeeds.
  ASSERT_TRUE(waitUntil([&] { return !navigator.canPop(); }));
  EXPECT_EQ(requestCount("PUT", "/api/tenant/orders/77/items"), 1u);
  // The list is read again once the page closed with true.
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/orders") > 0; }));
  // One added line of item 104 beside the loaded 105 gives two stored item lines.
  const Json stored = *fake::detail::rowById(server.storeCopy()["orders"], 77);
  EXPECT_EQ(stored["items"].size(), 2u);
}

TEST_F(OrdersScreenTest, TheDemoSeesDisabledWritesWithTheRefusalAsTooltip) {
  // A route is set so Edit items is among the actions that must be locked.
  setOrderEditRoute([](AppState &, const Json &) -> QWidget * { return nullptr; });
  asDemoAdmin();
  open();
  QWidget holder;
  const QString refusal = QStringLiteral("The public demo cannot change orders. Sign in to your "
                                         "own restaurant to record payments or delete an order.");
  int locked = 0;
  for (QWidget *w : screen->_rowActions(row5("pending", "unpaid"))) {
    w->setParent(&holder);
    const QString key = w->objectName();
    // Only the three writing actions (edit, pay, delete) are locked; view, preview, print and
    // labels stay enabled.
    if (key == "order-edit-5" || key == "order-pay-5" || key == "order-delete-5") {
      EXPECT_FALSE(w->isEnabled()) << qPrintable(key);
      EXPECT_EQ(w->toolTip(), refusal);
      ++locked;
    } else {
      EXPECT_TRUE(w->isEnabled()) << qPrintable(key);
    }
  }
  // Exactly three locked actions, so none of them went missing from the row.
  EXPECT_EQ(locked, 3);
  // Export still works for the demo.
  QPushButton *exportButton = shownButton("orders-export");
  ASSERT_NE(exportButton, nullptr);
  EXPECT_TRUE(exportButton->isEnabled());
}

TEST_F(OrdersScreenTest, DeletingSendsDeleteThenReportsAndOfflineShowsTheRefusal) {
  // Copies the first stored order as 1023, so the delete has a real row to remove.
  server.withStore([](Json &store) {
    Json order = store["orders"][0];
    order["id"] = 1023;
    order["order_number"] = "1023";
    store["orders"].push_back(order);
  });
  open();
  const Json row{{"id", 1023}, {"order_number", "1023"}};
  // Kept as a live task and not awaited, because it waits on the confirm dialog that the test has
  // to click.
  QCoro::Task<> task = screen->_delete(row);
  QPushButton *confirm = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    confirm = window.findChild<QPushButton *>(QStringLiteral("confirm-dialog-confirm"));
    return confirm != nullptr && confirm->isVisible();
  }));
  auto *message = window.findChild<QLabel *>(QStringLiteral("confirm-dialog-message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("Delete order #1023? This cannot be undone."));
  confirm->click();
  // The report after a successful delete names the action and the order number.
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · #1023")));
  EXPECT_EQ(requestCount("DELETE", "/api/tenant/orders/1023"), 1u);
  // The row is gone from the fake server's store, not only from the list.
  EXPECT_EQ(fake::detail::rowById(server.storeCopy()["orders"], 1023), nullptr);

  goOffline();
  messages.clear();
  QCoro::Task<> offline = screen->_delete(row);
  ASSERT_TRUE(waitUntil([&] {
    confirm = window.findChild<QPushButton *>(QStringLiteral("confirm-dialog-confirm"));
    // Waits for the confirm button to be enabled as well, so the click lands on the new dialog.
    return confirm != nullptr && confirm->isVisible() && confirm->isEnabled();
  }));
  confirm->click();
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  // Offline the delete is refused with the state's refusal text for that path, behind the generic
  // failure prefix.
  EXPECT_EQ(messages.first(),
            QStringLiteral("Something went wrong · ") +
                state->offlineRefusalText(QStringLiteral("/api/tenant/orders/1023")));
  // Still one DELETE in total: the offline attempt never reached the server.
  EXPECT_EQ(requestCount("DELETE", "/api/tenant/orders/1023"), 1u);
}

TEST_F(OrdersScreenTest, ExportWritesTheVisibleRowsIntoDownloadsWithTheButtonDisabled) {
  await(state->refreshOrders());
  open();
  // Filters to partly paid orders so the file can be checked for the filter's rows only.
  screen->pickFilter(QStringLiteral("paymentStatus"), QStringLiteral("partial"));
  QCoro::Task<> running = screen->_export();
  QPushButton *button = shownButton("orders-export");
  ASSERT_NE(button, nullptr);
  // QCoro tasks run eagerly up to their first suspension, so this reads the button while the
  // export is still in flight.
  const bool disabledWhileSaving = !button->isEnabled() && screen->exporting();
  await(std::move(running));
  // The file is named orders_ plus today's date as yyyy-MM-dd and goes into the home folder's
  // Downloads.
  const QString name = QStringLiteral("orders_") +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(".csv");
  const QString path = QDir::home().filePath(QStringLiteral("Downloads/") + name);
  ASSERT_TRUE(QFile::exists(path)) << qPrintable(path);
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  EXPECT_TRUE(disabledWhileSaving);
  ASSERT_NE(shownButton("orders-export"), nullptr);
  EXPECT_TRUE(shownButton("orders-export")->isEnabled());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A UTF-8 byte order mark, then the title, the date range, the payment filter and a blank line,
  // all with CRLF line ends.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFOrders\r\nAll Time\r\nPartial\r\n\r\n"));
  const QString text = QString::fromUtf8(bytes);
  SCOPED_TRACE(text.toStdString());
  // ORD-1003 is partly paid and so appears; ORD-1001 is left out by the filter.
  EXPECT_TRUE(text.contains(QStringLiteral("ORD-1003,Tanvir Ahmed,Delivery,Preparing,Partial,")));
  EXPECT_FALSE(text.contains(QStringLiteral("ORD-1001")));
  // Removes the file so the next run does not find an old export.
  QFile::remove(path);
}

TEST_F(OrdersScreenTest, TheOfflineAndWaitingStripsAndTheCount) {
  // The orders are fetched before going offline, so the screen has rows to show.
  await(state->refreshOrders());
  goOffline();
  open();
  EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("orders-offline-strip")), nullptr);
  EXPECT_EQ(screen->findChild<QWidget *>(QStringLiteral("orders-waiting-strip")), nullptr);
  // The four rows fetched earlier are still shown while offline.
  EXPECT_EQ(screen->rows().size(), 4u);
}

// In the smallest window the app allows, at both text sizes, the table shows every order
// number whole; a name too long for its column ends in "…" and shows whole as its tooltip.
TEST_F(OrdersScreenTest, NumbersShowWholeAndLongNamesEndInAnEllipsisAtTheMinimumWindow) {
  const QString longName =
      QStringLiteral("Shahriar Mahmud Chowdhury of the Gulshan Avenue Tower Office");
  // Every stored order gets the same long name, both as a customer object and as customer_name.
  server.withStore([&](Json &store) {
    for (Json &order : store["orders"]) {
      order["customer"] = Json{{"name", longName.toStdString()}};
      order["customer_name"] = longName.toStdString();
    }
  });
  await(state->refreshOrders());
  for (const double scale : {1.0, 1.15}) {
    SCOPED_TRACE(scale);
    openAtTheMinimumWindow(scale);
    // Waits until the table has built its number labels before measuring them.
    ASSERT_TRUE(waitUntil([&] {
      return !screen->findChildren<ElidedLabel *>(QStringLiteral("order-number")).isEmpty();
    }));
    // Layout settles asynchronously, so this waits until at least three visible numbers exist and
    // none is elided before the checks below repeat it with messages.
    EXPECT_TRUE(waitUntil([&] {
      int whole = 0;
      for (ElidedLabel *number :
           screen->findChildren<ElidedLabel *>(QStringLiteral("order-number"))) {
        if (!number->isVisible()) continue;
        if (number->isElided()) return false;
        ++whole;
      }
      return whole >= 3;
    }));
    int numbers = 0;
    for (ElidedLabel *number :
         screen->findChildren<ElidedLabel *>(QStringLiteral("order-number"))) {
      if (!number->isVisible()) continue;
      ++numbers;
      EXPECT_FALSE(number->isElided()) << number->text().toStdString() << " at " << number->width();
    }
    EXPECT_GE(numbers, 3);
    int names = 0;
    for (ElidedLabel *name :
         screen->findChildren<ElidedLabel *>(QStringLiteral("order-customer"))) {
      // Only visible labels holding the long name are counted.
      if (!name->isVisible() || name->text() != longName) continue;
      ++names;
      EXPECT_TRUE(name->shownText().endsWith(QStringLiteral("…")));
      EXPECT_EQ(name->toolTip(), longName);
    }
    EXPECT_GE(names, 1);
    // Deleting and nulling here lets the next scale open a fresh screen and keeps TearDown from
    // deleting it twice.
    delete screen;
    screen = nullptr;
  }
  // Restores the normal text scale for the tests that follow.
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

// In the smallest window the app allows, at both text sizes, the type, status and payment
// badges show their whole labels and every column title shows whole or ends in "…"; what the
// table cannot hold scrolls sideways, so every row action can be reached inside the table.
TEST_F(OrdersScreenTest, AtTheMinimumWindowBadgesShowWholeAndEveryActionCanBeReached) {
  // A route is set so the Edit items buttons are among the actions that must fit.
  setOrderEditRoute([](AppState &, const Json &) -> QWidget * { return nullptr; });
  await(state->refreshOrders());
  for (const double scale : {1.0, 1.15}) {
    SCOPED_TRACE(scale);
    openAtTheMinimumWindow(scale);
    QTableView *view = nullptr;
    // Rows and their action buttons appear after the table is shown, so it waits for both.
    ASSERT_TRUE(waitFor("the table with its delete buttons", [&] {
      view = screen->findChild<QTableView *>(QStringLiteral("data-table-view"));
      return view && view->isVisible() &&
             !screen->findChildren<QToolButton *>(QRegularExpression("^order-delete-")).isEmpty();
    }));
    auto *header = qobject_cast<DataTableHeader *>(view->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // Every column title is either whole or cut with a trailing ellipsis.
    for (int section = 0; section < header->count(); ++section) {
      const QString whole = view->model()->headerData(section, Qt::Horizontal).toString();
      const QString shown = header->shownTitle(section);
      EXPECT_TRUE(shown == whole || shown.endsWith(QStringLiteral("…")))
          << whole.toStdString() << " shows as " << shown.toStdString();
    }
    int badges = 0;
    for (StatusBadge *badge : view->findChildren<StatusBadge *>()) {
      if (!badge->isVisible()) continue;
      ++badges;
      EXPECT_EQ(badge->shownLabel(), badge->label())
          << badge->label().toStdString() << " at " << badge->width();
    }
    // Three badges (type, status and payment) on each of the four rows.
    EXPECT_GE(badges, 3 * 4);

    // Scrolls the table all the way right, where the action column sits.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    const QList<QToolButton *> actions =
        view->findChildren<QToolButton *>(QRegularExpression("^order-(view|delete)-"));
    // View and Delete buttons for each of the four rows.
    EXPECT_GE(actions.size(), 2 * 4);
    EXPECT_TRUE(waitFor("every action inside the table scrolled to its end", [&] {
      for (QToolButton *button : actions) {
        // Maps each button's top-left into viewport coordinates and needs its whole rectangle
        // inside the viewport.
        const QRect at(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
        if (!view->viewport()->rect().contains(at)) return false;
      }
      return true;
    }));
    delete screen;
    screen = nullptr;
  }
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

// ---- pay sheet

class OrdersPayTest : public OrdersScreenTest {};

TEST_F(OrdersPayTest, AmountChecksRoundingAndTheMethodSentAsNull) {
  auto draftFor = [](double due) {
    // A draft for order 1002 whose due is the given total, with no offline id.
    auto draft = detail::newPayDraft(Json{{"id", 1002}, {"total", due}}, std::nullopt);
    return draft;
  };
  auto draft = draftFor(0);
  // A zero due fills the amount with "0.00", which is refused before any request.
  EXPECT_EQ(draft->amountText, QStringLiteral("0.00"));
  EXPECT_FALSE(await(submitOrderPayment(*state, draft)));
  EXPECT_EQ(draft->error, QStringLiteral("Enter an amount greater than 0"));

  draft = draftFor(100);
  draft->amountText = QStringLiteral("100.01");
  EXPECT_FALSE(await(submitOrderPayment(*state, draft)));
  // The refusal shows the due with the taka sign and two decimals.
  EXPECT_EQ(draft->error, QStringLiteral("Amount exceeds the due (৳100.00)"));
  // Malformed text is refused with the same message as zero.
  draft->amountText = QStringLiteral("1.2.3");
  EXPECT_FALSE(await(submitOrderPayment(*state, draft)));
  EXPECT_EQ(draft->error, QStringLiteral("Enter an amount greater than 0"));
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders/1002/pay"), 0u);

  // A third decimal is not read in part; the due typed with spaces around it is.
  draft->amountText = QStringLiteral("100.004");
  EXPECT_FALSE(await(submitOrderPayment(*state, draft)));
  EXPECT_EQ(draft->error, QStringLiteral("Enter an amount greater than 0"));
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders/1002/pay"), 0u);
  // No method chosen goes as null.
  draft->amountText = QStringLiteral(" 100.00 ");
  draft->paymentMethodId.reset();
  // A note of only spaces is sent as null, as is the missing method.
  draft->noteText = QStringLiteral("  ");
  ASSERT_TRUE(await(submitOrderPayment(*state, draft)));
  const auto sent = server.requestsTo("POST", "/api/tenant/orders/1002/pay");
  ASSERT_EQ(sent.size(), 1u);
  const Json body = sent[0].json();
  EXPECT_EQ(body["amount"], 100.0);
  EXPECT_TRUE(body["paymentMethodId"].is_null());
  EXPECT_TRUE(body["note"].is_null());
}

TEST_F(OrdersPayTest, TheSheetFillsHalfTheDueAndOffersActiveMethods) {
  server.withStore([](Json &store) {
    // Turns off the method at index 1 of the stored list and renames the one with id 1, which must
    // still be offered.
    store["paymentMethods"][1]["isActive"] = false;
    (*fake::detail::rowById(store["paymentMethods"], 1))["name"] = "Cash & Card";
  });
  open();
  const Json order{
      {"id", 1002}, {"order_number", "1002"}, {"total", 150.25}, {"payment_method_id", 3}};
  // The sheet task starts eagerly, so its widgets show up in the window while the test holds the
  // task.
  QCoro::Task<bool> sheet = PayOrderSheet(screen, order, std::nullopt, *state);
  QLineEdit *amount = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (amount = window.findChild<QLineEdit *>(QStringLiteral("pay-amount"))); }));
  // The amount starts at the full due.
  EXPECT_EQ(amount->text(), QStringLiteral("150.25"));
  window.findChild<QPushButton *>(QStringLiteral("pay-half-due"))->click();
  // Half of 150.25 is 75.125, shown rounded up to 75.13.
  EXPECT_EQ(amount->text(), QStringLiteral("75.13"));
  // The methods arrive after the sheet opens, so the test waits for the "none" choice first.
  ASSERT_TRUE(waitUntil([&] {
    return window.findChild<QPushButton *>(QStringLiteral("pay-method-none")) != nullptr;
  }));
  ASSERT_NE(window.findChild<QPushButton *>(QStringLiteral("pay-method-1")), nullptr);
  // A method's name is shown whole, never as a keyboard shortcut.
  EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("pay-method-1"))->text(),
            QStringLiteral("Cash && Card"));
  EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("pay-method-2")), nullptr); // inactive
  auto *chosen = window.findChild<QPushButton *>(QStringLiteral("pay-method-3"));
  ASSERT_NE(chosen, nullptr);
  // The order's payment_method_id of 3 is preselected.
  EXPECT_TRUE(chosen->isChecked()); // the order's own method
  EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("pay-offline-note")), nullptr);
  // Cancel ends the sheet with false.
  window.findChild<QPushButton *>(QStringLiteral("form-sheet-cancel"))->click();
  EXPECT_FALSE(await(std::move(sheet)));
}

TEST_F(OrdersPayTest, AQueuedOrderShowsTheOfflineNoteAndQueuesToItsLocalPath) {
  open();
  const QString outboxId = QStringLiteral("5c1f0e2a-0000-4000-8000-000000000001");
  // A queued sale: id 0, a local reference and the outbox id the payment must be tied to.
  const Json row{{"id", 0},
                 {"order_number", "T-5C1F0E2A"},
                 {"offline_ref", "T-5C1F0E2A"},
                 {"offline_id", outboxId.toStdString()},
                 {"total", 80}};
  // orderOfflineId gives the row's outbox id, which sends the payment to the queue instead of the
  // server.
  QCoro::Task<bool> sheet = PayOrderSheet(screen, row, orderOfflineId(row), *state);
  QPushButton *save = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (save = window.findChild<QPushButton *>(QStringLiteral("form-sheet-save"))); }));
  EXPECT_NE(window.findChild<QWidget *>(QStringLiteral("pay-offline-note")), nullptr);
  // Saving with the prefilled full due of 80.
  save->click();
  EXPECT_TRUE(await(std::move(sheet)));
  const auto payments = state->queuedPayments();
  ASSERT_TRUE(payments);
  ASSERT_EQ(payments->size(), 1);
  // The queued payment targets the local path built from the outbox id.
  EXPECT_EQ(payments->first().path, AppState::queuedOrderPayPath(outboxId));
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders/0/pay"), 0u);
}

// The row's pay action opens one sheet at a time; once that sheet closes, it opens again.
TEST_F(OrdersPayTest, TheRowsPayOpensOneSheetAtATime) {
  await(state->refreshOrders());
  open();
  const Json row{{"id", 1002}, {"order_number", "1002"}, {"total", 100}};
  // Counts open sheets by their visible cancel buttons, after flushing deferred deletes so closed
  // sheets are not counted.
  auto sheets = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int shown = 0;
    for (QPushButton *b : window.findChildren<QPushButton *>(QStringLiteral("form-sheet-cancel")))
      shown += b->isVisible() ? 1 : 0;
    return shown;
  };
  QCoro::Task<> first = screen->_pay(row);
  ASSERT_TRUE(waitUntil([&] { return sheets() == 1; }));
  QCoro::Task<> second = screen->_pay(row);
  // The second call returns at once instead of opening a second sheet.
  EXPECT_TRUE(waitUntil([&] { return second.isReady(); }, 2000)); // refused at once
  settleEvents(5);
  EXPECT_EQ(sheets(), 1);
  auto cancelAll = [&] {
    for (QPushButton *b : window.findChildren<QPushButton *>(QStringLiteral("form-sheet-cancel")))
      if (b->isVisible()) b->click();
  };
  // Cancels what is open, lets events run, then cancels anything that showed up meanwhile.
  cancelAll();
  settleEvents(5);
  cancelAll();
  await(std::move(first));
  await(std::move(second));
  ASSERT_TRUE(waitUntil([&] { return sheets() == 0; }));

  // After the first sheet closed, the action opens a sheet again.
  QCoro::Task<> again = screen->_pay(row);
  ASSERT_TRUE(waitUntil([&] { return sheets() == 1; }));
  cancelAll();
  await(std::move(again));
  // Every sheet was cancelled, so nothing was posted.
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders/1002/pay"), 0u);
}

class OrdersAutoPrintTest : public OrdersScreenTest {
protected:
  void SetUp() override {
    OrdersScreenTest::SetUp();
    if (HasFatalFailure()) return;
    server.withStore([](Json &store) {
      // Every stored printer settings row prints automatically, and one receipt printer is
      // configured below for this tenant.
      for (Json &row : store["printerSettings"]) row["autoPrint"] = true;
    });
    saveConfiguredPrinters(*preferences, printTenantKey(*state),
                           {ConfiguredPrinter(QStringLiteral("usb://xp"))});
    await(state->refreshOrders());
    open();
  }
  // Pays through the list's action with the given amount (the full due when empty).
  void payFromList(qint64 id, const QString &amount) {
    Json row;
    // Takes the row as the list holds it, as the row's Pay action would.
    for (const Json &r : *state->orders())
      if (orderId(r) == id) row = r;
    ASSERT_TRUE(row.is_object());
    QCoro::Task<> pay = screen->_pay(row);
    QPushButton *save = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (save = window.findChild<QPushButton *>(QStringLiteral("form-sheet-save")));
    }));
    // Replaces the prefilled full due only when an amount is given.
    if (!amount.isEmpty()) {
      auto *field = window.findChild<QLineEdit *>(QStringLiteral("pay-amount"));
      field->clear();
      QTest::keyClicks(field, amount);
    }
    save->click();
    await(std::move(pay));
  }
  testing::FakePrintQueue queue;
};

TEST_F(OrdersAutoPrintTest, AFullPaymentPrintsOneReceiptAPartPaymentNone) {
  // One unit out of the due leaves the order partly paid, so nothing prints.
  payFromList(1002, QStringLiteral("1"));
  settleEvents(20);
  EXPECT_EQ(queue.finishedJobs().size(), 0);
  payFromList(1002, QString());
  // Paying the rest completes the order and prints one receipt; the extra settling then checks
  // that no second job follows.
  ASSERT_TRUE(waitUntil([&] { return queue.finishedJobs().size() == 1; }));
  settleEvents(20);
  EXPECT_EQ(queue.finishedJobs().size(), 1);
}

TEST_F(OrdersAutoPrintTest, APaidOrderWithoutItemsSaysTheReceiptDidNotPrint) {
  // Without stored items the receipt cannot be built, so the paid order reports that and prints
  // nothing.
  server.withStore(
      [](Json &store) { fake::detail::rowById(store["orders"], 1002)->erase("items"); });
  payFromList(1002, QString());
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Offline — the receipt did not print: this order’s items are not "
                                "saved on this device. Print it once back online.")));
  EXPECT_EQ(queue.finishedJobs().size(), 0);
}

// ---- the row's print actions

class OrdersPrintActionsTest : public OrdersScreenTest {
protected:
  void SetUp() override {
    OrdersScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // One receipt printer and one printer in the label role, so both print actions have a target.
    saveConfiguredPrinters(*preferences, printTenantKey(*state),
                           {ConfiguredPrinter(QStringLiteral("usb://xp")),
                            ConfiguredPrinter(QStringLiteral("Label Q"), PrinterRole::label)});
    await(state->refreshOrders());
    open();
  }
  // Returns a null Json when the order is not in the list.
  Json rowOf(qint64 id) {
    for (const Json &r : *state->orders())
      if (orderId(r) == id) return r;
    return Json();
  }
  QStringList jobTitles() {
    QStringList titles;
    for (const testing::FakeQueueJob &job : queue.finishedJobs())
      titles << QString::fromUtf8(job.title);
    return titles;
  }
  testing::FakePrintQueue queue;
};

TEST_F(OrdersPrintActionsTest, PreviewPrintAndLabelsOfARow) {
  // The list's row is not what prints: each action shows and prints the order as fetched.
  Json row = rowOf(1002);
  ASSERT_TRUE(row.is_object());
  row["order_number"] = "LIST-ROW";
  const Json store = server.storeCopy();
  const QString number = jsonText((*fake::detail::rowById(store["orders"], 1002))["order_number"]);
  // The preview shows the stored number, not "LIST-ROW", and queues no print job.
  await(screen->_preview(row));
  QPointer<ReceiptPreviewDialog> preview = window.findChild<ReceiptPreviewDialog *>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->preview()->data().orderNumber, number);
  EXPECT_TRUE(queue.jobs().isEmpty());
  // Asks the dialog to close, then waits for its deletion.
  Q_EMIT preview->closeRequested();
  ASSERT_TRUE(waitUntil([&] { return preview.isNull(); }));

  await(screen->_print(row));
  EXPECT_TRUE(sawMessage(QStringLiteral("Receipt sent to the printer")));
  await(screen->_labels(row));
  EXPECT_TRUE(sawMessage(QStringLiteral("Labels sent to the printer")));
  // Each job title carries the stored order number.
  EXPECT_EQ(jobTitles(),
            (QStringList{QStringLiteral("Receipt ") + number, QStringLiteral("Labels ") + number}));
  // Preview, print and labels each fetch the order once, so three GETs.
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders/1002"), 3u);
}

TEST_F(OrdersPrintActionsTest, AnOrderWhoseItemsAreNotHereIsNeitherShownNorPrinted) {
  server.withStore(
      [](Json &store) { fake::detail::rowById(store["orders"], 1002)->erase("items"); });
  const Json row = rowOf(1002);
  const QString refusal = QStringLiteral(
      "Offline — this order’s items are not saved on this device. Print it once back online.");
  using Action = QCoro::Task<> (OrdersScreen::*)(Json);
  OrdersScreen *const target = screen;
  for (const Action action :
       {&OrdersScreen::_preview, &OrdersScreen::_print, &OrdersScreen::_labels}) {
    messages.clear();
    await((target->*action)(row));
    EXPECT_TRUE(sawMessage(refusal));
  }
  // After events settle no preview exists and nothing reached the queue.
  settleEvents(10);
  EXPECT_EQ(window.findChild<ReceiptPreviewDialog *>(), nullptr);
  EXPECT_TRUE(queue.jobs().isEmpty());
}

} // namespace
} // namespace kordal
