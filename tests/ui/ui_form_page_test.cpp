#include "ui_kit_layer_fixture.h"

#include "ui/ui_form_page.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kordal;

namespace {

class FormPageTest : public KitLayerTest {
protected:
  SettingsScaffold *makePage(int width) {
    window->resize(width, 800);
    page->setGeometry(0, 0, width, 800);
    SettingsScaffold::Fields fields;
    fields.appState = state;
    fields.title = QStringLiteral("General");
    fields.onSave = [] {};
    auto *scaffold = new SettingsScaffold(std::move(fields), page);
    scaffold->setGeometry(0, 0, width, 800);
    auto *body = new QLabel(QStringLiteral("body"));
    body->setObjectName(QStringLiteral("form-page-body"));
    scaffold->addBody(body);
    scaffold->show();
    return scaffold;
  }
};

// The settings pages stand off the window edge as the list pages do (16 px on compact windows,
// 24 px from medium up), not by the layout's default margin.
TEST_F(FormPageTest, BodyKeepsThePagePaddingOfTheListPages) {
  const struct {
    int width;
    int margin;
  } cases[] = {{480, 16}, {1280, 24}};
  for (const auto &c : cases) {
    SettingsScaffold *scaffold = makePage(c.width);
    auto *body = scaffold->findChild<QLabel *>(QStringLiteral("form-page-body"));
    ASSERT_NE(body, nullptr);
    const auto left = [&] { return body->mapTo(scaffold, QPoint(0, 0)).x(); };
    EXPECT_TRUE(waitUntil([&] { return body->isVisible() && left() == c.margin; }))
        << c.width << ": body at x " << left();
    delete scaffold;
  }
}

} // namespace
