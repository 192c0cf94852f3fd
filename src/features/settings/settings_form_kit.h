#pragma once
// The settings pages use the kit's form page (src/ui/ui_form_page.h).

#include "ui/ui_form_page.h"
