// The payment methods page, the transfer sheet and the transactions page against the fake
// tenant API: the balances fallback, the rights, quick add, the toggle's lenient flag, the
// method form, the transfer's checks and its two ledger rows, and the transactions' query,
// totals and CSV.
#include "core/clock.h"
#include "core/report_export.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_payment_methods_screen.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "settings/settings_page_fixture.h"
#include "support/task_run.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace kordal {
namespace {

// The tests expect this text both as the tooltip of every write the demo disables and as the lock
// text of the sheets it opens.
const QString kPaymentsDemoRefusal = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");

// The methods screen opened last is kept in screen. rowOf, actionsOf and actionKeys all read from
// it, so openMethods must run before them.
class PaymentsTest : public SettingsPageTest {
protected:
  // Both store lists are replaced together. The ledger defaults to empty, which gives every method
  // a balance of 0.
  void setMethods(const char *rows, const char *ledger = "[]") {
    server.withStore([&](Json &store) {
      store["paymentMethods"] = parseJson(std::string_view(rows));
      store["paymentLedger"] = parseJson(std::string_view(ledger));
    });
  }
  PaymentMethodsScreen *openMethods(int width = 1280) {
    screen = show(new PaymentMethodsScreen(*state), width);
    // EXPECT rather than ASSERT, so a load that never ends is reported but the helper still
    // returns the screen. The two settles then let the table place its cells.
    EXPECT_TRUE(waitUntil([&] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }
  // Rows are matched by methodId. When no row has the id, an empty object is returned, so later
  // lookups on it find nothing.
  Json rowOf(qint64 id) const {
    for (const Json &row : screen->rows())
      if (methodId(row) == id) return row;
    return Json::object();
  }
  QMap<QString, QToolButton *> actionsOf(const Json &row) {
    QMap<QString, QToolButton *> keyed;
    // _rowActions builds new widgets on each call. Parenting them to holder gives them an owner,
    // and a widget that is not a QToolButton maps to nullptr.
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  QStringList actionKeys(const Json &row) {
    QStringList keys;
    // The order is the one the screen returns, which the rights test compares exactly.
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keys << w->objectName();
    }
    return keys;
  }
  // The newest widget of the key, shown or not (table cells are placed when the view lays out).
  template <typename W> W *cellOf(const char *key) const {
    // Deferred deletes are flushed first, so cells from an earlier layout that are scheduled for
    // deletion are not picked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<W *> all = window->findChildren<W *>(QString::fromLatin1(key));
    return all.isEmpty() ? nullptr : all.back();
  }
  // True while any overlay of the window is open, whether that is a sheet or a confirm dialog.
  bool layerOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  // selectAll makes the key clicks replace the field's text instead of adding to it. The clicks
  // arrive key by key, as a user's typing does.
  void type(const char *key, const QString &text) {
    auto *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  void pick(const char *key, const QString &value) {
    auto *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    // Choices are matched by their data value, not by the text shown. A missing value fails here.
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << key << " " << value.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal of a user's pick, so it is emitted by
    // hand for the screen to react.
    Q_EMIT box->activated(index);
  }
  void answerConfirm(bool confirm) {
    QPushButton *button = nullptr;
    // The confirm dialog opens asynchronously, so the button is polled for. The lambda stores it
    // for the click.
    ASSERT_TRUE(waitUntil([&] {
      return (button = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                 : "confirm-dialog-cancel")) != nullptr;
    }));
    button->click();
  }
  // A bar can still be queued behind another one, so the area's queue counts as seen as well as
  // the shown messages.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // Only labels visible to the window count, and their text must match exactly.
  bool labelShown(const QString &text) const {
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->isVisibleTo(window.get()) && label->text() == text) return true;
    return false;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    // The caller's source location is passed on, so a task that does not end in time is reported
    // at the test's line.
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  // The JSON bodies of the recorded requests, in the order they were sent.
  std::vector<Json> bodies(const char *method, const char *path) const {
    std::vector<Json> out;
    for (const auto &request : sent(method, path)) out.push_back(request.json());
    return out;
  }

  PaymentMethodsScreen *screen = nullptr;
  // Owns the row action widgets that actionsOf and actionKeys build, and frees them with the
  // fixture.
  QWidget holder;
};

// Cash with id 1 and bKash with id 3. Keys such as payment-method-balance-1 and
// payment-method-toggle-3 are built from these ids.
const char *kTwoMethods = R"([
  {"id": 1, "name": "Cash", "type": "cash", "accountNumber": null, "isActive": true},
  {"id": 3, "name": "bKash", "type": "wallet", "accountNumber": "01711000000", "isActive": true}
])";
// Both rows belong to Cash: 1500 in and 400 out, so Cash's balance is 1500 − 400 = 1100 and
// bKash's is 0.
const char *kTwoLedger = R"([
  {"id": 1, "paymentMethodId": 1, "paymentMethodName": "Cash", "type": "order",
   "amount": 1500, "fee": 0, "direction": "in"},
  {"id": 2, "paymentMethodId": 1, "paymentMethodName": "Cash", "type": "expense",
   "amount": 400, "fee": 0, "direction": "out"}
])";

// ---------------------------------------------------------------------------- loading

