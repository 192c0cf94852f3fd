#pragma once
// A dialog layer holding one widget edge to edge: the Overlay over the context's window, keyed,
// its panel at most maxWidth wide. The caller keeps the layer and opens it.

#include "ui/ui_overlay.h"

#include <QString>

namespace kordal {

Overlay *dialogLayerHolding(QWidget *context, QWidget *content, const QString &key, int maxWidth);

} // namespace kordal
