#pragma once
// The layout check of the pictures: every visible label, button, tab and picker shows its whole
// text (or cuts it with "…") and no lone "&" as a shortcut mark, no widget lies outside its
// window (content of a scrolling area excepted; a button in an area that scrolls only up and
// down must still lie within the window's sides), no title is cut to "…" alone, no table cell
// draws up to its neighbour, and no two widgets of one layout overlap.

#include <QList>
#include <QString>

class QWidget;

namespace kordal {

struct LayoutProblem {
  QString widget; // the object name (else the class and the text), with its named ancestors
  QString what;
};

QList<LayoutProblem> checkLayout(const QWidget *window);

} // namespace kordal