TEST_F(PaymentsTest, BalancesFailureFallsBackAndBothFailingKeepTheRows) {
  // The plain list's own money fields are replaced by 0.
  setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true, "balance": 999,
                  "totalIn": 999},
                 {"id": 3, "name": "bKash", "type": "wallet", "isActive": true}])",
             kTwoLedger);
  // The balances read fails once, so the screen falls back to the plain list. Cash's own balance
  // of 999 and totalIn of 999 come out as 0, shown as ৳0.00.
  server.addFault("GET", "/api/tenant/payment-methods/balances",
                  fake::Fault::answer(500, R"({"message":"Ledger offline"})", 1));
  openMethods();
  ASSERT_EQ(screen->rows().size(), 2u);
  // The fallback counts as a good load, so there is no error and no error panel.
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_EQ(screen->frame()->errorPanel(), nullptr);
  auto *cash = cellOf<ElidedLabel>("payment-method-balance-1");
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->text(), QStringLiteral("৳0.00"));
  EXPECT_EQ(dumpJson(rowOf(1)["totalIn"]), "0");

  // Both lists failing: the panel with the error's text, the rows of the last load stay.
  server.addFault("GET", "/api/tenant/payment-methods/balances", fake::Fault::answer(500, {}, 1));
  // Each fault answers once, so both of them are used by the next load and nothing after it.
  server.addFault("GET", "/api/tenant/payment-methods",
                  fake::Fault::answer(503, R"({"message":"Maintenance"})", 1));
  // With both reads failing, the error takes the server's message text and the rows of the
  // previous load are kept.
  await(screen->_load());
  ASSERT_TRUE(screen->error().has_value());
  EXPECT_EQ(*screen->error(), QStringLiteral("Maintenance"));
  EXPECT_NE(screen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(screen->rows().size(), 2u);

  // A good load clears the error and brings the ledger's balances.
  await(screen->_load());
  EXPECT_FALSE(screen->error().has_value());
  // With no faults left, the balances come from the ledger: 1500 − 400 = 1100.
  EXPECT_EQ(methodBalance(rowOf(1)), 1100);
}

// After an online load, an offline reload sends nothing and shows the cached rows with Cash still
// at 1100 and no error.
TEST_F(PaymentsTest, OfflineShowsTheCachedBalances) {
  setMethods(kTwoMethods, kTwoLedger);
  openMethods();
  ASSERT_EQ(methodBalance(rowOf(1)), 1100);
  goOffline();
  // Clearing the requests first makes the empty check cover only the offline load.
  server.clearRequests();
  await(screen->_load());
  EXPECT_TRUE(server.requests().empty());
  ASSERT_EQ(screen->rows().size(), 2u);
  EXPECT_EQ(methodBalance(rowOf(1)), 1100);
  EXPECT_FALSE(screen->error().has_value());
}

TEST_F(PaymentsTest, TransferNeedsTwoMethodsAndAWideWindow) {
  setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true}])");
  openMethods();
  auto *transfer = find<QPushButton>("payment-method-transfer");
  ASSERT_NE(transfer, nullptr);
  // A single method leaves nothing to transfer to, so the button is off. After a reload with two
  // methods it is on.
  EXPECT_FALSE(transfer->isEnabled());
  setMethods(kTwoMethods);
  await(screen->_load());
  EXPECT_TRUE(transfer->isEnabled());
  EXPECT_TRUE(find<QPushButton>("payment-method-create")->isEnabled());

  // Narrow: no header buttons, the floating button instead.
  window->resize(700, 860);
  // The screen was sized only once by show, so it is resized by hand to follow the narrower
  // window.
  screen->resize(window->size());
  settleEvents(3);
  // At 700 wide the header's create and transfer buttons give way to a floating button. The change
  // is polled until it shows.
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("payment-method-transfer") == nullptr; }));
  EXPECT_EQ(find<QPushButton>("payment-method-create"), nullptr);
  EXPECT_NE(find<Fab>("payment-method-fab"), nullptr);
}

// ---------------------------------------------------------------------------- rights

TEST_F(PaymentsTest, DemoDisablesEveryWriteAndLocksTheSheets) {
  // bKash is inactive here, so its toggle would activate it.
  setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true},
                 {"id": 3, "name": "bKash", "type": "wallet", "isActive": false}])");
  asDemo();
  openMethods();
  EXPECT_FALSE(find<QPushButton>("payment-method-create")->isEnabled());
  EXPECT_EQ(find<QPushButton>("payment-method-create")->toolTip(), kPaymentsDemoRefusal);
  EXPECT_FALSE(find<QPushButton>("payment-method-transfer")->isEnabled());
  auto *preset = find<QPushButton>("payment-method-preset-Nagad");
  ASSERT_NE(preset, nullptr);
  EXPECT_FALSE(preset->isEnabled());
  // In demo, bKash's toggle and delete are off and carry the refusal. Edit and view stay on
  // because the sheets they open are locked instead.
  auto actions = actionsOf(rowOf(3));
  for (const char *key : {"payment-method-toggle-3", "payment-method-delete-3"}) {
    ASSERT_NE(actions.value(QString::fromLatin1(key)), nullptr) << key;
    EXPECT_FALSE(actions[QString::fromLatin1(key)]->isEnabled()) << key;
    EXPECT_EQ(actions[QString::fromLatin1(key)]->toolTip(), kPaymentsDemoRefusal) << key;
  }
  EXPECT_TRUE(actions[QStringLiteral("payment-method-edit-3")]->isEnabled());
  EXPECT_TRUE(actions[QStringLiteral("payment-method-view-3")]->isEnabled());

  // The edit sheet opens locked with the refusal as its lock text. Dismissing it ends the task
  // with false, meaning nothing was saved.
  QCoro::Task<bool> form = screen->openForm(rowOf(3));
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  EXPECT_TRUE(sheet()->locked());
  EXPECT_EQ(*sheet()->lockText(), kPaymentsDemoRefusal);
  sheet()->dismiss();
  EXPECT_FALSE(finish(form));

  std::vector<Json> rows = screen->rows();
  // The transfer sheet gets a copy of the rows and also opens locked. After both dismissals no
  // create has been posted.
  QCoro::Task<bool> transfer = showTransferSheet(screen, rows, *state);
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  EXPECT_TRUE(sheet()->locked());
  sheet()->dismiss();
  EXPECT_FALSE(finish(transfer));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/payment-methods").empty());
}

