// Cache-key scoping, the demo write rule, offline refusals, cached reads and sends.
#include "state_test_fixture.h"

#include "data/api_client.h"

namespace kordal {
namespace {

// Builds a tenant session for demo-restaurant with a token. userType fills the session's own type
// and ownType fills the user's type, so tests can set either or both.
AuthSession sessionOf(std::optional<QString> userType, std::optional<QString> ownType, qint64 id,
                      QString role = QStringLiteral("tenant")) {
  AuthSession session;
  session.role = role;
  session.token = QStringLiteral("token");
  session.tenantId = QStringLiteral("demo-restaurant");
  session.userType = std::move(userType);
  session.user.id = id;
  session.user.type = std::move(ownType);
  return session;
}

struct KeyCase {
  const char *what;
  std::optional<AuthSession> session;
  std::optional<QString> branch;
  const char *key;
  const char *expected;
};

// The scoped key appends "@branch" and/or "~userId" depending on the key and on whether the user
// counts as admin. The session type is consulted before the user's own type. For example, cashier
// 9 on branch 2 asking for "orders" gets "orders@2~9", and with no branch "orders~9". An admin on
// branch 3 gets "orders@3", while manager-over-admin 14 gets "dashboard~14". Signed out there is
// no user part, and some keys such as "settings" and "pos-menu" stay bare.
TEST_F(StateTest, ScopedCacheKeyFollowsBranchAndUser) {
  const auto admin = sessionOf(QStringLiteral("admin"), QStringLiteral("admin"), 1);
  const auto staff = sessionOf(QStringLiteral("cashier"), std::nullopt, 9);
  const auto untyped = sessionOf(std::nullopt, std::nullopt, 12);
  const auto ownAdmin = sessionOf(std::nullopt, QStringLiteral("admin"), 13);
  const auto managerOverAdmin = sessionOf(QStringLiteral("manager"), QStringLiteral("admin"), 14);
  const auto superadmin =
      sessionOf(QStringLiteral("staff"), std::nullopt, 15, QStringLiteral("superadmin"));
  const QString b2 = QStringLiteral("2"), b3 = QStringLiteral("3");
  const KeyCase cases[] = {
      {"admin orders on a branch", admin, b3, "orders", "orders@3"},
      {"admin dashboard on a branch", admin, b3, "dashboard", "dashboard@3"},
      {"admin order details", admin, b3, "order-details", "order-details"},
      {"admin profile", admin, b3, "module-profile", "module-profile~1"},
      {"admin attendance", admin, std::nullopt, "module-attendance", "module-attendance~1"},
      {"admin rider board", admin, b3, "module-rider", "module-rider~1"},
      {"admin rider orders", admin, b3, "module-rider-orders-active",
       "module-rider-orders-active~1"},
      {"staff settlement report", staff, b2, "module-report-outlet-settlement",
       "module-report-outlet-settlement@2~9"},
      {"staff order details", staff, b2, "order-details", "order-details~9"},
      {"staff settings", staff, b2, "settings", "settings"},
      {"staff orders", staff, b2, "orders", "orders@2~9"},
      {"staff sales report", staff, b2, "module-report-sales", "module-report-sales@2"},
      {"staff customers module", staff, b2, "module-customers", "module-customers@2"},
      {"staff open bills", staff, b2, "module-pos-open-bills", "module-pos-open-bills~9"},
      {"staff attendance", staff, b2, "module-attendance", "module-attendance~9"},
      {"staff rider orders", staff, b2, "module-rider-orders-7", "module-rider-orders-7~9"},
      {"staff, all branches", staff, std::nullopt, "orders", "orders~9"},
      {"staff, all branches, menu", staff, std::nullopt, "pos-menu", "pos-menu"},
      {"no user type", untyped, std::nullopt, "orders", "orders~12"},
      {"user's own type admin", ownAdmin, b2, "orders", "orders@2"},
      {"session type before the user's", managerOverAdmin, std::nullopt, "dashboard",
       "dashboard~14"},
      {"superadmin role, staff type", superadmin, std::nullopt, "orders", "orders~15"},
      {"signed out", std::nullopt, b2, "orders", "orders@2"},
      {"signed out, profile", std::nullopt, b2, "module-profile", "module-profile"},
  };
  // The probe sets session and branch directly, without a sign-in, so each row is checked on its
  // own.
  AppStateProbe probe(*state);
  for (const KeyCase &c : cases) {
    probe.setSession(c.session);
    probe.setBranch(c.branch);
    EXPECT_EQ(state->scopedCacheKey(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
        << c.what;
  }
}

TEST_F(StateTest, TenantKeyWithoutTenant) {
  // The fallback tenant key is used both when signed out and when a session carries no tenant id.
  EXPECT_EQ(state->tenantKey(), QStringLiteral("unknown-tenant"));
  auto session = sessionOf(QStringLiteral("admin"), std::nullopt, 1);
  session.tenantId.reset();
  AppStateProbe(*state).setSession(session);
  EXPECT_EQ(state->tenantKey(), QStringLiteral("unknown-tenant"));
}

// The method is matched in any case, and a missing leading slash, a doubled slash or a query
// doesn't change the answer. Writes allowed: new orders, mark-paid and update-status on an
// ASCII-digit id, coupon validation and one announcement event. Reads are allowed. Everything else
// shown is refused, including PUT mark-paid, pay, a non-digit id and PATCH.
TEST(AppStateDemoRule, DemoAllowsOnlySalesAndReads) {
  struct Case {
    const char *method;
    const char *path;
    bool allowed;
  };
  const Case cases[] = {
      {"DELETE", "/api/tenant/orders/4", false},
      {"POST", "/api/tenant/orders", true},
      {"POST", "/api/tenant/orders/4/mark-paid", true},
      {"POST", "/api/tenant/orders/4/update-status", true},
      {"PUT", "/api/tenant/orders/4/mark-paid", false},
      {"POST", "/api/tenant/orders/4/pay", false},
      {"POST", "/api/tenant/orders/x/mark-paid", false},
      {"POST", "/api/tenant/orders/\u09EA/mark-paid", false}, // a Bengali digit
      {"get", "/api/tenant/settings/all", true},
      {"head", "/api/tenant/orders", true},
      {"OPTIONS", "/api/tenant/customers", true},
      {"POST", "/api/tenant/coupons/validate?code=X", true},
      {"DELETE", "/api/tenant/coupons/validate", true},
      {"PUT", "/api/tenant/announcements/12/event", true},
      {"PUT", "/api/tenant/announcements/12/event/x", false},
      {"POST", "api/tenant/orders", true},
      {"POST", "/api/tenant//orders", true},
      {"post", "/api/tenant/orders?source=pos", true},
      {"PATCH", "/api/tenant/orders", false},
      {"POST", "/api/tenant/customers", false},
      {"POST", "/api/tenant/orders/4/items", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(AppState::demoAllows(QString::fromUtf8(c.method), QString::fromUtf8(c.path)),
              c.allowed)
        << c.method << " " << c.path;
}

TEST_F(StateTest, DemoMayWriteAsksTheRuleOnlyForTheDemoSession) {
  // Only a demo session is checked against demoAllows; signed out or with a normal session, any
  // write is allowed.
  const QString method = QStringLiteral("DELETE");
  const QString path = QStringLiteral("/api/tenant/orders/4");
  EXPECT_TRUE(state->demoMayWrite(method, path)); // signed out
  auto session = sessionOf(QStringLiteral("admin"), std::nullopt, 1);
  AppStateProbe(*state).setSession(session);
  EXPECT_TRUE(state->demoMayWrite(method, path));
  session.demo = true;
  AppStateProbe(*state).setSession(session);
  EXPECT_FALSE(state->demoMayWrite(method, path));
  EXPECT_TRUE(state->demoMayWrite(QStringLiteral("POST"), QStringLiteral("/api/tenant/orders")));
}

TEST_F(StateTest, OfflineRefusalTextByPath) {
  struct Case {
    const char *path;
    const char *start;
  };
  const Case cases[] = {
      {"/api/tenant/attendance/check-in", "Attendance is stamped by the server clock"},
      {"/api/tenant/rider/orders/5/delivery-status", "Each delivery step is stamped"},
      {"/api/tenant/orders/12/items", "Editing an order re-prices the whole bill"},
      {"/api/tenant/customers", "This change is written straight to the server"},
      // The first rule that fits wins.
      {"/api/tenant/attendance/delivery-status/items", "Attendance is stamped"},
  };
  for (const Case &c : cases)
    EXPECT_TRUE(
        state->offlineRefusalText(QString::fromUtf8(c.path)).startsWith(QString::fromUtf8(c.start)))
        << c.path;
  EXPECT_TRUE(state->offlineRefusalText(QStringLiteral("/api/tenant/orders/12/items"))
                  .endsWith(QStringLiteral("another day’s prices — this one needs an internet "
                                           "connection.")));
  // After the toggle the same rule returns its Bengali text in full.
  await(state->toggleLocale());
  EXPECT_EQ(state->offlineRefusalText(QStringLiteral("/api/tenant/attendance/check-out")),
            QStringLiteral("হাজিরার সময় সার্ভারের ঘড়ি থেকে নেওয়া হয়, এখানে সেভ করলে পেরোলে ভুল "
                           "সময় উঠবে — এটির জন্য ইন্টারনেট সংযোগ দরকার।"));
}

TEST_F(StateTest, SendMutationOfflineRefusesWithoutSending) {
  // Offline, this path is refused before anything is sent or queued. The ApiFailure carries the
  // refusal text, is marked as a network failure and has no status code, and the outbox stays
  // empty.
  signIn(fake::kAdminEmail);
  startSync();
  goOffline();
  server.clearRequests();
  const QString path = QStringLiteral("/api/tenant/orders/12/items");
  try {
    await(state->sendMutation(path, Json{{"items", Json::array()}}, QStringLiteral("PUT"),
                              OperationKey()));
    FAIL() << "the send went through offline";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.message(), state->offlineRefusalText(path));
    EXPECT_TRUE(failure.isNetwork());
    EXPECT_FALSE(failure.statusCode().has_value());
  }
  settleEvents(5);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(await(db->pendingCount(state->tenantKey())), 0);
}

TEST_F(StateTest, SendMutationOnlinePassesAnswersAndErrors) {
  // Online, the server's JSON is returned as is. A 422 becomes an ApiFailure with the server's
  // message and status.
  signIn(fake::kAdminEmail);
  server.route("POST", "/api/tenant/customers", [](const fake::RecordedRequest &r, Json &) {
    return fake::Reply::json(Json{{"id", 31}, {"name", r.json().value("name", "")}}, 201);
  });
  const Json answer =
      await(state->sendMutation(QStringLiteral("/api/tenant/customers"), Json{{"name", "Rupa"}},
                                QStringLiteral("POST"), OperationKey()));
  EXPECT_EQ(answer, (Json{{"id", 31}, {"name", "Rupa"}}));

  server.addFault("POST", "/api/tenant/customers",
                  fake::Fault::answer(422, R"({"message":"Name taken"})"));
  try {
    await(state->sendMutation(QStringLiteral("/api/tenant/customers"), Json{{"name", "Rupa"}},
                              QStringLiteral("POST"), OperationKey()));
    FAIL() << "a refusal was taken as a success";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.message(), QStringLiteral("Name taken"));
    EXPECT_EQ(failure.statusCode(), 422);
  }
}

TEST_F(StateTest, SendMutationPassesMultipartFormsThrough) {
  // A MultipartForm body goes out as multipart/form-data with a boundary, and the JSON answer is
  // returned.
  signIn(fake::kAdminEmail);
  std::string contentType;
  server.route("POST", "/api/tenant/menu-items/101/image",
               [&](const fake::RecordedRequest &r, Json &) {
                 contentType = r.header("content-type");
                 return fake::Reply::json(Json{{"image", "/storage/a.png"}});
               });
  MultipartForm form;
  form.fileBytes = QByteArrayLiteral("PNGDATA");
  form.fileName = QStringLiteral("a.png");
  form.contentType = QStringLiteral("image/png");
  form.fields = {{QStringLiteral("caption"), QStringLiteral("Kacchi")}};
  const Json answer = await(state->sendMutation(QStringLiteral("/api/tenant/menu-items/101/image"),
                                                form, QStringLiteral("POST"), OperationKey()));
  EXPECT_EQ(answer.value("image", ""), "/storage/a.png");
  EXPECT_EQ(contentType.rfind("multipart/form-data", 0), 0u) << contentType;
  EXPECT_NE(contentType.find("boundary="), std::string::npos) << contentType;
}

TEST_F(StateTest, EditedOrderItemsRefreshTheOrderDetails) {
  // A successful PUT to an order's items is followed by a GET of that order's details.
  signIn(fake::kAdminEmail);
  server.route("PUT", "/api/tenant/orders/{id}/items", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"message", "Order updated."}});
  });
  server.clearRequests();
  await(state->sendMutation(QStringLiteral("/api/tenant/orders/12/items"),
                            Json{{"items", Json::array()}}, QStringLiteral("PUT"), OperationKey()));
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/orders/12") == 1; }));

