/*
 * Tests the module catalogue and the screens built on it. It covers the fixed ordered list of
 * modules, which of them a session may see, and how openModule and moduleRoute either use a
 * registered screen or fall back to the generic detail screen. It also covers the grid's column
 * count and how the generic screen turns server answers into cards, rider steps, attendance
 * actions and offline messages. The fixture sets the session directly through AppStateProbe, while
 * the detail-screen tests sign in against a fake server whose tenant routes each test replaces
 * with its own answers.
 */
#include "features/modules/modules_catalogue.h"
#include "features/modules/modules_detail_logic.h"
#include "features/modules/modules_detail_screen.h"
#include "features/modules/modules_screen.h"
#include "features/modules/modules_widgets.h"
#include "support/wait_assert.h"

#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Builds a session whose user type, permissions and role vary by case. Token, tenant and user are
// fixed, since the visibility cases vary only the first three.
AuthSession sessionOf(const char *type, QStringList permissions, const char *role = "tenant") {
  AuthSession s;
  s.role = QString::fromUtf8(role);
  s.token = QStringLiteral("t");
  s.tenantId = QString::fromUtf8(fake::kDemoTenantId);
  s.userType = QString::fromUtf8(type);
  s.permissions = std::move(permissions);
  s.user.id = 9;
  s.user.name = QStringLiteral("Test");
  return s;
}

QStringList ids(const QList<KordalModule> &modules) {
  QStringList out;
  for (const auto &m : modules) out << m.id;
  return out;
}

// The flag is set only after openModule's task resumes. The test below sees it turn true only
// after the pushed page is popped.
QCoro::Task<> openAndMark(QWidget *context, AppState *state, bool *closed) {
  co_await openModule(context, *state, QStringLiteral("rider"));
  *closed = true;
}

class ModulesCatalogueTest : public StateTest {
protected:
  // Replaces the session through the probe. The grid test calls notifyChanged afterwards so the
  // screen reacts.
  void use(const std::optional<AuthSession> &session) { AppStateProbe(*state).setSession(session); }
};

// Pins the catalogue's size and its first and last entries. It also pins shared icons: cds with
// menu-board, deliveries with rider, and two groups with their leading module.
TEST_F(ModulesCatalogueTest, TheCatalogueHoldsThe38EntriesInOrder) {
  ASSERT_EQ(allModules().size(), 38);
  EXPECT_EQ(allModules().first().id, QStringLiteral("waiter"));
  EXPECT_EQ(allModules().last().id, QStringLiteral("settings"));
  EXPECT_EQ(findModule(QStringLiteral("rider"))->endpoint,
            QStringLiteral("/api/tenant/rider/orders?scope=active"));
  EXPECT_EQ(findModule(QStringLiteral("cds"))->icon,
            findModule(QStringLiteral("menu-board"))->icon);
  EXPECT_EQ(findModule(QStringLiteral("deliveries"))->icon,
            findModule(QStringLiteral("rider"))->icon);
  EXPECT_EQ(moduleGroupById(QStringLiteral("inventory"))->icon,
            findModule(QStringLiteral("inventory"))->icon);
  EXPECT_EQ(moduleGroupById(QStringLiteral("expense-management"))->icon,
            findModule(QStringLiteral("expenses"))->icon);
  EXPECT_EQ(allModuleSections().size(), 7);
  EXPECT_EQ(moduleSectionLabel(ModuleSection::menuAndBranches), QStringLiteral("MENU & BRANCHES"));
}

// Four modules need no permission and show even without a session. Admin and a superadmin role see
// everything but rider. Staff with a single permission also get printer-settings, as a chef does.
TEST_F(ModulesCatalogueTest, VisibilityFollowsTheSession) {
  const QStringList noPermission = {"attendance", "my-leave", "support", "profile"};
  QStringList everyButRider;
  for (const auto &m : allModules())
    if (m.id != QLatin1String("rider")) everyButRider << m.id;
  QStringList riderSees = noPermission;
  // Rider goes at index 2, between my-leave and support, matching catalogue order.
  riderSees.insert(2, QStringLiteral("rider"));

  const struct {
    const char *name;
    std::optional<AuthSession> session;
    QStringList expected;
  } cases[] = {
      {"no session", std::nullopt, noPermission},
      {"rider", sessionOf("rider", {}), riderSees},
      {"admin", sessionOf("admin", {}), everyButRider},
      {"superadmin", sessionOf("staff", {}, "superadmin"), everyButRider},
      {"orders.view", sessionOf("staff", {"orders.view"}),
       QStringList{"kds", "cds", "attendance", "my-leave", "support", "profile",
                   "printer-settings"}},
      {"chef", sessionOf("chef", {}),
       QStringList{"attendance", "my-leave", "support", "profile", "printer-settings"}},
      {"settings.view", sessionOf("staff", {"settings.view"}),
       QStringList{"discount-campaigns", "attendance", "my-leave", "branding", "support", "profile",
                   "printer-settings", "settings"}},
  };
  for (const auto &c : cases) {
    // Each case replaces the previous session, so the cases do not depend on one another.
    use(c.session);
    EXPECT_EQ(ids(visibleModules(*state)), c.expected) << c.name;
  }
}