TEST_F(PaymentsTest, DeleteRightAloneGivesDeleteAndNoQuickAdd) {
  setMethods(kTwoMethods);
  // View plus delete gives each row view and delete actions, in that order. The quick add, create
  // and transfer controls are not shown at all.
  asUser({QStringLiteral("settings.view"), QStringLiteral("settings.delete")});
  openMethods();
  EXPECT_EQ(actionKeys(rowOf(3)),
            (QStringList{"payment-method-view-3", "payment-method-delete-3"}));
  EXPECT_EQ(find<QWidget>("payment-method-quick-add"), nullptr);
  EXPECT_EQ(find<QPushButton>("payment-method-create"), nullptr);
  EXPECT_EQ(find<QPushButton>("payment-method-transfer"), nullptr);

  // With no rights at all only view remains. The rows are polled because the screen rebuilds after
  // the session change.
  asUser({});
  settleEvents(2);
  EXPECT_TRUE(
      waitForEqual([&] { return actionKeys(rowOf(3)); }, QStringList{"payment-method-view-3"}));

  // Edit alone gives view, toggle and edit, and no delete.
  asUser({QStringLiteral("settings.edit")});
  settleEvents(2);
  EXPECT_TRUE(waitForEqual(
      [&] { return actionKeys(rowOf(3)); },
      QStringList{"payment-method-view-3", "payment-method-toggle-3", "payment-method-edit-3"}));
}

// ---------------------------------------------------------------------------- quick add, toggle

TEST_F(PaymentsTest, QuickAddOffersTheMissingNamesAndPostsOncePerPress) {
  // The stored method is named "cash" in lower case, yet it still hides the Cash preset, so the
  // match ignores case.
  setMethods(R"([{"id": 1, "name": "cash", "type": "cash", "isActive": true}])");
  openMethods();
  QStringList offered;
  for (const char *name : {"bKash", "Nagad", "Rocket", "Cash", "Card"})
    if (find<QPushButton>(QStringLiteral("payment-method-preset-") + QString::fromLatin1(name)))
      offered << QString::fromLatin1(name);
  EXPECT_EQ(offered, (QStringList{"bKash", "Nagad", "Rocket", "Card"}));

  // A double click while the create is held: one POST.
  server.addFault("POST", "/api/tenant/payment-methods", fake::Fault::delay(300, 1));
  // The POST is held for 300 ms, so the presses below fall within the running create.
  auto *bkash = find<QPushButton>("payment-method-preset-bKash");
  bkash->click();
  // While a preset is being seeded, seeding is not empty and that preset's button is off.
  ASSERT_TRUE(waitUntil([&] { return !screen->seeding().isEmpty(); }));
  settleEvents(2);
  EXPECT_TRUE(
      waitUntil([&] { return !(find<QPushButton>("payment-method-preset-bKash")->isEnabled()); }));
  // A direct second seed of the same preset during the create, and a click on its button if one is
  // still found, must not send a second POST.
  screen->_seedPreset({QStringLiteral("bKash"), QStringLiteral("wallet")});
  if (auto *again = find<QPushButton>("payment-method-preset-bKash")) again->click();
  EXPECT_TRUE(sawMessage(QStringLiteral("Payment method created · bKash")));
  ASSERT_TRUE(waitUntil([&] { return screen->seeding().isEmpty() && !screen->loading(); }));
  const auto posts = bodies("POST", "/api/tenant/payment-methods");
  ASSERT_EQ(posts.size(), 1u);
  // A preset posts its name and type with a null account and the method active.
  EXPECT_EQ(dumpJson(posts[0]),
            R"({"name":"bKash","type":"wallet","accountNumber":null,"isActive":true})");
  settleEvents(2);
  // Once the reload brings bKash, its preset is no longer offered.
  EXPECT_TRUE(
      waitUntil([&] { return find<QPushButton>("payment-method-preset-bKash") == nullptr; }));

  // All five names are present in mixed case, so nothing is missing and the whole quick add area
  // goes.
  setMethods(R"([{"id": 1, "name": "CASH"}, {"id": 2, "name": "bkash"}, {"id": 3, "name": "Nagad"},
                 {"id": 4, "name": "rocket"}, {"id": 5, "name": "card"}])");
  await(screen->_load());
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("payment-method-quick-add") == nullptr; }));
}

TEST_F(PaymentsTest, ToggleReadsTheFlagLenientlyAndSendsItsOpposite) {
  // A missing flag, 0 and "false" read as inactive, giving an "Activate" tooltip and sending true.
  // "TRUE" and "1" read as active, giving "Deactivate" and sending false.
  setMethods(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B", "isActive": 0},
                 {"id": 3, "name": "C", "isActive": "false"}, {"id": 4, "name": "D", "isActive": "TRUE"},
                 {"id": 5, "name": "E", "isActive": "1"}])");
  openMethods();
  const struct {
    qint64 id;
    const char *label;
    const char *sends;
  } cases[] = {{1, "Activate", R"({"isActive":true})"},
               {2, "Activate", R"({"isActive":true})"},
               {3, "Activate", R"({"isActive":true})"},
               {4, "Deactivate", R"({"isActive":false})"},
               {5, "Deactivate", R"({"isActive":false})"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    const std::string path = "/api/tenant/payment-methods/" + std::to_string(c.id);
    auto *toggle = actionsOf(rowOf(c.id))[QStringLiteral("payment-method-toggle-%1").arg(c.id)];
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->toolTip(), QString::fromLatin1(c.label));
    toggle->click();
    // Each method's click sends exactly one PUT to its own path, and the body holds only the flag.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("PUT", path).size() == 1; }));
    EXPECT_EQ(dumpJson(server.requestsTo("PUT", path)[0].json()), c.sends);
  }
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  // Toggling shows no message bar, even after five of them.
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PaymentsTest, NegativeBalanceInTheErrorColour) {
  // These ledger rows have no method names. Cash has only 250 out, so its balance is −250, and
  // Card has 50 in.
  setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true},
                 {"id": 2, "name": "Card", "type": "card", "isActive": true}])",
             R"([{"id": 1, "paymentMethodId": 1, "amount": 250, "fee": 0, "direction": "out"},
                 {"id": 2, "paymentMethodId": 2, "amount": 50, "fee": 0, "direction": "in"}])");
  openMethods();
  auto *cash = cellOf<ElidedLabel>("payment-method-balance-1");
  auto *card = cellOf<ElidedLabel>("payment-method-balance-2");
  ASSERT_NE(cash, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(cash->text(), QStringLiteral("৳-250.00"));
  // A negative balance carries the "error" ink, and Card's positive 50 does not.
  EXPECT_EQ(cash->property("kordalInk").toString(), QStringLiteral("error"));
  EXPECT_EQ(card->text(), QStringLiteral("৳50.00"));
  EXPECT_NE(card->property("kordalInk").toString(), QStringLiteral("error"));
}

