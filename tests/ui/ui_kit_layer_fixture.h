#pragma once
// A shown window over a real application state, for the kit's layers, message bars and pages.

#include "gallery_state.h"
#include "support/event_wait.h"
#include "support/task_run.h"
#include "ui/ui_completion.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace kordal {

// Sets the session, which only sign-in and start-up set in the app.
class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setSession(const AuthSession &session) {
    _s._session = std::make_shared<const AuthSession>(session);
  }

private:
  AppState &_s;
};

// A save or an action that waits until the test lets it finish.
struct Gate {
  Completion<bool> open;
  std::shared_ptr<int> calls = std::make_shared<int>(0);
};

inline QCoro::Task<bool> gatedStep(Completion<bool> open, std::shared_ptr<int> calls) {
  ++*calls;
  co_return co_await open.wait();
}

inline QCoro::Task<> gatedAction(Completion<bool> open, std::shared_ptr<int> calls) {
  ++*calls;
  const bool ok = co_await open.wait();
  if (!ok) throw std::runtime_error("action failed");
}

class KitLayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    state = &gallery.state();
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    window->show();
    messages = MessageArea::of(window.get());
    page = new QWidget(window.get());
    page->setGeometry(window->rect());
    page->show();
  }

  void TearDown() override {
    window.reset();
    settleEvents(3);
  }

  void signInDemo() {
    AuthSession session;
    session.role = QStringLiteral("admin");
    session.token = QStringLiteral("demo-token");
    session.tenantId = QStringLiteral("demo-restaurant");
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }

  void signInOwner() {
    AuthSession session;
    session.role = QStringLiteral("admin");
    session.token = QStringLiteral("owner-token");
    session.tenantId = QStringLiteral("demo-restaurant");
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }

  Overlay *topLayer() const { return Overlay::topmostOf(window.get()); }

  template <typename W> W *find(const char *key) const {
    return window->findChild<W *>(QString::fromLatin1(key));
  }

  // A press and release on the scrim, away from the panel.
  void tapOutside() {
    Overlay *layer = topLayer();
    ASSERT_NE(layer, nullptr);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
  }

  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, 5000, where);
  }

  GalleryState gallery;
  AppState *state = nullptr;
  std::unique_ptr<QWidget> window;
  QWidget *page = nullptr;
  MessageArea *messages = nullptr;
};

} // namespace kordal
