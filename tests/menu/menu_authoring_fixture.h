#pragma once
// The authoring page in a shown window over a signed-in state and the fake tenant API, with the
// texts of the window's message bars as they are shown.

#include "features/menu/menu_authoring_screen.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace kordal {

inline QString authoringText(const char *text) { return QString::fromUtf8(text); }

class MenuAuthoringTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    window.reset();
    StateTest::TearDown();
  }

  MenuAuthoringScreen *openPage(bool waitForLoad = true) {
    auto *page = new MenuAuthoringScreen(*state, window.get());
    page->resize(window->size());
    window->show();
    if (waitForLoad) {
      EXPECT_TRUE(waitUntil([page] { return !page->loading(); }));
    }
    return page;
  }

  // Deletions due are done first: a closed dialog or a rebuilt row waits for its deletion.
  QPushButton *button(const char *key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window->findChild<QPushButton *>(QString::fromLatin1(key));
  }

  // A bar shown with exactly that text (or starting with it).
  bool waitForMessage(const QString &text, bool prefix = false) {
    return waitUntil([&] {
      for (const QString &shown : messages)
        if (prefix ? shown.startsWith(text) : shown == text) return true;
      // A bar queued behind another counts once it is queued.
      if (MessageArea *area = MessageArea::find(window.get()))
        for (const QString &queued : area->queuedTexts())
          if (prefix ? queued.startsWith(text) : queued == text) {
            messages << queued;
            return true;
          }
      return false;
    });
  }

  std::vector<std::string> postPaths() const {
    std::vector<std::string> paths;
    for (const auto &request : server.requests())
      if (request.method == "POST") paths.push_back(request.path);
    return paths;
  }

  std::unique_ptr<QWidget> window;
  QStringList messages;
};

} // namespace kordal
