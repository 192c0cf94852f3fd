#pragma once
// What a picture waits for: its page has loaded. A page still loads while the window shows a
// loading placeholder (a visible skeleton block), a turning spinner or a "Loading..." text, or
// while an extra condition of the run (the kitchen printing's start) does not hold yet.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kordal {

// What still loads: the widget (its object name with its named ancestors, the page first) and
// what it shows.
struct StillLoading {
  QString widget;
  QString what;
};

// The first widget of the window that still shows loading; none when the window has loaded.
// extra, when given, names what else still loads (none when nothing).
std::optional<StillLoading>
stillLoading(const QWidget *window, const std::function<std::optional<StillLoading>()> &extra = {});

// Runs the event loop until the window has loaded or limitMs have passed; what still loads at
// the limit, none once loaded. Returns at once when the window has loaded.
std::optional<StillLoading>
waitUntilLoaded(const QWidget *window, int limitMs,
                const std::function<std::optional<StillLoading>()> &extra = {});

} // namespace kordal
