#pragma once
// The staff page in a shown window over a signed-in state and the fake tenant API, with users of
// chosen permissions, the texts of the window's message bars and the sheets' keys.

#include "features/staff/employees_screen.h"
#include "state/state_test_fixture.h"
#include "support/task_run.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace kordal {

class StaffTest : public StateTest {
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
  }
  void TearDown() override {
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // A manager (user 3, not an admin) with the permission list, or the public demo's admin.
  void asUser(QStringList permissions, qint64 id = 3) {
    AuthSession session = admin;
    session.userType = QStringLiteral("manager");
    session.user.type = QStringLiteral("manager");
    session.user.id = id;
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

  StaffScreen *openPage(int width = 1280, bool waitForLoad = true) {
    window->resize(width, 860);
    screen = new StaffScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    if (waitForLoad) {
      EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    }
    settleEvents(2);
    return screen;
  }
  void closePage() {
    delete screen;
    screen = nullptr;
  }

  template <typename W> W *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(key))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  template <typename W> W *find(const char *key) const { return find<W>(QString::fromLatin1(key)); }

  // The action buttons of the row, in their order.
  QList<QToolButton *> actionsOf(const Json &row) {
    QList<QToolButton *> buttons;
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      buttons << qobject_cast<QToolButton *>(w);
    }
    return buttons;
  }
  static QStringList keysOf(const QList<QToolButton *> &buttons) {
    QStringList keys;
    for (QToolButton *b : buttons) keys << b->objectName();
    return keys;
  }
  Json member(qint64 id) const {
    for (const Json &row : screen->employees())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }

  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  void type(const char *key, const QString &text) {
    QLineEdit *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Delete);
    else
      QTest::keyClicks(field, text);
  }
  void save() {
    QPushButton *button = find<QPushButton>("form-sheet-save");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Clicks the confirmation's button once it shows.
  void answerConfirm(bool confirm) {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (button = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                 : "confirm-dialog-cancel")) != nullptr;
    }));
    button->click();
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
  StaffScreen *screen = nullptr;
  QWidget holder;
  QStringList messages;
};

} // namespace kordal
