#pragma once
// Texts from outside (menu, category, method, printer and branch names) on widgets that read
// "&" as a keyboard shortcut: buttons, chips, tabs, menu entries and actions.

#include <QString>

namespace kordal {

// "&" doubled, so "Rice & Biryani" shows whole instead of as "Rice _Biryani".
QString buttonText(const QString &outside);

} // namespace kordal