// A module hidden from the session pushes nothing. A visible module without its own screen pushes
// the generic detail screen.
TEST_F(ModulesCatalogueTest, OpenModuleFallsBackToTheGenericScreenAndChecksVisibility) {
  use(sessionOf("rider", {}));
  auto *root = new QWidget;
  Navigator navigator(root);
  navigator.resize(800, 600);
  navigator.show();

  // A module the user may not see opens nothing.
  await(openModule(root, *state, QStringLiteral("inventory")));
  EXPECT_FALSE(navigator.canPop());

  bool closed = false;
  // The push is polled for, since the task may not have reached it when the start returns.
  QCoro::Task<> running = openAndMark(root, state.get(), &closed);
  waitUntil([&] { return navigator.canPop(); });
  ASSERT_TRUE(navigator.canPop());
  EXPECT_NE(qobject_cast<detail::ModuleDetailScreen *>(navigator.currentPage()), nullptr);
  // Popping the page is what lets openModule finish and set closed.
  navigator.pop();
  waitUntil([&] { return closed; });
  EXPECT_TRUE(closed);
}

// moduleRoute uses a builder registered for the id when there is one. A builder returning nullptr
// falls back to the generic screen.
TEST_F(ModulesCatalogueTest, ARegisteredScreenReplacesTheGenericOne) {
  use(sessionOf("admin", {}));
  const KordalModule kds = *findModule(QStringLiteral("kds"));
  std::unique_ptr<QWidget> generic(moduleRoute(*state, kds));
  EXPECT_NE(qobject_cast<detail::ModuleDetailScreen *>(generic.get()), nullptr);

  registerModuleScreen(QStringLiteral("kds"), [](AppState &) {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("own-kds"));
    return w;
  });
  std::unique_ptr<QWidget> own(moduleRoute(*state, kds));
  EXPECT_EQ(own->objectName(), QStringLiteral("own-kds"));

  // A builder that gives nothing falls back too.
  registerModuleScreen(QStringLiteral("kds"), [](AppState &) -> QWidget * { return nullptr; });
  std::unique_ptr<QWidget> fallback(moduleRoute(*state, kds));
  EXPECT_NE(qobject_cast<detail::ModuleDetailScreen *>(fallback.get()), nullptr);
  // An empty builder removes the registration, as hasModuleScreen then confirms.
  registerModuleScreen(QStringLiteral("kds"), {});
  EXPECT_FALSE(hasModuleScreen(QStringLiteral("kds")));
}

// With no session only the four open modules show. After a rider session and a change notice the
// list grows to five, in catalogue order. At 300 pixels wide the grid uses its minimum of 2
// columns, and at 5000 its maximum of 8.
TEST_F(ModulesCatalogueTest, TheModulesPageListsTheVisibleModulesInTwoToEightColumns) {
  use(std::nullopt);
  ModulesScreen screen(*state);
  EXPECT_EQ(screen.cardIds(), (QStringList{"attendance", "my-leave", "support", "profile"}));
  use(sessionOf("rider", {}));
  state->notifyChanged();
  EXPECT_EQ(screen.cardIds(),
            (QStringList{"attendance", "my-leave", "rider", "support", "profile"}));
  screen.resize(300, 600);
  screen.show();
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return screen.columns(); }, 2));
  screen.resize(5000, 600);
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return screen.columns(); }, 8));
}