// ---------------------------------------------------------------------------- the form

TEST_F(PaymentsTest, FormChecksTheNameAndSendsTheBody) {
  setMethods(kTwoMethods);
  openMethods();
  // openForm without a row opens the create form.
  QCoro::Task<bool> form = screen->openForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  // A name of spaces counts as empty after trimming. Save shows the required message and posts
  // nothing.
  type("payment-method-name", QStringLiteral("   "));
  press("form-sheet-save");
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return labelShown(QStringLiteral("This field is required")); }));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/payment-methods").empty());

  // Typing "bKash" marks its chip and leaves the type as it is.
  type("payment-method-name", QStringLiteral("bKash"));
  // Typing a real name removes the required message.
  EXPECT_FALSE(labelShown(QStringLiteral("This field is required")));
  // The chip named like the typed text is marked chosen. The type stays at the default cash
  // because typing does not change it.
  EXPECT_TRUE(find<QPushButton>("payment-method-chip-bKash")->property("chosen").toBool());
  EXPECT_FALSE(find<QPushButton>("payment-method-chip-Nagad")->property("chosen").toBool());
  EXPECT_EQ(find<QComboBox>("payment-method-type")->currentData().toString(),
            QStringLiteral("cash"));
  // A chip sets its type too.
  press("payment-method-chip-Nagad");
  // Pressing a chip fills in its name and sets its type, here wallet.
  EXPECT_EQ(find<QLineEdit>("payment-method-name")->text(), QStringLiteral("Nagad"));
  EXPECT_EQ(find<QComboBox>("payment-method-type")->currentData().toString(),
            QStringLiteral("wallet"));
  // The name is trimmed to "Upay" and the account of spaces is sent as null. The type keeps the
  // wallet the chip set.
  type("payment-method-name", QStringLiteral("  Upay  "));
  type("payment-method-account", QStringLiteral("   "));
  press("form-sheet-save");
  // finish gives true for a saved form. The list then reloads to three rows.
  EXPECT_TRUE(finish(form));
  EXPECT_TRUE(sawMessage(QStringLiteral("Payment method created · Upay")));
  const auto posts = bodies("POST", "/api/tenant/payment-methods");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(dumpJson(posts[0]),
            R"({"name":"Upay","type":"wallet","accountNumber":null,"isActive":true})");
  ASSERT_TRUE(waitUntil([&] { return !screen->loading() && screen->rows().size() == 3; }));
}

TEST_F(PaymentsTest, EditStartsFromTheRowAndARefusalKeepsTheValues) {
  setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true},
                 {"id": 4, "name": "Till", "type": "", "accountNumber": "0199", "isActive": false}])");
  openMethods();
  // Editing row 4 shows no bKash chip. The row's empty type shows as cash, and its account is
  // filled in.
  QCoro::Task<bool> form = screen->openForm(rowOf(4));
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  EXPECT_EQ(find<QPushButton>("payment-method-chip-bKash"), nullptr);
  EXPECT_EQ(find<QComboBox>("payment-method-type")->currentData().toString(),
            QStringLiteral("cash"));
  EXPECT_EQ(find<QLineEdit>("payment-method-account")->text(), QStringLiteral("0199"));
  // A 422 reply puts "Something went wrong · " before the server's message. The sheet stays open
  // with the typed values.
  server.addFault("PUT", "/api/tenant/payment-methods/4",
                  fake::Fault::answer(422, R"({"message":"The name has already been taken."})", 1));
  type("payment-method-name", QStringLiteral("Cash"));
  press("form-sheet-save");
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Something went wrong · The name has already been taken.")));
  settleEvents(3);
  EXPECT_TRUE(layerOpen());
  EXPECT_EQ(find<QLineEdit>("payment-method-name")->text(), QStringLiteral("Cash"));
  EXPECT_EQ(find<QLineEdit>("payment-method-account")->text(), QStringLiteral("0199"));
  const auto puts = bodies("PUT", "/api/tenant/payment-methods/4");
  ASSERT_EQ(puts.size(), 1u);
  // The PUT keeps the row's account and its false active flag. The empty type is sent as cash, as
  // the form showed it.
  EXPECT_EQ(dumpJson(puts[0]),
            R"({"name":"Cash","type":"cash","accountNumber":"0199","isActive":false})");
  sheet()->dismiss();
  // Dismissing after the refusal ends the form with false.
  EXPECT_FALSE(finish(form));
}

