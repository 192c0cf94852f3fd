#pragma once
// Emptying a layout before its widget is built again.

class QLayout;

namespace kordal {

// Takes every item out of the layout, nested layouts included; their widgets are hidden at once
// and deleted later (a widget may be emitting the signal that led here).
void clearLayout(QLayout *layout);

} // namespace kordal
