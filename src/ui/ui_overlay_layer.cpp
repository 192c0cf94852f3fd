/*
 * Builds a keyed Dialog overlay whose panel holds content in a zero-margin vertical layout and
 * returns it unopened.
 */
#include "ui/ui_overlay_layer.h"

#include <QVBoxLayout>

namespace kordal {

Overlay *dialogLayerHolding(QWidget *context, QWidget *content, const QString &key, int maxWidth) {
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(key);
  overlay->setMaximumPanelWidth(maxWidth);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(content);
  return overlay;
}

} // namespace kordal