TEST_F(PaymentsTest, SaveEndingAfterDismissalReloadsTheList) {
  setMethods(kTwoMethods);
  openMethods();
  QCoro::Task<bool> form = screen->openForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  // The create is held for 300 ms, so the sheet is dismissed while it is busy saving.
  server.addFault("POST", "/api/tenant/payment-methods", fake::Fault::delay(300, 1));
  type("payment-method-name", QStringLiteral("Upay"));
  press("form-sheet-save");
  ASSERT_TRUE(waitUntil([&] { return sheet() && sheet()->busy(); }));
  sheet()->dismiss();
  // The form reports false because it was dismissed, yet the save still finishes: its message
  // shows and the list reloads to three rows.
  EXPECT_FALSE(finish(form));
  EXPECT_TRUE(sawMessage(QStringLiteral("Payment method created · Upay")));
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 3; }));
}

TEST_F(PaymentsTest, DeleteFromTheFooterClosesTheSheetAsNotSaved) {
  setMethods(kTwoMethods);
  openMethods();
  QCoro::Task<bool> form = screen->openForm(rowOf(3));
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  // The footer delete asks for confirmation first. Confirming sends one DELETE, shows "Delete ·
  // bKash", closes the sheet, ends the form with false and leaves one row.
  press("payment-method-form-delete");
  answerConfirm(true);
  EXPECT_FALSE(finish(form));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/payment-methods/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · bKash")));
  EXPECT_TRUE(waitUntil([&] { return !layerOpen(); }));
  EXPECT_EQ(screen->rows().size(), 1u);

  // A refused delete from the row: the message, the dialog closes, the list stays.
  server.addFault("DELETE", "/api/tenant/payment-methods/1",
                  fake::Fault::answer(409, R"({"message":"Method has payments."})", 1));
  // The row's own delete, refused with 409, returns false and shows the server's text. The dialog
  // closes and the one row stays.
  QCoro::Task<bool> refused = screen->_confirmDelete(rowOf(1));
  answerConfirm(true);
  EXPECT_FALSE(finish(refused));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Method has payments.")));
  EXPECT_TRUE(waitUntil([&] { return !layerOpen(); }));
  EXPECT_EQ(screen->rows().size(), 1u);
}

// ---------------------------------------------------------------------------- transfer

class TransferTest : public PaymentsTest {
protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    // Three active methods with kTwoLedger give Cash 1100, bKash 0 and Card 0.
    setMethods(R"([{"id": 1, "name": "Cash", "type": "cash", "isActive": true},
                   {"id": 3, "name": "bKash", "type": "wallet", "isActive": true},
                   {"id": 5, "name": "Card", "type": "card", "isActive": true}])",
               kTwoLedger);
    openMethods();
  }
  QString errorBox() const {
    auto *box = find<QWidget>("transfer-error");
    if (!box) return QStringLiteral("<none>");
    return find<QLabel>("transfer-error-text")->text();
  }
  QString preview() const {
    auto *label = find<QLabel>("transfer-preview");
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(TransferTest, LabelsChoicesAndChecks) {
  // This task ends when the transfer sheet closes.
  QCoro::Task<> opening = screen->_openTransfer();
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  auto *from = find<QComboBox>("transfer-from");
  ASSERT_EQ(from->count(), 3);
  // Each choice is labelled with the method's name and its balance, with grouping: 1100 shows as
  // ৳1,100.00.
  EXPECT_EQ(from->itemText(0), QStringLiteral("Cash (৳1,100.00)"));
  EXPECT_EQ(from->itemText(1), QStringLiteral("bKash (৳0.00)"));

  // To is picked before From on purpose. Picking From 3 then drops 3 from the To list, leaving 2
  // choices, and clears To's selection.
  pick("transfer-to", QStringLiteral("3"));
  pick("transfer-from", QStringLiteral("3"));
  // The To choices leave out the From method, and the To equal to it is cleared.
  auto *to = find<QComboBox>("transfer-to");
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(to->count(), 2);
  EXPECT_EQ(to->findData(QStringLiteral("3")), -1);
  EXPECT_EQ(to->currentIndex(), -1);
  // With no To chosen, save refuses with "Pick both methods".
  type("transfer-amount", QStringLiteral("100"));
  press("form-sheet-save");
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return errorBox(); }, QStringLiteral("Pick both methods")));

  pick("transfer-to", QStringLiteral("1"));
  // Picking To clears that error.
  EXPECT_EQ(errorBox(), QStringLiteral("<none>"));
  // Zero, a negative, text and a number too large for a double each give no preview. Each one is
  // refused on save.
  for (const char *amount : {"0", "-5", "abc", "1e400"}) {
    SCOPED_TRACE(amount);
    type("transfer-amount", QString::fromLatin1(amount));
    EXPECT_EQ(preview(), QStringLiteral("<none>"));
    press("form-sheet-save");
    settleEvents(2);
    EXPECT_TRUE(
        waitForEqual([&] { return errorBox(); }, QStringLiteral("Enter an amount greater than 0")));
  }
  // The fee redraws the preview but leaves the error; a fee that is not read counts as 0 there.
  type("transfer-fee", QStringLiteral("-3"));
  EXPECT_EQ(errorBox(), QStringLiteral("Enter an amount greater than 0"));
  // "1,000" is read with its group separator. Changing the amount clears the error, and the
  // preview shows the fee of −3 as 0.
  type("transfer-amount", QStringLiteral("1,000"));
  EXPECT_EQ(errorBox(), QStringLiteral("<none>"));
  EXPECT_EQ(preview(), QStringLiteral("bKash: −৳1,000.00 → Cash: +৳1,000.00"));
  // ...and is refused on save.
  press("form-sheet-save");
  // Only on save is the unreadable fee refused, and no transfer is posted.
  ASSERT_TRUE(waitUntil(
      [&] { return errorBox() == QStringLiteral("Enter the fee as an amount, e.g. 10.00"); }));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/payment-methods/transfer").empty());
  sheet()->dismiss();
  // Dismissing the sheet ends the opening task.
  EXPECT_TRUE(waitUntil([&] { return opening.isReady(); }));
}

