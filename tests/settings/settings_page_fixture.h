/*
 * Gives each settings page test a base on top of StateTest. SetUp signs in the admin and builds
 * the window that pages are placed in. asDemo, asUser and setSettings change the session or the
 * stored settings between steps. show, find and press then drive the page inside that window.
 * TearDown drops the window before the base teardown runs.
 */
#pragma once
// A signed-in admin, a window with a message area that records its bars, and the finders the
// settings page tests share.

#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kordal {

class SettingsPageTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // If the base setup already failed fatally there is no state to sign in against, so the rest
    // of the setup is skipped.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    // Every bar the area shows is appended to messages. Using the area as the context object ends
    // the connection when the window deletes the area.
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The window is deleted and events are settled before the base teardown, so widgets scheduled
    // with deleteLater are gone before the state they hold is torn down.
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // The session is a copy of the admin's with only the demo flag changed. notifyChanged lets shown
  // pages re-read their rights.
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // The session is turned into a cashier that holds exactly the given permissions. An empty list
  // leaves it with no rights at all.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  void setSettings(Json settings) {
    server.withStore([&](Json &store) { store["settings"]["settings"] = std::move(settings); });
  }

  // The page is parented to the window and sized to it once. Later window resizes do not reach the
  // page unless the test resizes it too.
  template <typename W> W *show(W *page, int width = 1280) {
    window->resize(width, 860);
    page->setParent(window.get());
    page->resize(window->size());
    page->show();
    window->show();
    settleEvents(2);
    return page;
  }
  template <typename W> W *find(const QString &key) const {
    // Deferred deletes are flushed first, so widgets already scheduled for deletion are not
    // returned. The first match visible to the window wins, and nullptr means none is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(key))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  template <typename W> W *find(const char *key) const { return find<W>(QString::fromUtf8(key)); }
  void press(const char *key) {
    auto *button = find<QPushButton>(key);
    // An ASSERT inside a void helper only returns from the helper. The calling test goes on, but
    // it is marked failed.
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    button->click();
  }
  std::vector<fake::RecordedRequest> sent(const char *method, const char *path) const {
    return server.requestsTo(method, path);
  }

  AuthSession admin;
  std::unique_ptr<QWidget> window;
  QStringList messages;
};

} // namespace kordal