  // Only a PUT to an order's items does that, and a failing follow-up stays quiet.
  server.clearRequests();
  // The follow-up GET now fails with 500 without reaching the caller. The extra "/x" segment
  // triggers no GET for order 13, so the counts end at 1 and 0.
  server.addFault("GET", "/api/tenant/orders/{id}", fake::Fault::answer(500));
  await(state->sendMutation(QStringLiteral("/api/tenant/orders/12/items"),
                            Json{{"items", Json::array()}}, QStringLiteral("PUT"), OperationKey()));
  try {
    await(state->sendMutation(QStringLiteral("/api/tenant/orders/13/items/x"), std::nullopt,
                              QStringLiteral("PUT"), OperationKey()));
  } catch (const ApiFailure &) {
  }
  settleEvents(30);
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders/12"), 1u);
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders/13"), 0u);
}

class CachedReadTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    session = signIn(fake::kCashierEmail);
    AppStateProbe(*state).setBranch(QStringLiteral("1"));
    startSync();
  }
  QString scopedKey() const { return state->scopedCacheKey(QStringLiteral("module-customers")); }
  AuthSession session;
};

TEST_F(CachedReadTest, OnlineStoresUnderTenantAndScopedKey) {
  // An online read stores the body under the tenant and the scoped key. moduleCachedAt then has a
  // time for customers and none for a module never read.
  const Json body = await(
      state->cachedRead(QStringLiteral("customers"), QStringLiteral("/api/tenant/customers")));
  ASSERT_TRUE(body.contains("data"));
  EXPECT_EQ(scopedKey(), QStringLiteral("module-customers@1"));
  EXPECT_EQ(await(db->readCache(QStringLiteral("demo-restaurant"), scopedKey())), body);
  EXPECT_EQ(requestCount("GET", "/api/tenant/customers"), 1u);
  EXPECT_TRUE(await(state->moduleCachedAt(QStringLiteral("customers"))).has_value());
  EXPECT_FALSE(await(state->moduleCachedAt(QStringLiteral("tables"))).has_value());
}