TEST_F(TransferTest, ConfirmedTransferWritesTwoRowsAndReloads) {
  QCoro::Task<> opening = screen->_openTransfer();
  ASSERT_TRUE(waitUntil([&] { return layerOpen(); }));
  pick("transfer-from", QStringLiteral("1"));
  type("transfer-amount", QStringLiteral("500"));
  // With no To chosen yet, the preview shows "..." for the receiving side.
  EXPECT_EQ(preview(), QStringLiteral("Cash: −৳500.00 → ...: +৳500.00"));
  pick("transfer-to", QStringLiteral("3"));
  type("transfer-fee", QStringLiteral("10"));
  find<QPlainTextEdit>("transfer-note")->setPlainText(QStringLiteral("   "));
  // The fee is paid by the sender: Cash gives 500 + 10 = 510 and bKash gets 500. The note is only
  // spaces.
  EXPECT_EQ(preview(), QStringLiteral("Cash: −৳510.00 → bKash: +৳500.00"));

  // Cancelled: nothing sent, the sheet stays with its values.
  press("form-sheet-save");
  // Save first asks for confirmation, showing the same preview line in the dialog.
  ASSERT_TRUE(waitUntil([&] {
    return labelShown(QStringLiteral("Cash: −৳510.00 → bKash: +৳500.00")) &&
           find<QPushButton>("confirm-dialog-cancel");
  }));
  // Cancelling sends nothing and keeps the typed amount.
  answerConfirm(false);
  settleEvents(3);
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/payment-methods/transfer").empty());
  EXPECT_EQ(find<QLineEdit>("transfer-amount")->text(), QStringLiteral("500"));

  // Refused: the server's text in the error box, the sheet open.
  server.addFault("POST", "/api/tenant/payment-methods/transfer",
                  fake::Fault::answer(422, R"({"message":"Insufficient balance."})", 1));
  // This confirmed save gets a 422. The server's message goes to the error box rather than a bar,
  // and the sheet stays open.
  press("form-sheet-save");
  answerConfirm(true);
  ASSERT_TRUE(waitUntil([&] { return errorBox() == QStringLiteral("Insufficient balance."); }));
  EXPECT_TRUE(sheet() && sheet()->isOpen());

  // The balance read count is taken before the successful save, so the later check proves a reload
  // happened.
  const std::size_t balanceReads =
      server.requestsTo("GET", "/api/tenant/payment-methods/balances").size();
  press("form-sheet-save");
  answerConfirm(true);
  // The second confirmed save succeeds and the sheet closes, which ends the opening task.
  ASSERT_TRUE(waitUntil([&] { return opening.isReady(); }));
  EXPECT_TRUE(sawMessage(QStringLiteral("Transfer recorded · ৳500.00")));
  const auto posts = bodies("POST", "/api/tenant/payment-methods/transfer");
  ASSERT_EQ(posts.size(), 2u);
  // Two POSTs in all, the refused one and this one. The note of spaces is sent as null, and amount
  // and fee as numbers with a fraction.
  EXPECT_EQ(dumpJson(posts[1]), R"({"fromId":1,"toId":3,"amount":500.0,"fee":10.0,"note":null})");
  const Json ledger = server.storeCopy()["paymentLedger"];
  // The store's ledger grows from 2 rows to 4, one per side, both of type transfer.
  ASSERT_EQ(ledger.size(), 4u);
  EXPECT_EQ(ledger[2].value("type", ""), "transfer");
  EXPECT_EQ(ledger[3].value("type", ""), "transfer");
  EXPECT_GT(server.requestsTo("GET", "/api/tenant/payment-methods/balances").size(), balanceReads);
  // Cash: 1100 − 500 − 10 = 590. bKash: 0 + 500 = 500.
  EXPECT_EQ(methodBalance(rowOf(1)), 590);
  EXPECT_EQ(methodBalance(rowOf(3)), 500);
}

// ---------------------------------------------------------------------------- transactions

class TransactionsTest : public PaymentsTest {
protected:
  // A method row shows that one method's transactions. nullopt shows all methods.
  PaymentTransactionsScreen *openTransactions(std::optional<Json> method, int width = 1280) {
    tx = show(new PaymentTransactionsScreen(*state, std::move(method)), width);
    EXPECT_TRUE(waitUntil([&] { return !tx->loading(); }));
    settleEvents(2);
    return tx;
  }
  std::vector<fake::RecordedRequest> reads() const {
    return server.requestsTo("GET", "/api/tenant/payment-transactions");
  }
  PaymentTransactionsScreen *tx = nullptr;
};