// Bengali titles come from a taller fallback font: at the window's smallest width every card
// title still shows its first whole word (it wraps, or is cut after a word), never only "…".
TEST_F(ModulesCatalogueTest, BengaliCardTitlesShowAtLeastAWholeWordAt960) {
  use(sessionOf("admin", {}));
  // Switches to Bengali through the probe and announces it before the screen is built.
  AppStateProbe(*state).setLocale(QStringLiteral("bn"));
  state->notifyChanged();
  applyTheme(*qApp, ThemeMode::Light, 1.0); // the app's fonts, as the window has them
  ModulesScreen screen(*state);
  screen.resize(960 - 248, 600); // the window's minimum width less the sidebar
  screen.show();
  const QList<QLabel *> titles = screen.findChildren<QLabel *>(QStringLiteral("module-tile-title"));
  // At least ten titles are required so the admin's grid gives the check enough cards.
  ASSERT_GE(titles.size(), 10);
  for (QLabel *title : titles) {
    // Card object names are "module-card-" plus the module id. The prefix is cut off to find the
    // module and its full title.
    const QString id = title->parentWidget()->objectName().mid(int(qstrlen("module-card-")));
    QString full;
    for (const KordalModule &module : allModules())
      if (module.id == id) full = moduleTitle(module, *state);
    ASSERT_FALSE(full.isEmpty());
    // Takes the text before the first space, so a one-word title counts as a whole word.
    const QString firstWord = full.section(QLatin1Char(' '), 0, 0);
    // Passes only once the label has a width and starts with that word, so a title elided down to
    // "…" alone fails.
    EXPECT_TRUE(waitUntil([&] {
      return title->width() > 0 && title->text().startsWith(firstWord);
    })) << full.toStdString()
        << " shown as " << title->text().toStdString();
  }
}

// The first record shows how the title is chosen and fields are filtered. order_number becomes the
// title although id comes first, and id stays a field. Null and array values are dropped, and true
// shows as Yes.
TEST(ModuleRecords, CardsKeepTheAnswersOrderAndAtMostEightFields) {
  const Json record =
      Json::parse(R"({"id":7,"order_number":"A-12","paid":true,"note":null,"items":[1]})");
  const DataCardContent card = dataCardContent(record);
  EXPECT_EQ(card.title, QStringLiteral("A-12"));
  ASSERT_EQ(card.fields.size(), 2);
  EXPECT_EQ(card.fields[0], (QPair<QString, QString>{QStringLiteral("Id"), QStringLiteral("7")}));
  EXPECT_EQ(card.fields[1],
            (QPair<QString, QString>{QStringLiteral("Paid"), QStringLiteral("Yes")}));

  Json wide = Json::object();
  for (int i = 0; i < 12; ++i) wide["f" + std::to_string(i)] = i;
  // Twelve numbers f0 to f11 have no preferred title field. So f0's value 0 becomes the title and
  // f1 to f7 fill the seven fields, making eight in all.
  const DataCardContent many = dataCardContent(wide);
  EXPECT_EQ(many.title, QStringLiteral("0"));
  EXPECT_EQ(many.fields.size(), 7);
  EXPECT_EQ(many.fields.last().first, QStringLiteral("F7"));

  // With no scalar field left to use, the title falls back to Record.
  EXPECT_EQ(dataCardContent(Json::parse(R"({"list":[1],"x":null})")).title,
            QStringLiteral("Record"));
  // Snake case becomes sentence case, and camel case becomes capitalised words.
  EXPECT_EQ(moduleFieldLabel(QStringLiteral("order_number")), QStringLiteral("Order number"));
  EXPECT_EQ(moduleFieldLabel(QStringLiteral("customerName")), QStringLiteral("Customer Name"));

  // A data wrapper with an empty list gives no rows, and a lone object counts as one row.
  EXPECT_TRUE(moduleRows(Json::parse(R"({"data":[]})")).isEmpty());
  EXPECT_EQ(moduleRows(Json::parse(R"({"id":3})")).size(), 1);
  EXPECT_EQ(nextDeliveryStatus(QStringLiteral("assigned")), QStringLiteral("picked_up"));
  // delivered is the last step, so it has no next status.
  EXPECT_FALSE(nextDeliveryStatus(QStringLiteral("delivered")));
  EXPECT_EQ(deliveryStepLabel(QStringLiteral("on_the_way")), QStringLiteral("ON THE WAY"));
}