TEST_F(CachedReadTest, OfflineGivesTheCopyWithoutAsking) {
  // Offline, the saved copy is returned without a request, and a key never saved gives null.
  const Json online = await(
      state->cachedRead(QStringLiteral("customers"), QStringLiteral("/api/tenant/customers")));
  goOffline();
  server.clearRequests();
  EXPECT_EQ(await(state->cachedRead(QStringLiteral("customers"),
                                    QStringLiteral("/api/tenant/customers"))),
            online);
  EXPECT_TRUE(
      await(state->cachedRead(QStringLiteral("never-saved"), QStringLiteral("/api/tenant/never")))
          .is_null());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CachedReadTest, NetworkFailureGivesTheCopy) {
  // A dropped connection falls back to the saved copy. At least one request is expected, since the
  // client may try again.
  await(db->writeCache(QStringLiteral("demo-restaurant"), scopedKey(), Json{{"data", "saved"}}));
  server.addFault("GET", "/api/tenant/customers", fake::Fault::drop());
  EXPECT_EQ(await(state->cachedRead(QStringLiteral("customers"),
                                    QStringLiteral("/api/tenant/customers"))),
            (Json{{"data", "saved"}}));
  EXPECT_GE(requestCount("GET", "/api/tenant/customers"), 1u);
}