TEST_F(TransactionsTest, QueryAndCacheKeyFollowTheMethodAndTheFilter) {
  setMethods(R"([{"id": 7, "name": "Nagad", "type": "wallet"}])",
             R"([{"id": 1, "paymentMethodId": 7, "paymentMethodName": "Nagad", "type": "transfer",
                  "amount": 100, "fee": 0, "direction": "in"},
                 {"id": 2, "paymentMethodId": 7, "paymentMethodName": "Nagad", "type": "order",
                  "amount": 40, "fee": 0, "direction": "in"}])");
  openTransactions(
      Json{{"id", 7}, {"name", "Nagad"}, {"totalIn", 1500}, {"totalOut", 400}, {"balance", 1100}});
  ASSERT_EQ(reads().size(), 1u);
  // A method adds methodId to the query, and picking a type filter adds type after it.
  EXPECT_EQ(reads()[0].query, "methodId=7");
  tx->table()->pickFilter(QStringLiteral("type"), QStringLiteral("transfer"));
  ASSERT_TRUE(waitUntil([&] { return reads().size() == 2 && !tx->loading(); }));
  EXPECT_EQ(tx->filter(), QStringLiteral("transfer"));
  EXPECT_EQ(reads()[1].query, "methodId=7&type=transfer");
  EXPECT_EQ(tx->rows().size(), 1u);
  // The cache key joins the method id and the filter.
  EXPECT_TRUE(await(state->moduleCachedAt(QStringLiteral("payment-transactions-m7-transfer"))));
  // The totals stay as the method row gave them, whatever the filter.
  const struct {
    const char *key;
    const char *value;
  } totals[] = {{"payment-tx-total-in", "৳1,500.00"},
                {"payment-tx-total-out", "৳400.00"},
                {"payment-tx-balance", "৳1,100.00"}};
  // The cards show the method row's 1500, 400 and 1100, not sums of the ledger, which here has
  // only 140 in.
  for (const auto &total : totals) {
    auto *card = find<StatCard>(total.key);
    ASSERT_NE(card, nullptr) << total.key;
    bool shown = false;
    for (QLabel *label : card->findChildren<QLabel *>())
      shown = shown || label->text() == QString::fromUtf8(total.value);
    EXPECT_TRUE(shown) << total.key;
  }
  // One method: no Method column.
  QStringList keys;
  // With a single method there is no Method column.
  for (const AdminColumn &column : tx->table()->fields().columns) keys << column.key;
  EXPECT_EQ(keys, (QStringList{"createdAt", "type", "description", "fee", "amount"}));
}

TEST_F(TransactionsTest, AllMethodsReadWithoutAQuery) {
  setMethods(kTwoMethods, kTwoLedger);
  openTransactions(std::nullopt);
  ASSERT_EQ(reads().size(), 1u);
  // All methods: no query, and the cache key has no suffix.
  EXPECT_EQ(reads()[0].query, "");
  EXPECT_TRUE(await(state->moduleCachedAt(QStringLiteral("payment-transactions"))));
  EXPECT_FALSE(await(state->moduleCachedAt(QStringLiteral("payment-transactions-all"))));
  // No total cards are shown for all methods, and the Method column comes second.
  EXPECT_EQ(find<StatCard>("payment-tx-total-in"), nullptr);
  QStringList keys;
  for (const AdminColumn &column : tx->table()->fields().columns) keys << column.key;
  EXPECT_EQ(keys, (QStringList{"createdAt", "paymentMethodName", "type", "description", "fee",
                               "amount"}));
  // Export is on while there are rows. After a reload with an empty ledger it turns off.
  EXPECT_TRUE(find<QPushButton>("payment-tx-export")->isEnabled());

  setMethods(kTwoMethods);
  await(tx->_load());
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return !(find<QPushButton>("payment-tx-export")->isEnabled()); }));
}

TEST_F(TransactionsTest, CellsAndCardsOfTheRows) {
  setMethods(kTwoMethods,
             R"([{"id": 1, "createdAt": "2026-01-05T10:15:00Z", "paymentMethodName": "Cash",
                  "type": "adjustment", "amount": 75, "fee": 0},
                 {"id": 2, "createdAt": "2026-01-06T09:05:00Z", "paymentMethodName": "bKash",
                  "type": "order", "description": "Order #7", "note": "table 4",
                  "amount": 500, "fee": 12.5, "direction": "in"}])");
  // At 700 wide the rows are drawn as cards.
  openTransactions(std::nullopt, 700);
  // The adjustment row sits second in the screen's rows.
  const Json adjustment = tx->rows()[1];
  const QList<AdminColumn> columns = transactionColumns(*state, true);
  auto text = [&](const Json &row, const char *key) {
    for (const AdminColumn &column : columns)
      if (column.key == QLatin1String(key)) return column.text(row);
    return QStringLiteral("<none>");
  };
  // With no description, the type's label stands in. With no direction, the amount is signed as
  // money out.
  EXPECT_EQ(text(adjustment, "type"), QStringLiteral("Adjustment"));
  EXPECT_EQ(text(adjustment, "description"), QStringLiteral("Adjustment"));
  EXPECT_EQ(txSignedAmount(adjustment), QStringLiteral("−৳75.00"));
  // A fee of 0 shows as "-" in the table cell.
  EXPECT_EQ(txFeeCell(adjustment), QStringLiteral("-"));
  EXPECT_EQ(text(adjustment, "createdAt"), QStringLiteral("Jan 5, 2026, 10:15 AM"));
  // Narrow windows: cards; the fee only when above 0.
  auto *plain = find<QWidget>("row-1");
  // Cards are keyed by row id. The card line is the date and method, then the note, then the fee
  // only when it is above 0.
  auto *paid = find<QWidget>("row-2");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(plain->findChild<ElidedLabel *>("payment-tx-card-line")->text(),
            QStringLiteral("Jan 5, 2026, 10:15 AM · Cash"));
  EXPECT_EQ(paid->findChild<ElidedLabel *>("payment-tx-card-line")->text(),
            QStringLiteral("Jan 6, 2026, 09:05 AM · bKash · table 4 · Fee: ৳12.50"));
}

TEST_F(TransactionsTest, TheDateColumnSortsByTheDateNotItsText) {
  // By text "Apr 1, 2026" comes before "Jan 5, 2026" and "Dec 31, 2025".
  const Json rows = Json::parse(R"([
    {"id": 1, "createdAt": "2026-01-05T10:15:00Z"},
    {"id": 2, "createdAt": "2026-04-01T08:00:00Z"},
    {"id": 3, "createdAt": "2025-12-31T21:00:00Z"},
    {"id": 4, "createdAt": "2026-01-05T09:15:00Z"}])");
  // Sorting is done directly through DataTableLogic with the transaction columns, with no screen
  // involved.
  DataTableLogic logic;
  logic.setColumns(transactionColumns(*state, true));
  logic.setRows(rows);
  // One tap sorts oldest first by instant: id 3 from the year before, then the two same-day rows
  // by hour, 4 then 1, then id 2.
  logic.tapHeader(QStringLiteral("createdAt"));
  std::vector<qint64> ids;
  for (const int i : logic.sorted()) ids.push_back(jsonInt(rows[static_cast<size_t>(i)]["id"]));
  EXPECT_EQ(ids, (std::vector<qint64>{3, 4, 1, 2}));
}

