// The app's screen registry: the module page's "Build the menu" finds the authoring page.
#include "app/app_screens.h"

#include "app_startup_fixture.h"
#include "features/branches/floors_screen.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_items_screen.h"
#include "features/modules/modules_catalogue.h"

#include <memory>

namespace kordal {
namespace {

class AppScreensTest : public StartupTest {};

TEST_F(AppScreensTest, MenuAuthoringIsRegisteredUnderItsKey) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(menuAuthoringScreenKey));
  std::unique_ptr<QWidget> page(buildModuleScreen(menuAuthoringScreenKey, *state));
  auto *authoring = qobject_cast<MenuAuthoringScreen *>(page.get());
  ASSERT_NE(authoring, nullptr);
}

TEST_F(AppScreensTest, FloorsIsRegistered) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("floors")));
  std::unique_ptr<QWidget> page(buildModuleScreen(QStringLiteral("floors"), *state));
  EXPECT_NE(qobject_cast<FloorsScreen *>(page.get()), nullptr);
}

TEST_F(AppScreensTest, TheMenuModuleOpensTheItemsPage) {
  build();
  registerAppScreens();
  ASSERT_TRUE(hasModuleScreen(QStringLiteral("menu")));
  std::unique_ptr<QWidget> page(buildModuleScreen(QStringLiteral("menu"), *state));
  EXPECT_NE(qobject_cast<MenuItemsScreen *>(page.get()), nullptr);
}

} // namespace
} // namespace kordal