TEST_F(CachedReadTest, ServerErrorIsShownNotHiddenBehindTheCopy) {
  // A server error is thrown with its status and message rather than replaced by the copy, and the
  // copy is not overwritten.
  await(db->writeCache(QStringLiteral("demo-restaurant"), scopedKey(), Json{{"data", "saved"}}));
  server.addFault("GET", "/api/tenant/customers",
                  fake::Fault::answer(500, R"({"message":"Server exploded"})"));
  try {
    await(state->cachedRead(QStringLiteral("customers"), QStringLiteral("/api/tenant/customers")));
    FAIL() << "a 500 answer was hidden behind the cached copy";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.statusCode(), 500);
    EXPECT_EQ(failure.message(), QStringLiteral("Server exploded"));
  }
  // The copy is still the one saved before.
  EXPECT_EQ(await(db->readCache(QStringLiteral("demo-restaurant"), scopedKey())),
            (Json{{"data", "saved"}}));
}

TEST_F(CachedReadTest, AnotherUserOfThisPcDoesNotSeeTheFirstUsersOwnData) {
  // Attendance is scoped by user, so the admin offline finds nothing. Putting the cashier's
  // session back reaches the copy again.
  const Json mine = await(
      state->cachedRead(QStringLiteral("attendance"), QStringLiteral("/api/tenant/attendance/me")));
  ASSERT_TRUE(mine.is_object());
  // The admin signs in on the same PC; offline, the cashier's attendance must not show.
  signIn(fake::kAdminEmail);
  goOffline();
  EXPECT_TRUE(await(state->cachedRead(QStringLiteral("attendance"),
                                      QStringLiteral("/api/tenant/attendance/me")))
                  .is_null());
  AppStateProbe(*state).setSession(session);
  EXPECT_EQ(await(state->cachedRead(QStringLiteral("attendance"),
                                    QStringLiteral("/api/tenant/attendance/me"))),
            mine);
}