TEST_F(TransactionsTest, ExportSavesTheFilteredRowsUnderTheDate) {
  // A fixed clock makes the date in the file name known. The override is cleared once the export
  // is done.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  setMethods(kTwoMethods, kTwoLedger);
  openTransactions(std::nullopt);
  tx->table()->pickFilter(QStringLiteral("type"), QStringLiteral("expense"));
  // The expense filter leaves the one expense row.
  ASSERT_TRUE(waitUntil([&] { return !tx->loading() && tx->rows().size() == 1; }));
  // The search plays no part.
  tx->table()->searchField()->setText(QStringLiteral("nothing like it"));
  // Search text that matches nothing does not change what is exported.
  settleEvents(2);
  QCoro::Task<> exporting = tx->_export();
  // Export is off while it runs and comes back on afterwards.
  EXPECT_FALSE(find<QPushButton>("payment-tx-export")->isEnabled());
  finish(exporting);
  Clock::setOverride({});
  // The file goes to the Downloads folder under the clock's date.
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("payment-transactions_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // A BOM, the title, the filter label between blank lines, the section title and the header come
  // first. The ledger row has no date, so "-" is written. Its fee of 0 is written as ৳0.00 here,
  // unlike the table's "-".
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFTransactions\r\n\r\nExpense\r\n\r\nTransactions\r\n"
                           "Date,Method,Type,Description,Notes,Fee,Amount\r\n"
                           "-,Cash,Expense,Expense,,৳0.00,−৳400.00")
                .toUtf8());
  file.close();
  // The file is removed so later runs start without it.
  QFile::remove(path);
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("payment-tx-export")->isEnabled(); }));
}

TEST_F(TransactionsTest, CsvBytesWithAndWithoutTheMethodColumn) {
  const Json rows = parseJson(std::string_view(R"json([
    {"id": 1, "createdAt": "2026-01-05T10:15:00Z", "paymentMethodName": "Cash", "type": "order",
     "description": "Order #1001, table 4", "note": "=HYPERLINK(\"http://x\")", "fee": 0,
     "amount": 500, "direction": "in"},
    {"id": 2, "createdAt": "2026-01-05T12:40:00Z", "paymentMethodName": "@bKash",
     "type": "transfer", "description": "", "note": "", "fee": 10, "amount": 500}
  ])json"));
  const std::vector<Json> list(rows.begin(), rows.end());
  // Cells holding commas or quotes are quoted, with inner quotes doubled. Cells starting with "="
  // or "@" get a leading apostrophe. The "all" filter leaves an empty line where the label would
  // be, and a row with no direction is signed as out.
  EXPECT_EQ(transactionsCsv(*state, list, true, QStringLiteral("all")),
            QStringLiteral("\uFEFFTransactions\r\n\r\n\r\nTransactions\r\n"
                           "Date,Method,Type,Description,Notes,Fee,Amount\r\n"
                           "\"Jan 5, 2026, 10:15 AM\",Cash,Order payment,\"Order #1001, table 4\","
                           "\"'=HYPERLINK(\"\"http://x\"\")\",৳0.00,+৳500.00\r\n"
                           "\"Jan 5, 2026, 12:40 PM\",'@bKash,Transfer,Transfer,,৳10.00,−৳500.00"));
  // Passing false drops the Method column, and the filter label "Transfer" fills its line.
  EXPECT_EQ(transactionsCsv(*state, list, false, QStringLiteral("transfer")),
            QStringLiteral("\uFEFFTransactions\r\n\r\nTransfer\r\n\r\nTransactions\r\n"
                           "Date,Type,Description,Notes,Fee,Amount\r\n"
                           "\"Jan 5, 2026, 10:15 AM\",Order payment,\"Order #1001, table 4\","
                           "\"'=HYPERLINK(\"\"http://x\"\")\",৳0.00,+৳500.00\r\n"
                           "\"Jan 5, 2026, 12:40 PM\",Transfer,Transfer,,৳10.00,−৳500.00"));
}

// The export's texts are taken in the language shown, then the rows are written from them alone.
TEST_F(TransactionsTest, CsvTextsFollowTheLanguageShown) {
  // The texts are taken while the locale is bn and the locale is reset before writing. The output
  // is still all in that language, so the rows use only the texts passed in.
  const Json row = parseJson(std::string_view(
      R"json({"id": 2, "paymentMethodName": "bKash", "type": "transfer", "fee": 10,
              "amount": 500})json"));
  AppStateProbe(*state).setLocale(QStringLiteral("bn"));
  const TransactionsCsvTexts texts = transactionsCsvTexts(*state, true, QStringLiteral("transfer"));
  AppStateProbe(*state).setLocale(QStringLiteral("en"));
  EXPECT_EQ(transactionsCsv(texts, {row}),
            QStringLiteral("\uFEFFলেনদেন\r\n\r\nট্রান্সফার\r\n\r\nলেনদেন\r\n"
                           "তারিখ,পদ্ধতি,ধরন,বিবরণ,নোট,ফি,পরিমাণ\r\n"
                           "-,bKash,ট্রান্সফার,ট্রান্সফার,,৳10.00,−৳500.00"));
}

} // namespace
} // namespace kordal
