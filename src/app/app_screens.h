#pragma once
// The screens the app links: registered once with the shell and the module catalogue before
// the first window, and the two root screens of the signed-out and signed-in app.

#include "app/app_kordal_app.h"

namespace kordal {

// Registers every linked screen with the shell's parts and the module catalogue; idempotent.
void registerAppScreens();

// The login screen, and the operations shell at the root of the window's page stack.
RootScreens appRootScreens();

} // namespace kordal
