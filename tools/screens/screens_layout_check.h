#pragma once
// The layout check of the pictures: every visible label, button and tab shows its whole text
// (or cuts it with "…"), and no widget lies outside its window.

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