TEST_F(StateTest, ARidersOrderListIsHisAloneOnThisPc) {
  // A second rider is added by copying the demo rider's record with a new id and contact details.
  server.withStore([](Json &store) {
    Json second = store["users"][3]; // the demo rider
    second["id"] = 6;
    second["name"] = "Rafiq Ahmed";
    second["email"] = "rider2@demo.test";
    second["phone"] = "01711000006";
    store["users"].push_back(second);
  });
  const QString key = QStringLiteral("rider-orders-active");
  const QString path = QStringLiteral("/api/tenant/rider/orders?scope=active");
  const AuthSession first = signIn(fake::kRiderEmail);
  startSync();
  const Json mine = await(state->cachedRead(key, path));
  ASSERT_FALSE(jsonListRef(jsonAt(mine, "data")).empty()) << "the demo rider has a delivery";

  // Another rider of the same restaurant on the same PC, offline.
  signIn("rider2@demo.test");
  goOffline();
  // The rider order key is scoped by user, so the second rider offline gets null while the first
  // rider still reads his own list.
  EXPECT_TRUE(await(state->cachedRead(key, path)).is_null());
  AppStateProbe(*state).setSession(first);
  EXPECT_EQ(await(state->cachedRead(key, path)), mine);
}

// Only the address the server gave: a failed read or a blank one is an error, never the
// tenant id, which would print QR cards that lead to another address.
TEST_F(StateTest, SubdomainIsOnlyTheOneTheServerGave) {
  // Signed out this throws. A padded answer is trimmed, and a 500 answer or a blank subdomain also
  // throws.
  EXPECT_ANY_THROW(await(state->subdomain()));
  signIn(fake::kAdminEmail);
  server.route("GET", "/api/tenant/context", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"subdomain", "  shapla-kitchen "}});
  });
  EXPECT_EQ(await(state->subdomain()), QStringLiteral("shapla-kitchen"));
  server.addFault("GET", "/api/tenant/context", fake::Fault::answer(500));
  EXPECT_ANY_THROW(await(state->subdomain()));
  server.clearFaults();
  server.route("GET", "/api/tenant/context", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"subdomain", "   "}});
  });
  EXPECT_ANY_THROW(await(state->subdomain()));
}

} // namespace
} // namespace kordal