class ModuleDetailScreenTest : public ModulesCatalogueTest {
protected:
  // Builds the generic screen for a catalogue id and returns once its first load has finished, so
  // cards and messages are in place.
  std::unique_ptr<detail::ModuleDetailScreen> open(const char *id) {
    auto screen =
        std::make_unique<detail::ModuleDetailScreen>(*state, *findModule(QString::fromUtf8(id)));
    screen->resize(900, 700);
    screen->show();
    waitUntil([&] { return screen->loadsFinished() > 0; });
    return screen;
  }
};

// Of the 300 rows answered, only the first 250 become cards. Row 0 stays first, so rows are cut
// from the end.
TEST_F(ModuleDetailScreenTest, AListShowsAtMost250Cards) {
  signIn(fake::kAdminEmail);
  Json rows = Json::array();
  for (int i = 0; i < 300; ++i) rows.push_back({{"id", i}, {"name", "Row " + std::to_string(i)}});
  server.tenantRoute("GET", "/api/tenant/feedback", [rows](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(rows);
  });
  auto screen = open("feedback");
  EXPECT_EQ(screen->findChildren<detail::DataCard *>().size(), 250);
  EXPECT_EQ(screen->findChildren<detail::DataCard *>().first()->title(), QStringLiteral("Row 0"));
}

// An order without delivery_status is offered PICKED UP, one on the way is offered DELIVERED, and
// a delivered one gets no step button. Buttons are named by order id.
TEST_F(ModuleDetailScreenTest, TheRiderDeskOffersTheNextStep) {
  signIn(fake::kRiderEmail);
  server.tenantRoute("GET", "/api/tenant/rider/orders", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json::parse(
        R"({"data":[{"id":5,"order_number":"D-5"},{"id":6,"delivery_status":"on_the_way"},{"id":7,"delivery_status":"delivered"}]})"));
  });
  auto screen = open("rider");
  EXPECT_EQ(screen->findChildren<detail::DataCard *>().size(), 3);
  auto *first = screen->findChild<QPushButton *>(QStringLiteral("rider-step-5"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), QStringLiteral("PICKED UP"));
  EXPECT_EQ(screen->findChild<QPushButton *>(QStringLiteral("rider-step-6"))->text(),
            QStringLiteral("DELIVERED"));
  EXPECT_EQ(screen->findChild<QPushButton *>(QStringLiteral("rider-step-7")), nullptr);
}

// A check-in with no check-out shows as currently working with a Check out action. Offline,
// marking attendance shows only the state's refusal text, sends no request, clears busy and shows
// the offline banner.
TEST_F(ModuleDetailScreenTest, CheckInOfflineIsRefusedAndSendsNothing) {
  signIn(fake::kCashierEmail);
  server.tenantRoute("GET", "/api/tenant/attendance/me", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(
        Json::parse(R"({"today":{"checkInAt":"09:05","checkOutAt":null},"recent":[]})"));
  });
  auto screen = open("attendance");
  auto *hero = screen->findChild<detail::HeroStatus *>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->title(), QStringLiteral("Currently working"));
  EXPECT_EQ(hero->subtitle(), QStringLiteral("09:05"));
  auto *action = screen->findChild<QPushButton *>(QStringLiteral("attendance-action"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Check out"));
  EXPECT_TRUE(action->isEnabled());

  goOffline();
  settleEvents(3);
  // Drops the requests of the load above so only what the check-out sends is counted.
  server.clearRequests();
  auto *area = MessageArea::of(screen.get());
  QStringList shown;
  QObject::connect(area, &MessageArea::messageShown, [&](const QString &t) { shown << t; });
  // Called directly rather than through the button, so the refusal is checked apart from the click
  // path.
  await(screen->_markAttendance(QStringLiteral("check-out")));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0],
            state->offlineRefusalText(QStringLiteral("/api/tenant/attendance/check-out")));
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Attendance is stamped by the server clock")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/attendance/check-out").empty());
  EXPECT_FALSE(screen->busy());
  EXPECT_TRUE(screen->findChild<QWidget *>(QStringLiteral("module-offline-banner"))->isVisible());
  // The cached copy stays on screen.
  ASSERT_NE(screen->findChild<detail::HeroStatus *>(), nullptr);
}

// Offline with no saved copy of the module, the screen shows a single message asking to connect
// once.
TEST_F(ModuleDetailScreenTest, OfflineWithoutACopyAsksToConnectOnce) {
  signIn(fake::kAdminEmail);
  goOffline();
  auto screen = open("support");
  auto *message = screen->findChild<detail::MessageState *>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("Connect once to save this module for offline use."));
}

} // namespace
} // namespace kordal
