#pragma once
// The customers pages in a shown window over a signed-in state and the fake tenant API, with
// users of chosen permissions, the texts of the window's message bars, and the widgets by key.

#include "state/state_test_fixture.h"
#include "support/task_run.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace kordal {

inline QString customersText(const char *text) { return QString::fromUtf8(text); }

class CustomersTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
    window->show();
  }
  void TearDown() override {
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // A user of the permission list (a cashier), or the public demo's admin.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }

  template <typename W> W *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(key))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  template <typename W> W *find(const char *key) const { return find<W>(QString::fromLatin1(key)); }

  bool overlayOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  void type(const char *key, const QString &text) {
    QLineEdit *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->selectAll();
    // keyClicks knows only Latin-1 keys; Bengali text goes in as one edit.
    if (text.toLatin1() == text.toUtf8()) {
      QTest::keyClicks(field, text);
    } else {
      field->insert(text);
    }
  }
  // Waits for the button (a page may still be applying a read), then clicks it.
  void click(const char *key) {
    QPushButton *button = nullptr;
    waitUntil([&] { return (button = find<QPushButton>(key)) != nullptr; });
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }

  // A bar shown with exactly that text, also one still queued.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }

  std::vector<Json> bodiesOf(const std::string &method, const std::string &path) const {
    std::vector<Json> bodies;
    for (const auto &request : server.requestsTo(method, path)) bodies.push_back(request.json());
    return bodies;
  }

  AuthSession admin;
  std::unique_ptr<QWidget> window;
  QStringList messages;
};

} // namespace kordal
